// CWnd: the handle maps, creation through the CBT hook, attaching and
// subclassing, the window procedure chain and message-map dispatch,
// reflection, PreTranslateMessage, the modal loop and the members that need
// more than one call.
#include "AfxInternal.h"

#include "WinApp.h"

#include "MenuInternal.h"

#include <algorithm>
#include <set>
#include <string>

namespace qtafxui {

// The temporary objects belong to the thread's state, so they are deleted with it, while entries
// in the permanent map belong to whoever created them and are left alone. The handle is cleared
// before the delete so that the destructor leaves alone a window the object does not own.
ThreadState::~ThreadState() {
  for (auto& [h, w] : temporary) {
    w->m_hWnd = nullptr;
    delete w;
  }
  temporary.clear();
}

// There is one state per thread, so the handle maps, the creation hook and the last sent message
// are separate for each thread. A CWnd attached on one thread is not found by FromHandlePermanent
// on another.
ThreadState& State() {
  thread_local ThreadState s;
  return s;
}

// Pending Qt events run before the peek, so a window message that they post already counts as
// waiting. PM_NOREMOVE leaves the message in the queue for the pump; FALSE means that the thread
// is idle.
BOOL PeekIdle(MSG* msg) {
  QtProcessPendingEvents();
  return ::PeekMessageW(msg, nullptr, 0, 0, PM_NOREMOVE);
}

}  // namespace qtafxui

using qtafxui::State;

namespace {

// Set by AfxSetUpdateDataHandler and called by CWnd::UpdateData. While it is null, UpdateData
// reports success without moving any data.
BOOL (*g_updateData)(CWnd*, BOOL) = nullptr;

// One step up the window tree: a child window leads to its parent, any other window to its owner.
// The result is null at the top, which ends the loop in GetTopLevelParent.
HWND ParentOwner(HWND h) {
  if (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD) return ::GetParent(h);
  return ::GetWindow(h, GW_OWNER);
}

// Ties a new window to its CWnd at the moment of creation. HCBT_CREATEWND arrives before the
// window gets its first creation messages, so the object's own handlers can already receive those.
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  qtafxui::ThreadState& ts = State();
  if (code == HCBT_CREATEWND && ts.wndInit) {
    CWnd* pWnd = ts.wndInit;
    HWND h = reinterpret_cast<HWND>(wParam);
    // Cleared before anything else runs, so that windows created while this one is being set up
    // are not attached to the same object. It is also how AfxUnhookWindowCreate learns that the
    // hook saw the window.
    ts.wndInit = nullptr;
    pWnd->Attach(h);
    pWnd->PreSubclassWindow();
    // From here on the window's messages go to AfxWndProc, and the procedure of the window class
    // becomes the one that DefWindowProc falls back on.
    WNDPROC old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    // AfxWndProc must not be stored as the previous procedure: DefWindowProc would call it again
    // for the same message and never end. A procedure that is already recorded is kept.
    if (old != AfxWndProc && !*pWnd->GetSuperWndProcAddr()) *pWnd->GetSuperWndProcAddr() = old;
  }
  return ::CallNextHookEx(ts.cbtHook, code, wParam, lParam);
}

// Replays the message as it was sent, taken from the thread state. A handler that changed its own
// arguments and then calls Default therefore still passes on the original values.
LRESULT DefaultProcess(CWnd* pWnd) {
  const MSG& m = State().lastSentMsg;
  return pWnd->DefWindowProc(m.message, m.wParam, m.lParam);
}

// Searches in two passes, so a direct child with the id wins over one nested deeper. With
// onlyPerm, a matching window that has no permanent object is passed over and the search goes on.
CWnd* DescendantById(HWND parent, int id, bool onlyPerm) {
  for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(c) == id) {
      CWnd* w = onlyPerm ? CWnd::FromHandlePermanent(c) : CWnd::FromHandle(c);
      if (w) return w;
    }
  }
  for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (CWnd* w = DescendantById(c, id, onlyPerm)) return w;
  return nullptr;
}

// A window's own children are visited right after it. With bOnlyPerm the message goes straight to
// the permanent object through AfxCallWndProc and not through the window's current procedure; the
// results are dropped in either case.
void SendToDescendants(HWND h, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  for (HWND c = ::GetTopWindow(h); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (bOnlyPerm) {
      if (CWnd* w = CWnd::FromHandlePermanent(c)) AfxCallWndProc(w, c, message, wParam, lParam);
    } else {
      ::SendMessageW(c, message, wParam, lParam);
    }
    if (bDeep && ::GetTopWindow(c)) SendToDescendants(c, message, wParam, lParam, bDeep, bOnlyPerm);
  }
}

// Returns TRUE if the style word changed. Bits are removed first and added second, so a bit named
// in both ends up set. For example, 0x50000000 with 0x10000000 removed and 0x00010000 added gives
// 0x40010000.
BOOL ModifyStyleOf(HWND h, int index, DWORD remove, DWORD add, UINT nFlags) {
  DWORD style = static_cast<DWORD>(::GetWindowLongW(h, index));
  DWORD next = (style & ~remove) | add;
  if (style == next) return FALSE;
  ::SetWindowLongW(h, index, static_cast<LONG>(next));
  // Windows keeps cached frame data, so a frame style shows its effect only after a call such as
  // this with SWP_FRAMECHANGED in nFlags. The fixed flags keep size, position, z-order and
  // activation as they are.
  if (nFlags) ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

// The test command UI of OnCommand: was the command disabled since?
class CTestCmdUI : public CCmdUI {
 public:
  // Starts as TRUE, so a command without an update handler counts as enabled.
  BOOL m_bEnabled = TRUE;
  void Enable(BOOL bOn) override {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
  }
  // The remaining setters do nothing, because there is no menu item or button behind this object.
  // An update handler can still call them freely while OnCommand asks about the enabled state.
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCTSTR) override {}
};

}  // namespace

