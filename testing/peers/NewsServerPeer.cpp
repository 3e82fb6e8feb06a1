/*
 * Plays a news server that speaks 22-byte binary headers followed by UTF-16 field text. Serve
 * reads a packet, ParseRequest splits it, the responder or Answers picks the reply, and Packet
 * frames it; SendPush sends unasked titles through the same Packet. Field texts hold three counts
 * (keys, rows, columns), then key names, column names, key values and the rows. Items are not
 * stored: each is computed from its time slot, and newest_ bounds what is on offer. The base's
 * mutex_ guards newest_, the key, the responder and the request log, and is released before
 * anything is sent.
 */
#include "NewsServerPeer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "AfxString.h"

namespace peers {

const NewsServerPeer::Key NewsServerPeer::kDefaultKey = {0x3C, 0xA5, 0x17, 0xE2, 0x68, 0x9B, 0x4D, 0xF1};

namespace {

void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char(v >> 8);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
}
uint32_t Get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(s[at + i]);
  return v;
}

std::u16string Num(long v) { return U16(std::to_string(v)); }

// Reads up to the first character that is no digit, so an empty or non-numeric field counts as 0
// and "12a" as 12.
long ToLong(const std::u16string& s) {
  long v = 0;
  bool neg = false;
  size_t i = 0;
  if (!s.empty() && s[0] == u'-') neg = true, i = 1;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) v = v * 10 + (s[i] - u'0');
  return neg ? -v : v;
}

}  // namespace

