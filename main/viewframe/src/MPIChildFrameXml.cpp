// The "ChildFrame" element: placement, link group and locks, the page's face
// per skin and one layout element whose leaves are "QintorView" elements.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "BiSplitterWnd.h"
#include "MPIChildFrame.h"
#include "QintorView.h"
#include "FaceKeys.h"
#include "SkinManager.h"
#include "TabSplitWnd.h"
#include "ViewFrameHost.h"
#include "XmlReader.h"

namespace {

using facekeys::FontKeys;
using facekeys::SkinKey;
using facekeys::T_FontKeys;

std::string U8(const CString& s) { return qtstr::ToUtf8(s); }

bool Named(TiXmlElement* e, const char* name) { return e && e->Value() && std::strcmp(e->Value(), name) == 0; }

// FromHandlePermanent finds just windows that already have a C++ object, so a foreign child gives
// null. IsKindOf must come before the static_cast, which checks nothing itself.
template <class T>
T* XmlAs(HWND h) {
  CWnd* w = h ? CWnd::FromHandlePermanent(h) : nullptr;
  return w && w->IsKindOf(T::GetThisClass()) ? static_cast<T*>(w) : nullptr;
}

// InsertEndChild stores a clone, so the local document may end with this call. False means the
// text had no root element.
bool AppendParsed(TiXmlElement& Parent, const CString& StrXml) {
  TiXmlDocument d;
  ReadXmlText(d, U8(StrXml));
  if (!d.RootElement()) return false;
  Parent.InsertEndChild(*d.RootElement());
  return true;
}

CString PrintXml(const TiXmlNode& n) {
  TiXmlPrinter p;
  p.SetIndent("");
  n.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

}  // namespace

// Writes placement, locks and face as attributes, then nests the text the child windows print of
// themselves. FromXml reads the placement and the locks under the same names, so the two must
// change together. An empty string means the layout could not be saved, and SavePgf then leaves
// the page's file alone.
CString CMPIChildFrame::ToXml(int iZIndex, const char* pszFilePath) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(&wp);
  CString StrTitle;
  GetWindowText(StrTitle);
  TiXmlElement e("ChildFrame");
  e.SetAttribute("name", U8(StrTitle).c_str());
  e.SetAttribute("GroupId", m_iGroupId);
  e.SetAttribute("zindex", iZIndex);
  e.SetAttribute("flag", static_cast<int>(wp.flags));
  e.SetAttribute("showCmd", static_cast<int>(wp.showCmd));
  e.SetAttribute("ptMinPosition.x", static_cast<int>(wp.ptMinPosition.x));
  e.SetAttribute("ptMinPosition.y", static_cast<int>(wp.ptMinPosition.y));
  e.SetAttribute("ptMaxPosition.x", static_cast<int>(wp.ptMaxPosition.x));
  e.SetAttribute("ptMaxPosition.y", static_cast<int>(wp.ptMaxPosition.y));
  e.SetAttribute("NormalPosition.left", static_cast<int>(wp.rcNormalPosition.left));
  e.SetAttribute("NormalPosition.right", static_cast<int>(wp.rcNormalPosition.right));
  e.SetAttribute("NormalPosition.top", static_cast<int>(wp.rcNormalPosition.top));
  e.SetAttribute("NormalPosition.bottom", static_cast<int>(wp.rcNormalPosition.bottom));
  e.SetAttribute("lockSplit", m_bLockSplit ? "1" : "0");
  e.SetAttribute("lockGroupId", m_bLockGroupId ? "1" : "0");
  FaceToXml(e);
  CView* pActive = GetActiveQintorView();
  bool any = false;
  // Direct children are tried as tab split, splitter, then view. A child of another kind leaves
  // StrChild empty and ends the save like one that failed, so a new sort of child window has to be
  // handled here.
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    CString StrChild;
    if (auto* t = XmlAs<CTabSplitWnd>(c))
      StrChild = t->ToXml();
    else if (auto* s = XmlAs<CBiSplitterWnd>(c))
      StrChild = s->ToXml(pActive);
    else if (auto* q = XmlAs<CQintorView>(c))
      StrChild = q->ToXml(pActive);
    if (StrChild.IsEmpty() || !AppendParsed(e, StrChild)) {
      ::MessageBoxW(m_hWnd, u"很抱歉,保存版面失败，请恢复屏幕设置！", nullptr, 0);
      return CString();
    }
    any = true;
  }
  if (!any) {
    ::MessageBoxW(m_hWnd, u"抱歉,保存版面失败.请恢复屏幕设置！", nullptr, 0);
    return CString();
  }
  const CString StrXml = PrintXml(e);
  if (pszFilePath) {
    // written beside and moved into place, so a failed write keeps the old file
    const std::string path(pszFilePath), tmp = path + ".tmp";
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << U8(StrXml);
    // The stream is closed before it is tested because the last buffered bytes go out here; a
    // failure then shows in the state the next line reads, and the rename is not tried.
    out.close();
    if (!out || std::rename(tmp.c_str(), path.c_str()) != 0) std::remove(tmp.c_str());
  }
  return StrXml;
}

