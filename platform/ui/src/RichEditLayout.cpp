// Fonts and measuring, URLs, pictures and the layout of the rich edit's lines.
#include "RichEditInternal.h"

#include "ControlCommon.h"

namespace qtui::ctl::richedit {

// ---- fonts and measuring ----------------------------------------------------------------------------------------

void ClearFonts(RichData* d) {
  // GDI does not delete a font that is selected into a DC, so the stock font replaces it first.
  if (d->measure && d->measureFont) SelectObject(d->measure, GetStockObject(SYSTEM_FONT));
  d->measureFont = nullptr;
  for (auto& f : d->fonts) DeleteObject(f.second.font);
  d->fonts.clear();
  // The widths were measured with the fonts just deleted and are keyed by format index, so they go
  // with them.
  d->widths.clear();
}

// Turns a GDI font into the document's terms, with the height in twips: 16 pixels at 96 dpi become
// 16 * 1440 / 96 = 240 twips, which is 12 points.
CharFormat FormatFromFont(RichData* d, HFONT font) {
  LOGFONTW lf{};
  GetObjectW(PaintFont(font), sizeof lf, &lf);
  CharFormat cf;
  // The sign of lfHeight is dropped, and a height of zero, GDI's request for a default, becomes 12
  // pixels.
  int h = lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight > 0 ? lf.lfHeight : 12);
  cf.height = MulDiv(h, 1440, d->dpi);
  // A weight of zero means "don't care" to GDI and is stored as normal. The bold effect is then
  // set from the weight, so that the two agree.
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

// Creates the font on first use and keeps it. The reference points into a std::map, so it stays
// valid while further fonts are added, until ClearFonts empties the map.
const FontInfo& FontOf(RichData* d, int fi, bool link) {
  // Each format has two slots, plain and link: format 3 uses 6 as plain text and 7 as a link.
  int key = fi * 2 + (link ? 1 : 0);
  auto it = d->fonts.find(key);
  if (it != d->fonts.end()) return it->second;
  const CharFormat& cf = d->doc.Format(fi);
  LOGFONTW lf{};
  int px = std::max(1, Px(d, cf.height));
  // Raised and lowered text is drawn at two thirds of its size, so 16 pixels become 10. The shift
  // off the baseline is added in MeasureLine.
  if (cf.effects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT)) px = std::max(1, px * 2 / 3);
  // A negative height asks GDI for the character height, without the internal leading.
  lf.lfHeight = -px;
  lf.lfWeight = cf.weight;
  lf.lfItalic = (cf.effects & CFE_ITALIC) ? 1 : 0;
  // A link is underlined whatever its format says, which is why it needs a font of its own.
  lf.lfUnderline = ((cf.effects & CFE_UNDERLINE) && cf.underlineType != CFU_UNDERLINENONE) || link ? 1 : 0;
  lf.lfStrikeOut = (cf.effects & CFE_STRIKEOUT) ? 1 : 0;
  lf.lfCharSet = cf.charset;
  lf.lfPitchAndFamily = cf.pitchFamily;
  // The structure was zeroed, so leaving the last element alone keeps the name terminated.
  size_t n = std::min<size_t>(cf.face.size(), LF_FACESIZE - 1);
  std::copy_n(cf.face.data(), n, lf.lfFaceName);
  FontInfo info;
  info.font = CreateFontIndirectW(&lf);
  // The previous font is put back after measuring, so measureFont still names what the DC holds.
  HGDIOBJ old = SelectObject(d->measure, info.font);
  TEXTMETRICW tm{};
  GetTextMetricsW(d->measure, &tm);
  SelectObject(d->measure, old);
  info.ascent = tm.tmAscent;
  info.descent = tm.tmDescent;
  // If the metrics could not be read, the pixel size serves as ascent, so that a line in this font
  // still has a height.
  if (info.ascent + info.descent <= 0) info.ascent = px;
  return d->fonts.emplace(key, info).first->second;
}

