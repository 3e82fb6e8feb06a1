/*
 * Turns a flat list of drawn texts with pixel boxes into answers about labels, lines, grids and
 * title pairs, from geometry and UTF-8 text alone. Lines groups the items by height, and the grid,
 * title and dump readers build on it; the label lookups scan the items directly. Item pointers
 * handed out point into the object's own vector, so they last only as long as that ScreenText. The
 * figure functions at the end stand apart and work on any string.
 */
#include "ScreenText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace qtest {

namespace {

// Strips blanks from both ends by whole characters: the ideographic space is three bytes in UTF-8
// and has to go as one piece. The result is a view into the argument's bytes and must not outlive
// them.
std::string_view Trim(std::string_view s) {
  auto space = [](std::string_view t, size_t i) -> size_t {
    if (t.compare(i, 1, " ") == 0 || t.compare(i, 1, "\t") == 0) return 1;
    if (t.compare(i, 3, "\u3000") == 0) return 3;  // ideographic space
    return 0;
  };
  while (!s.empty()) {
    size_t n = space(s, 0);
    if (!n) break;
    s.remove_prefix(n);
  }
  while (!s.empty()) {
    if (s.back() == ' ' || s.back() == '\t') {
      s.remove_suffix(1);
    } else if (s.size() >= 3 && s.substr(s.size() - 3) == "\u3000") {
      s.remove_suffix(3);
    } else {
      break;
    }
  }
  return s;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// A label's own text after the label: "最新:2.55" -> "2.55".
std::optional<std::string> AfterLabel(std::string_view text, std::string_view label) {
  // A label with nothing after it, or only a colon, gives none, which lets RightOf go on to the
  // separately drawn text.
  if (!StartsWith(text, label)) return std::nullopt;
  std::string_view rest = Trim(text.substr(label.size()));
  if (StartsWith(rest, ":")) rest = Trim(rest.substr(1));
  if (StartsWith(rest, "\uff1a")) rest = Trim(rest.substr(3));  // full-width colon
  if (rest.empty()) return std::nullopt;
  return std::string(rest);
}

// Whether a label item is the label (whole, or with a colon after it).
bool IsLabel(std::string_view text, std::string_view label) {
  text = Trim(text);
  if (text == label) return true;
  if (!StartsWith(text, label)) return false;
  std::string_view rest = Trim(text.substr(label.size()));
  return rest == ":" || rest == "\uff1a";
}

bool SameLine(const T_ScreenItem& a, const T_ScreenItem& b) {
  // Centres may differ by half the shorter text's height, and by at least 3 pixels: two 16-pixel
  // texts share a line up to 8 pixels apart.
  const int tol = std::max(3, std::min(a.bottom - a.top, b.bottom - b.top) / 2);
  return std::abs(a.CentreY() - b.CentreY()) <= tol;
}

}  // namespace

ScreenText::ScreenText(std::vector<T_ScreenItem> items) : m_items(std::move(items)) {}

const T_ScreenItem* ScreenText::Find(std::string_view text) const {
  // A whole match anywhere wins over an earlier partial one: with "最新价" before "最新", asking for
  // "最新" gives the second item.
  for (const T_ScreenItem& i : m_items)
    if (Trim(i.text) == text) return &i;
  return FindContaining(text);
}

const T_ScreenItem* ScreenText::FindContaining(std::string_view text) const {
  for (const T_ScreenItem& i : m_items)
    if (i.text.find(text) != std::string::npos) return &i;
  return nullptr;
}

ScreenText ScreenText::Within(int left, int top, int right, int bottom) const {
  std::vector<T_ScreenItem> in;
  // Right and bottom edges are exclusive, so boxes that adjoin never both take the same item.
  for (const T_ScreenItem& i : m_items)
    if (i.CentreX() >= left && i.CentreX() < right && i.CentreY() >= top && i.CentreY() < bottom) in.push_back(i);
  return ScreenText(std::move(in));
}

std::optional<std::string> ScreenText::RightOf(std::string_view label) const {
  for (const T_ScreenItem& l : m_items) {
    if (auto own = AfterLabel(Trim(l.text), label); own && !IsLabel(l.text, label)) return own;
    if (!IsLabel(l.text, label)) continue;
    // A label with nothing to its right does not end the search; a later item with the same label
    // may still answer.
    if (const T_ScreenItem* best = NearestRightOf(l)) return std::string(Trim(best->text));
  }
  return std::nullopt;
}

const T_ScreenItem* ScreenText::ItemRightOf(std::string_view label) const {
  for (const T_ScreenItem& l : m_items)
    if (IsLabel(l.text, label))
      if (const T_ScreenItem* best = NearestRightOf(l)) return best;
  return nullptr;
}

const T_ScreenItem* ScreenText::NearestRightOf(const T_ScreenItem& l) const {
  const T_ScreenItem* best = nullptr;
  for (const T_ScreenItem& i : m_items) {
    // Boxes may overlap by 2 pixels: for a label ending at 100, a text starting at 98 still
    // counts. Blank texts are skipped so that they can't win as the nearest.
    if (&i == &l || i.left < l.right - 2 || !SameLine(l, i) || Trim(i.text).empty()) continue;
    if (!best || i.left < best->left) best = &i;
  }
  return best;
}

std::optional<std::string> ScreenText::Below(std::string_view label) const {
  for (const T_ScreenItem& l : m_items) {
    if (!IsLabel(l.text, label)) continue;
    const T_ScreenItem* best = nullptr;
    for (const T_ScreenItem& i : m_items) {
      // Sharing columns means that the horizontal spans overlap; boxes that only touch at an edge
      // do not count.
      if (&i == &l || i.top < l.bottom - 2 || i.right <= l.left || i.left >= l.right || Trim(i.text).empty()) continue;
      if (!best || i.top < best->top) best = &i;
    }
    if (best) return std::string(Trim(best->text));
  }
  return std::nullopt;
}

std::vector<std::vector<const T_ScreenItem*>> ScreenText::Lines() const {
  std::vector<const T_ScreenItem*> all;
  for (const T_ScreenItem& i : m_items) all.push_back(&i);
  std::stable_sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->CentreY() < b->CentreY(); });
  std::vector<std::vector<const T_ScreenItem*>> lines;
  for (const T_ScreenItem* i : all) {
    // Each item is compared with the line's first, topmost one and not with the last added, so a
    // run of slightly lower texts can't chain separate lines into one. The sort by centre above is
    // what makes this single pass enough.
    if (lines.empty() || !SameLine(*lines.back().front(), *i)) lines.emplace_back();
    lines.back().push_back(i);
  }
  for (auto& line : lines)
    std::stable_sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->left < b->left; });
  return lines;
}

