// Every listener operation a view's request leads to, against the loopback
// quote server: the request goes, the answer is merged into the market tree
// and the operation is called on the UI thread, with the merch, market or
// broker it names. The plug-in requests of main-force holdings and the
// capital-flow history reach the server and their records the listeners.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <map>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CalchubHarness.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchTimeSales.h"
#include "FileSystem.h"
#include "FundHold.h"
#include "MmiReqExtend.h"
#include "MmiReqPlugIn.h"
#include "MmiReqPush.h"
#include "MmiReqQuote.h"
#include "MmiRespIndex.h"
#include "MmiRespPlugIn.h"
#include "QuoteServer.h"
#include "QuoteSessionTest.h"
#include "RealtimeLevel2.h"
#include "RealtimePrice.h"
#include "TextCoding.h"

using calchubtest::CCalchubHarness;
using qtstr::FromUtf8;

namespace {

// A view that watches every merch and takes plug-in answers: each operation
// it hears is kept with what it named and the thread it came on.
class COpsView : public CIoViewListner {
 public:
  // Which fields are filled depends on the operation: pMerch is null where a market, a broker or a
  // total is named, and that number is then in iValue. The unique_ptr makes the struct movable but
  // not copyable.
  struct T_Op {
    std::string name;
    CMerch* pMerch = nullptr;
    int iValue = 0;
    DWORD dwThread = 0;
    std::vector<CMerch*> aMerchs;
    std::unique_ptr<CMmiCommBase> pPlugIn;  // a copy of what a plug-in answer held
  };
  // Grows with every callback and is cleared by the tests before a step whose operations they wait
  // for.
  std::vector<T_Op> ops;

  // Gives the oldest match. The pointer leads into ops, so a further callback or a clear can
  // invalidate it.
  const T_Op* Find(const std::string& name) const {
    for (const T_Op& o : ops)
      if (o.name == name) return &o;
    return nullptr;
  }
  // Passes over entries that kept no copy. The cast holds because OnVDataPlugInUpdate fills
  // pPlugIn only after the answer has proved to be a CMmiCommBasePlugIn.
  const T_Op* FindPlugIn(int iPlugInType) const {
    for (const T_Op& o : ops)
      if (o.pPlugIn && static_cast<CMmiCommBasePlugIn*>(o.pPlugIn.get())->m_eCommTypePlugIn == iPlugInType) return &o;
    return nullptr;
  }

  bool attendAll = true;  // off: a view of plug-in data only (the tree's files are not asked for)
  bool IsAttendMerchData(CMerch*, DWORD) override { return attendAll; }
  bool IsReadyForRequest() override { return true; }
  bool IsAttendPlugInResp() override { return true; }

  // The strings passed to Note are the keys that T_OpCase::op and Find compare with. A changed
  // spelling on one side leaves the test waiting until it gives up.
  void OnVDataPublicFileUpdate(CMerch* m, int t) override { Note("PublicFile", m, t); }
  void OnVDataRealtimePriceUpdate(CMerch* m) override { Note("RealtimePrice", m); }
  void OnVDataRealtimeLevel2Update(CMerch* m) override { Note("RealtimeLevel2", m); }
  void OnVDataMerchKLineUpdate(CMerch* m, int f) override { Note("MerchKLine", m, f); }
  void OnVDataMerchTimeSalesUpdate(CMerch* m, int p) override { Note("MerchTimeSales", m, p); }
  void OnVDataOddLotUpdate(CMerch* m) override { Note("OddLot", m); }
  void OnVDataLinkMerchUpdate(CMerch* m) override { Note("LinkMerch", m); }
  void OnVDataFreeTextUpdate(CMerch* m) override { Note("FreeText", m); }
  void OnVDataMerchSummaryUpdate(CMerch* m) override { Note("MerchSummary", m); }
  void OnVDataAHsymUpdate() override { Note("AHsym", nullptr); }
  void OnVDataSpreatTableUpdate(int market) override { Note("SpreatTable", nullptr, market); }
  void OnVDataBrokerInOutUpdate(CMerch* m) override { Note("BrokerInOut", m); }
  void OnVDataBrokerBuySellUpdate(int broker) override { Note("BrokerBuySell", nullptr, broker); }
  void OnVDataMarketSnapshotUpdate(int market) override { Note("MarketSnapshot", nullptr, market); }
  void OnVDataGeneralNormalUpdate(CMerch* m) override { Note("GeneralNormal", m); }
  void OnVDataGeneralFinanceUpdate(CMerch* m) override { Note("GeneralFinance", m); }
  void OnVDataMerchTrendIndexUpdate(CMerch* m) override { Note("MerchTrendIndex", m); }
  void OnVDataMerchAuctionUpdate(CMerch* m) override { Note("MerchAuction", m); }
  void OnVDataMinuteBSUpdate(CMerch* m) override { Note("MinuteBS", m); }
  void OnVDataMerchDataUpdate(CMerch* m, int kind) override { Note("MerchData", m, kind); }
  // the market and block pages are told under both spellings; these hear the second
  void OnVDataMarketReportUpdate(int id, int, BOOL, int, int, const CArray<CMerch*, CMerch*>& a) override {
    Note("MarketReport", nullptr, id, &a);
  }
  void OnVDataReportInBlockUpdate(int id, int, BOOL, int, int, const CArray<CMerch*, CMerch*>& a) override {
    Note("ReportInBlock", nullptr, id, &a);
  }
  void OnVDataMerchSortUpdate(int id, int, BOOL, int, int, const CArray<CMerch*, CMerch*>& a) override {
    Note("MerchSort", nullptr, id, &a);
  }
  // Here iValue is the total that came with the page, not a market, and the merchs of the page are
  // in aMerchs.
  void OnVDataLinkMainMerchUpdate(int total, const CArray<CMerch*, CMerch*>& a) override {
    Note("LinkMainMerch", nullptr, total, &a);
  }
  // The operation is noted first because the copies below go into ops.back(). An answer that is no
  // plug-in answer, or is of a type not listed here, still leaves its entry, with an empty
  // pPlugIn. A new plug-in answer must be added to the list before FindPlugIn can find it.
  void OnVDataPlugInUpdate(const CMmiCommBase* p) override {
    Note("PlugIn", nullptr);
    const auto* plugIn = dynamic_cast<const CMmiCommBasePlugIn*>(p);
    if (!plugIn) return;
    if (const auto* r = dynamic_cast<const CMmiRespMainMasukura*>(p))
      ops.back().pPlugIn.reset(new CMmiRespMainMasukura(*r));
    if (const auto* r = dynamic_cast<const CMmiRespHistoryMerchCapitalFlow*>(p))
      ops.back().pPlugIn.reset(new CMmiRespHistoryMerchCapitalFlow(*r));
    KeepCopy<CMmiRespMerchIndex, CMmiRespChooseStockStatus, CMmiRespShortMonitor, CMmiRespDKMoney,
             CMmiRespCRTEStategyChooseStock, CMmiRespPlugInPushFlag>(p);
  }
  // Tries the listed types in turn through a fold over the comma operator, calling one lambda for
  // each type. If two types matched, the later copy would replace the earlier one, and reset would
  // free it.
  template <class... T>
  void KeepCopy(const CMmiCommBase* p) {
    (..., [&] {
      if (const auto* r = dynamic_cast<const T*>(p)) {
        // CMmiRespShortMonitor serves as an answer, as a push and as a reset. Only the type
        // restored below lets FindPlugIn tell the three apart.
        ops.back().pPlugIn.reset(new T(*r));
        // the copy keeps the plug-in type of a push
        static_cast<CMmiCommBasePlugIn&>(*ops.back().pPlugIn).m_eCommTypePlugIn = r->m_eCommTypePlugIn;
      }
    }());
  }

