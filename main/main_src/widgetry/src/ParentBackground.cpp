#include "ParentBackground.h"

void DrawParentBackground(CWnd* pWnd, CDC* pDC) {
  CWnd* parent = pWnd ? pWnd->GetParent() : nullptr;
  if (!parent || !pDC) return;
  CRect mine;
  pWnd->GetClientRect(&mine);
  pWnd->MapWindowPoints(parent, &mine);
  CRect all;
  parent->GetClientRect(&all);
  CClientDC parentDC(parent);
  CDC mem;
  mem.CreateCompatibleDC(&parentDC);
  CBitmap bm;
  bm.CreateCompatibleBitmap(&parentDC, all.Width(), all.Height());
  CBitmap* old = mem.SelectObject(&bm);
  mem.IntersectClipRect(&mine);
  parent->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), 0);
  pDC->BitBlt(0, 0, mine.Width(), mine.Height(), &mem, mine.left, mine.top, SRCCOPY);
  mem.SelectObject(old);
}
