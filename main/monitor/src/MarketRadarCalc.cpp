/*
 * Follows a range of merchs and gathers their prices and ticks for evaluation against the radar's
 * conditions. A scheduler thread picks merchs in small batches and sends their requests on the UI
 * thread; the answers arrive there and are merged per merch, and complete entries go to a queue
 * whose event signals the evaluator thread. Parameters and the request queue share one lock,
 * collected data and its queue another, and the start clock a third. StartCalc and StopCalc frame
 * each run, and a change of centre drops the merch pointers held here.
 */
#include "MarketRadarCalc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "AbsCenterManager.h"
#include "AbsDataManager.h"
#include "BlockManager.h"
#include "Clock.h"
#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "KernelObject.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchTimeSales.h"
#include "MessageCore.h"
#include "MmiReqQuote.h"
#include "MmiRespQuote.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "Sync.h"
#include "TextCoding.h"
#include "Threads.h"
#include "UiCall.h"

namespace {

constexpr char16_t kRadarSection[] = u"MarketRadar";
// Time limit handed to the hop when a thread has work done on the UI thread.
constexpr DWORD kUiWaitMs = 10000;
// One record is a 4-byte market id and 16 UTF-16 units of code: 4 + 32 = 36. The same number heads
// the range file.
constexpr uint32_t kRangeRecordSize = 36;

// Does nothing by itself: queuing it ends an alertable wait, which lets StopCalc cut a long timer
// wait short.
void CALLBACK RadarWake(ULONG_PTR) {}

// False once the instance goes (at the process's end): its own alarm's
// destructor must not reach it then.
std::atomic<bool> g_bRadarAlive{false};

std::string RadarUtf8(const CString& s) { return _UnicodeToUtf8(s.GetString()); }

bool ReadKey(const char16_t* key, CString& out) {
  return CEtcXmlConfig::Instance().ReadEtcConfig(kRadarSection, key, nullptr, out) != 0;
}
// A missing key or text that is no number leaves v as it was, so the caller's value serves as the
// default.
void ReadFloatKey(const char16_t* key, float& v) {
  CString s;
  float f = 0;
  if (ReadKey(key, s) && sscanf(RadarUtf8(s).c_str(), "%f", &f) == 1) v = f;
}
// A missing key leaves v alone, but a key that is present without digits gives 0.
void ReadIntKey(const char16_t* key, int32_t& v) {
  CString s;
  if (ReadKey(key, s)) v = static_cast<int32_t>(strtol(RadarUtf8(s).c_str(), nullptr, 10));
}
void WriteKey(const char16_t* key, const CString& v) {
  CEtcXmlConfig::Instance().WriteEtcConfig(kRadarSection, key, v);
}
void WriteFloatKey(const char16_t* key, float v) {
  CString s;
  s.Format(u"%f", v);
  WriteKey(key, s);
}
void WriteIntKey(const char16_t* key, int v) {
  CString s;
  s.Format(u"%d", v);
  WriteKey(key, s);
}

// The parameters kept as figures under their keys, read and written in this order.
const std::pair<const char16_t*, float T_MarketRadarCalcParam::*> kFloatKeys[] = {
    {u"WhatIsBigVol", &T_MarketRadarCalcParam::m_fBigVolRatio},
    {u"RiseOverValue", &T_MarketRadarCalcParam::m_fRiseOverValue},
    {u"FallBelowValue", &T_MarketRadarCalcParam::m_fFallBelowValue},
    {u"SingleTradeRiseFallValue", &T_MarketRadarCalcParam::m_fSingleTradeRiseFallValue},
    {u"HugeAmountValue", &T_MarketRadarCalcParam::m_fHugeAmountValue},
};
// Loading and saving both walk these tables, so a new row is enough to have a field of this type
// read and written.
const std::pair<const char16_t*, int32_t T_MarketRadarCalcParam::*> kIntKeys[] = {
    {u"BigVolTimeRange", &T_MarketRadarCalcParam::m_iBigVolTimeRange},
    {u"BigVolOverCount", &T_MarketRadarCalcParam::m_iBigVolOverCount},
    {u"VoiceType", &T_MarketRadarCalcParam::m_iVoiceType},
};

// Compares just the fields that decide what is calculated. Voice and dialog settings are left out,
// so SetParameter can change them without a restart.
bool SameDecision(const T_MarketRadarCalcParam& a, const T_MarketRadarCalcParam& b) {
  if (a.m_uiConditions != b.m_uiConditions || a.m_fBigVolRatio != b.m_fBigVolRatio ||
      a.m_fRiseOverValue != b.m_fRiseOverValue || a.m_fFallBelowValue != b.m_fFallBelowValue ||
      a.m_fSingleTradeRiseFallValue != b.m_fSingleTradeRiseFallValue || a.m_fHugeAmountValue != b.m_fHugeAmountValue ||
      a.m_iBigVolTimeRange != b.m_iBigVolTimeRange || a.m_iBigVolOverCount != b.m_iBigVolOverCount ||
      a.m_iMerchRange != b.m_iMerchRange)
    return false;
  // For the other ranges BuildRange fills the list at each start, so a difference there is no
  // change by the user. Here order counts as well as content.
  if (a.m_iMerchRange != 2) return true;
  if (a.m_aMerchs.GetSize() != b.m_aMerchs.GetSize()) return false;
  for (INT_PTR i = 0; i < a.m_aMerchs.GetSize(); ++i)
    if (a.m_aMerchs[i] != b.m_aMerchs[i]) return false;
  return true;
}

}  // namespace

