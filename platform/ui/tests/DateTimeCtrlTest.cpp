// The date-time picker and the month calendar: fields edited by keys,
// digits and the wheel; the range and bad values refused; the "no date"
// check box; a date picked in the drop-down calendar (and the calendar
// closed by Escape or a click outside); the up-down of the time format;
// the calendar on its own; the class library's wrappers and DDX; and a
// gallery saved as PNGs.
#include "AfxDialog.h"
#include "AfxWin.h"
#include "ControlTestSupport.h"
#include "DateTimeCtrl.h"

#include <filesystem>

using namespace ctltest;

namespace {

// Drives date pickers and month calendars with injected keys, clicks and wheel turns, then
// compares three views of the result: the shown text, the value the control answers, and the
// notifications its parent received. Small helpers turn SYSTEMTIME records and window text into
// strings, so a failure prints readable dates. PickLog hooks the parent before the picker is made,
// Keys plays a string of input, and FindPoint locates calendar parts through the control's own hit
// test instead of fixed coordinates. Input is injected first and Pump run before results are read.
SYSTEMTIME Date(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(hh);
  st.wMinute = static_cast<WORD>(mm);
  st.wSecond = static_cast<WORD>(ss);
  return st;
}

// Returns the window text as UTF-8, so it can be compared with the narrow literals of the tests.
// It converts one UTF-16 unit at a time, which is enough for the Chinese date characters: U+5E74
// becomes the three bytes E5 B9 B4. The buffer holds up to 79 characters.
std::string Text(HWND h) {
  WCHAR buf[80] = u"";
  int n = GetWindowTextW(h, buf, 80);
  std::string out;
  for (int i = 0; i < n; ++i) {
    char16_t c = buf[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {  // UTF-8 for the CJK characters of the long formats
      if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      }
      // The last byte, carrying the low six bits, is the same for the two-byte and three-byte
      // forms.
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Weekday and milliseconds are left out, so records that differ just in those compare as equal.
std::string Ymd(const SYSTEMTIME& st) {
  char buf[40];
  snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
  return buf;
}

// Folds the message's three outcomes into one string: the date, "none" for a cleared check box, or
// "error". A failed query can therefore not pass for a date.
std::string Value(HWND dtp) {
  SYSTEMTIME st{};
  LRESULT r = SendMessageW(dtp, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
  return r == GDT_NONE ? "none" : r == GDT_VALID ? Ymd(st) : "error";
}

// The WM_NOTIFY records the parent got from the picker and its calendar.
struct PickLog {
  // Codes in order of arrival, without the focus ones, so tests can compare the whole list.
  std::vector<UINT> codes;
  // Copies of the change records; their count is checked as well as their contents.
  std::vector<NMDATETIMECHANGE> changes;
  // The calendar as seen from inside DTN_DROPDOWN, which shows that it already exists when the
  // parent is told.
  HWND calAtDrop = nullptr;
  // The handler keeps a pointer to this log, so the log must live as long as messages can arrive.
  // The tests declare it before the WindowGuard, and so it is destroyed after the guard.
  void Watch(HWND parent) {
    Recorder::Get().handlers[parent] = [this](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
      if (m != WM_NOTIFY) return false;
      auto* nm = reinterpret_cast<NMHDR*>(l);
      // Focus codes depend on how a test moves the focus, and would disturb the exact lists
      // compared later.
      if (nm->code == NM_SETFOCUS || nm->code == NM_KILLFOCUS) return false;
      codes.push_back(nm->code);
      // The record belongs to the sender and is good during the message, so it is copied and not
      // kept by pointer.
      if (nm->code == DTN_DATETIMECHANGE) changes.push_back(*reinterpret_cast<NMDATETIMECHANGE*>(l));
      if (nm->code == DTN_DROPDOWN) calAtDrop = DateTime_GetMonthCal(nm->hwndFrom);
      *r = 0;
      return true;
    };
  }
  // Starts a new stretch of recording. The handler stays installed and calAtDrop keeps its last
  // value.
  void Clear() {
    codes.clear();
    changes.clear();
  }
};

// Makes a picker 24 pixels high and sets its start value by message. Setting a value this way
// sends no change notification, which the tests' counts rely on, as the log is already watching by
// then.
HWND MakePicker(HWND parent, DWORD style, const SYSTEMTIME& st, int id = 21, int x = 10, int y = 10, int w = 160) {
  HWND h = MakeControl(parent, DATETIMEPICK_CLASS, u"", WS_TABSTOP | style, id, x, y, w, 24);
  EXPECT_TRUE(DateTime_SetSystemtime(h, GDT_VALID, &st));
  return h;
}

// A point of the calendar whose hit test gives `hit` (and, for a date, that day).
bool FindPoint(HWND cal, UINT hit, int day, POINT* out) {
  RECT rc;
  GetClientRect(cal, &rc);
  // Scans in steps of two pixels from the top left, so the point found lies near a target's upper
  // left edge, not at its centre. A target at least two pixels wide and high cannot be missed.
  for (int y = 0; y < rc.bottom; y += 2)
    for (int x = 0; x < rc.right; x += 2) {
      MCHITTESTINFO ht{};
      // The control checks the record's size and refuses one that is too small, so it must be
      // filled in before asking.
      ht.cbSize = sizeof ht;
      ht.pt = POINT{x, y};
      // A day of 0 accepts whatever the part holds. The part must match exactly, which keeps the
      // 2nd of this month apart from a trailing 2nd of the next, reported under another code.
      if (MonthCal_HitTest(cal, &ht) == hit && (day == 0 || ht.st.wDay == day)) {
        *out = ht.pt;
        return true;
      }
    }
  // The output is untouched here, so callers must check the result before clicking.
  return false;
}

// Runs a line of keys on the focused picker: '<' '>' arrows left and right,
// '^' 'v' up and down, 'H' 'E' Home and End, '+' '-' the wheel, 'x' Backspace;
// digits and other characters are typed.
void Keys(HWND h, const std::string& keys) {
  for (char c : keys) {
    switch (c) {
      case '<': Key(h, VK_LEFT); break;
      case '>': Key(h, VK_RIGHT); break;
      case '^': Key(h, VK_UP); break;
      case 'v': Key(h, VK_DOWN); break;
      case 'H': Key(h, VK_HOME); break;
      case 'E': Key(h, VK_END); break;
      case 'x': Key(h, VK_BACK); break;
      case '+':
      // The wheel message carries a screen position, here a point inside the picker, and one turn
      // is a single notch.
      case '-': QtInjectMouseWheel(h, ScreenPoint(h, 30, 10), c == '+' ? WHEEL_DELTA : -WHEEL_DELTA, FALSE); break;
      default: {
        char16_t one[2] = {static_cast<char16_t>(c), 0};
        // The key code goes along with the character itself: slash and colon use their keys on a
        // US layout, and characters without an entry are sent under the space key's code with
        // their own text.
        UINT vk = c >= '0' && c <= '9' ? static_cast<UINT>(c) : c == '/' ? VK_OEM_2 : c == ':' ? VK_OEM_1 : VK_SPACE;
        QtInjectKey(h, vk, TRUE, one);
        QtInjectKey(h, vk, FALSE, one);
      }
    }
    // Pumping after each character lets the picker finish one step, including its notification,
    // before the next arrives.
    Pump();
  }
}

}  // namespace

// Runs a table of key strings, each on a new picker, and checks the text, the value and the number
// of changes reported.
TEST(DateTimePicker, FieldsAreEditedByArrowsDigitsHomeEndAndTheWheel) {
  struct Case {
    const char* what;
    const char16_t* format;  // null: the style's
    DWORD style;
    SYSTEMTIME start;
    const char* keys;
    const char* text;
    const char* value;
    // Counts notifications, not keys. ">1125" gives four: month 1, month 11, which is full and
    // moves on, then day 2 and day 25. "2031" gives one, since a year counts when its fourth digit
    // is in, and "19x>" gives none because Backspace drops the unfinished year.
    int changes;
  } cases[] = {
      {"the first field is the year", nullptr, 0, Date(2026, 3, 9, 10, 20, 30), "^", "2027/3/9", "2027-03-09 10:20:30", 1},
      {"month up", nullptr, 0, Date(2026, 3, 9, 10, 20, 30), ">^", "2026/4/9", "2026-04-09 10:20:30", 1},
      {"month wraps below January", nullptr, 0, Date(2026, 3, 9), ">vvv", "2026/12/9", "2026-12-09 00:00:00", 3},
      {"day wraps in its month", nullptr, 0, Date(2026, 4, 30), ">>^", "2026/4/1", "2026-04-01 00:00:00", 1},
      {"day cut to a shorter month", nullptr, 0, Date(2024, 1, 31), ">^", "2024/2/29", "2024-02-29 00:00:00", 1},
      {"leap day cut in a common year", nullptr, 0, Date(2024, 2, 29), "v", "2023/2/28", "2023-02-28 00:00:00", 1},
      {"two digits fill the month and move on", nullptr, 0, Date(2026, 3, 9), ">1125", "2026/11/25",
       "2026-11-25 00:00:00", 4},
      {"a digit that cannot grow moves on", nullptr, 0, Date(2026, 3, 9), ">47", "2026/4/7", "2026-04-07 00:00:00", 2},
      {"too big a pair starts again", nullptr, 0, Date(2026, 4, 9), ">>39", "2026/4/9", "2026-04-09 00:00:00", 2},
      {"a year typed in full", nullptr, 0, Date(2026, 3, 9), "2031", "2031/3/9", "2031-03-09 00:00:00", 1},
      {"a two-digit year when the field is left", nullptr, 0, Date(2026, 3, 9), "49>", "2049/3/9", "2049-03-09 00:00:00", 1},
      {"a year dropped by Backspace", nullptr, 0, Date(2026, 3, 9), "19x>", "2026/3/9", "2026-03-09 00:00:00", 0},
      {"the separator moves on", nullptr, 0, Date(2026, 3, 9), "/5", "2026/5/9", "2026-05-09 00:00:00", 1},
      {"Home and End of the day", nullptr, 0, Date(2026, 2, 9), ">>E", "2026/2/28", "2026-02-28 00:00:00", 1},
      {"the wheel steps the field", nullptr, 0, Date(2026, 3, 9), ">>++-", "2026/3/10", "2026-03-10 00:00:00", 3},
      {"the long format", nullptr, DTS_LONGDATEFORMAT, Date(2026, 3, 9), ">^", "2026年4月9日", "2026-04-09 00:00:00", 1},
      {"the time format", nullptr, DTS_TIMEFORMAT, Date(2026, 3, 9, 23, 59, 30), "^>>E", "0:59:59",
       "2026-03-09 00:59:59", 2},
      {"a weekday steps the date", u"yyyy-MM-dd ddd", 0, Date(2026, 2, 28), ">>>^", "2026-03-01 周日",
       "2026-03-01 00:00:00", 1},
      {"twelve-hour clock and its half", u"hh:mm tt", 0, Date(2026, 3, 9, 11, 5), "^>>^", "12:05 下午",
       "2026-03-09 12:05:00", 2},
      {"quoted text and an apostrophe", u"'Day' d 'o''clock' H", 0, Date(2026, 3, 9, 7), ">^", "Day 9 o'clock 8",
       "2026-03-09 08:00:00", 1},
  };
  // Log, window and picker are new for each case, so the counts start at zero and no half-typed
  // digits carry over.
  for (const Case& c : cases) {
    PickLog log;
    WindowGuard guard;
    HWND top = guard(MakeTop(20, 20, 300, 120));
    log.Watch(top);
    HWND dtp = MakePicker(top, c.style, c.start);
    // Without a format the picker keeps the one its style gives. Fields are counted from the
    // format, so in "yyyy-MM-dd ddd" three moves right reach the weekday, which steps the whole
    // date from 28 February to 1 March, where a day field would wrap within its month.
    if (c.format) {
      EXPECT_TRUE(DateTime_SetFormat(dtp, c.format)) << c.what;
    }
    // The picker needs the focus before keys are sent; the selection then starts at the first
    // field.
    SetFocus(dtp);
    Pump();
    Keys(dtp, c.keys);
    EXPECT_EQ(Text(dtp), c.text) << c.what;
    EXPECT_EQ(Value(dtp), c.value) << c.what;
    EXPECT_EQ(static_cast<int>(log.changes.size()), c.changes) << c.what;
    // A case may expect no change, and back() needs a non-empty list. Otherwise the last report
    // must agree with what the picker answers when asked.
    if (!log.changes.empty()) {
      EXPECT_EQ(Ymd(log.changes.back().st), c.value) << c.what;
      EXPECT_EQ(log.changes.back().dwFlags, static_cast<DWORD>(GDT_VALID)) << c.what;
    }
  }
}

// Sends a table of bad messages to a picker with a range, then steps it against the upper limit
// and narrows the range around it.
TEST(DateTimePicker, RangeHoldsTheValueAndBadValuesAreRefused) {
  PickLog log;
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 300, 120));
  log.Watch(top);
  HWND dtp = MakePicker(top, 0, Date(2026, 3, 9, 10, 20, 30));
  // The maximum carries the time 23:59:59, so the whole of 31 December lies inside the range.
  SYSTEMTIME range[2] = {Date(2026, 1, 1), Date(2026, 12, 31, 23, 59, 59)};
  EXPECT_TRUE(DateTime_SetRange(dtp, GDTR_MIN | GDTR_MAX, range));
  SYSTEMTIME got[2]{};
  EXPECT_EQ(DateTime_GetRange(dtp, got), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
  EXPECT_EQ(Ymd(got[1]), "2026-12-31 23:59:59");

  // The first is a real date but past the maximum; the other two are not real dates or times at
  // all, so they test a different refusal.
  SYSTEMTIME outside = Date(2027, 1, 1), feb30 = Date(2026, 2, 30), hour25 = Date(2026, 3, 1, 25);
  SYSTEMTIME badRange[2] = {Date(2026, 5, 1), Date(2026, 4, 1)};
  // The row using this passes GDTR_MIN alone, which points the check at the first element, the one
  // with month 13.
  SYSTEMTIME badDate[2] = {Date(2026, 13, 1), Date(2026, 4, 1)};
  struct Case {
    const char* what;
    UINT msg;
    WPARAM w;
    LPARAM l;
    LRESULT expect;
  } cases[] = {
      {"a value past the range", DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&outside), FALSE},
      {"the 30th of February", DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&feb30), FALSE},
      {"hour 25", DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&hour25), FALSE},
      {"no record", DTM_SETSYSTEMTIME, GDT_VALID, 0, FALSE},
      {"no date without DTS_SHOWNONE", DTM_SETSYSTEMTIME, GDT_NONE, 0, FALSE},
      {"an unknown flag", DTM_SETSYSTEMTIME, 7, reinterpret_cast<LPARAM>(&outside), FALSE},
      {"get without a record", DTM_GETSYSTEMTIME, 0, 0, GDT_ERROR},
      {"a minimum after the maximum", DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(badRange), FALSE},
      {"a range with month 13", DTM_SETRANGE, GDTR_MIN, reinterpret_cast<LPARAM>(badDate), FALSE},
      {"a range without its dates", DTM_SETRANGE, GDTR_MAX, 0, FALSE},
      {"a calendar colour past the last", DTM_SETMCCOLOR, 6, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(dtp, c.msg, c.w, c.l), c.expect) << c.what;
    // A refusal must leave no trace: after every row the value is still the starting one and both
    // limits are still set.
    EXPECT_EQ(Value(dtp), "2026-03-09 10:20:30") << c.what;
    EXPECT_EQ(DateTime_GetRange(dtp, got), static_cast<DWORD>(GDTR_MIN | GDTR_MAX)) << c.what;
  }
  // Neither the refused messages nor the accepted range have notified the parent.
  EXPECT_TRUE(log.changes.empty());

