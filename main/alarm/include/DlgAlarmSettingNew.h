// The alarm settings panel (539), a child of the alarm pop-up: the merch
// page (price and percent conditions per merch and the arbitrage alarms),
// the formula page (condition formulas per user block) and the prompt page
// (sound, pop-up, status-bar reminder). Every change goes to the alarm
// centre and is saved at once. UI thread only.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "AlarmCenterNew.h"
#include "ViewDataListner.h"

#include "AfxWin.h"

class CAbsCenterManager;
class CFormularContent;
class CMerch;
class CNewMenu;
struct T_Block;

class CDlgAlarmSettingNew : public CDialog, public CViewDataListner {
 public:
  enum : UINT {
    IDD = 539,
    kIdMerchPage = 1260,
    kIdFormulaPage = 1261,
    kIdPromptPage = 1262,
    kIdNoSound = 1263,
    kIdSystemSound = 1264,
    kIdCustomSound = 1265,
    kIdPopup = 1133,
    kIdStatusBar = 1134,
    kIdMerchList = 1153,
    kIdFormulaList = 1156,
    kIdAdd = 1104,
    kIdDelete = 1029,
    kIdModify = 1138,
    kIdClearList = 1132,
  };
  // Menu commands of the formula page: disjoint ranges.
  enum : UINT {
    kCmdFirst = 55700,
    kCmdBlock = 55701,  // + index, 50 blocks
    kMaxMenuBlocks = 50,
    kCmdFormula = 55751,  // + number, 250 formulas
    kMaxMenuFormulas = 250,
    kCmdCycle = 56001,  // + cycle
    kCmdLast = 56101,
  };

  explicit CDlgAlarmSettingNew(CWnd* pParent = nullptr);
  ~CDlgAlarmSettingNew() override;

  void SetAlarmCenter(CAlarmCenterNew* pAlarmCenter) { m_pAlarmCenter = pAlarmCenter; }
  CAlarmCenterNew* GetAlarmCenter() const { return m_pAlarmCenter; }

  void RefreshAlarmLists();
  void FillAlarmLists(int iWhich);
  void OnLanguageChanged();
  void OnRealtimePrice(const CRealtimePrice& Price, long lParam1, long lParam2, bool bFlag) override;

  void ShowPage(int iPage);
  int GetPage() const { return m_iPage; }
  void ApplyAlarmType();
  void SetControlsFromAlarmType(int iType);
  int GetAlarmTypeFromControls(int iSoundChoice);
  void DeleteSelectedItem();
  void ClearAlarms();
  void OnChooseCustomSound();
  void OnClickMerchList(int iRow, int iColumn);
  void AddMerchByCode();

  // formula page
  void OnClickFormulaList(int iRow, int iColumn);
  void ToggleFormulaAlarmState();
  void EditFormulaParameters(int iRow);
  void OnFormulaMenuCommand(UINT nId);
  bool AddPendingBlock(T_Block* pBlock);
  void RemovePendingBlock(T_Block* pBlock);
  // The menu a click on the formula list opens (column 0 of the add row,
  // columns 1 and 3); false when it opens none.
  bool BuildFormulaMenu(int iRow, int iColumn, CNewMenu& Menu);

  static CString GetMerchColumnTitle(int iColumn);
  static CString GetCycleName(int iCycle);
  CListCtrl& GetMerchList() { return m_MerchList; }
  CListCtrl& GetFormulaList() { return m_FormulaList; }
  const std::vector<CMerch*>& GetPendingMerchs() const { return m_aPendingMerchs; }
  const std::vector<T_Block*>& GetPendingBlocks() const { return m_aPendingBlocks; }

  // Tests stand in for the modal steps: the field dialog (mode, label, value
  // in; OK and the value or merch out), the formula editor (the set, edited
  // in place; OK), the sound-file choice (OK and the path), the menu (the
  // command chosen, 0 for none).
  struct T_Runners {
    std::function<bool(int iMode, const CString& StrLabel, float& fValue, CMerch*& pMerch)> fnField;
    std::function<bool(std::set<CFormularContent*, T_FormularNameLess>& Formulars)> fnFormulas;
    std::function<bool(CString& StrPath)> fnSoundFile;
    std::function<UINT(CMenu& Menu)> fnMenu;
  };
  static void SetRunners(const T_Runners& Runners) { s_Runners = Runners; }

  int32_t m_iSoundChoice = 3;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // What a merch-list row holds: a merch (alarmed or pending), a model's
  // alarm (by a copy of the model), or nothing (the add row).
  struct T_MerchRow {
    CMerch* m_pMerch = nullptr;
    bool m_bArbitrage = false;
    CArbitrage m_Arbitrage;
  };
  void InsertColumns();
  void FillMerchAlarmList();
  void FillFormulaAlarmList();
  void SelectRow(CListCtrl& List, int iRow);
  int FirstSelected(CListCtrl& List) const;
  bool RowHasAlarmMerch(CMerch* pMerch) const;
  T_Block* RowBlock(int iRow);
  CString PrevCloseText(CMerch* pMerch) const;
  bool RunField(int iMode, const CString& StrLabel, float& fValue, CMerch*& pMerch);
  int Box(const CString& StrText, UINT uType);
  void Save();

  CAlarmCenterNew* m_pAlarmCenter = nullptr;
  CAbsCenterManager* m_pDataCenter = nullptr;
  std::vector<CMerch*> m_aPendingMerchs;
  std::vector<T_Block*> m_aPendingBlocks;
  std::map<UINT, CFormularContent*> m_mapFormulaCommands;
  std::vector<T_MerchRow> m_aMerchRows;  // by row
  CListCtrl m_MerchList;
  CListCtrl m_FormulaList;
  int m_iPage = 0;
  static inline T_Runners s_Runners;
};
