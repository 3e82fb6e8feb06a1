// What the view-framework tests share: a main frame that is the framework's
// host (and records what the views ask of it), a document and the page
// template, two placeholder data views registered as view types, the real
// data centre, and the face scheme in a temporary installation.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AbsCenterManager.h"
#include "BiSplitterWnd.h"
#include "CalchubHarness.h"
#include "FaceScheme.h"
#include "IoViewBase.h"
#include "IoViewManager.h"
#include "IoViewObject.h"
#include "MPIChildFrame.h"
#include "MPIDocTemplate.h"
#include "MmiReqQuote.h"
#include "QintorView.h"
#include "QuoteServer.h"
#include "SkinManager.h"
#include "TabSplitWnd.h"
#include "TempInstall.h"
#include "ViewFrameHost.h"
#include "ViewFrameTestIds.h"
#include "UiPump.h"

namespace vftest {

inline void Pump(int rounds = 300) { qtest::PumpMessages(rounds); }

// A data view of its own for the tests: shows its name on its colour, asks
// for the realtime price of its merch, and counts what it is told.
class CPlaceView : public CIoViewBase {
  DECLARE_DYNCREATE(CPlaceView)

 public:
  COLORREF m_clrFill = RGB(32, 40, 56);
  int m_iForceUpdates = 0, m_iSent = 0, m_iPriceUpdates = 0;
  uint64_t m_uiLastSentAt = 0;
  bool m_bForce = false;

  void OnVDataMerchChanged(int iMarketId, const CString& StrCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override { return CommonFromXml(pElement); }
  CString ToXml() override {
    TiXmlElement e = StartXml();
    return FinishXml(e);
  }
  CString GetDefaultXml() override { return ToXml(); }
  void UpdateFrameTitle() override {}
  void RequestViewData() override;
  void OnVDataForceUpdate() override {
    ++m_iForceUpdates;
    RequestViewData();
  }
  void OnVDataRealtimePriceUpdate(CMerch*) override { ++m_iPriceUpdates; }

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// A second type, the "report" of the tests (its registry row marks a report).
class CPlaceReport : public CPlaceView {
  DECLARE_DYNCREATE(CPlaceReport)
};

// The main frame: an MDI frame and the framework's host.
class CDeskFrame : public CMDIFrameWnd, public CViewFrameHost {
  DECLARE_DYNCREATE(CDeskFrame)

 public:
  CAbsCenterManager* m_pCenter = nullptr;
  int m_iNextNumber = 100;
  std::vector<CMerch*> changed;  // ChangeGroupMerch, in order
  int m_iNotified = 0;
  std::vector<CIoViewBase*> views;
  std::vector<CQintorView*> panes;
  CView* m_pLastActive = nullptr;
  CQintorView* m_pF9 = nullptr;
  CString m_StrWeightPath;

  CString GetWeightFilePath(int, const CString&) override { return m_StrWeightPath; }

  CMDIFrameWnd* GetMDIFrame() override { return m_hWnd ? this : nullptr; }
  CAbsCenterManager* GetDocCenterManager() override { return m_pCenter; }
  int TakeViewNumber() override { return m_iNextNumber++; }
  void AddIoView(CIoViewBase* p) override {
    if (std::find(views.begin(), views.end(), p) == views.end()) views.push_back(p);
  }
  void RemoveIoView(CIoViewBase* p) override { std::erase(views, p); }
  void ChangeGroupMerch(CIoViewBase* pView, CMerch* pMerch) override;
  void NotifyViewMerchChanged(CIoViewBase*, CMerch*, int) override { ++m_iNotified; }
  void AddQintorView(CQintorView* p) override { panes.push_back(p); }
  void RemoveQintorView(CQintorView* p) override { std::erase(panes, p); }
  void GetQintorViews(CArray<CQintorView*>& a) override {
    a.RemoveAll();
    for (CQintorView* p : panes) a.Add(p);
  }
  CView* GetLastActiveIoView() override { return m_pLastActive; }
  void SetLastActiveIoView(CView* p) override { m_pLastActive = p; }
  int GetFreeGroupId() override { return 7; }
  // The F9 toggle as the main frame drives it: through the pane's splitter.
  BOOL SetF9MaxView(CQintorView* pView) override;
  // The top tool bar and the pages the view managers' top bars opened.
  bool m_bToolBar = true;
  std::vector<CString> pages;
  bool HasMainToolBar() override { return m_bToolBar; }
  void OpenPgfPageByName(const CString& StrName) override { pages.push_back(StrName); }
  // A view of a command made in a manager, as the main frame makes it (null when unset).
  std::function<CIoViewBase*(int iCommandId, CIoViewManager* pManager)> m_fnCreateView;
  CIoViewBase* CreateIoView(int iCommandId, BOOL, CIoViewManager* pManager) override {
    return m_fnCreateView ? m_fnCreateView(iCommandId, pManager) : nullptr;
  }
};

class ViewFrameTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A hidden page frame made by the template, shown in the desk.
  CMPIChildFrame* OpenPage();
  // A page pane directly in the frame, with the given views (one per tab name).
  CQintorView* PaneWithViews(CMPIChildFrame* pFrame, const std::vector<CString>& aTabs);
  CPlaceView* AddView(CQintorView* pPane, const CString& StrTab, CRuntimeClass* pClass = nullptr);
  CMerch* Merch(int iMarket, const char16_t* pszCode);
  // The data centre logged in to the quote server, the stand-in taking its service messages.
  void LogIn(peers::QuoteServer& server, calchubtest::CFrameStandIn& frame);

  std::unique_ptr<CWinApp> m_pApp;
  std::unique_ptr<CFaceScheme> m_pScheme;
  std::unique_ptr<calchubtest::CCalchubHarness> m_pHarness;
  CDeskFrame* m_pDesk = nullptr;
  CMPIDocTemplate* m_pTemplate = nullptr;
  CDocument* m_pDoc = nullptr;
};

// "DualSplitWnd"/"QintorView" tree of a frame's layout, e.g.
// "S(V,S(V,V))", with the control ids: "S#59648(V#0,V#1)".
std::string Tree(CWnd* pWnd, bool bIds = false);

}  // namespace vftest
