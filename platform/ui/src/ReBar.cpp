// CReBar: bands for bars and the frame's layout when the height changes.
#include "ReBar.h"

#include <algorithm>

// Wraps the rebar window class as a frame control bar. AddBar fills a band description and
// AddBandFor completes it from the bar's own size and inserts it, after which the control lays out
// its rows. When the rows' total height changes, the control sends RBN_HEIGHTCHANGE, and
// OnHeightChange has the frame recalculate its layout. The frame then asks CalcFixedLayout, which
// reads the height and the band rectangles back from the control. Create must have succeeded
// before a bar can be added.
IMPLEMENT_DYNAMIC(CReBar, CControlBar)

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
  ON_NOTIFY_REFLECT(RBN_HEIGHTCHANGE, OnHeightChange)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_RECALCPARENT, OnRecalcParent)
END_MESSAGE_MAP()

CReBar::CReBar() { SetBorders(0, 0, 0, 0); }

BOOL CReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  if (!pParentWnd || !pParentWnd->m_hWnd) return FALSE;
  // Kept for later: AddBandFor reads the orientation bits to choose how a bar measures itself.
  m_dwStyle = dwStyle & CBRS_ALL;
  // CCS_NORESIZE leaves sizing to the frame: the control reports a new height but does not resize
  // itself.
  DWORD style = WindowStyle(dwStyle) | (dwCtrlStyle & 0xFFFF) | CCS_NOPARENTALIGN | CCS_NODIVIDER | CCS_NORESIZE;
  CRect rect(0, 0, 0, 0);
  if (!CWnd::Create(REBARCLASSNAMEW, nullptr, style | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
  SetOwner(pParentWnd);
  return TRUE;
}

BOOL CReBar::AddBandFor(CWnd* pBar, REBARBANDINFO& rbbi) {
  if (!pBar || !pBar->m_hWnd || !m_hWnd) return FALSE;
  // the band is as small as the bar's own layout
  CSize size;
  if (pBar->IsKindOf(RUNTIME_CLASS(CControlBar))) {
    auto* bar = static_cast<CControlBar*>(pBar);
    size = bar->CalcFixedLayout(FALSE, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
  } else {
    CRect r;
    pBar->GetWindowRect(&r);
    size = r.Size();
  }
  rbbi.cbSize = sizeof(rbbi);
  // Or-ed in, so the style, text and colour bits set by AddBar survive.
  rbbi.fMask |= RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_SIZE | RBBIM_IDEALSIZE;
  rbbi.hwndChild = pBar->m_hWnd;
  rbbi.cxMinChild = static_cast<UINT>(std::max<int>(0, size.cx));
  rbbi.cyMinChild = static_cast<UINT>(std::max<int>(0, size.cy));
  rbbi.cx = rbbi.cxMinChild;
  rbbi.cxIdeal = rbbi.cxMinChild;
  rbbi.wID = static_cast<UINT>(pBar->GetDlgCtrlID());
  // Index -1 appends the band. The owner is set only after this succeeds, so a failed insertion
  // leaves the bar's owner as it was.
  if (!SendMessage(RB_INSERTBAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&rbbi))) return FALSE;
  // the bar's notifications reach the frame
  pBar->SetOwner(GetOwner());
  if (CFrameWnd* frame = GetParentFrame()) frame->DelayRecalcLayout();
  return TRUE;
}

BOOL CReBar::AddBar(CWnd* pBar, LPCTSTR pszText, CBitmap* pbmp, DWORD dwStyle) {
  REBARBANDINFO rbbi{};
  rbbi.fMask = RBBIM_STYLE;
  rbbi.fStyle = dwStyle;
  // This copy must live until AddBandFor returns, since lpText points into its buffer. The control
  // takes its own copy during insertion.
  CString text(pszText ? pszText : u"");
  if (pszText) {
    rbbi.fMask |= RBBIM_TEXT;
    rbbi.lpText = const_cast<LPWSTR>(static_cast<LPCWSTR>(text));
  }
  if (pbmp) {
    rbbi.fMask |= RBBIM_BACKGROUND;
    rbbi.hbmBack = static_cast<HBITMAP>(pbmp->GetSafeHandle());
  }
  return AddBandFor(pBar, rbbi);
}

BOOL CReBar::AddBar(CWnd* pBar, COLORREF clrFore, COLORREF clrBack, LPCTSTR pszText, DWORD dwStyle) {
  REBARBANDINFO rbbi{};
  rbbi.fMask = RBBIM_STYLE | RBBIM_COLORS;
  rbbi.fStyle = dwStyle;
  rbbi.clrFore = clrFore;
  rbbi.clrBack = clrBack;
  CString text(pszText ? pszText : u"");
  if (pszText) {
    rbbi.fMask |= RBBIM_TEXT;
    rbbi.lpText = const_cast<LPWSTR>(static_cast<LPCWSTR>(text));
  }
  return AddBandFor(pBar, rbbi);
}

CSize CReBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, bHorz);
  int height = m_hWnd ? static_cast<int>(SendMessage(RB_GETBARHEIGHT)) : 0;
  int width = 0;
  if (m_hWnd) {
    int n = static_cast<int>(SendMessage(RB_GETBANDCOUNT));
    for (int i = 0; i < n; ++i) {
      RECT r{};
      SendMessage(RB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
      // Hidden bands report an empty rectangle and so add nothing to the width.
      width = std::max<int>(width, r.right);
    }
  }
  // CalcInsideRect started from an empty rectangle, so left minus right is the space the borders
  // take: an inside of left 2 and right -3 adds 5.
  CSize size(width + inside.left - inside.right, height + inside.top - inside.bottom);
  if (bStretch) {
    if (bHorz) size.cx = 32767;
    else size.cy = 32767;
  }
  return size;
}

CSize CReBar::CalcDynamicLayout(int, DWORD nMode) {
  return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

void CReBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  // the bars in the bands get their own idle message; other windows here
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CReBar::OnHeightChange(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  CFrameWnd* frame = GetParentFrame();
  if (!frame) return;
  // A height change can arrive while the frame is already laying out. Posting WM_RECALCPARENT then
  // runs a second pass later instead of re-entering the first.
  if (!frame->m_bInRecalcLayout) frame->RecalcLayout();
  else PostMessage(WM_RECALCPARENT);
}

LRESULT CReBar::OnRecalcParent(WPARAM, LPARAM) {
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
  return 0;
}

// The window class's own procedure draws the bands, so the message goes straight on to it.
void CReBar::OnPaint() { Default(); }

BOOL CReBar::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
