#include "RecordDataCenter.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>

#include "AbsCenterManager.h"
#include "AbsDataManager.h"
#include "AfxTime.h"
#include "AfxWin.h"
#include "Clock.h"
#include "DataBase.h"
#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "FloatFormat.h"
#include "IoViewListner.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchTimeSales.h"
#include "MessageBoxFront.h"
#include "MmiRespQuote.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "RecordJob.h"
#include "RecorderNames.h"
#include "SmartAttendMerch.h"
#include "Tick.h"

namespace {

CString g_StrRecorderConfigPath;
std::mutex g_lockRecorderSink;
std::function<void(const CString&)> g_fnRecorderSink;

constexpr size_t kRecorderMaxJobs = 200000;
constexpr uint32_t kRecorderRequestTimeoutMs = 120000;
constexpr int kRecorderOwner = 3;

CString RecorderPath() { return g_StrRecorderConfigPath.IsEmpty() ? g_StrRecorderConfigFile : g_StrRecorderConfigPath; }

CString RecorderUtf8Attr(const TiXmlElement* e, const char* name) {
  const char* v = e ? e->Attribute(name) : nullptr;
  return v ? qtstr::FromUtf8(v) : CString();
}

bool RecorderIsPlainFileName(const CString& s) {
  if (s.IsEmpty() || s == u"." || s == u"..") return false;
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] == u'/' || s[i] == u'\\' || s[i] == u':' || s[i] < 0x20) return false;
  return true;
}

}  // namespace

void CRecordDataCenter::SetConfigPath(const CString& StrPath) { g_StrRecorderConfigPath = StrPath; }

void CRecordDataCenter::SetLogSink(std::function<void(const CString&)> sink) {
  std::lock_guard<std::mutex> g(g_lockRecorderSink);
  g_fnRecorderSink = std::move(sink);
}

// ---- object -------------------------------------------------------------------------------------

CRecordDataCenter::CRecordDataCenter(CAbsCenterManager* pCenter) : m_pCenter(pCenter), m_pJobs(new std::deque<Job>) {
  // the diagnostics go to the sink alone: no empty log file is left in the working folder
  if (m_pCenter) m_pCenter->AddViewDataListner(this);
}

CRecordDataCenter::~CRecordDataCenter() {
  Stop();
  if (m_pCenter) m_pCenter->RemoveViewDataListner(this);
  delete m_pJobs;
}

void CRecordDataCenter::WriteLog(const char16_t* pszFormat, ...) {
  CString line;
  va_list args;
  va_start(args, pszFormat);
  line.FormatV(pszFormat, args);
  va_end(args);
  std::lock_guard<std::mutex> g(g_lockRecorderSink);
  if (g_fnRecorderSink) g_fnRecorderSink(line);
}

void CRecordDataCenter::ShowDbError() {
  const CString text = m_pDataBase ? m_pDataBase->m_strError : CString();
  LgMessageBoxOwner(GetActiveWindow(), text, u"财富Kestrum", MB_ICONEXCLAMATION | MB_OK);
}

bool CRecordDataCenter::IsAttendCommType(E_CommType eType) { return eType == ECTRespMerchKLine; }

// ---- configuration ------------------------------------------------------------------------------

int CRecordDataCenter::IsValidCircle(int c) {
  return c == 1 || (c >= 2 && c <= 500) || c == 1000 || c == 2000 || c == 3000 || c == 4000;
}

void CRecordDataCenter::ClampMAParam(int& v) { v = std::clamp(v, 0, 200); }

int CRecordDataCenter::GetMaxMAParam() {
  std::lock_guard<std::mutex> g(m_lockMA);
  return std::max({m_iMA1, m_iMA2, m_iMA3});
}

