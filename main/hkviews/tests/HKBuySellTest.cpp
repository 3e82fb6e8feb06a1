// The broker queue panel and the broker buy/sell data view in the running
// frame over the loopback quote server: their cells, the update throttle on
// the layer's clock, the broker menu and its commands, the broker window and
// the number/name toggle, and the data view's broker mode.
#include "BrokerQueue.h"
#include "Clock.h"
#include "DlgBuySellBrokerData.h"
#include "FavBrokerManager.h"
#include "GoldenImage.h"
#include "GridCtrl.h"
#include "HKTestSupport.h"
#include "IoViewHKBuySellData.h"
#include "IoViewBigLucky.h"
#include "IoViewHKBuySellInfo.h"
#include "PgfManager.h"
#include "QintorView.h"
#include "Merch.h"
#include "RealtimeLevel2.h"
#include "RealtimePrice.h"
#include "ScreenTextWindow.h"
#include "XTipWnd.h"

namespace {

using peers::SimQueueItem;

class HKBuySell : public hktest::HKFrame {
 protected:
  void TearDown() override {
    hkbroker::SetMenuRunner(nullptr);
    hkbroker::SetDialogRunner(nullptr);
    HKFrame::TearDown();
  }
  // The panel over 00001 once its queue holds the given bid side.
  CIoViewHKBuySellInfo* Panel(const std::vector<SimQueueItem>& bid) {
    m_server.Market().SetLevel2(SimIndex("00001"), 0, bid);
    auto* v = OpenByCommand<CIoViewHKBuySellInfo>(33365);
    if (!v) return nullptr;
    CMerch* m = Merch(u"00001");
    if (!Until([&] { return v->GetCurrentMerch() == m; })) return nullptr;
    v->RequestViewData();
    const int first = bid.empty() ? 0 : (bid[0].kind ? -1 : bid[0].broker);
    if (!Until([&] {
          return v->GetBrokerGrid().GetItemData(0, 0) == first && v->GetPriceGrid().GetItemText(0, 2) != u"";
        }))
      return nullptr;
    return v;
  }
  // Right-clicks a cell; the menu's texts, and the command the runner answers.
  std::vector<CString> RightClick(CIoViewBase* v, CGridCtrl& grid, int row, int col, UINT answer) {
    std::vector<CString> texts;
    hkbroker::SetMenuRunner([&](CMenu& menu, CPoint, CWnd*) {
      const std::vector<CString> shown = hktest::MenuTexts(menu, hktest::Checked::Unmarked);
      texts.insert(texts.end(), shown.begin(), shown.end());
      return answer;
    });
    CRect rc;
    grid.GetCellRect(row, col, &rc);
    MSG msg{};
    msg.hwnd = grid.m_hWnd;
    msg.message = WM_RBUTTONDOWN;
    msg.lParam = MAKELPARAM(rc.left + 3, rc.top + 3);
    EXPECT_TRUE(v->PreTranslateMessage(&msg));
    mftest::Pump(20);
    hkbroker::SetMenuRunner(nullptr);
    return texts;
  }
  static bool Has(const std::vector<CString>& v, const CString& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

TEST_F(HKBuySell, ThePanelShowsBrokerNumbersSpreadMarkersAndEmptiedCells) {
  CIoViewHKBuySellInfo* v = Panel({{1234, 0}, {5678, 0}, {9, 0}, {1, 1}});
  ASSERT_NE(v, nullptr);
  CGridCtrl& g = v->GetBrokerGrid();
  const struct {
    int row, col;
    const char16_t* text;
    LPARAM data;
  } cells[] = {{0, 0, u"1234", 1234}, {1, 0, u"5678", 5678}, {2, 0, u"0009", 9}, {3, 0, u"-1s", -1},
               {4, 0, u"", 0},        {0, 1, u"", 0},        {4, 1, u"", 0}};
  for (const auto& c : cells) {
    EXPECT_EQ(g.GetItemText(c.row, c.col), c.text) << c.row << "," << c.col;
    EXPECT_EQ(g.GetItemData(c.row, c.col), c.data) << c.row << "," << c.col;
  }
  // the ask side carries two blanks after its texts
  const CString ask = g.GetItemText(0, 2);
  EXPECT_EQ(ask.Right(2), u"  ");
  // the levels: their numbers and their volumes
  EXPECT_EQ(v->GetPriceGrid().GetItemText(0, 0), u"1");
  EXPECT_EQ(v->GetPriceGrid().GetItemText(9, 3), u"10");
  // order counts: three digits as soon as one count passes 99
  EXPECT_EQ(CIoViewHKBuySellInfo::FormatOrderCount(5, 3), u"     5");
  EXPECT_EQ(CIoViewHKBuySellInfo::FormatOrderCount(5, 2), u"   5");
  EXPECT_EQ(CIoViewHKBuySellInfo::FormatOrderCount(100, 3), u" 100");
  EXPECT_EQ(CIoViewHKBuySellInfo::FormatOrderCount(0, 2), u"     ");
  EXPECT_EQ(CIoViewHKBuySellInfo::FormatOrderCount(0, 3), u"       ");
  EXPECT_EQ(CIoViewHKBuySellInfo::FormatOrderCount(-4, 4), u"");
  SavePicture(v, "hkviews_buy_sell_info.png");
  // the queue's prices are shown without a sign, above the previous close as below it
  CMerch* six = Merch(u"00006");
  ASSERT_NE(six, nullptr);
  v->OnVDataMerchChanged(six->m_iMarketId, six->m_StrMerchCode, six);
  v->RequestViewData();
  auto above = [&] {
    const CRealtimePrice* q = six->m_pRealtimePrice;
    int n = 0;
    for (int i = 0; q && i < 10; ++i)
      n += q->m_astSellLevels[i].m_fPrice > q->m_fPricePrevClose && q->m_fPricePrevClose > 0.f;
    return n > 0 && v->GetPriceGrid().GetItemText(0, 4) != u"";
  };
  ASSERT_TRUE(Until(above)) << "an ask above the previous close";
  v->FillPriceGrid(1);
  qtest::TextRecording recording;
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const qtest::ScreenText shown = qtest::ReadScreenText(v->GetPriceGrid().m_hWnd);
  int prices = 0;
  for (const qtest::T_ScreenItem& item : shown.Items()) {
    prices += item.text.find('.') != std::string::npos;
    EXPECT_TRUE(item.text.empty() || (item.text[0] != '+' && item.text[0] != '-')) << item.text;
  }
  EXPECT_GE(prices, 10) << shown.Dump();
}

TEST_F(HKBuySell, PushesInABurstRefreshAtOnceAndOnceMoreAQuarterSecondLater) {
  CIoViewHKBuySellInfo* v = Panel({{1001, 0}, {1, 1}});
  ASSERT_NE(v, nullptr);
  // only the test's pushes reach the view, and time moves only as the test moves it
  m_pHarness->Center().RemoveViewListener(v);
  qtclock::SetSpeed(0.0001);
  CMerch* m = Merch(u"00001");
  v->ResetPriceDeferral();  // from an idle throttle, whatever the server pushed before
  const int before = v->GetPriceFills();
  v->OnVDataRealtimePricePush(m, nullptr);
  EXPECT_EQ(v->GetPriceFills(), before + 1);
  qtclock::Advance(100);
  v->OnVDataRealtimePricePush(m, nullptr);
  EXPECT_EQ(v->GetPriceFills(), before + 1);
  EXPECT_TRUE(v->IsPriceDeferralPending());
  qtclock::Advance(50);
  v->OnVDataRealtimePricePush(m, nullptr);  // arms nothing new
  qtclock::Advance(120);
  mftest::Pump(10);
  EXPECT_EQ(v->GetPriceFills(), before + 1) << "the replay waits its 250 ms";
  qtclock::Advance(200);
  ASSERT_TRUE(Until([&] { return v->GetPriceFills() == before + 2; }));
  EXPECT_FALSE(v->IsPriceDeferralPending());
}

TEST_F(HKBuySell, TheBrokerMenuFollowsAndUnfollowsAndColoursTheCells) {
  CIoViewHKBuySellInfo* v = Panel({{1001, 0}, {2112, 0}, {1, 1}});
  ASSERT_NE(v, nullptr);
  CMerch* a = Merch(u"00001");
  CGridCtrl& g = v->GetBrokerGrid();

  std::vector<CString> texts = RightClick(v, g, 4, 1, 0);
  EXPECT_TRUE(Has(texts, u"关注[_]")) << "an empty cell's menu";
  EXPECT_TRUE(Has(texts, u"显示经纪名称(&K)"));
  EXPECT_TRUE(Has(texts, u"颜色"));
  // choosing it for an empty cell does nothing
  RightClick(v, g, 4, 1, hkbroker::kFollowCommand);
  EXPECT_TRUE(CFavBrokerManager::Instance()->GetAllFavBrokers().empty());

  texts = RightClick(v, g, 0, 0, hkbroker::kFollowCommand);
  EXPECT_TRUE(Has(texts, u"关注[松禾证券]"));
  T_FavBroker fav;
  ASSERT_TRUE(CFavBrokerManager::Instance()->FindFavBroker(a, u"松禾证券", fav));
  EXPECT_EQ(fav.m_clrBroker, 0x00B35F36u);
  EXPECT_EQ(g.GetItemBkColour(0, 0), 0x00B35F36u);
  EXPECT_NE(g.GetItemBkColour(1, 0), 0x00B35F36u);
  // not marked on another merch
  EXPECT_TRUE(CFavBrokerManager::Instance()->GetBrokerColors(Merch(u"00002")).empty());

  texts = RightClick(v, g, 0, 0, hkbroker::kFollowCommand);
  EXPECT_TRUE(Has(texts, u"取消关注[松禾证券]"));
  EXPECT_FALSE(CFavBrokerManager::Instance()->FindFavBroker(a, u"松禾证券", fav));
  EXPECT_NE(g.GetItemBkColour(0, 0), 0x00B35F36u);

  // the colour entry opens the favourite-broker dialog
  int dialogs = 0;
  hkbroker::SetDialogRunner([&](CDialog&) {
    ++dialogs;
    return static_cast<INT_PTR>(IDCANCEL);
  });
  RightClick(v, g, 0, 0, hkbroker::kColourCommand);
  EXPECT_EQ(dialogs, 1);
}

// The tip of the broker cell under the pointer is gone once the broker menu
// opened on that cell closes.
TEST_F(HKBuySell, ACellsTipDoesNotOutliveTheBrokerMenu) {
  CIoViewHKBuySellInfo* v = Panel({{1001, 0}, {2112, 0}, {1, 1}});
  ASSERT_NE(v, nullptr);
  CGridCtrl& g = v->GetBrokerGrid();
  auto tipShown = [] {
    bool shown = false;
    ::EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
          if (dynamic_cast<CXTipWnd*>(CWnd::FromHandlePermanent(h)) && ::IsWindowVisible(h))
            *reinterpret_cast<bool*>(p) = true;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
  };
  CRect rc;
  g.GetCellRect(0, 0, &rc);
  // the pointer rests on the broker's cell until its tip shows, then the right click there opens the menu
  g.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
  bool shown = false;
  for (int i = 0; i < 20 && !shown; ++i) {
    qtclock::Advance(100);
    mftest::Pump(20);
    shown = tipShown();
  }
  ASSERT_TRUE(shown) << "no tip over the broker's cell";
  hkbroker::SetMenuRunner([&](CMenu&, CPoint, CWnd*) -> UINT {
    qtclock::Advance(300);  // the menu's own loop
    mftest::Pump(20);
    return 0;
  });
  MSG msg{};
  msg.hwnd = g.m_hWnd;
  msg.message = WM_RBUTTONDOWN;
  msg.lParam = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);
  EXPECT_TRUE(v->PreTranslateMessage(&msg));
  hkbroker::SetMenuRunner(nullptr);
  for (int i = 0; i < 5; ++i) {
    qtclock::Advance(100);
    mftest::Pump(20);
  }
  EXPECT_FALSE(tipShown()) << "the cell's tip stayed after the menu";
}

// Where the broker window is at the moment it is shown (a window manager maps
// it there and may keep it there): centred on the frame already.
std::vector<CRect> g_brokerShownAt;
LRESULT CALLBACK RecordBrokerShown(int code, WPARAM wParam, LPARAM lParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && m && m->message == WM_WINDOWPOSCHANGED) {
    const auto* wp = reinterpret_cast<const WINDOWPOS*>(m->lParam);
    if (wp && (wp->flags & SWP_SHOWWINDOW) && dynamic_cast<CDlgBuySellBrokerData*>(CWnd::FromHandlePermanent(m->hwnd)))
      g_brokerShownAt.emplace_back(wp->x, wp->y, wp->x + wp->cx, wp->y + wp->cy);
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(HKBuySell, TheBrokerWindowIsShownWhereItIsCentred) {
  CIoViewHKBuySellInfo* v = Panel({{1001, 0}, {1, 1}});
  ASSERT_NE(v, nullptr);
  g_brokerShownAt.clear();
  HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &RecordBrokerShown, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  v->SendMessage(WM_COMMAND, CIoViewHKBuySellInfo::kButtonId, 0);
  mftest::Pump();
  ::UnhookWindowsHookEx(hook);
  CWnd* dlg = m_pFrame->GetBuySellBrokerDlg();
  ASSERT_TRUE(dlg && dlg->IsWindowVisible());
  CRect now;
  dlg->GetWindowRect(&now);
  ASSERT_FALSE(g_brokerShownAt.empty());
  EXPECT_EQ(g_brokerShownAt.front(), now)
      << "shown at " << g_brokerShownAt.front().left << "," << g_brokerShownAt.front().top << ", then moved to "
      << now.left << "," << now.top;
}

TEST_F(HKBuySell, TheBrokerWindowOpensOverTheFrameAndTheNameCommandFlipsBothViews) {
  CIoViewHKBuySellInfo* v = Panel({{1001, 0}, {1, 1}});
  ASSERT_NE(v, nullptr);
  // a frame less than 800 high and 1400 wide
  EXPECT_EQ(CIoViewHKBuySellInfo::BrokerWindowRect(CRect(0, 0, 1200, 700)), CRect(200, 200, 1100, 650));
  EXPECT_EQ(CIoViewHKBuySellInfo::BrokerWindowRect(CRect(0, 0, 1600, 900)), CRect(100, 300, 1000, 1200));
  v->SendMessage(WM_COMMAND, CIoViewHKBuySellInfo::kButtonId, 0);
  mftest::Pump();
  auto* dlg = dynamic_cast<CDlgBuySellBrokerData*>(m_pFrame->GetBuySellBrokerDlg());
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(dlg->IsWindowVisible());
  CIoViewHKBuySellData* data = dlg->GetView();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(Until(
      [&] { return data->GetCurrentMerch() == Merch(u"00001") && data->GetQueueGrid().GetItemText(0, 0) == u"1001"; }));
  CRect client, view;
  dlg->GetClientRect(&client);
  data->GetWindowRect(&view);
  EXPECT_EQ(view.Width(), client.Width()) << "the view fills the window";

  // 63046 with the panel active and the window shown flips both
  ASSERT_EQ(m_pFrame->GetActiveIoView(), v);
  m_pFrame->SendMessage(WM_COMMAND, hkbroker::kShowNameCommand, 0);
  mftest::Pump();
  EXPECT_EQ(v->IsShowBrokerNumber(), 0);
  EXPECT_EQ(data->IsShowBrokerNumber(), 0);
  EXPECT_EQ(v->GetBrokerGrid().GetItemText(0, 0), u"松禾证券");
  EXPECT_EQ(data->GetQueueGrid().GetItemText(0, 0), u"松禾证券");
  EXPECT_EQ(v->GetBrokerGrid().GetCell(0, 0)->GetTipText(), CString(u"1001"));
  SavePicture(dlg, "hkviews_broker_window.png");
}

// Shown again, the data view paints its title and its two headings whether or not its
// background is erased first.
TEST_F(HKBuySell, TheDataViewsCaptionsArePartOfItsPaint) {
  auto* v = OpenByCommand<CIoViewHKBuySellData>(33418);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Until([&] { return v->GetCurrentMerch() == Merch(u"00001"); }));
  qtest::TextRecording recording;
  v->ShowWindow(SW_HIDE);
  mftest::Pump(5);
  v->ShowWindow(SW_SHOW);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
  const qtest::ScreenText shown = qtest::ReadScreenText(v->m_hWnd);
  for (const CString& caption : {v->GetTitleText(), CString(u"买盘经纪"), CString(u"卖盘经纪")})
    EXPECT_NE(shown.Find(qtstr::ToUtf8(caption)), nullptr) << qtstr::ToUtf8(caption) << "\n" << shown.Dump();
}

TEST_F(HKBuySell, TheDataViewFillsFortyPlacesAndListsABrokersStocksByPolling) {
  std::vector<SimQueueItem> bid;
  for (int i = 0; i < 25; ++i) bid.push_back({static_cast<uint16_t>(1001 + (i % 2) * 1111), 0});
  bid.push_back({1, 1});
  m_server.Market().SetLevel2(SimIndex("00001"), 0, bid);
  // broker 3223 stands three times in the bid queue of 00007
  m_server.Market().SetLevel2(SimIndex("00007"), 0, {{3223, 0}, {3223, 0}, {1, 1}, {3223, 0}});
  auto* v = OpenByCommand<CIoViewHKBuySellData>(33418);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Until([&] { return v->GetCurrentMerch() == Merch(u"00001"); }));
  v->RequestViewData();
  CGridCtrl& q = v->GetQueueGrid();
  ASSERT_TRUE(Until([&] { return q.GetItemData(5, 1) == -1; }));
  for (int r = 0; r < 20; ++r) EXPECT_EQ(q.GetItemData(r, 0), 1001 + (r % 2) * 1111) << r;
  for (int r = 0; r < 5; ++r) EXPECT_EQ(q.GetItemData(r, 1), 1001 + ((20 + r) % 2) * 1111) << r;
  EXPECT_EQ(q.GetItemText(5, 1), u"-1s");
  EXPECT_EQ(q.GetItemText(6, 1), u"");
  EXPECT_EQ(q.GetItemData(6, 1), 0);
  EXPECT_EQ(q.GetItemText(0, 2).IsEmpty(), false) << "the ask side is the peer's own";
  EXPECT_EQ(v->GetTitleText().Left(1), u"[");
  // under the title the halves are headed, each in its side's colour
  auto headedInColour = [&](const char* picture) {
    CString buyText, sellText;
    CRect buyAt, sellAt;
    v->GetHeadings(buyText, sellText, buyAt, sellAt);
    SavePicture(v, picture);
    qtest::RgbaImage img;
    if (!qtest::ReadPng(PictureDir() / picture, &img)) return std::pair(CString(u"?"), CString(u"?"));
    auto inked = [&](const CRect& r, COLORREF c) {
      int n = 0;
      for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(img.height, r.bottom); ++y)
        for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(img.width, r.right); ++x) {
          const uint8_t* p = img.At(x, y);
          n += p[0] == GetRValue(c) && p[1] == GetGValue(c) && p[2] == GetBValue(c);
        }
      return n;
    };
    EXPECT_GT(inked(buyAt, v->GetIoViewColor(ESCBuyBrokerage)), 20) << picture;
    EXPECT_GT(inked(sellAt, v->GetIoViewColor(ESCSellBrokerage)), 20) << picture;
    EXPECT_GE(buyAt.top, v->GetTitleRect().top + v->GetLineHeight()) << "below the title's line";
    return std::pair(buyText, sellText);
  };
  EXPECT_EQ(headedInColour("hkviews_buy_sell_data_queue.png"), std::pair(CString(u"买盘经纪"), CString(u"卖盘经纪")));

  // broker mode polls every 3 s, only while it lasts
  qtclock::SetSpeed(0.0001);
  const int before = m_server.RequestCount(210);
  v->ShowBrokerStocks(3223);
  ASSERT_TRUE(Until([&] { return v->GetBuyStockGrid().GetItemText(0, 0) != u""; }));
  EXPECT_EQ(v->GetBrokerMode(), 1);
  // the stocks whose bid queues hold the broker, 00007 three times among them
  CGridCtrl& buy = v->GetBuyStockGrid();
  int row = -1, col = -1;
  for (int c = 0; c < buy.GetColumnCount() && row < 0; ++c)
    for (int r = 0; r < buy.GetRowCount(); ++r)
      if (buy.GetItemText(r, c) == u"00007-3") {
        row = r;
        col = c;
        break;
      }
  ASSERT_GE(row, 0) << "00007-3 is listed";
  EXPECT_EQ(buy.GetItemData(row, col), 2002);
  EXPECT_EQ(v->GetTitleText(), u"[3223 - 澄湖经纪]");
  qtclock::Advance(3100);
  ASSERT_TRUE(Until([&] { return m_server.RequestCount(210) >= before + 2; }));
  EXPECT_EQ(headedInColour("hkviews_buy_sell_data_broker.png"), std::pair(CString(u"买盘股票"), CString(u"卖盘股票")));

  // a double click on the stock goes back to its queues (the code, not the text with its count)
  NM_GRIDVIEW nm{};
  nm.hdr.hwndFrom = v->GetBuyStockGrid().m_hWnd;
  nm.hdr.idFrom = CIoViewHKBuySellData::kBuyStockGridId;
  nm.hdr.code = NM_DBLCLK;
  nm.iRow = row;
  nm.iColumn = col;
  v->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(v->GetBrokerMode(), 0);
  EXPECT_EQ(v->GetCurrentMerch(), Merch(u"00007"));
  const int after = m_server.RequestCount(210);
  qtclock::Advance(7000);
  mftest::Pump(50);
  EXPECT_EQ(m_server.RequestCount(210), after) << "no polling outside broker mode";

  // a broker the table does not describe: empty lists, and the emptied cells forget their stocks
  v->ShowBrokerStocks(9999);
  EXPECT_EQ(buy.GetItemText(row, col), u"");
  EXPECT_EQ(buy.GetItemData(row, col), 0);
  v->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(v->GetBrokerMode(), 1) << "a double click on an emptied cell does nothing";
}

}  // namespace

