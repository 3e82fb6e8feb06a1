#include "NewsPacket.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "NewsLog.h"
#include "NewsServerPeer.h"

using peers::NewsServerPeer;

namespace {

std::string Packed(CMmiNewsBase& req, long serial = 7) {
  CDataStream out;
  out.Construct();
  if (!PackNewsRequest(serial, &req, 0x0F, out)) return "<refused>";
  return std::string(reinterpret_cast<const char*>(out.Ptr()), static_cast<size_t>(out.GetValidDataLength()));
}

std::vector<std::u16string> Fields(const std::string& packet) {
  peers::NewsRequest r;
  NewsServerPeer::ParseRequest(packet, r);
  return r.fields;
}

struct Decoded {
  long result = 0;
  long serial = -1;
  std::unique_ptr<CMmiNewsBase> object;
};

Decoded Unpack(const std::string& bytes) {
  Decoded d;
  CMmiNewsBase* o = nullptr;
  d.result = UnpackNewsPacket(reinterpret_cast<const signed char*>(bytes.data()), static_cast<long>(bytes.size()), o,
                              d.serial);
  d.object.reset(o);
  return d;
}

CString Text(const std::u16string& s) { return CString(s.data(), static_cast<int>(s.size())); }

// The news desk's answers as the peer gives them (the peer is not started).
const NewsServerPeer& Desk() {
  static const NewsServerPeer desk;
  return desk;
}
std::u16string DeskContent() { return Desk().Content(Desk().Items(3, 0, 1).at(0).id); }

TEST(NewsPacking, TitleListMatchesTheWorkedExample) {
  CMmiNewsReqTitleList req;  // info index 3, begin 0, count 20
  std::string p = Packed(req, 7);
  const unsigned char head[22] = {0x2A, 0x01, 0x54, 0, 0, 0, 0, 0, 0, 0, 0x33, 0, 0x07, 0, 0, 0, 0x0F, 0, 0, 0, 0, 0};
  ASSERT_EQ(22u + 84u, p.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(head), 22), p.substr(0, 22));
  std::u16string body = u"3\x01" u"0\x01" u"0\x01" u"InfoIndex\x01" u"BeginPos\x01" u"Count\x01" u"3\x01" u"0\x01" u"20\x01";
  body += std::u16string(4, u'\0');
  ASSERT_EQ(42u, body.size());
  std::string bytes;
  for (char16_t u : body) bytes += char(u & 0xFF), bytes += char(u >> 8);
  EXPECT_EQ(bytes, p.substr(22));
}

TEST(NewsPacking, RequestsOfEveryKind) {
  CMmiNewsReqHeart heart;
  std::string h = Packed(heart, 9);
  ASSERT_EQ(22u, h.size());
  EXPECT_EQ(std::string("\x2A\x01\0\0\0\0", 6), h.substr(0, 6));
  EXPECT_EQ(1, h[10]);

  CMmiNewsReqNewsContent content;
  content.m_iInfoIndex = 0;
  EXPECT_EQ("<refused>", Packed(content));
  content.m_iInfoIndex = 42;
  EXPECT_EQ((std::vector<std::u16string>{u"3", u"0", u"0", u"InfoIndex", u"BeginPos", u"Count", u"42", u"0", u"10000"}),
            Fields(Packed(content)));

  CMmmiNewsReqDelPush del;
  del.m_iInfoIndex = 5;
  std::string d = Packed(del);
  EXPECT_EQ(101, uint8_t(d[10]));
  EXPECT_EQ((std::vector<std::u16string>{u"0", u"1", u"1", u"InfoIndex", u"5"}), Fields(d));

  CMmiNewsReqTitleList titles;
  titles.m_iCount = -3;
  titles.m_iBeginPos = -1;
  EXPECT_EQ((std::vector<std::u16string>{u"3", u"0", u"0", u"InfoIndex", u"BeginPos", u"Count", u"3", u"0", u"20"}),
            Fields(Packed(titles)));

  CMmiNewsReqF10 f10;
  f10.m_iMarketId = -1;
  f10.m_StrMerchCode = u"600000";
  f10.m_iInfoIndex = 2;
  f10.m_iBeginPos = 1;
  f10.m_iCount = 30;
  EXPECT_EQ((std::vector<std::u16string>{u"5", u"0", u"0", u"InfoIndex", u"BeginPos", u"Count", u"Market", u"Code",
                                         u"2", u"1", u"30", u"-1", u"600000"}),
            Fields(Packed(f10)));

  CMmiNewsReqCodeIndex code;
  code.m_StrMerchCode = u"000001";
  EXPECT_EQ((std::vector<std::u16string>{u"5", u"0", u"0", u"InfoIndex", u"BeginPos", u"Count", u"Market", u"Code",
                                         u"11", u"0", u"10000", u"2000", u"000001"}),
            Fields(Packed(code)));

  CMmiNewsReqLandMine mine;
  mine.m_StrMerchCode = u"600036";
  mine.m_StrTime0 = u"20240101";
  mine.m_StrTime1 = u"20240201";
  std::vector<std::u16string> m = Fields(Packed(mine));
  ASSERT_EQ(17u, m.size());
  EXPECT_EQ(u"7", m[0]);
  EXPECT_EQ(u"20240201", m[16]);

  CMmiNewsReqNewsList list;
  EXPECT_EQ(22u, Packed(list).size());
}

