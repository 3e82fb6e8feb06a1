// The chart drawn: price styles, indicator styles, a K-line chart with moving
// averages, volume and MACD, the percentage axis, repainting of flagged
// regions only, the cross cursor on the overlay, title buttons.
#include "ChartPicture.h"
#include "../src/CurveGeometry.h"
#include "Breed.h"
#include "Market.h"
#include "Merch.h"
#include "SelfDrawCurve.h"

#include <tinyxml.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

using namespace ctest;

TEST(ChartDrawing, TradersKLineChartWithVolumeAndMacd) {
  KChart k(900, 600, true, 2, 130);
  BuildTradersChart(k);
  Canvas window(900, 600);
  k.main->ReDrawAll(&window.dc);
  IIoViewBase& view = k.vp.view;
  // candles of both directions, moving averages, MACD sticks of both signs
  const CRect curves = k.main->GetRectCurves();
  EXPECT_GT(CountColor(&window.dc, curves, view.GetIoViewColor(ECCKLineRise)), 500);
  EXPECT_GT(CountColor(&window.dc, curves, view.GetIoViewColor(ECCKLineFall)), 500);
  for (int i = 0; i < 4; ++i)
    EXPECT_GT(CountColor(&window.dc, curves, view.GetIoViewColor(ECCGuideLine1 + i)), 150) << "MA line " << i;
  const CRect macd = k.subs[1]->GetRectCurves();
  EXPECT_GT(CountColor(&window.dc, macd, view.GetIoViewColor(ECCRise)), 100);
  EXPECT_GT(CountColor(&window.dc, macd, view.GetIoViewColor(ECCFall)), 100);
  // axis texts on the right of every region and below the chart
  const COLORREF text = view.GetIoViewColor(ECCText);
  EXPECT_GT(CountColor(&window.dc, k.ymain->GetRectRegion(), text), 100);
  EXPECT_GT(CountColor(&window.dc, k.suby[1]->GetRectRegion(), text), 30);
  EXPECT_GT(CountColor(&window.dc, k.xaxis->GetRectRegion(), text), 100);
  // the title line names the averages in their colours
  EXPECT_GT(CountColor(&window.dc, k.main->GetRectTitle(), view.GetIoViewColor(ECCGuideLine1 + 3)), 20);
  const auto file = PictureFile("chart_kline_250.png");
  ASSERT_TRUE(window.Save(file));
  EXPECT_TRUE(qtest::MatchesGolden(file, "chart/kline-250", {8, 40}));
}