 private:
  // Runs inside the callback, so the thread id is that of the thread the data centre called on. Of
  // a page only the merch pointers are copied; without a page aMerchs stays empty.
  void Note(const char* name, CMerch* m, int v = 0, const CArray<CMerch*, CMerch*>* a = nullptr) {
    T_Op o;
    o.name = name;
    o.pMerch = m;
    o.iValue = v;
    o.dwThread = GetCurrentThreadId();
    if (a) o.aMerchs.assign(a->begin(), a->end());
    ops.push_back(std::move(o));
  }
};

// Against the markets of a full installation.
class ListenerOps : public calchubtest::QuoteSessionTest {
 protected:
  void SetUp() override {
    QuoteSessionTest::SetUp();
    ASSERT_TRUE(exchange.Start());
  }
  void LogInToExchange() { ASSERT_NO_FATAL_FAILURE(LogIn({&exchange})); }

  // Looks in the data centre's tree, not in the simulated market, and gives null for a merch the
  // tree lacks.
  CMerch* Merch(uint16_t market, const char* code) {
    CMerch* m = nullptr;
    return Center().GetMerchManager().FindMerch(FromUtf8(code), market, m) ? m : nullptr;
  }
  // Works for requests that need no more than a market and a code. The result is a base pointer,
  // so a caller with another field to set has to cast back, as the PublicFile case does.
  template <class R>
  static std::unique_ptr<CMmiCommBase> OfMerch(uint16_t market, const char* code) {
    auto r = std::make_unique<R>();
    r->m_iMarketId = market;
    r->m_StrMerchCode = FromUtf8(code);
    return r;
  }

