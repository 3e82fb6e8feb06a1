// The Hong Kong small quote panel: captions, quote, order levels and broker queues.
#include "IoViewSmLucky.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AbsCenterManager.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MerchTimeSales.h"
#include "Market.h"
#include "MmiReqQuote.h"
#include "MmiRespHongKong.h"
#include "RealtimeLevel2.h"
#include "RealtimePrice.h"
#include "TradeListCells.h"
#include "UtilTool.h"

// Shows one stock in a fixed grid: captions and values on the left, recent trades, price and order
// levels on the right, and the broker queues from row 17 down. OnVDataMerchChanged is the centre:
// it stores the stock in m_pMerchXml, subscribes, clears the grid, writes the captions, sends the
// requests and draws whatever data is already held. Later answers arrive through the OnVData
// methods, which ignore other stocks and redraw their own part. Cell positions are fixed numbers
// shared by SetLabels, UpdateValues, UpdateTicks and UpdateBrokerQueue, so a moved row must be
// changed in each.
IMPLEMENT_DYNCREATE(CIoViewSmLucky, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewSmLucky, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(CIoViewSmLucky::kReapplyMessage, OnReapply)
ON_NOTIFY(NM_CLICK, CIoViewSmLucky::kGridId, OnGridClick)
END_MESSAGE_MAP()

namespace {

// Like the ranking board's, this registration runs during static initialisation, and the bool
// itself carries no information.
const bool s_bSmLuckyRegistered = SetIoViewTypeClass(33380, RUNTIME_CLASS(CIoViewSmLucky));
constexpr UINT kSmLeft = 2084, kSmCentre = 2085, kSmRight = 2086;
// the finance file's slots of a Hong Kong stock's dividend yield and total shares
constexpr int kYieldSlot = 65, kSharesSlot = 8;

}  // namespace

CIoViewSmLucky::CIoViewSmLucky() = default;
CIoViewSmLucky::~CIoViewSmLucky() = default;

bool CIoViewSmLucky::IsHKMarketMerch(const CMerch* m) { return IsHKShareMerch(m); }

// Drops the leading zeros and appends a mark for the two flag bits: 00700 with both set gives
// 700(V&C). A code made up of zeros alone comes out empty.
CString CIoViewSmLucky::CodeText(const CString& StrCode, DWORD uiFlags) {
  CString code = StrCode;
  code.TrimLeft(u'0');
  const bool vcm = (uiFlags & 0x200) != 0, cas = (uiFlags & 0x400) != 0;
  if (vcm && cas) return code + u"(V&C)";
  if (vcm) return code + u"(V)";
  if (cas) return code + u"(C)";
  return code;
}

// Pads a count so that the figures of one side line up, with two blanks for each missing digit and
// one more in front. For width 3, a count of 7 gets 2 * (3 - 1) + 1 = 5 blanks and 120 gets one. A
// negative count means none is known and gives blanks only, 7 or 5 for the two widths.
CString CIoViewSmLucky::FormatOrderCount(int iCount, int iWidth) {
  if (iCount < 0) return CString(u' ', iWidth == 3 ? 7 : 5);
  CString digits;
  digits.Format(u"%d", iCount);
  const int blanks = 2 * (iWidth - digits.GetLength()) + 1;
  // The result can be negative for a number longer than the width, and then no blanks are added
  // and the digits are kept whole.
  return (blanks > 0 ? CString(u' ', blanks) : CString()) + digits;
}

// One width serves the five levels of a side, so a single count above 99 widens them all. The
// pointer must lead to at least five levels.
int CIoViewSmLucky::CountWidth(const T_RealtimeLevel* pLevels) {
  for (int i = 0; i < 5; ++i)
    if (pLevels[i].m_iCount > 99) return 3;
  return 2;
}

int CIoViewSmLucky::OnCreate(LPCREATESTRUCT) {
  LoadFaceFromScheme(this);
  const CRect empty(0, 0, 0, 0);
  // Creation still succeeds without the grid, which is why the drawing methods test m_Grid.m_hWnd
  // first.
  if (!m_Grid.Create(empty, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return 0;
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      m_Grid.GetDefaultCell(fr, fc)->SetFormat(kSmRight);
      m_Grid.GetDefaultCell(fr, fc)->SetFont(GetIoViewFont(0));
      m_Grid.GetDefaultCell(fr, fc)->SetBackClr(GetIoViewColor(ESCBackground));
    }
  m_Grid.EnableSelection(FALSE);
  m_Grid.SetGridLines(0);
  m_Grid.SetEditable(FALSE);
  m_Grid.SetRowCount(kRows);
  m_Grid.SetColumnCount(kColumns);
  // The padding keeps the right-aligned values of rows 1 to 15 clear of the column beside them.
  for (int r = 0; r < kRows; ++r)
    if (auto* c = m_Grid.GetCell(r, 1)) c->SetTextPadding(0, 0, r >= 1 && r <= 15 ? 10 : 0, 0);
  if (m_pCenterManager) {
    CMerch* m = nullptr;
    // Gives the panel a stock to start with. The member is set directly, so nothing is subscribed
    // or requested until OnReapply passes it through OnVDataMerchChanged.
    if (m_pCenterManager->GetMerchManager().FindMerch(u"00001", 2002, m)) m_pMerchXml = m;
  }
  // Posted only once the grid exists, so OnReapply may use it without a test. It runs after
  // creation has returned.
  PostMessage(kReapplyMessage, 0, 0);
  SetLabels();
  return 0;
}

LRESULT CIoViewSmLucky::OnReapply(WPARAM, LPARAM) {
  CMerch* m = m_pMerchXml;
  // Cleared first, because OnVDataMerchChanged returns at once when it is given the stock already
  // held.
  m_pMerchXml = nullptr;
  if (m) OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  // The columns are fitted after the texts are in place, since their widths come from those texts.
  m_Grid.FitColumnsToText(20, 20);
  SetLabels();
  m_Grid.Refresh();
  return 0;
}

// Sets the text and look of one cell without refreshing the grid, so a caller can write many cells
// and refresh once. The background is set each time, so a changed colour scheme is picked up by
// the next write.
void CIoViewSmLucky::Put(int r, int c, const CString& StrText, UINT nFormat, COLORREF clr) {
  m_Grid.SetItemTextFormat(r, c, nFormat);
  m_Grid.SetItemFgColour(r, c, clr);
  m_Grid.SetItemBkColour(r, c, GetIoViewColor(ESCBackground));
  m_Grid.SetItemText(r, c, StrText);
}

void CIoViewSmLucky::SetLabels() {
  if (!m_Grid.m_hWnd || m_Grid.GetRowCount() == 0) return;
  const bool hk = IsHKMarketMerch(m_pMerchXml);
  struct Row {
    const char16_t *key, *text;
  };
  // Rows 1 to 9 are the same for each stock; rows 10 to 15 depend on whether it is a Hong Kong
  // share. A null key marks a caption that is not looked up for translation.
  const Row common[9] = {{nullptr, u"最高"},
                         {nullptr, u"最低"},
                         {u"IoViewSingleReport_1786_0", u"开市"},
                         {u"IoViewSingleReport_1792_0", u"昨收"},
                         {u"IoViewSingleReport_1804_0", u"成交股数"},
                         {u"IoViewSingleReport_1810_0", u"成交金额"},
                         {u"IoViewSingleReport_1823_0", u"差价"},
                         {u"IoViewSingleReport_1830_0", u"涨跌"},
                         {u"IoViewSingleReport_1836_0", u"涨跌幅"}};
  const Row hkRows[6] = {{u"IoViewSingleReport_1817_0", u"均价"},     {u"IoViewSingleReport_1852_0", u"资金流向"},
                         {u"IoViewSimpleReport_694_0", u"周息(厘)"},  {u"IoViewSimpleReport_687_0", u"市盈率"},
                         {u"IoViewSingleReport_1853_0", u"每手股数"}, {u"IoViewSimpleReport_680_0", u"市值(百万)"}};
  const Row otherRows[6] = {{nullptr, u"到期日"},
                            {u"IoViewSingleReport_1089_0", u"正股价"},
                            {u"IoViewSingleReport_1096_0", u"正股涨跌"},
                            {u"IoViewSingleReport_1095_0", u"行使价"},
                            {u"IoViewSingleReport_1093_0", u"溢价"},
                            {u"IoViewSingleReport_1092_0", u"杠杆(倍)"}};
  auto text = [](const Row& r) { return r.key ? LgTranslateText(r.key, r.text) : CString(r.text); };
  for (int r = 1; r <= 15; ++r) {
    // Array positions start at 0 while grid rows start at 1 and 10: row 12 of a Hong Kong share is
    // hkRows[2], the yield.
    const Row& row = r <= 9 ? common[r - 1] : (hk ? hkRows[r - 10] : otherRows[r - 10]);
    Put(r, 0, text(row), kSmLeft, GetIoViewColor(r == 1 ? ESCStock_Name : r <= 9 ? ESCPriceField : ESCSpreadsTrading));
  }
  Put(6, 2, LgTranslateText(u"IoViewPrice_3241_0", u"现价"), kSmLeft, GetIoViewColor(ESCSpreadsTrading));
  Put(8, 2, LgTranslateText(u"IoViewSingleReport_2649_1", u"买入"), kSmCentre, GetIoViewColor(ESCBuyBrokerage));
  Put(8, 3, LgTranslateText(u"IoViewSingleReport_2657_1", u"卖出"), kSmCentre, GetIoViewColor(ESCSellBrokerage));
  // Row 16 heads the broker queues, which UpdateBrokerQueue writes from row 17.
  Put(16, 0, u"买入经纪", kSmCentre, GetIoViewColor(ESCBuyBrokerage));
  Put(16, 2, u"卖出经纪", kSmCentre, GetIoViewColor(ESCSellBrokerage));
}

void CIoViewSmLucky::UpdateValues() {
  if (!m_Grid.m_hWnd || !m_pMerchXml) return;
  CMerch* m = m_pMerchXml;
  Put(0, 0, CodeText(m->m_StrMerchCode, m->m_uiMerchFlags), kSmLeft, GetIoViewColor(ESCStock_Name));
  CString name = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m);
  name.Trim();
  Put(0, 1, name, kSmLeft, GetIoViewColor(ESCStock_Name));
  // Without a quote only the code and name are written. The other values stay as they are, which
  // is blank after a change of stock.
  if (!m->m_pRealtimePrice) {
    m_Grid.Refresh();
    return;
  }
  // A copy, so that all the cells are filled from the same quote.
  const CRealtimePrice q = *m->m_pRealtimePrice;
  const int dec = m->m_iSaveDec;
  // The previous close is the reference for both the change and the percentage.
  const float ref = q.m_fPricePrevClose;
  const COLORREF field = GetIoViewColor(ESCPriceField);
  Put(1, 1, Float2String_Cn(q.m_fPriceHigh, dec), kSmRight, field);
  Put(2, 1, Float2String_Cn(q.m_fPriceLow, dec), kSmRight, field);
  Put(3, 1, Float2String_Cn(q.m_fPriceOpen, dec), kSmRight, field);
  Put(4, 1, Float2String_Cn(ref, dec), kSmRight, field);
  Put(5, 1, Float2MorvaneString2(0, q.m_fVolumeTotal, 0, 0, 0), kSmRight, field);
  Put(6, 1, Float2MorvaneString2(0, q.m_fAmountTotal, 0, 0, 0), kSmRight, field);
  Put(7, 1, u"-", kSmRight, field);
  // No price yet shows a dash. Otherwise this is the plain difference: 10.5 against a close of 10
  // gives 0.5, and the next row gives 5 percent.
  Put(8, 1, q.m_fPriceNew == 0.f ? CString(u"-") : Float2SymbolString(q.m_fPriceNew - ref, 0.f, dec, 0, 0, 0, 1), kSmRight, field);
  // Without a previous close the cell stays blank, which also avoids dividing by zero.
  Put(9, 1, ref == 0.f ? CString() : Float2SymbolString((q.m_fPriceNew - ref) * 100.f / ref, 0.f, dec, 0, 0, 1, 1), kSmRight, field);
  if (IsHKMarketMerch(m)) {
    // a Hong Kong stock's average price, money flow, yield, P/E, lot size and market value
    const COLORREF spread = GetIoViewColor(ESCSpreadsTrading);
    // The finance data arrives separately and may still be missing; the yield and market value are
    // then blank until OnVDataPublicFileUpdate runs this method again.
    const CFinanceDataNew* f = m->m_pFinanceDataNew;
    Put(10, 1, Float2String(q.GetAvgValue(), dec), kSmRight, spread);
    Put(11, 1, Float2MorvaneString2(0, q.GetFundFlow(), 0, 0, 0), kSmRight, spread);
    Put(12, 1, f ? Float2String(f->GetSlotFloat(kYieldSlot), dec) : CString(), kSmRight, spread);
    Put(13, 1, Float2String(q.GetPeRatio(), dec), kSmRight, spread);
    Put(14, 1, Float2MorvaneString2(0, static_cast<float>(m->m_iMerchParam3), 0, 0, 0), kSmRight, spread);
    // Price times total shares, in millions as the caption says: 50 with 2,000,000,000 shares
    // gives 100,000.
    Put(15, 1,
        f ? GetAmountString(Float2String(q.m_fPriceNew * f->GetSlotFloat(kSharesSlot) / 1000000.f, 0)) : CString(),
        kSmRight, GetIoViewColor(ESCStockMvPE));
  }
  UpdateTicks();
  Put(6, 3, q.m_fPriceNew == 0.f ? CString(u"-") : Float2String_Cn(q.m_fPriceNew, dec), kSmCentre, GetIoViewColor(ESCText));
  Put(9, 2, Float2String(q.GetBuyPrice(), dec), kSmCentre, GetIoViewColor(ESCBuyBrokerage));
  Put(9, 3, Float2String(q.GetSellPrice(), dec), kSmCentre, GetIoViewColor(ESCSellBrokerage));
  // Each side has its own width, so a long count among the sellers does not widen the buyers'
  // column.
  const int wb = CountWidth(q.m_astBuyLevels), ws = CountWidth(q.m_astSellLevels);
  for (int i = 0; i < 5; ++i) {
    const T_RealtimeLevel& b = q.m_astBuyLevels[i];
    const T_RealtimeLevel& s = q.m_astSellLevels[i];
    CString bt, st;
    // GetString is needed because Format takes its arguments as plain varargs and %s expects a
    // character pointer. The blank at the end keeps the right-aligned buy text off the sell
    // column.
    bt.Format(u"%s(%s) ", Float2MorvaneString2(0, b.m_fVolume, 0, 1, 0).GetString(), FormatOrderCount(b.m_iCount, wb).GetString());
    st.Format(u"%s(%s)", Float2MorvaneString2(0, s.m_fVolume, 0, 1, 0).GetString(), FormatOrderCount(s.m_iCount, ws).GetString());
    // Level i goes to row 11 + i, so the five levels fill rows 11 to 15.
    Put(11 + i, 2, bt, kSmRight, GetIoViewColor(ESCBuyBrokerage));
    Put(11 + i, 3, st, kSmRight, GetIoViewColor(ESCSellBrokerage));
  }
  if (m_hWnd) Invalidate();
}

void CIoViewSmLucky::UpdateTicks() {
  CMerch* m = m_pMerchXml;
  // The trades take five rows below the top one, so a grid with fewer than six rows is left alone.
  if (!m || !m_Grid.m_hWnd || m_Grid.GetRowCount() <= 5) return;
  static const CArray<CTick> kNone;
  // Both branches are existing arrays, so the reference binds to one of them without copying; the
  // static empty one serves a stock that has no trade list.
  const CArray<CTick>& ticks = m->m_pMerchTimeSales ? m->m_pMerchTimeSales->m_Ticks : kNone;
  const int n = static_cast<int>(ticks.GetSize());
  // the trades of the most recent trading day, up to five ending with the last
  int day = -1;
  if (m_pCenterManager && m->m_pMarket) {
    CMarketIOCTimeInfo info;
    if (m->m_pMarket->GetRecentTradingDay(m_pCenterManager->GetServerTime(), info, *m))
      day = info.m_TimeOpen.m_time.GetDay();
  }
  // Steps back from the end while the trade belongs to that day, at most five times. With 12
  // trades, all of the last five on the day, first becomes 7; with only the last two on it, 10.
  // When the day could not be found it is still -1, no trade matches, and first stays at n.
  int first = n;
  while (first > 0 && first > n - 5 && ticks[first - 1].m_TimeCurrent.m_time.GetDay() == day) --first;
  tradecells::T_TradeCellLook look;
  look.dwFormat = kSmLeft;
  look.clrText = GetIoViewColor(ESCRelatedStocks);
  look.clrBack = GetIoViewColor(ESCBackground);
  look.iDecimals = m->m_iSaveDec;
  // The formatter is passed in, so the trade volumes get the same shortened form as the other
  // volumes here.
  look.volume = [](float v) { return Float2MorvaneString2(0, v, 0, 0, 0); };
  tradecells::FillTradeCells(m_Grid, 1, 2, 5, ticks, first, look);
}

void CIoViewSmLucky::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  UpdateTicks();
  // UpdateTicks only writes the cells; the refresh is left to its callers.
  m_Grid.Refresh();
}