void SelectMeasure(RichData* d, HFONT f) {
  if (d->measureFont == f) return;
  SelectObject(d->measure, f);
  d->measureFont = f;
}

// The advance of position i (tabs are measured by the line).
int CharW(RichData* d, int i) {
  const auto& t = d->doc.Text();
  char16_t c = t[static_cast<size_t>(i)];
  // Marks and line breaks take no room. The low half of a surrogate pair has no width either,
  // because the high half is given the width of the whole pair.
  if (c == kParaMark || c == u'\v' || (c >= 0xDC00 && c <= 0xDFFF)) return 0;
  int fi = d->doc.FormatIndexAt(i);
  const CharFormat& cf = d->doc.Format(fi);
  // A picture's width comes from its size and bypasses the width cache. An object character
  // without a valid picture index goes on and is measured as text.
  if (c == kObjectChar && cf.picture >= 0 && cf.picture < static_cast<int>(d->doc.pictures.size()))
    return PictureWidth(d, d->doc.pictures[static_cast<size_t>(cf.picture)]);
  bool link = IsLinkAt(d, i);
  // Bits 0 to 15 hold the character, bit 16 the link flag, and the format index starts at bit 17.
  // Format 2 with a plain 'A' (0x41) gives 0x40041.
  uint64_t key = (static_cast<uint64_t>(fi) << 17) | (link ? 0x10000u : 0u) | c;
  // The key has room for one code unit, so a pair is measured each time: cached under its high
  // half, it would lend its width to other pairs that share it.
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

// Returns the first stop in the list that lies strictly beyond x, which is the nearest one if the
// list ascends. After the last stop, default stops follow every half inch: at 96 dpi the step is
// 48, so x = 50 gives 96, and so does x = 48.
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
  // Blanks, controls and everything outside ASCII end a URL, as do the delimiters below.
  if (c <= 0x20 || c >= 0x7F) return false;
  return c != u'<' && c != u'>' && c != u'"' && c != u'{' && c != u'}' && c != u'|' && c != u'\\' && c != u'^' &&
         c != u'`';
}

// Rebuilds the list of URLs in one pass from left to right. With detection switched off the list
// is left empty and counts as up to date.
void FindUrls(RichData* d) {
  if (!d->urlsDirty) return;
  d->urlsDirty = false;
  d->urls.clear();
  if (!d->autoUrl) return;
  const auto& t = d->doc.Text();
  static const char16_t* const kStarts[] = {u"http://", u"https://", u"ftp://", u"mailto:",
                                            u"file:",   u"news:",    u"www."};
  size_t n = t.size();
  for (size_t i = 0; i < n;) {
    // A URL may start only where the character before it could not belong to one, so "xwww."
    // inside a word is no match.
    if (i > 0 && UrlChar(t[i - 1])) {
      ++i;
      continue;
    }
    size_t len = 0;
    for (const char16_t* s : kStarts) {
      size_t k = 0;
      while (s[k] && i + k < n && std::towlower(t[i + k]) == s[k]) ++k;
      // Reaching the terminator means that the whole prefix matched. The text is lowered for the
      // comparison, the prefixes are lower case already.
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
    // A bare prefix with nothing after it is no link. The scan still goes on behind it, so it
    // advances in either case.
    if (e > i + len) d->urls.emplace_back(static_cast<int>(i), static_cast<int>(e));
    i = e;
  }
}

// The link holding pos: [a, b), or {-1, -1}.
std::pair<int, int> LinkAt(RichData* d, int pos) {
  int n = d->doc.Length();
  if (pos < 0 || pos >= n) return {-1, -1};
  // The link effect in the format wins over detected URLs. The run grows over neighbours that have
  // the effect, even if they differ in font or colour.
  if (d->doc.FormatAt(pos).effects & CFE_LINK) {
    int a = pos, b = pos + 1;
    while (a > 0 && (d->doc.FormatAt(a - 1).effects & CFE_LINK)) --a;
    while (b < n && (d->doc.FormatAt(b).effects & CFE_LINK)) ++b;
    return {a, b};
  }
  FindUrls(d);
  // The INT_MAX makes the search pass a URL that starts exactly at pos, so the entry before the
  // result is the last one starting at or before pos. With [4, 13) stored, 12 lies in the link and
  // 13 does not.
  auto it = std::upper_bound(d->urls.begin(), d->urls.end(), std::make_pair(pos, INT_MAX));
  if (it != d->urls.begin() && std::prev(it)->second > pos) return *std::prev(it);
  return {-1, -1};
}

// CharW asks this for the text characters it measures, so the two cheap tests come before the
// search. The position must lie in the text, since its format is read first.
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
  // A failed decoding is stored as null too, so a damaged picture is tried once and not at every
  // measuring.
  d->bitmaps[index] = hb;
  return hb;
}

