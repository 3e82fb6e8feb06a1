// CBiSplitterWnd: creation, layout, showing and hiding panes, the gap drag
// with its delete marks, the ratio and F9 toggle, and the layout XML.
#include "BiSplitterWnd.h"

#include "TabSplitWnd.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_DYNCREATE(CBiSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CBiSplitterWnd, CWnd)
ON_WM_NCCREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_CAPTURECHANGED()
ON_WM_CANCELMODE()
ON_WM_GETMINMAXINFO()
ON_MESSAGE(WM_DISPLAYCHANGE, OnDisplayChange)
END_MESSAGE_MAP()

namespace {

CBiSplitterWnd* AsSplitter(CWnd* pWnd) {
  return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CBiSplitterWnd)) ? static_cast<CBiSplitterWnd*>(pWnd) : nullptr;
}

// The question goes to the window itself; one that does not know the message answers 0 through the
// default handling and counts as no terminal view.
bool IsTerminalView(CWnd* pWnd) {
  return pWnd && ::IsWindow(pWnd->m_hWnd) && pWnd->SendMessage(UM_BSW_ISVIEW, 0, 0) != 0;
}

}  // namespace

// ---- gap and pane records ------------------------------------------------------------------------------------

void CGap::MoveGapToX(int x) {
  const int dx = x - m_rect.left;
  m_rect.OffsetRect(dx, 0);
  for (CBtn& b : m_aGrip) b.m_rect.OffsetRect(dx, 0);
}

void CGap::MoveGapToY(int y) {
  const int dy = y - m_rect.top;
  m_rect.OffsetRect(0, dy);
  for (CBtn& b : m_aGrip) b.m_rect.OffsetRect(0, dy);
}

// The stored pointer may outlive its window. It is returned only while the handle is alive and MFC
// still maps that handle to the same object, so a destroyed view gives null and not a dangling
// pointer. The check compares the pointer without reading through it.
CWnd* CPane::GetWnd() const {
  if (!m_pWnd || !m_hWndPane || !::IsWindow(m_hWndPane)) return nullptr;
  return CWnd::FromHandlePermanent(m_hWndPane) == m_pWnd ? m_pWnd : nullptr;
}

// The flag goes down through nested splitters, so their panes are frozen in PlacePaneWindows as
// well, and the terminal views below get the message. A pane without a window just keeps the flag.
void CPane::SetTrackDelFlag(unsigned long dwFlag) {
  m_dwDelFlag = dwFlag;
  CWnd* w = GetWnd();
  if (!w) return;
  if (CBiSplitterWnd* nested = AsSplitter(w)) {
    for (UINT i = 0; i < 2; ++i) nested->GetPane(i).SetTrackDelFlag(dwFlag);
  } else if (IsTerminalView(w)) {
    w->SendMessage(UM_BSW_DELMARK, dwFlag, 0);
  }
}

// ---- construction and creation -----------------------------------------------------------------------------

CBiSplitterWnd::CBiSplitterWnd() {
  UpdateSysMetrics();
  UpdateSysColors();
  UpdateSysImages();
}

CBiSplitterWnd::~CBiSplitterWnd() {
  for (T_Strip* s : {&m_Right, &m_Top}) {
    delete s->m_pNormal;
    delete s->m_pToggled;
    s->m_pNormal = s->m_pToggled = nullptr;
  }
  FreeGlyphs();
}

// To be called before Create, which chooses the gap from these values: 0 with a strip, 4 without.
// Any nonzero argument is stored as 1, the form in which ToXml prints it.
void CBiSplitterWnd::SetSplitterParam(unsigned long bRightRect, unsigned long bTopRect, unsigned long bCanDrag) {
  m_bRightRect = bRightRect ? 1 : 0;
  m_bTopRect = bTopRect ? 1 : 0;
  m_bCanDrag = bCanDrag ? 1 : 0;
}

int CBiSplitterWnd::Create(CWnd* pParent, UINT nStyles, UINT nID) {
  if (!pParent || !::IsWindow(pParent->m_hWnd)) return 0;
  m_nStyles = nStyles;
  // no double clicks: two quick presses on the gap are two drags
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr);
  if (!CreateEx(0, cls, u"", WS_CHILD, CRect(0, 0, 0, 0), pParent, nID)) return 0;
  UpdateSysMetrics();
  UpdateSysColors();
  UpdateSysImages();
  m_iGap = (m_bRightRect || m_bTopRect) ? 0 : 4;
  RecalcLayout();
  return 1;
}

BOOL CBiSplitterWnd::OnNcCreate(LPCREATESTRUCT lpcs) {
  if (!CWnd::OnNcCreate(lpcs)) return FALSE;
  if (CWnd* parent = GetParent())
    if (parent->GetExStyle() & WS_EX_CLIENTEDGE) parent->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  return TRUE;
}

void CBiSplitterWnd::PostNcDestroy() {
  CWnd::PostNcDestroy();
  // This is the last call for a window, so the object can go. With m_bAutoDelete set, the object
  // has to come from the heap and its creator must not delete it as well.
  if (m_bAutoDelete) delete this;
}

// Sets up a pane in a fixed order: the strip's picture gives its size, RecalcLayout needs that
// size to place the view, and only then is the window moved there and stored in the pane. Returns
// 0 for an index above 1. The pane created last ends as the active one.
int CBiSplitterWnd::CreatePane(UINT nIndex, UINT nPaneStyle, const char16_t* pszCaption, CWnd* pWnd) {
  if (nIndex > 1) return 0;
  // The whole style is compared, here as in RecalcPane, so a strip style combined with other bits
  // gets no strip. The button is made once and reused by later calls.
  if (nPaneStyle == kRightStrip && !m_Right.m_Btn.GetCreate()) {
    InitImageRes(m_Right, 0x4C, 0x4B);
    m_Right.m_iSize = m_Right.m_pNormal ? static_cast<int>(m_Right.m_pNormal->GetWidth()) : 0;
    m_Right.m_Btn.SetBtnBkgColor(SpliterColor());
    CRect empty(0, 0, 0, 0);
    m_Right.m_Btn.CreateButton(u"", &empty, this, m_Right.m_pNormal, 3, kRightBtnId);
    m_Right.m_Btn.SetClientDC(TRUE);
  } else if (nPaneStyle == kTopStrip && !m_Top.m_Btn.GetCreate()) {
    InitImageRes(m_Top, 0x4D, 0x4E);
    m_Top.m_iSize = m_Top.m_pNormal ? static_cast<int>(m_Top.m_pNormal->GetHeight()) / 3 : 0;
    CRect empty(0, 0, 0, 0);
    m_Top.m_Btn.CreateButton(u"", &empty, this, m_Top.m_pNormal, 3, kTopBtnId);
    m_Top.m_Btn.SetClientDC(TRUE);
  }
  CPane& pane = m_aPanes[nIndex];
  pane.m_nStyle = nPaneStyle;
  pane.m_StrCaption = pszCaption ? CString(pszCaption) : CString();
  RecalcLayout();
  if (pWnd && ::IsWindow(pWnd->m_hWnd)) {
    pWnd->MoveWindow(&pane.m_rcView);
    if (auto* view = dynamic_cast<CView*>(pWnd))
      if (CFrameWnd* frame = ParentFrame()) frame->SetActiveView(view);
    pane.SetWnd(pWnd);
  }
  if (pane.IsVisible() && m_hWnd && !IsWindowVisible()) ShowWindow(SW_SHOW);
  SetActivePane(nIndex);
  return 1;
}

