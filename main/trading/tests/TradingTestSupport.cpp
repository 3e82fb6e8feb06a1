#include "TradingTestSupport.h"

#include <filesystem>
#include <fstream>

#include "Clock.h"
#include "Language.h"

namespace tradetest {

std::vector<CString>& TradingTest::Boxes() {
  static std::vector<CString> s;
  return s;
}
std::vector<CString>& TradingTest::Tips() {
  static std::vector<CString> s;
  return s;
}
int& TradingTest::BoxAnswer() {
  static int s = IDOK;
  return s;
}
INT_PTR& TradingTest::TipAnswer() {
  static INT_PTR s = IDOK;
  return s;
}

void TradingTest::SetUp() {
  TempInstallTest::SetUp();
  std::filesystem::create_directories(InstallDir() / "config");
  qtclock::Reset();
  Boxes().clear();
  Tips().clear();
  BoxAnswer() = IDOK;
  TipAnswer() = IDOK;
  SetMessageBoxFront([](const CString& text, const CString& caption, UINT, int) -> int {
    // the box sees the language's form; the tests compare the simplified one
    Boxes().push_back(CLanguage::GetInistance().ConvertTS(caption + u"|" + text, true));
    return BoxAnswer();
  });
  CDlgTip::SetRunner([](CDlgTip& tip) -> INT_PTR {
    Tips().push_back(tip.WindowTitle() + u"|" + tip.GetMessage());
    return TipAnswer();
  });
  CDlgCloseTradeTip::SetRunner([](CDlgCloseTradeTip& tip) -> INT_PTR {
    Tips().push_back(CString(u"close|") + tip.m_StrMsg);
    return TipAnswer();
  });
  ASSERT_TRUE(m_server.Start());  // as qterm-servers runs it
  WriteServerInfo(LoopbackServers());
}

void TradingTest::TearDown() {
  qtest::PumpMessages(50);
  m_server.Stop();
  CDlgTip::SetRunner(nullptr);
  CDlgCloseTradeTip::SetRunner(nullptr);
  SetMessageBoxFront(nullptr);
  qtclock::Reset();
  TempInstallTest::TearDown();
}

std::string TradingTest::LoopbackServers() const {
  const std::string port = std::to_string(m_server.Port());
  return "<TradeInfo><Server Name=\"本机实盘\" IP=\"127.0.0.1\" Port=\"" + port +
         "\" selected=\"1\"/></TradeInfo><STradeInfo><Server Name=\"本机模拟\" IP=\"127.0.0.1\" Port=\"" + port +
         "\"/></STradeInfo>";
}

void TradingTest::WriteServerInfo(const std::string& tradeInfo) {
  std::ofstream f(InstallDir() / "config" / "server_info.xml", std::ios::binary | std::ios::trunc);
  f << "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA><QuoteInfo/>" << tradeInfo << "</XMLDATA>";
}

}  // namespace tradetest
