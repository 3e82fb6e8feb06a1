// The class library's command targets: CCmdTarget with its message map,
// command routing through OnCmdMsg, CCmdUI for the update handlers, and the
// message map's tables and macros (DECLARE_MESSAGE_MAP, BEGIN_MESSAGE_MAP,
// END_MESSAGE_MAP, ON_COMMAND, ON_COMMAND_RANGE, ON_UPDATE_COMMAND_UI,
// ON_NOTIFY, ON_CONTROL and their forms). The window-message entries
// (ON_WM_...) are in MessageMap.h.
//
// A map's entries are searched in the class chain's order: the class's own
// table, then its base class's, up to CCmdTarget. Each entry keeps its
// handler in a union member of the handler's exact type, chosen by the
// entry's signature, so a handler is always called through the type it was
// declared with.
#pragma once

#include "AfxObject.h"
#include "WindowManager.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CWinThread;
class CDC;
class CMenu;
class CScrollBar;

// ---- command codes ---------------------------------------------------------------------
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-100))
#define CN_OLECOMMAND ((UINT)(-101))
#define CN_OLE_UNREGISTER ((UINT)(-102))
#define WM_REFLECT_BASE 0xBC00

// ---- handler signatures ---------------------------------------------------------------------
enum AfxSig : UINT_PTR {
  AfxSig_end = 0,
  // commands (CCmdTarget members)
  AfxSigCmd_v,        // void ()
  AfxSigCmd_b,        // BOOL ()
  AfxSigCmd_RANGE,    // void (UINT)
  AfxSigCmd_EX,       // BOOL (UINT)
  AfxSigCmdUI,        // void (CCmdUI*)
  AfxSigCmdUI_RANGE,  // void (CCmdUI*, UINT)
  AfxSigNotify_v,     // void (NMHDR*, LRESULT*)
  AfxSigNotify_b,     // BOOL (NMHDR*, LRESULT*)
  AfxSigNotify_RANGE, // void (UINT, NMHDR*, LRESULT*)
  AfxSigNotify_EX,    // BOOL (UINT, NMHDR*, LRESULT*)
  // window messages (CWnd members)
  AfxSig_l_w_l,       // LRESULT (WPARAM, LPARAM)
  AfxSig_v_v,         // void ()
  AfxSig_i_CREATE,    // int (LPCREATESTRUCT)
  AfxSig_b_CREATE,    // BOOL (LPCREATESTRUCT)
  AfxSig_v_u_ii,      // void (UINT, int, int)          WM_SIZE
  AfxSig_v_ii,        // void (int, int)                WM_MOVE
  AfxSig_v_up,        // void (UINT_PTR)                WM_TIMER
  AfxSig_b_D,         // BOOL (CDC*)                    WM_ERASEBKGND
  AfxSig_v_u_p,       // void (UINT, CPoint)            mouse
  AfxSig_b_u_s_p,     // BOOL (UINT, short, CPoint)     WM_MOUSEWHEEL
  AfxSig_v_u_s_p,     // void (UINT, short, CPoint)     WM_MOUSEHWHEEL
  AfxSig_v_u_u_u,     // void (UINT, UINT, UINT)        keys
  AfxSig_v_W,         // void (CWnd*) from wParam       WM_SETFOCUS
  AfxSig_v_W_l,       // void (CWnd*) from lParam       WM_CAPTURECHANGED
  AfxSig_b_W_u_u,     // BOOL (CWnd*, UINT, UINT)       WM_SETCURSOR
  AfxSig_l_p,         // LRESULT (CPoint)               WM_NCHITTEST
  AfxSig_v_b_NCCALC,  // void (BOOL, NCCALCSIZE_PARAMS*)
  AfxSig_b_b,         // BOOL (BOOL)                    WM_NCACTIVATE
  AfxSig_v_MINMAX,    // void (MINMAXINFO*)
  AfxSig_v_b_u,       // void (BOOL, UINT)              WM_SHOWWINDOW
  AfxSig_v_u_u_SB,    // void (UINT, UINT, CScrollBar*) WM_HSCROLL
  AfxSig_v_W_p,       // void (CWnd*, CPoint)           WM_CONTEXTMENU
  AfxSig_hbr_D_W_u,   // HBRUSH (CDC*, CWnd*, UINT)     WM_CTLCOLOR
  AfxSig_hbr_D_u,     // HBRUSH (CDC*, UINT)            reflected WM_CTLCOLOR
  AfxSig_v_u_l,       // void (UINT, LPARAM)            WM_SYSCOMMAND
  AfxSig_v_u_W_b,     // void (UINT, CWnd*, BOOL)       WM_ACTIVATE
  AfxSig_i_W_u_u,     // int (CWnd*, UINT, UINT)        WM_MOUSEACTIVATE
  AfxSig_v_POS,       // void (WINDOWPOS*)
  AfxSig_v_b,         // void (BOOL)                    WM_ENABLE
  AfxSig_v_b_dw,      // void (BOOL, DWORD)             WM_ACTIVATEAPP
  AfxSig_u_v,         // UINT ()                        WM_GETDLGCODE
  AfxSig_v_u_pr,      // void (UINT, LPRECT)            WM_MOVING, WM_SIZING
  AfxSig_v_u_sz,      // void (UINT, LPCTSTR)           WM_SETTINGCHANGE
  AfxSig_v_i_DRAW,    // void (int, LPDRAWITEMSTRUCT)
  AfxSig_v_i_MEASURE, // void (int, LPMEASUREITEMSTRUCT)
  AfxSig_v_DRAW,      // void (LPDRAWITEMSTRUCT)        reflected
  AfxSig_v_MEASURE,   // void (LPMEASUREITEMSTRUCT)     reflected
  AfxSig_v_u_u,       // void (UINT, UINT)              reflected scrolling
  AfxSig_v_M_u_b,     // void (CMenu*, UINT, BOOL)      WM_INITMENUPOPUP
  AfxSig_v_u_u_hm,    // void (UINT, UINT, HMENU)       WM_MENUSELECT
  AfxSig_b_W_COPY,    // BOOL (CWnd*, COPYDATASTRUCT*)  WM_COPYDATA
  AfxSig_v_u_lp,      // void (UINT, LPARAM)            WM_PARENTNOTIFY (low word)
  AfxSig_v_D_u,       // void (CDC*, UINT)              WM_PRINTCLIENT
  AfxSig_l_u_u_M,     // LRESULT (UINT, UINT, CMenu*)   WM_MENUCHAR
  AfxSig_v_M,         // void (CMenu*)                  WM_INITMENU
  AfxSig_v_M_u,       // void (CMenu*, UINT)            WM_UNINITMENUPOPUP
  AfxSig_v_u_W,       // void (UINT, CWnd*)             WM_ENTERIDLE
  // thread messages (CWinThread members)
  AfxSig_thread_v_w_l,  // void (WPARAM, LPARAM)
};

