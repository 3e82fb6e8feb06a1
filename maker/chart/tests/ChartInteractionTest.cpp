// A chart taking input as a chart view passes it on: the cross cursor by keys
// and by mouse with every region's title following it, the nearest curve
// picked, curve menus, a curve dragged to another region, panning and zooming
// the shown window, rectangles with their statistics, and tips.
#include "ChartPicture.h"
#include "FloatFormat.h"
#include "SelfDrawCurve.h"
#include "WindowInput.h"

#include <string>

using namespace ctest;

namespace {

// A view parameter that records what the chart tells the view.
struct RecordingViewParam : KLineViewParam {
  struct Cross {
    CChartRegion* region;
    int pos;
    bool show;
  };
  std::vector<Cross> crosses;
  std::vector<std::pair<CChartCurve*, CChartRegion*>> drops;
  std::vector<std::string> menus;
  CChartCurve* menuCurve = nullptr;
  CSelfDrawCurve* menuDrawing = nullptr;
  float menuValue = 0.f;
  uint32_t menuNodeTime = 0;
  std::vector<CChartCurve*> nodeTips;
  CRect tipZone;
  std::vector<std::pair<int, int>> rects;

  void OnCrossCursorMove(CChartRegion* r, int pos, CNodeData*, float, bool show) override {
    crosses.push_back({r, pos, show});
  }
  void OnCurveDropped(CChartCurve* c, CChartRegion* t) override { drops.emplace_back(c, t); }
  void OnIndexCurveMenu(CChartRegion*, CChartCurve* c, int, int) override {
    menus.push_back("index");
    menuCurve = c;
  }
  void OnRegionMenu(CChartRegion*, CChartCurve* c, float v, CNodeData* n, int, int) override {
    menus.push_back("region");
    menuCurve = c;
    menuValue = v;
    menuNodeTime = n ? n->m_iID : 0;
  }
  void OnSelfDrawCurveMenu(CChartRegion*, CSelfDrawCurve* d, int, int) override {
    menus.push_back("drawing");
    menuDrawing = d;
  }
  void OnGetNodeTips(CChartCurve* c, CNodeSequence*, CNodeData*, CPoint) override { nodeTips.push_back(c); }
  // the postfix of one curve's title, and where the chart asked for it
  CChartCurve* postfixCurve = nullptr;
  std::vector<std::pair<CPoint, bool>> postfixAsks;
  bool OnGetCurveTitlePostfixString(CChartCurve* c, CPoint pt, bool last, CString& text) override {
    if (c != postfixCurve) return false;
    postfixAsks.emplace_back(pt, last);
    text = u":量比很高";
    return true;
  }
  std::vector<std::pair<CPoint, int>> dblClicks;
  void OnChartDBClick(CPoint pt, int pos) override { dblClicks.emplace_back(pt, pos); }
  bool GetTips(CPoint pt, CString& body, CString& title) override {
    if (!tipZone.PtInRect(pt)) return false;
    title = u"除权";
    body = u"10送3股\n派1.20元";
    return true;
  }
};

// A K-line chart whose price curve shows the main merch node's window of 300
// bars, so that panning and zooming change what it draws.
struct LiveChart {
  KChartOf<RecordingViewParam> k{900, 600, true, 2, 130};
  IChartRegionData data;
  std::vector<CKLine> all = MakeBars(300);
  Canvas window{900, 600};
  CChartCurve* ma5 = nullptr;
  CChartCurve* macd = nullptr;
  CChartCurve* vol = nullptr;

