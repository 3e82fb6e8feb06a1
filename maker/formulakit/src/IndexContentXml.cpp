/*
 * Keeps one store of formulas in two forms at once: contents arranged in groups and subgroups, and
 * an XML document whose elements mirror them. The map from formula name to content and element
 * joins the two and owns the contents; the group lists merely point at them. Load rebuilds both
 * forms from a file, and LoadParams lays saved parameter values over what is already loaded, so it
 * has to come after Load. Add, Modify and Del change both forms together and end in Changed, which
 * writes the files and calls the registered callback.
 */
#include "IndexContentXml.h"

#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "FolderOps.h"
#include "RefusedFile.h"
#include "XmlValue.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kGroupElement = "group1";
constexpr const char* kSubGroupElement = "group2";
constexpr const char* kParamsData = "index_params";

// Compares addresses, not formulas: an equal copy of a listed content is not found.
bool Contains(const std::vector<CFormularContent*>& v, const CFormularContent* p) {
  return std::find(v.begin(), v.end(), p) != v.end();
}

void Erase(std::vector<CFormularContent*>& v, const CFormularContent* p) {
  v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

bool SaveDoc(const TiXmlDocument& doc, const CString& StrPath) {
  // An empty path means that the store has no file. That counts as success, so Save does not
  // report a failure for it.
  if (StrPath.IsEmpty()) return true;
  _tcheck_if_mkdir(StrPath.GetString());
  return SaveTiXmlDoc(doc, StrPath.GetString());
}

// A store file that cannot be read is moved aside before the store writes a
// new one, so that nothing the user had is overwritten; the copy's path.
std::string KeepBrokenFile(const CString& StrPath) {
  return KeepRefusedFile(qtsys::NativePath(StrPath.GetString()), ".broken", KeepRefused::Move).string();
}

}  // namespace

CString GetDefaultGroupName(E_FormularType eType) {
  switch (eType) {
    case EFTNormal: return u"技术指标";
    case EFTClrKLine: return u"五彩K线";
    case EFTCdtChose: return u"条件选股";
    case EFTTradeChose: return u"交易系统";
    default: return CString();
  }
}

CIndexSubGroup* CIndexGroup::GetSubGroup(const CString& StrName) const {
  for (const auto& sub : m_aSubGroups)
    if (sub->m_StrName == StrName) return sub.get();
  return nullptr;
}

// Clear is needed here for the document header: Load and NewGroup use m_doc.RootElement() without
// a null check.
CIndexContentXml::CIndexContentXml(E_IndexStoreKind eKind) : m_eKind(eKind) { Clear(); }

CIndexContentXml::~CIndexContentXml() {
  for (auto& [name, entry] : m_mapIndex) delete entry.m_pContent;
}

// Contents are deleted through the map, since the group lists hold the same pointers without
// owning them. The group element pointers lead into m_doc, so they are dropped together with its
// nodes. The file paths and the callback stay as they are.
void CIndexContentXml::Clear() {
  for (auto& [name, entry] : m_mapIndex) delete entry.m_pContent;
  m_mapIndex.clear();
  m_aGroups.clear();
  m_mapGroupElements.clear();
  m_doc.Clear();
  ConstructQintorAppXmlDocHeader(m_doc, "index");
}

void CIndexContentXml::SetFilePaths(const CString& StrPath, const CString& StrParamsPath) {
  m_StrPath = StrPath;
  m_StrParamsPath = StrParamsPath;
}

// Both flags follow from the kind of store and not from the formula: EISKSystem sets m_bSystem,
// EISKModify sets both, other kinds clear both. A content copied in from another store thus loses
// the flags it had there.
void CIndexContentXml::MarkContent(CFormularContent& c) const {
  c.m_bSystem = (m_eKind == EISKSystem || m_eKind == EISKModify) ? TRUE : FALSE;
  c.m_bModify = m_eKind == EISKModify ? TRUE : FALSE;
}

