/*
 * Shows a picture as a button inside a grid cell and posts a command to the main window when the
 * cell is clicked. The cell owns the picture and deletes it on replacement or destruction. Draw
 * places the button and settles its hover look from the current mouse position, so a mouse move
 * needs no more than a repaint.
 */
#include "GridCellImage.h"

#include "GridCtrl.h"
#include "GridViewLook.h"
#include "ImageHelper.h"

IMPLEMENT_DYNCREATE(CGridCellImage, CGridCell)

CGridCellImage::~CGridCellImage() {
  m_Button.SetImage(nullptr, FALSE);
  delete m_pImage;
}

void CGridCellImage::SetImageButton(UINT nResourceId, int nImageCount, int nMode) {
  Gdiplus::Image* image = nullptr;
  // A failed load is passed on as a null picture, so the previous picture is replaced all the
  // same.
  if (!ImageFromIDResource(AfxGetResourceHandle(), nResourceId, u"PNG", image)) image = nullptr;
  SetImageButtonPicture(image, nImageCount, nMode);
}

void CGridCellImage::SetImageButtonPicture(Gdiplus::Image* pImage, int nImageCount, int nMode) {
  // At least one, because Draw divides the picture's height by it.
  m_nImageCount = std::max(1, nImageCount);
  m_nMode = nMode;
  // a second picture replaces the first, in the button too
  Gdiplus::Image* old = m_pImage;
  m_pImage = pImage;
  if (!m_Button.GetCreate() || !pImage) {  // the button's own SetImage ignores a null picture
    CRect empty;
    m_Button.CreateButton(u"", &empty, nullptr, m_pImage, m_nImageCount, 7777);
  } else {
    m_Button.SetImage(m_pImage, FALSE);
    m_Button.SetImageCount(m_nImageCount, FALSE);
  }
  // Deleted last, when the button has already been handed the new picture.
  delete old;
}

bool CGridCellImage::Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd) {
  CGridCtrl* grid = GetGrid();
  if (!grid || !pDC || rect.Width() < 1 || rect.Height() < 1) return false;
  CWnd* look = grid->GetParent();
  const COLORREF line = GridSchemeColor(look, 12), selection = GridSchemeColor(look, 13);
  if (grid->GetGridLines()) {
    DrawLineFrame(pDC, rect.left, rect.top, rect.right, rect.bottom, line);
  } else {
    rect.right++;
    rect.bottom++;
  }
  pDC->FillSolidRect(&rect, IsSelected() ? selection : grid->GetGridBkColour());
  CRect client;
  grid->GetClientRect(&client);
  if (grid->GetWholeCellVisibility() && !(rect.left >= client.left && rect.top >= client.top &&
                                          rect.right <= client.right && rect.bottom <= client.bottom))
    return true;
  if (!bEraseBkgnd) return true;
  CRect button;
  if (m_pImage) {
    const int w = static_cast<int>(m_pImage->GetWidth()), H = static_cast<int>(m_pImage->GetHeight());
    // The picture holds its button states stacked in equal heights: 60 pixels with a count of 3
    // give 20, which in a 30-pixel row starts 5 below the top.
    const int h = H / m_nImageCount;
    const int free = std::max(0, rect.Height() - h);
    const int x = (GetFormat() & DT_RIGHT) ? rect.right - w - 10 : rect.left + (rect.Width() - w) / 2;
    const int y = rect.top + free / 2;
    button.SetRect(x, y, x + w, y + h);
  }
  // OnMouseOver repaints only while this rectangle is not empty, and Draw stores it just for
  // right-aligned cells.
  if (GetFormat() & DT_RIGHT) m_rcButton = button;
  m_Button.SetRect(&button);
  CPoint cursor;
  ::GetCursorPos(&cursor);
  grid->ScreenToClient(&cursor);
  if (button.PtInRect(cursor))
    m_Button.MouseHover(FALSE);
  else
    m_Button.MouseLeave(FALSE);
  Gdiplus::Graphics graphics(pDC->GetSafeHdc());
  m_Button.DrawButton(&graphics);
  return true;
}

void CGridCellImage::OnMouseOver() {
  CGridCtrl* grid = GetGrid();
  if (grid && m_nMode >= 0 && m_nMode <= 2 && !m_rcButton.IsRectEmpty() && ::IsWindow(grid->GetSafeHwnd()))
    grid->Invalidate(FALSE);
}

void CGridCellImage::OnClickDown(CPoint) {
  CWnd* frame = AfxGetMainWnd();
  // Mode 1 works once: it drops to 0, so a second click posts nothing. Mode 2 stays and posts on
  // every click.
  if (m_nMode == 1) {
    m_nMode = 0;
    if (frame) frame->PostMessage(WM_COMMAND, kAddToWatchList, 0);
  } else if (m_nMode == 2) {
    if (frame) frame->PostMessage(WM_COMMAND, kNextCommand, 0);
  }
}
