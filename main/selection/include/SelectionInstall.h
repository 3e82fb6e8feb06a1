// Loading the library gives the frame, the report and the status bar their
// roads to the block and merch dialogs. A test may run the dialogs the
// commands open through its own runner (null: DoModal).
#pragma once

#include <functional>

#include "AfxDialog.h"

void InstallSelectionHooks();
void SetSelectionDialogRunner(std::function<INT_PTR(CDialog&)> fnRunner);
INT_PTR RunSelectionDialog(CDialog& Dlg);
