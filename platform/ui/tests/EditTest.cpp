// Edit controls on a real window: typed and input-method text with its
// notifications, selection by keys and mouse, the clipboard, undo, the
// limit, password edits, multi-line lines and the EM_ queries; the caret
// blinking on the clock; the clipboard's text formats.
#include "Clipboard.h"
#include "Clock.h"
#include "CodePage.h"
#include "ControlTestSupport.h"

#include <cstring>

using namespace ctltest;

namespace {

// Reads into a buffer with room for the terminator, then shrinks to the count that was copied.
std::u16string EditText(HWND h) {
  std::u16string s(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, u'\0');
  s.resize(static_cast<size_t>(GetWindowTextW(h, s.data(), static_cast<int>(s.size()))));
  return s;
}

// Both ends are written through the pointers; equal values mean a bare caret, as in {6, 6}.
std::pair<DWORD, DWORD> EditSel(HWND h) {
  DWORD a = 0, b = 0;
  SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  return {a, b};
}

void PutClipboardText(HWND owner, const std::u16string& s) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // Two bytes for each UTF-16 unit, with one unit more for the terminator, which c_str() supplies.
  // SetClipboardData then takes over the memory.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (s.size() + 1) * 2);
  std::copy_n(s.c_str(), s.size() + 1, static_cast<char16_t*>(GlobalLock(g)));
  GlobalUnlock(g);
  SetClipboardData(CF_UNICODETEXT, g);
  CloseClipboard();
}

// An empty result means no text on the clipboard, while "<busy>" means it could not be opened.
std::u16string EditClipboardText() {
  if (!OpenClipboard(nullptr)) return u"<busy>";
  std::u16string s;
  if (HGLOBAL g = GetClipboardData(CF_UNICODETEXT)) s = static_cast<const char16_t*>(GlobalLock(g));
  CloseClipboard();
  return s;
}

struct EditFixture : ::testing::Test {
  WindowGuard guard;
  HWND top = nullptr;
  void SetUp() override {
    qtclock::Advance(2000);
    top = guard(MakeTop(60, 60, 420, 300));
    Pump();
  }
  // Gives the new edit the focus, which is why tests can send keys to top and have them arrive
  // here. The recorder is cleared last, so the notifications of creation and focus do not count.
  HWND Make(DWORD style, int id = 10, LPCWSTR text = u"", int w = 200, int h = 24) {
    HWND e = MakeControl(top, WC_EDIT, text, style, id, 10, 10, w, h, WS_EX_CLIENTEDGE);
    SetFocus(e);
    Pump();
    Recorder::Get().Clear();
    return e;
  }
};

}  // namespace

TEST_F(EditFixture, TypedAndInputMethodTextGiveOneChangePerCharacter) {
  HWND e = Make(ES_AUTOHSCROLL);
  QtInjectInputMethodText(top, u"云栖银行");
  Pump();
  Type(top, u"ab");
  Pump();
  EXPECT_EQ(EditText(e), u"云栖银行ab");
  std::vector<int> codes = Codes(top, 10);
  std::vector<int> expected;
  // Four input-method characters and two typed ones make six pairs, twelve codes in all. Text
  // committed in one go still has to notify character by character.
  for (int i = 0; i < 6; ++i) expected.insert(expected.end(), {EN_UPDATE, EN_CHANGE});
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(EditSel(e), (std::pair<DWORD, DWORD>{6, 6}));
  EXPECT_TRUE(SendMessageW(e, EM_GETMODIFY, 0, 0));
  // the CJK characters are wider than the Latin ones
  int cjk = LOWORD(SendMessageW(e, EM_POSFROMCHAR, 1, 0)) - LOWORD(SendMessageW(e, EM_POSFROMCHAR, 0, 0));
  int latin = LOWORD(SendMessageW(e, EM_POSFROMCHAR, 5, 0)) - LOWORD(SendMessageW(e, EM_POSFROMCHAR, 4, 0));
  EXPECT_GT(cjk, latin);
}

