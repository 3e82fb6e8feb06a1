// The tool-bar control "ToolbarWindow32": a row (or rows) of buttons with
// pictures from image lists (normal, hot, disabled), check and group
// buttons, drop-down buttons (TBN_DROPDOWN), separators, wrapping, flat and
// list styles, hot tracking and custom draw (NM_CUSTOMDRAW with
// NMTBCUSTOMDRAW). Buttons report WM_COMMAND (id, BN_CLICKED, the tool bar)
// to the window set with TB_SETPARENT, else to the parent. CToolBarCtrl is
// the class library's wrapper. The common-control styles and messages
// shared by the bar controls live here too.
#pragma once

#include "Controls.h"
#include "ImageList.h"
#include "Wnd.h"

#define TOOLBARCLASSNAMEW u"ToolbarWindow32"
#define TOOLBARCLASSNAME TOOLBARCLASSNAMEW

// ---- common-control styles and messages of the bars ------------------------------------------
#define CCS_TOP 0x00000001L
// The low two bits act as a small field and not as separate flags: CCS_BOTTOM (3) is CCS_TOP (1)
// plus CCS_NOMOVEY (2). Compare (style & 3) with the wanted value, since style & CCS_TOP is also
// non-zero for a bottom bar.
#define CCS_NOMOVEY 0x00000002L
#define CCS_BOTTOM 0x00000003L
#define CCS_NORESIZE 0x00000004L
#define CCS_NOPARENTALIGN 0x00000008L
#define CCS_ADJUSTABLE 0x00000020L
#define CCS_NODIVIDER 0x00000040L
#define CCS_VERT 0x00000080L
// The same field turned by CCS_VERT: left is 0x81, right 0x83 and CCS_NOMOVEX 0x82.
#define CCS_LEFT (CCS_VERT | CCS_TOP)
#define CCS_RIGHT (CCS_VERT | CCS_BOTTOM)
#define CCS_NOMOVEX (CCS_VERT | CCS_NOMOVEY)

// Messages with one meaning across the bar controls. They lie apart from the WM_USER offsets,
// which each control numbers for itself.
#define CCM_FIRST 0x2000
#define CCM_SETBKCOLOR (CCM_FIRST + 1)
#define CCM_SETCOLORSCHEME (CCM_FIRST + 2)
#define CCM_GETCOLORSCHEME (CCM_FIRST + 3)
#define CCM_GETDROPTARGET (CCM_FIRST + 4)
#define CCM_SETUNICODEFORMAT (CCM_FIRST + 5)
#define CCM_GETUNICODEFORMAT (CCM_FIRST + 6)

typedef struct tagCOLORSCHEME {
  // Set to sizeof(COLORSCHEME) before the record is sent, for getting as well as for setting.
  DWORD dwSize;
  COLORREF clrBtnHighlight;
  COLORREF clrBtnShadow;
} COLORSCHEME, *LPCOLORSCHEME;

// ---- styles ---------------------------------------------------------------------------------------
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_CHECK 0x0002
#define TBSTYLE_GROUP 0x0004
// Two bits, 0x0006: check that both are set, as a plain check button or a plain group button
// matches one of them.
#define TBSTYLE_CHECKGROUP (TBSTYLE_GROUP | TBSTYLE_CHECK)
#define TBSTYLE_DROPDOWN 0x0008
#define TBSTYLE_AUTOSIZE 0x0010
#define TBSTYLE_NOPREFIX 0x0020
// From here on the values are styles of the whole bar and exceed a byte. They cannot go into a
// button's BYTE fsStyle: TBSTYLE_FLAT, 0x0800, would be cut to 0 there.
#define TBSTYLE_TOOLTIPS 0x0100
#define TBSTYLE_WRAPABLE 0x0200
#define TBSTYLE_ALTDRAG 0x0400
#define TBSTYLE_FLAT 0x0800
#define TBSTYLE_LIST 0x1000
#define TBSTYLE_CUSTOMERASE 0x2000
#define TBSTYLE_REGISTERDROP 0x4000
#define TBSTYLE_TRANSPARENT 0x8000

