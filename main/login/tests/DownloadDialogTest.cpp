// The offline download dialog over the real data centre and the loopback
// quote server: the two stages into the offline store, the watch on the
// layer's clock, the end-of-span rule, the checks of a choice and the picture.
#include <gtest/gtest.h>

#include <ctime>


#include "BlockConfig.h"
#include "CalchubHarness.h"
#include "Clock.h"
#include "DlgDownLoad.h"
#include "GoldenImage.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "QuoteServer.h"
#include "StringHelper.h"
#include "TempInstall.h"
#include "WindowPaint.h"

using calchubtest::CCalchubHarness;

namespace {

constexpr uint32_t kWait = 30000;
constexpr int64_t kToday = peers::QuoteMarket::kToday;
constexpr int kShares = 1001;  // the second exchange's A shares
constexpr int kHongKong = 2002;  // the Hong Kong main board

struct T_Seen {
  int iCode;
  CString StrText;  // the bar's text once the dialog has handled the report
  int iPos, iMax;
};

// The dialog with a hook after opening and a record of its progress reports.
class CTestDownLoad : public CDlgDownLoad {
 public:
  using CDlgDownLoad::CDlgDownLoad;
  std::function<void(CTestDownLoad&)> m_OnOpen;
  std::vector<T_Seen> m_aSeen;

 protected:
  BOOL OnInitDialog() override {
    const BOOL r = CDlgDownLoad::OnInitDialog();
    if (m_OnOpen) m_OnOpen(*this);
    return r;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT r = CDlgDownLoad::WindowProc(message, wParam, lParam);
    if (message == UM_OFFLINE_PROGRESS) {
      int lo = 0, hi = 0;
      Progress().GetRange32(lo, hi);
      m_aSeen.push_back({static_cast<int>(lParam), GetBarText(), Progress().GetPos(), hi});
    }
    return r;
  }
};

class DownloadDialog : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    m_pictures = std::filesystem::current_path();
    qtest::TempInstallTest::SetUp();
    s_boxes.clear();
    s_answer = IDYES;
    SetMessageBoxFront([](const CString& text, const CString&, UINT, int) {
      s_boxes.push_back(text);
      return s_answer;
    });
  }
  void TearDown() override {
    SetMessageBoxFront(nullptr);
    SetChooseMerchsByDialog(nullptr);
    qtest::TempInstallTest::TearDown();
  }
  std::vector<CMerch*> Stocks(CAbsCenterManager& c, size_t n) {
    std::vector<CMerch*> out;
    for (const peers::SimMerch* m : quotes.Market().MerchsOf(kShares)) {
      CMerch* merch = nullptr;
      if (c.GetMerchManager().FindMerch(qtstr::FromUtf8(m->code), kShares, merch)) out.push_back(merch);
      if (out.size() == n) break;
    }
    return out;
  }
  // The user's own list instead of the Hong Kong stocks.
  static void ChooseOwn(CDlgDownLoad& d, const std::vector<CMerch*>& merchs) {
    SetChooseMerchsByDialog([merchs](std::vector<CMerch*>& out, int mode, CMerch*, CWnd*) {
      EXPECT_EQ(mode, 1);
      out = merchs;
      return true;
    });
    d.CheckDlgButton(1342, BST_UNCHECKED);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1342, BN_CLICKED), 0);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED), 0);
  }
  static CString Text(CWnd& w, int id) {
    CString s;
    w.GetDlgItemText(id, s);
    return s;
  }
  static CGmtTime At(int64_t day, int hour, int minute) { return CGmtTime(day + hour * 3600 + minute * 60); }

  std::filesystem::path m_pictures;
  peers::QuoteServer quotes;
  static inline std::vector<CString> s_boxes;
  static inline int s_answer = IDYES;
};

