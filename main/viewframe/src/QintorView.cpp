// A page pane: hosts one view manager, asks its child frame for splits and
// closing, answers the splitters' messages and reads and writes its element.
#include "QintorView.h"

#include <cstring>

#include "AdjustViewLayoutDlg.h"
#include "IoViewBase.h"
#include "IoViewObject.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "Merch.h"
#include "MessageBox.h"
#include "NewMenu.h"
#include "SkinManager.h"
#include "TabSplitWnd.h"
#include "ViewFrameHost.h"
#include "XmlReader.h"

// Runs one pane of a split page: it keeps a view manager's window filling the client area, paints
// the border and turns mouse and key input into splits, menus and merch drags. Mouse messages pass
// through PreTranslateMessage to OnBorderMessage, which either sizes a split from the page's edge
// or carries a merch from one pane to another. The merch drag lives in static members shared by
// the panes, while edge tracking is kept per pane and cleared by EndSizing. ToXml and FromXml
// carry the pane's flags, size limits and manager content.
IMPLEMENT_DYNCREATE(CQintorView, CView)

BEGIN_MESSAGE_MAP(CQintorView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_WM_GETMINMAXINFO()
ON_WM_RBUTTONUP()
ON_WM_CONTEXTMENU()
ON_COMMAND(46001, OnLockChildSize)
ON_UPDATE_COMMAND_UI(46001, OnUpdateLockChildSize)
ON_COMMAND_RANGE(32773, 32777, OnSplitCommand)
ON_COMMAND(32778, OnCloseView)
ON_COMMAND(32779, OnLayoutDialog)
END_MESSAGE_MAP()

namespace {
// Returns a new[] array as a message result, so the receiver has to release it with delete[]. The
// length of plus one also copies the terminator: "abc" takes four units.
LRESULT HeapText(const CString& Str) {
  auto* text = new char16_t[Str.GetLength() + 1];
  std::char_traits<char16_t>::copy(text, Str.GetString(), Str.GetLength() + 1);
  return reinterpret_cast<LRESULT>(text);
}
}  // namespace

CQintorView::CQintorView() {
  // The host's list holds a plain pointer to this pane, which the destructor takes out again.
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->AddQintorView(this);
}
CQintorView::~CQintorView() {
  // the layout dialog follows no pane that is gone
  if (CAdjustViewLayoutDlg* d = CAdjustViewLayoutDlg::GetShown(); d && d->GetTarget() == this) d->SetTarget(nullptr);
  // The drag source is a static pointer; a pane destroyed during a drag would otherwise leave it
  // dangling for the next button release.
  if (s_pDragSource == this) ResetMerchDrag();
  if (CViewFrameHost* h = CViewFrameHost::Get()) {
    h->RemoveQintorView(this);
    if (h->GetLastActiveIoView() == this) h->SetLastActiveIoView(nullptr);
  }
}

// Climbs the real window parents and returns the nearest child frame, or null before the window
// exists or outside such a frame. FromHandlePermanent finds only windows that already have a
// permanent MFC object, so the class test never runs on a temporary wrapper.
CMPIChildFrame* CQintorView::GetChildFrame() {
  for (HWND h = m_hWnd ? ::GetParent(m_hWnd) : nullptr; h; h = ::GetParent(h))
    if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->IsKindOf(RUNTIME_CLASS(CMPIChildFrame)))
      return static_cast<CMPIChildFrame*>(w);
  return nullptr;
}

int CQintorView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CView::OnCreate(lpcs) == -1) return -1;
  ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  const CRect rc(0, 0, 0, 0);
  // Created with no area; the first OnSize after this gives the manager its real place.
  m_IoViewManager.Create(0x50000101, this, &rc, CIoViewManager::kViewId);
  return 0;
}

void CQintorView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  // WM_SIZE can arrive before OnCreate has made the manager, hence the handle test. One pixel
  // stays free on each side for the line PaintFrame draws: a 200 by 100 client gives the manager
  // 198 by 98 at (1, 1).
  if (m_IoViewManager.m_hWnd) m_IoViewManager.MoveWindow(1, 1, std::max(0, cx - 2), std::max(0, cy - 2));
}

