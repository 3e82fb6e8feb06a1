/*
 * Checks the array, map and list templates and their named variants for contents, bounds, element
 * lifetime and growth cost. Items turns an array into a vector so that a whole state can be
 * compared after each edit, and ThrowsInvalidArg turns a thrown exception into a bool. Most tests
 * are one long sequence on a single container, so each expected value depends on the edits before
 * it. Live counts and shared_ptr use counts show whether elements are constructed and destroyed in
 * balance.
 */
#include "Containers.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

template <class A>
std::vector<int> Items(const A& a) {
  std::vector<int> v;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
  return v;
}

// The exception arrives as a pointer that the catcher has to release, so its kind is read before
// Delete. Returns false if nothing is thrown.
template <class F>
bool ThrowsInvalidArg(F f) {
  try {
    f();
  } catch (CException* e) {
    bool ok = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
    e->Delete();
    return ok;
  }
  return false;
}

TEST(ContainersArray, InsertRemoveAndGrowth) {
  CArray<int, int> a;
  EXPECT_TRUE(a.IsEmpty());
  a.Add(1);
  a.Add(2);
  a.InsertAt(1, 9, 2);  // 1 9 9 2
  EXPECT_EQ(Items(a), (std::vector<int>{1, 9, 9, 2}));
  a.InsertAt(6, 5);  // past the end: grows to 7 with zeros in the gap
  EXPECT_EQ(Items(a), (std::vector<int>{1, 9, 9, 2, 0, 0, 5}));
  a.RemoveAt(1, 2);
  EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 0, 0, 5}));
  a.RemoveAt(4);
  EXPECT_EQ(a.GetUpperBound(), 3);
  // Index 5 on a size of 4 grows the array to 6 and leaves a zero at index 4.
  a.SetAtGrow(5, 7);
  EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 0, 0, 0, 7}));
  a.SetSize(2);
  EXPECT_EQ(Items(a), (std::vector<int>{1, 2}));
  a.SetSize(4, 16);  // new elements are zero
  EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 0, 0}));
  CArray<int, int> b;
  b.Add(8);
  // Append returns the index of the first element it added, which equals the old size of 4.
  EXPECT_EQ(a.Append(b), 4);
  a.InsertAt(0, &b);
  EXPECT_EQ(Items(a), (std::vector<int>{8, 1, 2, 0, 0, 8}));
  b.Copy(a);
  EXPECT_EQ(Items(b), Items(a));
  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.GetData(), nullptr);
}

TEST(ContainersArray, BoundsAreChecked) {
  CArray<int, int> a;
  a.SetSize(3);
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(3); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a[-1] = 1; }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAt(5, 1); }));
  // The start index is valid, but 2 + 2 runs past the size of 3.
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(2, 2); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(-1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.InsertAt(-1, 0); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetSize(-1); }));
  // An array refuses to append itself, whereas the list further down accepts it and doubles.
  EXPECT_TRUE(ThrowsInvalidArg([&] { a.Append(a); }));
  // None of the refused calls may have changed the size.
  EXPECT_EQ(a.GetSize(), 3);
}

TEST(ContainersArray, ElementsAreConstructedAndSelfReferencesSurviveGrowth) {
  auto counter = std::make_shared<int>(0);
  {
    CArray<std::shared_ptr<int>> a;
    a.Add(counter);
    for (int i = 0; i < 100; ++i) a.Add(a[0]);  // a[0] lives in the block that moves
    // 101 elements plus counter itself. A lost copy or a leaked old block would show in this
    // number.
    EXPECT_EQ(counter.use_count(), 102);
    // The source element sits in the range being shifted, so its value must be secured before the
    // move. Three copies bring the count to 105, and removing 50 leaves 55.
    a.InsertAt(0, a[50], 3);
    EXPECT_EQ(counter.use_count(), 105);
    a.RemoveAt(0, 50);
    EXPECT_EQ(counter.use_count(), 55);
    a.FreeExtra();
    EXPECT_EQ(a[0], counter);
  }
  EXPECT_EQ(counter.use_count(), 1);

  CStringArray s;
  s.Add(u"one");
  s.Add(CString(u"two"));
  s.InsertAt(1, u"mid");
  EXPECT_EQ(s[1], u"mid");
  EXPECT_EQ(s.GetAt(2), u"two");
  CArray<bool, bool> flags;  // a real array of bool, not a bit set
  flags.SetSize(3);
  flags[1] = true;
  EXPECT_TRUE(flags.GetData()[1]);
}

