// The period figures of the big-order views over the real data centre and the
// loopback quote server: what is sent for a list of merchs and a period, and
// which plug-in messages a view of a period takes into its cache.
#include "CalchubHarness.h"
#include "Merch.h"
#include "MmiRespPlugIn.h"
#include "TicksTestSupport.h"
#include "TimeSalePeriodData.h"

using namespace tickstest;

namespace {

// A listener of a period that keeps the figures it takes, as the views do.
class CFigureListener : public CIoViewListner {
 public:
  CFigureListener(CAbsCenterManager& c, int period) : m_center(c), m_period(period) {}
  bool WantsPlugInResp() override { return true; }
  void OnVDataPlugInResp(const CMmiCommBase* pMsg) override {
    CMmiRespPeriodTickEx local;
    if (const auto* records = CTimeSalePeriodData::FiguresOf(pMsg, m_period, local)) m_data.Store(&m_center, *records);
  }
  CAbsCenterManager& m_center;
  int m_period;
  CTimeSalePeriodData m_data;
};

class PeriodData : public TicksTest {};

TEST_F(PeriodData, AListOfMerchsAsksItsFiguresAndPushesUnderThePeriodsCommand) {
  StartQuotes();
  CAbsCenterManager& c = m_pHarness->Center();
  CFigureListener three(c, 3);
  c.AddViewListener(&three);
  CMerch* a = Merch(1, "600000");
  CMerch* b = Merch(1001, "000001");
  ASSERT_TRUE(a && b);
  CMmiReqPeriodTickEx figures;
  CMmiReqPushPlugInMerchData push;
  // a null first entry: the first merch found fills the head
  ASSERT_TRUE(CTimeSalePeriodData::BuildFigureRequests({nullptr, a, b}, 3, figures, push));
  EXPECT_EQ(figures.m_StrMerchCode, a->m_StrMerchCode);
  EXPECT_EQ(figures.m_ucPeriod, 3);
  ASSERT_EQ(figures.m_aPeriodMerchs.GetSize(), 1);
  EXPECT_EQ(push.m_wPushKind, 4);
  EXPECT_EQ(push.m_eCommTypePlugIn, ECTPIReqPushPeriodTickEx3);  // 1055, never 1018
  c.RequestViewData(&figures);
  c.RequestViewData(&push);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return m_pServer->RequestCount(1024) > 0 && m_pServer->RequestCount(1026) > 0; }, 30000));
  const peers::QuoteRequest asked = m_pServer->RequestsOf(1024).back();
  ASSERT_GE(asked.body.size(), 26u);
  EXPECT_EQ(static_cast<uint8_t>(asked.body[12]), 3);  // the period after the first merch
  EXPECT_EQ(static_cast<uint8_t>(asked.body[25]), 3);
  // the answer of the period reaches the listener of that period
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return three.m_data.Count() == 2; }, 30000));
  EXPECT_EQ(three.m_data.Get(a).m_afValues[1],
            m_pServer->OrderFlowFigure(m_pServer->Market().Find(1, "600000")->index, 3, 1));
  c.RemoveViewListener(&three);

  // empty and all-null lists send nothing
  CMmiReqPeriodTickEx none;
  CMmiReqPushPlugInMerchData nonePush;
  EXPECT_FALSE(CTimeSalePeriodData::BuildFigureRequests({}, 1, none, nonePush));
  EXPECT_FALSE(CTimeSalePeriodData::BuildFigureRequests({nullptr}, 1, none, nonePush));

  // an option's code is longer than the requests' ten bytes: cut short it would
  // name another merch, so it is left out
  CMerch* option = Merch(2008, m_pServer->Market().MerchsOf(2008)[0]->code);
  ASSERT_NE(option, nullptr);
  ASSERT_GT(option->m_StrMerchCode.GetLength(), 10);
  CMmiReqPeriodTickEx some;
  CMmiReqPushPlugInMerchData somePush;
  ASSERT_TRUE(CTimeSalePeriodData::BuildFigureRequests({option, b, option, a}, 1, some, somePush));
  EXPECT_EQ(some.m_StrMerchCode, b->m_StrMerchCode);
  ASSERT_EQ(some.m_aPeriodMerchs.GetSize(), 1);
  EXPECT_EQ(some.m_aPeriodMerchs[0].m_StrMerchCode, a->m_StrMerchCode);
  EXPECT_EQ(somePush.m_StrMerchCode, b->m_StrMerchCode);
  ASSERT_EQ(somePush.m_aPushMerchs.GetSize(), 1);
  EXPECT_FALSE(CTimeSalePeriodData::BuildFigureRequests({option}, 1, none, nonePush));
}

TEST(PeriodDataMessages, AViewTakesOnlyTheFiguresOfItsOwnPeriod) {
  T_TickEx rec;
  rec.m_iMarketId = 0;
  rec.m_StrMerchCode = u"600000";
  CMmiRespPeriodTickEx answer3;
  answer3.m_ucPeriod = 3;
  answer3.m_aTickEx.Add(rec);
  CMmiRespPeriodTickEx push10;
  push10.m_eCommTypePlugIn = ECTPIPushPeriodTickEx10;
  push10.m_aTickEx.Add(rec);
  CMmiRespTickEx push1;
  push1.m_eCommTypePlugIn = ECTPIPushTickEx;
  push1.m_aTickEx.Add(rec);
  CMmiRespTickEx day;  // 1011: the capital-flow view's, not a figure message here
  day.m_aTickEx.Add(rec);
  struct Case {
    const CMmiCommBase* msg;
    int period;
    bool taken;
  };
  const Case cases[] = {
      {&answer3, 3, true}, {&answer3, 1, false}, {&answer3, 10, false}, {&push10, 10, true}, {&push10, 1, false},
      {&push1, 1, true},   {&push1, 3, false},   {&day, 1, false},      {nullptr, 1, false},
  };
  for (const Case& c : cases) {
    CMmiRespPeriodTickEx local;
    const auto* got = CTimeSalePeriodData::FiguresOf(c.msg, c.period, local);
    EXPECT_EQ(got != nullptr, c.taken) << c.period;
    if (got) { EXPECT_EQ(got->GetSize(), 1); }
  }
  EXPECT_EQ(CTimeSalePeriodData::PushCommandOf(1), ECTPIReqPushTickEx);
  EXPECT_EQ(CTimeSalePeriodData::PushCommandOf(5), ECTPIReqPushPeriodTickEx5);
  EXPECT_EQ(CTimeSalePeriodData::PushCommandOf(10), ECTPIReqPushPeriodTickEx10);
  EXPECT_EQ(CTimeSalePeriodData::PushCommandOf(7), ECTPIReqPushMerchIndex);
}

}  // namespace
