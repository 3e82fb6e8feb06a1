// The news road: requests go to the news engine (the third object); its
// answers and pushes are queued on its threads, and the UI thread pops them
// and tells the news listeners (every answer, with the merch an information
// query was asked for) and the views (title lists, pushed titles, contents).
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "AbsNewsManager.h"
#include "CenterManager.h"
#include "FileSystem.h"
#include "LandMineTime.h"
#include "Merch.h"
#include "MmiNewsBase.h"
#include "NewsTableText.h"
#include "PathFactory.h"
#include "Payload.h"
#include "XmlReader.h"

void CCenterManager::OnNewsQueued() {
  if (!m_bNewsDrainPosted.exchange(true)) m_Hop.RunLater([this] { DrainNews(); });
}

void CCenterManager::OnNewsServerLost() {
  const uint64_t asked = m_ullNewsAsked.load();
  m_Hop.RunLater([this, asked] {
    // what the lost connection answered before it went was drained first: the hop keeps the order
    DrainNews();
    for (auto& [type, merchs] : m_mapNewsMerchs)
      while (!merchs.empty() && merchs.front().first <= asked) merchs.pop_front();
  });
}

namespace {

constexpr int kMaxNewsRows = 10000;
constexpr size_t kMaxAskedMerchs = 256;  // per answer type, the oldest go first
constexpr size_t kMaxLandMinesPerMerch = 2000;  // the oldest go first

// The server's field text: the counts of keys, rows and columns, the key
// names, the column names, the key values, then the rows. The keys and each
// row as name -> value; false for a text that is not one.
bool ParseNewsRows(const CString& StrText, std::map<CString, CString>& mapKeys,
                   std::vector<std::map<CString, CString>>& aRows) {
  std::vector<CString> f;
  for (int at = 0; at <= StrText.GetLength();) {
    int end = StrText.Find(u'\x01', at);
    if (end < 0) end = StrText.GetLength();
    f.push_back(StrText.Mid(at, end - at));
    at = end + 1;
  }
  if (f.size() < 3) return false;
  const int keys = _ttoi(f[0]), rows = _ttoi(f[1]), cols = _ttoi(f[2]);
  if (keys < 0 || keys > 16 || rows < 0 || rows > kMaxNewsRows || cols <= 0 || cols > 64) return false;
  const size_t names = 3, columns = names + keys, values = columns + cols, first = values + keys;
  if (f.size() < first + static_cast<size_t>(rows) * static_cast<size_t>(cols)) return false;
  mapKeys.clear();
  for (int k = 0; k < keys; ++k) mapKeys[f[names + k]] = f[values + k];
  aRows.clear();
  for (int r = 0; r < rows; ++r) {
    std::map<CString, CString> row;
    for (int c = 0; c < cols; ++c) row[f[columns + c]] = f[first + static_cast<size_t>(r) * cols + c];
    aRows.push_back(std::move(row));
  }
  return true;
}

CString Field(const std::map<CString, CString>& Row, const char16_t* pszName) {
  auto it = Row.find(CString(pszName));
  return it == Row.end() ? CString() : it->second;
}

// A title row: its category is the key's, its id the row's own.
T_NewsInfo NewsOf(const std::map<CString, CString>& Keys, const std::map<CString, CString>& Row) {
  T_NewsInfo n;
  n.m_iInfoIndex = _ttoi(Field(Keys, u"InfoIndex"));
  n.m_iIndexId = _ttoi(Field(Row, u"InfoIndex"));
  n.m_StrTitle = Field(Row, u"Title");
  n.m_StrTimeUpdate = Field(Row, u"UpdateTime");
  return n;
}

// The answer type of an information query that names a merch; 0 for any other.
int AnswerOfMerchQuery(const CMmiNewsBase& Req) {
  if (Req.m_eNewsType == ENTReqF10) return ENTRespF10;
  if (Req.m_eNewsType == ENTReqLandMine) return ENTRespLandMine;
  return 0;
}

// The text news views' two categories, and the one the frame follows.
constexpr int kFirstNewsCategory = 3;
constexpr int kSecondNewsCategory = 4;
constexpr size_t kMaxServerListBytes = 1 << 20;
constexpr int kMaxNewsServers = 64;

void CopyField(char16_t* pField, const CString& StrText) {
  for (int k = 0; k < 63 && k < StrText.GetLength(); ++k) pField[k] = StrText[k];
}

// The server list's news servers: "NewsInfo" holds "Server" elements of the
// quote servers' form (ServerName, ServerIp, ServerPort); the log-in reads
// none of it. An unreadable list gives none.
void ReadNewsServers(CArray<_ServerInfo, _ServerInfo&>& aOut) {
  aOut.RemoveAll();
  const CString path = CPathFactory::GetServerInfoPath();
  std::string bytes;
  if (path.IsEmpty() || !qtsys::ReadWholeFile(qtsys::NativePath(path.GetString()), &bytes)) return;
  TiXmlDocument doc;
  const bool read = ReadXmlText(doc, bytes, TIXML_ENCODING_UTF8,
                                XmlReadBounds{kMaxServerListBytes, kMaxXmlNesting, true}) == XmlReadResult::Ok;
  const TiXmlElement* root = read ? doc.RootElement() : nullptr;
  const TiXmlElement* news = root ? root->FirstChildElement("NewsInfo") : nullptr;
  if (!news) return;
  for (const TiXmlElement* e = news->FirstChildElement("Server"); e && aOut.GetSize() < kMaxNewsServers;
       e = e->NextSiblingElement("Server")) {
    const char* ip = e->Attribute("ServerIp");
    const char* port = e->Attribute("ServerPort");
    if (!ip || !*ip || !port) continue;
    const int number = std::atoi(port);
    if (number <= 0 || number > 65535) continue;
    _ServerInfo s;
    const char* name = e->Attribute("ServerName");
    CopyField(s.wszName, qtstr::FromUtf8(name ? name : ip));
    CopyField(s.wszAddr, qtstr::FromUtf8(ip));
    s.iPort = number;
    if (const char* net = e->Attribute("ServerNetType")) s.iNetType = std::atoi(net);
    aOut.Add(s);
  }
}

}  // namespace

