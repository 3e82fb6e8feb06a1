#pragma once
// The brokers' trade-program settings: a self-drawn 570 x 400 window with
// its caption strip and the set-up page's cards, five to a page, each with
// its remove, "默认" and "登录" buttons, and the "more" card that shows the
// download page (page 1). A choice of the brokers' page (message 3012 to
// the download page) is taken only from that page's origin; each new
// program is downloaded and checked on its own thread. Broker logos are
// fetched once in the background and kept in ".\image\Broker\".
#include <map>
#include <memory>
#include <set>

#include "AfxDialog.h"
#include "GdiPlus.h"
#include "TradeAppDownload.h"

class CDlgTradeDownload;

// A picture of the installation; null when it does not load.
Gdiplus::Image* LoadTradePicture(const CString& StrPath);

class CDlgTradeSetting : public CDialog {
 public:
  enum { IDD = 729, kMsgTradeChoice = 3012 };
  explicit CDlgTradeSetting(CWnd* pParent = nullptr);
  ~CDlgTradeSetting() override;

  CTradeAppList& List() { return *m_pList; }
  // Page 0 the cards, page 1 the download page.
  void ShowPage(int iPage);
  int ShownPage() const { return m_iShownPage; }
  CDlgTradeDownload* GetDownloadPage() const { return m_pDownloadPage.get(); }
  int PageIndex() const { return m_iPage; }
  bool IsDownloadIdle() const { return m_iDownloading < 0; }
  // A program chosen on the brokers' page: its JSON and the page's address.
  bool OnTradeChoice(const std::string& StrJson, const CString& StrPageUrl);
  // Card i of the list: the rectangle (client pixels) it stands in on the
  // current page, empty when it is on another page; i = -1 the "more" card.
  CRect CardRect(int iCard) const;
  enum E_CardButton { ECBRemove, ECBDefault, ECBStart };
  CRect CardButtonRect(int iCard, E_CardButton eButton) const;
  // The last download result of each card's program, by shortcut.
  LPARAM LastResult(const CString& StrShortcut) const;

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(CDC& dc);
  void PaintCard(Gdiplus::Graphics& g, CDC& dc, int iCard);
  void DrawState(Gdiplus::Graphics& g, Gdiplus::Image* pImage, int iStates, int iState, const CRect& rc);
  // The card's logo: the cached file, fetched in the background when absent.
  Gdiplus::Image* Logo(const CString& StrLogo);
  void OnClick(CPoint pt);
  void Remove(int iCard);
  void StartProgram(int iCard);
  void StartDownload(int iCard);
  CString UserName() const;

  std::unique_ptr<CTradeAppList> m_pList;
  std::map<CString, std::unique_ptr<CTradeAppDownload>> m_Downloads;
  std::map<CString, LPARAM> m_Results;
  std::map<WPARAM, CString> m_Cookies;
  WPARAM m_NextCookie = 1;
  int m_iPage = 0;
  int m_iDownloading = -1;
  int m_iShownPage = 0;
  int m_iProgress = 0, m_iProgressRange = 0;
  std::unique_ptr<CDlgTradeDownload> m_pDownloadPage;
  std::map<CString, std::unique_ptr<Gdiplus::Image>> m_Pictures, m_Logos;
  std::set<CString> m_LogosAsked;
};
