// The broker in/out view and its windows in the running frame over the
// loopback quote server: the groups and their totals, the 15-second
// requests, the colour of each figure's last move, the search
// box's keyboard-spirit result, F1 once per press, the watch window of
// command 33528 and the favourite-broker dialog.
#include <cmath>

#include "Clock.h"
#include "CommonDialogs.h"
#include "DlgBrokerIO.h"
#include "DlgFavBroker.h"
#include "FavBrokerManager.h"
#include "GoldenImage.h"
#include "HKTestSupport.h"
#include "HotKey.h"
#include "IoViewBrokerIO.h"
#include "KeySpiritLink.h"
#include "Merch.h"
#include "UtilTool.h"

namespace {

using Group = peers::QuoteMarket::SimBrokerGroup;

class BrokerIO : public hktest::HKFrame {
 protected:
  static Group MakeGroup(uint8_t kind, int n, float base) {
    Group g;
    g.kind = kind;
    for (int i = 0; i < n; ++i)
      g.items.push_back({static_cast<uint16_t>(1001 + (i % 8) * 1111), base + 10.5f * static_cast<float>(i), base / 2});
    return g;
  }
  CIoViewBrokerIO* View() {
    auto* v = OpenByCommand<CIoViewBrokerIO>(33381);
    if (!v) return nullptr;
    v->OnVDataMerchChanged(2002, u"00001", Merch(u"00001"));
    return v;
  }
};

TEST_F(BrokerIO, ThreeGroupsFillTheTableTheirTotalsAndAreAskedAgainEvery15Seconds) {
  const size_t hk = SimIndex("00001");
  m_server.Market().SetBrokerInOut(hk, {MakeGroup(1, 5, 100.f), MakeGroup(2, 8, 40.f), MakeGroup(3, 2, 7.f)});
  qtclock::SetSpeed(0.0001);
  const int tables = m_server.RequestCount(52), inouts = m_server.RequestCount(209);
  CIoViewBrokerIO* v = View();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Until([&] { return v->GetRowCount() == 8; }));
  EXPECT_EQ(v->GetGrid().GetRowCount(), 9);
  EXPECT_EQ(v->GetGrid().GetItemText(0, 0), u"  劵商名称");
  EXPECT_EQ(v->GetGrid().GetItemText(0, 4), u"买进");
  EXPECT_EQ(v->GetGrid().GetItemText(1, 0), u"  1001松禾证券");
  EXPECT_EQ(v->GetGrid().GetItemText(8, 3).IsEmpty(), false);
  EXPECT_TRUE(v->GetGrid().GetItemText(6, 0).IsEmpty()) << "a shorter group leaves its lower cells empty";
  EXPECT_TRUE(v->GetGrid().GetItemText(3, 6).IsEmpty());
  // the wire carries whole figures (rounded by the data centre)
  float bought = 0.f;
  for (int i = 0; i < 5; ++i) bought += static_cast<float>(std::lround(100.f + 10.5f * static_cast<float>(i)));
  EXPECT_EQ(v->GetTotal(0).m_fBought, bought);
  EXPECT_EQ(v->GetTotal(1).m_fSold, 8 * 20.f);
  EXPECT_EQ(v->GetTotal(2).m_iKind, 3);
  EXPECT_GE(m_server.RequestCount(52), tables + 1);
  EXPECT_GE(m_server.RequestCount(209), inouts + 1);
  const int t1 = m_server.RequestCount(52), i1 = m_server.RequestCount(209);
  qtclock::Advance(15100);
  ASSERT_TRUE(Until([&] { return m_server.RequestCount(52) > t1 && m_server.RequestCount(209) > i1; }));
  EXPECT_EQ(v->GetTitle(),
            CString(u"券商进出 ") + CUtilTool::GetInistance().GetMerchNameUseLanguage(*Merch(u"00001"), EGMMDispFirst));
  SavePicture(v, "hkviews_broker_io.png");
  // the title band above the table: the installation's picture, drawn over the band's width
  ASSERT_NE(v->GetTitleImage(), nullptr) << "the installation ships no title picture";
  EXPECT_EQ(v->GetTitleImage()->GetHeight(), 65u);
  const CRect band = v->GetTitleImageRect();
  ASSERT_EQ(band.Height(), 65);
  qtest::RgbaImage shot;
  ASSERT_TRUE(qtest::ReadPng(PictureDir() / "hkviews_broker_io.png", &shot));
  const uint32_t ground = v->GetIoViewColor(ESCBackground) & 0xFFFFFF;
  int drawn = 0;
  for (int y = band.top; y < band.bottom; ++y)
    for (int x = band.left; x < band.right; ++x) {
      const uint8_t* p = shot.At(x, y);
      drawn += !qtest::ColoursNear(RGB(p[0], p[1], p[2]), ground, 6);
    }
  EXPECT_GT(drawn, band.Width() * band.Height() / 2) << "the title band is blank";
}

