// The K-line view in the running terminal: the real main frame and view
// registry, the data centre logged in to the loopback quote server, the
// K-line page opened by the frame's view command, F8 through the frame's key
// path and a period command relayed by the frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "CalchubHarness.h"
#include "ChartCurve.h"
#include "ChartRegion.h"
#include "FaceScheme.h"
#include "GoldenImage.h"
#include "IoViewKLine.h"
#include "IoViewTypes.h"
#include "WinApp.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MerchManager.h"
#include "NodeSequence.h"
#include "QuoteServer.h"
#include "TempInstall.h"
#include "WindowPaint.h"

namespace klineframe {

class KLineFrame : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // the program's own view registry, where the charts library put the view
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    SetWeightMode(2);
    m_pQuotes = std::make_unique<peers::QuoteServer>();
    ASSERT_TRUE(m_pQuotes->Start());
    ASSERT_TRUE(CreateLoggedInFrame(*m_pQuotes));
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    m_pQuotes.reset();
  }
  CIoViewKLine* ActiveKLine() { return dynamic_cast<CIoViewKLine*>(m_pFrame->GetPageActiveIoView(nullptr)); }
  std::unique_ptr<peers::QuoteServer> m_pQuotes;
};

TEST_F(KLineFrame, TheKLinePageOfTheQuotePeerShowsSixHundredBarsAndF8StepsThePeriod) {
  ASSERT_EQ(FindIoViewTypeInfoById(33352)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewKLine));
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33352, u"600010", 0));
  mftest::Pump();
  CIoViewKLine* k = ActiveKLine();
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        mftest::Pump(5);
        T_MerchNodeUserData* p = k->GetMainNode();
        return p && p->m_aKLinesFull.GetSize() >= 600 && p->m_pKLinesShow && p->m_pKLinesShow->GetSize() > 0;
      },
      20000))
      << "sent " << k->m_aSentLog.size() << " node " << (k->GetMainNode() != nullptr) << " merch "
      << (k->GetMainNode() && k->GetMainNode()->m_pMerchNode) << " raw "
      << (k->GetMainNode() ? k->GetMainNode()->m_aKLinesFull.GetSize() : -1) << " ready " << k->IsReadyForRequest()
      << " regions " << (k->m_pRegionMain != nullptr);
  T_MerchNodeUserData* p = k->GetMainNode();
  EXPECT_EQ(p->m_pMerchNode->m_StrMerchCode, CString(u"600010"));
  EXPECT_EQ(p->m_aKLinesFull.GetSize(), 600);
  EXPECT_EQ(p->m_pKLinesShow->GetSize(), 200);
  k->RedrawAll();
  k->UpdateWindow();
  mftest::Pump();
  EXPECT_GT(k->m_pRegionMain->GetAxisYDivides().GetSize(), 2);
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  const auto shot = dir / ("kline_frame_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, shot.u16string().c_str()));

  // F8 through the frame's key path: day -> user minutes -> 1 minute
  MSG m{};
  m.hwnd = k->m_hWnd;
  m.message = WM_KEYDOWN;
  m.wParam = VK_F8;
  AfxPreTranslateMessage(&m);
  mftest::Pump();
  EXPECT_EQ(static_cast<int>(k->GetKLineInterval()), 6);
  AfxPreTranslateMessage(&m);
  mftest::Pump();
  EXPECT_EQ(k->GetKLineInterval(), ENTIMinute);

  // a period command of the frame reaches the view: the week chart
  m_pFrame->SendMessage(WM_COMMAND, 32798, 0);
  mftest::Pump();
  EXPECT_EQ(k->GetKLineInterval(), ENTIWeek);
  EXPECT_EQ(CIoViewKLine::s_iLastPeriodMinutes, 10080);
}

}  // namespace klineframe
