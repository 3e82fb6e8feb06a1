/*
 * Rebuilds a window tree from a text dump with one record per line and answers lookups on it. The
 * first word of a line picks the list it goes to, while tab, strip and text lines attach to the
 * last view read, so the order of lines matters. Lookups scan the lists in file order and most
 * hand out pointers into them, which another Read invalidates. AskFresh leaves a token beside the
 * dump, and an answering dump names it in `asked`.
 */
#include "WindowTree.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "TempInstall.h"

namespace e2e {

namespace {

// The numbers before a text are read with >>, which leaves the separating space behind. Just that
// one is dropped, so spaces that belong to the text survive.
std::string Rest(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  return rest;
}

std::istream& operator>>(std::istream& in, T_Box& b) {
  in >> b.left >> b.top >> b.right >> b.bottom;
  return in;
}

}  // namespace

// The old tree is cleared before the file is looked for, so after a false return for a missing
// file the tree is empty. Unknown kinds are skipped.
bool WindowTree::Read(const std::filesystem::path& file) {
  *this = WindowTree{};
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;
  std::istringstream lines(qtest::ReadFile(file));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "type") {
      T_Type t;
      in >> t.id >> t.cls;
      types.push_back(t);
    } else if (kind == "menu") {
      T_Menu m;
      in >> m.group >> m.id >> m.sub;
      m.text = Rest(in);
      menus.push_back(m);
    } else if (kind == "caption") {
      T_Caption c;
      in >> c.id >> c.box;
      c.text = Rest(in);
      captions.push_back(c);
    } else if (kind == "clock") {
      T_Box b;
      in >> b;
      clock = Rest(in);
    } else if (kind == "top" || kind == "bar") {
      T_Top t;
      in >> t.hwnd >> t.cls >> t.box;
      t.text = Rest(in);
      (kind == "top" ? tops : bars).push_back(t);
    } else if (kind == "item") {
      T_Item i;
      in >> i.hwnd >> i.id >> i.box;
      i.text = Rest(in);
      items.push_back(i);
    } else if (kind == "popup") {
      T_Popup p;
      int sub = 0;
      in >> p.hwnd >> p.pos >> p.id >> sub >> p.box;
      p.sub = sub != 0;
      p.text = Rest(in);
      popups.push_back(p);
    } else if (kind == "view") {
      T_View v;
      int active = 0, front = 0;
      in >> v.id >> v.cls >> active >> front >> v.box;
      v.active = active != 0, v.front = front != 0;
      views.push_back(v);
    } else if ((kind == "tab" || kind == "strip") && !views.empty()) {
      // Such a line before the first view has no owner and is ignored.
      T_Tab t;
      int current = 0;
      in >> t.index >> current >> t.box;
      t.current = current != 0;
      t.text = Rest(in);
      (kind == "tab" ? views.back().tabs : views.back().strip).push_back(t);
    } else if (kind == "text" && !views.empty()) {
      T_Text t;
      in >> t.box >> t.height;
      t.text = Rest(in);
      views.back().texts.push_back(t);
    } else if (kind == "drawn") {
      unsigned long hwnd = 0;
      T_Text t;
      in >> hwnd >> t.box >> t.height;
      t.text = Rest(in);
      drawn.emplace_back(hwnd, t);
    } else if (kind == "asked") {
      asked = Rest(in);
    } else if (kind == "label") {
      unsigned long hwnd = 0;
      in >> hwnd;
      labels.emplace_back(hwnd, Rest(in));
    }
  }
  // A dump without any type line counts as not read, even if other lists were filled.
  return !types.empty();
}

std::string WindowTree::AskFresh(const std::filesystem::path& file) {
  // Process id and counter together keep tokens apart, between calls as well as between test
  // processes: process 4321 asks "4321-1", then "4321-2".
  static std::atomic<unsigned> asks{0};
  const std::string token = std::to_string(::getpid()) + "-" + std::to_string(++asks);
  const std::filesystem::path ask = file.string() + ".ask", part = file.string() + ".ask.part";
  {
    // The inner block closes the file, and so flushes it, before the rename. A reader of the .ask
    // name therefore meets the whole token, not a part of it.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << token << '\n';
  }
  std::error_code ec;
  std::filesystem::rename(part, ask, ec);
  return token;
}

const WindowTree::T_Menu* WindowTree::Menu(int command) const {
  for (const T_Menu& m : menus)
    if (m.id == command) return &m;
  return nullptr;
}

const WindowTree::T_Caption* WindowTree::Caption(int id) const {
  for (const T_Caption& c : captions)
    if (c.id == id) return &c;
  return nullptr;
}

const WindowTree::T_Item* WindowTree::Item(int command) const {
  for (const T_Item& i : items)
    if (i.id == command) return &i;
  return nullptr;
}

const WindowTree::T_Popup* WindowTree::Popup(int id, const std::string& text) const {
  // A nonzero id decides alone, and the text is then not looked at.
  for (const T_Popup& p : popups)
    if (id ? p.id == id : p.text == text) return &p;
  return nullptr;
}

std::vector<const WindowTree::T_Top*> WindowTree::Dialogs() const& {
  std::vector<const T_Top*> out;
  // Very small windows are left out along with the named classes.
  for (const T_Top& t : tops)
    if (t.cls != "CMainFrame" && t.cls != "CDlgPullDown" && t.cls != "#32768" && t.box.Width() > 40 && t.box.Height() > 30)
      out.push_back(&t);
  return out;
}

std::vector<const WindowTree::T_View*> WindowTree::FrontViews(int type) const& {
  // a class may show two types (新闻资讯 and 网页): the views of the type's class
  std::string cls;
  // A type missing from the registry leaves `cls` empty, and then only the view's own id can
  // match.
  for (const T_Type& t : types)
    if (t.id == type) cls = t.cls;
  std::vector<const T_View*> out;
  for (const T_View& v : views)
    if ((v.id == type || (!cls.empty() && v.cls == cls)) && v.front && v.box.Width() > 20 && v.box.Height() > 20)
      out.push_back(&v);
  return out;
}

std::string WindowTree::Labels(unsigned long hwnd) const {
  std::string out;
  for (const auto& [owner, text] : labels)
    if (owner == hwnd) out += (out.empty() ? "" : " / ") + text;
  return out;
}

std::vector<WindowTree::T_Text> WindowTree::Drawn(unsigned long hwnd) const {
  std::vector<T_Text> out;
  for (const auto& [owner, text] : drawn)
    if (owner == hwnd) out.push_back(text);
  return out;
}

qtest::ScreenText WindowTree::Screen(const std::vector<T_Text>& texts) {
  std::vector<qtest::T_ScreenItem> items;
  for (const T_Text& t : texts)
    items.push_back(qtest::T_ScreenItem{t.text, t.box.left, t.box.top, t.box.right, t.box.bottom, t.height});
  return qtest::ScreenText(std::move(items));
}

}  // namespace e2e
