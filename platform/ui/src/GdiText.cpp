// Fonts from LOGFONT with Windows' height rules, the font enumeration (which
// answers for the faces the project's fonts.conf maps), text metrics and
// extents, TextOut, ExtTextOut and DrawText.
#include "GdiInternal.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace qtui {

namespace {
// Stops at LF_FACESIZE as well as at the terminator, so a name that fills the whole array without
// a closing zero is still read within bounds.
QString FaceOf(const LOGFONTW& lf) {
  int n = 0;
  while (n < LF_FACESIZE && lf.lfFaceName[n]) ++n;
  return QString::fromUtf16(lf.lfFaceName, n);
}

// Face names that Windows maps to the system's dialog face.
bool IsDialogFace(const QString& f) {
  static const char* names[] = {"ms shell dlg", "ms shell dlg 2", "system", "ms sans serif", "fixedsys",
                                "default", "ms ui gothic"};
  QString l = f.toLower();
  for (const char* n : names)
    if (l == QLatin1String(n)) return true;
  return f.isEmpty();
}

// The faces the project's fonts.conf maps (see resources/fonts/fonts.conf.in).
const char16_t* const kAliases[] = {u"宋体",  u"SimSun",          u"新宋体", u"NSimSun", u"微软雅黑",
                                   u"Microsoft YaHei", u"黑体", u"SimHei", u"Arial", u"Tahoma",
                                   u"Times New Roman", u"Courier New"};

// Judges by the writing systems Qt reports for the family, not by its name. The name passed in
// should be an installed family, which is why the enumeration runs it through ResolveFamily()
// first.
bool IsCjkFamily(const QString& family) {
  return QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
}
}  // namespace

// Returns the family Qt really picks after substitution, which may differ from the name asked for.
// Dialog faces are replaced before Qt sees them, as in FontObj::Init().
QString ResolveFamily(const QString& face) {
  EnsureGuiApp();
  QString f = IsDialogFace(face) ? QStringLiteral("宋体") : face;
  QFont q(f);
  return QFontInfo(q).family();
}

