// The grid control: a self-drawn table window with fixed header rows and
// columns, per-row heights and per-column widths, a selection and a focus
// cell, optional external scroll bars, a deferred redraw of changed cells,
// and a virtual mode in which the owner supplies every cell while drawing.
#pragma once

#include "AfxWin.h"
#include "CellID.h"
#include "GridCell.h"
#include "GridCtrlCB.h"
#include "AfxOle.h"
#include "GridItem.h"
#include "GridRowHeights.h"
#include "ImageList.h"
#include "ListView.h"
#include "MemSwapDC.h"

#include <list>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class CXScrollBar;
class CXTipWnd;
class CTitleTip;
class COleDataSource;
class COleDataObject;
class CGridDropTarget;
struct CPrintInfo;

// notification codes of the grid (besides the list-view ones)
#define GVN_DOWNEDGE (-613)
#define GVN_UPEDGE (-614)
#define GVN_COLUMNWIDTHCHANGED (-612)
// Also the code under which a T_GridTipRequest arrives, so a handler must look at the sending
// child before it casts the record.
#define GVN_TIPTEXT (-615)
// The press in column 0, told to the parent that asked for it
// (CGridCtrl::SetColumn0PressTarget): wParam the grid, lParam 0.
#define WM_GRID_COLUMN0_PRESS (WM_APP + 0x130)

// Windows puts this child id into NMHDR::idFrom, which is how the edit window's notifications are
// told from those of other children. No other child of the grid may use 8.
#define GRID_INPLACE_EDIT_ID 8

// Virtual-mode request: the item record with the fields virtual mode adds.
struct T_GridItemEx : T_GridItem {
  // As the record derives from T_GridItem, a pointer to it can be passed wherever a T_GridItem* is
  // wanted, for instance to a GRIDCALLBACK.
  CString strTipText;
  CString strTipTitle;
  CRect rcTextPadding;
  T_MarkShowInfo markInfo;
};
struct T_GridDispInfoEx {
  // Has to stay the first member: WM_NOTIFY hands over an NMHDR pointer, and the receiver casts it
  // to the whole record. The same holds for the other records here that begin with hdr.
  NMHDR hdr{};
  T_GridItemEx item;
};

struct NM_GRIDVIEW {
  NMHDR hdr;
  int iRow;
  int iColumn;
  int iA;
  int iB;
};

struct NM_GRIDCACHEHINT {
  NMHDR hdr;
  CCellRange range;
};

// The tip-text request (code -615 from child 8): the row and column as in
// the end-edit record, and a text buffer of known size.
struct T_GridTipRequest {
  NMHDR hdr;
  int row;
  int col;
  // The record holds only the pointer, so the buffer must live until the request has been
  // answered, and whoever writes to it must keep to capacity, the closing null included.
  TCHAR* buffer;
  int capacity;
};

// Same shape as the list view's compare callback: two items and the caller's sort parameter, with
// a negative, zero or positive result for before, equal and after. A compare function written for
// a list view therefore fits, though what the items point to is the grid's own matter.
typedef int(CALLBACK* PFNLVCOMPARE_GRID)(LPARAM, LPARAM, LPARAM);
// The second argument is the value given to SetCallbackFunc along with the function. It is the
// only way for a plain function to reach its owner's data.
typedef void (*GRIDCALLBACK)(T_GridItem* pItem, LPARAM lParam);
// Gets two row numbers and nothing else. A function that serves several grids or columns finds its
// context through CGridCtrl::GetSortingGrid and GetSortingColumn, which are meant for the time a
// sort runs.
typedef bool (*PVIRTUALCOMPARE)(int nRow1, int nRow2);

// The corner marker the cells and the grid put into a cell's top corner.
void DrawArrowButton(CDC* pDC, int left, int top, int right, int bottom, BOOL bLeftCorner, COLORREF clrFill,
                     COLORREF clrBorder);

// The application's switch that hands typed keys to the keyboard spirit; a
// grid starts editing from typed characters only while it is off.
void GridSetKeyboardSpirit(bool on);
bool GridKeyboardSpirit();

// The header text of the numbering column, which a sort on a header click
// leaves out and numbers again ("序号" until the application installs the
// report scheme's name; null puts that back).
typedef CString (*PFN_GridNumberingHeader)();
void GridSetNumberingHeaderSource(PFN_GridNumberingHeader pfn);
CString GridNumberingHeader();

// A row is a vector of cell pointers, and rows holds a pointer to each of them. The counts,
// rowHeights, columnWidths, rowOrder and columnOrder describe the same rows and columns in
// separate members, so code that adds or removes a row or column must keep all of them in step.
// The state is public, so other classes can change it without going through a setter; a new rule
// on a field has to be checked against its outside users too.
class CGridCtrl : public CWnd {
  // Creating the window object by its runtime class needs a constructor callable without
  // arguments. The four defaults of the constructor below provide it, so they cannot be dropped.
  DECLARE_DYNCREATE(CGridCtrl)

 public:
  // The class must be registered under this name before a window of it can be created, also when
  // the control comes from a dialog template that names it.
  static constexpr const char16_t* kClassName = u"MFCGridCtrl";
  static constexpr int kLayoutMagic = 0x05FD4E64;

  CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrl() override;

