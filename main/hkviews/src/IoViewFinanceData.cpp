// The finance data panel: creation and layout, the captions of the two
// finance-report kinds, the figures of the finance record and the quote, the
// 52-week cell, the search box, the requests and the saved element.
#include "IoViewFinanceData.h"

#include <tinyxml.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <ctime>

#include "AbsCenterManager.h"
#include "FloatFormat.h"
#include "HKFinanceSlots.h"
#include "HKViewParts.h"
#include "IoViewTypes.h"
#include "KeySpiritLink.h"
#include "Language.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "MmiReqQuote.h"
#include "RealtimePrice.h"
#include "SkinManager.h"
#include "TextCoding.h"
#include "UtilTool.h"

// Shows one company's finance record and quote as captions and values in a six-column grid, with a
// search box above it. A merch enters through OnVDataMerchChanged, which accepts finance kinds 1
// and 2, rebuilds captions if the kind changed, clears the values and sends the requests. The
// update handlers then fill the cells: the finance file fills nearly all of them, the quote
// refreshes those that depend on the price, and the daily bars supply the 52-week cell. All of
// them read m_pMerchXml, so captions and figures must be built for the same kind. Without a
// suitable company, a note replaces the grid.
IMPLEMENT_DYNCREATE(CIoViewFinanceData, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewFinanceData, CIoViewBase)
ON_WM_CONTEXTMENU()
ON_WM_PAINT()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_KEYSPIRIT_CHOSEN, OnKeySpiritResult)
ON_MESSAGE(WM_KEYSPIRIT_CLOSED, OnKeySpiritClosed)
ON_EN_CHANGE(CIoViewFinanceData::kSearchId, OnSearchEditChange)
ON_EN_SETFOCUS(CIoViewFinanceData::kSearchId, OnSearchEditFocus)
ON_EN_KILLFOCUS(CIoViewFinanceData::kSearchId, OnSearchEditFocus)
ON_MESSAGE(CIoViewFinanceData::kSearchClickMessage, OnSearchButtonClicked)
END_MESSAGE_MAP()

