// The chart helpers: the per-merch axis settings and their file, the outline
// strip's window, mouse and picture, the chip distribution, and the graph
// painters' bands.
#include "ChouMaCalc.h"
#include "GoldenImage.h"
#include "IGraph.h"
#include "IIoViewBase.h"
#include "KLineBParam.h"
#include "KlineOutline.h"
#include "TempInstall.h"
#include "UtilTool.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <string>
#include <fstream>
#include <numeric>
#include <sstream>

class CKLineBParamMgrTestAccess {
 public:
  static CKLineBParamMgr& Fresh() {
    CKLineBParamMgr& m = CKLineBParamMgr::Instance();
    m.m_aParams.clear();
    m.m_bLoaded = m.m_bModified = false;
    return m;
  }
};

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

CKLineBParam Param(int market, const char16_t* code, float top) {
  CKLineBParam p;
  p.iMarketId = market;
  p.MerchCode = code;
  p.UseDefYMaxTop = top;
  p.UseMaxTop = 1;
  return p;
}

std::vector<CKLine> Bars(int n, float base = 10.f) {
  std::vector<CKLine> bars;
  for (int i = 0; i < n; ++i) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(int64_t(1767571200 + i * 86400));
    k.m_fPriceLow = base + float(i % 7) * 0.3f;
    k.m_fPriceHigh = k.m_fPriceLow + 0.7f;
    k.m_fPriceOpen = k.m_fPriceLow + 0.2f;
    k.m_fPriceClose = k.m_fPriceLow + 0.5f;
    k.m_fVolume = 1000.f + float(i * 37 % 500);
    bars.push_back(k);
  }
  return bars;
}

// A DC's pixels as a PNG in the test's folder.
bool SavePng(CDC& dc, int w, int h, const char* name) {
  qtest::RgbaImage img;
  img.width = w;
  img.height = h;
  img.pixels.resize(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      uint8_t* p = &img.pixels[(size_t(y) * w + x) * 4];
      p[0] = GetRValue(c), p[1] = GetGValue(c), p[2] = GetBValue(c), p[3] = 255;
    }
  return qtest::WritePng(std::filesystem::current_path() / name, img);
}

float Sum(const std::vector<T_ChouMaPriceSlot>& s) {
  double t = 0;
  for (const auto& x : s) t += x.m_fAmount;
  return float(t);
}

}  // namespace

TEST(KLineBParam, StoreKeepsOneRecordPerMerchAndCopiesOnlyTheSettings) {
  CKLineBParamMgr& m = CKLineBParamMgrTestAccess::Fresh();
  EXPECT_EQ(m.SetParam(Param(0, u"600123", 20.f)), 0);
  EXPECT_EQ(m.SetParam(Param(1, u"600123", 21.f)), 1);   // another market: another key
  EXPECT_EQ(m.SetParam(Param(0, u"ab01", 22.f)), 2);
  EXPECT_EQ(m.SetParam(Param(0, u"AB01", 23.f)), 3);     // the case counts
  CKLineBParam again = Param(0, u"600123", 30.f);
  again.m_iBarWidth = 3;
  again.m_iRightSpaceOn = 1;
  EXPECT_EQ(m.SetParam(again), 0);
  EXPECT_TRUE(m.IsModified());
  EXPECT_EQ(m.GetCount(), 4);
  EXPECT_EQ(m.GetAt(0).UseDefYMaxTop, 30.f);
  EXPECT_EQ(m.GetAt(0).m_iBarWidth, 8);  // never taken from the argument
  EXPECT_EQ(m.GetAt(0).m_iRightSpaceOn, 0);
  CKLineBParam out;
  out.m_iBarWidth = 5;
  EXPECT_TRUE(m.GetParam(0, u"ab01", out));
  EXPECT_EQ(out.UseDefYMaxTop, 22.f);
  EXPECT_EQ(out.m_iBarWidth, 5);
  EXPECT_FALSE(m.GetParam(2, u"600123", out));
  EXPECT_EQ(out.UseDefYMaxTop, FLT_MAX);
  EXPECT_EQ(out.UseDefYMinLow, FLT_MIN);
  EXPECT_EQ(out.UseDefXRightSpace, 5.f);
  EXPECT_EQ(out.UseMaxTop + out.UseMinLow + out.UseRightSpace + out.UseYClip, 0);
  EXPECT_EQ(out.GetMarketId(), -1);
  EXPECT_TRUE(out.GetMerchCode().IsEmpty());
  EXPECT_FALSE(m.UpdateParam(9, u"x", out));
  EXPECT_TRUE(m.UpdateParam(0, u"ab01", Param(0, u"ab01", 40.f)));
  EXPECT_TRUE(m.RemoveParam(1, u"600123"));
  EXPECT_FALSE(m.RemoveParam(1, u"600123"));
  EXPECT_EQ(m.FindParam(0, u"ab01"), 1);  // the later entries moved up
  EXPECT_EQ(CKLineBParam::GetDefRightSpace(), 5.f);
}