int CCenterManager::GetNewsInfoIndex() { return kSecondNewsCategory; }
int CCenterManager::GetNewsKind() { return kFirstNewsCategory; }
void CCenterManager::SetTextNewsVisible(bool bVisible) { m_bTextNewsVisible = bVisible; }

bool CCenterManager::ConnectConfiguredNewsServers() {
  CheckUiThread("ConnectConfiguredNewsServers");
  if (m_pNewsNotify) return false;  // started already
  CArray<_ServerInfo, _ServerInfo&> servers;
  ReadNewsServers(servers);
  return !servers.IsEmpty() && ConnectNewsServers(servers);
}

void CCenterManager::PostNewsToFrame(UINT uiMsg, WPARAM wParam, void* pPayload, bool bInLParam) {
  // only the frame takes these; the own window would drop them
  const HWND main = m_Hop.GetMainWnd();
  const bool posted = main && IsWindow(main) &&
                      (bInLParam ? PostMessageW(main, uiMsg, wParam, reinterpret_cast<LPARAM>(pPayload))
                                 : PostMessageW(main, uiMsg, reinterpret_cast<WPARAM>(pPayload), 0));
  if (!posted) CalchubFree(pPayload);
}

bool CCenterManager::ConnectNewsServers(const CArray<_ServerInfo, _ServerInfo&>& aServers) {
  CheckUiThread("ConnectNewsServers");
  CAbsNewsManager* news = GetThirdObject();
  if (!news || aServers.IsEmpty()) return false;
  if (!m_pNewsNotify) m_pNewsNotify = std::make_unique<CNewsNotify>(*this);
  news->SetNewsNotify(m_pNewsNotify.get());
  news->InitNewsService(m_Proxy, aServers, CString(), CString());
  news->ExchangeNewsFlag(1);  // a connection that fails is tried again
  return news->StartNewsService(0) != 0;
}

// Sent by the news engine when it is there (the third object); the request is borrowed.
bool CCenterManager::RequestNews(CMmiNewsBase* pReq, int iServerId) {
  CheckUiThread("RequestNews");
  if (!pReq || !m_pNews) return false;
  // the merch is noted before the request leaves: a connection lost before the
  // answer must find it among what it asked, however late this thread runs
  std::deque<std::pair<uint64_t, CMerch*>>* asked = nullptr;
  if (const int answer = AnswerOfMerchQuery(*pReq)) {
    CMerch* merch = nullptr;
    if (pReq->m_eNewsType == ENTReqF10) {
      const auto& r = static_cast<const CMmiNewsReqF10&>(*pReq);
      m_MerchManager.FindMerch(r.m_StrMerchCode, r.m_iMarketId, merch);
    } else {
      const auto& r = static_cast<const CMmiNewsReqLandMine&>(*pReq);
      m_MerchManager.FindMerch(r.m_StrMerchCode, r.m_iMarketId, merch);
    }
    asked = &m_mapNewsMerchs[answer];
    asked->emplace_back(m_ullNewsAsked.fetch_add(1) + 1, merch);
    if (asked->size() > kMaxAskedMerchs) asked->pop_front();
  }
  if (!m_pNews->RequestNewsData(pReq, iServerId)) {
    if (asked && !asked->empty()) asked->pop_back();  // nothing went out
    return false;
  }
  return true;
}

void CCenterManager::DrainNews() {
  CheckUiThread("DrainNews");
  m_bNewsDrainPosted.store(false);
  if (!m_pNews) return;
  while (CMmiNewsRespNode* node = m_pNews->PopNewsResponse()) {
    std::unique_ptr<CMmiNewsRespNode> owned(node);
    if (node->m_pNewsResponse) HandleNews(*node);
  }
}

