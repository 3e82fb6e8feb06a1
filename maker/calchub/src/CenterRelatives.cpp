// Related merchs: the installation's relative_merchs.xml (public configuration
// folder) names groups of merchs, each "group" element with a name, a text and
// "merch" elements (market, code, an optional label). A merch's groups are those that list it; a
// group named "AH" pairs a merch with the other one it lists. Read once per
// data centre within bounds; an unreadable file gives no groups.
//
// Thread contract: UI thread only.
#include <tinyxml.h>

#include "CenterManager.h"
#include "EtcXmlConfig.h"
#include "Merch.h"
#include "PathFactory.h"
#include "TextCoding.h"

namespace {
constexpr size_t kMaxRelativeGroups = 4096;
constexpr int kMaxRelativeMembers = 256;
constexpr const char16_t* kAHGroupName = u"AH";
}  // namespace

void CCenterManager::EnsureRelativeGroups() {
  if (m_bRelativesRead) return;
  m_bRelativesRead = true;
  TiXmlDocument doc;
  const CString path = CPathFactory::GetPublicConfigPath() + u"relative_merchs.xml";
  if (!LoadTiXmlDoc(doc, path.GetString()) || !doc.RootElement()) return;
  for (const TiXmlElement* g = doc.RootElement()->FirstChildElement("group");
       g && m_aRelativeGroups.size() < kMaxRelativeGroups; g = g->NextSiblingElement("group")) {
    CRelativeMerchNode node;
    const char* name = g->Attribute("name");
    const char* text = g->Attribute("text");
    if (!name || !*name) continue;
    node.m_StrGroupName = qtstr::FromUtf8(name);
    node.m_StrGroupText = text ? qtstr::FromUtf8(text) : CString();
    for (const TiXmlElement* e = g->FirstChildElement("merch");
         e && node.m_aSiblingMerchs.GetSize() < kMaxRelativeMembers; e = e->NextSiblingElement("merch")) {
      int market = 0;
      const char* code = e->Attribute("code");
      if (e->QueryIntAttribute("market", &market) != TIXML_SUCCESS || !code || !*code) continue;
      CSiblingMerch s;
      s.m_iMarketId = market;
      s.m_StrMerchCode = qtstr::FromUtf8(code);
      const char* label = e->Attribute("label");
      s.m_StrLabel = label && *label ? qtstr::FromUtf8(label) : s.m_StrMerchCode;
      node.m_aSiblingMerchs.Add(s);
    }
    if (!node.m_aSiblingMerchs.IsEmpty()) m_aRelativeGroups.push_back(node);
  }
}

namespace {
bool ListsMerch(const CRelativeMerchNode& Group, const CMerch& Merch) {
  for (const CSiblingMerch& s : Group.m_aSiblingMerchs)
    if (s.m_iMarketId == Merch.m_iMarketId && s.m_StrMerchCode == Merch.m_StrMerchCode) return true;
  return false;
}
}  // namespace

void CCenterManager::GetRelativeMerchs(CMerch* pMerch, CArray<CRelativeMerchNode, CRelativeMerchNode&>& aGroups) {
  CheckUiThread("GetRelativeMerchs");
  aGroups.RemoveAll();
  if (!pMerch) return;
  EnsureRelativeGroups();
  for (CRelativeMerchNode& g : m_aRelativeGroups)
    if (ListsMerch(g, *pMerch)) {
      // each member with the tree's merch (null for a code the tree does not know)
      for (CSiblingMerch& s : g.m_aSiblingMerchs) s.m_pMerch = FindMerch(s.m_iMarketId, s.m_StrMerchCode);
      aGroups.Add(g);
    }
}

CMerch* CCenterManager::GetAHPairMerch(CMerch* pMerch) {
  CheckUiThread("GetAHPairMerch");
  if (!pMerch) return nullptr;
  EnsureRelativeGroups();
  for (const CRelativeMerchNode& g : m_aRelativeGroups) {
    if (g.m_StrGroupName != kAHGroupName || !ListsMerch(g, *pMerch)) continue;
    for (const CSiblingMerch& s : g.m_aSiblingMerchs)
      if (s.m_iMarketId != pMerch->m_iMarketId || s.m_StrMerchCode != pMerch->m_StrMerchCode)
        if (CMerch* other = FindMerch(s.m_iMarketId, s.m_StrMerchCode)) return other;
  }
  return nullptr;
}