// Reads into a local document and copies the accepted parts into m_doc. The store is cleared
// first, so a failed load leaves it empty and does not bring back the former contents. With bBind
// the path becomes the one Save writes to, even if loading then fails.
BOOL CIndexContentXml::Load(const CString& StrPath, bool bBind) {
  Clear();
  m_StrLastError.Empty();
  m_strKeptCopy.clear();
  if (bBind) m_StrPath = StrPath;
  TiXmlDocument doc;
  if (!LoadXmlFile(doc, StrPath, m_StrLastError)) {
    // A file that does not exist fails to load as well, but then there is nothing to move aside.
    // The error_code overload keeps exists from throwing.
    std::error_code ec;
    if (bBind && Writable() && std::filesystem::exists(qtsys::NativePath(StrPath.GetString()), ec))
      m_strKeptCopy = KeepBrokenFile(StrPath);
    return FALSE;
  }
  TiXmlElement* pRootIn = doc.RootElement();
  if (!pRootIn || pRootIn->ValueStr() != GetXmlRootElement()) {
    m_StrLastError = u"not an XMLDATA file";
    // No test for existence is needed here, as the file has just been read.
    if (bBind && Writable()) m_strKeptCopy = KeepBrokenFile(StrPath);
    return FALSE;
  }
  TiXmlElement* pRoot = m_doc.RootElement();
  // Takes in one formula. A name already in the map is passed over, so the first occurrence wins
  // across the groups. The element is copied from the input and not built by ToXml, so it keeps
  // whatever else the file held in it.
  auto addFormula = [&](const TiXmlElement* pIn, TiXmlElement* pParentOut, std::vector<CFormularContent*>& list,
                        E_FormularType eType) {
    auto c = std::make_unique<CFormularContent>();
    if (!c->FromXml(pIn) || m_mapIndex.count(c->m_StrName)) return;
    c->m_eFormularType = eType;  // the group decides
    MarkContent(*c);
    // InsertEndChild puts a copy into the tree and returns that copy; this is the pointer the map
    // has to keep, not pIn, which dies with the local document.
    TiXmlElement* pOut = pParentOut->InsertEndChild(*pIn)->ToElement();
    pOut->SetAttribute("type", static_cast<int>(eType));
    list.push_back(c.get());
    // Copied out first: in the assignment below the right side is evaluated before the left, and c
    // is already null by then.
    const CString StrName = c->m_StrName;
    m_mapIndex[StrName] = T_IndexMapPtr{c.release(), pOut};
  };
  for (const TiXmlElement* g = pRootIn->FirstChildElement(kGroupElement); g; g = g->NextSiblingElement(kGroupElement)) {
    // A group without a type, or with one outside 0 to EFTCount - 1, is passed over with
    // everything in it.
    int iType = GetXmlInt(g, "type", -1);
    if (iType < 0 || iType >= EFTCount) continue;
    const auto eType = static_cast<E_FormularType>(iType);
    // There is one group object per type. A second group1 element of the same type adds its
    // formulas to the first group, and its own output element may stay empty until the loop at the
    // end removes it.
    CIndexGroup* pGroup = GetGroupByType(eType);
    TiXmlElement gOut(kGroupElement);
    gOut.SetAttribute("name", g->Attribute("name") ? g->Attribute("name") : "");
    gOut.SetAttribute("type", iType);
    TiXmlElement* pGroupOut = pRoot->InsertEndChild(gOut)->ToElement();
    if (!pGroup) {
      auto group = std::make_unique<CIndexGroup>();
      group->m_StrName = GetXmlText(g, "name");
      group->m_eType = eType;
      pGroup = group.get();
      m_aGroups.push_back(std::move(group));
      m_mapGroupElements[pGroup] = pGroupOut;
    }
    if (pGroup->HasSubGroups()) {
      for (const TiXmlElement* s = g->FirstChildElement(kSubGroupElement); s;
           s = s->NextSiblingElement(kSubGroupElement)) {
        CString StrSub = GetXmlText(s, "name");
        CIndexSubGroup* pSub = pGroup->GetSubGroup(StrSub);
        TiXmlElement sOut(kSubGroupElement);
        sOut.SetAttribute("name", s->Attribute("name") ? s->Attribute("name") : "");
        TiXmlElement* pSubOut = pGroupOut->InsertEndChild(sOut)->ToElement();
        // A repeated subgroup name joins the earlier subgroup: its formulas go to the element the
        // map holds for pSub, which then is not pSubOut.
        if (!pSub) {
          auto sub = std::make_unique<CIndexSubGroup>();
          sub->m_StrName = StrSub;
          pSub = sub.get();
          pGroup->m_aSubGroups.push_back(std::move(sub));
          m_mapGroupElements[pSub] = pSubOut;
        }
        for (const TiXmlElement* f = s->FirstChildElement(KXmlFormulaElement); f;
             f = f->NextSiblingElement(KXmlFormulaElement))
          addFormula(f, m_mapGroupElements[pSub], pSub->m_aFormulars, eType);
      }
    } else {
      for (const TiXmlElement* f = g->FirstChildElement(KXmlFormulaElement); f;
           f = f->NextSiblingElement(KXmlFormulaElement))
        addFormula(f, m_mapGroupElements[pGroup], pGroup->m_aFormulars, eType);
    }
  }
  // drop the group elements that were merged into an earlier one
  for (TiXmlElement* g = pRoot->FirstChildElement(kGroupElement); g;) {
    // Taken before RemoveChild, which deletes g and its link to the next sibling.
    TiXmlElement* next = g->NextSiblingElement(kGroupElement);
    bool used = false;
    for (auto& [key, el] : m_mapGroupElements)
      if (el == g) used = true;
    // An element with children stays even if it is not in the map itself, because
    // m_mapGroupElements may point at a subgroup element inside it.
    if (!used && !g->FirstChildElement()) pRoot->RemoveChild(g);
    g = next;
  }
  return TRUE;
}

