// The options report: creation, the chain's loading, requests, timers,
// layout, painting, commands and the page element.
#include "IoViewOptionsReport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "AbsCenterManager.h"
#include "Breed.h"
#include "Clock.h"
#include "EtcXmlConfig.h"
#include "FloatFormat.h"
#include "HotKey.h"
#include "IoViewTypes.h"
#include "KeySpiritLink.h"
#include "Language.h"
#include "MainFrm.h"
#include "Market.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "MPIChildFrame.h"
#include "NewMenu.h"
#include "OptionMerch.h"
#include "PluginFuncRight.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "SkinManager.h"
#include "TextCoding.h"
#include "UtilTool.h"
#include "ViewContextMenu.h"
#include "ViewTables.h"

IMPLEMENT_DYNCREATE(CIoViewOptionsReport, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewOptionsReport, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(CIoViewOptionsReport::kStartMessage, OnStartLoad)
ON_MESSAGE(CIoViewOptionsReport::kScrollNotify, OnScrollNotify)
ON_MESSAGE(WM_KEYSPIRIT_CHOSEN, OnSpiritChosen)
ON_MESSAGE(CIoViewOptionsReport::kSpiritClosed, OnSpiritClosed)
ON_MESSAGE(CIoViewOptionsReport::kSearchButton, OnSearchButton)
ON_NOTIFY(LVN_GETDISPINFOW, CIoViewOptionsReport::kChainGridId, OnGridDispInfo)
ON_NOTIFY(LVN_ITEMCHANGED, CIoViewOptionsReport::kChainGridId, OnGridSelChanged)
ON_NOTIFY(NM_DBLCLK, CIoViewOptionsReport::kChainGridId, OnGridDblClk)
ON_CBN_SELCHANGE(CIoViewOptionsReport::kModeId, OnModeChanged)
ON_NOTIFY(UDN_DELTAPOS, CIoViewOptionsReport::kSpinId, OnSpinDelta)
END_MESSAGE_MAP()

namespace {

// The variable exists for its initialiser, which runs at program start and ties view type 33382 to
// this class before any page can ask for it.
const bool s_bOptionsRegistered = SetIoViewTypeClass(33382, RUNTIME_CLASS(CIoViewOptionsReport));

// Null when there is no main window or it is of another class, so every caller tests the result.
CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// Packs the local date into one number, 15 March 2024 becoming 20240315. The callers take the
// month out again with / 100 % 100, and such numbers compare in date order.
int32_t DateOf(const CGmtTime& t) {
  tm local{};
  t.GetLocalTm(&local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace

CIoViewOptionsReport::CIoViewOptionsReport() : m_GridChain(0, 0, 0, 0), m_GridUnderlying(0, 0, 0, 0) {
  m_StrVolumeTitle = LgTranslateText(u"IoViewOptionsReport_116_0", u"总成交量");
  // There is no window yet at this point, so the image is only kept here and OnCreate passes it to
  // the edit box.
  LoadSearchImage();
}

// Every failure returns before the member is touched, so the former image stays in use when a skin
// has no usable one.
void CIoViewOptionsReport::LoadSearchImage() {
  CString path;
  if (!CSkinManager::Ins().GetImagePath(static_cast<E_SkinImgPath>(79), path, CString()) || path.IsEmpty()) return;
  auto image = std::make_unique<Gdiplus::Image>(path.GetString());
  if (image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0) return;
  // The assignment destroys the former image. The edit box was given a plain pointer to it, so it
  // must get the new one before it paints again.
  m_pImageSearch = std::move(image);
  if (m_EditCode.m_hWnd) {
    m_EditCode.SetImage(m_pImageSearch.get());
    m_EditCode.Invalidate();
  }
}

CIoViewOptionsReport::~CIoViewOptionsReport() = default;

// ---- creation ----

int CIoViewOptionsReport::OnCreate(LPCREATESTRUCT lpcs) {
  // A centre manager that was set beforehand is kept. Without any, LoadOptionChain has no markets
  // to search.
  if (!m_pCenterManager)
    if (CQintorDoc* doc = GetAppDocument()) SetCenterManager(doc->m_pAbsCenterManager);
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  const CRect empty(0, 0, 0, 0);
  if (const LOGFONT* lf = GetIoViewFont(ESFNormal)) m_FontEdit.CreateFontIndirect(lf);
  m_EditCode.Create(0x50810004, empty, this, kEditId);
  m_EditCode.SetButtonClickedMessageId(kSearchButton);
  if (m_pImageSearch) m_EditCode.SetImage(m_pImageSearch.get());
  if (const LOGFONT* lf = GetIoViewFont(ESFNormal)) {
    m_EditCode.SetEditFont(*lf);
    m_EditCode.SetTipFont(*lf);
  }
  unsigned long bk = GetIoViewColor(ESCBackground);
  CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(47), bk);
  m_EditCode.SetBkColorref(bk);
  m_EditCode.SetTipColor(RGB(128, 128, 128));
  m_SpinMonth.Create(0x50000002, empty, this, kSpinId);
  m_SpinMonth.InitImageRes();
  // The height of 200 includes the dropped-down list, as is usual for combo boxes; RecalcLayout
  // passes the same height when it moves the box.
  m_ComboMode.Create(0x50000013, CRect(0, 0, 0, 200), this, kModeId);
  // The second argument is the mode number as text, which OnModeChanged reads back from the chosen
  // item.
  m_ComboMode.AddItemEx(LgConvertTS(u"标准模式"), u"0", u"", 0xFF000000);
  m_ComboMode.AddItemEx(LgConvertTS(u"分析模式"), u"1", u"", 0xFF000000);
  m_ComboMode.SetFont(&m_FontEdit);
  m_ComboMode.SetCurSel(0);
  m_ComboMode.SetDrawRightType(EDRRTText);
  m_ComboMode.SetComboxBkColor(GetIoViewColor(ESCBackground));
  m_ComboMode.SetBkGroundColor(GetIoViewColor(ESCBackground));
  m_ComboMode.SetBorder(1, GetIoViewColor(ESCSpliter));
  // Without the analysis right the box cannot be opened, and the view stays in the standard mode
  // selected above.
  m_ComboMode.EnableWindow(HasAnalysisRight());

  // The scroll bars are created ahead of the grids because the grids are given pointers to them
  // below.
  m_XSBVertChain.Create(0x50000101, this, const_cast<CRect*>(&empty), kChainVertId);
  m_XSBVertChain.SetScrollRange(0, 10);
  m_XSBHorzChain.Create(0x50000100, this, const_cast<CRect*>(&empty), kChainHorzId);
  m_XSBHorzChain.SetScrollRange(0, 10);
  m_XSBHorzUnderlying.Create(0x50000100, this, const_cast<CRect*>(&empty), kUnderlyingHorzId);
  m_XSBHorzUnderlying.SetScrollRange(0, 10);

  if (m_GridChain.Create(empty, this, kChainGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) {
    // In virtual mode the grid asks for a cell's contents when it needs them, through
    // LVN_GETDISPINFOW and OnGridDispInfo, so a chain of any length needs only a row count.
    m_GridChain.SetVirtualMode(TRUE);
    m_GridChain.SetEditable(FALSE);
    m_GridChain.SetListMode(TRUE);
    m_GridChain.SetSingleRowSelection(TRUE);
    m_GridChain.SetGridLines(3);
    m_GridChain.SetGridLineColor(GetIoViewColor(ESCGridLine));
    m_GridChain.SetDefCellWidth(50);
    m_GridChain.SetCallBack(this);
    m_GridChain.SetXScrollBars(&m_XSBHorzChain, &m_XSBVertChain);
    m_XSBVertChain.SetOwner(&m_GridChain);
    m_XSBHorzChain.SetOwner(&m_GridChain);
    // The view listens to the vertical bar itself: OnScrollNotify uses this to ask for quotes of
    // lines that scroll into view.
    m_XSBVertChain.AddMsgListener(m_hWnd);
    // The grid has a separate default cell for each mix of fixed and free row and column, so font
    // and colours must be set on all four.
    for (BOOL fr : {FALSE, TRUE})
      for (BOOL fc : {FALSE, TRUE}) {
        CGridDefaultCell* d = m_GridChain.GetDefaultCell(fr, fc);
        if (const LOGFONT* lf = GetIoViewFont(ESFNormal)) d->SetFont(lf);
        d->SetBackClr(GetIoViewColor(ESCBackground));
        d->SetTextClr(GetIoViewColor(ESCText));
      }
  }
  if (m_GridUnderlying.Create(empty, this, kUnderlyingGridId, WS_CHILD | WS_VISIBLE)) {
    m_GridUnderlying.SetEditable(FALSE);
    m_GridUnderlying.SetDefCellWidth(50);
    m_GridUnderlying.SetGridLines(3);
    m_GridUnderlying.SetGridLineColor(GetIoViewColor(ESCGridLine));
    m_GridUnderlying.SetCallBack(this);
    m_GridUnderlying.SetXScrollBars(&m_XSBHorzUnderlying, nullptr);
    m_XSBHorzUnderlying.SetOwner(&m_GridUnderlying);
    for (BOOL fr : {FALSE, TRUE})
      for (BOOL fc : {FALSE, TRUE}) {
        CGridDefaultCell* d = m_GridUnderlying.GetDefaultCell(fr, fc);
        if (const LOGFONT* lf = GetIoViewFont(ESFNormal)) d->SetFont(lf);
        d->SetBackClr(GetIoViewColor(ESCBackground));
        d->SetTextClr(GetIoViewColor(ESCText));
        d->SetFormat(2085);
      }
  }
  TranslateHeaders();
  SetupGridColumns(true);
  // Posted, not called, so that the creation finishes first and the chain is loaded from the
  // message loop. A code that FromXml has stored by then is used.
  PostMessage(kStartMessage, 0, 0);
  // Quotes are asked for again every two minutes, the underlying's day lines every five seconds;
  // OnTimer skips both while the view is not shown.
  SetTimer(kQuoteTimer, 120000, nullptr);
  SetTimer(kKLineTimer, 5000, nullptr);
  return 0;
}

void CIoViewOptionsReport::OnDestroy() {
  // Gives up the key input while the window still exists, so that typed codes are no longer
  // directed at a view that is going away.
  SetKeySpiritOwner(false, 6);
  CIoViewBase::OnDestroy();
}

// The frame is asked first; the plug-in rights answer only when there is no frame. Called afresh
// at each use because the right can change while the view is open.
bool CIoViewOptionsReport::HasAnalysisRight() {
  CMainFrame* f = Frame();
  return f ? f->HasFuncRight(u"XGQQ_FX", false) : CPluginFuncRight::Instance().IsUserHasRight(CString(u"XGQQ_FX"));
}

// ---- codes ----

int32_t CIoViewOptionsReport::GetServerDate() {
  CGmtTime now;
  // Falls back to this computer's clock when the server time is not known, so a usable date is
  // always returned.
  if (!GetServerTime(now)) now = CGmtTime(static_cast<int64_t>(std::time(nullptr)));
  return DateOf(now);
}

void CIoViewOptionsReport::CompleteContractCode(CString& StrCode) {
  // Passes the server's month: 20240315 / 100 % 100 gives 3.
  CompleteContractCodeText(StrCode, GetServerDate() / 100 % 100);
}

// Only changes the code shown in the edit box. The caller has to load the chain afterwards, as
// OnSpinDelta does.
void CIoViewOptionsReport::StepContractMonth(bool bForward) {
  const CString code = m_EditCode.GetTipText();
  if (code.IsEmpty()) return;
  SetPendingCodeText(StepContractMonthText(code, bForward, GetServerDate() / 100 % 100));
}

void CIoViewOptionsReport::SetPendingCodeText(const CString& StrCode) {
  // The edit box's tip text is where the current code lives: LoadOptionChain and StepContractMonth
  // both read it from there, so a new code must pass through here before a load.
  m_EditCode.SetTipText(StrCode);
  if (m_EditCode.m_hWnd) m_EditCode.Invalidate();
}

// ---- the chain ----

void CIoViewOptionsReport::ClearChain() {
  // Lines and merch pointers go first, so that the redraw at the end finds an empty chain and no
  // merch of the former one.
  m_aLines.RemoveAll();
  m_aVisibleAsked.clear();
  m_pMerchUnderlying = m_pMerchFutures = nullptr;
  m_StrTitle.Empty();
  m_StrCode.Empty();
  // The pending code is emptied too, which is why LoadOptionChain stores it again after calling
  // this method.
  m_StrPendingCode.Empty();
  if (m_GridChain.m_hWnd) m_GridChain.SetRowCount(kFixedRows + kEmptyRows);
  FillUnderlyingRow(nullptr, 1);
  FillUnderlyingRow(nullptr, 2);
  RedrawAll();
}

// Reads the code from the edit box, collects the options of its class and month, finds the futures
// and the underlying, and builds one line per strike. Returns FALSE for an empty or invalid code
// or when nothing at all was found; since the old chain is cleared first, a failure leaves an
// empty report and not the previous one.
BOOL CIoViewOptionsReport::LoadOptionChain() {
  ClearChain();
  const CString code = m_EditCode.GetTipText();
  if (code.IsEmpty()) return FALSE;
  m_StrPendingCode = code;
  T_ContractCode parsed;
  ParseContractCode(code, parsed);
  if (!parsed.IsValid()) {
    m_StrTitle = LgTranslateText(u"IoViewOptionsReport_2488_0", u"无效的商品名");
    RedrawAll();
    return FALSE;
  }
  const int month = FuturesCodeToMonth(parsed.m_cMonth);
  // Stays -1 when the code names no year, and then contracts of every year pass. A named year is a
  // single digit.
  int year = -1;
  if (parsed.m_cYear) DigitValue(parsed.m_cYear, year);
  CArray<CMarket*> futures, options, indexes;
  if (m_pCenterManager) {
    CMerchManager& mm = m_pCenterManager->GetMerchManager();
    for (INT_PTR b = 0; b < mm.m_BreedListPtr.GetSize(); ++b) {
      CBreed* breed = mm.m_BreedListPtr[b];
      if (!breed) continue;
      for (INT_PTR k = 0; k < breed->m_MarketListPtr.GetSize(); ++k) {
        CMarket* mk = breed->m_MarketListPtr[k];
        if (!mk) continue;
        const int type = mk->m_MarketInfo.m_iMarketType;
        // The tests are independent, so one market may enter more than one list. The two market
        // ids gather the index markets, used only as the last source for the underlying.
        if (type == 5) futures.Add(mk);
        if (type == 12) options.Add(mk);
        if (mk->m_MarketInfo.m_iMarketId == 2002 || mk->m_MarketInfo.m_iMarketId == 2006) indexes.Add(mk);
      }
    }
  }
  auto sameRoot = [&](const CMerch* m) { return GetMerchClassCode(*m).CompareNoCase(parsed.m_StrRoot) == 0; };
  auto inMonth = [&](const CMerch* m) {
    const int32_t d = GetMerchExpiryDate(*m);
    // Compares the month and the last digit of the year: an expiry of 20240328 gives month 3 and
    // year digit 4. Contracts ten years apart therefore both pass, and the strike lines sort that
    // out below.
    return d / 100 % 100 == month && (year < 0 || d / 10000 % 10 == year);
  };
  CArray<CMerch*> candidates;
  for (INT_PTR i = 0; i < options.GetSize(); ++i)
    for (INT_PTR j = 0; j < options[i]->m_MerchsPtr.GetSize(); ++j) {
      CMerch* m = options[i]->m_MerchsPtr[j];
      bool call = false;
      // Options whose kind cannot be read as call or put are dropped here, so the later
      // ParseOptionKind on the same merchs can do without a check.
      if (m && sameRoot(m) && inMonth(m) && ParseOptionKind(GetMerchOptionKind(*m), call)) candidates.Add(m);
    }
  CMerchManager* mm = m_pCenterManager ? &m_pCenterManager->GetMerchManager() : nullptr;
  // the futures of the month, of the year too when the code names one
  for (INT_PTR i = 0; i < futures.GetSize() && !m_pMerchFutures; ++i)
    for (INT_PTR j = 0; j < futures[i]->m_MerchsPtr.GetSize(); ++j) {
      CMerch* m = futures[i]->m_MerchsPtr[j];
      if (!m || !sameRoot(m) || !inMonth(m)) continue;
      m_pMerchFutures = m;
      CMerch* u = nullptr;
      // First source for the underlying: the code that the futures contract itself names.
      if (mm && !GetMerchUnderlyingCode(*m).IsEmpty() && mm->FindMerch(GetMerchUnderlyingCode(*m), u) && u)
        m_pMerchUnderlying = u;
      break;
    }
  // Second source: the first option with an underlying code that the manager can find.
  for (INT_PTR i = 0; i < candidates.GetSize() && !m_pMerchUnderlying && mm; ++i) {
    CMerch* u = nullptr;
    const CString c = GetMerchUnderlyingCode(*candidates[i]);
    if (!c.IsEmpty() && mm->FindMerch(c, u) && u) m_pMerchUnderlying = u;
  }
  // Last source: an index of the same class. The loop conditions keep an underlying found earlier
  // from being replaced.
  for (INT_PTR i = 0; i < indexes.GetSize() && !m_pMerchUnderlying; ++i)
    for (INT_PTR j = 0; j < indexes[i]->m_MerchsPtr.GetSize(); ++j) {
      CMerch* m = indexes[i]->m_MerchsPtr[j];
      if (m && sameRoot(m)) {
        m_pMerchUnderlying = m;
        break;
      }
    }
  // The first day of the server's month, for example 20240301 on 15 March 2024. It separates past
  // expiries from current ones when two options compete for one place.
  const int32_t monthStart = GetServerDate() / 100 * 100 + 1;
  if (candidates.GetSize() > 0) {
    std::vector<CMerch*> sorted(candidates.GetData(), candidates.GetData() + candidates.GetSize());
    // Sorting brings equal strikes together, so the loop below only has to compare each option
    // with the line it is building.
    std::sort(sorted.begin(), sorted.end(),
              [](const CMerch* a, const CMerch* b) { return GetMerchStrike(*a) < GetMerchStrike(*b); });
    T_OptionLine line;
    line.m_fStrike = GetMerchStrike(*sorted[0]);
    for (CMerch* m : sorted) {
      // Strikes are floats, so they are compared with a small tolerance; an exact test could split
      // one strike into two lines.
      if (std::fabs(GetMerchStrike(*m) - line.m_fStrike) > 0.00001f) {
        m_aLines.Add(line);
        line = T_OptionLine();
        line.m_fStrike = GetMerchStrike(*m);
      }
      bool call = false;
      ParseOptionKind(GetMerchOptionKind(*m), call);
      // A reference to the pointer in the line, so assigning slot fills the call or put side
      // directly.
      CMerch*& slot = call ? line.m_pMerchCall : line.m_pMerchPut;
      if (!slot) {
        slot = m;
        continue;
      }
      const int32_t B = GetMerchExpiryDate(*slot), D = GetMerchExpiryDate(*m);
      // Keeps the nearest expiry from this month on or, failing that, the latest past one. With
      // monthStart 20240301, the expiries 20140328, 20340330 and 20240327 are taken one after the
      // other and the last stays, because it is earlier than 20340330 but not before the month.
      if ((B < monthStart && D > B) || (B >= monthStart && monthStart <= D && D < B)) slot = m;
    }
    // The loop stores a line only when the strike changes, so the last line has to be added here.
    if (line.m_pMerchCall || line.m_pMerchPut) m_aLines.Add(line);
  }
  BOOL ok = TRUE;
  // The title names the futures contract before the underlying. Only when there is neither, and no
  // option line, does the load count as failed.
  if (CMerch* named = m_pMerchFutures ? m_pMerchFutures : m_pMerchUnderlying) {
    m_StrTitle = CUtilTool::GetInistance().GetMerchNameUseLanguage(*named, EGMMDispFirst);
  } else if (m_aLines.IsEmpty()) {
    m_StrTitle = LgTranslateText(u"IoViewOptionsReport_2617_0", u"没有找到商品");
    ok = FALSE;
  }
  // Set once the code has been parsed, so ToXml saves a valid code and leaves out one that was
  // rejected above.
  m_StrCode = code;
  // The rows must be set before the quotes are asked for, because RequestVisibleQuotes takes its
  // merchs from the rows the grid shows.
  ResetRows();
  RequestAllQuotes();
  RequestVisibleQuotes();
  RequestUnderlyingDayKLines();
  m_bChainLoaded = true;
  RedrawAll();
  // painted whole now: the quotes' cells paint at once as they come, ahead of a pending paint
  if (IsWindowVisible()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return ok;
}

// Puts the grid in step with m_aLines. Needed after each change of chain, mode or style, since
// cached cells and highlight positions belong to the former contents.
void CIoViewOptionsReport::ResetRows() {
  m_CellCache.clear();
  for (auto& h : m_aHighlight) h = {-1, -1};  // the column sets of the modes and chains differ
  if (m_GridChain.m_hWnd) {
    // Short chains are padded with blank rows up to kEmptyRows; methods that turn a row into a
    // line must therefore check it against m_aLines.
    m_GridChain.SetRowCount(kFixedRows + std::max<int>(static_cast<int>(m_aLines.GetSize()), kEmptyRows));
    m_GridChain.Refresh();
  }
  UpdateHighlights();
  // Row 2 of the upper grid belongs to the futures and row 1 to the underlying. A null merch is
  // passed on as well, so that the row of a missing one is written too.
  FillUnderlyingRow(m_pMerchFutures, 2);
  FillUnderlyingRow(m_pMerchUnderlying, 1);
}

void CIoViewOptionsReport::RedrawAll() {
  // May be called before the window is created, for example when settings arrive early; each child
  // is tested below for the same reason.
  if (!m_hWnd) return;
  if (m_GridChain.m_hWnd) m_GridChain.Refresh();
  if (m_GridUnderlying.m_hWnd) m_GridUnderlying.Refresh();
  for (CWnd* w : std::initializer_list<CWnd*>{&m_XSBVertChain, &m_XSBHorzChain, &m_XSBHorzUnderlying, &m_EditCode,
                                              &m_ComboMode, &m_SpinMonth})
    if (w->m_hWnd) w->Invalidate();
  Invalidate();
}

void CIoViewOptionsReport::GetVisibleLines(CArray<int>& aLines) {
  aLines.RemoveAll();
  if (!m_GridChain.m_hWnd) return;
  const CCellRange r = m_GridChain.GetVisibleNonFixedCellRange();
  if (!r.IsValid()) return;
  // Takes five rows beyond the visible ones, so that a short scroll down meets quotes already
  // asked for. With rows 2 to 21 visible it goes on to row 26, or to the grid's last row if that
  // comes first.
  const int last = std::min(r.GetMaxRow() + 5, m_GridChain.GetRowCount() - 1);
  for (int row = r.GetMinRow(); row <= last; ++row) {
    const int line = row - kFixedRows;
    // Drops the padding rows, which have no line behind them.
    if (line >= 0 && line < m_aLines.GetSize()) aLines.Add(line);
  }
}

// The order is fixed: call and put line by line, then the futures and the underlying. OnTimer
// relies on it when it compares this list with the one last asked for.
void CIoViewOptionsReport::GetVisibleMerchs(CArray<CMerch*>& aMerchs) {
  aMerchs.RemoveAll();
  CArray<int> lines;
  GetVisibleLines(lines);
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    const T_OptionLine& l = m_aLines[lines[i]];
    if (l.m_pMerchCall) aMerchs.Add(l.m_pMerchCall);
    if (l.m_pMerchPut) aMerchs.Add(l.m_pMerchPut);
  }
  if (m_pMerchFutures) aMerchs.Add(m_pMerchFutures);
  if (m_pMerchUnderlying) aMerchs.Add(m_pMerchUnderlying);
}

void CIoViewOptionsReport::GetAllMerchs(CArray<CMerch*>& aMerchs) {
  // Covers the whole chain, whether shown or not, in the same order as GetVisibleMerchs.
  aMerchs.RemoveAll();
  for (INT_PTR i = 0; i < m_aLines.GetSize(); ++i) {
    if (m_aLines[i].m_pMerchCall) aMerchs.Add(m_aLines[i].m_pMerchCall);
    if (m_aLines[i].m_pMerchPut) aMerchs.Add(m_aLines[i].m_pMerchPut);
  }
  if (m_pMerchFutures) aMerchs.Add(m_pMerchFutures);
  if (m_pMerchUnderlying) aMerchs.Add(m_pMerchUnderlying);
}

namespace {
// One realtime request naming the merchs; false when it names none.
bool BuildPriceRequest(const CArray<CMerch*>& aMerchs, bool bOnlyWithoutQuote, CMmiReqRealtimePrice& req) {
  bool first = true;
  for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
    CMerch* m = aMerchs[i];
    if (!m || (bOnlyWithoutQuote && m->m_pRealtimePrice)) continue;
    // The request has its own fields for one merch; the first that qualifies goes there and the
    // others are attached, so none is named twice by this split.
    if (first) {
      req.m_iMarketId = m->m_iMarketId;
      req.m_StrMerchCode = m->m_StrMerchCode;
      first = false;
    } else {
      req.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
    }
  }
  return !first;
}
}  // namespace

// Asks only for merchs that have no quote yet, so that the totals and the lines out of view get
// figures without repeating what is known.
void CIoViewOptionsReport::RequestAllQuotes() {
  CArray<CMerch*> all;
  GetAllMerchs(all);
  CMmiReqRealtimePrice req;
  if (BuildPriceRequest(all, true, req)) DoRequestViewData(&req, true, true);
}

void CIoViewOptionsReport::RequestVisibleQuotes() {
  CArray<CMerch*> merchs;
  GetVisibleMerchs(merchs);
  // The attended merchs are replaced as a whole: options scrolled out of view are dropped and
  // those now shown are added.
  ClearAttendMerchs();
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
    CSmartAttendMerch a;
    a.m_pMerch = merchs[i];
    a.m_uiDataKinds = 8;
    AddAttendMerch(a);
  }
  // Remembered for the scroll timer, which asks again only when the shown merchs differ from this
  // list.
  m_aVisibleAsked.assign(merchs.GetData(), merchs.GetData() + merchs.GetSize());
  CMmiReqRealtimePrice req;
  // Here merchs that already have a quote are named too, so that shown figures are brought up to
  // date. A hidden view sends no request.
  if (BuildPriceRequest(merchs, false, req) && m_hWnd && IsWindowVisible()) DoRequestViewData(&req, false, true);
}

void CIoViewOptionsReport::RequestUnderlyingDayKLines() {
  if (!m_pMerchUnderlying || !m_pCenterManager) return;
  CMmiReqMerchKLine req;
  // The market's own id is preferred; the id stored in the merch serves when it has no market.
  req.m_iMarketId = m_pMerchUnderlying->m_pMarket ? m_pMerchUnderlying->m_pMarket->m_MarketInfo.m_iMarketId
                                                  : m_pMerchUnderlying->m_iMarketId;
  req.m_StrMerchCode = m_pMerchUnderlying->m_StrMerchCode;
  req.m_eKLineType = EKTBDay;
  // Asks for the 60 day lines that end at the server's time.
  req.m_eReqTimeType = ERTYCountBefore;
  GetServerTime(req.m_TimeSpecify);
  req.m_iCount = 60;
  DoRequestViewData(&req, true, true);
}

// ---- messages and timers ----

LRESULT CIoViewOptionsReport::OnStartLoad(WPARAM, LPARAM) {
  // a view opened without a code (inserted, not read from a page) starts on the class a page
  // without one names
  if (m_StrPendingCode.IsEmpty()) m_StrPendingCode = kDefaultClass;
  SetUnderlyingVolumeTitle(m_StrPendingCode.Left(3).CompareNoCase(u"HSI") == 0);
  CString code = m_StrPendingCode;
  CompleteContractCode(code);
  // The completed code must be in the edit box before the load, because LoadOptionChain reads it
  // from there and not from m_StrPendingCode.
  SetPendingCodeText(code);
  LoadOptionChain();
  return 0;
}

LRESULT CIoViewOptionsReport::OnScrollNotify(WPARAM wParam, LPARAM) {
  // Each notification of the vertical bar restarts the 50 ms, so a continuous scroll leads to one
  // check after it comes to rest and not to one for each step.
  if (reinterpret_cast<HWND>(wParam) == m_XSBVertChain.m_hWnd) SetTimer(kScrollTimer, 50, nullptr);
  return 0;
}

void CIoViewOptionsReport::OnTimer(UINT_PTR nIDEvent) {
  // nothing is polled while the view is not shown
  const bool shown = m_hWnd && IsWindowVisible() && IsShowing();
  if (nIDEvent == kQuoteTimer && shown) {
    CArray<CMerch*> merchs;
    GetVisibleMerchs(merchs);
    // Outside the trading time of the shown merchs the two-minute request is left out.
    if (IsInTradingTime(merchs, true)) RequestVisibleQuotes();
  } else if (nIDEvent == kKLineTimer && shown) {
    RequestUnderlyingDayKLines();
  } else if (nIDEvent == kScrollTimer) {
    // the bars also notify after a layout (an underlying's price sets the
    // widths): only lines newly shown are asked for, else every answer would
    // ask again
    KillTimer(kScrollTimer);
    CArray<CMerch*> merchs;
    GetVisibleMerchs(merchs);
    // With both end iterators given, std::equal compares the lengths as well, so a list that has
    // only grown or shrunk also counts as different.
    if (!std::equal(m_aVisibleAsked.begin(), m_aVisibleAsked.end(), merchs.GetData(),
                    merchs.GetData() + merchs.GetSize()))
      RequestVisibleQuotes();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

// The entry arrives as a heap object in wParam. It is deleted here on every path except one: when
// it is passed on to the frame, it is left to the frame.
LRESULT CIoViewOptionsReport::OnSpiritChosen(WPARAM wParam, LPARAM) {
  auto* entry = reinterpret_cast<CHotKey*>(wParam);
  if (!entry) return 0;
  // Copied so that the key can be read without depending on how long the entry lives.
  const CHotKey k = *entry;
  CMerch* m = nullptr;
  const bool other = k.m_eHotKeyType > EHKTMerch && k.m_eHotKeyType < EHKTCount;  // a short cut, a block...
  // A merch is accepted only if the manager finds it and it has a class code, since the contract
  // code is made from that.
  const bool underlying = !other && m_pCenterManager &&
                          m_pCenterManager->GetMerchManager().FindMerch(k.m_StrKey, k.m_iParam1, m) && m &&
                          !GetMerchClassCode(*m).IsEmpty();
  if (!underlying) {
    // a merch without options, a short cut or a block: the frame's, as typed anywhere else
    if (CMainFrame* f = Frame(); f && f->m_hWnd) return f->SendMessage(WM_KEYSPIRIT_CHOSEN, wParam, 0);
    delete entry;
    return 0;
  }
  delete entry;
  CString code = MakeContractCode(m);
  CompleteContractCode(code);
  SetPendingCodeText(code);
  // the volume title names the amount for the class of the start-up code
  SetUnderlyingVolumeTitle(code.Left(3).CompareNoCase(u"HSI") == 0);
  // The other views are told of the new merch only when its chain could be loaded.
  if (LoadOptionChain())
    if (CMainFrame* f = Frame()) f->OnViewMerchChanged(this, m, nullptr);
  return 1;
}

LRESULT CIoViewOptionsReport::OnSpiritClosed(WPARAM, LPARAM) {
  SetKeySpiritOwner(false, 6);
  return 1;
}

LRESULT CIoViewOptionsReport::OnSearchButton(WPARAM, LPARAM) {
  ShowKeySpirit(m_RectEdit);
  return 0;
}

void CIoViewOptionsReport::OnModeChanged() {
  const int sel = m_ComboMode.GetCurSel();
  if (sel < 0) return;
  // The mode comes from the item's user data, not from its position in the list.
  SetMode(_wtoi(m_ComboMode.GetUserData(sel).GetString()));
}

void CIoViewOptionsReport::SetMode(int iMode) {
  // the right is asked again at each switch: it may have been withdrawn since the view was made
  if (iMode == 1 && !HasAnalysisRight()) iMode = 0;
  m_iMode = iMode == 1 ? 1 : 0;
  // Moves the box back when the analysis mode was refused above, so that it does not show a mode
  // the view is not in.
  if (m_ComboMode.m_hWnd && m_ComboMode.GetCurSel() != m_iMode) m_ComboMode.SetCurSel(m_iMode);
  // The columns depend on m_iMode and the rows on the columns, and scrolling needs both, so these
  // three calls keep their order.
  SetupGridColumns(true);
  ResetRows();
  ScrollToAtTheMoney();
}

void CIoViewOptionsReport::OnSpinDelta(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  const auto* ud = reinterpret_cast<NMUPDOWN*>(pHdr);
  // A positive delta steps to a later month, any other to an earlier one.
  StepContractMonth(ud->iDelta > 0);
  // The load comes first because OnEnterCommand publishes the futures contract of the month just
  // loaded.
  LoadOptionChain();
  OnEnterCommand(0);
}

// Returns false when there is no frame or this view is in none of its groups. Without a futures
// contract it still returns true but tells nobody.
bool CIoViewOptionsReport::OnEnterCommand(int) {
  CMainFrame* f = Frame();
  if (!f || !f->FindGroupIoView(nullptr, this)) return false;
  if (m_pMerchFutures) f->OnViewMerchChanged(this, m_pMerchFutures, this);
  return true;
}

// Finds the option under a cell, or null for header rows, padding rows, the strike column and
// columns past the put side.
CMerch* CIoViewOptionsReport::OptionAt(int iRow, int iCol) {
  const int line = iRow - kFixedRows;
  if (iRow < kFixedRows || line >= m_aLines.GetSize() || iCol < 0) return nullptr;
  const int strike = StrikeColumn();
  // Calls and puts lie on either side of the strike column with the same number of columns. If the
  // strike is in column 8, 0 to 7 are calls, 9 to 16 are puts and 17 onwards is nothing.
  if (iCol == strike || iCol > 2 * strike) return nullptr;
  const T_OptionLine& l = m_aLines[line];
  if (l.m_fStrike <= 0.000001f) return nullptr;
  return iCol < strike ? l.m_pMerchCall : l.m_pMerchPut;
}

void CIoViewOptionsReport::OnChainCellClick(int iRow, int iCol, bool bDoubleClick) {
  CMerch* m = OptionAt(iRow, iCol);
  CMainFrame* f = Frame();
  if (!m || !f) return;
  // A double click opens a page for the option; a single selection only tells the other views to
  // follow it.
  if (bDoubleClick)
    f->ShowMerchPage(33352, m->m_StrMerchCode, m->m_iMarketId);
  else
    f->OnViewMerchChanged(this, m, nullptr);
}

void CIoViewOptionsReport::OnGridSelChanged(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  const auto* nm = reinterpret_cast<NM_GRIDVIEW*>(pHdr);
  OnChainCellClick(nm->iRow, nm->iColumn, false);
}

void CIoViewOptionsReport::OnGridDblClk(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  const auto* nm = reinterpret_cast<NM_GRIDVIEW*>(pHdr);
  OnChainCellClick(nm->iRow, nm->iColumn, true);
}

// ---- keys and menu ----

BOOL CIoViewOptionsReport::PreTranslateMessage(MSG* pMsg) {
  // Handled before dispatch, so the key works whichever child window has the focus. TRUE keeps it
  // from going any further.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F7) {
    if (CMainFrame* f = Frame()) f->SetF9MaxView(static_cast<CWnd*>(nullptr));
    return TRUE;
  }
  // Catches the right button for the grids and other children too, so the whole view shows the
  // same menu.
  if (pMsg->message == WM_RBUTTONDOWN) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ShowContextMenuAt(pt);
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

BOOL CIoViewOptionsReport::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // The flags must match exactly, so only a fresh press counts: an automatic repeat sets the
  // previous-state bit and fits neither value.
  if (nChar == 13 && nRepCnt == 1 && (nFlags == 28 || nFlags == 284) && IsWindowVisible()) {
    const CCellRange sel = m_GridChain.GetSelectedCellRange();
    // Enter is claimed only when the selection starts in a data row; with a header or nothing
    // selected the base class decides.
    if (sel.IsValid() && sel.GetMinRow() >= m_GridChain.GetFixedRowCount() && sel.GetMinRow() < m_GridChain.GetRowCount())
      return TRUE;
  }
  return CIoViewBase::TestKeyDown(nChar, nRepCnt, nFlags);
}

bool CIoViewOptionsReport::BuildContextMenu(CMenu& Menu) {
  if (!Menu.CreatePopupMenu()) return false;
  CMenu insert;
  insert.CreatePopupMenu();
  viewmenu::AppendViewTypeMenu(&insert, IsSplitLocked());
  // Detach hands the submenu over to the popup menu, which destroys it with itself. Without it the
  // CMenu object would destroy the submenu at the end of this method, before the menu is shown.
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()),
                  LgTranslateText(u"IoViewTimeSale_710_0", u"插入内容"));
  Menu.AppendMenu(MF_STRING, 34013, u"关闭内容");
  CMenu split;
  split.CreatePopupMenu();
  split.AppendMenu(MF_STRING, 34008, u"添加上视图");
  split.AppendMenu(MF_STRING, 34009, u"添加下视图");
  split.AppendMenu(MF_STRING, 34010, u"添加左视图");
  split.AppendMenu(MF_STRING, 34011, u"添加右视图");
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(split.Detach()), u"分割窗口");
  Menu.AppendMenu(MF_STRING, 34012, u"关闭窗口");
  Menu.AppendMenu(MF_STRING, 32779, u"版面布局");
  Menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
  Menu.AppendMenu(MF_STRING, 35146, u"加入到自选  ALT+Z");
  Menu.AppendMenu(MF_STRING, 35149, u"加入自选板块 CTRL+Z");
  Menu.AppendMenu(MF_STRING, 35148, u"从板块中删除  ALT+D");
  Menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
  Menu.AppendMenu(MF_STRING, 34005, u"放大");
  Menu.AppendMenu(MF_STRING, 34006, u"字体放大");
  Menu.AppendMenu(MF_STRING, 34007, u"字体缩小");
  Menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
  Menu.AppendMenu(MF_STRING, 32780, u"风格设置(&O)\tAlt+O");
  // With a locked split the child frame gets the finished menu to adjust, so this must stay after
  // the last item.
  if (CMPIChildFrame* cf = GetParentChildFrame())
    if (IsSplitLocked()) cf->AdjustViewContextMenu(&Menu, {});
  return true;
}

