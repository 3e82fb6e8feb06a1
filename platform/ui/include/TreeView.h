// The tree view ("SysTreeView32"): items under items, lines and buttons,
// normal and state images (check boxes, or state images a caller sets
// itself through TVIS_STATEIMAGEMASK), expanding and collapsing that the
// parent may refuse, selection, label editing in the layer's Edit,
// dragging, custom draw, the keyboard (arrows, + - *, type-ahead) and
// scroll bars; the TVM_ messages and TVN_/NM_ notifications; and the class
// library's CTreeCtrl.
//
// Items are addressed by HTREEITEM handles that are never reused; a handle
// of a deleted item is refused (FALSE or NULL) and touches nothing.
#pragma once

#include "Controls.h"
#include "ImageList.h"
#include "Wnd.h"

#define WC_TREEVIEW u"SysTreeView32"

// These styles fill the low 16 bits of the window style, which Windows leaves to each control
// class; the WS_ styles sit in the high word. TVS_NOHSCROLL at 0x8000 takes the top bit, so there
// is no room for a further one here. TVM_SETEXTENDEDSTYLE carries its styles separately.
#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_RTLREADING 0x0040
#define TVS_NOTOOLTIPS 0x0080
#define TVS_CHECKBOXES 0x0100
#define TVS_TRACKSELECT 0x0200
#define TVS_SINGLEEXPAND 0x0400
#define TVS_INFOTIP 0x0800
#define TVS_FULLROWSELECT 0x1000
#define TVS_NOSCROLL 0x2000
#define TVS_NONEVENHEIGHT 0x4000
#define TVS_NOHSCROLL 0x8000

// Declared but not defined here, so callers can hold and compare handles but cannot dereference
// them.
struct _TREEITEM;
typedef struct _TREEITEM* HTREEITEM;

// Pseudo handles, told apart from real ones by value. The negative int is sign-extended to pointer
// width, so TVI_ROOT is 0xFFFF0000 with 32-bit pointers and 0xFFFFFFFFFFFF0000 with 64-bit ones,
// and the next three follow it by 1, 2 and 3. Code that takes a handle has to compare against
// these before it looks an item up.
#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(ULONG_PTR)-0x0FFFD)

// Bits for the mask member of the item structures. Each bit says that the matching member is
// filled in on a set, or wanted on a get; members whose bit is clear may hold garbage.
#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040
#define TVIF_INTEGRAL 0x0080
#define TVIF_STATEEX 0x0100
#define TVIF_EXPANDEDIMAGE 0x0200
// Set by the parent in its answer to TVN_GETDISPINFO: the control then stores the supplied value
// in the item instead of asking again.
#define TVIF_DI_SETITEM 0x1000

#define TVIS_FOCUSED 0x0001
#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_EXPANDPARTIAL 0x0080
// Two fields packed into the state word rather than single flags: bits 8 to 11 hold an overlay
// image index and bits 12 to 15 a state image index, each 0 to 15. Shift the masked value down by
// 8 or 12 to get the index.
#define TVIS_OVERLAYMASK 0x0F00
#define TVIS_STATEIMAGEMASK 0xF000
#define TVIS_USERMASK 0xF000

#ifndef INDEXTOSTATEIMAGEMASK
// Moves a state image index into bits 12 to 15: index 2 becomes 0x2000. The index must stay within
// 0 to 15, since 16 would give 0x10000, which lies outside TVIS_STATEIMAGEMASK and would be masked
// away.
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)
#endif
#ifndef CLR_NONE
#define CLR_NONE 0xFFFFFFFFL
#endif
#ifndef I_IMAGECALLBACK
#define I_IMAGECALLBACK (-1)
#endif
#ifndef I_IMAGENONE
#define I_IMAGENONE (-2)
#endif
// Special values for cChildren beside 0 and 1. With the callback value the parent is asked through
// TVN_GETDISPINFO whether the item has children, so a button can be shown before the children are
// inserted.
#define I_CHILDRENCALLBACK (-1)
#define I_CHILDRENAUTO (-2)

