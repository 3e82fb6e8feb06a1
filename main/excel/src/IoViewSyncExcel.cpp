/*
 * Keeps blocks of merchs up to date in an Excel workbook, one sheet per block. A single view
 * without visible size takes the blocks chosen in a dialog and holds them as pending until a
 * message reports Excel ready; then each sheet is prepared, its rows are queued and its merchs are
 * attended. From then on quote, index and finance updates rewrite the rows they touch. The view
 * formats the cells and hands them to the synchronisation thread's queue. A cache of the last
 * quotes per block lets plain quote updates skip rows whose quote has not changed.
 */
#include "IoViewSyncExcel.h"

#include <algorithm>
#include <vector>

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "DlgSyncExcel.h"
#include "ExcelExchange.h"
#include "ExcelSyncHooks.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "MmiReqPlugIn.h"
#include "MmiReqQuote.h"
#include "ReportScheme.h"
#include "SyncExcelThread.h"

IMPLEMENT_DYNCREATE(CIoViewSyncExcel, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewSyncExcel, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_MESSAGE(kMsgSyncDropSheet, OnDropSheet)
ON_MESSAGE(kMsgSyncReset, OnResetSync)
ON_MESSAGE(kMsgSyncExcelReady, OnExcelReady)
END_MESSAGE_MAP()

namespace {

// The one instance; cleared in the destructor too, so a view deleted elsewhere leaves no dangling
// pointer.
CIoViewSyncExcel* g_pSyncView = nullptr;
constexpr UINT_PTR kSyncCheckTimer = 100006;

constexpr COLORREF kSyncRise = 0x0000E1, kSyncFall = 0x007F00, kSyncFlat = 0x7F7F7F, kSyncVolume = 0x008080;

// A role decides colour and sign in ColourByRole: None leaves the text alone, Price drops the
// sign, Signed keeps it on a fall, Volume has its own colour unless the text carries a sign.
enum class SyncRole { None, Price, Signed, Volume, State };

}  // namespace

CIoViewSyncExcel::CIoViewSyncExcel() = default;
CIoViewSyncExcel::~CIoViewSyncExcel() {
  if (g_pSyncView == this) g_pSyncView = nullptr;
}

CIoViewSyncExcel* CIoViewSyncExcel::PeekInstance() { return g_pSyncView; }

// Each step runs only for what is missing, so a view whose window is gone gets a new one and keeps
// its blocks. The window has no size, as it serves to receive messages and timers.
CIoViewSyncExcel* CIoViewSyncExcel::GetInstance() {
  if (!g_pSyncView) g_pSyncView = new CIoViewSyncExcel();
  if (!g_pSyncView->GetSafeHwnd()) {
    const CRect rc(0, 0, 0, 0);
    g_pSyncView->Create(WS_CHILD | WS_VISIBLE, AfxGetMainWnd(), &rc, static_cast<UINT>(-1));
  }
  if (!g_pSyncView->GetCenterManager()) g_pSyncView->SetCenterManager(GetExcelCenterManager());
  return g_pSyncView;
}

void CIoViewSyncExcel::DestroyInstance() {
  CIoViewSyncExcel* view = g_pSyncView;
  if (!view) return;
  // The pointer is cleared first, so code run while the window goes down finds no instance through
  // PeekInstance.
  g_pSyncView = nullptr;
  if (view->GetSafeHwnd()) view->DestroyWindow();
  delete view;
}

void CIoViewSyncExcel::StopSyncThread() {
  if (CSyncExcelThread* t = CSyncExcelThread::PeekSyncThread()) t->StopThread();
}

BOOL CIoViewSyncExcel::PreTranslateMessage(MSG* pMsg) { return CIoViewBase::PreTranslateMessage(pMsg); }

int CIoViewSyncExcel::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  SetTimer(kSyncCheckTimer, 20000, nullptr);
  MoveWindow(0, 0, 0, 0);
  return 0;
}

void CIoViewSyncExcel::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  // A layout that gives the view a size is undone. The test on both sides stops the recursion, as
  // the move to 0 by 0 sends another size message.
  if (cx > 0 && cy > 0) MoveWindow(0, 0, 0, 0);
}

void CIoViewSyncExcel::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kSyncCheckTimer) return CIoViewBase::OnTimer(nIDEvent);
  if (CSyncExcelThread* t = CSyncExcelThread::GetSyncThread()) t->PostCheckSheets();
}

// wParam points to the sheet's name, which the sender has to keep alive until this returns; null
// and empty names are ignored.
LRESULT CIoViewSyncExcel::OnDropSheet(WPARAM wParam, LPARAM) {
  const auto* name = reinterpret_cast<const char16_t*>(wParam);
  if (name && *name) RemoveSyncBlock(name);
  return 1;
}

LRESULT CIoViewSyncExcel::OnResetSync(WPARAM, LPARAM) {
  RemoveAllSyncBlocks();
  StopSyncThread();
  return 1;
}

