// The warrants view driven by the warrant-underlying report.
#include "IoViewWarrantsReport.h"

#include "FloatFormat.h"
#include "IoViewTypes.h"
#include "Market.h"
#include "Merch.h"
#include "MmiReqExtend.h"
#include "MmiReqQuote.h"
#include "RealtimePrice.h"
#include "UtilTool.h"

IMPLEMENT_DYNCREATE(CIoViewWarrantsReport, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewWarrantsReport, CIoViewBase)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
const bool s_bWarrantsRegistered = SetIoViewTypeClass(33383, RUNTIME_CLASS(CIoViewWarrantsReport));

// Warrants: the linked merchs of the underlying that are not the underlying's own market.
bool IsWarrantOf(const CMerch* pLinked, const CMerch* pUnderlying) {
  return pLinked && pUnderlying && pLinked != pUnderlying && pLinked->m_iMarketId != pUnderlying->m_iMarketId;
}
}  // namespace

void CIoViewWarrantsReport::SetUnderlyingMerch(CMerch* pMerch) {
  m_pUnderlying = pMerch;
  ClearAttendMerchs();
  if (pMerch) {
    CMmiReqLinkMerch req;
    req.m_iMarketId = pMerch->m_iMarketId;
    req.m_StrMerchCode = pMerch->m_StrMerchCode;
    DoRequestViewData(&req, true, true);
    OnVDataLinkMerchUpdate(pMerch);
  }
  if (m_hWnd) Invalidate();
}

void CIoViewWarrantsReport::GetWarrants(CArray<CMerch*>& aOut) const {
  aOut.RemoveAll();
  if (!m_pUnderlying) return;
  for (INT_PTR i = 0; i < m_pUnderlying->m_aLinkMerchs.GetSize(); ++i)
    if (IsWarrantOf(m_pUnderlying->m_aLinkMerchs[i], m_pUnderlying)) aOut.Add(m_pUnderlying->m_aLinkMerchs[i]);
}

void CIoViewWarrantsReport::OnVDataLinkMerchUpdate(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pUnderlying) return;
  CArray<CMerch*> warrants;
  GetWarrants(warrants);
  ClearAttendMerchs();
  CMmiReqRealtimePrice req;
  for (INT_PTR i = 0; i < warrants.GetSize(); ++i) {
    CSmartAttendMerch a;
    a.m_pMerch = warrants[i];
    a.m_uiDataKinds = 8;
    AddAttendMerch(a);
    if (i == 0) {
      req.m_iMarketId = warrants[i]->m_iMarketId;
      req.m_StrMerchCode = warrants[i]->m_StrMerchCode;
    } else {
      req.m_aAttachMerchs.Add(CMerchKey(warrants[i]->m_iMarketId, warrants[i]->m_StrMerchCode));
    }
  }
  if (warrants.GetSize() > 0) DoRequestViewData(&req, false, true);
  if (m_hWnd) Invalidate();
}

void CIoViewWarrantsReport::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (m_hWnd && pMerch && HasAttendFlags(pMerch, 8)) Invalidate();
}

void CIoViewWarrantsReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
}

CString CIoViewWarrantsReport::ToXml() {
  TiXmlElement e = StartXml();
  return FinishXml(e) + u"\n";
}

void CIoViewWarrantsReport::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetIoViewColor(ESCText));
  const int h = std::max<int>(16, dc.GetTextExtent(CString(u"认")).cy + 6);
  CRect line(rc.left + 8, rc.top + 4, rc.right - 8, rc.top + 4 + h);
  CString title = u"认股证";
  if (m_pUnderlying) title += u"  " + CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pUnderlying) + u" (" +
                              m_pUnderlying->m_StrMerchCode + u")";
  dc.DrawText(title, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  CArray<CMerch*> warrants;
  GetWarrants(warrants);
  for (INT_PTR i = 0; i < warrants.GetSize() && line.bottom < rc.bottom; ++i) {
    line.OffsetRect(0, h);
    CMerch* w = warrants[i];
    dc.SetTextColor(GetIoViewColor(ESCProductCode));
    CRect code = line;
    code.right = code.left + 80;
    dc.DrawText(w->m_StrMerchCode, &code, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SetTextColor(GetIoViewColor(ESCProductName));
    CRect name = line;
    name.left += 90;
    name.right = name.left + 160;
    dc.DrawText(CUtilTool::GetInistance().GetMerchNameUseLanguage(*w), &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (w->m_pRealtimePrice) {
      const CRealtimePrice& q = *w->m_pRealtimePrice;
      const int e = q.m_fPriceNew > q.m_fPricePrevClose ? ESCRise : q.m_fPriceNew < q.m_fPricePrevClose ? ESCFall : ESCKeep;
      dc.SetTextColor(GetIoViewColor(e));
      CRect price = line;
      price.left = name.right + 10;
      price.right = price.left + 90;
      dc.DrawText(Float2String(q.m_fPriceNew, w->m_iSaveDec, 0, 1, 0), &price, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
  }
  if (old) dc.SelectObject(old);
}