// Marlett is answered without asking the font database, because its glyphs are painted by
// PaintMarlett() and need no installed font. An alias exists only if the database knows it as a
// family; other names are compared with the installed families, ignoring case.
bool FaceExists(const QString& face) {
  EnsureGuiApp();
  if (face.compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0) return true;
  for (const char16_t* a : kAliases)
    if (face.compare(QString::fromUtf16(a), Qt::CaseInsensitive) == 0) return QFontDatabase::hasFamily(face);
  for (const QString& fam : QFontDatabase::families())
    if (fam.compare(face, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Serials start at 1 and are not reused, so a DC can remember the serial of the font its painter
// holds, and 0 there can stand for "no font applied" (see DrawTextRun).
FontObj::FontObj() : GdiObject(Kind::Font) {
  static std::atomic<uint64_t> next{1};
  serial = next++;
}

// Builds the Qt font and the GDI metrics from lf, which must be filled in beforehand; NewFont()
// keeps that order. The pixel size is settled first, since ascent, descent, leading and widths are
// all read from the font at that size. The stretch for lfWidth comes last because it needs the
// natural average width.
void FontObj::Init() {
  EnsureGuiApp();
  narrow.fill(-1);
  QString face = FaceOf(lf);
  marlett = face.compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0;
  QString family = IsDialogFace(face) ? QStringLiteral("宋体") : face;
  qfont = QFont(family);
  // CharWidth() measures characters one at a time and TextWidth() adds them up. With kerning on, a
  // run drawn in one piece would not match its measured width.
  qfont.setKerning(false);
  qfont.setHintingPreference(QFont::PreferFullHinting);
  bool aa = lf.lfQuality == ANTIALIASED_QUALITY || lf.lfQuality == CLEARTYPE_QUALITY ||
            lf.lfQuality == CLEARTYPE_NATURAL_QUALITY;
  qfont.setStyleStrategy(QFont::StyleStrategy((aa ? QFont::PreferAntialias : QFont::NoAntialias) |
                                              QFont::PreferMatch));
  // Zero and negative weights become FW_NORMAL, and the top is cut to 1000, the largest weight
  // QFont accepts.
  int w = lf.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(lf.lfWeight, 1000);
  qfont.setWeight(QFont::Weight(w));
  qfont.setItalic(lf.lfItalic != 0);
  qfont.setUnderline(lf.lfUnderline != 0);
  qfont.setStrikeOut(lf.lfStrikeOut != 0);
  // heights past the largest size drawn are taken as that size (no overflow
  // negating or squaring them)
  constexpr LONG kMaxHeight = 2000;
  int h = static_cast<int>(std::clamp<LONG>(lf.lfHeight, -kMaxHeight, kMaxHeight));
  int px;
  int trim = 0;  // pixels taken off the descent to keep to a positive height
  // A negative height gives the em size directly: -12 means 12 pixels. Zero takes a default of 12,
  // and a positive height is the whole cell and has to be searched for below.
  if (h < 0) {
    px = -h;
  } else if (h == 0) {
    px = 12;
  } else {
    // Cell height: the pixel size whose ascent plus descent is h.
    px = h;
    qfont.setPixelSize(px);
    int cell = QFontMetrics(qfont).ascent() + QFontMetrics(qfont).descent();
    // First guess by proportion: for h = 16, if a 16 pixel font has a cell of 19, the guess is 16
    // * 16 / 19, rounded to 13. The metrics are rounded per size, so the guess may be off and the
    // loop corrects it.
    if (cell > 0) px = std::max(1, int(std::lround(double(h) * h / cell)));
    // Steps down while the cell is too tall, and steps up only if the next size still fits, so it
    // cannot swing between two sizes. The limit of 8 tries bounds the work when the metrics jump
    // unevenly.
    for (int tries = 0; tries < 8; ++tries) {
      qfont.setPixelSize(px);
      QFontMetrics m(qfont);
      int c = m.ascent() + m.descent();
      if (c > h && px > 1)
        --px;
      else if (c < h) {
        qfont.setPixelSize(px + 1);
        QFontMetrics m2(qfont);
        if (m2.ascent() + m2.descent() <= h)
          ++px;
        else
          break;
      } else
        break;
    }
    // A face with bitmap strikes has cells the size of the em at the strike
    // sizes, and larger ones at the outline sizes beside them. Where the
    // fitting size falls short by more than a pixel and the next size is one
    // over, the next size is taken: GDI rounds the scaled cell, FreeType
    // rounds ascent and descent outward.
    qfont.setPixelSize(px);
    if (QFontMetrics m(qfont); m.ascent() + m.descent() < h - 1 && px < 2000) {
      qfont.setPixelSize(px + 1);
      QFontMetrics m2(qfont);
      // Example: for h = 20 the fitting size has a cell of 18 and the next one 21. The larger size
      // is taken and trim removes one pixel from the descent, giving 20 again. The descent must
      // exceed 1 so that something is left of it.
      if (m2.ascent() + m2.descent() == h + 1 && m2.descent() > 1) {
        ++px;
        trim = 1;
      }
    }
  }
  if (px > 2000) px = 2000;
  qfont.setPixelSize(std::max(1, px));
  fm = std::make_unique<QFontMetrics>(qfont);
  if (marlett) {
    ascent = px;
    descent = 0;
  } else {
    ascent = fm->ascent();
    // Only the reported descent is trimmed; fm keeps the untrimmed value, so cell heights must be
    // taken from the fields and not from fm.
    descent = fm->descent() - trim;
    // a face with bitmap strikes draws its CJK glyphs from the strike, which rise above the outline's
    // ascent: the cell keeps its height and its baseline moves down to hold their tops
    static const QString kTall = QStringLiteral("国平開盘");
    if (fm->inFont(kTall.at(0))) {
      // The rectangle is relative to the baseline with y growing downward, so ink above the
      // baseline has a negative top and is negated here.
      const int inkAscent = -fm->tightBoundingRect(kTall).top();
      // (the Latin descenders keep their room below)
      const int inkDescent =
          std::max(fm->tightBoundingRect(kTall).bottom(), fm->tightBoundingRect(QStringLiteral("gjpqy")).bottom()) + 1;
      const int room = ascent + descent - std::max(0, inkDescent);
      // Example: ascent 12, descent 4, ink 14 above and 2 below. The room is 16 - 2 = 14, so two
      // pixels move over and the cell becomes 14 plus 2. Where the ink below needs more, the move
      // is smaller or does not happen, and the sum of ascent and descent stays the same.
      if (inkAscent > ascent && room > ascent) {
        const int moved = std::min(inkAscent, room) - ascent;
        ascent += moved;
        descent -= moved;
      }
    }
  }
  height = ascent + descent;
  // The part of the cell beyond the em size. It is held at zero for faces whose cell is smaller
  // than the em.
  internalLeading = std::max(0, height - px);
  externalLeading = marlett ? 0 : std::max(0, fm->leading());
  maxCharWidth = marlett ? px : fm->maxWidth();
  if (marlett) {
    aveCharWidth = px;
  } else {
    aveCharWidth = fm->averageCharWidth();
    // CJK faces report the average of their full-width glyphs; GDI's value
    // for them is the half-width Latin cell.
    int x = fm->horizontalAdvance(QLatin1Char('x'));
    // The test is an average above seven tenths of the em. At 12 pixels the limit is 8, so an
    // average of 12 is replaced by the advance of 'x', while a Latin average of 6 is kept.
    if (aveCharWidth > px * 7 / 10 && x > 0) aveCharWidth = x;
  }
  if (lf.lfWidth > 0 && aveCharWidth > 0) {
    // Stretch is a percentage: a wanted width of 8 against a natural 6 gives 133. The range is the
    // one QFont takes. The metrics object is made anew because it holds the unstretched font; no
    // width has been cached yet, so the caches need no clearing.
    qfont.setStretch(std::clamp(int(lf.lfWidth * 100 / aveCharWidth), 1, 4000));
    fm = std::make_unique<QFontMetrics>(qfont);
    aveCharWidth = lf.lfWidth;
    maxCharWidth = fm->maxWidth();
  }
}

// The advance of one UTF-16 unit, asked of Qt once and then kept: units below 256 in narrow, where
// -1 marks one not yet measured, and the others in wide. It takes cacheLock itself, so a caller
// must not already hold it. Marlett characters are all one em wide.
int FontObj::CharWidth(char16_t c) {
  if (marlett) return qfont.pixelSize();
  if (c < 256) {
    int v = narrow[c];
    if (v >= 0) return v;
  }
  std::lock_guard<std::mutex> g(cacheLock);
  if (c < 256) {
    int v = fm->horizontalAdvance(QChar(c));
    // The slot is an int16_t, so the value is capped; a wrapped, negative number would read as not
    // measured.
    narrow[c] = int16_t(std::min(v, 32767));
    return v;
  }
  auto it = wide.find(c);
  if (it != wide.end()) return it->second;
  int v = fm->horizontalAdvance(QChar(c));
  wide.emplace(c, v);
  return v;
}

// The sum of the advances with extra added after each character, the last one included. A
// surrogate pair is measured as one character and gets extra once; an unpaired surrogate goes
// through CharWidth() like other units. Empty text is 0 wide.
int TextWidth(FontObj& f, const char16_t* s, int n, int extra) {
  int w = 0;
  for (int i = 0; i < n; ++i) {
    char16_t c = s[i];
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
      // Pairs are not cached, but fm is shared with CharWidth(), so the same lock guards it. It is
      // released before the loop goes on to CharWidth(), which locks again.
      std::lock_guard<std::mutex> g(f.cacheLock);
      w += f.fm->horizontalAdvance(QString::fromUtf16(s + i, 2)) + extra;
      ++i;
      continue;
    }
    w += f.CharWidth(c) + extra;
  }
  return w;
}

namespace {
// Init() has to follow the assignment of lf, and the font is not usable before it: fm is created
// there.
std::shared_ptr<FontObj> NewFont(const LOGFONTW& lf) {
  auto f = std::make_shared<FontObj>();
  f->lf = lf;
  f->Init();
  return f;
}
LOGFONTW MakeLogFont(LONG height, const char16_t* face, LONG weight, BYTE charset) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = charset;
  // Stops one short of the array, so the zero left by the initialisation always closes the name.
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}
}  // namespace

std::shared_ptr<FontObj> DefaultFont() { return FontOf(GetStockObject(SYSTEM_FONT)); }

// Makes each stock font on first request and returns the same handle from then on; the lock keeps
// two threads from making it twice. The index must lie between 0 and DEFAULT_GUI_FONT, as it is
// used unchecked.
HGDIOBJ StockFont(int i) {
  static std::mutex m;
  static HGDIOBJ fonts[DEFAULT_GUI_FONT + 1] = {};
  std::lock_guard<std::mutex> g(m);
  if (fonts[i]) return fonts[i];
  LOGFONTW lf;
  switch (i) {
    case DEFAULT_GUI_FONT:
      // The negative height asks for a 12 pixel em, whereas the positive heights in the other
      // cases ask for a cell of that height.
      lf = MakeLogFont(-12, u"宋体", FW_NORMAL, GB2312_CHARSET);
      break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
      lf = MakeLogFont(16, u"宋体", FW_NORMAL, GB2312_CHARSET);
      break;
    case ANSI_VAR_FONT:
      lf = MakeLogFont(12, u"Arial", FW_NORMAL, ANSI_CHARSET);
      break;
    default:  // the fixed-pitch faces
      lf = MakeLogFont(16, u"新宋体", FW_NORMAL, GB2312_CHARSET);
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      break;
  }
  auto f = NewFont(lf);
  f->stock = true;
  fonts[i] = Register(f);
  return fonts[i];
}

}  // namespace qtui

using namespace qtui;

HFONT CreateFontIndirectW(const LOGFONTW* lf) {
  if (!lf) return nullptr;
  return static_cast<HFONT>(Register(NewFont(*lf)));
}

