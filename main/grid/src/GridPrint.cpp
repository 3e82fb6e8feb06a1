// Printing: pages down and across, the fixed rows and columns repeated on
// every page, the cells in printer form, the header and the page footer.
#include "GridCtrl.h"

#include "Printer.h"

#include <ctime>

namespace {
CString AncestorTitle(CWnd* wnd) {
  for (CWnd* w = wnd ? wnd->GetParent() : nullptr; w; w = w->GetParent()) {
    CString title;
    w->GetWindowText(title);
    if (!title.IsEmpty()) return title;
  }
  return CString();
}

CString AppTitle() {
  TCHAR buffer[256] = {};
  ::LoadStringW(AfxGetResourceHandle(), 0xE000, buffer, 256);
  return CString(buffer);
}

CFont* BoldOf(CFont& font, CFont& bold) {
  LOGFONTW lf{};
  font.GetLogFont(&lf);
  lf.lfWeight = FW_BOLD;
  bold.CreateFontIndirect(&lf);
  return &bold;
}
}  // namespace

void CGridCtrl::Print(CDC* pPrnDC) {
  // Without a printer DC there is no print dialog to ask: nothing is printed.
  if (!pPrnDC || !pPrnDC->GetSafeHdc()) return;
  CString docName = AppTitle();
  if (docName.IsEmpty()) docName = AncestorTitle(this);
  DOCINFOW di{};
  di.cbSize = sizeof(di);
  di.lpszDocName = docName;
  if (::StartDocW(pPrnDC->GetSafeHdc(), &di) <= 0) return;
  CPrintInfo info;
  info.m_rectDraw.SetRect(0, 0, pPrnDC->GetDeviceCaps(HORZRES), pPrnDC->GetDeviceCaps(VERTRES));
  OnBeginPrinting(pPrnDC, &info);
  bool ok = true;
  for (UINT page = info.GetMinPage(); page <= info.GetMaxPage() && ok; ++page) {
    ::StartPage(pPrnDC->GetSafeHdc());
    info.m_nCurPage = page;
    OnPrint(pPrnDC, &info);
    ok = ::EndPage(pPrnDC->GetSafeHdc()) > 0;
  }
  OnEndPrinting(pPrnDC, &info);
  if (ok)
    ::EndDoc(pPrnDC->GetSafeHdc());
  else
    ::AbortDoc(pPrnDC->GetSafeHdc());
}

void CGridCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  if (!pDC || !pInfo || !::IsWindow(m_hWnd)) return;
  CClientDC screen(this);
  printerFont.DeleteObject();
  LOGFONTW lf{};
  lf.lfHeight = -10;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  const CString face(u"Arial");
  for (int i = 0; i < face.GetLength(); ++i) lf.lfFaceName[i] = face[i];
  printerFont.CreateFontIndirect(&lf);
  CFont* old = pDC->SelectObject(&printerFont);
  const CSize chars = pDC->GetTextExtent(CString(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ"));
  printCharWidth = std::max<int>(1, chars.cx / 52);
  printCharHeight = std::max<int>(1, chars.cy);
  const int marginWidth = (printLeftMargin + printRightMargin) * printCharWidth;
  printPaperSize = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
  if (printActualSize) {
    printLogicalPage.cx = screen.GetDeviceCaps(LOGPIXELSX) * printPaperSize.cx / pDC->GetDeviceCaps(LOGPIXELSX) * 3 / 4;
    printLogicalPage.cy = screen.GetDeviceCaps(LOGPIXELSY) * printPaperSize.cy / pDC->GetDeviceCaps(LOGPIXELSY) * 3 / 4;
  } else {
    printLogicalPage.cx = GetVirtualWidth() + marginWidth;
    printLogicalPage.cy = ::MulDiv(printLogicalPage.cx, printPaperSize.cy, std::max<int>(1, printPaperSize.cx));
  }
  printPageHeight = printLogicalPage.cy - GetFixedRowHeight() -
                    (printHeaderHeight + printFooterHeight + 2 * printGap) * printCharHeight;
  int pagesDown = 1, sum = 0;
  for (int r = fixedRowCount; r < rowCount; ++r) {
    const int h = GetRowHeight(r);
    if (sum + h > printPageHeight) {
      ++pagesDown;
      sum = h;
    } else {
      sum += h;
    }
  }
  printPageWidth = printLogicalPage.cx - GetFixedColumnWidth() - marginWidth;
  printPagesAcross = 1;
  if (printActualSize) {
    sum = 0;
    for (int c = fixedColumnCount; c < columnCount; ++c) {
      const int w = GetColumnWidth(c);
      if (sum + w > printPageWidth) {
        ++printPagesAcross;
        sum = w;
      } else {
        sum += w;
      }
    }
  }
  printTotalPages = pagesDown * printPagesAcross;
  pInfo->SetMaxPage(printTotalPages);
  pInfo->m_nCurPage = 1;
  pDC->SelectObject(old);
}

void CGridCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  if (!pDC || !pInfo) return;
  CFont* oldFont = pDC->SelectObject(&printerFont);
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetWindowExt(printLogicalPage);
  pDC->SetViewportExt(printPaperSize);
  pDC->SetWindowOrg(-printLeftMargin * printCharWidth, 0);
  CRect header(0, 0, printLogicalPage.cx - (printLeftMargin + printRightMargin) * printCharWidth,
               printHeaderHeight * printCharHeight);
  pInfo->m_rectDraw = header;
  PrintHeader(pDC, pInfo);
  pDC->OffsetWindowOrg(0, -(printHeaderHeight + printGap) * printCharHeight);

  const int p = static_cast<int>(pInfo->m_nCurPage), a = std::max(1, printPagesAcross);
  const int rowIndex = (p + a - 1) / a;
  int colIndex = p - (p / a) * a;
  if (colIndex == 0) colIndex = a;
  printFirstRow = fixedRowCount;
  int sum = 0;
  for (int band = 1, r = fixedRowCount; r < rowCount && band < rowIndex; ++r) {
    const int h = GetRowHeight(r);
    if (sum + h > printPageHeight) {
      ++band;
      sum = h;
      if (band == rowIndex) {
        printFirstRow = r;
        break;
      }
    } else {
      sum += h;
    }
  }
  if (rowIndex == 1) printFirstRow = fixedRowCount;
  printFirstColumn = fixedColumnCount;
  for (int step = 1; step < colIndex; ++step) {
    int w = 0, c = printFirstColumn;
    while (c < columnCount && w + GetColumnWidth(c) <= printPageWidth) w += GetColumnWidth(c++);
    printFirstColumn = std::max(c, printFirstColumn + 1);
  }

  pDC->OffsetWindowOrg(0, -GetFixedRowHeight());
  PrintRowButtons(pDC, pInfo);
  pDC->OffsetWindowOrg(0, GetFixedRowHeight());
  PrintColumnHeadings(pDC, pInfo);
  pDC->OffsetWindowOrg(-GetFixedColumnWidth(), -GetFixedRowHeight());

  if (printFirstRow < rowCount) {
    int y = 0;
    for (int r = printFirstRow; r < rowCount; ++r) {
      const int h = GetRowHeight(r);
      if (y + h > printPageHeight) break;
      int x = 0;
      for (int c = printFirstColumn; c < columnCount; ++c) {
        const int w = GetColumnWidth(c);
        if (x + w > printPageWidth) break;
        CRect rect(x + 1, y + 1, x + w, y + h);
        if (CGridCellBase* cell = GetCell(r, c)) {
          if (cell->IsMerged()) {
            const CCellRange range = cell->GetMergeRange();
            rect.right = x + SumWidths(c, range.GetMaxCol() + 1);
            rect.bottom = y + SumHeights(r, range.GetMaxRow() + 1);
            cell->PrintCell(pDC, r, c, rect);
          } else if (!cell->IsMergedIntoOther()) {
            cell->PrintCell(pDC, r, c, rect);
          }
        }
        x += w;
      }
      y += h;
    }
    pDC->FillSolidRect(CRect(-GetFixedColumnWidth(), y + 1, printPageWidth, printPageHeight), RGB(255, 255, 255));
  }
  pDC->SetWindowOrg(-printLeftMargin * printCharWidth, 0);
  const int footerHeight = printFooterHeight * printCharHeight;
  pInfo->m_rectDraw.SetRect(0, 0, header.Width(), footerHeight);
  pDC->OffsetWindowOrg(0, -(printLogicalPage.cy - footerHeight));
  PrintFooter(pDC, pInfo);
  pDC->SetWindowOrg(0, 0);
  pDC->SelectObject(oldFont);
}

void CGridCtrl::OnEndPrinting(CDC*, CPrintInfo*) { printerFont.DeleteObject(); }