TEST_F(BrokerIO, EachFigureKeepsTheColourOfItsLastMoveFromTheFirstAnswerOn) {
  const size_t hk = SimIndex("00001");
  m_server.Market().SetBrokerInOut(hk, {MakeGroup(1, 2, 100.f)});
  CIoViewBrokerIO* v = View();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Until([&] { return v->GetRowCount() == 2; }));
  auto signs = [&] {
    std::u16string s;
    for (int r : {1, 2})
      for (int c : {1, 2}) s += v->GetGrid().GetItemText(r, c).Left(1).GetString();
    return s;
  };
  // the first answer: the day's figures rose from nothing, as a later rise shows
  EXPECT_EQ(signs(), u"++++");
  // then a rise, a fall and unchanged figures, which keep the colour of their last move
  Group g = MakeGroup(1, 2, 100.f);
  g.items[0].bought = 150.f;
  g.items[1].bought = 50.f;
  m_server.Market().SetBrokerInOut(hk, {g});
  v->OnVDataForceUpdate();
  ASSERT_TRUE(Until([&] { return signs() == u"++-+"; })) << _UnicodeToUtf8(CString(signs().c_str()));
  g.items[1].sold = 10.f;
  m_server.Market().SetBrokerInOut(hk, {g});
  v->OnVDataForceUpdate();
  ASSERT_TRUE(Until([&] { return signs() == u"++--"; })) << _UnicodeToUtf8(CString(signs().c_str()));
  // the signs pick the cells' colours: a rise is not drawn in the text colour
  auto* rise = dynamic_cast<CGridCellSymbolColor*>(v->GetGrid().GetCell(1, 1));
  ASSERT_NE(rise, nullptr);
  EXPECT_NE(rise->m_clrRise, rise->m_clrFlat);
}

TEST_F(BrokerIO, TheSearchBoxTakesTheSpiritsChoiceAndEveryF1PressActs) {
  CIoViewBrokerIO* v = View();
  ASSERT_NE(v, nullptr);
  CMerch* two = Merch(u"00002");
  ASSERT_NE(two, nullptr);
  auto* key = new CHotKey();
  key->m_StrKey = u"00002";
  key->m_iParam1 = 2002;
  EXPECT_EQ(v->SendMessage(WM_KEYSPIRIT_CHOSEN, reinterpret_cast<WPARAM>(key), 0), 1);
  EXPECT_EQ(v->GetCurrentMerch(), two);
  EXPECT_EQ(v->GetSearchEdit().GetTipText(), CUtilTool::GetInistance().GetMerchNameUseLanguage(*two, EGMMDispFirst));
  auto* none = new CHotKey();
  none->m_StrKey = u"NOSUCH";
  none->m_iParam1 = 2002;
  EXPECT_EQ(v->SendMessage(WM_KEYSPIRIT_CHOSEN, reinterpret_cast<WPARAM>(none), 0), 0);
  EXPECT_EQ(v->GetCurrentMerch(), two);
  // the search box sits at the top centre
  CRect rc;
  v->GetClientRect(&rc);
  EXPECT_EQ(v->GetSearchRect(), CRect((rc.Width() - 200) / 2, 15, (rc.Width() - 200) / 2 + 200, 41));

  // F1 acts at every press, not at every second one
  CMPIChildFrame* page = v->GetParentChildFrame();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(SplitPane(v->GetParentQintorView(), 2), nullptr);  // a page of two panes
  mftest::Pump();
  EXPECT_TRUE(v->TestKeyDown(VK_F1, 1, 0));
  mftest::Pump(20);
  EXPECT_TRUE(page->IsF9Max());
  EXPECT_TRUE(v->TestKeyDown(VK_F1, 1, 0));
  mftest::Pump(20);
  EXPECT_FALSE(page->IsF9Max());
  EXPECT_TRUE(v->TestKeyDown(VK_HOME, 1, 0));
  EXPECT_FALSE(v->TestKeyDown(VK_NEXT, 1, 0)) << "PageDown is not this view's";
}

