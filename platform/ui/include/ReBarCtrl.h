// The rebar control "ReBarWindow32": bands in rows, each with a gripper,
// an optional text and a child window; a band's gripper drags it wider or
// narrower within its row (RBS_DBLCLKTOGGLE: a double click maximises or
// minimises it); the control's height follows its rows (RBN_HEIGHTCHANGE).
// CReBarCtrl is the class library's wrapper.
#pragma once

#include "ToolBarCtrl.h"

// Declares the messages, structures and wrapper class through which a program builds and arranges
// the bands of a rebar. A caller describes a band in a REBARBANDINFO, marks in fMask which fields
// count, and passes it to InsertBand or SetBandInfo; GetBandInfo uses the same structure to read a
// band back. The wrapper adds no fields of its own, so the bands live in the control, and any
// wrapper object that carries the window's handle can send to it. CReBar relies on this when it
// lends its own handle to a CReBarCtrl member.
#define REBARCLASSNAMEW u"ReBarWindow32"
#define REBARCLASSNAME REBARCLASSNAMEW

#define RBS_TOOLTIPS 0x00000100
#define RBS_VARHEIGHT 0x00000200
#define RBS_BANDBORDERS 0x00000400
#define RBS_FIXEDORDER 0x00000800
#define RBS_REGISTERDROP 0x00001000
#define RBS_AUTOSIZE 0x00002000
#define RBS_VERTICALGRIPPER 0x00004000
#define RBS_DBLCLKTOGGLE 0x00008000

#define RBBS_BREAK 0x00000001
#define RBBS_FIXEDSIZE 0x00000002
#define RBBS_CHILDEDGE 0x00000004
#define RBBS_HIDDEN 0x00000008
#define RBBS_NOVERT 0x00000010
#define RBBS_FIXEDBMP 0x00000020
#define RBBS_VARIABLEHEIGHT 0x00000040
#define RBBS_GRIPPERALWAYS 0x00000080
#define RBBS_NOGRIPPER 0x00000100
#define RBBS_USECHEVRON 0x00000200
#define RBBS_HIDETITLE 0x00000400
#define RBBS_TOPALIGN 0x00000800

// Each bit vouches for a field or group of fields in REBARBANDINFO. With RBBIM_CHILD | RBBIM_SIZE,
// which is 0x0050, only hwndChild and cx take part, and values put in other fields have no effect
// until their bits are set too.
#define RBBIM_STYLE 0x00000001
#define RBBIM_COLORS 0x00000002
#define RBBIM_TEXT 0x00000004
#define RBBIM_IMAGE 0x00000008
#define RBBIM_CHILD 0x00000010
#define RBBIM_CHILDSIZE 0x00000020
#define RBBIM_SIZE 0x00000040
#define RBBIM_BACKGROUND 0x00000080
#define RBBIM_ID 0x00000100
#define RBBIM_IDEALSIZE 0x00000200
#define RBBIM_LPARAM 0x00000400
#define RBBIM_HEADERSIZE 0x00000800

// These numbers start at WM_USER, so they have meaning only for this window class; sent to another
// kind of control, the same number can be a different command.
#define RB_DELETEBAND (WM_USER + 2)
#define RB_GETBARINFO (WM_USER + 3)
#define RB_SETBARINFO (WM_USER + 4)
#define RB_HITTEST (WM_USER + 8)
#define RB_GETRECT (WM_USER + 9)
#define RB_INSERTBANDW (WM_USER + 10)
#define RB_SETBANDINFOW (WM_USER + 11)
#define RB_GETBANDCOUNT (WM_USER + 12)
#define RB_GETROWCOUNT (WM_USER + 13)
#define RB_GETROWHEIGHT (WM_USER + 14)
#define RB_IDTOINDEX (WM_USER + 16)
#define RB_SETBKCOLOR (WM_USER + 19)
#define RB_GETBKCOLOR (WM_USER + 20)
#define RB_SETTEXTCOLOR (WM_USER + 21)
#define RB_GETTEXTCOLOR (WM_USER + 22)
#define RB_SIZETORECT (WM_USER + 23)
#define RB_GETBARHEIGHT (WM_USER + 27)
#define RB_GETBANDINFOW (WM_USER + 28)
#define RB_MINIMIZEBAND (WM_USER + 30)
#define RB_MAXIMIZEBAND (WM_USER + 31)
#define RB_GETBANDBORDERS (WM_USER + 34)
#define RB_SHOWBAND (WM_USER + 35)
#define RB_MOVEBAND (WM_USER + 39)
#define RB_INSERTBAND RB_INSERTBANDW
#define RB_SETBANDINFO RB_SETBANDINFOW
#define RB_GETBANDINFO RB_GETBANDINFOW

typedef struct tagREBARINFO {
  UINT cbSize;
  UINT fMask;
  HIMAGELIST himl;
} REBARINFO, *LPREBARINFO;

