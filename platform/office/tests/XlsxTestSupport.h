// Reads a saved .xlsx file the plain way, apart from the project's reader:
// the archive's parts unzipped with minizip, the sheet XML searched with
// regular expressions. Cells by address: their text (shared, inline or a
// number as written), font colour and fill colour ("FFRRGGBB", empty when
// none) and number format id.
#pragma once

#include <unzip.h>

#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace xlsxtest {

// Turns a saved workbook into a map from cell address to text and style, using nothing but
// unzipping and pattern matching. Part fetches one archive member as a string and XmlText decodes
// the XML entities in it. The RawSheet constructor does the work in a fixed order: shared strings
// and style tables first, then the cells, which refer to both by index. A missing archive or part
// gives an empty string, so it shows up as empty tables or cells and not as an error. The query
// methods afterwards read only the finished map.
inline std::string Part(const std::string& zipPath, const std::string& name) {
  std::string out;
  unzFile z = unzOpen64(zipPath.c_str());
  if (!z) return out;
  if (unzLocateFile(z, name.c_str(), 0) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
    char buf[65536];
    int n;
    while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    unzCloseCurrentFile(z);
  }
  unzClose(z);
  return out;
}

inline std::string XmlText(std::string s) {
  // The ampersand must come last. "&amp;lt;" stands for the text "&lt;"; decoding the ampersand
  // first would turn it into "<".
  const std::pair<const char*, const char*> ents[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (auto [from, to] : ents)
    for (size_t p; (p = s.find(from)) != std::string::npos;) s.replace(p, std::strlen(from), to);
  return s;
}

struct RawCell {
  std::string text;  // UTF-8
  std::string font;  // "FFRRGGBB" or empty
  // Set for a solid fill with an RGB colour; other patterns leave it empty.
  std::string fill;
  std::string numFmt;  // the format code ("@" text)
  std::string horizontal;
};

// Every cell of sheet N (1-based, by the file name libxlsxwriter gives).
class RawSheet {
 public:
  RawSheet(const std::string& zipPath, int sheet = 1) {
    xml = Part(zipPath, "xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
    std::vector<std::string> strings;
    const std::string shared = Part(zipPath, "xl/sharedStrings.xml");
    const std::regex si("<si>(.*?)</si>");
    // Allows attributes on the tag, such as the one that preserves spaces.
    const std::regex t("<t[^>]*>([^<]*)</t>");
    for (auto it = std::sregex_iterator(shared.begin(), shared.end(), si); it != std::sregex_iterator(); ++it) {
      const std::string body = (*it)[1];
      std::string text;
      // One shared string may be split into several formatted runs; their texts are joined into
      // one.
      for (auto jt = std::sregex_iterator(body.begin(), body.end(), t); jt != std::sregex_iterator(); ++jt)
        text += XmlText((*jt)[1]);
      // Added even when the text is empty, because cells refer to strings by position.
      strings.push_back(text);
    }
    const std::string styles = Part(zipPath, "xl/styles.xml");
    // Returns the inside of the first element with this name. The tables are cut out first because
    // similar elements occur elsewhere in the styles: xf entries, for example, also stand in
    // cellStyleXfs, and counting those would shift the indexes.
    auto section = [&](const char* name) {
      const std::regex r(std::string("<") + name + "[^>]*>(.*?)</" + name + ">");
      std::smatch m;
      return std::regex_search(styles, m, r) ? std::string(m[1]) : std::string();
    };
    std::vector<std::string> fonts, fills;
    const std::string fs = section("fonts"), fl = section("fills"), xfs = section("cellXfs");
    // The second form, an empty font element, leaves the group unmatched and adds an empty colour,
    // so the fonts after it keep their index.
    const std::regex font("<font>(.*?)</font>|<font/>"), fill("<fill>(.*?)</fill>");
    const std::regex rgb("<(?:color|fgColor) rgb=\"([0-9A-F]{8})\"");
    for (auto it = std::sregex_iterator(fs.begin(), fs.end(), font); it != std::sregex_iterator(); ++it) {
      std::smatch m;
      const std::string body = (*it)[1];
      fonts.push_back(std::regex_search(body, m, rgb) ? std::string(m[1]) : "");
    }
    for (auto it = std::sregex_iterator(fl.begin(), fl.end(), fill); it != std::sregex_iterator(); ++it) {
      std::smatch m;
      const std::string body = (*it)[1];
      // The colour counts only for a solid pattern. The standard entries "none" and "gray125" at
      // the head of the table therefore stay empty but keep their places.
      fills.push_back(body.find("solid") != std::string::npos && std::regex_search(body, m, rgb) ? std::string(m[1])
                                                                                                 : "");
    }
    struct Xf {
      std::string numFmt, font, fill, horizontal;
    };
    // Formats 0 and 49 are built in and are not defined in the file, so they are entered here; the
    // file's own codes are added below.
    std::map<std::string, std::string> codes = {{"0", "General"}, {"49", "@"}};
    const std::regex nf("<numFmt numFmtId=\"([0-9]+)\" formatCode=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(styles.begin(), styles.end(), nf); it != std::sregex_iterator(); ++it)
      codes[(*it)[1]] = XmlText((*it)[2]);
    std::vector<Xf> xf;
    // A format is either self-closed or has a body with its alignment. Group 3 is that body, empty
    // in the first case.
    const std::regex xfre("<xf ([^>]*?)(/>|>(.*?)</xf>)");
    auto attr = [](const std::string& s, const char* name) {
      std::smatch m;
      return std::regex_search(s, m, std::regex(std::string(name) + "=\"([^\"]*)\"")) ? std::string(m[1]) : "";
    };
    for (auto it = std::sregex_iterator(xfs.begin(), xfs.end(), xfre); it != std::sregex_iterator(); ++it) {
      const std::string a = (*it)[1], body = (*it)[3];
      Xf x;
      x.numFmt = codes[attr(a, "numFmtId")];
      // The leading "0" makes a missing attribute read as 0, where stoul would throw on an empty
      // string; "3" becomes "03" and is still 3.
      const size_t fo = std::stoul("0" + attr(a, "fontId")), fi = std::stoul("0" + attr(a, "fillId"));
      // Font 0 is the workbook's default, so its colour is not reported and a cell with plain text
      // has an empty font.
      if (fo < fonts.size() && fo > 0) x.font = fonts[fo];
      if (fi < fills.size()) x.fill = fills[fi];
      x.horizontal = attr(body, "horizontal");
      xf.push_back(x);
    }
    const std::regex cell("<c r=\"([A-Z]+[0-9]+)\"([^>]*?)(/>|>(.*?)</c>)");
    const std::regex v("<v>([^<]*)</v>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), cell); it != std::sregex_iterator(); ++it) {
      RawCell c;
      const std::string a = (*it)[2], body = (*it)[4];
      std::smatch m;
      const std::string value = std::regex_search(body, m, v) ? std::string(m[1]) : "";
      // Type "s" means the value is an index into the shared strings, counted from 0. Other values
      // are kept as written, so a test can check the exact digits of a number.
      if (attr(a, "t") == "s" && !value.empty()) {
        const size_t i = std::stoul(value);
        if (i < strings.size()) c.text = strings[i];
      } else {
        c.text = XmlText(value);
      }
      const std::string s = attr(a, "s");
      // The s attribute is an index into the cell formats. A cell without it keeps its style
      // fields empty, the number format included.
      if (!s.empty() && std::stoul(s) < xf.size()) {
        const Xf& x = xf[std::stoul(s)];
        c.font = x.font;
        c.fill = x.fill;
        c.numFmt = x.numFmt;
        c.horizontal = x.horizontal;
      }
      // Cells that have a style but no value are stored too: Has is true for them while Text is
      // empty.
      cells[(*it)[1]] = c;
    }
  }
  bool Has(const std::string& at) const { return cells.count(at) != 0; }
  std::string Text(const std::string& at) const {
    auto it = cells.find(at);
    return it == cells.end() ? std::string() : it->second.text;
  }
  RawCell At(const std::string& at) const {
    auto it = cells.find(at);
    return it == cells.end() ? RawCell() : it->second;
  }
  // The highest row number with a cell that holds text.
  int LastRow() const {
    // Stays 0 when no cell has text. The whole map is searched because it is sorted as text, where
    // "A10" comes before "A2".
    int last = 0;
    for (const auto& [at, c] : cells) {
      if (c.text.empty()) continue;
      size_t i = 0;
      while (i < at.size() && at[i] >= 'A' && at[i] <= 'Z') ++i;
      // The letters are skipped and the rest is the row: "AZ12" gives 12.
      last = std::max(last, std::stoi(at.substr(i)));
    }
    return last;
  }
  // The unzipped sheet, kept for checks on markup the cells do not hold, such as column widths.
  std::string xml;
  std::map<std::string, RawCell> cells;
};

}  // namespace xlsxtest
