// The formula library: the system, modified-system and user stores, looked up
// in the order user, modified, system, and the name lists the views ask for.
#pragma once

#include "FormularContent.h"
#include "IndexContentXml.h"
#include "HotKey.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class CAbsCenterManager;

// The data centre that later computations read merchs and bars from.
void SetIndexDataSource(CAbsCenterManager* pManager);
CAbsCenterManager* GetIndexDataSource();

// A named list of formulas: a subgroup of an index group, or a group.
struct T_IndexGroupItem {
  CString m_StrName;
  std::vector<CFormularContent*> m_aFormulars;
};

typedef std::map<CString, std::vector<CFormularContent*>> CFormularGroupMap;

class CFormulaLib {
 public:
  // The one library (made on first use); DelInstance frees it.
  static CFormulaLib* instance();
  static void DelInstance();

  // The user whose private files hold the modified and user stores and the
  // params twins; empty: public files only, changes kept in memory.
  void SetUserName(const CString& StrUserName);
  const CString& GetUserName() const { return m_StrUserName; }
  // Reads every store again from the installation's files.
  void Reload();
  // Reads the stores from explicit files (empty paths leave a store empty).
  void LoadFrom(const CString& StrSysPath, const CString& StrSysParamsPath, const CString& StrModifyPath,
                const CString& StrModifyParamsPath, const CString& StrUserPath, const CString& StrUserParamsPath,
                const CString& StrFlagPath);

  // The formula of a name: user, then modified, then system; null when none.
  CFormularContent* GetFomular(const CString& StrName);
  // With the group (t1) and subgroup (t2; the group for types without
  // subgroups) that hold it.
  CFormularContent* GetFomular(const CString& StrName, CString& StrGroup, CString& StrSubGroup);
  // Formulas of a type by subgroup (or group) name: the system store with
  // modified copies in place, and with bit 1 of the flags the user store.
  void GetFomulars(E_FormularType eType, DWORD dwFlags, CFormularGroupMap& mapOut);
  void GetFomulars(int iType, DWORD dwFlags, CFormularGroupMap& mapOut) {
    GetFomulars(static_cast<E_FormularType>(iType), dwFlags, mapOut);
  }
  // Index formulas allowed for a period flag combined with 0x100000 (main
  // chart) or 0x200000 (sub-chart) and a merch kind (0 all, 1 index, 2 stock):
  // the system formulas in group order, then the user ones; hidden formulas
  // and those BeIndexShow refuses are left out.
  void GetAllowNames(DWORD dwFlag, CStringArray& aNames, int iStockType);
  void GetVolIndexNames(CStringArray& aNames);
  // The special main-chart indicators of the K-line view.
  void GetKestrumSpecialIndexNames(CStringArray& aNames);
  // 0 when the formula may not be offered (flag_index.xml hides it).
  BOOL BeIndexShow(const CString& StrName) const;
  BOOL BeSpecialSysIndex(const CFormularContent* pContent) const;
  // The title a chart shows for a special indicator (its name, no values).
  CString GetSpecialSysIndexGroupName(const CFormularContent* pContent) const;

  // A copy of the named formula for one chart indicator, owned by the library
  // until RemoveAlloc; null when there is no such formula.
  CFormularContent* AllocContent(int iKind, const CString& StrName);
  void RemoveAlloc(int iKind, CFormularContent* pContent);

  // Appends one type-3 entry per shown index formula.
  void BuildHotKeyList(CArray<CHotKey>& aHotKeys);

  // The index formulas by subgroup: system (modified copies in place) and user.
  const std::vector<T_IndexGroupItem>& GetSysIndexGroups() const { return m_aSysGroups; }
  const std::vector<T_IndexGroupItem>& GetUserIndexGroups() const { return m_aUserGroups; }

  CIndexContentXml* GetSysIndex() const { return m_pSys.get(); }
  CIndexContentXml* GetModifyIndex() const { return m_pModify.get(); }
  CIndexContentXml* GetUserIndex() const { return m_pUser.get(); }

  // Makes a store's change to a formula's common mark durable.
  void OnOftenChanged(const CFormularContent* pContent);
  static CFormulaLib* Existing() { return s_pInstance; }

 private:
  CFormulaLib();
  ~CFormulaLib();
  static void OnStoreChanged(void* pParam, CIndexContentXml* pStore);
  void RebuildGroupLists();
  void EnsureUserGroups();
  // The formula shown for a system formula: its modified copy when there is one.
  CFormularContent* Shown(CFormularContent* pSys) const;
  template <class F>
  void ForEachShownIndex(F f) const;

  static CFormulaLib* s_pInstance;
  CString m_StrUserName;
  std::unique_ptr<CIndexContentXml> m_pSys;
  std::unique_ptr<CIndexContentXml> m_pModify;
  std::unique_ptr<CIndexContentXml> m_pUser;
  std::set<CString> m_setHidden;   // flag_index.xml: not offered
  std::vector<T_IndexGroupItem> m_aSysGroups;
  std::vector<T_IndexGroupItem> m_aUserGroups;
  std::map<int, std::vector<std::unique_ptr<CFormularContent>>> m_mapAlloc;
};