  // a minute and a half after the open: a minute closed and one under way
  peers::QuoteServer exchange{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                              {peers::QuoteMarket::kToday, 34200 + 90}};
};

// The request comes from a function, so each one is built only when its turn comes. The checks
// capture locals of the test by reference and must not be used after it returns.
struct T_OpCase {
  const char* op;  // the operation the answer leads to
  std::function<std::unique_ptr<CMmiCommBase>()> make;
  // what the operation names (a merch, or a value) and what the tree holds after the merge
  std::function<void(const COpsView::T_Op&)> check;
};

// All cases share one login and one tree, so what an earlier case merged is still there for a
// later one. To add a case, give op the exact string its callback passes to Note, build the
// request in make, and let check look at the operation first and the tree second.
TEST_F(ListenerOps, EachAnswerIsMergedAndToldThroughItsOperationOnTheUiThread) {
  LogInToExchange();
  COpsView view;
  Center().AddViewListener(&view);
  const peers::QuoteMarket& mk = exchange.Market();
  CMerch* stock = Merch(1, "600000");
  CMerch* hk = Merch(2002, "00001");
  // The two general requests below name market 0 and no merch, and their operations come back with
  // this one.
  CMerch* bigIndex = Merch(0, "000001");
  ASSERT_TRUE(stock && hk);
  // The simulated market's own index of the stock, which Quote takes. It has nothing to do with
  // the tree.
  const size_t stockIndex = mk.Find(1, "600000")->index;

  // clang-format off
  const std::vector<T_OpCase> cases = {
    {"RealtimePrice", [] { return OfMerch<CMmiReqRealtimePrice>(1, "600000"); },
     [&](const COpsView::T_Op& o) {
       EXPECT_EQ(o.pMerch, stock);
       ASSERT_NE(stock->m_pRealtimePrice, nullptr);
       // An exact comparison works because this test never steps the market, so the server
       // answered from the same state that is read here.
       EXPECT_EQ(stock->m_pRealtimePrice->m_fPriceNew, mk.Quote(stockIndex).last);
     }},
    {"RealtimeLevel2", [] { return OfMerch<CMmiReqRealtimeLevel2>(1, "600000"); },
     [&](const COpsView::T_Op& o) {
       EXPECT_EQ(o.pMerch, stock);
       EXPECT_NE(stock->m_pRealtimeLevel2, nullptr);
     }},
    {"MerchKLine", [] {
       // Built by hand because it needs a line type and a time range besides the merch.
       auto r = std::make_unique<CMmiReqMerchKLine>();
       r->m_iMarketId = 1;
       r->m_StrMerchCode = u"600000";
       r->m_eKLineType = EKTBDay;
       r->m_eReqTimeType = ERTYTimeRange;
       // Thirty days of 86400 seconds before kToday. That span holds some twenty weekdays, so the
       // check for more than 10 day lines leaves room for days without trade.
       r->m_TimeStart = CGmtTime(static_cast<int64_t>(peers::QuoteMarket::kToday) - 30 * 86400);
       r->m_TimeEnd = CGmtTime(static_cast<int64_t>(peers::QuoteMarket::kToday));
       return r;
     },
     [&](const COpsView::T_Op& o) {
       EXPECT_EQ(o.pMerch, stock);
       long at = 0;
       CMerchKLineNode* node = nullptr;
       // The node is an output, filled on success. The fatal assertion keeps it from being
       // dereferenced while null.
       ASSERT_TRUE(stock->FindMerchKLineNode(EKTBDay, at, node));
       EXPECT_GT(node->m_KLines.GetSize(), 10);
     }},
    {"MerchTimeSales", [] {
       auto r = std::make_unique<CMmiReqMerchTimeSales>();
       r->m_iMarketId = 1;
       r->m_StrMerchCode = u"600000";
       r->m_TimeStart = CGmtTime(static_cast<int64_t>(peers::QuoteMarket::kToday));
       // The range is the whole of today, from kToday to 86400 seconds later.
       r->m_TimeEnd = CGmtTime(static_cast<int64_t>(peers::QuoteMarket::kToday) + 86400);
       return r;
     },
     [&](const COpsView::T_Op& o) {
       EXPECT_EQ(o.pMerch, stock);
       EXPECT_NE(stock->m_pMerchTimeSales, nullptr);
     }},
    {"PublicFile", [] {
       auto r = OfMerch<CMmiReqPublicFile>(1, "600000");
       // OfMerch returns the base type, and the file type is a field of the derived request only.
       static_cast<CMmiReqPublicFile&>(*r).m_ePublicFileType = EPFTFinance;
       return r;
     },
     [&](const COpsView::T_Op& o) {
       EXPECT_EQ(o.pMerch, stock);
       // One callback serves several kinds of public file, so the kind is checked before the
       // pointer that the finance file fills.
       EXPECT_EQ(o.iValue, EPFTFinance);
       EXPECT_NE(stock->m_pFinanceDataNew, nullptr);
     }},
    {"OddLot", [] { return OfMerch<CMmiReqOddLot>(2002, "00001"); },
     [&](const COpsView::T_Op& o) { EXPECT_EQ(o.pMerch, hk); }},
    {"LinkMerch", [] { return OfMerch<CMmiReqLinkMerch>(2002, "00001"); },
     [&](const COpsView::T_Op& o) {
       EXPECT_EQ(o.pMerch, hk);
       EXPECT_EQ(hk->m_aLinkMerchs.GetSize(), 5);  // three warrants and two bull or bear certificates
     }},
    {"FreeText", [] { return OfMerch<CMmiReqFreeText>(2002, "00001"); },
     [&](const COpsView::T_Op& o) { EXPECT_EQ(o.pMerch, hk); }},
    {"MerchSummary", [] { return OfMerch<CMmiReqMerchSummary>(2002, "00001"); },
     [&](const COpsView::T_Op& o) { EXPECT_EQ(o.pMerch, hk); }},
    {"AHsym", [] { return std::make_unique<CMmiReqAHsym>(); }, [](const COpsView::T_Op&) {}},
    {"SpreatTable", [] {
       auto r = std::make_unique<CMmiReqSpreatTable>();
       r->m_iMarketId = 2002;
       return r;
     },
     [&](const COpsView::T_Op& o) {
       EXPECT_EQ(o.iValue, 2002);
       // The step is read through the data centre's lookup instead of from the table, here for a
       // price of 20. A result above zero shows that the table was merged and can be searched.
       EXPECT_GT(Center().GetSpreadPriceStep(2002, CString(), 20.f, 1), 0.f);
     }},
    {"BrokerInOut", [] { return OfMerch<CMmiReqBrokerInOut>(2002, "00001"); },
     [&](const COpsView::T_Op& o) {
       EXPECT_EQ(o.pMerch, hk);
       EXPECT_GT(hk->m_aBrokerInOut.GetSize(), 0);
     }},
    {"BrokerBuySell", [] {
       auto r = std::make_unique<CMmiReqBrokerBuySell>();
       // In this request 1001 is the broker and 2002 the market, as the check confirms. In the
       // snapshot and report cases further down 1001 is a market.
       r->m_aFirstIds.Add(1001);
       r->m_aSecondIds.Add(2002);
       return r;
     },
     [&](const COpsView::T_Op& o) {
       // the broker is named, and its stocks are read back with the broker
       EXPECT_EQ(o.iValue, 1001);
       CBrokerInfo b;
       ASSERT_TRUE(Center().FindBrokerByNumber(1001, b));
       // The last argument picks the side: 0 gives the stocks to compare with the buy items, 1
       // those for the sell items.
       const auto bid = mk.BrokerStocks(1001, 2002, 0), ask = mk.BrokerStocks(1001, 2002, 1);
       ASSERT_EQ(b.m_aBuyItems.GetSize(), static_cast<INT_PTR>(bid.size()));
       ASSERT_EQ(b.m_aSellItems.GetSize(), static_cast<INT_PTR>(ask.size()));
       // Without a stock on either side the size checks would compare empty lists and prove
       // nothing.
       EXPECT_GT(bid.size() + ask.size(), 0u);
       for (size_t i = 0; i < bid.size(); ++i) {
         EXPECT_EQ(b.m_aBuyItems[i].m_StrMerchCode, FromUtf8(bid[i].first->code));
         EXPECT_EQ(b.m_aBuyItems[i].m_iCount, bid[i].second);
         EXPECT_EQ(b.m_aBuyItems[i].m_iMarketId, 2002);
       }
     }},
    {"MarketSnapshot", [] {
       auto r = std::make_unique<CMmiReqMarketSnapshot>();
       r->m_iMarketId = 1001;
       return r;
     },
     [&](const COpsView::T_Op& o) { EXPECT_EQ(o.iValue, 1001); }},
    {"GeneralNormal", [] {
       auto r = std::make_unique<CMmiReqGeneralNormal>();
       r->m_iMarketId = 0;
       return r;
     },
     [&](const COpsView::T_Op& o) {
       EXPECT_EQ(o.pMerch, bigIndex);
       CArray<T_GeneralNormal, const T_GeneralNormal&> list;
       Center().GetGeneralNormals(bigIndex, list);
       // The test of pushed data further down starts from the same two figures and waits for a
       // third.
       EXPECT_EQ(list.GetSize(), 2);
     }},
    {"GeneralFinance", [] {
       auto r = std::make_unique<CMmiReqGeneralFinance>();
       r->m_iMarketId = 0;
       return r;
     },
     [&](const COpsView::T_Op& o) { EXPECT_EQ(o.pMerch, bigIndex); }},
    {"MerchTrendIndex", [] { return OfMerch<CMmiReqMerchTrendIndex>(1, "600000"); },
     [&](const COpsView::T_Op& o) {
       EXPECT_EQ(o.pMerch, stock);
       // a record a minute of today, the market's
       const auto made = mk.TrendIndex(mk.Find(1, "600000")->index);
       // The size must match before the first record is read, and the check for an empty series
       // after it keeps index 0 in range.
       ASSERT_EQ(stock->m_aMerchTrendIndexs.GetSize(), static_cast<INT_PTR>(made.size()));
       ASSERT_FALSE(made.empty());
       EXPECT_EQ(stock->m_aMerchTrendIndexs[0].m_iTime, static_cast<int32_t>(made[0].time));
       // m_fValue2 is matched with the bid here; the test of pushed data matches m_fValue1 with
       // the volume ratio.
       EXPECT_EQ(stock->m_aMerchTrendIndexs[0].m_fValue2, made[0].bid);
     }},
    {"MerchAuction", [] { return OfMerch<CMmiReqMerchAution>(1, "600000"); },
     [&](const COpsView::T_Op& o) {
       EXPECT_EQ(o.pMerch, stock);
       EXPECT_EQ(stock->m_aMerchAuctions.GetSize(), 32);  // the auction minutes and one after the open
     }},
    {"MinuteBS", [] { return OfMerch<CMmiReqMinuteBS>(1, "600000"); },
     [&](const COpsView::T_Op& o) {
       EXPECT_EQ(o.pMerch, stock);
       const auto made = mk.MinuteBuySell(mk.Find(1, "600000")->index);
       ASSERT_EQ(stock->m_aMinuteBS.GetSize(), static_cast<INT_PTR>(made.size()));
       ASSERT_FALSE(made.empty());
       EXPECT_EQ(stock->m_aMinuteBS[0].m_fBuyValue, made[0].buy);
     }},
    {"MarketReport", [] {
       auto r = std::make_unique<CMmiReqReport>();
       r->m_iMarketId = 1001;
       // The page is expected to be as long as was asked, so this count and the size in the check
       // must change together.
       r->m_iCount = 5;
       return r;
     },
     [&](const COpsView::T_Op& o) {
       EXPECT_EQ(o.iValue, 1001);
       ASSERT_EQ(o.aMerchs.size(), 5u);
       for (CMerch* m : o.aMerchs) EXPECT_EQ(m->m_iMarketId, 1001);
     }},
    {"ReportInBlock", [] {
       auto r = std::make_unique<CMmiReqBlockReport>();
       // A block goes by its number in the market field, and the operation gives the same 8101
       // back as its value.
       r->m_iMarketId = 8101;
       r->m_iCount = 4;
       return r;
     },
     [&](const COpsView::T_Op& o) {
       EXPECT_EQ(o.iValue, 8101);
       EXPECT_EQ(o.aMerchs.size(), 4u);
     }},
    {"LinkMainMerch", [] {
       auto r = std::make_unique<CMmiReqLinkMainMerch>();
       // No market is named, so the check asks only that some merchs came.
       r->m_iCount = 4;
       return r;
     },
     [&](const COpsView::T_Op& o) { EXPECT_FALSE(o.aMerchs.empty()); }},
    {"MerchSort", [] {
       auto r = std::make_unique<CMmiReqMerchSort>();
       r->m_iMarketId = 1;
       r->m_iSortType = 3;
       r->m_bDescending = TRUE;
       r->m_iCount = 6;
       return r;
     },
     [&](const COpsView::T_Op& o) {
       // the server's ranking by last price, highest first, as merchs of the tree
       const std::vector<const peers::SimMerch*> ranked = mk.Ranked(1, 3, true);
       // A fatal check, because the loop below reads six entries.
       ASSERT_EQ(o.aMerchs.size(), 6u);
       // Pointers are compared, so the answer must resolve to the tree's own merchs and keep the
       // server's order.
       for (size_t i = 0; i < 6; ++i) EXPECT_EQ(o.aMerchs[i], Merch(1, ranked[i]->code.c_str())) << i;
       // One answer leads to two operations. The loop below waits for MerchSort only, so the
       // plug-in operation must have been told by then as well.
       EXPECT_NE(view.Find("PlugIn"), nullptr) << "and the plug-in answer itself";
     }},
  };
  // clang-format on
  for (const T_OpCase& c : cases) {
    SCOPED_TRACE(c.op);
    // Drops what the previous case left, so that an old operation of the same name cannot end the
    // wait.
    view.ops.clear();
    std::unique_ptr<CMmiCommBase> req = c.make();
    ASSERT_TRUE(Center().RequestViewData(req.get()));
    Center().CommitRequests();
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.Find(c.op) != nullptr; })) << "never told";
    // Refers into view.ops. The checks of this table pump no messages, so nothing can move the
    // entry while they run.
    const COpsView::T_Op& op = *view.Find(c.op);
    EXPECT_EQ(op.dwThread, UiThread());
    c.check(op);
  }
  // The view lives on the stack, so it has to be taken off the list before it is destroyed.
  Center().RemoveViewListener(&view);
}

