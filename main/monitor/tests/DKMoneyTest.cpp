// The long/short money view in the running frame: its view command opens it
// in the page, it asks the data centre for the current merch only while the
// user holds right 6, and it draws the two shares as bars whose fill, labels
// and legend follow the answer.
#include <algorithm>
#include <filesystem>

#include "CalchubHarness.h"
#include "GoldenImage.h"
#include "IoViewDKMoney.h"
#include "Merch.h"
#include "MmiRespPlugIn.h"
#include "MonitorFrameTest.h"
#include "PluginFuncRight.h"
#include "RefusingRights.h"
#include "ScreenTextWindow.h"
#include "Truth.h"
#include "WindowPaint.h"

namespace {

using calchubtest::CCalchubHarness;
using monitortest::MonitorFrameTest;

class DKMoney : public MonitorFrameTest {
 protected:
  void SetUp() override {
    MonitorFrameTest::SetUp();
    ASSERT_TRUE(StartFrame());
  }
  void TearDown() override {
    CPluginFuncRight::Instance().SetRightsTable(nullptr);
    MonitorFrameTest::TearDown();
  }
  CIoViewDKMoney* Open() {
    CMPIChildFrame* page = OpenPage(1);
    if (!page) return nullptr;
    m_pPage = page;
    m_pFrame->SendMessage(WM_COMMAND, 33408, 0);
    mftest::Pump();
    CIoViewManager& m = PaneOf(page)->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<CIoViewDKMoney*>(m.GetView(i))) return v;
    return nullptr;
  }
  static void Answer(CIoViewDKMoney* v, float fLong, float fShort, float pLong, float pShort) {
    CMmiRespDKMoney r;
    r.m_eCommType = ECTRespPlugIn;
    r.m_eCommTypePlugIn = ECTPIRespDKMoney;
    r.m_afDKMoney[0] = fLong, r.m_afDKMoney[1] = fShort, r.m_afDKMoney[2] = pLong, r.m_afDKMoney[3] = pShort;
    v->OnVDataPlugInResp(&r);
  }
  std::filesystem::path Save(CWnd* w, const char* name) {
    w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    mftest::Pump();
    const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(out);
    const auto file = out / name;
    EXPECT_TRUE(QtSaveWindowImage(w->m_hWnd, file.u16string().c_str()));
    return file;
  }
  CMPIChildFrame* m_pPage = nullptr;
};

TEST_F(DKMoney, TheViewCommandOpensItAndFiftyPercentFillsHalfTheBarWithTheLabelOnTop) {
  m_pQuotes->Market().RunTo(peers::QuoteMarket::kToday + 36000);  // the morning traded so far
  CIoViewDKMoney* v = Open();
  ASSERT_NE(v, nullptr) << "command 33408 made no long/short money view";
  std::vector<CMerch*> merchs = Merchs(1);
  ASSERT_FALSE(merchs.empty());
  v->OnVDataMerchChanged(merchs[0]->m_iMarketId, merchs[0]->m_StrMerchCode, merchs[0]);
  EXPECT_EQ(v->GetCurrentMerch(), merchs[0]);
  v->MoveWindow(0, 0, 300, 300);
  mftest::Pump();
  Save(v, "dkmoney_default.png");
  // the server's long and short money of the merch, and their shares
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return v->GetValues()[2] + v->GetValues()[3] > 99.f; }, 30000))
      << "no long/short answer came";
  EXPECT_GT(m_pQuotes->RequestCount(1043), 0);
  Save(v, "dkmoney_server.png");

  // from here the server answers half and 40 percent: once the view shows that, the answers
  // to its earlier requests (activation, merch change) are all in and none overwrites the next
  m_pQuotes->SetResponder([](const peers::QuoteRequest& r, std::vector<std::string>& out) {
    if (r.command != 1043) return false;
    const std::string body = peers::QuoteBody().F32(6000.f).F32(4000.f).F32(50.f).F32(40.f).Str();
    out.push_back(peers::QuoteServer::Packet(1043, r.serial, 1, body));
    return true;
  });
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        if (v->GetValues()[2] == 50.f && v->GetValues()[3] == 40.f) return true;
        v->OnVDataForceUpdate();  // asks again: covered while an earlier request is still out
        return false;
      },
      30000));
  Answer(v, 6000.f, 4000.f, 50.f, 40.f);
  EXPECT_FLOAT_EQ(v->GetValues()[2], 50.f);
  const auto file = Save(v, "dkmoney_answer.png");
  const CRect bar = v->GetLongBar();
  ASSERT_GT(bar.Height(), 0);
  const int fill = CIoViewDKMoney::FillHeight(bar.Height(), 50.f);
  EXPECT_EQ(fill, bar.Height() / 2);
  EXPECT_EQ(v->GetLongLabel().bottom, bar.bottom - fill) << "the label stands on the fill's top";

  // the picture: red rows up to the fill's top, background above it
  qtest::RgbaImage img;
  ASSERT_TRUE(qtest::ReadPng(file, &img));
  const int x = bar.CenterPoint().x;
  auto reddish = [&](int y) {
    const uint8_t* p = img.At(x, y);
    return p[0] > 200 && p[1] < 110 && p[2] < 90;
  };
  EXPECT_TRUE(reddish(bar.bottom - 2));
  EXPECT_TRUE(reddish(bar.bottom - fill + 5));
  EXPECT_FALSE(reddish(bar.bottom - fill - 5));

  // the table of fills on a bar of 200 pixels
  struct Case {
    float percent;
    int filled;
    const char16_t* label;
  };
  const Case cases[] = {{50.f, 100, u"50.00%"}, {150.f, 200, u"100.00%"}, {0.f, 2, u"0.00%"}, {0.5f, 2, u"0.50%"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CIoViewDKMoney::FillHeight(200, c.percent), c.filled) << c.percent;
    EXPECT_EQ(CIoViewDKMoney::PercentText(c.percent), CString(c.label)) << c.percent;
  }
  // nearly zero on both sides: all four values drop to zero
  Answer(v, 1e-9f, 0.f, 30.f, 70.f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v->GetValues()[i], 0.f) << i;
}

