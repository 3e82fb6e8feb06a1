/*
 * Stores trading records in a binary book file and reads them back, with the column heads and
 * product code texts that belong to them. CBookReader and CBookWriter turn numbers into
 * little-endian bytes, and each record type writes its fields in a fixed order that its reader
 * repeats. A layout argument selects the older form or the newer, wider one. Reading stops with
 * false at the first bad field, leaving a partly filled record. A change to a field list has to be
 * made in the writer, the reader and BookRecordMinSize together.
 */
#include "ProfitLossRecords.h"

#include <cmath>
#include <cstring>

#include "AbsCenterManager.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorDoc.h"
#include "UtilTool.h"

namespace {

double Trunc3(double v) { return std::trunc((v + 0.00055) * 1000) / 1000; }

}  // namespace

// ---- reader and writer ----

ULONGLONG CBookReader::Left() const {
  const ULONGLONG len = m_File.GetLength(), pos = m_File.GetPosition();
  return len > pos ? len - pos : 0;
}

// Checking Left first means that a field cut off by the end of the file fails without moving the
// file position.
bool CBookReader::Bytes(void* p, UINT n) { return Left() >= n && m_File.Read(p, n) == n; }

bool CBookReader::Int32(int32_t& v) {
  uint8_t b[4];
  if (!Bytes(b, 4)) return false;
  // The lowest byte comes first on any host, so the hex bytes 39 30 00 00 give 0x3039, or 12345.
  // The unsigned casts keep a high top byte from being shifted into the sign bit of an int.
  v = (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
  return true;
}

bool CBookReader::Byte(uint8_t& v) { return Bytes(&v, 1); }

bool CBookReader::Float32(float& v) {
  int32_t i;
  if (!Int32(i)) return false;
  std::memcpy(&v, &i, 4);
  return true;
}

bool CBookReader::Float64(double& v) {
  int32_t lo, hi;
  if (!Int32(lo) || !Int32(hi)) return false;
  // The low half comes first, as the writer puts it. Going through uint32_t stops a negative lo
  // from being sign-extended over the high half.
  const uint64_t u = (uint64_t)(uint32_t)lo | (uint64_t)(uint32_t)hi << 32;
  std::memcpy(&v, &u, 8);
  return true;
}

bool CBookReader::Text(CString& v) { return Left() >= 4 && CUtilTool::GetInistance().ReadStringFromFile(m_File, v); }

void CBookWriter::Int32(int32_t v) {
  const uint32_t u = (uint32_t)v;
  const uint8_t b[4] = {(uint8_t)u, (uint8_t)(u >> 8), (uint8_t)(u >> 16), (uint8_t)(u >> 24)};
  m_File.Write(b, 4);
}

void CBookWriter::Byte(uint8_t v) { m_File.Write(&v, 1); }

void CBookWriter::Float32(float v) {
  int32_t i;
  std::memcpy(&i, &v, 4);
  Int32(i);
}

void CBookWriter::Float64(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  Int32((int32_t)(uint32_t)u);
  Int32((int32_t)(uint32_t)(u >> 32));
}

void CBookWriter::Text(const CString& v) { CUtilTool::GetInistance().SaveStringToFile(m_File, v); }

// ---- product code texts ----

CString ProductCodePart(const CString& StrProduct, bool bWholeWithout) {
  // For "600(ABC)" this gives "600". Without a bracket the flag chooses: the price lookup wants
  // the whole text, while renaming wants an empty one as the sign to leave the text alone.
  const int i = StrProduct.Find(u'(');
  if (i < 0) return bWholeWithout ? StrProduct : CString();
  return StrProduct.Left(i);
}

// Replaces the name in the brackets with the current one, so "600(Old)" becomes "600(New)". The
// text stays as it was when it has no code before a bracket, when there is no document or center,
// or when no merch is found.
void RenameProductCode(CString& StrProduct) {
  const CString code = ProductCodePart(StrProduct, false);
  if (code.IsEmpty()) return;
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  if (!center) return;
  CMerch* merch = nullptr;
  center->GetMerchManager().FindMerch(code, merch);
  if (!merch) return;
  // the name the entry dialog wrote and the report shows (its short name
  // first), so a record keeps its text across a restart
  const CString name = CUtilTool::GetInistance().GetMerchNameUseLanguage(*merch, EGMMDispFirst);
  StrProduct.Format(u"%s(%s)", (LPCTSTR)code, (LPCTSTR)name);
}

// ---- heads ----

int CModleBase::AddHeadInfo(const T_TableHeadInfo& Head) { return (int)HeadInfos.Add(Head); }

namespace {

struct HeadRow {
  const char16_t* title;
  const char16_t* key;
  int width;
  const char16_t* field;
};

// The callers pass n by hand, so it has to change with the number of rows in their table. Heads
// are added to those already there, so running InitHeadInfo twice on one object would list its
// columns twice.
void AddHeads(CModleBase& m, const HeadRow* rows, int n, int flag) {
  for (int i = 0; i < n; ++i)
    m.AddHeadInfo(T_TableHeadInfo(LgTranslateText(rows[i].key, rows[i].title), rows[i].field, rows[i].width, flag));
}

}  // namespace

bool CModleHoldings::InitHeadInfo() {
  static const HeadRow rows[] = {{u"商品代码", u"ModleHoldings_53_0", 100, u"ProductCode"},
                                 {u"现持股数/手数", u"ModleHoldings_58_0", 82, u"StickNums"},
                                 {u"实付金额", u"ModleHoldings_63_0", 78, u"PayValue"},
                                 {u"平均成本", u"ModleHoldings_68_0", 80, u"BlanValue"},
                                 {u"市场价", u"ModleHoldings_73_0", 80, u"BuyValue"},
                                 {u"市值", u"ModleHoldings_78_0", 80, u"MarkValue"},
                                 {u"已实现盈亏", u"ModleHoldings_83_0", 80, u"WinValue"},
                                 {u"未实现盈亏", u"ModleHoldings_88_0", 100, u"BadValue"}};
  AddHeads(*this, rows, 8, 0);
  return true;
}

bool CModleProfitLoss::InitHeadInfo() {
  static const HeadRow rows[] = {{u"商品代码", u"ModleProfitLoss_105_0", 100, u"ProductCode"},
                                 {u"平仓股数", u"ModleProfitLoss_111_0", 70, u"StickNums"},
                                 {u"买入成本", u"ModleProfitLoss_116_0", 70, u"PayValue"},
                                 {u"卖出价格", u"ModleProfitLoss_121_0", 70, u"SellValue"},
                                 {u"盈亏", u"ModleProfitLoss_126_0", 70, u"ProfitlossValue"},
                                 {u"买入手续费", u"ModleProfitLoss_131_0", 70, u"BuyHandValue"},
                                 {u"卖出手续费", u"ModleProfitLoss_136_0", 70, u"SellHandValue"},
                                 {u"实际盈亏", u"ModleProfitLoss_141_0", 70, u"FlValue"},
                                 {u"平仓日期", u"ModleProfitLoss_146_0", 80, u"StrDateTime"},
                                 {u" ", u"ModleProfitLoss_146_0", 80, u"TrnsID"}};
  AddHeads(*this, rows, 10, 0);
  return true;
}

bool CModleTransaction::InitHeadInfo() {
  static const HeadRow rows[] = {{u"商品代码", u"ModleTransaction_56_0", 100, u"ProductCode"},
                                 {u"日期", u"ModleTransaction_62_0", 75, u"StrDateTime"},
                                 {u"买/卖", u"ModleTransaction_68_0", 40, u"BuyOrSell"},
                                 {u"股数/手数", u"ModleTransaction_74_0", 60, u"StickNums"},
                                 {u"成交价", u"ModleTransaction_78_0", 60, u"BuyValue"},
                                 {u"(单手)手续费(率)", u"ModleTransaction_84_0", 96, u"HandLV"},
                                 {u"手续费", u"ModleTransaction_90_0", 60, u"HandValue"},
                                 {u"实付金额", u"ModleTransaction_96_0", 70, u"PayValue"},
                                 {u"实收金额", u"ModleTransaction_102_0", 70, u"GetValue"},
                                 {u"附注", u"ModleTransaction_108_0", 50, u"DesText"}};
  AddHeads(*this, rows, 10, 1);
  return true;
}

// ---- holdings ----

void CModleHoldings::Reset() {
  // Starting from a default object and carrying over three members means that a field added to the
  // class later is reset without a change here.
  CModleHoldings fresh;
  fresh.ProductCode = ProductCode;
  fresh.ReservedText = ReservedText;
  fresh.HeadInfos = HeadInfos;
  *this = fresh;
}

bool CModleHoldings::WriteToFile(CFile& File) const {
  CBookWriter w(File);
  w.Text(ProductCode);
  w.Int32(StickNums);
  for (double v : {PayValue, Reserved, BlanValue, BuyValue, MarkValue, WinValue, BadValue}) w.Float64(v);
  w.Byte(FeeMode);
  w.Float64(ExchangeRate);
  w.Text(ReservedText);
  return true;
}

bool CModleHoldings::ReadFromFile(CFile& File, E_BookLayout eLayout) {
  CBookReader r(File);
  if (!r.Text(ProductCode) || !r.Int32(StickNums)) return false;
  RenameProductCode(ProductCode);
  double* values[] = {&PayValue, &Reserved, &BlanValue, &BuyValue, &MarkValue, &WinValue, &BadValue};
  // The older form holds the seven values as floats and has no fee mode or exchange rate, so
  // FeeMode is set to 0 and ExchangeRate keeps what the object already had.
  if (eLayout == E_BookLayout::Older) {
    FeeMode = 0;
    for (double* v : values) {
      float f;
      if (!r.Float32(f)) return false;
      *v = f;
    }
    return r.Text(ReservedText);
  }
  for (double* v : values)
    if (!r.Float64(*v)) return false;
  return r.Byte(FeeMode) && r.Float64(ExchangeRate) && r.Text(ReservedText);
}

// ---- closed positions ----

bool CModleProfitLoss::WriteToFile(CFile& File) const {
  CBookWriter w(File);
  w.Text(ProductCode);
  w.Int32(StickNums);
  for (float v : {PayValue, SellValue, ProfitlossValue, BuyHandValue, SellHandValue, FlValue}) w.Float32(v);
  w.Text(StrDateTime);
  w.Int32(TrnsID);
  return true;
}

bool CModleProfitLoss::ReadFromFile(CFile& File, E_BookLayout) {
  CBookReader r(File);
  if (!r.Text(ProductCode) || !r.Int32(StickNums)) return false;
  for (float* v : {&PayValue, &SellValue, &ProfitlossValue, &BuyHandValue, &SellHandValue, &FlValue})
    if (!r.Float32(*v)) return false;
  return r.Text(StrDateTime) && r.Int32(TrnsID);
}

// ---- transactions ----

bool CModleTransaction::WriteToFile(CFile& File) const {
  CBookWriter w(File);
  w.Text(ProductCode);
  w.Text(StrDateTime);
  w.Byte(BuyOrSell ? 1 : 0);
  w.Int32(StickNums);
  for (double v : {BuyValue, HandValue, HandLV, PayValue, GetValue, ExchangeRate, FeePerLot}) w.Float64(v);
  w.Byte(FeeMode ? 1 : 0);
  w.Float64(MinFee);
  w.Float64(StampTaxRate);
  w.Text(DesText);
  w.Int32(ID);
  w.Text(KeyText);
  return true;
}

bool CModleTransaction::ReadFromFile(CFile& File, E_BookLayout eLayout) {
  CBookReader r(File);
  uint8_t side = 0;
  if (!r.Text(ProductCode) || !r.Text(StrDateTime) || !r.Byte(side) || !r.Int32(StickNums)) return false;
  RenameProductCode(ProductCode);
  if (side > 1) return false;
  BuyOrSell = side == 1;
  if (eLayout == E_BookLayout::Older) {
    float p, f1, f2, a, g;
    if (!r.Float32(p) || !r.Float32(f1) || !r.Float32(f2) || !r.Float32(a) || !r.Float32(g)) return false;
    FeeMode = false;
    BuyValue = p;
    // The older fee field is multiplied by ten before rounding, so a stored 3.0 becomes a fee of
    // 30.
    HandValue = Trunc3((float)(f1 * 10.0f));
    HandLV = Trunc3(f2);
    PayValue = a;
    GetValue = g;
    // The amount on the trade's own side is computed again from the scaled fee, and the other one
    // keeps its stored value. With 1000 shares at 2.5 and a fee of 30, GetValue is 2470 when
    // BuyOrSell is true, otherwise PayValue is 2530.
    if (BuyOrSell)
      GetValue = StickNums * (double)p - HandValue;
    else
      PayValue = StickNums * (double)p + HandValue;
  } else {
    for (double* v : {&BuyValue, &HandValue, &HandLV, &PayValue, &GetValue, &ExchangeRate, &FeePerLot})
      if (!r.Float64(*v)) return false;
    uint8_t mode = 0;
    if (!r.Byte(mode) || mode > 1) return false;
    FeeMode = mode == 1;
    if (!r.Float64(MinFee) || !r.Float64(StampTaxRate)) return false;
  }
  return r.Text(DesText) && r.Int32(ID) && r.Text(KeyText);
}

// Gives the fewest bytes a record can take, with each text counted as 4. An older transaction
// needs 45 bytes and a newer one 98, holdings need 40 and 77, and a closed position needs 40 in
// both. The table reader uses this to judge a record count before reading.
ULONGLONG BookRecordMinSize(const CModleBase& Kind, E_BookLayout eLayout) {
  const bool older = eLayout == E_BookLayout::Older;
  if (dynamic_cast<const CModleTransaction*>(&Kind))
    return older ? 4 + 4 + 1 + 4 + 20 + 4 + 4 + 4 : 4 + 4 + 1 + 4 + 56 + 1 + 16 + 4 + 4 + 4;
  if (dynamic_cast<const CModleHoldings*>(&Kind)) return older ? 4 + 4 + 28 + 4 : 4 + 4 + 56 + 1 + 8 + 4;
  return 4 + 4 + 24 + 4 + 4;
}