// Expects well-formed UTF-8; a sequence cut off at the end is built from the bytes there are. The
// bytes E4 B8 AD give 4, then 0x138, then 0x4E2D, which is one unit.
std::u16string U16(const std::string& u8) {
  std::u16string out;
  for (size_t i = 0; i < u8.size();) {
    uint8_t c = uint8_t(u8[i]);
    uint32_t cp;
    int n;
    if (c < 0x80) cp = c, n = 1;
    else if ((c >> 5) == 6) cp = c & 0x1F, n = 2;
    else if ((c >> 4) == 14) cp = c & 0x0F, n = 3;
    else cp = c & 0x07, n = 4;
    for (int k = 1; k < n && i + k < u8.size(); ++k) cp = (cp << 6) | (uint8_t(u8[i + k]) & 0x3F);
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

std::string Utf8(const std::u16string& text) { return qtstr::ToUtf8(text.c_str()); }

// ---- the desk: invented items of the two categories, dated on the market's days ----

namespace {

constexpr std::time_t kZone = 8 * 3600;
constexpr std::time_t kDaySeconds = 86400;
constexpr int kIdSpan = 100000;

std::u16string Stamp(std::time_t t) {
  // Shifted by hand and read as UTC, so the result does not depend on the host's time zone: 0
  // gives 1970-01-01 08:00:00.
  const std::time_t local = t + kZone;
  std::tm tm{};
  gmtime_r(&local, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return U16(text);
}

// Start of the market's day (00:00 UTC+8, as UTC seconds) at `now`.
std::time_t MarketDayStart(std::time_t now) {
  // The shift comes before the division so that days break at midnight UTC+8. For 72000 the
  // shifted 100800 rounds down to 86400, and taking the shift off again leaves 57600, which is
  // 16:00 UTC.
  std::time_t day = (now + kZone) / kDaySeconds * kDaySeconds - kZone;
  for (;;) {
    const std::time_t local = day + kZone;
    std::tm tm{};
    gmtime_r(&local, &tm);
    // Only weekends are stepped over: Saturday goes back one day and Sunday two, both to Friday.
    if (tm.tm_wday != 0 && tm.tm_wday != 6) return day;
    day -= kDaySeconds;
  }
}

const char* const kSectors[] = {"半导体", "新能源车", "券商", "银行", "光伏", "白酒", "医药", "军工",
                                "有色金属", "软件服务", "家电", "煤炭"};
const char* const kCompanies[] = {"松禾科技", "东湾新材", "南港智造", "北辰光电", "青峦医药", "远帆科技",
                                  "浦江银行", "深湾发展", "云岭能源", "海川电气"};
// 实时解盘: the day's running commentary
const char* const kComments[] = {
    "盘面直击：{s}板块震荡走高，{n}只个股涨幅超过5%",
    "资金动向：北向资金净流入{n}亿元，{s}获加仓",
    "午间点评：两市成交温和放大，{s}板块领涨",
    "快讯：{c}盘中涨停，{s}板块跟涨",
    "盘中异动：{s}板块快速拉升，{c}领涨",
    "收评：指数窄幅整理，{s}板块表现活跃",
    "早盘观察：两市小幅高开，{s}板块开盘走强",
    "板块追踪：{s}板块资金净流入居前，{n}只个股获大单买入",
    "热点解读：{s}行业景气回升，{c}放量上涨",
    "盘口提示：{c}出现大单卖出，{s}板块冲高回落",
};
// 精品资讯: the researched pieces
const char* const kFeatures[] = {
    "深度：{s}产业链景气度跟踪（第{n}期）",
    "策略周报：结构行情延续，关注{s}板块",
    "公司研究：{c}经营稳健，{s}龙头地位巩固",
    "行业报告：{s}需求回暖，库存周期见底",
    "宏观观察：流动性合理充裕，{s}估值修复可期",
    "精选：{c}发布业绩预告，净利润同比增长{n}%",
    "专题：{s}板块年内涨幅与估值比较",
    "市场前瞻：下周{s}板块有{n}家公司披露业绩",
};

// Builds a title from the slot number alone, so repeated calls agree. The factors 5 and 3 share no
// divisor with the 12 sectors and 10 companies, so successive slots go through all of them. The
// number lies between 3 and 30: slot 10 gives 75 % 28 + 3 = 22. slot must not be negative.
template <size_t N>
std::u16string Fill(const char* const (&patterns)[N], long slot) {
  const std::string pattern = patterns[static_cast<size_t>(slot) % N];
  const std::string sector = kSectors[static_cast<size_t>(slot * 5) % std::size(kSectors)];
  const std::string company = kCompanies[static_cast<size_t>(slot * 3) % std::size(kCompanies)];
  const std::string number = std::to_string(3 + (slot * 7 + slot / 8 * 5) % 28);
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 3, "{s}") == 0) out += sector, i += 2;
    else if (pattern.compare(i, 3, "{c}") == 0) out += company, i += 2;
    else if (pattern.compare(i, 3, "{n}") == 0) out += number, i += 2;
    else out += pattern[i];
  }
  return U16(out);
}

// The slot counts whole intervals since 1970, and the id keeps only its last five digits: slot
// 1234567 leaves 34567, added to the category's base.
NewsServerPeer::Item ItemOf(int category, long slot) {
  NewsServerPeer::Item it;
  const std::time_t interval = NewsServerPeer::IntervalMinutes(category) * 60;
  it.category = category;
  it.id = category * kIdSpan + static_cast<int>(slot % kIdSpan);
  const bool featured = category == NewsServerPeer::kFeaturedCategory;
  it.title = featured ? Fill(kFeatures, slot) : Fill(kComments, slot);
  it.time = Stamp(static_cast<std::time_t>(slot) * interval);
  // The same choice as in Fill, so a title that names a sector and its body agree.
  const std::u16string sector = U16(kSectors[static_cast<size_t>(slot * 5) % std::size(kSectors)]);
  it.body = it.title + u"\n\n" +
            (featured ? U16("本文梳理") + sector + U16("板块近期的基本面变化与资金动向，供投资者参考。")
                      : U16("截至发稿，") + sector + U16("板块整体表现强于大盘，成交额较前一交易日有所增加。")) +
            u"\n\n" + U16("以上内容仅供参考，不构成投资建议。");
  return it;
}

}  // namespace

std::time_t NewsServerPeer::MarketDayStartOf(std::time_t now) { return MarketDayStart(now); }

std::string NewsServerPeer::MarketDate(std::time_t now) { return Utf8(Stamp(MarketDayStart(now))).substr(0, 10); }