// ---- listeners ----

CMarketRadarListener::~CMarketRadarListener() {
  if (g_bRadarAlive) CMarketRadarCalc::Instance().RemoveListener(this);
}

void CMarketRadarAlarm::OnRadarResults(const CMRadarResultMap& mapResults, int iRepeat) {
  // Repeated results (iRepeat other than 0) raise no new alarm.
  if (mapResults.empty() || iRepeat != 0 || !m_hFrame) return;
  // Posted and not sent, so the caller does not wait for the window to handle it.
  PostMessageW(m_hFrame, WM_COMMAND, CMarketRadarCalc::kCmdNewResults, 0);
}

// ---- the instance and its parameters ----

CMarketRadarCalc& CMarketRadarCalc::Instance() {
  static CMarketRadarCalc s_calc;
  // Tried on every access, because the document's centre may appear later than this object.
  s_calc.TakeCenter();
  return s_calc;
}

CMarketRadarCalc::CMarketRadarCalc() {
  // Manual reset: the event stays set while the queue holds entries, so code that empties the
  // queue has to reset it.
  m_hQueueEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  g_bRadarAlive = true;
}

CMarketRadarCalc::~CMarketRadarCalc() {
  g_bRadarAlive = false;
  m_lRunning = 0;
  if (m_hQueueEvent) CloseHandle(m_hQueueEvent);
}

// Keeps a centre that is already held; Initialize is the one that replaces it when the document
// has another.
void CMarketRadarCalc::TakeCenter() {
  if (m_pCenter) return;
  if (CQintorDoc* doc = GetAppDocument(); doc && doc->m_pAbsCenterManager) SetCenter(doc->m_pAbsCenterManager);
}

// The stored merch pointers come from the old centre, so everything keyed by them is dropped
// before the new one is taken. The same centre again changes nothing. The two locks are taken one
// after the other and not nested.
void CMarketRadarCalc::SetCenter(CAbsCenterManager* pCenter) {
  if (pCenter == m_pCenter) return;
  {
    std::lock_guard<std::mutex> g(m_lockData);
    m_mapCollect.clear();
    m_mapQueue.clear();
    if (m_hQueueEvent) ResetEvent(m_hQueueEvent);
  }
  {
    std::lock_guard<std::mutex> g(m_lockRequest);
    m_aRequestQueue.clear();
    m_mapLastRequest.clear();
    m_Param.m_aMerchs.RemoveAll();
  }
  if (m_pCenter) ClearResults(nullptr);
  m_pCenter = pCenter;
}

// The centre has to be set before LoadParameter, since a saved range is turned into merch pointers
// through it. LoadParameter also sets m_lRunning from the saved start flag, which decides whether
// the calculation resumes here.
BOOL CMarketRadarCalc::Initialize(HWND hFrame) {
  // a new session may bring a new data centre
  if (CQintorDoc* doc = GetAppDocument(); doc && doc->m_pAbsCenterManager) SetCenter(doc->m_pAbsCenterManager);
  m_Alarm.m_hFrame = hFrame;
  LoadParameter();
  if (m_lRunning.load()) return StartCalc();
  return TRUE;
}

