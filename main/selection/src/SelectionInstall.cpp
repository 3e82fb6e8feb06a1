/*
 * Ties the selection dialogs to the rest of the program through function tables, so that the
 * frame, the reports and the status bar can call them by hook. A static object runs
 * InstallSelectionHooks while the program starts, and the functions of the unnamed namespace are
 * then reached by menu command, window message or link. Modal dialogs go through
 * RunSelectionDialog, which lets an installed runner stand in for DoModal. Results are written
 * back after IDOK; a cancelled dialog leaves the caller's values alone.
 */
#include "SelectionInstall.h"

#include "BlockManager.h"
#include "DlgAddToBlock.h"
#include "DlgBelongBlock.h"
#include "DlgChooseStock.h"
#include "DlgCustomSockPt.h"
#include "DlgCustomStock.h"
#include "DlgMarkText.h"
#include "DlgMarketRadarList.h"
#include "DlgName.h"
#include "MonitorInstall.h"
#include "MerchMarkManager.h"
#include "DlgChooseStockVar.h"
#include "DlgRecentMerch.h"
#include "DlgRemoveFromBlock.h"
#include "DlgSelectPlate.h"
#include "DlgSetMerch.h"
#include "DlgStatusSetting.h"
#include "DlgUserBlockManager.h"
#include "IoViewBase.h"
#include "IoViewReport.h"
#include "KeyBoardOldDlg.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "SelectionHooks.h"
#include "SmartStockModelManager.h"
#include "StockSelectManager.h"
#include "StatusBarEx.h"
#include "UtilTool.h"
#include "WebUrl.h"

#include <exception>

