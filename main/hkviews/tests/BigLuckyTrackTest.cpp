// The single-stock quote panel's interaction in the running frame: broker
// tracking from a double click on a queue cell, the tracking grids and their
// title, Esc and the double click back, the market commands, the side-panel
// toggle, the context menu, the favourite command and the saved element.
#include <tinyxml.h>

#include <algorithm>

#include "BrokerQueue.h"
#include "Clock.h"
#include "FavBrokerManager.h"
#include "HKTestSupport.h"
#include "IoViewBigLucky.h"
#include "Merch.h"
#include "RealtimeLevel2.h"
#include "ScreenTextWindow.h"
#include "TextCoding.h"

namespace {

using peers::SimQueueItem;

class BigLuckyTrack : public hktest::HKFrame {
 protected:
  void TearDown() override {
    hkbroker::SetMenuRunner(nullptr);
    qtclock::Reset();
    HKFrame::TearDown();
  }
  CIoViewBigLucky* Panel(const std::vector<SimQueueItem>& bid) {
    m_server.Market().SetLevel2(SimIndex("00001"), 0, bid);
    auto* v = OpenByCommand<CIoViewBigLucky>(33379);
    if (!v) return nullptr;
    CMerch* m = Merch(u"00001");
    if (!Until([&] { return v->GetCurrentMerch() == m; })) return nullptr;
    v->RequestViewData();
    const LPARAM first = bid.empty() ? 0 : (bid[0].kind ? -1 : bid[0].broker);
    if (!Until([&] { return v->GetPageGrid().GetItemData(16, 0) == first; })) return nullptr;
    return v;
  }
  static void Notify(CIoViewBigLucky* v, UINT id, UINT code, int row, int col, int x = 0, int y = 0) {
    NM_GRIDVIEW nm{};
    CGridCtrl& grid = id == CIoViewBigLucky::kPageGridId  ? static_cast<CGridCtrl&>(v->GetPageGrid())
                      : id == CIoViewBigLucky::kBuyTrackGridId ? static_cast<CGridCtrl&>(v->GetBuyTrackGrid())
                                                               : static_cast<CGridCtrl&>(v->GetSellTrackGrid());
    nm.hdr.hwndFrom = grid.m_hWnd;
    nm.hdr.idFrom = id;
    nm.hdr.code = code;
    nm.iRow = row;
    nm.iColumn = col;
    nm.iA = x;
    nm.iB = y;
    v->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&nm));
  }
  // The texts of the context menu opened over a page cell; the runner answers `answer`.
  std::vector<CString> RightClick(CIoViewBigLucky* v, int row, int col, UINT answer) {
    std::vector<CString> texts;
    hkbroker::SetMenuRunner([&](CMenu& menu, CPoint, CWnd*) {
      const std::vector<CString> shown = hktest::MenuTexts(menu, hktest::Checked::Marked);
      texts.insert(texts.end(), shown.begin(), shown.end());
      return answer;
    });
    CRect rc, wr;
    v->GetPageGrid().GetCellRect(row, col, &rc);
    v->GetPageGrid().GetWindowRect(&wr);
    ::SetCursorPos(wr.left + rc.left + 3, wr.top + rc.top + 3);
    MSG msg{};
    msg.hwnd = v->GetPageGrid().m_hWnd;
    msg.message = WM_RBUTTONUP;
    EXPECT_FALSE(v->PreTranslateMessage(&msg));
    mftest::Pump(20);
    hkbroker::SetMenuRunner(nullptr);
    return texts;
  }
  // The market's id of the market the server lists by that name.
  int MarketNamed(const std::string& name) {
    for (const peers::SimMarket& m : m_server.Market().Markets())
      if (m.name == name) return m.id;
    return -1;
  }
  // The texts drawn in a window, sorted.
  static std::vector<std::string> Drawn(CWnd& w) {
    std::vector<std::string> out;
    const qtest::ScreenText read = qtest::ReadScreenText(w.m_hWnd);
    for (const qtest::T_ScreenItem& it : read.Items())
      if (!it.text.empty()) out.push_back(it.text);
    std::sort(out.begin(), out.end());
    return out;
  }
  static bool Has(const std::vector<CString>& v, const CString& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

TEST_F(BigLuckyTrack, ADoubleClickOnABrokerTracksItsStocksAndEscReturnsToThePage) {
  // broker 3223 stands three times in the bid queue of 00007
  m_server.Market().SetLevel2(SimIndex("00007"), 0, {{3223, 0}, {3223, 0}, {1, 1}, {3223, 0}});
  CIoViewBigLucky* v = Panel({{3223, 0}, {1, 1}});
  ASSERT_NE(v, nullptr);
  // a marker cell does nothing
  Notify(v, CIoViewBigLucky::kPageGridId, NM_DBLCLK, 17, 0);
  EXPECT_EQ(v->IsTracking(), 0);
  Notify(v, CIoViewBigLucky::kPageGridId, NM_DBLCLK, 16, 0);
  ASSERT_EQ(v->IsTracking(), 1);
  EXPECT_FALSE(v->GetPageGrid().IsWindowVisible());
  EXPECT_TRUE(v->GetBuyTrackGrid().IsWindowVisible());
  EXPECT_EQ(v->TrackingTitle(), u"[3223 - 澄湖经纪]");
  CGridCtrl& buy = v->GetBuyTrackGrid();
  int row = -1, col = -1;
  ASSERT_TRUE(Until([&] {
    for (int c = 0; c < buy.GetColumnCount(); ++c)
      for (int r = 0; r < buy.GetRowCount(); ++r)
        if (buy.GetItemText(r, c) == u"00007-3") {
          row = r;
          col = c;
          return true;
        }
    return false;
  }));
  EXPECT_EQ(buy.GetItemData(row, col), 2002);
  // the lists run down the first column first
  EXPECT_FALSE(buy.GetItemText(0, 0).IsEmpty());
  SavePicture(v, "hkviews_big_lucky_tracking.png");
  // polled every 3 s while tracking
  qtclock::SetSpeed(0.0001);
  const int polls = v->GetTrackRequests();
  qtclock::Advance(3100);
  ASSERT_TRUE(Until([&] { return v->GetTrackRequests() > polls; }));
  // the market the panel tracks already: nothing is asked
  const int asked = v->GetTrackRequests();
  v->SendMessage(WM_COMMAND, 45003, 0);
  EXPECT_EQ(v->GetTrackRequests(), asked);
  v->SendMessage(WM_COMMAND, 45004, 0);
  EXPECT_EQ(v->GetTrackMarket(), MarketNamed("港股权证"));
  EXPECT_EQ(v->GetTrackRequests(), asked + 1);
  // the menu in tracking mode: the market popup with one checked entry, no follow popup
  std::vector<CString> texts = RightClick(v, 0, 0, 0);
  EXPECT_TRUE(Has(texts, u"认股证 *"));
  EXPECT_TRUE(Has(texts, u"股票"));
  EXPECT_FALSE(Has(texts, u"关注经纪"));
  v->SendMessage(WM_COMMAND, 45003, 0);
  // Esc goes back to the page with the current merch; in page mode it is not taken
  MSG esc{};
  esc.message = WM_KEYDOWN;
  esc.wParam = VK_ESCAPE;
  EXPECT_TRUE(v->PreTranslateMessage(&esc));
  EXPECT_EQ(v->IsTracking(), 0);
  EXPECT_TRUE(v->GetPageGrid().IsWindowVisible());
  EXPECT_FALSE(v->PreTranslateMessage(&esc));
  EXPECT_EQ(v->GetCurrentMerch(), Merch(u"00001"));

  // a double click on a listed stock opens it: the code, not the text with its count
  Notify(v, CIoViewBigLucky::kPageGridId, NM_DBLCLK, 16, 0);
  ASSERT_TRUE(Until([&] { return buy.GetItemText(row, col) == u"00007-3"; }));
  Notify(v, CIoViewBigLucky::kBuyTrackGridId, NM_DBLCLK, row, col);
  EXPECT_EQ(v->IsTracking(), 0);
  ASSERT_TRUE(Until([&] { return v->GetCurrentMerch() == Merch(u"00007"); }));
}

// Each item of the tracking menu's market pop-up lists the broker's stocks of the market that
// holds what it names, read back from the two grids against the market's queues.
TEST_F(BigLuckyTrack, EachMarketItemListsTheTrackedBrokersStocksOfTheKindItNames) {
  CIoViewBigLucky* v = Panel({{3223, 0}, {1, 1}});
  ASSERT_NE(v, nullptr);
  Notify(v, CIoViewBigLucky::kPageGridId, NM_DBLCLK, 16, 0);
  ASSERT_EQ(v->IsTracking(), 1);
  qtest::TextRecording recording;
  const struct {
    const char16_t* item;
    const char* market;  // the market list's name of what it lists
  } cases[] = {{u"认股证", "港股权证"}, {u"牛熊证", "港股牛熊"}, {u"股票", "港股主板"}};
  for (const auto& k : cases) {
    const int market = MarketNamed(k.market);
    ASSERT_GE(market, 0) << k.market;
    // chosen from the menu by its text, as a user does
    bool found = false, grey = true;
    hkbroker::SetMenuRunner([&](CMenu& menu, CPoint, CWnd*) -> UINT {
      for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
        if (CMenu* sub = menu.GetSubMenu(static_cast<int>(i)))
          for (UINT j = 0; j < sub->GetMenuItemCount(); ++j) {
            CString text;
            sub->GetMenuString(j, text, MF_BYPOSITION);
            if (text != k.item) continue;
            found = true;
            grey = (sub->GetMenuState(j, MF_BYPOSITION) & MF_GRAYED) != 0;
            return sub->GetMenuItemID(static_cast<int>(j));
          }
      return 0;
    });
    MSG up{};
    up.hwnd = v->GetBuyTrackGrid().m_hWnd;
    up.message = WM_RBUTTONUP;
    v->PreTranslateMessage(&up);
    mftest::Pump(20);
    hkbroker::SetMenuRunner(nullptr);
    ASSERT_TRUE(found) << qtstr::ToUtf8(k.item);
    EXPECT_FALSE(grey) << qtstr::ToUtf8(k.item);
    EXPECT_EQ(v->GetTrackMarket(), market) << qtstr::ToUtf8(k.item);
    // the grids hold the broker's stocks of that market, bid side on the left
    auto truth = [&](int side) {
      std::vector<std::string> out;
      for (const auto& [m, n] : m_server.Market().BrokerStocks(3223, static_cast<uint16_t>(market), side))
        out.push_back(n > 1 ? m->code + "-" + std::to_string(n) : m->code);
      std::sort(out.begin(), out.end());
      return out;
    };
    auto shownAs = [&](CGridCtrl& g, const std::vector<std::string>& want) {
      g.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      const std::vector<std::string> shown = Drawn(g);
      const size_t cells = static_cast<size_t>(g.GetRowCount() * g.GetColumnCount());
      // a list longer than the grid shows as much of it as fits
      return shown.size() == std::min(want.size(), cells) &&
             std::includes(want.begin(), want.end(), shown.begin(), shown.end());
    };
    ASSERT_FALSE(truth(0).empty() && truth(1).empty()) << k.market << ": the broker stands in none of its queues";
    EXPECT_TRUE(Until([&] {
      return shownAs(v->GetBuyTrackGrid(), truth(0)) && shownAs(v->GetSellTrackGrid(), truth(1));
    })) << k.market << "\n" << qtest::ReadScreenText(v->GetBuyTrackGrid().m_hWnd).Dump();
    if (market == MarketNamed("港股权证")) SavePicture(v, "hkviews_big_lucky_tracking_warrants.png");
  }
}

TEST_F(BigLuckyTrack, AnEntryThatShowsNothingLeavesNoBrokerInItsCell) {
  CIoViewBigLucky* v = Panel({{1001, 0}, {1, 1}});
  ASSERT_NE(v, nullptr);
  m_pHarness->Center().RemoveViewListener(v);
  CMerch* m = Merch(u"00001");
  ASSERT_NE(m->m_pRealtimeLevel2, nullptr);
  CArray<T_BrokerNode>& bid = m->m_pRealtimeLevel2->m_aBuyBrokers;
  ASSERT_GT(bid.GetSize(), 0);
  bid[0].m_iKind = 7;  // neither a broker nor a spread marker
  v->UpdateBrokerQueue(true, true);
  EXPECT_EQ(v->GetPageGrid().GetItemText(16, 0), u"");
  EXPECT_EQ(v->GetPageGrid().GetItemData(16, 0), 0);
  // a double click there tracks nobody
  Notify(v, CIoViewBigLucky::kPageGridId, NM_DBLCLK, 16, 0);
  EXPECT_EQ(v->IsTracking(), 0);
  bid[0].m_iKind = 0;
}

TEST_F(BigLuckyTrack, TheMenuFollowsABrokerAndTheCodeCellsToggleTheSidePanel) {
  CIoViewBigLucky* v = Panel({{1001, 0}, {1, 1}});
  ASSERT_NE(v, nullptr);
  CMerch* m = Merch(u"00001");
  std::vector<CString> texts = RightClick(v, 20, 0, 0);
  EXPECT_TRUE(Has(texts, u"关注[_]")) << "an empty cell carries no broker";
  EXPECT_TRUE(Has(texts, u"显示经纪名称(&K)"));
  texts = RightClick(v, 16, 0, hkbroker::kFollowCommand);
  EXPECT_TRUE(Has(texts, u"关注[松禾证券]"));
  T_FavBroker fav;
  ASSERT_TRUE(CFavBrokerManager::Instance()->FindFavBroker(m, u"松禾证券", fav));
  EXPECT_EQ(v->GetPageGrid().GetItemBkColour(16, 0), 0x00B35F36u);
  texts = RightClick(v, 16, 0, hkbroker::kFollowCommand);
  EXPECT_TRUE(Has(texts, u"取消关注[松禾证券]"));
  EXPECT_FALSE(CFavBrokerManager::Instance()->FindFavBroker(m, u"松禾证券", fav));
  EXPECT_NE(v->GetPageGrid().GetItemBkColour(16, 0), 0x00B35F36u);
  // 41001 and the ids up to 41009 do nothing in the quote panel
  for (UINT id : {41001u, 41004u, 41009u}) v->SendMessage(WM_COMMAND, id, 0);
  EXPECT_TRUE(CFavBrokerManager::Instance()->GetAllFavBrokers().empty());
  // 63046 through the frame flips numbers and names
  ASSERT_EQ(m_pFrame->GetActiveIoView(), v);
  m_pFrame->SendMessage(WM_COMMAND, hkbroker::kShowNameCommand, 0);
  EXPECT_EQ(v->IsShowBrokerNumber(), 0);
  EXPECT_EQ(v->GetPageGrid().GetItemText(16, 0), u"松禾证券");
  // a click on the code cells twice opens and closes the side panel
  m->m_uiMerchFlags |= 512;
  Notify(v, CIoViewBigLucky::kPageGridId, LVN_ITEMCHANGING, 0, 0);
  EXPECT_EQ(v->IsPanelOpen(), 1);
  EXPECT_TRUE(v->GetSideGrid().IsWindowVisible());
  Notify(v, CIoViewBigLucky::kPageGridId, LVN_ITEMCHANGING, 1, 0);
  EXPECT_EQ(v->IsPanelOpen(), 0);
  EXPECT_FALSE(v->GetSideGrid().IsWindowVisible());
  m->m_uiMerchFlags &= ~512u;
}

TEST_F(BigLuckyTrack, TheSavedElementKeepsMerchFlagAndPositionsAndRefusesOtherViews) {
  CIoViewBigLucky* v = Panel({{1001, 0}});
  ASSERT_NE(v, nullptr);
  v->SetShowBrokerNumber(0);
  const std::string xml = _UnicodeToUtf8(v->ToXml().GetString());
  TiXmlDocument doc;
  doc.Parse(xml.c_str());
  TiXmlElement* e = doc.RootElement();
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewBigLucky");
  EXPECT_STREQ(e->Attribute("MerchCode"), "00001");
  EXPECT_STREQ(e->Attribute("MakretId"), "2002");
  EXPECT_STREQ(e->Attribute("showname"), "0");
  EXPECT_NE(e->Attribute("scrollx"), nullptr);
  e->SetAttribute("MerchCode", "00005");
  e->SetAttribute("showname", "1");
  e->SetAttribute("scrolly", "2");
  ASSERT_TRUE(v->FromXml(e));
  EXPECT_EQ(v->GetCurrentMerch(), Merch(u"00005"));
  EXPECT_EQ(v->IsShowBrokerNumber(), 1);
  EXPECT_EQ(v->GetSavedVPos(), 2);
  // without a market the code is looked up in market -1: no merch
  e->RemoveAttribute("MakretId");
  ASSERT_TRUE(v->FromXml(e));
  EXPECT_EQ(v->GetCurrentMerch(), nullptr);
  // the page then opens on the default stock (a shipped page names none), not on captions only
  v->SendMessage(CIoViewBigLucky::kDeferredInitMessage, 0, 0);
  EXPECT_EQ(v->GetCurrentMerch(), Merch(u"00001"));
  // another view's element is refused before anything is read
  e->SetAttribute("IoViewType", "IoViewHKBuySellInfo");
  e->SetAttribute("showname", "0");
  EXPECT_FALSE(v->FromXml(e));
  EXPECT_EQ(v->IsShowBrokerNumber(), 1);
  e->RemoveAttribute("IoViewType");
  EXPECT_FALSE(v->FromXml(e));
  // a code with quotes and markup stays one attribute
  v->OnVDataMerchChanged(2002, u"00001", Merch(u"00001"));
  v->m_StrTabShowName = u"a\"b<c&d";
  TiXmlDocument again;
  again.Parse(_UnicodeToUtf8(v->ToXml().GetString()).c_str());
  ASSERT_NE(again.RootElement(), nullptr);
}

}  // namespace
