// The smaller analysis windows in the running terminal, logged in to the
// loopback quote server: the fund holdings of a view's merch (46074), the
// ranking window (the hot-key road and 46029), the phase-sort parameters
// (33376), the main-force monitor window (2320) and the market profile
// (2316) with its parameter strip.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "Clock.h"
#include "DateTimeCtrl.h"
#include "DlgMainTimeSale.h"
#include "DlgMarketProfile.h"
#include "DlgPhaseSort.h"
#include "DlgReportRank.h"
#include "DlgTimeWait.h"
#include "DlgZhongCangChiGu.h"
#include "EtcXmlConfig.h"
#include "FaceScheme.h"
#include "FloatFormat.h"
#include "FormulaHooks.h"
#include "FormulaTestSupport.h"
#include "GoldenImage.h"
#include "IoViewKLine.h"
#include "IoViewPhaseSort.h"
#include "IoViewReportRank.h"
#include "IoViewTypes.h"
#include "LocaleCompare.h"
#include "MessageBox.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "NewMenu.h"
#include "QintorApp.h"
#include "QuoteServer.h"
#include "ScreenTextWindow.h"
#include "StringHelper.h"
#include "TempInstall.h"
#include "Truth.h"
#include "UiNotifyCenter.h"
#include "WindowInput.h"
#include "WindowPicture.h"

namespace {

using formulatest::FormulaTest;
using formulatest::ModalSteps;
using formulatest::TextOf;

class WindowsFrame : public FormulaTest {
 protected:
  void SetUp() override {
    FormulaTest::SetUp();
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    // a fresh log-in has not asked for the funds yet (the time of the ask is the process's)
    CDlgZhongCangChiGu::RequestSentAt() = 0;
    m_pQuotes = std::make_unique<peers::QuoteServer>();
    for (int i = 0; i < 100; ++i) m_pQuotes->Market().Step();
    ASSERT_TRUE(m_pQuotes->Start());
    ASSERT_TRUE(CreateLoggedInFrame(*m_pQuotes));
  }
  void TearDown() override {
    if (CDlgReportRank* r = CDlgReportRank::GetReportRank()) r->DestroyWindow();
    if (CDlgMainTimeSale* m = CDlgMainTimeSale::GetMainTimeSale()) m->DestroyWindow();
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    FormulaTest::TearDown();
    m_pQuotes.reset();
    CBlockConfig::Instance()->Clear();
  }
  CAbsCenterManager* Center() { return m_pDoc->m_pAbsCenterManager; }
  static bool WaitFor(const std::function<bool()>& f) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          return f();
        },
        60000);
  }
  static std::filesystem::path ShotPath(const std::string& name) {
    const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(dir);
    return dir / (name + "_" + std::to_string(::getpid()) + ".png");
  }
  static bool Shot(HWND h, const std::string& name) {
    return QtSaveWindowImage(h, ShotPath(name).u16string().c_str()) != FALSE;
  }
  // The stock of the quote server held by the given number of funds.
  // the first stock the server's fund file lists that many funds of
  const peers::SimMerch* HeldBy(int funds) {
    std::map<std::string, int> count;  // "market,code"
    const std::string file = m_pQuotes->FundHoldFile();
    for (size_t at = 0; at < file.size();) {
      size_t end = file.find('\n', at);
      if (end == std::string::npos) end = file.size();
      const std::string line = file.substr(at, end - at);
      at = end + 1;
      const size_t second = line.find(',', line.find(',') + 1);
      if (second != std::string::npos) ++count[line.substr(0, second)];
    }
    for (const peers::SimMerch& s : m_pQuotes->Market().Merchs())
      if (s.kind == peers::SimKind::Stock && count[std::to_string(s.market) + "," + s.code] == funds) return &s;
    return nullptr;
  }
  CIoViewKLine* OpenKLine(const peers::SimMerch* s) {
    if (!s || !m_pFrame->ShowMerchPage(33352, qtstr::FromUtf8(s->code), s->market)) return nullptr;
    CIoViewKLine* k = nullptr;
    WaitFor([&] { return (k = dynamic_cast<CIoViewKLine*>(m_pFrame->GetPageActiveIoView(nullptr))) != nullptr; });
    if (k) k->ActivateIoView(CString());
    return k;
  }
  std::unique_ptr<peers::QuoteServer> m_pQuotes;
};