TEST_F(ListenerOps, MainForceAndCapitalFlowRequestsReachTheServerAndTheirRecordsTheListeners) {
  LogInToExchange();
  COpsView view;
  Center().AddViewListener(&view);
  const peers::QuoteMarket& mk = exchange.Market();
  const size_t first = mk.Find(1, "600001")->index, second = mk.Find(1001, "000002")->index;

  CMmiReqMainMasukura force;
  force.m_iMarketId = 1;
  force.m_StrMerchCode = u"600001";
  // The answer lists the request's own merch first and the attached one after it, which is why
  // records[0] is 600001 and records[1] is 000002 below.
  force.m_aAttachMerchs.Add(CMerchKey(1001, u"000002"));
  CMmiReqHistoryMerchCapitalFlow flow;
  flow.m_iMarketId = 1001;
  flow.m_StrMerchCode = u"000002";
  ASSERT_TRUE(Center().RequestViewData(&force));
  ASSERT_TRUE(Center().RequestViewData(&flow));
  // the caller's requests were only lent
  force.m_aAttachMerchs.RemoveAll();
  // Both requests are changed before the commit to show that copies were taken. Had the data
  // centre kept pointers, the server would have received one main-force record instead of two, and
  // the code X for the capital flow.
  flow.m_StrMerchCode = u"X";
  Center().CommitRequests();
  // Both answers are awaited together, so the order in which they arrive does not matter.
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return view.FindPlugIn(ECTPIRespMainMasukura) && view.FindPlugIn(ECTPIRespHistoryMerchCapitalFlow); }));
  ASSERT_EQ(exchange.RequestCount(1035), 1);
  ASSERT_EQ(exchange.RequestCount(1036), 1);
  // A merch takes 12 bytes here, so two make 24 and the capital-flow request with its single merch
  // makes 12.
  EXPECT_EQ(exchange.RequestsOf(1035)[0].body.size(), 24u);  // two merch records
  EXPECT_EQ(exchange.RequestsOf(1036)[0].body.size(), 12u);

  const COpsView::T_Op& f = *view.FindPlugIn(ECTPIRespMainMasukura);
  EXPECT_EQ(f.dwThread, UiThread());
  // The static cast is sound because FindPlugIn matched the type of the copy.
  const auto& records = static_cast<const CMmiRespMainMasukura&>(*f.pPlugIn).m_aMasukura;
  ASSERT_EQ(records.GetSize(), 2);
  EXPECT_EQ(records[0].m_iMarketId, 1);
  EXPECT_TRUE(records[0].m_StrMerchCode == u"600001");
  EXPECT_TRUE(records[1].m_StrMerchCode == u"000002");
  // the market's records of its trades
  const peers::QuoteServer::MainForceRecord one = exchange.MainForceOf(first), two = exchange.MainForceOf(second);
  // The three figures of a group are matched by field: the net volume, the volume cut to a 32-bit
  // integer, and the net amount. Looking at the attached merch for two of them and at the main one
  // for the third covers both records.
  for (int g = 0; g < 5; ++g) {
    EXPECT_EQ(records[1].m_aGroups[g].m_fValue1, two.groups[static_cast<size_t>(g)].netVolume) << g;
    EXPECT_EQ(records[1].m_aGroups[g].m_iValue2, static_cast<int32_t>(two.groups[static_cast<size_t>(g)].volume)) << g;
    EXPECT_EQ(records[0].m_aGroups[g].m_fValue3, one.groups[static_cast<size_t>(g)].netAmount) << g;
  }
  const COpsView::T_Op& c = *view.FindPlugIn(ECTPIRespHistoryMerchCapitalFlow);
  const auto& values = static_cast<const CMmiRespHistoryMerchCapitalFlow&>(*c.pPlugIn).m_aCapitalFlow;
  ASSERT_EQ(values.GetSize(), 1);
  EXPECT_EQ(values[0].m_iMarketId, 1001);
  // Six values belong to the one merch asked for, and they are compared in the server's order.
  const std::array<float, 6> expected = exchange.CapitalFlowOf(second);
  for (int v = 0; v < 6; ++v) EXPECT_EQ(values[0].m_afValues[v], expected[static_cast<size_t>(v)]) << v;
  // neither is ever the same as one on the wire: asked again, each goes again
  ASSERT_TRUE(Center().RequestViewData(&force));
  Center().CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return exchange.RequestCount(1035) == 2; }));
  Center().RemoveViewListener(&view);
}

// One request with the command it goes out as and the type it is answered with. The two push cases
// share an answer type, so the loop has to clear the view between them.
struct T_PlugInCase {
  const char* name;
  uint16_t command;  // on the wire
  int answer;        // the plug-in type the listeners hear
  std::function<std::unique_ptr<CMmiCommBase>()> make;
  std::function<void(const CMmiCommBase&)> check;
};

