// The frame's docking members: the dock bars of its sides, docking,
// floating and showing bars, and the bar state in the profile.
#include "DockContext.h"
#include "MiniFrameWnd.h"
#include "WinApp.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

// Creates dock bars along a frame's sides, moves control bars between those and floating mini
// frames, and saves and restores that arrangement in the profile. m_listControlBars is the shared
// state: lookups by control id, hit tests and teardown all walk it. EnableDocking makes the side
// dock bars, and until it has run a docking call finds no side to use. Docking ends in
// CDockBar::DockControlBar, floating goes through CreateFloatingFrame, and LoadBarState replays
// both from the records SaveBarState wrote. Those records name bars by id alone, so the bars must
// already exist with the same ids when the state is loaded.
CDockBar* AsDockBar(CControlBar* bar) { return bar && bar->IsDockBar() ? static_cast<CDockBar*>(bar) : nullptr; }

}  // namespace

// May be called again with more sides: a side that already has its dock bar is skipped, so
// existing bars and what is docked in them stay untouched. In dwDockBarMap, side[0] is the dock
// bar's control id and side[1] its style, of which only the alignment bits are tested here.
void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
  m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
  for (const auto& side : dwDockBarMap) {
    if (!(side[1] & dwDockStyle & CBRS_ALIGN_ANY)) continue;
    if (AsDockBar(GetControlBar(side[0]))) continue;
    auto* dock = new CDockBar;
    if (!dock->Create(this, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CHILD | WS_VISIBLE | side[1], side[0])) {
      // A side whose window could not be made is dropped and the remaining sides are still tried.
      delete dock;
      continue;
    }
  }
}

// Id 0 leaves the choice of side to the overload below, by the bar's own alignment. A nonzero id
// that names no dock bar leaves the bar where it is rather than falling back to another side.
void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
  CDockBar* dock = nDockBarID ? AsDockBar(GetControlBar(nDockBarID)) : nullptr;
  if (nDockBarID && !dock) return;
  DockControlBar(pBar, dock, lpRect);
}

// Needs a bar with a window and a dock context; otherwise nothing happens. A null lpRect is passed
// on as it is.
void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
  if (!pBar || !pBar->m_hWnd || !pBar->m_pDockContext) return;
  if (!pDockBar) {
    // The side matching the bar's current alignment comes first. The loop stops at that side even
    // when it has no dock bar, and the null then leads to the fallback. For example, a
    // left-aligned bar in a frame docked only at top and bottom finds nothing here and takes the
    // first side in map order that its m_dwDockStyle permits.
    for (const auto& side : dwDockBarMap)
      if ((side[1] & CBRS_ALIGN_ANY) == (pBar->m_dwStyle & CBRS_ALIGN_ANY)) {
        pDockBar = AsDockBar(GetControlBar(side[0]));
        break;
      }
    // a bar whose side has no dock bar takes the first side it may dock at
    if (!pDockBar)
      for (const auto& side : dwDockBarMap)
        if (side[1] & pBar->m_dwDockStyle & CBRS_ALIGN_ANY)
          if ((pDockBar = AsDockBar(GetControlBar(side[0])))) break;
  }
  if (!pDockBar) return;
  // The bar keeps a dock site it already has, while its context is pointed at this frame on every
  // docking.
  if (!pBar->m_pDockSite) pBar->m_pDockSite = this;
  pBar->m_pDockContext->m_pDockSite = this;
  pDockBar->DockControlBar(pBar, lpRect);
}

// Returns a created but not yet placed frame, or null. Before EnableDocking has set a class, the
// standard mini dock frame is used.
CMiniDockFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD dwStyle) {
  CRuntimeClass* cls = m_pFloatingFrameClass ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
  CObject* obj = cls->CreateObject();
  if (!obj) return nullptr;
  // m_pFloatingFrameClass may be set to some other class, so the kind is checked before the
  // static_cast below relies on it.
  if (!obj->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) {
    delete obj;
    return nullptr;
  }
  auto* frame = static_cast<CMiniDockFrameWnd*>(obj);
  if (!frame->Create(this, dwStyle)) {
    // Once a window exists, destroying it also frees the object, so a delete as well would free it
    // twice. Without a window nobody else frees it.
    if (frame->m_hWnd) frame->DestroyWindow();  // deletes itself
    else delete frame;
    return nullptr;
  }
  return frame;
}

