// The profit/loss tables' database statements on the signed-in user's own
// database file (SQLite, in a temporary installation), with prices from the
// data centre logged in to the loopback quote server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CalchubHarness.h"
#include "DataBase.h"
#include "DatabaseConnection.h"
#include "Merch.h"
#include "MerchManager.h"
#include "PathFactory.h"
#include "ProfitLossTables.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "QuoteServer.h"
#include "RealtimePrice.h"
#include "TempInstall.h"

namespace {

// Gives each test a signed-in user with an empty database of three tables. The order in SetUp
// matters: the path of the file holds the user's name, which is read after the login, and the file
// is made before the connection is asked for it. The tables under test find the same database
// through the shared connection.
class ProfitLossDatabase : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    // The connection is shared by the whole process, so one left by an earlier test would still
    // belong to that test's database.
    CDatabaseConnection::Instance().Reset();
    m_harness = std::make_unique<calchubtest::CCalchubHarness>();
    m_app = std::make_unique<CQintorApp>();
    m_doc = new CQintorDoc();
    m_app->m_pDocument = m_doc;
    m_doc->m_pAbsCenterManager = &m_harness->Center();
    ASSERT_TRUE(m_quotes.Start());
    m_frame = std::make_unique<calchubtest::CFrameStandIn>(m_harness->Center());
    ASSERT_TRUE(calchubtest::LogInToQuoteServers(m_harness->Center(), {&m_quotes}, *m_frame));
    const CString user = m_harness->Center().GetUserName();
    ASSERT_FALSE(user.IsEmpty());
    // the user's database with the schema the statements need
    const std::filesystem::path file =
        std::filesystem::path(CPathFactory::GetPrivateConfigPath(user).Str()) / "TradeLoacate.mdb";
    std::filesystem::create_directories(file.parent_path());
    // SQLite takes a file of zero length as an empty database, so this is enough for the CREATE
    // statements to start from.
    std::ofstream(file).close();
    m_db = CDatabaseConnection::Instance().GetDataBase();
    ASSERT_NE(m_db, nullptr);
    // Holdings and closed entries have no key in the schema, so two rows of one code are possible
    // and the table classes have to find an existing row themselves; tabTransaction alone hands
    // out IDs.
    for (const char16_t* sql :
         {u"CREATE TABLE tabHoldings (ProductCode TEXT, StickNums INTEGER, PayValue REAL, BlanValue REAL, BuyValue "
          u"REAL, MarkValue REAL, WinValue REAL, BadValue REAL)",
          u"CREATE TABLE tabProfitLoss (ProductCode TEXT, StickNums INTEGER, PayValue REAL, SellValue REAL, "
          u"ProfitlossValue REAL, BuyHandValue REAL, SellHandValue REAL, FlValue REAL, StrDateTime TEXT, TrnsID "
          u"INTEGER)",
          u"CREATE TABLE tabTransaction (ID INTEGER PRIMARY KEY AUTOINCREMENT, ProductCode TEXT, StrDateTime TEXT, "
          u"BuyOrSell INTEGER, StickNums INTEGER, BuyValue REAL, HandLV REAL, HandValue REAL, PayValue REAL, "
          u"GetValue REAL, DesText TEXT)"})
      ASSERT_TRUE(m_db->Execute(sql)) << qtstr::ToUtf8(m_db->m_strError);
  }
  // The order counts: the shared connection goes before the installation that holds its file, the
  // frame before the centre it was built on, and the document and the application lose their
  // pointers before the objects behind them are freed.
  void TearDown() override {
    CDatabaseConnection::Instance().Reset();
    m_frame.reset();
    m_doc->m_pAbsCenterManager = nullptr;
    m_app->m_pDocument = nullptr;
    delete m_doc;
    m_app.reset();
    m_harness.reset();
    TempInstallTest::TearDown();
  }
  template <class T, class R>
  std::unique_ptr<T> Table() {
    R proto;
    proto.InitHeadInfo();
    return std::make_unique<T>(proto);
  }
  // -1 means the statement failed, so a broken query can't pass for an empty table.
  long Rows(const char16_t* sql) {
    CRecordSet rs;
    if (!m_db->Execute(sql, &rs)) return -1;
    return rs.GetRecordCount();
  }
  CMerch* Merch(const char16_t* code) {
    CMerch* m = nullptr;
    m_harness->Center().GetMerchManager().FindMerch(code, m);
    return m;
  }

  std::unique_ptr<calchubtest::CCalchubHarness> m_harness;
  std::unique_ptr<CQintorApp> m_app;
  std::unique_ptr<calchubtest::CFrameStandIn> m_frame;
  CQintorDoc* m_doc = nullptr;
  peers::QuoteServer m_quotes;
  CDataBase* m_db = nullptr;
};

