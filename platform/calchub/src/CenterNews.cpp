// The news road: requests go to the news engine (the third object); its
// answers and pushes are queued on its threads, and the UI thread pops them
// and tells the news listeners (every answer, with the merch an information
// query was asked for) and the views (title lists, pushed titles, contents).
#include <vector>

#include "AbsNewsManager.h"
#include "CenterManager.h"
#include "MmiNewsBase.h"

void CCenterManager::OnNewsQueued() {
  if (!m_bNewsDrainPosted.exchange(true)) m_Hop.RunLater([this] { DrainNews(); });
}

namespace {

constexpr int kMaxNewsRows = 10000;
constexpr size_t kMaxAskedMerchs = 256;  // per answer type, the oldest go first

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

}  // namespace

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
  if (!pReq || !m_pNews || !m_pNews->RequestNewsData(pReq, iServerId)) return false;
  if (const int answer = AnswerOfMerchQuery(*pReq)) {
    CMerch* merch = nullptr;
    if (pReq->m_eNewsType == ENTReqF10) {
      const auto& r = static_cast<const CMmiNewsReqF10&>(*pReq);
      m_MerchManager.FindMerch(r.m_StrMerchCode, r.m_iMarketId, merch);
    } else {
      const auto& r = static_cast<const CMmiNewsReqLandMine&>(*pReq);
      m_MerchManager.FindMerch(r.m_StrMerchCode, r.m_iMarketId, merch);
    }
    std::deque<CMerch*>& asked = m_mapNewsMerchs[answer];
    asked.push_back(merch);
    if (asked.size() > kMaxAskedMerchs) asked.pop_front();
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
    merch = it->second.front();  // one server answers in the order asked
    it->second.pop_front();
  }
  m_NewsListeners.ForEach([&](CViewNewsListner* p) {
    if (p->IsAttendNews(type)) p->OnNewsResponse(Node.m_iSerial, &resp, merch);
  });

  std::map<CString, CString> keys;
  std::vector<std::map<CString, CString>> rows;
  if (type == ENTRespTitleList) {
    if (!ParseNewsRows(static_cast<const CMmiNewsRespTitleList&>(resp).m_StrContent, keys, rows)) return;
    CArray<T_NewsInfo, const T_NewsInfo&> news;
    for (const auto& row : rows) news.Add(NewsOf(keys, row));
    m_ViewListeners.ForEach([&](CIoViewListner* p) { p->OnVDataNewsTitleUpdate(news); });
  } else if (type == ENTPushNewsTitle) {
    if (!ParseNewsRows(static_cast<const CMmiNewsPushNewsTitle&>(resp).m_StrContent, keys, rows)) return;
    for (const auto& row : rows) {
      const T_NewsInfo n = NewsOf(keys, row);
      m_ViewListeners.ForEach([&](CIoViewListner* p) { p->OnVDataNewsTitlePush(n); });
    }
  } else if (type == ENTRespNewsContent) {
    if (!ParseNewsRows(static_cast<const CMmiNewsRespNewsContent&>(resp).m_StrContent, keys, rows) || rows.empty())
      return;
    // the key names the item asked for
    const int id = _ttoi(Field(keys, u"InfoIndex"));
    const CString content = Field(rows[0], u"Content"), time = Field(rows[0], u"UpdateTime");
    m_ViewListeners.ForEach([&](CIoViewListner* p) { p->OnVDataNewsContentUpdate(id, content, time); });
  }
}
