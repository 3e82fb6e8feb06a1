/*
 * Encrypts blobs and stored text with AES-256-GCM under a key kept in a file of the user, behind
 * the Windows data protection calls. Text goes to UTF-8, is sealed by CryptProtectData and comes
 * out as Base64 behind a prefix; the way back runs these steps in reverse. Protecting makes the
 * key file when there is none, while unprotecting needs the one that sealed the data. One mutex
 * covers the work on the key file, and result buffers come from malloc and belong to the caller
 * until LocalFree.
 */
#include "DataProtect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "LastError.h"

#ifndef ERROR_INVALID_DATA
#define ERROR_INVALID_DATA 13L
#endif

namespace {

// First byte of a sealed blob and of its authenticated data. Open refuses another value, so
// changing it makes blobs that are already stored unreadable.
constexpr BYTE kVersion = 1;
// A blob is version, nonce, ciphertext, tag: 1 + 12 + 16 = 29 bytes more than the input.
constexpr size_t kKeySize = 32, kNonceSize = 12, kTagSize = 16;

// Not recursive: LoadKey and DataProtectKeyState both take it, so neither may call the other.
std::mutex g_keyLock;

// Makes the parent folders from the top down: for /a/b/c.key it tries /a, then /a/b. A folder that
// is there already is fine; on another error errno is left for the caller.
bool MakeFolders(const std::string& file) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  const std::string dir = file.substr(0, slash);
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i != dir.size() && dir[i] != '/') continue;
    if (::mkdir(dir.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Goes on after a short read; end of file before size bytes counts as failure.
bool ReadAll(int fd, BYTE* out, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, out + got, size - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

// The user's key: read, or made once (exclusively, so two processes agree).
bool LoadKey(BYTE key[kKeySize], bool create) {
  // Held while the key is made too: the temporary name carries only the process id, so two threads
  // would collide on it.
  std::lock_guard<std::mutex> guard(g_keyLock);
  const std::string path = DataProtectKeyPath();
  // The first pass may make the key; the second reads back whichever key ended up under the path.
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
      struct stat st {};
      // a key others may read or that another user owns is not this user's key
      const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                        (st.st_mode & 077) == 0 && st.st_size == static_cast<off_t>(kKeySize);
      const bool ok = ours && ReadAll(fd, key, kKeySize);
      ::close(fd);
      // A file that fails the checks is left in place, not replaced, since a new key could not
      // open what the old one sealed.
      if (!ok) SetLastError(ERROR_ACCESS_DENIED);
      return ok;
    }
    if (errno != ENOENT || !create) {
      qtsys::SetLastErrorFromErrno(errno);
      return false;
    }
    if (!MakeFolders(path)) {
      qtsys::SetLastErrorFromErrno(errno);
      return false;
    }
    // Written beside the final path because a hard link cannot cross file systems.
    const std::string temp = path + ".new." + std::to_string(::getpid());
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      qtsys::SetLastErrorFromErrno(errno);
      return false;
    }
    BYTE fresh[kKeySize];
    // The key is complete and flushed before link gives it its real name, so a reader does not
    // meet a half-written one. fchmod sets the exact mode whatever the umask.
    bool ok = RAND_bytes(fresh, kKeySize) == 1 && ::fchmod(fd, 0600) == 0 &&
              ::write(fd, fresh, kKeySize) == static_cast<ssize_t>(kKeySize) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // link fails when another process made the key first: then its key is read
    if (ok) ok = ::link(temp.c_str(), path.c_str()) == 0 || errno == EEXIST;
    ::unlink(temp.c_str());
    OPENSSL_cleanse(fresh, sizeof fresh);
    if (!ok) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
  }
  return false;
}

// Version byte, then the caller's entropy: 4 bytes of entropy give 5 here. It is authenticated but
// not stored in the blob, so unprotecting needs the same entropy again. Null and zero-length
// entropy give the same result.
std::vector<BYTE> Aad(const DATA_BLOB* entropy) {
  const size_t extra = entropy && entropy->pbData ? entropy->cbData : 0;
  std::vector<BYTE> aad(1 + extra, kVersion);
  if (extra) std::memcpy(aad.data() + 1, entropy->pbData, extra);
  return aad;
}