std::string ScreenText::Joined(const std::vector<const T_ScreenItem*>& line) {
  std::string out;
  for (const T_ScreenItem* i : line) {
    if (!out.empty()) out += ' ';
    out += Trim(i->text);
  }
  return out;
}

std::optional<T_ScreenGrid> ScreenText::Grid(const std::vector<std::string>& headers) const {
  auto lines = Lines();
  for (size_t h = 0; h < lines.size(); ++h) {
    const auto& head = lines[h];
    // Headers must match whole trimmed texts, in any order, and the first line holding them all is
    // taken. An empty list matches the first line.
    bool all = std::all_of(headers.begin(), headers.end(), [&](const std::string& want) {
      return std::any_of(head.begin(), head.end(), [&](auto* i) { return Trim(i->text) == want; });
    });
    if (!all) continue;
    T_ScreenGrid g;
    std::vector<int> centres;
    for (const T_ScreenItem* i : head) {
      g.headers.emplace_back(Trim(i->text));
      centres.push_back(i->CentreX());
    }
    // Column borders lie halfway between header centres. With centres 50, 150 and 250, x = 99
    // falls in the first column, 100 in the second, and anything from 200 on in the last.
    auto column = [&](int x) {
      for (size_t c = 0; c + 1 < centres.size(); ++c)
        if (x < (centres[c] + centres[c + 1]) / 2) return c;
      return centres.size() - 1;
    };
    // Every line below the header becomes a row, down to the last item, so text under the grid is
    // read as rows too unless Within has cut it off first.
    for (size_t r = h + 1; r < lines.size(); ++r) {
      std::vector<std::string> row(centres.size());
      for (const T_ScreenItem* i : lines[r]) {
        std::string& cell = row[column(i->CentreX())];
        if (!cell.empty()) cell += ' ';
        cell += Trim(i->text);
      }
      g.rows.push_back(std::move(row));
    }
    return g;
  }
  return std::nullopt;
}

std::string T_ScreenGrid::Cell(size_t row, const std::string& header) const {
  // A row out of range and an unknown header both read as "", like an empty cell. If a header
  // occurs twice, the leftmost column answers.
  if (row >= rows.size()) return "";
  for (size_t c = 0; c < headers.size(); ++c)
    if (headers[c] == header) return rows[row][c];
  return "";
}

std::vector<std::string> T_ScreenGrid::Column(const std::string& header) const {
  std::vector<std::string> out;
  for (size_t r = 0; r < rows.size(); ++r) out.push_back(Cell(r, header));
  return out;
}

