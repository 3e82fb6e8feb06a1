// The small dialogs that show one web page in a browser host filling their
// client area: the modal web dialog, the frame's hidden web window, the web
// dialog of the frame's commands (self-deleting, several at once), the shared
// browser window, and the system-notice window that shows a page or a text
// with links. UI thread only.
#pragma once

#include <memory>

#include "DialogEx.h"
#include "GdiPlus.h"
#include "OleRichEditCtrl.h"
#include "UiNotifyCenter.h"
#include "WndCef.h"

// The work-area placement the web windows share: with W the work area's
// width, 3W/16 .. 3W/16 + 5W/8 across, 103 .. the work area's bottom - 60 down.
CRect GetWebWorkAreaRect();
// An empty rectangle stands for 0, 0, 800, 600.
CRect WebRectOrDefault(const CRect& rc);
// The desktop's browser on an address; only http(s) addresses go (false otherwise).
bool OpenWebAddress(const CString& StrUrl);

class CDlgWeb : public CDialogEx {
 public:
  enum { IDD = 766, kBrowserId = 7506 };
  CDlgWeb();
  CSize m_size{800, 600};
  CString m_StrTitle = u"网页载体";
  CString m_StrUrl;
  CWndCef& GetBrowser() { return m_wndCef; }

 protected:
  BOOL OnInitDialog() override;
  CWndCef m_wndCef;
};
// Runs a CDlgWeb without parent; returns when the user closes it.
INT_PTR ShowWebDlgModal(const CString& StrTitle, const CString& StrUrl, const CSize& size);

class CDlgWebContent : public CDialog {
 public:
  enum { IDD = 807, kBrowserId = 7506 };
  explicit CDlgWebContent(CWnd* pParent);
  ~CDlgWebContent() override;
  void SetTitleAndUrl(const CString& StrTitle, const CString& StrUrl);
  void ShowContent(const CString& StrTitle, const CString& StrUrl, const CRect& rc, int bClose);
  void ShowInWorkArea(const CString& StrTitle, const CString& StrUrl, int bClose);
  CWndCef* GetBrowser() const { return m_pCef.get(); }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { ShowWindow(SW_HIDE); }
  void OnCancel() override { ShowWindow(SW_HIDE); }
  void MakeBrowser(int cx, int cy);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CWndCef> m_pCef;
  CString m_StrUrl, m_StrTitle;
  CWnd* m_pParent = nullptr;
};

class CDlgNewCommentIE : public CDialogEx, public IUiNotifyMsg {
 public:
  enum { IDD = 726, kBrowserId = 7506 };
  CDlgNewCommentIE();
  ~CDlgNewCommentIE() override;
  void SetTexts(const CString& StrTitleS, const CString& StrTitleT, const CString& StrUrl);
  void ShowPage(const CString& StrTitleS, const CString& StrTitleT, const CString& StrUrl, const CRect& rc, int bClose,
                int bReload);
  void ShowPageInWorkArea(const CString& StrTitleS, const CString& StrTitleT, const CString& StrUrl, int bClose);
  CWndCef* GetBrowser() const { return m_pCef.get(); }
  const CString& GetUrl() const { return m_StrUrl; }
  // The dialogs open now (oldest first).
  static std::vector<CDlgNewCommentIE*> OpenDialogs();
  // The web dialog the frame's commands open: a new one, created over the
  // main window and shown at the rectangle (0, 0, 800, 600 when empty).
  static CDlgNewCommentIE* Open(const CString& StrTitleS, const CString& StrTitleT, const CString& StrUrl,
                                const CRect& rc);

  bool UiNotifyUpdate() override;
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { DestroyWindow(); }
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override;
  void MakeOrLoad(int cx, int cy);
  void ApplyLanguage();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

  CString m_StrUrl, m_StrTitleS, m_StrTitleT;
  std::unique_ptr<CWndCef> m_pCef;
};

class CDlgTodayCommentIE : public CDialogEx, public IUiNotifyMsg {
 public:
  enum { IDD = 573, kBrowserId = 7506 };
  CDlgTodayCommentIE();
  ~CDlgTodayCommentIE() override;
  // The shown title is the language table's text for the title; a title the
  // table does not hold is shown as it is.
  void SetTexts(const CString& StrTitle, const CString& StrUrl);
  void MakeBrowser(int cx, int cy, Gdiplus::Color clrBack);
  CWndCef* GetBrowser() const { return m_pCef.get(); }
  const CString& GetShownTitle() const { return m_StrShownTitle; }
  const CString& GetUrl() const { return m_StrUrl; }
  // Modal use (the advertisement's pages): the browser is made as it opens.
  void SetModalBackColor(Gdiplus::Color clr) { m_clrModal = clr; m_bModalBrowser = true; }

  bool UiNotifyUpdate() override;
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;
  int GetBorderWidth() const { return m_iBorderWidth; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CWndCef> m_pCef;
  CString m_StrUrl, m_StrShownTitle, m_StrTitle;
  Gdiplus::Color m_clrModal{0xFF1E2428};
  bool m_bModalBrowser = false;
};
// The shared browser window (made at first use, no parent); the work-area
// one is a second shared window with background 0x282223.
void ShowTodayCommentIE(const CString& StrTitle, const CString& StrUrl, const CRect& rc, int bClose, DWORD dwBackColor);
void ShowTodayCommentIEInWorkArea(const CString& StrTitle, const CString& StrUrl, int bClose);
CDlgTodayCommentIE* GetTodayCommentIE(bool bWorkArea);
void DestroyTodayCommentIE();

class CDlgIE : public CDialogEx {
 public:
  enum { IDD = 522, kBrowserId = 9878, kTextId = 1167 };
  CDlgIE();
  void SetContent(const CString& StrTitle, const CString& StrUrl, const CString& StrText);
  // The text through the prompt box; then the control, when given, focused with all its text selected.
  static void PromptAndSelect(const CString& StrText, CWnd* pControl);
  CWndCef& GetBrowser() { return m_wndCef; }
  COleRichEditCtrl& GetTextPane() { return m_wndText; }
  // The link under a character position of the text pane clicked (tests and the pane's notification).
  bool OpenLinkAt(LONG cpMin, LONG cpMax);

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override { DestroyWindow(); }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void Layout();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  CString m_StrTitle, m_StrUrl, m_StrText;
  CWndCef m_wndCef;
  COleRichEditCtrl m_wndText;
};
// The shared notice window: a page when the address is given, else the text.
void ShowDlgIE(const CString& StrTitle, const CString& StrUrl, const CString& StrText);
CDlgIE* GetDlgIE();
void DestroyDlgIE();