// The offsets are part of the Win32 message ABI and have gaps, so a message must keep its number:
// TVM_INSERTITEMW is 0x1100 + 50 = 0x1132.
#define TV_FIRST 0x1100
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
// By Win32 convention the caller writes the item handle into the first bytes of the RECT that
// lParam points to, and the control overwrites it with the result. The rectangle therefore has to
// be prepared again before each call.
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETEDITCONTROL (TV_FIRST + 15)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_CREATEDRAGIMAGE (TV_FIRST + 18)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_SORTCHILDRENCB (TV_FIRST + 21)
#define TVM_ENDEDITLABELNOW (TV_FIRST + 22)
#define TVM_SETTOOLTIPS (TV_FIRST + 24)
#define TVM_GETTOOLTIPS (TV_FIRST + 25)
#define TVM_SETINSERTMARK (TV_FIRST + 26)
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_SETBKCOLOR (TV_FIRST + 29)
#define TVM_SETTEXTCOLOR (TV_FIRST + 30)
#define TVM_GETBKCOLOR (TV_FIRST + 31)
#define TVM_GETTEXTCOLOR (TV_FIRST + 32)
#define TVM_SETSCROLLTIME (TV_FIRST + 33)
#define TVM_GETSCROLLTIME (TV_FIRST + 34)
#define TVM_SETINSERTMARKCOLOR (TV_FIRST + 37)
#define TVM_GETINSERTMARKCOLOR (TV_FIRST + 38)
#define TVM_GETITEMSTATE (TV_FIRST + 39)
#define TVM_SETLINECOLOR (TV_FIRST + 40)
#define TVM_GETLINECOLOR (TV_FIRST + 41)
#define TVM_SETEXTENDEDSTYLE (TV_FIRST + 44)
#define TVM_GETEXTENDEDSTYLE (TV_FIRST + 45)
#define TVM_INSERTITEMW (TV_FIRST + 50)
#define TVM_GETITEMW (TV_FIRST + 62)
#define TVM_SETITEMW (TV_FIRST + 63)
#define TVM_GETISEARCHSTRINGW (TV_FIRST + 64)
#define TVM_EDITLABELW (TV_FIRST + 65)
#define TVM_GETSELECTEDCOUNT (TV_FIRST + 70)
// The unsuffixed names map to the wide messages alone, so text passed through them is UTF-16 in
// every build.
#define TVM_INSERTITEM TVM_INSERTITEMW
#define TVM_GETITEM TVM_GETITEMW
#define TVM_SETITEM TVM_SETITEMW
#define TVM_GETISEARCHSTRING TVM_GETISEARCHSTRINGW
#define TVM_EDITLABEL TVM_EDITLABELW

// The low two bits are a number, not independent flags: TVE_TOGGLE (3) equals TVE_COLLAPSE |
// TVE_EXPAND, so testing code & TVE_EXPAND is also true for a toggle. Mask the low bits and
// compare. The two high values are modifiers added to an action, for example TVE_COLLAPSE |
// TVE_COLLAPSERESET = 0x8001, which also removes the children.
#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
#define TVE_TOGGLE 0x0003
#define TVE_EXPANDPARTIAL 0x4000
#define TVE_COLLAPSERESET 0x8000

#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

// Codes for TVM_GETNEXTITEM. TVGN_CARET, TVGN_DROPHILITE and TVGN_FIRSTVISIBLE serve
// TVM_SELECTITEM as well, where they choose what is set instead of what is read.
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A
#define TVGN_NEXTSELECTED 0x000B
// A modifier bit for the TVM_SELECTITEM code, clear of the TVGN_ values, so it has to be stripped
// before the code is compared: 0x8009 is TVGN_CARET without single expansion.
#define TVSI_NOSINGLEEXPAND 0x8000

#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
// Icon, label and state image together, 0x0002 | 0x0004 | 0x0040 = 0x0046. Indent, button and the
// space to the right are left out, so a hit there can return an item and still fail this test.
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200
#define TVHT_TORIGHT 0x0400
#define TVHT_TOLEFT 0x0800