TEST(ChartDrawing, EachPriceStyle) {
  struct Case {
    int style;
    const char* name;
    bool candles;
  };
  const Case cases[] = {{CChartDrawer::EKDSTrendPrice, "trend", false}, {CChartDrawer::EKDSAvgPrice, "average", false},
                        {CChartDrawer::EKDSNormal, "candles", true},    {CChartDrawer::EKDSFillRect, "filled", true},
                        {CChartDrawer::EKDSAmerican, "american", true}, {CChartDrawer::EKDSPillar, "hollow", true},
                        {CChartDrawer::EKDSTick, "tick", true},         {CChartDrawer::EKDSClose, "close", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KChart k(260, 150, false, 0, 0);
    k.SetBars(MakeBars(40, 20.f, 77));
    k.AddPrice(c.style);
    Canvas window(260, 150);
    k.main->ReDrawAll(&window.dc);
    IIoViewBase& view = k.vp.view;
    const CRect curves = k.main->GetRectCurves();
    const int rise =
        CountColor(&window.dc, curves, view.GetIoViewColor(c.style == CChartDrawer::EKDSTick ? ECCRise : ECCKLineRise));
    const int fall =
        CountColor(&window.dc, curves, view.GetIoViewColor(c.style == CChartDrawer::EKDSTick ? ECCFall : ECCKLineFall));
    if (c.candles) {
      EXPECT_GT(rise, 20);
      EXPECT_GT(fall, 20);
    } else {
      EXPECT_EQ(rise + fall, 0);
      const int line = c.style == CChartDrawer::EKDSAvgPrice ? ECCAveragePrice
                       : c.style == CChartDrawer::EKDSClose  ? ECCKLineKeep
                                                             : ECCGuideLine1;
      EXPECT_GT(CountColor(&window.dc, curves, view.GetIoViewColor(line)), 100);
    }
    const auto file = PictureFile(std::string("chart_price_") + c.name + ".png");
    ASSERT_TRUE(window.Save(file));
    EXPECT_TRUE(qtest::MatchesGolden(file, std::string("chart/price-") + c.name, {8, 10}));
  }
}

TEST(ChartDrawing, EachIndexStyle) {
  const std::vector<CKLine> bars = MakeBars(40, 20.f, 91);
  const size_t n = bars.size();
  std::vector<float> wave(n), signedWave(n), second(n), pulse(n), pct1(n), pct2(n), highs(n), lows(n), opens(n),
      closes(n);
  for (size_t i = 0; i < n; ++i) {
    wave[i] = 10.f + 4.f * std::sin(float(i) / 4.f);
    signedWave[i] = 3.f * std::sin(float(i) / 3.f);
    second[i] = wave[i] + ((i % 3) ? 1.5f : -1.5f);
    pulse[i] = (i % 7 == 3) ? 1.f : 0.f;
    pct1[i] = 10.f + float(i % 5) * 8.f;
    pct2[i] = pct1[i] + 25.f;
    highs[i] = bars[i].m_fPriceHigh;
    lows[i] = bars[i].m_fPriceLow;
    opens[i] = bars[i].m_fPriceOpen;
    closes[i] = bars[i].m_fPriceClose;
  }
  std::vector<float> sparse(n, FLT_MAX);  // a value every 8th bar
  for (size_t i = 2; i < n; i += 8) sparse[i] = wave[i];
  struct Case {
    int style;
    const char* name;
    std::function<void(KChart&)> build;
  };
  const std::vector<Case> cases = {
      {EIDSLine, "line", [&](KChart& k) { k.AddIndex(k.main, u"LINE", EIDSLine, wave); }},
      {EIDSLine, "thick-dotted",
       [&](KChart& k) {
         k.AddIndex(k.main, u"THICK", EIDSLine, wave, nullptr, -1, 0, 3);
         k.AddIndex(k.main, u"DOTTED", EIDSLine, second, nullptr, -1, 0, EIDSEDotLine);
       }},
      {EIDSColorStick, "colorstick", [&](KChart& k) { k.AddIndex(k.main, u"OSC", EIDSColorStick, signedWave); }},
      {EIDSStick, "stick", [&](KChart& k) { k.AddIndex(k.main, u"STK", EIDSStick, signedWave); }},
      {EIDSVolStick, "volstick",
       [&](KChart& k) {
         k.AddIndex(k.main, u"VOL", EIDSVolStick, Volumes(k.bars))->SetUserPriceMinMaxBaseValue(0.f, -FLT_MAX);
       }},
      {EIDSLineStick, "linestick", [&](KChart& k) { k.AddIndex(k.main, u"LS", EIDSLineStick, signedWave); }},
      {EIDSCrossDot, "crossdot", [&](KChart& k) { k.AddIndex(k.main, u"CD", EIDSCrossDot, wave); }},
      {EIDSCircleDot, "circledot", [&](KChart& k) { k.AddIndex(k.main, u"CC", EIDSCircleDot, wave); }},
      {EIDSPointDot, "pointdot", [&](KChart& k) { k.AddIndex(k.main, u"PD", EIDSPointDot, wave); }},
      {EIDSDotLine, "dotline", [&](KChart& k) { k.AddIndex(k.main, u"DL", EIDSDotLine, wave); }},
      {EIDSBuyCase, "buysell",
       [&](KChart& k) {
         k.AddPrice(CChartDrawer::EKDSNormal);
         std::vector<float> sell(n, 0.f);
         for (size_t i = 0; i < n; ++i) sell[i] = (i % 7 == 6) ? 1.f : 0.f;
         k.AddIndex(k.main, u"B", EIDSBuyCase, pulse)->AddFlag(CHART_CURVE_NORANGE);
         k.AddIndex(k.main, u"S", EIDSSellCase, sell)->AddFlag(CHART_CURVE_NORANGE);
       }},
      {EIDSStickLine, "stickline",
       [&](KChart& k) { k.AddIndex(k.main, u"SL", EIDSStickLine, wave, &second, 5, RGB(255, 128, 0)); }},
      {EIDSRStickLine, "rstickline",
       [&](KChart& k) {
         k.AddIndex(k.main, u"BASE", EIDSLine, wave);
         k.AddIndex(k.main, u"RSL", EIDSRStickLine, pct1, &pct2, 0x10000 | 7, RGB(0, 160, 255))
             ->AddFlag(CHART_CURVE_NORANGE);
       }},
      {EIDSDrawIcon, "drawicon",
       [&](KChart& k) {
         k.AddIndex(k.main, u"BASE", EIDSLine, wave);
         for (int icon = 1; icon <= 6; ++icon) {
           std::vector<float> at(n, FLT_MAX);
           at[size_t(icon * 6 - 3)] = wave[size_t(icon * 6 - 3)];
           k.AddIndex(k.main, u"", EIDSDrawIcon, at, nullptr, icon, 0xFF000000);
         }
       }},
      {EIDSDrawLine, "drawline", [&](KChart& k) { k.AddIndex(k.main, u"DRL", EIDSDrawLine, sparse); }},
      {EIDSPolyLine, "polyline",
       [&](KChart& k) { k.AddIndex(k.main, u"PL", EIDSPolyLine, sparse, nullptr, -1, 0, 2); }},
      {EIDSDrawKLine, "drawkline",
       [&](KChart& k) {
         CChartCurve* c = k.main->CreateCurve(CHART_CURVE_AXIS);
         c->AttatchDrawer(new CIndexDrawer(&k.vp.view, EIDSDrawKLine, 0, -1, 0, EIKDSNormal));
         CNodeSequence* s = k.Nodes();
         for (size_t i = 0; i < n; ++i) {  // high, open, low, close as the builder maps them
           CNodeData nd;
           KLine2NodeData(k.bars[i], nd);
           nd.m_fOpen = opens[i];
           nd.m_fClose = closes[i];
           nd.m_fHigh = highs[i];
           nd.m_fLow = lows[i];
           s->Add(nd);
         }
         s->SetName(u"K");
         c->AttatchNodes(s);
       }},
      {EIDSDrawKLine2, "drawkline2", [&](KChart& k) { k.AddIndex(k.main, u"K2", EIDSDrawKLine2, closes, &opens); }},
      {EIDSDrawText, "drawtext",
       [&](KChart& k) {
         k.AddIndex(k.main, u"BASE", EIDSLine, wave);
         auto* d = static_cast<CIndexDrawer*>(k.AddIndex(k.main, u"", EIDSDrawText, sparse)->GetDrawer());
         CStringArray texts;
         texts.Add(u"低吸");
         d->SetTexts(texts);
       }},
      {EIDSDrawTextEx, "drawtextex",
       [&](KChart& k) {
         k.AddIndex(k.main, u"BASE", EIDSLine, wave);
         auto* d = static_cast<CIndexDrawer*>(k.AddIndex(k.main, u"", EIDSDrawTextEx, sparse)->GetDrawer());
         CStringArray texts;
         for (size_t i = 0; i < n; ++i) texts.Add(i % 16 == 2 ? u"A" : u"B");
         d->SetTexts(texts);
       }},
      {EIDSDrawNumber, "drawnumber", [&](KChart& k) { k.AddIndex(k.main, u"NUM", EIDSDrawNumber, sparse); }},
      {EIDSNoTitle, "notitle", [&](KChart& k) { k.AddIndex(k.main, u"HIDDEN", EIDSNoTitle, wave); }},
      {EIDSNoDraw, "nodraw", [&](KChart& k) { k.AddIndex(k.main, u"ND", EIDSNoDraw, wave); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KChart k(260, 140, false, 0, 0);
    k.SetBars(bars);
    c.build(k);
    Canvas window(260, 140);
    k.main->ReDrawAll(&window.dc);
    // something of the style's own is drawn in the curves' rectangle (the
    // background and the grid aside), except for NODRAW
    const CRect curves = k.main->GetRectCurves();
    IIoViewBase& view = k.vp.view;
    int drawn = 0;
    for (int y = curves.top + 1; y < curves.bottom - 1; ++y)
      for (int x = curves.left + 1; x < curves.right - 1; ++x) {
        const COLORREF p = window.dc.GetPixel(x, y);
        if (p != view.GetIoViewColor(ECCBackground) && p != view.GetIoViewColor(ECCAxisLine)) ++drawn;
      }
    if (c.style == EIDSNoDraw)
      EXPECT_EQ(drawn, 0);
    else
      EXPECT_GT(drawn, 30);
    const auto file = PictureFile(std::string("chart_index_") + c.name + ".png");
    ASSERT_TRUE(window.Save(file));
    EXPECT_TRUE(qtest::MatchesGolden(file, std::string("chart/index-") + c.name, {8, 10}));
  }
}

TEST(ChartDrawing, PercentAxisAroundThePreviousClose) {
  KChart k(420, 260, false, 0, 0, true);
  k.SetBars(MakeBars(60, 10.f, 5));
  const float prevClose = k.bars[0].m_fPriceOpen;
  k.AddPrice(CChartDrawer::EKDSTrendPrice);
  ASSERT_TRUE(k.price->SetAxisYType(EAYTPercent));
  k.price->SetPriceBaseY(prevClose);
  Canvas window(420, 260);
  k.main->ReDrawAll(&window.dc);
  // the base sits on axis value 0, and every division's two texts agree:
  // the price on the left, its change from the base on the right
  int baseRow = 0, zeroRow = 0;
  ASSERT_TRUE(k.price->PriceYToRegionY(prevClose, baseRow));
  ASSERT_TRUE(k.price->AxisYToRegionY(0.f, zeroRow));
  EXPECT_EQ(baseRow, zeroRow);
  const CArray<CAxisDivide>& divs = k.main->GetAxisYDivides();
  ASSERT_GE(divs.GetSize(), 3);
  for (const CAxisDivide& d : divs) {
    const double price = std::stod(qtstr::ToUtf8(d.m_DivideText1.m_StrText));
    const double pc = std::stod(qtstr::ToUtf8(d.m_DivideText2.m_StrText));
    EXPECT_EQ(d.m_DivideText2.m_StrText.Right(1), u"%");
    EXPECT_NEAR(pc, (price - prevClose) * 100.0 / prevClose, 0.06);
    int row = 0;
    ASSERT_TRUE(k.price->AxisYToRegionY(float(pc / 100.0), row));
    EXPECT_EQ(row, d.m_iPosPixel);  // the division lies at its value
    const COLORREF expected = pc > 0   ? k.vp.view.GetIoViewColor(ECCRise)
                              : pc < 0 ? k.vp.view.GetIoViewColor(ECCFall)
                                       : k.vp.view.GetIoViewColor(ECCText);
    EXPECT_EQ(d.m_DivideText1.m_lTextColor, expected);
  }
  // texts on both axes
  EXPECT_GT(CountColor(&window.dc, k.yleft->GetRectRegion(), k.vp.view.GetIoViewColor(ECCRise)) +
                CountColor(&window.dc, k.yleft->GetRectRegion(), k.vp.view.GetIoViewColor(ECCFall)),
            50);
  EXPECT_GT(CountColor(&window.dc, k.ymain->GetRectRegion(), k.vp.view.GetIoViewColor(ECCRise)) +
                CountColor(&window.dc, k.ymain->GetRectRegion(), k.vp.view.GetIoViewColor(ECCFall)),
            50);
  const auto file = PictureFile("chart_percent_axis.png");
  ASSERT_TRUE(window.Save(file));
  EXPECT_TRUE(qtest::MatchesGolden(file, "chart/percent-axis", {8, 20}));
}

namespace {

constexpr COLORREF kMarker = RGB(1, 2, 3);  // a colour the chart never draws

// The view's memory picture as pixels.
std::vector<uint32_t> MainPixels(KChart& k, int w, int h) {
  Canvas copy(w, h);
  copy.dc.BitBlt(0, 0, w, h, k.vp.GetMainDC(), 0, 0, SRCCOPY);
  return copy.Copy();
}

bool InsideAny(const std::vector<CRect>& rects, int x, int y) {
  for (const CRect& r : rects)
    if (r.PtInRect(CPoint(x, y))) return true;
  return false;
}

}  // namespace

TEST(ChartDrawing, OnlyFlaggedRegionsRepaint) {
  const uint32_t flags[] = {CHART_DRAW_ALL, CHART_DRAW_CURVES | CHART_DRAW_AXES, CHART_DRAW_CURVES};
  for (uint32_t flag : flags) {
    SCOPED_TRACE(flag);
    KChart k(600, 400, true, 2, 90);
    BuildTradersChart(k);
    k.vp.EnableClipDiff(true);
    Canvas window(600, 400);
    k.main->ReDrawAll(&window.dc);
    // mark the picture, then redraw one sub-region only
    k.vp.GetMainDC()->FillSolidRect(0, 0, 600, 400, kMarker);
    const std::vector<uint32_t> before = window.Copy();
    k.FlagAll(0);
    k.subs[0]->SetDrawFlag(flag);
    k.main->ReDrawAll(&window.dc);
    EXPECT_EQ(k.subs[0]->GetDrawFlag(), 0u);
    const CRect sub = k.subs[0]->GetRectRegion();
    const int outside = 600 * 400 - sub.Width() * sub.Height();
    EXPECT_EQ(CountColor(k.vp.GetMainDC(), CRect(0, 0, 600, 400), kMarker), outside);
    EXPECT_EQ(CountColor(k.vp.GetMainDC(), sub, kMarker), 0);
    // the window changed only where the pass showed something, and that is
    // the region and the overlay of the titles
    const std::vector<uint32_t> after = window.Copy();
    const std::vector<CRect>& shown = k.main->GetLastShownRects();
    int changedOutside = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 600; ++x)
        if (before[size_t(y) * 600 + x] != after[size_t(y) * 600 + x] && !InsideAny(shown, x, y)) ++changedOutside;
    EXPECT_EQ(changedOutside, 0);
    for (const CRect& r : shown) {
      const bool isSub = r == sub;
      const bool isTitle = r.Height() <= k.main->GetTopSkip();
      EXPECT_TRUE(isSub || isTitle) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
  }
}

TEST(ChartDrawing, CrossCursorMovesOnTheOverlayOnly) {
  KChart k(600, 400, true, 2, 90);
  BuildTradersChart(k);
  k.vp.EnableClipDiff(true);
  Canvas window(600, 400);
  k.main->ReDrawAll(&window.dc);
  k.main->ActiveCross(true);
  const CRect curves = k.main->GetRectCurves();
  const CPoint p1(curves.left + 100, curves.top + 60), p2(curves.left + 300, curves.top + 120);
  ASSERT_TRUE(k.main->FlyCross(p1, false));
  k.main->ReDrawAll(&window.dc);
  const std::vector<uint32_t> picture = MainPixels(k, 600, 400);
  const std::vector<uint32_t> before = window.Copy();
  ASSERT_TRUE(k.main->FlyCross(p2, false));
  EXPECT_FALSE(k.main->FlyCross(CPoint(curves.right + 5, curves.top), false));  // off the curves
  k.main->ReDrawAll(&window.dc);
  EXPECT_EQ(MainPixels(k, 600, 400), picture);  // the picture was not drawn again
  const COLORREF cross = k.main->GetCrossColor();
  const CRect sub = k.subs[1]->GetRectCurves();
  EXPECT_EQ(window.Pixel(p2.x, p2.y), cross);
  EXPECT_EQ(window.Pixel(p2.x, sub.top + sub.Height() / 2), cross);  // through the sub-regions
  EXPECT_EQ(window.Pixel(curves.left + 10, p2.y), cross);
  // the old lines are gone: the window shows the picture there again
  auto same = [&](int x, int y) { return window.Copy()[size_t(y) * 600 + x] == picture[size_t(y) * 600 + x]; };
  EXPECT_TRUE(same(p1.x, p1.y + 20));
  EXPECT_TRUE(same(curves.left + 10, p1.y));
  // and nothing else was copied to the window
  const std::vector<CRect>& shown = k.main->GetLastShownRects();
  long shownArea = 0;
  for (const CRect& r : shown) shownArea += r.Width() * r.Height();
  EXPECT_LT(shownArea, 600 * 400 / 4);  // the title lines and the cross's lines
  const std::vector<uint32_t> after = window.Copy();
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x)
      if (before[size_t(y) * 600 + x] != after[size_t(y) * 600 + x]) {
        ASSERT_TRUE(InsideAny(shown, x, y)) << x << "," << y;
      }
  // the title shows the values of the bar under the cross
  EXPECT_EQ(k.main->GetTitleNodePos(), [&] {
    int pos = -1;
    k.main->RegionXToNodePos(k.main->ClientXToRegion(p2.x), pos);
    return pos;
  }());
  const auto file = PictureFile("chart_cross_cursor.png");
  ASSERT_TRUE(window.Save(file));
}

namespace {

struct ButtonViewParam : KLineViewParam {
  std::vector<std::pair<int, CChartCurve*>> clicks;
  void OnRegionIndexButton(CChartRegion*, CChartCurve* c, int id) override { clicks.emplace_back(id, c); }
};

}  // namespace

TEST(ChartDrawing, TitleButtonsAndTheirStates) {
  KChart k(600, 300, false, 2, 60);
  BuildTradersChart(k);
  // the buttons need a view parameter that records clicks: rebuild the main
  // region over one
  ButtonViewParam vp;
  vp.rect = CRect(0, 0, 600, 300);
  CChartRegion* main = nullptr;
  new CChartRegion(&vp, &main, u"Main", CHART_REGION_CROSS);
  main->SetRectRegion(vp.rect);
  main->SetTopSkip(18);
  CChartCurve* ma = main->CreateCurve(CHART_CURVE_TITLE);
  ma->SetGroupTitle(u"MA(5)");
  ma->AttatchDrawer(new CIndexDrawer(&vp.view, EIDSLine, 0, -1, 0, 0));
  CNodeSequence* s = vp.CreateNodes();
  FillIndexNodes(*s, k.bars, MovingAverage(Closes(k.bars), 5));
  s->SetName(u"MA5");
  ma->AttatchNodes(s);
  main->InitIndexBtn();
  Canvas window(600, 300);
  main->ReDrawAll(&window.dc);
  ASSERT_EQ(main->GetExIndexInfo().size(), 2u);
  EXPECT_EQ(main->GetExIndexInfo().at(CHART_BTN_STRATEGY_LOW).Find(u"?大盘战略抄底"), 2);
  for (int id : {CHART_BTN_INDEX_HELP, CHART_BTN_INDEX_PARAM, CHART_BTN_STRATEGY_LOW, CHART_BTN_STRATEGY_HIGH}) {
    SCOPED_TRACE(id);
    CRect r;
    ASSERT_TRUE(main->GetBtnRect(id, r));
    EXPECT_TRUE(main->GetRectTitle().PtInRect(r.CenterPoint()));
    EXPECT_TRUE(main->LButtonDown(0, r.CenterPoint()));
    ASSERT_FALSE(vp.clicks.empty());
    EXPECT_EQ(vp.clicks.back().first, id);
    EXPECT_EQ(vp.clicks.back().second, ma);  // the indicator's curve
  }
  // a press off the buttons presses none (the chart takes it as a click)
  const size_t clicks = vp.clicks.size();
  main->LButtonDown(0, CPoint(300, 200));
  main->LButtonUp(0, CPoint(300, 200));
  EXPECT_EQ(vp.clicks.size(), clicks);
  main->ActiveCrossAll(false);  // the click switched the cross on
  EXPECT_TRUE(main->CheckParticularBtnState(CHART_BTN_STRATEGY_LOW, true));
  EXPECT_TRUE(main->IsBtnChecked(CHART_BTN_STRATEGY_LOW));
  EXPECT_FALSE(main->CheckParticularBtnState(4242, true));

  // overlay-merch buttons, checked through their merch
  main->InitOverlayMerchBtn({{CHART_BTN_OVERLAY_FIRST, {0, u"600917", u"叠加A"}},
                             {CHART_BTN_OVERLAY_FIRST + 1, {1000, u"300917", u"叠加B"}}});
  EXPECT_TRUE(main->GetExIndexInfo().empty());
  CBreed breed;
  CMarket market(breed);
  CMerch merch(market);
  merch.m_iMarketId = 1000;
  merch.m_StrMerchCode = u"300917";
  EXPECT_TRUE(main->CheckParticularBtnState(&merch, true));
  EXPECT_TRUE(main->IsBtnChecked(CHART_BTN_OVERLAY_FIRST + 1));
  main->ResetOverMerchBtnState();
  EXPECT_FALSE(main->IsBtnChecked(CHART_BTN_OVERLAY_FIRST + 1));
  EXPECT_TRUE(main->CheckParticularBtnState(&merch, true));
  main->ReDrawAll(&window.dc);
  CRect r;
  ASSERT_TRUE(main->GetBtnRect(CHART_BTN_OVERLAY_FIRST + 1, r));
  EXPECT_GT(CountColor(&window.dc, r, vp.view.GetIoViewColor(ECCAxisLine)), r.Width() * 4);  // filled: checked

  // the skin changed: every region is drawn again
  main->SkinNotifyUpdate();
  EXPECT_EQ(main->GetDrawFlag(), CHART_DRAW_ALL);
  // values under the mouse, then back to the last bar
  k.main->ReDrawAll(nullptr);
  main->SetAxisX(k.main->GetAxisNodes(), CArray<CAxisDivide>());
  main->DrawIndexValueByMouseMove(main->GetRectCurves().left, 100, false);
  EXPECT_EQ(main->GetTitleNodePos(), 0);
  main->DrawIndexValueByMouseMove(0, 0, true);
  EXPECT_EQ(main->GetTitleNodePos(), -1);
  main->FreeAll();
  delete main;
}

TEST(ChartDrawing, UserDrawingsAsXmlAndCopies) {
  CChartRegionViewParam vp;
  CChartRegion* region = nullptr;
  new CChartRegion(&vp, &region, u"Main", 0);
  T_MerchNodeUserData user;
  CBreed breed;
  CMarket market(breed);
  CMerch merch(market);
  merch.m_iMarketId = 1000;
  merch.m_StrMerchCode = u"300917";
  user.m_pMerchNode = &merch;
  CNodeSequence* s = vp.CreateNodes();
  s->SetUserData(&user);
  region->CreateCurve(CHART_CURVE_AXIS)->AttatchNodes(s);
  CSelfDrawNode node;
  node.m_eType = ESDTRect;
  node.m_iTime1 = 1767571200;
  node.m_fPrice1 = 12.5f;
  node.m_iTime2 = 1767830400;
  node.m_fPrice2 = 13.25f;
  node.m_siLineThick = 2;
  node.m_StrText = u"箱体";
  region->AddSelfDrawCurve(new CSelfDrawCurve(region, node));
  CSelfDrawCurve* copy = region->CopySelfDrawCurve(region->GetSelfDrawCurve(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, region->GetSelfDrawCurve(0));
  EXPECT_EQ(region->GetSelfDrawCurveNum(), 2);
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(u"<r>" + region->GetSelfDrawXmlString() + u"</r>").c_str());
  ASSERT_FALSE(doc.Error());
  int count = 0;
  for (TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement(), ++count) {
    CSelfDrawNode back;
    ASSERT_TRUE(back._FromXml(e));
    EXPECT_EQ(back.m_eType, ESDTRect);
    EXPECT_EQ(back.m_iTime2, node.m_iTime2);
    EXPECT_EQ(back.m_fPrice2, node.m_fPrice2);
    EXPECT_EQ(back.m_siLineThick, 2);
    EXPECT_EQ(back.m_StrText, node.m_StrText);
    EXPECT_STREQ(e->Attribute("market"), "1000");
    EXPECT_STREQ(e->Attribute("code"), "300917");
  }
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(region->ClipSelfDrawCursor());  // no window to hold the mouse in
  EXPECT_TRUE(region->RemoveSelfDrawCurve(copy));
  EXPECT_EQ(region->GetSelfDrawCurveNum(), 1);
  region->FreeAll();
  delete region;
}

TEST(ChartDrawing, IndicatorColoursComeFromTheSecondParameterOrTheViewsLineColours) {
  KChart k(300, 200, false, 0, 0);
  k.SetBars(MakeBars(20));
  const std::vector<float> v = Closes(k.bars);
  struct Case {
    long p2;
    COLORREF expected;
  };
  const Case cases[] = {{long(0xFF000000), k.vp.view.GetIoViewColor(ECCGuideLine1)},
                        {long(RGB(10, 200, 30)), RGB(10, 200, 30)},
                        {0, k.vp.view.GetIoViewColor(ECCGuideLine1 + 2)},  // its place among the lines
                        {-1, k.vp.view.GetIoViewColor(ECCGuideLine1 + 3)}};
  std::vector<CChartCurve*> curves;
  for (const Case& c : cases) curves.push_back(k.AddIndex(k.main, u"L", EIDSLine, v, nullptr, 1, c.p2));
  for (size_t i = 0; i < curves.size(); ++i)
    EXPECT_EQ(curves[i]->GetDrawer()->GetTitleColor(*curves[i]), cases[i].expected) << i;
  // the views' short form: a line of one colour
  CIndexDrawer one(&k.vp.view, EIDSLine, RGB(1, 2, 250));
  EXPECT_EQ(one.GetParam2(), long(RGB(1, 2, 250)));
  EXPECT_EQ(one.GetTitleColor(*curves[1]), RGB(1, 2, 250));
}

// Candles narrower than a pixel that share a column are drawn as one: from the
// highest high to the lowest low, in the colour of the first open against the
// last close.
TEST(ChartDrawing, DenseCandlesShareTheirColumn) {
  KChart k(260, 150, false, 0, 0);
  k.SetBars(MakeBars(5000, 20.f, 31));
  CChartCurve* price = k.AddPrice(CChartDrawer::EKDSNormal);
  Canvas window(260, 150);
  k.main->ReDrawAll(&window.dc);
  IIoViewBase& view = k.vp.view;
  const int n = int(k.bars.size());
  CCurveGeometry g;
  ASSERT_TRUE(g.Set(*price, n));
  ASSERT_LT(g.Width(0), 3);
  int columns = 0;
  for (int i = 0; i < n;) {
    const int x = g.X(i);
    float high = k.bars[size_t(i)].m_fPriceHigh, low = k.bars[size_t(i)].m_fPriceLow;
    const float open = k.bars[size_t(i)].m_fPriceOpen;
    int j = i + 1;
    for (; j < n && g.X(j) == x; ++j)
      high = std::max(high, k.bars[size_t(j)].m_fPriceHigh), low = std::min(low, k.bars[size_t(j)].m_fPriceLow);
    const float close = k.bars[size_t(j - 1)].m_fPriceClose;
    const COLORREF c = view.GetIoViewColor(close > open ? ECCKLineRise : close < open ? ECCKLineFall : ECCKLineKeep);
    int yh = 0, yl = 0;
    ASSERT_TRUE(g.Y(high, yh) && g.Y(low, yl));
    const CRect column(x, g.Rect().top, x + 1, g.Rect().bottom);
    SCOPED_TRACE(x);
    EXPECT_EQ(CountColor(&window.dc, CRect(x, yh, x + 1, yl + 1), c), yl - yh + 1);
    EXPECT_EQ(CountColor(&window.dc, column, c), yl - yh + 1);
    ++columns, i = j;
  }
  EXPECT_GT(columns, 150);
}

// A line of more points than columns spans, in each column, the rows the full
// polyline spans, the rows between its points all lit, and breaks at a gap.
TEST(ChartDrawing, DenseLineLightsThePixelsOfEveryPoint) {
  KChart k(260, 150, false, 0, 0);
  k.SetBars(MakeBars(5000, 20.f, 43));
  std::vector<float> close = Closes(k.bars);
  for (size_t i = 3000; i < 3300; ++i) close[i] = FLT_MAX;  // a gap: the line breaks
  CChartCurve* line = k.AddIndex(k.main, u"LINE", EIDSLine, close);
  Canvas window(260, 150);
  k.main->ReDrawAll(&window.dc);
  const COLORREF c = k.vp.view.GetIoViewColor(ECCGuideLine1);
  CCurveGeometry g;
  ASSERT_TRUE(g.Set(*line, int(close.size())));
  std::vector<std::vector<POINT>> runs(1);
  for (size_t i = 0; i < close.size(); ++i) {
    int y = 0;
    if (close[i] == FLT_MAX) {
      if (!runs.back().empty()) runs.emplace_back();
      continue;
    }
    ASSERT_TRUE(g.Y(close[i], y));
    runs.back().push_back(POINT{g.X(int(i)), y});
  }
  ASSERT_EQ(runs.size(), 2u);
  Canvas direct(260, 150);
  CPen pen(PS_SOLID, 1, c);
  direct.dc.SelectObject(&pen);
  for (const std::vector<POINT>& pts : runs) {
    direct.dc.Polyline(pts.data(), int(pts.size()));
    direct.dc.MoveTo(pts.back());
    direct.dc.LineTo(pts.back().x + 1, pts.back().y);
  }
  // each column spans the same rows, give or take the joint pixel where a
  // column's first point meets the column before (the rasterizer's choice)
  const CRect r = g.Rect();
  int lit = 0, differ = 0;
  for (int x = r.left; x < r.right; ++x) {
    int top[2] = {INT_MAX, INT_MAX}, bottom[2] = {INT_MIN, INT_MIN};
    for (int y = r.top; y < r.bottom; ++y) {
      const bool drawn = window.dc.GetPixel(x, y) == c, want = direct.dc.GetPixel(x, y) == c;
      if (drawn) top[0] = std::min(top[0], y), bottom[0] = std::max(bottom[0], y);
      if (want) top[1] = std::min(top[1], y), bottom[1] = std::max(bottom[1], y);
      lit += want, differ += drawn != want;
    }
    EXPECT_LE(std::abs(top[0] - top[1]), 1) << x;
    EXPECT_LE(std::abs(bottom[0] - bottom[1]), 1) << x;
  }
  EXPECT_GT(lit, 300);
  EXPECT_LE(differ, lit / 100);
  // and without a gap: every row between a column's highest and lowest
  // point is lit; the gap's columns are dark
  int dense = 0;
  for (const std::vector<POINT>& pts : runs)
    for (size_t i = 0; i < pts.size();) {
      size_t j = i;
      LONG hi = pts[i].y, lo = pts[i].y;
      for (; j < pts.size() && pts[j].x == pts[i].x; ++j) hi = std::min(hi, pts[j].y), lo = std::max(lo, pts[j].y);
      dense += j - i > 1;
      EXPECT_EQ(CountColor(&window.dc, CRect(pts[i].x, hi, pts[i].x + 1, lo + 1), c), lo - hi + 1) << pts[i].x;
      i = j;
    }
  EXPECT_GT(dense, 150);
  const int gapLeft = runs[0].back().x + 2, gapRight = runs[1].front().x - 1;
  ASSERT_LT(gapLeft, gapRight);
  EXPECT_EQ(CountColor(&window.dc, CRect(gapLeft, r.top, gapRight, r.bottom), c), 0);
}

namespace {

// Lays the X axis out for bars each repeated a number of times: every copy on
// its bar's column, as wide as its bar.
struct RepeatedBarsViewParam : KLineViewParam {
  int repeat = 1;
  void OnCalcXAxis(CChartRegion* region, CArray<CAxisNode>& nodes, CArray<CAxisDivide>&) override {
    CChartCurve* curve = region->GetCurve(0);
    const int n = curve && curve->GetNodes() ? curve->GetNodes()->GetSize() / repeat : 0;
    const CRect c = region->GetRectCurves();
    if (n == 0 || c.Width() <= 0) return;
    const double col = double(c.Width()) / n;
    for (int i = 0; i < n * repeat; ++i) {
      const int bar = i / repeat;
      CAxisNode a;
      a.m_iStartPixel = c.left + int(bar * col);
      a.m_iEndPixel = c.left + int((bar + 1) * col) - 1;
      a.m_iCenterPixel = c.left + int((bar + 0.5) * col);
      a.m_iWidth = std::max(1, int(col * 0.7));
      nodes.Add(a);
    }
  }
};

}  // namespace

// Where every bar has a column of its own the chart draws each bar; where a
// column holds several, it draws what they show together. The same bars each
// repeated four times on their own columns therefore give the very picture
// of the bars once: candles of every form, price lines, indicator lines with
// and without gaps, sticks, on narrow and on wide columns.
TEST(ChartDrawing, BarsRepeatedOnTheirColumnsDrawTheSamePicture) {
  struct Case {
    const char* name;
    int price;  // a price style, or -1 for an indicator
    int index;
  };
  const Case cases[] = {{"candles", CChartDrawer::EKDSNormal, 0},     {"filled", CChartDrawer::EKDSFillRect, 0},
                        {"american", CChartDrawer::EKDSAmerican, 0}, {"hollow", CChartDrawer::EKDSPillar, 0},
                        {"close", CChartDrawer::EKDSClose, 0},       {"average", CChartDrawer::EKDSAvgPrice, 0},
                        {"line", -1, EIDSLine},                      {"dots", -1, EIDSDotLine},
                        {"segments", -1, EIDSDrawLine},              {"sticks", -1, EIDSColorStick},
                        {"volume", -1, EIDSVolStick}};
  for (const int bars : {150, 40}) {  // narrow columns, then wide ones
    const std::vector<CKLine> once = MakeBars(bars, 20.f, 5);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(bars));
      std::vector<uint32_t> picture[2];
      for (const int repeat : {1, 4}) {
        KChartOf<RepeatedBarsViewParam> k(260, 150, false, 0, 0);
        k.vp.repeat = repeat;
        std::vector<CKLine> b;
        for (const CKLine& bar : once) b.insert(b.end(), size_t(repeat), bar);
        k.SetBars(b);
        if (c.price >= 0) {
          k.AddPrice(c.price);
        } else {
          // a moving average: no value at the first bars, and a gap inside
          std::vector<float> ma = MovingAverage(Closes(once), 5), v;
          for (size_t i = 20; i < 23; ++i) ma[i] = FLT_MAX;
          for (float x : ma) v.insert(v.end(), size_t(repeat), x == FLT_MAX || c.index != EIDSColorStick ? x : x - 20.f);
          k.AddIndex(k.main, u"IDX", c.index, v);
        }
        Canvas window(260, 150);
        k.main->ReDrawAll(&window.dc);
        picture[repeat == 4] = window.Copy();
        if (repeat == 1) {
          CCurveGeometry g;
          ASSERT_TRUE(g.Set(*k.main->GetCurve(0), bars));
          ASSERT_LT(g.X(0), g.X(1));  // a column each
        }
      }
      EXPECT_TRUE(picture[0] == picture[1]);
      EXPECT_GT(std::count(picture[0].begin(), picture[0].end(), picture[0][0]), 1000);
    }
  }
}