// The class name that PreCreateWindow fills in when the caller gives none; the class is registered
// at that point.
const TCHAR* const _afxWnd = u"AfxWnd";

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// These entries sit at the root of the map chain, so they run when no derived class takes the
// message. The drawing, colour and scroll handlers offer the message to the control first; a
// derived handler that does not call its base cuts off that reflection.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_NCDESTROY()
  ON_WM_CTLCOLOR()
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// Stores the handle without entering it in a map, so FromHandle does not lead to this object.
// Attach is what makes the tie in both directions.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd) {}

// A permanent object takes its window with it. The messages sent during that destruction reach
// CWnd's own virtual methods, since the derived part is already gone by then, so a derived class
// that needs its handlers at that point must destroy the window earlier.
CWnd::~CWnd() {
  // The four constants hold z-order markers for SetWindowPos and not real windows, so there is
  // nothing to destroy or detach. The test also comes before any use of the thread state, which on
  // the main thread is gone before static objects are destroyed.
  if (this == &wndTop || this == &wndBottom || this == &wndTopMost || this == &wndNoTopMost) return;
  if (m_hWnd && !m_bTemporary) {
    if (FromHandlePermanent(m_hWnd) == this) {
      // the object goes before its window: the window goes too
      ::DestroyWindow(m_hWnd);
    }
    // Normally OnNcDestroy has already detached the object. If the window is still there, the
    // entry must go anyway, or the map would keep a pointer to a dead object.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) Detach();
  }
}

HWND CWnd::GetSafeHwnd() const {
  // The optimiser may assume that a this pointer is never null and drop the test below. Passing
  // the value through the empty asm statement hides where it came from, so the test stays.
  const CWnd* self = this;
  // the class library's callers ask null objects too
  asm("" : "+r"(self));
  return self ? self->m_hWnd : nullptr;
}

// ---- handle maps ---------------------------------------------------------------------------------------

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  qtafxui::ThreadState& ts = State();
  // The permanent map is asked first, because a temporary object for the same handle can still be
  // in the other map after Attach.
  auto p = ts.permanent.find(hWnd);
  if (p != ts.permanent.end()) return p->second;
  auto t = ts.temporary.find(hWnd);
  if (t != ts.temporary.end()) return t->second;
  // The new object belongs to the temporary map and lives until DeleteTempMap runs, so callers
  // must not keep the pointer beyond the current message.
  CWnd* w = qtafxui::NewTemporaryWnd(hWnd);
  w->m_hWnd = hWnd;
  w->m_bTemporary = true;
  ts.temporary.emplace(hWnd, w);
  return w;
}

// Never creates an object. Null means that no CWnd on this thread is attached to the window, which
// is how callers tell windows with their own class from those that were merely looked up.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  if (!hWnd) return nullptr;
  qtafxui::ThreadState& ts = State();
  auto p = ts.permanent.find(hWnd);
  return p == ts.permanent.end() ? nullptr : p->second;
}

void CWnd::DeleteTempMap() {
  qtafxui::ThreadState& ts = State();
  // While the lock count is above zero some code still relies on temporary pointers, so the whole
  // sweep is skipped and left to a later call.
  if (ts.tempMapLock > 0) return;
  // The entries are moved out first, so a destructor that looks up a handle finds a valid, empty
  // map and cannot disturb the loop.
  auto temps = std::move(ts.temporary);
  ts.temporary.clear();
  for (auto& [h, w] : temps) {
    w->m_hWnd = nullptr;
    delete w;
  }
}

// Enters the object as the permanent one for the handle and replaces an earlier entry if there is
// one. It does not touch the window procedure; SubclassWindow and the creation hook do that as a
// separate step.
BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew) return FALSE;
  qtafxui::ThreadState& ts = State();
  ts.permanent[hWndNew] = this;
  auto t = ts.temporary.find(hWndNew);
  if (t != ts.temporary.end()) {
    t->second->m_hWnd = nullptr;  // the temporary object is left empty until idle time
  }
  m_hWnd = hWndNew;
  m_bTemporary = false;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h) {
    qtafxui::ThreadState& ts = State();
    auto p = ts.permanent.find(h);
    // The entry is erased only while it still points to this object, since another CWnd may have
    // been attached to the same handle in the meantime.
    if (p != ts.permanent.end() && p->second == this) ts.permanent.erase(p);
  }
  m_hWnd = nullptr;
  return h;
}

// The object is attached before the procedure is swapped. In the other order, a message arriving
// in between would find no object and AfxWndProc would hand it to the system default instead of
// the control's own procedure.
BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC* super = GetSuperWndProcAddr();
  WNDPROC old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
  if (!*super && old != AfxWndProc) *super = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (!pParent) return FALSE;
  HWND h = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
  return h ? SubclassWindow(h) : FALSE;
}

