// The market-data recorder against a real SQLite file in a temporary
// installation and the real data centre: the configuration file, the
// request sequence, the tables written from the loopback quote server's
// quotes, ticks and K-lines, and the start that fails.
#include "RecordDataCenter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Breed.h"
#include "CalchubHarness.h"
#include "Clock.h"
#include "CodePage.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchTimeSales.h"
#include "MessageBoxFront.h"
#include "PostgresServer.h"
#include "QuoteServer.h"
#include "RealtimePrice.h"
#include "DataBase.h"
#include "RecorderNames.h"
#include "TempInstall.h"
#include "WinApp.h"

namespace {

using calchubtest::CCalchubHarness;

constexpr uint32_t kRecWait = 60000;

const char* const kRecorderTables =
    "CREATE TABLE Report (market TEXT, name TEXT, code TEXT, priceopen TEXT, pricehigh TEXT, pricelow TEXT,"
    " priceclose TEXT, volume TEXT, hold TEXT, pricepreclose TEXT, priceavg TEXT, pricepreavg TEXT, volumecur TEXT,"
    " holddif TEXT, buyprice1 TEXT, sellprice1 TEXT, buyvolume1 TEXT, sellvolume1 TEXT, time TEXT);"
    "CREATE TABLE Ticks (market TEXT, name TEXT, code TEXT, priceclose TEXT, priceavg TEXT, volumecur TEXT,"
    " holddif TEXT, property TEXT, time TEXT);";

std::string KLineTable(int code) {
  return "CREATE TABLE KLine" + std::to_string(code) +
         " (market TEXT, code TEXT, name TEXT, time TEXT, priceopen TEXT, pricehigh TEXT, pricelow TEXT,"
         " priceclose TEXT, priceavg TEXT, volume TEXT, hold TEXT, ma1 TEXT, ma2 TEXT, ma3 TEXT);";
}

struct RecBox {
  std::u16string text, caption;
};
std::vector<RecBox>& RecBoxes() {
  static std::vector<RecBox> boxes;
  return boxes;
}
int RecRecordBox(const CString& text, const CString& caption, UINT, int) {
  RecBoxes().push_back({text.GetString(), caption.GetString()});
  return IDOK;
}

// A PostgreSQL server of the case's own holding the recorder's tables and
// the K-line tables given, with a connection that opens again after an outage.
class CRecorderPostgres {
 public:
  explicit CRecorderPostgres(const std::string& klineTables) : m_server(Opened(m_dir)) {
    if (!m_server.Started()) return;
    const CString socket = CString(qtsys::Utf8ToWide(m_server.Socket()).c_str());
    if (!m_db.SetConnectInfo(socket.GetString(), nullptr, 5432, u"postgres", u"tester", nullptr) || !m_db.Open(-1)) {
      m_error = qtsys::WideToUtf8(m_db.m_strError.GetString());
      return;
    }
    const std::string tables = std::string(kRecorderTables) + klineTables;
    for (size_t at = 0, end; m_error.empty() && (end = tables.find(';', at)) != std::string::npos; at = end + 1)
      if (!m_db.Execute(qtsys::Utf8ToWide(tables.substr(at, end - at)).c_str()))
        m_error = qtsys::WideToUtf8(m_db.m_strError.GetString());
  }
  // Whether the server's programs are here and it started.
  bool Started() const { return m_server.Started(); }
  // The connection opened and the tables made.
  ::testing::AssertionResult Made() const {
    if (m_error.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << m_error;
  }
  // The recorder's database element for the server.
  std::string DataBaseElement() const {
    return "<DataBase provider=\"postgresql\" address=\"" + m_server.Socket() +
           "\" dbname=\"postgres\" username=\"tester\"/>";
  }
  // The column "n" of the query's first row, -1 when it does not run.
  int Count(const std::u16string& sql) {
    CRecordSet rs;
    int n = -1;
    if (m_db.IsConnectionLost()) m_db.Open(-1);
    if (m_db.Execute(sql.c_str(), &rs) && rs.GetRecordCount() > 0) rs.GetFieldInt(u"n", n);
    return n;
  }
  CDataBase& Db() { return m_db; }
  qtest::PostgresServer& Server() { return m_server; }

 private:
  static std::filesystem::path Opened(const qtest::TempDir& dir) {
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    return dir.path();
  }

  qtest::TempDir m_dir;
  qtest::PostgresServer m_server;
  CDataBase m_db;
  std::string m_error;
};

class RecorderTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    m_app = std::make_unique<CWinApp>(u"看盘测试");
    m_language = CLanguage::GetInistance().m_iLanguageId;
    CLanguage::GetInistance().m_iLanguageId = 2052;
    m_harness = std::make_unique<calchubtest::CCalchubHarness>();
    SetMessageBoxFront(&RecRecordBox);
    RecBoxes().clear();
    m_log.clear();
    CRecordDataCenter::SetLogSink([this](const CString& s) {
      std::lock_guard<std::mutex> g(m_logLock);
      m_log.push_back(qtsys::WideToUtf8(std::u16string_view(s.GetString())));
    });
  }
  void TearDown() override {
    m_recorder.reset();
    m_frame.reset();
    m_quotes.reset();
    CRecordDataCenter::SetLogSink(nullptr);
    CRecordDataCenter::SetConfigPath(CString());
    SetMessageBoxFront(nullptr);
    m_harness.reset();
    CLanguage::GetInistance().m_iLanguageId = m_language;
    m_app.reset();
    TempInstallTest::TearDown();
  }

