// CArchive, CArchiveException and the archive forms of CRuntimeClass,
// CObList and CObArray.
#include "AfxArchive.h"

#include "CodePage.h"
#include "Containers.h"
#include "WideString.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>

// Strings go to Write() straight from memory, so the low byte of each unit comes first in the
// file.
static_assert(std::endian::native == std::endian::little, "the archive writes values as they lie in memory");

IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {
// Tags are the 16-bit words that start each object or class. 0 is a null object, 0xFFFF announces
// a class description, a set top bit refers to a class already seen, and any other value refers to
// an object already seen.
constexpr WORD wNullTag = 0;
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
constexpr DWORD dwBigClassTag = 0x80000000;
// Says that a 32-bit index follows. Short indexes must stay below it: 0x8000 | 0x7FFF would equal
// wNewClassTag.
constexpr WORD wBigObjectTag = 0x7FFF;
// Keeps indexes well clear of bit 31, which dwBigClassTag uses to tell classes from objects.
constexpr UINT nMaxMapCount = 0x3FFFFFFE;
constexpr size_t kMaxClassName = 64;
// Strings longer than this cannot be held by a CString.
constexpr ULONGLONG kMaxStringLength = INT_MAX / 2;
// Long strings are read in pieces, so a lying length prefix ends at the end
// of the file instead of in one huge allocation.
constexpr size_t kStringChunk = 64 * 1024;
}  // namespace

// ---- CArchiveException -------------------------------------------------------------

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  // Without room for even the terminator nothing is written, though the help context above has
  // already been cleared.
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  CString name = m_strFileName.IsEmpty() ? CString(u"an unnamed file") : m_strFileName;
  CString text;
  switch (m_cause) {
    case none: text = u"No error occurred."; break;
    case readOnly: text = u"Tried to write to " + name + u", which was opened for reading."; break;
    case endOfFile: text = u"Unexpected end of file while reading " + name + u"."; break;
    case writeOnly: text = u"Tried to read from " + name + u", which was opened for writing."; break;
    case badIndex: text = u"Invalid object reference in " + name + u"."; break;
    case badClass: text = u"Unknown or unexpected class of object in " + name + u"."; break;
    case badSchema: text = u"An object in " + name + u" has an unexpected version."; break;
    case bufferFull: text = u"The archive buffer of " + name + u" is full."; break;
    default: text = u"Invalid format of " + name + u"."; break;
  }
  // Cuts the message to nMaxError - 1 characters and still terminates it.
  lstrcpynW(lpszError, text.GetString(), static_cast<int>(nMaxError));
  return TRUE;
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
  // Thrown as a pointer, so whoever catches it and does not rethrow must call Delete() on it, as
  // the CArchive destructor does.
  throw new CArchiveException(cause, lpszArchiveName);
}

CObject* AfxReadObjectOfClass(CArchive& ar, const CRuntimeClass* pClass) { return ar.ReadObject(pClass); }

// ---- CRuntimeClass in an archive --------------------------------------------------------

void CRuntimeClass::Store(CArchive& ar) const {
  // Writes the low 16 bits of the schema, the name length and the name in narrow characters
  // without a terminator. Load() reads them in that same order.
  size_t len = strlen(m_lpszClassName);
  ar << static_cast<WORD>(m_wSchema & 0xFFFF) << static_cast<WORD>(len);
  ar.Write(m_lpszClassName, static_cast<UINT>(len));
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
  WORD schema = 0, len = 0;
  ar >> schema >> len;
  if (pwSchemaNum) *pwSchemaNum = schema;
  // An overlong name leaves its bytes unread and returns null; ReadClass() turns that into
  // badClass, so reading does not go on from the wrong place.
  if (len >= kMaxClassName) return nullptr;
  // Zero-filled, and len is at most 63 here, so the name is terminated after the read.
  char name[kMaxClassName] = {};
  if (ar.Read(name, len) != len)
    AfxThrowArchiveException(CArchiveException::endOfFile,
                             ar.GetFile() ? ar.GetFile()->GetFilePath().GetString() : nullptr);
  return FromName(name);
}

// ---- CArchive ------------------------------------------------------------------------------

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode), m_nBufSize(nBufSize < 128 ? 128 : static_cast<size_t>(nBufSize)) {
  if (!pFile) AfxThrowInvalidArgException();
  // Slot 0 stands for the null object, so tag 0 resolves to null and real classes and objects
  // start at slot 1.
  m_loadArray.push_back({nullptr, false});
}