namespace {

// Runs during static initialisation, so type number 33360 is tied to this class before a view can
// be asked for by number. The constructor mentions the flag only to keep it referenced.
const bool s_bFinanceDataRegistered = SetIoViewTypeClass(33360, RUNTIME_CLASS(CIoViewFinanceData));

// Used for the captions and, through ValueCell, for the values too, so both kinds of column are
// right-aligned.
constexpr DWORD kFdCaptionFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;  // 38
constexpr DWORD kFdTitleFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;   // 37
// Pixel widths in column order: caption columns 0, 2 and 4 alternate with value columns 1, 3 and
// 5. They add up to 810, so a narrower grid window has to scroll sideways.
constexpr int kFdWidths[CIoViewFinanceData::kColumns] = {150, 130, 160, 110, 150, 110};
constexpr int kFdBarWidth = 12;

// One caption: the built-in Chinese text and the key under which FdTr looks up its translation.
// Both point to string literals, so nothing is owned or freed.
struct T_Caption {
  const char16_t* text;
  const char16_t* key;
};

// Captions of column 0, the same for both kinds. The order is fixed by FillFigures, whose column1
// array and special rows 0, 3, 7 and 12 use the same indexes; moving a caption means moving its
// figure as well.
const T_Caption kColumn0[CIoViewFinanceData::kDataRows] = {
    {u"最新股价", u"IoViewFinanceData_367_0"},       {u"最新公布业绩", u"IoViewFinanceData_367_1"},
    {u"每股盈利增长", u"IoViewFinanceData_367_2"},   {u"52周高/低", u"IoViewFinanceData_367_3"},
    {u"52周变动(%)", u"IoViewFinanceData_367_4"},    {u"今年高/低", u"IoViewFinanceData_367_5"},
    {u"发行股本(股)", u"IoViewFinanceData_367_6"},   {u"市价总值", u"IoViewFinanceData_368_0"},
    {u"港联综合比重(%)", u"IoViewFinanceData_368_1"}, {u"指数成份股", u"IoViewFinanceData_368_2"},
    {u"指数比重(%)", u"IoViewFinanceData_368_3"},    {u"每价位指数变动", u"IoViewFinanceData_368_4"},
    {u"市盈率(倍)", u"IoViewFinanceData_368_5"},     {u"周息(厘)", u"IoViewFinanceData_368_6"},
    {u"股价/每股资产", u"IoViewFinanceData_369_0"},  {u"股价/每股现金", u"IoViewFinanceData_369_1"},
    {u"股价/每股负债", u"IoViewFinanceData_369_2"},  {u"52周股价表现(%)", u"IoViewFinanceData_369_3"},
    {u"相对港联指数(%)", u"IoViewFinanceData_369_4"}, {u"相对港联综合(%)", u"IoViewFinanceData_369_5"},
    {u"今年平均成交(元)", u"IoViewFinanceData_370_0"}, {u"今年平均成交(股)", u"IoViewFinanceData_370_1"},
};

// [kind 1, kind 2] per row
const T_Caption kColumn2[CIoViewFinanceData::kDataRows][2] = {
    {{u" 港联综合分类", u"IoViewFinanceData_375_0"}, {u" 港联综合分类", u"IoViewFinanceData_375_0"}},
    {{u" 财政年度", u"IoViewFinanceData_375_1"}, {u" 财政年度", u"IoViewFinanceData_375_1"}},
    {{u" 每股盈利(元)", u"IoViewFinanceData_375_2"}, {u" 每股盈利(元)", u"IoViewFinanceData_375_2"}},
    {{u" 每股派息(元)", u"IoViewFinanceData_375_3"}, {u" 每股派息(元)", u"IoViewFinanceData_375_3"}},
    {{u" 每股资产净值(元)", u"IoViewFinanceData_375_4"}, {u" 每股资产净值(元)", u"IoViewFinanceData_375_4"}},
    {{u" 每股现金流动(元)", u"IoViewFinanceData_375_5"}, {u" 资本充足比率(%)", u"IoViewFinanceData_377_8"}},
    {{u" 每股负债(元)", u"IoViewFinanceData_375_6"}, {u" 成本/收入(%)", u"IoViewFinanceData_377_9"}},
    {{u" 每股现金(元)", u"IoViewFinanceData_375_7"}, {u" 贷款增长(%)", u"IoViewFinanceData_377_10"}},
    {{u" 流动比率(X)", u"IoViewFinanceData_376_0"}, {u" 存款增长(%)", u"IoViewFinanceData_377_11"}},
    {{u" 流速比率(X)", u"IoViewFinanceData_376_1"}, {u" 流动资产/存款(%)", u"IoViewFinanceData_377_12"}},
    {{u" 长期债/股东权益(%)", u"IoViewFinanceData_376_2"}, {u" 贷款/存款(%)", u"IoViewFinanceData_377_13"}},
    {{u" 总债项/股东权益(%)", u"IoViewFinanceData_376_3"}, {u" 贷款/股东权益(X)", u"IoViewFinanceData_377_14"}},
    {{u" 总债项/资本运用(%)", u"IoViewFinanceData_376_4"}, {u" 贷款/总资产(%)", u"IoViewFinanceData_377_15"}},
    {{u" 净债项/股东权益(%)", u"IoViewFinanceData_376_5"}, {u" 存款/股东权益(X)", u"IoViewFinanceData_377_16"}},
    {{u" 股东权益回报率(%)", u"IoViewFinanceData_376_6"}, {u" 存款/总资产(%)", u"IoViewFinanceData_377_17"}},
    {{u" 总资产回报率(%)", u"IoViewFinanceData_377_0"}, {u" 贷款回报率(%)", u"IoViewFinanceData_377_18"}},
    {{u" 营业利润率(%)", u"IoViewFinanceData_377_1"}, {u" 存款回报率(%)", u"IoViewFinanceData_377_19"}},
    {{u" 边际利润率(%)", u"IoViewFinanceData_377_2"}, {u" 股东权益回报", u"IoViewFinanceData_377_20"}},
    {{u" 存货营业比率(X)", u"IoViewFinanceData_377_3"}, {u" 总资产回报率(%)", u"IoViewFinanceData_377_21"}},
    {{u" 派息比率(%)", u"IoViewFinanceData_377_4"}, {u" 派息比率(%)", u"IoViewFinanceData_377_4"}},
    {{u" 高/低市盈率", u"IoViewFinanceData_377_5"}, {u" 高/低市盈率", u"IoViewFinanceData_377_5"}},
    {{u" 高/低周息(厘)", u"IoViewFinanceData_377_6"}, {u" 高/低周息(厘)", u"IoViewFinanceData_377_6"}},
};

// Captions of column 4 by row, with the kind 1 text first and the kind 2 text second. Each row
// must agree with kColumn5: row 2, for instance, is turnover for kind 1 and net interest income
// for kind 2, and the slot table picks ETurnover or ENetInterestIncome to match.
const T_Caption kColumn4[CIoViewFinanceData::kDataRows][2] = {
    {{u" 时间", u"IoViewFinanceData_382_0"}, {u" 时间", u"IoViewFinanceData_382_0"}},
    {{u" 综合损益结算表", u"IoViewFinanceData_382_1"}, {u" 综合损益结算表", u"IoViewFinanceData_382_1"}},
    {{u" 营业额", u"IoViewFinanceData_382_2"}, {u" 净利息收入", u"IoViewFinanceData_385_1"}},
    {{u" 营业溢利", u"IoViewFinanceData_382_3"}, {u" 其他营业收入", u"IoViewFinanceData_385_2"}},
    {{u" 特殊项目", u"IoViewFinanceData_382_4"}, {u" 营业支出", u"IoViewFinanceData_385_3"}},
    {{u" 除税前溢利", u"IoViewFinanceData_382_5"}, {u" 呆坏账准备", u"IoViewFinanceData_385_4"}},
    {{u" 税项", u"IoViewFinanceData_382_6"}, {u" 出售资产", u"IoViewFinanceData_385_5"}},
    {{u" 股东应占溢利", u"IoViewFinanceData_382_7"}, {u" 营业溢利", u"IoViewFinanceData_385_6"}},
    {{u" 折旧", u"IoViewFinanceData_383_0"}, {u" 特殊项目", u"IoViewFinanceData_385_7"}},
    {{u" 贷款利息", u"IoViewFinanceData_383_1"}, {u" 除税前溢利", u"IoViewFinanceData_385_8"}},
    {{u" 利息拨做发展资本", u"IoViewFinanceData_383_2"}, {u" 股东应占溢利", u"IoViewFinanceData_385_9"}},
    {{u" 综合资产负债表", u"IoViewFinanceData_383_3"}, {u" 综合资产负债表", u"IoViewFinanceData_383_3"}},
    {{u" 固定资产", u"IoViewFinanceData_383_4"}, {u" 固定资产", u"IoViewFinanceData_383_4"}},
    {{u" 投资", u"IoViewFinanceData_383_5"}, {u" 投资", u"IoViewFinanceData_383_5"}},
    {{u" 流动资产", u"IoViewFinanceData_383_6"}, {u" 贷款", u"IoViewFinanceData_386_1"}},
    {{u" 现金及银行结存", u"IoViewFinanceData_384_0"}, {u" 现金及短期资金", u"IoViewFinanceData_386_2"}},
    {{u" 存货", u"IoViewFinanceData_384_1"}, {u" 其他流动资产", u"IoViewFinanceData_386_3"}},
    {{u" 总资产", u"IoViewFinanceData_384_2"}, {u" 总资产", u"IoViewFinanceData_384_2"}},
    {{u" 流动负债", u"IoViewFinanceData_384_3"}, {u" 存款", u"IoViewFinanceData_386_4"}},
    {{u" 短期债项", u"IoViewFinanceData_384_4"}, {u" 其他流动负债", u"IoViewFinanceData_386_5"}},
    {{u" 长期债项", u"IoViewFinanceData_384_5"}, {u" 长期负债", u"IoViewFinanceData_386_6"}},
    {{u" 股东权益", u"IoViewFinanceData_384_6"}, {u" 股东权益", u"IoViewFinanceData_384_6"}},
};

using namespace hkfinance;

// column 3's figures by row, [kind 1, kind 2]; rows 0, 1, 20 and 21 are not plain figures
const E_Slot kColumn3[CIoViewFinanceData::kDataRows][2] = {
    {}, {}, {EEarningsPerShare, EEarningsPerShare}, {EDividendPerShare, EDividendPerShare},
    {ENetAssetsPerShare, ENetAssetsPerShare}, {ECashFlowPerShare, ECapitalAdequacy},
    {ELiabilitiesPerShare, ECostToIncome}, {ECashPerShare, ELoanGrowth}, {ECurrentRatio, EDepositGrowth},
    {EQuickRatio, ELiquidToDeposits}, {ELongDebtToEquity, ELoansToDeposits}, {ETotalDebtToEquity, ELoansToEquity},
    {ETotalDebtToCapital, ELoansToAssets}, {ENetDebtToEquity, EDepositsToEquity},
    {EReturnOnEquity, EDepositsToAssets}, {EReturnOnAssets, EReturnOnLoans}, {EOperatingMargin, EReturnOnDeposits},
    {EProfitMargin, EReturnOnEquity}, {EInventoryToTurnover, EReturnOnAssets}, {EPayoutRatio, EPayoutRatio}, {}, {},
};

// column 5's statement amounts by row, [kind 1, kind 2]; rows 0, 1 and 11 are the time and the unit labels
const E_Slot kColumn5[CIoViewFinanceData::kDataRows][2] = {
    {}, {}, {ETurnover, ENetInterestIncome}, {EOperatingProfit, EOtherOperatingIncome},
    {EExceptionalItems, EOperatingExpenses}, {EProfitBeforeTax, EBadDebtProvisions}, {ETaxation, EAssetDisposals},
    {EProfitAttributable, EOperatingProfit}, {EDepreciation, EExceptionalItems}, {ELoanInterest, EProfitBeforeTax},
    {EInterestCapitalised, EProfitAttributable}, {}, {EFixedAssets, EFixedAssets}, {EInvestments, EInvestments},
    {ECurrentAssets, ELoans}, {ECashAndBank, ECashAndShortFunds}, {EInventories, EOtherCurrentAssets},
    {ETotalAssets, ETotalAssets}, {ECurrentLiabilities, EDeposits}, {EShortTermDebt, EOtherCurrentLiabilities},
    {ELongTermDebt, ELongTermDebt}, {EShareholdersEquity, EShareholdersEquity},
};

// Translates when called, so a caption follows a language change only once BuildCaptions has run
// again.
CString FdTr(const T_Caption& c) { return CLanguage::GetInistance().TranslateText(c.key, c.text); }

// Fixes the last two arguments of Float2String for the whole panel. The units argument is 1 for
// share counts, market value, average turnover and volume, and the price-earnings ratio; the other
// figures pass 0.
CString FdF2S(float v, int d, int units) { return Float2String(v, d, units, 1, 0); }

}  // namespace


