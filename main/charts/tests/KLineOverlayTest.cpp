// The K-line view's overlaid merchs and Y-axis commands against the real data
// centre: three overlays at most (refused before the axis changes), their
// colours, the entries that follow their nodes, and the pinned axis values of
// the merch's K-line parameter record.
#include <gtest/gtest.h>

#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "SelfDrawCurve.h"
#include "KLineBParam.h"
#include "KLineTestSupport.h"
#include "ChartIndexDialogs.h"
#include "ViewFrameHost.h"
#include "DlgDownLoad.h"
#include "Language.h"
#include "Merch.h"
#include "WindowPaint.h"

namespace klinetest {

namespace {

// The value dialog's stand-in: answers with what the test put here.
struct AxisAnswer {
  bool ok = true;
  bool checked = true;
  float value = 0.f;
  CIoViewKLine::T_AxisValueAsk seen;
  int asked = 0;
};
AxisAnswer g_Answer;

bool AnswerAxisValue(CWnd*, CIoViewKLine::T_AxisValueAsk& ask) {
  g_Answer.seen = ask;
  ++g_Answer.asked;
  ask.bChecked = g_Answer.checked;
  ask.fValue = g_Answer.value;
  return g_Answer.ok;
}

}  // namespace

class KLineOverlayTest : public KLineTest {
 protected:
  void SetUp() override {
    KLineTest::SetUp();
    g_Answer = AxisAnswer{};
    CIoViewKLine::s_pfnAskAxisValue = &AnswerAxisValue;
  }
  void TearDown() override {
    CIoViewKLine::s_pfnAskAxisValue = nullptr;
    // the process-wide store keeps no record of this test's merch
    if (m_pShown) CKLineBParamMgr::Instance().RemoveParam(m_pShown->m_iMarketId, m_pShown->m_StrMerchCode);
    KLineTest::TearDown();
  }
  CTestKLine* ViewWithBars(int iStock) {
    if (!StartServer()) return nullptr;
    CTestKLine* k = MakeKLine(900, 560);
    if (!k) return nullptr;
    CMerch* m = m_pShown = Stock(iStock);
    k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
    k->RequestViewData();
    if (!WaitForKLineBars(k, 100)) return nullptr;
    // the market index the timer may have attended is no node: the view starts with one
    k->RemoveAllSubMerchs();
    return k;
  }
  CMerch* m_pShown = nullptr;
  static COLORREF OverlayColour(CIoViewKLine* k, int iNode) {
    CChartCurve* c = k->m_aOverlays[iNode].pCurve;
    if (!c || !c->GetDrawer() || c->GetDrawer()->GetColors().GetSize() == 0) return COLORREF(-1);
    return c->GetDrawer()->GetColors()[0];
  }
  static bool InMainRegion(CIoViewKLine* k, CChartCurve* c) {
    for (int i = 0; i < k->m_pRegionMain->GetCurveNum(); ++i)
      if (k->m_pRegionMain->GetCurve(i) == c) return true;
    return false;
  }
};

TEST_F(KLineOverlayTest, AFourthOverlayIsRefusedBeforeTheAxisChangesAndEntriesFollowTheirNodes) {
  CTestKLine* k = ViewWithBars(20);
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(k->m_MerchParamArray.GetSize(), 1);
  CMerch* a = Stock(22);
  CMerch* b = Stock(23);
  CMerch* c = Stock(24);
  CMerch* d = Stock(25);
  {
    // No to the percentage question: overlaid with normal coordinates
    chtest::CMessageBoxRecorder boxes(IDNO);
    EXPECT_TRUE(k->AddOverlayMerch(a, true, true, 0));
    ASSERT_EQ(chtest::CMessageBoxRecorder::Shown().size(), 1u);
    EXPECT_EQ(chtest::CMessageBoxRecorder::Shown()[0].first, LgConvertTS(u"是否切换到百分比坐标？"));
    EXPECT_EQ(k->m_iAxisYType, 0);
  }
  EXPECT_TRUE(k->AddOverlayMerch(b, false, true, 0));
  EXPECT_TRUE(k->AddOverlayMerch(c, false, true, 0));
  ASSERT_EQ(k->m_MerchParamArray.GetSize(), 4);
  EXPECT_EQ(OverlayColour(k, 1), COLORREF(0x7F7F7F));
  EXPECT_EQ(OverlayColour(k, 2), COLORREF(0x004080));
  EXPECT_EQ(OverlayColour(k, 3), COLORREF(0x549600));
  {
    chtest::CMessageBoxRecorder boxes(IDYES);
    EXPECT_FALSE(k->AddOverlayMerch(d, true, true, 0));
    // only the limit was told; the coordinates were not asked about
    ASSERT_EQ(chtest::CMessageBoxRecorder::Shown().size(), 1u);
    EXPECT_EQ(chtest::CMessageBoxRecorder::Shown()[0].first, LgConvertTS(u"已经超过允许的最大叠加商品数!"));
    EXPECT_EQ(k->m_iAxisYType, 0);
    chtest::CMessageBoxRecorder::Shown().clear();
    EXPECT_FALSE(k->AddOverlayMerch(b, true, true, 0));
    ASSERT_EQ(chtest::CMessageBoxRecorder::Shown().size(), 1u);
    EXPECT_EQ(chtest::CMessageBoxRecorder::Shown()[0].first, LgConvertTS(u"叠加品种已经存在"));
  }
  EXPECT_EQ(k->m_MerchParamArray.GetSize(), 4);

  // the overlays' bars arrive and are drawn over the candles
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        for (INT_PTR i = 1; i < k->m_MerchParamArray.GetSize(); ++i)
          if (k->m_MerchParamArray[i]->m_aKLinesShow.GetSize() == 0) return false;
        return true;
      },
      20000));
  k->SetAxisYType(1);
  k->RedrawAll();
  k->UpdateWindow();
  Pump();
  const auto shot = KLinePictureDir() / ("kline_overlays_" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));

  // removing the middle overlay takes its entry; the last moves down with its node
  CChartCurve* gone = k->m_aOverlays[2].pCurve;
  CChartCurve* last = k->m_aOverlays[3].pCurve;
  k->RemoveSubMerch(b);
  ASSERT_EQ(k->m_MerchParamArray.GetSize(), 3);
  EXPECT_EQ(k->m_aOverlays[2].pCurve, last);
  EXPECT_FALSE(k->m_aOverlays[3].bInUse);
  for (const auto& e : k->m_aOverlays) {
    EXPECT_NE(e.pCurve, gone);
    if (e.pCurve) { EXPECT_TRUE(InMainRegion(k, e.pCurve)); }
  }
  EXPECT_EQ(k->m_MerchParamArray[2]->m_pMerchNode, c);
  // RemoveSubMerch keeps the coordinates; RemoveAllSubMerchs returns them to normal
  EXPECT_EQ(k->m_iAxisYType, 1);
  float base = 0.f;
  EXPECT_TRUE(k->GetPercentBaseValue(k->m_aOverlays[1].pCurve, &base));
  EXPECT_GT(base, 0.f);
  k->RemoveAllSubMerchs();
  EXPECT_EQ(k->m_MerchParamArray.GetSize(), 1);
  EXPECT_EQ(k->m_iAxisYType, 0);
  for (const auto& e : k->m_aOverlays) EXPECT_EQ(e.pCurve, nullptr);
}

