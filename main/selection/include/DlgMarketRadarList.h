// The market radar's hits (dialog 530, "市场雷达"): newest on top, with the
// radar's run switch, export, the merch's trend page, the settings and
// clearing. One window object for the program; its window comes and goes.
// The calculator's threads only store hits under the window's lock and post
// 0x500; a burst of posts gives one refresh 200 ms after the last.
#pragma once

#include <map>
#include <mutex>

#include "BlockConfig.h"
#include "DialogEx.h"
#include "ListView.h"
#include "MarketRadarCalc.h"
#include "UiNotifyCenter.h"

class CDlgMarketRadarList : public CDialogEx, public CMarketRadarListener, public CBlockConfigListener, public IUiNotifyMsg {
 public:
  enum : UINT {
    IDD = 530,
    kIdList = 1048,
    kIdToggle = 1129,
    kIdSave = 1016,
    kIdAnalyse = 1017,
    kIdSettings = 1018,
    kIdClear = 1019,
    kMsgAdded = 0x500,
    kTimerPurge = 100,
    kTimerWithdraw = 101,
    kTimerRefresh = 102,
  };
  static constexpr int64_t kWithdrawMs = 60000;

  static CDlgMarketRadarList& Object();
  // The frame's commands 46021 and 2303.
  static void ShowRadarList();

  // CMarketRadarListener (any thread)
  void OnRadarResults(const CMRadarResultMap& mapResults, int iRepeat) override;
  void OnRadarResultRemoved(CMerch* pMerch, int iReason) override;
  void OnRadarResultsCleared() override {}
  // CBlockConfigListener
  void OnBlockConfigChanged(int, int) override;
  // IUiNotifyMsg
  bool UiNotifyUpdate() override;
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;

  void RefreshList();
  void UpdateRunStateTexts();
  // The withdrawn merchs' hits that are older than a minute go (timer 101).
  bool RemoveWithdrawn();
  // The text of the rows, newest first, each cell followed by a tab, CRLF after each row.
  std::string ExportText() const;
  bool ExportTo(const CString& StrPath) const;
  CString CellText(int iRow, int iColumn) const;
  int GetRowCount() const { return static_cast<int>(m_aShown.GetSize()); }
  CMerch* SelectedMerch() const;
  CListCtrl& GetList() { return m_List; }
  int RefreshCount() const { return m_iRefreshes; }

  afx_msg void OnToggle();
  afx_msg void OnSave();
  afx_msg void OnAnalyse();
  afx_msg void OnSettings();
  afx_msg void OnClear();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnAdded(WPARAM, LPARAM);
  afx_msg void OnDestroy();

 protected:
  CDlgMarketRadarList();
  BOOL OnInitDialog() override;
  void OnOK() override { OnAnalyse(); }
  void OnCancel() override { DestroyWindow(); }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  CString m_StrBaseCaption;
  CArray<T_MarketRadarResult> m_aShown;   // the UI thread's
  CArray<T_MarketRadarResult> m_aShared;  // under m_lock
  std::map<CMerch*, int64_t> m_mapWithdrawn;  // under m_lock: tick of the drop
  mutable std::mutex m_lock;
  CListCtrl m_List;
  int m_iRefreshes = 0;
};
