// Shared pieces of the owner-drawn menu tests: menu templates built in
// memory, a tool-bar strip registered as resources, and an owner window
// that routes the menu messages as the owner-drawn frames do.
#pragma once

#include "AfxWin.h"
#include "Language.h"
#include "NewMenu.h"
#include "UiPump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace menutest {

// A classic menu template: Popup(text, children) or Item(id, text); id 0
// and no text is a separator.
struct Node {
  UINT id = 0;
  std::u16string text;
  std::vector<Node> children;
  bool popup = false;
};
inline Node Item(UINT id, std::u16string text) { return Node{id, std::move(text), {}, false}; }
inline Node Separator() { return Node{0, u"", {}, false}; }
inline Node Popup(std::u16string text, std::vector<Node> children) { return Node{0, std::move(text), std::move(children), true}; }

inline void Emit(std::vector<WORD>& out, const std::vector<Node>& nodes) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Node& n = nodes[i];
    WORD option = n.popup ? WORD(MF_POPUP) : WORD(n.id == 0 && n.text.empty() ? MF_SEPARATOR : 0);
    if (i + 1 == nodes.size()) option |= WORD(MF_END);
    out.push_back(option);
    if (!n.popup) out.push_back(WORD(n.id));
    for (char16_t c : n.text) out.push_back(WORD(c));
    out.push_back(0);
    if (n.popup) Emit(out, n.children);
  }
}

// Registers the template as menu resource id of the program.
inline bool RegisterMenu(UINT id, const std::vector<Node>& top) {
  std::vector<WORD> words{0, 0};
  Emit(words, top);
  return QtRegisterResource(nullptr, RT_MENU, MAKEINTRESOURCEW(id), words.data(), DWORD(words.size() * sizeof(WORD)));
}

// A 32-bit top-down DIB of w x h filled by f(x, y).
inline HBITMAP MakeBitmap(int w, int h, const std::function<COLORREF(int, int)>& f) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* px = static_cast<DWORD*>(bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = f(x, y);
      px[y * w + x] = 0xFF000000 | (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
    }
  return bm;
}

// The colour of button n of the test strip (the rest of each cell is the
// button-face colour, which the menus take as transparent).
inline COLORREF StripColor(int n) {
  static const COLORREF colors[] = {RGB(200, 40, 40), RGB(40, 160, 60), RGB(40, 80, 200), RGB(230, 170, 20)};
  return colors[n % 4];
}

// A strip of n 16 x 15 pictures: a filled square with a face-coloured rim.
inline HBITMAP MakeStrip(int n) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  return MakeBitmap(16 * n, 15, [&](int x, int y) {
    const int cx = x % 16;
    return (cx >= 2 && cx < 14 && y >= 2 && y < 13) ? StripColor(x / 16) : face;
  });
}

// Registers bitmap and tool bar (type 241) resources of one id.
inline bool RegisterToolBar(UINT id, const std::vector<WORD>& commands) {
  int pictures = 0;
  for (WORD c : commands)
    if (c) ++pictures;
  HBITMAP strip = MakeStrip(pictures);
  const BOOL ok = QtRegisterBitmapResource(nullptr, MAKEINTRESOURCEW(id), strip);
  DeleteObject(strip);
  std::vector<WORD> data{1, 16, 15, WORD(commands.size())};
  data.insert(data.end(), commands.begin(), commands.end());
  return ok && QtRegisterResource(nullptr, MAKEINTRESOURCEW(241), MAKEINTRESOURCEW(id), data.data(),
                                  DWORD(data.size() * sizeof(WORD)));
}

// Language entries for the menus; cleared by the destructor.
struct LanguageTable {
  explicit LanguageTable(std::initializer_list<std::pair<std::u16string, std::u16string>> entries) {
    CLanguage& lang = CLanguage::GetInistance();
    lang.m_StrLanguageFile = u"Test.xml";
    for (const auto& e : entries) lang.m_mapMenu[e.first] = e.second;
  }
  ~LanguageTable() {
    CLanguage& lang = CLanguage::GetInistance();
    lang.m_mapMenu.clear();
    lang.m_StrLanguageFile.Empty();
  }
};

