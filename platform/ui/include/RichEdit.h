// The rich edit control "RichEdit20W" (also answered to as "RichEdit20A" and
// "RICHEDIT"): paragraphs of formatted text with wrapping, character and
// paragraph formats, streaming in and out as plain text, UTF-16 or RTF,
// automatic URL detection with EN_LINK, multi-level undo, the clipboard (RTF
// and text), and an object callback with in-memory storages. The class is
// there once LoadLibrary("riched20.dll") or AfxInitRichEdit2() has run (it is
// in fact registered with the other controls, so creating one first works too).
//
// Positions count UTF-16 units; a paragraph ends with "\r" (one position).
// WM_GETTEXT and GT_USECRLF give "\r\n" for it. Sizes in formats are twips.
#pragma once

#include "Controls.h"
#include "Gdi.h"
#include "ObjBase.h"
#include "Wnd.h"

// Gives callers the vocabulary of the rich edit control: message numbers, flag bits, the records
// whose addresses travel in lParam, and a window class that wraps the messages. A caller fills a
// record, marks the valid fields in its mask where it has one, and sends it; answers come back in
// the same record or as the message result. Events go the other way, to the parent, as records
// that begin with an NMHDR. The inline methods of CRichEditCtrl keep no copy of the control's
// state: they cast arguments and results around SendMessage, so the window must exist before they
// are of use.
#define RICHEDIT_CLASSW u"RichEdit20W"
#define RICHEDIT_CLASS RICHEDIT_CLASSW
#define RICHEDIT_CLASS10A u"RICHEDIT"

// ---- styles ----------------------------------------------------------------------------------------------
#define ES_SAVESEL 0x00008000L
#define ES_SUNKEN 0x00004000L
#define ES_DISABLENOSCROLL 0x00002000L
#define ES_SELECTIONBAR 0x01000000L
#define ES_NOOLEDRAGDROP 0x00000008L

// ---- messages --------------------------------------------------------------------------------------------
#define EM_CANPASTE (WM_USER + 50)
// Numbers from WM_USER up belong to the window class that receives them: this one is 0x0400 + 51 =
// 1075, and another class may read 1075 as something else. Send these only to a rich edit window.
#define EM_DISPLAYBAND (WM_USER + 51)
#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXLINEFROMCHAR (WM_USER + 54)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_FINDTEXT (WM_USER + 56)
#define EM_FORMATRANGE (WM_USER + 57)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_GETOLEINTERFACE (WM_USER + 60)
#define EM_GETPARAFORMAT (WM_USER + 61)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_PASTESPECIAL (WM_USER + 64)
#define EM_REQUESTRESIZE (WM_USER + 65)
#define EM_SELECTIONTYPE (WM_USER + 66)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define EM_SETOLECALLBACK (WM_USER + 70)
#define EM_SETPARAFORMAT (WM_USER + 71)
#define EM_SETTARGETDEVICE (WM_USER + 72)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)
#define EM_GETTEXTRANGE (WM_USER + 75)
#define EM_FINDWORDBREAK (WM_USER + 76)
#define EM_SETOPTIONS (WM_USER + 77)
#define EM_GETOPTIONS (WM_USER + 78)
#define EM_FINDTEXTEX (WM_USER + 79)
// The numbers jump from 79 to 82 here and again below. They are fixed by the platform's interface,
// so a gap must not be closed by renumbering.
#define EM_SETUNDOLIMIT (WM_USER + 82)
#define EM_REDO (WM_USER + 84)
#define EM_CANREDO (WM_USER + 85)
#define EM_STOPGROUPTYPING (WM_USER + 88)
#define EM_AUTOURLDETECT (WM_USER + 91)
#define EM_GETAUTOURLDETECT (WM_USER + 92)
#define EM_GETTEXTEX (WM_USER + 94)
#define EM_GETTEXTLENGTHEX (WM_USER + 95)
#define EM_SHOWSCROLLBAR (WM_USER + 96)
#define EM_SETTEXTEX (WM_USER + 97)
#define EM_GETSCROLLPOS (WM_USER + 221)
#define EM_SETSCROLLPOS (WM_USER + 222)