TEST(ContainersArray, NewPlainElementsAreZero) {
  struct Rec {
    int a;
    double b;
    char name[8];
  };
  CArray<Rec, const Rec&> a;
  a.SetSize(3);
  a[2].a = 5;
  a[2].name[0] = 'x';
  // Drops the element holding 5 and x, then grows over its slot again; the old contents must not
  // reappear.
  a.SetSize(1);
  a.SetSize(4);
  for (INT_PTR i = 0; i < 4; ++i) {
    EXPECT_EQ(a[i].a, 0);
    EXPECT_EQ(a[i].b, 0.0);
    EXPECT_EQ(a[i].name[0], 0);
  }
}

// An element that counts the live ones.
struct LiveCounted {
  // Shared by all instances, so the checks on it count temporaries and elements in old blocks as
  // well.
  static inline int live = 0;
  CString text;
  LiveCounted() { ++live; }
  // Written out because a defaulted copy constructor would not count the new object, while the
  // destructor would still subtract it. Assignment creates no object and can stay defaulted.
  LiveCounted(const LiveCounted& o) : text(o.text) { ++live; }
  LiveCounted& operator=(const LiveCounted&) = default;
  ~LiveCounted() { --live; }
};

// Filling by Add moves the block a logarithmic number of times, whatever
// step the caller set; an explicit step still reserves at least that many
// slots; sizes, contents and new zeroed elements are as before.
TEST(ContainersArray, FillingByAddStaysLinearAndKeepsTheCallersStep) {
  constexpr INT_PTR kCount = 300000;
  for (INT_PTR growBy : {INT_PTR(-1), INT_PTR(0), INT_PTR(1), INT_PTR(100), INT_PTR(1500)}) {
    SCOPED_TRACE(growBy);
    CArray<int, int> a;
    // For -1 SetSize is not called, which covers an array whose step was never set.
    if (growBy >= 0) a.SetSize(0, growBy);
    int moves = 0;
    const int* last = nullptr;
    for (INT_PTR i = 0; i < kCount; ++i) {
      EXPECT_EQ(a.Add(int(i * 7)), i);
      // A changed data pointer means the block moved; the first allocation counts too.
      if (a.GetData() != last) ++moves, last = a.GetData();
    }
    // Growing by a fixed step of 100 would take 3000 moves for 300000 elements, so this bound
    // holds only if the step increases with the size.
    EXPECT_LE(moves, 48);
    ASSERT_EQ(a.GetSize(), kCount);
    EXPECT_EQ(a.GetUpperBound(), kCount - 1);
    bool same = true;
    for (INT_PTR i = 0; i < kCount; ++i) same = same && a[i] == int(i * 7);
    EXPECT_TRUE(same);
    a.SetSize(10, growBy);  // shrink, then grow within the block: the new ones are zero
    a.SetSize(kCount * 2, growBy);
    EXPECT_EQ(a.GetSize(), kCount * 2);
    // Index 9 survived the shrink with 9 * 7 = 63, while index 10 held 70 before and must now be
    // zero.
    EXPECT_EQ(a[9], 63);
    EXPECT_EQ(a[10], 0);
    EXPECT_EQ(a[kCount * 2 - 1], 0);
  }

  CArray<int, int> b;
  b.SetSize(0, 500);  // the first block holds the whole step
  b.Add(1);
  const int* block = b.GetData();
  // One element plus 499 more fills the reserved 500 exactly, so the block has no reason to move.
  for (int i = 0; i < 499; ++i) b.Add(i);
  EXPECT_EQ(b.GetData(), block);

  {
    CArray<LiveCounted> c;
    CStringArray s;
    LiveCounted one;
    for (int i = 0; i < 20000; ++i) {
      one.text.Format(u"%d", i);
      c.Add(one);
      s.Add(one.text);
    }
    // 20000 elements plus the local one; after the shrink it is 3 + 1, and 0 once both have left
    // scope.
    EXPECT_EQ(LiveCounted::live, 20001);
    EXPECT_EQ(c[12345].text, u"12345");
    EXPECT_EQ(s[19999], u"19999");
    c.SetSize(3);
    EXPECT_EQ(LiveCounted::live, 4);
  }
  EXPECT_EQ(LiveCounted::live, 0);
}