// Turns pending blocks into synchronised ones. A wParam of 0 leaves t null, so every pending block
// lands in the failed list and is named to the user.
LRESULT CIoViewSyncExcel::OnExcelReady(WPARAM wParam, LPARAM) {
  CArray<T_Block, T_Block&> failed;
  CSyncExcelThread* t = wParam ? CSyncExcelThread::GetSyncThread() : nullptr;
  // a copy: a sheet dropped while preparing changes the lists
  CArray<T_Block, T_Block&> pending;
  pending.Copy(m_aPendingBlocks);
  // Emptied before the loop, so a block that becomes pending during it waits for the next ready
  // message instead of being lost.
  m_aPendingBlocks.RemoveAll();
  bool added = false;
  for (INT_PTR i = 0; i < pending.GetSize(); ++i) {
    T_Block& b = pending[i];
    if (t && t->PrepareSheet(b.m_StrName) && InitBlockSheet(b)) {
      // The block joins the list first, because RequestSyncMerchs looks through m_aSyncBlocks to
      // see which index and finance data to ask for.
      m_aSyncBlocks.Add(b);
      AttendSyncMerchs(b.m_aMerchs, true);
      added = true;
    } else {
      failed.Add(b);
    }
  }
  // the user is told where the workbook is
  if (added && t) LgMessageBox(u"已同步到Excel文件:\r\n" + t->GetWorkbookPath(), u"同步到Excel", MB_ICONINFORMATION);
  if (!failed.IsEmpty()) {
    CString text = u"同步板块添加失败:\r\n";
    for (INT_PTR i = 0; i < failed.GetSize(); ++i) text += u"    " + failed[i].m_StrName;
    LgMessageBox(text, u"同步失败", 48);
  }
  return 1;
}

// ---- the blocks ---------------------------------------------------------------------------------

bool CIoViewSyncExcel::SameMerch(const CMerch* a, const CMerch* b) { return CDlgSyncExcel::SameMerch(a, b); }

void CIoViewSyncExcel::ShowSyncDialog() {
  CDlgSyncExcel dlg(AfxGetMainWnd());
  CArray<T_Block, T_Block&> list;
  if (dlg.EditSyncBlocks(m_aSyncBlocks, list)) SetSyncBlocks(list);
}

// Handles three cases by the block's name: one already synchronised gets only its new merchs, one
// pending has its merchs merged, and a new one is put on the pending list for OnExcelReady.
void CIoViewSyncExcel::AddSyncBlock(const T_Block& Block) {
  CSyncExcelThread* t = CSyncExcelThread::GetSyncThread();
  if (!t) return;
  // A block whose sheet the thread no longer knows is forgotten first; otherwise its merchs would
  // be appended to a sheet that is gone.
  if (!t->FindSheet(Block.m_StrName)) RemoveSyncBlock(Block.m_StrName);
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i) {
    T_Block& kept = m_aSyncBlocks[i];
    if (kept.m_StrName != Block.m_StrName) continue;
    // Only merchs in neither list are taken: kept A, B and new B, C, C leave C once.
    CArray<CMerch*, CMerch*> added;
    for (CMerch* m : Block.m_aMerchs) {
      bool have = false;
      for (CMerch* k : kept.m_aMerchs) have = have || SameMerch(k, m);
      for (CMerch* k : added) have = have || SameMerch(k, m);
      if (m && !have) added.Add(m);
    }
    if (added.IsEmpty()) return;
    // The kept list grows only after the rows were queued, so a failure leaves it as it was and a
    // later call can try again.
    if (AppendSyncMerchs(kept, added)) {
      kept.m_aMerchs.Append(added);
      AttendSyncMerchs(added, true);
    } else {
      LgMessageBox(u"添加同步板块[" + Block.m_StrName + u"]失败！", u"同步失败", 48);
    }
    return;
  }
  t->SetOwner(GetSafeHwnd(), kMsgSyncDropSheet, kMsgSyncReset);
  for (INT_PTR i = 0; i < m_aPendingBlocks.GetSize(); ++i) {
    T_Block& p = m_aPendingBlocks[i];
    if (p.m_StrName != Block.m_StrName) continue;
    for (CMerch* m : Block.m_aMerchs) {
      bool have = false;
      for (CMerch* k : p.m_aMerchs) have = have || SameMerch(k, m);
      if (!have) p.m_aMerchs.Add(m);
    }
    return;
  }
  T_Block copy = Block;
  m_aPendingBlocks.Add(copy);
}

