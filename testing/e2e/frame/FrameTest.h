// What the whole-terminal frame cases share: the main frame logged in to the
// loopback quote server (the exchange layout, run to a moment of the morning)
// with the program's own views in the registry, the shipped pages laid into
// the installation and the user's pages opened, and the steps the cases take
// on it (waits that turn the frame's pump, the active page's views, the tool
// bar's buttons, pictures). A case's fixture names what its start needs.
#pragma once

#include <filesystem>
#include <functional>

#include "FaceScheme.h"
#include "FormulaLib.h"
#include "IoViewChart.h"
#include "IoViewReport.h"
#include "IoViewTypes.h"
#include "MainFrameTestSupport.h"
#include "MPIChildFrame.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "WindowPaint.h"

namespace e2eframe {

// How a case's frame starts.
struct T_FrameStart {
  int iSecondsAfterOpen = 3600;    // the market run to 9:30 and this much on (10:30)
  bool bShippedPages = true;       // the shipped pages (.pgf) laid into the installation's workspace
  bool bShippedWorkspace = false;  // with the shipped workspace (.wsp)
  bool bUserPages = true;          // the user's pages opened, as after the log-in
  bool bFreshFormulas = false;     // the formula library made anew, and deleted at the end
};

class CFrameTest : public mftest::MainFrameTest {
 protected:
  explicit CFrameTest(T_FrameStart Start = {}) : m_Start(Start) {}

  void SetUp() override {
    namespace fs = std::filesystem;
    MainFrameTest::SetUp();
    CPgfManager::DestroyInstance();
    if (m_Start.bShippedPages) {
      fs::create_directories(InstallDir() / "workspace");
      for (const auto& e : fs::directory_iterator(qtest::SourceDir() / "resources/workspace"))
        if (e.path().extension() == ".pgf" || (m_Start.bShippedWorkspace && e.path().extension() == ".wsp"))
          fs::copy_file(e.path(), InstallDir() / "workspace" / e.path().filename(), fs::copy_options::overwrite_existing);
    }
    OnInstalled();
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);  // the program's own views
    if (m_Start.bFreshFormulas) {
      CFormulaLib::DelInstance();
      CFormulaLib::instance();
    }
    m_Quotes.Market().RunTo(peers::QuoteMarket::kToday + 34200 + m_Start.iSecondsAfterOpen);
    ASSERT_TRUE(m_Quotes.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_Quotes));
    if (m_Start.bUserPages) {
      ASSERT_NE(m_pFrame->StartUserPages(m_pHarness->Center().GetUserName()), nullptr);
    }
    mftest::Pump();
  }

  void TearDown() override {
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    CPgfManager::DestroyInstance();
    OnFrameGone();
    if (m_Start.bFreshFormulas) CFormulaLib::DelInstance();
    MainFrameTest::TearDown();
  }
  // The installation laid out, before the views, the market and the log-in.
  virtual void OnInstalled() {}
  // After the frame and the page manager went, before the data centre goes.
  virtual void OnFrameGone() {}

  // The exit's saving (without its questions), the frame gone, and a new
  // frame opening the user's pages again, as at the next start.
  void Restart() {
    const CString user = m_pHarness->Center().GetUserName();  // the log-out forgets it
    m_pFrame->SetExitQuestion([] { return 1; });
    m_pFrame->SetOfflineOffer([] { return false; });
    m_pFrame->PrepareExit();
    mftest::Pump();
    m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    CPgfManager::DestroyInstance();
    ASSERT_TRUE(CreateFrame());
    m_pHarness->Center().SetMainWnd(m_pFrame->m_hWnd);
    ASSERT_NE(m_pFrame->StartUserPages(user), nullptr);
    mftest::Pump();
  }

  // The condition, looked at while the frame's pump turns, within 30 s.
  bool WaitFor(const std::function<bool()>& f) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          return f();
        },
        30000);
  }

  // The merch of the data centre's tree, null when there is none.
  CMerch* FindMerch(const char16_t* pszCode, int iMarketId) {
    CMerch* m = nullptr;
    return m_pHarness->Center().GetMerchManager().FindMerch(pszCode, iMarketId, m) ? m : nullptr;
  }
  // The newest view of class T on the active page.
  template <class T>
  T* OnActivePage() {
    const CArray<CIoViewBase*>& views = m_pFrame->GetIoViews();
    for (INT_PTR i = views.GetSize() - 1; i >= 0; --i)
      if (auto* v = dynamic_cast<T*>(views[i]); v && v->GetParentChildFrame() == m_pFrame->GetActiveChildFrame())
        return v;
    return nullptr;
  }
  CString ActivePage() {
    CMPIChildFrame* f = m_pFrame->GetActiveChildFrame();
    return f ? f->GetPgfName() : CString(u"-");
  }
  // The report of the default page, with a merch chosen as a click on its row
  // chooses it; null without a report.
  CIoViewBase* ChooseInReport(CMerch* pMerch) {
    CIoViewBase* report = m_pFrame->FindReportView(true);
    if (!report) return nullptr;
    // after the report's own first choice (its first row, once its rows came)
    WaitFor([&] { return report->GetIoViewMerch() != nullptr; });
    report->ActivateIoView(CString());
    if (auto* r = dynamic_cast<CIoViewReport*>(report)) r->SelectMerchRow(pMerch);
    m_pFrame->OnViewMerchChanged(report, pMerch, nullptr);
    mftest::Pump();
    return report;
  }
  // Whether the chart's main merch is the code.
  static bool Shows(CIoViewChart* pChart, const CString& StrCode) {
    T_MerchNodeUserData* p = pChart ? pChart->GetMainNode() : nullptr;
    return p && p->m_pMerchNode && p->m_pMerchNode->m_StrMerchCode == StrCode;
  }
  // A tool-bar button clicked on the bar itself.
  void Click(UINT nId) {
    CToolBar& bar = m_pFrame->GetTopToolBar();
    CRect rc;
    bar.GetItemRect(bar.CommandToIndex(nId), &rc);
    const LPARAM at = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    bar.SendMessage(WM_LBUTTONUP, 0, at);
    mftest::Pump();
  }
  // A picture's path in the build's test-pictures folder.
  static std::filesystem::path Picture(const char* pszName) {
    const std::filesystem::path pictures = qtest::ProgramDir().parent_path() / "test-pictures";
    std::filesystem::create_directories(pictures);
    return pictures / pszName;
  }

  // The whole frame drawn again and its picture saved under the name; true when saved.
  bool SaveFramePicture(const char* pszName) {
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    mftest::Pump();
    return QtSaveWindowImage(m_pFrame->m_hWnd, Picture(pszName).u16string().c_str());
  }

  peers::QuoteServer m_Quotes{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange};
  const T_FrameStart m_Start;
};

}  // namespace e2eframe
