/*
 * Checks a table of 51 hot-key entries: a key text or function key must find its entry, and
 * running the entry must ask the main frame for the expected thing. The actions take no arguments
 * and reach the frame through the global pointer set with SetAbsMainFrame, so the fixture installs
 * a recording frame there and compares the strings it collects. Effects sent to the frame window
 * are read from the message queue instead. The last two tests swap the process-wide web and
 * formula hooks, which decide what is listed, and put them back.
 */
#include "HotKeyActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AbsMainFrame.h"
#include "BlockConfig.h"
#include "FormulaHooks.h"
#include "WebHooks.h"
#include "TextCoding.h"

namespace {

// A main frame that writes down what the actions ask of it.
class CRecordingFrame : public CAbsMainFrame {
 public:
  std::vector<std::string> calls;
  bool topToolBar = true;
  // Null by default, so an action that posts to the window has no target; the heavy-holding test
  // puts a real window here.
  HWND window = nullptr;

  HWND GetFrameWindow() override { return window; }
  BOOL ShowTimeSaleView() override { return Note("ShowTimeSaleView"); }
  BOOL ShowIoViewForCurrentMerch(int id, int page) override {
    return Note("ShowIoViewForCurrentMerch(" + std::to_string(id) + "," + std::to_string(page) + ")");
  }
  void ShowMerchByCode(int market, const CString& code, int id) override {
    Note("ShowMerchByCode(" + std::to_string(market) + "," + _Unicode2MultiChar(code.GetString(), 65001) + "," +
         std::to_string(id) + ")");
  }
  // Notes only whether a view was passed. The table expects the bare name for "05", so that action
  // must pass null.
  BOOL SwitchChartPage(CWnd* view) override { return Note(view ? "SwitchChartPage(view)" : "SwitchChartPage"); }
  BOOL SetF9MaxView(CWnd* view) override { return Note(view ? "SetF9MaxView(view)" : "SetF9MaxView"); }
  void SwitchKLinePeriod(int c) override { Note("SwitchKLinePeriod(" + std::to_string(c) + ")"); }
  void OpenMarketReport(int m, int s, int u) override { Note("Market(" + Args(m, s, u) + ")"); }
  void OpenBlockReport(int b, int s, int u) override { Note("Block(" + Args(b, s, u) + ")"); }
  void OpenBourseNotice(int e) override { Note("Notice(" + std::to_string(e) + ")"); }
  void LoadNewsUrl() override { Note("LoadNewsUrl"); }
  bool HasTopToolBar() override { return topToolBar; }
  BOOL OpenPgfPageByName(const CString& name, const CString& second, int a, int b, int c) override {
    return Note("Page(" + _Unicode2MultiChar(name.GetString(), 65001) + "," +
                _Unicode2MultiChar(second.GetString(), 65001) + "," + Args(a, b, c) + ")");
  }
  void ShowNotePadDlg(int t) override { Note("NotePad(" + std::to_string(t) + ")"); }
  void ShowReportRankForBlock(int b) override { Note("Rank(" + std::to_string(b) + ")"); }

 private:
  // Answers TRUE for each call it notes, so the BOOL overrides that return its result report
  // success to the actions.
  BOOL Note(const std::string& s) {
    calls.push_back(s);
    return TRUE;
  }
  static std::string Args(int a, int b, int c) {
    return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c);
  }
};

class HotKeyActionsTest : public ::testing::Test {
 protected:
  // The global holds a pointer into this fixture, so TearDown must clear it before the frame
  // member is destroyed.
  void SetUp() override { SetAbsMainFrame(&frame); }
  void TearDown() override { SetAbsMainFrame(nullptr); }
  // Runs one entry and returns what it asked of the frame.
  std::vector<std::string> Run(const char16_t* key) {
    frame.calls.clear();
    const T_HotKeyAction* e = FindHotKeyActionByKey(key);
    // A failure here does not leave the function, so the null test below is still needed before
    // the call.
    EXPECT_NE(e, nullptr);
    if (e) e->m_pfnAction();
    return frame.calls;
  }
  CRecordingFrame frame;
};

