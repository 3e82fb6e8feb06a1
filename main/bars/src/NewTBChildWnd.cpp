/*
 * Draws and runs the scrollable middle row of the tool bar, whose buttons live in a vector owned
 * by CNewTBWnd and reached through m_pRowButtons. Layout starts from GetScrollState, which
 * compares the first and last button with the client width; UpdateArrows then creates, shows or
 * removes the two scroll arrows. Releasing the mouse on an arrow calls StartScroll, and timer
 * ticks move the buttons through ScrollStep until the far end is reached. Mouse handlers go
 * through HitTest, which gives arrows priority over the buttons below them, and button commands
 * are passed on to the owner by OnCommand.
 */
#include "NewTBChildWnd.h"

#include <algorithm>

#include "NewTBWnd.h"
#include "SkinManager.h"

namespace {

// The caller owns the returned image and must delete it. FromFile can return an object even when
// loading failed, so the status and width are checked and a bad image becomes nullptr.
Gdiplus::Image* RowLoad(int iSkinId, const CString& StrFolder) {
  CString path;
  if (!CSkinManager::Ins().GetImagePath(static_cast<E_SkinImgPath>(iSkinId), path, StrFolder)) return nullptr;
  Gdiplus::Image* p = Gdiplus::Image::FromFile(path.GetString());
  if (p && (p->GetLastStatus() != Gdiplus::Ok || p->GetWidth() == 0)) {
    delete p;
    return nullptr;
  }
  return p;
}

bool RowMeets(const CRect& a, const CRect& b) {
  CRect x;
  return !a.IsRectEmpty() && !b.IsRectEmpty() && x.IntersectRect(&a, &b);
}

bool RowDivider(const CNCButton& b) { return b.GetRect().Width() < 5 && b.GetCaption() == u"标签"; }

}  // namespace

