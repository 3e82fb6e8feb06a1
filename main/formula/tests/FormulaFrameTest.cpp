// The formula dialogs in the running terminal: the real main frame logged in
// to the loopback quote server opens the manager for its command and for
// Alt+F through the hooks the library installs when it loads.
#include <memory>

#include "DlgFormularManager.h"
#include "FormulaTestSupport.h"
#include "GoldenImage.h"
#include "QuoteServer.h"

namespace {

using formulatest::FormulaTest;
using formulatest::ModalSteps;
using formulatest::TextOf;
using formulatest::WaitFor;

class FormulaFrameTest : public FormulaTest {
 protected:
  void TearDown() override {
    FormulaTest::TearDown();
    m_pQuotes.reset();
  }
  bool StartFrame() {
    m_pQuotes = std::make_unique<peers::QuoteServer>();
    return m_pQuotes->Start() && CreateLoggedInFrame(*m_pQuotes);
  }
  std::unique_ptr<peers::QuoteServer> m_pQuotes;
};

TEST_F(FormulaFrameTest, TheFrameCommandAndAltFOpenTheManager) {
  ASSERT_TRUE(StartFrame());
  int lists = -1;
  bool saved = false;
  int tries = 0;
  // the picture once the dialog's surface is there (a few ticks on a loaded machine)
  ModalSteps steps({[&](HWND h) {
    if (!h || TextOf(h).Find(u"公式管理") < 0) return false;
    saved = SavePicture(h, "frame-manager");
    if (!saved && ++tries < 500) return false;
    auto* d = static_cast<CDlgFormularManager*>(CWnd::FromHandlePermanent(h));
    lists = d ? d->m_ListAll.GetItemCount() : -1;
    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    return true;
  }});
  m_pFrame->SendMessage(WM_COMMAND, 32921, 0);
  EXPECT_TRUE(steps.Done());
  EXPECT_TRUE(saved);
  EXPECT_EQ(lists, 7);  // six system formulas, one of them as its copy, and the user's one

  ModalSteps again({WaitFor(u"公式管理", [](HWND h) { ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0); })});
  MSG msg{m_pFrame->m_hWnd, WM_SYSKEYDOWN, 'F', 0x20000001};
  EXPECT_TRUE(m_pFrame->PreTranslateMessage(&msg));
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return again.Done(); }));
}

}  // namespace