  // the user cannot step out of the range: the value stops at its end
  SetFocus(dtp);
  Pump();
  // The year field is selected, so the step would give 9 March 2027. The value stops at the
  // maximum and takes its time too, hence 23:59:59.
  Keys(dtp, "^");
  EXPECT_EQ(Value(dtp), "2026-12-31 23:59:59");
  ASSERT_EQ(log.changes.size(), 1u);
  EXPECT_EQ(Ymd(log.changes[0].st), "2026-12-31 23:59:59");
  Keys(dtp, "^");  // at the end already: nothing to report
  EXPECT_EQ(log.changes.size(), 1u);
  // a narrower range pulls the value in, without a notification
  SYSTEMTIME narrow[2] = {Date(2026, 6, 1), Date(2026, 6, 30)};
  // GDTR_MAX alone uses the second element; the 1 June in the first is ignored and the old minimum
  // stays. The value falls from 31 December to 30 June at midnight, the new maximum exactly.
  EXPECT_TRUE(DateTime_SetRange(dtp, GDTR_MAX, narrow));
  EXPECT_EQ(Value(dtp), "2026-06-30 00:00:00");
  EXPECT_EQ(log.changes.size(), 1u);
}

// Walks the check box through off, on by key, and off by mouse, with a date step between to show
// that the fields work again.
TEST(DateTimePicker, TheCheckBoxOfShowNoneTurnsTheDateOnAndOff) {
  PickLog log;
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 300, 120));
  log.Watch(top);
  HWND dtp = MakePicker(top, DTS_SHOWNONE, Date(2026, 3, 9));
  // Accepted because of DTS_SHOWNONE; the range test shows the same message refused without that
  // style.
  EXPECT_TRUE(DateTime_SetSystemtime(dtp, GDT_NONE, nullptr));
  EXPECT_EQ(Value(dtp), "none");
  SetFocus(dtp);
  Pump();
  Keys(dtp, "^5");  // no date: the fields do not change
  EXPECT_EQ(Value(dtp), "none");
  EXPECT_TRUE(log.changes.empty());

  // Space ticks the box. The earlier date returns unchanged, so the picker keeps it while showing
  // no date.
  Keys(dtp, " ");
  EXPECT_EQ(Value(dtp), "2026-03-09 00:00:00");
  ASSERT_EQ(log.changes.size(), 1u);
  EXPECT_EQ(log.changes[0].dwFlags, static_cast<DWORD>(GDT_VALID));
  Keys(dtp, "^");
  EXPECT_EQ(Value(dtp), "2027-03-09 00:00:00");

  // a click on the box clears it again
  Click(dtp, 2 + 2 + 6, 12);
  Pump();
  EXPECT_EQ(Value(dtp), "none");
  // The three are the space, the year step and this click; the last record says GDT_NONE.
  ASSERT_EQ(log.changes.size(), 3u);
  EXPECT_EQ(log.changes[2].dwFlags, static_cast<DWORD>(GDT_NONE));
}

