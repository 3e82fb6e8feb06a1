// The position gauge and the institutional cost view in the running
// terminal: opened by their commands on a page of their own, they ask for the
// daily bars of their merch from the data centre logged in to the loopback
// quote server and evaluate their shipped formulas over them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cfloat>
#include <filesystem>
#include <functional>
#include <memory>

#include "CalchubHarness.h"
#include "DailyFormula.h"
#include "FaceScheme.h"
#include "FormulaLib.h"
#include "PathFactory.h"
#include "StringHelper.h"
#include "IndexOutArray.h"
#include "IoViewMainCost.h"
#include "IoViewManager.h"
#include "IoViewPositions.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "LoggedInFrameTestSupport.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "QintorView.h"
#include "QuoteServer.h"
#include "WindowPaint.h"
#include "tinyxml.h"

namespace gaugesframe {

TEST(DailyFormulaValues, TheLastValidValueOfEachNamedLineAndTheCap) {
  auto r = std::make_unique<T_IndexOutArray>();
  r->iIndexNum = 3;
  auto line = [&](int i, const char16_t* name, std::vector<float> v) {
    r->index[i].StrName = name;
    r->index[i].iPointNum = static_cast<int>(v.size());
    r->index[i].pPoint = new float[v.size() + 1];
    std::copy(v.begin(), v.end(), r->index[i].pPoint);
  };
  line(0, u"工作线", {10.f, 20.f});
  line(1, u"工作线", {30.f, 45.4f, FLT_MAX});  // a later line of the name wins; empty tail skipped
  line(2, u"长期", {});
  auto v = dailyformula::LastValues(*r, {u"工作线", u"长期"});
  EXPECT_FLOAT_EQ(v.at(u"工作线"), 45.4f);
  EXPECT_EQ(v.count(u"长期"), 0u) << "an empty line gives no value (not 0)";

  const struct {
    float in, needle;
  } cases[] = {{75.f, 60.f}, {60.f, 60.f}, {45.4f, 45.4f}, {-3.f, -3.f}, {60.0001f, 60.f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(CIoViewPositions::NeedleFor(c.in), c.needle) << c.in;

  // heights: the farthest level lies on an edge, equal ones on the middle
  EXPECT_FLOAT_EQ(CIoViewMainCost::RelativeHeight(12.f, 10.f, 4.f), 0.f);
  EXPECT_FLOAT_EQ(CIoViewMainCost::RelativeHeight(8.f, 10.f, 4.f), 1.f);
  EXPECT_FLOAT_EQ(CIoViewMainCost::RelativeHeight(10.f, 10.f, 0.f), 0.5f);
}

class FormulaGauges : public mftest::LoggedInFrameTest {
 protected:
  void SetUp() override {
    LoggedInFrameTest::SetUp();
    // the installation's formulas
    CFormulaLib::DelInstance();
    CFormulaLib::instance();
    ASSERT_NO_FATAL_FAILURE(StartLoggedInFrame());
  }
  void TearDown() override {
    LoggedInFrameTest::TearDown();
    CFormulaLib::DelInstance();
  }
  template <class T>
  T* OpenByCommand(UINT nId) {
    CMPIChildFrame* page = OpenPage(1);
    if (!page) return nullptr;
    m_pFrame->SendMessage(WM_COMMAND, nId, 0);
    mftest::Pump();
    CIoViewManager& m = PaneOf(page)->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<T*>(m.GetView(i))) {
        m.SetCurTab(i);
        v->MoveWindow(0, 0, 360, 280);
        return v;
      }
    return nullptr;
  }
  std::filesystem::path Shot(const std::string& name) {
    const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(dir);
    return dir / (name + "_" + std::to_string(::getpid()) + ".png");
  }
  static bool HasDailyBars(CMerch* m) {
    long i = -1;
    CMerchKLineNode* n = nullptr;
    return m && m->FindMerchKLineNode(EKTBDay, i, n) && n && n->m_KLines.GetSize() > 0;
  }
  // The i-th A share of the first exchange (market 1), as the market lists them.
  static constexpr int kShares = 1;
  CString ShareCode(size_t i) const { return qtstr::FromUtf8(m_pQuotes->Market().MerchsOf(kShares).at(i)->code); }
};

TEST_F(FormulaGauges, PositionGaugeAsksForItsBarsAndShowsNothingForANewMerch) {
  ASSERT_EQ(FindIoViewTypeInfoById(33403)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewPositions));
  auto* v = OpenByCommand<CIoViewPositions>(33403);
  ASSERT_NE(v, nullptr) << "command 33403 made no gauge";
  // opened on the page's merch: the meter shows nothing until that merch's bars are in, then its value
  CMerch* page = v->GetCurrentMerch();
  EXPECT_EQ(v->GetMeter().IsWindowVisible(), v->HasValue());
  if (v->HasValue()) {
    ASSERT_TRUE(HasDailyBars(page)) << "a value before the bars";
    std::unique_ptr<T_IndexOutArray> r(dailyformula::EvaluateDaily(page, u"仓位统计"));
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(v->GetNeedle(), CIoViewPositions::NeedleFor(dailyformula::LastValues(*r, {u"工作线"}).at(u"工作线")));
  }
  CMerch* a = v->FindMerchByKey(kShares, ShareCode(10));
  CMerch* b = v->FindMerchByKey(kShares, ShareCode(11));
  ASSERT_TRUE(a && b);
  ASSERT_FALSE(HasDailyBars(a));
  v->OnVDataMerchChanged(a->m_iMarketId, a->m_StrMerchCode, a);
  ASSERT_TRUE(PumpUntil([&] { return v->HasValue(); })) << "alone on its page the gauge got no bars";
  EXPECT_LE(v->GetNeedle(), 60.f);
  EXPECT_GE(v->GetNeedle(), 0.f);
  EXPECT_TRUE(v->GetMeter().IsWindowVisible());
  CRect client, meter;
  v->GetClientRect(&client);
  v->GetMeter().GetWindowRect(&meter);
  EXPECT_EQ(meter.Size(), client.Size()) << "the meter covers the view";
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, Shot("positions_gauge").u16string().c_str()));

  // another merch: the first one's needle is not shown for it
  v->OnVDataMerchChanged(b->m_iMarketId, b->m_StrMerchCode, b);
  if (!HasDailyBars(b)) {
    EXPECT_FALSE(v->HasValue());
  }
  ASSERT_TRUE(PumpUntil([&] { return v->HasValue(); }));
  // a K-line notice of another merch changes nothing
  const float before = v->GetNeedle();
  v->OnVDataMerchKLineUpdate(a, 0);
  EXPECT_FLOAT_EQ(v->GetNeedle(), before);
}

