#include "NewsPacket.h"

#include <libdeflate.h>

#include <atomic>
#include <bit>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "NewsLog.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr NewsScrambleKey kBuiltInKey = {0x3C, 0xA5, 0x17, 0xE2, 0x68, 0x9B, 0x4D, 0xF1};

// the key as one word: a body reads it without a lock
std::atomic<uint64_t> g_key{std::bit_cast<uint64_t>(kBuiltInKey)};

constexpr char16_t kSep = 1;

uint32_t Get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Field text of a request: every field followed by U+0001, then four U+0000.
class FieldWriter {
 public:
  void Num(long v) { Text(std::to_string(v)); }
  void Text(const std::string& ascii) {
    for (char c : ascii) units_.push_back(static_cast<char16_t>(c));
    units_.push_back(kSep);
  }
  // Values holding a separator (U+0001) or NUL would shift every later field: refused.
  bool Value(const CString& s) {
    const char16_t* p = s.GetString();
    for (int i = 0; i < s.GetLength(); ++i)
      if (p[i] == kSep || p[i] == 0) return false;
    units_.insert(units_.end(), p, p + s.GetLength());
    units_.push_back(kSep);
    return true;
  }
  bool WriteTo(CDataStream& s) {
    for (int i = 0; i < 4; ++i) units_.push_back(0);
    std::vector<unsigned char> bytes(units_.size() * 2);
    for (size_t i = 0; i < units_.size(); ++i) {
      bytes[2 * i] = static_cast<unsigned char>(units_[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<unsigned char>(units_[i] >> 8);
    }
    long n = static_cast<long>(bytes.size());
    return s.Write(reinterpret_cast<const signed char*>(bytes.data()), n, 0) == n;
  }

 private:
  std::vector<char16_t> units_;
};

bool WriteHeader(CDataStream& s, unsigned short command, long serial) {
  unsigned char h[kNewsHeaderSize];
  FillNewsHeader(command, static_cast<unsigned long>(serial), h);
  return s.Write(reinterpret_cast<const signed char*>(h), kNewsHeaderSize, 0) == kNewsHeaderSize;
}

bool PackBody(CDataStream& s, long serial, CMmiNewsBase* r) {
  FieldWriter f;
  switch (r->m_eNewsType) {
    case ENTReqHeart:
      return WriteHeader(s, ENCHeart, serial);
    case ENTReqNewsList:
      return WriteHeader(s, ENCNewsList, serial);
    case ENTReqF10: {
      auto* q = dynamic_cast<CMmiNewsReqF10*>(r);
      if (!q) return false;
      f.Num(5), f.Num(0), f.Num(0);
      f.Text("InfoIndex"), f.Text("BeginPos"), f.Text("Count"), f.Text("Market"), f.Text("Code");
      f.Num(q->m_iInfoIndex), f.Num(q->m_iBeginPos), f.Num(q->m_iCount), f.Num(q->m_iMarketId);
      if (!f.Value(q->m_StrMerchCode)) return false;
      break;
    }
    case ENTReqLandMine: {
      auto* q = dynamic_cast<CMmiNewsReqLandMine*>(r);
      if (!q) return false;
      f.Num(7), f.Num(0), f.Num(0);
      f.Text("InfoIndex"), f.Text("Count"), f.Text("Market"), f.Text("Code"), f.Text("TimeType"), f.Text("Time0"),
          f.Text("Time1");
      f.Num(q->m_iInfoIndex), f.Num(q->m_iCount), f.Num(q->m_iMarketId);
      if (!f.Value(q->m_StrMerchCode)) return false;
      f.Num(q->m_iTimeType);
      if (!f.Value(q->m_StrTime0) || !f.Value(q->m_StrTime1)) return false;
      break;
    }
    case ENTReqCodeIndex: {
      auto* q = dynamic_cast<CMmiNewsReqCodeIndex*>(r);
      if (!q) return false;
      f.Num(5), f.Num(0), f.Num(0);
      f.Text("InfoIndex"), f.Text("BeginPos"), f.Text("Count"), f.Text("Market"), f.Text("Code");
      f.Num(11), f.Num(0), f.Num(10000), f.Num(2000);
      if (!f.Value(q->m_StrMerchCode)) return false;
      break;
    }
    case ENTReqTitleList: {
      auto* q = dynamic_cast<CMmiNewsReqTitleList*>(r);
      if (!q) return false;
      f.Num(3), f.Num(0), f.Num(0);
      f.Text("InfoIndex"), f.Text("BeginPos"), f.Text("Count");
      f.Num(q->m_iInfoIndex), f.Num(q->m_iBeginPos < 0 ? 0 : q->m_iBeginPos), f.Num(q->m_iCount <= 0 ? 20 : q->m_iCount);
      break;
    }
    case ENTReqNewsContent: {
      auto* q = dynamic_cast<CMmiNewsReqNewsContent*>(r);
      if (!q || q->m_iInfoIndex <= 0) return false;
      f.Num(3), f.Num(0), f.Num(0);
      f.Text("InfoIndex"), f.Text("BeginPos"), f.Text("Count");
      f.Num(q->m_iInfoIndex), f.Num(0), f.Num(10000);
      break;
    }
    case ENTReqAddPush:
    case ENTReqDelPush:
    case ENTReqUpdatePush: {
      long info;
      unsigned short command;
      if (auto* a = dynamic_cast<CMmmiNewsReqAddPush*>(r)) {
        info = a->m_iInfoIndex, command = ENCAddPush;
      } else if (auto* d = dynamic_cast<CMmmiNewsReqDelPush*>(r)) {
        info = d->m_iInfoIndex, command = ENCDelPush;
      } else if (auto* u = dynamic_cast<CMmmiNewsReqUpdatePush*>(r)) {
        info = u->m_iInfoIndex, command = ENCUpdatePush;
      } else {
        return false;
      }
      if (info <= 0) return false;
      f.Num(0), f.Num(1), f.Num(1);
      f.Text("InfoIndex");
      f.Num(info);
      return WriteHeader(s, command, serial) && f.WriteTo(s);
    }
    default:
      return false;
  }
  return WriteHeader(s, ENCInfo, serial) && f.WriteTo(s);
}

constexpr std::u16string_view kKeyNames[] = {u"InfoIndex", u"BeginPos", u"TotalCount", u"Market", u"Code"};
// the names a field text is read by (views: no length counted at each comparison)
constexpr std::u16string_view kInfoIndex = u"InfoIndex", kInfoType = u"InfoType", kDataType = u"DataType";
constexpr std::u16string_view kFieldNames[] = {u"InfoIndex", u"ParentIndex", u"BeginPos", u"TotalCount",
                                       u"Market",    u"Code",        u"DataType", u"InfoType",
                                       u"ChildDataType", u"Title",   u"Content",  u"UpdateTime",
                                       u"CRC32",     u"Author",      u"Category", u"ConLen"};

// Reads one field (up to the next U+0001) as a view into the text; 1 read, 0
// at the end of the text, -1 malformed.
int NextField(const char16_t*& p, std::u16string_view& field) {
  field = {};
  if (!*p) return 0;
  const char16_t* start = p;
  while (*p && *p != kSep) ++p;
  if (!*p) return -1;  // no separator behind the field
  if (p - start > 1023) return -1;
  field = std::u16string_view(start, static_cast<size_t>(p - start));
  ++p;
  return 1;
}

long ParseNumber(std::u16string_view text) {
  long v = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return -1;
    long d = c - u'0';
    if (v > 214748364 || (v == 214748364 && d > 7)) return -1;  // beyond 2^31 - 1: not a number of the protocol
    v = v * 10 + d;
  }
  return v;
}

bool OneOf(const std::u16string_view* names, size_t count, std::u16string_view name) {
  for (size_t i = 0; i < count; ++i)
    if (name.size() == names[i].size() && std::memcmp(name.data(), names[i].data(), name.size() * sizeof(char16_t)) == 0)
      return true;
  return false;
}

// The index of the text's first U+0000 (its size when it has none), sixteen
// characters a step where SSE2 is at hand, else four.
size_t FirstNul(std::u16string_view text) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= text.size(); i += 16) {
    const auto* at = reinterpret_cast<const __m128i*>(text.data() + i);
    const __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(at), zero);
    const __m128i high = _mm_cmpeq_epi16(_mm_loadu_si128(at + 1), zero);
    const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(low)) |
                          (static_cast<unsigned>(_mm_movemask_epi8(high)) << 16);
    if (bits) return i + static_cast<size_t>(std::countr_zero(bits)) / 2;
  }
