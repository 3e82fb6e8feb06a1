// User drawings: every tool drawn with the mouse and stored, hit tests, drags
// by body and by handle, style, colour and copies, and drawings files that
// are hostile.
#include "ChartPicture.h"
#include "SelfDrawCurve.h"
#include "TempInstall.h"
#include "WindowInput.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

using namespace ctest;

namespace {

// Puts user drawings on a chart of 80 bars and checks them three ways: by the times and prices
// stored in their nodes, by the pixels they leave on a canvas, and by the XML they are written to
// and read from. Mouse and key messages go to the main region, while the chosen tool, the selected
// drawing and a copy being placed are followed through the region data and the view parameter. A
// change shows on the canvas only after a redraw, so pixel checks follow a call to Draw. Pictures
// are also compared with stored ones.
struct MenuViewParam : KLineViewParam {
  std::vector<CSelfDrawCurve*> menus;
  void OnSelfDrawCurveMenu(CChartRegion*, CSelfDrawCurve* d, int, int) override { menus.push_back(d); }
};

// Pixel checks look for this exact colour, so nothing else in the plot may use it; one test
// recolours its drawing and expects a count of 0.
constexpr COLORREF kInk = RGB(250, 200, 0);

// A chart of 80 daily bars with the chart data of a view.
struct DrawChart {
  KChartOf<MenuViewParam> k;
  IChartRegionData data;
  Canvas window;
  DrawChart(int w, int h) : k(w, h, true, 0, 0), window(w, h) {
    k.SetBars(MakeBars(80));
    k.AddPrice(CChartDrawer::EKDSNormal);
    data.m_pRegionMain = k.main;
    // The view parameter points at this object's own member, so a DrawChart must stay where it was
    // built and not be copied.
    k.vp.data = &data;
    Draw();
  }
  void Draw() {
    // A redraw passes over regions whose draw flag is clear and clears the flags it has served, so
    // they are set anew each time.
    k.FlagAll();
    k.main->ReDrawAll(&window.dc);
  }
  // Sends a press, four moves and a release. The fourth move lands exactly on the end point, so
  // nothing is left for the release to move.
  void Drag(CPoint from, CPoint to) {
    k.main->LButtonDown(MK_LBUTTON, from);
    for (int i = 1; i <= 4; ++i)
      k.main->MouseMove(MK_LBUTTON, CPoint(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
    k.main->LButtonUp(0, to);
  }
  // Gives the bar time expected under a client column by way of the region's own column lookup,
  // which takes region columns, hence the conversion first.
  uint32_t TimeAt(int x) {
    int pos = -1;
    k.main->RegionXToNodePos(k.main->ClientXToRegion(x), pos);
    return k.bars[size_t(pos)].m_TimeCurrent.GetTime();
  }
  // Reads the price through the price curve's current range, so the value holds only until that
  // range changes. It is 0 when the conversion fails.
  float PriceAt(int y) {
    float p = 0.f;
    k.price->RegionYToPriceY(k.main->ClientYToRegion(y), p);
    return p;
  }
  // Only the plot is counted; ink on the axes does not matter.
  int Count(COLORREF c) { return CountColor(&window.dc, k.main->GetRectCurves(), c); }
  // A segment in the ink between two client points (null when they do not map).
  CSelfDrawCurve* Segment(CPoint a, CPoint b) {
    CSelfDrawNode node;
    node.m_eType = ESDTLine;
    node.m_sClrDefault = kInk;
    auto* d = new CSelfDrawCurve(k.main, node);
    // The region has the drawing from here on, even if an anchor does not map and the caller gets
    // null.
    k.main->AddSelfDrawCurve(d);
    return d->SetAnchorFromPoint(1, a) && d->SetAnchorFromPoint(2, b) ? d : nullptr;
  }
};

// Fills a node with values that vary by type, so that a field lost or swapped in storage shows in
// at least some of the types.
CSelfDrawNode SampleNode(int type) {
  CSelfDrawNode n;
  n.m_eType = type;
  n.m_iTime1 = 1767571200u + 86400u * uint32_t(type);
  // The prices are multiples of 1/16, which a float holds exactly, so they can be compared without
  // a tolerance after a trip through text.
  n.m_fPrice1 = 12.5f + type * 0.125f;
  n.m_iTime2 = n.m_iTime1 + 5 * 86400;
  n.m_fPrice2 = 13.75f;
  // Only every third type gets a third anchor, so both a set and a zero one are stored and read.
  n.m_iTime3 = type % 3 == 0 ? n.m_iTime1 + 86400 : 0;
  n.m_fPrice3 = type % 3 == 0 ? 11.0625f : 0.f;
  n.m_iExtend = type % 4;
  n.m_bShowData = type % 2;
  n.m_siLineStyle = int16_t(type % 2);
  n.m_siLineThick = int16_t(1 + type % 3);
  // Steps of 9 stay within a colour byte up to type 28, where 28 * 9 = 252.
  n.m_sClrDefault = RGB(type * 9, 255 - type * 9, 128);
  // The text mixes characters outside ASCII with angle brackets, an ampersand and quotes, which
  // XML must escape.
  n.m_StrText = type == ESDTText ? CString(u"放量突破 <注意> & \"回踩\"") : CString();
  n.m_iMarketId = type % 2 ? 1 : 0;
  n.m_StrMerchCode = u"600123";
  return n;
}

// Uses expectations rather than assertions, so one run reports every field that differs.
void ExpectSame(const CSelfDrawNode& a, const CSelfDrawNode& b) {
  EXPECT_EQ(a.m_eType, b.m_eType);
  EXPECT_EQ(a.m_iTime1, b.m_iTime1);
  EXPECT_EQ(a.m_fPrice1, b.m_fPrice1);
  EXPECT_EQ(a.m_iTime2, b.m_iTime2);
  EXPECT_EQ(a.m_fPrice2, b.m_fPrice2);
  EXPECT_EQ(a.m_iTime3, b.m_iTime3);
  EXPECT_EQ(a.m_fPrice3, b.m_fPrice3);
  EXPECT_EQ(a.m_iExtend, b.m_iExtend);
  EXPECT_EQ(a.m_bShowData, b.m_bShowData);
  EXPECT_EQ(a.m_siLineStyle, b.m_siLineStyle);
  EXPECT_EQ(a.m_siLineThick, b.m_siLineThick);
  EXPECT_EQ(a.m_sClrDefault, b.m_sClrDefault);
  EXPECT_EQ(a.m_StrText, b.m_StrText);
  EXPECT_EQ(a.m_iMarketId, b.m_iMarketId);
  EXPECT_EQ(a.m_StrMerchCode, b.m_StrMerchCode);
}

}  // namespace

TEST(SelfDraw, EveryToolIsDrawnWithTheMouseAndRoundTripsThroughXml) {
  constexpr int kW = 300, kH = 200, kCols = 7;
  qtest::RgbaImage mosaic;
  mosaic.width = kW * kCols;
  // Rounds the number of rows up: 8 tools in 7 columns would need (8 + 6) / 7 = 2.
  mosaic.height = kH * ((ESDTCount + kCols - 1) / kCols);
  mosaic.pixels.assign(size_t(mosaic.width) * mosaic.height * 4, 0);
  // Drawings made with the mouse take their colour from this static, which all drawings share, so
  // it is set back after the loop.
  CSelfDrawCurve::s_clrDefault = kInk;
  for (int type = 0; type < ESDTCount; ++type) {
    SCOPED_TRACE(qtstr::ToUtf8(CSelfDrawCurve::TypeName(type)));
    DrawChart c(kW, kH);
    const CRect r = c.k.main->GetRectCurves();
    // The drag runs up and to the right, so the two anchors differ in both time and price and a
    // mix-up of the two would show.
    const CPoint a(r.left + r.Width() / 4, r.top + r.Height() * 2 / 3), b(r.left + r.Width() * 3 / 5, r.top + r.Height() / 3);
    c.k.main->SetSelfDrawType(type, &c.data);
    ASSERT_EQ(c.k.main->GetSelfDrawValue(), type);
    c.Drag(a, b);
    ASSERT_EQ(c.k.main->GetSelfDrawCurveNum(), 1);
    EXPECT_EQ(c.k.main->GetSelfDrawValue(), CHART_SELFDRAW_NONE);  // one drawing per choice of the tool
    CSelfDrawCurve* d = c.k.main->GetSelfDrawCurve(0);
    EXPECT_EQ(c.data.GetSelectedDrawing(), d);
    const CSelfDrawNode& n = d->GetNode();
    EXPECT_EQ(n.m_eType, type);
    EXPECT_EQ(n.m_sClrDefault, kInk);
    if (CSelfDrawCurve::AnchorCount(type) == 1) {
      // one point: put down at the press, then carried by the drag
      EXPECT_EQ(n.m_iTime1, c.TimeAt(b.x));
      EXPECT_NEAR(n.m_fPrice1, c.PriceAt(b.y), 0.05f);
    } else {
      EXPECT_EQ(n.m_iTime1, c.TimeAt(a.x));
      EXPECT_NEAR(n.m_fPrice1, c.PriceAt(a.y), 0.01f);
      EXPECT_EQ(n.m_iTime2, c.TimeAt(b.x));
      EXPECT_NEAR(n.m_fPrice2, c.PriceAt(b.y), 0.01f);
    }
    // A selected drawing shows handles in its own colour; without deselecting they would add to
    // the count and appear in the picture.
    c.data.SetSelectedDrawing(nullptr);
    c.Draw();
    EXPECT_GT(c.Count(kInk), 8) << "drawn";
    const std::vector<uint32_t> px = c.window.Copy();
    // Each tool has its own tile: type 9 goes to column 2, row 1, so its corner is at 600, 200.
    const int ox = (type % kCols) * kW, oy = (type / kCols) * kH;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint32_t p = px[size_t(y) * kW + x];
        uint8_t* o = &mosaic.pixels[(size_t(oy + y) * mosaic.width + ox + x) * 4];
        // The canvas packs red, green and blue into one word from the high byte down, while the
        // picture wants separate bytes and an opaque alpha.
        o[0] = uint8_t(p >> 16);
        o[1] = uint8_t(p >> 8);
        o[2] = uint8_t(p);
        o[3] = 255;
      }
    // every field of the stored form comes back
    const CSelfDrawNode sample = SampleNode(type);
    TiXmlElement e(CHART_SELFDRAW_ELEMENT);
    sample._ToXml(&e);
    // Printing and parsing again puts the escaping and the number format to the test, not just the
    // attributes in memory.
    TiXmlPrinter printer;
    e.Accept(&printer);
    TiXmlDocument doc;
    doc.Parse(printer.CStr(), nullptr, TIXML_ENCODING_UTF8);
    CSelfDrawNode back;
    ASSERT_TRUE(back._FromXml(doc.RootElement()));
    ExpectSame(back, sample);
  }
  CSelfDrawCurve::s_clrDefault = RGB(255, 255, 0);
  EXPECT_TRUE(qtest::WritePng(PictureFile("chart_selfdraw_tools.png"), mosaic));
  EXPECT_TRUE(qtest::MatchesGolden(PictureFile("chart_selfdraw_tools.png"), "chart/selfdraw-tools", {8, 20}));
}

TEST(SelfDraw, HitTestsAndDragsByHandleAndByBody) {
  DrawChart c(600, 360);
  const CRect r = c.k.main->GetRectCurves();
  CSelfDrawCurve* d = c.Segment(CPoint(r.left + 100, r.top + 200), CPoint(r.left + 400, r.top + 60));
  ASSERT_NE(d, nullptr);
  CPoint pa, pb;
  // The anchors are read back because each snaps to the time of a bar, so they need not lie on the
  // columns given to Segment.
  ASSERT_TRUE(d->GetAnchorPoint(1, pa));
  ASSERT_TRUE(d->GetAnchorPoint(2, pb));
  const CPoint mid((pa.x + pb.x) / 2, (pa.y + pb.y) / 2);
  // The points probe the reach of each part: 2 pixels off a handle still hits it, 3 below the
  // middle still hits the body and 12 misses. The last point lies beyond the second anchor,
  // roughly on the line's course, and misses because the segment ends there.
  struct Case {
    CPoint pt;
    int hit;
  } cases[] = {{pa, CSelfDrawCurve::EHTPoint1},          {CPoint(pb.x + 2, pb.y - 2), CSelfDrawCurve::EHTPoint2},
               {mid, CSelfDrawCurve::EHTBody},          {CPoint(mid.x, mid.y + 3), CSelfDrawCurve::EHTBody},
               {CPoint(mid.x, mid.y + 12), CSelfDrawCurve::EHTNone}, {CPoint(pb.x + 40, pb.y - 20), CSelfDrawCurve::EHTNone}};
  for (const Case& k : cases) EXPECT_EQ(d->HitTest(k.pt), k.hit) << k.pt.x << "," << k.pt.y;
  // a drag on the second handle moves that anchor only
  const CSelfDrawNode before = d->GetNode();
  const CPoint to(r.left + 450, r.top + 100);
  // The drag starts on the anchor itself, so the handle is taken and not the body; it also selects
  // the drawing.
  c.Drag(pb, to);
  EXPECT_EQ(d->GetNode().m_iTime1, before.m_iTime1);
  EXPECT_EQ(d->GetNode().m_iTime2, c.TimeAt(to.x));
  EXPECT_NEAR(d->GetNode().m_fPrice2, c.PriceAt(to.y), 0.01f);
  EXPECT_EQ(c.data.GetSelectedDrawing(), d);
  // a drag on the body moves both anchors by whole bars and the same price
  const CSelfDrawNode start = d->GetNode();
  ASSERT_TRUE(d->GetAnchorPoint(1, pa));
  ASSERT_TRUE(d->GetAnchorPoint(2, pb));
  const CPoint grab((pa.x + pb.x) / 2, (pa.y + pb.y) / 2);
  // The plot's width is shared by 80 bars, so six of these columns are a move of six bars.
  const double column = double(r.Width()) / 80;
  c.Drag(grab, CPoint(grab.x - int(column * 6), grab.y + 30));
  // The move is compared by position in the node list, since the body goes by whole bars and not
  // by a span of seconds.
  const int idx1 = c.k.price->GetNodes()->LookupEx(start.m_iTime1), idx1b = c.k.price->GetNodes()->LookupEx(d->GetNode().m_iTime1);
  const int idx2 = c.k.price->GetNodes()->LookupEx(start.m_iTime2), idx2b = c.k.price->GetNodes()->LookupEx(d->GetNode().m_iTime2);
  EXPECT_EQ(idx1 - idx1b, 6);
  EXPECT_EQ(idx2 - idx2b, 6);
  const float dp = d->GetNode().m_fPrice1 - start.m_fPrice1;
  // Rows grow downwards, so a drag 30 rows down must lower the price, and by the same amount at
  // both anchors.
  EXPECT_LT(dp, 0.f);
  EXPECT_NEAR(d->GetNode().m_fPrice2 - start.m_fPrice2, dp, 1e-4f);
  // selected, it shows its handles
  c.Draw();
  ASSERT_TRUE(d->GetAnchorPoint(1, pa));
  // A handle is a solid square of 7 by 7 pixels centred on the anchor, which makes 49. The
  // rectangle's right and bottom edges are exclusive, hence + 4.
  EXPECT_EQ(CountColor(&c.window.dc, CRect(pa.x - 3, pa.y - 3, pa.x + 4, pa.y + 4), kInk), 49);
  ASSERT_TRUE(c.window.Save(PictureFile("chart_selfdraw_selected.png")));
  EXPECT_TRUE(qtest::MatchesGolden(PictureFile("chart_selfdraw_selected.png"), "chart/selfdraw-selected", {8, 20}));
}

TEST(SelfDraw, StyleColourMenuCopyAndDelete) {
  DrawChart c(600, 360);
  const CRect r = c.k.main->GetRectCurves();
  // Both ends are on one row, so the ink count grows directly with the thickness and shrinks with
  // the gaps of a dotted line.
  CSelfDrawCurve* d = c.Segment(CPoint(r.left + 60, r.top + 250), CPoint(r.left + 300, r.top + 250));  // level
  ASSERT_NE(d, nullptr);
  c.Draw();
  const int thin = c.Count(kInk);
  d->GetNode().m_siLineThick = 3;
  c.Draw();
  // Three rows instead of one should give about three times the ink; the bound of 2.5 leaves room
  // at the ends.
  EXPECT_GE(c.Count(kInk), thin * 5 / 2);
  d->GetNode().m_siLineThick = 1;
  d->GetNode().m_siLineStyle = 1;
  c.Draw();
  EXPECT_LT(c.Count(kInk), thin * 3 / 4);  // dotted
  d->GetNode().m_sClrDefault = RGB(0, 200, 250);
  c.Draw();
  EXPECT_EQ(c.Count(kInk), 0);
  EXPECT_GT(c.Count(RGB(0, 200, 250)), 30);
  // a right click on it asks for its menu
  CPoint pa;
  d->GetAnchorPoint(1, pa);
  // The segment is 240 columns long, so 50 to the right of its first anchor is on the body, clear
  // of both handles.
  const CPoint on(pa.x + 50, pa.y);
  c.k.main->RButtonDown(MK_RBUTTON, on);
  c.k.main->RButtonUp(0, on);
  ASSERT_EQ(c.k.vp.menus.size(), 1u);
  EXPECT_EQ(c.k.vp.menus[0], d);
  // copying as the line menu does: the copy follows the mouse until a click
  CSelfDrawCurve* copy = c.k.main->CopySelfDrawCurve(d);
  ASSERT_NE(copy, nullptr);
  // The copy starts exactly on top of the original.
  EXPECT_EQ(copy->HitTest(on), CSelfDrawCurve::EHTBody);
  // Placing needs three things set: the drawing that moves, the region data word and the state
  // bit. The click that puts the copy down must clear all of them, as the checks after it show.
  c.k.vp.SetMovingSelfDraw(copy, c.k.main);
  c.data.SetRegionDataWord(1);
  c.k.vp.SetStateWord(c.k.vp.GetStateWord() | CHART_STATE_PLACING);
  c.k.main->MouseMove(0, on);
  // The two moves share a column and are 80 rows apart, so the copy's time stays and only its
  // price rises.
  c.k.main->MouseMove(0, CPoint(on.x, on.y - 80));
  EXPECT_EQ(copy->GetNode().m_iTime1, d->GetNode().m_iTime1);
  EXPECT_GT(copy->GetNode().m_fPrice1, d->GetNode().m_fPrice1);
  c.k.main->LButtonDown(MK_LBUTTON, CPoint(on.x, on.y - 80));
  c.k.main->LButtonUp(0, CPoint(on.x, on.y - 80));
  EXPECT_EQ(c.k.vp.GetStateWord() & CHART_STATE_PLACING, 0u);
  EXPECT_EQ(c.k.vp.GetMovingSelfDraw(), nullptr);
  EXPECT_EQ(c.data.GetRegionDataWord(), 0);
  const float placed = copy->GetNode().m_fPrice1;
  // If any of the placing state were left behind, this move without a button would carry the copy
  // along.
  c.k.main->MouseMove(0, CPoint(on.x, on.y - 20));
  EXPECT_EQ(copy->GetNode().m_fPrice1, placed);  // it stays where it was put
  ASSERT_EQ(c.k.main->GetSelfDrawCurveNum(), 2);
  // Delete removes the selected drawing
  c.data.SetSelectedDrawing(copy);
  EXPECT_TRUE(c.k.main->TestKeyDown(VK_DELETE, 1, 0));
  EXPECT_EQ(c.k.main->GetSelfDrawCurveNum(), 1);
  EXPECT_EQ(c.data.GetSelectedDrawing(), nullptr);
}

TEST(SelfDraw, GoldenSectionLevelsRunFromTheLaterAnchor) {
  CSelfDrawNode n;
  n.m_eType = ESDTGoldSection;
  n.m_iTime1 = 1000;
  n.m_fPrice1 = 12.f;  // a high first
  n.m_iTime2 = 2000;
  n.m_fPrice2 = 10.f;  // then a later low
  // No region is given: the level prices come from the node's two anchors alone.
  CSelfDrawCurve d(nullptr, n);
  float p = 0.f;
  EXPECT_EQ(d.GetGoldenLevelShown(), 0);
  ASSERT_TRUE(d.GetGoldenLevelPrice(1, p));
  // The levels start at the later anchor and run towards the earlier one: 10 + 2 * 1.618 = 13.236,
  // and level 3 is 10 + 2 * 4.236 = 18.472. Measured from the earlier anchor they would fall below
  // 10 instead.
  EXPECT_NEAR(p, 13.236f, 1e-4f);
  ASSERT_TRUE(d.GetGoldenLevelPrice(3, p));
  EXPECT_NEAR(p, 18.472f, 1e-4f);
  EXPECT_FALSE(d.GetGoldenLevelPrice(4, p));
  d.GetNode().m_iExtend = 2;
  EXPECT_EQ(d.GetGoldenLevelShown(), 2);
}

// A golden section's labels as a user reads them: each beside its own level,
// struck through by no other level, inside the chart, one under the other; on
// a short section the labels of its two anchors stay.
TEST(SelfDraw, GoldenSectionLabelsSitBesideTheirLevelsUnstruck) {
  struct T_Case {
    const char* name;
    double x1, y1, x2, y2;  // the anchors, fractions of the chart's plot
    int extend;
    size_t labels;  // labels shown
  };
  const T_Case kCases[] = {
      {"tall", 0.2, 0.08, 0.5, 0.92, 0, 7},
      {"short", 0.2, 0.45, 0.5, 0.62, 0, 2},
      {"at the right edge", 0.93, 0.1, 0.97, 0.9, 0, 7},
      {"short, extended above its high", 0.3, 0.83, 0.6, 0.93, 3, 5},
  };
  constexpr int kW = 600, kH = 360;
  qtest::RgbaImage mosaic;
  mosaic.width = kW * 2;
  mosaic.height = kH * 2;
  mosaic.pixels.assign(size_t(mosaic.width) * mosaic.height * 4, 255);
  for (size_t c = 0; c < std::size(kCases); ++c) {
    const T_Case& tc = kCases[c];
    SCOPED_TRACE(tc.name);
    DrawChart chart(kW, kH);
    const CRect r = chart.k.main->GetRectCurves();
    CSelfDrawNode node;
    node.m_eType = ESDTGoldSection;
    node.m_sClrDefault = kInk;
    node.m_siLineThick = 1;
    auto* d = new CSelfDrawCurve(chart.k.main, node);
    chart.k.main->AddSelfDrawCurve(d);
    // Turns fractions of the plot into a client point, so the cases do not depend on the plot's
    // size.
    auto at = [&](double fx, double fy) { return CPoint(r.left + int(r.Width() * fx), r.top + int(r.Height() * fy)); };
    ASSERT_TRUE(d->SetAnchorFromPoint(1, at(tc.x1, tc.y1)) && d->SetAnchorFromPoint(2, at(tc.x2, tc.y2)));
    d->GetNode().m_iExtend = tc.extend;
    chart.Draw();
    CPoint a1, a2;
    ASSERT_TRUE(d->GetAnchorPoint(1, a1) && d->GetAnchorPoint(2, a2));
    // The anchors may lie in either order across the chart, and the levels start at the left one.
    const int x0 = std::min(a1.x, a2.x);
    // the drawing's ink, text edges blended into the background included
    const std::vector<uint32_t> px = chart.window.Copy();
    // Accepts the ink faded towards a dark background by its hue, with green at 4/5 of red: 250,
    // 200, 0 passes, and so does a half blend of 125, 100, 0. Points outside the canvas count as
    // blank, so callers need no bounds checks.
    auto ink = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= kW || y >= kH) return false;
      const uint32_t p = px[size_t(y) * kW + x];
      const int red = int(p >> 16 & 255), green = int(p >> 8 & 255), blue = int(p & 255);
      return red > 80 && blue < 90 && std::abs(green - red * 4 / 5) < 40;
    };
    // a level: a row inked along the whole run from the left anchor to the right edge
    std::vector<bool> level(kH, false);
    for (int y = r.top; y < r.bottom; ++y) {
      int n = 0;
      for (int x = x0; x < r.right; ++x) n += ink(x, y);
      // The run need only be inked to 95 percent, so small breaks do not hide a level: of 400
      // columns, 380 are enough.
      level[size_t(y)] = n * 100 >= (r.right - x0) * 95;
    }
    // the labels: bands of inked rows between the levels; none crossed by a level
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < kH; ++y) {
      bool text = false;
      // Rows that are levels are left out, so a line never counts as text and two labels with a
      // level between them stay two bands.
      for (int x = 0; x < kW && !text; ++x) text = ink(x, y) && !level[size_t(y)];
      if (!text) continue;
      // A row directly below the last band extends it; any other starts a new one.
      if (!bands.empty() && bands.back().second == y - 1)
        bands.back().second = y;
      else
        bands.push_back({y, y});
      // Ink at the same column just above and just below a level means that the line cuts through
      // a letter.
      for (int x = r.left; x < r.right; ++x)
        EXPECT_FALSE(y + 2 < kH && level[size_t(y + 1)] && ink(x, y) && ink(x, y + 2) && !level[size_t(y + 2)])
            << "a level struck through a label at " << x << "," << y + 1;
    }
    // Drops bands of five rows or fewer, such as 10 .. 14, as too low for a label.
    std::erase_if(bands, [](const std::pair<int, int>& b) { return b.second - b.first < 5; });
    EXPECT_EQ(bands.size(), tc.labels);
    // whole: none runs into the chart's edge (nor past it)
    for (const auto& [top, bottom] : bands)
      for (int y = top; y <= bottom; ++y)
        for (int x = r.right - 3; x < kW; ++x) EXPECT_FALSE(ink(x, y)) << "a label cut at the edge, row " << y;
    const int ox = int(c % 2) * kW, oy = int(c / 2) * kH;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint32_t p = px[size_t(y) * kW + x];
        uint8_t* o = &mosaic.pixels[(size_t(oy + y) * mosaic.width + ox + x) * 4];
        o[0] = uint8_t(p >> 16), o[1] = uint8_t(p >> 8), o[2] = uint8_t(p), o[3] = 255;
      }
  }
  EXPECT_TRUE(qtest::WritePng(PictureFile("chart_golden_labels.png"), mosaic));
  EXPECT_TRUE(qtest::MatchesGolden(PictureFile("chart_golden_labels.png"), "chart/selfdraw-golden-labels", {8, 20}));
}

