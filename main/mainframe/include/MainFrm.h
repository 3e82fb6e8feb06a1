// The terminal's one MDI main window: it owns the bars, keeps the registry of
// live views and their link groups, routes keys and commands, runs the
// session timers and takes the private messages through which the data
// centre, dialogs, views and worker threads reach shared services. UI thread
// only; other threads reach it by posting the messages of MainFrmMessages.h.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AbsMainFrame.h"
#include "AfxWin.h"
#include "BlockManager.h"
#include "CommentStatusBar.h"
#include "HotKey.h"
#include "MDIClientEx.h"
#include "NewFrame.h"
#include "NCButton.h"
#include "MyControlBar.h"
#include "NewMenu.h"
#include "OptimizeServer.h"
#include "ReBar.h"
#include "StatusBar.h"
#include "ToolBar.h"
#include "ViewFrameHost.h"

class CAbsCenterManager;
class CArbitrage;
class CDlgKlineFiles;
class CDlgWait;
class CMainFrameLoginLink;
class CIoViewBase;
class CIoViewManager;
class CMerch;
class CMmiRespChooseStock;
class CMPIChildFrame;
class CQintorDoc;
class CQintorView;
class CPushMessageWnd;
class CSignonGateHelper;
class CTradeContainerWnd;
class CWebPageWindow;
struct T_IoViewObject;
struct T_LoginUserInfo;
class CDlgNetFlow;
struct T_PhaseSortParam;
struct T_PushMessageRecord;
struct T_WebCallParam;
namespace Json {
class Value;
}
struct T_BlockDesc;
namespace auth {
class iSignonGate;
class IRightsTable;
}  // namespace auth
namespace Gdiplus {
class Graphics;
class Image;
}  // namespace Gdiplus
struct T_CaptionPaint;

struct T_RecentMerch {
  CMerch* m_pMerch = nullptr;
};

struct T_BlockMenuInfo {
  CString m_StrName;
  int m_iCommandId = 0;  // 0: a group heading
  int m_iBlockId = -1;   // the market or block the command opens
};

struct T_CompareMerchInfo {
  int m_iGroupId = 0;
  CMerch* m_pMerch = nullptr;
};

// One entry of the usage record the session uploads.
struct T_UserActionRecord {
  CString m_StrText;
  int m_iKind = 1;
  int m_iCount = 0;
};

// Where a keyboard-spirit window is to appear and whom it serves.
struct T_KeySpiritRequest {
  CRect m_rc{0, 0, 0, 0};
  const MSG* m_pMsg = nullptr;
  CWnd* m_pTarget = nullptr;
  int m_iKind = 6;
};

