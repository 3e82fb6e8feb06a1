// The price-check view against the real data centre and the loopback quote
// server: the page of column groups, the volume filter with group steps in
// the filtered list, the Hong Kong main board's average prices against a
// hand computation (also after ticks are appended), and the element.
#include "CalchubHarness.h"
#include "IoViewFenShiChaJia.h"
#include "Merch.h"
#include "MerchTimeSales.h"
#include "TicksTestSupport.h"

using namespace tickstest;

namespace {

class FenShiChaJia : public TicksTest {
 protected:
  CIoViewFenShiChaJia* Show(int w, int h, int market, const std::string& code, size_t ticks) {
    if (!m_pServer) StartQuotes();
    TradeUntil(market, code, ticks);
    auto* v = MakeView<CIoViewFenShiChaJia>(w, h);
    if (!v) return nullptr;
    m_pMerch = Merch(market, code);
    if (!m_pMerch) return nullptr;
    v->OnVDataMerchChanged(market, m_pMerch->m_StrMerchCode, m_pMerch);
    v->RequestViewData();
    const size_t want = m_pServer->Market().Ticks(SimIndex(market, code)).size();
    if (!calchubtest::CCalchubHarness::PumpUntil(
            [&] { return static_cast<size_t>(v->GetDayTicks().GetSize()) >= want; }, 30000))
      return nullptr;
    return v;
  }
  CMerch* m_pMerch = nullptr;
};

TEST_F(FenShiChaJia, AVolumeFilterShowsOnlyLargeTradesAndGroupStepsKeepAValidPage) {
  CIoViewFenShiChaJia* v = Show(1200, 500, 0, "600006", 600);
  ASSERT_NE(v, nullptr);
  ASSERT_GT(v->GetGroupCount(), 1);
  EXPECT_EQ(v->IsAtEnd(), 1);
  EXPECT_EQ(v->GetLastShown(), static_cast<int>(v->GetDayTicks().GetSize()) - 1);
  ASSERT_TRUE(SavePicture("ticks_fen_shi_cha_jia"));

  v->SetFilterVolume(500);
  const CArray<CTick>& list = v->GetListInUse();
  ASSERT_GT(list.GetSize(), 0);
  ASSERT_LT(list.GetSize(), v->GetDayTicks().GetSize());
  for (const CTick& t : list) EXPECT_GE(t.m_fVolume, 500.f);
  // every volume cell of the page is a large trade
  CGridCtrlNormalSys& g = v->GetGrid();
  int filled = 0;
  for (int r = g.GetFixedRowCount(); r < g.GetRowCount(); ++r)
    for (int c = 3; c < g.GetColumnCount(); c += 4) {
      const CString text(g.GetItemText(r, c));
      if (text.IsEmpty()) continue;
      ++filled;
      EXPECT_GE(_wtof(text), 500.0) << r << "," << c;
    }
  EXPECT_GT(filled, 0);
  // group steps count in the filtered list: the page stays valid and filled
  for (int code : {-3, -3, 3, -3}) {
    v->ScrollTicks(code);
    const int c = static_cast<int>(list.GetSize());
    EXPECT_GE(v->GetFirstShown(), 0) << code;
    EXPECT_LT(v->GetLastShown(), c) << code;
    EXPECT_FALSE(CString(g.GetItemText(g.GetFixedRowCount(), 1)).IsEmpty()) << code;
  }
  v->SetFilterVolume(-5);
  EXPECT_EQ(v->GetFilterVolume(), 0.f);
  EXPECT_EQ(v->GetListInUse().GetSize(), v->GetDayTicks().GetSize());
}

TEST_F(FenShiChaJia, TheMainBoardsAveragePricesEqualAHandComputationAlsoAfterMoreTicks) {
  StartQuotes({}, peers::QuoteMarket::Layout::Exchange);
  const auto board = m_pServer->Market().MerchsOf(CIoViewFenShiChaJia::kHongKongMain);
  ASSERT_FALSE(board.empty());
  const std::string code = board[0]->code;
  CIoViewFenShiChaJia* v = Show(900, 400, CIoViewFenShiChaJia::kHongKongMain, code, 80);
  ASSERT_NE(v, nullptr);
  auto hand = [&](float& askAvg, float& bidAvg, float& askVol, float& bidVol) {
    float askAmount = 0, bidAmount = 0;
    askVol = bidVol = 0;
    for (const CTick& t : v->GetDayTicks()) {
      const CString s = t.GetTickString();
      if (s.CompareNoCase(u"A") == 0) askAmount += t.m_fPriceNew * t.m_fVolume, askVol += t.m_fVolume;
      if (s.CompareNoCase(u"B") == 0) bidAmount += t.m_fPriceNew * t.m_fVolume, bidVol += t.m_fVolume;
    }
    askAvg = askVol > 0 ? askAmount / askVol : 0;
    bidAvg = bidVol > 0 ? bidAmount / bidVol : 0;
  };
  float a = 0, b = 0, av = 0, bv = 0;
  hand(a, b, av, bv);
  ASSERT_GT(av + bv, 0.f);
  EXPECT_FLOAT_EQ(v->GetAskAverage(), a);
  EXPECT_FLOAT_EQ(v->GetBidAverage(), b);
  EXPECT_FLOAT_EQ(v->GetAskVolume(), av);
  EXPECT_FLOAT_EQ(v->GetBidVolume(), bv);
  EXPECT_FALSE(v->GetAverageRect().IsRectEmpty());
  // more trades (several in one second among them): the sums go on from the count already summed
  const size_t before = static_cast<size_t>(v->GetDayTicks().GetSize());
  TradeUntil(CIoViewFenShiChaJia::kHongKongMain, code, before + 40);
  v->RequestViewData();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return static_cast<size_t>(v->GetDayTicks().GetSize()) >= before + 40; }, 30000));
  EXPECT_EQ(v->GetProcessedForAverages(), static_cast<int>(v->GetDayTicks().GetSize()));
  hand(a, b, av, bv);
  EXPECT_FLOAT_EQ(v->GetAskVolume(), av);
  EXPECT_FLOAT_EQ(v->GetBidVolume(), bv);
  EXPECT_FLOAT_EQ(v->GetAskAverage(), a);
  EXPECT_FLOAT_EQ(v->GetBidAverage(), b);
  ASSERT_TRUE(SavePicture("ticks_fen_shi_cha_jia_hk"));
}

