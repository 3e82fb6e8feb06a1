// Painting: update regions and their propagation to children, WM_PAINT
// generation, BeginPaint/EndPaint, the window DCs over the top-level
// surfaces, RedrawWindow/UpdateWindow, WM_PRINT, scrolling, and the
// surface functions for tests.
#include "WindowInternal.h"

#include "Clock.h"
#include "FileSystem.h"
#include "LastError.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace qtui {

namespace {

// A DC over a window. Each has its own QImage over the surface's pixels, so
// DCs of one surface can paint at the same time.
struct LiveDc {
  HDC hdc = nullptr;
  HWND hwnd = nullptr;
  bool whole = false;
  bool clipChildren = false, clipSiblings = false;
  bool parentClip = false;
  std::optional<QRegion> extra;  // relative to the DC's origin
  std::optional<QRegion> screenClip;  // DCX_INTERSECTRGN/EXCLUDERGN, screen coordinates
  bool exclude = false;
  std::unique_ptr<QImage> wrap;
  SurfacePtr surface;
};

std::unordered_map<HDC, std::unique_ptr<LiveDc>>& Dcs() {
  static auto* m = new std::unordered_map<HDC, std::unique_ptr<LiveDc>>;
  return *m;
}

bool NoRedrawChain(HWND h) {
  QTUI_LOCK;
  WinPtr st = State(h);
  for (int depth = 0; st && depth < 1000; ++depth) {
    if (st->noRedraw) return true;
    if (!st->parent) return false;
    st = State(st->parent);
  }
  return false;
}

bool Drawable(HWND h) { return Visible(h) && !NoRedrawChain(h) && !IsIconic(TopLevelOf(h)); }

QRect WindowBox(const WinState& st) {
  return QRect(0, 0, st.rect.right - st.rect.left, st.rect.bottom - st.rect.top);
}
QRect ClientBox(const WinState& st) {
  return QRect(st.client.left, st.client.top, st.client.right - st.client.left, st.client.bottom - st.client.top);
}

bool NeedsPaintLocked(const WinState& st) { return !st.update.isEmpty() || st.ncDirty || st.internalPaint; }

// rgn: window coordinates of h; none: the whole window (RDW_FRAME) or the
// whole client area.
void InvalidateCore(HWND h, const std::optional<QRegion>& rgn, UINT flags, std::vector<DWORD>& threads) {
  WinPtr st = State(h);
  if (!st) return;
  const bool inval = (flags & RDW_INVALIDATE) != 0;
  const bool valid = (flags & RDW_VALIDATE) != 0;
  if (inval && !Drawable(h)) return;
  std::vector<HWND> children;
  QRegion full;
  QRect cbox;
  DWORD style = Style(h);
  {
    QTUI_LOCK;
    QRect wbox = WindowBox(*st);
    cbox = ClientBox(*st);
    full = rgn ? (*rgn & wbox) : QRegion((flags & RDW_FRAME) ? wbox : cbox);
    QRegion clientPart = (full & cbox).translated(-cbox.topLeft());
    bool hasFrame = cbox != wbox;
    bool ncPart = hasFrame && (flags & RDW_FRAME) && !(full - cbox).isEmpty();
    if (inval) {
      st->update |= clientPart;
      if (flags & RDW_ERASE) st->erase = true;
      if (ncPart) st->ncDirty = true;
      if (flags & RDW_INTERNALPAINT) st->internalPaint = true;
    }
    if (valid) {
      st->update -= clientPart;
      if ((flags & RDW_NOERASE) || st->update.isEmpty()) st->erase = false;
      if (flags & RDW_NOFRAME) st->ncDirty = false;
      if (flags & RDW_NOINTERNALPAINT) st->internalPaint = false;
    }
    if (inval && (flags & RDW_NOERASE)) st->erase = false;
    if (inval && (flags & RDW_NOFRAME)) st->ncDirty = false;
    TrackPaintLocked(*st);
    if (std::find(threads.begin(), threads.end(), st->tid) == threads.end()) threads.push_back(st->tid);
    bool recurse = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(style & WS_CLIPCHILDREN));
    if (recurse) children = st->children;
  }
  QRegion inClient = full & cbox;
  if (inClient.isEmpty()) return;
  for (HWND c : children) {
    WinPtr cs = State(c);
    if (!cs || !(Style(c) & WS_VISIBLE)) continue;
    QRect cr;
    {
      QTUI_LOCK;
      cr = QRect(cs->rect.left, cs->rect.top, cs->rect.right - cs->rect.left, cs->rect.bottom - cs->rect.top)
               .translated(cbox.topLeft());
    }
    QRegion part = inClient & cr;
    if (part.isEmpty()) continue;
    InvalidateCore(c, part.translated(-cr.topLeft()), flags | RDW_FRAME, threads);
  }
}