TEST_F(ListenerOps, TheOtherPlugInRequestsOfTheSecondRangeReachTheServerAndTheirAnswersTheListeners) {
  LogInToExchange();
  COpsView view;
  view.attendAll = false;
  Center().AddViewListener(&view);
  const peers::QuoteMarket& mk = exchange.Market();
  const peers::SimMerch& first = *mk.Find(1, "600001");
  const peers::SimMerch& second = *mk.Find(2002, "00001");  // big orders from its first trades
  // Set before the request goes, so that the listeners' answer and the frame's message can both be
  // compared with it.
  exchange.SetSelectionState(0x15);
  std::vector<int32_t> framed;  // the selection states the frame was handed
  // The fixture's frame already has a handler, which must go on working. It is saved, called first
  // from the new one and put back at the end. The new handler captures locals of this test, so it
  // must not outlive it.
  const auto handBack = frame->Forward();
  frame->SetForward([&](const calchubtest::T_Recorded& r) {
    handBack(r);
    // Only the number is taken from the message, so nothing here depends on the object behind
    // wParam once the handler returns.
    if (r.uiMsg == kMsgChooseStockStatus)
      framed.push_back(reinterpret_cast<const CMmiRespChooseStockStatus*>(r.wParam)->m_iStatus);
  });
  // an entry holds the merch's newest `count` events of the market's trades
  auto events = [&](const T_ShortMonitorEntry& e, const peers::SimMerch& m, size_t count) {
    EXPECT_EQ(e.m_MerchKey.m_iMarketId, m.market);
    EXPECT_TRUE(e.m_MerchKey.m_StrMerchCode == FromUtf8(m.code));
    std::vector<peers::QuoteMarket::SimShortEvent> made = mk.ShortTermEvents(m.index);
    // Events are in order of time, so the oldest go first: of five with a count of 2, three are
    // erased. With fewer events than the count, all of them are expected.
    if (made.size() > count) made.erase(made.begin(), made.end() - static_cast<std::ptrdiff_t>(count));
    ASSERT_EQ(e.m_aEvents.size(), made.size());
    for (size_t k = 0; k < made.size(); ++k) {
      EXPECT_EQ(e.m_aEvents[k].m_llTime, made[k].time);
      EXPECT_EQ(e.m_aEvents[k].m_fPrice, made[k].price);
      EXPECT_EQ(e.m_aEvents[k].m_fVolume, made[k].volume);
      EXPECT_EQ(e.m_aEvents[k].m_ucSell, made[k].sell);
      EXPECT_EQ(e.m_aEvents[k].m_ucKind, made[k].kind);
      EXPECT_EQ(e.m_aEvents[k].m_fChange, made[k].change);
    }
  };
  // clang-format off
  const std::vector<T_PlugInCase> cases = {
    {"selection state", 1039, ECTPIRespChooseStockStatus, [] { return std::make_unique<CMmiReqChooseStockStatus>(); },
     [&](const CMmiCommBase& m) {
       // Read before the pump that follows.
       EXPECT_EQ(static_cast<const CMmiRespChooseStockStatus&>(m).m_iStatus, 0x15);
       ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !framed.empty(); })) << "the frame keeps the state";
       // Comparing the whole list also shows that the frame was handed the state once and not
       // several times.
       EXPECT_EQ(framed, std::vector<int32_t>{0x15});
     }},
    {"short-term monitor", 1040, ECTPIRespShortMonitor, [] {
       auto r = std::make_unique<CMmiReqShortMonitor>();
       // This count is for the request's own merch. The attached merch brings its own, the leading
       // 2 in T_ReqMainMonitor, and the two entries are checked with 10 and 2 accordingly.
       r->m_iCount = 10;
       r->m_iMarketId = 1;
       r->m_StrMerchCode = u"600001";
       r->m_aMonitorMerchs.Add(T_ReqMainMonitor{2, 2002, u"00001"});
       return r;
     },
     [&](const CMmiCommBase& m) {
       const auto& entries = static_cast<const CMmiRespShortMonitor&>(m).m_aEntries;
       ASSERT_EQ(entries.size(), 2u);
       events(entries[0], first, 10);
       events(entries[1], second, 2);
       // The lambda would accept fewer events if the market had made fewer. This line insists on
       // two, so that the limit is really put to use.
       EXPECT_EQ(entries[1].m_aEvents.size(), 2u);
     }},
    {"short-term monitor push registration", 1041, ECTPIRespPushFlag, [] {
       auto r = std::make_unique<CMmiReqPushPlugInMerchData>();
       // The request class leaves open which plug-in data is meant, and this type selects the
       // short-term monitor.
       r->m_eCommTypePlugIn = ECTPIReqPushShortMonitor;
       r->m_iMarketId = 1;
       r->m_StrMerchCode = u"600001";
       r->m_wPushKind = 2;
       return r;
     },
     [&](const CMmiCommBase& m) { EXPECT_EQ(static_cast<const CMmiRespPlugInPushFlag&>(m).m_iPushFlag, 1); }},
    {"short-term monitor push cancellation", 1042, ECTPIRespPushFlag, [] {
       auto r = std::make_unique<CMmiReqRemovePushPlugInMerchData>();
       r->m_iPushKind = 0x10000;
       r->m_aMerchKeys.Add(CMerchKey(1, u"600001"));
       return r;
     },
     [&](const CMmiCommBase& m) { EXPECT_EQ(static_cast<const CMmiRespPlugInPushFlag&>(m).m_iPushFlag, 1); }},
    {"long/short money", 1043, ECTPIRespDKMoney, [] {
       auto r = std::make_unique<CMmiReqDKMoney>();
       r->m_iMarketId = 1;
       r->m_StrMerchCode = u"600001";
       r->m_wDKType = 2;
       return r;
     },
     [&](const CMmiCommBase& m) {
       const float* v = static_cast<const CMmiRespDKMoney&>(m).m_afDKMoney;
       // the amounts bought and sold today, from the market's trades
       EXPECT_FLOAT_EQ(v[0], exchange.OrderFlowFigure(first.index, 1, 18));
       EXPECT_FLOAT_EQ(v[1], exchange.OrderFlowFigure(first.index, 1, 19));
       // Rules out a pair of zeros, which would have satisfied the two comparisons above.
       EXPECT_GT(v[0] + v[1], 0.f);
       // The last two values are parts of a hundred that add up to the whole; the tolerance allows
       // for float rounding.
       EXPECT_NEAR(v[2] + v[3], 100.f, 0.01f);
     }},
    {"strategy picks", 1044, ECTPIRespCRTEStategyChooseStock, [] {
       auto r = std::make_unique<CMmiReqCRTEStategyChooseStock>();
       r->m_iStrategyId = 3;
       return r;
     },
     [&](const CMmiCommBase& m) {
       const auto& picks = static_cast<const CMmiRespCRTEStategyChooseStock&>(m);
       EXPECT_EQ(picks.m_iStrategyId, 3);
       const std::vector<const peers::SimMerch*> all = mk.MerchsOf(1);
       // The picks start at the strategy's number and take every seventh stock, and adding 6
       // rounds the division up. With 20 stocks and strategy 3 they are 3, 10 and 17, and (20 - 3
       // + 6) / 7 gives 3.
       ASSERT_EQ(picks.m_aMerchKeys.GetSize(), static_cast<INT_PTR>((all.size() - 3 + 6) / 7));
       for (INT_PTR i = 0; i < picks.m_aMerchKeys.GetSize(); ++i)
         EXPECT_TRUE(picks.m_aMerchKeys[i].m_StrMerchCode == FromUtf8(all[3 + 7 * i]->code)) << i;
     }},
  };
  // clang-format on
  for (const T_PlugInCase& c : cases) {
    SCOPED_TRACE(c.name);
    view.ops.clear();
    std::unique_ptr<CMmiCommBase> req = c.make();
    // The server counts requests over the whole session, so only the difference tells about this
    // case.
    const int before = exchange.RequestCount(c.command);
    ASSERT_TRUE(Center().RequestViewData(req.get()));
    Center().CommitRequests();
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.FindPlugIn(c.answer) != nullptr; }))
        << "never told; asked " << exchange.RequestCount(c.command) - before;
    // One request must go out once, neither repeated nor left out.
    EXPECT_EQ(exchange.RequestCount(c.command), before + 1);
    const COpsView::T_Op& op = *view.FindPlugIn(c.answer);
    EXPECT_EQ(op.dwThread, UiThread());
    // The check gets the kept copy and not the T_Op. The selection state check pumps again and may
    // make ops grow; that moves the entry, while the object behind pPlugIn stays where it is.
    c.check(*op.pPlugIn);
  }

  // pushed events, then a reset
  view.ops.clear();
  // A push carries serial 0 and 2 where the answers built in this file carry the request's serial
  // and 1. As pushes, 1039 and 1040 mean the new events and the reset, not the selection state and
  // monitor requests of the table.
  exchange.Push(peers::QuoteServer::Packet(1039, 0, 2, exchange.ShortMonitorBody({{&second, 1}})));
  exchange.Push(peers::QuoteServer::Packet(1040, 0, 2, std::string()));
  // The reset was sent second, so waiting for it covers the events too, and both entries are then
  // looked up in the same list.
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.FindPlugIn(ECTPIPushShortMonitorReset) != nullptr; }));
  const COpsView::T_Op* pushed = view.FindPlugIn(ECTPIPushShortMonitor);
  ASSERT_NE(pushed, nullptr);
  EXPECT_EQ(pushed->dwThread, UiThread());
  ASSERT_EQ(static_cast<const CMmiRespShortMonitor&>(*pushed->pPlugIn).m_aEntries.size(), 1u);
  // One event was sent, so the entry must hold the newest one the market has for that merch.
  events(static_cast<const CMmiRespShortMonitor&>(*pushed->pPlugIn).m_aEntries[0], second, 1);
  EXPECT_TRUE(static_cast<const CMmiRespShortMonitor&>(*view.FindPlugIn(ECTPIPushShortMonitorReset)->pPlugIn)
                  .m_aEntries.empty());
  // Has to come before the locals that the replaced handler captures go out of scope.
  frame->SetForward(handBack);
  Center().RemoveViewListener(&view);
}