void CMarketRadarCalc::LoadParameter() {
  // Begins with the current values, so keys missing from the configuration keep them.
  T_MarketRadarCalcParam p = GetParameter();
  CString s;
  if (ReadKey(u"Conditions", s)) p.m_uiConditions = static_cast<uint32_t>(strtoul(RadarUtf8(s).c_str(), nullptr, 10));
  for (const auto& [key, field] : kFloatKeys) ReadFloatKey(key, p.*field);
  for (const auto& [key, field] : kIntKeys) ReadIntKey(key, p.*field);
  if (ReadKey(u"VoiceFilePath", s)) p.m_StrVoiceFilePath = s;
  int32_t show = p.m_bShowDlgListAlarm;
  ReadIntKey(u"ShowDlgListAlarm", show);
  p.m_bShowDlgListAlarm = show != 0;
  ReadIntKey(u"MerchRange", p.m_iMerchRange);
  if (p.m_iMerchRange == 2) LoadMerchRange(p.m_aMerchs);
  {
    std::lock_guard<std::mutex> g(m_lockRequest);
    // Stored in one step under the lock, so other threads do not see half-loaded parameters.
    m_Param = p;
  }
  int32_t start = 0;
  ReadIntKey(u"Start", start);
  // Only notes that the calculation should run; no thread exists until StartCalc.
  m_lRunning = start != 0 ? 1 : 0;
}

void CMarketRadarCalc::SaveParameter() {
  const T_MarketRadarCalcParam p = GetParameter();
  WriteIntKey(u"Conditions", static_cast<int>(p.m_uiConditions));
  for (const auto& [key, field] : kFloatKeys) WriteFloatKey(key, p.*field);
  for (const auto& [key, field] : kIntKeys) WriteIntKey(key, p.*field);
  WriteKey(u"VoiceFilePath", p.m_StrVoiceFilePath);
  WriteIntKey(u"ShowDlgListAlarm", p.m_bShowDlgListAlarm ? 1 : 0);
  WriteIntKey(u"MerchRange", p.m_iMerchRange);
  // Writes m_lRunning as it is now, so the caller must have it at the value that should be stored.
  SaveStartFlag();
  if (p.m_iMerchRange == 2) SaveMerchRange(p.m_aMerchs);
}

void CMarketRadarCalc::SaveStartFlag() { WriteIntKey(u"Start", m_lRunning.load() ? 1 : 0); }

// Hands out a copy, so the caller can read it without holding the lock.
T_MarketRadarCalcParam CMarketRadarCalc::GetParameter() {
  std::lock_guard<std::mutex> g(m_lockRequest);
  return m_Param;
}

// A change that leaves the decision alone is stored while the threads keep running. Any other
// change stops them, stores the parameters and starts again if they were running.
BOOL CMarketRadarCalc::SetParameter(const T_MarketRadarCalcParam& Param) {
  const T_MarketRadarCalcParam old = GetParameter();
  if (SameDecision(old, Param)) {
    {
      std::lock_guard<std::mutex> g(m_lockRequest);
      m_Param.m_iVoiceType = Param.m_iVoiceType;
      m_Param.m_StrVoiceFilePath = Param.m_StrVoiceFilePath;
      m_Param.m_bShowDlgListAlarm = Param.m_bShowDlgListAlarm;
    }
    SaveParameter();
    return TRUE;
  }
  // Read before StopCalc, which clears the flag.
  const bool running = IsRunning();
  StopCalc();
  {
    std::lock_guard<std::mutex> g(m_lockRequest);
    m_Param = Param;
  }
  if (running) m_lRunning = 1;  // saved as running
  SaveParameter();
  // No thread runs at this point, so the flag goes back to 0 after saving; StartCalc sets it once
  // its threads exist.
  m_lRunning = 0;
  if (running) StartCalc();
  return TRUE;
}

// Null when there is no centre or the centre does not find the merch, so callers must check.
CMerch* CMarketRadarCalc::FindMerch(int iMarketId, const CString& StrCode) {
  CMerch* m = nullptr;
  if (!m_pCenter || !m_pCenter->GetMerchManager().FindMerch(StrCode, iMarketId, m)) return nullptr;
  return m;
}

// Reads a 4-byte record size and then the records up to the end of the file. Without a file the
// list stays empty.
void CMarketRadarCalc::LoadMerchRange(CArray<CMerch*, CMerch*>& aMerchs) {
  aMerchs.RemoveAll();
  CString path;
  const CString user = m_pCenter ? m_pCenter->GetUserName() : CString();
  if (!CPathFactory::GetExistConfigFileName(path, u"MerchRange.dat", user)) return;
  std::ifstream f(qtsys::NativePath(path.GetString()), std::ios::binary);
  uint32_t size = 0;
  // A head with another record size means another layout, and nothing is read from it.
  if (!f.read(reinterpret_cast<char*>(&size), 4) || size != kRangeRecordSize) return;
  for (int n = 0; n < 100000; ++n) {
    unsigned char rec[kRangeRecordSize];
    if (!f.read(reinterpret_cast<char*>(rec), kRangeRecordSize)) break;
    int32_t market = 0;
    memcpy(&market, rec, 4);
    char16_t code[17] = {};
    // Codes are stored low byte first: the bytes 0x34 0x12 give the unit 0x1234.
    for (int i = 0; i < 16; ++i) code[i] = static_cast<char16_t>(rec[4 + 2 * i] | (rec[5 + 2 * i] << 8));
    // The last unit is forced to zero, which leaves at most 15 characters of code, the same limit
    // SaveMerchRange writes.
    code[15] = 0;
    // Merchs the centre does not find are skipped, so the list can be shorter than the file.
    if (CMerch* m = FindMerch(market, CString(code))) aMerchs.Add(m);
  }
}