void CIoViewSmLucky::UpdateBrokerQueue(bool bBuy) {
  // Without queue data the cells are left untouched; clearing them on a change of stock is done by
  // OnVDataMerchChanged.
  if (!m_Grid.m_hWnd || !m_pMerchXml || !m_pMerchXml->m_pRealtimeLevel2) return;
  const CArray<T_BrokerNode>& entries =
      bBuy ? m_pMerchXml->m_pRealtimeLevel2->m_aBuyBrokers : m_pMerchXml->m_pRealtimeLevel2->m_aSellBrokers;
  // The buyers use columns 0 and 1, the sellers 2 and 3.
  const int first = bBuy ? 0 : 2;
  const COLORREF clr = GetIoViewColor(bBuy ? ESCBuyBrokerage : ESCSellBrokerage);
  // All 20 places are written, also those beyond the end of the queue, so entries of a longer
  // earlier queue are wiped.
  for (int p = 0; p < 20; ++p) {
    // The first ten places run down one column and the next ten down the one beside it. Place 13
    // of the sellers is row 17 + 3 = 20, column 2 + 1 = 3.
    const int r = 17 + p % 10, c = first + (p < 10 ? 0 : 1);
    CString text;
    LPARAM data = 0;
    if (p < entries.GetSize()) {
      const T_BrokerNode& e = entries[p];
      // Kind 0 holds a broker number; other kinds are step marks between the brokers, so a value
      // of 2 reads -2s for buyers and +2s for sellers.
      if (e.m_iKind == 0) {
        data = e.m_iValue;
        CString number;
        // Numbers are padded to four digits: 88 becomes 0088.
        number.Format(u"%04d", e.m_iValue);
        CString name;
        CBrokerInfo info;
        if (m_pCenterManager && m_pCenterManager->FindBrokerByNumber(e.m_iValue, info))
          name = CUtilTool::GetInistance().GetBrokerName(info);
        // The number is shown when numbers are switched on, and also when no name could be found,
        // so a broker's cell is not left empty.
        text = m_bBrokerNumbers || name.IsEmpty() ? number : name;
      } else {
        text.Format(u"%s%01ds", bBuy ? u"-" : u"+", e.m_iValue);
        // The cell data separates the cases: the number for a broker, -1 for a step mark and 0 for
        // an unused place.
        data = -1;
      }
    }
    m_Grid.SetItemData(r, c, data);
    Put(r, c, text, kSmCentre, clr);
  }
  m_Grid.Refresh();
}

