// MFC's archive over a CFile, in MFC's byte format (little-endian):
// - fixed-width values as they lie in memory (int and LONG are 4 bytes; on this
//   platform long is 8 bytes, so archived fields use int, LONG or LONGLONG);
// - strings with a length prefix (BYTE, or 0xFF then WORD, or 0xFF 0xFFFF then
//   DWORD, ...); UTF-16 text is marked by 0xFF 0xFFFE before the prefix, narrow
//   text is in the ANSI code page. Either form reads into CString or CStringA;
// - objects as a class tag (0xFFFF with schema and name for a class met the
//   first time, 0x8000 | index after that) followed by the object's Serialize,
//   or as the index of an object already in the archive (0 for null); classes
//   and objects share one index counter starting at 1, and indexes of 0x7FFF
//   and above follow a 0x7FFF tag as a DWORD.
//
// Errors (a truncated or malformed archive, an unknown class or schema, a bad
// index) throw a CArchiveException*; the file's own errors throw its
// CFileException*. Catch them as CException* and Delete() them.
#pragma once

#include "AfxFile.h"
#include "AfxObject.h"
#include "AfxString.h"
#include "WinDef.h"

#include <unordered_map>
#include <vector>

class CDocument;

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema, bufferFull };

  explicit CArchiveException(int cause = CArchiveException::none, LPCTSTR lpszArchiveName = nullptr);
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

  int m_cause;
  CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  // The file stays the caller's; the archive must be closed (or destroyed)
  // before the file is. lpBuf is accepted and not used.
  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  BOOL IsByteSwapping() const { return FALSE; }
  BOOL IsBufferEmpty() const { return m_nBufPos == m_buffer.size(); }
  CFile* GetFile() const { return m_pFile; }

  // Storing: writes what is buffered. Loading: gives the file back at the
  // position the archive has read up to.
  void Flush();
  void Close();
  void Abort();  // detaches from the file without writing or throwing

  // Raw bytes: Read gives fewer than nMax only at the end of the file.
  UINT Read(void* lpBuf, UINT nMax);
  void Write(const void* lpBuf, UINT nMax);
  // Text lines in UTF-16 units: WriteString adds no line end; ReadString drops
  // "\n" and "\r\n" and answers FALSE at the end of the file.
  void WriteString(LPCTSTR lpsz);
  BOOL ReadString(CString& rString);

  CArchive& operator<<(BYTE v) { return Put(v); }
  CArchive& operator<<(WORD v) { return Put(v); }
  CArchive& operator<<(DWORD v) { return Put(v); }
  CArchive& operator<<(LONG v) { return Put(v); }
  CArchive& operator<<(SHORT v) { return Put(v); }
  CArchive& operator<<(char v) { return Put(v); }
  CArchive& operator<<(signed char v) { return Put(v); }
  CArchive& operator<<(char16_t v) { return Put(v); }
  CArchive& operator<<(bool v) { return Put(static_cast<BYTE>(v ? 1 : 0)); }
  CArchive& operator<<(float v) { return Put(v); }
  CArchive& operator<<(double v) { return Put(v); }
  CArchive& operator<<(LONGLONG v) { return Put(v); }
  CArchive& operator<<(ULONGLONG v) { return Put(v); }
  CArchive& operator<<(const CString& s);   // the UTF-16 form
  CArchive& operator<<(const CStringA& s);  // the narrow form
  CArchive& operator<<(const CObject* pOb) {
    WriteObject(pOb);
    return *this;
  }

  CArchive& operator>>(BYTE& v) { return Get(v); }
  CArchive& operator>>(WORD& v) { return Get(v); }
  CArchive& operator>>(DWORD& v) { return Get(v); }
  CArchive& operator>>(LONG& v) { return Get(v); }
  CArchive& operator>>(SHORT& v) { return Get(v); }
  CArchive& operator>>(char& v) { return Get(v); }
  CArchive& operator>>(signed char& v) { return Get(v); }
  CArchive& operator>>(char16_t& v) { return Get(v); }
  CArchive& operator>>(bool& v) {
    BYTE b = 0;
    Get(b);
    v = b != 0;
    return *this;
  }
  CArchive& operator>>(float& v) { return Get(v); }
  CArchive& operator>>(double& v) { return Get(v); }
  CArchive& operator>>(LONGLONG& v) { return Get(v); }
  CArchive& operator>>(ULONGLONG& v) { return Get(v); }
  CArchive& operator>>(CString& s);
  CArchive& operator>>(CStringA& s);
  CArchive& operator>>(CObject*& pOb) {
    pOb = ReadObject(nullptr);
    return *this;
  }
  CArchive& operator>>(const CObject*& pOb) {
    pOb = ReadObject(nullptr);
    return *this;
  }

  // Objects and classes in the tagged form described above.
  void WriteObject(const CObject* pOb);
  // An object of pClassRefRequested (or derived; any class for nullptr).
  // A new object whose Serialize throws is destroyed before the exception
  // goes on.
  CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
  // As ReadObject, but the object must be new in the archive (not null, not a
  // reference to one read before), so the caller can own it; otherwise
  // badIndex is thrown. The bytes are those of WriteObject.
  CObject* ReadOwnedObject(const CRuntimeClass* pClassRefRequested);
  void WriteClass(const CRuntimeClass* pClassRef);
  CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                           DWORD* pObTag = nullptr);
  // While an object loads: the schema it was stored with; then (UINT)-1.
  UINT GetObjectSchema();
  void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }
  // Element counts: WORD, or 0xFFFF then DWORD, or 0xFFFFFFFF then 8 bytes.
  void WriteCount(DWORD_PTR dwCount);
  DWORD_PTR ReadCount();

  CDocument* m_pDocument = nullptr;

 private:
  template <class T>
  CArchive& Put(T v) {
    Write(&v, sizeof v);
    return *this;
  }
  template <class T>
  CArchive& Get(T& v) {
    ReadExact(&v, sizeof v);
    return *this;
  }
  void ReadExact(void* lpBuf, size_t n);
  void FillBuffer();
  void CheckLoading() const;
  void CheckStoring() const;
  [[noreturn]] void Throw(int cause) const;
  void WriteStringLength(ULONGLONG nLength, bool bUnicode);
  ULONGLONG ReadStringLength(bool& bUnicode);
  CObject* ReadObjectImpl(const CRuntimeClass* pClassRefRequested, bool bOwned);

  CFile* m_pFile;
  UINT m_nMode;
  std::vector<BYTE> m_buffer;  // storing: bytes not yet written; loading: bytes read ahead
  size_t m_nBufPos = 0;        // loading: next unread byte of m_buffer
  size_t m_nBufSize;
  UINT m_nObjectSchema = static_cast<UINT>(-1);
  UINT m_nMapCount = 1;  // 0 is the null object
  std::unordered_map<const void*, UINT> m_storeMap;
  struct Loaded {
    void* p;
    bool isClass;
  };
  std::vector<Loaded> m_loadArray;
};
