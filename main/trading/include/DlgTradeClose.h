// The close page of the order container: closes one position at market
// (mode 0, with an allowed spread and a reverse opening) or sets its
// stop-loss and take-profit (mode 1). The page keeps a copy of the position it
// shows, never a pointer into the container's lists; requests go through the
// query page. UI thread only.
#pragma once

#include <optional>
#include <vector>

#include "FloatEdit.h"
#include "NewSpinButtonCtrl.h"
#include "TradeOrderPage.h"

enum : UINT {
  IDD_TRADE_CLOSE = 582,
  IDC_CLOSE_NAME = 1223,
  IDC_CLOSE_COMMODITY = 1225,
  IDC_CLOSE_LOTS = 1227,
  IDC_CLOSE_MAX = 1228,
  IDC_CLOSE_LOTS_SPIN = 1229,
  IDC_CLOSE_DIRECTION = 1231,
  IDC_CLOSE_STOP_BOX = 1238,
  IDC_CLOSE_PROFIT_BOX = 1239,
  IDC_CLOSE_STOP = 1240,
  IDC_CLOSE_STOP_LIMIT = 1241,
  IDC_CLOSE_PROFIT = 1242,
  IDC_CLOSE_PROFIT_LIMIT = 1243,
  IDC_CLOSE_STOP_SPIN = 1244,
  IDC_CLOSE_PROFIT_SPIN = 1245,
  IDC_CLOSE_CONFIRM_BOX = 1246,
  IDC_CLOSE_SPREAD_BOX = 1247,
  IDC_CLOSE_SUBMIT = 1248,
  IDC_CLOSE_SPREAD = 1249,
  IDC_CLOSE_SPREAD_SPIN = 1250,
  IDC_CLOSE_REVERSE_BOX = 1251,
  IDC_CLOSE_REVERSE = 1252,
  IDC_CLOSE_REVERSE_SPIN = 1253,
  IDC_CLOSE_DETAIL = 1254,
  IDC_CLOSE_STOP_SIGN = 1332,
  IDC_CLOSE_PROFIT_SIGN = 1333,
  IDC_CLOSE_HINT = 1334,
  IDC_CLOSE_BUSY = 1336,
};

class CDlgTradeClose : public CTradeOrderPage {
 public:
  explicit CDlgTradeClose(CWnd* pParent = nullptr);
  ~CDlgTradeClose() override;

  BOOL Create(CWnd* pParent);

  // The position to close: a copy (none: the empty state).
  void SetHoldOrder(const T_TradePositionDetail* pHold);
  const std::optional<T_TradePositionDetail>& GetHoldOrder() const { return m_hold; }
  void SetCloseMode(int iMode);
  int GetCloseMode() const { return m_iCloseMode; }
  void OnTabChange(int iMode);
  void RefreshRecord();
  void RefreshStopLimits();
  void SetCloseLimits();
  void RecalcLayout(bool bRedraw) override;
  int FindCommodityIndex(const char* pszCode) const;
  bool GetCommodityEntry(int iIndex, T_TradeCommodityIndex& entry) const;
  static int PriceDecimals(double fUnit);

  void SubmitOrder();
  int CheckOrder(CString& StrMessage);
  bool HasFundsForReverse(const CString& StrCode, double fPrice, int iLots) const;
  void LoadSettings();
  void SaveSettings();

  int GetCloseDirection() const { return m_iCloseDirection; }
  double GetBuyToClose() const { return m_fBuyToClose; }
  double GetSellToClose() const { return m_fSellToClose; }
  int GetMinLots() const { return m_iMinLots; }
  int GetMaxLots() const { return m_iMaxLots; }
  bool IsInverted() const { return m_bInverted != 0; }
  BOOL IsBoxChecked(UINT nId);
  bool IsButtonEnabled(UINT nId);
  // A spin step.
  void Spin(UINT nId, bool bUp);

  // ---- iTradeBidNotify ----
  void OnPositionDetailChanged() override;
  void OnCommodityInfoChanged() override;
  void OnQuotesChanged() override;
  void OnOrderResult(BOOL bPrompt) override;
  void OnModifyStopResult() override;

  void OnOK() override {}
  void OnCancel() override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  EPart PartOf(UINT nId) const override;
  void OnSpin(UINT nId, int iDelta) override;
  void SaveOptions() override { SaveSettings(); }
  void PaintOver(CDC& dc, const CRect& rc) override;

 private:
  void CreateControls();
  void ShowGroup(const UINT* pIds, size_t n, bool bShow);
  void ShowMarketGroup(bool bShow);
  void ShowLimitGroup(bool bShow);
  void EnableControls(std::initializer_list<UINT> ids, bool bEnable);
  void AddNcButton(UINT nId, const CString& StrCaption, const CRect& rc);
  void UpdateButtons();
  void OnEditChange(UINT nId);
  void OnEditFocus(UINT nId, bool bGained);
  void Place(UINT nId, int l, int t, int r, int b);
  void PlaceFramed(UINT nFrame, UINT nEdit, int l, int t, int r, int b, int iFrameRight = 0);
  const T_TradeCommodity* CurrentCommodity(T_TradeCommodityIndex* pEntry = nullptr) const;
  CString PriceText(double fPrice) const;

  std::optional<T_TradePositionDetail> m_hold;
  std::vector<T_TradeCommodity> m_aCommodities;
  std::vector<T_TradeQuote> m_aQuotes;

  int m_bStopLoss = 0, m_bTakeProfit = 0, m_bAllowSpread = 0, m_bReverse = 0, m_bConfirm = 0, m_bInverted = 0;
  int m_iCloseDirection = 1;
  int m_iCloseMode = 0;
  int m_iLots = 0, m_iMinLots = 0, m_iMaxLots = 0;
  int m_iSpread = 50, m_iSpreadMax = 100, m_iSpreadMin = 0, m_iSpreadDefault = 50;
  int m_iReverseLots = 1, m_iReverseMax = 0, m_iReverseMin = 0;
  double m_fUnit = 0;
  int m_iDecimals = 0;
  double m_fStopLoss = 0, m_fTakeProfit = 0, m_fBuyToClose = 0, m_fSellToClose = 0;
  CString m_StrDirectionCaption = u"买入";
  CString m_StrSubmitCaption = u"平仓";
  bool m_bSubmitEnabled = false;
  bool m_bLotsEnabled = true;
  bool m_bQuoteConnected = true;  // the main frame's link to the quote servers

  CFont m_font, m_lineFont;
  CStatic m_statics[21];
  CEdit m_editName, m_editLots, m_editSpread, m_editReverse, m_editStopLimit, m_editProfitLimit;
  CFloatEdit m_editStop, m_editProfit;
  CNewSpinButtonCtrl m_spins[5];
};