// Writes from a copy, because WriteMerchRow finds a merch through the block's list and the caller
// has not extended that yet. With 3 merchs kept and 2 new, the indexes 3 and 4 go to sheet rows 5
// and 6, and row 7 is blanked.
bool CIoViewSyncExcel::AppendSyncMerchs(T_Block& Block, const CArray<CMerch*, CMerch*>& aNew) {
  T_Block copy = Block;
  const int existing = static_cast<int>(copy.m_aMerchs.GetSize());
  copy.m_aMerchs.Append(aNew);
  for (INT_PTR i = 0; i < aNew.GetSize(); ++i) WriteMerchRow(copy, aNew[i], true, existing + static_cast<int>(i));
  CSyncExcelThread* t = CSyncExcelThread::GetSyncThread();
  if (!t) return false;
  const int columns = GetBlockHeadNames(nullptr, copy.m_iHead);
  for (int c = 0; c < columns; ++c)
    t->QueueCell(copy.m_StrName, static_cast<int>(copy.m_aMerchs.GetSize()) + 2, c + 1, CString(), FALSE, 0, FALSE);
  t->PostShowExcel();
  return true;
}

// The extent of n + 2 rows takes in the head, the n merchs and one row below, the same row that
// AppendSyncMerchs blanks.
void CIoViewSyncExcel::ClearBlockSheet(const T_Block& Block) {
  if (CSyncExcelThread* t = CSyncExcelThread::GetSyncThread())
    t->PostClearSheet(Block.m_StrName, static_cast<int>(Block.m_aMerchs.GetSize()) + 2,
                      GetBlockHeadNames(nullptr, Block.m_iHead));
}

// Lays out a whole sheet. Rows are forced, since after the clearing even an unchanged quote has to
// be written. A merch without a quote yet leaves its row blank until an update comes; it does not
// make the result false.
bool CIoViewSyncExcel::InitBlockSheet(const T_Block& Block) {
  ClearBlockSheet(Block);
  if (!WriteBlockHead(Block)) return false;
  for (INT_PTR i = 0; i < Block.m_aMerchs.GetSize(); ++i)
    if (Block.m_aMerchs[i]) WriteMerchRow(Block, Block.m_aMerchs[i], true, static_cast<int>(i));
  return true;
}

void CIoViewSyncExcel::RemoveSyncBlock(const CString& StrName) {
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i) {
    if (m_aSyncBlocks[i].m_StrName != StrName) continue;
    m_aSyncBlocks.RemoveAt(i);
    m_mapLastQuotes.erase(StrName);
    // Another block may hold the same merchs, so the attended list is rebuilt from the blocks that
    // remain instead of taking single entries out. Nothing is requested, as their data was asked
    // for when they were added.
    ClearAttendMerchs();
    for (INT_PTR j = 0; j < m_aSyncBlocks.GetSize(); ++j) AttendSyncMerchs(m_aSyncBlocks[j].m_aMerchs, false);
    return;
  }
}

void CIoViewSyncExcel::RemoveAllSyncBlocks() {
  while (!m_aSyncBlocks.IsEmpty()) RemoveSyncBlock(m_aSyncBlocks[0].m_StrName);
}

// Replaces the whole set, in an order that matters. Sheets that stay are cleared while the old
// lists are known: going from 10 merchs to 3, the old extent covers 12 rows but the later
// InitBlockSheet clears only 5. Then the old blocks are dropped and the new ones added.
void CIoViewSyncExcel::SetSyncBlocks(const CArray<T_Block, T_Block&>& aBlocks) {
  m_aPendingBlocks.RemoveAll();
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i)
    for (INT_PTR j = 0; j < aBlocks.GetSize(); ++j)
      if (aBlocks[j].m_StrName == m_aSyncBlocks[i].m_StrName) ClearBlockSheet(m_aSyncBlocks[i]);
  RemoveAllSyncBlocks();
  for (INT_PTR j = 0; j < aBlocks.GetSize(); ++j) AddSyncBlock(aBlocks[j]);
}

bool CIoViewSyncExcel::IsAttended(CMerch* pMerch) const {
  const auto& attended = GetAttendMerchs();
  for (INT_PTR i = 0; i < attended.GetSize(); ++i)
    if (SameMerch(attended[i].m_pMerch, pMerch)) return true;
  return false;
}

// Registers merchs not yet attended, each once even when listed twice, and requests data for the
// new ones alone. bRequest is false when the list is rebuilt, as there the data was already asked
// for or one request for all follows.
void CIoViewSyncExcel::AttendSyncMerchs(const CArray<CMerch*, CMerch*>& aMerchs, bool bRequest) {
  bool finance = false;
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i) finance = finance || HasFinanceColumn(m_aSyncBlocks[i]);
  const DWORD kinds = EDKFRealtimePrice;
  CArray<CSmartAttendMerch, CSmartAttendMerch&> added;
  for (CMerch* m : aMerchs) {
    if (!m || IsAttended(m)) continue;
    bool twice = false;
    for (INT_PTR i = 0; i < added.GetSize(); ++i) twice = twice || SameMerch(added[i].m_pMerch, m);
    if (twice) continue;
    CSmartAttendMerch e;
    e.m_pMerch = m;
    e.m_uiDataKinds = kinds;
    added.Add(e);
  }
  if (added.IsEmpty()) return;
  for (INT_PTR i = 0; i < added.GetSize(); ++i) AddAttendMerch(added[i]);
  if (bRequest) RequestSyncMerchs(added);
}

