// The formula export calculator over the shipped formulas: names in any
// letter case, results with zeros before a line's first value, results
// given back whole, and listeners told of changes on the dispatcher's
// workers.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "ExportIndexCalc.h"
#include "FormulaLib.h"
#include "PathFactory.h"
#include "TempInstall.h"
#include "TradingTestSupport.h"

namespace {

// The calculator, dispatcher and formula library are process-wide, so each test starts them anew
// over its temporary installation and takes them down again.
class ExportIndexCalcTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    // Drops a library left from earlier, so that the next instance() call builds one after the
    // temporary installation is set up.
    CFormulaLib::DelInstance();
    ASSERT_NE(CFormulaLib::instance(), nullptr);
    ASSERT_TRUE(CExportDispatcher::Instance().Start());
    ASSERT_TRUE(CExportIndexCalc::Instance().Start());
  }
  void TearDown() override {
    // The calculator stops before the dispatcher whose workers carry its notifications, and the
    // library goes after both.
    CExportIndexCalc::Instance().Stop();
    CExportDispatcher::Instance().Stop();
    CFormulaLib::DelInstance();
    TempInstallTest::TearDown();
  }
};

struct CHeard : vempExport::iExportIndexCalcNotify {
  void OnFormulaChanged(const WCHAR* name, int32_t kind) override {
    last = CString(name);
    lastKind = kind;
    // Raised last: the count is atomic, so a test thread that sees it change also sees the text
    // and kind written before it.
    ++count;
  }
  CString last;
  int32_t lastKind = 0;
  std::atomic<int> count{0};
};

TEST_F(ExportIndexCalcTest, FormulasAreFoundInAnyLetterCase) {
  CExportIndexCalc& c = CExportIndexCalc::Instance();
  EXPECT_TRUE(c.IsFormulaExist(u"MA"));
  EXPECT_TRUE(c.IsFormulaExist(u"ma"));
  EXPECT_TRUE(c.IsFormulaExist(u"Macd"));
  EXPECT_FALSE(c.IsFormulaExist(u"NOSUCH"));
  EXPECT_FALSE(c.IsFormulaExist(nullptr));
}

TEST_F(ExportIndexCalcTest, ALineHasZerosBeforeItsFirstValueAndIsGivenBackWhole) {
  std::vector<vempExport::T_ExportKLine> bars(40);
  for (int i = 0; i < 40; ++i) {
    bars[i] = {};
    bars[i].time = 1700000000 + i * 86400;
    // The prices rise from 10 to 49, so an average over them is above zero wherever it has a
    // value.
    for (int v = 0; v < 4; ++v) bars[i].values[v] = 10.f + (float)i;
    bars[i].values[4] = 1000;
  }
  CExportIndexCalc& c = CExportIndexCalc::Instance();
  vempExport::T_ExportIndexLine* lines = nullptr;
  int32_t n = 0;
  ASSERT_TRUE(c.CalcIndex(u"ma", bars.data(), 40, &lines, &n));
  ASSERT_GT(n, 0);
  ASSERT_NE(lines, nullptr);
  bool checked = false;
  for (int j = 0; j < n; ++j) {
    const vempExport::T_ExportIndexLine& l = lines[j];
    // Lines that start at the first bar have no leading zeros to check, and lines without values
    // have nothing to read.
    if (l.first <= 0 || !l.values) continue;
    for (int i = 0; i < l.first; ++i) EXPECT_EQ(l.values[i], 0.f);
    // The last index is inclusive and must lie within the 40 bars.
    EXPECT_GT(l.values[l.last], 0.f);
    EXPECT_LT(l.last, 40);
    EXPECT_EQ(l.name.text[l.name.length], 0);
    // Without this flag the test would pass even if the loop had skipped every line.
    checked = true;
  }
  EXPECT_TRUE(checked);
  // The result belongs to the calculator's allocation, so it goes back there together with its
  // line count.
  c.FreeIndexResult(lines, n);
  // nothing for an unknown formula
  lines = reinterpret_cast<vempExport::T_ExportIndexLine*>(1);
  // The pointer and count hold stale values on purpose, which shows that the failing call itself
  // clears both.
  EXPECT_FALSE(c.CalcIndex(u"NOSUCH", bars.data(), 40, &lines, &n));
  EXPECT_EQ(lines, nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(c.CalcIndex(u"ma", bars.data(), 0, &lines, &n));
}

TEST_F(ExportIndexCalcTest, ListenersHearChangesOnceEachUntilTheyLeave) {
  CExportIndexCalc& c = CExportIndexCalc::Instance();
  CHeard heard;
  c.RegisterNotify(&heard);
  c.RegisterNotify(&heard);
  c.OnFormulaChanged(2, u"MA");
  ASSERT_TRUE(tradetest::PumpUntil([&] { return heard.count > 0; }, 30000));
  // A second notification could still be queued when the first is heard, so the queue must drain
  // before the count is compared with 1.
  EXPECT_TRUE(tradetest::PumpUntil([&] { return CExportDispatcher::Instance().GetPendingCount() == 0; }, 30000));
  EXPECT_EQ(heard.count, 1);
  EXPECT_EQ(heard.last, CString(u"MA"));
  EXPECT_EQ(heard.lastKind, 2);
  // The listener is a local object, so it must be unregistered before the test ends.
  c.UnregisterNotify(&heard);
  CHeard never;
  c.UnregisterNotify(&never);  // returns at once
  c.OnFormulaChanged(1, u"MA");
  // With the queue empty, an unchanged count shows that the second change was not passed to the
  // listener that left.
  EXPECT_TRUE(tradetest::PumpUntil([&] { return CExportDispatcher::Instance().GetPendingCount() == 0; }, 30000));
  EXPECT_EQ(heard.count, 1);
}

}  // namespace
