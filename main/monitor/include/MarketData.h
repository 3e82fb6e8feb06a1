// The daily market statistics: one file per day published on the web with a
// flag file listing the days; months downloaded when a view asks, today's
// file again on the frame's timer inside the configured window.
//
// Thread contract: every public operation runs on the UI thread; the
// download thread fetches the flag file, the months and today's file.
// Locks (leaves, never two at once except listeners inside a month pass):
// m_lockRequests (month requests, today's name), m_lockData (day map),
// m_lockFlags (flag map), m_lockListeners (listeners and every call of
// them; month calls come on the download thread and may only post).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AfxString.h"
#include "GmtTime.h"
#include "WinDef.h"

class CUiCall;

#pragma pack(push, 1)
struct T_BlockDayStat {
  int32_t m_iBlockId = 0;
  int32_t m_iRise = 0;
  int32_t m_iFall = 0;
  int32_t m_iFlat = 0;
  float m_fInflow = 0.f;
  float m_fOutflow = 0.f;
};
#pragma pack(pop)
static_assert(sizeof(T_BlockDayStat) == 24, "a day record is 24 bytes");

class CMarketDataNotify {
 public:
  virtual ~CMarketDataNotify() = default;
  virtual void OnTodayDataUpdated() {}
  virtual void OnMonthDownloadBegin(long lDayTime, int iCount) {}
  virtual void OnMonthDownloadProgress(long lDayTime, int iCount, int iIndex) {}
  virtual void OnMonthDownloadEnd(long lDayTime) {}
};

typedef std::map<long, std::vector<T_BlockDayStat>> CDayStatMap;

class CMarketData {
 public:
  // (address, file path, stop flag) -> 1 fetched, negative failed.
  typedef std::function<int(const CString&, const CString&, const std::atomic<bool>&)> DownloadFn;
  enum : UINT_PTR { kTimerId = 30000 };
  enum : size_t { kMaxFileBytes = 1 << 20 };

  static CMarketData& Instance();
  ~CMarketData();

  void Start(HWND hFrame = nullptr);
  void Stop();
  void OnTimer(UINT_PTR nId);
  void AddNotify(CMarketDataNotify* pNotify);
  void RemoveNotify(CMarketDataNotify* pNotify);
  BOOL QueryMonth(long lDayTime);
  BOOL GetMonthData(const CGmtTime& Month, CDayStatMap& mapOut);
  void GetFlagDays(std::set<long>& setOut);

  // "YYYYMMDD.dat" of a real date -> its day time; -1 for any other name.
  static long ParseDayFileName(const CString& StrName);
  // The records of the four shown blocks, in file order; false when the file cannot be read.
  static bool ReadDayFile(const CString& StrPath, std::vector<T_BlockDayStat>& aOut);

  // Settings taken at construction (and again by ReloadSettings, for tests).
  void ReloadSettings();
  CString GetBaseUrl() const { return m_StrBaseUrl; }
  int GetBeginMinutes() const { return m_iBegin; }
  int GetEndMinutes() const { return m_iEnd; }
  int GetFrequency() const { return m_iFrequency; }
  bool IsInFetchWindow();
  // Tests: the download used by every attempt (null: the real one), and the
  // data centre's time as the window reads it (null: the data centre's).
  void SetDownloader(DownloadFn fn) { m_Download = std::move(fn); }
  void SetServerTimeSource(std::function<CGmtTime()> fn) { m_ServerTime = std::move(fn); }
  bool IsRunning() const { return m_thread.joinable(); }

 private:
  CMarketData();
  void DownloadThread();
  void LoadFlagFile();
  void ProcessMonthRequests();
  void FetchToday(const CString& StrName);
  bool DownloadWithRetries(const CString& StrName, const CString& StrPath, uint32_t uiCrc, int iSleepMs);
  void LoadDayFiles(const std::vector<CString>& aNames);
  void GetFlagMonthFiles(long lDayTime, std::vector<CString>& aNames, std::vector<uint32_t>& aCrcs);
  CString AddRandomQuery(const CString& StrUrl);
  CString LocalPath(const CString& StrName) const;
  bool WaitOrStop(uint32_t ms);

  CString m_StrBaseUrl;
  int m_iBegin = 90, m_iEnd = 510, m_iFrequency = 5000;
  DownloadFn m_Download;
  std::function<CGmtTime()> m_ServerTime;
  HWND m_hFrame = nullptr;

  std::mutex m_lockData;
  CDayStatMap m_mapDays;
  std::mutex m_lockFlags;
  std::map<CString, uint32_t> m_mapFlags;
  std::recursive_mutex m_lockListeners;
  std::vector<CMarketDataNotify*> m_aListeners;
  std::mutex m_lockRequests;
  std::condition_variable m_cvRequests;
  std::vector<long> m_aMonthRequests;
  CString m_StrTodayName;  // today's file the timer asked for, empty when none

  std::mutex m_lockRandom;
  uint32_t m_uiRandom = 0;
  std::atomic<bool> m_bStop{true};
  std::thread m_thread;
  std::unique_ptr<CUiCall> m_pHop;
};
