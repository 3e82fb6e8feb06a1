// The keyboard spirit: its matching and ordering over the data centre's merchs
// and invented entries, its cache and its 60 rows, and the road of a typed
// code in the running frame: keys open it, Enter hands the merch to the
// frame, which selects it; Escape closes it and empties the entry field.
#include <filesystem>
#include <memory>

#include "BarsTestSupport.h"
#include "BindKeySpiritEdit.h"
#include "GoldenImage.h"
#include "Language.h"
#include "KeyBoardDlg.h"
#include "Merch.h"
#include "NoKeySpiritEdit.h"
#include "PinYin.h"
#include "StatusBarEx.h"

using namespace barstest;
using mftest::CIoViewTrend;
using mftest::Pump;

namespace {

class KeyboardSpirit : public BarsFrameTest {
 protected:
  CKeyBoardDlg* OpenByKeys(const std::vector<UINT>& keys) {
    for (UINT k : keys) {
      HWND to = ::GetFocus() ? ::GetFocus() : m_pFrame->m_hWnd;
      if (CWnd* dlg = m_pFrame->GetKeySpiritDlg()) to = static_cast<CKeyBoardDlg*>(dlg)->GetEdit().m_hWnd;
      ::PostMessageW(to, WM_KEYDOWN, k, 1);
      Pump();
    }
    return dynamic_cast<CKeyBoardDlg*>(m_pFrame->GetKeySpiritDlg());
  }
  static CString EditText(CKeyBoardDlg* dlg) {
    CString s;
    dlg->GetEdit().GetWindowText(s);
    return s;
  }
  // Adds the entry to the frame's list and asks for the shared index of the
  // list it makes, as the status bar does; the list's revision.
  uint64_t AddToFrameList(const CHotKey& key) {
    CHotKey added = key;
    m_pFrame->GetHotKeys().Add(added);
    uint64_t revision = 0;
    const CArray<CHotKey, CHotKey&>& keys = m_pFrame->GetHotKeys(revision);
    CKeyBoardDlg::PrepareSharedIndex(keys, 6, revision);
    return revision;
  }
  std::vector<CString> Keys(const CKeyBoardDlg& dlg, const std::vector<int>& found) {
    std::vector<CString> out;
    for (int i : found) out.push_back(dlg.GetCandidates()[i].m_StrKey);
    return out;
  }
};

using HotKeyMatch = KeyboardSpirit;

// A window that takes a spirit's results as a target does: it keeps and deletes them.
class CResultTarget : public CWnd {
 public:
  std::vector<CHotKey> results;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_KEYSPIRIT_CHOSEN) {
      auto* k = reinterpret_cast<CHotKey*>(wp);
      results.push_back(*k);
      delete k;
      return 1;
    }
    return CWnd::WindowProc(msg, wp, lp);
  }
};

TEST_F(HotKeyMatch, OneDigitPutsTheZeroFilledCodeFirstAmongTheStockMarkets) {
  ASSERT_TRUE(StartFrame());
  CArray<CHotKey, CHotKey&> stocks;
  for (INT_PTR i = 0; i < m_pFrame->GetHotKeys().GetSize(); ++i)
    if (m_pFrame->GetHotKeys()[i].m_iParam1 == 1 || m_pFrame->GetHotKeys()[i].m_iParam1 == 1001)
      stocks.Add(m_pFrame->GetHotKeys()[i]);
  CKeyBoardDlg dlg(stocks, m_pFrame, 0);
  for (const CString typed : {u"1", u"000001", u"0001"}) {
    const std::vector<int> found = dlg.FindMatches(typed);
    ASSERT_FALSE(found.empty()) << typed;
    EXPECT_EQ(dlg.GetCandidates()[found[0]].m_StrKey, u"000001") << typed;
    EXPECT_EQ(dlg.GetCandidates()[found[0]].m_iParam1, 1001) << typed;
  }
}

// Five digits are a Hong Kong code: the merch whose code they are leads the
// six-digit codes they fill up with a zero, however the prefixes were cached.
TEST_F(HotKeyMatch, AFiveDigitCodeTypedPutsThatHongKongCodeBeforeTheZeroFilledOnes) {
  ASSERT_TRUE(StartFrame());
  ASSERT_NE(FindMerch(2002, u"00001"), nullptr);
  ASSERT_NE(FindMerch(1001, u"000001"), nullptr);
  for (const bool typedInTurn : {false, true}) {
    CKeyBoardDlg dlg(m_pFrame->GetHotKeys(), m_pFrame, 6);
    if (typedInTurn)
      for (const CString prefix : {u"0", u"00", u"000", u"0000"}) dlg.FindMatches(prefix);
    const std::vector<int> found = dlg.FindMatches(u"00001");
    ASSERT_GE(found.size(), 2u) << typedInTurn;
    EXPECT_EQ(dlg.GetCandidates()[found[0]].m_StrKey, u"00001") << typedInTurn;
    EXPECT_EQ(dlg.GetCandidates()[found[0]].m_iParam1, 2002) << typedInTurn;
    EXPECT_EQ(dlg.GetCandidates()[found[1]].m_StrKey, u"000001") << typedInTurn;
  }
}

