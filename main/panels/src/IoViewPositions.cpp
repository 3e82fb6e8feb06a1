#include "IoViewPositions.h"

#include <memory>

#include "DailyFormula.h"
#include "IndexOutArray.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Merch.h"
#include "MPIChildFrame.h"

IMPLEMENT_DYNCREATE(CIoViewPositions, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewPositions, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
const bool s_bPositionsRegistered = SetIoViewTypeClass(CIoViewPositions::kCommandId, RUNTIME_CLASS(CIoViewPositions));
}

CIoViewPositions::CIoViewPositions() = default;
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
  CPaintDC paint(this);
  if (IsInViewSizing() || IsFrozen()) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  CDC dc;
  dc.CreateCompatibleDC(&paint);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&paint, rc.Width(), rc.Height());
  CBitmap* old = dc.SelectObject(&bmp);
  dc.FillSolidRect(&rc, GetIoViewColor(0));
  paint.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
  dc.SelectObject(old);
}

void CIoViewPositions::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  std::unique_ptr<T_IndexOutArray> result(dailyformula::EvaluateDaily(pMerch, u"仓位统计"));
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

void CIoViewPositions::RequestViewData() { dailyformula::RequestDailyBars(this, m_pMerchXml); }

void CIoViewPositions::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (!pMerch || pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  CArray<CSmartAttendMerch, CSmartAttendMerch&> attends;
  CSmartAttendMerch a;
  a.m_pMerch = pMerch;
  a.m_uiDataKinds = 1;
  attends.Add(a);
  SetAttendMerchs(attends);
  // the previous merch's value is not this one's
  m_bHasValue = false;
  ShowMeter();
  UpdateFrameTitle();
  // bars already held are evaluated at once; the request brings the rest
  OnVDataMerchKLineUpdate(pMerch, 0);
  RequestViewData();
}

bool CIoViewPositions::FromXml(TiXmlElement* pElement) { return dailyformula::MerchFromXml(this, pElement); }
CString CIoViewPositions::ToXml() { return dailyformula::MerchElement(this, "IoViewPositions", false); }
CString CIoViewPositions::GetDefaultXml() { return dailyformula::MerchElement(this, "IoViewPositions", true); }

void CIoViewPositions::UpdateFrameTitle() {
  m_StrTitle = GetIoViewMenuText(this);
  if (m_pMerchXml) m_StrTitle += u" " + m_pMerchXml->m_StrMerchName;
}

void CIoViewPositions::OnIoViewActive() {
  SetFocus();
  m_bActive = IsActiveIoView() ? 1 : 0;
  UpdateFrameTitle();
  Invalidate();
}

void CIoViewPositions::OnIoViewDeactive() {
  m_bActive = 0;
  Invalidate();
}

void CIoViewPositions::LockRedraw() {
  if (m_bLocked) return;
  m_bLocked = true;
  SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewPositions::UnlockRedraw() {
  if (!m_bLocked) return;
  m_bLocked = false;
  SendMessage(WM_SETREDRAW, TRUE, 0);
}

void CIoViewPositions::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (m_hWnd) Invalidate();
}