TEST_F(WindowsFrame, TheFundHoldingsOfTheViewsMerchListAndShareTheFunds) {
  struct Case {
    int funds;
    int rows;
    bool other;
  };
  for (const Case& c : {Case{10, 10, false}, Case{11, 11, true}}) {
    const peers::SimMerch* s = HeldBy(c.funds);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(OpenKLine(s), nullptr);
    int rows = -1;
    bool pictured = false;
    CString label, legend, first, byName[2], byHold[2];
    ModalSteps steps({[&](HWND h) {
      auto* d = h ? dynamic_cast<CDlgZhongCangChiGu*>(CWnd::FromHandlePermanent(h)) : nullptr;
      if (!d || !d->m_bFilled || d->m_List.GetItemCount() == 0) return false;
      rows = d->m_List.GetItemCount();
      label = TextOf(::GetDlgItem(h, CDlgZhongCangChiGu::kIdLabel));
      legend = TextOf(::GetDlgItem(h, 1405));
      first = d->m_List.GetItemText(0, 1);
      ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      pictured = Shot(h, "fund_holdings_" + std::to_string(c.funds));
      for (int k = 0; k < 2; ++k) {
        d->SortByColumn(1);
        byName[k] = d->m_List.GetItemText(0, 1);
      }
      for (int k = 0; k < 2; ++k) {
        d->SortByColumn(2);
        byHold[k] = d->m_List.GetItemText(0, 2);
      }
      ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
      return true;
    }});
    m_pFrame->SendMessage(WM_COMMAND, 46074, 0);
    ASSERT_TRUE(WaitFor([&] { return steps.Done(); }));
    EXPECT_EQ(rows, c.rows);
    ASSERT_TRUE(pictured);
    EXPECT_TRUE(qtest::MatchesGolden(ShotPath("fund_holdings_" + std::to_string(c.funds)),
                                     "term_formula/fund-holdings-" + std::to_string(c.funds), {8, 300}));
    EXPECT_EQ(label, u"重仓持股基金情况(以列表中列出的持仓总数为基准)");
    EXPECT_EQ(legend.Find(u"其它 ") == 0, c.other) << qtstr::ToUtf8(legend);
    // the data centre's order reversed: its last fund first
    CMerch* m = nullptr;
    ASSERT_TRUE(Center()->GetMerchManager().FindMerch(qtstr::FromUtf8(s->code), s->market, m));
    const CFundHoldArray& held = Center()->GetFundHoldMap().at(m);
    EXPECT_EQ(first, held[held.GetSize() - 1].m_StrFundName);
    EXPECT_EQ(CompareStringW(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, byName[0].GetString(), -1,
                             byName[1].GetString(), -1),
              CSTR_GREATER_THAN)
        << "descending, then ascending";
    // numbers by value: the largest holding first, then the smallest
    EXPECT_GT(std::stod(qtstr::ToUtf8(byHold[0])), std::stod(qtstr::ToUtf8(byHold[1])));
  }
}

