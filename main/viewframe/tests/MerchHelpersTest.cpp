// The views' merch and market helpers: trading sessions of several markets
// merged and the two-minute grace after a close, the adjustment mode, user
// marks, the size limits of the weight file, the merch title in its user
// block's colour and the formulas found by name.
#include <fstream>

#include "BlockManager.h"
#include "Breed.h"
#include "FormulaLib.h"
#include "GoldenImage.h"
#include "Market.h"
#include "Merch.h"
#include "ViewFrameTestSupport.h"

using namespace vftest;

namespace {

// Checks the helpers that views use for merchs and markets, mostly through tables of inputs and
// expected results placed at the limits of a range. Markets and merchs are built in memory, while
// weights and formulas come from real files and the title is drawn into a bitmap and judged by
// counting pixels. The block manager and the formula library are shared by the whole process, so
// the tests that fill them also empty them at the end.
class MerchHelpers : public ViewFrameTest {};

CGmtTime Day() { return CGmtTime(2026, 3, 10, 10, 0, 0); }

// A market trading on Day(), with sessions given in minutes of the day.
struct T_SimMarket {
  CBreed breed;
  // Built from breed, so breed has to be declared first: members are constructed in declaration
  // order.
  CMarket market{breed};
  CMerch* merch = nullptr;
  T_SimMarket(int id, std::initializer_list<std::pair<int, int>> sessions) {
    market.m_MarketInfo.m_iMarketId = id;
    CGmtTime midnight = Day();
    SaveDay(midnight);
    market.m_MarketInfo.m_aRecentTradingDays.Add(static_cast<DWORD>(midnight.GetTime()));
    for (auto [o, c] : sessions) {
      T_OpenCloseTime t;
      t.m_iTimeOpen = o;
      t.m_iTimeClose = c;
      market.m_MarketInfo.m_aOCTimes.Add(t);
    }
    CMerchInfo info;
    info.m_iMarketId = id;
    info.m_StrMerchCode = u"880011";
    market.AddMerch(info);
    long index = 0;
    // Fills merch with the market's own entry; the tests check it for null before use.
    market.FindMerch(u"880011", index, merch);
  }
};

TEST_F(MerchHelpers, SessionsOfSeveralMarketsMergeWhereTheyOverlap) {
  T_SimMarket a(2001, {{570, 690}, {780, 900}});  // 9:30-11:30, 13:00-15:00
  T_SimMarket b(2002, {{540, 705}});              // 9:00-11:45
  ASSERT_NE(a.merch, nullptr);
  ASSERT_NE(b.merch, nullptr);
  const CGmtTime day = Day();
  CArray<CMerch*> merchs;
  merchs.Add(a.merch);
  merchs.Add(b.merch);
  CArray<CGmtTime> sessions;
  // The result is a flat list, opens at even and closes at odd positions. In minutes of the day,
  // 570-690 falls inside 540-705 and 780-900 stands apart, giving 540, 705, 780, 900.
  CIoViewBase::CollectSessionTimes(day, merchs, sessions);
  CMarketIOCTimeInfo ia, ib;
  // The expected times come from each market's own conversion of minutes to times, so the test
  // compares the merging alone.
  ASSERT_TRUE(a.market.GetSpecialTradingDayTime(day, ia, CMerchInfo()));
  ASSERT_TRUE(b.market.GetSpecialTradingDayTime(day, ib, CMerchInfo()));
  // a's morning lies inside b's: the pair widens to b's; the afternoon stays
  ASSERT_EQ(sessions.GetSize(), 4);
  EXPECT_EQ(sessions[0].GetTime(), ib.m_aOCTimes[0].GetTime());
  EXPECT_EQ(sessions[1].GetTime(), ib.m_aOCTimes[1].GetTime());
  EXPECT_EQ(sessions[2].GetTime(), ia.m_aOCTimes[2].GetTime());
  EXPECT_EQ(sessions[3].GetTime(), ia.m_aOCTimes[3].GetTime());

  const int64_t close = sessions[3].GetTime(), open = sessions[0].GetTime();
  // Offsets are in seconds. The open itself counts as inside and the second before it does not;
  // after the close, 120 seconds still count and 121 do not.
  const struct {
    int64_t t;
    bool in;
  } times[] = {{open - 1, false}, {open, true}, {close, true}, {close + 120, true}, {close + 121, false}};
  for (const auto& k : times) EXPECT_EQ(CIoViewBase::IsTimeInSessions(sessions, CGmtTime(k.t)), k.in) << k.t - close;
}

TEST_F(MerchHelpers, TheAdjustmentModeStaysInItsRange) {
  // A value out of range becomes 2 and is not moved to the nearest limit: -1 gives 2, not 0.
  const struct { int set, got; } cases[] = {{1, 1}, {0, 0}, {5, 2}, {-1, 2}, {2, 2}};
  for (const auto& c : cases) {
    SetWeightMode(c.set);
    EXPECT_EQ(GetWeightMode(), c.got) << c.set;
  }
  calchubtest::T_LooseMerch m;
  m.market.m_MarketInfo.m_iMarketType = 1;
  EXPECT_TRUE(IsStockMerch(&m.merch));
  // Same merch, only its market's type changed: the answer has to follow the market.
  m.market.m_MarketInfo.m_iMarketType = 7;
  EXPECT_FALSE(IsStockMerch(&m.merch));
  EXPECT_EQ(GetMerchReportType(nullptr), 4);
}

TEST_F(MerchHelpers, MarksShowByTypeAndSevenAndAboveAreNotShown) {
  CMPIChildFrame* f = OpenPage();
  CQintorView* pane = PaneWithViews(f, {u"甲"});
  CIoViewBase* v = pane->GetManager().GetView(0);
  // Type 0 shows a fixed T and ignores the tip, 3 and 6 show the tip, and 7 is refused with an
  // empty text.
  const struct {
    int type;
    bool valid;
    const char16_t* text;
  } cases[] = {{0, true, u"T"}, {3, true, u"注意"}, {6, true, u"注意"}, {7, false, u""}};
  for (const auto& c : cases) {
    T_MarkData mark;
    mark.m_iMarkType = c.type;
    mark.m_StrTip = u"注意";
    T_MarkDisplay d;
    EXPECT_EQ(v->GetMarkDisplay(mark, d), c.valid) << c.type;
    EXPECT_EQ(d.m_StrText, CString(c.text));
    if (c.valid) {
      // Colours are numbered downwards from 32: type 0 takes 32, type 3 takes 29 and type 6 takes
      // 26.
      EXPECT_EQ(d.m_clr, v->GetIoViewColor(32 - c.type));
    }
  }
}

TEST_F(MerchHelpers, TheWeightFileIsReadUpToItsSizeLimit) {
  calchubtest::T_LooseMerch m;
  const auto path = InstallDir() / "weight.wgt";
  m_pDesk->m_StrWeightPath = qtstr::FromUtf8(path.string());
  for (const auto& [size, read] : std::vector<std::pair<size_t, bool>>{{102400, true}, {102401, false}, {0, false}}) {
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before it is read.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, '\x11');
    CArray<CWeightData> weights;
    // Starts at a non-zero value, so a zero afterwards shows that the call cleared it even though
    // nothing was read.
    DWORD sum = 7;
    ReadMerchWeightFile(&m.merch, weights, sum);
    EXPECT_EQ(sum != 0, read) << size;
  }
  CArray<CWeightData> weights;
  DWORD sum = 7;
  EXPECT_FALSE(ReadMerchWeightFile(nullptr, weights, sum));
  EXPECT_EQ(sum, 0u);
  m_pDesk->m_StrWeightPath = qtstr::FromUtf8((InstallDir() / "none.wgt").string());
  EXPECT_FALSE(ReadMerchWeightFile(&m.merch, weights, sum));
}

