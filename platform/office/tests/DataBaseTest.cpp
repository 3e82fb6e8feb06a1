// The database layer against real SQLite files in a temporary folder: the
// connection strings, bound values, the record set's getters, the bounds
// and the reconnect decision on the layer's clock.
#include "DataBase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Clock.h"
#include "TempInstall.h"

namespace {

// A database file made with the tables a test needs.
std::string MakeDbFile(const qtest::TempDir& dir, const char* sql) {
  // The file name is fixed, so a second call with the same folder opens the same t.db again
  // instead of making a new one.
  const std::string path = (dir / "t.db").string();
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  // Closed before the path is handed out, so the layer's own connection is the one holding the
  // file during a test.
  sqlite3_close(db);
  return path;
}

// The path stands in double quotes so that a semicolon in it does not end the value.
CString SqliteConnect(const std::string& path) {
  return CString(u"Provider=SQLite;Data Source=\"") + qtstr::FromUtf8(path) + u"\";";
}

// GoogleTest builds a new fixture for each test, so every test starts with its own folder, file
// and open connection. Members are destroyed in reverse order: db goes before dir, so dir has to
// stay declared first.
class DataBaseFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The single row is chosen for the getters: a name with three trailing blanks, the largest
    // 32-bit integer, and NULL in d and b. Tests that count rows rely on there being exactly one
    // at the start.
    path = MakeDbFile(dir,
                      "CREATE TABLE T (name TEXT, n INTEGER, x REAL, d DATETIME, b BLOB);"
                      "INSERT INTO T VALUES ('Orvane Tide   ', 2147483647, 1.5, NULL, NULL);");
    db.m_strConnect = SqliteConnect(path);
    // A fatal failure in SetUp keeps the test body from running, so no test works on a connection
    // that did not open.
    ASSERT_TRUE(db.Open(-1)) << qtstr::ToUtf8(db.m_strError);
  }
  qtest::TempDir dir;
  std::string path;
  CDataBase db;
};

TEST(DataBaseConnect, ServerFormQuotesEveryValueAndKeepsThePasswordOut) {
  struct Case {
    // Null and the empty text must give the same source; only a named instance adds the backslash
    // part, as in db.local\SQL2,1433.
    const char16_t* instance;
    const char16_t* user;
    // A piece to be found somewhere in the connection string, not the whole of it. The last row
    // uses it for the user: the semicolon in a;Password=x must stay inside the quotes, or the rest
    // would read as a key of its own.
    const char* wantSource;
  };
  // clang-format off
  const Case cases[] = {
    {nullptr, u"rec", "Data Source=db.local,1433;"},
    {u"",     u"rec", "Data Source=db.local,1433;"},
    {u"SQL2", u"rec", "Data Source=db.local\\SQL2,1433;"},
    {nullptr, u"a;Password=x", "User ID=\"a;Password=x\";"},
  };
  // clang-format on
  for (const Case& c : cases) {
    CDataBase db;
    EXPECT_TRUE(db.SetConnectInfo(u"db.local", c.instance, 1433, u"quotes", c.user, u"s3cret"));
    const std::string s = qtstr::ToUtf8(db.m_strConnect);
    EXPECT_NE(s.find(c.wantSource), std::string::npos) << s;
    EXPECT_NE(s.find("Persist Security Info=False;"), std::string::npos) << s;
    EXPECT_EQ(s.find("s3cret"), std::string::npos) << s;
    EXPECT_EQ(db.GetProviderName(), CString(u"PostgreSQL"));
  }
}

TEST(DataBaseConnect, MissingFileOrUnknownProviderFailsWithTheErrorText) {
  qtest::TempDir dir;
  // Three ways to fail before any statement runs: a path that does not exist, a provider name the
  // layer does not know, and a quote that never closes. All give the same error code.
  const char16_t* texts[] = {u"Provider=SQLite;Data Source=/nonexistent/quotes.db;", u"Provider=Oracle;",
                             u"Provider=SQLite;Data Source=\"unclosed;"};
  for (const char16_t* t : texts) {
    CDataBase db;
    db.m_strConnect = t;
    EXPECT_FALSE(db.Open(-1));
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(qtstr::ToUtf8(db.m_strError).rfind("ADO 错误：0x80004005，", 0), 0u) << qtstr::ToUtf8(db.m_strError);
  }
  // a file that is not a database
  qtest::WriteFile(dir / "not.db", std::string(4096, 'x'));
  CDataBase db;
  db.m_strConnect = SqliteConnect((dir / "not.db").string());
  // SQLite opens files lazily and notices a bad header only at the first read, so Open has to read
  // from the file to fail here.
  EXPECT_FALSE(db.Open(-1));
}