// point is in screen coordinates and becomes the mini frame's top left corner. dwStyle carries the
// alignment, and so the orientation, that the bar takes in its frame.
void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
  if (!pBar || !pBar->m_hWnd) return;
  if (pBar->m_pDockSite && !pBar->m_hWndOwner) pBar->SetOwner(pBar->m_pDockSite);
  // a bar alone in its floating frame only moves the frame
  if (pBar->m_pDockSite && pBar->m_pDockBar) {
    CDockBar* dock = pBar->m_pDockBar;
    // Reusing the frame also needs an alignment in common with the one asked for. A bar floating
    // as CBRS_ALIGN_TOP and now asked for as CBRS_ALIGN_LEFT fails this test and gets a new frame
    // below.
    if (dock->m_bFloating && dock->GetDockedCount() == 1 && (dwStyle & dock->m_dwStyle & CBRS_ALIGN_ANY)) {
      auto* frame = static_cast<CMiniDockFrameWnd*>(dock->GetParent());
      frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      frame->RecalcLayout(TRUE);
      frame->UpdateWindow();
      return;
    }
  }
  // A dynamically sized bar is floated horizontally whatever side it came from: CBRS_ALIGN_LEFT or
  // CBRS_ALIGN_RIGHT is replaced by CBRS_ALIGN_TOP. This comes after the reuse test above, which
  // sees the alignment as the caller gave it.
  if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
    dwStyle |= CBRS_SIZE_DYNAMIC;
    if (dwStyle & CBRS_ORIENT_VERT) {
      dwStyle &= ~static_cast<DWORD>(CBRS_ALIGN_ANY);
      dwStyle |= CBRS_ALIGN_TOP;
    }
  }
  CMiniDockFrameWnd* frame = CreateFloatingFrame(dwStyle);
  if (!frame) return;
  // Placed while still hidden, so that it does not first appear elsewhere and jump.
  frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!frame->m_hWndOwner) frame->m_hWndOwner = pBar->m_hWnd;
  if (!pBar->m_pDockSite) pBar->m_pDockSite = this;
  frame->m_wndDockBar.DockControlBar(pBar);
  frame->RecalcLayout(TRUE);
  // While this frame is hidden the floating one stays hidden too. SW_SHOWNA shows it without
  // taking the activation.
  if (GetStyle() & WS_VISIBLE) {
    frame->ShowWindow(SW_SHOWNA);
    frame->UpdateWindow();
  }
  // the frame's own layout loses the bar
  RecalcLayout();
}

// Linear search in list order; the first bar with a window and this id wins. Id 0 never matches,
// which lets callers use 0 for no bar.
CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  if (!nID) return nullptr;
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (bar && bar->m_hWnd && static_cast<UINT>(::GetDlgCtrlID(bar->m_hWnd)) == nID) return bar;
  }
  return nullptr;
}

