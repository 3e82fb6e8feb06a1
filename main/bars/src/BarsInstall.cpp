// Loading the library gives the main frame its keyboard-spirit windows, the
// bound edits their keyboard-spirit host, the frame its status bar and the
// document's alarm centre its way to the status bar.
#include "AlarmCenterHooks.h"
#include "BarAlarmAdapter.h"
#include "KeyBoardDlg.h"
#include "KeyBoardOldDlg.h"
#include "MainFrm.h"
#include "BarsLinks.h"
#include "FrameBars.h"
#include "StatusBarEx.h"

namespace {

CWnd* BarsMakeSpirit(int iWindowKind, CWnd* pTarget, int iKind, const MSG* pMsg, const CRect& rcPlace) {
  if (iWindowKind == 1) {
    auto* dlg = new CKeyBoardOldDlg(iKind, pTarget);
    dlg->SetPlaceRect(rcPlace);
    if (!dlg->Create(CKeyBoardOldDlg::kTemplateId, pTarget)) {
      delete dlg;
      return nullptr;
    }
    return dlg;
  }
  auto* dlg = new CKeyBoardDlg(iKind, pTarget);
  if (pMsg) dlg->SetFirstKey(*pMsg);
  dlg->SetPlaceRect(rcPlace);
  // recorded before it is made: its edit takes the focus while it is made
  CMainFrame* frame = CMainFrame::GetInstance();
  if (frame) frame->AdoptKeySpiritDlg(dlg);
  if (!dlg->Create(CKeyBoardDlg::kTemplateId, pTarget)) {
    if (frame) frame->ForgetKeySpiritDlg(dlg);
    delete dlg;
    return nullptr;
  }
  return dlg;
}

// The main frame as the bound edits' keyboard-spirit host.
class CBarsSpiritHost : public IKeySpiritHost {
 public:
  IKeySpirit* GetOpenKeySpirit() override {
    CMainFrame* f = CMainFrame::GetInstance();
    auto* dlg = f ? dynamic_cast<CKeyBoardDlg*>(f->GetKeySpiritDlg()) : nullptr;
    return dlg && dlg->GetSafeHwnd() ? dlg : nullptr;
  }
  void SetKeySpiritTarget(CWnd* pTarget, int iKind) override {
    if (CMainFrame* f = CMainFrame::GetInstance()) f->SetKeySpiritTarget(pTarget, iKind);
  }
  void ShowKeySpirit(const CRect& rcScreen, LPCTSTR, CWnd* pTarget, int iKind) override {
    CMainFrame* f = CMainFrame::GetInstance();
    if (!f) return;
    T_KeySpiritRequest r;
    r.m_rc = rcScreen;
    r.m_pTarget = pTarget;
    r.m_iKind = iKind;
    f->ShowKeySpiritEx(r);
  }
};

CMainFrame::IStatusBarPort* BarsMakeStatusBar(CMainFrame* pFrame, UINT nId) {
  auto* bar = new CStatusBarEx;
  if (!bar->Create(pFrame, 0x50008200, nId)) {
    delete bar;
    return nullptr;
  }
  return bar;
}

void BarsInstall() {
  static CBarsSpiritHost host;
  CMainFrame::SetKeySpiritMaker(&BarsMakeSpirit);
  CMainFrame::SetStatusBarMaker(&BarsMakeStatusBar);
  SetKeySpiritHost(&host);
  SetAlarmCenterHooks({&CBarAlarmAdapter::Install, &CBarAlarmAdapter::Remove});
  CMainFrame::SetFrameBarsPort(&CFrameBars::Get());
  CMainFrame::SetPageTabBar(&CFrameBars::Get());
}

const bool g_barsInstalled = (BarsInstall(), true);

}  // namespace

// The tests put the library's links back after changing them.
void InstallBarsLinks() { BarsInstall(); }