int CRecordDataCenter::ParseRequestTime(T_RecordCircle& Circle, const CString& StrText) {
  Circle.m_TimeReq = CGmtTime(static_cast<int64_t>(0));
  if (StrText == u"0") return 1;
  // exactly "-1": a blank, "+" or "/" is not a whole history
  if (StrText == u"-1") {
    Circle.m_TimeReq = CGmtTime(static_cast<int64_t>(-1));
    return 1;
  }
  if (StrText.GetLength() != 14) {
    WriteLog(u"时间 %s 格式非法", StrText.GetString());
    return 0;
  }
  for (int i = 0; i < 14; ++i)
    if (StrText[i] < u'0' || StrText[i] > u'9') return 0;
  auto field = [&](int from, int n) { return _wtoi(StrText.Mid(from, n).GetString()); };
  const int y = field(0, 4), mo = field(4, 2), d = field(6, 2), h = field(8, 2), mi = field(10, 2), s = field(12, 2);
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || y > 2999 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h < 0 || h > 23 || mi < 0 || mi > 59 ||
      s < 0 || s > 59)
    return 0;
  const CGmtTime t(y, mo, d, h - 8, mi, s);
  if (!m_pCenter || m_pCenter->GetServerTime().GetTime() < t.GetTime()) return 0;
  Circle.m_TimeReq = t;
  return 1;
}

int CRecordDataCenter::ReadConfig() {
  WriteLog(u"开始读取配置文件");
  if (!m_pCenter) return 0;
  const CString path = RecorderPath();
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, path.GetString(), TIXML_ENCODING_UTF8)) return 0;
  TiXmlElement* root = doc.RootElement();
  TiXmlElement* db = root ? root->FirstChildElement() : nullptr;
  if (!db) return 0;
  // the engine: an SQLite file in the program folder by default, or a server
  m_StrProvider = RecorderUtf8Attr(db, "provider");
  m_StrProvider.MakeLower();
  if (m_StrProvider.IsEmpty()) m_StrProvider = u"sqlite";
  if (m_StrProvider != u"sqlite" && m_StrProvider != u"postgresql") return 0;
  const bool server = m_StrProvider == u"postgresql";
  m_StrServer = RecorderUtf8Attr(db, "address");
  m_StrDatabase = RecorderUtf8Attr(db, "dbname");
  m_StrUser = RecorderUtf8Attr(db, "username");
  if ((server && m_StrServer.IsEmpty()) || m_StrDatabase.IsEmpty() || (server && m_StrUser.IsEmpty())) return 0;
  if (!server && !RecorderIsPlainFileName(m_StrDatabase)) return 0;
  // a password is never kept in the program folder: integrated log-in or
  // the user's own 0600 secret file instead
  if (!RecorderUtf8Attr(db, "password").IsEmpty()) {
    WriteLog(u"配置文件中不得保存数据库密码");
    return 0;
  }
  const CString port = RecorderUtf8Attr(db, "dbport");
  m_iPort = port.IsEmpty() ? (server ? 5432 : 1433) : _wtoi(port.GetString());

  TiXmlElement* merchs = db->NextSiblingElement();
  if (!merchs) return 0;
  for (TiXmlElement* e = merchs->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const CString code = RecorderUtf8Attr(e, "code"), id = RecorderUtf8Attr(e, "id");
    if (code.IsEmpty() || id.IsEmpty()) continue;
    CMerch* merch = nullptr;
    if (!m_pCenter->GetMerchManager().FindMerch(code, _wtoi(id.GetString()), merch) || !merch) {
      WriteLog(u"%s 商品没有找到, 忽略...", code.GetString());
      continue;
    }
    if (std::find(m_aMerchs.begin(), m_aMerchs.end(), merch) != m_aMerchs.end()) {
      WriteLog(u"重复商品 %s, 过滤", code.GetString());
      continue;
    }
    m_aMerchs.push_back(merch);
    m_mapMerchKeys[merch] = {merch->m_iMarketId, merch->m_StrMerchCode};
    m_mapMerchNames[merch] = {merch->m_StrMerchName, merch->m_iSaveDec};
    CSmartAttendMerch entry;
    entry.m_pMerch = merch;
    entry.m_uiDataKinds = EDKFRealtimePrice | EDKFRealtimeTick;  // the ticks are recorded too
    m_pCenter->AddSmartAttendMerch(entry, kRecorderOwner);
  }

  TiXmlElement* circles = merchs->NextSiblingElement();
  if (!circles) return 0;
  for (TiXmlElement* e = circles->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const CString value = RecorderUtf8Attr(e, "value");
    if (value.IsEmpty()) continue;
    const int code = _wtoi(value.GetString());
    if (!IsValidCircle(code)) {
      WriteLog(u"周期非法: %d", code);
      continue;
    }
    const CString req = RecorderUtf8Attr(e, "reqtime");
    if (req.IsEmpty()) continue;
    T_RecordCircle c;
    c.m_iCircle = code;
    if (!ParseRequestTime(c, req)) continue;
    c.m_StrTableName = GetRecorderKLineTable(code);
    m_setCircles.insert(c);
    if (code == 1) m_bOneMinute = true;
    e->SetAttribute("reqtime", "0");
  }

  TiXmlElement* ma = circles->NextSiblingElement();
  if (!ma) return 0;
  int i = 0;
  for (TiXmlElement* e = ma->FirstChildElement(); e && i < 3; e = e->NextSiblingElement(), ++i) {
    const CString v = RecorderUtf8Attr(e, "value");
    if (v.IsEmpty()) continue;
    int n = _wtoi(v.GetString());
    ClampMAParam(n);
    std::lock_guard<std::mutex> g(m_lockMA);
    (i == 0 ? m_iMA1 : i == 1 ? m_iMA2 : m_iMA3) = n;
  }
  SaveTiXmlDoc(doc, path.GetString());
  return 1;
}

