// The related-values view: the table's layouts, the values worked out from
// the quote, the day bar and the finance record, requests and the workspace.
#include "IoViewValue.h"

#include <cstring>

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "GridCellSys.h"
#include "GridQuoteCells.h"
#include "IoViewTypes.h"
#include "KLine.h"
#include "Market.h"
#include "Language.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchPanel.h"
#include "MmiReqExtend.h"
#include "MmiReqQuote.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"

// Shows figures derived from a merch in a label and value table: limit prices, industry, market
// value, pivots and long/short levels for stocks, or seven market-wide finance figures for
// indexes. OnVDataMerchChanged stores the merch, picks the layout through SetupGrid and then
// replays the quote and day bar handlers over the data already held. Those handlers ignore other
// merchs, so m_pMerchXml must be set before they run. The quote handler ends in the day bar
// handler, because the long/short rows need both. For two particular indexes a timer keeps asking
// for the finance figures.
IMPLEMENT_DYNCREATE(CIoViewValue, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewValue, CIoViewBase)
ON_WM_CONTEXTMENU()
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Static initialisation ties type number 33372 to this class; the constant itself just holds the
// result.
const bool s_bValueRegistered = SetIoViewTypeClass(33372, RUNTIME_CLASS(CIoViewValue));

constexpr COLORREF kValLabelColor = RGB(160, 160, 160);
constexpr UINT kValLabelFormat = 0x824, kValValueFormat = 0x826;

// Row and col place the label only. Values are written to fixed cells by the update handlers, so
// moving a label means moving its setter too: the label at (4, 2) belongs to the SetPriceCell call
// for (4, 3).
struct T_ValLabel {
  int row, col;
  const char16_t* key;  // null: not translated
  const char16_t* text;
};
// clang-format off
const T_ValLabel kStockLabels[] = {
  {0, 0, u"IoViewValue_257_0", u"涨停价"}, {0, 2, u"IoViewValue_262_0", u"跌停价"},
  {1, 0, u"IoViewValue_267_0", u"所属行业"}, {2, 0, u"IoViewValue_272_0", u"流通市值"},
  {3, 0, nullptr, u"ＣＤＰ"}, {4, 0, nullptr, u"ＡＨ"}, {4, 2, nullptr, u"ＮＨ"},
  {5, 0, nullptr, u"ＮＬ"}, {5, 2, nullptr, u"ＡＬ"},
  {6, 0, u"IoViewValue_302_0", u"多空平衡"}, {7, 0, u"IoViewValue_307_0", u"多头获利"},
  {8, 0, u"IoViewValue_312_0", u"多头止损"},
};
// The row order must match the seven figures from GetGeneralFinance, which are written to column 1
// by index.
const T_ValLabel kIndexLabels[] = {
  {0, 0, u"IoViewValue_216_0", u"总股本"}, {1, 0, u"IoViewValue_221_0", u"总流通盘"},
  {2, 0, u"IoViewValue_226_0", u"ＡＢ股总市值"}, {3, 0, u"IoViewValue_231_0", u"流通市值"},
  {4, 0, u"IoViewValue_236_0", u"Ａ股平均市盈率"}, {5, 0, u"IoViewValue_241_0", u"Ａ股平均市净率"},
  {6, 0, u"IoViewValue_246_0", u"Ａ股平均净益率"},
};
// Set 0 is the long wording and set 1 the short one; the day bar handler chooses with the mode
// from CalcLongShort and overwrites rows 6 to 8.
const T_ValLabel kLongShortLabels[2][3] = {
  {{6, 0, u"IoViewValue_718_0", u"多空平衡"}, {7, 0, u"IoViewValue_719_0", u"多头获利"}, {8, 0, u"IoViewValue_720_0", u"多头停损"}},
  {{6, 0, u"IoViewValue_736_0", u"多空平衡"}, {7, 0, u"IoViewValue_737_0", u"空头回补"}, {8, 0, u"IoViewValue_738_0", u"空头停损"}},
};
// clang-format on

