// The hour glass in the running terminal: the real main frame and view
// registry, the data centre logged in to the loopback quote server, whose
// simulated market holds the minute bars of five days before today and of
// today's morning.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "CalchubHarness.h"
#include "FaceScheme.h"
#include "GoldenImage.h"
#include "IoViewHourGlass.h"
#include "IoViewManager.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "LoggedInFrameTestSupport.h"
#include "Merch.h"
#include "PluginFuncRight.h"
#include "RightsTable.h"
#include "MerchKLineNode.h"
#include "QuoteServer.h"
#include "StringHelper.h"
#include "WindowPaint.h"

namespace hourglassframe {

using hourclass::CIoViewHourGlass;

// Drives the view inside a live main frame and compares its calculated columns with what the grid
// shows. OpenHourGlass puts the view on a merch's page. The bars then come from the quote server
// while messages are pumped, so a test waits for EHGComplete and an enabled panel before it reads
// columns. The On... handlers are called directly, in place of the panel's controls, and after a
// change that recalculates the state is waited for again. Grid column 0 holds labels and prices,
// so column c of the calculation is column c + 1 of the grid.
class HourGlassFrame : public mftest::LoggedInFrameTest {
 protected:
  void SetUp() override {
    LoggedInFrameTest::SetUp();
    // A fatal failure inside a helper only returns from that helper; the wrapper makes SetUp stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(StartLoggedInFrame());
  }
  // The i-th A share of the first exchange (market 1), as the market lists them.
  const peers::SimMerch& Share(size_t i) const { return *m_pQuotes->Market().MerchsOf(1).at(i); }
  // Returns null as soon as one step fails, so callers assert the result before using it. The view
  // joins the manager of the page's active view, becomes the current tab if it has a manager, and
  // is then handed the merch.
  CIoViewHourGlass* OpenHourGlass(const peers::SimMerch& Merch) {
    const CString StrCode = qtstr::FromUtf8(Merch.code);
    if (!m_pFrame->ShowMerchPage(33352, StrCode, Merch.market)) return nullptr;
    CIoViewBase* page = nullptr;
    // The page's active view may appear only after some messages, so the lambda stores it in page
    // on each poll and ends the wait once it is not null.
    if (!PumpUntil([&] { return (page = m_pFrame->GetPageActiveIoView(nullptr)) != nullptr; })) return nullptr;
    auto* v = dynamic_cast<CIoViewHourGlass*>(m_pFrame->CreateIoView(33359, true, page->GetOwnerManager()));
    if (!v) return nullptr;
    if (CIoViewManager* m = v->GetOwnerManager()) m->SetCurTab(m->FindView(v));
    CMerch* merch = v->FindMerchByKey(Merch.market, StrCode);
    if (!merch) return nullptr;
    // The view is told of the merch directly, so the test does not depend on a selection made
    // elsewhere in the frame.
    v->OnVDataMerchChanged(Merch.market, StrCode, merch);
    mftest::Pump();
    return v;
  }
  // Describes the bars of one type for failure messages: their count and the times of the first
  // and last. The view must already have a current merch. An empty list is answered before k[0]
  // and the last element are touched.
  static std::string Held(CIoViewHourGlass* v, E_KLineTypeBase t) {
    long i = -1;
    CMerchKLineNode* n = nullptr;
    if (!v->GetCurrentMerch()->FindMerchKLineNode(t, i, n) || !n) return " none";
    const auto& k = n->m_KLines;
    if (k.GetSize() == 0) return " empty";
    return " " + std::to_string(k.GetSize()) + " from " + std::to_string(k[0].m_TimeCurrent.GetTime()) + " to " +
           std::to_string(k[k.GetSize() - 1].m_TimeCurrent.GetTime());
  }
  // The process id in the file name keeps test processes running side by side from overwriting
  // each other's pictures.
  std::filesystem::path Shot(const std::string& name) {
    const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(dir);
    return dir / (name + "_" + std::to_string(::getpid()) + ".png");
  }
};

// Walks one view through a sequence of settings: five single days, a fixed price step, days merged
// in pairs, then too many days. Each stage starts from the state the previous one left, so the
// order matters.
TEST_F(HourGlassFrame, FiveDaysInColumnsAndTwoMergedGiveThree) {
  ASSERT_EQ(FindIoViewTypeInfoById(33359)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewHourGlass));
  CIoViewHourGlass* v = OpenHourGlass(Share(10));
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return v->GetCalcState() == hourclass::EHGComplete && v->IsPanelEnabled(); }))
      << "state " << v->GetCalcState() << " requests " << v->GetRequestCount() << Held(v, EKTBDay) << Held(v, EKTB5Min);
  EXPECT_GT(v->GetPriceStep(), 0.f);
  // A copy, so it keeps the unmerged columns until it is read again after the merge.
  std::vector<hourclass::T_HourGlassColumn> cols = v->GetColumns();
  ASSERT_EQ(cols.size(), 5u);
  for (const auto& c : cols) {
    EXPECT_EQ(c.iFirstDay, c.iLastDay);
    EXPECT_FALSE(c.mapCells.empty());
    EXPECT_FALSE(c.mapMarks.empty());  // the opening and closing levels
  }
  // the strip in its minute mode and the grid of the days, each day in its colour
  CDlgMarketProfile* panel = v->GetPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->GetDlgItem(CDlgMarketProfile::kIdDays)->IsWindowVisible());
  EXPECT_EQ(v->GetSearchEdit().GetDlgCtrlID(), CIoViewHourGlass::kEditId);
  CGridCtrlSys& grid = v->GetGrid();
  // Five days and the label column make six. IsWindow is tested first, so the column count is not
  // asked of a grid without a window.
  ASSERT_TRUE(PumpUntil([&] { return ::IsWindow(grid.m_hWnd) && grid.GetColumnCount() == 6; }));
  EXPECT_EQ(grid.GetDlgCtrlID(), CIoViewHourGlass::kGridId);
  // Date, high and low take rows 0 to 2; the price rows begin at row 3, where the loops below
  // start.
  EXPECT_EQ(grid.GetFixedRowCount(), 3);
  // the labels in the window's language (Chinese here)
  EXPECT_EQ(grid.GetItemText(0, 0), u"日期");
  EXPECT_EQ(grid.GetItemText(1, 0), u"最高价");
  EXPECT_EQ(grid.GetItemText(2, 0), u"最低价");
  EXPECT_TRUE(grid.GetItemText(0, 1).Find(u"[") == 0);
  // Every day must have at least one filled cell. Colours count from 0, so grid column 2 is
  // checked against DayColour(1); columns 1 and 3 are left out of the colour check.
  for (int c = 1; c <= 5; ++c) {
    int lettered = 0;
    for (int r = 3; r < grid.GetRowCount(); ++r) {
      if (grid.GetItemText(r, c).IsEmpty()) continue;
      ++lettered;
      if (c == 2 || c >= 4) {  // black and blue may give way to lighter colours on a dark skin
        EXPECT_EQ(grid.GetCell(r, c)->GetTextClr(), CIoViewHourGlass::DayColour(c - 1)) << r << "," << c;
      }
    }
    EXPECT_GT(lettered, 0) << "day " << c;
  }
  EXPECT_EQ(CIoViewHourGlass::DayColour(1), RGB(234, 15, 15));
  EXPECT_EQ(CIoViewHourGlass::DayColour(5), RGB(0, 0, 0));
  // a fixed step, whichever arrived first (the spread table or the default)
  v->OnPriceStepChanged(0.05f);
  // The picture below is taken only once the columns are complete for the new step.
  ASSERT_TRUE(PumpUntil([&] { return v->GetCalcState() == hourclass::EHGComplete && v->IsPanelEnabled(); }));
  mftest::Pump();
  v->OnVolumeRangeChanged(70);
  // The handler above was called without the panel, so the panel's own setting is brought to the
  // same 70 before the picture.
  panel->SetVolumeRangePercent(70);
  // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes in the child windows,
  // so the saved image shows the current state.
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  const auto file = Shot("hourglass_days");
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, file.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(file, "term_panels/hourglass_days", {8, 200}));

  // Five days in groups of two give 2 + 2 + 1, hence three columns. The last holds a single day,
  // so its first and last day are equal.
  v->OnMergeDaysChanged(2);
  cols = v->GetColumns();
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_NE(cols[0].iFirstDay, cols[0].iLastDay);
  EXPECT_NE(cols[1].iFirstDay, cols[1].iLastDay);
  EXPECT_EQ(cols[2].iFirstDay, cols[2].iLastDay);
  int shaded = 0;
  // Each comparison adds 0 or 1, which counts the entries whose shade is exactly 2.
  for (const auto& [k, s] : cols[0].mapShade) shaded += s == 2;
  EXPECT_GT(shaded, 0);
  EXPECT_EQ(grid.GetColumnCount(), 4);
  EXPECT_NE(grid.GetItemText(0, 1).Find(u" -> "), -1);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, Shot("hourglass_merged").u16string().c_str()));

  // more days than the market holds intraday bars for: each attempt asks
  // once more, and the twentieth gives up with "没有数据"
  v->OnDaysChanged(20);  // the market holds ten days before today
  // Changing the number of days puts merging back to 1, in the view and in the panel's combo box
  // alike.
  EXPECT_EQ(v->GetMergeDays(), 1);
  auto* merge = static_cast<CComboBox*>(panel->GetDlgItem(CDlgMarketProfile::kIdMerge));
  // The day count is read from the item's data, not from its position in the list.
  EXPECT_EQ(static_cast<int>(merge->GetItemData(merge->GetCurSel())), 1);
  // Forty rounds leave room beyond the twenty attempts; the loop ends early once the view gives
  // up, and the assertion after it catches a view that never does.
  for (int i = 0; i < 40 && v->GetCalcState() != hourclass::EHGNoData; ++i) {
    v->OnVDataForceUpdate();
    mftest::Pump(1);
  }
  ASSERT_EQ(v->GetCalcState(), hourclass::EHGNoData) << "requests " << v->GetRequestCount();
  EXPECT_EQ(v->GetRequestCount(), 0);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  mftest::Pump();
  EXPECT_EQ(v->GetStatusText(), u"没有数据");
  EXPECT_FALSE(grid.IsWindowVisible());
}

