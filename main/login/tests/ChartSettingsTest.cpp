// The formula chooser over a real formula library (system formulas, then the
// user's, by type) and the adjustment of a user drawing over a node sequence
// (anchors by kind, values kept in the region's range, the edit mark).
#include <gtest/gtest.h>

#include <filesystem>

#include "DialogSDSetting.h"
#include "DlgColorKLine.h"
#include "FormulaLib.h"
#include "GoldenImage.h"
#include "IndexContentXml.h"
#include "MerchNodeUserData.h"
#include "NodeSequence.h"
#include "SelfDrawCurve.h"
#include "TempInstall.h"
#include "WindowPaint.h"

namespace {

CString W(const std::filesystem::path& p) { return qtstr::FromUtf8(p.string()); }

CFormularContent Formula(const char16_t* name, E_FormularType type, const char16_t* explain) {
  CFormularContent c;
  c.m_StrName = name;
  c.m_StrExplain = explain;
  c.m_StrFormular = u"A:CLOSE>OPEN;";
  c.m_eFormularType = type;
  return c;
}

void Picture(CWnd& w, const std::filesystem::path& png) {
  w.ShowWindow(SW_SHOW);
  w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_TRUE(QtSaveWindowImage(w.m_hWnd, png.u16string().c_str()));
}

// A library whose system store holds two coloured K-line formulas and a
// trade system, and whose user store holds one coloured K-line formula.
class FormulaChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pictures = std::filesystem::current_path();
    CIndexContentXml sys(EISKUser);  // a user-kind store writes its file at once
    sys.SetFilePaths(W(m_dir / "sys.xml"), CString());
    CFormularContent f = Formula(u"TWOREDS", EFTClrKLine, u"两阳夹一阴");
    sys.Add(u"五彩K线", CString(), &f);
    sys.Add(u"五彩K线", CString(), &(f = Formula(u"GAPUP", EFTClrKLine, u"向上跳空")));
    sys.Add(u"交易系统", CString(), &(f = Formula(u"CROSSTRADE", EFTTradeChose, u"均线交叉")));
    CIndexContentXml user(EISKUser);
    user.SetFilePaths(W(m_dir / "user.xml"), CString());
    user.Add(u"五彩K线", CString(), &(f = Formula(u"MYBARS", EFTClrKLine, u"自编")));
    CFormulaLib::instance()->LoadFrom(W(m_dir / "sys.xml"), CString(), CString(), CString(), W(m_dir / "user.xml"),
                                      CString(), CString());
  }
  void TearDown() override { CFormulaLib::DelInstance(); }

  static void Notify(CDlgColorKLine& dlg, UINT code) {
    NMHDR hdr{dlg.m_List.m_hWnd, 1091, code};
    dlg.SendMessage(WM_NOTIFY, 1091, reinterpret_cast<LPARAM>(&hdr));
  }

  qtest::TempDir m_dir;
  std::filesystem::path m_pictures;
};

TEST_F(FormulaChooser, ListsTheModesFormulasSystemFirstAndGivesTheChosenOne) {
  CDlgColorKLine dlg(1);
  ASSERT_TRUE(dlg.Create(IDD_COLOR_KLINE, nullptr));
  // clang-format off
  struct { const char16_t* name; int image; } rows[] = {{u"TWOREDS", 7}, {u"GAPUP", 7}, {u"MYBARS", 8}};
  // clang-format on
  ASSERT_EQ(dlg.m_List.GetItemCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dlg.m_List.GetItemText(i, 0), CString(rows[i].name)) << i;
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = i;
    ASSERT_TRUE(dlg.m_List.GetItem(&item));
    EXPECT_EQ(item.iImage, rows[i].image) << i;
  }
  EXPECT_EQ(dlg.m_List.GetNextItem(-1, LVNI_SELECTED), 0);  // the first row is selected
  // a click shows the explanation of the selected formula
  dlg.m_List.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  Notify(dlg, NM_CLICK);
  CString text;
  dlg.GetDlgItemText(1164, text);
  EXPECT_EQ(text, CString(u"向上跳空"));
  const auto png = m_pictures / "formula_chooser.png";
  Picture(dlg, png);
  EXPECT_TRUE(qtest::MatchesGolden(png, "term_login/formula-chooser", {24, 300}));
  EXPECT_EQ(dlg.GetSelectedFormula(), nullptr);  // nothing before OK
  Notify(dlg, NM_DBLCLK);                        // acts as OK
  ASSERT_NE(dlg.GetSelectedFormula(), nullptr);
  EXPECT_EQ(dlg.GetSelectedFormula(), CFormulaLib::instance()->GetFomular(u"GAPUP"));
  dlg.DestroyWindow();

  // the other mode lists the trade systems; OK without a selection chooses nothing
  CDlgColorKLine trade(3);
  ASSERT_TRUE(trade.Create(IDD_COLOR_KLINE, nullptr));
  ASSERT_EQ(trade.m_List.GetItemCount(), 1);
  EXPECT_EQ(trade.m_List.GetItemText(0, 0), CString(u"CROSSTRADE"));
  trade.m_List.SetItemState(0, 0, LVIS_SELECTED);
  trade.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(trade.GetSelectedFormula(), nullptr);
  trade.DestroyWindow();
}

