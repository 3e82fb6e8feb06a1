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

#include <functional>
#include <map>
#include <memory>

#include "BlockConfig.h"
#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "PhaseSortCalc.h"
#include "PhaseSortParam.h"

class CDlgTimeWait;


class CIoViewPhaseSort : public CIoViewBase, public CBlockConfigListener {
  DECLARE_DYNCREATE(CIoViewPhaseSort)

 public:
  enum { kIdle = 2, kRefreshing = 0, kCalculating = 1 };
  static constexpr UINT kMsgReady = 1286, kMsgQuotesIn = 1288, kMsgBase = 1289;
  static constexpr int kBatch = 20;
  static constexpr UINT kGridId = 0x3021;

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
  static CString SortTypeName(int iSortType);
  // The shown value of a result by sort type (0 change, 1 turnover, 2 volume change, 3 amplitude).
  static float ResultValue(const T_PhaseSortCalcReslt& r, int iSortType);
  // A test's hand in the wait window's modal loop: called on each of its
  // appearances with the title shown.
  static void SetWaitScript(std::function<void(CIoViewPhaseSort*, const CString&)> fn);

  // ---- the view ----
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL TestKeyDown(UINT, UINT, UINT) override { return 0; }
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  bool HandlesNavigationKeys() override { return true; }
  bool FilterKeyMessage(MSG*) override { return false; }
  int GetListenerTag() override { return 0; }

  // ---- the data centre ----
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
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
  DECLARE_MESSAGE_MAP()

 private:
  int BuildPendingQuotes();
  void SendNextBatch(bool bForce);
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
  std::unique_ptr<CDlgTimeWait> m_pWait;
  CString m_StrWaitTitle, m_StrShownTitle;
  int m_iQuoteRequests = 0;
  CGridCtrlSys m_Grid;
};