// The search image is loaded here because OnCreate hands it to the search box. If the skin has no
// path for it, the pointer is left as the class initialises it.
CIoViewFinanceData::CIoViewFinanceData() {
  (void)s_bFinanceDataRegistered;
  CString path;
  if (CSkinManager::Ins().GetImagePath(79, path, CString())) m_pImgSearch = hkview::LoadImageFile(path);
}

// The view owns the search image and frees it here. It also gives up the key-spirit ownership,
// which would otherwise outlive a view destroyed while it was active.
CIoViewFinanceData::~CIoViewFinanceData() {
  delete m_pImgSearch;
  m_pImgSearch = nullptr;
  SetKeySpiritOwner(false, 6);
}

// The kind selects the report layout: 1 is the general company report and 2 the bank report with
// loans and deposits. Other values have no layout here, and the callers that accept a merch or
// fill figures turn them away.
int CIoViewFinanceData::FinanceKind(const CMerch& m) { return m.m_iMerchParam5; }

// ---- creation, layout, painting ----

int CIoViewFinanceData::OnCreate(LPCREATESTRUCT lpcs) {
  // the base's own creation is not run: no view number, no repeat limiter, no timer 4625
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // The fonts and colours come first, because the grid defaults, the scroll bars and the search
  // box below take theirs from the view.
  LoadFaceFromScheme(this);
  CRect rc(0, 0, 0, 0);
  if (!m_GridCtrl.GetSafeHwnd()) {
    // Returning -1 from WM_CREATE makes the window creation fail, so the view never runs without
    // its grid.
    if (!m_GridCtrl.Create(rc, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return -1;
    hkview::PlainGridDefaults(m_GridCtrl, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                              GetIoViewFont(ESFNormal));
    m_GridCtrl.EnableSelection(FALSE);
    m_GridCtrl.ShowGridLines(FALSE);
    m_XSBVert.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY | 1, this, &rc, kVScrollId);
    m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, &rc, kHScrollId);
    hkview::AttachScrollBars(m_GridCtrl, m_XSBVert, m_XSBHorz, GetIoViewColor(ESCBackground));
  }
  // No merch need be set yet: the title row then shows the bare name and number labels. Row
  // captions wait for BuildCaptions, which needs a kind.
  SetupTitleRow();
  hkview::CreateSearchBox(m_EditSearch, this, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | WS_TABSTOP,
                          kSearchId, m_pImgSearch, kSearchClickMessage);
  // The edit control keeps using the font handle it is given and does not own it, so the copy is
  // held in a member that lives as long as the view.
  if (const LOGFONT* lf = GetIoViewFont(ESFNormal)) m_Font.CreateFontIndirect(lf);
  if (m_Font.GetSafeHandle()) m_EditSearch.SetFont(&m_Font);
  return 0;
}

