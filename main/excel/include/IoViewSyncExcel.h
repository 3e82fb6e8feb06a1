// The hidden view that keeps blocks of merchs mirrored into the workbook of
// the synchronisation worker (SyncExcelThread.h): one sheet per block, the
// block's report columns in row 1 and a merch per row below, rewritten when
// the merch's quote, finance data or plug-in index data changes. One
// instance per process, a zero-size child of the main window, bound to the
// document's data centre (or the one SetExcelCenterManager gives).
//
// Thread contract: UI thread only. The worker gets copies of the cells.
#pragma once

#include <map>

#include "BlockConfig.h"
#include "IoViewBase.h"
#include "MmiRespPlugIn.h"
#include "RealtimePrice.h"

class CIoViewSyncExcel : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewSyncExcel)

 public:
  CIoViewSyncExcel();
  ~CIoViewSyncExcel() override;

  static CIoViewSyncExcel* GetInstance();
  static CIoViewSyncExcel* PeekInstance();
  static void DestroyInstance();
  static void StopSyncThread();

  void ShowSyncDialog();
  void AddSyncBlock(const T_Block& Block);
  void SetSyncBlocks(const CArray<T_Block, T_Block&>& aBlocks);
  void RemoveSyncBlock(const CString& StrName);
  void RemoveAllSyncBlocks();

  // ---- the sheet layout ----
  static int GetBlockHeadNames(CArray<CString, CString&>* pNames, int iReportType);
  bool WriteBlockHead(const T_Block& Block);
  bool WriteMerchRow(const T_Block& Block, CMerch* pMerch, bool bForce, int iRowIndex);
  static bool HasFinanceColumn(const T_Block& Block);
  static bool HasIndexColumn(const T_Block& Block);
  // One cell of a merch's row: its text and colour (has colour false: none).
  struct T_CellOut {
    CString StrText;
    bool bHasColor = false;
    COLORREF clr = 0;
    bool bFigure = false;  // a value column: written as a number
  };
  T_CellOut MakeCell(int iType, CMerch* pMerch, int iRowIndex, bool bFirstOfMerch);

  const CArray<T_Block, T_Block&>& GetSyncBlocks() const { return m_aSyncBlocks; }
  const CArray<T_Block, T_Block&>& GetPendingBlocks() const { return m_aPendingBlocks; }

  // ---- what the view overrides ----
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override {}
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnGlobalRefresh(int iFlag) override;
  bool FromXml(TiXmlElement*) override { return true; }
  CString ToXml() override { return CString(); }
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override {}
  void OnIoViewDeactive() override {}
  bool HandlesNavigationKeys() override { return true; }
  bool FilterKeyMessage(MSG*) override { return false; }
  void LockRedraw() override {}
  void UnlockRedraw() override {}
  void RequestViewData() override;
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataForceUpdate() override { RequestViewData(); }
  void OnVDataPlugInResp(const CMmiCommBase* pResp) override;
  bool IsAttendPlugInResp() override { return true; }
  bool OnUiUpdateMsg() override { return false; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnDropSheet(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnResetSync(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnExcelReady(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  bool AppendSyncMerchs(T_Block& Block, const CArray<CMerch*, CMerch*>& aNew);
  bool InitBlockSheet(const T_Block& Block);
  void ClearBlockSheet(const T_Block& Block);
  void AttendSyncMerchs(const CArray<CMerch*, CMerch*>& aMerchs, bool bRequest);
  void RequestSyncMerchs(const CArray<CSmartAttendMerch, CSmartAttendMerch&>& aEntries);
  bool IsAttended(CMerch* pMerch) const;
  static bool SameMerch(const CMerch* a, const CMerch* b);

  CArray<T_Block, T_Block&> m_aSyncBlocks;
  CArray<T_Block, T_Block&> m_aPendingBlocks;
  std::map<CString, std::map<CMerch*, CRealtimePrice>> m_mapLastQuotes;
  std::map<CMerch*, T_RespMerchIndex> m_mapMerchIndex;
};

