// What the open and close pages of the order container share: the trade bid
// they listen to, the query page their requests go through, the login, their
// copies of the counterparts and the account, the commodity list with its
// index, the texts of their controls, the tip and the order's question, the
// spins and the colours of their controls. UI thread only.
#pragma once

#include <span>
#include <vector>

#include "ComboBoxCheck.h"
#include "TradeCommodityIndex.h"
#include "TradeInterfaces.h"
#include "TradePanelDialog.h"

class CDlgTradeQuery;

class CTradeOrderPage : public CTradePanelDialog, public CTradeBidNotifyBase {
 public:
  CTradeOrderPage(UINT nIDTemplate, CWnd* pParent) : CTradePanelDialog(nIDTemplate, pParent) {}

  void SetQuerySibling(CDlgTradeQuery* pQuery) { m_pQuery = pQuery; }
  void SetLoginParam(T_TradeLoginParam* pParam) { m_pLoginParam = pParam; }
  void SetTradeBid(iTradeBid* pBid);

  // Texts of a control of the page (edits and statics) or a drawn button's caption.
  CString GetControlText(UINT nId);
  void SetControlText(UINT nId, const CString& StrText);
  // A click on a drawn button, as the mouse gives it.
  void ClickButton(UINT nId);
  virtual void RecalcLayout(bool bRedraw) = 0;

  // ---- iTradeBidNotify ----
  void OnCounterpartTraderChanged() override;
  void OnAccountInfoChanged() override;

 protected:
  // What a control of the page is, for its colours.
  enum class EPart {
    Bound,  // a read-only bound of a stop price: blue on light blue
    Field,  // an edit (and any control coloured as one): the text on white
    Frame,  // the frame under a field
    Note,   // a static in blue
    Label,  // a static in the text colour on the page
  };
  virtual EPart PartOf(UINT nId) const = 0;
  bool IsNumberField(UINT nId) const override { return PartOf(nId) == EPart::Field; }
  // A spin's step (negative: up), the page writes the value itself.
  virtual void OnSpin(UINT nId, int iDelta) = 0;
  // The page's options after an order that went through.
  virtual void SaveOptions() = 0;

  // Called first by the page's destructor: leaves the bid and closes the window.
  void ClosePage();
  CWnd* Control(UINT nId);
  bool HasFocus(UINT nId);
  bool Simulated() const { return m_pLoginParam && m_pLoginParam->mode == kTradeModeSimulated; }
  COLORREF PageColour() const;
  void CreatePageFont(CFont& font, int iHeight);
  void ShowTip(int iKind, const CString& StrText, const CString& StrTitle = CString());
  // The order's question; true when it is answered yes.
  bool ConfirmOrder(const CString& StrQuestion);
  // The bid's commodities, the list and its index filled from them once
  // (bFilled: by this call); null when the bid has none.
  const std::vector<T_TradeCommodity>* TakeCommodities(bool& bFilled);
  // An order's answer: on success the query page's lists are asked again
  // (with its limit orders when bLimits) and the options are kept.
  void AnswerOrderResult(BOOL bPrompt, bool bLimits);
  // Escape, return and F12 do nothing on a page.
  static bool IsIgnoredKey(const MSG* pMsg);
  // The checked boxes drawn over the visible buttons.
  template <class Checked>
  void PaintBoxes(CDC& dc, std::span<const UINT> ids, bool bShowDisabled, Checked checked);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintFace(CDC& dc, const CRect& rc) override;

  CDlgTradeQuery* m_pQuery = nullptr;
  iTradeBid* m_pTradeBid = nullptr;
  T_TradeLoginParam* m_pLoginParam = nullptr;
  std::vector<T_TradeCounterpartId> m_aCounterparts;
  T_TradeAccountInfo m_account;
  CTradeCommodityIndexMap m_mapIndex;
  bool m_bListLoaded = false;
  CComboBoxCheck m_combo;

 private:
  LRESULT CtlColor(UINT message, WPARAM wParam, LPARAM lParam);
};

template <class Checked>
void CTradeOrderPage::PaintBoxes(CDC& dc, std::span<const UINT> ids, bool bShowDisabled, Checked checked) {
  for (UINT id : ids) {
    CNCButton* b = GetButton(id);
    if (!b || !b->IsVisiable()) continue;
    CRect r = b->GetRect();
    r.DeflateRect(2, 2);
    DrawTradeCheckBox(dc, r, checked(*b, id), !bShowDisabled || b->IsEnable() != FALSE);
  }
}