BEGIN_MESSAGE_MAP(CNewTBChildWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_TIMER()
END_MESSAGE_MAP()

CNewTBChildWnd::CNewTBChildWnd(CNewTBWnd* pOwner, std::vector<CNCButton>* pRowButtons)
    : m_pOwner(pOwner), m_pRowButtons(pRowButtons) {
  // LoadImages deletes the four image pointers before it fills them, so they must be null by this
  // point.
  LoadImages();
}

CNewTBChildWnd::~CNewTBChildWnd() {
  if (GetSafeHwnd()) DestroyWindow();
  // The arrows were created with m_pLeft and m_pRight, so they go before those images are deleted.
  m_aArrows.clear();
  delete m_pLeft;
  delete m_pRight;
  delete m_pSeparator;
  delete m_pBk;
}

BOOL CNewTBChildWnd::Create(LPCTSTR lpszName, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  return CWnd::Create(nullptr, lpszName, dwStyle, rect, pParent, nID);
}

void CNewTBChildWnd::LoadImages() {
  delete m_pLeft;
  delete m_pRight;
  delete m_pSeparator;
  delete m_pBk;
  m_pLeft = RowLoad(32, u"ToolBar//new");
  m_pRight = RowLoad(33, u"ToolBar//new");
  m_pSeparator = RowLoad(35, u"ToolBar//new");
  m_pBk = RowLoad(17, u"ToolBar");
}

void CNewTBChildWnd::SkinNotifyUpdate(const E_SkinFaceUpdate&) {
  LoadImages();
  // LoadImages has just deleted the images the arrows were using, so both arrows need the new ones
  // before they are drawn again.
  if (CNCButton* l = FindButton(m_aArrows, kLeftArrowId); l && l->GetCreate()) l->SetImage(m_pLeft, TRUE);
  if (CNCButton* r = FindButton(m_aArrows, kRightArrowId); r && r->GetCreate()) r->SetImage(m_pRight, TRUE);
  if (GetSafeHwnd()) Invalidate(TRUE);
}

// The pointer leads into the vector and is valid only until that vector is rebuilt. This is why
// hover is remembered as an id and looked up again. Callers may pass -1 for "no button" and get
// nullptr.
CNCButton* CNewTBChildWnd::FindButton(std::vector<CNCButton>& aList, int iId) {
  for (CNCButton& b : aList)
    if (static_cast<int>(b.GetControlId()) == iId) return &b;
  return nullptr;
}

// Reads the shown rectangle, which is empty for a hidden or disabled button. Use it for hit tests
// and overlap; code that moves buttons needs the stored rectangle from GetRect() instead.
CRect CNewTBChildWnd::ShownRect(const CNCButton& b) {
  CRect r;
  b.GetRect(r);
  return r;
}

CNCButton* CNewTBChildWnd::Arrow(bool bRight) {
  if (m_aArrows.empty()) return nullptr;
  // The right arrow is stored first and the left one last, in the order UpdateArrows adds them.
  return bRight ? &m_aArrows.front() : &m_aArrows.back();
}

CRect CNewTBChildWnd::GetArrowArea(bool bRight) {
  CNCButton* a = Arrow(bRight);
  if (!a) return CRect(0, 0, 0, 0);
  CRect r = ShownRect(*a);
  if (r.IsRectEmpty()) return r;
  CRect client;
  GetClientRect(&client);
  // The area is stretched to the full client height, so the space below a short arrow image
  // belongs to the arrow too.
  r.top = client.top;
  r.bottom = client.bottom;
  return r;
}

void CNewTBChildWnd::RefreshLayout() {
  UpdateArrows(GetScrollState());
  UpdateSeparator();
}

// Returns 1 for no arrows, 2 for the left one, 3 for the right one and 4 for both. At width 300, a
// row from 0 to 420 gives 3 at the start side, a row from -60 to 360 gives 4, and a row from -120
// to 300 gives 2 once m_bStartSide is false.
int CNewTBChildWnd::GetScrollState() {
  std::vector<CNCButton>& row = *m_pRowButtons;
  if (row.size() < 2) return 1;
  const CRect first = ShownRect(row.front()), last = ShownRect(row.back());
  CRect client;
  GetClientRect(&client);
  const int w = client.right;
  if (w < last.right && first.left < 0) return 4;
  if (w < last.right && m_bStartSide) return 3;
  if (first.left < 0 && !m_bStartSide) return 2;
  return 1;
}

void CNewTBChildWnd::UpdateArrows(int iState) {
  if (iState == 1) {
    m_aArrows.clear();
    return;
  }
  if (iState < 2 || iState > 4) return;
  CRect client;
  GetClientRect(&client);
  const int wl = m_pLeft ? static_cast<int>(m_pLeft->GetWidth()) : 0;
  const int wr = m_pRight ? static_cast<int>(m_pRight->GetWidth()) : 0;
  // The arrow image holds three button states stacked vertically, so one state is a third of its
  // height.
  const int h = m_pLeft ? static_cast<int>(m_pLeft->GetHeight()) / 3 : 0;
  CRect left(0, 0, wl, h), right(client.Width() - wr, 0, client.Width(), h);
  if (m_aArrows.size() != 2) {
    m_aArrows.clear();
    // The right arrow must be added first, because Arrow() and the index accesses below depend on
    // that order.
    for (bool isRight : {true, false}) {
      CNCButton b;
      CRect r = isRight ? right : left;
      b.CreateButton(u"", &r, this, isRight ? m_pRight : m_pLeft, 3, isRight ? kRightArrowId : kLeftArrowId);
      b.SetClientDC(TRUE);
      b.SetNeedDBuffering(FALSE);
      b.SetCreate();
      m_aArrows.push_back(b);
    }
  }
  m_aArrows[0].SetRect(&right);
  m_aArrows[1].SetRect(&left);
  m_aArrows[0].SetVisiable(iState == 4 || iState == 3);
  m_aArrows[1].SetVisiable(iState == 4 || iState == 2);
}

void CNewTBChildWnd::UpdateSeparator() {
  m_rcSeparator.SetRectEmpty();
  std::vector<CNCButton>& row = *m_pRowButtons;
  const size_t n = row.size();
  if (n == 0) return;
  size_t k = 0;
  for (const CNCButton& b : row)
    if (b.GetRect().Height() < kHeight) ++k;
  // Short buttons stand two to a column, so an odd count leaves the last one alone in its column.
  // With three of them, row[n - 2] is the lower button of the full column, and DrawRow puts the
  // line at its right edge, beside the empty space.
  if (k > 2 && k % 2 == 1 && n >= 2) m_rcSeparator = row[n - 2].GetRect();
}

// Finds the id of the button next to an arrow on the inner side. On the right it is the one before
// the first button that meets the arrow area. On the left it is the one after the last button that
// starts below zero: with left edges -60, -10 and 40 it is the button at 40. Dividers don't count
// as the edge, and -1 means there is no such button.
int CNewTBChildWnd::FindEdgeButton(bool bRight) {
  std::vector<CNCButton>& row = *m_pRowButtons;
  if (row.empty() || m_aArrows.empty()) return -1;
  if (bRight) {
    const CRect area = GetArrowArea(true);
    if (area.IsRectEmpty()) return -1;
    for (size_t i = 0; i < row.size(); ++i)
      if (RowMeets(ShownRect(row[i]), area) && !RowDivider(row[i]))
        return i == 0 ? -1 : static_cast<int>(row[i - 1].GetControlId());
    return -1;
  }
  for (size_t i = row.size(); i-- > 0;) {
    if (RowDivider(row[i]) || ShownRect(row[i]).left >= 0) continue;
    return i + 1 >= row.size() ? -1 : static_cast<int>(row[i + 1].GetControlId());
  }
  return -1;
}

int CNewTBChildWnd::HitTest(CPoint pt) {
  CRect client;
  GetClientRect(&client);
  CNCButton* le = FindButton(*m_pRowButtons, FindEdgeButton(false));
  CNCButton* re = FindButton(*m_pRowButtons, FindEdgeButton(true));
  const CRect leftZone(0, client.top, le ? ShownRect(*le).right : 0, client.bottom);
  // Without an edge button this zone spans the whole client area. That does no harm when there are
  // no arrows, since the arrow rectangle then stays empty and the search goes on to the row
  // buttons.
  const CRect rightZone(re ? ShownRect(*re).left : 0, client.top, client.right, client.bottom);
  bool covered = false;
  CRect arrow(0, 0, 0, 0);
  if (leftZone.PtInRect(pt)) {
    CNCButton* a = FindButton(m_aArrows, kLeftArrowId);
    covered = a && a->IsVisiable();
    arrow = GetArrowArea(false);
  } else if (rightZone.PtInRect(pt)) {
    CNCButton* a = FindButton(m_aArrows, kRightArrowId);
    covered = a && a->IsVisiable();
    arrow = GetArrowArea(true);
  }
  if (!arrow.IsRectEmpty() && arrow.PtInRect(pt)) {
    for (CNCButton& a : m_aArrows)
      if (a.PtInButton(pt) && a.GetCreate()) return static_cast<int>(a.GetControlId());
    // A point in the arrow's column but outside the arrow itself hits nothing, so the button
    // underneath can't be pressed by mistake.
    return -1;
  }
  for (CNCButton& b : *m_pRowButtons)
    if (b.PtInButton(pt) && b.GetCreate())
      return RowMeets(ShownRect(b), arrow) && covered ? -1 : static_cast<int>(b.GetControlId());
  return -1;
}

// CNewTBWnd asks this before it changes a check mark. Only the arrow's own rectangle counts here,
// not the full-height area, and an unknown id gives false.
bool CNewTBChildWnd::IsButtonUnderArrow(int iId) {
  for (CNCButton& b : *m_pRowButtons)
    if (static_cast<int>(b.GetControlId()) == iId && b.GetCreate()) {
      const CRect r = ShownRect(b);
      for (CNCButton& a : m_aArrows)
        if (a.IsVisiable() && RowMeets(r, a.GetRect())) return true;
      return false;
    }
  return false;
}

bool CNewTBChildWnd::IsCoveredByArrow(CNCButton& Button) {
  CRect area(0, 0, 0, 0);
  CNCButton* l = FindButton(m_aArrows, kLeftArrowId);
  CNCButton* r = FindButton(m_aArrows, kRightArrowId);
  if (l && l->IsVisiable())
    area = GetArrowArea(false);
  else if (r && r->IsVisiable())
    area = GetArrowArea(true);
  return Button.GetCreate() && !area.IsRectEmpty() && RowMeets(ShownRect(Button), area);
}

void CNewTBChildWnd::RedrawArrows() {
  if (m_aArrows.empty() || !GetSafeHwnd()) return;
  const int state = GetScrollState();
  if (state != 2 && state != 3) return;
  CClientDC dc(this);
  Gdiplus::Graphics g(dc.GetSafeHdc());
  if (CNCButton* a = FindButton(m_aArrows, state == 2 ? kLeftArrowId : kRightArrowId)) a->DrawButton(&g);
}

void CNewTBChildWnd::CheckButtonByCaption(const CString& StrName) {
  for (CNCButton& b : *m_pRowButtons) {
    b.SetCheckStatus(b.GetCaption() == StrName ? TRUE : FALSE, TRUE);
    // Changing the check mark may paint the button over the arrow, so the arrow is drawn again on
    // top.
    if (IsCoveredByArrow(b)) RedrawArrows();
  }
}

// Every row button moves by its stored rectangle, also one that is hidden or
// disabled (its shown rectangle reads empty and would lose its place).
void CNewTBChildWnd::MoveAll(int dx) {
  for (CNCButton& b : *m_pRowButtons) {
    CRect r = b.GetRect();
    r.OffsetRect(dx, 0);
    b.SetRect(&r);
  }
}

// Stores the signed distance still to travel. At width 300 with the last button ending at 420,
// scrolling to the end stores -120; scrolling back from a first button at -120 stores 120. A click
// during a scroll measures again from the current position, and SetTimer replaces the running
// timer.
void CNewTBChildWnd::StartScroll(bool bToEnd) {
  std::vector<CNCButton>& row = *m_pRowButtons;
  if (row.empty() || m_aArrows.empty()) return;
  m_bStartSide = bToEnd;
  CRect client;
  GetClientRect(&client);
  m_iRemainder = bToEnd ? client.right - row.back().GetRect().right : client.left - row.front().GetRect().left;
  if (m_iRemainder != 0) SetTimer(kScrollTimer, 50, nullptr);
}

// Moves by kStep per tick, and by the rest on the last tick. If kStep were 20, a remainder of -50
// would give moves of -20, -20 and -10.
void CNewTBChildWnd::ScrollStep() {
  int step = m_iRemainder <= 0 ? -kStep : kStep;
  if (std::abs(m_iRemainder) < kStep) {
    step = m_iRemainder;
    // The side flips only on the last tick, and before GetScrollState reads it below; otherwise
    // the arrows would be chosen for the end just left.
    m_bStartSide = !m_bStartSide;
    KillTimer(kScrollTimer);
  }
  MoveAll(step);
  UpdateSeparator();
  Invalidate(FALSE);
  UpdateArrows(GetScrollState());
  m_iRemainder -= step;
}

// Undoes any scroll offset by moving all buttons by the same distance, so a first button at -120
// shifts the row by 120 and their spacing is kept.
void CNewTBChildWnd::ResetToStart() {
  std::vector<CNCButton>& row = *m_pRowButtons;
  if (row.empty()) return;
  const int left = row.front().GetRect().left;
  if (left < 0) {
    MoveAll(-left);
    m_bStartSide = true;
  }
}

void CNewTBChildWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kScrollTimer) ScrollStep();
}