// Without right 322 the view exists but stays empty and asks for nothing.
TEST_F(HourGlassFrame, EveryDaysLettersLieBetweenItsLowAndHigh) {
  {
    CIoViewHourGlass* v = OpenHourGlass(Share(10));
    ASSERT_NE(v, nullptr);
    // A fine step keeps the tolerance used below small.
    v->OnPriceStepChanged(0.01f);
    ASSERT_TRUE(PumpUntil([&] { return v->GetCalcState() == hourclass::EHGComplete && v->IsPanelEnabled(); }));
    CGridCtrlSys& grid = v->GetGrid();
    const std::vector<hourclass::T_HourGlassColumn> cols = v->GetColumns();
    ASSERT_FALSE(cols.empty());
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindow(grid.m_hWnd) && grid.GetColumnCount() == int(cols.size()) + 1; }));
    // the day bars' own highs and lows head the columns
    long index = -1;
    CMerchKLineNode* node = nullptr;
    ASSERT_TRUE(v->GetCurrentMerch()->FindMerchKLineNode(EKTBDay, index, node) && node);
    const float step = v->GetPriceStep();
    for (size_t c = 0; c < cols.size(); ++c) {
      const CKLine* day = nullptr;
      // Finds the day bar whose time equals the column's first day. If there is none, day stays
      // null and the assertion names the column.
      for (int i = 0; i < node->m_KLines.GetSize(); ++i)
        if (node->m_KLines[i].m_TimeCurrent.GetTime() == cols[c].iFirstDay) day = &node->m_KLines[i];
      ASSERT_NE(day, nullptr) << c;
      EXPECT_FLOAT_EQ(cols[c].fHigh, day->m_fPriceHigh);
      EXPECT_FLOAT_EQ(cols[c].fLow, day->m_fPriceLow);
      for (int r = 3; r < grid.GetRowCount(); ++r) {
        if (grid.GetItemText(r, int(c) + 1).IsEmpty()) continue;
        const double price = _wtof(grid.GetItemText(r, 0));
        // A row may lie slightly more than half a step outside the bar. With a high of 10.00 and a
        // step of 0.01 the limit is 10.0051, so a filled cell in a row at 10.01 fails.
        EXPECT_LE(price, day->m_fPriceHigh + step * 0.51) << "column " << c << " row " << r;
        EXPECT_GE(price, day->m_fPriceLow - step * 0.51) << "column " << c << " row " << r;
      }
    }
  }
}