// Walks under the layer's lock: a child is drawable when its parent is and it
// is visible with redrawing on, so each window is looked at once; subtrees
// with nothing to paint are passed over.
void CollectPaintTargetsLocked(const WinState& st, DWORD tid, HWND filter, bool inFilter, HWND* found) {
  const bool in = inFilter || !filter || st.hwnd == filter;
  if (st.tid == tid && in && NeedsPaintLocked(st)) {
    *found = st.hwnd;
    return;
  }
  if (st.paintBelow <= (st.paintTracked ? 1 : 0)) return;
  // lower siblings first, so that upper ones paint over them
  for (auto it = st.children.rbegin(); it != st.children.rend() && !*found; ++it) {
    WinPtr c = State(*it);
    if (!c || c->paintBelow <= 0 || c->noRedraw || !(Style(*it) & WS_VISIBLE)) continue;
    CollectPaintTargetsLocked(*c, tid, filter, in, found);
  }
}

// The trees (top-level windows, and windows cut off from theirs) that have
// windows to paint.
std::unordered_set<HWND>& PaintRoots() {
  static auto* s = new std::unordered_set<HWND>;
  return *s;
}

HWND NextPaintWindow(DWORD tid, HWND filter) {
  QTUI_LOCK;
  if (PaintRoots().empty()) return nullptr;
  // the top-level windows with something to paint, lowest first
  const std::vector<HWND>& tops = TopLevelsLocked();
  std::vector<size_t> order;
  for (HWND r : PaintRoots()) {
    auto at = std::find(tops.begin(), tops.end(), r);
    if (at != tops.end()) order.push_back(static_cast<size_t>(at - tops.begin()));
  }
  std::sort(order.begin(), order.end(), std::greater<>());
  for (size_t i : order) {
    HWND top = tops[i];
    WinPtr st = State(top);
    if (!st || st->noRedraw) continue;
    const DWORD style = Style(top);
    if (!(style & WS_VISIBLE) || (style & WS_MINIMIZE)) continue;
    HWND found = nullptr;
    CollectPaintTargetsLocked(*st, tid, filter, false, &found);
    if (found) return found;
  }
  return nullptr;
}

// Sends WM_NCPAINT when the frame needs painting.
void SendNcPaintIfDirty(HWND h) {
  WinPtr st = State(h);
  if (!st) return;
  bool dirty;
  {
    QTUI_LOCK;
    dirty = st->ncDirty;
    st->ncDirty = false;
    TrackPaintLocked(*st);
  }
  if (dirty && Drawable(h)) SendWithHooks(h, WM_NCPAINT, 1, 0);
}

QImage& EmptyImage() {
  static QImage* img = new QImage(1, 1, QImage::Format_RGB32);
  return *img;
}

// Origin and visible region of a live DC, and its image wrapper.
void Aim(LiveDc& d, QPoint* origin, QRegion* vis) {
  HWND top = TopLevelOf(d.hwnd);
  WinPtr ts = State(top);
  SurfacePtr s = ts ? ts->surface : nullptr;
  d.surface = s;
  if (!s || s->image.isNull()) {
    if (!d.wrap || d.wrap->width() != 1) d.wrap = std::make_unique<QImage>(EmptyImage().copy());
    *origin = QPoint(0, 0);
    *vis = QRegion();
    return;
  }
  if (!d.wrap || d.wrap->constBits() != s->image.constBits() || d.wrap->size() != s->image.size())
    d.wrap = std::make_unique<QImage>(s->image.bits(), s->image.width(), s->image.height(), s->image.bytesPerLine(),
                                      s->image.format());
  QPoint off = SurfaceOffset(d.hwnd);
  WinPtr st = State(d.hwnd);
  if (!d.whole && st) {
    QTUI_LOCK;
    off += QPoint(st->client.left, st->client.top);
  }
  *origin = off;
  QRegion v;
  if (d.parentClip && GetParent(d.hwnd) && (Style(d.hwnd) & WS_CHILD))
    v = VisibleRegion(GetParent(d.hwnd), false, false, true);
  else
    v = VisibleRegion(d.hwnd, d.whole, d.clipChildren, d.clipSiblings);
  if (d.extra) v &= d.extra->translated(off);
  if (d.screenClip) {
    POINT t = WindowOrigin(top);
    QRegion sc = d.screenClip->translated(-t.x, -t.y);
    v = d.exclude ? v - sc : v & sc;
  }
  *vis = v;
}

