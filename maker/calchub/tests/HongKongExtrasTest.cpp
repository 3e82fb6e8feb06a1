// The Hong Kong extras against the loopback quote server: the merch flags of
// VCM and the closing auction reach the tree; a quote brings the panel's
// figures, the auction and the VCM window into the merch's quote; a changed
// window is pushed, merged and told on the UI thread with its fields marked.
#include <gtest/gtest.h>

#include <vector>

#include "CalchubHarness.h"
#include "Merch.h"
#include "MmiReqQuote.h"
#include "QuoteSessionTest.h"
#include "RealtimePrice.h"
#include "TextCoding.h"

using calchubtest::CCalchubHarness;
using qtstr::FromUtf8;

namespace {

// Logs what the data centre tells about one watched merch. Answered updates and pushes share one
// list in order of arrival, so bPush is what separates a quote that was asked for from one that
// came by itself.
class CHongKongView : public CIoViewListner {
 public:
  // The flags are held by value and can be read after the callback has returned. For an update
  // they stay default-built.
  struct T_Heard {
    bool bPush;
    CMerch* pMerch;
    T_QuotePushFlag flags;
    DWORD dwThread;
  };
  CMerch* pWatched = nullptr;
  std::vector<T_Heard> heard;

  // Nothing is added while pWatched is null. The test sends no push request of its own, yet later
  // waits for a registration at the server, so this list and IsAttendMerchPush are all the view
  // says about wanting pushes.
  void GetSmartAttendMerchs(CArray<CSmartAttendMerch, CSmartAttendMerch&>& aOut) override {
    if (!pWatched) return;
    CSmartAttendMerch e{pWatched, EDKFRealtimePrice | EDKFRealtimePush, 0};
    aOut.Add(e);
  }
  bool IsAttendMerchData(CMerch* m, DWORD) override { return m == pWatched; }
  bool IsAttendMerchPush(CMerch* m) override { return m == pWatched; }
  bool IsReadyForRequest() override { return true; }
  void OnVDataRealtimePriceUpdate(CMerch* m) override { heard.push_back({false, m, {}, GetCurrentThreadId()}); }
  void OnVDataRealtimePricePush(CMerch* m, const T_QuotePushFlag* f) override {
    heard.push_back({true, m, f ? *f : T_QuotePushFlag(), GetCurrentThreadId()});
  }
  // Searches from the newest entry back and skips pushes without the VCM start bit, so an ordinary
  // price push of the same market step does not end the wait. The pointer leads into heard, and a
  // later push_back can invalidate it.
  const T_Heard* LastPush() const {
    for (auto it = heard.rbegin(); it != heard.rend(); ++it)
      if (it->bPush && it->flags.IsBitSet(ERPBVcmStart)) return &*it;
    return nullptr;
  }
};

class HongKongExtras : public calchubtest::QuoteSessionTest {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can count on a running
  // server.
  void SetUp() override {
    QuoteSessionTest::SetUp();
    ASSERT_TRUE(exchange.Start());
  }
  // Gives null when the tree has no such merch, so callers assert the result before using it.
  CMerch* Merch(const peers::SimMerch& m) {
    CMerch* merch = nullptr;
    return Center().GetMerchManager().FindMerch(FromUtf8(m.code), m.market, merch) ? merch : nullptr;
  }
  // The first Hong Kong stock of the main board whose flags hold exactly these of VCM and CAS.
  const peers::SimMerch* WithFlags(uint32_t flags) {
    // Both bits are compared, not just the wanted ones: 0 finds a merch with neither, and EMFVcm
    // alone passes over a merch that has both.
    for (const peers::SimMerch* m : exchange.Market().MerchsOf(2002))
      if ((m->flags & (EMFVcm | EMFCas)) == flags) return m;
    return nullptr;
  }

  peers::QuoteServer exchange{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange};
};

TEST_F(HongKongExtras, TheFlagsReachTheTree) {
  ASSERT_NO_FATAL_FAILURE(LogIn({&exchange}));
  // Adding 0u turns a lone enumerator into an unsigned value, because the braced list needs one
  // element type.
  for (uint32_t flags : {0u, EMFVcm + 0u, EMFCas + 0u, EMFVcm | EMFCas}) {
    const peers::SimMerch* sim = WithFlags(flags);
    ASSERT_NE(sim, nullptr) << flags;
    CMerch* merch = Merch(*sim);
    ASSERT_NE(merch, nullptr);
    // The broker queue bit is expected in all four cases, so a merch asked for with 0 must still
    // read EMFBrokerQueue. The mask keeps other bits out of the comparison.
    EXPECT_EQ(merch->m_uiMerchFlags & (EMFBrokerQueue | EMFVcm | EMFCas), EMFBrokerQueue | flags) << sim->code;
  }
  CMerch* stock = Merch(*exchange.Market().Find(1, "600000"));
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->m_uiMerchFlags & (EMFBrokerQueue | EMFVcm | EMFCas), 0u);
}

