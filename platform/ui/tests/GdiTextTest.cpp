// Fonts and text: height rules, the font enumeration's aliases, CJK glyphs,
// extents and metrics, TextOut alignment, DrawText's flags.
#include "GdiTestSupport.h"

#include <string>
#include <vector>

using gditest::Canvas;

namespace {
HFONT Font(const char16_t* face, int height, int weight = FW_NORMAL, BYTE quality = DEFAULT_QUALITY) {
  return CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     quality, DEFAULT_PITCH, face);
}

// Takes ownership of the font: the destructor puts the old font back first and then deletes this
// one. Declare it after its Canvas, so that it is destroyed while the DC still exists.
struct Selected {
  Selected(HDC dc, HFONT f) : dc_(dc), f_(f) { old_ = SelectObject(dc, f); }
  ~Selected() {
    SelectObject(dc_, old_);
    DeleteObject(f_);
  }
  HDC dc_;
  HFONT f_;
  HGDIOBJ old_;
};

// Collects the face names the enumeration reports, in order. A null face leaves lfFaceName empty,
// which asks for the fonts of all names.
std::vector<std::u16string> Enumerate(const char16_t* face, BYTE charset = DEFAULT_CHARSET) {
  LOGFONTW lf{};
  lf.lfCharSet = charset;
  // Copies at most LF_FACESIZE - 1 characters into a zeroed structure, so the name stays
  // terminated even when it is cut.
  if (face) std::u16string(face).copy(lf.lfFaceName, LF_FACESIZE - 1);
  std::vector<std::u16string> out;
  EnumFontFamiliesExW(
      nullptr, &lf,
      [](const LOGFONTW* f, const TEXTMETRICW*, DWORD type, LPARAM p) -> int {
        reinterpret_cast<std::vector<std::u16string>*>(p)->push_back(f->lfFaceName);
        // Returning 0 ends the enumeration. A font of another type is therefore the last entry in
        // the result, since its name was pushed before this check.
        return type == TRUETYPE_FONTTYPE ? 1 : 0;
      },
      reinterpret_cast<LPARAM>(&out), 0);
  return out;
}

// Rounds to nearest for positive arguments by adding half the divisor: 9 * 96 = 864, plus 36 is
// 900, and 900 / 72 gives 12. The product is formed in 64 bits so that it can't overflow an int.
int MulDivForTest(int a, int b, int c) { return int((int64_t(a) * b + c / 2) / c); }

std::u16string Resolved(HFONT f) {
  WCHAR buf[64] = {};
  QtGetFontResolvedFamilyW(f, buf, 64);
  return buf;
}
}  // namespace

TEST(GdiText, HeightRulesNegativeIsEmPositiveIsCell) {
  Canvas c(10, 10);
  {
    Selected s(c.dc(), Font(u"Arial", -20));
    TEXTMETRICW tm{};
    GetTextMetricsW(c.dc(), &tm);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // A negative height asks for the em size, which is the cell without its internal leading; the
    // cell itself may be taller than 20.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20) << "em height";
  }
  {
    Selected s(c.dc(), Font(u"Arial", 20));
    TEXTMETRICW tm{};
    GetTextMetricsW(c.dc(), &tm);
    // Together with the next check this admits a cell of 19 or 20: the font may fall one pixel
    // short of the request but not exceed it.
    EXPECT_NEAR(tm.tmHeight, 20, 1) << "cell height";
    EXPECT_LE(tm.tmHeight, 20);
    EXPECT_GT(tm.tmInternalLeading, 0);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  }
}

TEST(GdiText, HeightsAtTheEdgesOfTheRangeAreTakenAsTheLargestSize) {
  Canvas c(40, 20);
  TEXTMETRICW largest{};
  {
    Selected s(c.dc(), Font(u"Arial", -2000));
    GetTextMetricsW(c.dc(), &largest);
  }
  // INT32_MIN has no positive counterpart in an int, so a plain negation would overflow; INT32_MIN
  // + 1 is the first value that can be negated. 2001 and -2001 lie one step beyond the -2000 that
  // serves as the reference.
  for (int height : {INT32_MIN, INT32_MIN + 1, -2001, INT32_MAX, 2001}) {
    SCOPED_TRACE(height);
    Selected s(c.dc(), Font(u"Arial", height));
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(c.dc(), &tm));
    EXPECT_GT(tm.tmHeight, 0);
    // The reference was made with an em height, while some of these values ask for a cell height,
    // so one pixel of rounding is allowed.
    EXPECT_LE(tm.tmHeight, largest.tmHeight + 1);
    SIZE sz{};
    EXPECT_TRUE(GetTextExtentPoint32W(c.dc(), u"Ab", 2, &sz));
    EXPECT_TRUE(TextOutW(c.dc(), 0, 0, u"Ab", 2));
  }
}

