/*
 * Checks the bytes CArchive writes, what it reads back and how it fails. Store runs a writing
 * function over a memory file and returns the bytes; Load runs a reading function over given bytes
 * and turns a CArchiveException into its cause number, so a test can compare both with values
 * written by hand. The small CObject classes at the top supply a fixed schema, a versionable
 * schema with owned children, and a class without serialisation. Objects that a load returns
 * belong to the test, which must delete each distinct one once. The last test goes through a real
 * file with a small buffer.
 */
#include "AfxArchive.h"

#include "Containers.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace archtest {

// A leaf with a schema that must match.
class CArchTestPoint : public CObject {
  DECLARE_SERIAL(CArchTestPoint)
 public:
  CArchTestPoint() = default;
  CArchTestPoint(LONG x, LONG y, const CString& name) : m_x(x), m_y(y), m_name(name) {}
  // Plain values carry no type mark in the stream, so both branches must name the same fields in
  // the same order. A new field also changes the bytes spelled out in the tests below.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << m_x << m_y << m_name;
    else
      ar >> m_x >> m_y >> m_name;
  }
  LONG m_x = 0;
  LONG m_y = 0;
  CString m_name;
};
// Schema 1 is stored as 01 00 in the class record. Without VERSIONABLE_SCHEMA another number is
// refused: a record with 3 gives badSchema.
IMPLEMENT_SERIAL(CArchTestPoint, CObject, 1)

// A versionable container that owns its children.
class CArchTestGroup : public CObject {
  DECLARE_SERIAL(CArchTestGroup)
 public:
  CArchTestGroup() = default;
  ~CArchTestGroup() override {
    // GetNext moves pos on before the child is deleted. The group deletes each entry, so a child
    // must come from new and appear in one group, once.
    for (POSITION pos = m_children.GetHeadPosition(); pos;) delete m_children.GetNext(pos);
  }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_tag;
      // Writes the count and then each child as an object record, which is the form the loading
      // branch takes apart by hand.
      m_children.Serialize(ar);
      return;
    }
    // The schema found in the stream, not the class's own: a record patched to 9 gives 9 here.
    m_loadedSchema = ar.GetObjectSchema();
    ar >> m_tag;
    // ReadOwnedObject refuses null and references to objects already read. A plain read would let
    // the same pointer into the list twice, and the destructor would then delete it twice. A child
    // joins the list as soon as it is read, so it belongs to the group even if the next one
    // throws.
    for (DWORD_PTR n = ar.ReadCount(); n > 0; --n)
      m_children.AddTail(ar.ReadOwnedObject(RUNTIME_CLASS(CArchTestPoint)));
  }
  BYTE m_tag = 0;
  UINT m_loadedSchema = 0;
  CObList m_children;
};
// The flag only marks the class as accepting other schemas. It does not reach the stream, where
// the schema is just 02 00.
IMPLEMENT_SERIAL(CArchTestGroup, CObject, VERSIONABLE_SCHEMA | 2)

// Creatable but not serialisable.
class CArchTestPlain : public CObject {
  DECLARE_DYNCREATE(CArchTestPlain)
};
// In MFC this macro gives the class schema 0xFFFF, the number carried by the "not serialisable"
// record below.
IMPLEMENT_DYNCREATE(CArchTestPlain, CObject)

}  // namespace archtest

