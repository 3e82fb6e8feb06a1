// What the main-frame tests share: the application with its document and
// the real data centre, a view-type table of test views named after the view
// families, the page template, and the main frame itself created offscreen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CalchubHarness.h"
#include "FaceScheme.h"
#include "IoViewBase.h"
#include "IoViewManager.h"
#include "MPIChildFrame.h"
#include "MPIDocTemplate.h"
#include "MainFrm.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "QintorView.h"
#include "TempInstall.h"

namespace mftest {

void Pump(int rounds = 300);

// Opens the pop-up menu from the window as a person would (its owner updates
// the items as it comes up) and answers the state (MF_CHECKED, MF_GRAYED...)
// each item of the menu shows while it is open, by command; then closes it.
std::map<UINT, UINT> ItemStatesWhileOpen(CWnd* pOwner, HMENU hPopup);

// The item ids of every pop-up menu that comes up in the window's menu loop
// while Act runs; each loop is ended at its first idle.
std::vector<UINT> MenuIdsShown(CWnd* pWnd, const std::function<void()>& Act);

// A data view that records the commands it is sent and the merchs it is given.
class CTestView : public CIoViewBase {
  DECLARE_DYNCREATE(CTestView)

 public:
  std::vector<UINT> commands;
  std::vector<CMerch*> merchs;
  int refreshes = 0;
  bool listView = false;

  void OnVDataMerchChanged(int iMarketId, const CString& StrCode, CMerch* pMerch) override {
    m_pMerchXml = pMerch;
    merchs.push_back(pMerch);
  }
  bool FromXml(TiXmlElement* pElement) override { return CommonFromXml(pElement); }
  CString ToXml() override {
    TiXmlElement e = StartXml();
    return FinishXml(e);
  }
  CString GetDefaultXml() override { return ToXml(); }
  void UpdateFrameTitle() override {}
  void RefreshOrMarkPending() override { ++refreshes; }
  bool HandlesNavigationKeys() override { return listView; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
};

// Views named after the families the frame tells apart by class.
class CIoViewChart : public CTestView {
  DECLARE_DYNCREATE(CIoViewChart)
};
class CIoViewTrend : public CIoViewChart {
  DECLARE_DYNCREATE(CIoViewTrend)
};
class CIoViewKLine : public CIoViewChart {
  DECLARE_DYNCREATE(CIoViewKLine)
};
class CIoViewReport : public CTestView {
  DECLARE_DYNCREATE(CIoViewReport)

 public:
  std::vector<int> tabClasses;  // the tab classes it was switched to
  bool SelectTabClass(int iClassId) override {
    tabClasses.push_back(iClassId);
    return true;
  }
};
class CIoViewDetail : public CTestView {
  DECLARE_DYNCREATE(CIoViewDetail)
};

class MainFrameTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The frame created as the program creates it; false when creation failed.
  bool CreateFrame();
  // The frame over the data centre logged in to a loopback quote server (through
  // the proxy `via`, none by default), as the program's log-in leaves it; false
  // on a failure.
  bool CreateLoggedInFrame(peers::QuoteServer& Quotes, const CProxyInfo& via = CProxyInfo());
  // A page (child frame) with one pane of the given link group.
  CMPIChildFrame* OpenPage(int iGroupId = 1);
  CQintorView* PaneOf(CMPIChildFrame* pFrame);
  // A view of a class in a pane, with a relative id and bound ids.
  CTestView* AddView(CQintorView* pPane, CRuntimeClass* pClass, const CString& StrTab = u"视图");
  // A pane split off an existing one (below), with its own group.
  CQintorView* SplitPane(CQintorView* pPane, int iGroupId);
  // The last view of class T in the pane (nullptr: none, or no pane).
  template <class T>
  static T* LastViewIn(CQintorView* pPane) {
    T* v = nullptr;
    if (!pPane) return v;
    CIoViewManager& m = pPane->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* t = dynamic_cast<T*>(m.GetView(i))) v = t;
    return v;
  }
  // The frame's view command sent, then the last view of class T in the page's pane.
  template <class T>
  T* ViewOfCommand(CMPIChildFrame* pPage, UINT cmd) {
    m_pFrame->SendMessage(WM_COMMAND, cmd, 0);
    Pump();
    return LastViewIn<T>(PaneOf(pPage));
  }

  std::unique_ptr<calchubtest::CCalchubHarness> m_pHarness;
  std::unique_ptr<calchubtest::CFrameStandIn> m_pLogInStandIn;  // the log-in window's part
  std::unique_ptr<CQintorApp> m_pApp;
  std::unique_ptr<CFaceScheme> m_pScheme;
  CQintorDoc* m_pDoc = nullptr;
  CMainFrame* m_pFrame = nullptr;
  CMPIDocTemplate* m_pTemplate = nullptr;
  CDocument* m_pPageDoc = nullptr;
};

}  // namespace mftest
