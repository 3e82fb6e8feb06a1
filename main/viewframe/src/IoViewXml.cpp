// The "IoView" element: the common attributes, the face of each skin (only
// what differs from the scheme for the current skin, the other skin's as it
// was read), linking ids. Written through TinyXML so user text is escaped.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "AbsCenterManager.h"
#include "IoViewBase.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MPIChildFrame.h"
#include "FaceKeys.h"
#include "SkinManager.h"
#include "StringHelper.h"

namespace {

using facekeys::FontKeys;
using facekeys::SkinKey;
using facekeys::T_FontKeys;

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::string U8(const CString& s) { return qtstr::ToUtf8(s); }

const char* Attr(TiXmlElement* e, const CString& StrKey) { return e->Attribute(U8(StrKey).c_str()); }

// Linear search that lets the first pair win when two saved entries share a key, since a key
// already present is not added again.
bool Contains(const Pairs& v, const std::string& key) {
  for (const auto& p : v)
    if (p.first == key) return true;
  return false;
}

// A skin's text holds a key of the other skin: it is not written.
bool HoldsOtherSkin(int iSkin, const Pairs& v) {
  // Skin 0 rejects keys containing "_White", any other skin rejects "_Black". One such key drops
  // the skin's whole list, not just that pair.
  const char* other = iSkin == 0 ? "_White" : "_Black";
  for (const auto& p : v)
    if (p.first.find(other) != std::string::npos) return true;
  return false;
}

// Skins are written in ascending order. SetAttribute replaces an attribute of the same name, so if
// two skins share a key the higher skin number wins.
void WriteSkinTexts(TiXmlElement& e, const std::map<int, Pairs>& texts) {
  for (const auto& [skin, pairs] : texts) {
    if (HoldsOtherSkin(skin, pairs)) continue;
    for (const auto& [k, v] : pairs) e.SetAttribute(k.c_str(), v.c_str());
  }
}

}  // namespace

// Tries the face chosen for the view's type (range 1) or for the enclosing page frame (range 4).
// If neither lookup succeeds, it falls through to the scheme's colours and fonts in use. Without a
// scheme the members keep their values.
void CIoViewBase::LoadFaceFromScheme(CWnd* pWnd) {
  CFaceScheme* s = CFaceScheme::Instance();
  if (!s) return;
  bool bDone = false;
  if (s->m_iFaceEffectRange == 1) {
    T_IoViewTypeFaceObject o;
    if (pWnd && s->GetIoViewTypeFaceObject(pWnd, o)) {
      // The byte count is that of the destination, so both colour arrays must keep the same
      // element type and length.
      std::memcpy(m_aIoViewColor, o.m_aColors, sizeof m_aIoViewColor);
      for (int i = 0; i < ESFCount; ++i) m_aIoViewFont[i] = o.m_aFonts[i].m_stLogfont;
      bDone = true;
    }
  } else if (s->m_iFaceEffectRange == 4) {
    CMPIChildFrame* f = nullptr;
    // Starts at the window itself and climbs to the nearest page frame. A null or windowless pWnd
    // gives a null handle, so the loop doesn't run and the general colours are used.
    for (HWND h = pWnd && pWnd->m_hWnd ? pWnd->m_hWnd : nullptr; h && !f; h = ::GetParent(h))
      if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->IsKindOf(RUNTIME_CLASS(CMPIChildFrame)))
        f = static_cast<CMPIChildFrame*>(w);
    T_ChildFrameFaceObject o;
    if (f && s->GetChildFrameFaceObject(f, o)) {
      std::memcpy(m_aIoViewColor, o.m_aColors, sizeof m_aIoViewColor);
      for (int i = 0; i < ESFCount; ++i) m_aIoViewFont[i] = o.m_aFonts[i].m_stLogfont;
      bDone = true;
    }
  }
  if (bDone) return;
  unsigned long colors[ESCCount];
  s->GetNowUseColors(colors);
  // Nothing chosen since the scheme was loaded (all 0): the scheme's own colours.
  if (std::all_of(colors, colors + ESCCount, [](unsigned long c) { return c == 0; }))
    for (int i = 0; i < ESCCount; ++i) colors[i] = s->GetSysColor(static_cast<E_SysColor>(i));
  // One non-zero entry is enough to keep the whole chosen set, so a single black (0) among other
  // colours survives.
  for (int i = 0; i < ESCCount; ++i) m_aIoViewColor[i] = colors[i];
  CFontNode fonts[ESFCount];
  s->GetNowUseFonts(fonts);
  for (int i = 0; i < ESFCount; ++i) m_aIoViewFont[i] = fonts[i].m_stLogfont;
}

