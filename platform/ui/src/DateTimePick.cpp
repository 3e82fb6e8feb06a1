// The "SysDateTimePick32" class: a date or time shown in the fields of a
// format ("yyyy/M/d", "H:mm:ss", or one set with DTM_SETFORMAT), one field
// selected and edited by arrows, digits, Home/End and the wheel; a drop-down
// month calendar, or an up-down with DTS_UPDOWN; a check box with
// DTS_SHOWNONE for "no date". The value stays inside the range set with
// DTM_SETRANGE; what the user changes is reported by DTN_DATETIMECHANGE.
#include "AfxDialog.h"
#include "CalendarInternal.h"
#include "ControlsInternal.h"
#include "DateTimeCtrl.h"

#include <cstdio>
#include <cstring>

namespace qtui::ctl {

namespace {

using namespace qtui::cal;

// Pixel measures shared by layout, painting, hit testing and DTM_GETIDEALSIZE: the width of the
// sunken border and the side of the check box. Text, check box and button are placed from them, so
// a change here moves all of these together.
constexpr int kEdge = 2;
constexpr int kCheck = 13;
constexpr int kUpDownId = 1;

// What one element of a format stands for. Everything but Literal can be selected; Weekday and
// AmPm can be stepped but have no numeric range, so digits do nothing there.
enum class Kind { Literal, Year, Month, Day, Weekday, Hour12, Hour24, Minute, Second, AmPm };

// One piece of a parsed format. letters is the run length, from 1 to 4, and selects the width or
// form of the text; it stays 0 for a literal, which uses the literal string instead. rc is filled
// by Layout and is out of date once the shown text changes.
struct Elem {
  Kind kind = Kind::Literal;
  int letters = 0;
  std::u16string literal;
  RECT rc{};
};

// The state of one picker, attached at WM_NCCREATE and freed at WM_NCDESTROY. Sending a
// notification can run code that destroys the window and this object with it, so after a call that
// may notify, IsWindow must be checked before d is used again.
struct PickData {
  SYSTEMTIME value{};
  // While set, value keeps the last date, which comes back when the box is ticked again.
  bool none = false;
  Range range;
  std::u16string format;  // set by DTM_SETFORMAT; empty: the style's own
  std::vector<Elem> elems;
  // An index into elems, or -1 for no selection. It loses its meaning when elems is rebuilt, so
  // Reformat resets it.
  int field = -1;  // the selected element
  // For a year the digits wait here, and are shown, until CommitTyped turns them into a value. For
  // the other numeric fields the value is updated with each accepted digit, and this just
  // remembers the first one so that a second can join it.
  std::u16string typed;  // digits typed into the selected field
  HFONT font = nullptr;
  HFONT mcFont = nullptr;
  DWORD mcStyle = 0;
  COLORREF mcColors[6]{};
  HWND cal = nullptr;  // the dropped calendar
  HWND updown = nullptr;
  bool dropped = false;
  bool focus = false;
  // Set when a key press of Space has toggled the check box, so that the WM_CHAR following the
  // same press is swallowed.
  bool skipSpaceChar = false;
};

// DTS_TIMEFORMAT consists of several bits, so it is compared as a whole; a plain bit test would
// also match styles that share one of them. A time picker gets the up-down even without DTS_UPDOWN
// being asked for.
bool UpDown(HWND h) { return (StyleOf(h) & DTS_TIMEFORMAT) == DTS_TIMEFORMAT || (StyleOf(h) & DTS_UPDOWN); }
bool ShowNone(HWND h) { return (StyleOf(h) & DTS_SHOWNONE) != 0; }

std::u16string StyleFormat(HWND h) {
  DWORD s = StyleOf(h);
  // The order matters, because these styles overlap. DTS_SHORTDATECENTURYFORMAT contains the bit
  // of DTS_LONGDATEFORMAT, so it has to be tested before the long format or it would be taken for
  // it.
  if ((s & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return u"H:mm:ss";
  if ((s & DTS_SHORTDATECENTURYFORMAT) == DTS_SHORTDATECENTURYFORMAT) return u"yyyy/M/d";
  if (s & DTS_LONGDATEFORMAT) return u"yyyy'年'M'月'd'日'";
  return u"yyyy/M/d";
}

// Splits a format into elements: a run of the same format letter becomes one field, and other
// characters gather into literals. For example yyyy/M/d gives Year with 4 letters, a literal
// slash, Month with 1, a slash and Day with 1.
std::vector<Elem> Parse(const std::u16string& f) {
  std::vector<Elem> out;
  auto literal = [&](char16_t c) {
    // Neighbouring literal characters join one element, also across the end of a quoted part.
    if (out.empty() || out.back().kind != Kind::Literal) out.push_back(Elem{});
    out.back().literal.push_back(c);
  };
  for (size_t i = 0; i < f.size();) {
    char16_t c = f[i];
    if (c == u'\'') {
      size_t j = i + 1;
      // Two quotes in a row outside a quoted part stand for one quote character.
      if (j < f.size() && f[j] == u'\'') {
        literal(u'\'');
        i = j + 1;
        continue;
      }
      for (; j < f.size(); ++j) {
        if (f[j] == u'\'') {
          // Inside a quoted part a doubled quote is a quote character and a single one ends the
          // part, so 'it''s' yields it's. If the closing quote is missing, the rest of the format
          // is literal and the outer loop then ends.
          if (j + 1 < f.size() && f[j + 1] == u'\'') {
            literal(u'\'');
            ++j;
            continue;
          }
          break;
        }
        literal(f[j]);
      }
      i = j + 1;
      continue;
    }
    size_t n = 1;
    while (i + n < f.size() && f[i + n] == c) ++n;
    Kind k = Kind::Literal;
    switch (c) {
      case u'y': k = Kind::Year; break;
      case u'M': k = Kind::Month; break;
      // One or two letters give the day of the month, three or more the day of the week.
      case u'd': k = n >= 3 ? Kind::Weekday : Kind::Day; break;
      case u'h': k = Kind::Hour12; break;
      case u'H': k = Kind::Hour24; break;
      case u'm': k = Kind::Minute; break;
      case u's': k = Kind::Second; break;
      case u't': k = Kind::AmPm; break;
      case u'g': i += n; continue;  // era: not shown
      default: break;
    }
    if (k == Kind::Literal) {
      for (size_t j = 0; j < n; ++j) literal(c);
    } else {
      Elem e;
      e.kind = k;
      // Longer runs count as 4, so the later comparisons with 3 and 4 letters cover every length.
      e.letters = static_cast<int>(std::min<size_t>(n, 4));
      out.push_back(e);
    }
    i += n;
  }
  return out;
}

std::u16string ElemText(const Elem& e, const SYSTEMTIME& st) {
  switch (e.kind) {
    case Kind::Literal: return e.literal;
    case Kind::Year:
      // One letter shows the last digit and two letters the last two: 2025 appears as 5 or 25.
      // Three or more give the full year.
      if (e.letters == 1) return Number(st.wYear % 10, 1);
      if (e.letters == 2) return Number(st.wYear % 100, 2);
      return Number(st.wYear, 1);
    case Kind::Month:
      if (e.letters == 3) return Number(st.wMonth, 1) + u"月";
      if (e.letters == 4) return MonthName(st.wMonth);
      return Number(st.wMonth, e.letters);
    case Kind::Day: return Number(st.wDay, e.letters);
    case Kind::Weekday: return WeekdayName(st.wDayOfWeek, e.letters == 3 ? 1 : 2);
    // Hours 0 and 12 both read 12, and 13 reads 1.
    case Kind::Hour12: return Number(st.wHour % 12 == 0 ? 12 : st.wHour % 12, e.letters);
    case Kind::Hour24: return Number(st.wHour, e.letters);
    case Kind::Minute: return Number(st.wMinute, e.letters);
    case Kind::Second: return Number(st.wSecond, e.letters);
    case Kind::AmPm: return st.wHour < 12 ? (e.letters == 1 ? u"上" : u"上午") : (e.letters == 1 ? u"下" : u"下午");
  }
  return {};
}

bool Editable(const Elem& e) { return e.kind != Kind::Literal; }

std::u16string Shown(PickData* d, int i) {
  const Elem& e = d->elems[static_cast<size_t>(i)];
  // Replaces the stored year by the digits typed so far, so the user sees them before they count.
  // Layout, painting and WM_GETTEXT all go through here and agree on the text.
  if (i == d->field && e.kind == Kind::Year && !d->typed.empty()) return d->typed;
  return ElemText(e, d->value);
}

std::u16string FullText(PickData* d) {
  std::u16string s;
  for (int i = 0; i < static_cast<int>(d->elems.size()); ++i) s += Shown(d, i);
  return s;
}

RECT ButtonRect(HWND h) {
  RECT rc;
  GetClientRect(h, &rc);
  // The strip at the right edge, one scroll bar wide, inside the border. It is the drop-down
  // button, or the place of the up-down child, and the painter clips the text at its left side.
  return RECT{rc.right - kEdge - GetSystemMetrics(SM_CXVSCROLL), kEdge, rc.right - kEdge, rc.bottom - kEdge};
}

RECT CheckRect(HWND h) {
  RECT rc;
  GetClientRect(h, &rc);
  int top = (rc.bottom - kCheck) / 2;
  // Without the check box this is an empty rectangle whose right edge is still valid, because the
  // text starts 2 pixels after it: at x = 4 without the box and at x = 19 with it.
  return ShowNone(h) ? RECT{kEdge + 2, top, kEdge + 2 + kCheck, top + kCheck} : RECT{kEdge, 0, kEdge, 0};
}

// Places the elements' rectangles after the check box.
void Layout(HWND h, PickData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  // A memory device context is enough for measuring, so Layout also works outside WM_PAINT.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, PaintFont(d->font));
  int x = CheckRect(h).right + 2;
  for (int i = 0; i < static_cast<int>(d->elems.size()); ++i) {
    std::u16string t = Shown(d, i);
    SIZE sz{0, 0};
    if (!t.empty()) GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &sz);
    d->elems[static_cast<size_t>(i)].rc = RECT{x, kEdge + 1, x + sz.cx, rc.bottom - kEdge - 1};
    x += sz.cx;
  }
  DeleteDC(dc);
  // The up-down is a child window and is moved along with each layout, which also covers resizing.
  if (d->updown) {
    RECT b = ButtonRect(h);
    MoveWindow(d->updown, b.left, b.top, b.right - b.left, b.bottom - b.top, TRUE);
  }
}

// To be called after any change to the value, the typed digits or the size: a month going from 9
// to 10 gets wider and shifts the fields behind it, so clicks and painting need new rectangles. No
// erase is requested, since the painter fills the whole client area.
void Refresh(HWND h, PickData* d) {
  Layout(h, d);
  InvalidateRect(h, nullptr, FALSE);
}

void Reformat(HWND h, PickData* d) {
  // A format set by message wins over the style's own. Digits typed so far are dropped without
  // being applied, as the field they belonged to may be gone. With the focus, the first editable
  // field is selected again.
  d->elems = Parse(d->format.empty() ? StyleFormat(h) : d->format);
  d->field = -1;
  d->typed.clear();
  if (d->focus)
    for (int i = 0; i < static_cast<int>(d->elems.size()) && d->field < 0; ++i)
      if (Editable(d->elems[static_cast<size_t>(i)])) d->field = i;
  Refresh(h, d);
}

// Returns the nearest editable element in direction dir, or -1 at the end; it does not wrap round.
// Starting from -1 with dir 1 finds the first field.
int NextField(PickData* d, int from, int dir) {
  for (int i = from + dir; i >= 0 && i < static_cast<int>(d->elems.size()); i += dir)
    if (Editable(d->elems[static_cast<size_t>(i)])) return i;
  return -1;
}

void NotifyChange(HWND h, PickData* d) {
  NMDATETIMECHANGE nm{};
  // For no date the structure's time stays zeroed, so the receiver must look at dwFlags first.
  nm.dwFlags = d->none ? GDT_NONE : GDT_VALID;
  if (!d->none) nm.st = d->value;
  NotifyParent(h, &nm.nmhdr, DTN_DATETIMECHANGE);
}

// A value the user made: kept in range and reported when it changed.
void UserChange(HWND h, PickData* d, SYSTEMTIME v) {
  if (!Valid(v)) return;
  v = d->range.Clamp(v, false);
  SetWeekday(v);
  // Leaving the no-date state counts as a change even if the date is the same, as when the
  // calendar's choice equals the value kept meanwhile.
  bool changed = d->none || CompareDateTime(v, d->value) != 0;
  d->value = v;
  d->none = false;
  Refresh(h, d);
  // Last on purpose: the new value is stored and laid out before the parent is told, so a handler
  // that asks for the time gets the new one. The handler may also destroy the window, and nothing
  // here touches d afterwards.
  if (changed) NotifyChange(h, d);
}

int Wrap(int v, int lo, int hi) {
  int n = hi - lo + 1;
  // The remainder keeps the sign of a negative number in C++, hence the second addition of n. For
  // 1 to 12, 13 becomes 1, and 0 becomes (-1 + 12) % 12 + 1 = 12.
  return ((v - lo) % n + n) % n + lo;
}

// Keeps the day within the month after the year or month changed: January 31 stepped to February
// becomes the 28th, or the 29th in a leap year.
void CutDay(SYSTEMTIME& v) { v.wDay = static_cast<WORD>(std::min<int>(v.wDay, DaysIn(v.wYear, v.wMonth))); }

// The value with field e stepped by delta.
SYSTEMTIME Stepped(const Elem& e, SYSTEMTIME v, int delta) {
  // A field wraps round without carrying into its neighbours: January 31 plus a day is January 1,
  // and 23:59 plus a minute is 23:00. The year stops at its limits instead, and a weekday step
  // moves the whole date by that many days. Hour12 stays in its half of the day, so 11 pm plus one
  // hour is 12 noon. AmPm swaps the halves whatever the delta.
  switch (e.kind) {
    case Kind::Year: v.wYear = static_cast<WORD>(std::clamp(v.wYear + delta, 1601, 9999)); CutDay(v); break;
    case Kind::Month: v.wMonth = static_cast<WORD>(Wrap(v.wMonth + delta, 1, 12)); CutDay(v); break;
    case Kind::Day: v.wDay = static_cast<WORD>(Wrap(v.wDay + delta, 1, DaysIn(v.wYear, v.wMonth))); break;
    case Kind::Weekday: v = FromDayNumber(DayNumber(v) + delta, v); break;
    case Kind::Hour12: v.wHour = static_cast<WORD>(Wrap(v.wHour % 12 + delta, 0, 11) + (v.wHour >= 12 ? 12 : 0)); break;
    case Kind::Hour24: v.wHour = static_cast<WORD>(Wrap(v.wHour + delta, 0, 23)); break;
    case Kind::Minute: v.wMinute = static_cast<WORD>(Wrap(v.wMinute + delta, 0, 59)); break;
    case Kind::Second: v.wSecond = static_cast<WORD>(Wrap(v.wSecond + delta, 0, 59)); break;
    case Kind::AmPm: v.wHour = static_cast<WORD>((v.wHour + 12) % 24); break;
    case Kind::Literal: break;
  }
  return v;
}

// The least and greatest values a field takes (typed digits, Home, End).
void Bounds(const Elem& e, const SYSTEMTIME& v, int* lo, int* hi) {
  // Hour12 uses the numbers as displayed, 1 to 12. The default case returns equal bounds, which
  // Digit and the Home and End keys take to mean that the field has no number to set.
  switch (e.kind) {
    case Kind::Year: *lo = 1601, *hi = 9999; return;
    case Kind::Month: *lo = 1, *hi = 12; return;
    case Kind::Day: *lo = 1, *hi = DaysIn(v.wYear, v.wMonth); return;
    case Kind::Hour12: *lo = 1, *hi = 12; return;
    case Kind::Hour24: *lo = 0, *hi = 23; return;
    case Kind::Minute:
    case Kind::Second: *lo = 0, *hi = 59; return;
    default: *lo = *hi = 0; return;
  }
}

// Puts n into one field, without checking it; callers take it from within Bounds. Changing the
// year or month may shorten the day.
SYSTEMTIME WithField(const Elem& e, SYSTEMTIME v, int n) {
  switch (e.kind) {
    case Kind::Year: v.wYear = static_cast<WORD>(n); CutDay(v); break;
    case Kind::Month: v.wMonth = static_cast<WORD>(n); CutDay(v); break;
    case Kind::Day: v.wDay = static_cast<WORD>(n); break;
    // 12 counts as 0 within the half day, which is kept from the old hour: entering 12 at 15:00
    // gives 12:00, and entering 12 at 3:00 gives 0:00.
    case Kind::Hour12: v.wHour = static_cast<WORD>(n % 12 + (v.wHour >= 12 ? 12 : 0)); break;
    case Kind::Hour24: v.wHour = static_cast<WORD>(n); break;
    case Kind::Minute: v.wMinute = static_cast<WORD>(n); break;
    case Kind::Second: v.wSecond = static_cast<WORD>(n); break;
    default: break;
  }
  return v;
}

// A year typed in part becomes a year when the field is left: two digits
// fall in 1950-2049.
void CommitTyped(HWND h, PickData* d) {
  if (d->typed.empty() || d->field < 0) {
    d->typed.clear();
    return;
  }
  const Elem e = d->elems[static_cast<size_t>(d->field)];
  std::u16string t = d->typed;
  // Cleared before the value changes, so that the refresh shows the resulting year and not the
  // digits. For fields other than the year this is all there is to do, as their digits were
  // applied while typing.
  d->typed.clear();
  if (e.kind != Kind::Year) return;
  int n = 0;
  for (char16_t c : t) n = n * 10 + (c - u'0');
  // So 7 becomes 2007, 49 becomes 2049 and 50 becomes 1950. Three digits are taken as they are,
  // fall below 1601 and bring back the old year.
  if (t.size() <= 2) n += n < 50 ? 2000 : 1900;
  if (n >= 1601 && n <= 9999) UserChange(h, d, WithField(e, d->value, n));
  else Refresh(h, d);
}

void SelectField(HWND h, PickData* d, int i) {
  // Selecting the current field again keeps its typed digits.
  if (i == d->field) return;
  // Must come before the field changes, because the digits belong to the old one. It may notify
  // the parent, hence the window check after it.
  CommitTyped(h, d);
  if (!IsWindow(h)) return;
  d->field = i;
  Refresh(h, d);
}

void EnsureField(HWND h, PickData* d) {
  // When the format has no editable field, NextField returns -1, which equals the current field,
  // and SelectField does nothing. Callers therefore still have to test for a negative field.
  if (d->field < 0) SelectField(h, d, NextField(d, -1, 1));
}

void Digit(HWND h, PickData* d, char16_t c) {
  if (d->field < 0 || d->none) return;
  const Elem e = d->elems[static_cast<size_t>(d->field)];
  if (e.kind == Kind::Year) {
    d->typed.push_back(c);
    // A year shown with one or two letters is complete after two digits, a longer one after four.
    // It is then committed and the selection moves to the next field, if there is one.
    if (static_cast<int>(d->typed.size()) >= (e.letters <= 2 ? 2 : 4)) {
      int next = NextField(d, d->field, 1);
      CommitTyped(h, d);
      if (IsWindow(h) && next >= 0) SelectField(h, d, next);
    } else {
      Refresh(h, d);
    }
    return;
  }
  int lo, hi;
  Bounds(e, d->value, &lo, &hi);
  if (lo == hi) return;
  d->typed.push_back(c);
  int n = 0;
  for (char16_t t : d->typed) n = n * 10 + (t - u'0');
  // A second digit that makes the number too large starts a new one: in the month, 1 followed by 3
  // is not 13 but 3.
  if (n > hi || d->typed.size() > 2) {
    d->typed.assign(1, c);
    n = c - u'0';
  }
  // The field is finished after two digits, or when no second digit could fit. In the month, 2 is
  // finished at once since 20 is above 12, while 1 waits for a possible 10, 11 or 12.
  bool done = d->typed.size() >= 2 || n * 10 > hi;
  std::u16string keep = done ? std::u16string() : d->typed;
  // A leading 0 in a field that starts at 1 changes nothing yet, but is kept, so 0 and then 5
  // gives 5.
  if (n >= lo) UserChange(h, d, WithField(e, d->value, n));
  if (!IsWindow(h)) return;
  // Set after the notification, so it holds whatever the handler did to the digits, and after the
  // window check, because d is gone with the window.
  d->typed = keep;
  if (done) {
    int next = NextField(d, d->field, 1);
    if (next >= 0) SelectField(h, d, next);
  }
}

void Step(HWND h, PickData* d, int delta) {
  if (d->none) return;
  EnsureField(h, d);
  // A year typed in part counts first: after typing 25, one step up gives 2026.
  CommitTyped(h, d);
  if (d->field < 0 || !IsWindow(h)) return;
  UserChange(h, d, Stepped(d->elems[static_cast<size_t>(d->field)], d->value, delta));
}

void ToggleNone(HWND h, PickData* d) {
  if (!ShowNone(h)) return;
  // Applies a partly typed year while its date is still in force, so it is not lost when the box
  // is cleared.
  CommitTyped(h, d);
  d->none = !d->none;
  if (!d->none) {
    d->value = d->range.Clamp(d->value, false);
    EnsureField(h, d);
  }
  Refresh(h, d);
  NotifyChange(h, d);
}

RECT ScreenRectOf(HWND w) {
  RECT r{0, 0, 0, 0};
  GetWindowRect(w, &r);
  return r;
}

void CloseUp(HWND h, PickData* d, bool notify = true) {
  if (!d->dropped) return;
  // The state is cleared before the calendar is destroyed. If destroying it or releasing the
  // capture leads back here, the second call returns at once and there is one DTN_CLOSEUP.
  d->dropped = false;
  HWND cal = d->cal;
  d->cal = nullptr;
  if (cal && IsWindow(cal)) {
    if (GetCapture() == cal) ReleaseCapture();
    DestroyWindow(cal);
  }
  if (!IsWindow(h)) return;
  InvalidateRect(h, nullptr, FALSE);
  if (notify) {
    NMHDR nm{};
    NotifyParent(h, &nm, DTN_CLOSEUP);
  }
}

// Opens the calendar in a fixed order: create it hidden and tiny, hand over font, colours, range
// and date, tell the parent, and then measure, place and show it. A picker with an up-down, a
// disabled one and one already open are left alone.
void Drop(HWND h, PickData* d) {
  if (d->dropped || UpDown(h) || !IsWindowEnabled(h)) return;
  if (GetFocus() != h) SetFocus(h);
  CommitTyped(h, d);
  if (!IsWindow(h)) return;
  HWND cal = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, MONTHCAL_CLASS, nullptr,
                             WS_POPUP | WS_BORDER | (d->mcStyle & 0xFFFF), 0, 0, 1, 1, h, nullptr, nullptr, nullptr);
  if (!cal) return;
  SetComboOfList(cal, h);  // it reports to the picker, not the owner window
  SendMessageW(cal, WM_SETFONT, reinterpret_cast<WPARAM>(d->mcFont ? d->mcFont : d->font), FALSE);
  for (int i = 0; i <= MCSC_TRAILINGTEXT; ++i) SendMessageW(cal, MCM_SETCOLOR, static_cast<WPARAM>(i), static_cast<LPARAM>(d->mcColors[i]));
  SYSTEMTIME r[2] = {d->range.lo, d->range.hi};
  SendMessageW(cal, MCM_SETRANGE, d->range.flags, reinterpret_cast<LPARAM>(r));
  // With no date the calendar opens on today, moved into the range if need be; value itself stays
  // as it was.
  SYSTEMTIME sel = d->none ? d->range.Clamp(Today(), true) : d->value;
  SendMessageW(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&sel));
  // Both are set before DTN_DROPDOWN goes out, so the handler can reach the calendar through
  // DTM_GETMONTHCAL and can also close it again.
  d->cal = cal;
  d->dropped = true;
  InvalidateRect(h, nullptr, FALSE);
  NMHDR nm{};
  NotifyParent(h, &nm, DTN_DROPDOWN);
  // The handler may have closed the calendar or destroyed the picker, and then nothing is left to
  // place.
  if (!IsWindow(h) || !d->dropped || !IsWindow(cal)) return;
  // placed under the picker (over it when the screen ends), sized to what the parent left it
  RECT need{};
  SendMessageW(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
  // The calendar reports the client size it needs; this adds its border to get the window size.
  AdjustWindowRectEx(&need, static_cast<DWORD>(GetWindowLongW(cal, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(cal, GWL_EXSTYLE)));
  int w = need.right - need.left, ht = need.bottom - need.top;
  RECT pr = ScreenRectOf(h);
  int x = (StyleOf(h) & DTS_RIGHTALIGN) ? pr.right - w : pr.left, y = pr.bottom;
  RECT work{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Opens upward only if it would pass the bottom of the work area and fits above. With the picker
  // from 700 to 724, a height of 160 and a work area from 0 to 768, 884 is too low, so y becomes
  // 540.
  if (work.bottom > work.top && y + ht > work.bottom && pr.top - ht >= work.top) y = pr.top - ht;
  // The upper limit is raised to work.left when the calendar is wider than the work area, as
  // std::clamp needs its limits in order.
  if (work.right > work.left) x = std::clamp<int>(x, work.left, std::max<int>(work.left, work.right - w));
  SetWindowPos(cal, HWND_TOPMOST, x, y, w, ht, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // With the capture, the calendar also receives clicks made outside it.
  SetCapture(cal);
}

// The date chosen in the calendar, with the picker's time of day.
void Choose(HWND h, PickData* d, const SYSTEMTIME& day) {
  SYSTEMTIME v = d->value;
  v.wYear = day.wYear;
  v.wMonth = day.wMonth;
  v.wDay = day.wDay;
  // Closed first, so the parent gets DTN_CLOSEUP before DTN_DATETIMECHANGE. The handler of the
  // first may destroy the picker, hence the check.
  CloseUp(h, d);
  if (IsWindow(h)) UserChange(h, d, v);
}

// The focus stays on the picker while the calendar is open, so keys arrive here and those other
// than Escape, F4 and Enter are passed on to the calendar. Every key counts as handled, and none
// reaches the fields.
bool KeyDropped(HWND h, PickData* d, UINT vk) {
  switch (vk) {
    case VK_ESCAPE:
    case VK_F4:
      CloseUp(h, d);
      return true;
    case VK_RETURN: {
      SYSTEMTIME st{};
      if (d->cal && SendMessageW(d->cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st))) Choose(h, d, st);
      else CloseUp(h, d);
      return true;
    }
    default:
      if (d->cal) SendMessageW(d->cal, WM_KEYDOWN, vk, 0);
      return true;
  }
}

bool Key(HWND h, PickData* d, UINT vk) {
  if (d->dropped) return KeyDropped(h, d, vk);
  if (vk == VK_SPACE && ShowNone(h)) {
    // The same key press also produces a WM_CHAR. Without the flag, that space could move to the
    // next field in a format with a space between fields.
    d->skipSpaceChar = true;
    ToggleNone(h, d);
    return true;
  }
  if (vk == VK_F4) {
    Drop(h, d);
    return true;
  }
  // Space and F4 were dealt with above, so with no date the user can still tick the box or open
  // the calendar; the field keys do nothing.
  if (d->none) return false;
  switch (vk) {
    case VK_LEFT:
    case VK_RIGHT: {
      EnsureField(h, d);
      int next = NextField(d, d->field, vk == VK_LEFT ? -1 : 1);
      if (next >= 0) SelectField(h, d, next);
      return true;
    }
    case VK_UP:
    case VK_DOWN:
      Step(h, d, vk == VK_UP ? 1 : -1);
      return true;
    case VK_HOME:
    case VK_END: {
      EnsureField(h, d);
      CommitTyped(h, d);
      if (d->field < 0 || !IsWindow(h)) return true;
      const Elem& e = d->elems[static_cast<size_t>(d->field)];
      int lo, hi;
      Bounds(e, d->value, &lo, &hi);
      // Home in the month field gives 1 and End gives 12. Weekday and AmPm have equal bounds and
      // are left alone.
      if (lo != hi) UserChange(h, d, WithField(e, d->value, vk == VK_HOME ? lo : hi));
      return true;
    }
    case VK_BACK:
    case VK_DELETE:
      // Discards the digits typed so far. A year goes back to the stored one; in other fields the
      // value already applied stays.
      d->typed.clear();
      Refresh(h, d);
      return true;
    default:
      return false;
  }
}

void Char(HWND h, PickData* d, char16_t c) {
  if (d->dropped || d->none) return;
  EnsureField(h, d);
  if (d->field < 0) return;
  if (c >= u'0' && c <= u'9') {
    Digit(h, d, c);
    return;
  }
  const Elem& e = d->elems[static_cast<size_t>(d->field)];
  if (e.kind == Kind::AmPm) {
    bool pm = d->value.wHour >= 12;
    // Reacts only when the letter asks for the other half of the day; a step on this field then
    // moves the hour by 12.
    if (((c == u'a' || c == u'A' || c == u'上') && pm) || ((c == u'p' || c == u'P' || c == u'下') && !pm))
      UserChange(h, d, Stepped(e, d->value, 1));
    return;
  }
  // the separator after the field moves on to the next one
  size_t after = static_cast<size_t>(d->field) + 1;
  // With H:mm:ss, typing 1 leaves the hour waiting for a second digit, and a colon ends it and
  // goes on to the minutes.
  if (after < d->elems.size() && d->elems[after].kind == Kind::Literal && !d->elems[after].literal.empty() &&
      d->elems[after].literal.find(c) != std::u16string::npos) {
    int next = NextField(d, d->field, 1);
    if (next >= 0) SelectField(h, d, next);
  }
}

void Click(HWND h, PickData* d, POINT pt) {
  // While the calendar is open a click on the picker just closes it, so pressing the button again
  // does not reopen it.
  if (d->dropped) {
    CloseUp(h, d);
    return;
  }
  if (GetFocus() != h) SetFocus(h);
  if (!IsWindow(h)) return;
  RECT check = CheckRect(h), b = ButtonRect(h);
  if (ShowNone(h) && PtInRect(&check, pt)) {
    ToggleNone(h, d);
    return;
  }
  if (!UpDown(h) && PtInRect(&b, pt)) {
    Drop(h, d);
    return;
  }
  if (d->none) return;
  for (int i = 0; i < static_cast<int>(d->elems.size()); ++i) {
    const Elem& e = d->elems[static_cast<size_t>(i)];
    // Only x is compared, so the full height of the control belongs to the field. A click on a
    // literal selects nothing.
    if (Editable(e) && pt.x >= e.rc.left && pt.x < e.rc.right) {
      SelectField(h, d, i);
      return;
    }
  }
}

void PaintPicker(HWND h, HDC dc, PickData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  // Font, colours, back mode and clipping are changed below; the save undoes it all, which matters
  // when the device context came from the caller through WM_PRINTCLIENT.
  int saved = SaveDC(dc);
  SelectObject(dc, PaintFont(d->font));
  bool enabled = IsWindowEnabled(h) != FALSE;
  RECT frame = rc;
  DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(dc, &frame, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_3DFACE));
  if (ShowNone(h)) {
    RECT c = CheckRect(h);
    DrawFrameControl(dc, &c, DFC_BUTTON, DFCS_BUTTONCHECK | (d->none ? 0 : DFCS_CHECKED) | (enabled ? 0 : DFCS_INACTIVE));
  }
  RECT b = ButtonRect(h);
  // Keeps long text from running over the button.
  IntersectClipRect(dc, frame.left, frame.top, b.left, frame.bottom);
  SetBkMode(dc, TRANSPARENT);
  COLORREF text = GetSysColor(enabled && !d->none ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  for (int i = 0; i < static_cast<int>(d->elems.size()); ++i) {
    const Elem& e = d->elems[static_cast<size_t>(i)];
    RECT r = e.rc;
    // The selection is highlighted only with the focus, though field itself survives losing it.
    bool sel = i == d->field && d->focus && enabled && !d->none;
    if (sel) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    std::u16string t = Shown(d, i);
    DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
  }
  // The button lies outside the clip set for the text, so that clip is removed before it is drawn.
  SelectClipRgn(dc, nullptr);
  if (!UpDown(h))
    DrawFrameControl(dc, &b, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (d->dropped ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE));
  RestoreDC(dc, saved);
}

LRESULT OnNotify(HWND h, PickData* d, NMHDR* nm) {
  if (!nm) return 0;
  if (d->updown && nm->hwndFrom == d->updown && nm->code == UDN_DELTAPOS) {
    auto* ud = reinterpret_cast<NMUPDOWN*>(nm);
    // Pressing the up-down gives the picker the focus, so the field being stepped shows as
    // selected.
    if (GetFocus() != h) SetFocus(h);
    // The amount is ignored: each notice is one step, in the direction of its sign.
    if (IsWindow(h) && IsWindowEnabled(h) && ud->iDelta) Step(h, d, ud->iDelta > 0 ? 1 : -1);
    return TRUE;  // the up-down keeps its position
  }
  if (d->cal && nm->hwndFrom == d->cal && nm->code == MCN_SELECT) {
    Choose(h, d, reinterpret_cast<NMSELCHANGE*>(nm)->stSelStart);
    return 0;
  }
  return 0;
}

// Creation, destruction, painting, size, style, font, focus and enabling.
LRESULT OnLifetimeAndPaint(HWND h, PickData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      // The first message for which there is no state yet: d arrives null and is replaced here.
      d = Attach<PickData>(h);
      EnsureClassCursor(h, IDC_ARROW);
      GetLocalTime(&d->value);
      // Milliseconds are dropped here as in DTM_SETSYSTEMTIME; no field shows them, and they would
      // count when values are compared.
      d->value.wMilliseconds = 0;
      SetWeekday(d->value);
      for (int i = 0; i <= MCSC_TRAILINGTEXT; ++i) d->mcColors[i] = DefaultColour(i);
      return DefWindowProcW(h, msg, wParam, lParam);
    }
    case WM_CREATE:
      if (UpDown(h)) {
        d->updown = CreateWindowExW(0, UPDOWN_CLASS, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, h,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kUpDownId)), nullptr, nullptr);
        SendMessageW(d->updown, UDM_SETRANGE32, 0, 100);
        // The position rests in the middle of its range and OnNotify rejects each move, so the
        // up-down does not reach an end and both arrows keep working.
        SendMessageW(d->updown, UDM_SETPOS32, 0, 50);
      }
      Reformat(h, d);
      return 0;
    case WM_DESTROY:
      // No DTN_CLOSEUP while the picker itself is being destroyed.
      CloseUp(h, d, false);
      return 0;
    case WM_NCDESTROY:
      // Frees d, so only h may be used from here on.
      Detach<PickData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_GETDLGCODE:
      // With the calendar open all keys are claimed, so that Enter and Escape act on it and not on
      // the dialog's default and cancel buttons.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (d->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_ERASEBKGND:
      // Reported as erased; the painter covers the whole area, and skipping the erase avoids
      // flicker.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintPicker(h, dc, d); });
    case WM_SIZE:
      Refresh(h, d);
      return 0;
    case WM_STYLECHANGED:
      Reformat(h, d);
      return 0;
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wParam);
      // Widths depend on the font, so the fields are laid out anew even when no redraw was
      // requested.
      Layout(h, d);
      if (LOWORD(lParam)) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case WM_ENABLE:
      if (!wParam) CloseUp(h, d);
      if (d->updown) EnableWindow(d->updown, wParam != 0);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS: {
      d->focus = true;
      EnsureField(h, d);
      InvalidateRect(h, nullptr, FALSE);
      NMHDR nm{};
      NotifyParent(h, &nm, NM_SETFOCUS);
      return 0;
    }
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// The mouse, the keys, the drop-down calendar's notices, the up-down and the text.
LRESULT OnInput(HWND h, PickData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (IsWindowEnabled(h)) Click(h, d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEWHEEL:
      // With the calendar open the wheel belongs to it and leaves the picker's value alone.
      if (d->dropped) return SendMessageW(d->cal, msg, wParam, lParam);
      Step(h, d, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? 1 : -1);
      return 0;
    case WM_KEYDOWN:
      if (Key(h, d, static_cast<UINT>(wParam))) return 0;
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_CHAR:
      if (wParam == u' ' && d->skipSpaceChar) {
        d->skipSpaceChar = false;
        return 0;
      }
      Char(h, d, static_cast<char16_t>(wParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(h, d, reinterpret_cast<NMHDR*>(lParam));
    case WM_VSCROLL:
      return 0;  // the up-down's, already acted on in UDN_DELTAPOS
    case WM_GETTEXT: {
      std::u16string t = FullText(d);
      auto* buf = reinterpret_cast<LPWSTR>(lParam);
      if (!buf || wParam == 0) return 0;
      // wParam counts the terminator, so at most wParam - 1 characters are copied. With room for
      // 5, 2025/1/9 is cut to 2025 and 4 is returned.
      size_t n = std::min(t.size(), static_cast<size_t>(wParam - 1));
      std::copy_n(t.data(), n, buf);
      buf[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(FullText(d).size());

  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// The time, the range, the format and the drop-down calendar.
LRESULT OnPickerMessages(HWND h, PickData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case DTM_GETSYSTEMTIME: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!st) return GDT_ERROR;
      if (d->none) return GDT_NONE;
      *st = d->value;
      return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME: {
      auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
      if (wParam == GDT_NONE) {
        // No date is accepted only with the check box, since the user could not get out of that
        // state otherwise by ticking it. Like other changes made by message, this one sends no
        // DTN_DATETIMECHANGE.
        if (!ShowNone(h)) return FALSE;
        d->typed.clear();
        d->none = true;
        Refresh(h, d);
        return TRUE;
      }
      // A time outside the range is refused and not moved into it, unlike a value the user enters;
      // the old value then stays.
      if (wParam != GDT_VALID || !st || !Valid(*st) || !d->range.Contains(*st, false)) return FALSE;
      d->typed.clear();
      d->value = *st;
      d->value.wMilliseconds = 0;
      SetWeekday(d->value);
      d->none = false;
      if (d->cal) SendMessageW(d->cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&d->value));
      Refresh(h, d);
      return TRUE;
    }
    case DTM_GETRANGE: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (st) {
        // A limit that was not set is returned as a zeroed time, so the flags tell which entries
        // count.
        st[0] = (d->range.flags & GDTR_MIN) ? d->range.lo : SYSTEMTIME{};
        st[1] = (d->range.flags & GDTR_MAX) ? d->range.hi : SYSTEMTIME{};
      }
      return d->range.flags;
    }
    case DTM_SETRANGE: {
      Range r;
      // Read into a local range first, so a failure leaves the current one in force. On success
      // the value is moved into the new range without notifying the parent, and an open calendar
      // gets the same limits.
      if (!ReadRange(static_cast<DWORD>(wParam), reinterpret_cast<const SYSTEMTIME*>(lParam), &r)) return FALSE;
      d->range = r;
      d->value = r.Clamp(d->value, false);
      if (d->cal) {
        SYSTEMTIME a[2] = {r.lo, r.hi};
        SendMessageW(d->cal, MCM_SETRANGE, r.flags, reinterpret_cast<LPARAM>(a));
      }
      Refresh(h, d);
      return TRUE;
    }
    case DTM_SETFORMATW: {
      auto* f = reinterpret_cast<LPCWSTR>(lParam);
      // A null format returns to the one chosen by the style.
      d->format = f ? std::u16string(f) : std::u16string();
      Reformat(h, d);
      return TRUE;
    }
    case DTM_SETMCCOLOR: {
      if (wParam > MCSC_TRAILINGTEXT) return static_cast<LRESULT>(-1);
      COLORREF old = d->mcColors[wParam];
      d->mcColors[wParam] = static_cast<COLORREF>(lParam);
      if (d->cal) SendMessageW(d->cal, MCM_SETCOLOR, wParam, lParam);
      return old;
    }
    case DTM_GETMCCOLOR:
      return wParam > MCSC_TRAILINGTEXT ? static_cast<LRESULT>(-1) : static_cast<LRESULT>(d->mcColors[wParam]);
    case DTM_GETMONTHCAL:
      return reinterpret_cast<LRESULT>(d->cal);
    case DTM_SETMCFONT:
      d->mcFont = reinterpret_cast<HFONT>(wParam);
      if (d->cal) SendMessageW(d->cal, WM_SETFONT, wParam, lParam);
      return 0;
    case DTM_GETMCFONT:
      return reinterpret_cast<LRESULT>(d->mcFont);
    case DTM_SETMCSTYLE: {
      DWORD old = d->mcStyle;
      // Stored for the next time the calendar opens; one that is open keeps its style.
      d->mcStyle = static_cast<DWORD>(lParam);
      return old;
    }
    case DTM_GETMCSTYLE:
      return d->mcStyle;
    case DTM_CLOSEMONTHCAL:
      CloseUp(h, d);
      return 0;
    case DTM_GETIDEALSIZE: {
      auto* sz = reinterpret_cast<SIZE*>(lParam);
      if (!sz) return FALSE;
      HDC dc = CreateCompatibleDC(nullptr);
      SelectObject(dc, PaintFont(d->font));
      TEXTMETRICW tm{};
      GetTextMetricsW(dc, &tm);
      std::u16string t = FullText(d);
      SIZE ts{0, 0};
      if (!t.empty()) GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &ts);
      DeleteDC(dc);
      RECT c = CheckRect(h);
      // The same distances as in Layout plus 4 pixels of slack. Without a check box, a text 60
      // wide and a scroll bar width of 17 give 2 + 2 + 60 + 4 + 17 + 2 = 87.
      sz->cx = c.right + 2 + ts.cx + 4 + GetSystemMetrics(SM_CXVSCROLL) + kEdge;
      sz->cy = tm.tmHeight + 2 * kEdge + 4;
      return TRUE;
    }
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK DateTimePickProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<PickData>(h);
  // There is no state before WM_NCCREATE or after WM_NCDESTROY has cleared it, and messages do
  // arrive then, so they get the default handling. The handlers below can rely on d, apart from
  // WM_NCCREATE, which makes it.
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_GETDLGCODE:
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SIZE:
    case WM_STYLECHANGED:
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_ENABLE:
    case WM_SETFOCUS:
      return OnLifetimeAndPaint(h, d, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_NOTIFY:
    case WM_VSCROLL:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return OnInput(h, d, msg, wParam, lParam);
    case DTM_GETSYSTEMTIME:
    case DTM_SETSYSTEMTIME:
    case DTM_GETRANGE:
    case DTM_SETRANGE:
    case DTM_SETFORMATW:
    case DTM_SETMCCOLOR:
    case DTM_GETMCCOLOR:
    case DTM_GETMONTHCAL:
    case DTM_SETMCFONT:
    case DTM_GETMCFONT:
    case DTM_SETMCSTYLE:
    case DTM_GETMCSTYLE:
    case DTM_CLOSEMONTHCAL:
    case DTM_GETIDEALSIZE:
      return OnPickerMessages(h, d, msg, wParam, lParam);
    case WM_KILLFOCUS: {
      // Closing the calendar and committing a typed year can each notify the parent, so the window
      // is checked after both before d is used again.
      CloseUp(h, d);
      if (!IsWindow(h)) return 0;
      CommitTyped(h, d);
      if (!IsWindow(h)) return 0;
      d->focus = false;
      InvalidateRect(h, nullptr, FALSE);
      NMHDR nm{};
      NotifyParent(h, &nm, NM_KILLFOCUS);
      return 0;
    }
    case WM_SYSKEYDOWN:
      // Alt with the up or down arrow opens and closes the calendar.
      if (wParam == VK_DOWN || wParam == VK_UP) {
        if (d->dropped) CloseUp(h, d);
        else Drop(h, d);
        return 0;
      }
      return DefWindowProcW(h, msg, wParam, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

namespace {

// Registers the class while static objects are initialized; the variable exists to run the call.
// CS_DBLCLKS makes the second press of a quick pair arrive as WM_LBUTTONDBLCLK, which is handled
// like a single press.
const bool g_dateTimePickRegistered = RegisterControlClass(DATETIMEPICK_CLASS, DateTimePickProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);

}  // namespace
}  // namespace qtui::ctl

// ---- CDateTimeCtrl -----------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(DATETIMEPICK_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

CMonthCalCtrl* CDateTimeCtrl::GetMonthCalCtrl() const {
  HWND cal = reinterpret_cast<HWND>(SendMessage(DTM_GETMONTHCAL));
  // The calendar exists only while it is dropped down, so this is null the rest of the time, and
  // the pointer must not be kept after it closes.
  if (!cal) return nullptr;
  if (CWnd* w = CWnd::FromHandlePermanent(cal)) return static_cast<CMonthCalCtrl*>(w);
  return static_cast<CMonthCalCtrl*>(CWnd::FromHandle(cal));
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const {
  SYSTEMTIME st{};
  DWORD r = GetTime(&st);
  // With no date timeDest is left as it was, so the caller has to look at the result.
  if (r == GDT_VALID) timeDest = CTime(st);
  return r;
}

BOOL CDateTimeCtrl::GetTime(COleDateTime& timeDest) const {
  SYSTEMTIME st{};
  DWORD r = GetTime(&st);
  if (r == GDT_VALID) {
    timeDest = COleDateTime(st);
    return TRUE;
  }
  if (r == GDT_NONE) {
    // No date is a successful answer here, reported through the null status; FALSE is left for an
    // error.
    timeDest.m_dt = 0;
    timeDest.SetStatus(COleDateTime::null);
    return TRUE;
  }
  return FALSE;
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew) {
  // The cast picks the LPSYSTEMTIME overload; a bare nullptr would fit several pointer overloads.
  if (!pTimeNew) return SetTime(static_cast<LPSYSTEMTIME>(nullptr));
  SYSTEMTIME st{};
  if (!pTimeNew->GetAsSystemTime(st)) return FALSE;
  return SetTime(&st);
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& timeNew) {
  if (timeNew.GetStatus() == COleDateTime::null) return SetTime(static_cast<LPSYSTEMTIME>(nullptr));
  SYSTEMTIME st{};
  // An invalid date is refused before anything is sent, while a null one was passed on above as no
  // date.
  if (timeNew.GetStatus() != COleDateTime::valid || !timeNew.GetAsSystemTime(st)) return FALSE;
  return SetTime(&st);
}

DWORD CDateTimeCtrl::GetRange(CTime* pMinTime, CTime* pMaxTime) const {
  SYSTEMTIME st[2]{};
  DWORD flags = static_cast<DWORD>(SendMessage(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(st)));
  // A limit that is not set comes back as a default CTime. Either pointer may be null if the
  // caller does not want that end.
  if (pMinTime) *pMinTime = (flags & GDTR_MIN) ? CTime(st[0]) : CTime();
  if (pMaxTime) *pMaxTime = (flags & GDTR_MAX) ? CTime(st[1]) : CTime();
  return flags;
}

BOOL CDateTimeCtrl::SetRange(const CTime* pMinTime, const CTime* pMaxTime) {
  SYSTEMTIME st[2]{};
  DWORD flags = 0;
  // A null pointer leaves that end open, and two of them remove the range. If a time cannot be
  // converted nothing is sent, and the control keeps its range.
  if (pMinTime) {
    if (!pMinTime->GetAsSystemTime(st[0])) return FALSE;
    flags |= GDTR_MIN;
  }
  if (pMaxTime) {
    if (!pMaxTime->GetAsSystemTime(st[1])) return FALSE;
    flags |= GDTR_MAX;
  }
  return static_cast<BOOL>(SendMessage(DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(st)));
}

BOOL CDateTimeCtrl::GetRange(COleDateTime* pMinTime, COleDateTime* pMaxTime) const {
  SYSTEMTIME st[2]{};
  DWORD flags = static_cast<DWORD>(SendMessage(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(st)));
  auto put = [](COleDateTime* out, bool set, const SYSTEMTIME& s) {
    if (!out) return;
    if (set) {
      *out = COleDateTime(s);
    } else {
      out->m_dt = 0;
      out->SetStatus(COleDateTime::null);
    }
  };
  put(pMinTime, (flags & GDTR_MIN) != 0, st[0]);
  put(pMaxTime, (flags & GDTR_MAX) != 0, st[1]);
  // Tells whether there is any limit at all; the CTime version returns the flags themselves.
  return flags != 0;
}

BOOL CDateTimeCtrl::SetRange(const COleDateTime* pMinTime, const COleDateTime* pMaxTime) {
  SYSTEMTIME st[2]{};
  DWORD flags = 0;
  // A date with the null or invalid status counts as no limit, like a null pointer, and is not an
  // error.
  if (pMinTime && pMinTime->GetStatus() == COleDateTime::valid) {
    if (!pMinTime->GetAsSystemTime(st[0])) return FALSE;
    flags |= GDTR_MIN;
  }
  if (pMaxTime && pMaxTime->GetStatus() == COleDateTime::valid) {
    if (!pMaxTime->GetAsSystemTime(st[1])) return FALSE;
    flags |= GDTR_MAX;
  }
  return static_cast<BOOL>(SendMessage(DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(st)));
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    // CTime has no state for no date, so in that case value keeps what it held before the
    // exchange.
    if (::SendMessageW(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID) value = CTime(st);
  } else if (value.GetAsSystemTime(st)) {
    ::SendMessageW(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  }
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  SYSTEMTIME st{};
  if (pDX->m_bSaveAndValidate) {
    // Here no date travels both ways as the null status. In the other direction an invalid date
    // sends nothing and the control stays as it is.
    LRESULT r = ::SendMessageW(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    if (r == GDT_VALID) {
      value = COleDateTime(st);
    } else if (r == GDT_NONE) {
      value.m_dt = 0;
      value.SetStatus(COleDateTime::null);
    }
  } else if (value.GetStatus() == COleDateTime::null) {
    ::SendMessageW(h, DTM_SETSYSTEMTIME, GDT_NONE, 0);
  } else if (value.GetStatus() == COleDateTime::valid && value.GetAsSystemTime(st)) {
    ::SendMessageW(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  }
}