CArchive::~CArchive() {
  if (!m_pFile) return;
  if (m_nMode & bNoFlushOnDelete) {
    Abort();
    return;
  }
  // An exception must not leave a destructor, so a failed final write goes unreported here. Code
  // that needs to know about it has to call Close() itself.
  try {
    Close();
  } catch (CException* e) {
    e->Delete();
    m_pFile = nullptr;
  }
}

void CArchive::Throw(int cause) const {
  AfxThrowArchiveException(cause, m_pFile ? m_pFile->GetFilePath().GetString() : nullptr);
}

void CArchive::CheckLoading() const {
  // Close() and Abort() clear m_pFile, so using the archive after either of them ends here.
  if (!m_pFile) AfxThrowInvalidArgException();
  if (!IsLoading()) Throw(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const {
  if (!m_pFile) AfxThrowInvalidArgException();
  if (IsLoading()) Throw(CArchiveException::readOnly);
}

void CArchive::Flush() {
  if (!m_pFile) return;
  if (IsStoring()) {
    if (!m_buffer.empty()) {
      std::vector<BYTE> pending;
      // The buffer is emptied before the write, so if the write throws, a later Flush() or the
      // destructor does not send the same bytes again.
      pending.swap(m_buffer);
      m_pFile->Write(pending.data(), static_cast<UINT>(pending.size()));
    }
    m_pFile->Flush();
  } else if (m_nBufPos < m_buffer.size()) {
    // Reading runs ahead of the caller, so the file is moved back to where the caller really is:
    // with 4096 bytes buffered and 100 used, it seeks by -3996.
    LONGLONG unread = static_cast<LONGLONG>(m_buffer.size() - m_nBufPos);
    m_buffer.clear();
    m_nBufPos = 0;
    m_pFile->Seek(-unread, CFile::current);
  }
}

void CArchive::Close() {
  if (!m_pFile) return;
  try {
    Flush();
  } catch (...) {
    // The archive lets go of the file even when the flush fails, which makes a second Close()
    // harmless. The CFile itself is not closed here.
    m_pFile = nullptr;
    throw;
  }
  m_pFile = nullptr;
}

void CArchive::Abort() {
  // Drops buffered output unwritten and, when loading, leaves the file position ahead of what was
  // consumed.
  m_pFile = nullptr;
  m_buffer.clear();
  m_nBufPos = 0;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
  CheckStoring();
  if (nMax == 0) return;
  if (!lpBuf) AfxThrowInvalidArgException();
  const BYTE* p = static_cast<const BYTE*>(lpBuf);
  m_buffer.insert(m_buffer.end(), p, p + nMax);
  // The size is a threshold, not a limit: with 4096 set and 4000 bytes waiting, adding 1000 sends
  // all 5000 in one call.
  if (m_buffer.size() >= m_nBufSize) {
    std::vector<BYTE> pending;
    pending.swap(m_buffer);
    m_pFile->Write(pending.data(), static_cast<UINT>(pending.size()));
  }
}

void CArchive::FillBuffer() {
  // Consumed bytes are dropped and unread ones move to the front, then one more block is appended
  // and trimmed to what the file delivered. If the buffer is still empty afterwards, Read() takes
  // that as the end of the file.
  m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_nBufPos));
  m_nBufPos = 0;
  size_t old = m_buffer.size();
  m_buffer.resize(old + m_nBufSize);
  UINT got = m_pFile->Read(m_buffer.data() + old, static_cast<UINT>(m_nBufSize));
  m_buffer.resize(old + got);
}