// One price request and one index request serve all entries: the first merch is the request's own
// key, the rest are attached. Finance goes out as a request per merch. Index and finance are asked
// for if any block shows such a column, whichever block the entries belong to. Null merchs must
// not get here; AttendSyncMerchs filters them out.
void CIoViewSyncExcel::RequestSyncMerchs(const CArray<CSmartAttendMerch, CSmartAttendMerch&>& aEntries) {
  CAbsCenterManager* center = GetCenterManager();
  if (!center || aEntries.IsEmpty()) return;
  CMmiReqRealtimePrice price;
  CMmiReqMerchIndex index;
  for (INT_PTR i = 0; i < aEntries.GetSize(); ++i) {
    CMerch* m = aEntries[i].m_pMerch;
    if (i == 0) {
      price.m_iMarketId = index.m_iMarketId = m->m_iMarketId;
      price.m_StrMerchCode = index.m_StrMerchCode = m->m_StrMerchCode;
    } else {
      price.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
      index.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
    }
  }
  center->RequestData(&price, -1, 0);
  bool indexColumn = false, finance = false;
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i) {
    indexColumn = indexColumn || HasIndexColumn(m_aSyncBlocks[i]);
    finance = finance || HasFinanceColumn(m_aSyncBlocks[i]);
  }
  if (indexColumn) center->RequestData(&index, -1, 0);
  if (finance)
    for (INT_PTR i = 0; i < aEntries.GetSize(); ++i) {
      CMmiReqPublicFile file;
      file.m_iMarketId = aEntries[i].m_pMerch->m_iMarketId;
      file.m_StrMerchCode = aEntries[i].m_pMerch->m_StrMerchCode;
      file.m_ePublicFileType = EPFTFinance;
      center->RequestData(&file, -1, 0);
    }
}

// Rebuilds the attended list without requests, then asks for all of it at once, so a merch in
// several blocks is requested one time.
void CIoViewSyncExcel::RequestViewData() {
  ClearAttendMerchs();
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i) AttendSyncMerchs(m_aSyncBlocks[i].m_aMerchs, false);
  CArray<CSmartAttendMerch, CSmartAttendMerch&> all;
  all.Copy(GetAttendMerchs());
  RequestSyncMerchs(all);
}

void CIoViewSyncExcel::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;  // plays no part in the synchronisation
}

void CIoViewSyncExcel::OnGlobalRefresh(int iFlag) {
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i)
    if (m_aSyncBlocks[i].m_iHead == iFlag) InitBlockSheet(m_aSyncBlocks[i]);
}

void CIoViewSyncExcel::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) {
  if (iFileType != 1) return;
  // Forced, because new finance figures leave the quote unchanged and the comparison in
  // WriteMerchRow would skip the row.
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i)
    if (HasFinanceColumn(m_aSyncBlocks[i])) WriteMerchRow(m_aSyncBlocks[i], pMerch, true, -1);
}

void CIoViewSyncExcel::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch || !pMerch->m_pRealtimePrice) return;
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i) WriteMerchRow(m_aSyncBlocks[i], pMerch, false, -1);
}

void CIoViewSyncExcel::OnVDataPlugInResp(const CMmiCommBase* pResp) {
  const auto* resp = dynamic_cast<const CMmiRespMerchIndex*>(pResp);
  CAbsCenterManager* center = GetCenterManager();
  if (!resp || !center) return;
  for (const T_RespMerchIndex& item : resp->m_aIndexData) {
    CMerch* merch = nullptr;
    if (!center->GetMerchManager().FindMerch(item.m_StrMerchCode, item.m_iMarketId, merch) || !merch) continue;
    // Stored before the rows are written, since MakeCell reads the index states from this map. The
    // write is forced, as the quote itself need not have changed.
    m_mapMerchIndex[merch] = item;
    for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i)
      if (HasIndexColumn(m_aSyncBlocks[i])) WriteMerchRow(m_aSyncBlocks[i], merch, true, -1);
  }
}

// ---- the layout ---------------------------------------------------------------------------------

int CIoViewSyncExcel::GetBlockHeadNames(CArray<CString, CString&>* pNames, int iReportType) {
  CHeadInfoArray heads;
  int fixed = 0;
  CReportScheme::Instance()->GetReportHeadInfoList(iReportType, heads, fixed);
  if (pNames) {
    pNames->RemoveAll();
    for (INT_PTR i = 0; i < heads.GetSize(); ++i) pNames->Add(heads[i].m_StrHeadName);
  }
  return static_cast<int>(heads.GetSize());
}

