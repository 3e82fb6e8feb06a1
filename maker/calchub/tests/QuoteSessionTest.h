// A test beside a loopback quote server: a data centre made on the test's
// thread and logged in to the server, with the frame stand-in as its main
// window. The data centre goes before the servers it talks to.
#pragma once

#include "CalchubHarness.h"
#include "QuoteServer.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace calchubtest {

class QuoteSessionTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override {
    frame.reset();
    harness.reset();
    TempInstallTest::TearDown();
  }
  // Makes the data centre and logs it in through the servers in that order,
  // the test's own server when none are named.
  void LogIn(std::vector<peers::QuoteServer*> servers = {}) {
    if (servers.empty()) servers.push_back(&server);
    harness = std::make_unique<CCalchubHarness>();
    frame = std::make_unique<CFrameStandIn>(harness->Center());
    ASSERT_TRUE(LogInToQuoteServers(harness->Center(), servers, *frame));
  }
  CCenterManager& Center() { return harness->Center(); }
  DWORD UiThread() const { return harness->UiThread(); }

  peers::QuoteServer server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Small};
  std::unique_ptr<CCalchubHarness> harness;
  std::unique_ptr<CFrameStandIn> frame;
};

}  // namespace calchubtest
