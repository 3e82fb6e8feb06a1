// The market radar's hits and settings over the real data centre: deliveries
// from another thread coalesced into one refresh, repeated hits, withdrawn
// merchs leaving after a minute of injected time, the export, the selection
// that follows its merch, the settings dialog's defaults and its merch
// list applied on OK only, and its sound test.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "Clock.h"
#include "CodePage.h"
#include "DlgMarketRadarList.h"
#include "DlgMarketRadarSetting.h"
#include "Merch.h"
#include "SelectionCommon.h"
#include "SelectionTestSupport.h"
#include "Sound.h"
#include "TempInstall.h"
#include "UtilTool.h"

namespace {

// Fixture for the radar tests. The result list behind CDlgMarketRadarList::Object() is one shared
// dialog, so rows and its window would carry over from test to test if TearDown did not clear
// them.
class RadarList : public seltest::SelectionTest {
 protected:
  // The dialog is emptied and destroyed while the fixture's frame still exists, and the pump lets
  // messages already posted run before the base class tears down. A test that never opened the
  // list skips the first part.
  void TearDown() override {
    CDlgMarketRadarList& d = CDlgMarketRadarList::Object();
    if (d.m_hWnd && ::IsWindow(d.m_hWnd)) {
      d.OnClear();
      d.DestroyWindow();
    }
    mftest::Pump(10);
    SelectionTest::TearDown();
  }
  // Builds a hit whose time and price both grow with iMinute, so a larger minute is a newer hit:
  // minute 4 is 240 seconds after the base time, at a price of 14.5.
  T_MarketRadarResult Hit(CMerch* m, uint32_t uiType, int iMinute) {
    T_MarketRadarResult r;
    r.m_pMerch = m;
    r.m_uiType = uiType;
    r.m_iDirection = 1;
    r.m_TimeDetect = CGmtTime(int64_t{1800000000} + iMinute * 60);
    r.m_Tick.m_fPriceNew = 10.5f + static_cast<float>(iMinute);
    r.m_Tick.m_fVolume = 300.f;
    return r;
  }
  // Pumps messages before each check of the condition, because the refreshes waited for run on
  // this thread. Gives up at the limit, so callers assert the result or check afterwards.
  bool WaitFor(const std::function<bool()>& f) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(2);
          return f();
        },
        30000);
  }
};

TEST_F(RadarList, DeliveriesFromAnotherThreadGiveOneRefreshAndTheNewestHitOnTop) {
  m_pFrame->SendMessage(WM_COMMAND, CMarketRadarCalc::kCmdShowList, 0);
  CDlgMarketRadarList& d = CDlgMarketRadarList::Object();
  ASSERT_TRUE(d.m_hWnd && ::IsWindow(d.m_hWnd));
  d.OnClear();
  // The baseline is read after OnClear, so that only refreshes caused by the deliveries count.
  const int before = d.RefreshCount();
  std::vector<T_MarketRadarResult> hits;
  for (int i = 0; i < 5; ++i) hits.push_back(Hit(Merch(i), 4, i));
  // Each hit travels in a map of its own, giving five separate calls from the worker.
  std::thread worker([&] {
    for (const T_MarketRadarResult& h : hits) {
      CMRadarResultMap one;
      one[h.m_pMerch] = h;
      d.OnRadarResults(one, 0);
    }
  });
  // Joining before any pumping means all five deliveries are waiting when this thread first
  // handles messages, which is what makes a single refresh the expected result.
  worker.join();
  ASSERT_TRUE(WaitFor([&] { return d.RefreshCount() > before; }));
  // Moves the clock on and pumps again, so that a surplus second refresh would have its chance to
  // appear before the count is checked.
  qtclock::Advance(1000);
  mftest::Pump(20);
  EXPECT_EQ(d.RefreshCount(), before + 1) << "five posts, one refresh";
  ASSERT_EQ(d.GetRowCount(), 5);
  EXPECT_EQ(d.CellText(0, 0), CUtilTool::GetInistance().GetMerchNameUseLanguage(*Merch(4))) << "newest on top";
  SavePicture(d, "radar-list.png");

  // the same hit again changes nothing; another condition moves the merch to the top
  const int refreshed = d.RefreshCount();
  // Same merch, condition and minute as its first hit. There is no event to wait for, so the clock
  // is advanced between two pumps and the count must stand still.
  CMRadarResultMap again;
  again[Merch(1)] = Hit(Merch(1), 4, 1);
  d.OnRadarResults(again, 1);
  mftest::Pump(20);
  qtclock::Advance(1000);
  mftest::Pump(20);
  EXPECT_EQ(d.RefreshCount(), refreshed);
  // the selection follows its merch while hits come on top
  selection::SelectOnlyRow(d.GetList(), 2);
  // Newest first, row 2 holds Merch(2) and Merch(1) lies below it. Moving Merch(1) to the top
  // shifts the chosen merch down a row, so a selection kept by index would now name another merch.
  CMerch* chosen = d.SelectedMerch();
  again[Merch(1)] = Hit(Merch(1), 8, 9);
  d.OnRadarResults(again, 0);
  ASSERT_TRUE(WaitFor([&] { return d.RefreshCount() > refreshed; }));
  EXPECT_EQ(d.CellText(0, 0), CUtilTool::GetInistance().GetMerchNameUseLanguage(*Merch(1)));
  EXPECT_EQ(d.SelectedMerch(), chosen);

  // the export: newest first, five tab-ended cells, CRLF
  const std::string text = d.ExportText();
  const std::string first = text.substr(0, text.find("\r\n"));
  EXPECT_EQ(std::count(first.begin(), first.end(), '\t'), 5);
  EXPECT_EQ(first.rfind(qtstr::ToUtf8(d.CellText(0, 0)) + "\t", 0), 0u);
  // Five line ends for five merchs: Merch(1) was hit again but has one row, the last row is ended
  // too, and there is no heading line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
}

