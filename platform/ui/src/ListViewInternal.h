// The state of a "SysListView32" window and the geometry its painting,
// hit testing and scrolling share. Private to platform/ui.
#pragma once

#include "ControlsInternal.h"
#include "ItemTips.h"
#include "ListView.h"

#include <set>

namespace qtui::ctl {

struct LvColumn {
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  int subItem = 0;
  int image = -1;
};

struct LvCell {
  std::u16string text;
  bool callback = false;
  int image = I_IMAGENONE;
};

struct LvItem {
  std::vector<LvCell> cells;  // one per column; cells[0] is the label
  int image = 0;
  LPARAM param = 0;
  UINT state = 0;
  int indent = 0;
  POINT pos{};  // icon views, once items are placed: the cell's corner in view coordinates
};

// What painting needs of an item, asked of the parent where it is kept there.
struct LvShown {
  std::vector<std::u16string> texts;
  int image = -1;
  UINT state = 0;
  LPARAM param = 0;
  int indent = 0;
};

struct LvData {
  HWND header = nullptr;
  std::vector<LvColumn> cols;
  std::vector<LvItem> items;
  bool ownerData = false;
  int odCount = 0;
  std::set<int> odSel;
  int odFocus = -1;
  int mark = -1;
  int top = 0;      // first visible line (report and icon views: row; list view: column)
  bool placed = false;  // icon views: the items stand where LVM_SETITEMPOSITION put them
  int scrollX = 0;  // report view, pixels
  HFONT font = nullptr;
  HIMAGELIST il[3] = {nullptr, nullptr, nullptr};
  HIMAGELIST ownState = nullptr;  // the check-box images made for LVS_EX_CHECKBOXES
  DWORD ex = 0;
  COLORREF bk, text, textBk;
  UINT callbackMask = 0;
  int textH = 12;
  int rowH = 16;
  int listColW = 0;  // list view: 0 means measured from the labels
  bool focus = false;
  int hot = -1;
  // mouse
  bool lDown = false, rDown = false, dragging = false;
  POINT downAt{};
  int downItem = -1;
  int pendingEdit = -1;
  // label editing
  HWND edit = nullptr;
  int editItem = -1;
  WNDPROC editProc = nullptr;
  bool editEnding = false;
  // type-ahead
  std::u16string search;
  DWORD searchTick = 0;
  // the last LVN_ODCACHEHINT range
  int hintFrom = -1, hintTo = -1;
  // the tip for cut-short texts and info tips
  ItemTip tips;
};

// Geometry and state shared with the painting (ListView.cpp).
int LvCount(LvData* d);
std::vector<int> LvOrder(LvData* d);
int LvColumnLeft(LvData* d, int col);
int LvHeaderHeight(HWND h, LvData* d);
int LvLinesPerPage(HWND h, LvData* d);
int LvItemsPerLine(HWND h, LvData* d);
UINT LvStateOf(HWND h, LvData* d, int i);
RECT LvBounds(HWND h, LvData* d, int i);
// Icon views whose items were placed by LVM_SETITEMPOSITION rather than flowed.
bool LvPlaced(HWND h, LvData* d);
void LvParts(HWND h, LvData* d, int i, int indent, RECT* state, RECT* icon, RECT* label);

// ListViewPaint.cpp
void LvPaint(HWND h, HDC dc, LvData* d);
LvShown LvGetShown(HWND h, LvData* d, int i, bool texts);
std::u16string LvCellText(HWND h, LvData* d, int i, int col);
int LvTextWidth(HWND h, LvData* d, const std::u16string& s);

}  // namespace qtui::ctl