  explicit LiveChart(int shown = 120) {
    for (const CKLine& b : all) k.user.m_aKLinesCompare.Add(b);
    k.user.m_bMainMerch = 1;
    k.user.m_pKLinesShow = k.Nodes();
    EXPECT_TRUE(k.user.UpdateShowData(300 - shown, shown));
    k.bars.assign(all.end() - shown, all.end());
    k.main->SetTitle(u"云帆科技 日线");
    k.price = k.main->CreateCurve(CHART_CURVE_AXIS | CHART_CURVE_PRICE);
    k.price->AttatchDrawer(new CChartDrawer(&k.vp.view, CChartDrawer::EKDSNormal));
    k.price->AttatchNodes(k.user.m_pKLinesShow);
    const std::vector<float> close = Closes(k.bars);
    ma5 = k.AddIndex(k.main, u"MA5", EIDSLine, MovingAverage(close, 5), nullptr, -1, 0, 0, 0, u"MA(5)");
    vol = k.AddIndex(k.subs[0], u"VOLUME", EIDSVolStick, Volumes(k.bars), nullptr, -1, 0, 0, 0, u"VOL");
    vol->SetUserPriceMinMaxBaseValue(0.f, -FLT_MAX);
    std::vector<float> m(close.size());
    for (size_t i = 0; i < m.size(); ++i) m[i] = float(std::sin(double(i) / 6.0));
    k.AddIndex(k.subs[1], u"DIF", EIDSLine, m, nullptr, -1, 0, 0, 0, u"MACD(12,26,9)");
    macd = k.AddIndex(k.subs[1], u"MACD", EIDSColorStick, m);
    data.m_MerchParamArray.Add(&k.user);
    data.m_pRegionMain = k.main;
    for (size_t i = 0; i < k.subs.size(); ++i) data.m_SubRegions.Add(T_SubRegion{k.subs[i], nullptr, k.suby[i]});
    k.vp.data = &data;
    k.vp.EnableClipDiff(true);
    Draw();
  }
  void Draw() { k.main->ReDrawAll(&window.dc); }
  // The client point of a node's value on a curve.
  CPoint At(CChartCurve* c, int pos, float value) {
    int x = 0, y = 0;
    EXPECT_TRUE(c->NodePosToRegionX(pos, x));
    EXPECT_TRUE(c->PriceYToRegionY(value, y));
    CChartRegion& r = c->GetChartRegion();
    return CPoint(r.RegionXToClient(x), r.RegionYToClient(y));
  }
  CPoint NodeClose(CChartCurve* c, int pos) {
    CNodeData n;
    EXPECT_TRUE(c->GetNodes()->GetAt(pos, n));
    return At(c, pos, n.m_fClose);
  }
  bool Key(UINT vk) { return k.main->TestKeyDown(vk, 1, 0); }
  int NodeUnder(CChartRegion* r, int x) {
    int pos = -1;
    r->RegionXToNodePos(r->ClientXToRegion(x), pos);
    return pos;
  }
  // A press, moves in steps and a release.
  void Drag(CPoint from, CPoint to, UINT flags = 0, int steps = 6) {
    k.main->LButtonDown(MK_LBUTTON | flags, from);
    for (int i = 1; i <= steps; ++i)
      k.main->MouseMove(MK_LBUTTON | flags,
                        CPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps));
    k.main->LButtonUp(flags, to);
  }
};

int CountIn(Canvas& c, const CRect& r, COLORREF clr) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (c.Pixel(x, y) == clr) ++n;
  return n;
}

}  // namespace

TEST(ChartInteraction, CrossCursorByKeysWalksTheBarsAndEveryTitleFollows) {
  LiveChart c;
  const int n = c.k.price->GetNodes()->GetSize();
  ASSERT_EQ(n, 120);
  // Right first puts the cross on the oldest shown bar, Left first on the newest
  ASSERT_TRUE(c.Key(VK_RIGHT));
  EXPECT_EQ(c.k.main->GetCrossNodePos(), 0);
  for (int i = 0; i < 5; ++i) c.Key(VK_RIGHT);
  EXPECT_EQ(c.k.main->GetCrossNodePos(), 5);
  for (CChartRegion* r : {c.k.main, c.k.subs[0], c.k.subs[1]}) EXPECT_EQ(r->GetTitleNodePos(), 5) << "titles follow";
  ASSERT_FALSE(c.k.vp.crosses.empty());
  EXPECT_EQ(c.k.vp.crosses.back().region, c.k.main);
  EXPECT_EQ(c.k.vp.crosses.back().pos, 5);
  c.Key(VK_END);
  EXPECT_EQ(c.k.main->GetCrossNodePos(), n - 1);
  c.Key(VK_LEFT);
  c.Key(VK_LEFT);
  EXPECT_EQ(c.k.main->GetCrossNodePos(), n - 3);
  EXPECT_EQ(c.k.subs[1]->GetTitleNodePos(), n - 3);
  c.Draw();
  // the cross sits on the bar's close, with its value on the price axis and
  // its date on the time axis
  const CPoint on = c.NodeClose(c.k.price, n - 3);
  EXPECT_EQ(c.k.main->GetPtCross(), on);
  const COLORREF cross = c.k.main->GetCrossColor();
  EXPECT_EQ(c.window.Pixel(on.x, c.k.subs[1]->GetRectCurves().top + 10), cross);
  EXPECT_GT(CountIn(c.window, c.k.ymain->GetRectRegion(), cross), 40);
  EXPECT_GT(CountIn(c.window, c.k.xaxis->GetRectRegion(), cross), 40);
  ASSERT_TRUE(c.window.Save(PictureFile("chart_cross_by_keys.png")));
  EXPECT_TRUE(qtest::MatchesGolden(PictureFile("chart_cross_by_keys.png"), "chart/cross-by-keys", {8, 20}));
  // Home goes to the first bar; Escape releases the cross and tells the view
  c.Key(VK_HOME);
  EXPECT_EQ(c.k.main->GetCrossNodePos(), 0);
  EXPECT_TRUE(c.Key(VK_ESCAPE));
  EXPECT_FALSE(c.k.main->IsActiveCross());
  EXPECT_FALSE(c.k.vp.crosses.back().show);
  EXPECT_EQ(c.k.subs[0]->GetTitleNodePos(), -1);  // the last bars again
}

