// Printing: documents and pages on a printer DC, the print information the
// class library passes to printing code, and the layer's printer, which puts
// each page into a PDF file (through Qt's PDF writer). Pages are drawn at the
// printer's resolution into a page picture, as on a raster printer.
#pragma once

#include "AfxWin.h"

#include <string>
#include <vector>

typedef struct _DOCINFOW {
  int cbSize;
  LPCWSTR lpszDocName;
  LPCWSTR lpszOutput;
  LPCWSTR lpszDatatype;
  DWORD fwType;
} DOCINFOW, *LPDOCINFOW;
typedef DOCINFOW DOCINFO;

#define SP_ERROR (-1)
#ifndef DT_RASPRINTER
#define DT_RASPRINTER 2
#endif

int StartDocW(HDC hdc, const DOCINFOW* lpdi);
#define StartDoc StartDocW
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);

struct CPrintInfo {
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  UINT m_nNumPreviewPages = 1;
  CRect m_rectDraw;
  void SetMinPage(UINT n) { m_nMinPage = n; }
  void SetMaxPage(UINT n) { m_nMaxPage = n; }
  UINT GetMinPage() const { return m_nMinPage; }
  UINT GetMaxPage() const { return m_nMaxPage; }
  UINT GetFromPage() const { return m_nMinPage; }
  UINT GetToPage() const { return m_nMaxPage; }

 private:
  UINT m_nMinPage = 1;
  UINT m_nMaxPage = 0xFFFF;
};

// The layer's printer: a DC for pages of the given size in device pixels at
// the given resolution; a document started on it is written to pdfPath when
// it ends (an aborted one writes nothing). Delete it with DeleteDC.
HDC QtCreatePdfPrinterDC(LPCWSTR pdfPath, int pageWidth, int pageHeight, int dpi);
// For tests: the texts drawn on each page of the last document that ended.
std::vector<std::vector<std::u16string>> QtLastPrintedPageTexts();