#endif
  for (; i + 4 <= text.size(); i += 4) {
    uint64_t w;
    std::memcpy(&w, text.data() + i, sizeof w);
    if (((w - 0x0001000100010001ull) & ~w & 0x8000800080008000ull) != 0) break;
  }
  while (i < text.size() && text[i] != u'\0') ++i;
  return i;
}

template <class T>
T* WithText(std::u16string&& text, CString T::*member) {
  T* o = new (std::nothrow) T;
  if (o) o->*member = CString(std::move(text));
  return o;
}

}  // namespace

NewsScrambleKey GetDefaultNewsScrambleKey() { return kBuiltInKey; }

NewsScrambleKey GetNewsScrambleKey() {
  return std::bit_cast<NewsScrambleKey>(g_key.load(std::memory_order_acquire));
}

void SetNewsScrambleKey(const NewsScrambleKey& key) {
  g_key.store(std::bit_cast<uint64_t>(key), std::memory_order_release);
}

bool SetNewsScrambleKeyText(const CString& hex) {
  if (hex.GetLength() != 16) return false;
  NewsScrambleKey k{};
  for (int i = 0; i < 16; ++i) {
    char16_t c = hex.GetString()[i];
    int v = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
    if (v < 0) return false;
    k[i / 2] = static_cast<uint8_t>((k[i / 2] << 4) | v);
  }
  SetNewsScrambleKey(k);
  return true;
}

