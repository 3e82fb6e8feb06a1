#include "FormulaLib.h"

#include "EtcXmlConfig.h"
#include "PathFactory.h"
#include "XmlValue.h"

#include <algorithm>

namespace {

CAbsCenterManager* g_pDataSource = nullptr;
// The subgroup of the volume indicators in the system store.
constexpr char16_t kVolSubGroup[] = u"成交量型";

}  // namespace

void SetIndexDataSource(CAbsCenterManager* pManager) { g_pDataSource = pManager; }
CAbsCenterManager* GetIndexDataSource() { return g_pDataSource; }

CFormulaLib* CFormulaLib::s_pInstance = nullptr;

CFormulaLib* CFormulaLib::instance() {
  if (!s_pInstance) s_pInstance = new CFormulaLib();
  return s_pInstance;
}

void CFormulaLib::DelInstance() {
  delete s_pInstance;
  s_pInstance = nullptr;
}

CFormulaLib::CFormulaLib()
    : m_pSys(std::make_unique<CIndexContentXml>(EISKSystem)),
      m_pModify(std::make_unique<CIndexContentXml>(EISKModify)),
      m_pUser(std::make_unique<CIndexContentXml>(EISKUser)) {
  Reload();
}

CFormulaLib::~CFormulaLib() = default;

void CFormulaLib::SetUserName(const CString& StrUserName) { m_StrUserName = StrUserName; }

void CFormulaLib::Reload() {
  const CString& u = m_StrUserName;
  const bool bUser = !u.IsEmpty();
  LoadFrom(CPathFactory::GetSysIndexFileFullName(), bUser ? CPathFactory::GetSysIndexParamsFileFullName(u) : CString(),
           bUser ? CPathFactory::GetModifyIndexFileFullName(u) : CString(),
           bUser ? CPathFactory::GetModifyIndexParamsFileFullName(u) : CString(),
           bUser ? CPathFactory::GetUserIndexFileFullName(u) : CString(),
           bUser ? CPathFactory::GetUserIndexParamsFileFullName(u) : CString(),
           CPathFactory::GetFlagIndexFileFullName());
}

void CFormulaLib::LoadFrom(const CString& StrSysPath, const CString& StrSysParamsPath, const CString& StrModifyPath,
                           const CString& StrModifyParamsPath, const CString& StrUserPath,
                           const CString& StrUserParamsPath, const CString& StrFlagPath) {
  // (the copies views hold, AllocContent's, outlive a reload: each view gives its own back)
  m_pSys = std::make_unique<CIndexContentXml>(EISKSystem);
  m_pModify = std::make_unique<CIndexContentXml>(EISKModify);
  m_pUser = std::make_unique<CIndexContentXml>(EISKUser);
  struct Item {
    CIndexContentXml* p;
    const CString& path;
    const CString& params;
  } items[] = {{m_pSys.get(), StrSysPath, StrSysParamsPath},
               {m_pModify.get(), StrModifyPath, StrModifyParamsPath},
               {m_pUser.get(), StrUserPath, StrUserParamsPath}};
  for (Item& it : items) {
    it.p->Load(it.path, true);
    it.p->SetFilePaths(it.path, it.params);
    it.p->LoadParams(it.params);
    it.p->SetChangeCallback(&CFormulaLib::OnStoreChanged, this);
  }
  // A modified copy without its system formula stays in the file unshown:
  // the system file may bring the formula back.
  EnsureUserGroups();
  m_setHidden.clear();
  TiXmlDocument doc;
  CString StrError;
  if (LoadXmlFile(doc, StrFlagPath, StrError) && doc.RootElement()) {
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(KXmlFormulaElement); e;
         e = e->NextSiblingElement(KXmlFormulaElement))
      if (GetXmlInt(e, "show", 1) == 0) m_setHidden.insert(GetXmlText(e, "name"));
  }
  RebuildGroupLists();
}