TEST_F(KLineOverlayTest, TheYAxisCommandsPinTheAxisOfTheMerchsRecord) {
  CTestKLine* k = ViewWithBars(21);
  ASSERT_NE(k, nullptr);
  CKLineBParam& r = k->m_KLineParam;
  struct Case {
    UINT id;
    bool ok, checked;
    float value;
    // what the record holds afterwards
    int maxTop, minLow, clip;
    float top, low, clipValue;
  };
  // clang-format off
  const Case cases[] = {
    {63086, true, true, 20.f, 1, 0, 0, 20.f, FLT_MIN, 0.f},     // a fixed top
    {63087, true, true, 5.f, 1, 1, 0, 20.f, 5.f, 0.f},          // a fixed bottom below it
    {63087, true, true, 25.f, 1, 1, 0, 20.f, 5.f, 0.f},         // above the top: refused
    {63086, false, true, 30.f, 1, 1, 0, 20.f, 5.f, 0.f},        // cancelled: nothing changes
    {63088, true, false, 0.5f, 1, 1, 1, 20.f, 5.f, 0.5f},       // the box cleared still puts it in force
    {63085, true, true, 0.f, 0, 0, 1, 20.f, 5.f, 0.5f},         // default axis: the prices stay
    {63090, true, true, 0.f, 0, 0, 0, 20.f, 5.f, 0.f},          // default increment
    {63089, true, true, 99.f, 0, 0, 0, 20.f, 5.f, 0.f},         // does nothing
  };
  // clang-format on
  for (const Case& c : cases) {
    g_Answer.ok = c.ok;
    g_Answer.checked = c.checked;
    g_Answer.value = c.value;
    k->SendMessage(WM_COMMAND, c.id, 0);
    EXPECT_EQ(r.UseMaxTop, c.maxTop) << c.id << " " << c.value;
    EXPECT_EQ(r.UseMinLow, c.minLow) << c.id << " " << c.value;
    EXPECT_EQ(r.UseYClip, c.clip) << c.id;
    EXPECT_FLOAT_EQ(r.UseDefYMaxTop, c.top) << c.id;
    EXPECT_FLOAT_EQ(r.UseDefYMinLow, c.low) << c.id;
    EXPECT_FLOAT_EQ(r.UseDefYClip, c.clipValue) << c.id;
  }
  // the top dialog of a record without a bottom is bounded by the smallest float
  r.UseMinLow = 0;
  r.UseDefYMinLow = FLT_MIN;
  g_Answer.ok = true;
  g_Answer.value = 0.f;
  k->SendMessage(WM_COMMAND, 63086, 0);
  EXPECT_FLOAT_EQ(g_Answer.seen.fBound, FLT_MIN);
  EXPECT_TRUE(g_Answer.seen.bAtLeast);
  EXPECT_FLOAT_EQ(r.UseDefYMaxTop, 20.f);
  // the manager holds the stored record
  CKLineBParam stored;
  ASSERT_TRUE(CKLineBParamMgr::Instance().GetParam(k->m_pMerchXml->m_iMarketId, k->m_pMerchXml->m_StrMerchCode, stored));
  EXPECT_FLOAT_EQ(stored.UseDefYMinLow, 5.f);
}

}  // namespace klinetest

