// Keyboard routing, the keyboard spirit and its results.
#include <algorithm>

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "HotKeyActions.h"
#include "IoViewBase.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "MyControlBar.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorDoc.h"
#include "BlockDesc.h"
#include "Breed.h"
#include "Market.h"
#include "LiveWnd.h"
#include "NoKeySpiritEdit.h"

namespace {
// A function-local static is built on first use, so the maker can be set from other static
// initialisers without depending on their order. Until one is set it tests false, and the methods
// below then create no dialog.
CMainFrame::KeySpiritMaker& Maker() {
  static CMainFrame::KeySpiritMaker maker;
  return maker;
}

// Keys that never open the keyboard spirit (the table ends with 255).
// clang-format off
const int kExcludedKeys[] = {
  1, 2, 3, 4, 8, 9, 12, 13, 16, 17, 18, 19, 20, 21, 21, 21, 23, 24, 25, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35,
  36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 91, 92, 93, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115,
  116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 144, 145,
  160, 161, 162, 163, 164, 165, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255};
// clang-format on

bool IsExcludedKey(int vk) {
  for (int k : kExcludedKeys) {
    // The end mark is tested before the match, so 255 itself is reported as not excluded. Traced:
    // 112 (F1) matches a row and returns true; 65 (the letter A) meets no row, reaches 255 and
    // returns false, so it may open the spirit.
    if (k == 255) return false;
    if (k == vk) return true;
  }
  return false;
}

}  // namespace

// The maker is shared by the whole process and not held per frame. A new one applies from the next
// dialog made; a dialog already open is left as it is.
void CMainFrame::SetKeySpiritMaker(KeySpiritMaker maker) { Maker() = std::move(maker); }

// Only the frame's pointers are dropped; the dialog is neither destroyed nor deleted here. The two
// close methods read their pointer again after sending WM_CLOSE, so a dialog that calls this while
// it closes is not deleted a second time by them.
void CMainFrame::ForgetKeySpiritDlg(CWnd* pDlg) {
  if (!pDlg) return;
  if (m_pKeySpiritDlg == pDlg) m_pKeySpiritDlg = nullptr;
  if (m_pOldKeySpiritDlg == pDlg) m_pOldKeySpiritDlg = nullptr;
}

CArray<CHotKey, CHotKey&>& CMainFrame::GetHotKeys() {
  CQintorDoc* doc = GetDocument();
  if (doc) return doc->GetHotKeys();
  // The caller receives a list it may change, so the known revision is thrown away. The next call
  // of the overload with a revision then draws a new number, and a cache keyed on the old one sees
  // the difference.
  m_uHotKeysRevision = 0;
  return m_hotKeys;
}

const CArray<CHotKey, CHotKey&>& CMainFrame::GetHotKeys(uint64_t& uRevision) {
  CQintorDoc* doc = GetDocument();
  if (doc) return doc->GetHotKeys(uRevision);
  // Zero means that no revision is known since the list was last handed out for writing. Repeated
  // reads without such a call keep returning the same number.
  if (m_uHotKeysRevision == 0) m_uHotKeysRevision = NewHotKeysRevision();
  uRevision = m_uHotKeysRevision;
  return m_hotKeys;
}

// The window handle is stored beside the pointer so that GetKeySpiritTargetWnd can later tell
// whether the target still exists. A null target means the frame itself, always with kind 6,
// whatever iKind says.
void CMainFrame::SetKeySpiritTarget(CWnd* pTarget, int iKind) {
  if (pTarget) {
    m_pKeySpiritTarget = pTarget;
    m_hKeySpiritTarget = pTarget->m_hWnd;
    m_nKeySpiritKind = iKind;
  } else {
    m_pKeySpiritTarget = this;
    m_hKeySpiritTarget = nullptr;
    m_nKeySpiritKind = 6;
  }
}

// A target whose window has gone since it was set (a dialog that chose with the
// spirit and closed) is not touched: the frame stands in for it.
CWnd* CMainFrame::GetKeySpiritTargetWnd() const {
  if (!m_pKeySpiritTarget || m_pKeySpiritTarget == this) return m_pKeySpiritTarget;
  const HWND h = m_hKeySpiritTarget;
  // The stored pointer is only compared here, never followed, because its object may be gone.
  // IsWindow alone is not enough: Windows can give an old handle to a new window, and the lookup
  // in the permanent map then yields a different object.
  if (h && ::IsWindow(h) && CWnd::FromHandlePermanent(h) == m_pKeySpiritTarget) return m_pKeySpiritTarget;
  return const_cast<CMainFrame*>(this);
}