std::time_t NewsServerPeer::NewestTime(std::time_t now) {
  // News ends at 15:30 market time. At a weekend MarketDayStart is Friday's, so the newest time
  // stays at Friday 15:30.
  const std::time_t last = MarketDayStart(now) + 15 * 3600 + 30 * 60;
  return now < last ? now : last;
}

NewsServerPeer::NewsServerPeer(std::time_t now) : newest_(NewestTime(now)) {}

std::time_t NewsServerPeer::Newest() const {
  std::lock_guard<std::mutex> g(mutex_);
  return newest_;
}

void NewsServerPeer::SetSiteBase(const std::string& baseUrl) {
  std::lock_guard<std::mutex> g(mutex_);
  siteBase_ = baseUrl;
}

// Newest first: begin 2 and count 3 give the slots top - 2 to top - 4. A negative begin counts as
// 0, and kItemsPerCategory ends the list whatever count asks for.
std::vector<NewsServerPeer::Item> NewsServerPeer::Items(int category, int begin, int count, std::time_t newest) {
  std::vector<Item> out;
  if (category != kFeaturedCategory && category != kCommentCategory) return out;
  const long top = static_cast<long>(newest / (IntervalMinutes(category) * 60));
  for (int k = std::max(begin, 0); k < kItemsPerCategory && static_cast<int>(out.size()) < count; ++k)
    out.push_back(ItemOf(category, top - k));
  return out;
}

bool NewsServerPeer::FindItem(int id, std::time_t newest, Item& out) {
  const int category = id / kIdSpan;
  if (id <= 0 || (category != kFeaturedCategory && category != kCommentCategory)) return false;
  const long top = static_cast<long>(newest / (IntervalMinutes(category) * 60));
  // An id holds its slot only modulo kIdSpan, so the distance back from top is worked out instead:
  // with top 1200002 and a remainder of 99998 it is 4, hence slot 1199998. A slot one ahead of top
  // comes out as 99999. The second modulo keeps the distance from going negative.
  const long back = ((top - id % kIdSpan) % kIdSpan + kIdSpan) % kIdSpan;
  if (back >= kItemsPerCategory) return false;
  out = ItemOf(category, top - back);
  return true;
}

void NewsServerPeer::PublishDue(std::time_t now) {
  const std::time_t to = NewestTime(now);
  std::vector<Item> due;
  {
    std::lock_guard<std::mutex> g(mutex_);
    if (to <= newest_) return;
    for (int category : {kFeaturedCategory, kCommentCategory}) {
      // Announces the slots after newest_'s up to the current one: from 100 to 103 that is 101,
      // 102 and 103. A jump to 500 starts at 480, which makes 21.
      const std::time_t interval = IntervalMinutes(category) * 60;
      // at most a page of them: a desk left standing long does not flood its clients
      for (long slot = std::max(static_cast<long>(newest_ / interval) + 1, static_cast<long>(to / interval) - 20);
           slot <= to / interval; ++slot)
        due.push_back(ItemOf(category, slot));
    }
    // Moved on under the same lock that read it, so two callers cannot announce one slot twice.
    // The pushes wait until the lock is gone, as SendPush takes it.
    newest_ = to;
  }
  for (const Item& it : due) PushTitle(it.category, it.id, it.title, it.time);
}

// Finds a key's value by position: names start at field 3, values follow the column names. In 1,
// 0, 2, InfoIndex, a, b, 7 the name is field 3 and the value field 3 + 1 + 2 = 6. A missing name
// or a list too short for its counts gives an empty text.
std::u16string NewsRequest::Key(const std::u16string& name) const {
  if (fields.size() < 3) return {};
  long k = ToLong(fields[0]), c = ToLong(fields[2]);
  if (k < 0 || c < 0 || fields.size() < size_t(3 + 2 * k + c)) return {};
  for (long i = 0; i < k; ++i)
    if (fields[3 + i] == name) return fields[3 + k + c + i];
  return {};
}