// With bDelay the change is only noted on the bar and carried out by a later layout, so several
// bars can change with one layout. Without it the window is shown or hidden at once.
void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (!pBar || !pBar->m_hWnd) return;
  // The layout to redo is that of the frame the bar sits in, which for a floating bar is not this
  // one.
  CFrameWnd* frame = pBar->GetDockingFrame();
  if (!frame) frame = this;
  if (bDelay) {
    pBar->DelayShow(bShow);
    frame->DelayRecalcLayout();
  } else {
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    pBar->DelayShow(bShow);  // clears what was pending
    // Hiding a floating bar skips the layout here, because the block below either hides its frame
    // or lays it out again.
    if (bShow || !pBar->IsFloating()) frame->RecalcLayout(FALSE);
  }
  // a floating frame shows while it has a visible bar
  if (pBar->IsFloating()) {
    int visible = pBar->m_pDockBar ? pBar->m_pDockBar->GetDockedVisibleCount() : (bShow ? 1 : 0);
    // The bar just shown is the only visible one, so its frame has to appear. In the delayed case
    // the layout runs before ShowWindow, so the frame comes up at its final size.
    if (visible == 1 && bShow) {
      frame->m_nShowDelay = -1;
      if (bDelay) {
        frame->m_nShowDelay = SW_SHOWNA;
        frame->RecalcLayout(FALSE);
      }
      frame->ShowWindow(SW_SHOWNA);
    } else if (visible == 0) {
      frame->m_nShowDelay = -1;
      frame->ShowWindow(SW_HIDE);
    } else if (!bDelay) {
      frame->RecalcLayout(FALSE);
    }
  }
}

// Tells whether a bar at rect, in screen coordinates, may dock: the first visible dock bar in list
// order that fits and meets rect goes to ppDockBar. The result holds the style bits both sides
// share, or 0 with *ppDockBar null when there is none.
DWORD CFrameWnd::CanDock(CRect rect, DWORD dwDockStyle, CDockBar** ppDockBar) {
  // a floating dock bar only takes bars that float together
  dwDockStyle &= CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI;
  if (ppDockBar) *ppDockBar = nullptr;
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    CDockBar* dock = AsDockBar(static_cast<CControlBar*>(m_listControlBars.GetNext(pos)));
    if (!dock || !dock->m_hWnd || !dock->IsWindowVisible()) continue;
    if (!(dock->m_dwStyle & dwDockStyle & CBRS_ALIGN_ANY)) continue;
    if (dock->m_bFloating && !(dwDockStyle & dock->m_dwStyle & CBRS_FLOAT_MULTI)) continue;
    CRect r;
    dock->GetWindowRect(&r);
    // an empty side is a line one pixel thick
    if (r.Width() == 0) r.right++;
    if (r.Height() == 0) r.bottom++;
    CRect meet;
    if (meet.IntersectRect(&r, &rect)) {
      if (ppDockBar) *ppDockBar = dock;
      return dock->m_dwStyle & dwDockStyle;
    }
  }
  return 0;
}

// A bar is listed at most once, so one removal is enough to take it out.
void CFrameWnd::AddControlBar(CControlBar* pBar) {
  if (pBar && !m_listControlBars.Find(pBar)) m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
  if (POSITION pos = m_listControlBars.Find(pBar)) m_listControlBars.RemoveAt(pos);
}

// SendMessage is synchronous: each floating frame has handled WM_FLOATSTATUS before the next is
// told. The flags travel in wParam.
void CFrameWnd::NotifyFloatingWindows(DWORD dwFlags) {
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    CDockBar* dock = AsDockBar(static_cast<CControlBar*>(m_listControlBars.GetNext(pos)));
    if (dock && dock->m_bFloating && dock->m_hWnd)
      if (CWnd* frame = dock->GetParent()) frame->SendMessage(WM_FLOATSTATUS, dwFlags);
  }
}

void CFrameWnd::DestroyDockBars() {
  // the list changes while the bars go: work from a copy
  std::vector<CDockBar*> docks;
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;)
    if (CDockBar* dock = AsDockBar(static_cast<CControlBar*>(m_listControlBars.GetNext(pos)))) docks.push_back(dock);
  for (CDockBar* dock : docks) {
    // Destroying one dock bar may take others along, so a copied pointer can be stale. Find
    // compares only the pointer's value, and it has to come first: m_hWnd may be read only once
    // the list still holds the bar.
    if (!m_listControlBars.Find(dock) || !dock->m_hWnd) continue;
    if (dock->m_bFloating) {
      // The dock bar is a child of its mini frame, so destroying the frame takes both.
      if (CWnd* frame = dock->GetParent()) frame->DestroyWindow();
    } else {
      dock->DestroyWindow();
    }
  }
}