TEST_F(RadarList, AWithdrawnMerchLeavesAfterAMinute) {
  m_pFrame->SendMessage(WM_COMMAND, 2303, 0);
  CDlgMarketRadarList& d = CDlgMarketRadarList::Object();
  ASSERT_TRUE(d.m_hWnd && ::IsWindow(d.m_hWnd));
  d.OnClear();
  CMRadarResultMap hits;
  hits[Merch(0)] = Hit(Merch(0), 4, 0);
  hits[Merch(1)] = Hit(Merch(1), 4, 1);
  d.OnRadarResults(hits, 0);
  // Refreshed directly, so both rows exist without waiting for a posted message.
  d.RefreshList();
  d.OnRadarResultRemoved(Merch(0), 1);
  qtclock::Advance(30000);
  EXPECT_FALSE(d.RemoveWithdrawn());
  EXPECT_EQ(d.GetRowCount(), 2);
  // Together with the first step 61 seconds have passed since the withdrawal, just over the
  // minute; at 30 the row had to stay.
  qtclock::Advance(31000);
  EXPECT_TRUE(d.RemoveWithdrawn());
  ASSERT_EQ(d.GetRowCount(), 1);
  EXPECT_EQ(d.CellText(0, 0), CUtilTool::GetInistance().GetMerchNameUseLanguage(*Merch(1)));
}

TEST_F(RadarList, TheSettingsShowTheDefaultsAndApplyTheMerchListOnOkOnly) {
  CDlgMarketRadarSetting dlg(m_pFrame);
  dlg.SetParameter(T_MarketRadarCalcParam());
  ASSERT_TRUE(dlg.Create(CDlgMarketRadarSetting::IDD, m_pFrame));
  CDlgMarketRadarOption& option = dlg.GetOption();
  const struct {
    UINT id;
    const char16_t* text;
  } shown[] = {{1213, u"0.1"}, {1209, u"5"}, {1210, u"5"}, {1211, u"1.2"}, {1212, u"150"}, {1435, u"5"}, {1436, u"3"}};
  for (const auto& s : shown) {
    CString text;
    option.GetDlgItemText(s.id, text);
    EXPECT_EQ(text, CString(s.text)) << s.id;
  }
  SavePicture(dlg, "radar-settings.png");
  // ticking 1120 on enables its edit; off again disables it and clears bit 64
  option.CheckDlgButton(1120, BST_CHECKED);
  // CheckDlgButton sets the box without notifying the dialog, so the click must follow for the
  // option page to act on the new state.
  seltest::Click(option.m_hWnd, 1120);
  EXPECT_TRUE(option.GetDlgItem(1209)->IsWindowEnabled());
  EXPECT_TRUE(option.m_Param.m_uiConditions & 64);
  option.CheckDlgButton(1120, BST_UNCHECKED);
  seltest::Click(option.m_hWnd, 1120);
  EXPECT_FALSE(option.GetDlgItem(1209)->IsWindowEnabled());
  EXPECT_FALSE(option.m_Param.m_uiConditions & 64);
  // the defaults keep the sound
  option.m_Param.m_iVoiceType = 2;
  option.m_Param.m_StrVoiceFilePath = u"提示音.wav";
  option.m_Param.m_uiConditions = 1;
  option.ResetDefaults();
  // 2044 is the sum of the bits from 4 to 1024. The 1 set above is not among them, so the reset
  // must replace the conditions; merely adding the defaults would give 2045.
  EXPECT_EQ(option.m_Param.m_uiConditions, 2044u);
  EXPECT_EQ(option.m_Param.m_iVoiceType, 2);
  EXPECT_EQ(option.m_Param.m_StrVoiceFilePath, CString(u"提示音.wav"));

  // the custom merchs: no duplicate; edits and "清空" stay on the copy until OK
  CDlgMarketRadarEtc& etc = dlg.GetEtc();
  // The shared list outlives every dialog, so it is emptied here and again at the end to keep the
  // tests independent.
  CDlgMarketRadarEtc::Shared().RemoveAll();
  etc.AddMerchs({Merch(0), Merch(1), Merch(0)});
  EXPECT_EQ(etc.GetMerchs().GetSize(), 2);
  EXPECT_EQ(CDlgMarketRadarEtc::Shared().GetSize(), 0) << "nothing before OK";
  dlg.SendMessage(WM_COMMAND, IDOK);
  EXPECT_EQ(CDlgMarketRadarEtc::Shared().GetSize(), 2);
  dlg.DestroyWindow();

  CDlgMarketRadarSetting second(m_pFrame);
  second.SetParameter(T_MarketRadarCalcParam());
  ASSERT_TRUE(second.Create(CDlgMarketRadarSetting::IDD, m_pFrame));
  EXPECT_EQ(second.GetEtc().GetMerchs().GetSize(), 2);
  second.GetEtc().Clear();
  second.DestroyWindow();  // cancelled
  EXPECT_EQ(CDlgMarketRadarEtc::Shared().GetSize(), 2) << "a cancelled clearing changes nothing";
  CDlgMarketRadarEtc::Shared().RemoveAll();
}