TEST_F(EditFixture, ShiftArrowsSelectAndCtrlKeysCopyPasteAndUndo) {
  HWND e = Make(ES_AUTOHSCROLL, 10, u"alpha beta");
  // Different from anything copied below, so a copy that did nothing would be noticed.
  PutClipboardText(top, u"unused");
  Key(top, VK_HOME);
  QtInjectKey(top, VK_SHIFT, TRUE);
  for (int i = 0; i < 5; ++i) Key(top, VK_RIGHT);
  QtInjectKey(top, VK_SHIFT, FALSE);
  Pump();
  EXPECT_EQ(EditSel(e), (std::pair<DWORD, DWORD>{0, 5}));
  Chord(top, VK_CONTROL, 'C');
  Pump();
  EXPECT_EQ(EditClipboardText(), u"alpha");
  // End drops the selection, so the paste appends to the text and does not replace "alpha".
  Key(top, VK_END);
  Chord(top, VK_CONTROL, 'V');
  Pump();
  EXPECT_EQ(EditText(e), u"alpha betaalpha");
  Chord(top, VK_CONTROL, 'Z');
  Pump();
  EXPECT_EQ(EditText(e), u"alpha beta");
  // There is one level of undo and the undo itself fills it, so a second Ctrl+Z works as a redo.
  EXPECT_TRUE(SendMessageW(e, EM_CANUNDO, 0, 0));
  Chord(top, VK_CONTROL, 'Z');  // undoing the undo puts it back
  Pump();
  EXPECT_EQ(EditText(e), u"alpha betaalpha");
  // Ctrl+Shift+Left takes the last word, Ctrl+X moves it to the clipboard
  Key(top, VK_END);
  QtInjectKey(top, VK_CONTROL, TRUE);
  QtInjectKey(top, VK_SHIFT, TRUE);
  Key(top, VK_LEFT);
  // Shift is let go but Ctrl is still down, so the X that follows is Ctrl+X with the selection
  // kept.
  QtInjectKey(top, VK_SHIFT, FALSE);
  Key(top, 'X');
  QtInjectKey(top, VK_CONTROL, FALSE);
  Pump();
  // The word taken ran from 6 to 15, "betaalpha"; the space before it stays until Backspace
  // removes it.
  EXPECT_EQ(EditText(e), u"alpha ");
  EXPECT_EQ(EditClipboardText(), u"betaalpha");
  Key(top, VK_BACK);
  Pump();
  EXPECT_EQ(EditText(e), u"alpha");
}

TEST_F(EditFixture, PasswordEditShowsOnlyItsCharacterAndKeepsTheTextFromTheClipboard) {
  HWND pw = Make(ES_PASSWORD, 11, u"s3cret");
  // A plain edit holding six real asterisks, as many as the password has characters, serves as the
  // reference picture.
  HWND stars = MakeControl(top, WC_EDIT, u"******", 0, 12, 10, 50, 200, 24, WS_EX_CLIENTEDGE);
  SetFocus(stars);
  SetFocus(pw);
  Pump();
  EXPECT_EQ(SendMessageW(pw, EM_GETPASSWORDCHAR, 0, 0), u'*');
  // the two paint the same pixels
  UpdateWindow(top);
  Pump();
  // Compares 16 rows of 78 pixels inside the client areas, so one wrongly painted glyph is enough
  // to fail.
  int differ = 0;
  for (int y = 2; y < 18; ++y)
    for (int x = 2; x < 80; ++x)
      if (ClientPixel(pw, x, y) != ClientPixel(stars, x, y)) ++differ;
  EXPECT_EQ(differ, 0);
  // The clipboard gets a known text first. Copy and cut are then tried both as messages and as
  // keys, and neither may replace it or remove the password.
  PutClipboardText(top, u"kept");
  SendMessageW(pw, EM_SETSEL, 0, -1);
  SendMessageW(pw, WM_COPY, 0, 0);
  SendMessageW(pw, WM_CUT, 0, 0);
  Chord(top, VK_CONTROL, 'C');
  Chord(top, VK_CONTROL, 'X');
  Pump();
  EXPECT_EQ(EditClipboardText(), u"kept");
  EXPECT_EQ(EditText(pw), u"s3cret");
  // EM_SETPASSWORDCHAR 0 shows the text again
  SendMessageW(pw, EM_SETPASSWORDCHAR, 0, 0);
  // Removing the character takes the style bit away too, so code that looks at ES_PASSWORD agrees
  // with what is shown.
  EXPECT_EQ(GetWindowLongW(pw, GWL_STYLE) & ES_PASSWORD, 0);
}