// A positive height is the cell height also where the face's bitmap strikes
// make the cells of neighbouring sizes jump; no ink falls below the cell.
TEST(GdiText, PositiveHeightIsTheCellForBoldSongti) {
  for (int h : {12, 14, 16, 22})
    for (int weight : {FW_NORMAL, FW_BOLD}) {
      Canvas c(120, 40);
      Selected s(c.dc(), Font(u"宋体", h, weight));
      TEXTMETRICW tm{};
      GetTextMetricsW(c.dc(), &tm);
      SIZE sz{};
      GetTextExtentPoint32W(c.dc(), u"海港", 2, &sz);
      EXPECT_LE(tm.tmHeight, h) << h << " " << weight;
      // With the check above, the cell is h or h - 1 pixels high: for h = 16, a tmHeight of 15 or
      // 16 passes.
      EXPECT_GE(tm.tmHeight, h - 1) << h << " " << weight;
      EXPECT_EQ(sz.cy, tm.tmHeight) << h << " " << weight;
      SetBkMode(c.dc(), TRANSPARENT);
      // The g and y add descenders, the part most likely to reach below the cell. Drawing at y =
      // 10 leaves blank rows above and below, so stray ink stays on the canvas and is counted.
      TextOutW(c.dc(), 4, 10, u"海港gy", 4);
      RECT ink = c.InkBox(RGB(255, 255, 255));
      EXPECT_LE(ink.bottom, 10 + tm.tmHeight) << h << " " << weight;
    }
}

// The same text in the same font gives the same pixels whatever the DC drew
// before and whichever fonts were made and deleted in between.
TEST(GdiText, SameTextDrawsTheSamePixelsWhateverCameBefore) {
  const char16_t text[] = u"海港能源 Kestrel 12%";
  const int n = int(std::char_traits<char16_t>::length(text));
  struct Case {
    const char16_t* face;
    int height, weight;
    BYTE quality;
  };
  // The two lists overlap on purpose: one earlier font has the face and size of a drawn one and
  // differs in quality alone, others share the face at another size, and some are identical to a
  // drawn one. Glyphs or settings carried over from one font to the next would change the pixels.
  const Case drawn[] = {{u"宋体", 16, FW_NORMAL, DEFAULT_QUALITY},
                        {u"宋体", 14, FW_NORMAL, DEFAULT_QUALITY},
                        {u"宋体", 22, FW_BOLD, DEFAULT_QUALITY},
                        {u"Arial", 14, FW_NORMAL, DEFAULT_QUALITY}};
  const Case before[] = {{u"Arial", 14, FW_NORMAL, DEFAULT_QUALITY},
                         {u"宋体", 16, FW_NORMAL, ANTIALIASED_QUALITY},
                         {u"宋体", 22, FW_BOLD, DEFAULT_QUALITY},
                         {u"宋体", 12, FW_NORMAL, DEFAULT_QUALITY}};
  // Clears the canvas, then makes, uses and deletes its own font, so whatever differs between two
  // calls with the same Case must come from state kept outside the pixels.
  auto draw = [&](Canvas& c, const Case& k) {
    c.Fill(RGB(255, 255, 255));
    HFONT f = Font(k.face, k.height, k.weight, k.quality);
    HGDIOBJ old = SelectObject(c.dc(), f);
    SetBkMode(c.dc(), TRANSPARENT);
    TextOutW(c.dc(), 2, 2, text, n);
    SelectObject(c.dc(), old);
    DeleteObject(f);
  };
  for (const Case& k : drawn) {
    std::string reference;
    {
      Canvas c(260, 30);
      // The reference comes from a new canvas with no earlier text, and is taken again for each
      // drawn font.
      draw(c, k);
      reference = c.Snapshot();
    }
    for (const Case& b : before) {
      // in one DC: the earlier font is deleted and the next one made
      Canvas c(260, 30);
      draw(c, b);
      draw(c, k);
      EXPECT_TRUE(c.Snapshot() == reference) << "after a font of " << b.height << " px, quality " << int(b.quality);
      // an earlier font kept alive while the later one is made elsewhere
      Canvas other(260, 30);
      // This font stays selected in the other DC during the draw below, so two fonts are alive at
      // once. It is deselected before it is deleted.
      HFONT kept = Font(b.face, b.height, b.weight, b.quality);
      HGDIOBJ old = SelectObject(other.dc(), kept);
      TextOutW(other.dc(), 2, 2, text, n);
      draw(c, k);
      EXPECT_TRUE(c.Snapshot() == reference) << "beside a font of " << b.height << " px, quality " << int(b.quality);
      SelectObject(other.dc(), old);
      DeleteObject(kept);
    }
  }
}

