// The window-message entries of the class library's message maps
// (ON_WM_PAINT, ON_WM_SIZE, ... in MFC's shape and with MFC's handler
// signatures), ON_MESSAGE, ON_REGISTERED_MESSAGE, the thread-message entries
// and the control-notification forms (ON_BN_, ON_EN_, ON_LBN_, ON_CBN_,
// ON_STN_), with the notification codes.
//
// WM_CTLCOLORMSGBOX .. WM_CTLCOLORSTATIC all reach ON_WM_CTLCOLOR with the
// control kind (CTLCOLOR_EDIT, ...); a control gets them reflected through
// ON_WM_CTLCOLOR_REFLECT when its parent leaves them to it.
#pragma once

#include "CmdTarget.h"
#include "Controls.h"  // the notification codes the entries take

// ---- general entries -----------------------------------------------------------------------------
#define ON_MESSAGE(message, memberFxn)        \
  {(message), 0, 0, 0, AfxSig_l_w_l,          \
   {.pfn_l_w_l = static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn)}},
// nMessageVariable: a UINT that holds the number from RegisterWindowMessage.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                      \
  {0xC000, 0, 0, 0, (UINT_PTR)(const UINT*)(&(nMessageVariable)),               \
   {.pfn_l_w_l = static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn)}},
#define ON_THREAD_MESSAGE(message, memberFxn) \
  {(message), 0, 0, 0, AfxSig_thread_v_w_l,   \
   {.pfnThread_v_w_l = static_cast<void (CWinThread::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn)}},
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn)                          \
  {0xC000, 1, 0, 0, (UINT_PTR)(const UINT*)(&(nMessageVariable)),                          \
   {.pfnThread_v_w_l = static_cast<void (CWinThread::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn)}},

// ---- window messages -------------------------------------------------------------------------------
#define ON_WM_CREATE() \
  {WM_CREATE, 0, 0, 0, AfxSig_i_CREATE, {.pfn_i_CREATE = static_cast<int (CWnd::*)(LPCREATESTRUCT)>(&ThisClass::OnCreate)}},
#define ON_WM_NCCREATE() \
  {WM_NCCREATE, 0, 0, 0, AfxSig_b_CREATE, {.pfn_b_CREATE = static_cast<BOOL (CWnd::*)(LPCREATESTRUCT)>(&ThisClass::OnNcCreate)}},
#define ON_WM_DESTROY() \
  {WM_DESTROY, 0, 0, 0, AfxSig_v_v, {.pfn_v_v = static_cast<void (CWnd::*)()>(&ThisClass::OnDestroy)}},
#define ON_WM_NCDESTROY() \
  {WM_NCDESTROY, 0, 0, 0, AfxSig_v_v, {.pfn_v_v = static_cast<void (CWnd::*)()>(&ThisClass::OnNcDestroy)}},
#define ON_WM_PAINT() \
  {WM_PAINT, 0, 0, 0, AfxSig_v_v, {.pfn_v_v = static_cast<void (CWnd::*)()>(&ThisClass::OnPaint)}},
#define ON_WM_NCPAINT() \
  {WM_NCPAINT, 0, 0, 0, AfxSig_v_v, {.pfn_v_v = static_cast<void (CWnd::*)()>(&ThisClass::OnNcPaint)}},
#define ON_WM_CLOSE() \
  {WM_CLOSE, 0, 0, 0, AfxSig_v_v, {.pfn_v_v = static_cast<void (CWnd::*)()>(&ThisClass::OnClose)}},
#define ON_WM_MOUSELEAVE() \
  {WM_MOUSELEAVE, 0, 0, 0, AfxSig_v_v, {.pfn_v_v = static_cast<void (CWnd::*)()>(&ThisClass::OnMouseLeave)}},
#define ON_WM_NCMOUSELEAVE() \
  {WM_NCMOUSELEAVE, 0, 0, 0, AfxSig_v_v, {.pfn_v_v = static_cast<void (CWnd::*)()>(&ThisClass::OnNcMouseLeave)}},
#define ON_WM_CANCELMODE() \
  {WM_CANCELMODE, 0, 0, 0, AfxSig_v_v, {.pfn_v_v = static_cast<void (CWnd::*)()>(&ThisClass::OnCancelMode)}},
#define ON_WM_ENTERSIZEMOVE() \
  {WM_ENTERSIZEMOVE, 0, 0, 0, AfxSig_v_v, {.pfn_v_v = static_cast<void (CWnd::*)()>(&ThisClass::OnEnterSizeMove)}},