#define BTNS_BUTTON TBSTYLE_BUTTON
#define BTNS_SEP TBSTYLE_SEP
#define BTNS_CHECK TBSTYLE_CHECK
#define BTNS_GROUP TBSTYLE_GROUP
#define BTNS_CHECKGROUP TBSTYLE_CHECKGROUP
#define BTNS_DROPDOWN TBSTYLE_DROPDOWN
#define BTNS_AUTOSIZE TBSTYLE_AUTOSIZE
#define BTNS_NOPREFIX TBSTYLE_NOPREFIX
// BTNS_SHOWTEXT and BTNS_WHOLEDROPDOWN have no TBSTYLE_ twin, but still fit in the button's style
// byte.
#define BTNS_SHOWTEXT 0x0040
#define BTNS_WHOLEDROPDOWN 0x0080

// Extended styles form a separate set, reached with TB_SETEXTENDEDSTYLE. Their values repeat
// ordinary ones (0x01 is also TBSTYLE_SEP), so they must not be mixed into the window style.
#define TBSTYLE_EX_DRAWDDARROWS 0x00000001
#define TBSTYLE_EX_MIXEDBUTTONS 0x00000008
#define TBSTYLE_EX_HIDECLIPPEDBUTTONS 0x00000010
#define TBSTYLE_EX_DOUBLEBUFFER 0x00000080

#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
// A positive flag: a button added with fsState 0 starts disabled.
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTATE_INDETERMINATE 0x10
#define TBSTATE_WRAP 0x20
#define TBSTATE_ELLIPSES 0x40
#define TBSTATE_MARKED 0x80

// ---- messages -------------------------------------------------------------------------------------
#define TB_ENABLEBUTTON (WM_USER + 1)
// These offsets mean something only to a tool bar. WM_USER + 10, for example, is
// TB_ISBUTTONCHECKED here but SB_GETRECT for a status bar, which takes lParam as a pointer, so a
// message sent to the wrong kind of window is misread and not rejected.
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_HIDEBUTTON (WM_USER + 4)
#define TB_INDETERMINATE (WM_USER + 5)
#define TB_MARKBUTTON (WM_USER + 6)
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ISBUTTONPRESSED (WM_USER + 11)
#define TB_ISBUTTONHIDDEN (WM_USER + 12)
#define TB_ISBUTTONINDETERMINATE (WM_USER + 13)
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)
#define TB_ADDBITMAP (WM_USER + 19)
#define TB_DELETEBUTTON (WM_USER + 22)
#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_COMMANDTOINDEX (WM_USER + 25)
#define TB_GETITEMRECT (WM_USER + 29)
// Tells the control the size of the caller's TBBUTTON; send it before the first button is added.
#define TB_BUTTONSTRUCTSIZE (WM_USER + 30)
#define TB_SETBUTTONSIZE (WM_USER + 31)
#define TB_SETBITMAPSIZE (WM_USER + 32)
#define TB_AUTOSIZE (WM_USER + 33)
#define TB_GETTOOLTIPS (WM_USER + 35)
#define TB_SETTOOLTIPS (WM_USER + 36)
#define TB_SETPARENT (WM_USER + 37)
#define TB_SETROWS (WM_USER + 39)
#define TB_GETROWS (WM_USER + 40)
#define TB_SETCMDID (WM_USER + 42)
#define TB_CHANGEBITMAP (WM_USER + 43)
#define TB_GETBITMAP (WM_USER + 44)
#define TB_SETINDENT (WM_USER + 47)
#define TB_SETIMAGELIST (WM_USER + 48)
#define TB_GETIMAGELIST (WM_USER + 49)
#define TB_GETRECT (WM_USER + 51)
#define TB_SETHOTIMAGELIST (WM_USER + 52)
#define TB_GETHOTIMAGELIST (WM_USER + 53)
#define TB_SETDISABLEDIMAGELIST (WM_USER + 54)
#define TB_GETDISABLEDIMAGELIST (WM_USER + 55)
#define TB_SETSTYLE (WM_USER + 56)
#define TB_GETSTYLE (WM_USER + 57)
#define TB_GETBUTTONSIZE (WM_USER + 58)
#define TB_SETBUTTONWIDTH (WM_USER + 59)
#define TB_SETMAXTEXTROWS (WM_USER + 60)
#define TB_GETTEXTROWS (WM_USER + 61)
#define TB_GETBUTTONINFOW (WM_USER + 63)
#define TB_SETBUTTONINFOW (WM_USER + 64)
#define TB_INSERTBUTTONW (WM_USER + 67)
#define TB_ADDBUTTONSW (WM_USER + 68)
#define TB_HITTEST (WM_USER + 69)
#define TB_GETHOTITEM (WM_USER + 71)
#define TB_SETHOTITEM (WM_USER + 72)
#define TB_GETBUTTONTEXTW (WM_USER + 75)
#define TB_ADDSTRINGW (WM_USER + 77)
#define TB_MOVEBUTTON (WM_USER + 82)
#define TB_GETMAXSIZE (WM_USER + 83)
#define TB_SETEXTENDEDSTYLE (WM_USER + 84)
#define TB_GETEXTENDEDSTYLE (WM_USER + 85)
#define TB_GETPADDING (WM_USER + 86)
#define TB_SETPADDING (WM_USER + 87)
#define TB_SETCOLORSCHEME CCM_SETCOLORSCHEME
#define TB_GETCOLORSCHEME CCM_GETCOLORSCHEME
#define TB_GETBUTTONINFO TB_GETBUTTONINFOW
#define TB_SETBUTTONINFO TB_SETBUTTONINFOW
#define TB_INSERTBUTTON TB_INSERTBUTTONW
#define TB_ADDBUTTONS TB_ADDBUTTONSW
#define TB_GETBUTTONTEXT TB_GETBUTTONTEXTW
#define TB_ADDSTRING TB_ADDSTRINGW

