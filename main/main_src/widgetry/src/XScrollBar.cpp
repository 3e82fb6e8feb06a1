#include "XScrollBar.h"

#include "MemDC.h"
#include "SkinManager.h"
#include "WidgetryPictures.h"

#include <algorithm>
#include <cstring>

BEGIN_MESSAGE_MAP(CXScrollBar, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_SETCURSOR()
ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CXScrollBar::CXScrollBar() {
  std::fill(std::begin(m_aImageIds), std::end(m_aImageIds), -1);
  InitResurceId();
}

CXScrollBar::~CXScrollBar() { m_listeners.clear(); }

void CXScrollBar::InitResurceId() {
  RegisterWidgetryPictures();
  CSkinManager& skin = CSkinManager::Ins();
  for (int i = 0; i < 10; ++i) {
    int id = m_aImageIds[i];
    if (skin.GetImageID(i, id)) m_aImageIds[i] = id;
  }
  unsigned long clr = m_clrFrame;
  if (skin.GetOneColor(1, clr)) m_clrFrame = clr;
  m_images.clear();
}

void CXScrollBar::SetDefaultCursor() {
  if (!m_hCursor) m_hCursor = ::LoadCursorW(nullptr, IDC_HAND);
}

CDIBSectionLite* CXScrollBar::Image(int nSlot) {
  const int id = m_aImageIds[nSlot];
  if (id == -1) return nullptr;
  auto it = m_images.find(id);
  if (it == m_images.end()) {
    auto dib = std::make_unique<CDIBSectionLite>();
    if (!dib->SetBitmap(static_cast<UINT>(id))) dib.reset();
    it = m_images.emplace(id, std::move(dib)).first;
  }
  return it->second.get();
}

BOOL CXScrollBar::Create(DWORD dwStyle, CWnd* pParentWnd, LPRECT lpRect, UINT nID) {
  if (!pParentWnd || !pParentWnd->GetSafeHwnd() || !lpRect) return FALSE;
  m_pParent = pParentWnd;
  CRect r(*lpRect);
  pParentWnd->ScreenToClient(&r);
  SetDefaultCursor();
  m_bHorizontal = (dwStyle & 1) == 0;
  if (!CStatic::Create(u"", dwStyle, r, pParentWnd, nID)) return FALSE;
  CDIBSectionLite thumb;
  if (thumb.SetBitmap(static_cast<UINT>(m_aImageIds[m_bHorizontal ? 3 : 8]))) m_nFitWidth = thumb.GetHeight();
  GetClientRect(&m_rectClient);
  LoadImageCopies();
  return TRUE;
}

void CXScrollBar::LoadImageCopies() {
  m_bmpLeftArrow.SetBitmap(static_cast<UINT>(m_aImageIds[0]));
  m_bmpRightArrow.SetBitmap(static_cast<UINT>(m_aImageIds[1]));
  m_bmpChannel.SetBitmap(static_cast<UINT>(m_aImageIds[2]));
  m_bmpThumb.SetBitmap(static_cast<UINT>(m_aImageIds[3]));
  m_bmpThumbNoColor.SetBitmap(static_cast<UINT>(m_aImageIds[4]));
}

BOOL CXScrollBar::CreateFromStatic(DWORD dwStyle, CWnd* pParentWnd, UINT nIdStatic, UINT nID) {
  if (!pParentWnd || !pParentWnd->GetSafeHwnd()) return FALSE;
  HWND hStatic = ::GetDlgItem(pParentWnd->m_hWnd, static_cast<int>(nIdStatic));
  if (!hStatic || !::IsWindow(hStatic)) return FALSE;
  m_pParent = pParentWnd;
  CRect r;
  ::GetWindowRect(hStatic, &r);
  pParentWnd->ScreenToClient(&r);
  ::ShowWindow(hStatic, SW_HIDE);
  SetDefaultCursor();
  m_bHorizontal = (dwStyle & 1) == 0;
  if (!CStatic::Create(u"", dwStyle, r, pParentWnd, nID)) return FALSE;
  CDIBSectionLite thumb;
  if (thumb.SetBitmap(static_cast<UINT>(m_aImageIds[m_bHorizontal ? 3 : 8]))) m_nFitWidth = thumb.GetHeight();
  GetClientRect(&m_rectClient);
  // a vertical bar takes its arrow lengths from the copies: without them its
  // arrows would not step on release
  LoadImageCopies();
  return TRUE;
}

HWND CXScrollBar::OwnerWindow() const {
  if (!m_hWnd) return nullptr;
  return m_hWndOwner ? m_hWndOwner : ::GetParent(m_hWnd);
}

// ---- range and position ----------------------------------------------------------------------

void CXScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
  m_nMinPos = nMinPos;
  m_nMaxPos = nMaxPos;
  m_nRange = std::abs(nMaxPos - nMinPos);
  if (!::IsWindow(m_hWnd)) return;
  if (bRedraw) Invalidate(TRUE);
  FireListener(kMsgChanged, reinterpret_cast<WPARAM>(m_hWnd), 1);
}

