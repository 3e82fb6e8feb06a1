/*
 * Helpers shared by views that show one merch: they keep its identity, save and load it as XML,
 * request its daily bars and paint. Loading checks the element first, then applies fonts and
 * colours, then the merch, and ends with a forced update. The view itself holds the state, in its
 * m_pMerchXml, m_iMarketIdXml and m_StrMerchCodeXml. The paint helpers ask PaintsNow whether
 * drawing is allowed, except PaintThroughMemory, which leaves that to its caller.
 */
#include "MerchPanel.h"

#include <cstring>

#include "IoViewBase.h"
#include "MemDCEx.h"
#include "Merch.h"
#include "MmiReqQuote.h"
#include "PluginFuncRight.h"
#include "StringHelper.h"
#include "SysConfig.h"
#include "tinyxml.h"

namespace merchpanel {

// True means the view has switched to another merch. Only the pointer is compared, so with the
// same merch or a null one the stored market id and code stay as they were.
bool AttendMerch(CIoViewBase* pView, int iMarketId, const CString& StrMerchCode, CMerch* pMerch, DWORD uiDataKinds) {
  if (!pView || !pMerch || pMerch == pView->m_pMerchXml) return false;
  pView->m_pMerchXml = pMerch;
  pView->m_iMarketIdXml = iMarketId;
  pView->m_StrMerchCodeXml = StrMerchCode;
  pView->SetAttendMerch(pMerch, uiDataKinds);
  return true;
}

// The default form is a template with an empty code and market -1, built without touching pView.
// The other form needs a view and leaves out the tab names.
CString MerchElement(CIoViewBase* pView, const char* pszType, bool bDefault) {
  if (bDefault) {
    TiXmlElement e(CIoViewBase::GetXmlElementValue());
    e.SetAttribute(CIoViewBase::GetXmlElmAttrIoViewType(), pszType);
    e.SetAttribute(CIoViewBase::GetXmlElmAttrMerchCode(), "");
    e.SetAttribute(CIoViewBase::GetXmlElmAttrMarketId(), -1);
    TiXmlPrinter printer;
    printer.SetIndent("");
    e.Accept(&printer);
    return qtstr::FromUtf8(printer.CStr());
  }
  TiXmlElement e = pView->StartXml();
  e.RemoveAttribute(CIoViewBase::GetXmlElmAttrTabName());
  e.RemoveAttribute(CIoViewBase::GetXmlElmAttrTabTradName());
  return pView->FinishXml(e) + u"\n";
}

// The element name and view type are checked before anything is applied, so an element meant for
// another view returns false and changes nothing.
bool MerchFromXml(CIoViewBase* pView, TiXmlElement* pElement) {
  if (!pElement || std::strcmp(pElement->Value(), CIoViewBase::GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(CIoViewBase::GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != pView->GetXmlTypeName()) return false;
  pView->FontsFromXml(pElement);
  pView->ColorsFromXml(pElement);
  // QueryIntAttribute leaves its output alone when the attribute is missing, so -1 stays as the
  // mark for no market.
  int iMarketId = -1;
  pElement->QueryIntAttribute(CIoViewBase::GetXmlElmAttrMarketId(), &iMarketId);
  const char* code = pElement->Attribute(CIoViewBase::GetXmlElmAttrMerchCode());
  const CString StrCode = code ? qtstr::FromUtf8(code) : CString();
  pView->OnVDataMerchChanged(iMarketId, StrCode, pView->FindMerchByKey(iMarketId, StrCode));
  pView->OnVDataForceUpdate();
  return true;
}

void RequestDayBars(CIoViewBase* pView, int iCount) {
  CMerch* pMerch = pView->m_pMerchXml;
  if (!pMerch) return;
  CMmiReqMerchKLine bars;
  bars.m_iMarketId = pMerch->m_iMarketId;
  bars.m_StrMerchCode = pMerch->m_StrMerchCode;
  bars.m_eKLineType = EKTBDay;
  bars.m_eReqTimeType = ERTYCountBefore;
  CGmtTime now;
  // Without a server time, m_TimeSpecify keeps the request's own default.
  if (pView->GetServerTime(now)) bars.m_TimeSpecify = now;
  bars.m_iCount = iCount;
  pView->DoRequestViewData(&bars, false, true);
}

CString NoRightText(int iRight) {
  CString text = u"不具备[";
  text += CPluginFuncRight::Instance().GetUserRightName(iRight);
  text += u"]权限, ";
  text += CSysConfig::Instance()->GetRightPromptText();
  return text;
}

void DrawNoRightText(CDC& dc, const CRect& rcClient, int iRight, CFont* pFont, COLORREF clrText) {
  CFont* old = pFont ? dc.SelectObject(pFont) : nullptr;
  dc.SetTextColor(clrText);
  CRect t = rcClient;
  // The text starts 15 units above the middle: in a client area from 0 to 200 its top is 85.
  // Longer text wraps downwards.
  t.top = rcClient.CenterPoint().y - 15;
  t.DeflateRect(2, 0);
  dc.DrawText(NoRightText(iRight), &t, DT_CENTER | DT_WORDBREAK);
  if (old) dc.SelectObject(old);
}

// Besides answering, this switches the view's redraw lock: on while it is being sized or frozen,
// off again at the first paint after that.
bool PaintsNow(CIoViewBase& View) {
  if (View.IsInViewSizing() || View.IsFrozen()) {
    View.LockRedraw();
    return false;
  }
  View.UnlockRedraw();
  return true;
}

void PaintBackground(CIoViewBase& View, COLORREF clrBack) {
  // The paint DC is made before any early return, because BeginPaint validates the update region;
  // without it Windows would keep sending WM_PAINT.
  CPaintDC dc(&View);
  if (!View.IsWindowVisible() || !PaintsNow(View)) return;
  CRect rc;
  View.GetClientRect(&rc);
  dc.FillSolidRect(&rc, clrBack);
}

// Draws into a bitmap of the client size and copies it over in one step, so the screen never shows
// a cleared background.
void PaintBuffered(CIoViewBase& View, COLORREF clrBack, const std::function<void(CDC&, const CRect&)>& Draw) {
  CPaintDC paint(&View);
  if (!PaintsNow(View)) return;
  CRect rc;
  View.GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  CDC dc;
  dc.CreateCompatibleDC(&paint);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&paint, rc.Width(), rc.Height());
  CBitmap* oldBmp = dc.SelectObject(&bmp);
  dc.FillSolidRect(&rc, clrBack);
  dc.SetBkMode(TRANSPARENT);
  if (Draw) Draw(dc, rc);
  paint.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
  // GDI cannot delete a bitmap that is still selected into a DC, and bmp is destroyed before dc.
  dc.SelectObject(oldBmp);
}

// Returns true if the drawing went through memory, false if it went straight to Target. Paint must
// hold a function, since calling an empty std::function throws.
bool PaintThroughMemory(CDC& Target, const CRect& rc, const std::function<void(CDC&, const CRect&)>& Paint) {
  CMemDCEx mem(&Target, rc);
  if (!mem.IsValid()) {
    Paint(Target, rc);
    return false;
  }
  Paint(mem, rc);
  mem.Swap();
  return true;
}

}  // namespace merchpanel
