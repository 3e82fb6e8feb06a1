#include "DlgMainMontiorInfo.h"

#include <tinyxml.h>

#include <ctime>

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "BlockManager.h"
#include "Breed.h"
#include "EtcXmlConfig.h"
#include "FinanceData.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "TextCoding.h"

namespace {
CString MmFromUtf8(const char* s) { return s ? CString(_Utf8ToUnicode(s).c_str()) : CString(); }
int MmInt(const char* s) { return s ? static_cast<int>(strtol(s, nullptr, 10)) : 0; }
void MmAttribute(CString& out, const char* name, const CString& value) {
  // outside texts (server names, user names) are escaped
  out.AppendFormat(u" %S=\"%s\"", name, XmlEscapeString(value).GetString());
}
}  // namespace

bool T_MMRecordLess::operator()(const T_MMRecord& a, const T_MMRecord& b) const {
  if (!a.m_pMerch) return false;
  if (!b.m_pMerch) return true;
  if (a.m_iTime != b.m_iTime) return a.m_iTime < b.m_iTime;
  if (a.m_fVolume != b.m_fVolume) return a.m_fVolume < b.m_fVolume;
  if (a.m_fPrice != b.m_fPrice) return a.m_fPrice < b.m_fPrice;
  return a.m_pMerch->m_StrMerchCode.CompareNoCase(b.m_pMerch->m_StrMerchCode) < 0;
}

CDlgMainMontiorInfo::CDlgMainMontiorInfo(CAbsCenterManager* pCenter) : m_pCenter(pCenter) {
  if (!m_pCenter)
    if (CQintorDoc* doc = GetAppDocument()) m_pCenter = doc->m_pAbsCenterManager;
  BuildChoiceLists();
}

void CDlgMainMontiorInfo::BuildChoiceLists() {
  struct Row {
    CArray<T_BssItem>* list;
    const char16_t* text;
    const char16_t* key;
  };
  // clang-format off
  const Row rows[] = {
      {&m_aDirections, u"A(买)", u"DlgMainMontiorInfo_104_0"}, {&m_aDirections, u"B(卖)", u"DlgMainMontiorInfo_107_0"},
      {&m_aDirections, u"X(不指定)", u"DlgMainMontiorInfo_110_0"},
      {&m_aItems, u"成交量", u"DlgMainMontiorInfo_118_0"}, {&m_aItems, u"成交额", u"DlgMainMontiorInfo_122_0"},
      {&m_aItems, u"市值", u"DlgMainMontiorInfo_123_0"},
      {&m_aConditions, u"大于", u"DlgMainMontiorInfo_128_0"}, {&m_aConditions, u"小于", u"DlgMainMontiorInfo_131_0"},
  };
  // clang-format on
  m_aDirections.RemoveAll();
  m_aItems.RemoveAll();
  m_aConditions.RemoveAll();
  for (const Row& r : rows) {
    T_BssItem item{static_cast<int32_t>(r.list->GetSize()), LgTranslateText(r.key, r.text), EBSNone, -1, 0, 0, 0, u""};
    r.list->Add(item);
  }
}

bool CDlgMainMontiorInfo::MatchesCondition(const T_MMRecord& r) const {
  if (m_iDirectionIndex == 0 && r.m_cDirection != 'A') return false;
  if (m_iDirectionIndex == 1 && r.m_cDirection != 'B') return false;
  const float t = m_fThreshold;
  if (m_iItemIndex == 0 || m_iItemIndex == 1) {
    const float v = m_iItemIndex == 0 ? r.m_fVolume : r.m_fVolume * r.m_fPrice;
    if (m_iConditionIndex == 0) return v > t;
    if (m_iConditionIndex == 1) return v < t;
    return false;
  }
  if (m_iItemIndex == 2) {
    const CMerch* m = r.m_pMerch;
    if (!m || !m->m_pFinanceDataNew) return false;
    const float x = m->m_pRealtimePrice ? m->m_pRealtimePrice->m_fPriceNew * m->m_pFinanceDataNew->m_fTotalShares
                                        : m->m_pFinanceDataNew->GetSlotFloat(8) * 0.f;
    if (m_iConditionIndex == 0) return x >= t;
    if (m_iConditionIndex == 1) return x < t;
  }
  return false;
}

bool CDlgMainMontiorInfo::IsInRange(const CMerch* pMerch) const {
  if (!pMerch || !m_bHasOwner) return false;
  for (INT_PTR i = 0; i < m_aRangeMerchs.GetSize(); ++i)
    if (m_aRangeMerchs[i] == pMerch) return true;
  return false;
}

bool CDlgMainMontiorInfo::AddRecord(CMerch* pMerch, const T_MMRecord& Record, bool bLive) {
  if (!pMerch || !IsInRange(pMerch)) return false;
  T_MMRecord r = Record;
  r.m_pMerch = pMerch;
  if (!MatchesCondition(r)) return false;
  m_setRecords.insert(r);
  if (m_setRecords.size() >= kStoreLimit) m_setRecords.erase(std::prev(m_setRecords.end()));
  if (!bLive) return false;
  T_MMdataXml row;
  const time_t t = static_cast<time_t>(r.m_iTime);
  struct tm lt {};
  localtime_r(&t, &lt);
  row.m_StrTime.Format(u"%02d:%02d", lt.tm_hour, lt.tm_min);
  row.m_StrCode = pMerch->m_StrMerchCode;
  row.m_StrName = pMerch->m_StrMerchName;
  row.m_StrNew.Format(u"%.2f", r.m_fPrice);
  row.m_StrDir = r.m_cDirection == 'A' ? u"A" : (r.m_cDirection == 'B' ? u"B" : u"X");
  row.m_StrVol.Format(u"%.0f", r.m_fVolume);
  m_aListRows.insert(m_aListRows.begin(), row);
  return true;
}

