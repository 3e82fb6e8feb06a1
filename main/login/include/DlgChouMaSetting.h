// The chip-distribution settings (template 516): the decay coefficient, the
// cost algorithm, the default turnover and the periods of the far and near
// cost tabs, edited on a copy of the program-wide parameters and handed back
// on OK. UI thread; one modal run.
#pragma once

#include <vector>

#include "AfxCtrl.h"
#include "DialogEx.h"
#include "TabCtrl.h"

// The chip view's parameters, one set for the whole program.
struct T_ChouMaParam {
  float fDecay = 1.0f;              // historical turnover decay coefficient
  int32_t iAlgorithm = 0;           // 0 average, 1 triangular distribution
  float fDefaultTurnover = 0.003f;  // a fraction, for merchs without float-share data
  int32_t iFourth = 600;            // kept as it is by the dialog
  std::vector<int32_t> aFarPeriods{0, 5, 10, 20, 30, 60, 100};
  std::vector<int32_t> aNearPeriods{0, 5, 10, 20, 30, 60, 100};
};
const T_ChouMaParam& GetChouMaParam();
void SetChouMaParam(const T_ChouMaParam& Param);
// Installed by the chip views' library: the one read of the user's file on
// the first GetChouMaParam, and what follows each SetChouMaParam (the views
// recompute, the file is written).
struct T_ChouMaParamHooks {
  void (*pfnLoad)(T_ChouMaParam& Param) = nullptr;
  void (*pfnChanged)(const T_ChouMaParam& Param) = nullptr;
};
void SetChouMaParamHooks(const T_ChouMaParamHooks& Hooks);

enum : UINT { IDD_CHOUMA_SETTING = 516 };

class CDlgChouMaSetting : public CDialogEx {
 public:
  static constexpr int kMinPeriod = 1, kMaxPeriod = 600;
  explicit CDlgChouMaSetting(CWnd* pParent = nullptr);
  const T_ChouMaParam& GetParam() const { return m_Param; }
  // The list of the current tab.
  std::vector<int32_t>& CurrentPeriods() {
    return m_TabCtrl.GetCurSel() == 1 ? m_Param.aNearPeriods : m_Param.aFarPeriods;
  }
  void SelectTab(int iTab);

  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);

  CListBox m_ListPeriods;
  CTabCtrl m_TabCtrl;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  void Refuse(UINT nEdit, const CString& StrText);
  T_ChouMaParam m_Param;
};

// Shows the dialog with the main frame as parent; on OK stores its parameters
// and returns 1, else 0.
int RunChouMaSetting();

// Inserts a period before the first greater one, leaves the list alone when
// it is there already, else appends it.
void InsertChouMaPeriod(std::vector<int32_t>& aPeriods, int32_t iPeriod);
