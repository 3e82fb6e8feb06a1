/*
 * Fetches one file of block statistics per day from a web address and keeps the wanted records in
 * memory, grouped by day. A worker thread first downloads a list of day names with their CRC-32
 * values, then serves queued month requests and a single slot for today's name, which a window
 * timer fills. Each file goes from address to disk, is checked, parsed and put into the day map,
 * and then the listeners are told. Requests, day records, listed names and listeners have separate
 * locks, and the condition variable belongs to the request lock. Start and Stop are called by the
 * owner, not by the worker, which Stop joins.
 */
#include "MarketData.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "AbsCenterManager.h"
#include "Clock.h"
#include "CodeFile.h"
#include "DownloadUrlToFile.h"
#include "FolderOps.h"
#include "MessageCore.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "SysConfig.h"
#include "TextCoding.h"
#include "UiCall.h"
#include "WebUrl.h"
#include "XmlReader.h"

namespace {

// Block ids that ReadDayFile keeps; records of other blocks in a day file are dropped.
constexpr int32_t kShownBlocks[] = {7634, 7700, 7701, 7702};
// Tries after the first one, so a file is asked for at most 1 + 3 = 4 times.
constexpr int kFurtherAttempts = 3;

std::string MdUtf8(const CString& s) { return _UnicodeToUtf8(s.GetString()); }

// Stops a download once the owner asks the thread to end.
class CStopWatch : public IBindStatusCallback {
 public:
  // Keeps a reference and not a copy, so a flag set during the transfer is seen; the flag must
  // outlive this object.
  explicit CStopWatch(const std::atomic<bool>& stop) : m_stop(stop) {}
  HRESULT OnProgress(ULONG, ULONG, ULONG, LPCWSTR) override { return m_stop ? E_ABORT : S_OK; }

 private:
  const std::atomic<bool>& m_stop;
};

// False when the file cannot be opened or is longer than kMaxFileBytes, and out may then hold a
// part of it. An empty file counts as read.
bool ReadBounded(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.clear();
  char buf[4096];
  // The last short block fails the read but still has a count. A file of 5000 bytes gives 4096,
  // then a failed read with 904, then a count of 0 that ends the loop.
  while (f.read(buf, sizeof(buf)) || f.gcount() > 0) {
    out.append(buf, static_cast<size_t>(f.gcount()));
    if (out.size() > CMarketData::kMaxFileBytes) return false;
  }
  return true;
}

}  // namespace

// The lock lets two threads that ask first at the same time get the same object.
CMarketData& CMarketData::Instance() {
  static std::mutex s_lock;
  static CMarketData* s_instance = nullptr;
  std::lock_guard<std::mutex> g(s_lock);
  if (!s_instance) s_instance = new CMarketData();  // lives until the process ends
  return *s_instance;
}

CMarketData::CMarketData() {
  std::random_device seed;
  m_uiRandom = seed();
  ReloadSettings();
}

CMarketData::~CMarketData() { Stop(); }

// A negative or missing setting falls back to its default. A begin or end of 0 is kept, and
// IsInFetchWindow then treats the window as closed.
void CMarketData::ReloadSettings() {
  const CWebUrl base(u"alias://marketData");
  m_StrBaseUrl = base.IsValid() ? base.GetUrl() : CString();
  // File names are appended directly to the base, so it has to end in a slash.
  if (!m_StrBaseUrl.IsEmpty() && m_StrBaseUrl.Right(1) != u"/") m_StrBaseUrl += u"/";
  int begin = -1, end = -1, frequency = -1;
  if (CSysConfig* config = CSysConfig::Instance()) {
    begin = config->m_iMarketDataBegin;
    end = config->m_iMarketDataEnd;
    frequency = config->m_iMarketDataFrequency;
  }
  m_iBegin = begin < 0 ? 90 : begin;
  m_iEnd = end < 0 ? 510 : end;
  // Zero is replaced too, because this value becomes the timer's interval in milliseconds.
  m_iFrequency = frequency <= 0 ? 5000 : frequency;
}

