// The multi-stock view against the real data centre: the workspace element's
// layout bounds, the cells' merchs and paging along the data centre's order,
// moving the active cell, opening it full size, and the keyboard spirit's
// record.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <filesystem>

#include "GoldenImage.h"
#include "HotKey.h"
#include "IoViewTypeLookup.h"
#include "IoViewDuoGuTongLie.h"
#include "IoViewKLine.h"
#include "IoViewTrend.h"
#include "KLineTestSupport.h"
#include "Merch.h"
#include "RealtimePrice.h"
#include "StringHelper.h"
#include "ViewFrameHost.h"
#include "XmlReader.h"
#include "WindowPaint.h"

namespace klinetest {

namespace {

// What the view asks of the frame host.
class CHostStandIn : public CViewFrameHost {
 public:
  std::vector<std::pair<int, CString>> pages;
  BOOL ShowMerchPage(int iCommandId, const CString& StrCode, int) override {
    pages.emplace_back(iCommandId, StrCode);
    return TRUE;
  }
};

}  // namespace

class DuoGuTongLieTest : public KLineTest {
 protected:
  void SetUp() override {
    KLineTest::SetUp();
    m_pOldHost = CViewFrameHost::Get();
    CViewFrameHost::Set(&m_Host);
  }
  void TearDown() override {
    if (m_pView) {
      if (::IsWindow(m_pView->m_hWnd)) m_pView->DestroyWindow();
      delete m_pView;
      m_pView = nullptr;
    }
    CViewFrameHost::Set(m_pOldHost);
    KLineTest::TearDown();
  }
  CIoViewDuoGuTongLie* Make(int w = 960, int h = 640) {
    m_pHost = std::make_unique<chtest::CChartHost>();
    if (!m_pHost->Make(w, h)) return nullptr;
    m_pView = new CIoViewDuoGuTongLie;
    m_pView->SetCenterManager(&m_pHarness->Center());
    const CRect rc(0, 0, w, h);
    if (!m_pView->Create(WS_CHILD | WS_VISIBLE, m_pHost.get(), &rc, 1002)) return nullptr;
    m_pView->MoveWindow(0, 0, w, h);
    Pump();
    return m_pView;
  }
  static std::vector<CMerch*> Shown(CIoViewDuoGuTongLie* v) {
    std::vector<CMerch*> out;
    for (CIoViewBase* c : v->GetCells()) out.push_back(c->m_pMerchXml);
    return out;
  }
  CHostStandIn m_Host;
  CViewFrameHost* m_pOldHost = nullptr;
  CIoViewDuoGuTongLie* m_pView = nullptr;
};

TEST_F(DuoGuTongLieTest, TheElementsLayoutIsBoundedAndTheViewIsRegistered) {
  ASSERT_TRUE(StartServer());
  ASSERT_EQ(FindIoViewTypeInfoById(33398)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewDuoGuTongLie));
  CIoViewDuoGuTongLie* v = Make();
  ASSERT_NE(v, nullptr);
  struct Case {
    const char* xml;
    bool ok;
    int type, rows, cols;
  };
  // clang-format off
  const Case cases[] = {
    {R"(<IoView IoViewType="IoViewDuoGuTongLie" SubViewType="0" SubViewRowCount="7" SubViewColCount="0"/>)", true, 0, 4, 1},
    {R"(<IoView IoViewType="IoViewDuoGuTongLie" SubViewType="2" SubViewRowCount="3" SubViewColCount="3"/>)", true, 2, 2, 3},
    {R"(<IoView IoViewType="IoViewDuoGuTongLie" SubViewType="9" SubViewRowCount="2" SubViewColCount="2"/>)", true, 2, 2, 2},
    {R"(<IoView IoViewType="IoViewKLine"/>)", false, 2, 2, 2},
    {R"(<IoView/>)", false, 2, 2, 2},
    {R"(<Other IoViewType="IoViewDuoGuTongLie"/>)", false, 2, 2, 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    TiXmlDocument doc;
    doc.Parse(c.xml);
    ASSERT_NE(doc.RootElement(), nullptr) << c.xml;
    EXPECT_EQ(v->FromXml(doc.RootElement()), c.ok) << c.xml;
    EXPECT_EQ(v->m_iSubViewType, c.type) << c.xml;
    EXPECT_EQ(v->m_iRows, c.rows) << c.xml;
    EXPECT_EQ(v->m_iCols, c.cols) << c.xml;
  }
  // type 2: a K-line row over a trend row, one merch per column
  EXPECT_EQ(v->m_aKLines.size(), 2u);
  EXPECT_EQ(v->m_aTrends.size(), 2u);
  // the element written reads back
  const std::string xml = qtstr::ToUtf8(v->ToXml());
  TiXmlDocument doc;
  doc.Parse(xml.c_str());
  ASSERT_NE(doc.RootElement(), nullptr) << xml;
  int rows = 0;
  doc.RootElement()->QueryIntAttribute("SubViewRowCount", &rows);
  EXPECT_EQ(rows, 2);
}

// The installed page "多股同列" opens on a layout: two rows of two trends, filled
// from the merch shown and those after it.
TEST_F(DuoGuTongLieTest, TheInstalledPageHoldsAGridOfTrends) {
  ASSERT_TRUE(StartServer());
  CIoViewDuoGuTongLie* v = Make();
  ASSERT_NE(v, nullptr);
  TiXmlDocument page;
  const std::filesystem::path file = qtest::ProgramDir() / "workspace" / "多股同列.pgf";
  ASSERT_EQ(ReadXmlFile(page, qtstr::FromUtf8(file.string())), XmlReadResult::Ok) << file;
  TiXmlElement* view = nullptr;
  std::vector<TiXmlElement*> open = {page.RootElement()};
  while (!open.empty() && !view) {
    TiXmlElement* e = open.back();
    open.pop_back();
    if (!e) continue;
    if (std::string(e->Value()) == "IoView") view = e;
    for (TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) open.push_back(c);
  }
  ASSERT_NE(view, nullptr) << "the page holds no view";
  ASSERT_TRUE(v->FromXml(view));
  EXPECT_TRUE(v->m_aKLines.empty());
  ASSERT_EQ(v->m_aTrends.size(), 4u);
  CMerch* first = Stock(30);
  v->ShowMerch(first);
  std::vector<CMerch*> order = {first};
  for (int i = 0; i < 3; ++i) order.push_back(v->FindNextMerch(order.back(), 0));
  EXPECT_EQ(Shown(v), order);
}

TEST_F(DuoGuTongLieTest, CellsFollowTheOrderPageAndTheActiveCellMovesOverTheGrid) {
  ASSERT_TRUE(StartServer());
  CIoViewDuoGuTongLie* v = Make();
  ASSERT_NE(v, nullptr);
  v->SetSubViewLayout(0, 2, 2);
  CMerch* first = Stock(30);
  v->OnVDataMerchChanged(first->m_iMarketId, first->m_StrMerchCode, first);
  std::vector<CMerch*> order = {first};
  for (int i = 0; i < 12; ++i) order.push_back(v->FindNextMerch(order.back(), 0));
  EXPECT_EQ(Shown(v), std::vector<CMerch*>(order.begin(), order.begin() + 4));
  // PageDown: the four after the last cell's merch; PageUp back; a wheel notch up equals PageUp
  v->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(Shown(v), std::vector<CMerch*>(order.begin() + 4, order.begin() + 8));
  v->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  v->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
  EXPECT_EQ(Shown(v), std::vector<CMerch*>(order.begin() + 4, order.begin() + 8));
  MSG wheel{};
  wheel.hwnd = v->m_hWnd;
  wheel.message = WM_MOUSEWHEEL;
  wheel.wParam = MAKEWPARAM(0, 120);
  EXPECT_TRUE(v->PreTranslateMessage(&wheel));
  EXPECT_EQ(Shown(v), std::vector<CMerch*>(order.begin(), order.begin() + 4));
  // the cells' bars arrive: the picture of the grid
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        // the bars and the quote (the latest-price line) of every cell
        for (CIoViewKLine* k : v->m_aKLines)
          if (!k->GetMainNode() || k->GetMainNode()->m_aKLinesShow.GetSize() == 0 || !k->m_pMerchXml ||
              !k->m_pMerchXml->m_pRealtimePrice || !(k->m_pMerchXml->m_pRealtimePrice->m_fPriceNew > 0.f))
            return false;
        return true;
      },
      20000));
  v->ActivateCell(1);
  for (CIoViewKLine* k : v->m_aKLines) k->RedrawAll();
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  const auto shot = KLinePictureDir() / ("duogu_grid_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(shot, "term_charts/duogu_grid", {16, 1500}));

  // a K-line grid has no column moves
  v->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(v->m_iActiveCell, 1);
  // a 2 x 3 trend grid: Right from cell 2 goes to cell 3, Left from 0 to 5
  v->SetSubViewLayout(1, 2, 3);
  ASSERT_EQ(v->GetCells().size(), 6u);
  v->ActivateCell(2);
  v->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(v->m_iActiveCell, 3);
  v->ActivateCell(0);
  v->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(v->m_iActiveCell, 5);
  // a click makes a cell active
  const CPoint in = v->m_aCellRects[4].CenterPoint();
  v->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in.x, in.y));
  EXPECT_EQ(v->m_iActiveCell, 4);
}