TEST_F(WindowsFrame, TheFundRequestIsSentOnceAndAgainAfterItsTimeOut) {
  const peers::SimMerch* s = HeldBy(3);
  CMerch* m = nullptr;
  ASSERT_TRUE(Center()->GetMerchManager().FindMerch(qtstr::FromUtf8(s->code), s->market, m));
  CDlgZhongCangChiGu::RequestSentAt() = 0;
  CDlgZhongCangChiGu a, b;
  a.SetMerch(m);
  b.SetMerch(m);
  a.Poll();
  const uint64_t first = CDlgZhongCangChiGu::RequestSentAt();
  EXPECT_NE(first, 0u);
  b.Poll();  // another dialog before the answer: no second request
  EXPECT_EQ(CDlgZhongCangChiGu::RequestSentAt(), first);
  qtclock::Advance(CDlgZhongCangChiGu::kRequestRetryMs);
  b.Poll();  // the answer was lost: asked again
  EXPECT_GT(CDlgZhongCangChiGu::RequestSentAt(), first);
  ASSERT_TRUE(WaitFor([&] { return !Center()->GetFundHoldMap().empty(); }));
  b.Poll();
  EXPECT_EQ(b.m_bDataPresent, 1);
  EXPECT_EQ(b.m_aRows.GetSize(), 3);
}

TEST_F(WindowsFrame, TheRankingWindowShowsABlockAndWalksItsBoards) {
  // the market classes of the server's block file
  CBlockConfig* bc = CBlockConfig::Instance();
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> classes;
  ASSERT_TRUE(WaitFor([&] {
    classes.RemoveAll();
    bc->GetMarketClassBlocks(classes);
    return classes.GetSize() >= 2;
  }));
  ASSERT_GE(classes.GetSize(), 2);
  const int block = classes[1]->m_blockInfo.m_iBlockId;
  // the hot keys' road: the frame hands the block to the window
  m_pFrame->ShowReportRankForBlock(block);
  CDlgReportRank* r = CDlgReportRank::GetReportRank();
  ASSERT_NE(r, nullptr);
  CRect rc;
  r->GetWindowRect(&rc);
  EXPECT_EQ(rc, CRect(275, 100, 1075, 700));
  EXPECT_EQ(r->m_iBlockId, block);
  EXPECT_EQ(TextOf(r->m_hWnd), u"综合排名");
  ASSERT_EQ(r->m_aBoards.size(), 9u);
  EXPECT_EQ(r->m_aBoards[1]->GetHeader().m_StrTitle, CIoViewReportRank::GetHeaders()[3].m_StrTitle);
  CArray<int> offered;
  r->GetOfferedBlocks(offered);
  for (INT_PTR i = 0; i < offered.GetSize(); ++i) EXPECT_NE(offered[i], block);
  EXPECT_EQ(r->SetRankBlock(-12345), 0);  // unknown: kept
  EXPECT_EQ(r->m_iBlockId, block);
  // moved away, a second call brings it back and switches the block
  r->MoveWindow(10, 10, 700, 500);
  const int other = classes[0]->m_blockInfo.m_iBlockId;
  EXPECT_EQ(CDlgReportRank::ShowForBlock(other), other);
  r->GetWindowRect(&rc);
  EXPECT_EQ(rc, CRect(275, 100, 1075, 700));

  int rows = 0, cols = 0;
  ASSERT_TRUE(WaitFor([&] {
    for (auto& b : r->m_aBoards)
      if (!b->GetVisibleRowCols(rows, cols) || rows == 0) return false;
    return true;
  }));
  r->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Shot(r->m_hWnd, "report_rank");
  // Down on the last row of board 6 goes to the first row of board 1
  r->m_aBoards[6]->GetVisibleRowCols(rows, cols);
  ASSERT_TRUE(r->m_aBoards[6]->SelectRow(rows - 1, 0, true));
  EXPECT_TRUE(r->OnNavigationKey(VK_DOWN));
  int row = -1, col = -1;
  ASSERT_TRUE(r->m_aBoards[1]->GetFocusCell(row, col));
  EXPECT_EQ(row, 0);
  // Up on the first row of board 0 goes to the last row of board 8
  ASSERT_TRUE(r->m_aBoards[0]->SelectRow(0, 0, true));
  EXPECT_TRUE(r->OnNavigationKey(VK_UP));
  r->m_aBoards[8]->GetVisibleRowCols(rows, cols);
  ASSERT_TRUE(r->m_aBoards[8]->GetFocusCell(row, col));
  EXPECT_EQ(row, rows - 1);
  // Left from column 0 goes to column 2 of the same row
  ASSERT_TRUE(r->m_aBoards[3]->SelectRow(1, 0, true));
  EXPECT_TRUE(r->OnNavigationKey(VK_LEFT));
  ASSERT_TRUE(r->m_aBoards[5]->GetFocusCell(row, col));
  EXPECT_EQ(row, 1);
  r->DestroyWindow();
  mftest::Pump();
  EXPECT_EQ(CDlgReportRank::GetReportRank(), nullptr);
}