// Missing attributes leave their colour alone, so the text is an overlay on whatever face was
// loaded before.
void CIoViewBase::ApplyColorsFrom(TiXmlElement* e) {
  for (int i = 0; i < ESCCount; ++i)
    if (const char* v = Attr(e, CFaceScheme::GetSysColorObject(i)->m_StrKey)) m_aIoViewColor[i] = StrToColorRef(v);
}

// The face name decides whether a font is read: without it the four numbers are ignored and the
// font stays as it was.
void CIoViewBase::ApplyFontsFrom(TiXmlElement* e) {
  const int skin = facekeys::CurrentSkin();
  for (int f = 0; f < ESFCount; ++f) {
    const T_FontKeys k = FontKeys(f, skin);
    const char* face = Attr(e, k.name);
    if (!face) continue;
    // Zeroed first, so the fields the text doesn't carry are 0 and a name cut to LF_FACESIZE - 1
    // characters still ends in a terminator. The factor 2 is the size of one UTF-16 character.
    LOGFONTW lf{};
    const CString StrFace = qtstr::FromUtf8(face);
    std::memcpy(lf.lfFaceName, StrFace.GetString(), size_t(std::min(StrFace.GetLength(), LF_FACESIZE - 1)) * 2);
    int nums[4];
    for (int i = 0; i < 4; ++i) {
      const char* v = Attr(e, k.nums[i]);
      // A missing number takes the key's default, while text that isn't a number becomes 0 through
      // atoi.
      nums[i] = v ? std::atoi(v) : k.defaults[i];
    }
    lf.lfHeight = nums[0];
    lf.lfWeight = nums[1];
    // Only the low byte is kept: 390 would become 134.
    lf.lfCharSet = BYTE(nums[2] & 0xFF);
    lf.lfOutPrecision = BYTE(nums[3] & 0xFF);
    m_aIoViewFont[f] = lf;
  }
}

// Sets the live colours, then keeps the raw text of both skins so that ColorsToXml can write back
// the skin that isn't in use.
void CIoViewBase::ColorsFromXml(TiXmlElement* e) {
  if (!e) return;
  ApplyColorsFrom(e);
  // Emptied first, so attributes from an earlier element don't reach the next save.
  m_mapColorText.clear();
  for (int skin = 0; skin < 2; ++skin) {
    Pairs& out = m_mapColorText[skin];
    for (int i = 0; i < ESCCount; ++i) {
      const std::string key = U8(SkinKey(skin, CFaceScheme::GetSysColorObject(i)->m_StrKey));
      if (const char* v = e->Attribute(key.c_str())) out.emplace_back(key, v);
    }
  }
}

void CIoViewBase::FontsFromXml(TiXmlElement* e) {
  if (!e) return;
  ApplyFontsFrom(e);
  m_mapFontText.clear();
  for (int skin = 0; skin < 2; ++skin) {
    Pairs& out = m_mapFontText[skin];
    for (int f = 0; f < ESFCount; ++f) {
      const T_FontKeys k = FontKeys(f, skin);
      const char* face = Attr(e, k.name);
      if (!face) continue;
      out.emplace_back(U8(k.name), face);
      for (int i = 0; i < 4; ++i) {
        const char* v = Attr(e, k.nums[i]);
        // Font numbers are normalised, not kept verbatim: "012" is stored as "12", and a missing
        // one is stored as its default.
        out.emplace_back(U8(k.nums[i]), v ? std::to_string(std::atoi(v)) : std::to_string(k.defaults[i]));
      }
    }
  }
}