namespace {

class HKPaneRestart : public HKBuySell {
 protected:
  template <class T>
  static T* Find(CQintorView* pane) {
    return LastViewIn<T>(pane);
  }
};

// A pane's contents written and read back as a restart reads its page: every
// content comes back, in order, and the broker queue panel shown again draws
// its captions and fills its cells.
TEST_F(HKPaneRestart, APanesContentsComeBackWholeAndThePanelDrawsItsCaptions) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CQintorView* pane = PaneOf(page);
  ASSERT_NE(pane, nullptr);
  for (UINT cmd : {33379u, 33418u, 33365u}) {
    m_pFrame->SendMessage(WM_COMMAND, cmd, 0);
    mftest::Pump();
  }
  CIoViewManager& before = pane->GetManager();
  ASSERT_EQ(before.GetViewCount(), 3);
  std::vector<CString> types;
  for (int i = 0; i < before.GetViewCount(); ++i) types.push_back(before.GetView(i)->GetXmlTypeName());
  const int current = before.GetCurTab();
  const std::string xml = qtstr::ToUtf8(before.ToXml());

  CMPIChildFrame* again = OpenPage(1);
  ASSERT_NE(again, nullptr);
  CQintorView* pane2 = PaneOf(again);
  ASSERT_NE(pane2, nullptr);
  TiXmlDocument doc;
  doc.Parse(xml.c_str());
  ASSERT_NE(doc.RootElement(), nullptr) << xml;
  ASSERT_TRUE(pane2->GetManager().FromXml(doc.RootElement())) << xml;
  mftest::Pump();
  CIoViewManager& after = pane2->GetManager();
  ASSERT_EQ(after.GetViewCount(), 3) << xml;
  for (int i = 0; i < after.GetViewCount(); ++i) EXPECT_EQ(after.GetView(i)->GetXmlTypeName(), types[i]) << i;
  EXPECT_EQ(after.GetCurTab(), current);

