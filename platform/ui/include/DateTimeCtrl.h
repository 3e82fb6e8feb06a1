// The date-time picker ("SysDateTimePick32"): a date or a time shown in
// fields edited one at a time by the keyboard and the wheel, with a
// drop-down month calendar (MonthCalCtrl.h) or an up-down;
// DTN_DATETIMECHANGE, DTN_DROPDOWN, DTN_CLOSEUP, GDT_VALID/GDT_NONE
// (DTS_SHOWNONE); and the class library's CDateTimeCtrl.
#pragma once

#include "AfxTime.h"
#include "Controls.h"
#include "MonthCalCtrl.h"
#include "Wnd.h"

#define DATETIMEPICK_CLASSW u"SysDateTimePick32"
#define DATETIMEPICK_CLASS DATETIMEPICK_CLASSW

// These values are not all independent bits. The long format is 0x0004, the century format 0x000C
// holds that bit plus 0x0008, and the time format 0x0009 is 0x0008 plus DTS_UPDOWN. To tell the
// formats apart, compare the masked value: style & DTS_LONGDATEFORMAT is also nonzero for a
// century-format picker, and a time picker has the up-down bit set.
#define DTS_UPDOWN 0x0001
#define DTS_SHOWNONE 0x0002
#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_LONGDATEFORMAT 0x0004
#define DTS_SHORTDATECENTURYFORMAT 0x000C
#define DTS_TIMEFORMAT 0x0009
#define DTS_APPCANPARSE 0x0010
#define DTS_RIGHTALIGN 0x0020

#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)
#define DTM_GETRANGE (DTM_FIRST + 3)
#define DTM_SETRANGE (DTM_FIRST + 4)
#define DTM_SETMCCOLOR (DTM_FIRST + 6)
#define DTM_GETMCCOLOR (DTM_FIRST + 7)
#define DTM_GETMONTHCAL (DTM_FIRST + 8)
#define DTM_SETMCFONT (DTM_FIRST + 9)
#define DTM_GETMCFONT (DTM_FIRST + 10)
#define DTM_SETMCSTYLE (DTM_FIRST + 11)
#define DTM_GETMCSTYLE (DTM_FIRST + 12)
#define DTM_CLOSEMONTHCAL (DTM_FIRST + 13)
#define DTM_GETIDEALSIZE (DTM_FIRST + 15)
#define DTM_SETFORMATW (DTM_FIRST + 50)
#define DTM_SETFORMAT DTM_SETFORMATW

// Returned through a DWORD, this becomes 0xFFFFFFFF, so test for equality with it; a check for a
// negative result can never succeed.
#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1

// The codes count down from zero in unsigned arithmetic, to match the unsigned code field of
// NMHDR. DTN_DATETIMECHANGE is 0U - 753 - 6, which wraps to 4294966537 in 32 bits.
#define DTN_FIRST (0U - 740)
#define DTN_FIRST2 (0U - 753)
#define DTN_DATETIMECHANGE (DTN_FIRST2 - 6)
#define DTN_DROPDOWN (DTN_FIRST2 - 1)
#define DTN_CLOSEUP (DTN_FIRST2)

typedef struct tagNMDATETIMECHANGE {
  // Must stay the first member: a WM_NOTIFY handler gets an NMHDR pointer and casts it to this
  // struct once it knows the code.
  NMHDR nmhdr;
  DWORD dwFlags;  // GDT_VALID or GDT_NONE
  SYSTEMTIME st;
} NMDATETIMECHANGE, *LPNMDATETIMECHANGE;

