// The quote report in a page of the logged-in frame, joined to what the
// selection library and the frame give it: the marks of the mark store drawn
// in its name cells as they change, and its bars in the skin's colours,
// repainted when the frame switches the skin.
#include <filesystem>

#include "GoldenImage.h"
#include "IoViewReport.h"
#include "Merch.h"
#include "MerchMarkManager.h"
#include "ReportScheme.h"
#include "SelectionTestSupport.h"
#include "SkinManager.h"
#include "UtilTool.h"
#include "WindowPaint.h"

namespace {

class ReportInFrame : public seltest::SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    m_eSkin = CSkinManager::Ins().GetSkinType();
    std::filesystem::remove(qtstr::ToUtf8(Store().GetFilePath()));
    ASSERT_TRUE(Store().Load());
  }
  void TearDown() override {
    if (CSkinManager::Ins().GetSkinType() != m_eSkin) m_pFrame->ChangeSkin(m_eSkin == ESTBlack ? 0 : 1);
    SelectionTest::TearDown();
  }
  static CMerchMarkManager& Store() { return CMerchMarkManager::Instance(); }

  // A report as a page's view manager holds it, in a page of its own.
  CIoViewReport* AddReport() {
    CMPIChildFrame* page = OpenPage();
    CQintorView* pane = PaneOf(page);
    if (!pane) return nullptr;
    CIoViewManager& m = pane->GetManager();
    auto* r = static_cast<CIoViewReport*>(RUNTIME_CLASS(CIoViewReport)->CreateObject());
    r->SetCenterManager(&m_pHarness->Center());
    r->SetOwnerManager(&m);
    const CRect rc(0, 0, 0, 0);
    if (!r->Create(0x40000100, &m, &rc, CIoViewManager::kViewId)) return nullptr;
    m.AddView(r);
    m.SetCurTab(m.GetViewCount() - 1);
    m.ShowCurrentTabView();
    mftest::Pump();
    return r;
  }
  static int NameColumn(CIoViewReport* r) {
    const CHeadInfoArray& a = r->GetHeadInfo();
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
      if (CReportScheme::Instance()->GetReportHeaderEType(a[i].m_StrHeadName) == 2) return static_cast<int>(i);
    return -1;
  }
  static COLORREF Three(int i, int iState) {
    unsigned long c[3] = {};
    CSkinManager::Ins().GetThreeColor(i, c[0], c[1], c[2]);
    return static_cast<COLORREF>(c[iState]);
  }
  static COLORREF One(int i) {
    unsigned long c = 0;
    CSkinManager::Ins().GetOneColor(i, c);
    return static_cast<COLORREF>(c);
  }

  E_SkinType m_eSkin = ESTBlack;
};