// The right is taken away before the view is opened, because the test is about what the view
// creates and requests from the start.
TEST_F(HourGlassFrame, WithoutItsRightTheViewStaysEmpty) {
  auth::T_SubscriptionSet set;
  set.fun.push_back({0, u"322", u"市场轮廓", u"2099-01-01"});  // listed, not subscribed
  auth::CRightsTable::Instance().ReplaceSubscriptions(set);
  CPluginFuncRight::Instance().SetRightsTable(&auth::CRightsTable::Instance());
  // The destructor also runs when an ASSERT leaves the test early; otherwise the rights table
  // would stay set for the tests that follow in this process.
  struct Restore {
    ~Restore() { CPluginFuncRight::Instance().SetRightsTable(nullptr); }
  } restore;
  // Confirms the starting condition, so an empty view cannot be put down to another cause.
  ASSERT_FALSE(CPluginFuncRight::Instance().IsUserHasRight(CIoViewHourGlass::kRight));
  CIoViewHourGlass* v = OpenHourGlass(Share(10));
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->HasRight());
  EXPECT_EQ(v->GetPanel(), nullptr);
  EXPECT_FALSE(::IsWindow(v->GetSearchEdit().m_hWnd));
  // The condition is never true, so messages are pumped for the whole time limit. A grid or a
  // request that came late would then show in the checks below.
  calchubtest::CCalchubHarness::PumpUntil([&] { return false; }, 300);
  EXPECT_FALSE(::IsWindow(v->GetGrid().m_hWnd));
  EXPECT_EQ(v->GetCalcState(), hourclass::EHGIdle);
  EXPECT_EQ(v->GetRequestCount(), 0);
}

}  // namespace hourglassframe