// The old procedure has to be put back before Detach, which clears m_hWnd. Emptying the stored
// procedure lets a later SubclassWindow record the one it finds then. The window itself lives on,
// and its handle is returned.
HWND CWnd::UnsubclassWindow() {
  WNDPROC* super = GetSuperWndProcAddr();
  if (m_hWnd && *super) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*super));
  *super = nullptr;
  return Detach();
}

// ---- creation ----------------------------------------------------------------------------------------------

void AfxHookWindowCreate(CWnd* pWnd) {
  qtafxui::ThreadState& ts = State();
  // The hook is installed once per thread and stays in place. Setting wndInit is what arms it for
  // the next window created.
  if (!ts.cbtHook) ts.cbtHook = ::SetWindowsHookExW(WH_CBT, CbtFilterHook, nullptr, ::GetCurrentThreadId());
  ts.wndInit = pWnd;
}

// Disarms the hook without removing it. FALSE means that wndInit was still set, so the creation
// ended before the hook saw a window and the object was never attached.
BOOL AfxUnhookWindowCreate() {
  qtafxui::ThreadState& ts = State();
  if (ts.wndInit) {
    ts.wndInit = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL AfxRegisterClass(WNDCLASS* lpWndClass) {
  WNDCLASSW existing;
  // A class that is already registered under this name counts as success, and its existing
  // settings stay in force.
  if (::GetClassInfoW(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
  return ::RegisterClassW(lpWndClass) != 0;
}

// Builds the class name from the arguments, so equal arguments give the same class and the second
// call returns the stored name without registering again.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  static std::mutex mu;
  static std::set<std::u16string> names;
  char buf[128];
  snprintf(buf, sizeof buf, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(AfxGetInstanceHandle()), nClassStyle,
           static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
  std::u16string name(buf, buf + strlen(buf));
  // The set of names is shared by all threads, so the lookup, the insertion and the registration
  // run under one lock.
  std::lock_guard<std::mutex> g(mu);
  auto it = names.find(name);
  if (it != names.end()) return it->c_str();
  WNDCLASSW wc{};
  wc.style = nClassStyle;
  // The class needs no special procedure, because the creation hook replaces it with AfxWndProc
  // for windows made through CreateEx.
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hIcon = hIcon;
  wc.hCursor = hCursor;
  wc.hbrBackground = hbrBackground;
  // The returned pointer refers to the string inside the set. A std::set does not move its
  // elements on later insertions and nothing is erased here, so callers can keep the pointer.
  it = names.insert(name).first;
  wc.lpszClassName = it->c_str();
  AfxRegisterClass(&wc);
  return it->c_str();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) {
    // The initialiser of a local static runs once, even if several threads arrive together, so the
    // default class is registered on first need.
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
      wc.lpfnWndProc = ::DefWindowProcW;
      wc.hInstance = AfxGetInstanceHandle();
      wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
      wc.lpszClassName = _afxWnd;
      return AfxRegisterClass(&wc) != FALSE;
    }();
    (void)registered;
    cs.lpszClass = _afxWnd;
  }
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  // The fields follow the order of CREATESTRUCT, in which height comes before width and y before
  // x.
  CREATESTRUCT cs{lpParam, AfxGetInstanceHandle(), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                  static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
  // PreCreateWindow may change any field, so the creation below reads everything from cs and not
  // from the parameters. A refusal still ends in PostNcDestroy, where a self-deleting class frees
  // itself; the caller must then not use the object after FALSE.
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  AfxHookWindowCreate(this);
  HWND h = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
                             cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // If the hook did see the window and creation failed later, for instance because WM_CREATE
  // returned -1, WM_NCDESTROY has already led to PostNcDestroy. Calling it again here would run
  // the clean-up twice.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();  // the creation failed before the hook saw the window
  // Tests the local handle, because after a failure the object may already have deleted itself.
  return h != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  // The rectangle becomes a position and a size: {10, 20, 110, 70} gives x 10, y 20, width 100 and
  // height 50. For a child window Windows takes the menu argument as the control id, hence the
  // cast of nID.
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
  // WS_CHILD is always added, so this overload cannot make a top-level window. The context travels
  // as the creation parameter and can be read from lpCreateParams in WM_CREATE.
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  HWND h = m_hWnd;
  // Looked up before the call, because the object may be deleted during it. Afterwards the pointer
  // comparison comes first and m_hWnd is read only if this was not the permanent object.
  CWnd* perm = FromHandlePermanent(h);
  BOOL ok = ::DestroyWindow(h);
  // a permanent object was detached by OnNcDestroy (and may be gone); others let go here
  if (perm != this && m_hWnd == h) Detach();
  return ok;
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
  DWORD ex = GetExStyle();
  // With adjust type 0 the sunken client edge is left out of the calculation; other values keep
  // it. The menu bar is not counted in either case.
  if (nAdjustType == 0) ex &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, ex);
}

// The last message a window gets. The order matters: the thread's pointers are cleared, the
// default processing runs while the handle is still attached, then the object detaches, and
// PostNcDestroy comes last because it may delete the object.
void CWnd::OnNcDestroy() {
  if (CWinThread* t = AfxGetThread()) {
    if (t->m_pMainWnd == this) {
      // Losing the main window ends the message loop of the application thread, or of a thread
      // that has no thread procedure of its own. A worker thread with a procedure is not told to
      // quit.
      if (t == AfxGetApp() || t->m_pfnThreadProc == nullptr) ::PostQuitMessage(0);
      t->m_pMainWnd = nullptr;
    }
    if (t->m_pActiveWnd == this) t->m_pActiveWnd = nullptr;
  }
  // Remembered so that the code after Default can tell whether the procedure was changed
  // meanwhile. The stored one is put back only if it was not, so another subclass's own
  // restoration is not overwritten.
  WNDPROC proc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC));
  Default();
  if (m_hWnd && reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == proc) {
    WNDPROC super = *GetSuperWndProcAddr();
    if (super) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
  }
  Detach();
  PostNcDestroy();
}