void CFormulaLib::EnsureUserGroups() {
  if (!m_pUser->GetIndexGroup() || !m_pUser->GetIndexGroup()->GetFirstSubGroup()) m_pUser->NewGroupIndex();
}

void CFormulaLib::OnStoreChanged(void* pParam, CIndexContentXml*) {
  static_cast<CFormulaLib*>(pParam)->RebuildGroupLists();
}

CFormularContent* CFormulaLib::Shown(CFormularContent* pSys) const {
  if (T_IndexMapPtr* pMod = m_pModify->Get(pSys->m_StrName);
      pMod && pMod->m_pContent->m_eFormularType == pSys->m_eFormularType)
    return pMod->m_pContent;
  return pSys;
}

void CFormulaLib::RebuildGroupLists() {
  m_aSysGroups.clear();
  m_aUserGroups.clear();
  if (CIndexGroup* g = m_pSys->GetIndexGroup()) {
    for (const auto& sub : g->m_aSubGroups) {
      T_IndexGroupItem item{sub->m_StrName, {}};
      for (CFormularContent* p : sub->m_aFormulars) item.m_aFormulars.push_back(Shown(p));
      m_aSysGroups.push_back(std::move(item));
    }
  }
  if (CIndexGroup* g = m_pUser->GetIndexGroup())
    for (const auto& sub : g->m_aSubGroups) m_aUserGroups.push_back(T_IndexGroupItem{sub->m_StrName, sub->m_aFormulars});
}

CFormularContent* CFormulaLib::GetFomular(const CString& StrName) {
  if (T_IndexMapPtr* p = m_pUser->Get(StrName)) return p->m_pContent;
  if (T_IndexMapPtr* p = m_pModify->Get(StrName); p && m_pSys->Get(StrName)) return p->m_pContent;
  if (T_IndexMapPtr* p = m_pSys->Get(StrName)) return p->m_pContent;
  return nullptr;
}

CFormularContent* CFormulaLib::GetFomular(const CString& StrName, CString& StrGroup, CString& StrSubGroup) {
  CFormularContent* p = GetFomular(StrName);
  StrGroup.Empty();
  StrSubGroup.Empty();
  if (!p) return nullptr;
  CIndexContentXml* pStore = m_pUser->Get(StrName) ? m_pUser.get() : m_pSys.get();
  pStore->GetGroup(StrName, StrGroup, StrSubGroup);
  if (StrSubGroup.IsEmpty()) StrSubGroup = StrGroup;
  return p;
}

void CFormulaLib::GetFomulars(E_FormularType eType, DWORD dwFlags, CFormularGroupMap& mapOut) {
  mapOut.clear();
  auto take = [&](CIndexContentXml& store, bool bSys) {
    CIndexGroup* g = store.GetGroupByType(eType);
    if (!g) return;
    auto addList = [&](const CString& StrKey, const std::vector<CFormularContent*>& list) {
      auto& out = mapOut[StrKey];
      for (CFormularContent* p : list) {
        CFormularContent* shown = bSys ? Shown(p) : p;
        if (std::find(out.begin(), out.end(), shown) == out.end()) out.push_back(shown);
      }
    };
    if (g->HasSubGroups())
      for (const auto& sub : g->m_aSubGroups) addList(sub->m_StrName, sub->m_aFormulars);
    else
      addList(g->m_StrName, g->m_aFormulars);
  };
  take(*m_pSys, true);
  if (dwFlags & 1) take(*m_pUser, false);
}

template <class F>
void CFormulaLib::ForEachShownIndex(F f) const {
  for (const T_IndexGroupItem& g : m_aSysGroups)
    for (CFormularContent* p : g.m_aFormulars) f(p, g.m_StrName);
  for (const T_IndexGroupItem& g : m_aUserGroups)
    for (CFormularContent* p : g.m_aFormulars)
      if (!m_pSys->Get(p->m_StrName)) f(p, g.m_StrName);  // a user formula of a system name shows once
}

