/*
 * Fills the grids for transactions, closed positions and holdings, and derives each holding from
 * the transaction list. The base class handles style, header and row count, and each grid writes
 * its own record into a row. A new transaction goes through UpdateHolding once; after an edit or
 * removal the holding is reset and the product's transactions are replayed through the same method
 * in list order. The averages read the shared transaction table up to a given KeyText, so a
 * transaction must be in that table before its holding is updated. Price refreshes touch just the
 * market figures.
 */
#include "ProfitLossGrids.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "AbsCenterManager.h"
#include "GridCell.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorDoc.h"

namespace {

constexpr DWORD kRightFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr DWORD kLeftFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

template <class T>
std::unique_ptr<T> MakeTable() {
  // The record type is taken from what the table's GetAt points to, so one template serves all
  // three grids. The sample record supplies the column heads before the table is built from it.
  typename std::remove_pointer_t<decltype(std::declval<T>().GetAt(0))> proto;
  proto.InitHeadInfo();
  return std::make_unique<T>(proto);
}

CString Fmt(const CString& f, double v) {
  CString s;
  s.Format(f, v);
  return s;
}

// With plus set, 5 becomes +5, while 0 and -3 are written as usual.
CString Int(int v, bool plus = false) {
  CString s;
  s.Format(plus && v > 0 ? u"+%d" : u"%d", v);
  return s;
}

// Rounds a positive price to three decimals: 12.3456 becomes 12.3461, then 12346.1, is cut to
// 12346 and gives 12.346.
double Round3(double p) { return std::trunc((p + 0.0005) * 1000) / 1000; }

bool SameProduct(const CModleTransaction& a, const CModleTransaction& b) {
  return a.ProductCode.CompareNoCase(b.ProductCode) == 0;
}

// Makes a random 128-bit key in GUID-like form. The generator is seeded once and kept between
// calls. The holdings code finds a transaction's place in the list by this text, so two records
// must not share it.
CString NewKeyText() {
  static std::mt19937_64 gen{std::random_device{}()};
  const uint64_t a = gen(), b = gen();
  CString s;
  s.Format(u"{%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned)(a >> 32), (unsigned)(a >> 16) & 0xFFFF,
           (unsigned)a & 0xFFFF, (unsigned)(b >> 56) & 0xFF, (unsigned)(b >> 48) & 0xFF, (unsigned)(b >> 40) & 0xFF,
           (unsigned)(b >> 32) & 0xFF, (unsigned)(b >> 24) & 0xFF, (unsigned)(b >> 16) & 0xFF,
           (unsigned)(b >> 8) & 0xFF, (unsigned)b & 0xFF);
  return s;
}

}  // namespace

CString ProfitLossPriceFormat(const CString& StrProduct) {
  // Two decimals apply whenever the document, the centre or the product cannot be found.
  int decimals = 2;
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  const CString code = ProductCodePart(StrProduct, true);
  if (center && !code.IsEmpty()) {
    CMerch* merch = nullptr;
    center->GetMerchManager().FindMerch(code, merch);
    if (merch) decimals = merch->m_iSaveDec;
  }
  CString f;
  // The doubled percent sign survives formatting, so the result is itself a format: 3 decimals
  // give %.3f.
  f.Format(u"%%.%df", decimals);
  return f;
}

// ---- common ----

BOOL CGridCtrlProfitLossBase::InitGridStyle() {
  SetTextColor(0);
  SetFixedTextColor(0);
  SetTextBkColor(RGB(255, 255, 255));
  SetBkColor(RGB(255, 255, 255));
  SetFixedBkColor(RGB(255, 255, 255));
  for (BOOL r : {FALSE, TRUE})
    for (BOOL c : {FALSE, TRUE})
      if (CGridDefaultCell* d = GetDefaultCell(r, c)) d->SetFormat(kRightFormat);
  // Rows can be selected in the transaction grid but not in the other two.
  EnableSelection(dynamic_cast<CGridCtrlTransaction*>(this) != nullptr);
  ShowGridLines(FALSE);
  SetGridLines(3);
  SetSingleRowSelection(TRUE);
  SetFixedColumnCount(1);
  SetFixedRowCount(1);
  SetColumnCount(1);
  SetDefCellMargin(2);
  SetDefCellHeight(20);
  AutoSizeRows();
  return TRUE;
}