typedef void (CCmdTarget::*AFX_PMSG)();
typedef void (CWnd::*AFX_PMSGW)();
typedef void (CWinThread::*AFX_PMSGT)();

union MessageMapFunctions {
  AFX_PMSG pfn;
  // commands
  void (CCmdTarget::*pfnCmd_v_v)();
  BOOL (CCmdTarget::*pfnCmd_b_v)();
  void (CCmdTarget::*pfnCmd_v_u)(UINT);
  BOOL (CCmdTarget::*pfnCmd_b_u)(UINT);
  void (CCmdTarget::*pfnCmdUI_v_C)(CCmdUI*);
  void (CCmdTarget::*pfnCmdUI_v_C_u)(CCmdUI*, UINT);
  void (CCmdTarget::*pfnNotify_v_NMHDR_pl)(NMHDR*, LRESULT*);
  BOOL (CCmdTarget::*pfnNotify_b_NMHDR_pl)(NMHDR*, LRESULT*);
  void (CCmdTarget::*pfnNotify_v_u_NMHDR_pl)(UINT, NMHDR*, LRESULT*);
  BOOL (CCmdTarget::*pfnNotify_b_u_NMHDR_pl)(UINT, NMHDR*, LRESULT*);
  // window messages
  LRESULT (CWnd::*pfn_l_w_l)(WPARAM, LPARAM);
  void (CWnd::*pfn_v_v)();
  int (CWnd::*pfn_i_CREATE)(LPCREATESTRUCT);
  BOOL (CWnd::*pfn_b_CREATE)(LPCREATESTRUCT);
  void (CWnd::*pfn_v_u_ii)(UINT, int, int);
  void (CWnd::*pfn_v_ii)(int, int);
  void (CWnd::*pfn_v_up)(UINT_PTR);
  BOOL (CWnd::*pfn_b_D)(CDC*);
  void (CWnd::*pfn_v_u_p)(UINT, CPoint);
  BOOL (CWnd::*pfn_b_u_s_p)(UINT, short, CPoint);
  void (CWnd::*pfn_v_u_s_p)(UINT, short, CPoint);
  void (CWnd::*pfn_v_u_u_u)(UINT, UINT, UINT);
  void (CWnd::*pfn_v_W)(CWnd*);
  BOOL (CWnd::*pfn_b_W_u_u)(CWnd*, UINT, UINT);
  LRESULT (CWnd::*pfn_l_p)(CPoint);
  void (CWnd::*pfn_v_b_NCCALC)(BOOL, NCCALCSIZE_PARAMS*);
  BOOL (CWnd::*pfn_b_b)(BOOL);
  void (CWnd::*pfn_v_MINMAX)(MINMAXINFO*);
  void (CWnd::*pfn_v_b_u)(BOOL, UINT);
  void (CWnd::*pfn_v_u_u_SB)(UINT, UINT, CScrollBar*);
  void (CWnd::*pfn_v_W_p)(CWnd*, CPoint);
  HBRUSH (CWnd::*pfn_hbr_D_W_u)(CDC*, CWnd*, UINT);
  HBRUSH (CWnd::*pfn_hbr_D_u)(CDC*, UINT);
  void (CWnd::*pfn_v_u_l)(UINT, LPARAM);
  void (CWnd::*pfn_v_u_W_b)(UINT, CWnd*, BOOL);
  int (CWnd::*pfn_i_W_u_u)(CWnd*, UINT, UINT);
  void (CWnd::*pfn_v_POS)(WINDOWPOS*);
  void (CWnd::*pfn_v_b)(BOOL);
  void (CWnd::*pfn_v_b_dw)(BOOL, DWORD);
  UINT (CWnd::*pfn_u_v)();
  void (CWnd::*pfn_v_u_pr)(UINT, LPRECT);
  void (CWnd::*pfn_v_u_sz)(UINT, LPCTSTR);
  void (CWnd::*pfn_v_i_DRAW)(int, LPDRAWITEMSTRUCT);
  void (CWnd::*pfn_v_i_MEASURE)(int, LPMEASUREITEMSTRUCT);
  void (CWnd::*pfn_v_DRAW)(LPDRAWITEMSTRUCT);
  void (CWnd::*pfn_v_MEASURE)(LPMEASUREITEMSTRUCT);
  void (CWnd::*pfn_v_u_u)(UINT, UINT);
  void (CWnd::*pfn_v_M_u_b)(CMenu*, UINT, BOOL);
  void (CWnd::*pfn_v_u_u_hm)(UINT, UINT, HMENU);
  BOOL (CWnd::*pfn_b_W_COPY)(CWnd*, COPYDATASTRUCT*);
  void (CWnd::*pfn_v_D_u)(CDC*, UINT);
  LRESULT (CWnd::*pfn_l_u_u_M)(UINT, UINT, CMenu*);
  void (CWnd::*pfn_v_M)(CMenu*);
  void (CWnd::*pfn_v_M_u)(CMenu*, UINT);
  void (CWnd::*pfn_v_u_W)(UINT, CWnd*);
  // thread messages
  void (CWinThread::*pfnThread_v_w_l)(WPARAM, LPARAM);
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;   // the message (WM_COMMAND, WM_NOTIFY, ... or 0xC000 for a registered one)
  UINT nCode;      // control or notification code
  UINT nID;        // control id (0 for window messages)
  UINT nLastID;    // the last id of a range
  UINT_PTR nSig;   // the signature (AfxSig), or the address of a registered message's number
  MessageMapFunctions pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// What OnCmdMsg fills in when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG pmf;
};