// Accepts exactly eight digits and ".dat" that spell a real date, and returns the start of that
// day in GMT, or -1. "20240229.dat" passes, while "20230229.dat" fails the leap year check. The
// strict form also keeps path separators out of names that become paths.
long CMarketData::ParseDayFileName(const CString& StrName) {
  const std::string name = MdUtf8(StrName);
  if (name.size() != 12 || name.compare(8, 4, ".dat") != 0) return -1;
  for (int i = 0; i < 8; ++i)
    if (name[i] < '0' || name[i] > '9') return -1;
  // The digits were checked above, so stoi has no reason to throw here.
  const int year = std::stoi(name.substr(0, 4)), month = std::stoi(name.substr(4, 2)),
            day = std::stoi(name.substr(6, 2));
  if (year < 1990 || year > 2100 || month < 1 || month > 12 || day < 1) return -1;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return -1;
  return static_cast<long>(CGmtTime(year, month, day, 0, 0, 0).GetTime());
}

// The file is an array of raw T_BlockDayStat records, so changing that struct's layout changes the
// file format. Bytes after the last full record are ignored. A file without any shown block still
// returns true, with an empty list.
bool CMarketData::ReadDayFile(const CString& StrPath, std::vector<T_BlockDayStat>& aOut) {
  aOut.clear();
  std::string bytes;
  if (!ReadBounded(MdUtf8(StrPath), bytes)) return false;
  for (size_t at = 0; at + sizeof(T_BlockDayStat) <= bytes.size(); at += sizeof(T_BlockDayStat)) {
    T_BlockDayStat r;
    // Copied out and not cast in place, because the byte buffer need not be aligned for the
    // struct.
    memcpy(&r, bytes.data() + at, sizeof(r));
    if (std::find(std::begin(kShownBlocks), std::end(kShownBlocks), r.m_iBlockId) != std::end(kShownBlocks))
      aOut.push_back(r);
  }
  return true;
}

CString CMarketData::LocalPath(const CString& StrName) const {
  // the local name is made again from the date the name spells
  const long day = ParseDayFileName(StrName);
  // A name that is not a day leads to the flag file's path.
  if (day < 0) return CPathFactory::GetMarketDataDir() + u"/" + CPathFactory::GetMarketDataFlagName(1);
  CGmtTime t(static_cast<int64_t>(day));
  CString name;
  name.Format(u"%04d%02d%02d.dat", t.GetYear(), t.GetMonth(), t.GetDay());
  return CPathFactory::GetMarketDataDir() + u"/" + name;
}

// ---- start and stop ----

void CMarketData::Start(HWND hFrame) {
  DeleteDirectory(CPathFactory::GetMarketDataDir());
  // The old thread must be joined before m_thread is assigned again: assigning to a joinable
  // std::thread ends the process.
  Stop();
  ReloadSettings();
  {
    std::lock_guard<std::mutex> g(m_lockRequests);
    m_aMonthRequests.clear();
    m_StrTodayName.Empty();
  }
  {
    std::lock_guard<std::mutex> g(m_lockData);
    m_mapDays.clear();
  }
  {
    // the last start's flags went with its folder: none are listed until this start's file is read
    std::lock_guard<std::mutex> g(m_lockFlags);
    m_mapFlags.clear();
  }
  // Made before the thread starts, because FetchToday reads the pointer without a lock.
  m_pHop = std::make_unique<CUiCall>();
  m_bStop = false;
  m_thread = std::thread([this] { DownloadThread(); });
  m_hFrame = hFrame;
  if (m_hFrame && IsWindow(m_hFrame)) SetTimer(m_hFrame, kTimerId, static_cast<UINT>(m_iFrequency), nullptr);
}

// The timer goes first, so no further ticks are asked for while the thread winds down. A second
// call finds no window and no joinable thread and changes nothing more.
void CMarketData::Stop() {
  if (m_hFrame && IsWindow(m_hFrame)) KillTimer(m_hFrame, kTimerId);
  m_hFrame = nullptr;
  {
    // Set under the waiting lock: otherwise the thread could test the flag, miss the notify and
    // sleep out its whole wait.
    std::lock_guard<std::mutex> g(m_lockRequests);
    m_bStop = true;
  }
  m_cvRequests.notify_all();
  // every download gives up once the flag is set, so the wait is short
  if (m_thread.joinable()) m_thread.join();
  // Released after the join, when the thread can no longer post through it.
  m_pHop.reset();
}

// Sleeps for at most ms, but returns early on a stop or when work is queued. The condition is
// tested before sleeping, so work queued before the call is not missed.
bool CMarketData::WaitOrStop(uint32_t ms) {
  std::unique_lock<std::mutex> g(m_lockRequests);
  qtclock::WaitUntil(g, m_cvRequests, qtclock::DeadlineAfter(ms),
                     [&] { return m_bStop.load() || !m_StrTodayName.IsEmpty() || !m_aMonthRequests.empty(); });
  return !m_bStop;
}