TEST_F(EditFixture, TheLimitCutsPastesAndSaysEnMaxText) {
  HWND e = Make(ES_AUTOHSCROLL);
  SendMessageW(e, EM_LIMITTEXT, 5, 0);
  PutClipboardText(top, u"1234567");
  SendMessageW(e, WM_PASTE, 0, 0);
  EXPECT_EQ(EditText(e), u"12345");
  // The part that fits goes in with its usual pair of notifications, and EN_MAXTEXT comes after
  // them for the two characters cut off.
  EXPECT_EQ(Codes(top, 10), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
  Recorder::Get().Clear();
  Type(top, u"9");
  Pump();
  EXPECT_EQ(EditText(e), u"12345");
  // The edit is full, so nothing changes and there is no EN_UPDATE or EN_CHANGE.
  EXPECT_EQ(Codes(top, 10), std::vector<int>{EN_MAXTEXT});
  SendMessageW(e, EM_LIMITTEXT, 0, 0);  // 0: the largest limit
  // Compared as unsigned, so a limit with its top bit set would not look negative.
  EXPECT_GT(static_cast<UINT>(SendMessageW(e, EM_GETLIMITTEXT, 0, 0)), 0x7FFF0000u);
  SendMessageW(e, EM_REPLACESEL, TRUE, 0);  // no text: nothing happens
  EXPECT_EQ(EditText(e), u"12345");
  // the limit holds for the user, not for the program
  SendMessageW(e, EM_LIMITTEXT, 3, 0);
  // Twelve characters go in although the limit is 3, since WM_SETTEXT does not go by it.
  SetWindowTextW(e, u"program text");
  EXPECT_EQ(EditText(e), u"program text");
}

TEST_F(EditFixture, StylesFilterWhatIsTyped) {
  struct Case {
    DWORD style;
    std::u16string typed, result;
  } cases[] = {
      {ES_NUMBER, u"a1b2", u"12"},
      {ES_UPPERCASE, u"ab1", u"AB1"},
      {ES_LOWERCASE, u"AB", u"ab"},
      {ES_READONLY, u"ab", u"x"},
  };
  for (const Case& c : cases) {
    // The read-only edit starts with "x", so the result shows that the typing was refused and the
    // old text kept.
    HWND e = Make(c.style | ES_AUTOHSCROLL, 20, c.style == ES_READONLY ? u"x" : u"");
    // This row does not use c.typed: it types the letters with Shift held down.
    if (c.style == ES_LOWERCASE) {
      QtInjectKey(top, VK_SHIFT, TRUE);
      Type(top, u"ab");
      QtInjectKey(top, VK_SHIFT, FALSE);
    } else {
      Type(top, c.typed);
    }
    Pump();
    EXPECT_EQ(EditText(e), c.result) << c.style;
    // The next row makes its edit with the same id in the same place, so this one has to go first.
    DestroyWindow(e);
  }
  // a read-only edit asks for static colours
  HWND ro = Make(ES_READONLY, 21, u"ro");
  Recorder::Get().Clear();
  // RDW_UPDATENOW paints before the call returns, so the recorder can be read at once. The edit
  // asks its parent for colours while it paints.
  RedrawWindow(ro, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_GT(Recorder::Get().Count(top, WM_CTLCOLORSTATIC), 0);
  EXPECT_EQ(Recorder::Get().Count(top, WM_CTLCOLOREDIT), 0);
}

TEST_F(EditFixture, MultiLineLinesAndTheirQueries) {
  HWND e = Make(ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, 30, u"first\r\nsecond line\r\n\r\nlast", 260, 120);
  EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 4);
  struct Case {
    int line, index, length;
    // The indexes count each line break as two characters: 5 + 2 = 7, then 7 + 11 + 2 = 20, then
    // 20 + 0 + 2 = 22.
    std::u16string text;
  } cases[] = {{0, 0, 5, u"first"}, {1, 7, 11, u"second line"}, {2, 20, 0, u""}, {3, 22, 4, u"last"}};
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, c.line, 0), c.index);
    // EM_LINELENGTH takes a character index and not a line number, which is why it gets c.index.
    EXPECT_EQ(SendMessageW(e, EM_LINELENGTH, c.index, 0), c.length);
    EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, c.index, 0), c.line);
    WCHAR buf[32] = {};
    // EM_GETLINE reads the buffer's capacity from its first unit. It adds no terminator, so the
    // string is built from the returned count.
    buf[0] = 31;
    LRESULT n = SendMessageW(e, EM_GETLINE, c.line, reinterpret_cast<LPARAM>(buf));
    EXPECT_EQ(std::u16string(buf, static_cast<size_t>(n)), c.text);
  }
  EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, 9, 0), -1);
  // Enter breaks a line, Backspace at a line start joins it again
  SendMessageW(e, EM_SETSEL, 2, 2);
  // The caret stands after "fi", so Enter splits the first line there and leaves the caret at the
  // start of "rst", where Backspace has to remove both characters of the break at once.
  Key(top, VK_RETURN);
  Pump();
  EXPECT_EQ(EditText(e).substr(0, 9), u"fi\r\nrst\r\n");
  EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 5);
  Key(top, VK_BACK);
  Pump();
  EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 4);
  EXPECT_EQ(EditText(e).substr(0, 7), u"first\r\n");
  // Down keeps the column; Ctrl+End goes to the end
  SendMessageW(e, EM_SETSEL, 3, 3);
  Key(top, VK_DOWN);
  Pump();
  // The index -1 asks for the line that holds the caret.
  EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
  Chord(top, VK_CONTROL, VK_END);
  Pump();
  EXPECT_EQ(EditSel(e).first, static_cast<DWORD>(EditText(e).size()));
  // without ES_AUTOHSCROLL long lines wrap within the control
  SetWindowTextW(e, u"one two three four five six seven eight nine ten eleven twelve thirteen");
  EXPECT_GT(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 1);
  // A wrapped line starts at an index like any other, but the text gets no characters for the
  // break: the one before it is still the space from the original string.
  int second = static_cast<int>(SendMessageW(e, EM_LINEINDEX, 1, 0));
  EXPECT_EQ(EditText(e)[static_cast<size_t>(second - 1)], u' ');  // broken after a space
}