void CNewTBChildWnd::OnSize(UINT nType, int cx, int cy) {
  if (nType == SIZE_MINIMIZED) return;
  // The remaining distance was measured against the old width, so a running scroll is stopped
  // before the row goes back to its start.
  KillTimer(kScrollTimer);
  ResetToStart();
  UpdateArrows(GetScrollState());
  UpdateSeparator();
  CClientDC dc(this);
  DrawRow(dc);
}

void CNewTBChildWnd::OnPaint() {
  CPaintDC dc(this);
  DrawRow(dc);
}

// Shared by the row and the main bar. It paints background and buttons into a memory bitmap and
// copies that to the target in one go, which avoids flicker. The callback runs before this
// function returns, so it may capture locals by reference.
void PaintToolBarStrip(CWnd* pWnd, CDC& dc, Gdiplus::Image* pBk, int iHeight,
                       const std::function<void(Gdiplus::Graphics&)>& paint) {
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  if (!AfxGetApp()) return;
  CRect client;
  pWnd->GetClientRect(&client);
  // A minimized or collapsed window can have zero width, and the bitmap needs at least one pixel.
  const int w = std::max(1, client.Width());
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, w, iHeight);
  CBitmap* old = mem.SelectObject(&bmp);
  mem.SetBkMode(TRANSPARENT);
  {
    // The Graphics object lives in its own block so that its drawing is finished before BitBlt
    // reads the bitmap.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    if (pBk) {
      Gdiplus::ImageAttributes attr;
      attr.SetWrapMode(Gdiplus::WrapModeTile, Gdiplus::Color(255, 0, 0, 0), FALSE);
      // The full picture width is mapped to the strip width, so the background is stretched across
      // rather than repeated.
      g.DrawImage(pBk, Gdiplus::Rect(0, 0, w, iHeight), 0, 0, static_cast<int>(pBk->GetWidth()), iHeight,
                  Gdiplus::UnitPixel, &attr);
    } else {
      Gdiplus::SolidBrush b(Gdiplus::Color(255, 30, 30, 36));
      g.FillRectangle(&b, 0, 0, w, iHeight);
    }
    paint(g);
  }
  dc.BitBlt(0, 0, w, iHeight, &mem, 0, 0, SRCCOPY);
  dc.SelectClipRgn(nullptr);
  // The bitmap has to be deselected before it is destroyed, because GDI does not delete an object
  // that is still selected into a DC.
  mem.SelectObject(old);
}