#define ON_WM_EXITSIZEMOVE() \
  {WM_EXITSIZEMOVE, 0, 0, 0, AfxSig_v_v, {.pfn_v_v = static_cast<void (CWnd::*)()>(&ThisClass::OnExitSizeMove)}},
#define ON_WM_SYSCOLORCHANGE() \
  {WM_SYSCOLORCHANGE, 0, 0, 0, AfxSig_v_v, {.pfn_v_v = static_cast<void (CWnd::*)()>(&ThisClass::OnSysColorChange)}},
#define ON_WM_SIZE() \
  {WM_SIZE, 0, 0, 0, AfxSig_v_u_ii, {.pfn_v_u_ii = static_cast<void (CWnd::*)(UINT, int, int)>(&ThisClass::OnSize)}},
#define ON_WM_MOVE() \
  {WM_MOVE, 0, 0, 0, AfxSig_v_ii, {.pfn_v_ii = static_cast<void (CWnd::*)(int, int)>(&ThisClass::OnMove)}},
#define ON_WM_TIMER() \
  {WM_TIMER, 0, 0, 0, AfxSig_v_up, {.pfn_v_up = static_cast<void (CWnd::*)(UINT_PTR)>(&ThisClass::OnTimer)}},
#define ON_WM_ERASEBKGND() \
  {WM_ERASEBKGND, 0, 0, 0, AfxSig_b_D, {.pfn_b_D = static_cast<BOOL (CWnd::*)(CDC*)>(&ThisClass::OnEraseBkgnd)}},
#define ON_WM_MOUSEMOVE() \
  {WM_MOUSEMOVE, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnMouseMove)}},
#define ON_WM_LBUTTONDOWN() \
  {WM_LBUTTONDOWN, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnLButtonDown)}},
#define ON_WM_LBUTTONUP() \
  {WM_LBUTTONUP, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnLButtonUp)}},
#define ON_WM_LBUTTONDBLCLK() \
  {WM_LBUTTONDBLCLK, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnLButtonDblClk)}},
#define ON_WM_RBUTTONDOWN() \
  {WM_RBUTTONDOWN, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnRButtonDown)}},
#define ON_WM_RBUTTONUP() \
  {WM_RBUTTONUP, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnRButtonUp)}},
#define ON_WM_RBUTTONDBLCLK() \
  {WM_RBUTTONDBLCLK, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnRButtonDblClk)}},
#define ON_WM_MBUTTONDOWN() \
  {WM_MBUTTONDOWN, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnMButtonDown)}},
#define ON_WM_MBUTTONUP() \
  {WM_MBUTTONUP, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnMButtonUp)}},
#define ON_WM_MBUTTONDBLCLK() \
  {WM_MBUTTONDBLCLK, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnMButtonDblClk)}},
#define ON_WM_MOUSEHOVER() \
  {WM_MOUSEHOVER, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnMouseHover)}},
#define ON_WM_NCMOUSEMOVE() \
  {WM_NCMOUSEMOVE, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcMouseMove)}},
#define ON_WM_NCMOUSEHOVER() \
  {WM_NCMOUSEHOVER, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcMouseHover)}},
#define ON_WM_NCLBUTTONDOWN() \
  {WM_NCLBUTTONDOWN, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcLButtonDown)}},
#define ON_WM_NCLBUTTONUP() \
  {WM_NCLBUTTONUP, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcLButtonUp)}},
#define ON_WM_NCLBUTTONDBLCLK() \
  {WM_NCLBUTTONDBLCLK, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcLButtonDblClk)}},
#define ON_WM_NCRBUTTONDOWN() \
  {WM_NCRBUTTONDOWN, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcRButtonDown)}},
#define ON_WM_NCRBUTTONUP() \
  {WM_NCRBUTTONUP, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcRButtonUp)}},
#define ON_WM_NCMBUTTONDOWN() \
  {WM_NCMBUTTONDOWN, 0, 0, 0, AfxSig_v_u_p, {.pfn_v_u_p = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnNcMButtonDown)}},
#define ON_WM_MOUSEWHEEL() \
  {WM_MOUSEWHEEL, 0, 0, 0, AfxSig_b_u_s_p, {.pfn_b_u_s_p = static_cast<BOOL (CWnd::*)(UINT, short, CPoint)>(&ThisClass::OnMouseWheel)}},
#define ON_WM_MOUSEHWHEEL() \
  {WM_MOUSEHWHEEL, 0, 0, 0, AfxSig_v_u_s_p, {.pfn_v_u_s_p = static_cast<void (CWnd::*)(UINT, short, CPoint)>(&ThisClass::OnMouseHWheel)}},
