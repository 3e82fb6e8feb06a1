// The modal dialogs the chart's actions open: the formula editor (in its
// indicator-edit mode), the indicator parameters dialog and the user cycle
// dialog of the user-minutes and user-days periods. The parameters dialog
// (CIndexParamsDialog) installs itself when the charts library loads; the
// formula editor and the user cycle dialog belong to the formula dialogs,
// which install theirs through SetEditHandler and SetUserCycleHandler.
// Without a handler a dialog answers as cancelled, so the action changes
// nothing.
#pragma once

class CFormularContent;
class CWnd;

class CChartIndexDialogs {
 public:
  // The editor on a copy of the formula; bSystem disables the formula-text
  // controls. True on OK, with the two change marks the editor reports.
  using PFN_EditFormula = bool (*)(CFormularContent& Content, bool bSystem, bool& bTextChanged, bool& bParamsChanged);
  // The parameters dialog on the library's formula and the indicator's own
  // copy: 0 cancelled, 1 this indicator's parameters changed, 2 the formula's
  // defaults changed.
  using PFN_AdjustParams = int (*)(CFormularContent& LibContent, CFormularContent& OwnContent);

  // The user cycle dialog for kind 6 (minutes) or 7 (days) with the owner's
  // current value; the dialog hands a new value to the owner itself. False
  // when the user cancelled it.
  using PFN_UserCycle = bool (*)(CWnd* pOwner, int iKind, int iValue);

  // The analysis dialog of the range a view keeps: kind 1 the K-line's
  // interval statistics, 2 its quantitative back test, 3 the trend's
  // interval statistics. Without a handler nothing opens.
  using PFN_RangeDialog = void (*)(CWnd* pView, int iKind);
  static void SetRangeDialogHandler(PFN_RangeDialog pfn) { s_pfnRange = pfn; }
  static void OpenRangeDialog(CWnd* pView, int iKind) {
    if (s_pfnRange) s_pfnRange(pView, iKind);
  }

  static void SetUserCycleHandler(PFN_UserCycle pfn) { s_pfnCycle = pfn; }
  static bool AskUserCycle(CWnd* pOwner, int iKind, int iValue) {
    return !s_pfnCycle || s_pfnCycle(pOwner, iKind, iValue);
  }
  static void SetEditHandler(PFN_EditFormula pfnEdit) { s_pfnEdit = pfnEdit; }
  static void SetHandlers(PFN_EditFormula pfnEdit, PFN_AdjustParams pfnParams) {
    s_pfnEdit = pfnEdit;
    s_pfnParams = pfnParams;
  }
  static void SetParamsHandler(PFN_AdjustParams pfnParams) { s_pfnParams = pfnParams; }
  static PFN_AdjustParams GetParamsHandler() { return s_pfnParams; }
  static bool EditFormula(CFormularContent& Content, bool bSystem, bool& bTextChanged, bool& bParamsChanged) {
    bTextChanged = bParamsChanged = false;
    return s_pfnEdit && s_pfnEdit(Content, bSystem, bTextChanged, bParamsChanged);
  }
  static int AdjustParams(CFormularContent& LibContent, CFormularContent& OwnContent) {
    return s_pfnParams ? s_pfnParams(LibContent, OwnContent) : 0;
  }

 private:
  static inline PFN_EditFormula s_pfnEdit = nullptr;
  static inline PFN_AdjustParams s_pfnParams = nullptr;
  static inline PFN_UserCycle s_pfnCycle = nullptr;
  static inline PFN_RangeDialog s_pfnRange = nullptr;
};