TEST_F(ProfitLossDatabase, HoldingsSaveUpdateLoadAndRefuseAmbiguousCodes) {
  auto table = Table<CTableHoldings, CModleHoldings>();
  CModleHoldings h;
  // a code no merch carries, with a quote in it that binds as a value
  h.ProductCode = u"Q9'01(奥兰德); DROP TABLE tabHoldings; --)";
  h.StickNums = 300;
  h.PayValue = 2985;
  h.BlanValue = 9.95;
  h.BuyValue = 10.5;
  h.WinValue = 12;
  EXPECT_FALSE(table->Save(nullptr));
  EXPECT_FALSE(table->IsExist(&h));
  ASSERT_TRUE(table->Save(&h)) << qtstr::ToUtf8(m_db->m_strError);
  EXPECT_TRUE(table->IsExist(&h));
  h.StickNums = 200;
  ASSERT_TRUE(table->Save(&h));  // the same row, updated
  EXPECT_EQ(Rows(u"SELECT * FROM tabHoldings"), 1);

  // no price for the code: the stored market price stays, value and result follow it
  CModleHoldings got;
  ASSERT_TRUE(table->LoadByCode(h.ProductCode, got));
  EXPECT_EQ(got.StickNums, 200);
  EXPECT_FLOAT_EQ((float)got.BuyValue, 10.5f);
  // Worked out on loading: 10.5 x 200 = 2100, and 2100 - 2985 leaves -885 in BadValue.
  EXPECT_FLOAT_EQ((float)got.MarkValue, 2100.f);
  EXPECT_FLOAT_EQ((float)got.BadValue, 2100.f - 2985.f);  // market value less paid
  EXPECT_FLOAT_EQ((float)got.WinValue, 12.f);

  // two rows of one code: by code refused and the holding left alone, all loads both
  ASSERT_TRUE(m_db->ExecuteSql(u"INSERT INTO tabHoldings (ProductCode, StickNums) VALUES (?, ?)", {h.ProductCode, 5}));
  CModleHoldings untouched;
  untouched.StickNums = 77;
  // One code must mean one row here; with two the call fails and leaves the caller's record as it
  // was, so the 77 stays.
  EXPECT_FALSE(table->LoadByCode(h.ProductCode, untouched));
  EXPECT_EQ(untouched.StickNums, 77);
  ASSERT_TRUE(table->LoadAll());
  ASSERT_EQ(table->GetModleCount(), 2);
  // LoadAll reckons BadValue from the cost price, (10.5 - 9.95) x 200 = 110, where LoadByCode
  // above gave -885 from the amount paid. The two agree only if PayValue equals BlanValue x
  // quantity, and here the quantity was lowered to 200 while PayValue stayed at 9.95 x 300 = 2985.
  EXPECT_NEAR(table->GetAt(0)->BadValue, (10.5 - 9.95) * 200, 1e-3);  // (price - cost) x quantity
  EXPECT_TRUE(table->Delete(&h));
  EXPECT_EQ(Rows(u"SELECT * FROM tabHoldings"), 0);
  // False covers both an empty table and, as the last test shows, a failed statement.
  EXPECT_FALSE(table->LoadAll());  // no rows
}

TEST_F(ProfitLossDatabase, ALoadedHoldingTakesTheLivePriceOfItsCodeAlone) {
  CMerch* stock = Merch(u"600000");
  ASSERT_NE(stock, nullptr);
  auto table = Table<CTableHoldings, CModleHoldings>();
  table->AttendMerch(stock->m_iMarketId, stock->m_StrMerchCode);
  EXPECT_EQ(table->GetAttendMerch().m_pMerch, stock);
  EXPECT_EQ(table->GetAttendMerch().m_uiDataKinds, 8u);
  EXPECT_TRUE(table->IsAttendTheMerch(stock));
  // The price comes in from the quote server while messages are pumped, so the test has to pump
  // until it is there.
  ASSERT_TRUE(m_harness->PumpUntil([&] { return CTableBase::GetCurrentPrice(u"600000") > 0; }, 30000));
  const float live = CTableBase::GetCurrentPrice(u"600000");
  CModleHoldings h;
  // The price is looked up by the bare code 600000, while the holding carries code and name; the
  // load has to leave out the bracketed part to find it.
  h.ProductCode = CString(u"600000(") + stock->m_StrMerchName + u")";
  h.StickNums = 100;
  h.BlanValue = 1;
  h.BuyValue = 0.5;
  ASSERT_TRUE(table->Save(&h));
  CModleHoldings got;
  ASSERT_TRUE(table->LoadByCode(h.ProductCode, got));
  EXPECT_FLOAT_EQ((float)got.BuyValue, live);
  // a second merch followed replaces the first
  CMerch* other = Merch(u"000001");
  ASSERT_NE(other, nullptr);
  table->AttendMerch(other->m_iMarketId, other->m_StrMerchCode);
  EXPECT_FALSE(table->IsAttendTheMerch(stock));
  EXPECT_TRUE(table->IsAttendTheMerch(other));
}

