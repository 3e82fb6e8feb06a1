// Per-user data protection: the stand-in for CryptProtectData and
// CryptUnprotectData. Bytes are sealed with AES-256-GCM under a key that
// belongs to the user: a 32-byte key file made with mode 0600 in the user's
// private data folder, never beside what it protects ($QTERM_PROTECT_KEY_FILE,
// else $XDG_DATA_HOME/quoteterm/protect.key, else
// ~/.local/share/quoteterm/protect.key).
// A sealed blob is a version byte, a 12-byte nonce, the cipher text and the
// 16-byte tag; optional entropy is bound as extra authenticated data (the
// description is neither stored nor bound).
//
// Stored texts (remembered passwords, proxy passwords) use the text form:
// kProtectedTextPrefix followed by the Base64 of the sealed UTF-8 bytes. A
// stored value without the prefix is an old plain value and reads as itself.
// No key, plain text or sealed byte is ever written to a log.
#pragma once

#include <string>

#include "AfxString.h"
#include "WinDef.h"

typedef struct _CRYPTOAPI_BLOB {
  DWORD cbData;
  BYTE* pbData;
} DATA_BLOB, *PDATA_BLOB;

#define CRYPTPROTECT_UI_FORBIDDEN 0x1
#define CRYPTPROTECT_LOCAL_MACHINE 0x4

// pDataOut->pbData is freed with LocalFree. FALSE (GetLastError set) when the key file cannot
// be read or made, or, when unprotecting, the blob is not ours or was changed.
BOOL CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy, void* pvReserved,
                      void* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut);
BOOL CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy, void* pvReserved,
                        void* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut);
HLOCAL LocalFree(HLOCAL hMem);

inline constexpr char16_t kProtectedTextPrefix[] = u"qtprot1:";

// The stored form of a text; an empty text stays empty; empty on failure.
CString ProtectStoredText(const CString& StrPlain);
// The text of a stored value: a protected one opened, a plain one as it is.
// A protected value that cannot be opened (another user's key, changed
// bytes) gives false and an empty text.
bool UnprotectStoredText(const CString& StrStored, CString& StrPlain);
bool IsProtectedStoredText(const CString& StrStored);
// The key file in use (for tests and messages).
std::string DataProtectKeyPath();
// Whether the key file can be used: Missing is made at the first seal;
// Refused (another owner, others may read it, not 32 bytes, not a plain
// file) seals and opens nothing.
enum class ProtectKeyState { Usable, Missing, Refused };
ProtectKeyState DataProtectKeyState();
