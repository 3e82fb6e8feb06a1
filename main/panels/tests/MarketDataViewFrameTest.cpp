// The Hong Kong market statistics in the running terminal: the daily market
// data store fetches the day files of a month from a loopback web server;
// the view shows them as a table or a chart with a progress window meanwhile.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "CalchubHarness.h"
#include "CodeFile.h"
#include "FaceScheme.h"
#include "HttpServicePeer.h"
#include "IoViewManager.h"
#include "IoViewMarketData.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "LoggedInFrameTestSupport.h"
#include "QintorView.h"
#include "QuoteServer.h"
#include "StringHelper.h"
#include "WebUrl.h"
#include "WindowPaint.h"

namespace marketdataview {

std::string Record(int block, int rise, int fall, int flat, float in, float out) {
  T_BlockDayStat r;
  r.m_iBlockId = block, r.m_iRise = rise, r.m_iFall = fall, r.m_iFlat = flat, r.m_fInflow = in, r.m_fOutflow = out;
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

class MarketDataView : public mftest::LoggedInFrameTest {
 protected:
  void SetUp() override {
    LoggedInFrameTest::SetUp();
    ASSERT_TRUE(m_web.Start());
    std::string flag = "<?xml version=\"1.0\"?><files>";
    auto add = [&](const std::string& name, const std::string& bytes) {
      flag += "<file name=\"" + name + "\" crc32=\"" +
              std::to_string(CCodeFile::crc_32(bytes.data(), static_cast<int>(bytes.size()))) + "\"/>";
      m_web.SetAnswer("/md/" + name, {200, bytes, "application/octet-stream"});
    };
    // March: 22 days, day 5 without a record of block 7701; February: 3 days
    for (int d = 1; d <= 22; ++d) {
      std::string day = Record(7634, 100 + d, 50, 7, 1e6f * d, 5e5f) + Record(7700, 20, 30, 1, 10.f, 10.f) +
                        Record(7702, 3, 4, 5, 0.f, 0.f);
      if (d != 5) day += Record(7701, 9, 8, 2, 2e4f, 1e4f);
      char name[32];
      std::snprintf(name, sizeof name, "202403%02d.dat", d);
      add(name, day);
    }
    for (int d : {6, 7, 8}) add("202402" + std::to_string(d / 10) + std::to_string(d % 10) + ".dat",
                                Record(7634, d, 1, 1, 3e4f, 1e4f));
    flag += "</files>";
    m_web.SetAnswer("/md/historyflag.xml", {200, flag, "text/xml"});
    CUrlAliasConfig::Instance().SetUrl(u"marketData", qtstr::FromUtf8(m_web.BaseUrl() + "/md"));
    CMarketData& md = CMarketData::Instance();
    md.ReloadSettings();
    md.SetServerTimeSource([] { return CGmtTime(2024, 3, 25, 3, 0, 0); });
    ASSERT_NO_FATAL_FAILURE(StartLoggedInFrame());
    md.Stop();
    md.Start(m_pFrame->m_hWnd);
    ASSERT_TRUE(PumpUntil([] {
      std::set<long> days;
      CMarketData::Instance().GetFlagDays(days);
      return days.size() == 25;
    })) << "the day list was not read";
  }
  void TearDown() override {
    CMarketData& md = CMarketData::Instance();
    md.Stop();
    md.SetServerTimeSource({});
    CUrlAliasConfig::Instance().Reset();
    md.ReloadSettings();
    LoggedInFrameTest::TearDown();
    m_web.Stop();
  }
  std::filesystem::path Shot(const std::string& name) {
    const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(dir);
    return dir / (name + "_" + std::to_string(::getpid()) + ".png");
  }
  peers::HttpServicePeer m_web;
};

TEST_F(MarketDataView, AMonthIsFetchedShownAsATableAndAsAChart) {
  ASSERT_EQ(FindIoViewTypeInfoById(33385)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewMarketData));
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CIoViewManager& m = PaneOf(page)->GetManager();
  m_pFrame->SendMessage(WM_COMMAND, 33385, 0);
  mftest::Pump();
  CIoViewMarketData* v = nullptr;
  for (int i = 0; i < m.GetViewCount(); ++i)
    if (auto* x = dynamic_cast<CIoViewMarketData*>(m.GetView(i))) v = x, m.SetCurTab(i);
  ASSERT_NE(v, nullptr) << "command 33385 made no view";
  CGridCtrlSys& g = v->GetGrid();
  bool sawProgress = false;
  ASSERT_TRUE(PumpUntil([&] {
    sawProgress = sawProgress || v->GetProgressWindow() != nullptr;
    return g.GetColumnCount() == 24 && g.GetItemText(0, 23) == CString(u"03-22");
  })) << "the month was not shown: " << g.GetColumnCount();
  EXPECT_EQ(v->GetProgressWindow(), nullptr) << "the end of the download closes the progress window";
  EXPECT_TRUE(v->GetProgressText() == u"(22/22)" || !sawProgress) << qtstr::ToUtf8(v->GetProgressText());
  EXPECT_EQ(g.GetItemText(1, 2), CString(u"101"));
  EXPECT_EQ(g.GetItemText(19, 2), CString(u"9"));
  // day 5 has no record of 7701: its rows show "-", not day 4's figures
  for (int r = 19; r <= 24; ++r) EXPECT_EQ(g.GetItemText(r, 6), CString(u"-")) << r;
  // a net value of 0 in the compact form, in the keep colour
  EXPECT_EQ(g.GetItemText(18, 2), CString(u"-"));
  EXPECT_EQ(g.GetItemFgColour(18, 2), v->GetIoViewColor(ESCKeep));
  v->MoveWindow(0, 0, 1200, 640);
  mftest::Pump();
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, Shot("hk_statistics_table").u16string().c_str()));

  // February: three days fill columns 2-4, the rest are empty
  v->SetShowMonth(CGmtTime(2024, 2, 9, 0, 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return g.GetColumnCount() == 10 && g.GetItemText(0, 4) == CString(u"02-08"); }));
  EXPECT_EQ(g.GetItemText(1, 2), CString(u"6"));
  for (int c = 5; c < 10; ++c) EXPECT_EQ(g.GetItemText(1, c), CString()) << c;

  // the chart of the first block: ten slots, the three days on the left
  v->OnMenuCommand(CIoViewMarketData::kCmdTable);  // either entry toggles
  ASSERT_EQ(v->GetShowMode(), 1);
  const auto& cols = v->GetColumns();
  ASSERT_EQ(cols.GetSize(), 10);
  EXPECT_TRUE(cols[2].m_bHasData && !cols[3].m_bHasData);
  EXPECT_EQ(cols[0].m_iRise, 6);
  EXPECT_LE(cols[2].m_Rect.right, v->GetAxisRect().left + v->GetAxisRect().Width() * 3 / 10 + 1);
  // the pointer past the last day picks the last day
  v->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(v->GetAxisRect().right - 2, v->GetAxisRect().top + 2));
  EXPECT_EQ(v->GetHoverColumn(), 2);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, Shot("hk_statistics_chart").u16string().c_str()));

  // a month the server has nothing for clears the view instead of keeping February
  v->OnMenuCommand(CIoViewMarketData::kCmdChart);
  ASSERT_EQ(v->GetShowMode(), 0);
  v->SetShowMonth(CGmtTime(2023, 11, 9, 0, 0, 0));
  mftest::Pump();
  EXPECT_EQ(g.GetItemText(1, 2), CString());
  EXPECT_EQ(g.GetItemText(0, 2), CString());
}

}  // namespace marketdataview
