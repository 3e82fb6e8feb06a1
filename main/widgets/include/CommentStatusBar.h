// The main window's news status bar: a thin bar whose body is the scrolling
// news page ("alias://webnewsscroll") in a browser window below a two-pixel
// top border. Without the embedded browser library in the program the body
// is a placeholder window that shows the page address.
#pragma once

#include "AfxWin.h"
#include "NewsInfo.h"
#include "StatusBar.h"

// Stands in for the browser host window: a child that keeps the page address
// and draws it.
class CBrowserPlaceholderWnd : public CWnd {
 public:
  BOOL CreateCefWnd(UINT nID, CWnd* pParent, const CRect& rect, const CString& StrUrl);
  CString GetUrl() const { return m_StrUrl; }

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
  CString m_StrUrl;
};

class CCommentStatusBar : public CStatusBar {
 public:
  static constexpr int kMinHeight = 30;
  static constexpr UINT kBrowserId = 123456;
  static constexpr COLORREF kTopLine = RGB(49, 49, 53);

  void OnNewsTitleList(const CArray<T_NewsInfo, const T_NewsInfo&>& aNews) {}
  void OnNewsPush(const T_NewsInfo& stNews) {}
  void OnNewsContent(int iNewsId, const CString& StrContent, const CString& StrTime);
  CString GetPageAddress() const { return m_StrUrl; }
  CBrowserPlaceholderWnd& GetBrowser() { return m_wndBrowser; }
  // The body's window: the browser's host window, else the placeholder.
  HWND GetBodyWnd() const { return m_hBrowser ? m_hBrowser : m_wndBrowser.GetSafeHwnd(); }
  // The page address of the alias; empty while no resolver is installed.
  static CString ResolvePageAddress();
  // The frame's resolver (the alias table and the signed-on user's codes).
  using PFN_ResolveAddress = CString (*)();
  static void SetAddressResolver(PFN_ResolveAddress pfn) { s_pfnResolve = pfn; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  DECLARE_MESSAGE_MAP()
  void PlaceBody(const CRect& r, bool bShown);

  CString m_StrUrl;
  CBrowserPlaceholderWnd m_wndBrowser;
  HWND m_hBrowser = nullptr;  // the browser library's window; a child, it goes with the bar
  static inline PFN_ResolveAddress s_pfnResolve = nullptr;
};
