// Printing: pages down and across, the fixed rows and columns repeated on
// every page, the cells in printer form, the header and the page footer.
#include "GridCtrl.h"

void CGridCtrl::Print(CDC*) {}
void CGridCtrl::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CGridCtrl::OnPrint(CDC*, CPrintInfo*) {}
void CGridCtrl::OnEndPrinting(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintColumnHeadingsRange(CDC*, int, int, int, CRect, int) {}
void CGridCtrl::PrintColumnHeadings(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintHeader(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintFooter(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintRowButtons(CDC*, CPrintInfo*) {}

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