// Returns fewer bytes than asked for only at the end of the file and does not throw for it;
// ReadExact() is the form that turns a short read into endOfFile.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
  CheckLoading();
  if (nMax == 0) return 0;
  if (!lpBuf) AfxThrowInvalidArgException();
  BYTE* out = static_cast<BYTE*>(lpBuf);
  UINT done = 0;
  while (done < nMax) {
    if (m_nBufPos == m_buffer.size()) {
      FillBuffer();
      if (m_buffer.empty()) break;
    }
    size_t n = std::min<size_t>(nMax - done, m_buffer.size() - m_nBufPos);
    std::memcpy(out + done, m_buffer.data() + m_nBufPos, n);
    m_nBufPos += n;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CArchive::ReadExact(void* lpBuf, size_t n) {
  if (Read(lpBuf, static_cast<UINT>(n)) != n) Throw(CArchiveException::endOfFile);
}

void CArchive::WriteString(LPCTSTR lpsz) {
  // Null writes nothing. Otherwise the bare characters go out with no length, terminator or line
  // end, so a caller who wants ReadString() to find lines must write the newline.
  if (!lpsz) return;
  Write(lpsz, static_cast<UINT>(std::char_traits<char16_t>::length(lpsz) * sizeof(TCHAR)));
}

// Reads one UTF-16 unit at a time up to a newline, which is consumed but not returned. "ab\r\n"
// gives "ab" and TRUE, an empty line gives "" and TRUE, and FALSE means nothing was left to read.
BOOL CArchive::ReadString(CString& rString) {
  std::u16string line;
  char16_t ch = 0;
  bool any = false;
  while (Read(&ch, sizeof ch) == sizeof ch) {
    any = true;
    if (ch == u'\n') break;
    line.push_back(ch);
  }
  // Also removes a carriage return that ends the last line when no newline follows it.
  if (!line.empty() && line.back() == u'\r') line.pop_back();
  rString = CString(line.c_str(), static_cast<int>(line.size()));
  return any ? TRUE : FALSE;
}

// ---- strings ----------------------------------------------------------------------------------

void CArchive::WriteStringLength(ULONGLONG nLength, bool bUnicode) {
  // The marker for wide text comes before the length. A CString of 3 characters starts FF FE FF 03
  // and then has 6 bytes of text; one of 300 starts FF FE FF FF 2C 01.
  if (bUnicode) *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
  if (nLength < 0xFF) {
    *this << static_cast<BYTE>(nLength);
    return;
  }
  *this << static_cast<BYTE>(0xFF);
  // 0xFFFE is left out because in this place it is the wide-text marker, so a length of 65534
  // takes the 32-bit form.
  if (nLength < 0xFFFE) {
    *this << static_cast<WORD>(nLength);
    return;
  }
  *this << static_cast<WORD>(0xFFFF);
  if (nLength < 0xFFFFFFFF) {
    *this << static_cast<DWORD>(nLength);
    return;
  }
  *this << static_cast<DWORD>(0xFFFFFFFF) << nLength;
}

// Mirrors WriteStringLength(): each field holding its largest value passes on to the next wider
// one.
ULONGLONG CArchive::ReadStringLength(bool& bUnicode) {
  bUnicode = false;
  BYTE b = 0;
  *this >> b;
  if (b < 0xFF) return b;
  WORD w = 0;
  *this >> w;
  if (w == 0xFFFE) {
    // After the marker the length starts over from its one-byte form.
    bUnicode = true;
    *this >> b;
    if (b < 0xFF) return b;
    *this >> w;
  }
  if (w < 0xFFFF) return w;
  DWORD d = 0;
  *this >> d;
  if (d < 0xFFFFFFFF) return d;
  ULONGLONG q = 0;
  *this >> q;
  return q;
}

CArchive& CArchive::operator<<(const CString& s) {
  // The length counts UTF-16 units, not bytes; the narrow form below counts bytes and has no
  // marker.
  WriteStringLength(static_cast<ULONGLONG>(s.GetLength()), true);
  Write(s.GetString(), static_cast<UINT>(s.GetLength()) * sizeof(TCHAR));
  return *this;
}

CArchive& CArchive::operator<<(const CStringA& s) {
  WriteStringLength(static_cast<ULONGLONG>(s.GetLength()), false);
  Write(s.GetString(), static_cast<UINT>(s.GetLength()));
  return *this;
}

namespace {
// Reads n units of C in pieces.
template <class C>
std::basic_string<C> ReadUnits(CArchive& ar, ULONGLONG n) {
  std::basic_string<C> out;
  while (n > 0) {
    size_t take = static_cast<size_t>(std::min<ULONGLONG>(n, kStringChunk));
    size_t old = out.size();
    out.resize(old + take);
    // A short read throws before the next piece is allocated. 150000 units arrive as 65536, 65536
    // and 18928.
    if (ar.Read(out.data() + old, static_cast<UINT>(take * sizeof(C))) != take * sizeof(C))
      AfxThrowArchiveException(CArchiveException::endOfFile,
                               ar.GetFile() ? ar.GetFile()->GetFilePath().GetString() : nullptr);
    n -= take;
  }
  return out;
}
}  // namespace

CArchive& CArchive::operator>>(CString& s) {
  bool bUnicode = false;
  ULONGLONG n = ReadStringLength(bUnicode);
  // Checked before anything is allocated, and it keeps the int casts below in range.
  if (n > kMaxStringLength) Throw(CArchiveException::genericException);
  if (bUnicode) {
    std::u16string text = ReadUnits<char16_t>(*this, n);
    s = CString(text.c_str(), static_cast<int>(text.size()));
  } else {
    // Text stored narrow is accepted too and converted from the ANSI code page, so a CString can
    // read what a CStringA wrote; the CStringA reader converts the other way.
    std::string bytes = ReadUnits<char>(*this, n);
    std::u16string text = qtsys::MultiToWide(CP_ACP, bytes);
    s = CString(text.c_str(), static_cast<int>(text.size()));
  }
  return *this;
}

CArchive& CArchive::operator>>(CStringA& s) {
  bool bUnicode = false;
  ULONGLONG n = ReadStringLength(bUnicode);
  if (n > kMaxStringLength) Throw(CArchiveException::genericException);
  if (bUnicode) {
    std::u16string text = ReadUnits<char16_t>(*this, n);
    std::string bytes = qtsys::WideToMulti(CP_ACP, text);
    s = CStringA(bytes.c_str(), static_cast<int>(bytes.size()));
  } else {
    std::string bytes = ReadUnits<char>(*this, n);
    s = CStringA(bytes.c_str(), static_cast<int>(bytes.size()));
  }
  return *this;
}

// ---- counts --------------------------------------------------------------------------------------

void CArchive::WriteCount(DWORD_PTR dwCount) {
  // 0xFFFF is the escape to the wider form, so 65534 takes 2 bytes while 65535 takes 6: FF FF,
  // then FF FF 00 00.
  if (dwCount < 0xFFFF) {
    *this << static_cast<WORD>(dwCount);
    return;
  }
  *this << static_cast<WORD>(0xFFFF);
  if (dwCount < 0xFFFFFFFF) {
    *this << static_cast<DWORD>(dwCount);
    return;
  }
  *this << static_cast<DWORD>(0xFFFFFFFF) << static_cast<ULONGLONG>(dwCount);
}

// The result comes straight from the file and is not compared with what is left in it, so read
// elements one by one instead of reserving room for the count.
DWORD_PTR CArchive::ReadCount() {
  WORD w = 0;
  *this >> w;
  if (w != 0xFFFF) return w;
  DWORD d = 0;
  *this >> d;
  if (d != 0xFFFFFFFF) return d;
  ULONGLONG q = 0;
  *this >> q;
  return static_cast<DWORD_PTR>(q);
}

// ---- objects -------------------------------------------------------------------------------------

UINT CArchive::GetObjectSchema() {
  UINT n = m_nObjectSchema;
  // The schema can be fetched once per object: a second call inside the same Serialize() returns
  // (UINT)-1.
  m_nObjectSchema = static_cast<UINT>(-1);
  return n;
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
  CheckStoring();
  if (!pClassRef) AfxThrowInvalidArgException();
  if (pClassRef->m_wSchema == 0xFFFF) Throw(CArchiveException::badClass);  // not serialisable
  // Classes and objects share one map and one run of indexes, keyed by address.
  auto it = m_storeMap.find(pClassRef);
  if (it != m_storeMap.end()) {
    UINT index = it->second;
    // Index 5 is written as 0x8005. From 0x7FFF up the escape word comes first, then the index
    // with bit 31 set.
    if (index < wBigObjectTag) {
      *this << static_cast<WORD>(wClassTag | index);
    } else {
      *this << wBigObjectTag << static_cast<DWORD>(dwBigClassTag | index);
    }
    return;
  }
  *this << wNewClassTag;
  pClassRef->Store(*this);
  if (m_nMapCount >= nMaxMapCount) Throw(CArchiveException::badIndex);
  m_storeMap[pClassRef] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb) {
  CheckStoring();
  if (!pOb) {
    *this << wNullTag;
    return;
  }
  // Identity is the address, so stored objects must stay alive until storing ends; a new object at
  // a reused address would be written as a reference to the old one.
  auto it = m_storeMap.find(pOb);
  if (it != m_storeMap.end()) {
    UINT index = it->second;
    if (index < wBigObjectTag) {
      *this << static_cast<WORD>(index);
    } else {
      *this << wBigObjectTag << static_cast<DWORD>(index);
    }
    return;
  }
  // The class takes its index before the object does. ReadObjectImpl() fills its slots in the same
  // order, and changing it on one side would shift every later reference.
  WriteClass(pOb->GetRuntimeClass());
  if (m_nMapCount >= nMaxMapCount) Throw(CArchiveException::badIndex);
  // Entered before Serialize() runs, so an object that reaches itself through its members is
  // written as a reference instead of recursing without end.
  m_storeMap[pOb] = m_nMapCount++;
  const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
  CheckLoading();
  WORD wTag = 0;
  *this >> wTag;
  DWORD obTag;
  if (wTag == wBigObjectTag) {
    *this >> obTag;
  } else {
    // Moves the class bit from 15 to 31 so that short and long tags look alike below: 0x8005
    // becomes 0x80000005 and 0x0005 stays 5.
    obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag & 0xFFFF);
  }
  CRuntimeClass* pClassRef = nullptr;
  UINT nSchema = 0;
  if (wTag == wNewClassTag) {
    pClassRef = CRuntimeClass::Load(*this, &nSchema);
    if (!pClassRef) Throw(CArchiveException::badClass);
    // A versionable class accepts any stored schema and is expected to ask GetObjectSchema() for
    // it; other classes must match exactly.
    if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA) && (pClassRef->m_wSchema & 0xFFFF) != nSchema)
      Throw(CArchiveException::badSchema);
    if (pClassRef->m_wSchema == 0xFFFF || !pClassRef->m_pfnCreateObject) Throw(CArchiveException::badClass);
    if (m_nMapCount >= nMaxMapCount) Throw(CArchiveException::badIndex);
    m_loadArray.push_back({pClassRef, true});
    ++m_nMapCount;
  } else if (!(obTag & dwBigClassTag)) {
    // an object reference, not a class
    if (pObTag) *pObTag = obTag;
    return nullptr;
  } else {
    DWORD index = obTag & ~dwBigClassTag;
    // The slot must hold a class, because the untyped pointer in it is cast to CRuntimeClass
    // below.
    if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].isClass)
      Throw(CArchiveException::badIndex);
    pClassRef = static_cast<CRuntimeClass*>(m_loadArray[index].p);
    nSchema = pClassRef->m_wSchema & 0xFFFF;
  }
  if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested)) Throw(CArchiveException::badClass);
  if (pSchema) *pSchema = nSchema;
  if (pObTag) *pObTag = obTag;
  return pClassRef;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
  return ReadObjectImpl(pClassRefRequested, false);
}