void CGridCtrl::PrintColumnHeadingsRange(CDC* pDC, int nRow, int nFromCol, int nToCol, CRect rect, int nMaxWidth) {
  int x = rect.left;
  for (int c = nFromCol; c < nToCol && c < columnCount; ++c) {
    const int w = GetColumnWidth(c);
    if (x + w - rect.left > nMaxWidth) break;
    CRect cellRect(x + 1, rect.top, x + w, rect.bottom);
    if (CGridCellBase* cell = GetCell(nRow, c); cell && !cell->IsMergedIntoOther())
      cell->PrintCell(pDC, nRow, c, cellRect);
    x += w;
  }
}

void CGridCtrl::PrintColumnHeadings(CDC* pDC, CPrintInfo*) {
  int y = 0;
  for (int r = 0; r < fixedRowCount; ++r) {
    const int h = GetRowHeight(r);
    CRect rect(0, y + 1, 0, y + h);
    if (printFirstColumn == fixedColumnCount)
      PrintColumnHeadingsRange(pDC, r, 0, fixedColumnCount, rect, GetFixedColumnWidth());
    rect.left = rect.right = GetFixedColumnWidth();
    PrintColumnHeadingsRange(pDC, r, printFirstColumn, columnCount, rect, printPageWidth);
    y += h;
  }
}

void CGridCtrl::PrintRowButtons(CDC* pDC, CPrintInfo*) {
  int y = 0;
  for (int r = printFirstRow; r < rowCount; ++r) {
    const int h = GetRowHeight(r);
    if (y + h > printPageHeight) break;
    int x = 0;
    for (int c = 0; c < fixedColumnCount; ++c) {
      const int w = GetColumnWidth(c);
      CRect rect(x + 1, y + 1, x + w, y + h);
      if (CGridCellBase* cell = GetCell(r, c)) cell->PrintCell(pDC, r, c, rect);
      x += w;
    }
    y += h;
  }
}

void CGridCtrl::PrintHeader(CDC* pDC, CPrintInfo* pInfo) {
  CFont bold;
  CFont* old = pDC->SelectObject(BoldOf(printerFont, bold));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));
  CRect rect = pInfo->m_rectDraw;
  pDC->DrawText(AncestorTitle(this), &rect, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  pDC->DrawText(AppTitle(), &rect, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  CGdiObject* oldPen = pDC->SelectStockObject(BLACK_PEN);
  pDC->MoveTo(rect.left, rect.bottom);
  pDC->LineTo(rect.right, rect.bottom);
  pDC->SelectObject(oldPen);
  pDC->SelectObject(old);
}

void CGridCtrl::PrintFooter(CDC* pDC, CPrintInfo* pInfo) {
  CString page;
  page.Format(u"Page %d of %d", static_cast<int>(pInfo->m_nCurPage), static_cast<int>(pInfo->GetMaxPage()));
  char when[128] = {};
  const std::time_t now = std::time(nullptr);
  std::strftime(when, sizeof(when), "%c", std::localtime(&now));
  const CString date(std::u16string(when, when + std::strlen(when)).c_str());
  CFont bold;
  CFont* old = pDC->SelectObject(BoldOf(printerFont, bold));
  CRect rect = pInfo->m_rectDraw;
  CGdiObject* oldPen = pDC->SelectStockObject(BLACK_PEN);
  pDC->MoveTo(rect.left, rect.top);
  pDC->LineTo(rect.right, rect.top);
  pDC->SelectObject(oldPen);
  pDC->SetTextColor(RGB(0, 0, 0));
  pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(page, &rect, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  pDC->DrawText(date, &rect, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  pDC->SelectObject(old);
}

void CGridCtrl::SetPrintMarginInfo(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin,
                                   int nTopMargin, int nBottomMargin, int nGap) {
  if (nHeaderHeight >= 0) printHeaderHeight = nHeaderHeight;
  if (nFooterHeight >= 0) printFooterHeight = nFooterHeight;
  if (nLeftMargin >= 0) printLeftMargin = nLeftMargin;
  if (nRightMargin >= 0) printRightMargin = nRightMargin;
  if (nTopMargin >= 0) printTopMargin = nTopMargin;
  if (nBottomMargin >= 0) printBottomMargin = nBottomMargin;
  if (nGap >= 0) printGap = nGap;
}

void CGridCtrl::GetPrintMarginInfo(int& nHeaderHeight, int& nFooterHeight, int& nLeftMargin, int& nRightMargin,
                                   int& nTopMargin, int& nBottomMargin, int& nGap) const {
  nHeaderHeight = printHeaderHeight;
  nFooterHeight = printFooterHeight;
  nLeftMargin = printLeftMargin;
  nRightMargin = printRightMargin;
  nTopMargin = printTopMargin;
  nBottomMargin = printBottomMargin;
  nGap = printGap;
}
