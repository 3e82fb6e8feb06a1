// The rich edit's document model.
#include "RichText.h"

#include <algorithm>

namespace qtui::rich {

// Stores text as parallel arrays, with one format index per character, and keeps the paragraph
// marks' positions in a sorted list. There is one paragraph format more than there are marks,
// because the text after the last mark is a paragraph too, even when empty; each editing method
// must keep these lists in step. Character formats are shared through a table filled by Intern.
// Replace is the general edit and merges another Document, while Slice cuts out a self-contained
// one, so a slice can be put back later by Replace.
Document::Document() {
  Intern(CharFormat{});
  paras_.emplace_back();
}

// Equal formats share one index, so runs can be compared by number. Entries are only added, which
// keeps indexes already handed out valid.
int Document::Intern(const CharFormat& f) {
  auto it = index_.find(f);
  if (it != index_.end()) return it->second;
  int i = static_cast<int>(table_.size());
  table_.push_back(f);
  index_.emplace(f, i);
  return i;
}

// With marks at 2 and 5, position 2 is in paragraph 0, position 3 in paragraph 1 and position 6 in
// paragraph 2.
int Document::ParagraphOf(int pos) const {
  // marks before pos; a mark belongs to the paragraph it ends
  return static_cast<int>(std::lower_bound(marks_.begin(), marks_.end(), pos) - marks_.begin());
}

int Document::ParagraphStart(int para) const {
  if (para <= 0) return 0;
  if (para > static_cast<int>(marks_.size())) return Length();
  return marks_[static_cast<size_t>(para - 1)] + 1;
}

// Gives the position of the paragraph's own mark, which is not counted as its text. The last
// paragraph has no mark and ends with the document.
int Document::ParagraphEnd(int para) const {
  if (para < 0) return 0;
  if (para >= static_cast<int>(marks_.size())) return Length();
  return marks_[static_cast<size_t>(para)];
}

// A mark has to go through AppendMark, or the lists of marks and paragraph formats would fall out
// of step.
void Document::Append(char16_t c, int formatIndex) {
  if (c == kParaMark) {
    AppendMark(paras_.back(), formatIndex);
    return;
  }
  text_.push_back(c);
  fmt_.push_back(formatIndex);
}

// The format goes to the paragraph being closed and is handed on to the one that opens after it.
void Document::AppendMark(const ParaFormat& pf, int formatIndex) {
  // Taken before the text grows, so the length is the index the mark is about to get.
  marks_.push_back(Length());
  text_.push_back(kParaMark);
  fmt_.push_back(formatIndex);
  paras_.back() = pf;
  paras_.push_back(pf);
}

// Does nothing unless the last character is a mark. The empty paragraph behind it goes with it.
void Document::DropFinalMark() {
  if (marks_.empty() || marks_.back() != Length() - 1) return;
  text_.pop_back();
  fmt_.pop_back();
  marks_.pop_back();
  paras_.pop_back();
}

// Both paragraph numbers are taken from the old marks, so they must be found before anything is
// changed. For "ab", a mark and "cd", replacing [1, 4) by "x", a mark and "y" gives paragraphs 0
// and 1; the old mark goes and the new one lands at 1 + 1 = 2.
void Document::Replace(int a, int b, const Document& frag, bool takeLastPara) {
  int n = Length();
  a = std::clamp(a, 0, n);
  b = std::clamp(b, a, n);
  int pa = ParagraphOf(a), pb = ParagraphOf(b);
  // formats and pictures of the fragment, in this document's table
  std::vector<int> map(frag.table_.size(), 0);
  // Formats that share a picture in the fragment go on sharing it: it is copied once per call.
  std::map<int, int> pics;
  for (size_t i = 0; i < frag.table_.size(); ++i) {
    CharFormat f = frag.table_[i];
    if (f.picture >= 0) {
      if (f.picture < static_cast<int>(frag.pictures.size())) {
        auto it = pics.find(f.picture);
        if (it == pics.end()) {
          pictures.push_back(frag.pictures[static_cast<size_t>(f.picture)]);
          it = pics.emplace(f.picture, static_cast<int>(pictures.size()) - 1).first;
        }
        f.picture = it->second;
      } else {
        f.picture = -1;
      }
    }
    map[i] = Intern(f);
  }
  int delta = frag.Length() - (b - a);
  text_.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), frag.text_);
  std::vector<int> ins(frag.fmt_.size());
  for (size_t i = 0; i < ins.size(); ++i) ins[i] = map[static_cast<size_t>(frag.fmt_[i])];
  fmt_.erase(fmt_.begin() + a, fmt_.begin() + b);
  fmt_.insert(fmt_.begin() + a, ins.begin(), ins.end());
  // marks: those before a stay, those in [a, b) go, the fragment's come, the rest shift
  std::vector<int> fresh;
  fresh.reserve(frag.marks_.size());
  for (int m : frag.marks_) fresh.push_back(m + a);
  auto first = marks_.begin() + pa;  // first mark at or after a
  auto last = marks_.begin() + pb;   // first mark at or after b
  // Copied out first, since the erase below invalidates the iterators.
  std::vector<int> tail(last, marks_.end());
  for (int& m : tail) m += delta;
  marks_.erase(first, marks_.end());
  marks_.insert(marks_.end(), fresh.begin(), fresh.end());
  marks_.insert(marks_.end(), tail.begin(), tail.end());
  // paragraphs pa..pb become the fragment's marked ones and then pb's own
  ParaFormat keep = takeLastPara ? frag.paras_.back() : paras_[static_cast<size_t>(pb)];
  // The fragment's last format is left out here; that place is taken by the kept one, so the count
  // stays at marks plus one.
  std::vector<ParaFormat> mid(frag.paras_.begin(), frag.paras_.end() - 1);
  mid.push_back(keep);
  paras_.erase(paras_.begin() + pa, paras_.begin() + pb + 1);
  paras_.insert(paras_.begin() + pa, mid.begin(), mid.end());
}

