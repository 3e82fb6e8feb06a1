#pragma once
// The download page of the trade-program settings: the brokers' offer as
// an embedded web page ("tradeSet") and the windowless button 1675
// "我的交易" that shows the set-up page again. A program chosen on the web
// page reaches it as message 3012 (sent by the frame; wParam the choice's
// UTF-8 JSON, lParam the calling page's current address, so that only the
// trade-set page's origin is heard).
#include <memory>

#include "AfxDialog.h"
#include "GdiPlus.h"
#include "NCButton.h"

class CDlgTradeSetting;
class CWndCef;

class CDlgTradeDownload : public CDialog {
 public:
  enum { IDD = 728, kIdWeb = 9877, kIdMyTrade = 1675, kMsgBusy = 1536, kMsgTradeChoice = 3012 };
  explicit CDlgTradeDownload(CDlgTradeSetting* pOwner);
  ~CDlgTradeDownload() override;

  CWndCef* GetWebWnd() const { return m_pWeb.get(); }
  // The button's rectangle in the page's pixels, empty before the page opens.
  CRect MyTradeRect() const { return m_rcMyTrade; }
  CNCButton* MyTradeButton() { return &m_btnMyTrade; }
  LRESULT OnTradeAppDownload(const char* pszJson, const CString& StrPageUrl);

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(CDC& dc);

  CDlgTradeSetting* m_pOwner;
  std::unique_ptr<CWndCef> m_pWeb;
  std::unique_ptr<Gdiplus::Image> m_pImgButton;
  CRect m_rcMyTrade;
  CNCButton m_btnMyTrade;
  bool m_bTracking = false;
};