// Collects the colours that differ from the scheme and replaces the current skin's kept text with
// them, then writes all kept skins. A colour set back to the scheme's value therefore disappears
// from the text.
void CIoViewBase::ColorsToXml(TiXmlElement& Element) {
  m_aColorSave.RemoveAll();
  CFaceScheme* s = CFaceScheme::Instance();
  for (int i = 0; s && i < ESCCount; ++i) {
    if (m_aIoViewColor[i] == s->GetSysColor(E_SysColor(i))) continue;
    T_SysColorSave c;
    c.m_StrKey = CFaceScheme::GetSysColorObject(i)->m_StrKey;
    c.m_clr = m_aIoViewColor[i];
    m_aColorSave.Add(c);
  }
  Pairs cur;
  for (INT_PTR i = 0; i < m_aColorSave.GetSize(); ++i) {
    const std::string key = U8(m_aColorSave[i].m_StrKey);
    if (!Contains(cur, key)) cur.emplace_back(key, U8(ColorRefToStr(m_aColorSave[i].m_clr)));
  }
  m_mapColorText[facekeys::CurrentSkin()] = cur;
  WriteSkinTexts(Element, m_mapColorText);
}

void CIoViewBase::FontsToXml(TiXmlElement& Element) {
  m_aFontSave.RemoveAll();
  CFaceScheme* s = CFaceScheme::Instance();
  for (int f = 0; s && f < ESFCount; ++f) {
    const LOGFONTW* sys = s->GetSysFont(E_SysFont(f));
    // Compares every byte, including unused characters after the face name and fields that
    // ApplyFontsFrom left at 0. A font that looks the same can thus still count as different and
    // be saved.
    if (sys && std::memcmp(sys, &m_aIoViewFont[f], sizeof(LOGFONTW)) == 0) continue;
    T_SysFontSave fs;
    fs.m_iIndex = f;
    fs.m_lf = m_aIoViewFont[f];
    m_aFontSave.Add(fs);
  }
  const int skin = facekeys::CurrentSkin();
  Pairs cur;
  for (INT_PTR i = 0; i < m_aFontSave.GetSize(); ++i) {
    const T_FontKeys k = FontKeys(m_aFontSave[i].m_iIndex, skin);
    const std::string name = U8(k.name);
    if (Contains(cur, name)) continue;
    const LOGFONTW& lf = m_aFontSave[i].m_lf;
    cur.emplace_back(name, U8(CString(lf.lfFaceName)));
    const int nums[4] = {int(lf.lfHeight), int(lf.lfWeight), int(lf.lfCharSet), int(lf.lfOutPrecision)};
    for (int n = 0; n < 4; ++n) cur.emplace_back(U8(k.nums[n]), std::to_string(nums[n]));
  }
  m_mapFontText[skin] = cur;
  WriteSkinTexts(Element, m_mapFontText);
}

// Puts the current skin's kept pairs into temporary elements so that they go through the same
// parsing as a loaded element. The name "Face" never reaches the output.
void CIoViewBase::ApplySavedFace() {
  const int skin = facekeys::CurrentSkin();
  TiXmlElement e("Face");
  for (const auto& [k, v] : m_mapColorText[skin]) e.SetAttribute(k.c_str(), v.c_str());
  ApplyColorsFrom(&e);
  TiXmlElement f("Face");
  for (const auto& [k, v] : m_mapFontText[skin]) f.SetAttribute(k.c_str(), v.c_str());
  ApplyFontsFrom(&f);
}