TEST_F(EditFixture, MouseClicksPlaceTheCaretShiftClickExtendsDoubleClickTakesAWord) {
  HWND e = Make(ES_AUTOHSCROLL, 40, u"Gamma Delta Omega");
  // The indexes 6 and 11 are the start and end of "Delta", so the clicks are aimed by the edit's
  // own layout and not by assumed glyph widths.
  LRESULT p6 = SendMessageW(e, EM_POSFROMCHAR, 6, 0);
  LRESULT p11 = SendMessageW(e, EM_POSFROMCHAR, 11, 0);
  int y = HIWORD(p6) + 4;
  EXPECT_EQ(LOWORD(SendMessageW(e, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(p6) + 1, y))), 6);
  // One pixel into the character is still its left half, so the caret goes in front of it.
  Click(e, LOWORD(p6) + 1, y);
  Pump();
  EXPECT_EQ(EditSel(e), (std::pair<DWORD, DWORD>{6, 6}));
  QtInjectKey(top, VK_SHIFT, TRUE);
  // Moving the clock on keeps this click from being joined with the one before into a
  // double-click.
  qtclock::Advance(2000);
  Click(e, LOWORD(p11) + 1, y);
  QtInjectKey(top, VK_SHIFT, FALSE);
  Pump();
  EXPECT_EQ(EditSel(e), (std::pair<DWORD, DWORD>{6, 11}));
  qtclock::Advance(2000);
  Click(e, LOWORD(p6) + 3, y);
  // No time passes between these two clicks, so they make a double-click. The first one collapses
  // the old selection, which was also 6 to 11; the second selects the word without the space after
  // it.
  Click(e, LOWORD(p6) + 3, y);
  Pump();
  EXPECT_EQ(EditSel(e), (std::pair<DWORD, DWORD>{6, 11}));
  // a drag selects from the press to the release
  qtclock::Advance(2000);
  QtInjectMouse(e, WM_MOUSEMOVE, ScreenPoint(e, 2, y));
  QtInjectMouse(e, WM_LBUTTONDOWN, ScreenPoint(e, 2, y));
  QtInjectMouse(e, WM_MOUSEMOVE, ScreenPoint(e, LOWORD(p6) + 1, y));
  QtInjectMouse(e, WM_LBUTTONUP, ScreenPoint(e, LOWORD(p6) + 1, y));
  Pump();
  EXPECT_EQ(EditSel(e), (std::pair<DWORD, DWORD>{0, 6}));
  // The edit captures the mouse during a drag and must give it back on release, or later clicks
  // would still go to it.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EditFixture, DialogCodesAndFocusNotifications) {
  HWND single = Make(ES_AUTOHSCROLL, 50);
  HWND multi = Make(ES_MULTILINE, 51);
  EXPECT_EQ(SendMessageW(single, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
  EXPECT_TRUE(SendMessageW(multi, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
  // With a message in lParam the edit answers for that one key. This edit has no ES_WANTRETURN, so
  // it gives up Enter although it claims all keys in general.
  MSG enter{multi, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  // Enter is the dialog's unless the edit wants it
  EXPECT_FALSE(SendMessageW(multi, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
  Recorder::Get().Clear();
  // The multi-line edit was made last and has the focus, so this moves it from 51 to 50 and each
  // tells its parent once.
  SetFocus(single);
  Pump();
  EXPECT_EQ(Codes(top, 51), std::vector<int>{EN_KILLFOCUS});
  EXPECT_EQ(Codes(top, 50), std::vector<int>{EN_SETFOCUS});
}

TEST_F(EditFixture, TheCaretBlinksOnTheClockAndHidesWhileTheEditPaints) {
  HWND e = Make(ES_AUTOHSCROLL, 60, u"abc");
  EXPECT_TRUE(QtCaretShown());
  POINT pos;
  GetCaretPos(&pos);
  // Taken two rows below the caret's top, while the caret is showing, as the reference for the
  // comparisons below.
  COLORREF at = ClientPixel(e, pos.x, pos.y + 2);
  bool shown = true;
  for (int i = 0; i < 4; ++i) {
    // Five milliseconds over the interval makes exactly one blink due, so the caret goes off, on,
    // off, on in the four rounds.
    qtclock::Advance(GetCaretBlinkTime() + 5);
    Pump();
    shown = !shown;
    EXPECT_EQ(QtCaretShown() != FALSE, shown) << i;
  }
  EXPECT_EQ(ClientPixel(e, pos.x, pos.y + 2), at);  // an even number of blinks: as before
  // a repaint never leaves a stale inverted caret behind
  RedrawWindow(e, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(ClientPixel(e, pos.x, pos.y + 2), at);
  HideCaret(e);
  // Three intervals pass, yet a hidden caret must not be brought back by its timer; it takes the
  // ShowCaret that matches the HideCaret.
  qtclock::Advance(GetCaretBlinkTime() * 3);
  Pump();
  EXPECT_FALSE(QtCaretShown());
  ShowCaret(e);
  EXPECT_TRUE(QtCaretShown());
  SetFocus(top);
  Pump();
  // The caret belongs to the edit with the focus and goes away when the focus does.
  EXPECT_FALSE(QtCaretShown());
}

TEST(Clipboard, TextTravelsAsGbkAndAsUnicodeBothWaysAndFormatsAreRegistered) {
  WindowGuard guard;
  HWND a = guard(MakeTop(0, 0, 100, 80));
  // CF_TEXT in code page 936 is read back as CF_UNICODETEXT
  const char gbk[] = "\xD6\xD0\xCE\xC4 ABC";  // "中文 ABC"
  ASSERT_TRUE(OpenClipboard(a));
  ASSERT_TRUE(EmptyClipboard());
  // The size of the array takes in its terminating zero, which CF_TEXT needs to mark its end.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, sizeof(gbk));
  std::memcpy(GlobalLock(g), gbk, sizeof(gbk));
  GlobalUnlock(g);
  // Success gives back the same handle, which belongs to the clipboard from now on.
  EXPECT_EQ(SetClipboardData(CF_TEXT, g), g);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardOwner(), a);
  // Just CF_TEXT was stored; the Unicode form is offered because the clipboard converts between
  // the two on request.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_EQ(EditClipboardText(), u"中文 ABC");
  // CF_UNICODETEXT is read back as GBK bytes
  PutClipboardText(a, u"行情");
  // Opened without a window and deliberately left open, so that the attempt by b further down is
  // refused.
  ASSERT_TRUE(OpenClipboard(nullptr));
  HGLOBAL t = GetClipboardData(CF_TEXT);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(t)), "\xD0\xD0\xC7\xE9");
  GlobalUnlock(t);
  // one opener at a time
  HWND b = guard(MakeTop(0, 0, 100, 80));
  EXPECT_FALSE(OpenClipboard(b));
  CloseClipboard();
  EXPECT_FALSE(GetClipboardData(CF_TEXT));  // closed
  // a registered format carries its bytes
  UINT f = RegisterClipboardFormatW(u"Quote Rows");
  // Registered formats get numbers from 0xC000 to 0xFFFF, clear of the predefined ones.
  EXPECT_GE(f, 0xC000u);
  // Names are compared without regard to case, so this is the same format and not a new one.
  EXPECT_EQ(RegisterClipboardFormatW(u"quote rows"), f);
  WCHAR name[32];
  // The count leaves out the terminator: "Quote Rows" has ten characters.
  EXPECT_EQ(GetClipboardFormatNameW(f, name, 32), 10);
  ASSERT_TRUE(OpenClipboard(b));
  EmptyClipboard();
  HGLOBAL r = GlobalAlloc(GMEM_MOVEABLE, 4);
  // The zero in the middle shows that the data is carried by its size and not cut off like a
  // string.
  std::memcpy(GlobalLock(r), "\x01\x02\x00\x03", 4);
  GlobalUnlock(r);
  SetClipboardData(f, r);
  CloseClipboard();
  ASSERT_TRUE(OpenClipboard(a));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));  // emptied by b
  HGLOBAL back = GetClipboardData(f);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(GlobalSize(back), 4u);
  EXPECT_EQ(std::memcmp(GlobalLock(back), "\x01\x02\x00\x03", 4), 0);
  GlobalUnlock(back);
  CloseClipboard();
}
