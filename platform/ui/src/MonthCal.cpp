// The "SysMonthCal32" class: a month of days in six weeks under a title
// with arrows to the months before and after, today circled and named at
// the foot, one selected date kept inside an optional range. As a pop-up
// owned by a date-time picker it closes when clicked outside or when it
// loses the capture.
#include "CalendarInternal.h"
#include "ControlsInternal.h"
#include "DateTimeCtrl.h"

#include <cstdio>
#include <cstring>

namespace qtui::cal {

// Supplies date arithmetic on SYSTEMTIME, a calendar control showing one month, and the
// CMonthCalCtrl wrapper that talks to it by messages. Each window owns a CalData, attached at
// WM_NCCREATE; MonthCalProc fetches it and passes messages to four handlers. User input ends in
// UserSelect, which clamps, stores, repaints and then notifies, while the messages that set dates
// change the state without notifying. Painting and hit testing both call Measure, so they agree on
// the layout without a cached copy. A date counts as valid when SystemTimeToFileTime accepts it.
bool Valid(const SYSTEMTIME& st) {
  FILETIME ft;
  return SystemTimeToFileTime(&st, &ft) != FALSE;
}

// A month outside 1 to 12 gives 0. By the leap rule, February has 28 days in 1900 and 29 in 2000.
int DaysIn(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

namespace {
constexpr int64_t kDayTicks = 864000000000LL;  // 100 ns units in a day
}

// Counts whole days from 1601-01-01, which is day 0, so 1601-01-02 is 1. The time of day is left
// out. An invalid date also gives 0, so callers that must tell the two apart check Valid first.
int64_t DayNumber(const SYSTEMTIME& st) {
  SYSTEMTIME d{};
  d.wYear = st.wYear;
  d.wMonth = st.wMonth;
  d.wDay = st.wDay;
  FILETIME ft{};
  if (!SystemTimeToFileTime(&d, &ft)) return 0;
  uint64_t v = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return static_cast<int64_t>(v / kDayTicks);
}

// The reverse of DayNumber: the date comes from the day count and the time of day from the second
// argument. Negative counts are raised to 0, that is 1601-01-01.
SYSTEMTIME FromDayNumber(int64_t day, const SYSTEMTIME& time) {
  uint64_t v = static_cast<uint64_t>(std::max<int64_t>(day, 0)) * kDayTicks;
  // FILETIME holds the 64-bit tick count as two 32-bit halves, low half first.
  FILETIME ft{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
  SYSTEMTIME st{};
  FileTimeToSystemTime(&ft, &st);
  st.wHour = time.wHour;
  st.wMinute = time.wMinute;
  st.wSecond = time.wSecond;
  st.wMilliseconds = time.wMilliseconds;
  return st;
}

void SetWeekday(SYSTEMTIME& st) {
  // wDayOfWeek counts from Sunday as 0, so day 0, a Monday, must give 1. An invalid date keeps the
  // weekday it had.
  if (Valid(st)) st.wDayOfWeek = static_cast<WORD>((DayNumber(st) + 1) % 7);  // 1601-01-01 was a Monday
}

int CompareDate(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  // Packs each date into one decimal number that sorts by time: 2024-03-05 becomes 20240305.
  // Weekday and time of day play no part.
  int64_t x = a.wYear * 10000LL + a.wMonth * 100 + a.wDay, y = b.wYear * 10000LL + b.wMonth * 100 + b.wDay;
  return x < y ? -1 : x > y ? 1 : 0;
}

// Compares to the second; times that differ only in milliseconds count as equal.
int CompareDateTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  if (int c = CompareDate(a, b)) return c;
  int64_t x = a.wHour * 10000LL + a.wMinute * 100 + a.wSecond, y = b.wHour * 10000LL + b.wMinute * 100 + b.wSecond;
  return x < y ? -1 : x > y ? 1 : 0;
}

SYSTEMTIME AddMonths(const SYSTEMTIME& st, int months) {
  // Months are counted from zero so that year changes fall out of the division. 2024-01-31 plus 1
  // gives 24289, which is year 2024 and remainder 1, February; the day is then cut from 31 to 29.
  int m = st.wYear * 12 + (st.wMonth - 1) + months;
  SYSTEMTIME r = st;
  // Years outside the range FILETIME conversion supports are pinned, and the next line pins the
  // month to January or December to match.
  r.wYear = static_cast<WORD>(std::clamp(m / 12, 1601, 30827));
  r.wMonth = static_cast<WORD>(m / 12 < 1601 ? 1 : m / 12 > 30827 ? 12 : m % 12 + 1);
  r.wDay = static_cast<WORD>(std::min<int>(st.wDay, DaysIn(r.wYear, r.wMonth)));
  SetWeekday(r);
  return r;
}

// The local date at midnight, so it can be stored as a selection directly.
SYSTEMTIME Today() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
  SetWeekday(st);
  return st;
}

// Both bounds are inclusive, and a bound counts only when its flag is set. With dateOnly, a time
// on the day of a bound is still inside.
bool Range::Contains(const SYSTEMTIME& st, bool dateOnly) const {
  auto cmp = dateOnly ? CompareDate : CompareDateTime;
  if ((flags & GDTR_MIN) && cmp(st, lo) < 0) return false;
  if ((flags & GDTR_MAX) && cmp(st, hi) > 0) return false;
  return true;
}

SYSTEMTIME Range::Clamp(const SYSTEMTIME& st, bool dateOnly) const {
  auto cmp = dateOnly ? CompareDate : CompareDateTime;
  SYSTEMTIME r = st;
  // With dateOnly the result takes the bound's date but keeps the time of day of st; otherwise it
  // becomes the bound itself, time included.
  if ((flags & GDTR_MIN) && cmp(r, lo) < 0) r = dateOnly ? FromDayNumber(DayNumber(lo), st) : lo;
  if ((flags & GDTR_MAX) && cmp(r, hi) > 0) r = dateOnly ? FromDayNumber(DayNumber(hi), st) : hi;
  SetWeekday(r);
  return r;
}

// Checks everything in a local Range and writes out only on success, so a refused range leaves the
// caller's old one intact. st[0] is the minimum and st[1] the maximum.
bool ReadRange(DWORD flags, const SYSTEMTIME* st, Range* out) {
  Range r;
  r.flags = flags & (GDTR_MIN | GDTR_MAX);
  // A null array is accepted when no flag is set, which yields a range without bounds.
  if (r.flags && !st) return false;
  if (r.flags & GDTR_MIN) {
    if (!Valid(st[0])) return false;
    r.lo = st[0];
    SetWeekday(r.lo);
  }
  if (r.flags & GDTR_MAX) {
    if (!Valid(st[1])) return false;
    r.hi = st[1];
    SetWeekday(r.hi);
  }
  // Equal bounds pass. The time counts here, so a minimum at 10:00 and a maximum at 09:00 on the
  // same day are refused.
  if ((r.flags & GDTR_MIN) && (r.flags & GDTR_MAX) && CompareDateTime(r.lo, r.hi) > 0) return false;
  *out = r;
  return true;
}

COLORREF DefaultColour(int index) {
  switch (index) {
    case MCSC_TEXT: return GetSysColor(COLOR_WINDOWTEXT);
    case MCSC_TITLEBK: return GetSysColor(COLOR_ACTIVECAPTION);
    case MCSC_TITLETEXT: return GetSysColor(COLOR_CAPTIONTEXT);
    case MCSC_TRAILINGTEXT: return GetSysColor(COLOR_GRAYTEXT);
    // The background and the month background both end here, as does an unknown index.
    default: return GetSysColor(COLOR_WINDOW);
  }
}

namespace {
// Indexed like wDayOfWeek, with Sunday first.
const char16_t* const kDigits[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
const char16_t* const kMonths[] = {u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九", u"十", u"十一", u"十二"};
}  // namespace

// Only two forms exist: a width of 2 or more pads to two digits, so 5 becomes "05", and a smaller
// width gives "5".
std::u16string Number(int v, int width) {
  char buf[16];
  snprintf(buf, sizeof buf, width >= 2 ? "%02d" : "%d", v);
  return std::u16string(buf, buf + strlen(buf));
}

std::u16string MonthName(int month) {
  if (month < 1 || month > 12) return {};
  return std::u16string(kMonths[month - 1]) + u"月";
}

// Form 0 is the bare character for column heads, 1 the short prefix and any other value the long
// one. A weekday outside 0 to 6 gives an empty string.
std::u16string WeekdayName(int weekday, int form) {
  if (weekday < 0 || weekday > 6) return {};
  return std::u16string(form == 0 ? u"" : form == 1 ? u"周" : u"星期") + kDigits[weekday];
}

}  // namespace qtui::cal

namespace qtui::ctl {

namespace {

using namespace qtui::cal;

// State of one calendar window. The selection is held at midnight, and the month shown follows it,
// because each change of sel is paired with a call to Show.
struct CalData {
  SYSTEMTIME sel{};
  SYSTEMTIME today{};
  // While this is false, today is read from the clock on each use, so the mark can move on after
  // midnight at the next repaint.
  bool todaySet = false;
  int year = 0, month = 0;  // the month shown
  Range range;
  // Indexed by the MCSC_ constants, of which MCSC_TRAILINGTEXT is the last.
  COLORREF colors[6]{};
  // Belongs to whoever sent WM_SETFONT; nothing here deletes it.
  HFONT font = nullptr;
  // Monday-based, unlike wDayOfWeek; FirstColumnWeekday converts between the two.
  int firstDay = 0;  // 0 Monday ... 6 Sunday
  bool firstDaySet = false;
  // Months moved by one arrow click or page key; 0 means unset, which Delta reads as 1.
  int delta = 0;
  // Set from the press on a day until the button is released or the capture changes.
  bool tracking = false;
};

// Layout in client coordinates, recomputed by Measure from the font, the style and the client
// size.
struct Geometry {
  int cw = 0, ch = 0;  // a day's cell
  int titleH = 0, headH = 0, todayH = 0;
  int left = 0;  // of the grid
  int width = 0, height = 0;
  RECT title{}, prev{}, next{}, grid{}, todayLink{};
};

// Any window without WS_CHILD counts as a pop-up; such windows take neither focus nor capture in
// the mouse handling below.
bool Popup(HWND h) { return !(StyleOf(h) & WS_CHILD); }

SYSTEMTIME TodayOf(CalData* d) { return d->todaySet ? d->today : Today(); }

std::u16string TitleText(CalData* d) { return Number(d->year, 1) + u"年" + Number(d->month, 1) + u"月"; }

std::u16string TodayText(CalData* d) {
  SYSTEMTIME t = TodayOf(d);
  return u"今天: " + Number(t.wYear, 1) + u"/" + Number(t.wMonth, 1) + u"/" + Number(t.wDay, 1);
}

// Derives all sizes from the font. With text 16 high and 14 wide, a cell is 24 by 20, the title
// 26, the head 22 and the foot 26, which needs 180 by 196.
Geometry Measure(HWND h, CalData* d) {
  Geometry g;
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, PaintFont(d->font));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SIZE two{0, 0}, wd{0, 0};
  GetTextExtentPoint32W(dc, u"00", 2, &two);
  GetTextExtentPoint32W(dc, u"日", 1, &wd);
  DeleteDC(dc);
  g.cw = std::max(two.cx, wd.cx) + 10;
  g.ch = tm.tmHeight + 4;
  g.titleH = tm.tmHeight + 10;
  g.headH = g.ch + 2;
  g.todayH = (StyleOf(h) & MCS_NOTODAY) ? 4 : g.ch + 6;
  g.width = 7 * g.cw + 12;
  g.height = g.titleH + 2 + g.headH + 6 * g.ch + g.todayH;
  RECT rc;
  GetClientRect(h, &rc);
  // A wider window centres the grid; a narrower one keeps the minimum width and is cut off at the
  // right.
  int w = std::max<int>(rc.right, g.width);
  g.left = (w - 7 * g.cw) / 2;
  g.title = RECT{2, 2, w - 2, 2 + g.titleH};
  // The arrows are squares that leave 3 pixels free above and below within the title.
  int b = g.titleH - 6;
  g.prev = RECT{g.title.left + 4, g.title.top + 3, g.title.left + 4 + b, g.title.top + 3 + b};
  g.next = RECT{g.title.right - 4 - b, g.title.top + 3, g.title.right - 4, g.title.top + 3 + b};
  int gy = g.title.bottom + g.headH;
  g.grid = RECT{g.left, gy, g.left + 7 * g.cw, gy + 6 * g.ch};
  // An empty rectangle contains no point, so HitTest needs no style check of its own.
  g.todayLink = (StyleOf(h) & MCS_NOTODAY) ? RECT{0, 0, 0, 0} : RECT{g.left, g.grid.bottom + 2, g.grid.right, g.grid.bottom + 2 + g.ch};
  return g;
}

// Sunday-based weekday of the first column.
int FirstColumnWeekday(CalData* d) { return (d->firstDay + 1) % 7; }

// Day number of the top left cell. With Monday first, May 2024 starts on a Wednesday: (3 - 1 + 7)
// % 7 is 2, so the grid starts two days earlier, on April 29.
int64_t FirstCellDay(CalData* d) {
  SYSTEMTIME first{};
  first.wYear = static_cast<WORD>(d->year);
  first.wMonth = static_cast<WORD>(d->month);
  first.wDay = 1;
  int64_t n = DayNumber(first);
  int wd = static_cast<int>((n + 1) % 7);
  // Adding 7 keeps the remainder from going negative. A month that starts in the first column goes
  // back 0 days and has no leading days.
  return n - (wd - FirstColumnWeekday(d) + 7) % 7;
}

SYSTEMTIME Midnight(int64_t day) { return FromDayNumber(day, SYSTEMTIME{}); }

// Cells are numbered row by row from 0 to 41; cell 9 is row 1, column 2.
RECT CellRect(const Geometry& g, int i) {
  int r = i / 7, c = i % 7;
  return RECT{g.grid.left + c * g.cw, g.grid.top + r * g.ch, g.grid.left + (c + 1) * g.cw, g.grid.top + (r + 1) * g.ch};
}

// Changes only the month fields; the callers repaint.
void Show(CalData* d, const SYSTEMTIME& st) {
  d->year = st.wYear;
  d->month = st.wMonth;
}

void NotifySel(HWND h, CalData* d, UINT code) {
  NMSELCHANGE nm{};
  // Only one day can be selected, so the start and the end are the same date.
  nm.stSelStart = nm.stSelEnd = d->sel;
  NotifyParent(h, &nm.nmhdr, code);
}

// A selection by the user: kept in range, shown, reported when it changed.
void UserSelect(HWND h, CalData* d, SYSTEMTIME st) {
  st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
  st = d->range.Clamp(st, true);
  // Compared before sel is overwritten; a click on the day already selected repaints but sends no
  // MCN_SELCHANGE.
  bool changed = CompareDate(st, d->sel) != 0;
  d->sel = st;
  Show(d, st);
  InvalidateRect(h, nullptr, FALSE);
  // Sent last, so a parent that queries the control from its handler sees the new date. That
  // handler may also destroy the window, so d must not be used after this.
  if (changed) NotifySel(h, d, MCN_SELCHANGE);
}

int Delta(CalData* d) { return d->delta > 0 ? d->delta : 1; }

// The months before or after, the selection going along.
void Scroll(HWND h, CalData* d, int months) { UserSelect(h, d, AddMonths(d->sel, months)); }

// Returns an MCHT_ code. st may be null, and it is filled only for day cells, weekday heads and
// the today link.
DWORD HitTest(HWND h, CalData* d, POINT pt, SYSTEMTIME* st) {
  Geometry g = Measure(h, d);
  RECT rc;
  GetClientRect(h, &rc);
  if (!PtInRect(&rc, pt)) return MCHT_NOWHERE;
  // The arrows lie inside the title, so they have to be tested before it.
  if (PtInRect(&g.prev, pt)) return MCHT_TITLEBTNPREV;
  if (PtInRect(&g.next, pt)) return MCHT_TITLEBTNNEXT;
  if (PtInRect(&g.title, pt)) return MCHT_TITLEBK;
  if (PtInRect(&g.grid, pt)) {
    // Row times 7 plus column. With cells of 24 by 20, a point 50 right and 25 down in the grid
    // gives 1 * 7 + 2, cell 9.
    int i = (pt.y - g.grid.top) / g.ch * 7 + (pt.x - g.grid.left) / g.cw;
    SYSTEMTIME day = Midnight(FirstCellDay(d) + i);
    if (st) *st = day;
    // Comparing year * 12 + month orders neighbours across a year end: December 2023 is 24288 and
    // January 2024 is 24289.
    if (day.wMonth != d->month) return day.wYear * 12 + day.wMonth < d->year * 12 + d->month ? MCHT_CALENDARDATEPREV : MCHT_CALENDARDATENEXT;
    return MCHT_CALENDARDATE;
  }
  // The weekday heads report the day of the first row in that column, which carries the right
  // weekday.
  if (pt.y >= g.title.bottom && pt.y < g.grid.top && pt.x >= g.grid.left && pt.x < g.grid.right) {
    if (st) {
      SYSTEMTIME day = Midnight(FirstCellDay(d) + (pt.x - g.grid.left) / g.cw);
      *st = day;
    }
    return MCHT_CALENDARDAY;
  }
  if (PtInRect(&g.todayLink, pt)) {
    if (st) *st = TodayOf(d);
    return MCHT_TODAYLINK;
  }
  return MCHT_CALENDARBK;
}

void Text(HDC dc, const std::u16string& s, RECT r, COLORREF c, UINT dt = DT_CENTER) {
  SetTextColor(dc, c);
  DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &r, dt | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// The caller owns the new font and must delete it once no device context has it selected.
HFONT BoldOf(HFONT f) {
  LOGFONTW lf{};
  GetObjectW(f, sizeof lf, &lf);
  lf.lfWeight = FW_BOLD;
  return CreateFontIndirectW(&lf);
}

void FrameToday(HDC dc, RECT r) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  // The hollow brush leaves the day number visible inside the frame. Both old objects go back
  // before the pen is deleted, as a selected pen must not be deleted.
  HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
  RoundRect(dc, r.left, r.top, r.right, r.bottom, 6, 6);
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(pen);
}

// Draws the whole client area from back to front: background, title, weekday heads, days, then the
// foot.
void PaintCal(HWND h, HDC dc, CalData* d) {
  Geometry g = Measure(h, d);
  RECT rc;
  GetClientRect(h, &rc);
  // Lets RestoreDC at the end undo the font, colour and mode changes in one step.
  int saved = SaveDC(dc);
  HFONT font = PaintFont(d->font);
  HFONT bold = BoldOf(font);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  HBRUSH bk = CreateSolidBrush(d->colors[MCSC_MONTHBK]);
  FillRect(dc, &rc, bk);
  DeleteObject(bk);
  // the title: month and year between the arrows
  HBRUSH tb = CreateSolidBrush(d->colors[MCSC_TITLEBK]);
  FillRect(dc, &g.title, tb);
  DeleteObject(tb);
  SelectObject(dc, bold);
  Text(dc, TitleText(d), g.title, d->colors[MCSC_TITLETEXT]);
  SelectObject(dc, font);
  SYSTEMTIME firstShown{}, lastShown{};
  firstShown.wYear = lastShown.wYear = static_cast<WORD>(d->year);
  firstShown.wMonth = lastShown.wMonth = static_cast<WORD>(d->month);
  firstShown.wDay = 1;
  lastShown.wDay = static_cast<WORD>(DaysIn(d->year, d->month));
  // An arrow is dimmed when the month shown already reaches the bound. With a minimum of May 10,
  // May 1 is not later, so the left arrow is inactive in May. This affects only the drawing; a
  // click is still held in range by UserSelect.
  bool canPrev = !(d->range.flags & GDTR_MIN) || CompareDate(firstShown, d->range.lo) > 0;
  bool canNext = !(d->range.flags & GDTR_MAX) || CompareDate(lastShown, d->range.hi) < 0;
  bool enabled = IsWindowEnabled(h) != FALSE;
  DrawFrameControl(dc, &g.prev, DFC_SCROLL, DFCS_SCROLLLEFT | (canPrev && enabled ? 0 : DFCS_INACTIVE));
  DrawFrameControl(dc, &g.next, DFC_SCROLL, DFCS_SCROLLRIGHT | (canNext && enabled ? 0 : DFCS_INACTIVE));
  // the weekdays, a rule under them
  for (int c = 0; c < 7; ++c) {
    RECT r{g.grid.left + c * g.cw, g.title.bottom + 1, g.grid.left + (c + 1) * g.cw, g.title.bottom + 1 + g.ch};
    Text(dc, WeekdayName((FirstColumnWeekday(d) + c) % 7, 0), r, d->colors[MCSC_TITLEBK]);
  }
  HPEN rule = CreatePen(PS_SOLID, 1, d->colors[MCSC_TRAILINGTEXT]);
  HGDIOBJ op = SelectObject(dc, rule);
  MoveToEx(dc, g.grid.left + 2, g.grid.top - 2, nullptr);
  LineTo(dc, g.grid.right - 2, g.grid.top - 2);
  SelectObject(dc, op);
  DeleteObject(rule);
  // the days
  SYSTEMTIME today = TodayOf(d);
  bool circle = !(StyleOf(h) & MCS_NOTODAYCIRCLE);
  int64_t first = FirstCellDay(d);
  // Six weeks are always drawn, so the height does not change from month to month.
  for (int i = 0; i < 42; ++i) {
    SYSTEMTIME day = Midnight(first + i);
    RECT r = CellRect(g, i);
    bool inMonth = day.wMonth == d->month;
    bool sel = CompareDate(day, d->sel) == 0;
    // Days of other months, days out of range and a disabled control share the pale colour.
    COLORREF c = inMonth && d->range.Contains(day, true) && enabled ? d->colors[MCSC_TEXT] : d->colors[MCSC_TRAILINGTEXT];
    // The selected day is shown inverted: title background as the fill, month background as the
    // text. This overrides the pale colour.
    if (sel) {
      RECT f = r;
      InflateRect(&f, -1, 0);
      HBRUSH sb = CreateSolidBrush(d->colors[MCSC_TITLEBK]);
      FillRect(dc, &f, sb);
      DeleteObject(sb);
      c = d->colors[MCSC_MONTHBK];
    }
    Text(dc, Number(day.wDay, 1), r, c);
    if (circle && CompareDate(day, today) == 0) FrameToday(dc, r);
  }
  // today at the foot
  if (!(StyleOf(h) & MCS_NOTODAY)) {
    // A sample of the today mark, one cell wide, with the date text to its right.
    RECT mark{g.todayLink.left + 4, g.todayLink.top + 1, g.todayLink.left + 4 + g.cw, g.todayLink.bottom - 1};
    if (circle) FrameToday(dc, mark);
    RECT t{mark.right + 6, g.todayLink.top, g.todayLink.right, g.todayLink.bottom};
    SelectObject(dc, bold);
    Text(dc, TodayText(d), t, d->colors[MCSC_TEXT], DT_LEFT);
  }
  // This must come before the deletion below, because it takes the bold font out of the device
  // context.
  RestoreDC(dc, saved);
  DeleteObject(bold);
}

// True only for a pop-up whose report window has exactly the date-time picker's class name; other
// pop-ups are not closed by CloseDropped.
bool DroppedByPicker(HWND h) {
  if (!Popup(h)) return false;
  HWND owner = ReportTo(h);
  WCHAR cls[40] = u"";
  if (!owner || !GetClassNameW(owner, cls, 40)) return false;
  return std::u16string(cls) == DATETIMEPICK_CLASS;
}

void CloseDropped(HWND h) {
  // The picker handles this before the call returns, so callers finish their changes to d first.
  if (DroppedByPicker(h)) SendMessageW(ReportTo(h), DTM_CLOSEMONTHCAL, 0, 0);
}

// Returns true when the key was used. Each move goes through UserSelect, so range limits and
// notifications apply as for the mouse.
bool Key(HWND h, CalData* d, UINT vk) {
  int64_t day = DayNumber(d->sel);
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  switch (vk) {
    case VK_LEFT: UserSelect(h, d, Midnight(day - 1)); return true;
    case VK_RIGHT: UserSelect(h, d, Midnight(day + 1)); return true;
    case VK_UP: UserSelect(h, d, Midnight(day - 7)); return true;
    case VK_DOWN: UserSelect(h, d, Midnight(day + 7)); return true;
    // With Ctrl the page keys move a whole year, whatever the month delta is.
    case VK_PRIOR: Scroll(h, d, ctrl ? -12 : -Delta(d)); return true;
    case VK_NEXT: Scroll(h, d, ctrl ? 12 : Delta(d)); return true;
    case VK_HOME: {
      SYSTEMTIME s = d->sel;
      s.wDay = 1;
      UserSelect(h, d, s);
      return true;
    }
    case VK_END: {
      SYSTEMTIME s = d->sel;
      s.wDay = static_cast<WORD>(DaysIn(s.wYear, s.wMonth));
      UserSelect(h, d, s);
      return true;
    }
    default: return false;
  }
}

void DefaultColours(CalData* d) {
  for (int i = 0; i <= MCSC_TRAILINGTEXT; ++i) d->colors[i] = DefaultColour(i);
}

// Creation, destruction, painting, size, style, font, focus and enabling.
LRESULT OnLifetimeAndPaint(HWND h, CalData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      // d is still null on this message, so it is set here from the newly attached data before
      // anything reads it.
      d = Attach<CalData>(h);
      EnsureClassCursor(h, IDC_ARROW);
      DefaultColours(d);
      d->sel = Today();
      Show(d, d->sel);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_NCDESTROY:
      // From here on d must not be used; only h and the message go on to the default procedure.
      Detach<CalData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move between its controls.
      return DLGC_WANTARROWS;
    case WM_MOUSEACTIVATE:
      // A click on the drop-down leaves the window that opened it active.
      return Popup(h) ? MA_NOACTIVATE : DefWindowProcW(h, msg, wParam, lParam);
    case WM_ERASEBKGND:
      // PaintCal fills the entire client area itself, so skipping the erase avoids flicker.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintCal(h, dc, d); });
    case WM_SIZE:
    case WM_ENABLE:
    case WM_STYLECHANGED:
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wParam);
      // The low word of lParam is the sender's request to redraw.
      if (LOWORD(lParam)) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      NMHDR nm{};
      NotifyParent(h, &nm, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    }
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// Clicking days and arrows, dragging a range, the wheel and the keys.
LRESULT OnMouseAndKeys(HWND h, CalData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT rc;
      GetClientRect(h, &rc);
      // A pop-up can receive clicks outside itself while it has the capture; such a click closes
      // it when a picker owns it.
      if (Popup(h) && !PtInRect(&rc, pt)) {
        CloseDropped(h);
        return 0;
      }
      if (!Popup(h) && GetFocus() != h) SetFocus(h);
      // SetFocus runs other windows' handlers, which may destroy or disable this one, so this is
      // checked before d is touched.
      if (!IsWindow(h) || !IsWindowEnabled(h)) return 0;
      SYSTEMTIME st{};
      DWORD hit = HitTest(h, d, pt, &st);
      if (hit == MCHT_TITLEBTNPREV || hit == MCHT_TITLEBTNNEXT) {
        Scroll(h, d, hit == MCHT_TITLEBTNPREV ? -Delta(d) : Delta(d));
      } else if ((hit & 0x00FFFFFF) == MCHT_CALENDARDATE) {
        // The mask in the test above drops the previous and next flags, so a click on a pale day
        // also selects it and changes the month. A day out of range is ignored, not clamped.
        if (!d->range.Contains(st, true)) return 0;
        d->tracking = true;
        // The capture keeps the drag going outside the window and brings in the final button
        // release.
        if (!Popup(h)) SetCapture(h);
        UserSelect(h, d, st);
      } else if (hit == MCHT_TODAYLINK) {
        UserSelect(h, d, TodayOf(d));
        // The link reports its final choice at once, without waiting for the release. The window
        // is checked because the notification inside UserSelect may have destroyed it.
        if (IsWindow(h)) NotifySel(h, d, MCN_SELECT);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!d->tracking) return 0;
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      SYSTEMTIME st{};
      DWORD hit = HitTest(h, d, pt, &st);
      // The hit code is compared without the mask, so dragging over pale days does not switch the
      // month. The date check stops repeated updates within one cell.
      if (hit == MCHT_CALENDARDATE && d->range.Contains(st, true) && CompareDate(st, d->sel) != 0) UserSelect(h, d, st);
      return 0;
    }
    case WM_LBUTTONUP:
      if (!d->tracking) return 0;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this procedure
      // before it returns.
      d->tracking = false;
      if (!Popup(h) && GetCapture() == h) ReleaseCapture();
      NotifySel(h, d, MCN_SELECT);
      return 0;
    case WM_CAPTURECHANGED:
      // The capture passing to this same window is no loss, so the drag goes on.
      if (reinterpret_cast<HWND>(lParam) == h) return 0;
      d->tracking = false;
      if (Popup(h)) CloseDropped(h);
      return 0;
    case WM_MOUSEWHEEL:
      // One month per message, whatever the size of the turn and whatever the month delta; turning
      // up goes back.
      Scroll(h, d, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1);
      return 0;
    case WM_KEYDOWN:
      if (!IsWindowEnabled(h) || !Key(h, d, static_cast<UINT>(wParam))) return DefWindowProcW(h, msg, wParam, lParam);
      return 0;

  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// The selected day, today, the range and the selection range.
LRESULT OnDates(HWND h, CalData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case MCM_GETCURSEL: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!st) return FALSE;
      *st = d->sel;
      return TRUE;
    }
    case MCM_SETCURSEL: {
      auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
      // A date out of range is refused here, where UserSelect would clamp it.
      if (!st || !Valid(*st) || !d->range.Contains(*st, true)) return FALSE;
      // Drops the time of day and recomputes the weekday, so the caller's wDayOfWeek does not
      // matter.
      d->sel = Midnight(DayNumber(*st));
      Show(d, d->sel);
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case MCM_GETTODAY: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!st) return FALSE;
      *st = TodayOf(d);
      return TRUE;
    }
    case MCM_SETTODAY: {
      auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
      // A null or invalid date goes back to following the clock.
      d->todaySet = st && Valid(*st);
      if (d->todaySet) d->today = Midnight(DayNumber(*st));
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    case MCM_GETRANGE: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (st) {
        // A bound that is not set is returned as all zeros.
        st[0] = (d->range.flags & GDTR_MIN) ? d->range.lo : SYSTEMTIME{};
        st[1] = (d->range.flags & GDTR_MAX) ? d->range.hi : SYSTEMTIME{};
      }
      return d->range.flags;
    }
    case MCM_SETRANGE: {
      Range r;
      if (!ReadRange(static_cast<DWORD>(wParam), reinterpret_cast<const SYSTEMTIME*>(lParam), &r)) return FALSE;
      d->range = r;
      // The selection may move to a bound here, and no MCN_SELCHANGE is sent for it.
      d->sel = r.Clamp(d->sel, true);
      Show(d, d->sel);
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case MCM_GETMAXSELCOUNT:
      return 1;
    case MCM_SETMAXSELCOUNT:
    case MCM_SETSELRANGE:
    case MCM_GETSELRANGE:
      return FALSE;
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// Colours, size, hit tests, the first day of the week and the months shown.
LRESULT OnLookAndLayout(HWND h, CalData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case MCM_SETCOLOR: {
      // WPARAM is unsigned, so this one comparison guards both ends of the colour array.
      if (wParam > MCSC_TRAILINGTEXT) return static_cast<LRESULT>(-1);
      COLORREF old = d->colors[wParam];
      d->colors[wParam] = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case MCM_GETCOLOR:
      return wParam > MCSC_TRAILINGTEXT ? static_cast<LRESULT>(-1) : static_cast<LRESULT>(d->colors[wParam]);
    case MCM_GETMINREQRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      Geometry g = Measure(h, d);
      *r = RECT{0, 0, g.width, g.height};
      return TRUE;
    }
    case MCM_HITTEST: {
      auto* ht = reinterpret_cast<MCHITTESTINFO*>(lParam);
      // The size is checked before the fields are written, so a shorter structure is refused with
      // -1.
      if (!ht || ht->cbSize < sizeof(MCHITTESTINFO)) return static_cast<LRESULT>(-1);
      ht->st = SYSTEMTIME{};
      ht->uHit = HitTest(h, d, ht->pt, &ht->st);
      return ht->uHit;
    }
    case MCM_SETFIRSTDAYOFWEEK: {
      // The low word is the old first day and the high word tells whether one was set: after
      // setting 6, the next call returns 6 with 1.
      LRESULT old = MAKELONG(d->firstDay, d->firstDaySet ? 1 : 0);
      int day = static_cast<int>(lParam);
      if (day < 0 || day > 6) {
        d->firstDay = 0;
        d->firstDaySet = false;
      } else {
        d->firstDay = day;
        // Setting 0, Monday, counts as unset and gives the same state as a value out of range.
        d->firstDaySet = day != 0;
      }
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case MCM_GETFIRSTDAYOFWEEK:
      return MAKELONG(d->firstDay, d->firstDaySet ? 1 : 0);
    case MCM_GETMONTHDELTA:
      return Delta(d);
    case MCM_SETMONTHDELTA: {
      int old = Delta(d);
      // Negative values become 0, which Delta reads as one month.
      d->delta = std::max(0, static_cast<int>(wParam));
      return old;
    }
    case MCM_GETMONTHRANGE: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      SYSTEMTIME lo{}, hi{};
      lo.wYear = hi.wYear = static_cast<WORD>(d->year);
      lo.wMonth = hi.wMonth = static_cast<WORD>(d->month);
      lo.wDay = 1;
      hi.wDay = static_cast<WORD>(DaysIn(d->year, d->month));
      int months = 1;
      // Covers all 42 cells rather than the month alone. For May 2024 with Monday first that is
      // April 29 to June 9, so three months are counted.
      if (wParam == GMR_DAYSTATE) {
        int64_t first = FirstCellDay(d);
        lo = Midnight(first);
        hi = Midnight(first + 41);
        months = 1 + (lo.wMonth != d->month ? 1 : 0) + (hi.wMonth != d->month ? 1 : 0);
      }
      SetWeekday(lo);
      SetWeekday(hi);
      if (st) {
        st[0] = lo;
        st[1] = hi;
      }
      return months;
    }
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK MonthCalProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<CalData>(h);
  // Messages can arrive before WM_NCCREATE and after WM_NCDESTROY, when no data is attached; the
  // handlers rely on d being set for all but creation.
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
    case WM_NCDESTROY:
    case WM_GETDLGCODE:
    case WM_MOUSEACTIVATE:
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SIZE:
    case WM_ENABLE:
    case WM_STYLECHANGED:
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return OnLifetimeAndPaint(h, d, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
      return OnMouseAndKeys(h, d, msg, wParam, lParam);
    case MCM_GETCURSEL:
    case MCM_SETCURSEL:
    case MCM_GETTODAY:
    case MCM_SETTODAY:
    case MCM_GETRANGE:
    case MCM_SETRANGE:
    case MCM_GETMAXSELCOUNT:
    case MCM_SETMAXSELCOUNT:
    case MCM_SETSELRANGE:
    case MCM_GETSELRANGE:
      return OnDates(h, d, msg, wParam, lParam);
    case MCM_SETCOLOR:
    case MCM_GETCOLOR:
    case MCM_GETMINREQRECT:
    case MCM_HITTEST:
    case MCM_SETFIRSTDAYOFWEEK:
    case MCM_GETFIRSTDAYOFWEEK:
    case MCM_GETMONTHDELTA:
    case MCM_SETMONTHDELTA:
    case MCM_GETMONTHRANGE:
      return OnLookAndLayout(h, d, msg, wParam, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

namespace {

// The variable exists for its initialiser, which registers the window class during static
// initialisation.
const bool g_monthCalRegistered = RegisterControlClass(MONTHCAL_CLASS, MonthCalProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);

}  // namespace
}  // namespace qtui::ctl

// ---- CMonthCalCtrl -----------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMonthCalCtrl, CWnd)

BOOL CMonthCalCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(MONTHCAL_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CMonthCalCtrl::Create(DWORD dwStyle, const POINT& pt, CWnd* pParentWnd, UINT nID) {
  // The window starts one pixel in size because the size it needs can only be asked of an existing
  // control.
  if (!Create(dwStyle, RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, pParentWnd, nID)) return FALSE;
  return SizeMinReq(FALSE);
}

BOOL CMonthCalCtrl::SizeMinReq(BOOL bRepaint) {
  RECT r{};
  if (!GetMinReqRect(&r)) return FALSE;
  // The control reports a client size, so borders from the window styles are added before the
  // window is sized.
  RECT wr{0, 0, r.right, r.bottom};
  ::AdjustWindowRectEx(&wr, GetStyle(), FALSE, GetExStyle());
  return ::SetWindowPos(m_hWnd, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// On failure the caller's value is left as it was; the other getters that convert one date do the
// same.
BOOL CMonthCalCtrl::GetCurSel(CTime& refDateTime) const {
  SYSTEMTIME st{};
  if (!GetCurSel(&st)) return FALSE;
  refDateTime = CTime(st);
  return TRUE;
}

BOOL CMonthCalCtrl::GetCurSel(COleDateTime& refDateTime) const {
  SYSTEMTIME st{};
  if (!GetCurSel(&st)) return FALSE;
  refDateTime = COleDateTime(st);
  return TRUE;
}

// When the conversion fails the && stops, and no message is sent.
BOOL CMonthCalCtrl::SetCurSel(const CTime& refDateTime) {
  SYSTEMTIME st{};
  return refDateTime.GetAsSystemTime(st) && SetCurSel(&st);
}

BOOL CMonthCalCtrl::SetCurSel(const COleDateTime& refDateTime) {
  SYSTEMTIME st{};
  return refDateTime.GetAsSystemTime(st) && SetCurSel(&st);
}

BOOL CMonthCalCtrl::GetToday(CTime& refTime) const {
  SYSTEMTIME st{};
  if (!GetToday(&st)) return FALSE;
  refTime = CTime(st);
  return TRUE;
}

void CMonthCalCtrl::SetToday(const CTime* pDateTime) {
  // A null pointer and a time that cannot be converted both end the override, and the control
  // follows the clock again.
  SYSTEMTIME st{};
  if (pDateTime && pDateTime->GetAsSystemTime(st)) SetToday(&st);
  else SetToday(static_cast<LPSYSTEMTIME>(nullptr));
}

DWORD CMonthCalCtrl::GetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const {
  // The message fills two entries, so both are supplied even when the caller wants only one bound.
  SYSTEMTIME st[2]{};
  DWORD flags = static_cast<DWORD>(SendMessage(MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(st)));
  if (pMinRange) *pMinRange = st[0];
  if (pMaxRange) *pMaxRange = st[1];
  return flags;
}

DWORD CMonthCalCtrl::GetRange(CTime* pMinRange, CTime* pMaxRange) const {
  SYSTEMTIME st[2]{};
  DWORD flags = GetRange(&st[0], &st[1]);
  // A bound that is not set becomes a default CTime, since its zeroed SYSTEMTIME is not a real
  // date.
  if (pMinRange) *pMinRange = (flags & GDTR_MIN) ? CTime(st[0]) : CTime();
  if (pMaxRange) *pMaxRange = (flags & GDTR_MAX) ? CTime(st[1]) : CTime();
  return flags;
}

// A null pointer means no bound on that side; two nulls send no flags and so remove the range.
BOOL CMonthCalCtrl::SetRange(const LPSYSTEMTIME pMinRange, const LPSYSTEMTIME pMaxRange) {
  SYSTEMTIME st[2]{};
  DWORD flags = 0;
  if (pMinRange) st[0] = *pMinRange, flags |= GDTR_MIN;
  if (pMaxRange) st[1] = *pMaxRange, flags |= GDTR_MAX;
  return static_cast<BOOL>(SendMessage(MCM_SETRANGE, flags, reinterpret_cast<LPARAM>(st)));
}

BOOL CMonthCalCtrl::SetRange(const CTime* pMinRange, const CTime* pMaxRange) {
  SYSTEMTIME st[2]{};
  // Both conversions come before the send, so a failure leaves the control's range untouched.
  if (pMinRange && !pMinRange->GetAsSystemTime(st[0])) return FALSE;
  if (pMaxRange && !pMaxRange->GetAsSystemTime(st[1])) return FALSE;
  return SetRange(pMinRange ? &st[0] : nullptr, pMaxRange ? &st[1] : nullptr);
}

int CMonthCalCtrl::GetFirstDayOfWeek(BOOL* pbLocal) const {
  DWORD r = static_cast<DWORD>(SendMessage(MCM_GETFIRSTDAYOFWEEK));
  // The high word is the flag for a day that was set explicitly, so pbLocal is its opposite.
  if (pbLocal) *pbLocal = HIWORD(r) ? FALSE : TRUE;
  return LOWORD(r);
}

BOOL CMonthCalCtrl::SetFirstDayOfWeek(int iDay, int* lpnOld) {
  DWORD r = static_cast<DWORD>(SendMessage(MCM_SETFIRSTDAYOFWEEK, 0, iDay));
  if (lpnOld) *lpnOld = LOWORD(r);
  return TRUE;
}

// Returns the number of months covered. GMR_DAYSTATE in dwFlags includes the leading and trailing
// days; any other value gives just the month shown.
int CMonthCalCtrl::GetMonthRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange, DWORD dwFlags) const {
  SYSTEMTIME st[2]{};
  int n = static_cast<int>(SendMessage(MCM_GETMONTHRANGE, dwFlags, reinterpret_cast<LPARAM>(st)));
  if (pMinRange) *pMinRange = st[0];
  if (pMaxRange) *pMaxRange = st[1];
  return n;
}
