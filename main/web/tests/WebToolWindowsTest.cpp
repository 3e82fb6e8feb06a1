// The smaller web-side windows: the native F10 window over the data centre
// logged in to the loopback quote and news servers, the economic-calendar
// tip, the finance-data dialog, the IM launcher with a stand-in client, and
// the operator's picture windows.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <tinyxml.h>

#include <fstream>
#include <sstream>

#include "CalchubHarness.h"
#include "Clock.h"
#include "DlgEconomicTip.h"
#include "DlgF10.h"
#include "DlgFinanceData.h"
#include "DlgIm.h"
#include "EtcXmlConfig.h"
#include "GoldenImage.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MerchManager.h"
#include "NewsServerPeer.h"
#include "Process.h"
#include "QRCodeViews.h"
#include "TestWaits.h"
#include "UiPump.h"
#include "WebWindowsTestSupport.h"

using namespace webtest;

namespace {

std::u16string Fields(const std::vector<std::u16string>& f) { return peers::NewsServerPeer::FieldText(f); }

// ---- the native F10 window ----

TEST(NativeF10Parse, TheFieldListParsesOrTellsWhereItBroke) {
  struct Case {
    std::u16string text;
    const char16_t* error;  // empty: parses
  };
  const std::u16string longText(3000, u'长');
  const std::vector<Case> cases = {
      {u"", u"传入字符串长度错误"},
      {u"1", u"在当前字符串 1 中找不到分隔符"},
      {Fields({u"1x"}), u"字符串 1x 应该是纯数字字符串"},
      {Fields({u"1", u"0", u"0", u"Nope"}), u"非法的特殊字段名: Nope"},
      {Fields({u"0", u"0", u"1", u"Title"}), u"非法的普通字段名: Title"},
      {Fields({u"1", u"0", u"0"}) + u"InfoIndex", u"解析特殊字段名: 在当前字符串 InfoIndex 中找不到分隔符"},
      {Fields({u"1", u"0", u"0", u"Code"}) + u"600", u"解析特殊字段值: 在当前字符串 600 中找不到分隔符"},
      {Fields({u"0", u"2", u"2", u"InfoIndex", u"Content", u"1", u"甲", u"2"}) + u"乙",
       u"解析普通字段值: 在当前字符串 乙 中找不到分隔符, 表格第 1 行, 1 列"},
      {Fields({u"0", u"1", u"1", u"Content", longText}), u""},  // a token longer than any fixed buffer
      // a count of more digits than any integer holds: no more fields than the answer has
      {Fields({u"99999999999999999999", u"0", u"0"}), u"解析特殊字段名: 在当前字符串  中找不到分隔符"},
      {Fields({u"0", u"123456789012345678901234", u"1", u"Content", u"甲"}),
       u"解析普通字段值: 在当前字符串  中找不到分隔符, 表格第 1 行, 0 列"},
  };
  for (const Case& c : cases) {
    T_F10Head head;
    CArray<T_NewsNode, T_NewsNode&> tree;
    T_NewsNode content;
    CString error;
    const int ok = ParseF10Text(CString(c.text.c_str()), 2, head, tree, content, error);
    EXPECT_EQ(ok, *c.error ? 0 : 1) << qtstr::ToUtf8(CString(c.error));
    EXPECT_EQ(error, CString(c.error));
  }
  // integer fields: digits only; "12a" leaves the field, an empty value is 0
  CArray<T_NewsNode, T_NewsNode&> tree;
  T_NewsNode content;
  T_F10Head head;
  CString error;
  ASSERT_EQ(ParseF10Text(CString(Fields({u"0", u"2", u"2", u"InfoIndex", u"DataType", u"12a", u"", u"7", u"5"}).c_str()), 2,
                         head, tree, content, error),
            1);
  ASSERT_EQ(tree.GetSize(), 2);
  EXPECT_EQ(tree[0].m_iInfoIndex, -1);
  EXPECT_EQ(tree[0].m_iDataType, 0);
  EXPECT_EQ(tree[1].m_iInfoIndex, 7);
  // a field of 20 digits reads as the largest value
  ASSERT_EQ(ParseF10Text(CString(Fields({u"0", u"1", u"1", u"InfoIndex", u"99999999999999999999"}).c_str()), 2, head,
                         tree, content, error),
            1);
  EXPECT_EQ(tree[0].m_iInfoIndex, INT32_MAX);
  // a tree answer that breaks halfway keeps the rows before
  ASSERT_EQ(ParseF10Text(CString((Fields({u"0", u"3", u"1", u"Content", u"甲", u"乙"}) + u"丙").c_str()), 2, head, tree,
                         content, error),
            0);
  EXPECT_EQ(tree.GetSize(), 2);
}

class NativeF10 : public WebWindowsTest {
 protected:
  void ConnectNews() {
    ASSERT_TRUE(m_news.Start());
    CArray<_ServerInfo, _ServerInfo&> servers;
    _ServerInfo e = calchubtest::QuoteServerEntry(m_news.Port(), u"资讯");
    servers.Add(e);
    ASSERT_TRUE(m_pHarness->Center().ConnectNewsServers(servers));
    ASSERT_TRUE(WaitFor([&] { return calchubtest::NewsEngineConnected(m_pHarness->Center()); }));
  }
  CDlgF10* Open(CMerch* pMerch) {
    CMPIChildFrame* page = OpenPage();
    using mftest::CTestView;
    m_pOwner = AddView(PaneOf(page), RUNTIME_CLASS(CTestView));
    auto* d = new CDlgF10(m_pOwner, pMerch, m_pFrame);
    if (!d->Create(CDlgF10::IDD, m_pFrame)) return nullptr;
    return d;
  }
  int F10Requests(int info) {
    int n = 0;
    for (const peers::NewsRequest& r : m_news.Requests())
      if (r.command == 51 && !r.fields.empty() && r.fields[0] == u"5" && r.Key(u"InfoIndex") == peers::U16(std::to_string(info)))
        ++n;
    return n;
  }
  peers::NewsServerPeer m_news;
  mftest::CTestView* m_pOwner = nullptr;
};

TEST_F(NativeF10, TheTreeAndTheFirstItemComeFromTheNewsServer) {
  ConnectNews();
  CMerch* merch = MerchAt(1);
  ASSERT_NE(merch, nullptr);
  CDlgF10* d = Open(merch);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(WaitFor([&] { return d->GetTree().GetSize() == 5 && d->GetCurrentIndex() == 101 && d->IsForced(); }))
      << d->GetTree().GetSize() << " " << d->GetCurrentIndex() << " " << d->IsForced() << " "
      << qtstr::ToUtf8(d->GetLastError()) << " asked " << F10Requests(2) << " all " << m_news.Requests().size();
  CString text;
  d->GetEdit().GetWindowText(text);
  EXPECT_EQ(text.Find(u"公司概况"), 0);
  EXPECT_NE(text.Find(merch->m_StrMerchCode), -1);
  EXPECT_TRUE(SavePicture(d->m_hWnd, "native_f10"));
  // the tab of the item shown sends nothing; another sends one request
  const int before = F10Requests(101);
  d->SelectNode(101);
  EXPECT_EQ(F10Requests(101), before);
  d->SelectNode(103);
  ASSERT_TRUE(WaitFor([&] { return d->GetContentNode().m_StrContent.Find(u"经营分析") == 0; }));
  // a late answer of another merch does not fill this one's window
  const CString stale = CString(peers::NewsServerPeer::F10Text(103, u"0", u"999999").c_str());
  d->SelectNode(104);
  d->OnF10Answer(stale);
  EXPECT_EQ(d->GetContentNode().m_StrContent.Find(u"999999"), -1);
  d->SendMessage(WM_CLOSE);
}

TEST_F(NativeF10, ALostAnswerTimesOutAndFreesThePicks) {
  ConnectNews();
  std::atomic<bool> drop{false};
  m_news.SetResponder([&drop, this](const peers::NewsRequest& r) {
    if (drop && r.Key(u"InfoIndex") == u"104") return std::vector<peers::NewsAnswer>{};
    return m_news.Answers(r);
  });
  CDlgF10* d = Open(MerchAt(1));
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(WaitFor([&] { return d->GetCurrentIndex() == 101 && d->IsForced(); }));
  drop = true;
  d->SelectNode(104);
  EXPECT_FALSE(d->IsForced());
  d->SelectNode(105);  // held back while the answer is awaited
  EXPECT_EQ(F10Requests(105), 0);
  qtclock::Advance(CDlgF10::kAnswerTimeout + 100);
  ASSERT_TRUE(WaitFor([&] { return d->IsForced() != 0; }));
  d->SelectNode(105);
  ASSERT_TRUE(WaitFor([&] { return F10Requests(105) == 1; }));
  d->SendMessage(WM_CLOSE);
}

TEST_F(NativeF10, TenTabsInThreeColumnsOverflowIntoTheMenu) {
  CMerch* merch = MerchAt(1);
  CDlgF10* d = Open(merch);
  ASSERT_NE(d, nullptr);
  std::vector<std::u16string> f = {u"2", u"10", u"2", u"Market", u"Code", u"InfoIndex", u"Content",
                                   peers::U16(std::to_string(merch->m_iMarketId)), merch->m_StrMerchCode.GetString()};
  for (int i = 0; i < 10; ++i) {
    f.push_back(peers::U16(std::to_string(201 + i)));
    f.push_back(peers::U16("项" + std::to_string(i)));
  }
  d->OnF10Answer(CString(Fields(f).c_str()));
  ASSERT_EQ(d->GetTree().GetSize(), 10);
  d->DrawContent();
  const int W = d->GetTabWidth();
  ASSERT_GT(W, 0);
  CRect win, client;
  d->GetWindowRect(&win);
  d->GetClientRect(&client);
  d->SetWindowPos(nullptr, 0, 0, 5 * W + 12 + W / 2 + (win.Width() - client.Width()), 400, SWP_NOMOVE | SWP_NOZORDER);
  d->DrawContent();
  EXPECT_TRUE(d->IsMoreShown());
  const auto& t = d->GetTree();
  EXPECT_EQ(t[0].m_rect.top, t[2].m_rect.top);   // row 1: 0-2
  EXPECT_EQ(t[3].m_rect.top, t[4].m_rect.top);   // row 2: 3-4, then the more button
  EXPECT_LT(t[2].m_rect.top, t[3].m_rect.top);
  EXPECT_EQ(d->GetMoreRect().top, t[3].m_rect.top);
  EXPECT_EQ(t[5].m_rect, CRect(-1, -1, -1, -1));
  const auto entries = d->OverflowEntries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries.front().nId, UINT(CDlgF10::kFirstNodeCmd + 5));
  EXPECT_EQ(entries.back().StrText, CString(u"项9"));
  EXPECT_TRUE(SavePicture(d->m_hWnd, "native_f10_overflow"));
  d->SendMessage(WM_CLOSE);
}