TEST_F(DuoGuTongLieTest, EnterOpensTheActiveCellAndTheSpiritsRecordChangesOnlyThatCell) {
  ASSERT_TRUE(StartServer());
  CIoViewDuoGuTongLie* v = Make();
  ASSERT_NE(v, nullptr);
  v->SetSubViewLayout(1, 1, 2);
  CMerch* hk = Merch(2002, "00001");
  ASSERT_NE(hk, nullptr);
  v->OnVDataMerchChanged(hk->m_iMarketId, hk->m_StrMerchCode, hk);
  MSG enter{};
  enter.hwnd = v->m_hWnd;
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  EXPECT_TRUE(v->PreTranslateMessage(&enter));
  ASSERT_EQ(m_Host.pages.size(), 1u);
  EXPECT_EQ(m_Host.pages[0].first, 33389);
  EXPECT_EQ(m_Host.pages[0].second, hk->m_StrMerchCode);

  // a typed merch goes to the active cell only; the view frees the record
  CIoViewBase* other = v->GetCell(0);
  CMerch* before = other->m_pMerchXml;
  v->ActivateCell(1);
  auto* entry = new CHotKey;
  entry->m_eHotKeyType = static_cast<E_HotKeyType>(0);
  entry->m_StrKey = u"600003";
  entry->m_iParam1 = 1;
  ASSERT_TRUE(v->PostMessage(CIoViewDuoGuTongLie::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(entry), 0));
  Pump();
  ASSERT_NE(v->GetCell(1)->m_pMerchXml, nullptr);
  EXPECT_EQ(v->GetCell(1)->m_pMerchXml->m_StrMerchCode, CString(u"600003"));
  EXPECT_EQ(other->m_pMerchXml, before);
  // a block record goes on to the frame with its ownership (no frame here: freed)
  auto* block = new CHotKey;
  block->m_eHotKeyType = static_cast<E_HotKeyType>(2);
  block->m_StrKey = u"青岚板块";
  EXPECT_EQ(v->SendMessage(CIoViewDuoGuTongLie::kMsgKeySpiritResult, reinterpret_cast<WPARAM>(block), 0), 0);
  EXPECT_EQ(v->SendMessage(CIoViewDuoGuTongLie::kMsgKeySpiritResult, 0, 0), 0);
}

}  // namespace klinetest
