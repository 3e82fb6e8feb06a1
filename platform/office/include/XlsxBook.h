// A workbook as the .xlsx files hold it: sheets of cells (a text, a number or
// a truth value, with a number format, a font colour, a fill colour, a bold
// flag and a horizontal alignment), column widths and the active sheet. Read
// from a file's bytes with minizip and TinyXML, within bounds; written with
// libxlsxwriter to a temporary file that then replaces the target.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xlsx {

// Each field is set or not; a set field of a later layer wins.
struct CellStyle {
  std::optional<uint32_t> font;  // colour value: red in the low byte
  std::optional<uint32_t> fill;
  std::optional<std::u16string> numberFormat;  // "@" is text
  std::optional<int> horizontal;               // -4108 centre, -4131 left, -4152 right
  std::optional<bool> bold;

  bool Empty() const { return !font && !fill && !numberFormat && !horizontal && !bold; }
  void Overlay(const CellStyle& top);
  bool operator<(const CellStyle& o) const;
  bool operator==(const CellStyle& o) const;
};

struct Cell {
  enum class Kind { Empty, Text, Number, Bool };
  Kind kind = Kind::Empty;
  std::u16string text;
  double number = 0;  // also the truth value (0 or 1)
  CellStyle style;
};

// A style laid over a rectangle too large to keep per cell (whole columns,
// the whole sheet); rows and columns from 1, both ends included.
struct AreaStyle {
  long r1 = 1, c1 = 1, r2 = 1, c2 = 1;
  CellStyle style;
};

struct Sheet {
  std::u16string name;
  std::map<std::pair<long, long>, Cell> cells;  // (row, column) from 1
  std::map<long, double> widths;                // column -> width in characters
  std::vector<AreaStyle> areas;

  const Cell* Find(long row, long column) const;
  // The areas' styles under the cell's own.
  CellStyle EffectiveStyle(long row, long column) const;
  // Rows and columns of the cells that hold a value; false when none does.
  bool UsedRange(long* r1, long* c1, long* r2, long* c2) const;
};

struct Book {
  std::vector<Sheet> sheets;
  size_t active = 0;
};

// Bounds of the reader: past them it refuses.
inline constexpr size_t kMaxFileBytes = 256u << 20;
inline constexpr size_t kMaxPartBytes = 64u << 20;       // one part, unpacked
inline constexpr size_t kMaxUnpackedBytes = 256u << 20;  // all parts read, unpacked
inline constexpr size_t kMaxSheets = 1024;
inline constexpr size_t kMaxCells = 4u << 20;  // over all sheets

// Bounds a caller that can use less gives the reader (each at most the
// reader's own above).
struct ReadBounds {
  size_t partBytes = kMaxPartBytes;
  size_t unpackedBytes = kMaxUnpackedBytes;
  size_t cells = kMaxCells;    // over all sheets
  size_t strings = kMaxCells;  // shared strings
};

enum class ReadResult { Ok, NotAWorkbook, Corrupt, TooLarge };
// The workbook in the bytes of an .xlsx file; on failure `error` says why.
// Thread safe: a worker may read while the UI thread goes on.
ReadResult ReadXlsx(const std::string& bytes, Book* out, std::string* error, const ReadBounds& bounds = {});
ReadResult ReadXlsxFile(const std::string& nativePath, Book* out, std::string* error,
                        const ReadBounds& bounds = {});

enum class WriteResult { Ok, BadBook, CannotWrite };
// Writes the workbook to a temporary file beside `nativePath` and renames it
// into place; on failure the old file is left whole and `error` says why.
WriteResult WriteXlsxFile(const Book& book, const std::string& nativePath, std::string* error);

// Whether a sheet name is one the spreadsheet program accepts.
bool IsValidSheetName(const std::u16string& name);

}  // namespace xlsx