// ---- the economic-calendar tip ----

class EconomicTip : public WebWindowsTest {};

TEST_F(EconomicTip, ValuesAreColouredByTheirSign) {
  struct Case {
    const char16_t* value;
    COLORREF color;
  };
  const Case cases[] = {{u"0.8", 0x0000FF}, {u"1.2", 0x0000FF}, {u"-3", 0x528E27}, {u"", 0x528E27}, {u"0", 0x528E27},
                        {u"-0.5%", 0x528E27}, {u"3.5%", 0x0000FF}};
  for (const Case& c : cases) EXPECT_EQ(EconomicValueColor(c.value), c.color) << qtstr::ToUtf8(CString(c.value));
}

TEST_F(EconomicTip, PanelsStackLastFirstAtTheirHeights) {
  ASSERT_NE(GetEconomicTipPort(), nullptr);  // the trend chart's road to the tip
  CWnd* tip = GetEconomicTipPort()->MakeTip(m_pFrame);
  auto* t = dynamic_cast<CDlgEconomicTip*>(tip);
  ASSERT_NE(t, nullptr);
  t->SetWindowPos(nullptr, 10, 10, 335, 400, SWP_NOZORDER);
  std::vector<T_EconomicEvent> events(5);
  for (int i = 0; i < 5; ++i) {
    events[size_t(i)].m_iId = i;
    events[size_t(i)].m_StrTime = "09:3" + std::to_string(i);
    events[size_t(i)].m_StrContent = "甲国第" + std::to_string(i) + "季度国内生产总值年率初值";
    events[size_t(i)].m_StrLastValue = "0.8";
    events[size_t(i)].m_StrPublishValue = "-1.1";
  }
  events[4].m_bBoth = 1;
  events[4].m_StrBullish = "利多美元";
  events[4].m_StrBearish = "利空金银";
  events[3].m_StrBullish = "利多原油";
  t->ShowEvents(3, events);
  const auto& panels = t->GetPanels();
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(WindowRectOf(panels[0]->m_hWnd).Height(), 125);
  EXPECT_EQ(WindowRectOf(panels[1]->m_hWnd).Height(), 120);
  EXPECT_EQ(t->GetNextTop(), 125 + 120 + 120);
  CString time;
  panels[2]->GetStatic(CDlgEconomicData::kTimeId).GetTitleText1(time);
  EXPECT_EQ(time, CString(u"09:32"));  // events 4, 3, 2 from the top
  t->ShowWindow(SW_SHOW);
  t->SetWindowPos(&CWnd::wndTop, 10, 10, 335, 400, SWP_SHOWWINDOW);
  EXPECT_TRUE(SavePicture(t->m_hWnd, "economic_tip"));
  EXPECT_EQ(panels[0]->m_rcBullishLabel.top, 72);
  EXPECT_EQ(panels[0]->m_rcBearishLabel.top, 98);
  EXPECT_EQ(panels[1]->m_rcBullishLabel.top, 80);
  t->ClearEvents();
  EXPECT_TRUE(t->GetPanels().empty());
  EXPECT_EQ(t->GetNextTop(), 0);
  tip->DestroyWindow();
}

