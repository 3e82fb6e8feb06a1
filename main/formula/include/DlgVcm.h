// The VCM watch: "今日vcm关注", a child of the main frame with a header that
// describes the current merch's volatility-control window and, under a fold
// button, the watched merchs with a window today (active windows in red; with
// no merch of the user's own in the list, the market's merchs that take part
// in VCM);
// and its settings dialog, the watch list itself. The list, its states and
// the windows belong to the data centre. UI thread only.
#pragma once

#include "DialogEx.h"
#include "GridCtrl.h"
#include "XScrollBar.h"

class CMerch;
class CAbsCenterManager;

class CDlgVcm : public CDialogEx {
 public:
  enum { IDD = 748 };
  static constexpr int kIdHeader = 1163, kIdFold = 1129, kIdGrid = 0x20200, kIdScroll = 12345;
  static constexpr UINT_PTR kTimerExpire = 123456;
  static constexpr int kListRows = 10;

  explicit CDlgVcm(CWnd* pParent = nullptr);
  ~CDlgVcm() override;

  // Creates the one watch dialog when needed; with a merch it becomes the
  // current one, without one the list is refilled and shown.
  static void ShowVcmDialog(CMerch* pMerch);
  static void RefreshVcm();
  static CDlgVcm* GetVcmDialog();
  void SetVcmMerch(CMerch* pMerch);
  void FillVcmList();
  // The server time's VCM rows turn black once their window ended.
  void ExpireRows();
  void OnFold();

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CGridCtrl m_Grid;
  CXScrollBar m_XSBVert;
  int m_bListShown = 0;
  CRect m_RectHeader{0, 0, 0, 0};
  int m_iListHeight = 0;
  int m_iRowHeight = 0;
  LOGFONTW m_LogFont{};
  CFont m_FontBold;
  CMerch* m_pMerch = nullptr;

 protected:
  afx_msg void OnTimer(UINT_PTR nId);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnClose();
  afx_msg void OnFoldClicked() { OnFold(); }
  DECLARE_MESSAGE_MAP()

 private:
  void Layout(bool bResize);
  void DrawHeader(CDC& dc);
  void RedrawHeader();
  CAbsCenterManager* Center() const;
  // The enabled watched merchs' quotes (their windows) kept by the data
  // centre: attended with their pushes, the first prices asked for.
  void AttendWatched();
  // Enabled watched merchs that have a quote (the list is filled again when it changes).
  int QuotedWatched() const;
  int m_iQuotedWatched = -1;
};

class CDlgVcmSetting : public CDialogEx {
  DECLARE_DYNCREATE(CDlgVcmSetting)

 public:
  enum { IDD = 746 };
  static constexpr int kIdGrid = 4660, kIdScroll = 12345;

  explicit CDlgVcmSetting(CWnd* pParent = nullptr);
  ~CDlgVcmSetting() override;

  void FillList();
  // The right-click menu's command on a row's merch (63072 state, 63073
  // add, 63074 remove); false when nothing changed.
  bool OnMerchCommand(CMerch* pMerch, UINT nCommand);

  BOOL OnInitDialog() override;

  CGridCtrl m_Grid;
  CXScrollBar m_XSBVert;
  LOGFONTW* m_pLogFont = nullptr;
  int m_iRowHeight = 0;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGridRClick(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  CAbsCenterManager* Center() const;
};