std::map<std::string, std::string> ScreenText::TitlePairs() const {
  std::map<std::string, std::string> out;
  for (const auto& line : Lines()) {
    std::string s = Joined(line);
    // full-width colons as plain ones
    for (size_t p; (p = s.find("\uff1a")) != std::string::npos;) s.replace(p, 3, ":");
    size_t pos = 0;
    // Each colon is worked outwards: back to a space for the name, forward for the value. In "MA5:
    // 2.55MA10: 2.60" the first colon reads "2.55MA10" and, as a colon follows, cuts it to "2.55";
    // the second goes back to "2.55MA10" and skips the figure, leaving "MA10" with "2.60".
    while ((pos = s.find(':', pos)) != std::string::npos) {
      size_t b = pos;
      while (b > 0 && s[b - 1] != ' ') --b;
      // a name glued to the value before it ("2.55MA10:") starts after the figure
      while (b < pos && (std::isdigit(static_cast<unsigned char>(s[b])) || s[b] == '.' || s[b] == '-' ||
                         s[b] == '+' || s[b] == '%'))
        ++b;
      std::string name = s.substr(b, pos - b);
      size_t v = pos + 1;
      while (v < s.size() && s[v] == ' ') ++v;
      size_t e = v;
      while (e < s.size() && s[e] != ' ' && s[e] != ':') ++e;
      std::string value = s.substr(v, e - v);
      if (e < s.size() && s[e] == ':') {
        // the next name glued on: keep the figure only
        size_t f = 0;
        while (f < value.size() && (std::isdigit(static_cast<unsigned char>(value[f])) || value[f] == '.' ||
                                    value[f] == '-' || value[f] == '+' || value[f] == '%'))
          ++f;
        if (f) value.resize(f);
      }
      // The first value of a name is kept; later pairs with the same name are ignored.
      if (!name.empty() && !value.empty() && !out.count(name)) out[name] = value;
      pos = pos + 1;
    }
  }
  return out;
}

std::string ScreenText::Dump() const {
  std::ostringstream o;
  for (const auto& line : Lines()) o << "  [" << line.front()->CentreY() << "] " << Joined(line) << '\n';
  return o.str();
}

std::optional<double> ParseFigure(std::string_view s) {
  s = Trim(s);
  if (s.empty() || s == "-" || s == "--" || s == "\u2014" || s == "\u2014\u2014") return std::nullopt;
  double mult = 1;
  // Counting units go first because they stand outside the multiplier: "3.4万手" becomes "3.4万",
  // then 3.4 times 10,000.
  for (std::string_view unit : {"手", "股", "元", "张", "笔"})
    if (EndsWith(s, unit)) s.remove_suffix(unit.size());
  // Tested before the single characters, since "万亿" also ends in "亿" and would leave a "万" behind
  // that fails to parse. Each character is three bytes.
  if (EndsWith(s, "万亿")) {
    mult = 1e12;
    s.remove_suffix(6);
  } else if (EndsWith(s, "万")) {
    mult = 1e4;
    s.remove_suffix(3);
  } else if (EndsWith(s, "亿")) {
    mult = 1e8;
    s.remove_suffix(3);
  } else if (EndsWith(s, "%")) {
    s.remove_suffix(1);
  }
  std::string digits;
  for (char c : s)
    if (c != ',') digits += c;
  if (digits.empty()) return std::nullopt;
  if (digits[0] == '+') digits.erase(0, 1);
  // The first character is checked because strtod would also take words such as "inf" or "nan".
  if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '-' || digits[0] == '.'))
    return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(digits.c_str(), &end);
  // The whole text must be consumed, so a figure with other text after it gives none instead of
  // its leading number.
  if (end != digits.c_str() + digits.size()) return std::nullopt;
  return v * mult;
}

bool FigureAgrees(std::string_view shown, double truth, double slack) {
  auto v = ParseFigure(shown);
  if (!v) return false;
  std::string_view s = Trim(shown);
  // ParseFigure returns only the scaled value, so the multiplier is found again here to scale the
  // rounding allowance. Searching anywhere in the text still finds it when a unit follows.
  double mult = 1;
  if (s.find("万亿") != std::string_view::npos)
    mult = 1e12;
  else if (s.find("万") != std::string_view::npos)
    mult = 1e4;
  else if (s.find("亿") != std::string_view::npos)
    mult = 1e8;
  // The shown decimals set the allowance: "3.4万" has one, so half a step is 0.05 times 10,000, or
  // 500. A truth of 34012 is 12 away and agrees; 34501 does not.
  int decimals = 0;
  if (size_t dot = s.find('.'); dot != std::string_view::npos)
    for (size_t i = dot + 1; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) ++decimals;
  // (a truth the servers held in single precision lies within its epsilon of its figure: 577.85f,
  // shown rounded to 577.9, is 577.84998)
  const double half = 0.5 * std::pow(10.0, -decimals) * mult + std::abs(truth) * 1.2e-7;
  // a truth off by its own slack, rounded to the shown digits: both apart at once
  return std::abs(*v - truth) <= half * (1 + 1e-9) + 1e-9 + slack;
}

}  // namespace qtest