// A longer text keeps the order of the kept prefix it was typed through where
// its own order ties (merchs of one code and show order, the commands): the
// prefix's exact ones first; typed at once, or through a prefix that ties
// them too, they stand in candidate order.
TEST_F(HotKeyMatch, TiesOfALongerTextFollowTheKeptPrefixTypedBeforeIt) {
  CArray<CHotKey, CHotKey&> src;
  // clang-format off
  for (CHotKey k : {MakeHotKey(EHKTMerch, u"QQ1", u"ABC甲", u"ABX"),
                    MakeHotKey(EHKTMerch, u"QQ1", u"ABC乙", u"AB"),  // initials exactly "AB"
                    MakeHotKey(EHKTIndex, u"ABC1", u"丙"),
                    MakeHotKey(EHKTIndex, u"AB", u"ABC丁")})         // code exactly "AB"
    src.Add(k);
  struct { std::vector<CString> before; std::vector<int> rows; } const cases[] = {
    {{}, {2, 3, 0, 1}},
    {{u"A"}, {2, 3, 0, 1}},
    {{u"A", u"AB"}, {3, 2, 1, 0}},
    {{u"AB"}, {3, 2, 1, 0}},
  };
  // clang-format on
  for (const auto& c : cases) {
    CKeyBoardDlg dlg(src, nullptr, 6);
    for (const CString& text : c.before) dlg.FindMatches(text);
    EXPECT_EQ(dlg.FindMatches(u"ABC"), c.rows) << c.before.size();
    EXPECT_EQ(dlg.FindMatches(u"ABC", 3), std::vector<int>(c.rows.begin(), c.rows.begin() + 3)) << c.before.size();
  }
}

TEST_F(HotKeyMatch, ResultOrderExactShortCutThenExactMerchsThenCommandsThenMerchsByPlace) {
  CArray<CHotKey, CHotKey&> src;
  // clang-format off
  const CHotKey keys[] = {
    MakeHotKey(EHKTMerch, u"216000", u"东篱制造", u"DLZZ", 0, 1),
    MakeHotKey(EHKTShortCut, u"60", u"六十日均线", {}),
    MakeHotKey(EHKTMerch, u"600160", u"北辰电气", u"BCDQ", 0, 1),
    MakeHotKey(EHKTMerch, u"000060", u"南溪矿业", u"NXKY", 0, 3),
    MakeHotKey(EHKTShortCut, u"608", u"涨幅排名", {}),
    MakeHotKey(EHKTMerch, u"060", u"西岭港口", u"XLGK", 0, 2),
    MakeHotKey(EHKTMerch, u"316000", u"东篱制造二", u"DLZZ", 0, 1),
    MakeHotKey(EHKTMerch, u"216000", u"东篱制造乙", u"DLZZ", 5, 1),
  };
  // clang-format on
  for (CHotKey k : keys) src.Add(k);
  CKeyBoardDlg dlg(src, nullptr, 6);
  const std::vector<int> found = dlg.FindMatches(u"60");
  // the exact short cut, exact merchs (ascending show order), the other
  // command, then merchs by where "60" lies in the code, ties in scan order
  const std::vector<CString> expected = {u"60", u"060", u"000060", u"608", u"600160", u"216000", u"216000", u"316000"};
  ASSERT_EQ(Keys(dlg, found), expected);
  // the two that tie on place, show order and code keep their scan order
  EXPECT_EQ(dlg.GetCandidates()[found[5]].m_iParam1, 0);
  EXPECT_EQ(dlg.GetCandidates()[found[6]].m_iParam1, 5);
}

// Initials typed whole that many merchs share: the shown rows are the first
// of the whole order (show order, then the code that is the text, then
// candidate order), typed at once or letter by letter.
TEST_F(HotKeyMatch, ManyExactMatchesShowTheFirstRowsOfTheWholeOrder) {
  CArray<CHotKey, CHotKey&> src;
  for (int i = 0; i < 150; ++i) {
    CString code;
    code.Format(u"%06d", (i * 7919) % 1000000);
    CHotKey k = MakeHotKey(EHKTMerch, code, u"青禾", u"QHZY", i % 4, 1 + (i * 37) % 5);
    src.Add(k);
  }
  CHotKey named = MakeHotKey(EHKTMerch, u"QHZY", u"青禾", u"QHZY", 0, 3);  // the code is the text
  src.Add(named);
  CKeyBoardDlg whole(src, nullptr, 6);
  std::vector<int> all = whole.FindMatches(u"QHZY");
  ASSERT_EQ(all.size(), 151u);
  all.resize(CKeyBoardDlg::kMaxRows);
  CKeyBoardDlg once(src, nullptr, 6), typed(src, nullptr, 6);
  EXPECT_EQ(once.FindMatches(u"QHZY", CKeyBoardDlg::kMaxRows), all);
  for (const CString text : {u"Q", u"QH", u"QHZ"}) typed.FindMatches(text, CKeyBoardDlg::kMaxRows);
  EXPECT_EQ(typed.FindMatches(u"QHZY", CKeyBoardDlg::kMaxRows), all);
}