TEST_F(HotKeyActionsTest, EveryEntryRunsItsAction) {
  // The block for "80" comes from the configuration at run time; the other expected ids are fixed.
  const std::string rank80 =
      "Rank(" + std::to_string(CBlockConfig::Instance()->GetDefaultMarketlClassBlockPseudoId()) + ")";
  struct Case {
    const char16_t* key;
    int vk;
    std::string call;  // empty: nothing
  };
  // clang-format off
  const Case kCases[] = {
    {u"01", VK_F1, "ShowTimeSaleView"}, {u"02", VK_F2, "ShowIoViewForCurrentMerch(33373,0)"},
    {u"03", VK_F3, "ShowMerchByCode(0,000001,33351)"}, {u"04", VK_F4, "ShowMerchByCode(1000,399001,33351)"},
    {u"05", VK_F5, "SwitchChartPage"}, {u"06", VK_F6, "Page(自选股,,0,0,0)"}, {u"07", VK_F7, "SetF9MaxView"},
    {u"08", VK_F8, "SwitchKLinePeriod(-1)"}, {u"10", VK_F10, ""}, {u"11", VK_F11, "Page(新闻资讯,,0,0,0)"}, {u"12", VK_F12, ""},
    {u"1", -1, "Market(1,-1,0)"}, {u"2", -1, "Market(2,-1,0)"}, {u"3", -1, "Market(1001,-1,0)"},
    {u"4", -1, "Market(1002,-1,0)"}, {u"5", -1, "Market(5,-1,0)"}, {u"6", -1, "Market(1006,-1,0)"},
    {u"7", -1, "Block(2000,-1,0)"}, {u"8", -1, "Block(2007,-1,0)"}, {u"9", -1, "Market(1004,-1,0)"},
    {u"15", -1, "Block(2010,-1,0)"}, {u"17", -1, "NotePad(0)"}, {u"18", -1, "NotePad(1)"}, {u"36", -1, ""},
    {u"60", -1, "Block(2000,0,0)"}, {u"61", -1, "Market(1,0,0)"}, {u"62", -1, "Market(2,0,0)"},
    {u"63", -1, "Market(1001,0,0)"}, {u"64", -1, "Market(1002,0,0)"}, {u"65", -1, "Market(5,0,0)"},
    {u"66", -1, "Market(1006,0,0)"}, {u"67", -1, "Block(2000,0,0)"}, {u"68", -1, "Block(2007,0,0)"},
    {u"69", -1, "Market(1004,0,0)"}, {u"611", -1, "Block(2010,0,0)"}, {u"612", -1, "Market(1008,0,0)"},
    {u"71", -1, "Notice(0)"}, {u"72", -1, "Notice(1)"}, {u"73", -1, "Notice(2)"}, {u"74", -1, "LoadNewsUrl"},
    {u"80", -1, rank80}, {u"81", -1, "Rank(2003)"}, {u"82", -1, "Rank(2001)"}, {u"83", -1, "Rank(2004)"},
    {u"84", -1, "Rank(2012)"}, {u"85", -1, "Rank(2018)"}, {u"86", -1, "Rank(2019)"}, {u"88", -1, "Rank(2007)"},
    {u"89", -1, "Rank(2005)"}, {u"811", -1, "Rank(2010)"}, {u"812", -1, "Rank(2006)"},
  };
  // clang-format on
  ASSERT_EQ(std::size(kCases), static_cast<size_t>(GetHotKeyActionCount()));
  // Case i is compared with table entry i, so a new entry must be added to the cases at the same
  // position. Entry 11, for example, must have key "1", code -1 and the single call
  // "Market(1,-1,0)".
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    const T_HotKeyAction* e = GetHotKeyAction(static_cast<int>(i));
    EXPECT_EQ(e->m_StrKey, CString(c.key)) << i;
    EXPECT_EQ(e->m_iKeyCode, c.vk) << i;
    std::vector<std::string> calls = Run(c.key);
    EXPECT_EQ(calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call}) << i;
  }
  EXPECT_EQ(GetHotKeyAction(24)->m_StrName, GetHotKeyAction(31)->m_StrName);  // "60" and "67"
}

TEST_F(HotKeyActionsTest, FunctionKeysRunOrPassOn) {
  frame.calls.clear();
  // The result tells whether the key has an entry, not whether its action did something: F9 has no
  // entry and gives false, while F10 and F12 give true with nothing recorded.
  EXPECT_FALSE(RunHotKeyAction(VK_F9));
  EXPECT_EQ(FindHotKeyActionByVirtualKey(VK_F9), nullptr);
  for (int vk : {VK_F10, VK_F12}) EXPECT_TRUE(RunHotKeyAction(vk)) << vk;  // consumed
  EXPECT_TRUE(frame.calls.empty());
  EXPECT_TRUE(RunHotKeyAction(VK_F11));
  EXPECT_EQ(frame.calls, std::vector<std::string>{"Page(新闻资讯,,0,0,0)"});
  frame.calls.clear();
  EXPECT_TRUE(RunHotKeyAction(VK_F3));
  EXPECT_EQ(frame.calls, std::vector<std::string>{"ShowMerchByCode(0,000001,33351)"});
  EXPECT_EQ(FindHotKeyActionByVirtualKey(-1), GetHotKeyAction(11));  // the first entry without a function key
}

TEST_F(HotKeyActionsTest, KeyTextsMatchWhole) {
  EXPECT_EQ(FindHotKeyActionByKey(u"1"), GetHotKeyAction(11));
  EXPECT_EQ(FindHotKeyActionByKey(u"01"), GetHotKeyAction(0));
  // The beginning of a key is no match, and the trailing space in the next text is not trimmed.
  EXPECT_EQ(FindHotKeyActionByKey(u"0"), nullptr);
  EXPECT_EQ(FindHotKeyActionByKey(u"81 "), nullptr);
}

