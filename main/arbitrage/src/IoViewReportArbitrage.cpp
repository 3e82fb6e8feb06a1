// The arbitrage quote list: its grid, rows, realtime refresh, commands,
// context menu and workspace element.
#include "IoViewReportArbitrage.h"

#include <tinyxml.h>

#include "AbsCenterManager.h"
#include "DlgArbitrage.h"
#include "ExcelExchange.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "MmiReqQuote.h"
#include "NewMenu.h"
#include "SmartAttendMerch.h"
#include "StringHelper.h"
#include "ViewContextMenu.h"
#include "WinApp.h"

// Shows the arbitrage models as rows of a grid and keeps their prices current. A reload takes
// copies of the models from CArbitrageManage into m_aModels, and each row keeps a pointer to its
// copy as the item data of column 0; realtime refresh, selection and the commands all reach a
// model through that pointer. Reloading refills m_aModels, so a pointer taken from a row must not
// be kept across ReloadArbitrages. Row 0 holds the captions and its item data holds the column
// ids, which decide what FillRow writes in each column.
IMPLEMENT_DYNCREATE(CIoViewReportArbitrage, CIoViewBase)

// clang-format off
BEGIN_MESSAGE_MAP(CIoViewReportArbitrage, CIoViewBase)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_SIZE()
ON_NOTIFY(NM_RCLICK, CIoViewReportArbitrage::kGridId, OnGridRClick)
ON_NOTIFY(NM_DBLCLK, CIoViewReportArbitrage::kGridId, OnGridDblClk)
ON_COMMAND_RANGE(46796, 46800, OnArbitrageCommand)
ON_COMMAND(33478, OnExportCommand)
END_MESSAGE_MAP()
// clang-format on

namespace {

// Runs during static initialisation, so the type is registered before a view is created. The
// constructor reads the flag to mark it as used.
const bool s_bRegistered = SetIoViewTypeClass(33399, RUNTIME_CLASS(CIoViewReportArbitrage));

// Null when there is no main window or it is not a CMainFrame, so callers test the result.
CMainFrame* ReportFrame() { return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); }

// The position of an entry in kColumns is its column id. FillRow passes that id to GetPrice, so
// reordering entries without the matching EAH values would put prices under the wrong caption.
struct T_Column {
  const char16_t* key;
  const char16_t* caption;
};
// clang-format off
const T_Column kColumns[CIoViewReportArbitrage::kColumnCount] = {
  {u"IoViewReportArbitrage_43_0", u"套利模型"}, {u"IoViewReportArbitrage_44_0", u"对价价差"},
  {u"IoViewReportArbitrage_45_0", u"挂价价差"}, {u"IoViewReportArbitrage_46_0", u"最新价差"},
  {u"IoViewReportArbitrage_47_0", u"价差涨跌"}, {u"IoViewReportArbitrage_48_0", u"A 最新价"},
  {u"IoViewReportArbitrage_49_0", u"B 最新价"}, {u"IoViewReportArbitrage_50_0", u"C 最新价"},
  {u"IoViewReportArbitrage_51_0", u"开盘价差"}, {u"IoViewReportArbitrage_52_0", u"昨收价差"},
  {u"IoViewReportArbitrage_53_0", u"昨结价差"}, {u"IoViewReportArbitrage_54_0", u"结算价差"},
};
// clang-format on

constexpr UINT kHeaderFormat = 0x825;
// For the grid's default cells; price cells get kHeaderFormat in SetPriceCell instead.
constexpr UINT kValueFormat = 0x826;
constexpr UINT kNameFormat = 0x824;

CString ReportText(const char16_t* key, const char16_t* text) { return CLanguage::GetInistance().TranslateText(key, text); }

}  // namespace

// Gives the caption as written in the table, untranslated, and an empty text for an index outside
// 0 to kColumnCount - 1.
const char16_t* CIoViewReportArbitrage::ColumnCaption(int iColumn) {
  return iColumn >= 0 && iColumn < kColumnCount ? kColumns[iColumn].caption : u"";
}