void CIoViewSmLucky::ToggleBrokerNames() {
  // One switch covers both queues, so both are redrawn, from the data already held and without a
  // new request.
  m_bBrokerNumbers = m_bBrokerNumbers ? 0 : 1;
  UpdateBrokerQueue(true);
  UpdateBrokerQueue(false);
}

void CIoViewSmLucky::OnGridClick(NMHDR* pHdr, LRESULT* pResult) {
  *pResult = 0;
  // Only the queue rows below the heading in row 16 react; a click on the heading or the quote
  // does nothing.
  if (reinterpret_cast<const NM_GRIDVIEW*>(pHdr)->iRow > 16) ToggleBrokerNames();
}

BOOL CIoViewSmLucky::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The command gives the same switch as a click on the queues; other commands go on to the base
  // class.
  if (LOWORD(wParam) == kToggleCommand) {
    ToggleBrokerNames();
    return TRUE;
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

// ---- the merch and requests ----

void CIoViewSmLucky::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  // A stock without this flag is refused and the panel keeps its present one. Null is let through
  // and empties the panel.
  if (pMerch && !(pMerch->m_uiMerchFlags & 0x100)) return;
  if (pMerch == m_pMerchXml) return;
  m_pMerchXml = pMerch;
  m_iMarketIdXml = iMarketId;
  m_StrMerchCodeXml = StrMerchCode;
  // The old subscription ends before the new one starts, so the panel follows one stock at a time.
  ClearAttendMerchs();
  if (pMerch) {
    CSmartAttendMerch a;
    a.m_pMerch = pMerch;
    a.m_uiDataKinds = 0x3D;
    AddAttendMerch(a);
  }
  // Needed because the update methods return early when data is missing, which would leave the
  // former stock's figures standing. The captions are wiped too, so SetLabels must follow.
  if (m_Grid.m_hWnd)
    for (int r = 0; r < m_Grid.GetRowCount(); ++r)
      for (int c = 0; c < m_Grid.GetColumnCount(); ++c) m_Grid.SetItemText(r, c, u"");
  SetLabels();
  RequestViewData();
  // Draws what is already held for the stock, without waiting for the answers to the requests just
  // made.
  UpdateValues();
  UpdateBrokerQueue(true);
  UpdateBrokerQueue(false);
}