// Packs the arguments into a LOGFONT and leaves the rest to CreateFontIndirectW(). The DWORD
// arguments are cut to their low byte, and a null face stays empty, which Init() treats as a
// dialog face. Longer names are cut to 31 characters.
HFONT CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR face) {
  LOGFONTW lf{};
  lf.lfHeight = cHeight;
  lf.lfWidth = cWidth;
  lf.lfEscapement = cEscapement;
  lf.lfOrientation = cOrientation;
  lf.lfWeight = cWeight;
  lf.lfItalic = BYTE(bItalic);
  lf.lfUnderline = BYTE(bUnderline);
  lf.lfStrikeOut = BYTE(bStrikeOut);
  lf.lfCharSet = BYTE(iCharSet);
  lf.lfOutPrecision = BYTE(iOutPrecision);
  lf.lfClipPrecision = BYTE(iClipPrecision);
  lf.lfQuality = BYTE(iQuality);
  lf.lfPitchAndFamily = BYTE(iPitchAndFamily);
  if (face)
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&lf);
}

// With no buffer it returns the full length of the name, without the terminator. Otherwise it
// copies what fits, always terminates, and returns the units copied: a buffer of 4 receives "Ari"
// of "Arial" and the result is 3.
int QtGetFontResolvedFamilyW(HFONT hf, LPWSTR buf, int cch) {
  auto f = FontOf(hf);
  if (!f) return 0;
  QString fam = f->marlett ? QStringLiteral("Marlett") : QFontInfo(f->qfont).family();
  if (!buf || cch <= 0) return int(fam.size());
  int n = std::min<int>(int(fam.size()), cch - 1);
  std::memcpy(buf, fam.utf16(), size_t(n) * 2);
  buf[n] = 0;
  return n;
}

namespace {
// Font files added by path, with their application-font ids (UI thread).
std::vector<std::pair<QString, int>>& AddedFontFiles() {
  static std::vector<std::pair<QString, int>> files;
  return files;
}
}  // namespace

// Returns the number of families in the file, 0 on failure. The path and Qt's id are remembered
// because Qt removes fonts by id while the caller will name the path again.
int AddFontResourceExW(LPCWSTR name, DWORD, PVOID) {
  if (!name) return 0;
  EnsureGuiApp();
  const QString path = QString::fromUtf16(name);
  int id = QFontDatabase::addApplicationFont(path);
  if (id < 0) return 0;
  const int families = int(QFontDatabase::applicationFontFamilies(id).size());
  if (families > 0) AddedFontFiles().emplace_back(path, id);
  return families;
}

int AddFontResourceW(LPCWSTR name) { return AddFontResourceExW(name, 0, nullptr); }

// The path must be spelled exactly as it was when added, since the strings are compared as they
// are. A file added twice needs two removals.
BOOL RemoveFontResourceExW(LPCWSTR name, DWORD, PVOID) {
  if (!name) return FALSE;
  const QString path = QString::fromUtf16(name);
  auto& files = AddedFontFiles();
  // the most recent addition of the file goes first, as each addition counts once
  for (auto it = files.rbegin(); it != files.rend(); ++it)
    if (it->first == path) {
      const int id = it->second;
      // A reverse iterator's base() lies one element after the one it refers to, so
      // next(it).base() is the forward iterator to that same element. The id is copied out first
      // because erasing ends the entry's life.
      files.erase(std::next(it).base());
      return QFontDatabase::removeApplicationFont(id) ? TRUE : FALSE;
    }
  return FALSE;
}

BOOL RemoveFontResourceW(LPCWSTR name) { return RemoveFontResourceExW(name, 0, nullptr); }

// ---- enumeration ----------------------------------------------------------------------------------
namespace {
// Fills the metrics from the values Init() settled, so what is reported agrees with what is drawn.
// The weight and style flags come from the LOGFONT as requested, not from the face Qt found.
void FillMetrics(FontObj& f, NEWTEXTMETRICW& tm) {
  tm = NEWTEXTMETRICW{};
  tm.tmHeight = f.height;
  tm.tmAscent = f.ascent;
  tm.tmDescent = f.descent;
  tm.tmInternalLeading = f.internalLeading;
  tm.tmExternalLeading = f.externalLeading;
  tm.tmAveCharWidth = f.aveCharWidth;
  tm.tmMaxCharWidth = f.maxCharWidth;
  tm.tmWeight = f.lf.lfWeight ? f.lf.lfWeight : FW_NORMAL;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = f.lf.lfItalic;
  tm.tmUnderlined = f.lf.lfUnderline;
  tm.tmStruckOut = f.lf.lfStrikeOut;
  // TMPF_FIXED_PITCH set means variable pitch (GDI's inverted bit).
  bool fixed = !f.marlett && f.fm->horizontalAdvance(QLatin1Char('i')) == f.fm->horizontalAdvance(QLatin1Char('W'));
  tm.tmPitchAndFamily = BYTE((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | FF_DONTCARE);
  tm.tmCharSet = f.lf.lfCharSet;
  tm.ntmFlags = (tm.tmWeight >= FW_BOLD ? NTM_BOLD : NTM_REGULAR) | (tm.tmItalic ? NTM_ITALIC : 0);
  tm.ntmSizeEM = UINT(f.qfont.pixelSize());
  tm.ntmCellHeight = UINT(f.height);
  tm.ntmAvgWidth = UINT(f.aveCharWidth);
}

// cap counts the terminator and must be at least 1; longer names are cut to cap - 1 units.
void CopyFace(WCHAR* dst, const QString& s, int cap) {
  int n = std::min<int>(int(s.size()), cap - 1);
  std::memcpy(dst, s.utf16(), size_t(n) * 2);
  dst[n] = 0;
}
}  // namespace

// Collects the names first, then calls proc once for each name and character set that passes the
// filter. Returns 0 as soon as proc does, 1 when nothing matched, and otherwise the last value
// from proc. An empty face name, or no filter, asks for all families.
int EnumFontFamiliesExW(HDC, LPLOGFONTW filter, FONTENUMPROCW proc, LPARAM lParam, DWORD) {
  if (!proc) return 0;
  EnsureGuiApp();
  QString want = filter ? FaceOf(*filter) : QString();
  BYTE wantSet = filter ? filter->lfCharSet : BYTE(DEFAULT_CHARSET);
  QStringList names;
  // Keeps the first spelling of a name and drops later ones that differ only in case. Since the
  // mapped names are added before the installed families, they come first and are not listed
  // twice.
  auto add = [&](const QString& n) {
    for (const QString& e : names)
      if (e.compare(n, Qt::CaseInsensitive) == 0) return;
    names << n;
  };
  if (!want.isEmpty()) {
    if (!FaceExists(want)) return 1;
    // Report the name as asked when it is an alias, else as installed.
    QString shown = want;
    for (const QString& fam : QFontDatabase::families())
      if (fam.compare(want, Qt::CaseInsensitive) == 0) shown = fam;
    add(shown);
  } else {
    for (const char16_t* a : kAliases) {
      QString n = QString::fromUtf16(a);
      if (QFontDatabase::hasFamily(n)) add(n);
    }
    add(QStringLiteral("Marlett"));
    for (const QString& fam : QFontDatabase::families()) add(fam);
  }
  int result = 1;
  for (const QString& name : names) {
    bool marlett = name.compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0;
    bool cjk = !marlett && IsCjkFamily(ResolveFamily(name));
    std::vector<BYTE> sets;
    if (marlett)
      sets = {SYMBOL_CHARSET};
    else if (cjk)
      sets = {GB2312_CHARSET, ANSI_CHARSET, CHINESEBIG5_CHARSET};
    else
      sets = {ANSI_CHARSET};
    for (BYTE cs : sets) {
      // DEFAULT_CHARSET lets all sets through, so a CJK family is reported three times. Asking for
      // GB2312_CHARSET reports it once and leaves out plain Latin families.
      if (wantSet != DEFAULT_CHARSET && wantSet != cs) continue;
      ENUMLOGFONTEXW elf{};
      elf.elfLogFont.lfHeight = 16;
      elf.elfLogFont.lfWeight = FW_NORMAL;
      elf.elfLogFont.lfCharSet = cs;
      elf.elfLogFont.lfOutPrecision = OUT_STROKE_PRECIS;
      elf.elfLogFont.lfClipPrecision = CLIP_STROKE_PRECIS;
      elf.elfLogFont.lfQuality = DRAFT_QUALITY;
      elf.elfLogFont.lfPitchAndFamily = VARIABLE_PITCH | FF_DONTCARE;
      CopyFace(elf.elfLogFont.lfFaceName, name, LF_FACESIZE);
      CopyFace(elf.elfFullName, name, LF_FULLFACESIZE);
      CopyFace(elf.elfStyle, QStringLiteral("Regular"), LF_FACESIZE);
      CopyFace(elf.elfScript, cs == GB2312_CHARSET ? QStringLiteral("CHINESE_GB2312")
                              : cs == SYMBOL_CHARSET ? QStringLiteral("Symbol")
                              : cs == CHINESEBIG5_CHARSET ? QStringLiteral("CHINESE_BIG5")
                                                          : QStringLiteral("Western"),
               LF_FACESIZE);
      NEWTEXTMETRICEXW ntm{};
      // A real font is built for each call so that the metrics passed are measured ones. It lives
      // only until the end of this pass, as do elf and ntm, so proc must copy what it wants to
      // keep.
      auto f = NewFont(elf.elfLogFont);
      FillMetrics(*f, ntm.ntmTm);
      result = proc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&ntm), TRUETYPE_FONTTYPE, lParam);
      if (!result) return 0;
    }
  }
  return result;
}