class CMainFrame : public CNewMDIFrameWnd,
                   public CObserverUserBlock,
                   public COptimizeServerNotify,
                   public CAbsMainFrame,
                   public CViewFrameHost {
  DECLARE_DYNAMIC(CMainFrame)

 public:
  CMainFrame();
  ~CMainFrame() override;

  // The one frame of the process (set by the constructor); null when none.
  static CMainFrame* GetInstance() { return s_pMainFrame; }

  // ---- creation and the window base ----
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL TakeKeyBeforeFocus(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void RecalcLayout(BOOL bNotify = TRUE) override;
  void StopWorkerThread();
  void ConnectServers();
  void DisconnectServers();
  void RequestActiveFrameViews();
  bool IsClosing() const { return m_bClosing; }
  // The handler behind WM_CLOSE (the exit question and the shut-down); the
  // default closes the window.
  virtual void ConfirmAndClose();
  // Ends the modal boxes open over the frame (the window system's close
  // reaches it while one is up); false when there were none.
  bool EndModalBoxes();

  // ---- document and data centre ----
  CQintorDoc* GetDocument() const;
  CAbsCenterManager* GetCenterManager() const;
  bool IsGuestLogin();

  // ---- private messages ----
  // Hands a data change back to the data centre on the UI thread (kinds 1..43).
  void ForwardDataNotify(int iKind, CMerch* pMerch, int iParam);
  LRESULT OnRealtimePriceMsg(CMerch* pMerch, int iParam);
  LRESULT OnKeySpiritResult(CHotKey* pEntry, LPARAM lParam);
  LRESULT OnUserActionMsg(CString* pText);
  // Observes every forwarded data change (tests and the burst benchmark).
  using DataNotifyTap = std::function<void(int iKind, CMerch* pMerch, int iParam)>;
  void SetDataNotifyTap(DataNotifyTap tap) { m_dataNotifyTap = std::move(tap); }

  // ---- timers ----
  void OnTimerTick(UINT_PTR nIDEvent);
  void SetFrameTimer(UINT_PTR nId, UINT nPeriod);
  void ConnectNewsServer();
  unsigned GetNewsCheckTicks() const { return static_cast<unsigned>(m_nNewsCheckTicks); }
  int GetTimedMsgTicks() const { return m_nTimedMsgTicks; }
  // Hands the usage record to the sign-on client and empties it; false when
  // it is empty or there is no client.
  bool UploadUserActions();
  const CString& GetClockText() const { return m_strClock; }
  // "HH:MM:SS" of the market (zone +8): the data centre's server time, or without one the machine's clock.
  static CString MarketClockText(CAbsCenterManager* pCenter);

  // ---- keys and the keyboard spirit ----
  void ProcessKeySpiritKey(MSG* pMsg) override;
  void SetKeySpiritTarget(CWnd* pTarget, int iKind);
  // The frame when the target's window has gone.
  CWnd* GetKeySpiritTargetWnd() const;
  int GetKeySpiritKind() const { return m_nKeySpiritKind; }
  BOOL RunHotKeyAction(int iVirtualKey);
  void ShowKeySpirit(const MSG* pMsg, CWnd* pTarget, int iKind);
  void ShowKeySpiritEx(const T_KeySpiritRequest& Request);
  // The spirit made (not shown yet) for a request.
  void MakeKeySpirit(const T_KeySpiritRequest& Request);
  void ShowOldKeySpirit(const T_KeySpiritRequest& Request);
  void CloseKeySpirit();
  void CloseOldKeySpirit();
  CWnd* GetKeySpiritDlg() const { return m_pKeySpiritDlg; }
  CWnd* GetOldKeySpiritDlg() const { return m_pOldKeySpiritDlg; }
  // The keyboard spirit's hot keys (the document's, else the frame's own), to change.
  CArray<CHotKey, CHotKey&>& GetHotKeys();
  // The same to read, with the revision that names their contents until the
  // next GetHotKeys (the spirits share one index per revision).
  const CArray<CHotKey, CHotKey&>& GetHotKeys(uint64_t& uRevision);
  void ShowBlockByName(const CString& StrName, int iKind);
  void ShowBlockById(const CHotKey& Entry);
  void ShowIndicatorHotKey(const CHotKey& Entry);
  // The keyboard-spirit window: what makes one (kind 0 the search window,
  // 1 the list-style one). Without a maker no window opens.
  using KeySpiritMaker =
      std::function<CWnd*(int iWindowKind, CWnd* pTarget, int iKind, const MSG* pMsg, const CRect& rcPlace)>;
  static void SetKeySpiritMaker(KeySpiritMaker maker);
  // A spirit window of either form that goes tells the frame.
  void ForgetKeySpiritDlg(CWnd* pDlg);
  // A spirit window an opener made itself (the status bar's entry field).
  void AdoptKeySpiritDlg(CWnd* pDlg) { m_pKeySpiritDlg = pDlg; }

  // The status bar of the bar library when one is installed (made with the
  // frame, owned by it), else the frame's plain one.
  class IStatusBarPort {
   public:
    virtual ~IStatusBarPort() = default;
    virtual CStatusBar& GetBar() = 0;
    virtual void OnStart() = 0;
    virtual void OnStop() = 0;
    virtual void UpdateTickerValues() = 0;
    virtual void ShowSlowServerNotice(bool bShow) = 0;
    virtual void ShowUnstableNetworkNotice(bool bShow) = 0;
    // A short line for the user (the outcome of a command), shown for a while.
    virtual void ShowNotice(const CString& StrText) { (void)StrText; }
  };
  using StatusBarMaker = std::function<IStatusBarPort*(CMainFrame* pFrame, UINT nId)>;
  static void SetStatusBarMaker(StatusBarMaker maker);
  IStatusBarPort* GetStatusBarPort() const { return m_pStatusPort.get(); }

  // ---- the active view and F9 ----
  static CQintorView* FindQintorView(CWnd* pRoot, CWnd* pTarget);
  CView* GetActiveQintorView();
  CIoViewBase* GetActiveIoView();
  // With QTERM_WINDOW_TREE naming a file, the frame's windows, views and menus
  // are written there as they change (for tests that drive the program).
  void StartWindowTreeDump();
  std::string DescribeWindowTree();
  BOOL SetF9MaxView(CWnd* pView) override;
  BOOL SetF9MaxViewOfFrame(CMPIChildFrame* pFrame);
  BOOL IsF9Maximized(CWnd* pView);
  CMPIChildFrame* GetActiveChildFrame();

  // ---- creating and finding views ----
  CIoViewBase* CreateIoView(int iCommandId, bool bActivate, CIoViewManager* pManager);
  CIoViewBase* FindOrCreateIoView(int iCommandId, bool bCreate, bool bSameGroup, bool bVisibleOnly, bool bSameFrame,
                                  bool bOtherManager, bool bByClass);
  CIoViewBase* FindNearestIoView(int iCommandId, CIoViewBase* pBase, bool bSameGroup, bool bVisibleOnly,
                                 bool bSameFrame, bool bOtherManager, bool bByClass);
  CIoViewBase* FindIoViewByCmd(int iCommandId, CMPIChildFrame* pFrame, bool bVisibleOnly, bool bByClass, int iGroupId);
  CIoViewBase* FindGroupIoViewByCmd(int iCommandId, int iGroupId);
  bool FindIoViewsByCmd(CArray<CIoViewBase*>& aOut, int iCommandId, CMPIChildFrame* pFrame, bool bVisibleOnly,
                        int iGroupId);
  // bForUserBlock false: not the watch list's report (it takes only the user's blocks).
  CIoViewBase* FindReportView(bool bActiveFrameOnly, bool bForUserBlock = true);
  CIoViewBase* FindNewsView(bool bActiveFrameOnly);
  CIoViewBase* FindDuoGuTongLieView(bool bActiveFrameOnly);
  bool IsActivePage(const CString& StrPageName);
  void OnViewCommand(UINT nCommandId);
  // A view command from the tool bar; false for another command.
  bool OnToolBarViewCommand(UINT nId);
  // The registry row of a command id and of a view object (the one the
  // application installed in the face scheme).
  static const T_IoViewObject* FindTypeById(int iCommandId);
  // false while the view of a view command is a stand-in (or it has none)
  static bool IsViewTypeBuilt(int iCommandId);
  static const T_IoViewObject* FindTypeOfView(const CObject* pView);

  // ---- core commands ----
  void OnStartPatcher();
  void OnWindowNew();
  BOOL GetGroupFirstMerch(int iGroupId, CMerch** ppMerch);
  // The default merch of a link group (a Hong Kong share); null when the data centre lacks it.
  CMerch* GetDefaultGroupMerch();
  BOOL ShowMerchPage(int iCommandId, const CString& StrCode, int iMarketId);
  void LoadMainMenuImages();
  int GetMenuImageCount() const;

  // ---- routing commands to the active view ----
  void OnActiveViewCommand(UINT nCommandId);
  void OnReportViewCommand(UINT nCommandId);
  void OnChartViewCommand(UINT nCommandId);
  void OnDetailViewCommand(UINT nCommandId);
  void OnColorKLineCommand(UINT nCommandId);
  void OnTimeSaleFilter();
  void OnClosePage();
  void OnUserMenuCommand(UINT nCommandId);
  // Posts WM_COMMAND with the id to a view's window.
  static void RelayCommand(CWnd* pView, UINT nCommandId);

  // ---- dialog, web-address and bar commands; small services ----
  void LoadNewsUrl() override;
  void OpenBourseNotification(int iBigMarketId);
  int ToggleDrawLineBar();
  void ToggleGroupLink();
  void ToggleStatusBar();
  void ToggleCommentBar();
  int TakeViewNumber() override;
  void FillViewNumberPool();
  void SetLastActiveIoView(CView* pPageView) override;
  CView* GetLastActiveIoView() override;
  void SetPendingActiveView(CQintorView* pView) override;
  CView* GetPendingActiveView() const { return m_pPendingActiveView; }
  void GetRecentMerchs(CArray<T_RecentMerch>& aOut);
  void GetBlockMenuInfos(CArray<T_BlockMenuInfo>& aOut);
  void SetBlockMenuInfos(const CArray<T_BlockMenuInfo>& aInfos);

  // ---- link groups and merch change ----
  void OnViewMerchChanged(CIoViewBase* pView, CMerch* pMerch, CIoViewBase* pExcluded);
  void OnGroupMerchChanged(int iGroupId, CMerch* pMerch, CIoViewBase* pExcluded);
  int ChangeGroupMerchOf(CIoViewBase* pView, CMerch* pMerch);
  void SetGroupMerch(int iGroupId, CMerch* pMerch);
  void NotifyViewMerchChangedOf(CIoViewBase* pView, CMerch* pMerch, CIoViewBase* pExcluded);
  void NotifyGroupMerchChanged(int iGroupId, CMerch* pMerch, CIoViewBase* pExcluded);
  CMerch* GetGroupMerch(int iGroupId);
  void GetGroupIoViews(CArray<CIoViewBase*>& aOut, CMPIChildFrame* pFrame, int iGroupId);
  CIoViewBase* FindGroupIoView(CMPIChildFrame* pFrame, CIoViewBase* pView);
  int GetFreeGroupId() override;
  bool AddGroupCompareMerch(CIoViewBase* pView, CMerch* pMerch);
  void RemoveGroupCompareMerch(CIoViewBase* pView, CMerch* pMerch);
  const CArray<T_CompareMerchInfo>& GetCompareMerchs() const { return m_compareMerchs; }
  void NotifyFormulaChanged(int iKind, const CString& StrName);
  int BroadcastGlobalRefresh(int iKind);
  void AddRecentMerch(CMerch* pMerch);
  void RecordUserAction(const CString& StrText, int iKind);
  const std::vector<T_UserActionRecord>& GetUserActions() const { return m_userActions; }
  static bool IsLinked(CIoViewBase* pView, CIoViewBase* pSource);
  const CArray<CIoViewBase*>& GetIoViews() const { return m_ioViews; }

  // ---- feature rights ----
  bool HasFuncRight(const CString& StrCode, bool bPrompt);
  bool CheckIndexRight(const CString& StrName, bool bPrompt);
  bool HasMenuItemRight(int iCommandId);
  void PromptMissingRight(int iState);
  // The pages that sell a missing right; the defaults open their addresses.
  virtual void ShowSubscribePage();
  virtual void ShowRegisterPage();

  // ---- the broker windows (MainFrameBrokers.cpp) ----
  // What the frame asks of the Hong Kong broker views; their library
  // installs it. Without one the broker windows are not made.
  struct IBrokerWindowsPort {
    virtual ~IBrokerWindowsPort() = default;
    // The broker buy/sell window (764), modeless over the frame; null on a failure.
    virtual CWnd* CreateBuySellBrokerDlg(CMainFrame& frame) = 0;
    // Command 63046 for the broker window's view (shown windows only).
    virtual void ToggleBrokerWindowNames(CWnd* pDlg) = 0;
    // The broker watch window (307), modeless over the frame; null on a failure.
    virtual CWnd* CreateBrokerWatchDlg(CMainFrame& frame) = 0;
  };
  static void SetBrokerWindowsPort(IBrokerWindowsPort* pPort) { s_pBrokerPort = pPort; }
  static IBrokerWindowsPort* GetBrokerWindowsPort() { return s_pBrokerPort; }
  // The broker of the last broker-cell menu, by display name (empty for none).
  void SetMenuBrokerName(const CString& StrName) { m_StrMenuBrokerName = StrName; }
  const CString& GetMenuBrokerName() const { return m_StrMenuBrokerName; }
  // 63046: the broker window's view and the active broker view flip numbers and names.
  void OnShowBrokerName();
  // 33528: the broker watch window, one at a time.
  void OnBrokerWatch();
  CWnd* GetBrokerWatchDlg() const { return m_pBrokerWatchDlg; }
  // The watch window closes: the frame forgets it.
  void ForgetBrokerWatchDlg(CWnd* pDlg) {
    if (m_pBrokerWatchDlg == pDlg) m_pBrokerWatchDlg = nullptr;
  }

 private:
  static inline IBrokerWindowsPort* s_pBrokerPort = nullptr;
  CString m_StrMenuBrokerName;
  CWnd* m_pBrokerWatchDlg = nullptr;

 public:
  // ---- frame services ----
  // The broker buy/sell window, made on first use (null without the broker views).
  CWnd* GetBuySellBrokerDlg();
  CWnd* GetDetailInfoDlg();
  CWnd* GetImmediateMonitoringDlg();
  void ShowImmediateMonitoring();
  CIoViewBase* FindQuoteReportContainer(CMPIChildFrame* pFrame);
  bool IsActiveFrameGroupLocked();
  CStatusBar& GetStatusBar() { return m_pStatusPort ? m_pStatusPort->GetBar() : m_wndStatusBar; }
  CToolBar& GetTopToolBar() { return m_wndTopToolBar; }

  // The bars of the bar library: the main tool bar in the rebar, the caption,
  // left and shortcut bars, the drawing-line bar and the opening of pages by
  // name. Without one the frame keeps its plain tool bar.
  struct IFrameBarsPort {
    virtual ~IFrameBarsPort() = default;
    // Made in the frame's creation; false when the main tool bar could not be made.
    virtual bool CreateBars(CMainFrame& frame, CReBar& rebar) = 0;
    virtual void DestroyBars(CMainFrame& frame) = 0;
    virtual bool HasMainToolBar() = 0;
    virtual int OpenPageByName(const CString& StrName, const CString& StrParam, int iReopen, int iExtra) = 0;
    // The drawing-line bar shown or hidden; the show result.
    virtual int ToggleDrawLineBar() = 0;
    // The drawing-line bar hidden when it is shown; false when it was not.
    virtual bool HideDrawLineBar() { return false; }
    virtual void EnableDrawLineButtons() = 0;
    virtual void SaveToolbarType() = 0;
    // 2308 and 46072 ("多股同列"): the current merch in the multi-stock view; false for another id.
    virtual bool RunBarCommand(UINT nId) = 0;
  };
  static void SetFrameBarsPort(IFrameBarsPort* pPort) { s_pBarsPort = pPort; }
  static IFrameBarsPort* GetFrameBarsPort() { return s_pBarsPort; }
  bool IsQuoteConnected() const { return (m_connectFlags & 1u) != 0; }

 private:
  static inline IFrameBarsPort* s_pBarsPort = nullptr;

 public:

  // ---- the main-frame interface of the hot-key table ----
  HWND GetFrameWindow() override { return GetSafeHwnd(); }
  BOOL ShowTimeSaleView() override;
  BOOL ShowIoViewForCurrentMerch(int iIoViewId, int iPageId) override;
  void ShowMerchByCode(int iMarketId, const CString& StrCode, int iIoViewId) override;
  BOOL SwitchChartPage(CWnd* pView) override;
  void SwitchKLinePeriod(int iCommand) override;
  void OpenMarketReport(int iMarketId, int iSortField, int iUnused) override;
  void OpenBlockReport(int iBlockId, int iSortField, int iUnused) override;
  void OpenBourseNotice(int iExchange) override { OpenBourseNotification(iExchange); }
  bool HasTopToolBar() override {
    return (s_pBarsPort && s_pBarsPort->HasMainToolBar()) || m_wndTopToolBar.GetSafeHwnd() != nullptr;
  }
  BOOL OpenPgfPageByName(const CString& StrName, const CString& StrSecond, int i1, int i2, int i3) override;
  // Mode 1 the investment diary's notes, 0 the landmines (the web library's note pad).
  void ShowNotePadDlg(int iNoteType) override;
  void ShowReportRankForBlock(int iBlockId) override;

  // ---- the view framework's host ----
  CMDIFrameWnd* GetMDIFrame() override { return GetSafeHwnd() ? this : nullptr; }
  CAbsCenterManager* GetDocCenterManager() override { return GetCenterManager(); }
  int GetDocStyleIndex() override { return 0; }
  void AddIoView(CIoViewBase* pView) override;
  void RemoveIoView(CIoViewBase* pView) override;
  void ChangeGroupMerch(CIoViewBase* pView, CMerch* pMerch) override { ChangeGroupMerchOf(pView, pMerch); }
  void NotifyViewMerchChanged(CIoViewBase* pView, CMerch* pMerch, int) override {
    NotifyViewMerchChangedOf(pView, pMerch, nullptr);
  }
  bool CheckIndexRight(const CString& StrName) override { return CheckIndexRight(StrName, true); }
  CIoViewBase* CreateIoView(int iCommandId, BOOL bActivate, CIoViewManager* pManager) override {
    return CreateIoView(iCommandId, bActivate != FALSE, pManager);
  }
  void AddQintorView(CQintorView* pView) override;
  void RemoveQintorView(CQintorView* pView) override;
  void GetQintorViews(CArray<CQintorView*>& aViews) override;
  BOOL SetF9MaxView(CQintorView* pView) override;
  CQintorView* FindQintorView(CWnd* pWnd) override { return FindQintorView(pWnd, nullptr); }
  void RebuildAnalysisMenu(BOOL bLockSplit) override;
  void OnPageEnterKey() override;
  bool OpenKeySpirit(CIoViewBase* pOwner, const CRect& rcScreen) override;
  void SetKeySpiritTarget(CIoViewBase* pView, int iKind) override;
  CIoViewBase* GetKeySpiritTarget() override;
  void CloseViewOwnedWindows(CIoViewBase* pView) override {}
  void AppendViewTypeMenu(CMenu* pMenu, bool bSplitLocked) override;
  void ShowViewContextMenu(CIoViewBase* pView) override;
  // A K-line beside a view that reads one (the chip distribution), when its page has none.
  void PlaceKLinePartner(CIoViewBase* pView);
  bool PlaceChipsBesideKLine();
  void OnViewMerchCommand(CIoViewBase* pView, UINT nId) override;

  // ---- the user-block observer and the server optimiser ----
  void OnUserBlockUpdate(CSubjectUserBlock::E_UserBlockUpdate) override {}

  // ---- hooks into the page and workspace side (defaults do little) ----
  // Opens the system page of a view command (with a merch); the view found there.
  virtual CIoViewBase* OpenViewPage(int iCommandId, CMerch* pMerch, bool bActivate);
  virtual BOOL ShowViewPage(int iCommandId, CMerch* pMerch, BOOL bActivate);
  // The view of a command on its page (the named-page table; the phase sort,
  // time and sales and the volume-price chart their own way); TRUE when the
  // view was found there and brought forward.
  virtual BOOL OpenIoViewByCmd(int iCommandId);
  virtual void CloseActivePage();
  virtual void PostBackCommand();
  virtual bool IsResidentPageFrame(CWnd* pChildFrame);

  // ---- market and block reports (MainFrameReports.cpp) ----
  // The report that shows a merch set: reused, on the report page, or new.
  // Reports are reached through the reports' port (ReportBlockDesc.h).
  virtual CIoViewBase* OpenBlockInReport(const T_BlockDesc& Desc, bool bActiveFrameOnly);
  CIoViewBase* OpenBlockInPage(const CString& StrPage, const T_BlockDesc& Desc, bool bActiveFrameOnly);
  // A market or a configured block by id; null for neither.
  CIoViewBase* OpenMarketOrBlock(int iId);
  void OpenBlockInReport(int iType, int iBlockId, const CString& StrBlockName, const CArray<CMerch*>& aMerchs,
                         bool bActiveFrameOnly) override;
  // A new child frame holding one new quote report.
  void OpenNewReportFrame();
  // A child frame from the first MPI document template (resource 128); null when none.
  CMPIChildFrame* OpenTemplateChildFrame();
  // Reads the frame's element, shows and activates it, reactivates its pane.
  void ShowNewChildFrame(CMPIChildFrame* pFrame, const CString& StrXml);
  void GetNewChildFrameRect(CRect& rcOut);
  // The hot keys' common steps: reuse a report, else the report page of a
  // locked page, else a new report frame.
  void ShowBlockInAnyReport(const T_BlockDesc& Desc, int iSortState, int iFlag);
  // The K-line and trend views of the active child frame follow a report's index merch.
  void ShowIndexMerchInCharts(CIoViewBase* pReport, CMerch* pIndexMerch);
  // The report-type commands (46080-46100: the report of the active page
  // takes tab class id - 46080) and the block-menu commands (46900-47900:
  // the bound market or block); only while the frame has its top tool bar.
  void OnReportMenuCommand(UINT nCmd);
  // The block bound to a block-menu command: the main tool bar's when its
  // library installed one, else the frame's own block menu; -1 when none.
  int GetBlockIdOfCommand(UINT nCmd);
  struct IMainToolBarBlocks {
    virtual ~IMainToolBarBlocks() = default;
    virtual int GetBlockIdOfCommand(UINT nCmd) = 0;
  };
  static void SetMainToolBarBlocks(IMainToolBarBlocks* p) { s_pToolBarBlocks = p; }
  // The user-block tab of the active page's report (the report page's when
  // the page has none): the report's own, else the user's first block.
  void OpenUserBlockReport();
  // The two analysis menus: kind 0 the registry's view types the data
  // centre offers (no reports, no 33376), kind 1 the fixed list.
  void BuildAnalysisMenus();
  // Made empty on first use (kind 0 and any other kind).
  CNewMenu* GetAnalysisMenu(int iKind);
  CNewMenu& GetMainMenu() { return m_menuMain; }

 private:
  static inline IMainToolBarBlocks* s_pToolBarBlocks = nullptr;

 public:
  // ---- end of market and block reports ----

  // ---- the session (MainFrameSession*.cpp) ----
  // Once the frame is shown: the session start, then the user's pages.
  void OnSessionStart(const CString& StrUserName) override;
  // The session of the signed-in user (StrUserName when the data centre
  // names none).
  void StartSession(const CString& StrUserName = CString());
  CSignonGateHelper* GetSignonHelper() const;
  auth::iSignonGate* GetSignonGate() const;
  void GetLoginUserInfo(T_LoginUserInfo& out);
  CMerch* FindMerch(const CString& StrCode, int iMarketId);
  CMerch* FindMerchByCode(const CString& StrCode);
  void RequestUserBlockSync();
  void RestartToLogin(const CString& StrMessage, bool bShow);
  // after-sync start and pushes
  LRESULT OnMarketsSynchronized(WPARAM wParam, LPARAM lParam);
  void OnPushMessage(const std::string& strJson);
  void PlacePushMessageWindow(const T_PushMessageRecord& Record);
  // A shown push-message window keeps to the frame's bottom right as it moves and sizes.
  void PlaceShownPushMessageWindow();
  CPushMessageWnd* GetPushMessageWnd() const { return m_pPushMessageWnd; }
  // The alarm pop-up, made by the alarm library on first use and kept for
  // the program's life (it clears this when it goes).
  CWnd* GetAlarmDialog() const { return m_pDlgAlarm; }
  void SetAlarmDialog(CWnd* pDlg) { m_pDlgAlarm = pDlg; }
  // The push-message pop-up of the alarm library; without it the frame's
  // own push-message window shows the notices.
  struct IPushPopup {
    virtual ~IPushPopup() = default;
    virtual CWnd* GetPopupWnd() = 0;
    virtual void SetMessage(const T_PushMessageRecord& Record) = 0;
    virtual void ReplaceMessage(const T_PushMessageRecord& Record) = 0;
    virtual void ShowPopup() = 0;
  };
  using PushPopupMaker = IPushPopup* (*)(CMainFrame* pFrame);
  static void SetPushPopupMaker(PushPopupMaker pfn) { s_pfnPushPopupMaker = pfn; }
  IPushPopup* GetPushPopup() const { return m_pPushPopup; }
  void BuildKeySpiritEntries();
  // The spirit's indicator entries taken again from the formula library as it is now.
  void RefreshIndicatorHotKeys();
  // service messages and notices
  void ShowInfoMessage(const Json::Value& Data);
  LRESULT OnTimingMessage();
  LRESULT OnIndexRightMsg(CString* pName, LPARAM lValue);
  LRESULT OnStrategyRecordsMsg(std::string* pText);
  void ChangeUserStock(const CString& StrCode, int iMarketId, bool bRemove);
  bool PageMayChangeUserStock(const CString& StrCode, int iMarketId, bool bRemove);
  // web and information pages
  bool IsSimplifiedChinese() const;
  CWebPageWindow* OpenWebWindow(const CString& StrTitleS, const CString& StrTitleT, const CString& StrAddress,
                                const CSize& szWindow);
  void OpenHKFinanceInfoPage();
  void OpenHelpCenterEntry(int iCommandId);
  // A page's "ChangeStockDecision": the decision page's K-line shows the indicator of that code.
  void ShowStockDecision(const T_WebCallParam& Param);
  // 35106: shows or hides the rebar's feature band (band 2).
  void OnToggleFeatureToolBar();
  // After the markets are synchronised: the offline system menu, the feature menu's names.
  void TrimSystemMenuOffline();
  void RenameFeatureMenu();
  // Command 46888; commands 46906-46911 (entry 0-5 of the news-centre list).
  void OpenFinanceCalendar();
  void OpenNewsCentreEntry(int iEntry);
  // The single today-comment window (a web window when the browser library is absent).
  void ShowTodayComment(const CString& StrTitle, const CString& StrAddress, const CSize& szWindow, COLORREF clrBack);
  CString TipAddressOfRight(int iRight);
  void ShowUrlInPage(const CString& StrPageName, const CString& StrAddress, bool bRecord);
  // A page the installation does not ship (the tool bar's AB盘分析, 经纪追踪): a page of that name
  // holding a web view, made on first use and brought forward after.
  CMPIChildFrame* OpenWebViewPage(const CString& StrPageName);
  void OpenStrategyPage(const CString& StrCode);
  void ShowNewsTab(const CString& StrTitle, const CString& StrAddress);
  LRESULT OnRightMissingMsg(void* pRecord);
  // user pages and log-out
  virtual void ToggleUserDetailPopup();
  virtual void ShowPersonalCentre();
  virtual void ShowUserDetailPage();
  CString GetCompleteProfileUrl();
  virtual void ShowCompleteProfilePage();
  virtual void ShowOnlineService();
  // The network flow window (35142), made on first use.
  void ShowNetFlow();
  CDlgNetFlow* GetNetFlowDlg() const { return m_pNetFlowDlg; }
  // The user caption button (49007): the profile page, or by the configured show type.
  void OnUserButton();
  void SetUserButtonCaption(const CString& StrNickName, const CString& StrMobile);
  LRESULT OnUserInfoChangedMsg();
  void Logout();
  // The caption buttons of the session (49007 user, 49008 log-in, 49009
  // registration): shown or not and their captions, which the caption bar
  // draws.
  struct T_SessionButton {
    bool bShown = false;
    CString StrCaption;
  };
  const T_SessionButton* GetSessionButton(int iId) const;
  void SetSessionButtonShown(int iId, bool bShown);
  Gdiplus::Image* GetUserPhoto() const { return m_pUserPhoto; }
  // web functions and page commands
  void RegisterWebFunctions();
  // The native command table's handlers (browser id, command, content,
  // parameters JSON, answer out).
  bool OnJsMsg(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsGetUser(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsRelogin(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsShowWebDlg(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsOpenExplorer(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsNativeOpenPgf(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsOpenTrendPgf(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsAddUserStock(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsDeleteUserStock(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsChangeStockModle(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsOpenWebPgf(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsChangeStockDecision(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsChangeQuantitative(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsRefreshUser(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsBrowerIdentifier(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsQueryUserBlockInfo(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsQueryMerchIndustry(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsShowNewspaper(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsCloseCefCell(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsTradeAppDownload(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsSkinFaceConfig(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  bool OnJsHttpDownload(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out);
  LRESULT OnWebCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnWebPopup(WPARAM wParam, LPARAM lParam);
  LRESULT OnOnlineIme(WPARAM wParam, LPARAM lParam);
  CWebPageWindow* ShowWebDialog(const CString& StrUrl, int iWidth, int iHeight);
  void OpenTrendPageOfMerch(const CString& StrCode, int iMarketId);
  void CloseWebCell(const T_WebCallParam& Param);
  void OnWebRelogin(const T_WebCallParam& Param);
  void RefreshUserInfo(const T_WebCallParam& Param);
  void OpenWebPgfPage(const T_WebCallParam& Param);
  // the private settings archive
  // The signed-in user's archive; the log-out names the user it had.
  bool UploadPrivateConfig();
  bool UploadPrivateConfig(const CString& StrLoginName);
  bool DownloadPrivateConfig();
  static std::string ReadFileBase64(const CString& StrPath);
  // The sign-on service's host the archive may come from (https only).
  void SetPrivateArchiveHost(const CString& StrHost) { m_StrArchiveHost = StrHost; }
  // The largest archive taken.
  static constexpr uint64_t kMaxPrivateArchiveBytes = 64ull << 20;
  // The welcome picture of the first session (modeless; it deletes itself).
  void ShowWelcome();
  // The next session start is the process's first again (tests).
  static void SetFirstSession(bool bFirst) { s_bFirstSession = bFirst; }
  // The main window's place and size in the user's private settings: kept at
  // the exit, given back when the first session starts; false when there is none.
  static CString FramePlacementFile(const CString& StrUserName);
  bool SaveFramePlacement(const CString& StrUserName);
  bool RestoreFramePlacement(const CString& StrUserName);

 protected:
  bool HandleSessionMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  bool RouteSessionCommand(UINT nId);
  // Stops the rights refresh and leaves the bridge (the window goes).
  void EndSessionWork();
  void StopRightsRefresh();

 private:
  CPushMessageWnd* m_pPushMessageWnd = nullptr;
  CWnd* m_pDlgAlarm = nullptr;
  IPushPopup* m_pPushPopup = nullptr;  // its window is among the owned windows
  static inline PushPopupMaker s_pfnPushPopupMaker = nullptr;
  std::map<int, T_SessionButton> m_sessionButtons;
  CString m_StrArchiveHost;
  static inline bool s_bFirstSession = true;

 public:
  // ---- end of the session ----

  // ---- pages, workspaces and navigation (MainFrmPages*.cpp, MainFrmWorkspace*.cpp) ----
  // The page manager builds its child frames through this frame and reports
  // page tabs to it; called once the window exists.
  void InstallPageManager();
  // The session's pages: the user's pages are scanned and the user's default
  // page is opened (anew); the page, null when none opened.
  CMPIChildFrame* StartUserPages(const CString& StrUserName);
  // The page template (the application's first page-frame template).
  static class CMPIDocTemplate* GetPageTemplate();
  // A page's child frame from its file (a new empty page when the file is
  // missing, unreadable or of another kind), shown maximised and ready.
  CMPIChildFrame* CreateChildFrameFromXml(const CString& StrName, int iUnused = 0);
  CMPIChildFrame* OpenSysPageByCmd(int iViewCommand, BOOL bCreate, int iActivate);
  CMPIChildFrame* FindChartPage(BOOL bCreate, int iActivate);
  // The system page of a view command with a merch for its link group (the
  // active view's when null); the page, null when none opened.
  CMPIChildFrame* ShowSysViewPage(int iViewCommand, CMerch* pMerch, BOOL bActivateView);
  CMPIChildFrame* OpenPage(const CString& StrName);
  CMPIChildFrame* CreatePageWithView(const CString& StrName, int iViewCommand, BOOL bHide, CMerch* pMerch);
  // The chart-page cycle from a view (the active one when null); 0 when it cannot act.
  int SwitchChartPageOf(CIoViewBase* pView);
  void AddRecentSysPage(int iViewCommand);
  CMPIChildFrame* OpenDefaultPage();
  // Closes the active page and opens the previous one of the history.
  void CloseActivePageBack();
  // Saves and closes every page but the resident one; the F10 window goes.
  void CloseAllPages();
  void CloseOtherPages();
  void OnSavePage();
  void OnSavePageAs();
  void OnNewPage();
  void OnToggleLockPage();
  bool IsResidentPage(CWnd* pChildFrame);
  // ---- page tabs ----
  // The caption tool bar's page tabs and the main tool bar's page buttons;
  // the tool-bar library installs the bar. The frame keeps the name marked last.
  struct IPageTabBar {
    virtual ~IPageTabBar() = default;
    virtual void AddPageTab(const CString& StrName) = 0;
    virtual void CheckPageButton(const CString& StrName) = 0;
  };
  static void SetPageTabBar(IPageTabBar* pBar) { s_pPageTabBar = pBar; }
  void MarkPageTab(const CString& StrName, bool bCheckButton);
  const CString& GetMarkedPageTab() const { return m_StrMarkedPageTab; }
  // ---- merchs onto pages ----
  void OnSelectMerch(int iMarketId, const CString& StrCode);
  void ShowMerchOnChartPage(const CString& StrCode, int iMarketId);
  int ShowMerch(CMerch* pMerch, CIoViewBase* pView);
  CIoViewBase* GetMerchTargetView(CWnd* pWnd);
  CIoViewBase* GetPageActiveIoView(CMPIChildFrame* pFrame);
  // Brings the view of a view command forward (the active page, then the
  // chart pages or the system page of iPageCommand, then any page) with the
  // active view's merch; whether a view was found.
  BOOL ShowIoViewOfCmd(int iViewCommand, int iPageCommand);
  // ---- closing ----
  // The exit question (skipped while a restart is under way); the dialog
  // maker gives 1 (exit), 2 (exit and restart) or 0 (stay).
  bool ConfirmExit();
  using ExitQuestion = std::function<int()>;
  void SetExitQuestion(ExitQuestion f) { m_fnExitQuestion = std::move(f); }
  // The offline-data offer (true: the user wants the download), the schemes,
  // the pages, the usage upload (with the sign-on binder), closing the pages.
  void PrepareExit();
  using OfflineOffer = std::function<bool()>;
  void SetOfflineOffer(OfflineOffer f) { m_fnOfflineOffer = std::move(f); }
  int GetExitPreparations() const { return m_iExitPreparations; }
  // Set by the log-in dialog when the user signs in offline.
  static inline bool s_bOfflineLogin = false;
  // ---- workspaces ----
  static CString GetDefaultWorkspaceXml();
  // The text of the workspace; *pbWritten (when given) tells whether the file was written.
  CString SaveWorkspace(const char* pszPathUtf8, CString StrShowName, CString StrVersion, bool* pbWritten = nullptr);
  int LoadWorkspaceXml(const char* pszPathUtf8);
  void CloseWaitWindow();
  CDlgWait* GetWaitWindow() const { return m_pWaitDlg; }
  // Writes the pages into the workspace file of the path (the application's
  // current one when empty); false when it is read-only or cannot be written.
  bool SaveCurrentWorkspace(CString StrShowName, CString StrVersion, const char* pszPathUtf8 = nullptr);
  bool IsLoadingWorkspace() const { return m_bLoadingWorkspace != 0; }
  // ---- workspace and page commands (MainFramePagesCommands.cpp) ----
  // 32902-32907, 33477 and 35165-35167; false for another id.
  bool OnWorkspacePageCommand(UINT nId);
  void OnWorkspaceSettings();
  void OnNewWorkspace();
  void OnSaveWorkspaceAs();
  // 33477: the current workspace under its own show name ("工作区文件保存失败!" when
  // a file that is not read-only could not be written).
  void OnSaveWorkspace();
  void OnOpenPage();
  void RefreshWorkspaceList();
  CString GetPrivateWorkspaceFolder();
  // Renames the file to its kind's extension (1 .xml, 2 .wsp, 3 .pgf, 4 .vmg); the new path, empty for another kind.
  static CString RenameToKindExtension(const CString& StrPath, int iKind);
  // Runs the frame's page and workspace dialogs (DoModal when unset; tests drive them).
  using DialogRunner = std::function<INT_PTR(CDialog& Dialog)>;
  static void SetDialogRunner(DialogRunner f) { s_fnDialogRunner = std::move(f); }
  INT_PTR RunPageDialog(CDialog& Dialog);

 private:
  ExitQuestion m_fnExitQuestion;
  static inline DialogRunner s_fnDialogRunner;
  OfflineOffer m_fnOfflineOffer;
  int m_iExitPreparations = 0;
  CString m_StrMarkedPageTab;
  static inline IPageTabBar* s_pPageTabBar = nullptr;

 public:
  // ---- end of pages, workspaces and navigation ----

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  DECLARE_MESSAGE_MAP()

  // The private messages' table (MainFrmMessages.cpp); false when the
  // message is not one of them.
  bool HandlePrivateMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  // Its groups (MainFrmMessages.cpp), each false for a message not its own.
  bool HandleFrameAction(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  bool HandleServiceMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  bool HandleStatusMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  bool HandleFrameQuery(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  bool HandleServiceAnswer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  // The command table (MainFrmCommands.cpp); false when no row takes the id.
  bool RouteCommand(UINT nId);
  // 1 enabled, 0 disabled, -1 no rule; bCheck set for a checked item; 2 enabled with the check
  // left alone (a command the frame routes to a view, whose menu sets it).
  int CommandEnableRule(UINT nId, bool& bCheck);
  bool CreateBars();

  // ---- members ----
  CNewMenu m_menuMain;
  CNewMenu m_menuAnalysis1, m_menuAnalysis2;
  // the MDI client, subclassed: the background picture behind the pages
  CMDIClientEx m_wndMDIClient;
  CReBar m_wndReBar;
  CToolBar m_wndTopToolBar;
  CStatusBar m_wndStatusBar;
  std::unique_ptr<IStatusBarPort> m_pStatusPort;
  CCommentStatusBar m_wndCommentBar;
  CWnd* m_pKeySpiritDlg = nullptr;
  CWnd* m_pOldKeySpiritDlg = nullptr;
  CWnd* m_pKeySpiritTarget = nullptr;
  HWND m_hKeySpiritTarget = nullptr;  // the target's window when it was set
  int m_nKeySpiritKind = 6;
  CWnd* m_pRecentMerchDlg = nullptr;
  CDlgNetFlow* m_pNetFlowDlg = nullptr;
  CWnd* m_pF10Wnd = nullptr;
  CWnd* m_pBuySellBrokerDlg = nullptr;
  CWnd* m_pDetailInfoDlg = nullptr;
  CWnd* m_pImmediateMonitoringDlg = nullptr;
  CWnd* m_pAdvertBoard = nullptr;
  CArray<CHotKey, CHotKey&> m_hotKeys;
  uint64_t m_uHotKeysRevision = 0;  // of m_hotKeys
  CArray<T_RecentMerch> m_recentMerchs;
  CArray<T_BlockMenuInfo> m_blockMenuInfos;
  CArray<CIoViewBase*> m_ioViews;
  CArray<CQintorView*> m_qintorViews;
  CArray<T_CompareMerchInfo> m_compareMerchs;
  std::vector<Gdiplus::Image*> m_menuImages;
  Gdiplus::Image* m_pUserPhoto = nullptr;
  std::vector<CWnd*> m_ownedWindows;
  int m_bLoadingWorkspace = 0;
  int m_bApplyPlacement = 1;
  CDlgWait* m_pWaitDlg = nullptr;  // shown while a workspace loads; it deletes itself
  CView* m_pPendingActiveView = nullptr;
  HWND m_hLastActiveIoView = nullptr;
  DWORD m_connectFlags = 0xFFFFFFFF;
  CString m_strClock;
  CRect m_rcClock;  // where the caption draws the clock (window coordinates)
  CRect m_rcCaption, m_rcMinBtn, m_rcMaxBtn, m_rcCloseBtn;
  HANDLE m_hWorkerThread = nullptr;
  BYTE m_bStopWorker = 0;
  bool m_bClosing = false;
  int m_nNewsCheckTicks = 0;
  int m_nTimedMsgTicks = 0;
  std::vector<T_UserActionRecord> m_userActions;
  std::vector<int> m_viewNumberPool;
  int m_iViewNumberIndex = 0;
  DataNotifyTap m_dataNotifyTap;

  static inline CMainFrame* s_pMainFrame = nullptr;
  // ---- caption bar, border and caption buttons (MainFrameCaption*.cpp) ----
 public:
  static constexpr int kCaptionHeight = 37;
  static constexpr UINT kCloseButtonId = 1599, kMaxButtonId = 1601, kMinButtonId = 1602;
  // Paints the whole non-client area (border, caption, buttons, clock).
  void DrawCaption();
  void RepaintCaption() { DrawCaption(); }
  // 20 close, 9 maximise, 8 minimise, 2 caption, 0 elsewhere (screen point).
  int CaptionHitTest(CPoint ptScreen);
  // The first created button of a map under a window-relative point; -1 when none.
  int CaptionButtonFromPoint(CPoint ptWindow);
  int SystemButtonFromPoint(CPoint ptWindow);
  void CreateCaptionButtons(bool bChinese);
  CNCButton* CreateCaptionButton(const CRect& rc, int iImage, int iStyle, UINT nId, const CString& StrText,
                                 const CString& StrText2);
  CNCButton* CreateSystemButton(const CRect& rc, int iImage, int iStyle, UINT nId);
  CNCButton* FindCaptionButton(UINT nId);
  CNCButton* FindSystemButton(UINT nId);
  const CRect& GetCaptionRect() const { return m_rcCaption; }
  CRect GetSystemButtonRect(int iHitCode) const;
  // The name the user button is measured with: nick name, else mobile, cut at 6.
  static CString CutCaptionUserName(const CString& StrName);
  CString GetCaptionUserName();
  // The tool tip of a system button under a screen point: its id (8, 9, 20)
  // with the text and the button rectangle; -1 elsewhere.
  int CaptionToolHitTest(CPoint ptScreen, CString& StrText, CRect& rcTool);
  void ApplySkinToCaption();
  void ApplySkinToSubMenus(bool bSimplified);
  int GetBorderWidth() const { return m_iBorderWidth; }
  void SetClockText(const CString& StrText) { m_strClock = StrText; }

  // ---- caption menus (MainFrameCaptionMenus.cpp) ----
  struct T_MenuItem {
    int m_iCommandId = 0;
    CString m_StrSimple, m_StrTraditional, m_StrRightCode;
    bool m_bHasSubMenu = false;
    int m_iImageType = 7;
  };
  struct T_CaptionMenu {
    int m_iPullDownIndex = 0;
    CString m_StrSimple, m_StrTraditional;
    int m_iGroup = 0;
    CRect m_rcScreen{0, 0, 0, 0};
    bool m_bSimplified = true;
  };
  void BuildCaptionMenus();
  const std::vector<T_MenuItem>* GetMenuGroup(int iGroup) const;
  void ShowCaptionMenu(const T_CaptionMenu& Menu);
  int GetSubMenuGroup(int iCommandId) const;
  bool GetConfigMenuEntry(int iCommandId, struct T_QuoteMenu& Entry) const;
  bool GetConfigSubMenuEntry(int iCommandId, struct T_QuoteMenuItem& Entry) const;
  bool GetMenuItem(int iCommandId, T_MenuItem& Item) const;
  CWnd* FindSubMenu(const CString& StrCaption, bool bSimplified);
  CNCButton& FindMenuButton(std::vector<CNCButton*>& aButtons, UINT nId);
  CWnd* GetCaptionPullDown() const;
  // The buttons a caption pull-down holds (they stay valid until its next fill).
  static std::vector<CNCButton*> PullDownButtonsOf(CWnd* pPullDown);
  // Hides the caption pull-down and its sub-menus.
  void HideCaptionMenus();
  std::vector<CNCButton*>& GetPullDownButtons() { return m_aPullDownButtons; }
  // The check marks of the setting sub-menus, from the state now.
  void RefreshSubMenuChecks(CWnd* pSubMenu, int iGroup);
  Gdiplus::Image* GetPullDownImage(int iImageType) const;

  // ---- main-menu and system commands (MainFrameMenuCommands*.cpp) ----
  // True when the id is one of these commands (it was carried out).
  bool RouteMenuCommand(UINT nId);
  // Its parts (MainFrameMenuCommands.cpp).
  bool RouteConfiguredMenu(UINT nId);
  void OnDeleteOrRestorePage();
  void OnSetDefaultPage();
  void OnLanguageCommand(UINT nId);
  void OnAddMerchToBlock();
  void OnRemoveMerchFromBlock();
  // The commands that open a dialog of the log-in folder (MainFrameMenuDialogs.cpp).
  bool RouteMenuDialog(UINT nId);
  void OnOfflineDownload();
  void OnSystemSetting();
  void OnRestoreSystemPage();
  void OnNetworkSetting();
  void OnFindMerch();
  int MenuCommandEnableRule(UINT nId, bool& bCheck);
  void SetConnectFlags(DWORD dwClear, DWORD dwSet, DWORD dwMask);
  DWORD GetConnectFlags() const { return m_connectFlags; }
  void DisconnectNewsServer();
  void ToggleAutoLogin();
  void SetAutoLogin(bool bOn);
  void ToggleShortCutBar();
  // Start with the system: an autostart entry in the user's XDG folder.
  bool SetAutoStart(bool bOn);
  void CheckAutoStart();
  static CString GetAutoStartEntryPath();
  void OnAutoPageTurnTime();
  using InputAsker = std::function<bool(const CString& StrCaption, const CString& StrPrompt, CString& StrValue)>;
  void SetInputAsker(InputAsker f) { m_fnInputAsker = std::move(f); }
  void ChangeSkin(int iSkinType);
  void ChangeFonts(int iKind);
  void ApplyFaceChange(BOOL bFonts, CIoViewBase* pView);
  void ApplyFaceToAllViews(CIoViewBase* pView, int iScope);
  void OnRadarAlarm();
  void ReopenSystemPage(const CString& StrName, bool bReload);
  void ShowHotBlocks();
  void SendKLineCommand(int iCommand);
  // Trade programs.
  BOOL GetTradeProgramPath(CString& StrPath, BOOL bAsk);
  void ClearTradeProgramPath();
  // The trade settings: the installed dialog, else the trade library's.
  void RunTradeSettings();
  void StartTradeProgram();
  using TradeSettingDialog = std::function<void()>;
  void SetTradeSettingDialog(TradeSettingDialog f) { m_fnTradeSetting = std::move(f); }
  // Indicator items of the feature menu (35107-35124): the K-line view's
  // indicators through the port its library installs.
  struct IKLineIndicatorPort {
    virtual ~IKLineIndicatorPort() = default;
    virtual std::vector<CString> GetIndicatorNames(CIoViewBase* pKLine) = 0;
    virtual void ChangeIndex(CIoViewBase* pKLine, const CString& StrOld, const CString& StrNew) = 0;
    virtual void AddIndicator(CIoViewBase* pKLine, const CString& StrName) = 0;
    virtual void RemoveIndicator(CIoViewBase* pKLine, const CString& StrName) {}
    // Every chart of the view to the next period of its fixed cycle.
    virtual void CycleKLinePeriod(CIoViewBase* pKLine) {}
  };
  static void SetKLineIndicatorPort(IKLineIndicatorPort* pPort) { s_pIndicatorPort = pPort; }
  // The feature menu's indicator (35107-35124) and selection (35125-35140)
  // items: the command, and its update (enabled, checked for a shown
  // indicator or a selection that has the item's types).
  void OnIndexMenu(UINT nId);
  afx_msg void OnUpdateIndexMenu(CCmdUI* pCmdUI);
  bool IsIndexInKLinePage(const CString& StrName);
  // What replaces a shown indicator: "MA" for one of the main chart, else "MACD".
  static CString IndicatorReplacement(const CString& StrName);
  // Saved K-line charts (MainFrameKLineCharts.cpp).
  bool ExportKLineChart(const CString& StrName);
  // The tool bar's 保存K线: the chart to save (the active K-line view, else the active page's shown
  // one) under a name asked of the user, the overwrite asked; a page without one says so.
  void SaveChartFile();
  CIoViewBase* ChartToSave();
  bool ListKLineChartFiles(std::map<CString, CString>& mapOut);
  bool OpenKLineChartFile(const CString& StrName);
  bool DeleteKLineChartFile(const CString& StrName);
  void LoadPendingView();
  CIoViewBase* FindKLineView(bool bActiveFrameOnly);
  CIoViewBase* CreateIoViewFromXml(int iCommandId, CIoViewManager* pManager, class TiXmlElement* pElement);
  CString GetKLineChartFolder();
  using OverwriteQuestion = std::function<bool(const CString& StrName)>;
  void SetOverwriteQuestion(OverwriteQuestion f) { m_fnOverwrite = std::move(f); }
  // The saved-charts window (command 11021): made on first use, else its list
  // refreshed; then shown. It tells the frame when it is gone.
  void ShowKLineFilesDialog();
  void OnKLineFilesDialogGone() { m_pKLineFilesDlg = nullptr; }
  CDlgKlineFiles* GetKLineFilesDialog() const { return m_pKLineFilesDlg; }

 protected:
  // The border, caption and non-client messages; false for other messages.
  bool HandleFrameChrome(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  bool HandleNcArea(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  bool HandleNcMouse(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  // Presses the system or caption button under a window point (the caption's
  // first when asked) and repaints; false when there is none.
  bool PressCaptionButtonAt(CPoint pt, bool bCaptionFirst);
  bool HandleFramePlacement(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  bool HandleTitleText(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  bool HandleCaptionRepaint(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  // The caption buttons' part of OnCommand; true when it handled the id.
  bool HandleCaptionCommand(UINT nId);
  bool HandleFaceMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  void PlaceCompanions(bool bSize);
  // The steps of DrawCaption, in their order (MainFrameCaption.cpp).
  void DrawCaptionBrand(Gdiplus::Graphics& g, T_CaptionPaint& p);
  void PlaceMenuButtons(T_CaptionPaint& p);
  void PlaceSystemButtons(T_CaptionPaint& p);
  void PlaceUserArea(Gdiplus::Graphics& g, T_CaptionPaint& p);
  void PlaceOnlineButtonAndClock(T_CaptionPaint& p);
  void PlaceConfigNotice(Gdiplus::Graphics& g, T_CaptionPaint& p);
  void DrawCaptionButtons(Gdiplus::Graphics& g, HDC wdc);
  void DrawDelayedQuoteNotice(T_CaptionPaint& p);
  void DrawSystemButtons(Gdiplus::Graphics& g);

  int m_iBorderWidth = 4, m_iBorderHeight = 4;
  std::map<UINT, CNCButton> m_mapCaptionButtons, m_mapSystemButtons;
  int m_iHoverCaption = -1, m_iHoverSystem = -1;
  CRect m_rcLastWindow{0, 0, 0, 0};
  CString m_StrTitleCopy;
  bool m_bTitleSet = false;
  std::map<int, std::vector<T_MenuItem>> m_mapMenuGroups;
  std::unique_ptr<CWnd> m_pPullDownDlg;
  std::vector<std::unique_ptr<CWnd>> m_aSubMenus;
  std::map<UINT, CNCButton*> m_mapPullDownButtons;
  std::vector<CNCButton*> m_aPullDownButtons;
  std::vector<CNCButton*> m_aLastSubButtons;
  std::map<int, CString> m_mapShownMenus;
  int m_iOpenPullDown = -1;  // the caption menu the pull-down shows now, -1 none
  InputAsker m_fnInputAsker;
  TradeSettingDialog m_fnTradeSetting;
  OverwriteQuestion m_fnOverwrite;
  CDlgKlineFiles* m_pKLineFilesDlg = nullptr;  // deletes itself with its window
  void* m_pRecorder = nullptr;                  // the market-data recorder (GetRecorderHooks), once made
 public:
  void* GetRecorder() const { return m_pRecorder; }

 private:
  // what the log-in folder's dialogs reach the frame by, registered while the window lives
  std::unique_ptr<CMainFrameLoginLink> m_pLoginLink;
  static inline IKLineIndicatorPort* s_pIndicatorPort = nullptr;
  CString m_StrPendingViewXml;
  int m_iPendingViewCmd = 0;
  // ---- end of caption bar, caption menus and menu commands ----

  // ---- the data centre's news feeds and selection results (MainFrameDataNotices.cpp) ----
 public:
  // 0x61F-0x621 and 0xBBD; false for any other message.
  bool HandleDataNotice(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
  void OnNewsListMsg(WPARAM wParam, LPARAM lParam);
  void OnNewsContentMsg(WPARAM wParam);
  void OnNewsItemMsg(WPARAM wParam, LPARAM lParam);
  void OnSelectResultMsg(WPARAM wParam);
  void OnChooseStockStatus(WPARAM wParam);
  void OnDapanState(WPARAM wParam);
  // Some registered text news view is visible.
  bool IsTextNewsViewVisible() const;
  CCommentStatusBar& GetCommentBar() { return m_wndCommentBar; }
  // ---- end of the data centre's news feeds and selection results ----
  // ---- container bar and docking (MainFrameContainerBar.cpp) ----
 public:
  // The skinned dock bars on the sides of the style and their floating frame.
  void EnableDocking(DWORD dwDockStyle);
  // The bottom bar "浮动栏", docked and hidden (OnCreate).
  void CreateContainerBar();
  void AddToContainerBar(CWnd* pWnd);
  bool IsInContainerBar(CWnd* pWnd);
  // Shows a held window in the bar; null (or a window the bar does not hold)
  // hides the bar and gives the focus back to the active page.
  BOOL ShowInContainerBar(CWnd* pWnd);
  // Docks or floats the bar while it shows a window; that window.
  CWnd* ToggleContainerDock();
  CMyContainerBar* GetContainerBar() const { return m_pContainerBar.get(); }
  // The merch in the panel of a mode (0 real, 1 simulated): kind 1 the quick
  // order "闪电交易" for it, else the open page for it. A panel that is not
  // logged in is shown for the log-in instead. A null merch: the panel's
  // first commodity.
  void TradeMerch(int iMode, CMerch* pMerch, int iKind);
  // Ctrl+F12: the quick order for the active view's merch, in the logged-in
  // panel (the simulated one first).
  void QuickOrderForActiveView();

  // ---- trading panels (MainFrameTradePanels.cpp) ----
  // What the frame asks of the trading panels; the trading library installs
  // it. Without one, commands 3000 and 3001 do nothing.
  struct ITradePanelPort {
    virtual ~ITradePanelPort() = default;
    // The panel of a mode (0 real, 1 simulated), made in the container bar.
    virtual CTradeContainerWnd* CreatePanel(CMainFrame& frame, int iMode) = 0;
    virtual void DestroyPanel(CTradeContainerWnd* pPanel) = 0;
    virtual CWnd* PanelWindow(CTradeContainerWnd* pPanel) = 0;
    virtual bool IsPanelMinimized(CTradeContainerWnd* pPanel) = 0;
    virtual int GetPanelLoginState(CTradeContainerWnd* pPanel) = 0;
    virtual void ShowTradePage(CTradeContainerWnd* pPanel) = 0;
    virtual void RestorePanel(CTradeContainerWnd* pPanel) = 0;
    virtual void OnMerchRealtimePrice(CTradeContainerWnd* pPanel, CMerch* pMerch) = 0;
    // A logged-in panel's quick order (kind 1) or open page for the merch.
    virtual void TradeMerch(CTradeContainerWnd* pPanel, CMerch* pMerch, int iKind) {}
    // Commands 2319 and 11011: the profit/loss book, modal over the frame.
    virtual void RunProfitLossBook(CMainFrame& frame) {}
    // Every realtime price the frame hears, for the book while it is open.
    virtual void OnRealtimePrice(CMerch* pMerch) {}
    // Command 46913 without a settings dialog of the frame's own: the
    // trade-program settings.
    virtual void RunTradeSettings(CMainFrame& frame) {}
    // Before the default trade program starts (command 46912): false when
    // it does not pass the installation's check.
    virtual bool MayStartTradeProgram(const CString& StrPath) { return true; }
    // A page's "TradeAppDownload" call: to the download page that hosts the
    // calling browser, if any.
    virtual void ForwardTradeAppDownload(int iBrowserId, const std::string& strParams) {}
  };
  static void SetTradePanelPort(ITradePanelPort* pPort);
  static ITradePanelPort* GetTradePanelPort();
  // Commands 3000 (real) and 3001 (simulated): make the panel on first use,
  // then show it (or hide it when it is shown, not minimised and not logged in).
  void OnTradePanelCommand(int iMode);
  // The panel of a mode made on first use, restored and shown; null without a port.
  CTradeContainerWnd* ShowTradePanel(int iMode);
  // F12 with a panel shown (not minimised) in the container bar, logged in or not: the bar is
  // hidden; false when no panel is shown (the panels' own command shows a logged-in one again).
  bool HideShownTradePanel();
  CTradeContainerWnd* GetTradeContainer(int iMode) const { return m_pTradeContainer[iMode ? 1 : 0]; }
  void DestroyTradePanels();
  void TradePanelsRealtimePrice(CMerch* pMerch);

 private:
  std::unique_ptr<CMyContainerBar> m_pContainerBar;
  CTradeContainerWnd* m_pTradeContainer[2] = {nullptr, nullptr};
  // ---- end of container bar and docking ----

  // ---- arbitrage and phase-sort views (MainFrameArbitrage.cpp) ----
 public:
  // What the frame asks of the arbitrage views (K-line 33377, report 33399,
  // trend 33400); their library installs it.
  struct IArbitrageViewPort {
    virtual ~IArbitrageViewPort() = default;
    // The K-line and trend views' current model, the report's focused row.
    virtual bool GetArbitrage(CIoViewBase* pView, CArbitrage& Out) = 0;
    virtual void SetArbitrage(CIoViewBase* pView, const CArbitrage& Arbitrage) = 0;
    // The report's row of an equal model; -1 when none.
    virtual int SelectArbitrage(CIoViewBase* pReport, const CArbitrage& Arbitrage) = 0;
  };
  // The phase-sort view (33376) and its parameter dialog.
  struct IPhaseSortViewPort {
    virtual ~IPhaseSortViewPort() = default;
    virtual bool GetPhaseSortParam(CIoViewBase* pView, T_PhaseSortParam& Out) = 0;
    virtual void SetPhaseSortParam(CIoViewBase* pView, const T_PhaseSortParam& Param, bool bForce) = 0;
    virtual void SelectBlockTab(CIoViewBase* pView) = 0;
    // The modal parameter dialog; true on OK.
    virtual bool EditPhaseSortParam(T_PhaseSortParam& Out, const T_PhaseSortParam& In) = 0;
  };
  // The block report (33367).
  struct IBlockReportPort {
    virtual ~IBlockReportPort() = default;
    virtual void SortByDefaultColumn(CIoViewBase* pReport, int iColumn, int iDirection) = 0;
  };
  static void SetBlockReportPort(IBlockReportPort* pPort) { s_pBlockReportPort = pPort; }
  static void SetArbitrageViewPort(IArbitrageViewPort* pPort) { s_pArbitragePort = pPort; }
  static void SetPhaseSortViewPort(IPhaseSortViewPort* pPort) { s_pPhaseSortPort = pPort; }

  // The view of a command (33377, 33399, 33400; others count as 33377) in
  // the view's link group, the active page or its system page, given the
  // model (the view's own when empty). A null view is the active one.
  void ShowArbitrageView(int iCommand, const CArbitrage& Arbitrage, CIoViewBase* pView);
  // K-line to trend, trend (and report) to K-line.
  void SwitchArbitrageView(const CArbitrage& Arbitrage, CIoViewBase* pView);
  BOOL ShowArbitrageReport(const CArbitrage& Arbitrage, CIoViewBase* pView);
  // The feature menu's 套利 (2302): the models' report with a row chosen, or
  // the model dialog while there is none.
  void ShowArbitrageModels();
  // The model dialog: edits the active arbitrage view's model, else makes a
  // new one and then shows the report (46079, 46894).
  void ShowArbitrageDialog();
  // The phase-sort dialog, then its page and view (46904, 2301, 33376);
  // false when the dialog was cancelled.
  BOOL ShowPhaseSort(const T_PhaseSortParam* pParam);
  // The model an arbitrage view holds; false for another view or none.
  bool GetViewArbitrage(CIoViewBase* pView, CArbitrage& Out);

 private:
  static inline IArbitrageViewPort* s_pArbitragePort = nullptr;
  static inline IPhaseSortViewPort* s_pPhaseSortPort = nullptr;
  static inline IBlockReportPort* s_pBlockReportPort = nullptr;
  // ---- end of arbitrage and phase-sort views ----
 public:
  // Message 3005, a condition-selection result: the name the selection
  // views' callers use for kMsgSelectResult (HandleDataNotice).
  enum { kMsgChooseStockResult = 3005 };
};

// The frame messages' parameters of a keyboard-spirit result.
constexpr UINT UM_KEYSPIRIT_RESULT = 0x600;
constexpr UINT UM_REALTIME_PRICE = 0x617;

// The frame's native command table with the page bridge: its notify window,
// feedbacks and the handlers of command "msg", in the table's order. A
// second registration adds nothing.
void RegisterMainFrameNativeCalls(CMainFrame* pFrame);