void CIoViewSmLucky::RequestViewData() {
  // Nothing is asked without a stock or a data centre; the server time used below comes from the
  // centre as well.
  if (!m_pMerchXml || !m_pCenterManager) return;
  CMmiReqRealtimePrice price;
  price.m_iMarketId = m_pMerchXml->m_iMarketId;
  price.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
  DoRequestViewData(&price, true, true);
  CMmiReqPublicFile finance;
  finance.m_iMarketId = m_pMerchXml->m_iMarketId;
  finance.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
  finance.m_ePublicFileType = EPFTFinance;
  DoRequestViewData(&finance, true, true);
  // the last trades of the day
  CMmiReqMerchTimeSales sales;
  sales.m_iMarketId = m_pMerchXml->m_iMarketId;
  sales.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
  // Asks by count, backwards from the server's present time. The count of five equals the trades
  // UpdateTicks can show, so raise both together.
  sales.m_eReqTimeType = ERTYCountBefore;
  sales.m_TimeSpecify = m_pCenterManager->GetServerTime();
  sales.m_iCount = 5;
  DoRequestViewData(&sales, true, true);
  CMmiReqRealtimeLevel2 level2;
  level2.m_iMarketId = m_pMerchXml->m_iMarketId;
  level2.m_StrMerchCode = m_pMerchXml->m_StrMerchCode;
  DoRequestViewData(&level2, true, true);
  // Called once, after all four requests have been handed over.
  m_pCenterManager->CommitRequests();
}