// ---- the finance-data dialog ----

class FinanceDataDlg : public WebWindowsTest {};

TEST_F(FinanceDataDlg, ItOpensForAHongKongMerchAndTheViewFillsIt) {
  CMerch* hk = nullptr;
  m_pHarness->Center().GetMerchManager().FindMerch(u"00001", 2002, hk);
  EXPECT_EQ(CDlgFinanceData::ChooseMerch(nullptr), hk);
  EXPECT_EQ(CDlgFinanceData::ChooseMerch(MerchAt(1)), hk);
  bool checked = false;
  ModalSteps steps({[&](HWND h) {
    CWnd* w = CWnd::FromHandle(h);
    auto* d = dynamic_cast<CDlgFinanceData*>(CWnd::FromHandlePermanent(h));
    if (!h || !d || !::IsWindowVisible(h)) return false;
    EXPECT_EQ(TextOf(h), CString(u"基本数据"));
    // 850 x 500, within what a resizable window may take on this screen
    EXPECT_EQ(WindowRectOf(h).Size(), CSize(std::min(850, ::GetSystemMetrics(SM_CXMAXTRACK)),
                                            std::min(500, ::GetSystemMetrics(SM_CYMAXTRACK))));
    EXPECT_NE(d->GetView(), nullptr);
    if (!d->GetView()) return true;
    CRect client;
    w->GetClientRect(&client);
    EXPECT_EQ(WindowRectOf(d->GetView()->m_hWnd).Size(), client.Size());
    w->SetWindowPos(nullptr, 0, 0, 700, 450, SWP_NOMOVE | SWP_NOZORDER);
    w->GetClientRect(&client);
    EXPECT_EQ(WindowRectOf(d->GetView()->m_hWnd).Size(), client.Size());
    checked = SavePicture(h, "finance_data_dialog");
    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    return true;
  }});
  m_pFrame->SendMessage(WM_COMMAND, 2314, 0);  // "基本数据" of the caption menu
  EXPECT_TRUE(checked);
}