typedef struct tagREBARBANDINFOW {
  // Set cbSize to the size of the structure before use, since a control tells by it which layout
  // the caller was built with.
  UINT cbSize;
  UINT fMask;
  UINT fStyle;
  COLORREF clrFore;
  COLORREF clrBack;
  // For setting, this points to the text; for reading, it points to a buffer of the caller's, with
  // its capacity in cch.
  LPWSTR lpText;
  UINT cch;
  int iImage;
  HWND hwndChild;
  UINT cxMinChild;
  UINT cyMinChild;
  UINT cx;
  HBITMAP hbmBack;
  UINT wID;
  UINT cyChild;
  UINT cyMaxChild;
  UINT cyIntegral;
  UINT cxIdeal;
  LPARAM lParam;
  UINT cxHeader;
  RECT rcChevronLocation;
  UINT uChevronState;
} REBARBANDINFOW, *LPREBARBANDINFOW;
typedef const REBARBANDINFOW* LPCREBARBANDINFOW;
typedef REBARBANDINFOW REBARBANDINFO;
typedef LPREBARBANDINFOW LPREBARBANDINFO;

// These are plain values and not bits: RBHT_CLIENT (3) equals RBHT_NOWHERE | RBHT_CAPTION (1 | 2),
// so compare with == and do not mask.
#define RBHT_NOWHERE 0x0001
#define RBHT_CAPTION 0x0002
#define RBHT_CLIENT 0x0003
#define RBHT_GRABBER 0x0004

typedef struct _RB_HITTESTINFO {
  POINT pt;
  UINT flags;
  int iBand;
} RBHITTESTINFO, *LPRBHITTESTINFO;

// Codes run downwards from a wrapped unsigned value: RBN_AUTOSIZE is 0U - 834, or 0xFFFFFCBE.
#define RBN_FIRST (0U - 831U)
#define RBN_HEIGHTCHANGE (RBN_FIRST - 0)
#define RBN_LAYOUTCHANGED (RBN_FIRST - 2)
#define RBN_AUTOSIZE (RBN_FIRST - 3)
#define RBN_BEGINDRAG (RBN_FIRST - 4)
#define RBN_ENDDRAG (RBN_FIRST - 5)

typedef struct tagNMREBAR {
  NMHDR hdr;
  DWORD dwMask;
  UINT uBand;
  UINT fStyle;
  UINT wID;
  LPARAM lParam;
} NMREBAR, *LPNMREBAR;

class CReBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CReBarCtrl)

 public:
  CReBarCtrl() = default;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  UINT GetBandCount() const { return (UINT)SendMessage(RB_GETBANDCOUNT); }
  BOOL GetBandInfo(UINT uBand, REBARBANDINFO* prbbi) const {
    return (BOOL)SendMessage(RB_GETBANDINFO, uBand, reinterpret_cast<LPARAM>(prbbi));
  }
  BOOL SetBandInfo(UINT uBand, REBARBANDINFO* prbbi) {
    return (BOOL)SendMessage(RB_SETBANDINFO, uBand, reinterpret_cast<LPARAM>(prbbi));
  }
  BOOL InsertBand(UINT uIndex, REBARBANDINFO* prbbi) {
    return (BOOL)SendMessage(RB_INSERTBAND, uIndex, reinterpret_cast<LPARAM>(prbbi));
  }
  // Bands are addressed by position, and those behind a deleted one move up: after band 0 of three
  // goes, the former band 2 is band 1. A loop that deletes several should run from the last to the
  // first.
  BOOL DeleteBand(UINT uBand) { return (BOOL)SendMessage(RB_DELETEBAND, uBand); }
  BOOL ShowBand(UINT uBand, BOOL fShow = TRUE) { return (BOOL)SendMessage(RB_SHOWBAND, uBand, fShow); }
  void MinimizeBand(UINT uBand) { SendMessage(RB_MINIMIZEBAND, uBand); }
  void MaximizeBand(UINT uBand) { SendMessage(RB_MAXIMIZEBAND, uBand); }
  UINT GetRowCount() const { return (UINT)SendMessage(RB_GETROWCOUNT); }
  UINT GetRowHeight(UINT uRow) const { return (UINT)SendMessage(RB_GETROWHEIGHT, uRow); }
  UINT GetBarHeight() const { return (UINT)SendMessage(RB_GETBARHEIGHT); }
  // Turns the wID given to a band into its present position. Look it up again after an insert,
  // delete or move, as a stored index may by then name another band.
  int IDToIndex(UINT uBandID) const { return (int)SendMessage(RB_IDTOINDEX, uBandID); }
  BOOL GetRect(UINT uBand, LPRECT prc) const { return (BOOL)SendMessage(RB_GETRECT, uBand, reinterpret_cast<LPARAM>(prc)); }
  // The caller sets pt; flags and iBand are filled in by the control.
  int HitTest(RBHITTESTINFO* pInfo) { return (int)SendMessage(RB_HITTEST, 0, reinterpret_cast<LPARAM>(pInfo)); }
  BOOL MoveBand(UINT uFrom, UINT uTo) { return (BOOL)SendMessage(RB_MOVEBAND, uFrom, uTo); }
};
