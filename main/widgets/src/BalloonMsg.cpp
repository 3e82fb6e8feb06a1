/*
 * Shows a balloon tip on a thread of its own, or a message box when the user's Explorer setting
 * turns balloon tips off. The Show functions settle on a screen point and hand over to
 * StartBalloonMsg, which fills a suspended CBalloonMsgThread and lets it run. That thread's window
 * owns the tooltip; a timeout, a pop, a close request or a change in the owner's GUI state leads
 * to End, which quits the thread's message loop. The globals carry the close request, the live
 * count, the last end and the thread handles between threads.
 */
#include "BalloonMsg.h"

#include "Clock.h"
#include "GuiThreadInfo.h"
#include "MessageBoxFront.h"
#include "Registry.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {
// Set by CloseAllBalloonMsg and polled by the balloon threads in OnIdle; no thread is signalled
// directly.
std::atomic<bool> g_closeAll{false};
std::atomic<int> g_live{0};
std::mutex g_lastLock;
BalloonLastEnd g_last;
// the balloon threads not yet seen to end: a thread goes on after its last balloon
// is counted out (its object is deleted, its thread state torn down)
std::mutex g_threadsLock;
std::vector<HANDLE> g_threads;

// Sweeps out the threads that have already ended before it adds the new handle, so the list does
// not grow with every balloon shown. The zero timeout only tests a thread and does not wait for
// it.
void KeepBalloonThread(HANDLE h) {
  std::lock_guard<std::mutex> g(g_threadsLock);
  for (auto it = g_threads.begin(); it != g_threads.end();) {
    if (WaitForSingleObject(*it, 0) == WAIT_OBJECT_0) {
      CloseHandle(*it);
      it = g_threads.erase(it);
    } else {
      ++it;
    }
  }
  g_threads.push_back(h);
}

// Turns the balloon's icon number into a message box flag for the fallback. 2 and unknown numbers
// both give the warning icon.
UINT IconType(int icon) {
  switch (icon) {
    case 0: return 0;
    case 1: return MB_ICONINFORMATION;
    case 3: return MB_ICONERROR;
    default: return MB_ICONWARNING;
  }
}

CString LoadRes(UINT id) {
  // The zeroed buffer makes a missing string come back empty; text beyond 1023 characters is cut
  // off.
  WCHAR buf[1024] = {};
  LoadStringW(AfxGetResourceHandle(), id, buf, 1024);
  return CString(buf);
}
}  // namespace

BOOL IsBalloonTipEnabled() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", 0, KEY_READ,
                    &key) != ERROR_SUCCESS)
    return TRUE;
  DWORD v = 0, type = 0, size = sizeof(v);
  const LSTATUS st = RegQueryValueExW(key, u"EnableBalloonTips", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
  RegCloseKey(key);
  // Balloons count as enabled unless a four-byte value could be read and is zero, so a missing key
  // or value means TRUE.
  if (st != ERROR_SUCCESS || size != sizeof(v)) return TRUE;
  return v != 0;
}