// ---- request sequence ---------------------------------------------------------------------------

int CRecordDataCenter::BuildRequestSequence() {
  m_aTemplates.clear();
  {
    std::lock_guard<std::mutex> g(m_lockRequests);
    m_mapPending.clear();
  }
  m_mapBarsNeeded.clear();
  const int M = GetMaxMAParam();
  std::map<E_KLineTypeBase, CMmiReqMerchKLine> kept;
  std::set<T_RecordCircle> circles;
  for (T_RecordCircle c : m_setCircles) {
    E_NodeTimeInterval interval = ENTIMinute;
    LONG minutes = 0;
    switch (c.m_iCircle) {
      case 1: interval = ENTIMinute; break;
      case 1000: interval = ENTIDay; break;
      case 2000: interval = ENTIWeek; break;
      case 3000: interval = ENTIMonth; break;
      case 4000: interval = ENTIYear; break;
      default:
        interval = ENTIMinuteUser;
        minutes = c.m_iCircle;
        break;
    }
    E_NodeTimeInterval base = ENTIMinute;
    E_KLineTypeBase type = EKTBMinute;
    LONG multiple = 0;
    if (!GetTimeIntervalInfo(minutes, 0, interval, base, type, multiple)) {
      WriteLog(u"获取周期信息失败!!!");
      circles.insert(c);
      continue;
    }
    m_mapBarsNeeded[type] = M > 0 ? static_cast<int>(multiple) * M : 1;
    c.m_eInterval = interval;
    c.m_eKLineTypeBase = type;
    c.m_iMultiple = static_cast<int>(multiple);
    circles.insert(c);
    const int64_t t = c.m_TimeReq.GetTime();
    CMmiReqMerchKLine tpl;
    tpl.m_eKLineType = type;
    tpl.m_eReqTimeType = (t != 0 && t != -1) ? ERTYCountAfter : ERTYCountBefore;
    tpl.m_TimeSpecify = c.m_TimeReq;
    tpl.m_iCount = static_cast<int32_t>(multiple);
    WriteLog(u"当前请求的基本周期是 %d 当前这个请求时间: %d", static_cast<int>(type), static_cast<int>(t));
    auto it = kept.find(type);
    if (it == kept.end()) {
      WriteLog(u"这个周期暂无记录, 使用当前的");
      kept[type] = tpl;
      continue;
    }
    const int64_t o = it->second.m_TimeSpecify.GetTime();
    if (t == -1) {
      WriteLog(u"当前的范围最大, 使用当前的");
      it->second = tpl;
    } else if (t == 0) {
      WriteLog(u"当前的是 0 , 使用原来的");
    } else {
      WriteLog(u"原来的时间是%d", static_cast<int>(o));
      if (o == -1) {
        WriteLog(u"原来的范围最大, 使用原来的");
      } else if (o == 0) {
        WriteLog(u"原来的是0, 使用现在的");
        it->second = tpl;
      } else if (o > t) {
        WriteLog(u"现在的范围比原来的大, 使用现在的");
        it->second = tpl;
      }
    }
  }
  m_setCircles = circles;
  if (kept.empty()) {
    WriteLog(u"生成请求失败");
    return 0;
  }
  WriteLog(u"生成请求完毕:");
  for (auto& [type, tpl] : kept) {
    WriteLog(u"基本周期:%d 请求类型: %d 时间点:%d 倍数: %d", static_cast<int>(type),
             static_cast<int>(tpl.m_eReqTimeType), static_cast<int>(tpl.m_TimeSpecify.GetTime()), tpl.m_iCount);
    m_aTemplates.push_back(tpl);
  }
  for (auto& [type, n] : m_mapBarsNeeded) WriteLog(u"周期: %d 需要的最大K 线数目: %d", static_cast<int>(type), n);
  const CGmtTime now = m_pCenter ? m_pCenter->GetServerTime() : CGmtTime(static_cast<int64_t>(0));
  std::lock_guard<std::mutex> g(m_lockRequests);
  for (CMerch* merch : m_aMerchs) {
    std::deque<CMmiReqMerchKLine>& list = m_mapPending[merch];
    for (const CMmiReqMerchKLine& tpl : m_aTemplates) {
      CMmiReqMerchKLine r = tpl;
      r.m_iMarketId = m_mapMerchKeys[merch].first;
      r.m_StrMerchCode = m_mapMerchKeys[merch].second;
      const int64_t t = tpl.m_TimeSpecify.GetTime();
      const int m = tpl.m_iCount;
      if (t == -1) {
        r.m_eReqTimeType = ERTYCountBefore;
        r.m_TimeSpecify = now;
        r.m_iCount = 10000;
      } else if (t == 0) {
        r.m_eReqTimeType = ERTYCountBefore;
        r.m_TimeSpecify = now;
        r.m_iCount = M > 0 ? M * m : 1;
      } else {
        r.m_eReqTimeType = ERTYTimeRange;
        r.m_TimeStart = tpl.m_TimeSpecify;
        r.m_TimeEnd = now;
      }
      list.push_back(r);
    }
    if (list.empty()) m_mapPending.erase(merch);
  }
  return 1;
}

