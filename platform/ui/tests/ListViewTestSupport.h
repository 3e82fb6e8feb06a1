// Helpers for the list view and header tests: a parent that keeps a copy of
// every WM_NOTIFY it gets (the records live only during the call) and may
// answer some of them, and a report list filled with invented rows.
#pragma once

#include "ControlTestSupport.h"
#include "ListView.h"

#include <functional>
#include <map>

namespace lvtest {

using namespace ctltest;

struct Note {
  UINT code = 0;
  int item = -1;
  int sub = 0;
  UINT oldState = 0, newState = 0, changed = 0;
  std::u16string text;
  bool hasText = false;
  int from = -1, to = -1;  // LVN_ODCACHEHINT
  int cxy = -1;            // HDN_ with a width
  HWND from_hwnd = nullptr;
};

struct NotifyLog {
  std::vector<Note> notes;
  // answers by code; the default answer is 0
  std::map<UINT, std::function<LRESULT(NMHDR*)>> answer;

  std::vector<Note> Of(UINT code) const {
    std::vector<Note> out;
    for (auto& n : notes)
      if (n.code == code) out.push_back(n);
    return out;
  }
  int Count(UINT code) const { return static_cast<int>(Of(code).size()); }
  void Clear() { notes.clear(); }

  LRESULT Take(NMHDR* nm) {
    Note n;
    n.code = nm->code;
    n.from_hwnd = nm->hwndFrom;
    switch (nm->code) {
      case LVN_ITEMCHANGING:
      case LVN_ITEMCHANGED:
      case LVN_INSERTITEM:
      case LVN_DELETEITEM:
      case LVN_DELETEALLITEMS:
      case LVN_COLUMNCLICK:
      case LVN_BEGINDRAG:
      case LVN_BEGINRDRAG: {
        auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
        n.item = lv->iItem;
        n.sub = lv->iSubItem;
        n.oldState = lv->uOldState;
        n.newState = lv->uNewState;
        n.changed = lv->uChanged;
        break;
      }
      case NM_CLICK:
      case NM_DBLCLK:
      case NM_RCLICK:
      case LVN_ITEMACTIVATE:
        if (nm->hwndFrom && GetParent(nm->hwndFrom) && std::u16string(u"SysHeader32") != ClassOf(nm->hwndFrom)) {
          auto* ia = reinterpret_cast<NMITEMACTIVATE*>(nm);
          n.item = ia->iItem;
          n.sub = ia->iSubItem;
        }
        break;
      case LVN_GETDISPINFOW:
      case LVN_BEGINLABELEDITW:
      case LVN_ENDLABELEDITW: {
        auto* di = reinterpret_cast<NMLVDISPINFOW*>(nm);
        n.item = di->item.iItem;
        n.sub = di->item.iSubItem;
        n.changed = di->item.mask;
        if (nm->code == LVN_ENDLABELEDITW && di->item.pszText) {
          n.text = di->item.pszText;
          n.hasText = true;
        }
        break;
      }
      case LVN_ODCACHEHINT: {
        auto* ch = reinterpret_cast<NMLVCACHEHINT*>(nm);
        n.from = ch->iFrom;
        n.to = ch->iTo;
        break;
      }
      case HDN_BEGINTRACK:
      case HDN_TRACK:
      case HDN_ENDTRACK:
      case HDN_ITEMCHANGING:
      case HDN_ITEMCHANGED:
      case HDN_ITEMCLICK:
      case HDN_DIVIDERDBLCLICK:
      case HDN_ENDDRAG: {
        auto* hn = reinterpret_cast<NMHEADERW*>(nm);
        n.item = hn->iItem;
        if (hn->pitem && (hn->pitem->mask & HDI_WIDTH)) n.cxy = hn->pitem->cxy;
        if (hn->pitem && (hn->pitem->mask & HDI_ORDER)) n.to = hn->pitem->iOrder;
        break;
      }
      default:
        break;
    }
    notes.push_back(n);
    auto it = answer.find(nm->code);
    return it == answer.end() ? 0 : it->second(nm);
  }

  static std::u16string ClassOf(HWND h) {
    WCHAR buf[64] = {0};
    GetClassNameW(h, buf, 64);
    return buf;
  }

  // Makes `parent` record its WM_NOTIFY into this log.
  void Watch(HWND parent) {
    Recorder::Get().handlers[parent] = [this](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
      if (m != WM_NOTIFY || !l) return false;
      *r = Take(reinterpret_cast<NMHDR*>(l));
      return true;
    };
  }
};

inline void AddColumn(HWND lv, int col, LPCWSTR text, int cx, int fmt = LVCFMT_LEFT) {
  LVCOLUMNW c{};
  c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  c.pszText = const_cast<LPWSTR>(text);
  c.cx = cx;
  c.fmt = fmt;
  SendMessageW(lv, LVM_INSERTCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&c));
}

inline int AddRow(HWND lv, int at, const std::vector<std::u16string>& cells, LPARAM param = 0) {
  LVITEMW it{};
  it.mask = LVIF_TEXT | LVIF_PARAM;
  it.iItem = at;
  it.pszText = const_cast<LPWSTR>(cells[0].c_str());
  it.lParam = param;
  int i = static_cast<int>(SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)));
  for (size_t c = 1; c < cells.size(); ++c) {
    LVITEMW s{};
    s.iSubItem = static_cast<int>(c);
    s.pszText = const_cast<LPWSTR>(cells[c].c_str());
    SendMessageW(lv, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&s));
  }
  return i;
}

inline std::u16string Text(HWND lv, int i, int sub = 0) {
  WCHAR buf[256] = {0};
  LVITEMW it{};
  it.iSubItem = sub;
  it.pszText = buf;
  it.cchTextMax = 256;
  SendMessageW(lv, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
  return buf;
}

inline std::vector<std::u16string> Labels(HWND lv) {
  std::vector<std::u16string> out;
  int n = static_cast<int>(SendMessageW(lv, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) out.push_back(Text(lv, i));
  return out;
}

inline UINT State(HWND lv, int i, UINT mask = 0xFFFF) {
  return static_cast<UINT>(SendMessageW(lv, LVM_GETITEMSTATE, static_cast<WPARAM>(i), static_cast<LPARAM>(mask)));
}

inline BOOL SetState(HWND lv, int i, UINT state, UINT mask) {
  LVITEMW it{};
  it.state = state;
  it.stateMask = mask;
  return static_cast<BOOL>(SendMessageW(lv, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it)));
}

inline std::u16string EditText(HWND e) {
  WCHAR buf[256] = {0};
  GetWindowTextW(e, buf, 256);
  return buf;
}

inline int LvTextWidthOf(HWND lv, LPCWSTR s) {
  return static_cast<int>(SendMessageW(lv, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(s)));
}

inline RECT ItemRect(HWND lv, int i, int code = LVIR_BOUNDS) {
  RECT r{code, 0, 0, 0};
  SendMessageW(lv, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
  return r;
}

inline void Press(HWND h, UINT down, UINT up, int x, int y) {
  POINT p = ScreenPoint(h, x, y);
  QtInjectMouse(h, WM_MOUSEMOVE, p);
  QtInjectMouse(h, down, p);
  QtInjectMouse(h, up, p);
}

}  // namespace lvtest