TEST_F(BrokerIO, TheWatchWindowIsOpenedOnceByItsCommandAndClosedByEscape) {
  m_pFrame->SendMessage(WM_COMMAND, 33528, 0);
  mftest::Pump();
  CWnd* first = m_pFrame->GetBrokerWatchDlg();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  auto* watch = dynamic_cast<CDlgBrokerWatch*>(first);
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->GetBrokerGrid().GetItemText(0, 0), u"经纪");
  EXPECT_EQ(watch->GetQueueGrid().GetItemText(0, 1), u"卖盘信息(20)");
  // (the market stands still: the first seat's stocks as the answer gives them)
  ASSERT_TRUE(Until([&] { return !watch->GetQueueGrid().GetItemText(1, 0).IsEmpty(); }));
  // painted whole, the group box under the grids first
  first->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  SavePicture(first, "hkviews_broker_watch.png");
  EXPECT_TRUE(qtest::MatchesGolden(PictureDir() / "hkviews_broker_watch.png", "term_hkviews/broker-watch", {16, 400}));
  // the queue grid painted again alone, as its refresh paints it, leaves the line of hyphens over its top whole
  watch->GetQueueGrid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  mftest::Pump();
  SavePicture(first, "hkviews_broker_watch_repainted.png");
  EXPECT_TRUE(
      qtest::MatchesGolden(PictureDir() / "hkviews_broker_watch_repainted.png", "term_hkviews/broker-watch", {16, 400}));
  m_pFrame->SendMessage(WM_COMMAND, 33528, 0);
  EXPECT_EQ(m_pFrame->GetBrokerWatchDlg(), first);
  MSG esc{};
  esc.hwnd = first->m_hWnd;
  esc.message = WM_KEYDOWN;
  esc.wParam = VK_ESCAPE;
  first->PreTranslateMessage(&esc);
  ASSERT_TRUE(Until([&] { return m_pFrame->GetBrokerWatchDlg() == nullptr; }));
  m_pFrame->SendMessage(WM_COMMAND, 33528, 0);
  ASSERT_NE(m_pFrame->GetBrokerWatchDlg(), nullptr);
}

