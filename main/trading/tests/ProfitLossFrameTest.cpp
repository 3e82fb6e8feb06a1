// The profit/loss book in the running frame: command 2319 opens it over the
// data centre logged in to the loopback quote server, it shows the user's
// book file, takes a transaction, follows the realtime price of a holding
// and writes the book back when it closes.
#include <filesystem>

#include "ScreenTextWindow.h"
#include "DlgProfitLoss.h"
#include "DlgProfitLossAdd.h"
#include "KeyBoardOldDlg.h"
#include "UtilTool.h"
#include "GoldenImage.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "QuoteServer.h"
#include "RealtimePrice.h"
#include "TempInstall.h"
#include "WindowPaint.h"

namespace {

class ProfitLossFrame : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    ASSERT_TRUE(m_Quotes.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_Quotes));
    SetMessageBoxFront([](const CString& text, const CString&, UINT, int) {
      s_asked.push_back(text);
      return IDYES;
    });
    s_asked.clear();
  }
  void TearDown() override {
    CMainFrame::SetDialogRunner(nullptr);
    CDlgProfitLoss::SetEntryRunner(nullptr);
    SetMessageBoxFront(nullptr);
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    MainFrameTest::TearDown();
  }
  // Opens the book through the frame's command and runs the body on the
  // shown dialog; the dialog then closes as the exit command closes it.
  void RunBook(UINT nCommand, const std::function<void(CDlgProfitLoss&)>& body) {
    bool ran = false;
    CMainFrame::SetDialogRunner([&](CDialog& d) -> INT_PTR {
      auto* book = dynamic_cast<CDlgProfitLoss*>(&d);
      if (!book || !book->Create(CDlgProfitLoss::IDD, m_pFrame)) return IDCANCEL;
      book->ShowWindow(SW_SHOW);
      body(*book);
      ran = true;
      book->DestroyWindow();
      return IDOK;
    });
    m_pFrame->SendMessage(WM_COMMAND, nCommand, 0);
    EXPECT_TRUE(ran);
  }
  CMerch* Merch(const char16_t* code) {
    CMerch* m = nullptr;
    m_pHarness->Center().GetMerchManager().FindMerch(code, m);
    return m;
  }
  void Picture(CDlgProfitLoss& book, const char* name) {
    book.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    qtest::PumpMessages(50);
    const std::filesystem::path png = InstallDir() / name;
    ASSERT_TRUE(QtSaveWindowImage(book.m_hWnd, png.u16string().c_str()));
    if (const char* keep = std::getenv("QTERM_TRADE_PICTURES"))
      std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  static inline std::vector<CString> s_asked;
  peers::QuoteServer m_Quotes;
};