CString ValLabelText(const T_ValLabel& l) { return l.key ? LgTranslateText(l.key, l.text) : CString(l.text); }
CString ValHintText() { return LgTranslateText(u"IoViewValue_hint_0", u"提示:以下数据仅供参考"); }

// The buy side of the day's trading as the quote carries it: the outer
// volume, and its amount.
void ValBuySide(const CRealtimePrice& q, float& v, float& a) {
  v = q.m_fVolumeExtra2;
  // The quote holds the amount as a double; it is narrowed here because CalcLongShort works in
  // float.
  a = static_cast<float>(q.m_dExtValue1);
}

}  // namespace

CIoViewValue::CIoViewValue() : m_Grid(0, 0, 0, 0) {}

CIoViewValue::~CIoViewValue() = default;

// ---- the figures ----

bool CIoViewValue::CalcLimitPrices(float fPrevClose, const CString& StrName, float& fUp, float& fDown) {
  // Both outputs are zeroed first, so they are defined on every path, including an empty name,
  // which returns false.
  fUp = fDown = 0.f;
  if (StrName.IsEmpty()) return false;
  // A name starting with N succeeds with both limits left at 0.
  if (StrName[0] == u'N') return true;
  // ST anywhere in the name counts, so a prefix such as *ST also gets the 5 % band instead of 10
  // %.
  const float r = StrName.Find(u"ST") >= 0 ? 0.05f : 0.1f;
  float d = fPrevClose * r;
  // The step is rounded to cents by adding a half and truncating, which suits non-negative prices.
  // A previous close of 12.34 gives 1.234, then 1.23, so the limits are 13.57 and 11.11.
  d = static_cast<float>(static_cast<int>(d * 100.f + 0.5f)) / 100.f;
  fUp = fPrevClose + d;
  fDown = fPrevClose - d;
  return true;
}

// With H 11, L 10 and C 10.5 the pivot is 10.5, ah 11.5, nh 11, nl 10 and al 9.5. As long as C
// lies between L and H, the order is al, nl, cdp, nh, ah from low to high.
CIoViewValue::T_Pivots CIoViewValue::CalcPivots(float H, float L, float C) {
  T_Pivots p;
  p.cdp = (H + L + C) / 3.f;
  p.ah = p.cdp + (H - L);
  p.nh = 2.f * p.cdp - L;
  p.nl = 2.f * p.cdp - H;
  p.al = p.cdp - (H - L);
  return p;
}

// V and A are the day's total volume and amount, v and a the buy side's share of them. Volumes
// must be in lots of 100, since the average prices are formed with that factor.
CIoViewValue::T_LongShort CIoViewValue::CalcLongShort(float C, float V, float A, float v, float a) {
  T_LongShort out;
  // Both sides need volume, because each is a divisor below. Otherwise the default result goes
  // back.
  if (!(V - v > 0.f && v > 0.f)) return out;
  const float r1 = a / (v * 100.f);
  const float r2 = (A - a) / ((V - v) * 100.f);
  // Price and amount must agree. With 600 of 1000 lots bought for 606,000 out of 1,006,000, r1 is
  // 10.10 and r2 is 10.00, so mode is 1; a close of 10.20 then gives 10.15, 10.25 and 9.85. If the
  // two tests disagree, neither branch applies and the default result stays.
  if (r1 > r2 && a > A - a) {
    out = {1, (C + r1) / 2.f, r1 * 1.015f, r2 * 0.985f};
  } else if (r1 <= r2 && a <= A - a) {
    out = {2, (C + r2) / 2.f, r2 * 0.985f, r1 * 1.015f};
  }
  return out;
}

// Gates the request, the timer and the display of the market-wide figures alike, so another index
// keeps an empty value column.
bool CIoViewValue::IsFinanceIndex(int iMarketId, const CString& StrCode) {
  return (iMarketId == 0 && StrCode == u"000001") || (iMarketId == 1000 && StrCode == u"399001");
}

// ---- creation and the table ----

