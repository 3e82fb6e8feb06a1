#pragma once
// Page 0 of the trade-program settings: the cards of the programs installed
// for the signed-in user (CDlgTradeSettingData), five to a page, the "more"
// card after them and the windowless page buttons 1655 "上一页" and 1656
// "下一页". It keeps the list file, the download state (one download at a
// time, each checked on its own thread; results are posted here) and the
// broker logos, fetched once in the background into ".\image\Broker\".
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AfxDialog.h"
#include "GdiPlus.h"
#include "NCButton.h"
#include "TradeAppDownload.h"

class CDlgTradeSetting;
class CDlgTradeSettingData;

class CDlgTradeSetup : public CDialog {
 public:
  enum {
    IDD = 715,
    kIdPrev = 1655,
    kIdNext = 1656,
    kMsgShowDownloadPage = 1536,
    kMsgRemoveCard = 1538,     // wParam the card
    kMsgMakeDefault = 1539,    // wParam the card
    kMsgProgramStarted = 1541,
    kWidth = 570,
    kHeight = 340,
  };
  explicit CDlgTradeSetup(CDlgTradeSetting* pOwner);
  ~CDlgTradeSetup() override;

  CTradeAppList& List() { return *m_pList; }
  // No download or unpacking runs.
  bool IsDownloadIdle() const { return m_iDownloading < 0; }
  bool IsIdle() const { return IsDownloadIdle(); }
  // A program chosen on the brokers' page: a new default card that starts
  // its download; nothing for an unsafe record or a listed shortcut. The
  // page index goes back to 0.
  bool AddTradeApp(const T_TradeAppInfo& App);
  bool AddTradeProgram(const T_TradeAppInfo& App) { return AddTradeApp(App); }
  // The choice's JSON from the page at that address (the trade-set page's
  // origin only; a busy page prompts and takes nothing).
  bool OnTradeChoice(const std::string& StrJson, const CString& StrPageUrl);
  void ResetDownloadState() { m_iDownloading = -1; }

  BOOL LoadTradeConfig();
  BOOL ReadTradeConfig();
  BOOL SaveTradeConfig();
  // Defaults first, then the layout and the page buttons.
  void RefreshCards();
  void LayoutCards();
  void UpdatePageButtons();
  void DeleteAllCards();

  int PageIndex() const { return m_iPage; }
  // Card i of the list in the page's pixels (empty when on another page;
  // -1 the "more" card), and its buttons.
  CRect CardRect(int iCard) const;
  CDlgTradeSettingData* Card(int iCard) const;
  CDlgTradeSettingData* MoreCard() const { return m_pMore.get(); }
  CNCButton* PageButton(UINT nId);
  // The last download result of a program, by shortcut; 0 none yet.
  LPARAM LastResult(const CString& StrShortcut) const;
  // Whether card i downloads now, with its progress.
  bool DownloadProgress(int iCard, int& iPos, int& iRange) const;
  // The settings' pictures by name, loaded once; null when one did not load.
  Gdiplus::Image* Picture(const CString& StrName);
  // The card's logo: the cached file, fetched in the background when absent.
  Gdiplus::Image* Logo(const CString& StrLogo);
  // Card commands.
  void RemoveCard(int iCard);
  void MakeDefault(int iCard);
  void StartProgram(int iCard);

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(CDC& dc);
  void StartDownload(int iCard);
  int IndexOf(WPARAM wCard) const;
  CString UserName() const;
  void OnMouseMove(CPoint pt);

  CDlgTradeSetting* m_pOwner;
  std::unique_ptr<CTradeAppList> m_pList;
  std::vector<std::unique_ptr<CDlgTradeSettingData>> m_Cards;
  std::unique_ptr<CDlgTradeSettingData> m_pMore;
  std::map<UINT, CNCButton> m_PageButtons;
  UINT m_nHover = 0, m_nPressed = 0;
  bool m_bTracking = false;
  int m_iPage = 0;
  int m_iDownloading = -1;
  int m_iProgress = 0, m_iProgressRange = 0;
  std::map<CString, std::unique_ptr<CTradeAppDownload>> m_Downloads;
  std::map<CString, LPARAM> m_Results;
  std::map<WPARAM, CString> m_Cookies;
  WPARAM m_NextCookie = 1;
  std::map<CString, std::unique_ptr<Gdiplus::Image>> m_Pictures, m_Logos;
  std::set<CString> m_LogosAsked;
};