TEST(ChartInteraction, CrossCursorByMouseMovesBetweenRegions) {
  LiveChart c;
  const CRect main = c.k.main->GetRectCurves(), sub = c.k.subs[1]->GetRectCurves();
  // a click switches the cross on where it was made
  const CPoint p(main.left + 300, main.top + 80);
  c.k.main->LButtonDown(MK_LBUTTON, p);
  c.k.main->LButtonUp(0, p);
  ASSERT_TRUE(c.k.main->IsActiveCross());
  EXPECT_EQ(c.k.main->GetPtCross(), p);
  // moving into a sub-region takes the horizontal line there; the main
  // region's title follows the bar under the mouse
  const CPoint q(main.left + 500, sub.top + 40);
  c.k.main->MouseMove(0, q);
  EXPECT_EQ(c.k.subs[1]->GetPtCross(), q);
  EXPECT_EQ(c.k.main->GetTitleNodePos(), c.NodeUnder(c.k.main, q.x));
  EXPECT_EQ(c.k.subs[0]->GetTitleNodePos(), c.NodeUnder(c.k.main, q.x));
  EXPECT_EQ(c.k.vp.crosses.back().region, c.k.subs[1]);
  c.Draw();
  const COLORREF cross = c.k.main->GetCrossColor();
  EXPECT_EQ(c.window.Pixel(sub.left + 5, q.y), cross);
  EXPECT_EQ(c.window.Pixel(q.x, main.top + 5), cross);
  EXPECT_NE(c.window.Pixel(main.left + 5, p.y), cross);  // the old line went
  EXPECT_GT(CountIn(c.window, c.k.suby[1]->GetRectRegion(), cross), 40);
  ASSERT_TRUE(c.window.Save(PictureFile("chart_cross_by_mouse.png")));
  EXPECT_TRUE(qtest::MatchesGolden(PictureFile("chart_cross_by_mouse.png"), "chart/cross-by-mouse", {8, 20}));
  // a second click switches it off
  c.k.main->LButtonDown(MK_LBUTTON, q);
  c.k.main->LButtonUp(0, q);
  EXPECT_FALSE(c.k.main->IsActiveCross());
  EXPECT_FALSE(c.k.subs[1]->IsActiveCross());
}

