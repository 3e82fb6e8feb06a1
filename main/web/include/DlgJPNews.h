// The featured-news window: one shared modeless window with a tab per web
// page, each tab a page window with its own browser. Tabs are found by their
// page address; a page window is made at its tab's first selection and goes
// with its tab. The window draws its own caption, borders and buttons;
// closing hides it. UI thread only.
#pragma once

#include <map>
#include <memory>

#include "GdiPlus.h"
#include "GuiTabWnd.h"
#include "NCButton.h"
#include "WndCef.h"

// One page of the window: a browser host (known to the bridge) filling it.
class CWndJPNews : public CWnd {
 public:
  explicit CWndJPNews(const CString& StrUrl) : m_StrUrl(StrUrl) {}
  BOOL Make(CWnd* pParent, const CRect& rc, UINT nId);
  const CString& GetUrl() const { return m_StrUrl; }
  CWndCef& GetBrowser() { return m_wndCef; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

  CString m_StrUrl;
  CWndCef m_wndCef;
};

class CDlgJPNews : public CDialog {
 public:
  enum { IDD = 596, kTabId = 1901, kCloseId = 1599, kMaxId = 1601, kMinId = 1602, kLeftId = 100, kRightId = 101 };
  static constexpr int kTabWidth = 134;

  explicit CDlgJPNews(CWnd* pParent = nullptr);
  ~CDlgJPNews() override;

  CGuiTabWnd* GetTabWnd() const { return m_pTab.get(); }
  void RecalcTabLayout();
  void ShowAndRestore(bool bRestore);
  // Adds (or finds, by address) the tab of a page, selects it and shows the window.
  void OpenPage(const CString& StrTitle, const CString& StrUrl);
  // The tab of an address; -1 when none.
  int FindTab(const CString& StrUrl) const;
  CWndJPNews* GetPage(const CString& StrUrl) const;
  size_t GetPageCount() const { return m_pages.size(); }
  bool IsScrollMode() const { return m_bScroll; }
  int GetVisibleTabCount() const { return m_iVisibleTabs; }
  CNCButton* GetButton(UINT nId);
  CRect GetPageRect() const;
  // The tab bar's rectangle (client coordinates).
  CRect GetTabBarRect() const;
  // The button under a client point; 0 when none.
  UINT ButtonAt(CPoint pt);
  void ClickButton(UINT nId);

  // The one window of the process, made on first use over the main window.
  static CDlgJPNews* GetShared(bool bCreate);
  static void DestroyShared();
  // A tab's title: the first 7 characters of the item's title, then "...".
  static CString TabTitle(const CString& StrTitle);

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override { ShowWindow(SW_HIDE); }
  void OnOK() override {}
  void OnTabChanged();
  void OnTabDeleted();
  void SetScrollButtons();
  void LayoutFrame(int cx, int cy);
  void DrawFrame(CDC& dc);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnClose();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnNcHitTest(CPoint pt);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* pMMI);
  DECLARE_MESSAGE_MAP()

  std::map<CString, std::unique_ptr<CWndJPNews>> m_pages;
  Gdiplus::Image* m_pTitleBk = nullptr;
  Gdiplus::Image* m_pSysMenu = nullptr;
  Gdiplus::Image* m_pLogo = nullptr;
  Gdiplus::Image* m_pTabOut = nullptr;
  Gdiplus::Image* m_pLeft = nullptr;
  Gdiplus::Image* m_pRight = nullptr;
  int m_iHoverId = -1;
  bool m_bScroll = false;
  int m_iVisibleTabs = 0;
  CRect m_rcCaption, m_rcLeftBorder, m_rcRightBorder, m_rcBottomBorder;
  std::unique_ptr<CGuiTabWnd> m_pTab;
  std::map<UINT, CNCButton> m_buttons;
};
