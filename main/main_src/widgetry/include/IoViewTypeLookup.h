// The lookups of the view-type registry. The terminal builds the table and
// installs it (SetIoViewTypeTable; CFaceScheme::SetIoViewObjects installs the
// same table here); every lookup scans it in table order and answers the
// first match. Nothing here changes the table. UI thread.
#pragma once

#include "IoViewObject.h"

// Another name callers use for the registry row.
typedef T_IoViewObject T_IoViewTypeInfo;

// The table the lookups read; null or a count of 0 empties it.
void SetIoViewTypeTable(int nCount, const T_IoViewObject* pTable);

const T_IoViewObject* GetIoViewTypeTable();
int GetIoViewTypeCount();
// No range check: the caller keeps 0 <= iPos < the count.
const T_IoViewObject* GetIoViewTypeInfoAt(int iPos);
// 33388, 33389 and 33390 name the K-line, trend and tick rows.
const T_IoViewObject* FindIoViewTypeInfoById(int iId);
// Case-sensitive.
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

// Other names of the same lookups.
inline const T_IoViewObject* GetIoViewTypes() { return GetIoViewTypeTable(); }
inline const T_IoViewObject* GetIoViewTypeInfoByIndex(int iPos) { return GetIoViewTypeInfoAt(iPos); }