// ---- the window procedure ------------------------------------------------------------------------------------

WNDPROC AfxGetAfxWndProc() { return AfxWndProc; }

// The pointer refers to the thread's slot and not to a copy. A nested message overwrites the slot
// until its dispatch ends, so copy the values if they are needed across a call that sends
// messages.
const MSG* AfxGetCurrentMessage() { return &State().lastSentMsg; }

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // Lets other code ask a window whether it is driven by this procedure; the answer is given even
  // when no object is attached.
  if (nMsg == WM_QUERYAFXWNDPROC) return 1;
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (!pWnd || pWnd->m_hWnd != hWnd) return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

// The common entry for every message that reaches a CWnd. It records the message for Default and
// for reflection, calls the virtual WindowProc and keeps CException from leaving the window
// procedure.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  qtafxui::ThreadState& ts = State();
  // Messages nest, since a handler can send others. Saving and restoring the record lets the outer
  // handler call Default afterwards and still get its own message.
  MSG saved = ts.lastSentMsg;
  ts.lastSentMsg = MSG{hWnd, nMsg, wParam, lParam, 0, {0, 0}};
  LRESULT lResult = 0;
  try {
    lResult = pWnd->WindowProc(nMsg, wParam, lParam);
  } catch (CException* e) {
    CWinThread* t = AfxGetThread();
    // Without a thread object the exception is turned into a failure code: -1 for WM_CREATE, which
    // makes the window creation fail, and 0 for other messages.
    lResult = t ? t->ProcessWndProcException(e, &ts.lastSentMsg) : (nMsg == WM_CREATE ? -1 : 0);
    e->Delete();
  }
  ts.lastSentMsg = saved;
  // a handler of WM_NCDESTROY that did not call the base: the object still
  // lets go of the window, so the map never keeps a dead handle
  if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd && pWnd->m_hWnd == hWnd) {
    pWnd->Detach();
    pWnd->PostNcDestroy();
  }
  return lResult;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  // The message map is tried first; whatever it leaves goes to the window's previous procedure or
  // the system default.
  if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC super = *GetSuperWndProcAddr();
  if (super) return ::CallWindowProcW(super, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() { return DefaultProcess(this); }

namespace {

// Walks from the most derived map towards the base, so a derived entry hides a base entry for the
// same message.
const AFX_MSGMAP_ENTRY* FindWindowEntry(const AFX_MSGMAP* map, UINT message) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    if (message < 0xC000) {
      if (const AFX_MSGMAP_ENTRY* e = CCmdTarget::FindMessageEntry(map->lpEntries, message, 0, 0)) return e;
    } else {
      // Registered messages get their number at run time, so their entries carry 0xC000 as a
      // marker and a pointer to the variable with the real number in nSig. The number is read at
      // dispatch, so the variable may be filled after the map was built.
      for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e)
        if (e->nMessage == 0xC000 && e->nCode == 0 && *reinterpret_cast<const UINT*>(e->nSig) == message) return e;
    }
  }
  return nullptr;
}

}  // namespace