void FillNewsHeader(unsigned short command, unsigned long serial, unsigned char h[kNewsHeaderSize]) {
  std::memset(h, 0, kNewsHeaderSize);
  h[0] = 0x2A;
  h[1] = 1;
  h[10] = static_cast<unsigned char>(command & 0xFF);
  h[11] = static_cast<unsigned char>(command >> 8);
  Put32(h + 12, static_cast<uint32_t>(serial));
  h[16] = 0x0F;
}

unsigned long PackNewsRequest(long serial, CMmiNewsBase* request, unsigned char encoding, CDataStream& out) {
  out.Clear();
  if (!request) return 0;
  CDataStream tmp;
  if (!tmp.Construct()) return 0;
  if (!PackBody(tmp, serial, request)) return 0;
  long total = tmp.GetValidDataLength();
  if (total < kNewsHeaderSize) return 0;
  unsigned char* p = reinterpret_cast<unsigned char*>(tmp.Ptr());
  Put32(p + 2, static_cast<uint32_t>(total - kNewsHeaderSize));
  p[16] = encoding;
  if (out.Write(tmp.Ptr(), total, 0) != total) {
    out.Clear();
    return 0;
  }
  return 1;
}

void DescrambleNewsBody(unsigned char* body, long length) {
  if (!body || length <= 0) return;
  NewsScrambleKey key = GetNewsScrambleKey();
  // eight bytes a step: the key's eight bytes line up with the word
  uint64_t k;
  std::memcpy(&k, key.data(), sizeof k);
  long i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t w;
    std::memcpy(&w, body + i, sizeof w);
    w = (((w << 4) & 0xF0F0F0F0F0F0F0F0ull) | ((w >> 4) & 0x0F0F0F0F0F0F0F0Full)) ^ k;
    std::memcpy(body + i, &w, sizeof w);
  }
  for (; i < length; ++i) {
    unsigned char b = static_cast<unsigned char>((body[i] << 4) | (body[i] >> 4));
    body[i] = b ^ key[static_cast<size_t>(i % 8)];
  }
}