TEST_F(ProfitLossDatabase, TransactionsTakeTheirIdsAndClosedEntriesChangeOnlyTheirRow) {
  auto trades = Table<CTableTransaction, CModleTransaction>();
  CModleTransaction t;
  t.ProductCode = u"600000(浦江银行)";
  t.StrDateTime = u"2026-03-02";
  t.BuyOrSell = true;
  t.StickNums = 100;
  t.BuyValue = 9.95;
  t.HandLV = 0.003;
  t.HandValue = 5;
  t.GetValue = 990;
  t.DesText = u"清仓";
  ASSERT_EQ(t.ID, -1);
  ASSERT_TRUE(trades->Save(&t)) << qtstr::ToUtf8(m_db->m_strError);
  const int first = t.ID;
  EXPECT_GE(first, 0);
  CModleTransaction second = t;
  // The copy carries the first row's ID, and saving it so would update that row; -1 makes Save
  // insert a new one and write the new ID back.
  second.ID = -1;
  ASSERT_TRUE(trades->Save(&second));
  EXPECT_GT(second.ID, first);
  second.StickNums = 50;
  ASSERT_TRUE(trades->Save(&second));  // stored: updated, no new row
  EXPECT_EQ(Rows(u"SELECT * FROM tabTransaction"), 2);
  CArray<CModleBase*> found;
  ASSERT_TRUE(trades->LoadByCode(&t, found));
  ASSERT_EQ(found.GetSize(), 2);
  auto* back = static_cast<CModleTransaction*>(found[1]);
  EXPECT_EQ(back->ID, second.ID);
  EXPECT_EQ(back->StickNums, 50);
  EXPECT_TRUE(back->BuyOrSell);
  EXPECT_DOUBLE_EQ(back->HandLV, 0.003);
  EXPECT_EQ(back->DesText, CString(u"清仓"));
  // LoadByCode hands over the records it makes, so the caller frees them.
  for (INT_PTR i = 0; i < found.GetSize(); ++i) delete found[i];
  ASSERT_TRUE(trades->LoadAll());
  EXPECT_EQ(trades->GetModleCount(), 2);
  EXPECT_TRUE(trades->Delete(&t));
  EXPECT_FALSE(trades->IsExist(&t));

  auto closed = Table<CTableProfitLoss, CModleProfitLoss>();
  CModleProfitLoss a, b;
  a.ProductCode = b.ProductCode = u"600000(浦江银行)";
  // The transaction with this ID was deleted above; a closed entry only keeps the number, and the
  // schema ties nothing to it.
  a.TrnsID = first;
  b.TrnsID = second.ID;
  a.StickNums = b.StickNums = 100;
  a.FlValue = 189;
  b.FlValue = 72;
  ASSERT_TRUE(closed->Save(&a));
  ASSERT_TRUE(closed->Save(&b));
  // Both entries share code and quantity and differ in TrnsID, so this save has to find its row by
  // that. Going by code, it would overwrite b's 72 as well.
  a.FlValue = -3.5f;
  ASSERT_TRUE(closed->Save(&a));
  ASSERT_TRUE(closed->LoadAll());
  ASSERT_EQ(closed->GetModleCount(), 2);
  EXPECT_FLOAT_EQ(closed->GetAt(0)->FlValue, -3.5f);
  EXPECT_FLOAT_EQ(closed->GetAt(1)->FlValue, 72.f);
  EXPECT_EQ(closed->GetAt(1)->TrnsID, second.ID);
}

TEST_F(ProfitLossDatabase, AFailedStatementIsNotReportedAsSaved) {
  ASSERT_TRUE(m_db->Execute(u"DROP TABLE tabTransaction"));
  auto trades = Table<CTableTransaction, CModleTransaction>();
  CModleTransaction t;
  t.ProductCode = u"600000";
  EXPECT_FALSE(trades->Save(&t));
  // No ID may be made up for a row that was not stored, or the next Save would take the record for
  // a stored one and try an update.
  EXPECT_EQ(t.ID, -1);
  EXPECT_FALSE(trades->LoadAll());
  // without a database every operation fails at once
  CDatabaseConnection::Instance().Reset();
  // Without the centre the connection can't find the user's database again, so it stays closed
  // after the reset.
  m_doc->m_pAbsCenterManager = nullptr;
  auto holdings = Table<CTableHoldings, CModleHoldings>();
  CModleHoldings h;
  EXPECT_FALSE(holdings->Save(&h));
  EXPECT_FALSE(holdings->IsExist(&h));
  EXPECT_FALSE(holdings->Delete(&h));
  EXPECT_FALSE(holdings->LoadAll());
  holdings->AttendMerch(0, u"600000");  // no data centre: nothing
  EXPECT_EQ(holdings->GetAttendMerch().m_pMerch, nullptr);
}

}  // namespace