namespace {

using namespace archtest;
using Bytes = std::vector<BYTE>;

Bytes Contents(CMemFile& f) {
  Bytes b(static_cast<size_t>(f.GetLength()));
  // Writing leaves the position at the end, so without this the read would find nothing.
  f.SeekToBegin();
  if (!b.empty()) f.Read(b.data(), static_cast<UINT>(b.size()));
  return b;
}

Bytes Store(const std::function<void(CArchive&)>& write) {
  CMemFile f;
  {
    // The inner block ends the archive before the file is read. Close pushes the buffered bytes
    // into f; before that, Contents could miss some of them.
    CArchive ar(&f, CArchive::store);
    write(ar);
    ar.Close();
  }
  return Contents(f);
}

// Runs read over the bytes; the archive error's cause, or -1 when none.
int Load(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
  CMemFile f;
  if (!bytes.empty()) f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  f.SeekToBegin();
  // Declared outside the try, so the archive outlives the handler and is destroyed only when Load
  // returns.
  CArchive ar(&f, CArchive::load);
  try {
    read(ar);
  } catch (CArchiveException* e) {
    // The cause is copied out first because Delete frees the exception. Other exception types are
    // not caught here and would reach the test.
    int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return -1;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Stops at the first NUL and leaves the terminator out, as the archive's strings carry a length
// instead.
Bytes Ascii(const char* s) { return Bytes(s, s + strlen(s)); }

// Low byte first whatever the host's order: U+4F60 becomes 60 4F.
Bytes Wide(const std::u16string& s) {
  Bytes out;
  for (char16_t c : s) {
    out.push_back(static_cast<BYTE>(c & 0xFF));
    out.push_back(static_cast<BYTE>(c >> 8));
  }
  return out;
}

// The new-class record of CArchTestPoint.
Bytes PointClass() { return Cat({{0xFF, 0xFF, 0x01, 0x00, 14, 0x00}, Ascii("CArchTestPoint")}); }

TEST(AfxArchive, FixedWidthValuesLittleEndian) {
  Bytes b = Store([](CArchive& ar) {
    // Each value takes its own width with no padding, 45 bytes in all. LONG(-2) gives FE FF FF FF,
    // and 1.5f, which is 0x3FC00000, gives 00 00 C0 3F.
    ar << static_cast<BYTE>(0x01) << static_cast<WORD>(0x0203) << static_cast<DWORD>(0x04050607) << LONG(-2)
       << static_cast<SHORT>(-3) << 'A' << char16_t(0x4E2D) << true << 1.5f << 0.25
       << static_cast<LONGLONG>(-4) << static_cast<ULONGLONG>(0x0102030405060708ULL);
  });
  Bytes want = {0x01, 0x03, 0x02, 0x07, 0x06, 0x05, 0x04, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 'A', 0x2D, 0x4E,
                0x01, 0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0xD0, 0x3F, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF,
                0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
  EXPECT_EQ(b, want);

  BYTE v1 = 0;
  WORD v2 = 0;
  DWORD v3 = 0;
  LONG v4 = 0;
  SHORT v5 = 0;
  char v6 = 0;
  char16_t v7 = 0;
  bool v8 = false;
  float v9 = 0;
  double v10 = 0;
  LONGLONG v11 = 0;
  ULONGLONG v12 = 0;
  // The type of each variable decides how many bytes are taken, so one wrong type would shift all
  // the values after it.
  EXPECT_EQ(Load(b, [&](CArchive& ar) { ar >> v1 >> v2 >> v3 >> v4 >> v5 >> v6 >> v7 >> v8 >> v9 >> v10 >> v11 >> v12; }),
            -1);
  EXPECT_EQ(v1, 1);
  EXPECT_EQ(v2, 0x0203);
  EXPECT_EQ(v3, 0x04050607u);
  EXPECT_EQ(v4, -2);
  EXPECT_EQ(v5, -3);
  EXPECT_EQ(v6, 'A');
  EXPECT_EQ(v7, 0x4E2D);
  EXPECT_TRUE(v8);
  EXPECT_EQ(v9, 1.5f);
  EXPECT_EQ(v10, 0.25);
  EXPECT_EQ(v11, -4);
  EXPECT_EQ(v12, 0x0102030405060708ULL);

  // one byte short of a DWORD
  EXPECT_EQ(Load({1, 2, 3}, [&](CArchive& ar) { ar >> v3; }), CArchiveException::endOfFile);
}

TEST(AfxArchive, StringLengthPrefixes) {
  struct Case {
    int length;
    Bytes wide;    // prefix of the UTF-16 form
    Bytes narrow;  // prefix of the narrow form
  };
  // Lengths sit on both sides of each change of form. Up to 254 one byte is enough; from 255 an FF
  // is followed by a WORD; from 0xFFFE the WORD is FF FF and a DWORD follows. 0xFFFE cannot be a
  // WORD length, since FF FE FF is the mark that opens the UTF-16 form. So 255 narrow is FF FF 00,
  // and 0xFFFE is FF FF FF FE FF 00 00.
  const Case cases[] = {
      {0, {0xFF, 0xFE, 0xFF, 0x00}, {0x00}},
      {2, {0xFF, 0xFE, 0xFF, 0x02}, {0x02}},
      {254, {0xFF, 0xFE, 0xFF, 0xFE}, {0xFE}},
      {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00},
       {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {0x10000, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00},
       {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::u16string text(static_cast<size_t>(c.length), u'\0');
    std::string narrow(static_cast<size_t>(c.length), 'x');
    // Changing letters make a lost or shifted unit show up in the comparison.
    for (int i = 0; i < c.length; ++i) text[static_cast<size_t>(i)] = static_cast<char16_t>(u'a' + i % 26);
    CString s(text.c_str(), c.length);
    CStringA sa(narrow.c_str(), c.length);

    Bytes w = Store([&](CArchive& ar) { ar << s; });
    EXPECT_EQ(w, Cat({c.wide, Wide(text)}));
    Bytes n = Store([&](CArchive& ar) { ar << sa; });
    EXPECT_EQ(n, Cat({c.narrow, Ascii(narrow.c_str())}));

    CString back;
    CStringA backA;
    EXPECT_EQ(Load(w, [&](CArchive& ar) { ar >> back; }), -1);
    EXPECT_EQ(back, s);
    EXPECT_EQ(Load(n, [&](CArchive& ar) { ar >> backA; }), -1);
    EXPECT_EQ(backA, sa);
    // a string cut short is an error, never a shorter string
    if (c.length > 0) {
      // Drops half of the last UTF-16 unit. Length 0 is left out because there the cut would fall
      // in the prefix.
      Bytes cut(w.begin(), w.end() - 1);
      EXPECT_EQ(Load(cut, [&](CArchive& ar) { ar >> back; }), CArchiveException::endOfFile);
    }
  }
}

TEST(AfxArchive, StringsConvertBetweenForms) {
  // narrow text is in the ANSI code page (GBK): "你好" read into a CString
  const Bytes gbk = {0x04, 0xC4, 0xE3, 0xBA, 0xC3};
  CString s;
  // The leading 4 counts bytes, not characters: two GBK characters of two bytes each.
  EXPECT_EQ(Load(gbk, [&](CArchive& ar) { ar >> s; }), -1);
  EXPECT_EQ(s, CString(u"你好"));
  // and the UTF-16 form read into a CStringA
  CStringA a;
  // Here the 2 counts UTF-16 units, and the result is four bytes long.
  EXPECT_EQ(Load(Cat({{0xFF, 0xFE, 0xFF, 0x02}, Wide(u"你好")}), [&](CArchive& ar) { ar >> a; }), -1);
  EXPECT_EQ(a, CStringA("\xC4\xE3\xBA\xC3"));
  // a length no string can have is refused before anything is read
  const Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  // After the FF, FFFF and FFFFFFFF steps comes an eight-byte length, 0x7FFFFFFFFFFFFFFF. The
  // cause must be genericException; endOfFile would mean that the archive had tried to read the
  // text.
  EXPECT_EQ(Load(huge, [&](CArchive& ar) { ar >> s; }), CArchiveException::genericException);
  // a long length with little behind it ends at the end of the file
  const Bytes lying = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10, 'a', 'b'};
  // The DWORD announces 0x10000000 characters, but only two follow.
  EXPECT_EQ(Load(lying, [&](CArchive& ar) { ar >> s; }), CArchiveException::endOfFile);
}

TEST(AfxArchive, ObjectsClassTagsAndReferences) {
  // These live on the stack and the list holds bare pointers, so nothing here may delete them. The
  // objects read back later are separate ones on the heap.
  CArchTestPoint a(1, -1, u"A"), b(2, 3, u"");
  CObList list;
  list.AddTail(&a);
  list.AddTail(&b);
  list.AddTail(&a);
  list.AddTail(static_cast<CObject*>(nullptr));
  Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
  // count; new class (index 1) and a (2); class reference and b (3);
  // reference to a; null
  Bytes want = Cat({{0x04, 0x00},
                    PointClass(),
                    {0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x01, 'A', 0},
                    {0x01, 0x80},
                    {0x02, 0, 0, 0, 0x03, 0, 0, 0, 0xFF, 0xFE, 0xFF, 0x00},
                    {0x02, 0x00},
                    {0x00, 0x00}});
  // Classes and objects share one run of indexes, and the high bit of the tag tells them apart: 01
  // 80 is class 1, while 02 00 is object 2.
  EXPECT_EQ(bytes, want);

  CObList back;
  EXPECT_EQ(Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }), -1);
  ASSERT_EQ(back.GetCount(), 4);
  POSITION pos = back.GetHeadPosition();
  auto* a2 = dynamic_cast<CArchTestPoint*>(back.GetNext(pos));
  auto* b2 = dynamic_cast<CArchTestPoint*>(back.GetNext(pos));
  ASSERT_TRUE(a2 && b2);
  EXPECT_EQ(back.GetNext(pos), a2);  // one object, read once
  EXPECT_EQ(back.GetNext(pos), nullptr);
  EXPECT_EQ(a2->m_x, 1);
  EXPECT_EQ(a2->m_y, -1);
  EXPECT_EQ(a2->m_name, CString(u"A"));
  EXPECT_EQ(b2->m_y, 3);
  // Four entries hold two distinct objects and a null, so there are two deletes.
  delete a2;
  delete b2;

  // CObArray writes the same form
  CObArray arr;
  arr.Add(&a);
  arr.Add(&b);
  arr.Add(&a);
  arr.Add(static_cast<CObject*>(nullptr));
  EXPECT_EQ(Store([&](CArchive& ar) { arr.Serialize(ar); }), want);
  CObArray arrBack;
  EXPECT_EQ(Load(want, [&](CArchive& ar) { arrBack.Serialize(ar); }), -1);
  ASSERT_EQ(arrBack.GetSize(), 4);
  EXPECT_EQ(arrBack[0], arrBack[2]);
  EXPECT_EQ(arrBack[3], nullptr);
  delete arrBack[0];
  delete arrBack[1];
}

TEST(AfxArchive, IndexesFromSevenFFFUseTheBigForm) {
  // class 1, objects 2 .. n + 1; the last ones are past 0x7FFF
  const int n = 0x7FFF + 2;
  std::vector<CArchTestPoint> points(static_cast<size_t>(n));
  CObList list;
  for (auto& p : points) list.AddTail(&p);
  list.AddTail(&points.back());  // index n + 1
  Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
  const DWORD last = static_cast<DWORD>(n + 1);
  Bytes tail(bytes.end() - 6, bytes.end());
  // The mark 0x7FFF as a WORD, then the index as a DWORD: FF 7F 02 80 00 00.
  EXPECT_EQ(tail, Bytes({0xFF, 0x7F, static_cast<BYTE>(last), static_cast<BYTE>(last >> 8), 0, 0}));

  CObList back;
  EXPECT_EQ(Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }), -1);
  ASSERT_EQ(back.GetCount(), n + 1);
  EXPECT_EQ(back.GetTail(), back.GetAt(back.FindIndex(n - 1)));
  // The repeated last object appears twice in the list; the set keeps it from being deleted twice.
  std::set<CObject*> unique;
  for (POSITION pos = back.GetHeadPosition(); pos;) unique.insert(back.GetNext(pos));
  EXPECT_EQ(unique.size(), static_cast<size_t>(n));
  for (CObject* o : unique) delete o;

  // the count itself: 0xFFFF then a DWORD
  EXPECT_EQ(Store([](CArchive& ar) { ar.WriteCount(0x12345); }), Bytes({0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}));
}

TEST(AfxArchive, SchemasAndOwnedObjects) {
  auto* g = new CArchTestGroup;
  g->m_tag = 7;
  g->m_children.AddTail(new CArchTestPoint(5, 6, u"子"));
  Bytes bytes = Store([&](CArchive& ar) { ar << g; });
  delete g;
  // stored with schema 2; a versionable class reads any schema and tells which
  Bytes head = Cat({{0xFF, 0xFF, 0x02, 0x00, 14, 0x00}, Ascii("CArchTestGroup")});
  ASSERT_GE(bytes.size(), head.size());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);
  // Bytes 0 and 1 are the new-class mark and 2 and 3 the schema, so this turns schema 2 into 9 and
  // leaves the rest valid.
  bytes[2] = 0x09;
  CArchTestGroup* back = nullptr;
  EXPECT_EQ(Load(bytes, [&](CArchive& ar) { ar >> back; }), -1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_loadedSchema, 9u);
  EXPECT_EQ(back->m_tag, 7);
  ASSERT_EQ(back->m_children.GetCount(), 1);
  EXPECT_EQ(static_cast<CArchTestPoint*>(back->m_children.GetHead())->m_name, CString(u"子"));
  delete back;
}

