/*
 * Reads .xlsx workbooks into a Book of sheets, cells and styles, and writes a Book back to disk.
 * Reading goes from size checks through an in-memory zip archive and TinyXML documents to sheets,
 * with relations, shared strings and styles loaded first because each cell is resolved against
 * them as it is parsed. Writing lets libxlsxwriter make a temporary file, rewrites that file's
 * number texts into a second one, and renames the second over the target as the last step. Rows
 * and columns are counted from 1 in the model and from 0 in the writer library.
 */
#include "XlsxBook.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <tuple>

#include <tinyxml.h>
#include <unzip.h>
#include <xlsxwriter.h>
#include <zip.h>

#include "CodePage.h"
#include "FileSystem.h"
#include "XmlReader.h"

namespace xlsx {

// ---- the model ------------------------------------------------------------------------------------------------

void CellStyle::Overlay(const CellStyle& top) {
  // A field that top leaves unset keeps the value from below, so styles stack one attribute at a
  // time: a fill laid over a bold style gives a bold, filled one. An attribute can be replaced
  // this way but not cleared.
  if (top.font) font = top.font;
  if (top.fill) fill = top.fill;
  if (top.numberFormat) numberFormat = top.numberFormat;
  if (top.horizontal) horizontal = top.horizontal;
  if (top.bold) bold = top.bold;
}

// Gives styles an order so that they can be the keys of the map in Formats. The field list has to
// match the one in operator==; a field left out here would make two different styles share one
// written format.
bool CellStyle::operator<(const CellStyle& o) const {
  return std::tie(font, fill, numberFormat, horizontal, bold) <
         std::tie(o.font, o.fill, o.numberFormat, o.horizontal, o.bold);
}

bool CellStyle::operator==(const CellStyle& o) const {
  return std::tie(font, fill, numberFormat, horizontal, bold) ==
         std::tie(o.font, o.fill, o.numberFormat, o.horizontal, o.bold);
}

const Cell* Sheet::Find(long row, long column) const {
  auto it = cells.find({row, column});
  return it == cells.end() ? nullptr : &it->second;
}

// Lays the matching areas over each other in list order, so a later area wins where two set the
// same attribute, and puts the cell's own style on top. Area bounds are inclusive at both ends.
// Works for a position without a cell too, which then shows the area styles alone.
CellStyle Sheet::EffectiveStyle(long row, long column) const {
  CellStyle s;
  for (const AreaStyle& a : areas)
    if (row >= a.r1 && row <= a.r2 && column >= a.c1 && column <= a.c2) s.Overlay(a.style);
  if (const Cell* c = Find(row, column)) s.Overlay(c->style);
  return s;
}

// Gives the smallest rectangle around the cells that hold a value. With cells at (2,5) and (7,3)
// it is rows 2 to 7, columns 3 to 5. When the result is false the four outputs have not been
// written, so a caller has to test it before using them.
bool Sheet::UsedRange(long* r1, long* c1, long* r2, long* c2) const {
  bool any = false;
  for (const auto& [at, cell] : cells) {
    // A cell that carries a style but no value does not widen the range, and neither does an empty
    // text.
    if (cell.kind == Cell::Kind::Empty || (cell.kind == Cell::Kind::Text && cell.text.empty())) continue;
    // The first cell with a value sets all four bounds, which gives the min and max steps below
    // something to compare with.
    if (!any) {
      *r1 = *r2 = at.first;
      *c1 = *c2 = at.second;
      any = true;
      continue;
    }
    *r1 = std::min(*r1, at.first);
    *r2 = std::max(*r2, at.first);
    *c1 = std::min(*c1, at.second);
    *c2 = std::max(*c2, at.second);
  }
  return any;
}

// The length counts UTF-16 units, so a character outside the basic plane uses two of the 31. An
// apostrophe is refused at either end but allowed inside the name. WriteXlsxFile refuses the whole
// book when one name fails here.
bool IsValidSheetName(const std::u16string& name) {
  if (name.empty() || name.size() > 31) return false;
  if (name.front() == u'\'' || name.back() == u'\'') return false;
  for (char16_t ch : name)
    if (ch == u':' || ch == u'\\' || ch == u'/' || ch == u'?' || ch == u'*' || ch == u'[' || ch == u']' || ch < 0x20)
      return false;
  return true;
}

namespace {

// The sheet size of the xlsx format. The last column, 16384, is "XFD": 24*676 + 6*26 + 4. An area
// from row 1 to kRows is how the model marks a whole-column style, which ReadSheet makes and
// WriteSheet looks for.
constexpr long kRows = 1048576;
constexpr long kColumns = 16384;

// ---- reading: the archive ------------------------------------------------------------------------------------

struct MemoryFile {
  // Borrowed, not copied: the string must outlive the stream and stay unchanged while it is open.
  const std::string* bytes;
  uint64_t pos = 0;
};

// The callbacks from here to MemError let minizip read from a string in memory instead of a file.
// The opaque pointer is the string handed over by Archive's constructor; a mode other than plain
// reading is refused with null.
voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  return new MemoryFile{static_cast<const std::string*>(opaque)};
}
uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* f = static_cast<MemoryFile*>(stream);
  // At the end of the string nothing is left, so the read returns 0, and a request that runs past
  // the end is cut short.
  const uint64_t left = f->bytes->size() > f->pos ? f->bytes->size() - f->pos : 0;
  const uLong n = static_cast<uLong>(std::min<uint64_t>(left, size));
  if (n) std::memcpy(buf, f->bytes->data() + f->pos, n);
  f->pos += n;
  return n;
}
uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->pos; }
long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* f = static_cast<MemoryFile*>(stream);
  uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR)
    base = f->pos;
  else if (origin == ZLIB_FILEFUNC_SEEK_END)
    base = f->bytes->size();
  else if (origin != ZLIB_FILEFUNC_SEEK_SET)
    return -1;
  // The sum is unsigned, so one that overflows comes out below base and is refused. The position
  // just past the last byte is allowed, since minizip seeks to the end to learn the size; a
  // refused seek leaves the position as it was.
  const uint64_t to = base + offset;
  if (to < base || to > f->bytes->size()) return -1;
  f->pos = to;
  return 0;
}
int ZCALLBACK MemClose(voidpf, voidpf stream) {
  delete static_cast<MemoryFile*>(stream);
  return 0;
}
int ZCALLBACK MemError(voidpf, voidpf) { return 0; }

