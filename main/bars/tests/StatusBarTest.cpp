// The status bar in the running frame: its layout, the ticker texts from the
// data centre's prices, the ticker file and its rules, the rotation, and a
// picture of it with data.
#include <filesystem>
#include <fstream>

#include "BarsTestSupport.h"
#include "Clock.h"
#include "GoldenImage.h"
#include "Language.h"
#include "Merch.h"
#include "PathFactory.h"
#include "RealtimePrice.h"
#include "StatusBarEx.h"

using namespace barstest;
using mftest::Pump;

namespace {

class StatusBar : public BarsFrameTest {
 protected:
  CStatusBarEx* Bar() { return dynamic_cast<CStatusBarEx*>(&m_pFrame->GetStatusBar()); }
  std::filesystem::path TickerFile() {
    const CString p = CPathFactory::GetSaveConfigFileName(u"StatusBarMerch.xml", m_pHarness->Center().GetUserName());
    std::filesystem::path path(U8(p));
    std::filesystem::create_directories(path.parent_path());
    return path;
  }
  void WriteTickerFile(const std::string& body) {
    std::ofstream(TickerFile()) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n" << body;
  }
  static CStatusBarEx::T_TickerMerch Ticker(int iMarket, const CString& StrCode, const CString& StrName,
                                            int iHide = 0) {
    CStatusBarEx::T_TickerMerch t;
    t.m_iMarket = iMarket;
    t.m_StrCode = StrCode;
    t.m_StrName = StrName;
    t.m_iHide = iHide;
    return t;
  }
};

TEST_F(StatusBar, TheFrameShowsItAsItsStatusBar) {
  ASSERT_TRUE(StartFrame());
  CStatusBarEx* bar = Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetDlgCtrlID(), 59393);
  EXPECT_EQ(m_pFrame->GetStatusBarPort(), static_cast<CMainFrame::IStatusBarPort*>(bar));
  CRect rc;
  bar->GetWindowRect(&rc);
  EXPECT_GE(rc.Height(), CStatusBarEx::kMinHeight);
  EXPECT_TRUE(bar->GetEntryField().GetSafeHwnd());
  EXPECT_EQ(bar->GetEntryField().GetDlgCtrlID(), static_cast<int>(CStatusBarEx::kEditId));
}

