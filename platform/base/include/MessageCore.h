// The message core: per-thread message queues, window handles with a window
// procedure and an owning thread, window classes, posting and sending,
// message retrieval and dispatch, timers, registered messages.
//
// Queues. Each thread gets a queue on its first use of the message functions
// (or when something is posted to it). Retrieval order is Windows': messages
// SENT from other threads are answered first (by GetMessage, PeekMessage, and
// by a thread that is itself blocked in SendMessage), then posted messages in
// the order they were posted, then WM_QUIT, then WM_PAINT (from the window
// layer), then WM_TIMER. A queue holds at most 10,000 posted messages
// (PostMessage then fails with ERROR_NOT_ENOUGH_QUOTA). wParam and lParam
// travel untouched, so pointers can be handed across threads.
//
// Windows. An HWND here is a WindowRecord in a process-wide table; its value
// fits in 32 bits and is never reused. Without a window layer every window is
// a hidden window that only handles messages (parent HWND_MESSAGE makes it a
// message-only window as on Windows). Windows of a thread that ends are
// destroyed without messages; messages sent to them are answered with 0.
//
// Timers. SetTimer works for any window and for the thread (hwnd NULL); the
// WM_TIMER of a timer is made when the queue has nothing else to give, at most
// one at a time per timer (missed periods coalesce), on the layer's clock.
// DispatchMessage calls a TIMERPROC only for a live timer of that proc.
//
// Integration with the window layer (platform/ui):
// - qtbase::SetWindowLayerHooks installs the visible-window implementation:
//   CreateWindowEx of non-message-only windows, a creation hook before
//   WM_NCCREATE (where a CBT-style hook attaches a CWnd), DestroyWindow,
//   DefWindowProc, TranslateMessage, WM_PAINT generation, styles through
//   SetWindowLongPtr, and the cursor position for MSG.pt. The layer keeps its
//   state per window in a WindowExtension hung on the WindowRecord, and
//   builds windows with CreateWindowCore/DestroyWindowCore (or the lower
//   AllocWindowHandle/ReleaseWindowHandle), so every HWND is one handle.
// - qtbase::SetThreadWaitHooks lets a thread that runs Qt's event loop (the UI
//   thread) block inside GetMessage, WaitMessage, MsgWaitForMultipleObjects
//   and SendMessage through its own wait function (e.g. processing Qt events
//   with QEventLoop::WaitForMoreEvents), and be woken through its wake
//   function when a message is posted or sent to it, a timer is set or an
//   object it waits for is signalled.
// - qtbase::PostQueueMessage puts input messages (with their own time, point
//   and QS_ kind) into a thread's queue; qtbase::SetPaintPending tells the
//   core that a thread has windows to paint (QS_PAINT).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "KernelObject.h"
#include "WinMessages.h"

// ---- types -----------------------------------------------------------------------------
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *PMSG, *NPMSG, *LPMSG;

typedef struct tagWNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
} WNDCLASSW, *PWNDCLASSW, *LPWNDCLASSW;
typedef WNDCLASSW WNDCLASS;
typedef LPWNDCLASSW LPWNDCLASS;

typedef struct tagWNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXW, *PWNDCLASSEXW, *LPWNDCLASSEXW;
typedef WNDCLASSEXW WNDCLASSEX;
typedef LPWNDCLASSEXW LPWNDCLASSEX;

typedef struct tagCREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTW, *LPCREATESTRUCTW;
typedef CREATESTRUCTW CREATESTRUCT;
typedef LPCREATESTRUCTW LPCREATESTRUCT;

typedef struct tagCOPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  PVOID lpData;
} COPYDATASTRUCT, *PCOPYDATASTRUCT;

// ---- constants -----------------------------------------------------------------------------
#define HWND_MESSAGE ((HWND)(LONG_PTR)-3)
#define HWND_BROADCAST ((HWND)(LONG_PTR)0xffff)
#define MAKEINTATOM(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#ifndef CW_USEDEFAULT
#define CW_USEDEFAULT ((int)0x80000000)
#endif

#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_USERDATA (-21)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA GWLP_USERDATA
#define GWL_ID GWLP_ID
#define GWL_HINSTANCE GWLP_HINSTANCE
#define GWL_HWNDPARENT GWLP_HWNDPARENT