HDC NewWindowDC(std::unique_ptr<LiveDc> d) {
  QPoint origin;
  QRegion vis;
  {
    QTUI_LOCK;
    Aim(*d, &origin, &vis);
  }
  HWND owner = d->hwnd;
  HDC hdc = MakeSurfaceDC(
      d->wrap.get(), origin, vis,
      [](DcObj& dc) {
        HDC self = static_cast<HDC>(dc.handle);
        SurfacePtr s;
        QRegion shown;
        {
          QTUI_LOCK;
          auto it = Dcs().find(self);
          if (it == Dcs().end()) return;
          s = it->second->surface;
          if (dc.vis) shown = *dc.vis;
          // the wrapper goes after the DC stops using it
          Dcs().erase(it);
        }
        // a DC that only measured or asked leaves the screen as it is
        if (s && !shown.isEmpty() && (dc.surface.Drawn() || !PresentedWhole(s))) Present(s, shown);
      },
      reinterpret_cast<void*>(owner));
  d->hdc = hdc;
  QTUI_LOCK;
  Dcs()[hdc] = std::move(d);
  return hdc;
}

}  // namespace

// ---- visible regions ----------------------------------------------------------------------------

QRegion VisibleRegion(HWND h, bool whole, bool clipChildren, bool clipSiblings) {
  if (!Drawable(h)) return QRegion();
  QTUI_LOCK;
  WinPtr st = State(h);
  if (!st) return QRegion();
  QPoint off = SurfaceOffset(h);
  QRegion r(whole ? WindowBox(*st).translated(off) : ClientBox(*st).translated(off));
  if (st->windowRgn)
    if (auto o = RegionOf(st->windowRgn)) r &= o->rgn.translated(off);
  HWND cur = h;
  bool sibClip = clipSiblings;
  for (int depth = 0; depth < 1000; ++depth) {
    WinPtr cs = State(cur);
    if (!cs || !cs->parent) break;
    WinPtr ps = State(cs->parent);
    if (!ps) break;
    QPoint poff = SurfaceOffset(cs->parent);
    r &= ClientBox(*ps).translated(poff);
    if (sibClip) {
      for (HWND s : ps->children) {
        if (s == cur) break;
        WinPtr ss = State(s);
        if (!ss || !(Style(s) & WS_VISIBLE)) continue;
        r -= QRegion(WindowBox(*ss).translated(SurfaceOffset(s)));
      }
    }
    cur = cs->parent;
    sibClip = (Style(cur) & WS_CLIPSIBLINGS) != 0;
  }
  if (WinPtr ts = State(cur); ts && ts->surface) r &= QRegion(ts->surface->image.rect());
  if (clipChildren) {
    for (HWND c : st->children) {
      WinPtr cs = State(c);
      if (!cs || !(Style(c) & WS_VISIBLE)) continue;
      r -= QRegion(WindowBox(*cs).translated(SurfaceOffset(c)));
    }
  }
  return r;
}

HDC MakeWindowDC(HWND h, bool whole, std::optional<QRegion> extraSurfaceClip, bool clipChildren, bool clipSiblings) {
  auto d = std::make_unique<LiveDc>();
  d->hwnd = h;
  d->whole = whole;
  d->clipChildren = clipChildren;
  d->clipSiblings = clipSiblings;
  d->extra = std::move(extraSurfaceClip);
  return NewWindowDC(std::move(d));
}

void RetargetWindowDCs(HWND top) {
  if (!top) return;
  QTUI_LOCK;
  for (auto& [hdc, d] : Dcs()) {
    if (TopLevelOf(d->hwnd) != top && d->hwnd != top) continue;
    QPoint origin;
    QRegion vis;
    Aim(*d, &origin, &vis);
    RetargetSurfaceDC(hdc, d->wrap.get(), origin, vis);
  }
}

// ---- invalidation ---------------------------------------------------------------------------------

void InvalidateWindow(HWND h, const std::optional<QRegion>& clientRgn, UINT flags) {
  WinPtr st = State(h);
  if (!st) return;
  std::optional<QRegion> wr;
  if (clientRgn) {
    QTUI_LOCK;
    wr = clientRgn->translated(st->client.left, st->client.top);
  }
  std::vector<DWORD> threads;
  InvalidateCore(h, wr, flags, threads);
  for (DWORD t : threads) RefreshPaintPending(t);
}