namespace klinetest {

// With the automatic overlay on, the market index of the shown merch is
// attended and asked for; a merch of another market brings its own index in
// place of the old one and becomes a node when its bars come. Off, no index
// comes.
TEST_F(KLineOverlayTest, TheAutomaticOverlayFollowsTheMarketIndexOfTheMerch) {
  ASSERT_TRUE(StartServer());
  CTestKLine* k = MakeKLine(900, 560);
  ASSERT_NE(k, nullptr);
  CMerch* sh = Merch(1, "600003");
  CMerch* sz = Merch(1001, "000005");
  CMerch* shIndex = Merch(0, "000001");
  CMerch* szIndex = Merch(1000, "399001");
  ASSERT_TRUE(sh && sz && shIndex && szIndex);
  ASSERT_EQ(k->GetMarketIndexMerch(sh), shIndex);
  ASSERT_EQ(k->GetMarketIndexMerch(sz), szIndex);
  auto attended = [&](CMerch* m) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          return k->FindAttendMerchIndex(m) >= 0;
        },
        5000);
  };
  // off: the stock alone
  k->OnVDataMerchChanged(sh->m_iMarketId, sh->m_StrMerchCode, sh);
  Pump(50);
  EXPECT_LT(k->FindAttendMerchIndex(shIndex), 0);
  k->m_bAutoAddExpCmp = 1;
  k->OnVDataMerchChanged(sz->m_iMarketId, sz->m_StrMerchCode, sz);
  ASSERT_TRUE(attended(szIndex));
  EXPECT_FALSE(Sent(k, szIndex, CIoViewKLine::ESKBars).empty());
  // back to the first market: its index comes and the other one goes
  k->OnVDataMerchChanged(sh->m_iMarketId, sh->m_StrMerchCode, sh);
  ASSERT_TRUE(attended(shIndex));
  // its bars make it a node of the chart; the other market's index is none
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        for (INT_PTR i = 1; i < k->m_MerchParamArray.GetSize(); ++i)
          if (k->m_MerchParamArray[i] && k->m_MerchParamArray[i]->m_pMerchNode == shIndex) return true;
        return false;
      },
      20000));
  // the other market's index is neither attended nor a node; the index is attended once
  EXPECT_LT(k->FindAttendMerchIndex(szIndex), 0);
  int entries = 0;
  for (INT_PTR i = 0; i < k->GetAttendMerchs().GetSize(); ++i) entries += k->GetAttendMerchs()[i].m_pMerch == shIndex;
  EXPECT_EQ(entries, 1);
  for (INT_PTR i = 0; i < k->m_MerchParamArray.GetSize(); ++i)
    EXPECT_NE(k->m_MerchParamArray[i] ? k->m_MerchParamArray[i]->m_pMerchNode : nullptr, szIndex);
}

}  // namespace klinetest