// ---- notifications (WM_NOTIFY unless said) -----------------------------------------------------------------
#define EN_MSGFILTER 0x0700
// These codes arrive in NMHDR.code, and most need their ENM_ bit in the event mask before the
// parent hears of them.
#define EN_REQUESTRESIZE 0x0701
#define EN_SELCHANGE 0x0702
#define EN_DROPFILES 0x0703
#define EN_PROTECTED 0x0704
#define EN_CORRECTTEXT 0x0705
#define EN_STOPNOUNDO 0x0706
#define EN_IMECHANGE 0x0707
#define EN_SAVECLIPBOARD 0x0708
#define EN_OLEOPFAILED 0x0709
#define EN_OBJECTPOSITIONS 0x070A
#define EN_LINK 0x070B
#define EN_DRAGDROPDONE 0x070C

// event mask (EM_SETEVENTMASK)
#define ENM_NONE 0x00000000
// EM_SETEVENTMASK replaces the whole mask. To add one event, read the mask with GetEventMask, OR
// the bit in and set the result, or the events already asked for go silent.
#define ENM_CHANGE 0x00000001    // EN_CHANGE (WM_COMMAND)
#define ENM_UPDATE 0x00000002    // EN_UPDATE (WM_COMMAND)
#define ENM_SCROLL 0x00000004    // EN_HSCROLL, EN_VSCROLL (WM_COMMAND)
#define ENM_SCROLLEVENTS 0x00000008
#define ENM_DRAGDROPDONE 0x00000010
#define ENM_KEYEVENTS 0x00010000
#define ENM_MOUSEEVENTS 0x00020000
#define ENM_REQUESTRESIZE 0x00040000
#define ENM_SELCHANGE 0x00080000
#define ENM_DROPFILES 0x00100000
#define ENM_PROTECTED 0x00200000
#define ENM_CORRECTTEXT 0x00400000
#define ENM_IMECHANGE 0x00800000
#define ENM_LANGCHANGE 0x01000000
#define ENM_OBJECTPOSITIONS 0x02000000
#define ENM_LINK 0x04000000

// options (EM_SETOPTIONS)
#define ECO_AUTOWORDSELECTION 0x00000001
// From here to ECO_SELECTIONBAR the values equal the window style bits of the same meaning, for
// example ECO_SAVESEL and ES_SAVESEL, both 0x8000.
#define ECO_AUTOVSCROLL 0x00000040
#define ECO_AUTOHSCROLL 0x00000080
#define ECO_NOHIDESEL 0x00000100
#define ECO_READONLY 0x00000800
#define ECO_WANTRETURN 0x00001000
#define ECO_SAVESEL 0x00008000
#define ECO_SELECTIONBAR 0x01000000
#define ECO_VERTICAL 0x00400000
// The operations are codes, not bits: 3 is AND, not SET with OR. With options 0x0840, OR with
// 0x1000 gives 0x1840, AND with 0x0800 leaves 0x0800, and SET with 0x0800 drops everything else.
#define ECOOP_SET 0x0001
#define ECOOP_OR 0x0002
#define ECOOP_AND 0x0003
#define ECOOP_XOR 0x0004