// The item data of a position.
inline ULONG_PTR DataAt(HMENU menu, UINT pos) {
  MENUITEMINFO mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_DATA | MIIM_FTYPE;
  GetMenuItemInfoW(menu, pos, TRUE, &mii);
  return mii.dwItemData;
}

inline UINT TypeAt(HMENU menu, UINT pos) {
  MENUITEMINFO mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_FTYPE;
  GetMenuItemInfoW(menu, pos, TRUE, &mii);
  return mii.fType;
}

// Runs the queue until it is empty.
inline void PumpMenus() { qtest::PumpMessages(200, qtest::PreTranslate::No); }

// An owner window that routes the menu messages as the owner-drawn frames
// do and runs one step per idle turn of the menu loop; the menu ends after
// the last step.
class COwnerWnd : public CWnd {
 public:
  std::vector<std::function<void(HWND)>> steps;
  size_t next = 0;
  std::vector<HWND> idleWindows;

  BOOL Create() {
    return CreateEx(0, AfxRegisterWndClass(0), u"Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 420, 320, nullptr,
                    nullptr);
  }
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    CWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    CNewMenu::OnInitMenuPopup(m_hWnd, pPopupMenu, nIndex, bSysMenu);
  }
  LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
    if (DYNAMIC_DOWNCAST(CNewMenu, pMenu)) return CNewMenu::FindKeyboardShortcut(nChar, nFlags, pMenu);
    return CWnd::OnMenuChar(nChar, nFlags, pMenu);
  }
  void OnEnterIdle(UINT nWhy, CWnd* pWho) {
    if (nWhy != MSGF_MENU) return;
    HWND popup = pWho ? pWho->GetSafeHwnd() : nullptr;
    idleWindows.push_back(popup);
    if (next < steps.size()) steps[next++](popup);
    if (next >= steps.size()) ::EndMenu();
  }
  DECLARE_MESSAGE_MAP()
};

// Draws record pos of a menu (CNewMenu or BCMenu) into a w x h DIB, filled
// with magenta first, at rc with the state.
struct MenuCanvas {
  int w, h;
  HBITMAP bmp;
  CDC dc;
  HGDIOBJ old;
  MenuCanvas(int width, int height) : w(width), h(height) {
    bmp = MakeBitmap(w, h, [](int, int) { return RGB(255, 0, 255); });
    dc.CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bmp);
  }
  ~MenuCanvas() {
    SelectObject(dc, old);
    DeleteObject(bmp);
  }
  COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
  template <class Menu>
  void Draw(Menu& menu, int pos, CRect rc, UINT state) {
    auto* rec = menu.m_ItemDataList[pos];
    DRAWITEMSTRUCT dis{ODT_MENU, 0, UINT(rec->m_nCommandId), ODA_DRAWENTIRE, state,
                       reinterpret_cast<HWND>(menu.m_hMenu), dc.GetSafeHdc(), rc, reinterpret_cast<ULONG_PTR>(rec)};
    menu.DrawItem(&dis);
  }
};

// The width of s in the system's menu font.
inline int MenuTextWidth(const CString& s) {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  CFont f;
  f.CreateFontIndirect(&ncm.lfMenuFont);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* old = dc.SelectObject(&f);
  const int w = dc.GetTextExtent(s).cx;
  dc.SelectObject(old);
  return w;
}

// The size a menu (CNewMenu or BCMenu) gives record pos when measured.
template <class Menu>
SIZE Measure(Menu& menu, int pos) {
  auto* rec = menu.m_ItemDataList[pos];
  MEASUREITEMSTRUCT mis{ODT_MENU, 0, UINT(rec->m_nCommandId), 0, 0, reinterpret_cast<ULONG_PTR>(rec)};
  menu.MeasureItem(&mis);
  return SIZE{LONG(mis.itemWidth), LONG(mis.itemHeight)};
}

}  // namespace menutest
