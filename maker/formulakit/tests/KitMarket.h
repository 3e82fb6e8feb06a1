// A small market in a real data centre (made on the test's thread, not
// logged in): two markets with invented merchs, each with a quote to set.
#pragma once

#include "AbsCenterManager.h"
#include "Breed.h"
#include "CalchubHarness.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "RealtimePrice.h"

#include <memory>
#include <vector>

namespace kitmarket {

// Builds one breed with two markets and two merchs in each, gives it to the center's merch
// manager, and keeps plain pointers to the merchs for the tests.
class CKitMarket {
 public:
  CKitMarket() {
    auto* breed = new CBreed;
    breed->m_iBreedId = 7;
    for (int id : {100, 200}) {
      auto* market = new CMarket(*breed);
      market->m_MarketInfo.m_iMarketId = id;
      market->m_MarketInfo.m_StrCnName = id == 100 ? u"甲市" : u"乙市";
      breed->AddMarket(market);
    }
    const struct {
      int market;
      const char16_t *code, *name;
    } kMerchs[] = {{100, u"600101", u"Halvor"},
                   {100, u"600102", u"Ormand"},
                   {200, u"000201", u"Quillby"},
                   {200, u"000202", u"Marrow"}};
    for (const auto& m : kMerchs) {
      long index = -1;
      CMarket* market = nullptr;
      // The markets must be in the breed before this lookup; a row with an id not made above would
      // find no market to add to.
      breed->FindMarket(m.market, index, market);
      CMerchInfo info;
      info.m_iMarketId = m.market;
      info.m_StrMerchCode = m.code;
      info.m_StrMerchName = m.name;
      info.m_iSaveDec = 2;
      market->AddMerch(info);
    }
    Center().GetMerchManager().AddBreed(breed);
    // Looks the merchs up in the manager after the breed is in, in table order, so Merch(0) is
    // 600101 and Merch(3) is 000202.
    for (const auto& m : kMerchs) {
      CMerch* merch = nullptr;
      Center().GetMerchManager().FindMerch(m.code, m.market, merch);
      m_aMerchs.push_back(merch);
    }
  }
  CAbsCenterManager& Center() { return m_harness.Center(); }
  calchubtest::CCalchubHarness& Harness() { return m_harness; }
  // i runs from 0 to 3 and is not checked.
  CMerch* Merch(int i) { return m_aMerchs[static_cast<size_t>(i)]; }
  // The merch's quote (made on first use).
  CRealtimePrice& Quote(int i) {
    CMerch* m = Merch(i);
    // The quote is stored on the merch, so later calls return the same object.
    if (!m->m_pRealtimePrice) {
      m->m_pRealtimePrice = new CRealtimePrice;
      m->m_pRealtimePrice->m_iMarketId = m->m_iMarketId;
      m->m_pRealtimePrice->m_StrMerchCode = m->m_StrMerchCode;
    }
    return *m->m_pRealtimePrice;
  }

 private:
  calchubtest::CCalchubHarness m_harness;
  std::vector<CMerch*> m_aMerchs;
};

}  // namespace kitmarket
