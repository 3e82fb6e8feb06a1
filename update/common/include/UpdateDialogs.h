// Dialog templates of the update programs, built in memory ("宋体" 9 pt).
#pragma once

#include <vector>

#include "Dialog.h"

struct T_UpdDlgItem {
  const char16_t* m_pszClass;
  int m_nId;
  const char16_t* m_pszText;
  DWORD m_dwStyle;
  short x, y, cx, cy;
};

std::vector<BYTE> BuildUpdateDialogTemplate(const char16_t* caption, DWORD style, short cx, short cy,
                                            const T_UpdDlgItem* items, size_t count);
// A message box of the update programs (the layer's, scriptable in tests).
int UpdateMessageBox(HWND owner, const CString& text, const CString& caption, UINT type);
