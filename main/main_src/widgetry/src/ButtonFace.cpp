#include "ButtonFace.h"

void PaintParentBk(CWnd* pButton, CDC* pDC, CDC& copy, CBitmap& bitmap, CBitmap*& pOld) {
  CWnd* parent = pButton ? pButton->GetParent() : nullptr;
  if (!parent || !pDC) return;
  CRect client, inParent;
  pButton->GetClientRect(&client);
  pButton->GetWindowRect(&inParent);
  parent->ScreenToClient(&inParent);
  if (!copy.GetSafeHdc()) {
    CClientDC parentDC(parent);
    copy.CreateCompatibleDC(&parentDC);
    bitmap.CreateCompatibleBitmap(&parentDC, client.Width(), client.Height());
    pOld = copy.SelectObject(&bitmap);
    copy.BitBlt(0, 0, client.Width(), client.Height(), &parentDC, inParent.left, inParent.top, SRCCOPY);
  }
  pDC->BitBlt(0, 0, client.Width(), client.Height(), &copy, 0, 0, SRCCOPY);
}

void DropParentBk(CDC& copy, CBitmap& bitmap, CBitmap*& pOld) {
  if (copy.GetSafeHdc() && pOld) {
    copy.SelectObject(pOld);
    pOld = nullptr;
  }
  bitmap.DeleteObject();
  copy.DeleteDC();
}

void DrawRaisedEdge(CDC* pDC, const CRect& rc) {
  const int l = rc.left, t = rc.top, r = rc.right - 1, b = rc.bottom - 1;
  auto line = [pDC](int x1, int y1, int x2, int y2, int sys) {
    CPen pen(PS_SOLID, 1, ::GetSysColor(sys));
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(old);
  };
  line(l, b, l, t, COLOR_BTNHILIGHT);
  line(l, t, r, t, COLOR_BTNHILIGHT);
  line(l + 1, b - 1, l + 1, t + 1, COLOR_3DLIGHT);
  line(l + 1, t + 1, r - 1, t + 1, COLOR_3DLIGHT);
  line(l, b, r, b, COLOR_3DDKSHADOW);
  line(r, t, r, b + 1, COLOR_3DDKSHADOW);
  line(l + 1, b - 1, r - 1, b - 1, COLOR_BTNSHADOW);
  line(r - 1, t + 1, r - 1, b, COLOR_BTNSHADOW);
}

CRect PlaceButtonImage(int nAlign, BOOL bHasTitle, const CRect& rcItem, int nClientRight, int w, int h,
                       CRect* rpTitle) {
  CRect image = rcItem;
  switch (nAlign) {
    case 0:
      if (bHasTitle) {
        image.left += 3;
        rpTitle->left += w + 3;
      } else {
        image.left += (rcItem.Width() - w) / 2;
      }
      image.top += (rcItem.Height() - h) / 2;
      break;
    case 1:
      image.left += (rcItem.Width() - w) / 2;
      if (bHasTitle) {
        image.top = 3;
        rpTitle->top += h;
      } else {
        image.top += (rcItem.Height() - h) / 2;
      }
      break;
    default:
      if (bHasTitle) {
        image.left = nClientRight - w - 3;
        const int oldLeft = rpTitle->left, oldRight = rpTitle->right;
        rpTitle->left = 3;
        rpTitle->right = oldRight - oldLeft - w - 3;
        image.top += (rcItem.Height() - h) / 2;
      } else {
        image.left += (rcItem.Width() - w) / 2;
      }
      break;
  }
  image.right = image.left + w;
  image.bottom = image.top + h;
  return image;
}