static bool SyncHasColumn(const T_Block& Block, int lo, int hi) {
  CArray<CString, CString&> names;
  CIoViewSyncExcel::GetBlockHeadNames(&names, Block.m_iHead);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    const int t = CReportScheme::Instance()->GetReportHeaderEType(names[i]);
    if (t >= lo && t <= hi) return true;
  }
  return false;
}

// 76 to 88 are the kinds FigureCellText works out from the finance record; in HasIndexColumn, 73
// and 74 are those MakeCell reads from the index answer.
bool CIoViewSyncExcel::HasFinanceColumn(const T_Block& Block) { return SyncHasColumn(Block, 76, 88); }
bool CIoViewSyncExcel::HasIndexColumn(const T_Block& Block) { return SyncHasColumn(Block, 73, 74); }

bool CIoViewSyncExcel::WriteBlockHead(const T_Block& Block) {
  CArray<CString, CString&> names;
  if (GetBlockHeadNames(&names, Block.m_iHead) <= 0) return false;
  CSyncExcelThread* t = CSyncExcelThread::GetSyncThread();
  if (!t) return false;
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    t->QueueCell(Block.m_StrName, 1, static_cast<int>(i) + 1, names[i], FALSE, 0, TRUE);
  return true;
}

// Queues a merch's cells into its row or, for an index of -1, into each of its rows. False means
// nothing was queued: no quote yet, merch not in the block, index out of range, no columns or no
// thread. An unchanged quote that is not forced answers true without queuing.
bool CIoViewSyncExcel::WriteMerchRow(const T_Block& Block, CMerch* pMerch, bool bForce, int iRowIndex) {
  if (!pMerch || !pMerch->m_pRealtimePrice) return false;
  const int count = static_cast<int>(Block.m_aMerchs.GetSize());
  int first = -1;
  for (int i = 0; i < count && first < 0; ++i)
    if (SameMerch(Block.m_aMerchs[i], pMerch)) first = i;
  int occurrences = 0;
  for (int i = 0; i < count; ++i) occurrences += SameMerch(Block.m_aMerchs[i], pMerch) ? 1 : 0;
  const bool several = occurrences > 1;
  // -1: every row of the merch (a merch listed twice keeps both rows current)
  std::vector<int> rows;
  if (iRowIndex == -1) {
    for (int i = 0; i < count; ++i)
      if (SameMerch(Block.m_aMerchs[i], pMerch)) rows.push_back(i);
  } else if (iRowIndex >= 0 && iRowIndex < count) {
    rows.push_back(iRowIndex);
  }
  if (rows.empty()) return false;
  std::map<CMerch*, CRealtimePrice>& last = m_mapLastQuotes[Block.m_StrName];
  auto it = last.find(pMerch);
  if (!bForce && it != last.end() && it->second == *pMerch->m_pRealtimePrice) return true;
  CArray<CString, CString&> names;
  if (GetBlockHeadNames(&names, Block.m_iHead) <= 0) return false;
  CSyncExcelThread* t = CSyncExcelThread::GetSyncThread();
  if (!t) return false;
  for (int row : rows)
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
      const int type = CReportScheme::Instance()->GetReportHeaderEType(names[i]);
      const T_CellOut cell = MakeCell(type, pMerch, row, row == first && several);
      t->QueueCell(Block.m_StrName, row + 2, static_cast<int>(i) + 1, cell.StrText, cell.bHasColor, cell.clr, FALSE,
                   cell.bFigure);
    }
  // Remembered only once the rows are queued; after an early return for want of columns or a
  // thread the next update is still taken as new.
  last[pMerch] = *pMerch->m_pRealtimePrice;
  return true;
}

namespace {

// The value formats of one merch's cells.
struct T_SyncFormats {
  // p and fin point to copies held by MakeCell, so the object must not outlive that call.
  const CRealtimePrice& p;
  const CFinanceDataNew* fin;  // null without a finance record
  const float ref;
  const int dec;
  const bool hk, future;
  const DWORD compact;