CIoViewReportArbitrage::CIoViewReportArbitrage() { (void)s_bRegistered; }

CIoViewReportArbitrage::~CIoViewReportArbitrage() {
  // Existing() may give null, and then there is no manager to leave. Otherwise the view must be
  // taken off the list before it is gone, or the manager would keep a dangling pointer.
  if (CArbitrageManage* m = CArbitrageManage::Existing()) m->DelNotify(this);
}

int CIoViewReportArbitrage::OnCreate(LPCREATESTRUCT lpcs) {
  // Returning -1 from OnCreate makes the window creation fail, so nothing below runs without a
  // valid window.
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  // The grid must exist before ReloadArbitrages, which fills no rows without its window.
  CreateGrid();
  CArbitrageManage::Instance()->AddNotify(this);
  ReloadArbitrages();
  return 0;
}

// The window check lets the creation steps run once; a further call just sets the captions again
// through InitColumns.
void CIoViewReportArbitrage::CreateGrid() {
  if (!m_Grid.GetSafeHwnd()) {
    CRect none(0, 0, 0, 0);
    m_XSBVert.Create(WS_CHILD | WS_VISIBLE | 0x101, this, &none, kVertBarId);
    m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | 0x100, this, &none, kHorzBarId);
    m_XSBVert.SetScrollRange(0, 10, TRUE);
    m_XSBHorz.SetScrollRange(0, 10, TRUE);
    m_Grid.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    for (BOOL r : {FALSE, TRUE})
      for (BOOL c : {FALSE, TRUE}) {
        // The grid keeps a separate default cell for each combination of fixed row and fixed
        // column, so all four are coloured to give headers and body the same look.
        CGridDefaultCell* d = m_Grid.GetDefaultCell(r, c);
        d->SetBackClr(RGB(0, 0, 0));
        d->SetTextClr(RGB(160, 160, 160));
        d->SetFormat(kValueFormat);
      }
    m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
    m_XSBHorz.SetOwner(this);
    m_XSBVert.SetOwner(&m_Grid);
    m_Grid.SetCallBack(this);
    m_Grid.ShowGridLines(FALSE);
    m_Grid.SetColumnResize(TRUE);
    m_Grid.SetRowResize(FALSE);
    m_Grid.DeleteAllItems();
    m_Grid.SetColumnCount(kColumnCount);
    m_Grid.SetRowCount(1);
    // The fixed row carries the captions and the fixed column the model names, which is why model
    // rows start at 1 throughout.
    m_Grid.SetFixedColumnCount(1);
    m_Grid.SetFixedRowCount(1);
    m_Grid.EnableSelection(TRUE);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetSingleRowSelection(TRUE);
    SetCellFonts();
  }
  InitColumns();
}

// Body cells take the small font and the three fixed kinds the normal one. A null font leaves the
// cell's present font in place.
void CIoViewReportArbitrage::SetCellFonts() {
  if (const LOGFONT* f = GetIoViewFont(ESFSmall)) m_Grid.GetDefaultCell(FALSE, FALSE)->SetFont(f);
  if (const LOGFONT* f = GetIoViewFont(ESFNormal))
    for (auto [r, c] : {std::pair{TRUE, FALSE}, {FALSE, TRUE}, {TRUE, TRUE}}) m_Grid.GetDefaultCell(r, c)->SetFont(f);
}

void CIoViewReportArbitrage::InitColumns() {
  // Cleared first because a language change calls this again, and the entries would otherwise pile
  // up. The list is built even when there is no grid window yet.
  m_aColumns.clear();
  for (int i = 0; i < kColumnCount; ++i) m_aColumns.emplace_back(i, ReportText(kColumns[i].key, kColumns[i].caption));
  if (!m_Grid.GetSafeHwnd()) return;
  m_Grid.SetColumnCount(kColumnCount);
  for (int i = 0; i < kColumnCount; ++i) {
    m_Grid.SetItemText(0, i, m_aColumns[i].second.GetString());
    // FillRow reads the id back from here rather than trusting the column's position.
    m_Grid.SetItemData(0, i, m_aColumns[i].first);
    m_Grid.SetItemTextFormat(0, i, kHeaderFormat);
  }
}

