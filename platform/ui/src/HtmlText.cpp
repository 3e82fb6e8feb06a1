/*
 * Lays out an HTML fragment in a QTextDocument and paints it through a device context. SetHtml
 * fills the document, Layout fixes its text width and reports the space it needs, and Draw and
 * LinkAt then work from that same layout. Layout therefore belongs after SetHtml and before
 * painting or hit testing. The empty flag is refreshed with each new text and lets the other
 * methods return early.
 */
#include "HtmlText.h"

#include "GdiInternal.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <QVariant>

#include <cmath>

using namespace qtui;

struct CHtmlText::Data {
  QTextDocument doc;
  bool empty = true;
  COLORREF text = 0;
};

CHtmlText::CHtmlText() {
  EnsureGuiApp();
  d_ = std::make_unique<Data>();
  d_->doc.setDocumentMargin(0);
  d_->doc.setUndoRedoEnabled(false);
}

CHtmlText::~CHtmlText() = default;

namespace {

// "hicon:0x..." names one of the layer's icons; its picture goes into the
// document as a resource.
void AddIcons(QTextDocument& doc, const QString& html) {
  static const QRegularExpression re(QStringLiteral("hicon:(0x[0-9A-Fa-f]+)"));
  auto it = re.globalMatch(html);
  while (it.hasNext()) {
    const auto m = it.next();
    bool ok = false;
    const qulonglong v = m.captured(1).toULongLong(&ok, 16);
    if (!ok) continue;
    // The hex digits are the handle's own value: "hicon:0x1A" looks up handle 26. Numbers too big
    // for 64 bits and handles that are no icon are skipped.
    auto icon = IconOf(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(v)));
    if (!icon) continue;
    // The whole match is the resource's URL, so an image whose source is that same text finds the
    // picture.
    doc.addResource(QTextDocument::ImageResource, QUrl(m.captured(0)), QVariant(icon->image));
  }
}
}  // namespace

void CHtmlText::SetHtml(LPCWSTR lpszHtml, HFONT hFont, COLORREF crText) {
  const QString html = lpszHtml ? QString::fromUtf16(lpszHtml) : QString();
  std::shared_ptr<FontObj> font = hFont ? FontOf(hFont) : nullptr;
  // Without a usable font the stock GUI font is tried, then DefaultFont.
  if (!font) font = FontOf(GetStockObject(DEFAULT_GUI_FONT));
  if (!font) font = DefaultFont();
  QFont f = font->qfont;
  // Only these two qualities keep smooth edges; any other value, DEFAULT_QUALITY included, turns
  // antialiasing off.
  if (!(font->lf.lfQuality == ANTIALIASED_QUALITY || font->lf.lfQuality == CLEARTYPE_QUALITY))
    f.setStyleStrategy(QFont::NoAntialias);
  d_->doc.clear();
  d_->doc.setDefaultFont(f);
  d_->text = crText;
  // Added before the HTML is set, so the pictures are at hand when the document is laid out.
  AddIcons(d_->doc, html);
  d_->doc.setHtml(html);
  d_->empty = d_->doc.isEmpty();
}

bool CHtmlText::IsEmpty() const { return d_->empty; }

SIZE CHtmlText::Layout(int nWidth) {
  if (d_->empty) return SIZE{0, 0};
  if (nWidth > 0) {
    d_->doc.setTextWidth(nWidth);
  } else {
    // A width of -1 switches wrapping off, so idealWidth gives the longest line; set as the text
    // width, it gives aligned paragraphs a box to align in.
    d_->doc.setTextWidth(-1);
    d_->doc.setTextWidth(std::ceil(d_->doc.idealWidth()));
  }
  const QSizeF s = d_->doc.size();
  // The width reported is what the text uses, not nWidth: with nWidth 300 and a longest line of
  // 120.3 it is 121, while the document stays 300 wide.
  return SIZE{static_cast<LONG>(std::ceil(d_->doc.idealWidth())), static_cast<LONG>(std::ceil(s.height()))};
}

void CHtmlText::Draw(HDC hdc, const RECT& rc) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !dc->surface || d_->empty || rc.right <= rc.left || rc.bottom <= rc.top) return;
  SurfaceAccess access(*dc, ToSurface(*dc, rc));
  QPainter& p = dc->P();
  p.save();
  p.translate(rc.left, rc.top);
  const QRectF clip(0, 0, rc.right - rc.left, rc.bottom - rc.top);
  p.setClipRect(clip, Qt::IntersectClip);
  QAbstractTextDocumentLayout::PaintContext ctx;
  ctx.clip = clip;
  // Applies to text for which the HTML sets no colour itself.
  ctx.palette.setColor(QPalette::Text, QColor(ToQRgb(PlainColor(d_->text))));
  d_->doc.documentLayout()->draw(&p, ctx);
  p.restore();
  if (TextRecording()) {
    // each laid-out line as a text of its own, where it was drawn
    for (QTextBlock b = d_->doc.begin(); b.isValid(); b = b.next()) {
      QTextLayout* lay = b.layout();
      if (!lay) continue;
      for (int i = 0; i < lay->lineCount(); ++i) {
        const QTextLine line = lay->lineAt(i);
        const QString s = b.text().mid(line.textStart(), line.textLength()).trimmed();
        if (s.isEmpty()) continue;
        // A line's rectangle is relative to its block, so the block's position is added first and
        // then the corner the document was drawn at.
        const QRectF r = line.naturalTextRect().translated(lay->position()).translated(rc.left, rc.top);
        const QRect cell = ToSurface(*dc, int(r.left()), int(r.top()), int(std::ceil(r.right())), int(std::ceil(r.bottom())));
        RecordText(*dc, cell, reinterpret_cast<const char16_t*>(s.utf16()), int(s.size()), int(std::lround(r.height())),
                   d_->text);
      }
    }
  }
}

CString CHtmlText::LinkAt(POINT pt) const {
  if (d_->empty) return CString();
  // The point is relative to the document's corner: drawn at (10, 20), a click at (15, 25) is
  // passed as (5, 5). Off a link the result is empty.
  const QString a = d_->doc.documentLayout()->anchorAt(QPointF(pt.x, pt.y));
  return CString(reinterpret_cast<const char16_t*>(a.utf16()), a.size());
}
