// The frame's roads of the arbitrage views.
#include "ArbitrageView.h"

#include "AbsCenterManager.h"
#include "Breed.h"
#include "MainFrm.h"
#include "Market.h"
#include "MerchManager.h"

namespace {
CMainFrame* ArbitrageFrame() { return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); }
}  // namespace

bool ShowArbitrageReportFor(const CArbitrage& Arbitrage, CIoViewBase* pView) {
  CMainFrame* f = ArbitrageFrame();
  return f && f->ShowArbitrageReport(Arbitrage, pView);
}

// Scans breeds, then their markets, then each market's merchs, skipping null entries, and returns
// the first merch that is not pNot. A null pNot simply yields the first merch found; null comes
// back without a centre or when nothing qualifies.
CMerch* AnyOtherMerch(CAbsCenterManager* c, CMerch* pNot) {
  if (!c) return nullptr;
  const CMerchManager& mm = c->GetMerchManager();
  for (INT_PTR b = 0; b < mm.m_BreedListPtr.GetSize(); ++b)
    for (INT_PTR k = 0; mm.m_BreedListPtr[b] && k < mm.m_BreedListPtr[b]->m_MarketListPtr.GetSize(); ++k) {
      CMarket* market = mm.m_BreedListPtr[b]->m_MarketListPtr[k];
      for (INT_PTR i = 0; market && i < market->m_MerchsPtr.GetSize(); ++i)
        if (market->m_MerchsPtr[i] && market->m_MerchsPtr[i] != pNot) return market->m_MerchsPtr[i];
    }
  return nullptr;
}

// Detach gives the menu handle to the caller, so the local CMenu's destructor does not destroy the
// popup on return. The caller has to attach it to a menu or destroy it.
HMENU MakeArbitragePopup(std::initializer_list<std::pair<UINT, const char16_t*>> items) {
  CMenu m;
  m.CreatePopupMenu();
  for (auto& [id, text] : items) AppendArbitrageMenuItem(m, id, text);
  return m.Detach();
}

void SwitchArbitrageViewFor(const CArbitrage& Arbitrage, CIoViewBase* pView) {
  if (CMainFrame* f = ArbitrageFrame()) f->SwitchArbitrageView(Arbitrage, pView);
}