void CFormulaLib::GetAllowNames(DWORD dwFlag, CStringArray& aNames, int iStockType) {
  aNames.RemoveAll();
  const DWORD dwPeriods = dwFlag & KFormularPeriodMask;
  const DWORD dwCharts = dwFlag & (KFormularMainChart | KFormularSubChart);
  std::set<CString> seen;
  ForEachShownIndex([&](CFormularContent* p, const CString&) {
    CFormularContent* c = GetFomular(p->m_StrName);  // the user's formula of the name wins
    if (!c || c->m_eFormularType != EFTNormal || c->m_bHidden || !BeIndexShow(c->m_StrName)) return;
    if (dwPeriods && !(c->m_dwFlag & dwPeriods)) return;
    if (dwCharts && (c->m_dwFlag & dwCharts) != dwCharts) return;
    if (!c->IsIndexStockTypeMatched(iStockType)) return;
    if (seen.insert(c->m_StrName).second) aNames.Add(c->m_StrName);
  });
}

void CFormulaLib::GetVolIndexNames(CStringArray& aNames) {
  aNames.RemoveAll();
  ForEachShownIndex([&](CFormularContent* p, const CString& StrGroup) {
    if (StrGroup == kVolSubGroup) aNames.Add(p->m_StrName);
  });
}

void CFormulaLib::GetKestrumSpecialIndexNames(CStringArray& aNames) {
  aNames.RemoveAll();
  for (const T_IndexGroupItem& g : m_aSysGroups)
    for (CFormularContent* p : g.m_aFormulars)
      if ((p->m_iSpecialKind == ESIKFeature || p->m_iSpecialKind == ESIKSignal) && (p->m_dwFlag & KFormularMainChart) &&
          BeIndexShow(p->m_StrName))
        aNames.Add(p->m_StrName);
}

BOOL CFormulaLib::BeIndexShow(const CString& StrName) const { return m_setHidden.count(StrName) ? FALSE : TRUE; }

BOOL CFormulaLib::BeSpecialSysIndex(const CFormularContent* pContent) const {
  if (!pContent || !pContent->m_iSpecialKind) return FALSE;
  return m_pSys->Get(pContent->m_StrName) ? TRUE : FALSE;
}

CString CFormulaLib::GetSpecialSysIndexGroupName(const CFormularContent* pContent) const {
  return BeSpecialSysIndex(pContent) ? pContent->m_StrName : CString();
}

CFormularContent* CFormulaLib::AllocContent(int iKind, const CString& StrName) {
  CFormularContent* p = GetFomular(StrName);
  if (!p) return nullptr;
  auto copy = std::make_unique<CFormularContent>(*p);
  CFormularContent* out = copy.get();
  m_mapAlloc[iKind].push_back(std::move(copy));
  return out;
}

void CFormulaLib::RemoveAlloc(int iKind, CFormularContent* pContent) {
  auto it = m_mapAlloc.find(iKind);
  if (it == m_mapAlloc.end()) return;
  auto& v = it->second;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == pContent; }), v.end());
}

void CFormulaLib::BuildHotKeyList(CArray<CHotKey>& aHotKeys) {
  std::set<CString> seen;
  ForEachShownIndex([&](CFormularContent* p, const CString&) {
    if (p->m_bHidden || !BeIndexShow(p->m_StrName) || !seen.insert(p->m_StrName).second) return;
    CHotKey key;
    key.m_eHotKeyType = EHKTIndex;
    key.m_StrKey = p->m_StrName;
    key.m_StrName = p->m_StrDesc;
    key.m_StrParam1 = p->m_StrName;
    aHotKeys.Add(key);
  });
}

void CFormulaLib::OnOftenChanged(const CFormularContent* pContent) {
  for (CIndexContentXml* pStore : {m_pUser.get(), m_pModify.get(), m_pSys.get()})
    if (pStore->Find(pContent)) {
      pStore->Modify(pContent);
      return;
    }
}