// Lines of two points a column, the columns side by side and far apart in
// turn: the joins between them light the rows drawing every segment lights.
TEST(ChartDrawing, DenseLineColumnsJoinAsEverySegmentDrawnJoins) {
  int width = 0;
  {
    KChart probe(260, 150, false, 0, 0);
    width = probe.main->GetRectCurves().Width();
  }
  KChartOf<RepeatedBarsViewParam> k(260, 150, false, 0, 0);
  k.vp.repeat = 2;
  const std::vector<CKLine> once = MakeBars(width, 20.f, 3);
  std::vector<CKLine> bars;
  std::vector<float> v;
  for (size_t b = 0; b < once.size(); ++b) {
    bars.insert(bars.end(), 2, once[b]);
    const float base = (b % 2 ? 60.f : 20.f) + float(b % 7);
    v.insert(v.end(), {base, base + (b % 3 ? 2.f : -2.f)});
  }
  k.SetBars(bars);
  CChartCurve* line = k.AddIndex(k.main, u"LINE", EIDSLine, v);
  Canvas window(260, 150);
  k.main->ReDrawAll(&window.dc);
  const COLORREF c = k.vp.view.GetIoViewColor(ECCGuideLine1);
  CCurveGeometry g;
  ASSERT_TRUE(g.Set(*line, int(v.size())));
  std::vector<POINT> pts;
  for (size_t i = 0; i < v.size(); ++i) {
    int y = 0;
    ASSERT_TRUE(g.Y(v[i], y));
    pts.push_back(POINT{g.X(int(i)), y});
  }
  ASSERT_EQ(pts[2].x, pts[0].x + 1);  // side by side
  Canvas direct(260, 150);
  CPen pen(PS_SOLID, 1, c);
  direct.dc.SelectObject(&pen);
  direct.dc.Polyline(pts.data(), int(pts.size()));
  direct.dc.MoveTo(pts.back());
  direct.dc.LineTo(pts.back().x + 1, pts.back().y);
  const CRect r = g.Rect();
  int lit = 0, differ = 0;
  for (int x = r.left; x < r.right; ++x)
    for (int y = r.top; y < r.bottom; ++y) {
      const bool drawn = window.Pixel(x, y) == c, want = direct.Pixel(x, y) == c;
      lit += want, differ += drawn != want;
    }
  EXPECT_GT(lit, 5000);
  EXPECT_LE(differ, lit / 100);
}