TEST_F(DownloadDialog, TodaysQuotesThenDayBarsLandInTheStoreAndModeOneClosesItself) {
  ASSERT_TRUE(quotes.Start());
  CCalchubHarness h;
  calchubtest::CFrameStandIn frame(h.Center());
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(h.Center(), {&quotes}, frame));
  const std::vector<CMerch*> merchs = Stocks(h.Center(), 4);
  ASSERT_EQ(merchs.size(), 4u);
  const int quotesBefore = quotes.RequestCount(207);

  CTestDownLoad dlg(1, nullptr, &h.Center());
  dlg.SetNow([] { return At(kToday, 12, 0); });
  dlg.m_OnOpen = [&](CTestDownLoad& d) {
    ChooseOwn(d, merchs);
    ASSERT_EQ(d.UserList().GetItemCount(), 4);
    d.CheckDlgButton(1343, BST_CHECKED);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1343, BN_CLICKED), 0);
    EXPECT_FALSE(d.StartPicker().IsWindowEnabled());
    EXPECT_FALSE(d.IsDlgButtonChecked(1344));
    CDlgDownLoad::SetPickerTime(d.StartPicker(), At(kToday - 20 * 86400, 12, 0));
    CDlgDownLoad::SetPickerTime(d.EndPicker(), At(kToday - 86400, 12, 0));
    d.PostMessage(WM_COMMAND, MAKEWPARAM(1312, BN_CLICKED), 0);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // closed by itself after the second stage
  EXPECT_TRUE(s_boxes.empty());
  EXPECT_FALSE(h.Center().IsOffLineDownloading());

  // two stages, each stepping the bar from 0 to the number of merchs
  ASSERT_EQ(dlg.m_aSeen.size(), 2 * merchs.size() + 2);
  for (size_t i = 0; i < merchs.size(); ++i) {
    EXPECT_EQ(dlg.m_aSeen[i].iCode, CDlgDownLoad::kMerchDone);
    EXPECT_EQ(dlg.m_aSeen[i].iPos, static_cast<int>(i + 1));
    EXPECT_EQ(dlg.m_aSeen[i].iMax, 4);
  }
  EXPECT_EQ(dlg.m_aSeen[0].StrText.Find(LgConvertTS(u"下载行情数据: ")), 0) << qtstr::ToUtf8(dlg.m_aSeen[0].StrText);
  EXPECT_NE(dlg.m_aSeen[3].StrText.Find(u"[4/4]"), -1);
  EXPECT_EQ(dlg.m_aSeen[4].iCode, CDlgDownLoad::kTodayDone);
  EXPECT_EQ(dlg.m_aSeen[4].StrText, LgConvertTS(u"行情数据下载成功"));
  EXPECT_EQ(dlg.m_aSeen[4].iPos, 0);
  EXPECT_EQ(dlg.m_aSeen[5].StrText.Find(LgConvertTS(u"下载K 线数据: ")), 0);
  EXPECT_EQ(dlg.m_aSeen[5].iPos, 1);
  EXPECT_EQ(dlg.m_aSeen.back().iCode, CDlgDownLoad::kAllDone);
  EXPECT_EQ(dlg.m_aSeen.back().StrText, LgConvertTS(u"下载完成"));
  EXPECT_EQ(quotes.RequestCount(207) - quotesBefore, 4);
  EXPECT_EQ(quotes.RequestCount(152), 4);

  // the day bars of the span are in the offline store
  for (CMerch* m : merchs) {
    const peers::SimMerch* sim = quotes.Market().Find(kShares, qtstr::ToUtf8(m->m_StrMerchCode));
    const auto want = quotes.Market().DayBarsBetween(sim->index, kToday - 20 * 86400, kToday - 86400 + 86399);
    ASSERT_FALSE(want.empty());
    CArray<CKLine, CKLine> stored;
    ASSERT_TRUE(h.Center().GetFirstObject()->ReadOfflineKLines(kShares, m->m_StrMerchCode, 1, 2, 0, -1, stored));
    ASSERT_EQ(stored.GetSize(), static_cast<INT_PTR>(want.size())) << sim->code;
    EXPECT_EQ(stored[stored.GetSize() - 1].m_fPriceClose, want.back().close);
  }
  EXPECT_GT(h.Center().GetLocalOffLineTime(1).GetTime(), 0);
}