void CIoViewFinanceData::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Places the search box, the grid below it and the vertical bar to the right of the grid. With a
// client area 800 wide, the grid ends at 788 and the bar takes 788 to 800. It also rebuilds the
// captions, whose final AutoSizeRows fits the rows to their text; OnVDataPublicFileUpdate calls
// this after filling the figures for that reason.
void CIoViewFinanceData::RecalcLayout() {
  CRect c;
  GetClientRect(&c);
  // A minimised or not yet sized window has an empty client area; the earlier rectangles are kept
  // rather than replaced by inverted ones.
  if (c.IsRectEmpty()) return;
  m_RectSearch = hkview::SearchBoxRect(c);
  hkview::PlaceSearchBox(m_EditSearch, m_RectSearch);
  // The 15 pixels between search box and grid leave room for the separator that OnPaint draws 2
  // pixels above the grid.
  m_RectGrid = CRect(c.left, m_RectSearch.bottom + 15, c.right - kFdBarWidth, c.bottom);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.MoveWindow(&m_RectGrid, TRUE);
  CRect bar(m_RectGrid.right, m_RectGrid.top, m_RectGrid.right + kFdBarWidth, m_RectGrid.bottom);
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.SetSBRect(&bar, TRUE);
  if (m_pMerchXml) BuildCaptions(FinanceKind(*m_pMerchXml));
  Invalidate(TRUE);
}