TEST_F(ReportInFrame, TheStoresMarksAreDrawnInTheNameCellsAsTheyChange) {
  CIoViewReport* r = AddReport();
  ASSERT_NE(r, nullptr);
  T_BlockDesc d;
  d.m_eType = T_BlockDesc::EBTSelect;
  d.m_StrBlockName = u"试选";
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(Merch(i), nullptr);
    d.m_aMerchs.Add(Merch(i));
  }
  // a mark set before the rows are filled is drawn with them
  ASSERT_TRUE(Store().SetMarkType(Merch(2), 1));
  ASSERT_TRUE(r->ShowBlock(d, -1));
  mftest::Pump();
  const int col = NameColumn(r);
  ASSERT_GE(col, 0);
  CGridCtrl& g = r->GetGrid();
  ASSERT_GE(g.GetRowCount(), 3);
  CMerch* m = Merch(1);
  auto cell = [&] { return g.GetCell(2, col); };
  ASSERT_NE(cell(), nullptr);
  EXPECT_EQ(g.GetCell(3, col)->GetMarkShowInfo()->m_StrTip, CString(u"①"));

  struct Case {
    const char* what;
    int kind;          // 7: removed
    const char16_t* text;
    const char16_t* shown;  // beside the name; empty: no mark
    int colour;        // view colour index
    bool tip;
  } cases[] = {
      {"a numbered mark", 3, nullptr, u"③", 29, false},
      {"a text mark", 0, u"放量突破", u"T", 32, true},
      {"another number", 6, nullptr, u"⑥", 26, false},
      {"removed", 7, nullptr, u"", 0, false},
  };
  for (const Case& c : cases) {
    if (c.kind == 7) {
      Store().RemoveMark(m);
    } else {
      T_MarkData mark(c.kind);
      if (c.text) mark.m_StrTip = c.text;
      ASSERT_TRUE(Store().SetMark(m, mark)) << c.what;
    }
    const T_MarkShowInfo* shown = cell()->GetMarkShowInfo();
    EXPECT_EQ(shown->m_eMarkType, *c.shown ? 1 : 0) << c.what;
    if (*c.shown) {
      EXPECT_EQ(shown->m_StrTip, CString(c.shown)) << c.what;
      EXPECT_EQ(shown->m_clrMark, r->GetIoViewColor(c.colour)) << c.what;
    }
    EXPECT_EQ((cell()->GetState() & GVIS_HASTIP) != 0, c.tip) << c.what;
    if (c.tip) {
      EXPECT_EQ(CString(cell()->GetTipText()), CString(c.text));
      const CString name = CUtilTool::GetInistance().GetMerchNameUseLanguage(*m);
      EXPECT_EQ(CString(cell()->GetTipTitle()), name + u"(" + m->m_StrMerchCode + u") CTRL+Q修改标记文字");
    }
    // the rows of other merchs keep no mark
    EXPECT_EQ(g.GetCell(1, col)->GetMarkShowInfo()->m_eMarkType, 0) << c.what;
  }

  // a destroyed report is no longer told
  r->GetOwnerManager()->DeleteAllIoViews();
  mftest::Pump();
  ASSERT_TRUE(Store().SetMarkType(m, 2));
  mftest::Pump();
}

// The mark beside a name leaves the name drawn as it was: same font, same pixels.
TEST_F(ReportInFrame, AMarkedNameIsDrawnInTheFontOfTheOtherNames) {
  CIoViewReport* r = AddReport();
  ASSERT_NE(r, nullptr);
  T_BlockDesc d;
  d.m_eType = T_BlockDesc::EBTSelect;
  d.m_StrBlockName = u"试选";
  for (int i = 0; i < 3; ++i) d.m_aMerchs.Add(Merch(i));
  ASSERT_TRUE(r->ShowBlock(d, -1));
  mftest::Pump();
  const int col = NameColumn(r);
  ASSERT_GE(col, 0);
  CGridCtrl& g = r->GetGrid();
  ASSERT_GE(g.GetRowCount(), 4);
  // the third row's name cell, in the report's picture
  CRect cell;
  ASSERT_TRUE(g.GetCellRect(3, col, &cell));
  g.MapWindowPoints(r, &cell);
  auto picture = [&](const char* name) {
    qtest::RgbaImage image;
    EXPECT_TRUE(qtest::ReadPng(SavePicture(*r, name), &image));
    return image;
  };
  const qtest::RgbaImage plain = picture("report-name-unmarked.png");
  ASSERT_TRUE(Store().SetMarkType(Merch(2), 1));
  mftest::Pump();
  ASSERT_EQ(g.GetCell(3, col)->GetMarkShowInfo()->m_StrTip, CString(u"①"));
  const qtest::RgbaImage marked = picture("report-name-marked.png");
  ASSERT_EQ(plain.width, marked.width);
  ASSERT_EQ(plain.height, marked.height);
  ASSERT_LE(cell.right, plain.width);
  ASSERT_LE(cell.bottom, plain.height);
  // the name's ink without the mark: its left two thirds
  const uint8_t* back = plain.At(cell.right - 1, cell.bottom - 1);
  int left = cell.right, right = cell.left;
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = cell.left; x < cell.right; ++x)
      if (!std::equal(back, back + 3, plain.At(x, y))) left = std::min(left, x), right = std::max(right, x);
  ASSERT_LT(left, right) << "the unmarked name is drawn";
  int differ = 0;
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = left; x <= left + (right - left) * 2 / 3; ++x)
      if (!std::equal(plain.At(x, y), plain.At(x, y) + 3, marked.At(x, y))) ++differ;
  EXPECT_EQ(differ, 0);
}

