// The "RichEdit20W" class: a document of formatted paragraphs (RichText.h)
// laid out with wrapping and painted through the layer's GDI; selection,
// caret and keyboard as the edit has them; formats, streams, undo, the
// clipboard, URL detection and the notifications of the rich edit.
//
// Layout is lazy: a change marks it stale and the next paint, hit test or
// position query lays the text out again.
#include "ControlCommon.h"
#include "ControlsInternal.h"
#include "GdiInternal.h"
#include "ImageCodec.h"
#include "Menu.h"
#include "RichText.h"
#include "TextMotion.h"

#include "CodePage.h"
#include "Library.h"

#include <cctype>
#include <climits>
#include <cwctype>
#include <tuple>
#include <cstring>
#include <map>
#include <unordered_map>

namespace qtui::ctl {

using namespace qtui::rich;

namespace {

constexpr UINT kDefaultLimit = 32767;
constexpr int kUndoLimit = 100;
constexpr int kStreamChunk = 4096;

struct VLine {
  int start = 0, end = 0;  // positions [start, end); the last line of a paragraph holds its mark
  int para = 0;
  int y = 0, height = 0, ascent = 0;
  int left = 0;  // indent of the line (document x)
  int x0 = 0;    // where its first character stands (document x)
  bool first = false;
};

struct UndoStep {
  int a = 0, insertedLen = 0;
  Document removed;
  int para = 0;
  std::vector<ParaFormat> paras;
  bool typing = false;
};

struct FontInfo {
  HFONT font = nullptr;
  int ascent = 0, descent = 0;
};

struct RichData {
  Document doc;
  int anchor = 0, caret = 0;
  CharFormat defaultCf;
  int insertFmt = -1;  // the format typing takes, set on an empty selection
  std::vector<UndoStep> undo, redo;
  int undoLimit = kUndoLimit;
  DWORD eventMask = 0;
  DWORD options = 0;
  bool autoUrl = false;
  bool bkSys = true;
  COLORREF bk = 0xFFFFFF;
  UINT limit = kDefaultLimit;
  bool modified = false;
  bool focus = false, mouseDown = false, hideSel = false;
  RECT fmt{0, 0, 0, 0};
  bool fmtSet = false;
  int scrollX = 0, scrollY = 0;
  LONG targetWidth = 0;  // 0 wraps at the window, 1 never, else twips
  HFONT setFont = nullptr;
  int wantX = -1;
  CHARRANGE notified{-1, -1};
  // layout
  bool dirty = true;
  std::vector<VLine> lines;
  int contentHeight = 0, contentWidth = 0, requested = -1;
  bool urlsDirty = true;
  std::vector<std::pair<int, int>> urls;
  HDC measure = nullptr;
  HFONT measureFont = nullptr;
  int dpi = 96;
  std::map<int, FontInfo> fonts;  // key: format index * 2 + link
  std::unordered_map<uint64_t, int> widths;
  std::map<int, HBITMAP> bitmaps;  // picture index -> bitmap
  IRichEditOleCallback* ole = nullptr;
  int caretHeight = 0;
};

int Px(RichData* d, LONG twips) { return MulDiv(twips, d->dpi, 1440); }

DWORD StyleBits(HWND h) { return StyleOf(h); }
bool Multi(HWND h) { return (StyleBits(h) & ES_MULTILINE) != 0; }
bool ReadOnly(HWND h) { return (StyleBits(h) & ES_READONLY) != 0; }

int SelMin(RichData* d) { return std::min(d->anchor, d->caret); }
int SelMax(RichData* d) { return std::max(d->anchor, d->caret); }

// ---- fonts and measuring ----------------------------------------------------------------------------------------

void ClearFonts(RichData* d) {
  if (d->measure && d->measureFont) SelectObject(d->measure, GetStockObject(SYSTEM_FONT));
  d->measureFont = nullptr;
  for (auto& f : d->fonts) DeleteObject(f.second.font);
  d->fonts.clear();
  d->widths.clear();
}

CharFormat FormatFromFont(RichData* d, HFONT font) {
  LOGFONTW lf{};
  GetObjectW(PaintFont(font), sizeof lf, &lf);
  CharFormat cf;
  int h = lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight > 0 ? lf.lfHeight : 12);
  cf.height = MulDiv(h, 1440, d->dpi);
  cf.weight = static_cast<WORD>(lf.lfWeight ? lf.lfWeight : FW_NORMAL);
  if (cf.weight >= FW_BOLD) cf.effects |= CFE_BOLD;
  if (lf.lfItalic) cf.effects |= CFE_ITALIC;
  if (lf.lfUnderline) cf.effects |= CFE_UNDERLINE;
  if (lf.lfStrikeOut) cf.effects |= CFE_STRIKEOUT;
  cf.charset = lf.lfCharSet;
  cf.pitchFamily = lf.lfPitchAndFamily;
  cf.face = lf.lfFaceName;
  return cf;
}

bool IsLinkAt(RichData* d, int pos);

const FontInfo& FontOf(RichData* d, int fi, bool link) {
  int key = fi * 2 + (link ? 1 : 0);
  auto it = d->fonts.find(key);
  if (it != d->fonts.end()) return it->second;
  const CharFormat& cf = d->doc.Format(fi);
  LOGFONTW lf{};
  int px = std::max(1, Px(d, cf.height));
  if (cf.effects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT)) px = std::max(1, px * 2 / 3);
  lf.lfHeight = -px;
  lf.lfWeight = cf.weight;
  lf.lfItalic = (cf.effects & CFE_ITALIC) ? 1 : 0;
  lf.lfUnderline = ((cf.effects & CFE_UNDERLINE) && cf.underlineType != CFU_UNDERLINENONE) || link ? 1 : 0;
  lf.lfStrikeOut = (cf.effects & CFE_STRIKEOUT) ? 1 : 0;
  lf.lfCharSet = cf.charset;
  lf.lfPitchAndFamily = cf.pitchFamily;
  size_t n = std::min<size_t>(cf.face.size(), LF_FACESIZE - 1);
  std::copy_n(cf.face.data(), n, lf.lfFaceName);
  FontInfo info;
  info.font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(d->measure, info.font);
  TEXTMETRICW tm{};
  GetTextMetricsW(d->measure, &tm);
  SelectObject(d->measure, old);
  info.ascent = tm.tmAscent;
  info.descent = tm.tmDescent;
  if (info.ascent + info.descent <= 0) info.ascent = px;
  return d->fonts.emplace(key, info).first->second;
}

void SelectMeasure(RichData* d, HFONT f) {
  if (d->measureFont == f) return;
  SelectObject(d->measure, f);
  d->measureFont = f;
}

int PictureWidth(RichData* d, const Picture& p);
int PictureHeight(RichData* d, const Picture& p);

// The advance of position i (tabs are measured by the line).
int CharW(RichData* d, int i) {
  const auto& t = d->doc.Text();
  char16_t c = t[static_cast<size_t>(i)];
  if (c == kParaMark || c == u'\v' || (c >= 0xDC00 && c <= 0xDFFF)) return 0;
  int fi = d->doc.FormatIndexAt(i);
  const CharFormat& cf = d->doc.Format(fi);
  if (c == kObjectChar && cf.picture >= 0 && cf.picture < static_cast<int>(d->doc.pictures.size()))
    return PictureWidth(d, d->doc.pictures[static_cast<size_t>(cf.picture)]);
  bool link = IsLinkAt(d, i);
  uint64_t key = (static_cast<uint64_t>(fi) << 17) | (link ? 0x10000u : 0u) | c;
  bool pair = c >= 0xD800 && c <= 0xDBFF && static_cast<size_t>(i) + 1 < t.size();
  if (!pair) {
    auto it = d->widths.find(key);
    if (it != d->widths.end()) return it->second;
  }
  SelectMeasure(d, FontOf(d, fi, link).font);
  SIZE s{0, 0};
  GetTextExtentPoint32W(d->measure, reinterpret_cast<LPCWSTR>(t.data() + i), pair ? 2 : 1, &s);
  if (!pair) d->widths[key] = s.cx;
  return s.cx;
}

int TabStop(RichData* d, const ParaFormat& pf, int x) {
  for (LONG t : pf.tabs) {
    int px = Px(d, t);
    if (px > x) return px;
  }
  int step = std::max(1, Px(d, 720));
  return (x / step + 1) * step;
}

// ---- URLs --------------------------------------------------------------------------------------------------

bool UrlChar(char16_t c) {
  if (c <= 0x20 || c >= 0x7F) return false;
  return c != u'<' && c != u'>' && c != u'"' && c != u'{' && c != u'}' && c != u'|' && c != u'\\' && c != u'^' &&
         c != u'`';
}

void FindUrls(RichData* d) {
  if (!d->urlsDirty) return;
  d->urlsDirty = false;
  d->urls.clear();
  if (!d->autoUrl) return;
  const auto& t = d->doc.Text();
  static const char16_t* const kStarts[] = {u"http://", u"https://", u"ftp://", u"mailto:", u"file:", u"news:", u"www."};
  size_t n = t.size();
  for (size_t i = 0; i < n;) {
    if (i > 0 && UrlChar(t[i - 1])) {
      ++i;
      continue;
    }
    size_t len = 0;
    for (const char16_t* s : kStarts) {
      size_t k = 0;
      while (s[k] && i + k < n && std::towlower(t[i + k]) == s[k]) ++k;
      if (!s[k]) {
        len = k;
        break;
      }
    }
    if (!len) {
      ++i;
      continue;
    }
    size_t e = i + len;
    while (e < n && UrlChar(t[e])) ++e;
    while (e > i + len && std::u16string_view(u".,;:!?)'").find(t[e - 1]) != std::u16string_view::npos) --e;
    if (e > i + len) d->urls.emplace_back(static_cast<int>(i), static_cast<int>(e));
    i = e;
  }
}

// The link holding pos: [a, b), or {-1, -1}.
std::pair<int, int> LinkAt(RichData* d, int pos) {
  int n = d->doc.Length();
  if (pos < 0 || pos >= n) return {-1, -1};
  if (d->doc.FormatAt(pos).effects & CFE_LINK) {
    int a = pos, b = pos + 1;
    while (a > 0 && (d->doc.FormatAt(a - 1).effects & CFE_LINK)) --a;
    while (b < n && (d->doc.FormatAt(b).effects & CFE_LINK)) ++b;
    return {a, b};
  }
  FindUrls(d);
  auto it = std::upper_bound(d->urls.begin(), d->urls.end(), std::make_pair(pos, INT_MAX));
  if (it != d->urls.begin() && std::prev(it)->second > pos) return *std::prev(it);
  return {-1, -1};
}

bool IsLinkAt(RichData* d, int pos) {
  if (d->doc.FormatAt(pos).effects & CFE_LINK) return true;
  if (!d->autoUrl) return false;
  return LinkAt(d, pos).first >= 0;
}

// ---- pictures -----------------------------------------------------------------------------------------------

HBITMAP PictureBitmap(RichData* d, int index) {
  auto it = d->bitmaps.find(index);
  if (it != d->bitmaps.end()) return it->second;
  const Picture& p = d->doc.pictures[static_cast<size_t>(index)];
  HBITMAP hb = nullptr;
  if (p.kind == Picture::kPng || p.kind == Picture::kJpeg) {
    QImage img = DecodeImage(p.data.data(), p.data.size(), p.kind == Picture::kPng ? "PNG" : "JPG");
    if (!img.isNull()) hb = BitmapFromImage(img);
  } else if (p.kind == Picture::kDib) {
    hb = BitmapFromPackedDib(reinterpret_cast<const BYTE*>(p.data.data()), p.data.size(), 0, false);
  }
  d->bitmaps[index] = hb;
  return hb;
}

SIZE PictureSize(RichData* d, const Picture& p) {
  if (p.widthGoal > 0 && p.heightGoal > 0) return SIZE{std::max(1, Px(d, p.widthGoal)), std::max(1, Px(d, p.heightGoal))};
  if (p.width > 0 && p.height > 0 && p.kind != Picture::kOther) return SIZE{std::min<LONG>(p.width, 4000), std::min<LONG>(p.height, 4000)};
  int index = static_cast<int>(&p - d->doc.pictures.data());
  BITMAP bm{};
  if (HBITMAP hb = PictureBitmap(d, index); hb && GetObjectW(hb, sizeof bm, &bm)) return SIZE{bm.bmWidth, bm.bmHeight};
  return SIZE{32, 32};
}

int PictureWidth(RichData* d, const Picture& p) { return PictureSize(d, p).cx; }
int PictureHeight(RichData* d, const Picture& p) { return PictureSize(d, p).cy; }

// ---- layout ----------------------------------------------------------------------------------------------

void ComputeFormatRect(HWND h, RichData* d) {
  if (d->fmtSet) return;
  RECT rc;
  GetClientRect(h, &rc);
  rc.left += 1;
  rc.top += 1;
  rc.right -= 1;
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  d->fmt = rc;
}

int WrapWidth(HWND h, RichData* d) {
  if (!Multi(h) || d->targetWidth == 1) return INT_MAX / 4;
  if (d->targetWidth > 1) return Px(d, d->targetWidth);
  return std::max<int>(1, d->fmt.right - d->fmt.left);
}