TEST(KLineBParam, FileTextAndReadingBack) {
  qtest::TempDir dir;
  CKLineBParamMgr& m = CKLineBParamMgrTestAccess::Fresh();
  const std::string file = (dir.path() / "UseKLineConfig.xml").string();
  ASSERT_TRUE(m.SaveToFile(file.c_str()));
  EXPECT_EQ(ReadFile(file),
            "<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
            "<XMLDATA version=\"1.0\" app = \"qintor\" data = \"KLineBParam\">\n"
            "<KLine_Param_Item_Group>\r\n</KLine_Param_Item_Group>\r\n</XMLDATA>");
  // a default record: FLT_MAX with three decimals, the smallest float as 0.000
  CKLineBParam def;
  def.iMarketId = 0;
  def.MerchCode = u"600123";
  m.SetParam(def);
  CKLineBParam odd = Param(1, u"A\"&<b>", 12.5f);
  odd.UseDayBegin = CTime(int64_t(1767571200));
  m.SetParam(odd);
  ASSERT_TRUE(m.SaveToFile(file.c_str()));
  CString zero;
  CUtilTool::GetInistance().TimeToChar(CTime(), zero);
  const std::string text = ReadFile(file);
  const std::string item = "<KLine_Param_Item iMarketId=\"0\"  MerchCode=\"600123\" UseDefYMaxTop=\"" +
                           std::string("340282346638528859811704183484516925440.000") +
                           "\" UseDefYMinLow=\"0.000\" UseDefXRightSpace=\"5.000\" UseDefYClip=\"0.000\" UseMaxTop=\"0\" "
                           "UseMinLow=\"0\" UseRightSpace=\"0\" UseYClip=\"0\" UseDayBegin =\"" +
                           qtstr::ToUtf8(zero) + "\" UseDayEnd =\"" + qtstr::ToUtf8(zero) + "\" />\r\n";
  EXPECT_NE(text.find(item), std::string::npos) << text;
  // read back: the bottom comes back as 0, the odd code whole
  CKLineBParamMgr& r = CKLineBParamMgrTestAccess::Fresh();
  ASSERT_TRUE(r.LoadFromFile(file.c_str()));
  EXPECT_TRUE(r.IsLoaded());
  ASSERT_EQ(r.GetCount(), 2);
  EXPECT_EQ(r.GetAt(0).UseDefYMinLow, 0.f);
  EXPECT_EQ(r.GetAt(1).MerchCode, u"A\"&<b>");
  EXPECT_EQ(r.GetAt(1).UseDefYMaxTop, 12.5f);
  EXPECT_EQ(r.GetAt(1).UseDayBegin.GetTime(), 1767571200);
  // an item without attributes is a default record; a later equal key wins
  std::ofstream(file, std::ios::binary)
      << "<XMLDATA><KLine_Param_Item_Group><KLine_Param_Item/><KLine_Param_Item iMarketId=\"3\" MerchCode=\"x\" "
         "UseRightSpace=\"1.9\"/><KLine_Param_Item iMarketId=\"3\" MerchCode=\"x\" UseYClip=\"2.7\"/>"
         "</KLine_Param_Item_Group></XMLDATA>";
  ASSERT_TRUE(r.LoadFromFile(file.c_str()));
  ASSERT_EQ(r.GetCount(), 2);
  EXPECT_EQ(r.GetAt(0).GetMarketId(), -1);
  EXPECT_EQ(r.GetAt(0).UseDefYMaxTop, FLT_MAX);
  EXPECT_EQ(r.GetAt(1).UseRightSpace, 0);  // the later item replaced the whole record
  EXPECT_EQ(r.GetAt(1).UseYClip, 2);
  // values that are not numbers keep their defaults; a huge count is read up
  // to the bound, equal keys kept once in the place of their first item
  std::string many = "<XMLDATA><KLine_Param_Item_Group><KLine_Param_Item iMarketId=\"1\" MerchCode=\"n\" "
                     "UseDefYMaxTop=\"nan\" UseDefYMinLow=\"-inf\" UseDefYClip=\"1e999\" UseDefXRightSpace=\"7\"/>"
                     "<KLine_Param_Item iMarketId=\"2\" MerchCode=\"c0\" UseDefXRightSpace=\"3\"/>";
  const int limit = CKLineBParamMgr::kMaxItems;
  for (int i = 0; i < limit + 50; ++i)
    many += "<KLine_Param_Item iMarketId=\"2\" MerchCode=\"c" + std::to_string(i) + "\"/>";
  many += "</KLine_Param_Item_Group></XMLDATA>";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << many;
  ASSERT_TRUE(r.LoadFromFile(file.c_str()));
  ASSERT_EQ(r.GetCount(), limit - 1);
  EXPECT_EQ(r.GetAt(0).UseDefYMaxTop, FLT_MAX);
  EXPECT_EQ(r.GetAt(0).UseDefYMinLow, FLT_MIN);
  EXPECT_EQ(r.GetAt(0).UseDefYClip, 0.f);
  EXPECT_EQ(r.GetAt(0).UseDefXRightSpace, 7.f);
  EXPECT_EQ(r.GetAt(1).MerchCode, u"c0");
  EXPECT_EQ(r.GetAt(1).UseDefXRightSpace, 5.f);  // the later item replaced it in its place
  EXPECT_EQ(r.GetAt(limit - 2).MerchCode, qtstr::FromUtf8(("c" + std::to_string(limit - 3)).c_str()));
  EXPECT_EQ(r.FindParam(2, u"c500"), 501);
  // unreadable or nested too deep: refused, entries kept
  std::string deep = "<XMLDATA>";
  for (int i = 0; i < 3000; ++i) deep += "<a>";
  std::ofstream(file, std::ios::binary) << deep;
  EXPECT_FALSE(r.LoadFromFile(file.c_str()));
  EXPECT_EQ(r.GetCount(), limit - 1);
  EXPECT_FALSE(r.LoadFromFile((dir.path() / "none.xml").string().c_str()));
  // without a document there is no user file
  EXPECT_FALSE(r.SaveToFile());
  EXPECT_FALSE(r.LoadFromFile());
}