void CMarketRadarCalc::SaveMerchRange(const CArray<CMerch*, CMerch*>& aMerchs) {
  const CString user = m_pCenter ? m_pCenter->GetUserName() : CString();
  // the folder as it is spelled on disk ("./CONFIG/" is the installation's "config/"): never a second one
  const std::string path = qtsys::NativePath(CPathFactory::GetSaveConfigFileName(u"MerchRange.dat", user).GetString());
  std::error_code ec;
  // An empty range is stored as no file at all, which LoadMerchRange reads back as an empty list.
  if (aMerchs.GetSize() == 0) {
    std::filesystem::remove(path, ec);
    return;
  }
  std::string bytes(4, '\0');
  const uint32_t size = kRangeRecordSize;
  memcpy(bytes.data(), &size, 4);
  for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
    CMerch* m = aMerchs[i];
    if (!m) continue;
    // Zeroed first, so a short code is padded and ended by zeros. For "12345" the code fills bytes
    // 4 to 13 and bytes 14 to 35 stay zero.
    unsigned char rec[kRangeRecordSize] = {};
    memcpy(rec, &m->m_iMarketId, 4);
    const CString& code = m->m_StrMerchCode;
    for (int c = 0; c < 15 && c < code.GetLength(); ++c) {
      rec[4 + 2 * c] = static_cast<unsigned char>(code[c] & 0xFF);
      rec[5 + 2 * c] = static_cast<unsigned char>(code[c] >> 8);
    }
    bytes.append(reinterpret_cast<char*>(rec), kRangeRecordSize);
  }
  std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // Written beside the target and renamed at the end, so a failed write leaves the earlier range
  // file in place.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, path, ec);
}

// ---- start and stop ----

void CMarketRadarCalc::BuildRange() {
  // Fills the list for this start. Kind 0 takes the HK market class block and kind 1 the user's
  // options block; any other kind keeps the list already in the parameters. A block that is not
  // there gives an empty range, and the scheduler then ends at once.
  CArray<CMerch*, CMerch*> range;
  int kind = 0;
  {
    std::lock_guard<std::mutex> g(m_lockRequest);
    kind = m_Param.m_iMerchRange;
    range.Copy(m_Param.m_aMerchs);
  }
  if (kind == 0) {
    range.RemoveAll();
    if (CBlockLikeMarket* b = CBlockConfig::Instance()->GetHKMarketClassBlock())
      range.Copy(b->m_blockInfo.m_aSubMerchs);
  } else if (kind == 1) {
    range.RemoveAll();
    if (T_Block* b = CUserBlockManager::Instance()->GetUserOptionsBlock()) range.Copy(b->m_aMerchs);
  }
  // The lock is not held while the block managers are asked, only for the two short copies.
  std::lock_guard<std::mutex> g(m_lockRequest);
  m_Param.m_aMerchs.Copy(range);
}

// Switches to a fixed list without restarting. A scheduler in its loop picks the list up at its
// next FullPass.
void CMarketRadarCalc::SetRange(const CArray<CMerch*, CMerch*>& aMerchs) {
  std::lock_guard<std::mutex> g(m_lockRequest);
  m_Param.m_iMerchRange = 2;
  m_Param.m_aMerchs.Copy(aMerchs);
}