  void MakeDb(const std::string& extra) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((InstallDir() / "quotes.db").string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, (std::string(kRecorderTables) + extra).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  // The rows of a query, each row's columns joined with "|".
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    sqlite3_open((InstallDir() / "quotes.db").string().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
          row += (c ? "|" : "") + std::string(t ? t : "");
        }
        out.push_back(row);
      }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  }
  int Count(const std::string& table) {
    auto r = Rows("SELECT count(*) FROM " + table);
    return r.empty() ? -1 : std::stoi(r[0]);
  }
  void WriteConfig(const std::string& body) {
    ASSERT_TRUE(
        qtest::WriteFile(InstallDir() / "sqlconfig.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body));
  }
  std::string Config() { return qtest::ReadFile(InstallDir() / "sqlconfig.xml"); }
  bool Logged(const std::string& text) {
    std::lock_guard<std::mutex> g(m_logLock);
    for (const std::string& l : m_log)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  // A hand-made tree: code 600000 in two markets, a future.
  void BuildTree() {
    CMerchManager& merchs = m_harness->Center().GetMerchManager();
    auto* b = new CBreed;
    b->m_iBreedId = 1;
    b->m_StrBreedCnName = u"股票";
    merchs.AddBreed(b);
    for (int id : {1, 2}) {
      auto* m = new CMarket(*b);
      m->m_MarketInfo.m_iMarketId = id;
      b->AddMarket(m);
      CMerchInfo info;
      info.m_iMarketId = id;
      info.m_StrMerchCode = u"600000";
      info.m_StrMerchName = id == 1 ? u"远山实业" : u"青禾电子";
      info.m_iSaveDec = 2;
      m->AddMerch(info);
      info.m_StrMerchCode = u"600001";
      info.m_StrMerchName = u"甲乙科技";
      m->AddMerch(info);
    }
  }
  void Price(int market, const char16_t* code, float price, int64_t gmt) {
    CRealtimePrice p;
    p.m_iMarketId = market;
    p.m_StrMerchCode = code;
    p.m_fPriceNew = price;
    p.m_fPriceOpen = price;
    p.m_fPricePrevClose = 10.f;
    p.m_fVolumeTotal = 300.f;
    p.m_TimeCurrent = CMsTime(CGmtTime(gmt));
    static_cast<CAbsCenterManager&>(m_harness->Center()).UpdateRealtimePrice(p);
  }
  CMerch* Merch(int market, const char16_t* code) {
    CMerch* p = nullptr;
    return m_harness->Center().GetMerchManager().FindMerch(code, market, p) ? p : nullptr;
  }
  // A loopback quote server of the case's own, the data centre logged in to it.
  ::testing::AssertionResult LogIn() {
    m_quotes = std::make_unique<peers::QuoteServer>();
    if (!m_quotes->Start()) return ::testing::AssertionFailure() << "the quote server did not start";
    m_frame = std::make_unique<calchubtest::CFrameStandIn>(m_harness->Center());
    if (!calchubtest::LogInToQuoteServers(m_harness->Center(), {m_quotes.get()}, *m_frame))
      return ::testing::AssertionFailure() << "no log-in";
    return ::testing::AssertionSuccess();
  }
  // The configuration written and the recorder started over it.
  ::testing::AssertionResult StartRecorder(const std::string& config) {
    WriteConfig(config);
    if (HasFatalFailure()) return ::testing::AssertionFailure() << "the configuration was not written";
    m_recorder = std::make_unique<CRecordDataCenter>(&m_harness->Center());
    if (m_recorder->Start() == 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (RecBoxes().empty() ? "" : qtsys::WideToUtf8(RecBoxes()[0].text));
  }
  // Minutes of the market, the recorder's clock following in half minutes
  // (the quote connection hears from its server between them: the stock's
  // quote of each half has come before the clock moves on).
  void RunMinutes(int iMinutes, CMerch* pStock, const peers::SimMerch& Sim) {
    for (int m = 0; m < iMinutes; ++m) {
      for (int half = 0; half < 2; ++half) {
        for (int k = 0; k < 10; ++k) m_quotes->StepMarket();
        const int64_t quoted = m_quotes->Market().Quote(Sim.index).time;
        CCalchubHarness::PumpUntil(
            [&] {
              m_recorder->OnTimer(1000);
              return pStock->m_pRealtimePrice && pStock->m_pRealtimePrice->m_TimeCurrent.m_time.GetTime() >= quoted;
            },
            kRecWait);
        qtclock::Advance(30000);
      }
    }
  }
  // Every twentieth call, the recorder's timer and (with bMarket) a step of the market.
  void Drive(bool bMarket = true) {
    if (++m_iDriven % 20 != 0) return;
    m_recorder->OnTimer(1000);
    if (bMarket) m_quotes->StepMarket();
  }
  // The database away: the market moves on until the recorder has told the
  // user and the rows of four more ticks wait.
  ::testing::AssertionResult RowsWaitWhileAway(CMerch* pStock) {
    const int before = TicksOf(pStock);
    if (CCalchubHarness::PumpUntil(
            [&] {
              Drive();
              return !RecBoxes().empty() && TicksOf(pStock) >= before + 4 && !m_recorder->IsIdle();
            },
            kRecWait))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << RecBoxes().size() << " boxes, " << TicksOf(pStock) << " ticks of "
                                         << before;
  }
  static int TicksOf(CMerch* pMerch) {
    return pMerch->m_pMerchTimeSales ? static_cast<int>(pMerch->m_pMerchTimeSales->m_Ticks.GetSize()) : 0;
  }
  bool WaitIdle() {
    return CCalchubHarness::PumpUntil([&] { return m_recorder->IsIdle(); }, kRecWait);
  }

  std::unique_ptr<CWinApp> m_app;
  std::unique_ptr<calchubtest::CCalchubHarness> m_harness;
  std::unique_ptr<peers::QuoteServer> m_quotes;
  std::unique_ptr<calchubtest::CFrameStandIn> m_frame;
  std::unique_ptr<CRecordDataCenter> m_recorder;
  std::mutex m_logLock;
  std::vector<std::string> m_log;
  int m_language = -1;
  int m_iDriven = 0;
};

const char* const kTreeConfig =
    "<sql><DataBase dbname=\"quotes.db\"/>"
    "<Merchs><m code=\"600000\" id=\"1\"/><m code=\"600000\" id=\"2\"/><m code=\"600000\" id=\"1\"/>"
    "<m code=\"999999\" id=\"1\"/></Merchs>"
    "<Circles><c value=\"1000\" reqtime=\"0\"/></Circles><MA><a value=\"5\"/></MA></sql>";

TEST_F(RecorderTest, RequestTimesAndPeriodCodes) {
  BuildTree();
  Price(1, u"600000", 10.f, CGmtTime(2020, 1, 1, 0, 0, 0).GetTime());  // the server time
  m_recorder = std::make_unique<CRecordDataCenter>(&m_harness->Center());
  struct Case {
    const char16_t* text;
    int ok;
    int64_t time;
  };
  // clang-format off
  const Case cases[] = {
    {u"0", 1, 0}, {u"-1", 1, -1},
    {u" -1", 0, 0}, {u"+", 0, 0}, {u"/", 0, 0}, {u"-5", 0, 0}, {u"", 0, 0},
    {u"20110318112630", 1, CGmtTime(2011, 3, 18, 3, 26, 30).GetTime()},
    {u"20110230000000", 0, 0}, {u"20111301000000", 0, 0}, {u"20110318240000", 0, 0},
    {u"2011031811263", 0, 0}, {u"2011-3-18 11:2", 0, 0}, {u"29990101000000", 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    T_RecordCircle circle;
    EXPECT_EQ(m_recorder->ParseRequestTime(circle, c.text), c.ok) << qtsys::WideToUtf8(c.text);
    EXPECT_EQ(circle.m_TimeReq.GetTime(), c.time) << qtsys::WideToUtf8(c.text);
  }
  EXPECT_TRUE(Logged("时间 2011031811263 格式非法"));
  for (int code : {1, 2, 60, 500, 1000, 2000, 3000, 4000}) EXPECT_TRUE(CRecordDataCenter::IsValidCircle(code)) << code;
  for (int code : {0, -1, 501, 999, 1001, 5000}) EXPECT_FALSE(CRecordDataCenter::IsValidCircle(code)) << code;
  for (auto [in, out] : std::vector<std::pair<int, int>>{{500, 200}, {-3, 0}, {20, 20}}) {
    CRecordDataCenter::ClampMAParam(in);
    EXPECT_EQ(in, out);
  }
}

TEST_F(RecorderTest, ConfigurationFileIsReadAndItsRequestTimesReset) {
  BuildTree();
  Price(1, u"600000", 10.f, CGmtTime(2020, 1, 1, 0, 0, 0).GetTime());
  WriteConfig(
      "<sql><DataBase provider=\"postgresql\" address=\"db.local\" dbname=\"quotes\" username=\"rec\"/>"
      "<Merchs><m code=\"600000\" id=\"1\"/><m code=\"600000\" id=\"1\"/><m code=\"NOPE\" id=\"1\"/><m "
      "code=\"\"/></Merchs>"
      "<Circles><c value=\"60\" reqtime=\"0\"/><c value=\"1\" reqtime=\"20110318112630\"/><c value=\"501\" "
      "reqtime=\"0\"/>"
      "<c value=\"1000\" reqtime=\" -1\"/><c value=\"1000\" reqtime=\"-1\"/><c value=\"1000\" reqtime=\"-1\"/>"
      "<c value=\"1000\" reqtime=\"0\"/></Circles>"
      "<MA><a value=\"500\"/><a value=\"-3\"/><a/><a value=\"7\"/></MA></sql>");
  CRecordDataCenter::SetConfigPath(qtsys::Utf8ToWide((InstallDir() / "sqlconfig.xml").string()).c_str());
  m_recorder = std::make_unique<CRecordDataCenter>(&m_harness->Center());
  ASSERT_EQ(m_recorder->ReadConfig(), 1);
  EXPECT_EQ(m_recorder->GetPort(), 5432);  // no dbport: the server's own
  EXPECT_EQ(m_recorder->GetServer(), CString(u"db.local"));
  EXPECT_TRUE(Logged("重复商品 600000, 过滤"));
  EXPECT_TRUE(Logged("NOPE 商品没有找到, 忽略..."));
  EXPECT_TRUE(Logged("周期非法: 501"));
  EXPECT_TRUE(m_recorder->HasOneMinute());
  std::vector<std::pair<int, CString>> got;
  for (const T_RecordCircle& c : m_recorder->GetCircles()) got.emplace_back(c.m_iCircle, c.m_StrTableName);
  const std::vector<std::pair<int, CString>> want{
      {1, u"KLine1"}, {60, u"KLine60"}, {1000, u"KLine1000"}, {1000, u"KLine1000"}};
  EXPECT_EQ(got, want);  // two 1000s: -1 once, and 0
  EXPECT_EQ(m_recorder->GetMA(1), 200);
  EXPECT_EQ(m_recorder->GetMA(2), 0);
  EXPECT_EQ(m_recorder->GetMA(3), 0);  // the fourth child is not read
  const std::string file = Config();
  EXPECT_NE(file.find("value=\"501\" reqtime=\"0\""), std::string::npos);  // not valid, left as it was
  EXPECT_NE(file.find("reqtime=\" -1\""), std::string::npos);              // a rejected time keeps its text
  EXPECT_EQ(file.find("20110318112630"), std::string::npos);
  EXPECT_EQ(file.find("reqtime=\"-1\""), std::string::npos);
  ASSERT_EQ(m_recorder->BuildRequestSequence(), 1);
  for (const T_RecordCircle& c : m_recorder->GetCircles())
    if (c.m_iCircle == 60) {
      EXPECT_EQ(static_cast<int>(c.m_eInterval), 6);
      EXPECT_EQ(c.m_iMultiple, 1);  // an hour, one bar of its base
    }
}

TEST_F(RecorderTest, ConfigurationsThatAreRefused) {
  BuildTree();
  const char* const bodies[] = {
      "<sql/>",
      "<sql><DataBase dbname=\"\"/><Merchs/><Circles/><MA/></sql>",
      "<sql><DataBase dbname=\"quotes.db\" password=\"qwerty\"/><Merchs/><Circles/><MA/></sql>",
      "<sql><DataBase dbname=\"../elsewhere.db\"/><Merchs/><Circles/><MA/></sql>",
      "<sql><DataBase provider=\"postgresql\" dbname=\"q\" username=\"rec\"/><Merchs/><Circles/><MA/></sql>",
      "<sql><DataBase provider=\"odbc\" dbname=\"q\"/><Merchs/><Circles/><MA/></sql>",
      "<sql><DataBase dbname=\"quotes.db\"/><Merchs/><Circles/></sql>",
      "<sql><DataBase dbname=\"quotes.db\"/><Merchs/><Circles/><MA/>",
  };
  for (const char* body : bodies) {
    WriteConfig(body);
    const std::string before = Config();
    CRecordDataCenter recorder(&m_harness->Center());
    EXPECT_EQ(recorder.ReadConfig(), 0) << body;
    EXPECT_EQ(Config(), before) << "not written back: " << body;
  }
  // without a file nothing is read, and no start
  std::filesystem::remove(InstallDir() / "sqlconfig.xml");
  CRecordDataCenter recorder(&m_harness->Center());
  EXPECT_EQ(recorder.Start(), 0);
  EXPECT_TRUE(Logged("读取配置文件失败"));
  EXPECT_FALSE(recorder.IsRunning());
  EXPECT_EQ(CreateRecorderIfConfigured(&m_harness->Center()), nullptr);
}

TEST_F(RecorderTest, RequestSequenceKeepsOneTemplatePerBase) {
  BuildTree();
  Price(1, u"600000", 10.f, CGmtTime(2020, 1, 1, 0, 0, 0).GetTime());
  struct Case {
    const char* circles;
    const char* ma;
    int type;      // the one template's base
    int64_t time;  // its time
    int bars;      // bars needed for the base
  };
  const int64_t instant = CGmtTime(2011, 3, 18, 3, 26, 30).GetTime();
  // clang-format off
  const Case cases[] = {
    {"<c value=\"5\" reqtime=\"0\"/><c value=\"15\" reqtime=\"0\"/>", "<a value=\"5\"/><a value=\"10\"/><a value=\"20\"/>",
     EKTB5Min, 0, 60},
    {"<c value=\"1000\" reqtime=\"-1\"/><c value=\"2000\" reqtime=\"20110318112630\"/>", "<a value=\"5\"/>",
     EKTBDay, -1, 30},  // a week is six days: the later period's count
    {"<c value=\"1000\" reqtime=\"0\"/><c value=\"2000\" reqtime=\"20110318112630\"/>", "<a value=\"5\"/>",
     EKTBDay, instant, 30},
    {"<c value=\"1000\" reqtime=\"0\"/>", "<a value=\"0\"/>", EKTBDay, 0, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    WriteConfig(
        std::string("<sql><DataBase dbname=\"quotes.db\"/><Merchs><m code=\"600000\" id=\"1\"/></Merchs><Circles>") +
        c.circles + "</Circles><MA>" + c.ma + "</MA></sql>");
    CRecordDataCenter recorder(&m_harness->Center());
    ASSERT_EQ(recorder.ReadConfig(), 1) << c.circles;
    ASSERT_EQ(recorder.BuildRequestSequence(), 1) << c.circles;
    ASSERT_EQ(recorder.GetTemplates().size(), 1u) << c.circles;
    EXPECT_EQ(static_cast<int>(recorder.GetTemplates()[0].m_eKLineType), c.type) << c.circles;
    EXPECT_EQ(recorder.GetTemplates()[0].m_TimeSpecify.GetTime(), c.time) << c.circles;
    EXPECT_EQ(recorder.GetBarsNeeded().at(static_cast<E_KLineTypeBase>(c.type)), c.bars) << c.circles;
  }
  // three merchs, two bases: six requests, a merch's requests together
  WriteConfig(
      "<sql><DataBase dbname=\"quotes.db\"/><Merchs><m code=\"600000\" id=\"1\"/><m code=\"600001\" id=\"1\"/>"
      "<m code=\"600000\" id=\"2\"/></Merchs><Circles><c value=\"1\" reqtime=\"0\"/><c value=\"1000\" reqtime=\"0\"/>"
      "</Circles><MA/></sql>");
  CRecordDataCenter recorder(&m_harness->Center());
  ASSERT_EQ(recorder.ReadConfig(), 1);
  ASSERT_EQ(recorder.BuildRequestSequence(), 1);
  EXPECT_EQ(recorder.GetPendingRequestCount(), 6u);
  std::vector<std::string> order;
  CMerch* merch = nullptr;
  CMmiReqMerchKLine req;
  while (recorder.TakeNextRequest(merch, req) == 0)
    order.push_back(std::to_string(req.m_iMarketId) + ":" + qtsys::WideToUtf8(req.m_StrMerchCode.GetString()) + ":" +
                    std::to_string(req.m_eKLineType) + ":" + std::to_string(req.m_iCount));
  const std::vector<std::string> want{"1:600000:0:1", "1:600000:1:1", "1:600001:0:1",
                                      "1:600001:1:1", "2:600000:0:1", "2:600000:1:1"};
  EXPECT_EQ(order, want);
  // no period at all: no sequence
  WriteConfig("<sql><DataBase dbname=\"quotes.db\"/><Merchs/><Circles/><MA/></sql>");
  CRecordDataCenter empty(&m_harness->Center());
  ASSERT_EQ(empty.ReadConfig(), 1);
  EXPECT_EQ(empty.BuildRequestSequence(), 0);
  EXPECT_TRUE(Logged("生成请求失败"));
}

TEST(RecorderFigures, MovingAverageAndDatabaseTime) {
  CKLine bars[4];
  for (int i = 0; i < 4; ++i) bars[i].m_fPriceClose = static_cast<float>(i + 1);
  float out[4] = {};
  ASSERT_EQ(CRecordDataCenter::CalcMA(bars, 4, 3, out), 1);
  EXPECT_FLOAT_EQ(out[0], 1.f);
  EXPECT_FLOAT_EQ(out[1], 1.5f);
  EXPECT_FLOAT_EQ(out[2], 2.f);
  EXPECT_FLOAT_EQ(out[3], 3.f);
  EXPECT_EQ(CRecordDataCenter::CalcMA(bars, 0, 3, out), 0);
  EXPECT_EQ(CRecordDataCenter::CalcMA(bars, 4, 0, out), 0);
  EXPECT_EQ(CRecordDataCenter::CalcMA(nullptr, 4, 3, out), 0);
  EXPECT_EQ(CRecordDataCenter::FormatDbTime(CGmtTime(2011, 3, 18, 17, 30, 0)), CString(u"2011-03-19 01:30:00"));
  EXPECT_EQ(CRecordDataCenter::FormatDbTime(CGmtTime(2011, 12, 31, 16, 0, 5)), CString(u"2012-01-01 00:00:05"));
}

TEST_F(RecorderTest, ReportRowsAreKeyedByMarketAndCodeAndFollowARename) {
  BuildTree();
  MakeDb(KLineTable(1000));
  WriteConfig(kTreeConfig);
  m_recorder = std::make_unique<CRecordDataCenter>(&m_harness->Center());
  ASSERT_EQ(m_recorder->Start(), 1) << (RecBoxes().empty() ? "" : qtsys::WideToUtf8(RecBoxes()[0].text));
  const int64_t t = CGmtTime(2011, 3, 18, 17, 30, 0).GetTime();
  Price(1, u"600000", 10.5f, t);
  Price(2, u"600000", 20.f, t);
  Price(1, u"600001", 9.f, t);  // not recorded
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Rows("SELECT market, name, code, priceclose, volume, time FROM Report ORDER BY market"),
            (std::vector<std::string>{"1|远山实业|600000|10.50|300.00|2011-03-19 01:30:00",
                                      "2|青禾电子|600000|20.00|300.00|2011-03-19 01:30:00"}));
  // a later quote updates its row, also after the merch was renamed
  Merch(1, u"600000")->m_StrMerchName = u"远山新材";
  Price(1, u"600000", 11.f, t + 60);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Rows("SELECT market, name, priceclose FROM Report ORDER BY market"),
            (std::vector<std::string>{"1|远山新材|11.00", "2|青禾电子|20.00"}));
  m_recorder->Stop();
  m_recorder->Stop();  // a second stop finds nothing to do
  EXPECT_FALSE(m_recorder->IsRunning());
}

TEST_F(RecorderTest, UnreachableDatabaseShowsOneMessageAndStartsNoWorker) {
  BuildTree();
  WriteConfig(kTreeConfig);  // quotes.db is not there
  m_recorder = std::make_unique<CRecordDataCenter>(&m_harness->Center());
  EXPECT_EQ(m_recorder->Start(), 0);
  ASSERT_EQ(RecBoxes().size(), 1u);
  EXPECT_EQ(RecBoxes()[0].caption, u"财富Kestrum");
  EXPECT_EQ(qtsys::WideToUtf8(RecBoxes()[0].text).rfind("ADO 错误：0x80004005，", 0), 0u);
  EXPECT_FALSE(m_recorder->IsRunning());
  EXPECT_TRUE(Logged("数据库初始化失败"));
  // no diagnostics file in the working folder (the lines go to the sink only)
  for (const auto& e : std::filesystem::directory_iterator(InstallDir()))
    EXPECT_NE(e.path().filename().string().rfind("DbLog_", 0), 0u) << e.path();
  m_recorder->Stop();
}

TEST_F(RecorderTest, TheFramesHooksMakeARecorderOnlyWithItsFile) {
  BuildTree();
  const T_RecorderHooks& hooks = GetRecorderHooks();
  ASSERT_TRUE(hooks.pfnCreate && hooks.pfnTimer && hooks.pfnDestroy);
  EXPECT_EQ(hooks.pfnCreate(&m_harness->Center()), nullptr);  // no ./sqlconfig.xml
  MakeDb(KLineTable(1000));
  WriteConfig(kTreeConfig);
  void* made = hooks.pfnCreate(&m_harness->Center());
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(static_cast<CRecordDataCenter*>(made)->IsRunning());
  hooks.pfnTimer(made, 1000);
  hooks.pfnDestroy(made);
}

// The loopback quote server's quotes, ticks and day bars reach the tables.
TEST_F(RecorderTest, LoggedInRecorderWritesQuotesTicksAndBars) {
  ASSERT_TRUE(LogIn());
  peers::QuoteServer& quotes = *m_quotes;
  CCenterManager& c = m_harness->Center();
  const peers::SimMerch* future = quotes.Market().MerchsOf(2000).front();
  MakeDb(KLineTable(1000) + KLineTable(15) + "INSERT INTO KLine1000 (code) VALUES ('stale');");
  ASSERT_TRUE(StartRecorder("<sql><DataBase dbname=\"quotes.db\"/><Merchs><m code=\"600000\" id=\"1\"/><m code=\"" + future->code +
                            "\" id=\"2000\"/></Merchs><Circles><c value=\"1000\" reqtime=\"-1\"/><c value=\"15\" reqtime=\"0\"/>"
                            "</Circles><MA><a value=\"5\"/><a value=\"0\"/><a value=\"20\"/></MA></sql>"));
  EXPECT_EQ(Count("KLine1000"), 0);  // request time -1 empties the table first
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        Drive();
        return Count("Report") == 2 && Count("Ticks") >= 4 && Count("KLine1000") > 20 && m_recorder->IsIdle();
      },
      kRecWait))
      << Count("Report") << " " << Count("Ticks") << " " << Count("KLine1000") << " " << m_recorder->IsIdle();
  // one Report row per merch and market, however many quotes came
  EXPECT_EQ(Rows("SELECT market, code FROM Report ORDER BY market"),
            (std::vector<std::string>{"1|600000", "2000|" + future->code}));
  // ticks carry a nature and a holding change; the future's have a holding
  for (const std::string& r : Rows("SELECT holddif, property FROM Ticks WHERE market = '2000'"))
    EXPECT_NE(r.find('|'), std::string::npos) << r;
  EXPECT_FALSE(Rows("SELECT property FROM Ticks").empty());
  // every tick the stock's series holds is a row, its first one too; a holding that did not move is "-"
  CMerch* stock = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMerch(u"600000", 1, stock) && stock && stock->m_pMerchTimeSales);
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        return m_recorder->IsIdle() &&
               Count("Ticks WHERE market = '1'") == static_cast<int>(stock->m_pMerchTimeSales->m_Ticks.GetSize());
      },
      kRecWait))
      << Count("Ticks WHERE market = '1'") << " of " << stock->m_pMerchTimeSales->m_Ticks.GetSize();
  EXPECT_EQ(Rows("SELECT DISTINCT holddif FROM Ticks WHERE market = '1'"), std::vector<std::string>{"-"});
  for (const std::string& r : Rows("SELECT priceclose, volumecur FROM Ticks WHERE market = '1'")) {
    const size_t bar = r.find('|');
    EXPECT_EQ(r.size() - r.rfind('.'), 3u) << r;  // two decimals, the volume too
    EXPECT_EQ(bar - r.find('.'), 3u) << r;
  }
  // day bars with their averages; MA2 of 0 writes 0; the fifteen-minute table is not filled from base bars
  for (const std::string& r : Rows("SELECT ma1, ma2, ma3 FROM KLine1000 WHERE market = '1' LIMIT 5")) {
    EXPECT_NE(r.find("|0.00|"), std::string::npos) << r;
  }
  EXPECT_EQ(Count("KLine15"), 0);
  EXPECT_TRUE(Logged("周期15 需要合并基本周期的K 线, 不记录"));
  // a bar saved twice stays one row
  const int bars = Count("KLine1000");
  const auto times = Rows("SELECT count(*) FROM (SELECT DISTINCT market, code, time FROM KLine1000)");
  EXPECT_EQ(times, (std::vector<std::string>{std::to_string(bars)}));
  m_recorder->Stop();
}

