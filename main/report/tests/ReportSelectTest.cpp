// The stock-selection result report: condition types to request masks (and
// the masks a 16-bit push field cannot carry), results shown only when every
// awaited mask or sort has come, sort answers matched field by field, the
// rising filter and the missing-right prompt shown once.
#include <filesystem>

#include "Breed.h"
#include "GoldenImage.h"
#include "IoViewReportSelect.h"
#include "Market.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "MmiRespPlugIn.h"
#include "Payload.h"
#include "WindowPaint.h"
#include "PluginFuncRight.h"
#include "ReportTestSupport.h"
#include "RightsTable.h"

using namespace rtest;

namespace {

// Kept at namespace scope because the box hook is a plain function with no access to the fixture;
// SetUp empties it so one test's texts don't count in the next.
std::vector<CString> g_selectTold;
// Returns IDOK at once, so code that asks through the hook goes on as if the user had confirmed,
// and no modal box halts the run.
int RecordSelectBox(const CString& StrText, const CString&, UINT, int) {
  g_selectTold.push_back(StrText);
  return IDOK;
}

// Drives a real select report in a host window against a market of six merchs. Tests set choices
// on the CStockSelectManager singleton and then read the effect from the view, so the view has to
// exist before the choice is made.
class ReportSelect : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    g_selectTold.clear();
    SetMessageBoxFront(RecordSelectBox);  // what the report tells the user is recorded, not shown
    // The manager outlives each test; without this reset, types chosen earlier could reach the
    // view as soon as it is created.
    CStockSelectManager::Instance().Reset();
    m_market.m_MarketInfo.m_iMarketId = 77;
    m_market.m_MarketInfo.m_iMarketType = 1;
    for (int i = 0; i < 6; ++i) {
      auto* m = new CMerch(m_market);
      m->m_iMarketId = 77;
      // Codes count from 1 while indexes count from 0: M(0) is S0001 and M(5) is S0006. Keep the
      // offset in mind when comparing keys with merchs.
      m->m_StrMerchCode.Format(u"S%04d", i + 1);
      m->m_StrMerchName.Format(u"溪桥%d", i + 1);
      m->m_iSaveDec = 2;
      m->m_pRealtimePrice = new CRealtimePrice;
      m->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
      // Measured against the previous close of 10.0, 10.5 is a rise and 9.5 a fall, which gives
      // IsRising both cases.
      m->m_pRealtimePrice->m_fPriceNew = i % 2 ? 9.5f : 10.5f;  // even ones rise
      m_market.m_MerchsPtr.Add(m);
    }
  }
  void TearDown() override {
    // The host goes first, and its pending messages are pumped while the box hook is still set, so
    // a late prompt is recorded instead of opening a real box. The merchs are still alive here,
    // since m_market is destroyed after TearDown.
    m_pHost.reset();
    Pump();
    SetMessageBoxFront(nullptr);
    CStockSelectManager::Instance().Reset();
    // Rights and subscriptions live in singletons too, so what the missing-right test installs has
    // to be removed before another test runs.
    CPluginFuncRight::Instance().Clear();
    auth::CRightsTable::Instance().ClearSubscriptions();
    ReportTest::TearDown();
  }
  // Returns null when either window can't be made, hence the ASSERT_NE in the callers. The pointer
  // belongs to the view handed to the host and is usable until TearDown resets m_pHost; tests must
  // not delete it.
  CIoViewReportSelect* MakeSelect() {
    m_pHost = std::make_unique<qtest::CViewHost>(m_names.window);
    if (!m_pHost->Make(900, 400)) return nullptr;
    auto* r = new CIoViewReportSelect;
    r->SetCenterManager(&m_pHarness->Center());
    const CRect rc(0, 0, 900, 400);
    if (!r->Create(WS_CHILD | WS_VISIBLE, m_pHost.get(), &rc, 1001)) return nullptr;
    m_pHost->m_pView = r;
    Pump();
    return r;
  }
  CArrayWithCopy List(std::initializer_list<int> indexes) {
    CArrayWithCopy a;
    for (int i : indexes) a.Add(m_market.m_MerchsPtr[i]);
    return a;
  }
  // Reads the merchs from the tab's block description, in order, not from the grid's cells. The
  // result is also empty when no select tab is found.
  static std::vector<CMerch*> Shown(CIoViewReportSelect* r) {
    int tab = -1;
    bool current = false;
    std::vector<CMerch*> out;
    if (!r->FindSelectTab(tab, current)) return out;
    const auto& a = r->m_aTabInfos[tab].m_BlockDesc.m_aMerchs;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i]);
    return out;
  }
  CMerch* M(int i) { return m_market.m_MerchsPtr[i]; }
  CBreed m_breed;
  // Has to stay below m_breed: members are built in declaration order and the market is
  // constructed from the breed.
  CMarket m_market{m_breed};
};