TEST_F(WindowsFrame, ThePhaseSortDefaultsAreCheckedAndKeptAcrossRuns) {
  CEtcXmlConfig::Instance().SetUserName(Center()->GetUserName());
  CDlgPhaseSort::DefaultsLoaded() = 0;
  CDlgPhaseSort::Defaults() = T_PhaseSortParam();
  QtClearMessageBoxLog();
  // a reversed range is refused and the dialog stays; then "震荡幅度" on equal dates
  QtScriptMessageBox(IDOK, u"开始时间必须小于等于结束时间");
  bool stayed = false;
  ModalSteps steps({[&](HWND h) {
                      if (!h || TextOf(h) != u"阶段排行") return false;
                      SYSTEMTIME later{}, earlier{};
                      later.wYear = 2026, later.wMonth = 3, later.wDay = 10;
                      earlier.wYear = 2026, earlier.wMonth = 3, earlier.wDay = 2;
                      ::SendMessageW(::GetDlgItem(h, CDlgPhaseSort::kIdStart), DTM_SETSYSTEMTIME, GDT_VALID,
                                     reinterpret_cast<LPARAM>(&later));
                      ::SendMessageW(::GetDlgItem(h, CDlgPhaseSort::kIdEnd), DTM_SETSYSTEMTIME, GDT_VALID,
                                     reinterpret_cast<LPARAM>(&earlier));
                      ::SendMessageW(h, WM_COMMAND, IDOK, 0);
                      stayed = ::IsWindow(h) && ::IsWindowVisible(h);
                      ::SendMessageW(::GetDlgItem(h, CDlgPhaseSort::kIdEnd), DTM_SETSYSTEMTIME, GDT_VALID,
                                     reinterpret_cast<LPARAM>(&later));
                      ::CheckRadioButton(h, 1426, 1428, 0);
                      ::CheckDlgButton(h, 1426, BST_UNCHECKED);
                      ::CheckDlgButton(h, 1265, BST_CHECKED);
                      ::PostMessageW(h, WM_COMMAND, IDOK, 0);
                      return true;
                    }});
  m_pFrame->SendMessage(WM_COMMAND, 33376, 0);
  ASSERT_TRUE(WaitFor([&] { return steps.Done(); }));
  EXPECT_TRUE(stayed);
  ASSERT_EQ(QtMessageBoxLog().size(), 1u);
  EXPECT_EQ(QtMessageBoxLog()[0].type, 48u);
  EXPECT_EQ(CDlgPhaseSort::Defaults().m_eSortType, 3);
  EXPECT_EQ(CDlgPhaseSort::Defaults().m_TimeStart.GetTime(), CDlgPhaseSort::Defaults().m_TimeEnd.GetTime());

  // as a new process: the saved defaults are read again and shown
  CDlgPhaseSort::DefaultsLoaded() = 0;
  CDlgPhaseSort::Defaults() = T_PhaseSortParam();
  bool checked = false;
  ModalSteps again({[&](HWND h) {
    if (!h || TextOf(h) != u"阶段排行") return false;
    checked = ::IsDlgButtonChecked(h, 1265) == BST_CHECKED;
    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    return true;
  }});
  T_PhaseSortParam out;
  EXPECT_EQ(CDlgPhaseSort::EditPhaseSortParam(out, nullptr), 0);
  EXPECT_TRUE(checked);

  // times past 2038 are written whole
  CDlgPhaseSort::Defaults().m_TimeStart = CGmtTime(int64_t(4102444800));  // 2100-01-01
  CDlgPhaseSort::SaveDefaults();
  CString saved;
  CEtcXmlConfig::Instance().ReadEtcConfig(u"DlgPhaseSortSetting", u"TimeStart", u"", saved);
  EXPECT_EQ(saved, u"4102444800");
}