// ---- character formats ---------------------------------------------------------------------------------------
#define CFM_BOLD 0x00000001
// A CFM_ bit says that an attribute is being talked about, the CFE_ bit of the same value says
// that it is on. Italic is switched off with CFM_ITALIC in dwMask and 0 in dwEffects; with the
// mask bit missing, the effect bit has no say.
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_LINK 0x00000020
#define CFM_SMALLCAPS 0x00000040
#define CFM_ALLCAPS 0x00000080
#define CFM_HIDDEN 0x00000100
#define CFM_OUTLINE 0x00000200
#define CFM_SHADOW 0x00000400
#define CFM_EMBOSS 0x00000800
#define CFM_IMPRINT 0x00001000
#define CFM_DISABLED 0x00002000
#define CFM_REVISED 0x00004000
#define CFM_REVAUTHOR 0x00008000
// The mask covers both CFE_SUBSCRIPT (0x10000) and CFE_SUPERSCRIPT (0x20000), because a character
// can be only one of them: setting one has to clear the other.
#define CFM_SUBSCRIPT 0x00030000
#define CFM_SUPERSCRIPT CFM_SUBSCRIPT
#define CFM_ANIMATION 0x00040000
#define CFM_STYLE 0x00080000
#define CFM_KERNING 0x00100000
#define CFM_SPACING 0x00200000
#define CFM_WEIGHT 0x00400000
#define CFM_UNDERLINETYPE 0x00800000
#define CFM_LCID 0x02000000
#define CFM_BACKCOLOR 0x04000000
#define CFM_CHARSET 0x08000000
#define CFM_OFFSET 0x10000000
#define CFM_FACE 0x20000000
#define CFM_COLOR 0x40000000
#define CFM_SIZE 0x80000000
// CFM_COLOR counts as an effect because its bit is also CFE_AUTOCOLOR in dwEffects.
#define CFM_EFFECTS (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK)
// Names only fields that the shorter CHARFORMATW has; CFM_ALL2 also names fields such as wWeight
// and crBackColor and so needs a CHARFORMAT2W.
#define CFM_ALL (CFM_EFFECTS | CFM_SIZE | CFM_FACE | CFM_OFFSET | CFM_CHARSET)
#define CFM_EFFECTS2                                                                                              \
  (CFM_EFFECTS | CFM_DISABLED | CFM_SMALLCAPS | CFM_ALLCAPS | CFM_HIDDEN | CFM_OUTLINE | CFM_SHADOW | CFM_EMBOSS | \
   CFM_IMPRINT | CFM_REVISED | CFM_SUBSCRIPT | CFM_BACKCOLOR)
#define CFM_ALL2                                                                                             \
  (CFM_ALL | CFM_EFFECTS2 | CFM_BACKCOLOR | CFM_LCID | CFM_UNDERLINETYPE | CFM_WEIGHT | CFM_REVAUTHOR | \
   CFM_SPACING | CFM_KERNING | CFM_STYLE | CFM_ANIMATION)

#define CFE_BOLD 0x00000001
#define CFE_ITALIC 0x00000002
#define CFE_UNDERLINE 0x00000004
#define CFE_STRIKEOUT 0x00000008
#define CFE_PROTECTED 0x00000010
#define CFE_LINK 0x00000020
#define CFE_HIDDEN 0x00000100
#define CFE_SUBSCRIPT 0x00010000
#define CFE_SUPERSCRIPT 0x00020000
// With this bit on, crBackColor does not count. To set a real colour, put CFM_BACKCOLOR in dwMask
// and leave this bit out of dwEffects; CFE_AUTOCOLOR works the same way for crTextColor.
#define CFE_AUTOBACKCOLOR CFM_BACKCOLOR
#define CFE_AUTOCOLOR 0x40000000

// Underline types are values for bUnderlineType, not bits: 3 is a double line, not 1 and 2
// together.
#define CFU_UNDERLINENONE 0
#define CFU_UNDERLINE 1
#define CFU_UNDERLINEWORD 2
#define CFU_UNDERLINEDOUBLE 3
#define CFU_UNDERLINEDOTTED 4

// Zero cannot be found with a bit test; the default format is meant when neither SCF_SELECTION nor
// SCF_ALL is given. SCF_WORD goes together with SCF_SELECTION, which makes 3.
#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_ALL 0x0004
#define SCF_USEUIRULES 0x0008

// In points: 1638 * 20 = 32760 twips, which still fits a signed 16-bit number.
#define yHeightCharPtsMost 1638

// cbSize tells the receiver which of the two record versions it was handed, so it must hold the
// size of the type really passed. The fields add up to 24 + 2 + 64 = 90 bytes, padded to 92.
typedef struct _charformatw {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  // Twips are twentieths of a point, so 10 points are 200.
  LONG yHeight;
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  // LF_FACESIZE includes the terminating zero, which leaves 31 units for the name.
  WCHAR szFaceName[LF_FACESIZE];
} CHARFORMATW;
typedef CHARFORMATW CHARFORMAT;