TEST_F(ProfitLossFrame, TheBookOpensTakesATradeAndIsWrittenBack) {
  const std::filesystem::path file = std::filesystem::path(CDlgProfitLoss::BookPath().Str());
  ASSERT_FALSE(file.empty());
  CMerch* stock = Merch(u"600000");
  ASSERT_NE(stock, nullptr);
  // as the entry dialog writes it: the name the report shows (the market's
  // short name, not its full one)
  ASSERT_NE(stock->m_StrMerchDispName, stock->m_StrMerchName);
  const CString stockText =
      CString(u"600000(") + CUtilTool::GetInistance().GetMerchNameUseLanguage(*stock, EGMMDispFirst) + u")";
  CDlgProfitLoss::SetEntryRunner([&](CModleTransaction& r, bool bNew) {
    EXPECT_TRUE(bNew);
    r.ProductCode = stockText;
    r.StrDateTime = u"2026-03-05";
    r.StickNums = 500;
    r.BuyValue = 10;
    r.HandValue = 5;
    r.PayValue = 5005;
    return true;
  });
  RunBook(2319, [&](CDlgProfitLoss& book) {
    EXPECT_EQ(book.Transactions().GetRowCount(), 1);
    EXPECT_EQ(book.Holdings().GetItemText(0, 0), CString(u"商品代码"));
    Picture(book, "profit_loss_empty.png");
    EXPECT_TRUE(qtest::MatchesGolden(InstallDir() / "profit_loss_empty.png", "term_trading/profit-loss-empty"));
    book.SendMessage(WM_COMMAND, 63011, 0);
    ASSERT_EQ(book.Transactions().GetRowCount(), 2);
    EXPECT_EQ(book.Transactions().GetItemText(1, 0), stockText);
    EXPECT_EQ(book.Holdings().GetItemText(1, 1), CString(u"+500"));
    EXPECT_EQ(book.Holdings().GetItemText(1, 3), CString(u"10.01"));
    // the holding follows the quote server's price of its merch
    // the holding follows the realtime notices the frame hands on: a new price
    // of the quote server's market reaches the book's holdings and totals
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] {
      return stock->m_pRealtimePrice && stock->m_pRealtimePrice->m_fPriceNew > 0 &&
             book.Holdings().GetItemText(1, 4) != CString(u"10.00");
    }));
    EXPECT_NE(book.StatusBar().GetPaneText(0).Find(u"未平仓总市值："), -1);
    Picture(book, "profit_loss_trade.png");
    EXPECT_TRUE(book.IsModified());
  });
  ASSERT_TRUE(std::filesystem::exists(file));
  // read again on the next opening, from the left tool bar's item
  CDlgProfitLoss::SetEntryRunner(nullptr);
  // the market moved while the book was closed
  stock->m_pRealtimePrice->m_fPriceNew += 0.02f;
  RunBook(11011, [&](CDlgProfitLoss& book) {
    ASSERT_EQ(book.Transactions().GetRowCount(), 2);
    // the merch keeps its name across the restart
    EXPECT_EQ(book.Transactions().GetItemText(1, 0), stockText);
    EXPECT_EQ(book.Holdings().GetItemText(1, 0), stockText);
    EXPECT_EQ(book.Holdings().GetItemText(1, 1), CString(u"+500"));
    EXPECT_FALSE(book.IsModified());
    // the row and the status totals are of one price (the status had the
    // price the book was kept with, the row the market's)
    auto number = [](CString s) {
      s.Remove(u',');
      return std::atof(qtstr::ToUtf8(s).c_str());
    };
    auto total = [&](int pane) {
      const CString t = book.StatusBar().GetPaneText(pane);
      const int colon = t.Find(u"：");
      return colon < 0 ? -1e9 : number(t.Mid(colon + 1));
    };
    EXPECT_NEAR(total(0), number(book.Holdings().GetItemText(1, 5)), 0.01)
        << qtstr::ToUtf8(book.StatusBar().GetPaneText(0)) << " / " << qtstr::ToUtf8(book.Holdings().GetItemText(1, 5));
    EXPECT_NEAR(total(2), number(book.Holdings().GetItemText(1, 7)), 0.01)
        << qtstr::ToUtf8(book.StatusBar().GetPaneText(2)) << " / " << qtstr::ToUtf8(book.Holdings().GetItemText(1, 7));
  });
}

// Every header of the two shown grids reads whole: its text lies inside its column.
TEST_F(ProfitLossFrame, EveryHeaderFitsItsColumn) {
  qtest::TextRecording recording;
  RunBook(2319, [&](CDlgProfitLoss& book) {
    book.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    qtest::PumpMessages(50);
    for (CGridCtrl* g : std::initializer_list<CGridCtrl*>{&book.Holdings(), &book.Transactions()}) {
      const qtest::ScreenText shown = qtest::ReadScreenText(g->m_hWnd);
      for (int c = 0; c < g->GetColumnCount(); ++c) {
        const std::string title = qtstr::ToUtf8(g->GetItemText(0, c));
        CRect cell;
        if (title.find_first_not_of(' ') == std::string::npos || !g->GetCellRect(0, c, &cell)) continue;
        const qtest::T_ScreenItem* item = shown.Find(title);
        ASSERT_NE(item, nullptr) << title << "\n" << shown.Dump();
        // as wide as the text is in the grid's font, within the column
        CClientDC dc(g);
        CFont* old = dc.SelectObject(g->GetFont());
        const int whole = dc.GetTextExtent(g->GetItemText(0, c)).cx;
        dc.SelectObject(old);
        EXPECT_GE(item->right - item->left + 1, whole) << title << " is cut by its column";
        EXPECT_LE(item->right - item->left, cell.Width()) << title;
      }
    }
  });
}