// A caller's merchs (a screening's range) open as the user's list: the Hong
// Kong stocks are neither chosen nor listed.
TEST_F(DownloadDialog, ACallersMerchsOpenAsTheUsersListInsteadOfHongKong) {
  ASSERT_TRUE(quotes.Start());
  CCalchubHarness h;
  calchubtest::CFrameStandIn frame(h.Center());
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(h.Center(), {&quotes}, frame));
  const std::vector<CMerch*> merchs = Stocks(h.Center(), 3);
  ASSERT_EQ(merchs.size(), 3u);
  CTestDownLoad dlg(1, nullptr, &h.Center());
  dlg.SetMerchs(merchs);
  std::vector<CMerch*> listed;
  bool hongKong = true, userShown = false;
  dlg.m_OnOpen = [&](CTestDownLoad& d) {
    hongKong = d.IsDlgButtonChecked(1342) != 0;
    userShown = (d.UserList().GetStyle() & WS_VISIBLE) && !(d.HongKongList().GetStyle() & WS_VISIBLE);
    for (int i = 0; i < d.UserList().GetItemCount(); ++i)
      listed.push_back(reinterpret_cast<CMerch*>(d.UserList().GetItemData(i)));
    d.PostMessage(WM_COMMAND, IDCANCEL, 0);
  };
  dlg.DoModal();
  EXPECT_FALSE(hongKong);
  EXPECT_TRUE(userShown);
  EXPECT_EQ(listed, merchs);
}

TEST_F(DownloadDialog, TheWatchArmsWithTheFirstMerchAndCancelsAfterAMinuteOfSilence) {
  ASSERT_TRUE(quotes.Start());
  quotes.IgnoreCommand(152);  // the bars never come
  CCalchubHarness h;
  calchubtest::CFrameStandIn frame(h.Center());
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(h.Center(), {&quotes}, frame));
  const std::vector<CMerch*> merchs = Stocks(h.Center(), 2);
  CTestDownLoad dlg(0, nullptr, &h.Center());
  dlg.SetNow([] { return At(kToday, 12, 0); });
  ASSERT_TRUE(dlg.Create(IDD_OFFLINE_DOWNLOAD, nullptr));
  ChooseOwn(dlg, merchs);
  CDlgDownLoad::SetPickerTime(dlg.StartPicker(), At(kToday - 5 * 86400, 0, 0));
  CDlgDownLoad::SetPickerTime(dlg.EndPicker(), At(kToday - 86400, 0, 0));
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1312, BN_CLICKED), 0);
  ASSERT_TRUE(h.Center().IsOffLineDownloading());
  EXPECT_EQ(Text(dlg, 1312), LgConvertTS(u"取消下载"));
  EXPECT_FALSE(dlg.GetDlgItem(1342)->IsWindowEnabled());

  // no merch reported yet: the watch does not fire however long it waits
  qtclock::Advance(120000);
  dlg.SendMessage(WM_TIMER, kTimerDownloadWatch, 0);
  EXPECT_TRUE(h.Center().IsOffLineDownloading());

  // one merch reported, as the data centre does it; then half a minute, then more
  dlg.OnOffLineDataProgress(merchs[0], T_OffLineDownloadReq::kKLine);
  CCalchubHarness::PumpPending();
  ASSERT_EQ(dlg.m_aSeen.size(), 1u);
  qtclock::Advance(30000);
  dlg.SendMessage(WM_TIMER, kTimerDownloadWatch, 0);
  EXPECT_TRUE(h.Center().IsOffLineDownloading());
  EXPECT_TRUE(s_boxes.empty());
  qtclock::Advance(30000);
  dlg.SendMessage(WM_TIMER, kTimerDownloadWatch, 0);
  EXPECT_FALSE(h.Center().IsOffLineDownloading());
  ASSERT_EQ(s_boxes.size(), 1u);
  EXPECT_EQ(s_boxes[0], LgConvertTS(u"网络状况不好, 下载超时, 请检查网络"));
  EXPECT_EQ(Text(dlg, 1312), LgConvertTS(u"开始下载"));
  EXPECT_TRUE(dlg.GetDlgItem(1342)->IsWindowEnabled());

  // a report after the end is dropped
  dlg.OnOffLineDataProgress(merchs[1], T_OffLineDownloadReq::kKLine);
  CCalchubHarness::PumpPending();
  EXPECT_EQ(dlg.Progress().GetPos(), 0);
  dlg.DestroyWindow();
}