CWnd* CBiSplitterWnd::CreateView(CRuntimeClass* pClass, UINT nID, CCreateContext* pContext) {
  if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CView))) return nullptr;
  CObject* obj = pClass->CreateObject();
  if (!obj) AfxThrowMemoryException();
  auto* wnd = static_cast<CWnd*>(obj);
  if (wnd->m_hWnd) return wnd;
  // No delete on failure: a CView deletes itself in PostNcDestroy, which MFC also calls when the
  // creation fails.
  if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext)) return nullptr;
  return wnd;
}

CWnd* CBiSplitterWnd::CreateView(CRuntimeClass* pClass, UINT nID) {
  if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CWnd))) return nullptr;
  CObject* obj = pClass->CreateObject();
  if (!obj) AfxThrowMemoryException();
  auto* wnd = static_cast<CWnd*>(obj);
  if (wnd->m_hWnd) return wnd;
  if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, nullptr)) {
    delete wnd;
    return nullptr;
  }
  return wnd;
}

CWnd* CBiSplitterWnd::CreateView(CRuntimeClass* pClass, UINT nID, UINT nStyles) {
  if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CBiSplitterWnd))) return nullptr;
  CObject* obj = pClass->CreateObject();
  if (!obj) AfxThrowMemoryException();
  auto* split = static_cast<CBiSplitterWnd*>(obj);
  split->SetAutoDelete(TRUE);
  if (!split->Create(this, nStyles, nID)) {
    delete split;
    return nullptr;
  }
  return split;
}

// The new view is looked up by control ID among the splitter's children. The old one is only
// hidden and stays a child, so it can be assigned again later. The view rectangle of the last
// layout is reused; no new layout runs.
void CBiSplitterWnd::AssignViewToPane(UINT nChildId, UINT nPane) {
  if (nPane > 1) return;
  CPane& pane = m_aPanes[nPane];
  if (pane.GetWnd()) pane.GetWnd()->ShowWindow(SW_HIDE);
  CWnd* child = GetDlgItem(static_cast<int>(nChildId));
  if (!child) return;
  pane.SetWnd(child);
  const CRect& r = pane.m_rcView;
  child->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
}

// ---- queries and small setters ------------------------------------------------------------------------------

void CBiSplitterWnd::SetSplitterGap(int iGap) {
  m_iGap = std::max(0, iGap);
  RecalcLayout();
}

// The position also becomes the base for later resizes, stored with the extent it was set at.
// Without a window that extent is 0, and RclPanes takes both base values anew at its first real
// layout.
void CBiSplitterWnd::SetSplitterPos(int iPos) {
  m_iPos = m_iBasePos = iPos;
  CRect c(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&c);
  m_iBaseExtent = BeVSplit() ? c.Width() : c.Height();
  RecalcLayout();
}

UINT CBiSplitterWnd::GetPaneViewID(UINT nIndex) const {
  CWnd* w = GetPaneView(nIndex);
  return w && ::IsWindow(w->m_hWnd) ? static_cast<UINT>(w->GetDlgCtrlID()) : 0;
}

long CBiSplitterWnd::GetViewPaneID(CWnd* pWnd) const {
  // A null window has to be refused first, as it would match an empty pane, whose GetWnd is null
  // too.
  if (!pWnd) return -1;
  for (long i = 0; i < 2; ++i)
    if (m_aPanes[i].GetWnd() == pWnd) return i;
  return -1;
}

void CBiSplitterWnd::SetPaneCaptionText(UINT nIndex, const CString& StrCaption) {
  if (nIndex > 1) return;
  m_aPanes[nIndex].m_StrCaption = StrCaption;
  RecalcLayout();
}

void CBiSplitterWnd::ChangeStyles(UINT nRemove, UINT nAdd) {
  m_nStyles = nAdd | (m_nStyles & ~nRemove);
  RecalcLayout();
}

void CBiSplitterWnd::ChangePaneStyles(UINT nIndex, UINT nRemove, UINT nAdd) {
  if (nIndex > 1) return;
  m_aPanes[nIndex].m_nStyle = nAdd | (m_aPanes[nIndex].m_nStyle & ~nRemove);
  RecalcLayout();
}

// The index is remembered even if the pane has no window, and OnLButtonUp uses it to activate the
// pane again after a drag or a close. A view is activated through the frame; another window gets
// the focus only if it is shown.
void CBiSplitterWnd::SetActivePane(UINT nIndex) {
  if (nIndex > 1) return;
  m_iActivePane = static_cast<int>(nIndex);
  CWnd* w = m_aPanes[nIndex].GetWnd();
  if (!w || !::IsWindow(w->m_hWnd)) return;
  if (auto* view = dynamic_cast<CView*>(w)) {
    if (CFrameWnd* frame = ParentFrame()) frame->SetActiveView(view);
  } else if (w->IsWindowVisible()) {
    w->SetFocus();
  }
}

int CBiSplitterWnd::IsPaneVisible(UINT nIndex) const {
  if (nIndex > 1) return 0;
  return m_aPanes[nIndex].IsVisible() && m_hWnd && IsWindowVisible();
}

CFrameWnd* CBiSplitterWnd::ParentFrame() const { return m_hWnd ? GetParentFrame() : nullptr; }

// ---- layout ------------------------------------------------------------------------------------------------

void CBiSplitterWnd::RecalcLayout() {
  // Picks a layout by which panes are shown and which are collapsed. A hidden pane takes no room
  // and loses the gap too; a collapsed one leaves the gap at its edge, so that its grip stays in
  // reach. Then the pane windows are moved, and nested splitters do the same for their own panes.
  if (!m_hWnd) return;
  if (m_dXmlRatio != 0) {
    AdjustLayoutByRadioXml();
    // the ratio stays pending until there is room to apply it
    if (m_dXmlRatio != 0) return;
  }
  CRect client;
  GetClientRect(&client);
  CPane& p0 = m_aPanes[0];
  CPane& p1 = m_aPanes[1];
  const bool s0 = p0.IsVisible(), s1 = p1.IsVisible(), c0 = p0.IsGripped(), c1 = p1.IsGripped();
  if (!s0 && !s1) {
    if (!(c0 && c1)) RclHideBothPanes();
  } else if (!s0) {
    RclExpandSecondPane(client, FALSE);
  } else if (!s1) {
    RclExpandFirstPane(client, FALSE);
  } else if (!c0 && !c1) {
    if (BeVSplit())
      RclPanesV(client);
    else
      RclPanesH(client);
  } else if (!c0 && c1) {
    // the gap at the trailing edge, pane 0 takes the rest
    CRect rest = client;
    // With a client width of 500 and a gap of 4, the gap covers 496 to 500 and pane 0 gets 0 to
    // 496.
    if (BeVSplit()) {
      m_Gap.m_rect = CRect(client.right - m_iGap, client.top, client.right, client.bottom);
      rest.right -= m_iGap;
    } else {
      m_Gap.m_rect = CRect(client.left, client.bottom - m_iGap, client.right, client.bottom);
      rest.bottom -= m_iGap;
    }
    RecalcGap(m_Gap.m_rect);
    RclExpandFirstPane(rest, TRUE);
  } else if (c0 && !c1) {
    CRect rest = client;
    if (BeVSplit()) {
      m_Gap.m_rect = CRect(client.left, client.top, client.left + m_iGap, client.bottom);
      rest.left += m_iGap;
    } else {
      m_Gap.m_rect = CRect(client.left, client.top, client.right, client.top + m_iGap);
      rest.top += m_iGap;
    }
    RecalcGap(m_Gap.m_rect);
    RclExpandSecondPane(rest, TRUE);
  }
  PlacePaneWindows();
  // A nested splitter whose size did not change gets no WM_SIZE, so it is asked directly.
  for (CPane& p : m_aPanes)
    if (CBiSplitterWnd* nested = AsSplitter(p.GetWnd()))
      if (::IsWindow(nested->m_hWnd)) nested->RecalcLayout();
}

