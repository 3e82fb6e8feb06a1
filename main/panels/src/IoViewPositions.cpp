/*
 * Shows the latest value of one formula line, evaluated on a merch's daily bars, as the needle of
 * a meter that fills the client area. A merch change hides the meter, evaluates the bars at hand
 * and requests view data; a K-line update for the same merch evaluates again. Both paths end in
 * ShowMeter, which shows or hides the control by m_bHasValue, so that flag has to be set before
 * the call.
 */
#include "IoViewPositions.h"

#include <memory>

#include "DailyFormula.h"
#include "IndexOutArray.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Merch.h"
#include "MerchPanel.h"
#include "MPIChildFrame.h"

IMPLEMENT_DYNCREATE(CIoViewPositions, CIoViewDailyFormula)

BEGIN_MESSAGE_MAP(CIoViewPositions, CIoViewDailyFormula)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
// The call runs during static initialization, as the initializer of this constant, so the class is
// registered before a view is made by its command.
const bool s_bPositionsRegistered = SetIoViewTypeClass(CIoViewPositions::kCommandId, RUNTIME_CLASS(CIoViewPositions));
}

CIoViewPositions::CIoViewPositions() : CIoViewDailyFormula("IoViewPositions") {}
CIoViewPositions::~CIoViewPositions() = default;

int CIoViewPositions::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  m_Meter.Create(u"", WS_CHILD | WS_BORDER | WS_TABSTOP | SS_BLACKRECT, CRect(100, 100, 100, 100), this, kMeterId);
  m_Meter.SetValueDecimals(0);
  m_Meter.SetUnits(u"");
  m_Meter.UpdateNeedle(0);
  ShowMeter();
  return 0;
}

void CIoViewPositions::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  GetClientRect(&m_RectMeter);
  // While the meter has no window, a size message only stores the rectangle.
  if (m_Meter.GetSafeHwnd()) {
    m_Meter.MoveWindow(&m_RectMeter, TRUE);
    m_Meter.ReconstructControl();
  }
}

void CIoViewPositions::ShowMeter() {
  if (m_Meter.GetSafeHwnd()) m_Meter.ShowWindow(m_bHasValue ? SW_SHOW : SW_HIDE);
  if (m_hWnd) Invalidate();
}

void CIoViewPositions::OnPaint() {
  // the meter draws itself; the view shows its background only
  merchpanel::PaintBuffered(*this, GetIoViewColor(0), nullptr);
}

void CIoViewPositions::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  std::unique_ptr<T_IndexOutArray> result(dailyformula::EvaluateDaily(pMerch, u"仓位统计"));
  // A failed or empty evaluation returns before m_bHasValue is touched, so the meter keeps its
  // former state and needle.
  if (!result || result->iIndexNum <= 0) return;
  const auto values = dailyformula::LastValues(*result, {u"工作线"});
  const auto it = values.find(u"工作线");
  // a line without a value shows nothing, not 0
  m_bHasValue = it != values.end();
  if (m_bHasValue) {
    m_fNeedle = NeedleFor(it->second);
    if (m_Meter.GetSafeHwnd()) m_Meter.UpdateNeedle(m_fNeedle);
  }
  ShowMeter();
}

void CIoViewPositions::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (!merchpanel::AttendMerch(this, iMarketId, StrMerchCode, pMerch, 1)) return;
  // the previous merch's value is not this one's
  m_bHasValue = false;
  ShowMeter();
  UpdateFrameTitle();
  // bars already held are evaluated at once; the request brings the rest
  OnVDataMerchKLineUpdate(pMerch, 0);
  RequestViewData();
}