// Reports the background as done, so nothing is erased ahead of PaintFrame and the pane doesn't
// flicker.
BOOL CQintorView::OnEraseBkgnd(CDC*) { return TRUE; }

void CQintorView::OnPaint() {
  CPaintDC dc(this);
  PaintFrame(&dc);
}

// Serves both WM_PAINT and the direct redraw in OnActivateView. The inside is filled only when the
// pane is empty and not being sized; otherwise just the one-pixel border is drawn and the views
// paint themselves.
void CQintorView::PaintFrame(CDC* pDC) {
  if (!pDC || !IsWindowVisible()) return;
  CRect rc;
  GetClientRect(&rc);
  CFaceScheme* s = CFaceScheme::Instance();
  if (!m_bSizing && IsEmpty()) {
    pDC->FillSolidRect(&rc, s ? s->GetSysColor(ESCBackground) : RGB(0, 0, 0));
    if (IsLayoutLocked()) {
      CFont* pOld = s ? pDC->SelectObject(s->GetSysFontObject(ESFSmall)) : nullptr;
      pDC->SetTextColor(s ? s->GetSysColor(ESCText) : RGB(255, 255, 255));
      pDC->SetBkMode(TRANSPARENT);
      CRect r = rc;
      r.left += 7;
      pDC->DrawText(CString(u"请先[开始页面设置], 然后设置本窗口显示内容."), &r, DT_VCENTER | DT_WORDBREAK);
      if (pOld) pDC->SelectObject(pOld);
    }
  }
  // This grey remains the border colour if the skin lookup leaves clr untouched.
  unsigned long clr = RGB(60, 60, 60);
  CSkinManager::Ins().GetOneColor(24, clr);
  CBrush br(clr);
  pDC->FrameRect(&rc, &br);
}

void CQintorView::OnSetFocus(CWnd* pOldWnd) {
  CView::OnSetFocus(pOldWnd);
  m_IoViewManager.OnActive();
}

// Also refreshes m_bEmpty, so the stored flag is only as recent as the last call.
BOOL CQintorView::IsEmpty() {
  m_bEmpty = m_IoViewManager.GetViewCount() == 0;
  return m_bEmpty;
}

// A pane without a child frame counts as locked, which turns off edge sizing, the empty-pane menu
// and the Delete key for it.
BOOL CQintorView::IsLayoutLocked() {
  CMPIChildFrame* f = GetChildFrame();
  return !f || f->IsLockSplit();
}

BOOL CQintorView::IsF9MaxView() {
  CMPIChildFrame* f = GetChildFrame();
  return IsWindowVisible() && f && f->GetF9MaxView() == this;
}

// While the flag is set PaintFrame leaves out its background fill; the views are told as well so
// they can follow the same state.
void CQintorView::SetSizingFlag(BOOL bOn) {
  m_bSizing = bOn;
  for (int i = 0; i < m_IoViewManager.GetViewCount(); ++i)
    if (CIoViewBase* v = m_IoViewManager.GetView(i)) v->SetSizingState(bOn);
}

// Types 1 and 2 are checked against the width, 3 and 4 against the height, and any other type goes
// to the frame unchecked. A side of 100 pixels is refused with a message, 101 is accepted. Returns
// 0 when refused or when there is no child frame, else the frame's own result.
int CQintorView::SplitView(int iType, double dRatio) {
  CRect rc;
  GetClientRect(&rc);
  if ((iType == 1 || iType == 2) && rc.Width() <= 100) {
    ::MessageBoxW(m_hWnd, u"视图尺寸过小,不能切分!", AfxGetAppName(), MB_ICONEXCLAMATION);
    return 0;
  }
  if ((iType == 3 || iType == 4) && rc.Height() <= 100) {
    ::MessageBoxW(m_hWnd, u"视图尺寸过小,不能切分!", AfxGetAppName(), MB_ICONEXCLAMATION);
    return 0;
  }
  CMPIChildFrame* f = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame());
  if (!f) return 0;
  return f->SplitView(this, RUNTIME_CLASS(CQintorView), iType, f->GetCreateContext(), dRatio);
}

