// The holdings arithmetic of the profit/loss book and the texts its grids
// show, on grids without windows.
#include <gtest/gtest.h>

#include <vector>

#include "ProfitLossGrids.h"

namespace {

struct T_GridTrade {
  bool sell;
  int n;
  double price;
  double fee;
};

CModleTransaction* MakeTrade(const T_GridTrade& t, const char16_t* code = u"ZQX05(维拉科)") {
  auto* r = new CModleTransaction;
  r->ProductCode = code;
  r->BuyOrSell = t.sell;
  r->StickNums = t.n;
  r->BuyValue = t.price;
  r->HandValue = t.fee;
  (t.sell ? r->GetValue : r->PayValue) = t.sell ? t.n * t.price - t.fee : t.n * t.price + t.fee;
  return r;
}

// A book as the dialog keeps it: each trade added and then applied.
struct GridBook {
  CGridCtrlTransaction trades;
  CGridCtrlHoldings holdings;
  CGridCtrlProfitLoss closed;
  GridBook() {
    for (CGridCtrlProfitLossBase* g : std::initializer_list<CGridCtrlProfitLossBase*>{&trades, &holdings, &closed}) {
      g->InitGridStyle();
      g->InitHeader();
    }
    holdings.SetTransactionTable(trades.GetTable());
  }
  CModleHoldings* Add(CModleTransaction* r) {
    trades.AddTransaction(r);
    return holdings.ApplyTransaction(*r);
  }
};

struct T_HoldingCase {
  const char* what;
  std::vector<T_GridTrade> trades;
  int quantity;
  double cost, market, realised;
};

TEST(ProfitLossBookkeeping, HoldingsFollowTheTrades) {
  const T_HoldingCase cases[] = {
      {"a first sell", {{true, 100, 10, 5}}, -100, 9.95, 0, 0},
      {"bought and sold flat", {{false, 100, 10, 5}, {true, 100, 12, 6}}, 0, 0, 0, 189},
      {"bought and partly sold", {{false, 100, 10, 5}, {true, 40, 12, 6}}, 60, 10.05, 720, 72},
      {"bought twice", {{false, 100, 10, 5}, {false, 100, 11, 5}}, 200, 10.55, 2200, 0},
  };
  for (const T_HoldingCase& c : cases) {
    SCOPED_TRACE(c.what);
    GridBook b;
    CModleHoldings* h = nullptr;
    for (const T_GridTrade& t : c.trades) h = b.Add(MakeTrade(t));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->StickNums, c.quantity);
    EXPECT_NEAR(h->BlanValue, c.cost, 1e-9);
    EXPECT_NEAR(h->MarkValue, c.market, 1e-9);
    EXPECT_NEAR(h->WinValue, c.realised, 1e-9);
    EXPECT_EQ(b.holdings.GetTable()->GetModleCount(), 1);
  }
}

TEST(ProfitLossBookkeeping, PerLotRealisesOnlyWhenFlat) {
  GridBook b;
  auto perLot = [](CModleTransaction* r) {
    r->FeeMode = true;
    return r;
  };
  b.Add(perLot(MakeTrade({false, 10, 10, 2})));
  CModleHoldings* h = b.Add(perLot(MakeTrade({true, 4, 12, 2})));
  EXPECT_EQ(h->WinValue, 0);
  h = b.Add(perLot(MakeTrade({true, 6, 12, 2})));
  EXPECT_EQ(h->StickNums, 0);
  EXPECT_NE(h->WinValue, 0);
}

TEST(ProfitLossBookkeeping, DeletingTradesRederivesOrRemovesTheHolding) {
  GridBook b;
  b.Add(MakeTrade({false, 100, 10, 5}));
  b.Add(MakeTrade({true, 40, 12, 6}));
  b.Add(MakeTrade({false, 1, 1, 0}, u"ZQX09"));
  ASSERT_EQ(b.holdings.GetTable()->GetModleCount(), 2);
  // one of several: the holding comes from the others
  CModleTransaction sell = *b.trades.GetTransaction(1);
  b.holdings.RemoveTransaction(sell);
  b.trades.DeleteTransaction(1);
  EXPECT_EQ(b.holdings.GetTable()->GetAt(0)->StickNums, 100);
  // the only trade of a product: its holding and row go
  CModleTransaction only = *b.trades.GetTransaction(1);
  b.holdings.RemoveTransaction(only);
  b.trades.DeleteTransaction(1);
  EXPECT_EQ(b.holdings.GetTable()->GetModleCount(), 1);
  EXPECT_EQ(b.holdings.GetRowCount(), 2);
}

