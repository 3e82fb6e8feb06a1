// The main frame's road to the arbitrage views: installed when the library
// loads, so that the frame hands models to the K-line and trend views and
// selects them in the report.
#include "IoViewKLineArbitrage.h"
#include "IoViewReportArbitrage.h"
#include "IoViewTrendArbitrage.h"
#include "MainFrm.h"

namespace {

struct CArbitrageViewPort : CMainFrame::IArbitrageViewPort {
  bool GetArbitrage(CIoViewBase* pView, CArbitrage& Out) override {
    if (auto* k = dynamic_cast<CIoViewKLineArbitrage*>(pView)) return k->GetCurrentArbitrage(Out);
    if (auto* t = dynamic_cast<CIoViewTrendArbitrage*>(pView)) return t->GetCurrentArbitrage(Out);
    if (auto* r = dynamic_cast<CIoViewReportArbitrage*>(pView))
      if (CArbitrage* a = r->GetSelectedArbitrage()) {
        Out = *a;
        return true;
      }
    return false;
  }
  void SetArbitrage(CIoViewBase* pView, const CArbitrage& Arbitrage) override {
    if (auto* k = dynamic_cast<CIoViewKLineArbitrage*>(pView)) k->SetArbitrage(Arbitrage);
    if (auto* t = dynamic_cast<CIoViewTrendArbitrage*>(pView)) t->SetArbitrage(Arbitrage);
  }
  int SelectArbitrage(CIoViewBase* pReport, const CArbitrage& Arbitrage) override {
    auto* r = dynamic_cast<CIoViewReportArbitrage*>(pReport);
    return r ? r->SelectArbitrage(Arbitrage) : -1;
  }
};

CArbitrageViewPort g_Port;
const bool g_bInstalled = [] {
  CMainFrame::SetArbitrageViewPort(&g_Port);
  return true;
}();

}  // namespace

// Keeps the port's translation unit in every program that links the views.
bool IsArbitrageViewPortInstalled() { return g_bInstalled; }