TEST_F(DataBaseFile, BoundValuesAreStoredAsTheyStand) {
  const CString hostile = u"Bo'x\"; DELETE FROM T; --";
  // The number is given as text. Column n has integer affinity, so "7" is stored as 7, and the
  // text "7" in the WHERE below still compares equal to it.
  ASSERT_TRUE(db.Execute(u"INSERT INTO T (name, n) VALUES (?, ?)", std::vector<CString>{hostile, u"7"}));
  CRecordSet rs;
  ASSERT_TRUE(db.Execute(u"SELECT name FROM T WHERE n = ?", std::vector<CString>{u"7"}, &rs));
  ASSERT_EQ(rs.GetRecordCount(), 1);
  char16_t buf[64];
  EXPECT_EQ(rs.GetFieldString(u"name", buf, 64), 1);
  EXPECT_EQ(CString(buf), hostile);
  CRecordSet all;
  ASSERT_TRUE(db.Execute(u"SELECT * FROM T", &all));
  // The fixture's row plus the new one. Had the DELETE inside the value run, the count would be
  // lower.
  EXPECT_EQ(all.GetRecordCount(), 2);
  // fewer values than markers is refused, not run with NULLs
  EXPECT_FALSE(db.Execute(u"INSERT INTO T (name, n) VALUES (?, ?)", std::vector<CString>{u"x"}));
  EXPECT_FALSE(db.IsConnectionLost());
}

// The results followed here are 1 for a value delivered, 0 for one that cannot be converted or
// when there is no current row, and -1 for a field name the set does not have.
TEST_F(DataBaseFile, GettersFollowTheirConversions) {
  CRecordSet rs;
  ASSERT_TRUE(db.Execute(u"SELECT * FROM T", &rs));
  ASSERT_TRUE(rs.IsOpen());
  int i = 1;
  EXPECT_EQ(rs.GetFieldInt(u"n", i), 1);
  EXPECT_EQ(i, 2147483647);
  // NULL counts as success and overwrites i with 0, so the result alone does not tell NULL from a
  // stored 0. For dates the status does tell, as checked below.
  EXPECT_EQ(rs.GetFieldInt(u"d", i), 1);  // null
  EXPECT_EQ(i, 0);
  double x = 0;
  EXPECT_EQ(rs.GetFieldDouble(u"x", x), 1);
  EXPECT_DOUBLE_EQ(x, 1.5);
  long l = 0;
  EXPECT_EQ(rs.GetFieldLong(u"N", l), 1);  // field names in any case
  EXPECT_EQ(l, 2147483647);
  COleDateTime dt;
  EXPECT_EQ(rs.GetFieldDateTime(u"d", dt), 1);
  EXPECT_EQ(dt.GetStatus(), COleDateTime::null);
  EXPECT_EQ(rs.GetFieldDateTime(u"name", dt), 0);
  // Six units hold five characters and the terminator, so the name is cut to "Orvan". The result
  // is still 1: a caller is not told of the cut.
  char16_t small[6];
  EXPECT_EQ(rs.GetFieldString(u"name", small, 6), 1);
  EXPECT_EQ(CString(small), CString(u"Orvan"));
  char16_t big[64];
  EXPECT_EQ(rs.GetFieldString(u"name", big, 64), 1);
  EXPECT_EQ(CString(big), CString(u"Orvane Tide"));  // trailing blanks go
  EXPECT_EQ(rs.GetFieldString(u"nosuch", big, 64), -1);
  EXPECT_FALSE(rs.m_strError.IsEmpty());
  rs.MoveNext();
  EXPECT_TRUE(rs.IsEOF());
  // The field exists but the set is past its last row, hence 0 and not -1.
  EXPECT_EQ(rs.GetFieldInt(u"n", i), 0);
}