TEST_F(WindowsFrame, TheMainForceWindowIsOneWindowThatComesBackCentredWhenHidden) {
  m_pFrame->SendMessage(WM_COMMAND, 2320, 0);
  CDlgMainTimeSale* d = CDlgMainTimeSale::GetMainTimeSale();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_EQ(TextOf(d->m_hWnd), u"主力监控");
  ASSERT_NE(d->GetView(), nullptr);
  EXPECT_EQ(d->GetView()->GetRuntimeClass(), FindIoViewTypeInfoById(33370)->m_pRuntimeClass);
  EXPECT_EQ(::GetParent(d->GetView()->m_hWnd), d->m_hWnd);
  CRect client, view;
  d->GetClientRect(&client);
  d->GetView()->GetWindowRect(&view);
  EXPECT_EQ(view.Width(), client.Width());
  // shown: a second opening does not move it
  d->MoveWindow(20, 30, 500, 400);
  m_pFrame->SendMessage(WM_COMMAND, 46025, 0);
  EXPECT_EQ(CDlgMainTimeSale::GetMainTimeSale(), d);
  CRect rc;
  d->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(20, 30));
  // hidden: it comes back centred (the monitor view's floating tab takes the hook)
  d->ShowWindow(SW_HIDE);
  ASSERT_NE(GetFormulaHooks().pfnShowMainTimeSale, nullptr);
  EXPECT_EQ(GetFormulaHooks().pfnShowMainTimeSale(), 1);
  d->GetWindowRect(&rc);
  EXPECT_NE(rc.TopLeft(), CPoint(20, 30));
  d->SkinNotifyUpdate(ESFUSkin);
  EXPECT_EQ(d->m_iSkinResets, 1);
  d->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Shot(d->m_hWnd, "main_force");
  d->DestroyWindow();
  mftest::Pump();
  EXPECT_EQ(CDlgMainTimeSale::GetMainTimeSale(), nullptr);
}

// The strip's owner: what it was told.
struct CProfileOwner : CDlgMarketProfileNotify {
  std::vector<std::string> told;
  void OnDlgMarketProfileDestroyed() override { told.push_back("gone"); }
  float GetMinPriceStep() override { return 0.01f; }
  void OnPriceStepChanged(float f) override { told.push_back("step " + std::to_string(int(f * 100))); }
  void OnPeriodChanged(int p) override { told.push_back("period " + std::to_string(p)); }
  void OnVolumeRangeChanged(int v) override { told.push_back("volume " + std::to_string(v)); }
};

// The cases of the Hong Kong main board.
class ExchangeFrame : public WindowsFrame {
 protected:
  // 阶段排行 asked through its command and 确定 pressed in its dialog: the view once its run ended (null when
  // none came); `gaveUp` when the run had not ended after 6000 looks and its wait was cancelled. The wait
  // window's titles go to `titles`.
  CIoViewPhaseSort* RunPhaseSort(bool& gaveUp, std::vector<CString>* titles = nullptr) {
    CIoViewPhaseSort* view = nullptr;
    CIoViewPhaseSort::SetWaitScript([&](CIoViewPhaseSort* v, const CString& title) {
      view = v;
      if (titles) titles->push_back(title);
    });
    int ticks = 0;
    ModalSteps steps({[&](HWND h) {
                        if (!h || TextOf(h) != u"阶段排行") return false;
                        ::PostMessageW(h, WM_COMMAND, IDOK, 0);
                        return true;
                      },
                      [&](HWND) {
                        // the run ends by itself; a wait that never ends is cancelled and fails
                        if (view && view->GetRunState() == CIoViewPhaseSort::kIdle) return true;
                        if (++ticks < 6000) return false;
                        gaveUp = true;
                        if (view && view->GetWaitWindow()) view->GetWaitWindow()->CloseWait(IDCANCEL);
                        return true;
                      }});
    m_pFrame->SendMessage(WM_COMMAND, 33376, 0);
    const bool ended = WaitFor([&] { return steps.Done() && view && view->GetRunState() == CIoViewPhaseSort::kIdle; });
    if (gaveUp && view && view->GetWaitWindow()) view->GetWaitWindow()->CloseWait(IDCANCEL);
    CIoViewPhaseSort::SetWaitScript({});
    return ended ? view : nullptr;
  }
};