TEST_F(DownloadDialog, BeforeHalfPastEightUtcTheCurrentDayIsNotAskedFor) {
  CCalchubHarness h;
  CDlgDownLoad dlg(0, nullptr, &h.Center());
  ASSERT_TRUE(dlg.Create(IDD_OFFLINE_DOWNLOAD, nullptr));
  const int64_t day = kToday + 3 * 86400;
  struct Case {
    int hour, minute;
    int64_t endDay, wantDay;
  };
  // clang-format off
  const Case cases[] = {
    {8, 15, day, day - 86400},   // before 08:30 the current day is cut
    {8, 29, day, day - 86400},
    {8, 30, day, day},           // from 08:30 on it is asked for
    {17, 0, day, day},
    {8, 15, day - 86400, day - 86400},  // an earlier end stays
  };
  // clang-format on
  for (const Case& c : cases) {
    dlg.SetNow([&] { return At(day, c.hour, c.minute); });
    CDlgDownLoad::SetPickerTime(dlg.EndPicker(), At(c.endDay, 10, 0));
    CGmtTime begin, end;
    int period = -1;
    dlg.GetDownloadSpan(begin, end, period);
    CGmtTime endDay = end;
    SaveDay(endDay);
    EXPECT_EQ(endDay.GetTime(), c.wantDay) << c.hour << ":" << c.minute;
    EXPECT_EQ(period, 1);
  }
  // the period follows the radios; the today mode asks for days
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1346, BN_CLICKED), 0);
  CGmtTime b, e;
  int period = -1;
  dlg.GetDownloadSpan(b, e, period);
  EXPECT_EQ(period, 0);
  dlg.CheckDlgButton(1343, BST_CHECKED);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1343, BN_CLICKED), 0);
  dlg.GetDownloadSpan(b, e, period);
  EXPECT_EQ(period, 1);
  dlg.DestroyWindow();
}

TEST_F(DownloadDialog, OpeningStateChecksOfAChoiceAndThePicture) {
  ASSERT_TRUE(quotes.Start());
  CCalchubHarness h;
  calchubtest::CFrameStandIn frame(h.Center());
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(h.Center(), {&quotes}, frame));
  const std::vector<CMerch*> merchs = Stocks(h.Center(), 3);
  CDlgDownLoad dlg(0, nullptr, &h.Center());
  dlg.SetNow([] { return At(kToday, 12, 0); });
  ASSERT_TRUE(dlg.Create(IDD_OFFLINE_DOWNLOAD, nullptr));
  dlg.ShowWindow(SW_SHOW);
  EXPECT_TRUE(dlg.IsDlgButtonChecked(1342));
  EXPECT_TRUE(dlg.IsDlgButtonChecked(1344));
  EXPECT_FALSE(dlg.IsDlgButtonChecked(1343));
  EXPECT_FALSE(dlg.GetDlgItem(1104)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(1130)->IsWindowEnabled());
  EXPECT_TRUE(dlg.HongKongList().IsWindowVisible());
  EXPECT_FALSE(dlg.UserList().IsWindowVisible());
  // no local day data: the start is the server's day before, at midnight, with the hint
  CGmtTime want = h.Center().GetServerTime() - CGmtTimeSpan(1, 0, 0, 0);
  SaveDay(want);
  EXPECT_EQ(CDlgDownLoad::PickerTime(dlg.StartPicker()).GetTime(), want.GetTime());
  EXPECT_TRUE(dlg.GetDlgItem(1164)->IsWindowVisible());
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1351, BN_CLICKED), 0);  // month: thirty days
  want = h.Center().GetServerTime() - CGmtTimeSpan(30, 0, 0, 0);
  SaveDay(want);
  EXPECT_EQ(CDlgDownLoad::PickerTime(dlg.StartPicker()).GetTime(), want.GetTime());
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1344, BN_CLICKED), 0);

  // the Hong Kong list holds the market class of the user's tree
  EXPECT_FALSE(dlg.HongKongMerchs().empty());
  EXPECT_EQ(dlg.HongKongList().GetItemCount(), static_cast<int>(dlg.HongKongMerchs().size()));
  // an own list still empty: nothing to download
  dlg.CheckDlgButton(1342, BST_UNCHECKED);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1342, BN_CLICKED), 0);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1312, BN_CLICKED), 0);
  ASSERT_EQ(s_boxes.size(), 1u);
  EXPECT_EQ(s_boxes[0], LgConvertTS(u"请选择需要下载的商品"));
  EXPECT_FALSE(h.Center().IsOffLineDownloading());

  // an own list, emptied again by the Hong Kong box
  ChooseOwn(dlg, merchs);
  EXPECT_EQ(dlg.UserList().GetItemCount(), 3);
  EXPECT_TRUE(dlg.GetDlgItem(1104)->IsWindowEnabled());
  dlg.CheckDlgButton(1342, BST_CHECKED);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1342, BN_CLICKED), 0);
  dlg.CheckDlgButton(1342, BST_UNCHECKED);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1342, BN_CLICKED), 0);
  EXPECT_EQ(dlg.UserList().GetItemCount(), 0);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED), 0);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED), 0);  // chosen twice: kept once when read
  EXPECT_EQ(dlg.UserList().GetItemCount(), 6);
  dlg.UserList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1130, BN_CLICKED), 0);
  EXPECT_EQ(dlg.UserList().GetItemCount(), 5);

  // a span of no day is refused, a span of one day is accepted
  s_boxes.clear();
  CDlgDownLoad::SetPickerTime(dlg.StartPicker(), At(kToday - 86400, 0, 0));
  CDlgDownLoad::SetPickerTime(dlg.EndPicker(), At(kToday - 86400, 0, 0));
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1312, BN_CLICKED), 0);
  ASSERT_EQ(s_boxes.size(), 1u);
  EXPECT_EQ(s_boxes[0], LgConvertTS(u"请设置正确的时间段"));
  EXPECT_FALSE(h.Center().IsOffLineDownloading());
  CDlgDownLoad::SetPickerTime(dlg.EndPicker(), At(kToday, 0, 0));
  quotes.IgnoreCommand(152);  // keep it running
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1312, BN_CLICKED), 0);
  EXPECT_EQ(s_boxes.size(), 1u);
  ASSERT_TRUE(h.Center().IsOffLineDownloading());
  EXPECT_EQ(dlg.ChosenMerchs().size(), 3u);

  dlg.OnOffLineDataProgress(merchs[0], T_OffLineDownloadReq::kKLine);
  CCalchubHarness::PumpPending();
  dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  CCalchubHarness::PumpPending();
  const auto png = m_pictures / "offline_download.png";
  EXPECT_TRUE(QtSaveWindowImage(dlg.m_hWnd, png.u16string().c_str()));

  // the button again: No keeps it running, Yes cancels
  s_answer = IDNO;
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1312, BN_CLICKED), 0);
  EXPECT_TRUE(h.Center().IsOffLineDownloading());
  EXPECT_EQ(s_boxes.back(), LgConvertTS(u"是否取消下载?"));
  s_answer = IDYES;
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1312, BN_CLICKED), 0);
  EXPECT_FALSE(h.Center().IsOffLineDownloading());
  dlg.DestroyWindow();
}

