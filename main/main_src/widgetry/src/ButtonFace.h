// What the icon push buttons draw alike: the copy of the parent's background
// behind a transparent button, the raised 3D edge and the place of an image
// beside the caption.
#pragma once

#include "AfxWin.h"

// Takes the parent's pixels under the button into copy (once, until dropped)
// and paints them into pDC.
void PaintParentBk(CWnd* pButton, CDC* pDC, CDC& copy, CBitmap& bitmap, CBitmap*& pOld);
void DropParentBk(CDC& copy, CBitmap& bitmap, CBitmap*& pOld);

// Highlight and 3D-light lines at the left and top, dark shadow and shadow
// lines at the bottom and right.
void DrawRaisedEdge(CDC* pDC, const CRect& rc);

// The rectangle of a w x h image: alignment 0 left of the caption, 1 above
// it, 2 right of it (clientRight the button's client right edge); moves the
// caption rectangle out of the image's way when there is a caption.
CRect PlaceButtonImage(int nAlign, BOOL bHasTitle, const CRect& rcItem, int nClientRight, int w, int h, CRect* rpTitle);
