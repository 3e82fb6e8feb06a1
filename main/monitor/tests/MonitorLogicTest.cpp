// The calculators' rules that need no data centre: the push table, the
// main-force store and settings text, the radar's conditions and results,
// the day files' names and records.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "CalchubHarness.h"
#include "DlgMainMontiorInfo.h"
#include "EtcXmlConfig.h"
#include "FinanceData.h"
#include "MarketData.h"
#include "MarketRadarCalc.h"
#include "ReportHeaderPushed.h"
#include "TempInstall.h"
#include "TextCoding.h"

namespace {

// An empty list sets no bit, the case of a quote that pushes nothing.
T_QuotePushFlag Bits(std::initializer_list<int> bits) {
  T_QuotePushFlag f;
  for (int b : bits) f.SetBit(b);
  return f;
}

// Each row gives a column kind, the futures flag, the bits set and the expected answer. Rows come
// in contrasting groups: kind 4 with bit 8 is pushed for a future and not otherwise, kind 24
// accepts bit 52 or bit 88 but not their neighbour 53, and kinds 18, 33 and 121 count as pushed
// with no bit at all.
TEST(ReportHeaderPushed, TableOfColumnsAndBits) {
  struct Case {
    int kind;
    bool future;
    std::initializer_list<int> bits;
    bool pushed;
  };
  // clang-format off
  const Case cases[] = {
      {4, true, {8}, true}, {4, false, {8}, false}, {3, false, {7}, true}, {3, false, {8}, false},
      {18, false, {}, true}, {33, false, {}, true}, {121, false, {}, true}, {0, false, {1, 2, 3}, false},
      {92, false, {74}, true}, {92, false, {73}, false}, {107, false, {50}, true}, {107, false, {49}, false},
      {24, false, {52}, true}, {24, false, {88}, true}, {24, false, {53}, false}, {38, false, {20}, true},
      {38, false, {1}, true}, {124, false, {72}, true}, {123, false, {72}, false}, {125, false, {1}, false},
      {26, false, {24}, true}, {16, false, {4}, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    const T_QuotePushFlag f = Bits(c.bits);
    EXPECT_EQ(IsReportHeaderPushed(c.kind, c.future, &f) != 0, c.pushed) << "kind " << c.kind;
  }
  // Without a flag table the answer is false for kinds 0 to 129, even for 18, 33 and 121, which
  // need no bit above. The null check therefore has to come before the kinds that need none.
  for (int kind = 0; kind < 130; ++kind) EXPECT_FALSE(IsReportHeaderPushed(kind, TRUE, nullptr));
}

// Two merchs in the range of one panel without a parent window. The range holds plain pointers to
// them, so they are declared before the panel and are destroyed after it.
class MainForce : public ::testing::Test {
 protected:
  calchubtest::T_LooseMerch a, b;
  CDlgMainMontiorInfo info{nullptr};
  void SetUp() override {
    a.merch.m_StrMerchCode = u"600001";
    b.merch.m_StrMerchCode = u"600002";
    info.m_aRangeMerchs.Add(&a.merch);
    info.m_aRangeMerchs.Add(&b.merch);
  }
  // The record names a.merch whichever merch a test later passes to AddRecord beside it.
  T_MMRecord Rec(int t, float price, float vol, char dir = 'A') {
    T_MMRecord r;
    r.m_pMerch = &a.merch;
    r.m_iTime = t;
    r.m_fPrice = price;
    r.m_fVolume = vol;
    r.m_cDirection = dir;
    return r;
  }
};

// The indexes are changed step by step and keep their values, so each expectation depends on the
// settings left by the lines before it. Direction index 2 lets every tested letter through, 0
// takes 'A' and refuses 'X', and 1 refuses 'A'.
TEST_F(MainForce, ConditionsOfDirectionItemAndThreshold) {
  info.m_fThreshold = 100;
  info.m_iDirectionIndex = 2;
  EXPECT_TRUE(info.MatchesCondition(Rec(1, 1, 101, 'X')));
  info.m_iDirectionIndex = 0;
  EXPECT_FALSE(info.MatchesCondition(Rec(1, 1, 101, 'X')));
  EXPECT_TRUE(info.MatchesCondition(Rec(1, 1, 101, 'A')));
  info.m_iDirectionIndex = 1;
  EXPECT_FALSE(info.MatchesCondition(Rec(1, 1, 101, 'A')));
  info.m_iDirectionIndex = 2;
  EXPECT_FALSE(info.MatchesCondition(Rec(1, 1, 100)));  // equal fails both volume conditions
  info.m_iConditionIndex = 1;
  EXPECT_FALSE(info.MatchesCondition(Rec(1, 1, 100)));
  info.m_iItemIndex = 1;  // amount
  // Price 2 times volume 49 is 98, which is under the threshold of 100. Condition index 1, still
  // set from above, asks for less.
  EXPECT_TRUE(info.MatchesCondition(Rec(1, 2, 49)));
  info.m_iItemIndex = 2;  // market value: needs finance data; equality passes "greater"
  info.m_iConditionIndex = 0;
  EXPECT_FALSE(info.MatchesCondition(Rec(1, 2, 49)));
  CFinanceDataNew finance;
  finance.m_fTotalShares = 10;
  CRealtimePrice price;
  price.m_fPriceNew = 10;
  // The two figures are locals of this test, while the merch belongs to the fixture and outlives
  // them. Its own pointers are put back at the end, or it would be torn down pointing at dead
  // objects. Only EXPECT is used in between, so a failed check can't skip that step.
  CFinanceDataNew* ownFinance = a.merch.m_pFinanceDataNew;
  CRealtimePrice* ownPrice = a.merch.m_pRealtimePrice;
  a.merch.m_pFinanceDataNew = &finance;
  a.merch.m_pRealtimePrice = &price;
  // 10 shares at a price of 10 make exactly 100, equal to the threshold. Equality passes for
  // condition index 0 and fails for index 1, unlike volume, where it failed both.
  EXPECT_TRUE(info.MatchesCondition(Rec(1, 2, 49)));
  info.m_iConditionIndex = 1;
  EXPECT_FALSE(info.MatchesCondition(Rec(1, 2, 49)));
  a.merch.m_pFinanceDataNew = ownFinance;
  a.merch.m_pRealtimePrice = ownPrice;
}

// The store is ordered by time and trimmed from its late end after an insertion. Times 10 to 4990
// fill it with 499 records. A 500th at 100000 is itself the latest and goes; one at 5 stays and
// pushes out 4990, which leaves 4980 as the last.
TEST_F(MainForce, TheStoreKeepsAtMost499AfterAnInsertion) {
  // The result tells whether a row was made, not whether the record was kept: these records are
  // stored and the answer is still false, because they are not live.
  for (int t = 1; t <= 499; ++t) EXPECT_FALSE(info.AddRecord(&a.merch, Rec(t * 10, 1, 1), false));
  EXPECT_EQ(info.m_setRecords.size(), 499u);
  info.AddRecord(&a.merch, Rec(100000, 1, 1), false);  // later than all: dropped at once
  EXPECT_EQ(info.m_setRecords.size(), 499u);
  EXPECT_EQ(std::prev(info.m_setRecords.end())->m_iTime, 4990);
  info.AddRecord(&a.merch, Rec(5, 1, 1), false);  // earlier: kept, the latest goes
  EXPECT_EQ(info.m_setRecords.size(), 499u);
  EXPECT_EQ(info.m_setRecords.begin()->m_iTime, 5);
  EXPECT_EQ(std::prev(info.m_setRecords.end())->m_iTime, 4980);
  // outside the range, or live: the live record gives a row
  calchubtest::T_LooseMerch outside;
  // The record names a.merch, which is in the range, so it is the merch argument that gets it
  // refused.
  EXPECT_FALSE(info.AddRecord(&outside.merch, Rec(1, 1, 1), true));
  EXPECT_TRUE(info.AddRecord(&b.merch, Rec(1, 1, 1), true));
  // One row in all: the 501 records added before with the live flag off left none.
  EXPECT_EQ(info.m_aListRows.size(), 1u);
}

// Settings and rows are written as text, parsed by TinyXML and read into a second panel. The names
// carry quotes, ampersands and angle brackets, so the text stays well formed only if both writers
// escape them.
TEST_F(MainForce, SettingsAndRowsRoundTripWithMarkupInNames) {
  info.m_iRangeKind = 1;
  info.m_iRangeId = -2;
  info.m_StrRangeName = u"大\"众&<b>'块";
  info.m_iDirectionIndex = 1;
  info.m_iItemIndex = 2;
  info.m_iConditionIndex = 1;
  info.m_fThreshold = 12.5f;
  info.m_iSound = 1;
  // 150 rows are more than the writer puts out, which makes its limit of 100 visible below.
  for (int i = 0; i < 150; ++i) {
    T_MMdataXml row;
    row.m_StrCode.Format(u"%06d", i);
    // Written raw, this name would close its own attribute, add one called injected and open a
    // further element.
    row.m_StrName = u"x\" injected=\"1\"/><ChildView a=\"&<";
    info.m_aListRows.push_back(row);
  }
  // The settings are attributes and go inside the opening tag; the rows are a child element and go
  // after it.
  const CString xml = u"<IoView" + info.SettingsToXml() + u">" + info.RowsToXml() + u"</IoView>";
  TiXmlDocument doc;
  // The names hold Chinese characters and the parser reads bytes, so the text is turned into UTF-8
  // first.
  doc.Parse(_UnicodeToUtf8(xml.GetString()).c_str());
  ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
  TiXmlElement* root = doc.RootElement();
  EXPECT_EQ(root->Attribute("injected"), nullptr);
  int rows = 0;
  // The rows lie two levels below the root, inside one list element.
  for (TiXmlElement* r = root->FirstChildElement()->FirstChildElement(); r; r = r->NextSiblingElement()) ++rows;
  EXPECT_EQ(rows, 100);
  CDlgMainMontiorInfo back(nullptr);
  back.FromXml(root);
  EXPECT_EQ(back.m_StrRangeName, info.m_StrRangeName);
  EXPECT_EQ(back.m_iRangeKind, 1);
  EXPECT_EQ(back.m_iRangeId, -2);
  EXPECT_EQ(back.m_iDirectionIndex, 1);
  EXPECT_EQ(back.m_iItemIndex, 2);
  EXPECT_EQ(back.m_iConditionIndex, 1);
  EXPECT_FLOAT_EQ(back.m_fThreshold, 12.5f);
  // Reading also fills the threshold's text, with three decimals: 12.5 becomes 12.500.
  EXPECT_EQ(back.m_StrThreshold, u"12.500");
  EXPECT_EQ(back.m_iSound, 1);
  // Rows that were read go to the saved rows and not to the list rows they were written from. The
  // size is asserted because the next line takes the first element.
  ASSERT_EQ(back.m_aSavedRows.GetSize(), 100);
  EXPECT_EQ(back.m_aSavedRows[0].m_StrName, info.m_aListRows[0].m_StrName);
  // an empty list writes no rows; a long name is cut to 127 characters
  CDlgMainMontiorInfo empty(nullptr);
  EXPECT_TRUE(empty.RowsToXml().IsEmpty());
  TiXmlElement e("IoView");
  e.SetAttribute("MM_MarketName", std::string(200, 'n').c_str());
  empty.FromXml(&e);
  EXPECT_EQ(empty.m_StrRangeName.GetLength(), 127);
}

// ---- the radar's conditions ----

class RadarRules : public ::testing::Test {
 protected:
  calchubtest::T_LooseMerch m;
  T_MarketRadarParameter p;
  // Makes a calm merch in which the latest price is the only thing that stands out. High and low
  // lie one beyond the latest and the previous close, so the latest is neither: 10.6 against 10
  // gives a high of 11.6 and a low of 9. The single trade is small, with volume 10 and amount 100.
  CMarketRadarCalc::T_CalcMerchData Entry(float latest, float prev = 10.f) {
    CMarketRadarCalc::T_CalcMerchData e;
    e.m_pMerch = &m.merch;
    e.m_Price.m_fPriceNew = latest;
    e.m_Price.m_fPricePrevClose = prev;
    e.m_Price.m_fPriceOpen = prev;
    e.m_Price.m_fPriceHigh = std::max(latest, prev) + 1;
    e.m_Price.m_fPriceLow = std::min(latest, prev) - 1;
    e.m_Price.m_fVolumeTotal = 1000;
    CTick t;
    t.m_TimeCurrent = CMsTime(CGmtTime(1700000000));
    t.m_fPriceNew = latest;
    t.m_fVolume = 10;
    t.m_fAmount = 100;
    e.m_aTicks.Add(t);
    return e;
  }
};

TEST_F(RadarRules, PriceBreaksFollowTheThresholdsInSinglePrecision) {
  struct Case {
    float latest;
    uint32_t kind;
    int dir;
  };
  // Against a previous close of 10 these are +6 %, +4.99 %, -6 % and no change. Under the default
  // parameters the first and third give a break, up and down; the other two give type 0 with
  // direction 0.
  const Case cases[] = {{10.6f, 64, 1}, {10.499f, 0, 0}, {9.4f, 128, -1}, {10.f, 0, 0}};
  for (const Case& c : cases) {
    const T_MarketRadarResult r = CMarketRadarCalc::Evaluate(Entry(c.latest), p, CGmtTime(1));
    EXPECT_EQ(r.m_uiType, c.kind) << c.latest;
    EXPECT_EQ(r.m_iDirection, c.dir) << c.latest;
  }
}

// Evaluate returns one kind even when several conditions hold, so their order matters. The parts
// of this test share the parameter object, and each one rebuilds its entry before changing it.
TEST_F(RadarRules, TheTableOrderDecidesAndTurnoverZeroKeepsVolumeKindsQuiet) {
  CMarketRadarCalc::T_CalcMerchData e = Entry(10.6f);
  e.m_aTicks[0].m_fAmount = 2000000;  // a huge trade in the last minute too
  // 2044 is the sum of the bits from 4 to 1024. With 4096 added, the bits 1, 2 and 2048 stay off.
  p.m_uiConditions = 2044 | 4096;
  EXPECT_EQ(CMarketRadarCalc::Evaluate(e, p, CGmtTime(1)).m_uiType, 64u);
  // With the price back at the previous close nothing hides the large trade any more, and the same
  // amount of 2000000 now gives kind 512.
  e = Entry(10.f);
  e.m_aTicks[0].m_fAmount = 2000000;
  e.m_aTicks[0].m_eTradeDirection = 2;
  T_MarketRadarResult r = CMarketRadarCalc::Evaluate(e, p, CGmtTime(1));
  EXPECT_EQ(r.m_uiType, 512u);
  EXPECT_EQ(r.m_iDirection, 1);
  // big volumes and orders need the tradable shares (turnover above 0)
  e = Entry(10.f);
  e.m_aTicks[0].m_fVolume = 900;
  e.m_Price.m_astBuyLevels[0].m_fVolume = 900;
  EXPECT_EQ(CMarketRadarCalc::Evaluate(e, p, CGmtTime(1)).m_uiType, 0u);
  // Entry sets a total volume of 1000. If that is 1 % of the tradable shares, there are 100000 of
  // them, and 900 is 0.9 %. With the turnover left at 0 no such share can be worked out.
  e.m_Price.m_afExtValues[CRealtimePrice::ExtValueBit(7) - ERPBExtValueFirst] = 1.f;  // 1 %: 100000 shares
  EXPECT_EQ(CMarketRadarCalc::Evaluate(e, p, CGmtTime(1)).m_uiType, 1024u);
  // two trades are not enough for a new high
  p.m_uiConditions = 1;
  e = Entry(12.f);
  // Entry put the high at 13, one above the latest. At 12 the latest price is the high itself, so
  // the number of trades is all that is still missing: two give nothing, three give kind 1.
  e.m_Price.m_fPriceHigh = 12.f;
  e.m_aTicks.Add(e.m_aTicks[0]);
  EXPECT_EQ(CMarketRadarCalc::Evaluate(e, p, CGmtTime(1)).m_uiType, 0u);
  e.m_aTicks.Add(e.m_aTicks[0]);
  EXPECT_EQ(CMarketRadarCalc::Evaluate(e, p, CGmtTime(1)).m_uiType, 1u);
}

// For kind 256 the name depends on the direction, a fall at -1 and a rise at 1. Kind 2048 has no
// name and gives an empty text.
TEST(RadarNames, KindsAndDirections) {
  T_MarketRadarResult r;
  r.m_uiType = 256;
  r.m_iDirection = -1;
  EXPECT_EQ(CMarketRadarCalc::GetAlarmTypeName(r), u"单笔异跌");
  r.m_iDirection = 1;
  EXPECT_EQ(CMarketRadarCalc::GetAlarmTypeName(r), u"单笔异涨");
  r.m_uiType = 4096;
  EXPECT_EQ(CMarketRadarCalc::GetAlarmTypeName(r), u"连续大量");
  r.m_uiType = 2048;
  EXPECT_TRUE(CMarketRadarCalc::GetAlarmTypeName(r).IsEmpty());
}

// The times 30, 10, 20, 10 must come out as 10, 10, 20, 30.
TEST(RadarNames, SortingByTimeKeepsEqualTimesInMapOrder) {
  calchubtest::T_LooseMerch m[4];
  CMRadarResultMap map;
  const int64_t times[] = {30, 10, 20, 10};
  for (int i = 0; i < 4; ++i)
    map[&m[i].merch] = T_MarketRadarResult{&m[i].merch, CTick(), CGmtTime(times[i]), {}, 0, 1};
  CArray<T_MarketRadarResult> sorted;
  CMarketRadarCalc::SortResultsByTime(map, sorted);
  ASSERT_EQ(sorted.GetSize(), 4);
  for (INT_PTR i = 1; i < 4; ++i) EXPECT_LE(sorted[i - 1].m_TimeDetect.GetTime(), sorted[i].m_TimeDetect.GetTime());
  std::vector<CMerch*> tens;
  // The keys are pointers, so the expected order of the two equal times is read from the map
  // itself rather than taken from the order of insertion.
  for (const auto& [merch, r] : map)
    if (r.m_TimeDetect.GetTime() == 10) tens.push_back(merch);
  EXPECT_EQ(sorted[0].m_pMerch, tens[0]);
  EXPECT_EQ(sorted[1].m_pMerch, tens[1]);
}

// ---- day files ----

TEST(MarketDataFiles, NamesOfRealDaysOnly) {
  // The value is midnight GMT at the start of the day.
  EXPECT_EQ(CMarketData::ParseDayFileName(u"20240105.dat"), CGmtTime(2024, 1, 5, 0, 0, 0).GetTime());
  // Each name breaks one rule: too few or too many digits, a wrong or doubled extension, a path in
  // front, a letter, a 13th month. 20240230 has the right shape but names no day, so the digits
  // are also checked against the calendar. A refused name gives -1.
  for (const char16_t* bad : {u"2024015.dat", u"20240105.txt", u"20240230.dat", u"../../x/20240105.dat",
                              u"2024010a.dat", u"20241305.dat", u"20240105.dat.dat", u"120240105.dat"})
    EXPECT_EQ(CMarketData::ParseDayFileName(bad), -1) << _UnicodeToUtf8(bad);
}

TEST(MarketDataFiles, FiftyBytesGiveTwoRecordsOfTheShownBlocks) {
  qtest::TempDir dir;
  T_BlockDayStat r[2];
  r[0].m_iBlockId = 7634;
  r[0].m_iRise = 5;
  r[1].m_iBlockId = 7702;
  r[1].m_fInflow = 1.5f;
  // A day file is the records' plain memory one after another, so changing the fields or the
  // packing of T_BlockDayStat changes the file format as well.
  std::string bytes(reinterpret_cast<const char*>(r), sizeof(r));
  // Two stray bytes don't make a third record; they are ignored and the file still reads
  // successfully.
  bytes += "xy";
  ASSERT_TRUE(qtest::WriteFile(dir / "20240105.dat", bytes));
  std::vector<T_BlockDayStat> out;
  ASSERT_TRUE(CMarketData::ReadDayFile(CString(_Utf8ToUnicode((dir / "20240105.dat").c_str()).c_str()), out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].m_iRise, 5);
  EXPECT_FLOAT_EQ(out[1].m_fInflow, 1.5f);
  // Both records are complete, but neither block id is among those kept. The read still succeeds,
  // and the vector filled by the first file comes back empty, so old contents don't survive a
  // call.
  r[0].m_iBlockId = 1;
  r[1].m_iBlockId = 7000;
  ASSERT_TRUE(qtest::WriteFile(dir / "20240106.dat", std::string(reinterpret_cast<const char*>(r), sizeof(r))));
  ASSERT_TRUE(CMarketData::ReadDayFile(CString(_Utf8ToUnicode((dir / "20240106.dat").c_str()).c_str()), out));
  EXPECT_TRUE(out.empty());
}

}  // namespace
