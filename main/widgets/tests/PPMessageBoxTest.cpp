// The HTML message box shown for real: its button sets with Escape and the
// close box, the countdown on the test clock, remembered answers, the
// language tables of the front end, and its picture.
#include "PPMessageBox.h"

#include "GoldenImage.h"
#include "MessageBox.h"
#include "MessageBoxFront.h"
#include "PPMsgBoxSettings.h"
#include "Registry.h"
#include "Shell.h"
#include "WidgetsTestSupport.h"

#include <set>

using wgtest::BoxSteps;

namespace {

// Shows the real message box and answers it from inside its own modal loop. A shown box blocks the
// test, so BoxSteps is set up first: its steps run from a thread timer, get the box or null, and
// post the keys and clicks of a user. What the steps see lands in locals captured by reference and
// is checked once the call has returned. Calls made without steps must come back by themselves,
// from a remembered or scripted answer or a refusal. The fixture empties script and log before a
// test and resets the clock after it.
class PPMessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // LanguageTablesLabelTheButtons starts by expecting an empty log, so entries and scripted
    // answers from an earlier test must not reach it.
    QtClearMessageBoxScript();
    QtClearMessageBoxLog();
  }
  void TearDown() override { qtclock::Reset(); }
  wgtest::RegistryScope registry;
};

TEST_F(PPMessageBoxTest, ButtonSetsEscapeAndTheCloseBox) {
  struct Case {
    DWORD style;
    std::vector<int> buttons;
    // True where Escape or the close box answers IDCANCEL; MB_OK counts too, though it has no
    // Cancel button. False means the close box is grey and the box stays up until a button is
    // clicked.
    bool cancelAllowed;
  };
  // clang-format off
  const Case cases[] = {
      {MB_OK, {IDOK}, true},
      {MB_OKCANCEL, {IDOK, IDCANCEL}, true},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, false},
      {MB_YESNOCANCEL | MB_YESTOALL | MB_NOTOALL, {IDYES, IDYESTOALL, IDNO, IDNOTOALL, IDCANCEL}, true},
      {MB_YESNO, {IDYES, IDNO}, false},
      {MB_YESNO | MB_NOTOALL | MB_HELP, {IDYES, IDNO, IDNOTOALL, IDHELP}, false},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, true},
      {MB_CANCELTRYCONTINUE, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, true},
      {7, {IDCONTINUE, IDABORT}, false},
      {8, {IDSKIP, IDSKIPALL, IDCANCEL}, true},
      {9, {IDIGNORE, IDIGNOREALL, IDCANCEL}, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::vector<int> seen;
    bool closeGrey = false, stayed = false;
    BoxSteps steps({
        [&](HWND box) {
          // False repeats the step on the next tick, here until the box is up.
          if (!box) return false;
          seen = wgtest::ButtonIds(box);
          HMENU sys = GetSystemMenu(box, FALSE);
          closeGrey = sys && (GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0;
          // Both closings are only posted, so they are handled after this step has returned and
          // the box's loop runs on.
          wgtest::Key(box, VK_ESCAPE);
          PostMessageW(box, WM_CLOSE, 0, 0);
          return true;
        },
        [&](HWND box) {
          if (!box) return true;  // closed by Escape or the close box
          // Still open after both closings: the first button is clicked, or the modal call below
          // would keep waiting.
          stayed = true;
          wgtest::Click(box, c.buttons.front());
          return true;
        },
    });
    const int answer = RunPPMessageBox(nullptr, u"Proceed with the Ridgeway order?", u"Check", c.style);
    EXPECT_EQ(c.buttons, seen) << std::hex << c.style;
    EXPECT_EQ(!c.cancelAllowed, closeGrey) << std::hex << c.style;
    if (c.cancelAllowed) {
      EXPECT_EQ(IDCANCEL, answer) << std::hex << c.style;
    } else {
      EXPECT_TRUE(stayed) << std::hex << c.style;
      // MB_YESNO, for example: Escape and WM_CLOSE change nothing, the second step clicks IDYES,
      // and that is the answer.
      EXPECT_EQ(c.buttons.front(), answer) << std::hex << c.style;
    }
  }
  // custom lines replace the set and allow no Cancel; a default index beyond the buttons picks the first
  std::vector<int> seen;
  int focus = 0;
  BoxSteps steps({[&](HWND box) {
                    if (!box) return false;
                    seen = wgtest::ButtonIds(box);
                    focus = GetDlgCtrlID(GetFocus());
                    // Escape must do nothing here; the answer 24 below has to come from the click
                    // in the second step.
                    wgtest::Key(box, VK_ESCAPE);
                    return true;
                  },
                  [&](HWND box) {
                    if (box) wgtest::Click(box, 24);
                    return true;
                  }});
  T_PPMsgBoxParams p;
  // Lines are numbered from 23 and the empty one makes no button, so A is 23 and B is 24.
  p.lpszCustomButtons = u"A\r\n\nB";
  // MB_DEFBUTTON4 asks for the fourth button of two, so the focus goes to the first, 23.
  EXPECT_EQ(24, RunPPMessageBox(nullptr, u"Pick", u"Custom", MB_DEFBUTTON4, &p));
  EXPECT_EQ((std::vector<int>{23, 24}), seen);
  EXPECT_EQ(23, focus);
}