// Four different bars on each column draw the picture of one bar a column
// holding what the four show together: the first open, the highest high, the
// lowest low and the last close, in every candle form; and a bar pushed or
// changed at the end shows in the last column.
TEST(ChartDrawing, DenseCandlesDrawTheCandleOfTheirColumn) {
  const std::vector<CKLine> dense = MakeBars(600, 20.f, 17);
  std::vector<CKLine> merged;
  for (size_t i = 0; i < dense.size(); i += 4) {
    CKLine m = dense[i];
    for (size_t j = i + 1; j < i + 4; ++j) {
      m.m_fPriceHigh = std::max(m.m_fPriceHigh, dense[j].m_fPriceHigh);
      m.m_fPriceLow = std::min(m.m_fPriceLow, dense[j].m_fPriceLow);
      m.m_fPriceClose = dense[j].m_fPriceClose;
    }
    merged.push_back(m);
  }
  // the curve rectangle of a chart of the bars, repeat a column
  auto draw = [](const std::vector<CKLine>& bars, int repeat, int style, std::vector<uint32_t>& pixels) {
    KChartOf<RepeatedBarsViewParam> k(260, 150, false, 0, 0);
    k.vp.repeat = repeat;
    k.SetBars(bars);
    CChartCurve* price = k.AddPrice(style);
    Canvas window(260, 150);
    k.main->ReDrawAll(&window.dc);
    CCurveGeometry g;
    ASSERT_TRUE(g.Set(*price, int(bars.size())));
    ASSERT_EQ(g.Width(0) < 3, true);
    const CRect r = g.Rect();
    const std::vector<uint32_t> all = window.Copy();
    pixels.clear();
    for (int y = r.top; y < r.bottom; ++y)
      pixels.insert(pixels.end(), all.begin() + y * 260 + r.left, all.begin() + y * 260 + r.right);
  };
  for (const int style : {int(CChartDrawer::EKDSNormal), int(CChartDrawer::EKDSFillRect),
                          int(CChartDrawer::EKDSAmerican), int(CChartDrawer::EKDSPillar)}) {
    SCOPED_TRACE(style);
    std::vector<uint32_t> picture[2];
    draw(dense, 4, style, picture[0]);
    draw(merged, 1, style, picture[1]);
    ASSERT_FALSE(picture[0].empty());
    EXPECT_TRUE(picture[0] == picture[1]);
    EXPECT_GT(picture[0].size() - size_t(std::count(picture[0].begin(), picture[0].end(), picture[0][0])), 1500u);
  }

  // the newest bar changed (a fall to a new low on the last column), then a
  // new bar pushed: the last column shows each
  KChart k(260, 150, false, 0, 0);
  k.SetBars(MakeBars(5000, 20.f, 29));
  CChartCurve* price = k.AddPrice(CChartDrawer::EKDSNormal);
  Canvas window(260, 150);
  k.main->ReDrawAll(&window.dc);
  CArray<CNodeData>& nodes = price->GetNodes()->GetNodes();
  auto lastColumn = [&](const char* step) {
    SCOPED_TRACE(step);
    // the whole chart drawn again, as after new data
    window.dc.FillSolidRect(0, 0, 260, 150, RGB(0, 0, 0));
    CArray<CRegion*> all;
    k.main->GetAllRegions(all);
    for (CRegion* r : all) r->AddDrawFlag(CHART_DRAW_ALL);
    k.main->ReDrawAll(&window.dc);
    CCurveGeometry g;
    const int n = int(nodes.GetSize());
    ASSERT_TRUE(g.Set(*price, n));
    const int x = g.X(n - 1);
    int first = n - 1;
    while (first > 0 && g.X(first - 1) == x) --first;
    ASSERT_LT(first, n - 1);  // a dense column
    float high = nodes[first].m_fHigh, low = nodes[first].m_fLow;
    for (int i = first; i < n; ++i) high = std::max(high, nodes[i].m_fHigh), low = std::min(low, nodes[i].m_fLow);
    const float open = nodes[first].m_fOpen, close = nodes[n - 1].m_fClose;
    const COLORREF c = k.vp.view.GetIoViewColor(close > open   ? ECCKLineRise
                                                : close < open ? ECCKLineFall
                                                               : ECCKLineKeep);
    int yh = 0, yl = 0;
    ASSERT_TRUE(g.Y(high, yh) && g.Y(low, yl));
    EXPECT_EQ(CountColor(&window.dc, CRect(x, g.Rect().top, x + 1, g.Rect().bottom), c), yl - yh + 1);
    EXPECT_EQ(CountColor(&window.dc, CRect(x, yh, x + 1, yl + 1), c), yl - yh + 1);
  };
  CNodeData& newest = nodes[nodes.GetSize() - 1];
  const float low = [&] {
    float l = FLT_MAX;
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) l = std::min(l, nodes[i].m_fLow);
    return l;
  }();
  newest.m_fClose = newest.m_fLow = low;  // a new low of the whole chart, within its range
  newest.m_fOpen = newest.m_fHigh;
  lastColumn("changed");
  CNodeData pushed = newest;
  pushed.m_iID += 86400;
  pushed.m_fOpen = pushed.m_fLow = low;
  pushed.m_fClose = pushed.m_fHigh = low + (newest.m_fHigh - low) * 0.5f;
  price->GetNodes()->Add(pushed);
  lastColumn("pushed");
}

