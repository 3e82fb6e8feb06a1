// The history trend dialog over the real data centre and the loopback quote
// server: the day steps of PageUp and PageDown over the merch's day bars, the
// request again on release, the splitter drag, the double click that hides
// the trend, and the refusals of the show operation.
#include "CalchubHarness.h"
#include "ChartRegion.h"
#include "DlgHistoryTrend.h"
#include "IoViewTimeSale.h"
#include "IoViewTrend.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MmiReqQuote.h"
#include "TicksTestSupport.h"
#include "ScreenTextWindow.h"
#include "ViewFrameHost.h"
#include "WindowPaint.h"

using namespace tickstest;

namespace {

class HistoryTrend : public TicksTest {
 protected:
  // The merch with its day bars in the market model.
  CMerch* MerchWithDays(size_t days) {
    StartQuotes();
    TradeUntil(1, "600006", 60);
    CMerch* m = Merch(1, "600006");
    if (!m) return nullptr;
    CMmiReqMerchKLine req;
    req.m_iMarketId = m->m_iMarketId;
    req.m_StrMerchCode = m->m_StrMerchCode;
    req.m_eKLineType = EKTBDay;
    req.m_eReqTimeType = ERTYCountBefore;
    req.m_TimeSpecify = CGmtTime(static_cast<int64_t>(m_pServer->Market().Now()) + 86400);
    req.m_iCount = static_cast<int>(days);
    m_pHarness->Center().RequestViewData(&req);
    if (!calchubtest::CCalchubHarness::PumpUntil([&] { return Bars(m).GetSize() >= static_cast<INT_PTR>(days); },
                                                 30000))
      return nullptr;
    return m;
  }
  static const CArray<CKLine>& Bars(CMerch* m) {
    static const CArray<CKLine> none;
    long index = -1;
    CMerchKLineNode* node = nullptr;
    return m->FindMerchKLineNode(EKTBDay, index, node) && node ? node->m_KLines : none;
  }
  std::unique_ptr<CDlgHistoryTrend> Open(CMerch* m, const CGmtTime& day) {
    m_pHost = std::make_unique<CViewHost>(m_names.window);
    if (!m_pHost->Make(900, 600)) return nullptr;
    auto dlg = std::make_unique<CDlgHistoryTrend>(m_pHost.get());
    dlg->SetMerch(m);
    dlg->SetDay(day);
    dlg->SetCenterManager(&m_pHarness->Center());
    if (!dlg->Create(CDlgHistoryTrend::kTemplateId, m_pHost.get())) return nullptr;
    dlg->ShowWindow(SW_SHOW);
    Pump();
    return dlg;
  }
  // A message as the dialog's pre-translation sees it, at a client point.
  static BOOL Feed(CDlgHistoryTrend& d, UINT message, CPoint pt, HWND target = nullptr) {
    MSG msg{};
    msg.hwnd = target ? target : d.m_hWnd;
    msg.message = message;
    d.ClientToScreen(&pt);
    msg.pt = pt;
    return static_cast<CWnd&>(d).PreTranslateMessage(&msg);
  }
  static BOOL Key(CDlgHistoryTrend& d, UINT message, UINT vk) {
    MSG msg{};
    msg.hwnd = d.m_hWnd;
    msg.message = message;
    msg.wParam = vk;
    return static_cast<CWnd&>(d).PreTranslateMessage(&msg);
  }
};

TEST_F(HistoryTrend, PageUpAndDownStepOverTheDayBarsAndStopAtTheEnds) {
  CMerch* m = MerchWithDays(4);
  ASSERT_NE(m, nullptr);
  const CArray<CKLine>& bars = Bars(m);
  const INT_PTR n = bars.GetSize();
  auto dlg = Open(m, bars[1].m_TimeCurrent);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetTimeSaleView()->IsHistory(), 1);
  EXPECT_EQ(dlg->GetTrendView()->IsHistoryTrend(), 1);
  CString title;
  dlg->GetWindowText(title);
  EXPECT_EQ(title, dlg->GetTrendView()->GetHistoryTitle(bars[1].m_TimeCurrent));