TEST_F(HongKongExtras, AQuoteCarriesThePanelFiguresTheAuctionAndTheWindowAndAChangedWindowIsPushed) {
  ASSERT_NO_FATAL_FAILURE(LogIn({&exchange}));
  peers::QuoteMarket& mk = exchange.Market();
  const peers::SimMerch* sim = WithFlags(EMFVcm | EMFCas);
  ASSERT_NE(sim, nullptr);
  CMerch* merch = Merch(*sim);
  ASSERT_NE(merch, nullptr);
  const int64_t today = peers::QuoteMarket::kToday;
  mk.SetCas(sim->index, {"SELL", 12000.f, 20.f, 19.f, 21.f});
  // Counted in seconds from kToday, 37800 is 10:30:00 and 38100 is 10:35:00. The limits are the
  // reference less and plus a tenth: 20.5 gives 18.45 and 22.55.
  mk.SetVcm(sim->index, {today + 37800, today + 38100, 20.5f, 18.45f, 22.55f});
  // Empties the list of pending changes, so a later push with the VCM start marked comes from the
  // second window.
  mk.TakeChangedExtras();  // asked, not pushed

  CHongKongView view;
  view.pWatched = merch;
  Center().AddViewListener(&view);
  CMmiReqRealtimePrice req;
  req.m_iMarketId = merch->m_iMarketId;
  req.m_StrMerchCode = merch->m_StrMerchCode;
  ASSERT_TRUE(Center().RequestViewData(&req));
  Center().CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !view.heard.empty() && merch->m_pRealtimePrice; }));
  EXPECT_EQ(view.heard[0].pMerch, merch);
  EXPECT_EQ(view.heard[0].dwThread, UiThread());
  {
    const CRealtimePrice& q = *merch->m_pRealtimePrice;
    const peers::SimQuote s = mk.Quote(sim->index);
    EXPECT_EQ(q.GetPeRatio(), s.pe);
    // Keeps the comparison above from passing on two zeros.
    EXPECT_GT(q.GetPeRatio(), 0.f);
    EXPECT_EQ(q.GetTurnoverRate(), s.turnover);
    EXPECT_EQ(q.GetInnerVolume(), s.innerVolume);
    EXPECT_EQ(q.GetOuterVolume(), s.outerVolume);
    EXPECT_EQ(q.GetFundFlow(), s.fundFlow);
    EXPECT_EQ(q.GetIep(), s.iep);  // -1 unless an auction was announced
    EXPECT_EQ(q.GetIev(), s.iev);
    EXPECT_TRUE(q.GetCasDirection() == u"SELL");
    EXPECT_EQ(q.GetCasImbalance(), 12000.f);
    EXPECT_EQ(q.GetCasReference(), 20.f);
    EXPECT_EQ(q.GetCasLower(), 19.f);
    EXPECT_EQ(q.GetCasUpper(), 21.f);
    EXPECT_EQ(q.GetVcmStart(), static_cast<double>(today + 37800));
    EXPECT_EQ(q.GetVcmEnd(), static_cast<double>(today + 38100));
    EXPECT_EQ(q.GetVcmReference(), 20.5f);
    EXPECT_EQ(q.GetVcmLower(), 18.45f);
    EXPECT_EQ(q.GetVcmUpper(), 22.55f);
  }

  // registered for pushes, a new window is pushed with its fields marked; the auction stays
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return exchange.PriceRegistrations(0).count(sim->index) == 1; }));
  // Set only once the server holds the registration, since a step before that would have nobody to
  // push to.
  mk.SetVcm(sim->index, {today + 41000, today + 41300, 21.f, 18.9f, 23.1f});
  exchange.StepMarket();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.LastPush() != nullptr; }));
  // Refers into view.heard, which stays unchanged because no messages are pumped from here on.
  const CHongKongView::T_Heard& push = *view.LastPush();
  EXPECT_EQ(push.pMerch, merch);
  EXPECT_EQ(push.dwThread, UiThread());
  // The auction's reference must be marked too although only the window changed, so a mark does
  // not mean that the value differs from before.
  for (int bit : {ERPBVcmEnd, ERPBVcmReference, ERPBVcmLower, ERPBVcmUpper, ERPBCasReference})
    EXPECT_TRUE(push.flags.IsBitSet(bit)) << bit;
  const CRealtimePrice& q = *merch->m_pRealtimePrice;
  EXPECT_EQ(q.GetVcmStart(), static_cast<double>(today + 41000));
  EXPECT_EQ(q.GetVcmEnd(), static_cast<double>(today + 41300));
  EXPECT_EQ(q.GetVcmUpper(), 23.1f);
  EXPECT_EQ(q.GetCasImbalance(), 12000.f);
  Center().RemoveViewListener(&view);
}

}  // namespace