namespace hourglassframe {

// A day without intraday bars leaves out its column; the other days still fill the grid.
TEST_F(HourGlassFrame, ADayWithoutIntradayBarsLeavesTheOtherDaysShown) {
  CIoViewHourGlass* v = OpenHourGlass(Share(10));
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return v->GetCalcState() == hourclass::EHGComplete && v->IsPanelEnabled(); }));
  std::vector<hourclass::T_HourGlassColumn> cols = v->GetColumns();
  ASSERT_EQ(cols.size(), 5u);
  // the middle day's five-minute bars go from the merch
  long index = -1;
  CMerchKLineNode* node = nullptr;
  ASSERT_TRUE(v->GetCurrentMerch()->FindMerchKLineNode(EKTB5Min, index, node) && node);
  // The day is the half-open range of 86400 seconds from its start, so a bar at the next midnight
  // is kept.
  const long long dayStart = cols[2].iFirstDay, dayEnd = dayStart + 86400;
  // Runs from the end because RemoveAt moves the later bars down; going forward would skip the bar
  // after each removed one. With three bars i takes 2, 1, 0, and with none the body does not run.
  for (INT_PTR i = node->m_KLines.GetSize(); i-- > 0;) {
    const long long t = node->m_KLines[i].m_TimeCurrent.GetTime();
    if (t >= dayStart && t < dayEnd) node->m_KLines.RemoveAt(i);
  }
  // The bars were removed behind the view's back, so it has to be told to calculate again.
  v->OnVDataForceUpdate();
  ASSERT_TRUE(PumpUntil([&] {
    // The state was already complete before the update, so the count of four is what shows that
    // the new calculation has finished.
    return v->GetCalcState() == hourclass::EHGComplete && v->IsPanelEnabled() && v->GetColumns().size() == 4;
  })) << "state " << v->GetCalcState() << " columns " << v->GetColumns().size();
  cols = v->GetColumns();
  for (const auto& c : cols) EXPECT_NE(c.iFirstDay, static_cast<int>(dayStart));
  ASSERT_TRUE(PumpUntil([&] { return v->GetGrid().GetColumnCount() == 5; }));
  EXPECT_TRUE(v->GetGrid().IsWindowVisible());
}

}  // namespace hourglassframe