void CQintorView::OnSplitCommand(UINT nID) {
  // Indexed by command id minus 32773, so 32774 gives type 1. The range in the message map keeps
  // the index within 0 to 4; widening it needs more entries here.
  static const int kTypes[] = {2, 1, 3, 4, 0};  // 32773..32777
  SplitView(kTypes[nID - 32773], 0.5);
}

void CQintorView::OnCloseView() {
  if (CMPIChildFrame* f = GetChildFrame()) f->CloseSplitView(this);
}

void CQintorView::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CView::OnGetMinMaxInfo(lpMMI);
  if (!m_bMinMax || !lpMMI) return;
  // the shown view may say its own limits; what it changed is kept
  if (CIoViewBase* v = m_IoViewManager.GetActiveIoView(); v && v->m_hWnd) {
    // A copy is taken because the message's result doesn't tell whether the view set anything. If
    // any byte differs, the view's limits win and are stored in m_mmi, from where ToXml saves
    // them.
    const MINMAXINFO before = *lpMMI;
    v->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(lpMMI));
    if (std::memcmp(&before, lpMMI, sizeof(MINMAXINFO)) != 0) {
      m_mmi = *lpMMI;
      return;
    }
  }
  // Reached when the view gave no limits of its own. The minimum is applied even if zero, but a
  // maximum of zero means none is stored, and is tested for each axis apart, so that it can't
  // shrink the pane to nothing.
  lpMMI->ptMinTrackSize = m_mmi.ptMinTrackSize;
  if (m_mmi.ptMaxTrackSize.x > 0) lpMMI->ptMaxTrackSize.x = m_mmi.ptMaxTrackSize.x;
  if (m_mmi.ptMaxTrackSize.y > 0) lpMMI->ptMaxTrackSize.y = m_mmi.ptMaxTrackSize.y;
}

// Switching on freezes the present window size as the minimum: a pane of 400 by 300 can't be
// tracked below that. Switching off wipes all stored limits, so a later switch on starts from zero
// maximums.
void CQintorView::OnLockChildSize() {
  m_bMinMax = !m_bMinMax;
  if (!m_bMinMax) {
    m_mmi = MINMAXINFO{};
    return;
  }
  CRect rc;
  GetWindowRect(&rc);
  m_mmi.ptMinTrackSize = CPoint(rc.Width(), rc.Height());
  if (CMPIChildFrame* f = GetChildFrame()) f->StartRelayoutTimer();
}

void CQintorView::OnUpdateLockChildSize(CCmdUI* pCmdUI) {
  if (!pCmdUI) return;
  pCmdUI->SetCheck(m_bMinMax ? 1 : 0);
  // A pane that is already fixed can always be released; fixing it needs a locked layout and a
  // pane that isn't the F9 maximum.
  pCmdUI->Enable(m_bMinMax || (IsLayoutLocked() && !IsF9MaxView()));
}

// Fills the three menus the caller passes in. The submenus must be complete before they are
// attached, since Detach hands their handles to Menu and leaves Insert and Split empty.
void CQintorView::BuildEmptyPaneMenu(CMenu& Menu, CMenu& Insert, CMenu& Split, bool bSplitLocked) {
  CLanguage& lang = CLanguage::GetInistance();
  Menu.CreatePopupMenu();
  Insert.CreatePopupMenu();
  Split.CreatePopupMenu();
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&Insert, bSplitLocked);
  Split.AppendMenu(MF_STRING, 34008, lang.TranslateText(u"IoViewBase_1930_0", u"添加上视图"));
  Split.AppendMenu(MF_STRING, 34009, lang.TranslateText(u"IoViewBase_1931_0", u"添加下视图"));
  Split.AppendMenu(MF_STRING, 34010, lang.TranslateText(u"IoViewBase_1932_0", u"添加左视图"));
  Split.AppendMenu(MF_STRING, 34011, lang.TranslateText(u"IoViewBase_1933_0", u"添加右视图"));
  // Without Detach both Insert and the parent menu would own the handle and destroy it.
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(Insert.Detach()),
                  lang.TranslateText(u"IoViewBase_1907_0", u"插入内容"));
  Menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(Split.Detach()),
                  lang.TranslateText(u"IoViewBase_1928_0", u"分割窗口"));
  Menu.AppendMenu(MF_STRING, 34012, lang.TranslateText(u"IoViewBase_1937_0", u"关闭窗口"));
  Menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
  Menu.AppendMenu(MF_STRING, 32779, lang.TranslateText(u"IoViewBase_1945_0", u"版面布局"));
}

