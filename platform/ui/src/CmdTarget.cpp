// Command targets: the message map search, command routing and dispatch,
// CCmdUI and the wait cursor.
#include "CmdTarget.h"

#include "Wnd.h"

namespace {

// Null until AfxSetCmdUIMenuOps installs a table. Until then updates of menu items change nothing
// in the menu.
const AFX_CMDUI_MENU_OPS* g_menuOps = nullptr;
CMenu* (*g_menuFromHandle)(HMENU) = nullptr;
// Nesting depth of the wait cursor on this thread; the cursor below is the one replaced by the
// outermost BeginWaitCursor.
thread_local int t_waitCursor = 0;
thread_local HCURSOR t_cursorBeforeWait = nullptr;

}  // namespace

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// The root of the map chain: it has no entries and no base map, which ends the walk in OnCmdMsg.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, {.pfn = nullptr}}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

// The first match in table order wins, and both ends of the id range count. The table must end in
// an AfxSig_end entry, as no length is passed.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP_ENTRY* e, UINT nMsg, UINT nCode, UINT nID) {
  for (; e && e->nSig != AfxSig_end; ++e)
    if (e->nMessage == nMsg && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID) return e;
  return nullptr;
}

// nSig says which member of the mmf union holds the handler, so it must come from the same map
// entry. A handler without a result counts as having handled the command; one that returns FALSE
// lets the routing go on.
BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, const MessageMapFunctions& mmf, void* pExtra,
                       UINT_PTR nSig, AFX_CMDHANDLERINFO*) {
  BOOL bResult = TRUE;
  switch (nSig) {
    case AfxSigCmd_v:
      (pTarget->*mmf.pfnCmd_v_v)();
      break;
    case AfxSigCmd_b:
      bResult = (pTarget->*mmf.pfnCmd_b_v)();
      break;
    case AfxSigCmd_RANGE:
      (pTarget->*mmf.pfnCmd_v_u)(nID);
      break;
    case AfxSigCmd_EX:
      bResult = (pTarget->*mmf.pfnCmd_b_u)(nID);
      break;
    case AfxSigNotify_v:
    case AfxSigNotify_b:
    case AfxSigNotify_RANGE:
    case AfxSigNotify_EX: {
      auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
      if (!notify) return FALSE;
      if (nSig == AfxSigNotify_v) (pTarget->*mmf.pfnNotify_v_NMHDR_pl)(notify->pNMHDR, notify->pResult);
      else if (nSig == AfxSigNotify_b) bResult = (pTarget->*mmf.pfnNotify_b_NMHDR_pl)(notify->pNMHDR, notify->pResult);
      else if (nSig == AfxSigNotify_RANGE) (pTarget->*mmf.pfnNotify_v_u_NMHDR_pl)(nID, notify->pNMHDR, notify->pResult);
      else bResult = (pTarget->*mmf.pfnNotify_b_u_NMHDR_pl)(nID, notify->pNMHDR, notify->pResult);
      break;
    }
    case AfxSigCmdUI:
    case AfxSigCmdUI_RANGE: {
      auto* cmdUI = static_cast<CCmdUI*>(pExtra);
      if (!cmdUI) return FALSE;
      // An update handler passes the command on by setting this flag. It is cleared before the
      // call so an older value does not count, and again afterwards for the next target.
      cmdUI->m_bContinueRouting = FALSE;
      if (nSig == AfxSigCmdUI) (pTarget->*mmf.pfnCmdUI_v_C)(cmdUI);
      else (pTarget->*mmf.pfnCmdUI_v_C_u)(cmdUI, nID);
      bResult = !cmdUI->m_bContinueRouting;
      cmdUI->m_bContinueRouting = FALSE;
      break;
    }
    default:
      return FALSE;
  }
  (void)nCode;
  return bResult;
}

