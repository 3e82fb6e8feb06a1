// The trade-program settings in the running frame: command 46913 opens them
// for the signed-in user; a choice from the brokers' page installs a program
// from the loopback HTTPS server once its package passes the check, and a
// choice from any other page is dropped.
#include <algorithm>
#include <filesystem>

#include "DlgTradeDownload.h"
#include "DlgTradeSetting.h"
#include "DlgTradeSettingData.h"
#include "DlgTradeSetup.h"
#include "NativeCallDispatcher.h"
#include "WndCef.h"
#include "EtcXmlConfig.h"
#include "GoldenImage.h"
#include "HttpServicePeer.h"
#include "Language.h"
#include "MainFrameTestSupport.h"
#include "MessageBoxFront.h"
#include "MyZip.h"
#include "PathFactory.h"
#include "QuoteServer.h"
#include "TempInstall.h"
#include "TradingTestSupport.h"
#include "WebUrl.h"
#include "WinHttp.h"
#include "WindowInput.h"
#include "WindowPaint.h"

namespace {

// Runs the main frame against two loopback servers: m_server delivers packages, logos and the
// brokers' page address over HTTPS, m_quotes serves the login of the frame. Tests open the dialog
// by sending the frame a command and drive it inside a dialog runner.
class TradeSettingFrame : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // EnableTls and SetTrustedCaFile must get the same path: the client side then accepts the
    // server's certificate, and without it the HTTPS downloads would fail.
    const std::string ca = (InstallDir() / "peer-ca.pem").string();
    ASSERT_TRUE(m_server.EnableTls(ca));
    ASSERT_TRUE(m_server.Start());
    qtnet::SetTrustedCaFile(ca);
    ASSERT_TRUE(qtest::WriteFile(InstallDir() / "bin/order.sh", "#!/bin/sh\n"));
    CMyZip zip;
    ASSERT_TRUE(zip.Zip_PackFiles(u"bin", u"pack.zip"));
    // Both shortcuts get the same bytes. Only the trust list tells them apart, so a different
    // outcome for cc01 and dd02 can come only from the digest check.
    m_server.SetAnswer("/cc01/pack.zip", peers::HttpAnswer{200, qtest::ReadFile(InstallDir() / "pack.zip")});
    m_server.SetAnswer("/dd02/pack.zip", peers::HttpAnswer{200, qtest::ReadFile(InstallDir() / "pack.zip")});
    // cc01 is listed with the real digest of pack.zip. dd02 gets 64 times the letter b, which has
    // the length of a SHA-256 in hex but does not match the package. ee03, used by one test, has
    // no entry at all.
    ASSERT_TRUE(qtest::WriteFile(std::filesystem::path(CPathFactory::GetPublicConfigPath().Str()) / "tradeTrust.xml",
                                 "<XMLDATA><program shortcut=\"cc01\" url=\"pack.zip\" sha256=\"" +
                                     FileSha256(u"pack.zip") +
                                     "\"/><program shortcut=\"dd02\" url=\"pack.zip\" "
                                     "sha256=\"" +
                                     std::string(64, 'b') + "\"/></XMLDATA>"));
    // The address ends in a slash, and the tests append index.html to it to get a page that counts
    // as the brokers' own.
    m_page = qtstr::FromUtf8(m_server.BaseUrl()) + u"/tradeset/";
    CUrlAliasConfig::Instance().SetUrl(u"tradeSet", m_page);
    CUrlAliasConfig::Instance().SetUrl(u"tradeDownload", qtstr::FromUtf8(m_server.BaseUrl()));
    // Message boxes are recorded and answered with IDOK at once, so no box waits for a user. The
    // lambda captures nothing and reaches the list through the static Told().
    SetMessageBoxFront([](const CString& text, const CString&, UINT, int) {
      Told().push_back(text);
      return IDOK;
    });
    // The list outlives a single test, so texts left by an earlier one are dropped before the
    // frame starts.
    Told().clear();
    m_server.SetAnswer("/logo/l.png",
                       peers::HttpAnswer{200, qtest::ReadFile(qtest::ProgramDir() / "image" / "loginLogo.png")});
    // The quote server has to listen before the frame is created, because CreateLoggedInFrame logs
    // in on it.
    ASSERT_TRUE(m_quotes.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_quotes));
  }
  // The runner, message front, CA file, addresses and dispatcher are shared by the whole process,
  // so each is put back for the next test. The runner goes first, as it holds references to locals
  // of a test body that has ended. The frame is destroyed and its messages are pumped before the
  // base class tears down what it ran on.
  void TearDown() override {
    CMainFrame::SetDialogRunner(nullptr);
    SetMessageBoxFront(nullptr);
    qtnet::SetTrustedCaFile("");
    CUrlAliasConfig::Instance().Reset();
    CNativeCallDispatcher::ClearInstance();
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    MainFrameTest::TearDown();
  }
  // Builds the JSON a brokers' page sends for one program. The shortcut goes in twice:
  // Choice("cc01") gives the StrAppName "澄川委托 cc01" and the StrShortcut "cc01". It is inserted
  // without escaping, so it must hold no quotes or backslashes.
  std::string Choice(const char* shortcut) {
    return std::string(R"({"StrBrokerName":"澄川证券","StrAppName":"澄川委托 )") + shortcut + R"(","StrShortcut":")" +
           shortcut + R"(","iType":1,"StrRun":"bin/order.sh","StrUrl":"pack.zip","StrLogo":"l.png"})";
  }
  static std::vector<CString>& Told() {
    static std::vector<CString> told;
    return told;
  }
  // Repaints the window with its children, lets the messages settle and saves the picture in the
  // install folder. With QTERM_TRADE_PICTURES set, a copy goes to that folder, replacing an older
  // one; the folder must exist, or copy_file throws.
  void Picture(HWND h, const char* name) {
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    qtest::PumpMessages(50);
    const std::filesystem::path png = InstallDir() / name;
    EXPECT_TRUE(QtSaveWindowImage(h, png.u16string().c_str()));
    if (const char* keep = std::getenv("QTERM_TRADE_PICTURES"))
      std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  // The pointer on a point of the window (client pixels), as a user moves it.
  static void Point(CWnd* w, CPoint pt, UINT message = WM_MOUSEMOVE) {
    // QtInjectMouse takes screen coordinates, so the point is converted here. pt is a copy, and
    // the caller's point keeps its client coordinates for the next call.
    w->ClientToScreen(&pt);
    QtInjectMouse(w->m_hWnd, message, pt);
    qtest::PumpMessages(10);
  }
  // The pointer moves there before the button goes down, so the target gets its hover state first,
  // as with a real mouse.
  static void Click(CWnd* w, CPoint pt) {
    Point(w, pt);
    Point(w, pt, WM_LBUTTONDOWN);
    Point(w, pt, WM_LBUTTONUP);
  }
  // n installed programs of the user, "p00".., the first the default.
  void InstallPrograms(int n) {
    // Writes the list file directly, without any download. It must run before the dialog is
    // opened, so that the setup page loads these programs.
    CTradeAppList list(m_pHarness->Center().GetUserName());
    ASSERT_TRUE(list.Load());
    for (int i = 0; i < n; ++i) {
      T_TradeAppInfo a;
      a.brokerName = u"澄川证券";
      a.appName.Format(u"委托 %02d", i);
      a.shortcut.Format(u"p%02d", i);
      a.run = u"bin/order.sh";
      a.url = u"pack.zip";
      a.logo = u"l.png";
      ASSERT_TRUE(list.Add(a));
    }
    // The programs are marked as downloaded only after all are added, through the list's own
    // entries. MakeDefault(0) then picks p00, and Save puts both on disk.
    for (T_TradeAppInfo& a : list.Apps()) a.isDownload = 1;
    list.MakeDefault(0);
    ASSERT_TRUE(list.Save());
  }
  peers::HttpServicePeer m_server;
  peers::QuoteServer m_quotes;
  CString m_page;
};

