#include "QuotePacket.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "WireBytes.h"

void T_QuotePackHeader::Read(const uint8_t* p) {
  m_usTag = wire::Get16(p);
  m_ucCompress = p[2];
  m_ucVersion = p[3];
  m_uiLen = wire::Get32(p + 4);
  m_uiUncompressLen = wire::Get32(p + 8);
  m_usCommand = wire::Get16(p + 12);
  m_uiSerial = wire::Get32(p + 14);
  m_uiHeaderValue = wire::Get32(p + 18);
  m_ucKind = p[22];
  m_ucCoding = p[23];
  m_uiReserved = wire::Get32(p + 24);
}

void T_QuotePackHeader::Write(uint8_t* p) const {
  wire::Put16(p, m_usTag);
  p[2] = m_ucCompress;
  p[3] = m_ucVersion;
  wire::Put32(p + 4, m_uiLen);
  wire::Put32(p + 8, m_uiUncompressLen);
  wire::Put16(p + 12, m_usCommand);
  wire::Put32(p + 14, m_uiSerial);
  wire::Put32(p + 18, m_uiHeaderValue);
  p[22] = m_ucKind;
  p[23] = m_ucCoding;
  wire::Put32(p + 24, m_uiReserved);
}

unsigned long FillPackHeader(unsigned short command, long serial, T_QuotePackHeader& h) {
  h = T_QuotePackHeader();
  h.m_usTag = quote::kTag;
  h.m_ucCompress = quote::kCompressRequest;
  h.m_ucVersion = 1;
  h.m_usCommand = command;
  h.m_uiSerial = static_cast<uint32_t>(serial);
  h.m_ucKind = quote::EPKRequest;
  h.m_ucCoding = quote::ETCGbk;
  return 1;
}

long GetOnePackLength(const signed char* data, int available) {
  if (!data || available < 0) return -1;
  if (available < quote::kHeaderSize) return 0;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(data);
  if (wire::Get16(p) != quote::kTag) return -1;
  const uint32_t len = wire::Get32(p + 4);
  if (len > quote::kMaxTlvLen) return -1;
  if (static_cast<uint32_t>(available) < len + quote::kTlvSize) return 0;
  if (len < quote::kMinTlvLen) return -1;
  return static_cast<long>(len + quote::kTlvSize);
}

bool IsUndecodableHeader(const uint8_t* p) {
  if (!p) return true;
  const uint8_t compress = p[2];
  if (compress == quote::kBodyPlain) return false;
  if (compress != quote::kBodyZlib) return true;
  const uint32_t len = wire::Get32(p + 4);
  if (len <= quote::kMinTlvLen) return false;  // no body: nothing to expand
  const uint64_t body = len - quote::kMinTlvLen;
  const int64_t expanded = static_cast<int64_t>(wire::Get32(p + 8)) - quote::kMinTlvLen;
  return body > quote::kMaxCompressedBody || expanded <= 0 ||
         static_cast<uint64_t>(expanded) > body * quote::kMaxExpandFactor;
}

namespace {

UINT CodePageOf(int coding) {
  if (coding == quote::ETCUtf8) return CP_UTF8;
  if (coding == quote::ETCGbk) return 936;
  return 0;
}

}  // namespace

unsigned long CStringToCharField(int coding, const CString& text, int size, char* field) {
  if (!field || size <= 0) return 0;
  const UINT cp = CodePageOf(coding);
  if (!cp) return 0;
  std::memset(field, 0, static_cast<size_t>(size));
  const WCHAR* s = text.GetString();
  const int n = text.GetLength();
  bool ascii = true;
  for (int i = 0; i < n && ascii; ++i) ascii = s[i] < 0x80;
  if (ascii) {
    const int m = n < size ? n : size;
    for (int i = 0; i < m; ++i) field[i] = static_cast<char>(s[i]);
    return 1;
  }
  if (WideCharToMultiByte(cp, 0, s, n, field, size, nullptr, nullptr) > 0) return 1;
  // Too long: keep the characters that fit whole, never half a sequence.
  std::memset(field, 0, static_cast<size_t>(size));
  int used = 0;
  for (int i = 0; i < n;) {
    const int units = (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < n) ? 2 : 1;
    char one[8];
    const int len = WideCharToMultiByte(cp, 0, s + i, units, one, sizeof one, nullptr, nullptr);
    if (len <= 0 || used + len > size) break;
    std::memcpy(field + used, one, static_cast<size_t>(len));
    used += len;
    i += units;
  }
  return 1;
}

unsigned long CharFieldToCString(int coding, const char* field, int size, CString& text) {
  text.Empty();
  if (!field || size < 0) return 0;
  if (size == 0) return 1;
  const UINT cp = CodePageOf(coding);
  if (!cp) return 0;
  const size_t n = strnlen(field, static_cast<size_t>(size));
  if (n == 0) return 1;
  std::u16string& out = text.Str();
  bool ascii = true;
  for (size_t i = 0; i < n && ascii; ++i) ascii = static_cast<unsigned char>(field[i]) < 0x80;
  if (ascii) {
    out.resize(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<char16_t>(static_cast<unsigned char>(field[i]));
    return 1;
  }
  std::vector<WCHAR> buf(static_cast<size_t>(size) + 1, 0);
  const int w = MultiByteToWideChar(cp, 0, field, static_cast<int>(n), buf.data(), size + 1);
  if (w > 0) out.assign(buf.data(), static_cast<size_t>(w));
  return 1;
}

unsigned long UncompressBody(int method, const uint8_t* source, unsigned int sourceLen, unsigned int destCapacity,
                             uint8_t* dest, unsigned int& outLen) {
  if (!source || !dest || sourceLen >= quote::kMaxCompressedBody + 1) return 0;
  if (method == quote::kBodyPlain) {
    if (destCapacity < sourceLen) return 0;
    std::memmove(dest, source, sourceLen);
    outLen = sourceLen;
    return 1;
  }
  if (method == quote::kBodyZlib) {
    // one stream per thread, reset for each body: a small body pays for no set-up
    struct Inflater {
      z_stream z{};
      bool ready = false;
      ~Inflater() {
        if (ready) inflateEnd(&z);
      }
    };
    thread_local Inflater inflater;
    Inflater& f = inflater;
    if (!f.ready) {
      if (inflateInit(&f.z) != Z_OK) return 0;
      f.ready = true;
    } else if (inflateReset(&f.z) != Z_OK) {
      return 0;
    }
    f.z.next_in = const_cast<Bytef*>(source);
    f.z.avail_in = sourceLen;
    f.z.next_out = dest;
    f.z.avail_out = destCapacity;
    // as uncompress: the whole stream into the room given, or nothing
    if (inflate(&f.z, Z_FINISH) != Z_STREAM_END) return 0;
    outLen = static_cast<unsigned int>(f.z.total_out);
    return 1;
  }
  return 0;
}