  // The sign Float2SymbolString puts in front comes from comparing v with the second argument, and
  // ColourByRole turns it into a colour.
  CString Price(float v) const { return Float2SymbolString(v, ref, dec, 0, 1); }
  CString SignedForm(float v) const { return Float2SymbolString(v, 0, 2, 0, 1); }
  CString Integer(float v, bool zeroAsZero, bool volume) const {
    if (!hk) return Float2String(v, 0, 0, 1);
    return volume ? Float2MorvaneString(compact, v, 0, zeroAsZero ? 0 : 1)
                  : Float2MorvaneString2(compact, v, 0, zeroAsZero ? 0 : 1, 0);
  }
  CString TwoDec(float v, bool hkCompact) const {
    return hk && hkCompact ? Float2MorvaneString2(compact, v, 2, 1, 0) : Float2String(v, 2, 0, 1);
  }
  // Without a finance record every field counts as 0; with one, Field(11) reads slot 8.
  float Field(int n) const { return fin ? fin->GetSlotFloat(n - 3) : 0.f; }
  float HoldDiff() const { return p.m_fHoldCur - p.m_fHoldPrev; }
};

// The row's number, the merch, the quote's prices, volumes and ratios and the
// industry; false for a kind of another group.
bool QuoteCellText(const T_SyncFormats& f, int iType, CMerch* pMerch, int iRowIndex, bool bFirstOfMerch, CString& s,
                   SyncRole& role) {
  const CRealtimePrice& p = f.p;
  const float ref = f.ref;
  // s and role come in empty and None. A case that leaves them so gives a blank cell without
  // colour.
  switch (iType) {
    case 0: s.Format(u"%d", iRowIndex + 1); return true;
    case 1: s = pMerch->m_StrMerchCode; return true;
    // A merch on a single row gets its display name, or the plain name when that is empty.
    case 2:
      // the first of several rows of one merch shows the name
      s = bFirstOfMerch || pMerch->m_StrMerchDispName.IsEmpty() ? pMerch->m_StrMerchName : pMerch->m_StrMerchDispName;
      return true;
    case 3:
      s = Float2SymbolString(p.m_fPricePrevClose, p.m_fPricePrevClose, f.dec, 0, 1);
      role = SyncRole::Price;
      return true;
    case 4:
      s = f.future ? Float2SymbolString(p.m_fPricePrevSettle, p.m_fPricePrevSettle, f.dec, 0, 1) : CString(u"-");
      return true;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: {
      const float v = iType == 5   ? p.m_fPriceOpen
                      : iType == 6 ? p.m_fPriceNew
                      : iType == 7 ? p.m_fPriceAvg
                      : iType == 8 ? p.m_fPriceHigh
                                   : p.m_fPriceLow;
      s = f.Price(v);
      role = SyncRole::Price;
      return true;
    }
    case 10:
    case 11:
    case 12:
      s = iType == 10   ? f.Integer(p.m_fVolumeCur, true, false)
          : iType == 11 ? f.Integer(p.m_fVolumeTotal, false, false)
                        : f.Integer(p.m_fAmountTotal, false, false);
      role = SyncRole::Volume;
      return true;
    case 13:
      if (f.future)
        s = f.Integer(p.m_fHoldCur, false, false), role = SyncRole::Volume;
      else
        s = u"-";
      return true;
    case 14:
      s = Float2SymbolString(p.m_fPriceNew - ref, 0, f.dec, 0, 1);
      role = SyncRole::Signed;
      return true;
    case 15:
      // New price 10.5 against 10 gives 5.00. With either at 0 the cell stays blank instead of
      // showing a false -100 % or dividing by zero.
      if (p.m_fPriceNew != 0 && ref != 0)
        s = f.SignedForm((p.m_fPriceNew - ref) / ref * 100.f), role = SyncRole::Signed;
      return true;
    case 16:
      // High 11 and low 9.5 against 10 give 15.00; v is its own reference, as a range has no
      // direction.
      if (p.m_fPriceHigh != 0 && p.m_fPriceLow != 0 && ref != 0) {
        const float v = (p.m_fPriceHigh - p.m_fPriceLow) * 100.f / ref;
        s = Float2SymbolString(v, v, 2, 0, 1);
        role = SyncRole::Price;
      }
      return true;
    case 17:
      // the sign compares with 0, as for any change: a ratio below 1 is no fall
      s = Float2String(p.m_fQuoteValue2, 2, 0, 1);
      return true;
    case 18: s = u" -"; return true;  // the data centre gives no per-merch ratio here
    case 125: {
      // the industry: the merch's block in a collection of industries, as the report shows it
      CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
      // Both names go through LgConvertTS, so they are compared in the same form of writing. The
      // first matching block with a name ends the loop; without one the cell is blank.
      CBlockConfig::Instance()->GetBlocksByMerch(pMerch, blocks);
      const CString key = LgConvertTS(u"行业");
      for (INT_PTR i = 0; i < blocks.GetSize() && s.IsEmpty(); ++i)
        if (blocks[i]->m_pCollection && LgConvertTS(blocks[i]->m_pCollection->m_StrName).Find(key) >= 0)
          s = LgConvertTS(blocks[i]->m_blockInfo.m_StrBlockName);
      return true;
    }
    case 24: {
      // The balance of the five buy and sell levels in percent: 300 to buy against 100 to sell
      // give 50.00, and empty levels give 0. The cast drops fractions of a volume.
      float b = 0, a = 0;
      for (int l = 0; l < 5; ++l) {
        b += static_cast<float>(static_cast<int64_t>(p.m_astBuyLevels[l].m_fVolume));
        a += static_cast<float>(static_cast<int64_t>(p.m_astSellLevels[l].m_fVolume));
      }
      s = f.SignedForm(b + a != 0 ? (b - a) * 100.f / (b + a) : 0.f);
      role = SyncRole::Signed;
      return true;
    }
    case 25: s = f.SignedForm(p.m_afExtValues[7]); return true;
    case 26: s = f.TwoDec(p.m_afExtValues[6], false); return true;
    case 27: s = f.TwoDec(p.m_afExtValues[5], false); return true;
    case 28:
    case 29:
      s = f.Price(iType == 28 ? p.m_astBuyLevels[0].m_fPrice : p.m_astSellLevels[0].m_fPrice);
      role = SyncRole::Price;
      return true;
    case 30: s = f.Integer(p.m_astBuyLevels[0].m_fVolume, true, true); return true;
    case 31: s = f.Integer(p.m_astSellLevels[0].m_fVolume, true, true); return true;
    case 32:
      if (f.future) {
        s = Float2String(f.HoldDiff(), 0, 0, 1);
        role = SyncRole::Volume;
      } else {
        s = u"-";
      }
      return true;
    case 33: {
      CTime local(p.m_TimeCurrent.m_time.GetTime());
      s.Format(u"%02d:%02d:%02d", local.GetHour(), local.GetMinute(), local.GetSecond());
      return true;
    }
    default: return false;
  }
}

// The futures' opening and closing volumes, the finance figures and the five
// levels; " -" for a kind not synchronised.
void FigureCellText(const T_SyncFormats& f, int iType, CString& s, SyncRole& role) {
  const CRealtimePrice& p = f.p;
  const float dh = f.HoldDiff();
  switch (iType) {
    // Opening and closing volumes are solved from their sum, the total volume, and their
    // difference, the change in holdings: 1000 traded with holdings up 200 give 600 opened and 400
    // closed. Cases 67 and 68 split the current volume the same way, with m_fQuoteValue1 as the
    // difference.
    case 65: s = f.future ? f.Integer((p.m_fVolumeTotal + dh) / 2, false, false) : CString(u"-"); return;
    case 66: s = f.future ? f.Integer((p.m_fVolumeTotal - dh) / 2, false, false) : CString(u"-"); return;
    case 67: s = f.future ? f.Integer((p.m_fVolumeCur + p.m_fQuoteValue1) / 2, false, false) : CString(u"-"); return;
    case 68: s = f.future ? f.Integer((p.m_fVolumeCur - p.m_fQuoteValue1) / 2, false, false) : CString(u"-"); return;
    case 69: s = f.future ? f.Integer(p.m_fQuoteValue1, false, false) : CString(u"-"); return;
    case 70: s = f.Integer(p.m_fVolumeTotal - p.m_fVolumeExtra2, false, false); return;
    case 71: s = f.Integer(p.m_fVolumeExtra2, false, false); return;
    case 75:
      s = f.SignedForm(p.m_afExtValues[8]);
      role = SyncRole::Signed;
      return;
    case 76: s = f.TwoDec(f.Field(11) / 10000, true); return;
    case 77: s = f.TwoDec(f.Field(12) / 10000, true); return;
    case 78: s = f.TwoDec(f.Field(13) / 10000, true); return;
    case 79: s = f.TwoDec(f.Field(14) / 10000, false); return;
    case 80: s = f.TwoDec(f.Field(15), false); return;
    case 81: s = f.TwoDec(f.Field(16) / 10000, false); return;
    case 82: s = f.TwoDec(f.Field(17), false); return;
    case 83: {
      s = f.TwoDec(f.Field(18), false);
      // 0 to 3 append the characters ㈠ to ㈣; another value adds nothing.
      const int quarter = p.GetExtIntValue();
      if (quarter >= 0 && quarter <= 3) s += static_cast<char16_t>(0x3220 + quarter);
      return;
    }
    case 84: s = f.TwoDec(f.Field(19), false); return;
    case 85: s = Float2String(f.Field(20), 2, 0, 0); return;
    case 86: s = f.TwoDec(f.Field(21), false); return;
    case 87: s = f.TwoDec(p.m_fPriceNew * f.Field(12) / 10000, true); return;
    case 88: s = f.TwoDec(p.m_fPriceNew * f.Field(11) / 10000, true); return;
    case 89: s = f.TwoDec(p.m_fVolumeExtra2 != 0 ? p.m_fVolumeExtra1 / p.m_fVolumeExtra2 : 0.f, false); return;
    default: break;
  }
  if (iType >= 90 && iType <= 94) {
    // The kinds run from the fifth level down to the first: 90 reads index 4 and 94 index 0. The
    // three ranges below count the same way.
    s = f.Price(p.m_astSellLevels[94 - iType].m_fPrice);
    role = SyncRole::Price;
  } else if (iType >= 95 && iType <= 99) {
    s = f.Integer(p.m_astSellLevels[99 - iType].m_fVolume, true, true);
    role = SyncRole::Volume;
  } else if (iType >= 100 && iType <= 104) {
    s = f.Price(p.m_astBuyLevels[104 - iType].m_fPrice);
    role = SyncRole::Price;
  } else if (iType >= 105 && iType <= 109) {
    s = f.Integer(p.m_astBuyLevels[109 - iType].m_fVolume, true, true);
    role = SyncRole::Volume;
  } else {
    s = u" -";
  }
}

// A value's colour by its role and sign (rise, fall, flat; volumes their own);
// prices, and rises of any role, show without their sign.
void ColourByRole(CIoViewSyncExcel::T_CellOut& out, SyncRole role) {
  if (role == SyncRole::None) return;
  CString& s = out.StrText;
  out.bHasColor = true;
  out.clr = role == SyncRole::Volume ? kSyncVolume : 0;
  // A single character, such as the "-" for no value, has no sign to read and keeps the base
  // colour.
  if (s.GetLength() <= 1) return;
  auto stripSigns = [&] {
    int i = 0;
    while (i < s.GetLength() && (s[i] == u' ' || s[i] == u'+' || s[i] == u'-')) ++i;
    s = s.Mid(i);
  };
  // "+1.25" turns into a red "1.25" for any coloured role; "-1.25" turns green and keeps its sign
  // as Signed but shows "1.25" as Price, where the sign only marks the direction.
  if (s[0] == u'+') {
    out.clr = kSyncRise;
    stripSigns();
  } else if (s[0] == u'-') {
    out.clr = kSyncFall;
    if (role == SyncRole::Price) stripSigns();
  } else {
    if (out.clr != kSyncVolume) out.clr = kSyncFlat;
    if (role == SyncRole::Price) stripSigns();
  }
}

}  // namespace

