// Condition screening (dialog 331, "条件选股"): condition formulas of the
// library with their own parameter values, a K-line period, a range of
// merchs (a market or a block) and the user block that receives the result;
// the run goes on the selection centre's worker, whose progress comes back
// as message 0x800. Named schemes of the dialog's values live in the user's
// "sel_stock.xml". Modal, UI thread.
//
// During a run the conditions are the worker's: adding, deleting and
// updating them and the parameter edits are disabled until the run ends.
#pragma once

#include <memory>
#include <set>

#include "BlockConfig.h"
#include "DateTimeCtrl.h"
#include "DialogEx.h"
#include "GmtTime.h"
#include "PieChartCtrl.h"
#include "SelStockScheme.h"

class CFormulaLib;
class CFormularContent;
class CMerch;
class CSelectStockCenter;

class CDlgChooseStock : public CDialogEx {
 public:
  enum : UINT {
    IDD = 331,
    kMsgProgress = 0x800,
    kIdGroups = 1160,
    kIdFormulas = 848,
    kIdUsage = 1129,
    kIdPage1 = 1362,  // ... 1365
    kIdParamDesc1 = 1358,  // ... 1361
    kIdParamNote1 = 1367,  // ... 1370
    kIdPeriod = 1242,
    kIdAddCondition = 1104,
    kIdDeleteCondition = 1029,
    kIdUpdateCondition = 861,
    kIdAnd = 1232,
    kIdOr = 1233,
    kIdConditions = 1220,
    kIdChooseRange = 1312,
    kIdRangeName = 852,
    kIdChooseTarget = 1239,
    kIdTargetName = 851,
    kIdMerchCount = 1237,
    kIdSelectedCount = 1238,
    kIdAdvanced = 853,
    kIdRecentLabel = 1889,
    kIdSignalCount = 850,
    kIdRecentUnit = 1890,
    kIdDateMode = 857,
    kIdRecentMode = 858,
    kIdFromLabel = 1885,
    kIdBegin = 1346,
    kIdToLabel = 1886,
    kIdEnd = 1347,
    kIdProgressLabel = 864,
    kIdProgress = 1366,
    kIdRun = 1240,
    kIdLoadScheme = 854,
    kIdDeleteScheme = 855,
    kIdSaveScheme = 863,
    kIdSaveSchemeAs = 862,
  };
  static const UINT kValueEdits[4];
  static constexpr COLORREF kBarColour = 9575169;

  struct T_Period {
    const char16_t* pszName;
    const char16_t* pszKey;
    int iInterval;
  };
  static const T_Period kPeriods[10];

  explicit CDlgChooseStock(CWnd* pParent = nullptr);
  ~CDlgChooseStock() override;

  // The first refusal of the dialog's values before a run or a save, empty
  // when they may be used.
  CString Validate() const;
  // The pending parameter values into a formula; false (with the message
  // shown) at the first value outside its parameter's range.
  bool ApplyPendingValues(CFormularContent* pFormula);

  // Scheme operations (the buttons' work without their menus and questions).
  void SaveSchemeUnder(const CString& StrName);
  void ApplyScheme(const CString& StrName);
  bool DeleteScheme(const CString& StrName);
  const CSelStockSchemeMap& GetSchemes() const { return m_mapSchemes; }
  CString GetCurrentScheme() const { return m_StrCurrentScheme; }
  // Schemes as a menu gives them: the menu's command (1, 2 ...) by name.
  CString SchemeOfCommand(int iCommand) const;

  // The range and the target block as their dialogs would set them.
  void SetRange(const CString& StrName, int iId, const CArray<CMerch*, CMerch*>& aMerchs);
  void SetTarget(const T_Block& Block);