// Begins with the same fields as CHARFORMATW, so code can treat the common part alike. wWeight
// sits at offset 90, inside the padding of the shorter record; a reader must go by cbSize before
// it looks at this field or those after it.
typedef struct _charformat2w {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  LONG yHeight;
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  WCHAR szFaceName[LF_FACESIZE];
  WORD wWeight;
  SHORT sSpacing;
  COLORREF crBackColor;
  LCID lcid;
  DWORD dwReserved;
  SHORT sStyle;
  WORD wKerning;
  BYTE bUnderlineType;
  BYTE bAnimation;
  BYTE bRevAuthor;
  BYTE bReserved1;
} CHARFORMAT2W;
typedef CHARFORMAT2W CHARFORMAT2;
// The sizes are part of the message contract, since cbSize is compared with them. A changed field,
// packing or type width then stops the build instead of shifting fields at run time.
static_assert(sizeof(CHARFORMATW) == 92, "CHARFORMATW layout");
static_assert(sizeof(CHARFORMAT2W) == 116, "CHARFORMAT2W layout");

// ---- paragraph formats ------------------------------------------------------------------------------------------
#define MAX_TAB_STOPS 32

#define PFM_STARTINDENT 0x00000001
#define PFM_RIGHTINDENT 0x00000002
#define PFM_OFFSET 0x00000004
#define PFM_ALIGNMENT 0x00000008
#define PFM_TABSTOPS 0x00000010
#define PFM_NUMBERING 0x00000020
#define PFM_SPACEBEFORE 0x00000040
#define PFM_SPACEAFTER 0x00000080
#define PFM_LINESPACING 0x00000100
#define PFM_NUMBERINGSTYLE 0x00002000
#define PFM_NUMBERINGTAB 0x00004000
#define PFM_NUMBERINGSTART 0x00008000
// Shares the field dxStartIndent with PFM_STARTINDENT, but makes it a change to the present
// indent: 360 on a paragraph at 720 gives 1080.
#define PFM_OFFSETINDENT 0x80000000
#define PFM_ALL (PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_NUMBERING | PFM_OFFSETINDENT)
#define PFM_ALL2                                                                                           \
  (PFM_ALL | PFM_SPACEBEFORE | PFM_SPACEAFTER | PFM_LINESPACING | PFM_NUMBERINGSTYLE | PFM_NUMBERINGTAB | \
   PFM_NUMBERINGSTART)

#define PFN_BULLET 1
#define PFN_ARABIC 2
#define PFN_LCLETTER 3
#define PFN_UCLETTER 4
#define PFN_LCROMAN 5
#define PFN_UCROMAN 6

// The styles are values in the second byte and not bits: PFNS_PARENS | PFNS_PERIOD equals
// PFNS_PLAIN, so compare with ==.
#define PFNS_PAREN 0x0000
#define PFNS_PARENS 0x0100
#define PFNS_PERIOD 0x0200
#define PFNS_PLAIN 0x0300

// Alignments start at 1, so a zeroed record holds no valid alignment and wAlignment must be filled
// before PFM_ALIGNMENT is set. The order right, center also differs from ES_CENTER (1) and
// ES_RIGHT (2).
#define PFA_LEFT 1
#define PFA_RIGHT 2
#define PFA_CENTER 3
#define PFA_JUSTIFY 4

typedef struct _paraformat {
  UINT cbSize;
  DWORD dwMask;
  WORD wNumbering;
  WORD wEffects;
  LONG dxStartIndent;  // the first line, from the left edge
  LONG dxRightIndent;
  // Positive values make a hanging indent: with dxStartIndent 360 and dxOffset 360 the first line
  // starts at 360 and the others at 720.
  LONG dxOffset;  // the other lines, from the first line's indent
  WORD wAlignment;
  // How many entries of rgxTabs are in use, at most MAX_TAB_STOPS.
  SHORT cTabCount;
  LONG rgxTabs[MAX_TAB_STOPS];
} PARAFORMAT;