void CIoViewOptionsReport::ShowContextMenuAt(CPoint ptScreen) {
  CNewMenu menu;
  if (!BuildContextMenu(menu)) return;
  CWnd* owner = AfxGetMainWnd();
  // Commands go to the main window, or to this view when there is none. The menu is destroyed once
  // tracking ends, along with its submenus.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, ptScreen.x, ptScreen.y, owner ? owner : this);
  menu.DestroyMenu();
}

// ---- activation and the page ----

void CIoViewOptionsReport::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  // The active view claims the key input, so that a typed code reaches OnSpiritChosen here;
  // OnIoViewDeactive gives it up again.
  if (m_bActive) SetKeySpiritOwner(true, 0);
  Invalidate();
}

void CIoViewOptionsReport::OnIoViewDeactive() {
  m_bActive = 0;
  SetKeySpiritOwner(false, 6);
  Invalidate();
}

void CIoViewOptionsReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // The linked merch is only kept for the page element and for the forced update; the chain shown
  // does not change. The same merch again is ignored.
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
}

void CIoViewOptionsReport::SetStyleIndex(int iIndex) {
  CIoViewBase::SetStyleIndex(iIndex);
  // The style decides how figures are written, so the cached cells must be dropped before the
  // redraw.
  ResetRows();
  RedrawAll();
}

