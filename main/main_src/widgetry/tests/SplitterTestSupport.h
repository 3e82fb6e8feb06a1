// Helpers of the splitter tests: a terminal view that answers the splitter's
// messages, a child frame that records what the splitter sends it (and closes
// views as the terminal's frame does), and a loader of "DualSplitWnd"
// elements written the way the child frame builds splitter trees.
#pragma once

#include "BiSplitterWnd.h"
#include "FaceScheme.h"
#include "TabSplitWnd.h"
#include "TextCoding.h"
#include "WidgetTestSupport.h"

#include <string>
#include <vector>

namespace wtest {

inline LRESULT HeapText(const CString& Str) {
  auto* text = new char16_t[Str.GetLength() + 1];
  std::char_traits<char16_t>::copy(text, Str.GetString(), Str.GetLength() + 1);
  return reinterpret_cast<LRESULT>(text);
}

class CPaneView : public CView {
 public:
  CString m_StrName;
  COLORREF m_clr = RGB(250, 250, 240);
  int m_iMinWidth = 0;
  std::vector<WPARAM> marks;
  void OnDraw(CDC* pDC) override {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, m_clr);
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(m_StrName, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case UM_BSW_ISVIEW: return 1;
      case UM_BSW_VIEWXML: {
        CString xml;
        xml.Format(u"<QintorView Name=\"%s\" />\n", m_StrName.GetString());
        return HeapText(xml);
      }
      case UM_BSW_DELMARK: marks.push_back(w); return 0;
      case WM_GETMINMAXINFO: reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = POINT{m_iMinWidth, 0}; return 0;
      default: return CView::WindowProc(m, w, l);
    }
  }
};

inline CPaneView* MakeView(CWnd* pParent, UINT nId, const CString& StrName, COLORREF clr = RGB(250, 250, 240)) {
  auto* v = new CPaneView;
  v->m_StrName = StrName;
  v->m_clr = clr;
  CCreateContext ctx;
  if (!v->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pParent, nId, &ctx)) return nullptr;
  return v;
}

// A child frame of the terminal as far as the splitter sees it.
class CSplitFrame : public CFrameWnd {
 public:
  int m_bLocked = 0;
  int m_bF9 = 0;
  std::vector<CWnd*> closed;
  std::vector<WPARAM> f9;
  COLORREF m_clrSpliter = RGB(0x40, 0x48, 0x58);

  BOOL Make(const CRect& r = CRect(40, 40, 560, 400)) {
    return Create(nullptr, u"分屏", WS_OVERLAPPEDWINDOW | WS_VISIBLE, r);
  }

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case UM_BSW_IDENTIFY: return 1;
      case UM_BSW_SPLITLOCK: return m_bLocked;
      case UM_BSW_F9:
        f9.push_back(w);
        m_bF9 = static_cast<int>(w);
        return 0;
      case UM_BSW_F9STATE: return m_bF9;
      case UM_BSW_FACECOLOR: return w == ESCSpliter ? m_clrSpliter : 0;
      case UM_BSW_CLOSEVIEW: closed.push_back(reinterpret_cast<CWnd*>(w)); return 0;
      default: return CFrameWnd::WindowProc(m, w, l);
    }
  }
};

// Builds a splitter tree from a "DualSplitWnd" element under pParent (a
// nested one into pane iPane of its parent splitter); null when it fails.
inline CBiSplitterWnd* LoadSplitter(TiXmlElement* pElement, CWnd* pParent, UINT nId, UINT& nNextViewId) {
  if (!pElement || std::string(pElement->Value()) != CBiSplitterWnd::GetXmlElementValue()) return nullptr;
  int isH = 1, right = 0, top = 0, drag = 1, first = 0;
  double scale = 50;
  pElement->QueryIntAttribute(CBiSplitterWnd::GetXmlElmAttrBiSplitIsH(), &isH);
  pElement->QueryDoubleAttribute(CBiSplitterWnd::GetXmlElmAttrBiSplitScale(), &scale);
  pElement->QueryIntAttribute(CBiSplitterWnd::GetXmlElmAttrBiSplitRightRect(), &right);
  pElement->QueryIntAttribute(CBiSplitterWnd::GetXmlElmAttrBiSplitTopRect(), &top);
  pElement->QueryIntAttribute(CBiSplitterWnd::GetXmlElmAttrBiSplitCanDrag(), &drag);
  pElement->QueryIntAttribute(CBiSplitterWnd::GetXmlElmAttrBiSplitShowFirst(), &first);
  auto* split = new CBiSplitterWnd;
  split->SetAutoDelete(TRUE);
  split->SetSplitterParam(right, top, drag);
  if (!split->Create(pParent, isH ? 0x12 : 0x11, nId)) {
    delete split;
    return nullptr;
  }
  split->CreatePane(0, right ? CBiSplitterWnd::kRightStrip : CBiSplitterWnd::kLookFlat, u"1", nullptr);
  split->CreatePane(1, top ? CBiSplitterWnd::kTopStrip : CBiSplitterWnd::kLookFlat, u"2", nullptr);
  UINT pane = 0;
  for (TiXmlElement* child = pElement->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const UINT id = nNextViewId++;
    CWnd* made = nullptr;
    if (std::string(child->Value()) == "QintorView") {
      const char* name = child->Attribute("Name");
      made = MakeView(split, id, _A2W(name ? name : ""));
    } else {
      made = LoadSplitter(child, split, id, nNextViewId);
    }
    if (!made || pane > 1) {
      split->DestroyWindow();
      return nullptr;
    }
    split->AssignViewToPane(id, pane++);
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

}  // namespace wtest

inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