// The first 156 bytes match PARAFORMAT; the spacing, numbering and border fields add 32 to make
// 188. As with the character formats, cbSize tells the two apart.
typedef struct _paraformat2 {
  UINT cbSize;
  DWORD dwMask;
  WORD wNumbering;
  WORD wEffects;
  LONG dxStartIndent;
  LONG dxRightIndent;
  LONG dxOffset;
  WORD wAlignment;
  SHORT cTabCount;
  LONG rgxTabs[MAX_TAB_STOPS];
  LONG dySpaceBefore;
  LONG dySpaceAfter;
  // Has no unit of its own: bLineSpacingRule decides how the number is read, so set the two
  // together.
  LONG dyLineSpacing;
  SHORT sStyle;
  BYTE bLineSpacingRule;
  BYTE bOutlineLevel;
  WORD wShadingWeight;
  WORD wShadingStyle;
  WORD wNumberingStart;
  WORD wNumberingStyle;
  WORD wNumberingTab;
  WORD wBorderSpace;
  WORD wBorderWidth;
  WORD wBorders;
} PARAFORMAT2;
static_assert(sizeof(PARAFORMAT) == 156, "PARAFORMAT layout");
static_assert(sizeof(PARAFORMAT2) == 188, "PARAFORMAT2 layout");

#ifndef QTERM_POINTL_DEFINED
#define QTERM_POINTL_DEFINED
// The guard macro lets another header that tests the same name supply the type first; two
// definitions of the struct in one source would not compile.
typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL, *PPOINTL;
#endif

// EM_POSFROMCHAR takes (POINTL*, position) and fills the point, or, as the
// edit does, (position, 0) and answers MAKELONG(x, y). EM_CHARFROMPOS takes a
// POINTL* and answers the position, or packed coordinates as the edit does.

// ---- ranges, streams, text -------------------------------------------------------------------------------------
typedef struct _charrange {
  // Ranges are half open: cpMin 2 and cpMax 5 take positions 2, 3 and 4, and equal values mean a
  // bare caret.
  LONG cpMin;
  // -1 stands for the end of the text, so 0 and -1 select everything.
  LONG cpMax;
} CHARRANGE;

typedef struct _textrangew {
  CHARRANGE chrg;
  // The record carries no buffer size, so the caller must provide cpMax - cpMin + 1 units, the
  // last for the terminating zero. Settle a cpMax of -1 to a real length first.
  LPWSTR lpstrText;
} TEXTRANGEW;
typedef TEXTRANGEW TEXTRANGE;

typedef struct _findtextw {
  CHARRANGE chrg;
  LPCWSTR lpstrText;
} FINDTEXTW;
typedef FINDTEXTW FINDTEXT;

typedef struct _findtextexw {
  CHARRANGE chrg;
  LPCWSTR lpstrText;
  // The match is reported here while chrg stays the range to search. To find the next match
  // downward, move chrg.cpMin to chrgText.cpMax and ask again.
  CHARRANGE chrgText;
} FINDTEXTEXW;
typedef FINDTEXTEXW FINDTEXTEX;

#ifndef FR_DOWN
// One test of FR_DOWN guards all three names, so a header that defines it earlier has to bring the
// other two as well. The WB_LEFT group below relies on the same rule.
#define FR_DOWN 0x00000001
#define FR_WHOLEWORD 0x00000002
#define FR_MATCHCASE 0x00000004
#endif

// Returns 0 to go on, anything else stops the stream (kept in dwError).
// Reading: *pcb = the bytes put into pbBuff, 0 at the end.
typedef DWORD(CALLBACK* EDITSTREAMCALLBACK)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);
// The message returns only a count, so a failed transfer shows in dwError; set it to 0 before the
// call and look at it afterwards. dwCookie is handed to the callback untouched and usually carries
// a pointer to the caller's file or buffer.
typedef struct _editstream {
  DWORD_PTR dwCookie;
  DWORD dwError;
  EDITSTREAMCALLBACK pfnCallback;
} EDITSTREAM;