// pExtra of WM_NOTIFY routing.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// lParam of a reflected WM_CTLCOLOR.
struct AFX_CTLCOLOR {
  HWND hWnd;
  HDC hDC;
  UINT nCtlType;
};

#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
#define CTLCOLOR_MAX 7

#define afx_msg
#define AFX_MSG_CALL

#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
  virtual const AFX_MSGMAP* GetMessageMap() const;

#ifndef PASCAL
#define PASCAL
#endif

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                               \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }          \
  const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() {                                    \
    using ThisClass [[maybe_unused]] = theClass;                                              \
    using TheBaseClass = baseClass;                                                           \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                     \
  {0, 0, 0, 0, AfxSig_end, {.pfn = nullptr}}                                                  \
  }                                                                                           \
  ;                                                                                           \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                         \
  }

// ---- command entries --------------------------------------------------------------------------
#define ON_COMMAND(id, memberFxn)                                              \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_v,                \
   {.pfnCmd_v_v = static_cast<void (CCmdTarget::*)()>(&ThisClass::memberFxn)}},
#define ON_COMMAND_EX(id, memberFxn)                                           \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_EX,               \
   {.pfnCmd_b_u = static_cast<BOOL (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn)}},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_RANGE,        \
   {.pfnCmd_v_u = static_cast<void (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn)}},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                             \
  {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_EX,           \
   {.pfnCmd_b_u = static_cast<BOOL (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn)}},
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                    \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(id), AfxSigCmdUI,      \
   {.pfnCmdUI_v_C = static_cast<void (CCmdTarget::*)(CCmdUI*)>(&ThisClass::memberFxn)}},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                      \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(idLast), AfxSigCmdUI,  \
   {.pfnCmdUI_v_C = static_cast<void (CCmdTarget::*)(CCmdUI*)>(&ThisClass::memberFxn)}},
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                  \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigNotify_v, \
   {.pfnNotify_v_NMHDR_pl = static_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(&ThisClass::memberFxn)}},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                        \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigNotify_RANGE, \
   {.pfnNotify_v_u_NMHDR_pl = static_cast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(&ThisClass::memberFxn)}},
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                   \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigNotify_EX,   \
   {.pfnNotify_b_u_NMHDR_pl = static_cast<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(&ThisClass::memberFxn)}},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                      \
  {WM_NOTIFY, (WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigNotify_EX, \
   {.pfnNotify_b_u_NMHDR_pl = static_cast<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(&ThisClass::memberFxn)}},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                   \
  {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(wNotifyCode), 0, 0, AfxSigNotify_v,     \
   {.pfnNotify_v_NMHDR_pl = static_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(&ThisClass::memberFxn)}},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                \
  {WM_NOTIFY + WM_REFLECT_BASE, (WORD)(int)(wNotifyCode), 0, 0, AfxSigNotify_b,     \
   {.pfnNotify_b_NMHDR_pl = static_cast<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(&ThisClass::memberFxn)}},
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                      \
  {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSigCmd_v,            \
   {.pfnCmd_v_v = static_cast<void (CCmdTarget::*)()>(&ThisClass::memberFxn)}},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                        \
  {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSigCmd_RANGE,    \
   {.pfnCmd_v_u = static_cast<void (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn)}},
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                  \
  {WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSigCmd_v,            \
   {.pfnCmd_v_v = static_cast<void (CCmdTarget::*)()>(&ThisClass::memberFxn)}},
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                               \
  {WM_COMMAND + WM_REFLECT_BASE, (WORD)(wNotifyCode), 0, 0, AfxSigCmd_b,            \
   {.pfnCmd_b_v = static_cast<BOOL (CCmdTarget::*)()>(&ThisClass::memberFxn)}},

// ---- CCmdTarget --------------------------------------------------------------------------------------
class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget() = default;
  ~CCmdTarget() override = default;

  // Routes a command (nCode CN_COMMAND, CN_UPDATE_COMMAND_UI, a control
  // notification, or MAKELONG(code, WM_NOTIFY) with an AFX_NOTIFY in pExtra)
  // to this object's handler. With pHandlerInfo it only reports whether a
  // handler exists.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

  // The first entry of the class chain for a message, code and id (id within
  // the entry's range), or null.
  static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID);

  DECLARE_MESSAGE_MAP()
};