// The watch window follows a broker of the table, by default its first seat: the stocks whose bid
// and ask queues hold it, down the two columns, as the market's queues stand; another broker typed,
// picked from the list or clicked in the seat column, one outside the table, and the queues moving on.
TEST_F(BrokerIO, TheWatchWindowShowsTheStocksWhoseQueuesHoldTheBrokerAsTheyMove) {
  qtclock::SetSpeed(0.0001);
  m_pFrame->SendMessage(WM_COMMAND, 33528, 0);
  mftest::Pump();
  auto* watch = dynamic_cast<CDlgBrokerWatch*>(m_pFrame->GetBrokerWatchDlg());
  ASSERT_NE(watch, nullptr);
  peers::QuoteMarket& mk = m_server.Market();
  std::vector<int> seats;
  for (const peers::SimBroker& b : mk.Brokers(mk.HongKongBreed())) seats.push_back(b.number);
  ASSERT_GE(seats.size(), 3u);
  EXPECT_EQ(watch->GetSeats(), seats) << "the table's seats, in its order";
  EXPECT_EQ(watch->GetBroker(), seats[0]);
  CGridCtrlSys& queue = watch->GetQueueGrid();
  auto truth = [&](int broker, int side) {
    std::vector<CString> out;
    for (const auto& [m, n] : mk.BrokerStocks(static_cast<uint16_t>(broker), 2002, side))
      out.push_back(qtstr::FromUtf8(n > 1 ? m->code + "-" + std::to_string(n) : m->code));
    return out;
  };
  // a cell reads "code-count  name"
  auto shown = [&](int side) {
    std::vector<CString> out;
    for (int r = 1; r < queue.GetRowCount(); ++r) {
      const CString t = queue.GetItemText(r, side);
      if (t.IsEmpty()) break;
      const int gap = t.Find(u"  ");
      out.push_back(gap < 0 ? t : t.Left(gap));
    }
    return out;
  };
  auto showsBroker = [&](int broker) {
    return watch->GetBroker() == broker && shown(0) == truth(broker, 0) && shown(1) == truth(broker, 1);
  };
  ASSERT_FALSE(truth(seats[0], 0).empty() && truth(seats[0], 1).empty()) << "the first seat stands in no queue";
  ASSERT_TRUE(Until([&] { return showsBroker(seats[0]) && !shown(0).empty() + !shown(1).empty(); }));
  CString number;
  watch->GetDlgItemText(CDlgBrokerWatch::kNumberEditId, number);
  EXPECT_EQ(number, qtstr::FromUtf8(std::to_string(seats[0])));
  // the names the user reads beside the codes
  const peers::SimMerch* first = mk.BrokerStocks(static_cast<uint16_t>(seats[0]), 2002, 0).empty()
                                     ? mk.BrokerStocks(static_cast<uint16_t>(seats[0]), 2002, 1)[0].first
                                     : mk.BrokerStocks(static_cast<uint16_t>(seats[0]), 2002, 0)[0].first;
  const int firstSide = mk.BrokerStocks(static_cast<uint16_t>(seats[0]), 2002, 0).empty() ? 1 : 0;
  EXPECT_NE(queue.GetItemText(1, firstSide).Find(qtstr::FromUtf8(first->name)), -1)
      << qtstr::ToUtf8(queue.GetItemText(1, firstSide));

  // another seat typed into the edit
  watch->SetDlgItemText(CDlgBrokerWatch::kNumberEditId, qtstr::FromUtf8(std::to_string(seats[2])).GetString());
  EXPECT_TRUE(Until([&] { return showsBroker(seats[2]); }));
  // picked from the list
  watch->SendDlgItemMessage(CDlgBrokerWatch::kBrokerComboId, CB_SETCURSEL, 1);
  watch->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgBrokerWatch::kBrokerComboId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(watch->GetDlgItem(CDlgBrokerWatch::kBrokerComboId)->m_hWnd));
  EXPECT_TRUE(Until([&] { return showsBroker(seats[1]); }));
  // clicked in the seat column (row 1 the first seat)
  NM_GRIDVIEW nm{};
  nm.hdr.hwndFrom = watch->GetBrokerGrid().m_hWnd;
  nm.hdr.idFrom = CDlgBrokerWatch::kBrokerGridId;
  nm.hdr.code = NM_CLICK;
  nm.iRow = 1;
  watch->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  EXPECT_TRUE(Until([&] { return showsBroker(seats[0]); }));
  // (the click's own request answered before the queues move)
  ASSERT_TRUE(AllDelivered());

  // the queues move on: the window asks again every 3 s and shows them as they stand
  const std::vector<CString> before[2] = {shown(0), shown(1)};
  for (int k = 0; k < 400 && truth(seats[0], 0) == before[0] && truth(seats[0], 1) == before[1]; ++k) mk.Step();
  ASSERT_FALSE(truth(seats[0], 0) == before[0] && truth(seats[0], 1) == before[1]) << "the queues never moved";
  const int asked = m_server.RequestCount(210);
  qtclock::Advance(3100);
  ASSERT_TRUE(Until([&] { return m_server.RequestCount(210) > asked; }));
  EXPECT_TRUE(Until([&] { return showsBroker(seats[0]); }));

  // the seats by name, and back
  watch->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgBrokerWatch::kNamesButtonId, BN_CLICKED), 0);
  EXPECT_EQ(watch->GetBrokerGrid().GetItemText(1, 0), qtstr::FromUtf8(mk.Brokers(mk.HongKongBreed())[0].name));
  watch->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgBrokerWatch::kNumbersButtonId, BN_CLICKED), 0);
  EXPECT_EQ(watch->GetBrokerGrid().GetItemText(1, 0), qtstr::FromUtf8(std::to_string(seats[0])));

  // a number outside the table follows no one: the columns empty
  watch->SetDlgItemText(CDlgBrokerWatch::kNumberEditId, u"4444");
  EXPECT_EQ(watch->GetBroker(), -1);
  EXPECT_TRUE(shown(0).empty() && shown(1).empty());
}

