/*
 * Loads the saved model from a view's XML element and registers it with the shared arbitrage
 * manager, writing the caller's model only after the read has succeeded.
 */
#include "ArbitrageElement.h"

#include <algorithm>
#include <vector>

#include <tinyxml.h>

#include "Arbitrage.h"

void ReadArbitrageElement(TiXmlElement* pElement, CAbsCenterManager* pCenter, CArbitrage& Out) {
  TiXmlElement* a = pElement ? pElement->FirstChildElement(KArbitrageXmlElement) : nullptr;
  CArbitrage read;
  if (!a || !read.FromXml(a, pCenter)) return;
  Out = read;
  CArbitrageManage* mgr = CArbitrageManage::Instance();
  std::vector<CArbitrage> held;
  mgr->GetArbitrageDatas(held);
  if (std::find(held.begin(), held.end(), read) == held.end()) mgr->AddArbitrage(read);
}
