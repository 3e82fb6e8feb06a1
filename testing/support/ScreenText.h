// What a window shows, read as a user reads it: the texts drawn into it with
// their places (screen or client pixels), from the platform layer's records
// (TextRecord.h; in-process, ReadScreenText in ScreenTextWindow.h) or from the
// terminal's window-tree file (the tour). Helpers find a figure beside its
// label, the rows of a grid by its headers, a chart title's "NAME:value"
// pairs, and parse the terminal's number forms.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qtest {

struct T_ScreenItem {
  std::string text;  // UTF-8
  int left = 0, top = 0, right = 0, bottom = 0;
  int height = 0;  // the font's cell height
  uint32_t color = 0;  // the text colour (0x00bbggrr)
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
};

// A grid read by its header row: the cells of each row below it by column.
struct T_ScreenGrid {
  std::vector<std::string> headers;
  std::vector<std::vector<std::string>> rows;  // one cell a header ("" none drawn there)
  // The cell of a row under a header ("" none).
  std::string Cell(size_t row, const std::string& header) const;
  // A column's cells, top to bottom.
  std::vector<std::string> Column(const std::string& header) const;
};

class ScreenText {
 public:
  ScreenText() = default;
  explicit ScreenText(std::vector<T_ScreenItem> items);

  const std::vector<T_ScreenItem>& Items() const { return m_items; }
  bool Empty() const { return m_items.empty(); }
  // The first item whose text is `text` (whole) or contains it.
  const T_ScreenItem* Find(std::string_view text) const;
  const T_ScreenItem* FindContaining(std::string_view text) const;
  // The items inside a box (by their centres).
  ScreenText Within(int left, int top, int right, int bottom) const;

  // The figure beside a label as a user pairs them: the nearest text right of
  // it on its line, or the label's own text after it ("最新 2.55", "最新:2.55").
  std::optional<std::string> RightOf(std::string_view label) const;
  // The text drawn apart right of the label on its line (its colour too).
  const T_ScreenItem* ItemRightOf(std::string_view label) const;
  // The nearest text below the label that shares its columns.
  std::optional<std::string> Below(std::string_view label) const;

  // The lines of texts (by their vertical centres), each left to right.
  std::vector<std::vector<const T_ScreenItem*>> Lines() const;
  // One line's texts joined by spaces.
  static std::string Joined(const std::vector<const T_ScreenItem*>& line);
  // The grid whose header line holds all of `headers` (others on that line
  // become columns too): each later line's texts go to the column whose span
  // (halfway to its neighbours' centres) holds their centre.
  std::optional<T_ScreenGrid> Grid(const std::vector<std::string>& headers) const;
  // The "NAME:value" pairs of the lines (a chart's title: "MA5:2.55 MA10:2.60",
  // name and value drawn as one text or two).
  std::map<std::string, std::string> TitlePairs() const;

  // All texts, one line each (for failure messages).
  std::string Dump() const;

 private:
  const T_ScreenItem* NearestRightOf(const T_ScreenItem& label) const;
  std::vector<T_ScreenItem> m_items;
};

// A figure as the terminal writes it: "2.55", "+0.05", "-1.20%", "3.4万",
// "1.2亿", "1,234", a unit after it ("手", "股", "元"); none for "-", "--",
// "—" or text that is not a figure. Percent figures stay in percent.
std::optional<double> ParseFigure(std::string_view s);

// Whether a shown figure agrees with a truth to the figure's own shown
// precision (2.55 agrees with 2.5549; 3.4万 with 34012; 577.9 with 577.85f, a
// single-precision half), widened by `slack` (absolute: the truth's own noise,
// which the shown rounding adds to).
bool FigureAgrees(std::string_view shown, double truth, double slack = 0);

}  // namespace qtest