// Returns false without showing anything when the pane has content or the layout is locked, which
// tells the callers to go on with the default handling.
bool CQintorView::ShowEmptyPaneMenu() {
  if (!IsEmpty() || IsLayoutLocked()) return false;
  CViewFrameHost* h = CViewFrameHost::Get();
  CMDIFrameWnd* main = h ? h->GetMDIFrame() : nullptr;
  // Set before the menu opens, because its commands go to the main frame when there is one and not
  // to this pane.
  if (h) h->SetLastActiveIoView(this);
  CNewMenu menu;  // drawn in the skin's menu style
  CMenu insert, split;
  BuildEmptyPaneMenu(menu, insert, split, false);
  CPoint at;
  ::GetCursorPos(&at);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, at.x, at.y, main ? static_cast<CWnd*>(main) : this);
  return true;
}

void CQintorView::OnRButtonUp(UINT nFlags, CPoint point) {
  // The base call is left out once the menu was shown, as default handling of the button release
  // would raise WM_CONTEXTMENU for the same click.
  if (!ShowEmptyPaneMenu()) CView::OnRButtonUp(nFlags, point);
}

void CQintorView::OnContextMenu(CWnd* pWnd, CPoint pos) {
  // the empty manager fills the pane: its right click comes here
  if (pWnd != &m_IoViewManager || !ShowEmptyPaneMenu()) CView::OnContextMenu(pWnd, pos);
}

// Answers the private messages before the message map sees them. UM_QV_XML takes the active view's
// pointer in wParam and returns text from HeapText that the sender must free.
LRESULT CQintorView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UM_QV_ISVIEW: return 1;
    case UM_QV_SPLIT: {
      const int t = static_cast<int>(wParam);
      // Any type outside 1 to 4 becomes 0, which SplitView passes on without a size check.
      SplitView(t >= 1 && t <= 4 ? t : 0, 0.5);
      return 0;
    }
    case UM_QV_XML: return HeapText(ToXml(reinterpret_cast<CView*>(wParam)));
    case UM_QV_SIZING: SetSizingFlag(static_cast<BOOL>(wParam)); return 0;
    default: return CView::WindowProc(message, wParam, lParam);
  }
}

// Gives the child frame's client area in screen coordinates, less the tab bar of the nearest tab
// window above the pane. With a bottom at 800 and a bar of 22 it ends at 778. It stays empty
// without a child frame.
CRect CQintorView::PageRect() {
  CRect r(0, 0, 0, 0);
  CMPIChildFrame* f = GetChildFrame();
  if (!f) return r;
  f->GetClientRect(&r);
  f->ClientToScreen(&r);
  for (HWND h = ::GetParent(m_hWnd); h && h != f->m_hWnd; h = ::GetParent(h))
    if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->IsKindOf(RUNTIME_CLASS(CTabSplitWnd))) {
      r.bottom -= static_cast<CTabSplitWnd*>(w)->GetTabWnd().GetFitHorW();  // its tab bar lies at the bottom
      break;
    }
  return r;
}

