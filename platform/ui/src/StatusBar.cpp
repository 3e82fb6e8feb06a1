// CStatusBar: panes from indicator ids, their widths and texts in the
// control, and the idle update of the panes.
#include "StatusBar.h"

#include "Resources.h"

#include <algorithm>

// Keeps a list of panes (id, style, text, width) beside a status bar control and sends it to the
// control as part edges and part texts. SetIndicators fills the list from string resources and
// needs the window to exist, since the widths are measured with its font. Later changes go into
// the list first, and UpdateAllPanes or SetPaneText sends the result on. At idle time
// OnUpdateCmdUI runs a command update for each pane, and its handlers change the same list. The
// window's text messages go to the first separator pane if there is one.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_MESSAGE(WM_GETTEXT, OnGetText)
  ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
  ON_MESSAGE(SB_SETMINHEIGHT, OnSetMinHeight)
END_MESSAGE_MAP()

namespace {

constexpr int kPanePadding = 8;  // the edge and some space on each side of a text
// These must equal the control's kBetween and kGrip: the control starts each part 2 pixels after
// the previous right edge, so another gap here would make the panes wider or narrower than their
// texts need.
constexpr int kGap = 2, kGrip = 16;

// The texts of the standard indicators, for programs without their own.
LPCTSTR StandardIndicator(UINT id) {
  switch (id) {
    case ID_INDICATOR_EXT: return u"EXT";
    case ID_INDICATOR_CAPS: return u"CAP";
    case ID_INDICATOR_NUM: return u"NUM";
    case ID_INDICATOR_SCRL: return u"SCRL";
    case ID_INDICATOR_OVR: return u"OVR";
    case ID_INDICATOR_REC: return u"REC";
  }
  return nullptr;
}

// 0 stands for an indicator without a lock key; OnUpdateCmdUI then leaves the pane as it is.
int LockKey(UINT id) {
  switch (id) {
    case ID_INDICATOR_CAPS: return VK_CAPITAL;
    case ID_INDICATOR_NUM: return VK_NUMLOCK;
    case ID_INDICATOR_SCRL: return VK_SCROLL;
  }
  return 0;
}

// Turns the generic command update calls into pane changes: m_nIndex is the pane's index, and
// m_pOther must be the CStatusBar itself because of the unchecked casts.
class CStatusCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    auto* bar = static_cast<CStatusBar*>(m_pOther);
    // Only the disabled bit is replaced, so the pane keeps its stretch and border bits.
    // SetPaneStyle returns early for an equal style, which keeps repeated idle updates from
    // redrawing.
    UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~static_cast<UINT>(SBPS_DISABLED);
    if (!bOn) style |= SBPS_DISABLED;
    bar->SetPaneStyle(static_cast<int>(m_nIndex), style);
  }
  // A checked pane is drawn raised; any nonzero value counts as checked.
  void SetCheck(int nCheck) override {
    auto* bar = static_cast<CStatusBar*>(m_pOther);
    UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~static_cast<UINT>(SBPS_POPOUT);
    if (nCheck) style |= SBPS_POPOUT;
    bar->SetPaneStyle(static_cast<int>(m_nIndex), style);
  }
  void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
  void SetText(LPCTSTR lpszText) override {
    static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), lpszText);
  }
};

}  // namespace

CStatusBar::CStatusBar() {
  m_cxLeftBorder = m_cxRightBorder = 0;
  m_cyTopBorder = m_cyBottomBorder = 0;
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  if (!pParentWnd || !pParentWnd->m_hWnd) return FALSE;
  m_dwStyle = dwStyle & CBRS_ALL;
  // The CCS_ flags stop the control from placing or sizing itself, since the frame's layout does
  // that with the height from CalcFixedLayout. Only the low word of dwCtrlStyle is taken, where a
  // control's own style bits lie.
  DWORD style = WindowStyle(dwStyle) | (dwCtrlStyle & 0xFFFF) | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER |
                CCS_NORESIZE;
  // a frame that can be sized gets a grip
  if (pParentWnd->GetStyle() & WS_THICKFRAME) style |= SBARS_SIZEGRIP;
  CRect rect(0, 0, 0, 0);
  return CWnd::Create(STATUSCLASSNAMEW, nullptr, style | WS_CHILD, rect, pParentWnd, nID);
}