TEST(SelfDraw, DrawingsFilesRoundTripAndHostileOnesAreRefusedOrClamped) {
  qtest::TempDir dir;
  const std::string base = dir.path().string();
  const CString file = qtstr::FromUtf8((base + "/self_draw.xml").c_str());
  std::vector<CSelfDrawNode> all;
  for (int t = 0; t < ESDTCount; ++t) all.push_back(SampleNode(t));
  ASSERT_TRUE(SaveSelfDrawFile(file, all));
  std::vector<CSelfDrawNode> back;
  CString error;
  ASSERT_TRUE(LoadSelfDrawFile(file, back, &error));
  EXPECT_TRUE(error.IsEmpty());
  ASSERT_EQ(back.size(), all.size());
  for (size_t i = 0; i < all.size(); ++i) ExpectSame(back[i], all[i]);

  auto write = [&](const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the path is handed to the loader.
    std::ofstream(base + "/" + name, std::ios::binary) << text;
    return qtstr::FromUtf8((base + "/" + name).c_str());
  };
  const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA data=\"SelfDraw\">";
  const std::string line = "<SelfDrawLine type=\"0\" time1=\"1767571200\" price1=\"12.5\" time2=\"1767830400\" price2=\"13\"/>";
  // nested past the reader's limit: refused
  std::string deep = head;
  for (int i = 0; i < 5000; ++i) deep += "<a>";
  for (int i = 0; i < 5000; ++i) deep += "</a>";
  deep += "</XMLDATA>";
  EXPECT_FALSE(LoadSelfDrawFile(write("deep.xml", deep), back, &error));
  // The vector still held the drawings of the load before; a refused file must empty it and not
  // leave them there.
  EXPECT_TRUE(back.empty());
  EXPECT_FALSE(error.IsEmpty());
  // a huge count: the first CHART_SELFDRAW_MAX_NODES are kept
  std::string many = head;
  for (int i = 0; i < CHART_SELFDRAW_MAX_NODES + 500; ++i) many += line;
  many += "</XMLDATA>";
  ASSERT_TRUE(LoadSelfDrawFile(write("many.xml", many), back, &error));
  EXPECT_EQ(back.size(), size_t(CHART_SELFDRAW_MAX_NODES));
  // The surplus is reported as a count, here the 500 past the limit, and the load still succeeds.
  EXPECT_EQ(error, u"500 drawings left out");
  // bad values: each such drawing is left out, the good one kept
  const char* bad[] = {
      "price1=\"nan\"",  "price1=\"inf\"",   "price2=\"-1e30\"", "price3=\"NAN\"", "type=\"27\"",
      "type=\"-1\"",     "time1=\"-5\"",     "time1=\"99999999999\"", "thick=\"9\"", "style=\"2\"",
      "color=\"-1\"",    "extend=\"7\"",     "price1=\"12abc\"",
  };
  std::string mixed = head + line;
  for (const char* b : bad) {
    std::string attr(b);
    const std::string name = attr.substr(0, attr.find('='));
    // The faulty elements start as type 1 and the good one is type 0, so the type of the survivor
    // tells which one was kept.
    std::string l = "<SelfDrawLine type=\"1\" time1=\"1767571200\" price1=\"12.5\" time2=\"1767830400\" price2=\"13\"";
    // An attribute of the same name is cut out first. XML allows no duplicates in an element, so
    // leaving it in would test the parser and not the bad value. The leading space and the equals
    // sign make the whole name match.
    const size_t at = l.find(" " + name + "=");
    if (at != std::string::npos) {
      // Finds the closing quote by way of the opening one; the cut runs from the space before the
      // name through that quote.
      const size_t end = l.find('"', l.find('"', at) + 1);
      l.erase(at, end - at + 1);
    }
    mixed += l + " " + attr + "/>";
  }
  mixed += "</XMLDATA>";
  ASSERT_TRUE(LoadSelfDrawFile(write("bad.xml", mixed), back, &error));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].m_eType, ESDTLine);
  // One for each entry of the list above: every bad value costs its own drawing and nothing more.
  EXPECT_EQ(error, u"13 drawings left out");
  // a long note is cut to its limit
  const std::string longText(3000, 'x');
  ASSERT_TRUE(LoadSelfDrawFile(
      write("long.xml", head + "<SelfDrawLine type=\"22\" time1=\"1\" price1=\"1\" text=\"" + longText + "\"/></XMLDATA>"),
      back, &error));
  ASSERT_EQ(back.size(), 1u);
  // Unlike a bad number, a text that is too long does not cost the drawing; it is shortened.
  EXPECT_EQ(back[0].m_StrText.GetLength(), CSelfDrawNode::kMaxTextLength);
  // missing and broken files
  EXPECT_FALSE(LoadSelfDrawFile(qtstr::FromUtf8((base + "/none.xml").c_str()), back, &error));
  EXPECT_FALSE(LoadSelfDrawFile(write("broken.xml", head + "<SelfDrawLine"), back, &error));
}

