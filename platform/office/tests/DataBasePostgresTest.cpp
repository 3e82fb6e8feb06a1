// The database layer against a PostgreSQL server of its own, made in a
// temporary folder from Debian's server programs and reached over a local
// socket with integrated log-in (no password): bound values, typed fields,
// and a server that goes away.
#include "DataBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PostgresServer.h"
#include "TempInstall.h"

namespace {

TEST(DataBasePostgres, BoundValuesTypedFieldsAndALostServer) {
  qtest::TempDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  qtest::PostgresServer server(dir.path());
  if (!server.Started()) GTEST_SKIP() << "no PostgreSQL server programs to start";
  CDataBase db;
  const std::u16string socket = qtstr::FromUtf8(dir.path().string()).GetString();
  ASSERT_TRUE(db.SetConnectInfo(socket.c_str(), nullptr, 5432, u"postgres", u"tester", nullptr));
  ASSERT_TRUE(db.Open(-1)) << qtstr::ToUtf8(db.m_strError);
  ASSERT_TRUE(db.Execute(u"CREATE TABLE Quotes (code TEXT, n INTEGER, x DOUBLE PRECISION, t TIMESTAMP)"))
      << qtstr::ToUtf8(db.m_strError);
  const CString hostile = u"x'); DROP TABLE Quotes; --";
  ASSERT_TRUE(db.Execute(u"INSERT INTO Quotes VALUES (?, ?, ?, ?)",
                         std::vector<CString>{hostile, u"2147483647", u"10.5", u"2011-03-19 01:30:00"}))
      << qtstr::ToUtf8(db.m_strError);
  CRecordSet rs;
  ASSERT_TRUE(db.Execute(u"SELECT * FROM Quotes WHERE code = ?", std::vector<CString>{hostile}, &rs));
  ASSERT_EQ(rs.GetRecordCount(), 1);
  int n = 0;
  double x = 0;
  COleDateTime t;
  EXPECT_EQ(rs.GetFieldInt(u"n", n), 1);
  EXPECT_EQ(n, 2147483647);
  EXPECT_EQ(rs.GetFieldDouble(u"x", x), 1);
  EXPECT_DOUBLE_EQ(x, 10.5);
  ASSERT_EQ(rs.GetFieldDateTime(u"t", t), 1);
  EXPECT_EQ(t.GetHour(), 1);
  EXPECT_EQ(t.GetDay(), 19);
  EXPECT_FALSE(db.Execute(u"SELECT * FROM NoSuchTable"));
  EXPECT_FALSE(db.IsConnectionLost());
  // the server goes: statements fail as a lost connection
  server.Stop();
  EXPECT_FALSE(db.Execute(u"SELECT 1"));
  EXPECT_TRUE(db.IsConnectionLost()) << qtstr::ToUtf8(db.m_strError);
  EXPECT_EQ(qtstr::ToUtf8(db.m_strError).rfind("ADO 错误：0x80004005，", 0), 0u) << qtstr::ToUtf8(db.m_strError);
}

}  // namespace
