// The market profile in the running terminal: the real main frame and view
// registry, the data centre logged in to the loopback quote server (its
// exchange layout, whose Hong Kong main board the view accepts).
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "CalchubHarness.h"
#include "DlgMarketProfile.h"
#include "FaceScheme.h"
#include "GoldenImage.h"
#include "HotKey.h"
#include "IoViewKLine.h"
#include "KeySpiritLink.h"
#include "IoViewManager.h"
#include "IoViewMarketProfile.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "LoggedInFrameTestSupport.h"
#include "Merch.h"
#include "MerchTimeSales.h"
#include "QuoteServer.h"
#include "StringHelper.h"
#include "WindowPaint.h"
#include "UtilTool.h"
#include "ViewFrameHost.h"
#include "tinyxml.h"

namespace profileframe {

class ProfileFrame : public mftest::LoggedInFrameTest {
 protected:
  void SetUp() override {
    LoggedInFrameTest::SetUp();
    m_pQuotes = std::make_unique<peers::QuoteServer>(peers::QuoteMarket::kDefaultSeed,
                                                     peers::QuoteMarket::Layout::Exchange);
    // a morning of trading: every merch has some hundreds of ticks
    for (int i = 0; i < StepsBeforeStart(); ++i) m_pQuotes->Market().Step();
    ASSERT_NO_FATAL_FAILURE(StartLoggedInFrame());
  }
  virtual int StepsBeforeStart() const { return 2400; }
  // A profile view in the manager of a page, showing a Hong Kong merch.
  CIoViewMarketProfile* OpenProfile(const CString& StrCode) {
    if (!m_pFrame->ShowMerchPage(33352, u"600010", 1)) return Fail("no K-line page");
    CIoViewBase* kline = nullptr;
    if (!PumpUntil([&] { return (kline = m_pFrame->GetPageActiveIoView(nullptr)) != nullptr; })) return Fail("no view");
    auto* v = dynamic_cast<CIoViewMarketProfile*>(m_pFrame->CreateIoView(33384, true, kline->GetOwnerManager()));
    if (!v) return Fail("not created");
    if (CIoViewManager* m = v->GetOwnerManager()) m->SetCurTab(m->FindView(v));
    CMerch* merch = v->FindMerchByKey(2002, StrCode);
    if (!merch) return Fail("no merch");
    v->OnVDataMerchChanged(2002, StrCode, merch);
    mftest::Pump();
    return v;
  }
  static CIoViewMarketProfile* Fail(const char* why) {
    ADD_FAILURE() << why;
    return nullptr;
  }
  bool WaitComplete(CIoViewMarketProfile* v) {
    return PumpUntil([&] { return v->GetCalcState() == EPCSComplete && v->IsPanelEnabled() && !v->GetLevels().empty(); });
  }
  std::filesystem::path Shot(const std::string& name) {
    const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(dir);
    return dir / (name + "_" + std::to_string(::getpid()) + ".png");
  }
};

TEST_F(ProfileFrame, TheDaysTicksBecomeLevelsWithAValueArea) {
  ASSERT_EQ(FindIoViewTypeInfoById(33384)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewMarketProfile));
  CIoViewMarketProfile* v = OpenProfile(u"00005");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(WaitComplete(v)) << "state " << v->GetCalcState() << " requests " << v->GetHistoryRequests()
                               << " ticks " << (v->GetCurrentMerch()->m_pMerchTimeSales ? v->GetCurrentMerch()->m_pMerchTimeSales->m_Ticks.GetSize() : -1)
                               << " step " << v->GetPriceStep() << " levels " << v->GetLevels().size();
  EXPECT_GT(v->GetPriceStep(), 0.f);
  EXPECT_GE(v->GetHistoryRequests(), 1);
  // the history is asked back to the open, and not again once an answer brings nothing older
  EXPECT_LE(v->GetHistoryRequests(), 3);
  const T_ProfileLevels levels = v->GetLevels();
  int opening = 0;
  float volume = 0.f;
  for (const auto& [key, lv] : levels) {
    opening += lv.m_iMark == 0 || lv.m_iMark == 2;
    volume += lv.m_fVolume;
  }
  EXPECT_EQ(opening, 1);
  EXPECT_GT(volume, 0.f);
  // a full pass told its progress in hundreds of the day's ticks
  const auto seen = v->TakeProgressSeen();
  if (!seen.empty()) { EXPECT_EQ(seen.front().first % 100, 0); }