TEST(ChartInteraction, NearestCurveIsPicked) {
  LiveChart c;
  // a bar whose candle lies well away from the average
  int at = -1;
  CNodeData bar;
  for (int i = 20; i < 110 && at < 0; ++i) {
    CNodeData b;
    c.k.price->GetNodes()->GetAt(i, b);
    const int yh = c.At(c.k.price, i, b.m_fHigh).y, yl = c.At(c.k.price, i, b.m_fLow).y;
    const int ym = c.NodeClose(c.ma5, i).y;
    if (ym < yh - 12 || ym > yl + 12) {
      at = i;
      bar = b;
    }
  }
  ASSERT_GE(at, 0);
  const CPoint ma = c.NodeClose(c.ma5, at);
  const CPoint volTop = c.NodeClose(c.vol, at);
  const CRect volRect = c.k.subs[0]->GetRectCurves();
  CNodeData m;
  c.macd->GetNodes()->GetAt(at, m);
  const CPoint macdEnd = c.NodeClose(c.macd, at);
  const CPoint body = c.At(c.k.price, at, (bar.m_fHigh + bar.m_fLow) / 2);
  struct Case {
    const char* what;
    CChartRegion* region;
    CPoint pt;
    CChartCurve* want;
  } cases[] = {
      {"on the average", c.k.main, ma, c.ma5},
      {"2 px off the average", c.k.main, CPoint(ma.x, ma.y + 2), c.ma5},
      {"inside the candle", c.k.main, body, c.k.price},
      {"on the volume stick", c.k.subs[0], CPoint(volTop.x, (volTop.y + volRect.bottom) / 2), c.vol},
      {"above the volume stick", c.k.subs[0], CPoint(volTop.x, volTop.y - 12), nullptr},
      {"on the MACD stick end", c.k.subs[1], macdEnd, nullptr},  // DIF runs there too: either is right
      {"far from every curve", c.k.main, CPoint(ma.x, c.k.main->GetRectCurves().bottom - 3), nullptr},
      {"outside the curves", c.k.main, CPoint(c.k.ymain->GetRectRegion().left + 5, ma.y), nullptr},
  };
  for (const Case& k : cases) {
    int pos = -1;
    CChartCurve* got = k.region->PickCurve(k.pt, &pos);
    if (std::string(k.what) == "on the MACD stick end") {
      EXPECT_NE(got, nullptr) << k.what;
      continue;
    }
    if (std::string(k.what) == "far from every curve") {
      // nothing within the tolerance unless a candle reaches down there
      if (got) { EXPECT_EQ(got, c.k.price) << k.what; }
      continue;
    }
    EXPECT_EQ(got, k.want) << k.what;
    if (k.want) { EXPECT_NEAR(pos, at, 1) << k.what; }
  }
  // of two curves the nearer wins: a second average one pixel row below MA5
  std::vector<float> shifted = MovingAverage(Closes(c.k.bars), 5);
  int y0 = 0, y1 = 0;
  ASSERT_TRUE(c.ma5->PriceYToRegionY(bar.m_fLow, y0));
  ASSERT_TRUE(c.ma5->PriceYToRegionY(bar.m_fHigh, y1));
  const float perRow = (bar.m_fHigh - bar.m_fLow) / float(std::max(1, std::abs(y1 - y0)));
  for (float& v : shifted)
    if (v != FLT_MAX) v -= 3 * perRow;
  CChartCurve* lower = c.k.AddIndex(c.k.main, u"LOW", EIDSLine, shifted);
  c.data.CalcYRange(false);
  c.Draw();
  const CPoint near = c.NodeClose(lower, at);
  EXPECT_EQ(c.k.main->PickCurve(CPoint(near.x, near.y + 1)), lower);
  EXPECT_EQ(c.k.main->PickCurve(c.NodeClose(c.ma5, at)), c.ma5);
}

