// The market-profile parameter strip (template 335), a child at the top of
// a profile view: the slice period, the price interval, the volume range
// and, for minute data, the days loaded and merged. It keeps nothing of its
// own: each change goes to its owner's callbacks, and the owner pushes its
// values back. And the window "四度空间" (template 809) that shows one
// market-profile view for one merch. UI thread only.
#pragma once

#include "DialogEx.h"
#include "DlgMarketProfileNotify.h"
#include "IoViewBase.h"

class CMerch;

class CDlgMarketProfile : public CDialog {
 public:
  enum { IDD = 335 };
  static constexpr int kIdPeriod = 1047, kIdDays = 1874, kIdMerge = 1876, kIdInterval = 1209, kIdVolume = 1210;
  static constexpr int kIdSetInterval = 1851, kIdSetVolume = 1852, kIdHelp = 1854, kIdTitle = 1853;

  explicit CDlgMarketProfile(CWnd* pParent = nullptr);

  void SetNotify(CDlgMarketProfileNotify* pNotify, int bMinuteMode);
  void SetPriceInterval(float fInterval);
  void SelectPeriod(int iPeriod);
  void SetVolumeRangePercent(int iPercent);
  void SelectMergeDays(int iDays);
  void SetMerchName(const CString& StrName);
  void UpdateTexts();
  // The help text of the mode (lines joined by CR LF).
  CString HelpText() const;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override {}
  void OnCancel() override {}
  void PostNcDestroy() override;

  int m_iPeriod = 0;
  int m_bMinuteMode = 0;
  CDlgMarketProfileNotify* m_pNotify = nullptr;
  COLORREF m_clrBack = 0;
  COLORREF m_clrTitleBack = 0, m_clrText = 0;
  float m_fPriceInterval = 0.f;
  int m_iVolumeRange = 0;
  CString m_StrMerchName;

 protected:
  afx_msg void OnPeriodChanged();
  afx_msg void OnDaysChanged();
  afx_msg void OnMergeChanged();
  afx_msg void OnSetInterval();
  afx_msg void OnSetVolume();
  afx_msg void OnHelp();
  afx_msg void OnPaint();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  int SelectedData(int iCombo) const;
  bool ReadControls();
  CBrush m_Brush;
};

class CDlgMarketProfileContainer : public CDialogEx {
  DECLARE_DYNCREATE(CDlgMarketProfileContainer)

 public:
  enum { IDD = 809 };
  static constexpr int kIdView = 360;

  explicit CDlgMarketProfileContainer(CWnd* pParent = nullptr);
  ~CDlgMarketProfileContainer() override;

  // The modal window for the merch, or for "00001" of market 2002 when the
  // merch is none of that market; 2 when there is no merch at all.
  static INT_PTR ShowForMerch(CMerch* pMerch);

  BOOL OnInitDialog() override;

  CIoViewBase* m_pView = nullptr;  // the registry's class of view 33384
  CMerch* m_pMerch = nullptr;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
