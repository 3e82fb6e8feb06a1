// The day's stock pool: the documents it takes and refuses (a refused one
// keeps the last good pool and tells no view), and its list view over the
// loopback quote server, finding each stock in the market the document names.
#include <filesystem>

#include "CalchubHarness.h"
#include "IoViewTodayStockPool.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MonitorFrameTest.h"
#include "TodayStockPool.h"
#include "WindowPaint.h"

namespace {

using calchubtest::CCalchubHarness;
using monitortest::MonitorFrameTest;
using zelk_TodayStockPool::CTodayStockPool;

// The entries are uneven: a comment stands inside the JSON, the second entry has its sequence
// number as text and its industry as a number, and the third names no market. Code 000001 occurs
// twice, once with market 1001 and once without, which the list test below builds on.
const char* kGood = R"({"code":0,"message":"ok", /* the day's picks */ "result":[
  {"seqNum":1,"stocktCode":"000001","stocktName":"南岸一号","newPrice":"10.20","time":"2024-03-04 10:31:00",
   "industry":"银行","marketId":1001},
  {"seqNum":"3","stocktCode":"600010","stocktName":"东湾十号","industry":7,"marketId":1},
  {"stocktCode":"000001","stocktName":"东湾综指"}]})";

class StockPool : public MonitorFrameTest {
 protected:
  // The pool is one instance shared by the tests of this process, so it is emptied before and
  // after each; stocks left by one test would otherwise be counted in the next. No frame is
  // started here, because only the list test needs one.
  void SetUp() override {
    MonitorFrameTest::SetUp();
    CTodayStockPool::Instance().Clear();
  }
  void TearDown() override {
    CTodayStockPool::Instance().Clear();
    MonitorFrameTest::TearDown();
  }
};

TEST_F(StockPool, ADocumentReplacesThePoolOnlyWhenItIsWhole) {
  CTodayStockPool& pool = CTodayStockPool::Instance();
  ASSERT_TRUE(pool.ParseJson(kGood, "note"));
  ASSERT_EQ(pool.GetCount(), 3);
  EXPECT_EQ(pool.GetAt(0).m_StrName, CString(u"南岸一号"));
  EXPECT_EQ(pool.GetAt(0).m_iMarketId, 1001);
  // A value of the wrong type costs its field alone: the entry stays in the pool and the number
  // reads 0.
  EXPECT_EQ(pool.GetAt(1).m_iSeqNum, 0) << "a sequence number given as text is not taken";
  EXPECT_TRUE(pool.GetAt(1).m_StrIndustry.IsEmpty()) << "an industry given as a number is not taken";
  // Absence needs its own flag, because 0 is a real market id: the list test finds the index
  // 000001 there.
  EXPECT_FALSE(pool.GetAt(2).m_bHasMarketId);
  EXPECT_THROW(pool.GetAt(3), std::invalid_argument);

  struct Case {
    const char* json;
    const char16_t* error;
  };
  // Each document breaks a single rule, so the error text shows which check refused it.
  const Case bad[] = {
      {R"({"code":1,"message":"","result":[]})", u"ParseJson failed, json code value no equal 0"},
      {R"({"message":"","result":[]})", u"ParseJson failed, json string no have code key"},
      {R"({"code":0,"message":""})", u"ParseJson failed, json string no have result key"},
      {R"({"code":0,"result":[]})", u"ParseJson failed, json string no have message key"},
      {R"({"code":0,"message":"","result":{"a":1}})", u"ParseJson failed, json result is not a list"},
      {R"({"code":0,"message":"","result":[)", u"ParseJson failed, json string can not be parsed"},
      {"", u"ParseJson failed, empty json string"},
  };
  for (const Case& c : bad) {
    CString error;
    // The note passed here differs from the stored one, so a refused document that still overwrote
    // the note would show below.
    EXPECT_FALSE(pool.ParseJson(c.json, "other", &error)) << c.json;
    EXPECT_EQ(error, CString(c.error)) << c.json;
    EXPECT_EQ(pool.GetCount(), 3) << "the last good pool stays: " << c.json;
    EXPECT_EQ(pool.GetNote(), CString(u"note"));
  }
  // an empty list is a whole document
  ASSERT_TRUE(pool.ParseJson(R"({"code":0,"message":"","result":null})", ""));
  // A null result counts as an empty list: the document is accepted and the pool goes from three
  // stocks to none, whereas an object in the same place is refused above.
  EXPECT_EQ(pool.GetCount(), 0);
}

TEST_F(StockPool, TheListFindsEachStockInItsMarketAndKeepsItsRowsOnABadDocument) {
  // In the exchange's layout 000001 is both a share in market 1001 and an index in market 0. The
  // server must be running before the frame logs in to it.
  m_pQuotes = std::make_unique<peers::QuoteServer>(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange);
  ASSERT_TRUE(m_pQuotes->Start());
  ASSERT_TRUE(CreateLoggedInFrame(*m_pQuotes));
  auto* v = new CIoViewTodayStockPool;
  v->SetCenterManager(&m_pHarness->Center());
  const CRect rc(0, 0, 900, 260);
  ASSERT_TRUE(v->Create(WS_CHILD | WS_VISIBLE, m_pFrame, &rc, 4711));
  mftest::Pump();
  // The view already exists when the document is parsed, and nothing here asks it to refresh, so
  // the rows checked below come from the pool telling its views.
  ASSERT_TRUE(CTodayStockPool::Instance().ParseJson(kGood, ""));
  CMerch* stock = nullptr;
  ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMerch(u"000001", 1001, stock));
  CMerch* index = nullptr;
  ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMerch(u"000001", 0, index));
  // Unless the two merchs differ, the pointer check on the first row could not tell the right
  // market from the wrong one.
  ASSERT_NE(stock, index);
  CGridCtrlNormal& g = v->GetGrid();
  // One header row and three stocks; the entry without a market gets a row too.
  ASSERT_EQ(g.GetRowCount(), 4);
  EXPECT_EQ(reinterpret_cast<CMerch*>(g.GetItemData(1, 0)), stock) << "the market the document names";
  EXPECT_EQ(g.GetItemText(1, 1), CString(u"南岸一号"));
  // Column 4 holds the price written in the document, while column 3 waits for the quote server.
  EXPECT_EQ(g.GetItemText(1, 4), CString(u"10.20"));
  // the quotes come and fill the latest price
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return stock->m_pRealtimePrice != nullptr; }, 30000));
  // The update is handed to the view directly, so column 3 is filled by the time it is read.
  v->OnVDataRealtimePriceUpdate(stock);
  EXPECT_NE(g.GetItemText(1, 3), CString(u"-"));
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "today_stock_pool.png").u16string().c_str()));

  // a refused document tells no view: the rows stay
  EXPECT_FALSE(CTodayStockPool::Instance().ParseJson(R"({"code":1,"message":"","result":[]})", ""));
  EXPECT_EQ(g.GetRowCount(), 4);
  // The test owns this view. Its window goes first, while the object behind it still exists, and
  // both are gone before TearDown clears the pool and ends the parent frame.
  v->DestroyWindow();
  delete v;
}

}  // namespace