INT_PTR RunWithoutLoop(CDlgBrokerIO& dlg) {
  if (!dlg.Create(CDlgBrokerIO::IDD, AfxGetMainWnd())) return IDCANCEL;
  CIoViewBrokerIO* v = dlg.GetView();
  const bool ok = v && v->GetCurrentMerch() && v->GetCurrentMerch()->m_StrMerchCode == u"00001";
  dlg.DestroyWindow();
  return ok ? IDOK : IDABORT;
}

TEST_F(BrokerIO, TheInOutWindowShows00001ForNoMerchOrOneOfAnotherMarket) {
  SetBrokerIODialogRunner(RunWithoutLoop);
  EXPECT_EQ(ShowBrokerIODialog(nullptr), IDOK);
  EXPECT_EQ(ShowBrokerIODialog(Merch(u"600000", 1)), IDOK);
  SetBrokerIODialogRunner(nullptr);
}

TEST_F(BrokerIO, TheFavouriteDialogRecoloursAndDeletesAndCancelKeepsTheColour) {
  CMerch* a = Merch(u"00001");
  ASSERT_NE(a, nullptr);
  T_FavBroker f;
  f.m_pMerch = a;
  f.m_StrBrokerName = u"松禾证券";
  f.m_clrBroker = CFavBrokerManager::kDefaultColor;
  CFavBrokerManager::Instance()->AddFavBroker(f);
  f.m_StrBrokerName = u"青岚资本";
  CFavBrokerManager::Instance()->AddFavBroker(f);
  CDlgFavBroker dlg(m_pFrame);
  ASSERT_TRUE(dlg.Create(CDlgFavBroker::IDD, m_pFrame));
  CGridCtrl& g = dlg.GetGrid();
  ASSERT_EQ(g.GetRowCount(), 3);
  EXPECT_EQ(g.GetItemText(0, 3), u"删除");
  EXPECT_EQ(g.GetItemText(1, 0), u"00001");
  EXPECT_EQ(g.GetItemText(1, 1), u"松禾证券");
  EXPECT_EQ(g.GetItemText(1, 3), u"×");
  auto click = [&](int row, int col) {
    NM_GRIDVIEW nm{};
    nm.hdr.hwndFrom = g.m_hWnd;
    nm.hdr.idFrom = CDlgFavBroker::kGridId;
    nm.hdr.code = LVN_ITEMCHANGING;
    nm.iRow = row;
    nm.iColumn = col;
    dlg.SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  };
  QtCommonDialogAnswer cancel;
  cancel.ok = false;
  QtScriptCommonDialog(QtCommonDialogKind::Color, cancel);
  click(1, 2);
  EXPECT_EQ(CFavBrokerManager::Instance()->GetBrokerColors(a)[u"松禾证券"], CFavBrokerManager::kDefaultColor);
  QtCommonDialogAnswer pick;
  pick.color = RGB(10, 200, 30);
  QtScriptCommonDialog(QtCommonDialogKind::Color, pick);
  click(1, 2);
  EXPECT_EQ(CFavBrokerManager::Instance()->GetBrokerColors(a)[u"松禾证券"], RGB(10, 200, 30));
  EXPECT_EQ(g.GetItemBkColour(1, 2), RGB(10, 200, 30));
  click(0, 3);  // the header row does nothing
  click(1, 0);  // nor does column 0
  EXPECT_EQ(g.GetRowCount(), 3);
  dlg.ShowWindow(SW_SHOW);
  SavePicture(&dlg, "hkviews_fav_broker_dialog.png");
  EXPECT_TRUE(qtest::MatchesGolden(PictureDir() / "hkviews_fav_broker_dialog.png", "term_hkviews/fav-broker-dialog",
                                   {16, 400}));
  click(2, 3);
  click(1, 3);
  EXPECT_EQ(g.GetRowCount(), 1) << "only the header row is left";
  EXPECT_EQ(FavFileText().find("<Merch"), std::string::npos);
  QtClearCommonDialogScript();
  dlg.DestroyWindow();
}

}  // namespace

