// The selection-type store the selection reports follow: the rights of the
// set bits in table order, the normalisation of large types, the listeners,
// and the frame's selection commands.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FeatureNameTable.h"
#include "PluginFuncRight.h"
#include "RefusingRights.h"
#include "SelectionTestSupport.h"
#include "StockSelectManager.h"

namespace {

// Counts the notifications it gets. The tests expect calls to rise before any AddListener call, so
// constructing the object must already enter it in the manager's list.
class CCounting : public CStockSelectTypeChanged {
 public:
  int calls = 0;
  void OnStockSelectTypeChanged() override { ++calls; }
};

class StockSelectManager : public ::testing::Test {
 protected:
  // The manager and the rights holder are process-wide instances, so a type, mode or rights table
  // left by another test would otherwise leak into this one.
  void SetUp() override {
    CStockSelectManager::Instance().Reset();
    CPluginFuncRight::Instance().SetRightsTable(&m_rights);
  }
  // The rights table is detached here because m_rights dies with the fixture, and the instance
  // would keep a dangling pointer.
  void TearDown() override {
    CPluginFuncRight::Instance().SetRightsTable(nullptr);
    CStockSelectManager::Instance().Reset();
  }
  qtest::RefusingRights m_rights;
};

// Each row gives the refused right ids, the mode and type bits, then the expected return value and
// the id expected in the out parameter. With all needed rights held that id is 0x7FFFF.
TEST_F(StockSelectManager, RightsAreCheckedInTableOrder) {
  const struct {
    std::set<std::u16string> refused;
    int mode;
    DWORD types;
    int held;
    int missing;
  } cases[] = {
      {{u"15", u"17"}, 0, 0x28, 0, 15},  // 0x8 (15) before 0x20 (17)
      {{u"17"}, 0, 0x28, 0, 17},
      {{u"7"}, 0, 0x2000 | 0x10000, 1, 0x7FFFF},  // bits above 0x400 need no right
      {{u"12"}, 1, 0x1, 0, 12},
      {{u"12"}, 0, 0x1, 1, 0x7FFFF},  // another mode's right
      {{u"7"}, 5, 0x1, 1, 0x7FFFF},   // a mode without rights
  };
  for (const auto& c : cases) {
    m_rights.refused = c.refused;
    // Starts at a value no row expects, so a call that leaves the out parameter unwritten fails
    // the comparison.
    int missing = -5;
    EXPECT_EQ(CStockSelectManager::CheckRights(c.mode, c.types, &missing), c.held) << c.types;
    EXPECT_EQ(missing, c.missing) << c.types;
  }
  // Without type bits there is nothing to check: the call succeeds and, unlike the rows above,
  // does not write the out parameter.
  int untouched = -5;
  EXPECT_EQ(CStockSelectManager::CheckRights(0, 0, &untouched), 1);
  EXPECT_EQ(untouched, -5);
}

// 0x4FFFF is stored as given, while 0x50000 becomes 0x30000. For 0x512AB the low byte 0xAB is kept
// and the 0x1200 part is dropped, which gives 0x300AB.
TEST_F(StockSelectManager, TypesAreNormalisedAndListenersHearOnlyChanges) {
  CStockSelectManager& m = CStockSelectManager::Instance();
  CCounting listener;
  const struct {
    DWORD given;
    DWORD stored;
  } types[] = {{0x50000, 0x30000}, {0x512AB, 0x300AB}, {0x4FFFF, 0x4FFFF}};
  for (const auto& t : types) {
    EXPECT_EQ(m.SetSelectType(t.given, false, false), 1);
    EXPECT_EQ(m.GetSelectType(), t.stored);
  }
  // The loop above may already have notified the listener, so the checks compare against this
  // count and not against zero.
  const int before = listener.calls;
  EXPECT_EQ(m.SetSelectType(0x4FFFF, false, false), 1);
  EXPECT_EQ(listener.calls, before) << "the same value without force";
  EXPECT_EQ(m.SetSelectType(0x4FFFF, false, true), 1);
  EXPECT_EQ(listener.calls, before + 1);
  // refused: nothing changes
  m_rights.refused = {u"8"};
  EXPECT_EQ(m.SetSelectType(0x2, false, false), 0);
  EXPECT_EQ(m.GetSelectType(), 0x4FFFFu);
  // mode 5 acts as mode 0; mode 1 needs the sort rights
  m_rights.refused.clear();
  EXPECT_NE(m.SetSelectMode(5, false, false), 0);
  EXPECT_EQ(m.GetSelectMode(), 0);
  // The sort type is set while no right is refused. Its bit 0x4 then needs right 14 as soon as
  // mode 1 is asked for, and the refusal must leave mode 0 in place.
  m.SetSortType(0x4, false, false);
  m_rights.refused = {u"14"};
  EXPECT_EQ(m.SetSelectMode(1, false, false), 0);
  EXPECT_EQ(m.GetSelectMode(), 0);
  // one entry per listener
  m.AddListener(&listener);
  // The listener was in the list before the explicit add, so a result of 1 shows that a second add
  // makes no second entry.
  EXPECT_EQ(m.NotifyListeners(), 1);
  m.RemoveListener(nullptr);
  CCounting other;
  // Removing and adding again leaves one entry for this object, which together with the first
  // listener makes 2.
  m.RemoveListener(&other);
  m.AddListener(&other);
  EXPECT_EQ(m.NotifyListeners(), 2);
}

TEST_F(StockSelectManager, CommandsMapToTheirTypes) {
  const struct {
    UINT command;
    int known;
    DWORD bits;
  } cases[] = {{35125, 1, 0x8}, {35130, 1, 0x10000}, {35136, 1, 0x2000}, {35137, 1, 0x200}, {35138, 0, 0x77}};
  for (const auto& c : cases) {
    // The last row expects 0x77 back: an unknown command returns 0 and leaves the bits as they
    // were.
    DWORD bits = 0x77;
    EXPECT_EQ(CStockSelectManager::GetSelectTypeByCommand(c.command, bits), c.known) << c.command;
    EXPECT_EQ(bits, c.bits) << c.command;
  }
}

// Every item of the frame's selection menu that has a shown name reaches the
// selection manager: the commands of the table set their bits, the two last
// ones (35139, 35140) the default bits 8; each sets mode 0. The menu checks
// the items whose types the selection has.
class FrameSelectionCommands : public seltest::SelectionTest {
 protected:
  void SetUp() override {
    seltest::SelectionTest::SetUp();
    CStockSelectManager::Instance().Reset();
    CPluginFuncRight::Instance().SetRightsTable(&m_rights);
    // The name table is shared by the process, so its names are saved here and put back in
    // TearDown.
    CFeatureNameTable::Instance().GetMenuNames(m_savedNames);
    std::map<UINT, CString> names;
    // Gives each of the 16 commands a shown name, from 选股1 for 35125 to 选股16 for 35140.
    for (UINT id = 35125; id <= 35140; ++id) names[id].Format(u"选股%u", id - 35124);
    CFeatureNameTable::Instance().SetMenuNames(names);
  }
  void TearDown() override {
    CFeatureNameTable::Instance().SetMenuNames(m_savedNames);
    CPluginFuncRight::Instance().SetRightsTable(nullptr);
    CStockSelectManager::Instance().Reset();
    seltest::SelectionTest::TearDown();
  }
  qtest::RefusingRights m_rights;
  std::map<UINT, CString> m_savedNames;
};

TEST_F(FrameSelectionCommands, EachSelectionCommandSetsItsTypesAndModeZero) {
  CStockSelectManager& m = CStockSelectManager::Instance();
  const struct {
    UINT command;
    DWORD bits;
  } cases[] = {{35125, 0x8}, {35136, 0x2000}, {35139, 0x8}, {35137, 0x200}, {35140, 0x8}};
  for (const auto& c : cases) {
    // Starts from bits 0x10 and mode 1, which no row expects, so both results must come from the
    // command.
    m.SetSelectType(0x10, false, true);
    ASSERT_NE(m.SetSelectMode(1, false, true), 0);
    m_pFrame->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(m.GetSelectType(), c.bits) << c.command;
    EXPECT_EQ(m.GetSelectMode(), 0) << c.command;
  }
  // an item without a shown name does nothing
  std::map<UINT, CString> names;
  CFeatureNameTable::Instance().GetMenuNames(names);
  // Takes away the name of one command that worked in the loop, so the missing name is the one
  // difference.
  names.erase(35136);
  CFeatureNameTable::Instance().SetMenuNames(names);
  m.SetSelectType(0x10, false, true);
  ASSERT_NE(m.SetSelectMode(1, false, true), 0);
  m_pFrame->SendMessage(WM_COMMAND, 35136, 0);
  EXPECT_EQ(m.GetSelectType(), 0x10u);
  EXPECT_EQ(m.GetSelectMode(), 1);
}

TEST_F(FrameSelectionCommands, TheMenuChecksTheItemsOfTheChosenTypes) {
  HMENU menu = ::CreatePopupMenu();
  // The items start grayed. The check on MF_GRAYED below thus shows that opening the menu enables
  // them.
  for (UINT id : {35125u, 35126u, 35136u, 35139u})
    ::AppendMenuW(menu, MF_STRING | MF_GRAYED, id, u"选股");
  // clang-format off
  struct { UINT chosen; std::map<UINT, bool> checked; } cases[] = {
      {35136, {{35125, false}, {35126, false}, {35136, true}, {35139, false}}},
      {35125, {{35125, true}, {35126, false}, {35136, false}, {35139, true}}},
      {35126, {{35125, false}, {35126, true}, {35136, false}, {35139, false}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    m_pFrame->SendMessage(WM_COMMAND, c.chosen, 0);
    const std::map<UINT, UINT> states = mftest::ItemStatesWhileOpen(m_pFrame, menu);
    // An assertion, because the at() calls below would throw for an item that is absent.
    ASSERT_EQ(states.size(), c.checked.size()) << c.chosen;
    for (auto [id, checked] : c.checked) {
      // Choosing 35125 also checks 35139, since both stand for the bits 0x8. The check mark
      // follows the stored types and not the command that set them.
      EXPECT_EQ((states.at(id) & MF_CHECKED) != 0, checked) << c.chosen << " " << id;
      EXPECT_EQ(states.at(id) & MF_GRAYED, 0u) << c.chosen << " " << id;
    }
  }
  ::DestroyMenu(menu);
}

}  // namespace
