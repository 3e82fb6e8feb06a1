// Pages and the frame's size in the running terminal: the main frame logged in
// to the loopback quote server with the shipped pages and the program's own views.
#include <filesystem>
#include <functional>

#include "FaceScheme.h"
#include "IoViewReport.h"
#include "IoViewTypes.h"
#include "FrameTest.h"
#include "MainFrameTestSupport.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "WindowPaint.h"

namespace {
namespace fs = std::filesystem;

class FramePageSizes : public e2eframe::CFrameTest {
 protected:
  FramePageSizes() : CFrameTest({.iSecondsAfterOpen = 1800}) {}  // 10:00
  // The frame restored (its caption's □) and given a size, as a person drags it.
  void Resize(int cx, int cy) {
    if (m_pFrame->IsZoomed()) m_pFrame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    m_pFrame->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE);
    m_pFrame->RecalcLayout();
    mftest::Pump();
  }
  // The first column of the report whose shown text is wider than the column (-1: none), with the text.
  static int ColumnTooNarrow(CIoViewReport* pReport, CString& StrText) {
    CGridCtrlSys& g = pReport->GetGrid();
    for (int c = 0; c < g.GetColumnCount(); ++c)
      for (int r = 1; r < g.GetRowCount(); ++r) {
        CGridCellBase* cell = g.GetCell(r, c);
        if (!cell) continue;
        const CString text = CString(cell->GetText()).Trim();
        if (text.IsEmpty()) continue;
        if (cell->GetTextExtent(text).cx + 2 * static_cast<int>(cell->GetMargin()) > g.GetColumnWidth(c)) {
          StrText = text;
          return c;
        }
      }
    return -1;
  }
  static bool HasFigures(CIoViewReport* pReport) {
    CGridCtrlSys& g = pReport->GetGrid();
    for (int c = 2; c < g.GetColumnCount(); ++c)
      if (g.GetRowCount() > 1 && g.GetCell(1, c) && CString(g.GetCell(1, c)->GetText()).Trim().GetLength() > 1)
        return true;
    return false;
  }
  // The active page's client area and its 4-pixel ring against the frame's page area, the MDI client's.
  ::testing::AssertionResult ActivePageFills() {
    CMPIChildFrame* page = m_pFrame->GetActiveChildFrame();
    if (!page) return ::testing::AssertionFailure() << "no page";
    CRect area, at;
    ::GetClientRect(m_pFrame->m_hWndMDIClient, &area);
    page->GetClientRect(&at);
    ::MapWindowPoints(page->m_hWnd, m_pFrame->m_hWndMDIClient, reinterpret_cast<POINT*>(&at), 2);
    at.InflateRect(4, 4);
    if (at == area && page->IsWindowVisible()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << qtstr::ToUtf8(page->GetPgfName()) << ": " << at.Width() << "x"
                                         << at.Height() << " at " << at.left << "," << at.top << " in "
                                         << area.Width() << "x" << area.Height();
  }
};

// A page shown after the frame changed its size takes the frame's page area: one built
// then (自选股, as 06 opens it) and one built before, brought forward by its button (报价).
TEST_F(FramePageSizes, APageShownAfterAResizeTakesTheFramesSize) {
  ASSERT_TRUE(ActivePageFills());
  Click(33358);
  ASSERT_EQ(m_pFrame->GetActiveChildFrame()->GetPgfName(), CString(u"报价列表"));
  EXPECT_TRUE(ActivePageFills());
  Resize(1366, 790);
  EXPECT_TRUE(ActivePageFills());
  ASSERT_TRUE(m_pFrame->OpenPgfPageByName(u"自选股", CString(), 0, 0, 0));
  mftest::Pump();
  ASSERT_EQ(m_pFrame->GetActiveChildFrame()->GetPgfName(), CString(u"自选股"));
  EXPECT_TRUE(ActivePageFills());
  // larger (the offscreen screen's height), then the quote list's page again by its button
  Resize(1400, 812);
  Click(33358);
  ASSERT_EQ(m_pFrame->GetActiveChildFrame()->GetPgfName(), CString(u"报价列表"));
  EXPECT_TRUE(ActivePageFills());
  // and the smallest the frame takes, the page of 06 brought back
  Resize(1366, 768);
  ASSERT_TRUE(m_pFrame->OpenPgfPageByName(u"自选股", CString(), 0, 0, 0));
  mftest::Pump();
  EXPECT_TRUE(ActivePageFills());
}

// The report's font enlarged twice (字体放大) is kept across a restart, and its columns are
// widened for it then as when it was enlarged: no figure runs into its neighbour.
TEST_F(FramePageSizes, TheReportsColumnsFitAnEnlargedFontAfterARestart) {
  auto* report = dynamic_cast<CIoViewReport*>(m_pFrame->FindReportView(true));
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(WaitFor([&] { return HasFigures(report); }));
  report->ActivateIoView(CString());
  const LONG plain = report->GetIoViewFont(2)->lfHeight;
  for (int i = 0; i < 2; ++i) {
    m_pFrame->SendMessage(WM_COMMAND, 34006, 0);
    mftest::Pump();
  }
  CString text;
  ASSERT_TRUE(WaitFor([&] { return HasFigures(report) && ColumnTooNarrow(report, text) < 0; })) << qtstr::ToUtf8(text);
  const LONG enlarged = report->GetIoViewFont(2)->lfHeight;
  ASSERT_NE(enlarged, plain);
  Restart();
  if (HasFatalFailure()) return;
  report = dynamic_cast<CIoViewReport*>(m_pFrame->FindReportView(true));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetIoViewFont(2)->lfHeight, enlarged);  // the font is kept
  ASSERT_TRUE(WaitFor([&] { return HasFigures(report); }));
  mftest::Pump();
  const int column = ColumnTooNarrow(report, text);
  EXPECT_EQ(column, -1) << qtstr::ToUtf8(text);
  // the page as the restart shows it, for a person to look at
  EXPECT_TRUE(SaveFramePicture("e2e_frame_enlarged_report_restarted.png"));
}

}  // namespace