BOOL CIndexContentXml::Load(const char* pszPath, bool bBind) {
  return Load(pszPath ? qtstr::FromUtf8(pszPath) : CString(), bBind);
}

// Lays stored values over the loaded formulas; entries for names not in the store are ignored. The
// path is kept before reading, so a file that does not exist yet is still the one SaveParams
// writes later.
BOOL CIndexContentXml::LoadParams(const CString& StrParamsPath) {
  m_StrParamsPath = StrParamsPath;
  TiXmlDocument doc;
  CString StrError;
  if (!LoadXmlFile(doc, StrParamsPath, StrError)) return FALSE;
  const TiXmlElement* pRoot = doc.RootElement();
  if (!pRoot) return FALSE;
  for (const TiXmlElement* e = pRoot->FirstChildElement(KXmlFormulaElement); e;
       e = e->NextSiblingElement(KXmlFormulaElement)) {
    T_IndexMapPtr* pEntry = Get(GetXmlText(e, "name"));
    if (!pEntry) continue;
    CFormularContent& c = *pEntry->m_pContent;
    c.m_bOften = GetXmlInt(e, "often", c.m_bOften) ? TRUE : FALSE;
    for (const TiXmlElement* p = e->FirstChildElement("para"); p; p = p->NextSiblingElement("para")) {
      CString StrPara = GetXmlText(p, "name");
      // The clamp keeps the index inside m_aParams whatever count the formula states.
      for (int i = 0; i < std::clamp(c.m_iParamNum, 0, KMaxFormularParams); ++i) {
        if (c.m_aParams[i].m_StrName.CompareNoCase(StrPara) == 0) {
          // A value outside the range is dropped and the present default stays: with a range of 1
          // to 100, a stored 250 changes nothing. A bound equal to KFormularParamAbsent is not
          // tested.
          float f = GetXmlFloat(p, "value", c.m_aParams[i].m_fDefault);
          // keep the stored range
          if (c.m_aParams[i].m_fMin != KFormularParamAbsent && f < c.m_aParams[i].m_fMin) break;
          if (c.m_aParams[i].m_fMax != KFormularParamAbsent && f > c.m_aParams[i].m_fMax) break;
          c.m_aParams[i].m_fDefault = f;
          break;
        }
      }
    }
    c.InitDefaultValArray();
  }
  return TRUE;
}

// Writes an entry for each formula in the map, changed or not, so the file is replaced as a whole.
bool CIndexContentXml::SaveParams() const {
  if (m_StrParamsPath.IsEmpty()) return true;
  TiXmlDocument doc;
  TiXmlElement* pRoot = ConstructQintorAppXmlDocHeader(doc, kParamsData);
  for (const auto& [name, entry] : m_mapIndex) {
    const CFormularContent& c = *entry.m_pContent;
    TiXmlElement e(KXmlFormulaElement);
    SetXmlText(&e, "name", c.m_StrName);
    e.SetAttribute("often", c.m_bOften ? 1 : 0);
    for (int i = 0; i < std::clamp(c.m_iParamNum, 0, KMaxFormularParams); ++i) {
      TiXmlElement p("para");
      SetXmlText(&p, "name", c.m_aParams[i].m_StrName);
      SetXmlFloat(&p, "value", c.m_aParams[i].m_fDefault);
      e.InsertEndChild(p);
    }
    pRoot->InsertEndChild(e);
  }
  return SaveDoc(doc, m_StrParamsPath);
}

bool CIndexContentXml::Save() {
  bool ok = true;
  if (Writable()) ok = SaveDoc(m_doc, m_StrPath);
  // SaveParams stands to the left of && so that it runs even if writing the document has failed.
  if (m_eKind != EISKOther) ok = SaveParams() && ok;
  return ok;
}

// The callback comes last and regardless of the result of Save. Callers finish their edit of
// lists, map and document before this, so the callback meets forms that agree.
void CIndexContentXml::Changed() {
  Save();
  if (m_pfnChanged) m_pfnChanged(m_pChangedParam, this);
}