// Repaints the whole pane on each move, which wipes the line drawn at the previous position. Edges
// 1 and 2 get a vertical line, 3 and 4 a horizontal one.
void CQintorView::DrawTrackLine() {
  CClientDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CFaceScheme* s = CFaceScheme::Instance();
  dc.FillSolidRect(&rc, s ? s->GetSysColor(ESCBackground) : RGB(0, 0, 0));
  CPen pen(PS_SOLID, 2, s ? s->GetSysColor(ESCChartAxisLine) : RGB(200, 200, 200));
  CPen* old = dc.SelectObject(&pen);
  if (m_iSizingEdge <= 2) {
    dc.MoveTo(m_ptDrag.x, rc.top);
    dc.LineTo(m_ptDrag.x, rc.bottom);
  } else {
    dc.MoveTo(rc.left, m_ptDrag.y);
    dc.LineTo(rc.right, m_ptDrag.y);
  }
  // The pen must be out of the DC before it is destroyed at the end of the scope.
  dc.SelectObject(old);
}

void CQintorView::EndSizing() {
  // Kept aside because the state is cleared next. Without an edge the method stops early, so plain
  // mouse moves, which also come through here, cause no repaint.
  const int edge = m_iSizingEdge;
  m_bSplitAllowed = m_bNearEdge = m_bTracking = FALSE;
  m_iSizingEdge = 0;
  if (!edge) return;
  const int tab = m_IoViewManager.GetCurTab();
  if (tab >= 0 && tab < m_IoViewManager.GetViewCount()) {
    // Selecting the same tab again and unlocking the visible views brings back the content that
    // the track line was painted over.
    m_IoViewManager.SetCurTab(tab);
    for (int i = 0; i < m_IoViewManager.GetViewCount(); ++i)
      if (CIoViewBase* v = m_IoViewManager.GetView(i); v && v->IsWindowVisible()) v->UnlockRedraw();
  }
  Invalidate();
}

bool CQintorView::CanStartMerchDrag(CPoint ptScreen) {
  CRect w;
  GetWindowRect(&w);
  // The inset of 5 pixels keeps merch drags clear of the 3-pixel zone in which an edge is caught.
  w.DeflateRect(5, 5);
  if (!w.PtInRect(ptScreen)) return false;
  // An empty pane may arm a drag too; DropMerch later finds no merch in it and does nothing.
  if (IsEmpty()) return true;
  CIoViewBase* v = m_IoViewManager.GetActiveIoView();
  const T_IoViewObject* t = v ? v->GetTypeObject() : nullptr;
  if (!t || !t->m_bDragMerch) return false;
  CPoint pt = ptScreen;
  v->ScreenToClient(&pt);
  return v->HitTestMerch(pt);
}