TEST_F(FormulaGauges, CostViewShowsTheFourLevelsOfItsMerchOnly) {
  ASSERT_EQ(FindIoViewTypeInfoById(33409)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewMainCost));
  auto* v = OpenByCommand<CIoViewMainCost>(33409);
  ASSERT_NE(v, nullptr) << "command 33409 made no cost view";
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, Shot("main_cost_empty").u16string().c_str()));
  // the initial figures are no merch's: nothing, or the page's merch's once its bars are in
  const char16_t* names[4] = {u"超短期", u"短期", u"中期", u"长期"};
  if (v->HasValues()) {
    ASSERT_TRUE(HasDailyBars(v->GetCurrentMerch())) << "values before the bars";
    std::unique_ptr<T_IndexOutArray> r(dailyformula::EvaluateDaily(v->GetCurrentMerch(), u"个股机构成本"));
    ASSERT_NE(r, nullptr);
    const auto values = dailyformula::LastValues(*r, {u"超短期", u"短期", u"中期", u"长期"});
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v->GetCost(i), values.at(names[i])) << i;
  }
  CMerch* a = v->FindMerchByKey(kShares, ShareCode(12));
  ASSERT_NE(a, nullptr);
  v->OnVDataMerchChanged(a->m_iMarketId, a->m_StrMerchCode, a);
  ASSERT_TRUE(PumpUntil([&] { return v->HasValues(); })) << "alone on its page the view got no bars";
  std::unique_ptr<T_IndexOutArray> r(dailyformula::EvaluateDaily(a, u"个股机构成本"));
  ASSERT_NE(r, nullptr);
  const auto values = dailyformula::LastValues(*r, {u"超短期", u"短期", u"中期", u"长期"});
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v->GetCost(i), values.at(names[i])) << i;
  EXPECT_GT(v->GetPrice(), 0.f);
  // each dot on the side of the line its level is on
  for (int i = 0; i < 4; ++i) {
    const CPoint p = v->GetCostPoint(i);
    if (v->GetCost(i) > v->GetPrice() + 1e-4f) {
      EXPECT_LT(p.y, v->GetPriceLineY()) << i;
    } else if (v->GetCost(i) < v->GetPrice() - 1e-4f) {
      EXPECT_GT(p.y, v->GetPriceLineY()) << i;
    }
    EXPECT_TRUE(p.y >= v->GetChartRect().top && p.y <= v->GetChartRect().bottom) << i;
  }
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, Shot("main_cost").u16string().c_str()));

  // the element round trip; one without a type is refused
  const CString xml = v->ToXml();
  EXPECT_GE(xml.Find(u"IoViewType=\"IoViewMainCost\""), 0);
  EXPECT_GE(xml.Find(u"MerchCode=\"" + a->m_StrMerchCode + u"\""), 0);
  TiXmlDocument bad;
  bad.Parse(("<IoView MerchCode=\"" + qtstr::ToUtf8(a->m_StrMerchCode) + "\" MakretId=\"1\"/>").c_str());
  EXPECT_FALSE(v->FromXml(bad.RootElement()));
  EXPECT_GE(v->GetDefaultXml().Find(u"MakretId=\"-1\""), 0);
}

}  // namespace gaugesframe