// Dispatches one message through the map. FALSE means not handled, and WindowProc then runs the
// default processing; pResult is written only if the message was taken and may be null.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    if (pResult) *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    // A notification without a sender window cannot be reflected or routed, so it goes to the
    // default processing.
    if (!nm || !nm->hwndFrom || !OnNotify(wParam, lParam, &lResult)) return FALSE;
    if (pResult) *pResult = lResult;
    return TRUE;
  }
  // owner-drawn list items the parent's map does not take go back to the control
  if ((message == WM_COMPAREITEM || message == WM_DELETEITEM || message == WM_VKEYTOITEM ||
       message == WM_CHARTOITEM) && lParam && !FindWindowEntry(GetMessageMap(), message)) {
    // The first two messages name the control inside their structure, while the other two carry
    // its handle directly in lParam.
    HWND ctl = message == WM_COMPAREITEM   ? reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem
               : message == WM_DELETEITEM ? reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem
                                          : reinterpret_cast<HWND>(lParam);
    if (ctl && ReflectLastMsg(ctl, pResult)) return TRUE;
  }
  UINT lookup = message;
  UINT ctlType = 0;
  // Windows sends one colour message per control type, but the maps have a single WM_CTLCOLOR
  // entry. The type is the distance from the first message: WM_CTLCOLORSTATIC is 0x0138, minus
  // 0x0132 gives 6, which is CTLCOLOR_STATIC.
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    lookup = WM_CTLCOLOR;
    ctlType = message - WM_CTLCOLORMSGBOX;
  }
  const AFX_MSGMAP_ENTRY* e = FindWindowEntry(GetMessageMap(), lookup);
  if (!e) return FALSE;
  const MessageMapFunctions& mmf = e->pfn;
  // For a registered message nSig holds a pointer and not a signature, so the handler form with
  // both parameters and a result is fixed here.
  UINT_PTR sig = message >= 0xC000 ? AfxSig_l_w_l : e->nSig;
  // The coordinates are taken as signed values, because a monitor to the left of the primary one
  // has negative positions: a low word of 0xFFF6 must become -10 and not 65526.
  auto pt = [&] { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); };
  auto wnd = [](WPARAM w) { return CWnd::FromHandle(reinterpret_cast<HWND>(w)); };
  switch (sig) {
    case AfxSig_l_w_l: lResult = (this->*mmf.pfn_l_w_l)(wParam, lParam); break;
    case AfxSig_v_v: (this->*mmf.pfn_v_v)(); break;
    case AfxSig_i_CREATE: lResult = (this->*mmf.pfn_i_CREATE)(reinterpret_cast<LPCREATESTRUCT>(lParam)); break;
    case AfxSig_b_CREATE: lResult = (this->*mmf.pfn_b_CREATE)(reinterpret_cast<LPCREATESTRUCT>(lParam)); break;
    case AfxSig_v_u_ii: (this->*mmf.pfn_v_u_ii)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case AfxSig_v_ii: (this->*mmf.pfn_v_ii)(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); break;
    case AfxSig_v_up: (this->*mmf.pfn_v_up)(static_cast<UINT_PTR>(wParam)); break;
    case AfxSig_b_D: lResult = (this->*mmf.pfn_b_D)(CDC::FromHandle(reinterpret_cast<HDC>(wParam))); break;
    case AfxSig_v_u_p: (this->*mmf.pfn_v_u_p)(static_cast<UINT>(wParam), pt()); break;
    case AfxSig_b_u_s_p:
      lResult = (this->*mmf.pfn_b_u_s_p)(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), pt());
      break;
    case AfxSig_v_u_s_p: (this->*mmf.pfn_v_u_s_p)(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), pt()); break;
    case AfxSig_v_u_u_u: (this->*mmf.pfn_v_u_u_u)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case AfxSig_v_W: (this->*mmf.pfn_v_W)(wnd(wParam)); break;
    // Uses the same member type as the case above, but the window handle arrives in lParam.
    case AfxSig_v_W_l: (this->*mmf.pfn_v_W)(wnd(static_cast<WPARAM>(lParam))); break;
    case AfxSig_b_W_u_u: lResult = (this->*mmf.pfn_b_W_u_u)(wnd(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case AfxSig_l_p: lResult = (this->*mmf.pfn_l_p)(pt()); break;
    case AfxSig_v_b_NCCALC:
      (this->*mmf.pfn_v_b_NCCALC)(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
      break;
    case AfxSig_b_b: lResult = (this->*mmf.pfn_b_b)(static_cast<BOOL>(wParam)); break;
    case AfxSig_v_MINMAX: (this->*mmf.pfn_v_MINMAX)(reinterpret_cast<MINMAXINFO*>(lParam)); break;
    case AfxSig_v_b_u: (this->*mmf.pfn_v_b_u)(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); break;
    case AfxSig_v_u_u_SB:
      (this->*mmf.pfn_v_u_u_SB)(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
                                reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))));
      break;
    case AfxSig_v_W_p: (this->*mmf.pfn_v_W_p)(wnd(wParam), pt()); break;
    case AfxSig_hbr_D_W_u:
      lResult = reinterpret_cast<LRESULT>((this->*mmf.pfn_hbr_D_W_u)(
          CDC::FromHandle(reinterpret_cast<HDC>(wParam)), wnd(static_cast<WPARAM>(lParam)), ctlType));
      break;
    case AfxSig_hbr_D_u: {
      auto* ctl = reinterpret_cast<AFX_CTLCOLOR*>(lParam);
      lResult = reinterpret_cast<LRESULT>((this->*mmf.pfn_hbr_D_u)(CDC::FromHandle(ctl->hDC), ctl->nCtlType));
      if (!lResult) return FALSE;  // not handled: the parent's answer stands
      break;
    }
    case AfxSig_v_u_l: (this->*mmf.pfn_v_u_l)(static_cast<UINT>(wParam), lParam); break;
    case AfxSig_v_u_W_b:
      (this->*mmf.pfn_v_u_W_b)(LOWORD(wParam), wnd(static_cast<WPARAM>(lParam)), static_cast<BOOL>(HIWORD(wParam)));
      break;
    case AfxSig_i_W_u_u: lResult = (this->*mmf.pfn_i_W_u_u)(wnd(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case AfxSig_v_POS: (this->*mmf.pfn_v_POS)(reinterpret_cast<WINDOWPOS*>(lParam)); break;
    case AfxSig_v_b: (this->*mmf.pfn_v_b)(static_cast<BOOL>(wParam)); break;
    case AfxSig_v_b_dw: (this->*mmf.pfn_v_b_dw)(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam)); break;
    case AfxSig_u_v: lResult = (this->*mmf.pfn_u_v)(); break;
    case AfxSig_v_u_pr: (this->*mmf.pfn_v_u_pr)(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam)); break;
    case AfxSig_v_u_sz: (this->*mmf.pfn_v_u_sz)(static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam)); break;
    case AfxSig_v_i_DRAW:
      (this->*mmf.pfn_v_i_DRAW)(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      // These handlers return nothing, while Windows expects TRUE for a processed owner-draw
      // message, so the result is set here and in the three cases after it.
      lResult = TRUE;
      break;
    case AfxSig_v_i_MEASURE:
      (this->*mmf.pfn_v_i_MEASURE)(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_v_DRAW:
      (this->*mmf.pfn_v_DRAW)(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_v_MEASURE:
      (this->*mmf.pfn_v_MEASURE)(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      lResult = TRUE;
      break;
    case AfxSig_v_u_u: (this->*mmf.pfn_v_u_u)(LOWORD(wParam), static_cast<short>(HIWORD(wParam))); break;
    case AfxSig_v_M_u_b:
      (this->*mmf.pfn_v_M_u_b)(AfxMenuFromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam),
                               static_cast<BOOL>(HIWORD(lParam)));
      break;
    case AfxSig_v_u_u_hm:
      (this->*mmf.pfn_v_u_u_hm)(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
      break;
    case AfxSig_b_W_COPY:
      lResult = (this->*mmf.pfn_b_W_COPY)(wnd(wParam), reinterpret_cast<COPYDATASTRUCT*>(lParam));
      break;
    // Shares the member type of AfxSig_v_u_l but passes only the low word of wParam.
    case AfxSig_v_u_lp: (this->*mmf.pfn_v_u_l)(LOWORD(wParam), lParam); break;
    case AfxSig_v_D_u:
      (this->*mmf.pfn_v_D_u)(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), static_cast<UINT>(lParam));
      break;
    case AfxSig_l_u_u_M:
      lResult = (this->*mmf.pfn_l_u_u_M)(LOWORD(wParam), HIWORD(wParam),
                                         AfxMenuFromHandle(reinterpret_cast<HMENU>(lParam)));
      break;
    case AfxSig_v_M: (this->*mmf.pfn_v_M)(AfxMenuFromHandle(reinterpret_cast<HMENU>(wParam))); break;
    case AfxSig_v_M_u:
      (this->*mmf.pfn_v_M_u)(AfxMenuFromHandle(reinterpret_cast<HMENU>(wParam)), static_cast<UINT>(lParam));
      break;
    case AfxSig_v_u_W: (this->*mmf.pfn_v_u_W)(static_cast<UINT>(wParam), wnd(static_cast<WPARAM>(lParam))); break;
    default:
      // An unknown signature counts as not handled, so the default processing still runs.
      return FALSE;
  }
  if (pResult) *pResult = lResult;
  return TRUE;
}

// ---- commands, notifications, reflection -----------------------------------------------------------------------

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (!hWndCtrl) {
    // a menu item or an accelerator: a command that went disabled since is dropped
    if (nID == 0) return FALSE;
    CTestCmdUI state;
    state.m_nID = nID;
    // Asks the same route that the command itself will take. Returning TRUE for a disabled command
    // swallows it, so it does not reach the default processing either.
    OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    if (!state.m_bEnabled) return TRUE;
    nCode = CN_COMMAND;
  } else {
    // While this window is locked out, its controls' notifications are reported as handled without
    // running a handler.
    if (State().lockoutNotifyWindow == m_hWnd) return TRUE;
    if (ReflectLastMsg(hWndCtrl)) return TRUE;  // the control took it
    // Tested after the reflection, so a control with id 0 can still handle its own notification
    // although the parent cannot route it by id.
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  HWND hWndCtrl = nm->hwndFrom;
  UINT nID = static_cast<UINT>(nm->idFrom);
  int nCode = static_cast<int>(nm->code);
  if (State().lockoutNotifyWindow == m_hWnd) return TRUE;
  if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, nm};
  // The code and the message share one int: NM_CLICK is -2, its low word is 0xFFFE, and with
  // WM_NOTIFY, 0x004E, in the high word the result is 0x004EFFFE. This keeps notification codes
  // apart from the codes of WM_COMMAND.
  return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

// Offers the message being dispatched to the control that caused it. Only a permanent object is
// asked, and the message comes from the thread state, so this works only inside the handling of
// that message.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  CWnd* child = FromHandlePermanent(hWndChild);
  if (!child) return FALSE;
  return child->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  const MSG& m = State().lastSentMsg;
  return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Turns a message meant for the parent into one for the control itself. Adding WM_REFLECT_BASE
// keeps the two apart, so a control's handler for its own children is not run for messages about
// the control.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
      return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
      int nCode = HIWORD(wParam);
      // The id is 0 because a control's map entry is for itself and needs none. The qualified call
      // bypasses an override of OnCmdMsg in the control, so the reflected command does not travel
      // along that route.
      if (CCmdTarget::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
        if (pResult) *pResult = 1;
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      AFX_NOTIFY notify{pResult, nm};
      return CCmdTarget::OnCmdMsg(0, MAKELONG(static_cast<int>(nm->code), WM_REFLECT_BASE + WM_NOTIFY), &notify,
                                  nullptr);
    }
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // Bundles the device context and the type for the handler. The structure lives on the
        // stack, which is enough because the dispatch ends before this block is left.
        AFX_CTLCOLOR ctl{m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
        return CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), pResult);
      }
      return FALSE;
  }
}