namespace {

struct Obs : klineOutline::CKlineOutlineObs {
  std::vector<std::pair<int, int>> ranges;
  int more = 0;
  void OnOutlineRangeChange(const CArray<CKLine>& show, int b, int e) override {
    ranges.emplace_back(b, e);
    EXPECT_EQ(show.GetSize(), e - b);
  }
  void OnOutlineLoadMore() override { ++more; }
};

void Fill(klineOutline::CKlineOutline& o, const std::vector<CKLine>& all, int first, int count) {
  CArray<CKLine> a, s;
  for (const CKLine& k : all) a.Add(k);
  for (int i = first; i < first + count; ++i) s.Add(all[size_t(i)]);
  o.SetKLineData(s, a);
}

}  // namespace

TEST(KlineOutline, WindowFollowsClicksAndDragsAndTellsTheObservers) {
  klineOutline::CKlineOutline o;
  EXPECT_TRUE(o.GetButtonRect().IsRectEmpty());  // nothing before the first bars
  Obs obs;
  o.AddObserver(&obs);
  o.AddObserver(nullptr);  // skipped
  o.Init(nullptr, true, 0);
  const std::vector<CKLine> all = Bars(200);
  o.SetRect(0, 400, 800, 440);
  Fill(o, all, 100, 50);
  EXPECT_FLOAT_EQ(o.GetBarWidth(), 4.f);
  EXPECT_EQ(o.GetWindowRect(), CRect(400, 400, 600, 440));
  EXPECT_EQ(o.GetButtonRect(), CRect(0, 410, 30, 430));
  EXPECT_EQ(o.GetAreaPoints().size(), 203u);
  // a click beside the window centres it on the bar clicked, same width
  o.OnLButtonDown(200, 420);
  ASSERT_EQ(obs.ranges.size(), 1u);
  EXPECT_EQ(obs.ranges[0], std::make_pair(25, 75));
  EXPECT_EQ(o.GetWindowRect(), CRect(100, 400, 300, 440));
  // near the right end the window stops one bar before the newest
  o.OnLButtonDown(798, 420);
  EXPECT_EQ(obs.ranges.back(), std::make_pair(149, 199));
  // in the window a press starts a drag that the mouse carries
  o.OnLButtonDown(700, 420);
  EXPECT_EQ(o.GetDragMode(), 1);
  o.OnMouseMove(400, 420);
  EXPECT_EQ(obs.ranges.back(), std::make_pair(75, 125));
  o.OnMouseMove(400, 300);  // out of the strip: the drag ends
  EXPECT_EQ(o.GetDragMode(), 0);
  // the button asks for more history
  o.OnLButtonDown(10, 420);
  EXPECT_EQ(obs.more, 1);
  // the range rules
  EXPECT_FALSE(o.SelectRange(5, 5));
  EXPECT_FALSE(o.SelectRange(5, 200));  // the newest bar never enters
  EXPECT_TRUE(o.SelectRange(5, 199));
  // a window as wide as all bars cannot move
  const size_t before = obs.ranges.size();
  Fill(o, all, 0, 200);
  o.OnLButtonDown(100, 420);
  o.OnMouseMove(300, 420);
  EXPECT_EQ(obs.ranges.size(), before);
  // the first shown bar not among all: no window, clicks still centre
  std::vector<CKLine> other = Bars(20);
  other[0].m_TimeCurrent = CGmtTime(int64_t(42));
  CArray<CKLine> a, s;
  for (const CKLine& k : all) a.Add(k);
  s.Add(other[0]);
  o.SetKLineData(s, a);
  EXPECT_TRUE(o.GetWindowRect().IsRectEmpty());
  o.RemoveObserver(&obs);
}

