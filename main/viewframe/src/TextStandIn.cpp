/*
 * Fills the client area with the view's background colour and centres the text from StandInText on
 * one line.
 */
#include "TextStandIn.h"

BEGIN_MESSAGE_MAP(CTextStandInView, CIoViewBase)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CTextStandInView::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetIoViewColor(ESCText));
  dc.DrawText(StandInText(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
