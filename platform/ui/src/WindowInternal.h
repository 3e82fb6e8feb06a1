// Internal side of the window half: the layer's state of each window (hung
// on the message core's window record), the surfaces of top-level windows,
// the per-thread input state, and the helpers the window sources share.
// Private to platform/ui.
#pragma once

#include "GdiInternal.h"
#include "MessageCore.h"
#include "Resources.h"
#include "Threads.h"
#include "WindowInput.h"
#include "WindowPaint.h"

#include <QImage>
#include <QRegion>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QWindow;

namespace qtui {

// One lock for the window layer's state (tree, geometry, update regions,
// input state). Never held while a message is sent or a hook runs.
std::recursive_mutex& UiLock();
#define QTUI_LOCK std::lock_guard<std::recursive_mutex> qtuiLock_(::qtui::UiLock())

// A top-level window's pixels and the Qt window that shows them.
struct Surface {
  HWND top = nullptr;
  QImage image;              // the window's size, RGB32; painted by the windows' threads
  std::mutex frontLock;
  QImage front;              // what the Qt window shows (copied from image on present)
  QWindow* window = nullptr;  // a SurfaceWindow; lives on the Qt thread
  QRegion pendingPresent;    // surface coordinates
  bool presentQueued = false;
  unsigned presents = 0;      // presents that copied pixels (tests)
  bool shown = false;
};
using SurfacePtr = std::shared_ptr<Surface>;

struct WinState {
  HWND hwnd = nullptr;
  DWORD tid = 0;
  // tree
  HWND parent = nullptr;        // child windows
  HWND owner = nullptr;         // top-level windows
  bool ownsWindows = false;     // some window was given this one as owner
  std::vector<HWND> children;   // z-order, top first
  size_t siblingHint = 0;       // where it last stood among its siblings (checked before use)
  // geometry: the window rectangle relative to the parent's client area
  // (screen coordinates for top-level windows) and the client rectangle
  // relative to the window's top-left corner
  RECT rect{0, 0, 0, 0};
  RECT client{0, 0, 0, 0};
  RECT normal{0, 0, 0, 0};      // restored position (WINDOWPLACEMENT)
  bool hasNormal = false;
  POINT minPos{-1, -1}, maxPos{-1, -1};
  bool restoreToMax = false;
  // life
  bool creating = false;
  bool abortCreate = false;
  bool destroying = false;
  WNDPROC innerProc = nullptr;  // the procedure the creation shim forwards to
  // painting
  QRegion update;               // client coordinates
  bool erase = false;
  bool ncDirty = false;
  bool internalPaint = false;
  bool noRedraw = false;
  bool shownInactive = false;   // shown without activation and not activated since
  bool ncActive = false;        // the caption shows active
  UINT paintCount = 0;
  // paint tracking: whether the window needs painting (update region, frame
  // or internal paint), and how many windows of its subtree, itself
  // included, do; kept by TrackPaintLocked and the tree's changes
  bool paintTracked = false;
  int paintBelow = 0;
  HRGN windowRgn = nullptr;
  HMENU sysMenu = nullptr;      // the window's own system menu, once asked for
  // the caption button held down by the default frame handling (HT code)
  int pressedButton = 0;
  std::map<std::u16string, HANDLE> props;
  COLORREF layerKey = 0;
  BYTE layerAlpha = 255;
  DWORD layerFlags = 0;
  SurfacePtr surface;           // top-level windows once shown
  std::shared_ptr<void> controlData;  // a standard control's state (its extra bytes point at it)
  std::atomic<bool> gone{false};  // taken out of the registry (the window is being destroyed)
};
using WinPtr = std::shared_ptr<WinState>;

// The layer's hooks are installed when the library loads.
void EnsureWindowLayer();

WinPtr State(HWND h);
// The record's styles (KernelLock inside).
DWORD Style(HWND h);
DWORD ExStyle(HWND h);
// Changes style bits without messages.
void ChangeStyleBits(HWND h, DWORD add, DWORD remove);
DWORD ThreadOf(HWND h);
bool IsTopLevel(HWND h);
HWND TopLevelOf(HWND h);
HWND DesktopHwnd();  // 0 until GetDesktopWindow made it

// Geometry helpers (UiLock inside). Screen coordinates.
POINT WindowOrigin(HWND h);
POINT ClientOrigin(HWND h);
RECT WindowRectScreen(HWND h);
RECT ClientRectScreen(HWND h);
// The window's top-left within its top-level window's surface.
QPoint SurfaceOffset(HWND h);
bool Visible(HWND h);  // IsWindowVisible
// Children in z-order (top first), copied.
std::vector<HWND> ChildrenOf(HWND h);
std::vector<HWND> TopLevels();
const std::vector<HWND>& TopLevelsLocked();  // UiLock held

// The window under a screen point (see WindowFromPoint); with sendHitTest
// the calling thread's windows answer WM_NCHITTEST, *hit gets the code.
HWND WindowFromPointCore(POINT pt, bool sendHitTest, int* hit);
HWND WindowFromPointIn(HWND w, POINT pt, bool sendHitTest, int* hit);

// Internal SetWindowPos with control over activation.
BOOL SetWindowPosCore(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags);

// ---- painting (WindowPaint.cpp) --------------------------------------------------------------
// Invalidates (RDW_ flags) a region in client coordinates; none = all.
void InvalidateWindow(HWND h, const std::optional<QRegion>& clientRgn, UINT flags);
// Recomputes whether the threads have windows to paint.
void RefreshPaintPending(DWORD tid);
// Brings a window's paint tracking in step after its update region, frame
// or internal-paint state changed (UiLock held).
void TrackPaintLocked(WinState& st);
// Adds delta to the tracked counts of h and its ancestors, as a subtree
// with that many windows to paint joins (+) or leaves (-) the tree at h
// (UiLock held). The roots with windows to paint are kept in a set.
void AddPaintCountLocked(HWND h, int delta);
// Puts a window whose place in the tree changed in that set or takes it out
// (UiLock held).
void UpdatePaintRootLocked(HWND h);
// The visible part of a window in surface coordinates (whole: window area,
// else client area), with its clipping of children and siblings.
QRegion VisibleRegion(HWND h, bool whole, bool clipChildren, bool clipSiblings);
// A DC over a window (whole window or client area).
HDC MakeWindowDC(HWND h, bool whole, std::optional<QRegion> extraSurfaceClip, bool clipChildren,
                 bool clipSiblings);
// Copies the changed part of a surface to its Qt window.
void Present(const SurfacePtr& s, const QRegion& surfaceRgn);
// Whether what is shown has the surface's size (false after a resize until
// the next present).
bool PresentedWhole(const SurfacePtr& s);
void PresentWindow(HWND h);
// Creates or resizes the surface of a shown top-level window.
void EnsureSurface(HWND top);
void ResizeSurface(HWND top);
// Lets go of a surface whose window went away (its Qt window is deleted).
void ReleaseSurface(const SurfacePtr& s);
void SyncSurfaceWindow(HWND top);  // geometry and visibility of the Qt window
void TitleSurfaceWindow(HWND top);  // the Qt window's title from the window's text
// The layer has answered the window system's minimise or restore (followed or
// refused it): the Qt window takes the layer's state again.
void EndIconNews(HWND top);
// Re-aims the live DCs of a top-level window after its geometry changed.
void RetargetWindowDCs(HWND top);
// The default WM_PAINT/WM_ERASEBKGND/WM_PRINT processing.
LRESULT DefPaintMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);