void CMainFrame::SetKeySpiritTarget(CIoViewBase* pView, int iKind) {
  // The cast picks the CWnd overload; without it this call would resolve to this same method and
  // recurse without end.
  SetKeySpiritTarget(static_cast<CWnd*>(pView), iKind);
}

CIoViewBase* CMainFrame::GetKeySpiritTarget() {
  CWnd* target = GetKeySpiritTargetWnd();
  // A target found dead is replaced in the members too, so later calls start from the frame with
  // kind 6. The result is null both for the frame and for a target that is not a CIoViewBase.
  if (target != m_pKeySpiritTarget) SetKeySpiritTarget(static_cast<CWnd*>(nullptr), 6);
  return target && target != this ? DYNAMIC_DOWNCAST(CIoViewBase, target) : nullptr;
}

bool CMainFrame::OpenKeySpirit(CIoViewBase* pOwner, const CRect& rcScreen) {
  // a view's box: the spirit keeps its own size, its top-left corner at the box's
  T_KeySpiritRequest r;
  r.m_pTarget = pOwner;
  r.m_iKind = 6;
  MakeKeySpirit(r);
  // The result tells whether a dialog object was made. One that is not live is still answered with
  // true, but there is no window to place or show.
  if (!IsLive(m_pKeySpiritDlg)) return m_pKeySpiritDlg != nullptr;
  CRect rc;
  m_pKeySpiritDlg->GetWindowRect(&rc);
  rc.OffsetRect(rcScreen.left - rc.left, rcScreen.top - rc.top);
  const int screen = ::GetSystemMetrics(SM_CYFULLSCREEN);
  // Moves a dialog that runs past the bottom up until it ends at the screen height. With a screen
  // of 1000 and a dialog from 800 to 1100, the offset is -100 and it ends up at 700 to 1000. A
  // dialog as tall as the screen or taller stays where it is, since the shift would take its top
  // to zero or above.
  if (rc.bottom > screen && screen > rc.Height()) rc.OffsetRect(0, screen - rc.bottom);
  // The zero width and height are ignored because of SWP_NOSIZE. Placing comes before ShowWindow,
  // so the dialog does not appear first in another spot.
  m_pKeySpiritDlg->SetWindowPos(nullptr, rc.left, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_pKeySpiritDlg->ShowWindow(SW_SHOW);
  return true;
}

void CMainFrame::CloseKeySpirit() {
  // SendMessage returns only after the dialog has handled the close, and that handling may clear
  // the pointer through ForgetKeySpiritDlg. This is why the pointer is tested afresh below and not
  // kept in a local.
  if (IsLive(m_pKeySpiritDlg)) m_pKeySpiritDlg->SendMessage(WM_CLOSE);
  if (m_pKeySpiritDlg) {
    // The window goes before its C++ object, so its last messages still reach a whole dialog.
    if (IsLive(m_pKeySpiritDlg)) m_pKeySpiritDlg->DestroyWindow();
    delete m_pKeySpiritDlg;
    m_pKeySpiritDlg = nullptr;
  }
}

// Same steps as CloseKeySpirit on the second pointer. The two dialogs open and close
// independently, although both use the one stored target and kind.
void CMainFrame::CloseOldKeySpirit() {
  if (IsLive(m_pOldKeySpiritDlg)) m_pOldKeySpiritDlg->SendMessage(WM_CLOSE);
  if (m_pOldKeySpiritDlg) {
    if (IsLive(m_pOldKeySpiritDlg)) m_pOldKeySpiritDlg->DestroyWindow();
    delete m_pOldKeySpiritDlg;
    m_pOldKeySpiritDlg = nullptr;
  }
}

void CMainFrame::ShowKeySpirit(const MSG* pMsg, CWnd* pTarget, int iKind) {
  CloseKeySpirit();
  RefreshIndicatorHotKeys();
  SetKeySpiritTarget(pTarget, iKind);
  // The maker is handed a live target or the frame, so a target without a window is exchanged here
  // before the dialog is built.
  if (!IsLive(m_pKeySpiritTarget)) SetKeySpiritTarget(static_cast<CWnd*>(nullptr), 6);
  // The first argument tells the maker which dialog is wanted: 0 for the one held in
  // m_pKeySpiritDlg, 1 for the one in m_pOldKeySpiritDlg. Without a maker the pointer stays null,
  // as CloseKeySpirit left it.
  if (Maker()) m_pKeySpiritDlg = Maker()(0, m_pKeySpiritTarget, m_nKeySpiritKind, pMsg, CRect(0, 0, 0, 0));
  if (IsLive(m_pKeySpiritDlg)) m_pKeySpiritDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::ShowKeySpiritEx(const T_KeySpiritRequest& Request) {
  MakeKeySpirit(Request);
  if (IsLive(m_pKeySpiritDlg)) m_pKeySpiritDlg->ShowWindow(SW_SHOW);
}

// Builds the dialog without showing it, which lets OpenKeySpirit move it first; ShowKeySpiritEx
// shows it straight away. The previous dialog is closed before the target changes, so it finishes
// with the target it was opened for.
void CMainFrame::MakeKeySpirit(const T_KeySpiritRequest& Request) {
  CloseKeySpirit();
  RefreshIndicatorHotKeys();
  SetKeySpiritTarget(Request.m_pTarget, Request.m_iKind);
  if (!IsLive(m_pKeySpiritTarget)) SetKeySpiritTarget(static_cast<CWnd*>(nullptr), 6);
  if (Maker()) m_pKeySpiritDlg = Maker()(0, m_pKeySpiritTarget, m_nKeySpiritKind, Request.m_pMsg, Request.m_rc);
}

void CMainFrame::ShowOldKeySpirit(const T_KeySpiritRequest& Request) {
  CloseOldKeySpirit();
  SetKeySpiritTarget(Request.m_pTarget, Request.m_iKind);
  if (!IsLive(m_pKeySpiritTarget)) SetKeySpiritTarget(static_cast<CWnd*>(nullptr), 6);
  if (Maker()) m_pOldKeySpiritDlg = Maker()(1, m_pKeySpiritTarget, m_nKeySpiritKind, Request.m_pMsg, Request.m_rc);
  // Shown without activation, so the window being typed into keeps the focus.
  if (IsLive(m_pOldKeySpiritDlg)) m_pOldKeySpiritDlg->ShowWindow(SW_SHOWNOACTIVATE);
}

// Reached from PreTranslateMessage and, with a MSG passed by pointer, from message 0xBC2. Each
// test that fails leaves the key alone, and the caller is not told whether a dialog was opened.
void CMainFrame::ProcessKeySpiritKey(MSG* pMsg) {
  if (!pMsg || pMsg->message != WM_KEYDOWN) return;
  if (GetKeyState(VK_CONTROL) < 0) return;
  // While a dialog object exists, further keys must not build another one: ShowKeySpirit would
  // close the first and lose what was typed into it.
  if (m_pKeySpiritDlg) return;
  if (IsExcludedKey(static_cast<int>(pMsg->wParam))) return;
  // keys typed into an edit that drives or holds back the spirit are that edit's
  if (DYNAMIC_DOWNCAST(CNoKeySpiritEdit, CWnd::FromHandlePermanent(pMsg->hwnd))) return;
  ShowKeySpirit(pMsg, GetKeySpiritTargetWnd(), m_nKeySpiritKind);
}

// FALSE covers both a key without a row and a row without an action, so PreTranslateMessage can go
// on and offer the key to the spirit.
BOOL CMainFrame::RunHotKeyAction(int iVirtualKey) {
  const T_HotKeyAction* a = FindHotKeyActionByVirtualKey(iVirtualKey);
  if (!a || !a->m_pfnAction) return FALSE;
  a->m_pfnAction();
  return TRUE;
}

BOOL CMainFrame::TakeKeyBeforeFocus(MSG* pMsg) {
  // F12 inside the trading panel (its pages are dialogs that take every key) hides it again
  if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F12 && GetKeyState(VK_CONTROL) >= 0 &&
      GetKeyState(VK_MENU) >= 0 && m_pContainerBar && m_pContainerBar->m_hWnd && pMsg->hwnd &&
      ::IsChild(m_pContainerBar->m_hWnd, pMsg->hwnd))
    return HideShownTradePanel() || RunHotKeyAction(VK_F12);
  // an open caption menu shows without taking the keys: Escape closes it,
  // whichever window has the focus
  if (!pMsg || pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_ESCAPE) return FALSE;
  // With no menu on show, Escape is not used up here and PreTranslateMessage goes on to its own
  // closing steps.
  if (!m_pPullDownDlg || !m_pPullDownDlg->m_hWnd || !m_pPullDownDlg->IsWindowVisible()) return FALSE;
  HideCaptionMenus();
  return TRUE;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN) return CNewMDIFrameWnd::PreTranslateMessage(pMsg);
  const int vk = static_cast<int>(pMsg->wParam);
  // F10 also arrives as WM_SYSKEYDOWN without Alt held, so alt can be true for it. The branches
  // that read alt name F4, F and F12, and F10 still reaches the hot-key table.
  const bool alt = GetKeyState(VK_MENU) < 0 || pMsg->message == WM_SYSKEYDOWN;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // Alt wins when Ctrl is held as well: the frame closes, not the page. Ctrl+F4 is used up even on
  // the resident page, where nothing is closed.
  if (vk == VK_F4 && (alt || ctrl)) {
    if (alt) {
      PostMessage(WM_CLOSE);
    } else if (CMPIChildFrame* f = GetActiveChildFrame(); f && !IsResidentPageFrame(f)) {
      RouteCommand(34501);
    }
    return TRUE;
  }
  // Ctrl+F opens the spirit directly because ProcessKeySpiritKey turns away keys typed with Ctrl.
  // Standing before the Alt+F test, it also takes Ctrl+Alt+F.
  if (vk == 'F' && ctrl) {
    ShowKeySpirit(pMsg, this, 6);
    return TRUE;
  }
  if (vk == VK_F12 && ctrl && !alt) {
    QuickOrderForActiveView();
    return TRUE;
  }
  if (vk == 'F' && alt) {
    PostMessage(WM_COMMAND, 32921);  // the formula manager
    return TRUE;
  }
  if (vk == VK_ESCAPE) {
    if (TakeKeyBeforeFocus(pMsg)) return TRUE;
    // Escape in a modeless window of ours (alarms, pages, tools) closes that
    // window, not the frame's page
    HWND top = pMsg->hwnd ? ::GetAncestor(pMsg->hwnd, GA_ROOT) : nullptr;
    // GetAncestor with GA_ROOT follows parents and not owners, so an owned pop-up is its own root
    // and differs from the frame. The spirit's dialog is left out because the next step closes it.
    if (top && top != m_hWnd && ::IsWindowVisible(top) && !(IsLive(m_pKeySpiritDlg) && top == m_pKeySpiritDlg->m_hWnd)) {
      ::PostMessage(top, WM_CLOSE, 0, 0);
      return TRUE;
    }
    if (IsLive(m_pKeySpiritDlg))
      m_pKeySpiritDlg->PostMessage(WM_CLOSE);
    else if (!s_pBarsPort || !s_pBarsPort->HideDrawLineBar())  // the shown drawing-line bar goes first
      PostBackCommand();
    return TRUE;
  }
  // F12 closes a shown trading panel, logged in or not (its command shows a logged-in one)
  if (vk == VK_F12 && !ctrl && !alt && HideShownTradePanel()) return TRUE;
  // A key with a hot-key action is used up here, so it never starts the spirit.
  if (RunHotKeyAction(vk)) return TRUE;
  // The key that opens the spirit is not swallowed: the same message still goes through the base
  // class afterwards.
  ProcessKeySpiritKey(pMsg);
  return CNewMDIFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CMainFrame::OnKeySpiritResult(CHotKey* pEntry, LPARAM) {
  if (!pEntry) return 0;
  // This method owns the entry. It is copied and freed before the switch, so no branch below has
  // to release it, even one that opens windows or closes the dialog that sent it.
  const CHotKey entry = *pEntry;
  delete pEntry;
  switch (static_cast<int>(entry.m_eHotKeyType)) {
    case 0: OnSelectMerch(entry.m_iParam1, entry.m_StrKey); break;
    case 1:
      // a short cut runs its hot-key action
      if (const T_HotKeyAction* a = FindHotKeyActionByKey(entry.m_StrKey); a && a->m_pfnAction) a->m_pfnAction();
      break;
    case 2: ShowBlockByName(entry.m_StrName, entry.m_iParam1); break;
    case 3: ShowIndicatorHotKey(entry); break;
    case 4: ShowBlockById(entry); break;
    default: break;
  }
  CWnd* target = GetKeySpiritTargetWnd();
  if (target && IsLive(m_pKeySpiritDlg) && m_pKeySpiritDlg->IsWindowVisible() && IsLive(target) &&
      target->IsWindowVisible())
    m_pKeySpiritDlg->SetFocus();
  SetFocus();
  return 0;
}

void CMainFrame::ShowBlockByName(const CString& StrName, int iKind) {
  T_BlockDesc desc;
  desc.m_eType = iKind;
  desc.m_iMarketId = -1;
  desc.m_StrBlockName = StrName;
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
  CBlockConfig::Instance()->GetBlocksByName(StrName, blocks);
  // The first block of that name supplies the merchs. A name without a block still opens the
  // report, with an empty list and market id -1.
  if (blocks.GetSize() > 0 && blocks[0])
    for (INT_PTR i = 0; i < blocks[0]->m_blockInfo.m_aSubMerchs.GetSize(); ++i)
      desc.m_aMerchs.Add(blocks[0]->m_blockInfo.m_aSubMerchs[i]);
  OpenBlockInReport(desc, true);
}

void CMainFrame::ShowBlockById(const CHotKey& Entry) {
  // a block list's entry carries its block's id (CBlockConfig::BuildHotKeyList)
  T_BlockDesc desc;
  desc.m_eType = T_BlockDesc::EBTBlockLogic;
  desc.m_StrBlockName = Entry.m_StrName;
  desc.m_iMarketId = Entry.m_iParam1;
  CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(Entry.m_iParam1);
  // Unlike ShowBlockByName, an unknown id opens nothing.
  if (!b) return;
  for (INT_PTR i = 0; i < b->m_blockInfo.m_aSubMerchs.GetSize(); ++i)
    desc.m_aMerchs.Add(b->m_blockInfo.m_aSubMerchs[i]);
  OpenBlockInReport(desc, true);
}

void CMainFrame::ShowIndicatorHotKey(const CHotKey& Entry) {
  if (!CheckIndexRight(Entry.m_StrKey, true)) return;
  CIoViewBase* view = FindOrCreateIoView(33352, false, false, false, false, false, false);
  if (!view) {
    // No such view could be found or made, so its page is opened and the search is repeated there.
    OpenViewPage(33352, nullptr, true);
    view = FindIoViewByCmd(33352, nullptr, false, false, -1);
  }
  if (!view) return;
  // A chart without a merch gets the first merch of the first market of the first breed. If that
  // chain is empty at some level the chart stays without one, and the method ends below without
  // adding the indicator.
  if (!view->GetIoViewMerch())
    if (CAbsCenterManager* c = GetCenterManager()) {
      CMerchManager& mm = c->GetMerchManager();
      CBreed* breed = mm.m_BreedListPtr.GetSize() > 0 ? mm.m_BreedListPtr[0] : nullptr;
      CMarket* market = breed && breed->m_MarketListPtr.GetSize() > 0 ? breed->m_MarketListPtr[0] : nullptr;
      if (market && market->m_MerchsPtr.GetSize() > 0) OnViewMerchChanged(view, market->m_MerchsPtr[0], nullptr);
    }
  CRect rc;
  view->GetClientRect(&rc);
  // A view with no height is not visible to the user, so the indicator is not put on it.
  if (rc.Height() < 1) return;
  if (!view->GetIoViewMerch()) return;
  // the indicator typed goes onto the chart
  if (s_pIndicatorPort) s_pIndicatorPort->AddIndicator(view, Entry.m_StrKey);
  view->ActivateIoView(CString());
}