  auto* info = Find<CIoViewHKBuySellInfo>(pane2);
  ASSERT_NE(info, nullptr);
  after.SetCurTab(after.FindView(info));
  after.ShowCurrentTabView();
  mftest::Pump();
  ASSERT_TRUE(Until([&] { return info->GetCurrentMerch() && info->GetBrokerGrid().GetItemText(0, 0) != u""; }))
      << "the restored panel's broker cells stayed empty";
  qtest::TextRecording recording;
  info->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const qtest::ScreenText shown = qtest::ReadScreenText(info->m_hWnd);
  for (const char* caption : {"买盘十档", "卖盘十档", "买盘经纪", "卖盘经纪"})
    EXPECT_NE(shown.Find(caption), nullptr) << caption << "\n" << shown.Dump();
  SavePicture(info, "hk_buy_sell_info_restored.png");
}

}  // namespace

namespace {

// The 大利市 page with two contents inserted, saved as the session saves it and
// opened again: the pane holds all three.
TEST_F(HKPaneRestart, TheBigLuckyPageKeepsEveryContentOfItsPane) {
  ASSERT_TRUE(std::filesystem::exists(InstallDir() / "workspace" / "大利市.pgf"))
      << "the installation ships no 大利市 page";
  ASSERT_NE(m_pFrame->StartUserPages(m_pHarness->Center().GetUserName()), nullptr);
  mftest::Pump();
  m_pFrame->SendMessage(WM_COMMAND, 2311, 0);
  mftest::Pump();
  CPgfManager* pages = CPgfManager::Instance();
  CMPIChildFrame* page = pages->FindChildFrameByPgfName(u"大利市");
  ASSERT_NE(page, nullptr) << "2311 opened no page 大利市";
  CQintorView* pane = PaneOf(page);
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(Find<CIoViewBigLucky>(pane), nullptr);
  for (UINT cmd : {33418u, 33365u}) {
    m_pFrame->SendMessage(WM_COMMAND, cmd, 0);
    mftest::Pump();
  }
  ASSERT_EQ(pane->GetManager().GetViewCount(), 3);
  const std::string saved = qtstr::ToUtf8(page->ToXml(0, nullptr));
  ASSERT_EQ(pages->ClosePgfFrames(u"大利市", true), 1);
  mftest::Pump();
  m_pFrame->SendMessage(WM_COMMAND, 2311, 0);
  mftest::Pump();
  page = pages->FindChildFrameByPgfName(u"大利市");
  ASSERT_NE(page, nullptr);
  pane = PaneOf(page);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetManager().GetViewCount(), 3) << saved;
  EXPECT_NE(Find<CIoViewHKBuySellInfo>(pane), nullptr);
  EXPECT_NE(Find<CIoViewHKBuySellData>(pane), nullptr);
}

