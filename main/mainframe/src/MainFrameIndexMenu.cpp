// The indicator and selection items of the feature menu: a shown indicator
// of the K-line page is replaced (by MA on the main chart, else MACD), one
// not shown is added; a selection item opens the selection result page with
// its types. Their check marks. UI thread only.
#include "FeatureNameTable.h"
#include "FormularContent.h"
#include "IndexCurves.h"
#include "IoViewBase.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "NewMenu.h"
#include "PluginFuncRight.h"
#include "SelectionHooks.h"

namespace {
constexpr UINT kFirstSelectionItem = 35125;
}  // namespace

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
  if (it == names.end() || it->second.IsEmpty()) return;
  const CString name = it->second;
  CPluginFuncRight& rights = CPluginFuncRight::Instance();
  if (const int code = rights.GetUserRightCode(name); code >= 0 && !rights.IsUserHasRight(code, true)) return;
  if (nId >= kFirstSelectionItem) {
    // the selection result page, then the item's types
    OpenPage(u"智能选股");
    if (auto apply = GetSelectionHooks().pfnSelectionItem) apply(nId);
    return;
  }
  if (!s_pIndicatorPort || !CheckIndexRight(name, false)) return;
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

void CMainFrame::OnUpdateIndexMenu(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(0);
  CString text;
  if (pCmdUI->m_pMenu) {
    // an owner-drawn menu keeps its own texts
    auto* owner = dynamic_cast<CNewMenu*>(pCmdUI->m_pMenu);
    if (!owner || !owner->GetMenuText(pCmdUI->m_nIndex, text, MF_BYPOSITION))
      pCmdUI->m_pMenu->GetMenuString(pCmdUI->m_nIndex, text, MF_BYPOSITION);
  } else if (pCmdUI->m_pOther) {
    pCmdUI->m_pOther->GetWindowText(text);
  }
  bool checked;
  if (pCmdUI->m_nID < kFirstSelectionItem) {
    checked = IsIndexInKLinePage(text);
  } else {
    auto isChecked = GetSelectionHooks().pfnSelectionItemChecked;
    checked = isChecked && isChecked(pCmdUI->m_nID);
  }
  if (checked) pCmdUI->SetCheck(1);
}
