/*
 * Checks the binary framing of trade records. A record goes through Writer, is closed into a frame
 * by Finish with a kind and a serial, measured by CutFrame, and read back by Reader from the bytes
 * after kHeadSize. The other test feeds in lengths, counts and texts that are out of bounds, which
 * the reading side must turn down.
 */
#include "TradeFrame.h"

#include <gtest/gtest.h>

using namespace tradeframe;

TEST(TradeFrame, RecordsRoundTripInOrder) {
  T_TradeOpenOrderRequest r;
  r.account = u"ivy.tanager";
  r.commodityCode = u"AGX";
  r.price = u"5.21";
  r.lots = 3;
  r.orderCode = u"B";
  r.kindText2 = u"2";
  r.stopLossPrice = 4.75;
  r.closePositionId = u"P12";
  r.counterpartId = u"柜台甲";
  r.reverseLots = 2;
  Writer w;
  Put(w, r);
  const std::string f = w.Finish(kReqSubmit, 77);
  size_t size = 0;
  uint16_t kind = 0;
  uint32_t serial = 0;
  ASSERT_EQ(CutFrame(f, size, kind, serial), Cut::Whole);
  EXPECT_EQ(size, f.size());
  EXPECT_EQ(kind, kReqSubmit);
  EXPECT_EQ(serial, 77u);
  // size counts the head too, as the check against f.size() shows, so the body is size - kHeadSize
  // bytes.
  Reader rd(f.data() + kHeadSize, size - kHeadSize);
  T_TradeOpenOrderRequest back;
  ASSERT_TRUE(Get(rd, back));
  EXPECT_TRUE(rd.AtEnd());
  EXPECT_EQ(back.account, r.account);
  EXPECT_EQ(back.price, r.price);
  EXPECT_EQ(back.lots, 3);
  EXPECT_EQ(back.stopLossPrice, 4.75);
  EXPECT_EQ(back.closePositionId, u"P12");
  EXPECT_EQ(back.counterpartId, u"柜台甲");
  EXPECT_EQ(back.reverseLots, 2);
  // every proper prefix is partial, never a frame
  for (size_t n = 0; n < f.size(); ++n) EXPECT_EQ(CutFrame(f.substr(0, n), size, kind, serial), Cut::Partial) << n;
}

TEST(TradeFrame, ReadersRefuseWhatIsOutOfBounds) {
  auto le32 = [](uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
  };
  size_t size;
  uint16_t kind;
  uint32_t serial;
  EXPECT_EQ(CutFrame(le32(5) + std::string(6, '\0'), size, kind, serial), Cut::Bad);
  EXPECT_EQ(CutFrame(le32(kMaxFrame + 1), size, kind, serial), Cut::Bad);
  EXPECT_EQ(CutFrame(le32(0xFFFFFFFF), size, kind, serial), Cut::Bad);

  struct Case {
    const char* what;
    std::string body;
  };
  const Case cases[] = {
      {"text longer than the limit", le32(kMaxText + 1) + std::string(kMaxText + 1, 'a')},
      {"text longer than the body", le32(10) + "abc"},
      {"count above the limit", le32(kMaxItems + 1)},
      {"count above the bytes left", le32(50) + "xy"},
      {"invalid UTF-8", le32(2) + "\xC3\x28"},
      {"cut record", le32(3) + "AGX" + le32(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each body is read twice from its start, once as a list and once as a text. It may break the
    // rules for just one of the two, so the test asks that they don't both accept it.
    Reader rd(c.body.data(), c.body.size());
    std::vector<T_TradeQuote> quotes;
    CString text;
    const bool listOk = GetList(rd, quotes);
    Reader rd2(c.body.data(), c.body.size());
    const bool textOk = rd2.Text(text) && rd2.AtEnd();
    EXPECT_FALSE(listOk && textOk);
    EXPECT_TRUE(quotes.empty());
  }
  // a writer cuts an over-long text at a character boundary
  CString longText;
  // The character takes 3 bytes in UTF-8, so this text is three times kMaxText bytes long and
  // kMaxText / 3 whole characters fit.
  for (uint32_t i = 0; i < kMaxText; ++i) longText += u"金";
  Writer w;
  w.Text(longText);
  const std::string f = w.Finish(1, 1);
  Reader rd(f.data() + kHeadSize, f.size() - kHeadSize);
  CString back;
  ASSERT_TRUE(rd.Text(back));
  EXPECT_EQ(back.GetLength(), static_cast<int>(kMaxText / 3));
}
