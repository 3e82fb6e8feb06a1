/*
 * Keeps the chosen condition types and plug-in types of the stock selection, checks the user's
 * rights to them and tells listeners when the choice changes. SetSelectType, SetSortType and
 * SetSelectMode check rights first and can show a prompt, while SetSelectKind, SetConditionTypes
 * and SetPlugInTypes store without that check. Notify runs after the new value is stored, so a
 * listener that reads the manager sees the new state. Mode or kind 1 stands for the plug-in types,
 * 0 for the condition types.
 */
#include "StockSelectManager.h"

#include <algorithm>

#include "PluginFuncRight.h"

namespace {

// Ties one bit of a mode's type mask to the right it needs. A bit with no row, such as 0x2000 in
// mode 0, needs none.
struct T_TypeRight {
  int iMode;
  DWORD dwBit;
  int iRight;
};
// checked in this order
constexpr T_TypeRight kTypeRights[] = {
    {0, 0x1, 7},    {0, 0x2, 8},    {0, 0x4, 9},    {0, 0x8, 15},   {0, 0x10, 16},  {0, 0x20, 17}, {0, 0x40, 18},
    {0, 0x80, 19},  {0, 0x100, 20}, {0, 0x200, 21}, {0, 0x400, 22}, {1, 0x1, 12},   {1, 0x2, 13},  {1, 0x4, 14},
};

}  // namespace

// Each access may also set a default: while a mask is 0 and the user has the right to bit 0x1,
// sorting gets 0x1 and selection gets 0x2000. The flags let this happen once, so a choice later
// cleared to 0 stays cleared until Reset.
CStockSelectManager& CStockSelectManager::Instance() {
  static CStockSelectManager manager;
  if (!manager.m_bSortDefaulted && manager.m_dwPlugInTypes == 0 && CheckRights(1, 0x1)) {
    manager.m_bSortDefaulted = true;
    manager.SetSortType(0x1, false, false);
  }
  if (!manager.m_bSelectDefaulted && manager.m_dwConditionTypes == 0 && CheckRights(0, 0x1)) {
    manager.m_bSelectDefaulted = true;
    manager.SetSelectType(0x2000, false, false);
  }
  return manager;
}

// Stops at the first missing right in table order. piMissing gets that right, or 0x7FFFF when none
// is missing; with dwTypes 0 it is not written, so callers set it beforehand.
int CStockSelectManager::CheckRights(int iMode, DWORD dwTypes, int* piMissing) {
  if (dwTypes == 0) return 1;
  if (piMissing) *piMissing = 0x7FFFF;
  for (const T_TypeRight& r : kTypeRights)
    if (r.iMode == iMode && (dwTypes & r.dwBit) && !CPluginFuncRight::Instance().IsUserHasRight(r.iRight, false)) {
      if (piMissing) *piMissing = r.iRight;
      return 0;
    }
  return 1;
}

int CStockSelectManager::CheckRightOfMode(int iMode, int& iMissing) const {
  return CheckRights(iMode, iMode == 1 ? m_dwPlugInTypes : m_dwConditionTypes, &iMissing);
}

int CStockSelectManager::SetSelectType(DWORD dwTypes, bool bPrompt, bool bForce) {
  // Values from 0x50000 up keep only their low eight bits and get 0x30000 instead: 0x50012 becomes
  // 0x30012.
  if (dwTypes >= 0x50000) dwTypes = (dwTypes & 0xFF) | 0x30000;
  int missing = 0;
  if (!CheckRights(0, dwTypes, &missing)) {
    if (bPrompt) ShowRightPrompt(missing);
    return 0;
  }
  if (bForce || dwTypes != m_dwConditionTypes) {
    m_dwConditionTypes = dwTypes;
    Notify();
  }
  return 1;
}

int CStockSelectManager::SetSortType(DWORD dwTypes, bool bPrompt, bool bForce) {
  int missing = 0;
  if (!CheckRights(1, dwTypes, &missing)) {
    if (bPrompt) ShowRightPrompt(missing);
    return 0;
  }
  if (bForce || dwTypes != m_dwPlugInTypes) {
    m_dwPlugInTypes = dwTypes;
    Notify();
  }
  return 1;
}

int CStockSelectManager::SetSelectMode(int iMode, bool bPrompt, bool bForce) {
  if (iMode < 0 || iMode > 1) iMode = 0;
  int missing = 0;
  if (!CheckRightOfMode(iMode, missing)) {
    if (bPrompt) ShowRightPrompt(missing);
    return 0;
  }
  // The old kind is kept before it is corrected, so a stored value of -1 differs from either mode
  // and the change is announced.
  const int before = m_iSelectKind;
  if (m_iSelectKind < 0 || m_iSelectKind > 1) m_iSelectKind = 0;
  if (bForce || iMode != before) {
    m_iSelectKind = iMode;
    Notify();
  }
  return 1;
}

int CStockSelectManager::NotifyListeners() {
  Notify();
  return static_cast<int>(m_aListeners.size());
}

int CStockSelectManager::GetSelectTypeByCommand(UINT nCommand, DWORD& dwBits) {
  static const std::map<UINT, DWORD> s_commands = {
      {35125, 0x8},     {35126, 0x10},  {35127, 0x20},   {35128, 0x40},   {35129, 0x80},
      {35130, 0x10000}, {35131, 0x8000}, {35132, 0x800}, {35133, 0x400},  {35134, 0x1000},
      {35135, 0x4000},  {35136, 0x2000}, {35137, 0x200},
  };
  auto it = s_commands.find(nCommand);
  if (it == s_commands.end()) return 0;
  dwBits = it->second;
  return 1;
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

// Uses the rights registered through SetTypeRight, not the fixed table above. Bits without an
// entry are allowed, and the loop ends when the shift has pushed the bit out of the DWORD.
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

// Listeners stay registered and are not told. With the flags cleared, the next Instance call can
// set the defaults again.
void CStockSelectManager::Reset() {
  m_iSelectKind = 0;
  m_dwConditionTypes = m_dwPlugInTypes = 0;
  m_mapRights.clear();
  m_bSortDefaulted = m_bSelectDefaulted = false;
}

void CStockSelectManager::Notify() {
  // a listener may go while it is told
  const std::vector<CStockSelectTypeChanged*> listeners = m_aListeners;
  // The loop runs over a copy while membership is checked in the live list: a listener removed by
  // an earlier callback is skipped, and one added during the round waits for the next.
  for (CStockSelectTypeChanged* l : listeners)
    if (std::find(m_aListeners.begin(), m_aListeners.end(), l) != m_aListeners.end()) l->OnStockSelectTypeChanged();
}
