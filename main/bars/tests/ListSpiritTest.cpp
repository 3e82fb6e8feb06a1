// The list-style keyboard spirit: what it lists and in which order, its
// limits, and how it delivers and closes beside a driving dialog's edit.
#include "BarsTestSupport.h"
#include "KeyBoardOldDlg.h"
#include "KeySpiritLink.h"

using namespace barstest;
using mftest::Pump;

namespace {

class ListSpirit : public BarsFrameTest {
 protected:
  void SetUp() override {
    BarsFrameTest::SetUp();
    m_savedCursor = {0, 0};
    ::GetCursorPos(&m_savedCursor);
  }
  void TearDown() override {
    ::SetCursorPos(m_savedCursor.x, m_savedCursor.y);
    BarsFrameTest::TearDown();
  }
  std::vector<CString> Shown(const CKeyBoardOldDlg& dlg) {
    std::vector<CString> out;
    for (INT_PTR i = 0; i < dlg.GetShownEntries().GetSize(); ++i) out.push_back(dlg.GetShownEntries()[i].m_StrKey);
    return out;
  }
  // The frame's list-style spirit for a target, kind 0, beside a rectangle.
  CKeyBoardOldDlg* Open(CWnd* pTarget) {
    T_KeySpiritRequest r;
    r.m_rc = CRect(200, 200, 380, 420);
    r.m_pTarget = pTarget;
    r.m_iKind = 0;
    m_pFrame->ShowOldKeySpirit(r);
    return dynamic_cast<CKeyBoardOldDlg*>(m_pFrame->GetOldKeySpiritDlg());
  }
  POINT m_savedCursor{};
};

// The driving dialog stand-in: a window that takes the results and deletes them.
class CDrivingWindow : public CWnd {
 public:
  std::vector<CString> chosen;
  int closed = 0;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_KEYSPIRIT_CHOSEN) {
      auto* k = reinterpret_cast<CHotKey*>(wp);
      chosen.push_back(k->m_StrKey);
      delete k;
      return 1;
    }
    if (msg == WM_KEYSPIRIT_CLOSED) ++closed;
    return CWnd::WindowProc(msg, wp, lp);
  }
};

TEST_F(ListSpirit, DigitsListExactEntriesFirstThenMerchsByPlaceWithoutLeadingZeros) {
  CArray<CHotKey, CHotKey&> src;
  // clang-format off
  const CHotKey keys[] = {
    MakeHotKey(EHKTMerch, u"003120", u"河谷材料"),
    MakeHotKey(EHKTIndex, u"12", u"十二日线"),
    MakeHotKey(EHKTMerch, u"000012", u"山岚电力", {}, 0, 2),
    MakeHotKey(EHKTIndex, u"M12", u"均线十二"),      // not exact: not listed for digits
    MakeHotKey(EHKTMerch, u"601200", u"云杉航运"),
    MakeHotKey(EHKTShortCut, u"12", u"十二"),        // commands and blocks never
    MakeHotKey(EHKTBlock, u"12", u"十二板块"),
    MakeHotKey(EHKTMerch, u"612000", u"松涛传媒"),
    MakeHotKey(EHKTMerch, u"120", u"石泉食品"),
  };
  // clang-format on
  for (CHotKey k : keys) src.Add(k);
  CKeyBoardOldDlg dlg(src, nullptr);
  dlg.SetCloseAfterDeliver(FALSE);
  dlg.SetSearchText(u"12");
  // exact ones in ascending show order; then "12" in the codes without their
  // leading zeros: 120 at 0, 3120 and 612000 at 1 (by the rest, "30" < "6000"), 601200 at 2
  const std::vector<CString> expected = {u"12", u"000012", u"120", u"003120", u"612000", u"601200"};
  EXPECT_EQ(Shown(dlg), expected);
}

