// A view's kind by class name (its class or a base), so the bars need no
// header of the view families.
#pragma once

#include <cstring>

#include "AfxWin.h"

inline bool BarsIsKindOfName(const CObject* p, const char* pszClassName) {
  if (!p) return false;
  for (const CRuntimeClass* c = p->GetRuntimeClass(); c; c = c->m_pBaseClass)
    if (c->m_lpszClassName && std::strcmp(c->m_lpszClassName, pszClassName) == 0) return true;
  return false;
}
