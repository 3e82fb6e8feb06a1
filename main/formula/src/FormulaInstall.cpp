/*
 * Connects the formula dialogs to the frame, the charts and the data centre, which reach them only
 * through registered function pointers and one port object. The constructor of a file-level object
 * calls InstallFormulaHooks during static initialisation, so the handlers are in place before the
 * program's main code runs. From then on menu commands come in through FormulaCommand, selection
 * answers through SelectionAnswer, and chart requests through the edit, choose and range handlers.
 * Nearly all of these check their pointers and open a modal dialog on the caller's data.
 */
#include "FormulaInstall.h"

#include "ChartIndexDialogs.h"
#include "AbsCenterManager.h"
#include "DlgFormularManager.h"
#include "DlgIndexChooseStock.h"
#include "DlgKLineInteval.h"
#include "DlgKLineQuant.h"
#include "DlgTrendInterval.h"
#include "DlgVcm.h"
#include "DlgMainTimeSale.h"
#include "DlgMarketProfile.h"
#include "MainFrm.h"
#include "DlgPhaseSort.h"
#include "DlgReportRank.h"
#include "DlgZhongCangChiGu.h"
#include "BlockConfig.h"
#include "PluginFuncRight.h"
#include "DlgUserCycle.h"
#include "FormulaHooks.h"
#include "FormulaLib.h"
#include "IndexParam.h"
#include "IoViewKLine.h"
#include "IoViewTrend.h"
#include "FinanceData.h"
#include "Merch.h"
#include "MmiMerchKey.h"
#include "QintorDoc.h"
#include "TaiKlineDlgEditScreenStock.h"

