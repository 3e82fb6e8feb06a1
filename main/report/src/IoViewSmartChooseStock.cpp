/*
 * Shows two reports stacked in one pane and gives them the view's own colours and fonts. OnCreate
 * makes both child windows, OnSize divides the client area between them and makes them visible,
 * and OnDestroy takes them down before the base class does its part. Only the view's tab names,
 * type, colours and fonts go into its XML; nothing of the two reports is saved there.
 */
#include "IoViewSmartChooseStock.h"

#include <tinyxml.h>

#include <cstring>

#include "IoViewTypes.h"

IMPLEMENT_DYNCREATE(CIoViewSmartChooseStock, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewSmartChooseStock, CIoViewBase)
ON_WM_CONTEXTMENU()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// The registry row of the view takes this class when the library loads.
const bool s_bSmartChooseRegistered = SetIoViewTypeClass(33404, RUNTIME_CLASS(CIoViewSmartChooseStock));
constexpr char kXmlTypeName[] = "IoViewSmartChooseStock";
}  // namespace

int CIoViewSmartChooseStock::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  const CRect empty(0, 0, 0, 0);
  struct {
    CIoViewReportSelect* report;
    UINT id;
  } reports[] = {{&m_Upper, kIdUpper}, {&m_Lower, kIdLower}};
  for (auto& r : reports) {
    r.report->SetCenterManager(m_pCenterManager);
    // The rectangle is empty because OnSize gives both reports their real place once the two
    // windows exist. Returning -1 from OnCreate makes the creation of the whole view fail.
    if (!r.report->Create(0x50000100, this, &empty, r.id)) return -1;
    r.report->m_bShowTab = 0;
    // the face as loaded now; later changes of the view's face stay the view's
    std::memcpy(r.report->m_aIoViewColor, m_aIoViewColor, sizeof m_aIoViewColor);
    std::memcpy(r.report->m_aIoViewFont, m_aIoViewFont, sizeof m_aIoViewFont);
  }
  return 0;
}

void CIoViewSmartChooseStock::OnDestroy() {
  if (m_Lower.GetSafeHwnd()) m_Lower.DestroyWindow();
  if (m_Upper.GetSafeHwnd()) m_Upper.DestroyWindow();
  CIoViewBase::OnDestroy();
}

void CIoViewSmartChooseStock::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  CRect rc;
  GetClientRect(&rc);
  const int h = rc.Height();
  // A size message can come before both children exist, and a collapsed pane has no height to
  // share; nothing is moved then.
  if (h <= 0 || !m_Upper.GetSafeHwnd() || !m_Lower.GetSafeHwnd()) return;
  // With a client height of 101, middle is 50: the upper report covers rows 0 to 49, the lower one
  // rows 51 to 100, and row 50 stays free between them.
  const int middle = rc.top + h / 2;
  m_Upper.MoveWindow(rc.left, rc.top, rc.Width(), middle - rc.top, TRUE);
  m_Lower.MoveWindow(rc.left, middle + 1, rc.Width(), rc.bottom - middle - 1, TRUE);
  m_Upper.ShowWindow(SW_SHOW);
  m_Lower.ShowWindow(SW_SHOW);
}

void CIoViewSmartChooseStock::OnPaint() {
  CPaintDC dc(this);
  // nothing of its own: the row between the reports keeps the view's background
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetIoViewColor(0));
  // The fill above covers the whole client area, so both reports are repainted right after it,
  // inside this call.
  for (CIoViewReportSelect* r : {&m_Upper, &m_Lower})
    if (r->GetSafeHwnd()) r->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CIoViewSmartChooseStock::OnIoViewActive() {
  CIoViewBase::OnIoViewActive();
  SetFocus();
  UpdateFrameTitle();
}

bool CIoViewSmartChooseStock::FromXml(TiXmlElement* pElement) {
  // The element name and the type attribute must both match before anything is read, so a rejected
  // element leaves the colours and fonts as they were.
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || std::strcmp(type, kXmlTypeName) != 0) return false;
  ColorsFromXml(pElement);
  FontsFromXml(pElement);
  return true;
}

CString CIoViewSmartChooseStock::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  const std::string tab = qtstr::ToUtf8(m_StrTabShowName), trad = qtstr::ToUtf8(m_StrTabShowTradName);
  e.SetAttribute(GetXmlElmAttrTabName(), tab.c_str());
  e.SetAttribute(GetXmlElmAttrTabTradName(), trad.c_str());
  e.SetAttribute(GetXmlElmAttrIoViewType(), kXmlTypeName);
  ColorsToXml(e);
  FontsToXml(e);
  TiXmlPrinter printer;
  printer.SetIndent("");
  e.Accept(&printer);
  return qtstr::FromUtf8(printer.CStr()) + u"\n";
}

CString CIoViewSmartChooseStock::GetDefaultXml() {
  CString s;
  s.Format(u"<%s %s=\"%s\"  >\n</%s>\n", u"IoView", u"IoViewType", u"IoViewSmartChooseStock", u"IoView");
  return s;
}

// a right click between its parts (which have menus of their own): the view's menu
void CIoViewSmartChooseStock::OnContextMenu(CWnd* pWnd, CPoint) {
  if (pWnd == this) ShowContextMenu();
}