TEST_F(HotKeyMatch, LowerCaseInitialsRankByTheirPlaceAsUpperCase) {
  CArray<CHotKey, CHotKey&> src;
  CHotKey a = MakeHotKey(EHKTMerch, u"600001", u"青峰银行", u"qpfy");
  CHotKey b = MakeHotKey(EHKTMerch, u"600002", u"浦峰银行", u"pfyh");
  src.Add(a);
  src.Add(b);
  CKeyBoardDlg dlg(src, nullptr, 6);
  for (const CString typed : {u"pf", u"PF"}) {
    const std::vector<CString> expected = {u"600002", u"600001"};
    EXPECT_EQ(Keys(dlg, dlg.FindMatches(typed)), expected) << typed;
  }
}

// Codes of one length order without regard to case, as CompareNoCase folds
// them (to lower case: "_" before the letters), equal codes in scan order,
// codes past seven characters among them too.
TEST_F(HotKeyMatch, CodesOfOneLengthOrderAsTheNoCaseCompareDoes) {
  CArray<CHotKey, CHotKey&> src;
  for (const CString key : {u"QABCDEFGH2", u"qb1", u"qa1", u"qabcdefgh1", u"Q_1", u"QB1", u"Q1"}) {
    CHotKey k = MakeHotKey(EHKTMerch, key, u"青禾", u"QXZ");
    src.Add(k);
  }
  CKeyBoardDlg dlg(src, nullptr, 6);
  const std::vector<CString> expected = {u"Q1", u"Q_1", u"qa1", u"qb1", u"QB1", u"qabcdefgh1", u"QABCDEFGH2"};
  EXPECT_EQ(Keys(dlg, dlg.FindMatches(u"q")), expected);
  EXPECT_EQ(Keys(dlg, dlg.FindMatches(u"q", 3)), std::vector<CString>(expected.begin(), expected.begin() + 3));
}