TEST(NewsPacking, SeparatorsInsideValuesAreRefused) {
  CMmiNewsReqF10 f10;
  f10.m_StrMerchCode = u"600000\x01" u"9";
  EXPECT_EQ("<refused>", Packed(f10));
  CMmiNewsReqLandMine mine;
  mine.m_StrTime1 = CString(u"2024\0x", 6);
  EXPECT_EQ("<refused>", Packed(mine));
  CMmiNewsReqCodeIndex code;
  code.m_StrMerchCode = u"\x01";
  CDataStream out;
  out.Construct();
  EXPECT_EQ(0u, PackNewsRequest(1, &code, 0x0F, out));
  EXPECT_EQ(0, out.GetValidDataLength());
  EXPECT_EQ(0u, PackNewsRequest(1, nullptr, 0x0F, out));
}

TEST(NewsDecoding, Framing) {
  std::string heart = NewsServerPeer::Packet(1, 3, 0, u"", NewsServerPeer::kDefaultKey, false);
  EXPECT_EQ(0, Unpack(heart.substr(0, 21)).result);
  Decoded d = Unpack(heart);
  EXPECT_EQ(22, d.result);
  EXPECT_EQ(3, d.serial);
  EXPECT_NE(nullptr, dynamic_cast<CMmiNewsRespHeart*>(d.object.get()));

  std::string bad = heart;
  bad[0] = 'X';
  EXPECT_EQ(-1, Unpack(bad.substr(0, 1) + std::string(30, '\0')).result);
  EXPECT_EQ(-1, Unpack(bad).result);

  std::string titles = NewsServerPeer::Packet(51, 8, NewsServerPeer::kZlib, Desk().TitleList(3, 0, 5));
  EXPECT_EQ(0, Unpack(titles.substr(0, titles.size() - 1)).result);
  std::string tooLong = titles;
  tooLong[4] = 0x20;  // body length above 0x100000
  EXPECT_EQ(-1, Unpack(tooLong).result);
}

TEST(NewsDecoding, ImplausibleDecodedLengthsAreMalformed) {
  std::string p = NewsServerPeer::Packet(51, 1, NewsServerPeer::kZlib, Desk().TitleList(3, 0, 2));
  uint32_t body = uint32_t(p.size() - 22);
  for (uint32_t decoded : {0u, 100 * body + 1}) {
    std::string q = p;
    for (int i = 0; i < 4; ++i) q[6 + i] = char((decoded >> (8 * i)) & 0xFF);
    EXPECT_EQ(-1, Unpack(q).result) << decoded;
  }
  std::string broken = p;
  broken[24] ^= 0x55;  // zlib refuses the body
  EXPECT_EQ(-1, Unpack(broken).result);
}

