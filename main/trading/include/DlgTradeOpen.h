// The open-position page of the order container: a market order (buy or sell
// at the shown price with one click) or a limit order (price, direction,
// optional stop-loss and take-profit and "下 单"). The numbers are
// CTradeOpenRules'; the page keeps the controls in step with its fields and
// places the orders through the query page. UI thread only.
#pragma once

#include "FloatEdit.h"
#include "NewSpinButtonCtrl.h"
#include "TradeOpenRules.h"
#include "TradeOrderPage.h"

enum : UINT {
  IDD_TRADE_OPEN = 581,
  IDC_OPEN_COMMODITY = 1225,
  IDC_OPEN_LOTS = 1227,
  IDC_OPEN_MAX = 1228,
  IDC_OPEN_LOTS_SPIN = 1229,
  IDC_OPEN_BUY_TOGGLE = 1231,
  IDC_OPEN_SELL_TOGGLE = 1232,
  IDC_OPEN_PRICE = 1236,
  IDC_OPEN_PRICE_SPIN = 1237,
  IDC_OPEN_STOP_BOX = 1238,
  IDC_OPEN_PROFIT_BOX = 1239,
  IDC_OPEN_STOP = 1240,
  IDC_OPEN_STOP_BOUND = 1241,
  IDC_OPEN_PROFIT = 1242,
  IDC_OPEN_PROFIT_BOUND = 1243,
  IDC_OPEN_STOP_SPIN = 1244,
  IDC_OPEN_PROFIT_SPIN = 1245,
  IDC_OPEN_CONFIRM_BOX = 1246,
  IDC_OPEN_SPREAD_BOX = 1247,
  IDC_OPEN_SPREAD = 1249,
  IDC_OPEN_SPREAD_SPIN = 1250,
  IDC_OPEN_BUY = 1251,
  IDC_OPEN_SELL = 1252,
  IDC_OPEN_LIMIT_ORDER = 1253,
  IDC_OPEN_LIMIT_MARGIN = 1331,
  IDC_OPEN_STOP_SIGN = 1332,
  IDC_OPEN_PROFIT_SIGN = 1333,
  IDC_OPEN_TIP = 1334,
  IDC_OPEN_MARKET_MARGIN = 1335,
};

class CDlgTradeOpen : public CTradeOrderPage {
 public:
  explicit CDlgTradeOpen(CWnd* pParent = nullptr);
  ~CDlgTradeOpen() override;

  BOOL Create(CWnd* pParent);

  // An empty code selects the first commodity; an unknown one changes nothing.
  void SelectCommodity(const CString& StrCode, bool bBuy);
  void SetOrderKind(int iKind);
  void RefreshPrices(bool bForce);
  void ResetLots();
  void RecalcLayout(bool bRedraw) override;
  void PlaceOrder();

  int GetOrderKind() const { return m_rules.orderKind; }
  int GetDirection() const { return m_rules.direction; }
  const CTradeOpenRules& GetRules() const { return m_rules; }
  bool IsCommodityListLoaded() const { return m_bListLoaded; }
  CComboBoxCheck& GetCommodityList() { return m_combo; }
  BOOL IsBoxChecked(UINT nId) {
    CNCButton* b = GetButton(nId);
    return b && b->GetCheck();
  }

  // ---- iTradeBidNotify ----
  void OnCommodityInfoChanged() override;
  void OnAccountInfoChanged() override;
  void OnQuotesChanged() override;
  void OnOrderResult(BOOL bPrompt) override;

  void OnOK() override { PlaceOrder(); }
  void OnCancel() override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  EPart PartOf(UINT nId) const override;
  void OnSpin(UINT nId, int iDelta) override;
  void SaveOptions() override;
  void PaintFace(CDC& dc, const CRect& rc) override;
  void PaintOver(CDC& dc, const CRect& rc) override;

 private:
  void CreateControls();
  void ShowLimitControls(bool bShow);
  void ShowMarketControls(bool bShow);
  void ReadOptions();
  void SetBox(UINT nId, int iOn);
  void EnableStopRows();
  // Fields of the rules from the edits, and the other way.
  void PullFields();
  void PushFields();
  void OnDirection(int iDirection);
  void OnEditChange(UINT nId);
  void OnEditFocus(UINT nId, bool bGained);
  void OnCommoditySelected();
  bool SelectedEntry(T_TradeCommodityIndex& entry) const;
  void SetRect(UINT nId, int l, int t, int r, int b);
  void SetFramed(UINT nFrame, UINT nEdit, int l, int t, int r, int b);

  int m_bConfirm = 1;
  bool m_bPushing = false;
  CTradeOpenRules m_rules;

  CFont m_font, m_fieldFont, m_lineFont;
  CStatic m_statics[20];
  CEdit m_editLots, m_editSpread, m_editStopBound, m_editProfitBound;
  CFloatEdit m_editPrice, m_editStop, m_editProfit;
  CNewSpinButtonCtrl m_spins[5];
};