TEST_F(DataBaseFile, QueryWithoutRowsOpensEmptyAndBadStatementsAreNotLostConnections) {
  CRecordSet rs;
  ASSERT_TRUE(db.Execute(u"SELECT * FROM T WHERE n = ?", std::vector<CString>{u"-5"}, &rs));
  // An open set does not mean there is a row to read; callers have to check IsEOF or the count as
  // well.
  EXPECT_TRUE(rs.IsOpen());
  EXPECT_EQ(rs.GetRecordCount(), 0);
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_FALSE(db.Execute(u"SELECT * FROM NoSuchTable", &rs));
  // A bad statement carries a different code from the 0x80004005 of a failed connection. It also
  // leaves the failure count at 0, so wrong SQL never brings a reconnect nearer.
  EXPECT_EQ(qtstr::ToUtf8(db.m_strError).rfind("ADO 错误：0x80040e14，", 0), 0u) << qtstr::ToUtf8(db.m_strError);
  EXPECT_FALSE(db.IsConnectionLost());
  EXPECT_EQ(db.m_uiFailureCount, 0u);
}

TEST_F(DataBaseFile, MultipleResultSetsAndBlobs) {
  ASSERT_TRUE(db.Execute(u"INSERT INTO T (name, n) VALUES ('blobrow', 9)"));
  // The zero in the middle shows that the length comes from the argument and the stored size, not
  // from a terminator: all 4 bytes must be reported below.
  const BYTE bytes[] = {'a', 'b', 0, 'c'};
  EXPECT_TRUE(db.WriteBlob(u"SELECT b FROM T WHERE n = 9", u"b", bytes, 4));
  // The field name cannot be bound like a value, so a name carrying more than a column is refused.
  // The count of 2 further down shows that T is still there.
  EXPECT_FALSE(db.WriteBlob(u"SELECT b FROM T WHERE n = 9", u"b; DROP TABLE T", bytes, 4));
  CRecordSet rs;
  ASSERT_TRUE(db.Execute(u"SELECT b FROM T WHERE n = 9; SELECT count(*) AS c FROM T", &rs));
  EXPECT_EQ(rs.GetFieldActualSize(u"b"), 4);
  char16_t buf[8];
  EXPECT_EQ(rs.GetFieldString(u"b", buf, 8), 4);
  // Moves the same object on to the second statement's result, after which the getters read field
  // c. With no third result the next call returns false.
  ASSERT_TRUE(rs.NextRecordset());
  int c = 0;
  EXPECT_EQ(rs.GetFieldInt(u"c", c), 1);
  EXPECT_EQ(c, 2);
  EXPECT_FALSE(rs.NextRecordset());
}

TEST_F(DataBaseFile, TypedValuesBindAsTheirKinds) {
  const CString hostile = u"Tarn'el\"; DROP TABLE T; --";
  // The empty variant in the last place is stored as NULL, which the dn column reads back as 1.
  ASSERT_TRUE(db.ExecuteSql(u"INSERT INTO T (name, n, x, d) VALUES (?, ?, ?, ?)",
                            {COleVariant(hostile), COleVariant(-7), COleVariant(0.1 + 0.2), COleVariant()}))
      << qtstr::ToUtf8(db.m_strError);
  CRecordSet rs;
  ASSERT_TRUE(db.ExecuteSql(u"SELECT name, typeof(n) AS tn, x, d IS NULL AS dn FROM T WHERE n = ?", {COleVariant(-7)},
                            &rs));
  ASSERT_EQ(rs.GetRecordCount(), 1);
  char16_t buf[64];
  EXPECT_EQ(rs.GetFieldString(u"name", buf, 64), 1);
  EXPECT_EQ(CString(buf), hostile);
  EXPECT_EQ(rs.GetFieldString(u"tn", buf, 64), 1);
  EXPECT_EQ(CString(buf), CString(u"integer"));
  double x = 0;
  rs.GetFieldDouble(u"x", x);
  // Compared exactly on purpose: 0.1 + 0.2 is 0.30000000000000004, one step away from 0.3, and
  // EXPECT_DOUBLE_EQ would accept both. A trip through 15-digit text would end at 0.3 and fail
  // here.
  EXPECT_EQ(x, 0.1 + 0.2);  // not through a text
  int dn = 0;
  rs.GetFieldInt(u"dn", dn);
  EXPECT_EQ(dn, 1);
  EXPECT_FALSE(db.ExecuteSql(u"INSERT INTO T (name, n) VALUES (?, ?)", {COleVariant(u"x")}));
}