// Works from a stopped state and gives FALSE without a centre or when a thread cannot be made. The
// range and the hop must be ready before the threads run, since the scheduler reads the range once
// at its start and gives up on an empty one.
BOOL CMarketRadarCalc::StartCalc() {
  StopCalc();
  TakeCenter();
  if (!m_pCenter) return FALSE;
  BuildRange();
  if (!m_pHop) m_pHop = std::make_unique<CUiCall>();
  DWORD id = 0;
  // Both threads start suspended, so they cannot see m_lRunning, the listeners or the clock before
  // these are set.
  m_hScheduler = CreateThread(nullptr, 0, &SchedulerProc, this, CREATE_SUSPENDED, &id);
  m_hEvaluator = CreateThread(nullptr, 0, &EvaluatorProc, this, CREATE_SUSPENDED, &id);
  if (!m_hScheduler || !m_hEvaluator) {
    m_lRunning = 0;
    for (HANDLE* h : {&m_hScheduler, &m_hEvaluator})
      if (*h) {
        // A suspended thread cannot end by itself, so it is resumed and waited for. With
        // m_lRunning at 0 the scheduler leaves without entering its loop.
        ResumeThread(*h);
        WaitForSingleObject(*h, INFINITE);
        CloseHandle(*h);
        *h = nullptr;
      }
    return FALSE;
  }
  SetThreadPriority(m_hScheduler, THREAD_PRIORITY_BELOW_NORMAL);
  SetThreadPriority(m_hEvaluator, THREAD_PRIORITY_BELOW_NORMAL);
  m_lRunning = 1;
  m_pCenter->AddViewDataListner(this);
  m_bDataListener = true;
  // Range 1 mirrors a block the user can edit, so only that range listens for block changes.
  if (GetParameter().m_iMerchRange == 1) {
    CBlockConfig::Instance()->AddListener(this);
    m_bBlockListener = true;
  }
  {
    std::lock_guard<std::mutex> g(m_lockClock);
    m_TimeStart = m_pCenter->GetServerTime();
    // The server time and the tick are noted together; GetRadarTime later adds the ticks passed
    // since then.
    m_uiStartTick = qtclock::NowMs();
    m_bStartTick = true;
  }
  AddListener(&m_Alarm);
  ResumeThread(m_hScheduler);
  ResumeThread(m_hEvaluator);
  return TRUE;
}

// The flag is cleared first so that both loops can end. Each thread gets 100 ms to leave by itself
// before it is woken, as the scheduler may be in a wait of 60 seconds. Without a running
// calculation this changes little, which lets StartCalc call it every time.
void CMarketRadarCalc::StopCalc() {
  m_lRunning = 0;
  for (HANDLE* h : {&m_hScheduler, &m_hEvaluator}) {
    if (!*h) continue;
    if (WaitForSingleObject(*h, 100) == WAIT_TIMEOUT) QueueUserAPC(&RadarWake, *h, 0);
    // the scheduler may be asking the UI thread: answer it while waiting
    WaitThreadAnswering(*h);
    CloseHandle(*h);
    *h = nullptr;
  }
  // Dropped after both threads have ended, because OnUi uses it from them.
  m_pHop.reset();  // made again by the next start, on the UI thread
  RemoveListener(&m_Alarm);
  // The two flags make sure that only registrations made by StartCalc are taken back.
  if (m_bDataListener && m_pCenter) m_pCenter->RemoveViewDataListner(this);
  m_bDataListener = false;
  if (m_bBlockListener)
    if (CBlockConfig* config = CBlockConfig::PureInstance()) config->RemoveListener(this);
  m_bBlockListener = false;
}

bool CMarketRadarCalc::OnUi(const std::function<void()>& fn) {
  if (!m_pHop) {
    fn();  // no hop: the caller is the UI thread (tests before a start)
    return true;
  }
  return m_pHop->Run(fn, kUiWaitMs);
}

// Server time at the start plus the whole seconds passed since, so the scheduler's work need not
// ask the centre each time. With a start tick of 1000 and a tick of 3500 now, 2 seconds are added.
// Before the first start the centre's own time is used, or 0 without a centre.
CGmtTime CMarketRadarCalc::GetRadarTime() {
  {
    std::lock_guard<std::mutex> g(m_lockClock);
    if (m_bStartTick)
      return CGmtTime(m_TimeStart.GetTime() + static_cast<int64_t>((qtclock::NowMs() - m_uiStartTick) / 1000));
  }
  return m_pCenter ? m_pCenter->GetServerTime() : CGmtTime(0);
}

// ---- the scheduler ----

DWORD WINAPI CMarketRadarCalc::SchedulerProc(LPVOID p) {
  static_cast<CMarketRadarCalc*>(p)->SchedulerThread();
  return 0;
}
DWORD WINAPI CMarketRadarCalc::EvaluatorProc(LPVOID p) {
  static_cast<CMarketRadarCalc*>(p)->EvaluatorThread();
  return 0;
}