// ---- rows ----

void CIoViewReportArbitrage::AttendLegMerchs() {
  // Starts from an empty list, so legs of models that have since been deleted are no longer
  // attended.
  ClearAttendMerchs();
  std::vector<CMerch*> merchs;
  CArbitrageManage::Instance()->GetArbitrageMerchs(merchs);
  for (CMerch* m : merchs) {
    if (!m) continue;
    CSmartAttendMerch a;
    a.m_pMerch = m;
    a.m_uiDataKinds = 8;
    AddAttendMerch(a);
  }
}

// Packs all legs into a single request: the first non-null merch fills the request's own fields
// and the rest are attached. With the legs X, null, Y, Z, X is the main merch and Y and Z go into
// m_aAttachMerchs.
void CIoViewReportArbitrage::RequestViewData() {
  if (!m_pCenterManager) return;
  AttendLegMerchs();
  std::vector<CMerch*> merchs;
  CArbitrageManage::Instance()->GetArbitrageMerchs(merchs);
  CMmiReqRealtimePrice req;
  bool first = true;
  for (CMerch* m : merchs) {
    if (!m) continue;
    if (first) {
      req.m_iMarketId = m->m_iMarketId;
      req.m_StrMerchCode = m->m_StrMerchCode;
      first = false;
    } else {
      CMerchKey k;
      k.m_iMarketId = m->m_iMarketId;
      k.m_StrMerchCode = m->m_StrMerchCode;
      req.m_aAttachMerchs.Add(k);
    }
  }
  // Still true when there were no usable legs; the request would then name no merch, so it is not
  // sent.
  if (!first) m_pCenterManager->RequestViewData(&req, -1, 0);
}

void CIoViewReportArbitrage::ReloadArbitrages() {
  AttendLegMerchs();
  RequestViewData();
  if (!m_Grid.GetSafeHwnd()) return;
  // The old rows go before m_aModels is refilled, because their item data points into it.
  m_Grid.DeleteNonFixedRows();
  CArbitrageManage::Instance()->GetArbitrageDatas(m_aModels);
  // Taken by reference because FillRow stores the element's address in the row. Adding to or
  // removing from m_aModels after this loop could leave rows with dangling pointers.
  for (CArbitrage& a : m_aModels) {
    const int row = m_Grid.InsertRow(u"");
    FillRow(row, a, true);
  }
  // Selects the first model when nothing valid is selected, so the commands that need a selection
  // have one. An empty list has just the caption row and is left alone.
  if (!m_Grid.GetSelectedCellRange().IsValid() && m_Grid.GetRowCount() > 1) {
    m_Grid.SetFocusCellRC(1, 0);
    m_Grid.SetSelectedRange(1, 0, 1, kColumnCount - 1);
  }
  m_Grid.Refresh();
  m_Grid.AutoSizeColumn(0);
  m_Grid.AutoSizeRows();
  m_Grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Writes one model into a row by walking the header's column ids. bBind is true for a new row,
// which must be tied to its model; a price refresh passes false since the row already points to
// it.
void CIoViewReportArbitrage::FillRow(int iRow, CArbitrage& Model, bool bBind) {
  if (iRow <= 0 || iRow >= m_Grid.GetRowCount()) return;
  const float refer = Model.GetPrice(EAHPreCloseSpread);
  for (int c = 0; c < m_Grid.GetColumnCount(); ++c) {
    const int id = static_cast<int>(m_Grid.GetItemData(0, c));
    if (id == EAHName) {
      m_Grid.SetItemTextFormat(iRow, c, kNameFormat);
      m_Grid.SetItemText(iRow, c, Model.GetShowName().GetString());
    } else if (id == EAHSpreadChange) {
      // A change is already a difference, so its sign is judged against zero and not against the
      // previous close spread.
      SetPriceCell(iRow, c, Model.GetPrice(id), 0.f, Model.m_iSaveDec);
    } else if (id >= 1 && id < EAHCount) {
      SetPriceCell(iRow, c, Model.GetPrice(id), refer, Model.m_iSaveDec);
    }
  }
  if (bBind) m_Grid.SetItemData(iRow, 0, reinterpret_cast<LPARAM>(&Model));
}

void CIoViewReportArbitrage::SetPriceCell(int iRow, int iColumn, float fValue, float fReference, int iDecimals) {
  if (iRow < 1 || iRow >= m_Grid.GetRowCount() || iColumn < 0 || iColumn >= m_Grid.GetColumnCount()) return;
  // The type is set before the cell is fetched, so that the cast below meets a CGridCellSymbol.
  m_Grid.SetCellType(iRow, iColumn, RUNTIME_CLASS(CGridCellSymbol));
  if (auto* cell = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(iRow, iColumn))) cell->SetSignFlags(0);
  m_Grid.SetItemTextFormat(iRow, iColumn, kHeaderFormat);
  m_Grid.SetItemText(iRow, iColumn, PriceCellText(fValue, fReference, iDecimals).GetString());
}