// PostgreSQL goes away mid-run: the user hears of it once, the rows of the
// gap wait, and after the server is back every tick is a row and each merch
// keeps one Report row.
TEST_F(RecorderTest, ADatabaseThatGoesAwayLosesNoRowAndDoublesNoReportRow) {
  CRecorderPostgres pg(KLineTable(1000));
  if (!pg.Started()) GTEST_SKIP() << "no PostgreSQL server programs to start";
  ASSERT_TRUE(pg.Made());
  auto count = [&](const std::u16string& sql) { return pg.Count(sql); };

  ASSERT_TRUE(LogIn());
  CCenterManager& c = m_harness->Center();
  ASSERT_TRUE(StartRecorder("<sql>" + pg.DataBaseElement() + "<Merchs><m code=\"600000\" id=\"1\"/>"
                            "<m code=\"600001\" id=\"1\"/></Merchs><Circles><c value=\"1000\" reqtime=\"0\"/></Circles>"
                            "<MA><a value=\"5\"/></MA></sql>"));
  CMerch* stock = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMerch(u"600000", 1, stock) && stock);
  auto ticks = [&] { return TicksOf(stock); };
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        Drive();
        return count(u"SELECT count(*) AS n FROM Report") == 2 && count(u"SELECT count(*) AS n FROM Ticks") >= 2;
      },
      kRecWait));
  // the server goes; the market moves on until the recorder has told the user and rows wait
  pg.Server().Stop();
  ASSERT_TRUE(RowsWaitWhileAway(stock));
  ASSERT_EQ(RecBoxes().size(), 1u);
  EXPECT_NE(qtsys::WideToUtf8(RecBoxes()[0].text).find("数据库连接中断"), std::string::npos);
  for (int i = 0; i < 10; ++i) m_recorder->OnTimer(1000);
  EXPECT_EQ(RecBoxes().size(), 1u) << "told once";
  // back again: every tick of the stock's series is a row, each merch one Report row
  ASSERT_TRUE(pg.Server().Start());
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        Drive(false);
        return m_recorder->IsIdle() && count(u"SELECT count(*) AS n FROM Ticks WHERE market = '1' AND code = '600000'") == ticks();
      },
      kRecWait))
      << count(u"SELECT count(*) AS n FROM Ticks WHERE market = '1' AND code = '600000'") << " of " << ticks();
  EXPECT_EQ(count(u"SELECT count(*) AS n FROM Report"), 2);
  EXPECT_EQ(RecBoxes().size(), 1u);
  EXPECT_TRUE(Logged("数据库连接恢复"));
  m_recorder->Stop();
}