int CMPIChildFrame::FromXml(TiXmlElement* pElement) {
  if (!Named(pElement, "ChildFrame")) return 0;
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  // The default stands for a missing attribute alone: text that is no number becomes 0 through
  // atol. A GroupId of 20 is read as 20 and then clamped to 16.
  auto num = [&](const char* name, int def) {
    const char* v = pElement->Attribute(name);
    return v ? static_cast<int>(std::atol(v)) : def;
  };
  // a group outside 0..16 from a file is held to the range
  m_iGroupId = std::clamp(num("GroupId", 0), 0, 16);
  wp.flags = static_cast<UINT>(num("flag", 0));
  wp.showCmd = static_cast<UINT>(num("showCmd", 1));
  // 0 is SW_HIDE: a page with that value, or with text that is no number, would open unseen.
  if (wp.showCmd == 0) wp.showCmd = SW_SHOWNORMAL;
  wp.ptMinPosition = {num("ptMinPosition.x", 0), num("ptMinPosition.y", 0)};
  wp.ptMaxPosition = {num("ptMaxPosition.x", 0), num("ptMaxPosition.y", 0)};
  wp.rcNormalPosition = {num("NormalPosition.left", 0), num("NormalPosition.top", 0), num("NormalPosition.right", 0),
                         num("NormalPosition.bottom", 0)};
  SetWindowText(u"");
  m_bMaximized = wp.showCmd == SW_SHOWMAXIMIZED;
  SetWindowPlacement(&wp);
  // LoadFaceFromXml stores the text of both skins whatever it returns; the scheme gets a face just
  // when the current skin's set is complete.
  T_ChildFrameFaceObject face;
  if (LoadFaceFromXml(pElement, face))
    if (CFaceScheme* s = CFaceScheme::Instance()) s->UpdateChildFrameFaceObjectList(face);
  if (pElement->Attribute("lockSplit")) SetLockSplit(num("lockSplit", 0) != 0);
  if (pElement->Attribute("lockGroupId")) m_bLockGroupId = num("lockGroupId", 1) != 0;
  int r = 0;
  // The first element with a known name decides the page. A loader that returns 0 still ends the
  // loop, so no later sibling is tried.
  for (TiXmlElement* c = pElement->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (Named(c, "TabSplitWnd")) {
      r = LoadTabSplitFromXml(c);
    } else if (Named(c, "DualSplitWnd")) {
      r = LoadBiSplitFromXml(c, nullptr, 0);
    } else if (Named(c, "QintorView")) {
      r = LoadQintorViewFromXml(c, nullptr, 0);
    } else {
      continue;
    }
    break;
  }
  RecalcLayout(TRUE);
  return r;
}

int CMPIChildFrame::LoadTabSplitFromXml(TiXmlElement* pElement) {
  if (!Named(pElement, "TabSplitWnd")) return 0;
  auto* t = new CTabSplitWnd;
  if (!t->CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST) || !t->CreateEmptyTabs()) {
    if (t->m_hWnd) t->DestroyWindow();
    delete t;
    return 0;
  }
  return t->FromXml(pElement) ? 1 : 0;
}

// Splitters nest no deeper than this in a page; a deeper file is refused.
constexpr int kMaxSplitDepth = 24;

