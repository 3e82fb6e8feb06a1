// The VCM watch and its settings in the running terminal: the frame's
// commands open them over the data centre's watch list, logged in to the
// loopback quote server whose Hong Kong stocks carry today's windows.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "AbsCenterManager.h"
#include "DlgVcm.h"
#include "FaceScheme.h"
#include "FormulaTestSupport.h"
#include "GoldenImage.h"
#include "IoViewTypes.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBox.h"
#include "MmiReqQuote.h"
#include "NewMenu.h"
#include "QintorApp.h"
#include "QuoteServer.h"
#include "RealtimePrice.h"
#include "StringHelper.h"
#include "TempInstall.h"
#include "WindowInput.h"
#include "WindowPicture.h"

namespace {

using formulatest::FormulaTest;
using formulatest::ModalSteps;

class VcmFrame : public FormulaTest {
 protected:
  void SetUp() override {
    FormulaTest::SetUp();
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    m_pQuotes = std::make_unique<peers::QuoteServer>(peers::QuoteMarket::kDefaultSeed,
                                                     peers::QuoteMarket::Layout::Exchange, At());
    for (int i = 0; i < 200; ++i) m_pQuotes->Market().Step();
    // three Hong Kong stocks with windows today: two starting together, the
    // later end first; one window of this date a year ago
    const int64_t now = m_pQuotes->Market().Now();
    for (const peers::SimMerch& s : m_pQuotes->Market().Merchs())
      if (s.market == 2002 && (s.flags & 512) && m_aSims.size() < 4) m_aSims.push_back(&s);
    ASSERT_EQ(m_aSims.size(), 4u);
    m_pQuotes->Market().SetVcm(m_aSims[0]->index, {now - 600, now + 3600, 10.f, 9.f, 11.f});
    m_pQuotes->Market().SetVcm(m_aSims[1]->index, {now - 600, now + 7200, 20.f, 18.f, 22.f});
    m_pQuotes->Market().SetVcm(m_aSims[2]->index, {now - 7200, now - 3600, 30.f, 27.f, 33.f});
    m_pQuotes->Market().SetVcm(m_aSims[3]->index, {now - 365 * 86400 - 600, now - 365 * 86400 + 600, 5.f, 4.f, 6.f});
    ASSERT_TRUE(m_pQuotes->Start());
    ASSERT_TRUE(CreateLoggedInFrame(*m_pQuotes));
    // watched as the settings add them; no view shows their quotes
    for (const peers::SimMerch* s : m_aSims) {
      CMerch* m = Merch(s);
      ASSERT_NE(m, nullptr);
      ASSERT_EQ(m->m_pRealtimePrice, nullptr);
      Center()->AddVcmAttendMerch(m);
    }
  }
  void TearDown() override {
    if (CDlgVcm* d = CDlgVcm::GetVcmDialog()) d->DestroyWindow(), delete d;
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    FormulaTest::TearDown();
    m_pQuotes.reset();
  }
  // the market's moment
  virtual peers::QuoteMarket::Moment At() const { return peers::QuoteMarket::kTestMoment; }
  CAbsCenterManager* Center() { return m_pDoc->m_pAbsCenterManager; }
  CMerch* Merch(const peers::SimMerch* s) {
    CMerch* m = nullptr;
    return Center()->GetMerchManager().FindMerch(qtstr::FromUtf8(s->code), s->market, m) ? m : nullptr;
  }
  static bool WaitFor(const std::function<bool()>& f) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          return f();
        },
        60000);
  }
  static std::vector<CString> Codes(CDlgVcm* d) {
    std::vector<CString> out;
    for (int r = 1; r < d->m_Grid.GetRowCount(); ++r) out.push_back(d->m_Grid.GetItemText(r, 0));
    return out;
  }
  static void Shot(HWND h, const std::string& name) {
    const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(dir);
    const auto file = dir / (name + "_" + std::to_string(::getpid()) + ".png");
    QtSaveWindowImage(h, file.u16string().c_str());
  }
  std::unique_ptr<peers::QuoteServer> m_pQuotes;
  std::vector<const peers::SimMerch*> m_aSims;
};