bool CIoViewBase::CommonFromXml(TiXmlElement* e) {
  if (!e) return false;
  // The face is read before the element name and type are checked, so a return of false doesn't
  // mean the view is unchanged.
  FontsFromXml(e);
  ColorsFromXml(e);
  if (std::strcmp(e->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = e->Attribute(GetXmlElmAttrIoViewType());
  if (!type || qtstr::FromUtf8(type) != GetXmlTypeName() || GetXmlTypeName().IsEmpty()) return false;
  // QueryIntAttribute leaves the variable alone when the attribute is missing or not a number, so
  // -1 then stands for no market.
  int iMarketId = -1;
  e->QueryIntAttribute(GetXmlElmAttrMarketId(), &iMarketId);
  const char* code = e->Attribute(GetXmlElmAttrMerchCode());
  const CString StrCode = code ? qtstr::FromUtf8(code) : CString();
  if (const char* r = e->Attribute(GetXmlElmAttrRelativeId())) m_StrRelativeId = qtstr::FromUtf8(r);
  if (const char* b = e->Attribute(GetXmlElmAttrBindViewId())) ParseBindViewIds(qtstr::FromUtf8(b));
  OnVDataMerchChanged(iMarketId, StrCode, FindMerchByKey(iMarketId, StrCode));
  return true;
}

// Begins the element that FinishXml completes. The text is only produced there, so attributes or
// children added in between are included.
TiXmlElement CIoViewBase::StartXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), U8(GetXmlTypeName()).c_str());
  e.SetAttribute(GetXmlElmAttrTabName(), U8(m_StrTabShowName).c_str());
  e.SetAttribute(GetXmlElmAttrTabTradName(), U8(m_StrTabShowTradName).c_str());
  e.SetAttribute(GetXmlElmAttrMerchCode(), U8(m_StrMerchCodeXml).c_str());
  e.SetAttribute(GetXmlElmAttrMarketId(), m_iMarketIdXml);
  // The linking ids are left out when empty, and CommonFromXml then doesn't touch them.
  if (!m_StrRelativeId.IsEmpty()) e.SetAttribute(GetXmlElmAttrRelativeId(), U8(m_StrRelativeId).c_str());
  if (m_aBindViewIds.GetSize()) e.SetAttribute(GetXmlElmAttrBindViewId(), U8(GetBindViewIdText()).c_str());
  return e;
}

CString CIoViewBase::FinishXml(TiXmlElement& Element) {
  ColorsToXml(Element);
  FontsToXml(Element);
  TiXmlPrinter printer;
  // Clears the indentation only; line breaks are a separate printer setting.
  printer.SetIndent("");
  Element.Accept(&printer);
  return qtstr::FromUtf8(printer.CStr());
}

void CIoViewBase::ParseBindViewIds(const CString& StrText) {
  int start = 0;
  // Appends to the ids already held and skips empty parts. For "a,,b" the starts are 0, 2 and 3,
  // which adds "a" and "b"; the next start, 5, is past the length of 4 and ends the loop.
  while (start <= StrText.GetLength()) {
    int comma = StrText.Find(u',', start);
    if (comma < 0) comma = StrText.GetLength();
    const CString part = StrText.Mid(start, comma - start);
    if (!part.IsEmpty()) m_aBindViewIds.Add(part);
    start = comma + 1;
  }
}

CString CIoViewBase::GetBindViewIdText() const {
  CString out;
  for (INT_PTR i = 0; i < m_aBindViewIds.GetSize(); ++i) {
    if (i) out += u",";
    out += m_aBindViewIds[i];
  }
  return out;
}

// The link counts from either side: a view with id "1" that lists "2" is bound to view "2" even if
// that one lists nothing. Two views without ids are also bound. An empty id is never looked up in
// a list.
bool CIoViewBase::IsBoundTo(CIoViewBase* pOther) {
  if (!pOther) return false;
  auto holds = [](const CArray<CString>& ids, const CString& id) {
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
      if (ids[i] == id) return true;
    return false;
  };
  if (m_StrRelativeId.IsEmpty() && pOther->m_StrRelativeId.IsEmpty()) return true;
  if (!pOther->m_StrRelativeId.IsEmpty() && holds(m_aBindViewIds, pOther->m_StrRelativeId)) return true;
  if (m_StrRelativeId.IsEmpty()) return false;
  return holds(pOther->m_aBindViewIds, m_StrRelativeId);
}
