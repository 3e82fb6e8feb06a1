// Creation, the private messages and the timers of the main frame.
#include <filesystem>
#include <fstream>

#include "AbsCenterManager.h"
#include "CalchubHarness.h"
#include "MainFrameHelpers.h"
#include "MainFrameTestSupport.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "Shell.h"

using namespace mftest;

namespace {

// Box texts in the order they were raised. The list outlives a single test, so the counts checked
// below hold only because SetUp empties it.
std::vector<std::u16string> g_messagePrompts;
int RecordMessagePrompt(const CString& text, const CString&, UINT, int) {
  g_messagePrompts.emplace_back(text.GetString());
  // Answering at once lets the code that raised the box run on with no one there to press a
  // button.
  return IDOK;
}

class FrameMessages : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    g_messagePrompts.clear();
    SetMessageBoxFront(RecordMessagePrompt);
  }
};

// A listener of the data centre that lists the merchs whose price it is told.
class CPriceListener : public calchubtest::CEveryMerchListener {
 public:
  std::vector<CMerch*> prices;
  std::vector<CMerch*> level2;
  void OnVDataRealtimePriceUpdate(CMerch* p) override { prices.push_back(p); }
  void OnVDataRealtimeLevel2Update(CMerch* p) override { level2.push_back(p); }
};

TEST_F(FrameMessages, CreationNeedsTheDataCentre) {
  // Both attempts use the same document, so a creation that failed for want of the data centre
  // must leave nothing behind that blocks the next one.
  m_pDoc->m_pAbsCenterManager = nullptr;
  EXPECT_FALSE(CreateFrame());
  m_pDoc->m_pAbsCenterManager = &m_pHarness->Center();
  ASSERT_TRUE(CreateFrame());
  EXPECT_TRUE(m_pFrame->GetStatusBar().GetSafeHwnd());
  EXPECT_TRUE(m_pFrame->HasTopToolBar());
  EXPECT_EQ(m_pFrame->GetKeySpiritTargetWnd(), m_pFrame);
  EXPECT_EQ(m_pFrame->GetKeySpiritKind(), 6);
  // loading the menu images again leaves one set
  m_pFrame->LoadMainMenuImages();
  EXPECT_EQ(m_pFrame->GetMenuImageCount(), 19);
}

TEST_F(FrameMessages, PriceBurstIsMergedForwardedTenAtATimeWithOwnParameters) {
  ASSERT_TRUE(CreateFrame());
  CPriceListener listener;
  m_pHarness->Center().AddViewListener(&listener);
  // Index 0 is the merch sent directly, 1 to 10 fill one round and 11 is left over. The messages
  // carry raw addresses, so each merch is held on the heap and stays put until the test ends.
  std::vector<std::unique_ptr<calchubtest::T_LooseMerch>> m(12);
  for (auto& p : m) p = std::make_unique<calchubtest::T_LooseMerch>();
  std::vector<std::pair<CMerch*, int>> tapped;
  m_pFrame->SetDataNotifyTap([&](int kind, CMerch* merch, int param) {
    if (kind == 11) tapped.emplace_back(merch, param);
  });
  // Posted messages wait in the queue, while a message sent to a window of the same thread runs
  // its handler at once. The handler for merch 0 therefore finds all 13 posted entries waiting:
  // eleven distinct ones and two repeats.
  HWND h = m_pFrame->m_hWnd;
  // queued: merchs 1..11 with params 101..111, then merch 3 and merch 0 again
  for (int i = 1; i <= 11; ++i) ::PostMessageW(h, 0x617, reinterpret_cast<WPARAM>(&m[i]->merch), 100 + i);
  ::PostMessageW(h, 0x617, reinterpret_cast<WPARAM>(&m[3]->merch), 999);
  ::PostMessageW(h, 0x617, reinterpret_cast<WPARAM>(&m[0]->merch), 998);
  ::SendMessageW(h, 0x617, reinterpret_cast<WPARAM>(&m[0]->merch), 100);

  ASSERT_EQ(tapped.size(), 11u);  // its own merch and ten of the queue
  EXPECT_EQ(tapped[0], std::make_pair(&m[0]->merch, 100));
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(tapped[i], std::make_pair(&m[i]->merch, 100 + i)) << i;
  // The data centre's listeners hear the same eleven updates as the tap, so the merge applies to
  // both.
  EXPECT_EQ(listener.prices.size(), 11u);
  // the eleventh went back to the queue with its own parameter; the duplicates are gone
  MSG msg;
  // Taking the leftover out of the queue lets the second peek prove that nothing else stayed
  // behind, neither 999 nor 998.
  ASSERT_TRUE(::PeekMessageW(&msg, h, 0x617, 0x617, PM_REMOVE));
  EXPECT_EQ(msg.wParam, reinterpret_cast<WPARAM>(&m[11]->merch));
  EXPECT_EQ(msg.lParam, 111);
  EXPECT_FALSE(::PeekMessageW(&msg, h, 0x617, 0x617, PM_NOREMOVE));
  // The tap and the listener both reach into locals of this test, so they are detached before
  // those go out of scope.
  m_pFrame->SetDataNotifyTap({});
  m_pHarness->Center().RemoveViewListener(&listener);
}