// Sticks of more nodes than columns give the picture of every stick drawn in
// turn (a later stick over an earlier one): colour sticks by their sign,
// volume sticks by their bar's direction.
TEST(ChartDrawing, DenseSticksDrawWhatEveryStickInTurnDraws) {
  for (const int style : {int(EIDSColorStick), int(EIDSVolStick)}) {
    SCOPED_TRACE(style);
    KChart k(260, 150, false, 0, 0);
    k.SetBars(MakeBars(5000, 20.f, 11));
    // values of both signs about a slow wave, so that the row of 0 lies inside
    std::vector<float> v;
    for (size_t i = 0; i < k.bars.size(); ++i)
      v.push_back(std::sin(float(i) * 0.013f) * 5.f + (k.bars[i].m_fPriceClose - k.bars[i].m_fPriceOpen) * 8.f);
    CChartCurve* sticks = k.AddIndex(k.main, u"S", style, v);
    Canvas window(260, 150);
    k.main->ReDrawAll(&window.dc);
    IIoViewBase& view = k.vp.view;
    CCurveGeometry g;
    ASSERT_TRUE(g.Set(*sticks, int(v.size())));
    ASSERT_LT(g.Width(0), 3);
    const CRect r = g.Rect();
    int y0 = 0;
    ASSERT_TRUE(g.Y(0.f, y0));
    Canvas direct(260, 150);
    COLORREF colours[2];
    for (size_t i = 0; i < v.size(); ++i) {
      int y = 0;
      ASSERT_TRUE(g.Y(v[i], y));
      const CKLine& b = k.bars[i];
      const COLORREF c =
          style == EIDSColorStick
              ? view.GetIoViewColor(v[i] >= 0.f ? ECCRise : ECCFall)
              : view.GetIoViewColor(b.m_fPriceClose > b.m_fPriceOpen   ? ECCKLineRise
                                    : b.m_fPriceClose < b.m_fPriceOpen ? ECCKLineFall
                                                                       : ECCKLineKeep);
      direct.dc.FillSolidRect(g.X(int(i)), std::min(y0, y), 1, std::abs(y - y0) + 1, c);
    }
    colours[0] = view.GetIoViewColor(style == EIDSColorStick ? ECCRise : ECCKLineRise);
    colours[1] = view.GetIoViewColor(style == EIDSColorStick ? ECCFall : ECCKLineFall);
    int lit = 0, differ = 0;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        for (const COLORREF c : colours) {
          const bool drawn = window.Pixel(x, y) == c, want = direct.Pixel(x, y) == c;
          lit += want, differ += drawn != want;
        }
    EXPECT_GT(lit, 3000);
    EXPECT_EQ(differ, 0);
  }
}

