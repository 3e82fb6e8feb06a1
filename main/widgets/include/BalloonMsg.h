// Balloon messages: a short notice (title, text, icon) in a balloon tool-tip
// at a point of the screen, each in a user-interface thread of its own that
// ends by itself after 3 seconds of showing, when the asking thread's focus,
// active or capture window changes, on the tool-tip's pop notice, or on
// CloseAllBalloonMsg. With balloon tips switched off the notice shows in the
// terminal's prompt box instead.
//
// Thread contract: the callers' thread only creates a balloon thread
// suspended, fills it, clears the close-all flag and resumes it. The balloon
// thread owns its window, tool-tip and text buffer and destroys them itself
// before its thread object goes. Shared afterwards: the close-all flag and
// the live count (atomics) and the owner's thread id (read only).
#pragma once

#include "AfxWin.h"
#include "GuiThreadInfo.h"

#include <atomic>

#define BALLOON_SHOW_MS 3000
#define BALLOON_TIMER_MS 30

BOOL IsBalloonTipEnabled();
void ShowBalloonMsg(CString StrTitle, CString StrText, int iIcon, POINT* pt);
void StartBalloonMsg(LPCTSTR lpszTitle, LPCTSTR lpszText, const POINT* pt, int iIcon);
void ShowBalloonMsgRes(UINT nTitleId, UINT nTextId, POINT* pt, int iIcon);
void ShowBalloonMsgAtWnd(LPCTSTR lpszTitle, LPCTSTR lpszText, CWnd* pWnd, int iIcon);
void ShowBalloonMsgAtWndRes(UINT nTitleId, UINT nTextId, CWnd* pWnd, int iIcon);
void CloseAllBalloonMsg();
// The balloons still running, and waiting (on the layer's clock) until none
// is: owners call it before they go, so no balloon thread outlives them.
int GetBalloonMsgCount();
BOOL WaitAllBalloonMsgEnded(DWORD dwTimeoutMs);

// What ended the last balloon, for the curious (and for tests).
enum class BalloonEnd { None, Timer, Pop, CloseAll, OwnerChanged };
struct BalloonLastEnd {
  BalloonEnd reason = BalloonEnd::None;
  unsigned ticks = 0;
};
BalloonLastEnd GetLastBalloonEnd();

class CBalloonMsgWnd : public CWnd {
 public:
  CBalloonMsgWnd();
  ~CBalloonMsgWnd() override;
  virtual BOOL Create(CWnd* pParent);
  virtual BOOL OnToolTipNeedText(NMHDR* pNMHDR, LRESULT* pResult);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL IsTipVisible() const;
  void End(BalloonEnd reason);

  CString m_StrTitle, m_StrText;
  int m_iIcon = 0;
  bool m_bHasPos = false;
  POINT m_ptPos{0, 0};

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()

  CToolTipCtrl m_tip;
  UINT_PTR m_nTimer = 0;
  unsigned m_nTicks = 0;
  char16_t* m_pText = nullptr;
  bool m_bEnded = false;
};

class CBalloonMsgThread : public CWinThread {
  DECLARE_DYNCREATE(CBalloonMsgThread)

 public:
  CBalloonMsgThread();
  ~CBalloonMsgThread() override;
  BOOL InitInstance() override;
  BOOL OnIdle(LONG lCount) override;
  int ExitInstance() override;
  virtual void GetOwnerGuiInfo(GUITHREADINFO* pInfo);

  DWORD m_dwOwnerThread = 0;
  CBalloonMsgWnd m_wnd;
  GUITHREADINFO m_ownerGui{};
};