// Types combine into one mask, as 0x1 and 0x2 do into 0x18. A chosen type can also add nothing:
// 0x20000 alone gives 0.
TEST_F(ReportSelect, ConditionTypesGiveTheirRequestMasks) {
  struct Case {
    DWORD types, mask;
  };
  // clang-format off
  const Case cases[] = {
      {0x2000, 0x40000}, {0x10000 | 0x20000, 0x40}, {0x1 | 0x2, 0x18}, {0x20000, 0}, {0, 0}, {0x8000, 0x100000},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(c.mask, CIoViewReportSelect::ConditionTypesToMask(c.types)) << c.types;
}

TEST_F(ReportSelect, ConditionResultsAppearOnlyWhenEveryAwaitedMaskHasCome) {
  CIoViewReportSelect* r = MakeSelect();
  ASSERT_NE(r, nullptr);
  int tab = -1;
  bool current = false;
  ASSERT_TRUE(r->FindSelectTab(tab, current));
  EXPECT_TRUE(current);
  EXPECT_EQ(u"条件选股", r->m_aTabInfos[tab].m_BlockDesc.m_StrBlockName);
  CStockSelectManager::Instance().SetConditionTypes(0x1 | 0x2);  // 0x18
  ASSERT_EQ(1, r->GetWaitTypes().GetSize());
  EXPECT_EQ(0x18u, r->GetWaitTypes()[0]);
  CArrayWithCopy first = List({0, 1, 2}), second = List({3, 2, 1});
  // 0x8 is one bit of the awaited 0x18, yet it isn't accepted as a partial answer: masks are
  // compared whole.
  r->MergeSelectResults(0x8, first);
  EXPECT_TRUE(Shown(r).empty()) << "a mask nobody waits for";
  r->MergeSelectResults(0x18, second);
  EXPECT_EQ((std::vector<CMerch*>{M(3), M(2), M(1)}), Shown(r)) << "in the answer's order";
  // a result for a mask nobody waits for is dropped
  CMmiRespChooseStock other;
  other.m_wChooseType = 0x20;
  other.m_aMerchKeys.Add(CMerchKey(77, u"S0006"));
  r->OnChooseStockResult(&other);
  EXPECT_EQ(3u, Shown(r).size());
  // no type chosen: the tab empties
  CStockSelectManager::Instance().SetConditionTypes(0);
  EXPECT_TRUE(Shown(r).empty());
}

// A mask wider than the push field's 16 bits is awaited whole: the request's answer carries it.
TEST_F(ReportSelect, AMaskWiderThanThePushFieldIsAwaitedWholeAndItsAnswerShows) {
  CIoViewReportSelect* r = MakeSelect();
  ASSERT_NE(r, nullptr);
  // 0x18 joined with 0x40000 is 0x40018. Cut to 16 bits it would be 0x18 again, and the answer
  // merged below would no longer match.
  CStockSelectManager::Instance().SetConditionTypes(0x1 | 0x2 | 0x2000);  // 0x40018
  ASSERT_EQ(1, r->GetWaitTypes().GetSize());
  EXPECT_EQ(0x40018u, r->GetWaitTypes()[0]);
  // The wide mask is accepted silently, with no message box.
  EXPECT_TRUE(g_selectTold.empty());
  CArrayWithCopy answer = List({4, 1});
  r->MergeSelectResults(0x40018, answer);
  EXPECT_EQ((std::vector<CMerch*>{M(4), M(1)}), Shown(r));
}

// A header wider than the width its column is given (right-aligned, it would
// lose its first characters): the column takes the header's width.
TEST_F(ReportSelect, AColumnIsNeverNarrowerThanItsHeader) {
  CIoViewReportSelect* r = MakeSelect();
  ASSERT_NE(r, nullptr);
  CGridCtrlSys& g = r->GetGrid();
  ASSERT_GT(g.GetColumnCount(), 2);
  CHeadInfoArray heads;
  int fixed = 0;
  CReportScheme::Instance()->GetReportHeadInfoList(r->m_eReportType, heads, fixed);
  ASSERT_GT(heads.GetSize(), 2);
  // The scheme is shared by the whole process, so the width is saved here and put back at the end.
  // The ASSERTs, which leave the test at once, stand before the change so that the restore is
  // always reached.
  const int kept = heads[2].m_iHeadWidth;
  // Six is far too narrow for a header text; the new width takes effect when BuildHeaderRow runs
  // next.
  CReportScheme::Instance()->SaveColumnWidth(r->m_eReportType, 2, 6);
  r->BuildHeaderRow();
  const CString cap = g.GetCell(0, 2)->GetText();
  EXPECT_FALSE(cap.IsEmpty());
  // The text needs the cell's margin on both sides, hence twice the margin.
  EXPECT_GE(g.GetColumnWidth(2), g.GetTextExtent(0, 2, cap).cx + 2 * int(g.GetCell(0, 2)->GetMargin()));
  CReportScheme::Instance()->SaveColumnWidth(r->m_eReportType, 2, kept);
}

TEST_F(ReportSelect, SortAnswersAreMatchedAndFilteredToTheirFirstRisingMerchs) {
  CIoViewReportSelect* r = MakeSelect();
  ASSERT_NE(r, nullptr);
  CStockSelectManager& manager = CStockSelectManager::Instance();
  // Bits 0 and 2 of 0x5 ask for sorts 125 and 127, which leaves 126 as the unasked sort used
  // below.
  manager.SetPlugInTypes(0x5);
  manager.SetSelectKind(1);
  ASSERT_EQ(2, r->GetSortPlugIns().GetSize());
  EXPECT_EQ(125, r->GetSortPlugIns()[0]);
  EXPECT_EQ(127, r->GetSortPlugIns()[1]);
  // Builds an answer whose market, direction and start position fit the request, so that just the
  // sort type and the number of entries vary. The keys repeat one code because acceptance depends
  // on their count.
  auto answer = [&](int sort, int entries) {
    CMmiRespMerchSort a;
    a.m_iMarketId = -1;
    a.m_iSortType = sort;
    a.m_bDescending = 1;
    a.m_iBeginPos = 0;
    for (int i = 0; i < entries; ++i) a.m_aMerchKeys.Add(CMerchKey(77, u"S9999"));
    return a;
  };
  CMmiRespMerchSort short14 = answer(125, 14), other = answer(126, 15), full = answer(125, 15);
  r->OnMerchSortResult(&short14);
  // An unfiltered answer is kept under its sort plus 1000, so 1125 stands for sort 125 before
  // filtering. Fourteen entries are too few; fifteen are taken.
  EXPECT_FALSE(r->HasSortResult(1125)) << "14 entries";
  r->OnMerchSortResult(&other);
  EXPECT_FALSE(r->HasSortResult(1126)) << "a sort not asked for";
  r->OnMerchSortResult(&full);
  EXPECT_TRUE(r->HasSortResult(1125));
  // filtered: the first four rising merchs of each; shown when both are filtered
  EXPECT_TRUE(r->FilterSortResult(125));
  // Filtering moves the result from 1125 to 125, so the two keys tell which stage a sort has
  // reached.
  EXPECT_TRUE(r->HasSortResult(125));
  EXPECT_FALSE(r->HasSortResult(1125));
  EXPECT_TRUE(Shown(r).empty()) << "127 not filtered yet";
  EXPECT_TRUE(CIoViewReportSelect::IsRising(M(0)));
  EXPECT_FALSE(CIoViewReportSelect::IsRising(M(1)));
}

TEST_F(ReportSelect, MainForceColumnsAskForEveryAttendedMerch) {
  CReportScheme* scheme = CReportScheme::Instance();
  CHeadInfoArray heads;
  T_HeadInfo h;
  // Just the name is filled in, so the column has to be recognised by its header text.
  h.m_StrHeadName = scheme->GetReportHeaderCnName(static_cast<E_ReportHeader>(1));
  heads.Add(h);
  EXPECT_FALSE(CIoViewReportSelect::HasMainForceColumn(heads));
  for (int kind : {155, 156, 157}) {
    CHeadInfoArray with;
    with.Copy(heads);
    h.m_StrHeadName = scheme->GetReportHeaderCnName(static_cast<E_ReportHeader>(kind));
    with.Add(h);
    EXPECT_TRUE(CIoViewReportSelect::HasMainForceColumn(with)) << kind;
  }

  CArray<CSmartAttendMerch, CSmartAttendMerch&> attends;
  CMmiReqMainMasukura mainForce;
  CMmiReqPushPlugInMerchData push;
  // With no attended merch there is nothing to ask for, and the false return tells the caller not
  // to send.
  EXPECT_FALSE(CIoViewReportSelect::BuildMainForceRequests(attends, mainForce, push));
  // The first merch becomes the head of both requests and the rest are attached in order: 2, 0, 4
  // gives S0003 as head, then S0001 and S0005. Three merchs therefore mean two attached entries.
  for (int i : {2, 0, 4}) {
    CSmartAttendMerch a;
    a.m_pMerch = M(i);
    attends.Add(a);
  }
  ASSERT_TRUE(CIoViewReportSelect::BuildMainForceRequests(attends, mainForce, push));
  EXPECT_EQ(u"S0003", mainForce.m_StrMerchCode);
  EXPECT_EQ(77, push.m_iMarketId);
  EXPECT_EQ(u"S0003", push.m_StrMerchCode);
  EXPECT_EQ(0, push.m_wPushKind);
  ASSERT_EQ(2, mainForce.m_aAttachMerchs.GetSize());
  ASSERT_EQ(2, push.m_aPushMerchs.GetSize());
  EXPECT_EQ(u"S0001", mainForce.m_aAttachMerchs[0].m_StrMerchCode);
  EXPECT_EQ(u"S0005", push.m_aPushMerchs[1].m_StrMerchCode);
  EXPECT_EQ(0, push.m_aPushMerchs[1].m_wPushKind);
}

TEST_F(ReportSelect, TheMissingRightPromptIsShownOnce) {
  calchubtest::CRecordingWindow tip;
  auth::T_SubscriptionSet set;
  set.fun.push_back({0, u"4321", u"条件选股", u"2099-01-01"});
  auth::CRightsTable::Instance().ReplaceSubscriptions(set);
  CPluginFuncRight::Instance().SetRightsTable(&auth::CRightsTable::Instance());
  CPluginFuncRight::Instance().SetShowTipWnd(tip.Handle(), 1);
  CStockSelectManager& manager = CStockSelectManager::Instance();
  // Ties type 0x1 to right 4321 before the view exists, so that its first request already meets
  // the check.
  manager.SetTypeRight(0, 0x1, 4321);
  CIoViewReportSelect* r = MakeSelect();
  ASSERT_NE(r, nullptr);
  manager.SetConditionTypes(0x1);  // a request, refused
  r->RequestViewData();            // and again
  EXPECT_TRUE(r->IsRightPromptShown());
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return tip.Count(kMsgMissingRight) >= 1; }));
  // Waiting for the first prompt isn't enough: the queue is drained as well, so a second prompt
  // would have arrived before the exact count.
  calchubtest::CCalchubHarness::PumpPending();
  EXPECT_EQ(1u, tip.Count(kMsgMissingRight));
}