namespace {

// A function-local static is built at the first call, so the runner can be set or asked for even
// while other static objects are still being constructed.
std::function<INT_PTR(CDialog&)>& Runner() {
  static std::function<INT_PTR(CDialog&)> s_fn;
  return s_fn;
}

constexpr UINT kCmdUserBlockManager = 32901;
constexpr UINT kCmdColumnSettings = 32881;
constexpr UINT kCmdCaptionColumnSettings = 2518;  // the caption's system menu
constexpr UINT kCmdAddToBlock = 35149;
constexpr UINT kCmdRemoveFromBlock = 35148;
constexpr UINT kCmdBelongBlock = 35141;
constexpr UINT kCmdChooseStock = 33539;
constexpr UINT kCmdChooseStockBar = 2306;

// The open membership window (the frame's one).
CWnd* g_pBelongBlock = nullptr;

// The types of a selection menu item; 8 for an item outside the table.
DWORD SelectionItemBits(UINT nId) {
  DWORD bits = 8;
  CStockSelectManager::GetSelectTypeByCommand(nId, bits);
  return bits;
}

void SelectionItem(UINT nId) {
  CStockSelectManager& manager = CStockSelectManager::Instance();
  manager.SetSelectType(SelectionItemBits(nId), false, false);
  manager.SetSelectMode(0, false, false);
}

bool SelectionItemChecked(UINT nId) {
  // One shared bit is enough: with a select type of 12, an item of bits 4 is checked (12 & 4 = 4)
  // and an item of bits 2 is not.
  return (CStockSelectManager::Instance().GetSelectType() & SelectionItemBits(nId)) != 0;
}

// True means the command was dealt with here; false leaves it to the caller. The dialogs live on
// the stack, so each must have finished when RunSelectionDialog returns.
bool SelectionFrameCommand(HWND hFrame, UINT nId) {
  if (nId == kCmdUserBlockManager) {
    CDlgUserBlockManager dlg(CWnd::FromHandle(hFrame));
    RunSelectionDialog(dlg);
    return true;
  }
  if (nId == 46010) {
    CDlgCustomStock dlg(nullptr);
    RunSelectionDialog(dlg);
    return true;
  }
  if (nId == 2303) {
    CDlgMarketRadarList::ShowRadarList();
    return true;
  }
  if (nId == 2307) {
    CDlgCustomSockPt dlg(nullptr);
    RunSelectionDialog(dlg);
    return true;
  }
  if (nId == kCmdChooseStock || nId == kCmdChooseStockBar) {
    CDlgChooseStock dlg(nullptr);
    RunSelectionDialog(dlg);
    return true;
  }
  if (nId == kCmdBelongBlock) {
    // Open gets the address of the slot, not its value, so the window pointer can be kept in
    // g_pBelongBlock between calls.
    CDlgBelongBlock::Open(CWnd::FromHandle(hFrame), &g_pBelongBlock);
    return true;
  }
  if (nId == kCmdColumnSettings || nId == kCmdCaptionColumnSettings) {
    CDlgSetMerch dlg(nullptr);
    RunSelectionDialog(dlg);
    return true;
  }
  return false;
}

// The mark commands of a view's merch: remove, text, the six symbols, the manager.
bool MarkCommand(UINT nId, CMerch* pMerch, CWnd* pParent) {
  if (nId < 46012 || nId > 46020) return false;
  // Tested before the merch, because the manager dialog needs none.
  if (nId == 46020) {
    CDlgMarkManager dlg(pParent);
    RunSelectionDialog(dlg);
    return true;
  }
  // Still true without a merch: the command is a mark command and must not be offered to the
  // handlers that follow.
  if (!pMerch) return true;
  CMerchMarkManager& store = CMerchMarkManager::Instance();
  if (nId == 46012) {
    store.RemoveMark(pMerch);
  } else if (nId == 46013) {
    CDlgMarkText dlg(pParent);
    dlg.SetMerch(pMerch);
    RunSelectionDialog(dlg);
  } else {
    // What remains is 46014 to 46019, giving mark types 1 to 6; 46017, for example, gives 4.
    store.SetMarkType(pMerch, static_cast<int>(nId - 46013));
  }
  if (pParent && ::IsWindow(pParent->m_hWnd)) pParent->Invalidate();
  return true;
}

bool MarkLookup(CMerch* pMerch, T_MarkData& Mark) { return CMerchMarkManager::Instance().QueryMark(pMerch, Mark); }

bool SelectionMerchsCommand(UINT nId, const CArray<CMerch*, CMerch*>& aMerchs, CWnd* pParent) {
  // The last merch of the list stands for the selection. Mark commands come first because they
  // accept an empty list, while the block commands below give up on one.
  if (MarkCommand(nId, aMerchs.GetSize() ? aMerchs[aMerchs.GetSize() - 1] : nullptr, pParent)) return true;
  if (nId != kCmdAddToBlock && nId != kCmdRemoveFromBlock) return false;
  if (aMerchs.GetSize() == 0 || !aMerchs[aMerchs.GetSize() - 1]) return true;
  CUserBlockManager* blocks = CUserBlockManager::Instance();
  if (nId == kCmdAddToBlock) {
    CDlgAddToBlock dlg(pParent);
    if (RunSelectionDialog(dlg) != IDOK || dlg.m_StrChosen.IsEmpty()) return true;
    // The whole list is added in one call, and a result of zero or less counts as failure. The
    // message then names the last merch, which the check above has shown to be non-null.
    if (blocks->AddMerchsToUserBlock(aMerchs, dlg.m_StrChosen, true, true, true) <= 0) {
      CString message;
      message.Format(LgConvertTS(u"添加自选[%s]失败."),
                     CUtilTool::GetInistance().GetMerchNameUseLanguage(*aMerchs[aMerchs.GetSize() - 1]).GetString());
      LgPromptBox(message, 0);
    }
    return true;
  }
  // Removal concerns the last merch alone, unlike adding, because the dialog is built around the
  // blocks of a single merch.
  CMerch* merch = aMerchs[aMerchs.GetSize() - 1];
  CDlgRemoveFromBlock dlg(merch, pParent);
  if (RunSelectionDialog(dlg) != IDOK) return true;
  // the stored names: the shown ones do not always convert back
  for (INT_PTR i = 0; i < dlg.m_aResultStored.GetSize(); ++i)
    blocks->DelMerchFromUserBlock(merch, dlg.m_aResultStored[i], 1, true, true);
  return true;
}

void SelectionRecentChanged(CWnd* pRecent) {
  // dynamic_cast gives null for a null pointer as well as for another window class, so both are
  // ignored. The rows are refilled only while the window exists.
  if (auto* dlg = dynamic_cast<CDlgRecentMerch*>(pRecent); dlg && ::IsWindow(dlg->m_hWnd)) dlg->FillRows();
}

void SelectionShowRecent(CWnd* pFrame, CWnd** ppSlot) { CDlgRecentMerch::Open(pFrame, ppSlot); }

// Works on copies: the tickers are read into arrays, edited in the dialog and written to the bar
// after IDOK, so cancelling changes nothing. The default set goes along for the dialog's use.
void SelectionStatusSettings(CWnd* pStatusBar) {
  auto* bar = dynamic_cast<CStatusBarEx*>(pStatusBar);
  if (!bar) return;
  CStatusBarEx::T_TickerMerch current[CStatusBarEx::kTickerCount], defaults[CStatusBarEx::kTickerCount];
  for (int i = 0; i < CStatusBarEx::kTickerCount; ++i) current[i] = bar->GetTicker(i);
  bar->GetDefaultTickers(defaults);
  CDlgStatusSetting dlg(nullptr);
  dlg.SetStatusMerchs(current, defaults, bar->GetRotateInterval());
  if (RunSelectionDialog(dlg) != IDOK) return;
  int seconds = 1;
  dlg.GetStatusMerchs(current, seconds);
  bar->SetRotateInterval(seconds);
  for (int i = 0; i < CStatusBarEx::kTickerCount; ++i) bar->SetTickerEntry(i, current[i]);
  // The interval must be stored before this, as the timer reads it back from the bar: 5 seconds
  // become 5000 ms. SetTimer with the same id replaces a running timer, and a bar that has not
  // started gets none here.
  if (bar->GetSafeHwnd() && bar->IsStarted())
    bar->SetTimer(CStatusBarEx::kRotateTimer, static_cast<UINT>(bar->GetRotateInterval()) * 1000u, nullptr);
}

// The platform's selection answers into the model store; a failed parse is dropped.
void SelectionChooseAnswer(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // wParam carries a pointer to the answer's text, which is only read here and stays the sender's.
  const auto* text = reinterpret_cast<const CStringA*>(wParam);
  if (!text) return;
  CSmartStockModelManager& models = CSmartStockModelManager::Instance();
  // A text that does not parse returns false, while a bad envelope throws. Either way the
  // follow-up query is not sent.
  try {
    if (uMsg == 0xBC9) {
      // The answers form a chain: the type list leads to a query for the models of every known
      // type, and each model list leads to a query for the settings of its type's models.
      if (models.AnalysisStockModeType(text->GetString())) models.QueryModes(CString());
    } else if (uMsg == 0xBC7) {
      CString type;
      if (models.AnalysisModleInfo(text->GetString(), type)) models.QueryChooseConfigOfType(type);
    } else if (uMsg == 0xBCA) {
      // lParam is read as a pointer for this message alone; null becomes an empty code.
      const auto* code = reinterpret_cast<const CStringA*>(lParam);
      models.AnalysisSubscriber(text->GetString(), code ? code->GetString() : "");
    }
  } catch (const std::exception&) {
  }
}

// A page asks for a model (or a type's first model, or "?" the advert page).
void SelectionStockModel(const CString& StrCode) {
  CMainFrame* frame = CMainFrame::GetInstance();
  if (!frame) return;
  if (StrCode == u"?") {
    CWebUrl url(u"alias://customStockModle");
    if (url.IsValid()) frame->ShowUrlInPage(u"广告", url.GetUrl(), true);
    return;
  }
  CSmartStockModelManager& models = CSmartStockModelManager::Instance();
  CString type, model;
  // Type codes are tried first. A type stands for its first stored model, and nothing opens while
  // it has none.
  if (models.IsTypeCode(StrCode)) {
    T_SmartStockModel first;
    if (!models.GetFirstModel(StrCode, first)) return;
    type = StrCode;
    model = first.modeCode;
  } else {
    // An unknown code gives an empty type here, MakeModelUrl then returns an empty address, and no
    // page is opened.
    type = models.GetTypeCodeOf(StrCode);
    model = StrCode;
  }
  const CString address = models.MakeModelUrl(type, model);
  if (!address.IsEmpty()) frame->ShowUrlInPage(u"智能选股", address, true);
}

// The merch chooser's road to the frame's list-style spirit.
CKeyBoardOldDlg* ListSpirit() {
  CMainFrame* frame = CMainFrame::GetInstance();
  auto* spirit = frame ? dynamic_cast<CKeyBoardOldDlg*>(frame->GetOldKeySpiritDlg()) : nullptr;
  return spirit && ::IsWindow(spirit->m_hWnd) ? spirit : nullptr;
}

// The lambdas capture nothing and look up the frame and the spirit at each call. The link can
// therefore be installed before the frame exists and stays usable after a spirit has been closed.
T_ChooserSpiritLink ChooserLink() {
  T_ChooserSpiritLink link;
  link.pfnSpirit = [] { return static_cast<CWnd*>(ListSpirit()); };
  link.pfnOpen = [](CWnd* pTarget, const CRect& rc) {
    CMainFrame* frame = CMainFrame::GetInstance();
    if (!frame) return;
    T_KeySpiritRequest request;
    request.m_rc = rc;
    request.m_pTarget = pTarget;
    request.m_iKind = 0;
    frame->ShowOldKeySpirit(request);
    // Comes after the show call, since ListSpirit finds nothing until the spirit has a window.
    if (CKeyBoardOldDlg* spirit = ListSpirit()) spirit->SetCloseAfterDeliver(TRUE);
  };
  link.pfnSetText = [](const CString& StrText) {
    if (CKeyBoardOldDlg* spirit = ListSpirit()) spirit->SetSearchText(StrText);
  };
  link.pfnMove = [](BOOL bUp) {
    if (CKeyBoardOldDlg* spirit = ListSpirit()) spirit->MoveSelection(bUp);
  };
  link.pfnKey = [](MSG* pMsg) -> BOOL {
    CKeyBoardOldDlg* spirit = ListSpirit();
    // FALSE without a spirit leaves the key to the caller's own handling.
    return spirit ? spirit->PreTranslateMessage(pMsg) : FALSE;
  };
  link.pfnCommit = [] {
    // SendMessage returns after the spirit has handled the delivery, so the caller can go on with
    // the result at once; PostMessage would break that order.
    if (CKeyBoardOldDlg* spirit = ListSpirit()) spirit->SendMessage(UM_OLDSPIRIT_DELIVER);
  };
  link.pfnClose = [] {
    if (CMainFrame* frame = CMainFrame::GetInstance()) frame->CloseOldKeySpirit();
  };
  link.pfnReleaseTarget = [](CWnd* pDlg) {
    CMainFrame* frame = CMainFrame::GetInstance();
    // Clears the target only while this dialog holds it, so a window that took it over in the
    // meantime keeps it.
    if (frame && pDlg && frame->GetKeySpiritTargetWnd() == pDlg)
      frame->SetKeySpiritTarget(static_cast<CWnd*>(nullptr), 6);
  };
  return link;
}

// The report's road to the user-block manager.
class CSelectionReportLink : public CReportHostLink {
 public:
  // Goes through the frame command, so the report and the menu open the manager by the same path.
  void ShowUserBlockManager() override {
    if (CMainFrame* frame = CMainFrame::GetInstance(); frame && frame->m_hWnd)
      SelectionFrameCommand(frame->m_hWnd, kCmdUserBlockManager);
  }
};

CSelectionReportLink g_ReportLink;

bool SelectionSelectPlate(CWnd* pParent, CMerchManager* pMerchs, int& iTab, int& iId, CString& StrName,
                          CArray<CMerch*, CMerch*>& aMerchs) {
  CDlgSelectPlate dlg(pParent, pMerchs);
  // iTab, iId and StrName go both ways: they preset the dialog and are overwritten after IDOK.
  // aMerchs is output only, and Copy replaces its former content.
  dlg.m_iResultTab = iTab;
  dlg.m_iResultId = iId;
  dlg.m_StrResultName = StrName;
  if (RunSelectionDialog(dlg) != IDOK) return false;
  iTab = dlg.m_iResultTab;
  iId = dlg.m_iResultId;
  StrName = dlg.m_StrResultName;
  aMerchs.Copy(dlg.m_aResultMerchs);
  return true;
}

bool SelectionAskName(CWnd* pParent, const CString& StrTitle, CString& StrName) {
  CDlgName dlg(pParent);
  dlg.SetTitle(StrTitle);
  dlg.m_StrName = StrName;
  // An empty name counts as a cancel, and StrName then keeps its old value.
  if (RunSelectionDialog(dlg) != IDOK || dlg.m_StrName.IsEmpty()) return false;
  StrName = dlg.m_StrName;
  return true;
}

struct CSelectionInstaller {
  CSelectionInstaller() { InstallSelectionHooks(); }
};
// Keep this below g_ReportLink: statics of one source file are built in order of definition, so
// the link is complete when its address is handed out.
CSelectionInstaller g_SelectionInstaller;

}  // namespace