bool Wide(char16_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

// The number and bullet of a paragraph ("" without one).
std::u16string NumberText(RichData* d, int para) {
  const ParaFormat& pf = d->doc.Para(para);
  if (pf.numbering == PFN_BULLET) return u"\u2022";
  if (pf.numbering < PFN_ARABIC || pf.numbering > PFN_UCROMAN) return u"";
  int k = 0;
  for (int p = para - 1; p >= 0 && d->doc.Para(p).numbering == pf.numbering; --p) ++k;
  int v = pf.numberingStart + k;
  std::string s;
  switch (pf.numbering) {
    case PFN_ARABIC: s = std::to_string(v); break;
    case PFN_LCLETTER:
    case PFN_UCLETTER: {
      int x = std::max(1, v);
      while (x > 0) {
        s.insert(s.begin(), static_cast<char>((pf.numbering == PFN_LCLETTER ? 'a' : 'A') + (x - 1) % 26));
        x = (x - 1) / 26;
      }
      break;
    }
    default: {
      static const int vals[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
      static const char* const syms[] = {"m", "cm", "d", "cd", "c", "xc", "l", "xl", "x", "ix", "v", "iv", "i"};
      int x = std::clamp(v, 1, 3999);
      for (int k2 = 0; k2 < 13; ++k2)
        while (x >= vals[k2]) {
          s += syms[k2];
          x -= vals[k2];
        }
      if (pf.numbering == PFN_UCROMAN)
        for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      break;
    }
  }
  switch (pf.numberingStyle & 0xFF00) {
    case PFNS_PARENS: s = "(" + s + ")"; break;
    case PFNS_PERIOD: s += "."; break;
    case PFNS_PLAIN: break;
    default: s += ")"; break;
  }
  return std::u16string(s.begin(), s.end());
}

int NumberWidth(RichData* d, int para, const std::u16string& text) {
  if (text.empty()) return 0;
  int s = d->doc.ParagraphStart(para);
  int fi = s < d->doc.Length() ? d->doc.FormatIndexAt(s) : d->doc.Intern(d->defaultCf);
  SelectMeasure(d, FontOf(d, fi, false).font);
  SIZE sz{0, 0};
  GetTextExtentPoint32W(d->measure, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &sz);
  return sz.cx;
}

// The x of each position of a line from its x0 (count + 1 values).
std::vector<int> LineXs(RichData* d, const VLine& l) {
  std::vector<int> xs;
  xs.reserve(static_cast<size_t>(l.end - l.start + 1));
  const auto& t = d->doc.Text();
  const ParaFormat& pf = d->doc.Para(l.para);
  int x = l.x0;
  for (int i = l.start; i < l.end; ++i) {
    xs.push_back(x);
    if (t[static_cast<size_t>(i)] == u'\t') x = std::max(x + 1, TabStop(d, pf, x));
    else x += CharW(d, i);
  }
  xs.push_back(x);
  return xs;
}

void MeasureLine(RichData* d, VLine& l, int lineEnd) {
  const auto& t = d->doc.Text();
  int asc = 0, desc = 0;
  bool any = false;
  for (int i = l.start; i < lineEnd; ++i) {
    char16_t c = t[static_cast<size_t>(i)];
    if (c == kParaMark) continue;
    any = true;
    int fi = d->doc.FormatIndexAt(i);
    const CharFormat& cf = d->doc.Format(fi);
    int off = Px(d, cf.offset);
    if (cf.effects & CFE_SUPERSCRIPT) off += Px(d, cf.height) / 3;
    if (cf.effects & CFE_SUBSCRIPT) off -= Px(d, cf.height) / 6;
    if (c == kObjectChar && cf.picture >= 0 && cf.picture < static_cast<int>(d->doc.pictures.size())) {
      asc = std::max(asc, PictureHeight(d, d->doc.pictures[static_cast<size_t>(cf.picture)]) + off);
      continue;
    }
    const FontInfo& f = FontOf(d, fi, false);
    asc = std::max(asc, f.ascent + off);
    desc = std::max(desc, f.descent - off);
  }
  if (!any) {
    // an empty line is as high as its mark's font
    int fi = l.start < d->doc.Length() ? d->doc.FormatIndexAt(l.start)
             : d->doc.Length() > 0      ? d->doc.FormatIndexAt(d->doc.Length() - 1)
                                        : d->doc.Intern(d->defaultCf);
    const FontInfo& f = FontOf(d, fi, false);
    asc = f.ascent;
    desc = f.descent;
  }
  l.ascent = asc;
  l.height = std::max(1, asc + desc);
}

void LayoutParagraph(HWND h, RichData* d, int p, int& y) {
  const auto& t = d->doc.Text();
  const ParaFormat& pf = d->doc.Para(p);
  int s = d->doc.ParagraphStart(p), e = d->doc.ParagraphEnd(p);
  int n = d->doc.Length();
  int wrap = WrapWidth(h, d);
  int left0 = Px(d, pf.startIndent), leftN = Px(d, pf.startIndent + pf.offset), right = Px(d, pf.rightIndent);
  std::u16string num = NumberText(d, p);
  int textLeft0 = left0;
  if (!num.empty()) textLeft0 = left0 + std::max(Px(d, pf.offset), NumberWidth(d, p, num) + 6);
  y += Px(d, pf.spaceBefore);
  int ls = s;
  bool first = true;
  while (true) {
    int left = first ? textLeft0 : leftN;
    int avail = std::max(1, wrap - left - right);
    int x = 0, i = ls, lastBreak = -1;
    bool forced = false;
    while (i < e) {
      char16_t c = t[static_cast<size_t>(i)];
      if (c == u'\v') {
        ++i;
        forced = true;
        break;
      }
      int w = c == u'\t' ? std::max(1, TabStop(d, pf, left + x) - (left + x)) : CharW(d, i);
      if (x + w > avail && i > ls && c != u' ') {
        break;
      }
      if (Wide(c) && i > ls) lastBreak = i;
      x += w;
      ++i;
      if (c == u' ' || c == u'\t' || Wide(c)) lastBreak = i;
    }
    int cut = i;
    bool paraEnd = i >= e && !forced;
    if (!paraEnd && !forced && lastBreak > ls) cut = lastBreak;
    VLine l;
    l.start = ls;
    l.end = paraEnd ? (e < n ? e + 1 : e) : cut;
    l.para = p;
    l.first = first;
    l.left = left;
    MeasureLine(d, l, l.end);
    // alignment, without the blanks that end the line
    int w = 0;
    int lastVisible = l.start;
    std::vector<int> xs;
    {
      VLine tmp = l;
      tmp.x0 = left;
      xs = LineXs(d, tmp);
      for (int k = l.start; k < l.end; ++k) {
        char16_t c = t[static_cast<size_t>(k)];
        if (c != u' ' && c != kParaMark && c != u'\v') lastVisible = k + 1;
      }
      w = xs[static_cast<size_t>(lastVisible - l.start)] - left;
    }
    int room = wrap >= INT_MAX / 8 ? w : wrap - left - right;
    l.x0 = left;
    if (pf.alignment == PFA_CENTER) l.x0 = left + (room - w) / 2;
    else if (pf.alignment == PFA_RIGHT) l.x0 = left + room - w;
    l.y = y;
    y += l.height;
    d->contentWidth = std::max(d->contentWidth, l.x0 - left + xs.back() - left + left + right);
    d->lines.push_back(l);
    first = false;
    if (paraEnd) break;
    ls = cut;
    if (ls >= e && !forced) {
      // the wrap ate the rest: the mark goes on a line of its own
      if (e < n) d->lines.back().end = e + 1;
      break;
    }
  }
  y += Px(d, pf.spaceAfter);
}

void Notify(HWND h, RichData* d, UINT code);

void Layout(HWND h, RichData* d) {
  if (!d->dirty) return;
  d->dirty = false;
  FindUrls(d);
  d->lines.clear();
  d->contentWidth = 0;
  int y = 0;
  for (int p = 0; p < d->doc.ParagraphCount(); ++p) LayoutParagraph(h, d, p, y);
  d->contentHeight = y;
}

int LineOf(RichData* d, int pos) {
  auto it = std::upper_bound(d->lines.begin(), d->lines.end(), pos, [](int p, const VLine& l) { return p < l.start; });
  int i = static_cast<int>(it - d->lines.begin()) - 1;
  return std::clamp(i, 0, std::max(0, static_cast<int>(d->lines.size()) - 1));
}

int ScreenX(RichData* d, int x) { return d->fmt.left + x - d->scrollX; }
int ScreenY(RichData* d, int y) { return d->fmt.top + y - d->scrollY; }

POINT PosOf(HWND h, RichData* d, int pos) {
  Layout(h, d);
  if (d->lines.empty()) return POINT{d->fmt.left, d->fmt.top};
  const VLine& l = d->lines[static_cast<size_t>(LineOf(d, pos))];
  std::vector<int> xs = LineXs(d, l);
  int k = std::clamp(pos - l.start, 0, static_cast<int>(xs.size()) - 1);
  return POINT{ScreenX(d, xs[static_cast<size_t>(k)]), ScreenY(d, l.y)};
}

int LineAtY(RichData* d, int y) {
  int docY = y - d->fmt.top + d->scrollY;
  auto it = std::upper_bound(d->lines.begin(), d->lines.end(), docY, [](int v, const VLine& l) { return v < l.y; });
  int i = static_cast<int>(it - d->lines.begin()) - 1;
  return std::clamp(i, 0, std::max(0, static_cast<int>(d->lines.size()) - 1));
}

// The last position a caret may take on a line (before its mark or wrap).
int LineLast(RichData* d, const VLine& l) {
  int n = d->doc.Length();
  if (l.end > l.start) {
    char16_t c = d->doc.Text()[static_cast<size_t>(l.end - 1)];
    if (c == kParaMark || c == u'\v') return l.end - 1;
  }
  return l.end >= n ? n : l.end;
}

int PosInLine(HWND h, RichData* d, int line, int x) {
  const VLine& l = d->lines[static_cast<size_t>(line)];
  std::vector<int> xs = LineXs(d, l);
  int docX = x - d->fmt.left + d->scrollX;
  int last = LineLast(d, l);
  for (int i = l.start; i < last; ++i) {
    int a = xs[static_cast<size_t>(i - l.start)], b = xs[static_cast<size_t>(i - l.start + 1)];
    if (docX < (a + b + 1) / 2) return i;
  }
  // a soft-wrapped line ends before its last blank
  if (last == l.end && last > l.start && last < d->doc.Length()) return last - 1 >= l.start ? last - 1 : last;
  return last;
}

int PosFromPoint(HWND h, RichData* d, POINT pt) {
  Layout(h, d);
  if (d->lines.empty()) return 0;
  return PosInLine(h, d, LineAtY(d, pt.y), pt.x);
}

int VisibleHeight(RichData* d) { return std::max<int>(1, d->fmt.bottom - d->fmt.top); }

// ---- notifications -------------------------------------------------------------------------------------------

void Notify(HWND h, RichData* d, UINT code) {
  if (code == EN_CHANGE && !(d->eventMask & ENM_CHANGE)) return;
  if (code == EN_UPDATE && !(d->eventMask & ENM_UPDATE)) return;
  if ((code == EN_VSCROLL || code == EN_HSCROLL) && !(d->eventMask & ENM_SCROLL)) return;
  NotifyParent(h, static_cast<int>(code));
}

WORD SelType(RichData* d) {
  int a = SelMin(d), b = SelMax(d);
  if (a == b) return SEL_EMPTY;
  WORD t = 0;
  int objects = 0;
  for (int i = a; i < b; ++i)
    if (d->doc.Text()[static_cast<size_t>(i)] == kObjectChar) ++objects;
  if (objects) t |= objects > 1 ? SEL_MULTIOBJECT | SEL_OBJECT : SEL_OBJECT;
  if (b - a > objects) t |= (b - a - objects) > 1 ? SEL_TEXT | SEL_MULTICHAR : SEL_TEXT;
  return t;
}

void NotifySelChange(HWND h, RichData* d) {
  CHARRANGE cr{SelMin(d), SelMax(d)};
  if (cr.cpMin == d->notified.cpMin && cr.cpMax == d->notified.cpMax) return;
  d->notified = cr;
  if (!(d->eventMask & ENM_SELCHANGE)) return;
  SELCHANGE sc{};
  sc.chrg = cr;
  sc.seltyp = SelType(d);
  NotifyParent(h, &sc.nmhdr, EN_SELCHANGE);
}

void RequestResize(HWND h, RichData* d, bool always) {
  if (!(d->eventMask & ENM_REQUESTRESIZE)) return;
  Layout(h, d);
  if (!always && d->contentHeight == d->requested) return;
  d->requested = d->contentHeight;
  REQRESIZE rr{};
  rr.rc = RECT{d->fmt.left, d->fmt.top, d->fmt.right, d->fmt.top + d->contentHeight};
  NotifyParent(h, &rr.nmhdr, EN_REQUESTRESIZE);
}

// ---- caret and scrolling --------------------------------------------------------------------------------------

void UpdateScrollBars(HWND h, RichData* d) {
  DWORD s = StyleBits(h);
  if (s & WS_VSCROLL) {
    Layout(h, d);
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | ((s & ES_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0U), 0,
                  std::max(0, d->contentHeight - 1), static_cast<UINT>(VisibleHeight(d)), d->scrollY, 0};
    SetScrollInfo(h, SB_VERT, &si, TRUE);
  }
  if (s & WS_HSCROLL) {
    Layout(h, d);
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, d->contentWidth),
                  static_cast<UINT>(std::max<LONG>(1, d->fmt.right - d->fmt.left)), d->scrollX, 0};
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
  }
}