TEST_F(StatusBar, LayoutFollowsTheWidthAndCollapsesCellsBesideTheEntryField) {
  ASSERT_TRUE(StartFrame());
  CStatusBarEx* bar = Bar();
  ASSERT_NE(bar, nullptr);
  // clang-format off
  struct { int width; int entryLeft, entryRight; int cells[4][2]; } const cases[] = {
    {1300, 1068, 1188, {{10, 250}, {265, 505}, {520, 760}, {775, 1015}}},
    {1000, 768,  888,  {{10, 250}, {265, 505}, {505, 505}, {505, 505}}},
    {700,  468,  588,  {{10, 250}, {250, 250}, {250, 250}, {250, 250}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    bar->SetWindowPos(nullptr, 0, 0, c.width, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect entry;
    bar->GetEditRect(entry);
    EXPECT_EQ(entry.left, c.entryLeft) << c.width;
    EXPECT_EQ(entry.right, c.entryRight) << c.width;
    // the installation's entry picture
    EXPECT_EQ(entry.top, 1) << c.width;
    EXPECT_EQ(entry.bottom, 30) << c.width;
    EXPECT_EQ(bar->GetNetworkCell().m_rect, CRect(c.width - 29, 6, c.width - 5, 24)) << c.width;
    EXPECT_EQ(bar->GetAlarmCell().m_rect, CRect(c.width - 61, 6, c.width - 45, 24)) << c.width;
    EXPECT_EQ(bar->GetRecentCell().m_rect, CRect(c.width - 96, 6, c.width - 77, 24)) << c.width;
    EXPECT_EQ(bar->GetChatCell().m_rect, CRect(-1, -1, -1, -1)) << c.width;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(bar->GetCell(k).m_rect.left, c.cells[k][0]) << c.width << " cell " << k;
      EXPECT_EQ(bar->GetCell(k).m_rect.right, c.cells[k][1]) << c.width << " cell " << k;
    }
    for (int i = 4; i < CStatusBarEx::kTickerCount; ++i) EXPECT_EQ(bar->GetCell(i).m_rect, bar->GetCell(i % 4).m_rect);
  }
}

TEST_F(StatusBar, TickerTextsFollowTheDataCentresPrices) {
  ASSERT_TRUE(StartFrame());
  CStatusBarEx* bar = Bar();
  ASSERT_NE(bar, nullptr);
  bar->SetTickerEntry(0, Ticker(1, u"600000", u"浦江"));
  bar->SetTickerEntry(1, Ticker(1, u"600001", u"甲"));
  bar->SetTickerEntry(2, Ticker(1001, u"000001", u"乙"));
  bar->SetTickerEntry(3, Ticker(1, u"699999", u"无此股"));
  CMerch* m0 = FindMerch(1, u"600000");
  CMerch* m1 = FindMerch(1, u"600001");
  CMerch* m2 = FindMerch(1001, u"000001");
  ASSERT_TRUE(m0 && m1 && m2);
  // the attended merchs get their prices from the quote server
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return m0->m_pRealtimePrice && m1->m_pRealtimePrice && m2->m_pRealtimePrice; }, kWait));
  ::SendMessageW(m_pFrame->m_hWnd, 0x601, 0, 0);
  const float p = m0->m_pRealtimePrice->m_fPriceNew, c = m0->m_pRealtimePrice->m_fPricePrevClose;
  ASSERT_NE(c, 0.f);
  CString price, change;
  price.Format(u"%.2f", static_cast<double>(p));
  EXPECT_NE(bar->GetCell(0).m_StrPrice.Find(price), -1) << U8(bar->GetCell(0).m_StrPrice);
  EXPECT_NE(bar->GetCell(0).m_StrPercent.Find(u'%'), -1);
  EXPECT_EQ(bar->GetCell(0).m_StrName, LgConvertTS(u"浦江"));  // the entry's own name, in the language's script
  // an entry whose merch is not in the tree keeps its name and shows dashes
  EXPECT_EQ(bar->GetCell(3).m_StrName, LgConvertTS(u"无此股"));
  EXPECT_EQ(bar->GetCell(3).m_StrPrice, u"-");
  EXPECT_EQ(bar->GetCell(3).m_StrChange, u"-");
  EXPECT_EQ(bar->GetCell(3).m_StrPercent, u"-");

  // the edge cases of the price record, one merch at a time
  CRealtimePrice& rp = *m1->m_pRealtimePrice;
  // clang-format off
  struct { float price, close; const char16_t *p, *ch, *pc; } const cases[] = {
    {11.f, 10.f, u"11.00", u"+1.00", u"+10.00%"},
    {9.f,  10.f, u"9.00",  u"-1.00", u"-10.00%"},
    {10.f, 10.f, u"10.00", u"-",     u"-"},
    {0.f,  10.f, u"10.00", u"-",     u"-"},      // no trade yet: the previous close
    {12.f, 10.f, u"12.00", u"+2.00", u"+20.00%"},
    {12.f, 0.f,  u"12.00", u"-",     u"-"},      // no previous close: no older percent
  };
  // clang-format on
  for (const auto& k : cases) {
    rp.m_fPriceNew = k.price;
    rp.m_fPricePrevClose = k.close;
    bar->UpdateTickerValues();
    const CStatusBarEx::T_BarCell& cell = bar->GetCell(1);
    CString shown = cell.m_StrPrice;
    shown.Trim();
    shown.TrimLeft(u"+-");
    EXPECT_EQ(shown, k.p) << k.price << "/" << k.close;
    CString ch = cell.m_StrChange;
    ch.Trim();
    if (CString(k.ch) == u"-")
      EXPECT_TRUE(ch == u"-" || ch == u"0.00" || ch.IsEmpty()) << U8(ch);
    else
      EXPECT_EQ(ch, k.ch) << k.price << "/" << k.close;
    CString pc = cell.m_StrPercent;
    pc.Trim();
    if (CString(k.pc) == u"-")
      EXPECT_TRUE(pc == u"-" || pc == u"0.00%" || pc.IsEmpty()) << U8(pc) << " " << k.price << "/" << k.close;
    else
      EXPECT_EQ(pc, k.pc) << k.price << "/" << k.close;
  }
}