void CIoViewFinanceData::OnPaint() {
  // Constructed before the gate is tested, since CPaintDC validates the update region; leaving
  // without it would make Windows send WM_PAINT again and again.
  CPaintDC dc(this);
  if (!hkview::PaintGate(*this, IsInViewSizing())) return;
  CRect rc;
  GetClientRect(&rc);
  // the note stands where the grid would be
  if (m_StrNote.IsEmpty()) rc.bottom = std::max(rc.top, static_cast<LONG>(m_RectGrid.top));
  // Keeps the final BitBlt off the search box, which is a child window and is redrawn separately
  // at the end.
  if (m_EditSearch.GetSafeHwnd()) dc.ExcludeClipRect(&m_RectSearch);
  hkview::CBackBuffer buffer(dc, rc);
  CDC& mem = buffer.dc();
  mem.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  CPen pen(PS_SOLID, 1, GetIoViewColor(ESCSpliter));
  CPen* oldPen = mem.SelectObject(&pen);
  mem.MoveTo(m_RectGrid.left, m_RectGrid.top - 2);
  mem.LineTo(m_RectGrid.right, m_RectGrid.top - 2);
  // The pen must leave the DC before it goes out of scope, because a selected GDI object cannot be
  // deleted. The font below is put back in the same way.
  mem.SelectObject(oldPen);
  if (!m_StrNote.IsEmpty()) {
    CFont* oldFont = mem.SelectObject(GetIoViewFontObject(ESFNormal));
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(GetIoViewColor(ESCText));
    CRect note(m_RectGrid.left + 10, m_RectGrid.top + 10, m_RectGrid.right - 10, m_RectGrid.top + 60);
    mem.DrawText(m_StrNote, &note, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    mem.SelectObject(oldFont);
  }
  dc.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // While a note is shown the grid is hidden and the whole client area has been painted, so only
  // the search box remains to be redrawn.
  if (!m_StrNote.IsEmpty()) {
    if (m_EditSearch.GetSafeHwnd())
      m_EditSearch.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return;
  }
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  if (m_EditSearch.GetSafeHwnd())
    m_EditSearch.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- rows and captions ----

void CIoViewFinanceData::SetColumnWidths() {
  // With no columns yet there is nothing to size; the smaller of the two counts keeps the index
  // inside both the grid and kFdWidths.
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetColumnCount() == 0) return;
  for (int c = 0; c < std::min(m_GridCtrl.GetColumnCount(), kColumns); ++c) m_GridCtrl.SetColumnWidth(c, kFdWidths[c]);
}

// Sets the grid's dimensions and the three merged titles: name, basic data and code. It is called
// again on each merch, language or skin change. RecalcLayout also reaches it after the figures are
// in place, so the row and column counts must stay the same between calls or filled cells could be
// lost.
void CIoViewFinanceData::SetupTitleRow() {
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetFixedRowCount(m_iFixedRows);
  m_GridCtrl.SetRowCount(m_iFixedRows + kDataRows);
  m_GridCtrl.SetColumnCount(kColumns);
  // Row 0 loses its height here on every call. BuildCaptions and OnSkinUpdateMsg run AutoSizeRows
  // after this to give the rows their heights again.
  m_GridCtrl.SetRowHeight(0, 0);
  SetColumnWidths();
  CLanguage& lg = CLanguage::GetInistance();
  // Merges column c0 with the next one and writes the title to the left cell of the pair. Colour
  // and border flags are set only if the cell is a CGridCellSys; any other cell type gets just the
  // format and the text.
  auto title = [&](int c0, const CString& text) {
    m_GridCtrl.MergeCells(0, c0, 0, c0 + 1);
    if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(0, c0))) {
      cell->SetFormat(kFdTitleFormat);
      cell->SetTextClr(GetIoViewColor(ESCText));
      cell->SetText(text);
      cell->SetBorderFlags(128, false);
    } else if (CGridCellBase* b = m_GridCtrl.GetCell(0, c0)) {
      b->SetFormat(kFdTitleFormat);
      b->SetText(text);
    }
  };
  CString name;
  if (m_pMerchXml)
    name.Format(lg.TranslateText(u"IoViewFinanceData_259_0", u"名称: %s"),
                CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchXml).GetString());
  else
    name = lg.TranslateText(u"IoViewFinanceData_256_0", u"名称: ");
  title(0, name);
  title(2, lg.TranslateText(u"IoViewFinanceData_270_0", u"基本数据"));
  CString number = lg.TranslateText(u"IoViewFinanceData_273_0", u"联会编号: ");
  if (m_pMerchXml) {
    CString code = m_pMerchXml->m_StrMerchCode;
    // Shows the number without its padding: "00700" becomes "700". Only the local copy is trimmed,
    // and requests still send the full code.
    code.TrimLeft(u'0');
    number += code;
  }
  title(4, number);
}

// Writes the captions of columns 0, 2 and 4 and leaves the value columns alone. SetupTitleRow has
// to run first, because it creates the rows and columns that GetCell looks up.
void CIoViewFinanceData::BuildCaptions(int iKind) {
  SetupTitleRow();
  m_iCaptionKind = iKind;
  const COLORREF clr = GetIoViewColor(ESCText);
  // Index into the [kind 1, kind 2] pairs. FillFigures derives its kk by the same rule, so
  // captions and slots come from the same side of the tables.
  const int k = iKind == 1 ? 0 : 1;
  for (int col : {0, 2, 4})
    for (int r = 0; r < kDataRows; ++r) {
      CGridCellBase* cell = m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetCell(m_iFixedRows + r, col) : nullptr;
      if (!cell) continue;
      cell->SetFormat(kFdCaptionFormat);
      cell->SetTextClr(clr);
      cell->SetText(col == 0 ? FdTr(kColumn0[r]) : FdTr(col == 2 ? kColumn2[r][k] : kColumn4[r][k]));
    }
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.AutoSizeRows();
}

// Empties value columns 1, 3 and 5 so that the figures of the last merch do not stand under a new
// name while the answers are on their way.
void CIoViewFinanceData::ClearValueCells() {
  if (!m_GridCtrl.GetSafeHwnd()) return;
  for (int col : {1, 3, 5})
    for (int r = 0; r < kDataRows; ++r)
      if (CGridCellBase* cell = m_GridCtrl.GetCell(m_iFixedRows + r, col)) cell->SetText(u"");
}

// ---- figures ----

CString CIoViewFinanceData::PriceText(float fLatest, float fPrevClose, int iDecimals) {
  // A latest price of 0 means there has been no trade, and the change becomes "-" instead of the
  // whole previous close as a loss. A latest of 10.5 against a close of 10 puts a change of 0.5 in
  // the brackets.
  CString change = fLatest == 0.f ? CString(u"-") : FdF2S(fLatest - fPrevClose, iDecimals, 0);
  return FdF2S(fLatest, iDecimals, 0) + u"[" + change + u"]";
}

