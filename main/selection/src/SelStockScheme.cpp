/*
 * Writes stock selection schemes as XML text and reads them back into a map keyed by scheme name.
 * Each scheme owns its conditions, which are clones of library formulas carrying the saved
 * parameter values. The range of instruments is saved by name only and looked up again by
 * RebuildRange at the read. Because conditions are plain pointers, schemes must be removed through
 * FreeSchemes or have their conditions deleted first.
 */
#include "SelStockScheme.h"

#include <tinyxml.h>

#include <cstdlib>
#include <memory>

#include "BlockManager.h"
#include "EtcXmlConfig.h"
#include "FormulaLib.h"
#include "FormularContent.h"
#include "Market.h"
#include "MerchManager.h"
#include "TextCoding.h"
#include "XmlReader.h"

namespace selstock {

namespace {

// " name = "value"" as every attribute is written.
CString Attr(const char16_t* pszName, const CString& StrValue) {
  return CString(u" ") + pszName + u" = \"" + XmlEscapeString(StrValue) + u"\"";
}

CString Number(int64_t v) {
  CString s;
  s.Format(u"%I64d", static_cast<long long>(v));
  return s;
}

// A text as the file's writer gives it back (characters XML cannot hold
// dropped), so two names that differ only by them are one name at the read,
// not two that a save and a read make one.
CString Utf8Attr(const TiXmlElement* e, const char* pszName) {
  CString out;
  if (const char* v = e->Attribute(pszName)) Utf8ToUnicode(v, out);
  return XmlHoldableText(out);
}

// A missing attribute leaves the value that out already had; text that is no number gives 0.
void IntAttr(const TiXmlElement* e, const char* pszName, int& out) {
  if (const char* v = e->Attribute(pszName)) out = static_cast<int>(std::strtol(v, nullptr, 10));
}

}  // namespace

int64_t ParseTime(const char* pszText) {
  if (!pszText) return 0;
  const long long v = std::strtoll(pszText, nullptr, 10);
  // an old file kept the low 32 bits, signed: past 2038 they read negative
  if (v < 0 && v >= INT32_MIN) return static_cast<int64_t>(static_cast<uint32_t>(static_cast<int32_t>(v)));
  return v;
}

// The text is put together by hand, so values go through Attr for escaping. The tag and attribute
// names must match those ReadSchemes looks for.
CString WriteSchemes(const CSelStockSchemeMap& Schemes, const CString& StrCurrent) {
  CString s;
  s += u"<?xml version =\"1.0\" encoding=\"utf-8\" ?> \n";
  s += u"<XMLDATA version=\"1.0.1.0\"" + Attr(u"app", u"qintor") + Attr(u"data", u"selstock") + u" >\n";
  for (const auto& [name, scheme] : Schemes) {
    s += u"<project" + Attr(u"prjname", name) + Attr(u"prjsel", name == StrCurrent ? u"1" : u"0") + u" >\n";
    s += u"<flags" + Attr(u"fomularnow", scheme.m_StrFormulaName) + Attr(u"selCyc", Number(scheme.m_iPeriodRow)) +
         Attr(u"selCondition", Number(scheme.m_iAnd)) + Attr(u"blockname", scheme.m_Target.m_StrName) +
         Attr(u"blocksrcname", scheme.m_StrRangeName) + Attr(u"advance", Number(scheme.m_iAdvanced)) +
         Attr(u"timeCondition", Number(scheme.m_iDateRange)) + Attr(u"begintime", Number(scheme.m_Begin.GetTime())) +
         Attr(u"endtime", Number(scheme.m_End.GetTime())) + Attr(u"signalnums", Number(scheme.m_iSignalCount)) +
         u"/>\n";
    s += u"<selstockcondition>\n";
    for (const CFormularContent* f : scheme.m_aConditions) {
      if (!f) continue;
      s += u"<formulars" + Attr(u"name", f->m_StrName) + u">\n";
      for (int p = 0; p < f->m_iParamNum && p < KMaxFormularParams; ++p) {
        CString value;
        // Six significant digits are kept: 0.1 is written as "0.1", while 1234567 becomes
        // "1.23457e+06", which strtof can read.
        value.Format(u"%g", static_cast<double>(f->m_aParams[p].m_fDefault));
        s += u"<Params" + Attr(u"name", f->m_aParams[p].m_StrName) + Attr(u"value", value) + u"/>\n";
      }
      s += u"</formulars>\n";
    }
    s += u"</selstockcondition>\n";
    s += u"</project>\n";
  }
  s += u"</XMLDATA>";
  return s;
}

// The first match decides, in the order configured block, user block, market. An unknown name
// leaves the set empty, and markets are tried only when pMerchs is given. The set drops
// instruments listed twice.
void RebuildRange(const CString& StrName, CMerchManager* pMerchs, std::set<CMerch*>& Range) {
  Range.clear();
  if (StrName.IsEmpty()) return;
  CArray<CMerch*, CMerch*> merchs;
  if (CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(StrName)) {
    merchs.Copy(block->m_blockInfo.m_aSubMerchs);
  } else if (CUserBlockManager::Instance()->GetBlock(StrName)) {
    CUserBlockManager::Instance()->GetMerchsInBlock(StrName, merchs);
  } else if (CMarket* market = nullptr; pMerchs && pMerchs->FindMarket(StrName, market) && market) {
    for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i) merchs.Add(market->m_MerchsPtr[i]);
  }
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i)
    if (merchs[i]) Range.insert(merchs[i]);
}

