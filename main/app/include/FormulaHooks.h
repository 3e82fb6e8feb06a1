// The formula dialogs as the main frame reaches them: term_formula installs
// the hooks when it loads; without them the formula commands do nothing.
// UI thread only.
#pragma once

#include "WinDef.h"

struct T_FormulaHooks {
  // A command the frame's tables do not hold (the formula manager's 32921);
  // true when taken.
  bool (*pfnCommand)(HWND hFrame, UINT nId) = nullptr;
};
void SetFormulaHooks(const T_FormulaHooks& Hooks);
const T_FormulaHooks& GetFormulaHooks();
