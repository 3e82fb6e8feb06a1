// The adjustment of one user drawing (template 313): the times and values of
// its start, end and extra anchors, picked among the chart's node times and
// kept within the region's value range. IDOK means the line was changed in
// place. UI thread; one modal run.
#pragma once

#include "AfxCtrl.h"
#include "DialogEx.h"

class CSelfDrawNode;
class T_MerchNodeUserData;

enum : UINT { IDD_SELFDRAW_SETTING = 313 };

class CDialogSDSetting : public CDialogEx {
 public:
  // The line and the merch data are the chart's and stay so.
  CDialogSDSetting(CSelfDrawNode* pNode, T_MerchNodeUserData* pData, double fLowest, double fHighest,
                   CWnd* pParent = nullptr);

  // Which anchors a line kind has: 1 start only, 2 start and end, 3 all three.
  static int AnchorCount(int iKind);
  bool IsEndEnabled() const { return m_bEndEnabled; }
  bool IsExtraEnabled() const { return m_bExtraEnabled; }

  CComboBox m_ComboStart, m_ComboEnd, m_ComboExtra;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnSelChangeStart();
  afx_msg void OnSelChangeEnd();
  afx_msg void OnSelChangeExtra();
  DECLARE_MESSAGE_MAP()

 private:
  // Fills a time combo with the node times; selects the node at uiTime (item 0 when none).
  int FillTimes(CComboBox& Combo, uint32_t uiTime);
  float Clamped(float fValue) const;
  int NodeCount() const;
  uint32_t NodeTime(int iIndex) const;

  CSelfDrawNode* m_pNode;
  T_MerchNodeUserData* m_pData;
  double m_fLowest, m_fHighest;
  float m_fStart = 0.f, m_fEnd = 0.f, m_fExtra = 0.f;
  int m_iStart = 0, m_iEnd = 0, m_iExtra = 0;
  bool m_bEndEnabled = true, m_bExtraEnabled = true;
};
