// The quick-order window "闪电交易": one commodity, a lot count, a buy and a
// sell button, opening or closing. It keeps copies of the lists it needs
// and sends its orders through the query page; while its order is out the
// trading container's quick-order mark is set, so the other pages leave the
// answer to it. UI thread only.
#pragma once

#include <vector>

#include "TradeInterfaces.h"
#include "TradePanelDialog.h"

class CDlgTradeQuery;

enum : UINT {
  IDD_QUICK_ORDER = 650,
  IDC_QUICK_CLOSE = 1996,
  IDC_QUICK_TITLE_BAND = 1997,
  IDC_QUICK_LOGO = 1998,
  IDC_QUICK_TITLE = 1999,
  IDC_QUICK_OPEN_MODE = 2001,
  IDC_QUICK_CLOSE_MODE = 2002,
  IDC_QUICK_LABEL_NAME = 2003,
  IDC_QUICK_NAME = 2004,
  IDC_QUICK_LABEL_LOTS = 2005,
  IDC_QUICK_MINUS = 2006,
  IDC_QUICK_PLUS = 2007,
  IDC_QUICK_BUY = 2008,
  IDC_QUICK_SELL = 2009,
  IDC_QUICK_HELD_SELL = 2010,
  IDC_QUICK_HELD_BUY = 2011,
  IDC_QUICK_LOTS = 2013,
  IDC_QUICK_CONFIRM = 2014,
  IDC_QUICK_LOTS_BOX = 2015,
  kMsgQuickOrderMode = WM_USER + 100,  // wParam 2001 (open) or 2002 (close)
};

class CDlgQuickOrder : public CTradePanelDialog, public CTradeBidNotifyBase {
 public:
  explicit CDlgQuickOrder(CWnd* pParent = nullptr);
  ~CDlgQuickOrder() override;

  BOOL Create(CWnd* pOwner);
  void SetQuerySibling(CDlgTradeQuery* pQuery) { m_pQuery = pQuery; }
  void SetLoginParam(T_TradeLoginParam* pParam) { m_pLoginParam = pParam; }
  void AttachTradeBid(iTradeBid* pBid);

  void LoadConfirmSettings();
  // Whether the commodity can be traded.
  bool SetCommodity(const CString& StrCode);
  void PlaceWindow();
  void LayoutControls();
  void RefreshPrices();
  void ShowHeldLots(bool bBuySeen, bool bSellSeen);
  void ShowHeldLotTexts();
  void SetMode(int iMode);
  int GetMode() const { return m_iMode; }
  // -1 with the message when the lots are not allowed for the order type (1-4).
  int CheckLots(int iType, CString& StrMessage);
  void SendOrder(int iType);
  CString ConfirmText(int iType);
  static int PriceDecimals(double fUnit);
  static CString PriceText(double fPrice);
  void CloseWindow();

  int GetLots() const { return m_iLots; }
  int GetHeldBuy() const { return m_iHeldBuy; }
  int GetHeldSell() const { return m_iHeldSell; }
  const CString& GetTradeCode() const { return m_StrTradeCode; }
  CString GetControlText(UINT nId);
  void SetControlText(UINT nId, const CString& StrText);
  bool IsButtonEnabled(UINT nId);
  bool IsConfirmChecked() const { return (m_iMode == 1 ? m_bConfirmOpen : m_bConfirmClose) != 0; }
  void ClickButton(UINT nId);

  // ---- iTradeBidNotify ----
  void OnPositionSummaryChanged() override;
  void OnCommodityInfoChanged() override;
  void OnCounterpartTraderChanged() override;
  void OnAccountInfoChanged() override;
  void OnQuotesChanged() override;
  void OnOrderResult(BOOL bPrompt) override;

  void OnOK() override {}
  void OnCancel() override { CloseWindow(); }
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintFace(CDC& dc, const CRect& rc) override;
  void PaintOver(CDC& dc, const CRect& rc) override;
  int DragBandHeight() const override { return 32; }
  bool IsNumberField(UINT nId) const override { return nId == IDC_QUICK_LOTS; }

 private:
  void CreateControls();
  void OnLotsChanged();
  void ShowTip(int iKind, const CString& StrText, CWnd* pOwner, CPoint ptAt = CPoint(-1, -1));
  void EnableTrade(bool bBuy, bool bSell);

  int m_iMode = 1;  // 1 open, 0 close
  CString m_StrCode;
  bool m_bFound = false;
  CString m_StrTradeCode;
  int m_iMaxLots = 0, m_iMinLots = 0, m_iMaxDeviation = 50;
  double m_fUnit = 0;
  int m_iDecimals = 0;
  int m_iLots = 1;
  CString m_StrBuyPrice, m_StrSellPrice;
  int m_bConfirmOpen = 1, m_bConfirmClose = 1;
  CDlgTradeQuery* m_pQuery = nullptr;
  T_TradeLoginParam* m_pLoginParam = nullptr;
  iTradeBid* m_pTradeBid = nullptr;
  int m_iHeldSell = 0, m_iHeldBuy = 0;
  bool m_bSetting = false;
  std::vector<T_TradeCounterpartId> m_aCounterparts;
  std::vector<T_TradeQuote> m_aQuotes;
  std::vector<T_TradeCommodity> m_aCommodities;
  std::vector<T_TradePositionSummary> m_aSummaries;
  T_TradeAccountInfo m_account;

  CFont m_font, m_lotsFont;
  CStatic m_name, m_heldSell, m_heldBuy;
  CEdit m_editLots;
};
