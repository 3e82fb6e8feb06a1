// The status-bar control "msctls_statusbar32": parts with texts (tabs
// centre and right-align), icons and owner-drawn parts (WM_DRAWITEM to the
// parent), a simple one-part mode, a minimum height and the size grip
// (SBARS_SIZEGRIP) that sizes the top-level window. CStatusBarCtrl is the
// class library's wrapper.
#pragma once

#include "ToolBarCtrl.h"

#define STATUSCLASSNAMEW u"msctls_statusbar32"
#define STATUSCLASSNAME STATUSCLASSNAMEW

// Window styles, the kind passed in dwStyle. Their values overlap the SBT_ part types below
// (0x0100 is also SBT_NOBORDERS, 0x0800 also SBT_NOTABPARSING), so a constant of one family given
// in place of the other compiles but means something else.
#define SBARS_SIZEGRIP 0x0100
#define SBARS_TOOLTIPS 0x0800
#define SBT_TOOLTIPS 0x0800

#define SB_SETTEXTW (WM_USER + 11)
#define SB_GETTEXTW (WM_USER + 13)
#define SB_GETTEXTLENGTHW (WM_USER + 12)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETBORDERS (WM_USER + 7)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_ISSIMPLE (WM_USER + 14)
#define SB_SETICON (WM_USER + 15)
#define SB_SETTIPTEXTW (WM_USER + 17)
#define SB_GETTIPTEXTW (WM_USER + 19)
#define SB_GETICON (WM_USER + 20)
// This number comes from the shared CCM_ range defined in ToolBarCtrl.h, so it is 0x2001 and not a
// WM_USER offset like its neighbours.
#define SB_SETBKCOLOR CCM_SETBKCOLOR
#define SB_SETTEXT SB_SETTEXTW
#define SB_GETTEXT SB_GETTEXTW
#define SB_GETTEXTLENGTH SB_GETTEXTLENGTHW
#define SB_SETTIPTEXT SB_SETTIPTEXTW
#define SB_GETTIPTEXT SB_GETTIPTEXTW

// Part types start above the low byte so that one can be combined with a pane index in a single
// value.
#define SBT_OWNERDRAW 0x1000
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200
#define SBT_RTLREADING 0x0400
#define SBT_NOTABPARSING 0x0800

#define SB_SIMPLEID 0x00ff

// The subtraction wraps in unsigned arithmetic to 4294966416, which is -880 when read as a signed
// int; compare it with an unsigned code.
#define SBN_FIRST (0U - 880U)
#define SBN_SIMPLEMODECHANGE (SBN_FIRST - 0)

class CStatusBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CStatusBarCtrl)

 public:
  CStatusBarCtrl() = default;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Index and type share wParam: pane 1 with SBT_POPOUT goes out as 0x0201. An index above 255
  // would spill into the type bits.
  BOOL SetText(LPCTSTR lpszText, int nPane, int nType) {
    return (BOOL)SendMessage(SB_SETTEXT, static_cast<WPARAM>(nPane | nType), reinterpret_cast<LPARAM>(lpszText));
  }
  CString GetText(int nPane, int* pType = nullptr) const;
  int GetTextLength(int nPane, int* pType = nullptr) const;
  // Despite the name, the array holds the right edge of each part, not its width: parts 100 and 50
  // wide are passed as 100, 150. An edge of -1 reaches to the end of the bar.
  BOOL SetParts(int nParts, int* pWidths) {
    return (BOOL)SendMessage(SB_SETPARTS, nParts, reinterpret_cast<LPARAM>(pWidths));
  }
  // nParts is the room in pParts; the result is the number of parts the control has, which may be
  // larger.
  int GetParts(int nParts, int* pParts) const {
    return (int)SendMessage(SB_GETPARTS, nParts, reinterpret_cast<LPARAM>(pParts));
  }
  // pBorders must have room for three ints.
  BOOL GetBorders(int* pBorders) const { return (BOOL)SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(pBorders)); }
  void SetMinHeight(int nMin) { SendMessage(SB_SETMINHEIGHT, nMin); }
  BOOL SetSimple(BOOL bSimple = TRUE) { return (BOOL)SendMessage(SB_SIMPLE, bSimple); }
  BOOL IsSimple() const { return (BOOL)SendMessage(SB_ISSIMPLE); }
  BOOL GetRect(int nPane, LPRECT lpRect) const {
    return (BOOL)SendMessage(SB_GETRECT, nPane, reinterpret_cast<LPARAM>(lpRect));
  }
  BOOL SetIcon(int nPane, HICON hIcon) { return (BOOL)SendMessage(SB_SETICON, nPane, reinterpret_cast<LPARAM>(hIcon)); }
  HICON GetIcon(int nPane) const { return reinterpret_cast<HICON>(SendMessage(SB_GETICON, nPane)); }
  COLORREF SetBkColor(COLORREF cr) { return (COLORREF)SendMessage(SB_SETBKCOLOR, 0, cr); }
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