// The title of a merch in a user block draws its name in the block's colour
// and its code in the view's colour 16; without a block colour of its own
// (0xff000000) or outside any block the name takes colour 16 too.
TEST_F(MerchHelpers, TheMerchTitleDrawsTheNameInItsUserBlockColour) {
  CMPIChildFrame* f = OpenPage();
  CQintorView* pane = PaneWithViews(f, {u"甲"});
  CIoViewBase* v = pane->GetManager().GetView(0);
  calchubtest::T_LooseMerch m;
  m.merch.m_StrMerchCode = u"600901";
  m.merch.m_StrMerchName = u"松禾科技";
  CUserBlockManager* blocks = CUserBlockManager::Instance();
  blocks->Reset();
  // The pixel counts can tell name from code only as long as these two colours differ.
  const COLORREF title = v->GetIoViewColor(16) & 0xFFFFFF, gold = RGB(250, 200, 0);
  CClientDC screen(v);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 260, 28));
  // The former bitmap and font are kept to be selected again at the end, since GDI does not delete
  // an object that is still selected into a DC.
  CBitmap* oldBitmap = dc.SelectObject(&bitmap);
  CFont* oldFont = dc.SelectObject(v->GetIoViewFontObject(0));
  const CRect rc(0, 0, 260, 28);
  // pixels of a colour left and right of x = split
  auto draw = [&](int& nameInk, int& codeInk, COLORREF clr) {
    // Wipes the previous title, whose pixels would otherwise be counted again.
    dc.FillSolidRect(&rc, RGB(0, 0, 0));
    v->DrawMerchTitle(&dc, &m.merch, rc, true, nullptr);
    // The title is taken as centred, so the name ends at the left margin plus its own width. With
    // a 160 pixel title and a 60 pixel name in 260 pixels, that is (260 - 160) / 2 + 60 = 110.
    const int split = (rc.Width() - dc.GetTextExtent(u"松禾科技(600901)").cx) / 2 + dc.GetTextExtent(u"松禾科技").cx;
    nameInk = codeInk = 0;
    for (int y = 0; y < rc.Height(); ++y)
      for (int x = 0; x < rc.Width(); ++x)
        if ((dc.GetPixel(x, y) & 0xFFFFFF) == clr) ++(x < split ? nameInk : codeInk);
  };
  int name = 0, code = 0;
  draw(name, code, gold);
  EXPECT_EQ(name, 0) << "outside any block";
  T_Block b;
  b.m_StrName = u"金色观察";
  b.m_clrBlock = gold;
  ASSERT_TRUE(blocks->ResetUserBolckHeader(b, false, false));
  ASSERT_EQ(blocks->AddMerchToUserBlock(&m.merch, b.m_StrName, 1, false, false), 1);
  draw(name, code, gold);
  EXPECT_GT(name, 20) << "the name in the block's colour";
  EXPECT_EQ(code, 0) << "the code keeps colour 16";
  draw(name, code, title);
  EXPECT_GT(code, 20);
  // the picture, for a person to look at
  qtest::RgbaImage image{rc.Width(), rc.Height(), std::vector<uint8_t>(size_t(rc.Width()) * rc.Height() * 4)};
  dc.FillSolidRect(&rc, RGB(0, 0, 0));
  v->DrawMerchTitle(&dc, &m.merch, rc, true, nullptr);
  for (int y = 0; y < rc.Height(); ++y)
    for (int x = 0; x < rc.Width(); ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      uint8_t* p = image.At(x, y);
      // A COLORREF carries no alpha, so each pixel is made opaque here.
      p[0] = GetRValue(c), p[1] = GetGValue(c), p[2] = GetBValue(c), p[3] = 255;
    }
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(qtest::WritePng(out / "merch_title_block_colour.png", image));
  b.m_clrBlock = 0xff000000;
  // Sets the header again under the same name; the merch is not added a second time.
  ASSERT_TRUE(blocks->ResetUserBolckHeader(b, false, false));
  draw(name, code, title);
  EXPECT_GT(name, 20) << "a block without a colour of its own";
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBitmap);
  blocks->Reset();
}

TEST_F(MerchHelpers, ViewsFindFormulasByName) {
  const CString sys = qtstr::FromUtf8((qtest::SourceDir() / "maker/formulakit/data/sys_index.xml").string());
  CFormulaLib::instance()->LoadFrom(sys, CString(), CString(), CString(), CString(), CString(), CString());
  CFormularContent* ma = CIoViewBase::FindFormula(u"MA");
  ASSERT_NE(ma, nullptr);
  // The same pointer, not an equal copy: the formula belongs to the library and must not be used
  // after DelInstance below.
  EXPECT_EQ(ma, CFormulaLib::instance()->GetFomular(u"MA"));
  EXPECT_EQ(CIoViewBase::FindFormula(u"没有这个指标"), nullptr);
  EXPECT_EQ(CIoViewBase::FindFormula(CString()), nullptr);
  CFormulaLib::DelInstance();
}

}  // namespace
