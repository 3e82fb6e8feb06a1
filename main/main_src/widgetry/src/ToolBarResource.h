// Tool-bar resources (type 241): a header of 16-bit words (version, picture
// width and height, button count) and one command id per button, 0 for a
// separator.
#pragma once

#include "AfxWin.h"

#include <vector>

struct ToolBarData {
  WORD wVersion;
  WORD wWidth;
  WORD wHeight;
  WORD wItemCount;
};

// Looks in hInst, then the resource module, then the module that holds it.
bool ReadToolBar(LPCWSTR name, HINSTANCE hInst, ToolBarData* head, std::vector<WORD>* ids);
// The picture number of a command on a tool bar (the buttons before it
// that are not separators); xoffset is set only when that is positive.
BOOL ToolBarImageOfCommand(UINT nID, UINT nToolBar, int& xoffset);
