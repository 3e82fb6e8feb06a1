// The phase-sort parameters dialog "阶段排行" (521): the date range, the
// order, the adjustment and the block of a phase-sort run, on a copy of given
// parameters or on the saved defaults (section "DlgPhaseSortSetting" of the
// small-settings file). UI thread only.
#pragma once

#include "DialogEx.h"
#include "PhaseSortParam.h"

class CDlgPhaseSort : public CDialogEx {
 public:
  enum { IDD = 521 };
  static constexpr int kIdStart = 1346, kIdEnd = 1347, kIdPreWeight = 1431, kIdBlocks = 1432;
  static constexpr int kIdClasses = 1429, kIdNormal = 1430;

  explicit CDlgPhaseSort(CWnd* pParent = nullptr);

  // With pIn a copy of it, without one the saved defaults; 1 and the result on OK.
  static int EditPhaseSortParam(T_PhaseSortParam& Out, const T_PhaseSortParam* pIn);
  static T_PhaseSortParam& GetDefaultPhaseSortParam(T_PhaseSortParam& Out);
  // The saved defaults, read once per process; false until read.
  static T_PhaseSortParam& Defaults();
  static int& DefaultsLoaded();
  static void LoadDefaults();
  static void SaveDefaults();

  BOOL OnInitDialog() override;
  void OnOK() override;

  T_PhaseSortParam m_Param;
  int m_bEditDefaults = 0;

 protected:
  afx_msg void OnClasses() { FillBlocks(false); }
  afx_msg void OnNormal() { FillBlocks(true); }
  DECLARE_MESSAGE_MAP()

 private:
  void FillBlocks(bool bNormal);
};
