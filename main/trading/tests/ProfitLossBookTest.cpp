// The profit/loss book file: records written and read back byte for byte,
// the older layout told once per file, bounded sections and a save that
// never loses the former book.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ProfitLossBook.h"
#include "TempInstall.h"

namespace {

// Three empty tables, each built from a prototype record whose heads are set. Tables() refers to
// t, h and p themselves, so a read fills them and the FileBook has to outlive the call. Tests read
// into a second, fresh one, so what they check can only come from the file.
struct FileBook {
  CTableTransaction t{Proto<CModleTransaction>()};
  CTableHoldings h{Proto<CModleHoldings>()};
  CTableProfitLoss p{Proto<CModleProfitLoss>()};
  T_BookTables Tables() { return {t, h, p}; }
  template <class R>
  static R Proto() {
    R r;
    r.InitHeadInfo();
    return r;
  }
};

CString Path(const qtest::TempDir& dir, const char* name) { return CString((dir / name).u16string()); }

// The side picks which total is set: a sell of 3 at 8.5 with fee 7.5 gets GetValue 18, a buy of
// 100 at 10.25 with fee 5 gets PayValue 1030. The other total keeps its constructed value.
CModleTransaction* Trade(const char16_t* code, bool sell, int n, double price, double fee) {
  auto* t = new CModleTransaction;
  t->ProductCode = code;
  t->StrDateTime = u"2026-03-05";
  t->BuyOrSell = sell;
  t->StickNums = n;
  t->BuyValue = price;
  t->HandValue = fee;
  t->HandLV = 0.05;
  (sell ? t->GetValue : t->PayValue) = sell ? n * price - fee : n * price + fee;
  t->DesText = u"备注 Qelvo";
  t->KeyText = u"{0000AB12-0001-0002-0304-05060708090A}";
  t->ID = 7;
  return t;
}

// Old-layout bytes: a writer for records the program no longer writes.
void WriteOldTrade(CFile& f, const char16_t* code, bool sell, int n, float p, float f1, float f2, const CString& note,
                   const CString& key) {
  // The order and width of these writes are the older layout, so they must not follow changes to
  // the current one. Neither a fee mode nor an exchange rate is written, and the last two floats
  // are zeros, so fee and totals have to be worked out on reading.
  CBookWriter w(f);
  w.Text(code);
  w.Text(u"2019-01-02");
  w.Byte(sell ? 1 : 0);
  w.Int32(n);
  for (float v : {p, f1, f2, 0.f, 0.f}) w.Float32(v);
  w.Text(note);
  w.Int32(-1);
  w.Text(key);
}

void WriteOldHolding(CFile& f, const char16_t* code, int n, float paid) {
  CBookWriter w(f);
  w.Text(code);
  w.Int32(n);
  for (float v : {paid, 0.f, 9.5f, 10.f, 1000.f, 12.f, 50.f}) w.Float32(v);
  w.Text(u"");
}

TEST(ProfitLossBook, ARecordBookReadsBackAndWritesTheSameBytes) {
  qtest::TempDir dir;
  const CString path = Path(dir, "TradeLoacate.plf");
  FileBook a;
  a.t.Add(Trade(u"ZQX01(奥林泽)", false, 100, 10.25, 5));
  auto* perLot = Trade(u"ZQX02", true, 3, 8.5, 7.5);
  perLot->FeeMode = true;
  perLot->FeePerLot = 2.5;
  perLot->ExchangeRate = 0.92;
  perLot->MinFee = 5;
  perLot->StampTaxRate = 0.1;
  a.t.Add(perLot);
  auto* h = new CModleHoldings;
  h->ProductCode = u"ZQX01(奥林泽)";
  h->StickNums = -40;
  // -1/3 has no exact float or short decimal form, so the exact comparison after reading fails if
  // the value is narrowed on the way.
  h->PayValue = -1.0 / 3;
  h->FeeMode = 1;
  h->ExchangeRate = 1.25;
  h->ReservedText = u"kept";
  a.h.Add(h);
  auto* c = new CModleProfitLoss;
  c->ProductCode = u"ZQX03";
  c->StickNums = 9;
  c->PayValue = 1.2345f;
  c->FlValue = -0.1f;
  c->StrDateTime = u"2026-03-06";
  c->TrnsID = 42;
  a.p.Add(c);
  ASSERT_TRUE(WriteBookFile(path, a.Tables()));
  EXPECT_FALSE(std::filesystem::exists(dir / "TradeLoacate.plf.tmp"));
  const std::string first = qtest::ReadFile(dir / "TradeLoacate.plf");

  FileBook b;
  E_BookLayout layout = E_BookLayout::Older;
  ASSERT_EQ(ReadBookFile(path, b.Tables(), layout), E_BookRead::Loaded);
  EXPECT_EQ(layout, E_BookLayout::Current);
  ASSERT_EQ(b.t.GetModleCount(), 2);
  const CModleTransaction& t1 = *b.t.GetAt(1);
  EXPECT_TRUE(t1.BuyOrSell && t1.FeeMode);
  EXPECT_EQ(t1.FeePerLot, 2.5);
  EXPECT_EQ(t1.ExchangeRate, 0.92);
  EXPECT_EQ(t1.DesText, CString(u"备注 Qelvo"));
  EXPECT_EQ(b.h.GetAt(0)->PayValue, -1.0 / 3);
  EXPECT_EQ(b.h.GetAt(0)->ReservedText, CString(u"kept"));
  EXPECT_EQ(b.p.GetAt(0)->PayValue, 1.2345f);
  EXPECT_EQ(b.p.GetAt(0)->TrnsID, 42);

  const CString again = Path(dir, "again.plf");
  ASSERT_TRUE(WriteBookFile(again, b.Tables()));
  // A stored field lost on reading would be rewritten with its default and show here, even if no
  // check above names it.
  EXPECT_EQ(qtest::ReadFile(dir / "again.plf"), first);
}

TEST(ProfitLossBook, AnEmptyBookIsThreeZeroCounts) {
  qtest::TempDir dir;
  FileBook a;
  ASSERT_TRUE(WriteBookFile(Path(dir, "e.plf"), a.Tables()));
  // One 32-bit count per section and nothing else, 3 x 4 = 12 bytes: there is no header or layout
  // mark, so a reader has to recognise the layout from the records.
  EXPECT_EQ(qtest::ReadFile(dir / "e.plf"), std::string(12, '\0'));
}

TEST(ProfitLossBook, AnOlderBookIsReadInTheOlderLayoutThroughout) {
  qtest::TempDir dir;
  const CString path = Path(dir, "old.plf");
  {
    CFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    CBookWriter w(f);
    w.Int32(2);
    // empty texts after the first record: its next record's length bytes,
    // zeros, lie where a one-byte probe would look for the fee mode
    WriteOldTrade(f, u"ZQX01", true, 100, 10.f, 0.5f, 0.05f, u"", u"");
    // a stored text takes 4 bytes and two per UTF-8 byte
    const ULONGLONG probe = 4 + (4 + 2 * 5) + (4 + 2 * 10) + 1 + 4 + 56;
    // The first record takes 14 + 24 + 1 + 4 + 20 + 4 + 4 + 4 = 75 bytes after the count and ends
    // at offset 79. This record's nine-character code takes 22, so the length field of its date
    // covers 101 to 104, and probe = 103 falls inside it. Changing a text of the first record or
    // this code moves these offsets.
    WriteOldTrade(f, u"ZQX012345", false, 100, 10.f, 0.5f, 0.05f, u"n", u"k");
    f.Flush();
    std::string bytes = qtest::ReadFile(dir / "old.plf");
    ASSERT_GT(bytes.size(), probe);
    ASSERT_LE((unsigned char)bytes[probe], 1) << "the fixture must put a 0 or 1 at the probed byte";
    w.Int32(1);
    WriteOldHolding(f, u"ZQX01", -100, -995.f);
    w.Int32(0);
  }
  FileBook b;
  E_BookLayout layout = E_BookLayout::Current;
  ASSERT_EQ(ReadBookFile(path, b.Tables(), layout), E_BookRead::Loaded);
  EXPECT_EQ(layout, E_BookLayout::Older);
  ASSERT_EQ(b.t.GetModleCount(), 2);
  const CModleTransaction& sell = *b.t.GetAt(0);
  // The fee is the stored 0.5 times the price 10; the sell total is then 100 x 10 - 5 = 995 and
  // the buy's, further down, 1005. None of these is in the trade records.
  EXPECT_DOUBLE_EQ(sell.HandValue, 5);
  EXPECT_DOUBLE_EQ(sell.GetValue, 995);
  // Plain widening of the stored 0.05f gives about 0.0500000007, too far off for EXPECT_DOUBLE_EQ,
  // so the reader has to bring back the decimal value.
  EXPECT_DOUBLE_EQ(sell.HandLV, 0.05);
  EXPECT_FALSE(sell.FeeMode);
  EXPECT_EQ(sell.ExchangeRate, 1.0);
  EXPECT_DOUBLE_EQ(b.t.GetAt(1)->PayValue, 1005);
  EXPECT_EQ(b.t.GetAt(1)->ProductCode, CString(u"ZQX012345"));
  ASSERT_EQ(b.h.GetModleCount(), 1);
  EXPECT_EQ(b.h.GetAt(0)->PayValue, -995);
  EXPECT_EQ(b.h.GetAt(0)->ExchangeRate, 1.0);
}

TEST(ProfitLossBook, OlderHoldingsWithoutTransactionsAreReadOld) {
  qtest::TempDir dir;
  const CString path = Path(dir, "h.plf");
  {
    CFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    CBookWriter w(f);
    // With no transactions the first section tells nothing about the layout, so it has to be
    // recognised from the holding.
    w.Int32(0);
    w.Int32(1);
    WriteOldHolding(f, u"ZQX07", 300, 2850.f);
    w.Int32(0);
  }
  FileBook b;
  E_BookLayout layout = E_BookLayout::Current;
  ASSERT_EQ(ReadBookFile(path, b.Tables(), layout), E_BookRead::Loaded);
  EXPECT_EQ(layout, E_BookLayout::Older);
  ASSERT_EQ(b.h.GetModleCount(), 1);
  EXPECT_EQ(b.h.GetAt(0)->StickNums, 300);
  EXPECT_EQ(b.h.GetAt(0)->PayValue, 2850);
  EXPECT_EQ(b.h.GetAt(0)->MarkValue, 1000);
}

// mangle takes the good bytes by value, so a case edits its own copy and the next one starts from
// intact bytes.
struct T_BadBook {
  const char* what;
  std::function<std::string(std::string)> mangle;
};

TEST(ProfitLossBook, ABookThatFitsNoLayoutIsRefusedWhole) {
  qtest::TempDir dir;
  FileBook a;
  a.t.Add(Trade(u"ZQX01", false, 100, 10, 5));
  a.h.Add(new CModleHoldings);
  ASSERT_TRUE(WriteBookFile(Path(dir, "good.plf"), a.Tables()));
  const std::string good = qtest::ReadFile(dir / "good.plf");
  // Each case spoils one thing in a readable book. Counts are little-endian: ff ff ff 7f is
  // 2147483647, fe ff ff ff is -2.
  const T_BadBook cases[] = {
      {"a huge first count", [](std::string s) { return s.replace(0, 4, "\xff\xff\xff\x7f", 4); }},
      {"a negative count", [](std::string s) { return s.replace(0, 4, "\xfe\xff\xff\xff", 4); }},
      {"cut short", [](std::string s) { return s.substr(0, s.size() - 3); }},
      {"bytes after the last section", [](std::string s) { return s + "zz"; }},
      {"a side byte of 7",
       [](std::string s) {
         // Offset 4 + 14 + 24 = 42: past the count, the five-character code and the ten-character
         // date lies the side byte, which is 0 or 1 in a valid record.
         s.replace(4 + (4 + 2 * 5) + (4 + 2 * 10), 1, 1, char(7));
         return s;
       }},
  };
  for (const T_BadBook& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(qtest::WriteFile(dir / "bad.plf", c.mangle(good)));
    FileBook b;
    E_BookLayout layout;
    EXPECT_EQ(ReadBookFile(Path(dir, "bad.plf"), b.Tables(), layout), E_BookRead::Unreadable);
    // Nothing may be left over from sections read before the fault. In the cut book the
    // transaction and the holding are whole and only the last count lacks three of its four bytes,
    // yet both tables must end empty.
    EXPECT_EQ(b.t.GetModleCount() + b.h.GetModleCount() + b.p.GetModleCount(), 0);
  }
  FileBook none;
  E_BookLayout layout;
  EXPECT_EQ(ReadBookFile(Path(dir, "absent.plf"), none.Tables(), layout), E_BookRead::Missing);
}

TEST(ProfitLossBook, AFailedSaveLeavesTheFormerBook) {
  qtest::TempDir dir;
  const CString path = Path(dir, "TradeLoacate.plf");
  FileBook a;
  a.t.Add(Trade(u"ZQX01", false, 100, 10, 5));
  ASSERT_TRUE(WriteBookFile(path, a.Tables()));
  const std::string before = qtest::ReadFile(dir / "TradeLoacate.plf");
  // the temporary file's place is taken by a folder, so it cannot be written
  std::filesystem::create_directory(dir / "TradeLoacate.plf.tmp");
  // Makes the tables differ from the file, so equal bytes afterwards prove that the failed save
  // wrote nothing there.
  a.t.Add(Trade(u"ZQX02", true, 5, 1, 0));
  EXPECT_FALSE(WriteBookFile(path, a.Tables()));
  EXPECT_EQ(qtest::ReadFile(dir / "TradeLoacate.plf"), before);
}

TEST(ProfitLossRecords, HeadsAndNewRecords) {
  CModleBase base;
  EXPECT_FALSE(base.InitHeadInfo());
  EXPECT_EQ(base.HeadInfos.GetSize(), 0);
  CModleTransaction t;
  EXPECT_EQ(t.ID, -1);
  EXPECT_TRUE(t.KeyText.IsEmpty());
  ASSERT_TRUE(t.InitHeadInfo());
  ASSERT_EQ(t.HeadInfos.GetSize(), 10);
  for (const T_TableHeadInfo& h : t.HeadInfos) EXPECT_EQ(h.Flag, 1);
  EXPECT_EQ(t.HeadInfos[5].Title, CString(u"(单手)手续费(率)"));
  CModleProfitLoss p;
  p.InitHeadInfo();
  ASSERT_EQ(p.HeadInfos.GetSize(), 10);
  EXPECT_EQ(p.HeadInfos[9].Key, CString(u"TrnsID"));
  CTableHoldings holdings(FileBook::Proto<CModleHoldings>());
  EXPECT_EQ(holdings.GetHeadCount(), 8);
  EXPECT_EQ(holdings.GetHeadAt(8).Width, -1);
  EXPECT_EQ(holdings.Add(nullptr), -1);
  EXPECT_FALSE(holdings.Remove(0));
}

}  // namespace
