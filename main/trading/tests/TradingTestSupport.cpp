/*
 * Gives each trading test its own installation, a running loopback trade server and boxes that are
 * answered without a modal loop. SetUp saves the menu look, empties the shared lists, installs the
 * box runners, then starts the server and writes its address into the installation. Whatever a box
 * says lands in Boxes or Tips, and the answer comes from BoxAnswer or TipAnswer. TearDown undoes
 * this, since the runners, the skin and the menu colours belong to the process and would reach the
 * next test.
 */
#include "TradingTestSupport.h"

#include <filesystem>
#include <fstream>

#include "Clock.h"
#include "Installation.h"
#include "Language.h"
#include "NewMenu.h"
#include "SkinManager.h"

namespace tradetest {

std::vector<CString>& TradingTest::Boxes() {
  static std::vector<CString> s;
  return s;
}
std::vector<CString>& TradingTest::Tips() {
  static std::vector<CString> s;
  return s;
}
// Returned by reference so that a test can assign the answer before the step that asks; SetUp puts
// IDOK back.
int& TradingTest::BoxAnswer() {
  static int s = IDOK;
  return s;
}
INT_PTR& TradingTest::TipAnswer() {
  static INT_PTR s = IDOK;
  return s;
}

void TradingTest::SetUp() {
  // Taken before anything else can change the look. TearDown restores the colours by index, so the
  // order here and there must stay the same.
  m_menuLook = {CNewMenu::m_pActMenuDrawing,
                {CNewMenu::m_clrMenuBk, CNewMenu::m_clrMenuBitmapBk, CNewMenu::m_clrMenuItemSelBk,
                 CNewMenu::m_clrMenuBorderBk, CNewMenu::m_clrMenuItemNorText, CNewMenu::m_clrMenuItemSelText,
                 CNewMenu::m_clrMenuItemDisableText}};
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
    // Read when the box would run, so a test can change the answer between two tips.
    return TipAnswer();
  });
  CDlgCloseTradeTip::SetRunner([](CDlgCloseTradeTip& tip) -> INT_PTR {
    Tips().push_back(CString(u"close|") + tip.m_StrMsg);
    return TipAnswer();
  });
  ASSERT_TRUE(m_server.Start());  // as qterm-servers runs it
  NameTradeServer(m_server);
}

void TradingTest::TearDown() {
  // Pumps while the runners are still in place, so a box raised by a late message is recorded and
  // doesn't open for real.
  qtest::PumpMessages(50);
  m_server.Stop();
  CDlgTip::SetRunner(nullptr);
  CDlgCloseTradeTip::SetRunner(nullptr);
  SetMessageBoxFront(nullptr);
  // a skin read from the installation stays the process's: the pages built
  // next (their spin buttons' pictures) would take it
  CSkinManager::Purge();
  CNewMenu::m_pActMenuDrawing = m_menuLook.theme;
  CNewMenu::SetMenuBkColor(m_menuLook.colors[0]);
  CNewMenu::SetMenuBitmapBkColor(m_menuLook.colors[1]);
  CNewMenu::SetMenuItemSelColor(m_menuLook.colors[2]);
  CNewMenu::SetMenuBorderColor(m_menuLook.colors[3]);
  CNewMenu::SetMenuItemNorTextColor(m_menuLook.colors[4]);
  CNewMenu::SetMenuItemSelTextColor(m_menuLook.colors[5]);
  CNewMenu::SetMenuItemDisableTextColor(m_menuLook.colors[6]);
  qtclock::Reset();
  TempInstallTest::TearDown();
}

void TradingTest::NameTradeServer(const peers::TradeServer& server) {
  qinstall::T_Servers servers;
  servers.trade = "127.0.0.1:" + std::to_string(server.Port());
  ASSERT_EQ(qinstall::WriteServerFiles(InstallDir(), servers), "");
}

void TradingTest::EditTradeServers(const std::function<void(TiXmlElement& list)>& edit) {
  const std::string file = (InstallDir() / "config" / "server_info.xml").string();
  TiXmlDocument doc;
  ASSERT_TRUE(doc.LoadFile(file.c_str(), TIXML_ENCODING_UTF8) && doc.RootElement());
  TiXmlElement* list = doc.RootElement()->FirstChildElement("TradeInfo");
  ASSERT_NE(list, nullptr);
  // The edit works on the loaded document, and only what it changes before returning is saved.
  edit(*list);
  ASSERT_TRUE(doc.SaveFile(file.c_str()));
}

// Changes only the list in memory, so it belongs inside an EditTradeServers callback. TinyXML
// inserts a copy, so the local element may go. With an empty list, first makes no difference and
// the server is appended.
void TradingTest::AddGoneTradeServer(TiXmlElement& list, const char* name, bool first) {
  TiXmlElement server("Server");
  server.SetAttribute("Name", name);
  server.SetAttribute("IP", "127.0.0.1");
  server.SetAttribute("Port", "1");  // nothing listens there
  if (first && list.FirstChildElement("Server"))
    list.InsertBeforeChild(list.FirstChildElement("Server"), server);
  else
    list.InsertEndChild(server);
}

}  // namespace tradetest