// Clearing the map alone would leak the conditions, so they are deleted first.
void FreeSchemes(CSelStockSchemeMap& Schemes) {
  for (auto& [name, scheme] : Schemes)
    for (CFormularContent* f : scheme.m_aConditions) delete f;
  Schemes.clear();
}

// The map is emptied before reading, so old schemes are gone even when the read fails, and false
// leaves it empty. A null pLib gives schemes without conditions.
bool ReadSchemes(const std::string& Bytes, CSelStockSchemeMap& Schemes, CFormulaLib* pLib, CMerchManager* pMerchs) {
  FreeSchemes(Schemes);
  TiXmlDocument doc;
  if (ReadXmlText(doc, Bytes, TIXML_ENCODING_UTF8, {.maxBytes = kMaxFileBytes}) != XmlReadResult::Ok) return false;
  const TiXmlElement* root = doc.RootElement();
  if (!root) return false;
  int count = 0;
  for (const TiXmlElement* prj = root->FirstChildElement(); prj; prj = prj->NextSiblingElement()) {
    if (!prj->Attribute("prjname")) continue;
    // Counts elements, not distinct names, so repeated names use up the limit too. The test comes
    // before scheme is created, so no cloned condition is lost on this return.
    if (++count > kMaxSchemes) {
      FreeSchemes(Schemes);
      return false;
    }
    T_SelStockScheme scheme;
    const CString name = Utf8Attr(prj, "prjname");
    for (const TiXmlElement* e = prj->FirstChildElement(); e; e = e->NextSiblingElement()) {
      const std::string tag = e->Value() ? e->Value() : "";
      if (tag == "flags") {
        scheme.m_StrFormulaName = Utf8Attr(e, "fomularnow");
        IntAttr(e, "selCyc", scheme.m_iPeriodRow);
        IntAttr(e, "selCondition", scheme.m_iAnd);
        IntAttr(e, "advance", scheme.m_iAdvanced);
        IntAttr(e, "timeCondition", scheme.m_iDateRange);
        IntAttr(e, "signalnums", scheme.m_iSignalCount);
        if (const char* v = e->Attribute("begintime")) scheme.m_Begin = CGmtTime(ParseTime(v));
        if (const char* v = e->Attribute("endtime")) scheme.m_End = CGmtTime(ParseTime(v));
        if (e->Attribute("blocksrcname")) {
          scheme.m_StrRangeName = Utf8Attr(e, "blocksrcname");
          // The members come from the blocks and markets as they are now, not as they were at the
          // save.
          RebuildRange(scheme.m_StrRangeName, pMerchs, scheme.m_setRange);
        }
        scheme.m_Target.m_StrName = Utf8Attr(e, "blockname");
      } else if (tag == "selstockcondition") {
        for (const TiXmlElement* f = e->FirstChildElement(); f; f = f->NextSiblingElement()) {
          if (!f->Attribute("name")) continue;
          CFormularContent* known = pLib ? pLib->GetFomular(Utf8Attr(f, "name")) : nullptr;
          // A formula the library does not know is skipped, as are those beyond kMaxConditions;
          // the rest of the scheme is kept.
          if (!known || static_cast<int>(scheme.m_aConditions.size()) >= kMaxConditions) continue;
          std::map<CString, float> values;
          for (const TiXmlElement* p = f->FirstChildElement(); p; p = p->NextSiblingElement()) {
            const CString pn = Utf8Attr(p, "name");
            const char* pv = p->Attribute("value");
            if (pn.IsEmpty() || !pv || !*pv) continue;
            values[pn] = std::strtof(pv, nullptr);
          }
          // A clone, so that setting the saved parameter values does not change the library's own
          // formula.
          CFormularContent* copy = known->Clone();
          if (!copy) continue;
          for (int k = 0; k < copy->m_iParamNum && k < KMaxFormularParams; ++k) {
            auto it = values.find(copy->m_aParams[k].m_StrName);
            // A parameter the text does not mention becomes 0, not the library's default.
            copy->m_aParams[k].m_fDefault = it == values.end() ? 0.f : it->second;
          }
          scheme.m_aConditions.push_back(copy);
        }
      }
    }
    // For a repeated name the last scheme wins. The old entry must go first, as emplace would keep
    // it and the new conditions would be lost.
    auto old = Schemes.find(name);
    if (old != Schemes.end()) {
      for (CFormularContent* f : old->second.m_aConditions) delete f;
      Schemes.erase(old);
    }
    // The move hands the condition pointers to the map entry, which FreeSchemes later deletes.
    Schemes.emplace(name, std::move(scheme));
  }
  return true;
}

}  // namespace selstock
