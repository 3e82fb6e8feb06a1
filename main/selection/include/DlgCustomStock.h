// The simpler custom screen (dialog 523, "定制选股"): report fields and
// indicator values compared with constants, all joined by AND or by OR, over
// chosen merchs, on the selection centre's worker; the merchs that pass go
// into a user block. One condition is edited in dialog 524. Modal, UI thread.
#pragma once

#include <memory>
#include <set>

#include "BlockConfig.h"
#include "DialogEx.h"
#include "ImageList.h"
#include "ListView.h"
#include "PieChartCtrl.h"
#include "SelectStockCenter.h"

class CDlgCustomCondition : public CDialogEx {
 public:
  enum : UINT { IDD = 524, kIdName = 1322, kIdCompare = 1376, kIdValue = 1209, kIdUnit = 1377 };
  explicit CDlgCustomCondition(CWnd* pParent = nullptr);
  // 1 add, 0 modify.
  int m_iMode = 1;
  T_CustomSelectItem m_Cell;
  CString m_StrName, m_StrUnit;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CDlgCustomStock : public CDialogEx {
 public:
  enum : UINT {
    IDD = 523,
    kIdPage0 = 1375,
    kIdPage1 = 1261,
    kIdPage2 = 1262,
    kIdFields = 1372,
    kIdConditions = 1220,
    kIdAdd = 1104,
    kIdModify = 1138,
    kIdDelete = 1029,
    kIdMerchs = 1371,
    kIdChooseMerchs = 1312,
    kIdClearMerchs = 1313,
    kIdAnd = 1232,
    kIdOr = 1233,
    kIdMerchCount = 1373,
    kIdSelectedCount = 1374,
    kIdProgress = 1366,
    kIdChooseTarget = 1314,
    kIdRun = 1240,
  };

  explicit CDlgCustomStock(CWnd* pParent = nullptr);
  ~CDlgCustomStock() override;

  const CArray<T_CustomSelectItem>& GetConditions() const { return m_aCells; }
  const std::set<CMerch*>& GetMerchs() const { return m_setMerchs; }
  void AddMerchs(const std::vector<CMerch*>& aMerchs);
  void SetTarget(const T_Block& Block) { m_Target = Block; }
  // The add step for the selected field with the condition editor's answer given.
  void AddCondition(const T_CustomSelectItem& Cell);
  void ShowPage(int iPage);
  bool IsRunning() const { return m_bRunning != 0; }
  int GetSelectedCount() const { return m_iSelected; }

  afx_msg void OnPage(UINT nId);
  afx_msg void OnAdd();
  afx_msg void OnModify();
  afx_msg void OnDelete();
  afx_msg void OnChooseMerchs();
  afx_msg void OnClearMerchs();
  afx_msg void OnChooseTarget();
  afx_msg void OnRun();
  afx_msg LRESULT OnCenter(WPARAM wParam, LPARAM lParam);
  afx_msg void OnClose();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnClose(); }
  void OnCancel() override { OnClose(); }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  void FillConditions();
  void FillMerchs();
  void ShowCounts();
  bool StopStep();
  int SelectedCondition() const;

  CListCtrl m_Fields;
  CImageList m_Images;
  CTextProgressCtrl m_Progress;
  std::set<CMerch*> m_setMerchs;
  CArray<T_CustomSelectItem> m_aCells;
  T_Block m_Target;
  std::unique_ptr<CSelectStockCenter> m_pCenter;
  int m_bRunning = 0;
  int m_iPage = 1;
  int m_iSelected = 0;
};
