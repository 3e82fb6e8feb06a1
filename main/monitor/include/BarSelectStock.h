// The bar selection: conditions on current and previous values of quote
// fields, statistics, finance data and computed measures, evaluated over a
// range in batches of 100 merchs: the batch's data is asked for, the replies
// awaited (60 s at most), the batch evaluated, then the next.
//
// Thread contract: Start and Stop on the owner's UI thread, which also gets
// the data-centre callbacks. The worker asks the data centre and reads the
// market tree only through the UI hop (made by Start); the state and the
// pending replies are under m_lock; the running flag and the counts are
// atomic. Notifications to the owner come from the worker (result,
// progress, time-out) and from the caller of Start and Stop.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "AfxString.h"
#include "BssItems.h"
#include "Containers.h"
#include "ViewDataListner.h"
#include "WinDef.h"

class CAbsCenterManager;
class CMerch;
class CUiCall;

struct T_BSSCell {
  int m_iLeft = 0;
  int m_iCompare = 0;  // 0 >, 1 >=, 2 =, 3 <, 4 <=, 5 crosses above, 6 crosses below
  int m_iRight = -1;   // -1: the constant
  float m_fConst = 0.f;
  int m_iJoin = 0;  // 0 AND, else OR
};

struct T_BssRequest {
  CArray<T_BSSCell> m_aCells;
  CArray<CMerch*, CMerch*> m_aMerchs;
  void Clear() {
    m_aCells.RemoveAll();
    m_aMerchs.RemoveAll();
  }
  bool HasWork() const { return m_aCells.GetSize() > 0 && m_aMerchs.GetSize() > 0; }
};

class ISelectStockNotify {
 public:
  virtual ~ISelectStockNotify() = default;
  virtual int OnSelectStockReserved(int, int) { return 0; }
  virtual void OnSelectStockResult() {}
  virtual void OnSelectStockStart() {}
  virtual void OnSelectStockStop(const CString& StrText) {}
  virtual void OnSelectStockProgress(int iProcessed, int iTotal, int iFound) {}
};

class CBarSelectStock : public CViewDataListner {
 public:
  enum { kBatch = 100, kWaitSeconds = 60, kListenerKind = 2032 };
  enum E_State { kIdle = 0, kWaiting = 1, kEvaluating = 2, kNextBatch = 4, kDone = 5, kTimedOut = 6 };

  explicit CBarSelectStock(CAbsCenterManager* pCenter = nullptr);
  ~CBarSelectStock() override;

  HANDLE Start();
  void Stop(bool bReport);
  void Reset();
  bool Step();

  void OnRealtimePriceGroup(long lKind, long lSerial, const CArray<CMerch*, CMerch*>& aMerchs) override;
  void OnDataRespMerchKLine(int iSerial, const CMmiRespMerchKLine* pResp) override;
  void OnVDataPublicFileUpdate(int iSerial, CMerch* pMerch, E_PublicFileType eType) override;
  void OnVdataMerchBssDataUpdate(int iSerial, CMerch* pMerch);
  bool IsAttendCommType(E_CommType eType) override { return eType == ECTRespMerchKLine; }

  // A value of an item for a merch (current, or previous with the flag);
  // false for no value. UI thread.
  bool GetItemValue(int iId, CMerch* pMerch, bool bPrevious, float& fOut);

  ISelectStockNotify* m_pNotify = nullptr;
  T_BssRequest m_Request;
  CArray<CMerch*, CMerch*> m_aResults;
  int GetState();
  int GetProcessed() const { return m_iProcessed.load(); }
  int BatchesSent() const { return m_iBatches.load(); }
  std::set<CMerch*> GetBatch();

 private:
  static DWORD WINAPI WorkerProc(LPVOID p);
  void SetState(int iState, const CString& StrText);
  void SendBatch();
  void Evaluate();
  bool AllReplied();
  void GetDataNeeds(bool& bStats, bool& bFinance, bool& bDay, bool& bMonth);
  bool OnUi(const std::function<void()>& fn);

  CAbsCenterManager* m_pCenter;
  int m_iListenerKind = 0;
  std::atomic<bool> m_bRunning{false};
  std::map<int, T_BssItem> m_mapItems;
  INT_PTR m_iCursor = 0;
  std::set<CMerch*> m_setBatch;
  std::atomic<int> m_iProcessed{0};
  std::atomic<int> m_iBatches{0};
  HANDLE m_hThread = nullptr;
  std::mutex m_lock;  // the state, its text and the pending replies
  long m_lRealtimeSerial = -1, m_lStatsSerial = -1;
  std::set<int> m_setFinance, m_setDay, m_setMonth;
  int64_t m_iSendTime = -1;
  int m_iState = kIdle;
  CString m_StrMessage;
  std::unique_ptr<CUiCall> m_pHop;
  bool m_bRegistered = false;
};