// Reason codes found in the action member of NMTREEVIEWW for selection notifications. They let the
// parent tell a user's choice from one made by the program, which arrives as TVC_UNKNOWN.
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

// Unsigned on purpose: the subtraction wraps to 0xFFFFFE70, which compares directly with the
// unsigned code in NMHDR. TVN_SELCHANGEDW is 51 lower, 0xFFFFFE3D.
#define TVN_FIRST (0U - 400)
#define TVN_KEYDOWN (TVN_FIRST - 12)
#define TVN_SINGLEEXPAND (TVN_FIRST - 15)
#define TVN_GETINFOTIPW (TVN_FIRST - 14)
#define TVN_GETINFOTIP TVN_GETINFOTIPW
#define TVN_SELCHANGINGW (TVN_FIRST - 50)
#define TVN_SELCHANGEDW (TVN_FIRST - 51)
#define TVN_GETDISPINFOW (TVN_FIRST - 52)
#define TVN_SETDISPINFOW (TVN_FIRST - 53)
#define TVN_ITEMEXPANDINGW (TVN_FIRST - 54)
#define TVN_ITEMEXPANDEDW (TVN_FIRST - 55)
#define TVN_BEGINDRAGW (TVN_FIRST - 56)
#define TVN_BEGINRDRAGW (TVN_FIRST - 57)
#define TVN_DELETEITEMW (TVN_FIRST - 58)
#define TVN_BEGINLABELEDITW (TVN_FIRST - 59)
#define TVN_ENDLABELEDITW (TVN_FIRST - 60)
#define TVN_SELCHANGING TVN_SELCHANGINGW
#define TVN_SELCHANGED TVN_SELCHANGEDW
#define TVN_GETDISPINFO TVN_GETDISPINFOW
#define TVN_SETDISPINFO TVN_SETDISPINFOW
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGW
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDW
#define TVN_BEGINDRAG TVN_BEGINDRAGW
#define TVN_BEGINRDRAG TVN_BEGINRDRAGW
#define TVN_DELETEITEM TVN_DELETEITEMW
#define TVN_BEGINLABELEDIT TVN_BEGINLABELEDITW
#define TVN_ENDLABELEDIT TVN_ENDLABELEDITW

typedef struct tagTVITEMW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  // Selects which bits of state take part; on a set, bits outside the mask keep their old value.
  // To clear a flag, name it here and leave it 0 in state.
  UINT stateMask;
  // Input text on a set. On a get the caller supplies the buffer here and its size in characters
  // in cchTextMax, terminator included.
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
} TVITEMW, *LPTVITEMW;
typedef TVITEMW TVITEM;
typedef LPTVITEMW LPTVITEM;
typedef TVITEMW TV_ITEM;

// Repeats the members of TVITEMW in the same order up to lParam and then adds its own. Keep the
// two in step, because the union in TVINSERTSTRUCTW lets one be written and the other read.
typedef struct tagTVITEMEXW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
  int iIntegral;
  UINT uStateEx;
  HWND hwnd;
  int iExpandedImage;
  int iReserved;
} TVITEMEXW, *LPTVITEMEXW;
typedef TVITEMEXW TVITEMEX;

typedef struct tagTVINSERTSTRUCTW {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  // Both views start at the same address. A caller that fills only item leaves the tail of itemex
  // unset, so members from iIntegral on may be read only when their mask bits are set.
  union {
    TVITEMEXW itemex;
    TVITEMW item;
  };
} TVINSERTSTRUCTW, *LPTVINSERTSTRUCTW;
typedef TVINSERTSTRUCTW TVINSERTSTRUCT;
typedef LPTVINSERTSTRUCTW LPTVINSERTSTRUCT;
typedef TVINSERTSTRUCTW TV_INSERTSTRUCT;

