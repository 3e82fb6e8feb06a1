/*
 * Makes, owns and destroys the bars of the main frame, and serves the frame's requests by passing
 * them to the bar concerned. CreateBars must run first: until then the owned pointers are null,
 * and the methods using them do nothing or take another way. The draw-line bar is the exception,
 * living as a self-deleting window behind CDlgSDBar's static functions.
 */
#include "FrameBars.h"

#include "DlgSDBar.h"
#include "EtcXmlConfig.h"
#include "LeftToolBar.h"
#include "NewCaptionTBWnd.h"
#include "NewTBWnd.h"
#include "ShortCutMenuToolBar.h"
#include "StatusBarEx.h"
#include "MainFrm.h"
#include "PageByName.h"
#include "ReBar.h"

CFrameBars& CFrameBars::Get() {
  static CFrameBars bars;
  return bars;
}

// Only a failure of the main tool bar gives false. The other bars are optional: one whose window
// can't be made is left unset up, and the rest go on.
bool CFrameBars::CreateBars(CMainFrame& frame, CReBar& rebar) {
  m_pToolBar = std::make_unique<CNewTBWnd>(&frame);
  if (!m_pToolBar->Create(&frame)) {
    m_pToolBar.reset();
    return false;
  }
  rebar.AddBar(m_pToolBar.get(), nullptr, nullptr, RBBS_NOGRIPPER);
  REBARBANDINFO band{};
  band.cbSize = sizeof band;
  band.fMask = RBBIM_HEADERSIZE | RBBIM_CHILDSIZE;
  band.cxHeader = 0;
  band.cyMinChild = CNewTBWnd::kHeight;
  band.cyChild = CNewTBWnd::kHeight;
  // Addresses the band by index, so the main tool bar has to be the rebar's first band.
  rebar.GetReBarCtrl().SetBandInfo(0, &band);

  m_pCaption = std::make_unique<CNewCaptionTBWnd>(&frame);
  // it draws nothing: kept under the rebar, whose buttons at the same place keep their clicks
  if (m_pCaption->Create(nullptr, u"funtb", WS_CHILD | WS_VISIBLE, CRect(0, 0, 30, 30), &frame,
                         CNewCaptionTBWnd::kWindowId))
    m_pCaption->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // Lacks WS_VISIBLE, so the two bars made with it stay hidden until ShowControlBar decides.
  const DWORD barStyle = WS_CHILD | CBRS_ALIGN_LEFT | CBRS_BORDER_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
  m_pLeft = std::make_unique<CLeftToolBar>();
  if (m_pLeft->CreateEx(&frame, TBSTYLE_FLAT, barStyle, CRect(0, 0, 0, 0), CLeftToolBar::kWindowId)) {
    m_pLeft->LoadToolBar(704);
    m_pLeft->SetSizes(CSize(223, 7), CSize(1, 1));
    frame.ShowControlBar(m_pLeft.get(), FALSE, FALSE);
  }
  m_pShortCut = std::make_unique<CShortCutMenuToolBar>();
  if (m_pShortCut->CreateEx(&frame, TBSTYLE_FLAT, barStyle, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR)) {
    m_pShortCut->LoadToolBar(CShortCutMenuToolBar::kResourceId);
    // shown unless the setting "ShortCutBar" of the "TBWnd" section is "0"
    CString value;
    // A setting that can't be read counts as shown.
    const bool show = !CEtcXmlConfig::Instance().ReadEtcConfig(u"TBWnd", u"ShortCutBar", nullptr, value) || value != u"0";
    frame.ShowControlBar(m_pShortCut.get(), show ? TRUE : FALSE, FALSE);
  }
  return true;
}

void CFrameBars::DestroyBars(CMainFrame&) {
  // Destroyed through its window, since no pointer here owns it. The others follow in the reverse
  // order of their making.
  if (CDlgSDBar* bar = CDlgSDBar::GetInstance(); bar && bar->GetSafeHwnd()) bar->DestroyWindow();
  m_pShortCut.reset();
  m_pLeft.reset();
  m_pCaption.reset();
  m_pToolBar.reset();
}

bool CFrameBars::HasMainToolBar() { return m_pToolBar && m_pToolBar->GetSafeHwnd(); }

int CFrameBars::OpenPageByName(const CString& StrName, const CString& StrParam, int iReopen, int iExtra) {
  return OpenPgfPageByName(StrName, StrParam, iReopen, iExtra, 0);
}

int CFrameBars::ToggleDrawLineBar() { return CDlgSDBar::ToggleBar(); }
// True only if the bar was visible and has been hidden, so a caller can tell whether anything
// changed.
bool CFrameBars::HideDrawLineBar() {
  CDlgSDBar* bar = CDlgSDBar::GetInstance();
  if (!bar || !bar->GetSafeHwnd() || !bar->IsWindowVisible()) return false;
  bar->ShowWindow(SW_HIDE);
  return true;
}
void CFrameBars::EnableDrawLineButtons() { CDlgSDBar::EnableInstanceButtons(); }

void CFrameBars::SaveToolbarType() {
  if (m_pToolBar) m_pToolBar->SaveToolbarType();
}

void CFrameBars::AddPageTab(const CString& StrName) { CNewCaptionTBWnd::AddPageTab(StrName); }

void CFrameBars::CheckPageButton(const CString& StrName) {
  if (m_pToolBar) m_pToolBar->CheckPageButton(StrName);
}

// True means the id belongs to the bars, even if no status bar was there to show the list. False
// leaves the command to the caller.
bool CFrameBars::RunBarCommand(UINT nId) {
  if (nId == 2304 || nId == 46024) {
    // 条件预警: the status bar's alarm list
    auto* f = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (auto* bar = f ? dynamic_cast<CStatusBarEx*>(&f->GetStatusBar()) : nullptr; bar && bar->GetSafeHwnd())
      bar->ShowAlarmDialog(true);
    return true;
  }
  if (nId != 2308 && nId != 46072) return false;
  // Without the left bar's window the page is opened by name instead.
  if (m_pLeft && m_pLeft->GetSafeHwnd())
    m_pLeft->ShowInMultiStockView();
  else
    OpenPageByName(u"多股同列", CString(), 0, 0);
  return true;
}