size_t CRecordDataCenter::GetPendingRequestCount() {
  std::lock_guard<std::mutex> g(m_lockRequests);
  size_t n = 0;
  for (auto& [m, l] : m_mapPending) n += l.size();
  return n;
}

int CRecordDataCenter::TakeNextRequest(CMerch*& pMerch, CMmiReqMerchKLine& Req) {
  std::lock_guard<std::mutex> g(m_lockRequests);
  // the file's order of merchs, each merch's requests together
  for (CMerch* merch : m_aMerchs) {
    auto it = m_mapPending.find(merch);
    if (it == m_mapPending.end() || it->second.empty()) continue;
    pMerch = merch;
    Req = it->second.front();
    it->second.pop_front();
    if (it->second.empty()) m_mapPending.erase(it);
    WriteLog(u"取到请求, 商品: %s 请求: %s", Req.m_StrMerchCode.GetString(), Req.GetSummary().GetString());
    return 0;
  }
  return 1;
}

int CRecordDataCenter::RequestNextKLine() {
  if (!m_bReady.exchange(0)) return 0;
  if (!m_pCenter) return 1;
  if (m_bFirstPass.exchange(0) && !m_aMerchs.empty()) {
    CMmiReqRealtimePrice price;
    CMmiReqRealtimeTick tick;
    for (size_t i = 0; i < m_aMerchs.size(); ++i) {
      const auto& key = m_mapMerchKeys[m_aMerchs[i]];
      if (i == 0) {
        price.m_iMarketId = tick.m_iMarketId = key.first;
        price.m_StrMerchCode = tick.m_StrMerchCode = key.second;
      } else {
        price.m_aAttachMerchs.Add(CMerchKey(key.first, key.second));
        tick.m_aAttachMerchs.Add(CMerchKey(key.first, key.second));
      }
    }
    m_pCenter->RequestData(&price, -1, 0);
    m_pCenter->RequestData(&tick, -1, 0);
  }
  CMerch* merch = nullptr;
  CMmiReqMerchKLine req;
  if (TakeNextRequest(merch, req)) return 1;
  CAbsDataManager* dm = m_pCenter->GetDataManager();
  if (!dm) return 1;
  CArray<T_DataReqNode, T_DataReqNode&> nodes;
  if (dm->RequestData(&req, nodes, 0, -1) < 0) {
    WriteLog(u"请求K 线失败!");
    return 1;
  }
  if (nodes.GetSize() != 1) return 1;
  m_pPendingMerch = merch;
  m_iPendingSerial = nodes[0].m_iSerial;
  m_uiLastRequestTime = timeGetTime();
  WriteLog(u"请求 %s 的当日K 线数据, 时间 %d", m_mapMerchNames[merch].first.GetString(),
           static_cast<int>(m_uiLastRequestTime.load()));
  return 0;
}