#define ON_WM_KEYDOWN() \
  {WM_KEYDOWN, 0, 0, 0, AfxSig_v_u_u_u, {.pfn_v_u_u_u = static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnKeyDown)}},
#define ON_WM_KEYUP() \
  {WM_KEYUP, 0, 0, 0, AfxSig_v_u_u_u, {.pfn_v_u_u_u = static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnKeyUp)}},
#define ON_WM_CHAR() \
  {WM_CHAR, 0, 0, 0, AfxSig_v_u_u_u, {.pfn_v_u_u_u = static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnChar)}},
#define ON_WM_SYSKEYDOWN() \
  {WM_SYSKEYDOWN, 0, 0, 0, AfxSig_v_u_u_u, {.pfn_v_u_u_u = static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnSysKeyDown)}},
#define ON_WM_SYSKEYUP() \
  {WM_SYSKEYUP, 0, 0, 0, AfxSig_v_u_u_u, {.pfn_v_u_u_u = static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnSysKeyUp)}},
#define ON_WM_SYSCHAR() \
  {WM_SYSCHAR, 0, 0, 0, AfxSig_v_u_u_u, {.pfn_v_u_u_u = static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnSysChar)}},
#define ON_WM_SETFOCUS() \
  {WM_SETFOCUS, 0, 0, 0, AfxSig_v_W, {.pfn_v_W = static_cast<void (CWnd::*)(CWnd*)>(&ThisClass::OnSetFocus)}},
#define ON_WM_KILLFOCUS() \
  {WM_KILLFOCUS, 0, 0, 0, AfxSig_v_W, {.pfn_v_W = static_cast<void (CWnd::*)(CWnd*)>(&ThisClass::OnKillFocus)}},
#define ON_WM_CAPTURECHANGED() \
  {WM_CAPTURECHANGED, 0, 0, 0, AfxSig_v_W_l, {.pfn_v_W = static_cast<void (CWnd::*)(CWnd*)>(&ThisClass::OnCaptureChanged)}},
#define ON_WM_SETCURSOR() \
  {WM_SETCURSOR, 0, 0, 0, AfxSig_b_W_u_u, {.pfn_b_W_u_u = static_cast<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(&ThisClass::OnSetCursor)}},
#define ON_WM_NCHITTEST() \
  {WM_NCHITTEST, 0, 0, 0, AfxSig_l_p, {.pfn_l_p = static_cast<LRESULT (CWnd::*)(CPoint)>(&ThisClass::OnNcHitTest)}},
#define ON_WM_NCCALCSIZE() \
  {WM_NCCALCSIZE, 0, 0, 0, AfxSig_v_b_NCCALC, {.pfn_v_b_NCCALC = static_cast<void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*)>(&ThisClass::OnNcCalcSize)}},
#define ON_WM_NCACTIVATE() \
  {WM_NCACTIVATE, 0, 0, 0, AfxSig_b_b, {.pfn_b_b = static_cast<BOOL (CWnd::*)(BOOL)>(&ThisClass::OnNcActivate)}},
#define ON_WM_GETMINMAXINFO() \
  {WM_GETMINMAXINFO, 0, 0, 0, AfxSig_v_MINMAX, {.pfn_v_MINMAX = static_cast<void (CWnd::*)(MINMAXINFO*)>(&ThisClass::OnGetMinMaxInfo)}},
#define ON_WM_SHOWWINDOW() \
  {WM_SHOWWINDOW, 0, 0, 0, AfxSig_v_b_u, {.pfn_v_b_u = static_cast<void (CWnd::*)(BOOL, UINT)>(&ThisClass::OnShowWindow)}},
#define ON_WM_HSCROLL() \
  {WM_HSCROLL, 0, 0, 0, AfxSig_v_u_u_SB, {.pfn_v_u_u_SB = static_cast<void (CWnd::*)(UINT, UINT, CScrollBar*)>(&ThisClass::OnHScroll)}},
#define ON_WM_VSCROLL() \
  {WM_VSCROLL, 0, 0, 0, AfxSig_v_u_u_SB, {.pfn_v_u_u_SB = static_cast<void (CWnd::*)(UINT, UINT, CScrollBar*)>(&ThisClass::OnVScroll)}},
#define ON_WM_CONTEXTMENU() \
  {WM_CONTEXTMENU, 0, 0, 0, AfxSig_v_W_p, {.pfn_v_W_p = static_cast<void (CWnd::*)(CWnd*, CPoint)>(&ThisClass::OnContextMenu)}},