TEST(GdiText, EnumerationAnswersForTheProjectsFaces) {
  for (const char16_t* face : {u"宋体", u"SimSun", u"新宋体", u"微软雅黑", u"Arial", u"Tahoma", u"Marlett"}) {
    auto found = Enumerate(face);
    ASSERT_FALSE(found.empty()) << found.size();
    // The name reported must be the alias that was asked for, not the family it resolves to, since
    // callers compare it with the name they passed.
    EXPECT_EQ(found[0], face);
  }
  EXPECT_TRUE(Enumerate(u"No Such Face 123").empty());
  auto all = Enumerate(nullptr);
  // An enumeration without a name has to list the alias as well, or a font picker filled from it
  // would lack the face.
  EXPECT_NE(std::find(all.begin(), all.end(), u"宋体"), all.end());
  // A charset filter: "宋体" is listed for GB2312.
  EXPECT_FALSE(Enumerate(u"宋体", GB2312_CHARSET).empty());
}

TEST(GdiText, NinePointSongtiDrawsCjkGlyphs) {
  // 9 points at 96 dpi are 12 pixels.
  int h = -MulDivForTest(9, 96, 72);
  // Checked before the font is made because the 12-pixel columns used below depend on this em
  // height.
  ASSERT_EQ(h, -12);
  HFONT f = Font(u"宋体", h);
  std::u16string family = Resolved(f);
  EXPECT_NE(family.find(u"WenQuanYi"), std::u16string::npos) << "the alias resolves to an installed CJK font";
  Canvas c(120, 20);
  Selected s(c.dc(), f);
  SetBkMode(c.dc(), TRANSPARENT);
  TextOutW(c.dc(), 2, 2, u"行情", 2);
  // A missing glyph would be drawn as the same hollow box twice: the two
  // characters differ, and each has ink inside its own ink box.
  auto cell = [&](int x0) {
    // Flattens 12 columns by 20 rows into one string, row by row: index 30 is column 30 % 12 = 6
    // of row 30 / 12 = 2. Only pure black counts as ink.
    std::string s;
    for (int y = 0; y < 20; ++y)
      for (int x = x0; x < x0 + 12; ++x) s.push_back(c.At(x, y) == RGB(0, 0, 0) ? '#' : '.');
    return s;
  };
  auto inkInside = [](const std::string& s) {
    // Finds the ink's bounding box, with inclusive edges here, starting from an inverted box that
    // the first ink pixel replaces.
    int x0 = 12, y0 = 20, x1 = -1, y1 = -1;
    for (int i = 0; i < int(s.size()); ++i)
      if (s[size_t(i)] == '#') {
        x0 = std::min(x0, i % 12), x1 = std::max(x1, i % 12);
        y0 = std::min(y0, i / 12), y1 = std::max(y1, i / 12);
      }
    // Counts ink strictly inside the box's border. A hollow rectangle one pixel thick scores 0, so
    // a missing-glyph box can't pass as a character.
    int n = 0;
    for (int y = y0 + 1; y < y1; ++y)
      for (int x = x0 + 1; x < x1; ++x) n += s[size_t(y * 12 + x)] == '#';
    return n;
  };
  // The text starts at x = 2 and each glyph is 12 pixels wide, so the second one starts at 2 + 12
  // = 14.
  std::string a = cell(2), b = cell(14);
  EXPECT_GT(std::count(a.begin(), a.end(), '#'), 15);
  EXPECT_GT(std::count(b.begin(), b.end(), '#'), 15);
  EXPECT_NE(a, b);
  EXPECT_GT(inkInside(a), 5);
  EXPECT_GT(inkInside(b), 5);
  SIZE sz;
  GetTextExtentPoint32W(c.dc(), u"行情", 2, &sz);
  EXPECT_EQ(sz.cx, 24) << "full-width glyphs are one em wide";
}

