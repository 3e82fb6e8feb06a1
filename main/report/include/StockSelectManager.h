// The stock selection the selection-result reports follow: its kind (0
// condition selection, 1 plug-in sort selection), the chosen types of each
// kind, the feature rights they need, and the listeners told of a change.
//
// UI thread only.
#pragma once

#include <map>
#include <vector>

#include "WinDef.h"

class CStockSelectTypeChanged;

class CStockSelectManager {
 public:
  static CStockSelectManager& Instance();

  int GetSelectKind() const { return m_iSelectKind; }
  DWORD GetConditionTypes() const { return m_dwConditionTypes; }
  DWORD GetPlugInTypes() const { return m_dwPlugInTypes; }
  // Each notifies the listeners when it changes something.
  void SetSelectKind(int iKind);
  void SetConditionTypes(DWORD dwTypes);
  void SetPlugInTypes(DWORD dwTypes);

  // The feature right a type bit of a kind needs (none by default).
  void SetTypeRight(int iKind, DWORD dwTypeBit, int iRight);
  // True when the user holds every right the current kind's chosen types
  // need (also when none is chosen); else false with the first missing one.
  bool CheckSelectRight(int& iMissingRight) const;
  void ShowRightPrompt(int iRight);

  void AddListener(CStockSelectTypeChanged* pListener);
  void RemoveListener(CStockSelectTypeChanged* pListener);
  // Back to kind 0 with nothing chosen and no rights (listeners stay).
  void Reset();

 private:
  CStockSelectManager() = default;
  void Notify();

  int m_iSelectKind = 0;
  DWORD m_dwConditionTypes = 0;
  DWORD m_dwPlugInTypes = 0;
  std::map<std::pair<int, DWORD>, int> m_mapRights;
  std::vector<CStockSelectTypeChanged*> m_aListeners;
};

// Registers with the manager while it lives.
class CStockSelectTypeChanged {
 public:
  CStockSelectTypeChanged() { CStockSelectManager::Instance().AddListener(this); }
  virtual ~CStockSelectTypeChanged() { CStockSelectManager::Instance().RemoveListener(this); }
  CStockSelectTypeChanged(const CStockSelectTypeChanged&) = delete;
  CStockSelectTypeChanged& operator=(const CStockSelectTypeChanged&) = delete;
  virtual void OnStockSelectTypeChanged() = 0;
};
