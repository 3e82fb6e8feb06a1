// The membership window over the real data centre: opened by the frame's
// command, it lists the blocks of the active view's merch and follows the
// active view through its poll; the follow check box freezes it.
#include <functional>

#include "BlockConfig.h"
#include "DlgBelongBlock.h"
#include "Merch.h"
#include "SelectionTestSupport.h"

using mftest::CTestView;

namespace {

class BelongBlock : public seltest::SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    CBlockConfig* blocks = CBlockConfig::Instance();
    blocks->Clear();
    CArray<CMerch*, CMerch*> both, first;
    both.Add(Merch(0));
    both.Add(Merch(1));
    first.Add(Merch(0));
    ASSERT_TRUE(blocks->AddCollection(9101, u"行业板块"));
    ASSERT_TRUE(blocks->AddBlock(9101, 9201, u"远洋航运", CBlockInfo::EBTNormal, both));
    ASSERT_TRUE(blocks->AddBlock(9101, 9202, u"青松电子", CBlockInfo::EBTNormal, first));
    ASSERT_TRUE(blocks->AddCollection(9102, u"概念板块"));
    // the same name in another collection: one row
    ASSERT_TRUE(blocks->AddBlock(9102, 9203, u"远洋航运", CBlockInfo::EBTNormal, both));
    ASSERT_TRUE(blocks->AddCollection(9103, u"市场分类", false, true));
    ASSERT_TRUE(blocks->AddBlock(9103, 9204, u"沪深A股", CBlockInfo::EBTMarketClass, both));
    blocks->Done();
  }
  void TearDown() override {
    for (CDlgBelongBlock* w : OpenWindows()) w->SendMessage(WM_CLOSE);
    mftest::Pump(20);
    CBlockConfig::Instance()->Clear();
    SelectionTest::TearDown();
  }
  // The membership windows open now.
  static std::vector<CDlgBelongBlock*> OpenWindows() {
    std::vector<CDlgBelongBlock*> out;
    ::EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
          if (auto* d = dynamic_cast<CDlgBelongBlock*>(CWnd::FromHandlePermanent(h)))
            reinterpret_cast<std::vector<CDlgBelongBlock*>*>(p)->push_back(d);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
  }
  CDlgBelongBlock* Open() {
    auto all = OpenWindows();
    return all.empty() ? nullptr : all[0];
  }
  static std::vector<std::string> Rows(CDlgBelongBlock& d) {
    std::vector<std::string> out;
    CListCtrl& l = d.GetList();
    for (int r = 0; r < l.GetItemCount(); ++r)
      out.push_back(qtstr::ToUtf8(l.GetItemText(r, 0)) + "|" + qtstr::ToUtf8(l.GetItemText(r, 1)) + "|" +
                    qtstr::ToUtf8(l.GetItemText(r, 2)));
    return out;
  }
  // Rows as the list shows them (in the current script).
  static std::vector<std::string> Shown(std::initializer_list<const char16_t*> rows) {
    std::vector<std::string> out;
    for (const char16_t* r : rows) out.push_back(qtstr::ToUtf8(seltest::Said(r)));
    return out;
  }
  bool WaitFor(const std::function<bool()>& f) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          return f();
        },
        30000);
  }
};

TEST_F(BelongBlock, TheCommandListsTheActiveMerchsBlocksOnceAndFollowsTheView) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CTestView* view = AddView(PaneOf(page), RUNTIME_CLASS(CTestView));
  ASSERT_NE(view, nullptr);
  view->OnVDataMerchChanged(Merch(0)->m_iMarketId, Merch(0)->m_StrMerchCode, Merch(0));
  ASSERT_EQ(m_pFrame->GetActiveIoView(), view);

  m_pFrame->SendMessage(WM_COMMAND, 35141, 0);
  mftest::Pump(20);
  ASSERT_EQ(OpenWindows().size(), 1u);
  CDlgBelongBlock* dlg = Open();
  const HWND h = dlg->m_hWnd;
  EXPECT_EQ(dlg->GetShownMerch(), Merch(0));
  EXPECT_EQ(Rows(*dlg), Shown({u"远洋航运|行业板块|2", u"青松电子|行业板块|1"}));
  SavePicture(*dlg, "belong-block.png");

  // a second command brings the same window up
  m_pFrame->SendMessage(WM_COMMAND, 35141, 0);
  EXPECT_EQ(OpenWindows(), std::vector<CDlgBelongBlock*>{dlg});

  // the view turns to another merch: the poll follows
  view->OnVDataMerchChanged(Merch(1)->m_iMarketId, Merch(1)->m_StrMerchCode, Merch(1));
  ASSERT_TRUE(WaitFor([&] { return dlg->GetShownMerch() == Merch(1); }));
  EXPECT_EQ(Rows(*dlg), Shown({u"远洋航运|行业板块|2"}));

  // frozen: the list keeps the last merch
  dlg->CheckDlgButton(CDlgBelongBlock::kIdFollow, BST_UNCHECKED);
  seltest::Click(dlg->m_hWnd, CDlgBelongBlock::kIdFollow);
  view->OnVDataMerchChanged(Merch(0)->m_iMarketId, Merch(0)->m_StrMerchCode, Merch(0));
  dlg->SendMessage(CDlgBelongBlock::kMsgRefresh);
  EXPECT_EQ(dlg->GetShownMerch(), Merch(1));

  // following again: within the poll
  dlg->CheckDlgButton(CDlgBelongBlock::kIdFollow, BST_CHECKED);
  seltest::Click(dlg->m_hWnd, CDlgBelongBlock::kIdFollow);
  ASSERT_TRUE(WaitFor([&] { return dlg->GetShownMerch() == Merch(0); }));

  // a view without merch: the no-merch state
  view->m_pMerchXml = nullptr;
  ASSERT_TRUE(WaitFor([&] { return dlg->GetShownMerch() == nullptr; }));
  EXPECT_TRUE(Rows(*dlg).empty());
  CString title;
  dlg->GetWindowText(title);
  EXPECT_EQ(title, seltest::Said(u"该视图还没有关注商品"));
  SavePicture(*dlg, "belong-block-no-merch.png");

  // closing while the poll runs: the window goes and nothing arrives after
  dlg->SendMessage(WM_CLOSE);
  mftest::Pump(20);
  EXPECT_FALSE(::IsWindow(h));
  m_pFrame->SendMessage(WM_COMMAND, 35141, 0);
  mftest::Pump(20);
  EXPECT_EQ(OpenWindows().size(), 1u) << "the slot was cleared, so the command opens a new window";
}

}  // namespace
