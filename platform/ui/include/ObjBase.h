// The little of COM the rich edit's object callback needs: IUnknown, interface
// ids, and storages. StgCreateDocfile makes a storage held in memory (the
// name, when given, is only remembered); sub-storages and streams live inside
// it and go with it on its last Release.
#pragma once

#include "WinDef.h"

#include <cstring>

typedef GUID IID;
typedef GUID CLSID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
typedef CLSID* LPCLSID;

inline bool IsEqualGUID(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
#define IsEqualIID IsEqualGUID
inline bool operator==(const GUID& a, const GUID& b) { return IsEqualGUID(a, b); }
inline bool operator!=(const GUID& a, const GUID& b) { return !IsEqualGUID(a, b); }

#define STDMETHOD(m) virtual HRESULT m
#define STDMETHOD_(t, m) virtual t m
#define STDMETHODIMP HRESULT
#define STDMETHODIMP_(t) t

#define STG_E_INVALIDPOINTER ((HRESULT)0x80030009L)
#define STG_E_FILEALREADYEXISTS ((HRESULT)0x80030050L)
#define STG_E_FILENOTFOUND ((HRESULT)0x80030002L)
#define STG_E_INVALIDFLAG ((HRESULT)0x800300FFL)
#define STG_E_INVALIDNAME ((HRESULT)0x800300FCL)

#define STGM_READ 0x00000000L
#define STGM_WRITE 0x00000001L
#define STGM_READWRITE 0x00000002L
#define STGM_SHARE_DENY_NONE 0x00000040L
#define STGM_SHARE_DENY_READ 0x00000030L
#define STGM_SHARE_DENY_WRITE 0x00000020L
#define STGM_SHARE_EXCLUSIVE 0x00000010L
#define STGM_DIRECT 0x00000000L
#define STGM_TRANSACTED 0x00010000L
#define STGM_CREATE 0x00001000L
#define STGM_FAILIFTHERE 0x00000000L
#define STGM_DELETEONRELEASE 0x04000000L

extern const IID IID_IUnknown;
extern const IID IID_IStorage;
extern const IID IID_IRichEditOleCallback;

struct IUnknown {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) = 0;
  STDMETHOD_(ULONG, AddRef)() = 0;
  STDMETHOD_(ULONG, Release)() = 0;

 protected:
  ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

// A storage: named sub-storages and byte streams. Names are compared
// without regard to case, as compound files do.
struct IStorage : IUnknown {
  STDMETHOD(CreateStorage)(LPCWSTR pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2, IStorage** ppstg) = 0;
  STDMETHOD(OpenStorage)(LPCWSTR pwcsName, IStorage* pstgPriority, DWORD grfMode, void* snbExclude, DWORD reserved,
                         IStorage** ppstg) = 0;
  // Bytes of a stream of this storage (made or replaced by WriteStream).
  STDMETHOD(WriteStream)(LPCWSTR pwcsName, const void* data, ULONG cb) = 0;
  STDMETHOD(ReadStream)(LPCWSTR pwcsName, void* data, ULONG cb, ULONG* pcbRead) = 0;
  STDMETHOD(DestroyElement)(LPCWSTR pwcsName) = 0;
  STDMETHOD(Commit)(DWORD grfCommitFlags) = 0;
  STDMETHOD(Revert)() = 0;
  // The number of sub-storages and streams.
  STDMETHOD_(ULONG, ElementCount)() = 0;

 protected:
  ~IStorage() = default;
};
typedef IStorage* LPSTORAGE;

// A new storage in memory; pwcsName may be null.
HRESULT StgCreateDocfile(LPCWSTR pwcsName, DWORD grfMode, DWORD reserved, IStorage** ppstgOpen);

// ---- byte streams ----------------------------------------------------------------------------------

#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2
#define STGTY_STREAM 2
#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1
#define STG_E_INVALIDFUNCTION ((HRESULT)0x80030001L)
#define STG_E_SEEKERROR ((HRESULT)0x80030019L)
#define STG_E_MEDIUMFULL ((HRESULT)0x80030070L)

typedef struct tagSTATSTG {
  LPWSTR pwcsName;  // always null: memory streams have no name
  DWORD type;
  ULARGE_INTEGER cbSize;
  DWORD grfMode;
} STATSTG;

struct ISequentialStream : IUnknown {
  STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) = 0;
  STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;

 protected:
  ~ISequentialStream() = default;
};

struct IStream : ISequentialStream {
  STDMETHOD(Seek)(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) = 0;
  STDMETHOD(SetSize)(ULARGE_INTEGER libNewSize) = 0;
  STDMETHOD(Commit)(DWORD grfCommitFlags) = 0;
  STDMETHOD(Revert)() = 0;
  STDMETHOD(Stat)(STATSTG* pstatstg, DWORD grfStatFlag) = 0;

 protected:
  ~IStream() = default;
};
typedef IStream* LPSTREAM;

extern const IID IID_ISequentialStream;
extern const IID IID_IStream;

// A stream over a memory block (GlobalAlloc); a null block makes a new empty
// one. The block is freed on the last Release when fDeleteOnRelease is set.
// The block's size is the stream's size: writing past the end reallocates it,
// so GetHGlobalFromStream's answer holds until the next write.
HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, IStream** ppstm);
HRESULT GetHGlobalFromStream(IStream* pstm, HGLOBAL* phglobal);