namespace hourglassframe {

// The five-minute bars are answered only once the view's own refreshes have
// all run (the base's deferred one among them): the answer alone completes it.
TEST_F(HourGlassFrame, BarsAnsweredAfterEveryRefreshStillCompleteTheView) {
  // The responder adds requests while the test looks at the list, so both sides take the lock.
  struct T_Held {
    std::mutex lock;
    std::vector<peers::QuoteRequest> requests;
  };
  // The responder keeps its own reference, so the list outlives the test body if an assertion
  // returns while the responder is still installed.
  auto held = std::make_shared<T_Held>();
  m_pQuotes->SetResponder([held](const peers::QuoteRequest& r, std::vector<std::string>&) {
    // The size is checked before the two bytes are read. Requests that do not match return false
    // and are left to the server's usual answer.
    const bool fiveMinutes = r.command == 152 && r.body.size() >= 2 && r.body[0] == 2 && r.body[1] == 0;
    if (!fiveMinutes) return false;
    std::lock_guard<std::mutex> g(held->lock);
    held->requests.push_back(r);
    return true;  // answered below
  });
  CIoViewHourGlass* v = OpenHourGlass(Share(10));
  ASSERT_NE(v, nullptr);
  auto asked = [&] {
    std::lock_guard<std::mutex> g(held->lock);
    return !held->requests.empty();
  };
  // All three must hold together: a request is being kept back, the view still waits for it, and
  // no refresh is left that could complete the view in place of the answer.
  auto waiting = [&] { return asked() && v->GetCalcState() == hourclass::EHGRequesting && !v->IsRefreshPending(); };
  ASSERT_TRUE(PumpUntil(waiting)) << "state " << v->GetCalcState() << " pending " << v->IsRefreshPending();
  // Removed before the answers go out, so a repeated request is no longer kept back.
  m_pQuotes->SetResponder(nullptr);
  std::vector<peers::QuoteRequest> requests;
  {
    std::lock_guard<std::mutex> g(held->lock);
    // Taking the whole list by swap under the lock lets the answers be pushed without holding it.
    requests.swap(held->requests);
  }
  // Each answer carries the serial of its own request and a body built from that request.
  for (const peers::QuoteRequest& r : requests)
    m_pQuotes->Push(peers::QuoteServer::Packet(152, r.serial, 1, m_pQuotes->KLineBody(r.body)));
  ASSERT_TRUE(PumpUntil([&] { return v->GetCalcState() == hourclass::EHGComplete && v->IsPanelEnabled(); }))
      << "state " << v->GetCalcState() << " requests " << v->GetRequestCount() << Held(v, EKTBDay) << Held(v, EKTB5Min);
  EXPECT_EQ(v->GetColumns().size(), 5u);
}

}  // namespace hourglassframe