// The control chooses its brush first. A null brush from it counts as not handled, and the default
// colours apply.
HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT) {
  LRESULT lResult = 0;
  if (pWnd && pWnd->SendChildNotifyLastMsg(&lResult)) return reinterpret_cast<HBRUSH>(lResult);
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_MENU) {
    // the menu's own object draws it (derived menus override DrawItem)
    if (CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem))) {
      menu->DrawItem(lpDrawItemStruct);
      return;
    }
  } else if (lpDrawItemStruct && ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
    return;
  }
  Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType == ODT_MENU) {
    // the menu being tracked for this window, else its menu bar; the
    // permanent object of the pop-up that holds the item measures it
    HMENU root = qtmenu::TrackingMenu(m_hWnd);
    if (!root) root = ::GetMenu(m_hWnd);
    qtmenu::MenuPtr holder;
    int pos;
    if (root && qtmenu::Locate(root, lpMeasureItemStruct->itemID, MF_BYCOMMAND, &holder, &pos)) {
      if (CMenu* menu = CMenu::FromHandlePermanent(holder->handle)) {
        menu->MeasureItem(lpMeasureItemStruct);
        return;
      }
    }
  } else if (lpMeasureItemStruct) {
    // Unlike WM_DRAWITEM, this message names the control only by its id, so the window is searched
    // for among the descendants.
    if (CWnd* child = DescendantById(m_hWnd, static_cast<int>(lpMeasureItemStruct->CtlID), true))
      if (child->SendChildNotifyLastMsg()) return;
  }
  Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  CWnd* bar = reinterpret_cast<CWnd*>(pScrollBar);
  // A null bar means the window's own scroll bar; there is no control to reflect to and the
  // default processing runs.
  if (bar && bar->SendChildNotifyLastMsg()) return;
  Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
  CWnd* bar = reinterpret_cast<CWnd*>(pScrollBar);
  if (bar && bar->SendChildNotifyLastMsg()) return;
  Default();
}