// Waits 5 seconds after the start, then alternates. A pass that sent a full batch is followed by
// RequestPass after 3 seconds; one that did not is followed by a 60-second wait and a FullPass
// that fills the queue again.
void CMarketRadarCalc::SchedulerThread() {
  const T_MarketRadarCalcParam p = GetParameter();
  // An empty range or no conditions leaves nothing to do, and the thread ends until the next
  // start.
  if (p.m_aMerchs.GetSize() == 0 || p.m_uiConditions == 0) return;
  HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
  if (!timer) return;
  auto arm = [&](int64_t ms) {
    LARGE_INTEGER due;
    // A negative due time is relative and counts in units of 100 ns: 5000 ms becomes -50000000.
    due.QuadPart = -ms * 10000;
    SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
  };
  arm(5000);
  // The last argument makes the wait alertable; without it RadarWake could not end the wait early.
  WaitForSingleObjectEx(timer, INFINITE, TRUE);
  bool afterLongWait = true;
  while (m_lRunning.load()) {
    const bool work = afterLongWait ? FullPass() : RequestPass();
    afterLongWait = !work;
    arm(work ? 3000 : 60000);
    WaitForSingleObjectEx(timer, INFINITE, TRUE);
  }
  CloseHandle(timer);
}

bool CMarketRadarCalc::FullPass() {
  // Stays false when the work below does not run, so the scheduler falls back to its long wait.
  bool work = false;
  OnUi([&] {
    if (!m_pCenter) return;
    PurgeStaleResults(nullptr);
    CArray<CMerch*, CMerch*> range;
    {
      std::lock_guard<std::mutex> g(m_lockRequest);
      range.Copy(m_Param.m_aMerchs);
    }
    auto noPrice = [](CMerch* m) { return !m || !m->m_pRealtimePrice; };
    INT_PTR i = 0, j = range.GetSize() - 1;
    while (i < j) {
      if (noPrice(range[i])) {
        while (j > i && noPrice(range[j])) --j;
        // An unpriced merch at the front changes places with a priced one from the back, which is
        // then asked for sooner. With A and B unpriced and C and D priced, A B C D becomes D C B
        // A.
        if (i < j) std::swap(range[i], range[j]);
      }
      ++i;
      --j;
    }
    {
      std::lock_guard<std::mutex> g(m_lockRequest);
      auto inRange = [&](CMerch* m) {
        for (INT_PTR k = 0; k < range.GetSize(); ++k)
          if (range[k] == m) return true;
        return false;
      };
      // Merchs that left the range go out of the queue, and those not yet waiting are added at its
      // end. Those already waiting keep their places.
      m_aRequestQueue.erase(
          std::remove_if(m_aRequestQueue.begin(), m_aRequestQueue.end(), [&](CMerch* m) { return !inRange(m); }),
          m_aRequestQueue.end());
      for (INT_PTR k = 0; k < range.GetSize(); ++k)
        if (std::find(m_aRequestQueue.begin(), m_aRequestQueue.end(), range[k]) == m_aRequestQueue.end())
          m_aRequestQueue.push_back(range[k]);
    }
    // Called after the block above has released m_lockRequest: RequestPass takes it again, and a
    // std::mutex must not be locked twice by one thread.
    work = RequestPass();
  });
  return work;
}

// Sends one batch of up to 18 merchs and returns true only if the batch was full for the queue's
// length. A queue of 40 merchs, all due, goes out as 18, 18 and 4 with true each time; the next
// pass finds it empty and returns false.
bool CMarketRadarCalc::RequestPass() {
  bool work = false;
  OnUi([&] {
    if (!m_pCenter) return;
    const CGmtTime now = GetRadarTime();
    std::vector<CMerch*> chosen;
    size_t n = 0;
    {
      std::lock_guard<std::mutex> g(m_lockRequest);
      if (m_aRequestQueue.empty()) return;
      n = std::min<size_t>(m_aRequestQueue.size(), 18);
      size_t walked = 0;
      while (walked < m_aRequestQueue.size() && chosen.size() < n) {
        CMerch* m = m_aRequestQueue[walked++];
        auto it = m_mapLastRequest.find(m);
        // A merch is due when it was not asked for before or at least 60 seconds ago: asked at
        // 100, it is due again from 160.
        if (it == m_mapLastRequest.end() || it->second.GetTime() <= now.GetTime() - 60) {
          chosen.push_back(m);
          // Noted when chosen, before the request is sent.
          m_mapLastRequest[m] = now;
        }
      }
      // All merchs looked at leave the queue, including those asked too recently; a later FullPass
      // brings them back while they are in the range.
      m_aRequestQueue.erase(m_aRequestQueue.begin(), m_aRequestQueue.begin() + static_cast<long>(walked));
    }
    // With merchs skipped as not yet due, fewer than n are sent and the scheduler takes its long
    // wait.
    work = static_cast<size_t>(SendRequests(chosen)) == n;
  });
  return work;
}

