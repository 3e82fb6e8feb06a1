// What the chart views ask of the frame beyond the view framework's host:
// link-group merch changes, formula-change broadcasts, removing an overlaid
// merch from a view or its whole link group, the frame's loading mark and a
// message to every window under the frame. Installed when the library loads
// (the charts library is not linked; its header is).
#include <ctime>

#include "AbsCenterManager.h"
#include "ChartFrameSide.h"
#include "IoViewBase.h"
#include "MainFrm.h"
#include "QintorDoc.h"
#include "SignonGate.h"
#include "SignonGateHelper.h"

namespace {

// The market's day ("y-m-d"): the data centre's server time holds the
// exchange's clock as GMT (the machine's clock in the market's zone before the
// server has told it).
CString MarketDay(CMainFrame* f) {
  CQintorDoc* doc = f ? f->GetDocument() : nullptr;
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  const std::time_t now = center ? static_cast<std::time_t>(center->GetServerTime().GetTime()) : std::time(nullptr) + 8 * 3600;
  std::tm day{};
  gmtime_r(&now, &day);
  CString s;
  s.Format(u"%d-%d-%d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
  return s;
}

// The economic calendar of the market's day, asked of the sign-on service with
// the document's address; false when there is no service or address.
bool RequestEconomicCalendar(CMainFrame* f) {
  CQintorDoc* doc = f ? f->GetDocument() : nullptr;
  if (!doc || !doc->m_pSignonHelper || !doc->m_pSignonHelper->GetInterface() || !doc->IsCalendarTipAddressSet())
    return false;
  const CString StrUrl = qtstr::FromUtf8(doc->GetCalendarTipAddress());
  return doc->m_pSignonHelper->GetInterface()->RequestUrl(StrUrl.GetString(), qtstr::ToUtf8(MarketDay(f)));
}

// The frame owns the poll, so it outlives every trend view that asked for it.
constexpr UINT_PTR kEconomicCalendarTimer = 10027;

void CALLBACK OnEconomicCalendarTimer(HWND hWnd, UINT, UINT_PTR, DWORD) {
  if (CMainFrame* f = CMainFrame::GetInstance(); f && f->m_hWnd == hWnd) RequestEconomicCalendar(f);
}

class CMainFrameChartSide : public CChartFrameSide {
 public:
  void OnGroupMerchChanged(int iGroupId, CMerch* pMerch, CIoViewBase* pSource) override {
    if (CMainFrame* f = CMainFrame::GetInstance()) f->OnGroupMerchChanged(iGroupId, pMerch, pSource);
  }
  void NotifyFormulaChanged(int iKind, const CString& StrName) override {
    if (CMainFrame* f = CMainFrame::GetInstance()) f->NotifyFormulaChanged(iKind, StrName);
  }
  void RemoveGroupOverlayMerch(CIoViewBase* pView, CMerch* pMerch) override {
    if (!pView || !pMerch) return;
    const int group = pView->GetGroupId();
    CMainFrame* f = CMainFrame::GetInstance();
    if (!f || group < 1 || group > 16) {
      pView->RemoveCompareMerch(pMerch);
      return;
    }
    CArray<CIoViewBase*> views;
    views.Copy(f->GetIoViews());
    for (INT_PTR i = 0; i < views.GetSize(); ++i)
      if (views[i] && views[i]->GetGroupId() == group) views[i]->RemoveCompareMerch(pMerch);
  }
  bool IsFrameLoading() override {
    CMainFrame* f = CMainFrame::GetInstance();
    return f && f->IsLoadingWorkspace();
  }
  bool StartEconomicCalendarPoll() override {
    CMainFrame* f = CMainFrame::GetInstance();
    if (!f || !::IsWindow(f->m_hWnd)) return false;
    // the frame's timer is the mark: a running poll goes on as it was
    const bool bRunning = ::KillTimer(f->m_hWnd, kEconomicCalendarTimer) != FALSE;
    if (!bRunning) RequestEconomicCalendar(f);
    ::SetTimer(f->m_hWnd, kEconomicCalendarTimer, 30000, &OnEconomicCalendarTimer);
    return !bRunning;
  }
  void SendToDescendants(UINT uiMsg) override {
    if (CMainFrame* f = CMainFrame::GetInstance(); f && ::IsWindow(f->m_hWnd))
      f->SendMessageToDescendants(uiMsg, 0, 0, TRUE);
  }
  CString EconomicCalendarDay() override { return MarketDay(CMainFrame::GetInstance()); }
  bool HideDrawLineBar() override {
    CMainFrame::IFrameBarsPort* bars = CMainFrame::GetFrameBarsPort();
    return bars && bars->HideDrawLineBar();
  }
};

CMainFrameChartSide g_ChartSide;

const bool g_bChartSideInstalled = [] {
  if (!CChartFrameSide::Get()) CChartFrameSide::Set(&g_ChartSide);
  return true;
}();

}  // namespace