// Works in two stages on the same tree. Answers fill the three series, then pushes must extend
// them, while the first records, noted in between, stay as they were.
TEST_F(ListenerOps, PushedExtendedDataAddsItsMinuteToWhatTheAnswerBroughtAndIsToldOnTheUiThread) {
  LogInToExchange();
  COpsView view;
  Center().AddViewListener(&view);
  CMerch* stock = Merch(1, "600000");
  CMerch* bigIndex = Merch(0, "000001");
  ASSERT_TRUE(stock && bigIndex);
  // the answers first: the intraday indicator and inner/outer records of the minutes traded, two index figures
  const peers::QuoteMarket& mk = exchange.Market();
  const size_t stockIndex = mk.Find(1, "600000")->index;
  // The length of both minute series before any push. The assertion below makes sure they agree,
  // so one number can serve as the base for both.
  const size_t minutes = mk.TrendIndex(stockIndex).size();
  ASSERT_EQ(mk.MinuteBuySell(stockIndex).size(), minutes);
  std::unique_ptr<CMmiCommBase> trend = OfMerch<CMmiReqMerchTrendIndex>(1, "600000");
  std::unique_ptr<CMmiCommBase> bs = OfMerch<CMmiReqMinuteBS>(1, "600000");
  CMmiReqGeneralNormal general;
  general.m_iMarketId = 0;
  // The cast gives the third element the same pointer type as the first two, which the braced list
  // requires.
  for (CMmiCommBase* r : {trend.get(), bs.get(), static_cast<CMmiCommBase*>(&general)})
    ASSERT_TRUE(Center().RequestViewData(r));
  Center().CommitRequests();
  CArray<T_GeneralNormal, const T_GeneralNormal&> figures;
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    // Asked afresh on every round. Waiting for exactly 2 relies on the call replacing the list,
    // since one that appended would soon run past it.
    Center().GetGeneralNormals(bigIndex, figures);
    return stock->m_aMerchTrendIndexs.GetSize() == static_cast<INT_PTR>(minutes) &&
           stock->m_aMinuteBS.GetSize() == static_cast<INT_PTR>(minutes) && figures.GetSize() == 2;
  }));
  // Copies, because a minute added later may move the array's elements in memory.
  const T_MerchTrendIndex firstTrend = stock->m_aMerchTrendIndexs[0];
  const T_MinuteBS firstBS = stock->m_aMinuteBS[0];
  const int32_t firstFigure = figures[0].m_iTime;

  // then the pushes, registered for the merch and the market
  std::unique_ptr<CMmiCommBase> pushTrend = OfMerch<CMmiReqAddPushMerchTrendIndex>(1, "600000");
  std::unique_ptr<CMmiCommBase> pushBS = OfMerch<CMmiReqAddPushMinuteBS>(1, "600000");
  CMmiReqAddPushGeneralNormal pushGeneral;
  pushGeneral.m_iMarketId = 0;
  for (CMmiCommBase* r : {pushTrend.get(), pushBS.get(), static_cast<CMmiCommBase*>(&pushGeneral)})
    ASSERT_TRUE(Center().RequestViewData(r));
  Center().CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    // All three registrations must have reached the server before the market moves, or the first
    // minute's figures could go out to nobody.
    return exchange.RequestCount(2004) == 1 && exchange.RequestCount(2007) == 1 && exchange.RequestCount(2011) == 1;
  }));
  // the minute in progress as the market made it, once it is a new one
  auto pushed = [&] {
    Center().GetGeneralNormals(bigIndex, figures);
    // The lengths are tested before the last records are read. Being greater than a size that is
    // at least zero, n and k are at least 1, so n - 1 and k - 1 are in range.
    const INT_PTR n = stock->m_aMerchTrendIndexs.GetSize(), k = stock->m_aMinuteBS.GetSize();
    // These two series are read anew on each call, since every step of the market can change the
    // minute in progress. Their names hide the requests of the same name outside the lambda.
    const auto trend = mk.TrendIndex(stockIndex);
    const auto bs = mk.MinuteBuySell(stockIndex);
    return n > static_cast<INT_PTR>(minutes) && k > static_cast<INT_PTR>(minutes) &&
           stock->m_aMerchTrendIndexs[n - 1].m_iTime == static_cast<int32_t>(trend.back().time) &&
           stock->m_aMerchTrendIndexs[n - 1].m_fValue1 == trend.back().volumeRatio &&
           stock->m_aMinuteBS[k - 1].m_fBuyValue == bs.back().buy &&
           stock->m_aMinuteBS[k - 1].m_fSellValue == bs.back().sell && figures.GetSize() >= 3;
  };
  // The answers have already led to operations of the same names, which must not count as the
  // pushes.
  view.ops.clear();
  // The condition moves the market itself. Each round that finds the tree behind takes one step,
  // and the messages pumped before the next round bring the pushes in.
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    if (pushed()) return true;
    exchange.StepMarket();  // until the merch trades, and a minute's figures go
    return false;
  }));
  // what the answers brought is kept
  EXPECT_EQ(stock->m_aMerchTrendIndexs[0].m_iTime, firstTrend.m_iTime);
  EXPECT_GT(stock->m_aMerchTrendIndexs.GetSize(), static_cast<INT_PTR>(minutes));
  EXPECT_EQ(stock->m_aMinuteBS[0].m_iTime, firstBS.m_iTime);
  EXPECT_GT(stock->m_aMinuteBS.GetSize(), static_cast<INT_PTR>(minutes));
  EXPECT_EQ(figures[0].m_iTime, firstFigure);
  for (const char* op : {"MerchTrendIndex", "MinuteBS", "GeneralNormal"}) {
    // The wait above looked at the tree and not at what the view heard, so each operation is
    // awaited separately.
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.Find(op) != nullptr; })) << op;
    EXPECT_EQ(view.Find(op)->dwThread, UiThread()) << op;
    // The general figures are told with the index merch of market 0; the other two with the stock
    // they belong to.
    EXPECT_EQ(view.Find(op)->pMerch, std::string(op) == "GeneralNormal" ? bigIndex : stock) << op;
  }
  Center().RemoveViewListener(&view);
}