// Drawn-text records of windows (TextRecord.cpp): a WM_PAINT of a client
// region takes the window's texts there away; a destroyed window's go.
void ClearPaintedTexts(HWND h, const QRegion& clientRgn);
void ForgetWindowTexts(HWND h);

// ---- non-client area (NonClient.cpp) ---------------------------------------------------------
struct NcLayout {
  int frameX = 0, frameY = 0;   // border widths
  int captionH = 0;
  bool caption = false, toolWindow = false;
  RECT captionRect{};           // window coordinates
  RECT closeBtn{}, maxBtn{}, minBtn{}, sysMenu{};
  RECT vscroll{}, hscroll{}, sizeGrip{};
  RECT client{};                // window coordinates
};
NcLayout ComputeNcLayout(HWND h);
// The default non-client calculation: shrinks a window rectangle to the
// client rectangle.
void DefaultNcCalc(DWORD style, DWORD exStyle, RECT* rc);
void PaintDefaultFrame(HWND h, HDC windowDc);
LRESULT DefWindowProcUi(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
// Fills the system's default MINMAXINFO and sends WM_GETMINMAXINFO.
void QueryMinMax(HWND h, MINMAXINFO* mmi);
void GetMaximizedRect(HWND h, RECT* rc, MINMAXINFO* mmi);

// ---- input (WindowInput.cpp) ---------------------------------------------------------------------
struct RawInput {
  // Placed: the window system moved or sized the window (rect; down: while
  // the layer had it maximised); Iconify: it minimised (down) or restored it;
  // Maximize: it maximised (down) or restored it
  enum Kind { Mouse, Wheel, Leave, Key, Ime, Activate, Close, Placed, Iconify, Maximize } kind = Mouse;
  HWND top = nullptr;
  UINT message = 0;       // mouse: WM_MOUSEMOVE, WM_xBUTTONDOWN/UP
  POINT pt{0, 0};         // screen
  UINT buttons = 0;       // MK_ buttons after the event
  UINT mods = 0;          // MK_SHIFT, MK_CONTROL
  int delta = 0;
  bool horizontal = false;
  UINT vk = 0;
  bool down = false, autoRepeat = false, keypad = false, right = false;
  // Key: the modifiers the window system held at the key (kHeld bits; kHeldUnknown: not told)
  static constexpr UINT kHeldAlt = 1, kHeldControl = 2, kHeldShift = 4, kHeldUnknown = ~0u;
  UINT held = kHeldUnknown;
  std::u16string text;
  RECT rect{0, 0, 0, 0};  // Placed: screen
};
// Qt's modifiers as RawInput's kHeld bits.
UINT HeldBits(Qt::KeyboardModifiers held);
// Queues an input event for the thread that owns `top` (or holds the
// capture) and wakes it. Any thread.
void QueueRawInput(RawInput in);
// The layer's side of a move or size the window system made (UI thread);
// `maximized`: the place is for the layer's maximised state.
void FollowWindowSystemPlacement(HWND top, const RECT& rc, bool maximized);
// Whether a window manager places maximised windows (not on the offscreen platform).
bool WindowSystemMaximizes();
// Feeds the calling thread's next event into its queue; true when one was.
bool FeedOneInput();
bool HasRawInput(DWORD tid);
// The next time a hover notice is due for the thread (UINT64_MAX: none),
// and posting it when due.
uint64_t HoverDue(DWORD tid);
void CheckHover();
// What a look at the queue has to do for the thread, read under one hold of the
// layer's lock: a hover notice is due, raw input waits to be fed.
void PendingLookWork(DWORD tid, bool* hoverDue, bool* rawInput);
// Window-layer bookkeeping when a window goes away or is hidden/disabled.
void ForgetWindowInput(HWND h);
// The window of the group of a root owner that was active last (nullptr: none yet).
HWND LastActiveOfGroup(HWND hRootOwner);
// kind: 0 hidden (or minimised), 1 disabled, 2 destroyed.
void OnWindowHiddenOrDisabled(HWND h, int kind);
void TranslateKeyMessage(const MSG* msg, BOOL* result);
POINT CursorPosNow();
void SetCursorPosNow(POINT pt);
// Asynchronous key state from Qt (any thread).
void NoteAsyncKey(UINT vk, bool down);
// Called when the Qt window of a surface gets the focus from the system.
void SurfaceActivated(HWND top);
// Activation (click: WA_CLICKACTIVE); returns the previous active window.
HWND ActivateWindow(HWND h, bool click);
// The window SetFocus is giving the focus to while it activates that window's
// top-level window (null otherwise): that activation does not place the focus itself.
HWND FocusBeingSet();
// Asks the window system to activate a surface's Qt window.
void RequestSurfaceActivation(HWND top);

// ---- window scroll bars (ScrollBar.cpp) --------------------------------------------------------------
// Paints a window's bar (arrows, track and thumb) into its window DC.
void PaintWindowScrollBar(HWND h, HDC windowDc, bool vertical);
// The press on a window's bar (HTVSCROLL/HTHSCROLL): tracks the mouse until
// it goes up, sending WM_VSCROLL/WM_HSCROLL to the window.
void TrackWindowScrollBar(HWND h, int hit, POINT ptScreen);

// ---- caret (Caret.cpp) ----------------------------------------------------------------------------
// The calling thread's caret is taken off the screen while hWnd (or a
// window around it) paints or scrolls, and put back afterwards.
void CaretBeforePaint(HWND h);
void CaretAfterPaint(HWND h);

// ---- threads and Qt (UiPump.cpp) --------------------------------------------------------------------
// Installs the layer's wait hooks for the calling thread (the Qt thread's
// wait processes Qt events).
void EnsureThreadHooks();
bool IsQtThread();
// Runs fn on the Qt thread (at once when called there).
// Queues fn for the Qt thread's event processing.
void RunOnQtThread(std::function<void()> fn);
// Runs fn at once on the Qt thread, else queues it.
void RunOnQtThreadNow(std::function<void()> fn);

// ---- key codes (WindowInput.cpp) ----------------------------------------------------------------
UINT VkFromQtKey(int key, bool keypad);
int QtKeyFromVk(UINT vk);
// The characters a key types on the US layout (shift: the shifted ones).
std::u16string UsLayoutText(UINT vk, bool shift, bool capsLock);

// ---- hooks (WindowManager.cpp) --------------------------------------------------------------------
// Calls the calling thread's hooks of a kind; *any tells whether one ran.
LRESULT CallHooks(int idHook, int code, WPARAM wParam, LPARAM lParam, bool* any = nullptr);
bool HasHooks(int idHook);
// SendMessage with the WH_CALLWNDPROC hooks of the sender's thread.
LRESULT SendWithHooks(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
// The message core's hooks: WH_CALLWNDPROC for sent messages, WH_GETMESSAGE
// for retrieved ones, and the look at Qt's events of each PeekMessage.
void SendingHook(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, BOOL sameThread);
void RetrievedHook(MSG* m, BOOL remove);
void LookHook();

}  // namespace qtui
