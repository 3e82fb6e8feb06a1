// The one thread that talks to the workbook program for the synchronisation
// view: it opens or creates the synchronisation workbook, keeps one sheet
// per synchronised block, writes only the cells whose text or colour
// changed, and rewrites the workbook file after the writes (at most every
// two seconds, and when the program closes), so any spreadsheet program can
// reopen it. It copes with a busy program (the cells wait), with sheets the
// user deleted (dropped, the view told with the drop message) and with a
// program the user closed (everything reset, the view told).
//
// Thread contract. The UI thread calls GetSyncThread, StopThread, SetOwner,
// QueueCell, PostClearSheet, the Post* operations and the synchronous
// FindSheet/PrepareSheet (which keep answering messages sent to the UI
// thread while they wait); everything else runs on the worker.
//   m_lockWritten: m_mapWritten (the registered sheets and what they show);
//   m_lockPending: m_mapPending (the cells queued);
//   m_lockTokens: m_mapTokens (sheet names travelling to message 1320).
// No lock is held while another is taken or while a message is sent.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "AfxString.h"
#include "ExcelAutomation.h"
#include "WinApp.h"

struct T_SyncCell {
  CString m_StrSheet;
  uint16_t m_usRow = 0;  // from 1; row 1 is the header
  uint16_t m_usCol = 0;  // from 1
  CString m_StrText;
  BOOL m_bHasColor = FALSE;
  COLORREF m_clrText = 0;  // 0x00BBGGRR
  BOOL m_bForce = FALSE;
  BOOL m_bFigure = FALSE;  // written as a number when the text is one

  bool IsValid() const { return m_usRow != 0 && m_usCol != 0; }
  uint32_t Key() const { return static_cast<uint32_t>(m_usRow) * 65536u + m_usCol; }
  bool operator==(const T_SyncCell& o) const {
    return m_usRow == o.m_usRow && m_usCol == o.m_usCol && m_StrSheet == o.m_StrSheet && m_StrText == o.m_StrText &&
           !m_bHasColor == !o.m_bHasColor && (!m_bHasColor || m_clrText == o.m_clrText);
  }
};

typedef std::map<uint32_t, T_SyncCell> CSyncCellMap;
typedef std::map<CString, CSyncCellMap> CSyncSheetMap;

// "A1" for (1, 1), "AA3" for (3, 27); false and empty for a row or column 0.
bool GetSheetCellName(int iRow, int iCol, CString& StrOut);

enum : UINT {
  kMsgSyncPrepareSheet = 1315,
  kMsgSyncFindSheet = 1316,
  kMsgSyncCheckSheets = 1317,
  kMsgSyncInitExcel = 1318,
  kMsgSyncFlushCells = 1319,
  kMsgSyncClearSheet = 1320,
  kMsgSyncShowExcel = 1321,
  kMsgSyncDropSheet = 1322,    // to the owner, sent: wParam the sheet name
  kMsgSyncReset = 1323,        // to the owner, posted
  kMsgSyncExcelReady = 1324,   // to the owner, posted: wParam 1 ready, 0 failed
  kMsgSyncRunOnWorker = 1325,  // tests: run a function on the worker (synchronous)
};

class CSyncExcelThread : public CWinThread {
  DECLARE_DYNCREATE(CSyncExcelThread)

 public:
  CSyncExcelThread();
  ~CSyncExcelThread() override;

  static CSyncExcelThread* GetSyncThread();
  // The running worker, or null (nothing is started).
  static CSyncExcelThread* PeekSyncThread();
  void StopThread();

  void SetOwner(HWND hOwner, UINT uiDropMsg, UINT uiResetMsg);
  bool FindSheet(const CString& StrName);
  bool PrepareSheet(const CString& StrName);
  void QueueCell(const CString& StrSheet, int iRow, int iCol, const CString& StrText, BOOL bHasColor, COLORREF clr,
                 BOOL bForce, BOOL bFigure = FALSE);
  void PostClearSheet(const CString& StrSheet, int iRows, int iCols);
  void PostCheckSheets();
  void PostShowExcel();
  // Tests: f on the worker, the caller waiting (and answering sent messages).
  void RunOnWorker(const std::function<void()>& f);

  // The workbook file (the default's folder is made; tests read it).
  CString GetWorkbookPath() const;

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL PumpMessage() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void Delete() override;

  // ---- the worker's own (public for the handlers and the tests' look) ----
  bool InitExcel();
  bool FindOrCreateSheet(const CString& StrName, excel::_Worksheet& Sheet, bool bCreate, bool& bCreated,
                         SCODE& scError);
  bool DoPrepareSheet(const CString& StrName);
  bool DoFindSheet(const CString& StrName);
  void FlushCells();
  void RequeueCells(const CString& StrSheet, const CSyncCellMap& Cells);
  bool CheckSheets();
  void DropSheet(const CString& StrName);
  void ResetAll();
  void ClearSheet(uint32_t uiToken, uint32_t uiSize);
  void ShowExcel();
  void CloseExcel();
  bool IsBusy() const { return m_bBusy != 0; }

 private:
  excel::_Application* GetApplication();
  excel::_Workbook* GetWorkbook();
  void SaveWorkbook(bool bNow);
  LRESULT SendThreadMessage(UINT uiMsg, WPARAM wParam, LPARAM lParam);

  BOOL m_bBusy = FALSE;
  DWORD m_dwBusyTime = 0;
  std::mutex m_lockWritten, m_lockPending, m_lockTokens;
  CSyncSheetMap m_mapWritten;
  CSyncSheetMap m_mapPending;
  std::map<uint32_t, CString> m_mapTokens;
  uint32_t m_uiNextToken = 1;  // UI thread
  UINT m_uiDropMsg = kMsgSyncDropSheet, m_uiResetMsg = kMsgSyncReset;
  HWND m_hOwner = nullptr;
  // the synchronous call in progress
  UINT m_uiCallMsg = 0;
  WPARAM m_wCallParam = 0;
  LPARAM m_lCallParam = 0;
  HANDLE m_hCallFree = nullptr, m_hCallDone = nullptr;
  // the automation objects
  excel::_Application m_app;
  excel::Workbooks m_books;
  excel::_Workbook m_book;
  excel::Worksheets m_sheets;
  CString m_StrBookPath;
  DWORD m_dwLastSave = 0;
  bool m_bUnsaved = false;
};
