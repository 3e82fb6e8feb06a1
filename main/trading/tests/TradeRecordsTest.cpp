// The texts the trade grids show for the records' codes, and the records'
// defaults the container relies on.
#include <gtest/gtest.h>

#include <functional>

#include "TradeInterfaces.h"
#include "TradeTexts.h"

namespace {

// One row of the table: a call that takes the trade mode, and the text expected from it in each
// mode. The lambdas with an unnamed int ignore the mode because their lookup takes none, so both
// of their expected texts are the same.
struct T_TextCase {
  const char* what;
  std::function<CString(int mode)> text;
  const char16_t* real;
  const char16_t* simulated;
};

// clang-format off
const T_TextCase kTextCases[] = {
  {"direction B", [](int m) { return GetDirectionText(u"B", m); }, u"买入", u"买入"},
  {"direction S", [](int m) { return GetDirectionText(u"S", m); }, u"卖出", u"卖出"},
  {"direction C", [](int m) { return GetDirectionText(u"C", m); }, u"-", u"买入"},
  {"direction E", [](int m) { return GetDirectionText(u"E", m); }, u"-", u"买入"},
  {"direction D", [](int m) { return GetDirectionText(u"D", m); }, u"-", u"卖出"},
  {"direction F", [](int m) { return GetDirectionText(u"F", m); }, u"-", u"卖出"},
  {"direction b (case)", [](int m) { return GetDirectionText(u"b", m); }, u"-", u"-"},
  {"direction empty", [](int m) { return GetDirectionText(u"", m); }, u"-", u"-"},
  {"direction BS", [](int m) { return GetDirectionText(u"BS", m); }, u"-", u"-"},
  {"account 0", [](int) { return GetAccountStatusText(u"0"); }, u"正常", u"正常"},
  {"account 1", [](int) { return GetAccountStatusText(u"1"); }, u"未激活", u"未激活"},
  {"account 2", [](int) { return GetAccountStatusText(u"2"); }, u"冻结", u"冻结"},
  {"account 3", [](int) { return GetAccountStatusText(u"3"); }, u"终止", u"终止"},
  {"account 4", [](int) { return GetAccountStatusText(u"4"); }, u"已创建", u"已创建"},
  {"account 5", [](int) { return GetAccountStatusText(u"5"); }, u"-", u"-"},
  {"account 00", [](int) { return GetAccountStatusText(u"00"); }, u"-", u"-"},
  {"commodity 0", [](int) { return GetCommodityStatusText(0); }, u"编辑中", u"编辑中"},
  {"commodity 1", [](int) { return GetCommodityStatusText(1); }, u"上市", u"上市"},
  {"commodity 2", [](int) { return GetCommodityStatusText(2); }, u"退市", u"退市"},
  {"commodity -1", [](int) { return GetCommodityStatusText(-1); }, u"退市", u"退市"},
  {"fee 1", [](int m) { return GetFeeAlgorithmText(1, m); }, u"按比例", u"按比例"},
  {"fee 2", [](int m) { return GetFeeAlgorithmText(2, m); }, u"按数量", u"按数量"},
  {"fee 0", [](int m) { return GetFeeAlgorithmText(0, m); }, u"-", u"按比例"},
  {"margin 2", [](int m) { return GetMarginAlgorithmText(2, m); }, u"按数量", u"按数量"},
  {"margin 7", [](int m) { return GetMarginAlgorithmText(7, m); }, u"-", u"按比例"},
  {"deferral 1", [](int) { return GetDeferralAlgorithmText(1); }, u"按比例", u"按比例"},
  {"deferral 2", [](int) { return GetDeferralAlgorithmText(2); }, u"按数量", u"按数量"},
  {"deferral 0", [](int) { return GetDeferralAlgorithmText(0); }, u"-", u"-"},
  {"collection 1", [](int m) { return GetFeeCollectionText(1, m); }, u"单边建仓", u"单边建仓"},
  {"collection 2", [](int m) { return GetFeeCollectionText(2, m); }, u"单边平仓", u"单边平仓"},
  {"collection 3", [](int m) { return GetFeeCollectionText(3, m); }, u"双边建平", u"双边建平"},
  {"collection 4", [](int m) { return GetFeeCollectionText(4, m); }, u"隔夜建平", u"隔夜建平"},
  {"collection 0", [](int m) { return GetFeeCollectionText(0, m); }, u"-", u"双边建平"},
};
// clang-format on

TEST(TradeRecords, DisplayTextsByCodeAndMode) {
  // Each row runs once per mode, so a lookup must give its fallback only where it belongs:
  // direction "C" is "-" in the real mode but u"买入" in the simulated one, and fee code 0 is "-"
  // against u"按比例". EXPECT keeps the loop going, so one run names each wrong row by its label.
  for (const T_TextCase& c : kTextCases) {
    EXPECT_EQ(c.text(kTradeModeReal), CString(c.real)) << c.what << " (real)";
    EXPECT_EQ(c.text(kTradeModeSimulated), CString(c.simulated)) << c.what << " (simulated)";
  }
}

// The defaults are text codes as well as numbers: quotePush, passwordKind and filter start as the
// text "0", which differs from an empty text for code that compares them.
TEST(TradeRecords, NewRecordsHoldTheDefaultsTheContainerChecks) {
  T_TradeLoginAnswer answer;
  EXPECT_EQ(answer.sessionId, 0);
  EXPECT_EQ(answer.quotePush, u"0");
  EXPECT_TRUE(answer.account.IsEmpty());
  // All three fields leave their defaults first, so the checks after Reset prove that it restores
  // them; untouched fields would pass even if Reset did nothing.
  answer.sessionId = 9;
  answer.quotePush = u"1";
  answer.account = u"甲乙";
  answer.Reset();
  EXPECT_EQ(answer.sessionId, 0);
  EXPECT_EQ(answer.quotePush, u"0");
  EXPECT_TRUE(answer.account.IsEmpty());

  // These two request records are checked as constructed, so a caller that sets nothing sends "0"
  // in these fields.
  T_TradeChangePwdReq pwd;
  EXPECT_EQ(pwd.passwordKind, u"0");
  T_TradePositionReq pos;
  EXPECT_EQ(pos.filter, u"0");

  // a copy of a record with empty texts has empty texts
  T_TradeCommodity empty;
  // The copy is made from a record nobody has filled; its texts must come out with length 0.
  T_TradeCommodity copy = empty;
  EXPECT_TRUE(copy.commodityCode.IsEmpty());
  EXPECT_TRUE(copy.stopRule.IsEmpty());
  EXPECT_EQ(copy.commodityCode.GetLength(), 0);

  // A login parameter that nobody filled in means the real mode, proxy type 0 and session 0, so a
  // simulated login has to set its mode explicitly.
  T_TradeLoginParam param;
  EXPECT_EQ(param.mode, kTradeModeReal);
  EXPECT_EQ(param.proxy.m_iProxyType, 0);
  EXPECT_EQ(param.sessionId, 0);
}

}  // namespace