// The pointer leads into m_mapIndex and ends with its entry, at Del or Clear.
T_IndexMapPtr* CIndexContentXml::Get(const CString& StrName) {
  auto it = m_mapIndex.find(StrName);
  return it == m_mapIndex.end() ? nullptr : &it->second;
}

// Walks the whole map and matches by address, so a copy with the same name gives nullptr.
T_IndexMapPtr* CIndexContentXml::Find(const CFormularContent* pContent) {
  if (!pContent) return nullptr;
  for (auto& [name, entry] : m_mapIndex)
    if (entry.m_pContent == pContent) return &entry;
  return nullptr;
}

CIndexGroup* CIndexContentXml::GetGroupByType(E_FormularType eType) const {
  for (const auto& g : m_aGroups)
    if (g->m_eType == eType) return g.get();
  return nullptr;
}

// Finds or creates the group of a type. StrName is used just for a new group; an existing one
// keeps its name. StrSubName matters only where the group has subgroups. Nothing is saved here:
// callers call Changed when their edit is complete.
CIndexGroup* CIndexContentXml::NewGroup(E_FormularType eType, const CString& StrName, const CString& StrSubName) {
  if (eType < EFTNormal || eType >= EFTCount) return nullptr;
  CIndexGroup* pGroup = GetGroupByType(eType);
  if (!pGroup) {
    auto group = std::make_unique<CIndexGroup>();
    group->m_StrName = StrName;
    group->m_eType = eType;
    pGroup = group.get();
    m_aGroups.push_back(std::move(group));
    TiXmlElement e(kGroupElement);
    SetXmlText(&e, "name", StrName);
    e.SetAttribute("type", static_cast<int>(eType));
    m_mapGroupElements[pGroup] = m_doc.RootElement()->InsertEndChild(e)->ToElement();
  }
  if (pGroup->HasSubGroups() && !pGroup->GetSubGroup(StrSubName)) {
    auto sub = std::make_unique<CIndexSubGroup>();
    sub->m_StrName = StrSubName;
    TiXmlElement e(kSubGroupElement);
    SetXmlText(&e, "name", StrSubName);
    // The key has to be read before sub is moved into the list; the address stays the same
    // afterwards, as only ownership moves.
    m_mapGroupElements[sub.get()] = m_mapGroupElements[pGroup]->InsertEndChild(e)->ToElement();
    pGroup->m_aSubGroups.push_back(std::move(sub));
  }
  return pGroup;
}

// A group that exists without a subgroup is completed rather than created again. The early return
// avoids a save and a callback when nothing is new.
CIndexGroup* CIndexContentXml::NewGroupIndex() {
  if (CIndexGroup* g = GetIndexGroup(); g && g->GetFirstSubGroup()) return g;
  CIndexGroup* g = NewGroup(EFTNormal, GetDefaultGroupName(EFTNormal), u"用户指标");
  Changed();
  return g;
}

CIndexGroup* CIndexContentXml::NewGroupCdtChose() {
  if (CIndexGroup* g = GetCdtChoseGroup(); g && g->GetFirstSubGroup()) return g;
  CIndexGroup* g = NewGroup(EFTCdtChose, GetDefaultGroupName(EFTCdtChose), u"用户选股");
  Changed();
  return g;
}

CIndexGroup* CIndexContentXml::NewGroupTradeChose() {
  if (CIndexGroup* g = GetTradeChoseGroup()) return g;
  CIndexGroup* g = NewGroup(EFTTradeChose, GetDefaultGroupName(EFTTradeChose), CString());
  Changed();
  return g;
}

CIndexGroup* CIndexContentXml::NewGroupClrKLine() {
  if (CIndexGroup* g = GetClrKLineGroup()) return g;
  CIndexGroup* g = NewGroup(EFTClrKLine, GetDefaultGroupName(EFTClrKLine), CString());
  Changed();
  return g;
}

T_IndexMapPtr* CIndexContentXml::Add(const CIndexGroup* pGroup, const CString& StrSubGroup,
                                     const CFormularContent* pContent) {
  if (!pGroup || !pContent) return nullptr;
  return Add(pGroup->m_StrName, StrSubGroup, pContent);
}