TEST(ChartInteraction, CurveMenusAndACurveDraggedToAnotherRegion) {
  LiveChart c;
  const CPoint ma = c.NodeClose(c.ma5, 70);
  // right clicks: the indicator's menu on its line, the region's elsewhere
  c.k.main->RButtonDown(MK_RBUTTON, ma);
  c.k.main->RButtonUp(0, ma);
  ASSERT_EQ(c.k.vp.menus.back(), "index");
  EXPECT_EQ(c.k.vp.menuCurve, c.ma5);
  const CRect main = c.k.main->GetRectCurves();
  const CPoint empty(main.left + 40, main.bottom - 4);
  c.k.main->RButtonUp(0, empty);
  ASSERT_EQ(c.k.vp.menus.back(), "region");
  float price = 0.f;
  c.k.price->RegionYToPriceY(c.k.main->ClientYToRegion(empty.y), price);
  EXPECT_FLOAT_EQ(c.k.vp.menuValue, price);
  EXPECT_EQ(c.k.vp.menuNodeTime, c.k.bars[size_t(c.NodeUnder(c.k.main, empty.x))].m_TimeCurrent.GetTime());
  // the average dragged into the MACD region lands there
  const CPoint into(main.left + 200, c.k.subs[1]->GetRectCurves().top + 30);
  c.Drag(ma, into);
  ASSERT_EQ(c.k.vp.drops.size(), 1u);
  EXPECT_EQ(c.k.vp.drops[0].first, c.ma5);
  EXPECT_EQ(c.k.vp.drops[0].second, c.k.subs[1]);
  // onto the sub-region's axis counts as the sub-region; back into its own
  // region is no move
  c.Drag(ma, CPoint(c.k.suby[0]->GetRectRegion().left + 10, c.k.subs[0]->GetRectCurves().top + 20));
  ASSERT_EQ(c.k.vp.drops.size(), 2u);
  EXPECT_EQ(c.k.vp.drops[1].second, c.k.subs[0]);
  c.Drag(ma, CPoint(ma.x + 100, ma.y + 30));
  EXPECT_EQ(c.k.vp.drops.size(), 2u);
  // Delete asks for the selected curve to go
  c.k.main->LButtonDown(MK_LBUTTON, ma);
  c.k.main->LButtonUp(0, ma);
  EXPECT_EQ(c.data.m_pCurvePick, c.ma5);
  EXPECT_TRUE(c.Key(VK_DELETE));
  ASSERT_EQ(c.k.vp.drops.size(), 3u);
  EXPECT_EQ(c.k.vp.drops[2], std::make_pair(c.ma5, static_cast<CChartRegion*>(nullptr)));
  // the view deletes it: the chart keeps no pointer to it
  c.k.main->LButtonDown(MK_LBUTTON, ma);
  EXPECT_EQ(c.data.m_pCurvePick, c.ma5);
  ASSERT_TRUE(c.k.main->RemoveCurve(c.ma5));
  EXPECT_EQ(c.data.m_pCurvePick, nullptr);
  c.k.main->MouseMove(MK_LBUTTON, into);
  c.k.main->LButtonUp(0, into);
  EXPECT_EQ(c.k.vp.drops.size(), 3u);
}

TEST(ChartInteraction, PanAndZoomMoveTheShownWindow) {
  LiveChart c;
  const CRect main = c.k.main->GetRectCurves();
  const double column = double(main.Width()) / 120;
  EXPECT_EQ(c.k.user.m_iShowPosInFullList, 180);
  // dragging right by ten columns brings ten older bars in
  const CPoint from(main.left + 400, main.bottom - 6);
  c.Drag(from, CPoint(from.x + int(column * 10 + 1), from.y), 0, 10);
  EXPECT_EQ(c.k.user.m_iShowPosInFullList, 170);
  EXPECT_EQ(c.k.user.m_iShowCountInFullList, 120);
  CNodeData first;
  c.k.price->GetNodes()->GetAt(0, first);
  EXPECT_EQ(first.m_iID, uint32_t(c.all[170].m_TimeCurrent.GetTime()));
  // never past the newest bar
  c.Drag(from, CPoint(from.x - int(column * 40), from.y), 0, 10);
  EXPECT_EQ(c.k.user.m_iShowPosInFullList, 180);
  // Up shows 3/4 of the bars, keeping the newest at the right edge; Down 4/3
  ASSERT_TRUE(c.Key(VK_UP));
  EXPECT_EQ(c.k.user.m_iShowCountInFullList, 90);
  EXPECT_EQ(c.k.user.m_iShowPosInFullList, 210);
  ASSERT_TRUE(c.Key(VK_DOWN));
  EXPECT_EQ(c.k.user.m_iShowCountInFullList, 120);
  c.Draw();
  // with the cross shown the zoom keeps its bar under it
  c.Key(VK_RIGHT);
  for (int i = 0; i < 30; ++i) c.Key(VK_RIGHT);
  const uint32_t crossTime = c.k.user.m_aKLinesShow[30].m_TimeCurrent.GetTime();
  ASSERT_TRUE(c.Key(VK_UP));
  c.Draw();
  const int pos = c.k.main->GetCrossNodePos();
  ASSERT_GE(pos, 0);
  EXPECT_EQ(uint32_t(c.k.user.m_aKLinesShow[pos].m_TimeCurrent.GetTime()), crossTime);
  // Left past the first shown bar pages the window back
  c.Key(VK_HOME);
  const long before = c.k.user.m_iShowPosInFullList;
  c.Key(VK_LEFT);
  EXPECT_EQ(c.k.user.m_iShowPosInFullList, before - 1);
  EXPECT_EQ(c.k.main->GetCrossNodePos(), 0);
}