void Document::Replace(int a, int b, std::u16string_view text, int formatIndex) {
  CharFormat f = table_[static_cast<size_t>(std::clamp(formatIndex, 0, FormatCount() - 1))];
  // Text put in beside a picture must not inherit its picture index.
  f.picture = -1;
  Document frag = FromText(text, f);
  if (ParagraphCount() > 0) {
    // new paragraphs take the format of the one they split
    int pa = ParagraphOf(std::clamp(a, 0, Length()));
    for (auto& p : frag.paras_) p = paras_[static_cast<size_t>(pa)];
  }
  Replace(a, b, frag);
}

// Copies only the formats and pictures that the range uses, renumbered in order of first use.
Document Document::Slice(int a, int b) const {
  int n = Length();
  a = std::clamp(a, 0, n);
  b = std::clamp(b, a, n);
  Document out;
  // Drops the default format that the constructor put in.
  out.table_.clear();
  out.index_.clear();
  std::map<int, int> map, pics;
  out.text_.assign(text_, static_cast<size_t>(a), static_cast<size_t>(b - a));
  out.fmt_.reserve(static_cast<size_t>(b - a));
  for (int i = a; i < b; ++i) {
    int f = fmt_[static_cast<size_t>(i)];
    auto it = map.find(f);
    if (it == map.end()) {
      CharFormat cf = table_[static_cast<size_t>(f)];
      if (cf.picture >= 0 && cf.picture < static_cast<int>(pictures.size())) {
        auto p = pics.find(cf.picture);
        if (p == pics.end()) {
          out.pictures.push_back(pictures[static_cast<size_t>(cf.picture)]);
          p = pics.emplace(cf.picture, static_cast<int>(out.pictures.size()) - 1).first;
        }
        cf.picture = p->second;
      }
      it = map.emplace(f, out.Intern(cf)).first;
    }
    out.fmt_.push_back(it->second);
  }
  // An empty slice still needs one entry, because other methods index the table; it takes the
  // format found at a.
  if (out.table_.empty()) out.Intern(a < n ? table_[static_cast<size_t>(fmt_[static_cast<size_t>(a)])] : CharFormat{});
  int pa = ParagraphOf(a), pb = ParagraphOf(b);
  out.paras_.assign(paras_.begin() + pa, paras_.begin() + pb + 1);
  for (int i = pa; i < pb; ++i) out.marks_.push_back(marks_[static_cast<size_t>(i)] - a);
  return out;
}

// A carriage return, a line feed and the two together each make one mark.
Document FromText(std::u16string_view text, const CharFormat& f) {
  Document d;
  int fi = d.Intern(f);
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      d.Append(kParaMark, fi);
    } else if (c == u'\n') {
      d.Append(kParaMark, fi);
    } else {
      d.Append(c, fi);
    }
  }
  return d;
}

std::u16string TextOf(const Document& doc, int a, int b, bool crlf) {
  int n = doc.Length();
  a = std::clamp(a, 0, n);
  b = std::clamp(b, a, n);
  std::u16string out;
  out.reserve(static_cast<size_t>(b - a));
  const auto& t = doc.Text();
  for (int i = a; i < b; ++i) {
    char16_t c = t[static_cast<size_t>(i)];
    out.push_back(c);
    if (c == kParaMark && crlf) out.push_back(u'\n');
  }
  return out;
}

}  // namespace qtui::rich