void NewsServerPeer::SetKey(const Key& key) {
  std::lock_guard<std::mutex> g(mutex_);
  key_ = key;
}

void NewsServerPeer::SetResponder(std::function<std::vector<NewsAnswer>(const NewsRequest&)> r) {
  std::lock_guard<std::mutex> g(mutex_);
  responder_ = std::move(r);
}

std::vector<NewsRequest> NewsServerPeer::Requests() const {
  std::lock_guard<std::mutex> g(mutex_);
  return requests_;
}

int NewsServerPeer::RequestCount(uint16_t command) const {
  std::lock_guard<std::mutex> g(mutex_);
  int n = 0;
  for (auto& r : requests_) n += r.command == command ? 1 : 0;
  return n;
}

// Ends each field with the character 1, the last one too, so an empty field still shows up in the
// text.
std::u16string NewsServerPeer::FieldText(const std::vector<std::u16string>& fields) {
  std::u16string t;
  for (auto& f : fields) {
    t += f;
    t += char16_t(1);
  }
  return t;
}

// Compression comes before scrambling, so a reader has to undo them in reverse order. The low half
// of encoding selects zlib and the high half the key, so 0x11 means both and 0 plain text. Without
// a body both lengths are 0 and encoding is merely noted in the header.
std::string NewsServerPeer::Packet(uint16_t command, uint32_t serial, uint8_t encoding, const std::u16string& text,
                                   const Key& key, bool body) {
  std::string plain;
  if (body) {
    std::u16string t = text + char16_t(0);
    plain.resize(t.size() * 2);
    for (size_t i = 0; i < t.size(); ++i) Put16(plain, 2 * i, uint16_t(t[i]));
  }
  std::string wire = plain;
  if (body && (encoding & 0x0F) == 1) {
    uLongf n = compressBound(plain.size());
    wire.assign(n, '\0');
    compress(reinterpret_cast<Bytef*>(&wire[0]), &n, reinterpret_cast<const Bytef*>(plain.data()), plain.size());
    wire.resize(n);
  }
  if (body && (encoding >> 4) == 1) {
    for (size_t i = 0; i < wire.size(); ++i) {
      // Each byte is combined with the key and then has its halves swapped: 0x12 with a key byte
      // of 0x34 gives 0x26 and goes out as 0x62. The reader swaps first. The key starts over with
      // each packet.
      uint8_t b = uint8_t(wire[i]) ^ key[i % 8];
      wire[i] = char(uint8_t((b << 4) | (b >> 4)));
    }
  }
  // Offsets: tag 0, version 1, wire length 2, plain length 6, command 10, serial 12, encoding 16;
  // the rest stays zero. ParseRequest reads the same layout.
  std::string p(22, '\0');
  p[0] = 0x2A;
  p[1] = 1;
  Put32(p, 2, uint32_t(wire.size()));
  Put32(p, 6, uint32_t(plain.size()));
  Put16(p, 10, command);
  Put32(p, 12, serial);
  p[16] = char(encoding);
  return p + wire;
}

std::u16string NewsServerPeer::TitleListText(int infoIndex, int begin, int count, std::time_t newest) {
  const std::vector<Item> items = Items(infoIndex, begin, count, newest);
  std::vector<std::u16string> f = {u"1", Num(long(items.size())), u"5", u"InfoIndex", u"InfoType", u"DataType",
                                   u"InfoIndex", u"Title", u"UpdateTime", Num(infoIndex)};
  for (const Item& it : items) {
    f.push_back(u"6");
    f.push_back(u"1");
    f.push_back(Num(it.id));
    f.push_back(it.title);
    f.push_back(it.time);
  }
  return FieldText(f);
}

std::u16string NewsServerPeer::ContentText(int id, std::time_t newest, const std::string& siteBase) {
  // an id the desk does not hold gets an empty content: the item is gone
  Item it;
  const bool found = FindItem(id, newest, it);
  // For a featured item and a known site the Content field carries the article's address instead
  // of its text.
  const bool address = found && it.category == kFeaturedCategory && !siteBase.empty();
  return FieldText({u"1", u"1", u"5", u"InfoIndex", u"InfoType", u"DataType", u"Title", u"Content", u"UpdateTime",
                    Num(id), u"6", u"2", it.title,
                    address ? U16(siteBase + "/news/article.html?id=" + std::to_string(id)) : it.body, it.time});
}