// Asks with DEFAULT_CHARSET so that no character set is filtered out. A null face leaves the name
// empty, which lists all families.
int EnumFontFamiliesW(HDC hdc, LPCWSTR face, FONTENUMPROCW proc, LPARAM lParam) {
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  if (face)
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return EnumFontFamiliesExW(hdc, &lf, proc, lParam, 0);
}

int EnumFontsW(HDC hdc, LPCWSTR face, FONTENUMPROCW proc, LPARAM lParam) {
  return EnumFontFamiliesW(hdc, face, proc, lParam);
}

// ---- metrics and extents -------------------------------------------------------------------------------
namespace {
// Puts the default font into the DC on first use, so the measuring and drawing functions need no
// null check. The reference is good while the DC keeps that font selected.
FontObj& FontOfDc(DcObj& dc) {
  if (!dc.a.font) dc.a.font = DefaultFont();
  return *dc.a.font;
}
// A negative count means the text ends at its terminator; null text has length 0 whatever the
// count says.
int Len(LPCWSTR s, int c) {
  if (!s) return 0;
  if (c >= 0) return c;
  int n = 0;
  while (s[n]) ++n;
  return n;
}
}  // namespace

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !tm) return FALSE;
  NEWTEXTMETRICW ntm;
  FillMetrics(FontOfDc(*dc), ntm);
  // TEXTMETRICW is the leading part of NEWTEXTMETRICW, so copying its size takes the common fields
  // and leaves the ntm ones behind.
  std::memcpy(tm, &ntm, sizeof(TEXTMETRICW));
  return TRUE;
}

// The height is that of the font's cell whatever the text, so an empty string gives a width of 0
// with the full height. Null text is accepted only with a count of 0.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR s, int c, LPSIZE sz) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !sz || c < 0 || (!s && c)) return FALSE;
  FontObj& f = FontOfDc(*dc);
  sz->cx = TextWidth(f, s, c, dc->a.charExtra);
  sz->cy = f.height;
  return TRUE;
}

// dx receives the running width after each unit, for the whole text and not only the part that
// fits. With 6 pixel characters, "abc" and a limit of 13, dx is 6, 12, 18, fit is 2 and the size
// is 18 wide. A negative limit lets everything fit.
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR s, int n, int maxExtent, LPINT fit, LPINT dx, LPSIZE sz) {
  DcPtr dc = DcOf(hdc);
  if (!dc || n < 0 || (!s && n)) return FALSE;
  FontObj& f = FontOfDc(*dc);
  int w = 0, k = 0;
  bool fitting = true;
  for (int i = 0; i < n; ++i) {
    w += f.CharWidth(s[i]) + dc->a.charExtra;
    if (dx) dx[i] = w;
    if (fitting && (maxExtent < 0 || w <= maxExtent))
      k = i + 1;
    else
      fitting = false;
  }
  if (fit) *fit = k;
  if (sz) *sz = SIZE{w, f.height};
  return TRUE;
}

// Both ends of the range count, so buf needs last - first + 1 entries. The counter is a UINT, not
// a char16_t, because the latter would wrap at 0xFFFF and never end the loop.
BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT buf) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !buf || last < first || last > 0xFFFF) return FALSE;
  FontObj& f = FontOfDc(*dc);
  for (UINT c = first; c <= last; ++c) buf[c - first] = f.CharWidth(char16_t(c));
  return TRUE;
}

BOOL GetCharABCWidthsW(HDC hdc, UINT first, UINT last, LPABC abc) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !abc || last < first || last > 0xFFFF) return FALSE;
  FontObj& f = FontOfDc(*dc);
  // The whole advance is given as the B width with no side bearings, so A + B + C equals what
  // GetCharWidth32W() reports.
  for (UINT c = first; c <= last; ++c) abc[c - first] = ABC{0, UINT(f.CharWidth(char16_t(c))), 0};
  return TRUE;
}

// Without a buffer the result counts the terminator, so it can be used as the size to allocate;
// with one it is the number of units copied, without it. The name is the one requested, except
// that dialog faces show the face that replaces them.
int GetTextFaceW(HDC hdc, int c, LPWSTR name) {
  DcPtr dc = DcOf(hdc);
  if (!dc) return 0;
  FontObj& f = FontOfDc(*dc);
  QString face = FaceOf(f.lf);
  if (IsDialogFace(face)) face = QStringLiteral("宋体");
  if (!name) return int(face.size()) + 1;
  if (c <= 0) return 0;
  CopyFace(name, face, c);
  return std::min<int>(int(face.size()), c - 1);
}