void CRecordDataCenter::CheckRequestTimeout() {
  const uint32_t now = timeGetTime(), sent = m_uiLastRequestTime.load();
  if (sent == 0xFFFFFFFFu || now - sent < kRecorderRequestTimeoutMs) return;
  WriteLog(u"当前时间:%d 请求发送时间: %d, 已经超时... 忽略这个请求, 继续下一个商品", static_cast<int>(now),
           static_cast<int>(sent));
  m_uiLastRequestTime = now;
  m_bReady = 1;
}

void CRecordDataCenter::StoreKLineNode(const CMerchKLineNode& Node, int iSource) {
  std::lock_guard<std::mutex> g(m_lockNode);
  m_iNodeSource = iSource;
  // the next request goes when this answer came, whatever the database's pace:
  // the series wait in order (one per request, so the queue is bounded by them)
  m_aNodes.push_back(Node);
  m_iNodesHeld = static_cast<int>(m_aNodes.size());
}

bool CRecordDataCenter::FetchKLineNode(CMerchKLineNode& Out) {
  std::lock_guard<std::mutex> g(m_lockNode);
  if (m_aNodes.empty()) return false;
  Out = m_aNodes.front();
  return true;
}

void CRecordDataCenter::DropKLineNode() {
  std::lock_guard<std::mutex> g(m_lockNode);
  if (!m_aNodes.empty()) m_aNodes.pop_front();
  m_iNodesHeld = static_cast<int>(m_aNodes.size());
}

void CRecordDataCenter::ClearKLineNode() {
  std::lock_guard<std::mutex> g(m_lockNode);
  m_aNodes.clear();
  m_iNodesHeld = 0;
}

void CRecordDataCenter::OnDataRespMerchKLine(int iSerial, const CMmiRespMerchKLine* pResp) {
  if (!pResp || !m_pCenter || iSerial != m_iPendingSerial.load() || !m_bRunning) return;
  m_iPendingSerial = -100;
  m_uiLastRequestTime = 0xFFFFFFFFu;
  // the answered series: kept for the timed pass, saved whole by the save worker
  const CMerchKLineNode& node = pResp->m_MerchKLineNode;
  CMerch* merch = m_pPendingMerch;
  if (merch) {
    std::lock_guard<std::mutex> g(m_lockSeries);
    KeepSeriesLocked(merch, node.m_eKLineTypeBase, node.m_KLines);
  }
  StoreKLineNode(node, 0);
  m_bRecordKLine = 1;
  m_bReady = 1;  // the next request may go
  m_cvJobs.notify_all();
}

void CRecordDataCenter::OnTimer(UINT_PTR uId) {
  if (uId != 1000) return;
  // the user hears once that the database has gone, and what the queue's bound dropped
  int lost = 1;
  if (m_iDbLost.compare_exchange_strong(lost, 2))
    LgMessageBoxOwner(GetActiveWindow(), u"数据库连接中断: 行情数据暂存在内存中, 连接恢复后写入.", u"财富Kestrum",
                      MB_ICONEXCLAMATION | MB_OK);
  if (const size_t dropped = m_uDropped.exchange(0)) {
    CString text;
    text.Format(u"待写数据过多: %d 条行情数据未能记录.", static_cast<int>(dropped));
    LgMessageBoxOwner(GetActiveWindow(), text, u"财富Kestrum", MB_ICONEXCLAMATION | MB_OK);
  }
  CheckRequestTimeout();
  // the K-line requests go from here: on the UI thread the data centre
  // matches their answers to this listener
  if (m_bRunning && RequestNextKLine()) {
    if (GetPendingRequestCount()) WriteLog(u"请求出错. 退出!!!");
    std::lock_guard<std::mutex> g(m_lockRequests);
    m_mapPending.clear();
  }
}

