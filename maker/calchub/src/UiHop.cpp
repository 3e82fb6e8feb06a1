/*
 * Carries work and notices from any thread to the thread that built the hop, using the Windows
 * message queue. A table pairs frame messages with data-change kinds and is read in both
 * directions. Post tries the main window and falls back on a message-only window, whose WndProc
 * finds its CUiHop through a pointer kept in the window itself. Closures travel as heap pointers
 * in kMsgRun, and whoever takes that message off the queue frees them.
 */
#include "UiHop.h"

#include <mutex>

#include "Threads.h"

namespace calchub {
namespace {

struct T_KindMessage {
  UINT uiMsg;
  int iKind;
  int iRule;  // 0 always, 1 when wParam, 2 when wParam and 0 <= lParam < 3, 3 when both, 4 when wParam >= 0
};

// The frame's table: message -> kind.
const T_KindMessage kTable[] = {
    {0x609, 29, 0}, {0x60A, 31, 0}, {0x60B, 31, 0}, {0x613, 24, 1}, {0x615, 28, 1}, {0x616, 13, 2},
    {0x617, 11, 1}, {0x618, 33, 3}, {0x619, 12, 1}, {0x61A, 10, 1}, {0x61B, 22, 0}, {0x61C, 25, 1},
    {0x61D, 23, 1}, {0x622, 17, 0}, {0x623, 18, 0}, {0x624, 14, 0}, {0x625, 16, 0}, {0x626, 15, 0},
    {0x627, 26, 0}, {0x62E, 36, 1}, {0x62F, 37, 1}, {0x630, 39, 1}, {0x631, 38, 1}, {0x632, 40, 0},
    {0x633, 41, 1}, {0x634, 42, 1}, {0x635, 43, 4}, {0x636, 32, 1}, {0x637, 34, 0}, {0x638, 35, 0},
    {0x642, 21, 0}, {0x643, 20, 0}, {0x644, 19, 0},
};

const char16_t* kClassName = u"CalchubHopWindow";

void RegisterHopClass(WNDPROC proc) {
  static std::once_flag once;
  std::call_once(once, [proc] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = kClassName;
    // Room for the CUiHop pointer, which the constructor, destructor and WndProc reach at index 0.
    wc.cbWndExtra = sizeof(void*);
    RegisterClassW(&wc);
  });
}

}  // namespace

// The first row wins when a kind has several messages: 31 stands at 0x60A and 0x60B, so it gives
// 0x60A.
UINT MessageOfKind(int iKind) {
  for (const T_KindMessage& e : kTable)
    if (e.iKind == iKind) return e.uiMsg;
  return 0;
}

// A known message whose parameters break its rule also gives 0: 0x616 with a non-zero wParam gives
// 13 for lParam 2, but 0 for lParam 3.
int KindOfMessage(UINT uiMsg, WPARAM wParam, LPARAM lParam) {
  for (const T_KindMessage& e : kTable) {
    if (e.uiMsg != uiMsg) continue;
    switch (e.iRule) {
      case 1:
        if (!wParam) return 0;
        break;
      case 2:
        if (!wParam || lParam < 0 || lParam >= 3) return 0;
        break;
      case 3:
        if (!wParam || !lParam) return 0;
        break;
      case 4:
        // WPARAM is unsigned, so without the cast a -1 would never test below zero.
        if (static_cast<LONG_PTR>(wParam) < 0) return 0;
        break;
      default:
        break;
    }
    return e.iKind;
  }
  return 0;
}

CUiHop::CUiHop(std::function<LRESULT(UINT, WPARAM, LPARAM)> handler)
    : m_dwUiThread(GetCurrentThreadId()), m_Handler(std::move(handler)) {
  RegisterHopClass(&CUiHop::WndProc);
  m_hWnd = CreateWindowExW(0, kClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  // Messages sent while the window is being created find the slot still 0 and go to
  // DefWindowProcW.
  if (m_hWnd) SetWindowLongPtrW(m_hWnd, 0, reinterpret_cast<LONG_PTR>(this));
}

CUiHop::~CUiHop() {
  if (!m_hWnd) return;
  // The slot is cleared first, so messages that DestroyWindow sends can't reach the handler of an
  // object being destroyed.
  SetWindowLongPtrW(m_hWnd, 0, 0);
  DropPending(nullptr);
  DestroyWindow(m_hWnd);
}

bool CUiHop::OnUiThread() const { return GetCurrentThreadId() == m_dwUiThread; }

HWND CUiHop::Target() const {
  HWND h = m_hMain.load();
  return (h && IsWindow(h)) ? h : m_hWnd;
}

bool CUiHop::Post(UINT uiMsg, WPARAM wParam, LPARAM lParam) const {
  // the post itself finds whether the main window is still there: one look-up a message
  if (HWND h = m_hMain.load(); h && h != m_hWnd) {
    if (PostMessageW(h, uiMsg, wParam, lParam)) return true;
    if (GetLastError() != ERROR_INVALID_WINDOW_HANDLE) return false;  // a full queue stays a failure
  }
  return PostMessageW(m_hWnd, uiMsg, wParam, lParam) != FALSE;
}

bool CUiHop::PostTo(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) const {
  if (hWnd && IsWindow(hWnd) && PostMessageW(hWnd, uiMsg, wParam, lParam)) return true;
  return Post(uiMsg, wParam, lParam);
}

void CUiHop::RunOnUi(std::function<void()> f) {
  if (OnUiThread()) {
    f();
    return;
  }
  RunLater(std::move(f));
}

void CUiHop::RunLater(std::function<void()> f) {
  auto* p = new std::function<void()>(std::move(f));
  // Once posted, the closure belongs to the queue: WndProc or DropPending deletes it.
  if (!PostMessageW(m_hWnd, kMsgRun, 0, reinterpret_cast<LPARAM>(p))) delete p;
}

void CUiHop::DropPending(const std::function<void(UINT, WPARAM, LPARAM)>& drop) {
  if (!m_hWnd) return;
  MSG msg;
  while (PeekMessageW(&msg, m_hWnd, 0, 0, PM_REMOVE)) {
    if (msg.message == kMsgRun)
      delete reinterpret_cast<std::function<void()>*>(msg.lParam);
    else if (drop)
      drop(msg.message, msg.wParam, msg.lParam);
  }
}

LRESULT CALLBACK CUiHop::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CUiHop*>(GetWindowLongPtrW(hWnd, 0));
  if (uiMsg == kMsgRun) {
    auto* f = reinterpret_cast<std::function<void()>*>(lParam);
    // Without an owner the closure is not run, but it is still deleted.
    if (f && self) (*f)();
    delete f;
    return 0;
  }
  if (self && self->m_Handler && (uiMsg >= WM_USER || uiMsg == WM_TIMER)) return self->m_Handler(uiMsg, wParam, lParam);
  return DefWindowProcW(hWnd, uiMsg, wParam, lParam);
}

}  // namespace calchub
