// The frame's windows written to a file for a test that drives the program
// from outside: every 200 ms, when the file named by QTERM_WINDOW_TREE is set
// and what it would hold has changed. Off without the variable. Lines
// (screen rectangles as left top right bottom, texts last):
//   type <id> <class>                      a view type of the registry
//   menu <group> <id> <sub> <text>         an item of the caption menus
//   caption <id> <l t r b> <text>          a caption button
//   clock <l t r b> <text>                 the caption's clock where it is drawn, and its text
//   top <hwnd> <class> <l t r b> <text>    a shown top-level window of the program (or a
//                                          titled dialog inside the frame)
//   item <hwnd> <id> <l t r b> <text>      a button of a shown caption pull-down
//   popup <hwnd> <pos> <id> <sub> <l t r b> <text>
//                                          an item of a shown pop-up menu (sub: 1
//                                          when it opens a pop-up of its own; id 0
//                                          for a separator or a pop-up)
//   view <id> <class> <active> <front> <l t r b>
//                                          a shown view (front: in the frame's
//                                          active child frame, or in another window)
//   title <text>                           a title line of the view before it (charts,
//                                          top region first)
//   tab <index> <current> <l t r b> <text> a tab of the view before it (a container's
//                                          cells)
//   strip <index> <current> <l t r b> <text>
//                                          a tab of a strip of the view's own (a ranking's
//                                          boards: the shown one current)
//   label <hwnd> <text>                    a text of a shown window other than the frame
//   bar <hwnd> <class> <l t r b> <text>    the window the frame's container bar shows
//   asked <token>                          the last token a test wrote to the file's ".ask"
//                                          beside it: the tree was described a tick after the
//                                          ask was seen (the input that came before it taken)
// With the drawn texts recorded (QTERM_TEXT_RECORD=1, TextRecord.h), also
//   text <l t r b> <height> <text>         a text the view before it shows, children's too
//   drawn <hwnd> <l t r b> <height> <text> a text a top-level window (the frame: its own
//                                          only) or the bar's window shows
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AfxString.h"
#include "DlgPullDown.h"
#include "FaceScheme.h"
#include "GuiTabWnd.h"
#include "IoViewBase.h"
#include "IoViewContainer.h"
#include "IoViewTypes.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "MyControlBar.h"
#include "NewMenu.h"
#include "TextRecord.h"

namespace {

std::filesystem::path g_file;
std::string g_last;
// a test's ask for a tree described after what it did: seen at one tick, answered at the next
std::string g_asked, g_askSeen;

std::string Text(const CString& s) {
  std::string t = qtstr::ToUtf8(s);
  for (char& c : t)
    if (c == '\n' || c == '\r') c = ' ';
  return t;
}

std::string ClassOf(HWND h) {
  if (CWnd* w = CWnd::FromHandlePermanent(h)) return w->GetRuntimeClass()->m_lpszClassName;
  char16_t name[128] = {};
  ::GetClassNameW(h, reinterpret_cast<LPWSTR>(name), 127);
  return name[0] ? Text(CString(name)) : "-";
}

// A window's text, of a window without an object of the program's too (a message box).
CString TextOf(HWND h) {
  const int n = ::GetWindowTextLengthW(h);
  if (n <= 0) return CString();
  std::u16string text(static_cast<size_t>(n) + 1, u'\0');
  const int got = ::GetWindowTextW(h, reinterpret_cast<LPWSTR>(text.data()), n + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return CString(text.c_str());
}

std::string Box(const CRect& r) {
  std::ostringstream o;
  o << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom;
  return o.str();
}

// The items of a shown pop-up menu window, with their screen rectangles.
void DescribePopupMenu(std::ostringstream& o, HWND h) {
  HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(h, MN_GETHMENU, 0, 0));
  if (!menu) return;
  const int n = ::GetMenuItemCount(menu);
  for (int pos = 0; pos < n; ++pos) {
    CRect r;
    if (!::GetMenuItemRect(nullptr, menu, static_cast<UINT>(pos), &r)) continue;
    char16_t buffer[256] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(pos), reinterpret_cast<LPWSTR>(buffer), 255, MF_BYPOSITION);
    CString text(buffer);
    // an owner-drawn item keeps its text in its menu's record
    if (text.IsEmpty())
      if (auto* drawn = DYNAMIC_DOWNCAST(CNewMenu, CMenu::FromHandlePermanent(menu))) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_DATA;
        if (::GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &info))
          if (CNewMenuItemData* record = drawn->CheckMenuItemData(info.dwItemData)) text = record->m_strText;
      }
    if (const int tab = text.Find(u'\t'); tab >= 0) text = text.Left(tab);
    const bool sub = ::GetSubMenu(menu, pos) != nullptr;
    const UINT id = sub ? 0 : ::GetMenuItemID(menu, pos);
    o << "popup " << reinterpret_cast<uintptr_t>(h) << ' ' << pos << ' ' << (id == static_cast<UINT>(-1) ? 0 : id)
      << ' ' << (sub ? 1 : 0) << ' ' << Box(r) << ' ' << Text(text) << '\n';
  }
}