TEST_F(HotKeyActionsTest, FavouritesNeedTheTopToolBar) {
  frame.topToolBar = false;
  // With the tool bar this entry records "Page(自选股,,0,0,0)"; without it no page is requested.
  EXPECT_TRUE(Run(u"06").empty());
}

TEST_F(HotKeyActionsTest, HeavyHoldingIsPostedToTheMainWindow) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"QtTestHotKeyFrame";
  RegisterClassExW(&wc);  // a second registration in one process fails harmlessly
  frame.window = CreateWindowExW(0, u"QtTestHotKeyFrame", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(frame.window, nullptr);
  EXPECT_TRUE(Run(u"36").empty());
  MSG msg{};
  // The action's effect is a posted WM_COMMAND, not a recorded call. PM_REMOVE takes it off the
  // queue; left there, 46074 would be found again by the second peek, which expects 3000.
  ASSERT_TRUE(PeekMessageW(&msg, frame.window, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 46074u);
  EXPECT_EQ(msg.lParam, 0);
  // F12 with no trade program chosen: the terminal's own trading panel
  EXPECT_TRUE(RunHotKeyAction(VK_F12));
  ASSERT_TRUE(PeekMessageW(&msg, frame.window, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3000u);
  DestroyWindow(frame.window);
}

TEST(HotKeyActionsNoFrame, ActionsDoNothingWithoutAFrame) {
  SetAbsMainFrame(nullptr);
  // The loop has no expectation of its own: each action just has to return without using the null
  // frame. F1 still counts as handled afterwards, because its entry is found.
  for (int i = 0; i < GetHotKeyActionCount(); ++i) GetHotKeyAction(i)->m_pfnAction();
  EXPECT_TRUE(RunHotKeyAction(VK_F1));
}

// The list test needs only the non-null addresses of these three functions; it does not run the
// actions.
void NoteHook() {}
long RankHook(long) { return 0; }
void NotePadHook(int, const CGmtTime*, CIoViewBase*) {}

TEST(HotKeyActionsList, EntriesWhoseLibraryIsNotLoadedAreNotOffered) {
  // The hooks are global to the process, so the current ones are kept and restored for the tests
  // that follow.
  const T_WebHooks webBefore = GetWebHooks();
  const T_FormulaHooks formulaBefore = GetFormulaHooks();
  SetWebHooks(T_WebHooks{});
  SetFormulaHooks(T_FormulaHooks{});
  CArray<CHotKey, CHotKey&> keys;
  AppendHotKeyActionHotKeys(keys);
  std::vector<std::string> listed;
  for (INT_PTR i = 0; i < keys.GetSize(); ++i) listed.push_back(_Unicode2MultiChar(keys[i].m_StrKey.GetString(), 65001));
  for (const char* gone : {"10", "17", "18", "80", "81", "812"})
    EXPECT_EQ(std::count(listed.begin(), listed.end(), gone), 0) << gone;
  // Three entries depend on the web hooks ("10", "17", "18") and eleven on the formula hooks ("80"
  // to "812"), so 51 - 14 = 37 remain.
  EXPECT_EQ(keys.GetSize(), 51 - 14);
  SetWebHooks(webBefore);
  SetFormulaHooks(formulaBefore);
}

TEST(HotKeyActionsList, KeyboardSpiritEntriesKeepTableOrder) {
  const T_WebHooks webBefore = GetWebHooks();
  const T_FormulaHooks formulaBefore = GetFormulaHooks();
  T_WebHooks web = webBefore;
  web.pfnWebF10 = &NoteHook;
  web.pfnShowNotePad = &NotePadHook;
  SetWebHooks(web);
  T_FormulaHooks formula = formulaBefore;
  formula.pfnShowReportRank = &RankHook;
  SetFormulaHooks(formula);
  CArray<CHotKey, CHotKey&> keys;
  AppendHotKeyActionHotKeys(keys);
  // Restored before the first fatal check, because a failed ASSERT_EQ leaves the test at once and
  // the stub hooks would stay installed.
  SetWebHooks(webBefore);
  SetFormulaHooks(formulaBefore);
  ASSERT_EQ(keys.GetSize(), 51);
  EXPECT_EQ(keys[0].m_StrKey, CString(u"01"));
  EXPECT_EQ(keys[0].m_StrName, CString(u"分笔成交明细"));
  EXPECT_EQ(keys[0].m_eHotKeyType, EHKTShortCut);
  EXPECT_EQ(keys[50].m_StrParam1, CString(u"812"));
  EXPECT_EQ(keys[50].m_iParam3, -1);
}

}  // namespace