// Calls a command handler by its signature.
BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, const MessageMapFunctions& mmf, void* pExtra,
                       UINT_PTR nSig, AFX_CMDHANDLERINFO* pHandlerInfo);

// ---- CCmdUI ------------------------------------------------------------------------------------------------
class CCmdUI {
 public:
  UINT m_nID = 0;
  UINT m_nIndex = 0;           // menu item or other index
  CMenu* m_pMenu = nullptr;    // a menu item's menu
  CMenu* m_pSubMenu = nullptr; // a popup's sub-menu
  CWnd* m_pOther = nullptr;    // a control or bar
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  UINT m_nIndexMax = 0;
  CMenu* m_pParentMenu = nullptr;

  CCmdUI() = default;
  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);  // 0 unchecked, 1 checked, 2 indeterminate
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);
  void ContinueRouting() { m_bContinueRouting = TRUE; }
  // Calls the update handler; with bDisableIfNoHndler a command without a
  // handler is disabled. TRUE when a handler took it.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// How CCmdUI acts on menu items; the menus install it.
struct AFX_CMDUI_MENU_OPS {
  void (*enable)(CCmdUI* cmdUI, BOOL bOn);
  void (*setCheck)(CCmdUI* cmdUI, int nCheck);
  void (*setRadio)(CCmdUI* cmdUI, BOOL bOn);
  void (*setText)(CCmdUI* cmdUI, LPCTSTR lpszText);
};
void AfxSetCmdUIMenuOps(const AFX_CMDUI_MENU_OPS* ops);
// How a message handler gets a CMenu for an HMENU (WM_INITMENUPOPUP); the
// menus install it (null until then).
void AfxSetMenuFromHandle(CMenu* (*fromHandle)(HMENU));
CMenu* AfxMenuFromHandle(HMENU hMenu);
