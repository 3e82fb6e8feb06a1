// The empty-favourites panel in the running terminal: opened by its command
// beside another tab, it shows the self-selected block's empty header and its
// two buttons, and leaves the way free once the block it adds to holds merchs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "BlockManager.h"
#include "CalchubHarness.h"
#include "FaceScheme.h"
#include "IoViewAddUserBlock.h"
#include "IoViewManager.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "LoggedInFrameTestSupport.h"
#include "QintorView.h"
#include "QuoteServer.h"
#include "WindowInput.h"
#include "WindowPaint.h"

namespace addblockframe {

CString g_StrAddedTo;
CMerch* g_pToAdd = nullptr;

// What the add dialog would do: one merch into the block it was opened for.
void AddOne(UINT nId, const CString& StrBlock, CWnd*) {
  g_StrAddedTo = StrBlock;
  if (nId == CIoViewAddUserBlock::kCmdAdd && g_pToAdd)
    CUserBlockManager::Instance()->AddMerchToUserBlock(g_pToAdd, StrBlock, 1, false, false);
}

std::string BlocksFile(const char* pszName) {
  return std::string("<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='qintor' data='workspace'>\n") +
         "<block name='" + pszName + "' hotkey='zx' color='11755318' head='20' server='0'>\n</block>\n</XMLDATA>";
}

class AddUserBlock : public mftest::LoggedInFrameTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    LoggedInFrameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartLoggedInFrame());
    CUserBlockManager::Instance()->Reset();
    ASSERT_TRUE(CUserBlockManager::Instance()->LoadFromBytes(BlocksFile(GetParam()), &m_pHarness->Center().GetMerchManager()));
    CIoViewAddUserBlock::SetDialogRunner(&AddOne);
  }
  void TearDown() override {
    CIoViewAddUserBlock::SetDialogRunner(nullptr);
    LoggedInFrameTest::TearDown();
    CUserBlockManager::Instance()->Reset();
    g_pToAdd = nullptr;
  }
  CIoViewAddUserBlock* Panel(CIoViewManager& m) {
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<CIoViewAddUserBlock*>(m.GetView(i))) return v;
    return nullptr;
  }
  void Click(CWnd* w, CPoint pt) {
    w->ClientToScreen(&pt);
    ASSERT_TRUE(QtInjectMouse(w->m_hWnd, WM_MOUSEMOVE, pt));
    ASSERT_TRUE(QtInjectMouse(w->m_hWnd, WM_LBUTTONDOWN, pt));
    ASSERT_TRUE(QtInjectMouse(w->m_hWnd, WM_LBUTTONUP, pt));
    mftest::Pump();
  }
  std::filesystem::path Shot(const std::string& name) {
    const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(dir);
    return dir / (name + "_" + std::to_string(::getpid()) + ".png");
  }
  // The i-th A share of the first exchange (market 1), as the market lists them.
  static constexpr int kShares = 1;
  CString ShareCode(size_t i) const { return qtstr::FromUtf8(m_pQuotes->Market().MerchsOf(kShares).at(i)->code); }
};

