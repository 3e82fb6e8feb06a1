// A gallery of the standard controls in their main styles, saved as
// "controls_gallery.png" in the test's working folder for a person to look
// at.
#include "GoldenImage.h"
#include "ControlTestSupport.h"

#include <filesystem>

using namespace ctltest;

// Builds one top window full of controls at fixed coordinates, puts them into chosen states by
// messages, and compares a picture of the result with a stored reference. The lambda add makes the
// children and numbers them in call order, and handles are kept where a later step needs them. The
// order matters: states first, then the focus, then a forced repaint, and the picture last. A
// changed position, text or state changes the picture, so the reference has to follow it.
TEST(ControlGallery, EveryControlInItsMainStylesSavedAsPng) {
  WindowGuard guard;
  HWND top = guard(MakeTop(20, 20, 660, 640, WS_OVERLAPPEDWINDOW | WS_VISIBLE, u"控件 Controls"));
  // A class background may be a system colour index plus one instead of a brush handle; the one
  // keeps index 0 apart from a null brush. The setting belongs to the window class, not to this
  // one window.
  SetClassLongPtrW(top, GCLP_HBRBACKGROUND, static_cast<LONG_PTR>(COLOR_3DFACE + 1));
  Pump();
  int id = 100;
  // The id is raised before use, so the first control gets 101. MakeControl adds WS_CHILD and
  // WS_VISIBLE, so the calls below pass just the styles that differ.
  auto add = [&](LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int w, int h, DWORD ex = 0) {
    return MakeControl(top, cls, text, style, ++id, x, y, w, h, ex);
  };
  // buttons
  add(WC_BUTTON, u"按钮 Buttons", BS_GROUPBOX, 8, 4, 200, 250);
  add(WC_BUTTON, u"确定", BS_DEFPUSHBUTTON, 18, 24, 80, 24);
  add(WC_BUTTON, u"取消", BS_PUSHBUTTON, 108, 24, 80, 24);
  add(WC_BUTTON, u"Flat", BS_PUSHBUTTON | BS_FLAT, 18, 54, 80, 24);
  HWND pushLike = add(WC_BUTTON, u"Push-like", BS_AUTOCHECKBOX | BS_PUSHLIKE, 108, 54, 80, 24);
  // A checked push-like box is drawn as a button held down, without a check mark.
  SendMessageW(pushLike, BM_SETCHECK, BST_CHECKED, 0);
  add(WC_BUTTON, u"自动刷新", BS_AUTOCHECKBOX, 18, 86, 170, 20);
  HWND c2 = add(WC_BUTTON, u"Checked", BS_AUTOCHECKBOX, 18, 108, 170, 20);
  SendMessageW(c2, BM_SETCHECK, BST_CHECKED, 0);
  // The third state needs a three-state style; a plain check box has no indeterminate look.
  HWND c3 = add(WC_BUTTON, u"Indeterminate", BS_AUTO3STATE, 18, 130, 170, 20);
  SendMessageW(c3, BM_SETCHECK, BST_INDETERMINATE, 0);
  add(WC_BUTTON, u"Disabled", BS_AUTOCHECKBOX | WS_DISABLED, 18, 152, 170, 20);
  // WS_GROUP opens the radio group; the next button has no WS_GROUP and so belongs to the same
  // one.
  HWND r1 = add(WC_BUTTON, u"日线", BS_AUTORADIOBUTTON | WS_GROUP, 18, 178, 80, 20);
  add(WC_BUTTON, u"周线", BS_AUTORADIOBUTTON, 108, 178, 80, 20);
  SendMessageW(r1, BM_SETCHECK, BST_CHECKED, 0);
  add(WC_BUTTON, u"Left text", BS_AUTOCHECKBOX | BS_LEFTTEXT | BS_RIGHT, 18, 200, 170, 20);
  HWND focus = add(WC_BUTTON, u"Focused", BS_PUSHBUTTON, 18, 224, 170, 24);
  // statics
  add(WC_BUTTON, u"静态 Statics", BS_GROUPBOX, 216, 4, 200, 250);
  add(WC_STATIC, u"左对齐 Left", SS_LEFT, 226, 24, 180, 16);
  add(WC_STATIC, u"居中 Centre", SS_CENTER, 226, 42, 180, 16);
  add(WC_STATIC, u"右对齐 Right", SS_RIGHT, 226, 60, 180, 16);
  // SS_PATHELLIPSIS puts the dots before the last backslash and keeps the file name, where
  // SS_ENDELLIPSIS in the next label drops the tail.
  add(WC_STATIC, u"C:\\Quotes\\Data\\Shanghai\\day\\sh600000.day", SS_LEFT | SS_PATHELLIPSIS, 226, 78, 180, 16);
  add(WC_STATIC, u"An end ellipsis cuts this long label", SS_LEFT | SS_ENDELLIPSIS, 226, 96, 180, 16);
  // On a text label SS_CENTERIMAGE centres a single line in the height, here 24 pixels.
  add(WC_STATIC, u"Sunken, centred vertically", SS_LEFT | SS_SUNKEN | SS_CENTERIMAGE, 226, 116, 180, 24);
  add(WC_STATIC, u"", SS_ETCHEDHORZ, 226, 148, 180, 2);
  add(WC_STATIC, u"", SS_BLACKFRAME, 226, 158, 40, 30);
  add(WC_STATIC, u"", SS_GRAYRECT, 276, 158, 40, 30);
  add(WC_STATIC, u"", SS_ETCHEDFRAME, 326, 158, 40, 30);
  add(WC_STATIC, u"Disabled text", SS_LEFT | WS_DISABLED, 226, 200, 180, 16);
  // edits
  add(WC_BUTTON, u"编辑 Edits", BS_GROUPBOX, 424, 4, 220, 250);
  HWND e1 = add(WC_EDIT, u"云栖银行 600000", ES_AUTOHSCROLL, 434, 24, 200, 22, WS_EX_CLIENTEDGE);
  add(WC_EDIT, u"secret", ES_PASSWORD, 434, 52, 200, 22, WS_EX_CLIENTEDGE);
  add(WC_EDIT, u"Read-only", ES_READONLY, 434, 80, 200, 22, WS_EX_CLIENTEDGE);
  add(WC_EDIT, u"Disabled", WS_DISABLED, 434, 108, 200, 22, WS_EX_CLIENTEDGE);
  // ES_NUMBER filters typed characters, not text set by the program, so the point in "12.50" is
  // shown although it could not be typed.
  add(WC_EDIT, u"12.50", ES_RIGHT | ES_NUMBER, 434, 136, 200, 22, WS_EX_CLIENTEDGE);
  add(WC_EDIT,
      u"Multi-line edits wrap their words at the edge of the control.\r\n多行编辑框按字换行。\r\nThird line\r\nFourth line\r\nFifth",
      ES_MULTILINE | WS_VSCROLL, 434, 164, 200, 80, WS_EX_CLIENTEDGE);
  // lists and bars
  HWND lb = add(WC_LISTBOX, u"", LBS_NOTIFY | WS_VSCROLL, 8, 262, 160, 150, WS_EX_CLIENTEDGE);
  for (LPCWSTR s :
       {u"云栖银行", u"青屿机场", u"远川汽车", u"Alpha Metals", u"Bravo Foods", u"Charlie Tech", u"Delta Ports",
        u"Echo Media", u"Foxtrot Rail", u"Golf Energy", u"Hotel Retail", u"India Mining", u"Juliet Steel"})
    SendMessageW(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // The index counts from zero and the list has no LBS_SORT, so 2 is the third string added.
  SendMessageW(lb, LB_SETCURSEL, 2, 0);
  // LBS_NOINTEGRALHEIGHT keeps the full 150 pixels; the list box before it may shrink to a whole
  // number of rows.
  HWND lx = add(WC_LISTBOX, u"", LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT, 176, 262, 140, 150, WS_EX_CLIENTEDGE);
  for (LPCWSTR s : {u"Extended one", u"Extended two", u"Extended three", u"Extended four", u"Extended five"})
    SendMessageW(lx, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // Selects items 1 to 3, "Extended two" to "Extended four". The message works on
  // multiple-selection list boxes.
  SendMessageW(lx, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 3));
  HWND hs = add(WC_SCROLLBAR, u"", SBS_HORZ, 326, 262, 318, 17);
  // Range 0 to 99, page 20, position 30: the thumb covers a fifth of the track, and the last
  // position it can reach is 99 - 20 + 1 = 80.
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 99, 20, 30, 0};
  SetScrollInfo(hs, SB_CTL, &si, TRUE);
  HWND vs = add(WC_SCROLLBAR, u"", SBS_VERT, 326, 290, 17, 122);
  SetScrollInfo(vs, SB_CTL, &si, TRUE);
  HWND vd = add(WC_SCROLLBAR, u"", SBS_VERT, 350, 290, 17, 122);
  // The range gives the bar something to scroll, so its greyed look comes from EnableScrollBar and
  // not from an empty range.
  SetScrollRange(vd, SB_CTL, 0, 100, TRUE);
  EnableScrollBar(vd, SB_CTL, ESB_DISABLE_BOTH);
  HWND owner = add(WC_BUTTON, u"", SBS_HORZ, 380, 290, 264, 60);
  SetWindowTextW(owner, u"A window with its own bars");
  DestroyWindow(owner);
  HWND panel = MakeChild(top, 900, 380, 290, 264, 122, WS_CHILD | WS_VISIBLE | WS_BORDER);
  SCROLLINFO pv{sizeof(pv), SIF_ALL, 0, 49, 10, 12, 0};
  // SB_VERT and SB_HORZ mean the bars in the window's own frame, unlike SB_CTL above. Giving them
  // a range makes them appear, though the panel's style names neither.
  SetScrollInfo(panel, SB_VERT, &pv, TRUE);
  SetScrollInfo(panel, SB_HORZ, &pv, TRUE);
  // combo boxes
  add(WC_BUTTON, u"组合框 Combo boxes", BS_GROUPBOX, 8, 418, 316, 180);
  // For the drop-down styles the height of 200 includes the opened list, so the closed field is
  // much shorter and the boxes below do not collide with it. CBS_SIMPLE shows its list permanently
  // within the 120.
  HWND cl = add(WC_COMBOBOX, u"", CBS_DROPDOWNLIST | WS_VSCROLL, 18, 438, 140, 200);
  HWND cd = add(WC_COMBOBOX, u"Typed text", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 168, 438, 146, 200);
  HWND cs = add(WC_COMBOBOX, u"", CBS_SIMPLE | WS_VSCROLL, 18, 470, 140, 120);
  HWND cx = add(WC_COMBOBOX, u"", CBS_DROPDOWNLIST | WS_DISABLED | WS_VSCROLL, 168, 470, 146, 200);
  for (HWND c : {cl, cd, cs, cx})
    for (LPCWSTR s : {u"日线 Daily", u"周线 Weekly", u"月线 Monthly", u"季线 Quarterly"})
      SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // Index 1 is the weekly entry, as nothing sorts the strings. cd gets no selection, since one
  // would replace its typed text.
  SendMessageW(cl, CB_SETCURSEL, 1, 0);
  SendMessageW(cs, CB_SETCURSEL, 2, 0);
  SendMessageW(cx, CB_SETCURSEL, 0, 0);
  (void)cd;
  // ranges: up-down, progress, sliders
  add(WC_BUTTON, u"范围 Ranges", BS_GROUPBOX, 332, 418, 312, 180);
  HWND buddy = add(WC_EDIT, u"", ES_NUMBER, 342, 438, 90, 22, WS_EX_CLIENTEDGE);
  HWND ud = add(UPDOWN_CLASS, u"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 16, 22);
  // Buddy, range and position go in this order: the position is written into the buddy's text and
  // is held to the range, so 12500 needs the wider range first.
  SendMessageW(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  SendMessageW(ud, UDM_SETRANGE32, 0, 100000);
  SendMessageW(ud, UDM_SETPOS32, 0, 12500);
  add(UPDOWN_CLASS, u"", UDS_HORZ, 442, 438, 36, 20);
  HWND p1 = add(PROGRESS_CLASS, u"", 0, 342, 468, 200, 18);
  // The default range is 0 to 100, so 60 fills about 120 of the 200 pixels.
  SendMessageW(p1, PBM_SETPOS, 60, 0);
  HWND p2 = add(PROGRESS_CLASS, u"", PBS_SMOOTH, 342, 492, 200, 18);
  SendMessageW(p2, PBM_SETPOS, 35, 0);
  HWND p3 = add(PROGRESS_CLASS, u"", PBS_VERTICAL | PBS_SMOOTH, 610, 438, 18, 150);
  SendMessageW(p3, PBM_SETPOS, 70, 0);
  SendMessageW(p3, PBM_SETBARCOLOR, 0, RGB(0, 150, 60));
  HWND s1 = add(TRACKBAR_CLASS, u"", TBS_AUTOTICKS, 342, 516, 200, 32);
  // Tick spacing takes effect with TBS_AUTOTICKS: over the default 0 to 100, a step of 10 gives
  // marks at 0, 10 and so on to 100.
  SendMessageW(s1, TBM_SETTICFREQ, 10, 0);
  SendMessageW(s1, TBM_SETPOS, TRUE, 30);
  HWND s2 = add(TRACKBAR_CLASS, u"", TBS_AUTOTICKS | TBS_BOTH | TBS_ENABLESELRANGE, 342, 554, 200, 38);
  SendMessageW(s2, TBM_SETTICFREQ, 20, 0);
  // The low word is the start and the high word the end. The selection needs TBS_ENABLESELRANGE,
  // and the thumb at 45 then lies inside it.
  SendMessageW(s2, TBM_SETSEL, TRUE, MAKELPARAM(20, 60));
  SendMessageW(s2, TBM_SETPOS, TRUE, 45);
  HWND s3 = add(TRACKBAR_CLASS, u"", TBS_VERT | TBS_AUTOTICKS | TBS_TOP, 556, 440, 40, 150);
  SendMessageW(s3, TBM_SETTICFREQ, 25, 0);
  // A vertical slider has its minimum at the top, so 75 sits three quarters of the way down.
  SendMessageW(s3, TBM_SETPOS, TRUE, 75);
  SetFocus(focus);
  (void)e1;
  // RDW_FRAME repaints the borders and frame bars, RDW_ALLCHILDREN the controls, and RDW_UPDATENOW
  // does the painting before the call returns, so no stale part reaches the picture.
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  // something of each kind reached the surface
  EXPECT_GT(CountColour(e1, RECT{0, 0, 150, 18}, GetSysColor(COLOR_WINDOWTEXT)), 20);
  auto file = std::filesystem::current_path() / "controls_gallery.png";
  // Saved before the comparison, which takes the file's path; the picture is there to look at even
  // when the comparison fails.
  EXPECT_TRUE(QtSaveWindowImage(top, file.u16string().c_str()));
  // the whole picture against its reference (a caret may blink)
  EXPECT_TRUE(qtest::MatchesGolden(file, "platform_ui/controls-gallery", {16, 200}));
  EXPECT_TRUE(std::filesystem::exists(file));
}