// First the good file must fill the map, the operations and the kept copy. Each bad file after it
// is then measured against that state.
TEST_F(ListenerOps, TheFundHoldingsFileFillsTheMapAndABrokenOneChangesNothing) {
  LogInToExchange();
  COpsView view;
  Center().AddViewListener(&view);
  const peers::QuoteMarket& mk = exchange.Market();
  CMmiReqFundHold req;
  ASSERT_TRUE(Center().RequestViewData(&req));
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !Center().GetFundHoldMap().empty(); }));
  // every stock the served file lists, with its funds in order, their holdings as served and
  // listed shares that make the whole
  std::map<std::pair<int, std::string>, std::vector<std::pair<float, float>>> served;  // hold, previous hold
  {
    std::istringstream lines(exchange.FundHoldFile());
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> f;
      std::istringstream fields(line);
      // Of the eight fields, 0 is the market, 1 the code, 3 the holding and 6 the previous
      // holding. The count is asserted before those indexes are used.
      for (std::string v; std::getline(fields, v, ',');) f.push_back(v);
      ASSERT_EQ(f.size(), 8u) << line;
      served[{std::stoi(f[0]), f[1]}].emplace_back(std::stof(f[3]), std::stof(f[6]));
    }
  }
  ASSERT_FALSE(served.empty());
  for (const auto& [key, funds] : served) {
    const peers::SimMerch* sm = mk.Find(static_cast<uint16_t>(key.first), key.second);
    ASSERT_NE(sm, nullptr) << key.second;
    CMerch* m = Merch(sm->market, sm->code.c_str());
    ASSERT_NE(m, nullptr);
    auto it = Center().GetFundHoldMap().find(m);
    ASSERT_NE(it, Center().GetFundHoldMap().end()) << sm->code;
    ASSERT_EQ(it->second.GetSize(), static_cast<INT_PTR>(funds.size())) << sm->code;
    // Summed over the funds of one merch, so the loop below must see the whole list before the
    // total can be compared with 1.
    float shares = 0;
    for (INT_PTR k = 0; k < it->second.GetSize(); ++k) {
      const T_FundHold& h = it->second[k];
      shares += h.m_fListedShare;
      EXPECT_EQ(h.m_fHold, funds[static_cast<size_t>(k)].first) << sm->code << " " << k;
      EXPECT_EQ(h.m_fPrevHold, funds[static_cast<size_t>(k)].second) << sm->code << " " << k;
    }
    EXPECT_NEAR(shares, 1.f, 0.01f) << sm->code;
    EXPECT_TRUE(it->second[0].m_StrFundName.Right(2) == u"基金");
  }
  // Counts merchs and not lines: two funds of the same stock make two lines but one entry in the
  // map.
  const size_t held = served.size();
  EXPECT_EQ(Center().GetFundHoldMap().size(), held);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    size_t n = 0;
    // Adds 1 for each matching entry. The wait needs exact equality, so a merch told twice before
    // the condition is met would carry the number past it.
    for (const COpsView::T_Op& o : view.ops) n += o.name == "MerchData" && o.iValue == ECTRespFundHold;
    return n == held;
  })) << "each merch with holdings is told once";
  for (const COpsView::T_Op& o : view.ops) EXPECT_EQ(o.dwThread, UiThread());
  // the whole answer is kept for an offline start
  const auto kept = InstallDir() / "offlinedata" / "FundHold.dat";
  std::string stored;
  ASSERT_TRUE(qtsys::ReadWholeFile(kept.string(), &stored));
  // The stored bytes are compared with the served ones, so the file is kept as it came and not
  // written anew from the map.
  EXPECT_EQ(stored, exchange.FundHoldFile());

  // files that are not one: a line short of fields, a negative holding, a name past its bound
  for (const std::string& bad : {std::string("1,600000,甲基金,1,2,3\n"), std::string("1,600000,甲基金,-1,0,0,0,0\n"),
                                 "1,600000," + std::string(200, 'x') + ",1,0,0,0,0\n"}) {
    exchange.SetResponder([&](const peers::QuoteRequest& r, std::vector<std::string>& packets) {
      // Other commands go on to the server's usual answer, which the quote request further down
      // depends on.
      if (r.command != 3000) return false;
      // Converted before its size is taken, because the lengths differ: the three characters of
      // the fund name take 9 bytes in UTF-8 and 6 in GBK.
      const std::string file = peers::QuoteServer::ToGbk(bad);
      packets.push_back(peers::QuoteServer::Packet(
          3000, r.serial, 1,
          peers::QuoteBody().Zero(2).U32(0).U32(static_cast<uint32_t>(file.size())).Bytes(file).Str()));
      return true;
    });
    view.ops.clear();
    const int before = exchange.RequestCount(3000);
    ASSERT_TRUE(Center().RequestViewData(&req));
    Center().CommitRequests();
    // a quote asked after it is answered after it, on the same connection
    std::unique_ptr<CMmiCommBase> price = OfMerch<CMmiReqRealtimePrice>(1, "600003");
    ASSERT_TRUE(Center().RequestViewData(price.get()));
    Center().CommitRequests();
    // A refused file calls no operation, so there is nothing of its own to wait for. The quote
    // marks the point after which its effects, if it had any, would show.
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.Find("RealtimePrice") != nullptr; }));
    EXPECT_EQ(exchange.RequestCount(3000), before + 1);
    EXPECT_EQ(Center().GetFundHoldMap().size(), held) << bad;
    EXPECT_EQ(view.Find("MerchData"), nullptr) << bad;
    ASSERT_TRUE(qtsys::ReadWholeFile(kept.string(), &stored));
    EXPECT_EQ(stored, exchange.FundHoldFile()) << "and the kept file stays";
  }
  // The responder refers to the loop's strings, which are gone by now, so it must not be left in
  // place.
  exchange.SetResponder(nullptr);
  Center().RemoveViewListener(&view);
}