int LineHeightAt(HWND h, RichData* d, int pos) {
  Layout(h, d);
  if (d->lines.empty()) return 12;
  return d->lines[static_cast<size_t>(LineOf(d, pos))].height;
}

void PlaceCaret(HWND h, RichData* d) {
  if (!d->focus) return;
  int lh = LineHeightAt(h, d, d->caret);
  if (lh != d->caretHeight) {
    d->caretHeight = lh;
    CreateCaret(h, nullptr, 1, lh);
    ShowCaret(h);
  }
  POINT p = PosOf(h, d, d->caret);
  SetCaretPos(p.x, p.y);
}

void SetScroll(HWND h, RichData* d, int y, int x) {
  Layout(h, d);
  int maxY = std::max(0, d->contentHeight - VisibleHeight(d));
  y = std::clamp(y, 0, std::max(0, std::max(maxY, d->scrollY)));
  y = std::clamp(y, 0, maxY);
  x = std::max(0, x);
  if (y == d->scrollY && x == d->scrollX) return;
  bool v = y != d->scrollY, hz = x != d->scrollX;
  d->scrollY = y;
  d->scrollX = x;
  InvalidateRect(h, nullptr, FALSE);
  UpdateScrollBars(h, d);
  PlaceCaret(h, d);
  if (v) Notify(h, d, EN_VSCROLL);
  if (hz) Notify(h, d, EN_HSCROLL);
}

void ScrollToCaret(HWND h, RichData* d) {
  Layout(h, d);
  if (d->lines.empty()) return;
  const VLine& l = d->lines[static_cast<size_t>(LineOf(d, d->caret))];
  int y = d->scrollY, vis = VisibleHeight(d);
  if (l.y < y) y = l.y;
  else if (l.y + l.height > y + vis) y = l.y + l.height - vis;
  int x = d->scrollX;
  if (WrapWidth(h, d) >= INT_MAX / 8) {
    POINT p = PosOf(h, d, d->caret);
    int room = d->fmt.right - d->fmt.left, docX = p.x - d->fmt.left + d->scrollX;
    if (docX < x) x = std::max(0, docX - room / 4);
    else if (docX >= x + room) x = docX - room + room / 4 + 1;
  }
  if (y != d->scrollY || x != d->scrollX) {
    // the caret may stand below the end of the scroll range for a moment
    d->scrollY = std::max(0, y);
    d->scrollX = x;
    InvalidateRect(h, nullptr, FALSE);
    UpdateScrollBars(h, d);
  }
}

void Changed(HWND h, RichData* d) {
  d->dirty = true;
  d->urlsDirty = true;
  InvalidateRect(h, nullptr, FALSE);
}

void SetSel(HWND h, RichData* d, int anchor, int caret, bool scroll = true) {
  int n = d->doc.Length();
  anchor = std::clamp(anchor, 0, n);
  caret = std::clamp(caret, 0, n);
  if (anchor != d->anchor || caret != d->caret) {
    if (SelMin(d) != SelMax(d) || anchor != caret) InvalidateRect(h, nullptr, FALSE);
    d->insertFmt = -1;
  }
  d->anchor = anchor;
  d->caret = caret;
  if (scroll && d->focus) ScrollToCaret(h, d);
  PlaceCaret(h, d);
  NotifySelChange(h, d);
}

// ---- changing the text ------------------------------------------------------------------------------------------

UndoStep Record(RichData* d, int a, int b, int insertedLen, bool typing) {
  UndoStep u;
  u.a = a;
  u.insertedLen = insertedLen;
  u.removed = d->doc.Slice(a, b);
  u.para = d->doc.ParagraphOf(a);
  int pb = d->doc.ParagraphOf(b);
  for (int p = u.para; p <= pb; ++p) u.paras.push_back(d->doc.Para(p));
  u.typing = typing;
  return u;
}

void PushUndo(RichData* d, UndoStep u) {
  d->redo.clear();
  if (d->undoLimit <= 0) return;
  d->undo.push_back(std::move(u));
  if (static_cast<int>(d->undo.size()) > d->undoLimit) d->undo.erase(d->undo.begin());
}

// Replaces [a, b) with the fragment; the step can be undone when canUndo.
void Change(HWND h, RichData* d, int a, int b, const Document& frag, bool canUndo, bool typing, bool takeLastPara = false) {
  if (canUndo) {
    bool merged = false;
    if (typing && a == b && !d->undo.empty() && d->redo.empty()) {
      UndoStep& last = d->undo.back();
      if (last.typing && last.a + last.insertedLen == a) {
        last.insertedLen += frag.Length();
        merged = true;
      }
    }
    if (!merged) PushUndo(d, Record(d, a, b, frag.Length(), typing));
  }
  for (auto& b2 : d->bitmaps) DeleteObject(b2.second);
  d->bitmaps.clear();
  d->doc.Replace(a, b, frag, takeLastPara);
  d->modified = true;
  Changed(h, d);
}

void AfterTextChange(HWND h, RichData* d) {
  Notify(h, d, EN_UPDATE);
  Notify(h, d, EN_CHANGE);
  RequestResize(h, d, false);
  UpdateScrollBars(h, d);
}

bool Protected(HWND h, RichData* d, int a, int b, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!(d->eventMask & ENM_PROTECTED)) return false;
  int n = d->doc.Length();
  bool hit = false;
  for (int i = a; i < b && !hit; ++i) hit = (d->doc.FormatAt(i).effects & CFE_PROTECTED) != 0;
  if (a == b && a > 0 && a < n)
    hit = (d->doc.FormatAt(a - 1).effects & CFE_PROTECTED) && (d->doc.FormatAt(a).effects & CFE_PROTECTED);
  if (!hit) return false;
  ENPROTECTED ep{};
  ep.msg = msg;
  ep.wParam = wParam;
  ep.lParam = lParam;
  ep.chrg = CHARRANGE{a, b};
  return NotifyParent(h, &ep.nmhdr, EN_PROTECTED) != 0;
}

int InsertFormat(RichData* d) {
  if (d->insertFmt >= 0) return d->insertFmt;
  int n = d->doc.Length();
  if (n == 0) return d->doc.Intern(d->defaultCf);
  int p = SelMin(d);
  int at = p > 0 ? p - 1 : 0;
  if (p > 0 && d->doc.Text()[static_cast<size_t>(at)] == kParaMark && p < n) at = p;
  CharFormat cf = d->doc.FormatAt(std::min(at, n - 1));
  cf.picture = -1;
  cf.effects &= ~static_cast<DWORD>(CFE_LINK);
  return d->doc.Intern(cf);
}

// The user's or EM_REPLACESEL's change of the selection; false when nothing changed.
bool ReplaceSel(HWND h, RichData* d, Document frag, bool canUndo, bool typing, bool limit, UINT msg = 0,
                WPARAM wParam = 0, LPARAM lParam = 0) {
  int a = SelMin(d), b = SelMax(d);
  if (Protected(h, d, a, b, msg, wParam, lParam)) return false;
  bool cut = false;
  if (limit) {
    long long room = static_cast<long long>(d->limit) - (d->doc.Length() - (b - a));
    if (room < frag.Length()) {
      frag = frag.Slice(0, static_cast<int>(std::max<long long>(0, room)));
      cut = true;
    }
  }
  if (frag.Length() == 0 && a == b) {
    if (cut) NotifyParent(h, EN_MAXTEXT);
    return false;
  }
  Change(h, d, a, b, frag, canUndo, typing);
  int pos = a + frag.Length();
  d->anchor = d->caret = pos;
  d->insertFmt = -1;
  if (d->focus) ScrollToCaret(h, d);
  PlaceCaret(h, d);
  AfterTextChange(h, d);
  NotifySelChange(h, d);
  if (cut) NotifyParent(h, EN_MAXTEXT);
  return true;
}

Document TextFragment(RichData* d, std::u16string_view text) {
  int fi = InsertFormat(d);
  Document frag = FromText(text, d->doc.Format(fi));
  int pa = d->doc.ParagraphOf(SelMin(d));
  for (int p = 0; p < frag.ParagraphCount(); ++p) frag.SetPara(p, d->doc.Para(pa));
  return frag;
}

void SetAllText(HWND h, RichData* d, Document frag, bool keepUndo) {
  if (keepUndo) {
    PushUndo(d, Record(d, 0, d->doc.Length(), frag.Length(), false));
  } else {
    d->undo.clear();
    d->redo.clear();
  }
  for (auto& b : d->bitmaps) DeleteObject(b.second);
  d->bitmaps.clear();
  d->doc.Replace(0, d->doc.Length(), frag, true);
  d->anchor = d->caret = 0;
  d->insertFmt = -1;
  d->scrollX = d->scrollY = 0;
  d->modified = false;
  Changed(h, d);
  PlaceCaret(h, d);
  AfterTextChange(h, d);
  NotifySelChange(h, d);
}

void UndoRedo(HWND h, RichData* d, bool redo) {
  auto& from = redo ? d->redo : d->undo;
  auto& to = redo ? d->undo : d->redo;
  if (from.empty() || ReadOnly(h)) return;
  UndoStep u = std::move(from.back());
  from.pop_back();
  int a = u.a, b = std::min(d->doc.Length(), u.a + u.insertedLen);
  UndoStep back = Record(d, a, b, u.removed.Length(), false);
  d->doc.Replace(a, b, u.removed);
  for (size_t k = 0; k < u.paras.size() && u.para + static_cast<int>(k) < d->doc.ParagraphCount(); ++k)
    d->doc.SetPara(u.para + static_cast<int>(k), u.paras[k]);
  to.push_back(std::move(back));
  for (auto& b2 : d->bitmaps) DeleteObject(b2.second);
  d->bitmaps.clear();
  d->modified = true;
  Changed(h, d);
  d->anchor = a;
  d->caret = a + u.removed.Length();
  d->insertFmt = -1;
  if (d->focus) ScrollToCaret(h, d);
  PlaceCaret(h, d);
  AfterTextChange(h, d);
  NotifySelChange(h, d);
}

// ---- formats --------------------------------------------------------------------------------------------------------