// Builds the label over the statement amounts from scale and currency, in the interface language.
// A unit of 1000 with "HKD" gives "(ThousandHKD)" in English, and 1000000 with an empty code gives
// "(百万人民币)" in simplified Chinese. Below 1000 the scale is left out and only the currency is
// named.
CString CIoViewFinanceData::GetUnitLabel(float fUnit, const CString& StrCurrency) {
  CLanguage& lg = CLanguage::GetInistance();
  const bool tc = lg.isHKChinese(), en = lg.isEnglish();
  auto pick = [&](const char16_t* t, const char16_t* e, const char16_t* s) { return CString(tc ? t : en ? e : s); };
  CString currency;
  if (StrCurrency.CompareNoCase(u"HKD") == 0)
    currency = pick(u"港幣", u"HKD", u"港币");
  else if (StrCurrency.CompareNoCase(u"USD") == 0)
    currency = pick(u"美元", u"USD", u"美元");
  else if (StrCurrency.IsEmpty() || StrCurrency.CompareNoCase(u"CNY") == 0 || StrCurrency.CompareNoCase(u"RMB") == 0)
    currency = pick(u"人民幣", u"CNY", u"人民币");
  else
    currency = StrCurrency;  // another currency is named by its code, not taken for yuan
  CString scale;
  if (fUnit >= 1000000.f)
    scale = pick(u"百萬", u"Million", u"百万");
  else if (fUnit >= 1000.f)
    scale = pick(u"千", u"Thousand", u"千");
  return u"(" + scale + currency + u")";
}

// Sets format and colour along with the text, so a refill after a skin change also recolours the
// value. The grid handle is not tested here; callers do that first.
void CIoViewFinanceData::ValueCell(int iDataRow, int iCol, const CString& StrText) {
  CGridCellBase* cell = m_GridCtrl.GetCell(m_iFixedRows + iDataRow, iCol);
  if (!cell) return;
  cell->SetFormat(kFdCaptionFormat);
  cell->SetTextClr(GetIoViewColor(ESCText));
  cell->SetText(StrText);
}

// Fills the value columns from the finance record and the quote. With bPriceOnly it touches just
// the latest price, the market value and the price-earnings ratio, which are the cells that move
// with the quote. Nothing is written without a finance record, so a quote that arrives first shows
// up only when the record does.
void CIoViewFinanceData::FillFigures(bool bPriceOnly) {
  CMerch* m = m_pMerchXml;
  if (!m || !m->m_pFinanceDataNew || !m_GridCtrl.GetSafeHwnd()) return;
  const int k = FinanceKind(*m);
  if (k != 1 && k != 2) return;
  // A local copy, so every figure of this pass is taken from one state of the record.
  const CFinanceDataNew F = *m->m_pFinanceDataNew;
  const float U = Unit(F);
  // Column 5 divides by the unit. Written as a negated comparison, the test turns away zero,
  // negative values and NaN alike.
  if (!(U > 0.f)) return;
  const int d = m->m_iSaveDec;
  const CRealtimePrice* P = m->m_pRealtimePrice;
  auto v = [&](E_Slot s) { return Value(F, s); };
  if (P) ValueCell(0, 1, PriceText(P->m_fPriceNew, P->m_fPricePrevClose, d));
  // Prefers a live value, shares times latest price: 1,000,000 shares at 5 give 5,000,000. With no
  // quote, a zero price or no share count, the market value stored in the record is used.
  auto marketValue = [&] {
    if (P && P->m_fPriceNew != 0.f && v(ETotalShares) != 0.f) return FdF2S(v(ETotalShares) * P->m_fPriceNew, d, 1);
    return FdF2S(v(EMarketValue), d, 1);
  };
  if (bPriceOnly) {
    ValueCell(7, 1, marketValue());
    if (P) ValueCell(12, 1, FdF2S(P->GetPeRatio(), d, 1));
    m_GridCtrl.Refresh();
    return;
  }
  CString yearRange;
  yearRange.Format(u"%.2f/%.2f", v(EYearHigh), v(EYearLow));
  // One entry per row of kColumn0. Entries 0, 3 and 12 are blank placeholders that keep the
  // indexes aligned: row 0 was written above, row 3 belongs to Update52WeekHighLow and row 12
  // needs the quote.
  const CString column1[kDataRows] = {
      CString(), LatestResults(F), FdF2S(v(EEarningsGrowth), d, 0), CString(), FdF2S(v(EWeek52Change), d, 0), yearRange,
      FdF2S(v(ETotalShares), d, 1), marketValue(), u"NA", IndexConstituent(F), FdF2S(v(EIndexWeight), d, 0),
      FdF2S(v(EIndexChangePerStep), d, 0), CString(), FdF2S(v(EDividendYield), d, 0), FdF2S(v(EPriceToNetAssets), d, 0),
      FdF2S(v(EPriceToCash), d, 0), FdF2S(v(EPriceToLiabilities), d, 0), FdF2S(v(EWeek52Change), d, 0),
      FdF2S(v(ERelativeToHsi), d, 0), u"NA", FdF2S(v(EAverageTurnover), d, 1), FdF2S(v(EAverageVolume), d, 1)};
  for (int r = 1; r < kDataRows; ++r) {
    if (r == 3) continue;  // the 52-week cell is the daily bars'
    if (r == 12) {
      // Without a quote the cell keeps its present text rather than being blanked.
      if (P) ValueCell(12, 1, FdF2S(P->GetPeRatio(), d, 1));
      continue;
    }
    ValueCell(r, 1, column1[r]);
  }
  const int kk = k == 1 ? 0 : 1;
  // Column 3 is mostly a table lookup. Row 20 and row 21 are high/low pairs rounded to whole
  // numbers, so 15.6 and 8.2 read "16 / 8"; rows 0, 1, 20 and 21 must be caught before the lookup
  // because their kColumn3 entries hold no real slot.
  for (int r = 0; r < kDataRows; ++r) {
    CString t;
    if (r == 0)
      t = u"NA";
    else if (r == 1)
      t = FiscalYear(F);
    else if (r == 20)
      t.Format(u"%.f / %.f", v(EHighPe), v(ELowPe));
    else if (r == 21)
      t.Format(u"%.f / %.f", v(EHighYield), v(ELowYield));
    else
      t = FdF2S(v(kColumn3[r][kk]), d, 0);
    ValueCell(r, 3, t);
  }
  // The label and the divisor used below both come from U, which keeps the amounts and the scale
  // named above them in step. For example, 2,500,000 with a unit of 1000 is shown as 2500 under a
  // label in thousands.
  const CString label = GetUnitLabel(U, CurrencyCode(F));
  for (int r = 0; r < kDataRows; ++r) {
    CString t;
    if (r == 0) {
      if (CAbsCenterManager* c = GetCenterManager()) {
        const time_t now = static_cast<time_t>(c->GetServerTime().GetTime());
        struct tm lt {};
        gmtime_r(&now, &lt);  // the market's fields (zone +8) kept as GMT
        t.Format(u"%02d:%02d", lt.tm_hour, lt.tm_min);
      }
    } else if (r == 1 || r == 11) {
      t = label;
    } else {
      // every statement amount is in the currency's units and shown in the label's: banks' too
      t = FdF2S(v(kColumn5[r][kk]) / U, 0, 0);
    }
    ValueCell(r, 5, t);
  }
  m_GridCtrl.Refresh();
}