TEST(NewsDecoding, ScrambledZlibTitleListBecomesTitleList) {
  std::u16string text = Desk().TitleList(3, 0, 20);
  std::string p = NewsServerPeer::Packet(51, 7, NewsServerPeer::kScrambledZlib, text);
  Decoded d = Unpack(p);
  ASSERT_EQ(static_cast<long>(p.size()), d.result);
  EXPECT_EQ(7, d.serial);
  auto* t = dynamic_cast<CMmiNewsRespTitleList*>(d.object.get());
  ASSERT_NE(nullptr, t);
  EXPECT_TRUE(t->m_StrContent == Text(text));
  EXPECT_EQ(ENTRespTitleList, t->m_eNewsType);
}

// Descrambling eight bytes a step gives what the byte-at-a-time rule gives, at
// every length and start; a text ends at its first U+0000 wherever it lies.
TEST(NewsDecoding, DescrambleAndTextEndMatchTheBytewiseRules) {
  const NewsScrambleKey key = GetNewsScrambleKey();
  std::vector<unsigned char> bytes(64);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
  for (long start : {0L, 1L, 3L}) {
    for (long n = 0; n + start <= 60; ++n) {
      std::vector<unsigned char> got = bytes, want = bytes;
      DescrambleNewsBody(got.data() + start, n);
      for (long i = 0; i < n; ++i) {
        unsigned char& b = want[static_cast<size_t>(start + i)];
        b = static_cast<unsigned char>(((b << 4) | (b >> 4)) ^ key[static_cast<size_t>(i % 8)]);
      }
      EXPECT_EQ(got, want) << "start " << start << ", length " << n;
    }
  }
  const std::u16string list = NewsServerPeer::TitleListText(3, 0, 2, 1709541000);  // at 2024-03-04 16:30 (+8)
  for (unsigned char encoding : {NewsServerPeer::kPlain, NewsServerPeer::kScrambledZlib}) {
    // the end at every place of a step of the search (sixteen characters), twice over
    for (size_t back = 0; back < 40; ++back) {
      const size_t cut = list.size() - back;
      std::u16string text = list;
      text[cut - 1] = u'\0';
      text += u"tail\x01";
      Decoded d = Unpack(NewsServerPeer::Packet(51, 7, encoding, text));
      auto* t = dynamic_cast<CMmiNewsRespTitleList*>(d.object.get());
      ASSERT_NE(nullptr, t) << "cut " << cut;
      EXPECT_TRUE(t->m_StrContent == Text(list.substr(0, cut - 1))) << "cut " << cut;
    }
  }
}

TEST(NewsDecoding, ScrambledWithAnotherKeyFails) {
  NewsServerPeer::Key other = NewsServerPeer::kDefaultKey;
  other[3] ^= 0xFF;
  std::string p = NewsServerPeer::Packet(51, 7, NewsServerPeer::kScrambledZlib, Desk().TitleList(3, 0, 2), other);
  EXPECT_EQ(-1, Unpack(p).result);
  // the key is a setting: with the server's key the same packet decodes
  NewsScrambleKey saved = GetNewsScrambleKey();
  SetNewsScrambleKey(other);
  EXPECT_EQ(static_cast<long>(p.size()), Unpack(p).result);
  SetNewsScrambleKey(saved);
  EXPECT_TRUE(SetNewsScrambleKeyText(u"3CA517E2689B4DF1"));
  EXPECT_EQ(GetDefaultNewsScrambleKey(), GetNewsScrambleKey());
  EXPECT_FALSE(SetNewsScrambleKeyText(u"3CA5"));
}

