// The chip (cost) distribution view, "筹码分布": for the bar under a K-line
// view's cursor, at which prices the circulating shares were bought and are
// still held, drawn beside that K-line view on its price scale. It follows a
// K-line view of its child frame and link group (the K-line view's cursor
// link, message 0x505), copies its bars and its main region's axis, and asks
// the data centre only for the merch's finance file (the circulating capital).
//
// Threads: UI thread only.
#pragma once

#include <map>
#include <vector>

#include "ChouMaCalc.h"
#include "IoViewBase.h"
#include "KLine.h"
#include "PriceToAxisYObject.h"

class CIoViewKLine;
struct T_KLineCursorLink;

enum E_ChouMaMode { ECMAll = 0, ECMFar = 1, ECMNear = 2 };
enum E_ChouMaNotify { ECNAttach = 0, ECNAxisChanged = 1, ECNCursorMoved = 2, ECNKLineChanged = 3, ECNCursorLeft = 4 };

class CIoViewChouMa : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewChouMa)

 public:
  static constexpr int kCommandId = 33375;
  static constexpr int kMaxBars = 600;
  static constexpr int kDefaultChartHeight = 300;

  // The figures of the text block, worked out from entry 0 of the result.
  struct T_ChouMaFigures {
    float fTotal = 0.f;         // at least 1
    float fLower70 = 0.f, fUpper70 = 0.f, fConcentration70 = 0.f;
    float fLower90 = 0.f, fUpper90 = 0.f, fConcentration90 = 0.f;
    float fMedian = 0.f;
    float fCursorProfit = 0.f;  // share at or below the cursor price, 0..1
  };
  // The cost range of a level (0.7, 0.9); bounds never reached stay 0 and
  // then so does the concentration.
  static void CalcCostRange(const std::vector<T_ChouMaPriceSlot>& aSlots, float fTotal, float fLevel, float& fLower,
                            float& fUpper, float& fConcentration);
  static T_ChouMaFigures CalcFigures(const std::vector<T_ChouMaPriceSlot>& aSlots, float fCursorPrice, bool bHasBars);
  // The x of a volume within [lowest, highest] over a chart width; the left
  // edge for an empty volume range.
  static int VolumeToX(const CRect& rcChart, float fVolume, float fLowest, float fHighest);

  CIoViewChouMa();
  ~CIoViewChouMa() override;

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void LockRedraw() override;
  void UnlockRedraw() override;
  void RequestViewData() override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- the data centre ----
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;
  void OnVDataForceUpdate() override { RequestViewData(); }
  void OnVDataMerchKLineUpdate(CMerch*, int) override {}
  void OnVDataRealtimePriceUpdate(CMerch*) override {}

  // ---- the K-line link ----
  void FindKLineView();
  void AttachKLineView(CIoViewKLine* pView);
  void CopyKLines(CIoViewKLine* pView);
  void SyncKLineAxis(CIoViewKLine* pView);
  void OnKLineCursorMoved(CIoViewKLine* pView, float fPrice, int iTime);
  void SetCursorPrice(float fPrice);
  void OnChouMaParamChanged();
  // The K-line view's cursor link: passed to the chip views of its child
  // frame whose link group equals its own.
  static void NotifyChouMaViews(const T_KLineCursorLink& Link);

  // ---- the calculation and the layout ----
  void CalcChouMa();
  void RecalcLayout();
  int PriceToY(float fPrice) const;
  void DrawCursorProfitLine(CDC* pDC);

  // ---- for hosts and tests ----
  int GetMode() const { return m_iMode; }
  CIoViewKLine* GetBoundKLine() const { return m_pKLineView; }
  const CArray<CKLine>& GetBars() const { return m_aKLines; }
  const T_ChouMaResult& GetResult() const { return m_mapResult; }
  int GetAnalysedTime() const { return m_iAnalysedTime; }
  int GetUsedBars() const { return m_iUsedBars; }
  float GetUsedCapital() const { return m_fUsedCapital; }
  bool IsCalcPending() const { return m_bCalcPending != 0; }
  const CRect& GetChartRect() const { return m_RectChart; }
  const CRect& GetTitleRect() const { return m_RectTitle; }
  const CRect& GetButtonRect(int i) const { return m_aRectButtons[i]; }
  int GetButtonImageCount() const { return m_ImageButtons.GetSafeHandle() ? m_ImageButtons.GetImageCount() : 0; }
  float GetPriceMin() const { return m_fPriceMin; }
  float GetPriceMax() const { return m_fPriceMax; }
  float GetCursorPrice() const { return m_fCursorPrice; }
  // The lines of the text block as last painted, from the bottom up.
  const std::vector<CString>& GetTextLines() const { return m_aTextLines; }
  // Where each line of the text block was written, in the order of GetTextLines.
  const std::vector<CRect>& GetTextRects() const { return m_aTextRects; }
  // Of the background and text colours, the one that reads better on a legend swatch.
  static COLORREF LegendTextColour(COLORREF clrSwatch, COLORREF clrBackground, COLORREF clrText);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  void PaintAll(CDC& dc, const CRect& rcClient);
  void DrawButtons(CDC& dc);
  void DrawDistribution(CDC& dc, const std::vector<T_ChouMaPriceSlot>& aSlots, float fLowest, float fHighest,
                        float fReference, int iMedianY, int iMedianX, bool bSplit);
  void DrawProfile(CDC& dc, const std::vector<T_ChouMaPriceSlot>& aSlots, float fLowest, float fHighest,
                   COLORREF clrPen, COLORREF clrFill);
  void DrawTextBlock(CDC& dc, const CRect& rcClient, float fProfitRatio);
  int TextLineHeight(CDC& dc);
  int PriceDecimals() const;
  const CKLine* AnalysedBar() const;

  CRect m_RectTitle, m_RectChart;
  CRect m_aRectButtons[4];
  CImageList m_ImageButtons;  // bitmap 515: four 16-pixel images
  int m_iMode = ECMFar;
  float m_fCursorPrice = 0.f;
  CArray<CKLine> m_aKLines;
  T_ChouMaResult m_mapResult;
  CIoViewKLine* m_pKLineView = nullptr;
  int m_iAnalysedTime = 0;
  CRect m_RectKLineRegion;  // screen coordinates
  float m_fPriceMin = 3.4028235e38f;
  float m_fPriceMax = -3.4028235e38f;
  CPriceToAxisYObject m_AxisObject;
  int m_bCalcPending = 0;
  int m_iUsedBars = 0;
  float m_fUsedCapital = 0.f;
  std::vector<CString> m_aTextLines;
  std::vector<CRect> m_aTextRects;
};