// Tries the sources in order: the goal size in twips, the stated pixel size capped at 4000 a side,
// the decoded bitmap, and last a 32 by 32 placeholder. The first two spare the decoding during
// layout.
SIZE PictureSize(RichData* d, const Picture& p) {
  if (p.widthGoal > 0 && p.heightGoal > 0)
    return SIZE{std::max(1, Px(d, p.widthGoal)), std::max(1, Px(d, p.heightGoal))};
  if (p.width > 0 && p.height > 0 && p.kind != Picture::kOther)
    return SIZE{std::min<LONG>(p.width, 4000), std::min<LONG>(p.height, 4000)};
  // The index is found from the address, so p must be an element of this document's picture list
  // and not a copy.
  int index = static_cast<int>(&p - d->doc.pictures.data());
  BITMAP bm{};
  if (HBITMAP hb = PictureBitmap(d, index); hb && GetObjectW(hb, sizeof bm, &bm)) return SIZE{bm.bmWidth, bm.bmHeight};
  return SIZE{32, 32};
}

int PictureWidth(RichData* d, const Picture& p) { return PictureSize(d, p).cx; }
int PictureHeight(RichData* d, const Picture& p) { return PictureSize(d, p).cy; }

// ---- layout ----------------------------------------------------------------------------------------------

