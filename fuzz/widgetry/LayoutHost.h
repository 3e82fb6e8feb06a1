// The child frame the layout fuzz targets build pages in: it answers the
// tab-split window's requests, makes a small view for "QintorView" and a
// splitter tree for "DualSplitWnd" (read as the terminal's frame reads it,
// nested at most kMaxSplitDepth deep).
#pragma once

#include "BiSplitterWnd.h"
#include "TabSplitWnd.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace fuzzlayout {

constexpr int kMaxSplitDepth = 32;

// TinyXML reads nesting by recursion: documents deeper than this are left to
// the shared reader's own limit and skipped here.
inline bool ShallowEnough(const char* text, size_t size, int limit = 2000) {
  int depth = 0;
  for (size_t i = 0; i + 1 < size; ++i) {
    if (text[i] != '<') continue;
    if (text[i + 1] == '/')
      --depth;
    else if (++depth > limit)
      return false;
  }
  return true;
}

class CView0 : public CView {
 public:
  void OnDraw(CDC*) override {}

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == UM_TSW_ISVIEW) return 1;
    if (m == UM_TSW_VIEWXML) {
      auto* text = new char16_t[16];
      std::memcpy(text, u"<QintorView/>\n", 15 * sizeof(char16_t));
      return reinterpret_cast<LRESULT>(text);
    }
    return CView::WindowProc(m, w, l);
  }
};

inline CWnd* MakeView(CWnd* parent, int id) {
  auto* v = new CView0;
  CCreateContext ctx;
  if (!v->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, static_cast<UINT>(id), &ctx))
    return nullptr;
  return v;
}

inline CBiSplitterWnd* MakeSplitter(TiXmlElement* e, CWnd* parent, int id, int depth) {
  if (!e || depth > kMaxSplitDepth || std::string(e->Value()) != CBiSplitterWnd::GetXmlElementValue()) return nullptr;
  int isH = 1, right = 0, top = 0, drag = 1, first = 0;
  double scale = 50;
  e->QueryIntAttribute(CBiSplitterWnd::GetXmlElmAttrBiSplitIsH(), &isH);
  e->QueryDoubleAttribute(CBiSplitterWnd::GetXmlElmAttrBiSplitScale(), &scale);
  e->QueryIntAttribute(CBiSplitterWnd::GetXmlElmAttrBiSplitRightRect(), &right);
  e->QueryIntAttribute(CBiSplitterWnd::GetXmlElmAttrBiSplitTopRect(), &top);
  e->QueryIntAttribute(CBiSplitterWnd::GetXmlElmAttrBiSplitCanDrag(), &drag);
  e->QueryIntAttribute(CBiSplitterWnd::GetXmlElmAttrBiSplitShowFirst(), &first);
  auto* split = new CBiSplitterWnd;
  split->SetAutoDelete(TRUE);
  split->SetSplitterParam(right != 0, top != 0, drag != 0);
  if (!split->Create(parent, isH ? 0x12 : 0x11, static_cast<UINT>(id))) {
    delete split;
    return nullptr;
  }
  split->CreatePane(0, right ? CBiSplitterWnd::kRightStrip : CBiSplitterWnd::kLookFlat, u"1", nullptr);
  split->CreatePane(1, top ? CBiSplitterWnd::kTopStrip : CBiSplitterWnd::kLookFlat, u"2", nullptr);
  UINT pane = 0;
  for (TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const int childId = 1000 + static_cast<int>(pane);
    CWnd* made = pane > 1                                      ? nullptr
                 : std::string(child->Value()) == "QintorView" ? MakeView(split, childId)
                                                               : MakeSplitter(child, split, childId, depth + 1);
    if (!made) {
      split->DestroyWindow();
      return nullptr;
    }
    split->AssignViewToPane(static_cast<UINT>(childId), pane++);
  }
  if (pane != 2) {
    split->DestroyWindow();
    return nullptr;
  }
  split->RecalcLayout();
  split->SetRadioXml(scale * 0.01);
  if (first) split->OnlyShowFirst();
  return split;
}

// Tab-split windows are made with new and do not delete themselves when their
// window goes: the frame deletes those below it, as the terminal's child frame
// does (one left behind per input grew the target's memory).
inline void CollectTabSplits(HWND h, std::vector<CWnd*>& out) {
  for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (auto* t = DYNAMIC_DOWNCAST(CTabSplitWnd, CWnd::FromHandlePermanent(c))) out.push_back(t);
    CollectTabSplits(c, out);
  }
}

class CLayoutFrame : public CFrameWnd {
 public:
  CTabSplitWnd* m_pTabs = nullptr;
  ~CLayoutFrame() override {
    for (CWnd* t : m_aTabSplitsLeft) delete t;
  }
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override {
    m_pTabs = new CTabSplitWnd;
    return m_pTabs->CreateStatic(this, 2, 1) && m_pTabs->CreateEmptyTabs();
  }

 protected:
  std::vector<CWnd*> m_aTabSplitsLeft;

  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case WM_DESTROY: CollectTabSplits(m_hWnd, m_aTabSplitsLeft); return CFrameWnd::WindowProc(m, w, l);
      case UM_TSW_IDENTIFY: return 1;
      case UM_TSW_VIEWFROMXML: {
        auto* rec = reinterpret_cast<T_XmlChildCreate*>(w);
        return MakeView(rec->pParent, rec->iId) != nullptr;
      }
      case UM_TSW_SPLITFROMXML: {
        auto* rec = reinterpret_cast<T_XmlChildCreate*>(w);
        return MakeSplitter(rec->pElement, rec->pParent, rec->iId, 0) != nullptr;
      }
      default: return CFrameWnd::WindowProc(m, w, l);
    }
  }
};

}  // namespace fuzzlayout
