#include "IoViewTypeLookup.h"

namespace {
int s_nCount = 0;
const T_IoViewObject* s_pTable = nullptr;

const T_IoViewObject* FindExactId(int iId) {
  for (int i = 0; i < s_nCount; ++i)
    if (s_pTable[i].m_nID == iId) return &s_pTable[i];
  return nullptr;
}
}  // namespace

void SetIoViewTypeTable(int nCount, const T_IoViewObject* pTable) {
  s_pTable = nCount > 0 ? pTable : nullptr;
  s_nCount = s_pTable ? nCount : 0;
}

const T_IoViewObject* GetIoViewTypeTable() { return s_pTable; }
int GetIoViewTypeCount() { return s_nCount; }
const T_IoViewObject* GetIoViewTypeInfoAt(int iPos) { return &s_pTable[iPos]; }

int MapIoViewAliasId(int iId) {
  switch (iId) {
    case 33388: return 33352;
    case 33389: return 33351;
    case 33390: return 33353;
    default: return iId;
  }
}

const T_IoViewObject* FindIoViewTypeInfoById(int iId) { return FindExactId(MapIoViewAliasId(iId)); }

const T_IoViewObject* FindIoViewTypeInfoByXmlName(const CString& StrXmlName) {
  for (int i = 0; i < s_nCount; ++i)
    if (s_pTable[i].m_StrXmlName == StrXmlName) return &s_pTable[i];
  return nullptr;
}

const T_IoViewObject* FindIoViewTypeInfoByClass(const CRuntimeClass* pClass) {
  if (pClass == nullptr) return nullptr;
  for (int i = 0; i < s_nCount; ++i)
    if (s_pTable[i].m_pRuntimeClass == pClass) return &s_pTable[i];
  return nullptr;
}

const T_IoViewObject* GetIoViewTypeInfo(const CObject* pObject) {
  if (pObject == nullptr) return nullptr;
  if (const T_IoViewObject* row = FindIoViewTypeInfoByClass(pObject->GetRuntimeClass())) return row;
  for (int i = 0; i < s_nCount; ++i)
    if (s_pTable[i].m_pRuntimeClass && pObject->IsKindOf(s_pTable[i].m_pRuntimeClass)) return &s_pTable[i];
  return nullptr;
}

CString GetIoViewXmlTypeName(const CObject* pObject) {
  const T_IoViewObject* row = GetIoViewTypeInfo(pObject);
  return row ? row->m_StrXmlName : CString();
}

CString GetIoViewXmlTypeNameById(int iId) {
  const T_IoViewObject* row = FindExactId(iId);
  return row ? row->m_StrXmlName : CString();
}

CString GetIoViewNameById(int iId) {
  const T_IoViewObject* row = FindExactId(iId);
  return row ? row->m_StrSimpName : CString();
}

CString GetIoViewMenuText(const CObject* pObject) {
  if (pObject == nullptr) return CString();
  const T_IoViewObject* row = FindIoViewTypeInfoByClass(pObject->GetRuntimeClass());
  return row ? row->m_StrMenuText : CString();
}