namespace klinetest {

// "添加指定品种" asks to end the automatic index overlay, lets the user choose
// a merch and overlays the first chosen; "历史同步回忆" opens the day under
// the cross on a day chart; 9999 opens the statistics over every interval bar.
TEST_F(KLineOverlayTest, TheOverlayChoiceHistoryRecallAndAllBarsStatisticsReachTheirDialogs) {
  CTestKLine* k = ViewWithBars(30);
  ASSERT_NE(k, nullptr);
  CMerch* other = Stock(31);
  int chooses = 0;
  SetChooseMerchsByDialog([&](std::vector<CMerch*>& out, int, CMerch*, CWnd*) {
    ++chooses;
    out = {other};
    return true;
  });
  k->SetAutoOverlayIndex(true, false);
  {
    // No to ending the automatic overlay: nothing is chosen
    chtest::CMessageBoxRecorder boxes(IDNO);
    k->SendMessage(WM_COMMAND, 46003, 0);
    EXPECT_EQ(chooses, 0);
  }
  {
    chtest::CMessageBoxRecorder boxes(IDYES);
    k->SendMessage(WM_COMMAND, 46003, 0);
  }
  SetChooseMerchsByDialog(nullptr);
  EXPECT_EQ(chooses, 1);
  EXPECT_EQ(k->m_bAutoAddExpCmp, 0);
  ASSERT_EQ(k->m_MerchParamArray.GetSize(), 2);
  EXPECT_EQ(k->m_MerchParamArray[1]->m_pMerchNode, other);
  EXPECT_FALSE(Sent(k, other, CIoViewKLine::ESKBars).empty());

  static int s_opened = 0;
  s_opened = 0;
  const CViewFrameHost::ViewOpener old = CViewFrameHost::GetHistoryTrendOpener();
  CViewFrameHost::SetHistoryTrendOpener([](CIoViewBase*) { return ++s_opened, 1; });
  k->m_KLineCross = CKLine();
  k->SendMessage(WM_COMMAND, 46053, 0);
  EXPECT_EQ(s_opened, 0);  // no day under the cross
  k->m_KLineCross.m_TimeCurrent = k->GetMainNode()->m_aKLinesCompare[10].m_TimeCurrent;
  k->SendMessage(WM_COMMAND, 46053, 0);
  EXPECT_EQ(s_opened, 1);
  CViewFrameHost::SetHistoryTrendOpener(old);

  static int s_ranges = 0;
  s_ranges = 0;
  CChartIndexDialogs::SetRangeDialogHandler([](CWnd*, int iKind) { s_ranges += iKind == 1; });
  k->m_aIntervalBars.RemoveAll();
  k->SendMessage(WM_COMMAND, 9999, 0);
  EXPECT_EQ(s_ranges, 0);  // no interval bars
  for (int i = 20; i < 30; ++i) k->m_aIntervalBars.Add(k->GetMainNode()->m_aKLinesCompare[i]);
  k->SendMessage(WM_COMMAND, 9999, 0);
  CChartIndexDialogs::SetRangeDialogHandler(nullptr);
  EXPECT_EQ(s_ranges, 1);
}

}  // namespace klinetest