void CIoViewOptionsReport::OnVDataForceUpdate() {
  if (m_ComboMode.m_hWnd) {
    const bool right = HasAnalysisRight();
    m_ComboMode.EnableWindow(right);
    // When the right has been withdrawn, the view falls back to the standard mode. The member is
    // set directly because columns and rows are rebuilt just below.
    if (!right && m_iMode == 1) m_iMode = 0, m_ComboMode.SetCurSel(0);
  }
  SetupGridColumns(false);
  ResetRows();
  if (m_pMerchXml) RequestVisibleQuotes();
  RedrawAll();
}

bool CIoViewOptionsReport::OnUiUpdateMsg() {
  TranslateHeaders();
  if (m_ComboMode.m_hWnd) {
    m_ComboMode.ResetItemString(0, LgTranslateText(u"IoViewOptionsReport_498_0", u"标准"));
    m_ComboMode.ResetItemString(1, LgTranslateText(u"IoViewOptionsReport_500_0", u"分析"));
  }
  SetupGridColumns(false);
  // The whole chain is loaded again so that the title and merch names are fetched in the new
  // language.
  LoadOptionChain();
  return true;
}

void CIoViewOptionsReport::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (!m_hWnd) return;
  if (iKind == 0 || iKind == 2) {
    if (const LOGFONT* lf = GetIoViewFont(ESFNormal)) {
      // A font object must be released before a new one can be created in the same CFont.
      m_FontEdit.DeleteObject();
      m_FontEdit.CreateFontIndirect(lf);
      m_EditCode.SetEditFont(*lf);
      m_ComboMode.SetFont(&m_FontEdit);
      for (BOOL fr : {FALSE, TRUE})
        for (BOOL fc : {FALSE, TRUE}) {
          m_GridChain.GetDefaultCell(fr, fc)->SetFont(lf);
          m_GridUnderlying.GetDefaultCell(fr, fc)->SetFont(lf);
        }
    }
    // Kind 2 also reloads the pictures. This comes before the layout, which both kinds need
    // because the new font changes the text sizes it is computed from.
    if (iKind == 2) {
      LoadSearchImage();
      m_SpinMonth.InitImageRes();
      m_XSBVertChain.InitResurceId();
      m_XSBHorzChain.InitResurceId();
    }
    RecalcLayout();
    m_GridChain.AutoSizeRows();
  }
  m_ComboMode.SetComboxBkColor(GetIoViewColor(ESCBackground));
  m_ComboMode.SetBkGroundColor(GetIoViewColor(ESCBackground));
  // Drops the cached cells before the redraw so that none is shown with the former look.
  m_CellCache.clear();
  RedrawAll();
}