TEST_F(ReportInFrame, TheRecentButtonOpensTheFramesRecentMerchsNewestFirst) {
  CIoViewReport* r = AddReport();
  ASSERT_NE(r, nullptr);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(Merch(i), nullptr);
    m_pFrame->AddRecentMerch(Merch(i));
  }
  r->SetMyStockLayout();
  r->SendMessage(WM_COMMAND, 31005, 0);
  mftest::Pump();
  T_BlockDesc* d = r->GetCurrentTabBlock();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->m_StrBlockName, CString(u"最近浏览"));
  ASSERT_EQ(d->m_aMerchs.GetSize(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d->m_aMerchs[i], Merch(2 - i)) << i;
}

TEST_F(ReportInFrame, TheBarsTakeTheSkinsColoursAndTheFramesSkinSwitchRecoloursThem) {
  CIoViewReport* r = AddReport();
  ASSERT_NE(r, nullptr);
  // the my-stocks layout as the frame sets it: the user's own block opened
  // from the top bar brings the user-block bar
  r->SetMyStockLayout();
  r->SendMessage(WM_COMMAND, 31003, 0);
  r->RecalcLayout();
  mftest::Pump();
  ASSERT_EQ(r->m_mapTopTabbarButtons.size(), 3u);
  ASSERT_NE(r->GetUserBlockButton(0), nullptr);

  auto px = [&](int x, int y) { return QtGetWindowPixel(r->m_hWnd, x, y) & 0xFFFFFF; };
  auto check = [&](const char* skin) {
    SavePicture(*r, (std::string("report_bars_") + skin + ".png").c_str());  // painted, for a look
    CGuiTabWnd& tabs = r->GetTabBar();
    COLORREF n = 0, s = 0;
    tabs.GetTabTextColor(n, s);
    EXPECT_EQ(n, Three(1, 0)) << skin;
    EXPECT_EQ(s, Three(1, 2)) << skin;
    tabs.GetTabBkColor(n, s);
    EXPECT_EQ(n, Three(0, 0)) << skin;
    EXPECT_EQ(s, Three(0, 2)) << skin;
    EXPECT_EQ(tabs.GetTabFrameColor(), Three(0, 2)) << skin;
    // the top bar: the checked tab (自选股) in the pressed colours with its top
    // line, the others plain; each with its separator at the right edge
    for (auto& [id, b] : r->m_mapTopTabbarButtons) {
      const CRect rc = b.GetRect();
      ASSERT_GT(rc.Width(), 10) << skin;
      const bool checked = id == 31003;
      EXPECT_EQ(b.GetCheck() != FALSE, checked) << skin << " " << id;
      EXPECT_EQ(px(rc.left + 3, rc.bottom - 3), Three(0, checked ? 2 : 0)) << skin << " " << id;
      EXPECT_EQ(px(rc.right - 1, rc.top + rc.Height() / 2), One(1)) << skin << " " << id;
      if (checked) { EXPECT_EQ(px(rc.left + 5, rc.top), One(1)) << skin << " " << id; }
    }
    // the user-block bar's buttons
    const CRect ub = r->GetUserBlockButton(0)->GetRect();
    ASSERT_GT(ub.Width(), 10) << skin;
    EXPECT_EQ(px(ub.left + 3, ub.bottom - 3), Three(2, 0)) << skin;
  };
  check(m_eSkin == ESTBlack ? "black" : "white");
  const COLORREF before = Three(0, 0);
  m_pFrame->ChangeSkin(m_eSkin == ESTBlack ? 1 : 0);
  mftest::Pump();
  ASSERT_NE(Three(0, 0), before);
  check(m_eSkin == ESTBlack ? "white" : "black");
}

}  // namespace
