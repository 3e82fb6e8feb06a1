// Custom screening (dialog 870, "定制选股"): conditions over the quote and
// finance fields, a range and the user block that receives the result; the
// run goes on the bar selection's worker, which reports through messages
// 4005-4008. Condition lists are kept in ".cus" scheme files. Modal, UI thread.
#pragma once

#include <string>

#include "BarSelectStock.h"
#include "BlockConfig.h"
#include "ComboTree.h"
#include "DialogEx.h"
#include "ListView.h"
#include "NumEdit.h"
#include "PieChartCtrl.h"

namespace customscheme {
// The scheme file's text (conditions newest first).
CString Write(const CArray<T_BSSCell>& aCells);
// The conditions of a scheme file's bytes, in file order; a row naming an
// unknown field or operator is left out (counted in *piRejected). False for
// a text that is no XML or lacks the condition list.
bool Read(const std::string& Bytes, CArray<T_BSSCell>& aCells, int* piRejected = nullptr);
}  // namespace customscheme

class CDlgCustomSockPt : public CDialogEx, public ISelectStockNotify {
 public:
  enum : UINT {
    IDD = 870,
    kIdLeft = 875,
    kIdOperator = 872,
    kIdModeValue = 1375,
    kIdModeItem = 879,
    kIdValue = 1228,
    kIdUnit = 1377,
    kIdRight = 890,
    kIdRightPlace = 889,
    kIdLogic = 876,
    kIdAdd = 1104,
    kIdDelete = 1029,
    kIdModify = 1138,
    kIdSave = 1016,
    kIdLoad = 878,
    kIdList = 1220,
    kIdRangeName = 881,
    kIdChooseRange = 882,
    kIdTargetName = 884,
    kIdChooseTarget = 1314,
    kIdProgress = 1366,
    kIdProgressText = 888,
    kIdTotal = 1373,
    kIdSelected = 1374,
    kIdRun = 1240,
    kMsgFinished = 4005,
    kMsgStarted = 4006,
    kMsgStopped = 4007,
    kMsgProgress = 4008,
  };

  explicit CDlgCustomSockPt(CWnd* pParent = nullptr);
  ~CDlgCustomSockPt() override;

  // ISelectStockNotify (the worker's thread): each only posts.
  void OnSelectStockResult() override;
  void OnSelectStockStart() override;
  void OnSelectStockStop(const CString& StrText) override;
  void OnSelectStockProgress(int iProcessed, int iTotal, int iFound) override;

  const CArray<T_BSSCell>& GetConditions() const { return m_aCells; }
  CListCtrl& GetList() { return m_List; }
  bool IsRunning() const { return m_bRunning != 0; }
  // The editors' choice as the pickers would set it.
  void ChooseLeft(int iItemId);
  void ChooseRight(int iItemId);
  void SetRange(const CString& StrName, const CArray<CMerch*, CMerch*>& aMerchs);
  void SetTarget(const T_Block& Block);
  // The scheme file of a path (the file dialogs' part left out).
  bool SaveScheme(const CString& StrPath);
  void LoadScheme(const CString& StrPath);
  CString GetProgressText() const { return m_StrProgress; }
  int GetSelectedCount() const { return m_iSelected; }
  int GetTotalCount() const { return m_iTotal; }

  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnModify();
  afx_msg void OnSave();
  afx_msg void OnLoad();
  afx_msg void OnChooseRange();
  afx_msg void OnChooseTarget();
  afx_msg void OnRun();
  afx_msg void OnModeChanged();
  afx_msg LRESULT OnFinished(WPARAM, LPARAM);
  afx_msg LRESULT OnStarted(WPARAM, LPARAM);
  afx_msg LRESULT OnStopped(WPARAM, LPARAM);
  afx_msg LRESULT OnProgressMsg(WPARAM wParam, LPARAM lParam);
  void OnRowClicked();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  const T_BssItem* Item(int iId) const;
  const T_BssItem* PickerItem(ComboTree& Picker);
  CString PathOf(const T_BssItem& Item) const;
  CString RowText(const T_BSSCell& Cell, const CString& StrValue) const;
  bool TakeCell(T_BSSCell& Cell, CString& StrValue);
  CString LogicText(int iLogic) const;
  void RebuildList();
  void UpdateStates();
  void ShowCounts();
  int SelectedRow() const;

  ComboTree m_Left, m_Right;
  CNumberEditEx m_Value;
  CListCtrl m_List;
  CTextProgressCtrl m_Progress;
  CArray<T_BSSCell> m_aCells;  // index 0 the newest
  CArray<CMerch*, CMerch*> m_aRange;
  T_Block m_Target;
  int m_iRangeTab = -1, m_iRangeId = -1;
  CString m_StrRangeName;
  CBarSelectStock m_Selection;
  int m_bRunning = 0;
  int m_iMode = 0;
  int m_iSelected = 0, m_iTotal = 0;
  CString m_StrProgress;
};