// Draws the glyph into a scratch image, finds the bounds of its ink, and fills gm from them before
// looking at the format. Called without a buffer, or with a size of 0, it returns the bytes
// needed, so callers ask twice: once for the size, once for the pixels.
DWORD GetGlyphOutlineW(HDC hdc, UINT ch, UINT format, LPGLYPHMETRICS gm, DWORD cb, LPVOID buf, const MAT2*) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !gm) return GDI_ERROR;
  FontObj& f = FontOfDc(*dc);
  UINT kind = format & ~UINT(GGO_GLYPH_INDEX);
  // Render the glyph at its advance cell, then crop to its black box.
  int adv = f.CharWidth(char16_t(ch));
  // The image is one cell height wider than the advance, and text glyphs are drawn about half of
  // that in from the left. Ink that hangs over either side of the advance is thus still caught.
  int cellW = std::max(1, adv + f.height), cellH = std::max(1, f.height);
  QImage img(cellW, cellH, QImage::Format_ARGB32_Premultiplied);
  img.fill(0);
  {
    QPainter p(&img);
    if (f.marlett) {
      PaintMarlett(p, char16_t(ch), QRectF(0, 0, adv, f.height), Qt::black);
    } else {
      p.setFont(f.qfont);
      p.setPen(Qt::black);
      p.drawText(QPointF(f.height / 2.0, f.ascent), QString(QChar(char16_t(ch))));
    }
  }
  // The bounds start inside out, so the first pixel with ink sets all four, and x1 still being -1
  // afterwards shows there was none.
  int x0 = cellW, y0 = cellH, x1 = -1, y1 = -1;
  for (int y = 0; y < cellH; ++y)
    for (int x = 0; x < cellW; ++x)
      if (qAlpha(img.pixel(x, y)) > 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  int shift = f.marlett ? 0 : f.height / 2;
  // A glyph without ink, such as a space, is given a black box of 1 by 1, so the sizes below are
  // never zero.
  if (x1 < 0) {
    x0 = y0 = 0;
    x1 = y1 = 0;
  }
  gm->gmBlackBoxX = UINT(x1 - x0 + 1);
  gm->gmBlackBoxY = UINT(y1 - y0 + 1);
  // Takes the drawing offset off again, so x is relative to the pen position. y is the height of
  // the box's top row above the baseline, positive upward.
  gm->gmptGlyphOrigin = POINT{x0 - shift, f.ascent - y0};
  gm->gmCellIncX = SHORT(adv);
  gm->gmCellIncY = 0;
  if (kind == GGO_METRICS) return 0;
  if (kind != GGO_BITMAP && kind != GGO_GRAY8_BITMAP && kind != GGO_GRAY4_BITMAP && kind != GGO_GRAY2_BITMAP)
    return GDI_ERROR;
  int bw = int(gm->gmBlackBoxX), bh = int(gm->gmBlackBoxY);
  // Rows are padded to 4 bytes. A box 9 pixels wide takes 4 bytes a row at one bit per pixel and
  // 12 at one byte per pixel.
  DWORD stride = kind == GGO_BITMAP ? DWORD(((bw + 31) / 32) * 4) : DWORD(((bw + 3) / 4) * 4);
  DWORD need = stride * DWORD(bh);
  if (!buf || cb == 0) return need;
  if (cb < need) return GDI_ERROR;
  std::memset(buf, 0, need);
  int levels = kind == GGO_GRAY8_BITMAP ? 64 : kind == GGO_GRAY4_BITMAP ? 16 : 4;
  for (int y = 0; y < bh; ++y) {
    BYTE* row = static_cast<BYTE*>(buf) + size_t(y) * stride;
    for (int x = 0; x < bw; ++x) {
      int a = qAlpha(img.pixel(x0 + x, y0 + y));
      if (kind == GGO_BITMAP) {
        // The leftmost pixel is the highest bit of the byte. Alpha of 128 and more counts as set.
        if (a >= 128) row[x / 8] |= BYTE(0x80 >> (x & 7));
      } else {
        // Scales alpha to 0 up to levels inclusive, rounding to nearest. With 64 levels, 255
        // becomes 64, so there are 65 different values.
        row[x] = BYTE((a * levels + 127) / 255);
      }
    }
  }
  return need;
}

// ---- drawing text -----------------------------------------------------------------------------------
namespace qtui {

// Draws one run with the DC's font, colours and alignment; the other text functions come down to
// this one. With dxs, the n entries replace the measured advances and the character spacing. It
// does not move the current position, which is up to the callers.
void DrawTextRun(DcObj& dc, int x, int y, const char16_t* s, int n, const INT* dxs) {
  if (!dc.surface || dc.info || n <= 0) return;
  FontObj& f = FontOfDc(dc);
  int width = 0;
  if (dxs)
    for (int i = 0; i < n; ++i) width += dxs[i];
  else
    width = TextWidth(f, s, n, dc.a.charExtra);
  UINT al = dc.a.align;
  int left = x, top = y;
  // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the wider masks
  // must be compared in full and tested first. The other way round, centred text would be taken as
  // right aligned.
  if ((al & TA_CENTER) == TA_CENTER)
    left = x - width / 2;
  else if (al & TA_RIGHT)
    left = x - width;
  if ((al & TA_BASELINE) == TA_BASELINE)
    top = y - f.ascent;
  else if (al & TA_BOTTOM)
    top = y - f.height;
  // Brings the derived state up to date before ToSurface() and the painter are used; callers may
  // have just changed the clip or other attributes.
  if (dc.derived != dc.serial) dc.Derive();
  QRect cell = ToSurface(dc, left, top, left + width, top + f.height);
  // Access is asked for a wider area than the cell, by one cell height at the sides and two rows
  // above and below, since slanted or overhanging glyphs can leave ink outside their advance.
  SurfaceAccess acc(dc, cell.adjusted(-f.height, -2, f.height, 2));
  if (dc.a.bkMode == OPAQUE) {
    BrushObj bk;
    bk.color = dc.a.bk;
    FillSurface(dc, cell, &bk);
  }
  QPainter& p = dc.P();
  if (dc.appliedComp != R2_COPYPEN) {
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);  // text ignores the ROP2 mode
    dc.appliedComp = R2_COPYPEN;
  }
  QColor color(ToQRgb(dc.Map(dc.a.text)));
  // lfEscapement is in tenths of a degree, counter-clockwise, while QPainter turns clockwise for
  // positive angles: 900 becomes a rotation of -90. The turn is about the reference point (x, y),
  // not the corner of the cell.
  double esc = f.lf.lfEscapement / 10.0;
  if (esc != 0) {
    p.save();
    p.translate(x, y);
    p.rotate(-esc);
    p.translate(-x, -y);
  }
  if (f.marlett) {
    int cw = f.qfont.pixelSize();
    int px = left;
    for (int i = 0; i < n; ++i) {
      PaintMarlett(p, s[i], QRectF(px, top, cw, f.height), color);
      px += dxs ? dxs[i] : cw + dc.a.charExtra;
    }
    // PaintMarlett() is given the painter itself, so the remembered pen and brush are dropped and
    // the next drawing call sets its own again.
    dc.appliedBrush = dc.appliedPen = 0;
  } else {
    // Setting a font on the painter is skipped while the serial shows that it already has this
    // one.
    if (dc.appliedFont != f.serial) {
      p.setFont(f.qfont);
      dc.appliedFont = f.serial;
    }
    p.setPen(color);
    dc.appliedPen = 0;
    // Without given advances or extra spacing the run goes to Qt in one call. Otherwise each
    // character is placed by itself, at the sum of the advances before it.
    if (!dxs && dc.a.charExtra == 0) {
      p.drawText(QPointF(left, top + f.ascent), QString::fromUtf16(s, n));
    } else {
      int px = left;
      for (int i = 0; i < n; ++i) {
        // Both halves of a surrogate pair go into one call, as neither can be drawn alone. With
        // dxs the pair moves the pen by both of its entries.
        int len = QChar::isHighSurrogate(s[i]) && i + 1 < n ? 2 : 1;
        p.drawText(QPointF(px, top + f.ascent), QString::fromUtf16(s + i, len));
        px += dxs ? dxs[i] : TextWidth(f, s + i, len, dc.a.charExtra);
        if (len == 2) {
          ++i;
          if (dxs) px += dxs[i];
        }
      }
    }
  }
  if (esc != 0) {
    // restore() puts back the painter state from before save(), including the font set in between,
    // so what the DC remembers as applied no longer holds. Clearing it makes the next call apply
    // everything afresh.
    p.restore();
    dc.appliedXf = dc.appliedClip = 0;
    dc.appliedFont = 0;
    dc.appliedComp = -1;
  }
  if (TextRecording()) RecordText(dc, cell, s, n, f.height, dc.a.text);
}

}  // namespace qtui