TEST_F(ProfitLossFrame, AnOlderBookIsReplayedAndWrittenBackInTheCurrentLayout) {
  const std::filesystem::path file = std::filesystem::path(CDlgProfitLoss::BookPath().Str());
  std::filesystem::create_directories(file.parent_path());
  {
    CFile f(CDlgProfitLoss::BookPath(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    CBookWriter w(f);
    w.Int32(1);
    w.Text(u"ZQX77");
    w.Text(u"2019-01-02");
    w.Byte(1);  // a sell of 100 at 10, fee 0.5 x 10
    w.Int32(100);
    for (float v : {10.f, 0.5f, 0.05f, 0.f, 0.f}) w.Float32(v);
    w.Text(u"");
    w.Int32(-1);
    w.Text(u"{00000000-0000-0000-0000-0000000000AA}");
    w.Int32(0);  // no holdings: the replay makes them
    w.Int32(0);
  }
  RunBook(2319, [&](CDlgProfitLoss& book) {
    EXPECT_TRUE(book.IsModified());
    ASSERT_EQ(book.Transactions().GetRowCount(), 2);
    EXPECT_EQ(book.Transactions().GetItemText(1, 6), CString(u"5.00"));
    EXPECT_EQ(book.Transactions().GetItemText(1, 8), CString(u"995.00"));
    EXPECT_EQ(book.Holdings().GetItemText(1, 1), CString(u"-100"));
    EXPECT_EQ(book.Holdings().GetItemText(1, 3), CString(u"9.95"));
  });
  // written back in the current layout
  CGridCtrlTransaction t;
  CGridCtrlHoldings h;
  CGridCtrlProfitLoss p;
  E_BookLayout layout = E_BookLayout::Older;
  ASSERT_EQ(ReadBookFile(CDlgProfitLoss::BookPath(), {*t.GetTable(), *h.GetTable(), *p.GetTable()}, layout),
            E_BookRead::Loaded);
  EXPECT_EQ(layout, E_BookLayout::Current);
  EXPECT_EQ(h.GetTable()->GetModleCount(), 1);
}

TEST_F(ProfitLossFrame, AnUnreadableBookIsKeptAsideAndToldOf) {
  const std::filesystem::path file = std::filesystem::path(CDlgProfitLoss::BookPath().Str());
  ASSERT_TRUE(qtest::WriteFile(file, std::string("\xff\xff\xff\x7fnot a book", 14)));
  RunBook(2319, [&](CDlgProfitLoss& book) { EXPECT_EQ(book.Transactions().GetRowCount(), 1); });
  ASSERT_EQ(s_asked.size(), 1u);
  EXPECT_NE(s_asked[0].Find(u".unreadable"), -1);
  bool ok = false;
  EXPECT_EQ(qtest::ReadFile(file.string() + ".unreadable", &ok), std::string("\xff\xff\xff\x7fnot a book", 14));
  EXPECT_TRUE(ok);
}

TEST_F(ProfitLossFrame, DeletingAsksForTheRowsAndTheMenuFollowsTheSelection) {
  int n = 0;
  CDlgProfitLoss::SetEntryRunner([&](CModleTransaction& r, bool) {
    r.ProductCode = u"510050";
    r.StickNums = 100 * ++n;
    r.BuyValue = 1.5;
    r.PayValue = r.StickNums * 1.5;
    return true;
  });
  RunBook(2319, [&](CDlgProfitLoss& book) {
    book.SendMessage(WM_COMMAND, 63011, 0);
    book.SendMessage(WM_COMMAND, 63011, 0);
    CGridCtrlTransaction& g = book.Transactions();
    ASSERT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(g.GetItemText(1, 4), CString(u"1.500"));  // the fund's three decimals
    HMENU edit = ::GetSubMenu(::GetMenu(book.m_hWnd), 1);
    book.SendMessage(WM_INITMENUPOPUP, (WPARAM)edit, 1);
    EXPECT_TRUE(::GetMenuState(edit, 63012, MF_BYCOMMAND) & MF_GRAYED);
    g.SetSelectedRange(1, 0, 2, 2);
    book.SendMessage(WM_INITMENUPOPUP, (WPARAM)edit, 1);
    EXPECT_FALSE(::GetMenuState(edit, 63012, MF_BYCOMMAND) & MF_GRAYED);
    book.SendMessage(WM_COMMAND, 63012, 0);
    ASSERT_EQ(s_asked.size(), 1u);
    EXPECT_NE(s_asked[0].Find(u"2"), -1);
    EXPECT_EQ(g.GetRowCount(), 1);
    EXPECT_EQ(book.Holdings().GetRowCount(), 1);
  });
}

TEST_F(ProfitLossFrame, TypingAMerchOpensTheListSpiritWhoseChoiceFillsTheEntry) {
  CMerch* stock = Merch(u"600000");
  ASSERT_NE(stock, nullptr);
  // the merchs' entries of the keyboard spirit, as the logged-in terminal has them
  CArray<CHotKey, CHotKey&>& keys = m_pFrame->GetHotKeys();
  keys.RemoveAll();
  m_pHarness->Center().BuildMerchHotKeys(keys);
  ASSERT_GT(keys.GetSize(), 0);
  bool entered = false;
  CDlgProfitLoss::SetEntryRunner([&](CModleTransaction& r, bool bNew) {
    CDlgProfitLossAdd dlg(m_pFrame);
    dlg.SetTransaction(&r);
    if (!dlg.Create(CDlgProfitLossAdd::IDD, m_pFrame)) return false;
    dlg.ShowWindow(SW_SHOW);
    CWnd* edit = dlg.GetDlgItem(817);
    EXPECT_NE(edit, nullptr);
    if (!edit) return false;
    edit->SetFocus();
    EXPECT_EQ(CDlgProfitLossAdd::ListSpirit(), nullptr);
    MSG down{dlg.m_hWnd, WM_KEYDOWN, VK_DOWN, 0};
    edit->SetWindowText(u"6000");
    CKeyBoardOldDlg* spirit = CDlgProfitLossAdd::ListSpirit();
    EXPECT_NE(spirit, nullptr);
    if (!spirit) return false;
    EXPECT_EQ(m_pFrame->GetKeySpiritTargetWnd(), &dlg);
    // below the merch field, and the typed text searched
    CRect re, rs;
    edit->GetWindowRect(&re);
    spirit->GetWindowRect(&rs);
    EXPECT_EQ(rs.top, re.bottom);
    EXPECT_EQ(rs.left, re.left);
    EXPECT_GT(spirit->GetShownEntries().GetSize(), 0);
    int pick = -1;
    for (INT_PTR i = 0; i < spirit->GetShownEntries().GetSize(); ++i)
      if (spirit->GetShownEntries()[i].m_StrKey == u"600000") pick = (int)i;
    EXPECT_GE(pick, 0);
    // Up and Down go to the spirit's list while it is open
    const int before = spirit->GetList().GetCurSel();
    EXPECT_TRUE(dlg.PreTranslateMessage(&down));
    EXPECT_NE(spirit->GetList().GetCurSel(), before);
    spirit->GetList().SetCurSel(pick);
    MSG enter{dlg.m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    dlg.PreTranslateMessage(&enter);
    EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return dlg.MerchText().Find(u"600000(") == 0; }));
    EXPECT_EQ(dlg.MerchText(),
              CString(u"600000(") + CUtilTool::GetInistance().GetMerchNameUseLanguage(*stock, EGMMDispFirst) + u")");
    EXPECT_EQ(dlg.MarketId(), stock->m_iMarketId);
    // the price: the quote's, or asked for and filled when it comes
    EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return dlg.Price() > 0; }, 30000));
    EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return CDlgProfitLossAdd::ListSpirit() == nullptr; }));
    EXPECT_NE(m_pFrame->GetKeySpiritTargetWnd(), &dlg);
    // an entry that is not a merch is dropped
    auto* other = new CHotKey;
    other->m_eHotKeyType = EHKTCount;
    other->m_StrKey = u"000001";
    dlg.SendMessage(CDlgProfitLossAdd::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(other), 0);
    EXPECT_EQ(dlg.MerchText().Find(u"600000("), 0);
    // Escape closes a spirit that is open and leaves the dialog
    edit->SetWindowText(u"0000");
    EXPECT_NE(CDlgProfitLossAdd::ListSpirit(), nullptr);
    MSG escape{dlg.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(dlg.PreTranslateMessage(&escape));
    EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return CDlgProfitLossAdd::ListSpirit() == nullptr; }));
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    entered = true;
    dlg.DestroyWindow();
    return false;
  });
  RunBook(2319, [&](CDlgProfitLoss& book) { book.SendMessage(WM_COMMAND, 63011, 0); });
  EXPECT_TRUE(entered);
}

}  // namespace