void CIoViewSmLucky::OnVDataRealtimePriceUpdate(CMerch* pMerch) {
  if (pMerch && pMerch == m_pMerchXml) UpdateValues();
}

void CIoViewSmLucky::OnVDataPublicFileUpdate(CMerch* pMerch, int) {
  // The file's kind is not looked at: any public file for this stock redraws the values, which
  // matters for the finance data.
  if (pMerch && pMerch == m_pMerchXml) UpdateValues();
}

void CIoViewSmLucky::OnVDataRealtimeLevel2Update(CMerch* pMerch) {
  // Two null pointers would pass this test; UpdateBrokerQueue then returns on the missing stock.
  if (pMerch != m_pMerchXml) return;
  UpdateBrokerQueue(true);
  UpdateBrokerQueue(false);
}

void CIoViewSmLucky::OnVDataForceUpdate() {
  // Captions come first, because the columns are fitted to the texts in the grid at that moment.
  SetLabels();
  if (m_Grid.m_hWnd) m_Grid.FitColumnsToText(20, 20);
  RequestViewData();
}

// ---- window and workspace ----

void CIoViewSmLucky::OnSize(UINT, int, int) {
  if (!m_Grid.m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  // An empty client area, as when the window is minimised, leaves the grid's size and column
  // widths alone.
  if (rc.IsRectEmpty()) return;
  m_Grid.MoveWindow(&rc);
  m_Grid.FitColumnsToText(20, 20);
}

void CIoViewSmLucky::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // Paints the view's own surface; the grid is a child window and draws itself.
  dc.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
}

