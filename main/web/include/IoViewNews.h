// The web news view ("新闻资讯" 33356 and "网页" 33413, saved as "IoViewNews"):
// one page in a browser host under an optional 25-pixel title strip with a
// name button and "更多>>". The page is the element's own address or one
// built from its page kind (news centre, live video, text live, the
// top-right advertisement, stock news that follows the linked merch, the
// news list, quantitative trading, a news branch). UI thread only.
#pragma once

#include "IoViewBase.h"
#include "NCButton.h"
#include "WebUrl.h"
#include "WndCef.h"

class CIoViewNews : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewNews)

 public:
  enum { kBrowserId = 12346, kNameButtonId = 1, kMoreButtonId = 2 };
  static constexpr UINT_PTR kRefreshTimerId = 1000;
  static constexpr int kTitleHeight = 25;

  CIoViewNews();
  ~CIoViewNews() override;

  // ---- the address builders other windows use too ----
  static CString AddOrgParams(const CString& StrQuery, bool bHash);
  static CString BuildNewsInfoUrl(const CString& StrExtra = CString());
  static CString BuildQuantifyTraderUrl();
  static CString BuildWebNewsBranchUrl(const CString& StrTreeId);
  static CString BuildNewsListUrl();
  CString BuildStockNewsUrl() const;

  // Loads the address (an empty text reloads the current one); before the
  // browser exists the host keeps it.
  void NavigateTo(const CString& StrUrl);
  void OnChildFrameNcActivate(bool bActive) {}
  void ApplyPageKind();
  void SendUserConfigToPage();
  void OpenMoreInInfoPage();
  void OpenMoreInWindow();
  void OpenMoreInBrowser();

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool AddCompareMerch(CMerch*) override { return false; }
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override {}
  void LockRedraw() override;
  void UnlockRedraw() override;
  bool FilterKeyMessage(MSG*) override { return false; }
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // ---- state for hosts and tests ----
  const CWebUrl& GetPageUrl() const { return m_PageUrl; }
  CWndCef& GetHost() { return m_wndCef; }
  int GetPageKind() const { return m_iPageKind; }
  // Only the stock news page follows a chosen merch.
  bool ShowsChosenMerch() override { return m_iPageKind == 6; }
  int GetTitleHeight() const { return m_iTitleHeight; }
  int GetAutoRefresh() const { return m_iAutoRefresh; }
  const CString& GetMoreUrl() const { return m_StrMoreUrl; }
  const CString& GetNameCaption() const { return m_StrName; }
  int GetMoreMode() const { return m_iMoreMode; }
  CNCButton& GetMoreButton() { return m_btnMore; }
  // The more command's window browser for mode 2 and zero-sized windows (tests watch it).
  static void SetBrowserOpener(bool (*pfn)(const CString& StrUrl)) { s_pfnOpen = pfn; }

 protected:
  void CreateTitleButtons();
  void Layout(int cx, int cy);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg void OnMouseLeave();
  DECLARE_MESSAGE_MAP()

  CWndCef m_wndCef;
  CWebUrl m_PageUrl;
  // the page's own address as given (an alias stays one): saved, and resolved at each load
  CString m_StrOwnUrl;
  bool m_bPageSet = false;
  CString m_StrMoreUrl;
  CString m_StrName;
  int m_iMoreMode = 0;
  int m_iAutoRefresh = -1;
  int m_iPageKind = 0;
  CString m_StrTreeId;
  int m_iHoverId = -1;
  CNCButton m_btnName, m_btnMore;
  int m_iTitleHeight = 0;
  COLORREF m_clrNameBk = RGB(238, 69, 2);
  COLORREF m_clrNameText = RGB(201, 208, 214);
  static inline bool (*s_pfnOpen)(const CString& StrUrl) = nullptr;
};
