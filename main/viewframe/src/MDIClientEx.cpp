/*
 * Paints a picture over the MDI client area and draws a sunken edge of which only the top and
 * bottom show. The constructor loads the picture once; OnPaint and OnEraseBkgnd both fall back to
 * default handling without it. OnNcCalcSize widens the client area over the side edges, and
 * OnNcPaint draws to match.
 */
#include "MDIClientEx.h"

#include "WindowDC.h"
#include "GdiPlus.h"
#include "ImageHelper.h"
#include "PathFactory.h"

IMPLEMENT_DYNAMIC(CMDIClientEx, CWnd)

BEGIN_MESSAGE_MAP(CMDIClientEx, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
END_MESSAGE_MAP()

CMDIClientEx::CMDIClientEx() {
  const CString StrPath = CPathFactory::GetImageMainFrameBkGroundPath();
  m_pImage = Gdiplus::Image::FromFile(StrPath.GetString());
  // FromFile can return an object for a file it couldn't read, so the status decides whether the
  // picture is kept.
  if (m_pImage && m_pImage->GetLastStatus() != Gdiplus::Ok) {
    delete m_pImage;
    m_pImage = nullptr;
  }
}

CMDIClientEx::~CMDIClientEx() { delete m_pImage; }

WNDPROC* CMDIClientEx::GetSuperWndProcAddr() {
  static WNDPROC s_pfnSuper = nullptr;
  return &s_pfnSuper;
}

void CMDIClientEx::OnPaint() {
  // without a picture the client class paints its own background
  if (!m_pImage) {
    Default();
    return;
  }
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  Gdiplus::Graphics graphics(dc.GetSafeHdc());
  DrawImage(graphics, m_pImage, Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height()), 1, 0, TRUE);
}

BOOL CMDIClientEx::OnEraseBkgnd(CDC* pDC) {
  if (!m_pImage) return static_cast<BOOL>(Default());
  return TRUE;
}

void CMDIClientEx::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The picture is drawn to the full client rectangle, so a new size makes all of it stale.
  Invalidate(TRUE);
}

void CMDIClientEx::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  CWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
  if (!(GetExStyle() & WS_EX_CLIENTEDGE)) return;
  RECT& rc = lpncsp->rgrc[0];
  rc.left -= 2 * ::GetSystemMetrics(SM_CXBORDER);
  rc.right += 2 * ::GetSystemMetrics(SM_CYBORDER);
}

void CMDIClientEx::OnNcPaint() {
  CWindowDC dc(this);
  CRect window;
  GetWindowRect(&window);
  CRect client;
  GetClientRect(&client);
  ClientToScreen(&client);
  // A window DC has its origin at the window's corner, so both rectangles are shifted from screen
  // coordinates.
  client.OffsetRect(-window.left, -window.top);
  window.OffsetRect(-window.left, -window.top);
  dc.ExcludeClipRect(&client);
  // the frame's sides lie under the client area: only its top and bottom show
  window.InflateRect(2 * ::GetSystemMetrics(SM_CXBORDER), 0);
  dc.DrawEdge(&window, EDGE_SUNKEN, BF_RECT);
}