bool CGridCtrlProfitLossBase::InitHeader() {
  CTableBase* t = Table();
  if (!t) return false;
  SetFixedRowCount(1);
  const int n = ShownColumns();
  SetColumnCount(n);
  // a column is at least as wide as its title in the grid's font, with the cell's margins
  std::unique_ptr<CClientDC> dc;
  CFont* old = nullptr;
  if (::IsWindow(m_hWnd)) {
    dc = std::make_unique<CClientDC>(this);
    // Text is measured in the grid's own font, so the previous one is kept and put back before the
    // device context is released. Without a window nothing is measured and the table's widths
    // apply.
    old = dc->SelectObject(GetFont());
  }
  for (int c = 0; c < n; ++c) {
    const T_TableHeadInfo h = t->GetHeadAt(c);
    int title = 0;
    if (CGridCellBase* cell = GetCell(0, c)) {
      cell->SetBackClr(::GetSysColor(COLOR_BTNFACE));
      cell->SetText(h.Title);
      cell->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      if (dc) title = dc->GetTextExtent(h.Title).cx + 2 * static_cast<int>(cell->GetMargin()) + 2;
    }
    // A title 50 pixels wide with a margin of 2 needs 50 + 4 + 2 = 56, which wins over a head
    // width of 40.
    SetColumnWidth(c, std::max(h.Width, title));
  }
  if (dc) dc->SelectObject(old);
  return true;
}

// Rows count from 1 because row 0 is the header, so row i shows record i - 1. Negative bounds mean
// the whole table: with 5 records, -1 and -1 fill rows 1 to 5. An empty table returns false, after
// clearing old rows unless the grid keeps them.
bool CGridCtrlProfitLossBase::FillRows(int nStart, int nEnd) {
  CTableBase* t = Table();
  if (!t) return false;
  const int n = t->GetModleCount();
  if (n <= 0) {
    if (!KeepsRows() && GetRowCount() > 1) {
      DeleteNonFixedRows();
      Refresh();
      if (m_hWnd) InvalidateRect(nullptr, TRUE);
    }
    return false;
  }
  if (nStart < 0) nStart = 1;
  if (nEnd < 0) nEnd = n;
  if (!KeepsRows() && GetRowCount() > n + 1) DeleteNonFixedRows();
  while (GetRowCount() < n + 1) InsertRow(u"", -1);
  // An end before the start also means up to the last record.
  const int last = nEnd < nStart ? n : nEnd;
  for (int i = nStart; i <= last; ++i)
    if (CModleBase* r = t->GetModleAt(i - 1)) FillRecord(r, i);
  Refresh();
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
  return true;
}

// False means the grid has no such cell, which makes the row-filling loops stop at that column.
bool CGridCtrlProfitLossBase::SetCell(int nRow, int nCol, const CString& StrText, bool bRight) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->SetFormat(bRight ? kRightFormat : kLeftFormat);
  cell->SetBackClr(RGB(255, 255, 255));
  cell->SetTextClr(0);
  cell->SetText(StrText);
  return true;
}

// ---- transactions ----

CGridCtrlTransaction::CGridCtrlTransaction() : m_pTable(MakeTable<CTableTransaction>()) {}

bool CGridCtrlTransaction::AddTransaction(CModleTransaction* pRecord) {
  if (!m_pTable) return false;
  if (!pRecord) return true;
  // Add's result is used as the grid row of the new record, so only that row is filled.
  const int rows = m_pTable->Add(pRecord);
  if (pRecord->ID == -1) pRecord->KeyText = NewKeyText();
  if (rows > 0) FillRows(rows, rows);
  return true;
}

void CGridCtrlTransaction::FillRow(CModleTransaction* r, int nRow) {
  if (!r) return;
  const CString f = ProfitLossPriceFormat(r->ProductCode);
  const CString side = r->BuyOrSell ? LgTranslateText(u"GridCtrlTransaction_246_0", u"卖出")
                                    : LgTranslateText(u"GridCtrlTransaction_248_0", u"买入");
  // per lot, neither amount cell shows a value; both are written so a
  // refilled row keeps nothing of its former record
  CString paid, got;
  // A sell fills the received column and a buy the paid column; the other one stays empty.
  if (!r->FeeMode) (r->BuyOrSell ? got : paid) = Fmt(f, r->BuyOrSell ? r->GetValue : r->PayValue);
  const CString texts[] = {r->ProductCode,
                           r->StrDateTime,
                           side,
                           Int(r->StickNums),
                           Fmt(f, r->BuyValue),
                           Fmt(f, r->FeeMode ? r->FeePerLot : r->HandLV),
                           Fmt(f, r->HandValue),
                           paid,
                           got,
                           r->DesText};
  // Runs parallel to texts, column by column, so a new column needs an entry in both and a higher
  // loop limit.
  const bool right[] = {false, false, true, true, true, true, true, true, true, false};
  for (int c = 0; c < 10; ++c)
    if (!SetCell(nRow, c, texts[c], right[c])) break;
}

