// The month calendar ("SysMonthCal32"): one month of days under a title with
// arrows to the months before and after, today marked, a single selected
// date kept inside an optional range; MCN_SELCHANGE and MCN_SELECT; and the
// class library's CMonthCalCtrl. The date-time picker drops one down.
#pragma once

#include "AfxTime.h"
#include "Controls.h"
#include "Wnd.h"

// Lets a program drive a month calendar window, either from a bare window handle or through a
// window object. The inline wrappers each turn a call into one MCM_ message, with pointers carried
// in lParam, and cast the control's answer back. Selection, range, colours and today's date
// therefore live in the control, and the class adds no fields that could get out of step with it.
// News of a changed date travels the other way, as MCN_ codes in a notification. The window has to
// exist before any wrapper is used.
#define MONTHCAL_CLASSW u"SysMonthCal32"
#define MONTHCAL_CLASS MONTHCAL_CLASSW

#define MCS_DAYSTATE 0x0001
#define MCS_MULTISELECT 0x0002
#define MCS_WEEKNUMBERS 0x0004
#define MCS_NOTODAYCIRCLE 0x0008
#define MCS_NOTODAY 0x0010

#define MCM_FIRST 0x1000
#define MCM_GETCURSEL (MCM_FIRST + 1)
#define MCM_SETCURSEL (MCM_FIRST + 2)
#define MCM_GETMAXSELCOUNT (MCM_FIRST + 3)
#define MCM_SETMAXSELCOUNT (MCM_FIRST + 4)
#define MCM_GETSELRANGE (MCM_FIRST + 5)
#define MCM_SETSELRANGE (MCM_FIRST + 6)
#define MCM_GETMONTHRANGE (MCM_FIRST + 7)
#define MCM_GETMINREQRECT (MCM_FIRST + 9)
#define MCM_SETCOLOR (MCM_FIRST + 10)
#define MCM_GETCOLOR (MCM_FIRST + 11)
#define MCM_SETTODAY (MCM_FIRST + 12)
#define MCM_GETTODAY (MCM_FIRST + 13)
#define MCM_HITTEST (MCM_FIRST + 14)
#define MCM_SETFIRSTDAYOFWEEK (MCM_FIRST + 15)
#define MCM_GETFIRSTDAYOFWEEK (MCM_FIRST + 16)
#define MCM_GETRANGE (MCM_FIRST + 17)
#define MCM_SETRANGE (MCM_FIRST + 18)
#define MCM_GETMONTHDELTA (MCM_FIRST + 19)
#define MCM_SETMONTHDELTA (MCM_FIRST + 20)

#define MCSC_BACKGROUND 0
#define MCSC_TEXT 1
#define MCSC_TITLEBK 2
#define MCSC_TITLETEXT 3
#define MCSC_MONTHBK 4
#define MCSC_TRAILINGTEXT 5

#define GMR_VISIBLE 0
#define GMR_DAYSTATE 1

#ifndef GDTR_MIN
// Bits that tell which ends of a range count, so both ends together are 0x0003. The guard lets
// another header define the pair first.
#define GDTR_MIN 0x0001
#define GDTR_MAX 0x0002
#endif

// A hit code is built in layers: the area in bits 16 and 17, the part within it in the low word,
// and a direction in the top byte. The next arrow is 0x00010000 | 0x01000000 | 0x0003 =
// 0x01010003. MCHT_TODAYLINK has both area bits set, so a bare test for MCHT_TITLE or
// MCHT_CALENDAR matches it as well; mask with 0x00030000 and compare.
#define MCHT_NOWHERE 0x00000000
#define MCHT_TITLE 0x00010000
#define MCHT_CALENDAR 0x00020000
#define MCHT_TODAYLINK 0x00030000
#define MCHT_NEXT 0x01000000
#define MCHT_PREV 0x02000000
#define MCHT_TITLEBK MCHT_TITLE
#define MCHT_TITLEMONTH (MCHT_TITLE | 0x0001)
#define MCHT_TITLEYEAR (MCHT_TITLE | 0x0002)
#define MCHT_TITLEBTNNEXT (MCHT_TITLE | MCHT_NEXT | 0x0003)
#define MCHT_TITLEBTNPREV (MCHT_TITLE | MCHT_PREV | 0x0003)
#define MCHT_CALENDARBK MCHT_CALENDAR
#define MCHT_CALENDARDATE (MCHT_CALENDAR | 0x0001)
#define MCHT_CALENDARDATENEXT (MCHT_CALENDARDATE | MCHT_NEXT)
#define MCHT_CALENDARDATEPREV (MCHT_CALENDARDATE | MCHT_PREV)
#define MCHT_CALENDARDAY (MCHT_CALENDAR | 0x0002)

typedef struct tagMCHITTESTINFO {
  // The caller fills in cbSize and pt before the hit test; uHit and st carry the result back.
  UINT cbSize;
  POINT pt;
  UINT uHit;
  SYSTEMTIME st;
} MCHITTESTINFO, *PMCHITTESTINFO;

