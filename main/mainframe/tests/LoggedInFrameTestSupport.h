// The main frame with the program's own view types, logged in to a started
// loopback quote server (the market's default unless the fixture made
// m_pQuotes first), and a pump that waits for a condition.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "IoViewTypes.h"
#include "MainFrameTestSupport.h"
#include "QuoteServer.h"

namespace mftest {

class LoggedInFrameTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    m_pQuotes.reset();
  }
  // The quote server started and the frame logged in to it.
  void StartLoggedInFrame() {
    if (!m_pQuotes) m_pQuotes = std::make_unique<peers::QuoteServer>();
    ASSERT_TRUE(m_pQuotes->Start());
    ASSERT_TRUE(CreateLoggedInFrame(*m_pQuotes));
  }
  // Pumps the messages until f holds, for up to ms.
  static bool PumpUntil(const std::function<bool()>& f, uint32_t ms = 60000) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          return f();
        },
        ms);
  }

  std::unique_ptr<peers::QuoteServer> m_pQuotes;
};

}  // namespace mftest