std::u16string NewsServerPeer::TitleList(int infoIndex, int begin, int count) const {
  return TitleListText(infoIndex, begin, count, Newest());
}

std::u16string NewsServerPeer::Content(int id) const {
  std::string base;
  {
    // Held for the copy only, because Newest takes the same mutex.
    std::lock_guard<std::mutex> g(mutex_);
    base = siteBase_;
  }
  return ContentText(id, Newest(), base);
}

namespace {

// A merch's two landmines: their numbers, kinds, times of day and texts. Both stand on the trading
// day before the market's day at `newest`, so a whole day's bar is under them at any hour.
struct LandMine {
  int id;
  const char* kind;
  int hour, minute;
  const char* body;
};
const LandMine kLandMines[] = {
    {9001, " 业绩预告", 10, 31,
     "公司预计本报告期归属于上市公司股东的净利润与上年同期相比将实现增长，具体数据以正式披露的定期报告为准。"},
    {9002, " 股东大会", 13, 5,
     "公司将召开临时股东大会，审议董事会换届选举等议案，股权登记日前登记在册的股东均有权出席。"},
};

// Titles and content both build the text here, so the checksum and length in a title match the
// content sent later.
std::u16string LandMineBody(const LandMine& m, const std::u16string& code) {
  return code + U16(m.kind) + u"\r\n" + U16(m.body);
}

std::u16string LandMineTime(const LandMine& m, std::time_t newest) {
  return Stamp(NewsServerPeer::LandMineDayStart(newest) + m.hour * 3600 + m.minute * 60);
}

std::u16string Crc(const std::u16string& text) {
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size() * 2));
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08lX", crc);
  return U16(hex);
}

}  // namespace

// One second before the market day's start falls on the day before, and from a Monday the outer
// search goes on to Friday.
std::time_t NewsServerPeer::LandMineDayStart(std::time_t newest) { return MarketDayStart(MarketDayStart(newest) - 1); }

// Each title's ConLen is its text's size on the wire (UTF-16 bytes), which its content answer carries.
std::u16string NewsServerPeer::LandMineTitlesText(const std::u16string& market, const std::u16string& code,
                                                  std::time_t newest) {
  std::vector<std::u16string> f = {u"3", u"2", u"6", u"InfoIndex", u"Market", u"Code", u"InfoIndex", u"InfoType",
                                   u"Content", u"UpdateTime", u"CRC32", u"ConLen", u"4", market, code};
  for (const LandMine& m : kLandMines) {
    const std::u16string body = LandMineBody(m, code);
    f.insert(f.end(),
             {Num(m.id), u"4", code + U16(m.kind), LandMineTime(m, newest), Crc(body), Num(long(body.size() * 2))});
  }
  return FieldText(f);
}

std::u16string NewsServerPeer::LandMineContentText(int id, const std::u16string& market, const std::u16string& code,
                                                   std::time_t newest) {
  for (const LandMine& m : kLandMines)
    if (m.id == id) {
      const std::u16string body = LandMineBody(m, code);
      // the client tells a land mine's answer by its InfoType (4)
      return FieldText({u"3", u"1", u"6", u"InfoIndex", u"Market", u"Code", u"InfoIndex", u"InfoType", u"Content",
                        u"UpdateTime", u"CRC32", u"ConLen", Num(id), market, code, Num(id), u"4", body,
                        LandMineTime(m, newest), Crc(body), Num(long(body.size() * 2))});
    }
  // An unknown id gets no rows and no columns, just the three keys back.
  return FieldText({u"3", u"0", u"0", u"InfoIndex", u"Market", u"Code", Num(id), market, code});
}

