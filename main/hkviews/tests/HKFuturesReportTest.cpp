// The futures report over the loopback quote server with its index futures
// market: opened by its view command, a product typed in lower case, the
// contract list and its cells, the spot row, a push of the underlying, the
// change flash, the bid-ask sums, the totals and the saved element.
#include <tinyxml.h>

#include "Clock.h"
#include "FloatFormat.h"
#include "HKTestSupport.h"
#include "IoViewHKFuturesReport.h"
#include "Merch.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "ScreenTextWindow.h"
#include "TextCoding.h"

namespace {

TEST(HKFuturesCells, MonthLettersBidAskSumsAndTheFlash) {
  const struct {
    const char16_t* code;
    bool counts;
  } codes[] = {{u"HSIH", true}, {u"HSIZ", true}, {u"HSIH4", false}, {u"HSIA", false}, {u"", false}};
  for (const auto& c : codes) EXPECT_EQ(CIoViewHKFuturesReport::EndsInMonthLetter(c.code), c.counts) << _UnicodeToUtf8(c.code);
  // 100.6 and 200.6 sum as 100, then 300: even against an ask of 300
  const float bid[5] = {100.6f, 200.6f, 0, 0, 0}, ask[5] = {300.f, 0, 0, 0, 0};
  EXPECT_EQ(CIoViewHKFuturesReport::BidAskRatio(bid, ask), 0.f);
  const float ask2[5] = {100.f, 0, 0, 0, 0};
  EXPECT_EQ(CIoViewHKFuturesReport::BidAskRatio(bid, ask2), 50.f);

  CReportCellFlash flash;
  CMerch* m = reinterpret_cast<CMerch*>(0x10);
  flash.SetColumnSteps(6, 5);
  EXPECT_FALSE(flash.Check(m, 6, u"10", 1));  // a first value does not flash
  EXPECT_FALSE(flash.Check(m, 7, u"10", 1));  // nor a column without steps
  EXPECT_TRUE(flash.Check(m, 6, u"11", 1));
  int calls = 0;
  auto count = [](CMerch*, int, const CReportCellFlash::T_Entry&, void* user) { ++*static_cast<int*>(user); };
  for (int tick = 1; tick <= 5; ++tick) {
    flash.Step(count, &calls);
    EXPECT_EQ(flash.Check(m, 6, u"11", 1), tick < 5) << tick;
  }
  EXPECT_EQ(calls, 5);
  flash.Step(count, &calls);
  EXPECT_EQ(calls, 5);
}

class HKFutures : public hktest::HKFrame {
 protected:
  void SetUp() override {
    m_server.Market().AddOptionMarkets();  // the index futures market (report type 5) of the class HSI
    HKFrame::SetUp();
  }
  void TearDown() override {
    CReportScheme::Instance()->ResetToDefaults();
    HKFrame::TearDown();
  }
  int ColumnOf(CIoViewHKFuturesReport* v, int id) {
    for (int c = 0; c < v->GetColumns().GetSize(); ++c)
      if (v->GetColumns()[c].m_eReportHeader == id) return c;
    return -1;
  }
  // The view made by its command, told to show the product typed as "hsi".
  CIoViewHKFuturesReport* Opened() {
    auto* v = OpenByCommand<CIoViewHKFuturesReport>(33364);
    if (!v) return nullptr;
    TiXmlElement e("IoView");
    e.SetAttribute("IoViewType", "IoViewHKFuturesReport");
    e.SetAttribute("lastInput", "hsi");
    EXPECT_TRUE(v->FromXml(&e));
    const bool ok = Until([&] {
      const auto& s = v->GetSelection();
      return s.m_StrAppliedCode == CString(u"hsi") && s.m_aContracts.size() == 4 && s.m_pUnderlying &&
             s.m_pUnderlying->m_pRealtimePrice &&
             s.m_aContracts[0]->m_pRealtimePrice && s.m_aContracts[3]->m_pRealtimePrice;
    });
    if (!ok) ADD_FAILURE() << "contracts " << v->GetSelection().m_aContracts.size();
    return ok ? v : nullptr;
  }
};

TEST_F(HKFutures, TheViewCommandShowsTheProductTypedInLowerCase) {
  const size_t first = SimIndex("HSIH", 2009);
  peers::SimQuote q = m_server.Market().Quote(first);
  q.last = 16550.f;
  q.prevClose = 16500.f;
  m_server.Market().SetQuote(first, q);
  CIoViewHKFuturesReport* v = Opened();
  ASSERT_NE(v, nullptr);
  const auto& s = v->GetSelection();
  EXPECT_EQ(s.m_pUnderlying, Merch(u"HSI", 2006));
  // in the order of their expiry
  EXPECT_EQ(s.m_aContracts[0], Merch(u"HSIH", 2009));
  EXPECT_EQ(s.m_aContracts[3], Merch(u"HSIZ", 2009));
  EXPECT_EQ(v->GetList().GetRowCount(), 41);  // never fewer than 40 rows
  EXPECT_EQ(v->GetSpot().GetItemText(0, 5), u"总成交量/额");
  EXPECT_EQ(v->GetSpot().GetItemText(1, 0), u"现货");
  EXPECT_NE(v->GetSpot().GetItemText(1, 4), u"");
  // the contract codes end in their month letter: the band's totals are the sums over the contracts
  auto summed = [&] {
    float volume = 0.f, holding = 0.f;
    for (CMerch* c : s.m_aContracts) {
      if (!c->m_pRealtimePrice) return false;
      volume += c->m_pRealtimePrice->m_fVolumeTotal;
      holding += c->m_pRealtimePrice->m_fHoldCur;
    }
    // (the open interest is there before the day trades)
    return holding > 0.f && s.m_fTotalVolume == volume && s.m_fTotalHolding == holding;
  };
  EXPECT_TRUE(Until(summed)) << s.m_fTotalVolume << " " << s.m_fTotalHolding;

  ASSERT_TRUE(Until([&] { return s.m_aContracts[0]->m_pRealtimePrice->m_fPriceNew == 16550.f; }));
  v->OnQuoteUpdate(s.m_aContracts[0], nullptr);
  const int change = ColumnOf(v, 14);
  ASSERT_GE(change, 0);
  CMerch* c0 = s.m_aContracts[0];
  T_GridItem built;
  v->BuildCell(c0, 14, built, 1);
  EXPECT_EQ(built.strText, u"+" + Float2SymbolString(50.f, 0, c0->m_iSaveDec, 0, 0, 0, 0));  // "++50"
  EXPECT_EQ(v->ShownCell(1, change).strText, u"+" + Float2String(50.f, c0->m_iSaveDec, 0, 0, 0));
  // the open interest under its header, as the holding column shows it, and its change on the day
  T_GridItem hold, holding, added;
  v->BuildCell(c0, 13, hold, 1);
  v->BuildCell(c0, 119, holding, 1);
  v->BuildCell(c0, 32, added, 1);
  EXPECT_GT(c0->m_pRealtimePrice->m_fHoldCur, 0.f);
  EXPECT_EQ(hold.strText, holding.strText);
  EXPECT_EQ(added.strText, Float2SymbolString(c0->m_pRealtimePrice->m_fHoldCur - c0->m_pRealtimePrice->m_fHoldPrev, 0,
                                              0, 0, 1, 0, 0));
  // a change of the shown value flashes for five ticks of the flash timer, then shows in the rise colour
  c0->m_pRealtimePrice->m_fPriceNew = 16560.f;
  v->OnQuoteUpdate(c0, nullptr);
  T_GridItem shown = v->ShownCell(1, change);
  EXPECT_EQ(shown.strText, u"+" + Float2String(60.f, c0->m_iSaveDec, 0, 0, 0));
  EXPECT_EQ(shown.crFgClr, v->GetIoViewColor(ESCRealtimeUpdates));
  for (int tick = 0; tick < 5; ++tick) v->SendMessage(WM_TIMER, CIoViewHKFuturesReport::kFlashTimer, 0);
  EXPECT_EQ(v->ShownCell(1, change).crFgClr, v->GetIoViewColor(ESCRise));
  EXPECT_EQ(v->ShownCell(10, change).strText, u" ");  // a row past the contracts
  SavePicture(v->GetParent(), "hk_futures_report.png");

  // another product than HSI: the plain volume caption; a product of nothing: no contract
  v->GetBox().SetTipText(u"QQQ");
  v->SetVolumeCaption(5, false);
  EXPECT_FALSE(v->ApplyProduct());
  EXPECT_EQ(v->GetSpot().GetItemText(0, 5), u"总成交量");
  EXPECT_EQ(s.m_StrDisplayName, u"没有找到商品");
  EXPECT_EQ(v->GetList().GetRowCount(), 41);
}

// Inserted without a product (no page element names one), it starts on the first product listed.
TEST_F(HKFutures, AViewWithoutAProductShowsTheFirstOneListed) {
  auto* v = OpenByCommand<CIoViewHKFuturesReport>(33364);
  ASSERT_NE(v, nullptr);
  const auto& s = v->GetSelection();
  ASSERT_TRUE(Until([&] { return s.m_aContracts.size() == 4 && s.m_pUnderlying; }))
      << "contracts " << s.m_aContracts.size();
  EXPECT_EQ(s.m_pUnderlying, Merch(u"HSI", 2006));
  EXPECT_EQ(s.m_aContracts[0], Merch(u"HSIH", 2009));
  EXPECT_EQ(CString(v->GetBox().GetTipText()), CString(u"HSI"));
}

// Inserted without a merch of its own, the view shown again by a road asks again for its
// contracts: its totals are the sums again, not zeros waiting for a refresh.
TEST_F(HKFutures, ShownAgainItAsksAgainForWhatItShows) {
  auto* v = OpenByCommand<CIoViewHKFuturesReport>(33364);
  ASSERT_NE(v, nullptr);
  v->OnVDataMerchChanged(0, CString(), nullptr);
  const auto& s = v->GetSelection();
  auto summed = [&] {
    float volume = 0.f, holding = 0.f;
    for (CMerch* c : s.m_aContracts) {
      if (!c->m_pRealtimePrice) return false;
      volume += c->m_pRealtimePrice->m_fVolumeTotal;
      holding += c->m_pRealtimePrice->m_fHoldCur;
    }
    return s.m_aContracts.size() == 4 && holding > 0.f && s.m_fTotalVolume == volume && s.m_fTotalHolding == holding;
  };
  ASSERT_TRUE(Until(summed)) << s.m_fTotalVolume << " " << s.m_fTotalHolding;
  ASSERT_TRUE(AllDelivered());
  const int asked = m_server.RequestCount(207);
  qtest::TextRecording recording;
  v->OnVDataForceUpdate();
  EXPECT_TRUE(summed()) << s.m_fTotalVolume << " " << s.m_fTotalHolding;
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const qtest::ScreenText shown = qtest::ReadScreenText(v->m_hWnd);
  const std::optional<std::string> holding = shown.RightOf("总未平仓");
  ASSERT_TRUE(holding) << shown.Dump();
  EXPECT_TRUE(qtest::FigureAgrees(*holding, s.m_fTotalHolding)) << *holding << " " << s.m_fTotalHolding;
  EXPECT_FALSE(qtest::FigureAgrees(*holding, 0)) << *holding;
  EXPECT_TRUE(Until([&] { return m_server.RequestCount(207) > asked; })) << "the contracts are asked again";
}

TEST_F(HKFutures, ItAsksOnceForAMissingFinanceFileAndNotForABarNoticeWithoutAScroll) {
  CIoViewHKFuturesReport* v = Opened();
  ASSERT_NE(v, nullptr);
  qtclock::Advance(100);
  mftest::Pump();
  ASSERT_TRUE(AllDelivered());
  const int quotes = m_server.RequestCount(207), files = m_server.RequestCount(53);
  for (int notice = 0; notice < 4; ++notice) {
    v->SendMessage(WM_TIMER, CIoViewHKFuturesReport::kScrollTimer, 0);  // the bar's notice, after its delay
    mftest::Pump();
  }
  ASSERT_TRUE(AllDelivered());
  EXPECT_EQ(m_server.RequestCount(207), quotes) << "the same contracts are shown";
  EXPECT_EQ(m_server.RequestCount(53), files);
  // the refresh asks again for the quotes, never again for a file that did not come
  for (int tick = 0; tick < 3; ++tick) {
    v->SendMessage(WM_TIMER, CIoViewHKFuturesReport::kRefreshTimer, 0);
    mftest::Pump();
  }
  ASSERT_TRUE(AllDelivered());
  EXPECT_EQ(m_server.RequestCount(53), files);
}

TEST_F(HKFutures, APushOfTheUnderlyingRebuildsOnlyTheBasis) {
  CIoViewHKFuturesReport* v = Opened();
  ASSERT_NE(v, nullptr);
  // the scheme's type-5 columns with the basis: the view follows the scheme
  std::map<int, CHeadInfoArray> heads;
  int fixed = 0;
  CReportScheme::Instance()->GetReportHeadInfoList(5, heads[5], fixed);
  T_HeadInfo basis;
  basis.m_StrHeadName =
      CReportScheme::Instance()->GetReportHeaderCnName(static_cast<E_ReportHeader>(CIoViewHKFuturesReport::kBasisColumn));
  basis.m_iHeadWidth = 70;
  basis.m_eReportHeader = static_cast<E_ReportHeader>(CIoViewHKFuturesReport::kBasisColumn);
  heads[5].Add(basis);
  CReportScheme::Instance()->ReSetAllReportHeadData(heads);
  v->OnGlobalRefresh(5);  // how the frame tells the views of a report type that its columns changed
  ASSERT_TRUE(v->HasBasisColumn());
  v->GetList().SetColumnWidth(ColumnOf(v, CIoViewHKFuturesReport::kBasisColumn), 70);
  v->GetList().ScrollCellToTopLeft(1, ColumnOf(v, CIoViewHKFuturesReport::kBasisColumn));
  mftest::Pump(20);
  v->OnQuoteUpdate(v->GetSelection().m_pUnderlying, nullptr);
  const auto& rebuilt = v->GetLastRebuilt();
  ASSERT_EQ(rebuilt.size(), 4u);
  for (const auto& [row, id] : rebuilt) EXPECT_EQ(id, CIoViewHKFuturesReport::kBasisColumn) << row;
  // the basis keeps its own minus
  CMerch* c = v->GetSelection().m_aContracts[0];
  T_GridItem cell;
  v->BuildCell(c, CIoViewHKFuturesReport::kBasisColumn, cell, 1);
  const float expected = c->m_pRealtimePrice->m_fPriceNew - v->GetSelection().m_pUnderlying->m_pRealtimePrice->m_fPriceNew;
  EXPECT_EQ(cell.strText, Float2SymbolString(expected, 0, c->m_iSaveDec, 0, 1, 0, 1));
}

TEST_F(HKFutures, TheSavedElementKeepsTheProductAndTheWidths) {
  CIoViewHKFuturesReport* v = Opened();
  ASSERT_NE(v, nullptr);
  v->GetList().SetColumnWidth(1, 77);
  const std::string xml = _UnicodeToUtf8(v->ToXml().GetString());
  TiXmlDocument doc;
  doc.Parse(xml.c_str());
  ASSERT_NE(doc.RootElement(), nullptr) << xml;
  TiXmlElement* e = doc.RootElement();
  EXPECT_STREQ(e->Attribute("lastInput"), "hsi");
  const std::string widths = e->Attribute("widths");
  EXPECT_EQ(widths.substr(widths.find(',') + 1, 3), "77,");

  auto* other = OpenByCommand<CIoViewHKFuturesReport>(33364);
  ASSERT_NE(other, nullptr);
  e->SetAttribute("IoViewType", "IoViewReport");
  EXPECT_FALSE(other->FromXml(e));
  e->SetAttribute("IoViewType", "IoViewHKFuturesReport");
  ASSERT_TRUE(other->FromXml(e));
  EXPECT_EQ(other->GetList().GetColumnWidth(1), 77);
  EXPECT_TRUE(Until([&] { return other->GetSelection().m_aContracts.size() == 4; }));
}

}  // namespace