// "测试" asks for a file when there is none, else plays the file (here into a
// FIFO standing for the speaker).
TEST_F(RadarList, TheSoundTestAsksForAFileOrPlaysIt) {
  CDlgMarketRadarSetting dlg(m_pFrame);
  dlg.SetParameter(T_MarketRadarCalcParam());
  ASSERT_TRUE(dlg.Create(CDlgMarketRadarSetting::IDD, m_pFrame));
  CDlgMarketRadarOption& option = dlg.GetOption();
  seltest::Click(option.m_hWnd, 1262);
  seltest::Click(option.m_hWnd, 1130);
  ASSERT_FALSE(s_said.empty());
  EXPECT_EQ(s_said.back(), seltest::Said(u"请选择声音文件！"));
  EXPECT_EQ(::GetFocus(), option.GetDlgItem(1437)->m_hWnd);

  qtest::TempDir dir;
  const std::string samples(1600, '\x21');
  // PCM, one channel, 8000 Hz, 16000 bytes a second, 2 bytes a frame, 16 bits. The explicit length
  // is needed because the literal contains zero bytes.
  const std::string fmt = std::string("\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00", 16);
  const std::string body = "WAVEfmt " + std::string("\x10\x00\x00\x00", 4) + fmt + "data" +
                           std::string("\x40\x06\x00\x00", 4) + samples;
  // The RIFF size, low byte first, leaves out the first 8 bytes of the file: 8 + 4 + 16 + 4 + 4 +
  // 1600 = 1636, which fits in two bytes.
  const char size[4] = {static_cast<char>(body.size()), static_cast<char>(body.size() >> 8), 0, 0};
  ASSERT_TRUE(qtest::WriteFile(dir / "rain-bell.wav", "RIFF" + std::string(size, 4) + body));
  const std::string fifo = (dir / "speaker").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opened before playing, so a writer finds a reader; without O_NONBLOCK this open would itself
  // block until a writer came.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  setenv("QTERM_SOUND_DEVICE", ("file:FILE=" + fifo + ",FORMAT=raw").c_str(), 1);
  option.SetDlgItemText(1437, CString(qtsys::Utf8ToWide((dir / "rain-bell.wav").string()).c_str()));
  seltest::Click(option.m_hWnd, 1262);  // takes the edit's text
  seltest::Click(option.m_hWnd, 1130);
  std::string heard;
  // With no data yet, read gives 0 or -1; both are ignored and polling goes on.
  WaitFor([&] {
    char buf[4096];
    const ssize_t n = read(reader, buf, sizeof buf);
    if (n > 0) heard.append(buf, static_cast<size_t>(n));
    return heard.size() >= samples.size();
  });
  EXPECT_EQ(heard, samples);
  // Stops playback before the reader closes, since writing to a FIFO without a reader raises
  // SIGPIPE.
  PlaySound(nullptr, nullptr, 0);
  close(reader);
  unsetenv("QTERM_SOUND_DEVICE");
  dlg.DestroyWindow();
}

}  // namespace
