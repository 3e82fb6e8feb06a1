// Dialogs: templates in dialog units (the DLGTEMPLATE and DLGTEMPLATEEX
// layouts, from resources or built in memory), the dialog window class
// "#32770" with DefDlgProc, modeless and modal creation, EndDialog, and the
// dialog manager (IsDialogMessage: Tab and Shift+Tab over WS_TABSTOP
// controls, arrow keys within a WS_GROUP group, Enter to the default push
// button, Escape to IDCANCEL, mnemonics, keyboard cues).
//
// Dialog units come from fixed base units: 6 x 12 pixels for the template
// font "宋体" 9 pt (other sizes scale with the point size), so a template
// lays out the same on every machine; the template's font itself is made by
// the layer's font rules.
//
// Creation: the dialog is made hidden with the template's style, each
// control is created in template order (so the template order is the tab
// order), gets WM_SETFONT with the dialog's font, then the dialog gets
// WM_INITDIALOG (wParam: the first tab-stop control, which takes the focus
// when the dialog procedure answers TRUE) and is shown when the template has
// WS_VISIBLE. A control that cannot be created (an unknown class) fails the
// whole dialog unless the template has DS_NOFAILCREATE.
//
// The modal functions disable the owner while the dialog runs, send it
// WM_ENTERIDLE (MSGF_DIALOGBOX) when the queue is empty, enable it again
// before the dialog goes, and return EndDialog's code.
#pragma once

#include "WindowInput.h"
#include "WindowManager.h"

// ---- templates ---------------------------------------------------------------------------------------
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

#pragma pack(push, 2)
typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
} DLGTEMPLATE, *LPDLGTEMPLATEW, *LPDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;

typedef struct {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
} DLGITEMTEMPLATE, *LPDLGITEMTEMPLATEW, *PDLGITEMTEMPLATE;
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18, "DLGTEMPLATE layout");
static_assert(sizeof(DLGITEMTEMPLATE) == 18, "DLGITEMTEMPLATE layout");

// ---- the dialog window ---------------------------------------------------------------------------------
#define WC_DIALOG u"#32770"
#define DLGWINDOWEXTRA 30
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
#define DC_HASDEFID 0x534B

// WM_GETDLGCODE answers
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1

// keyboard cues
#define UIS_SET 1
#define UIS_CLEAR 2
#define UIS_INITIALIZE 3
#define UISF_HIDEFOCUS 0x1
#define UISF_HIDEACCEL 0x2
#define UISF_ACTIVE 0x4

#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11
#endif
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// The button messages and styles the dialog manager uses (the button class
// answers them).
#ifndef BM_GETCHECK
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7
#endif
#ifndef BST_UNCHECKED
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#endif
#ifndef BS_PUSHBUTTON
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_USERBUTTON 0x00000008L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_PUSHBOX 0x0000000AL
#define BS_OWNERDRAW 0x0000000BL
#define BS_TYPEMASK 0x0000000FL
#endif
#ifndef SS_NOPREFIX
#define SS_NOPREFIX 0x00000080L
#endif
#ifndef EM_SETSEL
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#endif

#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#endif

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// ---- creation ---------------------------------------------------------------------------------------------
HWND CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam);
HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam);
inline HWND CreateDialogW(HINSTANCE h, LPCWSTR name, HWND parent, DLGPROC proc) {
  return CreateDialogParamW(h, name, parent, proc, 0);
}
inline HWND CreateDialogIndirectW(HINSTANCE h, LPCDLGTEMPLATEW t, HWND parent, DLGPROC proc) {
  return CreateDialogIndirectParamW(h, t, parent, proc, 0);
}
// -1 when the dialog cannot be made.
INT_PTR DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam);
INT_PTR DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam);
inline INT_PTR DialogBoxW(HINSTANCE h, LPCWSTR name, HWND parent, DLGPROC proc) {
  return DialogBoxParamW(h, name, parent, proc, 0);
}
inline INT_PTR DialogBoxIndirectW(HINSTANCE h, LPCDLGTEMPLATEW t, HWND parent, DLGPROC proc) {
  return DialogBoxIndirectParamW(h, t, parent, proc, 0);
}
// Ends a modal dialog's loop with nResult (the dialog is hidden; the modal
// function destroys it). For a modeless dialog it only records the result.
BOOL EndDialog(HWND hDlg, INT_PTR nResult);
LRESULT DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
#define CreateDialogParam CreateDialogParamW
#define CreateDialogIndirectParam CreateDialogIndirectParamW
#define CreateDialog CreateDialogW
#define CreateDialogIndirect CreateDialogIndirectW
#define DialogBoxParam DialogBoxParamW
#define DialogBoxIndirectParam DialogBoxIndirectParamW
#define DialogBox DialogBoxW
#define DialogBoxIndirect DialogBoxIndirectW
#define DefDlgProc DefDlgProcW

// ---- dialog units ------------------------------------------------------------------------------------------
// MAKELONG(6, 12): the base units of "宋体" 9 pt.
LONG GetDialogBaseUnits();
// The dialog's own base units (its template font's).
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);

// ---- the dialog manager ------------------------------------------------------------------------------------
// TRUE when the message was for the dialog (or one of its controls) and has
// been handled: keyboard navigation, or else translated and dispatched.
BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg);
#define IsDialogMessage IsDialogMessageW
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
// Checks nIDCheckButton and clears the other buttons of the range.
BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);

// ---- the layer's functions ------------------------------------------------------------------------------------
// The parsed form of a template (either layout), for tests and for code that
// builds templates.
struct QtDialogItem {
  DWORD style = 0, exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  std::u16string className;  // ordinals become "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"
  std::u16string text;
  WORD textOrdinal = 0;  // nonzero: the text is a resource ordinal
  std::vector<BYTE> creationData;
};
struct QtDialogTemplate {
  bool extended = false;
  DWORD style = 0, exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::u16string menu;  // "#id" for an ordinal
  std::u16string className;
  std::u16string caption;
  WORD pointSize = 0, weight = 0;
  BYTE italic = 0, charset = 0;
  std::u16string face;
  std::vector<QtDialogItem> items;
};
// False (with a reason) for a template that is cut short or malformed.
bool QtParseDialogTemplate(const void* data, size_t size, QtDialogTemplate* out, std::u16string* error = nullptr);
// A DLGTEMPLATEEX image of a parsed template (what the resource compiler writes).
std::vector<BYTE> QtBuildDialogTemplate(const QtDialogTemplate& t);
// The base units (x, y) of a template font of pointSize points.
SIZE QtDialogBaseUnits(int pointSize);
// A dialog from a parsed template (modeless, as CreateDialogIndirectParam).
HWND QtCreateDialogFromTemplate(HINSTANCE hInst, const QtDialogTemplate& t, HWND parent, DLGPROC proc, LPARAM param);
// Why the calling thread's last dialog creation failed (or a control of a
// DS_NOFAILCREATE template was left out): "cannot create control 1001 of
// class \"Grid\"", "no dialog template 130", ...
std::u16string QtLastDialogError();