TEST_F(ExchangeFrame, TheProfileStripReportsItsChangesAndTheWindowOpensForAHongKongMerch) {
  CProfileOwner owner;
  auto* strip = new CDlgMarketProfile(m_pFrame);
  strip->SetNotify(&owner, 0);
  ASSERT_TRUE(strip->Create(CDlgMarketProfile::IDD, m_pFrame));
  EXPECT_FALSE(strip->GetDlgItem(CDlgMarketProfile::kIdDays)->IsWindowVisible());  // tick mode
  auto* period = static_cast<CComboBox*>(strip->GetDlgItem(CDlgMarketProfile::kIdPeriod));
  strip->SelectPeriod(60);
  EXPECT_EQ(period->GetCurSel(), 2);
  strip->SelectPeriod(45);
  EXPECT_EQ(strip->m_iPeriod, 45);
  EXPECT_EQ(period->GetCurSel(), 2);
  strip->SetVolumeRangePercent(30);
  strip->SetVolumeRangePercent(101);
  EXPECT_EQ(strip->m_iVolumeRange, 30);
  strip->SetVolumeRangePercent(0);
  EXPECT_EQ(TextOf(strip->GetDlgItem(CDlgMarketProfile::kIdVolume)->m_hWnd), u"0");
  strip->SetDlgItemText(CDlgMarketProfile::kIdInterval, u"0.05");
  // Return in the volume edit sets the price interval
  MSG key{strip->GetDlgItem(CDlgMarketProfile::kIdVolume)->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_TRUE(strip->PreTranslateMessage(&key));
  strip->SetDlgItemText(CDlgMarketProfile::kIdInterval, u"0");
  strip->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMarketProfile::kIdSetInterval, BN_CLICKED), 0);
  strip->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMarketProfile::kIdSetVolume, BN_CLICKED), 0);
  strip->DestroyWindow();
  EXPECT_EQ(owner.told, (std::vector<std::string>{"step 5", "volume 0", "gone"}));

  // the frame's command with a merch of another market: the window of "00001"
  const peers::SimMerch* a = HeldBy(2);
  ASSERT_NE(OpenKLine(a), nullptr);
  CString code, title;
  int tries = 0;
  ModalSteps steps({[&](HWND h) {
    auto* d = h ? dynamic_cast<CDlgMarketProfileContainer*>(CWnd::FromHandlePermanent(h)) : nullptr;
    if (!d) return false;
    code = d->m_pMerch ? d->m_pMerch->m_StrMerchCode : CString();
    title = TextOf(h);
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (!Shot(h, "market_profile_window") && ++tries < 500) return false;
    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    return true;
  }});
  m_pFrame->SendMessage(WM_COMMAND, 2316, 0);
  ASSERT_TRUE(WaitFor([&] { return steps.Done(); }));
  EXPECT_EQ(code, u"00001");
  EXPECT_EQ(title, u"四度空间");
}