TEST_F(DownloadDialog, ModeZeroFetchesTheHongKongStocksAndStaysOpen) {
  ASSERT_TRUE(quotes.Start());
  CCalchubHarness h;
  calchubtest::CFrameStandIn frame(h.Center());
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(h.Center(), {&quotes}, frame));
  // the market-class block of the Hong Kong stocks
  CArray<CMerch*, CMerch*> hk;
  for (const peers::SimMerch* m : quotes.Market().MerchsOf(kHongKong)) {
    CMerch* merch = nullptr;
    if (h.Center().GetMerchManager().FindMerch(qtstr::FromUtf8(m->code), kHongKong, merch)) hk.Add(merch);
  }
  ASSERT_GT(hk.GetSize(), 0);
  CBlockConfig* blocks = CBlockConfig::Instance();
  blocks->Clear();
  ASSERT_TRUE(blocks->AddCollection(7001, u"分类板块", false, true));
  ASSERT_TRUE(blocks->AddBlock(7001, 7101, u"港股主板", CBlockInfo::EBTMarketClass, hk));
  blocks->Done();

  {
    CTestDownLoad dlg(0, nullptr, &h.Center());
    dlg.SetNow([] { return At(kToday, 12, 0); });
    ASSERT_TRUE(dlg.Create(IDD_OFFLINE_DOWNLOAD, nullptr));
    ASSERT_EQ(dlg.HongKongMerchs().size(), static_cast<size_t>(hk.GetSize()));
    EXPECT_EQ(dlg.HongKongList().GetItemCount(), static_cast<int>(hk.GetSize()));
    EXPECT_EQ(dlg.HongKongList().GetItemText(0, 0), hk[0]->m_StrMerchCode);
    CDlgDownLoad::SetPickerTime(dlg.StartPicker(), At(kToday - 6 * 86400, 9, 0));
    CDlgDownLoad::SetPickerTime(dlg.EndPicker(), At(kToday - 86400, 9, 0));
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1312, BN_CLICKED), 0);
    ASSERT_TRUE(CCalchubHarness::PumpUntil(
        [&] { return !dlg.m_aSeen.empty() && dlg.m_aSeen.back().iCode == CDlgDownLoad::kAllDone; }, kWait));
    EXPECT_EQ(dlg.m_aSeen.size(), static_cast<size_t>(hk.GetSize()) + 1);
    EXPECT_EQ(quotes.RequestCount(152), static_cast<int>(hk.GetSize()));
    // still open, the result on the bar, the choice free again
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    EXPECT_EQ(dlg.GetBarText(), LgConvertTS(u"下载完成"));
    EXPECT_TRUE(dlg.GetDlgItem(1344)->IsWindowEnabled());
    EXPECT_EQ(Text(dlg, 1312), LgConvertTS(u"开始下载"));
    CArray<CKLine, CKLine> stored;
    EXPECT_TRUE(h.Center().GetFirstObject()->ReadOfflineKLines(kHongKong, hk[0]->m_StrMerchCode, 1, 2, 0, -1, stored));
    EXPECT_GT(stored.GetSize(), 0);
    dlg.DestroyWindow();
  }
  blocks->Clear();

  // the dialog is gone: the data centre no longer reports to it
  T_OffLineDownloadReq req;
  req.m_iType = T_OffLineDownloadReq::kKLine;
  req.m_aMerchs = {hk[0]};
  req.m_TimeBegin = CGmtTime(kToday - 86400);
  req.m_TimeEnd = CGmtTime(kToday - 86400);
  req.m_iPeriod = 1;
  ASSERT_TRUE(h.Center().DownloadOffLineKLine(&req));
  CCalchubHarness::PumpUntil([&] { return quotes.RequestCount(152) > static_cast<int>(hk.GetSize()); }, kWait);
  CCalchubHarness::PumpUntil([] { return false; }, 200);
}

}  // namespace