// ---- records --------------------------------------------------------------------------------------
typedef struct _TBBUTTON {
  // A picture index for a button, but the width in pixels for a separator.
  int iBitmap;
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  // Fills the record up so that dwData is aligned for 64 bits: 4 + 4 + 1 + 1 + 6 = 16 bytes
  // precede it. Changing this length shifts the fields that callers and control share.
  BYTE bReserved[6];
  DWORD_PTR dwData;
  INT_PTR iString;  // index of a TB_ADDSTRING text, or the text itself
} TBBUTTON, *PTBBUTTON, *LPTBBUTTON;
typedef const TBBUTTON* LPCTBBUTTON;

#define TBIF_IMAGE 0x00000001
#define TBIF_TEXT 0x00000002
#define TBIF_STATE 0x00000004
#define TBIF_STYLE 0x00000008
#define TBIF_LPARAM 0x00000010
#define TBIF_COMMAND 0x00000020
#define TBIF_SIZE 0x00000040
// Makes the message's wParam a button index instead of a command id. It combines with the other
// bits, and helps with separators or repeated ids.
#define TBIF_BYINDEX 0x80000000

typedef struct {
  // Must hold sizeof(TBBUTTONINFOW) before either message is sent.
  UINT cbSize;
  // Names the fields that take part; when setting, the rest of the button stays as it is.
  DWORD dwMask;
  int idCommand;
  int iImage;
  BYTE fsState;
  BYTE fsStyle;
  WORD cx;
  DWORD_PTR lParam;
  LPWSTR pszText;
  // Room in pszText, in characters, when the text is asked for.
  int cchText;
} TBBUTTONINFOW, *LPTBBUTTONINFOW;
typedef TBBUTTONINFOW TBBUTTONINFO;
typedef LPTBBUTTONINFOW LPTBBUTTONINFO;

typedef struct tagTBADDBITMAP {
  HINSTANCE hInst;
  UINT_PTR nID;  // a bitmap resource id, or an HBITMAP with a null hInst
} TBADDBITMAP, *LPTBADDBITMAP;

// ---- notifications ------------------------------------------------------------------------------------
#define TBN_FIRST (0U - 700U)
// Codes count downwards from an unsigned wrap of -700, so TBN_DROPDOWN is -710 as a signed int.
#define TBN_BEGINDRAG (TBN_FIRST - 1)
#define TBN_ENDDRAG (TBN_FIRST - 2)
#define TBN_DROPDOWN (TBN_FIRST - 10)
#define TBN_HOTITEMCHANGE (TBN_FIRST - 13)

// Results for a TBN_DROPDOWN handler to return; the default, 0, says that the drop-down was dealt
// with.
#define TBDDRET_DEFAULT 0
#define TBDDRET_NODEFAULT 1
#define TBDDRET_TREATPRESSED 2

typedef struct tagNMTOOLBARW {
  // The header comes first in this and the other notification records, so the NMHDR pointer that
  // arrives can be cast to the full type once the code has been checked.
  NMHDR hdr;
  int iItem;
  TBBUTTON tbButton;
  int cchText;
  LPWSTR pszText;
  RECT rcButton;
} NMTOOLBARW, *LPNMTOOLBARW;
typedef NMTOOLBARW NMTOOLBAR;
typedef LPNMTOOLBARW LPNMTOOLBAR;