// Depends on its arguments alone. Commands 1 and 100 to 102 are echoed without a body, 51 is the
// query handled below the switch, and an unknown command gets no answer at all.
std::vector<NewsAnswer> NewsServerPeer::DefaultAnswers(const NewsRequest& r, bool errors, std::time_t newest,
                                                       const std::string& siteBase) {
  switch (r.command) {
    case 1:
      return {{1, u"", false}};
    case 50:
      return {{50, FieldText({u"0", u"1", u"2", u"InfoIndex", u"Title", u"3", U16("要闻")})}};
    case 100:
    case 101:
    case 102:
      return {{r.command, u"", false}};
    case 51:
      break;
    default:
      return {};
  }
  if (errors) return {{200, FieldText({u"0", u"1", u"1", u"Content", U16("服务器忙，请稍后再试")})}};
  // The number of keys tells the kinds of query apart: 3 for titles or an item's content, 5 for
  // F10 and the code index, 7 for land mines.
  long k = r.fields.empty() ? 0 : ToLong(r.fields[0]);
  long info = ToLong(r.Key(u"InfoIndex"));
  if (k == 3) {
    long count = ToLong(r.Key(u"Count"));
    long begin = ToLong(r.Key(u"BeginPos"));
    // A Count of 10000 marks a content request, where InfoIndex is an item's id and not a
    // category.
    if (count == 10000) return {{51, ContentText(int(info), newest, siteBase)}};
    return {{51, TitleListText(int(info), int(begin), int(count), newest)}};
  }
  if (k == 5 && info == 11)
    return {{51, FieldText({u"1", u"1", u"3", u"InfoIndex", u"InfoType", u"Code", u"Title", Num(info), u"5",
                            r.Key(u"Code"), U16("代码索引")})}};
  if (k == 5) return {{51, F10Text(int(info), r.Key(u"Market"), r.Key(u"Code"), newest)}};
  // Of the seven-key queries, InfoIndex 4 asks for the titles; another value is taken as a land
  // mine's id.
  if (k == 7 && info == 4) return {{51, LandMineTitlesText(r.Key(u"Market"), r.Key(u"Code"), newest)}};
  if (k == 7) return {{51, LandMineContentText(int(info), r.Key(u"Market"), r.Key(u"Code"), newest)}};
  return {};
}

namespace {

// FNV-1a in 32 bits; a fixed hash gives a code the same figures in each run, which std::hash does
// not promise.
uint32_t CodeHash(const std::string& text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

std::string Fixed(double v, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, v);
  return text;
}

}  // namespace

const std::vector<std::string>& NewsServerPeer::F10ItemNames() {
  static const std::vector<std::string> kNames = {"公司概况", "股东研究", "经营分析", "财务概况", "分红融资"};
  return kNames;
}

