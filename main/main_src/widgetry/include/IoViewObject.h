// One row of the terminal's view-type registry. The terminal builds the table;
// the face scheme reads it in place, so the field order is shared with it.
#pragma once

#include "AfxObject.h"
#include "AfxString.h"

struct T_IoViewObject {
  T_IoViewObject(int nID, int eExpandMode, int bReportView, const CString& StrSimpName, const CString& StrTradName,
                 const CString& StrMenuText, const CString& StrShortName, const CString& StrDescription,
                 const CString& StrXmlName, int nGroup, CRuntimeClass* pRuntimeClass, int bDragMerch, int nMenuMask)
      : m_nID(nID),
        m_eExpandMode(eExpandMode),
        m_bReportView(bReportView),
        m_StrSimpName(StrSimpName),
        m_StrTradName(StrTradName),
        m_StrMenuText(StrMenuText),
        m_StrShortName(StrShortName),
        m_StrDescription(StrDescription),
        m_StrXmlName(StrXmlName),
        m_nGroup(nGroup),
        m_pRuntimeClass(pRuntimeClass),
        m_bDragMerch(bDragMerch),
        m_nMenuMask(nMenuMask) {}

  int32_t m_nID;
  int32_t m_eExpandMode;
  int32_t m_bReportView;
  CString m_StrSimpName;
  CString m_StrTradName;
  CString m_StrMenuText;
  CString m_StrShortName;
  CString m_StrDescription;
  CString m_StrXmlName;
  int32_t m_nGroup;
  CRuntimeClass* m_pRuntimeClass;
  int32_t m_bDragMerch;
  int32_t m_nMenuMask;
};