#define GCLP_MENUNAME (-8)
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HCURSOR (-12)
#define GCLP_HICON (-14)
#define GCLP_HMODULE (-16)
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCLP_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCW_ATOM (-32)
#define GCLP_HICONSM (-34)

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_ALLPOSTMESSAGE 0x0100
#define QS_RAWINPUT 0x0400
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY | QS_RAWINPUT)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE)

#define MWMO_WAITALL 0x0001
#define MWMO_ALERTABLE 0x0002
#define MWMO_INPUTAVAILABLE 0x0004

#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002
#define SMTO_NOTIMEOUTIFNOTHUNG 0x0008
#define SMTO_ERRORONEXIT 0x0020

#define ISMEX_NOSEND 0x00000000
#define ISMEX_SEND 0x00000001
#define ISMEX_NOTIFY 0x00000002
#define ISMEX_CALLBACK 0x00000004
#define ISMEX_REPLIED 0x00000008

#define USER_TIMER_MINIMUM 0x0000000A
#define USER_TIMER_MAXIMUM 0x7FFFFFFF

#ifndef ERROR_CANNOT_FIND_WND_CLASS
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#endif
#ifndef ERROR_CLASS_HAS_WINDOWS
#define ERROR_CLASS_HAS_WINDOWS 1412L
#endif
#ifndef ERROR_INVALID_INDEX
#define ERROR_INVALID_INDEX 1413L
#endif
#ifndef ERROR_NOT_ENOUGH_QUOTA
#define ERROR_NOT_ENOUGH_QUOTA 1816L
#endif
#ifndef ERROR_INVALID_MESSAGE
#define ERROR_INVALID_MESSAGE 1002L
#endif

// ---- classes ------------------------------------------------------------------------------
// One class name space per process; names compare case-insensitively.
ATOM RegisterClassW(const WNDCLASSW* lpWndClass);
ATOM RegisterClassExW(const WNDCLASSEXW* lpWndClass);  // cbSize must be sizeof(WNDCLASSEXW)
BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance);
BOOL GetClassInfoW(HINSTANCE hInstance, LPCWSTR lpClassName, LPWNDCLASSW lpWndClass);
BOOL GetClassInfoExW(HINSTANCE hInstance, LPCWSTR lpszClass, LPWNDCLASSEXW lpwcx);
int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount);
ULONG_PTR GetClassLongPtrW(HWND hWnd, int nIndex);
ULONG_PTR SetClassLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
#define RegisterClass RegisterClassW
#define RegisterClassEx RegisterClassExW
#define UnregisterClass UnregisterClassW
#define GetClassInfo GetClassInfoW
#define GetClassInfoEx GetClassInfoExW
#define GetClassName GetClassNameW
#define GetClassLongPtr GetClassLongPtrW
#define SetClassLongPtr SetClassLongPtrW

// ---- windows ------------------------------------------------------------------------------
// WM_NCCREATE (FALSE: creation fails), WM_NCCALCSIZE, WM_CREATE (-1: the
// window is destroyed and creation fails). ERROR_CANNOT_FIND_WND_CLASS for an
// unknown class.
HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
inline HWND CreateWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth,
                          int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  return CreateWindowExW(0, lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent, hMenu, hInstance,
                         lpParam);
}
// WM_DESTROY, then WM_NCDESTROY; the handle is invalid afterwards. Only the
// owning thread may destroy a window (else FALSE, ERROR_ACCESS_DENIED).
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Extra bytes are addressed by byte offsets >= 0 (ERROR_INVALID_INDEX past
// cbWndExtra). The setters return the previous value and clear the last error.
LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
LONG GetWindowLongW(HWND hWnd, int nIndex);
LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong);
#define CreateWindowEx CreateWindowExW
#define CreateWindow CreateWindowW
#define DefWindowProc DefWindowProcW
#define CallWindowProc CallWindowProcW
#define GetWindowLongPtr GetWindowLongPtrW
#define SetWindowLongPtr SetWindowLongPtrW
#define GetWindowLong GetWindowLongW
#define SetWindowLong SetWindowLongW