// The phase sort as a user starts it on the market scripts/run serves: the
// default range ends on the server's day, the quotes it asks for arrive, the
// wait window closes by itself and the rows show values, sorted.
TEST_F(ExchangeFrame, ThePhaseSortOfTheDefaultsRefreshesItsQuotesAndShowsSortedValues) {
  // a user without saved defaults (the settings file is the process's: another case may have saved some)
  CDlgPhaseSort::DefaultsLoaded() = 1;
  CDlgPhaseSort::Defaults() = T_PhaseSortParam();
  const int64_t serverDay = Center()->GetServerTime().GetTime() / 86400;
  T_PhaseSortParam defaults;
  EXPECT_EQ(defaults.m_TimeEnd.GetTime() / 86400, serverDay) << "the range ends on the market's day";
  std::vector<CString> titles;
  bool gaveUp = false;
  CIoViewPhaseSort* view = RunPhaseSort(gaveUp, &titles);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(gaveUp) << "the refresh never ended: " << view->GetQuoteRequests() << " requests";
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(view->GetLastStatus(), T_PhaseSortCalcParam::kComplete);
  const T_PhaseSortCalcParam& job = view->GetDisplayedJob();
  ASSERT_GT(job.m_aMerchs.GetSize(), 10);
  int valued = 0;
  for (INT_PTR i = 0; i < job.m_aResults.GetSize(); ++i)
    if (CIoViewPhaseSort::ResultValue(job.m_aResults[i], 0) != 0.f) ++valued;
  EXPECT_GT(valued, job.m_aResults.GetSize() / 2);
  // the grid's rows by the range's change, largest first
  CGridCtrlSys& grid = view->GetGrid();
  ASSERT_GT(grid.GetRowCount(), 10);
  int changeColumn = -1;
  for (INT_PTR c = 0; c < view->GetColumns().GetSize(); ++c)
    if (view->GetColumns()[c] == CIoViewPhaseSort::EPHTRangeChange) changeColumn = static_cast<int>(c);
  ASSERT_GE(changeColumn, 0);
  double last = 1e30;
  for (int r = 1; r < grid.GetRowCount(); ++r) {
    // "change\npercentage": by the percentage
    const CString cell = grid.GetItemText(r, changeColumn);
    const double v = _tstof(cell.Mid(cell.Find(u'\n') + 1).GetString());
    EXPECT_LE(v, last) << "row " << r << " " << qtstr::ToUtf8(grid.GetItemText(r, changeColumn));
    last = v;
  }
  Shot(view->m_hWnd, "phase_sort_frame");
}