// Writes the 52-week high and low from the merch's daily bars, the one figure that FillFigures
// leaves out. If the bars cannot give a range, the cell stays as it was.
void CIoViewFinanceData::Update52WeekHighLow() {
  CMerch* m = m_pMerchXml;
  if (!m || !m_GridCtrl.GetSafeHwnd()) return;
  float high = 0.f, low = 0.f;
  if (!hkview::Week52HighLow(*m, high, low)) return;
  CString t;
  t.Format(u"%.2f/%.2f", high, low);
  ValueCell(3, 1, t);
  // Redraws only this cell, as a bar update changes nothing else in the grid.
  m_GridCtrl.RedrawCellRC(m_iFixedRows + 3, 1);
}

// ---- merch, data, activation ----

void CIoViewFinanceData::ShowNote(const CString& StrNote) {
  // An unchanged note needs no work, so ShowNote can be called on each merch change without
  // flicker.
  if (StrNote == m_StrNote) return;
  m_StrNote = StrNote;
  // Note and grid exclude each other: a text hides the grid and both scroll bars, and an empty
  // text brings them back. OnPaint uses the same emptiness test to decide how much of the client
  // area to paint.
  const int show = m_StrNote.IsEmpty() ? SW_SHOW : SW_HIDE;
  for (CWnd* w : {static_cast<CWnd*>(&m_GridCtrl), static_cast<CWnd*>(&m_XSBVert), static_cast<CWnd*>(&m_XSBHorz)})
    if (w->GetSafeHwnd()) w->ShowWindow(show);
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CIoViewFinanceData::OnVDataMerchChanged(int, const CString&, CMerch* pMerch) {
  if (!pMerch || pMerch == m_pMerchXml) return;
  const int kind = FinanceKind(*pMerch);
  if (kind != 1 && kind != 2) {
    // a company shown stays; with none, the view says what it shows instead of an empty grid
    if (!m_pMerchXml) {
      CString note;
      note.Format(
          CLanguage::GetInistance().TranslateText(
              u"IoViewFinanceData_note_0", u"%s 不是港股公司: 基本数据只显示港股公司的财务数据, 请在上方输入港股代码"),
          CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch).GetString());
      ShowNote(note);
    }
    return;
  }
  ShowNote(CString());
  // Read while m_pMerchXml is still the old merch. With none, -1 matches no accepted kind, so the
  // first company always gets its captions built.
  const int previous = m_pMerchXml ? FinanceKind(*m_pMerchXml) : -1;
  hkview::TakeMerch(*this, pMerch);
  hkview::AttendOnly(*this, pMerch, 11);
  if (kind != previous) BuildCaptions(kind);
  RequestFinanceData(true);
  // BuildCaptions is skipped when the kind has not changed, but the name and code in the title row
  // still have to follow the new merch.
  SetupTitleRow();
  ClearValueCells();
  if (m_EditSearch.GetSafeHwnd()) m_EditSearch.SetTipText(CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch));
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Asks for the quote, the finance file and the daily bars of the current merch. The cells are not
// filled here but in the three update handlers below, which may run in any order.
void CIoViewFinanceData::RequestFinanceData(bool bForced) {
  CMerch* m = m_pMerchXml;
  CAbsCenterManager* c = GetCenterManager();
  if (!m || !c) return;
  CMmiReqRealtimePrice price;
  price.m_iMarketId = m->m_iMarketId;
  price.m_StrMerchCode = m->m_StrMerchCode;
  DoRequestViewData(&price, bForced, true);
  CMmiReqPublicFile file;
  file.m_iMarketId = m->m_iMarketId;
  file.m_StrMerchCode = m->m_StrMerchCode;
  file.m_ePublicFileType = EPFTFinance;
  DoRequestViewData(&file, bForced, true);
  hkview::RequestDayBars(*this, *m, bForced);
}