// ---- start, stop, workers -----------------------------------------------------------------------

int CRecordDataCenter::Start() {
  WriteLog(u"开始工作");
  if (!m_pCenter) return 0;
  if (!ReadConfig()) {
    WriteLog(u"读取配置文件失败");
    return 0;
  }
  if (!BuildRequestSequence()) {
    WriteLog(u"生产请求序列失败");
    return 0;
  }
  if (CWnd* main = AfxGetMainWnd()) main->SetTimer(1000, 1000, nullptr);
  delete m_pDataBase;
  m_pDataBase = nullptr;
  try {
    m_pDataBase = new CDataBase();
  } catch (const char16_t*) {
    return 0;
  }
  if (m_StrProvider == u"postgresql") {
    m_pDataBase->SetConnectInfo(m_StrServer.GetString(), nullptr, static_cast<WORD>(m_iPort), m_StrDatabase.GetString(),
                                m_StrUser.GetString(), nullptr);
  } else {
    // the file beside the configuration
    CString dir = RecorderPath();
    const int slash = std::max(dir.ReverseFind(u'/'), dir.ReverseFind(u'\\'));
    dir = slash >= 0 ? dir.Left(slash + 1) : CString(u"./");
    CString file = dir + m_StrDatabase;
    file.Replace(u"\"", u"\"\"");
    m_pDataBase->m_strConnect = CString(u"Provider=SQLite;Data Source=\"") + file + u"\";";
  }
  if (!m_pDataBase->Open(-1)) {
    WriteLog(u"数据库初始化失败");
    ShowDbError();
    return 0;
  }
  // one Report row per market and code, whatever a failed query answered
  if (!m_pDataBase->Execute(
          (u"CREATE UNIQUE INDEX IF NOT EXISTS " + g_StrTableReport + u"_market_code ON " + g_StrTableReport +
           u" (market, code)")
              .GetString()))
    WriteLog(u"无法建立行情表的唯一索引: %s", m_pDataBase->m_strError.GetString());
  for (const T_RecordCircle& c : m_setCircles)
    if (c.m_TimeReq.GetTime() == -1) {
      TruncateKLineTable(c.m_StrTableName);
      WriteLog(u"请求时间为 -1, 先删除表中所有内容. 全部重写.");
    }
  m_bRunning = 1;
  m_bReady = 1;
  m_bStopSave = 0;
  m_threadSave = std::thread([this] { SaveWorker(); });
  WriteLog(u"启动写数据库线程");
  m_bStopTimed = 0;
  m_threadTimed = std::thread([this] { TimedWorker(); });
  WriteLog(u"启动定时记录数据库线程");
  WriteLog(u"开始工作!");
  return 1;
}

int CRecordDataCenter::Stop() {
  m_bRunning = 0;
  m_bStopRequest = 1;
  m_bStopSave = 1;
  m_bStopTimed = 1;
  m_cvJobs.notify_all();
  if (m_threadSave.joinable()) m_threadSave.join();
  if (m_threadTimed.joinable()) m_threadTimed.join();
  if (CWnd* main = AfxGetMainWnd()) {
    if (main->GetSafeHwnd()) main->KillTimer(1000);
  }
  delete m_pDataBase;
  m_pDataBase = nullptr;
  ClearKLineNode();
  if (m_pCenter && !m_aMerchs.empty()) m_pCenter->RemoveSmartAttendMerchs(kRecorderOwner);
  m_iNodeSource = 0;
  m_bRecordKLine = 0;
  m_bFirstPass = 1;
  m_aMerchs.clear();
  m_mapMerchKeys.clear();
  m_mapMerchNames.clear();
  {
    std::lock_guard<std::mutex> g(m_lockRequests);
    m_mapPending.clear();
  }
  {
    std::lock_guard<std::mutex> g(m_lockJobs);
    m_pJobs->clear();
  }
  {
    std::lock_guard<std::mutex> g(m_lockSeries);
    m_mapSeries.clear();
    m_mapWritten.clear();
  }
  {
    std::lock_guard<std::mutex> g(m_lockMA);
    m_iMA1 = m_iMA2 = m_iMA3 = 0;
  }
  m_setCircles.clear();
  m_bOneMinute = false;
  m_uiLastRequestTime = 0xFFFFFFFFu;
  m_uiLastTimedPass = 0xFFFFFFFFu;
  WriteLog(u"停止工作");
  return 1;
}