// Another program holds the SQLite file locked for a while: the database is away as a stopped server
// is; the user hears once, the rows wait, and every tick is a row after the lock goes.
TEST_F(RecorderTest, ALockedSqliteFileLosesNoRow) {
  MakeDb(KLineTable(1000));
  ASSERT_TRUE(LogIn());
  CCenterManager& c = m_harness->Center();
  ASSERT_TRUE(StartRecorder("<sql><DataBase dbname=\"quotes.db\"/><Merchs><m code=\"600000\" id=\"1\"/></Merchs>"
                            "<Circles><c value=\"1000\" reqtime=\"0\"/></Circles><MA><a value=\"5\"/></MA></sql>"));
  CMerch* stock = nullptr;
  ASSERT_TRUE(c.GetMerchManager().FindMerch(u"600000", 1, stock) && stock);
  auto ticks = [&] { return TicksOf(stock); };
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        Drive();
        return Count("Report") == 1 && Count("Ticks") >= 2 && m_recorder->IsIdle();
      },
      kRecWait));
  // a second connection takes the file
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((InstallDir() / "quotes.db").string().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_TRUE(RowsWaitWhileAway(stock));
  for (int i = 0; i < 10; ++i) m_recorder->OnTimer(1000);
  ASSERT_EQ(RecBoxes().size(), 1u) << "told once";
  EXPECT_NE(qtsys::WideToUtf8(RecBoxes()[0].text).find("数据库连接中断"), std::string::npos);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        Drive(false);
        return m_recorder->IsIdle() && Count("Ticks WHERE market = '1' AND code = '600000'") == ticks();
      },
      kRecWait))
      << Count("Ticks WHERE market = '1' AND code = '600000'") << " of " << ticks();
  EXPECT_EQ(Count("Report"), 1);
  EXPECT_EQ(RecBoxes().size(), 1u);
  EXPECT_TRUE(Logged("数据库连接恢复"));
  m_recorder->Stop();
}