// Notification codes count down from an unsigned zero that wraps, which keeps them clear of small
// positive codes. MCN_SELCHANGE is 0U - 749, or 0xFFFFFD13, so compare it as an unsigned value.
#define MCN_FIRST (0U - 746)
#define MCN_SELECT (MCN_FIRST)
#define MCN_GETDAYSTATE (MCN_FIRST - 1)
#define MCN_SELCHANGE (MCN_FIRST - 3)

typedef struct tagNMSELCHANGE {
  // The header has to stay first, because a WM_NOTIFY handler receives an NMHDR pointer and casts
  // it to this type.
  NMHDR nmhdr;
  SYSTEMTIME stSelStart;
  SYSTEMTIME stSelEnd;
} NMSELCHANGE, *LPNMSELCHANGE;
typedef NMSELCHANGE NMSELECT, *LPNMSELECT;

inline BOOL MonthCal_GetCurSel(HWND h, LPSYSTEMTIME st) {
  return static_cast<BOOL>(SendMessageW(h, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(st)));
}
inline BOOL MonthCal_SetCurSel(HWND h, const SYSTEMTIME* st) {
  return static_cast<BOOL>(SendMessageW(h, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(st)));
}
inline void MonthCal_SetToday(HWND h, const SYSTEMTIME* st) { SendMessageW(h, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(st)); }
inline DWORD MonthCal_HitTest(HWND h, PMCHITTESTINFO p) {
  return static_cast<DWORD>(SendMessageW(h, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(p)));
}

class CMonthCalCtrl : public CWnd {
  DECLARE_DYNAMIC(CMonthCalCtrl)

 public:
  CMonthCalCtrl() = default;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Made at pt in the size the calendar needs.
  virtual BOOL Create(DWORD dwStyle, const POINT& pt, CWnd* pParentWnd, UINT nID);

  BOOL GetCurSel(LPSYSTEMTIME pDateTime) const {
    return static_cast<BOOL>(SendMessage(MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(pDateTime)));
  }
  BOOL GetCurSel(CTime& refDateTime) const;
  BOOL GetCurSel(COleDateTime& refDateTime) const;
  // The const here binds to the pointer and not to the date behind it, so a const SYSTEMTIME* is
  // not accepted; MonthCal_SetCurSel does take one.
  BOOL SetCurSel(const LPSYSTEMTIME pDateTime) {
    return static_cast<BOOL>(SendMessage(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(pDateTime)));
  }
  BOOL SetCurSel(const CTime& refDateTime);
  BOOL SetCurSel(const COleDateTime& refDateTime);
  BOOL GetToday(LPSYSTEMTIME pDateTime) const {
    return static_cast<BOOL>(SendMessage(MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(pDateTime)));
  }
  BOOL GetToday(CTime& refTime) const;
  void SetToday(const LPSYSTEMTIME pDateTime) { SendMessage(MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(pDateTime)); }
  // A bare nullptr fits this overload and the SYSTEMTIME one equally well and does not compile;
  // cast it to the pointer type that is meant. The two forms of GetRange and SetRange behave the
  // same way.
  void SetToday(const CTime* pDateTime);
  DWORD GetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const;
  DWORD GetRange(CTime* pMinRange, CTime* pMaxRange) const;
  BOOL SetRange(const LPSYSTEMTIME pMinRange, const LPSYSTEMTIME pMaxRange);
  BOOL SetRange(const CTime* pMinRange, const CTime* pMaxRange);
  // The region is one of the MCSC_ indexes, sent in wParam.
  COLORREF GetColor(int nRegion) const { return static_cast<COLORREF>(SendMessage(MCM_GETCOLOR, static_cast<WPARAM>(nRegion))); }
  COLORREF SetColor(int nRegion, COLORREF ref) {
    return static_cast<COLORREF>(SendMessage(MCM_SETCOLOR, static_cast<WPARAM>(nRegion), static_cast<LPARAM>(ref)));
  }
  BOOL GetMinReqRect(RECT* pRect) const {
    return static_cast<BOOL>(SendMessage(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(pRect)));
  }
  BOOL SizeMinReq(BOOL bRepaint = TRUE);
  DWORD HitTest(PMCHITTESTINFO pMCHitTest) {
    return static_cast<DWORD>(SendMessage(MCM_HITTEST, 0, reinterpret_cast<LPARAM>(pMCHitTest)));
  }
  // 0 Monday ... 6 Sunday; pbLocal tells whether it is the locale's.
  int GetFirstDayOfWeek(BOOL* pbLocal = nullptr) const;
  BOOL SetFirstDayOfWeek(int iDay, int* lpnOld = nullptr);
  int GetMonthDelta() const { return static_cast<int>(SendMessage(MCM_GETMONTHDELTA)); }
  int SetMonthDelta(int iDelta) { return static_cast<int>(SendMessage(MCM_SETMONTHDELTA, static_cast<WPARAM>(iDelta))); }
  int GetMonthRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange, DWORD dwFlags) const;
};
