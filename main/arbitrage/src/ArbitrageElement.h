// The arbitrage model of an arbitrage view's page element.
#pragma once

class CAbsCenterManager;
class CArbitrage;
class TiXmlElement;

// Reads the "Arbitrage" child of the view's element into Out (unchanged when
// there is none or it cannot be read) and gives the manager the model when it
// does not hold it already (a page read twice adds it once).
void ReadArbitrageElement(TiXmlElement* pElement, CAbsCenterManager* pCenter, CArbitrage& Out);
