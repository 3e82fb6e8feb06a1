// The market radar: a range of merchs asked for quotes and trades a few at a
// time, each complete entry tested against the enabled conditions, one
// result per merch kept and published to the listeners.
//
// Thread contract: the public operations run on the UI thread, except that
// the listener and result operations may be called from any thread. The
// scheduler thread touches the data centre and the market tree only through
// the UI hop (m_pHop, made by StartCalc); the evaluator reads only the
// copies queued for it. Locks, never nested: m_lockResults (results,
// listeners; every listener call runs under it and may only post),
// m_lockData (collecting map, evaluation queue, queue event), m_lockRequest
// (request queue, last-request times, the merch range).
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "AfxString.h"
#include "BlockConfig.h"
#include "GmtTime.h"
#include "RealtimePrice.h"
#include "Tick.h"
#include "ViewDataListner.h"
#include "WinDef.h"

class CAbsCenterManager;
class CMerch;
class CUiCall;

struct T_MarketRadarParameter {
  uint32_t m_uiConditions = 2044;
  float m_fBigVolRatio = 0.001f;
  float m_fRiseOverValue = 0.05f;
  float m_fFallBelowValue = 0.05f;
  float m_fSingleTradeRiseFallValue = 0.012f;
  float m_fHugeAmountValue = 1500000.0f;
  int32_t m_iBigVolTimeRange = 5;
  int32_t m_iBigVolOverCount = 3;
  int32_t m_iVoiceType = 1;
  CString m_StrVoiceFilePath;
  BOOL m_bShowDlgListAlarm = 1;
};

struct T_MarketRadarCalcParam : T_MarketRadarParameter {
  int32_t m_iMerchRange = 0;  // 0 Hong Kong market class, 1 watch list, 2 MerchRange.dat
  CArray<CMerch*, CMerch*> m_aMerchs;
};

struct T_MarketRadarResult {
  CMerch* m_pMerch = nullptr;
  CTick m_Tick;
  CGmtTime m_TimeDetect;
  CGmtTime m_TimeTradeDay;
  int32_t m_iDirection = 0;
  uint32_t m_uiType = 0;
};
typedef std::map<CMerch*, T_MarketRadarResult> CMRadarResultMap;

class CMarketRadarListener {
 public:
  virtual ~CMarketRadarListener();
  virtual void OnRadarResults(const CMRadarResultMap& mapResults, int iRepeat) {}
  // reason 1: no condition met any more; 0: a past trading day
  virtual void OnRadarResultRemoved(CMerch* pMerch, int iReason) {}
  virtual void OnRadarResultsCleared() {}
};

// Tells the main frame of new hits (command 46022).
class CMarketRadarAlarm : public CMarketRadarListener {
 public:
  ~CMarketRadarAlarm() override = default;
  void OnRadarResults(const CMRadarResultMap& mapResults, int iRepeat) override;
  HWND m_hFrame = nullptr;
};

class CMarketRadarCalc : public CViewDataListner, public CBlockConfigListener {
 public:
  enum : UINT { kCmdNewResults = 46022, kCmdShowList = 46021 };
  struct T_CalcMerchData {
    CMerch* m_pMerch = nullptr;
    CRealtimePrice m_Price;
    bool m_bPrice = false;
    CArray<CTick> m_aTicks;
    CGmtTime m_TimeTradeDay;
    bool IsComplete() const { return m_aTicks.GetSize() > 0 && m_Price.m_fPriceOpen > 0 && m_Price.m_fVolumeTotal > 0; }
  };
  typedef std::map<CMerch*, T_CalcMerchData> CMRadarMap;

  static CMarketRadarCalc& Instance();
  ~CMarketRadarCalc() override;

  BOOL Initialize(HWND hFrame = nullptr);
  void LoadParameter();
  void SaveParameter();
  void SaveStartFlag();
  T_MarketRadarCalcParam GetParameter();
  BOOL SetParameter(const T_MarketRadarCalcParam& Param);
  BOOL StartCalc();
  void StopCalc();
  bool IsRunning() const { return m_lRunning.load() != 0; }
  void LoadMerchRange(CArray<CMerch*, CMerch*>& aMerchs);
  void SaveMerchRange(const CArray<CMerch*, CMerch*>& aMerchs);

