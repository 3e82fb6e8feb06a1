#pragma once
// One card of the trade-program set-up page: a child window of 180 x 116
// pixels showing one installed (or downloading) program with its broker's
// logo and the windowless buttons 30001 (remove), 30002 "默认" and 30003
// "登录", or the one "more" card that leads to the brokers' page. The card
// shows the record of the page's list at its index; its buttons and the
// "more" press go to the page as messages 1538, 1539 and 1536.
#include "AfxDialog.h"
#include "GdiPlus.h"
#include "NCButton.h"

class CDlgTradeSetup;
struct T_TradeAppInfo;

class CDlgTradeSettingData : public CDialog {
 public:
  enum { IDD = 730, kIdRemove = 30001, kIdDefault = 30002, kIdStart = 30003, kWidth = 180, kHeight = 116 };
  CDlgTradeSettingData(CDlgTradeSetup* pPage, bool bMore);
  ~CDlgTradeSettingData() override;

  // Creates the card as a child of its page; its buttons follow the record.
  bool InitCard();
  void SetIndex(int iIndex) { m_iIndex = iIndex; }
  int GetIndex() const { return m_iIndex; }
  bool IsMore() const { return m_bMore; }
  // The record shown, null for the "more" card or an index past the list.
  const T_TradeAppInfo* Info() const;
  // Button rectangles in the card's pixels.
  static CRect ButtonRect(UINT nId);
  CNCButton* Button(UINT nId);

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(CDC& dc);
  void UpdateButtons();
  void OnMouseMove(CPoint pt);
  void OnMouseLeave();
  void OnButtonDown(CPoint pt);
  void OnButtonUp(CPoint pt);
  UINT HitButton(CPoint pt) const;

  CDlgTradeSetup* m_pPage;
  bool m_bMore;
  int m_iIndex = -1;
  CNCButton m_btnRemove, m_btnDefault, m_btnStart;
  UINT m_nHover = 0, m_nPressed = 0;
  bool m_bTracking = false;
};