// The two shares drawn over the bars are the day's bought and sold amounts of
// the market's trades so far (a trade a buy unless at the bid), long on the left.
TEST_F(DKMoney, TheDrawnSharesAreTheDaysBoughtAndSoldAmounts) {
  m_pQuotes->Market().RunTo(peers::QuoteMarket::kToday + 36000);  // 10:00
  CIoViewDKMoney* v = Open();
  ASSERT_NE(v, nullptr);
  std::vector<CMerch*> merchs = Shares(3);
  ASSERT_EQ(merchs.size(), 3u);
  v->MoveWindow(0, 0, 300, 300);
  for (CMerch* merch : merchs) {
    const peers::QuoteMarket& mk = m_pQuotes->Market();
    const peers::SimMerch* sim =
        mk.Find(static_cast<uint16_t>(merch->m_iMarketId), qtstr::ToUtf8(merch->m_StrMerchCode));
    ASSERT_NE(sim, nullptr);
    const truth::OrderFlow flow = truth::OrderFlowOf(mk, sim->index, mk.Now());
    const double all = flow.BuyAmount() + flow.SellAmount();
    ASSERT_GT(all, 0) << sim->code << " has not traded by 10:00";
    const double buys = flow.BuyAmount() / all * 100, sells = flow.SellAmount() / all * 100;
    v->OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrMerchCode, merch);
    std::vector<std::string> shown;
    const bool agreed = CCalchubHarness::PumpUntil(
        [&] {
          qtest::TextRecording recording;
          v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
          std::vector<const qtest::T_ScreenItem*> labels;
          const qtest::ScreenText text = qtest::ReadScreenText(v->m_hWnd);
          for (const qtest::T_ScreenItem& item : text.Items())
            if (item.text.find('%') != std::string::npos) labels.push_back(&item);
          std::sort(labels.begin(), labels.end(), [](auto* a, auto* b) { return a->left < b->left; });
          shown.clear();
          for (const qtest::T_ScreenItem* l : labels) shown.push_back(l->text);
          return shown.size() == 2 && qtest::FigureAgrees(shown[0], buys) && qtest::FigureAgrees(shown[1], sells);
        },
        30000);
    EXPECT_TRUE(agreed) << sim->code << ": shown " << (shown.size() > 0 ? shown[0] : "") << " / "
                        << (shown.size() > 1 ? shown[1] : "") << ", the day's trades " << buys << " % bought, " << sells
                        << " % sold";
  }
}

TEST_F(DKMoney, WithoutRightSixNothingIsAskedAndOnlyTheRightTextIsDrawn) {
  qtest::RefusingRights rights({u"6"});
  CPluginFuncRight::Instance().SetRightsTable(&rights);
  CIoViewDKMoney* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->HasRight());
  EXPECT_EQ(v->GetRightText().Find(u"不具备[插件数据]权限, "), 0);
  v->MoveWindow(0, 0, 300, 300);
  std::vector<CMerch*> merchs = Merchs(2);
  ASSERT_EQ(merchs.size(), 2u);
  const int asked = m_pQuotes->RequestCount(1043);
  v->OnVDataMerchChanged(merchs[1]->m_iMarketId, merchs[1]->m_StrMerchCode, merchs[1]);
  v->OnVDataForceUpdate();
  CCalchubHarness::PumpUntil([] { return false; }, 300);
  EXPECT_EQ(m_pQuotes->RequestCount(1043), asked) << "nothing is asked without right 6";
  const auto file = Save(v, "dkmoney_no_right.png");
  // no bar is painted: no red pixel anywhere
  qtest::RgbaImage img;
  ASSERT_TRUE(qtest::ReadPng(file, &img));
  int red = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.At(x, y);
      red += p[0] > 200 && p[1] < 110 && p[2] < 90;
    }
  EXPECT_EQ(red, 0);
}

}  // namespace
