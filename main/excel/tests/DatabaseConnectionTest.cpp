// The profit/loss database connection: nothing without a signed-in user,
// the user's own file opened once one is there (owner-only), no password in
// the connection string unless one is set.
#include "DatabaseConnection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "CalchubHarness.h"
#include "CodePage.h"
#include "DataBase.h"
#include "PathFactory.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "QuoteServer.h"
#include "TempInstall.h"

namespace {

class ProfitLossConnection : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    CDatabaseConnection::Instance().Reset();
    m_harness = std::make_unique<calchubtest::CCalchubHarness>();
    m_app = std::make_unique<CQintorApp>();
    m_doc = new CQintorDoc();
    m_app->m_pDocument = m_doc;
  }
  void TearDown() override {
    CDatabaseConnection::Instance().Reset();
    m_doc->m_pAbsCenterManager = nullptr;
    m_app->m_pDocument = nullptr;
    delete m_doc;
    m_app.reset();
    m_harness.reset();
    TempInstallTest::TearDown();
  }
  std::unique_ptr<calchubtest::CCalchubHarness> m_harness;
  std::unique_ptr<CQintorApp> m_app;
  CQintorDoc* m_doc = nullptr;
};

TEST_F(ProfitLossConnection, OpensTheUsersFileOnceAUserIsSignedIn) {
  CDatabaseConnection& c = CDatabaseConnection::Instance();
  // no data centre yet: nothing, but the database object is made
  EXPECT_EQ(c.GetDataBase(), nullptr);
  EXPECT_TRUE(c.HasDataBaseObject());
  m_doc->m_pAbsCenterManager = &m_harness->Center();
  EXPECT_EQ(c.GetDataBase(), nullptr);  // no user
  peers::QuoteServer quotes;
  ASSERT_TRUE(quotes.Start());
  calchubtest::CFrameStandIn frame(m_harness->Center());
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(m_harness->Center(), {&quotes}, frame));
  const CString user = m_harness->Center().GetUserName();
  ASSERT_FALSE(user.IsEmpty());
  EXPECT_EQ(c.GetDataBase(), nullptr);  // the user has no file yet
  const std::string path = qtstr::ToUtf8(CPathFactory::GetPrivateConfigPath(user)) + "TradeLoacate.mdb";
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE Deals (id INTEGER)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ::chmod(path.c_str(), 0644);
  CDataBase* opened = c.GetDataBase();
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->Execute(u"SELECT * FROM Deals"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // the connection string: the file, no password (none is built in)
  const std::string s = qtstr::ToUtf8(opened->m_strConnect);
  EXPECT_EQ(s, "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=\"" + path + "\"");
  EXPECT_EQ(c.GetDataBase(), opened);  // the same object, not opened again
  // a password set goes into its clause, quoted, so a ";" in it adds no key
  c.SetPassword(u"a;b");
  ASSERT_TRUE(c.OpenFile(qtstr::FromUtf8(path), c.GetPassword(), -1));
  EXPECT_EQ(qtstr::ToUtf8(opened->m_strConnect),
            "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=\"" + path + "\"; Jet OLEDB:Database Password=\"a;b\";");
}

}  // namespace
