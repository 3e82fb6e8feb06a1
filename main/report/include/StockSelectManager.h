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
  // The one manager; until each is applied once, a user holding right 12
  // gets sort type 0x1 and one holding right 7 select type 0x2000.
  static CStockSelectManager& Instance();

  // The selection commands' road: types (mode 0) and sort plug-ins (mode 1)
  // checked against the user's rights, in the right table's order. 1 set,
  // 0 refused (nothing changes; with bPrompt the first missing right is shown).
  DWORD GetSelectType() const { return m_dwConditionTypes; }
  DWORD GetSortType() const { return m_dwPlugInTypes; }
  int GetSelectMode() const { return m_iSelectKind; }
  int SetSelectType(DWORD dwTypes, bool bPrompt, bool bForce);
  int SetSortType(DWORD dwTypes, bool bPrompt, bool bForce);
  int SetSelectMode(int iMode, bool bPrompt, bool bForce);
  // 1 when the user holds every right the set bits need (0x7FFFF in
  // *piMissing until one is missing).
  static int CheckRights(int iMode, DWORD dwTypes, int* piMissing = nullptr);
  int CheckRightOfMode(int iMode, int& iMissing) const;
  int CheckModeRight(int& iMissing) const { return CheckRightOfMode(m_iSelectKind, iMissing); }
  int HasBaseSelectRight(int& iMissing) const { return CheckRights(0, 0x1, &iMissing); }
  int NotifyListeners();
  // The bits of a selection menu command (35125-35137); 0 and Bits untouched otherwise.
  static int GetSelectTypeByCommand(UINT nCommand, DWORD& dwBits);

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
  // Back to kind 0 with nothing chosen and no rights, the first-use defaults to come again,
  // as a new process has it (listeners stay).
  void Reset();

 private:
  CStockSelectManager() = default;
  void Notify();

  int m_iSelectKind = 0;
  DWORD m_dwConditionTypes = 0;
  DWORD m_dwPlugInTypes = 0;
  std::map<std::pair<int, DWORD>, int> m_mapRights;
  std::vector<CStockSelectTypeChanged*> m_aListeners;
  bool m_bSortDefaulted = false;
  bool m_bSelectDefaulted = false;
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
