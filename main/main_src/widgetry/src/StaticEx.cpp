#include "StaticEx.h"

#include "FontFactory.h"

IMPLEMENT_DYNAMIC(CStaticEx, CStatic)

BEGIN_MESSAGE_MAP(CStaticEx, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticEx::CStaticEx() {
  CFontFactory factory;
  LOGFONTW lf{};
  lf.lfHeight = 18;
  lf.lfWeight = FW_NORMAL;
  const char16_t* face = factory.GetExistFontName(u"Arial");
  for (int i = 0; i < LF_FACESIZE - 1 && face && face[i]; ++i) lf.lfFaceName[i] = face[i];
  m_font.CreateFontIndirect(&lf);
}

void CStaticEx::SetTitleText1(const CString& strText) {
  m_strText1 = strText;
  InvalidateText();
}

void CStaticEx::SetTitleText2(const CString& strText) {
  m_strText2 = strText;
  InvalidateText();
}

void CStaticEx::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CFont* old = dc.SelectObject(&m_font);
  dc.FillSolidRect(&rc, m_clrBk);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_clrText1);
  dc.DrawText(m_strText1, &rc, kTextFormat);
  if (!m_strText2.IsEmpty()) {
    CRect second = rc;
    second.left += dc.GetTextExtent(m_strText1).cx + 5;
    dc.SetTextColor(m_clrText2);
    dc.DrawText(m_strText2, &second, kTextFormat);
  }
  dc.SelectObject(old);
}