// ---- closed positions ----

CGridCtrlProfitLoss::CGridCtrlProfitLoss() : m_pTable(MakeTable<CTableProfitLoss>()) {}

void CGridCtrlProfitLoss::FillRow(CModleProfitLoss* r, int nRow) {
  if (!r) return;
  const CString texts[] = {r->ProductCode,
                           Int(r->StickNums),
                           Fmt(u"%.3f", r->PayValue),
                           Fmt(u"%.2f", r->SellValue),
                           Fmt(u"%.2f", r->ProfitlossValue),
                           Fmt(u"%.2f", r->BuyHandValue),
                           Fmt(u"%.2f", r->SellHandValue),
                           Fmt(u"%.2f", r->FlValue),
                           r->StrDateTime};
  for (int c = 0; c < 9; ++c)
    if (!SetCell(nRow, c, texts[c], c != 0)) break;
}

// Both the product, ignoring case, and the transaction ID must match. The index is zero-based and
// left untouched when nothing is found.
CModleProfitLoss* CGridCtrlProfitLoss::FindRecord(const CString& StrCode, int nTrnsID, int* pIndex) const {
  for (int i = 0; i < m_pTable->GetModleCount(); ++i) {
    CModleProfitLoss* r = m_pTable->GetAt(i);
    if (r->ProductCode.CompareNoCase(StrCode) == 0 && r->TrnsID == nTrnsID) {
      if (pIndex) *pIndex = i;
      return r;
    }
  }
  return nullptr;
}

// Changes the closed record that belongs to an edited sell. False means the transaction was not a
// sell before; a sell without a closed record still returns true.
bool CGridCtrlProfitLoss::UpdateFromEditedSell(CModleTransaction Before, CModleTransaction After) {
  if (!Before.BuyOrSell) return false;
  int i = -1;
  if (CModleProfitLoss* r = FindRecord(After.ProductCode, After.ID, &i)) {
    r->ProductCode = After.ProductCode;
    r->StickNums = After.StickNums;
    r->SellValue = (float)After.BuyValue;
    r->SellHandValue = (float)After.HandValue;
    r->StrDateTime = After.StrDateTime;
    r->TrnsID = After.ID;
    // the result follows from the record's own buying cost; a sell pays nothing
    r->ProfitlossValue = (float)(((double)r->SellValue - r->PayValue) * r->StickNums);
    // The net result takes off the fees of both sides: cost 10, sell price 12 and 100 units give
    // 200, and fees of 5 and 6 leave 189.
    r->FlValue = (float)((double)r->ProfitlossValue - r->BuyHandValue - r->SellHandValue);
    FillRows(i + 1, i + 1);
  }
  return true;
}

// ---- holdings ----

CGridCtrlHoldings::CGridCtrlHoldings() : m_pTable(MakeTable<CTableHoldings>()) {}

void CGridCtrlHoldings::FillRow(CModleHoldings* r, int nRow) {
  if (!r) return;
  const CString f = ProfitLossPriceFormat(r->ProductCode);
  // Per-lot holdings leave the paid and market value cells empty, and a short position also has no
  // market value shown.
  const bool perLot = r->FeeMode == 1;
  const CString texts[] = {
      r->ProductCode,       Int(r->StickNums, true), perLot ? CString() : Fmt(f, r->PayValue),
      Fmt(f, r->BlanValue), Fmt(f, r->BuyValue),     perLot || r->StickNums < 0 ? CString() : Fmt(f, r->MarkValue),
      Fmt(f, r->WinValue),  Fmt(f, r->BadValue)};
  for (int c = 0; c < 8; ++c)
    if (!SetCell(nRow, c, texts[c], c < 6)) break;
}