// With TA_UPDATECP the given x and y are ignored and the text starts at the current position. That
// position then moves right for left aligned text, left for right aligned text, and stays for
// centred text.
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR s, int c) {
  DcPtr dc = DcOf(hdc);
  if (!dc || c < 0 || (!s && c)) return FALSE;
  if (dc->printer) NotePrintedText(*dc, s, c);
  if (dc->a.align & TA_UPDATECP) {
    x = dc->a.cur.x;
    y = dc->a.cur.y;
    int w = TextWidth(FontOfDc(*dc), s, c, dc->a.charExtra);
    // TA_CENTER covers all the horizontal alignment bits, so it serves as the mask here.
    UINT h = dc->a.align & TA_CENTER;
    if (h == TA_LEFT) dc->a.cur.x += w;
    if (h == TA_RIGHT) dc->a.cur.x -= w;
  }
  DrawTextRun(*dc, x, y, s, c);
  return TRUE;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCWSTR s, UINT c, const INT* dx) {
  DcPtr dc = DcOf(hdc);
  if (!dc || (!s && c)) return FALSE;
  // The rectangle is filled before the check for empty text, so a call with no characters still
  // works as a plain colour fill.
  if (rc && (options & ETO_OPAQUE)) {
    BrushObj bk;
    bk.color = dc->a.bk;
    FillSurface(*dc, ToSurface(*dc, *rc), &bk);
  }
  if (c == 0) return TRUE;
  std::vector<INT> adv;
  // With ETO_PDY, dx holds pairs of x and y advances, and only the x ones are used: 6, 0, 7, 0
  // becomes 6, 7. adv is declared outside the block because dx points into it until the text is
  // drawn.
  if (dx && (options & ETO_PDY)) {
    for (UINT i = 0; i < c; ++i) adv.push_back(dx[i * 2]);
    dx = adv.data();
  }
  if (dc->a.align & TA_UPDATECP) {
    x = dc->a.cur.x;
    y = dc->a.cur.y;
    int w = 0;
    if (dx)
      for (UINT i = 0; i < c; ++i) w += dx[i];
    else
      w = TextWidth(FontOfDc(*dc), s, int(c), dc->a.charExtra);
    dc->a.cur.x += w;
  }
  std::optional<QRegion> savedClip;
  bool clipped = rc && (options & ETO_CLIPPED);
  // The clip is saved as a whole and put back after drawing, so the narrowing by rc does not
  // outlast the call. An empty optional is saved and restored the same way.
  if (clipped) {
    savedClip = dc->a.clip;
    IntersectClipRect(hdc, rc->left, rc->top, rc->right, rc->bottom);
  }
  // The cell background is drawn by the opaque rectangle when one is given.
  int mode = dc->a.bkMode;
  if (rc && (options & ETO_OPAQUE)) dc->a.bkMode = TRANSPARENT;
  DrawTextRun(*dc, x, y, s, int(c), dx);
  dc->a.bkMode = mode;
  if (clipped) {
    dc->a.clip = savedClip;
    // The clip was assigned directly, so Touch() follows for the DC to notice the change;
    // otherwise later drawing could go on with the narrower one.
    dc->Touch();
  }
  return TRUE;
}

// ---- DrawText --------------------------------------------------------------------------------------------
namespace {
struct Line {
  std::u16string text;
  std::vector<int> underline;  // positions in text to underline (prefix characters)
  int width = 0;
};

// Hangul syllables, from 0xAC00, and surrogates lie outside these ranges, so text made of them
// breaks at spaces, or anywhere if a word alone is too wide.
bool IsCjk(char16_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x3000 && c <= 0x303F);
}

struct Layout {
  FontObj* f;
  int extra;
  int tabWidth;
  bool expandTabs;
  // Measures the units from `from` up to but not including `to`; a negative `to` means the end.
  // Tab stops count from `from`, so a caller who wants a position within the line must measure
  // from 0. Without expandTabs a tab is as wide as the font says.
  int Width(const std::u16string& s, int from = 0, int to = -1) const {
    if (to < 0) to = int(s.size());
    int w = 0;
    for (int i = from; i < to; ++i) {
      if (s[size_t(i)] == u'\t' && expandTabs) {
        int tw = std::max(1, tabWidth);
        // Moves to the next stop strictly beyond w. With tabs of 48, both 48 and 50 go to 96. The
        // width is held to at least 1, as a zero would divide by zero.
        w = (w / tw + 1) * tw;
        continue;
      }
      w += f->CharWidth(s[size_t(i)]) + extra;
    }
    return w;
  }
};

// Cuts `line` to fit `avail` with "..." at the end.
void EndEllipsis(const Layout& lay, Line& line, int avail) {
  if (line.width <= avail) return;
  const std::u16string dots = u"...";
  int dw = lay.Width(dots);
  std::u16string& s = line.text;
  int keep = int(s.size());
  while (keep > 0 && lay.Width(s, 0, keep) + dw > avail) --keep;
  // Drops the first half of a surrogate pair when the cut falls between the halves.
  if (keep > 0 && QChar::isLowSurrogate(s[size_t(keep)]) && QChar::isHighSurrogate(s[size_t(keep - 1)])) --keep;
  s = s.substr(0, size_t(keep)) + dots;
  std::vector<int> u;
  for (int p : line.underline)
    if (p < keep) u.push_back(p);
  line.underline = u;
  line.width = lay.Width(s);
}