TEST(NewsDecoding, AnswersAreClassified) {
  struct Case {
    uint16_t command;
    std::u16string text;
    int type;  // expected news type, 0 for none
  } cases[] = {
      {51, DeskContent(), ENTRespNewsContent},
      {51, u"1\x01" u"1\x01" u"2\x01" u"InfoIndex\x01" u"InfoType\x01" u"DataType\x01" u"4\x01" u"6\x01" u"1\x01",
       ENTRespTitleList},
      {51, u"0\x01" u"1\x01" u"1\x01" u"InfoType\x01" u"2\x01", ENTRespF10},
      {51, u"0\x01" u"1\x01" u"1\x01" u"InfoType\x01" u"4\x01", ENTRespLandMine},
      {51, u"0\x01" u"1\x01" u"1\x01" u"InfoType\x01" u"5\x01", ENTRespCodeIndex},
      {51, u"0\x01" u"1\x01" u"2\x01" u"InfoType\x01" u"DataType\x01" u"6\x01" u"9\x01", 0},
      {51, u"0\x01" u"1\x01" u"1\x01" u"InfoType\x01" u"3\x01", 0},
      {150, u"0\x01" u"1\x01" u"2\x01" u"InfoType\x01" u"Title\x01" u"6\x01" u"T\x01", ENTPushNewsTitle},
      {150, u"0\x01" u"1\x01" u"1\x01" u"InfoType\x01" u"2\x01", 0},
      {50, u"list", ENTRespNewsList},
      {200, u"busy", ENTRespErrMsg},
      {100, u"", 0},
      {77, u"", 0},
      // an unknown key name is skipped
      {51, u"1\x01" u"1\x01" u"1\x01" u"Whatever\x01" u"InfoType\x01" u"x\x01" u"2\x01", ENTRespF10},
  };
  for (const Case& c : cases) {
    std::string p = NewsServerPeer::Packet(c.command, 1, NewsServerPeer::kPlain, c.text);
    Decoded d = Unpack(p);
    ASSERT_EQ(static_cast<long>(p.size()), d.result) << c.command;
    if (!c.type) {
      EXPECT_EQ(nullptr, d.object) << c.command;
      continue;
    }
    ASSERT_NE(nullptr, d.object) << c.command;
    EXPECT_EQ(c.type, d.object->m_eNewsType);
  }
  Decoded err = Unpack(NewsServerPeer::Packet(200, 1, NewsServerPeer::kPlain, u"busy"));
  auto* e = dynamic_cast<CMmiNewsRespErrMsg*>(err.object.get());
  ASSERT_NE(nullptr, e);
  EXPECT_TRUE(e->m_StrErrMsg == u"busy");
  Decoded full = Unpack(NewsServerPeer::Packet(51, 1, NewsServerPeer::kZlib, DeskContent()));
  auto* c = dynamic_cast<CMmiNewsRespNewsContent*>(full.object.get());
  ASSERT_NE(nullptr, c);
  EXPECT_TRUE(c->m_StrContent == Text(DeskContent()));
}

std::vector<CString> g_lines;
void Capture(const CString& line) { g_lines.push_back(line); }

TEST(NewsDecoding, AnswerWithoutInfoTypeIsLoggedAndConsumed) {
  g_lines.clear();
  NewsLogSink old = SetNewsLogSink(&Capture);
  std::u16string text = u"0\x01" u"1\x01" u"1\x01" u"Title\x01" u"x\x01";
  std::string p = NewsServerPeer::Packet(51, 1, NewsServerPeer::kPlain, text);
  Decoded d = Unpack(p);
  SetNewsLogSink(old);
  EXPECT_EQ(static_cast<long>(p.size()), d.result);
  EXPECT_EQ(nullptr, d.object);
  ASSERT_EQ(1u, g_lines.size());
  EXPECT_EQ(0, g_lines[0].Find(u"@@@N"));
}