TEST_F(TradeSettingFrame, TheMoreCardShowsTheBrokersPageWhoseChoiceReachesTheSetupPage) {
  // The checks sit inside the runner and would be skipped silently if the command opened no
  // dialog; ran turns that case into a failure.
  bool ran = false;
  // The runner stands in for the modal loop: it creates the dialog as a plain window, drives it,
  // destroys it and returns IDCANCEL to the frame. It returns a value, so the ASSERT macros cannot
  // be used here; EXPECT with an early return guards each pointer instead.
  CMainFrame::SetDialogRunner([&](CDialog& d) -> INT_PTR {
    auto* dlg = dynamic_cast<CDlgTradeSetting*>(&d);
    if (!dlg || !dlg->Create(CDlgTradeSetting::IDD, m_pFrame)) return IDCANCEL;
    dlg->ShowWindow(SW_SHOW);
    ran = true;
    CDlgTradeDownload* page = dlg->GetDownloadPage();
    EXPECT_NE(page, nullptr);
    if (!page) return IDCANCEL;
    EXPECT_FALSE(page->IsWindowVisible());
    // a click on the "more" card: the download page below the caption
    Click(dlg, dlg->CardRect(-1).CenterPoint());
    // Index -1 is the "more" card, and page 1 is the download page; page 0 holds the cards.
    EXPECT_TRUE(tradetest::PumpUntil([&] { return dlg->ShownPage() == 1; }));
    EXPECT_TRUE(page->IsWindowVisible());
    CRect rc;
    page->GetWindowRect(&rc);
    dlg->ScreenToClient(&rc);
    // The page fills the dialog below a caption of 60 pixels: 570 wide and 400 - 60 = 340 high.
    // Those two sizes return in the checks of MyTradeRect.
    EXPECT_EQ(rc, CRect(0, 60, 570, 400));
    CWndCef* web = page->GetWebWnd();
    EXPECT_TRUE(web && ::IsWindow(web->m_hWnd));
    if (!web) return IDCANCEL;
    EXPECT_EQ(web->GetDlgCtrlID(), CDlgTradeDownload::kIdWeb);
    web->GetWindowRect(&rc);
    page->ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(60, 38, 510, 260));
    EXPECT_NE(web->GetPageUrl().Find(m_page), -1);
    const CRect my = page->MyTradeRect();
    // In the page's own coordinates the link ends 38 pixels from the right edge and 16 from the
    // bottom, at 532 and 324.
    EXPECT_EQ(my.right, 570 - 38);
    EXPECT_EQ(my.bottom, 340 - 16);
    Picture(dlg->m_hWnd, "trade_download_page.png");

    // the brokers' page calls the terminal: the frame hands the choice to this page
    EXPECT_TRUE(tradetest::PumpUntil([&] { return web->GetBrowserId() != -1; }, 60000));
    // Choice gives a complete JSON object, so it goes in as the value of params without quotes
    // around it. The call needs the browser's id, which stays -1 until the browser exists; hence
    // the long wait before it.
    const std::string call =
        R"({"id":"7","payload":{"command":"msg","content":"TradeAppDownload","params":)" + Choice("cc01") + "}}";
    // the page calls into the terminal as the session's bridge serves it
    m_pFrame->RegisterWebFunctions();
    // The last argument is the address the call came from. It lies below m_page, which is what
    // lets the choice through.
    CNativeCallDispatcher::Instance().HandleNativeCall(call, web->GetBrowserId(), qtstr::ToUtf8(m_page) + "index.html");
    // The new entry shows that the choice arrived. LastResult stays 0 while the download is
    // running, so the wait for a value other than 0 is the wait for its end, successful or not.
    EXPECT_TRUE(tradetest::PumpUntil([&] { return dlg->List().Apps().size() == 1; }, 30000));
    EXPECT_EQ(dlg->ShownPage(), 0);
    EXPECT_TRUE(tradetest::PumpUntil([&] { return dlg->LastResult(u"cc01") != 0; }, 30000));
    EXPECT_EQ(dlg->LastResult(u"cc01"), ETDInstalled);

    // "我的交易" shows the cards and adds nothing
    dlg->ShowPage(1);
    // The button messages are sent straight to the page in client coordinates, without moving the
    // pointer.
    const CPoint c = page->MyTradeRect().CenterPoint();
    page->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    page->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    EXPECT_TRUE(tradetest::PumpUntil([&] { return dlg->ShownPage() == 0; }));
    EXPECT_EQ(dlg->List().Apps().size(), 1u);

    // two choices while a download runs: two prompts, nothing added
    const std::string second = Choice("dd02"), third = Choice("ee03");
    // The messages below carry bare pointers to these strings. SendMessage returns only when the
    // page has handled them, so locals are enough; a posted message would need them to live
    // longer.
    const CString from = m_page + u"index.html";
    page->SendMessage(CDlgTradeDownload::kMsgTradeChoice, (WPARAM)second.c_str(), (LPARAM)from.GetString());
    // dd02 has started its download by the time SendMessage returns, so both choices of ee03 meet
    // a busy dialog.
    EXPECT_FALSE(dlg->IsDownloadIdle());
    Told().clear();
    page->SendMessage(CDlgTradeDownload::kMsgTradeChoice, (WPARAM)third.c_str(), (LPARAM)from.GetString());
    page->SendMessage(CDlgTradeDownload::kMsgTradeChoice, (WPARAM)third.c_str(), (LPARAM)from.GetString());
    // The prompts are awaited rather than expected at once, and the exact count below shows that
    // each refused choice gave one of its own.
    EXPECT_TRUE(tradetest::PumpUntil([&] { return Told().size() >= 2; }));
    EXPECT_EQ(std::count(Told().begin(), Told().end(), LgConvertTS(u"当前正在下载，请稍候...")), 2)
        << (Told().empty() ? std::string() : qtstr::ToUtf8(Told()[0]));
    // The two entries are cc01 and dd02; ee03 left nothing behind.
    EXPECT_EQ(dlg->List().Apps().size(), 2u);
    // The running download of dd02 must end before the dialog is destroyed further down.
    EXPECT_TRUE(tradetest::PumpUntil([&] { return dlg->IsDownloadIdle(); }, 30000));
    // the cards with their pictures and the logo fetched from the download server
    EXPECT_TRUE(tradetest::PumpUntil(
        [&] { return std::filesystem::exists(InstallDir() / "image" / "Broker" / "l.png"); }, 30000));
    qtest::PumpMessages(100);
    Picture(dlg->m_hWnd, "trade_setup_cards.png");
    dlg->DestroyWindow();
    return IDCANCEL;
  });
  // SendMessage returns after the runner has finished, so ran can be read right away and the
  // locals the runner refers to are still alive.
  m_pFrame->SendMessage(WM_COMMAND, 46913, 0);
  EXPECT_TRUE(ran);
}

