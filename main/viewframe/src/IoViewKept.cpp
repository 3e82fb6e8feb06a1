/*
 * Takes the place of a view whose type can't be built: it holds a copy of the view's XML element,
 * returns it on saving, and paints only a name.
 */
#include "IoViewKept.h"

IMPLEMENT_DYNCREATE(CIoViewKept, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewKept, CIoViewBase)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CIoViewKept::~CIoViewKept() = default;

void CIoViewKept::Keep(const TiXmlElement& Element, const CString& StrName) {
  m_pElement = std::make_unique<TiXmlElement>(Element);
  m_StrName = StrName;
}

bool CIoViewKept::FromXml(TiXmlElement* pElement) {
  if (!pElement) return false;
  // An element already held wins, so after Keep, as in ReadCell, reading the same element changes
  // nothing.
  if (!m_pElement) Keep(*pElement, m_StrName);
  return true;
}

CString CIoViewKept::ToXml() {
  if (!m_pElement) return CString();
  TiXmlPrinter printer;
  printer.SetIndent("");
  m_pElement->Accept(&printer);
  return qtstr::FromUtf8(printer.CStr());
}

void CIoViewKept::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(200, 200, 200));
  CFont* old = nullptr;
  CFont font;
  if (font.CreateFontIndirect(GetNormalFontNode())) old = dc.SelectObject(&font);
  dc.DrawText(m_StrName, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (old) dc.SelectObject(old);
}