// The texts a window shows as drawn, in screen rectangles.
void DescribeDrawnTexts(std::ostringstream& o, HWND h, bool children, const char* kind, bool withHwnd) {
  if (!QtDrawnTextRecording()) return;
  for (const QtDrawnText& t : QtDrawnTexts(h, children)) {
    if (t.text.empty()) continue;
    o << kind << ' ';
    if (withHwnd) o << reinterpret_cast<uintptr_t>(h) << ' ';
    o << Box(CRect(t.screen)) << ' ' << t.height << ' ' << Text(CString(t.text.c_str())) << '\n';
  }
}

BOOL CALLBACK AddTop(HWND h, LPARAM p) {
  if (::IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
  return TRUE;
}

BOOL CALLBACK AddChild(HWND h, LPARAM p) {
  reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
  return TRUE;
}

void CALLBACK WriteTree(HWND, UINT, UINT_PTR, DWORD) {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  if (!frame || !frame->m_hWnd) return;
  if (!g_askSeen.empty()) g_asked = g_askSeen, g_askSeen.clear();
  const std::filesystem::path ask = g_file.string() + ".ask";
  std::error_code askEc;
  if (std::filesystem::exists(ask, askEc)) {
    std::ifstream in(ask, std::ios::binary);
    std::getline(in, g_askSeen);
    in.close();
    std::filesystem::remove(ask, askEc);
    if (g_askSeen.empty()) g_askSeen = "-";
  }
  std::string tree = frame->DescribeWindowTree();
  if (!g_asked.empty()) tree += "asked " + g_asked + '\n';
  if (tree == g_last) return;
  const std::filesystem::path part = g_file.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << tree;
    if (!out) return;
  }
  std::error_code ec;
  std::filesystem::rename(part, g_file, ec);
  if (!ec) g_last = tree;
}

}  // namespace