#define HICF_OTHER 0x00000000
#define HICF_MOUSE 0x00000001
#define HICF_ARROWKEYS 0x00000002
#define HICF_ACCELERATOR 0x00000004
#define HICF_DUPACCEL 0x00000008
#define HICF_ENTERING 0x00000010
#define HICF_LEAVING 0x00000020
#define HICF_RESELECT 0x00000040

typedef struct tagNMTBHOTITEM {
  NMHDR hdr;
  // Not meaningful when dwFlags has HICF_ENTERING, as no button was hot before; likewise idNew
  // with HICF_LEAVING.
  int idOld;
  int idNew;
  DWORD dwFlags;
} NMTBHOTITEM, *LPNMTBHOTITEM;

// These begin at bit 16, leaving the low word for the general CDRF_ results, so a custom-draw
// handler can return both kinds combined.
#define TBCDRF_NOEDGES 0x00010000
#define TBCDRF_HILITEHOTTRACK 0x00020000
#define TBCDRF_NOOFFSET 0x00040000
#define TBCDRF_NOMARK 0x00080000
#define TBCDRF_NOETCHEDEFFECT 0x00100000
#define TBCDRF_BLENDICON 0x00200000
#define TBCDRF_NOBACKGROUND 0x00400000

typedef struct _NMTBCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  HBRUSH hbrMonoDither;
  HBRUSH hbrLines;
  HPEN hpenLines;
  // The colours are filled in before the notification, and a handler may change them to alter how
  // the item is painted.
  COLORREF clrText;
  COLORREF clrMark;
  COLORREF clrTextHighlight;
  COLORREF clrBtnFace;
  COLORREF clrBtnHighlight;
  COLORREF clrHighlightHotTrack;
  RECT rcText;
  int nStringBkMode;
  int nHLStringBkMode;
  int iListGap;
} NMTBCUSTOMDRAW, *LPNMTBCUSTOMDRAW;