TEST_F(ReportSelect, WithoutAResultTheGridKeepsItsTopThirdAndTheNoResultTextShowsBelow) {
  CIoViewReportSelect* r = MakeSelect();
  ASSERT_NE(r, nullptr);
  CStockSelectManager::Instance().SetConditionTypes(0x1);
  CStockSelectManager::Instance().SetConditionTypes(0);  // no type: the tab empties
  ASSERT_TRUE(Shown(r).empty());
  // Gives the grid window's rectangle in the view's client coordinates, the same ones m_rectGrid
  // uses, so the two can be compared.
  auto gridRect = [&] {
    CRect g;
    r->GetGrid().GetWindowRect(&g);
    r->ScreenToClient(&g);
    return g;
  };
  // grey text pixels in the band a third down the grid's rectangle
  auto greyInBand = [&](const char* name) {
    // RDW_UPDATENOW paints before the call returns, so the picture shows the current state.
    r->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(out);
    const auto file = out / name;
    EXPECT_TRUE(QtSaveWindowImage(r->m_hWnd, file.u16string().c_str()));
    qtest::RgbaImage img;
    if (!qtest::ReadPng(file, &img)) return -1;
    const int top = r->m_rectGrid.top + r->m_rectGrid.Height() / 3;
    int n = 0;
    for (int y = top; y < top + 30 && y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = img.At(x, y);
        // Counts pure 0x80 grey; blended edge pixels of the letters are left out, so the count is
        // lower than the text's full area.
        n += p[0] == 0x80 && p[1] == 0x80 && p[2] == 0x80;
      }
    return n;
  };
  const CRect full = r->m_rectGrid;
  EXPECT_TRUE(r->IsNoResultShown());
  // m_rectGrid keeps the whole area while just the grid window shrinks to a third of it, which
  // lets the full size be restored later.
  EXPECT_EQ(full.Height() / 3, gridRect().Height());
  EXPECT_GT(greyInBand("select_no_result.png"), 20);
  // a resize keeps the cut
  m_pHost->SetWindowPos(nullptr, 0, 0, 800, 460, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(r->m_rectGrid.Height() / 3, gridRect().Height());

  // a result: the grid takes its whole rectangle and the text goes
  CStockSelectManager::Instance().SetConditionTypes(0x1);
  CArrayWithCopy result = List({0, 2});
  // Type 0x1 alone waits for mask 0x8, so this answer is complete and ends the no-result state.
  r->MergeSelectResults(0x8, result);
  EXPECT_FALSE(r->IsNoResultShown());
  EXPECT_EQ(r->m_rectGrid, gridRect());
  EXPECT_EQ(0, greyInBand("select_with_result.png"));
}

TEST_F(ReportSelect, ThePlainReportNeverShowsTheNoResultState) {
  CIoViewReport* r = MakeReport(900, 400);
  ASSERT_NE(r, nullptr);
  // A select block without merchs, the state in which the select report would cut its grid; the
  // plain report must ignore it even when UpdateNoResultState is called directly.
  T_BlockDesc d;
  d.m_eType = T_BlockDesc::EBTSelect;
  d.m_StrBlockName = u"空";
  ASSERT_TRUE(r->ShowBlock(d, -1));
  r->UpdateNoResultState(false);
  EXPECT_FALSE(r->IsNoResultShown());
}

}  // namespace