// Returns how many merchs were handled. Offline, all count as sent although no request goes out,
// so the pacing stays the same.
int CMarketRadarCalc::SendRequests(const std::vector<CMerch*>& aMerchs) {
  if (m_pCenter && m_pCenter->IsOfflineMode()) return static_cast<int>(aMerchs.size());
  CAbsDataManager* data = m_pCenter ? m_pCenter->GetDataManager() : nullptr;
  if (!m_pCenter || aMerchs.empty() || !data) return 0;
  CMmiReqRealtimePrice prices;
  // One price request covers the whole batch: the first merch sits in the request itself and the
  // others are attached to it.
  prices.m_iMarketId = aMerchs[0]->m_iMarketId;
  prices.m_StrMerchCode = aMerchs[0]->m_StrMerchCode;
  for (size_t i = 1; i < aMerchs.size(); ++i)
    prices.m_aAttachMerchs.Add(CMerchKey(aMerchs[i]->m_iMarketId, aMerchs[i]->m_StrMerchCode));
  CArray<T_DataReqNode, T_DataReqNode&> nodes;
  data->RequestData(&prices, nodes, 0, -1);
  // An hour ahead of the radar clock, so that counting 20 ticks back from here includes the newest
  // ones.
  const CGmtTime until(GetRadarTime().GetTime() + 3600);
  for (CMerch* m : aMerchs) {
    CMmiReqMerchTimeSales ticks;
    ticks.m_iMarketId = m->m_iMarketId;
    ticks.m_StrMerchCode = m->m_StrMerchCode;
    ticks.m_eReqTimeType = ERTYCountBefore;
    ticks.m_TimeSpecify = until;
    ticks.m_iCount = 20;
    nodes.RemoveAll();
    data->RequestData(&ticks, nodes, 0, -1);
  }
  // Called once after the whole batch has been handed over.
  m_pCenter->CommitRequests();
  return static_cast<int>(aMerchs.size());
}

size_t CMarketRadarCalc::QueuedRequests() {
  std::lock_guard<std::mutex> g(m_lockRequest);
  return m_aRequestQueue.size();
}

size_t CMarketRadarCalc::QueuedEntries() {
  std::lock_guard<std::mutex> g(m_lockData);
  return m_mapQueue.size();
}

// ---- arriving data (UI thread) ----

bool CMarketRadarCalc::IsAttendCommType(E_CommType eType) {
  // the requests' types and the types of their answers
  return eType == ECTReqRealtimePrice || eType == ECTRespRealtimePrice || eType == ECTReqMerchTimeSales ||
         eType == ECTRespMerchTimeSales;
}

void CMarketRadarCalc::OnRealtimePrice(const CRealtimePrice& Price, long, long, bool) {
  CMerch* merch = FindMerch(Price.m_iMarketId, Price.m_StrMerchCode);
  if (!merch) return;
  // The listener gets a const price that others may use too, so the volume is scaled on a copy.
  CRealtimePrice copy(Price);
  if (merch->m_pMarket) copy.ReviseVolume(merch->m_pMarket->m_MarketInfo.m_iVolScale);
  OnMerchPrice(merch, copy);
}

// Keeps the ticks of the recent trading day only, from m_TimeInit to m_TimeEnd, and passes them on
// to be merged.
void CMarketRadarCalc::OnDataRespMerchTimeSales(int, const CMmiRespMerchTimeSales* pResp) {
  if (!pResp || !m_pCenter) return;
  CMerch* merch = FindMerch(pResp->m_MerchTimeSales.m_iMarketId, pResp->m_MerchTimeSales.m_StrMerchCode);
  if (!merch || !merch->m_pMarket) return;
  CMarketIOCTimeInfo info;
  if (!merch->m_pMarket->GetRecentTradingDay(m_pCenter->GetServerTime(), info, *merch)) return;
  // the answer's own ticks: the listeners hear an answer before it joins the merch's store
  const CArray<CTick>& all = pResp->m_MerchTimeSales.m_Ticks;
  const long first = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(all, info.m_TimeInit);
  const long last = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(all, info.m_TimeEnd);
  CArray<CTick> ticks;
  // When no tick lies in that span the list stays empty, and the empty list is still passed on.
  if (first >= 0 && last >= first)
    for (long i = first; i <= last; ++i) ticks.Add(all[i]);
  OnMerchTicks(merch, ticks);
}

// A trading day is known by its m_TimeInit; Merge compares this value to tell one day from the
// next.
bool CMarketRadarCalc::TradingDayOf(CMerch* pMerch, CGmtTime& Day) {
  CMarketIOCTimeInfo info;
  if (!pMerch || !pMerch->m_pMarket || !pMerch->m_pMarket->GetRecentTradingDay(GetRadarTime(), info, *pMerch))
    return false;
  Day = info.m_TimeInit.m_time;
  return true;
}