void ComputeFormatRect(HWND h, RichData* d) {
  // A rectangle that was set explicitly is kept. Otherwise the client area is used, less a pixel
  // at the left, top and right, and never turned inside out in a tiny window.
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

// A single-line control does not wrap, whatever its target width. The "no wrap" value is a quarter
// of INT_MAX, so that indents can be added without overflow, and LayoutParagraph recognises it by
// its size.
int WrapWidth(HWND h, RichData* d) {
  if (!Multi(h) || d->targetWidth == 1) return INT_MAX / 4;
  if (d->targetWidth > 1) return Px(d, d->targetWidth);
  return std::max<int>(1, d->fmt.right - d->fmt.left);
}

// East Asian characters, beside which a line may break without a blank.
bool Wide(char16_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// The number and bullet of a paragraph ("" without one).
std::u16string NumberText(RichData* d, int para) {
  const ParaFormat& pf = d->doc.Para(para);
  if (pf.numbering == PFN_BULLET) return u"\u2022";
  if (pf.numbering < PFN_ARABIC || pf.numbering > PFN_UCROMAN) return u"";
  int k = 0;
  // Counts the unbroken run of paragraphs above with the same kind of numbering; another kind, or
  // none, ends it. The third paragraph of a run that starts at 1 gets 1 + 2 = 3.
  for (int p = para - 1; p >= 0 && d->doc.Para(p).numbering == pf.numbering; --p) ++k;
  int v = pf.numberingStart + k;
  std::string s;
  switch (pf.numbering) {
    case PFN_ARABIC: s = std::to_string(v); break;
    case PFN_LCLETTER:
    case PFN_UCLETTER: {
      // Letters count without a zero, hence the x - 1: 26 gives "z", and 27 gives "aa", as 26 % 26
      // selects 'a' and 26 / 26 leaves 1 for another 'a'.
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
      // Takes the greatest value that still fits, again and again. As the table holds the
      // subtractive pairs, 14 becomes "x" and then "iv". The clamp keeps to what these symbols can
      // write.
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
  // The text is ASCII at this point, so widening it character by character is exact.
  return std::u16string(s.begin(), s.end());
}

int NumberWidth(RichData* d, int para, const std::u16string& text) {
  if (text.empty()) return 0;
  int s = d->doc.ParagraphStart(para);
  // The number takes the format of the paragraph's first character. An empty paragraph at the very
  // end has none and falls back to the default format.
  int fi = s < d->doc.Length() ? d->doc.FormatIndexAt(s) : d->doc.Intern(d->defaultCf);
  SelectMeasure(d, FontOf(d, fi, false).font);
  SIZE sz{0, 0};
  GetTextExtentPoint32W(d->measure, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &sz);
  return sz.cx;
}

// The x of each position of a line from its x0 (count + 1 values).
std::vector<int> LineXs(RichData* d, const VLine& l) {
  std::vector<int> xs;
  // One value more than there are characters, so that the position after the last one has an x as
  // well.
  xs.reserve(static_cast<size_t>(l.end - l.start + 1));
  const auto& t = d->doc.Text();
  const ParaFormat& pf = d->doc.Para(l.para);
  int x = l.x0;
  for (int i = l.start; i < l.end; ++i) {
    xs.push_back(x);
    // A tab's width depends on where it starts, so it is worked out here and not in CharW. It
    // advances by at least one pixel.
    if (t[static_cast<size_t>(i)] == u'\t')
      x = std::max(x + 1, TabStop(d, pf, x));
    else
      x += CharW(d, i);
  }
  xs.push_back(x);
  return xs;
}

// All characters share one baseline: the line takes the greatest ascent and the greatest descent,
// which may come from different fonts.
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
    // A positive offset raises the text. That adds to what it needs above the baseline and takes
    // from what it needs below.
    int off = Px(d, cf.offset);
    // Superscript rises by a third of the full height and subscript sinks by a sixth: for 240
    // twips at 96 dpi, 16 pixels, that is 5 up or 2 down.
    if (cf.effects & CFE_SUPERSCRIPT) off += Px(d, cf.height) / 3;
    if (cf.effects & CFE_SUBSCRIPT) off -= Px(d, cf.height) / 6;
    // A picture stands on the baseline and adds to the ascent alone.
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
             : d->doc.Length() > 0     ? d->doc.FormatIndexAt(d->doc.Length() - 1)
                                       : d->doc.Intern(d->defaultCf);
    const FontInfo& f = FontOf(d, fi, false);
    asc = f.ascent;
    desc = f.descent;
  }
  l.ascent = asc;
  // No line is lower than one pixel, so y strictly increases and LineAtY's search stays well
  // defined.
  l.height = std::max(1, asc + desc);
}

// Fills lines greedily: it takes characters until one no longer fits, goes back to the last place
// where a break is allowed, and starts the next line there. With 10 pixels a character and 50
// available, "abc def" stops at 'e' and is cut after the blank, at 4.
void LayoutParagraph(HWND h, RichData* d, int p, int& y) {
  const auto& t = d->doc.Text();
  const ParaFormat& pf = d->doc.Para(p);
  int s = d->doc.ParagraphStart(p), e = d->doc.ParagraphEnd(p);
  int n = d->doc.Length();
  int wrap = WrapWidth(h, d);
  // The start indent is that of the first line; later lines stand at start indent plus offset.
  int left0 = Px(d, pf.startIndent), leftN = Px(d, pf.startIndent + pf.offset), right = Px(d, pf.rightIndent);
  std::u16string num = NumberText(d, p);
  int textLeft0 = left0;
  // Text after a number starts at the hanging offset, or 6 pixels behind the number if that is
  // further. An offset of 24 pixels with a number 14 wide gives 24, with one 30 wide 36.
  if (!num.empty()) textLeft0 = left0 + std::max(Px(d, pf.offset), NumberWidth(d, p, num) + 6);
  // The space before and after belongs to no line, and a click in it goes to the line above, if
  // there is one.
  y += Px(d, pf.spaceBefore);
  int ls = s;
  bool first = true;
  while (true) {
    int left = first ? textLeft0 : leftN;
    // Indents wider than the window still leave one pixel to fill.
    int avail = std::max(1, wrap - left - right);
    int x = 0, i = ls, lastBreak = -1;
    bool forced = false;
    while (i < e) {
      char16_t c = t[static_cast<size_t>(i)];
      if (c == u'\v') {
        // The break character stays on the line that it ends. When it is the paragraph's last one,
        // the next round produces an empty line to hold the mark.
        ++i;
        forced = true;
        break;
      }
      int w = c == u'\t' ? std::max(1, TabStop(d, pf, left + x) - (left + x)) : CharW(d, i);
      // The first character is taken even if it is too wide, otherwise the loop would not advance.
      // Blanks may hang over the edge, so that they don't open the next line.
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
    // Without a place to break, a long word is cut at the character that did not fit.
    if (!paraEnd && !forced && lastBreak > ls) cut = lastBreak;
    VLine l;
    l.start = ls;
    // The last line includes the paragraph's mark, except in the final paragraph, which has none.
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
      // The alignment depends on the width, so the line is first measured as if it stood at its
      // left indent.
      VLine tmp = l;
      tmp.x0 = left;
      xs = LineXs(d, tmp);
      for (int k = l.start; k < l.end; ++k) {
        char16_t c = t[static_cast<size_t>(k)];
        if (c != u' ' && c != kParaMark && c != u'\v') lastVisible = k + 1;
      }
      // The width up to the last visible character: trailing blanks would otherwise push centred
      // and right-aligned text to the left.
      w = xs[static_cast<size_t>(lastVisible - l.start)] - left;
    }
    // Without wrapping there is no right edge to align to. Room equal to the width makes both
    // shifts below zero.
    int room = wrap >= INT_MAX / 8 ? w : wrap - left - right;
    l.x0 = left;
    // With 200 pixels of room and a width of 120, centring moves the line by 40 and right
    // alignment by 80.
    if (pf.alignment == PFA_CENTER)
      l.x0 = left + (room - w) / 2;
    else if (pf.alignment == PFA_RIGHT)
      l.x0 = left + room - w;
    l.y = y;
    y += l.height;
    // The widest right edge so far in document pixels, including the alignment shift, trailing
    // blanks and the right indent.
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

// Lays out the whole document again; nothing is kept from the last time. WrapWidth may read the
// format rectangle, so that must be current before the call. A document has at least one
// paragraph, so at least one line results.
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

// Gives the top left corner of a position in client coordinates, after bringing the layout up to
// date. A position past the end of its line is held at the end.
POINT PosOf(HWND h, RichData* d, int pos) {
  Layout(h, d);
  if (d->lines.empty()) return POINT{d->fmt.left, d->fmt.top};
  const VLine& l = d->lines[static_cast<size_t>(LineOf(d, pos))];
  std::vector<int> xs = LineXs(d, l);
  int k = std::clamp(pos - l.start, 0, static_cast<int>(xs.size()) - 1);
  return POINT{ScreenX(d, xs[static_cast<size_t>(k)]), ScreenY(d, l.y)};
}

// Takes a client y. Points above the first line give the first, points below the last line the
// last.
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
    // The middle of the character decides: one from 10 to 20 has its limit at 15, so 14 gives the
    // position before it and 15 goes on to the next.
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

}  // namespace qtui::ctl::richedit