// The arguments are ignored and the panel is refilled from m_pMerchXml, whichever merch the file
// belongs to. The layout follows the fill so that the rows are sized to the new text.
void CIoViewFinanceData::OnVDataPublicFileUpdate(CMerch*, int) {
  FillFigures(false);
  RecalcLayout();
}

void CIoViewFinanceData::OnVDataRealtimePriceUpdate(CMerch*) { FillFigures(true); }

void CIoViewFinanceData::OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) {
  // the centre's flag is the bar type of the update: only daily bars make weeks
  if (pMerch && pMerch == m_pMerchXml && iFlag == EKTBDay) Update52WeekHighLow();
}

// Takes the key-spirit ownership only if the view really is the active one. It is given up on
// deactivation, when the search list closes and in the destructor.
void CIoViewFinanceData::OnIoViewActive() {
  m_bActive = IsActiveIoView() ? 1 : 0;
  if (m_bActive) SetKeySpiritOwner(true, 0);
}

void CIoViewFinanceData::OnIoViewDeactive() {
  m_bActive = 0;
  SetKeySpiritOwner(false, 6);
}

// Only a right click goes to the base. Other messages return FALSE without the base seeing them,
// so they are dispatched normally, for instance as typing in the search box.
BOOL CIoViewFinanceData::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && pMsg->message == WM_RBUTTONDOWN) return CIoViewBase::PreTranslateMessage(pMsg);
  return FALSE;
}

// Captions are retranslated before the figures are refilled. The separate 52-week call is needed
// because a full FillFigures skips that cell.
bool CIoViewFinanceData::OnUiUpdateMsg() {
  if (m_pMerchXml) BuildCaptions(FinanceKind(*m_pMerchXml));
  FillFigures(false);
  Update52WeekHighLow();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
  return true;
}

// Kind 0 renews the title row, kind 1 the captions and figures, and kind 2 both along with the
// scroll bars. Any other kind returns before the rows are resized or the grid refreshed.
void CIoViewFinanceData::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (!m_GridCtrl.GetSafeHwnd()) return;
  if (iKind == 0) {
    SetupTitleRow();
  } else if (iKind == 1 || iKind == 2) {
    if (iKind == 2) SetupTitleRow();
    if (m_pMerchXml) BuildCaptions(FinanceKind(*m_pMerchXml));
    FillFigures(false);
    Update52WeekHighLow();
    if (iKind == 2) {
      m_XSBVert.InitResurceId();
      m_XSBHorz.InitResurceId();
      m_XSBVert.Invalidate();
      m_XSBHorz.Invalidate();
    }
  } else {
    return;
  }
  if (iKind != 1) m_GridCtrl.AutoSizeRows();
  m_GridCtrl.Refresh();
}

// ---- the search box ----

void CIoViewFinanceData::OpenSpirit() { hkview::OpenSearchSpirit(*this, m_EditSearch, m_RectSearch); }

void CIoViewFinanceData::OnSearchEditChange() { OpenSpirit(); }

LRESULT CIoViewFinanceData::OnSearchButtonClicked(WPARAM, LPARAM) {
  OpenSpirit();
  return 1;
}

LRESULT CIoViewFinanceData::OnKeySpiritResult(WPARAM wParam, LPARAM) { return hkview::TakeSpiritChoice(*this, wParam); }

LRESULT CIoViewFinanceData::OnKeySpiritClosed(WPARAM, LPARAM) {
  SetKeySpiritOwner(false, 6);
  return 1;
}

// ---- the saved element ----

CString CIoViewFinanceData::ToXml() {
  // attributes through TinyXML, so a quote, '<' or '&' in a tab name or code stays text
  TiXmlElement e = StartXml();
  // With no merch, code and market are written out as empty text, so both attributes are present
  // in the saved element either way.
  if (!m_pMerchXml) {
    e.SetAttribute(GetXmlElmAttrMerchCode(), "");
    e.SetAttribute(GetXmlElmAttrMarketId(), "");
  }
  return FinishXml(e);
}

bool CIoViewFinanceData::FromXml(TiXmlElement* pElement) {
  // An element that belongs to another view is refused before any font, colour or merch has been
  // changed.
  if (!hkview::IsOwnElement(*this, pElement, true)) return false;
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  hkview::MerchFromXml(*this, pElement);
  return true;
}

// a right click on the grid inside: the view's menu
void CIoViewFinanceData::OnContextMenu(CWnd* pWnd, CPoint pt) { OnChildContextMenu(pWnd, pt); }