// Averages one side of the product, with fees added to buys and taken off sells. When T is on the
// asked side the sum ends with T. Buys of 100 at 10 and 100 at 12, each with a fee of 5 and rate
// 1, give 2210 / 200 = 11.05. As a side effect each call resets m_iBoughtCount, and just the buy
// side counts it up again.
double CGridCtrlHoldings::GetAveragePrice(const CModleTransaction& T, bool bSells) {
  m_iBoughtCount = 0;
  if (!m_pTransactions) return 0;
  double a = 0, u = 0;
  for (int i = 0; i < m_pTransactions->GetModleCount(); ++i) {
    const CModleTransaction& R = *m_pTransactions->GetAt(i);
    if (!SameProduct(R, T) || R.BuyOrSell != bSells) continue;
    if (bSells) {
      a += R.StickNums * R.BuyValue * R.ExchangeRate - R.HandValue;
    } else {
      a += R.HandValue + R.StickNums * R.BuyValue * R.ExchangeRate;
      m_iBoughtCount += R.StickNums;
    }
    u += R.StickNums * R.ExchangeRate;
    if (R.KeyText == T.KeyText) break;
  }
  return u > 0 ? a / u : 0;
}

// Collects both sides up to and including T: B is the buying cost with fees, S the sale proceeds
// less fees, and Ub and Us the matching units times the exchange rate.
void CGridCtrlHoldings::NetSums(const CModleTransaction& T, double& B, double& Ub, double& S, double& Us) const {
  B = Ub = S = Us = 0;
  if (!m_pTransactions) return;
  for (int i = 0; i < m_pTransactions->GetModleCount(); ++i) {
    const CModleTransaction& R = *m_pTransactions->GetAt(i);
    if (!SameProduct(R, T)) continue;
    if (R.BuyOrSell) {
      S += R.StickNums * R.BuyValue * R.ExchangeRate - R.HandValue;
      Us += R.StickNums * R.ExchangeRate;
    } else {
      B += R.HandValue + R.StickNums * R.BuyValue * R.ExchangeRate;
      Ub += R.StickNums * R.ExchangeRate;
    }
    if (R.KeyText == T.KeyText) break;
  }
}

double CGridCtrlHoldings::GetNetLongCost(const CModleTransaction& T) const {
  double B, Ub, S, Us;
  NetSums(T, B, Ub, S, Us);
  // Cost per unit still held, with sale proceeds taken off. Buying 200 for 2010 and selling 100
  // for 1194 leaves 816 / 100 = 8.16. Equal units on both sides would divide by zero and give 0
  // instead.
  return Ub - Us == 0 ? 0 : (B - S) / (Ub - Us);
}

double CGridCtrlHoldings::GetNetShortCost(const CModleTransaction& T) const {
  double B, Ub, S, Us;
  NetSums(T, B, Ub, S, Us);
  // Both differences are turned round, so numerator and denominator are positive for a short
  // position sold for more than was bought back.
  return Ub - Us == 0 ? 0 : (S - B) / (Us - Ub);
}

double CGridCtrlHoldings::GetNetPaid(const CModleTransaction& T) const {
  if (!m_pTransactions) return 0;
  double paid = 0;
  for (int i = 0; i < m_pTransactions->GetModleCount(); ++i) {
    const CModleTransaction& R = *m_pTransactions->GetAt(i);
    if (!SameProduct(R, T)) continue;
    // Buys add what was paid and sells take off what was received, so the sum turns negative once
    // more has come in than gone out.
    paid += R.BuyOrSell ? -R.GetValue : R.PayValue;
    if (R.KeyText == T.KeyText) break;
  }
  return paid;
}

CModleHoldings* CGridCtrlHoldings::FindHolding(const CString& StrCode, int* pIndex) const {
  if (!m_pTable) return nullptr;
  for (int i = 0; i < m_pTable->GetModleCount(); ++i)
    if (m_pTable->GetAt(i)->ProductCode.CompareNoCase(StrCode) == 0) {
      if (pIndex) *pIndex = i;
      return m_pTable->GetAt(i);
    }
  return nullptr;
}

// Without a usable quote the transaction's own price stands in, so a new holding is not valued at
// zero.
double CGridCtrlHoldings::MarketPriceFor(const CModleTransaction& T) const {
  const double r = Round3(CTableBase::GetCurrentPrice(ProductCodePart(T.ProductCode, true)));
  return r > 0 ? r : T.BuyValue;
}