inline DWORD DateTime_GetSystemtime(HWND h, LPSYSTEMTIME st) {
  return static_cast<DWORD>(SendMessageW(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(st)));
}
inline BOOL DateTime_SetSystemtime(HWND h, DWORD flag, const SYSTEMTIME* st) {
  return static_cast<BOOL>(SendMessageW(h, DTM_SETSYSTEMTIME, flag, reinterpret_cast<LPARAM>(st)));
}
inline BOOL DateTime_SetFormat(HWND h, LPCWSTR fmt) {
  return static_cast<BOOL>(SendMessageW(h, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(fmt)));
}
// range points to two consecutive SYSTEMTIMEs, the minimum and then the maximum; flags tells which
// of them count.
inline BOOL DateTime_SetRange(HWND h, DWORD flags, const SYSTEMTIME* range) {
  return static_cast<BOOL>(SendMessageW(h, DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(range)));
}
// range must have room for two SYSTEMTIMEs, even when only one limit is set.
inline DWORD DateTime_GetRange(HWND h, LPSYSTEMTIME range) {
  return static_cast<DWORD>(SendMessageW(h, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)));
}
inline COLORREF DateTime_SetMonthCalColor(HWND h, int which, COLORREF c) {
  return static_cast<COLORREF>(SendMessageW(h, DTM_SETMCCOLOR, static_cast<WPARAM>(which), static_cast<LPARAM>(c)));
}
inline HWND DateTime_GetMonthCal(HWND h) { return reinterpret_cast<HWND>(SendMessageW(h, DTM_GETMONTHCAL, 0, 0)); }

// Adds no data members: the date, range and colours live in the control, and the inline members
// each send it one message, so a window must be created or attached first.
class CDateTimeCtrl : public CWnd {
  DECLARE_DYNAMIC(CDateTimeCtrl)

 public:
  CDateTimeCtrl() = default;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // GDT_VALID is 0, so a valid time tests as false; compare the result with the GDT_ values.
  DWORD GetTime(LPSYSTEMTIME pTimeDest) const {
    return static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(pTimeDest)));
  }
  DWORD GetTime(CTime& timeDest) const;
  // Unlike the two overloads above, this one answers a BOOL, not a GDT_ value.
  BOOL GetTime(COleDateTime& timeDest) const;
  // SetTime() without an argument picks this overload and sends GDT_NONE. A literal nullptr does
  // not compile, since it fits the CTime pointer overload equally well.
  BOOL SetTime(LPSYSTEMTIME pTimeNew = nullptr) {
    return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, pTimeNew ? GDT_VALID : GDT_NONE, reinterpret_cast<LPARAM>(pTimeNew)));
  }
  BOOL SetTime(const CTime* pTimeNew);
  BOOL SetTime(const COleDateTime& timeNew);
  DWORD GetRange(CTime* pMinTime, CTime* pMaxTime) const;
  BOOL SetRange(const CTime* pMinTime, const CTime* pMaxTime);
  BOOL GetRange(COleDateTime* pMinTime, COleDateTime* pMaxTime) const;
  BOOL SetRange(const COleDateTime* pMinTime, const COleDateTime* pMaxTime);
  BOOL SetFormat(LPCTSTR pstrFormat) { return static_cast<BOOL>(SendMessage(DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(pstrFormat))); }
  COLORREF GetMonthCalColor(int iColor) const { return static_cast<COLORREF>(SendMessage(DTM_GETMCCOLOR, static_cast<WPARAM>(iColor))); }
  COLORREF SetMonthCalColor(int iColor, COLORREF ref) {
    return static_cast<COLORREF>(SendMessage(DTM_SETMCCOLOR, static_cast<WPARAM>(iColor), static_cast<LPARAM>(ref)));
  }
  // The dropped calendar; null while it is closed.
  CMonthCalCtrl* GetMonthCalCtrl() const;
  DWORD GetMonthCalStyle() const { return static_cast<DWORD>(SendMessage(DTM_GETMCSTYLE)); }
  DWORD SetMonthCalStyle(DWORD dwStyle) { return static_cast<DWORD>(SendMessage(DTM_SETMCSTYLE, 0, static_cast<LPARAM>(dwStyle))); }
  CFont* GetMonthCalFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(DTM_GETMCFONT))); }
  // The redraw flag travels in the low word of lParam, so only its low 16 bits arrive; TRUE gives
  // 1.
  void SetMonthCalFont(HFONT hFont, BOOL bRedraw = TRUE) {
    SendMessage(DTM_SETMCFONT, reinterpret_cast<WPARAM>(hFont), MAKELPARAM(bRedraw, 0));
  }
  void CloseMonthCal() { SendMessage(DTM_CLOSEMONTHCAL); }
  BOOL GetIdealSize(LPSIZE psize) const { return static_cast<BOOL>(SendMessage(DTM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(psize))); }
};

class CDataExchange;
// The picker's time as a CTime or COleDateTime (GDT_NONE: status null).
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value);
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value);