// ---- pre-translation, data exchange ------------------------------------------------------------------------------

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Gives each permanent window from the target upwards a chance to take the message before it is
// translated. The stop window is still asked before the walk ends; with a null stop the walk goes
// on until GetParent returns null.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
    if (CWnd* w = FromHandlePermanent(h))
      if (w->PreTranslateMessage(pMsg)) return TRUE;
    if (h == hWndStop) break;
  }
  return FALSE;
}

void AfxSetUpdateDataHandler(BOOL (*handler)(CWnd*, BOOL)) { g_updateData = handler; }

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) { return g_updateData ? g_updateData(this, bSaveAndValidate) : TRUE; }

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

// ---- modal loop ---------------------------------------------------------------------------------------------------

int CWnd::RunModalLoop(DWORD dwFlags) {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  // Showing is delayed until the queue is first empty, so that the window appears with its set-up
  // work done. A window that is already visible needs no such step.
  BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  HWND hWndParent = ::GetParent(m_hWnd);
  // The first flag marks the running loop and the second is what EndModalLoop clears. Both are
  // removed on every way out.
  m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
  MSG msg{};
  for (;;) {
    // The idle phase lasts until a message is waiting or the idle work is finished.
    while (bIdle && !qtafxui::PeekIdle(&msg)) {
      if (bShowIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      // The parent hears of the idle state while the idle count is 0. Counting happens in the next
      // statement, so further rounds of the same idle phase skip it unless MLF_NOKICKIDLE stops
      // the phase at once.
      if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && lIdleCount == 0)
        ::SendMessageW(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
      // The window does idle work in answer to WM_KICKIDLE and returns zero when it has nothing
      // more to do.
      if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++)) bIdle = FALSE;
    }
    do {
      if (!AfxPumpMessage()) {
        ::PostQuitMessage(0);
        // The pump met WM_QUIT. It is posted again so that the outer loops end as well, and -1
        // tells the caller that the dialog was not closed in the normal way.
        m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
        return -1;
      }
      const MSG* cur = AfxGetCurrentThreadMessage();
      // Either of these messages shows the window without waiting for idle, so it does not stay
      // hidden while the queue is kept busy.
      if (bShowIdle && cur && (cur->message == 0x118 || cur->message == WM_SYSKEYDOWN)) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      // Checked after each message, since any handler may have called EndModalLoop.
      if (!ContinueModal()) {
        m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
        return m_nModalResult;
      }
      if (cur && AfxIsIdleMessage(const_cast<MSG*>(cur))) {
        // A message that may have changed the state of the user interface starts a new idle phase
        // from count 0.
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (qtafxui::PeekIdle(&msg));
  }
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
  // The result is stored before the flag is cleared, because the loop returns it as soon as it
  // sees the flag gone.
  m_nModalResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    // The loop may be waiting for input, so an empty message wakes it to notice the cleared flag.
    PostMessage(WM_NULL);
  }
}