// ---- the IM launcher ----

class ImLauncher : public WebWindowsTest {
 protected:
  void SetUp() override {
    WebWindowsTest::SetUp();
    m_dir = InstallDir() / "prog";
    m_im = m_dir / "IM" / "ImBin";
    std::filesystem::create_directories(m_im / "Login_Log");
    const auto client = m_im / "chatdesk.exe";
    std::ofstream(client) << "#!/bin/sh\nread pw\necho \"$pw\" > pw.txt\necho \"$*\" >> launches.txt\nexec sleep 600\n";
    ::chmod(client.c_str(), 0755);
    CDlgIm::SetProgramFolder(qtstr::FromUtf8(m_dir.string()));
  }
  void TearDown() override {
    CDlgIm::SetProgramFolder(CString());
    WebWindowsTest::TearDown();
  }
  int Launches() {
    std::ifstream in(m_im / "launches.txt");
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  std::string Read(const char* name) {
    std::ifstream in(m_im / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Log(const std::string& line) { std::ofstream(m_im / "Login_Log" / "LoginError.txt") << line << "\n"; }
  std::filesystem::path m_dir, m_im;
};

TEST_F(ImLauncher, TheClientStartsWithThePasswordOnItsInputAndRestartsOnAnError) {
  CEtcXmlConfig::Instance().SetUserName(u"zhangsan");
  ASSERT_TRUE(CDlgIm::SaveImPassword(u"im-pass-1"));
  CDlgIm::SaveAccountTable({{u"zhangsan", u"im_zhang"}});
  auto* im = new CDlgIm(m_pFrame);
  ASSERT_TRUE(im->Create(CDlgIm::IDD, m_pFrame));
  EXPECT_TRUE(im->IsInstalled());
  EXPECT_NE(Read("SafeHwnd.txt").find("\r\n"), std::string::npos);
  im->Launch(u"  zhangsan ");
  ASSERT_TRUE(WaitFor([&] { return Launches() == 1; }));
  EXPECT_EQ(im->GetAccount(), CString(u"im_zhang"));
  EXPECT_EQ(Read("pw.txt"), "im-pass-1\n");
  EXPECT_EQ(Read("launches.txt").find("im-pass-1"), std::string::npos);  // not on the command line
  const int first = im->GetClientPid();
  // 524297 in the log: the client is ended and started again with the same account
  Log("ErrCode:524297 login refused");
  qtclock::Advance(CDlgIm::kLoginCheckPeriod + 10);
  ASSERT_TRUE(WaitFor([&] { return !qtbase::IsSpawnedRunning(first); }));
  qtclock::Advance(CDlgIm::kRelaunchDelay + 10);
  ASSERT_TRUE(WaitFor([&] { return Launches() == 2; }));
  EXPECT_EQ(im->GetLoginChecks(), 0);  // the new launch reads the log anew
  // 524300 does not restart
  Log("ErrCode:524300 other");
  for (int i = 0; i < 6; ++i) {
    qtclock::Advance(CDlgIm::kLoginCheckPeriod + 10);
    qtest::PumpMessages(10);
  }
  EXPECT_EQ(Launches(), 2);
  EXPECT_FALSE(im->IsCheckRunning());  // five checks, then none
  // closing ends the client it started
  const int second = im->GetClientPid();
  EXPECT_TRUE(qtbase::IsSpawnedRunning(second));
  im->SendMessage(WM_CLOSE);
  EXPECT_TRUE(WaitFor([&] { return !qtbase::IsSpawnedRunning(second); }));
}

TEST_F(ImLauncher, ANameOutsideTheTableIsTheAccountAndNoClientNoLaunch) {
  CEtcXmlConfig::Instance().SetUserName(u"lisi");
  CDlgIm::SaveAccountTable({});
  auto* im = new CDlgIm(m_pFrame);
  ASSERT_TRUE(im->Create(CDlgIm::IDD, m_pFrame));
  Log("no code here");
  EXPECT_EQ(im->ReadLoginErrorCode(), 0xFFFFFFu);
  im->Launch(u"lisi");
  ASSERT_TRUE(WaitFor([&] { return Launches() == 1; }));
  EXPECT_EQ(im->GetAccount(), CString(u"lisi"));
  EXPECT_NE(Read("launches.txt").find("/account lisi"), std::string::npos);
  im->ActivateTray();  // no tray window written: nothing
  im->SendMessage(WM_CLOSE);
  std::filesystem::remove(m_im / "chatdesk.exe");
  auto* none = new CDlgIm(m_pFrame);
  ASSERT_TRUE(none->Create(CDlgIm::IDD, m_pFrame));
  EXPECT_FALSE(none->IsInstalled());
  none->Launch(u"lisi");
  EXPECT_EQ(none->GetClientPid(), 0);
  none->SendMessage(WM_CLOSE);
}

// ---- the picture windows ----

class QRCode : public WebWindowsTest {
 protected:
  void Picture(const char* name, int w, int h) {
    qtest::RgbaImage img;
    img.width = w, img.height = h;
    img.pixels.assign(size_t(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (((x / 20) + (y / 20)) % 2) {
          uint8_t* p = img.At(x, y);
          p[0] = p[1] = p[2] = 0;
        }
    std::filesystem::create_directories(std::filesystem::current_path() / "image");
    ASSERT_TRUE(qtest::WritePng(std::filesystem::current_path() / "image" / name, img));
  }
};

TEST_F(QRCode, TheDialogKeepsItsMinimumAndTheViewCentresItsPicture) {
  Picture("brokerReg.png", 300, 300);
  ShowQRCodeDlg();
  CDlgQRCode* d = CDlgQRCode::GetShared();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(CDlgQRCode::GetPicture(), nullptr);
  EXPECT_EQ(WindowRectOf(d->m_hWnd).Size(), CSize(640, 480));
  EXPECT_TRUE(SavePicture(d->m_hWnd, "qrcode_dialog"));
  d->SendMessage(WM_COMMAND, IDCANCEL);
  EXPECT_EQ(CDlgQRCode::GetShared(), nullptr);

  Picture("AdvsPic.png", 120, 80);
  CMPIChildFrame* page = OpenPage();
  auto* v = new CIoViewQRCode;
  const CRect none(0, 0, 300, 200);
  ASSERT_TRUE(v->Create(WS_CHILD | WS_VISIBLE, PaneOf(page), &none, 4321));
  EXPECT_NE(v->GetPicture(), nullptr);
  EXPECT_TRUE(SavePicture(m_pFrame->m_hWnd, "qrcode_view"));
  EXPECT_FALSE(v->OpenLink());  // no link for the top-right advertisement: nothing opens
  TiXmlDocument x;
  x.Parse("<IoView IoViewType=\"IoViewKLine\"/>");
  EXPECT_FALSE(v->FromXml(x.RootElement()));
  v->DestroyWindow();
  delete v;  // a view is its owner's to delete, here the test's
}

}  // namespace