#define SF_TEXT 0x0001
#define SF_RTF 0x0002
// Equals SF_TEXT | SF_RTF, so testing the SF_TEXT bit alone would take this format for plain text.
#define SF_RTFNOOBJS 0x0003
#define SF_TEXTIZED 0x0004
// A modifier for SF_TEXT: UTF-16 text is 0x0011.
#define SF_UNICODE 0x0010
// UTF-8 text, for example, is (65001 << 16) | SF_USECODEPAGE | SF_TEXT, which is 0xFDE90021.
#define SF_USECODEPAGE 0x0020  // the code page in the high word
#define SFF_PLAINRTF 0x4000
#define SFF_SELECTION 0x8000

#define GT_DEFAULT 0
#define GT_USECRLF 1
#define GT_SELECTION 2
#define GT_RAWTEXT 4
#define GT_NOHIDDENTEXT 8
typedef struct _gettextex {
  // Counts bytes and includes the terminator: ten UTF-16 units need 22.
  DWORD cb;  // bytes of the buffer
  DWORD flags;
  UINT codepage;  // 1200 for UTF-16
  LPCSTR lpDefaultChar;
  LPBOOL lpUsedDefChar;
} GETTEXTEX;

#define GTL_DEFAULT 0
// Must agree with GT_USECRLF in the read that follows. "a\rb" is 3 units, but 4 with this flag, so
// a buffer sized without it is too short.
#define GTL_USECRLF 1
// GTL_PRECISE and GTL_CLOSE exclude each other, and so do GTL_NUMCHARS and GTL_NUMBYTES.
#define GTL_PRECISE 2
#define GTL_CLOSE 4
#define GTL_NUMCHARS 8
#define GTL_NUMBYTES 16
typedef struct _gettextlengthex {
  DWORD flags;
  UINT codepage;
} GETTEXTLENGTHEX;

#define ST_DEFAULT 0
// Without this flag, setting the text throws the undo history away.
#define ST_KEEPUNDO 1
#define ST_SELECTION 2
#define ST_NEWCHARS 4
typedef struct _settextex {
  DWORD flags;
  UINT codepage;  // 1200: the text is UTF-16; otherwise bytes (RTF when it starts "{\rtf")
} SETTEXTEX;

#define WB_CLASSIFY 3
#define WB_MOVEWORDLEFT 4
#define WB_MOVEWORDRIGHT 5
#define WB_LEFTBREAK 6
#define WB_RIGHTBREAK 7
#ifndef WB_LEFT
#define WB_LEFT 0
#define WB_RIGHT 1
#define WB_ISDELIMITER 2
#endif

// Zero means no selection and needs ==, not a bit test. The others combine: several characters of
// text give SEL_TEXT | SEL_MULTICHAR, which is 5.
#define SEL_EMPTY 0x0000
#define SEL_TEXT 0x0001
#define SEL_OBJECT 0x0002
#define SEL_MULTICHAR 0x0004
#define SEL_MULTIOBJECT 0x0008

// ---- notification records ------------------------------------------------------------------------------------------
typedef struct _msgfilter {
  // The NMHDR has to stay first in each of these records: the parent gets the lParam of WM_NOTIFY
  // as an NMHDR*, checks the code, and only then casts to the full type.
  NMHDR nmhdr;
  UINT msg;  // the parent may change the message; nonzero from it drops the message
  WPARAM wParam;
  LPARAM lParam;
} MSGFILTER;

typedef struct _reqresize {
  NMHDR nmhdr;
  RECT rc;  // the size the content asks for
} REQRESIZE;

typedef struct _selchange {
  NMHDR nmhdr;
  CHARRANGE chrg;
  WORD seltyp;
} SELCHANGE;

// Concerns a change that touches text with CFE_PROTECTED, and needs ENM_PROTECTED in the event
// mask. The message fields hold the message that would make the change.
typedef struct _enprotected {
  NMHDR nmhdr;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  CHARRANGE chrg;  // nonzero from the parent refuses the change
} ENPROTECTED;

typedef struct _enlink {
  NMHDR nmhdr;
  UINT msg;  // the mouse or cursor message over the link
  WPARAM wParam;
  LPARAM lParam;
  // Only positions are given; the link's text is fetched by passing this range to EM_GETTEXTRANGE.
  CHARRANGE chrg;  // the link; nonzero from the parent keeps the control from acting on the message
} ENLINK;