double CGridCtrlHoldings::FlatResult(const CModleTransaction& T) {
  // The sell average has to come first: each call resets m_iBoughtCount, and the count used below
  // is the one left by the buy average. The other way round it would be 0. Averages of 12 and 10
  // with 100 bought give 200.
  const double sell = GetAveragePrice(T, true);
  const double buy = GetAveragePrice(T, false);
  const double flat = (sell - buy) * m_iBoughtCount;
  return T.FeeMode ? flat * T.ExchangeRate : flat;
}

// Applies one transaction to its product's holding. Without bCreate a missing holding returns null
// and row -1. Replays pass bRefresh false and redraw once at the end.
CModleHoldings* CGridCtrlHoldings::UpdateHolding(const CModleTransaction& T, int* pRow, bool bCreate, bool bRefresh) {
  int row = -1;
  int index = -1;
  CModleHoldings* h = FindHolding(T.ProductCode, &index);
  const bool perLot = T.FeeMode;
  if (!h && !bCreate) {
    if (pRow) *pRow = -1;
    return nullptr;
  }
  const bool created = !h;
  CModleHoldings* fresh = nullptr;
  if (created) {
    fresh = new CModleHoldings;
    h = fresh;
    h->ProductCode = T.ProductCode;
  }
  // The former quantity and payment are read before the fields are overwritten, as the new values
  // build on them.
  const int Q0 = created ? 0 : h->StickNums;
  const double P0 = created ? 0 : h->PayValue;
  h->FeeMode = perLot ? 1 : 0;
  h->ExchangeRate = T.ExchangeRate;
  // The quantity is signed: holding 100 and selling 150 gives -50, a short position.
  const int Q = T.BuyOrSell ? Q0 - T.StickNums : Q0 + T.StickNums;
  h->StickNums = Q;
  h->PayValue = T.BuyOrSell ? P0 - T.GetValue : P0 + T.PayValue;
  // Per-lot holdings use the net cost of both sides. Otherwise the cost is the average of the side
  // that is open: buys for a long position, sells for a short one, and 0 when an existing holding
  // becomes flat.
  if (perLot)
    h->BlanValue = Q > 0 ? GetNetLongCost(T) : Q < 0 ? GetNetShortCost(T) : 0;
  else if (created)
    h->BlanValue = GetAveragePrice(T, T.BuyOrSell);
  else
    h->BlanValue = Q > 0 ? GetAveragePrice(T, false) : Q < 0 ? GetAveragePrice(T, true) : 0;
  const double price = MarketPriceFor(T);
  h->BuyValue = price;
  if (created)
    h->MarkValue = T.BuyOrSell ? 0 : T.StickNums * price;
  else
    h->MarkValue = Q > 0 ? Q * price : 0;
  if (created) {
    h->WinValue = 0;
    if (T.BuyOrSell ? (!perLot || Q == 0) : (perLot && Q == 0)) h->WinValue = FlatResult(T);
  } else if (T.BuyOrSell) {
    if (perLot) {
      // A per-lot holding shows a realised result only when the position is back at zero.
      h->WinValue = Q == 0 ? FlatResult(T) : 0;
    } else if (Q > 0) {
      // Realised gain while still long is the cost of what remains less the net amount paid.
      // Without fees, 200 bought for 2000 and 100 sold for 1200 leave 800 paid against 1000 of
      // cost, so 200 is realised.
      const double paid = GetNetPaid(T);
      h->WinValue = Q * GetAveragePrice(T, false) - paid;
    } else {
      h->WinValue = FlatResult(T);
    }
  } else if (perLot ? Q == 0 : Q <= 0) {
    // A buy that leaves the position long does not get here and keeps the earlier realised result.
    h->WinValue = FlatResult(T);
  }
  // The signed quantity makes the sign come out right for shorts: -100 units sold at 10 and now
  // priced at 9 give -100 * (9 - 10) = 100.
  if (!perLot)
    h->BadValue = Q * (price - h->BlanValue);
  else if (Q > 0)
    h->BadValue = (price - GetNetLongCost(T)) * Q * T.ExchangeRate;
  else
    h->BadValue = (price - GetNetShortCost(T)) * Q * T.ExchangeRate;
  // Rows are one-based, so an existing holding sits one below its index.
  row = created ? m_pTable->Add(fresh) : index + 1;
  if (pRow) *pRow = row;
  if (row > 0 && bRefresh) FillRows(row, row);
  return h;
}

CModleHoldings* CGridCtrlHoldings::ApplyTransaction(const CModleTransaction& T) {
  if (!m_pTable) return nullptr;
  int row = 0;
  return UpdateHolding(T, &row, true, true);
}