  // one day back per key-down; the release asks again once
  EXPECT_TRUE(Key(*dlg, WM_KEYDOWN, VK_PRIOR));
  EXPECT_EQ(dlg->GetDay(), bars[0].m_TimeCurrent);
  EXPECT_EQ(dlg->IsDayChanged(), 1);
  EXPECT_TRUE(Key(*dlg, WM_KEYUP, VK_PRIOR));
  EXPECT_EQ(dlg->IsDayChanged(), 0);
  // on the first bar PageUp stays and asks nothing
  EXPECT_TRUE(Key(*dlg, WM_KEYDOWN, VK_PRIOR));
  EXPECT_EQ(dlg->GetDay(), bars[0].m_TimeCurrent);
  EXPECT_EQ(dlg->IsDayChanged(), 0);
  // held PageDown steps to the last bar and no further
  for (INT_PTR i = 0; i < n + 2; ++i) EXPECT_TRUE(Key(*dlg, WM_KEYDOWN, VK_NEXT));
  EXPECT_EQ(dlg->GetDay(), bars[n - 1].m_TimeCurrent);
  EXPECT_EQ(dlg->IsDayChanged(), 1);
  Key(*dlg, WM_KEYUP, VK_NEXT);
  // the list follows the day
  const CGmtTime& start = dlg->GetTimeSaleView()->GetTradingDayInfo().m_MarketIOCTime.m_TimeInit.m_time;
  EXPECT_LE(std::llabs(start.GetTime() - bars[n - 1].m_TimeCurrent.GetTime()), 86400);
  // forwarded keys step the same way
  dlg->OnDayKey(true, VK_PRIOR);
  EXPECT_EQ(dlg->GetDay(), bars[n - 2].m_TimeCurrent);
  dlg->OnDayKey(false, VK_PRIOR);
  EXPECT_EQ(dlg->IsDayChanged(), 0);

  dlg->DestroyWindow();
}

TEST_F(HistoryTrend, TheSplitterDragsTheListWidthAndADoubleClickHidesTheTrend) {
  CMerch* m = MerchWithDays(2);
  ASSERT_NE(m, nullptr);
  // today: the server's ticks fill the list
  auto dlg = Open(m, CGmtTime(static_cast<int64_t>(m_pServer->Market().Now())));
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return dlg->GetTimeSaleView()->GetTicks().GetSize() > 0 && !dlg->GetTimeSaleView()->IsRefreshPending(); },
      30000));
  dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  ASSERT_TRUE(QtSaveWindowImage(dlg->m_hWnd, (PictureDir() / "ticks_history_trend.png").u16string().c_str()));
  CRect client;
  dlg->GetClientRect(&client);
  const int width = dlg->GetTimeSaleWidth();
  ASSERT_GT(width, 0);
  EXPECT_EQ(dlg->GetSplitRect().right, client.right - width);
  EXPECT_EQ(dlg->GetSplitRect().Width(), 2);

  // a double click on the list hides the trend; the list fills the dialog; again restores the split
  HWND list = dlg->GetTimeSaleView()->GetListGrid().m_hWnd;
  EXPECT_TRUE(Feed(*dlg, WM_LBUTTONDBLCLK, CPoint(client.right - 10, 50), list));
  EXPECT_FALSE(dlg->GetTrendView()->IsWindowVisible());
  CRect shown;
  dlg->GetTimeSaleView()->GetWindowRect(&shown);
  EXPECT_EQ(shown.Width(), client.Width());
  EXPECT_TRUE(dlg->GetSplitRect().IsRectEmpty());
  EXPECT_TRUE(Feed(*dlg, WM_LBUTTONDBLCLK, CPoint(client.right - 10, 50), list));
  EXPECT_TRUE(dlg->GetTrendView()->IsWindowVisible());
  EXPECT_EQ(dlg->GetTimeSaleWidth(), width);

  // the drag: press on the splitter, move, release at the right edge leaves one pixel
  const CPoint on(dlg->GetSplitRect().left + 1, 100);
  EXPECT_TRUE(Feed(*dlg, WM_LBUTTONDOWN, on));
  EXPECT_EQ(::GetCapture(), dlg->m_hWnd);
  Feed(*dlg, WM_MOUSEMOVE, CPoint(on.x + 40, 100));
  EXPECT_TRUE(Feed(*dlg, WM_LBUTTONUP, CPoint(client.right, 100)));
  EXPECT_NE(::GetCapture(), dlg->m_hWnd);
  EXPECT_EQ(dlg->GetTimeSaleWidth(), 1);
  dlg->DestroyWindow();
}

