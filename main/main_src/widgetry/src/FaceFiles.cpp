// The IoViewFace XML of the current skin: written as text in its fixed layout
// (values escaped), read back with TinyXML.
#include "FaceScheme.h"

#include "EtcXmlConfig.h"
#include "FolderOps.h"
#include "IoViewObject.h"
#include "PathFactory.h"
#include "SkinManager.h"
#include "StringHelper.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// pColors is indexed by table row here and in ReadColors, while InitColorsAsDefault indexes by
// m_eColor. The rows must therefore stay in E_SysColor order. The keys carry the skin suffix, for
// example ESCText_Black, so ChangeColorAndFontKeyName must have run first.
void AppendColors(CString& Str, const COLORREF* pColors) {
  for (int i = 0; i < ESCCount; ++i) {
    CString one;
    one.Format(u" %s=\"%s\" ", CFaceScheme::GetSysColorObject(i)->m_StrKey.GetString(),
               ColorRefToStr(pColors[i]).GetString());
    Str += one;
  }
}

// Stores five values per font: face, height, weight, character set and output precision. The other
// LOGFONTW fields are not kept in the file.
void AppendFonts(CString& Str, const CFontNode* pFonts) {
  for (int f = 0; f < ESFCount; ++f) {
    CString name, height, weight, charset, precision;
    CFaceScheme::SetKeyNames(E_SysFont(f), name, height, weight, charset, precision);
    const LOGFONTW& lf = pFonts[f].m_stLogfont;
    CString one;
    one.Format(u" %s=\"%s\" %s=\"%i\" %s=\"%i\" %s=\"%i\" %s=\"%i\"", name.GetString(),
               XmlEscapeString(CString(lf.lfFaceName)).GetString(), height.GetString(), int(lf.lfHeight),
               weight.GetString(), int(lf.lfWeight), charset.GetString(), int(lf.lfCharSet), precision.GetString(),
               int(lf.lfOutPrecision));
    Str += one;
  }
}

// A key of more than 99 UTF-8 bytes counts as absent. The returned text belongs to the element, so
// it must be used while the document is alive.
const char* Attr(const TiXmlElement* e, const CString& StrKey) {
  const std::string key = qtstr::ToUtf8(StrKey);
  if (key.size() > 99) return nullptr;
  return e->Attribute(key.c_str());
}

// The 66 colours; false at the first one missing.
bool ReadColors(const TiXmlElement* e, COLORREF* pColors) {
  for (int i = 0; i < ESCCount; ++i) {
    const char* v = Attr(e, CFaceScheme::GetSysColorObject(i)->m_StrKey);
    if (!v) return false;
    // Colours read before a missing one stay in pColors. The callers below pass a local record and
    // drop it on false.
    pColors[i] = StrToColorRef(v);
  }
  return true;
}

// The four fonts: an absent name keeps the font; a present one needs all four
// numbers (false when one is missing).
bool ReadFonts(const TiXmlElement* e, CFontNode* pFonts) {
  for (int f = 0; f < ESFCount; ++f) {
    CString name, height, weight, charset, precision;
    CFaceScheme::SetKeyNames(E_SysFont(f), name, height, weight, charset, precision);
    const char* face = Attr(e, name);
    // The font kept here is the one the record was constructed with, which for the callers below
    // is the CFontNode default, the system's message font.
    if (!face) continue;
    const char* nums[4] = {Attr(e, height), Attr(e, weight), Attr(e, charset), Attr(e, precision)};
    for (const char* n : nums)
      if (!n) return false;
    LOGFONTW& lf = pFonts[f].m_stLogfont;
    const CString StrFace = qtstr::FromUtf8(face);
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    // At most 31 characters are copied into the zeroed array, so a longer name is cut and the last
    // element stays the terminator.
    std::memcpy(lf.lfFaceName, StrFace.GetString(), size_t(std::min(StrFace.GetLength(), 31)) * sizeof(char16_t));
    lf.lfHeight = LONG(std::atol(nums[0]));
    lf.lfWeight = LONG(std::atol(nums[1]));
    lf.lfCharSet = BYTE(std::atol(nums[2]) & 0xFF);
    lf.lfOutPrecision = BYTE(std::atol(nums[3]) & 0xFF);
  }
  return true;
}

}  // namespace