// Before Hong Kong's pre-open session no order stands: the panel and the data view show no seat
// for 00001 once its (empty) queues have come.
class HKBeforeOpen : public hktest::HKFrame {
 protected:
  HKBeforeOpen() : HKFrame({peers::QuoteMarket::kToday, 8 * 3600 + 2400}) {}
};

TEST_F(HKBeforeOpen, TheQueuesNameNoSeatWhileTheBookIsEmpty) {
  CMerch* m = Merch(u"00001");
  ASSERT_NE(m, nullptr);
  auto* panel = OpenByCommand<CIoViewHKBuySellInfo>(33365);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(Until([&] { return panel->GetCurrentMerch() == m; }));
  panel->RequestViewData();
  ASSERT_TRUE(Until([&] { return m->m_pRealtimeLevel2 != nullptr; })) << "no queue came";
  ASSERT_TRUE(AllDelivered());
  mftest::Pump(20);
  EXPECT_EQ(m->m_pRealtimeLevel2->m_aBuyBrokers.GetSize(), 0);
  EXPECT_EQ(m->m_pRealtimeLevel2->m_aSellBrokers.GetSize(), 0);
  auto noSeat = [](CGridCtrl& g, const char* which) {
    for (int r = 0; r < g.GetRowCount(); ++r)
      for (int c = 0; c < g.GetColumnCount(); ++c)
        EXPECT_LE(g.GetItemData(r, c), 0) << which << " " << r << "," << c << ": " << qtstr::ToUtf8(g.GetItemText(r, c));
  };
  noSeat(panel->GetBrokerGrid(), "panel");
  auto* data = OpenByCommand<CIoViewHKBuySellData>(33418);
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(Until([&] { return data->GetCurrentMerch() == m; }));
  data->RequestViewData();
  ASSERT_TRUE(AllDelivered());
  mftest::Pump(20);
  noSeat(data->GetQueueGrid(), "data view");
}

}  // namespace