// ---- the class library's wrapper ------------------------------------------------------------------------
class CToolBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolBarCtrl)

 public:
  // The wrapper declares no data of its own; its inline methods just send messages to m_hWnd. That
  // is why CToolBar can lend its own window handle to such an object and use this interface
  // without a second window.
  CToolBarCtrl() = default;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwExStyle, DWORD dwStyle, const RECT& rect, UINT nID);

  // nID is a command id in this group, not a position. The flag is sent in the low word, so pass
  // plain TRUE or FALSE.
  BOOL EnableButton(int nID, BOOL bEnable = TRUE) { return (BOOL)SendMessage(TB_ENABLEBUTTON, nID, MAKELPARAM(bEnable, 0)); }
  BOOL CheckButton(int nID, BOOL bCheck = TRUE) { return (BOOL)SendMessage(TB_CHECKBUTTON, nID, MAKELPARAM(bCheck, 0)); }
  BOOL PressButton(int nID, BOOL bPress = TRUE) { return (BOOL)SendMessage(TB_PRESSBUTTON, nID, MAKELPARAM(bPress, 0)); }
  BOOL HideButton(int nID, BOOL bHide = TRUE) { return (BOOL)SendMessage(TB_HIDEBUTTON, nID, MAKELPARAM(bHide, 0)); }
  BOOL Indeterminate(int nID, BOOL bOn = TRUE) { return (BOOL)SendMessage(TB_INDETERMINATE, nID, MAKELPARAM(bOn, 0)); }
  BOOL IsButtonEnabled(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONENABLED, nID); }
  BOOL IsButtonChecked(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONCHECKED, nID); }
  BOOL IsButtonPressed(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONPRESSED, nID); }
  BOOL IsButtonHidden(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONHIDDEN, nID); }
  int GetState(int nID) const { return (int)SendMessage(TB_GETSTATE, nID); }
  // Replaces the whole state byte. Sending TBSTATE_CHECKED alone also disables the button; to add
  // the check to an enabled one, send 0x04 | 0x01 = 0x05. If the old state comes from GetState,
  // rule out -1 (no such button) first, since it has every bit set.
  BOOL SetState(int nID, UINT nState) { return (BOOL)SendMessage(TB_SETSTATE, nID, MAKELPARAM(nState, 0)); }
  // lpButtons must point to at least nNumButtons records in a row.
  BOOL AddButtons(int nNumButtons, LPCTBBUTTON lpButtons) {
    return (BOOL)SendMessage(TB_ADDBUTTONS, nNumButtons, reinterpret_cast<LPARAM>(lpButtons));
  }
  BOOL InsertButton(int nIndex, LPCTBBUTTON lpButton) {
    return (BOOL)SendMessage(TB_INSERTBUTTON, nIndex, reinterpret_cast<LPARAM>(lpButton));
  }
  // Takes a position, unlike the id-based calls above; later buttons move down by one, so delete
  // from the end when removing several.
  BOOL DeleteButton(int nIndex) { return (BOOL)SendMessage(TB_DELETEBUTTON, nIndex); }
  BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const {
    return (BOOL)SendMessage(TB_GETBUTTON, nIndex, reinterpret_cast<LPARAM>(lpButton));
  }
  int GetButtonCount() const { return (int)SendMessage(TB_BUTTONCOUNT); }
  // A missing id gives -1, which as a UINT is 0xFFFFFFFF. A test for less than zero can never
  // succeed; compare with (UINT)-1 or cast to int.
  UINT CommandToIndex(UINT nID) const { return (UINT)SendMessage(TB_COMMANDTOINDEX, nID); }
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const {
    return (BOOL)SendMessage(TB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect));
  }
  // The counterpart of GetItemRect that looks the button up by command id.
  BOOL GetRect(int nID, LPRECT lpRect) const { return (BOOL)SendMessage(TB_GETRECT, nID, reinterpret_cast<LPARAM>(lpRect)); }
  void SetButtonStructSize(int nSize) { SendMessage(TB_BUTTONSTRUCTSIZE, nSize); }
  BOOL SetButtonSize(CSize size) { return (BOOL)SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)); }
  BOOL SetBitmapSize(CSize size) { return (BOOL)SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy)); }
  // Width is in the low word and height in the high one: 0x00160017 gives 23 x 22.
  CSize GetButtonSize() const {
    DWORD v = (DWORD)SendMessage(TB_GETBUTTONSIZE);
    return CSize(LOWORD(v), HIWORD(v));
  }
  void AutoSize() { SendMessage(TB_AUTOSIZE); }
  // A null pWnd sends a null handle. This changes who receives the bar's messages, not the
  // window's place in the hierarchy.
  void SetOwner(CWnd* pWnd) { SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(pWnd ? pWnd->m_hWnd : nullptr)); }
  // The setters give back the list used before. The control does not own its lists, so the caller
  // must keep the new one alive and dispose of the old one if it made it.
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const;
  CImageList* SetHotImageList(CImageList* pImageList);
  CImageList* GetHotImageList() const;
  CImageList* SetDisabledImageList(CImageList* pImageList);
  CImageList* GetDisabledImageList() const;
  // The message answers with the button's index, or -1 on failure. The comparison is needed
  // because a direct cast would report the first button, index 0, as a failure and -1 as success.
  BOOL GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const {
    return (int)SendMessage(TB_GETBUTTONINFO, nID, reinterpret_cast<LPARAM>(ptbbi)) >= 0;
  }
  BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi) {
    return (BOOL)SendMessage(TB_SETBUTTONINFO, nID, reinterpret_cast<LPARAM>(ptbbi));
  }
  DWORD GetExtendedStyle() const { return (DWORD)SendMessage(TB_GETEXTENDEDSTYLE); }
  // The mask in wParam is 0, so the new value replaces all extended styles. To add one, combine it
  // with GetExtendedStyle() first.
  DWORD SetExtendedStyle(DWORD dwExStyle) { return (DWORD)SendMessage(TB_SETEXTENDEDSTYLE, 0, dwExStyle); }
  // Takes client coordinates. Only a result of 0 or more is a button hit; a negative one means a
  // separator or no button at the point.
  int HitTest(LPPOINT ppt) const { return (int)SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(ppt)); }
  int GetHotItem() const { return (int)SendMessage(TB_GETHOTITEM); }
  // Takes an index and returns the previous hot one; -1 stands for no hot button in both.
  int SetHotItem(int nHot) { return (int)SendMessage(TB_SETHOTITEM, nHot); }
  // The zero wParam marks the argument as text and not a resource. It is a run of strings, each
  // ended by a null, with one more null after the last: u"Open\0Save\0" works because the literal
  // adds the final null. The result is the index of the first new string, for use in iString.
  int AddStrings(LPCTSTR lpszStrings) { return (int)SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszStrings)); }
  BOOL GetMaxSize(LPSIZE pSize) const { return (BOOL)SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(pSize)); }
  int GetRows() const { return (int)SendMessage(TB_GETROWS); }
};
