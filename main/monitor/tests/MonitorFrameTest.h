// The main-frame fixture with the data centre logged in to a loopback quote
// server, for the calculators' tests in the running terminal.
#pragma once

#include <memory>
#include <vector>

#include "MainFrameTestSupport.h"
#include "QuoteServer.h"

namespace monitortest {

class MonitorFrameTest : public mftest::MainFrameTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  bool StartFrame();
  // The first merchs of the tree, market by market.
  std::vector<CMerch*> Merchs(size_t count);
  // The i-th share of the first exchange's A-share market (1), as the market lists them.
  CMerch* Share(size_t i);
  std::vector<CMerch*> Shares(size_t count);

  std::unique_ptr<peers::QuoteServer> m_pQuotes;
};

}  // namespace monitortest