  // A caller that passes its own style replaces this default as a whole, so WS_CHILD and, where
  // wanted, WS_VISIBLE and WS_TABSTOP must be given again.
  BOOL Create(const RECT& rect, CWnd* parent, UINT nID, DWORD dwStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
  static BOOL RegisterWindowClass();
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- virtual operations ----
  virtual COLORREF GetGridBkColour() const { return gridBkColour; }
  // While the body of a full repaint is drawn: the colour its cells already
  // lie on (a plain cell of that colour need not fill itself), else CLR_GRID_DEFAULT.
  COLORREF GetBodyFillColour() const { return bodyFillColour; }
  // The text line's height in the font selected into the DC (font: the cell's
  // font object selected there, kept for the DC and font of the last ask).
  int LineHeightOf(CDC* pDC, CFont* font);
  // Virtual, like the background getter: a derived grid may answer with another colour than the
  // field holds. Code that reads gridLineColour directly passes such an override by.
  virtual COLORREF GetGridLineColour() const { return gridLineColour; }
  // Const in its signature only: it casts the const away and calls GetCell, so an override of
  // GetCell also decides what this returns, and whatever GetCell changes is changed here as well.
  virtual CGridCellBase* GetCellConst(int nRow, int nCol) const {
    return const_cast<CGridCtrl*>(this)->GetCell(nRow, nCol);
  }
  // In virtual mode there is one cell object per grid (virtualCell), filled anew for the position
  // asked for. Use such a pointer before asking for another cell; two pointers held side by side
  // would show the same content.
  virtual CGridCellBase* GetCell(int nRow, int nCol);
  virtual void ExpandColumnsToFit(BOOL bExpandFixed = TRUE);
  virtual void ExpandRowsToFit(BOOL bExpandFixed = TRUE);
  virtual BOOL RedrawCell(int nRow, int nCol, CDC* pDC = nullptr, BOOL bNow = TRUE);
  virtual void EmptySelectedCells();
  virtual COleDataSource* BuildClipboardData();
  virtual BOOL PasteFromDataObject(int nRow, int nCol, COleDataObject* pDataObject, BOOL bSelectPasted = TRUE);
  virtual void StartDrag();
  virtual DROPEFFECT DragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT DragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void DragLeave();
  virtual BOOL DropData(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  virtual void OnEditCut();
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnEditSelectAll();
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintColumnHeadingsRange(CDC* pDC, int nRow, int nFromCol, int nToCol, CRect rect, int nMaxWidth);
  virtual void PrintColumnHeadings(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintHeader(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintFooter(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintRowButtons(CDC* pDC, CPrintInfo* pInfo);
  virtual CImageList* CreateDragImage(CPoint* pHotSpot);
  virtual void OnFixedRowClick(CCellID& cell, CPoint point);
  virtual void OnFixedColumnClick(CCellID& cell, CPoint point);
  virtual void OnEditCell(int nRow, int nCol, CPoint point, UINT nChar);
  virtual void OnEndEditCell(int nRow, int nCol, CString str);
  virtual BOOL ValidateEdit(int nRow, int nCol, LPCTSTR str);
  virtual void EndEditing();
  virtual void OnDraw(CDC* pDC);
  // Creating and destroying are overridable as a pair. A derived grid that gets its cells from
  // somewhere else than the base class must give them back the same way in DestroyCell.
  virtual CGridCellBase* CreateCell(int nRow, int nCol);
  virtual void DestroyCell(int nRow, int nCol);
  virtual void ShiftRowOrder(int nAt, int nDelta);

  // ---- construction helpers ----
  CGridCtrl* SetCallBack(CGridCtrlCB* pCB) {
    // Only the pointer is kept, so the callback object must outlive the grid or be replaced by
    // null, the initial value, before it goes. Returning the grid lets the call be chained onto
    // another.
    callback = pCB;
    return this;
  }
  CGridCtrlCB* GetCallBack() const { return callback; }
  void SetMovable(BOOL b) { movable = b; }
  void SetFrame(COLORREF clr, BOOL bOpenAtScrollBars) {
    // Both values are just stored; a frame already on the screen keeps its look until the next
    // paint.
    frameColour = clr;
    frameOpenAtScrollBars = bOpenAtScrollBars;
  }
  // The window that hears of a press in column 0 (null: none).
  void SetColumn0PressTarget(HWND hWnd) { column0PressTarget = hWnd; }

  // ---- validity ----
  BOOL IsValidRowCol(int nRow, int nCol) const {
    // Fixed rows and columns count as valid here. With 5 rows and 3 columns (4, 2) passes while
    // (5, 0) and (-1, 0) fail, and with no rows or no columns no cell is valid.
    return nRow >= 0 && nRow < rowCount && nCol >= 0 && nCol < columnCount;
  }
  BOOL IsValidCell(const CCellID& cell) const { return IsValidRowCol(cell.row, cell.col); }
  BOOL IsValidRange(const CCellRange& range) const;

  // ---- counts, rows and columns ----
  int GetRowCount() const { return rowCount; }
  int GetColumnCount() const { return columnCount; }
  // The fixed rows are the first of those in rowCount, not an addition to them. With 10 rows of
  // which 1 is fixed, the body is rows 1 to 9; columns work the same way.
  int GetFixedRowCount() const { return fixedRowCount; }
  int GetFixedColumnCount() const { return fixedColumnCount; }
  BOOL SetRowCount(int nRows = 10);
  BOOL SetColumnCount(int nCols = 10);
  BOOL SetFixedRowCount(int nFixedRows = 1);
  BOOL SetFixedColumnCount(int nFixedCols = 1);
  int InsertRow(LPCTSTR strHeading, int nRow = -1);
  int InsertRowNoUpdate(LPCTSTR strHeading, int nRow = -1);
  void PrepareRowsChange();
  void FinishRowsChange();
  int InsertColumn(LPCTSTR strHeading, UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE, int nColumn = -1);
  BOOL DeleteRow(int nRow);
  BOOL DeleteColumn(int nColumn);
  BOOL DeleteAllItems();
  BOOL DeleteNonFixedRows();
  BOOL DeleteNonFixedRowsAndScrollTop();
  BOOL SetCellType(int nRow, int nCol, CRuntimeClass* pRuntimeClass);
  BOOL SetDefaultCellType(CRuntimeClass* pRuntimeClass);
  CRuntimeClass* GetDefaultCellType() const { return defaultCellClass; }
  BOOL SetCell(int nRow, int nCol, CGridCellBase* pCell);
  void ResetRowOrder();
  void MoveRowOrder(int nFrom, int nTo);
  // Looks from a row to its position, while GetRowOrderAt looks from a position to its row: if row
  // 7 stands at position 2, one turns 7 into 2 and the other 2 into 7. The result comes through
  // the pointer because 0 is a proper answer; look at the BOOL before using it.
  BOOL FindRowOrderPos(int nRow, int* pPos) const;
  BOOL GetRowOrderAt(int nPos, int* pRow) const;
  // A reference to the live vector, not a snapshot. A loop over it must not insert, delete or move
  // rows on the way; copy the vector first if it has to.
  const std::vector<int>& GetRowOrder() const { return rowOrder; }
  const std::vector<int>& GetColumnOrder() const { return columnOrder; }
  int SaveColumnLayout(int** ppBlob) const;
  BOOL RestoreColumnLayout(const int* pBlob, int nLength);

  // ---- cells ----
  BOOL SetItemText(int nRow, int nCol, LPCTSTR str);
  // The compiler cannot check variable arguments against the format, so each must match its field
  // in type and size. Text that may hold a percent sign of its own should be passed as an argument
  // and not as the format.
  BOOL SetItemTextFmt(int nRow, int nCol, LPCTSTR szFmt, ...);
  // The same with the format from the string table (an unknown id gives an empty text).
  BOOL SetItemTextFmtID(int nRow, int nCol, UINT nID, ...);
  CString GetItemText(int nRow, int nCol) const;
  BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
  LPARAM GetItemData(int nRow, int nCol) const;
  BOOL SetItemImage(int nRow, int nCol, int iImage);
  int GetItemImage(int nRow, int nCol) const;
  BOOL SetItemState(int nRow, int nCol, UINT state);
  UINT GetItemState(int nRow, int nCol) const;
  BOOL SetItemTextFormat(int nRow, int nCol, UINT nFormat);
  UINT GetItemTextFormat(int nRow, int nCol) const;
  BOOL SetItemBkColour(int nRow, int nCol, COLORREF cr = CLR_GRID_DEFAULT);
  COLORREF GetItemBkColour(int nRow, int nCol) const;
  BOOL SetItemFgColour(int nRow, int nCol, COLORREF cr = CLR_GRID_DEFAULT);
  COLORREF GetItemFgColour(int nRow, int nCol) const;
  BOOL SetItemFont(int nRow, int nCol, const LOGFONTW* lf);
  const LOGFONTW* GetItemFont(int nRow, int nCol);
  BOOL SetItemSubRect(int nRow, int nCol, int l, int t, int r, int b);
  BOOL IsItemEditing(int nRow, int nCol);
  BOOL SetItem(const T_GridItem* pItem);
  BOOL GetItem(T_GridItem* pItem);
  BOOL IsCellSelected(int nRow, int nCol) const;
  BOOL IsCellSelected(const CCellID& cell) const { return IsCellSelected(cell.row, cell.col); }
  // The corner where fixed rows and columns meet is fixed on both counts. There is no range check:
  // row -1 is below a fixedRowCount of 0 and so counts as fixed. Ask IsValidRowCol first where the
  // cell may be none.
  BOOL IsFixedCell(int nRow, int nCol) const { return nRow < fixedRowCount || nCol < fixedColumnCount; }
  // Counts cells, not rows: two fully selected rows in a grid with 4 selectable columns give 8.
  // For rows use GetSelectedRowList or the position pair below.
  int GetSelectedCount() const { return static_cast<int>(selectedCells.size()); }
  // The default -1 names no cell, so a call without row and column speaks of the grid as a whole,
  // whose state is kept in modified.
  void SetModified(BOOL bModified = TRUE, int nRow = -1, int nCol = -1);
  BOOL GetModified(int nRow = -1, int nCol = -1);
  // The two flags have four combinations, one for each of the four default cells: body, fixed row,
  // fixed column and the corner that is both.
  CGridDefaultCell* GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const;
  void SetDefCellWidth(int nWidth);
  void SetDefCellHeight(int nHeight);
  void SetDefCellMargin(int nMargin);
  // Read from the body's default cell only; the three fixed default cells carry sizes of their
  // own.
  int GetDefCellHeight() const { return defaultCell.GetHeight(); }
  int GetDefCellWidth() const { return defaultCell.GetWidth(); }
  // Reaches only the default cell of the body. The headers have separate default cells and
  // therefore the separate setters SetFixedTextColor and SetFixedBkColor.
  void SetTextColor(COLORREF clr) { defaultCell.SetTextClr(clr); }
  void SetTextBkColor(COLORREF clr) { defaultCell.SetBackClr(clr); }
  void SetFixedTextColor(COLORREF clr);
  void SetFixedBkColor(COLORREF clr);
  void SetGridBkColor(COLORREF clr) { gridBkColour = clr; }
  // Sets the colour of the grid's ground, not that of the cells. The cells' default background is
  // set by SetTextBkColor, which goes to defaultCell.
  void SetBkColor(COLORREF clr) { SetGridBkColor(clr); }
  void SetGridLineColor(COLORREF clr) { gridLineColour = clr; }
  void EnableSelection(BOOL bEnable = TRUE);
  POSITION GetFirstSelectedRowPosition();
  // Moves pos on through the reference, as the list view's function of that name does: start with
  // GetFirstSelectedRowPosition and loop while pos is not null. Collect the rows first if the
  // loop's body changes the selection, as the position belongs to the list being walked.
  int GetNextSelectedRow(POSITION& pos);
  const std::list<int>& GetSelectedRowList() const { return selectedRows; }
  void MergeCells(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol);
  void SetMergedCellBkColor(int nRow, int nCol, COLORREF clr);
  CCellID GetMergeOrigin(int nRow, int nCol);
  int GetMergedWidth(int nRow, int nCol);
  int GetMergedHeight(int nRow, int nCol);
  CCellID FindNextCell(CCellID cell, int nFlags) const;
  void WidenColumnsForMergedCells(CDC* pDC, int nFlags);

  // ---- selection and focus ----
  CCellID SetFocusCell(CCellID cell);
  CCellID SetFocusCellRC(int nRow, int nCol) { return SetFocusCell(CCellID(nRow, nCol)); }
  CCellID GetFocusCell() const { return focusCell; }
  void SelectRow(int nRow);
  void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE,
                        BOOL bSelectCells = TRUE);
  void SetSelectedCellRange(const CCellRange& r, BOOL bForceRepaint = FALSE, BOOL bSelectCells = TRUE) {
    SetSelectedRange(r.GetMinRow(), r.GetMinCol(), r.GetMaxRow(), r.GetMaxCol(), bForceRepaint, bSelectCells);
  }
  void ResetSelectedRange();
  void OnSelecting(const CCellID& currentCell);
  void SelectAllCells();
  void SelectColumns(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  void SelectRows(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  void SelectCells(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  CCellRange GetSelectedCellRange() const;
  // For 10 rows and 4 columns this is (0, 0) to (9, 3). An empty grid gives a maximum of -1 below
  // the minimum of 0, so check the range or the counts before taking its corners as cells.
  CCellRange GetCellRange() const { return CCellRange(0, 0, rowCount - 1, columnCount - 1); }

  // ---- geometry ----
  CCellID GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck = TRUE);
  CCellID GetTopLeftNonFixedCell(BOOL bForceRecalculation = FALSE);
  void CalcVisibleNonFixedCellRange(CCellRange* pRange, CRect* pRect = nullptr, BOOL bForceRecalculation = FALSE,
                                    BOOL bIncludePartial = TRUE);
  CCellRange GetVisibleNonFixedCellRange(LPRECT pRect = nullptr, BOOL bForceRecalculation = FALSE);
  CCellRange GetFullyVisibleNonFixedCellRange(BOOL bForceRecalculation = FALSE);
  CCellRange GetVisibleFixedColumnRange(CRect* pRect = nullptr, BOOL bForceRecalculation = FALSE);
  BOOL GetCellOrigin(int nRow, int nCol, CPoint* p);
  BOOL GetCellOriginById(const CCellID& cell, CPoint* p) { return GetCellOrigin(cell.row, cell.col, p); }
  BOOL GetCellRect(int nRow, int nCol, CRect* pRect);
  BOOL GetCellRectById(const CCellID& cell, CRect* pRect) { return GetCellRect(cell.row, cell.col, pRect); }
  BOOL GetCellRangeRect(const CCellRange& cellRange, CRect* lpRect);
  BOOL GetTextRect(int nRow, int nCol, CRect* pRect);
  BOOL GetTextRectById(const CCellID& cell, CRect* pRect) { return GetTextRect(cell.row, cell.col, pRect); }
  BOOL IsNearRowEdge(CPoint point);
  BOOL IsNearColumnEdge(CPoint point);
  CPoint ClientToCellPoint(int nRow, int nCol, CPoint point);
  BOOL IsCellVisible(int nRow, int nCol);
  BOOL IsCellVisibleRC(int nRow, int nCol) { return IsCellVisible(nRow, nCol); }
  void EnsureVisible(int nRow, int nCol);
  void EnsureVisibleIfDrawable(int nRow, int nCol);
  void EnsureVisibleCell(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }
  BOOL ScrollCellToTopLeft(int nRow, int nCol);
  BOOL ScrollToCell(int nRow, int nCol);

  // ---- sizes ----
  int GetRowHeight(int nRow) const;
  int GetColumnWidth(int nCol) const;
  BOOL SetRowHeight(int nRow, int height);
  BOOL SetColumnWidth(int nCol, int width);
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  long GetVirtualWidth() const;
  long GetVirtualHeight() const;
  static CSize GetFontCharSize(const LOGFONTW* plf, bool bSingle);
  CSize GetTextExtent(int nRow, int nCol, LPCTSTR str);
  int GetColumnFitWidth(int nCol, UINT nAutoSizeStyle = 0);
  BOOL AutoSizeColumn(int nCol, UINT nAutoSizeStyle = 0, BOOL bResetScroll = TRUE);
  void AutoSizeColumns(UINT nAutoSizeStyle = 0);
  BOOL AutoSizeColumnScaled(const float* pfFactor, int nCol, UINT nAutoSizeStyle = 0, BOOL bResetScroll = TRUE);
  void AutoSizeColumnsScaled(const float* pfFactor, UINT nAutoSizeStyle = 0);
  BOOL AutoSizeRow(int nRow, BOOL bResetScroll = TRUE);
  void AutoSizeRows();
  void AutoSize(UINT nAutoSizeStyle = 0);
  void FitColumnsToText(int nExtraWidth, int nMaxRows = 0);
  void FitFixedColumnsToText();
  void FitColumnsToFontText();
  void FitRowsToClient();
  void ExpandToFit(BOOL bExpandFixed = TRUE);
  void StretchLastColumn();
  void FillClientArea();
  void FitColumnsByWeights(std::vector<int> weights);

  // ---- sorting ----
  BOOL SortItems(int nCol, BOOL bAscending, LPARAM data = 0);
  BOOL SortItemsWith(PFNLVCOMPARE_GRID pfnCompare, int nCol, BOOL bAscending, LPARAM data = 0);
  BOOL SortTextItems(int nCol, BOOL bAscending, LPARAM data = 0);
  BOOL SortRowRange(PFNLVCOMPARE_GRID pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high);
  // Static, so that it fits PFNLVCOMPARE_GRID and can be passed to SortItemsWith or
  // SetCompareFunction. It has no grid at hand and can learn about the sort only through
  // lParamSort.
  static int CALLBACK CompareCellText(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  static int CALLBACK CompareCellValue(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  void SetSortColumn(int nCol);
  int GetSortColumn() const { return sortColumn; }
  // Notes the direction and moves no row; the order on the screen changes only when a sort runs.
  void SetSortAscending(BOOL b) { sortAscending = b; }
  BOOL GetSortAscending() const { return sortAscending; }
  void SetCompareFunction(PFNLVCOMPARE_GRID pfn) { sortCompare = pfn; }
  void SetVirtualCompare(PVIRTUALCOMPARE pfn) { virtualCompare = pfn; }
  // Set for a virtual-mode sort: the grid being sorted and its physical column.
  static CGridCtrl* GetSortingGrid() { return s_pSortingGrid; }
  // Starts at -1, so a compare function has to run within a sort to find a usable column here. It
  // is the physical column, which need not be the position at which the column is shown.
  int GetSortingColumn() const { return sortingPhysicalColumn; }
  void ResortIfSorted();
  void SetHeaderSort(BOOL b = TRUE) { headerSort = b; }
  BOOL GetHeaderSort() const { return headerSort; }
  void SetFirstSortAscending(BOOL b) { firstSortAscending = b; }

  // ---- text files ----
  BOOL Save(LPCTSTR filename, TCHAR chSeparator = u',');
  // The file is split at the separator given here, so it must be the one used in Save. Only the
  // defaults of the two match by themselves.
  BOOL Load(LPCTSTR filename, TCHAR chSeparator = u',');

  // ---- modes and redraw ----
  void SetVirtualMode(BOOL bVirtual);
  BOOL GetVirtualMode() const { return virtualMode; }
  void SetCallbackFunc(GRIDCALLBACK pCallback, LPARAM lParam) {
    // Function and parameter are stored together because the parameter has a meaning only to that
    // function. If it carries a pointer, the object behind it must live as long as the function is
    // installed.
    virtualCellFunction = pCallback;
    virtualCellParam = lParam;
  }
  void SetListMode(BOOL bEnableListMode = TRUE);
  BOOL GetListMode() const { return listMode; }
  void SetSingleRowSelection(BOOL b = TRUE) { singleRowSelection = b; }
  // TRUE only while list mode is on as well. After SetSingleRowSelection(TRUE) with listMode FALSE
  // this still gives FALSE, though the flag is kept and counts once list mode is on. The column
  // counterpart has no such condition.
  BOOL GetSingleRowSelection() const { return singleRowSelection && listMode; }
  void SetSingleColSelection(BOOL b = TRUE) { singleColumnSelection = b; }
  BOOL GetSingleColumnSelection() const { return singleColumnSelection; }
  void SetGridLines(int nWhichLines = 3);
  int GetGridLines() const { return gridLines; }
  void ShowGridLines(BOOL b);
  // Returns the value just set, not the one before, so it cannot be used to save and restore the
  // flag.
  BOOL SetSkipNextKeyMove(BOOL b) { return skipNextKeyMove = (b != FALSE); }
  void SetEditable(BOOL b = TRUE) { editable = b; }
  BOOL IsEditable() const { return editable; }
  BOOL IsSelectable() const { return selectionEnabled; }
  void SetFocusEnabled(BOOL b) { focusEnabled = b; }
  void SetRowResize(BOOL b) { rowResizeAllowed = b; }
  void SetColumnResize(BOOL b) { columnResizeAllowed = b; }
  // Setter and field have different names: the flag behind it is rowHeaderSelects, which starts as
  // TRUE.
  void SetFixedRowSelection(BOOL b) { rowHeaderSelects = b; }
  void SetAutoSizeStyle(int n) { autoSizeStyle = n; }
  int GetAutoSizeStyle() const { return autoSizeStyle; }
  void SetUniformRowHeight(BOOL b) { uniformRowHeight = b; }
  void SetDragAndDrop(BOOL b) { dragAndDropEnabled = b; }
  // The field is a BYTE while BOOL is an int, so the value is first brought to 0 or 1. Stored as
  // it came, a true value such as 256 would lose its upper bits and become 0. The other setters of
  // BYTE flags do the same for that reason.
  void SetHeaderDragMovesColumns(BOOL b) { headerDragMovesColumns = b ? 1 : 0; }
  void SetDragMovesRows(BOOL b) { dragMovesRows = b ? 1 : 0; }
  void SetTabLeavesGrid(BOOL b) { tabLeavesGrid = b ? 1 : 0; }
  void SetHandleTabKey(BOOL b) { handleTabKey = b; }
  void SetDoubleBuffering(BOOL b) { doubleBuffered = b; }
  void SetWholeCellVisibility(BOOL b) { wholeCellVisibility = b; }
  BOOL GetWholeCellVisibility() const { return wholeCellVisibility; }
  void SetKeepSelectionLook(BOOL b) { keepSelectionLook = b; }
  BOOL GetKeepSelectionLook() const { return keepSelectionLook; }
  void SetFlashEnabled(BOOL b) { flashEnabled = b; }
  void SetShowArrowButtons(BOOL b) { showArrowButtons = b ? 1 : 0; }
  BOOL GetShowArrowButtons() const { return showArrowButtons; }
  void SetFocusFrame(BOOL b) { focusFrame = b; }
  BOOL GetFocusFrame() const { return focusFrame; }
  void SetHighlightFocusHeaders(BOOL b) { highlightFocusHeaders = b; }
  BOOL GetHighlightFocusHeaders() const { return highlightFocusHeaders; }
  void SetSelectionLook(int n) { selectionLook = n; }
  int GetSelectionLook() const { return selectionLook; }
  void SetGrowFixedFrame(BOOL b) { growFixedFrame = b; }
  BOOL GetGrowFixedFrame() const { return growFixedFrame; }
  void SetPartialCellBorders(BOOL b) { partialCellBorders = b ? 1 : 0; }
  BOOL GetPartialCellBorders() const { return partialCellBorders; }
  void SetFramedCells(BOOL b) { framedCells = b; }
  BOOL GetFramedCells() const { return framedCells; }
  void SetClearSelectionOnOutsideClick(BOOL b) { clearSelectionOnOutsideClick = b; }
  void SetIgnoreHeaderDblClick(BOOL b) { ignoreHeaderDblClick = b; }
  void SetScrollBarAutoHide(int n) { scrollBarAutoHide = n; }
  void SetUseOwnScrollBars(BOOL b) { useOwnScrollBars = b; }
  // Only the pointer is stored, so the image list must stay alive as long as the grid may draw
  // from it.
  void SetImageList(CImageList* p) { imageList = p; }
  CImageList* GetImageList() const { return imageList; }
  void SetPrintColours(BOOL b) { printColours = b; }
  BOOL GetPrintColours() const { return printColours; }
  void SetPrintActualSize(BOOL b) { printActualSize = b; }
  void SetTitleTipsEnabled(BOOL b) { titleTipsEnabled = b; }
  // Hides a shown cell tip and drops a pending one (a menu opened over the grid).
  void HideTips();
  void SetWheelScrollLines(UINT n) { wheelScrollLines = n; }
  void RestrictEditToColumns(BOOL b) { editColumnsRestricted = b; }
  // Copies the nCount column numbers, so the caller's array may go afterwards; a count of 0 leaves
  // an empty list. Filling the list does not switch the restriction on: that is the separate flag
  // of RestrictEditToColumns.
  void SetEditableColumns(const int* pColumns, int nCount) { editableColumns.assign(pColumns, pColumns + nCount); }
  BOOL IsCellEditable(int nRow, int nCol) const;
  BOOL IsCellEditableRC(const CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }
  // The field is a bit mask: 1 horizontal, 2 vertical, 3 both. The bits are not the SB_ constants,
  // where SB_HORZ is 0 and SB_VERT is 1; testing with those would ask for the wrong bar.
  BOOL IsHScrollBarEnabled() const { return (scrollBarsEnabled & 1) != 0; }
  BOOL IsVScrollBarEnabled() const { return (scrollBarsEnabled & 2) != 0; }
  BOOL IsDestroying() const { return destroying != 0; }
  int GetMouseMode() const { return mouseMode; }
  CCellID GetLastClickCell() const { return lastClickCell; }
  CCellID GetSelectionStartCell() const { return selectionStartCell; }
  int GetDraggedColumn() const { return draggedColumn; }
  int GetDraggedRow() const { return draggedRow; }
  BOOL IsLastClickOnHeader() const { return lastClickOnHeader; }
  int GetVScrollMax() const { return vScrollMax; }
  int GetHScrollMax() const { return hScrollMax; }
  size_t GetDirtyCellCount() const { return dirtyCells.size(); }
  const std::set<CCellID>& GetDirtyCells() const { return dirtyCells; }
  BOOL GetDrawingAllowed() const { return drawingAllowed; }
  // drawingAllowed is a flag and not a counter, so off and on pairs do not nest: an inner call
  // with TRUE ends the outer block too. Code that may run inside such a block should keep
  // GetDrawingAllowed and put that value back.
  void SetDrawingAllowed(BOOL bAllow, BOOL bResetScrollBars = TRUE);
  void Refresh();
  BOOL RedrawCellRC(int nRow, int nCol);
  BOOL RedrawCellId(const CCellID& cell) { return RedrawCellRC(cell.row, cell.col); }
  BOOL RedrawCellById(const CCellID& cell, CDC* pDC = nullptr, BOOL bNow = TRUE) {
    return RedrawCell(cell.row, cell.col, pDC, bNow);
  }
  BOOL RedrawRow(int nRow);
  BOOL RedrawColumn(int nCol);
  BOOL InvalidateCellRange(const CCellRange& cellRange);
  BOOL RedrawCellRange(CCellID a, CCellID b, BOOL bNow);
  void DrawCellRangeNow(CDC* pDC, CCellID topLeft, CCellID bottomRight);
  BOOL AddDirtyCell(int nRow, int nCol) {
    // Only notes the cell and draws nothing. The set holds a cell once however often it changes,
    // so ten changes before the next redraw leave one entry. The position is not checked here, and
    // the result is TRUE in every case.
    dirtyCells.insert(CCellID(nRow, nCol));
    return 1;
  }
  BOOL AddDirtyCellId(const CCellID& cell) { return AddDirtyCell(cell.row, cell.col); }
  BOOL AddDirtyRow(int nRow);
  void SnapshotToSwapDC();
  void InvalidateFromRow(int nRow);
  void SetXScrollBars(CXScrollBar* pH, CXScrollBar* pV);
  void FillBackground(CDC* pDC);
  // The timer branches, callable as the timer would.
  void OnFlashTick();
  void OnDirtyTick();
  void ChangeCellText(int nRow, int nCol, LPCTSTR str);
  void ClearCells(const CCellRange& range);
  BOOL IsEditCommandEnabled(UINT nID);

  // ---- scrolling ----
  int GetScrollPos32(int nBar, BOOL bGetTrackPos = FALSE);
  // Works with full int positions. The WM_HSCROLL and WM_VSCROLL messages carry a thumb position
  // of 16 bits, so beyond 65535 the nPos of the message is no longer enough and the position must
  // be asked from the bar.
  BOOL SetScrollPos32(int nBar, int nPos, BOOL bRedraw = TRUE);
  void ScrollToBottom(int nBar);
  void EnableScrollBars(int nBar, BOOL bEnable = TRUE);
  void ResetScrollBars();

  // ---- printing ----
  void Print(CDC* pPrnDC = nullptr);
  void SetPrintMarginInfo(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin, int nTopMargin,
                          int nBottomMargin, int nGap);
  // The same seven values in the same order as in SetPrintMarginInfo: left and right come before
  // top and bottom, unlike the order of a RECT. All are int, so the compiler does not notice two
  // that are swapped.
  void GetPrintMarginInfo(int& nHeaderHeight, int& nFooterHeight, int& nLeftMargin, int& nRightMargin, int& nTopMargin,
                          int& nBottomMargin, int& nGap) const;

  // ---- notifications ----
  LRESULT SendNotifyToParent(int nRow, int nCol, int nCode, int a = 0, int b = 0) const;
  LRESULT RequestVirtualCellData(T_GridDispInfoEx* pDispInfo) const;
  LRESULT SendCacheHint(const CCellRange& range) const;
  // Static, so it cannot see the wheelScrollLines of any one grid; what SetWheelScrollLines stored
  // has to be read from that member.
  static UINT GetWheelScrollLines();
  // The one grid of the process that shows its own cursor in column 0.
  static void SetCustomCursorGrid(CGridCtrl* p) { s_pCustomCursorGrid = p; }

  // the four default cells
  CGridDefaultCell defaultCell;
  CGridDefaultCell defaultFixedRowCell;
  CGridDefaultCell defaultFixedColumnCell;
  CGridDefaultCell defaultFixedCell;

 protected:
  typedef std::vector<CGridCellBase*> GRID_ROW;

  // the cell stored at a position, no virtual supply
  CGridCellBase* PeekCell(int nRow, int nCol) const;
  void RegisterDropTarget();
  void RedrawFocusHeaders(const CCellID& a, const CCellID& b);
  void SelectRangeRows(int r1, int r2);
  // The end is not included: with widths 50, 60 and 70, from 0 to 2 gives 110, and equal bounds
  // give 0. The left edge of a column is thus the sum up to that column itself.
  int SumWidths(int from, int to) const;  // [from, to)
  int SumHeights(int from, int to) const;
  // ResetScrollBars, the window's own bars drawn now or with the next paint
  void ResetScrollRanges(bool bRedrawNow);
  // Scrolls vertically in one step so that the row shows whole (visible: the
  // fully visible range before), telling the callback owner once.
  void ScrollRowIntoView(int nRow, const CCellRange& visible);
  void SortRowsQuick(PFNLVCOMPARE_GRID pfn, int nCol, BOOL bAscending, LPARAM data, int lo, int hi);
  void DrawVisitedCell(CDC* pDC, int nRow, int nCol, CRect rect);
  // The cells of rows [r0, r1] from y0 and columns [c0, c1] from x0; with
  // bClip, those wholly outside the clip box are skipped.
  void DrawCellBlock(CDC* pDC, const CRect& clip, bool bClip, int r0, int r1, int y0, int c0, int c1, int x0);
  void DrawGridLines(CDC* pDC, const CCellID& topLeft, const CCellRange& visible, const CRect& visibleRect);
  void DrawClientFrame(CDC* pDC);
  // A key press and the move it makes from the focus cell.
  struct T_KeyMove {
    // Each field has a neutral start value, so a fresh record for each key press carries nothing
    // over from the press before.
    UINT nChar = 0, nRepCnt = 0, nFlags = 0;
    bool ctrl = false, shift = false, tab = false, hBar = false, vBar = false;
    CCellID next;
    bool wrapped = false, hSent = false, vSent = false;
  };
  void OnClipboardKey(const T_KeyMove& Key);
  bool MoveByKey(T_KeyMove& Move);  // false: the key was handed on, nothing moves
  // The step methods take the record by reference, so the target cell, the wrap and the scroll
  // flags can be left in it for the code that runs next.
  void KeyStepRow(T_KeyMove& Move, int nStep);
  // Has a result, unlike the other step methods, which are void; the caller has to look at it
  // before it goes on with the move.
  bool KeyStepRight(T_KeyMove& Move);
  void KeyStepLeft(T_KeyMove& Move);
  void KeyPageDown(T_KeyMove& Move);
  void KeyPageUp(T_KeyMove& Move);
  void KeyHome(T_KeyMove& Move);
  void KeyEnd(T_KeyMove& Move);
  void FocusKeyMove(T_KeyMove& Move);
  // The left button's steps: a divider caught for sizing, or a click that selects.
  bool BeginColumnSizing(CPoint point);
  bool BeginRowSizing(CPoint point);
  void BeginClickSelection(CPoint point, bool bCtrl, bool bShift);
  void InvertBand(const CRect& r);
  void DoVScroll(UINT nSBCode, UINT nPos);
  void DoHScroll(UINT nSBCode, UINT nPos);
  // The permission is tested first, so with resizing switched off the edge is not even looked for.
  BOOL MouseOverRowResizeArea(CPoint pt) { return rowResizeAllowed && IsNearRowEdge(pt); }
  BOOL MouseOverColumnResizeArea(CPoint pt) { return columnResizeAllowed && IsNearColumnEdge(pt); }

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  // MFC passes a null pScrollBar when the message comes from the window's own bar, and the
  // control's pointer when it comes from a separate scroll bar.
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnSysColorChange();
  // Windows can take the capture away without a button-up, for example when another window claims
  // it. A drag or sizing begun with the button down can therefore end here instead of in
  // OnLButtonUp.
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  // The point comes in screen coordinates, as in OnNcHitTest, while the button and move handlers
  // get client coordinates. Convert it before passing it to GetCellFromPt or the like.
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg LRESULT OnSetFont(WPARAM hFont, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM hFont, LPARAM lParam);
  afx_msg LRESULT OnImeChar(WPARAM wCharCode, LPARAM lParam);
  afx_msg void OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTipTextNotify(NMHDR* pNMHDR, LRESULT* pResult);
  // The command handlers only pass on to the virtual operations, so a derived grid that overrides
  // OnEditCopy changes the menu command too and needs no map entry of its own.
  afx_msg void OnEditCopyCmd() { OnEditCopy(); }
  afx_msg void OnEditCutCmd() { OnEditCut(); }
  afx_msg void OnEditPasteCmd() { OnEditPaste(); }
  afx_msg void OnEditSelectAllCmd() { OnEditSelectAll(); }
  afx_msg void OnUpdateEditCmd(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 public:
  // ---- state (names as the design gives them) ----
  COLORREF gridBkColour;
  COLORREF gridLineColour = RGB(192, 192, 192);
  // These four have no start value here, nor have gridBkColour, defaultCellClass and
  // wheelScrollLines; they must be set before the first code reads them.
  COLORREF sysTextColour, sysWindowColour, sysFaceColour, sysShadowColour;
  BOOL virtualMode = FALSE;
  LPARAM virtualCellParam = 0;
  GRIDCALLBACK virtualCellFunction = nullptr;
  int gridLines = 3;
  BOOL editable = TRUE;
  BOOL modified = FALSE;
  BOOL dragAndDropEnabled = FALSE;
  BOOL listMode = FALSE;
  BOOL singleRowSelection = FALSE;
  BOOL singleColumnSelection = FALSE;
  BOOL drawingAllowed = TRUE;
  BOOL selectionEnabled = TRUE;
  BOOL rowHeaderSelects = TRUE;
  BOOL headerSort = FALSE;
  BOOL lastClickOnHeader = FALSE;
  BYTE skipNextKeyMove = 0;
  BOOL flashEnabled = TRUE;
  BOOL wholeCellVisibility = TRUE;
  BOOL keepSelectionLook = TRUE;
  BOOL growFixedFrame = FALSE;
  int scrollBarAutoHide = 0;
  BOOL firstSortAscending = TRUE;
  BOOL uniformRowHeight = FALSE;
  BOOL handleTabKey = TRUE;
  BOOL doubleBuffered = TRUE;
  BOOL titleTipsEnabled = TRUE;
  // Separate from titleTipsEnabled, and SetTitleTipsEnabled does not touch it, so enabling the
  // tips leaves a suppression in force.
  BOOL titleTipSuppressed = TRUE;
  int scrollBarsEnabled = 0;
  BOOL printActualSize = FALSE;
  BOOL columnAtFaceValue = TRUE, rowAtFaceValue = TRUE;
  BOOL zeroWidthByDrag = TRUE, zeroHeightByDrag = TRUE;
  BOOL highlightFocusHeaders = TRUE;
  BOOL focusFrame = TRUE;
  int autoSizeStyle = 3;
  COLORREF frameColour = 0x123456;
  // Has to be back at CLR_GRID_DEFAULT once the body is drawn. Otherwise a plain cell redrawn
  // alone later would believe its ground already filled and draw its new text over the old.
  COLORREF bodyFillColour = CLR_GRID_DEFAULT;
  BOOL frameOpenAtScrollBars = FALSE;
  int rowCount = 0, fixedRowCount = 0, columnCount = 0, fixedColumnCount = 0;
  CGridRowHeights rowHeights;
  // With lineHeightFont the key of what LineHeightOf keeps: lineHeight holds only for this DC with
  // this font. The null start values match no real pair, so the first ask has to measure.
  HDC lineHeightDC = nullptr;
  HGDIOBJ lineHeightFont = nullptr;
  int lineHeight = 0;
  // Unsigned, while the getters and sums use int. Convert before subtracting: 40 - 50 in UINT
  // gives 4294967286 and not -10.
  std::vector<UINT> columnWidths;
  int vScrollMax = 0, hScrollMax = 0;
  BYTE showArrowButtons = 0;
  CRuntimeClass* defaultCellClass;
  CImageList* imageList = nullptr;
  // The vectors hold plain pointers, so taking one out frees neither the row nor its cells; free
  // the cells first, then the row. In return a row can change its place by moving one pointer,
  // without touching its cells.
  std::vector<GRID_ROW*> rows;
  int mouseMode = 0;
  BOOL leftButtonDown = FALSE;
  BOOL tipsBlocked = FALSE;
  CPoint clickDownPoint, lastMousePoint;
  CCellID lastClickCell, selectionStartCell, focusCell, topLeftCell;
  // 0 means no timer is running, since SetTimer returns 0 only on failure.
  UINT_PTR autoScrollTimerId = 0;
  int autoScrollPeriod = 25;
  int resizeCaptureRange = 13;
  BOOL rowResizeAllowed = TRUE, columnResizeAllowed = TRUE;
  UINT wheelScrollLines;
  // The key must be different for each cell, or two cells would share one entry and
  // GetSelectedCount would come out too low. The map has no order, so a loop over it does not go
  // by row and column; sort the cells first where that matters.
  std::unordered_map<uint64_t, CCellID> selectedCells, previousSelectedCells;
  // Kept apart from selectedCells, so a change of the selection has to bring both up to date. A
  // list neither sorts nor drops duplicates by itself.
  std::list<int> selectedRows;
  BOOL editColumnsRestricted = FALSE;
  std::vector<int> editableColumns;
  BYTE partialCellBorders = 0;
  // CTitleTip is only declared in this header, and a unique_ptr needs the full type to delete it.
  // The grid's constructor and destructor must therefore be defined where that type is known;
  // written inline here they would not compile. The same goes for tipWnd and dropTarget.
  std::unique_ptr<CTitleTip> titleTip;
  std::unique_ptr<CXTipWnd> tipWnd;
  CCellID dragOverCell;
  std::unique_ptr<CGridDropTarget> dropTarget;
  BOOL sortAscending = TRUE;
  // -1 stands for none because column 0 is a real one. draggedColumn, draggedRow, pressedRow and
  // sortingPhysicalColumn start the same way.
  int sortColumn = -1;
  PFNLVCOMPARE_GRID sortCompare = nullptr;
  BOOL printColours = TRUE;
  int printHeaderHeight = 2, printFooterHeight = 2, printLeftMargin = 4, printRightMargin = 4, printTopMargin = 1,
      printBottomMargin = 1, printGap = 1;
  int selectionLook = 0;
  BOOL clearSelectionOnOutsideClick = FALSE;
  BOOL focusEnabled = TRUE;
  CXScrollBar* hScrollBar = nullptr;
  CXScrollBar* vScrollBar = nullptr;
  BOOL useOwnScrollBars = FALSE;
  HCURSOR cursor = nullptr;
  BOOL ignoreHeaderDblClick = TRUE;
  BOOL framedCells = TRUE;
  CMemSwapDC swapDC;
  std::set<CCellID> dirtyCells;
  int draggedColumn = -1;
  std::vector<int> rowOrder, columnOrder;
  BYTE dragMovesRows = 1;
  BYTE dropMovedRows = 0;  // the last drop moved rows of this grid
  int draggedRow = -1;
  PVIRTUALCOMPARE virtualCompare = nullptr;
  BYTE destroying = 0;
  BYTE headerDragMovesColumns = 0, tabLeavesGrid = 0;
  CGridCtrlCB* callback = nullptr;
  BOOL movable = FALSE;
  // A window handle and not a CWnd pointer, so it does not hang on the lifetime of another C++
  // object.
  HWND column0PressTarget = nullptr;
  int pressedRow = -1;

  // printing state
  CFont printerFont;
  // Zero until printing has been set up, so they must not be used as divisors before that.
  int printCharWidth = 0, printCharHeight = 0;
  CSize printLogicalPage, printPaperSize;
  int printPageHeight = 0, printPageWidth = 0, printPagesAcross = 1, printTotalPages = 1;
  int printFirstRow = 0, printFirstColumn = 0;

 private:
  // One virtual-mode record and cell per grid.
  T_GridDispInfoEx virtualRequest;
  // Owned by the grid: a caller that gets this cell must neither delete it nor store it in rows.
  std::unique_ptr<CGridCell> virtualCell;
  int sortingPhysicalColumn = -1;
  // One pointer for the whole process, so only one grid at a time can be in a virtual sort. A
  // compare function that started a sort of another grid would lose its own context.
  static CGridCtrl* s_pSortingGrid;
  static CGridCtrl* s_pCustomCursorGrid;
  // Friendship is not inherited: CGridCellBase reaches the protected and private members, but
  // classes derived from it do not and must go through the public ones.
  friend class CGridCellBase;
};