int CIoViewValue::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  SetupGrid(GetMerchReportType(m_pMerchXml));
  if (m_Hint.m_hWnd) m_Hint.SetTexts(ValHintText(), CString());
  return 0;
}

void CIoViewValue::ValueFont(LOGFONTW& lf) {
  lf = LOGFONTW{};
  // A negative height asks for the character height in device units, not the cell height.
  lf.lfHeight = -14;
  lf.lfWeight = 560;
  lstrcpyW(lf.lfFaceName, u"Arial");
}

// Creates the controls on the first call and afterwards only rebuilds the table when the report
// type changes. An unchanged type returns early and keeps the old cell contents, which the caller
// has to clear or overwrite.
bool CIoViewValue::SetupGrid(int iReportType) {
  if (iReportType == m_iLayoutType && m_Grid.m_hWnd) return true;
  if (!m_Grid.m_hWnd) {
    const CRect empty(0, 0, 0, 0);
    if (!m_Hint.Create(ValHintText(), 0, empty, this, kHintId)) return false;
    m_Hint.ShowWindow(SW_SHOW);
    if (!m_Grid.Create(empty, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return false;
    CGridDefaultCell* d = m_Grid.GetDefaultCell(FALSE, FALSE);
    d->SetBackClr(RGB(0, 0, 0));
    d->SetTextClr(kValLabelColor);
    d->SetFormat(kValValueFormat);
    CRect bar(0, 0, 0, 0);
    if (m_VBar.Create(WS_CHILD | WS_VISIBLE | 0x100 | SBS_VERT, this, &bar, kVBarId)) {
      m_VBar.SetScrollRange(0, 10, TRUE);
      m_VBar.SetOwner(&m_Grid);
      m_Grid.SetXScrollBars(nullptr, &m_VBar);
    }
  }
  m_Grid.DeleteAllItems();
  m_Grid.EnableSelection(FALSE);
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) m_Grid.GetDefaultCell(fr, fc)->SetFont(GetIoViewFont(0));
  m_iLayoutType = iReportType;
  // BuildRows takes the type from m_pMerchXml, not from the argument, so the caller must have
  // stored the new merch already.
  BuildRows();
  for (int r = 0; r < m_Grid.GetRowCount(); ++r) {
    // Extra space goes to the left of the first column and the right of the last, keeping text off
    // the table's edges.
    if (CGridCellBase* c = m_Grid.GetCell(r, 0)) c->SetTextPadding(15, 0, 0, 0);
    if (CGridCellBase* c = m_Grid.GetCell(r, m_Grid.GetColumnCount() - 1)) c->SetTextPadding(0, 0, 15, 0);
    m_Grid.SetRowHeight(r, 30);
  }
  return true;
}

// Writes labels but does not clear values, which lets it run again after a language or skin
// change. It puts the long wording back in rows 6 to 8, so such callers follow it with the day bar
// handler to restore the right set.
void CIoViewValue::BuildRows() {
  if (!m_Grid.m_hWnd) return;
  const bool index = IsIndexLayout(GetMerchReportType(m_pMerchXml));
  LOGFONTW lf{};
  if (const LOGFONT* f = GetIoViewFont(0))
    lf = *f;
  else
    ValueFont(lf), lf.lfWeight = 560;
  m_Grid.SetColumnCount(index ? 2 : 4);
  m_Grid.SetRowCount(index ? 7 : 9);
  auto put = [&](const T_ValLabel& l) {
    m_Grid.SetItemTextFormat(l.row, l.col, kValLabelFormat);
    m_Grid.SetItemFont(l.row, l.col, &lf);
    m_Grid.SetItemFgColour(l.row, l.col, kValLabelColor);
    m_Grid.SetItemText(l.row, l.col, ValLabelText(l));
  };
  if (index)
    for (const T_ValLabel& l : kIndexLabels) put(l);
  else
    for (const T_ValLabel& l : kStockLabels) put(l);
}

// Runs after the cells are written, because setting a cell's type can put a new object in place
// without the border flag. Cells that are not CGridCellSys are passed over.
void CIoViewValue::ApplyRowBorders() {
  if (!m_Grid.m_hWnd) return;
  const bool index = IsIndexLayout(m_iLayoutType);
  for (int r = 0; r < m_Grid.GetRowCount(); ++r) {
    const bool line = index ? r == 1 : (r == 0 || r == 2 || r == 5 || r == 8);
    if (!line) continue;
    for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
      if (auto* cell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(r, c))) cell->SetBorderFlags(128, true);
  }
}