namespace {

constexpr UINT kCmdFormulaManager = 32921;
constexpr UINT kCmdIndexChooseStock = 34811;
constexpr UINT kCmdVcm = 2318, kCmdVcmSetting = 2530, kCmdReportRank = 46029;
constexpr UINT kCmdMainTimeSale = 2320, kCmdMainTimeSaleToo = 46025, kCmdMarketProfile = 2316;

// The open indicator selection (the frame's one).
CWnd* g_pIndexChooseStock = nullptr;

// The result tells the caller whether the command was taken. True is returned even when the
// feature right is refused, so the command is not offered to another handler; false is left for
// ids unknown here.
bool FormulaCommand(HWND hFrame, UINT nId) {
  if (nId == kCmdMainTimeSale || nId == kCmdMainTimeSaleToo) {
    CDlgMainTimeSale::ShowMainTimeSale();
    return true;
  }
  if (nId == kCmdMarketProfile) {
    // the active view's merch
    auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandle(hFrame));
    // Without a main frame or an active view the profile still opens, with a null merch.
    CIoViewBase* view = frame ? frame->GetActiveIoView() : nullptr;
    CDlgMarketProfileContainer::ShowForMerch(view ? view->GetIoViewMerch() : nullptr);
    return true;
  }
  if (nId == kCmdReportRank) {
    CDlgReportRank::ShowForBlock(CBlockConfig::Instance()->GetDefaultMarketlClassBlockPseudoId());
    return true;
  }
  if (nId == kCmdVcm || nId == kCmdVcmSetting) {
    // the VCM windows are a feature right's
    if (!CPluginFuncRight::Instance().IsUserHasRight(321, true)) return true;
    if (nId == kCmdVcm) {
      CDlgVcm::ShowVcmDialog(nullptr);
    } else {
      CDlgVcmSetting dlg(nullptr);
      dlg.DoModal();
    }
    return true;
  }
  if (nId == kCmdIndexChooseStock) {
    // The address of the pointer is passed, not its value, so that Open can read and change which
    // window counts as the open one.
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
  // An answer can come in when there is no document or no data centre, so each link is tested
  // before the next is used.
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  const auto* key = reinterpret_cast<const CMerchKey*>(wParam);
  if (!center || !key) return;
  auto* engine = center->GetIndexChsStkReceiver();
  // lParam carries the serial. Answers to requests the engine did not make, or has already
  // settled, end here.
  if (!engine || !engine->IsSerialPending(static_cast<int>(lParam))) return;
  // The second argument tells the engine that this was the last answer, on which it has its
  // owner's time-out timer stopped.
  engine->OnKLineArrived(*key, center->IsIndexChsStkAllRecved());
}

// The chart's indicator edit: the editor on the chart's copy, the name kept.
bool EditChartFormula(CFormularContent& Content, bool bSystem, bool& bTextChanged, bool& bParamsChanged) {
  // The flag is set before the dialog is built on Content, so the editor sees it from the start.
  Content.m_bCanRename = FALSE;
  CTaiKlineDlgEditScreenStock dlg(CFormulaLib::instance(), &Content, nullptr);
  dlg.SetTextReadOnly(bSystem);
  // On cancel neither change flag is written, so the caller must look at them only after a true
  // result.
  if (dlg.DoModal() != IDOK) return false;
  // The edited formula is copied back while the dialog still exists, because its content is
  // reached through the dialog.
  Content.Assign(*dlg.GetFormularContent());
  bTextChanged = dlg.m_iFormulaChanged != 0;
  bParamsChanged = dlg.m_iParamsChanged != 0;
  return true;
}

// The K-line's formula chooser (Ctrl+K, Ctrl+E, "叠加主图指标"): the manager
// in choose mode; the library's formula, when of the kind asked (-1 any).
CFormularContent* ChooseChartFormula(CWnd* pOwner, int iKind) {
  CDlgFormularManager dlg(pOwner);
  dlg.SetChooseMainIndexMode();
  if (dlg.DoModal() != IDOK) return nullptr;
  CFormularContent* f = dlg.GetChosenFormula();
  // The pointer is handed out after the local dialog is destroyed, so it must never point at
  // something the dialog owns. A formula of another kind than asked counts as no choice.
  return f && (iKind < 0 || static_cast<int>(f->m_eFormularType) == iKind) ? f : nullptr;
}

// The analysis dialog of the range a chart keeps, run modally over it.
void OpenRangeDialog(CWnd* pView, int iKind) {
  // Kinds 1 and 2 belong to the K-line view and kind 3 to the trend view. A kind that does not fit
  // the view's real class fails the cast and opens nothing.
  if (iKind == 1 || iKind == 2) {
    auto* k = dynamic_cast<CIoViewKLine*>(pView);
    T_MerchNodeUserData* node = k ? k->GetMainNode() : nullptr;
    // The range must already be marked in the view: with no main node or no bars kept there is
    // nothing to analyse.
    if (!node || k->m_aIntervalBars.GetSize() == 0) return;
    CMerch* merch = node->m_pMerchNode;
    if (iKind == 1) {
      // Without finance data the circulating shares go in as 0, so the dialog must be able to take
      // a zero here.
      const float shares = merch && merch->m_pFinanceDataNew ? merch->m_pFinanceDataNew->m_fCirculatingShares : 0.f;
      CDlgKLineInteval dlg(k);
      dlg.SetIntervalData(k, merch, k->GetKLineInterval(), node->m_iTimeUserMultipleDays, shares,
                          k->m_fIntervalPrevClose, k->m_aIntervalBars);
      dlg.DoModal();
    } else {
      CDlgKLineQuant dlg(k);
      // This dialog gets the index of the first bar and the number of bars, where the interval
      // dialog gets the shares and the previous close.
      dlg.SetQuantData(k, merch, k->GetKLineInterval(), node->m_iTimeUserMultipleDays, k->m_iIntervalFirst,
                       static_cast<int>(k->m_aIntervalBars.GetSize()), k->m_aIntervalBars);
      dlg.DoModal();
    }
    return;
  }
  auto* t = dynamic_cast<CIoViewTrend*>(pView);
  if (iKind != 3 || !t || t->m_aIntervalKLines.GetSize() == 0) return;
  CDlgTrendInterval dlg(t);
  dlg.SetIntervalData(t, t->m_pMerchXml, t->m_fIntervalPrevClose, t->m_aIntervalKLines);
  dlg.DoModal();
}

void ShowFundHoldings(CWnd* pView, CMerch* pMerch) {
  if (!pMerch) return;
  CDlgZhongCangChiGu dlg(pView);
  dlg.SetMerch(pMerch);
  dlg.DoModal();
}

long ShowReportRank(long iBlockId) { return CDlgReportRank::ShowForBlock(iBlockId); }

bool EditPhaseSort(T_PhaseSortParam& Out, const T_PhaseSortParam* pIn) {
  return CDlgPhaseSort::EditPhaseSortParam(Out, pIn) != 0;
}

// The frame's K-line indicator items (feature menu, keyboard spirit): the
// K-line view's own indicator calls.
struct CKLineIndicatorPort : CMainFrame::IKLineIndicatorPort {
  // Yields an empty list for a view that is not a K-line view or has no main node; empty slots in
  // the index array are passed over.
  std::vector<CString> GetIndicatorNames(CIoViewBase* pKLine) override {
    std::vector<CString> names;
    auto* k = dynamic_cast<CIoViewKLine*>(pKLine);
    T_MerchNodeUserData* node = k ? k->GetMainNode() : nullptr;
    if (node)
      for (INT_PTR i = 0; i < node->aIndexs.GetSize(); ++i)
        if (node->aIndexs[i]) names.push_back(node->aIndexs[i]->GetName());
    return names;
  }
  // Like adding and removing, this does nothing when the view is null or of another class.
  void ChangeIndex(CIoViewBase* pKLine, const CString& StrOld, const CString& StrNew) override {
    if (auto* k = dynamic_cast<CIoViewKLine*>(pKLine)) k->ChangeIndex(StrOld, StrNew, false, false, false);
  }
  void AddIndicator(CIoViewBase* pKLine, const CString& StrName) override {
    if (auto* k = dynamic_cast<CIoViewKLine*>(pKLine)) k->AddIndex(StrName, false, false, 1);
  }
  void RemoveIndicator(CIoViewBase* pKLine, const CString& StrName) override {
    if (auto* k = dynamic_cast<CIoViewKLine*>(pKLine)) k->DeleteIndexByName(StrName);
  }
  // The call goes through the base class, so unlike the other items it works on every kind of
  // view.
  void CycleKLinePeriod(CIoViewBase* pKLine) override {
    if (pKLine) pKLine->CyclePeriod();
  }
};
CKLineIndicatorPort g_KLineIndicatorPort;

// Exists for its constructor alone, which runs the installation without a call from elsewhere.
struct CFormulaInstaller {
  CFormulaInstaller() { InstallFormulaHooks(); }
};
// Must stay below g_KLineIndicatorPort: objects of one file are constructed in the order they are
// defined, and the installer hands out the port's address.
CFormulaInstaller g_formulaInstaller;

}  // namespace

// The hooks are filled in a local structure and set in one call; a member not assigned here keeps
// its default. The functions and the port last as long as the program, so the registered pointers
// do not go stale during its run.
void InstallFormulaHooks() {
  T_FormulaHooks hooks;
  hooks.pfnCommand = &FormulaCommand;
  hooks.pfnSelectionAnswer = &SelectionAnswer;
  hooks.pfnFundHoldings = &ShowFundHoldings;
  hooks.pfnShowReportRank = &ShowReportRank;
  hooks.pfnShowMainTimeSale = &CDlgMainTimeSale::ShowMainTimeSale;
  hooks.pfnEditPhaseSortParam = &EditPhaseSort;
  SetFormulaHooks(hooks);
  CMainFrame::SetKLineIndicatorPort(&g_KLineIndicatorPort);
  CChartIndexDialogs::SetEditHandler(&EditChartFormula);
  CChartIndexDialogs::SetUserCycleHandler(&RunKLineUserCycleDialog);
  CChartIndexDialogs::SetRangeDialogHandler(&OpenRangeDialog);
  CIoViewKLine::s_pfnChooseFormula = &ChooseChartFormula;
}