// The dialog's own dates pass its check: the end picker stands on the
// market's day (the server's, zone +8), a day after the start, also when the
// market's day is already the machine's tomorrow (a user's evening in UTC).
TEST_F(DownloadDialog, TheDefaultDatesAreAcceptedWhenTheMarketsDayIsAheadOfTheMachines) {
  const uint32_t machine = static_cast<uint32_t>(std::time(nullptr));
  peers::QuoteServer ahead(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                           {machine - machine % 86400 + 86400, 1 * 3600});
  ASSERT_TRUE(ahead.Start());
  CCalchubHarness h;
  calchubtest::CFrameStandIn frame(h.Center());
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(h.Center(), {&ahead}, frame));
  const std::vector<CMerch*> merchs = Stocks(h.Center(), 2);
  ASSERT_EQ(merchs.size(), 2u);
  CDlgDownLoad dlg(0, nullptr, &h.Center());
  ASSERT_TRUE(dlg.Create(IDD_OFFLINE_DOWNLOAD, nullptr));
  dlg.ShowWindow(SW_SHOW);
  CGmtTime marketDay = h.Center().GetServerTime();
  SaveDay(marketDay);
  CGmtTime start = CDlgDownLoad::PickerTime(dlg.StartPicker()), end = CDlgDownLoad::PickerTime(dlg.EndPicker());
  SaveDay(start);
  SaveDay(end);
  EXPECT_EQ(end.GetTime(), marketDay.GetTime());
  EXPECT_EQ(end.GetTime() - start.GetTime(), 86400);
  ChooseOwn(dlg, merchs);
  ahead.IgnoreCommand(152);  // keep it running
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1312, BN_CLICKED), 0);
  EXPECT_TRUE(s_boxes.empty()) << (s_boxes.empty() ? "" : qtstr::ToUtf8(s_boxes[0]));
  EXPECT_TRUE(h.Center().IsOffLineDownloading());
  s_answer = IDYES;
  if (h.Center().IsOffLineDownloading()) dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1312, BN_CLICKED), 0);
  dlg.DestroyWindow();
}