// Twelve minutes of recording into SQLite: the one-minute and the
// five-minute tables both hold every bar the data centre's series made since
// the first one written, each with its final close, not only the bars fetched
// at the start.
TEST_F(RecorderTest, TheMinuteTablesGrowWithTheMarket) {
  MakeDb(KLineTable(1) + KLineTable(5) + KLineTable(1000));
  ASSERT_TRUE(LogIn());
  peers::QuoteServer& quotes = *m_quotes;
  ASSERT_TRUE(StartRecorder("<sql><DataBase dbname=\"quotes.db\"/><Merchs><m code=\"600000\" id=\"1\"/></Merchs>"
                            "<Circles><c value=\"1\" reqtime=\"0\"/><c value=\"5\" reqtime=\"0\"/><c value=\"1000\" reqtime=\"0\"/></Circles>"
                            "<MA><a value=\"5\"/><a value=\"10\"/><a value=\"20\"/></MA></sql>"));
  CMerch* stock = Merch(1, u"600000");
  const peers::SimMerch* sim = quotes.Market().Find(1, "600000");
  ASSERT_TRUE(stock && sim);
  struct Period {
    int circle;
    E_KLineTypeBase type;
  };
  const Period periods[] = {{1, EKTBMinute}, {5, EKTB5Min}};
  auto node = [&](E_KLineTypeBase type) -> const CMerchKLineNode* {
    long index = 0;
    CMerchKLineNode* n = nullptr;
    return stock->FindMerchKLineNode(type, index, n) && index >= 0 ? n : nullptr;
  };
  // the table's bars: time -> close
  auto written = [&](int circle) {
    std::map<std::string, double> out;
    for (const std::string& r : Rows("SELECT time, priceclose FROM KLine" + std::to_string(circle) +
                                     " WHERE market = '1' AND code = '600000'"))
      out[r.substr(0, r.find('|'))] = std::stod(r.substr(r.find('|') + 1));
    return out;
  };
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        m_recorder->OnTimer(1000);
        return node(EKTBMinute) && node(EKTB5Min) && !written(1).empty() && !written(5).empty() &&
               m_recorder->IsIdle();
      },
      kRecWait));
  const size_t firstMinutes = written(1).size();
  RunMinutes(12, stock, *sim);
  // every bar since the first one written, in its table with its close
  std::string missing;
  auto whole = [&](const Period& p) {
    const auto rows = written(p.circle);
    const CMerchKLineNode* n = node(p.type);
    if (!n || rows.empty() || !m_recorder->IsIdle()) return false;
    missing.clear();
    bool since = false;
    for (INT_PTR i = 0; i + 1 < n->m_KLines.GetSize(); ++i) {  // the bar in progress may be a pass behind
      const CKLine& b = n->m_KLines[i];
      const std::string time = qtsys::WideToUtf8(CRecordDataCenter::FormatDbTime(b.m_TimeCurrent).GetString());
      since = since || rows.count(time);
      if (!since) continue;
      auto it = rows.find(time);
      if (it == rows.end() || std::abs(it->second - b.m_fPriceClose) > 0.006)
        missing += time + (it == rows.end() ? " (none)" : " (another close)") + "\n";
    }
    return missing.empty();
  };
  for (const Period& p : periods) {
    bool done = false;
    for (int tries = 0; tries < 10 && !done; ++tries) {
      qtclock::Advance(30000);
      done = CCalchubHarness::PumpUntil(
          [&] {
            m_recorder->OnTimer(1000);
            return whole(p);
          },
          5000);
    }
    EXPECT_TRUE(done) << "KLine" << p.circle << ":\n" << missing;
  }
  EXPECT_GE(written(1).size(), firstMinutes + 10) << "the minutes recorded after the start";
  m_recorder->Stop();
}