// Takes one picker through its calendar's whole life: dropped by mouse and by keys, closed by a
// choice, by Escape and by an outside click, and destroyed while open.
TEST(DateTimePicker, TheDropDownCalendarPicksADayAndKeepsTheTime) {
  PickLog log;
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 360, 320));
  log.Watch(top);
  HWND dtp = MakePicker(top, DTS_RIGHTALIGN, Date(2026, 3, 9, 10, 20, 30), 21, 150, 10, 160);
  // Set while no calendar exists. The picker has to remember the colour and hand it to the
  // calendar it makes on dropping, which is checked further down.
  DateTime_SetMonthCalColor(dtp, MCSC_TITLEBK, RGB(0, 96, 0));
  Pump();
  EXPECT_EQ(DateTime_GetMonthCal(dtp), nullptr);

  RECT rc;
  GetClientRect(dtp, &rc);
  // Eight pixels in from the right edge lies on the drop-down button.
  Click(dtp, rc.right - 8, rc.bottom / 2);
  Pump();
  HWND cal = DateTime_GetMonthCal(dtp);
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(log.calAtDrop, cal);  // the parent may shape it in DTN_DROPDOWN
  EXPECT_EQ(log.codes, (std::vector<UINT>{DTN_DROPDOWN}));
  EXPECT_TRUE(IsWindowVisible(cal));
  EXPECT_EQ(GetFocus(), dtp);  // the picker keeps the focus
  EXPECT_EQ(SendMessageW(cal, MCM_GETCOLOR, MCSC_TITLEBK, 0), static_cast<LRESULT>(RGB(0, 96, 0)));
  SYSTEMTIME sel{};
  ASSERT_TRUE(MonthCal_GetCurSel(cal, &sel));
  // The calendar works with whole days, so its selection has no time; the picker holds on to
  // 10:20:30 itself.
  EXPECT_EQ(Ymd(sel), "2026-03-09 00:00:00");
  RECT pr, cr;
  GetWindowRect(dtp, &pr);
  GetWindowRect(cal, &cr);
  // The calendar hangs directly under the picker, its top at the picker's bottom edge.
  EXPECT_EQ(cr.top, pr.bottom);
  EXPECT_EQ(cr.right, pr.right);  // DTS_RIGHTALIGN
  auto dropped = std::filesystem::current_path() / "date_picker_dropped.png";
  EXPECT_TRUE(QtSaveWindowImage(cal, dropped.u16string().c_str()));

  // the next month, then the 15th
  POINT next{}, day{};
  ASSERT_TRUE(FindPoint(cal, MCHT_TITLEBTNNEXT, 0, &next));
  Click(cal, next.x, next.y);
  Pump();
  ASSERT_TRUE(MonthCal_GetCurSel(cal, &sel));
  // Turning the month moves the calendar's own selection to the same day of April, yet the
  // picker's value must wait until a day is chosen.
  EXPECT_EQ(Ymd(sel), "2026-04-09 00:00:00");
  EXPECT_EQ(Value(dtp), "2026-03-09 10:20:30");  // nothing chosen yet
  ASSERT_TRUE(FindPoint(cal, MCHT_CALENDARDATE, 15, &day));
  // Cleared so the list below holds just what the choice itself causes.
  log.Clear();
  Click(cal, day.x, day.y);
  Pump();
  // The calendar is destroyed on closing, not hidden, so the old handle must not be used after
  // this and each drop needs a new query.
  EXPECT_FALSE(IsWindow(cal));
  EXPECT_EQ(DateTime_GetMonthCal(dtp), nullptr);
  // The close is reported before the change, and the order is part of the check.
  EXPECT_EQ(log.codes, (std::vector<UINT>{DTN_CLOSEUP, DTN_DATETIMECHANGE}));
  EXPECT_EQ(Value(dtp), "2026-04-15 10:20:30");
  ASSERT_EQ(log.changes.size(), 1u);
  EXPECT_EQ(Ymd(log.changes[0].st), "2026-04-15 10:20:30");

  // Alt+Down drops it, a week on by the keyboard, Enter takes it
  log.Clear();
  // Alt is held down around the Down key, because Down alone would step the selected field.
  QtInjectKey(dtp, VK_MENU, TRUE);
  Key(dtp, VK_DOWN);
  QtInjectKey(dtp, VK_MENU, FALSE);
  Pump();
  ASSERT_NE(DateTime_GetMonthCal(dtp), nullptr);
  // Keys go to the picker, which has the focus, and act in the open calendar: Down adds a week, 15
  // to 22 April, and Enter takes it.
  Key(dtp, VK_DOWN);
  Key(dtp, VK_RETURN);
  Pump();
  EXPECT_EQ(DateTime_GetMonthCal(dtp), nullptr);
  EXPECT_EQ(Value(dtp), "2026-04-22 10:20:30");
  EXPECT_EQ(log.codes, (std::vector<UINT>{DTN_DROPDOWN, DTN_CLOSEUP, DTN_DATETIMECHANGE}));

  // Escape, and a click outside, close it without a change
  for (int way = 0; way < 2; ++way) {
    log.Clear();
    Key(dtp, VK_F4);
    Pump();
    cal = DateTime_GetMonthCal(dtp);
    ASSERT_NE(cal, nullptr) << way;
    Key(dtp, VK_RIGHT);  // moves in the calendar only
    Pump();
    if (way == 0) Key(dtp, VK_ESCAPE);
    else Click(top, 5, 200);
    Pump();
    EXPECT_FALSE(IsWindow(cal)) << way;
    EXPECT_EQ(Value(dtp), "2026-04-22 10:20:30") << way;
    // No DTN_DATETIMECHANGE may appear: the day moved to in the calendar is thrown away.
    EXPECT_EQ(log.codes, (std::vector<UINT>{DTN_DROPDOWN, DTN_CLOSEUP})) << way;
  }

  // a picker destroyed while dropped takes its calendar with it
  Key(dtp, VK_F4);
  Pump();
  cal = DateTime_GetMonthCal(dtp);
  ASSERT_NE(cal, nullptr);
  DestroyWindow(dtp);
  // Checked without pumping, so the calendar has to go during DestroyWindow itself.
  EXPECT_FALSE(IsWindow(cal));
  // An open calendar may hold the mouse capture; left behind, it would keep later clicks from
  // their windows.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(DateTimePicker, TheTimeFormatStepsByItsUpDown) {
  PickLog log;
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 300, 120));
  log.Watch(top);
  HWND dtp = MakePicker(top, DTS_TIMEFORMAT, Date(2026, 3, 9, 10, 20, 30));
  Pump();
  EXPECT_EQ(Text(dtp), "10:20:30");
  // The up-down is a child window of the picker, found by its class because the picker offers no
  // handle for it here.
  HWND ud = FindWindowExW(dtp, nullptr, UPDOWN_CLASS, nullptr);
  ASSERT_NE(ud, nullptr);
  RECT ur;
  GetClientRect(ud, &ur);
  // both arrows show their glyphs, small as the halves are
  EXPECT_GT(CountColour(ud, RECT{0, 0, ur.right, ur.bottom / 2}, GetSysColor(COLOR_BTNTEXT)), 2);
  EXPECT_GT(CountColour(ud, RECT{0, ur.bottom / 2, ur.right, ur.bottom}, GetSysColor(COLOR_BTNTEXT)), 2);
  // The hour is the first field and starts selected, so the upper arrow gives 11.
  Click(ud, ur.right / 2, 2);  // the upper arrow
  Pump();
  // Clicking the arrows must leave the focus on the picker, or the keys that follow would miss it.
  EXPECT_EQ(GetFocus(), dtp);
  EXPECT_EQ(Value(dtp), "2026-03-09 11:20:30");
  Keys(dtp, ">");
  // The lower arrow acts on the minute chosen by the key before: 20 becomes 19 and the hour stays.
  Click(ud, ur.right / 2, ur.bottom - 2);
  Pump();
  EXPECT_EQ(Value(dtp), "2026-03-09 11:19:30");
  EXPECT_EQ(log.changes.size(), 2u);
  Key(dtp, VK_F4);  // no calendar for a time
  Pump();
  EXPECT_EQ(DateTime_GetMonthCal(dtp), nullptr);
}

