// The stock-selection centre: an indicator selection (formula signals on the
// last bars or in a date range) or a value selection (quote, finance and
// indicator values against thresholds) run on a worker over a set of merchs,
// telling a window of each merch and of the end (message 2048).
//
// Thread contract: the owner's UI thread calls every operation; Start copies
// what the worker needs of the market tree (names, keys, trading days) on
// that thread, so the worker reads only the copies and the data service's
// offline store. The results are swapped in under m_lockResults at the end
// of a run; the stop flag is atomic.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "AfxString.h"
#include "Containers.h"
#include "GmtTime.h"
#include "WinDef.h"

class CAbsCenterManager;
class CFormularContent;
class CMerch;

struct T_ChooseStockParam {
  int m_iReserved = -1;
  std::set<CMerch*> m_setMerchs;
  std::map<CString, CFormularContent*> m_mapFormulas;
  int m_iBarCount = 5;
  int m_bAnd = 0;
  int m_bDateRange = 1;
  CGmtTime m_TimeStart;
  CGmtTime m_TimeEnd;
  int m_iPeriod = 14;
  bool IsValid() const;
};

struct T_CustomSelectItem {
  int32_t m_iId = 0;
  int32_t m_iCompare = 0;  // -1 less, 0 equal, 1 greater
  float m_fValue = 0.f;
  CString GetName() const;
  CString GetUnit() const;
  CString GetText() const;
};

struct T_CustomSelectParam {
  std::set<CMerch*> m_setMerchs;
  CArray<T_CustomSelectItem> m_aItems;
  int m_bAnd = 0;
};

void InitCustomSelectUnits();

class CSelectStockCenter {
 public:
  enum : UINT { kMsgSelect = 2048 };
  enum { kModeIndicator = 0, kModeValue = 1, kModeNone = 2 };

  explicit CSelectStockCenter(HWND hNotify, CAbsCenterManager* pCenter = nullptr);
  ~CSelectStockCenter();

  void SetChooseParam(const T_ChooseStockParam& Param);
  void SetCustomParam(const T_CustomSelectParam& Param);
  void Start();
  void Stop();
  void GetResults(std::set<CMerch*>& setOut);
  int GetMode() const { return m_iMode; }
  bool IsRunning() const { return m_thread.joinable() && !m_bStop; }

 private:
  struct T_Input {
    CMerch* pMerch = nullptr;
    int iMarketId = 0;
    CString StrCode;
    CString StrName;
    bool bTradingDay = false;
  };
  void Run();
  void RunIndicator(std::set<CMerch*>& out);
  void RunValue(std::set<CMerch*>& out);
  void PostText(const CString& StrText, LPARAM lParam);
  void PostDone();

  HWND m_hNotify;
  CAbsCenterManager* m_pCenter;
  int m_iMode = kModeNone;
  std::atomic<bool> m_bStop{true};
  T_ChooseStockParam m_ChooseParam;
  T_CustomSelectParam m_CustomParam;
  std::vector<T_Input> m_aInputs;  // copied at Start, read by the worker
  std::mutex m_lockResults;
  std::set<CMerch*> m_setResults;
  std::thread m_thread;
};
