// The view-type registry: one row per kind of data view (command id, names,
// the "IoViewType" name in workspace and page files, the creatable class),
// the four view groups and the view manager's default class. The rows are
// built before the application starts and read in place by widgetry's face
// scheme; lookups are linear in table order and return the first hit.
#pragma once

#include "AfxWin.h"
#include "IoViewObject.h"

// Another name callers use for the registry row.
typedef T_IoViewObject T_IoViewTypeInfo;

struct T_IoViewGroup {
  T_IoViewGroup(const CString& StrName, const CString& StrShortName, int nGroup)
      : m_StrName(StrName), m_StrShortName(StrShortName), m_nGroup(nGroup) {}
  CString m_StrName;
  CString m_StrShortName;
  int32_t m_nGroup;
};

enum { KIoViewTypeCount = 62, KIoViewGroupCount = 4 };

extern T_IoViewObject g_aIoViewTypes[KIoViewTypeCount];
extern T_IoViewGroup g_aIoViewGroups[KIoViewGroupCount];
// The view manager's default view class (the intraday trend's).
extern CRuntimeClass* g_pDefaultIoViewClass;

const T_IoViewObject* GetIoViewTypeTable();
int GetIoViewTypeCount();
// No range check: the caller keeps 0 <= iPos < 62.
const T_IoViewObject* GetIoViewTypeInfoAt(int iPos);
// 33388, 33389 and 33390 name the K-line, trend and tick rows.
const T_IoViewObject* FindIoViewTypeInfoById(int iId);
const T_IoViewObject* FindIoViewTypeInfoByXmlName(const CString& StrXmlName);
const T_IoViewObject* FindIoViewTypeInfoByClass(const CRuntimeClass* pClass);
// Exact class first, then the first row whose class the object is a kind of.
const T_IoViewObject* GetIoViewTypeInfo(const CObject* pObject);
CString GetIoViewXmlTypeName(const CObject* pObject);
// Exact ids, no aliases.
CString GetIoViewXmlTypeNameById(int iId);
CString GetIoViewNameById(int iId);
// Exact class only.
CString GetIoViewMenuText(const CObject* pObject);

// The alias id mapped to its row's id (others unchanged).
int MapIoViewAliasId(int iId);
// A view library puts its class into the rows of a view id (in place of the
// stand-in) when it loads; false when no row has the id.
bool SetIoViewTypeClass(int iId, CRuntimeClass* pClass);

// Other names of the same lookups.
inline const T_IoViewObject* GetIoViewTypes() { return GetIoViewTypeTable(); }
inline const T_IoViewObject* GetIoViewTypeInfoByIndex(int iPos) { return GetIoViewTypeInfoAt(iPos); }

// The language step of every view manager's construction and of a language
// change: menu texts become the simplified (bChinese) or traditional names
// and the group names take the language table's texts.
void ApplyIoViewLanguage(bool bChinese);
// The rows the insert-view menu offers for the data centre's view mask, in
// table order, without the phase-sort and quote-report rows.
void GetInsertViewMenuRows(DWORD dwViewMask, CArray<const T_IoViewObject*, const T_IoViewObject*>& aRows);