// A chart of five daily nodes and a region from 10 to 20.
class LineAdjust : public ::testing::Test {
 protected:
  void SetUp() override {
    m_data.m_eTimeIntervalCompare = ENTIDay;
    m_data.m_pKLinesShow = &m_nodes;
    for (int i = 0; i < 5; ++i) {
      CNodeData n;
      n.m_iID = kDay0 + i * 86400;
      m_nodes.Add(n);
    }
  }
  void TearDown() override { m_data.m_pKLinesShow = nullptr; }
  static constexpr uint32_t kDay0 = 1779969600;  // noon UTC: the same date in every time zone
  CNodeSequence m_nodes;
  T_MerchNodeUserData m_data;
};

TEST_F(LineAdjust, AnchorsFollowTheKindOfLine) {
  // clang-format off
  struct { int kind, anchors; } cases[] = {
      {13, 1}, {20, 1}, {22, 1}, {0, 2}, {1, 2}, {4, 2}, {12, 2}, {14, 2}, {15, 2},
      {2, 3}, {3, 3}, {16, 3}, {19, 3}, {23, 3}, {26, 3},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(CDialogSDSetting::AnchorCount(c.kind), c.anchors) << c.kind;
}

TEST_F(LineAdjust, OkWritesTheEnabledAnchorsWithinTheRangeAndMarksTheLine) {
  CSelfDrawNode line;
  line.m_eType = ESDTChannel;  // start, end and extra
  line.m_iTime1 = kDay0 + 86400;
  line.m_fPrice1 = 12.5f;
  line.m_iTime2 = kDay0 + 3 * 86400;
  line.m_fPrice2 = 14.f;
  line.m_iTime3 = 42;  // no node of that time: the first node is offered
  line.m_fPrice3 = 11.f;
  CDialogSDSetting dlg(&line, &m_data, 10.0, 20.0);
  ASSERT_TRUE(dlg.Create(IDD_SELFDRAW_SETTING, nullptr));
  ASSERT_EQ(dlg.m_ComboStart.GetCount(), 5);
  EXPECT_EQ(dlg.m_ComboStart.GetCurSel(), 1);
  EXPECT_EQ(dlg.m_ComboEnd.GetCurSel(), 3);
  EXPECT_EQ(dlg.m_ComboExtra.GetCurSel(), 0);
  CString text;
  dlg.m_ComboStart.GetLBText(1, text);
  EXPECT_FALSE(text.IsEmpty());
  EXPECT_TRUE(dlg.GetDlgItem(1211)->IsWindowEnabled());
  const auto png = std::filesystem::current_path() / "selfdraw_setting.png";
  Picture(dlg, png);
  EXPECT_TRUE(qtest::MatchesGolden(png, "term_login/selfdraw-setting", {24, 300}));

  // a start above the range is stored as the highest value; the end picks node 4
  dlg.SetDlgItemText(1209, u"25");
  dlg.SetDlgItemText(1210, u"15.5");
  dlg.SetDlgItemText(1211, u"9");
  dlg.m_ComboEnd.SetCurSel(4);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1048, CBN_SELCHANGE), reinterpret_cast<LPARAM>(dlg.m_ComboEnd.m_hWnd));
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(line.m_fPrice1, 20.f);
  EXPECT_EQ(line.m_fPrice2, 15.5f);
  EXPECT_EQ(line.m_fPrice3, 10.f);
  EXPECT_EQ(line.m_iTime1, kDay0 + 86400);
  EXPECT_EQ(line.m_iTime2, kDay0 + 4 * 86400);
  EXPECT_EQ(line.m_iTime3, kDay0);
  EXPECT_EQ(line.m_bChanged, 1);
  dlg.DestroyWindow();
}

TEST_F(LineAdjust, AStartOnlyLineKeepsItsOtherAnchorsAndCancelChangesNothing) {
  CSelfDrawNode line;
  line.m_eType = ESDTFibonacci;  // kind 13: start only
  line.m_iTime1 = kDay0 + 2 * 86400;
  line.m_fPrice1 = 15.f;
  line.m_iTime2 = 7;
  line.m_fPrice2 = 3.f;
  CDialogSDSetting dlg(&line, &m_data, 10.0, 20.0);
  ASSERT_TRUE(dlg.Create(IDD_SELFDRAW_SETTING, nullptr));
  EXPECT_FALSE(dlg.m_ComboEnd.IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(1210)->IsWindowEnabled());
  EXPECT_FALSE(dlg.m_ComboExtra.IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(1211)->IsWindowEnabled());
  dlg.SetDlgItemText(1209, u"16");
  dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(line.m_fPrice1, 15.f);
  EXPECT_EQ(line.m_bChanged, 0);
  dlg.DestroyWindow();

  CDialogSDSetting again(&line, &m_data, 10.0, 20.0);
  ASSERT_TRUE(again.Create(IDD_SELFDRAW_SETTING, nullptr));
  again.SetDlgItemText(1209, u"16");
  again.m_ComboStart.SetCurSel(0);
  again.SendMessage(WM_COMMAND, MAKEWPARAM(1047, CBN_SELCHANGE), reinterpret_cast<LPARAM>(again.m_ComboStart.m_hWnd));
  again.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(line.m_fPrice1, 16.f);
  EXPECT_EQ(line.m_iTime1, kDay0);
  EXPECT_EQ(line.m_iTime2, 7u);  // untouched
  EXPECT_EQ(line.m_fPrice2, 3.f);
  EXPECT_EQ(line.m_bChanged, 1);
  again.DestroyWindow();
}

}  // namespace