  // a fixed step, whichever arrived first (the spread table or the default)
  v->OnPriceStepChanged(0.05f);
  ASSERT_TRUE(WaitComplete(v));
  v->OnVolumeRangeChanged(70);
  if (CDlgMarketProfile* panel = v->GetPanel()) panel->SetVolumeRangePercent(70);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  EXPECT_EQ(v->GetStatusText(), u"");
  EXPECT_GE(v->GetPaintedShare(), 0.70f);
  const auto file = Shot("marketprofile");
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, file.u16string().c_str()));

  // a forced update rebuilds the profile from the ticks already held
  v->OnVDataForceUpdate();
  ASSERT_TRUE(WaitComplete(v)) << "state " << v->GetCalcState();
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  mftest::Pump();
  EXPECT_EQ(v->GetStatusText(), u"");

  // the workspace element keeps the settings, escaped by the XML library
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(v->ToXml()).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  EXPECT_STREQ(doc.RootElement()->Attribute("IoViewType"), "IoViewMarketProfile");
  EXPECT_STREQ(doc.RootElement()->Attribute("range"), "70");
  EXPECT_STREQ(doc.RootElement()->Attribute("sgment"), "15");
}

// Before a merch: the search edit over the strip, nothing else.
TEST_F(ProfileFrame, WithoutAMerchOnlyTheHeaderShows) {
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33352, u"600010", 1));
  CIoViewBase* kline = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (kline = m_pFrame->GetPageActiveIoView(nullptr)) != nullptr; }));
  auto* v = dynamic_cast<CIoViewMarketProfile*>(m_pFrame->CreateIoView(33384, true, kline->GetOwnerManager()));
  ASSERT_NE(v, nullptr);
  if (CIoViewManager* m = v->GetOwnerManager()) m->SetCurTab(m->FindView(v));
  mftest::Pump();
  ASSERT_NE(v->GetPanel(), nullptr);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  EXPECT_EQ(v->GetStatusText(), u"");
  const auto file = Shot("marketprofile_empty");
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, file.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(file, "term_panels/marketprofile_empty", {8, 200}));
}

TEST_F(ProfileFrame, SettingsChangedDuringPassesEndInACompleteProfile) {
  CIoViewMarketProfile* v = OpenProfile(u"00007");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(WaitComplete(v));
  // a watchdog: a deadlock between the UI thread and the calculation thread
  // fails the program instead of hanging it
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 2400 && !done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!done.load()) {
      std::fprintf(stderr, "settings changes during a pass did not end\n");
      std::_Exit(3);
    }
  });
  const float steps[] = {0.01f, 0.02f, 0.05f, 0.1f};
  const int periods[] = {15, 30, 5, 60};
  for (int round = 0; round < 40; ++round) {
    v->OnPriceStepChanged(steps[round % 4]);
    if (round % 3 == 0) v->OnPeriodChanged(periods[round % 4]);
    mftest::Pump(1);
  }
  v->OnPriceStepChanged(0.05f);
  v->OnPeriodChanged(30);
  const bool complete = WaitComplete(v);
  done.store(true);
  watchdog.join();
  ASSERT_TRUE(complete) << "state " << v->GetCalcState();
  EXPECT_FLOAT_EQ(v->GetPriceStep(), 0.05f);
  EXPECT_EQ(v->GetPeriod(), 30);
  for (const auto& [key, lv] : v->GetLevels()) {
    const float n = (lv.m_fPrice - v->GetLevels().begin()->second.m_fPrice) / 0.05f;
    EXPECT_NEAR(n, std::round(n), 0.02f) << qtstr::ToUtf8(key);
  }
}