TEST(GdiText, SmallTextIsNotAntialiasedUnlessAsked) {
  // Counts pixels that are neither the black of the text nor the white of the canvas. With black
  // on white, smoothed edges are what produces such values.
  auto greys = [](BYTE quality) {
    Canvas c(80, 20);
    Selected s(c.dc(), Font(u"Arial", -12, FW_NORMAL, quality));
    TextOutW(c.dc(), 2, 2, u"Wave", 4);
    int n = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 80; ++x) {
        COLORREF v = c.At(x, y);
        if (v != RGB(0, 0, 0) && v != RGB(255, 255, 255)) ++n;
      }
    return n;
  };
  EXPECT_EQ(greys(DEFAULT_QUALITY), 0);
  EXPECT_GT(greys(ANTIALIASED_QUALITY), 0);
}

TEST(GdiText, TextOutAlignmentAndOpaqueBackground) {
  Canvas c(100, 40);
  Selected s(c.dc(), Font(u"Arial", -14));
  SIZE sz;
  GetTextExtentPoint32W(c.dc(), u"Hi", 2, &sz);
  TEXTMETRICW tm;
  GetTextMetricsW(c.dc(), &tm);
  SetBkColor(c.dc(), RGB(0, 0, 255));
  TextOutW(c.dc(), 10, 5, u"Hi", 2);  // OPAQUE by default: the cell is filled
  RECT cell{10, 5, 10 + sz.cx, 5 + tm.tmHeight};
  // The blue background and the black text both differ from white, so the number of changed pixels
  // must equal the full area of the cell.
  EXPECT_EQ(c.CountNot(RGB(255, 255, 255), &cell), sz.cx * tm.tmHeight);
  RECT box = c.InkBox(RGB(255, 255, 255));
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.right, 10 + sz.cx);
  EXPECT_EQ(box.bottom, 5 + tm.tmHeight);
  // TA_RIGHT | TA_BASELINE: the text ends at x and sits on y.
  c.Fill(RGB(255, 255, 255));
  // From here on the ink box measures the glyph alone; an opaque cell would hide where the letter
  // itself ends.
  SetBkMode(c.dc(), TRANSPARENT);
  SetTextAlign(c.dc(), TA_RIGHT | TA_BASELINE);
  TextOutW(c.dc(), 90, 30, u"H", 1);
  box = c.InkBox(RGB(255, 255, 255));
  // The advance width ends at x = 90, but the H has a small blank margin on its right, so its ink
  // may stop up to four pixels earlier.
  EXPECT_LE(box.right, 90);
  EXPECT_GE(box.right, 86);
  // The ink box's bottom is exclusive: an H standing on the baseline at 30 has its last row at 29
  // and a bottom of 30. One pixel either way is accepted.
  EXPECT_LE(box.bottom, 31);
  EXPECT_GE(box.bottom, 29);
  // TA_UPDATECP advances the current position.
  SetTextAlign(c.dc(), TA_UPDATECP);
  MoveToEx(c.dc(), 3, 3, nullptr);
  // With TA_UPDATECP the 0, 0 passed here is ignored and the text starts at the current position,
  // 3, 3. The end is therefore 3 plus the width.
  TextOutW(c.dc(), 0, 0, u"Hi", 2);
  POINT cur;
  GetCurrentPositionEx(c.dc(), &cur);
  EXPECT_EQ(cur.x, 3 + sz.cx);
}

TEST(GdiText, ExtentsAddUpAndCharWidthsAgree) {
  Canvas c(10, 10);
  Selected s(c.dc(), Font(u"Tahoma", -13));
  SIZE ab, a, b;
  GetTextExtentPoint32W(c.dc(), u"ab", 2, &ab);
  GetTextExtentPoint32W(c.dc(), u"a", 1, &a);
  GetTextExtentPoint32W(c.dc(), u"b", 1, &b);
  // The sum holds only if no kerning or rounding of the whole string comes in, which code that
  // adds up single character widths relies on.
  EXPECT_EQ(ab.cx, a.cx + b.cx);
  INT w[2];
  GetCharWidth32W(c.dc(), 'a', 'b', w);
  EXPECT_EQ(w[0], a.cx);
  EXPECT_EQ(w[1], b.cx);
  SetTextCharacterExtra(c.dc(), 2);
  GetTextExtentPoint32W(c.dc(), u"ab", 2, &ab);
  // The extra is added after each character, the last one included: 2 characters times 2 pixels
  // makes 4.
  EXPECT_EQ(ab.cx, a.cx + b.cx + 4);
  int fit = 0;
  // The extra is state of the DC, so it goes back to 0 before the fit is measured; otherwise two
  // characters would need 4 pixels more than the limit.
  SetTextCharacterExtra(c.dc(), 0);
  // The limit is exactly two characters wide, which tests that a character ending right at the
  // limit still fits.
  GetTextExtentExPointW(c.dc(), u"aaaa", 4, a.cx * 2, &fit, nullptr, &ab);
  EXPECT_EQ(fit, 2);
}

