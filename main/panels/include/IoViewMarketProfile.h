// The market profile, "四度空间": one day's ticks of a merch grouped into
// price levels at a fixed step, each level with its volume, the letters of
// the periods in which it traded and a mark on the opening and latest level;
// the value area around the level of largest volume is shaded.
//
// Threads: the UI thread (window messages, data-centre callbacks, settings)
// and the view's calculation thread. One mutex guards every member that both
// threads touch; the calculation thread holds it only to take its inputs and
// to hand its result back, never while it calculates, and it tells the view
// everything else by posted messages. A change of settings or merch bumps the
// generation, so a pass that was running when it came is thrown away.
#pragma once

#include <atomic>
#include <vector>

#include "IoViewProfileBase.h"
#include "MarketIOCTimeInfo.h"
#include "MarketProfileCalc.h"


enum E_ProfileCalcState {
  EPCSIdle = 0, EPCSRequesting = 1, EPCSCopyAll = 2, EPCSAppend = 3, EPCSCopied = 4, EPCSCalculating = 5,
  EPCSComplete = 6, EPCSPeriodChanged = 7, EPCSStepChanged = 8, EPCSWaitStep = 9, EPCSStepKnown = 10
};

// A twentieth of the previous day's range (else today's) rounded up to 5 or
// 10 in the last digit; 10 for an index; -1 when there is no range.
float ProfileDefaultStepOf(CMerch* pMerch);

// What the market profile and the hour glass share beside their header.
// The merch's quote and its market's spread table asked for (forced).
void ProfileRequestQuote(CIoViewBase* pView, CMerch* pMerch);
// The spread table's steps at the merch's best bid (up) and ask (down);
// false without a quote or a data centre.
bool ProfileSpreadSteps(CIoViewBase* pView, CMerch* pMerch, float& fUp, float& fDown);
// The smaller of them: 0 without a quote, -0.1 without a data centre.
float ProfileMinPriceStep(CIoViewBase* pView, CMerch* pMerch);
// The first step of a merch: the step at the best bid when both are known,
// else its default step (ProfileDefaultStepOf).
float ProfileFirstStep(CIoViewBase* pView, CMerch* pMerch);

// A profile view's element: its merch key and the settings as written
// ("sgment" the period, "range" the value area, "skip" the step), null when absent.
struct T_ProfileElement {
  int iMarketId = -1;
  CString StrMerchCode;
  const char* pszPeriod = nullptr;
  const char* pszRange = nullptr;
  const char* pszStep = nullptr;
};
// Checks the element is of the type, reads the face into the view and the
// rest into Out; false (nothing read) when it is not the view's.
bool ReadProfileElement(CIoViewBase* pView, TiXmlElement* pElement, const char* pszType, T_ProfileElement& Out);
// The element with the settings, printed.
CString WriteProfileElement(CIoViewBase* pView, int iPeriod, float fStep, int iValueArea);

class CIoViewMarketProfile : public CIoViewProfileBase {
  DECLARE_DYNCREATE(CIoViewMarketProfile)

 public:
  static constexpr int kCommandId = 33384;
  static constexpr int kMaxHistoryRequests = 100;
  static constexpr int kTicksPerRequest = 5000;
  static constexpr int kEditId = 4710;

  CIoViewMarketProfile();
  ~CIoViewMarketProfile() override;

  // ---- the settings ----
  void OnPriceStepChanged(float fStep) override;
  void OnPeriodChanged(int iMinutes) override;
  void OnVolumeRangeChanged(int iPercent) override;

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  void RequestViewData() override;
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int iPushed) override;
  void OnVDataForceUpdate() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnSkinUpdateMsg(int iKind) override;

  // the spread table's steps at the best bid (up) and ask (down)
  bool SpreadSteps(float& fUp, float& fDown);
  static float DefaultPriceStep(CMerch* pMerch);
  void SetCalcState(int iState) { m_iCalcState.store(iState); }

  // ---- for hosts and tests ----
  int GetPeriod();
  int GetValueAreaPercent() const { return m_iValueArea; }
  T_ProfileLevels GetLevels();
  int GetHistoryRequests() const { return m_iHistoryRequests; }
  // the value area's share of the volume last painted, 0 without one
  float GetPaintedShare() const { return m_fPaintedShare; }
  // how a pass reports progress: (done, total) seen by the UI thread
  std::vector<std::pair<int, int>> TakeProgressSeen();
  // the rows: one down or up, as the wheel does
  void OnWheelScroll(bool bDown);
  int GetFirstVisibleRow() const { return m_iFirstRow; }
  bool CanScrollDown() const { return m_bCanScrollDown != 0; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  afx_msg LRESULT OnMsgUpdate(WPARAM w, LPARAM l);
  afx_msg LRESULT OnMsgPassEnded(WPARAM w, LPARAM l);
  DECLARE_MESSAGE_MAP()

  bool CalculatePass() override;
  void OnPassFailed() override { SetCalcState(EPCSIdle); }
  bool WakesPass(int iState) const override;

 private:
  // under m_Lock, on the UI thread: the merch's ticks into the day ticks
  bool CopyDayTicksLocked(int iState);
  void ClearProfileLocked();
  void PaintAll(CDC& dc, const CRect& rc);
  void SendHistoryRequest(const CGmtTime& Time, bool bForce);

  // ---- UI thread only ----
  int m_iFirstRow = 0;
  int m_bCanScrollDown = 0;
  CMarketIOCTimeInfo m_TimeInfo;
  CGmtTime m_TimeEarliest{-1};
  int m_iHistoryRequests = 0;
  long m_lFirstAnswered = -1;  // the first tick held after the last answer
  float m_fPaintedShare = 0.f;
  int m_iUnit = 0;
  long m_lHeldAtCopy = -1;  // the merch's ticks at the last copy

  std::vector<std::pair<int, int>> m_aProgressSeen;

  // ---- both threads, under m_Lock ----
  T_ProfileLevels m_mapLevels;
  std::vector<CTick> m_aDayTicks;
  CMsTime m_FirstCopied;
  long m_lResumeTime = -1;  // time of the last calculated tick, -1: a full pass next
  float m_fBase = 0.f;

  // ---- single values both threads read and write whole ----
  std::atomic<int> m_bPendingPush{0};
  std::atomic<int> m_bPendingAnswer{0};
  std::atomic<int> m_iProgressDone{0};
  std::atomic<int> m_iProgressTotal{0};
};
