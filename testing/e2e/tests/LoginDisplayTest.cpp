// The log-in dialog under scripts/run on a real X display (Xvfb with openbox),
// driven with xdotool, when a server of the installation is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RealDisplay.h"
#include "TempInstall.h"

namespace fs = std::filesystem;
using e2e::RealDisplay;
using e2e::T_Geometry;
using e2e::TerminalRun;
using e2e::WaitUntil;

namespace logindisplay {
namespace {

const char kClass[] = "quoteterm";
// the dialog's size, its user field and its 登 录 button (from its top left)
constexpr int kDialogWidth = 800, kDialogHeight = 424;
constexpr int kFieldX = 635, kUserY = 152, kLoginX = 584, kLoginY = 300;
// the offer's text, as the trace names the message box
const char kOffer[] = "是否脱机登录";
const char kNoQuoteServer[] = "无法连接行情服务器";

class LoginDisplayTest : public e2e::DisplayFixture {
 protected:
  // The log-in dialog's place on the screen (false: not shown).
  bool Dialog(T_Geometry* g) { return m_display->ShownOfSize(kClass, kDialogWidth, kDialogHeight, g); }

  // A shown window of the program other than the log-in dialog and larger than a tip: a message box.
  unsigned long Box(T_Geometry* out) {
    for (unsigned long id : m_display->VisibleWindows(kClass)) {
      T_Geometry g;
      if (m_display->Geometry(id, &g) && g.width > 100 && g.height > 60 &&
          !(g.width == kDialogWidth && g.height == kDialogHeight) && g.width < 700)
        return *out = g, id;
    }
    return 0;
  }

  // The message box standing still where the window manager put it, and drawn.
  bool BoxUp(T_Geometry* g) {
    T_Geometry last{};
    int still = 0;
    return WaitUntil(
        [&] {
          if (!Box(g)) return still = 0, false;
          still = g->x == last.x && g->y == last.y && g->width == last.width ? still + 1 : 0;
          last = *g;
          qtest::RgbaImage now;
          return still >= 5 && m_display->Screen(&now) &&
                 e2e::DrawnPixels(now, g->x + 8, g->y + 30, g->x + g->width - 8, g->y + g->height - 8) > 300;
        },
        60);
  }

  // The yes/no box's answer, clicked until the box goes (a click may come before it takes input).
  bool Answer(bool yes) {
    T_Geometry g;
    for (int round = 0; round < 6; ++round) {
      if (!BoxUp(&g)) return round > 0;
      m_display->Click(g.x + g.width * (yes ? 38 : 62) / 100, g.y + g.height * 82 / 100);
      if (WaitUntil([&] { T_Geometry now; return Box(&now) == 0; }, 10)) return true;
    }
    return false;
  }

  // The trace's occurrences of a text after a mark.
  static int Count(const std::string& text, const std::string& what, size_t from = 0) {
    int n = 0;
    for (size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

// The sign-on answers but the quote server is off the line from the start: the
// remembered guest's attempt ends with a plain word and the offline offer,
// declined; the user types the demo account and logs in, gets the same word
// and offer, takes it, and the frame starts from the local data.
TEST_F(LoginDisplayTest, WithTheQuoteServerDownTheLogInSaysSoAndTheOfflineLogInIsTaken) {
  const fs::path home = m_dir / "home";
  TerminalRun run(*m_display, home, m_dir / "run.log", {"QTERM_QUOTE_SERVER_DOWN=1"});
  ASSERT_TRUE(WaitUntil([&] { return run.Trace().find("log-in dialog shown") != std::string::npos || run.Exited(); },
                        120))
      << run.Output() << run.Trace();
  T_Geometry dialog;
  ASSERT_TRUE(WaitUntil([&] { return Dialog(&dialog); }, 60)) << run.Trace();
  Shot("dialog");

  // the remembered guest logs in by itself: after its rounds, the word and the offer
  ASSERT_TRUE(WaitUntil([&] { return Count(run.Trace(), kOffer) >= 1 || run.Exited(); }, 120))
      << "no word after the attempts\n" << run.Trace();
  std::string trace = run.Trace();
  EXPECT_NE(trace.find(kNoQuoteServer), std::string::npos) << trace;
  T_Geometry box;
  ASSERT_TRUE(BoxUp(&box));
  Shot("offer-1");
  ASSERT_TRUE(Answer(false));
  Shot("declined");

  // the dialog takes input again: the demo account's name typed (its remembered password
  // comes with it), 登 录
  ASSERT_TRUE(Dialog(&dialog));
  m_display->Click(dialog.x + kFieldX, dialog.y + kUserY);
  m_display->Key("ctrl+a BackSpace");
  m_display->Run("xdotool type --delay 60 demo.guest");
  WaitUntil([] { return false; }, 1);
  Shot("typed");
  const size_t mark = run.Trace().size();
  m_display->Click(dialog.x + kLoginX, dialog.y + kLoginY);
  ASSERT_TRUE(WaitUntil([&] { return Count(run.Trace(), kOffer, mark) >= 1 || run.Exited(); }, 120))
      << "no word after the typed log-in's attempts\n" << run.Trace().substr(mark);
  trace = run.Trace();
  EXPECT_NE(trace.find(kNoQuoteServer, mark), std::string::npos) << trace.substr(mark);
  EXPECT_NE(trace.find("demo.guest", mark), std::string::npos) << trace.substr(mark);
  ASSERT_TRUE(BoxUp(&box));
  Shot("offer-2");

  // taken: the frame, from the local data (the quote server was never there)
  ASSERT_TRUE(Answer(true));
  EXPECT_TRUE(WaitUntil([&] { return run.Trace().find("main frame shown", mark) != std::string::npos || run.Exited(); },
                        120))
      << run.Trace().substr(mark);
  EXPECT_FALSE(run.Exited()) << run.Output();
  EXPECT_TRUE(WaitUntil([&] { return m_display->MainWindow(kClass) != 0 && !Dialog(&dialog); }, 60));
  WaitUntil([] { return false; }, 3);
  Shot("offline-frame");
}

}  // namespace
}  // namespace logindisplay
