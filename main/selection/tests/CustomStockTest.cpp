// The simpler custom screen over the real data centre: merchs listed once,
// the checks before a run in their order, an edit that keeps its field, a
// run that selects nothing still ending in the block, and the frame's command.
#include <functional>

#include "BlockManager.h"
#include "DlgCustomStock.h"
#include "Merch.h"
#include "SelectionInstall.h"
#include "SelectionTestSupport.h"

namespace {

class CustomStock : public seltest::SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    LoadBlocks("<block name='短线观察' hotkey='dxgc' color='11755318' head='3' server='0'></block>");
  }
  static T_CustomSelectItem Cell(int iId, int iCompare, float fValue) {
    T_CustomSelectItem c;
    c.m_iId = iId;
    c.m_iCompare = iCompare;
    c.m_fValue = fValue;
    return c;
  }
};

TEST_F(CustomStock, TheChecksComeInOrderAndANothingSelectingRunEndsInTheBlock) {
  CDlgCustomStock dlg(m_pFrame);
  ASSERT_TRUE(dlg.Create(CDlgCustomStock::IDD, m_pFrame));
  dlg.AddMerchs({Merch(0), Merch(1), Merch(0)});
  EXPECT_EQ(dlg.GetMerchs().size(), 2u) << "a merch chosen twice is listed once";
  const struct {
    std::function<void()> step;
    const char16_t* refusal;
  } steps[] = {
      {[&] { dlg.AddMerchs({}); }, u"请设置选股条件."},
      {[&] { dlg.AddCondition(Cell(6, -1, 3.f)); }, u"请设置选股入板块!"},
  };
  for (const auto& s : steps) {
    s.step();
    dlg.OnRun();
    EXPECT_EQ(s_said.back(), seltest::Said(s.refusal));
    EXPECT_FALSE(dlg.IsRunning());
  }
  // an edit keeps the field
  auto* list = static_cast<CListBox*>(dlg.GetDlgItem(CDlgCustomStock::kIdConditions));
  list->SetCurSel(0);
  SetSelectionDialogRunner([](CDialog& d) -> INT_PTR {
    auto* edit = dynamic_cast<CDlgCustomCondition*>(&d);
    if (!edit) return IDCANCEL;
    edit->m_Cell.m_iId = 99;  // what the dialog does not edit is not taken
    edit->m_Cell.m_iCompare = 1;
    edit->m_Cell.m_fValue = 1e9f;
    return IDOK;
  });
  dlg.OnModify();
  ASSERT_EQ(dlg.GetConditions().GetSize(), 1);
  EXPECT_EQ(dlg.GetConditions()[0].m_iId, 6);
  EXPECT_EQ(dlg.GetConditions()[0].m_iCompare, 1);
  EXPECT_EQ(dlg.GetConditions()[0].m_fValue, 1e9f);
  SetSelectionDialogRunner(nullptr);
  // nothing passes: the block is still asked and shown
  dlg.SetTarget(*CUserBlockManager::Instance()->GetBlock(u"短线观察"));
  dlg.OnRun();
  ASSERT_TRUE(dlg.IsRunning());
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(2);
        return !dlg.IsRunning();
      },
      60000));
  EXPECT_EQ(dlg.GetSelectedCount(), 0);
  SavePicture(dlg, "custom-stock.png");
  dlg.DestroyWindow();
}

TEST_F(CustomStock, TheFramesCommandOpensTheDialog) {
  bool opened = false;
  SetSelectionDialogRunner([&](CDialog& d) -> INT_PTR {
    opened = dynamic_cast<CDlgCustomStock*>(&d) != nullptr;
    return IDCANCEL;
  });
  m_pFrame->SendMessage(WM_COMMAND, 46010, 0);
  EXPECT_TRUE(opened);
}

}  // namespace