// May run again: the hooks are simply set anew. It runs before the frame exists, so nothing here
// may need a window.
void InstallSelectionHooks() {
  T_SelectionHooks hooks;
  hooks.pfnFrameCommand = &SelectionFrameCommand;
  hooks.pfnSelectionItem = &SelectionItem;
  hooks.pfnSelectionItemChecked = &SelectionItemChecked;
  hooks.pfnMerchsCommand = &SelectionMerchsCommand;
  hooks.pfnRecentChanged = &SelectionRecentChanged;
  hooks.pfnShowRecent = &SelectionShowRecent;
  hooks.pfnStatusSettings = &SelectionStatusSettings;
  hooks.pfnChooseAnswer = &SelectionChooseAnswer;
  hooks.pfnStockModel = &SelectionStockModel;
  hooks.pfnSelectPlate = &SelectionSelectPlate;
  hooks.pfnAskName = &SelectionAskName;
  SetSelectionHooks(hooks);
  CIoViewBase::SetMarkLookup(&MarkLookup);
  CMerchMarkManager::InstallListenerRoad();
  SetRadarListOpener([](HWND) { CDlgMarketRadarList::ShowRadarList(); });
  SetChooserSpiritLink(ChooserLink());
  // the report's own link answers everything else
  CReportFrameLink* link = CReportFrameLink::Get();
  // Takes the place of no link or the default one only. A link that someone else has set stays,
  // and a second run finds g_ReportLink and leaves it.
  if (!link || link == &CReportHostLink::Instance()) CReportFrameLink::Set(&g_ReportLink);
}

// An empty function brings back DoModal, as RunSelectionDialog tests the runner at each call.
void SetSelectionDialogRunner(std::function<INT_PTR(CDialog&)> fnRunner) { Runner() = std::move(fnRunner); }

INT_PTR RunSelectionDialog(CDialog& Dlg) { return Runner() ? Runner()(Dlg) : Dlg.DoModal(); }