TEST(GdiText, DrawTextCalcRectAgreesWithTheExtent) {
  Canvas c(200, 60);
  Selected s(c.dc(), Font(u"宋体", -12));
  const char16_t* text = u"海港综指 3050.12";
  SIZE sz;
  GetTextExtentPoint32W(c.dc(), text, int(std::u16string(text).size()), &sz);
  // Starts as an empty rectangle away from the origin, so the checks compare differences and not
  // just right and bottom.
  RECT r{10, 10, 10, 10};
  int h = DrawTextW(c.dc(), text, -1, &r, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(r.right - r.left, sz.cx);
  EXPECT_EQ(r.bottom - r.top, sz.cy);
  EXPECT_EQ(h, sz.cy);
  EXPECT_EQ(c.CountNot(RGB(255, 255, 255)), 0) << "CALCRECT draws nothing";
  // Multi-line: one line height per line.
  RECT m{0, 0, 0, 0};
  // The pair \r\n counts as one break and a lone \n as another, giving three lines. The width is
  // that of the widest line, cdef.
  DrawTextW(c.dc(), u"ab\r\ncdef\nx", -1, &m, DT_CALCRECT);
  EXPECT_EQ(m.bottom, 3 * sz.cy);
  SIZE cdef;
  GetTextExtentPoint32W(c.dc(), u"cdef", 4, &cdef);
  EXPECT_EQ(m.right, cdef.cx);
}

TEST(GdiText, DrawTextAlignsInItsRectangle) {
  Canvas c(200, 50);
  Selected s(c.dc(), Font(u"Arial", -14));
  SetBkMode(c.dc(), TRANSPARENT);
  SIZE sz;
  GetTextExtentPoint32W(c.dc(), u"Wm", 2, &sz);
  // The rectangle used below is 160 by 40 with its corner at (20, 5). For a text 25 wide, centring
  // gives 20 + 135 / 2 = 87, rounded down as integer division does.
  struct Case {
    UINT flags;
    int left, top;  // where the text cell must start
  } cases[] = {
      {DT_LEFT | DT_TOP | DT_SINGLELINE, 20, 5},
      {DT_RIGHT | DT_SINGLELINE, 180 - sz.cx, 5},
      {DT_CENTER | DT_SINGLELINE, 20 + (160 - sz.cx) / 2, 5},
      {DT_VCENTER | DT_SINGLELINE, 20, 5 + (40 - sz.cy) / 2},
      {DT_BOTTOM | DT_SINGLELINE, 20, 45 - sz.cy},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.flags);
    c.Fill(RGB(255, 255, 255));
    RECT r{20, 5, 180, 45};
    // An opaque background makes the whole text cell differ from white, so the ink box gives the
    // cell's position and size instead of the letters' outline.
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), RGB(0, 200, 0));
    DrawTextW(c.dc(), u"Wm", 2, &r, k.flags);
    RECT box = c.InkBox(RGB(255, 255, 255));
    EXPECT_EQ(box.left, k.left);
    EXPECT_EQ(box.top, k.top);
    EXPECT_EQ(box.right - box.left, sz.cx);
    EXPECT_EQ(box.bottom - box.top, sz.cy);
  }
}