std::vector<std::string> NewsServerPeer::F10Lines(size_t item, const std::u16string& market, const std::u16string& code) {
  static const char* const kIndustries[] = {"银行", "电子元件", "电力设备", "医药制造", "软件服务", "汽车零部件",
                                            "化工原料", "食品饮料"};
  static const char* const kPlaces[] = {"东湾市", "南港市", "北辰市", "青峦市", "云岭市"};
  const std::string c = Utf8(code);
  const uint32_t h = CodeHash(Utf8(market) + ":" + c);
  // The figures come from one hash of market and code, so the items agree with one another. A hash
  // of 1234 gives 5 + 33.4 = 38.4 for the shares, 20 + 77 = 97 for revenue and 9% of that, 8.73,
  // for profit; item 3 then shows 8.73 / 38.4 = 0.227 per share.
  const double shares = 5 + h % 900 / 10.0;  // 亿股
  const double revenue = 20 + (h >> 4) % 400;  // 亿元, the last year
  const double profit = revenue * (5 + (h >> 3) % 15) / 100.0;
  switch (item) {
    case 0:
      return {"证券代码：" + c, std::string("所属行业：") + kIndustries[h % std::size(kIndustries)],
              std::string("注册地：") + kPlaces[(h >> 8) % std::size(kPlaces)],
              "上市日期：" + std::to_string(1995 + h % 28) + "-0" + std::to_string(1 + h % 9) + "-1" +
                  std::to_string(h % 10)};
    case 1:
      return {"股东户数：" + std::to_string(20000 + h % 180000) + " 户",
              "前十大股东合计持股：" + Fixed(30 + h % 450 / 10.0, 2) + "%",
              "总股本：" + Fixed(shares, 2) + " 亿股", "流通股：" + Fixed(shares * (60 + h % 40) / 100.0, 2) + " 亿股"};
    case 2:
      return {"主营业务收入：" + Fixed(revenue, 2) + " 亿元", "毛利率：" + Fixed(15 + h % 300 / 10.0, 2) + "%",
              "主营构成：主营产品 " + std::to_string(60 + h % 30) + "%，其他业务 " + std::to_string(40 - h % 30) + "%"};
    case 3:
      return {"每股收益：" + Fixed(profit / shares, 3) + " 元", "营业收入：" + Fixed(revenue, 2) + " 亿元",
              "净利润：" + Fixed(profit, 2) + " 亿元", "净资产收益率：" + Fixed(profit / shares / (4 + h % 5) * 100, 2) + "%"};
    case 4:
      return {"最近一次分红：每10股派 " + Fixed(1 + h % 50 / 10.0, 1) + " 元（含税）",
              "上市以来累计分红：" + Fixed(profit * (2 + h % 6), 2) + " 亿元"};
    default:
      return {};
  }
}

std::u16string NewsServerPeer::F10Text(int infoIndex, const std::u16string& market, const std::u16string& code,
                                       std::time_t newest, const ProfileSource& lines) {
  const std::vector<std::string>& items = F10ItemNames();
  std::vector<std::u16string> f;
  const bool tree = infoIndex == 2;
  // InfoIndex 2 lists the headings, numbered from 101; asking with such a number gives that
  // heading's text.
  const size_t rows = tree ? items.size() : 1;
  const std::u16string date = U16(MarketDate(newest));
  // InfoType 2 tells the engine an F10 answer
  f = {u"3", Num(long(rows)), u"4", u"InfoIndex", u"Market", u"Code", u"InfoIndex", u"InfoType", u"Content", u"UpdateTime",
       Num(infoIndex), market, code};
  if (tree) {
    for (size_t i = 0; i < rows; ++i) {
      f.push_back(Num(long(101 + i)));
      f.push_back(u"2");
      f.push_back(U16(items[i]));
      f.push_back(date);
    }
  } else {
    // an item of the tree: its heading, then its lines
    const size_t item = infoIndex >= 101 ? static_cast<size_t>(infoIndex - 101) : items.size();
    std::string text = (item < items.size() ? items[item] : "资料") + "（" + Utf8(code) + "）";
    std::vector<std::string> given = lines ? lines(item, market, code) : std::vector<std::string>();
    if (given.empty()) given = F10Lines(item, market, code);
    for (const std::string& line : given) text += "\r\n" + line;
    f.push_back(Num(infoIndex));
    f.push_back(u"2");
    f.push_back(U16(text));
    f.push_back(date);
  }
  return FieldText(f);
}

void NewsServerPeer::SetProfileSource(ProfileSource source) {
  std::lock_guard<std::mutex> g(mutex_);
  profile_ = std::move(source);
}

// Copies the state under the lock and builds the answer without it, so the profile source runs
// unlocked.
std::vector<NewsAnswer> NewsServerPeer::Answers(const NewsRequest& r) const {
  std::time_t newest;
  std::string base;
  ProfileSource profile;
  {
    std::lock_guard<std::mutex> g(mutex_);
    newest = newest_;
    base = siteBase_;
    profile = profile_;
  }
  // an F10 item of a merch the market knows, from its figures
  if (profile && r.command == 51 && !errors_ && !r.fields.empty() && ToLong(r.fields[0]) == 5) {
    const long info = ToLong(r.Key(u"InfoIndex"));
    if (info != 11 && info != 2) return {{51, F10Text(int(info), r.Key(u"Market"), r.Key(u"Code"), newest, profile)}};
  }
  return DefaultAnswers(r, errors_, newest, base);
}