void CCenterManager::HandleNews(const CMmiNewsRespNode& Node) {
  const CMmiNewsBase& resp = *Node.m_pNewsResponse;
  const int type = resp.m_eNewsType;
  CMerch* merch = nullptr;
  if (auto it = m_mapNewsMerchs.find(type); it != m_mapNewsMerchs.end() && !it->second.empty()) {
    merch = it->second.front().second;  // one server answers in the order asked
    it->second.pop_front();
  }
  // the merch's landmines are kept before its listeners hear of the answer
  if (type == ENTRespLandMine) MergeLandMines(static_cast<const CMmiNewsRespLandMine&>(resp), merch);
  m_NewsListeners.ForEach([&](CViewNewsListner* p) {
    if (p->IsAttendNews(type)) p->OnNewsResponse(Node.m_iSerial, &resp, merch);
  });
  if (type == ENTRespLandMine) return;
  std::map<CString, CString> keys;
  std::vector<std::map<CString, CString>> rows;
  if (type == ENTRespTitleList) {
    if (!ParseNewsRows(static_cast<const CMmiNewsRespTitleList&>(resp).m_StrContent, keys, rows)) return;
    auto* news = calchub::NewPayload<CArray<T_NewsInfo, const T_NewsInfo&>>();
    for (const auto& row : rows) news->Add(NewsOf(keys, row));
    m_ViewListeners.ForEach([&](CIoViewListner* p) { p->OnVDataNewsTitleUpdate(*news); });
    PostNewsToFrame(kMsgNewsList, static_cast<WPARAM>(_ttoi(Field(keys, u"InfoIndex"))), news, true);
  } else if (type == ENTPushNewsTitle) {
    if (!ParseNewsRows(static_cast<const CMmiNewsPushNewsTitle&>(resp).m_StrContent, keys, rows)) return;
    for (const auto& row : rows) {
      const T_NewsInfo n = NewsOf(keys, row);
      m_ViewListeners.ForEach([&](CIoViewListner* p) { p->OnVDataNewsTitlePush(n); });
      PostNewsToFrame(kMsgNewsItem, static_cast<WPARAM>(n.m_iInfoIndex), calchub::NewPayload<T_NewsInfo>(n), true);
    }
  } else if (type == ENTRespNewsContent) {
    if (!ParseNewsRows(static_cast<const CMmiNewsRespNewsContent&>(resp).m_StrContent, keys, rows) || rows.empty())
      return;
    // the key names the item asked for
    const int id = _ttoi(Field(keys, u"InfoIndex"));
    const CString content = Field(rows[0], u"Content"), time = Field(rows[0], u"UpdateTime");
    m_ViewListeners.ForEach([&](CIoViewListner* p) { p->OnVDataNewsContentUpdate(id, content, time); });
    auto* record = calchub::NewPayload<T_NewsContent>();
    record->m_iIndexId = id;
    record->m_StrContent = content;
    record->m_StrTimeUpdate = time;
    PostNewsToFrame(kMsgNewsContent, 0, record, false);
  }
}

void CCenterManager::MergeLandMines(const CMmiNewsRespLandMine& Resp, CMerch* pAsked) {
  int32_t market = -1;
  CString code, error;
  std::vector<CLandMineTitle> titles;
  CLandMineContent content;
  if (!ParaseLandMineString(Resp.m_StrContent.GetString(), market, code, titles, content, error)) return;
  CMerch* merch = code.IsEmpty() ? pAsked : FindMerch(market, code);
  if (!merch) return;
  bool changed = false;
  if (titles.empty()) {
    // a content answer: the text of the item of that number, kept in its title
    if (content.m_StrContent.IsEmpty()) return;
    if (content.m_iInfoIndex <= 0) {
      std::map<CString, CString> keys;
      std::vector<std::map<CString, CString>> rows;
      if (ParseNewsRows(Resp.m_StrContent, keys, rows)) content.m_iInfoIndex = _ttoi(Field(keys, u"InfoIndex"));
    }
    for (auto& [key, t] : merch->m_mapLandMine)
      if (t.m_iInfoIndex == content.m_iInfoIndex && t.m_Content != content) {
        t.m_Content = content;
        changed = true;
      }
  }
  for (CLandMineTitle& t : titles) {
    // keyed by the item's time, which the server writes in the list's own form (UTC+8);
    // an item without a readable one is not shown
    CGmtTime at;
    if (!LandMineString2GmtTime(t.m_StrUpdateTime, at)) continue;
    const CString& key = t.m_StrUpdateTime;
    auto [first, last] = merch->m_mapLandMine.equal_range(key);
    // a title listed again keeps the text read meanwhile
    if (std::any_of(first, last, [&](const auto& e) {
          CLandMineTitle listed = t;
          listed.m_Content = e.second.m_Content;
          return e.second == listed;
        }))
      continue;
    if (merch->m_mapLandMine.size() >= kMaxLandMinesPerMerch) merch->m_mapLandMine.erase(merch->m_mapLandMine.begin());
    merch->m_mapLandMine.emplace(key, t);
    changed = true;
  }
  if (!changed) return;
  DispatchDataNotify(EDNKLandMine, merch, 0);
  DispatchDataNotify(EDNKInfoMines, merch, 0);
}