int CXScrollBar::SetScrollPos(int nPos, BOOL bRedraw) {
  const int old = m_nPos;
  m_nPos = std::clamp(nPos, std::min(m_nMinPos, m_nMaxPos), std::max(m_nMinPos, m_nMaxPos));
  if (::IsWindow(m_hWnd)) {
    UpdateThumbPosition();
    if (bRedraw) Invalidate(TRUE);
    FireListener(kMsgChanged, reinterpret_cast<WPARAM>(m_hWnd), 0);
  }
  return old;
}

void CXScrollBar::SetSBRect(LPRECT lpRect, BOOL bRedraw) {
  if (!lpRect || !::IsWindow(m_hWnd)) return;
  MoveWindow(lpRect, bRedraw);
  GetClientRect(&m_rectClient);
  Draw();
  UpdateThumbPosition();
  if (bRedraw) Invalidate(TRUE);
  FireListener(kMsgChanged, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CXScrollBar::SendScroll(UINT nCode, int nPos) {
  FireMsg(m_bHorizontal ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(nCode, nPos), reinterpret_cast<LPARAM>(m_hWnd));
}

void CXScrollBar::StepBack() {
  if (m_nPos > std::min(m_nMinPos, m_nMaxPos)) --m_nPos;
  SendScroll(SB_LINEUP);
  UpdateThumbPosition();
}

void CXScrollBar::StepForward() {
  if (m_nPos < std::max(m_nMinPos, m_nMaxPos)) ++m_nPos;
  SendScroll(SB_LINEDOWN);
  UpdateThumbPosition();
}

void CXScrollBar::ScrollLeft() { StepBack(); }
void CXScrollBar::ScrollUp() { StepBack(); }
void CXScrollBar::ScrollRight() { StepForward(); }
void CXScrollBar::ScrollDown() { StepForward(); }

void CXScrollBar::ScrollToMin() {
  m_nPos = m_nMinPos;
  UpdateThumbPosition();
  Invalidate(TRUE);
  FireListener(kMsgChanged, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CXScrollBar::ScrollToMax() {
  m_nPos = m_nMaxPos;
  UpdateThumbPosition();
  Invalidate(TRUE);
  FireListener(kMsgChanged, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// ---- listeners ----------------------------------------------------------------------------------

void CXScrollBar::AddMsgListener(HWND hWnd) {
  if (!::IsWindow(hWnd)) return;
  if (std::find(m_listeners.begin(), m_listeners.end(), hWnd) != m_listeners.end()) return;
  m_listeners.push_back(hWnd);
}

void CXScrollBar::RemoveMsgListener(HWND hWnd) {
  auto it = std::find(m_listeners.begin(), m_listeners.end(), hWnd);
  if (it != m_listeners.end()) m_listeners.erase(it);
}

void CXScrollBar::FireMsg(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND owner = OwnerWindow();
  if (::IsWindow(owner)) ::SendMessageW(owner, message, wParam, lParam);
  FireListener(message, wParam, lParam);
}

void CXScrollBar::FireListener(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND owner = OwnerWindow();
  for (size_t i = 0; i < m_listeners.size();) {
    HWND h = m_listeners[i];
    if (!::IsWindow(h) || h == owner) {
      m_listeners.erase(m_listeners.begin() + static_cast<long>(i));
      continue;
    }
    if (message == kMsgChanged)
      ::PostMessageW(h, message, wParam, lParam);
    else
      ::SendMessageW(h, message, wParam, lParam);
    ++i;
  }
}

// ---- thumb ------------------------------------------------------------------------------------------

void CXScrollBar::UpdateThumbPosition() {
  const CRect& C = m_rectClient;
  const int leftW = ImageWidth(0), rightW = ImageWidth(1), thumbW = ThumbLength();
  const int lo = std::min(m_nMinPos, m_nMaxPos), hi = std::max(m_nMinPos, m_nMaxPos);
  const double span = static_cast<double>(m_nMaxPos) - m_nMinPos;
  if (m_bHorizontal) {
    const int track = C.Width() - leftW - rightW;
    if (m_nPos <= lo)
      m_nThumbLeft = C.left + leftW;
    else if (m_nPos >= hi)
      m_nThumbLeft = C.right - rightW - thumbW;
    else
      m_nThumbLeft = static_cast<int>(track * (m_nPos - m_nMinPos) / span);
  } else {
    const int track = C.Height() - leftW - rightW;
    if (m_nPos <= lo)
      m_nThumbTop = C.top + leftW;
    else if (m_nPos >= hi)
      m_nThumbTop = C.bottom - rightW - thumbW;
    else
      m_nThumbTop = static_cast<int>(track * (m_nPos - m_nMinPos) / span) - thumbW / 2;
  }
  LimitThumbPosition();
  Draw();
}

void CXScrollBar::LimitThumbPosition() {
  const CRect& C = m_rectClient;
  const int thumbW = ThumbLength();
  if (m_bHorizontal) {
    const int leftW = ImageWidth(0), rightW = ImageWidth(1);
    m_nThumbLeft = std::min(m_nThumbLeft, C.right - rightW - thumbW);
    m_nThumbLeft = std::max(m_nThumbLeft, C.left + leftW);
  } else {
    const int a = m_aImageIds[1] == -1 ? 0 : m_bmpRightArrow.GetWidth();
    // the thumb stays above the down arrow
    m_nThumbTop = std::min(m_nThumbTop, C.Height() - a - thumbW);
    const int b = m_aImageIds[0] == -1 ? 0 : m_bmpLeftArrow.GetWidth();
    m_nThumbTop = std::max(m_nThumbTop, C.top + b);
    m_nFitWidth = b;
  }
}

void CXScrollBar::SetPositionFromThumb() {
  LimitThumbPosition();
  const CRect& C = m_rectClient;
  const int leftW = ImageWidth(0), rightW = ImageWidth(1), thumbW = ThumbLength();
  const double span = static_cast<double>(m_nMaxPos) - m_nMinPos;
  if (m_bHorizontal) {
    const int track = C.Width() - leftW - rightW;
    if (m_nThumbLeft >= C.right - rightW - thumbW)
      m_nPos = m_nMaxPos;
    else if (m_nThumbLeft <= C.left + leftW)
      m_nPos = m_nMinPos;
    else if (track > 0)
      m_nPos = static_cast<int>(span / track * m_nThumbLeft + m_nMinPos);
  } else {
    const int track = C.Height() - leftW - rightW;
    if (m_nThumbTop >= C.bottom - rightW - thumbW)
      m_nPos = m_nMaxPos;
    else if (m_nThumbTop <= C.top + leftW)
      m_nPos = m_nMinPos;
    else if (track > 0)
      m_nPos = static_cast<int>(span / track * (m_nThumbTop + thumbW / 2) + m_nMinPos);
  }
}

// ---- drawing ----------------------------------------------------------------------------------------

void CXScrollBar::Draw() {
  if (!::IsWindow(m_hWnd) || !IsWindowVisible()) return;
  Invalidate(FALSE);
  UpdateWindow();
}

void CXScrollBar::OnPaint() {
  CPaintDC dc(this);
  GetClientRect(&m_rectClient);
  if (m_bHorizontal) {
    CMemDC mem(&dc, m_rectClient);
    DrawHorizontal(&mem, m_rectClient, m_nThumbLeft);
  } else {
    DrawVertical(&dc);
  }
}

BOOL CXScrollBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CXScrollBar::DrawHorizontal(CDC* pDC, const CRect& C, int nThumbLeft) {
  auto blit = [&](CDIBSectionLite* img, const CRect& r) {
    if (img && r.Width() > 0 && r.Height() > 0) img->Stretch(pDC, r.TopLeft(), r.Size());
  };
  CBrush frame;
  frame.CreateSolidBrush(m_clrFrame);
  CDIBSectionLite* left = Image(0);
  CDIBSectionLite* right = Image(1);
  m_rectLeftArrow = CRect(C.left, C.top, C.left + (left ? left->GetWidth() : 0), C.bottom);
  m_rectRightArrow = CRect(C.right - (right ? right->GetWidth() : 0), C.top, C.right, C.bottom);
  pDC->FillSolidRect(&C, m_clrBorder);
  CRect channel(m_rectLeftArrow.right, C.top, m_rectLeftArrow.right + C.Width() - 2 * m_rectLeftArrow.Width(),
                C.bottom);
  blit(Image(2), channel);
  if (left) {
    blit(left, m_rectLeftArrow);
    pDC->FrameRect(&m_rectLeftArrow, &frame);
  }
  if (right) {
    blit(right, m_rectRightArrow);
    pDC->FrameRect(&m_rectRightArrow, &frame);
  }
  if (m_nRange != 0) {
    CDIBSectionLite* thumb = Image(m_bThumbColor ? 3 : 4);
    if (nThumbLeft == -1) nThumbLeft = m_rectLeftArrow.right;
    m_rectThumb = CRect(nThumbLeft, C.top, nThumbLeft + (thumb ? thumb->GetWidth() : 0), C.bottom);
    blit(thumb, m_rectThumb);
  } else {
    m_rectThumb = CRect(-1, -1, -1, -1);
  }
  if (!left && !right) {
    CPen pen(PS_SOLID, 1, m_clrBorder);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(C.left, C.top);
    pDC->LineTo(C.left, C.bottom - 1);
    pDC->MoveTo(C.left, C.bottom - 1);
    pDC->LineTo(C.right, C.bottom - 1);
    if (m_bHorizontal) {
      pDC->MoveTo(C.right - 1, C.bottom);
      pDC->LineTo(C.right - 1, C.top - 1);
    }
    pDC->SelectObject(old);
  } else {
    pDC->FrameRect(&C, &frame);
  }
}

void CXScrollBar::DrawVertical(CDC* pDC) {
  const CRect C = m_rectClient;
  const int w = C.Width(), h = C.Height();
  if (w <= 0 || h <= 0) return;
  // the horizontal drawing of the transposed size, mirrored over the diagonal
  auto section = [](int cx, int cy, DWORD** bits) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    return ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(bits), nullptr, 0);
  };
  DWORD *flat = nullptr, *upright = nullptr;
  HBITMAP hFlat = section(h, w, &flat), hUp = section(w, h, &upright);
  CDC flatDC, upDC;
  flatDC.CreateCompatibleDC(pDC);
  upDC.CreateCompatibleDC(pDC);
  HGDIOBJ o1 = ::SelectObject(flatDC, hFlat), o2 = ::SelectObject(upDC, hUp);
  const CRect T(C.top, C.left, C.bottom, C.right);
  DrawHorizontal(&flatDC, T, m_nThumbTop);
  ::GdiFlush();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) upright[static_cast<size_t>(y) * w + x] = flat[static_cast<size_t>(x) * h + y];
  auto transpose = [](CRect& r) { r = CRect(r.top, r.left, r.bottom, r.right); };
  transpose(m_rectLeftArrow);
  transpose(m_rectRightArrow);
  if (m_rectThumb.left != -1) transpose(m_rectThumb);
  pDC->BitBlt(C.left, C.top, w, h, &upDC, 0, 0, SRCCOPY);
  if (Image(0) || Image(1)) {
    CBrush frame;
    frame.CreateSolidBrush(m_clrFrame);
    pDC->FrameRect(&C, &frame);
  }
  ::SelectObject(flatDC, o1);
  ::SelectObject(upDC, o2);
  ::DeleteObject(hFlat);
  ::DeleteObject(hUp);
}

// ---- mouse and timers -------------------------------------------------------------------------

LRESULT CXScrollBar::OnNcHitTest(CPoint) { return HTCLIENT; }

void CXScrollBar::OnLButtonDown(UINT nFlags, CPoint point) {
  SetCapture();
  const int thumbW = ThumbLength();
  if (m_rectThumb.left != -1 && m_rectThumb.PtInRect(point)) {
    m_bMouseDown = TRUE;
    if (!m_bHorizontal) m_nGrabOffset = point.y - m_nThumbTop;
  } else if (m_rectLeftArrow.Width() > 0 && m_rectLeftArrow.Height() > 0 && m_rectLeftArrow.PtInRect(point)) {
    (m_bHorizontal ? m_bMouseDownArrowLeft : m_bMouseDownArrowUp) = TRUE;
    SetTimer(kTimerFirstDelay, 150, nullptr);
  } else if (m_rectRightArrow.Width() > 0 && m_rectRightArrow.Height() > 0 && m_rectRightArrow.PtInRect(point)) {
    (m_bHorizontal ? m_bMouseDownArrowRight : m_bMouseDownArrowDown) = TRUE;
    SetTimer(kTimerFirstDelay, 150, nullptr);
  } else {
    if (m_bHorizontal) {
      m_nThumbLeft = point.x - thumbW / 2;
    } else {
      m_nThumbTop = point.y - m_nFitWidth / 2;
      m_nThumbTop = std::min(m_nThumbTop, m_rectRightArrow.top - thumbW);
    }
    SetPositionFromThumb();
    Draw();
    SendScroll(SB_THUMBTRACK, m_nPos);
  }
  CStatic::OnLButtonDown(nFlags, point);
}

void CXScrollBar::OnMouseMove(UINT nFlags, CPoint point) {
  const BOOL oldHover = m_bThumbHover;
  m_bThumbHover = m_rectThumb.left != -1 && m_rectThumb.PtInRect(point);
  if (m_bMouseDown) {
    m_bDragging = TRUE;
    const int thumbW = ThumbLength();
    if (m_bHorizontal) {
      m_nThumbLeft = point.x - thumbW / 2;
    } else {
      m_nThumbTop = point.y - m_nGrabOffset;
      m_nThumbTop = std::min(m_nThumbTop, m_rectRightArrow.top - thumbW);
    }
    SetPositionFromThumb();
    SendScroll(SB_THUMBTRACK, m_nPos);
    Draw();
  }
  if (oldHover != m_bThumbHover) {
    Invalidate();
    SetTimer(kTimerHover, 50, nullptr);
  }
  CStatic::OnMouseMove(nFlags, point);
}

void CXScrollBar::OnLButtonUp(UINT nFlags, CPoint point) {
  UpdateThumbPosition();
  KillTimer(kTimerRepeat);
  ReleaseCapture();
  bool back, forward, onThumb;
  if (m_bHorizontal) {
    back = m_rectLeftArrow.Width() > 0 && m_rectLeftArrow.PtInRect(point);
    forward = m_rectRightArrow.Width() > 0 && m_rectRightArrow.PtInRect(point);
    const int thumbW = ThumbLength();
    onThumb = m_nRange != 0 &&
              CRect(m_nThumbLeft, m_rectClient.top, m_nThumbLeft + thumbW, m_rectClient.bottom).PtInRect(point);
  } else {
    const CRect& C = m_rectClient;
    back = m_nFitWidth > 0 && CRect(C.left, C.top, C.right, C.top + m_nFitWidth).PtInRect(point);
    forward = m_nFitWidth > 0 && CRect(C.left, C.bottom - m_nFitWidth, C.right, C.bottom).PtInRect(point);
    onThumb = m_nRange != 0 && CRect(C.left, m_nThumbTop, C.right, m_nThumbTop + m_nFitWidth).PtInRect(point);
  }
  if (back)
    StepBack();
  else if (forward)
    StepForward();
  else if (onThumb) {
    m_bThumbHover = TRUE;
    Invalidate();
    SetTimer(kTimerHover, 50, nullptr);
  }
  if (m_bHorizontal)
    m_bMouseDownArrowLeft = m_bMouseDownArrowRight = FALSE;
  else
    m_bMouseDownArrowUp = m_bMouseDownArrowDown = FALSE;
  m_bMouseDown = m_bDragging = FALSE;
  CStatic::OnLButtonUp(nFlags, point);
}

void CXScrollBar::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kTimerFirstDelay:
      KillTimer(kTimerFirstDelay);
      if (m_bMouseDownArrowLeft || m_bMouseDownArrowRight || m_bMouseDownArrowUp || m_bMouseDownArrowDown)
        SetTimer(kTimerRepeat, 100, nullptr);
      break;
    case kTimerRepeat:
      if (m_bMouseDownArrowLeft) ScrollLeft();
      if (m_bMouseDownArrowRight) ScrollRight();
      if (m_bMouseDownArrowUp) ScrollUp();
      if (m_bMouseDownArrowDown) ScrollDown();
      break;
    case kTimerHover: {
      CPoint pt;
      ::GetCursorPos(&pt);
      ScreenToClient(&pt);
      if (!(m_rectThumb.left != -1 && m_rectThumb.PtInRect(pt))) {
        m_bThumbHover = FALSE;
        KillTimer(kTimerHover);
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        Invalidate();
      }
      break;
    }
    default: CStatic::OnTimer(nIDEvent);
  }
}

BOOL CXScrollBar::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(m_bThumbHover && m_hCursor ? m_hCursor : ::LoadCursorW(nullptr, IDC_ARROW));
  return TRUE;
}
