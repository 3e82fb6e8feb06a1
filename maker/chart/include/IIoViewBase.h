// What a chart reads of the view that shows it: colours, fonts, the current
// merch and the view's kind. The view fills the data members.
#pragma once

#include "AfxWin.h"

class CMerch;

#define IOVIEW_COLOR_COUNT 66
#define IOVIEW_FONT_COUNT 4

// The colour numbers the chart draws with (the face scheme's numbering).
enum E_ChartColor {
  ECCBackground = 0,
  ECCText = 1,
  ECCAxisLine = 2,
  ECCKLineRise = 3,
  ECCKLineKeep = 4,
  ECCKLineFall = 5,
  ECCRise = 6,
  ECCKeep = 7,
  ECCFall = 8,
  ECCVolume = 9,
  ECCGuideLine1 = 17,  // 16 indicator line colours from here
  ECCGuideLineCount = 16,
  ECCAveragePrice = 63,
  ECCCrossCursor = 65,
};
// The colours a view starts with (a dark scheme), by number.
COLORREF ChartDefaultColor(int iIndex);

class IIoViewBase {
 public:
  IIoViewBase();
  virtual ~IIoViewBase();

  // Colour index of the face scheme's system colours; outside: colour 0.
  virtual COLORREF GetIoViewColor(int iIndex);
  // Font 0 normal, 1 small, 2 big, 3 text; an index of 4 or more is font 0.
  virtual const LOGFONT* GetIoViewFont(int iIndex);
  // A font object for the font index, made anew when the font changed.
  virtual CFont* GetIoViewFontObject(int iIndex);
  virtual bool IsActiveView() { return false; }
  virtual bool IsNestedView() { return false; }
  virtual int GetViewTag() { return -1; }
  virtual CMerch* GetIoViewMerch() { return m_pMerchXml; }
  virtual bool IsKindOfIoViewKLine() { return false; }
  virtual bool IsKindOfIoViewTrend() { return false; }
  virtual bool IsKindOfIoViewChart() { return false; }
  virtual int GetStyleIndex() { return 0; }
  // The view's kind (-1 when it is not a chart).
  virtual int GetIoViewKind() { return -1; }

  LOGFONT m_aIoViewFont[IOVIEW_FONT_COUNT];
  COLORREF m_aIoViewColor[IOVIEW_COLOR_COUNT];
  int m_iIoViewInt1 = 2;
  int m_iIoViewInt2 = 2;
  COLORREF m_clrIoViewExtra = 0;
  CMerch* m_pMerchXml = nullptr;
  int m_iMarketIdXml = -1;
  CString m_StrMerchCodeXml;

 private:
  CFont* m_apFontObjects[IOVIEW_FONT_COUNT] = {};
  LOGFONT m_aFontObjectsMade[IOVIEW_FONT_COUNT];
};