void CMarketRadarCalc::OnMerchPrice(CMerch* pMerch, const CRealtimePrice& Price) { Merge(pMerch, &Price, nullptr); }
void CMarketRadarCalc::OnMerchTicks(CMerch* pMerch, const CArray<CTick>& aTicks) { Merge(pMerch, nullptr, &aTicks); }

// Takes one half of a merch's data, a price or ticks; the two callers above pass null for the
// other. The first half is only stored, and later arrivals queue the entry once it is complete.
// New ticks replace the earlier ones and are not appended.
void CMarketRadarCalc::Merge(CMerch* pMerch, const CRealtimePrice* pPrice, const CArray<CTick>* pTicks) {
  CGmtTime day;
  // Found before m_lockData is taken, because it goes through GetRadarTime and its clock lock.
  const bool haveDay = TradingDayOf(pMerch, day);
  std::lock_guard<std::mutex> g(m_lockData);
  auto it = m_mapCollect.find(pMerch);
  // An entry from another trading day, or one whose day cannot be told now, is thrown away with
  // its queued copy, so prices and ticks of two days are not mixed.
  if (it != m_mapCollect.end() && (!haveDay || day.GetTime() != it->second.m_TimeTradeDay.GetTime())) {
    m_mapCollect.erase(it);
    m_mapQueue.erase(pMerch);
    // Keeps the event in step with the queue: a set event with nothing queued would wake the
    // evaluator for nothing.
    if (m_mapQueue.empty()) ResetEvent(m_hQueueEvent);
    it = m_mapCollect.end();
  }
  if (it == m_mapCollect.end()) {
    T_CalcMerchData entry;
    entry.m_pMerch = pMerch;
    if (pPrice) {
      entry.m_Price = *pPrice;
      entry.m_bPrice = true;
    }
    if (pTicks) entry.m_aTicks.Copy(*pTicks);
    if (haveDay) entry.m_TimeTradeDay = day;
    m_mapCollect[pMerch] = entry;
    // A new entry holds just the half that came, so there is nothing to queue yet.
    return;
  }
  T_CalcMerchData& entry = it->second;
  if (pPrice) {
    entry.m_Price = *pPrice;
    entry.m_bPrice = true;
  }
  if (pTicks) entry.m_aTicks.Copy(*pTicks);
  if (entry.IsComplete()) {
    // The queue has one place per merch, so newer data overwrites an entry still waiting and the
    // evaluator gets the latest state.
    m_mapQueue[pMerch] = entry;
    SetEvent(m_hQueueEvent);
  }
}

// Brings the range in line with the user's options block after an edit. Other kinds of change,
// other ranges and blocks with another name are ignored.
void CMarketRadarCalc::OnBlockConfigChanged(int iBlockId, int iChange) {
  if (iChange != 1 || GetParameter().m_iMerchRange != 1) return;
  CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(iBlockId);
  T_Block* watch = CUserBlockManager::Instance()->GetUserOptionsBlock();
  if (!block || !watch || block->m_blockInfo.m_StrBlockName != watch->m_StrName) return;
  bool added = false;
  {
    std::lock_guard<std::mutex> g(m_lockRequest);
    CArray<CMerch*, CMerch*>& range = m_Param.m_aMerchs;
    bool same = range.GetSize() == watch->m_aMerchs.GetSize();
    // Compares place by place, so a mere change of order also counts as a difference.
    for (INT_PTR i = 0; same && i < range.GetSize(); ++i) same = range[i] == watch->m_aMerchs[i];
    if (same) return;
    auto has = [](const CArray<CMerch*, CMerch*>& a, CMerch* m) {
      for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] == m) return true;
      return false;
    };
    // Collected before the range is overwritten below, since the old list is needed to tell which
    // merchs are new.
    std::vector<CMerch*> fresh;
    for (INT_PTR i = 0; i < watch->m_aMerchs.GetSize(); ++i)
      if (!has(range, watch->m_aMerchs[i])) fresh.push_back(watch->m_aMerchs[i]);
    added = !fresh.empty();
    range.Copy(watch->m_aMerchs);
    // After a removal or a new order alone the queue is left as it is, and the next FullPass drops
    // merchs that are gone.
    if (added) {
      m_aRequestQueue.erase(
          std::remove_if(m_aRequestQueue.begin(), m_aRequestQueue.end(), [&](CMerch* m) { return !has(range, m); }),
          m_aRequestQueue.end());
      for (CMerch* m : fresh) m_aRequestQueue.push_back(m);
    }
  }
  // Asks at once, so new merchs need not wait out the scheduler's long pause. It runs after the
  // lock is released, because RequestPass takes the same one.
  if (added) RequestPass();
}
