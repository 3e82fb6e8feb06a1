// The phase sort ("阶段排行"): every merch of one block ranked by its change,
// turnover, volume change or amplitude over a date range. A run refreshes
// the block's quotes in batches of 20 behind a wait window, then computes on
// the worker of the phase-sort calculation; cancelling the refresh computes
// with the quotes at hand, cancelling the calculation keeps the results so
// far.
//
// The view is the one owner of the worker: it is stopped (and waited for)
// before another run starts and before the view goes, and its handle is
// closed only once it has ended.
//
// Threads: UI thread only (the worker posts to the view and is asked through it).
#pragma once

#include <set>

#include <functional>
#include <map>
#include <memory>

#include "BlockConfig.h"
#include "GridCtrlCB.h"
#include "GridCtrlSys.h"
#include "GuiTabWnd.h"
#include "IoViewBase.h"
#include "PhaseSortCalc.h"
#include "PhaseSortParam.h"
#include "XScrollBar.h"

class CDlgTimeWait;


class CIoViewPhaseSort : public CIoViewBase, public CBlockConfigListener, public CGridCtrlCB, public CGuiTabWndCB {
  DECLARE_DYNCREATE(CIoViewPhaseSort)

 public:
  enum { kIdle = 2, kRefreshing = 0, kCalculating = 1 };
  static constexpr UINT kMsgReady = 1286, kMsgQuotesIn = 1288, kMsgBase = 1289;
  static constexpr int kBatch = 20;
  static constexpr UINT kGridId = 12366, kTabId = 39321;
  static constexpr UINT_PTR kDayTimer = 100006;
  static constexpr int kTitleHeight = 24, kTabHeight = 22, kTabWidth = 80;
  // The column kinds of the results grid.
  enum E_PhaseHeaderType {
    EPHTNo = 0, EPHTCode, EPHTName, EPHTRangeChange, EPHTTurnover, EPHTVolumeChange, EPHTAmplitude, EPHTPreClose,
    EPHTHigh, EPHTLow, EPHTClose, EPHTVolume, EPHTAmount, EPHTMarketShare, EPHTNone
  };
  struct T_ColumnHeader {
    CString m_StrTitle;
    E_PhaseHeaderType m_eType = EPHTNone;
    int32_t m_iReserved = 0;
    float m_fWidth = 0.f, m_fHeaderHeight = 0.f, m_fRowHeight = 0.f;
  };
  struct T_TitleString {
    CString m_StrText;
    COLORREF m_clr = 0;
  };
  // One block choice of the tab bar.
  struct T_PhaseTab {
    int m_iId, m_iSecondId, m_iIndex, m_bFixedBlock;
    CString m_StrName;
    int m_iSpare;
  };
  static T_ColumnHeader GetColumnHeader(E_PhaseHeaderType eType);
  static void ColumnsOfSortType(int iSortType, CArray<E_PhaseHeaderType>& aOut);
  static const CArray<T_PhaseTab>& GetTabTable();
  // The text and colour index of a result cell (-1: the keep colour).
  static CString CellText(E_PhaseHeaderType eType, CMerch* pMerch, const T_PhaseSortCalcReslt& r, int* pColour);

  CIoViewPhaseSort();
  ~CIoViewPhaseSort() override;