unsigned long DecodeNewsBody(int mode, const unsigned char* source, long length, long room, unsigned char* destination,
                             long& decodedLength) {
  decodedLength = 0;
  if (!source || !destination || length < 0 || length > kNewsMaxBody || room < 0) return 0;
  if (mode == 0) {
    if (room < length) return 0;
    std::memmove(destination, source, static_cast<size_t>(length));
    decodedLength = length;
    return 1;
  }
  if (mode == 1) {
    // one decompressor a thread, made once (a zlib stream: its check sum verified at its end)
    struct T_Inflater {
      libdeflate_decompressor* d = libdeflate_alloc_decompressor();
      ~T_Inflater() { libdeflate_free_decompressor(d); }
    };
    thread_local T_Inflater inflater;
    if (!inflater.d) return 0;
    size_t read = 0, written = 0;
    if (libdeflate_zlib_decompress_ex(inflater.d, source, static_cast<size_t>(length), destination,
                                      static_cast<size_t>(room), &read, &written) != LIBDEFLATE_SUCCESS)
      return 0;
    decodedLength = static_cast<long>(written);
    return 1;
  }
  return 0;
}

long ParseNewsNumber(const char16_t* text) {
  if (!text) return -1;
  return ParseNumber(text);
}

bool IsNewsKeyName(const char16_t* name) { return name && OneOf(kKeyNames, std::size(kKeyNames), name); }

bool IsNewsFieldName(const char16_t* name) { return name && OneOf(kFieldNames, std::size(kFieldNames), name); }

long ParseNewsFieldText(const char16_t* text, long& infoType, long& dataType) {
  if (!text || !*text) return -1;
  const char16_t* p = text;
  std::u16string_view f;
  long counts[3] = {0, 0, 0};
  for (long& c : counts) {
    int r = NextField(p, f);
    if (r < 0) return -1;
    if (r == 0) break;
    c = ParseNumber(f);
    if (c < 0) return -1;
  }
  const long k = counts[0], rows = counts[1], cols = counts[2];
  long infoIndexKey = -1;
  for (long i = 0; i < k; ++i) {
    if (NextField(p, f) <= 0) return -1;
    if (f == kInfoIndex) infoIndexKey = i;
  }
  long infoTypeCol = -1, dataTypeCol = -1;
  for (long i = 0; i < cols; ++i) {
    if (NextField(p, f) <= 0) return -1;
    if (!OneOf(kFieldNames, std::size(kFieldNames), f)) return -1;
    if (f == kInfoType) infoTypeCol = i;
    if (f == kDataType) dataTypeCol = i;
  }
  for (long i = 0; i < k; ++i) {
    if (NextField(p, f) <= 0) return -1;
    if (i == infoIndexKey && ParseNumber(f) < 0) return -1;
  }
  if (rows >= 1) {
    for (long i = 0; i < cols; ++i) {
      if (NextField(p, f) <= 0) return -1;
      long v = ParseNumber(f);
      if (i == infoTypeCol) {
        if (v < 0) return -1;
        infoType = v;
      } else if (i == dataTypeCol && v >= 0) {
        dataType = v;
      }
    }
  }
  return 1;
}

constexpr uint32_t kKeptScrambleRoom = 256 * 1024;