// Builds one splitter and calls itself for a splitter in a pane. A null pParent puts it straight
// on the frame; otherwise iPane is 0 or 1. A 0 from an inner pane is passed up through the outer
// calls.
int CMPIChildFrame::LoadBiSplitFromXml(TiXmlElement* pElement, CWnd* pParent, int iPane) {
  if (!Named(pElement, "DualSplitWnd")) return 0;
  int depth = 0;
  // Counts this element and its splitter ancestors: the outermost has depth 1, 24 nested ones pass
  // and the 25th returns 0.
  for (const TiXmlNode* n = pElement; n; n = n->Parent())
    depth += n->ToElement() && Named(const_cast<TiXmlElement*>(n->ToElement()), "DualSplitWnd");
  if (depth > kMaxSplitDepth) return 0;
  int isH = 1, right = 0, top = 0, drag = 1, first = 0;
  double scale = 50;
  for (const TiXmlAttribute* a = pElement->FirstAttribute(); a; a = a->Next()) {
    const std::string n = a->Name();
    if (n == CBiSplitterWnd::GetXmlElmAttrBiSplitIsH()) isH = std::atoi(a->Value());
    if (n == CBiSplitterWnd::GetXmlElmAttrBiSplitScale()) scale = std::strtod(a->Value(), nullptr);
    if (n == CBiSplitterWnd::GetXmlElmAttrBiSplitRightRect()) right = std::atoi(a->Value());
    if (n == CBiSplitterWnd::GetXmlElmAttrBiSplitTopRect()) top = std::atoi(a->Value());
    if (n == CBiSplitterWnd::GetXmlElmAttrBiSplitCanDrag()) drag = std::atoi(a->Value());
    if (n == CBiSplitterWnd::GetXmlElmAttrBiSplitShowFirst()) first = std::atoi(a->Value());
  }
  CWnd* pOn = pParent ? pParent : this;
  auto* pParentSplit = pParent ? DYNAMIC_DOWNCAST(CBiSplitterWnd, pParent) : nullptr;
  // a nested splitter takes a free id until its pane is assigned
  const UINT nId = pParentSplit ? 0xFFFE : (pParent ? static_cast<UINT>(iPane) : AFX_IDW_PANE_FIRST);
  auto* s = new CBiSplitterWnd;
  s->SetAutoDelete(TRUE);
  s->SetSplitterParam(right, top, drag);
  // a share in percent: a value from a file is held to 0..100
  scale = std::isfinite(scale) ? std::clamp(scale, 0.0, 100.0) : 50.0;
  if (!s->Create(pOn, (isH ? 2u : 1u) | 0x10u, nId)) {
    delete s;
    return 0;
  }
  // Both panes must exist before the children load, since the loaders put their windows into pane
  // 0 or 1 with AssignViewToPane.
  s->CreatePane(0, right ? CBiSplitterWnd::kRightStrip : CBiSplitterWnd::kLookFlat, u"1", nullptr);
  s->CreatePane(1, top ? CBiSplitterWnd::kTopStrip : CBiSplitterWnd::kLookFlat, u"2", nullptr);
  if (pParentSplit) {
    // The id is changed before the parent is told of it: 100 for pane 0, 101 for pane 1. Views use
    // 0 and 1, so the two kinds do not clash.
    s->SetDlgCtrlID(100 + iPane);
    pParentSplit->AssignViewToPane(static_cast<UINT>(100 + iPane), static_cast<UINT>(iPane));
  }
  int index = 0;
  // An element of unknown name keeps r at 1 and still uses up a pane index, leaving that pane
  // empty. Elements after the second are ignored.
  for (TiXmlElement* c = pElement->FirstChildElement(); c && index < 2; c = c->NextSiblingElement(), ++index) {
    int r = 1;
    if (Named(c, "DualSplitWnd"))
      r = LoadBiSplitFromXml(c, s, index);
    else if (Named(c, "QintorView"))
      r = LoadQintorViewFromXml(c, s, index);
    if (!r) return 0;
  }
  // With fewer than two children the splitter is dropped. The parent's pane is cleared first so
  // that it keeps no pointer to a destroyed window.
  if (index < 2) {
    if (pParentSplit) pParentSplit->GetPane(static_cast<UINT>(iPane)).SetWnd(nullptr);
    s->DestroyWindow();
    return 0;
  }
  s->RecalcLayout();
  // Percent becomes a fraction, so a scale of 35 is set as 0.35.
  s->SetRadioXml(scale * 0.01);
  s->SetRadio(scale * 0.01, 0);
  s->Invalidate();
  if (first) s->OnlyShowFirst();
  s->ShowWindow(SW_SHOW);
  return 1;
}