// The spirit lists exactly the entries the hot key's own match takes, over
// the market's hot keys and a few odd ones (lower-case codes and initials, a
// command whose initials are never searched, a name typed whole).
TEST_F(HotKeyMatch, ListsExactlyWhatTheHotKeysOwnMatchTakes) {
  ASSERT_TRUE(StartFrame());
  CArray<CHotKey, CHotKey&> src;
  src.Copy(m_pFrame->GetHotKeys());
  // clang-format off
  const CHotKey odd[] = {
    MakeHotKey(EHKTMerch, u"ab601", u"青禾AB", u"qhab"),
    MakeHotKey(EHKTShortCut, u"99", u"六十日均线", u"LSRJX"),
    MakeHotKey(EHKTIndex, u"MACD", u"平滑异同", {}),
    MakeHotKey(EHKTMerch, u"000060", u"南溪矿业", u"NXKY", 0, 3),
  };
  // clang-format on
  for (CHotKey k : odd) src.Add(k);
  for (const CString typed : {u"6", u"60", u"601", u"00006", u"AB", u"ab6", u"Q", u"QHA", u"LSR", u"MAC", u"平滑",
                              u"平滑异同", u"银行", u"X", u"0"}) {
    CKeyBoardDlg dlg(src, nullptr, 6);
    std::vector<int> found = dlg.FindMatches(typed);
    std::sort(found.begin(), found.end());
    CString upper = typed;
    upper.MakeUpper();
    std::vector<int> expected;
    for (INT_PTR i = 0; i < dlg.GetCandidates().GetSize(); ++i) {
      DWORD exact = 0;
      if (dlg.GetCandidates()[i].IsMatchEx(upper, exact)) expected.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(found, expected) << typed;
  }
}

// The list asks only for the rows it shows: they are the first rows of the
// whole order, typed letter by letter or not, over the market's hot keys.
TEST_F(HotKeyMatch, TheShownRowsAreTheFirstOfTheWholeOrder) {
  ASSERT_TRUE(StartFrame());
  for (const CString word : {u"600000", u"000001", u"PF", u"0000", u"60001", u"银行", u"MA"}) {
    CKeyBoardDlg whole(m_pFrame->GetHotKeys(), m_pFrame, 6);
    CKeyBoardDlg typed(m_pFrame->GetHotKeys(), m_pFrame, 6);
    CKeyBoardDlg once(m_pFrame->GetHotKeys(), m_pFrame, 6);
    for (int n = 1; n <= word.GetLength(); ++n) {
      const CString text = word.Left(n);
      std::vector<int> all = whole.FindMatches(text);
      if (all.size() > CKeyBoardDlg::kMaxRows) all.resize(CKeyBoardDlg::kMaxRows);
      EXPECT_EQ(typed.FindMatches(text, CKeyBoardDlg::kMaxRows), all) << text;
    }
    std::vector<int> all = CKeyBoardDlg(m_pFrame->GetHotKeys(), m_pFrame, 6).FindMatches(word);
    if (all.size() > CKeyBoardDlg::kMaxRows) all.resize(CKeyBoardDlg::kMaxRows);
    EXPECT_EQ(once.FindMatches(word, CKeyBoardDlg::kMaxRows), all) << word;
  }
}

TEST_F(HotKeyMatch, OneAndTwoCharacterResultsAreCachedAndReused) {
  ASSERT_TRUE(StartFrame());
  CKeyBoardDlg dlg(m_pFrame->GetHotKeys(), m_pFrame, 6);
  const std::vector<int> one = dlg.FindMatches(u"6");
  const std::vector<int> two = dlg.FindMatches(u"60");
  EXPECT_EQ(dlg.GetCacheSize(), 2u);
  EXPECT_EQ(dlg.FindMatches(u" 6 "), one);
  EXPECT_EQ(dlg.FindMatches(u"60"), two);
  const std::vector<int> longer = dlg.FindMatches(u"60001");
  EXPECT_EQ(dlg.GetCacheSize(), 2u);  // longer texts are not kept
  ASSERT_FALSE(longer.empty());
  for (int i : longer) EXPECT_NE(std::find(two.begin(), two.end(), i), two.end());
  // the Hong Kong certificate whose code is the text leads, then codes that begin with it
  ASSERT_GE(longer.size(), 2u);
  EXPECT_EQ(dlg.GetCandidates()[longer[0]].m_StrKey, u"60001");
  EXPECT_EQ(dlg.GetCandidates()[longer[0]].m_iParam1, 2007);
  EXPECT_EQ(dlg.GetCandidates()[longer[1]].m_StrKey, u"600010");
}

TEST_F(HotKeyMatch, KindsFilterTheCandidates) {
  CArray<CHotKey, CHotKey&> src;
  for (CHotKey k : {MakeHotKey(EHKTMerch, u"600001", u"甲"), MakeHotKey(EHKTShortCut, u"61", u"乙"),
                    MakeHotKey(EHKTIndex, u"MA", u"丙"), MakeHotKey(EHKTBlock, u"6板", u"丁")})
    src.Add(k);
  // clang-format off
  struct { int kind; int count; } const cases[] = {{0, 1}, {1, 1}, {3, 1}, {6, 4}, {9, 4}, {-1, 0}};
  // clang-format on
  for (const auto& c : cases) {
    CKeyBoardDlg dlg(src, nullptr, c.kind);
    EXPECT_EQ(dlg.GetCandidates().GetSize(), c.count) << c.kind;
  }
}

// The spirits over the frame's hot keys share one index and its kept results
// while the list is unchanged; once it is changed through the frame, the next
// spirit takes the list as it is and an open one keeps what it had.
TEST_F(HotKeyMatch, SpiritsShareTheFramesHotKeysUntilTheListChanges) {
  ASSERT_TRUE(StartFrame());
  uint64_t revision = 0;
  const CArray<CHotKey, CHotKey&>& keys = m_pFrame->GetHotKeys(revision);
  ASSERT_NE(revision, 0u);
  const INT_PTR count = keys.GetSize();
  CKeyBoardDlg a(keys, m_pFrame, 6, revision), b(keys, m_pFrame, 6, revision);
  ASSERT_TRUE(a.IsShared());
  EXPECT_EQ(&a.GetCandidates(), &b.GetCandidates());
  const std::vector<int> typed = a.FindMatches(u"60");
  ASSERT_FALSE(typed.empty());
  EXPECT_EQ(b.GetCacheSize(), a.GetCacheSize());  // b takes the rows a kept
  EXPECT_EQ(b.FindMatches(u"60"), typed);
  EXPECT_EQ(CKeyBoardDlg(keys, m_pFrame, 6).FindMatches(u"60"), typed);  // as a spirit of its own finds them
  CKeyBoardDlg merchs(keys, m_pFrame, 0, revision);                      // another kind: its own candidates
  EXPECT_NE(&merchs.GetCandidates(), &a.GetCandidates());
  for (INT_PTR i = 0; i < merchs.GetCandidates().GetSize(); ++i)
    ASSERT_EQ(merchs.GetCandidates()[i].m_eHotKeyType, EHKTMerch);

  // the new list's index asked for before any spirit (as the status bar asks): the spirit finds the new merch in it
  const uint64_t changed = AddToFrameList(MakeHotKey(EHKTMerch, u"609977", u"岚桥新材", u"LQXC", 1));
  EXPECT_NE(changed, revision);
  CKeyBoardDlg c(keys, m_pFrame, 6, changed);
  ASSERT_EQ(c.GetCandidates().GetSize(), count + 1);
  EXPECT_EQ(Keys(c, c.FindMatches(u"609977")), std::vector<CString>{u"609977"});
  EXPECT_EQ(Keys(c, c.FindMatches(u"LQXC")), std::vector<CString>{u"609977"});
  EXPECT_EQ(a.GetCandidates().GetSize(), count);
  EXPECT_EQ(a.FindMatches(u"60"), typed);
}

// The frame's list changed while the index worker has the index of the list
// before yet to begin (held) or in hand: the spirit over the new list lists
// what a spirit of its own copy of it lists, and one opened over the list
// before keeps that list's matches.
TEST_F(HotKeyMatch, AListChangedWhileItsIndexIsMadeGivesTheNewListsMatches) {
  ASSERT_TRUE(StartFrame());
  struct T_Release {
    ~T_Release() { CKeyBoardDlg::HoldIndexWorker(false); }
  } release;
  for (const bool held : {true, false}) {
    CKeyBoardDlg::HoldIndexWorker(held);
    // a new list, its index asked for, then changed again at once
    const CString first = held ? u"609971" : u"609973", then = held ? u"609972" : u"609974";
    const uint64_t before = AddToFrameList(MakeHotKey(EHKTMerch, first, u"岚桥新材", u"LQXC", 1));
    uint64_t now = 0;
    const CArray<CHotKey, CHotKey&>& keys = m_pFrame->GetHotKeys(now);
    ASSERT_EQ(now, before);
    CKeyBoardDlg old(keys, m_pFrame, 6, before);
    const INT_PTR count = keys.GetSize();
    const uint64_t after = AddToFrameList(MakeHotKey(EHKTMerch, then, u"岚桥重工", u"LQZG", 1));
    ASSERT_NE(after, before);
    CKeyBoardDlg spirit(keys, m_pFrame, 6, after);
    CKeyBoardDlg own(keys, m_pFrame, 6);
    ASSERT_EQ(spirit.GetCandidates().GetSize(), count + 1);
    EXPECT_EQ(Keys(spirit, spirit.FindMatches(then)), std::vector<CString>{then}) << held;
    EXPECT_EQ(Keys(spirit, spirit.FindMatches(first)), std::vector<CString>{first}) << held;
    for (const CString word : {u"LQ", u"6", u"60", u"6099", u"岚桥", u"000001"})
      EXPECT_EQ(spirit.FindMatches(word), own.FindMatches(word)) << word << held;
    EXPECT_TRUE(CKeyBoardDlg::IsSharedIndexMade(keys, 6, after)) << held;
    CKeyBoardDlg::HoldIndexWorker(false);
    ASSERT_EQ(old.GetCandidates().GetSize(), count);
    EXPECT_TRUE(old.FindMatches(then).empty()) << held;
    EXPECT_EQ(Keys(old, old.FindMatches(first)), std::vector<CString>{first}) << held;
    CKeyBoardDlg oldOwn(old.GetCandidates(), nullptr, 6);
    for (const CString word : {u"6", u"609", u"LQ"}) EXPECT_EQ(old.FindMatches(word), oldOwn.FindMatches(word)) << word;
  }
}

// Typed into the frame twice: the second spirit takes the first one's index
// and rows (each opening takes the library's indicators anew, which leaves an
// unchanged list as it was) and lists the same rows.
TEST_F(KeyboardSpirit, ASpiritOpenedAgainTakesTheIndexOfTheOneBefore) {
  ASSERT_TRUE(StartFrame());
  m_pFrame->SetFocus();
  CKeyBoardDlg* first = OpenByKeys({'6', '0'});
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->IsShared());
  ASSERT_GT(first->GetCandidates().GetSize(), 0);
  const void* index = &first->GetCandidates();
  first->SetSearchText(u"60");
  const int rows = first->GetList().GetCount();
  ASSERT_GT(rows, 0);
  CString top;
  first->GetList().GetText(0, top);
  m_pFrame->CloseKeySpirit();
  Pump();
  m_pFrame->SetFocus();
  CKeyBoardDlg* second = OpenByKeys({'6'});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(&second->GetCandidates(), index);
  second->SetSearchText(u"60");
  EXPECT_EQ(second->GetList().GetCount(), rows);
  CString again;
  second->GetList().GetText(0, again);
  EXPECT_EQ(again, top);
}

