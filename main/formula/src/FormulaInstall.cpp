#include "FormulaInstall.h"

#include "ChartIndexDialogs.h"
#include "AbsCenterManager.h"
#include "DlgFormularManager.h"
#include "DlgIndexChooseStock.h"
#include "DlgUserCycle.h"
#include "FormulaHooks.h"
#include "FormulaLib.h"
#include "MmiMerchKey.h"
#include "QintorDoc.h"
#include "TaiKlineDlgEditScreenStock.h"

namespace {

constexpr UINT kCmdFormulaManager = 32921;
constexpr UINT kCmdIndexChooseStock = 34811;

// The open indicator selection (the frame's one).
CWnd* g_pIndexChooseStock = nullptr;

bool FormulaCommand(HWND hFrame, UINT nId) {
  if (nId == kCmdIndexChooseStock) {
    CDlgIndexChooseStock::Open(CWnd::FromHandle(hFrame), &g_pIndexChooseStock);
    return true;
  }
  if (nId != kCmdFormulaManager) return false;
  RunFormulaManager();
  return true;
}

// The data centre's notice of one answered selection request: the engine
// registered with it hears of it when the serial is one it waits for.
void SelectionAnswer(WPARAM wParam, LPARAM lParam) {
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  const auto* key = reinterpret_cast<const CMerchKey*>(wParam);
  if (!center || !key) return;
  auto* engine = center->GetIndexChsStkReceiver();
  if (!engine || !engine->IsSerialPending(static_cast<int>(lParam))) return;
  engine->OnKLineArrived(*key, center->IsIndexChsStkAllRecved());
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
  T_FormulaHooks hooks;
  hooks.pfnCommand = &FormulaCommand;
  hooks.pfnSelectionAnswer = &SelectionAnswer;
  SetFormulaHooks(hooks);
  CChartIndexDialogs::SetEditHandler(&EditChartFormula);
  CChartIndexDialogs::SetUserCycleHandler(&RunKLineUserCycleDialog);
}