void StartBalloonMsg(LPCTSTR lpszTitle, LPCTSTR lpszText, const POINT* pt, int iIcon) {
  const CString title = lpszTitle ? lpszTitle : u"";
  const CString text = lpszText ? lpszText : u"";
  if (!IsBalloonTipEnabled()) {
    // Title and text share one box, parted by a blank line; an empty title adds no leading
    // newlines.
    CString all = title;
    if (!title.IsEmpty()) all += u"\n\n";
    all += text;
    LgPromptBox(all, IconType(iIcon));
    return;
  }
  // Created suspended so that the fields below are filled in before InitInstance can read them.
  auto* t = static_cast<CBalloonMsgThread*>(
      AfxBeginThread(RUNTIME_CLASS(CBalloonMsgThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
  if (!t) return;
  t->m_dwOwnerThread = GetCurrentThreadId();
  t->m_bAutoDelete = TRUE;
  t->m_wnd.m_StrTitle = title;
  t->m_wnd.m_StrText = text;
  t->m_wnd.m_iIcon = iIcon;
  if (pt) {
    t->m_wnd.m_bHasPos = true;
    t->m_wnd.m_ptPos = *pt;
  }
  // The auto-deleted thread object closes its own handle when it goes, so waiting for the thread
  // needs a duplicate that outlives the object.
  HANDLE own = nullptr;
  if (DuplicateHandle(GetCurrentProcess(), t->m_hThread, GetCurrentProcess(), &own, 0, FALSE, DUPLICATE_SAME_ACCESS))
    KeepBalloonThread(own);
  // A close request left over from earlier would end the new balloon at its first idle pass.
  g_closeAll = false;
  // Counted before the thread runs, so the decrement in ExitInstance cannot come first. After
  // ResumeThread the object may delete itself, and t must not be used again.
  ++g_live;
  t->ResumeThread();
}

void ShowBalloonMsg(CString StrTitle, CString StrText, int iIcon, POINT* pt) {
  POINT p{0, 0};
  if (pt)
    p = *pt;
  else
    GetCursorPos(&p);
  // A null pt means the cursor position. A point with a negative coordinate shows nothing.
  if (p.x >= 0 && p.y >= 0) StartBalloonMsg(StrTitle, StrText, &p, iIcon);
}

void ShowBalloonMsgRes(UINT nTitleId, UINT nTextId, POINT* pt, int iIcon) {
  ShowBalloonMsg(LoadRes(nTitleId), LoadRes(nTextId), iIcon, pt);
}

void ShowBalloonMsgAtWnd(LPCTSTR lpszTitle, LPCTSTR lpszText, CWnd* pWnd, int iIcon) {
  if (pWnd && ::IsWindow(pWnd->GetSafeHwnd())) {
    CRect rc;
    pWnd->GetWindowRect(&rc);
    POINT c = rc.CenterPoint();
    if (!IsBalloonTipEnabled()) pWnd->SetFocus();
    ShowBalloonMsg(lpszTitle, lpszText, iIcon, &c);
  } else {
    ShowBalloonMsg(lpszTitle, lpszText, iIcon, nullptr);
  }
}

void ShowBalloonMsgAtWndRes(UINT nTitleId, UINT nTextId, CWnd* pWnd, int iIcon) {
  ShowBalloonMsgAtWnd(LoadRes(nTitleId), LoadRes(nTextId), pWnd, iIcon);
}

void CloseAllBalloonMsg() { g_closeAll = true; }

int GetBalloonMsgCount() { return g_live; }

// Waits in two stages against one deadline: first for the live count to reach zero, then for the
// threads themselves. It does not ask balloons to close, so call CloseAllBalloonMsg first to avoid
// waiting out their display time. After a timeout the remaining handles stay listed for a later
// call.
BOOL WaitAllBalloonMsgEnded(DWORD dwTimeoutMs) {
  const uint64_t deadline = qtclock::DeadlineAfter(dwTimeoutMs);
  while (g_live > 0) {
    if (qtclock::NowMs() >= deadline) return FALSE;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // and their threads have ended, so nothing of theirs runs after this returns
  std::lock_guard<std::mutex> g(g_threadsLock);
  while (!g_threads.empty()) {
    const uint64_t now = qtclock::NowMs();
    // With the deadline at 5000 and now at 4700 this gives 300; past the deadline it gives 0, a
    // bare test. The cap keeps a long wait from becoming INFINITE.
    const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(std::min<uint64_t>(deadline - now, 0xFFFFFFF0u));
    if (WaitForSingleObject(g_threads.back(), left) != WAIT_OBJECT_0) return FALSE;
    CloseHandle(g_threads.back());
    g_threads.pop_back();
  }
  return TRUE;
}

BalloonLastEnd GetLastBalloonEnd() {
  std::lock_guard<std::mutex> g(g_lastLock);
  return g_last;
}

// ---- the window --------------------------------------------------------------------------------------------
BEGIN_MESSAGE_MAP(CBalloonMsgWnd, CWnd)
ON_WM_CREATE()
ON_WM_SETCURSOR()
ON_WM_TIMER()
END_MESSAGE_MAP()

CBalloonMsgWnd::CBalloonMsgWnd() = default;

CBalloonMsgWnd::~CBalloonMsgWnd() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
  delete[] m_pText;
}

BOOL CBalloonMsgWnd::Create(CWnd* pParent) {
  static LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
  POINT p;
  ::GetCursorPos(&p);
  // A 20 by 20 popup centred on the cursor: at (300, 200) it spans 290 to 310 and 190 to 210.
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, cls, u"RWNBalloonParent", WS_POPUP, p.x - 10, p.y - 10, 20, 20,
                  pParent ? pParent->GetSafeHwnd() : nullptr, nullptr);
}

int CBalloonMsgWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_tip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON);
  TOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  // A tracking tool appears and moves only on request, hence the TTM_TRACKPOSITION and
  // TTM_TRACKACTIVATE messages below.
  ti.uFlags = TTF_TRACK;
  ti.hwnd = m_hWnd;
  ti.uId = 1;
  GetClientRect(&ti.rect);
  // The text is not stored here; the tooltip asks for it with TTN_NEEDTEXTW, which OnNotify passes
  // to OnToolTipNeedText.
  ti.lpszText = LPSTR_TEXTCALLBACK;
  m_tip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  m_tip.SendMessage(TTM_SETTITLE, static_cast<WPARAM>(m_iIcon), reinterpret_cast<LPARAM>(m_StrTitle.GetString()));
  if (m_bHasPos) m_tip.SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(m_ptPos.x, m_ptPos.y));
  m_tip.SendMessage(TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  m_nTimer = SetTimer(1, BALLOON_TIMER_MS, nullptr);
  return 0;
}

BOOL CBalloonMsgWnd::IsTipVisible() const {
  return ::IsWindow(m_tip.GetSafeHwnd()) && ::IsWindowVisible(m_tip.GetSafeHwnd());
}