// Width in pixels in the control's current font, or 0 without a window or text. The old font goes
// back into the DC before the DC is released.
int CStatusBar::TextWidth(LPCTSTR text) {
  if (!m_hWnd || !text) return 0;
  CClientDC dc(this);
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{0, 0};
  CString s(text);
  ::GetTextExtentPoint32W(dc.GetSafeHdc(), s, s.GetLength(), &size);
  ::SelectObject(dc.GetSafeHdc(), old);
  return size.cx;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray) || !m_hWnd) return FALSE;
  // The new list is built apart and moved into m_panes only at the end, so an id without a text
  // leaves the old panes untouched.
  std::vector<Pane> panes(static_cast<size_t>(nIDCount));
  for (int i = 0; i < nIDCount; ++i) {
    Pane& p = panes[static_cast<size_t>(i)];
    p.nID = lpIDArray[i];
    if (p.nID == ID_SEPARATOR) {
      // Only a separator in first place becomes the stretching message pane; later ones keep
      // Pane's default style and width.
      if (i == 0) p.nStyle = SBPS_STRETCH | SBPS_NOBORDERS;
      continue;
    }
    WCHAR buf[256];
    int n = ::LoadStringW(AfxGetResourceHandle(), p.nID, buf, 256);
    // The text is sought in the resource module, then in the program's own module, then among the
    // standard indicators.
    if (n <= 0) n = ::LoadStringW(nullptr, p.nID, buf, 256);
    if (n > 0) {
      p.text = CString(buf, n);
    } else if (LPCTSTR std = StandardIndicator(p.nID)) {
      p.text = std;
    } else {
      return FALSE;
    }
    // Measured once, from the resource text. SetPaneText does not change it, so that text should
    // be as wide as the longest one the pane will show.
    p.cxText = TextWidth(p.text);
  }
  m_panes = std::move(panes);
  m_nCount = nIDCount;
  UpdateAllPanes(TRUE, TRUE);
  return TRUE;
}

// Edges go out before texts, because the control refuses a text for a part it does not have yet.
void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText) {
  if (!m_hWnd || m_panes.empty()) return;
  if (bUpdateRects) {
    CRect client;
    GetClientRect(&client);
    int total = 0;
    for (const Pane& p : m_panes) total += p.cxText + kPanePadding;
    total += kGap * static_cast<int>(m_panes.size() - 1);
    int grip = (GetStyle() & SBARS_SIZEGRIP) ? kGrip : 0;
    // With text widths 0 (stretching), 30 and 30 in a client 400 wide with a grip, total is 8 + 38
    // + 38 + 4 = 88 and extra is 400 - 16 - 88 = 296. The right edges become 304, 344 and 384,
    // which ends just before the grip. In a window too narrow, extra is 0 and the last panes run
    // past the edge.
    int extra = std::max(0, client.Width() - grip - total);
    std::vector<int> rights;
    int x = 0;
    for (const Pane& p : m_panes) {
      int w = p.cxText + kPanePadding;
      // The first stretching pane takes all the spare width; any further one gets only its text
      // width.
      if (p.nStyle & SBPS_STRETCH) {
        w += extra;
        extra = 0;
      }
      x += w;
      rights.push_back(x);
      x += kGap;
    }
    SendMessage(SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
  }
  if (bUpdateText)
    for (size_t i = 0; i < m_panes.size(); ++i) {
      const Pane& p = m_panes[i];
      // The control takes the part index in the low byte and the drawing type above it, so only
      // the three bits it knows are passed on. Disabled and stretch mean something to this class
      // alone.
      UINT type = p.nStyle & (SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW);
      // a disabled pane shows no text
      LPCTSTR text = (p.nStyle & SBPS_DISABLED) ? u"" : static_cast<LPCTSTR>(p.text);
      SendMessage(SB_SETTEXT, i | type, reinterpret_cast<LPARAM>(text));
    }
}

// With duplicate ids the first pane wins, which is how the text handlers below find the message
// pane; -1 means no such pane.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (size_t i = 0; i < m_panes.size(); ++i)
    if (m_panes[i].nID == nIDFind) return static_cast<int>(i);
  return -1;
}

// 0 for a bad index is also the value of ID_SEPARATOR, so the result alone does not tell the two
// apart.
UINT CStatusBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && nIndex < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

// The rectangle is emptied first, since the control writes nothing for an index it does not know.
void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  if (!lpRect) return;
  *lpRect = RECT{};
  SendMessage(SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }

CString CStatusBar::GetPaneText(int nIndex) const {
  return nIndex >= 0 && nIndex < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(nIndex)].text : CString();
}

// With bUpdate false the text is only stored, and shows when UpdateAllPanes next sends the texts.
// TRUE means a valid index, not that anything was redrawn.
BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size())) return FALSE;
  Pane& p = m_panes[static_cast<size_t>(nIndex)];
  CString text(lpszNewText ? lpszNewText : u"");
  if (p.text == text) return TRUE;  // unchanged: no repaint
  p.text = text;
  if (bUpdate && m_hWnd) {
    UINT type = p.nStyle & (SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW);
    LPCTSTR shown = (p.nStyle & SBPS_DISABLED) ? u"" : static_cast<LPCTSTR>(p.text);
    SendMessage(SB_SETTEXT, static_cast<WPARAM>(nIndex) | type, reinterpret_cast<LPARAM>(shown));
  }
  return TRUE;
}