CString CIoViewReportArbitrage::PriceCellText(float fValue, float fReference, int iDecimals) {
  // no price (the library's mark) shows as a dash, as a zero does
  const float v = fValue == KArbitragePriceNone ? 0.f : fValue;
  // A missing reference counts as zero, so the value's own sign then picks the colour: 2 gives a
  // plus, -2 a minus.
  const float r = fReference == KArbitragePriceNone ? 0.f : fReference;
  // The leading space stands in the sign's place; without it the cell would drop the dash itself.
  if (v == 0.f) return u" -";
  // the colour's sign first, then the value with its own minus (a spread
  // may be negative): the cell drops the first character only
  const char16_t* sign = v > r ? u"+" : v < r ? u"-" : u" ";
  // With a value of -3.5 and a reference of -5, v is greater than r, so the text is a plus
  // followed by -3.5: the cell shows -3.5 in the rising colour. Equal values get a space as their
  // sign.
  return CString(sign) + Float2String(v, iDecimals, 0, 0, 0);
}

// Finds the models that contain the merch and refills just their rows. The copies in hit serve for
// comparison; each row is filled from its own model in m_aModels, so the row pointers stay as they
// are.
void CIoViewReportArbitrage::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  std::vector<CArbitrage> hit;
  CArbitrageManage::Instance()->GetArbitrageDatasByMerch(pMerch, hit);
  if (hit.empty() || !m_Grid.GetSafeHwnd()) return;
  for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
    auto* a = reinterpret_cast<CArbitrage*>(m_Grid.GetItemData(r, 0));
    if (!a) continue;
    for (const CArbitrage& h : hit)
      if (h == *a) {
        FillRow(r, *a, false);
        break;
      }
  }
  // drawn when the queue is idle: a busy market's pushes come faster than a grid is drawn
  m_Grid.Invalidate(FALSE);
}

// ---- selection ----

CArbitrage* CIoViewReportArbitrage::GetSelectedArbitrage() {
  // The caption row is not a model, so a grid with one row has nothing to select.
  if (!m_Grid.GetSafeHwnd() || m_Grid.GetRowCount() <= 1) return nullptr;
  const CCellRange range = m_Grid.GetSelectedCellRange();
  if (!range.IsValid()) return nullptr;
  // If the range spans several rows the lowest one on screen counts: rows 2 to 4 give row 4.
  const int row = range.GetMaxRow();
  if (row < 1 || row >= m_Grid.GetRowCount()) return nullptr;
  return reinterpret_cast<CArbitrage*>(m_Grid.GetItemData(row, 0));
}