TEST_F(TradeSettingFrame, AChosenProgramIsInstalledOnlyFromTheBrokersPageAndOnlyWhenTrusted) {
  bool ran = false;
  CMainFrame::SetDialogRunner([&](CDialog& d) -> INT_PTR {
    auto* dlg = dynamic_cast<CDlgTradeSetting*>(&d);
    if (!dlg || !dlg->Create(CDlgTradeSetting::IDD, m_pFrame)) return IDCANCEL;
    dlg->ShowWindow(SW_SHOW);
    ran = true;
    // no programs: the "more" card in the first slot
    EXPECT_EQ(dlg->CardRect(-1).TopLeft(), CPoint(8, 80));
    const std::string json = Choice("cc01");
    // The first refused address differs from the brokers' page only in its scheme, the second in
    // its host. Neither a matching host nor a matching path is enough alone.
    CString other = m_page;
    other.Replace(u"https://", u"http://");
    EXPECT_FALSE(dlg->OnTradeChoice(json, other));
    EXPECT_FALSE(dlg->OnTradeChoice(json, u"https://elsewhere.example.test/tradeset/"));
    EXPECT_TRUE(dlg->List().Apps().empty());
    // from the brokers' page, sent as the frame sends it
    const CString from = m_page + u"index.html";
    EXPECT_NE(dlg->GetDownloadPage(), nullptr);
    if (!dlg->GetDownloadPage()) return IDCANCEL;
    // The JSON travels as a UTF-8 pointer in WPARAM and the sender's address as a UTF-16 pointer
    // in LPARAM. The page and the list have already changed when the call returns; only the
    // download result has to be awaited.
    dlg->GetDownloadPage()->SendMessage(CDlgTradeDownload::kMsgTradeChoice, (WPARAM)json.c_str(),
                                        (LPARAM)from.GetString());
    EXPECT_EQ(dlg->ShownPage(), 0);
    EXPECT_EQ(dlg->List().Apps().size(), 1u);
    EXPECT_TRUE(tradetest::PumpUntil([&] { return dlg->LastResult(u"cc01") != 0; }, 30000));
    EXPECT_EQ(dlg->LastResult(u"cc01"), ETDInstalled);
    EXPECT_TRUE(!dlg->List().Apps().empty() && dlg->List().Apps()[0].isDownload);
    EXPECT_TRUE(dlg->IsDownloadIdle());
    // a package whose digest is not the trusted one is not unpacked
    const std::string bad = Choice("dd02");
    // True means the choice was taken up, not that it was installed: the digest is compared once
    // the package has arrived, and LastResult then tells the refusal.
    EXPECT_TRUE(dlg->OnTradeChoice(bad, from));
    EXPECT_TRUE(tradetest::PumpUntil([&] { return dlg->LastResult(u"dd02") != 0; }, 30000));
    EXPECT_EQ(dlg->LastResult(u"dd02"), ETDVerifyFailed);
    EXPECT_TRUE(dlg->IsDownloadIdle());
    for (const T_TradeAppInfo& a : dlg->List().Apps())
      if (a.shortcut == u"dd02") {
        // A refused package leaves its entry unmarked and creates no program folder, so nothing of
        // it could be started.
        EXPECT_FALSE(a.isDownload);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dlg->List().ProgramFolder(a).Str())));
      }
    // the broker's logo, fetched in the background, on both cards
    EXPECT_TRUE(tradetest::PumpUntil(
        [&] { return std::filesystem::exists(InstallDir() / "image" / "Broker" / "l.png"); }, 30000));
    // The logo file must be there and painted before the picture is taken, because the golden
    // image shows it on the cards.
    qtest::PumpMessages(100);
    dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    qtest::PumpMessages(50);
    const std::filesystem::path png = InstallDir() / "trade_settings.png";
    EXPECT_TRUE(QtSaveWindowImage(dlg->m_hWnd, png.u16string().c_str()));
    // A pixel comparison with the stored picture; the full redraw before it keeps half-painted
    // cards out of the image.
    EXPECT_TRUE(qtest::MatchesGolden(png, "term_trading/trade-settings"));
    if (const char* keep = std::getenv("QTERM_TRADE_PICTURES"))
      std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    dlg->DestroyWindow();
    return IDCANCEL;
  });
  m_pFrame->SendMessage(WM_COMMAND, 46913, 0);
  EXPECT_TRUE(ran);
  // only the installed program is kept in the user's list
  CTradeAppList list(m_pHarness->Center().GetUserName());
  // A fresh list reads what is on disk. During the dialog dd02 was chosen too, but its failed
  // check keeps it out of the saved file.
  ASSERT_TRUE(list.Load());
  ASSERT_EQ(list.Apps().size(), 1u);
  EXPECT_EQ(list.Apps()[0].shortcut, CString(u"cc01"));
}