// A region's X axis kept while its first curve's nodes and its rectangle stay,
// as the K-line view keeps it: nodes that changed only in the newest, at the
// same time, stay.
class KeptAxisParam : public KLineViewParam {
 public:
  void OnCalcXAxis(CChartRegion* region, CArray<CAxisNode>& nodes, CArray<CAxisDivide>& divides) override {
    CChartCurve* curve = region->GetCurve(0);
    const CNodeSequence* s = curve ? curve->GetNodes() : nullptr;
    const CRect rc = region->GetRectCurves();
    const int n = s ? s->GetSize() : 0;
    const uint32_t newest = n > 0 ? std::as_const(*s).GetNodes()[n - 1].m_iID : 0;
    const std::tuple<const CNodeSequence*, int, uint32_t, int, int, int, int> now{
        s, n, newest, int(rc.left), int(rc.top), int(rc.right), int(rc.bottom)};
    Built& built = m_built[region];
    const bool same = s && built.from == now && region->GetAxisNodes().GetSize() > 0 &&
                      s->FirstChangedSince(built.uChanges) >= n - 1;
    built = {now, s ? s->GetChanges() : 0};
    if (same) return;  // the region keeps its axis
    KLineViewParam::OnCalcXAxis(region, nodes, divides);
  }
  struct Built {
    std::tuple<const CNodeSequence*, int, uint32_t, int, int, int, int> from;
    uint64_t uChanges = 0;
  };
  std::map<const CChartRegion*, Built> m_built;
};