// Clears the shared state for all panes. The arrow cursor is put back only if the mouse had moved,
// so a simple click leaves the cursor alone.
void CQintorView::ResetMerchDrag() {
  const bool moved = s_bDragMoved;
  s_bDragArmed = s_bDragMoved = false;
  s_pDragSource = nullptr;
  if (moved) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

// TRUE means the message is used up and PreTranslateMessage stops it there. Edges are compared in
// screen coordinates, split positions in the pane's client coordinates. The page rectangle may be
// empty without a child frame, but the layout then counts as locked and no edge test is reached.
BOOL CQintorView::OnBorderMessage(MSG* pMsg) {
  const bool locked = IsLayoutLocked() != FALSE;
  const CRect page = PageRect();
  const CPoint pt = pMsg->pt;
  CPoint inView = pt;
  ScreenToClient(&inView);
  CRect rc;
  GetClientRect(&rc);
  auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
  switch (pMsg->message) {
    case WM_MOUSEMOVE: {
      if (!locked) {
        if (!m_bTracking) {
          m_bNearEdge =
              near(pt.x, page.left) || near(pt.x, page.right) || near(pt.y, page.top) || near(pt.y, page.bottom);
          if (m_bNearEdge)
            ::SetCursor(
                ::LoadCursorW(nullptr, near(pt.x, page.left) || near(pt.x, page.right) ? IDC_SIZEWE : IDC_SIZENS));
        } else if (m_iSizingEdge) {
          const int v = m_iSizingEdge <= 2 ? inView.x : inView.y,
                    extent = m_iSizingEdge <= 2 ? rc.Width() : rc.Height();
          // Both parts must keep at least 50 pixels: in a pane 300 wide, positions 50 to 250 are
          // allowed.
          m_bSplitAllowed = v >= 50 && extent - v >= 50;
          ::SetCursor(::LoadCursorW(nullptr, !m_bSplitAllowed ? IDC_NO : m_iSizingEdge <= 2 ? IDC_SIZEWE : IDC_SIZENS));
          m_ptDrag = inView;
          DrawTrackLine();
        }
        // Swallowed so that the window below doesn't replace the sizing cursor.
        if (m_bNearEdge || m_iSizingEdge) return TRUE;
        EndSizing();
      }
      if (s_bDragArmed) {
        s_bDragMoved = true;
        return TRUE;
      }
      return FALSE;
    }
    case WM_LBUTTONDOWN: {
      CViewFrameHost* h = CViewFrameHost::Get();
      if (IsEmpty() && h) h->SetLastActiveIoView(this);
      // Comes before the lock test because merch can be dragged in a locked layout as well.
      if (CanStartMerchDrag(pt)) {
        s_bDragArmed = true;
        s_bDragMoved = false;
        s_pDragSource = this;
      } else {
        ResetMerchDrag();
      }
      if (locked) return FALSE;
      m_bTracking = TRUE;
      m_iSizingEdge = 0;
      // Later tests override earlier ones: a press at the top left corner matches edges 2 and 4
      // and ends as 4, a horizontal split.
      if (near(pt.x, page.left)) m_iSizingEdge = 2;
      if (near(pt.x, page.right)) m_iSizingEdge = 1;
      if (near(pt.y, page.top)) m_iSizingEdge = 4;
      if (near(pt.y, page.bottom)) m_iSizingEdge = 3;
      if (!m_iSizingEdge) {
        m_bTracking = FALSE;
        return FALSE;
      }
      // Capture keeps the moves and the release coming to this pane when the mouse leaves it; the
      // release branch uses it to recognise a sizing in progress.
      SetCapture();
      RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      return TRUE;
    }
    case WM_LBUTTONUP: {
      if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
        if (m_bSplitAllowed && m_bTracking && m_iSizingEdge && !locked) {
          if (inView.x < 0 || inView.y < 0) return FALSE;
          const double w = rc.Width(), hgt = rc.Height();
          const int edge = m_iSizingEdge;
          // Sizing ends before the split starts; edge, position and size were copied beforehand,
          // as the split may change the pane.
          EndSizing();
          // Edges 1, 2, 3 and 4 ask for types 2, 1, 4 and 3. The ratio is always measured from the
          // left or top: a release at 300 in a pane 400 wide gives 0.75.
          if (edge == 1 && inView.x >= 51) SplitView(2, inView.x / w);
          if (edge == 2 && rc.Width() - inView.x >= 51) SplitView(1, inView.x / w);
          if (edge == 3 && rc.Height() - inView.y >= 51) SplitView(4, inView.y / hgt);
          if (edge == 4 && inView.y >= 51) SplitView(3, inView.y / hgt);
          return TRUE;
        }
        EndSizing();
      }
      if (s_bDragArmed && s_bDragMoved && s_pDragSource) {
        // A local copy is needed, since DropMerch resets the shared drag state, including
        // s_pDragSource, while the loop still uses the source.
        CQintorView* source = s_pDragSource;
        CViewFrameHost* h = CViewFrameHost::Get();
        CArray<CQintorView*> panes;
        if (h) h->GetQintorViews(panes);
        for (INT_PTR i = 0; i < panes.GetSize(); ++i) {
          CQintorView* q = panes[i];
          CRect r;
          // Only visible panes of the source's own child frame can take the drop.
          if (!q->m_hWnd || !q->IsWindowVisible() || q->GetChildFrame() != source->GetChildFrame()) continue;
          q->GetWindowRect(&r);
          if (r.PtInRect(pt) && q->DropMerch(source)) break;
        }
        ResetMerchDrag();
      } else if (!s_bDragArmed) {
        ResetMerchDrag();
      }
      return FALSE;
    }
    default: return FALSE;
  }
}