// Empty rectangles make the other steps skip the pane: its parts are neither painted nor hit, and
// PlacePaneWindows hides its window.
void CBiSplitterWnd::SetPaneEmpty(int i) {
  CPane& p = m_aPanes[i];
  p.m_rcPane.SetRectEmpty();
  p.m_rcCaption.SetRectEmpty();
  p.m_CloseBtn.m_rect.SetRectEmpty();
  p.m_rcView.SetRectEmpty();
  p.m_rcRight.SetRectEmpty();
  p.m_rcTop.SetRectEmpty();
}

void CBiSplitterWnd::RclHideBothPanes() {
  for (int i = 0; i < 2; ++i) {
    m_aPanes[i].HidePane();
    SetPaneEmpty(i);
  }
  m_Gap.HideGap(0);
  Invalidate(TRUE);
}

void CBiSplitterWnd::RclExpandFirstPane(const CRect& rc, int bGapShown) {
  m_aPanes[0].m_rcPane = rc;
  RecalcPane(0);
  // a collapsed pane keeps its shown flag, so that expanding it needs no show
  if (!bGapShown) m_aPanes[1].HidePane();
  SetPaneEmpty(1);
  m_Gap.ShowGap(bGapShown);
  Invalidate(FALSE);
}

void CBiSplitterWnd::RclExpandSecondPane(const CRect& rc, int bGapShown) {
  m_aPanes[1].m_rcPane = rc;
  RecalcPane(1);
  if (!bGapShown) m_aPanes[0].HidePane();
  SetPaneEmpty(0);
  m_Gap.ShowGap(bGapShown);
  Invalidate(FALSE);
}