// Must be called on the balloon's own thread, because PostQuitMessage reaches only the calling
// thread's queue. The first reason is the one recorded in g_last.
void CBalloonMsgWnd::End(BalloonEnd reason) {
  if (m_bEnded) return;  // ends once, whichever way comes first
  m_bEnded = true;
  {
    std::lock_guard<std::mutex> g(g_lastLock);
    g_last = BalloonLastEnd{reason, m_nTicks};
  }
  if (m_nTimer) KillTimer(m_nTimer);
  m_nTimer = 0;
  ::PostQuitMessage(0);
}

void CBalloonMsgWnd::OnTimer(UINT_PTR nIDEvent) {
  // Ticks count only while the tip is on screen, so the display time starts when it becomes
  // visible.
  if (nIDEvent != 1 || !IsTipVisible()) return;
  ++m_nTicks;
  if (BALLOON_TIMER_MS * m_nTicks >= BALLOON_SHOW_MS) End(BalloonEnd::Timer);
}

BOOL CBalloonMsgWnd::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  return TRUE;
}

BOOL CBalloonMsgWnd::OnToolTipNeedText(NMHDR* pNMHDR, LRESULT* pResult) {
  // Setting a maximum width lets the tooltip break the text into several lines.
  m_tip.SetMaxTipWidth(250);
  auto* di = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
  if ((di->uFlags & TTF_IDISHWND) && pNMHDR->idFrom == reinterpret_cast<UINT_PTR>(m_hWnd)) return FALSE;
  if (m_StrText.IsEmpty()) return FALSE;
  // The tooltip reads the text through this pointer after the handler returns, so the buffer
  // belongs to the window and lives until the next request or the destructor.
  delete[] m_pText;
  const size_t n = static_cast<size_t>(m_StrText.GetLength());
  m_pText = new (std::nothrow) char16_t[n + 1];
  if (!m_pText) return FALSE;
  std::memcpy(m_pText, m_StrText.GetString(), n * sizeof(char16_t));
  m_pText[n] = 0;
  di->lpszText = m_pText;
  if (pResult) *pResult = 0;
  return TRUE;
}

BOOL CBalloonMsgWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (nm && nm->hwndFrom == m_tip.GetSafeHwnd()) {
    if (nm->code == TTN_NEEDTEXTW) return OnToolTipNeedText(nm, pResult);
    if (nm->code == TTN_POP) {
      End(BalloonEnd::Pop);
      return TRUE;
    }
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CBalloonMsgWnd::PreTranslateMessage(MSG* pMsg) {
  if (::IsWindow(m_tip.GetSafeHwnd())) m_tip.RelayEvent(pMsg);
  return CWnd::PreTranslateMessage(pMsg);
}

// ---- the thread --------------------------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CBalloonMsgThread, CWinThread)

CBalloonMsgThread::CBalloonMsgThread() = default;
CBalloonMsgThread::~CBalloonMsgThread() = default;

BOOL CBalloonMsgThread::InitInstance() {
  m_pMainWnd = &m_wnd;
  // When InitInstance returns FALSE, MFC still calls ExitInstance, so the live count is brought
  // down on this path too.
  if (!m_wnd.Create(nullptr)) return FALSE;
  m_wnd.ShowWindow(SW_SHOWNOACTIVATE);
  return TRUE;
}

void CBalloonMsgThread::GetOwnerGuiInfo(GUITHREADINFO* pInfo) {
  pInfo->cbSize = sizeof(GUITHREADINFO);
  ::GetGUIThreadInfo(m_dwOwnerThread, pInfo);
}

BOOL CBalloonMsgThread::OnIdle(LONG lCount) {
  if (g_closeAll) {
    m_wnd.End(BalloonEnd::CloseAll);
    return FALSE;
  }
  if (m_wnd.IsTipVisible()) {
    // The first pass with a visible tip takes the baseline, and it is taken again while the owner
    // has no focus window. Later passes compare against it.
    if (!m_ownerGui.hwndFocus) {
      GetOwnerGuiInfo(&m_ownerGui);
    } else {
      GUITHREADINFO now{};
      GetOwnerGuiInfo(&now);
      if (now.hwndFocus != m_ownerGui.hwndFocus || now.hwndActive != m_ownerGui.hwndActive ||
          now.hwndCapture != m_ownerGui.hwndCapture ||
          ((now.flags ^ m_ownerGui.flags) & ~static_cast<DWORD>(GUI_CARETBLINKING)) != 0)
        m_wnd.End(BalloonEnd::OwnerChanged);
    }
  }
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  CWinThread::OnIdle(lCount);
  return FALSE;
}

int CBalloonMsgThread::ExitInstance() {
  // the windows go on this thread, before the thread object
  if (::IsWindow(m_wnd.GetSafeHwnd())) m_wnd.DestroyWindow();
  m_pMainWnd = nullptr;
  const int r = CWinThread::ExitInstance();
  // Counted out only after the window is destroyed, so a zero count tells a waiter that no balloon
  // window is left.
  --g_live;
  return r;
}
