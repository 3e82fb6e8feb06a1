// The day's stock pool: the document parsed into a new list that replaces
// the held one only when the document is whole.
#include "TodayStockPool.h"

#include <json/json.h>

#include <memory>
#include <stdexcept>

#include "IoViewTodayStockPool.h"
#include "TextCoding.h"

namespace zelk_TodayStockPool {

namespace {
CString PoolText(const Json::Value& v) { return CString(_Utf8ToUnicode(v.asString().c_str()).c_str()); }
}  // namespace

CTodayStockPool& CTodayStockPool::Instance() {
  // Built on the first call and shared by all callers until the program ends.
  static CTodayStockPool s_pool;
  return s_pool;
}

const T_TodayStock& CTodayStockPool::GetAt(int i) const {
  // The reference points into the held list, which a successful ParseJson replaces, so do not keep
  // it across a parse.
  if (i < 0 || i >= GetCount()) throw std::invalid_argument("CTodayStockPool::GetAt");
  return m_aRecords[static_cast<size_t>(i)];
}

bool CTodayStockPool::ParseJson(const std::string& StrJson, const std::string& StrNote, CString* pStrError) {
  // Stores the reason when the caller wants one and returns false. Every use comes before the
  // swap, so a failed parse leaves the held records and note as they were.
  auto fail = [&](const char16_t* text) {
    if (pStrError) *pStrError = text;
    return false;
  };
  if (StrJson.empty()) return fail(u"ParseJson failed, empty json string");
  // Checked before parsing, so an oversized text costs no parsing work.
  if (StrJson.size() > kMaxDocumentBytes) return fail(u"ParseJson failed, json string too long");
  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  builder["stackLimit"] = 64;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  // The root must be an object before isMember may be asked of it.
  if (!reader->parse(StrJson.data(), StrJson.data() + StrJson.size(), &root, &errors) || !root.isObject())
    return fail(u"ParseJson failed, json string can not be parsed");
  if (!root.isMember("code")) return fail(u"ParseJson failed, json string no have code key");
  if (!root.isMember("result")) return fail(u"ParseJson failed, json string no have result key");
  if (!root.isMember("message")) return fail(u"ParseJson failed, json string no have message key");
  const Json::Value& code = root["code"];
  if (!code.isIntegral() || code.asInt64() != 0) return fail(u"ParseJson failed, json code value no equal 0");
  const Json::Value& result = root["result"];
  // A null result passes as an empty list: its size is 0, and the pool is then replaced by an
  // empty one.
  if (!result.isArray() && !result.isNull()) return fail(u"ParseJson failed, json result is not a list");
  if (result.size() > kMaxRecords) return fail(u"ParseJson failed, too many stocks");
  std::vector<T_TodayStock> records;
  records.reserve(result.size());
  for (const Json::Value& e : result) {
    T_TodayStock s;
    // An element that is not an object still adds a default record, so record i stays the list's
    // element i.
    if (e.isObject()) {
      // The type is tested first because asInt throws on values it cannot convert; a field of
      // another type keeps its default.
      if (e.isMember("seqNum") && e["seqNum"].isInt()) s.m_iSeqNum = e["seqNum"].asInt();
      if (e.isMember("marketId") && e["marketId"].isInt()) {
        s.m_iMarketId = e["marketId"].asInt();
        // Lets readers tell a market id that was sent from the field's default.
        s.m_bHasMarketId = true;
      }
      // Ties each key to the member it fills. Keys are matched exactly, so they must stay spelled
      // as they are here.
      const struct {
        const char* key;
        CString T_TodayStock::*field;
      } texts[] = {{"stocktCode", &T_TodayStock::m_StrCode},
                   {"stocktName", &T_TodayStock::m_StrName},
                   {"price", &T_TodayStock::m_StrPrice},
                   {"newPrice", &T_TodayStock::m_StrNewPrice},
                   {"time", &T_TodayStock::m_StrTime},
                   {"industry", &T_TodayStock::m_StrIndustry},
                   {"five_rise", &T_TodayStock::m_StrFiveRise},
                   {"twenty_rise", &T_TodayStock::m_StrTwentyRise},
                   {"circulatingStock", &T_TodayStock::m_StrCirculatingStock},
                   {"circulatingValue", &T_TodayStock::m_StrCirculatingValue},
                   {"peRatio", &T_TodayStock::m_StrPeRatio},
                   {"actualRise", &T_TodayStock::m_StrActualRise}};
      for (const auto& t : texts)
        if (e.isMember(t.key) && e[t.key].isString()) s.*(t.field) = PoolText(e[t.key]);
    }
    records.push_back(s);
  }
  // Nothing below can reject the document any more. Records and note are both in place before the
  // listeners are told, so a view reading the pool in its callback sees the new pair.
  m_aRecords.swap(records);
  m_StrNote = CString(_MultiChar2Unicode(StrNote.c_str()).c_str());
  NotifyListeners();
  return true;
}

void CTodayStockPool::NotifyListeners() {
  // a copy: a view may leave while it is told
  const auto listeners = m_mapListeners;
  // The key is looked up again before each call, because an earlier callback may have removed that
  // view. A view added meanwhile is not in the copy and waits for the next change.
  for (const auto& [key, view] : listeners)
    if (m_mapListeners.count(key)) view->OnPoolChanged(*this);
}

}  // namespace zelk_TodayStockPool