TEST(GdiText, DrawTextEndEllipsisFitsTheRectangle) {
  Canvas c(300, 30);
  Selected s(c.dc(), Font(u"Arial", -12));
  SetBkMode(c.dc(), TRANSPARENT);
  const char16_t* text = u"A rather long caption that will not fit";
  SIZE full;
  GetTextExtentPoint32W(c.dc(), text, int(std::u16string(text).size()), &full);
  // Half the full width can't hold the text, which forces the ellipsis.
  RECT r{0, 0, full.cx / 2, 20};
  RECT calc = r;
  DrawTextW(c.dc(), text, -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(calc.right, r.right);
  // The text is cut at a whole character, so some room may stay empty before the right edge, but
  // less than 20 pixels of it.
  EXPECT_GT(calc.right, r.right - 20);
  // DrawTextEx with DT_MODIFYSTRING shows what was drawn: it ends in "...".
  std::u16string buf(text);
  // DT_MODIFYSTRING may write up to four characters beyond the original text, so the buffer needs
  // that spare room. The result is read back through c_str(), which stops at the first terminator.
  buf.resize(buf.size() + 4, u'\0');
  RECT r2 = r;
  DrawTextExW(c.dc(), buf.data(), -1, &r2, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
  std::u16string shown(buf.c_str());
  // Guards the substr below, whose start would wrap around for fewer than three characters.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
  EXPECT_EQ(shown.substr(0, 2), u"A ");
  RECT box = c.InkBox(RGB(255, 255, 255));
  EXPECT_LE(box.right, r.right);
  // Without ellipsis the text is clipped at the rectangle.
  c.Fill(RGB(255, 255, 255));
  DrawTextW(c.dc(), text, -1, &r, DT_SINGLELINE);
  EXPECT_LE(c.InkBox(RGB(255, 255, 255)).right, r.right);
  // A short text is drawn unchanged.
  std::u16string shortText = u"Hi";
  shortText.resize(8, u'\0');
  RECT r3 = r;
  DrawTextExW(c.dc(), shortText.data(), -1, &r3, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
  EXPECT_EQ(std::u16string(shortText.c_str()), u"Hi");
}

TEST(GdiText, DrawTextPathEllipsisKeepsTheFileName) {
  Canvas c(10, 10);
  Selected s(c.dc(), Font(u"Arial", -12));
  std::u16string path = u"C:\\Program Files\\quoteterm\\config\\settings.ini";
  SIZE name;
  GetTextExtentPoint32W(c.dc(), u"...\\settings.ini", 16, &name);
  path.resize(path.size() + 4, u'\0');
  // Leaves 30 pixels beyond the shortened name: enough for the file name with its ellipsis, not
  // for the whole path, so the middle has to be dropped.
  RECT r{0, 0, name.cx + 30, 20};
  DrawTextExW(c.dc(), path.data(), -1, &r, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING, nullptr);
  std::u16string shown(path.c_str());
  EXPECT_NE(shown.find(u"..."), std::u16string::npos);
  // The last 13 characters are the backslash and settings.ini, which must survive whole.
  EXPECT_EQ(shown.substr(shown.size() - 13), u"\\settings.ini");
}

TEST(GdiText, DrawTextWordBreakWrapsAtSpacesAndBetweenCjkCharacters) {
  Canvas c(10, 10);
  Selected s(c.dc(), Font(u"宋体", -12));
  // Takes the widest of the three words. With 4 pixels added, each word fits on a line by itself
  // but no two of them do, hence three lines below.
  SIZE word{0, 0};
  for (const char16_t* w : {u"alpha", u"beta", u"gamma"}) {
    SIZE sz;
    GetTextExtentPoint32W(c.dc(), w, int(std::u16string(w).size()), &sz);
    word.cx = std::max(word.cx, sz.cx);
  }
  RECT r{0, 0, word.cx + 4, 0};
  int h = DrawTextW(c.dc(), u"alpha beta gamma", -1, &r, DT_WORDBREAK | DT_CALCRECT);
  TEXTMETRICW tm;
  GetTextMetricsW(c.dc(), &tm);
  EXPECT_EQ(h, 3 * tm.tmHeight);
  EXPECT_LE(r.right, word.cx + 4);
  // Three 12-pixel glyphs fill a line exactly, so six characters without a space must break into
  // two lines.
  RECT cjk{0, 0, 12 * 3, 0};
  h = DrawTextW(c.dc(), u"华海股市行情", -1, &cjk, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h, 2 * tm.tmHeight);
}

TEST(GdiText, PrefixCharactersAreUnderlinedOrHidden) {
  Canvas c(120, 30);
  Selected s(c.dc(), Font(u"Arial", -14));
  SetBkMode(c.dc(), TRANSPARENT);
  RECT calc{0, 0, 0, 0};
  DrawTextW(c.dc(), u"&File", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
  SIZE file;
  GetTextExtentPoint32W(c.dc(), u"File", 4, &file);
  EXPECT_EQ(calc.right, file.cx) << "the & takes no room";
  RECT amp{0, 0, 0, 0};
  // A doubled ampersand stands for one literal character, so the width must match A&B measured
  // without prefix handling.
  DrawTextW(c.dc(), u"A&&B", -1, &amp, DT_SINGLELINE | DT_CALCRECT);
  SIZE ab;
  GetTextExtentPoint32W(c.dc(), u"A&B", 3, &ab);
  EXPECT_EQ(amp.right, ab.cx);
  TEXTMETRICW tm;
  GetTextMetricsW(c.dc(), &tm);
  RECT r{0, 0, 120, 30};
  DrawTextW(c.dc(), u"&File", -1, &r, DT_SINGLELINE);
  std::string withLine = c.Snapshot();
  c.Fill(RGB(255, 255, 255));
  DrawTextW(c.dc(), u"&File", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
  std::string hidden = c.Snapshot();
  c.Fill(RGB(255, 255, 255));
  DrawTextW(c.dc(), u"File", -1, &r, DT_SINGLELINE);
  // With the prefix hidden the pixels must equal those of plain File: the ampersand leaves neither
  // a line nor a gap.
  EXPECT_EQ(hidden, c.Snapshot());
  EXPECT_NE(withLine, hidden);
  // The underline lies under the first letter, just below the baseline.
  RECT under{0, tm.tmAscent + 1, 120, tm.tmAscent + 2};
  c.Fill(RGB(255, 255, 255));
  DrawTextW(c.dc(), u"&File", -1, &r, DT_SINGLELINE);
  // None of the letters in File goes below the baseline, so ink in this one-row strip comes from
  // the underline.
  EXPECT_GT(c.CountNot(RGB(255, 255, 255), &under), 3);
}

TEST(GdiText, ExpandTabsUsesEightAverageCharacters) {
  Canvas c(10, 10);
  Selected s(c.dc(), Font(u"Arial", -12));
  TEXTMETRICW tm;
  GetTextMetricsW(c.dc(), &tm);
  RECT r{0, 0, 0, 0};
  DrawTextW(c.dc(), u"a\tb", -1, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
  SIZE b;
  GetTextExtentPoint32W(c.dc(), u"b", 1, &b);
  // The tab moves to the next stop, not by a fixed distance: with an average width of 6, the stop
  // is at 48 and b starts there, however wide the a before it is.
  EXPECT_EQ(r.right, 8 * tm.tmAveCharWidth + b.cx);
}

// A label's text starts at its control's top: CJK glyphs of the dialog face
// (whose bitmap strike rises above the outline's ascent) lose nothing there
// (平 read 半, 开 read 廾), and stay inside the cell.
TEST(GdiText, CjkGlyphsDrawnAtTheTopOfTheirCellKeepTheirTops) {
  // Both height rules are tried, em and cell, as they can lead to different cells for the same
  // number.
  for (int h : {-12, 12}) {
    auto ink = [&](int y, RECT* box) {
      Canvas c(80, 30);
      Selected s(c.dc(), Font(u"宋体", h));
      SetBkMode(c.dc(), TRANSPARENT);
      TextOutW(c.dc(), 2, y, u"平开盘", 3);
      *box = c.InkBox(RGB(255, 255, 255));
      int n = 0;
      for (int yy = 0; yy < 30; ++yy)
        for (int x = 0; x < 80; ++x) n += c.At(x, yy) != RGB(255, 255, 255);
      return n;
    };
    RECT atTop{}, lower{};
    // At y = 6 there are spare rows above the cell, so ink that rises too high is still counted;
    // at y = 0 the canvas edge would cut it off. Equal counts mean nothing was lost.
    const int whole = ink(6, &lower), cut = ink(0, &atTop);
    EXPECT_EQ(cut, whole) << h << ": rows lost above the cell";
    // Equal counts alone don't place the ink, so this and the last check hold it between the
    // cell's top and bottom.
    EXPECT_GE(lower.top, 6) << h;
    Canvas c(10, 10);
    Selected s(c.dc(), Font(u"宋体", h));
    TEXTMETRICW tm{};
    GetTextMetricsW(c.dc(), &tm);
    EXPECT_LE(lower.bottom, 6 + tm.tmHeight) << h;
  }
}