// The sent message names no merch and forwards nothing itself; the single call counted comes from
// the queued entry, which must still be taken out.
TEST_F(FrameMessages, NullPriceStillDrains) {
  ASSERT_TRUE(CreateFrame());
  calchubtest::T_LooseMerch a;
  int forwarded = 0;
  m_pFrame->SetDataNotifyTap([&](int, CMerch*, int) { ++forwarded; });
  ::PostMessageW(m_pFrame->m_hWnd, 0x617, reinterpret_cast<WPARAM>(&a.merch), 1);
  ::SendMessageW(m_pFrame->m_hWnd, 0x617, 0, 0);
  EXPECT_EQ(forwarded, 1);
  MSG msg;
  EXPECT_FALSE(::PeekMessageW(&msg, m_pFrame->m_hWnd, 0x617, 0x617, PM_NOREMOVE));
}

TEST_F(FrameMessages, DataKindsAndTheirConditions) {
  ASSERT_TRUE(CreateFrame());
  calchubtest::T_LooseMerch a;
  const WPARAM w = reinterpret_cast<WPARAM>(&a.merch);
  // One message with its two parameters and the kind the tap should report. Rows that repeat a
  // message mark its limits: 0x616 passes with 0 and 2 but not with 3, -1 or a null merch, and
  // 0x618 needs both a merch and a nonzero last parameter.
  struct Case {
    UINT msg;
    WPARAM w;
    LPARAM l;
    int kind;  // 0: nothing forwarded
  };
  const Case cases[] = {
      {0x616, w, 0, 13}, {0x616, w, 2, 13}, {0x616, w, 3, 0},  {0x616, w, -1, 0}, {0x616, 0, 1, 0},
      {0x618, w, 1, 33}, {0x618, w, 0, 0},  {0x618, 0, 1, 0},  {0x635, 5, 0, 43}, {0x635, WPARAM(-1), 0, 0},
      {0x609, 0, 0, 29}, {0x60B, w, 0, 31}, {0x619, w, 0, 12}, {0x619, 0, 0, 0},  {0x61B, 0, 0, 22},
      {0x622, w, 0, 17}, {0x638, w, 7, 35}, {0x644, 1, 2, 19},
  };
  for (const Case& c : cases) {
    // No row sends -100, so a parameter the tap never set cannot pass for a forwarded one.
    int kind = 0, param = -100;
    m_pFrame->SetDataNotifyTap([&](int k, CMerch*, int p) { kind = k, param = p; });
    const LRESULT r = ::SendMessageW(m_pFrame->m_hWnd, c.msg, c.w, c.l);
    EXPECT_EQ(kind, c.kind) << std::hex << c.msg << " " << c.l;
    if (c.kind) {
      EXPECT_EQ(param, static_cast<int>(c.l)) << std::hex << c.msg;
    }
    EXPECT_EQ(r, 0);
  }
  m_pFrame->SetDataNotifyTap({});
  // These messages answer through their result. The last returns the data centre's address as a
  // number, which the sender has to cast back.
  EXPECT_EQ(::SendMessageW(m_pFrame->m_hWnd, 0x601, 0, 0), 1);
  EXPECT_EQ(::SendMessageW(m_pFrame->m_hWnd, 0x713, 0, 0), 128);
  EXPECT_EQ(::SendMessageW(m_pFrame->m_hWnd, 0x909, 0, 0), reinterpret_cast<LRESULT>(&m_pHarness->Center()));
}