typedef struct tagNMTREEVIEWW {
  // Has to stay the first member: WM_NOTIFY passes an NMHDR pointer, and the handler casts it to
  // the full structure after checking the code. The same holds for the other notification
  // structures below.
  NMHDR hdr;
  UINT action;
  TVITEMW itemOld;
  TVITEMW itemNew;
  POINT ptDrag;
} NMTREEVIEWW, *LPNMTREEVIEWW;
typedef NMTREEVIEWW NMTREEVIEW;
typedef LPNMTREEVIEWW LPNMTREEVIEW;
typedef NMTREEVIEWW NM_TREEVIEW;

typedef struct tagTVDISPINFOW {
  NMHDR hdr;
  TVITEMW item;
} NMTVDISPINFOW, *LPNMTVDISPINFOW;
typedef NMTVDISPINFOW NMTVDISPINFO;
typedef LPNMTVDISPINFOW LPNMTVDISPINFO;
typedef NMTVDISPINFOW TV_DISPINFO;

typedef struct tagTVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
} TVHITTESTINFO, *LPTVHITTESTINFO;
typedef TVHITTESTINFO TV_HITTESTINFO;

#pragma pack(push, 1)
// Packed to one byte to match the Win32 layout. With a 24-byte NMHDR, wVKey lies at 24 and flags
// at 26, giving 30 bytes in all; default alignment would move flags to 28 and the size to 32.
typedef struct tagTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
} NMTVKEYDOWN, *LPNMTVKEYDOWN;
#pragma pack(pop)
typedef NMTVKEYDOWN TV_KEYDOWN;

typedef struct tagNMTVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  // In the item prepaint stage the parent may overwrite this colour and clrTextBk, and the control
  // then draws the item with them.
  COLORREF clrText;
  COLORREF clrTextBk;
  int iLevel;
} NMTVCUSTOMDRAW, *LPNMTVCUSTOMDRAW;

// Receives the lParam values of two items, not their handles, plus the lParam of TVSORTCB. A
// negative result puts the first item before the second, a positive one after it. Items whose
// lParam was never set cannot be told apart here.
typedef int(CALLBACK* PFNTVCOMPARE)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
typedef struct tagTVSORTCB {
  HTREEITEM hParent;
  PFNTVCOMPARE lpfnCompare;
  LPARAM lParam;
} TVSORTCB, *LPTVSORTCB;
typedef TVSORTCB TV_SORTCB;