void CDlgMainMontiorInfo::TrimRecords(bool bList) {
  while (m_setRecords.size() > kStoreLimit) m_setRecords.erase(std::prev(m_setRecords.end()));
  // the list's limit counts its header row
  if (bList)
    while (m_aListRows.size() + 1 > kStoreLimit) m_aListRows.pop_back();
}

bool CDlgMainMontiorInfo::LoadRange() {
  m_aRangeMerchs.RemoveAll();
  if (m_iRangeKind == 0) {
    if (!m_pCenter) return false;
    for (CBreed* breed : m_pCenter->GetMerchManager().m_BreedListPtr) {
      if (!breed) continue;
      for (CMarket* market : breed->m_MarketListPtr)
        if (market && market->m_MarketInfo.m_iMarketId == m_iRangeId) {
          for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i) m_aRangeMerchs.Add(market->m_MerchsPtr[i]);
          return true;
        }
    }
    return true;
  }
  if (m_iRangeKind == 1) {
    T_Block* block = CUserBlockManager::Instance()->GetBlock(m_StrRangeName);
    if (!block) return false;
    m_aRangeMerchs.Copy(block->m_aMerchs);
    return true;
  }
  if (m_iRangeKind == 2) {
    CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(m_iRangeId);
    if (!block) return false;
    m_aRangeMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
    return true;
  }
  return false;
}

CString CDlgMainMontiorInfo::SettingsToXml() const {
  CString out, n;
  n.Format(u"%d", m_iRangeId);
  MmAttribute(out, "MM_MarketId", n);
  MmAttribute(out, "MM_MarketName", m_StrRangeName);
  n.Format(u"%d", m_iDirectionIndex);
  MmAttribute(out, "RangeIndex", n);
  n.Format(u"%d", m_iItemIndex);
  MmAttribute(out, "ValueIndex", n);
  n.Format(u"%d", m_iConditionIndex);
  MmAttribute(out, "CondictIndex", n);
  n.Format(u"%.03f", m_fThreshold);
  MmAttribute(out, "MMValue", n);
  n.Format(u"%d", m_iSound ? 1 : 0);
  MmAttribute(out, "Sound", n);
  n.Format(u"%d", m_iTipWnd ? 1 : 0);
  MmAttribute(out, "Tipwind", n);
  n.Format(u"%d", m_iRangeKind);
  MmAttribute(out, "MMLeft", n);
  out += u" ";
  return out;
}

CString CDlgMainMontiorInfo::RowsToXml() const {
  if (m_aListRows.empty()) return CString();
  CString out = u"<MM_Data>\n";
  const size_t n = std::min<size_t>(m_aListRows.size(), kSavedRows);
  for (size_t i = 0; i < n; ++i) {
    const T_MMdataXml& r = m_aListRows[i];
    out += u"<MM_Row";
    MmAttribute(out, "time", r.m_StrTime);
    MmAttribute(out, "code", r.m_StrCode);
    MmAttribute(out, "name", r.m_StrName);
    MmAttribute(out, "new", r.m_StrNew);
    MmAttribute(out, "rise", r.m_StrRise);
    MmAttribute(out, "rise_per", r.m_StrRisePer);
    MmAttribute(out, "dir", r.m_StrDir);
    MmAttribute(out, "vol", r.m_StrVol);
    out += u" />\n";
  }
  out += u"</MM_Data>\n";
  return out;
}

void CDlgMainMontiorInfo::FromXml(TiXmlElement* e) {
  if (!e) return;
  m_bLoading = true;
  if (const char* v = e->Attribute("MM_MarketId")) m_iRangeId = MmInt(v);
  if (const char* v = e->Attribute("MM_MarketName")) m_StrRangeName = MmFromUtf8(v).Left(kNameChars);
  if (const char* v = e->Attribute("RangeIndex")) m_iDirectionIndex = MmInt(v);
  if (const char* v = e->Attribute("ValueIndex")) m_iItemIndex = MmInt(v);
  if (const char* v = e->Attribute("CondictIndex")) m_iConditionIndex = MmInt(v);
  if (const char* v = e->Attribute("MMValue")) {
    m_fThreshold = static_cast<float>(strtod(v, nullptr));
    m_StrThreshold.Format(u"%.3f", m_fThreshold);
  }
  if (const char* v = e->Attribute("Sound")) m_iSound = MmInt(v);
  if (const char* v = e->Attribute("Tipwind")) m_iTipWnd = MmInt(v);
  if (const char* v = e->Attribute("MMLeft")) m_iRangeKind = MmInt(v);
  if (TiXmlElement* first = e->FirstChildElement()) {
    m_aSavedRows.RemoveAll();
    T_MMdataXml row;
    int count = 0;
    for (TiXmlElement* r = first->FirstChildElement(); r && count < kStoreLimit; r = r->NextSiblingElement(), ++count) {
      struct Field {
        const char* name;
        CString* text;
      };
      const Field fields[] = {{"time", &row.m_StrTime}, {"code", &row.m_StrCode}, {"name", &row.m_StrName},
                              {"new", &row.m_StrNew},   {"rise", &row.m_StrRise}, {"rise_per", &row.m_StrRisePer},
                              {"dir", &row.m_StrDir},   {"vol", &row.m_StrVol}};
      for (const Field& f : fields)
        if (const char* v = r->Attribute(f.name)) *f.text = MmFromUtf8(v);
      m_aSavedRows.Add(row);
    }
    m_aListRows.assign(m_aSavedRows.GetData(), m_aSavedRows.GetData() + m_aSavedRows.GetSize());
  }
  m_bLoading = false;
}