TEST_F(StatusBar, TheTickerFileKeepsItsRules) {
  ASSERT_TRUE(StartFrame());
  CStatusBarEx* bar = Bar();
  ASSERT_NE(bar, nullptr);
  // a "timer" that is not the first child is passed over; bad orders and a missing code are skipped
  WriteTickerFile(
      "<XMLDATA version=\"1.0.0.1\" app=\"qintor\" data=\"StatusBarMerch\">\n"
      " <merch order=\"0\" name=\"子\" market=\"1\" code=\"600003\" hide=\"0\"/>\n"
      " <timer timer=\"9\"/>\n"
      " <merch order=\"16\" name=\"丑\" market=\"1\" code=\"600004\"/>\n"
      " <merch order=\"-3\" name=\"寅\" market=\"1\" code=\"600005\"/>\n"
      " <merch order=\"1\" name=\"卯\" market=\"1\"/>\n"
      " <merch order=\"4\" name=\"辰\" market=\"1001\" code=\"000002\" hide=\"1\"/>\n"
      " <merch order=\"0\" name=\"巳\" market=\"1\" code=\"600006\"/>\n"
      "</XMLDATA>\n");
  bar->LoadTickerConfig();
  EXPECT_EQ(bar->GetRotateInterval(), 5);
  EXPECT_EQ(bar->GetTicker(0).m_StrCode, u"600006");  // a later element of the same order wins
  EXPECT_EQ(bar->GetTicker(0).m_pMerch, FindMerch(1, u"600006"));
  EXPECT_EQ(bar->GetTicker(1).m_StrCode, u"399001");  // the installation's ticker stays
  EXPECT_EQ(bar->GetTicker(1).m_iMarket, 1000);
  EXPECT_EQ(bar->GetTicker(4).m_iHide, 1);
  EXPECT_EQ(bar->GetTicker(4).m_iMarket, 1001);
  // only an attribute changes the flag: the bar stays as writable as the installation's list made it
  EXPECT_EQ(bar->IsReadOnly(), 0);
  // read-only (no attribute on a bar that never read one): a change is kept in memory but not written
  CStatusBarEx fresh;
  fresh.LoadTickerConfig();
  EXPECT_EQ(fresh.IsReadOnly(), 1);
  EXPECT_EQ(fresh.GetTicker(0).m_StrCode, u"600006");
  const auto before = std::filesystem::last_write_time(TickerFile());
  const uintmax_t size = std::filesystem::file_size(TickerFile());
  fresh.SetTickerEntry(2, Ticker(1, u"600010", u"午"));
  EXPECT_EQ(fresh.GetTicker(2).m_StrCode, u"600010");
  EXPECT_EQ(std::filesystem::file_size(TickerFile()), size);
  EXPECT_EQ(std::filesystem::last_write_time(TickerFile()), before);

  // the rotation interval as first child, clamped to a sane range
  // clang-format off
  struct { const char* value; int seconds; } const timers[] = {{"9", 9}, {"0", 1}, {"-5", 1}, {"99999", 3600}};
  // clang-format on
  for (const auto& t : timers) {
    WriteTickerFile(std::string("<XMLDATA readonly=\"1\"><timer timer=\"") + t.value + "\"/></XMLDATA>");
    bar->LoadTickerConfig();
    EXPECT_EQ(bar->GetRotateInterval(), t.seconds) << t.value;
  }
}

TEST_F(StatusBar, AWritableListStaysWritableAfterItsFirstSave) {
  ASSERT_TRUE(StartFrame());
  CStatusBarEx* bar = Bar();
  ASSERT_NE(bar, nullptr);
  WriteTickerFile("<XMLDATA readonly=\"0\"><timer timer=\"7\"/></XMLDATA>");
  bar->LoadTickerConfig();
  EXPECT_EQ(bar->IsReadOnly(), 0);
  bar->SetTickerEntry(5, Ticker(1, u"600020", u"未来"));
  // the next start reads what was written as writable: a later change is saved too
  {
    CStatusBarEx next;
    next.LoadTickerConfig();
    EXPECT_EQ(next.IsReadOnly(), 0);
    EXPECT_EQ(next.GetTicker(5).m_StrCode, u"600020");
    EXPECT_EQ(next.GetRotateInterval(), 7);
    next.SetTickerEntry(6, Ticker(1001, u"000030", u"申酉"));
  }
  CStatusBarEx last;
  last.LoadTickerConfig();
  EXPECT_EQ(last.GetTicker(5).m_StrCode, u"600020");
  EXPECT_EQ(last.GetTicker(6).m_StrCode, u"000030");
  std::ifstream in(TickerFile());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("readonly=\"0\""), std::string::npos);
  EXPECT_NE(text.find("StatusBarMerch"), std::string::npos);
}

// The list the installation ships is the user's to change: a change lands in the user's own copy
// (the shipped file stays as it was) and a restart shows it, still writable.
TEST_F(StatusBar, TheUsersChangesToTheShippedListLastOverARestart) {
  const std::filesystem::path shipped = InstallDir() / "config/StatusBarMerch.xml";
  ASSERT_TRUE(std::filesystem::exists(shipped));
  std::ifstream before(shipped);
  const std::string shippedText((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(StartFrame());
  CStatusBarEx* bar = Bar();
  ASSERT_NE(bar, nullptr);
  bar->OnStart();  // the log-in reads the list
  ASSERT_FALSE(std::filesystem::exists(TickerFile()));  // no copy of the user's yet
  EXPECT_EQ(bar->IsReadOnly(), 0);
  const CString oldCode = bar->GetTicker(2).m_StrCode;
  ASSERT_NE(oldCode, u"600021");
  bar->SetTickerEntry(2, Ticker(1, u"600021", u"星河", 1));
  ASSERT_TRUE(std::filesystem::exists(TickerFile()));
  {
    CStatusBarEx next;
    next.LoadTickerConfig();
    EXPECT_EQ(next.IsReadOnly(), 0);
    EXPECT_EQ(next.GetTicker(2).m_StrCode, u"600021");
    EXPECT_EQ(next.GetTicker(2).m_iHide, 1);
    EXPECT_EQ(next.GetTicker(3).m_StrCode, bar->GetTicker(3).m_StrCode);
  }
  std::ifstream after(shipped);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), shippedText);
}