#define ON_WM_CTLCOLOR() \
  {WM_CTLCOLOR, 0, 0, 0, AfxSig_hbr_D_W_u, {.pfn_hbr_D_W_u = static_cast<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(&ThisClass::OnCtlColor)}},
#define ON_WM_SYSCOMMAND() \
  {WM_SYSCOMMAND, 0, 0, 0, AfxSig_v_u_l, {.pfn_v_u_l = static_cast<void (CWnd::*)(UINT, LPARAM)>(&ThisClass::OnSysCommand)}},
#define ON_WM_ACTIVATE() \
  {WM_ACTIVATE, 0, 0, 0, AfxSig_v_u_W_b, {.pfn_v_u_W_b = static_cast<void (CWnd::*)(UINT, CWnd*, BOOL)>(&ThisClass::OnActivate)}},
#define ON_WM_MOUSEACTIVATE() \
  {WM_MOUSEACTIVATE, 0, 0, 0, AfxSig_i_W_u_u, {.pfn_i_W_u_u = static_cast<int (CWnd::*)(CWnd*, UINT, UINT)>(&ThisClass::OnMouseActivate)}},
#define ON_WM_WINDOWPOSCHANGING() \
  {WM_WINDOWPOSCHANGING, 0, 0, 0, AfxSig_v_POS, {.pfn_v_POS = static_cast<void (CWnd::*)(WINDOWPOS*)>(&ThisClass::OnWindowPosChanging)}},
#define ON_WM_WINDOWPOSCHANGED() \
  {WM_WINDOWPOSCHANGED, 0, 0, 0, AfxSig_v_POS, {.pfn_v_POS = static_cast<void (CWnd::*)(WINDOWPOS*)>(&ThisClass::OnWindowPosChanged)}},
#define ON_WM_ENABLE() \
  {WM_ENABLE, 0, 0, 0, AfxSig_v_b, {.pfn_v_b = static_cast<void (CWnd::*)(BOOL)>(&ThisClass::OnEnable)}},
#define ON_WM_ACTIVATEAPP() \
  {WM_ACTIVATEAPP, 0, 0, 0, AfxSig_v_b_dw, {.pfn_v_b_dw = static_cast<void (CWnd::*)(BOOL, DWORD)>(&ThisClass::OnActivateApp)}},
#define ON_WM_GETDLGCODE() \
  {WM_GETDLGCODE, 0, 0, 0, AfxSig_u_v, {.pfn_u_v = static_cast<UINT (CWnd::*)()>(&ThisClass::OnGetDlgCode)}},
#define ON_WM_MOVING() \
  {WM_MOVING, 0, 0, 0, AfxSig_v_u_pr, {.pfn_v_u_pr = static_cast<void (CWnd::*)(UINT, LPRECT)>(&ThisClass::OnMoving)}},
#define ON_WM_SIZING() \
  {WM_SIZING, 0, 0, 0, AfxSig_v_u_pr, {.pfn_v_u_pr = static_cast<void (CWnd::*)(UINT, LPRECT)>(&ThisClass::OnSizing)}},
#define ON_WM_SETTINGCHANGE() \
  {WM_SETTINGCHANGE, 0, 0, 0, AfxSig_v_u_sz, {.pfn_v_u_sz = static_cast<void (CWnd::*)(UINT, LPCTSTR)>(&ThisClass::OnSettingChange)}},
#define ON_WM_DRAWITEM() \
  {WM_DRAWITEM, 0, 0, 0, AfxSig_v_i_DRAW, {.pfn_v_i_DRAW = static_cast<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(&ThisClass::OnDrawItem)}},
#define ON_WM_MEASUREITEM() \
  {WM_MEASUREITEM, 0, 0, 0, AfxSig_v_i_MEASURE, {.pfn_v_i_MEASURE = static_cast<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(&ThisClass::OnMeasureItem)}},
#define ON_WM_INITMENUPOPUP() \
  {WM_INITMENUPOPUP, 0, 0, 0, AfxSig_v_M_u_b, {.pfn_v_M_u_b = static_cast<void (CWnd::*)(CMenu*, UINT, BOOL)>(&ThisClass::OnInitMenuPopup)}},
#define ON_WM_MENUCHAR() \
  {WM_MENUCHAR, 0, 0, 0, AfxSig_l_u_u_M, {.pfn_l_u_u_M = static_cast<LRESULT (CWnd::*)(UINT, UINT, CMenu*)>(&ThisClass::OnMenuChar)}},
#define ON_WM_INITMENU() \
  {WM_INITMENU, 0, 0, 0, AfxSig_v_M, {.pfn_v_M = static_cast<void (CWnd::*)(CMenu*)>(&ThisClass::OnInitMenu)}},
