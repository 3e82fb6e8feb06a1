// A figure that changes in the running report flashes on the skin's light
// flash colour; in the black skin as in the white one its text stays far
// enough from that colour in brightness to read.
#include <filesystem>

#include "FaceScheme.h"
#include "GridQuoteCells.h"
#include "GridViewLook.h"
#include "Merch.h"
#include "ReportTestSupport.h"
#include "SkinManager.h"
#include "WindowPaint.h"

using namespace rtest;

namespace {

// Holds changed cells of a live report in the middle of their flash, then reads the window's
// pixels and measures the brightness of those that are not the flash colour. It runs once per
// skin, and the skin is set before the view is made. The first prices must have arrived and the
// flash countdown must be stopped before the market steps, or the cells found could be first fills
// or could fade before they are read.
class ReportFlash : public ReportTest, public testing::WithParamInterface<E_SkinType> {
 protected:
  // Changes the skin first and only then copies the scheme's own colours over the ones in use, so
  // the view draws with that set and not with colours chosen earlier.
  void UseSkin(E_SkinType eSkin) {
    CString user(u"rpt");
    CSkinManager::Ins().ChangeSkinType(eSkin, user);
    unsigned long colors[ESCCount];
    for (int i = 0; i < ESCCount; ++i) colors[i] = m_pScheme->GetSysColor(E_SysColor(i));
    m_pScheme->SetNowUseColors(colors);
  }
};

TEST_P(ReportFlash, AChangedFigureReadsOnTheFlashColour) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  for (int i = 0; i < 20; ++i) server.StepMarket();
  LogIn(server);
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  // The mask leaves the three colour bytes; the pixels read below are masked the same way, so the
  // two compare exactly.
  const COLORREF flash = GridSkinColor(40) & 0xFFFFFF;
  {
    const E_SkinType skin = GetParam();
    UseSkin(skin);
    CIoViewReport* r = MakeReport(900, 400);
    ASSERT_NE(r, nullptr);
    r->m_iForceGrid = 0;
    ASSERT_TRUE(ShowMarket(r, 0));
    CGridCtrl& g = r->GetGrid();
    const int price = ColumnOf(r, 6);
    ASSERT_GE(price, 0);
    const CCellRange vis = g.GetVisibleNonFixedCellRange();
    ASSERT_TRUE(vis.IsValid());
    // The flag alone is not enough: the count must also stand at 2.
    auto flashing = [&](int row, int col) {
      CGridCellBase* c = g.GetCell(row, col);
      return c && (c->GetState() & GVIS_FLASHING) && c->GetFlashCount() == 2;
    };
    // " -" is the text of a price that has not come yet.
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          auto* m = g.GetRowCount() > 1 ? reinterpret_cast<CMerch*>(g.GetItemData(1, 0)) : nullptr;
          return m && m->m_pRealtimePrice && Text(g, 1, price) != u" -";
        },
        30000));
    // the countdown stops, so that the figures the next minute changes stay in their flash
    g.SetFlashEnabled(FALSE);
    g.OnFlashTick();
    server.StepMarket();
    std::vector<CCellID> changed;
    CRect client;
    g.GetClientRect(&client);
    // The list is rebuilt on each turn, so it holds only cells flashing at the last look. Cells
    // that reach the right or bottom edge of the client area are left out, as their pixels could
    // not all be read. Three are enough to go on.
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          changed.clear();
          for (int row = vis.GetMinRow(); row <= vis.GetMaxRow() && row < g.GetRowCount(); ++row)
            for (int col = vis.GetMinCol(); col <= vis.GetMaxCol() && col < g.GetColumnCount(); ++col)
              if (CRect rc; flashing(row, col) && g.GetCellRect(row, col, &rc) && rc.right < client.right &&
                            rc.bottom < client.bottom)
                changed.emplace_back(row, col);
          return changed.size() >= 3;
        },
        30000));
    // RDW_UPDATENOW paints before the call returns, so the pixels read below show the cells as
    // they are now.
    r->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    // Saved before the pixel checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(QtSaveWindowImage(
        m_pHost->m_hWnd,
        (out / (skin == ESTBlack ? "report_flash_black.png" : "report_flash_white.png")).u16string().c_str()));
    int inked = 0;
    for (const CCellID& id : changed) {
      CRect rc;
      ASSERT_TRUE(g.GetCellRect(id.row, id.col, &rc));
      SCOPED_TRACE(testing::Message() << "cell " << id.row << "," << id.col << " " << qtstr::ToUtf8(Text(g, id.row, id.col)));
      // Two pixels in from the corner lies background rather than text, so this proves that the
      // cell was painted in its flash.
      ASSERT_EQ(flash, QtGetWindowPixel(g.GetSafeHwnd(), rc.left + 2, rc.top + 2) & 0xFFFFFF);
      // The loops stay inside the cell's border, from left + 2 to right - 2 and likewise
      // downwards, so grid lines are not measured as text.
      for (int y = rc.top + 2; y < rc.bottom - 1; ++y)
        for (int x = rc.left + 2; x < rc.right - 1; ++x) {
          const COLORREF c = QtGetWindowPixel(g.GetSafeHwnd(), x, y) & 0xFFFFFF;
          if (c == flash) continue;
          ++inked;
          // Softened edge pixels of the letters count too. With a flash brightness of 230, for
          // example, a pixel of 130 passes and one of 131 fails.
          ASSERT_GE(std::abs(GridLuma(c) - GridLuma(flash)), 100) << std::hex << c << " at " << std::dec << x << "," << y;
        }
    }
    // Blank cells would pass the loop above without a single comparison; this asks for real text
    // in them.
    EXPECT_GT(inked, 30);
  }
}

INSTANTIATE_TEST_SUITE_P(Skins, ReportFlash, testing::Values(ESTBlack, ESTWhite),
                         [](const testing::TestParamInfo<E_SkinType>& i) {
                           // The name ends the test's full name, so a failure or a filter tells
                           // the skins apart as /Black and /White.
                           return std::string(i.param == ESTBlack ? "Black" : "White");
                         });

}  // namespace
