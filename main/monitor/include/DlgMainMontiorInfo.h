// Main-force monitoring: the settings, the condition test, the ordered record
// store with its limit, the monitored range and the settings text of the
// view's workspace element; and the panel (dialog 768) that fills the
// monitoring view: the range and condition controls, the start and stop
// command, the requests, the main-force answers and pushes, the list of hits
// (m_aListRows is what the list shows, top first) and the alerts.
// UI thread only.
#pragma once

#include <set>
#include <vector>

#include "AfxString.h"
#include "BssItems.h"
#include "Containers.h"
#include "GridCtrlSys.h"
#include "ResizingDialog.h"
#include "WinDef.h"
#include "XScrollBar.h"

class CAbsCenterManager;
class CIoViewMainMonitoring;
class CMerch;
class CMmiCommBase;
class TiXmlElement;

struct T_MMRecord {
  CMerch* m_pMerch = nullptr;
  int32_t m_iTime = 0;
  float m_fPrice = 0.f;
  float m_fVolume = 0.f;
  char m_cDirection = 0;
};

struct T_MMRecordLess {
  bool operator()(const T_MMRecord& a, const T_MMRecord& b) const;
};

struct T_MMdataXml {
  CString m_StrTime, m_StrCode, m_StrName, m_StrNew, m_StrRise, m_StrRisePer, m_StrDir, m_StrVol;
  bool m_bSaved = false;  // read back from the workspace (drawn on grey)
};

// What a hit alerts besides the list: the sound file and the alarm window's
// line. Installed by the owner of the sound device and of the alarm window;
// null: that alert is dropped.
struct T_MainMonitorAlerts {
  void (*pfnPlaySound)(const CString& StrFile) = nullptr;
  void (*pfnAlarmLine)(CMerch* pMerch, const T_MMRecord& Record, float fPrice, float fValue,
                       const CString& StrTitle) = nullptr;
};
void SetMainMonitorAlerts(const T_MainMonitorAlerts& Alerts);
const T_MainMonitorAlerts& GetMainMonitorAlerts();

class CDlgMainMontiorInfo : public CResizingDialog {
 public:
  enum { kStoreLimit = 500, kSavedRows = 100, kNameChars = 127 };
  enum { IDD = 768 };
  static constexpr UINT kGridId = 8216, kVBarId = 10203, kHBarId = 10204;
  static constexpr UINT kIdRangeName = 1813, kIdSelectRange = 882, kIdDirection = 1807, kIdItem = 1808,
                        kIdCondition = 1809, kIdThreshold = 1228, kIdSound = 1810, kIdTipWnd = 1811,
                        kIdStart = 1819, kIdListTop = 1814;
  static constexpr UINT_PTR kPushTimer = 100005;
  static constexpr UINT kPushPeriod = 120000;
  // the alert sound of a hit, from the program's folder (shipped by the installation)
  static constexpr const char16_t* kAlarmSound = u".\\Sound\\alarm.wav";

  explicit CDlgMainMontiorInfo(CAbsCenterManager* pCenter = nullptr);
  ~CDlgMainMontiorInfo() override;

  // The panel's context menu: the page layout and the style settings.
  static bool BuildContextMenu(CMenu& Menu);

  // ---- the panel ----
  void SetOwnerView(CIoViewMainMonitoring* pOwner) {
    m_pOwner = pOwner;
    m_bHasOwner = pOwner != nullptr;
  }
  CIoViewMainMonitoring* GetOwnerView() const { return m_pOwner; }
  bool CreatePanel(CWnd* pParent);
  void ReadControls();
  void WriteControls();
  void InitChoices();
  void SetupGrid();
  void SetupHeader(bool bStructure);
  void RecalcLayout();
  bool ToggleMonitoring();
  void SelectRange();
  void UpdateRunState();
  void RebuildRows();
  void FillSavedRows();
  void SyncList();
  void RequestMonitorData();
  void RegisterPush(int iMarketId, const CString& StrCode, bool bForce);
  void CancelPush();
  void RequestRangePrices(int iMarketId, const CString& StrCode);
  void OnMonitorData(const CMmiCommBase* pMsg);
  // A range merch's quote came: the rows listed before it, without their change, are made again.
  void OnRangeQuote(CMerch* pMerch);
  void RefreshColors();
  void OnFontChanged();
  void OnSkinChanged();
  void OnLanguageChanged();
  CString ColumnHeader(int iColumn) const;
  CGridCtrlSys& GetGrid() { return m_Grid; }
  bool IsListReady() const { return m_bListReady; }
  int GetAlertCount() const { return m_iAlerts; }

  bool MatchesCondition(const T_MMRecord& Record) const;
  bool IsInRange(const CMerch* pMerch) const;
  bool AddRecord(CMerch* pMerch, const T_MMRecord& Record, bool bLive);
  void TrimRecords(bool bList);
  bool LoadRange();
  CString SettingsToXml() const;
  CString RowsToXml() const;
  void FromXml(TiXmlElement* pElement);
  void BuildChoiceLists();

  // settings
  int m_iRangeKind = 0;
  int m_iRangeId = -1;
  CString m_StrRangeName;
  int m_iDirectionIndex = 2;
  int m_iItemIndex = 0;
  int m_iConditionIndex = 0;
  float m_fThreshold = 0.f;
  CString m_StrThreshold = u"0";
  int m_iSound = 0;
  int m_iTipWnd = 0;
  CArray<CMerch*, CMerch*> m_aRangeMerchs;
  bool m_bRunning = false;
  bool m_bLoading = false;
  bool m_bHasOwner = true;  // the panel has its owner view

  CArray<T_BssItem> m_aDirections, m_aItems, m_aConditions;
  std::set<T_MMRecord, T_MMRecordLess> m_setRecords;
  // The list's data rows, top first (the header row is not held).
  std::vector<T_MMdataXml> m_aListRows;
  CArray<T_MMdataXml> m_aSavedRows;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  T_MMdataXml MakeRow(CMerch* pMerch, const T_MMRecord& Record) const;
  void FillGridRow(int iRow, const T_MMdataXml& Row);
  void ShowRefusal(const CString& StrKey, const CString& StrText, bool bOnlyActive);
  COLORREF Color(int iIndex) const;
  const LOGFONT* SmallFont() const;

  CAbsCenterManager* m_pCenter;
  CIoViewMainMonitoring* m_pOwner = nullptr;
  bool m_bChild = false;
  bool m_bListReady = false;
  int m_iAlerts = 0;
  CGridCtrlSys m_Grid;
  CXScrollBar m_VBar, m_HBar;
  CBrush m_BrushBack;
};