// Shortens the part before the last slash from its end and keeps the file name whole. With 6 pixel
// characters and avail 84, "C:\dir\name.txt" becomes "C:...\name.txt", which is 14 characters.
// Without a slash, with one only at the start, or if the name alone is too long, the end is cut
// instead.
void PathEllipsis(const Layout& lay, Line& line, int avail) {
  if (line.width <= avail) return;
  std::u16string& s = line.text;
  size_t slash = s.find_last_of(u"\\/");
  if (slash == std::u16string::npos || slash == 0) {
    EndEllipsis(lay, line, avail);
    return;
  }
  std::u16string tail = s.substr(slash);
  std::u16string head = s.substr(0, slash);
  const std::u16string dots = u"...";
  while (!head.empty() && lay.Width(head + dots + tail) > avail) head.pop_back();
  if (head.empty() && lay.Width(dots + tail) > avail) {
    EndEllipsis(lay, line, avail);
    return;
  }
  s = head + dots + tail;
  // The positions no longer match the changed text, so the underlines are dropped.
  line.underline.clear();
  line.width = lay.Width(s);
}
// The hard lines of the text (single: one), with the prefix marks taken out
// and the positions of the characters they underline kept.
std::vector<Line> HardLines(LPCWSTR text, int n, bool single, bool prefix) {
  std::vector<Line> hard(1);
  for (int i = 0; i < n; ++i) {
    char16_t c = text[i];
    if (!single && (c == u'\r' || c == u'\n')) {
      // A CR and LF pair is one line end; either of them alone also counts as one.
      if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
      hard.emplace_back();
      continue;
    }
    if (prefix && c == u'&') {
      if (i + 1 < n && text[i + 1] == u'&') {
        hard.back().text.push_back(u'&');
        ++i;
      } else if (i + 1 < n) {
        hard.back().underline.push_back(int(hard.back().text.size()));
      }
      continue;
    }
    hard.back().text.push_back(c);
  }
  return hard;
}

// Breaks a hard line wider than avail after a space or beside a CJK character.
void BreakLine(const Layout& lay, const Line& h, int avail, std::vector<Line>& lines) {
  const std::u16string& s = h.text;
  int start = 0;
  while (start < int(s.size())) {
    int lastBreak = -1, i = start, w = 0;
    for (; i < int(s.size()); ++i) {
      // Measured again from the start of the line each time, so that tabs fall on stops counted
      // from there.
      w = lay.Width(s, start, i + 1);
      // The first character is taken even if it is too wide. Without this a narrow rectangle would
      // never let start advance, and the loop would not end.
      if (w > avail && i > start) break;
      if (s[size_t(i)] == u' ') lastBreak = i + 1;
      // A space after a CJK character is not split off here; it stays with the line before it,
      // where it is trimmed.
      if (i + 1 < int(s.size()) && (IsCjk(s[size_t(i)]) || IsCjk(s[size_t(i + 1)])) && s[size_t(i + 1)] != u' ')
        lastBreak = i + 1;
    }
    int end = i;
    if (i < int(s.size()) && lastBreak > start) end = lastBreak;
    Line l;
    l.text = s.substr(size_t(start), size_t(end - start));
    while (!l.text.empty() && l.text.back() == u' ' && end < int(s.size())) l.text.pop_back();
    for (int p : h.underline)
      if (p >= start && p < end) l.underline.push_back(p - start);
    l.width = lay.Width(l.text);
    lines.push_back(std::move(l));
    start = end;
    while (start < int(s.size()) && s[size_t(start)] == u' ') ++start;
  }
}

// The lines as drawn: the hard lines measured, broken at words with DT_WORDBREAK.
std::vector<Line> DrawnLines(const Layout& lay, std::vector<Line>& hard, UINT format, int avail) {
  const bool single = (format & DT_SINGLELINE) != 0;
  std::vector<Line> lines;
  for (Line& h : hard) {
    h.width = lay.Width(h.text);
    if (!(format & DT_WORDBREAK) || single || h.width <= avail) {
      lines.push_back(h);
      continue;
    }
    BreakLine(lay, h, avail, lines);
    if (lines.empty()) lines.emplace_back();
  }
  return lines;
}

// The ellipses the format asks for; DT_MODIFYSTRING writes a single cut line back into the text.
void Ellipses(const Layout& lay, std::vector<Line>& lines, UINT format, int avail, LPWSTR text, int n, int cch) {
  if (!(format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))) return;
  for (Line& l : lines) {
    if (format & DT_PATH_ELLIPSIS)
      PathEllipsis(lay, l, avail);
    else
      EndEllipsis(lay, l, avail);
  }
  if ((format & DT_MODIFYSTRING) && text && lines.size() == 1) {
    const std::u16string& t = lines[0].text;
    // No more units are written than the caller's text had, because the dots can make the line
    // longer than the original. The terminator is written only for text that came with one, so it
    // stays within the old string.
    int m = std::min<int>(int(t.size()), n);
    std::memcpy(text, t.data(), size_t(m) * 2);
    if (cch < 0) text[m] = 0;
  }
}

// One line's text at (x, y); with expanded tabs the pieces between tabs at their stops.
void DrawLineText(DcObj& dc, const Layout& lay, const Line& l, int x, int y) {
  if (!lay.expandTabs || l.text.find(u'\t') == std::u16string::npos) {
    DrawTextRun(dc, x, y, l.text.data(), int(l.text.size()));
    return;
  }
  size_t s0 = 0;
  // The bound is inclusive so that text ending in a tab makes one last pass with an empty piece;
  // find() then reports no further tab and the loop ends.
  while (s0 <= l.text.size()) {
    size_t t = l.text.find(u'\t', s0);
    size_t e = t == std::u16string::npos ? l.text.size() : t;
    // Measured from the start of the line, tabs included, so each piece begins exactly where
    // Layout::Width() placed it.
    int px = x + lay.Width(l.text, 0, int(s0));
    DrawTextRun(dc, px, y, l.text.data() + s0, int(e - s0));
    if (t == std::u16string::npos) break;
    s0 = t + 1;
  }
}

// The underlines of a line's prefixed characters, in the text colour.
void DrawUnderlines(DcObj& dc, const Layout& lay, const Line& l, int x, int y) {
  for (int pos : l.underline) {
    // A mark right before a line break points one past the end of its line, as does the 1 from
    // "A&" followed by a newline. There is nothing to underline.
    if (pos >= int(l.text.size())) continue;
    int ux = x + lay.Width(l.text, 0, pos);
    int uw = lay.Width(l.text, pos, pos + 1);
    BrushObj ink;
    ink.color = dc.a.text;
    int uy = y + lay.f->ascent + 1;
    FillSurface(dc, ToSurface(dc, ux, uy, ux + uw, uy + 1), &ink);
  }
}

// Where a line starts in rc: left, centred or right within the margins.
int LineLeft(const RECT& rc, UINT format, int leftMargin, int rightMargin, int avail, int width) {
  if (format & DT_CENTER) return rc.left + leftMargin + (avail - width) / 2;
  if (format & DT_RIGHT) return rc.right - rightMargin - width;
  return rc.left + leftMargin;
}

}  // namespace