TEST(ChartInteraction, RectanglesZoomOrCountTheirBars) {
  LiveChart c;
  const CRect main = c.k.main->GetRectCurves();
  const CPoint a(main.left + 150, main.top + 40), b(main.left + 450, main.bottom - 40);
  const int na = c.NodeUnder(c.k.main, a.x), nb = c.NodeUnder(c.k.main, b.x);
  // Shift: statistics of the bars under the rectangle, shown on the chart
  c.k.main->LButtonDown(MK_LBUTTON | MK_SHIFT, a);
  c.k.main->MouseMove(MK_LBUTTON | MK_SHIFT, b);
  EXPECT_EQ(c.k.main->GetDragRect(), CRect(a.x, a.y, b.x + 1, b.y + 1));
  c.Draw();
  EXPECT_GT(CountIn(c.window, CRect(a.x, a.y, b.x + 1, a.y + 1), c.k.main->GetCrossColor()), 50);  // dotted top
  c.k.main->LButtonUp(MK_SHIFT, b);
  const T_RectStatistics& s = c.data.m_RectStatistics;
  ASSERT_TRUE(s.m_bValid);
  EXPECT_EQ(s.m_iBegin, 180 + na);
  EXPECT_EQ(s.m_iEnd, 180 + nb);
  EXPECT_EQ(s.m_iCount, nb - na + 1);
  float hi = -FLT_MAX, lo = FLT_MAX;
  double vol = 0;
  for (int i = s.m_iBegin; i <= s.m_iEnd; ++i) {
    hi = std::max(hi, c.all[size_t(i)].m_fPriceHigh);
    lo = std::min(lo, c.all[size_t(i)].m_fPriceLow);
    vol += c.all[size_t(i)].m_fVolume;
  }
  EXPECT_EQ(s.m_fHigh, hi);
  EXPECT_EQ(s.m_fLow, lo);
  EXPECT_FLOAT_EQ(s.m_fVolume, float(vol));
  EXPECT_EQ(s.m_fOpen, c.all[size_t(s.m_iBegin)].m_fPriceOpen);
  c.Draw();
  const COLORREF text = c.k.vp.view.GetIoViewColor(ECCText);
  EXPECT_GT(CountIn(c.window, CRect(main.left + 4, main.top + 4, main.left + 200, main.top + 120), text), 200);
  ASSERT_TRUE(c.window.Save(PictureFile("chart_rect_statistics.png")));
  EXPECT_TRUE(qtest::MatchesGolden(PictureFile("chart_rect_statistics.png"), "chart/rect-statistics", {8, 20}));
  // the next press takes the box away; Ctrl zooms to the bars
  c.k.main->LButtonDown(MK_LBUTTON | MK_CONTROL, a);
  EXPECT_FALSE(c.data.m_RectStatistics.m_bValid);
  c.k.main->MouseMove(MK_LBUTTON | MK_CONTROL, b);
  c.k.main->LButtonUp(MK_CONTROL, b);
  EXPECT_EQ(c.k.user.m_iShowPosInFullList, 180 + na);
  EXPECT_EQ(c.k.user.m_iShowCountInFullList, nb - na + 1);
}

TEST(ChartInteraction, TipsOfTheViewAndOfTheNodeUnderTheMouse) {
  LiveChart c;
  const CRect main = c.k.main->GetRectCurves();
  c.k.vp.tipZone = CRect(main.left + 100, main.top + 20, main.left + 140, main.top + 60);
  // over a curve the view is asked for the node's tip, off it told to hide it
  c.k.main->MouseMove(0, c.NodeClose(c.ma5, 40));
  ASSERT_FALSE(c.k.vp.nodeTips.empty());
  EXPECT_EQ(c.k.vp.nodeTips.back(), c.ma5);
  c.k.main->MouseMove(0, CPoint(main.left + 120, main.top + 40));
  CString title, body;
  CPoint at;
  ASSERT_TRUE(c.k.main->GetTip(title, body, at));
  EXPECT_EQ(title, u"除权");
  c.Draw();
  const CRect box(at.x + 12, at.y + 16, at.x + 100, at.y + 60);
  EXPECT_GT(CountIn(c.window, box, c.k.vp.view.GetIoViewColor(ECCText)), 60);
  ASSERT_TRUE(c.window.Save(PictureFile("chart_tip.png")));
  EXPECT_TRUE(qtest::MatchesGolden(PictureFile("chart_tip.png"), "chart/tip", {8, 20}));
  const std::vector<uint32_t> withTip = c.window.Copy();
  c.k.main->MouseMove(0, CPoint(main.left + 400, main.bottom - 3));
  EXPECT_FALSE(c.k.main->GetTip(title, body, at));
  c.Draw();
  EXPECT_NE(c.window.Copy(), withTip);  // the box went
  EXPECT_LT(CountIn(c.window, box, c.k.vp.view.GetIoViewColor(ECCText)), 20);
  // leaving the window (the view sends a move to (-1, -1)) takes tips away
  c.k.main->MouseMove(0, CPoint(main.left + 120, main.top + 40));
  c.k.main->MouseMove(0, c.NodeClose(c.ma5, 40));
  ASSERT_TRUE(c.k.main->GetTip(title, body, at) || c.k.vp.nodeTips.back() == c.ma5);
  c.k.main->MouseMove(0, CPoint(-1, -1));
  EXPECT_FALSE(c.k.main->GetTip(title, body, at));
  EXPECT_EQ(c.k.vp.nodeTips.back(), nullptr);
}

