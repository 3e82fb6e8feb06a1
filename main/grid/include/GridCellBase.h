// The cell interface every cell of a grid implements: state bits, flash
// count, sort value, merch mark, hover tip, merge data; drawing, measuring,
// printing, editing and mouse hooks.
#pragma once

#include "AfxWin.h"
#include "CellID.h"

#include <cfloat>

class CGridCtrl;
class CGridDefaultCell;

// state bits
#define GVIS_FOCUSED 0x0001
#define GVIS_SELECTED 0x0002
#define GVIS_DROPHILITED 0x0004
#define GVIS_READONLY 0x0008
#define GVIS_FIXED 0x0010
#define GVIS_FIXEDROW 0x0020
#define GVIS_FIXEDCOL 0x0040
#define GVIS_MODIFIED 0x0080
#define GVIS_FLASHING 0x0100
#define GVIS_HASTIP 0x0800

#define CLR_GRID_DEFAULT 0xFF000000
#define GRID_NO_SORT_VALUE FLT_MAX

struct T_MarkShowInfo {
  int m_eMarkType = 0;
  COLORREF m_clrMark = CLR_GRID_DEFAULT;
  CString m_StrTip;
};

class CGridCellBase : public CObject {
  DECLARE_DYNAMIC(CGridCellBase)

 public:
  CGridCellBase();
  ~CGridCellBase() override;

  virtual void SetText(LPCTSTR szText) = 0;
  virtual void SetFlashCount(int nCount) = 0;
  virtual bool SetTextIfChanged(LPCTSTR szText, bool bCompare = true) = 0;
  virtual void SetImage(int nImage) = 0;
  virtual void SetData(LPARAM lParam) = 0;
  virtual void SetState(DWORD nState) { m_nState = nState; }
  virtual void SetFormat(DWORD nFormat) = 0;
  virtual void SetTextClr(COLORREF clr) = 0;
  virtual void SetBackClr(COLORREF clr) = 0;
  virtual void SetFlashTextClr(COLORREF clr) = 0;
  virtual void SetFont(const LOGFONTW* plf) = 0;
  virtual void SetMargin(UINT nMargin) = 0;
  virtual void SetGrid(CGridCtrl* pGrid) = 0;
  virtual void SetCoords(int nRow, int nCol) = 0;
  virtual void SetMarkShowInfo(const T_MarkShowInfo& info) { m_MarkShowInfo = info; }
  virtual void SetTipText(LPCTSTR sz) { m_StrTipText = sz ? sz : u""; }
  virtual void SetTipTitle(LPCTSTR sz) { m_StrTipTitle = sz ? sz : u""; }
  virtual void SetExtraValue(int n) { m_nExtraValue = n; }
  virtual void SetTextPadding(int l, int t, int r, int b) { m_rcTextPadding.SetRect(l, t, r, b); }
  virtual void SetOffsetPoint(int x, int y) { m_ptOffset = CPoint(x, y); }
  virtual CPoint GetOffsetPoint() const { return m_ptOffset; }
  virtual void SetSecondFont(const LOGFONTW* plf);
  virtual LOGFONTW* GetSecondFont() const { return m_pSecondFont; }

  virtual LPCTSTR GetText() const = 0;
  virtual int GetFlashCount() const = 0;
  virtual LPCTSTR GetTipText() const { return GetText(); }
  virtual LPCTSTR GetTipTitle() const { return m_StrTipTitle; }
  virtual int GetImage() const = 0;
  virtual LPARAM GetData() const = 0;
  virtual DWORD GetState() const { return m_nState; }
  virtual DWORD GetFormat() const = 0;
  virtual COLORREF GetTextClr() const = 0;
  virtual COLORREF GetBackClr() const = 0;
  virtual COLORREF GetFlashTextClr() const = 0;
  virtual LOGFONTW* GetFont() const = 0;
  virtual CFont* GetFontObject() const = 0;
  virtual CGridCtrl* GetGrid() const = 0;
  virtual CWnd* GetEditWnd() const = 0;
  virtual UINT GetMargin() const = 0;
  virtual CRect GetTextPadding() const { return m_rcTextPadding; }
  virtual T_MarkShowInfo* GetMarkShowInfo() { return &m_MarkShowInfo; }
  virtual bool CreateMarkFont(CFont& font);
  // The shared font object made from lf; made again only when lf differs, so
  // that a font selected into a DC while the cell draws stays alive.
  static CFont* SharedFontOf(CFont& font, const LOGFONTW& lf);
  virtual CGridDefaultCell* GetDefaultCell() const;
  virtual bool IsDefaultFont() const = 0;
  virtual bool IsEditing() const = 0;
  virtual bool IsFocused() const { return (GetState() & GVIS_FOCUSED) != 0; }
  virtual bool IsFixed() const { return (GetState() & GVIS_FIXED) != 0; }
  virtual bool IsFixedCol() const { return (GetState() & GVIS_FIXEDCOL) != 0; }
  virtual bool IsFixedRow() const { return (GetState() & GVIS_FIXEDROW) != 0; }
  virtual bool IsSelected() const { return (GetState() & GVIS_SELECTED) != 0; }
  virtual bool IsReadOnly() const { return (GetState() & GVIS_READONLY) != 0; }
  virtual bool IsModified() const { return (GetState() & GVIS_MODIFIED) != 0; }
  virtual bool IsDropHighlighted() const { return (GetState() & GVIS_DROPHILITED) != 0; }

