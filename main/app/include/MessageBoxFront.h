// Every prompt of the terminal goes through these: the text converted to the
// current script and shown by the message-box front end (the layer's message
// box until the terminal's own HTML box is set).
#pragma once

#include "AfxWin.h"

// (text, caption, style, language 1 simplified / 2 traditional) -> button.
typedef int (*PFN_MessageBoxFront)(const CString& StrText, const CString& StrCaption, UINT uType, int iLanguage);
// null: back to the layer's message box.
void SetMessageBoxFront(PFN_MessageBoxFront pfnShow);

int LgMessageBox(const CString& StrText, const CString& StrCaption, UINT uType);
// The owner is accepted and not used.
int LgMessageBoxOwner(HWND hOwner, const CString& StrText, const CString& StrCaption, UINT uType);
// Without a caption of its own: the application's name.
int LgPromptBox(const CString& StrText, UINT uType);
