// The smaller static tables: selection fields, page names, vocabularies,
// column and tab tables, spreadsheet letters and the recorder's names.
#include <gtest/gtest.h>

#include <set>

#include "BssItems.h"
#include "ExcelColumns.h"
#include "RecorderNames.h"
#include "StartupGlobals.h"
#include "SysPgfNames.h"
#include "ViewTables.h"
#include "Vocabularies.h"

namespace {

// Walks the table once, collecting ids and OR-ing bits, so a clash is reported at the row that
// repeats an earlier value and names its id.
TEST(BssItems, CatalogueRowsAndBits) {
  std::set<int> ids;
  uint32_t bits = 0;
  for (const T_BssItem& row : g_aBssItems) {
    EXPECT_TRUE(ids.insert(row.m_iId).second) << row.m_iId;
    if (row.m_iKind == 1) {
      EXPECT_EQ(bits & row.m_uiBit, 0u) << row.m_iId;  // one bit per indicator field
      bits |= row.m_uiBit;
      EXPECT_EQ(row.m_eSource, EBSIndicator);
    } else {
      // Rows of other kinds carry no bit, so they cannot claim one that an indicator field uses.
      EXPECT_EQ(row.m_uiBit, 0u);
    }
  }
  EXPECT_EQ(ids.size(), 74u);
  // Ids 43 and 44 are a gap in the numbering: a set counts 0 or 1 for a value, so a zero sum means
  // neither is present.
  EXPECT_EQ(ids.count(43) + ids.count(44), 0u);
  // These rows are addressed by position, not by id, so a row inserted ahead of them breaks the
  // checks. Position and id drift apart: position 48 holds id 52. Bits don't follow row order
  // either: row 26 has bit 30, row 27 bit 27.
  EXPECT_EQ(g_aBssItems[26].m_StrName, CString(u"月高"));
  EXPECT_EQ(g_aBssItems[26].m_uiBit, 0x40000000u);
  EXPECT_EQ(g_aBssItems[27].m_uiBit, 0x8000000u);
  EXPECT_EQ(g_aBssItems[37].m_bCross, 0);  // "量比": comparisons only
  EXPECT_EQ(g_aBssItems[48].m_iId, 52);    // "换股价": quote group, computed
  EXPECT_EQ(g_aBssItems[48].m_iKind, 0);
  EXPECT_TRUE(IsBssComputedId(52));
  EXPECT_FALSE(IsBssComputedId(37));
}

TEST(SysPgfNames, LookupsByNameAndIndex) {
  struct Case {
    const char16_t* name;
    int index;
  };
  // 13 is the answer for a name without a page, the empty one included. It is no usable index: the
  // reverse lookup below takes 12 and refuses 13.
  for (Case c : {Case{u"k线分析", 1}, Case{u"K线分析", 1}, Case{u"行情", 8}, Case{u"港股", 13}, Case{u"", 13},
                 Case{u"自选股", 13}}) {
    EXPECT_EQ(GetSysPgfIndexByName(c.name), c.index);
  }
  // The preset text shows that a refused index leaves the output argument as it was.
  CString name = u"unchanged";
  EXPECT_FALSE(GetSysPgfNameByIndex(13, name));
  EXPECT_FALSE(GetSysPgfNameByIndex(-1, name));
  EXPECT_EQ(name, CString(u"unchanged"));
  EXPECT_TRUE(GetSysPgfNameByIndex(12, name));
  EXPECT_EQ(name, CString(u"港股闪电图"));
  EXPECT_EQ(GetSysPgfIndexForIoView(33389), 10);
  // A miss is -1 here, whereas the lookup by name answers 13.
  EXPECT_EQ(GetSysPgfIndexForIoView(33354), -1);
  EXPECT_EQ(GetToolBarButtonForPgf(u"新闻资讯"), 4);
  EXPECT_EQ(GetToolBarButtonForPgf(u"行情"), 0);
}

TEST(ViewTables, NetworkBands) {
  struct Case {
    int ms;
    COLORREF clr;
  };
  // Upper limits belong to their band: 200 is still green, 201 already pale green. The scale is
  // not one-way: 100 and -5 get the same red as 1000 and above. A COLORREF holds red in its low
  // byte, so 0x0000FF is red.
  for (Case c :
       {Case{200, 0x00FF00}, Case{150, 0x00FF00}, Case{201, 0x80FF80}, Case{400, 0x00FFFF}, Case{401, 0x0080FF},
        Case{1000, 0x0000FF}, Case{100, 0x0000FF}, Case{1001, 0x0000FF}, Case{-5, 0x0000FF}}) {
    EXPECT_EQ(GetNetSpeedColor(c.ms), c.clr) << c.ms;
  }
}

TEST(ExcelColumns, LettersForAnyColumn) {
  struct Case {
    int column;
    const char16_t* name;
  };
  // Letters count in base 26 without a zero digit: 701 is 26 * 26 + 25, giving ZZ, and 702 rolls
  // over to AAA. 16383 is the last column of an Excel sheet; a negative column gives an empty
  // name.
  for (Case c : {Case{0, u"A"}, Case{25, u"Z"}, Case{26, u"AA"}, Case{51, u"AZ"}, Case{77, u"BZ"}, Case{78, u"CA"},
                 Case{701, u"ZZ"}, Case{702, u"AAA"}, Case{16383, u"XFD"}, Case{-1, u""}}) {
    EXPECT_EQ(GetExcelColumnName(c.column), CString(c.name)) << c.column;
  }
  EXPECT_EQ(GetReportExcelColumn(77), CString(u"BZ"));
  EXPECT_EQ(GetExcelColumn(52), CString(u"BA"));  // past the old 52-name table
}

TEST(ViewTables, TabsAndMoreCaption) {
  EXPECT_FALSE(ReportTabShowsMore(14));  // position 14 does not exist
  EXPECT_FALSE(ReportTabShowsMore(15));
  EXPECT_TRUE(ReportTabShowsMore(16));
  EXPECT_EQ(FindPhaseSortTabForBlock(7700), 5);
  EXPECT_EQ(FindPhaseSortTabForBlock(2003), -1);  // only a menu tab's default
  EXPECT_EQ(GetPhaseSortTab(9), nullptr);
  EXPECT_EQ(GetPhaseSortTab(-1), nullptr);
  // Index 9 is valid in this table, though GetPhaseSortTab refuses it for its own.
  EXPECT_EQ(g_aReportDefaultTabs[9].IdDefault, 0);
}

TEST(ViewTables, RankingCaptions) {
  int tabs = 0, menu = 0;
  for (const T_Sort20Board& b : g_aSort20Boards) (b.m_bMenuOnly ? menu : tabs)++;
  EXPECT_EQ(tabs, 14);
  EXPECT_EQ(menu, 8);
  EXPECT_EQ(g_aSort20Boards[14].m_StrTradName, CString(u"上證升幅股票"));
  EXPECT_EQ(GetTimeSaleStatSortField(5), 134);
  EXPECT_EQ(GetTimeSaleStatSortField(99), KSortFieldNone);
  EXPECT_EQ(FindTimeSaleStatColumn(16)->m_StrCaption, CString(u"超大单\n净额\n(万元)"));
  EXPECT_TRUE(GetRatingName(4).IsEmpty());
  EXPECT_TRUE(GetRatingName(-1).IsEmpty());
  EXPECT_EQ(GetRatingName(3), CString(u"观望"));
  // The expected bytes are written as escapes, so the check doesn't depend on this source's
  // encoding.
  EXPECT_EQ(g_aOrderSizeNames[0].m_StrSimp, std::string("\xB3\xAC\xB4\xF3\xB5\xA5"));  // GBK of 超大单
}

TEST(ViewTables, OptionColumnKinds) {
  // In the full table a row's position equals its column number, so either can index it.
  for (int i = 0; i < KOptionColumnsFull; ++i) EXPECT_EQ(g_aOptionColumnsFull[i].m_eColumn, i) << i;
  // The basic table leaves out columns 8 to 16, so from position 8 on the two differ: position 8
  // holds column 17.
  const int kBasic[KOptionColumnsBasic] = {0, 1, 2, 3, 4, 5, 6, 7, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  for (int i = 0; i < KOptionColumnsBasic; ++i) EXPECT_EQ(g_aOptionColumnsBasic[i].m_eColumn, kBasic[i]) << i;
  EXPECT_TRUE(g_aOptionUnderlyingColumns[0].m_StrCaption.IsEmpty());
  EXPECT_TRUE(g_aOptionColumnsFull[13].m_bScript);
  EXPECT_FALSE(g_aOptionColumnsFull[8].m_bScript);
}

TEST(Vocabularies, SignalsPeriodsAndRatings) {
  // Case is ignored, but the whole word must match: the bare beginning ENTER finds nothing.
  EXPECT_EQ(FindTradeSignal(u"enterlong"), 0);
  EXPECT_EQ(FindTradeSignal(u"ENTER"), -1);
  EXPECT_EQ(GetTradeFormulaTemplate(), CString(u"ENTERLONG: ;\nEXITLONG: ;\nENTERSHORT: ;\nEXITSHORT: ;"));
  // Periods 0 and 10 both land on position 1, the daily line, while 9 keeps its own position.
  EXPECT_EQ(GetChooseStockPeriodPos(0), 1);
  EXPECT_EQ(GetChooseStockPeriodPos(10), 1);
  EXPECT_EQ(GetChooseStockPeriodPos(9), 9);
  EXPECT_EQ(g_aChooseStockPeriods[GetChooseStockPeriodPos(0)].m_StrName, CString(u"日线"));
  EXPECT_TRUE(IsMarketClassName(u"上证基金"));
  EXPECT_FALSE(IsMarketClassName(u"上证"));
  EXPECT_TRUE(GetRatingWord(4).IsEmpty());
}

TEST(StaticTables, RecorderAndStatusBarDefaults) {
  EXPECT_EQ(GetRecorderKLineTable(5), CString(u"KLine5"));
  EXPECT_EQ(*g_apReportColumns[17], CString(u"time"));
  EXPECT_EQ(*g_apKLineColumns[0], CString(u"code"));
  for (const T_StatusTickerSlot& s : g_aStatusTickerSlots) {
    EXPECT_EQ(s.m_StrName, CString(u"上证指数"));
    EXPECT_EQ(s.m_iNumber, 2002);
  }
  T_HtmlHelpEntry help;  // names no library: stays empty
  help.Load();
  EXPECT_EQ(help.m_pfnHtmlHelp, nullptr);
  // Filled twice on purpose: a second call must not append, or the size would be 16 instead of 8.
  FillTimeSaleRankTables();
  FillTimeSaleRankTables();
  EXPECT_EQ(g_aTimeSaleRankSorts.GetSize(), 8);
  EXPECT_EQ(g_aTimeSaleRankSorts[7], 131);
}

}  // namespace