TEST_F(FenShiChaJia, TheElementKeepsTheFilterAndTheTitleAndRefusesAnotherType) {
  StartQuotes();
  auto* v = MakeView<CIoViewFenShiChaJia>(600, 300);
  ASSERT_NE(v, nullptr);
  TiXmlDocument other;
  other.Parse("<IoView IoViewType=\"IoViewTimeSale\" MerchCode=\"600006\" MakretId=\"0\" />");
  EXPECT_FALSE(v->FromXml(other.RootElement()));
  TiXmlDocument doc;
  doc.Parse("<IoView IoViewType=\"IoViewFenShiChaJia\" MerchCode=\"600006\" MakretId=\"0\" filter=\"500.000000\" "
            "ShowTitle=\"1\" />");
  ASSERT_TRUE(v->FromXml(doc.RootElement()));
  EXPECT_EQ(v->GetFilterVolume(), 500.f);
  EXPECT_TRUE(v->IsShowTitle());
  const CString xml = v->ToXml();
  EXPECT_NE(xml.Find(u"filter=\"500"), -1) << xml;
  EXPECT_NE(xml.Find(u"ShowTitle=\"1\""), -1) << xml;
  EXPECT_NE(xml.Find(u"MerchCode=\"600006\""), -1) << xml;
}

}  // namespace

namespace {

TEST_F(FenShiChaJia, TheContextMenuGreysTheExportAndTheDetailWindowsViewHasNone) {
  StartQuotes();
  auto* v = MakeView<CIoViewFenShiChaJia>(600, 300);
  ASSERT_NE(v, nullptr);
  CMenu menu;
  ASSERT_TRUE(v->BuildContextMenu(menu));
  EXPECT_EQ(menu.GetMenuItemID(0), 34015u);
  const UINT state = menu.GetMenuState(CIoViewFenShiChaJia::kExportCommand, MF_BYCOMMAND);
  EXPECT_EQ(state & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  CString last;
  menu.GetMenuString(menu.GetMenuItemCount() - 1, last, MF_BYPOSITION);
  EXPECT_EQ(last, CString(u"导出数据"));
  menu.DestroyMenu();
  v->SetEmbedded(1);
  CMenu none;
  EXPECT_FALSE(v->BuildContextMenu(none));
}

}  // namespace