std::string CMainFrame::DescribeWindowTree() {
  std::ostringstream o;
  for (const T_IoViewObject& row : g_aIoViewTypes)
    o << "type " << row.m_nID << ' ' << (row.m_pRuntimeClass ? row.m_pRuntimeClass->m_lpszClassName : "-") << '\n';
  for (const auto& [group, items] : m_mapMenuGroups)
    for (const T_MenuItem& item : items)
      o << "menu " << group << ' ' << item.m_iCommandId << ' ' << GetSubMenuGroup(item.m_iCommandId) << ' '
        << Text(item.m_StrSimple) << '\n';
  CRect window;
  GetWindowRect(&window);
  for (auto& [id, button] : m_mapCaptionButtons) {
    CRect r = button.GetRect();
    r.OffsetRect(window.left, window.top);
    o << "caption " << id << ' ' << Box(r) << ' ' << Text(button.GetCaption()) << '\n';
  }
  if (!m_rcClock.IsRectEmpty()) {
    CRect r = m_rcClock;
    r.OffsetRect(window.left, window.top);
    o << "clock " << Box(r) << ' ' << Text(m_strClock) << '\n';
  }
  std::vector<HWND> tops;
  ::EnumThreadWindows(::GetCurrentThreadId(), AddTop, reinterpret_cast<LPARAM>(&tops));
  // a titled dialog placed inside the frame (今日vcm关注) shows as a window too
  std::vector<HWND> inside;
  ::EnumChildWindows(m_hWnd, AddChild, reinterpret_cast<LPARAM>(&inside));
  for (HWND h : inside)
    if (auto* d = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(h));
        d && ::IsWindowVisible(h) && ::GetParent(h) == m_hWnd && d->GetWindowTextLength() > 0)
      tops.push_back(h);
  for (HWND h : tops) {
    CRect r;
    ::GetWindowRect(h, &r);
    const CString title = TextOf(h);
    auto* pull = dynamic_cast<CDlgPullDown*>(CWnd::FromHandlePermanent(h));
    o << "top " << reinterpret_cast<uintptr_t>(h) << ' ' << (pull ? "CDlgPullDown" : ClassOf(h)) << ' ' << Box(r) << ' '
      << Text(title) << '\n';
    if (pull)
      for (CNCButton& b : pull->GetButtons()) {
        CRect br = b.GetRect();
        pull->ClientToScreen(&br);
        o << "item " << reinterpret_cast<uintptr_t>(h) << ' ' << b.GetControlId() << ' ' << Box(br) << ' '
          << Text(b.GetCaption()) << '\n';
      }
    if (ClassOf(h) == "#32768") DescribePopupMenu(o, h);
    DescribeDrawnTexts(o, h, h != m_hWnd, "drawn", true);
  }
  // the views of the frame and of the program's other windows
  CIoViewBase* active = GetActiveIoView();
  CMPIChildFrame* front = GetActiveChildFrame();
  for (HWND top : tops) {
    std::vector<HWND> children;
    ::EnumChildWindows(top, AddChild, reinterpret_cast<LPARAM>(&children));
    int labels = 0;
    for (HWND h : children) {
      if (!::IsWindowVisible(h)) continue;
      CWnd* wnd = CWnd::FromHandlePermanent(h);
      auto* view = dynamic_cast<CIoViewBase*>(wnd);
      if (!view) {
        // a dialog's texts say what it is
        CString text;
        if (top != m_hWnd && labels < 12 && (text = TextOf(h), !text.IsEmpty()))
          o << "label " << reinterpret_cast<uintptr_t>(top) << ' ' << Text(text) << '\n', ++labels;
        continue;
      }
      const T_IoViewObject* row = CFaceScheme::FindIoViewObjectByRuntimeClass(view->GetRuntimeClass());
      CRect r;
      view->GetWindowRect(&r);
      const bool inFront = top != m_hWnd || !view->GetParentChildFrame() || view->GetParentChildFrame() == front;
      o << "view " << (row ? row->m_nID : 0) << ' ' << view->GetRuntimeClass()->m_lpszClassName << ' '
        << (view == active ? 1 : 0) << ' ' << (inFront ? 1 : 0) << ' ' << Box(r) << '\n';
      CStringArray titles;
      view->GetTitleTexts(titles);
      for (INT_PTR t = 0; t < titles.GetSize(); ++t) o << "title " << Text(titles[t]) << '\n';
      DescribeDrawnTexts(o, h, true, "text", false);
      auto tabs = [&o](const char* kind, CGuiTabWnd& strip) {
        for (int t = 0; t < strip.GetCount(); ++t) {
          CRect tr;
          if (!strip.GetTabRect(tr, t)) continue;
          strip.ClientToScreen(&tr);
          o << kind << ' ' << t << ' ' << (t == strip.GetCurtab() ? 1 : 0) << ' ' << Box(tr) << ' '
            << Text(strip.GetTabsTitle(t)) << '\n';
        }
      };
      if (auto* container = dynamic_cast<vframe::CIoViewContainer*>(view)) {
        if (container->GetTabStrip().m_hWnd && container->GetTabStrip().IsWindowVisible())
          tabs("tab", container->GetTabStrip());
      } else {
        // the view's own strips: its direct children
        for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
          if (auto* strip = dynamic_cast<CGuiTabWnd*>(CWnd::FromHandlePermanent(c)); strip && ::IsWindowVisible(c))
            tabs("strip", *strip);
      }
    }
  }
  // a panel docked in the container bar (the diary, the trading panels)
  if (CMyContainerBar* bar = GetContainerBar(); bar && bar->m_hWnd && bar->IsWindowVisible())
    if (CWnd* w = bar->GetCurWin(); w && w->m_hWnd && w->IsWindowVisible()) {
      CRect r;
      w->GetWindowRect(&r);
      CString title;
      w->GetWindowText(title);
      o << "bar " << reinterpret_cast<uintptr_t>(w->m_hWnd) << ' ' << w->GetRuntimeClass()->m_lpszClassName << ' '
        << Box(r) << ' ' << Text(title) << '\n';
      DescribeDrawnTexts(o, w->m_hWnd, true, "drawn", true);
    }
  return o.str();
}

void CMainFrame::StartWindowTreeDump() {
  const char* file = std::getenv("QTERM_WINDOW_TREE");
  if (!file || !*file) return;
  g_file = file;
  ::SetTimer(nullptr, 0, 200, WriteTree);
}