// Reads zip parts by name under two limits, one for a single part and one for the sum of all parts
// read, so that a small file cannot unpack into an unbounded amount of memory. Keeps a pointer to
// the caller's bytes, which must outlive it, and cannot be copied because it owns the minizip
// handle.
class Archive {
 public:
  // The caller's limits can tighten the fixed maximums but not raise them.
  Archive(const std::string& bytes, size_t partBytes, size_t unpackedBytes)
      : m_partBytes(std::min(partBytes, kMaxPartBytes)), m_unpackedBytes(std::min(unpackedBytes, kMaxUnpackedBytes)) {
    // The const_cast is there because the opaque pointer is a plain void*; the callbacks only read
    // through it.
    zlib_filefunc64_def io{MemOpen, MemRead,  MemWrite, MemTell,
                           MemSeek, MemClose, MemError, const_cast<std::string*>(&bytes)};
    m_zip = unzOpen2_64("", &io);
  }
  ~Archive() {
    if (m_zip) unzClose(m_zip);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  bool IsOpen() const { return m_zip != nullptr; }

  enum class Part { Ok, Missing, Corrupt, TooLarge };
  // A part by its name in the archive (no leading "/").
  Part Read(const std::string& name, std::string* out) {
    // Cleared first so that callers can reuse one buffer for part after part. After a result other
    // than Ok it may hold the beginning of the part.
    out->clear();
    if (unzLocateFile(m_zip, name.c_str(), 0) != UNZ_OK) return Part::Missing;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return Part::Corrupt;
    // Rejects by the size the archive declares, before anything is unpacked. That number is just a
    // header field, so the loop below counts the real bytes as well.
    if (info.uncompressed_size > m_partBytes || m_total + info.uncompressed_size > m_unpackedBytes)
      return Part::TooLarge;
    if (unzOpenCurrentFile(m_zip) != UNZ_OK) return Part::Corrupt;
    char buf[64 * 1024];
    Part result = Part::Ok;
    for (;;) {
      const int n = unzReadCurrentFile(m_zip, buf, sizeof buf);
      if (n < 0) {
        result = Part::Corrupt;
        break;
      }
      if (n == 0) break;
      // Counted before the test and kept after a failure, so the total grows over all reads of
      // this archive, including a second read of the same part.
      m_total += static_cast<size_t>(n);
      if (out->size() + static_cast<size_t>(n) > m_partBytes || m_total > m_unpackedBytes) {
        result = Part::TooLarge;
        break;
      }
      out->append(buf, static_cast<size_t>(n));
    }
    // The close has to happen on the failure paths too. An earlier result such as TooLarge is
    // kept, because it says more than the close error.
    if (unzCloseCurrentFile(m_zip) != UNZ_OK && result == Part::Ok) result = Part::Corrupt;  // CRC mismatch
    return result;
  }

 private:
  const size_t m_partBytes, m_unpackedBytes;
  unzFile m_zip = nullptr;
  size_t m_total = 0;  // bytes unpacked so far, over every part
};

// ---- reading: XML ------------------------------------------------------------------------------------------------

// Whitespace inside <t> texts as character references, so the parser's
// whitespace condensing leaves it as written.
std::string KeepTextWhitespace(const std::string& xml) {
  std::string out;
  out.reserve(xml.size() + xml.size() / 16);
  size_t i = 0;
  while (i < xml.size()) {
    const size_t open = xml.find("<t", i);
    if (open == std::string::npos) break;
    const size_t after = open + 2;
    // The character after "<t" tells a t element from longer names such as "<tableParts". Those
    // are copied as far as the match, and the search goes on behind it.
    if (after >= xml.size() ||
        (xml[after] != '>' && xml[after] != ' ' && xml[after] != '\t' && xml[after] != '\n' && xml[after] != '\r')) {
      out.append(xml, i, after - i);
      i = after;
      continue;
    }
    const size_t gt = xml.find('>', after);
    if (gt == std::string::npos) break;
    out.append(xml, i, gt + 1 - i);
    i = gt + 1;
    if (xml[gt - 1] == '/') continue;  // <t/>
    const size_t close = xml.find("</t>", i);
    if (close == std::string::npos) break;
    for (size_t k = i; k < close; ++k) {
      const char ch = xml[k];
      if (ch == ' ')
        out += "&#32;";
      else if (ch == '\t')
        out += "&#9;";
      else if (ch == '\n')
        out += "&#10;";
      else if (ch == '\r')
        out += "&#13;";
      else
        out += ch;
    }
    // Stops in front of "</t>", so the closing tag is copied along with the text up to the next t
    // element.
    i = close;
  }
  if (i < xml.size()) out.append(xml, i, std::string::npos);
  return out;
}

// Also fails when the document has no root element, which lets callers use RootElement() without a
// null test.
bool ParseXml(const std::string& text, TiXmlDocument& doc) {
  XmlReadBounds bounds;
  bounds.utf8Only = true;
  return ReadXmlText(doc, KeepTextWhitespace(text), TIXML_ENCODING_UTF8, bounds) == XmlReadResult::Ok &&
         doc.RootElement();
}

// The local part of an element name ("x:c" -> "c").
const char* Local(const TiXmlElement* e) {
  const char* v = e->Value();
  const char* colon = std::strrchr(v, ':');
  return colon ? colon + 1 : v;
}
bool Is(const TiXmlElement* e, const char* name) { return std::strcmp(Local(e), name) == 0; }

// Accepts a null parent and then finds nothing, so lookups can be chained without a test between
// them. Compares local names, so prefixed elements match as well.
const TiXmlElement* Child(const TiXmlElement* e, const char* name) {
  for (const TiXmlElement* c = e ? e->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
    if (Is(c, name)) return c;
  return nullptr;
}

// An absent attribute and an empty one both come back as "". An exact name wins over a prefixed
// one: asking a sheet element for "id" passes over "sheetId" and finds "r:id".
std::string Attr(const TiXmlElement* e, const char* name) {
  if (const char* v = e->Attribute(name)) return v;
  // a prefixed attribute ("r:id")
  for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
    const char* colon = std::strrchr(a->Name(), ':');
    if (colon && std::strcmp(colon + 1, name) == 0) return a->Value();
  }
  return {};
}

bool ToLong(const std::string& s, long* out) {
  // Twelve characters at most keep the sum far from overflowing a 64-bit long. On failure *out
  // keeps its old value, and callers rely on that for their defaults.
  if (s.empty() || s.size() > 12) return false;
  long v = 0;
  size_t i = 0;
  bool neg = false;
  if (s[0] == '-') {
    neg = true;
    i = 1;
  }
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  *out = neg ? -v : v;
  return true;
}

// "_x000D_" escapes of the file format, back to characters.
std::u16string Unescape(const std::u16string& s) {
  std::u16string out;
  out.reserve(s.size());
  auto hex = [](char16_t c) -> int {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
      int v = 0;
      bool ok = true;
      for (size_t k = i + 2; k < i + 6; ++k) {
        const int h = hex(s[k]);
        if (h < 0) {
          ok = false;
          break;
        }
        v = v * 16 + h;
      }
      if (ok) {
        out += static_cast<char16_t>(v);
        // Together with the loop's own step this moves past all seven characters.
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The text of a <si> or <is>: its <t>, or the <t> of each run.
std::u16string RichText(const TiXmlElement* e) {
  std::string utf8;
  for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (Is(c, "t")) {
      if (const char* t = c->GetText()) utf8 += t;
    } else if (Is(c, "r")) {
      if (const TiXmlElement* t = Child(c, "t"))
        if (const char* v = t->GetText()) utf8 += v;
    }
  }
  return Unescape(qtsys::Utf8ToWide(utf8));
}

// "FFRRGGBB" (or "RRGGBB") -> a colour value with red in the low byte.
std::optional<uint32_t> ArgbToColour(const std::string& argb) {
  if (argb.size() != 8 && argb.size() != 6) return std::nullopt;
  uint32_t v = 0;
  for (char ch : argb) {
    int h;
    if (ch >= '0' && ch <= '9')
      h = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      h = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
      h = ch - 'A' + 10;
    else
      return std::nullopt;
    v = v * 16 + static_cast<uint32_t>(h);
  }
  const uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
  return r | (g << 8) | (b << 16);
}

// Formats a workbook may refer to by number without listing them in numFmts. An id that is not
// handled here is shown as General.
std::u16string BuiltinFormat(long id) {
  switch (id) {
    case 0: return u"General";
    case 1: return u"0";
    case 2: return u"0.00";
    case 3: return u"#,##0";
    case 4: return u"#,##0.00";
    case 9: return u"0%";
    case 10: return u"0.00%";
    case 14: return u"m/d/yyyy";
    case 49: return u"@";
    default: return u"General";
  }
}

struct Styles {
  // Indexed by the style number that cells and columns carry, so the order of the file has to be
  // kept.
  std::vector<CellStyle> xfs;
};

// Collects number formats, fonts and fills first, then builds one CellStyle for each xf element by
// looking up their indexes. An index outside its list leaves that attribute unset instead of
// failing the read.
void ReadStyles(const TiXmlElement* root, Styles* out) {
  std::map<long, std::u16string> formats;
  if (const TiXmlElement* nf = Child(root, "numFmts"))
    for (const TiXmlElement* f = nf->FirstChildElement(); f; f = f->NextSiblingElement()) {
      long id = 0;
      if (Is(f, "numFmt") && ToLong(Attr(f, "numFmtId"), &id)) formats[id] = qtsys::Utf8ToWide(Attr(f, "formatCode"));
    }
  struct Font {
    std::optional<uint32_t> colour;
    bool bold = false;
  };
  std::vector<Font> fonts;
  if (const TiXmlElement* fs = Child(root, "fonts"))
    for (const TiXmlElement* f = fs->FirstChildElement(); f; f = f->NextSiblingElement()) {
      if (!Is(f, "font")) continue;
      Font font;
      if (const TiXmlElement* c = Child(f, "color")) font.colour = ArgbToColour(Attr(c, "rgb"));
      // A b element without a val attribute means bold, so only an explicit "0" or "false" turns
      // it off.
      if (const TiXmlElement* b = Child(f, "b")) font.bold = Attr(b, "val") != "0" && Attr(b, "val") != "false";
      // Added even when it has neither colour nor bold, because fontId counts positions in this
      // list. The fills below are kept the same way, with an empty entry for a fill that is not
      // solid.
      fonts.push_back(font);
    }
  std::vector<std::optional<uint32_t>> fills;
  if (const TiXmlElement* fs = Child(root, "fills"))
    for (const TiXmlElement* f = fs->FirstChildElement(); f; f = f->NextSiblingElement()) {
      if (!Is(f, "fill")) continue;
      std::optional<uint32_t> colour;
      if (const TiXmlElement* p = Child(f, "patternFill"))
        if (Attr(p, "patternType") == "solid")
          if (const TiXmlElement* c = Child(p, "fgColor")) colour = ArgbToColour(Attr(c, "rgb"));
      fills.push_back(colour);
    }
  const TiXmlElement* xfs = Child(root, "cellXfs");
  for (const TiXmlElement* x = xfs ? xfs->FirstChildElement() : nullptr; x; x = x->NextSiblingElement()) {
    if (!Is(x, "xf")) continue;
    CellStyle s;
    long id = 0;
    // Format 0 is General and stays unset, so a plain cell gets no number format of its own. A
    // format listed in the file wins over the built-in one with the same id.
    if (ToLong(Attr(x, "numFmtId"), &id) && id != 0) {
      auto it = formats.find(id);
      s.numberFormat = it != formats.end() ? it->second : BuiltinFormat(id);
    }
    // Font 0 is the workbook's default font and is left unset like format 0.
    if (ToLong(Attr(x, "fontId"), &id) && id > 0 && static_cast<size_t>(id) < fonts.size()) {
      s.font = fonts[static_cast<size_t>(id)].colour;
      if (fonts[static_cast<size_t>(id)].bold) s.bold = true;
    }
    if (ToLong(Attr(x, "fillId"), &id) && id >= 0 && static_cast<size_t>(id) < fills.size())
      s.fill = fills[static_cast<size_t>(id)];
    if (const TiXmlElement* a = Child(x, "alignment")) {
      // Formats::Get turns these same three numbers back into alignments, so the two places have
      // to change together. Other alignments are not kept.
      const std::string h = Attr(a, "horizontal");
      if (h == "center")
        s.horizontal = -4108;
      else if (h == "left")
        s.horizontal = -4131;
      else if (h == "right")
        s.horizontal = -4152;
    }
    out->xfs.push_back(s);
    // Bounds the memory a styles part can take. A cell with an index beyond the end fails the size
    // test in ReadSheet and keeps its default style.
    if (out->xfs.size() > 65536) break;
  }
}

// "AB12" -> (12, 28); false for another text or a cell outside the sheet.
bool ParseRef(const std::string& ref, long* row, long* column) {
  // Reads up to three capital letters as a number in base 26 with digits 1 to 26, then the row:
  // "AB12" gives 1*26 + 2 = 28 and 12. A fourth letter or a "$" fails the digit test. The outputs
  // are written only on success.
  size_t i = 0;
  long c = 0, r = 0;
  while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 3) c = c * 26 + (ref[i++] - 'A' + 1);
  if (i == 0 || i == ref.size()) return false;
  for (; i < ref.size(); ++i) {
    // Testing r before each further digit stops a long run of digits before it can overflow.
    if (ref[i] < '0' || ref[i] > '9' || r > kRows) return false;
    r = r * 10 + (ref[i] - '0');
  }
  if (r < 1 || r > kRows || c < 1 || c > kColumns) return false;
  *row = r;
  *column = c;
  return true;
}

// A width as stored ("20.7109375") back to the width set (20).
double StoredWidthToWidth(double stored) {
  // Stored widths include 5 pixels of padding at 7 pixels per character. For 20.7109375 the
  // product is 144.98, rounded to 145 pixels, and (145 - 5) / 7 is 20. Up to 12 pixels the scale
  // is linear instead, with 12 pixels standing for width 1. Both results are rounded to two
  // decimals.
  const double pixels = std::floor(stored * 7 + 0.5);
  if (pixels <= 12) return std::floor(pixels / 12 * 100 + 0.5) / 100;
  return std::floor((pixels - 5) / 7 * 100 + 0.5) / 100;
}

// Fills one sheet from its XML: column widths and styles first, then the cells. Shared strings and
// style numbers are replaced by their values here, so the Sheet does not depend on the tables
// afterwards. cellBudget is shared by all sheets of a workbook and counts down.
ReadResult ReadSheet(const TiXmlElement* root, const std::vector<std::u16string>& strings, const Styles& styles,
                     Sheet* sheet, size_t* cellBudget, std::string* error) {
  if (const TiXmlElement* cols = Child(root, "cols"))
    for (const TiXmlElement* c = cols->FirstChildElement(); c; c = c->NextSiblingElement()) {
      long min = 0, max = 0;
      if (!Is(c, "col") || !ToLong(Attr(c, "min"), &min) || !ToLong(Attr(c, "max"), &max)) continue;
      if (min < 1 || max < min || max > kColumns) continue;
      double width = 0;
      // Widths are stored one entry per column, so a range of 256 columns or more is not expanded.
      // The style of such a range is still kept below, as that takes a single area whatever its
      // width.
      if (Attr(c, "customWidth") == "1" && c->QueryDoubleAttribute("width", &width) == TIXML_SUCCESS && width >= 0 &&
          width < 256 && max - min < 256)
        for (long k = min; k <= max; ++k) sheet->widths[k] = StoredWidthToWidth(width);
      long s = 0;
      // Style 0 is the default and would add nothing. The area runs over all rows, which is the
      // form WriteSheet recognises as a column style.
      if (ToLong(Attr(c, "style"), &s) && s > 0 && static_cast<size_t>(s) < styles.xfs.size() &&
          sheet->areas.size() < 1024)
        sheet->areas.push_back({1, min, kRows, max, styles.xfs[static_cast<size_t>(s)]});
    }
  const TiXmlElement* data = Child(root, "sheetData");
  long lastRow = 0;
  for (const TiXmlElement* row = data ? data->FirstChildElement() : nullptr; row; row = row->NextSiblingElement()) {
    if (!Is(row, "row")) continue;
    // The r attribute is optional on rows and cells. Without it a row comes after the previous
    // row, and a cell comes one column after the previous cell.
    long r = lastRow + 1;
    const std::string rs = Attr(row, "r");
    if (!rs.empty() && (!ToLong(rs, &r) || r < 1 || r > kRows)) {
      *error = "a row outside the sheet";
      return ReadResult::Corrupt;
    }
    lastRow = r;
    long lastColumn = 0;
    for (const TiXmlElement* c = row->FirstChildElement(); c; c = c->NextSiblingElement()) {
      if (!Is(c, "c")) continue;
      long cr = r, cc = lastColumn + 1;
      const std::string ref = Attr(c, "r");
      // A cell with a reference is stored where the reference says, and the next cell without one
      // continues from that column.
      if (!ref.empty() && !ParseRef(ref, &cr, &cc)) {
        *error = "a cell reference that is not one: " + ref.substr(0, 16);
        return ReadResult::Corrupt;
      }
      // ParseRef has already checked a written reference; this catches a cell without one that
      // follows column 16384.
      if (cc > kColumns) {
        *error = "a cell outside the sheet";
        return ReadResult::Corrupt;
      }
      lastColumn = cc;
      if (*cellBudget == 0) {
        *error = "too many cells";
        return ReadResult::TooLarge;
      }
      --*cellBudget;
      Cell cell;
      long s = 0;
      if (ToLong(Attr(c, "s"), &s) && s >= 0 && static_cast<size_t>(s) < styles.xfs.size())
        cell.style = styles.xfs[static_cast<size_t>(s)];
      const std::string t = Attr(c, "t");
      const TiXmlElement* v = Child(c, "v");
      const char* vt = v ? v->GetText() : nullptr;
      // For type "s" the value is an index into the shared strings. An index that is malformed or
      // out of range makes the file corrupt, while a missing value leaves the cell without content
      // but with its style.
      if (t == "s") {
        long index = -1;
        if (vt && ToLong(vt, &index) && index >= 0 && static_cast<size_t>(index) < strings.size()) {
          cell.kind = Cell::Kind::Text;
          cell.text = strings[static_cast<size_t>(index)];
        } else if (vt) {
          *error = "a shared string that is not there";
          return ReadResult::Corrupt;
        }
      } else if (t == "inlineStr") {
        if (const TiXmlElement* is = Child(c, "is")) {
          cell.kind = Cell::Kind::Text;
          cell.text = RichText(is);
        }
      } else if (t == "str" || t == "e") {
        cell.kind = Cell::Kind::Text;
        if (vt) cell.text = Unescape(qtsys::Utf8ToWide(vt));
      } else if (t == "b") {
        if (vt) {
          cell.kind = Cell::Kind::Bool;
          cell.number = std::strcmp(vt, "0") == 0 ? 0 : 1;
        }
      } else if (vt) {
        char* end = nullptr;
        errno = 0;
        const double d = std::strtod(vt, &end);
        if (end == vt || *end != '\0' || !std::isfinite(d)) {
          *error = "a number that is not one";
          return ReadResult::Corrupt;
        }
        cell.kind = Cell::Kind::Number;
        cell.number = d;
      }
      // Of two cells with the same position the later one stays, though both have been taken off
      // the budget.
      sheet->cells[{cr, cc}] = std::move(cell);
    }
  }
  return ReadResult::Ok;
}

// "worksheets/sheet1.xml" relative to "xl/" -> "xl/worksheets/sheet1.xml".
std::string ResolveTarget(const std::string& target) {
  std::string path = target;
  if (!path.empty() && path[0] == '/')
    path = path.substr(1);
  else
    path = "xl/" + path;
  // fold "a/../b"
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= path.size()) {
    const size_t slash = path.find('/', i);
    const std::string part = path.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (slash == std::string::npos) break;
    i = slash + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Reads the workbook part, relations, shared strings, styles and then the sheets in workbook
// order. Expects *error to be empty on entry, since the tests after the optional parts use it to
// tell a failure from an absence. May leave *out partly filled on failure; ReadXlsx resets it.
ReadResult ReadXlsxParts(const std::string& bytes, Book* out, std::string* error, const ReadBounds& bounds) {
  if (bytes.size() > kMaxFileBytes) {
    *error = "the file is too large";
    return ReadResult::TooLarge;
  }
  if (bytes.size() < 4 || bytes.compare(0, 2, "PK") != 0) {
    *error = "not a workbook (no zip archive)";
    return ReadResult::NotAWorkbook;
  }
  Archive zip(bytes, bounds.partBytes, bounds.unpackedBytes);
  if (!zip.IsOpen()) {
    *error = "not a workbook (a damaged zip archive)";
    return ReadResult::NotAWorkbook;
  }
  // Returns false in two cases: an optional part is absent, with *error left empty, or the read
  // failed, with *error and *failure set. A required part that is missing means the archive is
  // some other kind of zip file, hence NotAWorkbook and not Corrupt.
  auto part = [&](const std::string& name, std::string* text, bool required, ReadResult* failure) {
    const Archive::Part p = zip.Read(name, text);
    if (p == Archive::Part::Ok) return true;
    if (p == Archive::Part::Missing && !required) return false;
    *error = (p == Archive::Part::Missing ? "a part is missing: " : "a part cannot be read: ") + name;
    *failure = p == Archive::Part::TooLarge  ? ReadResult::TooLarge
               : p == Archive::Part::Missing ? ReadResult::NotAWorkbook
                                             : ReadResult::Corrupt;
    return false;
  };
  ReadResult failure = ReadResult::Corrupt;
  std::string text;
  if (!part("xl/workbook.xml", &text, true, &failure)) return failure;
  TiXmlDocument workbook;
  if (!ParseXml(text, workbook)) {
    *error = "xl/workbook.xml is not readable XML";
    return ReadResult::Corrupt;
  }
  std::map<std::string, std::pair<std::string, std::string>> rels;  // id -> (type, target)
  // The usual places, used when the relations are absent or do not name these parts.
  std::string sharedPath = "xl/sharedStrings.xml", stylesPath = "xl/styles.xml";
  if (part("xl/_rels/workbook.xml.rels", &text, false, &failure)) {
    TiXmlDocument doc;
    if (!ParseXml(text, doc)) {
      *error = "the workbook's relations are not readable XML";
      return ReadResult::Corrupt;
    }
    for (const TiXmlElement* r = doc.RootElement()->FirstChildElement(); r; r = r->NextSiblingElement()) {
      if (!Is(r, "Relationship")) continue;
      const std::string type = Attr(r, "Type"), target = ResolveTarget(Attr(r, "Target"));
      rels[Attr(r, "Id")] = {type, target};
      // Only the end of the type is compared, because the URI in front of it differs between the
      // transitional and strict forms of the format.
      if (EndsWith(type, "/sharedStrings")) sharedPath = target;
      if (EndsWith(type, "/styles")) stylesPath = target;
    }
  } else if (!error->empty()) {
    return failure;
  }
  std::vector<std::u16string> strings;
  if (part(sharedPath, &text, false, &failure)) {
    TiXmlDocument doc;
    if (!ParseXml(text, doc)) {
      *error = "the shared strings are not readable XML";
      return ReadResult::Corrupt;
    }
    size_t total = 0;
    for (const TiXmlElement* si = doc.RootElement()->FirstChildElement(); si; si = si->NextSiblingElement()) {
      if (!Is(si, "si")) continue;
      strings.push_back(RichText(si));
      total += strings.back().size();
      // Two limits, one on the number of strings and one on their total length in UTF-16 units,
      // since either alone would still allow a very large table.
      if (strings.size() > std::min(bounds.strings, kMaxCells) || total > kMaxPartBytes) {
        *error = "too many shared strings";
        return ReadResult::TooLarge;
      }
    }
  } else if (!error->empty()) {
    return failure;
  }
  Styles styles;
  if (part(stylesPath, &text, false, &failure)) {
    TiXmlDocument doc;
    if (!ParseXml(text, doc)) {
      *error = "the styles are not readable XML";
      return ReadResult::Corrupt;
    }
    ReadStyles(doc.RootElement(), &styles);
  } else if (!error->empty()) {
    return failure;
  }
  const TiXmlElement* sheets = Child(workbook.RootElement(), "sheets");
  // One budget for the whole workbook, passed on from sheet to sheet, so spreading cells over many
  // sheets does not get round the limit.
  size_t budget = std::min(bounds.cells, kMaxCells);
  for (const TiXmlElement* s = sheets ? sheets->FirstChildElement() : nullptr; s; s = s->NextSiblingElement()) {
    if (!Is(s, "sheet")) continue;
    if (out->sheets.size() >= kMaxSheets) {
      *error = "too many sheets";
      return ReadResult::TooLarge;
    }
    Sheet sheet;
    sheet.name = qtsys::Utf8ToWide(Attr(s, "name"));
    // The fallback name counts the sheets read so far, so the first one is sheet1.xml. It is used
    // when the sheet's relation id is not among the relations.
    std::string path = "xl/worksheets/sheet" + std::to_string(out->sheets.size() + 1) + ".xml";
    auto it = rels.find(Attr(s, "id"));
    if (it != rels.end()) path = it->second.second;
    if (!part(path, &text, true, &failure)) return failure;
    TiXmlDocument doc;
    if (!ParseXml(text, doc)) {
      *error = path + " is not readable XML";
      return ReadResult::Corrupt;
    }
    const ReadResult r = ReadSheet(doc.RootElement(), strings, styles, &sheet, &budget, error);
    if (r != ReadResult::Ok) return r;
    out->sheets.push_back(std::move(sheet));
  }
  if (out->sheets.empty()) {
    *error = "the workbook has no sheet";
    return ReadResult::NotAWorkbook;
  }
  long active = 0;
  if (const TiXmlElement* views = Child(workbook.RootElement(), "bookViews"))
    if (const TiXmlElement* v = Child(views, "workbookView"))
      if (ToLong(Attr(v, "activeTab"), &active) && active >= 0 && static_cast<size_t>(active) < out->sheets.size())
        out->active = static_cast<size_t>(active);
  return ReadResult::Ok;
}

}  // namespace

ReadResult ReadXlsx(const std::string& bytes, Book* out, std::string* error, const ReadBounds& bounds) {
  *out = Book();
  // ReadXlsxParts needs this: an old message left in *error would make a missing optional part
  // look like a failed one.
  error->clear();
  const ReadResult r = ReadXlsxParts(bytes, out, error, bounds);
  if (r != ReadResult::Ok) {
    *out = Book();  // nothing half-read is handed out
    if (error->empty()) *error = "the workbook cannot be read";
  }
  return r;
}

ReadResult ReadXlsxFile(const std::string& nativePath, Book* out, std::string* error, const ReadBounds& bounds) {
  std::error_code ec;
  // Asked before reading so that an oversized file is never loaded. ReadXlsxParts checks the size
  // of the bytes again, which also covers a file that grew in between. The returns before ReadXlsx
  // leave *out as the caller passed it.
  const auto size = std::filesystem::file_size(nativePath, ec);
  if (ec) {
    *error = "the file cannot be read";
    return ReadResult::NotAWorkbook;
  }
  if (size > kMaxFileBytes) {
    *error = "the file is too large";
    return ReadResult::TooLarge;
  }
  std::string bytes;
  if (!qtsys::ReadWholeFile(nativePath, &bytes)) {
    *error = "the file cannot be read";
    return ReadResult::NotAWorkbook;
  }
  return ReadXlsx(bytes, out, error, bounds);
}

// ---- writing -------------------------------------------------------------------------------------------------

namespace {

// Swaps the model's order, red in the low byte, into the library's 0xRRGGBB: 0x996633 becomes
// 0x336699. The library takes 0 to mean that no colour is set, so black needs its own constant or
// it would be lost.
lxw_color_t ToLxw(uint32_t colour) {
  const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  const lxw_color_t c = (r << 16) | (g << 8) | b;
  return c == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : c;
}

// Hands out one library format per distinct style, so that thousands of cells alike share a single
// entry in the file. The formats belong to the workbook and are freed by workbook_close, after
// which the pointers held here must not be used.
class Formats {
 public:
  explicit Formats(lxw_workbook* wb) : m_wb(wb) {}
  lxw_format* Get(const CellStyle& s) {
    // Null is the library's way of saying no format, so a plain cell adds nothing to the styles
    // part.
    if (s.Empty()) return nullptr;
    auto it = m_formats.find(s);
    if (it != m_formats.end()) return it->second;
    lxw_format* f = workbook_add_format(m_wb);
    if (!f) return nullptr;
    if (s.font) format_set_font_color(f, ToLxw(*s.font));
    // A background colour without a pattern is written by the library as a solid fill, the kind
    // ReadStyles reads back.
    if (s.fill) format_set_bg_color(f, ToLxw(*s.fill));
    if (s.numberFormat) format_set_num_format(f, qtsys::WideToUtf8(*s.numberFormat).c_str());
    if (s.bold && *s.bold) format_set_bold(f);
    if (s.horizontal) {
      if (*s.horizontal == -4108)
        format_set_align(f, LXW_ALIGN_CENTER);
      else if (*s.horizontal == -4131)
        format_set_align(f, LXW_ALIGN_LEFT);
      else if (*s.horizontal == -4152)
        format_set_align(f, LXW_ALIGN_RIGHT);
    }
    m_formats[s] = f;
    return f;
  }

 private:
  lxw_workbook* m_wb;
  std::map<CellStyle, lxw_format*> m_formats;
};

// Keeps temporary names apart when several threads of one process write at the same time; the
// process id in the name does the same between processes.
std::atomic<unsigned> g_tempCounter{0};

// Sets the columns first, then writes the cells, each with its merged style. Stops at the first
// failure with *error set; the caller still has to close the workbook.
bool WriteSheet(const Sheet& sheet, lxw_worksheet* ws, Formats& formats, std::string* error) {
  // columns: whole-column styles and widths
  std::vector<long> edges;  // columns where the column style or width may change
  for (const AreaStyle& a : sheet.areas)
    if (a.r1 == 1 && a.r2 == kRows) {
      edges.push_back(a.c1);
      edges.push_back(a.c2 + 1);
    }
  for (const auto& [c, w] : sheet.widths) {
    edges.push_back(c);
    edges.push_back(c + 1);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  auto columnStyle = [&](long c) {
    CellStyle s;
    for (const AreaStyle& a : sheet.areas)
      if (a.r1 == 1 && a.r2 == kRows && c >= a.c1 && c <= a.c2) s.Overlay(a.style);
    return s;
  };
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    const long c1 = edges[i], c2 = std::min(edges[i + 1] - 1, kColumns);
    if (c1 < 1 || c1 > kColumns) continue;
    // The first column can speak for the whole span, because a change inside it would have made
    // another edge.
    const CellStyle s = columnStyle(c1);
    auto w = sheet.widths.find(c1);
    // A gap between two styled ranges is a span as well, but has nothing to set.
    if (s.Empty() && w == sheet.widths.end()) continue;
    const double width = w != sheet.widths.end() ? w->second : static_cast<double>(LXW_DEF_COL_WIDTH);
    if (worksheet_set_column(ws, static_cast<lxw_col_t>(c1 - 1), static_cast<lxw_col_t>(c2 - 1), width,
                             formats.Get(s)) != LXW_NO_ERROR) {
      *error = "a column cannot be set";
      return false;
    }
  }
  for (const auto& [at, cell] : sheet.cells) {
    const lxw_row_t r = static_cast<lxw_row_t>(at.first - 1);
    const lxw_col_t c = static_cast<lxw_col_t>(at.second - 1);
    // In the file a cell's format replaces that of its column and does not add to it, so the
    // merged style has to go on the cell itself. Writing cell.style alone would drop the column's
    // fill or font.
    lxw_format* f = formats.Get(sheet.EffectiveStyle(at.first, at.second));
    lxw_error e = LXW_NO_ERROR;
    switch (cell.kind) {
      case Cell::Kind::Text:
        // The library skips a blank cell that has no format, so an empty cell is written only when
        // it has a style to show.
        e = cell.text.empty() ? worksheet_write_blank(ws, r, c, f)
                              : worksheet_write_string(ws, r, c, qtsys::WideToUtf8(cell.text).c_str(), f);
        break;
      case Cell::Kind::Number: e = worksheet_write_number(ws, r, c, cell.number, f); break;
      case Cell::Kind::Bool: e = worksheet_write_boolean(ws, r, c, cell.number != 0, f); break;
      case Cell::Kind::Empty: e = worksheet_write_blank(ws, r, c, f); break;
    }
    if (e != LXW_NO_ERROR) {
      *error = std::string("a cell cannot be written: ") + lxw_strerror(e);
      return false;
    }
  }
  return true;
}

// The shortest text that reads back as the value ("9.05", where the writer's
// 16 digits give 9.050000000000001 and can miss a value that needs 17).
std::string ShortestNumber(double value) {
  // Without a precision argument to_chars gives the shortest text that reads back to the same
  // double, and it ignores the locale. Such a text has at most 24 characters, so the buffer cannot
  // run out and the error code needs no check.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// A sheet part with each number cell's value written as the model's value in
// its shortest text (the writer's own text otherwise).
std::string ShortestNumbersInSheet(const std::string& xml, const Sheet& sheet) {
  std::string out;
  out.reserve(xml.size());
  size_t at = 0;
  for (;;) {
    const size_t open = xml.find("<c r=\"", at);
    if (open == std::string::npos) break;
    const size_t refStart = open + 6;
    const size_t refEnd = xml.find('"', refStart);
    const size_t tagEnd = refEnd == std::string::npos ? refEnd : xml.find('>', refEnd);
    if (tagEnd == std::string::npos) break;
    const std::string_view tag(xml.data() + open, tagEnd - open);
    static constexpr std::string_view kValue = "<v>";
    size_t next = tagEnd + 1;
    long row = 0, column = 0;
    const Cell* cell = nullptr;
    // A t attribute marks a text or boolean cell, whose value is an index or a flag and must stay
    // as it is. A tag ending in "/" is a blank cell without a value.
    if (tag.find(" t=\"") == std::string_view::npos && tag.back() != '/' &&
        xml.compare(tagEnd + 1, kValue.size(), kValue) == 0 &&
        ParseRef(xml.substr(refStart, refEnd - refStart), &row, &column))
      cell = sheet.Find(row, column);
    const size_t valueStart = tagEnd + 1 + kValue.size();
    const size_t valueEnd = cell ? xml.find("</v>", valueStart) : std::string::npos;
    if (cell && cell->kind == Cell::Kind::Number && std::isfinite(cell->number) && valueEnd != std::string::npos) {
      // Copies up to and including "<v>". Setting next to the position of "</v>" then leaves out
      // the old digits.
      out.append(xml, at, valueStart - at);
      out += ShortestNumber(cell->number);
      next = valueEnd;
    } else {
      out.append(xml, at, next - at);
    }
    at = next;
  }
  out.append(xml, at, std::string::npos);
  return out;
}

// Rewrites the written workbook's sheet parts through ShortestNumbersInSheet
// into a new file; the other parts are copied as they are compressed.
bool WriteShortestNumbers(const std::string& from, const std::string& to, const Book& book) {
  unzFile in = unzOpen64(from.c_str());
  if (!in) return false;
  zipFile out = zipOpen64(to.c_str(), APPEND_STATUS_CREATE);
  bool ok = out != nullptr;
  for (int r = ok ? unzGoToFirstFile(in) : UNZ_END_OF_LIST_OF_FILE; ok && r == UNZ_OK; r = unzGoToNextFile(in)) {
    unz_file_info64 info{};
    char name[256];
    if (unzGetCurrentFileInfo64(in, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      ok = false;
      break;
    }
    zip_fileinfo zi{};
    zi.dosDate = info.dosDate;
    zi.internal_fa = info.internal_fa;
    zi.external_fa = info.external_fa;
    unsigned sheetNumber = 0;
    // sscanf already reports a match once the number is read, whatever follows, so the name is
    // built again and compared in full. That rules out names such as "sheet1.xml.rels" or
    // "sheet01.xml".
    const bool isSheet = std::sscanf(name, "xl/worksheets/sheet%u.xml", &sheetNumber) == 1 && sheetNumber >= 1 &&
                         sheetNumber <= book.sheets.size() &&
                         std::string(name) == "xl/worksheets/sheet" + std::to_string(sheetNumber) + ".xml";
    int method = 0, level = 0;
    // The last argument asks for raw data: 0 unpacks a sheet for editing, 1 hands over the other
    // parts still compressed, with method and level filled in for the new entry.
    if (unzOpenCurrentFile2(in, &method, &level, isSheet ? 0 : 1) != UNZ_OK) {
      ok = false;
      break;
    }
    std::string bytes;
    char buf[1 << 15];
    for (int n; (n = unzReadCurrentFile(in, buf, sizeof buf)) != 0;) {
      if (n < 0) {
        ok = false;
        break;
      }
      bytes.append(buf, static_cast<size_t>(n));
    }
    if (unzCloseCurrentFile(in) != UNZ_OK) ok = false;
    if (!ok) break;
    if (isSheet) {
      // The library numbers its sheet parts from 1 in the order the sheets were added, which is
      // the order of book.sheets.
      bytes = ShortestNumbersInSheet(bytes, book.sheets[sheetNumber - 1]);
      ok = zipOpenNewFileInZip64(out, name, &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION,
                                 bytes.size() >= 0xffffffffu) == ZIP_OK &&
           zipWriteInFileInZip(out, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
           zipCloseFileInZip(out) == ZIP_OK;
    } else {
      // copied as compressed: the sizes and check sum come from the entry
      ok = zipOpenNewFileInZip2_64(out, name, &zi, nullptr, 0, nullptr, 0, nullptr, method, level, 1,
                                   info.uncompressed_size >= 0xffffffffu) == ZIP_OK &&
           (bytes.empty() || zipWriteInFileInZip(out, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK) &&
           zipCloseFileInZipRaw64(out, info.uncompressed_size, info.crc) == ZIP_OK;
    }
  }
  // Closing writes the archive's directory, so the file is incomplete without it and a failure
  // here counts as a failed write. It is done after an earlier failure too, to release the handle.
  if (out && zipClose(out, nullptr) != ZIP_OK) ok = false;
  unzClose(in);
  return ok;
}

}  // namespace

// Checks the book and the folder before creating anything. The target is touched only by the
// rename at the end, so a failure before that leaves an existing file as it was.
WriteResult WriteXlsxFile(const Book& book, const std::string& nativePath, std::string* error) {
  error->clear();
  if (book.sheets.empty()) {
    *error = "a workbook needs a sheet";
    return WriteResult::BadBook;
  }
  std::set<std::u16string> names;
  for (const Sheet& s : book.sheets)
    if (!IsValidSheetName(s.name) || !names.insert(qtsys::FoldNameCase(s.name)).second) {
      *error = "a sheet name the workbook cannot hold";
      return WriteResult::BadBook;
    }
  const std::filesystem::path target(nativePath);
  // A bare file name has no parent path and means the current folder.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    *error = "the folder does not exist";
    return WriteResult::CannotWrite;
  }
  // Placed in the target's folder so that the rename stays on one file system and can replace the
  // target in a single step. For "a.xlsx" the name looks like ".a.xlsx.tmp123-0".
  const std::string temp = (folder / ("." + target.filename().string() + ".tmp" + std::to_string(getpid()) + "-" +
                                      std::to_string(g_tempCounter++)))
                               .string();
  const std::string tmpdir = folder.string();
  lxw_workbook_options options{};
  options.constant_memory = LXW_FALSE;
  options.tmpdir = const_cast<char*>(tmpdir.c_str());
  lxw_workbook* wb = workbook_new_opt(temp.c_str(), &options);
  if (!wb) {
    *error = "the workbook cannot be made";
    return WriteResult::CannotWrite;
  }
  Formats formats(wb);
  bool ok = true;
  for (size_t i = 0; ok && i < book.sheets.size(); ++i) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, qtsys::WideToUtf8(book.sheets[i].name).c_str());
    if (!ws) {
      *error = "a sheet cannot be added";
      ok = false;
      break;
    }
    if (i == book.active) worksheet_activate(ws);
    ok = WriteSheet(book.sheets[i], ws, formats, error);
  }
  // Called after a failure as well, because it also frees the workbook and its formats. Its own
  // error is reported only if nothing went wrong before, so the first message is kept.
  const lxw_error closed = workbook_close(wb);
  if (ok && closed != LXW_NO_ERROR) {
    *error = std::string("the workbook cannot be written: ") + lxw_strerror(closed);
    ok = false;
  }
  const std::string shortest = temp + ".n";
  if (ok && !WriteShortestNumbers(temp, shortest, book)) {
    *error = "the workbook cannot be written: its numbers cannot be rewritten";
    ok = false;
  }
  // Removed whatever the outcome: from here on only the rewritten copy matters.
  std::filesystem::remove(temp, ec);
  if (ok) {
    std::filesystem::rename(shortest, target, ec);
    if (ec) {
      *error = "the file cannot be replaced: " + ec.message();
      ok = false;
    }
  }
  if (!ok) {
    // Clears away the rewritten copy after a failed rewrite or rename. If it was never created,
    // remove does nothing.
    std::filesystem::remove(shortest, ec);
    return WriteResult::CannotWrite;
  }
  return WriteResult::Ok;
}

}  // namespace xlsx
