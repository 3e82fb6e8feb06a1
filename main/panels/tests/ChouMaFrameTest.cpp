// The chip distribution in the running terminal: the real main frame and view
// registry, the data centre logged in to the loopback quote server, the
// K-line page of a merch and a chip view opened beside its K-line view.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "CalchubHarness.h"
#include "ChartRegion.h"
#include "FaceScheme.h"
#include "GoldenImage.h"
#include "IoViewChouMa.h"
#include "IoViewKLine.h"
#include "IoViewManager.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "ChouMaParamFile.h"
#include "MessageBoxFront.h"
#include "QintorView.h"
#include "LoggedInFrameTestSupport.h"
#include "MerchNodeUserData.h"
#include "NodeSequence.h"
#include "StringHelper.h"
#include <cmath>
#include <functional>
#include "QuoteServer.h"
#include "TempInstall.h"
#include "WindowPaint.h"
#include "tinyxml.h"

namespace chipframe {

class ChipFrame : public mftest::LoggedInFrameTest {
 protected:
  void SetUp() override {
    LoggedInFrameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartLoggedInFrame());
  }
  static bool PumpUntil(const std::function<bool()>& f) { return LoggedInFrameTest::PumpUntil(f, 30000); }
  // The K-line page of a merch with its bars in; then a chip view in the
  // K-line view's manager, brought forward.
  // The i-th A share of the first exchange (market 1), as the market lists them.
  const peers::SimMerch& Share(size_t i) const { return *m_pQuotes->Market().MerchsOf(1).at(i); }
  CIoViewChouMa* OpenChipBesideKLine(const peers::SimMerch& Merch) {
    if (!m_pFrame->ShowMerchPage(33352, qtstr::FromUtf8(Merch.code), Merch.market)) return nullptr;
    if (!PumpUntil([&] {
          m_pKLine = dynamic_cast<CIoViewKLine*>(m_pFrame->GetPageActiveIoView(nullptr));
          T_MerchNodeUserData* p = m_pKLine ? m_pKLine->GetMainNode() : nullptr;
          return p && p->m_aKLinesFull.GetSize() >= 600 && p->m_pKLinesShow && p->m_pKLinesShow->GetSize() > 0;
        }))
      return nullptr;
    m_pKLine->RedrawAll();
    m_pKLine->UpdateWindow();
    mftest::Pump();
    auto* chip = dynamic_cast<CIoViewChouMa*>(m_pFrame->CreateIoView(33375, true, m_pKLine->GetOwnerManager()));
    if (!chip) return nullptr;
    chip->OnVDataMerchChanged(m_pKLine->GetMainNode()->m_pMerchNode->m_iMarketId,
                              m_pKLine->GetMainNode()->m_pMerchNode->m_StrMerchCode, m_pKLine->GetMainNode()->m_pMerchNode);
    CIoViewManager* m = chip->GetOwnerManager();
    if (m) m->SetCurTab(m->FindView(chip));
    mftest::Pump();
    return chip;
  }
  std::filesystem::path Shot(const std::string& name) {
    const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(dir);
    return dir / (name + "_" + std::to_string(::getpid()) + ".png");
  }
  CIoViewKLine* m_pKLine = nullptr;
};