// The block the add dialog fills is the one the panel watches, also when the
// user has no "我的自选" block.
TEST_P(AddUserBlock, AMerchAddedThroughTheButtonSwitchesToTheNextTab) {
  ASSERT_EQ(FindIoViewTypeInfoById(33415)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewAddUserBlock));
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CIoViewManager& m = PaneOf(page)->GetManager();
  m_pFrame->SendMessage(WM_COMMAND, 33415, 0);
  mftest::Pump();
  CIoViewAddUserBlock* v = Panel(m);
  ASSERT_NE(v, nullptr) << "command 33415 made no panel";
  ASSERT_EQ(m.GetTabCount(), 1);
  // the only tab stays whatever the block holds
  g_pToAdd = v->FindMerchByKey(kShares, ShareCode(10));
  ASSERT_NE(g_pToAdd, nullptr);
  CUserBlockManager::Instance()->AddMerchToUserBlock(g_pToAdd, CIoViewAddUserBlock::SelfBlockName(), 1, false, true);
  EXPECT_EQ(m.GetActiveIoView(), v);
  CArray<CMerch*, CMerch*> none;
  CUserBlockManager::Instance()->ReplaceUserBlockMerchs(none, CIoViewAddUserBlock::SelfBlockName());

  m_pFrame->SendMessage(WM_COMMAND, 33403, 0);  // a second tab
  mftest::Pump();
  ASSERT_EQ(m.GetTabCount(), 2);
  m.SetCurTab(m.FindView(v));
  mftest::Pump();
  ASSERT_EQ(m.GetActiveIoView(), v);
  v->MoveWindow(0, 0, 640, 360);
  mftest::Pump();
  v->CheckUserBlockNotEmpty();
  EXPECT_EQ(m.GetActiveIoView(), v) << "an empty block keeps the panel";
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, Shot("add_user_block").u16string().c_str()));

  CTabNcButton* add = v->GetButton(CIoViewAddUserBlock::kCmdAdd);
  ASSERT_NE(add, nullptr);
  ASSERT_FALSE(add->GetRect().IsRectEmpty()) << "the button picture did not load";
  Click(v, add->GetRect().CenterPoint());
  EXPECT_EQ(g_StrAddedTo, CUserBlockManager::Instance()->GetUserOptionsBlockName());
  EXPECT_NE(m.GetActiveIoView(), v) << "the block holds a merch: the next tab is shown";
}

// Inserted beside another tab while the block holds merchs, the panel is what
// the user asked for and stays; once it has stood in for the emptied block,
// the block filled again gives its place to the next tab.
TEST_P(AddUserBlock, InsertedBesideAFilledListItStaysUntilItHasStoodInForItEmpty) {
  CMerch* share = nullptr;
  ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMerch(ShareCode(3), kShares, share) && share);
  const CString name = CIoViewAddUserBlock::SelfBlockName();
  CUserBlockManager::Instance()->AddMerchToUserBlock(share, name, 1, false, true);
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CIoViewManager& m = PaneOf(page)->GetManager();
  m_pFrame->SendMessage(WM_COMMAND, 33403, 0);
  m_pFrame->SendMessage(WM_COMMAND, 33415, 0);
  mftest::Pump();
  CIoViewAddUserBlock* v = Panel(m);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(m.GetTabCount(), 2);
  EXPECT_EQ(m.GetActiveIoView(), v) << "inserted beside a filled list, it yielded at once";
  v->OnIoViewActive();
  CUserBlockManager::Instance()->AddMerchToUserBlock(v->FindMerchByKey(kShares, ShareCode(4)), name, 1, false, true);
  EXPECT_EQ(m.GetActiveIoView(), v);

  CArray<CMerch*, CMerch*> none;
  CUserBlockManager::Instance()->ReplaceUserBlockMerchs(none, name);
  EXPECT_EQ(m.GetActiveIoView(), v) << "an empty block keeps the panel";
  CUserBlockManager::Instance()->AddMerchToUserBlock(share, name, 1, false, true);
  EXPECT_NE(m.GetActiveIoView(), v) << "the block it stood in for holds a merch: the next tab is shown";
}

INSTANTIATE_TEST_SUITE_P(Blocks, AddUserBlock, ::testing::Values("我的自选", "自选甲"));

class AddUserBlockHeader : public AddUserBlock {};

TEST_P(AddUserBlockHeader, NarrowColumnsAreSpreadAndEveryTitleIsCentred) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 33415, 0);
  mftest::Pump();
  CIoViewAddUserBlock* v = Panel(PaneOf(page)->GetManager());
  ASSERT_NE(v, nullptr);
  CGridCtrlSys& g = v->GetGrid();
  for (int width : {3000, 200}) {
    v->MoveWindow(0, 0, width, 300);
    mftest::Pump();
    ASSERT_GT(g.GetColumnCount(), 1);
    int total = 0;
    for (int i = 0; i < g.GetColumnCount(); ++i) {
      total += g.GetColumnWidth(i);
      EXPECT_EQ(g.GetItemTextFormat(0, i), 0x825u) << i;
    }
    EXPECT_EQ(g.GetColumnWidth(0), 54);
    if (width == 3000) {
      EXPECT_GE(total, width - g.GetColumnCount()) << "narrow columns fill the width";
    } else {
      EXPECT_GT(total, width) << "wide columns keep their widths";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, AddUserBlockHeader, ::testing::Values("我的自选"));

}  // namespace addblockframe
