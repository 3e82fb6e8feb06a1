// The window manager: the layer's window state on the message core's
// handles, creation and destruction, the tree and z-order, geometry and
// SetWindowPos, visibility, enabling, text, properties, enumeration,
// searches, points and the window hooks.
#include "WindowInternal.h"

#include "LastError.h"
#include "Menu.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <unordered_map>

#ifndef ERROR_CONTROL_ID_NOT_FOUND
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#endif

namespace qtui {

namespace {

// One instance holds the layer's shared tables, which are read and changed under the layer's lock.
// A window with no parent stands in topLevels, while a child stands in its parent's children list
// instead, so moving a window between the two means updating both lists and the parent link
// together.
struct Registry {
  std::unordered_map<HWND, WinPtr> states;
  std::vector<HWND> topLevels;  // z-order, top first
  HWND desktop = nullptr;
};

Registry& Reg() {
  static Registry* r = new Registry;  // used during thread and process exit
  return *r;
}

// Keeps the layer's state alive as long as the core's record.
struct WinExt : qtbase::WindowExtension {
  explicit WinExt(WinPtr s) : st(std::move(s)) {}
  // The core's record owns this extension, so the destructor runs when the record goes. It is the
  // one place that calls Unlink, whichever way the window ended, by DestroyOne or by a release
  // without messages.
  ~WinExt() override;
  WinPtr st;
};

// A stack, because a window procedure may create further windows while its own window is still
// being created. CreateHook pushes a state before it enters the core and CreatingHook takes the
// one at the back, which belongs to the innermost creation on this thread.
thread_local std::vector<WinPtr> t_creating;

// Turns a class or property name into a comparable key. A value below 0x10000 is an integer atom
// and becomes its decimal form, so 0x8002 gives "#32770" and matches the same name written as a
// string. A null name gives the empty key.
std::u16string FoldName(LPCWSTR s) {
  std::u16string out;
  if (!s) return out;
  if (reinterpret_cast<uintptr_t>(s) < 0x10000) {
    out = u"#";
    unsigned v = static_cast<unsigned>(reinterpret_cast<uintptr_t>(s));
    std::u16string digits;
    do {
      digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
      v /= 10;
    } while (v);
    return out + digits;
  }
  // Only a to z are folded, by subtracting 32 (0x61 becomes 0x41). Letters outside ASCII are kept
  // and so compare by exact code.
  for (; *s; ++s) out.push_back(*s >= u'a' && *s <= u'z' ? static_cast<char16_t>(*s - 32) : *s);
  return out;
}

bool EqualNoCase(const std::u16string& a, LPCWSTR b) { return FoldName(a.c_str()) == FoldName(b); }

LRESULT CALLBACK CreationShim(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// Swaps the procedure only while the record still holds the expected one. A program that
// subclassed the window in between keeps its own procedure, which matters when CreateHook takes
// the creation shim out again.
void SetRecordProc(HWND h, WNDPROC expected, WNDPROC replacement) {
  auto rec = qtbase::WindowFromHandle(h);
  if (!rec) return;
  std::lock_guard<std::mutex> g(qtbase::KernelLock());
  if (rec->wndProc == expected) rec->wndProc = replacement;
}

WNDPROC RecordProc(HWND h) {
  auto rec = qtbase::WindowFromHandle(h);
  if (!rec) return nullptr;
  std::lock_guard<std::mutex> g(qtbase::KernelLock());
  return rec->wndProc;
}

std::u16string RecordText(HWND h) {
  auto rec = qtbase::WindowFromHandle(h);
  if (!rec) return {};
  std::lock_guard<std::mutex> g(qtbase::KernelLock());
  return rec->text;
}

// A failed lookup returns zero or less, and the clamp turns that into an empty name instead of a
// huge length.
std::u16string ClassNameOf(HWND h) {
  WCHAR buf[256];
  int n = GetClassNameW(h, buf, 256);
  return std::u16string(buf, static_cast<size_t>(std::max(0, n)));
}

void Unlink(const WinPtr& st);

// ---- window hooks -------------------------------------------------------------------------------
struct HookEntry {
  HHOOK handle;
  int kind;
  HOOKPROC proc;
  DWORD tid;  // 0: every thread
};
// Kept in order of installation, oldest first, under the layer's lock. HookChain walks it
// backwards because the newest hook has to run first.
std::vector<HookEntry>& Hooks() {
  static auto* v = new std::vector<HookEntry>;
  return *v;
}
// Handles count up by 4 from 0x100 and a removed hook's number is not handed out again, so an old
// handle finds nothing in UnhookWindowsHookEx or CallNextHookEx.
uintptr_t g_nextHook = 0x100;
// Hooks installed per kind (WH_MSGFILTER -1 .. WH_MOUSE_LL 14): a kind with none is passed over without the lock.
std::atomic<int> g_hookCounts[16];
// Kind -1 maps to slot 0 and kind 14 to slot 15. A kind outside that range has no counter, and
// callers that get null must look in the list itself.
std::atomic<int>* HookCount(int kind) { return kind >= -1 && kind < 15 ? &g_hookCounts[kind + 1] : nullptr; }

// The hooks that apply to the calling thread for a kind, newest first.
std::vector<HookEntry> HookChain(int kind) {
  DWORD tid = GetCurrentThreadId();
  // The result is a copy, so hook procedures run without the layer's lock and may install or
  // remove hooks themselves.
  std::vector<HookEntry> out;
  QTUI_LOCK;
  for (auto it = Hooks().rbegin(); it != Hooks().rend(); ++it)
    if (it->kind == kind && (it->tid == 0 || it->tid == tid)) out.push_back(*it);
  return out;
}

// ---- the core's hooks --------------------------------------------------------------------------------
HWND CreateHook(CREATESTRUCTW* cs);
void CreatingHook(HWND h, CREATESTRUCTW* cs);
BOOL DestroyHook(HWND h);
BOOL SetLongHook(HWND h, int index, LONG_PTR value, LONG_PTR* previous);
BOOL TranslateHook(const MSG* msg) {
  BOOL r = FALSE;
  TranslateKeyMessage(msg, &r);
  return r;
}
void CursorHook(POINT* pt) { *pt = CursorPosNow(); }

}  // namespace

BOOL GetPaintMessageHook(HWND filter, MSG* msg, BOOL remove);

// Recursive because the helpers nest: ClientRectScreen takes the lock and then calls WindowOrigin
// and State, which may take it again. It is never destroyed, so windows released late in process
// exit can still lock it.
std::recursive_mutex& UiLock() {
  static auto* m = new std::recursive_mutex;
  return *m;
}

void EnsureWindowLayer() {
  // The initialiser of a function-local static runs once even when several threads arrive
  // together, so calling this again costs only a check and does not install the hooks twice.
  static const bool installed = [] {
    qtbase::WindowLayerHooks h;
    h.createWindow = CreateHook;
    h.windowCreating = CreatingHook;
    h.destroyWindow = DestroyHook;
    h.defWindowProc = DefWindowProcUi;
    h.look = LookHook;
    h.sending = SendingHook;
    h.retrieved = RetrievedHook;
    h.translateMessage = TranslateHook;
    h.getPaintMessage = GetPaintMessageHook;
    h.setWindowLong = SetLongHook;
    h.cursorPos = CursorHook;
    qtbase::SetWindowLayerHooks(&h);
    return true;
  }();
  (void)installed;
}

namespace {
// The hooks are in place as soon as the library is loaded.
const bool g_layerReady = (EnsureWindowLayer(), true);
}  // namespace

WinPtr State(HWND h) {
  if (!h) return nullptr;
  // The windows a thread looked up last, without the layer's lock: a window has one state from
  // its creation until it goes, and its handle is never given to another window.
  struct Kept {
    HWND h = nullptr;
    std::weak_ptr<WinState> st;
  };
  thread_local std::array<Kept, 64> kept;
  // Each handle has one slot: 0x84 shifted right by one is 66, and 66 % 64 gives slot 2. Two
  // handles that share a slot push each other out, which costs a map lookup under the lock but
  // never gives a wrong state, since the handle is compared next.
  Kept& k = kept[(reinterpret_cast<uintptr_t>(h) >> 1) % kept.size()];
  // Other holders of the pointer can keep a state alive after its window has left the tables, so a
  // successful lock() is not enough. The gone flag, set by Unlink, is what makes a kept entry
  // invalid.
  if (k.h == h)
    if (WinPtr st = k.st.lock(); st && !st->gone.load(std::memory_order_acquire)) return st;
  WinPtr st;
  {
    QTUI_LOCK;
    auto& s = Reg().states;
    auto it = s.find(h);
    if (it == s.end()) return nullptr;
    st = it->second;
  }
  k.h = h;
  k.st = st;
  return st;
}

// A window without a record gives 0, which looks the same as a window with no style bits. Callers
// that need to tell them apart check IsWindow first.
DWORD Style(HWND h) {
  auto rec = qtbase::WindowFromHandle(h);
  if (!rec) return 0;
  std::lock_guard<std::mutex> g(qtbase::KernelLock());
  return rec->style;
}

DWORD ExStyle(HWND h) {
  auto rec = qtbase::WindowFromHandle(h);
  if (!rec) return 0;
  std::lock_guard<std::mutex> g(qtbase::KernelLock());
  return rec->exStyle;
}

// Bits are removed before others are added, so a bit named in both arguments ends up set. Nothing
// is sent or repainted here; callers do that themselves, unlike a style change through
// SetLongHook.
void ChangeStyleBits(HWND h, DWORD add, DWORD remove) {
  auto rec = qtbase::WindowFromHandle(h);
  if (!rec) return;
  std::lock_guard<std::mutex> g(qtbase::KernelLock());
  rec->style = (rec->style & ~remove) | add;
}

DWORD ThreadOf(HWND h) {
  auto rec = qtbase::WindowFromHandle(h);
  return rec ? rec->threadId : 0;
}

// A window without state is reported as not top-level, the same answer as for a child.
bool IsTopLevel(HWND h) {
  WinPtr st = State(h);
  if (!st) return false;
  QTUI_LOCK;
  return st->parent == nullptr;
}

// Climbs the parent links to the window that has none. If a parent's state is already gone, the
// last window reached is returned. The depth limit ends the walk with null should the links ever
// form a ring, instead of spinning with the lock held.
HWND TopLevelOf(HWND h) {
  QTUI_LOCK;
  WinPtr st = State(h);
  for (int depth = 0; st && depth < 1000; ++depth) {
    if (!st->parent) return st->hwnd;
    WinPtr p = State(st->parent);
    if (!p) return st->hwnd;
    st = p;
  }
  return nullptr;
}

HWND DesktopHwnd() {
  QTUI_LOCK;
  return Reg().desktop;
}

// A window's rect counts from its parent's client corner, and its client rect from its own corner,
// so both are added on the way up. With a parent at (100,50) whose client starts at (8,31), a
// child at (10,20) has its origin at (118,101) on the screen.
POINT WindowOrigin(HWND h) {
  QTUI_LOCK;
  POINT pt{0, 0};
  WinPtr st = State(h);
  for (int depth = 0; st && depth < 1000; ++depth) {
    pt.x += st->rect.left;
    pt.y += st->rect.top;
    if (!st->parent) break;
    WinPtr p = State(st->parent);
    if (!p) break;
    pt.x += p->client.left;
    pt.y += p->client.top;
    st = p;
  }
  return pt;
}

POINT ClientOrigin(HWND h) {
  QTUI_LOCK;
  POINT pt = WindowOrigin(h);
  if (WinPtr st = State(h)) {
    pt.x += st->client.left;
    pt.y += st->client.top;
  }
  return pt;
}

RECT WindowRectScreen(HWND h) {
  QTUI_LOCK;
  // The desktop window is created with an empty size, so its stored rect is of no use and the
  // screen size is answered instead.
  if (h && h == Reg().desktop) {
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  WinPtr st = State(h);
  if (!st) return RECT{0, 0, 0, 0};
  POINT o = WindowOrigin(h);
  return RECT{o.x, o.y, o.x + (st->rect.right - st->rect.left), o.y + (st->rect.bottom - st->rect.top)};
}

RECT ClientRectScreen(HWND h) {
  QTUI_LOCK;
  if (h && h == Reg().desktop) return WindowRectScreen(h);
  WinPtr st = State(h);
  if (!st) return RECT{0, 0, 0, 0};
  POINT o = WindowOrigin(h);
  return RECT{o.x + st->client.left, o.y + st->client.top, o.x + st->client.right, o.y + st->client.bottom};
}

// The place of a window within its top-level window's surface, as the difference of two screen
// origins. It is (0,0) for a top-level window and does not change when that window moves on the
// screen.
QPoint SurfaceOffset(HWND h) {
  QTUI_LOCK;
  POINT o = WindowOrigin(h);
  POINT t = WindowOrigin(TopLevelOf(h));
  return QPoint(o.x - t.x, o.y - t.y);
}

// Every window up to the top must carry WS_VISIBLE, so a child with the bit set inside a hidden
// parent counts as invisible. A missing state anywhere on the way also gives false.
bool Visible(HWND h) {
  QTUI_LOCK;
  WinPtr st = State(h);
  for (int depth = 0; st && depth < 1000; ++depth) {
    if (!(Style(st->hwnd) & WS_VISIBLE)) return false;
    if (!st->parent) return true;
    st = State(st->parent);
  }
  return false;
}

// Returns a copy, so callers can send messages or destroy windows while they walk it. Entries may
// die during such a walk, which is why the callers test IsWindow on each one before using it.
std::vector<HWND> ChildrenOf(HWND h) {
  QTUI_LOCK;
  if (h && h == Reg().desktop) return Reg().topLevels;
  WinPtr st = State(h);
  return st ? st->children : std::vector<HWND>{};
}

std::vector<HWND> TopLevels() {
  QTUI_LOCK;
  return Reg().topLevels;
}

// Hands out the live list without locking. The caller has to hold the layer's lock for as long as
// it uses the reference, since any creation, destruction or reorder changes the vector.
const std::vector<HWND>& TopLevelsLocked() { return Reg().topLevels; }

// ---- hooks ---------------------------------------------------------------------------------------------

LRESULT CallHooks(int idHook, int code, WPARAM wParam, LPARAM lParam, bool* any) {
  // Only the newest hook is called here. Older ones run when that procedure passes the call on
  // through CallNextHookEx, so a hook that does not pass it on ends the chain. The any flag lets a
  // caller tell "no hook" from a hook that returned 0.
  std::vector<HookEntry> chain = HookChain(idHook);
  if (any) *any = !chain.empty();
  if (chain.empty()) return 0;
  return chain.front().proc(code, wParam, lParam);
}

bool HasHooks(int idHook) {
  // Hooks are asked for on every sent and retrieved message, so a zero counter answers without the
  // lock. Kinds without a counter fall through to the search.
  if (std::atomic<int>* count = HookCount(idHook); count && count->load(std::memory_order_acquire) == 0) return false;
  DWORD tid = GetCurrentThreadId();
  QTUI_LOCK;
  for (const auto& e : Hooks())
    if (e.kind == idHook && (e.tid == 0 || e.tid == tid)) return true;
  return false;
}

// WH_CALLWNDPROC sees every sent message through the message core's hook.
LRESULT SendWithHooks(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) { return SendMessageW(h, msg, wParam, lParam); }

void SendingHook(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, BOOL sameThread) {
  if (!HasHooks(WH_CALLWNDPROC)) return;
  // The structure lists its members in the order lParam, wParam, message, window, the reverse of
  // the usual argument order.
  CWPSTRUCT cwp{lParam, wParam, msg, h};
  CallHooks(WH_CALLWNDPROC, HC_ACTION, sameThread ? 1 : 0, reinterpret_cast<LPARAM>(&cwp));
}

void RetrievedHook(MSG* m, BOOL remove) {
  if (!HasHooks(WH_GETMESSAGE)) return;
  CallHooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(m));
}

namespace {

WinExt::~WinExt() { Unlink(st); }

// Removes a window from the tree and the layer's tables.
void Unlink(const WinPtr& st) {
  // A state has no handle when its creation failed before CreatingHook ran. It was then never
  // entered in the tables, and there is nothing to take out.
  if (!st || !st->hwnd) return;
  HWND h = st->hwnd;
  SurfacePtr surface;
  DWORD tid = st->tid;
  {
    QTUI_LOCK;
    Registry& r = Reg();
    if (st->parent) {
      // The count the window carried for itself and below it is taken off the parent while the
      // parent link is still known. SetParent moves the same amount from the old parent to the new
      // one.
      AddPaintCountLocked(st->parent, -st->paintBelow);
      if (WinPtr p = State(st->parent)) p->children.erase(std::remove(p->children.begin(), p->children.end(), h), p->children.end());
    } else {
      r.topLevels.erase(std::remove(r.topLevels.begin(), r.topLevels.end(), h), r.topLevels.end());
    }
    // orphans of a window released without messages (thread exit) keep
    // their state until their own release
    for (HWND c : st->children)
      if (WinPtr cs = State(c)) cs->parent = nullptr;
    // The flag is set once a window is named as an owner and is not cleared again, so it means
    // "may own windows". A false value spares the scan of all top-level windows.
    if (st->ownsWindows)
      for (HWND t : r.topLevels)
        if (WinPtr ts = State(t); ts && ts->owner == h) ts->owner = nullptr;
    // Moved out under the lock and released after the lock is given up, together with the input
    // and text clean-up below.
    surface = std::move(st->surface);
    if (st->windowRgn) {
      DeleteObject(st->windowRgn);
      st->windowRgn = nullptr;
    }
    if (st->sysMenu) {
      DestroyMenu(st->sysMenu);
      st->sysMenu = nullptr;
    }
    // Set before the map entry goes, so that a state another thread keeps in its lookup cache is
    // refused from now on even while somebody still holds a pointer to it.
    st->gone.store(true, std::memory_order_release);
    r.states.erase(h);
    UpdatePaintRootLocked(h);
  }
  ForgetWindowInput(h);
  ForgetWindowTexts(h);
  if (surface) ReleaseSurface(surface);
  RefreshPaintPending(tid);
}

// Overlapped is the absence of both other kinds. WS_OVERLAPPED itself is 0 and cannot be tested as
// a bit.
bool IsOverlappedStyle(DWORD style) { return !(style & (WS_CHILD | WS_POPUP)); }

// Inserts a top-level window into the z-order (UiLock held).
void InsertTopLevel(HWND h, DWORD exStyle, HWND after) {
  auto& v = Reg().topLevels;
  // Taking the window out first turns the insertion into a move and keeps it from being listed
  // twice. The positions below are looked up only after this, because erasing shifts them.
  v.erase(std::remove(v.begin(), v.end(), h), v.end());
  auto topmost = [](HWND w) { return (ExStyle(w) & WS_EX_TOPMOST) != 0; };
  if (after == HWND_BOTTOM) {
    v.push_back(h);
    return;
  }
  // A real window means "directly below that one". If it is not in the list, the code falls
  // through and the window goes to the top of its group.
  if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
    auto it = std::find(v.begin(), v.end(), after);
    if (it != v.end()) {
      v.insert(it + 1, h);
      return;
    }
  }
  auto it = v.begin();
  // Topmost windows form the front of the list, and a normal window goes just behind them: with
  // T1, T2, A in order, a new N gives T1, T2, N, A. A topmost window skips this loop and goes to
  // the very front.
  if (!(exStyle & WS_EX_TOPMOST))
    while (it != v.end() && topmost(*it)) ++it;
  v.insert(it, h);
}

// Owned windows stay above their owner.
void RaiseOwned(HWND owner) {
  auto& v = Reg().topLevels;
  std::vector<HWND> owned;
  // Owned windows may own others, so the search goes down through all levels. The check against
  // the windows already found keeps each one single and ends the recursion if owners form a ring.
  std::function<void(HWND)> collect = [&](HWND o) {
    for (HWND w : v)
      if (WinPtr s = State(w); s && s->owner == o && std::find(owned.begin(), owned.end(), w) == owned.end()) {
        owned.push_back(w);
        collect(w);
      }
  };
  collect(owner);
  if (owned.empty()) return;
  // keep their relative order
  std::vector<HWND> ordered;
  for (HWND w : v)
    if (std::find(owned.begin(), owned.end(), w) != owned.end()) ordered.push_back(w);
  for (HWND w : ordered) v.erase(std::remove(v.begin(), v.end(), w), v.end());
  // Looked up after the owned windows were erased, since that moved the owner's position. With X,
  // O, P1, Y, P2, where O owns P1 and P1 owns P2, the result is X, P1, P2, O, Y.
  auto pos = std::find(v.begin(), v.end(), owner);
  v.insert(pos, ordered.begin(), ordered.end());
}

// Moves a window in its siblings' order; true when the order changed.
bool Reorder(const WinPtr& st, HWND after, UINT flags) {
  QTUI_LOCK;
  HWND h = st->hwnd;
  std::vector<HWND>* list;
  if (st->parent) {
    WinPtr p = State(st->parent);
    if (!p) return false;
    list = &p->children;
  } else {
    list = &Reg().topLevels;
  }
  // A copy to compare with at the end. A request that puts the window back where it stood reports
  // no change, and SetWindowPosCore then repaints and announces nothing for it.
  std::vector<HWND> before = *list;
  if (after == h) return false;
  if (!st->parent) {
    DWORD ex = ExStyle(h);
    if (after == HWND_TOPMOST) ex |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST) ex &= ~WS_EX_TOPMOST;
    // KernelLock is taken here with the layer's lock already held. Keep that order everywhere:
    // code that holds KernelLock must not go on to take the layer's lock, or two threads can block
    // each other.
    if (auto rec = qtbase::WindowFromHandle(h)) {
      std::lock_guard<std::mutex> g(qtbase::KernelLock());
      rec->exStyle = ex;
    }
    InsertTopLevel(h, ex, after);
    // The owner has just moved, so the windows it owns are put above it again. Sending it to the
    // bottom leaves them where they are.
    if (!(flags & SWP_NOOWNERZORDER) && after != HWND_BOTTOM) RaiseOwned(h);
  } else {
    list->erase(std::remove(list->begin(), list->end(), h), list->end());
    if (after == HWND_BOTTOM) {
      list->push_back(h);
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
      list->insert(list->begin(), h);
    } else {
      // A child is placed directly below the named sibling, or at the top when the named window is
      // not a sibling.
      auto it = std::find(list->begin(), list->end(), after);
      if (it == list->end()) list->insert(list->begin(), h);
      else list->insert(it + 1, h);
    }
  }
  return before != *list;
}

// ---- creation ---------------------------------------------------------------------------------------------

void DefaultPlacement(CREATESTRUCTW* cs) {
  static int cascade = 0;
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  bool overlapped = IsOverlappedStyle(static_cast<DWORD>(cs->style));
  if (cs->x == CW_USEDEFAULT) {
    if (overlapped) {
      // Each default position lies 26 pixels further right and down, starting over after eight.
      // The third window gets a step of 52 and stands at (92,82); the ninth is back at (40,30). A
      // default x also replaces y, whatever the caller gave there.
      int step = 26 * (cascade++ % 8);
      cs->x = 40 + step;
      cs->y = 30 + step;
    } else {
      cs->x = 0;
      cs->y = 0;
    }
  }
  if (cs->y == CW_USEDEFAULT) cs->y = 0;
  if (cs->cx == CW_USEDEFAULT) {
    if (overlapped) {
      // A default width sets the height as well: on a 1920 by 1080 screen the window becomes 1440
      // by 810. Popups and children get an empty size instead.
      cs->cx = sw * 3 / 4;
      cs->cy = sh * 3 / 4;
    } else {
      cs->cx = 0;
      cs->cy = 0;
    }
  }
  if (cs->cy == CW_USEDEFAULT) cs->cy = 0;
  if (cs->cx < 0) cs->cx = 0;
  if (cs->cy < 0) cs->cy = 0;
}

// Runs a whole creation: checks the parent, lets the core make the window with CreatingHook
// filling in the state, then sends the notifications and shows the window. Any message sent on the
// way can destroy the window, so IsWindow is asked after each step and null is returned if it has
// gone.
HWND CreateHook(CREATESTRUCTW* cs) {
  DWORD style = static_cast<DWORD>(cs->style);
  if ((style & WS_CHILD) && (!cs->hwndParent || !IsWindow(cs->hwndParent))) {
    SetLastError(cs->hwndParent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  if (!(style & WS_CHILD) && cs->hwndParent && !IsWindow(cs->hwndParent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  EnsureThreadHooks();
  auto st = std::make_shared<WinState>();
  st->tid = GetCurrentThreadId();
  st->creating = true;
  t_creating.push_back(st);
  // The state is shared between the creation stack and the core's record through WinExt. Once the
  // stack entry is popped, the record is what keeps the state alive.
  HWND h = qtbase::CreateWindowCore(cs, std::make_shared<WinExt>(st));
  t_creating.pop_back();
  if (!h) return nullptr;
  // Takes the shim out if it is still in the record. If the program subclassed the window during
  // creation and calls the shim as its previous procedure, the shim keeps forwarding to innerProc.
  SetRecordProc(h, CreationShim, st->innerProc);
  {
    QTUI_LOCK;
    st->creating = false;
  }
  if (!IsWindow(h)) return nullptr;
  // the parent hears of the new child
  if ((style & WS_CHILD) && !(cs->dwExStyle & WS_EX_NOPARENTNOTIFY)) {
    HWND p = cs->hwndParent;
    WPARAM wp = MAKEWPARAM(WM_CREATE, static_cast<WORD>(reinterpret_cast<UINT_PTR>(cs->hMenu)));
    // The notice climbs from parent to parent as long as each one is itself a child. It stops
    // after the first window that has WS_EX_NOPARENTNOTIFY or is not a child; that window still
    // receives it.
    for (HWND cur = h; p && IsWindow(p);) {
      SendWithHooks(p, WM_PARENTNOTIFY, wp, reinterpret_cast<LPARAM>(h));
      if (ExStyle(p) & WS_EX_NOPARENTNOTIFY) break;
      if (!(Style(p) & WS_CHILD)) break;
      cur = p;
      p = GetParent(cur);
    }
  }
  if (!IsWindow(h)) return nullptr;
  RECT rc, cl;
  {
    QTUI_LOCK;
    rc = st->rect;
    cl = st->client;
  }
  SendWithHooks(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cl.right - cl.left, cl.bottom - cl.top));
  if (!IsWindow(h)) return nullptr;
  // WM_MOVE carries the client corner, not the window's: a window at x 100 whose client starts 8
  // pixels in reports 108. For a child the numbers count from the parent's client area.
  SendWithHooks(h, WM_MOVE, 0, MAKELPARAM(rc.left + cl.left, rc.top + cl.top));
  if (!IsWindow(h)) return nullptr;
  // Uses the style as requested at the start, because CreatingHook cleared these bits in the
  // record. Maximised wins when both bits were given.
  if (style & WS_MAXIMIZE) ShowWindow(h, (style & WS_VISIBLE) ? SW_SHOWMAXIMIZED : SW_MAXIMIZE);
  else if (style & WS_MINIMIZE) ShowWindow(h, (style & WS_VISIBLE) ? SW_SHOWMINIMIZED : SW_MINIMIZE);
  else if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  return IsWindow(h) ? h : nullptr;
}

// Fills the waiting state once the handle exists and before the creation messages are sent. The
// order matters: first the tables and the geometry, then the CBT hook, then the shim, so that hook
// procedures and message handlers already find a complete window.
void CreatingHook(HWND h, CREATESTRUCTW* cs) {
  if (t_creating.empty()) return;
  WinPtr st = t_creating.back();
  // A state is filled only once. If the one on top already has a handle, this call is about some
  // other window and must not overwrite it.
  if (st->hwnd) return;
  st->hwnd = h;
  DWORD style = static_cast<DWORD>(cs->style);
  // Resolves CW_USEDEFAULT in the caller's structure before any sums are made with it; the
  // placeholder would otherwise end up in the stored rect.
  DefaultPlacement(cs);
  {
    QTUI_LOCK;
    Registry& r = Reg();
    r.states[h] = st;
    if (style & WS_CHILD) {
      st->parent = cs->hwndParent;
      // A new child goes to the end of the list, below its existing siblings, while a new
      // top-level window goes to the front of its group.
      if (WinPtr p = State(cs->hwndParent)) p->children.push_back(h);
    } else {
      // A child window given as owner stands for the top-level window it lies in, so owners in the
      // tree are always resolved to roots here.
      HWND owner = cs->hwndParent ? GetAncestor(cs->hwndParent, GA_ROOT) : nullptr;
      st->owner = owner;
      if (WinPtr os = State(owner)) os->ownsWindows = true;
      if (owner)
        if (auto rec = qtbase::WindowFromHandle(h)) {
          std::lock_guard<std::mutex> g(qtbase::KernelLock());
          rec->owner = owner;
        }
      InsertTopLevel(h, cs->dwExStyle, HWND_TOP);
    }
    st->rect = RECT{cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy};
    // Until WM_NCCALCSIZE is answered, the client area is taken to be the whole window.
    // CreationShim puts in the real one.
    st->client = RECT{0, 0, cs->cx, cs->cy};
  }
  // visible and min/max states are set at the end of the creation
  ChangeStyleBits(h, 0, WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  // CBT hooks see the window first (the class library attaches its objects here)
  if (HasHooks(WH_CBT)) {
    CBT_CREATEWNDW cbt{cs, HWND_TOP};
    // A nonzero answer vetoes the window. It is only noted here, and CreationShim then answers
    // WM_NCCREATE with FALSE.
    if (CallHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(h), reinterpret_cast<LPARAM>(&cbt)) != 0) {
      QTUI_LOCK;
      st->abortCreate = true;
    }
  }
  // the shim sees the creation messages first
  WNDPROC proc = RecordProc(h);
  {
    QTUI_LOCK;
    // Read after the CBT hooks, since one of them may have subclassed the window; the shim then
    // wraps that procedure. It has to be stored before the shim goes in, because a shim without an
    // inner procedure falls back to DefWindowProcW.
    st->innerProc = proc;
  }
  SetRecordProc(h, proc, CreationShim);
  if ((style & WS_THICKFRAME) || IsOverlappedStyle(style)) {
    MINMAXINFO mmi{};
    QueryMinMax(h, &mmi);
    // The upper limit is applied first and the lower one after it, so the minimum wins where the
    // two conflict. The minimum counts only for windows with a sizing frame.
    if (cs->cx > mmi.ptMaxTrackSize.x) cs->cx = mmi.ptMaxTrackSize.x;
    if (cs->cy > mmi.ptMaxTrackSize.y) cs->cy = mmi.ptMaxTrackSize.y;
    if (style & WS_THICKFRAME) {
      if (cs->cx < mmi.ptMinTrackSize.x) cs->cx = mmi.ptMinTrackSize.x;
      if (cs->cy < mmi.ptMinTrackSize.y) cs->cy = mmi.ptMinTrackSize.y;
    }
    QTUI_LOCK;
    st->rect = RECT{cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy};
    st->client = RECT{0, 0, cs->cx, cs->cy};
  }
}

// Stands in front of the window's own procedure during creation. It copies what it needs under the
// lock and forwards the message without the lock, as the procedure may do anything, including
// creating or destroying windows.
LRESULT CALLBACK CreationShim(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  WinPtr st = State(h);
  WNDPROC proc = nullptr;
  bool creating = false, abort = false;
  if (st) {
    QTUI_LOCK;
    proc = st->innerProc;
    creating = st->creating;
    abort = st->abortCreate;
  }
  if (msg == WM_NCCREATE && abort) return FALSE;
  LRESULT r = proc ? CallWindowProcW(proc, h, msg, wParam, lParam) : DefWindowProcW(h, msg, wParam, lParam);
  // With wParam 0 the procedure has turned the window rect at lParam into the client rect, in the
  // same coordinates. It is stored relative to the window: a window at (100,50) with a client
  // corner at (108,81) gives (8,31). The clamps below keep the area from turning inside out when
  // the frame is larger than the window.
  if (msg == WM_NCCALCSIZE && !wParam && creating && st) {
    const RECT* c = reinterpret_cast<const RECT*>(lParam);
    QTUI_LOCK;
    RECT w = st->rect;
    st->client = RECT{c->left - w.left, c->top - w.top, c->right - w.left, c->bottom - w.top};
    if (st->client.right < st->client.left) st->client.right = st->client.left;
    if (st->client.bottom < st->client.top) st->client.bottom = st->client.top;
  }
  return r;
}

// ---- destruction ------------------------------------------------------------------------------------------

BOOL DestroyOne(HWND h, bool top) {
  WinPtr st = State(h);
  if (!st) return qtbase::DestroyWindowCore(h);
  {
    QTUI_LOCK;
    // A handler of WM_DESTROY may destroy the same window again. That inner call reports success
    // and leaves the work to the outer one.
    if (st->destroying) return TRUE;
  }
  // Asked before the window is marked as being destroyed, so after a veto a later attempt can
  // still go through.
  if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(h), 0) != 0) return FALSE;
  {
    QTUI_LOCK;
    st->destroying = true;
  }
  DWORD style = Style(h);
  // Only the window the destruction started from tells its parents; its children, destroyed with
  // top false, do not.
  if (top && (style & WS_CHILD) && !(ExStyle(h) & WS_EX_NOPARENTNOTIFY)) {
    HWND p = GetParent(h);
    WPARAM wp = MAKEWPARAM(WM_DESTROY, static_cast<WORD>(GetDlgCtrlID(h)));
    while (p && IsWindow(p)) {
      SendWithHooks(p, WM_PARENTNOTIFY, wp, reinterpret_cast<LPARAM>(h));
      if ((ExStyle(p) & WS_EX_NOPARENTNOTIFY) || !(Style(p) & WS_CHILD)) break;
      p = GetParent(p);
    }
  }
  if (top && (style & WS_VISIBLE))
    SetWindowPosCore(h, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The codes used in these calls are 0 for hidden or minimised, 1 for disabled and 2 for being
  // destroyed.
  OnWindowHiddenOrDisabled(h, 2);
  // owned windows go first (only a window given as an owner looks for them:
  // closing many frames, each with its popups, stays linear)
  if (!(style & WS_CHILD)) {
    // Collected first and destroyed afterwards without the lock, because each destruction changes
    // the list being read. Windows of other threads are passed over.
    std::vector<HWND> owned;
    {
      QTUI_LOCK;
      if (st->ownsWindows)
        for (HWND w : Reg().topLevels)
          if (WinPtr s = State(w); s && s->owner == h) owned.push_back(w);
    }
    for (HWND w : owned)
      if (IsWindow(w) && ThreadOf(w) == GetCurrentThreadId()) DestroyOne(w, true);
  }
  // A window hears WM_DESTROY before its children do and WM_NCDESTROY after them, so children
  // still exist in the first handler and are gone or detached in the second.
  if (IsWindow(h)) SendWithHooks(h, WM_DESTROY, 0, 0);
  for (HWND c : ChildrenOf(h))
    if (IsWindow(c)) {
      // A child that belongs to another thread cannot be destroyed from here. It is cut loose and
      // becomes a top-level window.
      if (ThreadOf(c) == GetCurrentThreadId()) DestroyOne(c, false);
      else SetParent(c, nullptr);
    }
  if (IsWindow(h)) SendWithHooks(h, WM_NCDESTROY, 0, 0);
  // Gives up the handle. When the record goes, the WinExt destructor takes the window out of the
  // tree.
  qtbase::ReleaseWindowHandle(h);
  return TRUE;
}

BOOL DestroyHook(HWND h) {
  if (h == DesktopHwnd()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return DestroyOne(h, true);
}

BOOL SetLongHook(HWND h, int index, LONG_PTR value, LONG_PTR* previous) {
  if (index == GWLP_HWNDPARENT) {
    // a top-level window's owner; the tree keeps it too
    WinPtr st = State(h);
    if (!st) return FALSE;
    HWND owner = reinterpret_cast<HWND>(value);
    if (owner) owner = GetAncestor(owner, GA_ROOT);
    {
      QTUI_LOCK;
      // A child has a parent and no owner to set, so the call is turned down without a change.
      if (st->parent) return FALSE;
      *previous = reinterpret_cast<LONG_PTR>(st->owner);
      st->owner = owner;
      if (WinPtr os = State(owner)) os->ownsWindows = true;
    }
    if (auto rec = qtbase::WindowFromHandle(h)) {
      std::lock_guard<std::mutex> g(qtbase::KernelLock());
      rec->owner = owner;
    }
    return TRUE;
  }
  if (index != GWL_STYLE && index != GWL_EXSTYLE) return FALSE;
  if (!State(h)) return FALSE;
  DWORD old = index == GWL_STYLE ? Style(h) : ExStyle(h);
  // A handler of WM_STYLECHANGING may edit styleNew, and the edited value is the one stored below.
  // styleOld is written again before WM_STYLECHANGED in case a handler changed that as well.
  STYLESTRUCT ss{old, static_cast<DWORD>(value)};
  WPARAM which = static_cast<WPARAM>(static_cast<INT_PTR>(index));
  SendWithHooks(h, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
  if (auto rec = qtbase::WindowFromHandle(h)) {
    std::lock_guard<std::mutex> g(qtbase::KernelLock());
    if (index == GWL_STYLE) rec->style = ss.styleNew;
    else rec->exStyle = ss.styleNew;
  }
  ss.styleOld = old;
  SendWithHooks(h, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&ss));
  *previous = static_cast<LONG_PTR>(static_cast<LONG>(old));
  // Works on the bits that really changed. A window that lost its visibility and was disabled in
  // one step is reported as disabled, with code 1.
  if (index == GWL_STYLE && ((old ^ ss.styleNew) & (WS_DISABLED | WS_VISIBLE))) {
    if ((ss.styleNew & WS_DISABLED) || !(ss.styleNew & WS_VISIBLE)) OnWindowHiddenOrDisabled(h, (ss.styleNew & WS_DISABLED) ? 1 : 0);
    RefreshPaintPending(ThreadOf(h));
  }
  return TRUE;
}

}  // namespace

// ---- SetWindowPos ---------------------------------------------------------------------------------------------

BOOL SetWindowPosCore(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  // The common path for moving, sizing, ordering, showing and hiding. It asks the window first,
  // computes the new rects, stores them in one go under the lock, then updates the surface,
  // repaints, announces the change and activates last. Messages are sent without the lock held by
  // this function, and each may destroy the window.
  WinPtr st = State(h);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DWORD style = Style(h);
  bool wasVisible = (style & WS_VISIBLE) != 0;
  // Showing a visible window or hiding a hidden one is no change, so the flag is dropped before
  // handlers see it.
  if ((flags & SWP_SHOWWINDOW) && wasVisible) flags &= ~SWP_SHOWWINDOW;
  if ((flags & SWP_HIDEWINDOW) && !wasVisible) flags &= ~SWP_HIDEWINDOW;
  RECT cur, oldClient;
  {
    QTUI_LOCK;
    cur = st->rect;
    oldClient = st->client;
  }
  WINDOWPOS wp{h, after, x, y, cx, cy, flags};
  // Unused fields are filled with the present values, so that a handler of WM_WINDOWPOSCHANGING
  // sees the real place and size even when the caller passed zeros.
  if (flags & SWP_NOMOVE) wp.x = cur.left, wp.y = cur.top;
  if (flags & SWP_NOSIZE) wp.cx = cur.right - cur.left, wp.cy = cur.bottom - cur.top;
  if (wp.cx < 0) wp.cx = 0;
  if (wp.cy < 0) wp.cy = 0;
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendWithHooks(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!IsWindow(h)) return FALSE;
    // The handler may have edited the structure, flags included. From here on wp counts and the
    // original arguments do not, which is also why the size is clamped a second time below.
    flags = wp.flags;
  }
  RECT nr = cur;
  if (!(flags & SWP_NOMOVE)) OffsetRect(&nr, wp.x - cur.left, wp.y - cur.top);
  if (!(flags & SWP_NOSIZE)) {
    nr.right = nr.left + std::max(0, wp.cx);
    nr.bottom = nr.top + std::max(0, wp.cy);
  }
  bool sized = (nr.right - nr.left) != (cur.right - cur.left) || (nr.bottom - nr.top) != (cur.bottom - cur.top);
  bool moved = nr.left != cur.left || nr.top != cur.top;
  RECT newClient = oldClient;
  // A plain move skips this step: the client rect is stored relative to the window and stays
  // right. SWP_FRAMECHANGED asks for it even at the same size, for instance after a style change.
  if (sized || (flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p{};
    // On the way in, the three rects are the new window, the old window and the old client area.
    // On return the first holds the new client area in the same coordinates, so the window's
    // corner is taken off to store it.
    p.rgrc[0] = nr;
    p.rgrc[1] = cur;
    p.rgrc[2] = RECT{cur.left + oldClient.left, cur.top + oldClient.top, cur.left + oldClient.right,
                     cur.top + oldClient.bottom};
    WINDOWPOS copy = wp;
    copy.x = nr.left, copy.y = nr.top, copy.cx = nr.right - nr.left, copy.cy = nr.bottom - nr.top;
    p.lppos = &copy;
    SendWithHooks(h, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    if (!IsWindow(h)) return FALSE;
    const RECT& c = p.rgrc[0];
    newClient = RECT{c.left - nr.left, c.top - nr.top, c.right - nr.left, c.bottom - nr.top};
    if (newClient.right < newClient.left) newClient.right = newClient.left;
    if (newClient.bottom < newClient.top) newClient.bottom = newClient.top;
  }
  bool clientSized = (newClient.right - newClient.left) != (oldClient.right - oldClient.left) ||
                     (newClient.bottom - newClient.top) != (oldClient.bottom - oldClient.top);
  // Compared in the parent's coordinates, so a frame that grows by 2 pixels on the left moves the
  // client area although the window stood still.
  bool clientMoved = (nr.left + newClient.left) != (cur.left + oldClient.left) ||
                     (nr.top + newClient.top) != (cur.top + oldClient.top);
  bool zChanged = false;
  HWND parent;
  bool top;
  QRegion oldArea;
  {
    // Rect, client area and order change together, so no other thread sees the new size with the
    // old client area.
    QTUI_LOCK;
    st->rect = nr;
    st->client = newClient;
    parent = st->parent;
    top = parent == nullptr;
    if (!(flags & SWP_NOZORDER)) zChanged = Reorder(st, wp.hwndInsertAfter, flags);
  }
  if (flags & SWP_SHOWWINDOW) {
    ChangeStyleBits(h, WS_VISIBLE, 0);
    QTUI_LOCK;
    st->shownInactive = (flags & SWP_NOACTIVATE) != 0;
  }
  if (flags & SWP_HIDEWINDOW) ChangeStyleBits(h, 0, WS_VISIBLE);
  bool nowVisible = (Style(h) & WS_VISIBLE) != 0;
  bool shown = nowVisible && !wasVisible;
  bool hidden = wasVisible && !nowVisible;
  if (top) {
    // A surface is asked for only once a top-level window is visible. Children have none and draw
    // into that of their top-level window, which is why this whole block is skipped for them.
    if (nowVisible) EnsureSurface(h);
    if (sized) ResizeSurface(h);
    SyncSurfaceWindow(h);
  }
  RetargetWindowDCs(TopLevelOf(h));
  if (!(flags & SWP_NOREDRAW)) {
    if (!top && parent && (wasVisible || nowVisible)) {
      if (wasVisible && (hidden || moved || sized)) {
        // The part of the parent that the child no longer covers, in the parent's client
        // coordinates. A child 100 wide that moves from x 0 to x 50 uncovers the strip from 0 to
        // 50. A child that is now hidden uncovers all of its old place.
        QRegion exposed(QRect(cur.left, cur.top, cur.right - cur.left, cur.bottom - cur.top));
        if (nowVisible) exposed -= QRegion(QRect(nr.left, nr.top, nr.right - nr.left, nr.bottom - nr.top));
        if (!exposed.isEmpty()) InvalidateWindow(parent, exposed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      }
      if (nowVisible && (shown || moved || sized || zChanged || (flags & SWP_FRAMECHANGED)))
        InvalidateWindow(h, std::nullopt, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    } else if (top && nowVisible && (shown || sized || (flags & SWP_FRAMECHANGED))) {
      // A top-level window that only moved is not repainted, since the places within its surface
      // stay the same.
      InvalidateWindow(h, std::nullopt, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
  }
  if (moved || sized || zChanged || shown || hidden || (flags & SWP_FRAMECHANGED)) {
    WINDOWPOS done = wp;
    done.x = nr.left, done.y = nr.top, done.cx = nr.right - nr.left, done.cy = nr.bottom - nr.top;
    // The flags tell handlers what really happened, not what was asked: a resize to the present
    // size arrives with SWP_NOSIZE.
    done.flags = flags | (clientSized ? 0 : SWP_NOCLIENTSIZE) | (clientMoved ? 0 : SWP_NOCLIENTMOVE);
    if (!moved) done.flags |= SWP_NOMOVE;
    if (!sized) done.flags |= SWP_NOSIZE;
    SendWithHooks(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    // The change itself was carried out, so the call succeeds even if the handler destroyed the
    // window.
    if (!IsWindow(h)) return TRUE;
  }
  if (hidden) OnWindowHiddenOrDisabled(h, 0);
  // Activation comes last, when the window is in place and painted areas are marked. It needs a
  // window that was just shown or a call that asked for a new order; a plain move or resize with
  // SWP_NOZORDER does not activate.
  if (top && nowVisible && !(flags & SWP_NOACTIVATE) && !(ExStyle(h) & WS_EX_NOACTIVATE) &&
      (shown || !(flags & SWP_NOZORDER)))
    SetActiveWindow(h);
  return TRUE;
}

}  // namespace qtui

using namespace qtui;

// ---- tree and relations ------------------------------------------------------------------------------------

HWND GetParent(HWND hWnd) {
  WinPtr st = State(hWnd);
  if (!st) {
    if (!IsWindow(hWnd)) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  QTUI_LOCK;
  if (st->parent) return st->parent;
  // The owner is given only for popups. An owned overlapped window returns null here, although
  // GetWindow with GW_OWNER names its owner.
  if (Style(hWnd) & WS_POPUP) return st->owner;
  return nullptr;
}

// Moves a window to another parent, with null or the desktop making it top-level. Its rect keeps
// its numbers, which now count from the new parent's client corner, and its style bits WS_CHILD
// and WS_POPUP are left as they were.
HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
  WinPtr st = State(hWndChild);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (hWndNewParent == DesktopHwnd()) hWndNewParent = nullptr;
  // The new parent must not be the window itself or lie below it, because that would close the
  // parent links into a ring.
  if (hWndNewParent && (!State(hWndNewParent) || hWndNewParent == hWndChild || IsChild(hWndChild, hWndNewParent))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool wasVisible = (Style(hWndChild) & WS_VISIBLE) != 0;
  // Hidden before the move and shown again after it, so that the old parent repaints the place
  // left behind and the new one gets a full paint.
  if (wasVisible)
    SetWindowPosCore(hWndChild, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  HWND old;
  {
    QTUI_LOCK;
    old = st->parent;
    Registry& r = Reg();
    if (old) AddPaintCountLocked(old, -st->paintBelow);
    if (old) {
      if (WinPtr p = State(old)) p->children.erase(std::remove(p->children.begin(), p->children.end(), hWndChild), p->children.end());
    } else {
      r.topLevels.erase(std::remove(r.topLevels.begin(), r.topLevels.end(), hWndChild), r.topLevels.end());
    }
    st->parent = hWndNewParent;
    if (hWndNewParent) AddPaintCountLocked(hWndNewParent, st->paintBelow);
    UpdatePaintRootLocked(hWndChild);
    if (hWndNewParent) {
      State(hWndNewParent)->children.insert(State(hWndNewParent)->children.begin(), hWndChild);
      // As a child the window draws into its new top-level window's surface, so its own one is
      // given back.
      if (st->surface) ReleaseSurface(st->surface);
      st->surface.reset();
    } else {
      InsertTopLevel(hWndChild, ExStyle(hWndChild), HWND_TOP);
    }
  }
  qtbase::SetWindowParentLink(hWndChild, hWndNewParent);
  if (wasVisible)
    SetWindowPosCore(hWndChild, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return old ? old : GetDesktopWindow();
}

HWND GetAncestor(HWND hwnd, UINT gaFlags) {
  if (!IsWindow(hwnd)) return nullptr;
  if (hwnd == DesktopHwnd()) return nullptr;
  switch (gaFlags) {
    case GA_PARENT: {
      WinPtr st = State(hwnd);
      QTUI_LOCK;
      if (st && st->parent) return st->parent;
      return GetDesktopWindow();
    }
    case GA_ROOT:
      return TopLevelOf(hwnd) ? TopLevelOf(hwnd) : hwnd;
    case GA_ROOTOWNER: {
      HWND cur = TopLevelOf(hwnd) ? TopLevelOf(hwnd) : hwnd;
      // Alternates between the two kinds of link: up the parents to the top, over to the owner, up
      // again. A dialog owned by a frame thus leads to the frame, and a popup of that dialog does
      // too.
      for (int depth = 0; depth < 1000; ++depth) {
        WinPtr st = State(cur);
        HWND owner = nullptr;
        {
          QTUI_LOCK;
          if (st) owner = st->owner;
        }
        if (!owner) break;
        cur = TopLevelOf(owner) ? TopLevelOf(owner) : owner;
      }
      return cur;
    }
    default:
      return nullptr;
  }
}

namespace {
// The place of st's window in its siblings' list (sib.size() when absent):
// where it stood last time or one step beside (a sibling came or went),
// else searched; a walk along the siblings passes each one its place.
size_t SiblingIndex(const std::vector<HWND>& sib, WinState& st) {
  const size_t n = sib.size(), hint = st.siblingHint;
  // With a hint of 0 the subtraction wraps to the largest value, which the range check rejects. A
  // stale hint does no harm because the handle at that place is compared before it is accepted.
  for (size_t i : {hint, hint - 1, hint + 1})
    if (i < n && sib[i] == st.hwnd) return st.siblingHint = i;
  const size_t i = (size_t)(std::find(sib.begin(), sib.end(), st.hwnd) - sib.begin());
  if (i < n) st.siblingHint = i;
  return i;
}

HWND SiblingAt(const std::vector<HWND>& sib, size_t i) {
  if (i >= sib.size()) return nullptr;
  if (WinPtr s = State(sib[i])) s->siblingHint = i;
  return sib[i];
}
}  // namespace

HWND GetWindow(HWND hWnd, UINT uCmd) {
  WinPtr st = State(hWnd);
  if (!st && hWnd != DesktopHwnd()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  QTUI_LOCK;
  // Child and owner are answered before the test for a missing state, as the desktop may be asked
  // for its children.
  if (uCmd == GW_CHILD) {
    if (hWnd && hWnd == Reg().desktop) return SiblingAt(Reg().topLevels, 0);
    return st ? SiblingAt(st->children, 0) : nullptr;
  }
  if (uCmd == GW_OWNER) return st ? st->owner : nullptr;
  if (uCmd == GW_ENABLEDPOPUP) {
    for (HWND w : Reg().topLevels)
      if (WinPtr s = State(w); s && s->owner == hWnd && (Style(w) & WS_VISIBLE) && !(Style(w) & WS_DISABLED))
        return w;
    return nullptr;
  }
  if (!st) return nullptr;
  // Refers to the live list, not a copy, so the lock has to stay held until the answer has been
  // picked.
  const std::vector<HWND>& sib = st->parent ? State(st->parent)->children : Reg().topLevels;
  switch (uCmd) {
    case GW_HWNDFIRST:
      return SiblingAt(sib, 0);
    case GW_HWNDLAST:
      return sib.empty() ? nullptr : SiblingAt(sib, sib.size() - 1);
    case GW_HWNDNEXT: {
      const size_t i = SiblingIndex(sib, *st);
      return i < sib.size() ? SiblingAt(sib, i + 1) : nullptr;
    }
    case GW_HWNDPREV: {
      const size_t i = SiblingIndex(sib, *st);
      return i < sib.size() && i > 0 ? SiblingAt(sib, i - 1) : nullptr;
    }
    default:
      return nullptr;
  }
}

HWND GetTopWindow(HWND hWnd) {
  std::vector<HWND> c = hWnd ? ChildrenOf(hWnd) : TopLevels();
  return c.empty() ? nullptr : c.front();
}

// True for a descendant at any depth. A window is not its own child, and owned windows do not
// count.
BOOL IsChild(HWND hWndParent, HWND hWnd) {
  if (!hWndParent || !hWnd) return FALSE;
  QTUI_LOCK;
  WinPtr st = State(hWnd);
  for (int depth = 0; st && st->parent && depth < 1000; ++depth) {
    if (st->parent == hWndParent) return TRUE;
    st = State(st->parent);
  }
  return FALSE;
}

namespace {
LRESULT CALLBACK DesktopProc(HWND h, UINT m, WPARAM w, LPARAM l) { return qtbase::DefWindowProcCore(h, m, w, l); }
}  // namespace

// The desktop window is made on first request, and again if the earlier handle is no longer a
// window. The lock is released before the creation, because that runs window procedures.
HWND GetDesktopWindow() {
  {
    QTUI_LOCK;
    if (Reg().desktop && IsWindow(Reg().desktop)) return Reg().desktop;
  }
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DesktopProc;
    wc.lpszClassName = u"#32769";
    return RegisterClassW(&wc);
  }();
  (void)atom;
  HWND h = CreateWindowExW(0, u"#32769", u"", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  QTUI_LOCK;
  Reg().desktop = h;
  return h;
}

HWND GetLastActivePopup(HWND hWnd) {
  HWND active = GetActiveWindow();
  if (active && active != hWnd && GetAncestor(active, GA_ROOTOWNER) == GetAncestor(hWnd, GA_ROOTOWNER)) return active;
  // nothing of the group active: the one of it that was active last, while it is shown
  HWND last = IsWindow(hWnd) ? LastActiveOfGroup(GetAncestor(hWnd, GA_ROOTOWNER)) : nullptr;
  if (last && last != hWnd && IsWindow(last) && IsWindowVisible(last) && IsWindowEnabled(last) &&
      GetAncestor(last, GA_ROOTOWNER) == GetAncestor(hWnd, GA_ROOTOWNER))
    return last;
  return hWnd;
}

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (!lpEnumFunc) return FALSE;
  // Walks a copy of the order as it was at the start. Windows destroyed by the callback are
  // skipped and those created by it are not visited.
  for (HWND h : TopLevels())
    if (IsWindow(h) && !lpEnumFunc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam) {
  if (!lpfn) return FALSE;
  bool any = false;
  for (HWND h : TopLevels())
    if (IsWindow(h) && ThreadOf(h) == dwThreadId) {
      any = true;
      if (!lpfn(h, lParam)) return FALSE;
    }
  // FALSE also means that the thread has no top-level window, in addition to a callback that
  // stopped the walk.
  return any ? TRUE : FALSE;
}

namespace {
bool EnumChildren(HWND parent, WNDENUMPROC fn, LPARAM lParam) {
  // Goes depth first, with each window before its own children. If the callback destroys the
  // window, its child list comes back empty and the walk continues with the next sibling.
  for (HWND c : ChildrenOf(parent)) {
    if (!IsWindow(c)) continue;
    if (!fn(c, lParam)) return false;
    if (!EnumChildren(c, fn, lParam)) return false;
  }
  return true;
}
}  // namespace

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (!lpEnumFunc) return FALSE;
  // Without a parent only the top-level windows are listed. Passing the desktop handle instead
  // goes down into their children as well.
  if (!hWndParent) return EnumWindows(lpEnumFunc, lParam);
  return EnumChildren(hWndParent, lpEnumFunc, lParam) ? TRUE : FALSE;
}

HWND FindWindowExW(HWND hWndParent, HWND hWndChildAfter, LPCWSTR lpszClass, LPCWSTR lpszWindow) {
  std::vector<HWND> list = (hWndParent && hWndParent != DesktopHwnd()) ? ChildrenOf(hWndParent) : TopLevels();
  auto it = list.begin();
  if (hWndChildAfter) {
    it = std::find(list.begin(), list.end(), hWndChildAfter);
    // The search starts behind the given window. One that is not in this list ends the search
    // instead of starting it from the top.
    if (it == list.end()) return nullptr;
    ++it;
  }
  for (; it != list.end(); ++it) {
    HWND h = *it;
    if (!IsWindow(h)) continue;
    if (lpszClass) {
      if (reinterpret_cast<uintptr_t>(lpszClass) < 0x10000) {
        if (static_cast<ATOM>(GetClassLongPtrW(h, GCW_ATOM)) != static_cast<ATOM>(reinterpret_cast<uintptr_t>(lpszClass)))
          continue;
      } else if (!EqualNoCase(ClassNameOf(h), lpszClass)) {
        continue;
      }
    }
    // Compares with the text in the core's record and sends no WM_GETTEXT, so a window that does
    // not answer messages cannot hold up the search. Unlike the class name, the text must match in
    // case.
    if (lpszWindow && RecordText(h) != std::u16string(lpszWindow)) continue;
    return h;
  }
  return nullptr;
}

HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
  return FindWindowExW(nullptr, nullptr, lpClassName, lpWindowName);
}

// ---- dialog items -------------------------------------------------------------------------------------------

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  // Looks at direct children only. When several have the same id, the first in the z-order is
  // returned.
  for (HWND c : ChildrenOf(hDlg))
    if (IsWindow(c) && GetWindowLongPtrW(c, GWLP_ID) == nIDDlgItem) return c;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(GetWindowLongPtrW(hWnd, GWLP_ID));
}

LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(hDlg, nIDDlgItem);
  return c ? SendMessageW(c, Msg, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  HWND c = GetDlgItem(hDlg, nIDDlgItem);
  return c ? SetWindowTextW(c, lpString) : FALSE;
}

UINT GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  HWND c = GetDlgItem(hDlg, nIDDlgItem);
  if (!c) {
    if (lpString && cchMax > 0) lpString[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(c, lpString, cchMax));
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  std::u16string s;
  // The same bits are read in two ways: 0xFFFFFFFF becomes -1 when signed and 4294967295
  // otherwise. The wider type also lets -2147483648 be negated below without overflow.
  long long v = bSigned ? static_cast<long long>(static_cast<int>(uValue)) : static_cast<long long>(uValue);
  bool neg = v < 0;
  unsigned long long u = neg ? static_cast<unsigned long long>(-v) : static_cast<unsigned long long>(v);
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + u % 10));
    u /= 10;
  } while (u);
  if (neg) s.insert(s.begin(), u'-');
  return SetDlgItemTextW(hDlg, nIDDlgItem, s.c_str());
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  WCHAR buf[64];
  // Stays FALSE on every early return, so a caller can tell a real 0 from a missing item or text
  // that is no number.
  if (lpTranslated) *lpTranslated = FALSE;
  if (!GetDlgItem(hDlg, nIDDlgItem)) return 0;
  GetDlgItemTextW(hDlg, nIDDlgItem, buf, 64);
  const WCHAR* p = buf;
  while (*p == u' ' || *p == u'\t') ++p;
  bool neg = false;
  // A minus sign is taken only for signed values; otherwise it fails the digit test below. A plus
  // sign is accepted in both cases.
  if (*p == u'-' && bSigned) neg = true, ++p;
  else if (*p == u'+') ++p;
  if (*p < u'0' || *p > u'9') return 0;
  unsigned long long v = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    v = v * 10 + static_cast<unsigned>(*p - u'0');
    // Tested after each digit, so the sum stops well before the 64-bit value could wrap, however
    // long the text is.
    if (v > 0xFFFFFFFFull) return 0;
  }
  while (*p == u' ' || *p == u'\t') ++p;
  if (*p) return 0;
  // The negative range reaches one further: -2147483648 is accepted while 2147483648 is refused.
  if (bSigned && v > (neg ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  return neg ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

// ---- geometry ---------------------------------------------------------------------------------------------------

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) return FALSE;
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *lpRect = WindowRectScreen(hWnd);
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) return FALSE;
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  RECT c = ClientRectScreen(hWnd);
  *lpRect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  if (!lpPoint || !IsWindow(hWnd)) return FALSE;
  POINT o = hWnd == DesktopHwnd() ? POINT{0, 0} : ClientOrigin(hWnd);
  lpPoint->x += o.x;
  lpPoint->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  if (!lpPoint || !IsWindow(hWnd)) return FALSE;
  POINT o = hWnd == DesktopHwnd() ? POINT{0, 0} : ClientOrigin(hWnd);
  lpPoint->x -= o.x;
  lpPoint->y -= o.y;
  return TRUE;
}

// Null and the desktop both stand for screen coordinates with the origin (0,0). The points are
// shifted by the difference of the two client origins: from (108,81) to (20,30) each point moves
// by (88,51).
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  POINT a{0, 0}, b{0, 0};
  if (hWndFrom && hWndFrom != DesktopHwnd()) {
    if (!IsWindow(hWndFrom)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    a = ClientOrigin(hWndFrom);
  }
  if (hWndTo && hWndTo != DesktopHwnd()) {
    if (!IsWindow(hWndTo)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    b = ClientOrigin(hWndTo);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; lpPoints && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  // Two windows with the same origin give a result of 0, just like a failure. The cleared error
  // code lets the caller tell them apart.
  SetLastError(ERROR_SUCCESS);
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

namespace {
// a top-level window its caller shows without activation; the window system's
// focus does not activate it until the program does
void MarkShownInactive(HWND h, bool wasVisible) {
  if (wasVisible || !IsTopLevel(h) || !IsWindowVisible(h)) return;
  QTUI_LOCK;
  if (WinPtr st = State(h)) st->shownInactive = true;
}
}  // namespace

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  if (hWnd == DesktopHwnd()) return FALSE;
  const bool wasVisible = IsWindowVisible(hWnd);
  BOOL ok = SetWindowPosCore(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags);
  if (ok && (uFlags & SWP_SHOWWINDOW) && (uFlags & SWP_NOACTIVATE)) MarkShownInactive(hWnd, wasVisible);
  return ok;
}

BOOL BringWindowToTop(HWND hWnd) {
  // Without SWP_NOACTIVATE, a visible top-level window is activated as well as raised.
  return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  if (!lpRect) return FALSE;
  // The frame is measured on a sample rect of 1000 by 1000. If the default calculation leaves
  // (8,31,992,992), the caller's rect grows by 8 on the left, right and bottom and by 31 at the
  // top. The menu bar is added as a single row.
  RECT probe{0, 0, 1000, 1000};
  DefaultNcCalc(dwStyle, dwExStyle, &probe);
  lpRect->left -= probe.left;
  lpRect->top -= probe.top;
  lpRect->right += 1000 - probe.right;
  lpRect->bottom += 1000 - probe.bottom;
  if (bMenu) lpRect->top -= GetSystemMetrics(SM_CYMENU);
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
  return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* wp) {
  WinPtr st = State(hWnd);
  if (!st || !wp) return FALSE;
  DWORD style = Style(hWnd);
  QTUI_LOCK;
  wp->length = sizeof(WINDOWPLACEMENT);
  wp->flags = st->restoreToMax ? WPF_RESTORETOMAXIMIZED : 0;
  wp->showCmd = !(style & WS_VISIBLE) ? SW_HIDE
                : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                : (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                        : SW_SHOWNORMAL;
  wp->ptMinPosition = st->minPos;
  wp->ptMaxPosition = st->maxPos;
  // For a minimised or maximised window the remembered rect is given, since its present one is the
  // icon's or the full-size place.
  wp->rcNormalPosition = (style & (WS_MINIMIZE | WS_MAXIMIZE)) && st->hasNormal ? st->normal : st->rect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* wp) {
  WinPtr st = State(hWnd);
  if (!st || !wp) return FALSE;
  DWORD style = Style(hWnd);
  {
    QTUI_LOCK;
    st->normal = wp->rcNormalPosition;
    st->hasNormal = true;
    if (wp->flags & WPF_SETMINPOSITION) st->minPos = wp->ptMinPosition;
    st->maxPos = wp->ptMaxPosition;
    st->restoreToMax = (wp->flags & WPF_RESTORETOMAXIMIZED) != 0;
  }
  // A minimised or maximised window is not moved now. The rect stored above is used when Restore
  // brings it back.
  if (!(style & (WS_MINIMIZE | WS_MAXIMIZE))) {
    const RECT& r = wp->rcNormalPosition;
    SetWindowPosCore(hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(hWnd, static_cast<int>(wp->showCmd));
  return TRUE;
}

BOOL IsIconic(HWND hWnd) { return IsWindow(hWnd) && (Style(hWnd) & WS_MINIMIZE) ? TRUE : FALSE; }
BOOL IsZoomed(HWND hWnd) { return IsWindow(hWnd) && (Style(hWnd) & WS_MAXIMIZE) ? TRUE : FALSE; }

int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw) {
  WinPtr st = State(hWnd);
  if (!st) return 0;
  {
    QTUI_LOCK;
    // The window takes over the region handle. It is deleted when another one replaces it or when
    // the window is unlinked, so the caller must not delete it or use it further. A null handle
    // removes the region.
    if (st->windowRgn) DeleteObject(st->windowRgn);
    st->windowRgn = hRgn;
  }
  if (IsTopLevel(hWnd)) SyncSurfaceWindow(hWnd);
  if (bRedraw) InvalidateWindow(hWnd, std::nullopt, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return 1;
}

int GetWindowRgn(HWND hWnd, HRGN hRgn) {
  WinPtr st = State(hWnd);
  if (!st || !hRgn) return ERROR;
  HRGN mine;
  {
    QTUI_LOCK;
    mine = st->windowRgn;
  }
  if (!mine) return ERROR;
  return CombineRgn(hRgn, mine, nullptr, RGN_COPY);
}

// Collects positions between BeginDeferWindowPos and EndDeferWindowPos. EndDeferWindowPos frees
// it, and so does DeferWindowPos when it fails and returns null, after which the old handle must
// not be used.
struct QtDeferWindowPos__ {
  std::vector<WINDOWPOS> items;
};

HDWP BeginDeferWindowPos(int nNumWindows) {
  if (nNumWindows < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* d = new QtDeferWindowPos__;
  d->items.reserve(static_cast<size_t>(nNumWindows));
  return d;
}

HDWP DeferWindowPos(HDWP d, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags) {
  if (!d) return nullptr;
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    delete d;
    return nullptr;
  }
  // A window named twice keeps its place in the list, but the later request replaces the earlier
  // one completely, flags included.
  for (auto& w : d->items)
    if (w.hwnd == hWnd) {
      w = WINDOWPOS{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags};
      return d;
    }
  d->items.push_back(WINDOWPOS{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags});
  return d;
}

BOOL EndDeferWindowPos(HDWP d) {
  if (!d) return FALSE;
  BOOL ok = TRUE;
  // The requests are carried out one after another in list order. One that fails makes the result
  // FALSE but does not stop the rest.
  for (const auto& w : d->items)
    if (!SetWindowPos(w.hwnd, w.hwndInsertAfter, w.x, w.y, w.cx, w.cy, w.flags)) ok = FALSE;
  delete d;
  return ok;
}

// ---- points -------------------------------------------------------------------------------------------------------

namespace qtui {

// The window under a screen point below `start` (a top-level window or a
// child); with sendHitTest the windows of the calling thread answer
// WM_NCHITTEST and HTTRANSPARENT passes the point on. *hit gets the code.
HWND WindowFromPointIn(HWND w, POINT pt, bool sendHitTest, int* hit) {
  if (!IsWindow(w) || !Visible(w)) return nullptr;
  RECT wr = WindowRectScreen(w);
  if (!PtInRect(&wr, pt)) return nullptr;
  WinPtr st = State(w);
  HRGN rgn = nullptr;
  if (st) {
    QTUI_LOCK;
    rgn = st->windowRgn;
  }
  // The region's coordinates start at the window's corner, so the screen point is shifted before
  // the test.
  if (rgn && !PtInRegion(rgn, pt.x - wr.left, pt.y - wr.top)) return nullptr;
  RECT cr = ClientRectScreen(w);
  if (PtInRect(&cr, pt)) {
    // The front of the list is the top of the z-order, so the first child that accepts the point
    // wins. A child that returns null lets the next one below it try.
    for (HWND c : ChildrenOf(w)) {
      if (!IsWindow(c) || !(Style(c) & WS_VISIBLE)) continue;
      if (Style(c) & WS_DISABLED) {
        RECT r = WindowRectScreen(c);
        if (PtInRect(&r, pt)) break;  // a disabled child: the parent gets it
        continue;
      }
      if (HWND r = WindowFromPointIn(c, pt, sendHitTest, hit)) return r;
    }
  }
  int code = HTCLIENT;
  if (sendHitTest && ThreadOf(w) == GetCurrentThreadId()) {
    // The answer is cut to 16 bits and sign-extended, so 0xFFFF is recognised as HTTRANSPARENT,
    // which is -1. Windows of other threads are not asked and count as HTCLIENT.
    code = static_cast<int>(static_cast<SHORT>(
        SendWithHooks(w, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)))));
    if (code == HTTRANSPARENT) return nullptr;
  }
  if (hit) *hit = code;
  return w;
}

HWND WindowFromPointCore(POINT pt, bool sendHitTest, int* hit) {
  for (HWND t : TopLevels()) {
    if (!IsWindow(t) || !Visible(t) || IsIconic(t)) continue;
    if (HWND r = WindowFromPointIn(t, pt, sendHitTest, hit)) return r;
  }
  return nullptr;
}

}  // namespace qtui

HWND WindowFromPoint(POINT Point) { return WindowFromPointCore(Point, true, nullptr); }

// Takes a point in client coordinates and looks at direct children only, by their rects, without
// regions or WM_NCHITTEST. A point over no child gives the window itself, and a point outside the
// client area gives null.
HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags) {
  if (!IsWindow(hwnd)) return nullptr;
  RECT cr;
  GetClientRect(hwnd, &cr);
  if (hwnd != DesktopHwnd() && !PtInRect(&cr, pt)) return nullptr;
  POINT screen = pt;
  ClientToScreen(hwnd, &screen);
  for (HWND c : ChildrenOf(hwnd)) {
    if (!IsWindow(c)) continue;
    DWORD s = Style(c);
    if ((flags & CWP_SKIPINVISIBLE) && !(s & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (s & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (ExStyle(c) & WS_EX_TRANSPARENT)) continue;
    RECT r = WindowRectScreen(c);
    if (PtInRect(&r, screen)) return c;
  }
  return hwnd;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT Point) { return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL); }

HWND RealChildWindowFromPoint(HWND hwndParent, POINT pt) {
  return ChildWindowFromPointEx(hwndParent, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
}

// ---- state ----------------------------------------------------------------------------------------------------------

BOOL IsWindowVisible(HWND hWnd) { return IsWindow(hWnd) && (hWnd == DesktopHwnd() || Visible(hWnd)) ? TRUE : FALSE; }

BOOL IsWindowEnabled(HWND hWnd) { return IsWindow(hWnd) && !(Style(hWnd) & WS_DISABLED) ? TRUE : FALSE; }

BOOL IsWindowUnicode(HWND hWnd) { return IsWindow(hWnd); }

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The return value is the former state, not success: TRUE means the window was disabled before.
  // Nothing is sent if the state is already the wanted one.
  BOOL wasDisabled = (Style(hWnd) & WS_DISABLED) ? TRUE : FALSE;
  if (bEnable && wasDisabled) {
    ChangeStyleBits(hWnd, 0, WS_DISABLED);
    SendWithHooks(hWnd, WM_ENABLE, TRUE, 0);
  } else if (!bEnable && !wasDisabled) {
    // Sent while the window is still enabled. The bit is then set before WM_ENABLE, so a handler
    // that asks IsWindowEnabled gets the new answer.
    SendWithHooks(hWnd, WM_CANCELMODE, 0, 0);
    ChangeStyleBits(hWnd, WS_DISABLED, 0);
    OnWindowHiddenOrDisabled(hWnd, 1);
    SendWithHooks(hWnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

BOOL ShowWindowAsync(HWND hWnd, int nCmdShow) {
  ShowWindow(hWnd, nCmdShow);
  return TRUE;
}

BOOL OpenIcon(HWND hWnd) {
  if (!IsIconic(hWnd)) return FALSE;
  ShowWindow(hWnd, SW_RESTORE);
  return TRUE;
}

BOOL CloseWindow(HWND hWnd) {
  if (!IsWindow(hWnd)) return FALSE;
  ShowWindow(hWnd, SW_MINIMIZE);
  return TRUE;
}

namespace {

void SavePlacement(const WinPtr& st, HWND h) {
  DWORD style = Style(h);
  QTUI_LOCK;
  // Only a window in its normal state has its place remembered. Otherwise the icon's or the
  // maximised rect would overwrite the one to return to.
  if (!(style & (WS_MINIMIZE | WS_MAXIMIZE))) {
    st->normal = st->rect;
    st->hasNormal = true;
  }
}

// (fromIcon: restored from minimised, the normal place is the one kept before)
void Maximize(HWND h, UINT extra, bool fromIcon = false) {
  WinPtr st = State(h);
  if (!st) return;
  if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_MINMAX, reinterpret_cast<WPARAM>(h), SW_MAXIMIZE)) return;
  // Restore has already cleared WS_MINIMIZE when it comes here from an icon, so SavePlacement
  // would take the icon's rect for the normal place.
  if (!fromIcon) SavePlacement(st, h);
  RECT r;
  MINMAXINFO mmi{};
  GetMaximizedRect(h, &r, &mmi);
  ChangeStyleBits(h, WS_MAXIMIZE, WS_MINIMIZE);
  {
    QTUI_LOCK;
    st->maxPos = POINT{r.left, r.top};
  }
  SetWindowPosCore(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_FRAMECHANGED | extra);
}

void Minimize(HWND h, UINT extra) {
  WinPtr st = State(h);
  if (!st) return;
  if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_MINMAX, reinterpret_cast<WPARAM>(h), SW_MINIMIZE)) return;
  // Read before the style bits change below; Restore uses it to bring the window back maximised.
  bool wasMax = IsZoomed(h);
  SavePlacement(st, h);
  {
    QTUI_LOCK;
    st->restoreToMax = wasMax;
  }
  ChangeStyleBits(h, WS_MINIMIZE, WS_MAXIMIZE);
  // A minimised top-level window is parked far off the screen. A child goes to the bottom left of
  // its parent: with a client height of 300 and an icon height of 30 it stands at y 270.
  int x = -32000, y = -32000;
  if (!IsTopLevel(h)) {
    RECT pc;
    GetClientRect(GetParent(h), &pc);
    x = 0;
    y = pc.bottom - GetSystemMetrics(SM_CYMINIMIZED);
  }
  {
    QTUI_LOCK;
    st->minPos = POINT{x, y};
  }
  SetWindowPosCore(h, nullptr, x, y, GetSystemMetrics(SM_CXMINIMIZED), GetSystemMetrics(SM_CYMINIMIZED),
                   SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE | extra);
  if (IsTopLevel(h) && GetActiveWindow() == h) OnWindowHiddenOrDisabled(h, 0);
}

void Restore(HWND h, UINT extra) {
  WinPtr st = State(h);
  if (!st) return;
  DWORD style = Style(h);
  // Neither minimised nor maximised: place and size stay as they are, and only the extra flags,
  // such as the one to show the window, take effect.
  if (!(style & (WS_MINIMIZE | WS_MAXIMIZE))) {
    SetWindowPosCore(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | extra);
    return;
  }
  if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_MINMAX, reinterpret_cast<WPARAM>(h), SW_RESTORE)) return;
  bool toMax;
  RECT r;
  {
    QTUI_LOCK;
    toMax = (style & WS_MINIMIZE) && st->restoreToMax;
    r = st->hasNormal ? st->normal : st->rect;
  }
  if (toMax) {
    ChangeStyleBits(h, 0, WS_MINIMIZE);
    Maximize(h, extra, true);
    return;
  }
  // The bits are cleared first, so that the frame calculation caused by SWP_FRAMECHANGED sees the
  // normal style.
  ChangeStyleBits(h, 0, WS_MINIMIZE | WS_MAXIMIZE);
  SetWindowPosCore(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_FRAMECHANGED | extra);
}

}  // namespace

// Returns whether the window was visible before, not whether the command worked. WM_SHOWWINDOW
// goes out before the change and only when the visibility will differ.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  WinPtr st = State(hWnd);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DWORD style = Style(hWnd);
  BOOL wasVisible = (style & WS_VISIBLE) ? TRUE : FALSE;
  bool top = IsTopLevel(hWnd);
  auto notifyShow = [&](BOOL show) {
    if (show != wasVisible) SendWithHooks(hWnd, WM_SHOWWINDOW, show, 0);
  };
  // The positioning step is kept from activating the window. The commands that should activate
  // call SetActiveWindow themselves once the window is shown.
  UINT noAct = SWP_NOACTIVATE;
  switch (nCmdShow) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      notifyShow(FALSE);
      SetWindowPosCore(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      notifyShow(TRUE);
      Restore(hWnd, SWP_SHOWWINDOW | noAct);
      if (top) SetActiveWindow(hWnd);
      break;
    case SW_SHOWNOACTIVATE:
      notifyShow(TRUE);
      Restore(hWnd, SWP_SHOWWINDOW | noAct);
      MarkShownInactive(hWnd, wasVisible);
      break;
    case SW_SHOW:
      notifyShow(TRUE);
      SetWindowPosCore(hWnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | noAct);
      if (top) SetActiveWindow(hWnd);
      break;
    case SW_SHOWNA:
      notifyShow(TRUE);
      SetWindowPosCore(hWnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | noAct);
      MarkShownInactive(hWnd, wasVisible);
      break;
    case SW_SHOWMAXIMIZED:
      notifyShow(TRUE);
      Maximize(hWnd, SWP_SHOWWINDOW | noAct);
      if (top) SetActiveWindow(hWnd);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      notifyShow(TRUE);
      Minimize(hWnd, SWP_SHOWWINDOW);
      break;
    case SW_SHOWMINIMIZED:
      notifyShow(TRUE);
      Minimize(hWnd, SWP_SHOWWINDOW);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return wasVisible;
  }
  return wasVisible;
}

// ---- text and properties ---------------------------------------------------------------------------------------

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The text goes through the window's own procedure, which may handle or refuse it. A null
  // pointer is sent as the empty string.
  return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : u"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  if (!lpString || nMaxCount <= 0) return 0;
  // Ended at once, so the caller has a valid empty string even if the window is missing or does
  // not answer.
  lpString[0] = 0;
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                       reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthW(HWND hWnd) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetPropW(HWND hWnd, LPCWSTR lpString, HANDLE hData) {
  WinPtr st = State(hWnd);
  if (!st || !lpString) {
    SetLastError(st ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  QTUI_LOCK;
  // The folded name is the key, so setting "Abc" and then "ABC" replaces the value. The layer only
  // keeps the handle; RemovePropW gives it back to the caller.
  st->props[FoldName(lpString)] = hData;
  return TRUE;
}

HANDLE GetPropW(HWND hWnd, LPCWSTR lpString) {
  WinPtr st = State(hWnd);
  if (!st || !lpString) return nullptr;
  QTUI_LOCK;
  auto it = st->props.find(FoldName(lpString));
  return it == st->props.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND hWnd, LPCWSTR lpString) {
  WinPtr st = State(hWnd);
  if (!st || !lpString) return nullptr;
  QTUI_LOCK;
  auto it = st->props.find(FoldName(lpString));
  if (it == st->props.end()) return nullptr;
  HANDLE h = it->second;
  st->props.erase(it);
  return h;
}

int EnumPropsExW(HWND hWnd, PROPENUMPROCEXW fn, LPARAM lParam) {
  WinPtr st = State(hWnd);
  if (!st || !fn) return -1;
  std::map<std::u16string, HANDLE> copy;
  {
    QTUI_LOCK;
    // The callback runs without the lock on a copy and may add or remove properties. A property
    // removed during the walk is still reported, and the name passed is a temporary that ends with
    // the call.
    copy = st->props;
  }
  if (copy.empty()) return -1;
  int last = -1;
  for (auto& [name, value] : copy) {
    std::u16string n = name;
    last = fn(hWnd, n.data(), value, static_cast<ULONG_PTR>(lParam));
    if (!last) break;
  }
  return last;
}

// ---- window hooks ---------------------------------------------------------------------------------------------

HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD dwThreadId) {
  if (!lpfn) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  switch (idHook) {
    case WH_MSGFILTER:
    case WH_KEYBOARD:
    case WH_CALLWNDPROC:
    case WH_CBT:
    case WH_MOUSE:
    case WH_GETMESSAGE:
    case WH_CALLWNDPROCRET:
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
  QTUI_LOCK;
  HHOOK h = reinterpret_cast<HHOOK>(g_nextHook);
  g_nextHook += 4;
  Hooks().push_back(HookEntry{h, idHook, lpfn, dwThreadId});
  // Raised after the entry is in the list and under the same lock, and lowered again in
  // UnhookWindowsHookEx, so the counter matches the list whenever the lock is free. HasHooks
  // relies on zero meaning that there is none.
  if (std::atomic<int>* count = HookCount(idHook)) count->fetch_add(1, std::memory_order_release);
  return h;
}

BOOL UnhookWindowsHookEx(HHOOK hhk) {
  QTUI_LOCK;
  auto& v = Hooks();
  auto it = std::find_if(v.begin(), v.end(), [&](const HookEntry& e) { return e.handle == hhk; });
  if (it == v.end()) {
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
  }
  if (std::atomic<int>* count = HookCount(it->kind)) count->fetch_sub(1, std::memory_order_release);
  v.erase(it);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam) {
  int kind = 0;
  {
    QTUI_LOCK;
    for (const auto& e : Hooks())
      if (e.handle == hhk) kind = e.kind;
  }
  // Zero can stand for "not found" because SetWindowsHookExW accepts no hook of kind 0;
  // WH_MSGFILTER is -1.
  if (!kind) return 0;
  // The chain is built afresh for each step. A hook that removed itself before passing the call on
  // is no longer found, and the call ends with 0.
  std::vector<HookEntry> chain = HookChain(kind);
  for (size_t i = 0; i < chain.size(); ++i)
    if (chain[i].handle == hhk) return i + 1 < chain.size() ? chain[i + 1].proc(nCode, wParam, lParam) : 0;
  return 0;
}

BOOL CallMsgFilterW(LPMSG lpMsg, int nCode) {
  bool any = false;
  LRESULT r = CallHooks(WH_MSGFILTER, nCode, 0, reinterpret_cast<LPARAM>(lpMsg), &any);
  // A hook's result counts only if there was one; with no hook installed the message is not
  // filtered.
  return any && r ? TRUE : FALSE;
}

// ---- sounds ------------------------------------------------------------------------------------------------------
namespace {
std::atomic<int> g_beeps{0};
}

BOOL MessageBeep(UINT) {
  // No sound is played. The calls are only counted, and QtMessageBeepCount reads the number.
  ++g_beeps;
  return TRUE;
}

int QtMessageBeepCount() { return g_beeps.load(); }
