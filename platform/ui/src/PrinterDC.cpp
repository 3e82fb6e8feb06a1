/*
 * Gives a printer device context a white in-memory page to draw on and writes the finished pages
 * to a PDF. The job hangs off the DC object, so the print calls find their shared state from the
 * handle. StartDocW comes first, then StartPage and EndPage around the drawing of a page, and
 * EndDoc last, which writes the file. Calls out of that order return SP_ERROR.
 */
#include "Printer.h"

#include "GdiInternal.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace qtui {

struct PrinterJob {
  QString pdfPath;
  QImage page;
  int dpi = 300;
  bool inDoc = false;
  bool inPage = false;
  std::vector<QImage> pages;
  std::vector<std::vector<std::u16string>> texts;
};

void NotePrintedText(DcObj& dc, const char16_t* text, int n) {
  // Inside a page, texts.back() exists because StartPage added an entry; text drawn outside a page
  // is not recorded.
  if (!dc.printer || !dc.printer->inPage || !text || n <= 0) return;
  dc.printer->texts.back().emplace_back(text, static_cast<size_t>(n));
}

bool PrinterCaps(DcObj& dc, int index, int* value) {
  if (!dc.printer) return false;
  const PrinterJob& job = *dc.printer;
  switch (index) {
    case TECHNOLOGY: *value = DT_RASPRINTER; return true;
    case HORZRES:
    case DESKTOPHORZRES: *value = job.page.width(); return true;
    case VERTRES:
    case DESKTOPVERTRES: *value = job.page.height(); return true;
    case LOGPIXELSX:
    case LOGPIXELSY: *value = job.dpi; return true;
    // Pixels to millimetres, rounded down: 2480 pixels at 300 dpi give 209.
    case HORZSIZE: *value = int(job.page.width() * 25.4 / job.dpi); return true;
    case VERTSIZE: *value = int(job.page.height() * 25.4 / job.dpi); return true;
    default: return false;
  }
}

namespace {
std::vector<std::vector<std::u16string>>& LastTexts() {
  static std::vector<std::vector<std::u16string>> texts;
  return texts;
}
std::shared_ptr<PrinterJob> JobOf(HDC hdc) {
  DcPtr dc = DcOf(hdc);
  return dc ? dc->printer : nullptr;
}
}  // namespace

}  // namespace qtui

using namespace qtui;

HDC QtCreatePdfPrinterDC(LPCWSTR pdfPath, int pageWidth, int pageHeight, int dpi) {
  EnsureGuiApp();
  if (!pdfPath || pageWidth <= 0 || pageHeight <= 0 || dpi <= 0) return nullptr;
  auto job = std::make_shared<PrinterJob>();
  job->pdfPath = QString::fromUtf16(pdfPath);
  job->dpi = dpi;
  job->page = QImage(pageWidth, pageHeight, QImage::Format_RGB32);
  job->page.fill(Qt::white);
  HDC h = MakeSurfaceDC(&job->page, QPoint(0, 0), std::nullopt);
  DcPtr dc = DcOf(h);
  if (!dc) return nullptr;
  // The surface draws straight into job->page, so the DC holds the job to keep that image alive.
  dc->printer = job;
  return h;
}

int StartDocW(HDC hdc, const DOCINFOW*) {
  auto job = JobOf(hdc);
  if (!job || job->inDoc) return SP_ERROR;
  job->inDoc = true;
  job->pages.clear();
  job->texts.clear();
  return 1;
}

int StartPage(HDC hdc) {
  auto job = JobOf(hdc);
  if (!job || !job->inDoc || job->inPage) return SP_ERROR;
  job->inPage = true;
  job->page.fill(Qt::white);
  job->texts.emplace_back();
  return 1;
}

int EndPage(HDC hdc) {
  DcPtr dc = DcOf(hdc);
  auto job = dc ? dc->printer : nullptr;
  if (!job || !job->inPage) return SP_ERROR;
  dc->EndPainting();
  // A deep copy, since the next StartPage paints the same image white again.
  job->pages.push_back(job->page.copy());
  job->inPage = false;
  return 1;
}

int AbortDoc(HDC hdc) {
  auto job = JobOf(hdc);
  if (!job || !job->inDoc) return SP_ERROR;
  job->inDoc = job->inPage = false;
  job->pages.clear();
  job->texts.clear();
  return 1;
}

int EndDoc(HDC hdc) {
  auto job = JobOf(hdc);
  if (!job || !job->inDoc || job->inPage) return SP_ERROR;
  job->inDoc = false;
  QPdfWriter writer(job->pdfPath);
  writer.setResolution(job->dpi);
  // Pixels to points: 2480 pixels at 300 dpi become 595.2 points.
  writer.setPageSize(
      QPageSize(QSizeF(job->page.width() * 72.0 / job->dpi, job->page.height() * 72.0 / job->dpi), QPageSize::Point));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&writer)) return SP_ERROR;
  for (size_t i = 0; i < job->pages.size(); ++i) {
    // The writer opens with a page of its own, so a new one is needed just from the second image
    // on.
    if (i) writer.newPage();
    painter.drawImage(QRect(0, 0, job->page.width(), job->page.height()), job->pages[i]);
  }
  painter.end();
  // Reached after a successful write, so a failed or aborted job leaves the earlier texts in
  // place.
  LastTexts() = job->texts;
  job->pages.clear();
  return 1;
}

std::vector<std::vector<std::u16string>> QtLastPrintedPageTexts() { return LastTexts(); }