// ---- styles, relations, geometry, text -----------------------------------------------------------------------------

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleOf(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleOf(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleOf(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleOf(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

// An explicitly set owner takes precedence over the parent.
CWnd* CWnd::GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }

CWnd* CWnd::GetTopLevelParent() const {
  if (!m_hWnd) return nullptr;
  HWND h = m_hWnd;
  // Crosses both parent and owner links, so a control in an owned dialog leads to the window that
  // owns the dialog.
  for (HWND t; (t = ParentOwner(h)) != nullptr;) h = t;
  return FromHandle(h);
}

CWnd* CWnd::GetTopLevelOwner() const {
  if (!m_hWnd) return nullptr;
  HWND h = m_hWnd;
  // Follows owner links only. A child window has none, so for a child the result is the child
  // itself.
  for (HWND t; (t = ::GetWindow(h, GW_OWNER)) != nullptr;) h = t;
  return FromHandle(h);
}

CWnd* CWnd::GetParentOwner() const {
  if (!m_hWnd) return nullptr;
  HWND h = m_hWnd;
  while (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD) h = ::GetParent(h);
  // For a child this is the first ancestor that is not a child. A window that is not a child
  // itself gives its owner, or null if it has none.
  return FromHandle(h == m_hWnd ? ::GetWindow(h, GW_OWNER) : h);
}

CFrameWnd* CWnd::GetParentFrame() const {
  if (!m_hWnd) return nullptr;
  // Starts at the parent, so a frame does not find itself; GetTopLevelFrame relies on this to move
  // outwards.
  for (CWnd* p = GetParent(); p; p = p->GetParent())
    if (p->IsFrameWnd()) return reinterpret_cast<CFrameWnd*>(p);
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  if (!m_hWnd) return nullptr;
  // Starts with this window if it is a frame, then climbs until no frame is found further out. The
  // result is null if there is no frame at all.
  const CWnd* frame = IsFrameWnd() ? this : reinterpret_cast<CWnd*>(GetParentFrame());
  while (frame) {
    CWnd* up = reinterpret_cast<CWnd*>(frame->GetParentFrame());
    if (!up) break;
    frame = up;
  }
  return reinterpret_cast<CFrameWnd*>(const_cast<CWnd*>(frame));
}

// Finds an owner for a dialog: the given parent or else the main window, raised to its non-child
// ancestor.
CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
  HWND h = pParent ? pParent->m_hWnd : nullptr;
  if (!h) {
    CWnd* main = AfxGetMainWnd();
    h = main ? main->m_hWnd : nullptr;
  }
  while (h && (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) h = ::GetParent(h);
  // Written even when it is null. The caller gets the top window here, while the return value may
  // be a pop-up belonging to it.
  if (pWndTop) *pWndTop = h;
  // Using the last active pop-up places a new dialog above one that is already open.
  return h ? FromHandle(::GetLastActivePopup(h)) : nullptr;
}

// Converts the two corners as points, which works because left and top, like right and bottom, lie
// next to each other in a RECT.
void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  RECT me;
  GetWindowRect(&me);
  // The window is centred on area and kept inside bounds. For a child both are the parent's client
  // area; otherwise bounds is the work area and area is the owner if that is visible and not
  // minimised.
  RECT area, bounds;
  if (GetStyle() & WS_CHILD) {
    HWND p = ::GetParent(m_hWnd);
    ::GetClientRect(p, &area);
    bounds = area;
    ::MapWindowPoints(p, nullptr, reinterpret_cast<LPPOINT>(&area), 2);
    ::MapWindowPoints(p, nullptr, reinterpret_cast<LPPOINT>(&bounds), 2);
  } else {
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &bounds, 0);
    area = bounds;
    HWND owner = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &area);
  }
  int w = me.right - me.left, h = me.bottom - me.top;
  int x = (area.left + area.right) / 2 - w / 2;
  int y = (area.top + area.bottom) / 2 - h / 2;
  // With a work area from 0 to 1920, an owner from 100 to 300 and a width of 600, x is 200 - 300 =
  // -100 and becomes 0. The lower limit is applied last, so a window larger than the bounds keeps
  // its top left corner in view.
  x = std::max<int>(bounds.left, std::min<int>(x, bounds.right - w));
  y = std::max<int>(bounds.top, std::min<int>(y, bounds.bottom - h));
  POINT pos{x, y};
  // The calculation runs in screen coordinates, but a child is positioned relative to its parent's
  // client area.
  if (GetStyle() & WS_CHILD) ::ScreenToClient(::GetParent(m_hWnd), &pos);
  SetWindowPos(nullptr, pos.x, pos.y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowText(CString& rString) const {
  int n = GetWindowTextLength();
  // One more character than the text length leaves room for the terminator. The number actually
  // copied sets the final length, since it can be smaller than the announced one.
  std::u16string buf(static_cast<size_t>(n) + 1, u'\0');
  int got = ::GetWindowTextW(m_hWnd, buf.data(), n + 1);
  rString = CString(buf.c_str(), std::max(0, got));
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  HWND h = ::GetDlgItem(m_hWnd, nID);
  if (!h) {
    // A missing control gives an empty string and 0, so the caller does not see a value left over
    // from before.
    rString.Empty();
    return 0;
  }
  int n = ::GetWindowTextLengthW(h);
  std::u16string buf(static_cast<size_t>(n) + 1, u'\0');
  int got = ::GetWindowTextW(h, buf.data(), n + 1);
  rString = CString(buf.c_str(), std::max(0, got));
  return got;
}
