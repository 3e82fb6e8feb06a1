// The embedded browser as the program and the frame's windows reach it:
// term_web installs the hooks when it loads. AppExit runs once at the
// program's exit, after the main window has gone; MakeBrowser puts a browser
// on the address into a window (a child filling the rectangle) and returns
// its handle, null when there is no browser; NewStockList takes a new-share
// list answer (the JSON text and the list flag) that reached the frame.
// The rest are the frame's web windows: its F10 command, a view's (or link
// group's) merch change, a news page as a featured-news tab and a web
// window of its commands (false: not taken, the frame's own window shows
// it), the start of the user's work (the advertisement windows), and moves
// and sizes of the frame's window.
// UI thread only.
#pragma once

#include <vector>

#include "AfxString.h"
#include "WinDef.h"

class CGmtTime;
class CIoViewBase;
class CMerch;
class CMerchKey;
struct T_UserNoteInfo;
class CWnd;

struct T_WebHooks {
  void (*pfnAppExit)() = nullptr;
  HWND (*pfnMakeBrowser)(HWND hParent, const RECT& rc, const CString& StrUrl) = nullptr;
  void (*pfnNewStockList)(const char* pszJson, bool bListed) = nullptr;
  void (*pfnWebF10)() = nullptr;
  void (*pfnViewMerchChanged)(CIoViewBase* pView, CMerch* pMerch) = nullptr;
  bool (*pfnShowNewsTab)(const CString& StrTitle, const CString& StrUrl) = nullptr;
  bool (*pfnOpenWebWindow)(const CString& StrTitleS, const CString& StrTitleT, const CString& StrUrl,
                           const RECT& rc) = nullptr;
  void (*pfnSessionStarted)(CWnd* pFrame) = nullptr;
  void (*pfnFrameMoved)() = nullptr;
  // Command 2314 "基本数据": the finance-data dialog for a merch (or none).
  void (*pfnShowFinanceData)(CMerch* pMerch) = nullptr;
  // The single today-comment window on an address (title, size, background).
  void (*pfnShowTodayComment)(const CString& StrTitle, const CString& StrUrl, const RECT& rc, DWORD dwBack) = nullptr;
  // A page's news view led to an address; the news-information address with a query.
  void (*pfnNavigateNewsView)(CIoViewBase* pView, const CString& StrUrl) = nullptr;
  CString (*pfnNewsInfoUrl)(const CString& StrQuery) = nullptr;
  // A page's "CloseCefCell": closes the windows that host the browser
  // windows of the browser id (all for -1); the number asked to close.
  int (*pfnCloseBrowserHosts)(int iBrowserId) = nullptr;
  // The hourly rights refresh: started with the user's work, stopped at
  // log-out (a stop waits for its worker).
  void (*pfnRightsRefresh)(bool bStart) = nullptr;
  // The note pad in the container bar (mode 1 notes, 0 landmines) and the
  // investment diary, each with an optional time to select and view.
  void (*pfnShowNotePad)(int iMode, const CGmtTime* pTime, CIoViewBase* pView) = nullptr;
  void (*pfnShowDiary)(int iMode, const CGmtTime* pTime, CIoViewBase* pView) = nullptr;
  // The diary's notes of a merch, oldest first (read from its files on first use).
  void (*pfnQueryUserNotes)(const CMerchKey& Key, std::vector<T_UserNoteInfo>& aNotes) = nullptr;
};
void SetWebHooks(const T_WebHooks& Hooks);
const T_WebHooks& GetWebHooks();