TEST_F(ChipFrame, TheChipViewFollowsTheKLineCursorOverTheLastSixHundredBars) {
  ASSERT_EQ(FindIoViewTypeInfoById(33375)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewChouMa));
  CIoViewChouMa* chip = OpenChipBesideKLine(Share(10));
  ASSERT_NE(chip, nullptr);
  ASSERT_EQ(chip->GetBoundKLine(), m_pKLine);
  ASSERT_TRUE(PumpUntil([&] {
    chip->UpdateWindow();
    auto e = chip->GetResult().find(0);
    return !chip->IsCalcPending() && e != chip->GetResult().end() && !e->second.empty();
  })) << "bars " << chip->GetBars().GetSize() << " range " << chip->GetPriceMin() << ".." << chip->GetPriceMax();
  // the newest bar is analysed, over the last 600 bars at most
  const CArray<CKLine>& bars = chip->GetBars();
  ASSERT_GE(bars.GetSize(), 600);
  EXPECT_EQ(chip->GetAnalysedTime(), static_cast<int>(bars[bars.GetSize() - 1].m_TimeCurrent.GetTime()));
  EXPECT_EQ(chip->GetUsedBars(), 600);
  // ECMFar: the far periods besides entry 0
  EXPECT_EQ(chip->GetMode(), ECMFar);
  EXPECT_EQ(chip->GetResult().size(), 7u);
  EXPECT_EQ(chip->GetButtonImageCount(), 4);  // bitmap 515 cut into four
  chip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  mftest::Pump();
  ASSERT_GE(chip->GetTextLines().size(), 6u);
  for (const CString& s : chip->GetTextLines()) EXPECT_EQ(s.Find(u"nan"), -1) << qtstr::ToUtf8(s);
  ASSERT_TRUE(QtSaveWindowImage(chip->m_hWnd, Shot("chouma_far").u16string().c_str()));
  // the text block reads over the chips: behind its texts only the background and the text
  {
    qtest::RgbaImage img;
    ASSERT_TRUE(qtest::ReadPng(Shot("chouma_far"), &img));
    const COLORREF bg = chip->GetIoViewColor(ESCBackground), ink = chip->GetIoViewColor(ESCText);
    auto same = [](const uint8_t* p, COLORREF c) { return p[0] == GetRValue(c) && p[1] == GetGValue(c) && p[2] == GetBValue(c); };
    ASSERT_GE(chip->GetTextRects().size(), 6u);
    for (size_t i : {0u, 1u, 2u, 3u, 5u}) {
      const CRect& r = chip->GetTextRects()[i];
      int other = 0;
      for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(img.height, r.bottom); ++y)
        for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(img.width, r.right); ++x)
          other += !same(img.At(x, y), bg) && !same(img.At(x, y), ink);
      EXPECT_EQ(other, 0) << qtstr::ToUtf8(chip->GetTextLines()[i]);
    }
  }
  // the legend's text in whichever of background and text reads on its swatch
  const struct {
    COLORREF swatch, bg, text, want;
  } legend[] = {{RGB(255, 255, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)},
                {RGB(0, 0, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255)},
                {RGB(230, 0, 0), RGB(30, 30, 36), RGB(220, 220, 220), RGB(220, 220, 220)},
                {RGB(255, 255, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0)}};
  for (const auto& c : legend) EXPECT_EQ(CIoViewChouMa::LegendTextColour(c.swatch, c.bg, c.text), c.want) << c.swatch;

  // the K-line cursor on an older bar: recomputed for that bar, through message 0x505
  const int older = static_cast<int>(bars[100].m_TimeCurrent.GetTime());
  m_pKLine->PostCursorLink(ECNCursorMoved, bars[100].m_fPriceClose, older);
  ASSERT_TRUE(PumpUntil([&] { return chip->GetAnalysedTime() == older; }));
  EXPECT_EQ(chip->GetUsedBars(), 101);
  EXPECT_FLOAT_EQ(chip->GetCursorPrice(), bars[100].m_fPriceClose);
  // back to the newest bar
  const int newest = static_cast<int>(bars[bars.GetSize() - 1].m_TimeCurrent.GetTime());
  m_pKLine->PostCursorLink(ECNCursorMoved, 0.f, newest);
  ASSERT_TRUE(PumpUntil([&] { return chip->GetAnalysedTime() == newest; }));
  EXPECT_EQ(chip->GetUsedBars(), 600);

  // the buttons: the whole distribution, then the near periods
  struct Click {
    int button, mode;
  };
  for (const Click c : {Click{0, ECMAll}, Click{2, ECMNear}, Click{0, ECMAll}}) {
    const CPoint at = chip->GetButtonRect(c.button).CenterPoint();
    chip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    chip->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    mftest::Pump();
    EXPECT_EQ(chip->GetMode(), c.mode);
  }
  const CPoint near = chip->GetButtonRect(2).CenterPoint();
  chip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(near.x, near.y));
  mftest::Pump();
  chip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  mftest::Pump();
  EXPECT_EQ(chip->GetMode(), ECMNear);
  EXPECT_EQ(chip->GetResult().size(), 7u);
  ASSERT_TRUE(QtSaveWindowImage(chip->m_hWnd, Shot("chouma_near").u16string().c_str()));

  // a right click offers the view's menu (the road out of a page holding only the chips)
  const std::vector<UINT> ids = mftest::MenuIdsShown(m_pFrame, [&] {
    MSG msg{chip->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 60)};
    chip->PreTranslateMessage(&msg);
  });
  EXPECT_FALSE(ids.empty()) << "no menu on a right click";

  // the element names the view and its merch, never the display mode
  const CString xml = chip->ToXml();
  EXPECT_NE(xml.Find(u"IoViewType=\"IoViewChouMa\""), -1);
  EXPECT_NE(xml.Find(u"MerchCode=\"" + qtstr::FromUtf8(Share(10).code) + u"\""), -1);
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(xml).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  doc.RootElement()->SetAttribute("IoViewType", "IoViewKLine");
  EXPECT_FALSE(chip->FromXml(doc.RootElement()));
}