// A push as the K-line view makes it: the newest bar written (or one added) and
// each indicator's newest value, each told as written from the newest node on.
enum E_Push { EPHighToTop, EPHighPast, EPLowToBottom, EPLowPast, EPCloseInside, EPAdd };
template <class KChart>
void Push(KChart& k, E_Push e) {
  CNodeSequence* prices = k.price->GetNodes();
  const CArray<CNodeData>& all = std::as_const(*prices).GetNodes();
  const int n = prices->GetSize();
  float top = all[0].m_fHigh, bottom = all[0].m_fLow;
  for (const CNodeData& d : all) top = std::max(top, d.m_fHigh), bottom = std::min(bottom, d.m_fLow);
  if (e == EPAdd) {
    CNodeData added = all[n - 1];
    added.m_iID += 86400;
    added.m_fOpen = added.m_fClose = added.m_fLow = added.m_fHigh = (top + bottom) / 2.f;
    prices->Add(added);
  } else {
    CNodeData& d = prices->GetNodesFrom(n - 1)[n - 1];
    switch (e) {
      case EPHighToTop: d.m_fHigh = top; break;
      case EPHighPast: d.m_fHigh = top + 3.f; break;
      case EPLowToBottom: d.m_fLow = bottom; break;
      case EPLowPast: d.m_fLow = bottom - 3.f; break;
      default: d.m_fClose = d.m_fLow + (d.m_fHigh - d.m_fLow) * 0.3f; break;
    }
  }
  CArray<CRegion*> regions;
  k.main->GetAllRegions(regions);
  for (CRegion* r : regions)
    if (auto* region = dynamic_cast<CChartRegion*>(r))
      for (int i = 0; i < region->GetCurveNum(); ++i) {
        CNodeSequence* s = region->GetCurve(i)->GetNodes();
        if (!s || s == prices || s->GetSize() == 0) continue;
        const int m = s->GetSize();
        CNodeData v = std::as_const(*s).GetNodes()[m - 1];
        v.m_fClose = v.m_fClose * 0.9f + 0.1f;
        if (e == EPAdd)
          s->Add(v);
        else
          s->GetNodesFrom(m - 1)[m - 1] = v;
      }
}