TEST_F(ListSpirit, LettersListIndicatorsByPlaceThenMerchs) {
  CArray<CHotKey, CHotKey&> src;
  for (CHotKey k : {MakeHotKey(EHKTMerch, u"600001", u"甲", u"KDBC"), MakeHotKey(EHKTIndex, u"XKDJ", u"随机"),
                    MakeHotKey(EHKTIndex, u"KDJ", u"随机指标"), MakeHotKey(EHKTIndex, u"KD", u"快慢")})
    src.Add(k);
  CKeyBoardOldDlg dlg(src, nullptr);
  dlg.SetCloseAfterDeliver(FALSE);
  dlg.SetSearchText(u"kd");
  const std::vector<CString> expected = {u"KD", u"KDJ", u"XKDJ", u"600001"};
  EXPECT_EQ(Shown(dlg), expected);
}

TEST_F(ListSpirit, EqualRecordsAreListedOnce) {
  CArray<CHotKey, CHotKey&> src;
  // the same code in two markets: same place, show order and rest text
  for (CHotKey k : {MakeHotKey(EHKTMerch, u"600001", u"甲", {}, 0), MakeHotKey(EHKTMerch, u"600001", u"乙", {}, 5),
                    MakeHotKey(EHKTMerch, u"600002", u"丙", {}, 0)})
    src.Add(k);
  CKeyBoardOldDlg dlg(src, nullptr);
  dlg.SetCloseAfterDeliver(FALSE);
  dlg.SetSearchText(u"6000");
  ASSERT_EQ(dlg.GetShownEntries().GetSize(), 2);
  EXPECT_EQ(dlg.GetShownEntries()[0].m_StrName, u"甲");
}

