// The market-data recorder: quotes into the table Report (one row per market
// and code), trade ticks into Ticks, and K-line bars with three moving
// averages into one table per period (KLine1, KLine1000, ...), configured by
// "./sqlconfig.xml" and written through the database layer (DataBase.h):
// an SQLite file by default, a PostgreSQL server with provider="postgresql".
//
// Thread contract. The UI thread constructs, calls Start, Stop, OnTimer and
// receives every listener call; those only build rows and queue them. Three
// workers run while the recorder runs: the request worker sends the K-line
// requests one at a time (re-armed by each answer or a 120 s time-out), the
// save worker runs every queued statement and saves each answered K-line
// series, the timed-record worker writes the newest bar of each period once
// a minute. Stop sets the flags and joins the workers before anything goes.
//   m_lockRequests: m_mapPending;
//   m_lockNode: m_aNodes (the answered series waiting for the save worker,
//     in the order they came), m_iNodeSource;
//   m_lockMA: m_iMA1..m_iMA3;
//   m_lockJobs: m_aJobs;
//   m_lockDb: every use of m_pDataBase from the workers;
//   m_lockSeries: m_mapSeries (copies of the recorded merchs' bars), m_mapWritten.
// Flags and the serial are atomics.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "AfxString.h"
#include "GmtTime.h"
#include "KLine.h"
#include "MerchKLineNode.h"
#include "MmiReqQuote.h"
#include "ViewDataListner.h"

class CAbsCenterManager;
class CDataBase;
class CMerch;
class CMmiPushTick;

// One configured period.
struct T_RecordCircle {
  int m_iCircle = 0;
  CGmtTime m_TimeReq;  // 0, -1 (the whole history) or an instant
  CString m_StrTableName;
  E_NodeTimeInterval m_eInterval = (E_NodeTimeInterval)14;
  E_KLineTypeBase m_eKLineTypeBase = (E_KLineTypeBase)5;
  int m_iMultiple = 1;  // base bars per bar of the period

  bool operator<(const T_RecordCircle& o) const {
    if (m_iCircle != o.m_iCircle) return m_iCircle < o.m_iCircle;
    return m_TimeReq.GetTime() < o.m_TimeReq.GetTime();
  }
};

class CRecordDataCenter : public CViewDataListner {
 public:
  explicit CRecordDataCenter(CAbsCenterManager* pCenter);
  ~CRecordDataCenter() override;
  CRecordDataCenter(const CRecordDataCenter&) = delete;
  CRecordDataCenter& operator=(const CRecordDataCenter&) = delete;

  int Start();
  int Stop();
  void OnTimer(UINT_PTR uId);

  // ---- the configuration (UI thread) ----
  int ReadConfig();
  int ParseRequestTime(T_RecordCircle& Circle, const CString& StrText);
  static int IsValidCircle(int iCircle);
  static void ClampMAParam(int& iValue);
  int GetMaxMAParam();

  // ---- the request sequence ----
  int BuildRequestSequence();
  int RequestNextKLine();
  int TakeNextRequest(CMerch*& pMerch, CMmiReqMerchKLine& Req);
  void CheckRequestTimeout();
  // Queues an answered series; Fetch copies the oldest, Drop removes it once
  // it is saved (or cannot be), Clear removes every one.
  void StoreKLineNode(const CMerchKLineNode& Node, int iSource);
  bool FetchKLineNode(CMerchKLineNode& Out);
  void DropKLineNode();
  void ClearKLineNode();

  // ---- tables and writers ----
  void OnRealtimePrice(const CRealtimePrice& Price, long lParam1, long lParam2, bool bFlag) override;
  void OnDataRespMerchKLine(int iSerial, const CMmiRespMerchKLine* pResp) override;
  void OnRealtimeTick(const CMmiPushTick& Push, long lParam) override;
  bool IsAttendCommType(E_CommType eType) override;
  int RecordTimedKLines();
  // Saves bars of one merch (market, code, name, decimals) into a table, in
  // one transaction: 1 when every bar is written, else 0 and nothing of
  // them; pLost tells whether the connection failed.
  int SaveKLines(int iMarketId, const CString& StrCode, const CString& StrName, int iDecimals, const CString& StrTable,
                 const CKLine* pBars, int iCount, const float* pMA1, const float* pMA2, const float* pMA3,
                 bool bRowByRow, bool* pLost = nullptr);
  static int CalcMA(const CKLine* pBars, int iCount, int iParam, float* pOut);
  bool TruncateKLineTable(const CString& StrTable);
  static CString FormatDbTime(const CGmtTime& Time);
  void ShowDbError();
  void WriteLog(const char16_t* pszFormat, ...);

