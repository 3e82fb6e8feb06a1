#include "StockSelectManager.h"

#include <algorithm>

#include "PluginFuncRight.h"

CStockSelectManager& CStockSelectManager::Instance() {
  static CStockSelectManager manager;
  return manager;
}

void CStockSelectManager::SetSelectKind(int iKind) {
  if (iKind != 0 && iKind != 1) return;
  if (iKind == m_iSelectKind) return;
  m_iSelectKind = iKind;
  Notify();
}

void CStockSelectManager::SetConditionTypes(DWORD dwTypes) {
  if (dwTypes == m_dwConditionTypes) return;
  m_dwConditionTypes = dwTypes;
  Notify();
}

void CStockSelectManager::SetPlugInTypes(DWORD dwTypes) {
  dwTypes &= 0x7;
  if (dwTypes == m_dwPlugInTypes) return;
  m_dwPlugInTypes = dwTypes;
  Notify();
}

void CStockSelectManager::SetTypeRight(int iKind, DWORD dwTypeBit, int iRight) {
  m_mapRights[{iKind, dwTypeBit}] = iRight;
}

bool CStockSelectManager::CheckSelectRight(int& iMissingRight) const {
  const DWORD chosen = m_iSelectKind == 1 ? m_dwPlugInTypes : m_dwConditionTypes;
  for (DWORD bit = 1; bit; bit <<= 1) {
    if (!(chosen & bit)) continue;
    auto it = m_mapRights.find({m_iSelectKind, bit});
    if (it == m_mapRights.end()) continue;
    if (!CPluginFuncRight::Instance().IsUserHasRight(it->second)) {
      iMissingRight = it->second;
      return false;
    }
  }
  return true;
}

void CStockSelectManager::ShowRightPrompt(int iRight) { CPluginFuncRight::Instance().ShowPromptDialog(iRight); }

void CStockSelectManager::AddListener(CStockSelectTypeChanged* pListener) {
  if (pListener && std::find(m_aListeners.begin(), m_aListeners.end(), pListener) == m_aListeners.end())
    m_aListeners.push_back(pListener);
}

void CStockSelectManager::RemoveListener(CStockSelectTypeChanged* pListener) {
  m_aListeners.erase(std::remove(m_aListeners.begin(), m_aListeners.end(), pListener), m_aListeners.end());
}

void CStockSelectManager::Reset() {
  m_iSelectKind = 0;
  m_dwConditionTypes = m_dwPlugInTypes = 0;
  m_mapRights.clear();
}

void CStockSelectManager::Notify() {
  // a listener may go while it is told
  const std::vector<CStockSelectTypeChanged*> listeners = m_aListeners;
  for (CStockSelectTypeChanged* l : listeners)
    if (std::find(m_aListeners.begin(), m_aListeners.end(), l) != m_aListeners.end()) l->OnStockSelectTypeChanged();
}