TEST_F(TradeSettingFrame, TheSetupPageAndItsCardsAreWindowsWhoseButtonsShowHoverAndPress) {
  // Six programs are one more than a page holds, which is the smallest number that gives a second
  // page.
  InstallPrograms(6);
  bool ran = false;
  CMainFrame::SetDialogRunner([&](CDialog& d) -> INT_PTR {
    auto* dlg = dynamic_cast<CDlgTradeSetting*>(&d);
    if (!dlg || !dlg->Create(CDlgTradeSetting::IDD, m_pFrame)) return IDCANCEL;
    dlg->ShowWindow(SW_SHOW);
    ran = true;
    CDlgTradeSetup* page = dlg->GetSetupPage();
    EXPECT_TRUE(page && ::IsWindow(page->m_hWnd));
    if (!page || !::IsWindow(page->m_hWnd)) return IDCANCEL;
    EXPECT_EQ(::GetParent(page->m_hWnd), dlg->m_hWnd);
    CRect rc;
    page->GetWindowRect(&rc);
    dlg->ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(0, 60, 570, 400));
    EXPECT_TRUE(page->IsWindowVisible());
    // one card window per program, five on the first page in their slots, the "more" card after them
    EXPECT_EQ(page->List().Apps().size(), 6u);
    if (page->List().Apps().size() != 6u) return IDCANCEL;
    // Five places for programs; the sixth, at (378, 156), belongs to the "more" card. Columns are
    // 186 pixels apart for cards of 180, and the lower row starts 2 pixels further left, so the
    // places are listed rather than computed.
    const CPoint slots[] = {{8, 20}, {194, 20}, {380, 20}, {6, 156}, {192, 156}};
    for (int i = 0; i < 6; ++i) {
      CDlgTradeSettingData* card = page->Card(i);
      EXPECT_TRUE(card && ::IsWindow(card->m_hWnd)) << i;
      if (!card || !::IsWindow(card->m_hWnd)) return IDCANCEL;
      EXPECT_EQ(::GetParent(card->m_hWnd), page->m_hWnd);
      // The sixth card has its window from the start but stays hidden until its page is shown, so
      // its position is not checked yet.
      EXPECT_EQ(card->IsWindowVisible() != FALSE, i < 5) << i;
      if (i >= 5) continue;
      card->GetWindowRect(&rc);
      page->ScreenToClient(&rc);
      EXPECT_EQ(rc, CRect(slots[i], CSize(180, 116))) << i;
    }
    EXPECT_NE(page->MoreCard(), nullptr);
    if (!page->MoreCard()) return IDCANCEL;
    page->MoreCard()->GetWindowRect(&rc);
    page->ScreenToClient(&rc);
    EXPECT_EQ(rc.TopLeft(), CPoint(378, 156));
    EXPECT_TRUE(page->Card(0)->Info()->isDefault);
    // The default program has nothing to gain from "默认", so the button is off on its card and on
    // for the others.
    EXPECT_FALSE(page->Card(0)->Button(CDlgTradeSettingData::kIdDefault)->IsEnable());
    EXPECT_TRUE(page->Card(1)->Button(CDlgTradeSettingData::kIdDefault)->IsEnable());
    // what the download page may add: not a listed program (whatever its case), not an unsafe one
    EXPECT_TRUE(page->IsIdle());
    // p02 becomes P02 and must still count as the program already listed.
    T_TradeAppInfo again = page->List().Apps()[2];
    again.shortcut.MakeUpper();
    EXPECT_FALSE(page->AddTradeProgram(again));
    T_TradeAppInfo escape = again;
    // The shortcut serves as a folder name, as in zip/trade/cc01, so ".." would lead out of the
    // trade folder. The refusal must leave the list at six and start no download.
    escape.shortcut = u"..";
    EXPECT_FALSE(page->AddTradeProgram(escape));
    EXPECT_EQ(page->List().Apps().size(), 6u);
    EXPECT_TRUE(page->IsIdle());

    // "下一页" is the only page button that works on the first page
    CNCButton* prev = page->PageButton(CDlgTradeSetup::kIdPrev);
    CNCButton* next = page->PageButton(CDlgTradeSetup::kIdNext);
    EXPECT_TRUE(prev && next);
    if (!prev || !next) return IDCANCEL;
    EXPECT_EQ(next->GetRect(), CRect(502, 302, 562, 324));
    EXPECT_EQ(prev->GetRect(), CRect(434, 302, 494, 324));
    EXPECT_FALSE(prev->IsEnable());
    EXPECT_TRUE(next->IsEnable());
    // hovered and pressed looks of a card's "默认": the strip's frames 1 and 2
    CDlgTradeSettingData* card = page->Card(1);
    // Copied now, because making the program the default reorders the list and index 1 then means
    // another program.
    const CString chosen = page->List().Apps()[1].shortcut;
    CNCButton* def = card->Button(CDlgTradeSettingData::kIdDefault);
    // Three pixels inside the button's corner. The same point takes the pointer and is the pixel
    // that look() reads.
    const CPoint on = CDlgTradeSettingData::ButtonRect(CDlgTradeSettingData::kIdDefault).TopLeft() + CPoint(3, 3);
    // Repaints the card first, so the pixel returned belongs to the button's present state and not
    // to an earlier paint.
    const auto look = [&] {
      card->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      qtest::PumpMessages(10);
      return QtGetWindowPixel(card->m_hWnd, on.x, on.y);
    };
    // The pointer rests on the card but off the button, which gives the normal look to compare
    // with.
    Point(card, CPoint(20, 100));
    const COLORREF normal = look();
    Point(card, on);
    EXPECT_TRUE(def->IsHover());
    const COLORREF hover = look();
    Picture(dlg->m_hWnd, "trade_card_hover.png");
    Point(card, on, WM_LBUTTONDOWN);
    EXPECT_TRUE(def->IsPressed());
    const COLORREF pressed = look();
    Picture(dlg->m_hWnd, "trade_card_pressed.png");
    // All three pairs are compared: a pressed look that fell back to the normal one would still
    // differ from the hovered one.
    EXPECT_NE(normal, hover);
    EXPECT_NE(hover, pressed);
    EXPECT_NE(normal, pressed);
    // the release makes the card the default: it comes first, the old default gives up "默认"
    Point(card, on, WM_LBUTTONUP);
    // The new default moves to index 0 and pushes the old one to index 1, where its flag must be
    // cleared, so one default remains.
    EXPECT_TRUE(tradetest::PumpUntil([&] { return page->List().Apps()[0].shortcut == chosen; }));
    EXPECT_EQ(page->List().Apps()[0].isDefault, 1);
    EXPECT_EQ(page->List().Apps()[1].isDefault, 0);
    // the page buttons hover and press too; "下一页" shows the sixth card in the first slot
    Point(page, next->GetRect().CenterPoint());
    EXPECT_TRUE(next->IsHover());
    Point(page, next->GetRect().CenterPoint(), WM_LBUTTONDOWN);
    EXPECT_TRUE(next->IsPressed());
    Picture(dlg->m_hWnd, "trade_page_button_pressed.png");
    Point(page, next->GetRect().CenterPoint(), WM_LBUTTONUP);
    EXPECT_TRUE(tradetest::PumpUntil([&] { return page->PageIndex() == 1; }));
    EXPECT_TRUE(prev->IsEnable());
    EXPECT_FALSE(next->IsEnable());
    // Cards are numbered by program, not by place: index 5 is the first on page 1, since page 0
    // holds 0 to 4. It takes the first slot, and the "more" card follows in the second, at (194,
    // 20).
    page->Card(5)->GetWindowRect(&rc);
    page->ScreenToClient(&rc);
    EXPECT_TRUE(page->Card(5)->IsWindowVisible());
    EXPECT_EQ(rc.TopLeft(), CPoint(8, 20));
    EXPECT_FALSE(page->Card(0)->IsWindowVisible());
    page->MoreCard()->GetWindowRect(&rc);
    page->ScreenToClient(&rc);
    EXPECT_EQ(rc.TopLeft(), CPoint(194, 20));
    // the close button's looks, then its click ends the dialog
    CNCButton* close = dlg->CloseButton();
    // In the dialog's coordinates y = 16 lies in the caption, above the setup page, so the dialog
    // itself gets the pointer.
    Point(dlg, CPoint(555, 16));
    EXPECT_TRUE(close->IsHover());
    Point(dlg, CPoint(555, 16), WM_LBUTTONDOWN);
    EXPECT_TRUE(close->IsPressed());
    Picture(dlg->m_hWnd, "trade_close_pressed.png");
    dlg->DestroyWindow();
    return IDCANCEL;
  });
  m_pFrame->SendMessage(WM_COMMAND, 46913, 0);
  EXPECT_TRUE(ran);
  // the new default is what the list file keeps
  CTradeAppList list(m_pHarness->Center().GetUserName());
  // Loaded anew from disk, so this proves that the change of default was saved and did not live
  // only in the dialog's list.
  ASSERT_TRUE(list.Load());
  ASSERT_EQ(list.Apps().size(), 6u);
  EXPECT_EQ(list.Apps()[0].isDefault, 1);
  EXPECT_NE(list.Apps()[0].shortcut, CString(u"p00"));
}