// Allocates at least one byte, so an empty result still has a pointer and null means that memory
// ran out.
BYTE* Copy(const std::vector<BYTE>& v) {
  BYTE* p = static_cast<BYTE*>(std::malloc(v.empty() ? 1 : v.size()));
  if (p && !v.empty()) std::memcpy(p, v.data(), v.size());
  return p;
}

// Draws a new nonce per call, which GCM needs under a reused key; equal inputs therefore give
// different blobs.
bool Seal(const BYTE* key, const std::vector<BYTE>& aad, const BYTE* in, size_t size, std::vector<BYTE>& out) {
  out.assign(1 + kNonceSize + size + kTagSize, 0);
  out[0] = kVersion;
  BYTE* nonce = out.data() + 1;
  if (RAND_bytes(nonce, kNonceSize) != 1) return false;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int len = 0;
  // The call with a null output feeds the authenticated data and has to precede the text. The tag
  // can be fetched only after Final.
  bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, nonce) == 1 &&
            EVP_EncryptUpdate(ctx, nullptr, &len, aad.data(), static_cast<int>(aad.size())) == 1 &&
            (size == 0 || EVP_EncryptUpdate(ctx, nonce + kNonceSize, &len, in, static_cast<int>(size)) == 1) &&
            EVP_EncryptFinal_ex(ctx, nonce + kNonceSize + size, &len) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, out.data() + out.size() - kTagSize) == 1;
  EVP_CIPHER_CTX_free(ctx);
  return ok;
}

bool Open(const BYTE* key, const std::vector<BYTE>& aad, const BYTE* in, size_t size, std::vector<BYTE>& out) {
  // Also keeps the subtraction below from wrapping: 29 bytes is the smallest blob and holds an
  // empty body.
  if (size < 1 + kNonceSize + kTagSize || in[0] != kVersion) return false;
  const size_t body = size - 1 - kNonceSize - kTagSize;
  out.assign(body, 0);
  const BYTE* nonce = in + 1;
  std::vector<BYTE> tag(in + size - kTagSize, in + size);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int len = 0;
  // Final compares the tag, so it must be set before. Until Final succeeds the decrypted bytes are
  // unverified, which is why a failure wipes them.
  bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key, nonce) == 1 &&
            EVP_DecryptUpdate(ctx, nullptr, &len, aad.data(), static_cast<int>(aad.size())) == 1 &&
            (body == 0 || EVP_DecryptUpdate(ctx, out.data(), &len, nonce + kNonceSize, static_cast<int>(body)) == 1) &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
            EVP_DecryptFinal_ex(ctx, out.data() + body, &len) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) {
    OPENSSL_cleanse(out.data(), out.size());
    out.clear();
  }
  return ok;
}

}  // namespace

// The first usable setting wins, and a relative XDG_DATA_HOME is passed over. With only
// HOME=/home/u the path is /home/u/.local/share/quoteterm/protect.key.
std::string DataProtectKeyPath() {
  if (const char* f = std::getenv("QTERM_PROTECT_KEY_FILE"); f && *f) return f;
  std::string base;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/')
    base = x;
  else if (const char* h = std::getenv("HOME"); h && *h)
    base = std::string(h) + "/.local/share";
  else
    base = "/tmp";
  return base + "/quoteterm/protect.key";
}

// Looks without making a key. lstat reports a symbolic link as Refused, in line with O_NOFOLLOW in
// LoadKey.
ProtectKeyState DataProtectKeyState() {
  std::lock_guard<std::mutex> guard(g_keyLock);
  const std::string path = DataProtectKeyPath();
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? ProtectKeyState::Missing : ProtectKeyState::Refused;
  const bool ours = S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
                    st.st_size == static_cast<off_t>(kKeySize) && ::access(path.c_str(), R_OK) == 0;
  return ours ? ProtectKeyState::Usable : ProtectKeyState::Refused;
}

HLOCAL LocalFree(HLOCAL hMem) {
  std::free(hMem);
  return nullptr;
}