namespace {

// The market's own in/out for 00001: every seat of the broker table in one of three groups, the
// day's trades counted bought and sold; as the day trades on, the next answer shows the seats that bought more in the
// rise colour.
TEST_F(BrokerIO, TheMarketsInOutCountsTheDaysTradesAndItsGrowthShowsAsARise) {
  qtclock::SetSpeed(0.0001);
  const size_t hk = SimIndex("00001");
  // the day opens: 00001 trades a while
  for (int k = 0; k < 2000 && m_server.Market().Ticks(hk).size() < 30; ++k) m_server.Market().Step();
  CIoViewBrokerIO* v = View();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Until([&] { return v->GetRowCount() > 0; }));
  const float volume = m_server.Market().Quote(hk).volumeTotal;
  ASSERT_GT(volume, 0.f);
  // the day's totals count its trades: each has a buying and a selling seat
  const float trades = static_cast<float>(m_server.Market().Ticks(hk).size());
  float bought = 0.f, sold = 0.f;
  for (int g = 0; g < 3; ++g) bought += v->GetTotal(g).m_fBought, sold += v->GetTotal(g).m_fSold;
  EXPECT_EQ(bought, trades) << "every trade bought by a seat";
  EXPECT_EQ(sold, trades) << "and sold";
  // buyers, sellers and the seats that trade both ways: each group has its seats
  for (int g = 0; g < 3; ++g) {
    EXPECT_FALSE(v->GetGrid().GetItemText(1, 3 * g).IsEmpty()) << "group " << g;
    EXPECT_GT(v->GetTotal(g).m_fBought + v->GetTotal(g).m_fSold, 0.f) << "group " << g;
  }
  // the day trades on until 00001 has traded more
  for (int k = 0; k < 2000 && m_server.Market().Quote(hk).volumeTotal == volume; ++k) m_server.Market().Step();
  ASSERT_GT(m_server.Market().Quote(hk).volumeTotal, volume);
  const int asked = m_server.RequestCount(209);
  qtclock::Advance(15100);
  ASSERT_TRUE(Until([&] { return m_server.RequestCount(209) > asked; }));
  EXPECT_TRUE(Until([&] {
    float now = 0.f;
    for (int g = 0; g < 3; ++g) now += v->GetTotal(g).m_fBought;
    return now > bought;
  })) << "the later answer is shown";
  auto risen = [&] {
    for (int r = 1; r < v->GetGrid().GetRowCount(); ++r)
      for (int c : {1, 2, 4, 5, 7, 8})
        if (v->GetGrid().GetItemText(r, c).Left(1) == u"+") return true;
    return false;
  };
  EXPECT_TRUE(Until(risen));
  // the page's A share leaves the view on its Hong Kong stock
  CMerch* a = Merch(u"600000", 1);
  ASSERT_NE(a, nullptr);
  v->OnVDataMerchChanged(1, u"600000", a);
  EXPECT_EQ(v->GetCurrentMerch(), Merch(u"00001"));
}

// Before Hong Kong's pre-open session: no trade has been made and no order stands, so the in/out
// window lists no seat and the watch window's first seat stands in no stock.
class BrokersBeforeOpen : public hktest::HKFrame {
 protected:
  BrokersBeforeOpen() : HKFrame({peers::QuoteMarket::kToday, 8 * 3600 + 2400}) {}
};

TEST_F(BrokersBeforeOpen, NeitherTheInOutNorTheWatchWindowNamesASeat) {
  qtclock::SetSpeed(0.0001);
  const int inouts = m_server.RequestCount(209), stocks = m_server.RequestCount(210);
  auto* v = OpenByCommand<CIoViewBrokerIO>(33381);
  ASSERT_NE(v, nullptr);
  v->OnVDataMerchChanged(2002, u"00001", Merch(u"00001"));
  m_pFrame->SendMessage(WM_COMMAND, 33528, 0);
  mftest::Pump();
  auto* watch = dynamic_cast<CDlgBrokerWatch*>(m_pFrame->GetBrokerWatchDlg());
  ASSERT_NE(watch, nullptr);
  ASSERT_TRUE(Until([&] { return m_server.RequestCount(209) > inouts && m_server.RequestCount(210) > stocks; }));
  ASSERT_TRUE(AllDelivered());
  mftest::Pump(20);
  EXPECT_EQ(v->GetRowCount(), 0);
  CGridCtrlSys& queue = watch->GetQueueGrid();
  for (int r = 1; r < queue.GetRowCount(); ++r)
    for (int side = 0; side < 2; ++side)
      EXPECT_TRUE(queue.GetItemText(r, side).IsEmpty()) << r << "," << side << ": " << qtstr::ToUtf8(queue.GetItemText(r, side));
}

}  // namespace
