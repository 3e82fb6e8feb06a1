// The indicator stock selection: for every merch of the ticked blocks it gets
// history K-lines (downloaded whole, downloaded since the local store's last
// bar, or the local store only), adjusts them forward by the merch's
// ex-rights data, merges them to the chosen cycle, runs the sane index over
// them, tests the signal conditions on the last bars and computes accuracy
// and return over the last N bars.
//
// Three workers per run ("ThreadRequestData", "ThreadRecvData",
// "ThreadCalcIndexValue"); the owner window hears of them only by posted
// message 0x801 (a new CString in wParam, the kind in lParam). Locks are
// taken A before B; the pending serials have their own lock, so the UI
// thread's lookups are safe; the stop flags are atomic.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "Containers.h"
#include "KLine.h"
#include "ShareLock.h"
#include "WinDef.h"

class CAbsCenterManager;
class CMerch;
class CMerchKey;

struct T_IndexChsStkCalcParam {
  int m_bFuture = 0;
  CMerch* m_pMerch = nullptr;
  int m_iSerial = -1;
  CArray<CKLine> m_aKLines;
  T_IndexChsStkCalcParam() = default;
  T_IndexChsStkCalcParam(const T_IndexChsStkCalcParam& o) { *this = o; }
  T_IndexChsStkCalcParam& operator=(const T_IndexChsStkCalcParam& o) {
    if (this == &o) return *this;
    m_bFuture = o.m_bFuture;
    m_pMerch = o.m_pMerch;
    m_iSerial = o.m_iSerial;
    m_aKLines.Copy(o.m_aKLines);
    return *this;
  }
};

struct T_IndexChsStkCond {
  int m_bEnable = 0;
  unsigned int m_uiBarCount = 0;
};

struct T_IndexChsStkResult {
  CMerch* m_pMerch = nullptr;
  float m_fAccuracy = 0.f;
  float m_fReturn = 0.f;
  bool operator==(const T_IndexChsStkResult& o) const {
    return m_pMerch == o.m_pMerch && m_fAccuracy == o.m_fAccuracy && m_fReturn == o.m_fReturn;
  }
};

// The owner's part of a stop: the results found until then, on the UI thread.
class CIndexChsStkOwner {
 public:
  virtual void OnIndexChsStkStopped(const CArray<T_IndexChsStkResult>& aResults) = 0;

 protected:
  virtual ~CIndexChsStkOwner() = default;
};

class CIndexChsStkMideCore {
 public:
  enum : UINT { kMsgProgress = 0x801 };
  // The kinds of message 0x801; 4 asks the owner to start its time-out timer.
  enum { kKindWeight = 0, kKindKLine = 1, kKindCalc = 2, kKindDone = 3, kKindStartTimer = 4 };
  enum { kModeFull = 0, kModeIncrement = 1, kModeLocal = 2, kModeIdle = 3 };
  static constexpr int kDefaultWindow = 200;
  static constexpr int kFullDepth = 300;
  static constexpr int kMaxAnswerBars = 99999;
  static constexpr int kRequestPauseMs = 50;
  static constexpr int kRecvPollMs = 200;
  static constexpr int kCalcPollMs = 50;
  static constexpr int kStoreKind = 1;
  static constexpr int kAttendOwner = 4;

  CIndexChsStkMideCore();
  virtual ~CIndexChsStkMideCore();
  CIndexChsStkMideCore(const CIndexChsStkMideCore&) = delete;
  CIndexChsStkMideCore& operator=(const CIndexChsStkMideCore&) = delete;

  // UI thread. A merch in two ticked blocks is taken once.
  void InitChooseStock(int& iCount, int iMode, const CStringArray& aBlockNames,
                       const CArray<T_IndexChsStkCond>& aConditions, int eCycle, long lUserValue);
  void SetOwner(HWND hOwner, CIndexChsStkOwner* pOwner = nullptr) {
    m_hOwner.store(hOwner);
    m_pOwner = pOwner;
  }
  void SetCenterManager(CAbsCenterManager* pCenter) { m_pCenter = pCenter; }
  int StartChooseStock();
  // Stops the workers and waits for them; the owner gets the results found
  // so far, then the engine is reset. With the time-out flag the owner's
  // window shows "数据下载超时...".
  void StopChooseStock(bool bTimeOut);
  void TimeOutStop() { StopChooseStock(true); }
  void ResetChooseStock();

  // The main frame's road of one answered request (UI thread).
  int IsSerialPending(int iSerial);
  void OnKLineArrived(const CMerchKey& Key, bool bAllAnswered);

  // The results of the run (after kind 3, or after a stop), in calculation order.
  void GetResults(CArray<T_IndexChsStkResult>& aOut);
  int GetMode() const { return m_iMode; }
  int GetMerchCount() const { return static_cast<int>(m_aMerchs.size()); }
  bool IsBusy() const;

  // One K-line answer as the receive thread handles it.
  void ProcessRespData(int iSerial, int iMarketId, const CString& StrCode, int iBaseType, const CArray<CKLine>& aBars);
  // The sane-node test of one condition kind (0 buy-open, 1 sell-open, 2
  // clear): a passing state among the last N nodes.
  static bool CheckSaneNode(int iKind, unsigned int uiBars, const CArray<struct T_SaneIndexNode>& aNodes);
  // The merge of base bars to a cycle; false for a cycle without a rule.
  static bool CombinKLine(const CMerch* pMerch, int eCycle, long lUserValue, const CArray<CKLine>& aBase,
                          CArray<CKLine>& aOut);

 private:
  CAbsCenterManager* Center();
  void GetMerchsByName(const CString& StrName, CArray<CMerch*, CMerch*>& aOut);
  bool StartThread(int iWhich);
  void RequestThread();
  void RecvThread();
  void CalcThread();
  void LoadLocalSeries();
  void RequestAllKLines();
  bool RequestMerchKLine(CMerch* pMerch, bool bFull);
  void RecvRespData();
  void CalcIndexValue();
  bool CheckConditions(const CArray<struct T_SaneIndexNode>& aNodes) const;
  void Post(const CString& StrText, int iKind);
  void PendingAdd(int iSerial);
  void PendingRemove(int iSerial);
  bool PendingHas(int iSerial);
  size_t PendingCount();
  void WriteLocal(CMerch* pMerch, const CArray<CKLine>& aBars);
  static bool Sleep(std::atomic<int>& bStop, int iMs);

  std::atomic<HWND> m_hOwner{nullptr};
  CIndexChsStkOwner* m_pOwner = nullptr;
  int m_iMode = kModeIdle;
  long m_lUserValue = -1;
  int m_eCycle = 14;
  std::atomic<int> m_bStopRequest{1}, m_bStopRecv{1}, m_bStopCalc{1};
  std::thread m_threads[3];
  LockSingle m_LockA, m_LockB;
  CAbsCenterManager* m_pCenter = nullptr;
  std::vector<CMerch*> m_aMerchs;
  std::vector<T_IndexChsStkCond> m_aConditions;
  std::mutex m_lockPending;
  std::vector<int> m_aPending;
  std::vector<T_IndexChsStkCalcParam> m_aWork;
  std::mutex m_lockResults;
  std::vector<T_IndexChsStkResult> m_aResults;
};