  virtual void CopyFrom(const CGridCellBase& src);
  virtual void Reset();

  virtual bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true);
  virtual bool GetTextRect(LPRECT pRect);
  virtual bool GetTipTextRect(LPRECT pRect) { return GetTextRect(pRect); }
  virtual CSize GetTextExtent(LPCTSTR str, CDC* pDC = nullptr);
  virtual CSize GetCellExtent(CDC* pDC);
  virtual CSize GetMarkExtent(CDC* pDC);
  virtual bool Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) { return false; }
  virtual bool ValidateEdit(LPCTSTR str) { return true; }
  virtual void EndEdit() {}
  virtual bool PrintCell(CDC* pDC, int nRow, int nCol, CRect rect);
  virtual bool IsShown() const { return !m_bHide; }
  virtual CCellRange GetMergeRange() const { return m_MergeRange; }
  virtual bool IsMergedIntoOther() const { return m_bMergeWithOthers; }
  virtual CCellID GetMergeOriginId() const { return m_MergeCellID; }
  virtual void SetMergeOriginId(int nRow, int nCol) {
    m_MergeCellID = CCellID(nRow, nCol);
    m_bMergeWithOthers = (nRow != -1);
  }
  virtual void OnEndEdit() {}
  virtual void OnHookA() {}
  virtual void OnMouseOver() {}
  virtual void OnHookB() {}
  virtual void OnClick(CPoint ptCellRelative) {}
  virtual void OnClickDown(CPoint ptCellRelative) {}
  virtual void OnRClick(CPoint ptCellRelative) {}
  virtual void OnDblClick(CPoint ptCellRelative) {}
  virtual bool OnSetCursor();

  bool IsMerged() const {
    return m_MergeRange.IsValid() && (m_MergeRange.GetMaxRow() - m_MergeRange.GetMinRow() + 1) *
                                             (m_MergeRange.GetMaxCol() - m_MergeRange.GetMinCol() + 1) >
                                         1;
  }
  void SetShown(bool bShown) { m_bHide = !bShown; }
  void SetMergeRange(const CCellRange& range) { m_MergeRange = range; }
  void ClearMerge();
  float GetSortValue() const { return m_fSortValue; }
  void SetSortValue(float f) { m_fSortValue = f; }
  int GetExtraValue() const { return m_nExtraValue; }
  void SetCursor(HCURSOR h);
  HCURSOR GetCursor() const { return m_hCursor; }
  int GetStoredFlashCount() const { return m_nFlashCount; }
  CGridCellBase& operator=(const CGridCellBase& src) {
    if (this != &src) CopyFrom(src);
    return *this;
  }

 protected:
  // The raised edge of a fixed cell.
  static void DrawRaisedEdge(CDC* pDC, const CRect& rect);
  // A one-pixel frame through the four corners (l, t) to (r, b), the corners included.
  static void DrawLineFrame(CDC* pDC, int l, int t, int r, int b, COLORREF clr);
  // The cell's text set and flashing when it changed (or always, without bCompare).
  bool ChangeFlashingText(CString& StrOwn, LPCTSTR szText, bool bCompare);
  // The cell's own copy of a font; none for null.
  static void KeepFontCopy(LOGFONTW*& pOwn, const LOGFONTW* plf);

  // Where a cell class's screen drawing differs from the plain cell's.
  struct T_DrawRules {
    // a cell covered by another's merged area draws like any other
    bool bDrawCovered = false;
    // the flash shows in this colour at count 2 and as the cell's own
    // background (grey when that is the flash colour) at count 1
    bool bSkinFlash = false;
    COLORREF clrSkinFlash = 0;
    // the sort arrow stands at the side away from the text, which loses its
    // width there, and the text ends in an ellipsis
    bool bSideSortArrow = false;
  };
  bool DrawWithRules(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd, const T_DrawRules& Rules);

  DWORD m_nState = 0;
  int m_nFlashCount = 0;
  float m_fSortValue = GRID_NO_SORT_VALUE;
  T_MarkShowInfo m_MarkShowInfo;
  CString m_StrTipText;
  CString m_StrTipTitle;
  HCURSOR m_hCursor = nullptr;
  int m_nExtraValue = 0;
  CRect m_rcTextPadding;
  CPoint m_ptOffset{-1, -1};
  LOGFONTW* m_pSecondFont = nullptr;
  CCellRange m_MergeRange;
  bool m_bMergeWithOthers = false;
  CCellID m_MergeCellID;
  bool m_bHide = false;
};
