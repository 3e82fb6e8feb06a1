// The tick export: an interval of at most 24 hours, the merch's ticks in it
// in a list of time, price and volume, and that list written to a workbook
// the user names. The rows are taken on the UI thread and written by a
// worker of the dialog's; the dialogs and prompts stay on the UI thread, a
// failed export leaves no file, and answers that arrive meanwhile wait until
// the export is done.
//
// Threads: UI thread; the worker only builds the workbook and posts its
// progress and result to the dialog.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "DateTimeCtrl.h"
#include "DialogEx.h"
#include "GridCtrlNormal.h"
#include "MerchInfo.h"
#include "Tick.h"
#include "ViewDataListner.h"
#include "XScrollBar.h"

class CAbsCenterManager;
class CMerch;

class CDialogExportSaleData : public CDialogEx, public CViewDataListner {
 public:
  static constexpr UINT kTemplateId = 677;
  static constexpr UINT kStartId = 1348, kEndId = 1350, kViewId = 1612, kExportId = 1032, kStatusId = 1613;
  static constexpr UINT kGridId = 10000, kVScrollId = 10001, kHScrollId = 10002;
  // worker -> dialog: wParam rows written, lParam rows in all; done: wParam the result (below)
  static constexpr UINT kMsgProgress = WM_APP + 0x125, kMsgDone = WM_APP + 0x126;
  enum E_Result { ERSaved = 0, ERNoExcel = 1, ERFailed = 2 };

  explicit CDialogExportSaleData(CWnd* pParent = nullptr);
  ~CDialogExportSaleData() override;

  void SetMerch(const CMerch* pMerch);
  // The data centre (the document's when none is set before the dialog opens).
  void SetCenterManager(CAbsCenterManager* pCenter) { m_pCenter = pCenter; }

  // ---- the data centre ----
  bool IsAttendCommType(E_CommType eType) override { return eType == ECTRespMerchTimeSales; }
  void OnDataRespMerchTimeSales(int iSerial, const CMmiRespMerchTimeSales* pResp) override;

  // The proposed file name: "name(code)2015年3月2日9时30分5秒.xls".
  static CString ProposedFileName(const CString& StrName, const CString& StrCode, const CTime& First);

  // ---- for tests ----
  CGridCtrlNormal* GetGrid() const { return m_pGrid; }
  bool IsExporting() const { return m_bExporting; }
  CString GetStatusText();
  void SetInterval(const CTime& Start, const CTime& End);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnBtnViewData();
  afx_msg void OnBtnExport();
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnStartTimeChange(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnEndTimeChange(NMHDR* pHdr, LRESULT* pResult);
  afx_msg LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDone(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct T_Row {
    std::vector<CString> texts;
    COLORREF priceColour = 0;
    bool bValues = false;  // a tick's row: price and volume go as numbers
    double fPrice = 0, fVolume = 0;
  };
  void FillFrom(CMerch* pMerch);
  void EnableButtons(BOOL bEnable);
  void JoinWorker();

  CDateTimeCtrl m_ctrlStart;
  CDateTimeCtrl m_ctrlEnd;
  CMerchInfo m_MerchInfo;
  CAbsCenterManager* m_pCenter = nullptr;
  CGridCtrlNormal* m_pGrid = nullptr;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CTime m_TimeStart, m_TimeFirst, m_TimeEnd;
  float m_fPrevPrice = 0.f;
  std::vector<std::pair<float, float>> m_aListed;  // price and volume of each listed row
  std::vector<CTick> m_aHeldTicks;  // the merch's ticks and the last answer's, in tick order
  CMerch* m_pHeldMerch = nullptr;
  bool m_bListening = false;
  std::atomic<bool> m_bExporting{false};
  bool m_bRefillPending = false;
  std::thread m_Worker;
  CString m_StrFailure;  // written by the worker before it posts kMsgDone
};