TEST(KlineOutline, AreaColoursAndPicture) {
  klineOutline::CKlineOutline o;
  o.SetRect(0, 0, 400, 40);
  // equal highs and lows: no area; a single bar: four points
  std::vector<CKLine> flat = Bars(5);
  for (CKLine& k : flat) k.m_fPriceHigh = k.m_fPriceLow = 10.f;
  Fill(o, flat, 0, 2);
  EXPECT_TRUE(o.GetAreaPoints().empty());
  Fill(o, Bars(1), 0, 1);
  EXPECT_EQ(o.GetAreaPoints().size(), 4u);
  EXPECT_EQ(o.GetColor(2), 0x80333339u);
  o.SetSkinType(1);
  EXPECT_EQ(o.GetColor(9), 0xFF32A1FEu);
  o.SetSkinType(7);
  EXPECT_EQ(o.GetColor(9), 0xFFFFFFFFu);
  o.SetSkinType(0);
  // drawn on a canvas
  const std::vector<CKLine> all = Bars(300);
  Fill(o, all, 180, 80);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bm;
  CClientDC screen(nullptr);
  bm.CreateCompatibleBitmap(&screen, 400, 40);
  CBitmap* old = dc.SelectObject(&bm);
  o.Paint(&dc);
  EXPECT_EQ(dc.GetPixel(200, 0), RGB(0, 0, 0));  // the border
  // under the line the area tints the background blue
  const COLORREF under = dc.GetPixel(100, 37);
  EXPECT_NE(under, RGB(42, 42, 50));
  EXPECT_GT(GetBValue(under), GetRValue(under));
  int line = 0;
  for (int y = 1; y < 39; ++y)
    for (int x = 40; x < 230; ++x) line += GetBValue(dc.GetPixel(x, y)) > 120 ? 1 : 0;
  EXPECT_GT(line, 100);  // the blue price line
  EXPECT_TRUE(SavePng(dc, 400, 40, "kline_outline.png"));
  dc.SelectObject(old);
}

TEST(ChouMa, SettingsOutOfRangeAreRefused) {
  const std::vector<CKLine> bars = Bars(30);
  T_ChouMaResult r;
  const T_ChouMaCalcParam bad[] = {{2, 1.f, 0.f, 600}, {0, 0.05f, 0.f, 600}, {0, 12.f, 0.f, 600},
                                   {0, 1.f, 0.f, 399}, {0, 1.f, 0.f, 801}};
  for (const T_ChouMaCalcParam& p : bad) {
    EXPECT_EQ(CalcChouMaFenBu(bars.data(), 30, 1e6f, {5}, &p, r), 0);
    EXPECT_TRUE(r.empty());
  }
  EXPECT_EQ(CalcChouMaFenBu(nullptr, 0, 1e6f, {5}, nullptr, r), 0);
  EXPECT_EQ(CalcChouMaFenBuRecent(bars.data(), 30, 1e6f, {5}, &bad[0], r), 1);  // failure still answers 1
  EXPECT_TRUE(r.empty());
}