// Works in stages: split into hard lines, break and measure, add ellipses, then either report the
// size or draw line by line. Measuring and drawing share the first stages, so a rectangle from
// DT_CALCRECT matches the later drawing with the same flags and width. Returns 0 without a DC or
// rectangle.
int DrawTextExW(HDC hdc, LPWSTR text, int cch, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params) {
  DcPtr dc = DcOf(hdc);
  if (!dc || !rc) return 0;
  int n = Len(text, cch);
  if (dc->printer && !(format & DT_CALCRECT)) NotePrintedText(*dc, text, n);
  FontObj& f = FontOfDc(*dc);
  int tabChars = 8;
  if (format & DT_TABSTOP) {
    tabChars = int((format >> 8) & 0xFF);
    // With DT_TABSTOP these eight bits hold a number and are cleared once read. Left in, a tab
    // size of 4 would look like DT_CALCRECT in the tests that follow.
    format &= ~UINT(0xFF00);
  }
  if (params && params->iTabLength > 0) tabChars = params->iTabLength;
  int leftMargin = params ? params->iLeftMargin : 0, rightMargin = params ? params->iRightMargin : 0;
  Layout lay{&f, dc->a.charExtra, tabChars * f.aveCharWidth, (format & DT_EXPANDTABS) != 0};
  const bool single = (format & DT_SINGLELINE) != 0;
  const bool prefix = !(format & DT_NOPREFIX);
  const bool showUnderline = prefix && !(format & DT_HIDEPREFIX);
  int lineH = f.height + ((format & DT_EXTERNALLEADING) ? f.externalLeading : 0);
  // The width between the margins, never negative, even for a rectangle turned inside out.
  int avail = std::max(0, int(rc->right - rc->left) - leftMargin - rightMargin);

  std::vector<Line> hard = HardLines(text, n, single, prefix);
  std::vector<Line> lines = DrawnLines(lay, hard, format, avail);
  Ellipses(lay, lines, format, avail, text, n, cch);

  int maxW = 0;
  for (const Line& l : lines) maxW = std::max(maxW, l.width);
  int total = int(lines.size()) * lineH;
  int top = rc->top;
  // Vertical placement applies to single line text only. In a rectangle 40 high with a line of 16,
  // DT_VCENTER puts the top at 12, and the result is 12 + 16 = 28, measured from the top of rc.
  if (single) {
    if (format & DT_VCENTER)
      top = rc->top + (int(rc->bottom - rc->top) - lineH) / 2;
    else if (format & DT_BOTTOM)
      top = rc->bottom - lineH;
  }
  if (params) params->uiLengthDrawn = UINT(n);
  int result = (single && (format & (DT_VCENTER | DT_BOTTOM))) ? top - rc->top + total : total;
  if (format & DT_CALCRECT) {
    // The rectangle keeps its left and top edges and shrinks or grows to the widest line and the
    // full height. Nothing is drawn.
    rc->right = rc->left + maxW + leftMargin + rightMargin;
    rc->bottom = rc->top + total;
    return total ? result : (n ? result : 0);
  }
  if (n == 0) return result;

  std::optional<QRegion> savedClip;
  bool clip = !(format & DT_NOCLIP);
  if (clip) {
    savedClip = dc->a.clip;
    IntersectClipRect(hdc, rc->left, rc->top, rc->right, rc->bottom);
  }
  UINT savedAlign = dc->a.align;
  // DrawTextRun() applies the DC's alignment, but x and y here are already the top left corner of
  // the line. The caller's alignment is put back after the loop.
  dc->a.align = TA_LEFT | TA_TOP;
  int y = top;
  for (const Line& l : lines) {
    int x = LineLeft(*rc, format, leftMargin, rightMargin, avail, l.width);
    if (!(format & DT_PREFIXONLY)) DrawLineText(*dc, lay, l, x, y);
    // DT_PREFIXONLY draws the underlines without the text. With DT_NOPREFIX the lines carry no
    // positions, so nothing comes of it then.
    if (showUnderline || (format & DT_PREFIXONLY)) DrawUnderlines(*dc, lay, l, x, y);
    y += lineH;
  }
  dc->a.align = savedAlign;
  if (clip) {
    dc->a.clip = savedClip;
    dc->Touch();
  }
  return result;
}

int DrawTextW(HDC hdc, LPCWSTR text, int cch, LPRECT rc, UINT format) {
  // DT_MODIFYSTRING needs a writable buffer: DrawTextW never writes.
  return DrawTextExW(hdc, const_cast<LPWSTR>(text), cch, rc, format & ~UINT(DT_MODIFYSTRING), nullptr);
}

// Draws the pieces between tabs one after another. Tab stops are measured from origin, not from x,
// so several calls for one line can share their stops. Returns the width in the low word and the
// height in the high word, each cut to 16 bits.
LONG TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR s, int n, int nTabs, const INT* tabs, int origin) {
  DcPtr dc = DcOf(hdc);
  if (!dc || (!s && n)) return 0;
  FontObj& f = FontOfDc(*dc);
  int defTab = 8 * f.aveCharWidth;
  int px = x, start = 0;
  // Takes the first listed stop beyond the position. Past the list, a single entry repeats, so
  // with one stop of 50 a position of 60 goes to 100; several entries are followed by multiples of
  // eight average characters.
  auto nextStop = [&](int pos) {
    int rel = pos - origin;
    for (int i = 0; i < nTabs && tabs; ++i)
      if (tabs[i] > rel) return origin + tabs[i];
    int step = (nTabs == 1 && tabs) ? tabs[0] : defTab;
    if (step <= 0) step = defTab;
    return origin + (rel / step + 1) * step;
  };
  // Runs one step past the last character, so the piece after the final tab is drawn as well. That
  // i == n is tested first keeps s[n] from being read.
  for (int i = 0; i <= n; ++i) {
    if (i == n || s[i] == u'\t') {
      DrawTextRun(*dc, px, y, s + start, i - start);
      px += TextWidth(f, s + start, i - start, dc->a.charExtra);
      if (i < n) px = nextStop(px);
      start = i + 1;
    }
  }
  return MAKELONG(px - x, f.height);
}

// The measuring counterpart of TabbedTextOutW(), with positions counted from 0. Its tab rules must
// be kept in step with nextStop there, or measured and drawn widths would part.
DWORD GetTabbedTextExtentW(HDC hdc, LPCWSTR s, int n, int nTabs, const INT* tabs) {
  DcPtr dc = DcOf(hdc);
  if (!dc || (!s && n)) return 0;
  FontObj& f = FontOfDc(*dc);
  int defTab = 8 * f.aveCharWidth, px = 0, start = 0;
  for (int i = 0; i <= n; ++i) {
    if (i == n || s[i] == u'\t') {
      px += TextWidth(f, s + start, i - start, dc->a.charExtra);
      if (i < n) {
        int stop = -1;
        for (int k = 0; k < nTabs && tabs; ++k)
          if (tabs[k] > px) {
            stop = tabs[k];
            break;
          }
        // Listed stops are taken only if greater than px, which makes -1 free to mean that none
        // was found.
        if (stop < 0) {
          int step = (nTabs == 1 && tabs && tabs[0] > 0) ? tabs[0] : defTab;
          stop = (px / step + 1) * step;
        }
        px = stop;
      }
      start = i + 1;
    }
  }
  return DWORD(MAKELONG(px, f.height));
}
