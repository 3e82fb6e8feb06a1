// The formula dialogs as the main frame reaches them: term_formula installs
// the hooks when it loads; without them the formula commands do nothing.
// UI thread only.
#pragma once

#include "WinDef.h"

class CWnd;
class CMerch;
struct T_PhaseSortParam;

struct T_FormulaHooks {
  // A command the frame's tables do not hold (the formula manager's 32921);
  // true when taken.
  bool (*pfnCommand)(HWND hFrame, UINT nId) = nullptr;
  // The data centre's 0xBC3: one answered indicator-selection request
  // (wParam the merch's key, owned by the data centre; lParam the serial).
  void (*pfnSelectionAnswer)(WPARAM wParam, LPARAM lParam) = nullptr;
  // The fund holdings of a view's merch (46074), modal over the view.
  void (*pfnFundHoldings)(CWnd* pView, CMerch* pMerch) = nullptr;
  // The main-force monitor window (the monitor view's floating tab): 1
  // shown, 2 when it could not be made.
  int (*pfnShowMainTimeSale)() = nullptr;
  // The ranking window of a block (the hot keys); the block it shows comes back.
  long (*pfnShowReportRank)(long iBlockId) = nullptr;
  // The phase-sort parameters: a null pIn edits the saved defaults; true on OK.
  bool (*pfnEditPhaseSortParam)(T_PhaseSortParam& Out, const T_PhaseSortParam* pIn) = nullptr;
};
void SetFormulaHooks(const T_FormulaHooks& Hooks);
const T_FormulaHooks& GetFormulaHooks();