// ---- listeners and queries ----

void CMarketData::AddNotify(CMarketDataNotify* pNotify) {
  std::lock_guard<std::recursive_mutex> g(m_lockListeners);
  // Null and repeated listeners are ignored, so one RemoveNotify undoes any number of adds.
  if (pNotify && std::find(m_aListeners.begin(), m_aListeners.end(), pNotify) == m_aListeners.end())
    m_aListeners.push_back(pNotify);
}

// Callbacks run with this lock held, so once this returns no other thread is still inside a
// callback of the removed listener.
void CMarketData::RemoveNotify(CMarketDataNotify* pNotify) {
  std::lock_guard<std::recursive_mutex> g(m_lockListeners);
  m_aListeners.erase(std::remove(m_aListeners.begin(), m_aListeners.end(), pNotify), m_aListeners.end());
}

// TRUE means that at least one day of the month has records in memory now. FALSE means the request
// was queued, and the answer comes through the month callbacks if the list names files for that
// month.
BOOL CMarketData::QueryMonth(long lDayTime) {
  CDayStatMap held;
  if (GetMonthData(CGmtTime(static_cast<int64_t>(lDayTime)), held)) return TRUE;
  {
    std::lock_guard<std::mutex> g(m_lockRequests);
    m_aMonthRequests.push_back(lDayTime);
  }
  m_cvRequests.notify_all();
  return FALSE;
}

// Copies the records out under the lock, so the caller can use them while the worker replaces
// days.
BOOL CMarketData::GetMonthData(const CGmtTime& Month, CDayStatMap& mapOut) {
  mapOut.clear();
  std::lock_guard<std::mutex> g(m_lockData);
  for (const auto& [day, records] : m_mapDays) {
    const CGmtTime t(static_cast<int64_t>(day));
    if (t.GetYear() == Month.GetYear() && t.GetMonth() == Month.GetMonth() && !records.empty()) mapOut[day] = records;
  }
  return mapOut.empty() ? FALSE : TRUE;
}

void CMarketData::GetFlagDays(std::set<long>& setOut) {
  setOut.clear();
  std::lock_guard<std::mutex> g(m_lockFlags);
  for (const auto& [name, crc] : m_mapFlags) {
    const long day = ParseDayFileName(name);
    if (day >= 0) setOut.insert(day);
  }
}

// ---- downloads ----

CString CMarketData::AddRandomQuery(const CString& StrUrl) {
  // Empty stays empty, which is how DownloadWithRetries notices that there is no base address.
  if (StrUrl.IsEmpty()) return StrUrl;
  std::lock_guard<std::mutex> g(m_lockRandom);
  // The unsigned product wraps on purpose. The shift drops the low bits, the least random ones in
  // such a generator, and the mask leaves 0 to 32767. A changing query keeps caches on the way
  // from answering with an old file.
  m_uiRandom = m_uiRandom * 1664525u + 1013904223u;
  CString url = StrUrl;
  url.AppendFormat(u"?abc=%d", static_cast<int>((m_uiRandom >> 8) & 0x7FFF));
  return url;
}

// True once a whole file lies at StrPath. The pause applies between tries and not before the first
// one; a stop request or a missing base address ends the work with false.
bool CMarketData::DownloadWithRetries(const CString& StrName, const CString& StrPath, uint32_t uiCrc, int iSleepMs) {
  // The flag file is the source of the CRC values and has none of its own, so it is only checked
  // for size.
  const bool checkCrc = StrName != CPathFactory::GetMarketDataFlagName(1);
  for (int attempt = 0; attempt <= kFurtherAttempts && !m_bStop; ++attempt) {
    if (attempt > 0 && iSleepMs > 0 && !m_bStop) qtclock::SleepMs(iSleepMs);
    // Built anew for each try, so that a retry gets a fresh query number.
    const CString url = AddRandomQuery(m_StrBaseUrl.IsEmpty() ? CString() : m_StrBaseUrl + StrName);
    if (url.IsEmpty()) return false;
    int r = -2;
    if (m_Download) {
      r = m_Download(url, StrPath, m_bStop);
    } else {
      CStopWatch watch(m_bStop);
      r = DownloadUrlToFile(url, StrPath, &watch, TRUE);
    }
    if (r < 0) continue;
    // a published file is taken only whole: bounded and with its CRC-32
    std::string bytes;
    const bool read = ReadBounded(MdUtf8(StrPath), bytes);
    const bool good = read && (!checkCrc || CCodeFile::crc_32(bytes.data(), static_cast<int>(bytes.size())) == uiCrc);
    if (good) return true;
    std::error_code ec;
    // ProcessMonthRequests loads every name whether its download worked or not, so a file that
    // fails the check must not stay on disk. The error code keeps a failed removal from throwing.
    std::filesystem::remove(MdUtf8(StrPath), ec);
  }
  return false;
}

