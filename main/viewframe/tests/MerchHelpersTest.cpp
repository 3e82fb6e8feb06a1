// The views' merch and market helpers: trading sessions of several markets
// merged and the two-minute grace after a close, the adjustment mode, user
// marks and the size limits of the weight file.
#include <fstream>

#include "Breed.h"
#include "Market.h"
#include "Merch.h"
#include "ViewFrameTestSupport.h"

using namespace vftest;

namespace {

class MerchHelpers : public ViewFrameTest {};

CGmtTime Day() { return CGmtTime(2026, 3, 10, 10, 0, 0); }

// A market trading on Day(), with sessions given in minutes of the day.
struct T_SimMarket {
  CBreed breed;
  CMarket market{breed};
  CMerch* merch = nullptr;
  T_SimMarket(int id, std::initializer_list<std::pair<int, int>> sessions) {
    market.m_MarketInfo.m_iMarketId = id;
    CGmtTime midnight = Day();
    SaveDay(midnight);
    market.m_MarketInfo.m_aRecentTradingDays.Add(static_cast<DWORD>(midnight.GetTime()));
    for (auto [o, c] : sessions) {
      T_OpenCloseTime t;
      t.m_iTimeOpen = o;
      t.m_iTimeClose = c;
      market.m_MarketInfo.m_aOCTimes.Add(t);
    }
    CMerchInfo info;
    info.m_iMarketId = id;
    info.m_StrMerchCode = u"880011";
    market.AddMerch(info);
    long index = 0;
    market.FindMerch(u"880011", index, merch);
  }
};

TEST_F(MerchHelpers, SessionsOfSeveralMarketsMergeWhereTheyOverlap) {
  T_SimMarket a(2001, {{570, 690}, {780, 900}});  // 9:30-11:30, 13:00-15:00
  T_SimMarket b(2002, {{540, 705}});              // 9:00-11:45
  ASSERT_NE(a.merch, nullptr);
  ASSERT_NE(b.merch, nullptr);
  const CGmtTime day = Day();
  CArray<CMerch*> merchs;
  merchs.Add(a.merch);
  merchs.Add(b.merch);
  CArray<CGmtTime> sessions;
  CIoViewBase::CollectSessionTimes(day, merchs, sessions);
  CMarketIOCTimeInfo ia, ib;
  ASSERT_TRUE(a.market.GetSpecialTradingDayTime(day, ia, CMerchInfo()));
  ASSERT_TRUE(b.market.GetSpecialTradingDayTime(day, ib, CMerchInfo()));
  // a's morning lies inside b's: the pair widens to b's; the afternoon stays
  ASSERT_EQ(sessions.GetSize(), 4);
  EXPECT_EQ(sessions[0].GetTime(), ib.m_aOCTimes[0].GetTime());
  EXPECT_EQ(sessions[1].GetTime(), ib.m_aOCTimes[1].GetTime());
  EXPECT_EQ(sessions[2].GetTime(), ia.m_aOCTimes[2].GetTime());
  EXPECT_EQ(sessions[3].GetTime(), ia.m_aOCTimes[3].GetTime());

  const int64_t close = sessions[3].GetTime(), open = sessions[0].GetTime();
  const struct {
    int64_t t;
    bool in;
  } times[] = {{open - 1, false}, {open, true}, {close, true}, {close + 120, true}, {close + 121, false}};
  for (const auto& k : times) EXPECT_EQ(CIoViewBase::IsTimeInSessions(sessions, CGmtTime(k.t)), k.in) << k.t - close;
}

TEST_F(MerchHelpers, TheAdjustmentModeStaysInItsRange) {
  const struct { int set, got; } cases[] = {{1, 1}, {0, 0}, {5, 2}, {-1, 2}, {2, 2}};
  for (const auto& c : cases) {
    SetWeightMode(c.set);
    EXPECT_EQ(GetWeightMode(), c.got) << c.set;
  }
  calchubtest::T_LooseMerch m;
  m.market.m_MarketInfo.m_iMarketType = 1;
  EXPECT_TRUE(IsStockMerch(&m.merch));
  m.market.m_MarketInfo.m_iMarketType = 7;
  EXPECT_FALSE(IsStockMerch(&m.merch));
  EXPECT_EQ(GetMerchReportType(nullptr), 4);
}

TEST_F(MerchHelpers, MarksShowByTypeAndSevenAndAboveAreNotShown) {
  CMPIChildFrame* f = OpenPage();
  CQintorView* pane = PaneWithViews(f, {u"甲"});
  CIoViewBase* v = pane->GetManager().GetView(0);
  const struct {
    int type;
    bool valid;
    const char16_t* text;
  } cases[] = {{0, true, u"T"}, {3, true, u"注意"}, {6, true, u"注意"}, {7, false, u""}};
  for (const auto& c : cases) {
    T_MarkData mark;
    mark.m_iMarkType = c.type;
    mark.m_StrTip = u"注意";
    T_MarkDisplay d;
    EXPECT_EQ(v->GetMarkDisplay(mark, d), c.valid) << c.type;
    EXPECT_EQ(d.m_StrText, CString(c.text));
    if (c.valid) {
      EXPECT_EQ(d.m_clr, v->GetIoViewColor(32 - c.type));
    }
  }
}

TEST_F(MerchHelpers, TheWeightFileIsReadUpToItsSizeLimit) {
  calchubtest::T_LooseMerch m;
  const auto path = InstallDir() / "weight.wgt";
  m_pDesk->m_StrWeightPath = qtstr::FromUtf8(path.string());
  for (const auto& [size, read] : std::vector<std::pair<size_t, bool>>{{102400, true}, {102401, false}, {0, false}}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, '\x11');
    CArray<CWeightData> weights;
    DWORD sum = 7;
    ReadMerchWeightFile(&m.merch, weights, sum);
    EXPECT_EQ(sum != 0, read) << size;
  }
  CArray<CWeightData> weights;
  DWORD sum = 7;
  EXPECT_FALSE(ReadMerchWeightFile(nullptr, weights, sum));
  EXPECT_EQ(sum, 0u);
  m_pDesk->m_StrWeightPath = qtstr::FromUtf8((InstallDir() / "none.wgt").string());
  EXPECT_FALSE(ReadMerchWeightFile(&m.merch, weights, sum));
}

}  // namespace