// With a parent the view is created by hand and assigned to the pane; without one the frame's
// CreateView makes it as the main pane. The view then loads its own content.
int CMPIChildFrame::LoadQintorViewFromXml(TiXmlElement* pElement, CWnd* pParent, int iPane) {
  CQintorView* v = nullptr;
  if (pParent) {
    v = static_cast<CQintorView*>(RUNTIME_CLASS(CQintorView)->CreateObject());
    if (!v->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, static_cast<UINT>(iPane),
                   m_pContext))
      return 0;
    if (auto* s = DYNAMIC_DOWNCAST(CBiSplitterWnd, pParent))
      s->AssignViewToPane(static_cast<UINT>(iPane), static_cast<UINT>(iPane));
  } else {
    if (!m_pContext) m_pContext = new CCreateContext;
    m_pContext->m_pNewViewClass = RUNTIME_CLASS(CQintorView);
    v = DYNAMIC_DOWNCAST(CQintorView, CreateView(m_pContext, AFX_IDW_PANE_FIRST));
  }
  return v ? v->FromXml(pParent, pElement) : 0;
}

// ---- faces ----

int CMPIChildFrame::ParseFace(TiXmlElement* pElement, T_ChildFrameFaceObject& Face) {
  Face.m_pChildFrame = this;
  for (int i = 0; i < ESCCount; ++i) {
    const char* v = pElement->Attribute(U8(CFaceScheme::GetSysColorObject(i)->m_StrKey).c_str());
    if (!v) return 0;
    Face.m_aColors[i] = static_cast<COLORREF>(std::atol(v));
  }
  const int skin = facekeys::CurrentSkin();
  for (int f = 0; f < ESFCount; ++f) {
    const T_FontKeys k = FontKeys(f, skin);
    const char* face = pElement->Attribute(U8(k.name).c_str());
    if (!face) continue;
    LOGFONTW lf{};
    const CString StrFace = qtstr::FromUtf8(face);
    // At most 31 UTF-16 units are copied, two bytes for each; lf was zeroed, so a longer name is
    // cut but stays terminated.
    std::memcpy(lf.lfFaceName, StrFace.GetString(), size_t(std::min(StrFace.GetLength(), LF_FACESIZE - 1)) * 2);
    int nums[4];
    for (int i = 0; i < 4; ++i) {
      const char* v = pElement->Attribute(U8(k.nums[i]).c_str());
      if (!v) return 0;
      nums[i] = std::atoi(v);
    }
    lf.lfHeight = nums[0];
    lf.lfWeight = nums[1];
    lf.lfCharSet = BYTE(nums[2]);
    lf.lfOutPrecision = BYTE(nums[3]);
    Face.m_aFonts[f].SetFont(&lf);
  }
  return 1;
}

// ParseFace handles just the current skin. The text of both is kept in m_mapFaceText so that a
// save under one skin does not lose the other, and ApplySkinFace can switch without the file.
int CMPIChildFrame::LoadFaceFromXml(TiXmlElement* pElement, T_ChildFrameFaceObject& Face) {
  const int r = ParseFace(pElement, Face);
  for (int skin = 0; skin < 2; ++skin) {
    auto& out = m_mapFaceText[skin];
    out.clear();
    for (int i = 0; i < ESCCount; ++i) {
      const std::string key = U8(SkinKey(skin, CFaceScheme::GetSysColorObject(i)->m_StrKey));
      if (const char* v = pElement->Attribute(key.c_str())) out.emplace_back(key, v);
    }
    for (int f = 0; f < ESFCount; ++f) {
      const T_FontKeys k = FontKeys(f, skin);
      const char* face = pElement->Attribute(U8(k.name).c_str());
      if (!face) continue;
      out.emplace_back(U8(k.name), face);
      for (int i = 0; i < 4; ++i) {
        const char* v = pElement->Attribute(U8(k.nums[i]).c_str());
        // A missing number is filled from the defaults, since ParseFace would refuse the whole set
        // over it later in ApplySkinFace.
        out.emplace_back(U8(k.nums[i]), v ? std::to_string(std::atoi(v)) : std::to_string(k.defaults[i]));
      }
    }
  }
  return r;
}