namespace klinetest {

// The line style menu (33525): "偏粗" with no line selected changes only the
// default thickness, a closed menu nothing.
TEST_F(KLineOverlayTest, TheLineStyleMenuSetsTheDefaultAndTheSelectedLine) {
  CTestKLine* k = MakeKLine(600, 400);
  ASSERT_NE(k, nullptr);
  const int16_t style = CSelfDrawCurve::s_siDefaultStyle, thick = CSelfDrawCurve::s_siDefaultThick;
  CMenu menu;
  k->BuildLineStyleMenu(menu);
  std::vector<UINT> ids;
  for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) ids.push_back(menu.GetMenuItemID(i));
  EXPECT_EQ(ids, (std::vector<UINT>{63080, 63081, 0, 63082, 63083, 63084}));
  menu.DestroyMenu();
  k->SetSelectedDrawing(nullptr);
  k->ApplyLineStyle(63083);
  EXPECT_EQ(CSelfDrawCurve::s_siDefaultThick, 2);
  EXPECT_EQ(CSelfDrawCurve::s_siDefaultStyle, style);
  k->ApplyLineStyle(0);  // the menu closed
  EXPECT_EQ(CSelfDrawCurve::s_siDefaultThick, 2);
  k->ApplyLineStyle(63081);
  EXPECT_EQ(CSelfDrawCurve::s_siDefaultStyle, 1);
  CSelfDrawCurve::s_siDefaultStyle = style;
  CSelfDrawCurve::s_siDefaultThick = thick;
}

}  // namespace klinetest

namespace klinetest {

// The Y-axis commands (63085-63091) have an update handler that enables them.
TEST_F(KLineOverlayTest, TheYAxisCommandsAreEnabled) {
  CTestKLine* k = MakeKLine(600, 400);
  ASSERT_NE(k, nullptr);
  for (UINT id : {63085u, 63088u, 63091u}) {
    struct CRecorder : CCmdUI {
      int enabled = -1;
      void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
    } ui;
    ui.m_nID = id;
    EXPECT_TRUE(ui.DoUpdate(k, FALSE)) << id;
    EXPECT_EQ(ui.enabled, 1) << id;
  }
  struct CRecorder : CCmdUI {
    int enabled = -1;
    void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
  } other;
  other.m_nID = 63092;
  other.DoUpdate(k, FALSE);
  EXPECT_EQ(other.enabled, -1);
}

}  // namespace klinetest

namespace klinetest {

// Ctrl+G, as the overlay menu says, takes every overlay off.
TEST_F(KLineOverlayTest, CtrlGRemovesTheOverlays) {
  CTestKLine* k = ViewWithBars(20);
  ASSERT_NE(k, nullptr);
  EXPECT_TRUE(k->AddOverlayMerch(Stock(22), false, true, 0));
  ASSERT_EQ(k->m_MerchParamArray.GetSize(), 2);
  chtest::SetKeyDown(VK_CONTROL, true);
  EXPECT_TRUE(k->TestKeyDown('G', 1, 0));
  chtest::SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(k->m_MerchParamArray.GetSize(), 1);
}

}  // namespace klinetest