void CRecordDataCenter::QueueJob(Job&& job) {
  {
    std::lock_guard<std::mutex> g(m_lockJobs);
    if (job.kind == Job::Kind::Report) {
      // a newer snapshot of the same merch replaces a queued one
      for (Job& j : *m_pJobs)
        if (j.kind == Job::Kind::Report && j.iMarketId == job.iMarketId && j.StrCode == job.StrCode) {
          j = std::move(job);
          return;
        }
    }
    if (m_pJobs->size() >= kRecorderMaxJobs) {
      WriteLog(u"待写数据过多, 丢弃: %s", job.StrWhat.GetString());
      ++m_uDropped;
      return;
    }
    m_pJobs->push_back(std::move(job));
  }
  m_cvJobs.notify_all();
}

bool CRecordDataCenter::IsIdle() {
  std::lock_guard<std::mutex> g(m_lockJobs);
  return m_pJobs->empty() && m_iRunningJobs.load() == 0 && m_iNodesHeld.load() == 0;
}

void CRecordDataCenter::SaveWorker() {
  while (!m_bStopSave && m_bRunning) {
    std::vector<Job> batch;
    {
      std::unique_lock<std::mutex> g(m_lockJobs);
      m_cvJobs.wait_for(g, std::chrono::milliseconds(100),
                        [&] { return !m_pJobs->empty() || m_bStopSave.load() || m_iNodesHeld.load() != 0; });
      while (!m_pJobs->empty()) {
        batch.push_back(std::move(m_pJobs->front()));
        m_pJobs->pop_front();
      }
      m_iRunningJobs = static_cast<int>(batch.size());
    }
    for (size_t k = 0; k < batch.size(); ++k) {
      bool lost = false;
      const bool written = RunJob(batch[k], lost);
      if (!written && lost) {
        // the database has gone: this row and the rest of the batch wait, in order, for the reconnect
        OnDatabaseLost();
        std::unique_lock<std::mutex> g(m_lockJobs);
        for (size_t b = batch.size(); b > k; --b) m_pJobs->push_front(std::move(batch[b - 1]));
        m_iRunningJobs = 0;
        m_cvJobs.wait_for(g, std::chrono::milliseconds(500), [&] { return m_bStopSave.load() != 0; });
        break;
      }
      if (written && m_iDbLost.load() != 0) {
        m_iDbLost = 0;
        WriteLog(u"数据库连接恢复, 写入暂存的数据");
      }
      --m_iRunningJobs;
    }
    if (!SaveAnsweredNode()) {
      OnDatabaseLost();
      std::unique_lock<std::mutex> g(m_lockJobs);
      m_cvJobs.wait_for(g, std::chrono::milliseconds(500), [&] { return m_bStopSave.load() != 0; });
    }
  }
}

void CRecordDataCenter::OnDatabaseLost() {
  int none = 0;
  if (m_iDbLost.compare_exchange_strong(none, 1)) WriteLog(u"数据库连接中断, 待写数据暂存, 重连后写入");
}

void CRecordDataCenter::TimedWorker() {
  while (!m_bStopTimed && m_bRunning) {
    RecordTimedKLines();
    qtclock::SleepMs(100);
  }
}

bool CRecordDataCenter::ExecLocked(const CString& StrSql, const std::vector<CString>& aParams, int* pRows,
                                   bool* pLost) {
  std::lock_guard<std::mutex> g(m_lockDb);
  if (pLost) *pLost = false;
  if (!m_pDataBase) return false;
  // a lost connection is counted (and maybe reopened) by the layer: either tells a failure of the connection
  const uint32_t failures = m_pDataBase->m_uiFailureCount, lastFailure = m_pDataBase->m_uiLastFailureTime;
  CRecordSet rs;
  if (!m_pDataBase->Execute(StrSql.GetString(), aParams, pRows ? &rs : nullptr)) {
    if (pLost)
      *pLost = m_pDataBase->IsConnectionLost() || m_pDataBase->m_uiFailureCount != failures ||
               m_pDataBase->m_uiLastFailureTime != lastFailure;
    return false;
  }
  if (pRows) *pRows = static_cast<int>(rs.GetRecordCount());
  return true;
}