// Reads a comma-separated list of column widths. The text "60,3000," gives 60 and 2000: widths are
// held between 0 and 2000, and the empty part after the last comma, which ToXml writes, is
// skipped. An empty text keeps the widths already stored.
void CIoViewOptionsReport::ParseSavedWidths(const CString& StrText) {
  if (StrText.IsEmpty()) return;
  m_aSavedWidths.RemoveAll();
  int start = 0;
  while (start <= StrText.GetLength()) {
    int comma = StrText.Find(u',', start);
    if (comma < 0) comma = StrText.GetLength();
    CString part = StrText.Mid(start, comma - start);
    part.Trim();
    if (!part.IsEmpty()) m_aSavedWidths.Add(std::clamp(_wtoi(part.GetString()), 0, 2000));
    // When no comma is left, comma equals the length, so start passes the end and the loop
    // finishes.
    start = comma + 1;
  }
}

// Accepts only an element of the right name whose type attribute matches this view; any other
// returns false with nothing changed. The code is just stored here and is used when OnStartLoad
// runs.
bool CIoViewOptionsReport::FromXml(TiXmlElement* e) {
  if (!e || std::strcmp(e->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = e->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(e);
  ColorsFromXml(e);
  const char* last = e->Attribute("lastInput");
  m_StrPendingCode = last ? qtstr::FromUtf8(last) : CString(kDefaultClass);
  if (m_StrPendingCode.GetLength() > 16) m_StrPendingCode = m_StrPendingCode.Left(16);  // no code is longer
  if (const char* w = e->Attribute("widths")) ParseSavedWidths(qtstr::FromUtf8(w));
  if (const char* b = e->Attribute(GetXmlElmAttrBindViewId())) ParseBindViewIds(qtstr::FromUtf8(b));
  // With no grid yet, the widths stay in m_aSavedWidths and are not applied here. Surplus widths
  // are ignored, and columns without a saved width keep their own.
  if (m_GridChain.m_hWnd)
    for (INT_PTR i = 0; i < m_aSavedWidths.GetSize() && i < m_GridChain.GetColumnCount(); ++i)
      m_GridChain.SetColumnWidth(static_cast<int>(i), m_aSavedWidths[i]);
  return true;
}

CString CIoViewOptionsReport::ToXml() {
  auto q = [](const CString& s) { return XmlEscapeString(s); };
  CString out;
  out.Format(u"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%d\" ", u"IoView", u"IoViewType", q(GetXmlTypeName()).GetString(),
             u"BindViewID", q(GetBindViewIdText()).GetString(), u"MerchCode", q(m_StrMerchCodeXml).GetString(),
             u"MakretId", m_iMarketIdXml);
  // Saves the code of the loaded chain, not one still pending; without a chain the attribute is
  // left out, and FromXml then starts from the default class.
  if (!m_StrCode.IsEmpty()) out.AppendFormat(u"%s=\"%s\" ", u"lastInput", q(m_StrCode).GetString());
  CString w;
  for (int c = 0; m_GridChain.m_hWnd && c < m_GridChain.GetColumnCount(); ++c)
    w.AppendFormat(u"%d,", m_GridChain.GetColumnWidth(c));
  out.AppendFormat(u"%s = \"%s\" ", u"widths", w.GetString());
  // A temporary element takes the colours and fonts as attributes, which are then copied into the
  // text. Their values are escaped again because the element returns them in plain form.
  TiXmlElement face("face");
  ColorsToXml(face);
  FontsToXml(face);
  for (const TiXmlAttribute* a = face.FirstAttribute(); a; a = a->Next())
    out.AppendFormat(u"%s=\"%s\" ", qtstr::FromUtf8(a->Name()).GetString(), q(qtstr::FromUtf8(a->Value())).GetString());
  out += u">\n</IoView>\n";
  return out;
}

// ---- layout and painting ----

void CIoViewOptionsReport::GetScaleFactors(float& x, float& y) {
  x = y = 1.f;
  if (!m_hWnd) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  const CSize s = dc.GetTextExtent(CString(u"行高度测试"));
  // The former font goes back in before the device context is released, so that the view's font is
  // not left selected in it.
  if (old) dc.SelectObject(old);
  x = static_cast<float>(s.cx) / 5.f / 16.f;
  y = static_cast<float>(s.cy) / 18.f;
}

void CIoViewOptionsReport::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewOptionsReport::RecalcLayout() {
  // The size message can arrive while the window is still being created; nothing is placed until
  // the chain grid exists.
  if (!m_hWnd || !m_GridChain.m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  float x = 1, y = 1;
  GetScaleFactors(x, y);
  m_RectMode.SetRect(rc.left + 10, 15, rc.left + 10 + 240, 15 + 26);
  // The edit box ends 18 short of the mode box, which leaves a gap of 3 and a width of 15 for the
  // spin button. With rc.left at 0 the edit box spans 10 to 232 and the button 235 to 250.
  m_RectEdit.SetRect(m_RectMode.left, m_RectMode.bottom + 6, m_RectMode.right - 15 - 3, m_RectMode.bottom + 6 + 26);
  m_EditCode.SetEditArea(30, 0, 15, 0, m_RectEdit.Width() - 2, m_RectEdit.Height() - 2);
  m_RectTitle.SetRect(m_RectEdit.left, m_RectEdit.bottom + 2, m_RectEdit.right + static_cast<int>(20 * x),
                      m_RectEdit.bottom + 2 + static_cast<int>(20 * x));
  m_RectSpin.SetRect(m_RectEdit.right + 3, m_RectEdit.top - 1, m_RectEdit.right + 3 + 15, m_RectEdit.bottom + 1);
  m_ComboMode.MoveWindow(m_RectMode.left, m_RectMode.top, m_RectMode.Width(), 200);
  m_EditCode.MoveWindow(&m_RectEdit);
  m_SpinMonth.MoveWindow(&m_RectSpin);
  // Columns and rows are fitted to their text before the grid's virtual size is read below,
  // otherwise the height and the need for a scroll bar would come from old contents.
  m_GridUnderlying.FitColumnsToText(20, 5);
  m_GridUnderlying.AutoSizeRows();
  m_RectUnderlying.SetRect(m_RectMode.right + 20, rc.top + 15, rc.right, static_cast<int>(70 * y));
  m_RectUnderlying.bottom = m_RectUnderlying.top + static_cast<int>(m_GridUnderlying.GetVirtualHeight());
  // The bar takes room only when the columns are wider than the space given to the grid.
  const int barH = m_GridUnderlying.GetVirtualWidth() > m_RectUnderlying.Width() ? 12 : 0;
  m_GridUnderlying.MoveWindow(m_RectUnderlying.left, m_RectUnderlying.top, m_RectUnderlying.Width(),
                              m_RectUnderlying.Height());
  CRect ub(m_RectUnderlying.left, m_RectUnderlying.bottom, m_RectUnderlying.right, m_RectUnderlying.bottom + barH);
  m_XSBHorzUnderlying.SetSBRect(&ub, TRUE);
  m_XSBHorzUnderlying.ShowWindow(barH ? SW_SHOW : SW_HIDE);
  CRect area(rc.left, m_RectUnderlying.bottom + 25, rc.right, rc.bottom);
  // The totals line appears only if the chain keeps more than 50 in height besides the line's own
  // 26; otherwise its empty rectangle tells OnPaint to skip it.
  if (rc.bottom - area.top > 26 + 50) {
    m_RectTotals.SetRect(rc.left, rc.bottom - 26, rc.right, rc.bottom);
    area.bottom -= 26;
  } else {
    m_RectTotals.SetRectEmpty();
  }
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  // At least 1, because it divides the height just below.
  const int h = std::max<int>(1, dc.GetTextExtent(CString(u"行高度测试")).cy);
  if (old) dc.SelectObject(old);
  // One row more than fit completely, for the one cut off at the bottom: a height of 400 with
  // lines of 18 gives 23.
  const int rows = std::max(0, area.Height() / h + 1);
  const bool grew = rows > m_iVisibleRows;
  m_iVisibleRows = rows;
  CRect hb(area.left, area.bottom - 12, area.right, area.bottom), vb(area.right - 12, area.top, area.right, area.bottom - 12);
  m_XSBHorzChain.SetSBRect(&hb, TRUE);
  m_XSBVertChain.SetSBRect(&vb, TRUE);
  m_GridChain.MoveWindow(area.left, area.top, std::max(0, area.Width() - 12), std::max(0, area.Height() - 12));
  m_RectChain = area;
  // Only a taller view shows lines not yet asked for. The request has to follow the move above,
  // since it depends on the rows the grid shows at its new size.
  if (grew) RequestVisibleQuotes();
  Invalidate();
}

// Adds up the volumes of the whole chain, not just the shown lines. Options without a quote add
// nothing, so the totals grow as quotes arrive.
void CIoViewOptionsReport::GetTotalsTexts(CString& StrLeft, CString& StrRight) {
  float calls = 0.f, puts = 0.f;
  for (INT_PTR i = 0; i < m_aLines.GetSize(); ++i) {
    if (CMerch* c = m_aLines[i].m_pMerchCall; c && c->m_pRealtimePrice) calls += c->m_pRealtimePrice->m_fVolumeTotal;
    if (CMerch* p = m_aLines[i].m_pMerchPut; p && p->m_pRealtimePrice) puts += p->m_pRealtimePrice->m_fVolumeTotal;
  }
  const uint32_t c = static_cast<uint32_t>(calls), p = static_cast<uint32_t>(puts);
  const DWORD compact = static_cast<DWORD>(GetStyleFlag());
  CString A, B, C, D, r1 = u"-", r2 = u"-";
  A.Format(u"%s: %s", LgTranslateText(u"IoViewOptionsReport_358_0", u"认购总数").GetString(),
           Float2MorvaneString2(compact, static_cast<float>(c), 0, 0, 0).GetString());
  B.Format(u"%s: %s", LgTranslateText(u"IoViewOptionsReport_359_0", u"认沽总数").GetString(),
           Float2MorvaneString2(compact, static_cast<float>(p), 0, 0, 0).GetString());
  // Both ratios need both sums, and each sum is a divisor once, so a dash stands for both when
  // either is 0. With 1200 calls and 800 puts they are 1.500 and 0.667.
  if (c != 0 && p != 0) {
    r1.Format(u"%0.3f", static_cast<double>(c) / p);
    r2.Format(u"%0.3f", static_cast<double>(p) / c);
  }
  C.Format(LgTranslateText(u"IoViewOptionsReport_379_0", u"认购/认沽比率 %s").GetString(), r1.GetString());
  D.Format(LgTranslateText(u"IoViewOptionsReport_380_0", u"认沽/认购比率 %s").GetString(), r2.GetString());
  StrLeft = A + u"    " + C;
  StrRight = B + u"    " + D;
}

void CIoViewOptionsReport::OnPaint() {
  // Created before any return: its constructor marks the window's damaged area as painted, without
  // which Windows would send the paint message again and again.
  CPaintDC paint(this);
  if (!IsWindowVisible()) return;
  // While the view is being resized or is frozen, nothing is drawn and redrawing is locked; the
  // next paint outside that state unlocks it.
  if (IsInViewSizing() || IsFrozen()) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  CRect rc;
  GetClientRect(&rc);
  CDC& dc = paint;
  dc.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  CFont* old = dc.SelectObject(&m_FontEdit);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetIoViewColor(ESCText));
  if (!m_RectTitle.IsRectEmpty()) {
    CString t = m_StrTitle;
    // A title set by the load, including its messages, comes first; the futures contract's name
    // fills in only when that is empty.
    if (t.IsEmpty() && m_pMerchFutures) t = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchFutures, EGMMDispFirst);
    CRect r = m_RectTitle;
    dc.DrawText(t, &r, 2084);
  }
  if (!m_RectTotals.IsRectEmpty()) {
    CString left, right;
    GetTotalsTexts(left, right);
    const int wl = dc.GetTextExtent(left).cx, wr = dc.GetTextExtent(right).cx;
    // The totals are left out entirely when the line is too narrow for both texts. Beyond that,
    // each is drawn only if it fits its own half, so a text is never shown cut off.
    if (m_RectTotals.Width() >= wl + wr) {
      CRect l(m_RectTotals.left + 20, m_RectTotals.top, m_RectTotals.right / 2, m_RectTotals.bottom);
      CRect r(m_RectTotals.right / 2, m_RectTotals.top, m_RectTotals.right - 20, m_RectTotals.bottom);
      if (wl < l.Width()) dc.DrawText(left, &l, 2084);
      if (wr < r.Width()) dc.DrawText(right, &r, 2086);
    }
  }
  if (old) dc.SelectObject(old);
}