TEST(SelfDraw, ARegionsDrawingsTextRoundTripsAndHostileTextsAreRefusedOrClamped) {
  // every tool through one region's text into another region
  DrawChart from(400, 240), to(400, 240);
  for (int t = 0; t < ESDTCount; ++t) from.k.main->AddSelfDrawCurve(new CSelfDrawCurve(from.k.main, SampleNode(t)));
  const CString text = from.k.main->GetSelfDrawXmlString();
  CString error;
  ASSERT_EQ(to.k.main->AddSelfDrawXmlString(text, &error), ESDTCount);
  EXPECT_TRUE(error.IsEmpty());
  ASSERT_EQ(to.k.main->GetSelfDrawCurveNum(), ESDTCount);
  // The drawings must arrive in the order in which they were added.
  for (int t = 0; t < ESDTCount; ++t) ExpectSame(to.k.main->GetSelfDrawCurve(t)->GetNode(), SampleNode(t));
  to.Draw();  // and they draw
  // hostile texts: nesting past the reader's bound is refused whole, values
  // that are not numbers leave their drawing out, a huge count is cut
  const std::string line = "<SelfDrawLine type=\"0\" time1=\"1767571200\" price1=\"12.5\" time2=\"1767830400\" price2=\"13\"/>";
  std::string deep;
  for (int i = 0; i < 2000; ++i) deep += "<a>";
  for (int i = 0; i < 2000; ++i) deep += "</a>";
  // In added, -1 stands for a text refused as a whole. A null error means that only the fixed
  // start of the message is checked, since the rest depends on what the parser says.
  struct Case {
    const char* what;
    std::string text;
    int added;
    const char16_t* error;
  } cases[] = {
      {"nested deep", line + deep, -1, nullptr},
      {"not XML", line + "<SelfDrawLine type=", -1, nullptr},
      {"NaN and infinite anchors", line + "<SelfDrawLine type=\"0\" time1=\"1\" price1=\"nan\"/>" +
                                       "<SelfDrawLine type=\"1\" time1=\"1\" price1=\"1\" price2=\"-inf\"/>",
       1, u"2 drawings left out"},
      {"empty", "", 0, u""},
  };
  for (const Case& c : cases) {
    // A fresh chart for each case keeps the final count free of drawings from the one before.
    DrawChart chart(300, 200);
    CString why;
    EXPECT_EQ(chart.k.main->AddSelfDrawXmlString(qtstr::FromUtf8(c.text.c_str()), &why), c.added) << c.what;
    if (c.error)
      EXPECT_EQ(why, c.error) << c.what;
    else
      EXPECT_EQ(why.Left(26), u"the drawings text refused:") << c.what << ": " << qtstr::ToUtf8(why);
    // The refused texts begin with a good drawing, so a count of 0 shows that nothing is added
    // before the whole text has been read.
    EXPECT_EQ(chart.k.main->GetSelfDrawCurveNum(), std::max(0, c.added)) << c.what;
  }
  std::string many;
  for (int i = 0; i < CHART_SELFDRAW_MAX_NODES + 20; ++i) many += line;
  DrawChart chart(300, 200);
  ASSERT_EQ(chart.k.main->AddSelfDrawXmlString(qtstr::FromUtf8(many.c_str()), &error), CHART_SELFDRAW_MAX_NODES);
  EXPECT_EQ(error, u"20 drawings left out");
  // The limit applies to the region's total, so even a single good drawing is not added once the
  // region is full.
  EXPECT_EQ(chart.k.main->AddSelfDrawXmlString(qtstr::FromUtf8(line.c_str())), 0) << "the region is full";
}