TEST(AfxArchive, MalformedArchivesGiveCleanErrors) {
  // One complete point with x 1, y 2 and an empty name. It takes index 1 for the class and 2 for
  // the object, which the cases that add a tag after it rely on.
  const Bytes point = Cat({PointClass(), {0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x00}});
  struct Case {
    const char* what;
    Bytes bytes;
    int cause;
  };
  const Case cases[] = {
      {"unknown class", Cat({{0xFF, 0xFF, 0x01, 0x00, 6, 0x00}, Ascii("CNoSuc")}), CArchiveException::badClass},
      {"class name too long", Cat({{0xFF, 0xFF, 0x01, 0x00, 64, 0x00}, Bytes(64, 'C')}), CArchiveException::badClass},
      {"schema differs", Cat({{0xFF, 0xFF, 0x03, 0x00, 14, 0x00}, Ascii("CArchTestPoint")}),
       CArchiveException::badSchema},
      {"not serialisable", Cat({{0xFF, 0xFF, 0xFF, 0xFF, 14, 0x00}, Ascii("CArchTestPlain")}),
       CArchiveException::badClass},
      {"object index ahead", {0x05, 0x00}, CArchiveException::badIndex},
      {"class index ahead", {0x05, 0x80}, CArchiveException::badIndex},
      {"class index 0", {0x00, 0x80}, CArchiveException::badIndex},
      {"big index ahead", {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}, CArchiveException::badIndex},
      {"class tag naming an object", Cat({point, {0x02, 0x80}}), CArchiveException::badIndex},
      {"object tag naming a class", Cat({point, {0x01, 0x00}}), CArchiveException::badIndex},
      {"empty", {}, CArchiveException::endOfFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CObject*> got;
    int cause = Load(c.bytes, [&](CArchive& ar) {
      // Only an exception ends this loop, so each case must run into an error. Objects read before
      // it stay in got and are deleted below.
      for (;;) got.push_back(ar.ReadObject(nullptr));
    });
    EXPECT_EQ(cause, c.cause);
    for (CObject* o : std::set<CObject*>(got.begin(), got.end())) delete o;
  }

  // a requested class the stored one does not derive from
  CArchTestGroup* group = nullptr;
  EXPECT_EQ(Load(point, [&](CArchive& ar) { ar >> group; }), CArchiveException::badClass);
  // A failed read must leave the caller's pointer as it was.
  EXPECT_EQ(group, nullptr);
  // a reference where an owned object must be new
  int cause = Load(Cat({point, {0x02, 0x00}}), [&](CArchive& ar) {
    // The test owns this object, so it is deleted here; the tag that follows still refers to its
    // index 2, which is not a new object.
    delete ar.ReadObject(nullptr);
    ar.ReadOwnedObject(nullptr);
  });
  EXPECT_EQ(cause, CArchiveException::badIndex);
  EXPECT_EQ(Load({0x00, 0x00}, [&](CArchive& ar) { ar.ReadOwnedObject(nullptr); }), CArchiveException::badIndex);

  // every truncation of a valid archive fails cleanly (and frees what it built)
  auto* g = new CArchTestGroup;
  g->m_children.AddTail(new CArchTestPoint(1, 2, u"甲乙"));
  g->m_children.AddTail(new CArchTestPoint(3, 4, u"丙"));
  Bytes whole = Store([&](CArchive& ar) { ar << g; });
  delete g;
  // n runs from 0 to one byte short of the whole, so the cut falls in class records, counts,
  // numbers and names in turn, and the cause must be endOfFile each time.
  for (size_t n = 0; n < whole.size(); ++n) {
    CArchTestGroup* back = nullptr;
    EXPECT_EQ(Load(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), [&](CArchive& ar) { ar >> back; }),
              CArchiveException::endOfFile)
        << n;
    EXPECT_EQ(back, nullptr);
  }
}

