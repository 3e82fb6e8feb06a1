#include "SyncExcelThread.h"

#include <vector>

#include "AbsCenterManager.h"
#include "AfxTime.h"
#include "ExcelCommon.h"
#include "ExcelExchange.h"
#include "FileSystem.h"
#include "FolderOps.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "Sync.h"
#include "Threads.h"

IMPLEMENT_DYNCREATE(CSyncExcelThread, CWinThread)

namespace {

// A figure as a number in its shown decimals, a figure's dash as an empty
// cell; anything else as its text.
void WriteSyncValue(excel::Range& range, const T_SyncCell& cell) {
  CString text = cell.m_StrText;
  double value = 0;
  CString format;
  if (cell.m_bFigure) text.TrimLeft(u' ');
  if (cell.m_bFigure && (text.IsEmpty() || text.SpanIncluding(u"-").GetLength() == text.GetLength())) {
    range.SetItem(COleVariant(1L), COleVariant(1L), COleVariant(u""));
  } else if (cell.m_bFigure && excelx::ParseShownNumber(text, value, format)) {
    range.SetItem(COleVariant(1L), COleVariant(1L), COleVariant(value));
    range.SetNumberFormat(COleVariant(format));
  } else {
    range.SetItem(COleVariant(1L), COleVariant(1L), COleVariant(cell.m_StrText));
  }
}

constexpr SCODE kSyncCallRejected = static_cast<SCODE>(0x80010001L);
constexpr SCODE kSyncExcelBusy = static_cast<SCODE>(0x800AC472L);
constexpr DWORD kSyncBusyPauseMs = 200;
constexpr DWORD kSyncSaveEveryMs = 2000;

CSyncExcelThread* g_pSyncThread = nullptr;

// The code of a caught automation failure.
SCODE SyncErrorOf(COleDispatchException* e) {
  const SCODE code = e->m_scError;
  e->Delete();
  return code;
}

}  // namespace

bool GetSheetCellName(int iRow, int iCol, CString& StrOut) {
  StrOut.Empty();
  if (iRow <= 0 || iCol <= 0) return false;
  CString letters;
  for (int c = iCol; c > 0; c = (c - 1) / 26) letters.Insert(0, static_cast<char16_t>(u'A' + (c - 1) % 26));
  StrOut.Format(u"%s%d", letters.GetString(), iRow);
  return true;
}

