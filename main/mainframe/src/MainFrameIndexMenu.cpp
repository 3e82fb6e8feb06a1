// The indicator items of the feature menu: a shown indicator of the K-line
// page is replaced (by MA on the main chart, else MACD), one not shown is
// added. UI thread only.
#include "FeatureNameTable.h"
#include "FormularContent.h"
#include "IndexCurves.h"
#include "IoViewBase.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"

CString CMainFrame::IndicatorReplacement(const CString& StrName) {
  CFormularContent* f = GetFormulaByName(StrName);
  return f && (f->m_dwFlag & KFormularMainChart) ? CString(u"MA") : CString(u"MACD");
}

bool CMainFrame::IsIndexInKLinePage(const CString& StrName) {
  if (!s_pIndicatorPort) return false;
  CMPIChildFrame* page = OpenSysPageByCmd(33352, FALSE, 0);
  if (!page || page != GetActiveChildFrame()) return false;
  CIoViewBase* k = FindIoViewByCmd(33352, page, false, false, -1);
  if (!k || !k->GetCurrentMerch()) return false;
  for (const CString& n : s_pIndicatorPort->GetIndicatorNames(k))
    if (n == StrName) return true;
  return false;
}

void CMainFrame::OnIndexMenu(UINT nId) {
  std::map<UINT, CString> names;
  CFeatureNameTable::Instance().GetMenuNames(names);
  auto it = names.find(nId);
  if (it == names.end() || it->second.IsEmpty() || !s_pIndicatorPort) return;
  const CString name = it->second;
  if (!CheckIndexRight(name, false)) return;
  const bool shown = IsIndexInKLinePage(name);
  CIoViewBase* k = OpenViewPage(33352, nullptr, false);
  if (!k) k = FindOrCreateIoView(33352, true, false, false, true, false, false);
  if (!k) return;
  if (shown)
    s_pIndicatorPort->ChangeIndex(k, name, IndicatorReplacement(name));
  else
    s_pIndicatorPort->AddIndicator(k, name);
  k->ActivateIoView(CString());
}