// The live face replaces the stored text of the current skin; the other skin is written as it was
// loaded. Without a live face the stored text serves for both.
void CMPIChildFrame::FaceToXml(TiXmlElement& Element) {
  CFaceScheme* s = CFaceScheme::Instance();
  T_ChildFrameFaceObject face;
  if (s && s->GetChildFrameFaceObject(this, face)) {
    auto& cur = m_mapFaceText[facekeys::CurrentSkin()];
    cur.clear();
    for (int i = 0; i < ESCCount; ++i)
      cur.emplace_back(U8(CFaceScheme::GetSysColorObject(i)->m_StrKey), std::to_string(long(face.m_aColors[i])));
    for (int f = 0; f < ESFCount; ++f) {
      const T_FontKeys k = FontKeys(f, facekeys::CurrentSkin());
      const LOGFONTW& lf = face.m_aFonts[f].m_stLogfont;
      cur.emplace_back(U8(k.name), U8(CString(lf.lfFaceName)));
      const int nums[4] = {int(lf.lfHeight), int(lf.lfWeight), int(lf.lfCharSet), int(lf.lfOutPrecision)};
      for (int i = 0; i < 4; ++i) cur.emplace_back(U8(k.nums[i]), std::to_string(nums[i]));
    }
  }
  for (const auto& [skin, pairs] : m_mapFaceText) {
    const char* other = skin == 0 ? "_White" : "_Black";
    bool foreign = false;
    for (const auto& p : pairs) foreign = foreign || p.first.find(other) != std::string::npos;
    // SetAttribute overwrites an equal name, so a set carrying the other skin's suffix would
    // replace that skin's values; the whole set is left out.
    if (foreign) continue;
    for (const auto& [k, v] : pairs) Element.SetAttribute(k.c_str(), v.c_str());
  }
}

// For use once CurrentSkin gives the new skin. The stored pairs pass ParseFace's usual tests; an
// empty or incomplete set leaves the present face alone.
void CMPIChildFrame::ApplySkinFace() {
  auto& cur = m_mapFaceText[facekeys::CurrentSkin()];
  if (cur.empty()) return;
  TiXmlElement e("Face");
  for (const auto& [k, v] : cur) e.SetAttribute(k.c_str(), v.c_str());
  T_ChildFrameFaceObject face;
  if (ParseFace(&e, face))
    if (CFaceScheme* s = CFaceScheme::Instance()) s->UpdateChildFrameFaceObjectList(face);
}

// Makes an element for FromXml when a page has no usable file. The window is 800 by 600, moved
// from x, y: x = 100 gives left 124 and right 924.
CString CMPIChildFrame::MakeNewChildFrameXml(int iNewViewFlag, int x, int y, int, int, CIoViewBase* pReport) {
  CRect r(x + 24, y + 40, x + 24 + 800, y + 40 + 600);
  CViewFrameHost* h = CViewFrameHost::Get();
  if (CMDIFrameWnd* f = h ? h->GetMDIFrame() : nullptr) {
    CRect c;
    f->GetClientRect(&c);
    // A window reaching the client's right or bottom edge goes back to the corner: 924 in a client
    // 900 wide gives 0, 0, 800, 600.
    if (c.Width() > 10 && c.Height() > 10 && (r.right >= c.right || r.bottom >= c.bottom)) r = CRect(0, 0, 800, 600);
  }
  const int group = s_pLastMade ? s_pLastMade->GetGroupId() : 1;
  TiXmlElement e("ChildFrame");
  e.SetAttribute("name", U8(AfxGetAppName() ? AfxGetAppName() : u"").c_str());
  e.SetAttribute("GroupId", group);
  e.SetAttribute("zindex", "0");
  e.SetAttribute("flag", "0");
  e.SetAttribute("showCmd", 3);
  e.SetAttribute("ptMinPosition.x", "-1");
  e.SetAttribute("ptMinPosition.y", "-1");
  e.SetAttribute("ptMaxPosition.x", "-4");
  e.SetAttribute("ptMaxPosition.y", "-30");
  e.SetAttribute("NormalPosition.left", static_cast<int>(r.left));
  e.SetAttribute("NormalPosition.right", static_cast<int>(r.right));
  e.SetAttribute("NormalPosition.top", static_cast<int>(r.top));
  e.SetAttribute("NormalPosition.bottom", static_cast<int>(r.bottom));
  e.SetAttribute("lockSplit", "0");
  e.SetAttribute("lockGroupId", "1");
  AppendParsed(e, CQintorView::MakeNewViewXml(group, iNewViewFlag, pReport));
  return PrintXml(e);
}