TEST(ChouMa, StockIsTurnedOverAndSplitByAge) {
  // two bars over one price range, capital 1000: turnovers 0.1 and 0.05
  std::vector<CKLine> bars = Bars(2);
  bars[0].m_fPriceLow = 10.f, bars[0].m_fPriceHigh = 10.9f, bars[0].m_fVolume = 100.f;
  bars[1].m_fPriceLow = 10.4f, bars[1].m_fPriceHigh = 11.f, bars[1].m_fVolume = 50.f;
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    T_ChouMaCalcParam p{type, 1.f, 0.f, 400};
    T_ChouMaResult r;
    ASSERT_EQ(CalcChouMaFenBu(bars.data(), 2, 1000.f, {1, 2, 5, 1, -3}, &p, r), 1);
    ASSERT_EQ(r.size(), 4u);  // 0, 1, 2, 5 (a negative period is dropped)
    ASSERT_EQ(r[0].size(), 400u);
    EXPECT_FLOAT_EQ(r[0][0].m_fPrice, 10.f);
    EXPECT_NEAR(r[0][399].m_fPrice, 10.f + 399 * 0.0025f, 1e-4f);
    EXPECT_NEAR(Sum(r[0]), 100.f * 0.95f + 50.f, 0.01f);
    EXPECT_NEAR(Sum(r[1]), 100.f * 0.95f, 0.01f);  // bought before the last bar
    EXPECT_NEAR(Sum(r[2]), 0.f, 1e-6f);            // a period equal to the bar count
    EXPECT_TRUE(r[5].empty());                    // longer than the bars
    // the last bar's stock lies within its own range only
    for (const T_ChouMaPriceSlot& s : r[0])
      if (s.m_fPrice < 10.39f) { EXPECT_NEAR(s.m_fAmount, r[1][size_t(s.m_iIndex)].m_fAmount, 1e-4f); }
    ASSERT_EQ(CalcChouMaFenBuRecent(bars.data(), 2, 1000.f, {1}, &p, r), 1);
    EXPECT_NEAR(Sum(r[1]), 50.f, 0.01f);  // bought within the last bar
  }
}

TEST(ChouMa, FixedRatesDecayAndFlatPrices) {
  std::vector<CKLine> bars = Bars(3);
  T_ChouMaResult r;
  // no capital, a fixed rate: each bar keeps 1 - 0.003 x decay
  T_ChouMaCalcParam p{0, 10.f, 0.03f, 500};
  ASSERT_EQ(CalcChouMaFenBu(bars.data(), 3, 0.f, {1}, &p, r), 1);
  EXPECT_NEAR(Sum(r[1]), (bars[0].m_fVolume * 0.7f + bars[1].m_fVolume) * 0.7f, 0.5f);
  // no capital and no rate: the capital becomes the bars' volume
  T_ChouMaCalcParam q{0, 1.f, 0.f, 600};
  ASSERT_EQ(CalcChouMaFenBu(bars.data(), 3, 0.f, {}, &q, r), 1);
  const float cap = bars[0].m_fVolume + bars[1].m_fVolume + bars[2].m_fVolume;
  const float t1 = bars[1].m_fVolume / cap, t2 = bars[2].m_fVolume / cap;
  EXPECT_NEAR(Sum(r[0]), (bars[0].m_fVolume * (1 - t1) + bars[1].m_fVolume) * (1 - t2) + bars[2].m_fVolume, 0.5f);
  // a bar within one slot puts its whole volume there
  std::vector<CKLine> one = Bars(2);
  one[0].m_fPriceLow = 10.f, one[0].m_fPriceHigh = 12.f;
  one[1].m_fPriceLow = one[1].m_fPriceHigh = 11.f;
  for (int type : {0, 1}) {
    T_ChouMaCalcParam s{type, 1.f, 0.f, 400};
    ASSERT_EQ(CalcChouMaFenBuRecent(one.data(), 2, 1e6f, {1}, &s, r), 1);
    int filled = 0;
    for (const T_ChouMaPriceSlot& x : r[1]) filled += x.m_fAmount > 1e-3f ? 1 : 0;
    EXPECT_EQ(filled, 1) << type;
    EXPECT_NEAR(Sum(r[1]), one[1].m_fVolume, 0.01f);
  }
}