void ApplyCharFormat(CharFormat& f, const CHARFORMAT2W& in, bool two) {
  DWORD m = in.dwMask, e = in.dwEffects;
  auto bit = [&](DWORD mask, DWORD eff) {
    if (m & mask) f.effects = (f.effects & ~eff) | (e & eff);
  };
  if (m & CFM_BOLD) {
    bit(CFM_BOLD, CFE_BOLD);
    f.weight = (e & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
  }
  bit(CFM_ITALIC, CFE_ITALIC);
  bit(CFM_UNDERLINE, CFE_UNDERLINE);
  bit(CFM_STRIKEOUT, CFE_STRIKEOUT);
  bit(CFM_PROTECTED, CFE_PROTECTED);
  bit(CFM_LINK, CFE_LINK);
  bit(CFM_HIDDEN, CFE_HIDDEN);
  if (m & CFM_COLOR) {
    f.effects = (f.effects & ~static_cast<DWORD>(CFE_AUTOCOLOR)) | (e & CFE_AUTOCOLOR);
    f.color = in.crTextColor & 0xFFFFFF;
  }
  if (m & CFM_SIZE) f.height = std::clamp<LONG>(in.yHeight, 20, yHeightCharPtsMost * 20);
  if (m & CFM_OFFSET) f.offset = std::clamp<LONG>(in.yOffset, -31680, 31680);
  if (m & CFM_CHARSET) f.charset = in.bCharSet;
  if (m & CFM_FACE) {
    size_t n = 0;
    while (n < LF_FACESIZE - 1 && in.szFaceName[n]) ++n;
    f.face.assign(reinterpret_cast<const char16_t*>(in.szFaceName), n);
    f.pitchFamily = in.bPitchAndFamily;
  }
  if (!two) return;
  bit(CFM_SUBSCRIPT, CFE_SUBSCRIPT | CFE_SUPERSCRIPT);
  if (m & CFM_WEIGHT) {
    f.weight = static_cast<WORD>(std::clamp<int>(in.wWeight, 0, 1000));
    f.effects = f.weight >= 600 ? (f.effects | CFE_BOLD) : (f.effects & ~static_cast<DWORD>(CFE_BOLD));
  }
  if (m & CFM_BACKCOLOR) {
    f.effects = (f.effects & ~static_cast<DWORD>(CFE_AUTOBACKCOLOR)) | (e & CFE_AUTOBACKCOLOR);
    f.back = in.crBackColor & 0xFFFFFF;
  }
  if (m & CFM_UNDERLINETYPE) f.underlineType = in.bUnderlineType;
}

void FillCharFormat(const CharFormat& f, CHARFORMAT2W& out, bool two) {
  out.dwEffects = f.effects & ~static_cast<DWORD>(CFE_BOLD);
  if (f.weight >= 600 || (f.effects & CFE_BOLD)) out.dwEffects |= CFE_BOLD;
  if (!two) out.dwEffects &= CFM_EFFECTS;
  out.yHeight = f.height;
  out.yOffset = f.offset;
  out.crTextColor = f.color;
  out.bCharSet = f.charset;
  out.bPitchAndFamily = f.pitchFamily;
  std::memset(out.szFaceName, 0, sizeof out.szFaceName);
  size_t n = std::min<size_t>(f.face.size(), LF_FACESIZE - 1);
  std::copy_n(f.face.data(), n, reinterpret_cast<char16_t*>(out.szFaceName));
  if (!two) return;
  out.wWeight = f.weight;
  out.crBackColor = f.back;
  out.bUnderlineType = (f.effects & CFE_UNDERLINE) ? f.underlineType : CFU_UNDERLINENONE;
}

// Clears the mask bits of the fields where g differs from f.
DWORD SameMask(const CharFormat& f, const CharFormat& g, DWORD mask) {
  auto eff = [&](DWORD m, DWORD e) {
    if ((f.effects & e) != (g.effects & e)) mask &= ~m;
  };
  if ((f.weight >= 600 || (f.effects & CFE_BOLD)) != (g.weight >= 600 || (g.effects & CFE_BOLD))) mask &= ~static_cast<DWORD>(CFM_BOLD);
  eff(CFM_ITALIC, CFE_ITALIC);
  eff(CFM_UNDERLINE, CFE_UNDERLINE);
  eff(CFM_STRIKEOUT, CFE_STRIKEOUT);
  eff(CFM_PROTECTED, CFE_PROTECTED);
  eff(CFM_LINK, CFE_LINK);
  eff(CFM_HIDDEN, CFE_HIDDEN);
  eff(CFM_SUBSCRIPT, CFE_SUBSCRIPT | CFE_SUPERSCRIPT);
  if (f.color != g.color || (f.effects & CFE_AUTOCOLOR) != (g.effects & CFE_AUTOCOLOR)) mask &= ~static_cast<DWORD>(CFM_COLOR);
  if (f.back != g.back || (f.effects & CFE_AUTOBACKCOLOR) != (g.effects & CFE_AUTOBACKCOLOR)) mask &= ~static_cast<DWORD>(CFM_BACKCOLOR);
  if (f.height != g.height) mask &= ~static_cast<DWORD>(CFM_SIZE);
  if (f.offset != g.offset) mask &= ~static_cast<DWORD>(CFM_OFFSET);
  if (f.charset != g.charset) mask &= ~static_cast<DWORD>(CFM_CHARSET);
  if (f.face != g.face) mask &= ~static_cast<DWORD>(CFM_FACE);
  if (f.weight != g.weight) mask &= ~static_cast<DWORD>(CFM_WEIGHT);
  if (f.underlineType != g.underlineType) mask &= ~static_cast<DWORD>(CFM_UNDERLINETYPE);
  return mask;
}

bool CharFormatSize(const void* p, bool* two) {
  if (!p) return false;
  UINT cb = *static_cast<const UINT*>(p);
  if (cb == sizeof(CHARFORMAT2W)) *two = true;
  else if (cb == sizeof(CHARFORMATW)) *two = false;
  else return false;
  return true;
}

CHARFORMAT2W ReadCharFormatArg(const void* p, bool two) {
  CHARFORMAT2W cf{};
  std::memcpy(&cf, p, two ? sizeof(CHARFORMAT2W) : sizeof(CHARFORMATW));
  return cf;
}

void WriteCharFormatArg(void* p, const CHARFORMAT2W& cf, bool two) {
  UINT cb = *static_cast<const UINT*>(p);
  std::memcpy(p, &cf, two ? sizeof(CHARFORMAT2W) : sizeof(CHARFORMATW));
  *static_cast<UINT*>(p) = cb;
}

DWORD GetCharFormat(RichData* d, WPARAM which, void* p) {
  bool two;
  if (!CharFormatSize(p, &two)) return 0;
  DWORD all = two ? CFM_ALL2 : CFM_ALL;
  CHARFORMAT2W out = ReadCharFormatArg(p, two);
  int a = SelMin(d), b = SelMax(d);
  DWORD mask = all;
  if (which == SCF_DEFAULT) {
    FillCharFormat(d->defaultCf, out, two);
  } else if (a == b) {
    FillCharFormat(d->doc.Format(InsertFormat(d)), out, two);
  } else {
    const CharFormat& f0 = d->doc.FormatAt(a);
    FillCharFormat(f0, out, two);
    int last = -1;
    for (int i = a; i < b; ++i) {
      int fi = d->doc.FormatIndexAt(i);
      if (fi == last) continue;
      last = fi;
      mask = SameMask(f0, d->doc.Format(fi), mask);
    }
  }
  out.dwMask = mask;
  WriteCharFormatArg(p, out, two);
  return mask;
}

std::pair<int, int> WordAt(RichData* d, int p) {
  const auto& t = d->doc.Text();
  int n = d->doc.Length(), a = p, b = p;
  while (a > 0 && !IsBlank(t[static_cast<size_t>(a - 1)])) --a;
  while (b < n && !IsBlank(t[static_cast<size_t>(b)])) ++b;
  return {a, b};
}

BOOL SetCharFormat(HWND h, RichData* d, WPARAM which, const void* p) {
  bool two;
  if (!CharFormatSize(p, &two)) return FALSE;
  CHARFORMAT2W in = ReadCharFormatArg(p, two);
  auto apply = [&](CharFormat f) {
    ApplyCharFormat(f, in, two);
    return f;
  };
  int n = d->doc.Length();
  int a = 0, b = 0;
  if (which & SCF_ALL) {
    a = 0;
    b = n;
    d->defaultCf = apply(d->defaultCf);
  } else if (which & (SCF_SELECTION | SCF_WORD)) {
    a = SelMin(d);
    b = SelMax(d);
    if (a == b && (which & SCF_WORD)) std::tie(a, b) = WordAt(d, a);
    if (a == b) {
      d->insertFmt = d->doc.Intern(apply(d->doc.Format(InsertFormat(d))));
      return TRUE;
    }
  } else {
    // the default format, and the text that has it
    CharFormat old = d->defaultCf;
    d->defaultCf = apply(old);
    PushUndo(d, Record(d, 0, n, n, false));
    CharFormat nf = d->defaultCf;
    d->doc.ChangeFormat(0, n, [&](const CharFormat& f) {
      if (f.picture >= 0) return f;
      CharFormat g = f;
      g.effects &= ~static_cast<DWORD>(CFE_LINK);
      if (g != old) return f;
      CharFormat r = nf;
      r.effects |= f.effects & CFE_LINK;
      return r;
    });
    ClearFonts(d);
    Changed(h, d);
    return TRUE;
  }
  if (a < b) {
    PushUndo(d, Record(d, a, b, b - a, false));
    d->doc.ChangeFormat(a, b, [&](const CharFormat& f) {
      CharFormat g = apply(f);
      g.picture = f.picture;
      return g;
    });
    d->modified = true;
  }
  d->insertFmt = -1;
  Changed(h, d);
  RequestResize(h, d, false);
  PlaceCaret(h, d);
  return TRUE;
}

bool ParaFormatSize(const void* p, bool* two) {
  if (!p) return false;
  UINT cb = *static_cast<const UINT*>(p);
  if (cb == sizeof(PARAFORMAT2)) *two = true;
  else if (cb == sizeof(PARAFORMAT)) *two = false;
  else return false;
  return true;
}

DWORD GetParaFormat(RichData* d, void* p) {
  bool two;
  if (!ParaFormatSize(p, &two)) return 0;
  PARAFORMAT2 out{};
  std::memcpy(&out, p, two ? sizeof(PARAFORMAT2) : sizeof(PARAFORMAT));
  int pa = d->doc.ParagraphOf(SelMin(d)), pb = d->doc.ParagraphOf(SelMax(d));
  if (SelMax(d) > SelMin(d) && SelMax(d) == d->doc.ParagraphStart(pb) && pb > pa) --pb;
  const ParaFormat& f = d->doc.Para(pa);
  DWORD mask = two ? PFM_ALL2 : PFM_ALL;
  for (int q = pa + 1; q <= pb; ++q) {
    const ParaFormat& g = d->doc.Para(q);
    if (g.numbering != f.numbering) mask &= ~static_cast<DWORD>(PFM_NUMBERING);
    if (g.startIndent != f.startIndent) mask &= ~static_cast<DWORD>(PFM_STARTINDENT | PFM_OFFSETINDENT);
    if (g.rightIndent != f.rightIndent) mask &= ~static_cast<DWORD>(PFM_RIGHTINDENT);
    if (g.offset != f.offset) mask &= ~static_cast<DWORD>(PFM_OFFSET);
    if (g.alignment != f.alignment) mask &= ~static_cast<DWORD>(PFM_ALIGNMENT);
    if (g.tabs != f.tabs) mask &= ~static_cast<DWORD>(PFM_TABSTOPS);
    if (g.spaceBefore != f.spaceBefore) mask &= ~static_cast<DWORD>(PFM_SPACEBEFORE);
    if (g.spaceAfter != f.spaceAfter) mask &= ~static_cast<DWORD>(PFM_SPACEAFTER);
    if (g.lineSpacing != f.lineSpacing || g.lineSpacingRule != f.lineSpacingRule) mask &= ~static_cast<DWORD>(PFM_LINESPACING);
    if (g.numberingStart != f.numberingStart) mask &= ~static_cast<DWORD>(PFM_NUMBERINGSTART);
    if (g.numberingStyle != f.numberingStyle) mask &= ~static_cast<DWORD>(PFM_NUMBERINGSTYLE);
    if (g.numberingTab != f.numberingTab) mask &= ~static_cast<DWORD>(PFM_NUMBERINGTAB);
  }
  out.dwMask = mask;
  out.wNumbering = f.numbering;
  out.dxStartIndent = f.startIndent;
  out.dxRightIndent = f.rightIndent;
  out.dxOffset = f.offset;
  out.wAlignment = f.alignment;
  out.cTabCount = static_cast<SHORT>(std::min<size_t>(f.tabs.size(), MAX_TAB_STOPS));
  std::memset(out.rgxTabs, 0, sizeof out.rgxTabs);
  for (int k = 0; k < out.cTabCount; ++k) out.rgxTabs[k] = f.tabs[static_cast<size_t>(k)];
  if (two) {
    out.dySpaceBefore = f.spaceBefore;
    out.dySpaceAfter = f.spaceAfter;
    out.dyLineSpacing = f.lineSpacing;
    out.bLineSpacingRule = f.lineSpacingRule;
    out.wNumberingStart = f.numberingStart;
    out.wNumberingStyle = f.numberingStyle;
    out.wNumberingTab = f.numberingTab;
  }
  UINT cb = *static_cast<const UINT*>(p);
  std::memcpy(p, &out, two ? sizeof(PARAFORMAT2) : sizeof(PARAFORMAT));
  *static_cast<UINT*>(p) = cb;
  return mask;
}

BOOL SetParaFormat(HWND h, RichData* d, const void* p) {
  bool two;
  if (!ParaFormatSize(p, &two)) return FALSE;
  PARAFORMAT2 in{};
  std::memcpy(&in, p, two ? sizeof(PARAFORMAT2) : sizeof(PARAFORMAT));
  DWORD m = in.dwMask;
  if (!two) m &= PFM_ALL;
  if ((m & PFM_ALIGNMENT) && (in.wAlignment < PFA_LEFT || in.wAlignment > PFA_JUSTIFY)) return FALSE;
  if ((m & PFM_NUMBERING) && in.wNumbering > PFN_UCROMAN) return FALSE;
  int pa = d->doc.ParagraphOf(SelMin(d)), pb = d->doc.ParagraphOf(SelMax(d));
  if (SelMax(d) > SelMin(d) && SelMax(d) == d->doc.ParagraphStart(pb) && pb > pa) --pb;
  int a = d->doc.ParagraphStart(pa), b = d->doc.ParagraphEnd(pb);
  PushUndo(d, Record(d, a, b, b - a, false));
  auto clampT = [](LONG v) { return std::clamp<LONG>(v, -31680, 31680); };
  for (int q = pa; q <= pb; ++q) {
    ParaFormat f = d->doc.Para(q);
    if (m & PFM_NUMBERING) f.numbering = in.wNumbering;
    if (m & PFM_STARTINDENT) f.startIndent = clampT(in.dxStartIndent);
    else if (m & PFM_OFFSETINDENT) f.startIndent = clampT(f.startIndent + in.dxStartIndent);
    if (m & PFM_RIGHTINDENT) f.rightIndent = clampT(in.dxRightIndent);
    if (m & PFM_OFFSET) f.offset = clampT(in.dxOffset);
    if (m & PFM_ALIGNMENT) f.alignment = in.wAlignment;
    if (m & PFM_TABSTOPS) {
      f.tabs.clear();
      int count = std::clamp<int>(in.cTabCount, 0, MAX_TAB_STOPS);
      for (int k = 0; k < count; ++k) f.tabs.push_back(std::clamp<LONG>(in.rgxTabs[k] & 0xFFFFFF, 0, 31680));
    }
    if (m & PFM_SPACEBEFORE) f.spaceBefore = std::clamp<LONG>(in.dySpaceBefore, 0, 31680);
    if (m & PFM_SPACEAFTER) f.spaceAfter = std::clamp<LONG>(in.dySpaceAfter, 0, 31680);
    if (m & PFM_LINESPACING) {
      f.lineSpacing = clampT(in.dyLineSpacing);
      f.lineSpacingRule = in.bLineSpacingRule;
    }
    if (m & PFM_NUMBERINGSTART) f.numberingStart = in.wNumberingStart;
    if (m & PFM_NUMBERINGSTYLE) f.numberingStyle = in.wNumberingStyle;
    if (m & PFM_NUMBERINGTAB) f.numberingTab = in.wNumberingTab;
    d->doc.SetPara(q, f);
  }
  d->modified = true;
  Changed(h, d);
  RequestResize(h, d, false);
  PlaceCaret(h, d);
  return TRUE;
}

// ---- streams ----------------------------------------------------------------------------------------------------

UINT StreamCodePage(WPARAM format) {
  if (format & SF_USECODEPAGE) return HIWORD(format) ? HIWORD(format) : GetACP();
  return GetACP();
}

Document FragmentOfBytes(RichData* d, const std::string& bytes, WPARAM format, bool* rtf) {
  UINT kind = format & 0xFF & ~static_cast<UINT>(SF_UNICODE | SF_USECODEPAGE);
  *rtf = false;
  if ((kind == SF_RTF || kind == SF_RTFNOOBJS) && LooksLikeRtf(bytes)) {
    Document frag;
    ReadRtf(bytes, frag, d->defaultCf, GetACP());
    if (kind == SF_RTFNOOBJS) {
      // pictures are left out
      for (int i = frag.Length() - 1; i >= 0; --i)
        if (frag.Text()[static_cast<size_t>(i)] == kObjectChar) frag.Replace(i, i + 1, Document());
    }
    *rtf = true;
    return frag;
  }
  std::u16string text;
  if (format & SF_UNICODE) {
    text.resize(bytes.size() / 2);
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
  } else {
    UINT cp = StreamCodePage(format);
    if (cp == CP_UTF16LE) {
      text.resize(bytes.size() / 2);
      std::memcpy(text.data(), bytes.data(), text.size() * 2);
    } else {
      text = qtsys::MultiToWide(cp, bytes);
    }
  }
  std::u16string clean;
  clean.reserve(text.size());
  for (char16_t c : text)
    if (c >= 0x20 || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v') clean.push_back(c);
  return FromText(clean, d->doc.Format(d->doc.Intern(d->defaultCf)));
}

void OfferPictures(HWND h, RichData* d, Document& frag, int at) {
  if (!d->ole || frag.pictures.empty()) return;
  for (int i = frag.Length() - 1; i >= 0; --i) {
    if (frag.Text()[static_cast<size_t>(i)] != kObjectChar) continue;
    int pic = frag.FormatAt(i).picture;
    if (pic < 0 || pic >= static_cast<int>(frag.pictures.size())) continue;
    LPSTORAGE stg = nullptr;
    bool keep = false;
    if (SUCCEEDED(d->ole->GetNewStorage(&stg)) && stg) {
      const Picture& p = frag.pictures[static_cast<size_t>(pic)];
      stg->WriteStream(u"CONTENTS", p.data.data(), static_cast<ULONG>(p.data.size()));
      CLSID cls = CLSID_StaticDib;
      HRESULT hr = d->ole->QueryInsertObject(&cls, stg, at + i);
      keep = hr == S_OK || hr == E_NOTIMPL;
      stg->Release();
    } else {
      keep = true;  // without a storage the picture stays a picture of the text
    }
    if (!keep) frag.Replace(i, i + 1, Document());
  }
}

LRESULT StreamIn(HWND h, RichData* d, WPARAM format, EDITSTREAM* es) {
  if (!es || !es->pfnCallback) return 0;
  std::string bytes;
  std::vector<BYTE> buf(kStreamChunk);
  es->dwError = 0;
  while (true) {
    LONG got = 0;
    DWORD r = es->pfnCallback(es->dwCookie, buf.data(), kStreamChunk, &got);
    if (r != 0) {
      es->dwError = r;
      break;
    }
    if (got <= 0) break;
    bytes.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(std::min<LONG>(got, kStreamChunk)));
  }
  bool rtf;
  Document frag = FragmentOfBytes(d, bytes, format, &rtf);
  bool selection = (format & SFF_SELECTION) != 0;
  OfferPictures(h, d, frag, selection ? SelMin(d) : 0);
  int n = frag.Length();
  if (selection) {
    ReplaceSel(h, d, std::move(frag), true, false, false);
  } else {
    if (rtf) frag.DropFinalMark();
    n = frag.Length();
    SetAllText(h, d, std::move(frag), false);
  }
  return n;
}

std::string BytesOut(RichData* d, WPARAM format, int a, int b, bool whole) {
  UINT kind = format & 0xFF & ~static_cast<UINT>(SF_UNICODE | SF_USECODEPAGE);
  if (kind == SF_RTF || kind == SF_RTFNOOBJS) return WriteRtf(d->doc, a, b, GetACP(), whole);
  std::u16string text = TextOf(d->doc, a, b, true);
  std::u16string clean;
  clean.reserve(text.size());
  for (char16_t c : text)
    if (c != kObjectChar) clean.push_back(c);
  UINT cp = (format & SF_UNICODE) ? CP_UTF16LE : StreamCodePage(format);
  if (cp == CP_UTF16LE) return std::string(reinterpret_cast<const char*>(clean.data()), clean.size() * 2);
  return qtsys::WideToMulti(cp, clean);
}

LRESULT StreamOut(HWND h, RichData* d, WPARAM format, EDITSTREAM* es) {
  if (!es || !es->pfnCallback) return 0;
  bool selection = (format & SFF_SELECTION) != 0;
  int a = selection ? SelMin(d) : 0, b = selection ? SelMax(d) : d->doc.Length();
  std::string bytes = BytesOut(d, format, a, b, !selection);
  es->dwError = 0;
  size_t done = 0;
  std::vector<BYTE> buf(kStreamChunk);
  while (done < bytes.size()) {
    LONG cb = static_cast<LONG>(std::min<size_t>(kStreamChunk, bytes.size() - done));
    std::memcpy(buf.data(), bytes.data() + done, static_cast<size_t>(cb));
    LONG taken = 0;
    DWORD r = es->pfnCallback(es->dwCookie, buf.data(), cb, &taken);
    if (r != 0) {
      es->dwError = r;
      break;
    }
    if (taken <= 0) break;
    done += static_cast<size_t>(std::min(taken, cb));
  }
  return static_cast<LRESULT>((format & SF_UNICODE) ? done / 2 : done);
}

// ---- clipboard ---------------------------------------------------------------------------------------------------

UINT RtfFormat() {
  static UINT f = RegisterClipboardFormatW(CF_RTF);
  return f;
}

void Copy(HWND h, RichData* d) {
  int a = SelMin(d), b = SelMax(d);
  if (a == b) return;
  std::string rtf = WriteRtf(d->doc, a, b, GetACP(), false);
  std::u16string text = TextOf(d->doc, a, b, true);
  if (!OpenClipboard(h)) return;
  EmptyClipboard();
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, rtf.size() + 1);
  if (g) {
    auto* p = static_cast<char*>(GlobalLock(g));
    std::memcpy(p, rtf.c_str(), rtf.size() + 1);
    GlobalUnlock(g);
    if (!SetClipboardData(RtfFormat(), g)) GlobalFree(g);
  }
  SetClipboardText(text);
  CloseClipboard();
}