TEST_F(VcmFrame, TheWatchListsTodaysWindowsInOrderAndFollowsTheSettings) {
  m_pFrame->SendMessage(WM_COMMAND, 2318, 0);
  CDlgVcm* d = CDlgVcm::GetVcmDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_EQ(::GetParent(d->m_hWnd), m_pFrame->m_hWnd);
  const CString a = qtstr::FromUtf8(m_aSims[0]->code), b = qtstr::FromUtf8(m_aSims[1]->code),
                ended = qtstr::FromUtf8(m_aSims[2]->code);
  // the watch asks for its merchs' quotes and lists their windows as they come
  ASSERT_TRUE(WaitFor([&] { return Codes(d).size() >= 3; })) << Codes(d).size();
  // equal starts: the later end first; the ended window after them; last year's date is not today
  EXPECT_EQ(Codes(d), (std::vector<CString>{ended, b, a}));
  EXPECT_EQ(d->m_Grid.GetItemFgColour(1, 0), 0u);    // ended: black
  EXPECT_EQ(d->m_Grid.GetItemFgColour(2, 0), 255u);  // open: red
  EXPECT_EQ(d->m_Grid.GetItemText(0, 3), u"参考价");
  d->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Shot(d->m_hWnd, "vcm_watch");

  // a second opening is the same window
  m_pFrame->SendMessage(WM_COMMAND, 2318, 0);
  EXPECT_EQ(CDlgVcm::GetVcmDialog(), d);

  // folding takes ten rows off and gives them back
  CRect open, folded, again;
  d->GetWindowRect(&open);
  d->OnFold();
  d->GetWindowRect(&folded);
  d->OnFold();
  d->GetWindowRect(&again);
  EXPECT_EQ(open.Height() - folded.Height(), d->m_iRowHeight * CDlgVcm::kListRows);
  EXPECT_EQ(again.Height(), open.Height());

  // the rows follow their windows: one that ended turns black, one that began turns red
  CMerch* ma = Merch(m_aSims[0]);
  CMerch* mEnded = Merch(m_aSims[2]);
  const double now = static_cast<double>(Center()->GetServerTime().GetTime());
  ma->m_pRealtimePrice->m_dExtValue2 = now - 1;
  mEnded->m_pRealtimePrice->m_dExtValue1 = now - 10;
  mEnded->m_pRealtimePrice->m_dExtValue2 = now + 3600;
  d->ExpireRows();
  EXPECT_EQ(d->m_Grid.GetItemFgColour(3, 0), 0u);
  EXPECT_EQ(d->m_Grid.GetItemFgColour(1, 0), 255u);

  // a current merch shows in the header; disabled in the settings it leaves the list and the header
  CDlgVcm::ShowVcmDialog(Merch(m_aSims[1]));
  EXPECT_EQ(d->m_pMerch, Merch(m_aSims[1]));
  CDlgVcmSetting settings;
  ASSERT_TRUE(settings.Create(CDlgVcmSetting::IDD, nullptr));
  EXPECT_EQ(settings.m_Grid.GetItemText(1, 0), u"HSICC");  // the system merchs first
  EXPECT_EQ(settings.m_Grid.GetItemFgColour(1, 0), 0xFF0000u);
  EXPECT_TRUE(settings.OnMerchCommand(Merch(m_aSims[1]), 63072));
  EXPECT_EQ(Codes(d).size(), 2u);
  EXPECT_EQ(d->m_pMerch, nullptr);
  // a system merch is not removed
  CMerch* hsicc = nullptr;
  ASSERT_TRUE(Center()->GetMerchManager().FindMerch(u"HSICC", 2006, hsicc));
  QtClearMessageBoxLog();
  QtScriptMessageBox(IDOK, u"系统商品无法删除.");
  EXPECT_FALSE(settings.OnMerchCommand(hsicc, 63074));
  ASSERT_EQ(QtMessageBoxLog().size(), 1u);
  EXPECT_EQ(QtMessageBoxLog()[0].type, 48u);
  CVcmAttendMap map;
  Center()->GetVcmAttendMerchs(map);
  EXPECT_EQ(map.count(hsicc), 1u);
  settings.ShowWindow(SW_SHOW);
  settings.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  Shot(settings.m_hWnd, "vcm_settings");
  settings.DestroyWindow();
  d->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Shot(d->m_hWnd, "vcm_watch_no_merch");

  // a close only hides it
  d->SendMessage(WM_CLOSE);
  EXPECT_EQ(CDlgVcm::GetVcmDialog(), d);
  EXPECT_FALSE(d->IsWindowVisible());
}