// Marks drawn in the strips above and below the curves (news, ex-rights) have
// their tips and double clicks too; an axis region has neither.
TEST(ChartInteraction, TheStripsAroundTheCurvesAnswerTipsAndDoubleClicks) {
  LiveChart c;
  const CRect curves = c.k.main->GetRectCurves(), region = c.k.main->GetRectRegion();
  ASSERT_GT(curves.top - region.top, 4);
  const CPoint above(curves.left + 60, curves.top - 3);
  c.k.vp.tipZone = CRect(above.x - 4, above.y - 2, above.x + 4, above.y + 2);
  c.k.main->MouseMove(0, above);
  CString title, body;
  CPoint at;
  ASSERT_TRUE(c.k.main->GetTip(title, body, at));
  EXPECT_EQ(title, u"除权");
  EXPECT_TRUE(c.k.main->LButtonDblClk(0, above));
  ASSERT_EQ(c.k.vp.dblClicks.size(), 1u);
  EXPECT_EQ(c.k.vp.dblClicks[0].first, above);
  int pos = -1;
  ASSERT_TRUE(c.k.main->RegionXToNodePos(c.k.main->ClientXToRegion(above.x), pos));
  EXPECT_EQ(c.k.vp.dblClicks[0].second, pos);
  // the price axis beside the chart takes no double click
  const CRect axis = c.k.ymain->GetRectRegion();
  ASSERT_FALSE(axis.IsRectEmpty());
  c.k.main->LButtonDblClk(0, axis.CenterPoint());
  EXPECT_EQ(c.k.vp.dblClicks.size(), 1u);
}

TEST(ChartInteraction, VolumesAndAxesCarryUnitsAndNoMinusZero) {
  SetLanguageType(true);
  CChartRegionViewParam vp;
  EXPECT_EQ(vp.OnGetValueText(123456.f, 0, 0), u"12.35万");
  EXPECT_EQ(vp.OnGetValueText(3.2e8f, 0, 0), u"3.20亿");
  EXPECT_EQ(vp.OnGetValueText(5000.f, 0, 0), u"5000");
  EXPECT_EQ(vp.OnGetValueText(12.5f, 2, 0), u"12.50");
  EXPECT_EQ(vp.OnGetValueText(-0.001f, 2, 0), u"0.00");  // the cross's label just below a zero line
  EXPECT_EQ(vp.OnGetValueText(-0.4f, 0, 0), u"0");
  EXPECT_EQ(vp.OnGetValueText(-0.006f, 2, 0), u"-0.01");
  LiveChart c;
  // the volume axis: every label in 万, none with more than two decimals
  const CArray<CAxisDivide>& vol = c.k.subs[0]->GetAxisYDivides();
  ASSERT_GT(vol.GetSize(), 0);
  for (const CAxisDivide& d : vol) {
    const CString& t = d.m_DivideText1.m_StrText;
    if (t == u"0") continue;
    EXPECT_EQ(t.Right(1), u"万") << qtstr::ToUtf8(t);
    const int dot = t.Find(u'.');
    if (dot >= 0) { EXPECT_LE(t.GetLength() - 1 - dot - 1, 2) << qtstr::ToUtf8(t); }
  }
  // an oscillator around zero: a "0" label, never "-0"
  CArray<CAxisDivide> osc;
  CChartCurve* dif = c.k.subs[1]->GetCurve(0);
  dif->SetYMinMax(-1.05f, 1.05f);
  c.macd->SetYMinMax(-1.05f, 1.05f);
  ASSERT_TRUE(c.k.subs[1]->CalcDefaultAxisY(osc));
  bool zero = false;
  for (const CAxisDivide& d : osc) {
    EXPECT_NE(d.m_DivideText1.m_StrText.Left(2), u"-0") << qtstr::ToUtf8(d.m_DivideText1.m_StrText);
    zero = zero || d.m_DivideText1.m_StrText == u"0" || d.m_DivideText1.m_StrText == u"0.0";
  }
  EXPECT_TRUE(zero);
}