// Compares by value, so the caller may pass its own copy of a model. Returns the row that was
// selected, or -1 when there is no grid or no equal model.
int CIoViewReportArbitrage::SelectArbitrage(const CArbitrage& Arbitrage) {
  if (!m_Grid.GetSafeHwnd()) return -1;
  for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
    auto* a = reinterpret_cast<CArbitrage*>(m_Grid.GetItemData(r, 0));
    if (a && *a == Arbitrage) {
      m_Grid.SetFocusCellRC(r, 0);
      m_Grid.SetSelectedRange(r, 0, r, kColumnCount - 1, TRUE);
      return r;
    }
  }
  return -1;
}

// Leg A of the selected model stands for the view; without a selection or a leg A merch,
// m_pMerchXml is returned and may itself be null.
CMerch* CIoViewReportArbitrage::GetIoViewMerch() {
  if (CArbitrage* a = GetSelectedArbitrage(); a && a->m_MerchA.m_pMerch) return a->m_MerchA.m_pMerch;
  return m_pMerchXml;
}

// The result tells whether a model was selected, not whether a frame was there to show it.
bool CIoViewReportArbitrage::OpenSelectedInChart() {
  CArbitrage* a = GetSelectedArbitrage();
  if (!a) return false;
  const CArbitrage model = *a;  // the row's copy goes with the next reload
  if (CMainFrame* f = ReportFrame()) f->SwitchArbitrageView(model, this);
  return true;
}

// ---- commands and menus ----

void CIoViewReportArbitrage::OnArbitrageCommand(UINT nId) {
  CMainFrame* f = ReportFrame();
  switch (nId) {
    case 46796: {
      CDlgArbitrage dlg;
      dlg.SetArbitrage(true, nullptr);
      if (f)
        f->RunPageDialog(dlg);
      else
        dlg.DoModal();
      return;
    }
    case 46797: {
      CArbitrage* a = GetSelectedArbitrage();
      if (!a) return;
      // Copied before the dialog opens: its message loop can let a reload run, which would leave
      // the row's pointer dangling.
      const CArbitrage model = *a;
      CDlgArbitrage dlg;
      dlg.SetArbitrage(false, &model);
      if (f)
        f->RunPageDialog(dlg);
      else
        dlg.DoModal();
      return;
    }
    case 46798: {
      CArbitrage* a = GetSelectedArbitrage();
      if (!a) return;
      // The message box also runs a message loop, so the model to delete is fixed before the
      // question is asked.
      const CArbitrage model = *a;
      const CString caption = AfxGetApp() ? CString(AfxGetApp()->m_pszAppName) : CString();
      if (LgMessageBox(ReportText(u"IoViewReportArbitrage_267_0", u"确认删除?"), caption, MB_YESNO) == IDYES)
        CArbitrageManage::Instance()->DelArbitrage(model);
      return;
    }
    case 46800:
      // The switch is kept in the member as well as in the grid, because the menu's wording and
      // ToXml read it from there.
      m_bShowGridLine = !m_bShowGridLine;
      m_Grid.ShowGridLines(m_bShowGridLine ? TRUE : FALSE);
      m_Grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      return;
    default: return;
  }
}

void CIoViewReportArbitrage::OnExportCommand() {
  ExportGridToExcel(&m_Grid, nullptr, u"套利列表", u"套利列表", CString(), CString(), 1, 0);
}

