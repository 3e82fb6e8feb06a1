// The chart-series and tick exports against real files.
#include "ExcelTestSupport.h"
#include "Merch.h"
#include "MerchNodeUserData.h"
#include "NodeSequence.h"
#include "Tick.h"

using namespace exceltest;

namespace {

// Runs the chart and tick exports through a scripted save dialog and checks the workbook read back
// from disk. Fill builds the bars in the fixture's sequence and Export sends that same sequence
// out, so Fill has to run first. The checks use two readers: RawSheet for texts and colours as the
// file holds them, Read with Figure for typed cells. The base fixture empties the dialog and
// message logs before a test, so indexes and counts into them start from zero.
class ChartExportTest : public ExcelTest {
 protected:
  // n bars: open 1 + j/100, close below, above and equal to it in turn
  void Fill(int n, int64_t step) {
    // The sequence lives as long as the test, so a second Fill would otherwise append to the first
    // one's bars.
    sequence.RemoveAll();
    const int64_t start = CTime(2010, 1, 4, 15, 0, 0).GetTime();
    for (int j = 0; j < n; ++j) {
      CNodeData node;
      // The ID is the bar's time in seconds: a step of 86400 gives daily bars, 60 gives minute
      // bars.
      node.m_iID = static_cast<uint32_t>(start + j * step);
      node.m_fOpen = 1 + j * 0.01f;
      // The remainder of j by 3 picks the case. Bar 2800 leaves 1, so it opens at 29.00 and closes
      // at 29.50; bar 2802 leaves 0 and closes 0.50 below its open.
      node.m_fClose = node.m_fOpen + (j % 3 == 0 ? -0.5f : j % 3 == 1 ? 0.5f : 0.f);
      node.m_fHigh = node.m_fOpen + 1;
      node.m_fLow = node.m_fOpen - 1;
      // Even bars have no volume, so a sheet that starts at an even bar shows the zero case in its
      // first data row.
      node.m_fVolume = j % 2 ? 1000.f : 0.f;
      node.m_fAmount = 5000.f;
      sequence.Add(node);
    }
  }
  // Returns the path whether or not a file was written, which lets a test check that nothing was
  // saved there.
  std::filesystem::path Export(CMerch* merch, E_NodeTimeInterval period, E_NodeTimeInterval base, int kind,
                               const char* file) {
    T_MerchNodeUserData data(merch);
    data.m_eTimeIntervalCompare = period;
    data.m_eTimeIntervalFull = base;
    data.m_pKLinesShow = &sequence;
    const auto path = Dir() / file;
    // The answer must be queued before the export runs, because the export opens the dialog
    // itself.
    Answer(QtCommonDialogKind::Save, path);
    ExportNodeSequenceToExcel(&data, &sequence, kind);
    return path;
  }
  CNodeSequence sequence;
};

TEST_F(ChartExportTest, DailyBarsExportTheLast200WithRiseAndFallFills) {
  Fill(3000, 86400);
  const auto path = Export(Merch(1, u"600000"), ENTIDay, ENTIDay, 1, "day.xlsx");
  EXPECT_EQ(std::vector<std::u16string>{u"导出EXCEL成功."}, Texts());
  // The suggested name comes from the pinned clock, with month, hour and minute unpadded. The file
  // itself goes to the path the scripted answer gave.
  EXPECT_EQ(u"样本股(600000)2024年1月2日9时5分.xlsx", QtCommonDialogLog().at(0).fileName);
  xlsxtest::RawSheet raw(path.string());
  EXPECT_EQ("代码600000", raw.Text("A1"));
  EXPECT_EQ("样本股", raw.Text("B1"));
  EXPECT_NE(std::string::npos, raw.Text("C1").find("K线"));
  for (auto [at, text] : {std::pair{"A2", "时间"}, {"E2", "收盘价"}, {"F2", "成交量"}, {"G2", "成交额"}})
    EXPECT_EQ(text, raw.Text(at)) << at;
  const xlsx::Sheet figures = Read(path);
  EXPECT_EQ("29.00", Figure(figures, 3, 2)) << "bar 2800, a number a sheet can sum";
  EXPECT_EQ("30.99", Figure(figures, 202, 2)) << "bar 2999";
  EXPECT_EQ("1000.00", Figure(figures, 4, 6)) << "a volume, as the chart writes it";
  EXPECT_EQ(xlsx::Cell::Kind::Text, figures.Find(3, 1)->kind) << "the time stays a text";
  // Title and headings take rows 1 and 2, so the 200 bars from 2800 to 2999 fill rows 3 to 202.
  EXPECT_EQ(202, raw.LastRow());
  EXPECT_EQ("-", raw.Text("F3")) << "a zero volume";
  EXPECT_FALSE(raw.Text("A3").empty());
  // bar 2800 closes above its open (green), 2801 level, 2802 below (red)
  EXPECT_EQ("FF00FF00", raw.At("B3").fill);
  EXPECT_EQ("FF00FF00", raw.At("G3").fill);
  // The colour runs over the row's data columns and ends at G.
  EXPECT_EQ("", raw.At("H3").fill);
  EXPECT_EQ("", raw.At("B4").fill);
  EXPECT_EQ("FFFF0000", raw.At("D5").fill);
  const xlsx::Sheet sheet = Read(path);
  // These are colour values with red in the low byte: 255 is pure red and 65280 (0x00FF00) pure
  // green, the same fills RawSheet gives as ARGB text above.
  EXPECT_EQ(255u, *sheet.EffectiveStyle(5, 2).fill);
  EXPECT_EQ(65280u, *sheet.EffectiveStyle(3, 7).fill);
  EXPECT_DOUBLE_EQ(20, sheet.widths.at(1));
}

TEST_F(ChartExportTest, MinuteBarsExportTheLast1500AndReportType2StopsAtTheClose) {
  Fill(5000, 60);
  auto path = Export(Merch(1, u"600000"), ENTIMinute, ENTIMinute, 1, "minute.xlsx");
  xlsxtest::RawSheet raw(path.string());
  // Of 5000 bars the last 1500 start at 3500, whose open is 1 + 35 = 36.00; with two heading rows
  // the sheet ends at row 1502.
  EXPECT_EQ("36.00", Figure(Read(path), 3, 2)) << "bar 3500";
  EXPECT_EQ(1502, raw.LastRow());

  Fill(10, 86400);
  // For market 2005 the columns end at the close, so neither the heading nor the row colour may
  // reach F. Bar 0 falls, hence the red E3.
  path = Export(Merch(2005, u"IFX1"), ENTIDay, ENTIDay, 1, "future.xlsx");
  xlsxtest::RawSheet future(path.string());
  EXPECT_EQ("收盘价", future.Text("E2"));
  EXPECT_FALSE(future.Has("F2"));
  EXPECT_EQ("FFFF0000", future.At("E3").fill);
  EXPECT_EQ("", future.At("F3").fill);

  // Kind 0 writes a price column instead of the bar's figures. The same ten bars are used: bar 0
  // opens at 1 and closes at 0.50, and two heading rows plus ten points end at row 12.
  path = Export(Merch(1, u"600000"), ENTIMinute, ENTIMinute, 0, "trend.xlsx");
  xlsxtest::RawSheet trend(path.string());
  EXPECT_EQ("价格", trend.Text("B2"));
  EXPECT_EQ("0.50", Figure(Read(path), 3, 2)) << "the point's price is its close";
  EXPECT_EQ(12, trend.LastRow());

  // Kind 3 still saves a file, but with nothing below its first row.
  path = Export(Merch(1, u"600000"), ENTIMinute, ENTIMinute, 3, "history.xlsx");
  EXPECT_EQ(1, xlsxtest::RawSheet(path.string()).LastRow());
}

TEST_F(ChartExportTest, TraditionalTextsUnderTheTraditionalSetting) {
  // 1028 is the Windows language ID for traditional Chinese. The base TearDown puts the earlier
  // setting back.
  CLanguage::GetInistance().m_iLanguageId = 1028;
  Fill(2, 86400);
  const auto path = Export(Merch(1, u"600123"), ENTIDay, ENTIDay, 1, "traditional.xlsx");
  EXPECT_EQ(u"遠山實業(600123)2024年1月2日9時5分.xlsx", QtCommonDialogLog().at(0).fileName);
  xlsxtest::RawSheet raw(path.string());
  EXPECT_EQ("時間", raw.Text("A2"));
  EXPECT_EQ("收盤價", raw.Text("E2"));
}

TEST_F(ChartExportTest, AFailedFillIsReportedAndSavesNothing) {
  CMerch* merch = Merch(1, u"000001");
  // A cell holds at most 32767 characters, so a name of 33000 makes the fill fail on the title
  // row.
  merch->m_StrMerchName = CString(std::u16string(33000, u'名').c_str());
  Fill(3, 86400);
  const auto path = Export(merch, ENTIDay, ENTIDay, 1, "broken.xlsx");
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_NE(std::string::npos, LastText().find("32767"));
  Export(nullptr, ENTIDay, ENTIDay, 1, "none.xlsx");  // no merch: nothing at all
  EXPECT_EQ(1u, Boxes().size());
}

class TickExportTest : public ExcelTest {};

TEST_F(TickExportTest, TicksCarryTheirNatureMarkAndTheFileItsStampedName) {
  CMerchInfo future = *Merch(2005, u"IFX1");
  CMerchInfo share = *Merch(1, u"600000");
  auto tick = [](int hour, int minute, int kind, int direction, float price) {
    CTick t;
    t.m_TimeCurrent.m_time = CGmtTime(CTime(2024, 1, 2, hour, minute, 0).GetTime());
    t.m_eTradeKind = kind;
    t.m_eTradeDirection = direction;
    t.m_fPriceNew = price;
    t.m_fVolume = 300;
    return t;
  };
  CArray<CTick> ticks;
  ticks.Add(tick(9, 31, 0, 1, 10.5f));
  ticks.Add(tick(9, 32, 21, 1, 10.6f));
  ticks.Add(tick(9, 33, 21, 2, 0.f));
  CTick none;  // time 0: its row stays empty
  ticks.Add(none);
  ticks.Add(tick(14, 5, 0, 2, 10.4f));
  const CString day = u"2024年01月02日";
  auto path = Dir() / "ticks.xlsx";
  Answer(QtCommonDialogKind::Save, path);
  ExportTicksToExcel(&future, &ticks, &day, 0);
  xlsxtest::RawSheet raw(path.string());
  EXPECT_EQ("代码IFX1", raw.Text("A1"));
  EXPECT_EQ("2024年01月02日", raw.Text("C1"));
  EXPECT_EQ("单量", raw.Text("D2"));
  EXPECT_EQ("09:31", raw.Text("A3"));
  EXPECT_EQ("T", raw.Text("B3")) << "market 2005, kind 0";
  EXPECT_EQ("B", raw.Text("B4"));
  EXPECT_EQ("A", raw.Text("B5"));
  EXPECT_EQ("-", raw.Text("C5")) << "a zero price";
  // An empty tick still uses up its row, so the fifth tick lands in row 7, not row 6.
  EXPECT_FALSE(raw.Has("A6"));
  EXPECT_EQ("14:05", raw.Text("A7"));
  EXPECT_EQ("center", raw.At("A3").horizontal);
  EXPECT_EQ("10.50", Figure(Read(path), 3, 3));

  Answer(QtCommonDialogKind::Save, path = Dir() / "share.xlsx");
  ExportTicksToExcel(&share, &ticks, &day, 0);
  EXPECT_EQ(u"样本股(600000)2024年1月2日9时5分.xlsx", QtCommonDialogLog().back().fileName);
  xlsxtest::RawSheet shares(path.string());
  EXPECT_EQ("代码600000", shares.Text("A1"));
  // The same tick (kind 0, direction 1) showed T for the future; here its direction decides the
  // mark, 1 giving B and 2 giving A.
  EXPECT_EQ("B", shares.Text("B3")) << "market 1 never shows T";
  EXPECT_EQ("A", shares.Text("B7"));
  EXPECT_EQ((std::vector<std::u16string>{u"导出EXCEL成功.", u"导出EXCEL成功."}), Texts());

  // missing input: nothing at all
  CArray<CTick> empty;
  ExportTicksToExcel(&share, &empty, &day, 0);
  ExportTicksToExcel(&share, &ticks, nullptr, 0);
  // Both dialogs belong to the two full exports above, so neither call with missing input got as
  // far as asking for a file.
  EXPECT_EQ(2u, QtCommonDialogLog().size());
}

}  // namespace