// Uses one calendar throughout, so each step starts from the selection the step before it left.
TEST(MonthCalendar, SelectsByMouseAndKeysInsideItsRange) {
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 320, 300));
  std::vector<std::pair<UINT, std::string>> got;
  Recorder::Get().handlers[top] = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m != WM_NOTIFY) return false;
    // Every notification begins with an NMHDR, so the code can be read through the larger type;
    // the dates are read after the code has matched.
    auto* nm = reinterpret_cast<NMSELCHANGE*>(l);
    if (nm->nmhdr.code == MCN_SELCHANGE || nm->nmhdr.code == MCN_SELECT) got.emplace_back(nm->nmhdr.code, Ymd(nm->stSelStart));
    *r = 0;
    return true;
  };
  CWnd parent;
  // The wrapper borrows a window that the guard also holds. It is detached at the end, as a CWnd
  // destroyed while attached would destroy the window with it.
  parent.Attach(top);
  CMonthCalCtrl cal;
  // Create gets a position but no size; the control must take the size it needs, which the
  // comparison with GetMinReqRect confirms.
  ASSERT_TRUE(cal.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, POINT{10, 10}, &parent, 31));
  RECT need{}, wr{};
  ASSERT_TRUE(cal.GetMinReqRect(&need));
  cal.GetClientRect(&wr);
  EXPECT_EQ(wr.right, need.right);
  EXPECT_EQ(wr.bottom, need.bottom);
  SYSTEMTIME today = Date(2026, 3, 9), st = Date(2026, 3, 20);
  // A fixed today makes the today link lead to the same date whenever the test runs.
  cal.SetToday(&today);
  ASSERT_TRUE(cal.SetCurSel(&st));
  EXPECT_EQ(cal.GetFirstDayOfWeek(), 0);  // Monday

  // a click on a day selects it and reports both
  POINT p{};
  ASSERT_TRUE(FindPoint(cal.m_hWnd, MCHT_CALENDARDATE, 25, &p));
  Click(cal.m_hWnd, p.x, p.y);
  Pump();
  // A click reports both the moved selection and the final choice, in this order. The keys further
  // down report the move alone.
  EXPECT_EQ(got, (std::vector<std::pair<UINT, std::string>>{{MCN_SELCHANGE, "2026-03-25 00:00:00"},
                                                            {MCN_SELECT, "2026-03-25 00:00:00"}}));
  EXPECT_EQ(GetFocus(), cal.m_hWnd);
  // a trailing day of the next month moves there
  got.clear();
  // April days shown after the end of March answer with their own hit code, so this finds 2 April
  // and not 2 March.
  ASSERT_TRUE(FindPoint(cal.m_hWnd, MCHT_CALENDARDATENEXT, 2, &p));
  Click(cal.m_hWnd, p.x, p.y);
  Pump();
  CTime sel;
  ASSERT_TRUE(cal.GetCurSel(sel));
  EXPECT_EQ(sel.GetMonth(), 4);
  EXPECT_EQ(sel.GetDay(), 2);
  SYSTEMTIME lo{}, hi{};
  // GMR_VISIBLE counts whole displayed months, one here, and leaves out the leading and trailing
  // days of the neighbours.
  EXPECT_EQ(cal.GetMonthRange(&lo, &hi, GMR_VISIBLE), 1);
  EXPECT_EQ(Ymd(lo), "2026-04-01 00:00:00");
  EXPECT_EQ(Ymd(hi), "2026-04-30 00:00:00");
  // keys: a week on, a month back, the month's end
  got.clear();
  Key(cal.m_hWnd, VK_DOWN);
  Key(cal.m_hWnd, VK_PRIOR);
  Key(cal.m_hWnd, VK_END);
  Pump();
  // From 2 April a week on is the 9th, a month back is 9 March, and End goes to 31 March.
  EXPECT_EQ(got, (std::vector<std::pair<UINT, std::string>>{{MCN_SELCHANGE, "2026-04-09 00:00:00"},
                                                            {MCN_SELCHANGE, "2026-03-09 00:00:00"},
                                                            {MCN_SELCHANGE, "2026-03-31 00:00:00"}}));
  // the today link
  got.clear();
  ASSERT_TRUE(FindPoint(cal.m_hWnd, MCHT_TODAYLINK, 0, &p));
  Click(cal.m_hWnd, p.x, p.y);
  Pump();
  EXPECT_EQ(got, (std::vector<std::pair<UINT, std::string>>{{MCN_SELCHANGE, "2026-03-09 00:00:00"},
                                                            {MCN_SELECT, "2026-03-09 00:00:00"}}));

  // a range: days outside it are not taken, nor set
  SYSTEMTIME r0 = Date(2026, 3, 5), r1 = Date(2026, 3, 15), far = Date(2026, 3, 20), bad = Date(2026, 2, 29);
  // The selection, 9 March, lies inside the new limits and so stays, which the next key step
  // starts from.
  ASSERT_TRUE(cal.SetRange(&r0, &r1));
  EXPECT_FALSE(cal.SetCurSel(&far));
  EXPECT_FALSE(cal.SetCurSel(&bad));
  got.clear();
  // A day outside the range is still drawn and hit as a normal date, but clicking it must do
  // nothing.
  ASSERT_TRUE(FindPoint(cal.m_hWnd, MCHT_CALENDARDATE, 20, &p));
  Click(cal.m_hWnd, p.x, p.y);
  Key(cal.m_hWnd, VK_NEXT);  // a month on stops at the range's end
  Pump();
  // A month on from 9 March would be 9 April, so it stops at the 15th. The single entry also
  // proves that the click before it reported nothing.
  EXPECT_EQ(got, (std::vector<std::pair<UINT, std::string>>{{MCN_SELCHANGE, "2026-03-15 00:00:00"}}));
  EXPECT_EQ(cal.SetColor(9, RGB(1, 2, 3)), static_cast<COLORREF>(-1));
  MCHITTESTINFO small{};
  // A record stating too small a size must be refused with -1, not partly filled.
  small.cbSize = 8;
  EXPECT_EQ(static_cast<LRESULT>(SendMessageW(cal.m_hWnd, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&small))), -1);
  // The child goes first, while its parent is still attached.
  cal.DestroyWindow();
  parent.Detach();
}