void TrackPaintLocked(WinState& st) {
  const bool need = NeedsPaintLocked(st);
  if (need == st.paintTracked) return;
  // a destroyed window's state has left the tree and its counts
  if (State(st.hwnd).get() != &st) return;
  st.paintTracked = need;
  AddPaintCountLocked(st.hwnd, need ? 1 : -1);
}

void AddPaintCountLocked(HWND h, int delta) {
  if (!delta) return;
  WinPtr w = State(h);
  for (int depth = 0; w && depth < 1000; ++depth) {
    const bool had = w->paintBelow > 0;
    w->paintBelow += delta;
    WinPtr p = State(w->parent);
    if (!p) {
      if (had && w->paintBelow <= 0) PaintRoots().erase(w->hwnd);
      else if (!had && w->paintBelow > 0) PaintRoots().insert(w->hwnd);
      return;
    }
    w = std::move(p);
  }
}

void UpdatePaintRootLocked(HWND h) {
  WinPtr st = State(h);
  if (st && !State(st->parent) && st->paintBelow > 0) PaintRoots().insert(h);
  else PaintRoots().erase(h);
}

void RefreshPaintPending(DWORD tid) {
  if (!tid) return;
  bool any = NextPaintWindow(tid, nullptr) != nullptr;
  qtbase::SetPaintPending(tid, any);
}

BOOL GetPaintMessageHook(HWND filter, MSG* msg, BOOL remove) {
  DWORD tid = GetCurrentThreadId();
  if (filter == reinterpret_cast<HWND>(-1)) return FALSE;
  for (int guard = 0; guard < 1000; ++guard) {
    HWND h = NextPaintWindow(tid, filter);
    if (!h) {
      if (!filter) qtbase::SetPaintPending(tid, false);
      return FALSE;
    }
    WinPtr st = State(h);
    bool onlyFrame;
    {
      QTUI_LOCK;
      onlyFrame = st && st->update.isEmpty() && !st->internalPaint;
    }
    if (remove) SendNcPaintIfDirty(h);
    if (onlyFrame && remove) continue;
    *msg = MSG{h, WM_PAINT, 0, 0, static_cast<DWORD>(qtclock::NowMs()), CursorPosNow()};
    if (remove && st) {
      QTUI_LOCK;
      ++st->paintCount;
    }
    return TRUE;
  }
  return FALSE;
}

namespace {

void UpdateNow(HWND h, UINT flags, bool paint) {
  WinPtr st = State(h);
  if (!st || !IsWindow(h)) return;
  if (ThreadOf(h) == GetCurrentThreadId() && Drawable(h)) {
    bool needs, erase;
    {
      QTUI_LOCK;
      needs = NeedsPaintLocked(*st);
      erase = st->erase;
    }
    if (needs) {
      if (paint) {
        SendNcPaintIfDirty(h);
        bool client;
        {
          QTUI_LOCK;
          client = !st->update.isEmpty() || st->internalPaint;
        }
        if (client) {
          {
            QTUI_LOCK;
            ++st->paintCount;
          }
          SendWithHooks(h, WM_PAINT, 0, 0);
        }
      } else {
        SendNcPaintIfDirty(h);
        if (erase) {
          QRegion upd;
          {
            QTUI_LOCK;
            upd = st->update;
            st->erase = false;
          }
          HDC dc = MakeWindowDC(h, false, upd, (Style(h) & WS_CLIPCHILDREN) != 0, (Style(h) & WS_CLIPSIBLINGS) != 0);
          SendWithHooks(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
          ReleaseDC(h, dc);
        }
      }
    }
  }
  bool recurse = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(Style(h) & WS_CLIPCHILDREN));
  if (!recurse) return;
  std::vector<HWND> children = ChildrenOf(h);
  for (auto it = children.rbegin(); it != children.rend(); ++it) UpdateNow(*it, flags, paint);
}

std::optional<QRegion> RegionFromHandle(HRGN h) {
  if (!h) return std::nullopt;
  auto o = RegionOf(h);
  if (!o) return QRegion();
  return o->rgn;
}

}  // namespace