// The labels of a golden section's and a percent line's levels: no level's line runs through a
// label; drawn tall every level has its label, squeezed the outer levels keep theirs.
TEST(SelfDraw, LevelLabelsAreNeverCrossedByTheLevelsLines) {
  for (const int type : {int(ESDTGoldSection), int(ESDTPercent)}) {
    // Over 40 rows seven levels lie only about 7 rows apart, too close for every label; over 240
    // they are about 40 apart.
    for (const int rise : {40, 240}) {
      SCOPED_TRACE(std::to_string(type) + " over " + std::to_string(rise));
      DrawChart c(600, 360);
      const CRect r = c.k.main->GetRectCurves();
      CSelfDrawNode node;
      node.m_eType = type;
      node.m_sClrDefault = kInk;
      auto* d = new CSelfDrawCurve(c.k.main, node);
      c.k.main->AddSelfDrawCurve(d);
      const int bottom = r.top + 60 + rise;
      ASSERT_TRUE(d->SetAnchorFromPoint(1, CPoint(r.left + 120, bottom)));
      ASSERT_TRUE(d->SetAnchorFromPoint(2, CPoint(r.left + 300, r.top + 60)));
      c.data.SetSelectedDrawing(nullptr);
      c.Draw();
      // Compares the exact colour, so blended edges of letters do not count as ink here.
      auto ink = [&](int x, int y) { return c.window.dc.GetPixel(x, y) == kInk; };
      // the levels' rows: ink across the chart's right part, past the bars' labels
      std::vector<int> levels;
      for (int y = r.top; y < r.bottom; ++y) {
        bool row = true;
        for (int x = r.right - 60; x < r.right - 1 && row; ++x) row = ink(x, y);
        if (row) levels.push_back(y);
      }
      // Squeezing may drop labels but not lines: all seven levels are drawn at either height.
      ASSERT_EQ(levels.size(), 7u);
      // label ink lies in the columns just right of the levels' start
      const int x0 = r.left + 120, x1 = x0 + 90;
      // Only the ink above and below is looked at, because the level's own row is inked all along.
      for (const int y : levels)
        for (int x = x0 + 2; x < x1; ++x) EXPECT_FALSE(ink(x, y - 1) && ink(x, y + 1)) << "through level " << y << " at " << x;
      // a level is labelled where the rows just above or below it carry text
      int labelled = 0;
      for (const int y : levels) {
        bool text = false;
        // The nearest rows are skipped, so that only text standing a little off the line counts. A
        // row that is itself a level is ruled out, since in a squeezed drawing a neighbouring line
        // would pass for a label.
        for (int dy : {-12, -10, -8, -6, 4, 6, 8, 10})
          for (int x = x0 + 2; x < x1 && !text; ++x)
            text = ink(x, y + dy) && std::find(levels.begin(), levels.end(), y + dy) == levels.end();
        labelled += text;
      }
      if (rise == 240)
        EXPECT_EQ(labelled, 7);
      else
        EXPECT_GE(labelled, 2);
    }
  }
}