// The list is emptied first, so after any failure no day is listed and neither month requests nor
// today's refresh download anything.
void CMarketData::LoadFlagFile() {
  {
    std::lock_guard<std::mutex> g(m_lockFlags);
    m_mapFlags.clear();
  }
  const CString name = CPathFactory::GetMarketDataFlagName(1);
  const CString path = CPathFactory::GetMarketDataDir() + u"/" + name;
  if (!DownloadWithRetries(name, path, 0, 0)) return;
  std::string bytes;
  if (!ReadBounded(MdUtf8(path), bytes)) return;
  TiXmlDocument doc;
  if (ReadXmlText(doc, bytes) != XmlReadResult::Ok) return;
  TiXmlElement* root = doc.RootElement();
  if (!root) return;
  // Filled without the lock and swapped in at the end, so readers see an empty or a finished list,
  // not a partial one.
  std::map<CString, uint32_t> flags;
  int count = 0;
  for (TiXmlElement* e = root->FirstChildElement("file"); e && count < 100000;
       e = e->NextSiblingElement("file"), ++count) {
    const char* n = e->Attribute("name");
    const char* c = e->Attribute("crc32");
    if (!n || !*n || !c || !*c) continue;
    const CString fileName(_Utf8ToUnicode(n).c_str());
    // only names of real days are taken: the name becomes a path and an address
    if (ParseDayFileName(fileName) < 0) continue;
    char* tail = nullptr;
    const unsigned long long crc = strtoull(c, &tail, 10);
    // The whole text must be a number that fits 32 bits: "12x" and "4294967296" are both refused.
    if (!tail || *tail || crc > 0xFFFFFFFFull) continue;
    flags[fileName] = static_cast<uint32_t>(crc);
  }
  std::lock_guard<std::mutex> g(m_lockFlags);
  m_mapFlags.swap(flags);
}

// Appends to both lists in step, so aCrcs[i] belongs to aNames[i]. The lists are not cleared here
// and should come in empty.
void CMarketData::GetFlagMonthFiles(long lDayTime, std::vector<CString>& aNames, std::vector<uint32_t>& aCrcs) {
  const CGmtTime month(static_cast<int64_t>(lDayTime));
  std::lock_guard<std::mutex> g(m_lockFlags);
  for (const auto& [name, crc] : m_mapFlags) {
    const long day = ParseDayFileName(name);
    if (day < 0) continue;
    const CGmtTime t(static_cast<int64_t>(day));
    if (t.GetYear() == month.GetYear() && t.GetMonth() == month.GetMonth()) {
      aNames.push_back(name);
      aCrcs.push_back(crc);
    }
  }
}

// A day whose file cannot be read loses its earlier records. A day without shown blocks keeps an
// empty entry, which GetMonthData skips.
void CMarketData::LoadDayFiles(const std::vector<CString>& aNames) {
  std::lock_guard<std::mutex> g(m_lockData);
  for (const CString& name : aNames) {
    const long day = ParseDayFileName(name);
    if (day <= 0) continue;
    std::vector<T_BlockDayStat> records;
    if (ReadDayFile(LocalPath(name), records))
      m_mapDays[day] = std::move(records);
    else
      m_mapDays.erase(day);
  }
}