CSyncExcelThread::CSyncExcelThread() {
  m_hCallFree = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  m_hCallDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

CSyncExcelThread::~CSyncExcelThread() {
  CloseHandle(m_hCallFree);
  CloseHandle(m_hCallDone);
}

// ---- the UI thread's side -----------------------------------------------------------------------

CSyncExcelThread* CSyncExcelThread::PeekSyncThread() {
  if (!g_pSyncThread) return nullptr;
  DWORD code = 0;
  if (g_pSyncThread->m_hThread && GetExitCodeThread(g_pSyncThread->m_hThread, &code) && code == STILL_ACTIVE)
    return g_pSyncThread;
  return nullptr;
}

CSyncExcelThread* CSyncExcelThread::GetSyncThread() {
  if (CSyncExcelThread* running = PeekSyncThread()) return running;
  if (g_pSyncThread) {
    // its thread has ended
    CSyncExcelThread* old = g_pSyncThread;
    g_pSyncThread = nullptr;
    delete old;
  }
  auto* t = static_cast<CSyncExcelThread*>(
      AfxBeginThread(RUNTIME_CLASS(CSyncExcelThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
  if (!t) return nullptr;
  t->m_bAutoDelete = FALSE;
  g_pSyncThread = t;
  t->ResumeThread();
  return t;
}

void CSyncExcelThread::StopThread() {
  if (GetCurrentThreadId() == m_nThreadID) return;
  m_bAutoDelete = FALSE;
  ::PostThreadMessageW(m_nThreadID, WM_QUIT, 0, 0);
  WaitForSingleObject(m_hThread, INFINITE);
  m_bAutoDelete = TRUE;
  Delete();
}

void CSyncExcelThread::Delete() {
  if (g_pSyncThread == this) g_pSyncThread = nullptr;
  CWinThread::Delete();
}

void CSyncExcelThread::SetOwner(HWND hOwner, UINT uiDropMsg, UINT uiResetMsg) {
  m_hOwner = hOwner;
  m_uiDropMsg = uiDropMsg;
  m_uiResetMsg = uiResetMsg;
  if (GetCurrentThreadId() != m_nThreadID) PostThreadMessage(kMsgSyncInitExcel, 0, 0);
}

LRESULT CSyncExcelThread::SendThreadMessage(UINT uiMsg, WPARAM wParam, LPARAM lParam) {
  WaitForSingleObject(m_hCallFree, INFINITE);
  m_uiCallMsg = uiMsg;
  m_wCallParam = wParam;
  m_lCallParam = lParam;
  ResetEvent(m_hCallDone);
  BOOL posted = ::PostThreadMessageW(m_nThreadID, uiMsg, wParam, lParam);
  if (!posted) {
    Sleep(10);
    posted = ::PostThreadMessageW(m_nThreadID, uiMsg, wParam, lParam);
  }
  if (posted) {
    // messages the worker sends to this thread's windows are answered meanwhile
    HANDLE waits[2] = {m_hCallDone, m_hThread};
    for (;;) {
      const DWORD r = MsgWaitForMultipleObjects(2, waits, FALSE, INFINITE, QS_SENDMESSAGE);
      if (r == WAIT_OBJECT_0 || r == WAIT_OBJECT_0 + 1) break;
      MSG msg;
      ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
      if (r == WAIT_FAILED) break;
    }
  }
  m_uiCallMsg = 0;
  SetEvent(m_hCallFree);
  return 0;
}

bool CSyncExcelThread::FindSheet(const CString& StrName) {
  if (GetCurrentThreadId() == m_nThreadID) return DoFindSheet(StrName);
  BOOL result = FALSE;
  SendThreadMessage(kMsgSyncFindSheet, reinterpret_cast<WPARAM>(StrName.GetString()),
                    reinterpret_cast<LPARAM>(&result));
  return result != FALSE;
}

bool CSyncExcelThread::PrepareSheet(const CString& StrName) {
  if (GetCurrentThreadId() == m_nThreadID) return DoPrepareSheet(StrName);
  BOOL result = FALSE;
  SendThreadMessage(kMsgSyncPrepareSheet, reinterpret_cast<WPARAM>(StrName.GetString()),
                    reinterpret_cast<LPARAM>(&result));
  return result != FALSE;
}

void CSyncExcelThread::RunOnWorker(const std::function<void()>& f) {
  if (GetCurrentThreadId() == m_nThreadID) return f();
  SendThreadMessage(kMsgSyncRunOnWorker, reinterpret_cast<WPARAM>(&f), 0);
}

void CSyncExcelThread::QueueCell(const CString& StrSheet, int iRow, int iCol, const CString& StrText, BOOL bHasColor,
                                 COLORREF clr, BOOL bForce, BOOL bFigure) {
  T_SyncCell cell;
  cell.m_StrSheet = StrSheet;
  cell.m_usRow = static_cast<uint16_t>(iRow > 0 && iRow <= 65535 ? iRow : 0);
  cell.m_usCol = static_cast<uint16_t>(iCol > 0 && iCol <= 65535 ? iCol : 0);
  cell.m_StrText = StrText;
  cell.m_bHasColor = bHasColor;
  cell.m_clrText = clr;
  cell.m_bForce = bForce;
  cell.m_bFigure = bFigure;
  if (!cell.IsValid()) return;
  {
    std::lock_guard<std::mutex> g(m_lockWritten);
    if (!m_mapWritten.count(StrSheet)) return;
  }
  {
    std::lock_guard<std::mutex> g(m_lockPending);
    m_mapPending[StrSheet][cell.Key()] = cell;  // the latest value wins
  }
  PostThreadMessage(kMsgSyncFlushCells, 0, 0);
}

void CSyncExcelThread::PostClearSheet(const CString& StrSheet, int iRows, int iCols) {
  uint32_t token;
  {
    // a token per post: two clears of one sheet both run
    std::lock_guard<std::mutex> g(m_lockTokens);
    token = m_uiNextToken++;
    if (!m_uiNextToken) m_uiNextToken = 1;
    m_mapTokens[token] = StrSheet;
  }
  const uint32_t size = (static_cast<uint32_t>(iRows & 0xFFFF) << 16) | static_cast<uint32_t>(iCols & 0xFFFF);
  PostThreadMessage(kMsgSyncClearSheet, token, static_cast<LPARAM>(size));
}

void CSyncExcelThread::PostCheckSheets() { PostThreadMessage(kMsgSyncCheckSheets, 0, 0); }
void CSyncExcelThread::PostShowExcel() { PostThreadMessage(kMsgSyncShowExcel, 0, 0); }

CString CSyncExcelThread::GetWorkbookPath() const { return m_StrBookPath; }

// ---- the worker ---------------------------------------------------------------------------------

BOOL CSyncExcelThread::InitInstance() { return TRUE; }

int CSyncExcelThread::ExitInstance() {
  CloseExcel();
  return CWinThread::ExitInstance();
}

BOOL CSyncExcelThread::PumpMessage() {
  const BOOL r = CWinThread::PumpMessage();
  if (m_uiCallMsg && m_msgCur.hwnd == nullptr && m_msgCur.message == m_uiCallMsg && m_msgCur.wParam == m_wCallParam &&
      m_msgCur.lParam == m_lCallParam)
    SetEvent(m_hCallDone);
  return r;
}

BOOL CSyncExcelThread::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->hwnd) return CWinThread::PreTranslateMessage(pMsg);
  auto* result = reinterpret_cast<BOOL*>(pMsg->lParam);
  switch (pMsg->message) {
    case kMsgSyncPrepareSheet: {
      const bool ok = DoPrepareSheet(reinterpret_cast<const char16_t*>(pMsg->wParam));
      if (result) *result = ok;
      return TRUE;
    }
    case kMsgSyncFindSheet: {
      const bool ok = DoFindSheet(reinterpret_cast<const char16_t*>(pMsg->wParam));
      if (result) *result = ok;
      return TRUE;
    }
    case kMsgSyncCheckSheets: CheckSheets(); return TRUE;
    case kMsgSyncInitExcel: {
      const bool ok = InitExcel();
      if (m_hOwner && ::IsWindow(m_hOwner)) ::PostMessageW(m_hOwner, kMsgSyncExcelReady, ok ? 1 : 0, 0);
      return TRUE;
    }
    case kMsgSyncFlushCells: FlushCells(); return TRUE;
    case kMsgSyncClearSheet:
      ClearSheet(static_cast<uint32_t>(pMsg->wParam), static_cast<uint32_t>(pMsg->lParam));
      return TRUE;
    case kMsgSyncShowExcel: ShowExcel(); return TRUE;
    case kMsgSyncRunOnWorker:
      if (auto* f = reinterpret_cast<const std::function<void()>*>(pMsg->wParam)) (*f)();
      return TRUE;
    default: return CWinThread::PreTranslateMessage(pMsg);
  }
}

excel::_Application* CSyncExcelThread::GetApplication() {
  if (!m_app.IsAttached() && !m_app.CreateDispatch(u"Excel.Application")) {
    LgMessageBoxOwner(nullptr, u"启动Excel程序失败.", u"Excel启动失败", 48);
    return nullptr;
  }
  return &m_app;
}

excel::_Workbook* CSyncExcelThread::GetWorkbook() {
  if (!m_app.IsAttached() || !m_books.IsAttached()) return nullptr;
  if (m_book.IsAttached() && m_book.IsOpen()) return &m_book;
  CAbsCenterManager* center = GetExcelCenterManager();
  const CString user = center ? center->GetUserName() : CString();
  // the layer's workbooks are .xlsx files
  CString path = CPathFactory::GetPrivateExcelPath(user) + u"同步到Excel数据" + u".xlsx";
  _tcheck_if_mkdir(path.GetString());
  try {
    if (_waccess(path.GetString(), 0) == 0)
      m_book = m_books.Open(path.GetString());
    else {
      m_book = m_books.Add();
      m_book.SaveAs(COleVariant(path));
    }
  } catch (COleDispatchException* e) {
    CString text = e->m_strDescription.Left(1024);
    e->Delete();
    m_book.ReleaseDispatch();
    CString msg;
    msg.Format(u"初始化Excel文件[%s]失败：%s", path.GetString(), text.GetString());
    LgMessageBoxOwner(nullptr, msg, u"错误", 48);
  }
  if (!m_book.IsAttached()) return nullptr;
  m_StrBookPath = path;
  m_dwLastSave = timeGetTime();
  return &m_book;
}

bool CSyncExcelThread::InitExcel() {
  if (m_sheets.IsAttached()) {
    try {
      m_sheets.GetCount();
      return true;
    } catch (COleDispatchException* e) {
      if (SyncErrorOf(e) == kSyncExcelBusy) {
        LgMessageBoxOwner(nullptr,
                          u"Excel正处于不能响应通信状态, 请尝试:\r\n  1.取消Excel中正在进行的编辑操作\r\n  "
                          u"2.关闭Excel中弹出的对话框",
                          u"Excel正忙...", 0);
        return false;
      }
    }
  }
  try {
    CloseExcel();
    if (!GetApplication()) return false;
    m_books = m_app.GetWorkbooks();
    if (!GetWorkbook()) return false;
    m_sheets = m_book.GetWorksheets();
  } catch (COleDispatchException* e) {
    e->Delete();
    return false;
  }
  return m_sheets.IsAttached();
}

bool CSyncExcelThread::FindOrCreateSheet(const CString& StrName, excel::_Worksheet& Sheet, bool bCreate, bool& bCreated,
                                         SCODE& scError) {
  bCreated = false;
  scError = 0;
  if (StrName.IsEmpty() || !m_sheets.IsAttached()) return false;
  long count = 0;
  try {
    count = m_sheets.GetCount();
  } catch (COleDispatchException* e) {
    scError = SyncErrorOf(e);
    // a busy or a rejecting program is kept: its cells wait
    if (scError != kSyncExcelBusy && scError != kSyncCallRejected) CloseExcel();
    return false;
  }
  try {
    for (long i = 1; i <= count; ++i) {
      excel::_Worksheet s;
      try {
        s = m_sheets.GetItem(COleVariant(i));
      } catch (COleDispatchException* e) {
        scError = SyncErrorOf(e);
        continue;
      }
      if (s.GetName() != StrName) continue;
      Sheet = s;
      if (!m_app.GetVisible()) {
        m_app.SetVisible(TRUE);
        Sheet.Activate();
      }
      return true;
    }
    if (!bCreate) return false;
    Sheet = m_sheets.Add();
    if (!m_app.GetVisible()) m_app.SetVisible(TRUE);
    Sheet.Activate();
    Sheet.SetName(StrName.GetString());
    bCreated = true;
    m_bUnsaved = true;
    return true;
  } catch (COleDispatchException* e) {
    scError = SyncErrorOf(e);
    return false;
  }
}

bool CSyncExcelThread::DoPrepareSheet(const CString& StrName) {
  excel::_Worksheet sheet;
  bool created = false;
  SCODE code = 0;
  if (!FindOrCreateSheet(StrName, sheet, true, created, code)) return false;
  ShowExcel();
  try {
    sheet.Activate();
  } catch (COleDispatchException* e) {
    e->Delete();
  }
  std::lock_guard<std::mutex> g(m_lockWritten);
  if (created)
    m_mapWritten[StrName] = CSyncCellMap();
  else
    m_mapWritten[StrName];
  return true;
}

bool CSyncExcelThread::DoFindSheet(const CString& StrName) {
  excel::_Worksheet sheet;
  bool created = false;
  SCODE code = 0;
  const bool found = FindOrCreateSheet(StrName, sheet, false, created, code);
  sheet.ReleaseDispatch();
  return found;
}

void CSyncExcelThread::FlushCells() {
  if (m_bBusy && timeGetTime() - m_dwBusyTime < kSyncBusyPauseMs) return;
  CSyncSheetMap batch;
  {
    std::lock_guard<std::mutex> g(m_lockPending);
    batch.swap(m_mapPending);
  }
  if (batch.empty()) return;
  bool wrote = false;
  SCODE last = 0;
  for (auto& [name, cells] : batch) {
    excel::_Worksheet sheet;
    bool created = false;
    SCODE code = 0;
    if (!FindOrCreateSheet(name, sheet, false, created, code)) {
      last = code;
      if (code == kSyncCallRejected)
        RequeueCells(name, cells);
      else
        DropSheet(name);
      continue;
    }
    try {
      for (auto& [key, cell] : cells) {
        if (!cell.IsValid()) continue;
        bool write = false, clear = false;
        {
          std::lock_guard<std::mutex> g(m_lockWritten);
          auto s = m_mapWritten.find(name);
          if (s == m_mapWritten.end()) continue;
          auto c = s->second.find(key);
          if (c == s->second.end())
            write = clear = true;
          else
            write = cell.m_bForce || !(cell == c->second);
        }
        if (!write) continue;
        CString address;
        GetSheetCellName(cell.m_usRow, cell.m_usCol, address);
        excel::Range range = sheet.GetRange(COleVariant(address));
        if (clear) range.Clear();
        WriteSyncValue(range, cell);
        if (cell.m_bHasColor) range.GetFont().SetColor(COleVariant(static_cast<long>(cell.m_clrText)));
        std::lock_guard<std::mutex> g(m_lockWritten);
        auto s = m_mapWritten.find(name);
        if (s != m_mapWritten.end()) s->second[key] = cell;
        m_bUnsaved = true;
      }
      wrote = true;
    } catch (COleDispatchException* e) {
      last = SyncErrorOf(e);
      if (last == kSyncCallRejected || last == kSyncExcelBusy)
        RequeueCells(name, cells);
      else
        DropSheet(name);
    }
  }
  if (!wrote && last != kSyncCallRejected && last != kSyncExcelBusy) CheckSheets();
  if (wrote) {
    m_bBusy = FALSE;
    SaveWorkbook(false);
  } else if (last == kSyncCallRejected || last == kSyncExcelBusy) {
    m_bBusy = TRUE;
    m_dwBusyTime = timeGetTime();
  } else {
    // only dropped sheets: the program answered, so the next flush is not held back
    m_bBusy = FALSE;
  }
}

void CSyncExcelThread::SaveWorkbook(bool bNow) {
  if (!m_bUnsaved || !m_book.IsAttached()) return;
  if (!bNow && timeGetTime() - m_dwLastSave < kSyncSaveEveryMs) {
    // a later flush or check writes it; a check follows within 20 s
    return;
  }
  try {
    m_book.Save();
    m_bUnsaved = false;
    m_dwLastSave = timeGetTime();
  } catch (COleDispatchException* e) {
    e->Delete();
  }
}

void CSyncExcelThread::RequeueCells(const CString& StrSheet, const CSyncCellMap& Cells) {
  std::lock_guard<std::mutex> g(m_lockPending);
  auto it = m_mapPending.find(StrSheet);
  if (it == m_mapPending.end()) {
    m_mapPending[StrSheet] = Cells;
    return;
  }
  for (const auto& [key, cell] : Cells) it->second.emplace(key, cell);  // newer queued values win
}

bool CSyncExcelThread::CheckSheets() {
  std::vector<CString> names;
  {
    std::lock_guard<std::mutex> g(m_lockWritten);
    for (auto& [name, cells] : m_mapWritten) names.push_back(name);
  }
  int found = 0;
  bool failed = false;
  try {
    for (const CString& name : names) {
      excel::_Worksheet sheet;
      bool created = false;
      SCODE code = 0;
      if (FindOrCreateSheet(name, sheet, false, created, code))
        ++found;
      else if (code != kSyncCallRejected) {
        DropSheet(name);
        failed = true;
      } else {
        failed = true;
      }
    }
    if (found > 0) {
      bool pending;
      {
        std::lock_guard<std::mutex> g(m_lockPending);
        pending = !m_mapPending.empty();
      }
      MSG msg;
      if (pending &&
          !::PeekMessageW(&msg, reinterpret_cast<HWND>(-1), kMsgSyncFlushCells, kMsgSyncFlushCells, PM_NOREMOVE))
        PostThreadMessage(kMsgSyncFlushCells, 0, 0);
      SaveWorkbook(true);
    } else if (!names.empty() && (!m_app.IsAttached() || !m_app.GetVisible())) {
      // the user closed the program (its objects may have gone with the look above)
      ResetAll();
      return false;
    }
  } catch (COleDispatchException* e) {
    if (SyncErrorOf(e) != kSyncCallRejected) {
      ResetAll();
      return false;
    }
    failed = true;
  }
  return !failed;
}

void CSyncExcelThread::DropSheet(const CString& StrName) {
  {
    std::lock_guard<std::mutex> g(m_lockPending);
    m_mapPending.erase(StrName);
  }
  {
    std::lock_guard<std::mutex> g(m_lockWritten);
    m_mapWritten.erase(StrName);
  }
  if (m_hOwner && ::IsWindow(m_hOwner))
    ::SendMessageW(m_hOwner, m_uiDropMsg, reinterpret_cast<WPARAM>(StrName.GetString()), 0);
}

void CSyncExcelThread::ResetAll() {
  {
    std::lock_guard<std::mutex> g(m_lockPending);
    m_mapPending.clear();
  }
  {
    std::lock_guard<std::mutex> g(m_lockWritten);
    m_mapWritten.clear();
  }
  CloseExcel();
  if (m_hOwner && ::IsWindow(m_hOwner)) ::PostMessageW(m_hOwner, m_uiResetMsg, 0, 0);
}

void CSyncExcelThread::ClearSheet(uint32_t uiToken, uint32_t uiSize) {
  CString name;
  {
    std::lock_guard<std::mutex> g(m_lockTokens);
    auto it = m_mapTokens.find(uiToken);
    if (it == m_mapTokens.end()) return;
    name = it->second;
    m_mapTokens.erase(it);
  }
  const int rows = static_cast<int>(uiSize >> 16), cols = static_cast<int>(uiSize & 0xFFFF);
  if (name.IsEmpty() || rows < 1 || cols < 1) return;
  try {
    excel::_Worksheet sheet;
    bool created = false;
    SCODE code = 0;
    if (!FindOrCreateSheet(name, sheet, false, created, code)) return;
    CString to;
    GetSheetCellName(rows, cols, to);
    sheet.GetRange(COleVariant(u"A1"), COleVariant(to)).Clear();
    m_bUnsaved = true;
    std::lock_guard<std::mutex> g(m_lockWritten);
    auto s = m_mapWritten.find(name);
    if (s != m_mapWritten.end())
      for (auto& [key, cell] : s->second) cell.m_StrText.Empty();
  } catch (COleDispatchException* e) {
    e->Delete();
  }
}

void CSyncExcelThread::ShowExcel() {
  if (!m_app.IsAttached()) return;
  try {
    m_app.SetVisible(TRUE);
    m_app.SetUserControl(TRUE);
  } catch (COleDispatchException* e) {
    e->Delete();
  }
}

void CSyncExcelThread::CloseExcel() {
  if (m_book.IsAttached()) {
    try {
      if (m_book.IsOpen()) {
        m_book.Save();
        m_book.Close(OleBool(false));
      }
      m_app.SetVisible(FALSE);
      m_app.SetUserControl(FALSE);
    } catch (COleDispatchException* e) {
      e->Delete();
    }
  }
  m_bUnsaved = false;
  m_sheets.ReleaseDispatch();
  m_book.ReleaseDispatch();
  m_books.ReleaseDispatch();
  if (m_app.IsAttached()) {
    try {
      m_app.Quit();
    } catch (COleDispatchException* e) {
      e->Delete();
      try {
        m_app.SetVisible(TRUE);
        m_app.SetUserControl(TRUE);
      } catch (COleDispatchException* e2) {
        e2->Delete();
      }
    }
  }
  m_app.ReleaseDispatch();
}