// A bad index gives zeros. The width is that of the text without kPanePadding, the same measure
// SetPaneInfo takes, so values read here can be passed back unchanged.
void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  nID = 0;
  nStyle = 0;
  cxWidth = 0;
  if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size())) return;
  const Pane& p = m_panes[static_cast<size_t>(nIndex)];
  nID = p.nID;
  nStyle = p.nStyle;
  cxWidth = p.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size())) return;
  Pane& p = m_panes[static_cast<size_t>(nIndex)];
  // Must be worked out before the fields below are overwritten.
  bool relayout = p.nStyle != nStyle || p.cxText != cxWidth;
  p.nID = nID;
  p.nStyle = nStyle;
  p.cxText = std::max(0, cxWidth);
  UpdateAllPanes(relayout, TRUE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
  return nIndex >= 0 && nIndex < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(nIndex)].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size())) return;
  Pane& p = m_panes[static_cast<size_t>(nIndex)];
  if (p.nStyle == nStyle) return;
  // The XOR leaves the bits that changed. Widths depend on the stretch bit alone, so a change of
  // border or disabled state only sends the texts again.
  bool relayout = (p.nStyle ^ nStyle) & SBPS_STRETCH;
  p.nStyle = nStyle;
  UpdateAllPanes(relayout, TRUE);
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
  // Stands in for the font height while there is no window to measure with.
  int text = 12;
  if (m_hWnd) {
    CClientDC dc(this);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc.GetSafeHdc(), &tm);
    ::SelectObject(dc.GetSafeHdc(), old);
    text = tm.tmHeight;
  }
  // the control's parts: the text with its edges, at least the minimum,
  // within the control's own border
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, bHorz);
  // Follows the control's own BarHeight: a font 16 high gives max(20, minimum) + 4 = 24. An empty
  // rectangle shrunk by the borders has its top below its bottom, so top minus bottom adds their
  // height.
  size.cy = std::max(text + 4, m_nMinHeight) + 2 * 2 + inside.top - inside.bottom;
  return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
  CStatusCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(m_panes.size());
  // A handler may destroy the bar, so the window and the pane count are tested again on each turn.
  for (size_t i = 0; i < m_panes.size() && m_hWnd; ++i) {
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = m_panes[i].nID;
    // the lock-key indicators follow their keys unless a handler says otherwise
    if (!state.DoUpdate(pTarget, FALSE) && m_hWnd)
      if (int vk = LockKey(state.m_nID)) state.Enable((::GetKeyState(vk) & 1) != 0);
  }
}

// The control asks its parent to draw owner-drawn parts, and the request comes back here for
// DrawItem.
BOOL CStatusBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CControlBar::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}

// Leaves the painting to the control, which draws the parts itself.
void CStatusBar::OnPaint() { Default(); }

// The edges depend on the client width and are worked out again; the texts stay in the control and
// need no resending.
void CStatusBar::OnSize(UINT, int, int) {
  Default();
  UpdateAllPanes(TRUE, FALSE);
}

// The window text is the first ID_SEPARATOR pane's (the message pane).
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
  // Without a separator pane the control keeps the window text itself, in its first part.
  int i = CommandToIndex(ID_SEPARATOR);
  if (i < 0) return Default();
  return SetPaneText(i, reinterpret_cast<LPCTSTR>(lParam)) ? TRUE : FALSE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
  int i = CommandToIndex(ID_SEPARATOR);
  if (i < 0) return Default();
  CString t = GetPaneText(i);
  // A zero size has to end here: n would otherwise be -1 and the terminator would land before the
  // buffer.
  if (!lParam || wParam == 0) return 0;
  // One place is kept for the terminator: with wParam 6, "Ready to go" is copied as "Ready" and 5
  // is returned.
  int n = std::min<int>(t.GetLength(), static_cast<int>(wParam) - 1);
  auto* out = reinterpret_cast<LPWSTR>(lParam);
  for (int k = 0; k < n; ++k) out[k] = t[k];
  out[n] = 0;
  return n;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
  int i = CommandToIndex(ID_SEPARATOR);
  return i < 0 ? Default() : GetPaneText(i).GetLength();
}

LRESULT CStatusBar::OnSetMinHeight(WPARAM wParam, LPARAM) {
  // Kept for CalcFixedLayout, which sets the bar's height; the new minimum shows at the next
  // layout.
  m_nMinHeight = static_cast<int>(wParam);
  return Default();
}