// The A+H pair table becomes the public AHcfg.xml only when it reads as a
// document: a server's answer of 40,000 nested elements (the views' reader
// overflowed the stack on it), a cut one or none at all keeps the file.
TEST_F(ListenerOps, AnAHTableAnswerThatIsNoReadableDocumentKeepsTheFile) {
  // A good table is fetched first, so that there is a file for the bad answers to leave alone.
  LogInToExchange();
  COpsView view;
  Center().AddViewListener(&view);
  CMmiReqAHsym req;
  ASSERT_TRUE(Center().RequestViewData(&req));
  Center().CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.Find("AHsym") != nullptr; }));
  const std::string table = qtsys::NativePath(CPathFactory::GetAHcfgPath().GetString());
  std::string stored;
  ASSERT_TRUE(qtsys::ReadWholeFile(table, &stored));
  ASSERT_EQ(stored, exchange.AHTableBody());
  std::string deep;
  // Each tag is three bytes, so the text grows to 120,000 bytes, with no element ever closed.
  for (int i = 0; i < 40000; ++i) deep += "<s>";
  for (const std::string& bad : {"<AH>" + deep, std::string("<AH><s am=\"1\" a=\"600000"), std::string("AH")}) {
    exchange.SetResponder([&](const peers::QuoteRequest& r, std::vector<std::string>& packets) {
      // Replaces the answer to the table request alone and leaves the rest to the server.
      if (r.command != 56) return false;
      packets.push_back(peers::QuoteServer::Packet(56, r.serial, 1, bad));
      return true;
    });
    view.ops.clear();
    ASSERT_TRUE(Center().RequestViewData(&req));
    Center().CommitRequests();
    // Unlike a refused fund file, a refused table is still told to the listeners. The operation
    // therefore means that the answer was dealt with, not that the file changed.
    ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view.Find("AHsym") != nullptr; })) << bad.substr(0, 20);
    ASSERT_TRUE(qtsys::ReadWholeFile(table, &stored));
    // Compared with the server's own table, which the responder does not alter.
    EXPECT_EQ(stored, exchange.AHTableBody()) << bad.substr(0, 20);
  }
  // Cleared because the responder captured the loop's string by reference.
  exchange.SetResponder(nullptr);
  Center().RemoveViewListener(&view);
}

TEST_F(ListenerOps, RelatedMerchsAndTheAHPairComeFromTheInstallationsFile) {
  std::filesystem::create_directories(InstallDir() / "config");
  // The stream is a temporary and closes at the end of the statement, so the whole file is on disk
  // before the login. Stock 600000 is put in the pair, in the unnamed group and in a named one, to
  // show which of them count.
  std::ofstream(InstallDir() / "config" / "relative_merchs.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XMLDATA data=\"relative_merchs\">"
         "<group name=\"AH\" text=\"两地上市\"><merch market=\"1\" code=\"600000\"/>"
         "<merch market=\"2002\" code=\"00001\"/></group>"
         "<group text=\"无名\"><merch market=\"1\" code=\"600000\"/></group>"
         "<group name=\"同业\"><merch market=\"1\" code=\"600001\"/><merch market=\"1\" code=\"600000\"/>"
         "<merch code=\"000002\"/><merch market=\"9\" code=\"NONE\"/></group>"
         "<group name=\"空组\"></group></XMLDATA>\n";
  LogInToExchange();
  CMerch* a = Merch(1, "600000");
  CMerch* h = Merch(2002, "00001");
  CMerch* other = Merch(1, "600001");
  ASSERT_TRUE(a && h && other);
  CArray<CRelativeMerchNode, CRelativeMerchNode&> groups;
  // The same array is passed to each call without being emptied, and the sizes 2, 1 and 0 that
  // follow rely on the call replacing what it held.
  Center().GetRelativeMerchs(a, groups);
  ASSERT_EQ(groups.GetSize(), 2);  // the unnamed and the empty groups are left out
  EXPECT_EQ(groups[0].m_StrGroupName, CString(u"AH"));
  EXPECT_EQ(groups[0].m_StrGroupText, CString(u"两地上市"));
  EXPECT_EQ(groups[1].m_StrGroupName, CString(u"同业"));
  // Four members were written. The one without a market goes, which leaves 600001, 600000 and NONE
  // in file order, so the merch asked about is itself among the siblings.
  ASSERT_EQ(groups[1].m_aSiblingMerchs.GetSize(), 3);  // a member without a market is left out; one the tree lacks kept
  EXPECT_EQ(groups[1].m_aSiblingMerchs[2].m_iMarketId, 9);
  // each member with the tree's merch (none for a code the tree lacks), labelled by its code
  EXPECT_EQ(groups[1].m_aSiblingMerchs[0].m_pMerch, other);
  EXPECT_EQ(groups[1].m_aSiblingMerchs[2].m_pMerch, nullptr);
  EXPECT_EQ(groups[1].m_aSiblingMerchs[0].m_StrLabel, CString(u"600001"));
  Center().GetRelativeMerchs(other, groups);
  EXPECT_EQ(groups.GetSize(), 1);
  // This stock is in no group, which gives an empty list.
  Center().GetRelativeMerchs(Merch(1, "600002"), groups);
  EXPECT_EQ(groups.GetSize(), 0);
  // The pair is found from either side. A merch that is only in other groups has none, and a null
  // merch gives null.
  EXPECT_EQ(Center().GetAHPairMerch(a), h);
  EXPECT_EQ(Center().GetAHPairMerch(h), a);
  EXPECT_EQ(Center().GetAHPairMerch(other), nullptr);
  EXPECT_EQ(Center().GetAHPairMerch(nullptr), nullptr);

  // a broken file gives none, to a data centre that reads it afresh
  std::ofstream(InstallDir() / "config" / "relative_merchs.xml", std::ios::trunc)
      << "<XMLDATA><group name=\"AH\"><merch market=\"1\" code=\"600000\"/>";
  // The fixture's data centre has already read the good file, so a second one is needed to meet
  // the cut one, which lacks its closing tags.
  CCalchubHarness fresh;
  calchubtest::T_LooseMerch loose;
  // The second data centre is not logged in here, so the merch is made by hand with the market and
  // code that the cut file names.
  loose.merch.m_iMarketId = 1;
  loose.merch.m_StrMerchCode = u"600000";
  fresh.Center().GetRelativeMerchs(&loose.merch, groups);
  EXPECT_EQ(groups.GetSize(), 0);
}

}  // namespace
