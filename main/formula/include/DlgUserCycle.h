// The user cycle dialogs: the one-line length of the user-minutes (kind 6)
// or user-days (kind 7) period for a K-line view, the cycle picker with its
// image buttons, and the usable-cycle mask of a formula.
#pragma once

#include <map>
#include <memory>

#include "DialogEx.h"
#include "GdiPlus.h"
#include "NCButton.h"

class CDlgMenuUserCycleSet : public CDialogEx {
 public:
  enum { IDD = 706 };
  static constexpr int kIdOk = 1478;
  static constexpr int kIdEdit = 1660;
  static constexpr int kIdCaption = 1658;
  static constexpr int kIdRange = 1659;

  explicit CDlgMenuUserCycleSet(CWnd* pParent = nullptr);
  // The view the value goes to, the kind and the current value.
  void SetOwner(CWnd* pOwner, int iKind, unsigned int uiValue);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CWnd* m_pOwner = nullptr;
  int m_iKind = 7;
  unsigned int m_uiValue = 1;
  CString m_StrCaption;
  CString m_StrRange;

 protected:
  afx_msg void OnBtnOk() { OnOK(); }
  DECLARE_MESSAGE_MAP()
};

class CDlgUserCycleSet : public CDialog {
 public:
  enum { IDD = 410 };
  static constexpr int kIdEdit = 4900;
  static constexpr int kIdLabel = 1295;
  static constexpr int kIdOk = 1478;
  static constexpr int kFirstButton = 5000;
  static constexpr int kButtonCount = 14;

  explicit CDlgUserCycleSet(CWnd* pParent = nullptr);
  ~CDlgUserCycleSet() override;

  void SetCycleKind(int iKind);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Applies the row of a button (5000-5013): value, kind, label, edit.
  void OnCycleButton(int iId);
  void InitSelection();

  // The last value applied through the picker (minutes; day counts as whole
  // days of minutes), process-wide as the frame keeps it.
  static int GetStoredValue() { return s_iStoredValue; }
  static void SetStoredValue(int iValue) { s_iStoredValue = iValue; }

  CWnd* m_pOwner = nullptr;
  std::map<int, CNCButton> m_mapButtons;
  std::map<int, CString> m_mapNames;
  CEdit m_Edit;
  CFont m_Font;
  CString m_StrLabel;
  unsigned int m_uiValue = 0;
  int m_iKind = 6;
  int m_iHover = -1;
  Gdiplus::Image* m_pBkImage = nullptr;
  Gdiplus::Image* m_pBtnImage = nullptr;

 protected:
  afx_msg void OnPaint();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnEditKillFocus();
  afx_msg void OnBtnOk() { OnOK(); }
  afx_msg void OnDestroy();
  int ButtonAt(CPoint pt);
  void Refresh();
  DECLARE_MESSAGE_MAP()

 private:
  CBrush m_brStatic;
  bool m_bTracking = false;
  static inline int s_iStoredValue = 0;
};

class CDlgSelectZQ : public CDialogEx {
 public:
  enum { IDD = 131 };
  static constexpr int kIdAll = 1129;
  static constexpr int kIdNone = 1130;

  explicit CDlgSelectZQ(CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  unsigned long m_dwMask = 0;  // in and out
  int m_aCheck[16] = {};

  // The mask bit and box of each cycle; the last two boxes are hidden.
  struct T_Box {
    DWORD m_dwBit;
    int m_iId;
  };
  static const T_Box* Boxes();
  static constexpr int kBoxCount = 16;
  static constexpr int kVisibleBoxCount = 14;

 protected:
  afx_msg void OnAll();
  afx_msg void OnNone();
  DECLARE_MESSAGE_MAP()
};

// The K-line view's cycle dialog as the charts reach it: false when cancelled.
bool RunKLineUserCycleDialog(CWnd* pOwner, int iKind, int iValue);