TEST(ChartInteraction, DrawNumberTextAtTheFirstBarStaysWhole) {
  // the value of the first and of a middle bar drawn as numbers: the first
  // is moved inside the chart instead of being cut at its left edge
  auto textPixels = [](int at) {
    KChart k(400, 240, false, 0, 0);
    k.SetBars(MakeBars(40));
    k.AddPrice(CChartDrawer::EKDSClose);
    std::vector<float> v(40, FLT_MAX);
    v[size_t(at)] = 12.34f;
    k.AddIndex(k.main, u"N", EIDSDrawNumber, v, nullptr, -1, long(RGB(255, 0, 255)));
    Canvas canvas(400, 240);
    k.main->ReDrawAll(&canvas.dc);
    const CRect r = k.main->GetRectCurves();
    int n = 0, left = 1 << 30;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = 0; x < 400; ++x)
        if (canvas.Pixel(x, y) == RGB(255, 0, 255)) {
          ++n;
          left = std::min(left, x);
        }
    return std::make_pair(n, left - int(r.left));
  };
  const auto middle = textPixels(20), first = textPixels(0);
  ASSERT_GT(middle.first, 20);
  EXPECT_EQ(first.first, middle.first);
  EXPECT_GE(first.second, 0);
}

TEST(ChartInteraction, TheViewsPutTheCrossOnAColumnAndGiveTitleTexts) {
  LiveChart c;
  const int x = c.NodeClose(c.k.price, 50).x;
  EXPECT_FALSE(c.k.main->DrawCross(nullptr, x, 0, 2)) << "no cross yet";
  ASSERT_TRUE(c.Key(VK_RIGHT));
  const int row = c.k.main->GetPtCross().y;
  // mode 2 moves the column only; every title follows; the overlay shows it
  c.k.main->BeginOverlay(nullptr);
  ASSERT_TRUE(c.k.main->DrawCross(nullptr, x, 0, 2));
  c.k.main->EndOverlay(&c.window.dc);
  EXPECT_EQ(c.k.main->GetCrossNodePos(), 50);
  EXPECT_EQ(c.k.main->GetPtCross(), CPoint(x, row));
  for (CChartRegion* r : {c.k.subs[0], c.k.subs[1]}) EXPECT_EQ(r->GetTitleNodePos(), 50);
  const COLORREF cross = c.k.main->GetCrossColor();
  EXPECT_EQ(c.window.Pixel(x, c.k.subs[1]->GetRectCurves().top + 10), cross);
  EXPECT_EQ(c.window.Pixel(c.k.main->GetRectCurves().left + 3, row), cross);
  // a curve's title takes the view's text: asked at the node under the cross,
  // then for the last node once the cross goes
  CChartCurve* dif = c.k.subs[1]->GetCurve(0);
  const CRect title = c.k.subs[1]->GetRectTitle();
  const std::vector<uint32_t> before = c.window.Copy();
  c.k.vp.postfixCurve = dif;
  c.k.subs[1]->InvalidateOverlay();
  c.Draw();
  ASSERT_FALSE(c.k.vp.postfixAsks.empty());
  EXPECT_EQ(c.k.vp.postfixAsks.back().first.x, x);
  EXPECT_FALSE(c.k.vp.postfixAsks.back().second);
  const std::vector<uint32_t> after = c.window.Copy();
  int changed = 0;
  for (int y = title.top; y < title.bottom; ++y)
    for (int px = title.left; px < title.right; ++px)
      if (before[size_t(y) * 900 + px] != after[size_t(y) * 900 + px]) ++changed;
  EXPECT_GT(changed, 20) << "the title shows the view's text";
  ASSERT_TRUE(c.Key(VK_ESCAPE));
  c.Draw();
  EXPECT_TRUE(c.k.vp.postfixAsks.back().second);
  EXPECT_FALSE(c.k.main->DrawCross(nullptr, x, 0, 2));
}
