// The quote views' cells over the system-style cell: sign-coloured numbers,
// level-2 brokers, stacked and side-by-side texts, ratio bars, left and right
// texts, a row of clickable items, and the normal cells of the normal grids.
#pragma once

#include "GridCell.h"
#include "GridCellSys.h"

#include <list>
#include <memory>

class CGridCellSymbol : public CGridCellSys {
  DECLARE_DYNCREATE(CGridCellSymbol)

 public:
  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;
  void SetSignFlags(DWORD flags) { m_dwSignFlags = flags; }
  DWORD GetSignFlags() const { return m_dwSignFlags; }
  void SetKeepTextColour(bool b) { m_bKeepTextColour = b; }
  // The text drawn for a cell text under the sign flags, and its colour index
  // (6 rise, 7 unchanged, 8 fall).
  static CString ShownText(const CString& text, DWORD flags, int* pColourIndex);

 protected:
  // Draws with the sign rule; the three colours stand for rise, unchanged, fall.
  bool DrawSigned(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase, COLORREF rise, COLORREF flat, COLORREF fall);
  DWORD m_dwSignFlags = 0;
  bool m_bKeepTextColour = false;
};

class CGridCellSymbolColor : public CGridCellSymbol {
  DECLARE_DYNCREATE(CGridCellSymbolColor)

 public:
  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;
  void SetColors(COLORREF flat, COLORREF rise, COLORREF fall) {
    m_clrFlat = flat;
    m_clrRise = rise;
    m_clrFall = fall;
  }
  COLORREF m_clrFlat = 0xFFFFFF, m_clrRise = 0xFFFFFF, m_clrFall = 0xFFFFFF;
};

class CGridCellLevel2 : public CGridCellSys {
  DECLARE_DYNCREATE(CGridCellLevel2)

 public:
  CGridCellLevel2() : m_StrBrokerTipTitle(u"Level2详情") {}
  void SetBroker(const CString& number, const CString& name, int mode);
  void SetBrokerTip(const CString& s) { m_StrBrokerTip = s; }
  void SetBrokerTipTitle(const CString& s) { m_StrBrokerTipTitle = s; }
  LPCTSTR GetTipText() const override { return m_StrBrokerTip; }
  LPCTSTR GetTipTitle() const override { return m_StrBrokerTipTitle; }

  CString m_StrBrokerNumber, m_StrBrokerName;
  int m_nShowMode = 0;
  CString m_StrBrokerTip, m_StrBrokerTipTitle;
};

// The common frame of the cells that draw their own content over the
// system-style background and borders.
class CGridCellPainted : public CGridCellSys {
 public:
  // The text's extent in the cell's font ((0, 0) without a device context and grid).
  CSize MeasureText(const CString& text, CDC* pDC);

 protected:
  CSize MeasureInFont(const CString& text, CDC* pDC, CFont* pFont);
  // Steps 1-4 of every painted cell: the system-style drawing over the merged
  // area; answers false when nothing may be drawn on top.
  bool PaintBase(CDC* pDC, int nRow, int nCol, CRect& rect, bool bErase, bool blankText, bool* pResult);
  COLORREF ContentTextColour() const;
};

class CGridCellSelBuy : public CGridCellPainted {
  DECLARE_DYNCREATE(CGridCellSelBuy)

 public:
  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;
  // Measured in the cell's font 1.4 times as high and semibold.
  CSize MeasureText(const CString& text, CDC* pDC);
  CString m_StrLower, m_StrUpper;
};

class CGridCellIndex : public CGridCellPainted {
  DECLARE_DYNCREATE(CGridCellIndex)

 public:
  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;
  CString m_aTexts[6];
};

class CGridCellIndexScale : public CGridCellPainted {
  DECLARE_DYNCREATE(CGridCellIndexScale)

 public:
  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;
  CString m_StrLabel;
  float m_fLeft = 0, m_fRight = 0;
  COLORREF m_clrLeft = 0, m_clrRight = 0;
  bool m_bShowLabelOnly = false;
};

class CGridCellTick : public CGridCellPainted {
  DECLARE_DYNCREATE(CGridCellTick)

 public:
  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;
  CString m_StrLeft, m_StrRight;
};

class CGridCellPercent : public CGridCellPainted {
  DECLARE_DYNCREATE(CGridCellPercent)

 public:
  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;
  float m_fTotal = 0, m_fPartA = 0, m_fPartB = 0;
  COLORREF m_clrBar = CLR_GRID_DEFAULT, m_clrA = CLR_GRID_DEFAULT, m_clrB = CLR_GRID_DEFAULT;
};

class CComplexItem {
 public:
  CComplexItem() = default;
  CComplexItem(const CComplexItem&) = default;
  CComplexItem& operator=(const CComplexItem&) = default;
  virtual ~CComplexItem() = default;
  void SetText(const CString& s) { m_StrText = s; }
  void SetId(int id) { m_nId = id; }
  CString GetText() const { return m_StrText; }
  int GetId() const { return m_nId; }
  void SetRect(int l, int t, int r, int b) { m_Rect.SetRect(l, t, r, b); }
  CRect GetRect() const { return m_Rect; }

 private:
  CString m_StrText;
  int m_nId = 0;
  CRect m_Rect;
};

class CGridCellComplex : public CGridCellPainted {
  DECLARE_DYNCREATE(CGridCellComplex)

 public:
  bool AddItem(const CComplexItem& item);
  bool DeleteAllItems();
  void SetItemSlots(int n) { m_nItemSlots = n; }
  bool OnClickItemAt(int x, int y);
  const std::list<std::unique_ptr<CComplexItem>>& GetItems() const { return m_items; }
  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;
  void OnMouseOver() override {}
  void OnClick(CPoint) override {}
  void OnDblClick(CPoint) override {}

 private:
  std::list<std::unique_ptr<CComplexItem>> m_items;
  int m_nItemSlots = 0;
};

// The plain cell with the skin's look, for the normal grids.
class CGridCellNormal : public CGridCell {
  DECLARE_DYNCREATE(CGridCellNormal)

 public:
  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;
  CSize GetTextExtent(LPCTSTR str, CDC* pDC = nullptr) override;
};

// The system-style cell of the normal grids: signed numbers, bars, percentage
// texts and tags.
class CGridCellNormalSys : public CGridCellSymbol {
  DECLARE_DYNCREATE(CGridCellNormalSys)

 public:
  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;
  // The texts a style shows for a value: style 4 the first, ":" and the
  // second; style 6 the left and the right label.
  static void StyleTexts(int style, double v, CString* pFirst, CString* pSecond);

  int m_nDisplayStyle = 0;
  COLORREF m_clrStyleA = 0xFFFFFFFF, m_clrStyleB = 0xFFFFFFFF;
  COLORREF m_clrTagText = 0x0019FFFF, m_clrTagBox = 0x00D57C51;

 private:
  bool DrawBody(CDC* pDC, int nRow, int nCol, CRect rect, bool bErase);
};
