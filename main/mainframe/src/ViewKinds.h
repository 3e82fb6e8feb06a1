// Kinds of views by class name: a view is of a kind when its class or one
// of its bases carries that name, so the frame needs no header of the view
// families (which live in other folders).
#pragma once

#include <cstring>

#include "AfxWin.h"

inline bool IsKindOfName(const CObject* p, const char* pszClassName) {
  if (!p) return false;
  for (const CRuntimeClass* c = p->GetRuntimeClass(); c; c = c->m_pBaseClass)
    if (c->m_lpszClassName && std::strcmp(c->m_lpszClassName, pszClassName) == 0) return true;
  return false;
}

inline bool IsTrendView(const CObject* p) { return IsKindOfName(p, "CIoViewTrend"); }
inline bool IsKLineView(const CObject* p) { return IsKindOfName(p, "CIoViewKLine"); }
inline bool IsChartView(const CObject* p) { return IsKindOfName(p, "CIoViewChart"); }
inline bool IsReportView(const CObject* p) { return IsKindOfName(p, "CIoViewReport"); }