// The day's trend in the dialog is the trend alone (no period bar: its buttons lead to the page's
// charts, not the dialog's), with room for its titles beside the list: the volume title whole.
TEST_F(HistoryTrend, TheTrendShowsNoPeriodBarAndItsTitlesWhole) {
  CMerch* m = MerchWithDays(2);
  ASSERT_NE(m, nullptr);
  auto dlg = Open(m, CGmtTime(static_cast<int64_t>(m_pServer->Market().Now())));
  ASSERT_NE(dlg, nullptr);
  CIoViewTrend* trend = dlg->GetTrendView();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        return dlg->GetTimeSaleView()->GetTicks().GetSize() > 0 && !dlg->GetTimeSaleView()->IsRefreshPending() &&
               trend->GetSubRegionCount() > 0 && trend->m_SubRegions[0].m_pSubRegionMain->GetTitleTexts().size() >= 3;
      },
      30000));
  qtest::TextRecording recording;
  dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  const qtest::ScreenText shown = qtest::ReadScreenText(trend->m_hWnd);
  for (const char* button : {"分时", "1分", "日线", "多分钟"})
    EXPECT_EQ(shown.Find(button), nullptr) << button << "\n" << shown.Dump();
  // the price region starts at the top, where the bar stood
  CRect client;
  trend->GetClientRect(&client);
  EXPECT_EQ(trend->GetViewRegionRect().top, client.top);
  // every volume title text drawn whole inside its region, before the price axis
  CChartRegion* vol = trend->m_SubRegions[0].m_pSubRegionMain;
  const CRect curves = vol->GetRectCurves();
  for (const CString& t : vol->GetTitleTexts()) {
    const std::string text = qtstr::ToUtf8(t);
    const qtest::T_ScreenItem* item = shown.Find(text);
    ASSERT_NE(item, nullptr) << text << "\n" << shown.Dump();
    // (a text cut by the region's edge is recorded as far as it is drawn: it ends on the edge)
    EXPECT_LT(item->right, curves.right) << text << " cut by the region's right edge at " << curves.right;
  }
  ASSERT_TRUE(QtSaveWindowImage(dlg->m_hWnd, (PictureDir() / "ticks_history_trend_whole.png").u16string().c_str()));
  dlg->DestroyWindow();
}

TEST_F(HistoryTrend, TheShowOperationRefusesWithoutAMerchOrWithAnEarlyDay) {
  StartQuotes();
  auto* v = MakeView<CIoViewTimeSale>(300, 300);
  ASSERT_NE(v, nullptr);
  const CGmtTime day(static_cast<int64_t>(m_pServer->Market().Now()));
  EXPECT_EQ(CDlgHistoryTrend::ShowHistoryTrend(nullptr, day), 2);
  EXPECT_EQ(CDlgHistoryTrend::ShowHistoryTrend(v, day), 2) << "the view has no merch";
  CMerch* m = Merch(1, "600006");
  ASSERT_NE(m, nullptr);
  v->OnVDataMerchChanged(0, m->m_StrMerchCode, m);
  EXPECT_EQ(CDlgHistoryTrend::ShowHistoryTrend(v, CGmtTime(1900, 6, 1, 0, 0, 0)), 2);
  // the page's Enter key on a K-line has an opener; for another view it refuses
  ASSERT_NE(CViewFrameHost::GetHistoryTrendOpener(), nullptr);
  EXPECT_EQ(CViewFrameHost::GetHistoryTrendOpener()(v), 2);
}

}  // namespace