void CIoViewValue::SetPriceCell(int iRow, int iCol, float fValue) {
  // A cell outside the current layout is ignored, so a write meant for the nine-row stock table
  // does nothing in the seven-row index one.
  if (iRow >= m_Grid.GetRowCount() || iCol >= m_Grid.GetColumnCount()) return;
  // The previous close goes to the formatter as the value to compare with; it is 0 while there is
  // no quote.
  const float prev = m_pMerchXml && m_pMerchXml->m_pRealtimePrice ? m_pMerchXml->m_pRealtimePrice->m_fPricePrevClose : 0.f;
  m_Grid.SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSymbol));
  if (auto* c = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(iRow, iCol))) {
    c->SetSignFlags(0);
    c->SetFormat(kValValueFormat);
    LOGFONTW lf;
    ValueFont(lf);
    c->SetFont(&lf);
    const int dec = m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2;
    c->SetText(Float2SymbolString(fValue, prev, dec, 0, 1, 0, 0));
  }
}

void CIoViewValue::SetPlainCell(int iRow, int iCol, const CString& StrText, COLORREF clr) {
  if (iRow >= m_Grid.GetRowCount() || iCol >= m_Grid.GetColumnCount()) return;
  m_Grid.SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSys));
  m_Grid.SetItemTextFormat(iRow, iCol, kValValueFormat);
  LOGFONTW lf;
  ValueFont(lf);
  m_Grid.SetItemFont(iRow, iCol, &lf);
  // CLR_GRID_DEFAULT means the cell's present colour is left alone.
  if (clr != CLR_GRID_DEFAULT) m_Grid.SetItemFgColour(iRow, iCol, clr);
  m_Grid.SetItemText(iRow, iCol, StrText);
}

// ---- the merch ----

void CIoViewValue::FindIndustry() {
  // The first block whose collection name contains the word for industry wins; if none does, the
  // string stays empty and the caller writes an empty cell.
  m_StrIndustry.Empty();
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
  CBlockConfig::Instance()->GetBlocksByMerch(m_pMerchXml, blocks);
  // Both sides of the search go through LgConvertTS, so they are compared in the same form.
  const CString want = LgConvertTS(u"行业");
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
    CBlockLikeMarket* b = blocks[i];
    if (b && b->m_pCollection && LgConvertTS(b->m_pCollection->m_StrName).Find(want) >= 0) {
      m_StrIndustry = LgConvertTS(b->m_blockInfo.m_StrBlockName);
      return;
    }
  }
}

void CIoViewValue::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // Null and the merch already shown are both ignored, so the table is not rebuilt for nothing.
  if (!pMerch || pMerch == m_pMerchXml) return;
  // Stored before anything below runs: the layout, the industry lookup and the update handlers all
  // read these members.
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  SetAttendMerch(pMerch, 11);
  const int type = GetMerchReportType(pMerch);
  SetupGrid(type);
  if (!IsIndexLayout(type)) {
    FindIndustry();
    if (m_Grid.m_hWnd) SetPlainCell(1, 3, m_StrIndustry, RGB(254, 254, 254));
  } else if (m_Grid.m_hWnd) {
    // the table stays from the index before: its market's figures go, this one's as kept
    for (int r = 0; r < m_Grid.GetRowCount(); ++r) m_Grid.SetItemText(r, 1, CString());
    OnVDataGeneralFinanceUpdate(pMerch);
  }
  OnVDataRealtimePriceUpdate(pMerch);
  OnVDataMerchKLineUpdate(pMerch, 0);
  RecalcLayout();
  if (m_hWnd) {
    // The old timer is stopped whatever the new merch is, so moving from one of the two indexes to
    // a stock ends the periodic requests.
    KillTimer(kFinanceTimer);
    m_bFinanceTimer = false;
    if (IsFinanceIndex(iMarketId, StrMerchCode)) m_bFinanceTimer = SetTimer(kFinanceTimer, kFinancePeriod, nullptr) != 0;
  }
}