void CBiSplitterWnd::InitMinMaxInfo(MINMAXINFO& mmi) const {
  // The system limits are the starting values, so a window that leaves the structure alone does
  // not constrain the split more than they do.
  mmi = MINMAXINFO{};
  mmi.ptMaxSize = POINT{::GetSystemMetrics(SM_CXMAXIMIZED), ::GetSystemMetrics(SM_CYMAXIMIZED)};
  mmi.ptMinTrackSize = POINT{::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = POINT{::GetSystemMetrics(SM_CXMAXTRACK), ::GetSystemMetrics(SM_CYMAXTRACK)};
}

unsigned long CBiSplitterWnd::GetPaneMinMaxInfo(UINT nIndex, MINMAXINFO& mmi) const {
  if (nIndex > 1) return 0;
  CWnd* w = m_aPanes[nIndex].GetWnd();
  if (!w || !::IsWindow(w->m_hWnd)) return 0;
  w->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  return 1;
}

void CBiSplitterWnd::RclPanesV(const CRect& rc) { RclPanes(rc, true); }

void CBiSplitterWnd::RclPanesH(const CRect& rc) { RclPanes(rc, false); }

// The normal split along x (side by side) or y (stacked).
void CBiSplitterWnd::RclPanes(const CRect& rc, bool bVert) {
  // Finds the leading edge of the gap, m_iPos, in steps: the resize rule, the size limits of pane
  // 0, those of pane 1, then the borders. A later step overrides an earlier one, so when there is
  // too little room pane 1 gets its minimum before pane 0 does.
  if (rc.IsRectEmpty()) return;
  const int lead = bVert ? rc.left : rc.top, trail = bVert ? rc.right : rc.bottom;
  const int extent = trail - lead;
  // Without a base the current position counts as chosen for this extent. This also keeps MulDiv
  // below from dividing by 0.
  if (m_iBaseExtent == 0) {
    m_iBasePos = m_iPos;
    m_iBaseExtent = extent;
  }
  switch (m_nStyles & kResizeMask) {
    case kKeepSecond:
      // The second pane keeps its size: with a base of 300 in 500, an extent of 600 gives 400, and
      // 200 remain from the gap on, as before. The base moves along, ahead of the limits below.
      m_iPos = m_iBasePos + extent - m_iBaseExtent;
      m_iBaseExtent = extent;
      m_iBasePos = m_iPos;
      break;
    // The same growth gives 300 * 600 / 500 = 360 here. The base stays as it was, so rounding does
    // not add up over many resizes, and a position squeezed by the limits returns when there is
    // room again.
    case kKeepRatio: m_iPos = ::MulDiv(m_iBasePos, extent, m_iBaseExtent); break;
    default: break;
  }
  const int b0 = BorderWidth(m_aPanes[0].m_nStyle), b1 = BorderWidth(m_aPanes[1].m_nStyle);
  auto along = [bVert](const POINT& p) { return static_cast<int>(bVert ? p.x : p.y); };
  MINMAXINFO mmi;
  InitMinMaxInfo(mmi);
  if (GetPaneMinMaxInfo(0, mmi)) {
    m_iPos = std::min(m_iPos, lead + b0 + along(mmi.ptMaxTrackSize));
    m_iPos = std::max(m_iPos, lead + b0 + along(mmi.ptMinTrackSize));
  }
  InitMinMaxInfo(mmi);
  if (GetPaneMinMaxInfo(1, mmi)) {
    m_iPos = std::max(m_iPos, trail - m_iGap - b1 - along(mmi.ptMaxTrackSize));
    // Pane 1 is measured back from the trailing edge: with trail 600, a gap of 4, a border of 1
    // and a minimum of 100, m_iPos may not exceed 495.
    m_iPos = std::min(m_iPos, trail - m_iGap - b1 - along(mmi.ptMinTrackSize));
  }
  m_iPos = std::max(m_iPos, 2 * b0);
  m_iPos = std::min(m_iPos, extent - 2 * b1 - m_iGap);
  if (bVert) {
    m_aPanes[0].m_rcPane = CRect(rc.left, rc.top, m_iPos, rc.bottom);
    m_aPanes[1].m_rcPane = CRect(m_iPos + m_iGap, rc.top, rc.right, rc.bottom);
    m_Gap.m_rect = CRect(m_iPos, 0, m_iPos + m_iGap, rc.Height());
  } else {
    m_aPanes[0].m_rcPane = CRect(rc.left, rc.top, rc.right, m_iPos);
    m_aPanes[1].m_rcPane = CRect(rc.left, m_iPos + m_iGap, rc.right, rc.bottom);
    m_Gap.m_rect = CRect(0, m_iPos, rc.Width(), m_iPos + m_iGap);
  }
  RecalcPane(0);
  RecalcPane(1);
  RecalcGap(m_Gap.m_rect);
  m_Gap.ShowGap(1);
  Invalidate(FALSE);
}

// Cuts the outer rectangle into border, caption, close button, strip and view. For a flat pane of
// 200 by 100 at the origin, with a border of 1, a caption border of 1 and a small caption of 18,
// the caption covers y 1 to 20 and the view starts at 20.
void CBiSplitterWnd::RecalcPane(int i) {
  CPane& p = m_aPanes[i];
  const CRect& R = p.m_rcPane;
  const UINT style = p.m_nStyle;
  const int b = BorderWidth(style), c = CaptionBorderWidth(style);
  int captionHeight = 0;
  p.m_rcCaption.SetRectEmpty();
  p.m_CloseBtn.m_rect.SetRectEmpty();
  p.m_rcRight.SetRectEmpty();
  p.m_rcTop.SetRectEmpty();
  const UINT caption = style & kCaptionMask;
  if (caption == kSmallCaption || caption == kLargeCaption) {
    const int h = caption == kSmallCaption ? m_iSmCaptionHeight : m_iCaptionHeight;
    const int border = (m_nStyles & k3D) ? 2 * c : c;
    p.m_rcCaption = CRect(R.left + b, R.top + b, R.right - b, R.top + b + border + h);
    captionHeight = p.m_rcCaption.Height();
    // The close button is a square with the caption height as its side, left out if the pane is
    // too narrow. In the same example it needs a width of 2 + 2 + 18 = 22 and covers x 180 to 198.
    if ((style & kCloseBtn) && R.Width() >= 2 * b + 2 * c + h) {
      const int top = p.m_rcCaption.top + ((m_nStyles & k3D) ? c : 0);
      const int right = p.m_rcCaption.right - c;
      p.m_CloseBtn.m_rect = CRect(right - h, top, right, top + h);
    }
  }
  int rightWidth = 0, topHeight = 0;
  // A strip hidden by SetRadio takes no room, so the view grows over its place.
  if (style == kRightStrip && m_Right.m_bShown) {
    rightWidth = m_Right.m_iSize;
    p.m_rcRight = CRect(R.right - rightWidth, R.top, R.right, R.bottom);
  }
  if (style == kTopStrip && m_Top.m_bShown) {
    topHeight = m_Top.m_iSize;
    p.m_rcTop = CRect(R.left, R.top, R.right, R.top + topHeight);
  }
  p.m_rcView = CRect(R.left + b, R.top + b + captionHeight + topHeight, R.right - b - rightWidth, R.bottom - b);
  // In a pane smaller than its borders the edges would cross; they are joined, so the view is
  // empty and its window gets hidden.
  if (p.m_rcView.right < p.m_rcView.left) p.m_rcView.right = p.m_rcView.left;
  if (p.m_rcView.bottom < p.m_rcView.top) p.m_rcView.bottom = p.m_rcView.top;
}

void CBiSplitterWnd::RecalcGap(const CRect& rcGap) {
  m_Gap.m_rect = rcGap;
  for (int i = 0; i < 2; ++i) {
    CBtn& btn = m_Gap.m_aGrip[i];
    if (!(m_aPanes[i].m_nStyle & kGripMask)) {
      btn.m_rect.SetRectEmpty();
      continue;
    }
    if (BeVSplit()) {
      const int y = i * 3 * m_cyBtn + rcGap.Height() / 2 - 2 * m_cxBtn;
      btn.m_rect = CRect(rcGap.left, rcGap.top + y, rcGap.right, rcGap.top + y + m_cyBtn);
    } else {
      // The two grips lie around the middle with a button's width free on either side of it: for a
      // gap 400 wide and buttons of 20 they start at 160 and 220.
      const int k = i == 0 ? -2 : 1;
      const int x = k * m_cxBtn + rcGap.Width() / 2;
      btn.m_rect = CRect(rcGap.left + x, rcGap.top, rcGap.left + x + m_cxBtn, rcGap.bottom);
    }
  }
}

void CBiSplitterWnd::PlacePaneWindows() {
  for (CPane& p : m_aPanes) {
    CWnd* w = p.GetWnd();
    if (!w || !::IsWindow(w->m_hWnd)) continue;
    // A hidden or collapsed pane, or a view of no size, only has its window hidden; the pane keeps
    // it, and a later layout with room shows it again through SWP_SHOWWINDOW.
    if (!p.IsVisible() || p.IsGripped() || p.m_rcView.IsRectEmpty()) {
      if (w->IsWindowVisible()) w->ShowWindow(SW_HIDE);
      continue;
    }
    if (p.m_dwDelFlag) continue;  // frozen while marked
    const CRect& r = p.m_rcView;
    w->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

void CBiSplitterWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  RecalcLayout();
}

LRESULT CBiSplitterWnd::OnDisplayChange(WPARAM, LPARAM) {
  UpdateSysMetrics();
  UpdateSysColors();
  UpdateSysImages();
  RecalcLayout();
  return 0;
}

// Answers for the whole splitter, so that an outer splitter can respect the panes of a nested one.
// Along the split the limits add up; across it the larger minimum and the smaller maximum count.
// Side by side, minimums of 100 by 50 and 150 by 80 give 250 by 80. The result is capped by the
// splitter's own maximum.
void CBiSplitterWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CWnd::OnGetMinMaxInfo(lpMMI);
  const POINT ownMax = lpMMI->ptMaxTrackSize;
  lpMMI->ptMinTrackSize = POINT{0, 0};
  bool first = true;
  for (UINT i = 0; i < 2; ++i) {
    MINMAXINFO pane = *lpMMI;
    if (!GetPaneMinMaxInfo(i, pane)) continue;
    if (first) {
      lpMMI->ptMinTrackSize = pane.ptMinTrackSize;
      lpMMI->ptMaxTrackSize = pane.ptMaxTrackSize;
      first = false;
      continue;
    }
    if (BeVSplit()) {
      lpMMI->ptMinTrackSize.x += pane.ptMinTrackSize.x;
      lpMMI->ptMaxTrackSize.x += pane.ptMaxTrackSize.x;
      lpMMI->ptMinTrackSize.y = std::max(lpMMI->ptMinTrackSize.y, pane.ptMinTrackSize.y);
      lpMMI->ptMaxTrackSize.y = std::min(lpMMI->ptMaxTrackSize.y, pane.ptMaxTrackSize.y);
    } else {
      lpMMI->ptMinTrackSize.y += pane.ptMinTrackSize.y;
      lpMMI->ptMaxTrackSize.y += pane.ptMaxTrackSize.y;
      lpMMI->ptMinTrackSize.x = std::max(lpMMI->ptMinTrackSize.x, pane.ptMinTrackSize.x);
      lpMMI->ptMaxTrackSize.x = std::min(lpMMI->ptMaxTrackSize.x, pane.ptMaxTrackSize.x);
    }
  }
  lpMMI->ptMaxTrackSize.x = std::min(lpMMI->ptMaxTrackSize.x, ownMax.x);
  lpMMI->ptMaxTrackSize.y = std::min(lpMMI->ptMaxTrackSize.y, ownMax.y);
}

// ---- showing, hiding, collapsing --------------------------------------------------------------------------

void CBiSplitterWnd::HidePane(UINT nIndex) {
  if (nIndex > 1 || !m_hWnd) return;
  CPane& p = m_aPanes[nIndex];
  // While the other pane is shown, it gets the room. If this is the last one, a nested splitter
  // asks its parent to hide the whole splitter and leaves its own pane marked as shown, so that
  // showing the splitter through the parent brings back the same view.
  if (m_aPanes[OtherPane(static_cast<int>(nIndex))].IsVisible()) {
    if (p.GetWnd()) p.GetWnd()->ShowWindow(SW_HIDE);
    p.HidePane();
    m_Gap.HideGap(0);
    RecalcLayout();
    return;
  }
  // the last shown pane: the whole splitter goes
  if (CBiSplitterWnd* parent = AsSplitter(GetParent())) {
    parent->HidePane(this);
    return;
  }
  if (p.GetWnd()) p.GetWnd()->ShowWindow(SW_HIDE);
  p.HidePane();
  CRect r;
  GetWindowRect(&r);
  ShowWindow(SW_HIDE);
  if (CWnd* parent = GetParent()) {
    parent->ScreenToClient(&r);
    parent->InvalidateRect(&r, TRUE);
  }
}

void CBiSplitterWnd::HidePane(CWnd* pWnd) {
  const long i = GetViewPaneID(pWnd);
  if (i >= 0) HidePane(static_cast<UINT>(i));
}

void CBiSplitterWnd::ShowPane(UINT nIndex) {
  if (nIndex > 1 || !m_hWnd) return;
  CPane& p = m_aPanes[nIndex];
  CPane& other = m_aPanes[OtherPane(static_cast<int>(nIndex))];
  const bool visible = IsWindowVisible() != FALSE;
  // A nested splitter is shown through its parent, which has to mark the pane holding it as shown
  // and make room.
  auto askParent = [&] {
    if (CBiSplitterWnd* parent = AsSplitter(GetParent()))
      parent->ShowPane(this);
    else
      ShowWindow(SW_SHOW);
  };
  auto showWnd = [](CPane& pane, int cmd) {
    if (pane.GetWnd()) pane.GetWnd()->ShowWindow(cmd);
  };
  if (p.IsVisible()) {
    if (!visible) askParent();
    return;
  }
  if (other.IsVisible()) {
    if (visible) {
      showWnd(p, SW_SHOW);
      p.ShowPane();
      m_Gap.ShowGap(1);
    } else {
      // The splitter was hidden as a whole: only the pane asked for comes back, and the other is
      // marked as hidden.
      showWnd(p, SW_SHOW);
      p.ShowPane();
      showWnd(other, SW_HIDE);
      other.HidePane();
      askParent();
    }
    RecalcLayout();
    return;
  }
  showWnd(p, SW_SHOW);
  p.ShowPane();
  if (!visible) askParent();
  RecalcLayout();
}

void CBiSplitterWnd::ShowPane(CWnd* pWnd) {
  const long i = GetViewPaneID(pWnd);
  if (i >= 0) ShowPane(static_cast<UINT>(i));
}

void CBiSplitterWnd::GripPane(UINT nIndex) {
  if (nIndex > 1) return;
  CPane& p = m_aPanes[nIndex];
  CPane& other = m_aPanes[OtherPane(static_cast<int>(nIndex))];
  if (p.IsGripped()) {
    p.ExpandPane();
    other.ExpandPane();
    const bool v = BeVSplit();
    if (nIndex == 0)
      SetSplitterPos(v ? p.m_rcPane.right : p.m_rcPane.bottom);
    else
      SetSplitterPos((v ? p.m_rcPane.left : p.m_rcPane.top) - m_iGap);
    return;
  }
  // The other pane is expanded along with it, so that this step never leaves both collapsed; the
  // layout then gives the open pane everything but the gap.
  p.GripPane();
  other.ExpandPane();
  RecalcLayout();
}

void CBiSplitterWnd::OnlyShowFirst() {
  m_aPanes[0].ExpandPane();
  m_aPanes[1].HidePane();
  if (m_aPanes[1].GetWnd()) m_aPanes[1].GetWnd()->ShowWindow(SW_HIDE);
  T_Strip& strip = BeVSplit() ? m_Right : m_Top;
  // The strip is set as if its button had been pressed, so the next press on the right strip shows
  // pane 1 again through OnCommand.
  strip.m_bToggled = 1;
  if (strip.m_pToggled) {
    strip.m_Btn.SetBackupImage(strip.m_Btn.GetImage());
    strip.m_Btn.SetImage(strip.m_pToggled, FALSE);
  }
  RecalcLayout();
}

void CBiSplitterWnd::TestMaxPane(int bFlag, UINT nPane) {
  if (nPane > 1) return;
  if (bFlag)
    HidePane(1 - nPane);
  else
    ShowPane(1 - nPane);
}

// ---- ratio and F9 ------------------------------------------------------------------------------------------

void CBiSplitterWnd::RecalcRatio() {
  // a ratio that already gives the position is kept (the pixels round it)
  if (m_iBaseExtent > 0 && static_cast<int>(m_iBaseExtent * m_dRatio) != m_iBasePos)
    m_dRatio = static_cast<double>(m_iBasePos) / m_iBaseExtent;
}

void CBiSplitterWnd::SetRadioXml(double dRatio) {
  // The ratio only waits here for the next RecalcLayout. Since 0 stands for no pending ratio, a
  // value that is not a number strictly between 0 and 1 becomes 0.5.
  m_dXmlRatio = std::isfinite(dRatio) && dRatio > 0 && dRatio < 1 ? dRatio : 0.5;
}

void CBiSplitterWnd::AdjustLayoutByRadioXml() {
  if (!m_hWnd) return;
  CRect c;
  GetClientRect(&c);
  if (c.Width() <= 0 || c.Height() <= 0) return;
  m_dRatio = m_dXmlRatio;
  m_dXmlRatio = 0;
  const UINT dir = m_nStyles & 3;
  if (dir != kVSplit && dir != kHSplit) return;
  const int extent = dir == kVSplit ? c.Width() : c.Height();
  m_iPos = static_cast<int>(extent * m_dRatio);
  // the base follows, so that the resize rules keep this position
  m_iBasePos = m_iPos;
  m_iBaseExtent = extent;
}

// Has two uses. Without bF9 it sets a plain ratio. With bF9 it switches between one enlarged pane
// and the normal split; m_dSavedRatio tells the two states apart, 0 meaning normal. dRatio then is
// the code from GetF9Ratio and must be the same on both calls, as the second shows the pane that
// the first hid.
void CBiSplitterWnd::SetRadio(double dRatio, unsigned long bF9) {
  if (!bF9) {
    if (dRatio <= 0 || dRatio >= 1) dRatio = 0.5;
    m_dRatio = dRatio;
    CRect c(0, 0, 0, 0);
    if (m_hWnd) GetClientRect(&c);
    if (c.Width() > 0 && c.Height() > 0)
      SetSplitterPos(static_cast<int>((BeVSplit() ? c.Width() : c.Height()) * dRatio));
    return;
  }
  const bool keepFirst = dRatio == kF9Ratio;
  CFrameWnd* frame = ParentFrame();
  if (m_dSavedRatio == 0) {
    // maximising: the ratio before it is the one to come back to
    for (T_Strip* s : {&m_Right, &m_Top}) {
      if (!((s == &m_Right) ? m_bRightRect : m_bTopRect)) continue;
      // While a pane is enlarged the strips take no room and the hit tests pass over their
      // buttons.
      s->m_bShown = 0;
      s->m_bToggled = 0;
      if (s->m_pNormal) s->m_Btn.SetImage(s->m_pNormal, FALSE);
      s->m_Btn.SetVisiable(FALSE);
      s->m_Btn.EnableButton(FALSE, FALSE);
    }
    RecalcRatio();
    // A saved 0 would read as not enlarged, so 0.5 is used in its place.
    m_dSavedRatio = m_dRatio != 0 ? m_dRatio : 0.5;
    m_dRatio = dRatio;
    HidePane(keepFirst ? 1u : 0u);
    if (frame) frame->SendMessage(UM_BSW_F9, 1, 0);
  } else {
    for (T_Strip* s : {&m_Right, &m_Top}) {
      if (!((s == &m_Right) ? m_bRightRect : m_bTopRect)) continue;
      s->m_bShown = 1;
      s->m_Btn.EnableButton(TRUE, FALSE);
      s->m_Btn.SetVisiable(TRUE);
    }
    m_dRatio = m_dSavedRatio;
    m_dSavedRatio = 0;
    ShowPane(keepFirst ? 1u : 0u);
    RecalcLayout();
    if (frame) frame->SendMessage(UM_BSW_F9, 0, 0);
  }
}

double CBiSplitterWnd::GetF9Ratio(CWnd* pWnd) const {
  if (!pWnd) return 0;
  if (m_aPanes[0].GetWnd() == pWnd) return kF9Ratio;
  if (m_aPanes[1].GetWnd() == pWnd) return 1 - kF9Ratio;
  return 0;
}

// The enlarged pane is read back from its code: SetRadio put it in m_dRatio, and GetF9Ratio
// computes the same value again, so the doubles match exactly. The result is null if no pane is
// enlarged.
CWnd* CBiSplitterWnd::GetF9MaxPane() const {
  if (m_dSavedRatio == 0) return nullptr;
  CWnd* w0 = m_aPanes[0].GetWnd();
  CWnd* w1 = m_aPanes[1].GetWnd();
  if (w0 && m_dRatio == GetF9Ratio(w0)) return w0;
  if (w1 && m_dRatio == GetF9Ratio(w1)) return w1;
  return nullptr;
}

void CBiSplitterWnd::SetF9LockSplit(unsigned long bLock) {
  if (CFrameWnd* frame = ParentFrame()) frame->SendMessage(UM_BSW_F9, bLock, 0);
}

unsigned long CBiSplitterWnd::IsF9LockSplit() {
  CFrameWnd* frame = ParentFrame();
  return frame ? static_cast<unsigned long>(frame->SendMessage(UM_BSW_F9STATE, 0, 0)) : 0;
}

unsigned long CBiSplitterWnd::IsLockedSplit() {
  CFrameWnd* frame = ParentFrame();
  if (!frame) return 0;
  return frame->SendMessage(UM_BSW_IDENTIFY, 0, 0) != 0 && frame->SendMessage(UM_BSW_SPLITLOCK, 0, 0) != 0;
}

// ---- deleting views ----------------------------------------------------------------------------------------

void CBiSplitterWnd::DelPane(UINT nIndex) {
  if (nIndex > 1) return;
  CWnd* w = m_aPanes[nIndex].GetWnd();
  CWnd* other = m_aPanes[OtherPane(static_cast<int>(nIndex))].GetWnd();
  // Both panes need a living window; a splitter with only one view is left as it is. The views are
  // closed by the frame, not here, and this splitter may be gone when the call returns.
  if (!w || !other || !::IsWindow(w->m_hWnd) || !::IsWindow(other->m_hWnd)) return;
  if (CBiSplitterWnd* nested = AsSplitter(w)) {
    DelAllChildQintorView(nested);
  } else if (IsTerminalView(w)) {
    if (CFrameWnd* frame = ParentFrame()) frame->SendMessage(UM_BSW_CLOSEVIEW, reinterpret_cast<WPARAM>(w), 0);
  }
}

void CBiSplitterWnd::DelAllChildQintorView(CBiSplitterWnd* pSplitter) {
  if (!pSplitter) return;
  CFrameWnd* frame = ParentFrame();
  if (!frame) return;
  // the views are gathered first: closing one may destroy splitters of the tree
  std::vector<HWND> views;
  // A stack takes the place of recursion: each splitter taken off it adds its views to the list
  // and its nested splitters to the stack. A pane without a window ends the search, but the views
  // found so far are still closed.
  std::vector<CBiSplitterWnd*> todo{pSplitter};
  bool stop = false;
  while (!todo.empty() && !stop) {
    CBiSplitterWnd* s = todo.back();
    todo.pop_back();
    for (UINT i = 0; i < 2 && !stop; ++i) {
      CWnd* w = s->GetPaneView(i);
      if (!w || !::IsWindow(w->m_hWnd)) {
        stop = true;
      } else if (CBiSplitterWnd* nested = AsSplitter(w)) {
        todo.push_back(nested);
      } else if (IsTerminalView(w)) {
        views.push_back(w->m_hWnd);
      }
    }
  }
  // Handles are kept in place of pointers, because a close may destroy further views or the frame;
  // IsWindow filters those out before the next message.
  const HWND hFrame = frame->m_hWnd;
  for (HWND h : views)
    if (::IsWindow(h) && ::IsWindow(hFrame))
      ::SendMessageW(hFrame, UM_BSW_CLOSEVIEW, reinterpret_cast<WPARAM>(CWnd::FromHandlePermanent(h)), 0);
}

// ---- the gap drag ------------------------------------------------------------------------------------------

BOOL CBiSplitterWnd::PreTranslateMessage(MSG* pMsg) {
  // The hit zone of the gap reaches a pixel into the neighbouring views, and those receive the
  // mouse messages there. They are caught here, translated to splitter coordinates and used for
  // the cursor or the start of a drag; TRUE keeps them from the view, even if dragging is off.
  if ((pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_LBUTTONDOWN) && m_hWnd && pMsg->hwnd != m_hWnd &&
      ::IsChild(m_hWnd, pMsg->hwnd) && m_iPressed == 0) {
    CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
    ::ClientToScreen(pMsg->hwnd, &pt);
    ScreenToClient(&pt);
    if (HitTest(pt.x, pt.y) == 1) {
      if (m_bCanDrag) {
        if (pMsg->message == WM_MOUSEMOVE)
          ::SetCursor(BeVSplit() ? m_hCurWE : m_hCurNS);
        else
          SendMessage(WM_LBUTTONDOWN, pMsg->wParam, MAKELPARAM(pt.x, pt.y));
      }
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

BOOL CBiSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  CPoint pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  if (m_bCanDrag && (HitTest(pt.x, pt.y) == 1 || m_iPressed == 1))
    ::SetCursor(BeVSplit() ? m_hCurWE : m_hCurNS);
  else
    ::SetCursor(m_hCurArrow);
  return TRUE;
}

// Gives 0 for nothing, 1 for the gap, 2 or 3 for the close button of pane 0 or 1, and 4 or 5 for
// their grips. m_iPressed uses the same numbers, with 0 for no press.
int CBiSplitterWnd::HitTest(int x, int y) const {
  const CPoint pt(x, y);
  for (int i = 0; i < 2; ++i) {
    const CPane& p = m_aPanes[i];
    if (p.IsVisible() && !p.IsGripped() && p.m_CloseBtn.m_rect.PtInRect(pt)) return 2 + i;
  }
  // the grip buttons, before the gap they lie in
  if (m_Gap.IsVisible())
    for (int i = 0; i < 2; ++i)
      if (m_Gap.m_aGrip[i].m_rect.PtInRect(pt)) return 4 + i;
  if (m_Gap.IsVisible()) {
    // One pixel is added on both sides, which lets a gap of no width be caught: at x 200 it
    // answers to 199 and 200.
    CRect r = m_Gap.m_rect;
    if (BeVSplit())
      r.InflateRect(1, 0);
    else
      r.InflateRect(0, 1);
    if (r.PtInRect(pt)) return 1;
  }
  return 0;
}

int CBiSplitterWnd::TRightBtnHitTest(int x, int y) const {
  const CNCButton& b = m_Right.m_Btn;
  if (!b.GetCreate() || !m_Right.m_bShown || !b.IsVisiable() || !b.IsEnable()) return -1;
  return b.PtInButton(CPoint(x, y)) ? static_cast<int>(kRightBtnId) : -1;
}

int CBiSplitterWnd::TTopBtnHitTest(int x, int y) const {
  const CNCButton& b = m_Top.m_Btn;
  if (!b.GetCreate() || !m_Top.m_bShown || !b.IsVisiable() || !b.IsEnable()) return -1;
  return b.PtInButton(CPoint(x, y)) ? static_cast<int>(kTopBtnId) : -1;
}

void CBiSplitterWnd::DriveStrips(UINT nMsg, CPoint pt) {
  struct {
    T_Strip* strip;
    int hit;
    int id;
  } strips[] = {{&m_Right, TRightBtnHitTest(pt.x, pt.y), static_cast<int>(kRightBtnId)},
                {&m_Top, TTopBtnHitTest(pt.x, pt.y), static_cast<int>(kTopBtnId)}};
  for (auto& s : strips) {
    if (!s.strip->m_Btn.GetCreate()) continue;
    const bool over = s.hit == s.id;
    switch (nMsg) {
      case WM_LBUTTONDOWN:
        if (over) s.strip->m_Btn.LButtonDown(TRUE);
        break;
      case WM_LBUTTONUP:
        if (over) s.strip->m_Btn.LButtonUp(TRUE);
        break;
      case WM_MOUSEMOVE:
        if (over) {
          s.strip->m_Btn.MouseHover(TRUE);
          s.strip->m_iLastHover = s.id;
        } else {
          s.strip->m_Btn.MouseLeave(TRUE);
        }
        break;
      default: s.strip->m_Btn.MouseLeave(TRUE); break;
    }
  }
}

void CBiSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  DriveStrips(WM_LBUTTONDOWN, point);
  SetFocus();
  if (m_iPressed != 0) return;
  const int hit = HitTest(point.x, point.y);
  if (hit == 1) {
    StartTracking();
  } else if (hit == 2 || hit == 3) {
    // With the capture the release arrives here even outside the window, so the button does not
    // stay pressed.
    SetCapture();
    m_iPressed = hit;
    m_aPanes[hit - 2].m_CloseBtn.m_iState = 1;
    InvalidateRect(&m_aPanes[hit - 2].m_CloseBtn.m_rect, FALSE);
  } else if (hit == 4 || hit == 5) {
    SetCapture();
    m_iPressed = hit;
    m_Gap.m_aGrip[hit - 4].m_iState = 1;
    InvalidateRect(&m_Gap.m_aGrip[hit - 4].m_rect, FALSE);
  }
}

void CBiSplitterWnd::StartTracking() {
  SetCapture();
  SetFocus();
  // Pending painting is done before the first tracker is drawn; later it would overwrite the
  // inverted line, and the next DrawTracker would leave a trace where it meant to erase.
  UpdateWindow();
  m_rcTracker = m_Gap.m_rect;
  m_iPressed = 1;
  DrawTracker();
}

void CBiSplitterWnd::TrackSplitter(CPoint pt) {
  // The tracker is drawn by inversion, so drawing it again at the old place erases it. Each move
  // therefore needs this pair of calls around the change of m_rcTracker.
  DrawTracker();
  CRect client;
  GetClientRect(&client);
  const CRect& v0 = m_aPanes[0].m_rcView;
  const CRect& v1 = m_aPanes[1].m_rcView;
  if (BeVSplit()) {
    const int w = m_rcTracker.Width();
    int left = pt.x;
    // The position is limited only when the pointer is outside the client area: with a tracker 4
    // wide and the view ending at 500, a pointer at 520 gives 496.
    if (!client.PtInRect(pt)) {
      if (pt.x < v0.left)
        left = v0.left;
      else if (pt.x + w > v1.right)
        left = v1.right - w;
    }
    m_rcTracker.OffsetRect(left - m_rcTracker.left, 0);
  } else {
    int top = pt.y;
    if (!client.PtInRect(pt)) {
      if (pt.y < 0)
        top = 0;
      else if (pt.y > v1.bottom - m_iGap)
        top = v1.bottom - m_iGap;
    }
    m_rcTracker.OffsetRect(0, top - m_rcTracker.top);
  }
  DrawTracker();
  DrawTrackerDelPane();
}

void CBiSplitterWnd::DrawTracker() {
  if (m_rcTracker.IsRectEmpty() && m_rcTracker.Height() <= 0 && m_rcTracker.Width() <= 0) return;
  CDC* dc = GetWindowDC();
  if (!dc) return;
  CRect r = m_rcTracker;
  // a gap of no width still shows a line
  if (BeVSplit() && r.Width() < 2) r.right = r.left + 2;
  if (!BeVSplit() && r.Height() < 2) r.bottom = r.top + 2;
  CBrush* old = dc->SelectObject(CDC::GetHalftoneBrush());
  dc->PatBlt(r.left, r.top, r.Width(), r.Height(), PATINVERT);
  dc->SelectObject(old);
  ReleaseDC(dc);
}

void CBiSplitterWnd::DrawDelPane(int i) {
  const CRect r = m_aPanes[i].m_rcView;
  if (r.IsRectEmpty()) return;
  CDC* dc = GetWindowDC();
  if (!dc) return;
  CPen pen(PS_SOLID, 1, RGB(0x80, 0x80, 0x80));
  CPen* old = dc->SelectObject(&pen);
  // XOR drawing makes a second call erase the first, as long as m_rcView is the same for both.
  const int mode = dc->SetROP2(R2_XORPEN);
  for (int y = r.top; y < r.bottom; y += 2) {
    dc->MoveTo(r.left, y);
    dc->LineTo(r.right, y);
  }
  dc->SetROP2(mode);
  dc->SelectObject(old);
  ReleaseDC(dc);
}

void CBiSplitterWnd::MarkPane(int i, unsigned long dwFlag) {
  CPane& p = m_aPanes[i];
  // A pane already in the wanted state is skipped. TrackSplitter asks on every move, and a
  // repeated DrawDelPane would wipe out the lines.
  if ((p.m_dwDelFlag != 0) == (dwFlag != 0)) return;
  CWnd* w = p.GetWnd();
  if (dwFlag) {
    // Redraw goes off first, so that the view does not paint over the lines drawn next.
    if (w) w->SetRedraw(FALSE);
    p.SetTrackDelFlag(1);
    DrawDelPane(i);
  } else {
    // The way back runs in reverse: the lines are erased while the view is still frozen, then it
    // may draw again, is put in place, as PlacePaneWindows skipped it, and repaints at once with
    // its children.
    DrawDelPane(i);
    p.SetTrackDelFlag(0);
    if (w) {
      w->SetRedraw(TRUE);
      const CRect& r = p.m_rcView;
      w->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
      w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
  }
}

void CBiSplitterWnd::DrawTrackerDelPane() {
  const bool v = BeVSplit();
  const CRect& v0 = m_aPanes[0].m_rcView;
  const CRect& v1 = m_aPanes[1].m_rcView;
  const int lead = v ? m_rcTracker.left : m_rcTracker.top;
  const int trail = v ? m_rcTracker.right : m_rcTracker.bottom;
  const int start = v ? v0.left : v0.top;
  const int end = v ? v1.right : v1.bottom;
  // Within kDelZone of an end the pane there is marked for deletion. Only the area between the
  // zones clears marks, so a jump from end to end leaves both set, which OnLButtonUp handles.
  if (lead <= start + kDelZone) {
    MarkPane(0, 1);
  } else if (trail + kDelZone >= end) {
    MarkPane(1, 1);
  } else {
    MarkPane(0, 0);
    MarkPane(1, 0);
  }
}

void CBiSplitterWnd::StopTracking() {
  if (m_iPressed == 1) {
    DrawTracker();
    // m_iPressed is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. With 1
    // still set, OnCaptureChanged would draw the tracker again and clear the marks OnLButtonUp is
    // about to read.
    m_iPressed = 0;
  }
  if (GetCapture() == this) ReleaseCapture();
}

void CBiSplitterWnd::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTrackLeave) {
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    m_bTrackLeave = 1;
  }
  if (m_iPressed == 1) {
    TrackSplitter(point);
    return;
  }
  DriveStrips(WM_MOUSEMOVE, point);
  const int hit = HitTest(point.x, point.y);
  for (int i = 0; i < 2; ++i) {
    CBtn& close = m_aPanes[i].m_CloseBtn;
    CBtn& grip = m_Gap.m_aGrip[i];
    // A pressed button goes to 2 when the pointer slides off it and back to 1 on return. While one
    // button is pressed, no other gets the hover state 0.
    int closeState = 2, gripState = 2;
    if (m_iPressed == 2 + i)
      closeState = hit == 2 + i ? 1 : 2;
    else if (m_iPressed == 0 && hit == 2 + i)
      closeState = 0;
    if (m_iPressed == 4 + i)
      gripState = hit == 4 + i ? 1 : 2;
    else if (m_iPressed == 0 && hit == 4 + i)
      gripState = 0;
    if (close.m_iState != closeState) {
      close.m_iState = closeState;
      InvalidateRect(&close.m_rect, FALSE);
    }
    if (grip.m_iState != gripState) {
      grip.m_iState = gripState;
      InvalidateRect(&grip.m_rect, FALSE);
    }
  }
}

void CBiSplitterWnd::OnMouseLeave() {
  m_bTrackLeave = 0;
  DriveStrips(WM_MOUSELEAVE, CPoint(-1, -1));
  for (int i = 0; i < 2; ++i) {
    m_aPanes[i].m_CloseBtn.m_iState = 2;
    m_Gap.m_aGrip[i].m_iState = 2;
  }
  Invalidate(FALSE);
}

void CBiSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  DriveStrips(WM_LBUTTONUP, point);
  if (m_iPressed == 1) {
    const CRect tracker = m_rcTracker;
    StopTracking();
    // The marks are read once the tracker is gone and copied here, because MarkPane clears them
    // before the decision to close is taken.
    const bool m0 = m_aPanes[0].m_dwDelFlag != 0, m1 = m_aPanes[1].m_dwDelFlag != 0;
    bool resize = true;
    if (m0 && m1) {
      // a jump from one end zone to the other: a plain resize, both unfrozen
      MarkPane(0, 0);
      MarkPane(1, 0);
    } else if (m0 || m1) {
      const int i = m0 ? 0 : 1;
      resize = false;
      const bool bothWindows = m_aPanes[0].GetWnd() && m_aPanes[1].GetWnd();
      MarkPane(i, 0);
      // Closing needs an unlocked split and two windows; otherwise the pane is only repainted and
      // the split position stays.
      if (!IsLockedSplit() && bothWindows) {
        // the frame may destroy this splitter while closing the views
        DelPane(static_cast<UINT>(i));
        return;
      }
      if (m_aPanes[i].GetWnd()) m_aPanes[i].GetWnd()->Invalidate();
    }
    if (resize) {
      SetSplitterPos(BeVSplit() ? tracker.left : tracker.top);
      if (m_iActivePane >= 0) SetActivePane(static_cast<UINT>(m_iActivePane));
    }
    return;
  }
  if (m_iPressed == 2 || m_iPressed == 3) {
    const int i = m_iPressed - 2;
    const bool inside = m_aPanes[i].m_CloseBtn.m_rect.PtInRect(point) != FALSE;
    m_aPanes[i].m_CloseBtn.m_iState = 2;
    m_iPressed = 0;
    ReleaseCapture();
    if (inside) {
      HidePane(static_cast<UINT>(i));
      if (m_iActivePane >= 0) SetActivePane(static_cast<UINT>(m_iActivePane));
    }
    Invalidate(FALSE);
    return;
  }
  if (m_iPressed == 4 || m_iPressed == 5) {
    const int i = m_iPressed - 4;
    const bool inside = m_Gap.m_aGrip[i].m_rect.PtInRect(point) != FALSE;
    m_Gap.m_aGrip[i].m_iState = 2;
    m_iPressed = 0;
    ReleaseCapture();
    if (inside) GripPane(static_cast<UINT>(i));
    Invalidate(FALSE);
  }
}

