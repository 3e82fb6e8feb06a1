// The phase sort's calculation: one job ranks the merchs of a block over a
// date range from the offline day bars, on a worker thread that reports to
// its owner's window with M (started), M+1 (progress), M+2 (ended) and asks
// it for missing data with M+3 (sent, 1500 ms).
//
// Thread contract: the owner (UI thread) prepares a record, starts the job
// and only sets the stop flag (StopPhaseSortThread) while the worker runs;
// the worker writes the results and the status once, at its end. The thread
// handle and the close-own-handle flag are guarded by m_lockHandle, so the
// worker's close and the owner's never meet.
#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include "Containers.h"
#include "GmtTime.h"
#include "RealtimePrice.h"
#include "WinDef.h"

class CAbsDataManager;
class CMerch;

struct T_PhaseSortCalcRequestData {
  CMerch* m_pMerch = nullptr;
  float m_fCircAskCapital = 0.f;  // circulating shares
  float m_fIndexAmount = 0.f;
  CRealtimePrice m_RealtimePrice;
};

struct T_PhaseSortCalcReslt {
  float m_fPreClose = 0.f;
  float m_fHigh = 0.f;
  float m_fLow = 0.f;
  float m_fClose = 0.f;
  float m_fVolume = 0.f;
  float m_fAmount = 0.f;
  float m_fVolumeChange = 0.f;
  float m_fMarketRate = 0.f;
  float m_fTradeRate = 0.f;
};

struct T_PhaseSortCalcParam {
  // statuses: 0 running or refused, 1 complete, 2 stopped, 3 failed, 4 the
  // owner did not answer in time (results as far as they came)
  enum { kRunning = 0, kComplete = 1, kStopped = 2, kFailed = 3, kOwnerTimedOut = 4 };

  T_PhaseSortCalcParam() = default;
  T_PhaseSortCalcParam(const T_PhaseSortCalcParam&) = delete;
  T_PhaseSortCalcParam& operator=(const T_PhaseSortCalcParam&) = delete;
  void CopyFrom(const T_PhaseSortCalcParam& Other);

  HWND m_hWndNotify = nullptr;
  UINT m_uiMsgBase = 0;
  std::atomic<uint8_t> m_bStop{1};
  uint8_t m_bCloseOwnHandle = 1;  // under m_lockHandle
  HANDLE m_hThread = nullptr;     // under m_lockHandle
  CGmtTime m_TimeStart;
  CGmtTime m_TimeEnd;
  int32_t m_bPriceAdjust = 0;
  int32_t m_bAskOwner = 1;
  CAbsDataManager* m_pOfflineData = nullptr;
  CArray<CMerch*, CMerch*> m_aMerchs;
  CArray<T_PhaseSortCalcRequestData> m_aRequestData;
  CArray<T_PhaseSortCalcReslt> m_aResults;
  std::atomic<int32_t> m_iStatus{1};
  // What M+3 hands the owner: kept in the record, so an answer that comes
  // after the time-out writes into memory that still exists.
  T_PhaseSortCalcRequestData m_AskData;
  std::mutex m_lockHandle;
};

bool StartPhaseSortThread(T_PhaseSortCalcParam* pParam);
void StopPhaseSortThread(T_PhaseSortCalcParam* pParam);
void CloseJobThreadHandle(T_PhaseSortCalcParam* pParam);

// The owner's side: the supplementary data of a merch, with the caches the
// owner keeps (shares for its life, index amounts per job). UI thread.
class CPhaseSortSupply {
 public:
  bool FillCalcRequestData(T_PhaseSortCalcRequestData& Data, const T_PhaseSortCalcParam& Job,
                           CAbsDataManager* pOffline);
  void BeginJob() { m_mapIndexAmount.clear(); }
  // The reference index of a merch in the tree of its market's manager.
  static CMerch* GetRefIndexMerch(CMerch* pMerch);

 private:
  std::map<CMerch*, float> m_mapShares;
  std::map<CMerch*, float> m_mapIndexAmount;
};
