#include "CodeFile.h"

#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "PathFactory.h"

#include <tinyxml.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The trailer tag that marks a scrambled file (before scrambling).
constexpr char kKepMark[CCodeFile::kTagLength + 1] = "QTkEpMk";

std::atomic<int> g_keyOverride{-1};  // -1: the installation's setting

unsigned char Swap(unsigned char b) { return static_cast<unsigned char>((b << 4) | (b >> 4)); }
unsigned char Scramble(unsigned char b, unsigned char key) { return Swap(static_cast<unsigned char>(b ^ key)); }
unsigned char Unscramble(unsigned char b, unsigned char key) { return static_cast<unsigned char>(Swap(b) ^ key); }

bool HasTag(const std::string& bytes, unsigned char key) {
  if (bytes.size() < static_cast<size_t>(CCodeFile::kTagLength)) return false;
  const size_t at = bytes.size() - CCodeFile::kTagLength;
  for (int i = 0; i < CCodeFile::kTagLength; ++i)
    if (Unscramble(static_cast<unsigned char>(bytes[at + i]), key) != static_cast<unsigned char>(kKepMark[i]))
      return false;
  return true;
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0-63 for a base64 character; other bytes count as 0.
unsigned Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;
}

void EncodeTo(std::string& out, const unsigned char* in, size_t n) {
  out.reserve(out.size() + (n + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (i < n) {
    unsigned v = in[i] << 16;
    if (i + 1 < n) v |= in[i + 1] << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
}

}  // namespace

void CCodeFile::SetScrambleKey(BYTE key) { g_keyOverride.store(key); }
void CCodeFile::ClearScrambleKey() { g_keyOverride.store(-1); }

BYTE CCodeFile::GetScrambleKey() {
  const int forced = g_keyOverride.load();
  if (forced >= 0) return static_cast<BYTE>(forced);
  TiXmlDocument doc;
  const CString path = CPathFactory::GetPublicConfigPath() + u"etcConfig.xml";
  if (!LoadTiXmlDoc(doc, path.GetString())) return kDefaultScrambleKey;
  TiXmlElement* root = doc.RootElement();
  TiXmlElement* section = root ? root->FirstChildElement("CodeFile") : nullptr;
  TiXmlElement* key = section ? section->FirstChildElement("ScrambleKey") : nullptr;
  const char* text = key ? key->Attribute("v") : nullptr;
  if (!text || !*text) return kDefaultScrambleKey;
  char* end = nullptr;
  errno = 0;
  const unsigned long v = std::strtoul(text, &end, 0);
  if (errno || *end || v > 0xFF || text[0] == '-') return kDefaultScrambleKey;
  return static_cast<BYTE>(v);
}

DWORD CCodeFile::EnCodeFile(const CString& StrFilePath, E_CodeFileType eType) {
  if (eType != ECFTScrambledFile || StrFilePath.IsEmpty()) return 0;
  if (_waccess(StrFilePath.GetString(), 6) != 0) return 0;  // must be readable and writable
  const std::string native = qtsys::NativePath(StrFilePath.Str());
  std::string bytes;
  if (!qtsys::ReadWholeFile(native, &bytes)) return 0;
  const unsigned char key = GetScrambleKey();
  if (HasTag(bytes, key)) return 1;
  bytes.append(kKepMark, kTagLength);
  for (char& c : bytes) c = static_cast<char>(Scramble(static_cast<unsigned char>(c), key));
  return qtsys::WriteFileAtomically(native, bytes) ? 1 : 0;
}

DWORD CCodeFile::DeCodeFile(const CString& StrFilePath, E_CodeFileType eType) {
  if (eType != ECFTScrambledFile || StrFilePath.IsEmpty()) return 0;
  if (_waccess(StrFilePath.GetString(), 6) != 0) return 0;  // must be readable and writable
  const std::string native = qtsys::NativePath(StrFilePath.Str());
  std::string bytes;
  if (!qtsys::ReadWholeFile(native, &bytes)) return 0;
  const unsigned char key = GetScrambleKey();
  if (!HasTag(bytes, key)) return 0;
  bytes.resize(bytes.size() - kTagLength);
  for (char& c : bytes) c = static_cast<char>(Unscramble(static_cast<unsigned char>(c), key));
  return qtsys::WriteFileAtomically(native, bytes) ? 1 : 0;
}

void CCodeFile::SwitchHiLoByte(char& c) { c = static_cast<char>(Swap(static_cast<unsigned char>(c))); }

LONG CCodeFile::base64_encode(unsigned char* pOut, LONG* pCapacity, const unsigned char* pIn, LONG lLength) {
  if (lLength <= 0) return 0;
  if (!pCapacity || !pIn) return -16;
  const int64_t need = (static_cast<int64_t>(lLength) + 2) / 3 * 4 + 1;
  if (!pOut || *pCapacity < need) {
    *pCapacity = static_cast<LONG>(need);
    return -16;
  }
  std::string text;
  EncodeTo(text, pIn, static_cast<size_t>(lLength));
  std::memcpy(pOut, text.c_str(), text.size() + 1);
  *pCapacity = static_cast<LONG>(text.size());
  return 0;
}

LONG CCodeFile::base64_decode(unsigned char* pOut, LONG* pCapacity, const unsigned char* pIn, LONG lLength) {
  if (lLength <= 0 || !pIn) return 0;
  int64_t n = 0;
  for (LONG i = 0; i < lLength; ++i) {
    if (pIn[i] == '\n') continue;
    if (pIn[i] == '\r' && i + 1 < lLength && pIn[i + 1] == '\n') continue;
    ++n;
  }
  if (n == 0) return 0;
  if (!pCapacity) return -16;
  const int64_t need = (6 * n + 7) / 8;
  if (!pOut || *pCapacity < need) {
    *pCapacity = static_cast<LONG>(need);
    return -16;
  }
  int bytesPerGroup = 3;
  unsigned acc = 0;
  int inGroup = 0;
  int64_t written = 0;
  for (LONG i = 0; i < lLength; ++i) {
    unsigned char c = pIn[i];
    if (c == '\r' || c == '\n') continue;
    if (c == '=' && bytesPerGroup > 0) --bytesPerGroup;
    acc = (acc << 6) | Value(c);
    if (++inGroup == 4) {
      inGroup = 0;
      const unsigned char b[3] = {static_cast<unsigned char>(acc >> 16), static_cast<unsigned char>(acc >> 8),
                                  static_cast<unsigned char>(acc)};
      for (int k = 0; k < bytesPerGroup && written < need; ++k) pOut[written++] = b[k];
      acc = 0;
    }
  }
  *pCapacity = static_cast<LONG>(written);
  return 0;
}

DWORD CCodeFile::EnCodeString(const char* pIn, LONG lLength, char* pOut, LONG* pCapacity, E_CodeFileType eType) {
  if (eType != ECFTBase64) return 0;
  LONG r = base64_encode(reinterpret_cast<unsigned char*>(pOut), pCapacity,
                         reinterpret_cast<const unsigned char*>(pIn), lLength);
  return r == -16 ? 0 : 1;
}

DWORD CCodeFile::DeCodeString(const char* pIn, LONG lLength, char* pOut, LONG* pCapacity, E_CodeFileType eType) {
  if (eType != ECFTBase64 || !pIn || !pCapacity) return 0;
  size_t len = lLength > 0 ? static_cast<size_t>(lLength) : std::strlen(pIn);
  // Gather the groups: blanks, CR and LF are skipped where a group would begin.
  std::string chars;
  chars.reserve(len);
  size_t i = 0;
  while (i < len) {
    if (chars.size() % 4 == 0 && (pIn[i] == ' ' || pIn[i] == '\r' || pIn[i] == '\n')) {
      ++i;
      continue;
    }
    chars += pIn[i++];
  }
  std::string out;
  out.reserve(chars.size() / 4 * 3 + 3);
  for (size_t g = 0; g < chars.size(); g += 4) {
    const bool last = g + 4 >= chars.size();
    char c[4];
    for (int k = 0; k < 4; ++k) c[k] = g + k < chars.size() ? chars[g + k] : '=';
    unsigned v = (Value(c[0]) << 18) | (Value(c[1]) << 12) | (Value(c[2]) << 6) | Value(c[3]);
    out += static_cast<char>(v >> 16);
    if (!last || (c[1] != '=' && c[2] != '=')) out += static_cast<char>(v >> 8);
    if (!last || (c[2] != '=' && c[3] != '=')) out += static_cast<char>(v);
  }
  const int64_t need = static_cast<int64_t>(out.size()) + 1;
  if (!pOut || *pCapacity < need) {
    *pCapacity = static_cast<LONG>(need);
    return 0;
  }
  std::memcpy(pOut, out.data(), out.size());
  pOut[out.size()] = 0;
  *pCapacity = static_cast<LONG>(out.size());
  return 1;
}

char* CCodeFile::EnCodeXmlNode(TiXmlElement* pElement, E_CodeFileType eType) {
  if (!pElement || eType != ECFTBase64) return nullptr;
  std::string result;
  bool any = false;
  for (TiXmlElement* child = pElement->FirstChildElement(); child; child = child->NextSiblingElement()) {
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    child->Accept(&printer);
    EncodeTo(result, reinterpret_cast<const unsigned char*>(printer.CStr()), printer.Size());
    any = true;
  }
  if (!any) return nullptr;
  char* r = new char[result.size() + 1];
  std::memcpy(r, result.c_str(), result.size() + 1);
  return r;
}

DWORD CCodeFile::crc_32(const char* pData, int iLength) {
  if (!pData) return 0xFFFFFFFFu;
  if (iLength <= 0) return 0;
  return static_cast<DWORD>(::crc32(0L, reinterpret_cast<const Bytef*>(pData), static_cast<uInt>(iLength)));
}