// Pushes in turn, the chart drawn between each and the next.
template <class KChart>
void PushesDrawnBetween(KChart& k, std::initializer_list<E_Push> pushes) {
  bool first = true;
  for (const E_Push e : pushes) {
    if (!first) {
      Canvas between(600, 300);
      k.FlagAll();
      k.main->ReDrawAll(&between.dc);
    }
    first = false;
    Push(k, e);
  }
}

// A drawer keeps its last drawing's calls and makes them again when nothing
// they came from changed: after each change below a chart drawn by its kept
// drawers shows the picture of the same chart drawn by new ones.
TEST(ChartDrawing, AChartDrawnAgainAfterAChangeShowsWhatNewDrawersDraw) {
  using KChart = KChartOf<KeptAxisParam>;
  struct Case {
    const char* name;
    std::function<void(KChart&)> change;
    int priceStyle = CChartDrawer::EKDSNormal;  // the price curve's style before the change
  };
  const Case cases[] = {
      {"nothing", [](KChart&) {}},
      {"a bar written", [](KChart& k) {
         CNodeData& n = k.price->GetNodes()->GetNodes()[100];
         n.m_fHigh += 2.f, n.m_fClose += 2.f;
       }},
      {"an indicator value written", [](KChart& k) { k.subs[0]->GetCurve(1)->GetNodes()->GetNodes()[10].m_fClose = 2.9f; }},
      // the sub-region's range grows: its other curves' rows move, their nodes do not
      {"the range widened", [](KChart& k) { k.subs[0]->GetCurve(1)->GetNodes()->GetNodes()[7].m_fClose = 40.f; }},
      // the prices' range reaches down to 0: the candles' rows move, their nodes and axis do not
      {"the prices' range widened", [](KChart& k) { k.price->SetUserPriceMinMaxBaseValue(0.f, -FLT_MAX); }},
      {"the chart resized", [](KChart& k) {
         k.vp.rect = CRect(0, 0, 520, 300);
         k.main->SetRectRegion(k.vp.rect);
         k.main->ReSizeAll();
       }},
      {"the price's style", [](KChart& k) { k.price->GetDrawer()->SetDrawStyle(CChartDrawer::EKDSClose); }},
      {"the price line's colour", [](KChart& k) { k.price->GetDrawer()->SetLineColor(ECCGuideLine1 + 2); },
       CChartDrawer::EKDSClose},
      // pushes that tell only the newest nodes written, each drawn before the next
      {"the newest bar's high raised to the chart's highest", [](KChart& k) { Push(k, EPHighToTop); }},
      {"the newest bar's high raised past the range", [](KChart& k) { Push(k, EPHighPast); }},
      {"the newest bar's low lowered to the chart's lowest", [](KChart& k) { Push(k, EPLowToBottom); }},
      {"the newest bar's low lowered past the range", [](KChart& k) { Push(k, EPLowPast); }},
      {"the newest bar's close moved inside it", [](KChart& k) { Push(k, EPCloseInside); }},
      {"the newest close line's value moved", [](KChart& k) { Push(k, EPCloseInside); }, CChartDrawer::EKDSClose},
      {"a bar added", [](KChart& k) { Push(k, EPAdd); }},
      {"pushes in turn, each drawn", [](KChart& k) {
         PushesDrawnBetween(k, {EPCloseInside, EPHighToTop, EPCloseInside, EPLowToBottom, EPAdd, EPCloseInside,
                                EPHighPast, EPCloseInside});
       }},
      {"pushes in turn, each drawn, of the close line",
       [](KChart& k) {
         PushesDrawnBetween(k, {EPCloseInside, EPHighToTop, EPCloseInside, EPAdd, EPCloseInside});
       },
       CChartDrawer::EKDSClose},
  };
  for (const int bars : {300, 5000}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(bars));
      KChart k(600, 300, false, 1, 120);
      k.SetBars(MakeBars(bars, 20.f, 7));
      k.AddPrice(c.priceStyle);
      const std::vector<float> close = Closes(k.bars);
      k.AddIndex(k.main, u"MA", EIDSLine, MovingAverage(close, 5));
      std::vector<float> wave;
      for (size_t i = 0; i < k.bars.size(); ++i) wave.push_back(std::sin(float(i) * 0.05f) * 3.f);
      k.AddIndex(k.subs[0], u"OSC", EIDSColorStick, wave);
      k.AddIndex(k.subs[0], u"LS", EIDSLineStick, MovingAverage(wave, 3));
      Canvas first(600, 300), kept(600, 300), fresh(600, 300);
      k.FlagAll();
      k.main->ReDrawAll(&first.dc);
      c.change(k);
      k.FlagAll();
      k.main->ReDrawAll(&kept.dc);
      // every curve's drawer made again from its settings
      CArray<CRegion*> all;
      k.main->GetAllRegions(all);
      for (CRegion* r : all)
        if (auto* region = dynamic_cast<CChartRegion*>(r))
          for (int i = 0; i < region->GetCurveNum(); ++i) {
            CChartCurve* curve = region->GetCurve(i);
            CChartDrawer* d = curve->GetDrawer();
            if (auto* x = dynamic_cast<CIndexDrawer*>(d)) {
              curve->AttatchDrawer(new CIndexDrawer(x->GetIoView(), x->GetDrawStyle(), x->GetDrawStyleEx(),
                                                    x->GetParam1(), x->GetParam2(), x->GetBarStyle()));
            } else if (d) {
              auto* p = new CChartDrawer(d->GetIoView(), d->GetDrawStyle());
              p->SetLineColor(d->GetLineColor());
              curve->AttatchDrawer(p);
            }
          }
      k.FlagAll();
      k.main->ReDrawAll(&fresh.dc);
      const std::vector<uint32_t> a = kept.Copy(), b = fresh.Copy();
      size_t differ = 0;
      for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
      EXPECT_EQ(differ, 0u);
      if (std::string(c.name) != "nothing") {
        EXPECT_NE(first.Copy(), a) << "the change changed nothing drawn";
      }
    }
  }
}