TEST_F(FrameMessages, NewsCheckGivesUpAtTheHundredAndEighty1stTick) {
  ASSERT_TRUE(CreateFrame());
  m_pFrame->ConnectNewsServer();
  // Calling the handler directly gives an exact number of ticks without waiting. The counter gains
  // two per tick, so 180 ticks bring it to 360 with no box yet; the next one reports the timeout
  // and sets it back to 0.
  for (int tick = 1; tick <= 180; ++tick) m_pFrame->OnTimerTick(123457);
  EXPECT_TRUE(g_messagePrompts.empty());
  EXPECT_EQ(m_pFrame->GetNewsCheckTicks(), 360u);
  m_pFrame->OnTimerTick(123457);
  ASSERT_EQ(g_messagePrompts.size(), 1u);
  EXPECT_EQ(g_messagePrompts[0], LgConvertTS(u"连接资讯服务器超时！").GetString());
  EXPECT_EQ(m_pFrame->GetNewsCheckTicks(), 0u);
}

TEST(CommandLine, SplitTable) {
  struct Case {
    const char16_t* line;
    std::vector<std::u16string> tokens;
  };
  // A token is cut at 255 characters: of the 300 here the last 45 are dropped, not carried into a
  // token of their own, and "y" still follows.
  const std::u16string long300(300, u'a');
  const std::u16string line300 = u"x " + long300 + u" y";
  const Case cases[] = {
      {u"", {}},
      {u"   ", {}},
      {u"Loader", {u"Loader"}},
      {u"  a   b ", {u"a", u"b"}},
      {u"\"Update=x y\" BackMode", {u"Update=x y", u"BackMode"}},
      {u"\" padded \"", {u"padded"}},
      {u"\"\" z", {u"", u"z"}},
      {u"\"open", {u"open"}},
      {line300.c_str(), {u"x", std::u16string(255, u'a'), u"y"}},
  };
  for (const Case& c : cases) {
    // The old entry must vanish, which shows that the call replaces the list instead of adding to
    // it.
    std::vector<std::u16string> got{u"stale"};
    SplitCommandLine(c.line, got);
    EXPECT_EQ(got, c.tokens) << qtstr::ToUtf8(c.line);
  }
  std::vector<std::u16string> none{u"stale"};
  SplitCommandLine(nullptr, none);
  EXPECT_TRUE(none.empty());
  // Trimming takes a writable buffer, hence an array and not a literal.
  char16_t spaces[] = u"   ";
  EXPECT_EQ(std::u16string(TrimSpaces(spaces)), u"");
}

TEST_F(FrameMessages, BackgroundUpdateStartsThePatcherInBackMode) {
  ASSERT_TRUE(CreateFrame());
  const auto script = InstallDir() / "patcher-stand-in.sh";
  const auto out = InstallDir() / "patcher-args.txt";
  {
    std::ofstream f(script);
    // The script writes its arguments one per line to a ".part" file and then renames it. The wait
    // below looks only for the final name, so it cannot read a half-written file.
    f << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << out.string() << ".part\"\nmv \"" << out.string() << ".part\" \""
      << out.string() << "\"\n";
  }
  // A newly written file is not executable, and without this the script could not be started.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  SetProgramPath(u"patcher.exe", qtstr::FromUtf8(script.string()));
  // without an Update= token nothing starts
  SetOwnCommandLineForTest(u"Loader");
  m_pFrame->OnTimerTick(123461);
  // The odd capitals show that the token's name is matched without regard to case; the quotes keep
  // "x y" in the same token.
  SetOwnCommandLineForTest(u"Loader \"uPdAtE=x y\"");
  m_pFrame->OnTimerTick(123461);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return std::filesystem::exists(out); }, 30000));
  std::ifstream in(out);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The patcher gets exactly one argument; the text after "Update=" is not handed on.
  EXPECT_EQ(all, "BackMode\n");
  SetOwnCommandLineForTest(u"");
  SetProgramPath(u"patcher.exe", u"");
}