long UnpackNewsPacket(const signed char* data, long length, CMmiNewsBase*& object, long& serial) {
  object = nullptr;
  if (!data || length < 0) return -1;
  if (length < kNewsHeaderSize) return 0;
  const unsigned char* h = reinterpret_cast<const unsigned char*>(data);
  if (h[0] != 0x2A) return -1;
  uint32_t bodyLen = Get32(h + 2);
  if (bodyLen > static_cast<uint32_t>(kNewsMaxBody)) return -1;
  if (length < kNewsHeaderSize + static_cast<long>(bodyLen)) return 0;
  uint32_t decodedLen = Get32(h + 6);
  unsigned char encoding = h[16];
  unsigned short command = Get16(h + 10);
  long room;
  if (encoding != 0 && bodyLen > 0) {
    if (decodedLen < 1 || static_cast<uint64_t>(decodedLen) > 100ull * bodyLen) return -1;
    room = static_cast<long>(decodedLen);
  } else if (encoding != 0) {
    room = 0;
  } else {
    room = static_cast<long>(bodyLen);
  }
  // a work area larger than a stream can hold cannot be decoded
  if (room > CDataStream::kMaxSize - kNewsHeaderSize) return -1;

  // the body is copied only to be descrambled; the work area is written before it is read
  const unsigned char* source = h + kNewsHeaderSize;
  // (a thread's room for small bodies is kept between them)
  thread_local std::vector<unsigned char> kept;
  std::vector<unsigned char> own;
  if ((encoding >> 4) == 1 && bodyLen > 0) {
    std::vector<unsigned char>& scrambled = bodyLen <= kKeptScrambleRoom ? kept : own;
    scrambled.assign(source, source + bodyLen);
    DescrambleNewsBody(scrambled.data(), static_cast<long>(bodyLen));
    source = scrambled.data();
  }
  // the body is decoded straight into the text it carries (little-endian UTF-16)
  std::u16string text(static_cast<size_t>(room) / 2 + 1, u'\0');
  auto* work = reinterpret_cast<unsigned char*>(text.data());
  long decoded = 0;
  if (bodyLen > 0 && !DecodeNewsBody(encoding & 0x0F, source, static_cast<long>(bodyLen), room, work, decoded))
    return -1;
  serial = static_cast<long>(Get32(h + 12));
  const long consumed = kNewsHeaderSize + static_cast<long>(bodyLen);

  switch (command) {
    case ENCHeart:
      object = new (std::nothrow) CMmiNewsRespHeart;
      return consumed;
    case ENCNewsList:
    case ENCInfo:
    case ENCPushTitle:
    case ENCErrMsg:
      break;
    default:
      return consumed;  // carries nothing for the host
  }
  if (command == ENCNewsList && decodedLen > static_cast<uint32_t>(kNewsMaxBody)) return -1;
  if (static_cast<long>(decodedLen) > decoded) return -1;  // fewer bytes than the header announced
  // little-endian UTF-16 up to the first NUL
  const size_t most = decodedLen / 2;
  text.resize(most);
  if constexpr (std::endian::native != std::endian::little) {
    for (size_t i = 0; i < most; ++i) {
      const unsigned char lo = work[2 * i], hi = work[2 * i + 1];
      text[i] = static_cast<char16_t>(lo | (hi << 8));
    }
  }
  text.resize(FirstNul(text));
  switch (command) {
    case ENCNewsList:
      object = WithText<CMmiNewsRespNewsList>(std::move(text), &CMmiNewsRespNewsList::m_StrContent);
      return consumed;
    case ENCErrMsg:
      object = WithText<CMmiNewsRespErrMsg>(std::move(text), &CMmiNewsRespErrMsg::m_StrErrMsg);
      return consumed;
    default:
      break;
  }
  long infoType = -1, dataType = -1;
  ParseNewsFieldText(text.c_str(), infoType, dataType);
  if (infoType == -1) {
    CString t(text.data(), static_cast<int>(text.size()));
    NewsLog(u"@@@N 数据不够, 解析不出资讯类型:\n%s", t.GetString());
    return consumed;
  }
  if (command == ENCPushTitle) {
    if (infoType == 6) object = WithText<CMmiNewsPushNewsTitle>(std::move(text), &CMmiNewsPushNewsTitle::m_StrContent);
    return consumed;
  }
  switch (infoType) {
    case 2: object = WithText<CMmiNewsRespF10>(std::move(text), &CMmiNewsRespF10::m_StrContent); break;
    case 4: object = WithText<CMmiNewsRespLandMine>(std::move(text), &CMmiNewsRespLandMine::m_StrContent); break;
    case 5: object = WithText<CMmiNewsRespCodeIndex>(std::move(text), &CMmiNewsRespCodeIndex::m_StrContent); break;
    case 6:
      if (dataType == 1)
        object = WithText<CMmiNewsRespTitleList>(std::move(text), &CMmiNewsRespTitleList::m_StrContent);
      else if (dataType == 2)
        object = WithText<CMmiNewsRespNewsContent>(std::move(text), &CMmiNewsRespNewsContent::m_StrContent);
      break;
    default: break;
  }
  return consumed;
}