// clipboard format names
#define CF_RTF u"Rich Text Format"
// Clipboard format names, not numbers: RegisterClipboardFormat turns them into the number that
// CanPaste or the clipboard calls take, and it can differ between sessions.
#define CF_RTFNOOBJS u"Rich Text Format Without Objects"

// ---- the object callback (EM_SETOLECALLBACK) -------------------------------------------------------------------------
// The control asks it for a storage for each object it takes in, whether an
// object may be inserted, and for a context menu. Operations a callback does
// not want answer E_NOTIMPL (the control then goes on as without one).
struct IOleObject;
// The interface is only declared, which is enough because just pointers to it are passed here.
typedef IOleObject* LPOLEOBJECT;

// Callers reach the methods through the virtual table, so their order and signatures are a binary
// contract; adding or moving one breaks objects built against the old order.
struct IRichEditOleCallback : IUnknown {
  STDMETHOD(GetNewStorage)(LPSTORAGE* lplpstg) = 0;
  STDMETHOD(QueryInsertObject)(LPCLSID lpclsid, LPSTORAGE lpstg, LONG cp) = 0;
  STDMETHOD(GetContextMenu)(WORD seltype, LPOLEOBJECT lpoleobj, CHARRANGE* lpchrg, HMENU* lphmenu) = 0;

 protected:
  // Protected, so that deleting through an interface pointer does not compile: lifetime goes
  // through AddRef and Release.
  ~IRichEditOleCallback() = default;
};
typedef IRichEditOleCallback* LPRICHEDITOLECALLBACK;

// The class of a picture object the control keeps for a \pict it read.
extern const CLSID CLSID_StaticDib;