// ---- posting and sending -------------------------------------------------------------------
// FALSE with ERROR_INVALID_WINDOW_HANDLE for a window that does not exist.
// hWnd NULL posts a thread message to the calling thread; HWND_BROADCAST
// posts to every top-level window of this process.
BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// FALSE with ERROR_INVALID_THREAD_ID for a thread the layer does not know.
BOOL PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
// Same thread: a direct call. Another thread: blocks until the owner has
// answered; meanwhile the sender answers messages sent to it. HWND_BROADCAST
// sends to every top-level window of this process in turn and returns 0.
LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Nonzero on success with the answer in *lpdwResult; 0 with ERROR_TIMEOUT
// when the time runs out (or the owner is hung, with SMTO_ABORTIFHUNG: not in
// a message function for 5 s), 0 with ERROR_INVALID_WINDOW_HANDLE when the
// window goes away first.
LRESULT SendMessageTimeoutW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                            DWORD_PTR* lpdwResult);
// Another thread: queued as a sent message without waiting for the answer.
BOOL SendNotifyMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL ReplyMessage(LRESULT lResult);
BOOL InSendMessage();
DWORD InSendMessageEx(LPVOID lpReserved);
void PostQuitMessage(int nExitCode);
#define PostMessage PostMessageW
#define PostThreadMessage PostThreadMessageW
#define SendMessage SendMessageW
#define SendMessageTimeout SendMessageTimeoutW
#define SendNotifyMessage SendNotifyMessageW

// ---- retrieving and dispatching -------------------------------------------------------------
// hWnd: NULL any message of the thread, (HWND)-1 thread messages only, else
// that window and its descendants. Range 0, 0: all messages.
// GetMessage: 0 for WM_QUIT, -1 for a bad window or a null MSG.
BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Waits until something new is in the queue (since the last look).
BOOL WaitMessage();
// WAIT_OBJECT_0 + nCount when input of wakeMask is in the queue (new since
// the last look, or any with MWMO_INPUTAVAILABLE); otherwise as
// WaitForMultipleObjects. At most MAXIMUM_WAIT_OBJECTS - 1 handles.
DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask);
DWORD MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds, DWORD dwWakeMask,
                                  DWORD dwFlags);
LRESULT DispatchMessageW(const MSG* lpMsg);
// The window layer's keyboard translation; FALSE without one.
BOOL TranslateMessage(const MSG* lpMsg);
// HIWORD: QS_ kinds in the queue; LOWORD: kinds added since the last look.
DWORD GetQueueStatus(UINT flags);
BOOL GetInputState();
LONG GetMessageTime();
DWORD GetMessagePos();
#define GetMessage GetMessageW
#define PeekMessage PeekMessageW
#define DispatchMessage DispatchMessageW

// 0xC000 to 0xFFFF; the same (case-insensitive) name gives the same number.
UINT RegisterWindowMessageW(LPCWSTR lpString);
#define RegisterWindowMessage RegisterWindowMessageW

