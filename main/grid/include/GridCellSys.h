// The system-style cell that nearly every quote list uses: colours and fonts
// from the owning view or the face scheme by index, border lines per side,
// the flash of a changed value, coloured text segments, the merch mark, a red
// sort arrow and the focus-row corner markers.
#pragma once

#include "GridCellBase.h"
#include "GridViewLook.h"

#include <vector>

class CInPlaceEdit;

// A dotted line: single pixels at every even coordinate from the start up to,
// not including, the end.
void DrawDottedLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr);

class CGridCellSys : public CGridCellBase {
  DECLARE_DYNCREATE(CGridCellSys)

 public:
  CGridCellSys();
  ~CGridCellSys() override;

  void SetText(LPCTSTR szText) override { m_strText = szText ? szText : u""; }
  void SetFlashCount(int n) override { m_nFlashCount = n; }
  bool SetTextIfChanged(LPCTSTR szText, bool bCompare = true) override;
  void SetImage(int nImage) override { m_nImage = nImage; }
  void SetData(LPARAM lParam) override { m_lParam = lParam; }
  void SetFormat(DWORD nFormat) override { m_nFormat = nFormat; }
  void SetTextClr(COLORREF clr) override { m_crFgClr = clr; }
  void SetBackClr(COLORREF clr) override { m_crBkClr = clr; }
  void SetFlashTextClr(COLORREF) override {}
  void SetFont(const LOGFONTW* plf) override;
  void SetMargin(UINT nMargin) override { m_nMargin = nMargin; }
  void SetGrid(CGridCtrl* pGrid) override { m_pGrid = pGrid; }
  void SetCoords(int, int) override {}

  LPCTSTR GetText() const override { return m_strText.IsEmpty() ? u"" : static_cast<LPCTSTR>(m_strText); }
  int GetFlashCount() const override { return m_nFlashCount; }
  LPCTSTR GetTipText() const override { return m_StrTipText; }
  int GetImage() const override { return m_nImage; }
  LPARAM GetData() const override { return m_lParam; }
  DWORD GetFormat() const override { return m_nFormat; }
  COLORREF GetTextClr() const override { return m_crFgClr; }
  COLORREF GetBackClr() const override { return m_crBkClr; }
  COLORREF GetFlashTextClr() const override { return m_crBkClr; }
  LOGFONTW* GetFont() const override;
  CFont* GetFontObject() const override;
  CGridCtrl* GetGrid() const override { return m_pGrid; }
  CWnd* GetEditWnd() const override;
  UINT GetMargin() const override { return 2; }
  bool IsDefaultFont() const override { return m_plfFont == nullptr; }
  bool IsEditing() const override { return m_bEditing; }

  void Reset() override;
  bool GetTextRect(LPRECT pRect) override;
  CSize GetTextExtent(LPCTSTR str, CDC* pDC = nullptr) override;
  CSize GetCellExtent(CDC* pDC) override;
  bool Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;
  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;

  void SetBorderFlags(DWORD flags, bool bReplace) { m_dwBorderFlags = bReplace ? flags : (m_dwBorderFlags | flags); }
  DWORD GetBorderFlags() const { return m_dwBorderFlags; }
  void SetBorderColourAndEdge1(int v, COLORREF clr) { m_aEdges[0] = v, m_clrBorder = clr; }
  void SetBorderColourAndEdge2(int v, COLORREF clr) { m_aEdges[1] = v, m_clrBorder = clr; }
  void SetBorderColourAndEdge3(int v, COLORREF clr) { m_aEdges[2] = v, m_clrBorder = clr; }
  void SetEdge4(int v) { m_aEdges[3] = v; }
  void SetTextColourIndex(int i) { m_nTextColourIndex = i; }
  void SetBackColourIndex(int i) { m_nBackColourIndex = i; }
  void SetNormalFontIndex(int i) { m_nNormalFontIndex = i; }
  void SetFixedFontIndex(int i) { m_nFixedFontIndex = i; }
  int GetTextColourIndex() const { return m_nTextColourIndex; }
  int GetBackColourIndex() const { return m_nBackColourIndex; }
  void SetDrawOffset(int x, int y, int extra) {
    m_ptDrawOffset = CPoint(x, y);
    m_nDrawOffsetExtra = extra;
  }
  void SetTextSegments(const std::vector<CString>& texts, const std::vector<COLORREF>& colours) {
    m_aSegments = texts;
    m_aSegmentColours = colours;
  }
  void DrawFocusRowMarkers(CDC* pDC, const CRect& rect, int nRow, int nCol);

 protected:
  // The cell's own window for colours and fonts: the grid's parent.
  CWnd* LookWindow() const;
  COLORREF SchemeColor(int i) const;
  // The steps of Draw.
  void DrawPartlyShown(CDC* pDC, const CRect& rect, COLORREF borderColour);
  COLORREF DrawBackground(CDC* pDC, const CRect& rect, bool bEraseBkgnd);
  void DrawFixedFrame(CDC* pDC, const CRect& rect, const CRect& client);
  void DrawImage(CDC* pDC, const CRect& content, CRect& textRect);
  void DrawSortMark(CDC* pDC, const CRect& content, int tw);
  void DrawTextAndMark(CDC* pDC, const CRect& textRect, const CString& text, int tw, int margin);
  void DrawSegments(CDC* pDC, const CRect& textRect);
  void DrawBorderLines(CDC* pDC, const CRect& content, COLORREF borderColour);
  // A text colour as the last drawing shows it: kept readable on the flash
  // background when that drawing flashed in another colour than the cell's own.
  COLORREF ReadableOnFlash(COLORREF clr) const {
    return m_crFlashBack == CLR_GRID_DEFAULT ? clr : GridReadableTextColor(clr, m_crFlashBack);
  }

  CString m_strText;
  LPARAM m_lParam = 0;
  int m_nImage = -1;
  DWORD m_nFormat = 0x824;
  COLORREF m_crFgClr = CLR_GRID_DEFAULT;
  COLORREF m_crBkClr = CLR_GRID_DEFAULT;
  LOGFONTW* m_plfFont = nullptr;
  UINT m_nMargin = 1;
  bool m_bEditing = false;
  CGridCtrl* m_pGrid = nullptr;
  CInPlaceEdit* m_pEditWnd = nullptr;
  int m_aEdges[4] = {0, 0, 0, 0};
  COLORREF m_clrBorder = static_cast<COLORREF>(-1);
  DWORD m_dwBorderFlags = 0;
  int m_nTextColourIndex = 1;
  int m_nBackColourIndex = 0;
  int m_nNormalFontIndex = 0;
  int m_nFixedFontIndex = 0;
  CPoint m_ptDrawOffset{-1, -1};
  int m_nDrawOffsetExtra = 0;
  std::vector<CString> m_aSegments;
  std::vector<COLORREF> m_aSegmentColours;
  // the flash background of the last drawing, CLR_GRID_DEFAULT without one
  COLORREF m_crFlashBack = CLR_GRID_DEFAULT;
};