  // ---- runs ----
  int DoPhaseSort(const T_PhaseSortParam& Param, bool bForce, bool bAsk);
  void GetPhaseSortParam(T_PhaseSortParam& Param) const { Param = m_Param; }
  int GetRunState() const { return m_iRunState; }
  int GetLastStatus() const { return m_iLastStatus; }
  const T_PhaseSortCalcParam& GetDisplayedJob() const { return m_Displayed; }
  const T_PhaseSortCalcParam& GetRunningJob() const { return m_Running; }
  CDlgTimeWait* GetWaitWindow() const { return m_pWait.get(); }
  CString GetWaitTitle() const { return m_StrWaitTitle; }
  int GetQuoteRequests() const { return m_iQuoteRequests; }
  CGridCtrlSys& GetGrid() { return m_Grid; }
  CGuiTabWnd& GetTabs() { return m_Tabs; }
  const CArray<T_TitleString>& GetTitle() const { return m_aTitle; }
  const CArray<E_PhaseHeaderType>& GetColumns() const { return m_aColumns; }
  void SetSortType(int iSortType);
  void SelectBlockTab();
  void BuildTitle();
  bool BuildContextMenu(CMenu& Menu, int* pEnd);
  void ShowContextMenu() override;
  void OnOwnCommand(int iCommand);
  // The blocks a menu tab offers, in command order from 10.
  void MenuTabBlocks(int iTab, CArray<CBlockLikeMarket*>& aOut);
  CMerch* GetIoViewMerch() override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;
  CString GetDefaultXml() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  // ---- the grid and the tabs ----
  void OnFixedRowClick(CCellID* pCell) override;
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return 0; }
  void OnRButtonDown2(CPoint, long) override {}
  unsigned long OnLButtonDown2(CPoint point, long lTab) override;
  unsigned long BlindLButtonBeforeRButtonDown(long) override { return 1; }
  static CString SortTypeName(int iSortType);
  // The shown value of a result by sort type (0 change, 1 turnover, 2 volume change, 3 amplitude).
  static float ResultValue(const T_PhaseSortCalcReslt& r, int iSortType);
  // A test's hand in the wait window's modal loop: called on each of its
  // appearances with the title shown.
  static void SetWaitScript(std::function<void(CIoViewPhaseSort*, const CString&)> fn);
  // A test's hand at each question of the worker that the view answers
  // (called before the answer, while the worker waits for it).
  static void SetQuestionScript(std::function<void(CIoViewPhaseSort*)> fn);
  // Forgets every merch's quote time: the times name merchs of one data centre,
  // and a new one (each test case builds its own) starts without.
  static void ForgetQuoteTimes();

  // ---- the view ----
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL TestKeyDown(UINT, UINT, UINT) override { return 0; }
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  void UpdateFrameTitle() override;
  bool HandlesNavigationKeys() override { return true; }
  bool FilterKeyMessage(MSG*) override { return false; }
  // the quotes it asks for while its wait window is up (0 would be none: the wait never ended)
  int GetListenerTag() override { return EDKFRealtimePrice | EDKFKLine; }

  // ---- the data centre ----
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  // the day-bar requests of the last refreshes (merchs the offline store lacked bars of)
  int GetBarRequests() const { return m_iBarRequests; }
  void OnVDataForceUpdate() override;
  void OnBlockConfigChanged(int, int) override {
    if (m_hWnd) Invalidate();
  }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnReady(WPARAM, LPARAM);
  afx_msg LRESULT OnQuotesIn(WPARAM, LPARAM);
  afx_msg LRESULT OnJobStarted(WPARAM, LPARAM);
  afx_msg LRESULT OnJobProgress(WPARAM, LPARAM);
  afx_msg LRESULT OnJobEnded(WPARAM, LPARAM);
  afx_msg LRESULT OnJobAsks(WPARAM, LPARAM);
  afx_msg LRESULT OnWaitShown(WPARAM, LPARAM);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  afx_msg void OnGridRClick(NMHDR*, LRESULT* pResult);
  afx_msg void OnGridDblClk(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnTabChanged(NMHDR*, LRESULT* pResult);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  int BuildPendingQuotes();
  void SendNextBatch(bool bForce);
  bool NeedsDayBars(CMerch* pMerch);
  void RequestDayBars(CMerch* pMerch);
  void Settle(CMerch* pMerch);
  static constexpr int64_t kStaleBarSeconds = 5 * 86400, kBarsAheadSeconds = 21 * 86400;
  std::set<CMerch*> m_setQuoteWaiting, m_setBarsWaiting;
  int m_iBarRequests = 0;
  INT_PTR ShowWait(const CString& StrTitle, const CString& StrPrompt);
  void ShowResults();
  void StopRunningJob();

  T_PhaseSortParam m_Param, m_LastParam;
  T_PhaseSortCalcParam m_Displayed, m_Running;
  int m_iRunState = kIdle;
  int m_iLastStatus = 0;
  int m_bTabsLive = 0;
  CArray<CMerch*> m_aPending;
  CPhaseSortSupply m_Supply;
  // shared with a modal loop in progress, which may outlive the view
  std::shared_ptr<CDlgTimeWait> m_pWait;
  // false once the window has gone: a run whose wait window outlived it ends there
  std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
  bool m_bWaiting = false;  // inside a wait window's modal loop
  CString m_StrWaitTitle, m_StrShownTitle;
  int m_iQuoteRequests = 0;
  void BuildTabs();
  void ApplyTabColors(bool bViewBackground);
  void LayoutChildren();
  void ApplyWidthsAndHeights();
  void SortByColumnKind(E_PhaseHeaderType eType);
  void FillRows();
  void RenumberRows();
  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBVert, m_XSBHorz;
  CGuiTabWnd m_Tabs;
  CArray<T_TitleString> m_aTitle;
  CArray<E_PhaseHeaderType> m_aColumns;
  int m_iSortColumn = -1;
  int m_bActiveView = 0;
  int m_iDayOfYear = -1;
};