// The timed pass while PostgreSQL is away: the five-minute bars the market
// makes in the gap are written after the reconnect, each with its final
// values and its average, not only the newest bar.
TEST_F(RecorderTest, TheBarsOfTheMinutesTheDatabaseWasAwayAreWrittenAfterTheReconnect) {
  CRecorderPostgres pg(KLineTable(5));
  if (!pg.Started()) GTEST_SKIP() << "no PostgreSQL server programs to start";
  ASSERT_TRUE(pg.Made());
  // the table's bars of the stock: time -> close and average
  auto written = [&] {
    std::map<std::u16string, std::pair<double, double>> out;
    CRecordSet rs;
    CDataBase& db = pg.Db();
    if (db.IsConnectionLost()) db.Open(-1);
    if (!db.Execute(u"SELECT time, priceclose, ma1 FROM KLine5 WHERE market = '1' AND code = '600000'", &rs)) return out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      char16_t time[32] = {}, close[32] = {}, ma[32] = {};
      rs.GetFieldString(u"time", time, 32);
      rs.GetFieldString(u"priceclose", close, 32);
      rs.GetFieldString(u"ma1", ma, 32);
      out[time] = {_wtof(close), _wtof(ma)};
    }
    return out;
  };

  ASSERT_TRUE(LogIn());
  peers::QuoteServer& quotes = *m_quotes;
  ASSERT_TRUE(StartRecorder("<sql>" + pg.DataBaseElement() + "<Merchs><m code=\"600000\" id=\"1\"/></Merchs>"
                            "<Circles><c value=\"5\" reqtime=\"0\"/></Circles><MA><a value=\"2\"/></MA></sql>"));
  CMerch* stock = Merch(1, u"600000");
  const peers::SimMerch* sim = quotes.Market().Find(1, "600000");
  ASSERT_TRUE(stock && sim);
  auto node = [&]() -> const CMerchKLineNode* {
    long index = 0;
    CMerchKLineNode* n = nullptr;
    return stock->FindMerchKLineNode(EKTB5Min, index, n) && index >= 0 ? n : nullptr;
  };
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        m_recorder->OnTimer(1000);
        return node() && !written().empty() && m_recorder->IsIdle();
      },
      kRecWait));
  auto runMinutes = [&](int minutes) { RunMinutes(minutes, stock, *sim); };
  runMinutes(6);
  pg.Server().Stop();
  runMinutes(21);  // four bars end while the database is away
  ASSERT_FALSE(RecBoxes().empty()) << "the timed pass met the lost connection";
  ASSERT_TRUE(pg.Server().Start());
  // every bar of the data centre's series since the first one written, with its close and average
  std::string missing;
  auto whole = [&] {
    const auto rows = written();
    const CMerchKLineNode* n = node();
    if (!n || rows.empty() || !m_recorder->IsIdle()) return false;
    missing.clear();
    bool since = false;
    for (INT_PTR i = 0; i < n->m_KLines.GetSize(); ++i) {
      const CKLine& b = n->m_KLines[i];
      const std::u16string time = CRecordDataCenter::FormatDbTime(b.m_TimeCurrent).GetString();
      since = since || rows.count(time);
      if (!since) continue;
      auto it = rows.find(time);
      const double ma = i > 0 ? (b.m_fPriceClose + n->m_KLines[i - 1].m_fPriceClose) / 2 : b.m_fPriceClose;
      if (it == rows.end() || std::abs(it->second.first - b.m_fPriceClose) > 0.006 ||
          std::abs(it->second.second - ma) > 0.006)
        missing += qtsys::WideToUtf8(time) + (it == rows.end() ? " (none)" : " (other values)") + "\n";
    }
    return missing.empty();
  };
  bool done = false;
  for (int tries = 0; tries < 10 && !done; ++tries) {
    qtclock::Advance(30000);
    done = CCalchubHarness::PumpUntil(
        [&] {
          m_recorder->OnTimer(1000);
          return whole();
        },
        5000);
  }
  EXPECT_TRUE(done) << missing;
  EXPECT_EQ(RecBoxes().size(), 1u) << "told once";
  m_recorder->Stop();
}

}  // namespace