// Repeats the main operations through CDateTimeCtrl with CTime and COleDateTime, then moves values
// in both directions with DDX.
TEST(DateTimePicker, ClassLibraryWrappersAndDataExchange) {
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 300, 120));
  CWnd parent;
  parent.Attach(top);
  CDateTimeCtrl dtp;
  ASSERT_TRUE(dtp.Create(WS_CHILD | WS_VISIBLE | DTS_SHOWNONE, CRect(10, 10, 170, 34), &parent, 41));
  CTime t(2026, 3, 9, 10, 20, 30);
  ASSERT_TRUE(dtp.SetTime(&t));
  CTime back;
  EXPECT_EQ(dtp.GetTime(back), static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(back, t);
  // A bare null would not say which SetTime overload is meant, so the cast picks the CTime one;
  // null clears the date, which DTS_SHOWNONE permits.
  EXPECT_TRUE(dtp.SetTime(static_cast<const CTime*>(nullptr)));
  COleDateTime ole;
  // The call succeeds though there is no date; the caller learns of it from the null status.
  EXPECT_TRUE(dtp.GetTime(ole));
  EXPECT_EQ(ole.GetStatus(), COleDateTime::null);
  EXPECT_TRUE(dtp.SetTime(COleDateTime(2025, 12, 31, 8, 0, 0)));
  EXPECT_EQ(Value(dtp.m_hWnd), "2025-12-31 08:00:00");
  CTime lo(2025, 1, 1, 0, 0, 0), hi(2025, 12, 31, 12, 0, 0), glo, ghi;
  // The limits hold the current value, 08:00 on the last day against a maximum of 12:00, so
  // setting them does not move it.
  EXPECT_TRUE(dtp.SetRange(&lo, &hi));
  EXPECT_EQ(dtp.GetRange(&glo, &ghi), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
  EXPECT_EQ(glo, lo);
  EXPECT_EQ(ghi, hi);
  EXPECT_TRUE(dtp.SetFormat(u"yyyy-MM-dd"));
  EXPECT_EQ(Text(dtp.m_hWnd), "2025-12-31");

  // DDX: loaded into the picker, edited, saved back
  CTime value(2025, 6, 1, 9, 30, 0);
  {
    // FALSE moves data from the variable into the control, TRUE further down from the control into
    // the variable. The number 41 must match the id given to Create.
    CDataExchange dx(&parent, FALSE);
    DDX_DateTimeCtrl(&dx, 41, value);
  }
  EXPECT_EQ(Text(dtp.m_hWnd), "2025-06-01");
  dtp.SetFocus();
  Pump();
  Keys(dtp.m_hWnd, ">^");
  {
    CDataExchange dx(&parent, TRUE);
    DDX_DateTimeCtrl(&dx, 41, value);
  }
  // The month step took June to July. The time 09:30 comes back although the format shows none of
  // it.
  EXPECT_EQ(value, CTime(2025, 7, 1, 9, 30, 0));
  COleDateTime none;
  // A null date loads as a cleared check box, not as an error or an old value.
  none.SetStatus(COleDateTime::null);
  {
    CDataExchange dx(&parent, FALSE);
    DDX_DateTimeCtrl(&dx, 41, none);
  }
  EXPECT_EQ(Value(dtp.m_hWnd), "none");
  dtp.DestroyWindow();
  parent.Detach();
}

// Shows the picker's formats and states beside a calendar, on fixed dates, and saves the picture;
// the pixel count is the one check of its look.
TEST(DateTimePicker, GallerySavedAsPng) {
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 460, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE, u"日期 Date pickers"));
  SetClassLongPtrW(top, GCLP_HBRBACKGROUND, static_cast<LONG_PTR>(COLOR_3DFACE + 1));
  SYSTEMTIME st = Date(2026, 3, 9, 14, 5, 30);
  HWND shortDate = MakePicker(top, 0, st, 51, 10, 10, 150);
  MakePicker(top, DTS_LONGDATEFORMAT, st, 52, 10, 40, 150);
  MakePicker(top, DTS_TIMEFORMAT, st, 53, 10, 70, 150);
  HWND none = MakePicker(top, DTS_SHOWNONE, st, 54, 10, 100, 150);
  // MakePicker sets a date first, so it is cleared afterwards; the next picker has the same style
  // with its date on, for comparison.
  DateTime_SetSystemtime(none, GDT_NONE, nullptr);
  MakePicker(top, DTS_SHOWNONE, st, 55, 10, 130, 150);
  HWND off = MakePicker(top, 0, st, 56, 10, 160, 150);
  EnableWindow(off, FALSE);
  HWND custom = MakePicker(top, 0, st, 57, 10, 190, 150);
  DateTime_SetFormat(custom, u"yyyy-MM-dd ddd");
  HWND cal = MakeControl(top, MONTHCAL_CLASS, u"", WS_BORDER, 58, 180, 10, 240, 210);
  // Today is the 12th and the selection the 9th, so the two marks fall on different days.
  SYSTEMTIME today = Date(2026, 3, 12);
  MonthCal_SetToday(cal, &today);
  MonthCal_SetCurSel(cal, &st);
  SetFocus(shortDate);
  // Moves from the year to the month, so the highlight shows in the middle of the text.
  Keys(shortDate, ">");
  // Paints frames and children before returning, so the highlight and the cleared picker are in
  // the saved picture.
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  // the month field of the focused picker is highlighted
  EXPECT_GT(CountColour(shortDate, RECT{0, 0, 150, 24}, GetSysColor(COLOR_HIGHLIGHT)), 20);
  auto file = std::filesystem::current_path() / "date_time_gallery.png";
  EXPECT_TRUE(QtSaveWindowImage(top, file.u16string().c_str()));
  EXPECT_TRUE(std::filesystem::exists(file));
}
