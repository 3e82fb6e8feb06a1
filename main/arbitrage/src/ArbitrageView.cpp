// The frame's roads of the arbitrage views.
#include "ArbitrageView.h"

#include "MainFrm.h"

namespace {
CMainFrame* ArbitrageFrame() { return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); }
}  // namespace

bool ShowArbitrageReportFor(const CArbitrage& Arbitrage, CIoViewBase* pView) {
  CMainFrame* f = ArbitrageFrame();
  return f && f->ShowArbitrageReport(Arbitrage, pView);
}

void SwitchArbitrageViewFor(const CArbitrage& Arbitrage, CIoViewBase* pView) {
  if (CMainFrame* f = ArbitrageFrame()) f->SwitchArbitrageView(Arbitrage, pView);
}