void CNewTBChildWnd::DrawRow(CDC& dc) {
  CRect clip;
  dc.GetClipBox(&clip);
  PaintToolBarStrip(this, dc, m_pBk, kHeight, [&](Gdiplus::Graphics& g) {
    for (CNCButton& b : *m_pRowButtons) {
      // Buttons outside the clip box can be skipped, since the final copy is clipped to the same
      // region and leaves their pixels on screen alone.
      if (!clip.IsRectEmpty() && !RowMeets(ShownRect(b), clip)) continue;
      b.DrawButton(&g);
    }
    // Arrows are drawn after the buttons so that they cover the ones they overlap.
    for (CNCButton& a : m_aArrows)
      if (a.IsVisiable()) a.DrawButton(&g);
    if (m_pSeparator && m_rcSeparator.Width() > 0 && m_rcSeparator.Height() > 0)
      g.DrawImage(m_pSeparator, Gdiplus::Rect(m_rcSeparator.right, m_rcSeparator.top, 1,
                                              static_cast<int>(m_pSeparator->GetHeight())),
                  0, 0, 1, static_cast<int>(m_pSeparator->GetHeight()), Gdiplus::UnitPixel);
  });
}

void CNewTBChildWnd::OnMouseMove(UINT nFlags, CPoint point) {
  const int id = HitTest(point);
  // The old button is told that the mouse left before the new one gets the hover, so two buttons
  // are not highlighted at once.
  if (m_iHoverId != -1 && m_iHoverId != id) {
    std::vector<CNCButton>& list =
        (m_iHoverId == static_cast<int>(kLeftArrowId) || m_iHoverId == static_cast<int>(kRightArrowId))
            ? m_aArrows
            : *m_pRowButtons;
    if (CNCButton* b = FindButton(list, m_iHoverId)) b->MouseLeave(TRUE);
    m_iHoverId = -1;
  }
  if (id != -1) {
    CNCButton* b = FindButton(m_aArrows, id);
    if (!b) b = FindButton(*m_pRowButtons, id);
    if (b) {
      b->MouseHover(TRUE);
      m_iHoverId = id;
    }
  }
  // Leave tracking ends after one WM_MOUSELEAVE, so it is requested again on each move.
  TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 0};
  TrackMouseEvent(&t);
  CWnd::OnMouseMove(nFlags, point);
}