// Runs before dispatch and also sees messages meant for the pane's child windows, which is how the
// border works although the manager covers nearly the whole pane.
BOOL CQintorView::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONUP)
    if (OnBorderMessage(pMsg)) return TRUE;
  if (pMsg->message == WM_KEYDOWN) {
    if (pMsg->wParam == VK_RETURN) {
      OnEnterKey();
      return TRUE;
    }
    // the pane's own focus (a page just opened): Tab goes round its contents, as from inside them
    if (pMsg->wParam == VK_TAB && pMsg->hwnd == m_hWnd &&
        m_IoViewManager.TestKeyDown(VK_TAB, LOWORD(pMsg->lParam), HIWORD(pMsg->lParam)))
      return TRUE;
    if (pMsg->wParam == VK_DELETE && !IsLayoutLocked()) {
      CViewFrameHost* h = CViewFrameHost::Get();
      if (CMDIFrameWnd* m = h ? h->GetMDIFrame() : nullptr) {
        // Posted, not sent, so the command runs after this method has returned. It is the same id
        // as the close item in the empty pane's menu.
        m->PostMessage(WM_COMMAND, 34012, 0);
        return TRUE;
      }
    }
  }
  return CView::PreTranslateMessage(pMsg);
}

void CQintorView::OnEnterKey() {
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->OnPageEnterKey();
}

void CQintorView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  m_bActive = bActivate;
  if (bActivate) {
    m_IoViewManager.OnActive();
    // Tells the nearest tab window which pane is active on its page. The search stops at the child
    // frame, so tabs outside the page aren't touched.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
      CWnd* w = CWnd::FromHandlePermanent(h);
      if (!w) continue;
      if (w->IsKindOf(RUNTIME_CLASS(CMPIChildFrame))) break;
      if (w->IsKindOf(RUNTIME_CLASS(CTabSplitWnd))) {
        auto* t = static_cast<CTabSplitWnd*>(w);
        if (t->GetPage() >= 0) t->SetActiveChildView(t->GetPage(), this);
        break;
      }
    }
    if (CIoViewBase* v = m_IoViewManager.GetActiveIoView()) v->UpdateFrameTitle();
    if (CAdjustViewLayoutDlg* d = CAdjustViewLayoutDlg::GetShown()) d->SetTarget(this);
    if (IsEmpty())
      if (CViewFrameHost* h = CViewFrameHost::Get()) h->SetLastActiveIoView(this);
  } else {
    m_IoViewManager.OnDeactive();
  }
  // Paints at once, without waiting for WM_PAINT.
  CClientDC dc(this);
  PaintFrame(&dc);
  if (pDeactiveView) CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

