// The plain text cell, and the per-grid default cell that answers for every
// value a plain cell leaves unset.
#pragma once

#include "GridCellBase.h"

// Stores a cell's text, image, data, colours, format, margin and font in its own members, with
// marker values for those left unset. CGridDefaultCell derives from it and holds the grid-wide
// values, so its getters for format, margin and font return its members directly. It also drops
// state and data passed to its setters, which keeps the shared cell from taking on one cell's
// condition.
class CInPlaceEdit;

class CGridCell : public CGridCellBase {
  DECLARE_DYNCREATE(CGridCell)

 public:
  CGridCell();
  ~CGridCell() override;

  void SetText(LPCTSTR szText) override { m_strText = szText ? szText : u""; }
  void SetFlashCount(int n) override { m_nFlashCount = n; }
  bool SetTextIfChanged(LPCTSTR szText, bool bCompare = true) override;
  void SetImage(int nImage) override { m_nImage = nImage; }
  void SetData(LPARAM lParam) override { m_lParam = lParam; }
  void SetFormat(DWORD nFormat) override { m_nFormat = nFormat; }
  void SetTextClr(COLORREF clr) override { m_crFgClr = clr; }
  void SetBackClr(COLORREF clr) override { m_crBkClr = clr; }
  void SetFlashTextClr(COLORREF clr) override { m_crFlashTextClr = clr; }
  void SetFont(const LOGFONTW* plf) override;
  void SetMargin(UINT nMargin) override { m_nMargin = nMargin; }
  void SetGrid(CGridCtrl* pGrid) override { m_pGrid = pGrid; }
  // The position is dropped; Edit and Draw receive row and column as arguments instead.
  void SetCoords(int, int) override {}

  LPCTSTR GetText() const override { return m_strText.IsEmpty() ? u"" : static_cast<LPCTSTR>(m_strText); }
  int GetFlashCount() const override { return m_nFlashCount; }
  int GetImage() const override { return m_nImage; }
  LPARAM GetData() const override { return m_lParam; }
  DWORD GetFormat() const override;
  // Returned as stored, so it can be CLR_GRID_DEFAULT, which a caller must resolve before
  // painting.
  COLORREF GetTextClr() const override { return m_crFgClr; }
  COLORREF GetBackClr() const override { return m_crBkClr; }
  COLORREF GetFlashTextClr() const override { return m_crFlashTextClr; }
  LOGFONTW* GetFont() const override;
  CFont* GetFontObject() const override;
  CGridCtrl* GetGrid() const override { return m_pGrid; }
  CWnd* GetEditWnd() const override;
  UINT GetMargin() const override;
  bool IsDefaultFont() const override { return m_plfFont == nullptr; }
  bool IsEditing() const override { return m_bEditing; }

  void Reset() override;
  bool Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;

 protected:
  CString m_strText;
  LPARAM m_lParam = 0;
  int m_nImage = -1;
  // The cast gives 0xFFFFFFFF, the marker for unset, so a format of 0 still counts as a real one.
  DWORD m_nFormat = static_cast<DWORD>(-1);
  // The marker 0xFF000000 has a non-zero high byte, so it differs from black, RGB(0, 0, 0), which
  // is 0.
  COLORREF m_crFgClr = CLR_GRID_DEFAULT;
  COLORREF m_crBkClr = CLR_GRID_DEFAULT;
  COLORREF m_crFlashTextClr = CLR_GRID_DEFAULT;
  LOGFONTW* m_plfFont = nullptr;
  UINT m_nMargin = static_cast<UINT>(-1);
  bool m_bEditing = false;
  CGridCtrl* m_pGrid = nullptr;
  CInPlaceEdit* m_pEditWnd = nullptr;
};

class CGridDefaultCell : public CGridCell {
  DECLARE_DYNCREATE(CGridDefaultCell)

 public:
  CGridDefaultCell();
  ~CGridDefaultCell() override;

  // The base class tests flags through this virtual getter, so IsReadOnly is true even with a
  // stored state of 0: 0 | 0x0008 gives 0x0008.
  DWORD GetState() const override { return CGridCell::GetState() | GVIS_READONLY; }
  void SetState(DWORD) override {}
  void SetData(LPARAM) override {}
  void SetCoords(int, int) override {}
  DWORD GetFormat() const override { return m_nFormat; }
  UINT GetMargin() const override { return m_nMargin; }
  void SetFont(const LOGFONTW* plf) override;
  LOGFONTW* GetFont() const override { return m_plfFont; }
  // Points at the member itself, so it lasts only as long as this cell and must not be deleted by
  // callers.
  CFont* GetFontObject() const override { return const_cast<CFont*>(&m_Font); }

  virtual int GetSpareValue() const { return m_nSpareValue; }
  virtual void SetSpareValue(int n) { m_nSpareValue = n; }
  virtual int GetWidth() const { return m_Size.cx; }
  virtual int GetHeight() const { return m_Size.cy; }
  virtual void SetWidth(int n) { m_Size.cx = n; }
  virtual void SetHeight(int n) { m_Size.cy = n; }

 protected:
  // Width first, then height: 30 wide and 10 high until SetWidth or SetHeight changes them.
  CSize m_Size{30, 10};
  CFont m_Font;
  int m_nSpareValue = 0;
};
