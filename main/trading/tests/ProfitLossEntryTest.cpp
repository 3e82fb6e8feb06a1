// The entry of one transaction of the profit/loss book: fee and total, and
// the dialog over an existing record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "DlgProfitLossAdd.h"
#include "GoldenImage.h"
#include "TempInstall.h"
#include "UiPump.h"
#include "WindowPaint.h"

namespace {

// One fee entry with its expected results; what names the case when it fails.
struct T_FeeCase {
  const char* what;
  T_FeeInput in;
  double fee, total;
};

TEST(ProfitLossEntry, FeeAndTotal) {
  // Rates are percentages: on 1000 x 10 = 10000 a rate of 0.1 gives 10 of commission and a stamp
  // tax of 0.1 another 10. The fee of 20 is added for a buy and taken off for a sell.
  auto rate = [](bool sell, int n, double p, double r, double minFee, double tax) {
    T_FeeInput in;
    in.sell = sell;
    in.quantity = n;
    in.price = p;
    in.rate = r;
    in.minFee = minFee;
    in.stampTax = tax;
    return in;
  };
  // Counted by lots, the fee is 3 x 2.5 = 7.5 whatever the price. The side is left at its default,
  // a buy, so the total is 12 + 7.5 = 19.5.
  T_FeeInput lot;
  lot.perLot = true;
  lot.quantity = 3;
  lot.feePerLot = 2.5;
  lot.price = 4;
  // Below the minimum, 0.05% of 1000 is 0.5 and becomes 5. In the last two cases the rate is 0, so
  // the minimum is the fee and shows the rounding to three decimals, a half going up.
  const T_FeeCase cases[] = {
      {"commission above the minimum, buy", rate(false, 1000, 10, 0.1, 5, 0.1), 20, 10020},
      {"commission above the minimum, sell", rate(true, 1000, 10, 0.1, 5, 0.1), 20, 9980},
      {"commission below the minimum", rate(false, 100, 10, 0.05, 5, 0), 5, 1005},
      {"per lot", lot, 7.5, 19.5},
      {"1.2344 is cut to 1.234", rate(false, 1, 1, 0, 1.2344, 0), 1.234, 2.234},
      {"1.2345 is cut to 1.235", rate(false, 1, 1, 0, 1.2345, 0), 1.235, 2.235},
  };
  for (const T_FeeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const T_FeeResult r = RecalcFeeAndTotal(c.in);
    EXPECT_NEAR(r.fee, c.fee, 1e-9);
    EXPECT_NEAR(r.total, c.total, 1e-9);
  }
}

// A new record is dated with the market's day (zone +8), not the machine's
// (UTC here): at 18:00 UTC the market is already on the next day.
TEST(ProfitLossEntry, ANewRecordIsDatedWithTheMarketsDay) {
  const char* tz = std::getenv("TZ");
  // Copied, since changing the environment may invalidate the pointer from getenv; further down tz
  // only tells whether the variable was set.
  const std::string oldTz = tz ? tz : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  auto marketDay = [] {
    // Shifts the clock by eight hours and then reads it as UTC, so the result doesn't depend on
    // TZ: 18:00 on 5 March becomes 02:00 on the 6th.
    const std::time_t t = std::time(nullptr) + 8 * 3600;
    std::tm f{};
    gmtime_r(&t, &f);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", f.tm_year + 1900, f.tm_mon + 1, f.tm_mday);
    return std::string(text);
  };
  const std::string before = marketDay();
  CDlgProfitLossAdd dlg;
  ASSERT_TRUE(dlg.Create(CDlgProfitLossAdd::IDD, nullptr));
  CModleTransaction r;
  dlg.FillTransaction(&r);
  const std::string after = marketDay();
  dlg.DestroyWindow();
  if (tz) ::setenv("TZ", oldTz.c_str(), 1); else ::unsetenv("TZ");
  ::tzset();
  const std::string shown = qtstr::ToUtf8(r.StrDateTime);
  EXPECT_TRUE(shown == before || shown == after) << shown << " " << before;  // (the day may turn meanwhile)
}

TEST(ProfitLossEntry, AnExistingRecordOpensWithItsValuesAndAFixedMerch) {
  CModleTransaction r;
  r.ProductCode = u"ZQX05(维拉科)";
  r.StrDateTime = u"2025-11-03";
  r.BuyOrSell = true;
  r.StickNums = 200;
  r.BuyValue = 12.5;
  r.HandValue = 6;
  r.HandLV = 0.05;
  r.GetValue = 2494;
  r.DesText = u"止盈";
  CDlgProfitLossAdd dlg;
  dlg.SetTransaction(&r);
  ASSERT_TRUE(dlg.Create(CDlgProfitLossAdd::IDD, nullptr));
  dlg.ShowWindow(SW_SHOW);
  EXPECT_FALSE(dlg.GetDlgItem(817)->IsWindowEnabled());
  CString s;
  dlg.GetDlgItemText(819, s);
  EXPECT_EQ(s, CString(u"12.50"));
  dlg.GetDlgItemText(826, s);
  EXPECT_EQ(s, CString(u"2494.00"));
  EXPECT_EQ(dlg.IsDlgButtonChecked(822), BST_CHECKED);
  // a quantity typed and left recomputes fee and total
  dlg.SetDlgItemText(815, u"1000");
  // SetDlgItemText doesn't move the focus, so the notice that the field lost it is sent by hand.
  // 1000 x 12.5 = 12500, of which 0.05% is 6.25; the sell then brings 12500 - 6.25 = 12493.75.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(815, EN_KILLFOCUS), 0);
  dlg.GetDlgItemText(824, s);
  EXPECT_EQ(s, CString(u"6.250"));
  dlg.GetDlgItemText(826, s);
  EXPECT_EQ(s, CString(u"12493.75"));
  // Paints the dialog and its children at once, so the saved picture shows the new values.
  dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  qtest::PumpMessages(50);
  qtest::TempDir dir;
  const std::filesystem::path png = dir / "profit_loss_entry.png";
  ASSERT_TRUE(QtSaveWindowImage(dlg.m_hWnd, png.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(png, "term_trading/profit-loss-entry"));
  if (const char* keep = std::getenv("QTERM_TRADE_PICTURES"))
    std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  dlg.DestroyWindow();
  EXPECT_EQ(r.StickNums, 200);  // nothing is written before OK
}

}  // namespace
