// The painters of the trend-analysis graph view's bands: a caption with a
// disclaimer, the market trend and the suggested position with a picture of
// their state, and the long/short money with two bars. Each keeps a canvas of
// its band that the view copies to the screen.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"

#include <map>
#include <memory>

class IIoViewBase;

class IGraph {
 public:
  explicit IGraph(IIoViewBase* pOwner);
  virtual ~IGraph();
  IGraph(const IGraph&) = delete;
  IGraph& operator=(const IGraph&) = delete;

  // A canvas of the rectangle, compatible with the DC (an earlier one goes).
  virtual void BeginDraw(CDC* pDC, const CRect& Rect);
  virtual void Draw() {}
  virtual void DrawBackground();
  virtual void EndDraw();

  void SetBorders(int left, int top, int right, int bottom);
  // The canvas rectangle at the origin (empty without canvas).
  CRect GetClientRect() const;
  // The canvas onto the DC at the band's place.
  void Blit(CDC* pDC);
  CDC* GetCanvas() const { return m_pCanvas.get(); }
  int GetKind() const { return m_iKind; }
  const CString& GetTitle() const { return m_StrTitle; }

 protected:
  // The content rectangle: the canvas less the flagged edges.
  CRect ContentRect() const;
  COLORREF ViewColor(int i) const;
  CFont* ViewFont(int i) const;
  // The title written down the left strip, one character under another.
  void DrawVerticalTitle(CFont* pTitleFont);

  std::unique_ptr<CDC> m_pCanvas;
  std::unique_ptr<CBitmap> m_pBitmap;
  CBitmap* m_pOldBitmap = nullptr;
  CRect m_RectBand;
  CFont m_Font;
  CFont* m_pSavedFont = nullptr;
  COLORREF m_clrText = RGB(249, 249, 148);
  COLORREF m_clrSavedText = 0;
  int m_iKind = 0;
  IIoViewBase* m_pOwner;
  CString m_StrTitle;
  CString m_StrText2;
  int m_aBorders[4] = {0, 0, 0, 0};
};

class CCaptionGraph : public IGraph {
 public:
  explicit CCaptionGraph(IIoViewBase* pOwner);
  void Draw() override;
  void DrawBackground() override;

 private:
  UINT m_uiFormat = 37;  // DT_CENTER | DT_VCENTER | DT_SINGLELINE
};

class CAnalysisGraph : public IGraph {
 public:
  explicit CAnalysisGraph(IIoViewBase* pOwner);
  void Draw() override;
  // The picture of a state (the graph does not own it).
  void SetImage(int iState, Gdiplus::Image* pImage) { m_aImages[iState] = pImage; }
  void SelectImage(int iState);
  Gdiplus::Image* GetCurrentImage() const { return m_pImage; }

 protected:
  Gdiplus::Image* m_pImage = nullptr;
  CFont m_TitleFont;
  std::map<int, Gdiplus::Image*> m_aImages;
};

class CSuggestVolumnGraph : public CAnalysisGraph {
 public:
  explicit CSuggestVolumnGraph(IIoViewBase* pOwner);
};

class CDKMoneyGraph : public IGraph {
 public:
  explicit CDKMoneyGraph(IIoViewBase* pOwner);
  void Draw() override;
  void SetData(float fLong, float fShort, float fLongShare, float fShortShare);
  // Only when all four values are non-zero.
  bool HasData() const;

 private:
  void DrawBar(const CRect& Half, float fMoney, float fShare, COLORREF clrBottom, COLORREF clrTop);
  void DrawLabel(const CRect& Rect, const CString& StrName, COLORREF clrDot, float fShare, COLORREF clrShare);

  float m_fLong = 0.f, m_fShort = 0.f, m_fLongShare = 0.f, m_fShortShare = 0.f;
  CFont m_ValueFont;
  CFont m_TitleFont;
};