// Volumes and circulating shares are both counted in shares: a bar turns over
// its volume's share of the float, so after 600 bars the chips held add up to
// about the float, and chips bought five or more bars ago are still held.
TEST_F(ChipFrame, TheChipsHeldAddUpToTheCirculatingShares) {
  const peers::SimMerch& share = Share(10);
  const float shares = m_pQuotes->Market().Finance(share.index).circulatingShares;
  ASSERT_GT(shares, 0.f);
  CIoViewChouMa* chip = OpenChipBesideKLine(share);
  ASSERT_NE(chip, nullptr);
  ASSERT_TRUE(PumpUntil([&] {
    chip->UpdateWindow();
    auto e = chip->GetResult().find(0);
    return chip->GetUsedCapital() > 0.f && !chip->IsCalcPending() && e != chip->GetResult().end() && !e->second.empty();
  }));
  ASSERT_EQ(chip->GetUsedBars(), 600);
  EXPECT_FLOAT_EQ(chip->GetUsedCapital(), shares);
  auto total = [&](int entry) {
    double sum = 0;
    for (const T_ChouMaPriceSlot& n : chip->GetResult().at(entry)) sum += n.m_fAmount;
    return sum;
  };
  EXPECT_NEAR(total(0) / shares, 1.0, 0.1);
  // the far entries hold less the further back they reach, never nothing
  double before = total(0);
  for (const auto& [period, nodes] : chip->GetResult()) {
    if (period == 0) continue;
    const double held = total(period);
    EXPECT_GT(held, 0.) << period;
    EXPECT_LT(held, before) << period;
    before = held;
  }
}

TEST_F(ChipFrame, CostRangesAndMedianStayFiniteOnDegenerateDistributions) {
  // a table of distributions: empty, all in one slot, spread, zero volume
  struct Case {
    std::vector<T_ChouMaPriceSlot> slots;
    float cursor;
    float profit;
  };
  const Case cases[] = {
      {{}, 10.f, 0.f},
      {{{0, 10.f, 0.f}, {1, 10.5f, 0.f}}, 11.f, 0.f},
      {{{0, 10.f, 500.f}}, 11.f, 1.f},
      {{{0, 10.f, 100.f}, {1, 11.f, 100.f}, {2, 12.f, 100.f}, {3, 13.f, 100.f}}, 11.f, 0.5f},
      {{{0, 10.f, 100.f}, {1, 11.f, 100.f}}, 9.f, 0.f},
  };
  for (const Case& c : cases) {
    const auto f = CIoViewChouMa::CalcFigures(c.slots, c.cursor, true);
    for (float v : {f.fConcentration70, f.fConcentration90, f.fMedian, f.fCursorProfit})
      EXPECT_TRUE(std::isfinite(v)) << c.slots.size();
    EXPECT_NEAR(f.fCursorProfit, c.profit, 1e-4);
  }
  // an empty volume range puts every x at the left edge instead of dividing by 0
  const CRect chart(0, 0, 208, 300);
  EXPECT_EQ(CIoViewChouMa::VolumeToX(chart, 5.f, 5.f, 5.f), 0);
  EXPECT_EQ(CIoViewChouMa::VolumeToX(chart, 10.f, 0.f, 10.f), 200);
}

}  // namespace chipframe