CObject* CArchive::ReadOwnedObject(const CRuntimeClass* pClassRefRequested) {
  return ReadObjectImpl(pClassRefRequested, true);
}

CObject* CArchive::ReadObjectImpl(const CRuntimeClass* pClassRefRequested, bool bOwned) {
  UINT nSchema = 0;
  DWORD obTag = 0;
  CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
  if (!pClassRef) {
    // Owned reading refuses every reference, the null tag included, so each call that returns
    // gives a new object that no other reader has received.
    if (bOwned) Throw(CArchiveException::badIndex);
    if (obTag >= m_loadArray.size() || m_loadArray[obTag].isClass) Throw(CArchiveException::badIndex);
    // Tag 0 lands on slot 0 and gives null. The object may still be in the middle of its own
    // Serialize() when the reference comes from inside it.
    CObject* pOb = static_cast<CObject*>(m_loadArray[obTag].p);
    if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested)) Throw(CArchiveException::badClass);
    return pOb;
  }
  // Holds the object until loading succeeds; an exception on the way destroys it.
  std::unique_ptr<CObject> pOb(pClassRef->CreateObject());
  if (!pOb) AfxThrowMemoryException();
  if (m_nMapCount >= nMaxMapCount) Throw(CArchiveException::badIndex);
  // Remembered as an index because nested objects grow the vector and may move its entries.
  size_t slot = m_loadArray.size();
  m_loadArray.push_back({pOb.get(), false});
  ++m_nMapCount;
  // Nested objects set their own schema during Serialize(), so the outer value is put back on both
  // ways out.
  UINT saved = m_nObjectSchema;
  m_nObjectSchema = nSchema;
  try {
    pOb->Serialize(*this);
  } catch (...) {
    // The object is about to be destroyed, so its slot is cleared and does not keep a dangling
    // pointer.
    m_loadArray[slot].p = nullptr;
    m_nObjectSchema = saved;
    throw;
  }
  m_nObjectSchema = saved;
  // Ownership goes to the caller; m_loadArray keeps a plain pointer for later references, so the
  // object must outlive the rest of the loading.
  return pOb.release();
}

// ---- object collections -------------------------------------------------------------------------

void CObList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
    for (POSITION pos = GetHeadPosition(); pos;) ar << GetNext(pos);
  } else {
    // Loaded elements are appended to what the list already holds, whereas CObArray clears itself
    // first. The same pointer can appear twice when the file refers back to an earlier object.
    for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
      CObject* pOb = nullptr;
      ar >> pOb;
      AddTail(pOb);
    }
  }
}

void CObArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
    for (INT_PTR i = 0; i < GetSize(); ++i) ar << GetAt(i);
  } else {
    // grown one element at a time, so a lying count ends at the end of the file
    RemoveAll();
    for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
      CObject* pOb = nullptr;
      ar >> pOb;
      Add(pOb);
    }
  }
}