TEST(NewsDecoding, FieldTextParsing) {
  long it = -1, dt = -1;
  EXPECT_EQ(-1, ParseNewsFieldText(u"", it, dt));
  EXPECT_EQ(-1, ParseNewsFieldText(nullptr, it, dt));
  EXPECT_EQ(-1, ParseNewsFieldText(u"0\x01" u"1\x01" u"1\x01" u"Unknown\x01" u"1\x01", it, dt));  // column name
  EXPECT_EQ(-1, ParseNewsFieldText(u"0\x01" u"1", it, dt));                                        // no separator
  EXPECT_EQ(-1, ParseNewsFieldText(u"1\x01" u"0\x01" u"0\x01" u"InfoIndex\x01" u"x\x01", it, dt));  // index not a number
  it = dt = -1;
  EXPECT_EQ(1, ParseNewsFieldText(u"0\x01" u"1\x01" u"2\x01" u"DataType\x01" u"InfoType\x01" u"no\x01" u"6\x01", it, dt));
  EXPECT_EQ(6, it);
  EXPECT_EQ(-1, dt);  // a non-numeric data type is ignored
  std::u16string longField(1024, u'a');
  EXPECT_EQ(-1, ParseNewsFieldText((longField + u"\x01").c_str(), it, dt));

  EXPECT_EQ(123, ParseNewsNumber(u"123"));
  EXPECT_EQ(0, ParseNewsNumber(u""));
  EXPECT_EQ(-1, ParseNewsNumber(u"-1"));
  EXPECT_EQ(-1, ParseNewsNumber(u"+1"));
  EXPECT_EQ(-1, ParseNewsNumber(u" 1"));
  EXPECT_EQ(-1, ParseNewsNumber(u"1a"));
  EXPECT_EQ(-1, ParseNewsNumber(nullptr));
  EXPECT_EQ(2147483647, ParseNewsNumber(u"2147483647"));
  for (const char16_t* beyond : {u"2147483648", u"2147483650", u"21474836470", u"9999999999"})
    EXPECT_EQ(-1, ParseNewsNumber(beyond)) << "beyond 2^31 - 1";
  EXPECT_TRUE(IsNewsKeyName(u"Code"));
  EXPECT_FALSE(IsNewsKeyName(u"Title"));
  EXPECT_TRUE(IsNewsFieldName(u"ConLen"));
  EXPECT_FALSE(IsNewsFieldName(u"Count"));
  EXPECT_FALSE(IsNewsFieldName(u"ConLem"));  // as long as a name, its last character another
}

TEST(NewsDecoding, DecodeBody) {
  unsigned char src[4] = {1, 2, 3, 4}, dst[4];
  long n = 0;
  EXPECT_EQ(1u, DecodeNewsBody(0, src, 4, 4, dst, n));
  EXPECT_EQ(4, n);
  EXPECT_EQ(0u, DecodeNewsBody(0, src, 4, 3, dst, n));
  EXPECT_EQ(0u, DecodeNewsBody(2, src, 4, 4, dst, n));
  EXPECT_EQ(0u, DecodeNewsBody(1, src, 4, 4, dst, n));
}

// A compressed body decodes whole, or not at all.
TEST(NewsDecoding, ACompressedBodyDecodesExactlyOrIsRefused) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "Wren harbour note " + std::to_string(i * 7919 % 1000) + "; ";
  std::vector<unsigned char> packed(compressBound(text.size()));
  uLongf packedLength = packed.size();
  ASSERT_EQ(Z_OK, compress(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(text.data()), text.size()));
  packed.resize(packedLength);
  struct Row {
    const char* what;
    std::vector<unsigned char> body;
    long room;
    bool decodes;
  };
  std::vector<unsigned char> flipped = packed, cut = packed, trailed = packed;
  flipped.back() ^= 0x01;  // the check sum
  cut.resize(cut.size() / 2);
  trailed.push_back(0x5A);
  const long whole = static_cast<long>(text.size());
  const Row rows[] = {
      {"the body", packed, whole, true},
      {"with room to spare", packed, whole + 100, true},
      {"a byte after its end", trailed, whole, true},
      {"room one short", packed, whole - 1, false},
      {"its check sum flipped", flipped, whole, false},
      {"cut in half", cut, whole, false},
  };
  for (const Row& r : rows) {
    std::vector<unsigned char> out(static_cast<size_t>(whole + 100), 0);
    long n = -1;
    const unsigned long ok =
        DecodeNewsBody(1, r.body.data(), static_cast<long>(r.body.size()), r.room, out.data(), n);
    EXPECT_EQ(ok, r.decodes ? 1u : 0u) << r.what;
    if (r.decodes) {
      EXPECT_EQ(n, whole) << r.what;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(n)), text) << r.what;
    } else {
      EXPECT_EQ(n, 0) << r.what;
    }
  }
}

}  // namespace
