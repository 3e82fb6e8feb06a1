// The signed-in user's feature rights.
#pragma once

#include "afxbase.h"

// The underlying type is fixed, so a code without an enumerator can still be held, and the
// enumerators convert to the int parameters below.
enum E_FuncRight : int32_t {
  EFRNone = 0,
  EFRPlugIn = 6,
  EFRLevel2 = 11,
  EFRArbitrage = 318,
  EFRIndexSelect = 321,
};

class CPluginFuncRight {
 public:
  static CPluginFuncRight& Instance();

  bool IsUserHasRight(int iRight, bool bPrompt = false, bool bFlag = false);
  // The argument's type picks the overload: 318 or EFRArbitrage goes to the int one, a CString to
  // this one.
  bool IsUserHasRight(const CString& StrRight, bool bPrompt = false, bool bFlag = false);
  CString GetUserRightName(int iRight);
  int GetUserRightCode(const CString& StrName);
  void ShowPromptDialog(int iRight);
  void SetShowTipWnd(HWND hWnd, int iFlag = 1);
  void Clear();
  bool IsUserHasSaneIndexRight(int iFlag = 0);
  CString GetSaneIndexShowName();

 private:
  CPluginFuncRight() = default;
  HWND m_hTipWnd = nullptr;
};