// pMerch must have a quote, which WriteMerchRow checks beforehand; only the index kinds do without
// one. They are answered first and return early, the others take their text from QuoteCellText or,
// when it answers false, from FigureCellText.
CIoViewSyncExcel::T_CellOut CIoViewSyncExcel::MakeCell(int iType, CMerch* pMerch, int iRowIndex, bool bFirstOfMerch) {
  T_CellOut out;
  // codes, names, the time, the signals and the industry are texts; the rest are values
  out.bFigure = !(iType == 1 || iType == 2 || iType == 33 || iType == 73 || iType == 74 || iType == 125);
  if (iType == 73 || iType == 74) {
    static const struct {
      const char16_t* text;
      COLORREF clr;
    } kStates[4] = {{u"▲", 0x0000FA}, {u"▲", 0x00FF00}, {u"●", 0x00FFFF}, {u"■", 0xFF0000}};
    const T_RespMerchIndex* index = nullptr;
    if (auto idx = m_mapMerchIndex.find(pMerch); idx != m_mapMerchIndex.end()) index = &idx->second;
    // Without an index answer the state is -1, and a state outside 0 to 3 leaves the cell blank.
    const int state = index ? (iType == 73 ? index->m_iAttr1 : index->m_iAttr2) : -1;
    if (state >= 0 && state <= 3) {
      out.StrText = kStates[state].text;
      out.bHasColor = true;
      out.clr = kStates[state].clr;
    }
    return out;
  }
  const CRealtimePrice p = *pMerch->m_pRealtimePrice;
  CFinanceDataNew fin;
  if (pMerch->m_pFinanceDataNew) fin = *pMerch->m_pFinanceDataNew;
  const int reportType = GetMerchReportType(pMerch);
  const bool hk = CReportScheme::IsHKMerch(reportType);
  // a market that quotes against the settlement (report type 0) takes it as the reference
  const T_SyncFormats f{p,
                        pMerch->m_pFinanceDataNew ? &fin : nullptr,
                        reportType == 0 ? p.GetPreSettle() : p.m_fPricePrevClose,
                        pMerch->m_iSaveDec,
                        hk,
                        CReportScheme::IsFuture(reportType),
                        hk ? static_cast<DWORD>(m_iStyleIndex) : 0};
  SyncRole role = SyncRole::None;
  if (!QuoteCellText(f, iType, pMerch, iRowIndex, bFirstOfMerch, out.StrText, role))
    FigureCellText(f, iType, out.StrText, role);
  ColourByRole(out, role);
  return out;
}

// The main frame reaches the synchronisation through these.
namespace {
void SyncHookShowDialog() {
  if (CIoViewSyncExcel* view = CIoViewSyncExcel::GetInstance()) view->ShowSyncDialog();
}
void SyncHookShutdown() {
  // The thread is stopped first, as it was given the view's window handle as owner for its
  // messages.
  CIoViewSyncExcel::StopSyncThread();
  CIoViewSyncExcel::DestroyInstance();
}
// The hooks are installed while static objects are initialised, with no call from elsewhere
// needed; the comma expression only supplies a value for the constant.
[[maybe_unused]] const bool g_bSyncHooksInstalled = (SetExcelSyncHooks({&SyncHookShowDialog, &SyncHookShutdown}), true);
}  // namespace