TEST(ChouMa, EveryBarIsHeldWholeAtItsPrices) {
  // series whose stock is known: the volume held after the turnover, and the
  // price range it lies in
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> lowHigh;  // per bar, volume 685 each
    float held;                                    // with capital 1e9 (turnover ~0)
    float lo, hi;
  };
  const Case cases[] = {
      {"one bar over the whole range", {{10.f, 11.f}}, 685.f, 10.f, 11.f},
      {"the top bar reaches the highest price", {{10.f, 10.5f}, {10.5f, 11.f}}, 1370.f, 10.f, 11.f},
      {"a suspension: every price equal", {{10.f, 10.f}, {10.f, 10.f}, {10.f, 10.f}}, 2055.f, 10.f, 10.f},
      {"a limit-locked run", {{8.88f, 8.88f}, {8.88f, 8.88f}}, 1370.f, 8.88f, 8.88f},
      {"locked at the highest price", {{10.f, 11.f}, {11.f, 11.f}}, 1370.f, 10.f, 11.f},
  };
  for (const Case& c : cases)
    for (int type : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (type ? " triangular" : " uniform"));
      std::vector<CKLine> bars = Bars(int(c.lowHigh.size()));
      for (size_t i = 0; i < bars.size(); ++i) {
        bars[i].m_fPriceLow = c.lowHigh[i].first, bars[i].m_fPriceHigh = c.lowHigh[i].second;
        bars[i].m_fVolume = 685.f;
      }
      T_ChouMaCalcParam p{type, 1.f, 0.f, 400};
      T_ChouMaResult r;
      ASSERT_EQ(CalcChouMaFenBu(bars.data(), int(bars.size()), 1e9f, {}, &p, r), 1);
      ASSERT_EQ(r[0].size(), 400u);
      EXPECT_NEAR(Sum(r[0]), c.held, 0.01f);
      for (const T_ChouMaPriceSlot& s : r[0])
        if (s.m_fAmount > 0.f) {
          EXPECT_GE(s.m_fPrice, c.lo - 1e-4f);
          EXPECT_LE(s.m_fPrice, c.hi + 1e-4f);
        }
    }
}

TEST(GraphPainters, BandsDrawTheirPartsAndNothingWithoutData) {
  IIoViewBase view;
  CClientDC screen(nullptr);
  const CRect band(0, 0, 360, 200);
  CDKMoneyGraph money(&view);
  money.SetBorders(0, 1, 0, 0);
  money.BeginDraw(&screen, band);
  ASSERT_NE(money.GetCanvas(), nullptr);
  EXPECT_EQ(money.GetClientRect(), CRect(0, 0, 360, 200));
  auto count = [&](CDC* dc, auto pred) {
    int n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 360; ++x) n += pred(dc->GetPixel(x, y)) ? 1 : 0;
    return n;
  };
  auto red = [](COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 100 && GetBValue(c) < 100; };
  auto green = [](COLORREF c) { return GetGValue(c) > 150 && GetRValue(c) < 60; };
  money.SetData(1.2e8f, 0.f, 60.f, 40.f);  // one value zero: no bars
  EXPECT_FALSE(money.HasData());
  money.Draw();
  EXPECT_EQ(count(money.GetCanvas(), red), 0);
  money.SetData(1.2e8f, 8.5e7f, 60.f, 140.f);
  money.Draw();
  const int r = count(money.GetCanvas(), red), g = count(money.GetCanvas(), green);
  EXPECT_GT(r, 200);
  EXPECT_GT(g, r);  // a share above 100 draws a full bar
  EXPECT_TRUE(SavePng(*money.GetCanvas(), 360, 200, "graph_dkmoney.png"));
  // the market trend band shows the picture of its state, none for an unknown one
  CAnalysisGraph trend(&view);
  Gdiplus::Bitmap pic(40, 30, Gdiplus::PixelFormat32bppARGB);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) pic.SetPixel(x, y, Gdiplus::Color(255, 255, 0, 0));
  trend.SetImage(1, &pic);
  trend.SelectImage(1);
  trend.BeginDraw(&screen, band);
  trend.Draw();
  EXPECT_GT(count(trend.GetCanvas(), red), 1000);
  trend.SelectImage(3);
  EXPECT_EQ(trend.GetCurrentImage(), nullptr);
  trend.Draw();
  EXPECT_EQ(count(trend.GetCanvas(), red), 0);
  EXPECT_EQ(CSuggestVolumnGraph(&view).GetTitle(), u"建议仓位");
  EXPECT_EQ(CSuggestVolumnGraph(&view).GetKind(), 4);
  // the caption writes its notice
  CCaptionGraph caption(&view);
  caption.BeginDraw(&screen, CRect(0, 0, 360, 42));
  caption.Draw();
  int text = 0;
  for (int y = 0; y < 42; ++y)
    for (int x = 0; x < 360; ++x) text += caption.GetCanvas()->GetPixel(x, y) == RGB(249, 249, 148) ? 1 : 0;
  EXPECT_GT(text, 50);
}