// nCode carries the message in its high word and the notification code in its low word; a high
// word of 0 stands for WM_COMMAND. CN_UPDATE_COMMAND_UI is compared whole and not split.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT code = static_cast<UINT>(nCode);
  UINT nMsg = 0;
  if (code != CN_UPDATE_COMMAND_UI) {
    nMsg = HIWORD(code);
    code = LOWORD(code);
  }
  if (nMsg == 0) nMsg = WM_COMMAND;
  // Walks from the most derived class to its bases. The first entry found settles the matter: if
  // its handler returns FALSE, the base maps are not searched for another.
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(map->lpEntries, nMsg, code, nID);
    if (!e && code == CN_UPDATE_COMMAND_UI) continue;
    if (!e) continue;
    // With pHandlerInfo the call only asks who would handle the command, and no handler runs.
    if (pHandlerInfo) {
      pHandlerInfo->pTarget = this;
      pHandlerInfo->pmf = e->pfn.pfn;
      return TRUE;
    }
    return AfxDispatchCmdMsg(this, nID, nCode, e->pfn, pExtra, e->nSig, pHandlerInfo);
  }
  return FALSE;
}

// Only the outermost call saves the old cursor. A nested one would save the wait cursor itself and
// EndWaitCursor could not get back.
void CCmdTarget::BeginWaitCursor() {
  if (t_waitCursor++ == 0) t_cursorBeforeWait = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

// A call without a matching BeginWaitCursor does nothing. If no cursor was set before, the arrow
// is used.
void CCmdTarget::EndWaitCursor() {
  if (t_waitCursor > 0 && --t_waitCursor == 0) ::SetCursor(t_cursorBeforeWait ? t_cursorBeforeWait : ::LoadCursorW(nullptr, IDC_ARROW));
}

// Puts the wait cursor back after something else changed it, without touching the nesting depth.
void CCmdTarget::RestoreWaitCursor() {
  if (t_waitCursor > 0) ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

// ---- CCmdUI ----------------------------------------------------------------------------------------------

namespace {
#define BM_GETCHECK_QT 0x00F0
#define BM_SETCHECK_QT 0x00F1
#define DLGC_BUTTON_QT 0x2000
#define DLGC_RADIOBUTTON_QT 0x0040
}  // namespace

void CCmdUI::Enable(BOOL bOn) {
  if (m_pMenu) {
    if (g_menuOps && g_menuOps->enable) g_menuOps->enable(this, bOn);
  } else if (m_pOther) {
    // a control losing its enabled state while it has the focus gives the
    // focus to the next control first
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
      if (CWnd* parent = m_pOther->GetParent()) ::SendMessageW(parent->m_hWnd, WM_NEXTDLGCTL, 0, FALSE);
    }
    m_pOther->EnableWindow(bOn);
  }
  // Set whether the item was enabled or disabled: it tells DoUpdate that a decision was made.
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu) {
    if (g_menuOps && g_menuOps->setCheck) g_menuOps->setCheck(this, nCheck);
  } else if (m_pOther) {
    // Only a control that reports itself as a button is sent the check message.
    if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON_QT) m_pOther->SendMessage(BM_SETCHECK_QT, static_cast<WPARAM>(nCheck));
  }
}

void CCmdUI::SetRadio(BOOL bOn) {
  if (m_pMenu) {
    if (g_menuOps && g_menuOps->setRadio) g_menuOps->setRadio(this, bOn);
    return;
  }
  // A control has no separate radio mark, so its check state is set.
  SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText) {
  if (m_pMenu) {
    if (g_menuOps && g_menuOps->setText) g_menuOps->setText(this, lpszText);
  } else if (m_pOther) {
    // only when it differs, so the control does not flicker
    CString old;
    m_pOther->GetWindowText(old);
    if (old != CString(lpszText ? lpszText : u"")) m_pOther->SetWindowText(lpszText);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // separators and the like
  m_bEnableChanged = FALSE;
  BOOL bResult = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
  // The update handler did not call Enable, or there was none. The second OnCmdMsg passes info, so
  // it only looks for a command handler and does not run the command. Without one the item is
  // disabled.
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    if (!pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info)) Enable(FALSE);
  }
  return bResult;
}

void AfxSetCmdUIMenuOps(const AFX_CMDUI_MENU_OPS* ops) { g_menuOps = ops; }
void AfxSetMenuFromHandle(CMenu* (*fromHandle)(HMENU)) { g_menuFromHandle = fromHandle; }
// Null for a null menu and as long as no lookup function has been installed.
CMenu* AfxMenuFromHandle(HMENU hMenu) { return (g_menuFromHandle && hMenu) ? g_menuFromHandle(hMenu) : nullptr; }