TEST_F(KeyboardSpirit, TypingInTheFrameOpensItAndEnterSelectsTheMerchThroughTheFrame) {
  ASSERT_TRUE(StartFrame());
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  auto* view = static_cast<mftest::CTestView*>(AddView(PaneOf(page), RUNTIME_CLASS(CIoViewTrend), u"分时"));
  ASSERT_NE(view, nullptr);
  m_pFrame->SetFocus();
  CMessageRecorder frameMessages;
  frameMessages.HookWindow(m_pFrame->m_hWnd);

  CKeyBoardDlg* dlg = OpenByKeys({'6'});
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(EditText(dlg), u"6");  // the opening key is the first character
  OpenByKeys({'0', '0', '0', '0', '0'});
  EXPECT_EQ(EditText(dlg), u"600000");
  ASSERT_GT(dlg->GetShownEntries().GetSize(), 0);
  EXPECT_EQ(dlg->GetShownEntries()[0].m_StrKey, u"600000");
  EXPECT_EQ(dlg->GetList().GetCount(), dlg->GetShownEntries().GetSize());
  CString row;
  dlg->GetList().GetText(0, row);
  EXPECT_EQ(row.Left(6), u"600000");

  const size_t before = view->merchs.size();
  OpenByKeys({VK_RETURN});
  // the result went to the frame, the spirit closed and told its parent
  EXPECT_EQ(frameMessages.Count(WM_KEYSPIRIT_CHOSEN), 1u);
  EXPECT_EQ(frameMessages.Count(WM_KEYSPIRIT_CLOSED), 1u);
  EXPECT_EQ(m_pFrame->GetKeySpiritDlg(), nullptr);
  ASSERT_GT(view->merchs.size(), before);
  EXPECT_EQ(view->merchs.back(), FindMerch(1, u"600000"));
  frameMessages.HookWindow(nullptr);
}