TEST_F(ProfileFrame, ATinyStepEndsThePassAndReEnablesThePanel) {
  CIoViewMarketProfile* v = OpenProfile(u"00011");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(WaitComplete(v));
  v->OnPriceStepChanged(1e-7f);
  ASSERT_TRUE(WaitComplete(v)) << "state " << v->GetCalcState();
  // jumps that would need millions of levels fill none
  EXPECT_LT(v->GetLevels().size(), static_cast<size_t>(kMaxProfileLevels) * 2);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  mftest::Pump();
  EXPECT_TRUE(v->IsPanelEnabled());
}

// A market that has not traded yet: answers without ticks end the loading.
class QuietProfileFrame : public ProfileFrame {
 protected:
  int StepsBeforeStart() const override { return 0; }
};

TEST_F(QuietProfileFrame, AMerchWithoutTradesSaysSoInsteadOfLoading) {
  CIoViewMarketProfile* v = OpenProfile(u"00003");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(PumpUntil([&] {
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return v->GetHistoryRequests() >= 1 && v->GetStatusText() == u"今天未有交易数据";
  })) << "state " << v->GetCalcState() << " text " << qtstr::ToUtf8(v->GetStatusText());
  EXPECT_EQ(v->GetCalcState(), EPCSIdle);
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, Shot("marketprofile_quiet").u16string().c_str()));
}

}  // namespace profileframe