#define ON_WM_UNINITMENUPOPUP() \
  {WM_UNINITMENUPOPUP, 0, 0, 0, AfxSig_v_M_u, {.pfn_v_M_u = static_cast<void (CWnd::*)(CMenu*, UINT)>(&ThisClass::OnUnInitMenuPopup)}},
#define ON_WM_ENTERIDLE() \
  {WM_ENTERIDLE, 0, 0, 0, AfxSig_v_u_W, {.pfn_v_u_W = static_cast<void (CWnd::*)(UINT, CWnd*)>(&ThisClass::OnEnterIdle)}},
#define ON_WM_ENTERMENULOOP() \
  {WM_ENTERMENULOOP, 0, 0, 0, AfxSig_v_b, {.pfn_v_b = static_cast<void (CWnd::*)(BOOL)>(&ThisClass::OnEnterMenuLoop)}},
#define ON_WM_EXITMENULOOP() \
  {WM_EXITMENULOOP, 0, 0, 0, AfxSig_v_b, {.pfn_v_b = static_cast<void (CWnd::*)(BOOL)>(&ThisClass::OnExitMenuLoop)}},
#define ON_WM_MENUSELECT() \
  {WM_MENUSELECT, 0, 0, 0, AfxSig_v_u_u_hm, {.pfn_v_u_u_hm = static_cast<void (CWnd::*)(UINT, UINT, HMENU)>(&ThisClass::OnMenuSelect)}},
#define ON_WM_COPYDATA() \
  {WM_COPYDATA, 0, 0, 0, AfxSig_b_W_COPY, {.pfn_b_W_COPY = static_cast<BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*)>(&ThisClass::OnCopyData)}},
#define ON_WM_PARENTNOTIFY() \
  {WM_PARENTNOTIFY, 0, 0, 0, AfxSig_v_u_lp, {.pfn_v_u_l = static_cast<void (CWnd::*)(UINT, LPARAM)>(&ThisClass::OnParentNotify)}},
#define ON_WM_PRINTCLIENT() \
  {WM_PRINTCLIENT, 0, 0, 0, AfxSig_v_D_u, {.pfn_v_D_u = static_cast<void (CWnd::*)(CDC*, UINT)>(&ThisClass::OnPrintClient)}},
#define ON_WM_CTLCOLOR_REFLECT() \
  {WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0, AfxSig_hbr_D_u, {.pfn_hbr_D_u = static_cast<HBRUSH (CWnd::*)(CDC*, UINT)>(&ThisClass::CtlColor)}},
#define ON_WM_DRAWITEM_REFLECT() \
  {WM_DRAWITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_DRAW, {.pfn_v_DRAW = static_cast<void (CWnd::*)(LPDRAWITEMSTRUCT)>(&ThisClass::DrawItem)}},
#define ON_WM_MEASUREITEM_REFLECT() \
  {WM_MEASUREITEM + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_MEASURE, {.pfn_v_MEASURE = static_cast<void (CWnd::*)(LPMEASUREITEMSTRUCT)>(&ThisClass::MeasureItem)}},
#define ON_WM_HSCROLL_REFLECT() \
  {WM_HSCROLL + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_u_u, {.pfn_v_u_u = static_cast<void (CWnd::*)(UINT, UINT)>(&ThisClass::HScroll)}},
#define ON_WM_VSCROLL_REFLECT() \
  {WM_VSCROLL + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_u_u, {.pfn_v_u_u = static_cast<void (CWnd::*)(UINT, UINT)>(&ThisClass::VScroll)}},
#define ON_WM_PARENTNOTIFY_REFLECT() \
  {WM_PARENTNOTIFY + WM_REFLECT_BASE, 0, 0, 0, AfxSig_v_u_lp, {.pfn_v_u_l = static_cast<void (CWnd::*)(UINT, LPARAM)>(&ThisClass::ParentNotify)}},

// ---- control notifications ------------------------------------------------------------------------
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_ERRSPACE(id, memberFxn) ON_CONTROL(EN_ERRSPACE, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_LBN_ERRSPACE(id, memberFxn) ON_CONTROL(LBN_ERRSPACE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_ERRSPACE(id, memberFxn) ON_CONTROL(CBN_ERRSPACE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_STN_ENABLE(id, memberFxn) ON_CONTROL(STN_ENABLE, id, memberFxn)
#define ON_STN_DISABLE(id, memberFxn) ON_CONTROL(STN_DISABLE, id, memberFxn)