bool CIoViewValue::FromXml(TiXmlElement* pElement) {
  if (!pElement) return false;
  // Fonts and colours are read before the element is checked, so they are applied even when the
  // result is false.
  FontsFromXml(pElement);
  ColorsFromXml(pElement);
  if (std::strcmp(pElement->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = pElement->Attribute(GetXmlElmAttrIoViewType());
  if (!type || std::strcmp(type, "IoViewValue") != 0) return false;
  int iMarketId = -1;
  pElement->QueryIntAttribute(GetXmlElmAttrMarketId(), &iMarketId);
  const char* code = pElement->Attribute(GetXmlElmAttrMerchCode());
  const CString StrCode = code ? qtstr::FromUtf8(code) : CString();
  // An unknown merch is no error: the view keeps the one it has and still returns true. A missing
  // market attribute leaves the id at -1.
  if (CMerch* m = FindMerchByKey(iMarketId, StrCode)) OnVDataMerchChanged(iMarketId, StrCode, m);
  return true;
}

CString CIoViewValue::ToXml() {
  TiXmlElement e = StartXml();
  return FinishXml(e) + u"\n";
}

// ---- the data centre ----

void CIoViewValue::OnVDataMerchDataUpdate(CMerch* pMerch, int iKind) {
  if (pMerch && pMerch == m_pMerchXml && iKind == 1) OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewValue::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (!pMerch || pMerch != m_pMerchXml || !pMerch->m_pRealtimePrice) return;
  const CRealtimePrice& q = *pMerch->m_pRealtimePrice;
  float up = 0.f, down = 0.f;
  // drawn when the queue is idle: a busy market's quotes come faster than the view is drawn
  if (CalcLimitPrices(q.m_fPricePrevClose, pMerch->m_StrMerchName, up, down) && m_hWnd) Invalidate();
  // The market value needs the finance record. Without it the limit and value cells are left as
  // they are, and just the rows based on the day bars are brought up to date.
  if (!pMerch->m_pFinanceDataNew || !m_Grid.m_hWnd) {
    OnVDataMerchKLineUpdate(pMerch, 0);
    return;
  }
  if (!IsIndexLayout(m_iLayoutType)) {
    // Hong Kong merchs show dashes in place of the calculated limits.
    if (CReportScheme::IsHKMerch(pMerch)) {
      SetPlainCell(0, 1, u"--", CLR_GRID_DEFAULT);
      SetPlainCell(0, 3, u"--", CLR_GRID_DEFAULT);
    } else {
      SetPriceCell(0, 1, up);
      SetPriceCell(0, 3, down);
    }
    // The float product of circulating shares and last price: a billion shares at 12.5 give 12.5
    // billion.
    const float value = pMerch->m_pFinanceDataNew->m_fCirculatingShares * q.m_fPriceNew;
    SetPlainCell(2, 3, Float2String(value, pMerch->m_iSaveDec, 1, 1, 0), RGB(254, 254, 254));
    m_Grid.Refresh();
  }
  ApplyRowBorders();
  m_Grid.Invalidate();
  // day bars that came before the first quote waited for it: the pivots and the long/short rows now
  OnVDataMerchKLineUpdate(pMerch, 0);
}

void CIoViewValue::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  // The quote is required here too, for the previous close and for the long/short volumes.
  if (!pMerch || pMerch != m_pMerchXml || !pMerch->m_pRealtimePrice || !m_Grid.m_hWnd) return;
  long index = -1;
  CMerchKLineNode* node = nullptr;
  if (!pMerch->FindMerchKLineNode(EKTBDay, index, node) || !node || node->m_KLines.GetSize() == 0) return;
  // The last bar is the newest, and the size test above guarantees that it exists.
  const CKLine& b = node->m_KLines[node->m_KLines.GetSize() - 1];
  if (!IsIndexLayout(m_iLayoutType)) {
    const T_Pivots p = CalcPivots(b.m_fPriceHigh, b.m_fPriceLow, b.m_fPriceClose);
    SetPriceCell(3, 3, p.cdp);
    SetPriceCell(4, 1, p.ah);
    SetPriceCell(4, 3, p.nh);
    SetPriceCell(5, 1, p.nl);
    SetPriceCell(5, 3, p.al);
    const CRealtimePrice& q = *pMerch->m_pRealtimePrice;
    float v = 0.f, a = 0.f;
    ValBuySide(q, v, a);
    // the balance reads volumes in lots
    const float lot = pMerch->m_pMarket && pMerch->m_pMarket->m_MarketInfo.m_iVolScale > 0
                          ? static_cast<float>(pMerch->m_pMarket->m_MarketInfo.m_iVolScale)
                          : 1.f;
    // Both volumes are divided by the market's scale, while the amounts stay as they are: with a
    // scale of 100, 60,000 becomes 600 lots. A missing or non-positive scale counts as 1, so
    // nothing is divided by zero.
    const T_LongShort ls = CalcLongShort(b.m_fPriceClose, q.m_fVolumeTotal / lot, q.m_fAmountTotal, v / lot, a);
    // Mode 2 brings the short wording; any other mode, undecided included, shows the long one.
    for (const T_ValLabel& l : kLongShortLabels[ls.mode == 2 ? 1 : 0]) m_Grid.SetItemText(l.row, l.col, ValLabelText(l));
    SetPriceCell(6, 3, ls.balance);
    SetPriceCell(7, 3, ls.second);
    SetPriceCell(8, 3, ls.third);
    m_Grid.Refresh();
  }
  ApplyRowBorders();
  m_Grid.Invalidate();
}

// The parameter is ignored and the stored key decides, so the announcement may name any merch.
void CIoViewValue::OnVDataGeneralFinanceUpdate(CMerch*) {
  if (!m_pCenterManager || !m_Grid.m_hWnd || !IsIndexLayout(m_iLayoutType) ||
      !IsFinanceIndex(m_iMarketIdXml, m_StrMerchCodeXml))
    return;
  float f[7];
  // The array is not initialised, so it must not be read unless this call succeeds.
  if (!m_pCenterManager->GetGeneralFinance(m_iMarketIdXml == 0 ? 0 : 1000, f)) return;
  // shares and values in units, then the averages: P/E, P/B, return on equity (%)
  const CString texts[7] = {Float2String(f[0], 0, 1, 1, 0), Float2String(f[1], 0, 1, 1, 0),
                            Float2String(f[2], 0, 1, 1, 0), Float2String(f[3], 0, 1, 1, 0),
                            Float2String(f[4], 2, 0, 1, 0), Float2String(f[5], 2, 0, 1, 0),
                            Float2String(f[6], 2, 0, 1, 1)};
  LOGFONTW lf{};
  if (const LOGFONT* font = GetIoViewFont(0))
    lf = *font;
  else
    ValueFont(lf);
  for (int r = 0; r < 7 && r < m_Grid.GetRowCount(); ++r) {
    m_Grid.SetCellType(r, 1, RUNTIME_CLASS(CGridCellSys));
    m_Grid.SetItemTextFormat(r, 1, kValValueFormat);
    m_Grid.SetItemFont(r, 1, &lf);
    m_Grid.SetItemText(r, 1, texts[r]);
  }
  m_Grid.Refresh();
}

void CIoViewValue::RequestGeneralFinance() {
  // The same test as in the display handler, so figures that could not be shown are not asked for.
  if (!m_pMerchXml || !IsFinanceIndex(m_iMarketIdXml, m_StrMerchCodeXml)) return;
  CMmiReqGeneralFinance req;
  req.m_iMarketId = m_iMarketIdXml == 0 ? 0 : 1000;
  DoRequestViewData(&req, false, true);
}

// Asks for the quote, the finance file, two day bars and, for the two finance indexes, the
// market-wide figures. Each answer comes back through its own update handler.
void CIoViewValue::RequestViewData() {
  if (!m_pMerchXml) return;
  CMmiReqRealtimePrice price;
  price.m_iMarketId = m_pMerchXml->m_iMarketId;
  price.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
  DoRequestViewData(&price, false, true);
  CMmiReqPublicFile finance;
  finance.m_iMarketId = m_pMerchXml->m_iMarketId;
  finance.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
  finance.m_ePublicFileType = EPFTFinance;
  DoRequestViewData(&finance, false, true);
  merchpanel::RequestDayBars(this, 2);
  RequestGeneralFinance();
}

// ---- window ----

void CIoViewValue::OnTimer(UINT_PTR nIDEvent) {
  // A hidden view skips the tick but leaves the timer running, so requests resume with the first
  // tick after it is shown again.
  if (!IsShowing()) return;
  if (nIDEvent == kFinanceTimer) RequestGeneralFinance();
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewValue::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewValue::RecalcLayout() {
  if (!m_hWnd || !m_Grid.m_hWnd || m_Grid.GetRowCount() == 0 || m_Grid.GetColumnCount() == 0) return;
  CRect rc;
  GetClientRect(&rc);
  CRect hint = rc;
  // In a window lower than the hint strip the strip takes the whole height and the grid gets none,
  // instead of a negative one.
  hint.bottom = std::min(rc.bottom, hint.top + kHintHeight);
  m_Hint.MoveWindow(&hint, TRUE);
  CRect grid = rc;
  grid.top = hint.bottom;
  m_Grid.MoveWindow(&grid, TRUE);
  // Fitted after the move, because the columns are spread over the grid's new width.
  m_Grid.ExpandColumnsToFit(TRUE);
}

// the grid covers the rest
void CIoViewValue::OnPaint() { merchpanel::PaintBackground(*this, GetIoViewColor(ESCBackground)); }

void CIoViewValue::OnIoViewActive() {
  CIoViewBase::OnIoViewActive();
  // The flag is part of the hint's drawing state, so it is set even without a window; the repaint
  // needs one.
  m_Hint.m_bCorner = true;
  if (m_Hint.m_hWnd) m_Hint.Invalidate();
}

void CIoViewValue::OnIoViewDeactive() {
  m_Hint.m_bCorner = false;
  if (m_Hint.m_hWnd) m_Hint.Invalidate();
}

bool CIoViewValue::OnUiUpdateMsg() {
  if (m_Hint.m_hWnd) {
    // Texts are translated when they are set, so after a language change the hint and the labels
    // have to be written again.
    m_Hint.SetTexts(ValHintText(), CString());
    m_Hint.Invalidate();
  }
  if (m_Grid.m_hWnd) {
    BuildRows();
    OnVDataMerchKLineUpdate(m_pMerchXml, 0);
    m_Grid.Refresh();
  }
  return false;
}

void CIoViewValue::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Kind 2 runs all the branches here: layout and labels, the scroll bar resources and the
  // repaint. Kind 0 stops after the first and kind 1 only repaints.
  if (iKind == 0 || iKind == 2) {
    RecalcLayout();
    BuildRows();
    // BuildRows has just put the long wording back, and this restores the labels that fit the
    // current mode.
    OnVDataMerchKLineUpdate(m_pMerchXml, 0);
  }
  if (iKind == 2) {
    m_VBar.InitResurceId();
    m_HBar.InitResurceId();
    if (m_VBar.m_hWnd) m_VBar.Invalidate();
  }
  if ((iKind == 1 || iKind == 2) && m_hWnd) Invalidate();
}

// a right click on the grid inside: the view's menu
void CIoViewValue::OnContextMenu(CWnd* pWnd, CPoint pt) { OnChildContextMenu(pWnd, pt); }