CString CQintorView::ToXml(CView* pActiveView) {
  TiXmlElement e("QintorView");
  const int active = this == pActiveView ? 1 : 0;
  e.SetAttribute("bActive", active);
  e.SetAttribute("bActiveOnly", active);
  e.SetAttribute("bF7Max", IsF9MaxView() ? 1 : 0);
  e.SetAttribute("bMinMax", m_bMinMax ? 1 : 0);
  e.SetAttribute("MinX", m_mmi.ptMinTrackSize.x);
  e.SetAttribute("MinY", m_mmi.ptMinTrackSize.y);
  e.SetAttribute("MaxX", m_mmi.ptMaxTrackSize.x);
  e.SetAttribute("MaxY", m_mmi.ptMaxTrackSize.y);
  e.SetAttribute("CanF7", m_bCanF7 ? 1 : 0);
  TiXmlDocument d;
  ReadXmlText(d, qtstr::ToUtf8(m_IoViewManager.ToXml()));
  // InsertEndChild stores a copy, so the element outlives the temporary document. If the manager's
  // text has no root, the pane is written without a child.
  if (TiXmlElement* m = d.RootElement()) e.InsertEndChild(*m);
  TiXmlPrinter p;
  p.SetIndent("");
  e.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

// Applies flags and limits first and the content last, so a return of 0 for a missing or wrong
// child doesn't undo what was already set. An absent attribute leaves its flag as it was.
int CQintorView::FromXml(CWnd* pParent, TiXmlElement* pElement) {
  if (!pElement || std::strcmp(pElement->Value(), "QintorView") != 0) return 0;
  int v = 0;
  if (pElement->QueryIntAttribute("bActive", &v) == TIXML_SUCCESS && v) {
    for (HWND h = pParent ? pParent->m_hWnd : nullptr; h; h = ::GetParent(h))
      if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->IsKindOf(RUNTIME_CLASS(CTabSplitWnd))) {
        auto* t = static_cast<CTabSplitWnd*>(w);
        // A page of -1 is taken as page 0.
        t->SetActiveChildView(std::max(0, t->GetPage()), this);
        break;
      }
  }
  if (pElement->QueryIntAttribute("bActiveOnly", &v) == TIXML_SUCCESS && v)
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->SetPendingActiveView(this);
  if (pElement->QueryIntAttribute("bMinMax", &v) == TIXML_SUCCESS) m_bMinMax = v != 0;
  if (pElement->QueryIntAttribute("CanF7", &v) == TIXML_SUCCESS) m_bCanF7 = v != 0;
  if (m_bMinMax) {
    // Limits are read only for a fixed pane. The minimum is cleared first, so a missing MinX or
    // MinY gives 0, while a missing maximum keeps its former value.
    m_mmi.ptMinTrackSize = {0, 0};
    pElement->QueryIntAttribute("MinX", reinterpret_cast<int*>(&m_mmi.ptMinTrackSize.x));
    pElement->QueryIntAttribute("MinY", reinterpret_cast<int*>(&m_mmi.ptMinTrackSize.y));
    pElement->QueryIntAttribute("MaxX", reinterpret_cast<int*>(&m_mmi.ptMaxTrackSize.x));
    pElement->QueryIntAttribute("MaxY", reinterpret_cast<int*>(&m_mmi.ptMaxTrackSize.y));
  }
  // Only the first child element is looked at; it has to be the manager's.
  TiXmlElement* c = pElement->FirstChildElement();
  if (!c || std::strcmp(c->Value(), CIoViewManager::GetXmlElementValue()) != 0) return 0;
  return m_IoViewManager.FromXml(c) ? 1 : 0;
}

// Builds an element that FromXml accepts, without attributes, so the new pane keeps its initial
// flags. The flag counts only when no report is given.
CString CQintorView::MakeNewViewXml(int iGroupId, int iFlag, CIoViewBase* pReport) {
  return u"<QintorView>" + CIoViewManager::MakeDefaultXml(iGroupId, iFlag != 0 && !pReport, pReport) + u"</QintorView>";
}

// Shows the source's current merch here: an empty pane gets a new view for it, otherwise every
// view in the pane is switched, not just the active one. Dropping on the source itself changes
// nothing.
int CQintorView::DropMerch(CQintorView* pSource) {
  ResetMerchDrag();
  if (!pSource || pSource == this) return 0;
  CIoViewBase* pFrom = pSource->m_IoViewManager.GetActiveIoView();
  CMerch* pMerch = pFrom ? pFrom->GetCurrentMerch() : nullptr;
  if (!pMerch) return 0;  // nothing to carry: the target keeps its views
  if (IsEmpty()) {
    CViewFrameHost* h = CViewFrameHost::Get();
    CIoViewBase* v = h ? h->CreateIoView(33352, FALSE, &m_IoViewManager) : nullptr;
    if (!v) return 0;
    v->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrMerchCode, pMerch);
    v->OnVDataForceUpdate();
    return 0;
  }
  for (int i = 0; i < m_IoViewManager.GetViewCount(); ++i)
    if (CIoViewBase* v = m_IoViewManager.GetView(i)) {
      v->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrMerchCode, pMerch);
      v->OnVDataForceUpdate();
    }
  return 0;
}

void CQintorView::OnLayoutDialog() {
  CViewFrameHost* h = CViewFrameHost::Get();
  // The MDI frame is the dialog's parent where there is one, else the pane's own parent frame.
  CAdjustViewLayoutDlg::OpenFor(this, h && h->GetMDIFrame() ? static_cast<CWnd*>(h->GetMDIFrame()) : GetParentFrame());
}