// ---- timers ---------------------------------------------------------------------------------
// uElapse is clamped to USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM ms. A window
// timer replaces one of the same window and id; a thread timer (hWnd NULL)
// gets a new id unless nIDEvent names an existing thread timer.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// ---- the layer's interface for the window layer --------------------------------------------------
namespace qtbase {

// True while this thread's DispatchMessageW is inside the procedure of that message (the same window,
// message and parameters): a pre-translation reached from its own handling must not dispatch it again.
bool IsBeingDispatched(const MSG& Msg);

// The window layer's state of one window (derive from it).
class WindowExtension {
 public:
  virtual ~WindowExtension();
};

struct ClassRecord;
struct MessageQueue;

// One window. The fields below hwnd/threadId change under KernelLock() only;
// read them through the Win32 functions, or under KernelLock().
struct WindowRecord {
  HWND hwnd = nullptr;
  DWORD threadId = 0;
  bool messageOnly = false;
  bool alive = true;
  bool destroying = false;
  std::shared_ptr<ClassRecord> cls;
  WNDPROC wndProc = nullptr;
  HINSTANCE hInstance = nullptr;
  HWND parent = nullptr;  // kept by the window layer (SetWindowParentLink); used for message filters
  HWND owner = nullptr;   // GWLP_HWNDPARENT of a top-level window
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::vector<BYTE> extra;  // cbWndExtra bytes
  std::u16string text;
  std::shared_ptr<WindowExtension> ext;
  // the owner thread's queue (the core's own), so a post skips the look-up by id
  std::shared_ptr<MessageQueue> queue;
};

struct WindowLayerHooks {
  // CreateWindowEx of every window whose parent is not HWND_MESSAGE.
  HWND (*createWindow)(CREATESTRUCTW* cs) = nullptr;
  // On the creating thread right after the handle exists, before WM_NCCREATE.
  void (*windowCreating)(HWND hwnd, CREATESTRUCTW* cs) = nullptr;
  // DestroyWindow (after the owner-thread check).
  BOOL (*destroyWindow)(HWND hwnd) = nullptr;
  // DefWindowProc; may fall back on DefWindowProcCore.
  LRESULT (*defWindowProc)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = nullptr;
  BOOL (*translateMessage)(const MSG* msg) = nullptr;
  // Gives the next WM_PAINT for the filter (hwnd as GetMessage's), called
  // while SetPaintPending(thread, true) is in force and nothing else is due.
  BOOL (*getPaintMessage)(HWND filter, MSG* msg, BOOL remove) = nullptr;
  // SetWindowLongPtr of indices the layer handles (styles...): TRUE when it
  // did, with the previous value in *previous.
  BOOL (*setWindowLong)(HWND hwnd, int index, LONG_PTR value, LONG_PTR* previous) = nullptr;
  // The cursor position in screen coordinates, for MSG.pt.
  void (*cursorPos)(POINT* pt) = nullptr;
  // On the calling thread at each PeekMessage, before the queue is looked
  // at: the layer moves its pending input into the queue there, so loops
  // that only peek get their input.
  void (*look)() = nullptr;
  // On the receiving thread just before a sent message reaches the window
  // procedure (sameThread: sent by the owner thread itself).
  void (*sending)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, BOOL sameThread) = nullptr;
  // Each message GetMessage or PeekMessage retrieves (remove: PM_REMOVE),
  // before it is returned; the hook may change it.
  void (*retrieved)(MSG* msg, BOOL remove) = nullptr;
};
// Installs the hooks (copied); null removes them.
void SetWindowLayerHooks(const WindowLayerHooks* hooks);

struct ThreadWaitHooks {
  // Wakes the thread out of wait(). Called from any thread, possibly with
  // KernelLock() held: it must not block or call into the layer. A wake()
  // that comes before wait() makes the next wait() return at once.
  void (*wake)(void* context) = nullptr;
  // Blocks until wake() or the qtclock deadline (UINT64_MAX: none), doing
  // the thread's own event processing meanwhile; may return early.
  void (*wait)(void* context, uint64_t deadlineMs) = nullptr;
  void* context = nullptr;
};
// For the calling thread; null removes them.
void SetThreadWaitHooks(const ThreadWaitHooks* hooks);

// The record of a live window, or null.
std::shared_ptr<WindowRecord> WindowFromHandle(HWND hwnd);
// The live windows owned by a thread.
std::vector<HWND> ThreadWindows(DWORD threadId);
// Records the parent used by message filters (the window layer's tree).
void SetWindowParentLink(HWND hwnd, HWND parent);

// The default creation sequence (class lookup, handle, creation hook,
// WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE) with the layer's extension attached.
HWND CreateWindowCore(CREATESTRUCTW* cs, std::shared_ptr<WindowExtension> ext);
// The default destruction: WM_DESTROY, WM_NCDESTROY, handle released.
BOOL DestroyWindowCore(HWND hwnd);
// The core's default message processing (text, WM_CLOSE, WM_NCCREATE...).
LRESULT DefWindowProcCore(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Lower level: enters a filled-in record (threadId: the calling thread) into
// the table; and removes a window (its posted messages and timers dropped,
// messages sent to it answered with 0), without messages.
HWND AllocWindowHandle(std::shared_ptr<WindowRecord> rec);
void ReleaseWindowHandle(HWND hwnd);

// Puts a message with its own time and point into a thread's queue, counted
// as the given QS_ kind (QS_KEY, QS_MOUSEMOVE, QS_MOUSEBUTTON, QS_POSTMESSAGE).
BOOL PostQueueMessage(DWORD threadId, const MSG& msg, UINT qsKind);
// Whether a thread has windows to paint (QS_PAINT); wakes it when set.
void SetPaintPending(DWORD threadId, bool pending);
// Wakes a thread's message wait so it looks at its queue again.
void WakeThreadQueue(DWORD threadId);

}  // namespace qtbase