  bool IsRunning() const { return m_bRunning != 0; }
  const std::vector<CFormularContent*>& GetConditions() const { return m_aConditions; }
  CFormularContent* GetCurrentFormula() const { return m_pCurFormula; }
  int GetSelectedCount() const { return m_iSelectedCount; }
  int GetPeriodIndex() const { return m_iPeriodIndex; }
  int GetAndFlag() const { return m_iAnd; }
  int GetDateFlag() const { return m_iDateRange; }
  int GetSignalCount() const { return m_iSignalCount; }
  CGmtTime GetBegin() const { return m_Begin; }
  CGmtTime GetEnd() const { return m_End; }
  const std::set<CMerch*>& GetRange() const { return m_setRange; }
  CString GetRangeName() const { return m_StrRangeName; }
  CString GetTargetName() const { return m_StrTargetName; }
  CTextProgressCtrl& GetProgress() { return m_Progress; }

  afx_msg void OnGroupChanged();
  afx_msg void OnFormulaChanged();
  afx_msg void OnConditionChanged();
  afx_msg void OnUsage();
  afx_msg void OnAddCondition();
  afx_msg void OnDeleteCondition();
  afx_msg void OnUpdateCondition();
  afx_msg void OnAnd();
  afx_msg void OnOr();
  afx_msg void OnChooseRange();
  // The refusal of a run without its target block.
  static CString TargetRefusal();
  afx_msg void OnChooseTarget();
  afx_msg void OnAdvanced();
  afx_msg void OnPeriodChanged();
  afx_msg void OnDateMode();
  afx_msg void OnRecentMode();
  afx_msg void OnRun();
  afx_msg void OnLoadScheme();
  afx_msg void OnDeleteSchemeMenu();
  afx_msg void OnSaveScheme();
  afx_msg void OnSaveSchemeAs();
  afx_msg void OnPage(UINT nId);
  afx_msg void OnValueChanged(UINT nId);
  afx_msg void OnSignalCountChanged();
  afx_msg LRESULT OnProgressMsg(WPARAM wParam, LPARAM lParam);
  afx_msg void OnClose();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  DECLARE_MESSAGE_MAP()

 private:
  void ResetProgress();
  void FillGroups();
  void FillFormulas();
  void FillPeriods();
  void ShowParams(int iPage);
  void ClearPending();
  void ShowValues();
  void ShowNames();
  void ShowPeriodControls();
  void ChooseDateMode(bool bDate);
  // The values of the edits and pickers into the members; false when unreadable.
  bool TakeValues();
  // The stop step of Return, Escape and close: true when no run is left.
  bool StopStep();
  void EnableForRun(bool bRunning);
  void ReadSchemeFile();
  void WriteSchemeFile();
  CString SchemePath() const;
  int ShowSchemeMenu(UINT nButton, bool bCheckCurrent);
  CString SelectedConditionText(CFormularContent* f) const;
  CFormularContent* ShownSource() const;
  void RefillConditions();

  int m_bApplying = 0;
  CString m_StrCurrentScheme;
  int m_bRunning = 0;
  CFormulaLib* m_pLib = nullptr;
  std::unique_ptr<CSelectStockCenter> m_pCenter;
  CFormularContent* m_pCurFormula = nullptr;
  int m_iPeriodIndex = 1;
  int m_iAnd = 1;
  int m_iDateRange = 0;
  T_Block m_Target;
  int m_iRangeId = -1;
  float m_afPending[16] = {};
  std::set<CMerch*> m_setRange;
  std::vector<CFormularContent*> m_aConditions;  // owned copies
  CSelStockSchemeMap m_mapSchemes;
  std::map<int, CString> m_mapGroupRows;
  int m_iMerchCount = 0;
  int m_iSelectedCount = 0;
  int m_iSignalCount = 5;
  CString m_StrRangeName;
  CString m_StrTargetName;
  CGmtTime m_Begin;
  CGmtTime m_End;
  int m_iPage = 0;
  bool m_bShowingValues = false;

  CTextProgressCtrl m_Progress;
  CDateTimeCtrl m_BeginPicker;
  CDateTimeCtrl m_EndPicker;
};