  // data centre (UI thread)
  bool IsAttendCommType(E_CommType eType) override;
  void OnRealtimePrice(const CRealtimePrice& Price, long lParam1, long lParam2, bool bFlag) override;
  void OnDataRespMerchTimeSales(int iSerial, const CMmiRespMerchTimeSales* pResp) override;
  void OnDataRespMerchKLine(int iSerial, const CMmiRespMerchKLine* pResp) override {}
  void OnBlockConfigChanged(int iBlockId, int iChange) override;

  // results and listeners
  void AddListener(CMarketRadarListener* pListener);
  void RemoveListener(CMarketRadarListener* pListener);
  void GetResultsSortedByTime(CArray<T_MarketRadarResult>& aOut, CMarketRadarListener* pSkip);
  void GetResults(CMRadarResultMap& mapOut, CMarketRadarListener* pSkip);
  static void SortResultsByTime(const CMRadarResultMap& mapResults, CArray<T_MarketRadarResult>& aOut);
  void PurgeStaleResults(CMarketRadarListener* pSkip);
  static CString GetAlarmTypeName(const T_MarketRadarResult& Result);
  void PublishResult(const T_MarketRadarResult& Result);
  void ClearResults(CMarketRadarListener* pSkip);

  // the passes (scheduler thread; on the UI thread in tests)
  bool FullPass();
  bool RequestPass();
  int SendRequests(const std::vector<CMerch*>& aMerchs);
  // Tests one entry: a result with a kind, or kind 0 for no hit.
  static T_MarketRadarResult Evaluate(const T_CalcMerchData& Entry, const T_MarketRadarParameter& Param,
                                      const CGmtTime& Now);
  // One evaluator pass over the queue (evaluator thread; tests).
  void EvaluatePass(const T_MarketRadarParameter& Param);
  CGmtTime GetRadarTime();
  // Another data centre (a new session) forgets every merch of the old tree:
  // entries, requests, the range and the results.
  void SetCenter(CAbsCenterManager* pCenter);
  CAbsCenterManager* GetCenter() const { return m_pCenter; }
  size_t QueuedRequests();
  size_t QueuedEntries();
  void SetRange(const CArray<CMerch*, CMerch*>& aMerchs);  // tests
  CMarketRadarAlarm& Alarm() { return m_Alarm; }

 private:
  CMarketRadarCalc();
  static DWORD WINAPI SchedulerProc(LPVOID p);
  static DWORD WINAPI EvaluatorProc(LPVOID p);
  void SchedulerThread();
  void EvaluatorThread();
  void OnMerchPrice(CMerch* pMerch, const CRealtimePrice& Price);
  void OnMerchTicks(CMerch* pMerch, const CArray<CTick>& aTicks);
  void Merge(CMerch* pMerch, const CRealtimePrice* pPrice, const CArray<CTick>* pTicks);
  bool TradingDayOf(CMerch* pMerch, CGmtTime& Day);
  bool PopCalcData(T_CalcMerchData& Out);
  void PublishResults(const CMRadarResultMap& mapBatch);
  void RemoveResult(CMerch* pMerch, int iReason, CMarketRadarListener* pSkip);
  bool OnUi(const std::function<void()>& fn);
  void BuildRange();
  CMerch* FindMerch(int iMarketId, const CString& StrCode);
  void TakeCenter();

  T_MarketRadarCalcParam m_Param;  // under m_lockRequest (the range) and the UI thread
  std::atomic<long> m_lRunning{0};
  HANDLE m_hScheduler = nullptr, m_hEvaluator = nullptr;
  std::mutex m_lockData;
  CMRadarMap m_mapCollect, m_mapQueue;
  HANDLE m_hQueueEvent = nullptr;
  std::mutex m_lockRequest;
  std::vector<CMerch*> m_aRequestQueue;
  std::map<CMerch*, CGmtTime> m_mapLastRequest;
  std::recursive_mutex m_lockResults;
  CMRadarResultMap m_mapResults;
  std::vector<CMarketRadarListener*> m_aListeners;
  CAbsCenterManager* m_pCenter = nullptr;
  std::mutex m_lockClock;
  CGmtTime m_TimeStart;
  uint64_t m_uiStartTick = 0;
  bool m_bStartTick = false;
  CMarketRadarAlarm m_Alarm;
  std::unique_ptr<CUiCall> m_pHop;
  bool m_bBlockListener = false;
  bool m_bDataListener = false;
};
