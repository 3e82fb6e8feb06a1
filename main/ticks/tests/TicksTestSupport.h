// The tick-view tests' fixture: the started terminal with the time-and-sales
// answers counted and the market run on through the day's breaks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "InstalledLanguages.h"
#include "TerminalWorld.h"

namespace tickstest {

using qtest::CViewHost;
using qtest::PictureDir;
using qtest::Pump;

// How many ticks the server answers the newest time-and-sales request with (-1: none asked yet).
inline size_t LastTicksAnswered(const peers::QuoteServer& server) {
  const std::vector<peers::QuoteRequest> asked = server.RequestsOf(151);
  return asked.empty() ? static_cast<size_t>(-1) : server.TicksAnswered(asked.back()).size();
}

class TicksTest : public qtest::TerminalTest {
 protected:
  TicksTest() : TerminalTest({u"分笔测试", u"tks", u"分笔"}) {}
  // in the language the program starts in
  void SetUp() override {
    TerminalTest::SetUp();
    m_pLanguage = std::make_unique<qtest::ProgramStartLanguage>();
  }
  void TearDown() override {
    TerminalTest::TearDown();
    m_pLanguage.reset();
  }
  size_t TicksAnswered() const { return LastTicksAnswered(*m_pServer); }
  // Moves the simulated market until the merch traded at least `ticks` times: for up to a trading
  // day's four hours of steps (each pushed), through the breaks and after that a minute at a time.
  void TradeUntil(int iMarket, const std::string& code, size_t ticks) {
    const size_t i = SimIndex(iMarket, code);
    ASSERT_NE(i, SIZE_MAX);
    peers::QuoteMarket& mk = m_pServer->Market();
    for (int step = 0; mk.Ticks(i).size() < ticks && mk.Now() < mk.Today() + 86400; ++step)
      if (step >= 4800 || m_pServer->StepMarket().empty()) mk.RunTo(mk.Now() + 60);
    ASSERT_GE(m_pServer->Market().Ticks(i).size(), ticks);
  }
  std::unique_ptr<qtest::ProgramStartLanguage> m_pLanguage;
};

}  // namespace tickstest