void CNewTBChildWnd::OnMouseLeave() {
  CNCButton* b = FindButton(m_aArrows, m_iHoverId);
  if (!b) b = FindButton(*m_pRowButtons, m_iHoverId);
  if (b) b->MouseLeave(TRUE);
  m_iHoverId = -1;
}

void CNewTBChildWnd::OnLButtonDown(UINT, CPoint point) {
  const int id = HitTest(point);
  if (id == -1) return;
  if (CNCButton* a = FindButton(m_aArrows, id)) {
    a->LButtonDown(TRUE);
    return;
  }
  CNCButton* b = FindButton(*m_pRowButtons, id);
  if (!b) return;
  b->LButtonDown(TRUE);
  for (CNCButton& o : *m_pRowButtons)
    if (&o != b && IsCoveredByArrow(o)) RedrawArrows();
  // No button uses the id -1, so this clears the check marks of the owner's whole right-hand
  // group.
  if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->UncheckGroupButtons(-1);
}

void CNewTBChildWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // Windows sends a double-click message in place of the second button-down, so without this call
  // a fast second click would lose its press.
  OnLButtonDown(nFlags, point);
  CWnd::OnLButtonDblClk(nFlags, point);
}

void CNewTBChildWnd::OnLButtonUp(UINT, CPoint point) {
  const int id = HitTest(point);
  if (id == static_cast<int>(kRightArrowId) || id == static_cast<int>(kLeftArrowId)) {
    StartScroll(id == static_cast<int>(kRightArrowId));
    if (CNCButton* a = FindButton(m_aArrows, id)) a->LButtonUp(TRUE);
    return;
  }
  if (CNCButton* b = FindButton(*m_pRowButtons, id)) b->LButtonUp(TRUE);
}

// Acts on the button last hovered rather than on the click point. An arrow id isn't found in the
// row list, so a right click there only clears the hover.
void CNewTBChildWnd::OnRButtonUp(UINT, CPoint) {
  if (m_iHoverId == -1) return;
  if (CNCButton* b = FindButton(*m_pRowButtons, m_iHoverId)) b->RButtonUp(TRUE);
  m_iHoverId = -1;
}

BOOL CNewTBChildWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (!m_pOwner || !m_pOwner->GetSafeHwnd()) return CWnd::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam);
  // An lParam of 1 marks a right click; any other value is an ordinary command, passed on with the
  // row's list so the owner can look the button up.
  if (lParam == 1)
    m_pOwner->OnRowRightClick(id);
  else
    m_pOwner->OnItemCommand(*m_pRowButtons, id, wParam, lParam);
  return TRUE;
}