bool CanPaste(UINT format) {
  if (format) return IsClipboardFormatAvailable(format);
  return IsClipboardFormatAvailable(RtfFormat()) || IsClipboardFormatAvailable(CF_UNICODETEXT) ||
         IsClipboardFormatAvailable(CF_TEXT);
}

void Paste(HWND h, RichData* d, UINT format) {
  if (ReadOnly(h)) return;
  if (!OpenClipboard(h)) return;
  Document frag;
  bool got = false;
  if ((format == 0 || format == RtfFormat()) && IsClipboardFormatAvailable(RtfFormat())) {
    if (HGLOBAL g = GetClipboardData(RtfFormat())) {
      const char* p = static_cast<const char*>(GlobalLock(g));
      size_t n = GlobalSize(g), len = 0;
      while (len < n && p[len]) ++len;
      std::string bytes(p, len);
      GlobalUnlock(g);
      bool rtf;
      frag = FragmentOfBytes(d, bytes, SF_RTF, &rtf);
      got = rtf;
    }
  }
  if (!got) {
    std::u16string s = GetClipboardText();
    frag = TextFragment(d, s);
    got = !s.empty();
  }
  CloseClipboard();
  if (!got) return;
  OfferPictures(h, d, frag, SelMin(d));
  ReplaceSel(h, d, std::move(frag), true, false, true, WM_PASTE, 0, 0);
}

// ---- painting --------------------------------------------------------------------------------------------------

COLORREF TextColourOf(RichData* d, const CharFormat& f, bool link) {
  if (link) return RGB(0, 0, 255);
  if (f.effects & CFE_AUTOCOLOR) return GetSysColor(COLOR_WINDOWTEXT);
  return f.color;
}

void PaintRich(HWND h, HDC dc, RichData* d) {
  Layout(h, d);
  int saved = SaveDC(dc);
  RECT rc;
  GetClientRect(h, &rc);
  COLORREF bk = d->bkSys ? GetSysColor(COLOR_WINDOW) : d->bk;
  HBRUSH bkBrush = CreateSolidBrush(bk);
  FillRect(dc, &rc, bkBrush);
  DeleteObject(bkBrush);
  RECT clip = d->fmt;
  clip.bottom = std::max(clip.bottom, rc.bottom);
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  RECT paint;
  GetClipBox(dc, &paint);
  SetBkMode(dc, TRANSPARENT);
  int lo = SelMin(d), hi = SelMax(d);
  bool showSel = lo != hi && !d->hideSel && (d->focus || (d->options & ECO_NOHIDESEL));
  const auto& t = d->doc.Text();
  HBRUSH hl = GetSysColorBrush(COLOR_HIGHLIGHT);
  int first = LineAtY(d, paint.top);
  for (int li = first; li < static_cast<int>(d->lines.size()); ++li) {
    const VLine& l = d->lines[static_cast<size_t>(li)];
    int top = ScreenY(d, l.y);
    if (top >= paint.bottom) break;
    if (top + l.height <= paint.top) continue;
    int base = top + l.ascent;
    std::vector<int> xs = LineXs(d, l);
    if (l.first) {
      std::u16string num = NumberText(d, l.para);
      if (!num.empty()) {
        int s = d->doc.ParagraphStart(l.para);
        int fi = s < d->doc.Length() ? d->doc.FormatIndexAt(s) : d->doc.Intern(d->defaultCf);
        const FontInfo& f = FontOf(d, fi, false);
        SelectObject(dc, f.font);
        SetTextColor(dc, TextColourOf(d, d->doc.Format(fi), false));
        TextOutW(dc, ScreenX(d, Px(d, d->doc.Para(l.para).startIndent)), base - f.ascent,
                 reinterpret_cast<LPCWSTR>(num.c_str()), static_cast<int>(num.size()));
      }
    }
    for (int i = l.start; i < l.end;) {
      int fi = d->doc.FormatIndexAt(i);
      bool link = IsLinkAt(d, i);
      bool sel = showSel && i >= lo && i < hi;
      char16_t c = t[static_cast<size_t>(i)];
      int j = i + 1;
      if (c != u'\t' && c != kObjectChar && c != kParaMark && c != u'\v') {
        while (j < l.end && d->doc.FormatIndexAt(j) == fi && IsLinkAt(d, j) == link && (showSel && j >= lo && j < hi) == sel) {
          char16_t cj = t[static_cast<size_t>(j)];
          if (cj == u'\t' || cj == kObjectChar || cj == kParaMark || cj == u'\v') break;
          ++j;
        }
      }
      int x1 = ScreenX(d, xs[static_cast<size_t>(i - l.start)]), x2 = ScreenX(d, xs[static_cast<size_t>(j - l.start)]);
      const CharFormat& cf = d->doc.Format(fi);
      if (sel) {
        RECT sr{x1, top, std::max(x2, c == kParaMark ? x1 + 4 : x2), top + l.height};
        FillRect(dc, &sr, hl);
      } else if (!(cf.effects & CFE_AUTOBACKCOLOR) && c != kParaMark) {
        RECT br{x1, top, x2, top + l.height};
        HBRUSH b = CreateSolidBrush(cf.back);
        FillRect(dc, &br, b);
        DeleteObject(b);
      }
      if (c == kObjectChar && cf.picture >= 0 && cf.picture < static_cast<int>(d->doc.pictures.size())) {
        const Picture& p = d->doc.pictures[static_cast<size_t>(cf.picture)];
        SIZE sz = PictureSize(d, p);
        int y = base - sz.cy;
        if (HBITMAP hb = PictureBitmap(d, cf.picture)) {
          HDC mem = CreateCompatibleDC(dc);
          HGDIOBJ old = SelectObject(mem, hb);
          BITMAP bm{};
          GetObjectW(hb, sizeof bm, &bm);
          SetStretchBltMode(dc, HALFTONE);
          StretchBlt(dc, x1, y, sz.cx, sz.cy, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
          SelectObject(mem, old);
          DeleteDC(mem);
        } else {
          RECT fr{x1, y, x1 + sz.cx, y + sz.cy};
          FrameRect(dc, &fr, GetSysColorBrush(COLOR_GRAYTEXT));
        }
        if (sel) {
          RECT sr{x1, y, x1 + sz.cx, y + sz.cy};
          InvertRect(dc, &sr);
        }
      } else if (c != u'\t' && c != kParaMark && c != u'\v' && !(cf.effects & CFE_HIDDEN)) {
        const FontInfo& f = FontOf(d, fi, link);
        SelectObject(dc, f.font);
        SetTextColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColourOf(d, cf, link));
        int off = Px(d, cf.offset);
        if (cf.effects & CFE_SUPERSCRIPT) off += Px(d, cf.height) / 3;
        if (cf.effects & CFE_SUBSCRIPT) off -= Px(d, cf.height) / 6;
        TextOutW(dc, x1, base - f.ascent - off, reinterpret_cast<LPCWSTR>(t.data() + i), j - i);
      }
      i = j;
    }
  }
  RestoreDC(dc, saved);
}

