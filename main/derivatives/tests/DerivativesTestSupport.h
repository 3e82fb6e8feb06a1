// The derivative-view tests' fixture: the started terminal whose quote server
// also lists the options markets.
#pragma once

#include <functional>

#include "TerminalWorld.h"

namespace derivtest {

using qtest::CViewHost;
using qtest::PictureDir;
using qtest::Pump;

class DerivativesTest : public qtest::TerminalTest {
 protected:
  DerivativesTest() : TerminalTest({u"期权测试", u"drv", u"期权"}) {}
  // Starts the quote server with the options markets (after `prepare`) and logs the data centre in.
  void StartQuotes(const std::function<void(peers::QuoteServer&)>& prepare = {},
                   peers::QuoteMarket::Layout layout = peers::QuoteMarket::Layout::Exchange) {
    m_pServer = std::make_unique<peers::QuoteServer>(peers::QuoteMarket::kDefaultSeed, layout);
    m_pServer->Market().AddOptionMarkets();
    StartServer(prepare);
  }
};

}  // namespace derivtest
