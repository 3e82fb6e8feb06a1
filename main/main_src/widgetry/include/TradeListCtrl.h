// An owner-drawn report list for trading data: rows (known by their item
// data, so colours follow them through sorting) may carry background and
// text colours, single cells may override them, odd rows are tinted, cells
// of a row may be merged across columns, texts may end in an ellipsis and
// grid lines may be drawn.
#pragma once

#include "AfxWin.h"
#include "HeaderCtrl.h"
#include "ListView.h"

#include <map>

class CTradeHeaderCtrl : public CHeaderCtrl {
 public:
  CTradeHeaderCtrl() = default;
};

class CTradeListCtrl : public CListCtrl {
 public:
  static constexpr COLORREF kNoColor = 0xFF000000;

  CTradeListCtrl() = default;

  CTradeHeaderCtrl& GetTraderHeaderCtrl() { return m_HeaderCtrl; }
  // 0: the list's own height; takes effect at creation or the next resize.
  void SetRowHeight(UINT nHeight) { m_nRowHeight = nHeight; }
  UINT GetRowHeight() const { return m_nRowHeight; }
  void SetAlterBkColor(bool b) { m_bAlterBkColor = b; }
  bool IsAlterBkColor() const { return m_bAlterBkColor; }
  void SetTextEllipsis(bool b) { m_bTextEllipsis = b; }
  bool IsTextEllipsis() const { return m_bTextEllipsis; }
  void SetDrawGridLines(bool b) { m_bDrawGridLines = b; }
  bool IsDrawGridLines() const { return m_bDrawGridLines; }

  void SetRowDataBkColor(DWORD dwData, COLORREF clr) { m_mapBk[dwData].clrRow = clr; }
  void SetRowDataTextColor(DWORD dwData, COLORREF clr) { m_mapText[dwData].clrRow = clr; }
  void SetRowDataColBkColor(DWORD dwData, int nCol, COLORREF clr) { m_mapBk[dwData].cells[nCol] = clr; }
  void SetRowDataColTextColor(DWORD dwData, int nCol, COLORREF clr) { m_mapText[dwData].cells[nCol] = clr; }
  COLORREF GetRowDataBkColor(DWORD dwData, int nRow) const;
  COLORREF GetRowDataTextColor(DWORD dwData, int nRow) const;
  COLORREF GetRowDataColBkColor(DWORD dwData, int nCol, int nRow) const;
  COLORREF GetRowDataColTextColor(DWORD dwData, int nCol, int nRow) const;
  void RemoveRowDataBkColor(DWORD dwData) { m_mapBk.erase(dwData); }
  void RemoveRowDataTextColor(DWORD dwData) { m_mapText.erase(dwData); }
  static COLORREF GetGradiantColor(COLORREF clr);

  int UnionColumn(DWORD dwData, int nFirstCol, int nSpan);
  int UnUnionColumn(DWORD dwData, int nCol);
  int UnUnionColumn(DWORD dwData);
  // The span of a merge starting at the column, 1 when none.
  int GetUnionSpan(DWORD dwData, int nCol) const;

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SubclassHeader(HWND hHeader);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnDeleteAllItems(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  struct T_RowColor {
    COLORREF clrRow = kNoColor;
    std::map<int, COLORREF> cells;
  };
  static COLORREF Cell(const std::map<DWORD, T_RowColor>& table, DWORD dwData, int nCol);

  CTradeHeaderCtrl m_HeaderCtrl;
  UINT m_nRowHeight = 0;
  bool m_bAlterBkColor = true;
  bool m_bTextEllipsis = false;
  bool m_bDrawGridLines = false;
  std::map<DWORD, T_RowColor> m_mapBk;
  std::map<DWORD, T_RowColor> m_mapText;
  std::map<DWORD, std::map<int, int>> m_mapUnion;
};