// ---- keyboard and mouse --------------------------------------------------------------------------------------------

void KeyDown(HWND h, RichData* d, UINT vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  const auto& t = d->doc.Text();
  int to = d->caret;
  bool keepX = false;
  Layout(h, d);
  switch (vk) {
    case VK_LEFT:
      if (!shift && SelMin(d) != SelMax(d)) to = SelMin(d);
      else to = ctrl ? WordLeftPos(t, d->caret) : PrevPos(t, d->caret);
      break;
    case VK_RIGHT:
      if (!shift && SelMin(d) != SelMax(d)) to = SelMax(d);
      else to = ctrl ? WordRightPos(t, d->caret) : NextPos(t, d->caret);
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (d->lines.empty()) break;
      int line = LineOf(d, d->caret);
      int target = line;
      if (vk == VK_UP) target = line - 1;
      else if (vk == VK_DOWN) target = line + 1;
      else {
        int y = d->lines[static_cast<size_t>(line)].y + (vk == VK_NEXT ? VisibleHeight(d) : -VisibleHeight(d));
        target = LineAtY(d, ScreenY(d, y));
        SetScroll(h, d, d->scrollY + (vk == VK_NEXT ? VisibleHeight(d) : -VisibleHeight(d)), d->scrollX);
      }
      target = std::clamp(target, 0, static_cast<int>(d->lines.size()) - 1);
      if (d->wantX < 0) d->wantX = PosOf(h, d, d->caret).x;
      to = PosInLine(h, d, target, d->wantX);
      keepX = true;
      break;
    }
    case VK_HOME:
      to = ctrl ? 0 : (d->lines.empty() ? 0 : d->lines[static_cast<size_t>(LineOf(d, d->caret))].start);
      break;
    case VK_END:
      to = ctrl ? d->doc.Length() : (d->lines.empty() ? 0 : LineLast(d, d->lines[static_cast<size_t>(LineOf(d, d->caret))]));
      break;
    case VK_DELETE:
      if (ReadOnly(h)) return;
      if (shift) {
        SendMessageW(h, WM_CUT, 0, 0);
        return;
      }
      if (SelMin(d) == SelMax(d)) {
        int e = ctrl ? WordRightPos(t, d->caret) : NextPos(t, d->caret);
        if (e == d->caret) return;
        d->anchor = d->caret;
        d->caret = e;
      }
      ReplaceSel(h, d, Document(), true, false, false, WM_KEYDOWN, vk, 0);
      return;
    case VK_INSERT:
      if (ctrl) SendMessageW(h, WM_COPY, 0, 0);
      else if (shift) SendMessageW(h, WM_PASTE, 0, 0);
      return;
    default:
      return;
  }
  if (!keepX) d->wantX = -1;
  SetSel(h, d, shift ? d->anchor : to, to);
}

void Char(HWND h, RichData* d, char16_t c, LPARAM lParam) {
  switch (c) {
    case 0x01: SetSel(h, d, 0, d->doc.Length()); return;
    case 0x03: SendMessageW(h, WM_COPY, 0, 0); return;
    case 0x16: SendMessageW(h, WM_PASTE, 0, 0); return;
    case 0x18: SendMessageW(h, WM_CUT, 0, 0); return;
    case 0x1A: SendMessageW(h, EM_UNDO, 0, 0); return;
    case 0x19: SendMessageW(h, EM_REDO, 0, 0); return;
    default: break;
  }
  if (ReadOnly(h)) return;
  d->wantX = -1;
  const auto& t = d->doc.Text();
  if (c == 0x08 || c == 0x7F) {
    if (SelMin(d) == SelMax(d)) {
      int s = c == 0x7F ? WordLeftPos(t, d->caret) : PrevPos(t, d->caret);
      if (s == d->caret) return;
      d->anchor = s;
    }
    ReplaceSel(h, d, Document(), true, false, false, WM_CHAR, c, lParam);
    return;
  }
  if (c == u'\r' || c == u'\n') {
    if (Multi(h)) ReplaceSel(h, d, TextFragment(d, u"\r"), true, true, true, WM_CHAR, c, lParam);
    return;
  }
  if (c == u'\t') {
    if (Multi(h)) ReplaceSel(h, d, TextFragment(d, u"\t"), true, true, true, WM_CHAR, c, lParam);
    return;
  }
  if (c < 0x20) return;
  ReplaceSel(h, d, TextFragment(d, std::u16string(1, c)), true, true, true, WM_CHAR, c, lParam);
}

bool IsMouse(UINT m) { return (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK) || m == WM_MOUSEWHEEL; }
bool IsKey(UINT m) { return m >= WM_KEYDOWN && m <= WM_SYSDEADCHAR; }

// EN_MSGFILTER: false when the parent ate the message.
bool Filter(HWND h, RichData* d, UINT& msg, WPARAM& wParam, LPARAM& lParam) {
  bool want = (IsKey(msg) && (d->eventMask & ENM_KEYEVENTS)) ||
              (IsMouse(msg) && msg != WM_MOUSEWHEEL && (d->eventMask & ENM_MOUSEEVENTS)) ||
              (msg == WM_MOUSEWHEEL && (d->eventMask & (ENM_MOUSEEVENTS | ENM_SCROLLEVENTS)));
  if (!want) return true;
  MSGFILTER mf{};
  mf.msg = msg;
  mf.wParam = wParam;
  mf.lParam = lParam;
  if (NotifyParent(h, &mf.nmhdr, EN_MSGFILTER)) return false;
  msg = mf.msg;
  wParam = mf.wParam;
  lParam = mf.lParam;
  return true;
}

// EN_LINK for a mouse message over a link: true when the parent handled it.
bool LinkNotify(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam, POINT pt) {
  if (!(d->eventMask & ENM_LINK)) return false;
  Layout(h, d);
  if (d->lines.empty()) return false;
  int line = LineAtY(d, pt.y);
  const VLine& l = d->lines[static_cast<size_t>(line)];
  int top = ScreenY(d, l.y);
  if (pt.y < top || pt.y >= top + l.height) return false;
  std::vector<int> xs = LineXs(d, l);
  int pos = -1;
  for (int i = l.start; i < l.end; ++i) {
    int a = ScreenX(d, xs[static_cast<size_t>(i - l.start)]), b = ScreenX(d, xs[static_cast<size_t>(i - l.start + 1)]);
    if (pt.x >= a && pt.x < b) {
      pos = i;
      break;
    }
  }
  if (pos < 0) return false;
  std::pair<int, int> link = LinkAt(d, pos);
  if (link.first < 0) return false;
  ENLINK en{};
  en.msg = msg;
  en.wParam = wParam;
  en.lParam = lParam;
  en.chrg = CHARRANGE{link.first, link.second};
  LRESULT r = NotifyParent(h, &en.nmhdr, EN_LINK);
  if (msg == WM_SETCURSOR && !r) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
  }
  return r != 0;
}

void ContextMenu(HWND h, RichData* d, LPARAM lParam) {
  if (!d->ole) return;
  CHARRANGE cr{SelMin(d), SelMax(d)};
  HMENU menu = nullptr;
  if (FAILED(d->ole->GetContextMenu(SelType(d), nullptr, &cr, &menu)) || !menu) return;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (lParam == -1) {
    pt = PosOf(h, d, d->caret);
    ClientToScreen(h, &pt);
  }
  HWND owner = GetParent(h) ? GetParent(h) : h;
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, owner, nullptr);
  DestroyMenu(menu);
}

void Scroll(HWND h, RichData* d, int code, int thumb) {
  Layout(h, d);
  int line = d->lines.empty() ? 12 : d->lines[static_cast<size_t>(LineAtY(d, d->fmt.top))].height;
  int y = d->scrollY, vis = VisibleHeight(d);
  switch (code) {
    case SB_LINEUP: y -= line; break;
    case SB_LINEDOWN: y += line; break;
    case SB_PAGEUP: y -= vis; break;
    case SB_PAGEDOWN: y += vis; break;
    case SB_TOP: y = 0; break;
    case SB_BOTTOM: y = d->contentHeight; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: y = thumb; break;
    default: return;
  }
  SetScroll(h, d, y, d->scrollX);
}

int FirstVisibleLine(HWND h, RichData* d) {
  Layout(h, d);
  return d->lines.empty() ? 0 : LineAtY(d, d->fmt.top);
}

void LineScroll(HWND h, RichData* d, int lines) {
  Layout(h, d);
  if (d->lines.empty()) return;
  int target = std::clamp(FirstVisibleLine(h, d) + lines, 0, static_cast<int>(d->lines.size()) - 1);
  SetScroll(h, d, d->lines[static_cast<size_t>(target)].y, d->scrollX);
}

LONG Find(RichData* d, DWORD flags, CHARRANGE chrg, LPCWSTR what, CHARRANGE* found) {
  if (!what) return -1;
  std::u16string needle(reinterpret_cast<const char16_t*>(what));
  const auto& t = d->doc.Text();
  int n = d->doc.Length(), m = static_cast<int>(needle.size());
  if (m == 0) return -1;
  bool down = (flags & FR_DOWN) != 0, mc = (flags & FR_MATCHCASE) != 0, whole = (flags & FR_WHOLEWORD) != 0;
  int from = std::clamp<int>(chrg.cpMin, 0, n);
  int to = chrg.cpMax < 0 ? (down ? n : 0) : std::clamp<int>(chrg.cpMax, 0, n);
  auto eq = [&](char16_t a, char16_t b) { return mc ? a == b : std::towlower(a) == std::towlower(b); };
  auto wordChar = [](char16_t c) { return !IsBlank(c) && !std::iswpunct(c); };
  auto at = [&](int i) {
    if (i < 0 || i + m > n) return false;
    for (int k = 0; k < m; ++k)
      if (!eq(t[static_cast<size_t>(i + k)], needle[static_cast<size_t>(k)])) return false;
    if (whole && ((i > 0 && wordChar(t[static_cast<size_t>(i - 1)])) || (i + m < n && wordChar(t[static_cast<size_t>(i + m)]))))
      return false;
    return true;
  };
  if (down) {
    for (int i = from; i + m <= to; ++i)
      if (at(i)) {
        if (found) *found = CHARRANGE{i, i + m};
        return i;
      }
  } else {
    for (int i = std::min(from, n) - m; i >= to; --i)
      if (at(i)) {
        if (found) *found = CHARRANGE{i, i + m};
        return i;
      }
  }
  if (found) *found = CHARRANGE{-1, -1};
  return -1;
}

LRESULT CopyOut(const std::u16string& s, LPWSTR buf, size_t room) {
  if (!buf || room == 0) return 0;
  size_t n = std::min(s.size(), room - 1);
  std::copy_n(s.data(), n, reinterpret_cast<char16_t*>(buf));
  buf[n] = 0;
  return static_cast<LRESULT>(n);
}

void SetTextFrom(HWND h, RichData* d, const std::u16string& s, bool selection, bool keepUndo) {
  Document frag;
  bool rtf = false;
  if (s.size() >= 5 && s.compare(0, 5, u"{\\rtf") == 0) {
    std::string bytes;
    bytes.reserve(s.size());
    for (char16_t c : s) {
      if (c < 0x100) bytes.push_back(static_cast<char>(c));
      else bytes += qtsys::WideToUtf8(std::u16string(1, c));
    }
    frag = FragmentOfBytes(d, bytes, SF_RTF, &rtf);
  } else {
    frag = FromText(s, d->doc.Format(d->doc.Intern(d->defaultCf)));
  }
  if (selection) {
    ReplaceSel(h, d, std::move(frag), keepUndo, false, false);
  } else {
    if (rtf) frag.DropFinalMark();
    SetAllText(h, d, std::move(frag), keepUndo);
  }
}

}  // namespace