TEST_F(PPMessageBoxTest, CountdownShowsOnTheDefaultButtonThenAnswersIt) {
  std::vector<CString> texts;
  int ticks = 0;
  BoxSteps steps({[&](HWND box) {
    // Null means not yet shown while no label was read, and closed by the countdown after that.
    if (!box) return !texts.empty();
    const CString t = wgtest::Text(GetDlgItem(box, IDYES));
    if (texts.empty() || texts.back() != t) texts.push_back(t);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, IDNO)));
    if (++ticks % 2) qtclock::Advance(250);  // every other tick, so the box's own timer gets its turn
    return false;
  }});
  T_PPMsgBoxParams p;
  p.nTimeoutSeconds = 3;
  EXPECT_EQ(IDYES, RunPPMessageBox(nullptr, u"Sell 300 shares of Brookfield Tea?", u"Order", MB_YESNO, &p));
  // Three seconds take twelve advances of 250 ms; when the last second is over the box answers
  // IDYES, so no zero appears.
  EXPECT_EQ((std::vector<CString>{u"Yes = 3", u"Yes = 2", u"Yes = 1"}), texts);
}

TEST_F(PPMessageBoxTest, DisabledTimeInTheCaptionKeepsButtonsDisabledThenEnablesThem) {
  std::vector<CString> captions;
  int ticks = 0;
  bool disabled = false, enabledAfter = false;
  BoxSteps steps({[&](HWND box) {
    if (!box) return false;
    const CString c = wgtest::Text(box);
    if (captions.empty() || captions.back() != c) captions.push_back(c);
    // Only readings under the first caption count, while the time is still running.
    if (captions.size() == 1)
      disabled = !IsWindowEnabled(GetDlgItem(box, IDOK)) && !IsWindowEnabled(GetDlgItem(box, IDCANCEL));
    if (c == u"Wait") {
      enabledAfter = IsWindowEnabled(GetDlgItem(box, IDOK)) && IsWindowEnabled(GetDlgItem(box, IDCANCEL));
      wgtest::Click(box, IDOK);
      return true;
    }
    if (++ticks % 2) qtclock::Advance(250);
    return false;
  }});
  T_PPMsgBoxParams p;
  p.nDisabledSeconds = 2;
  p.bDisableAllCtrls = TRUE;
  EXPECT_EQ(IDOK, RunPPMessageBox(nullptr, u"Read the terms of Harbourline first.", u"Wait", MB_OKCANCEL, &p));
  EXPECT_EQ((std::vector<CString>{u"Wait (2 seconds remaining)", u"Wait (1 seconds remaining)", u"Wait"}), captions);
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(enabledAfter);
}

TEST_F(PPMessageBoxTest, FrontEndRemembersTickedAnswersPerMessageOnly) {
  int shown = 0;
  // Makes a step that counts the box, ticks its check box on request and clicks id. The arguments
  // are copied because the step runs after this call has returned.
  auto answerTicked = [&](bool tick, int id, bool hasCheck = true) {
    return BoxSteps::Step([&shown, tick, id, hasCheck](HWND box) {
      if (!box) return false;
      ++shown;
      HWND check = nullptr;
      for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if ((GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX) check = c;
      EXPECT_EQ(hasCheck, check != nullptr);
      if (check && tick) SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
      wgtest::Click(box, id);
      return true;
    });
  };
  {
    BoxSteps steps({answerTicked(false, IDNO)});
    EXPECT_EQ(IDNO, ShowPPMessageBox(u"Delete block Autumn?", u"Blocks", MB_YESNO | MB_CHECKBOX, 1));
  }
  {
    BoxSteps steps({answerTicked(true, IDYES)});
    EXPECT_EQ(IDYES,
              ShowPPMessageBox(u"Delete block Autumn?", u"Blocks", MB_YESNO | MB_CHECKBOX | MB_CHECKBOXCHECKED, 1));
  }
  EXPECT_EQ(2, shown);
  // stored under the terminal's names, with the check-box bit; the caller sees the low 8 bits
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, PPMsgBoxRegistryKey(u"Quorvel"), 0, KEY_READ, &key));
  DWORD v = 0, size = sizeof(v);
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"Vanto0", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size));
  RegCloseKey(key);
  EXPECT_EQ(static_cast<DWORD>(IDYES | MB_CHECKBOXCHECKED), v);
  EXPECT_TRUE(PPMsgBoxRegistryKey(u"Quorvel").Find(u"Software\\Quorvel\\") == 0);
  // No steps are set up: the stored answer must return without a box. MB_CHECKBOXCHECKED is left
  // out here, so it does not take part in finding the answer.
  EXPECT_EQ(IDYES, ShowPPMessageBox(u"Delete block Autumn?", u"Blocks", MB_YESNO | MB_CHECKBOX, 1));
  EXPECT_EQ(2, shown);
  // without the check-box flag nothing is remembered
  {
    BoxSteps steps({answerTicked(false, IDNO, false)});
    EXPECT_EQ(IDNO, ShowPPMessageBox(u"Empty the list?", u"Blocks", MB_YESNO, 1));
  }
  EXPECT_EQ(3, shown);
}

