// The VCM watch list of the signed-in user (vcm.xml in the user's private
// folder): merchs with an enabled state, the two system merchs always there.
// Merchs the tree does not know are kept as read, so a save loses nothing.
#include <tinyxml.h>

#include <algorithm>

#include "CenterManager.h"
#include "EtcXmlConfig.h"
#include "FolderOps.h"
#include "Merch.h"
#include "PathFactory.h"
#include "TraceLog.h"

namespace {
constexpr int kSystemVcmMarket = 2006;
const char16_t* const kSystemVcmCodes[] = {u"HSICC", u"HHICC"};
constexpr size_t kMaxVcmMerchs = 4096;

bool IsSystemVcmKey(int32_t iMarketId, const CString& StrCode) {
  if (iMarketId != kSystemVcmMarket) return false;
  for (const char16_t* c : kSystemVcmCodes)
    if (StrCode == c) return true;
  return false;
}
}  // namespace

bool CVcmMerchLess::operator()(const CMerch* a, const CMerch* b) const {
  if (!a || !b) return a && !b;
  return a->m_StrMerchCode.Compare(b->m_StrMerchCode.GetString()) < 0;
}

void CCenterManager::EnsureVcmList() {
  CheckUiThread("EnsureVcmList");
  const CString user = GetUserName();
  if (m_bVcmRead && user == m_StrVcmUser) return;
  m_bVcmRead = true;
  m_StrVcmUser = user;
  m_aVcm.clear();
  TiXmlDocument doc;
  const CString path = user.IsEmpty() ? CString() : CPathFactory::GetVcmMerchPath(user);
  if (!path.IsEmpty() && LoadTiXmlDoc(doc, path.GetString()) && doc.RootElement()) {
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("merch"); e && m_aVcm.size() < kMaxVcmMerchs;
         e = e->NextSiblingElement("merch")) {
      int market = 0, state = 1;
      const char* code = e->Attribute("code");
      if (e->QueryIntAttribute("market", &market) != TIXML_SUCCESS || !code || !*code) continue;
      e->QueryIntAttribute("state", &state);
      const CMerchKey key(market, qtstr::FromUtf8(code));
      if (std::none_of(m_aVcm.begin(), m_aVcm.end(), [&](const T_VcmEntry& v) { return v.key.IsSameMerch(key); }))
        m_aVcm.push_back({key, state});
    }
  }
  // the system merchs are always watched
  for (const char16_t* c : kSystemVcmCodes) {
    const CMerchKey key(kSystemVcmMarket, c);
    if (std::none_of(m_aVcm.begin(), m_aVcm.end(), [&](const T_VcmEntry& v) { return v.key.IsSameMerch(key); }))
      m_aVcm.push_back({key, 1});
  }
}

void CCenterManager::GetVcmAttendMerchs(CVcmAttendMap& mapOut) {
  mapOut.clear();
  EnsureVcmList();
  for (const T_VcmEntry& v : m_aVcm)
    if (CMerch* m = FindMerch(v.key.m_iMarketId, v.key.m_StrMerchCode)) mapOut.emplace(m, v.iState);
}

void CCenterManager::SetVcmAttendMerchState(CMerch* pMerch, int iState) {
  if (!pMerch) return;
  EnsureVcmList();
  for (T_VcmEntry& v : m_aVcm)
    if (v.key.IsSameMerch(pMerch->m_iMarketId, pMerch->m_StrMerchCode.GetString())) v.iState = iState;
}

void CCenterManager::AddVcmAttendMerch(CMerch* pMerch) {
  if (!pMerch) return;
  EnsureVcmList();
  for (const T_VcmEntry& v : m_aVcm)
    if (v.key.IsSameMerch(pMerch->m_iMarketId, pMerch->m_StrMerchCode.GetString())) return;
  if (m_aVcm.size() < kMaxVcmMerchs) m_aVcm.push_back({CMerchKey(pMerch->m_iMarketId, pMerch->m_StrMerchCode), 1});
}

void CCenterManager::RemoveVcmAttendMerch(CMerch* pMerch) {
  if (!pMerch || IsSystemVcmKey(pMerch->m_iMarketId, pMerch->m_StrMerchCode)) return;
  EnsureVcmList();
  m_aVcm.erase(std::remove_if(m_aVcm.begin(), m_aVcm.end(),
                              [&](const T_VcmEntry& v) {
                                return v.key.IsSameMerch(pMerch->m_iMarketId, pMerch->m_StrMerchCode.GetString());
                              }),
               m_aVcm.end());
}

void CCenterManager::SaveVcmAttendMerchs() {
  EnsureVcmList();
  if (m_StrVcmUser.IsEmpty()) return;
  TiXmlDocument doc;
  TiXmlElement* root = ConstructQintorAppXmlDocHeader(doc, "vcm");
  if (!root) return;
  for (const T_VcmEntry& v : m_aVcm) {
    TiXmlElement e("merch");
    e.SetAttribute("market", v.key.m_iMarketId);
    e.SetAttribute("code", qtstr::ToUtf8(v.key.m_StrMerchCode).c_str());
    e.SetAttribute("state", v.iState);
    root->InsertEndChild(e);
  }
  const CString path = CPathFactory::GetVcmMerchPath(m_StrVcmUser);
  _tcheck_if_mkdir(path.GetString());
  if (!SaveTiXmlDoc(doc, path.GetString()))
    CTraceLog::Ptr()->TraceLog(u"calchub: saving the VCM watch list %s failed; the list stays in memory", path);
}