// Returns the written text, or an empty string when the file could not be stored. Face records
// come before the styles, and both use the key names of the current skin.
CString CFaceScheme::IoViewFaceObjectToXml() {
  const CString path = CSkinManager::Ins().GetIoViewFacePath(m_StrUserName);
  CString xml = u"<?xml version =\"1.0\" encoding=\"utf-8\" ?> \n";
  CString root;
  root.Format(u"<XMLDATA version=\"1.0\" app = \"qintor\" data = \"IoViewFace\" %s=\"%d\" %s=\"%d\" >\n",
              u"FaceEffectRange", m_iFaceEffectRange, u"font_bold", m_bFontBold);
  xml += root;
  for (const T_IoViewTypeFaceObject& o : m_aIoViewTypeFaceObjects) {
    const T_IoViewObject* type = FindIoViewObjectByRuntimeClass(o.m_pIoViewClass);
    if (!type) continue;  // not a registered view type
    CString start;
    start.Format(u"<%s %s=\"%s\" ", u"IoviewFace", u"IoviewType", XmlEscapeString(type->m_StrXmlName).GetString());
    xml += start;
    AppendColors(xml, o.m_aColors);
    AppendFonts(xml, o.m_aFonts);
    xml += u" />\n ";
  }
  for (const T_StyleData& s : m_aStyleData) {
    CString start;
    start.Format(u"<%s %s=\"%s\" %s=\"%d\" ", u"StyleData", u"SDName", XmlEscapeString(s.m_StrName).GetString(),
                 u"SDIndex", s.m_iIndex);
    xml += start;
    AppendColors(xml, s.m_aColors);
    AppendFonts(xml, s.m_aFonts);
    xml += u" />\n ";
  }
  xml += u"</XMLDATA>";
  // a new user's private folder may not exist yet
  if (!path.IsEmpty() && _tcheck_if_mkdir(path) && SaveXmlFile(qtstr::ToUtf8(path).c_str(), xml)) return xml;
  std::fprintf(stderr, "quoteterm: the face file %s cannot be written; colour and font changes are not kept\n",
               path.IsEmpty() ? "(no path for this user)" : qtstr::ToUtf8(path).c_str());
  std::fflush(stderr);
  return CString();
}

// Returns 1 when the whole file was walked and 0 when it stopped early. Elements are applied as
// they are read, so those ahead of a stopping point stay in effect.
unsigned long CFaceScheme::IoViewFaceObjectFromXml() {
  const CString name = CSkinManager::Ins().GetIoViewFaceFileName();
  if (name.IsEmpty()) return 0;
  CString found;
  if (!CPathFactory::GetExistConfigFileName(found, name, m_StrUserName)) return 0;
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, found, TIXML_ENCODING_UTF8)) return 0;
  const TiXmlElement* root = doc.RootElement();
  if (!root) return 0;

  if (const char* v = root->Attribute("FaceEffectRange")) {
    const unsigned long range = std::strtoul(v, nullptr, 10);
    // strtoul accepts a minus sign and wraps the value, hence the test for '-'. A value of 3 is
    // taken; 7 or -1 leaves the current range unchanged.
    if (range <= 4 && v[0] != '-') m_iFaceEffectRange = int(range);
  }
  if (const char* v = root->Attribute("font_bold")) m_bFontBold = std::atoi(v);

  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const std::string tag = e->ValueStr();
    if (tag == "IoviewFace") {
      T_IoViewTypeFaceObject o;
      const char* type = e->Attribute("IoviewType");
      if (!type) return 0;
      const T_IoViewObject* reg = FindIoViewObjectByXmlName(qtstr::FromUtf8(type));
      // A view type that is not registered is skipped and the walk goes on, whereas a missing
      // IoviewType above ends it.
      if (!reg || !reg->m_pRuntimeClass) continue;
      o.m_pIoViewClass = reg->m_pRuntimeClass;
      // An incomplete face element ends the load, while an incomplete style below is merely
      // skipped.
      if (!ReadColors(e, o.m_aColors) || !ReadFonts(e, o.m_aFonts)) return 0;
      UpdateIoViewTypeFaceObjectList(o);
    } else if (tag == "StyleData") {
      T_StyleData s;
      const char* sdName = e->Attribute("SDName");
      const char* sdIndex = e->Attribute("SDIndex");
      if (!sdName || !sdIndex) continue;
      s.m_StrName = qtstr::FromUtf8(sdName);
      s.m_iIndex = std::atoi(sdIndex);
      if (s.m_StrName.IsEmpty() || s.m_iIndex < 0) continue;
      if (!ReadColors(e, s.m_aColors) || !ReadFonts(e, s.m_aFonts)) continue;
      bool replaced = false;
      for (T_StyleData& old : m_aStyleData)
        if (old.m_StrName == s.m_StrName) {
          // Replacing in place keeps the style's array position, which is what GetStyleData and
          // Contruct use to find it. A name not yet in the list is appended.
          old = s;
          replaced = true;
          break;
        }
      if (!replaced) m_aStyleData.Add(s);
    }
  }
  return 1;
}
