// A self-drawn list of rows by text columns without header or selection. The
// text of the active column is each row's button: hovering it highlights the
// row and shows the hand cursor, pressing it tells the parent which row. Two
// skinned scroll bars of the owner's are kept in step with the content.
#pragma once

#include "AfxWin.h"

#include <memory>
#include <vector>

class CXScrollBar;

struct ListCellID {
  int row = -1;
  int col = -1;
  ListCellID() = default;
  ListCellID(int nRow, int nCol) : row(nRow), col(nCol) {}
  bool IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const ListCellID& o) const { return row == o.row && col == o.col; }
  bool operator!=(const ListCellID& o) const { return !(*this == o); }
};

class CListEx : public CWnd {
 public:
  // Sent to the parent: wParam the row, lParam the control id.
  static constexpr UINT kMsgRowPressed = 3400;
  // Sent to the parent on every mouse move: wParam 0, lParam the control id.
  static constexpr UINT kMsgMouseMove = 3401;
  static constexpr const char16_t* kClassName = u"MFCListCtrl";

  struct ListCol {
    int hot = 0;
    CString StrShow;
    CString StrText;
    int nData = 0;
  };
  struct ListItem {
    int hot = 0;
    std::vector<std::unique_ptr<ListCol>> cols;
  };

  explicit CListEx(int nRows = 0, int nCols = 3);
  ~CListEx() override;

  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE);
  void SetScrollBar(CXScrollBar* pHorz, CXScrollBar* pVert);
  void SetListBkColor(COLORREF clrBk, COLORREF clrSecond, COLORREF clrFirst, COLORREF clrHot);
  void SetListTextColor(COLORREF clrText, COLORREF clrHotText);
  void IsCross(bool b) { m_bCross = b; }
  void IsAllRowSel(bool b) { m_bAllRowSel = b; }
  void IsHotRowBK(bool b) { m_bHotRowBk = b; }
  void IsHotRowColor(bool b) { m_bHotRowColor = b; }
  void SetColsActive(int nCol);
  int GetColsActive() const { return m_nActiveCol; }
  void SetColsFont(int nCol, const LOGFONTW* pLogFont);
  int SetColumnWidth(int nCol, int nWidth);
  int SetRowHeight(int nHeight);
  void IsSetFocus(int bFocus);

  int InsertRow(int nIndex);
  int InsertColumn(int nIndex);
  int DeleteRow(int nIndex);
  int DeleteColumn(int nIndex);
  int DeleteAllItems();
  void SetItemValue(int nRow, int nCol, const CString& StrText, int nData);
  CString GetItemText(int nRow, int nCol) const;
  // What painting shows (the active column's text may be shortened).
  CString GetItemShowText(int nRow, int nCol) const;
  int GetData(int nRow, int nCol) const;
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  UINT GetControlID() const { return m_nID; }
  int GetHotRow() const { return m_nHotRow; }

  int GetRowHeight(int nRow) const;
  int GetColumnWidth(int nCol) const;
  int GetVirtualHeight() const;
  int GetVirtualWidth() const;
  void GetCellRect(CRect& rect, int nRow, int nCol) const;
  ListCellID GetTopleftNonFixedCell(int bForce = 0);
  ListCellID GetVisibleNonFixedCellRange(LPRECT pRect = nullptr, int bForce = 0, int bPartial = 0);
  int IsRowVisible(int nRow);
  int GetCurrentRow();
  int TButtonHitTest(CPoint point);
  int GetScrollPos32(int nBar, int bTrack = 0) const;
  int SetScrollPos32(int nBar, int nPos, int bRedraw = 1);
  void EnableScrollBars(int nBar, int bEnable);
  int IsVisibleHScroll() const { return m_nBarState & 1; }
  int IsVisibleVScroll() const { return (m_nBarState >> 1) & 1; }
  int GetVScrollMax() const { return m_nVScrollMax; }
  int GetHScrollMax() const { return m_nHScrollMax; }
  void ResetScrollBars();

 protected:
  static BOOL RegisterWindowClass();
  // The rectangle of a cell as painting and hit testing place it: measured
  // from the client origin at the top-left visible cell, with real sizes.
  CRect VisibleCellRect(int nRow, int nCol, const ListCellID& topLeft) const;
  CRect HotBand(int nRow, const ListCellID& topLeft) const;
  void SetHot(int nRow, int bHot);
  void ShortenActiveTexts(CDC* pDC);
  void HandleMouseMove(CPoint point);
  void Wheel(short zDelta, CPoint ptScreen);
  CXScrollBar* Bar(int nBar) const { return nBar == 0 ? m_pHorz : nBar == 1 ? m_pVert : nullptr; }
  void Scroll(int nBar, UINT nSBCode);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

  int m_nRows;
  int m_nCols;
  int m_nDefRowHeight = 30;
  int m_nActiveCol = 0;
  UINT m_nID = 0;
  COLORREF m_clrBk = RGB(10, 10, 10);
  COLORREF m_clrSecondRow = RGB(13, 13, 13);
  COLORREF m_clrFirstRow = RGB(0, 0, 0);
  COLORREF m_clrHotRow = RGB(52, 52, 48);
  COLORREF m_clrText = RGB(183, 183, 183);
  COLORREF m_clrHotText = RGB(144, 100, 0);
  bool m_bCross = true;
  bool m_bAllRowSel = false;
  bool m_bHotRowBk = false;
  bool m_bHotRowColor = true;
  int m_nHotRow = -1;
  std::vector<int> m_aRowHeights;
  std::vector<int> m_aColWidths;
  std::vector<std::unique_ptr<CFont>> m_aColFonts;
  std::vector<std::unique_ptr<ListItem>> m_aRows;
  CXScrollBar* m_pHorz = nullptr;
  CXScrollBar* m_pVert = nullptr;
  int m_nBarState = 0;
  int m_nVScrollMax = 0;
  int m_nHScrollMax = 0;
  ListCellID m_idTopLeft;
  LOGFONTW m_lfBase{};
  CFont m_fontBase;
  bool m_bTracking = false;
};