bool CIoViewReportArbitrage::BuildContextMenu(CMenu& Menu) {
  // The menu passed in must not have a handle yet. On success the caller owns the popup and
  // destroys it.
  if (!Menu.CreatePopupMenu()) return false;
  auto add = [&](UINT id, const char16_t* text) { Menu.AppendMenu(MF_STRING, id, LgConvertTS(text)); };
  add(34015, u"返回");
  add(46803, u"内容切换    F5");
  Menu.AppendMenu(MF_SEPARATOR);
  add(46796, u"增加套利");
  add(46797, u"修改套利");
  add(46798, u"删除套利");
  // The text names what a click will do, so it offers to hide the lines while they are shown.
  Menu.AppendMenu(MF_STRING, 46800,
                  m_bShowGridLine ? LgConvertTS(ReportText(u"IoViewReportArbitrage_306_0", u"隐藏网格线"))
                                  : LgConvertTS(u"显示网格线"));
  Menu.AppendMenu(MF_SEPARATOR);
  // Editing and deleting need a model. OnArbitrageCommand checks for one again, since a command
  // can also arrive without this menu.
  if (!GetSelectedArbitrage()) {
    Menu.EnableMenuItem(46797, MF_BYCOMMAND | MF_GRAYED);
    Menu.EnableMenuItem(46798, MF_BYCOMMAND | MF_GRAYED);
  }
  // with the layout's entries (插入内容, 关闭内容, ...) once
  viewmenu::AppendReportContextMenu(this, &Menu, true);
  return true;
}

void CIoViewReportArbitrage::OnGridRClick(NMHDR*, LRESULT* pResult) {
  // drawn in the skin's menu style
  CNewMenu menu;
  if (BuildContextMenu(menu)) {
    CPoint pt;
    ::GetCursorPos(&pt);
    // The menu's WM_COMMAND goes to this owner, so with a main window the commands have to be
    // routed from there to reach this view's message map.
    CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    menu.TrackPopupMenu(TPM_LEFTALIGN | 0x40, pt.x, pt.y, owner);
    menu.DestroyMenu();
  }
  if (pResult) *pResult = 0;
}

void CIoViewReportArbitrage::OnGridDblClk(NMHDR* pNotify, LRESULT* pResult) {
  const auto* n = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
  // A double click on the caption row has row 0 and opens nothing. For other rows the selected
  // model is opened, not the one looked up by iRow.
  if (!n || n->iRow >= 1) OpenSelectedInChart();
  if (pResult) *pResult = 0;
}

// MFC offers a child's messages to its parents here first, so F5 works while the grid has the
// focus.
BOOL CIoViewReportArbitrage::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
    OpenSelectedInChart();
    return TRUE;  // consumed, with or without a model
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- activation, language, skin ----

void CIoViewReportArbitrage::OnIoViewActive() {
  CIoViewBase::OnIoViewActive();
  m_bActive = IsActiveIoView() ? 1 : 0;
  // The grid takes the focus so that the keyboard moves through its rows.
  if (m_Grid.GetSafeHwnd()) m_Grid.SetFocus();
}

void CIoViewReportArbitrage::OnIoViewDeactive() {
  CIoViewBase::OnIoViewDeactive();
  m_bActive = 0;
}

// Captions are translated when InitColumns runs, so it has to run again before the rows are
// reloaded and the name column is sized.
bool CIoViewReportArbitrage::OnUiUpdateMsg() {
  InitColumns();
  ReloadArbitrages();
  return true;
}

// Kinds 0 and 2 renew the fonts, 2 also the scroll bars, and 0 to 2 reload the rows, which sizes
// them for the new font. Kind 1 therefore just reloads.
void CIoViewReportArbitrage::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 0 || iKind == 2) SetCellFonts();
  if (iKind == 2 && m_XSBVert.GetSafeHwnd() && m_XSBHorz.GetSafeHwnd()) {
    for (CXScrollBar* b : {&m_XSBVert, &m_XSBHorz}) {
      b->InitResurceId();
      b->Invalidate();
    }
  }
  if (iKind >= 0 && iKind <= 2) ReloadArbitrages();
}

// ---- layout and painting ----

