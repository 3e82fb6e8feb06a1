// The suggested-position gauge: the value read from the formula's "仓位"
// line, the picture of a value, and the view of command 33410 in the frame.
#include <cfloat>
#include <filesystem>

#include "CalchubHarness.h"
#include "IndexOutArray.h"
#include "IoViewSuggestPosition.h"
#include "MonitorFrameTest.h"
#include "WindowPaint.h"

namespace {

using monitortest::MonitorFrameTest;
using E = CIoViewSuggestPosition::E_Picture;

// PictureFor and LastPosition are called on the class itself, so this test starts no frame, window
// or server.
TEST(SuggestPositionValue, TheLastValidValueOfThePositionLinePicksThePicture) {
  struct Case {
    float value;
    E picture;
  };
  // The steps are not a plain ascending ladder: 10 and 30 give EP30 and 50 gives EP50, but 50.5
  // already gives EP80, and so does 0.05, far below 10. Exactly 0 gives no picture.
  const Case cases[] = {{30.f, E::EP30},  {50.f, E::EP50},  {50.5f, E::EP80}, {0.05f, E::EP80},
                        {0.f, E::EPNone}, {10.f, E::EP30}, {100.f, E::EP80}};
  for (const Case& c : cases) EXPECT_EQ(CIoViewSuggestPosition::PictureFor(c.value), c.picture) << c.value;

  auto result = std::make_unique<T_IndexOutArray>();
  result->iIndexNum = 2;
  // A line of another name stands first with a valid 40, so a search that ignored the name would
  // return 40 instead of 45.
  result->index[0].StrName = u"其他";
  result->index[0].iPointNum = 1;
  result->index[0].pPoint = new float[1]{40.f};
  result->index[1].StrName = u"仓位";
  result->index[1].iPointNum = 4;
  // Counting back from the end, 0 and FLT_MAX are both passed over and 45 is the first valid value
  // met; 25 is older and must not win.
  result->index[1].pPoint = new float[4]{25.f, 45.f, FLT_MAX, 0.f};
  EXPECT_FLOAT_EQ(CIoViewSuggestPosition::LastPosition(*result), 45.f) << "empty values at the end are skipped";
  // With 45 gone only the first point is left, and 0.00000001 is too close to zero to count. The
  // result is exactly 0, which PictureFor turns into EPNone.
  result->index[1].pPoint[1] = FLT_MAX;
  result->index[1].pPoint[0] = 0.00000001f;
  EXPECT_EQ(CIoViewSuggestPosition::LastPosition(*result), 0.f) << "no valid value";
}

class SuggestPosition : public MonitorFrameTest {
 protected:
  void SetUp() override {
    MonitorFrameTest::SetUp();
    ASSERT_TRUE(StartFrame());
  }
};

TEST_F(SuggestPosition, TheViewCommandOpensTheGaugeWithTheAdviceOfItsMerchsDayBars) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 33410, 0);
  mftest::Pump();
  CIoViewSuggestPosition* v = nullptr;
  CIoViewManager& m = PaneOf(page)->GetManager();
  for (int i = 0; i < m.GetViewCount(); ++i)
    if (auto* s = dynamic_cast<CIoViewSuggestPosition*>(m.GetView(i))) v = s;
  ASSERT_NE(v, nullptr) << "command 33410 made no gauge";
  // the page's merch: its day bars give the formula's advice
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return v->GetPicture() != E::EPNone; }, 30000))
      << "no advice from the day bars of the page's merch";
  v->MoveWindow(0, 0, 240, 200);
  // The picture is set by hand so that the saved image does not depend on what the day bars
  // advised.
  v->SetPicture(E::EP50);
  EXPECT_FALSE(v->GetPictureRect().IsRectEmpty());
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "suggest_position_50.png").u16string().c_str()));
  // The key must be searched in this spelling, since that is how the view writes it.
  const CString xml = v->GetDefaultXml();
  EXPECT_GE(xml.Find(u"MakretId=\"-1\""), 0);

  // another stock: the view asks for its day bars and shows the formula's advice
  const std::vector<CMerch*> shares = Shares(4);
  ASSERT_EQ(shares.size(), 4u);
  // The merch has to differ from the one the view holds, or the change would prove nothing; the
  // fourth share steps in when the first is already shown.
  CMerch* other = shares[0] != v->m_pMerchXml ? shares[0] : shares[3];
  v->OnVDataMerchChanged(other->m_iMarketId, other->m_StrMerchCode, other);
  EXPECT_EQ(v->m_pMerchXml, other);
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return v->GetPicture() != E::EPNone; }, 30000))
      << "no advice from the day bars";
}

}  // namespace