// The helpers below go through this one. Note the swap: the code travels in wParam and the item in
// lParam. Helpers for the selection and the root pass a null item, because those codes need no
// starting point.
inline HTREEITEM TreeView_GetNextItem(HWND h, HTREEITEM i, UINT code) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(i)));
}
inline HTREEITEM TreeView_GetChild(HWND h, HTREEITEM i) { return TreeView_GetNextItem(h, i, TVGN_CHILD); }
inline HTREEITEM TreeView_GetNextSibling(HWND h, HTREEITEM i) { return TreeView_GetNextItem(h, i, TVGN_NEXT); }
inline HTREEITEM TreeView_GetParent(HWND h, HTREEITEM i) { return TreeView_GetNextItem(h, i, TVGN_PARENT); }
inline HTREEITEM TreeView_GetSelection(HWND h) { return TreeView_GetNextItem(h, nullptr, TVGN_CARET); }
inline HTREEITEM TreeView_GetRoot(HWND h) { return TreeView_GetNextItem(h, nullptr, TVGN_ROOT); }
// The cast to LPARAM drops the const, so the compiler no longer guards the caller's structure once
// the message is sent.
inline HTREEITEM TreeView_InsertItem(HWND h, const TVINSERTSTRUCTW* p) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(p)));
}
inline BOOL TreeView_Expand(HWND h, HTREEITEM i, UINT code) {
  return static_cast<BOOL>(SendMessageW(h, TVM_EXPAND, code, reinterpret_cast<LPARAM>(i)));
}
inline BOOL TreeView_SelectItem(HWND h, HTREEITEM i) {
  return static_cast<BOOL>(SendMessageW(h, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(i)));
}
inline HTREEITEM TreeView_HitTest(HWND h, LPTVHITTESTINFO p) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(p)));
}
// Turns the state image index into a check value: index 2 gives 1 (checked), index 1 gives 0. An
// item without a state image gives 0 - 1, which wraps to 0xFFFFFFFF, so compare with 1 rather than
// testing for nonzero.
inline UINT TreeView_GetCheckState(HWND h, HTREEITEM i) {
  return (static_cast<UINT>(SendMessageW(h, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(i), TVIS_STATEIMAGEMASK)) >> 12) - 1;
}
inline BOOL TreeView_SetItemState(HWND h, HTREEITEM i, UINT state, UINT mask) {
  // Zeroed so that members not named in mask hold no stray values.
  TVITEMW it{};
  it.mask = TVIF_STATE;
  it.hItem = i;
  it.state = state;
  it.stateMask = mask;
  return static_cast<BOOL>(SendMessageW(h, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
}
inline BOOL TreeView_SetCheckState(HWND h, HTREEITEM i, BOOL f) {
  // Any nonzero f selects image 2 (0x2000), zero selects image 1 (0x1000). Index 0 is not used for
  // unchecked, since it means that no state image is shown.
  return TreeView_SetItemState(h, i, INDEXTOSTATEIMAGEMASK(f ? 2u : 1u), TVIS_STATEIMAGEMASK);
}

// A forward declaration is enough, as CTreeCtrl uses the type only through pointers.
class CEdit;

typedef struct tagNMTVGETINFOTIPW {
  NMHDR hdr;
  // The parent writes the tip into this buffer and must stay within cchTextMax characters,
  // terminator included.
  LPWSTR pszText;
  int cchTextMax;
  HTREEITEM hItem;
  LPARAM lParam;
} NMTVGETINFOTIPW, *LPNMTVGETINFOTIPW;
typedef NMTVGETINFOTIPW NMTVGETINFOTIP;

// Keeps no tree data of its own: the inline methods turn each call into a window message and cast
// the answer back. The window has to exist before they are used, and a change made by raw messages
// is seen here at once because nothing is cached.
class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)

 public:
  CTreeCtrl() = default;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
  UINT GetIndent() const { return static_cast<UINT>(SendMessage(TVM_GETINDENT)); }
  void SetIndent(UINT nIndent) { SendMessage(TVM_SETINDENT, nIndent); }
  CImageList* GetImageList(int nImageList) const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(nImageList))));
  }
  CImageList* SetImageList(CImageList* pImageList, int nImageListType) {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                    reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr))));
  }
  HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
  }
  BOOL ItemHasChildren(HTREEITEM hItem) const;
  HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
  HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
  HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
  HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
  HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
  HTREEITEM GetLastVisibleItem() const { return GetNextItem(nullptr, TVGN_LASTVISIBLE); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }

  BOOL GetItem(TVITEM* pItem) const { return static_cast<BOOL>(SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(pItem))); }
  BOOL SetItem(TVITEM* pItem) { return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem))); }
  // Only the arguments named by nMask count. The setters below rely on this: they pass one or two
  // mask bits and zeros for the rest, so SetItemText leaves images, state and data untouched.
  BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
               UINT nStateMask, LPARAM lParam);
  CString GetItemText(HTREEITEM hItem) const;
  BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
    return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
  }
  BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
  BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
  }
  UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), nStateMask));
  }
  BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
    return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
  }
  DWORD_PTR GetItemData(HTREEITEM hItem) const;
  // The value shares the item's lParam, which is also what a sort callback receives; changing it
  // changes the input of SortChildrenCB.
  BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
  }
  BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
  CEdit* GetEditControl() const;
  UINT GetVisibleCount() const { return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT)); }
  COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(TVM_GETBKCOLOR)); }
  // The colour is widened without sign, so with a 64-bit LPARAM the value 0xFFFFFFFF arrives as
  // 0x00000000FFFFFFFF, not as -1. The receiver has to cast back to COLORREF before comparing.
  COLORREF SetBkColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(clr))); }
  COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(TVM_GETTEXTCOLOR)); }
  COLORREF SetTextColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(clr))); }
  COLORREF GetLineColor() const { return static_cast<COLORREF>(SendMessage(TVM_GETLINECOLOR)); }
  COLORREF SetLineColor(COLORREF clr = CLR_DEFAULT) {
    return static_cast<COLORREF>(SendMessage(TVM_SETLINECOLOR, 0, static_cast<LPARAM>(clr)));
  }
  SHORT GetItemHeight() const { return static_cast<SHORT>(SendMessage(TVM_GETITEMHEIGHT)); }
  // The SHORT is sign-extended on its way into WPARAM, so -1, the Win32 request for the default
  // height, still arrives as -1.
  SHORT SetItemHeight(SHORT cyHeight) { return static_cast<SHORT>(SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(cyHeight))); }
  // TRUE for state image 2 alone. Unlike TreeView_GetCheckState, an item without a state image
  // gives a plain FALSE here; so does one with a custom image such as 3.
  BOOL GetCheck(HTREEITEM hItem) const { return (GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) == 2; }
  BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE) {
    return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
  }
  UINT GetScrollTime() const { return static_cast<UINT>(SendMessage(TVM_GETSCROLLTIME)); }
  UINT SetScrollTime(UINT uScrollTime) { return static_cast<UINT>(SendMessage(TVM_SETSCROLLTIME, uScrollTime)); }
  // No buffer size is passed, so the caller must supply room for the whole search string and its
  // terminator.
  BOOL GetISearchString(LPTSTR lpstr) const {
    return static_cast<BOOL>(SendMessage(TVM_GETISEARCHSTRINGW, 0, reinterpret_cast<LPARAM>(lpstr)));
  }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(TVM_GETEXTENDEDSTYLE)); }
  DWORD SetExtendedStyle(DWORD dwExMask, DWORD dwExStyles) {
    return static_cast<DWORD>(SendMessage(TVM_SETEXTENDEDSTYLE, dwExMask, static_cast<LPARAM>(dwExStyles)));
  }

  HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(lpInsertStruct)));
  }
  HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                       LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
  HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST) {
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
  }
  // Literal zeros choose this overload: InsertItem(text, 0, 0) matches the two ints exactly, while
  // the overload above would need null pointer conversions. The zeros are then image indices, not
  // a parent and a position.
  HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                      hInsertAfter);
  }
  BOOL DeleteItem(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem))); }
  // Deletion of the pseudo handle TVI_ROOT stands for the whole tree, so it shares the message and
  // the result of DeleteItem.
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  BOOL Expand(HTREEITEM hItem, UINT nCode) {
    return static_cast<BOOL>(SendMessage(TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem)));
  }
  BOOL Select(HTREEITEM hItem, UINT nCode) {
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
  }
  // A null item takes the selection away. SelectDropTarget works likewise for the drop highlight,
  // which is kept apart from the selection.
  BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
  BOOL SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
  BOOL SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
  CEdit* EditLabel(HTREEITEM hItem);
  HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
  }
  BOOL SortChildren(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(hItem))); }
  BOOL SortChildrenCB(LPTVSORTCB pSort) {
    return static_cast<BOOL>(SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(pSort)));
  }
  BOOL EnsureVisible(HTREEITEM hItem) {
    return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem)));
  }
  // TRUE drops the edited text and FALSE offers it for saving, so the sense is the reverse of a
  // commit flag.
  BOOL EndEditLabelNow(BOOL fCancelWithoutSave) { return static_cast<BOOL>(SendMessage(TVM_ENDEDITLABELNOW, fCancelWithoutSave)); }
  BOOL SetInsertMark(HTREEITEM hItem, BOOL fAfter = TRUE) {
    return static_cast<BOOL>(SendMessage(TVM_SETINSERTMARK, fAfter, reinterpret_cast<LPARAM>(hItem)));
  }
};
