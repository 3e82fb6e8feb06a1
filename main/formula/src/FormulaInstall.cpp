#include "FormulaInstall.h"

#include "ChartIndexDialogs.h"
#include "DlgFormularManager.h"
#include "DlgUserCycle.h"
#include "FormulaHooks.h"
#include "FormulaLib.h"
#include "TaiKlineDlgEditScreenStock.h"

namespace {

constexpr UINT kCmdFormulaManager = 32921;

bool FormulaCommand(HWND, UINT nId) {
  if (nId != kCmdFormulaManager) return false;
  RunFormulaManager();
  return true;
}

// The chart's indicator edit: the editor on the chart's copy, the name kept.
bool EditChartFormula(CFormularContent& Content, bool bSystem, bool& bTextChanged, bool& bParamsChanged) {
  Content.m_bCanRename = FALSE;
  CTaiKlineDlgEditScreenStock dlg(CFormulaLib::instance(), &Content, nullptr);
  dlg.SetTextReadOnly(bSystem);
  if (dlg.DoModal() != IDOK) return false;
  Content.Assign(*dlg.GetFormularContent());
  bTextChanged = dlg.m_iFormulaChanged != 0;
  bParamsChanged = dlg.m_iParamsChanged != 0;
  return true;
}

struct CFormulaInstaller {
  CFormulaInstaller() { InstallFormulaHooks(); }
};
CFormulaInstaller g_formulaInstaller;

}  // namespace

void InstallFormulaHooks() {
  SetFormulaHooks({&FormulaCommand});
  CChartIndexDialogs::SetEditHandler(&EditChartFormula);
  CChartIndexDialogs::SetUserCycleHandler(&RunKLineUserCycleDialog);
}
