// The alarm pop-up "条件预警" (322): the settings panel above, the alarms
// that fired below (newest first, at most 299), the switches and "清空" at
// the bottom. One per program, kept by the main frame; a receiver of the
// document's alarm centre. Each row keeps what it shows by key (merch market
// and code, or a copy of the model), never by a pointer it would read later.
// UI thread only.
#pragma once

#include <map>

#include "AlarmCenterNew.h"
#include "DialogEx.h"
#include "GmtTime.h"
#include "GridCtrl.h"
#include "UiNotifyCenter.h"
#include "XScrollBar.h"

class CAbsCenterManager;
class CDlgAlarmSettingNew;

class CDlgAlarmNew : public CDialogEx, public CAlarmNotify, public IUiNotifyMsg {
 public:
  enum : UINT { IDD = 322, kIdGrid = 4660, kIdScroll = 10203, kIdAlarmOn = 1227, kIdNoPrompt = 1307, kIdClear = 1129 };
  enum { kMaxRows = 300 };  // header included
  enum E_RowKind { ERKNone = -1, ERKMerch = 1, ERKArbitrage = 2 };

  explicit CDlgAlarmNew(CWnd* pParent = nullptr);
  ~CDlgAlarmNew() override;

  // The pop-up of the main frame: made (hidden) on first use.
  static CDlgAlarmNew* GetFramePopup(bool bCreate);
  // The status bar's alarm entry: shown when hidden, hidden when shown.
  static void ToggleFramePopup();

  void RefreshAlarmFlags();
  void AddMonitorAlarm(CMerch* pMerch, const CGmtTime& Time, const float* pPrice, const float* pVolume,
                       const CString& StrText);

  // CAlarmNotify
  void OnAlarmStateChanged(long lSubject, int iKind) override;
  void OnMerchAlarm(CMerch* pMerch, const CString& StrText) override;
  void OnArbitrageAlarm(CArbitrage* pArbitrage, const CString& StrText) override;
  void OnAlarmListChanged() override;
  // IUiNotifyMsg
  bool UiNotifyUpdate() override { return OnUiUpdateMsg(); }
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override { OnSkinUpdateMsg(static_cast<int>(eKind)); }
  bool OnUiUpdateMsg();
  void OnSkinUpdateMsg(int iKind);

  // "%02d:%02d" of the server time as the market stamps it (its own local
  // time, as every view shows it); empty without one.
  CString GetAlarmTimeText();
  static CString TimeText(const CGmtTime& Time);
  int GetRowKind(int iRow) const;
  CGridCtrl& GetGrid() { return m_Grid; }
  CDlgAlarmSettingNew* GetSettingPanel() const { return m_pSettingPanel; }
  CAlarmCenterNew* GetAlarmCenter() const { return m_pAlarmCenter; }
  void OnGridDblClick(int iRow);
  afx_msg void OnClear();

  int32_t m_iAlarmOn = 0;
  int32_t m_iNoPrompt = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnAlarmSwitch();
  afx_msg void OnNoPromptSwitch();
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // What a row shows, kept by key.
  struct T_AlarmRow {
    int m_iKind = ERKMerch;
    const void* m_pSubject = nullptr;  // compared only, never read
    long m_iMarketId = 0;
    CString m_StrCode;
    CArbitrage m_Arbitrage;
  };
  void InitAlarmGrid();
  void SetGridHeaders();
  void CreateSettingPanel();
  void LayoutControls();
  void ShowAlarmWindow();
  void RedrawGrid();
  // Puts a new row below the header, dropping the oldest past the limit.
  int InsertAlarmRow(const T_AlarmRow& Row);
  const T_AlarmRow* RowOf(int iRow) const;
  void ForgetGoneRows();

  CAlarmCenterNew* m_pAlarmCenter = nullptr;
  CAbsCenterManager* m_pDataCenter = nullptr;
  CGridCtrl m_Grid;
  CXScrollBar m_XSBVert;
  CDlgAlarmSettingNew* m_pSettingPanel = nullptr;
  std::map<LPARAM, T_AlarmRow> m_mapRows;
  LPARAM m_iNextRow = 1;
};