// Rebuilds the holding after an edit by replaying the product's transactions from the start. The
// record is reset rather than removed, so it keeps its place in the grid.
CModleHoldings* CGridCtrlHoldings::RederiveHolding(CModleTransaction, CModleTransaction After) {
  if (!m_pTransactions) return nullptr;
  if (CModleHoldings* h = FindHolding(After.ProductCode, nullptr)) h->Reset();
  int row = 0;
  CModleHoldings* last = nullptr;
  for (int i = 0; i < m_pTransactions->GetModleCount(); ++i) {
    const CModleTransaction R = *m_pTransactions->GetAt(i);
    if (SameProduct(R, After)) last = UpdateHolding(R, &row, true, false);
  }
  FillRows(row, row);
  return last;
}

CModleHoldings* CGridCtrlHoldings::RemoveTransaction(const CModleTransaction& T) {
  if (!m_pTransactions) return nullptr;
  int index = -1;
  CModleHoldings* found = FindHolding(T.ProductCode, &index);
  if (found) found->Reset();
  int row = 0;
  CModleHoldings* last = nullptr;
  for (int i = 0; i < m_pTransactions->GetModleCount(); ++i) {
    const CModleTransaction R = *m_pTransactions->GetAt(i);
    // The key test leaves the removed transaction out of the replay.
    if (SameProduct(R, T) && R.KeyText != T.KeyText) last = UpdateHolding(R, &row, true, false);
  }
  // The holding goes when no other transaction of the product was replayed. All rows are filled
  // afterwards because those below a deleted one move up.
  if (!(row > 0 && last) && found && found->StickNums == 0) DeleteHolding(index);
  FillAllRows();
  return last;
}

void CGridCtrlHoldings::RefreshPrices() {
  if (!m_pTable) return;
  int first = -1, lastChanged = -1;
  for (int i = 0; i < m_pTable->GetModleCount(); ++i) {
    CModleHoldings& h = *m_pTable->GetAt(i);
    const double p = CTableBase::GetCurrentPrice(ProductCodePart(h.ProductCode, true));
    // Holdings with no quote or an unchanged price keep their figures and need no redraw.
    if (p <= 0 || p == h.BuyValue) continue;
    h.BuyValue = p;
    h.MarkValue = h.FeeMode == 1 || h.StickNums > 0 ? h.StickNums * p : 0;
    // The gain uses the price rounded to three decimals, while the price and market value keep the
    // full figure.
    const double r = Round3(p);
    h.BadValue = h.FeeMode == 1 ? (r - h.BlanValue) * h.StickNums * h.ExchangeRate : (r - h.BlanValue) * h.StickNums;
    if (first < 0) first = i;
    lastChanged = i;
  }
  // Redraws one span from the first to the last changed holding: changes at indexes 1 and 4 fill
  // rows 2 to 5.
  if (first >= 0) FillRows(first + 1, lastChanged + 1);
}

// Null outputs are skipped, and a missing table yields zeros.
void CGridCtrlHoldings::GetTotals(double* pMarketValue, double* pRealised, double* pUnrealised) const {
  double m = 0, r = 0, u = 0;
  for (int i = 0; m_pTable && i < m_pTable->GetModleCount(); ++i) {
    const CModleHoldings& h = *m_pTable->GetAt(i);
    m += h.MarkValue;
    r += h.WinValue;
    u += h.BadValue;
  }
  if (pMarketValue) *pMarketValue = m;
  if (pRealised) *pRealised = r;
  if (pUnrealised) *pUnrealised = u;
}

// Drops flat holdings together with all their transactions. Both loops run backwards so that a
// removal does not shift the entries still to be visited.
bool CGridCtrlHoldings::Tidy() {
  if (!m_pTable || !m_pTransactions) return false;
  bool changed = false;
  for (int i = m_pTable->GetModleCount() - 1; i >= 0; --i) {
    const CModleHoldings& h = *m_pTable->GetAt(i);
    if (h.StickNums != 0) continue;
    // The transactions go first because h refers to the record that Remove(i) takes out of the
    // holdings table.
    for (int k = m_pTransactions->GetModleCount() - 1; k >= 0; --k)
      if (m_pTransactions->GetAt(k)->ProductCode.CompareNoCase(h.ProductCode) == 0) m_pTransactions->Remove(k);
    m_pTable->Remove(i);
    changed = true;
  }
  FillAllRows();
  return changed;
}