TEST_F(KeyboardSpirit, PinyinInitialsTypedInTheFrameListTheMerch) {
  ASSERT_TRUE(StartFrame());
  CMerch* m = FindMerch(1001, u"000001");
  ASSERT_NE(m, nullptr);
  const CString initials = ConvertHZToPY(m->m_StrMerchName);
  ASSERT_GE(initials.GetLength(), 2);
  m_pFrame->SetFocus();
  CKeyBoardDlg* dlg = OpenByKeys({static_cast<UINT>(initials[0]), static_cast<UINT>(initials[1])});
  ASSERT_NE(dlg, nullptr);
  bool listed = false;
  for (INT_PTR i = 0; i < dlg->GetShownEntries().GetSize(); ++i)
    listed = listed || dlg->GetShownEntries()[i].m_StrKey == u"000001";
  EXPECT_TRUE(listed);
}

TEST_F(KeyboardSpirit, SixtyRowsAtMostAndTheSelectionStopsAtBothEnds) {
  ASSERT_TRUE(StartFrame());
  m_pFrame->SetFocus();
  CKeyBoardDlg* dlg = OpenByKeys({'6'});
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetShownEntries().GetSize(), CKeyBoardDlg::kMaxRows);
  EXPECT_EQ(dlg->GetList().GetCount(), CKeyBoardDlg::kMaxRows);
  EXPECT_EQ(dlg->GetList().GetCurSel(), 0);
  dlg->MoveSelection(TRUE);
  EXPECT_EQ(dlg->GetList().GetCurSel(), 0);
  for (int i = 0; i < 70; ++i) dlg->MoveSelection(FALSE);
  EXPECT_EQ(dlg->GetList().GetCurSel(), CKeyBoardDlg::kMaxRows - 1);
  m_pFrame->CloseKeySpirit();
  EXPECT_EQ(m_pFrame->GetKeySpiritDlg(), nullptr);
}