// A new user's list holds only the system merchs: the watch lists the
// market's windows of today (those of the merchs that take part in VCM).
TEST_F(VcmFrame, ANewUsersWatchShowsTheMarketsWindowsOfToday) {
  for (const peers::SimMerch* s : m_aSims) Center()->RemoveVcmAttendMerch(Merch(s));
  CVcmAttendMap map;
  Center()->GetVcmAttendMerchs(map);
  for (const auto& [merch, state] : map) ASSERT_TRUE(merch->m_StrMerchCode == u"HSICC" || merch->m_StrMerchCode == u"HHICC");
  m_pFrame->SendMessage(WM_COMMAND, 2318, 0);
  CDlgVcm* d = CDlgVcm::GetVcmDialog();
  ASSERT_NE(d, nullptr);
  const CString a = qtstr::FromUtf8(m_aSims[0]->code), b = qtstr::FromUtf8(m_aSims[1]->code),
                ended = qtstr::FromUtf8(m_aSims[2]->code), lastYear = qtstr::FromUtf8(m_aSims[3]->code);
  const auto has = [&](const CString& code) {
    const std::vector<CString> codes = Codes(d);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  };
  ASSERT_TRUE(WaitFor([&] { return has(a) && has(b) && has(ended); })) << Codes(d).size();
  EXPECT_FALSE(has(lastYear));
  // every row is a merch of the market's VCM with a window of today
  const CGmtTime now = Center()->GetServerTime();
  for (int r = 1; r < d->m_Grid.GetRowCount(); ++r) {
    const auto* m = reinterpret_cast<const CMerch*>(d->m_Grid.GetItemData(r, 0));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->m_uiMerchFlags & EMFVcm) << qtstr::ToUtf8(m->m_StrMerchCode);
    ASSERT_NE(m->m_pRealtimePrice, nullptr);
    const CGmtTime start(static_cast<int64_t>(m->m_pRealtimePrice->GetVcmStart()));
    EXPECT_EQ(start.GetDay(), now.GetDay()) << qtstr::ToUtf8(m->m_StrMerchCode);
  }
  // the list was not changed by showing them
  Center()->GetVcmAttendMerchs(map);
  EXPECT_EQ(map.size(), 2u);
  d->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Shot(d->m_hWnd, "vcm_watch_new_user");
}

// On a Sunday the market's trading day is Friday: a new user's watch lists
// Friday's windows, not those stamped on the Sunday.
class VcmFrameOnSunday : public VcmFrame {
 protected:
  peers::QuoteMarket::Moment At() const override { return {peers::QuoteMarket::kToday - 86400, 36000}; }
};

TEST_F(VcmFrameOnSunday, ANewUsersWatchShowsTheWindowsOfTheLastTradingDay) {
  for (const peers::SimMerch* s : m_aSims) Center()->RemoveVcmAttendMerch(Merch(s));
  m_pFrame->SendMessage(WM_COMMAND, 2318, 0);
  CDlgVcm* d = CDlgVcm::GetVcmDialog();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(WaitFor([&] { return d->m_Grid.GetRowCount() > 1; }));
  const CGmtTime friday(static_cast<int64_t>(peers::QuoteMarket::kToday) - 3 * 86400);
  for (int r = 1; r < d->m_Grid.GetRowCount(); ++r) {
    const auto* m = reinterpret_cast<const CMerch*>(d->m_Grid.GetItemData(r, 0));
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->m_pRealtimePrice, nullptr);
    EXPECT_TRUE(m->m_uiMerchFlags & EMFVcm);
    const CGmtTime start(static_cast<int64_t>(m->m_pRealtimePrice->GetVcmStart()));
    EXPECT_EQ(start.GetDay(), friday.GetDay()) << qtstr::ToUtf8(m->m_StrMerchCode);
    EXPECT_EQ(d->m_Grid.GetItemFgColour(r, 0), 0u);  // every window ran: black
  }
  d->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Shot(d->m_hWnd, "vcm_watch_sunday");
}

// The settings' merch menu, opened by a right click on a watched merch's row:
// its window has the skin's menu ground and its items' texts drawn.
TEST_F(VcmFrame, TheSettingsMerchMenuDrawsInTheSkinsColours) {
  CDlgVcmSetting settings;
  ASSERT_TRUE(settings.Create(CDlgVcmSetting::IDD, m_pFrame));
  settings.ShowWindow(SW_SHOW);
  mftest::Pump();
  ASSERT_GT(settings.m_Grid.GetRowCount(), 1);
  ApplySkinMenuColors();
  CRect cell;
  ASSERT_TRUE(settings.m_Grid.GetCellRect(1, 0, &cell));
  CPoint at = cell.CenterPoint();
  settings.m_Grid.ClientToScreen(&at);
  auto rightClick = [&] {
    QtInjectMouse(settings.m_Grid.m_hWnd, WM_MOUSEMOVE, at);
    QtInjectMouse(settings.m_Grid.m_hWnd, WM_RBUTTONDOWN, at);
    QtInjectMouse(settings.m_Grid.m_hWnd, WM_RBUTTONUP, at);
    mftest::Pump(20);
  };
  const auto files = qtest::SaveOpenMenuPictures(rightClick, "vcm-settings-menu");
  qtest::ExpectMenuPicturesWithText(files, CNewMenu::m_clrMenuBk, {2}, "vcm-settings-menu");
  settings.DestroyWindow();
}

}  // namespace