TEST_F(PPMessageBoxTest, LanguageTablesLabelTheButtons) {
  // Languages 0 and 3 have no table: the call returns 0 at once and shows nothing.
  EXPECT_EQ(0, ShowPPMessageBox(u"x", u"y", MB_OK, 0));
  EXPECT_EQ(0, ShowPPMessageBox(u"x", u"y", MB_OK, 3));
  EXPECT_TRUE(QtMessageBoxLog().empty());
  struct Case {
    int language;
    DWORD style;
    std::vector<CString> texts;
  } cases[] = {
      {1, MB_OK, {u"确定"}},
      {2, MB_YESNO, {u"是", u"否"}},
      {1, MB_ABORTRETRYIGNORE, {u"中断", u"重试", u"忽略"}},
      {2, MB_ABORTRETRYIGNORE, {u"中斷", u"重試", u"忽略"}},
  };
  for (const Case& c : cases) {
    std::vector<CString> texts;
    CString caption;
    BoxSteps steps({[&](HWND box) {
      if (!box) return false;
      for (int id : wgtest::ButtonIds(box)) texts.push_back(wgtest::Text(GetDlgItem(box, id)));
      caption = wgtest::Text(box);
      wgtest::Click(box, wgtest::ButtonIds(box).front());
      return true;
    }});
    ShowPPPromptBox(u"Note", c.style, c.language);
    EXPECT_EQ(c.texts, texts) << c.language;
    EXPECT_EQ(CString(u"Vanto"), caption);
  }
  EXPECT_EQ(CString(u"信息打开 >>"), CString(GetPPMsgBoxLangTable(1)[IDMORECLOSED]));
  EXPECT_EQ(CString(u"<< 關閉詳情"), CString(GetPPMsgBoxLangTable(2)[IDMOREOPEN]));
  EXPECT_TRUE(GetPPMsgBoxLangTable(3).empty());
  // the terminal's prompts come here now, and the layer's test script still answers them
  QtScriptMessageBox(IDNO, u"Riverside");
  // No steps here either, so the scripted IDNO has to end this call.
  EXPECT_EQ(IDNO, LgMessageBox(u"Close the Riverside page?", u"Pages", MB_YESNO));
  ASSERT_FALSE(QtMessageBoxLog().empty());
  EXPECT_TRUE(QtMessageBoxLog().back().scripted);
}

TEST_F(PPMessageBoxTest, LinksOpenOnlyWebAndMailAddresses) {
  std::vector<CString> opened;
  // Records the file instead of opening it. It holds a reference to opened, so it is taken out
  // again before that list goes out of scope.
  QtSetShellOpener([&](const CString&, const CString& file, const CString&, int) {
    opened.push_back(file);
    return true;
  });
  PPMsgBox::CPPHtmlDrawer d;
  HDC screen = GetDC(nullptr);
  for (LPCTSTR link :
       {u"https://example.invalid/a", u"mailto:desk@example.invalid", u"file:///etc/passwd", u"javascript:alert(1)"}) {
    CString html;
    html.Format(u"<a href=\"%s\">open it</a>", link);
    d.PrepareOutput(screen, html);
    CRect r(10, 10, 200, 40);
    d.DrawPreparedOutput(screen, &r);
    // A click on a refused link is still taken as a hit; only the opener's list tells the
    // difference.
    EXPECT_TRUE(d.OnLButtonDown(CPoint(14, 14))) << CString(link);
    EXPECT_FALSE(d.OnLButtonDown(CPoint(300, 14)));
  }
  ReleaseDC(nullptr, screen);
  QtSetShellOpener({});
  EXPECT_EQ((std::vector<CString>{u"https://example.invalid/a", u"mailto:desk@example.invalid"}), opened);
}

TEST_F(PPMessageBoxTest, PictureOfABoxWithBoldColouredTextAndThreeButtons) {
  const auto file = std::filesystem::current_path() / "ppmessagebox.png";
  bool saved = false;
  BoxSteps steps({[&](HWND box) {
    if (!box) return false;
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    saved = QtSaveWindowImage(box, file.u16string().c_str()) != FALSE;
    wgtest::Click(box, IDCANCEL);
    return true;
  }});
  ShowPPMessageBox(
      u"<b>Stop-loss reached</b> for <font color=#c00000>Lakeside Mills</font><br>"
      u"Sell the remaining 1200 shares now?",
      u"行情终端", MB_YESNOCANCEL | MB_ICONQUESTION | MB_NOSOUND, 1);
  // Stops here if nothing was saved, or a picture left by an earlier run could be compared.
  ASSERT_TRUE(saved);
  EXPECT_TRUE(qtest::MatchesGolden(file, "term_widgets/ppmessagebox", {8, 40}));
}

}  // namespace