void CBiSplitterWnd::OnCaptureChanged(CWnd* pWnd) {
  if (m_iPressed == 1) {
    // a drag cut short: nothing is deleted and no pane stays frozen
    DrawTracker();
    m_iPressed = 0;
    MarkPane(0, 0);
    MarkPane(1, 0);
  }
  for (int i = 0; i < 2; ++i) {
    m_aPanes[i].m_CloseBtn.m_iState = 2;
    m_Gap.m_aGrip[i].m_iState = 2;
  }
  // This also ends a press on a close or grip button when another window takes the capture.
  m_iPressed = 0;
  m_bTrackLeave = 0;
  CWnd::OnCaptureChanged(pWnd);
}

void CBiSplitterWnd::OnCancelMode() {
  CWnd::OnCancelMode();
  if (GetCapture() == this) ReleaseCapture();
}

BOOL CBiSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if ((id == kRightBtnId || id == kTopBtnId) && lParam == 0) {
    T_Strip& s = id == kRightBtnId ? m_Right : m_Top;
    // The state flips first, then the pane and the picture follow it. Without a picture for the
    // new state the old one stays.
    s.m_bToggled = !s.m_bToggled;
    // the right strip folds pane 1, the top strip pane 0
    const UINT pane = id == kRightBtnId ? 1 : 0;
    if (s.m_bToggled)
      HidePane(pane);
    else
      ShowPane(pane);
    Gdiplus::Image* img = s.m_bToggled ? s.m_pToggled : s.m_pNormal;
    if (img) {
      s.m_Btn.SetBackupImage(s.m_Btn.GetImage());
      s.m_Btn.SetImage(img, FALSE);
    }
    s.m_Btn.Refresh();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// ---- XML ---------------------------------------------------------------------------------------------------

CString CBiSplitterWnd::ToXml(CView* pActiveView) {
  CWnd* w0 = m_aPanes[0].GetWnd();
  CWnd* w1 = m_aPanes[1].GetWnd();
  // Both panes have to hold living windows; otherwise the whole element is left out, also when
  // this is a nested splitter inside another one's XML.
  if (!w0 || !w1 || !::IsWindow(w0->m_hWnd) || !::IsWindow(w1->m_hWnd)) return CString();
  double ratio;
  // While a pane is enlarged m_dRatio holds its F9 code, so the ratio saved before is written.
  if (m_dSavedRatio != 0) {
    ratio = m_dSavedRatio;
  } else {
    RecalcRatio();
    ratio = m_dRatio != 0 ? m_dRatio : (m_dXmlRatio != 0 ? m_dXmlRatio : 0.5);
  }
  CString number;
  // The format is built in two steps: the first gives %0.15lf, and with it a ratio of 0.5 becomes
  // 50.000000000000000, a percentage with 15 decimals.
  number.Format(u"%%0.%dlf", 15);
  CString scale;
  scale.Format(number, ratio * 100);
  CString xml;
  xml.Format(u"<%s %s=\"%s\" %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%d\">  \n", CString(GetXmlElementValue()).GetString(),
             CString(GetXmlElmAttrBiSplitIsH()).GetString(), BeVSplit() ? u"0" : u"1",
             CString(GetXmlElmAttrBiSplitScale()).GetString(), scale.GetString(),
             CString(GetXmlElmAttrBiSplitRightRect()).GetString(), m_bRightRect,
             CString(GetXmlElmAttrBiSplitTopRect()).GetString(), m_bTopRect,
             CString(GetXmlElmAttrBiSplitCanDrag()).GetString(), m_bCanDrag);
  for (CWnd* w : {w0, w1}) {
    if (IsTerminalView(w)) {
      // The view hands over a text allocated with new[], which is freed here after copying; null
      // adds nothing.
      auto* text =
          reinterpret_cast<char16_t*>(w->SendMessage(UM_BSW_VIEWXML, reinterpret_cast<WPARAM>(pActiveView), 0));
      if (text) {
        xml += text;
        delete[] text;
      }
    } else if (CBiSplitterWnd* nested = AsSplitter(w)) {
      xml += nested->ToXml(pActiveView);
    }
  }
  xml += u"</";
  xml += CString(GetXmlElementValue());
  xml += u">\n";
  return xml;
}