TEST(Base64Url, Vectors) {
  struct Case {
    const char* data;
    int length;
    const char* text;
  };
  // Padding is kept, and "-" and "_" stand where plain Base64 has "+" and "/". A length of -1
  // reads up to the terminator, so "foobar" gives the same text as with 6; with a length given, a
  // zero byte counts as data.
  const Case cases[] = {
      {"", 0, ""},
      {"f", 1, "Zg=="},
      {"fo", 2, "Zm8="},
      {"foo", 3, "Zm9v"},
      {"foob", 4, "Zm9vYg=="},
      {"fooba", 5, "Zm9vYmE="},
      {"foobar", 6, "Zm9vYmFy"},
      {"foobar", -1, "Zm9vYmFy"},
      {"\xfb\xff\xbf", 3, "-_-_"},
      {"\x00\x10", 2, "ABA="},
  };
  for (const Case& c : cases) {
    // The old text shows that empty input still writes a terminator.
    char out[64] = "junk";
    const int n = EncodeBase64Url(out, c.data, c.length);
    EXPECT_STREQ(out, c.text) << c.data;
    EXPECT_EQ(n, static_cast<int>(strlen(c.text)));
  }
  char out[8] = "junk";
  // Null data yields an empty text whatever length is passed.
  EXPECT_EQ(EncodeBase64Url(out, nullptr, 5), 0);
  EXPECT_STREQ(out, "");
}

}  // namespace

namespace {

TEST_F(FrameMessages, AddressesOpenOnlyWhenTheyAreWebAddresses) {
  ASSERT_TRUE(CreateFrame());
  std::vector<std::u16string> opened;
  // The recorder takes the place of the real opener and reports success, so no browser starts.
  QtSetShellOpener([&](const CString&, const CString& file, const CString&, int) {
    opened.emplace_back(file.GetString());
    return true;
  });
  struct Case {
    const char* news;
    const char* bourse;
    std::vector<std::u16string> opened;
  };
  // Neither a file address nor a program name is opened. A web address for news goes out
  // unchanged, while the bourse one gains "?bigmarketid=2".
  const Case cases[] = {
      {"", "", {}},
      {"file:///etc/passwd", "calc.exe", {}},
      {"https://news.example.invalid/today",
       "http://notice.example.invalid/n",
       {u"https://news.example.invalid/today", u"http://notice.example.invalid/n?bigmarketid=2"}},
  };
  for (const Case& c : cases) {
    // The file is rewritten while the frame is alive, so the commands have to pick up the
    // addresses as they stand when used.
    ASSERT_TRUE(qtest::WriteFile(
        InstallDir() / "config/info_address.ini",
        std::string("[info_address]\nnews_url=") + c.news + "\nbourse_notification_url=" + c.bourse + "\n"));
    opened.clear();
    // News is sent first, and the expected lists rely on that order.
    m_pFrame->SendMessage(WM_COMMAND, 33476, 0);
    m_pFrame->SendMessage(WM_COMMAND, 33473, 0);
    EXPECT_EQ(opened, c.opened) << c.news;
  }
  QtSetShellOpener({});
  // the manual update starts the patcher by its absolute path with "Qintor"
  const auto script = InstallDir() / "patcher-manual.sh";
  const auto out = InstallDir() / "manual-args.txt";
  {
    std::ofstream f(script);
    f << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << out.string() << ".part\"\nmv \"" << out.string() << ".part\" \""
      << out.string() << "\"\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  SetProgramPath(u"patcher.exe", qtstr::FromUtf8(script.string()));
  m_pFrame->SendMessage(WM_COMMAND, 33469, 0);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return std::filesystem::exists(out); }, 30000));
  std::ifstream in(out);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "Qintor\n");
  // A start that works raises no box, so the one counted at the end belongs to the missing
  // patcher.
  EXPECT_TRUE(g_messagePrompts.empty());
  // a patcher that is not there is reported
  SetProgramPath(u"patcher.exe", qtstr::FromUtf8((InstallDir() / "no-such-patcher").string()));
  m_pFrame->SendMessage(WM_COMMAND, 33469, 0);
  SetProgramPath(u"patcher.exe", u"");
  ASSERT_EQ(g_messagePrompts.size(), 1u);
  EXPECT_EQ(g_messagePrompts[0], LgConvertTS(u"启动自动更新程序失败!").GetString());
}

}  // namespace
