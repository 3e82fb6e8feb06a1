// The dialog layer's state of each dialog window, shared by the dialog
// sources. Private to platform/ui.
#pragma once

#include "Dialog.h"

#include <memory>
#include <string>

namespace qtui {

struct DialogInfo {
  HFONT font = nullptr;
  bool ownFont = false;
  SIZE base{6, 12};
  int defId = 0;
  HWND defLook = nullptr;  // the push button drawn as the default one
  HWND focus = nullptr;    // the control that had the focus when the dialog lost it
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  HWND owner = nullptr;
  bool ownerDisabled = false;
};

std::shared_ptr<DialogInfo> DialogOf(HWND h);
LPCWSTR DialogClassName();
std::u16string DialogLastError();
// Runs a dialog made by the creation functions as modal; returns EndDialog's code.
INT_PTR RunDialogModal(HWND hDlg, HWND owner);
// Moves the focus to a control the way the dialog manager does (selects an
// edit's text, moves the default push button look).
void DlgSetFocus(HWND hDlg, HWND hCtl);
void UpdateDefaultLook(HWND hDlg, HWND focus);
// WM_CHANGEUISTATE, WM_UPDATEUISTATE and WM_QUERYUISTATE of every window.
LRESULT UiStateDefault(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace qtui