LRESULT DefPaintMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH br = reinterpret_cast<HBRUSH>(GetClassLongPtrW(h, GCLP_HBRBACKGROUND));
      if (!br) return 0;
      if (reinterpret_cast<uintptr_t>(br) <= COLOR_MENUBAR + 1)
        br = GetSysColorBrush(static_cast<int>(reinterpret_cast<uintptr_t>(br)) - 1);
      HDC dc = reinterpret_cast<HDC>(wParam);
      RECT rc;
      GetClientRect(h, &rc);
      FillRect(dc, &rc, br);
      return 1;
    }
    case WM_SETREDRAW: {
      WinPtr st = State(h);
      if (st) {
        QTUI_LOCK;
        st->noRedraw = !wParam;
      }
      RefreshPaintPending(ThreadOf(h));
      return 0;
    }
    case WM_PRINT: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      if ((lParam & PRF_CHECKVISIBLE) && !IsWindowVisible(h)) return 0;
      WinPtr st = State(h);
      if (!st) return 0;
      if (lParam & PRF_NONCLIENT) PaintDefaultFrame(h, dc);
      RECT client;
      {
        QTUI_LOCK;
        client = st->client;
      }
      int saved = SaveDC(dc);
      OffsetViewportOrgEx(dc, client.left, client.top, nullptr);
      IntersectClipRect(dc, 0, 0, client.right - client.left, client.bottom - client.top);
      if (lParam & PRF_ERASEBKGND) SendWithHooks(h, WM_ERASEBKGND, wParam, 0);
      if (lParam & PRF_CLIENT) SendWithHooks(h, WM_PRINTCLIENT, wParam, lParam);
      if (lParam & PRF_CHILDREN) {
        std::vector<HWND> children = ChildrenOf(h);
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
          if (!(Style(*it) & WS_VISIBLE)) continue;
          WinPtr cs = State(*it);
          if (!cs) continue;
          RECT r;
          {
            QTUI_LOCK;
            r = cs->rect;
          }
          int s2 = SaveDC(dc);
          OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
          IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
          SendWithHooks(*it, WM_PRINT, wParam, lParam | PRF_NONCLIENT);
          RestoreDC(dc, s2);
        }
      }
      RestoreDC(dc, saved);
      return 0;
    }
    case WM_PRINTCLIENT:
      return 0;
    default:
      *handled = false;
      return 0;
  }
}

}  // namespace qtui

using namespace qtui;

// ---- invalidation ---------------------------------------------------------------------------------------------

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
  if (!hWnd || hWnd == DesktopHwnd()) {
    for (HWND t : TopLevels()) RedrawWindow(t, nullptr, nullptr, flags | RDW_FRAME);
    return TRUE;
  }
  WinPtr st = State(hWnd);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  std::optional<QRegion> rgn;
  if (hrgnUpdate) rgn = RegionFromHandle(hrgnUpdate);
  else if (lprcUpdate)
    rgn = QRegion(QRect(lprcUpdate->left, lprcUpdate->top, lprcUpdate->right - lprcUpdate->left,
                        lprcUpdate->bottom - lprcUpdate->top));
  if (flags & (RDW_INVALIDATE | RDW_VALIDATE)) InvalidateWindow(hWnd, rgn, flags);
  if (flags & RDW_UPDATENOW) UpdateNow(hWnd, flags, true);
  else if (flags & RDW_ERASENOW) UpdateNow(hWnd, flags, false);
  return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  return RedrawWindow(hWnd, lpRect, nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
  if (!hWnd) return RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0) | RDW_ALLCHILDREN);
  if (hRgn) return RedrawWindow(hWnd, nullptr, hRgn, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
  return InvalidateRect(hWnd, nullptr, bErase);
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect) {
  return RedrawWindow(hWnd, lpRect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN | (lpRect ? 0 : RDW_NOERASE | RDW_NOINTERNALPAINT));
}