namespace profileframe {

CString TextOf(CWnd* w) {
  CString s;
  if (w) w->GetWindowText(s);
  return s;
}

// The header: the strip in its tick mode and the search edit, the strip's
// choices reaching the view, a keyboard-spirit choice changing the merch, the
// wheel scrolling a short window, and the view going on without its strip.
TEST_F(ProfileFrame, TheStripTheSearchEditAndTheWheel) {
  CIoViewMarketProfile* v = OpenProfile(u"00005");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(WaitComplete(v));
  CDlgMarketProfile* panel = v->GetPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(::IsWindow(panel->m_hWnd));
  EXPECT_EQ(::GetParent(panel->m_hWnd), v->m_hWnd);
  EXPECT_FALSE(panel->GetDlgItem(CDlgMarketProfile::kIdDays)->IsWindowVisible());  // no days in tick mode
  const CString name = CUtilTool::GetInistance().GetMerchNameUseLanguage(*v->GetCurrentMerch());
  EXPECT_EQ(TextOf(panel->GetDlgItem(CDlgMarketProfile::kIdTitle)), name);
  EXPECT_NEAR(std::atof(qtstr::ToUtf8(TextOf(panel->GetDlgItem(CDlgMarketProfile::kIdInterval))).c_str()),
              v->GetPriceStep(), 1e-6);
  CSpecialCEdit& edit = v->GetSearchEdit();
  ASSERT_TRUE(::IsWindow(edit.m_hWnd));
  EXPECT_EQ(edit.GetDlgCtrlID(), CIoViewMarketProfile::kEditId);
  EXPECT_EQ(edit.GetTipText(), name);

  // a short window: the wheel goes down a row at a time to the last row
  CRect rc;
  v->GetWindowRect(&rc);
  v->SetWindowPos(nullptr, 0, 0, rc.Width(), 240, SWP_NOMOVE | SWP_NOZORDER);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CRect client;
  v->GetClientRect(&client);
  ASSERT_EQ(client.Height(), 240);
  const int rows = static_cast<int>(v->GetLevels().size());
  ASSERT_GT(rows, 3);
  ASSERT_TRUE(v->CanScrollDown());
  MSG down{v->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0};
  MSG up{v->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0};
  EXPECT_TRUE(v->PreTranslateMessage(&down));
  EXPECT_EQ(v->GetFirstVisibleRow(), 1);
  for (int i = 0; i < rows + 5; ++i) v->PreTranslateMessage(&down);
  EXPECT_EQ(v->GetFirstVisibleRow(), rows - 1);
  EXPECT_FALSE(v->CanScrollDown());
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, Shot("marketprofile_scrolled").u16string().c_str()));
  v->PreTranslateMessage(&up);
  EXPECT_EQ(v->GetFirstVisibleRow(), rows - 2);

  // the strip's period and interval
  auto* period = static_cast<CComboBox*>(panel->GetDlgItem(CDlgMarketProfile::kIdPeriod));
  period->SetCurSel(1);
  panel->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMarketProfile::kIdPeriod, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(period->m_hWnd));
  EXPECT_EQ(v->GetPeriod(), 30);
  panel->SetDlgItemText(CDlgMarketProfile::kIdInterval, u"0.05");
  panel->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMarketProfile::kIdSetInterval, BN_CLICKED), 0);
  EXPECT_FLOAT_EQ(v->GetPriceStep(), 0.05f);
  ASSERT_TRUE(WaitComplete(v));
  EXPECT_TRUE(panel->IsWindowEnabled());

  // typing in the edit opens the keyboard spirit for the view and empties the edit
  edit.SetWindowText(u"6");
  mftest::Pump(5);
  EXPECT_EQ(TextOf(&edit), u"");
  EXPECT_EQ(CViewFrameHost::Get()->GetKeySpiritTarget(), v);
  v->SendMessage(WM_KEYSPIRIT_CLOSED, 0, 0);
  EXPECT_NE(CViewFrameHost::Get()->GetKeySpiritTarget(), v);

  // the keyboard spirit's choice: another merch, named in the strip and the edit
  auto* entry = new CHotKey;
  entry->m_StrKey = u"00007";
  entry->m_iParam1 = 2002;
  EXPECT_EQ(v->SendMessage(WM_KEYSPIRIT_CHOSEN, reinterpret_cast<WPARAM>(entry), 0), 1);
  ASSERT_EQ(v->GetCurrentMerch()->m_StrMerchCode, u"00007");
  EXPECT_EQ(v->GetFirstVisibleRow(), 0);
  const CString other = CUtilTool::GetInistance().GetMerchNameUseLanguage(*v->GetCurrentMerch());
  EXPECT_EQ(edit.GetTipText(), other);
  EXPECT_EQ(TextOf(panel->GetDlgItem(CDlgMarketProfile::kIdTitle)), other);
  auto* unknown = new CHotKey;
  unknown->m_StrKey = u"99999";
  unknown->m_iParam1 = 2002;
  EXPECT_EQ(v->SendMessage(WM_KEYSPIRIT_CHOSEN, reinterpret_cast<WPARAM>(unknown), 0), 0);
  EXPECT_EQ(v->GetCurrentMerch()->m_StrMerchCode, u"00007");
  ASSERT_TRUE(WaitComplete(v)) << "state " << v->GetCalcState() << " requests " << v->GetHistoryRequests()
                               << " levels " << v->GetLevels().size() << " step " << v->GetPriceStep();

  // without its strip the view goes on
  panel->DestroyWindow();
  EXPECT_EQ(v->GetPanel(), nullptr);
  v->OnPriceStepChanged(0.1f);
  ASSERT_TRUE(WaitComplete(v));
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  mftest::Pump();
  EXPECT_EQ(v->GetStatusText(), u"");
}

}  // namespace profileframe