namespace {

// Creation, destruction, size and the dialog code.
LRESULT OnLifetime(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      d = Attach<RichData>(h);
      EnsureClassCursor(h, IDC_IBEAM);
      d->measure = CreateCompatibleDC(nullptr);
      d->dpi = std::max(1, GetDeviceCaps(d->measure, LOGPIXELSY));
      d->defaultCf = FormatFromFont(d, nullptr);
      d->options = StyleOf(h) & (ECO_AUTOVSCROLL | ECO_AUTOHSCROLL | ECO_NOHIDESEL | ECO_READONLY | ECO_WANTRETURN |
                                 ECO_SAVESEL | ECO_SELECTIONBAR);
      return DefWindowProcW(h, msg, wParam, lParam);
    }
    case WM_CREATE: {
      ComputeFormatRect(h, d);
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      if (cs && cs->lpszName && cs->lpszName[0]) SetTextFrom(h, d, cs->lpszName, false, false);
      return 0;
    }
    case WM_NCDESTROY:
      ClearFonts(d);
      for (auto& b : d->bitmaps) DeleteObject(b.second);
      if (d->measure) DeleteDC(d->measure);
      if (d->ole) d->ole->Release();
      Detach<RichData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_SIZE:
      if (!d->fmtSet) {
        ComputeFormatRect(h, d);
        d->dirty = true;
      }
      InvalidateRect(h, nullptr, FALSE);
      UpdateScrollBars(h, d);
      return 0;
    case WM_GETDLGCODE: {
      UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (Multi(h)) {
        code |= DLGC_WANTALLKEYS;
        auto* m = reinterpret_cast<MSG*>(lParam);
        if (m && m->message == WM_KEYDOWN &&
            (m->wParam == VK_ESCAPE || (m->wParam == VK_RETURN && !(StyleOf(h) & ES_WANTRETURN))))
          code &= ~static_cast<UINT>(DLGC_WANTALLKEYS);
      }
      return code;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Painting and the font.
LRESULT OnPaintAndFont(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintRich(h, dc, d); });
    case WM_SETFONT: {
      d->setFont = reinterpret_cast<HFONT>(wParam);
      // the font becomes the default format and that of all text
      CharFormat f = FormatFromFont(d, d->setFont);
      d->defaultCf = f;
      d->doc.ChangeFormat(0, d->doc.Length(), [&](const CharFormat& old) {
        CharFormat g = f;
        g.picture = old.picture;
        g.effects = (f.effects & ~static_cast<DWORD>(CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR | CFE_LINK | CFE_PROTECTED)) |
                    (old.effects & (CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR | CFE_LINK | CFE_PROTECTED));
        g.color = old.color;
        g.back = old.back;
        return g;
      });
      ClearFonts(d);
      Changed(h, d);
      d->caretHeight = 0;
      PlaceCaret(h, d);
      if (!LOWORD(lParam)) ValidateRect(h, nullptr);
      return 0;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The window text.
LRESULT OnWindowText(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETTEXT:
      SetTextFrom(h, d, lParam ? std::u16string(reinterpret_cast<const char16_t*>(lParam)) : std::u16string(), false, false);
      return TRUE;
    case WM_GETTEXT:
      if (!lParam || wParam == 0) return 0;
      return CopyOut(TextOf(d->doc, 0, d->doc.Length(), true), reinterpret_cast<LPWSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH:
      return d->doc.Length() + d->doc.ParagraphCount() - 1;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Focus, the cursor and the mouse.
LRESULT OnFocusAndMouse(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFOCUS:
      d->focus = true;
      d->caretHeight = 0;
      PlaceCaret(h, d);
      if (SelMin(d) != SelMax(d)) InvalidateRect(h, nullptr, FALSE);
      NotifyParent(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      d->focus = false;
      d->mouseDown = false;
      d->caretHeight = 0;
      DestroyCaret();
      if (SelMin(d) != SelMax(d)) InvalidateRect(h, nullptr, FALSE);
      NotifyParent(h, EN_KILLFOCUS);
      return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == h && LOWORD(lParam) == HTCLIENT && (d->eventMask & ENM_LINK)) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(h, &pt);
        if (LinkNotify(h, d, WM_SETCURSOR, wParam, lParam, pt)) return TRUE;
      }
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      SelectWithMouse(
          h, d, msg, wParam, lParam, [&](POINT pt) { return PosFromPoint(h, d, pt); },
          [&](int anchor, int caret) { SetSel(h, d, anchor, caret); });
      return 0;
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      auto w = WordAt(d, PosFromPoint(h, d, pt));
      SetSel(h, d, w.first, w.second);
      return 0;
    }
    case WM_RBUTTONUP: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(h, &pt);
      SendMessageW(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(pt.x, pt.y));
      return 0;
    }
    case WM_CONTEXTMENU:
      ContextMenu(h, d, lParam);
      return 0;
    case WM_MOUSEWHEEL: {
      int lines = -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3;
      for (int i = 0; i < std::abs(lines); ++i) Scroll(h, d, lines < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Scroll bars, keys, the clipboard and undo.
LRESULT OnKeysAndEditing(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_VSCROLL: {
      int thumb = static_cast<short>(HIWORD(wParam));
      if (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION) {
        SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        if (GetScrollInfo(h, SB_VERT, &si)) thumb = si.nTrackPos;
      }
      Scroll(h, d, LOWORD(wParam), thumb);
      return 0;
    }
    case WM_HSCROLL: {
      int room = d->fmt.right - d->fmt.left, x = d->scrollX;
      switch (LOWORD(wParam)) {
        case SB_LINELEFT: x -= 8; break;
        case SB_LINERIGHT: x += 8; break;
        case SB_PAGELEFT: x -= room; break;
        case SB_PAGERIGHT: x += room; break;
        case SB_LEFT: x = 0; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
          x = GetScrollInfo(h, SB_HORZ, &si) ? si.nTrackPos : static_cast<short>(HIWORD(wParam));
          break;
        }
        default: return 0;
      }
      SetScroll(h, d, d->scrollY, x);
      return 0;
    }
    case WM_KEYDOWN:
      KeyDown(h, d, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      Char(h, d, static_cast<char16_t>(wParam), lParam);
      return 0;
    case WM_CUT:
      if (ReadOnly(h) || SelMin(d) == SelMax(d)) return 0;
      if (Protected(h, d, SelMin(d), SelMax(d), WM_CUT, wParam, lParam)) return 0;
      Copy(h, d);
      ReplaceSel(h, d, Document(), true, false, false);
      return 0;
    case WM_COPY:
      Copy(h, d);
      return 0;
    case WM_PASTE:
      Paste(h, d, 0);
      return 0;
    case EM_PASTESPECIAL:
      Paste(h, d, static_cast<UINT>(wParam));
      return 0;
    case EM_CANPASTE:
      return CanPaste(static_cast<UINT>(wParam));
    case WM_CLEAR:
      if (!ReadOnly(h) && SelMin(d) != SelMax(d)) ReplaceSel(h, d, Document(), true, false, false, WM_CLEAR, 0, 0);
      return 0;
    case WM_UNDO:
    case EM_UNDO: {
      bool had = !d->undo.empty();
      UndoRedo(h, d, false);
      return had;
    }
    case EM_REDO: {
      bool had = !d->redo.empty();
      UndoRedo(h, d, true);
      return had;
    }
    case EM_CANUNDO:
      return !d->undo.empty();
    case EM_CANREDO:
      return !d->redo.empty();
    case EM_EMPTYUNDOBUFFER:
      d->undo.clear();
      d->redo.clear();
      return 0;
    case EM_SETUNDOLIMIT:
      d->undoLimit = static_cast<int>(std::min<WPARAM>(wParam, 10000));
      while (static_cast<int>(d->undo.size()) > d->undoLimit) d->undo.erase(d->undo.begin());
      return d->undoLimit;
    case EM_STOPGROUPTYPING:
      if (!d->undo.empty()) d->undo.back().typing = false;
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on the selection, lines and scrolling.
LRESULT OnSelectionAndLines(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelMin(d));
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelMax(d));
      return MAKELRESULT(std::min(SelMin(d), 0xFFFF), std::min(SelMax(d), 0xFFFF));
    case EM_EXGETSEL:
      if (lParam) *reinterpret_cast<CHARRANGE*>(lParam) = CHARRANGE{SelMin(d), SelMax(d)};
      return 0;
    case EM_SETSEL:
    case EM_EXSETSEL: {
      LONG a, b;
      if (msg == EM_SETSEL) {
        a = static_cast<LONG>(wParam);
        b = static_cast<LONG>(lParam);
      } else {
        if (!lParam) return SelMax(d);
        auto* cr = reinterpret_cast<CHARRANGE*>(lParam);
        a = cr->cpMin;
        b = cr->cpMax;
      }
      int n = d->doc.Length();
      if (a < 0) {
        SetSel(h, d, d->caret, d->caret, false);
      } else {
        if (b < 0) b = n;
        if (a == 0 && b < 0) b = n;
        SetSel(h, d, a, b, false);
      }
      return SelMax(d);
    }
    case EM_HIDESELECTION:
      d->hideSel = wParam != 0;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case EM_SELECTIONTYPE:
      return SelType(d);
    case EM_GETSELTEXT: {
      if (!lParam) return 0;
      std::u16string s = TextOf(d->doc, SelMin(d), SelMax(d), false);
      std::copy(s.begin(), s.end(), reinterpret_cast<char16_t*>(lParam));
      reinterpret_cast<char16_t*>(lParam)[s.size()] = 0;
      return static_cast<LRESULT>(s.size());
    }
    case EM_REPLACESEL:
      if (!lParam) return 0;
      if (ReadOnly(h) && false) return 0;
      ReplaceSel(h, d, TextFragment(d, reinterpret_cast<const char16_t*>(lParam)), wParam != 0, false, true,
                 EM_REPLACESEL, wParam, lParam);
      return 0;
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT: {
      LPARAM v = msg == EM_LIMITTEXT ? static_cast<LPARAM>(wParam) : lParam;
      d->limit = v <= 0 ? (msg == EM_LIMITTEXT ? 0x7FFFFFFE : kDefaultLimit) : static_cast<UINT>(std::min<LPARAM>(v, 0x7FFFFFFE));
      return 0;
    }
    case EM_GETLIMITTEXT:
      return d->limit;
    case EM_GETLINECOUNT:
      Layout(h, d);
      return std::max<LRESULT>(1, static_cast<LRESULT>(d->lines.size()));
    case EM_LINEINDEX: {
      Layout(h, d);
      int line = static_cast<int>(wParam);
      if (line < 0) line = LineOf(d, d->caret);
      if (line >= static_cast<int>(d->lines.size())) return -1;
      return d->lines[static_cast<size_t>(line)].start;
    }
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
      Layout(h, d);
      LONG p = msg == EM_LINEFROMCHAR ? static_cast<LONG>(wParam) : static_cast<LONG>(lParam);
      if (p < 0) p = SelMin(d);
      return LineOf(d, std::min<int>(p, d->doc.Length()));
    }
    case EM_LINELENGTH: {
      Layout(h, d);
      int p = static_cast<int>(wParam);
      if (p < 0) p = SelMin(d);
      if (p > d->doc.Length() || d->lines.empty()) return 0;
      const VLine& l = d->lines[static_cast<size_t>(LineOf(d, p))];
      return LineLast(d, l) - l.start;
    }
    case EM_GETLINE: {
      Layout(h, d);
      if (!lParam) return 0;
      int line = static_cast<int>(wParam);
      if (line < 0 || line >= static_cast<int>(d->lines.size())) return 0;
      auto* buf = reinterpret_cast<char16_t*>(lParam);
      int max = static_cast<WORD>(buf[0]);
      const VLine& l = d->lines[static_cast<size_t>(line)];
      int count = std::min(max, l.end - l.start);
      std::copy_n(d->doc.Text().data() + l.start, count, buf);
      if (count < max) buf[count] = 0;
      return count;
    }
    case EM_GETFIRSTVISIBLELINE:
      return FirstVisibleLine(h, d);
    case EM_LINESCROLL:
      LineScroll(h, d, static_cast<int>(lParam));
      if (wParam) SetScroll(h, d, d->scrollY, d->scrollX + static_cast<int>(wParam) * 8);
      return TRUE;
    case EM_SCROLL: {
      int before = FirstVisibleLine(h, d);
      Scroll(h, d, static_cast<int>(wParam), 0);
      return MAKELRESULT(FirstVisibleLine(h, d) - before, TRUE);
    }
    case EM_SCROLLCARET:
      ScrollToCaret(h, d);
      PlaceCaret(h, d);
      return 0;
    case EM_GETSCROLLPOS:
      if (lParam) *reinterpret_cast<POINT*>(lParam) = POINT{d->scrollX, d->scrollY};
      return 1;
    case EM_SETSCROLLPOS:
      if (lParam) SetScroll(h, d, reinterpret_cast<POINT*>(lParam)->y, reinterpret_cast<POINT*>(lParam)->x);
      return 1;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on state, options, formats and streams.
LRESULT OnOptionsAndFormats(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case EM_GETMODIFY:
      return d->modified;
    case EM_SETMODIFY:
      d->modified = wParam != 0;
      return 0;
    case EM_SETREADONLY: {
      DWORD s = StyleOf(h);
      SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(wParam ? (s | ES_READONLY) : (s & ~static_cast<DWORD>(ES_READONLY))));
      d->options = wParam ? (d->options | ECO_READONLY) : (d->options & ~static_cast<DWORD>(ECO_READONLY));
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case EM_SETOPTIONS: {
      DWORD o = static_cast<DWORD>(lParam);
      switch (wParam) {
        case ECOOP_SET: d->options = o; break;
        case ECOOP_OR: d->options |= o; break;
        case ECOOP_AND: d->options &= o; break;
        case ECOOP_XOR: d->options ^= o; break;
        default: break;
      }
      DWORD s = StyleOf(h);
      DWORD keep = ECO_READONLY | ECO_NOHIDESEL | ECO_WANTRETURN | ECO_AUTOVSCROLL | ECO_AUTOHSCROLL | ECO_SAVESEL | ECO_SELECTIONBAR;
      SetWindowLongW(h, GWL_STYLE, static_cast<LONG>((s & ~keep) | (d->options & keep)));
      InvalidateRect(h, nullptr, FALSE);
      return d->options;
    }
    case EM_GETOPTIONS:
      return d->options;
    case EM_SETEVENTMASK: {
      DWORD old = d->eventMask;
      d->eventMask = static_cast<DWORD>(lParam);
      return old;
    }
    case EM_GETEVENTMASK:
      return d->eventMask;
    case EM_SETBKGNDCOLOR: {
      COLORREF old = d->bkSys ? GetSysColor(COLOR_WINDOW) : d->bk;
      d->bkSys = wParam != 0;
      d->bk = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case EM_REQUESTRESIZE:
      RequestResize(h, d, true);
      return 0;
    case EM_AUTOURLDETECT:
      if (wParam > 1) return E_INVALIDARG;
      d->autoUrl = wParam != 0;
      Changed(h, d);
      return 0;
    case EM_GETAUTOURLDETECT:
      return d->autoUrl;
    case EM_SETTARGETDEVICE:
      d->targetWidth = static_cast<LONG>(lParam);
      Changed(h, d);
      return TRUE;
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = d->fmt;
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      if (!lParam) {
        d->fmtSet = false;
        ComputeFormatRect(h, d);
      } else {
        d->fmt = *reinterpret_cast<const RECT*>(lParam);
        d->fmtSet = true;
      }
      Changed(h, d);
      return 0;
    case EM_SETCHARFORMAT:
      return SetCharFormat(h, d, wParam, reinterpret_cast<const void*>(lParam));
    case EM_GETCHARFORMAT:
      return GetCharFormat(d, wParam, reinterpret_cast<void*>(lParam));
    case EM_SETPARAFORMAT:
      return SetParaFormat(h, d, reinterpret_cast<const void*>(lParam));
    case EM_GETPARAFORMAT:
      return GetParaFormat(d, reinterpret_cast<void*>(lParam));
    case EM_STREAMIN:
      return StreamIn(h, d, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_STREAMOUT:
      return StreamOut(h, d, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_SETOLECALLBACK: {
      auto* cb = reinterpret_cast<IRichEditOleCallback*>(lParam);
      if (cb) cb->AddRef();
      if (d->ole) d->ole->Release();
      d->ole = cb;
      return TRUE;
    }
    case EM_GETOLEINTERFACE:
      if (lParam) *reinterpret_cast<void**>(lParam) = nullptr;
      return 0;
    case EM_SHOWSCROLLBAR:
      ShowScrollBar(h, static_cast<int>(wParam), lParam != 0);
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on text ranges, finding and positions.
LRESULT OnTextAndPositions(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case EM_GETTEXTRANGE: {
      auto* tr = reinterpret_cast<TEXTRANGEW*>(lParam);
      if (!tr || !tr->lpstrText) return 0;
      int n = d->doc.Length();
      int a = std::clamp<int>(tr->chrg.cpMin, 0, n);
      int b = tr->chrg.cpMax < 0 ? n : std::clamp<int>(tr->chrg.cpMax, a, n);
      std::u16string s = TextOf(d->doc, a, b, false);
      std::copy(s.begin(), s.end(), reinterpret_cast<char16_t*>(tr->lpstrText));
      tr->lpstrText[s.size()] = 0;
      return static_cast<LRESULT>(s.size());
    }
    case EM_GETTEXTLENGTHEX: {
      auto* gl = reinterpret_cast<GETTEXTLENGTHEX*>(wParam);
      DWORD flags = gl ? gl->flags : GTL_DEFAULT;
      if ((flags & GTL_NUMCHARS) && (flags & GTL_NUMBYTES)) return E_INVALIDARG;
      bool crlf = (flags & GTL_USECRLF) != 0;
      if ((flags & GTL_NUMBYTES) && gl && gl->codepage != CP_UTF16LE) {
        std::string bytes = qtsys::WideToMulti(gl->codepage, TextOf(d->doc, 0, d->doc.Length(), crlf));
        return static_cast<LRESULT>(bytes.size());
      }
      LRESULT n = d->doc.Length() + (crlf ? d->doc.ParagraphCount() - 1 : 0);
      if ((flags & GTL_NUMBYTES) && gl && gl->codepage == CP_UTF16LE) n *= 2;
      return n;
    }
    case EM_GETTEXTEX: {
      auto* gt = reinterpret_cast<GETTEXTEX*>(wParam);
      if (!gt || !lParam || gt->cb == 0) return 0;
      bool sel = (gt->flags & GT_SELECTION) != 0;
      std::u16string s = TextOf(d->doc, sel ? SelMin(d) : 0, sel ? SelMax(d) : d->doc.Length(), (gt->flags & GT_USECRLF) != 0);
      if (gt->codepage == CP_UTF16LE) return CopyOut(s, reinterpret_cast<LPWSTR>(lParam), gt->cb / 2);
      std::string bytes = qtsys::WideToMulti(gt->codepage, s);
      size_t n = std::min<size_t>(bytes.size(), gt->cb - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), bytes.data(), n);
      reinterpret_cast<char*>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case EM_SETTEXTEX: {
      auto* st = reinterpret_cast<SETTEXTEX*>(wParam);
      DWORD flags = st ? st->flags : ST_DEFAULT;
      UINT cp = st ? st->codepage : CP_UTF16LE;
      bool sel = (flags & ST_SELECTION) != 0;
      if (!lParam) {
        SetTextFrom(h, d, u"", sel, (flags & ST_KEEPUNDO) != 0);
        return 1;
      }
      if (cp == CP_UTF16LE) {
        SetTextFrom(h, d, reinterpret_cast<const char16_t*>(lParam), sel, (flags & ST_KEEPUNDO) != 0);
        return 1;
      }
      std::string bytes(reinterpret_cast<const char*>(lParam));
      bool rtf;
      Document frag = FragmentOfBytes(d, bytes, LooksLikeRtf(bytes) ? SF_RTF : (SF_TEXT | SF_USECODEPAGE | (cp << 16)), &rtf);
      if (sel) {
        ReplaceSel(h, d, std::move(frag), (flags & ST_KEEPUNDO) != 0, false, false);
      } else {
        if (rtf) frag.DropFinalMark();
        SetAllText(h, d, std::move(frag), (flags & ST_KEEPUNDO) != 0);
      }
      return 1;
    }
    case EM_FINDTEXT:
    case EM_FINDTEXTEX: {
      if (!lParam) return -1;
      if (msg == EM_FINDTEXT) {
        auto* ft = reinterpret_cast<FINDTEXTW*>(lParam);
        return Find(d, static_cast<DWORD>(wParam), ft->chrg, ft->lpstrText, nullptr);
      }
      auto* ft = reinterpret_cast<FINDTEXTEXW*>(lParam);
      return Find(d, static_cast<DWORD>(wParam), ft->chrg, ft->lpstrText, &ft->chrgText);
    }
    case EM_POSFROMCHAR: {
      // rich edit form: wParam a POINTL*, lParam the position; else the edit's packed answer
      if (wParam > 0xFFFFFFFFull) {
        int p = static_cast<int>(lParam);
        auto* pt = reinterpret_cast<POINTL*>(wParam);
        if (p < 0 || p > d->doc.Length()) return 0;
        POINT q = PosOf(h, d, p);
        pt->x = q.x;
        pt->y = q.y;
        return 0;
      }
      int p = static_cast<int>(wParam);
      if (p < 0 || p > d->doc.Length()) return -1;
      POINT q = PosOf(h, d, p);
      return MAKELRESULT(static_cast<WORD>(q.x), static_cast<WORD>(q.y));
    }
    case EM_CHARFROMPOS: {
      if (static_cast<ULONG_PTR>(lParam) > 0xFFFFFFFFull) {
        auto* pt = reinterpret_cast<POINTL*>(lParam);
        return PosFromPoint(h, d, POINT{pt->x, pt->y});
      }
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int p = PosFromPoint(h, d, pt);
      return MAKELRESULT(static_cast<WORD>(std::min(p, 0xFFFF)), static_cast<WORD>(LineOf(d, p)));
    }
    case EM_FINDWORDBREAK: {
      const auto& t = d->doc.Text();
      int p = std::clamp(static_cast<int>(lParam), 0, d->doc.Length());
      switch (wParam) {
        case WB_ISDELIMITER: return p < d->doc.Length() && IsBlank(t[static_cast<size_t>(p)]);
        case WB_CLASSIFY: return p < d->doc.Length() && IsBlank(t[static_cast<size_t>(p)]) ? 1 : 0;
        case WB_LEFT:
        case WB_MOVEWORDLEFT:
        case WB_LEFTBREAK: return WordLeftPos(t, p);
        case WB_RIGHT:
        case WB_MOVEWORDRIGHT:
        case WB_RIGHTBREAK: return WordRightPos(t, p);
        default: return p;
      }
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK RichEditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<RichData>(h);
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  if (d && (IsKey(msg) || IsMouse(msg))) {
    if (!Filter(h, d, msg, wParam, lParam)) return 0;
    if (IsMouse(msg) && msg != WM_MOUSEWHEEL) {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (LinkNotify(h, d, msg, wParam, lParam, pt)) return 0;
    }
  }
  switch (msg) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_NCDESTROY:
    case WM_SIZE:
    case WM_GETDLGCODE:
      return OnLifetime(h, d, msg, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SETFONT:
      return OnPaintAndFont(h, d, msg, wParam, lParam);
    case WM_GETFONT:
    case WM_ENABLE:
      return CommonControlMessage(h, msg, d->setFont);
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return OnWindowText(h, d, msg, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SETCURSOR:
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      return OnFocusAndMouse(h, d, msg, wParam, lParam);
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case EM_PASTESPECIAL:
    case EM_CANPASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REDO:
    case EM_CANUNDO:
    case EM_CANREDO:
    case EM_EMPTYUNDOBUFFER:
    case EM_SETUNDOLIMIT:
    case EM_STOPGROUPTYPING:
      return OnKeysAndEditing(h, d, msg, wParam, lParam);
    case EM_GETSEL:
    case EM_EXGETSEL:
    case EM_SETSEL:
    case EM_EXSETSEL:
    case EM_HIDESELECTION:
    case EM_SELECTIONTYPE:
    case EM_GETSELTEXT:
    case EM_REPLACESEL:
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT:
    case EM_GETLIMITTEXT:
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR:
    case EM_LINELENGTH:
    case EM_GETLINE:
    case EM_GETFIRSTVISIBLELINE:
    case EM_LINESCROLL:
    case EM_SCROLL:
    case EM_SCROLLCARET:
    case EM_GETSCROLLPOS:
    case EM_SETSCROLLPOS:
      return OnSelectionAndLines(h, d, msg, wParam, lParam);
    case EM_GETMODIFY:
    case EM_SETMODIFY:
    case EM_SETREADONLY:
    case EM_SETOPTIONS:
    case EM_GETOPTIONS:
    case EM_SETEVENTMASK:
    case EM_GETEVENTMASK:
    case EM_SETBKGNDCOLOR:
    case EM_REQUESTRESIZE:
    case EM_AUTOURLDETECT:
    case EM_GETAUTOURLDETECT:
    case EM_SETTARGETDEVICE:
    case EM_GETRECT:
    case EM_SETRECT:
    case EM_SETRECTNP:
    case EM_SETCHARFORMAT:
    case EM_GETCHARFORMAT:
    case EM_SETPARAFORMAT:
    case EM_GETPARAFORMAT:
    case EM_STREAMIN:
    case EM_STREAMOUT:
    case EM_SETOLECALLBACK:
    case EM_GETOLEINTERFACE:
    case EM_SHOWSCROLLBAR:
      return OnOptionsAndFormats(h, d, msg, wParam, lParam);
    case EM_GETTEXTRANGE:
    case EM_GETTEXTLENGTHEX:
    case EM_GETTEXTEX:
    case EM_SETTEXTEX:
    case EM_FINDTEXT:
    case EM_FINDTEXTEX:
    case EM_POSFROMCHAR:
    case EM_CHARFROMPOS:
    case EM_FINDWORDBREAK:
      return OnTextAndPositions(h, d, msg, wParam, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

namespace {

void RegisterRichEdit() {
  for (LPCWSTR name : {RICHEDIT_CLASSW, u"RichEdit20A", RICHEDIT_CLASS10A})
    RegisterControlClass(name, RichEditProc, CS_DBLCLKS);
}

HRESULT RichEditDllGetVersion(void*) { return E_NOTIMPL; }

const bool g_richRegistered = [] {
  RegisterRichEdit();
  // LoadLibrary("riched20.dll") finds the control built in
  for (LPCWSTR lib : {u"riched20.dll", u"riched32.dll", u"msftedit.dll"})
    qtsys::RegisterBuiltinProc(lib, "DllGetVersion", reinterpret_cast<FARPROC>(&RichEditDllGetVersion));
  return true;
}();

}  // namespace

}  // namespace qtui::ctl

BOOL AfxInitRichEdit2() {
  (void)qtui::ctl::g_richRegistered;
  return TRUE;
}

BOOL AfxInitRichEdit() { return AfxInitRichEdit2(); }