namespace chipframe {

TEST_F(ChipFrame, OnlyChipViewsOfTheKLineFrameAndOfItsOwnGroupFollowIt) {
  CIoViewChouMa* chip = OpenChipBesideKLine(Share(10));
  ASSERT_NE(chip, nullptr);
  const int group = m_pKLine->GetGroupId();
  ASSERT_GE(group, 0);
  // a pane of the same frame whose group shares a bit with the K-line's, and
  // a page of its own in the K-line's group
  CQintorView* split = SplitPane(m_pKLine->GetParentQintorView(), group | 2);
  ASSERT_NE(split, nullptr);
  ASSERT_NE(split->GetManager().GetGroupId(), group);
  CMPIChildFrame* page = OpenPage(group);
  ASSERT_NE(page, nullptr);
  CIoViewChouMa* others[] = {
      dynamic_cast<CIoViewChouMa*>(m_pFrame->CreateIoView(33375, false, &split->GetManager())),
      dynamic_cast<CIoViewChouMa*>(m_pFrame->CreateIoView(33375, false, &PaneOf(page)->GetManager())),
  };
  for (CIoViewChouMa* o : others) ASSERT_NE(o, nullptr);
  mftest::Pump();
  m_pKLine->PostCursorLink(ECNAttach, 0.f, 0);
  const int older = static_cast<int>(chip->GetBars()[50].m_TimeCurrent.GetTime());
  m_pKLine->PostCursorLink(ECNCursorMoved, 1.f, older);
  ASSERT_TRUE(PumpUntil([&] { return chip->GetAnalysedTime() == older; }));
  for (CIoViewChouMa* o : others) {
    EXPECT_EQ(o->GetBoundKLine(), nullptr);
    EXPECT_EQ(o->GetAnalysedTime(), 0);
  }
}

}  // namespace chipframe

namespace chipframe {

std::vector<CString> g_aPrompts;
int RecordPrompt(const CString& StrText, const CString&, UINT, int) {
  g_aPrompts.push_back(StrText);
  return IDOK;
}

TEST_F(ChipFrame, ASettingsChangeRecomputesTheViewsAndWritesTheUsersFileOrSaysItCannot) {
  CIoViewChouMa* chip = OpenChipBesideKLine(Share(10));
  ASSERT_NE(chip, nullptr);
  ASSERT_TRUE(PumpUntil([&] {
    chip->UpdateWindow();
    return !chip->IsCalcPending() && chip->GetResult().size() == 7u;
  }));
  g_aPrompts.clear();
  SetMessageBoxFront(&RecordPrompt);
  const T_ChouMaParam saved = GetChouMaParam();
  T_ChouMaParam p = saved;
  p.aFarPeriods = {0, 15};
  SetChouMaParam(p);
  EXPECT_EQ(chip->GetResult().size(), 2u);
  const std::string path = GetChouMaParamPath();
  ASSERT_FALSE(path.empty());
  T_ChouMaParam back;
  ASSERT_TRUE(LoadChouMaParam(path, back));
  EXPECT_EQ(back.aFarPeriods, p.aFarPeriods);
  EXPECT_TRUE(g_aPrompts.empty());
  // the file's place taken by a folder: the change still applies, the user is told
  std::filesystem::remove(path);
  std::filesystem::create_directories(std::filesystem::path(path) / "x");
  p.aFarPeriods = {0, 25};
  SetChouMaParam(p);
  EXPECT_EQ(chip->GetResult().count(25), 1u);
  ASSERT_EQ(g_aPrompts.size(), 1u);
  EXPECT_NE(g_aPrompts[0].Find(u"chouMaParam.xml"), -1);
  SetMessageBoxFront(nullptr);
  std::filesystem::remove_all(path);
  SetChouMaParam(saved);
}

}  // namespace chipframe
