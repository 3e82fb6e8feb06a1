// What the market profile and the hour glass share over the view base: the
// header (search edit and parameter strip), the calculation thread with its
// lock, wake-up and stop flags, the posts that tell the view, and the first
// price step, taken once the merch's quote has come.
//
// Threads: the UI thread (window messages, data-centre callbacks, settings)
// and the view's calculation thread. m_Lock guards what both threads touch
// (the view's inputs and results, the step, the period, the generation); the
// thread holds it only to take its inputs and to hand its result back, and
// tells the view everything by posted messages. The derived view stops the
// thread in its destructor (the thread calls its pass), this base never does.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "DlgMarketProfileNotify.h"
#include "IoViewBase.h"
#include "ProfileHeader.h"

class CIoViewProfileBase : public CIoViewBase, public CDlgMarketProfileNotify {
  DECLARE_DYNAMIC(CIoViewProfileBase)

 public:
  static constexpr UINT kMsgUpdate = 0x700;  // wParam 1: progress only; lParam: force the layout
  static constexpr UINT kMsgPanel = 0x701;   // wParam: enable the settings panel
  static constexpr UINT kMsgPassEnded = 0x702;

  void OnDlgMarketProfileDestroyed() override { m_Header.OnPanelDestroyed(); }
  float GetMinPriceStep() override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataSpreatTableUpdate(int iMarketId) override;
  bool OnUiUpdateMsg() override;
  // no default element and no frame title of their own
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}

  // The spread table's step at the best bid (else the default step) once
  // the quote has come, kept while a step is set; a pass waiting for it goes on.
  void EnsurePriceStep();

  // ---- for hosts and tests ----
  int GetCalcState() const { return m_iCalcState.load(); }
  float GetPriceStep();
  bool IsPanelEnabled() const { return m_Header.IsEnabled(); }
  // the status text last painted ("" when the profile was drawn)
  const CString& GetStatusText() const { return m_StrStatus; }
  CDlgMarketProfile* GetPanel() const { return m_Header.m_pPanel; }
  CSpecialCEdit& GetSearchEdit() { return m_Header.m_Edit; }

 protected:
  // The view's states in which a pass waits for the step, and in which it
  // goes again once the step is known.
  CIoViewProfileBase(int iWaitStepState, int iStepKnownState);

  // One pass of the calculation thread; false when it could not be made.
  virtual bool CalculatePass() = 0;
  // After a pass that could not be made, before the thread waits again.
  virtual void OnPassFailed() = 0;
  // The states that wake the waiting thread for a pass.
  virtual bool WakesPass(int iState) const = 0;

  // WM_CREATE: the header in the strip's mode (0 ticks, 1 minute bars) with
  // its edit, then the calculation thread, which posts to the window.
  void StartHeaderAndThread(int iMode, int iEditId);
  void StartCalcThread();
  // Stops and joins the thread (the pass under way is aborted).
  void StopCalcThread();
  void Wake() { m_Wake.notify_all(); }
  // Under m_Lock: the pass under way is abandoned and its result will be dropped.
  void AbandonPassLocked() {
    ++m_uGeneration;
    m_bAbort.store(1);
  }
  // Under m_Lock, as a pass starts: the generation its result belongs to.
  unsigned BeginPassLocked() {
    const unsigned uGeneration = m_uGeneration;
    m_bAbort.store(0);
    return uGeneration;
  }
  // To the view's window while it has one, from either thread.
  void Post(UINT msg, WPARAM w, LPARAM l);

  // The header detached and the thread stopped before the window goes.
  afx_msg void OnDestroy();
  afx_msg LRESULT OnMsgPanel(WPARAM w, LPARAM l);
  afx_msg void OnSearchChanged();
  afx_msg LRESULT OnSearchButton(WPARAM w, LPARAM l);
  afx_msg LRESULT OnSpiritChosen(WPARAM w, LPARAM l);
  afx_msg LRESULT OnSpiritClosed(WPARAM w, LPARAM l);
  DECLARE_MESSAGE_MAP()

  // ---- UI thread only ----
  CProfileHeader m_Header;
  std::vector<CString> m_aLetters;
  int m_iValueArea = 0;
  int m_iDecimals = 2;
  CString m_StrStatus;

  // ---- both threads, under m_Lock ----
  std::mutex m_Lock;
  std::condition_variable m_Wake;
  float m_fStep = -1.f;
  int m_iPeriod = 15;
  unsigned m_uGeneration = 0;

  // ---- single values both threads read and write whole ----
  std::atomic<int> m_iCalcState{0};
  std::atomic<int> m_bStop{0};
  std::atomic<int> m_bAbort{0};
  std::atomic<HWND> m_hWndPost{nullptr};
  std::thread m_Thread;

 private:
  void ThreadMain();

  const int m_iWaitStepState, m_iStepKnownState;
};