// Six merchs' five-minute and day histories into PostgreSQL, the requests
// going as fast as the answers come: every merch gets both series whole,
// also when the server goes away while they are being answered.
TEST_F(RecorderTest, EveryMerchsHistoriesAreWrittenWhateverTheDatabasesPace) {
  CRecorderPostgres pg(KLineTable(5) + KLineTable(1000));
  if (!pg.Started()) GTEST_SKIP() << "no PostgreSQL server programs to start";
  ASSERT_TRUE(pg.Made());
  auto count = [&](const std::u16string& sql) { return pg.Count(sql); };

  ASSERT_TRUE(LogIn());
  CCenterManager& c = m_harness->Center();
  const std::vector<std::u16string> codes{u"600000", u"600001", u"600002", u"600003", u"600004", u"600005"};
  std::string merchs;
  for (const auto& code : codes) {
    CMerch* m = nullptr;
    ASSERT_TRUE(c.GetMerchManager().FindMerch(code.c_str(), 1, m) && m);
    merchs += "<m code=\"" + qtsys::WideToUtf8(code) + "\" id=\"1\"/>";
  }
  ASSERT_TRUE(StartRecorder("<sql>" + pg.DataBaseElement() + "<Merchs>" + merchs +
                            "</Merchs><Circles><c value=\"5\" reqtime=\"0\"/><c value=\"1000\" reqtime=\"0\"/></Circles>"
                            "<MA><a value=\"5\"/></MA></sql>"));
  auto bars = [&](int table, const std::u16string& code) {
    return count(u"SELECT count(*) AS n FROM KLine" + qtsys::Utf8ToWide(std::to_string(table)) +
                 u" WHERE market = '1' AND code = '" + code + u"'");
  };
  // the first merch's series are asked and answered; the server goes while the rest are
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        m_recorder->OnTimer(1000);
        return m_recorder->GetPendingRequestCount() <= 2 * codes.size() - 3;
      },
      kRecWait));
  pg.Server().Stop();
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        m_recorder->OnTimer(1000);
        // every series asked: dropped, or waiting with the user told
        return m_recorder->GetPendingRequestCount() == 0 && (m_recorder->IsIdle() || !RecBoxes().empty());
      },
      kRecWait));
  ASSERT_TRUE(pg.Server().Start());
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        m_recorder->OnTimer(1000);
        if (!m_recorder->IsIdle()) return false;
        for (const auto& code : codes)
          if (bars(5, code) < 5 || bars(1000, code) < 5) return false;
        return true;
      },
      kRecWait))
      << [&] {
           std::string s;
           for (const auto& code : codes)
             s += qtsys::WideToUtf8(code) + ": " + std::to_string(bars(5, code)) + " five-minute, " +
                  std::to_string(bars(1000, code)) + " day bars\n";
           return s;
         }();
  EXPECT_EQ(RecBoxes().size(), 1u) << "told once";
  m_recorder->Stop();
}
