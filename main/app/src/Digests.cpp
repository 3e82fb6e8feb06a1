#include "Digests.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "GdiPlus.h"
#include "ImageHelper.h"
#include "TextCoding.h"

namespace {
EVP_MD_CTX* Ctx(void* p) { return static_cast<EVP_MD_CTX*>(p); }
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
int Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

T_Md5Context::T_Md5Context() : m_pCtx(EVP_MD_CTX_new()) { Md5Init(this); }
T_Md5Context::~T_Md5Context() { EVP_MD_CTX_free(Ctx(m_pCtx)); }
void Md5Init(T_Md5Context* c) { EVP_DigestInit_ex(Ctx(c->m_pCtx), EVP_md5(), nullptr); }
void Md5Update(T_Md5Context* c, const unsigned char* p, unsigned int n) { EVP_DigestUpdate(Ctx(c->m_pCtx), p, n); }
void Md5Final(T_Md5Context* c, unsigned char digest[16]) {
  // on a copy, so the context itself is left as it was
  EVP_MD_CTX* copy = EVP_MD_CTX_new();
  EVP_MD_CTX_copy_ex(copy, Ctx(c->m_pCtx));
  unsigned int len = 16;
  EVP_DigestFinal_ex(copy, digest, &len);
  EVP_MD_CTX_free(copy);
}

T_Sha1Context::T_Sha1Context() : m_pCtx(EVP_MD_CTX_new()) { Sha1Reset(this); }
T_Sha1Context::~T_Sha1Context() { EVP_MD_CTX_free(Ctx(m_pCtx)); }
void Sha1Reset(T_Sha1Context* c) {
  EVP_DigestInit_ex(Ctx(c->m_pCtx), EVP_sha1(), nullptr);
  std::memset(c->m_aDigest, 0, sizeof c->m_aDigest);
  c->m_bComputed = false;
  c->m_bCorrupted = false;
}
void Sha1Input(T_Sha1Context* c, const unsigned char* p, unsigned int n) {
  if (n == 0) return;
  if (c->m_bComputed || c->m_bCorrupted) {
    c->m_bCorrupted = true;
    return;
  }
  EVP_DigestUpdate(Ctx(c->m_pCtx), p, n);
}
bool Sha1Result(T_Sha1Context* c, unsigned char digest[20]) {
  if (c->m_bCorrupted) return false;
  if (!c->m_bComputed) {
    unsigned int len = 20;
    EVP_DigestFinal_ex(Ctx(c->m_pCtx), c->m_aDigest, &len);
    c->m_bComputed = true;
  }
  std::memcpy(digest, c->m_aDigest, 20);
  return true;
}

std::string Sha1HexDigest(const char* pszText) {
  T_Sha1Context ctx;
  if (pszText) Sha1Input(&ctx, reinterpret_cast<const unsigned char*>(pszText), std::strlen(pszText));
  unsigned char digest[20];
  if (!Sha1Result(&ctx, digest)) return "SHA1 ERROR: Could not compute message digest.";
  char hex[41];
  for (int i = 0; i < 20; ++i) std::snprintf(hex + i * 2, 3, "%02X", digest[i]);
  return std::string(hex, 40);
}

int Base64EncodedSize(int n) { return (n + 2) / 3 * 4 + 1; }
int Base64DecodedSize(int n) { return (n + 3) / 4 * 3 + 1; }

int Base64Encode(char* pOut, const unsigned char* p, int n) {
  if (pOut == nullptr) return 0;
  if (p == nullptr) {
    pOut[0] = 0;
    return 0;
  }
  if (n < 0) n = static_cast<int>(std::strlen(reinterpret_cast<const char*>(p)));
  int o = 0;
  for (int i = 0; i < n; i += 3) {
    unsigned v = p[i] << 16;
    if (i + 1 < n) v |= p[i + 1] << 8;
    if (i + 2 < n) v |= p[i + 2];
    pOut[o++] = kAlphabet[(v >> 18) & 63];
    pOut[o++] = kAlphabet[(v >> 12) & 63];
    pOut[o++] = i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
    pOut[o++] = i + 2 < n ? kAlphabet[v & 63] : '=';
  }
  pOut[o] = 0;
  return o;
}

int Base64Decode(unsigned char* pOut, const char* s, int n) {
  if (pOut == nullptr) return 0;
  pOut[0] = 0;
  if (s == nullptr) return 0;
  if (n < 0) n = static_cast<int>(std::strlen(s));
  int o = 0;
  for (int i = 0; i < n; i += 4) {
    int len = std::min(4, n - i);
    const bool last = i + 4 >= n;
    int v[4] = {0, 0, 0, 0};
    bool pad[4] = {false, false, false, false};
    for (int k = 0; k < len; ++k) {
      char c = s[i + k];
      if (c == '=' && last && k >= 2) {
        pad[k] = true;
        continue;
      }
      v[k] = Value(c);
      if (v[k] < 0 || (k == 3 && pad[2])) {
        pOut[0] = 0;
        return -1;
      }
    }
    if (len < 2) {  // one lone character carries no whole byte
      pOut[0] = 0;
      return -1;
    }
    unsigned bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    pOut[o++] = static_cast<unsigned char>(bits >> 16);
    if (len > 2 && !pad[2]) pOut[o++] = static_cast<unsigned char>(bits >> 8);
    if (len > 3 && !pad[2] && !pad[3]) pOut[o++] = static_cast<unsigned char>(bits);
  }
  pOut[o] = 0;
  return o;
}

Gdiplus::Image* ImageFromBase64(const char* pszText) {
  if (pszText == nullptr) return nullptr;
  int n = static_cast<int>(std::strlen(pszText));
  std::vector<unsigned char> buf(Base64DecodedSize(n));
  int got = Base64Decode(buf.data(), pszText, n);
  if (got <= 0) return nullptr;
  Gdiplus::Image* image = nullptr;
  ImageFromByte(buf.data(), got, image);
  return image;
}

char* Base64EncodeFile(const CString& StrPath) {
  std::ifstream in(_Unicode2MultiChar(StrPath.GetString(), 65001), std::ios::binary);
  if (!in) return nullptr;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  char* out = new char[Base64EncodedSize(static_cast<int>(bytes.size()))];
  Base64Encode(out, bytes.data(), static_cast<int>(bytes.size()));
  return out;
}

bool IsDigitString(const CString& s) {
  if (s.IsEmpty()) return false;
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] < u'0' || s[i] > u'9') return false;
  return true;
}

bool IsDigitStringA(const char* s) {
  if (s == nullptr || *s == 0) return false;
  for (; *s; ++s)
    if (*s < '0' || *s > '9') return false;
  return true;
}