// Toggles the bar whose id equals the command id, at once and not delayed. FALSE means no bar has
// that id.
BOOL CFrameWnd::OnBarCheck(UINT nID) {
  CControlBar* bar = GetControlBar(nID);
  if (!bar) return FALSE;
  ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
  return TRUE;
}

// The check mark follows the same WS_VISIBLE bit that OnBarCheck toggles. An id without a bar is
// routed on to other handlers.
void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  if (CControlBar* bar = GetControlBar(pCmdUI->m_nID)) {
    pCmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
    return;
  }
  pCmdUI->ContinueRouting();
}

// ---- the bar state in the profile ----------------------------------------------------------------------
//
// "<name>-Summary": Bars (the number of records), ScreenCX, ScreenCY.
// "<name>-Bar<n>": BarID, Visible, Horz, Floating, XPos and YPos (the
// floating frame, or the place in the dock bar), MRUWidth, the dock
// context's MRUDockID, MRUDockLeftPos/TopPos/RightPos/BottomPos,
// MRUFloatStyle, MRUFloatXPos, MRUFloatYPos; a dock bar also Bars and
// Bar#<k> (the ids in its rows, 0 where a row ends).

namespace {

// The largest record count LoadBarState accepts; a dock bar's row list may have four times as many
// entries, 1024.
constexpr int kMaxBars = 256;

// One bar's saved state, already checked for range. bars stays empty for anything but a dock bar.
struct BarRecord {
  UINT id = 0;
  bool visible = true, horz = true, floating = false;
  CPoint pos;
  int mruWidth = 32767;
  UINT mruDockId = 0;
  CRect mruDockPos;
  DWORD mruFloatStyle = 0;
  CPoint mruFloatPos{-1, -1};
  std::vector<UINT> bars;  // a dock bar's rows
};

// Profile "Main" with n 2 gives "Main-Bar2".
CString Section(LPCTSTR profile, int n) {
  CString s;
  s.Format(u"%s-Bar%d", profile, n);
  return s;
}

// A value written as a decimal integer, nothing when it is missing or not
// a number in range.
std::optional<long long> ReadValue(CWinApp* app, const CString& section, LPCTSTR entry, long long lo, long long hi) {
  CString text = app->GetProfileString(section, entry, u"");
  // Twelve characters at most keep the sum below far inside long long, so it cannot overflow
  // before the range check.
  if (text.IsEmpty() || text.GetLength() > 12) return std::nullopt;
  long long v = 0;
  int i = 0, sign = 1;
  if (text[0] == u'-') {
    sign = -1;
    i = 1;
  }
  // A lone minus sign is no number.
  if (i >= text.GetLength()) return std::nullopt;
  for (; i < text.GetLength(); ++i) {
    char16_t c = text[i];
    if (c < u'0' || c > u'9') return std::nullopt;
    // "-120" runs through 1, 12 and 120 and becomes -120 with the sign. A plus sign or a blank is
    // refused.
    v = v * 10 + (c - u'0');
  }
  v *= sign;
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

void Write(CWinApp* app, const CString& section, LPCTSTR entry, long long v) {
  CString s;
  s.Format(u"%lld", v);
  app->WriteProfileString(section, entry, s);
}

// One record, or nothing when any of its values is malformed.
std::optional<BarRecord> ReadRecord(CWinApp* app, const CString& sec) {
  constexpr long long kCoord = 1000000;
  BarRecord r;
  auto id = ReadValue(app, sec, u"BarID", 1, 0xFFFF);
  if (!id) return std::nullopt;
  r.id = static_cast<UINT>(*id);
  // A missing entry takes the default, while one that is present but malformed fails the whole
  // record. Asking for the text first is what tells the two apart, since ReadValue answers nothing
  // for both. num below works the same way.
  auto flag = [&](LPCTSTR e, bool def, bool* out) {
    CString t = app->GetProfileString(sec, e, u"");
    if (t.IsEmpty()) {
      *out = def;
      return true;
    }
    auto v = ReadValue(app, sec, e, 0, 1);
    if (!v) return false;
    *out = *v != 0;
    return true;
  };
  auto num = [&](LPCTSTR e, long long lo, long long hi, long long def, long long* out) {
    CString t = app->GetProfileString(sec, e, u"");
    if (t.IsEmpty()) {
      *out = def;
      return true;
    }
    auto v = ReadValue(app, sec, e, lo, hi);
    if (!v) return false;
    *out = *v;
    return true;
  };
  long long x, y, w, dock, l, t, rr, b, fs, fx, fy, count;
  if (!flag(u"Visible", true, &r.visible) || !flag(u"Horz", true, &r.horz) || !flag(u"Floating", false, &r.floating))
    return std::nullopt;
  if (!num(u"XPos", -kCoord, kCoord, 0, &x) || !num(u"YPos", -kCoord, kCoord, 0, &y) ||
      !num(u"MRUWidth", 0, 32767, 32767, &w) || !num(u"MRUDockID", 0, 0xFFFF, 0, &dock) ||
      !num(u"MRUDockLeftPos", -kCoord, kCoord, 0, &l) || !num(u"MRUDockTopPos", -kCoord, kCoord, 0, &t) ||
      !num(u"MRUDockRightPos", -kCoord, kCoord, 0, &rr) || !num(u"MRUDockBottomPos", -kCoord, kCoord, 0, &b) ||
      !num(u"MRUFloatStyle", 0, 0xFFFFFFFFLL, 0, &fs) || !num(u"MRUFloatXPos", -kCoord, kCoord, -1, &fx) ||
      !num(u"MRUFloatYPos", -kCoord, kCoord, -1, &fy) || !num(u"Bars", 0, 4 * kMaxBars, 0, &count))
    return std::nullopt;
  r.pos = CPoint(static_cast<int>(x), static_cast<int>(y));
  r.mruWidth = static_cast<int>(w);
  r.mruDockId = static_cast<UINT>(dock);
  r.mruDockPos = CRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr), static_cast<int>(b));
  r.mruFloatStyle = static_cast<DWORD>(fs);
  r.mruFloatPos = CPoint(static_cast<int>(fx), static_cast<int>(fy));
  // Unlike the fields above, each row entry counted by Bars must be there; a gap fails the record.
  // 0 is allowed as the end of a row.
  for (long long k = 0; k < count; ++k) {
    CString e;
    e.Format(u"Bar#%lld", k);
    auto v = ReadValue(app, sec, e, 0, 0xFFFF);
    if (!v) return std::nullopt;
    r.bars.push_back(static_cast<UINT>(*v));
  }
  return r;
}