// The phase sort as a user reads it on the screen, against the market's own day
// bars over the range: every row shown (merchs whose bars the terminal never
// held among them) has the range's change, close, volume and turnover of
// those bars; volumes and turnover count shares, as the market does.
TEST_F(ExchangeFrame, ThePhaseSortShowsEachRowsRangeAsTheMarketsDayBarsGiveIt) {
  qtest::TextRecording recording;
  // simplified units, as the application sets them at its start (the process's default after)
  struct Simplified {
    Simplified() { SetLanguageType(true); }
    ~Simplified() { SetLanguageType(false); }
  } simplified;
  const peers::QuoteMarket& market = m_pQuotes->Market();
  const int64_t now = Center()->GetServerTime().GetTime();
  const int64_t today = now - now % 86400;
  T_PhaseSortParam param;
  param.m_TimeStart = CGmtTime(today - 20 * 86400);
  param.m_TimeEnd = CGmtTime(now);
  param.m_bDoPreWeight = 0;
  param.m_eSortType = 1;  // by turnover: its columns hold the turnover
  CDlgPhaseSort::DefaultsLoaded() = 1;
  CDlgPhaseSort::Defaults() = param;
  bool gaveUp = false;
  CIoViewPhaseSort* view = RunPhaseSort(gaveUp);
  CDlgPhaseSort::Defaults() = T_PhaseSortParam();
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(gaveUp) << "the refresh never ended";
  ASSERT_EQ(view->GetLastStatus(), T_PhaseSortCalcParam::kComplete);
  EXPECT_GT(view->GetBarRequests(), 0) << "a fresh home holds no day bars: the view asks for them";
  const T_PhaseSortCalcParam& job = view->GetDisplayedJob();
  ::RedrawWindow(view->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump(5);
  Shot(view->m_hWnd, "phase_sort_truth");
  const qtest::ScreenText screen = qtest::ReadScreenText(view->m_hWnd);
  const auto grid = screen.Grid({"代码", "换手率%", "前收盘", "收盘", "成交量", "总金额"});
  ASSERT_TRUE(grid.has_value()) << screen.Dump();
  const uint32_t from = static_cast<uint32_t>(today - 20 * 86400), to = static_cast<uint32_t>(today);
  int checked = 0;
  for (size_t r = 0; r < grid->rows.size(); ++r) {
    const std::string code = grid->Cell(r, "代码");
    if (code.size() != 6) continue;  // the second line of a two-line cell
    const CMerch* merch = nullptr;
    for (INT_PTR i = 0; i < job.m_aMerchs.GetSize(); ++i)
      if (job.m_aMerchs[i] && qtstr::ToUtf8(job.m_aMerchs[i]->m_StrMerchCode) == code) merch = job.m_aMerchs[i];
    ASSERT_NE(merch, nullptr) << code;
    const peers::SimMerch* sim = nullptr;
    for (const peers::SimMerch& m : market.Merchs())
      if (m.code == code && m.market == merch->m_iMarketId) sim = &m;
    ASSERT_NE(sim, nullptr) << code;
    const truth::Phase t = truth::PhaseOf(market, sim->index, from, to);
    ASSERT_TRUE(t.any) << code;
    SCOPED_TRACE(code);
    const struct {
      const char* header;
      double truth;
    } figures[] = {{"前收盘", t.preClose}, {"收盘", t.close},        {"成交量", t.volume},
                   {"总金额", t.amount},    {"换手率%", t.turnover}};
    for (const auto& f : figures)
      EXPECT_TRUE(qtest::FigureAgrees(grid->Cell(r, f.header), f.truth))
          << f.header << ": shown " << grid->Cell(r, f.header) << ", truth " << f.truth;
    ++checked;
  }
  EXPECT_GE(checked, 10) << screen.Dump();
}

// The ranking window's block menu, opened by a right click on the window
// between its boards: its window has the skin's menu ground and its block names
// drawn.
TEST_F(WindowsFrame, TheRankingWindowsBlockMenuDrawsInTheSkinsColours) {
  CBlockConfig* bc = CBlockConfig::Instance();
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> classes;
  ASSERT_TRUE(WaitFor([&] {
    classes.RemoveAll();
    bc->GetMarketClassBlocks(classes);
    return classes.GetSize() >= 2;
  }));
  m_pFrame->ShowReportRankForBlock(classes[1]->m_blockInfo.m_iBlockId);
  CDlgReportRank* r = CDlgReportRank::GetReportRank();
  ASSERT_NE(r, nullptr);
  CArray<int> offered;
  r->GetOfferedBlocks(offered);
  ASSERT_GT(offered.GetSize(), 0);
  mftest::Pump();
  ApplySkinMenuColors();
  // a point of the window between its boards (a board offers its own menu)
  CRect client;
  r->GetClientRect(&client);
  r->ClientToScreen(&client);
  POINT at{-1, -1};
  for (int y = client.top + 2; y < client.bottom && at.x < 0; y += 2)
    for (int x = client.left + 2; x < client.right && at.x < 0; x += 2)
      if (::WindowFromPoint({x, y}) == r->m_hWnd) at = {x, y};
  ASSERT_GE(at.x, 0);
  auto rightClick = [&] {
    const HWND under = r->m_hWnd;
    QtInjectMouse(under, WM_MOUSEMOVE, at);
    QtInjectMouse(under, WM_RBUTTONDOWN, at);
    QtInjectMouse(under, WM_RBUTTONUP, at);
    mftest::Pump(20);
  };
  const auto files = qtest::SaveOpenMenuPictures(rightClick, "report-rank-menu");
  qtest::ExpectMenuPicturesWithText(files, CNewMenu::m_clrMenuBk, {std::min<size_t>(size_t(offered.GetSize()), 5)},
                                    "report-rank-menu");
}

}  // namespace