TEST_F(TradeSettingFrame, TheDefaultProgramIsCheckedBeforeTheFrameStartsIt) {
  // The program's path is read below from this user's settings, so the user must be set before the
  // list is saved and the key is read. The instance is shared by the process, which is why the
  // name is cleared at the end.
  CEtcXmlConfig::Instance().SetUserName(m_pHarness->Center().GetUserName());
  CTradeAppList list(m_pHarness->Center().GetUserName());
  ASSERT_TRUE(list.Load());
  T_TradeAppInfo a;
  a.brokerName = u"澄川证券";
  a.shortcut = u"cc01";
  a.run = u"bin/order.sh";
  a.url = u"pack.zip";
  a.logo = u"l.png";
  ASSERT_TRUE(list.Add(a));
  // Marks the program as installed without a download, so the frame has a default to start and the
  // check is what decides.
  list.Apps()[0].isDownload = 1;
  ASSERT_TRUE(list.Save());
  // The program file does exist, so a refusal cannot come from a missing file.
  ASSERT_TRUE(qtest::WriteFile(std::filesystem::path(list.ProgramFile(list.Apps()[0]).Str()), "#!/bin/sh\n"));
  // the package on disk is not the trusted one
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "zip/trade/cc01/pack.zip", "changed"));
  CString stored;
  // Saving the list also stores the path of its only program under this key, although MakeDefault
  // was not called.
  ASSERT_TRUE(CEtcXmlConfig::Instance().ReadEtcConfig(u"TBWnd", u"trade", nullptr, stored));
  ASSERT_EQ(stored, list.ProgramFile(list.Apps()[0]));
  // A list of its own replaces the fixture's recorder. It is static because the lambda captures
  // nothing, and it is cleared because it keeps its texts when the test is repeated in one
  // process.
  static std::vector<CString> told;
  told.clear();
  SetMessageBoxFront([](const CString& text, const CString&, UINT, int) {
    told.push_back(text);
    return IDOK;
  });
  // This command starts the default program instead of opening the settings. The refusal comes
  // within the call, so exactly one message is expected without pumping.
  m_pFrame->SendMessage(WM_COMMAND, 46912, 0);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].Find(u"交易程序"), -1);
  EXPECT_EQ(told[0].Find(u"不存在"), -1);  // refused by the check, not missing
  CEtcXmlConfig::Instance().SetUserName(CString());
}

}  // namespace