// Relies on the four side ids being consecutive from top to bottom. The id of a floating dock bar
// lies outside the range.
bool IsSide(UINT id) { return id >= AFX_IDW_DOCKBAR_TOP && id <= AFX_IDW_DOCKBAR_BOTTOM; }

}  // namespace

// Writes one numbered record per bar and the summary last. The numbers follow the saved bars, not
// list positions, so skipped bars leave no gaps.
void CFrameWnd::SaveBarState(LPCTSTR lpszProfileName) const {
  CWinApp* app = AfxGetApp();
  if (!app || !lpszProfileName) return;
  std::vector<CControlBar*> bars;
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (!bar || !bar->m_hWnd) continue;
    CDockBar* dock = AsDockBar(bar);
    if (dock && dock->m_bFloating) continue;  // its bar speaks for it
    UINT id = static_cast<UINT>(::GetDlgCtrlID(bar->m_hWnd));
    // ReadRecord accepts ids from 1 to 0xFFFF only, and one refused record would make LoadBarState
    // drop the whole state.
    if (id == 0 || id > 0xFFFF) continue;
    bars.push_back(bar);
  }
  int n = 0;
  for (CControlBar* bar : bars) {
    CString sec = Section(lpszProfileName, n++);
    Write(app, sec, u"BarID", ::GetDlgCtrlID(bar->m_hWnd));
    Write(app, sec, u"Visible", bar->IsVisible() ? 1 : 0);
    Write(app, sec, u"Horz", (bar->m_dwStyle & CBRS_ORIENT_HORZ) ? 1 : 0);
    bool floating = bar->IsFloating() && !bar->IsDockBar();
    Write(app, sec, u"Floating", floating ? 1 : 0);
    CRect r;
    // A floating bar is saved by its mini frame's corner on the screen, any other by its place in
    // its parent's client area. LoadBarState converts back the same way: FloatControlBar takes the
    // first as it is, ClientToScreen maps the second.
    if (floating) {
      bar->GetParentFrame()->GetWindowRect(&r);
    } else {
      bar->GetWindowRect(&r);
      if (CWnd* parent = bar->GetParent()) parent->ScreenToClient(&r);
    }
    Write(app, sec, u"XPos", r.left);
    Write(app, sec, u"YPos", r.top);
    Write(app, sec, u"MRUWidth", std::min<UINT>(bar->m_nMRUWidth, 32767));
    if (CDockContext* ctx = bar->m_pDockContext) {
      Write(app, sec, u"MRUDockID", ctx->m_uMRUDockID);
      Write(app, sec, u"MRUDockLeftPos", ctx->m_rectMRUDockPos.left);
      Write(app, sec, u"MRUDockTopPos", ctx->m_rectMRUDockPos.top);
      Write(app, sec, u"MRUDockRightPos", ctx->m_rectMRUDockPos.right);
      Write(app, sec, u"MRUDockBottomPos", ctx->m_rectMRUDockPos.bottom);
      Write(app, sec, u"MRUFloatStyle", ctx->m_dwMRUFloatStyle);
      Write(app, sec, u"MRUFloatXPos", ctx->m_ptMRUFloatPos.x);
      Write(app, sec, u"MRUFloatYPos", ctx->m_ptMRUFloatPos.y);
    }
    if (CDockBar* dock = AsDockBar(bar)) {
      std::vector<UINT> ids;
      // Null entries in m_arrBars end rows. Entry 0 is skipped, and leading or repeated nulls
      // collapse: null, A, null, null, B, null is written as A, 0, B, 0.
      for (INT_PTR i = 1; i < dock->m_arrBars.GetSize(); ++i) {
        void* p = dock->m_arrBars[i];
        if (!p) {
          if (!ids.empty() && ids.back() != 0) ids.push_back(0);
        } else if (CControlBar* b = dock->GetDockedControlBar(static_cast<int>(i))) {
          ids.push_back(static_cast<UINT>(::GetDlgCtrlID(b->m_hWnd)));
        } else {
          ids.push_back(static_cast<UINT>(reinterpret_cast<UINT_PTR>(p)));  // a place holder
        }
      }
      Write(app, sec, u"Bars", static_cast<long long>(ids.size()));
      for (size_t k = 0; k < ids.size(); ++k) {
        CString e;
        e.Format(u"Bar#%d", static_cast<int>(k));
        Write(app, sec, e, ids[k]);
      }
    }
  }
  CString summary;
  summary.Format(u"%s-Summary", lpszProfileName);
  // Loading reads only as many records as this says, so sections left over from an earlier, longer
  // save are ignored.
  Write(app, summary, u"Bars", n);
  Write(app, summary, u"ScreenCX", ::GetSystemMetrics(SM_CXSCREEN));
  Write(app, summary, u"ScreenCY", ::GetSystemMetrics(SM_CYSCREEN));
}