TEST(ProfitLossBookkeeping, TidyDropsTheTradesOfFlatProducts) {
  GridBook b;
  b.Add(MakeTrade({false, 100, 10, 5}));
  b.Add(MakeTrade({true, 100, 12, 6}));
  b.Add(MakeTrade({false, 3, 2, 0}, u"ZQX09"));
  EXPECT_TRUE(b.holdings.Tidy());
  ASSERT_EQ(b.trades.GetTable()->GetModleCount(), 1);
  EXPECT_EQ(b.trades.GetTransaction(0)->ProductCode, CString(u"ZQX09"));
  ASSERT_EQ(b.holdings.GetTable()->GetModleCount(), 1);
  EXPECT_FALSE(b.holdings.Tidy());
}

TEST(ProfitLossGrids, RowsShowTheRecordsTexts) {
  GridBook b;
  b.Add(MakeTrade({false, 5, 10, 1}));
  EXPECT_EQ(b.trades.GetColumnCount(), 10);
  EXPECT_EQ(b.holdings.GetColumnCount(), 8);
  EXPECT_EQ(b.closed.GetColumnCount(), 9);
  EXPECT_EQ(b.holdings.GetItemText(1, 1), CString(u"+5"));
  EXPECT_EQ(b.holdings.GetItemText(1, 3), CString(u"10.20"));
  EXPECT_EQ(b.holdings.GetItemText(0, 7), CString(u"未实现盈亏"));
  EXPECT_EQ(b.trades.GetItemText(1, 2), CString(u"买入"));
  EXPECT_EQ(b.trades.GetItemText(1, 7), CString(u"51.00"));
  EXPECT_TRUE(b.trades.GetItemText(1, 8).IsEmpty());
  auto* c = new CModleProfitLoss;
  c->ProductCode = u"ZQX05";
  c->StickNums = 5;
  c->PayValue = 1.25f;
  c->SellValue = 2.5f;
  b.closed.GetTable()->Add(c);
  b.closed.FillAllRows();
  EXPECT_EQ(b.closed.GetItemText(1, 2), CString(u"1.250"));
  EXPECT_EQ(b.closed.GetItemText(1, 3), CString(u"2.50"));
}

TEST(ProfitLossGrids, ARefilledPerLotRowKeepsNoFormerAmount) {
  GridBook b;
  b.Add(MakeTrade({false, 5, 10, 1}));
  ASSERT_EQ(b.trades.GetItemText(1, 7), CString(u"51.00"));
  CModleTransaction* r = b.trades.GetTransaction(0);
  r->FeeMode = true;
  r->BuyOrSell = true;
  r->GetValue = 49;
  b.trades.FillRows(1, 1);
  EXPECT_TRUE(b.trades.GetItemText(1, 7).IsEmpty());
  EXPECT_TRUE(b.trades.GetItemText(1, 8).IsEmpty());
}

TEST(ProfitLossGrids, AnEditedSellKeepsItsClosedResult) {
  GridBook b;
  auto* c = new CModleProfitLoss;
  c->ProductCode = u"ZQX05";
  c->StickNums = 100;
  c->PayValue = 10.05f;
  c->BuyHandValue = 5;
  c->TrnsID = 3;
  b.closed.GetTable()->Add(c);
  b.closed.FillAllRows();
  CModleTransaction sell = *std::unique_ptr<CModleTransaction>(MakeTrade({true, 100, 12, 6}, u"ZQX05"));
  sell.ID = 3;
  EXPECT_TRUE(b.closed.UpdateFromEditedSell(sell, sell));
  EXPECT_FLOAT_EQ(c->SellValue, 12);
  EXPECT_NEAR(c->ProfitlossValue, 195, 1e-3);
  EXPECT_NEAR(c->FlValue, 184, 1e-3);
  CModleTransaction buy = sell;
  buy.BuyOrSell = false;
  EXPECT_FALSE(b.closed.UpdateFromEditedSell(buy, buy));
}

}  // namespace
