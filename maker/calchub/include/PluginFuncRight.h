// The signed-in user's feature rights, read from the sign-on rights table.
#pragma once

#include "afxbase.h"

namespace auth {
class IRightsTable;
}

enum E_FuncRight : int32_t {
  EFRNone = 0,
  EFRPlugIn = 6,
  EFRLevel2 = 11,
  EFRArbitrage = 318,
  EFRIndexSelect = 321,
};

// What 0x649 carries (freed with CalchubFree).
struct T_MissingRight {
  int32_t m_iRight = 0;
  CString m_StrName;
  CString m_StrPageUrl;  // a page to show instead of the tip
  CString m_StrTipUrl;   // the tip page
  CString m_StrMessage;  // a text shown instead of any page
};

class CPluginFuncRight {
 public:
  static CPluginFuncRight& Instance();

  // The table the answers fill; null (offline, or before the sign-on) holds
  // every right. The table is not owned.
  void SetRightsTable(auth::IRightsTable* pTable) { m_pTable = pTable; }
  auth::IRightsTable* GetRightsTable() const { return m_pTable; }

  // Held unless the table refuses it (state 1 or 2); with bPrompt a refused
  // right is announced to the tip window (0x649).
  bool IsUserHasRight(int iRight, bool bPrompt = false, bool bFlag = false);
  bool IsUserHasRight(const CString& StrRight, bool bPrompt = false, bool bFlag = false);
  CString GetUserRightName(int iRight);
  int GetUserRightCode(const CString& StrName);
  void ShowPromptDialog(int iRight);
  void SetShowTipWnd(HWND hWnd, int iFlag = 1);
  void Clear();
  // Asks the tip window (0x64C, the indicator's name) whether an indicator
  // may be used; held without a window.
  bool AskIndexRight(const CString& StrIndexName);
  bool IsUserHasSaneIndexRight(int iFlag = 0);
  CString GetSaneIndexShowName();

 private:
  CPluginFuncRight() = default;
  bool Held(const CString& StrCode) const;

  HWND m_hTipWnd = nullptr;
  auth::IRightsTable* m_pTable = nullptr;
};
