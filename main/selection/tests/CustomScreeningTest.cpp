// Custom screening over the real data centre: the ".cus" scheme file byte
// for byte and back (unknown fields and operators left out), the condition
// rows with their logic, and the frame's command that opens the dialog.
#include <filesystem>
#include <fstream>

#include "DialogLabels.h"
#include "DlgCustomSockPt.h"
#include "Merch.h"
#include "SelectionInstall.h"
#include "SelectionTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The arguments follow the order of the item's attributes in the file: CustomID, CustomCmp,
// CustomIDToCmp, CustomfValue, CustomAndOr.
T_BSSCell Cell(int iLeft, int iCompare, int iRight, float fValue, int iJoin) {
  T_BSSCell c;
  c.m_iLeft = iLeft;
  c.m_iCompare = iCompare;
  c.m_iRight = iRight;
  c.m_fConst = fValue;
  c.m_iJoin = iJoin;
  return c;
}

TEST(CustomScheme, TheFileIsWrittenByteForByteAndReadBack) {
  CArray<T_BSSCell> cells;
  // The two cells cover both forms of a right side: -1 with a constant, and a field id (37) with
  // the constant left at 0. 12.5 is exact in binary and fits the three decimals written
  // ("12.500"), so the exact float comparison after reading back holds.
  cells.Add(Cell(28, 0, -1, 12.5f, 1));
  cells.Add(Cell(33, 5, 37, 0.f, 0));
  // Line ends are mixed on purpose of the exact comparison: the two header lines end in \n, the
  // lines from the CustomCondition tag on in \r\n, and nothing follows the last tag.
  const std::string want =
      "<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
      "<XMLDATA version=\"1.0\" app = \"qintor\" data = \"CustomCondition\">\n"
      "<CustomCondition>\r\n"
      "<CustomItem CustomID=\"28\" CustomCmp=\"0\" CustomIDToCmp=\"-1\" CustomfValue=\"12.500\" CustomAndOr=\"1\" />\r\n"
      "<CustomItem CustomID=\"33\" CustomCmp=\"5\" CustomIDToCmp=\"37\" CustomfValue=\"0.000\" CustomAndOr=\"0\" />\r\n"
      "</CustomCondition>\r\n"
      "</XMLDATA>";
  EXPECT_EQ(qtstr::ToUtf8(customscheme::Write(cells)), want);
  CArray<T_BSSCell> back;
  ASSERT_TRUE(customscheme::Read(want, back));
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back[0].m_fConst, 12.5f);
  EXPECT_EQ(back[1].m_iRight, 37);

  // what an item lacks stays from the one before; unknown fields and operators are left out
  const std::string odd =
      "<X><CustomCondition>"
      "<CustomItem CustomID=\"29\" CustomCmp=\"3\" CustomfValue=\"7\" CustomAndOr=\"1\" />"
      "<CustomItem CustomID=\"30\" />"
      "<CustomItem CustomID=\"9999\" />"
      "<CustomItem CustomID=\"31\" CustomCmp=\"7\" />"
      "<CustomItem CustomID=\"31\" CustomCmp=\"1\" CustomIDToCmp=\"5000\" />"
      "</CustomCondition></X>";
  int rejected = 0;
  // The array still holds the two cells read before; a size of 2 afterwards shows that reading
  // replaces the content instead of appending to it.
  ASSERT_TRUE(customscheme::Read(odd, back, &rejected));
  ASSERT_EQ(back.GetSize(), 2);
  // The three left out are the left field 9999, the operator 7 and the right field 5000; items 29
  // and 30 remain.
  EXPECT_EQ(rejected, 3);
  EXPECT_EQ(back[1].m_iLeft, 30);
  EXPECT_EQ(back[1].m_iCompare, 3);
  EXPECT_EQ(back[1].m_iJoin, 1) << "the first item's logic";
  EXPECT_EQ(back[1].m_fConst, 7.f);
  // A failed read also drops the two cells from the read before.
  EXPECT_FALSE(customscheme::Read("not xml", back));
  EXPECT_EQ(back.GetSize(), 0);
}

class CustomScreening : public seltest::SelectionTest {};

TEST_F(CustomScreening, RowsCarryTheirLogicAndASavedSchemeLoadsTheSameRows) {
  CDlgCustomSockPt dlg(m_pFrame);
  ASSERT_TRUE(dlg.Create(CDlgCustomSockPt::IDD, m_pFrame));
  CListCtrl& list = dlg.GetList();
  // Only the field and the value are set; operator and logic stay as the dialog has them, which
  // the row texts below show as greater-than and AND.
  auto add = [&](int iLeft, const char16_t* pszValue) {
    dlg.ChooseLeft(iLeft);
    dlg.SetDlgItemText(CDlgCustomSockPt::kIdValue, pszValue);
    dlg.OnAdd();
  };
  add(28, u"10");
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_TRUE(list.GetItemText(0, 1).IsEmpty()) << "the first condition has no logic";
  EXPECT_EQ(list.GetItemText(0, 0), seltest::Said(u"最新>(大于)10"));
  add(28, u"10");
  EXPECT_EQ(s_said.back(), seltest::Said(u"该条件已经存在，请添加其他条件！"));
  EXPECT_EQ(list.GetItemCount(), 1);
  add(29, u"12.5");
  add(30, u"3");
  ASSERT_EQ(list.GetItemCount(), 3);
  // Row 0 had no logic while it stood alone. The logic stands on the earlier row of a pair and
  // joins it to the next, so the last row's stays blank.
  EXPECT_EQ(list.GetItemText(0, 1), seltest::Said(u"与(AND)"));
  SavePicture(dlg, "custom-screening.png");
  for (const std::string& fault : qtest::LabelsThatDoNotFit(dlg.m_hWnd)) ADD_FAILURE() << fault;

  // Saved before the deletion, so the file holds three rows while the dialog goes down to two; the
  // load below must bring the third back.
  const fs::path file = InstallDir() / "方案一.cus";
  ASSERT_TRUE(dlg.SaveScheme(qtstr::FromUtf8(file.string())));
  // deleting the last row clears the logic of the new last one
  list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  dlg.OnDelete();
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_TRUE(list.GetItemText(1, 1).IsEmpty());

  dlg.LoadScheme(qtstr::FromUtf8(file.string()));
  ASSERT_EQ(dlg.GetConditions().GetSize(), 3);
  EXPECT_EQ(dlg.GetConditions()[1].m_fConst, 12.5f);
  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_TRUE(list.GetItemText(2, 1).IsEmpty());
  // This failed load also sets up the next check: the run finds no conditions because the list was
  // emptied here.
  dlg.LoadScheme(qtstr::FromUtf8((InstallDir() / "missing.cus").string()));
  EXPECT_EQ(list.GetItemCount(), 0) << "a file that cannot be read empties the list";

  // a run without conditions says so
  dlg.OnRun();
  EXPECT_EQ(s_said.back(), seltest::Said(u"没有选股条件，请添加选股条件！"));
  dlg.DestroyWindow();
}

TEST_F(CustomScreening, TheFramesCommandOpensTheDialog) {
  bool opened = false;
  // The runner stands in for the modal loop, so the command returns without waiting for a user.
  SetSelectionDialogRunner([&](CDialog& d) -> INT_PTR {
    opened = dynamic_cast<CDlgCustomSockPt*>(&d) != nullptr;
    return IDCANCEL;
  });
  m_pFrame->SendMessage(WM_COMMAND, 2307, 0);
  EXPECT_TRUE(opened);
}

}  // namespace