TEST(AfxArchive, ModesAndText) {
  CMemFile f;
  CArchive ar(&f, CArchive::store);
  BYTE b = 0;
  int cause = -1;
  try {
    // Reading from a storing archive must throw. The same archive then goes on to write, so the
    // refusal must leave it usable.
    ar >> b;
  } catch (CArchiveException* e) {
    cause = e->m_cause;
    WCHAR msg[128];
    EXPECT_TRUE(e->GetErrorMessage(msg, 128));
    e->Delete();
  }
  EXPECT_EQ(cause, CArchiveException::writeOnly);
  // WriteString puts out the text without a length; the line end is what separates the two
  // strings.
  ar.WriteString(u"第一行\r\n");
  ar.WriteString(u"second");
  ar.Close();
  f.SeekToBegin();
  CArchive in(&f, CArchive::load);
  CString line;
  EXPECT_TRUE(in.ReadString(line));
  EXPECT_EQ(line, CString(u"第一行"));
  // The last line has no line end and still counts as read. Only the next call, with nothing left,
  // returns false.
  EXPECT_TRUE(in.ReadString(line));
  EXPECT_EQ(line, CString(u"second"));
  EXPECT_FALSE(in.ReadString(line));
}

using AfxArchiveFile = qtest::TempInstallTest;

TEST_F(AfxArchiveFile, OverARealFile) {
  {
    CFile f(u"label.dat", CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store, 128);
    // 300 characters are 600 bytes of text against a buffer of 128.
    CArchTestPoint p(10, 20, CString(u'长', 300));  // more than one buffer
    // The archive is declared after the file and so is destroyed first, while the file is still
    // open to take the last bytes.
    ar << &p << LONG(99);
    // the destructor flushes
  }
  CFile f(u"label.dat", CFile::modeRead);
  {
    CArchive ar(&f, CArchive::load, 128);
    CObject* o = nullptr;
    ar >> o;
    auto* p = dynamic_cast<CArchTestPoint*>(o);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_name.GetLength(), 300);
    EXPECT_EQ(p->m_y, 20);
    delete o;
    ar.Close();  // gives the file back where the archive stopped reading
  }
  LONG tail = 0;
  // Reads straight from the file. The LONG written after the object comes out right only if the
  // file position is at the first byte the archive did not consume.
  EXPECT_EQ(f.Read(&tail, 4), 4u);
  EXPECT_EQ(tail, 99);
}

}  // namespace