void CMarketData::ProcessMonthRequests() {
  // the queue is taken whole: a view asking meanwhile does not wait for the pass
  std::vector<long> requests;
  {
    std::lock_guard<std::mutex> g(m_lockRequests);
    requests.swap(m_aMonthRequests);
  }
  for (long dayTime : requests) {
    if (m_bStop) return;
    std::vector<CString> names;
    std::vector<uint32_t> crcs;
    GetFlagMonthFiles(dayTime, names, crcs);
    // A month without listed files is dropped silently, so its listeners get no begin or end.
    if (names.empty()) continue;
    const int count = static_cast<int>(names.size());
    {
      std::lock_guard<std::recursive_mutex> g(m_lockListeners);
      // Month callbacks run on the download thread, unlike OnTodayDataUpdated. The lock is taken
      // again for each round, which lets listeners come and go between files.
      for (CMarketDataNotify* p : m_aListeners) p->OnMonthDownloadBegin(dayTime, count);
    }
    for (int i = 0; i < count; ++i) {
      DownloadWithRetries(names[i], LocalPath(names[i]), crcs[i], 100);
      std::lock_guard<std::recursive_mutex> g(m_lockListeners);
      // Progress counts files tried and not files that succeeded: three files report 1, 2 and 3
      // even when one fails.
      for (CMarketDataNotify* p : m_aListeners) p->OnMonthDownloadProgress(dayTime, count, i + 1);
    }
    LoadDayFiles(names);
    std::lock_guard<std::recursive_mutex> g(m_lockListeners);
    for (CMarketDataNotify* p : m_aListeners) p->OnMonthDownloadEnd(dayTime);
  }
}

void CMarketData::FetchToday(const CString& StrName) {
  uint32_t crc = 0;
  {
    std::lock_guard<std::mutex> g(m_lockFlags);
    auto it = m_mapFlags.find(StrName);
    if (it == m_mapFlags.end()) return;
    // The CRC is copied out so that the list is not locked during the download.
    crc = it->second;
  }
  if (!DownloadWithRetries(StrName, LocalPath(StrName), crc, 0)) return;
  LoadDayFiles({StrName});
  // the views hear it on the UI thread
  if (m_pHop)
    m_pHop->Post([this] {
      // The listener list is read when the call is delivered, so one removed after the post is not
      // called.
      std::lock_guard<std::recursive_mutex> g(m_lockListeners);
      for (CMarketDataNotify* p : m_aListeners) p->OnTodayDataUpdated();
    });
}

// The list is loaded before the loop because both kinds of work look their names up in it.
void CMarketData::DownloadThread() {
  LoadFlagFile();
  while (!m_bStop) {
    ProcessMonthRequests();
    CString today;
    {
      std::lock_guard<std::mutex> g(m_lockRequests);
      // Taken and emptied under one lock, so a name set later survives for the next pass. There is
      // one slot, so several ticks during a long pass lead to one fetch.
      today = m_StrTodayName;
      m_StrTodayName.Empty();
    }
    if (!today.IsEmpty() && !m_bStop) FetchToday(today);
    WaitOrStop(500);
  }
}

// ---- today's refresh ----

bool CMarketData::IsInFetchWindow() {
  // Begin and end are minutes added to the day: 90 and 510 become 5400 and 30600 seconds, and both
  // ends count as inside.
  if (m_iBegin <= 0 || m_iEnd <= 0) return false;
  CGmtTime now;
  if (m_ServerTime) {
    now = m_ServerTime();
  } else {
    CQintorDoc* doc = GetAppDocument();
    CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
    if (!center) return false;
    now = center->GetServerTime();
  }
  CGmtTime day = now;
  SaveDay(day);
  const int64_t start = day.GetTime() + static_cast<int64_t>(m_iBegin) * 60;
  const int64_t end = day.GetTime() + static_cast<int64_t>(m_iEnd) * 60;
  return start <= now.GetTime() && now.GetTime() <= end;
}

void CMarketData::OnTimer(UINT_PTR nId) {
  // A tick does nothing without an address or a running worker, nor, below, without listeners or
  // outside the fetch window.
  if (nId != kTimerId || m_StrBaseUrl.IsEmpty() || !m_thread.joinable()) return;
  {
    std::lock_guard<std::recursive_mutex> g(m_lockListeners);
    if (m_aListeners.empty()) return;
  }
  if (!IsInFetchWindow()) return;
  CGmtTime now;
  if (m_ServerTime) {
    now = m_ServerTime();
  } else if (CQintorDoc* doc = GetAppDocument(); doc && doc->m_pAbsCenterManager) {
    now = doc->m_pAbsCenterManager->GetServerTime();
  }
  CString name;
  // Same form as the listed names, so that the lookup below can match.
  name.Format(u"%04d%02d%02d.dat", now.GetYear(), now.GetMonth(), now.GetDay());
  {
    std::lock_guard<std::mutex> g(m_lockFlags);
    if (m_mapFlags.find(name) == m_mapFlags.end()) return;
  }
  // the download runs on the download thread, never on the UI thread
  {
    std::lock_guard<std::mutex> g(m_lockRequests);
    m_StrTodayName = name;
  }
  m_cvRequests.notify_all();
}