BOOL ValidateRgn(HWND hWnd, HRGN hRgn) {
  if (!hRgn) return ValidateRect(hWnd, nullptr);
  return RedrawWindow(hWnd, nullptr, hRgn, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL UpdateWindow(HWND hWnd) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  UpdateNow(hWnd, RDW_ALLCHILDREN, true);
  return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  WinPtr st = State(hWnd);
  if (!st) {
    if (lpRect) SetRectEmpty(lpRect);
    return FALSE;
  }
  QRect b;
  bool erase;
  {
    QTUI_LOCK;
    b = st->update.boundingRect();
    erase = st->erase;
  }
  if (lpRect) *lpRect = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  if (bErase && erase && !b.isEmpty()) UpdateNow(hWnd, RDW_NOCHILDREN, false);
  return b.isEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
  WinPtr st = State(hWnd);
  auto o = RegionOf(hRgn);
  if (!st || !o) return ERROR;
  QRegion u;
  bool erase;
  {
    QTUI_LOCK;
    u = st->update;
    erase = st->erase;
  }
  o->rgn = u;
  if (bErase && erase && !u.isEmpty()) UpdateNow(hWnd, RDW_NOCHILDREN, false);
  if (u.isEmpty()) return NULLREGION;
  return u.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

namespace {
HWND g_lockedUpdate = nullptr;
}

BOOL LockWindowUpdate(HWND hWndLock) {
  HWND old;
  {
    QTUI_LOCK;
    if (hWndLock && g_lockedUpdate && g_lockedUpdate != hWndLock && IsWindow(g_lockedUpdate)) return FALSE;
    old = g_lockedUpdate;
    g_lockedUpdate = hWndLock;
  }
  if (hWndLock && IsWindow(hWndLock)) SendMessageW(hWndLock, WM_SETREDRAW, FALSE, 0);
  if (!hWndLock && old && IsWindow(old)) {
    SendMessageW(old, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(old, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  return TRUE;
}

// ---- painting ---------------------------------------------------------------------------------------------------

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  WinPtr st = State(hWnd);
  if (!st || !lpPaint) {
    SetLastError(st ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  SendNcPaintIfDirty(hWnd);
  CaretBeforePaint(hWnd);
  QRegion upd;
  bool erase;
  QRect cbox;
  {
    QTUI_LOCK;
    upd = st->update;
    erase = st->erase;
    st->update = QRegion();
    st->erase = false;
    st->internalPaint = false;
    TrackPaintLocked(*st);
    cbox = QRect(0, 0, st->client.right - st->client.left, st->client.bottom - st->client.top);
  }
  RefreshPaintPending(st->tid);
  upd &= cbox;
  ClearPaintedTexts(hWnd, upd);
  DWORD style = Style(hWnd);
  HDC dc = MakeWindowDC(hWnd, false, upd, (style & WS_CLIPCHILDREN) != 0, (style & WS_CLIPSIBLINGS) != 0);
  std::memset(lpPaint, 0, sizeof(PAINTSTRUCT));
  lpPaint->hdc = dc;
  QRect b = upd.boundingRect();
  lpPaint->rcPaint = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  if (erase) lpPaint->fErase = SendWithHooks(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (!lpPaint) return FALSE;
  ReleaseDC(hWnd, lpPaint->hdc);
  CaretAfterPaint(hWnd);
  return TRUE;
}

// ---- device contexts ---------------------------------------------------------------------------------------

HDC GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags) {
  auto ownClip = [&](std::unique_ptr<LiveDc>& d) {
    if (!hrgnClip || reinterpret_cast<uintptr_t>(hrgnClip) == 1) return;
    if (!(flags & (DCX_EXCLUDERGN | DCX_INTERSECTRGN))) return;
    if (auto o = RegionOf(hrgnClip)) d->screenClip = o->rgn;
    d->exclude = (flags & DCX_EXCLUDERGN) != 0;
    DeleteObject(hrgnClip);
  };
  if (!hWnd || hWnd == DesktopHwnd()) {
    QImage& desk = DesktopSurface();
    auto* wrap = new QImage(desk.bits(), desk.width(), desk.height(), desk.bytesPerLine(), desk.format());
    return MakeSurfaceDC(wrap, QPoint(0, 0), std::nullopt, [wrap](DcObj&) { delete wrap; }, nullptr);
  }
  if (!State(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  DWORD style = Style(hWnd);
  auto d = std::make_unique<LiveDc>();
  d->hwnd = hWnd;
  d->whole = (flags & DCX_WINDOW) != 0;
  (void)style;
  d->clipChildren = (flags & DCX_CLIPCHILDREN) != 0;
  d->clipSiblings = (flags & DCX_CLIPSIBLINGS) != 0;
  d->parentClip = (flags & DCX_PARENTCLIP) != 0;
  ownClip(d);
  return NewWindowDC(std::move(d));
}

namespace {
// GetDC and GetWindowDC clip as the window's styles say.
DWORD StyleClip(HWND h) {
  DWORD s = h ? Style(h) : 0;
  return ((s & WS_CLIPCHILDREN) ? DCX_CLIPCHILDREN : 0) | ((s & WS_CLIPSIBLINGS) ? DCX_CLIPSIBLINGS : 0);
}
}  // namespace

HDC GetDC(HWND hWnd) { return GetDCEx(hWnd, nullptr, StyleClip(hWnd)); }

HDC GetWindowDC(HWND hWnd) { return GetDCEx(hWnd, nullptr, DCX_WINDOW | StyleClip(hWnd)); }

int ReleaseDC(HWND, HDC hDC) {
  if (!DcOf(hDC)) return 0;
  DeleteDC(hDC);
  return 1;
}

HWND WindowFromDC(HDC hDC) {
  QTUI_LOCK;
  auto it = Dcs().find(hDC);
  if (it == Dcs().end()) return nullptr;
  return IsWindow(it->second->hwnd) ? it->second->hwnd : nullptr;
}

BOOL PrintWindow(HWND hwnd, HDC hdcBlt, UINT nFlags) {
  WinPtr st = State(hwnd);
  if (!st || !hdcBlt) return FALSE;
  HWND top = TopLevelOf(hwnd);
  WinPtr ts = State(top);
  if (!ts || !ts->surface) return FALSE;
  bool client = (nFlags & PW_CLIENTONLY) != 0;
  QPoint off = SurfaceOffset(hwnd);
  QRect area;
  {
    QTUI_LOCK;
    area = client ? ClientBox(*st).translated(off) : WindowBox(*st).translated(off);
  }
  QImage part;
  {
    QTUI_LOCK;
    part = ts->surface->image.copy(area);
  }
  HBITMAP bm = BitmapFromImage(part);
  HDC mem = CreateCompatibleDC(hdcBlt);
  HGDIOBJ old = SelectObject(mem, bm);
  BitBlt(hdcBlt, 0, 0, part.width(), part.height(), mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bm);
  return TRUE;
}

// ---- scrolling ------------------------------------------------------------------------------------------------

int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                   LPRECT prcUpdate, UINT flags) {
  WinPtr st = State(hWnd);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return ERROR;
  }
  CaretBeforePaint(hWnd);
  struct CaretBack {
    HWND h;
    ~CaretBack() { CaretAfterPaint(h); }
  } caretBack{hWnd};
  QRect cbox;
  {
    QTUI_LOCK;
    cbox = QRect(0, 0, st->client.right - st->client.left, st->client.bottom - st->client.top);
  }
  auto qr = [](const RECT* r) { return QRect(r->left, r->top, r->right - r->left, r->bottom - r->top); };
  QRect scroll = prcScroll ? qr(prcScroll) & cbox : cbox;
  QRect clip = prcClip ? qr(prcClip) & cbox : cbox;
  QRegion src(scroll);
  QRegion dst = src.translated(dx, dy) & clip;
  QRegion uncovered = (QRegion(scroll) & clip) - dst;
  // the pixels move inside the visible part
  HWND top = TopLevelOf(hWnd);
  WinPtr ts = State(top);
  if (ts && ts->surface && Drawable(hWnd)) {
    QPoint off = SurfaceOffset(hWnd) + QPoint(st->client.left, st->client.top);
    QRegion vis = VisibleRegion(hWnd, false, (Style(hWnd) & WS_CLIPCHILDREN) != 0, (Style(hWnd) & WS_CLIPSIBLINGS) != 0);
    QRegion visClient = vis.translated(-off);
    QRegion movable = dst & visClient & visClient.translated(dx, dy);
    // pixels whose source was hidden cannot move: they are repainted
    uncovered |= dst - movable;
    QTUI_LOCK;
    QImage& img = ts->surface->image;
    QImage copy = img.copy(scroll.translated(off));
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setClipRegion(movable.translated(off));
    p.drawImage(off + scroll.topLeft() + QPoint(dx, dy), copy);
    p.end();
  } else {
    uncovered = QRegion(scroll) & clip;
  }
  // the pending update region moves with the pixels
  {
    QTUI_LOCK;
    QRegion inside = st->update & scroll;
    st->update = (st->update - inside) | (inside.translated(dx, dy) & clip);
    TrackPaintLocked(*st);
  }
  if (flags & SW_SCROLLCHILDREN) {
    for (HWND c : ChildrenOf(hWnd)) {
      WinPtr cs = State(c);
      if (!cs) continue;
      RECT r;
      {
        QTUI_LOCK;
        r = cs->rect;
      }
      if (!prcScroll || QRect(r.left, r.top, r.right - r.left, r.bottom - r.top).intersects(scroll))
        SetWindowPosCore(c, nullptr, r.left + dx, r.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
  }
  if (flags & (SW_INVALIDATE | SW_ERASE))
    InvalidateWindow(hWnd, uncovered, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) |
                                          ((flags & SW_SCROLLCHILDREN) ? RDW_ALLCHILDREN : 0));
  if (auto o = RegionOf(hrgnUpdate)) o->rgn = uncovered;
  if (prcUpdate) {
    QRect b = uncovered.boundingRect();
    *prcUpdate = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  }
  PresentWindow(hWnd);
  if (uncovered.isEmpty()) return NULLREGION;
  return uncovered.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect) {
  return ScrollWindowEx(hWnd, XAmount, YAmount, lpRect, lpClipRect, nullptr, nullptr,
                        SW_INVALIDATE | SW_ERASE | (lpRect ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}

BOOL ScrollDC(HDC hDC, int dx, int dy, const RECT* lprcScroll, const RECT* lprcClip, HRGN hrgnUpdate,
              LPRECT lprcUpdate) {
  DcPtr dc = DcOf(hDC);
  if (!dc || !dc->surface) return FALSE;
  RECT whole{0, 0, dc->surface->width() - dc->origin.x(), dc->surface->height() - dc->origin.y()};
  RECT s = lprcScroll ? *lprcScroll : whole;
  RECT c = lprcClip ? *lprcClip : whole;
  HDC mem = CreateCompatibleDC(hDC);
  int w = s.right - s.left, h = s.bottom - s.top;
  HBITMAP bm = CreateCompatibleBitmap(hDC, std::max(1, w), std::max(1, h));
  HGDIOBJ old = SelectObject(mem, bm);
  BitBlt(mem, 0, 0, w, h, hDC, s.left, s.top, SRCCOPY);
  int saved = SaveDC(hDC);
  IntersectClipRect(hDC, c.left, c.top, c.right, c.bottom);
  BitBlt(hDC, s.left + dx, s.top + dy, w, h, mem, 0, 0, SRCCOPY);
  RestoreDC(hDC, saved);
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  QRegion moved = QRegion(QRect(s.left + dx, s.top + dy, w, h)) & QRect(c.left, c.top, c.right - c.left, c.bottom - c.top);
  QRegion uncovered = (QRegion(QRect(s.left, s.top, w, h)) & QRect(c.left, c.top, c.right - c.left, c.bottom - c.top)) - moved;
  if (auto o = RegionOf(hrgnUpdate)) o->rgn = uncovered;
  if (lprcUpdate) {
    QRect b = uncovered.boundingRect();
    *lprcUpdate = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  }
  return TRUE;
}

// ---- surface functions for tests -----------------------------------------------------------------------------

BOOL QtSaveWindowImage(HWND hWnd, LPCWSTR file) {
  WinPtr st = State(hWnd);
  if (!st || !file) return FALSE;
  WinPtr ts = State(TopLevelOf(hWnd));
  if (!ts || !ts->surface) return FALSE;
  QImage part;
  {
    QTUI_LOCK;
    part = ts->surface->image.copy(WindowBox(*st).translated(SurfaceOffset(hWnd)));
  }
  // written whole and then renamed into place: a reader (another process
  // comparing the same picture) never sees half a file
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !part.save(&buffer, "PNG")) return FALSE;
  return qtsys::WriteFileAtomically(qtsys::NativePath(file), std::string_view(png.constData(), png.size()), false)
             ? TRUE
             : FALSE;
}

COLORREF QtGetWindowPixel(HWND hWnd, int x, int y) {
  WinPtr st = State(hWnd);
  if (!st) return CLR_INVALID;
  WinPtr ts = State(TopLevelOf(hWnd));
  if (!ts || !ts->surface) return CLR_INVALID;
  QTUI_LOCK;
  if (x < 0 || y < 0 || x >= st->rect.right - st->rect.left || y >= st->rect.bottom - st->rect.top) return CLR_INVALID;
  QPoint p = SurfaceOffset(hWnd) + QPoint(x, y);
  const QImage& img = ts->surface->image;
  if (!img.rect().contains(p)) return CLR_INVALID;
  return FromQRgb(img.pixel(p));
}

COLORREF QtGetShownPixel(HWND hWnd, int x, int y) {
  WinPtr st = State(hWnd);
  if (!st) return CLR_INVALID;
  WinPtr ts = State(TopLevelOf(hWnd));
  if (!ts || !ts->surface) return CLR_INVALID;
  QTUI_LOCK;
  if (x < 0 || y < 0 || x >= st->rect.right - st->rect.left || y >= st->rect.bottom - st->rect.top) return CLR_INVALID;
  QPoint p = SurfaceOffset(hWnd) + QPoint(x, y);
  std::lock_guard<std::mutex> g(ts->surface->frontLock);
  const QImage& img = ts->surface->front;
  if (!img.rect().contains(p)) return CLR_INVALID;
  return FromQRgb(img.pixel(p));
}

UINT QtGetPresentCount(HWND hWnd) {
  WinPtr ts = State(TopLevelOf(hWnd));
  if (!ts) return 0;
  QTUI_LOCK;
  return ts->surface ? ts->surface->presents : 0;
}

UINT QtGetPaintCount(HWND hWnd) {
  WinPtr st = State(hWnd);
  if (!st) return 0;
  QTUI_LOCK;
  return st->paintCount;
}