// Works in a fixed order: read everything, restore the remembered positions, dock, float, then
// show. Nothing on screen changes until all records have been read. A missing or out-of-range Bars
// leaves the frame as it is.
void CFrameWnd::LoadBarState(LPCTSTR lpszProfileName) {
  CWinApp* app = AfxGetApp();
  if (!app || !lpszProfileName || !m_hWnd) return;
  CString summary;
  summary.Format(u"%s-Summary", lpszProfileName);
  auto count = ReadValue(app, summary, u"Bars", 0, kMaxBars);
  if (!count) return;
  // the whole state is read first: a malformed record drops all of it
  std::vector<BarRecord> records;
  for (int n = 0; n < *count; ++n) {
    auto r = ReadRecord(app, Section(lpszProfileName, n));
    if (!r) return;
    records.push_back(*r);
  }
  // bars that no longer exist are left out
  auto barOf = [this](UINT id) -> CControlBar* {
    CControlBar* bar = GetControlBar(id);
    return bar && bar->m_hWnd ? bar : nullptr;
  };
  // where each bar floated and docked last, and its width
  for (const BarRecord& r : records) {
    CControlBar* bar = barOf(r.id);
    if (!bar || bar->IsDockBar()) continue;
    bar->m_nMRUWidth = static_cast<UINT>(r.mruWidth);
    if (CDockContext* ctx = bar->m_pDockContext) {
      // An id that is not one of the four sides is stored as 0, and the float style below is cut
      // to its alignment and multi bits, so other bits from the profile do not reach the context.
      ctx->m_uMRUDockID = IsSide(r.mruDockId) ? r.mruDockId : 0;
      ctx->m_rectMRUDockPos = r.mruDockPos;
      ctx->m_dwMRUFloatStyle = r.mruFloatStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI);
      ctx->m_ptMRUFloatPos = r.mruFloatPos;
    }
  }
  // the rows of each side, in order
  std::map<UINT, const BarRecord*> byId;
  // If two records carry the same id, the later one wins here.
  for (const BarRecord& r : records) byId[r.id] = &r;
  for (const BarRecord& r : records) {
    CDockBar* dock = AsDockBar(barOf(r.id));
    if (!dock || dock->m_bFloating || !IsSide(r.id)) continue;
    for (UINT id : r.bars) {
      // Row ends are skipped, since the saved position decides the row. The list supplies only the
      // order.
      if (!id) continue;
      CControlBar* bar = barOf(id);
      if (!bar || bar->IsDockBar() || !bar->m_pDockContext) continue;
      auto it = byId.find(id);
      // A bar without a record has no position to restore, and a floating one is handled in the
      // next pass.
      if (it == byId.end() || it->second->floating) continue;
      const BarRecord& br = *it->second;
      CRect now;
      bar->GetWindowRect(&now);
      // The saved corner with the bar's present size; the size itself is not in the record. It is
      // relative to the dock bar, while DockControlBar is given screen coordinates.
      CRect place(br.pos, now.Size());
      dock->ClientToScreen(&place);
      // taken out and put back in order; the dock bar places it in the
      // row its middle is in (a floating bar leaves its frame on the way)
      if (bar->m_pDockBar == dock) {
        dock->RemoveControlBar(bar, -1, 0);
        // Cleared so that the docking below starts from a bar that is in no dock bar.
        bar->m_pDockBar = nullptr;
      }
      DockControlBar(bar, dock, &place);
    }
  }
  // floating bars, then what is shown
  for (const BarRecord& r : records) {
    CControlBar* bar = barOf(r.id);
    if (!bar || bar->IsDockBar()) continue;
    if (r.floating && bar->m_pDockContext) {
      // Horz picks top or left alignment, and whether the bar may share a floating frame comes
      // from the bar itself, not from the profile.
      DWORD style = (r.horz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT) | (bar->m_dwDockStyle & CBRS_FLOAT_MULTI);
      FloatControlBar(bar, r.pos, style);
    }
  }
  for (const BarRecord& r : records) {
    CControlBar* bar = barOf(r.id);
    if (!bar || bar->IsDockBar()) continue;
    // Delayed, so that the bars change together in the single RecalcLayout at the end instead of
    // one layout each.
    ShowControlBar(bar, r.visible, TRUE);
  }
  RecalcLayout();
}