// Stores a copy, so the caller keeps its own object. The formula's type picks the group, and
// StrGroup merely names one that has to be created: an EFTNormal formula goes to the EFTNormal
// group whatever StrGroup says. Returns nullptr for a bad type, an unusable name or one already
// present.
T_IndexMapPtr* CIndexContentXml::Add(const CString& StrGroup, const CString& StrSubGroup,
                                     const CFormularContent* pContent) {
  if (!pContent || pContent->m_eFormularType < EFTNormal || pContent->m_eFormularType >= EFTCount) return nullptr;
  CString StrName = pContent->m_StrName;
  StrName.Trim();
  // The name is the map key and has to equal m_StrName, so outer blanks are refused and not
  // trimmed: "MA5 " is rejected, "MA5" is taken.
  if (StrName.IsEmpty() || StrName != pContent->m_StrName || Get(StrName)) return nullptr;
  const E_FormularType eType = pContent->m_eFormularType;
  // Without a subgroup name the group's name serves for both: group "A" with an empty subgroup
  // goes to subgroup "A".
  CString StrSub = StrSubGroup.IsEmpty() ? StrGroup : StrSubGroup;
  CIndexGroup* pGroup = NewGroup(eType, StrGroup.IsEmpty() ? GetDefaultGroupName(eType) : StrGroup, StrSub);
  if (!pGroup) return nullptr;
  auto c = std::make_unique<CFormularContent>(*pContent);
  MarkContent(*c);
  std::unique_ptr<TiXmlElement> el(c->ToXml());
  TiXmlElement* pParent;
  if (pGroup->HasSubGroups()) {
    CIndexSubGroup* pSub = pGroup->GetSubGroup(StrSub);
    pParent = m_mapGroupElements[pSub];
    pSub->m_aFormulars.push_back(c.get());
  } else {
    pParent = m_mapGroupElements[pGroup];
    pGroup->m_aFormulars.push_back(c.get());
  }
  TiXmlElement* pEl = pParent->InsertEndChild(*el)->ToElement();
  T_IndexMapPtr& entry = m_mapIndex[StrName];
  entry = T_IndexMapPtr{c.release(), pEl};
  Changed();
  return &entry;
}

// The name finds the entry, so a formula cannot be renamed here. pContent may be the stored object
// itself, already edited in place; then there is nothing to assign and the element alone is
// rebuilt.
bool CIndexContentXml::Modify(const CFormularContent* pContent) {
  if (!pContent) return false;
  T_IndexMapPtr* pEntry = Get(pContent->m_StrName);
  if (!pEntry) return false;
  if (pEntry->m_pContent != pContent) {
    const E_FormularType eType = pEntry->m_pContent->m_eFormularType;
    pEntry->m_pContent->Assign(*pContent);
    pEntry->m_pContent->m_eFormularType = eType;  // stays in its group
  }
  MarkContent(*pEntry->m_pContent);
  std::unique_ptr<TiXmlElement> el(pEntry->m_pContent->ToXml());
  TiXmlNode* pParent = pEntry->m_pElement->Parent();
  // ReplaceChild deletes the old element and returns the copy put in its place, so m_pElement has
  // to be set anew. The formula keeps its position in the file.
  pEntry->m_pElement = pParent->ReplaceChild(pEntry->m_pElement, *el)->ToElement();
  Changed();
  return true;
}

// The content is deleted last, after lists, document and map have let go of it. StrName is not
// read after the lookup, so it may be the deleted formula's own m_StrName.
bool CIndexContentXml::Del(const CString& StrName) {
  auto it = m_mapIndex.find(StrName);
  if (it == m_mapIndex.end()) return false;
  CFormularContent* p = it->second.m_pContent;
  // The entry does not record its group, so all lists are searched.
  for (auto& g : m_aGroups) {
    Erase(g->m_aFormulars, p);
    for (auto& s : g->m_aSubGroups) Erase(s->m_aFormulars, p);
  }
  TiXmlElement* pEl = it->second.m_pElement;
  pEl->Parent()->RemoveChild(pEl);
  m_mapIndex.erase(it);
  delete p;
  Changed();
  return true;
}

// On FALSE the two output strings are left untouched. A formula that lies directly in a group
// gives an empty StrSubGroup.
BOOL CIndexContentXml::GetGroup(const CString& StrName, CString& StrGroup, CString& StrSubGroup) const {
  auto it = m_mapIndex.find(StrName);
  if (it == m_mapIndex.end()) return FALSE;
  const CFormularContent* p = it->second.m_pContent;
  for (const auto& g : m_aGroups) {
    if (Contains(g->m_aFormulars, p)) {
      StrGroup = g->m_StrName;
      StrSubGroup.Empty();
      return TRUE;
    }
    for (const auto& s : g->m_aSubGroups) {
      if (Contains(s->m_aFormulars, p)) {
        StrGroup = g->m_StrName;
        StrSubGroup = s->m_StrName;
        return TRUE;
      }
    }
  }
  return FALSE;
}
