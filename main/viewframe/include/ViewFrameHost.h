// What the view framework asks of the main frame and the document. The main
// frame implements it and installs itself with CViewFrameHost::Set; without
// a host every view falls back to its own window (visibility, no groups, no
// frame commands). The defaults below are those fallbacks.
#pragma once

#include "AfxWin.h"

class CAbsCenterManager;
class CIoViewBase;
class CIoViewManager;
class CMerch;
class CQintorView;

class CViewFrameHost {
 public:
  virtual ~CViewFrameHost() = default;

  // The one host, null when there is none.
  static CViewFrameHost* Get() { return s_pHost; }
  static void Set(CViewFrameHost* pHost) { s_pHost = pHost; }
  // What the page's Enter key opens for a K-line view under its cross cursor
  // (the history trend of the bar there); the library that has it installs it.
  using ViewOpener = int (*)(CIoViewBase* pView);
  static void SetHistoryTrendOpener(ViewOpener f) { s_pHistoryTrend = f; }
  static ViewOpener GetHistoryTrendOpener() { return s_pHistoryTrend; }

  // ---- the frame window ----
  virtual CMDIFrameWnd* GetMDIFrame() { return nullptr; }

  // ---- the document ----
  virtual CAbsCenterManager* GetDocCenterManager() { return nullptr; }
  virtual int GetDocStyleIndex() { return 0; }
  // The document's compact number style (K/M/B texts of Hong Kong merchs); 0 without a document.
  virtual DWORD GetDocNumberStyle() { return 0; }
  // The path of a merch's weight file (kind 0) from the data-file service;
  // empty when there is none.
  virtual CString GetWeightFilePath(int iMarketId, const CString& StrCode) { return CString(); }

  // ---- the registered views and their link groups ----
  virtual int TakeViewNumber() { return 0; }
  virtual void AddIoView(CIoViewBase* pView) {}
  virtual void RemoveIoView(CIoViewBase* pView) {}
  virtual void ChangeGroupMerch(CIoViewBase* pView, CMerch* pMerch) {}
  virtual void NotifyViewMerchChanged(CIoViewBase* pView, CMerch* pMerch, int iFlag) {}
  virtual int GetFreeGroupId() { return 1; }
  virtual bool CheckIndexRight(const CString& StrName) { return true; }
  virtual CIoViewBase* CreateIoView(int iCommandId, BOOL bActivate, CIoViewManager* pManager) { return nullptr; }
  // The merch of a link group (1..16): the first visible view's with a merch,
  // else the first view's; null outside the groups or when none.
  virtual CMerch* GetGroupMerch(int iGroupId) { return nullptr; }
  // A view manager's active view (null and 0 when it was deactivated).
  virtual void SetActiveManagerView(CIoViewBase* pView, BOOL bIsWindow) {}

  // ---- what the view managers' top bars and menus ask for ----
  // Whether the frame's top tool bar exists (top-bar buttons do nothing before).
  virtual bool HasMainToolBar() { return false; }
  virtual void OnSelectMerch(int iMarketId, const CString& StrMerchCode) {}
  // Opens the page of a view command for a merch (the trend page of a list row).
  virtual BOOL ShowMerchPage(int iCommandId, const CString& StrCode, int iMarketId) { return FALSE; }
  virtual void OpenPgfPageByName(const CString& StrPageName) {}
  // Shows a block's merchs in a quote report (type 4: a block of the block configuration).
  virtual void OpenBlockInReport(int iType, int iBlockId, const CString& StrBlockName, const CArray<CMerch*>& aMerchs,
                                 bool bActiveFrameOnly) {}
  // The block menu entries (name, command id; id 0 opens a group).
  virtual void GetBlockMenuInfos(CStringArray& aNames, CArray<int>& aIds) {
    aNames.RemoveAll();
    aIds.RemoveAll();
  }
  // The active page is a system page not overridden by a user page.
  virtual bool IsActivePageSystemPage() { return false; }

  // ---- the page panes ----
  virtual void AddQintorView(CQintorView* pView) {}
  virtual void RemoveQintorView(CQintorView* pView) {}
  virtual void GetQintorViews(CArray<CQintorView*>& aViews) { aViews.RemoveAll(); }
  // The F9 toggle: maximises that pane, or restores when it is maximised
  // (null restores whatever is maximised); false when nothing changed.
  virtual BOOL SetF9MaxView(CQintorView* pView) { return FALSE; }
  virtual CView* GetLastActiveIoView() { return nullptr; }
  virtual void SetLastActiveIoView(CView* pView) {}
  virtual void SetPendingActiveView(CQintorView* pView) {}
  // The first page pane in the window tree below pWnd (pWnd included).
  virtual CQintorView* FindQintorView(CWnd* pWnd);
  virtual void RebuildAnalysisMenu(BOOL bLockSplit) {}
  // The Enter key of a page pane: a chart view active in the frame goes on
  // to the next chart page for its merch.
  virtual void OnPageEnterKey() {}
  // The active page shows a user page.
  virtual bool IsActivePgfUserOnly() { return false; }

  // ---- the keyboard spirit ----
  // Opens the spirit pop-up at the screen rectangle's corner for the view;
  // false when it cannot be shown.
  virtual bool OpenKeySpirit(CIoViewBase* pOwner, const CRect& rcScreen) { return false; }
  virtual void SetKeySpiritTarget(CIoViewBase* pView, int iKind) {}
  virtual CIoViewBase* GetKeySpiritTarget() { return nullptr; }
  // Windows of the frame that belong to a view (the F10 window) close.
  virtual void CloseViewOwnedWindows(CIoViewBase* pView) {}
  // Fills a view menu's "插入内容" list with the view types it can switch to.
  virtual void AppendViewTypeMenu(CMenu* pMenu, bool bSplitLocked) {}
  // Shows the frame's default view menu for a view without its own, at the cursor.
  virtual void ShowViewContextMenu(CIoViewBase* pView) {}
  // A view's merch and block commands (62000-63000, 46012-46020, 46074, 46075,
  // 35146-35149) for the view's selected merchs.
  virtual void OnViewMerchCommand(CIoViewBase* pView, UINT nId) {}

 private:
  static inline CViewFrameHost* s_pHost = nullptr;
  static inline ViewOpener s_pHistoryTrend = nullptr;
};