bool CIoViewSmLucky::FromXml(TiXmlElement* e) {
  if (!e || std::strcmp(e->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = e->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(e);
  ColorsFromXml(e);
  // Stays -1 when the attribute is missing or is not a number, as in an element saved without a
  // stock.
  int iMarketId = -1;
  e->QueryIntAttribute(GetXmlElmAttrMarketId(), &iMarketId);
  const char* code = e->Attribute(GetXmlElmAttrMerchCode());
  const CString StrCode = code ? qtstr::FromUtf8(code) : CString();
  // an element naming no merch (a shipped page) keeps the one the panel was created with
  if (!StrCode.IsEmpty()) OnVDataMerchChanged(iMarketId, StrCode, FindMerchByKey(iMarketId, StrCode));
  // Written in any case, since OnVDataMerchChanged may have returned early for a stock that was
  // refused or already held.
  SetLabels();
  return true;
}

CString CIoViewSmLucky::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), "IoViewSmLucky");
  e.SetAttribute(GetXmlElmAttrMerchCode(), m_pMerchXml ? qtstr::ToUtf8(m_pMerchXml->m_StrMerchCode).c_str() : "");
  // Without a stock both attributes are written empty. On reading, the empty code makes FromXml
  // keep the stock the panel already has.
  if (m_pMerchXml)
    e.SetAttribute(GetXmlElmAttrMarketId(), m_pMerchXml->m_iMarketId);
  else
    e.SetAttribute(GetXmlElmAttrMarketId(), "");
  return FinishXml(e) + u"\n";
}
