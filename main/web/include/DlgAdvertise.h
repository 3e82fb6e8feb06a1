// The operator's advertisement windows: the home board (a picture, or a
// page, in the main window's bottom-right corner after log-in, closing
// itself after 30 s and opening its link when clicked), and the analyst
// pop-up (an animated picture with the latest marked news headline over the
// K-line chart of the active page; a click opens the item's page). Both
// belong to the main frame. UI thread, but for the animation's own thread.
#pragma once

#include <memory>

#include "DialogEx.h"
#include "GdiPlus.h"
#include "ImageEx.h"
#include "NCButton.h"
#include "NewsInfo.h"
#include "WndCef.h"

class CIoViewChart;

class CDlgAdversitingBoard : public CDialog {
 public:
  enum { IDD = 743, kBrowserId = 7509, kCloseId = 1 };
  static constexpr UINT_PTR kCloseTimerId = 1;
  static constexpr UINT kCloseAfter = 30000;

  explicit CDlgAdversitingBoard(CWnd* pParent);
  ~CDlgAdversitingBoard() override;
  void ShowPicture(const CString& StrPath, const CString& StrLink);
  void ShowPage(const CString& StrUrl, int iWidth, int iHeight);
  void Reposition();
  CSize GetContentSize() const { return CSize(m_iContentWidth, m_iContentHeight); }
  int GetMode() const { return m_iMode; }
  const CString& GetLink() const { return m_StrLink; }
  CRect GetInnerRect() const;
  CNCButton& GetCloseButton() { return m_btnClose; }
  // Opens the link the configured way; the opener of mode 0 can be replaced (tests).
  static void SetLinkOpener(bool (*pfn)(const CString& StrUrl)) { s_pfnOpen = pfn; }

 protected:
  BOOL OnInitDialog() override;
  // Closing ends it as a dialog: hidden, not destroyed.
  void OnCancel() override { ShowWindow(SW_HIDE); }
  void OnOK() override { ShowWindow(SW_HIDE); }
  void DrawLayered();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CWndCef> m_pCef;
  CRect m_rcOuter{0, 0, 20, 96};
  CRect m_rcInner{20, 20, 20, 20};
  int m_iContentWidth = 320, m_iContentHeight = 200;
  CString m_StrLink;
  Gdiplus::Image* m_pCloseImage = nullptr;
  Gdiplus::Image* m_pImage = nullptr;
  int m_iMode = 1;
  CNCButton m_btnClose;
  static inline bool (*s_pfnOpen)(const CString& StrUrl) = nullptr;
};

class CDlgAdvertise : public CDialogEx {
 public:
  enum { IDD = 583 };
  static constexpr UINT_PTR kWatchTimerId = 100, kReadyTimerId = 101;

  CDlgAdvertise();
  ~CDlgAdvertise() override;
  void SetChart(CIoViewChart* pChart) { m_pChart = pChart; }
  CIoViewChart* GetChart() const { return m_pChart; }
  void SetFont(const LOGFONT& lf);
  void OnNewsList(const CArray<T_NewsInfo, const T_NewsInfo&>& aNews);
  void OnNewsPush(const T_NewsInfo& News);
  void OnNewsContent(int iNewsId, const CString& StrContent);
  bool Place();
  void RestartReadyCheck();
  // Takes a news item (title and id) when its title carries the marker.
  void SetNews(const CString& StrTitle, int iId);
  // The click: the item's content is asked for, the pop-up hides.
  void OnClicked();

  const CString& GetHeadline() const { return m_StrHeadline; }
  int GetCurrentId() const { return m_iCurrentId; }
  bool HasNews() const { return m_bHasNews; }
  bool IsOpenPending() const { return m_bOpenPending; }
  bool IsInitialised() const { return m_bInit; }
  bool IsChartReady() const { return m_bChartReady; }
  bool IsHiddenByUser() const { return m_bUserHidden; }
  ImageEx* GetPicture() const { return m_pImage.get(); }

 protected:
  BOOL OnInitDialog() override;
  bool MarkerAfterFirst(const CString& StrTitle) const;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<ImageEx> m_pImage;
  CString m_StrHeadline = u"分析师";
  CIoViewChart* m_pChart = nullptr;
  CString m_StrPicture;
  int m_iPicHeight = 0, m_iPicWidth = 0;
  bool m_bUserHidden = false, m_bHasNews = false, m_bInit = false, m_bChartReady = false;
  CString m_StrCurrentTitle;
  int m_iCurrentId = -1;
  bool m_bOpenPending = false;
};