TEST_F(DataBaseFile, CommandWithParametersRunsAsAStatement) {
  db.SetCommandText(u"INSERT INTO T (name, n, x) VALUES (?, ?, ?)");
  db.AddParameter(u"@name", adParamInput, adVarWChar, 32, COleVariant(u"Kelvary"));
  db.AddParameter(u"@n", adParamInput, adInteger, 4, COleVariant(42));
  db.AddDoubleParameter(u"@x", adParamInput, 12.25, 10, 2);
  // Four parameters meet three markers: the return value takes no marker and keeps the 5 it was
  // given through the run.
  db.AddParameter(u"@ret", adParamReturnValue, adInteger, 4, COleVariant(5));
  // Returns the number of parameters and leaves them in place; the command below still inserts
  // with them and @n still reads 42.
  EXPECT_EQ(db.ResetParameters(), 4);
  ASSERT_TRUE(db.ExecuteCommand()) << qtstr::ToUtf8(db.m_strError);
  EXPECT_EQ(db.GetReturnValue(), 5);
  COleVariant v;
  db.GetParameterValue(u"@n", v);
  EXPECT_EQ(v.lVal, 42);
  CRecordSet rs;
  ASSERT_TRUE(db.Execute(u"SELECT x FROM T WHERE name = 'Kelvary'", &rs));
  double x = 0;
  rs.GetFieldDouble(u"x", x);
  EXPECT_DOUBLE_EQ(x, 12.25);
}

// RecoverConnection returns true only when it reconnected. The test moves the layer's clock by
// hand, so the intervals are exact and nothing waits.
TEST_F(DataBaseFile, LostConnectionReconnectsAtTheSecondFailureWithinTenSeconds) {
  qtclock::Advance(60000);  // away from a failure time of 0
  // a lost connection once: only reported
  EXPECT_FALSE(db.RecoverConnection(false));
  EXPECT_EQ(db.m_uiFailureCount, 1u);
  // again after the interval: still only reported
  qtclock::Advance(11000);
  EXPECT_FALSE(db.RecoverConnection(false));
  // and once more within it: reconnects, which restarts the count
  qtclock::Advance(3000);
  EXPECT_TRUE(db.RecoverConnection(false));
  EXPECT_EQ(db.m_uiFailureCount, 0u);
  // the eleventh failure reconnects even when they are spread out
  for (int i = 0; i < 11; ++i) {
    // Eleven seconds is just over the ten-second window, so closeness in time cannot cause a
    // reconnect and only the count can. Counted from the reset above, these eleven calls return
    // false and the twelfth, after the loop, returns true.
    qtclock::Advance(11000);
    EXPECT_FALSE(db.RecoverConnection(false)) << i;
  }
  qtclock::Advance(11000);
  EXPECT_TRUE(db.RecoverConnection(false));
  // a closed connection counts as lost; its statements fail and count
  db.Close();
  EXPECT_TRUE(db.IsConnectionLost());
  qtclock::Advance(11000);
  EXPECT_FALSE(db.Execute(u"SELECT 1"));
  qtclock::Advance(1000);
  // Execute reconnects by itself on the second failure within the window but does not run the
  // statement again. It still returns false, and the caller has to repeat it, as the next line
  // does.
  EXPECT_FALSE(db.Execute(u"SELECT 1"));  // this failure reconnected
  EXPECT_TRUE(db.Execute(u"SELECT 1")) << qtstr::ToUtf8(db.m_strError);
}

TEST(DataBaseDecimal, DoubleRoundTrips) {
  for (double d : {0.0, 12.25, -3.5, 1234567.125, 0.001}) {
    DECIMAL dec;
    ASSERT_EQ(VarDecFromR8(d, &dec), S_OK);
    // Starts at 1, a value not in the list, so a conversion that wrote nothing would fail even for
    // 0.0.
    double back = 1;
    VarR8FromDec(&dec, &back);
    EXPECT_NEAR(back, d, 1e-9) << d;
  }
}

}  // namespace
