#pragma once
// The brokers' trade-program settings: a self-drawn 570 x 400 window with
// its caption strip, the close button 10001 and two pages below it: the
// set-up page's cards (CDlgTradeSetup, page 0) and the brokers' download
// page (CDlgTradeDownload, page 1). A choice of the brokers' page (message
// 3012 to the download page) is taken only from that page's origin.
#include <map>
#include <memory>

#include "AfxDialog.h"
#include "DlgTradeSetup.h"
#include "GdiPlus.h"
#include "NCButton.h"

class CDlgTradeDownload;

// A picture of the installation; null when it does not load.
Gdiplus::Image* LoadTradePicture(const CString& StrPath);

class CDlgTradeSetting : public CDialog {
 public:
  enum { IDD = 729, kMsgTradeChoice = 3012, kIdClose = 10001, kCaption = 60 };
  explicit CDlgTradeSetting(CWnd* pParent = nullptr);
  ~CDlgTradeSetting() override;

  // Page 0 the cards, page 1 the download page.
  void ShowPage(int iPage);
  int ShownPage() const { return m_iShownPage; }
  CDlgTradeSetup* GetSetupPage() const { return m_pSetupPage.get(); }
  CDlgTradeDownload* GetDownloadPage() const { return m_pDownloadPage.get(); }
  CNCButton* CloseButton() { return &m_btnClose; }

  // The set-up page's, for the dialog's callers.
  CTradeAppList& List() { return m_pSetupPage->List(); }
  int PageIndex() const { return m_pSetupPage->PageIndex(); }
  bool IsDownloadIdle() const { return m_pSetupPage->IsDownloadIdle(); }
  bool OnTradeChoice(const std::string& StrJson, const CString& StrPageUrl) {
    return m_pSetupPage->OnTradeChoice(StrJson, StrPageUrl);
  }
  LPARAM LastResult(const CString& StrShortcut) const { return m_pSetupPage->LastResult(StrShortcut); }
  // Card i of the list in the dialog's client pixels (empty when it is on
  // another page; -1 the "more" card), and a button of it.
  CRect CardRect(int iCard) const;
  enum E_CardButton { ECBRemove, ECBDefault, ECBStart };
  CRect CardButtonRect(int iCard, E_CardButton eButton) const;

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(CDC& dc);

  std::unique_ptr<CDlgTradeSetup> m_pSetupPage;
  std::unique_ptr<CDlgTradeDownload> m_pDownloadPage;
  int m_iShownPage = 0;
  std::unique_ptr<Gdiplus::Image> m_pCaption, m_pClose;
  CNCButton m_btnClose;
  bool m_bCloseTracking = false;
};