// When the body is shorter than announced the result is false, yet the header fields are already
// filled in.
bool NewsServerPeer::ParseRequest(const std::string& p, NewsRequest& r) {
  if (p.size() < 22 || uint8_t(p[0]) != 0x2A) return false;
  r.version = uint8_t(p[1]);
  r.bodyLength = Get32(p, 2);
  r.command = uint16_t(uint8_t(p[10]) | (uint8_t(p[11]) << 8));
  r.serial = Get32(p, 12);
  r.encoding = uint8_t(p[16]);
  r.raw = p;
  r.fields.clear();
  if (p.size() < 22 + size_t(r.bodyLength)) return false;
  std::u16string cur;
  bool any = false;
  for (size_t i = 22; i + 1 < 22 + size_t(r.bodyLength); i += 2) {
    char16_t u = char16_t(uint8_t(p[i]) | (uint8_t(p[i + 1]) << 8));
    if (u == 1) {
      r.fields.push_back(cur);
      cur.clear();
      any = true;
    } else if (u != 0) {
      cur += u;
    }
  }
  // Keeps a last field that lacks its separator, so a, 1, b, 0 gives the fields a and b. A body
  // with neither separator nor text becomes one empty field.
  if (!cur.empty() || (!any && r.bodyLength)) r.fields.push_back(cur);
  return true;
}

void NewsServerPeer::PushTitle(int infoIndex, const std::u16string& title) {
  SendPush(FieldText({u"1", u"1", u"3", u"InfoIndex", u"InfoType", u"InfoIndex", u"Title", Num(infoIndex), u"6",
                      Num(infoIndex), title}));
}

void NewsServerPeer::PushTitle(int infoIndex, int id, const std::u16string& title, const std::u16string& time) {
  SendPush(FieldText({u"1", u"1", u"4", u"InfoIndex", u"InfoType", u"InfoIndex", u"Title", u"UpdateTime",
                      Num(infoIndex), u"6", Num(id), title, time}));
}

void NewsServerPeer::SendPush(const std::u16string& text) {
  Key key;
  {
    std::lock_guard<std::mutex> g(mutex_);
    key = key_;
  }
  std::string p = Packet(150, 0, encoding_, text, key);
  ForEachConnection([&](Connection& c) { c.Send(p); });
}

void NewsServerPeer::Serve(Connection& c) {
  while (!Stopping() && c.Open()) {
    std::string head;
    if (!c.ReadExact(22, head)) break;
    std::string body;
    uint32_t len = Get32(head, 2);
    // A length above 1 MiB ends the connection before any of that body is gathered.
    if (len > 0x100000 || !c.ReadExact(len, body)) break;
    NewsRequest r;
    ParseRequest(head + body, r);
    std::function<std::vector<NewsAnswer>(const NewsRequest&)> responder;
    Key key;
    {
      std::lock_guard<std::mutex> g(mutex_);
      requests_.push_back(r);
      responder = responder_;
      key = key_;
    }
    // A responder replaces the built-in answers altogether. It runs without mutex_, so it may call
    // methods that take it.
    std::vector<NewsAnswer> answers = responder ? responder(r) : Answers(r);
    for (auto& a : answers) {
      // The serial is echoed so the client can match answer and request; an answer without a body
      // goes out with encoding 0.
      std::string p = Garbage() ? GarbageBytes(40) : Packet(a.command, r.serial, a.body ? encoding_.load() : 0, a.text, key, a.body);
      if (!a.raw.empty()) {
        p = a.raw;
        // A ready-made packet gets this request's serial at bytes 12 to 15; one shorter than 16
        // bytes goes out as it is.
        for (int k = 0; k < 4 && p.size() >= 16; ++k) p[12 + k] = static_cast<char>((r.serial >> (8 * k)) & 0xFF);
      }
      if (!c.Send(p)) break;
    }
  }
}

}  // namespace peers