  // ---- what tests look at ----
  bool IsRunning() const { return m_bRunning.load() != 0; }
  // Whether every queued statement has run (and no series waits).
  bool IsIdle();
  const std::set<T_RecordCircle>& GetCircles() const { return m_setCircles; }
  const std::vector<CMmiReqMerchKLine>& GetTemplates() const { return m_aTemplates; }
  const std::map<E_KLineTypeBase, int>& GetBarsNeeded() const { return m_mapBarsNeeded; }
  size_t GetPendingRequestCount();
  int GetMA(int i) const { return i == 1 ? m_iMA1 : i == 2 ? m_iMA2 : m_iMA3; }
  bool HasOneMinute() const { return m_bOneMinute; }
  const CString& GetServer() const { return m_StrServer; }
  const CString& GetDatabase() const { return m_StrDatabase; }
  const CString& GetUser() const { return m_StrUser; }
  int GetPort() const { return m_iPort; }
  // The configuration file ("./sqlconfig.xml" by default) and every
  // diagnostic line (none by default; no diagnostics file is made).
  static void SetConfigPath(const CString& StrPath);
  static void SetLogSink(std::function<void(const CString&)> sink);

 private:
  struct Job;  // one statement for the save worker
  void QueueJob(Job&& job);
  // The recorded merch of a code and market, null when it is not one of ours.
  CMerch* RecordedMerch(const CString& StrCode, int iMarketId) const;
  // False when the row is not written for a failed statement; bLost tells
  // whether the connection failed (the row then waits for the reconnect).
  bool RunJob(const Job& job, bool& bLost);
  // Saves the oldest answered series; false when the database has gone (the
  // series then waits for the reconnect).
  bool SaveAnsweredNode();
  // The save worker has met a lost connection (said once to the user).
  void OnDatabaseLost();
  void RequestWorker();
  void SaveWorker();
  void TimedWorker();
  bool ExecLocked(const CString& StrSql, const std::vector<CString>& aParams, int* pRows, bool* pLost = nullptr);

  CAbsCenterManager* m_pCenter;

  std::atomic<int> m_bRunning{0};
  std::atomic<int> m_bFirstPass{1};
  std::atomic<int> m_iPendingSerial{-100};
  std::atomic<int> m_bReady{0};
  std::atomic<int> m_bRecordKLine{0};
  bool m_bOneMinute = false;
  std::atomic<uint32_t> m_uiLastTimedPass{0xFFFFFFFFu};
  std::atomic<uint32_t> m_uiLastRequestTime{0xFFFFFFFFu};

  // the configuration
  std::vector<CMerch*> m_aMerchs;  // in the file's order, each once
  std::set<T_RecordCircle> m_setCircles;
  int m_iMA1 = 0, m_iMA2 = 0, m_iMA3 = 0;
  CString m_StrProvider, m_StrServer, m_StrDatabase, m_StrUser;
  int m_iPort = 1433;

  // the request sequence
  std::vector<CMmiReqMerchKLine> m_aTemplates;
  std::map<E_KLineTypeBase, int> m_mapBarsNeeded;
  std::map<CMerch*, std::deque<CMmiReqMerchKLine>> m_mapPending;
  std::map<CMerch*, std::pair<int, CString>> m_mapMerchKeys;   // market and code, read off the UI thread
  std::map<CMerch*, std::pair<CString, int>> m_mapMerchNames;  // name and decimals
  CMerch* m_pPendingMerch = nullptr;

  // the answered K-line series
  std::deque<CMerchKLineNode> m_aNodes;
  std::atomic<int> m_iNodesHeld{0};
  int m_iNodeSource = 0;

  CDataBase* m_pDataBase = nullptr;
  bool m_bComInit = false;
  std::thread m_threadRequest, m_threadSave, m_threadTimed;
  std::atomic<int> m_bStopRequest{1}, m_bStopSave{1}, m_bStopTimed{1};

  std::mutex m_lockRequests, m_lockNode, m_lockMA, m_lockLog, m_lockDb, m_lockJobs, m_lockSeries;
  std::condition_variable m_cvJobs;
  std::deque<Job>* m_pJobs;
  std::atomic<int> m_iRunningJobs{0};
  // the database gone: 1 until the user is told (on the UI thread), then 2;
  // 0 again once a row is written. The rows dropped past the queue's bound
  // since the user was last told.
  std::atomic<int> m_iDbLost{0};
  std::atomic<size_t> m_uDropped{0};
  // the newest bars of each merch and base type, kept for the timed pass:
  // those since the last bar each of the type's periods wrote, and the bars
  // their averages need before it
  std::map<std::pair<CMerch*, int>, CArray<CKLine>> m_mapSeries;
  // the time of the last bar written, of each merch and period
  std::map<std::pair<CMerch*, int>, int64_t> m_mapWritten;
  // Keeps the newest bars of a merch's series for the timed pass (m_lockSeries held).
  void KeepSeriesLocked(CMerch* pMerch, E_KLineTypeBase eType, const CArray<CKLine>& aBars);
  // A period's bars were written up to this time (m_lockSeries taken).
  void NoteWritten(CMerch* pMerch, int iCircle, int64_t iTime);
};

// The main frame's part: on the notice that every market is synchronised it
// makes the recorder once, when the configuration file exists, and starts it.
CRecordDataCenter* CreateRecorderIfConfigured(CAbsCenterManager* pCenter);