TEST_F(KeyboardSpirit, EscapePostsTheClosingNoticeAndEmptiesTheEntryField) {
  ASSERT_TRUE(StartFrame());
  auto* bar = dynamic_cast<CStatusBarEx*>(&m_pFrame->GetStatusBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->GetEntryField().GetSafeHwnd());
  // a code typed into the entry field first
  bar->GetEntryField().SetWindowText(u"600");
  Pump();
  EXPECT_EQ(m_pFrame->GetKeySpiritDlg(), nullptr);
  CMessageRecorder frameMessages;
  frameMessages.HookWindow(m_pFrame->m_hWnd);
  bar->SendMessage(UM_STATUS_OPEN_SPIRIT);
  auto* dlg = dynamic_cast<CKeyBoardDlg*>(m_pFrame->GetKeySpiritDlg());
  ASSERT_NE(dlg, nullptr);
  // the spirit rises out of the entry field
  CRect field, spirit;
  bar->GetEditRect(field);
  bar->ClientToScreen(&field);
  dlg->GetWindowRect(&spirit);
  EXPECT_EQ(spirit.left, field.left);
  EXPECT_EQ(spirit.bottom, field.bottom);
  dlg->SetSearchText(u"600");
  EXPECT_GT(dlg->GetShownEntries().GetSize(), 0);
  ::PostMessageW(dlg->GetEdit().m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
  Pump();
  EXPECT_EQ(m_pFrame->GetKeySpiritDlg(), nullptr);
  EXPECT_EQ(frameMessages.Count(WM_KEYSPIRIT_CLOSED), 1u);
  EXPECT_EQ(frameMessages.Count(WM_KEYSPIRIT_CHOSEN), 0u);
  CString text;
  bar->GetEntryField().GetWindowText(text);
  EXPECT_TRUE(text.IsEmpty());
  frameMessages.HookWindow(nullptr);
}

TEST_F(KeyboardSpirit, AcceptingPostsACopyTheTargetDeletesAndKeepsTheRowsWhenItStaysOpen) {
  ASSERT_TRUE(StartFrame());
  CResultTarget target;
  ASSERT_TRUE(target.CreateEx(0, u"STATIC", u"目标", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  T_KeySpiritRequest r;
  r.m_rc = CRect(100, 100, 330, 400);
  r.m_pTarget = &target;
  r.m_iKind = 0;
  m_pFrame->ShowKeySpiritEx(r);
  auto* dlg = dynamic_cast<CKeyBoardDlg*>(m_pFrame->GetKeySpiritDlg());
  ASSERT_NE(dlg, nullptr);
  dlg->SetCloseOnAccept(FALSE);
  dlg->SetSearchText(u"60000");
  const INT_PTR rows = dlg->GetShownEntries().GetSize();
  ASSERT_GT(rows, 1);
  dlg->GetList().SetCurSel(1);
  const CString chosen = dlg->GetShownEntries()[1].m_StrKey;
  EXPECT_TRUE(dlg->SendSelectedHotKey());
  Pump();
  ASSERT_EQ(target.results.size(), 1u);
  EXPECT_EQ(target.results[0].m_StrKey, chosen);
  EXPECT_EQ(target.results[0].m_eHotKeyType, EHKTMerch);
  // the edit is cleared without a search: the rows stay, another row can go at once
  EXPECT_TRUE(EditText(dlg).IsEmpty());
  EXPECT_EQ(dlg->GetShownEntries().GetSize(), rows);
  EXPECT_TRUE(dlg->SendSelectedHotKey());
  Pump();
  EXPECT_EQ(target.results.size(), 2u);
  // an empty text lists nothing and delivers nothing
  dlg->SetSearchText(u"  ");
  EXPECT_EQ(dlg->GetList().GetCount(), 0);
  EXPECT_FALSE(dlg->SendSelectedHotKey());
  m_pFrame->CloseKeySpirit();
  target.DestroyWindow();
}

TEST_F(KeyboardSpirit, AResultForAGoneTargetGoesToTheFrameInstead) {
  ASSERT_TRUE(StartFrame());
  // a target whose window went behind its object's back
  const HWND h = ::CreateWindowExW(0, u"STATIC", u"旧", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(h);
  ::DestroyWindow(h);
  CWnd stale;
  stale.m_hWnd = h;
  m_pFrame->SetKeySpiritTarget(&stale, 0);
  auto* dlg = new CKeyBoardDlg(m_pFrame->GetHotKeys(), m_pFrame, 0);
  ASSERT_TRUE(dlg->Create(CKeyBoardDlg::kTemplateId, m_pFrame));
  m_pFrame->AdoptKeySpiritDlg(dlg);
  dlg->SetCloseOnAccept(FALSE);
  dlg->SetSearchText(u"600001");
  ASSERT_GT(dlg->GetShownEntries().GetSize(), 0);
  CMessageRecorder frameMessages;
  frameMessages.HookWindow(m_pFrame->m_hWnd);
  // the result goes to the frame instead, which frees the copy (the leak check sees it)
  EXPECT_TRUE(dlg->SendSelectedHotKey());
  Pump();
  EXPECT_EQ(frameMessages.Count(WM_KEYSPIRIT_CHOSEN), 1u);
  stale.m_hWnd = nullptr;
  m_pFrame->SetKeySpiritTarget(static_cast<CWnd*>(nullptr), 6);
  m_pFrame->CloseKeySpirit();
  EXPECT_EQ(m_pFrame->GetKeySpiritDlg(), nullptr);
}

// ---- the spirit flag edit ----

TEST_F(KeyboardSpirit, FlagEditRecordsTheAllowedFlagOnFocusAndRestoresOnLoss) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 60), nullptr, 0));
  CNoKeySpiritEdit edit, other;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 90, 20), &host, 1));
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(100, 0, 190, 20), &host, 2));
  m_pApp->m_bKeySpiritAllowed = 0;
  EXPECT_FALSE(edit.IsHolding());
  edit.SetFocus();
  EXPECT_TRUE(edit.IsHolding());
  EXPECT_FALSE(edit.GetSavedFlag());
  m_pApp->m_bKeySpiritAllowed = 1;
  other.SetFocus();
  EXPECT_FALSE(edit.IsHolding());
  EXPECT_TRUE(other.IsHolding());
  EXPECT_TRUE(other.GetSavedFlag());
  // no step of the edit changes the application's flag
  EXPECT_EQ(m_pApp->m_bKeySpiritAllowed, 1);
  edit.DestroyWindow();
  other.DestroyWindow();
  host.DestroyWindow();
}

