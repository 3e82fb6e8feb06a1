// A program's own message box under the layer's message-box test hook: a
// scripted answer is returned without calling show, and the box is recorded
// in the log either way (MessageBox.h).
#pragma once

#include "MessageBox.h"

#include <functional>

int QtHookedMessageBox(HWND owner, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType, const std::function<int()>& show);