// An outline given bar after bar as the K-line's pushes give them (the newest
// bar moving, a new bar, a new high or low that moves the range, an older bar
// corrected, a shorter series, a new strip) holds the very area and window of
// an outline given the same bars at once.
TEST(KlineOutline, AnOutlineFedPushByPushHoldsTheAreaOfOneGivenTheBarsAtOnce) {
  struct Step {
    const char* what;
    std::function<void(std::vector<CKLine>&)> change;
  };
  const std::vector<Step> steps = {
      {"the newest bar moves", [](auto& b) { b.back().m_fPriceClose += 0.1f; }},
      {"a new bar", [](auto& b) { CKLine k = b.back(); k.m_TimeCurrent = CGmtTime(k.m_TimeCurrent.GetTime() + 86400); b.push_back(k); }},
      {"a new high", [](auto& b) { b.back().m_fPriceHigh = 99.f, b.back().m_fPriceClose = 98.f; }},
      {"the high falls back", [](auto& b) { b.back().m_fPriceHigh = b.back().m_fPriceLow + 0.7f; }},
      {"a new low", [](auto& b) { b.back().m_fPriceLow = 1.f; }},
      {"an older bar corrected", [](auto& b) { b[b.size() / 2].m_fPriceClose -= 0.2f; }},
      {"the first bar corrected", [](auto& b) { b.front().m_fPriceClose += 0.3f; }},
      {"nothing changed", [](auto&) {}},
      {"a shorter series", [](auto& b) { b.resize(b.size() - 5); }},
      {"one bar", [](auto& b) { b.resize(1); }},
      {"bars again", [](auto& b) { b = Bars(150, 12.f); }},
  };
  klineOutline::CKlineOutline fed;
  fed.Init(nullptr, true, 0);
  fed.SetRect(0, 400, 800, 440);
  std::vector<CKLine> bars = Bars(120);
  Fill(fed, bars, 100, 20);
  for (const Step& s : steps) {
    s.change(bars);
    const int shown = std::min<int>(20, int(bars.size()));
    Fill(fed, bars, int(bars.size()) - shown, shown);
    klineOutline::CKlineOutline fresh;
    fresh.Init(nullptr, true, 0);
    fresh.SetRect(0, 400, 800, 440);
    Fill(fresh, bars, int(bars.size()) - shown, shown);
    const auto& a = fed.GetAreaPoints();
    const auto& b = fresh.GetAreaPoints();
    ASSERT_EQ(a.size(), b.size()) << s.what;
    for (size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(std::memcmp(&a[i], &b[i], sizeof a[i]), 0) << s.what << " point " << i;
    }
    EXPECT_EQ(fed.GetWindowRect(), fresh.GetWindowRect()) << s.what;
  }
  // a new strip lays every point out again
  fed.SetRect(0, 300, 600, 330);
  klineOutline::CKlineOutline fresh;
  fresh.Init(nullptr, true, 0);
  fresh.SetRect(0, 300, 600, 330);
  Fill(fresh, bars, int(bars.size()) - 20, 20);
  ASSERT_EQ(fed.GetAreaPoints().size(), fresh.GetAreaPoints().size());
  EXPECT_EQ(std::memcmp(fed.GetAreaPoints().data(), fresh.GetAreaPoints().data(),
                        fresh.GetAreaPoints().size() * sizeof(Gdiplus::PointF)),
            0);
}