TEST(ContainersMap, LookupRemoveAndIteration) {
  CMap<int, int, CString, const CString&> m;
  // Indexing creates a missing entry and returns a reference to it, so Format writes straight into
  // the map.
  for (int i = 0; i < 1000; ++i) m[i].Format(u"v%d", i);
  EXPECT_EQ(m.GetCount(), 1000);
  CString v;
  EXPECT_TRUE(m.Lookup(77, v));
  EXPECT_EQ(v, u"v77");
  EXPECT_FALSE(m.Lookup(1000, v));
  EXPECT_TRUE(m.RemoveKey(77));
  EXPECT_FALSE(m.RemoveKey(77));
  m.SetAt(5, u"five");
  ASSERT_NE(m.PLookup(5), nullptr);
  EXPECT_EQ(m.PLookup(5)->value, u"five");

  // every pair exactly once; removing the pair just returned is safe
  std::set<int> seen;
  // GetNextAssoc moves pos on before the pair is used, and pos becomes null after the last one.
  POSITION pos = m.GetStartPosition();
  while (pos) {
    int k;
    CString val;
    m.GetNextAssoc(pos, k, val);
    EXPECT_TRUE(seen.insert(k).second);
    if (k % 2) m.RemoveKey(k);
  }
  // 999 because key 77 was removed earlier. The loop then drops the remaining 499 odd keys,
  // leaving the 500 even ones.
  EXPECT_EQ(seen.size(), 999u);
  EXPECT_EQ(m.GetCount(), 500);
  m.RemoveAll();
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_EQ(m.GetStartPosition(), nullptr);
}

TEST(ContainersMap, NamedMapsAndStringKeys) {
  CMapStringToPtr sp;
  int x = 0;
  sp.SetAt(u"Key", &x);
  void* p = nullptr;
  EXPECT_TRUE(sp.Lookup(u"Key", p));
  EXPECT_EQ(p, &x);
  EXPECT_FALSE(sp.Lookup(u"key", p));  // case-sensitive
  CMapStringToString ss;
  ss[u"a"] = u"1";
  CString a;
  EXPECT_TRUE(ss.Lookup(u"a", a));
  EXPECT_EQ(a, u"1");
  CMapWordToPtr wp;
  wp.SetAt(7, &x);
  EXPECT_TRUE(wp.Lookup(7, p));
  CMap<CString, const CString&, int, int> ci;
  // The lookup uses a different CString object, so keys must hash and compare by their text.
  ci[CString(u"z")] = 3;
  int n = 0;
  EXPECT_TRUE(ci.Lookup(CString(u"z"), n));
  EXPECT_EQ(n, 3);
}

TEST(ContainersList, PositionsAndEdits) {
  CList<int, int> l;
  EXPECT_TRUE(ThrowsInvalidArg([&] { l.GetHead(); }));
  l.AddTail(2);
  l.AddHead(1);
  // This position stays usable while neighbours are inserted on either side of it.
  POSITION p3 = l.AddTail(3);
  l.InsertBefore(p3, 25);
  l.InsertAfter(p3, 4);
  std::vector<int> v;
  // GetNext returns the current element and advances p, setting it to null after the last, so the
  // loop needs no step of its own.
  for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
  EXPECT_EQ(v, (std::vector<int>{1, 2, 25, 3, 4}));
  v.clear();
  for (POSITION p = l.GetTailPosition(); p;) v.push_back(l.GetPrev(p));
  EXPECT_EQ(v, (std::vector<int>{4, 3, 25, 2, 1}));
  POSITION f = l.Find(25);
  ASSERT_NE(f, nullptr);
  l.SetAt(f, 26);
  EXPECT_EQ(l.GetAt(l.FindIndex(2)), 26);
  // Indexes start at 0, so with five elements 5 is one past the end and gives null instead of an
  // exception.
  EXPECT_EQ(l.FindIndex(5), nullptr);
  l.RemoveAt(f);
  EXPECT_EQ(l.RemoveHead(), 1);
  EXPECT_EQ(l.RemoveTail(), 4);
  EXPECT_EQ(l.GetCount(), 2);
  EXPECT_EQ(l.GetHead(), 2);
  EXPECT_EQ(l.GetTail(), 3);
  // The list holds 2 and 3 here; copying has to stop at the original tail, or it would chase the
  // elements it is adding.
  l.AddTail(&l);  // appending a list to itself doubles it
  EXPECT_EQ(l.GetCount(), 4);
  CStringList names;
  names.AddTail(u"a");
  names.AddTail(CString(u"b"));
  EXPECT_NE(names.Find(u"b"), nullptr);
  EXPECT_EQ(names.Find(u"c"), nullptr);
}

}  // namespace