// ---- the class library's class -------------------------------------------------------------------------------------
class CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)

 public:
  // Makes only the C++ object; Create or CreateEx makes the window the other methods send to.
  CRichEditCtrl() = default;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  BOOL CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
  BOOL CanRedo() const { return static_cast<BOOL>(SendMessage(EM_CANREDO)); }
  BOOL CanPaste(UINT nFormat = 0) const { return static_cast<BOOL>(SendMessage(EM_CANPASTE, nFormat)); }
  int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
  BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
  void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, bModified); }
  void GetRect(LPRECT lpRect) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
  void SetRect(LPCRECT lpRect) { SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
  CPoint GetCharPos(long lChar) const;
  UINT GetOptions() const { return static_cast<UINT>(SendMessage(EM_GETOPTIONS)); }
  void SetOptions(WORD wOp, DWORD dwFlags) { SendMessage(EM_SETOPTIONS, wOp, static_cast<LPARAM>(dwFlags)); }
  // EM_GETLINE reads the buffer's capacity from its first WORD, so the caller must store it there
  // before the call. The copied text gets no terminator; use the returned count.
  int GetLine(int nIndex, LPTSTR lpszBuffer) const {
    return static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
  }
  int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
  BOOL CanUndoAndClear();
  int GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }
  long GetEventMask() const { return static_cast<long>(SendMessage(EM_GETEVENTMASK)); }
  long SetEventMask(DWORD dwEventMask) { return static_cast<long>(SendMessage(EM_SETEVENTMASK, 0, static_cast<LPARAM>(dwEventMask))); }
  long GetLimitText() const { return static_cast<long>(SendMessage(EM_GETLIMITTEXT)); }
  void LimitText(long nChars = 0) { SendMessage(EM_EXLIMITTEXT, 0, nChars); }
  long LineFromChar(long nIndex) const { return static_cast<long>(SendMessage(EM_EXLINEFROMCHAR, 0, nIndex)); }
  // -1 asks for the line with the caret.
  int LineIndex(int nLine = -1) const { return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(nLine))); }
  int LineLength(int nLine = -1) const { return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(nLine))); }
  // The message takes the horizontal count in wParam and the lines in lParam, hence the swapped
  // order.
  void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines); }
  void GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
  void GetSel(long& nStartChar, long& nEndChar) const;
  void SetSel(CHARRANGE& cr) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
  void SetSel(long nStartChar, long nEndChar);
  void HideSelection(BOOL bHide, BOOL bPerm) { SendMessage(EM_HIDESELECTION, bHide, bPerm); }
  WORD GetSelectionType() const { return static_cast<WORD>(SendMessage(EM_SELECTIONTYPE)); }
  CString GetSelText() const;
  // Goes with WM_GETTEXT, where a paragraph end is "\r\n": "a\rb" counts 4 though it has 3
  // positions. Do not use the result as a position; GetTextLengthEx with GTL_DEFAULT suits that.
  long GetTextLength() const { return static_cast<long>(SendMessage(WM_GETTEXTLENGTH)); }
  long GetTextLengthEx(DWORD dwFlags, UINT uCodePage = static_cast<UINT>(-1)) const;
  int GetTextRange(int nFirst, int nLast, CString& refString) const;
  int CharFromPos(CPoint pt) const;
  CPoint PosFromChar(UINT nChar) const;

  DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
  DWORD GetDefaultCharFormat(CHARFORMAT2& cf) const;
  // The returned mask names the attributes that are the same throughout the selection. A field
  // whose bit is missing is mixed and should not be shown or written back as one value.
  DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
  DWORD GetSelectionCharFormat(CHARFORMAT2& cf) const;
  DWORD GetParaFormat(PARAFORMAT& pf) const;
  DWORD GetParaFormat(PARAFORMAT2& pf) const;
  BOOL SetDefaultCharFormat(CHARFORMAT& cf);
  BOOL SetDefaultCharFormat(CHARFORMAT2& cf);
  BOOL SetSelectionCharFormat(CHARFORMAT& cf);
  BOOL SetSelectionCharFormat(CHARFORMAT2& cf);
  BOOL SetWordCharFormat(CHARFORMAT& cf);
  BOOL SetWordCharFormat(CHARFORMAT2& cf);
  BOOL SetParaFormat(PARAFORMAT& pf);
  BOOL SetParaFormat(PARAFORMAT2& pf);
  COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr) {
    // The result is the former colour; with bSysColor nonzero, cr is ignored and the system's
    // window colour is used.
    return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, bSysColor, static_cast<LPARAM>(cr)));
  }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
  BOOL SetTargetDevice(HDC hDC, long lLineWidth) {
    return static_cast<BOOL>(SendMessage(EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(hDC), lLineWidth));
  }
  BOOL SetOLECallback(IRichEditOleCallback* pCallback) {
    return static_cast<BOOL>(SendMessage(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(pCallback)));
  }
  // The message answers 0 for success, so the result is negated to give TRUE when it worked.
  BOOL SetAutoURLDetect(BOOL bEnable = TRUE) { return !SendMessage(EM_AUTOURLDETECT, bEnable); }
  void RequestResize() { SendMessage(EM_REQUESTRESIZE); }
  long StreamIn(int nFormat, EDITSTREAM& es) {
    return static_cast<long>(SendMessage(EM_STREAMIN, static_cast<WPARAM>(nFormat), reinterpret_cast<LPARAM>(&es)));
  }
  long StreamOut(int nFormat, EDITSTREAM& es) {
    return static_cast<long>(SendMessage(EM_STREAMOUT, static_cast<WPARAM>(nFormat), reinterpret_cast<LPARAM>(&es)));
  }
  long FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const {
    // The result is the position of the match or -1. A match at the very start gives 0, so test
    // against -1 and not for zero.
    return static_cast<long>(SendMessage(EM_FINDTEXTEX, dwFlags, reinterpret_cast<LPARAM>(pFindText)));
  }
  // The default makes the replacement one the user cannot undo; pass TRUE for edits made on the
  // user's behalf.
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) {
    SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
  }
  void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
  BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
  BOOL Redo() { return static_cast<BOOL>(SendMessage(EM_REDO)); }
  void Clear() { SendMessage(WM_CLEAR); }
  void Copy() { SendMessage(WM_COPY); }
  void Cut() { SendMessage(WM_CUT); }
  void Paste() { SendMessage(WM_PASTE); }
};

// Registers "RichEdit20W" (it already is; kept for the callers that ask).
BOOL AfxInitRichEdit2();
BOOL AfxInitRichEdit();