BOOL CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR, DATA_BLOB* pOptionalEntropy, void*, void*, DWORD,
                      DATA_BLOB* pDataOut) {
  // Empty input may come with a null pointer; it seals to a 29-byte blob.
  if (!pDataIn || !pDataOut || (pDataIn->cbData && !pDataIn->pbData)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  BYTE key[kKeySize];
  if (!LoadKey(key, true)) return FALSE;
  std::vector<BYTE> sealed;
  const bool ok = Seal(key, Aad(pOptionalEntropy), pDataIn->pbData, pDataIn->cbData, sealed);
  OPENSSL_cleanse(key, sizeof key);
  if (!ok) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  pDataOut->pbData = Copy(sealed);
  pDataOut->cbData = static_cast<DWORD>(sealed.size());
  return pDataOut->pbData != nullptr;
}

BOOL CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy, void*, void*, DWORD,
                        DATA_BLOB* pDataOut) {
  if (ppszDataDescr) *ppszDataDescr = nullptr;
  if (!pDataIn || !pDataOut || !pDataIn->pbData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  BYTE key[kKeySize];
  if (!LoadKey(key, false)) return FALSE;
  std::vector<BYTE> plain;
  const bool ok = Open(key, Aad(pOptionalEntropy), pDataIn->pbData, pDataIn->cbData, plain);
  OPENSSL_cleanse(key, sizeof key);
  if (!ok) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  pDataOut->pbData = Copy(plain);
  pDataOut->cbData = static_cast<DWORD>(plain.size());
  OPENSSL_cleanse(plain.data(), plain.size());
  return pDataOut->pbData != nullptr;
}

bool IsProtectedStoredText(const CString& StrStored) {
  return std::u16string_view(StrStored.GetString()).rfind(kProtectedTextPrefix, 0) == 0;
}

// Empty text stays empty without a prefix. For other text an empty result means that protecting
// failed, so callers must check before they store it.
CString ProtectStoredText(const CString& StrPlain) {
  if (StrPlain.IsEmpty()) return CString();
  std::string utf8 = qtstr::ToUtf8(StrPlain);
  DATA_BLOB in{static_cast<DWORD>(utf8.size()), reinterpret_cast<BYTE*>(utf8.data())}, out{0, nullptr};
  const BOOL ok = CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
  OPENSSL_cleanse(utf8.data(), utf8.size());
  if (!ok) return CString();
  // The extra byte is for the terminating zero that EncodeBlock writes. Five bytes of text seal to
  // 34, which give 48 characters.
  std::string b64(4 * ((out.cbData + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), out.pbData, static_cast<int>(out.cbData));
  LocalFree(out.pbData);
  b64.resize(n > 0 ? static_cast<size_t>(n) : 0);
  CString result(kProtectedTextPrefix);
  result += qtstr::FromUtf8(b64);
  return result;
}

// StrStored and StrPlain must be different objects, as the output is emptied before the input is
// read. On false StrPlain stays empty.
bool UnprotectStoredText(const CString& StrStored, CString& StrPlain) {
  StrPlain.Empty();
  if (!IsProtectedStoredText(StrStored)) {
    StrPlain = StrStored;  // an old plain value
    return true;
  }
  const std::string b64 =
      qtstr::ToUtf8(CString(StrStored.GetString() + std::char_traits<char16_t>::length(kProtectedTextPrefix)));
  if (b64.empty() || b64.size() % 4 != 0) return false;
  std::vector<BYTE> raw(b64.size() / 4 * 3 + 1);
  int n = EVP_DecodeBlock(raw.data(), reinterpret_cast<const unsigned char*>(b64.data()), static_cast<int>(b64.size()));
  if (n < 0) return false;
  // DecodeBlock keeps the padding bytes: take them off again
  if (b64.size() >= 1 && b64[b64.size() - 1] == '=') --n;
  // For the 34-byte blob, 48 characters decode to 36 bytes and two padding signs bring n back to
  // 34. Without this the tag would be read from the wrong place.
  if (b64.size() >= 2 && b64[b64.size() - 2] == '=') --n;
  DATA_BLOB in{static_cast<DWORD>(n), raw.data()}, out{0, nullptr};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return false;
  std::string utf8(reinterpret_cast<const char*>(out.pbData), out.cbData);
  OPENSSL_cleanse(out.pbData, out.cbData);
  LocalFree(out.pbData);
  StrPlain = qtstr::FromUtf8(utf8);
  OPENSSL_cleanse(utf8.data(), utf8.size());
  return true;
}