TEST_F(KeyboardSpirit, PictureOfTheListWithMerchsAndACommand) {
  ASSERT_TRUE(StartFrame({MakeHotKey(EHKTShortCut, u"60", u"六十分钟线"), MakeHotKey(EHKTBlock, u"600", u"沪市六百")}));
  m_pFrame->SetFocus();
  CKeyBoardDlg* dlg = OpenByKeys({'6', '0'});
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetShownEntries().GetSize(), CKeyBoardDlg::kMaxRows);
  dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(QtSaveWindowImage(dlg->m_hWnd, (out / "keyboard_spirit.png").u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(out / "keyboard_spirit.png", "term_bars/keyboard-spirit", {16, 200}));
  m_pFrame->CloseKeySpirit();
}

TEST_F(KeyboardSpirit, LanguageChangeRefillsTheListAndOnlyASkinChangeTakesNewColours) {
  ASSERT_TRUE(StartFrame());
  m_pFrame->SetFocus();
  CKeyBoardDlg* dlg = OpenByKeys({'6', '0', '0', '0', '0', '1'});
  ASSERT_NE(dlg, nullptr);
  ASSERT_GT(dlg->GetList().GetCount(), 0);
  dlg->GetList().ResetContent();
  CUiNotifyCenter::GetInistance().SendUiUpdateMsg();
  EXPECT_GT(dlg->GetList().GetCount(), 0);  // searched again from the edit's text
  EXPECT_EQ(dlg->GetShownEntries()[0].m_StrKey, u"600001");
  const CListBoxEx::T_ItemColor* before = dlg->GetList().GetItemColor(0);
  ASSERT_NE(before, nullptr);
  const COLORREF text = before->clrText;
  CUiNotifyCenter::GetInistance().SendSkinUpdateMsg(static_cast<E_SkinFaceUpdate>(1));
  EXPECT_EQ(m_pFrame->GetKeySpiritDlg(), dlg);
  EXPECT_EQ(dlg->GetList().GetItemColor(0)->clrText, text);
  m_pFrame->CloseKeySpirit();
}


// A window that made itself the spirit's target and went (a chooser closed)
// is not touched afterwards: the frame stands in for it (a view going at the
// exit asks the target).
TEST_F(KeyboardSpirit, ATargetWhoseWindowWentLeavesTheFrameAsTarget) {
  ASSERT_TRUE(StartFrame());
  auto chooser = std::make_unique<CWnd>();
  ASSERT_TRUE(chooser->CreateEx(0, AfxRegisterWndClass(0), u"选择品种", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300),
                                m_pFrame, 0));
  m_pFrame->SetKeySpiritTarget(chooser.get(), 0);
  EXPECT_EQ(m_pFrame->GetKeySpiritTargetWnd(), chooser.get());
  chooser->DestroyWindow();
  chooser.reset();
  EXPECT_EQ(m_pFrame->GetKeySpiritTargetWnd(), m_pFrame);
  EXPECT_EQ(m_pFrame->GetKeySpiritTarget(), nullptr);
  EXPECT_EQ(m_pFrame->GetKeySpiritKind(), 6);
}

TEST_F(KeyboardSpirit, ABoundEditOpensItBelowItselfAsTargetOfMerchs) {
  ASSERT_TRUE(StartFrame());
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), u"选股", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300),
                            m_pFrame, 0));
  CBindKeySpiritEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 30), &host, 1200));
  edit.SetFocus();
  ::PostMessageW(edit.m_hWnd, WM_KEYDOWN, '6', 1);
  Pump();
  auto* dlg = dynamic_cast<CKeyBoardDlg*>(m_pFrame->GetKeySpiritDlg());
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(m_pFrame->GetKeySpiritTargetWnd(), &edit);
  EXPECT_EQ(m_pFrame->GetKeySpiritKind(), 0);
  CRect er, sr;
  edit.GetWindowRect(&er);
  dlg->GetWindowRect(&sr);
  EXPECT_EQ(sr.left, er.left);
  EXPECT_EQ(sr.top, er.bottom);
  EXPECT_EQ(sr.Width(), CBindKeySpiritEdit::kSpiritMinWidth);
  for (INT_PTR i = 0; i < dlg->GetCandidates().GetSize(); ++i)
    EXPECT_EQ(dlg->GetCandidates()[i].m_eHotKeyType, EHKTMerch);
  // the focus going into the spirit keeps it open; going elsewhere closes it
  dlg->FocusEdit();
  Pump();
  EXPECT_EQ(m_pFrame->GetKeySpiritDlg(), dlg);
  edit.SetFocus();
  m_pFrame->SetFocus();
  Pump();
  EXPECT_EQ(m_pFrame->GetKeySpiritDlg(), nullptr);
  EXPECT_EQ(m_pFrame->GetKeySpiritTargetWnd(), m_pFrame);
  edit.DestroyWindow();
  host.DestroyWindow();
}

}  // namespace
