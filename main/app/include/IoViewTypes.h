// The view-type registry: one row per kind of data view (command id, names,
// the "IoViewType" name in workspace and page files, the creatable class),
// the four view groups and the view manager's default class. The rows are
// built before the application starts and installed, as they are built, as
// the table of widgetry's registry lookups (IoViewTypeLookup.h).
#pragma once

#include "AfxWin.h"
#include "IoViewObject.h"
#include "IoViewTypeLookup.h"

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

// A view library puts its class into the rows of a view id (in place of the
// stand-in) when it loads; false when no row has the id.
bool SetIoViewTypeClass(int iId, CRuntimeClass* pClass);

// The language step of every view manager's construction and of a language
// change: menu texts become the simplified (bChinese) or traditional names
// and the group names take the language table's texts.
void ApplyIoViewLanguage(bool bChinese);
// The rows the insert-view menu offers for the data centre's view mask, in
// table order, without the phase-sort and quote-report rows.
void GetInsertViewMenuRows(DWORD dwViewMask, CArray<const T_IoViewObject*, const T_IoViewObject*>& aRows);
