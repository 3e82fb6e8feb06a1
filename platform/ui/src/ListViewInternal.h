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

// The list view's engine behind its procedure: geometry and scrolling, items and
// columns, states, label editing and what the user selects.
namespace qtui::ctl::listview {

constexpr UINT_PTR kEditTimer = 0x4C5601;
constexpr DWORD kSearchResetMs = 1000;

struct Cells {
  int w = 0, h = 0, perLine = 1;  // cell size and items per line of the flow
};

inline DWORD St(HWND h) { return StyleOf(h); }
inline int View(HWND h) { return static_cast<int>(St(h) & LVS_TYPEMASK); }
inline bool Report(HWND h) { return View(h) == LVS_REPORT; }
inline int Count(LvData* d) { return d->ownerData ? d->odCount : static_cast<int>(d->items.size()); }
inline bool Valid(LvData* d, int i) { return i >= 0 && i < Count(d); }
inline int ColCount(LvData* d) { return static_cast<int>(d->cols.size()); }

LRESULT NotifyLv(HWND h, UINT code, int item, int sub = 0, UINT newState = 0, UINT oldState = 0, UINT changed = 0,
                 LPARAM param = 0, POINT pt = POINT{0, 0});
UINT KeyFlags();
LRESULT NotifyActivate(HWND h, UINT code, int item, int sub, POINT pt, LvData* d);
LPARAM ParamOf(LvData* d, int i);
int HeaderHeight(HWND h, LvData* d);
int ImageW(HIMAGELIST il, int* cy = nullptr);
int TotalWidth(LvData* d);
std::vector<int> Order(LvData* d);
int ColumnLeft(LvData* d, int col);
int ListColumnWidth(HWND h, LvData* d);
Cells CellsOf(HWND h, LvData* d);
bool Placed(HWND h, LvData* d);
POINT FlowPos(const Cells& c, int i);
int TotalLines(HWND h, LvData* d);
int LinesPerPage(HWND h, LvData* d);
RECT RowsArea(HWND h, LvData* d);
void InvalidateItem(HWND h, LvData* d, int i);
void InvalidateRows(HWND h, LvData* d);
void PlaceHeader(HWND h, LvData* d);
void UpdateScroll(HWND h, LvData* d);
void SetTop(HWND h, LvData* d, int top);
void SetScrollX(HWND h, LvData* d, int x);
int LineOf(HWND h, LvData* d, int i);
void EnsureVisible(HWND h, LvData* d, int i, bool partialOk);
UINT StateOf(HWND h, LvData* d, int i);
int FocusOf(LvData* d);
int CheckImage(HWND h, LvData* d, int i);
void MoveFocusFlag(HWND h, LvData* d, int i);
bool SetState(HWND h, LvData* d, int i, UINT state, UINT mask);
std::vector<int> Selected(LvData* d);
void DeselectAll(HWND h, LvData* d, int keep);
void SelectRange(HWND h, LvData* d, int a, int b, bool clearOthers);
void ToggleCheck(HWND h, LvData* d, int i);
void SetExStyle(HWND h, LvData* d, DWORD mask, DWORD style);
void Measure(HWND h, LvData* d);
int AutoWidth(HWND h, LvData* d, int col, bool useHeader);
BOOL SetColumnWidth(HWND h, LvData* d, int col, int cx);
void ColumnWidthChanged(HWND h, LvData* d, int col, int cx);
int HitTest(HWND h, LvData* d, POINT pt, UINT* flags, int* sub);
void CopyText(const std::u16string& s, LPWSTR out, int cch);
void SetCell(LvItem& it, int col, LPCWSTR text);
void ShiftIndex(int& idx, int at, int delta);
POINT FreeSlot(HWND h, LvData* d);
BOOL SetPosition(HWND h, LvData* d, int i, POINT p);
int Neighbour(HWND h, LvData* d, int from, int dx, int dy);
int InsertItem(HWND h, LvData* d, const LVITEMW* in);
void AfterRemove(HWND h, LvData* d);
BOOL DeleteItem(HWND h, LvData* d, int i);
BOOL DeleteAll(HWND h, LvData* d);
BOOL GetItem(HWND h, LvData* d, LVITEMW* io);
BOOL SetItem(HWND h, LvData* d, const LVITEMW* in);
int GetNext(HWND h, LvData* d, int start, UINT flags);
int FindItem(HWND h, LvData* d, int start, const LVFINDINFOW* fi);
BOOL Sort(HWND h, LvData* d, PFNLVCOMPARE fn, LPARAM data, bool byIndex);
void ToHeaderItem(const LVCOLUMNW* in, HDITEMW* hi);
int InsertColumn(HWND h, LvData* d, int at, const LVCOLUMNW* in);
BOOL DeleteColumn(HWND h, LvData* d, int col);
BOOL GetColumn(LvData* d, int col, LVCOLUMNW* io);
BOOL SetColumn(HWND h, LvData* d, int col, const LVCOLUMNW* in);
LRESULT CALLBACK EditSubclass(HWND e, UINT msg, WPARAM wParam, LPARAM lParam);
HWND StartEdit(HWND h, LvData* d, int i);
void CancelEdit(HWND h, LvData* d, bool accept);
void UserSelect(HWND h, LvData* d, int i, bool shift, bool ctrl, bool toggle);
int TypeAhead(HWND h, LvData* d, char16_t c);
void KeyDown(HWND h, LvData* d, UINT vk);
void MouseDown(HWND h, LvData* d, POINT pt, WPARAM keys, bool right, bool dbl);
void MouseUp(HWND h, LvData* d, POINT pt, bool right);
void TipRects(HWND h, LvData* d, int i, int sub, RECT* tool, RECT* text);
bool TipCell(HWND h, LvData* d, POINT pt, int* item, int* sub, RECT* tool);
void TipTrack(HWND h, LvData* d, UINT msg, WPARAM wParam, LPARAM lParam);
void TipText(HWND h, LvData* d, NMHDR* nm);
void MouseMove(HWND h, LvData* d, POINT pt);
void Scroll(HWND h, LvData* d, UINT code, bool vertical);
void CreateHeader(HWND h, LvData* d);

}  // namespace qtui::ctl::listview