TEST_F(StatusBar, RotationSkipsHiddenGroupsAndRestsWhileTheMouseIsOverATicker) {
  ASSERT_TRUE(StartFrame());
  CStatusBarEx* bar = Bar();
  ASSERT_NE(bar, nullptr);
  // clang-format off
  struct { bool hidden[4]; int from; int to; } const cases[] = {
    {{false, false, false, false}, 0, 1},
    {{false, true,  true,  false}, 0, 3},
    {{false, true,  true,  true},  0, 0},
    {{true,  false, true,  true},  1, 1},
    {{false, false, false, false}, 3, 0},
    {{true,  true,  true,  true},  2, 4},   // none to show
    {{true,  true,  false, true},  4, 2},   // a later rotation finds one again
  };
  // clang-format on
  for (const auto& c : cases) {
    for (int g = 0; g < 4; ++g) bar->SetTickerEntry(g * 4, Ticker(1, u"600000", u"浦江", c.hidden[g] ? 1 : 0));
    bar->SetCurrentGroup(c.from);
    bar->Rotate();
    EXPECT_EQ(bar->GetCurrentGroup(), c.to) << c.from;
  }
  for (int g = 0; g < 4; ++g) bar->SetTickerEntry(g * 4, Ticker(1, u"600000", u"浦江"));
  bar->SetCurrentGroup(0);
  bar->SetMouseOverTicker(true);
  bar->Rotate();
  EXPECT_EQ(bar->GetCurrentGroup(), 0);
  bar->SetMouseOverTicker(false);
  bar->Rotate();
  EXPECT_EQ(bar->GetCurrentGroup(), 1);
}

TEST_F(StatusBar, PictureWithTickers) {
  ASSERT_TRUE(StartFrame());
  m_pFrame->KillTimer(1000190);
  m_pFrame->SetWindowPos(nullptr, 0, 0, 1200, 500, SWP_NOZORDER);
  m_pFrame->RecalcLayout();
  CStatusBarEx* bar = Bar();
  ASSERT_NE(bar, nullptr);
  // clang-format off
  const CStatusBarEx::T_TickerMerch tickers[] = {
    Ticker(1, u"600000", u"甲"), Ticker(1, u"600001", u"乙"), Ticker(1001, u"000001", u"丙"),
    Ticker(1, u"699999", u"无此股"),
  };
  // clang-format on
  for (int i = 0; i < 4; ++i) bar->SetTickerEntry(i, tickers[i]);
  CMerch* ms[] = {FindMerch(1, u"600000"), FindMerch(1, u"600001"), FindMerch(1001, u"000001")};
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return ms[0]->m_pRealtimePrice && ms[1]->m_pRealtimePrice && ms[2]->m_pRealtimePrice; }, kWait));
  // fixed prices, so the picture does not move with the market: a rise, a fall, flat
  const float prices[3][2] = {{10.55f, 10.f}, {7.21f, 7.5f}, {12.f, 12.f}};
  for (int i = 0; i < 3; ++i) {
    ms[i]->m_pRealtimePrice->m_fPriceNew = prices[i][0];
    ms[i]->m_pRealtimePrice->m_fPricePrevClose = prices[i][1];
  }
  bar->UpdateTickerValues();
  bar->SetCurrentGroup(0);
  bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  CRect rc;
  bar->GetWindowRect(&rc);
  ASSERT_GT(rc.Width(), 0);
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, (out / "status_bar_frame.png").u16string().c_str()));
  qtest::RgbaImage frame;
  ASSERT_TRUE(qtest::ReadPng(out / "status_bar_frame.png", &frame));
  CRect frameRc;
  m_pFrame->GetWindowRect(&frameRc);
  qtest::RgbaImage strip;
  strip.width = rc.Width();
  strip.height = rc.Height();
  strip.pixels.resize(size_t(strip.width) * strip.height * 4);
  for (int y = 0; y < strip.height; ++y)
    for (int x = 0; x < strip.width; ++x) {
      const int fx = rc.left - frameRc.left + x, fy = rc.top - frameRc.top + y;
      if (fx < frame.width && fy < frame.height) std::copy_n(frame.At(fx, fy), 4, strip.At(x, y));
    }
  ASSERT_TRUE(qtest::WritePng(out / "status_bar.png", strip));
  EXPECT_TRUE(qtest::MatchesGolden(out / "status_bar.png", "term_bars/status-bar", {16, 200}));
}

}  // namespace