namespace profileframe {
namespace {
std::function<bool()>* g_pStep = nullptr;
void CALLBACK StepTick(HWND, UINT, UINT_PTR, DWORD) {
  if (g_pStep && (*g_pStep)()) g_pStep = nullptr;
}
}  // namespace

// The frame's command opens the modal window "四度空间": its view is the
// market profile with its strip, showing "00001" for a merch of another market.
TEST_F(ProfileFrame, TheFrameCommandOpensTheWindowWithTheProfileAndItsStrip) {
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33352, u"600010", 1));
  ASSERT_TRUE(PumpUntil([&] { return m_pFrame->GetPageActiveIoView(nullptr) != nullptr; }));
  bool strip = false, complete = false, shot = false;
  CString code;
  int tries = 0;
  std::function<bool()> step = [&] {
    HWND h = ::GetActiveWindow();
    auto* d = h ? dynamic_cast<CDlgMarketProfileContainer*>(CWnd::FromHandlePermanent(h)) : nullptr;
    auto* v = d ? dynamic_cast<CIoViewMarketProfile*>(d->m_pView) : nullptr;
    if (!v) return false;
    complete = v->GetCalcState() == EPCSComplete && !v->GetLevels().empty();
    if (!complete && ++tries < 6000) return false;
    strip = v->GetPanel() && ::IsWindow(v->GetPanel()->m_hWnd) && ::GetParent(v->GetPanel()->m_hWnd) == v->m_hWnd;
    code = v->GetCurrentMerch() ? v->GetCurrentMerch()->m_StrMerchCode : CString();
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    shot = QtSaveWindowImage(h, Shot("marketprofile_window").u16string().c_str());
    if (!shot && ++tries < 6000) return false;  // not yet shown on a loaded machine
    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    return true;
  };
  g_pStep = &step;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, StepTick);
  m_pFrame->SendMessage(WM_COMMAND, 2316, 0);
  ::KillTimer(nullptr, timer);
  const bool ran = g_pStep == nullptr;
  g_pStep = nullptr;
  ASSERT_TRUE(ran) << "the window did not open";
  EXPECT_TRUE(complete);
  EXPECT_TRUE(strip);
  EXPECT_TRUE(shot);
  EXPECT_EQ(code, u"00001");
}

}  // namespace profileframe

namespace profileframe {

// A history answer that comes while a pass runs is kept, and taken up when
// the pass ends: the loading does not stall in its requesting state.
TEST_F(ProfileFrame, AnAnswerDuringAPassIsTakenUpWhenThePassEnds) {
  CIoViewMarketProfile* v = OpenProfile(u"00005");
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(WaitComplete(v));
  CMerch* merch = v->GetCurrentMerch();
  v->SetCalcState(EPCSCalculating);
  v->OnVDataMerchTimeSalesUpdate(merch, 0);
  EXPECT_EQ(v->GetCalcState(), EPCSCalculating) << "nothing is copied under a running pass";
  // the pass ends while the view waits for its history
  v->SetCalcState(EPCSRequesting);
  mftest::Pump(5);
  EXPECT_EQ(v->GetCalcState(), EPCSRequesting);
  v->SendMessage(CIoViewMarketProfile::kMsgPassEnded, 0, 0);
  ASSERT_TRUE(WaitComplete(v)) << "state " << v->GetCalcState();
}

}  // namespace profileframe

namespace profileframe {

// 插入内容 → 四度空间: on a Hong Kong share's page the view shows that share; on
// a page of a merch it cannot show, the share the 特色功能 window opens on.
TEST_F(ProfileFrame, InsertedThroughTheMenuItShowsAShare) {
  struct Case {
    int page;
    const char16_t* code;
    int market;
    const char16_t* shown;
  };
  for (const Case& c : {Case{33388, u"00005", 2002, u"00005"}, Case{33352, u"600010", 1, u"00001"}}) {
    SCOPED_TRACE(qtstr::ToUtf8(c.code));
    ASSERT_TRUE(m_pFrame->ShowMerchPage(c.page, c.code, c.market));
    CIoViewBase* active = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
      active = m_pFrame->GetPageActiveIoView(nullptr);
      return active && active->GetIoViewMerch() && active->GetIoViewMerch()->m_StrMerchCode == c.code;
    }));
    active->ActivateIoView(CString());
    mftest::Pump();
    m_pFrame->SendMessage(WM_COMMAND, 33384, 0);
    mftest::Pump();
    CIoViewMarketProfile* v = nullptr;
    for (CIoViewBase* b : m_pFrame->GetIoViews())
      if (auto* p = dynamic_cast<CIoViewMarketProfile*>(b);
          p && p->GetParentChildFrame() == active->GetParentChildFrame())
        v = p;
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->GetCurrentMerch(), nullptr);
    EXPECT_EQ(v->GetCurrentMerch()->m_StrMerchCode, c.shown);
    EXPECT_TRUE(WaitComplete(v));
  }
}

}  // namespace profileframe