void CIoViewReportArbitrage::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  // WM_SIZE can arrive while the window is still being created, before the grid and bars exist.
  if (!m_Grid.GetSafeHwnd() || !m_XSBVert.GetSafeHwnd() || !m_XSBHorz.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  CRect grid = rc;
  // Leaves a strip of 12 pixels for the horizontal bar: a client height of 300 gives a grid of
  // 288. At a height of 8 the grid shrinks to 0 instead of going negative, and the bar gets the 8.
  grid.bottom = std::max(grid.top, grid.bottom - 12);
  m_Grid.MoveWindow(&grid);
  m_XSBHorz.MoveWindow(CRect(rc.left, grid.bottom, rc.right, rc.bottom));
  m_XSBHorz.ShowWindow(SW_SHOW);
  m_Grid.AutoSizeColumn(0);
  m_Grid.AutoSizeRows();
  m_Grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CIoViewReportArbitrage::OnPaint() {
  // Constructed before any return, because its BeginPaint validates the update region; without
  // that Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!IsWindowVisible()) return;
  // While the view is being sized or is frozen, redrawing is switched off instead of drawing each
  // step. A later paint outside that state switches it on again.
  if (IsInViewSizing() || IsFrozen()) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  for (CWnd* w : {static_cast<CWnd*>(&m_Grid), static_cast<CWnd*>(&m_XSBVert), static_cast<CWnd*>(&m_XSBHorz)})
    if (w->GetSafeHwnd()) w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CIoViewReportArbitrage::LockRedraw() {
  // The flag makes repeated calls harmless, as OnPaint may come here several times in one sizing.
  if (m_bRedrawLocked) return;
  m_bRedrawLocked = true;
  SendMessage(WM_SETREDRAW, FALSE, 0);
  if (m_Grid.GetSafeHwnd()) m_Grid.SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewReportArbitrage::UnlockRedraw() {
  if (!m_bRedrawLocked) return;
  m_bRedrawLocked = false;
  const bool visible = IsWindowVisible() != FALSE;
  SendMessage(WM_SETREDRAW, TRUE, 0);
  if (m_Grid.GetSafeHwnd()) m_Grid.SendMessage(WM_SETREDRAW, TRUE, 0);
  // Comes after redrawing is back on, since the reload ends by drawing the grid and that would
  // have no effect while it is off.
  ReloadArbitrages();
  if (!visible) ShowWindow(SW_HIDE);
}

// ---- the workspace element ----

bool CIoViewReportArbitrage::FromXml(TiXmlElement* pElement) {
  // Accepts just an element with the expected tag and this view's type name, and returns false
  // before changing anything otherwise.
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  int v = 0;
  // A missing or non-integer attribute leaves the present setting alone; any non-zero number
  // counts as on.
  if (pElement->QueryIntAttribute("ShowGridLine", &v) == TIXML_SUCCESS) {
    m_bShowGridLine = v != 0 ? 1 : 0;
    if (m_Grid.GetSafeHwnd()) m_Grid.ShowGridLines(m_bShowGridLine ? TRUE : FALSE);
  }
  return true;
}

CString CIoViewReportArbitrage::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  // The texts are turned into UTF-8 because TinyXML works on char strings; FromXml converts the
  // type name back before comparing it.
  e.SetAttribute(GetXmlElmAttrIoViewType(), qtstr::ToUtf8(GetXmlTypeName()).c_str());
  e.SetAttribute(GetXmlElmAttrTabName(), qtstr::ToUtf8(m_StrTabShowName).c_str());
  e.SetAttribute(GetXmlElmAttrTabTradName(), qtstr::ToUtf8(m_StrTabShowTradName).c_str());
  e.SetAttribute("ShowGridLine", m_bShowGridLine);
  TiXmlPrinter printer;
  e.Accept(&printer);
  return qtstr::FromUtf8(printer.CStr());
}

// Carries the type alone, which is enough for FromXml to accept it and leave the grid line setting
// unchanged.
CString CIoViewReportArbitrage::GetDefaultXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), qtstr::ToUtf8(GetXmlTypeName()).c_str());
  TiXmlPrinter printer;
  e.Accept(&printer);
  return qtstr::FromUtf8(printer.CStr());
}