TEST_F(ListSpirit, HoldsTwoHundredAndOneShowsSixty) {
  ASSERT_TRUE(StartFrame());
  CDrivingWindow driver;
  ASSERT_TRUE(driver.CreateEx(0, u"STATIC", u"选股", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  CKeyBoardOldDlg* dlg = Open(&driver);
  ASSERT_NE(dlg, nullptr);
  EXPECT_FALSE(dlg->IsWindowVisible() && ::GetActiveWindow() == dlg->m_hWnd);  // shown without activation
  dlg->SetSearchText(u"0");                                                    // every stock code holds a 0
  EXPECT_EQ(dlg->GetShownEntries().GetSize(), CKeyBoardOldDlg::kMaxHeld + 1);
  EXPECT_EQ(dlg->GetList().GetCount(), CKeyBoardOldDlg::kMaxRows);
  // blanks only empty the list and keep it open; an empty text closes it
  dlg->SetSearchText(u"   ");
  EXPECT_EQ(dlg->GetList().GetCount(), 0);
  EXPECT_EQ(m_pFrame->GetOldKeySpiritDlg(), dlg);
  dlg->SetSearchText(u"");
  Pump();
  EXPECT_EQ(m_pFrame->GetOldKeySpiritDlg(), nullptr);
  EXPECT_EQ(driver.closed, 1);
  driver.DestroyWindow();
}

TEST_F(ListSpirit, DeliveryClosesEvenWithTheMouseOverIt) {
  ASSERT_TRUE(StartFrame());
  CDrivingWindow driver;
  ASSERT_TRUE(driver.CreateEx(0, u"STATIC", u"预警", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  // clang-format off
  struct { const char* how; UINT msg; } const roads[] = {
    {"enter", WM_KEYDOWN}, {"double click", WM_LBUTTONDBLCLK}, {"deliver message", UM_OLDSPIRIT_DELIVER},
  };
  // clang-format on
  for (const auto& road : roads) {
    CKeyBoardOldDlg* dlg = Open(&driver);
    ASSERT_NE(dlg, nullptr) << road.how;
    dlg->SetSearchText(u"600001");
    ASSERT_GT(dlg->GetShownEntries().GetSize(), 0) << road.how;
    CRect rc;
    dlg->GetWindowRect(&rc);
    ::SetCursorPos(rc.CenterPoint().x, rc.CenterPoint().y);
    MSG m{};
    m.hwnd = dlg->GetList().m_hWnd;
    m.message = road.msg;
    m.wParam = road.msg == WM_KEYDOWN ? WPARAM(VK_RETURN) : 0;
    if (road.msg == UM_OLDSPIRIT_DELIVER)
      dlg->SendMessage(UM_OLDSPIRIT_DELIVER);
    else
      EXPECT_TRUE(dlg->PreTranslateMessage(&m)) << road.how;
    Pump();
    EXPECT_EQ(m_pFrame->GetOldKeySpiritDlg(), nullptr) << road.how;
    ASSERT_FALSE(driver.chosen.empty()) << road.how;
    EXPECT_EQ(driver.chosen.back(), u"600001") << road.how;
  }
  EXPECT_EQ(driver.chosen.size(), 3u);
  EXPECT_EQ(driver.closed, 3);
  driver.DestroyWindow();
}

TEST_F(ListSpirit, DeactivationWaitsWhileTheMouseIsOverItAndTheFrameClosesItOnce) {
  ASSERT_TRUE(StartFrame());
  CDrivingWindow driver;
  ASSERT_TRUE(driver.CreateEx(0, u"STATIC", u"盈亏", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  CKeyBoardOldDlg* dlg = Open(&driver);
  ASSERT_NE(dlg, nullptr);
  dlg->SetSearchText(u"6000");
  CRect rc;
  dlg->GetWindowRect(&rc);
  ::SetCursorPos(rc.CenterPoint().x, rc.CenterPoint().y);
  dlg->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
  Pump();
  EXPECT_EQ(m_pFrame->GetOldKeySpiritDlg(), dlg);  // a click on it is under way
  ::SetCursorPos(rc.right + 50, rc.bottom + 50);
  dlg->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
  Pump();
  EXPECT_EQ(m_pFrame->GetOldKeySpiritDlg(), nullptr);
  // the frame's close of a live one, with the mouse over it, ends it once (the leak check sees a double delete)
  dlg = Open(&driver);
  ASSERT_NE(dlg, nullptr);
  dlg->GetWindowRect(&rc);
  ::SetCursorPos(rc.CenterPoint().x, rc.CenterPoint().y);
  const HWND h = dlg->m_hWnd;
  m_pFrame->CloseOldKeySpirit();
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_EQ(m_pFrame->GetOldKeySpiritDlg(), nullptr);
  Pump();
  EXPECT_EQ(driver.closed, 2);
  driver.DestroyWindow();
}

TEST_F(ListSpirit, KeysWhileItHasTheFocusAreSwallowed) {
  CArray<CHotKey, CHotKey&> src;
  for (CHotKey k : {MakeHotKey(EHKTMerch, u"600001", u"甲"), MakeHotKey(EHKTMerch, u"600002", u"乙")}) src.Add(k);
  auto* dlg = new CKeyBoardOldDlg(src, nullptr);
  ASSERT_TRUE(dlg->Create(CKeyBoardOldDlg::kTemplateId, nullptr));
  dlg->SetSearchText(u"600");
  ASSERT_EQ(dlg->GetList().GetCount(), 2);
  // clang-format off
  struct { UINT vk; int sel; } const keys[] = {{VK_DOWN, 1}, {VK_DOWN, 1}, {'A', 1}, {VK_UP, 0}, {VK_UP, 0}};
  // clang-format on
  for (const auto& k : keys) {
    MSG m{};
    m.hwnd = dlg->GetList().m_hWnd;
    m.message = WM_KEYDOWN;
    m.wParam = k.vk;
    EXPECT_TRUE(dlg->PreTranslateMessage(&m));
    EXPECT_EQ(dlg->GetList().GetCurSel(), k.sel) << k.vk;
  }
  dlg->DestroyWindow();  // deletes itself
}

}  // namespace
