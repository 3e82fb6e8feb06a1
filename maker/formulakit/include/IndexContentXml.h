// A formula store: the formulas of one file (system, modified system, user,
// or a file being imported), a name map and one group per formula type.
//
// File form: the XMLDATA frame with data "index", then per type a "group1"
// element (name, type); index and condition groups hold "group2" subgroups
// (name), the others hold formulas directly; a formula is an "index" element.
// A params twin keeps what the user changes of a formula without editing it
// (the common mark and the parameter values), so that a store that is read
// only (the system file) still remembers them.
#pragma once

#include "FormularContent.h"

#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct T_IndexMapPtr {
  CFormularContent* m_pContent = nullptr;
  TiXmlElement* m_pElement = nullptr;  // the formula's element in the store's document
};

class CIndexSubGroup {
 public:
  CString m_StrName;
  std::vector<CFormularContent*> m_aFormulars;  // in order; owned by the store
};

class CIndexGroup {
 public:
  // Index and condition groups have subgroups; trade and coloured-K-line
  // groups hold their formulas directly.
  bool HasSubGroups() const { return m_eType == EFTNormal || m_eType == EFTCdtChose; }
  CIndexSubGroup* GetSubGroup(const CString& StrName) const;
  CIndexSubGroup* GetFirstSubGroup() const { return m_aSubGroups.empty() ? nullptr : m_aSubGroups.front().get(); }

  CString m_StrName;
  E_FormularType m_eType = EFTNormal;
  std::vector<std::unique_ptr<CIndexSubGroup>> m_aSubGroups;
  std::vector<CFormularContent*> m_aFormulars;
};

enum E_IndexStoreKind : int32_t {
  EISKSystem = 0,
  EISKModify = 1,
  EISKUser = 2,
  EISKOther = 3,  // a file read for itself (imports)
};

class CIndexContentXml {
 public:
  explicit CIndexContentXml(E_IndexStoreKind eKind = EISKOther);
  ~CIndexContentXml();
  CIndexContentXml(const CIndexContentXml&) = delete;
  CIndexContentXml& operator=(const CIndexContentXml&) = delete;

  // Reads a store file (UTF-8 path; "\" or "/"). With bBind the store keeps
  // the path and writes every later change back to it (a system store writes
  // its params twin only). Non-zero on success; a missing or broken file
  // leaves the store empty and gives 0.
  BOOL Load(const char* pszPath, bool bBind = true);
  BOOL Load(const CString& StrPath, bool bBind = true);
  // Where changes go without a loaded file (a store made afresh), and the
  // params twin; empty texts write nothing.
  void SetFilePaths(const CString& StrPath, const CString& StrParamsPath);
  // Applies a params twin to the formulas loaded (common marks, values).
  BOOL LoadParams(const CString& StrParamsPath);
  // Writes the store (and its twin); false when a file cannot be written.
  bool Save();

  T_IndexMapPtr* Get(const CString& StrName);
  const std::map<CString, T_IndexMapPtr>& GetNameMap() const { return m_mapIndex; }
  E_IndexStoreKind GetKind() const { return m_eKind; }
  // The entry whose formula is this object, or null.
  T_IndexMapPtr* Find(const CFormularContent* pContent);

  // Stores a copy in the group and subgroup of these names (made when
  // missing; the subgroup is ignored for trade and coloured-K-line formulas).
  // A name the store already holds is refused: null, the store unchanged.
  T_IndexMapPtr* Add(const CString& StrGroup, const CString& StrSubGroup, const CFormularContent* pContent);
  T_IndexMapPtr* Add(const CIndexGroup* pGroup, const CString& StrSubGroup, const CFormularContent* pContent);
  // Takes the formula of the same name (the store's own object or another)
  // into the store and writes it; false when the name is not stored.
  bool Modify(const CFormularContent* pContent);
  // Removes the formula and frees its object; false when not stored.
  bool Del(const CString& StrName);
  // The group and subgroup names that hold a formula; 0 when not stored.
  BOOL GetGroup(const CString& StrName, CString& StrGroup, CString& StrSubGroup) const;

  CIndexGroup* GetGroupByType(E_FormularType eType) const;
  CIndexGroup* GetIndexGroup() const { return GetGroupByType(EFTNormal); }
  CIndexGroup* GetCdtChoseGroup() const { return GetGroupByType(EFTCdtChose); }
  CIndexGroup* GetTradeChoseGroup() const { return GetGroupByType(EFTTradeChose); }
  CIndexGroup* GetClrKLineGroup() const { return GetGroupByType(EFTClrKLine); }
  // The group of a type, made (with a first subgroup where the type has them)
  // when missing; null only when the type is unknown.
  CIndexGroup* NewGroupIndex();
  CIndexGroup* NewGroupCdtChose();
  CIndexGroup* NewGroupTradeChose();
  CIndexGroup* NewGroupClrKLine();
  const std::vector<std::unique_ptr<CIndexGroup>>& GetGroups() const { return m_aGroups; }

  // The text of the last load failure (empty after a good load).
  const CString& GetLastError() const { return m_StrLastError; }
  // The copy a refused file was kept as by the last load (a native path; empty
  // when none was kept); empty afterwards.
  std::string TakeKeptCopy() { return std::exchange(m_strKeptCopy, std::string()); }
  // Called after every change that was made durable.
  void SetChangeCallback(void (*pfn)(void*, CIndexContentXml*), void* pParam) {
    m_pfnChanged = pfn;
    m_pChangedParam = pParam;
  }

 private:
  void Clear();
  // Only the modified and user stores write their own file.
  bool Writable() const { return m_eKind == EISKModify || m_eKind == EISKUser; }
  CIndexGroup* NewGroup(E_FormularType eType, const CString& StrName, const CString& StrSubName);
  TiXmlElement* GroupElement(const CIndexGroup* pGroup, const CIndexSubGroup* pSub);
  void MarkContent(CFormularContent& content) const;
  void Changed();
  bool SaveParams() const;

  E_IndexStoreKind m_eKind;
  TiXmlDocument m_doc;
  std::map<CString, T_IndexMapPtr> m_mapIndex;
  std::vector<std::unique_ptr<CIndexGroup>> m_aGroups;
  std::map<const void*, TiXmlElement*> m_mapGroupElements;  // group or subgroup -> element
  CString m_StrPath;
  CString m_StrParamsPath;
  CString m_StrLastError;
  std::string m_strKeptCopy;
  void (*m_pfnChanged)(void*, CIndexContentXml*) = nullptr;
  void* m_pChangedParam = nullptr;
};

// Default group names of a store made afresh.
CString GetDefaultGroupName(E_FormularType eType);
