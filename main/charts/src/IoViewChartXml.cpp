// The chart part of the "IoView" element: the chart's settings as
// attributes, then the indicator layout, the user drawings per region, the
// index tool-bar buttons, the browse list, the special-merch buttons and the
// overlaid merchs as children. Built with TinyXML, so names and captions of
// any text read back whole.
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "ChartAttributes.h"
#include "ChartRegion.h"
#include "FormulaLib.h"
#include "IndexParam.h"
#include "IoViewChart.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "AbsCenterManager.h"
#include "StringHelper.h"
#include "ViewFrameHost.h"
#include "XmlReader.h"

namespace {

std::string ChartU8(const CString& s) { return qtstr::ToUtf8(s); }
std::string ChartU8(const char16_t* s) { return qtstr::ToUtf8(CString(s)); }

// Accepts a null element and returns null for a missing attribute, so callers can test the result
// alone. The text belongs to the element and lives only as long as it does.
const char* ChartAttr(const TiXmlElement* e, const char16_t* name) {
  return e ? e->Attribute(ChartU8(name).c_str()) : nullptr;
}
bool HasText(const char* v) { return v && *v; }
// Taken when non-empty: the C library's decimal conversion.
void TakeIntAttr(const TiXmlElement* e, const char16_t* name, int& out) {
  // A missing or empty attribute leaves out as it was, so the caller's earlier assignment is the
  // default. Text that isn't a number gives 0.
  if (const char* v = ChartAttr(e, name); HasText(v)) out = std::atoi(v);
}

// A colour text: one leading character, then hexadecimal digits of a Windows
// colour value.
COLORREF ParseColorText(const char* v, COLORREF def) {
  // The first character is skipped whatever it is, and a text with nothing after it gives def. As
  // the value is a COLORREF, the digits run blue, green, red: "#E64646" has blue E6 and red 46.
  if (!v || !v[0] || !v[1]) return def;
  return static_cast<COLORREF>(std::strtoul(v + 1, nullptr, 16) & 0xFFFFFFu);
}

void SetIntAttr(TiXmlElement& e, const char16_t* name, int v) { e.SetAttribute(ChartU8(name).c_str(), v); }
void SetTextAttr(TiXmlElement& e, const char16_t* name, const CString& v) { e.SetAttribute(ChartU8(name).c_str(), ChartU8(v).c_str()); }

}  // namespace

// The smallest element FromXml accepts: the right name and view type, no merch. Both tool bars are
// set to 1 explicitly because SettingsFromXml takes a missing attribute as 0.
CString CIoViewChart::GetDefaultXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), ChartU8(GetXmlTypeName()).c_str());
  e.SetAttribute(GetXmlElmAttrMerchCode(), "");
  e.SetAttribute(GetXmlElmAttrMarketId(), "-1");
  // a new chart shows its bars
  SetIntAttr(e, KIoViewChartTopToolBar, 1);
  SetIntAttr(e, KIoViewChartIndexToolBar, 1);
  TiXmlPrinter printer;
  printer.SetIndent("");
  e.Accept(&printer);
  return qtstr::FromUtf8(printer.CStr());
}

namespace {

// The saved view state's slots kept as attributes, in the order they are
// written, with the value a missing attribute leaves.
struct T_SavedStateAttr {
  // slot is the index into m_aSavedViewState. ToXml and SettingsFromXml both go through this
  // table, so an entry added here is written and read with the same slot.
  const char16_t* name;
  int slot;
  int missing;
};
// Slots 5 and 6 aren't in the table: the user minutes and days are written from the main merch and
// read separately.
const T_SavedStateAttr kSavedStateAttrs[] = {{KIoViewChartKLineInterval, 0, -1},
                                             {KIoViewChartKLineDrawType, 3, -1},
                                             {KIoViewChartNodeNumber, 4, 0},
                                             {KIoViewChartDrawTrendIndex, 1, 0},
                                             {KIoViewChartDrawSaneIndex, 2, 0}};

// The settings written as they are, in the order they are written.
const std::pair<const char16_t*, int CIoViewChart::*> kSettingAttrs[] = {
    {KIoViewChartAxisYType, &CIoViewChart::m_iAxisYType},
    {KIoViewChartEnableRightY, &CIoViewChart::m_bEnableRightY},
    {KIoViewChartAutoAddCmpExp, &CIoViewChart::m_bAutoAddExpCmp},
    {KIoViewChartTopToolBar, &CIoViewChart::m_bShowTopToolBar},
    {KIoViewChartShowTopMerchBar, &CIoViewChart::m_bShowTopMerchBar},
    {KIoViewChartIndexToolBar, &CIoViewChart::m_bShowIndexToolBar},
    {KIoViewChartHelpBtn, &CIoViewChart::m_iHelpButtons},
    {KIoViewChartShowExpBtn, &CIoViewChart::m_bShowExpBtn},
    {KIoViewChartRegionBtnStyle, &CIoViewChart::m_iRegionBtnStyle},
    {KIoViewChartShowKlineOutline, &CIoViewChart::m_bShowKlineOutline}};

// The colours of an index tab's own style, in the order they are written.
const std::pair<const char16_t*, CString T_IndexBtnStyle::*> kTabColourAttrs[] = {
    {KIoViewChartIndexNomarlBkColor, &T_IndexBtnStyle::m_StrNormalBk},
    {KIoViewChartIndexPressBkColor, &T_IndexBtnStyle::m_StrPressBk},
    {KIoViewChartIndexHotBkColor, &T_IndexBtnStyle::m_StrHotBk},
    {KIoViewChartIndexNomarlTextColor, &T_IndexBtnStyle::m_StrNormalText},
    {KIoViewChartIndexPressTextColor, &T_IndexBtnStyle::m_StrPressText},
    {KIoViewChartIndexHotTextColor, &T_IndexBtnStyle::m_StrHotText}};

// The children of a text of elements, read back and handed to take.
template <class F>
void ForEachTextElement(const CString& StrElements, F take) {
  // The text may hold several elements side by side, while a document has a single root, so it is
  // wrapped in one. The elements belong to the local document and die with it, so take must copy
  // what it keeps; InsertEndChild does, as it inserts a clone.
  TiXmlDocument d;
  const std::string body = "<x>" + ChartU8(StrElements) + "</x>";
  ReadXmlText(d, body, TIXML_ENCODING_UTF8);
  if (TiXmlElement* x = d.RootElement())
    for (TiXmlElement* g = x->FirstChildElement(); g; g = g->NextSiblingElement()) take(*g);
}

// One element per item of a list (none for an empty list), its attributes
// set by fill.
template <class List, class F>
void AppendListXml(TiXmlElement& e, const char16_t* listName, const char16_t* itemName, const List& items, F fill) {
  // Writing no element at all for an empty list means that a later read leaves the receiving
  // chart's list as it is.
  if (items.empty()) return;
  TiXmlElement list(ChartU8(listName).c_str());
  for (const auto& m : items) {
    TiXmlElement c(ChartU8(itemName).c_str());
    // fill has to run before the insertion, because InsertEndChild stores a copy and later changes
    // to c would be lost.
    fill(c, m);
    list.InsertEndChild(c);
  }
  e.InsertEndChild(list);
}

}  // namespace

// Writes attributes first and then the children, each group through its own method. FromXml finds
// the children by name, so their order matters less than the names and attributes matching on both
// sides.
CString CIoViewChart::ToXml() {
  // Entry 0 is the chart's own merch and later entries are overlays. With no merch loaded the two
  // user periods are written as 10.
  T_MerchNodeUserData* main = m_MerchParamArray.GetSize() > 0 ? m_MerchParamArray[0] : nullptr;
  const int userMinutes = main ? static_cast<int>(main->m_iTimeUserMultipleMinutes) : 10;
  const int userDays = main ? static_cast<int>(main->m_iTimeUserMultipleDays) : 10;
  // Refreshes m_aSavedViewState from the running view; without it the loop over kSavedStateAttrs
  // would write old values.
  UpdateSavedViewState();

  TiXmlElement e = StartXml();
  SetIntAttr(e, KIoViewChartUserMinutes, userMinutes);
  SetIntAttr(e, KIoViewChartUserDays, userDays);
  SetIntAttr(e, KIoViewChartSubRegion, GetSubRegionCount());
  SetIntAttr(e, KIoViewChartVolRegion, 0);
  for (const T_SavedStateAttr& a : kSavedStateAttrs) SetIntAttr(e, a.name, m_aSavedViewState[a.slot]);
  for (const auto& [name, member] : kSettingAttrs) SetIntAttr(e, name, this->*member);
  // Written for K-line charts only, though SettingsFromXml takes it for any kind of chart that
  // carries it.
  if (GetChartKind() == ECKKLine) e.SetAttribute(GetXmlElmAttrWeightType(), GetWeightMode());
  // the derived view's attributes come as text: name="value" pairs
  if (const CString extra = GetXmlExtraAttributes(); !extra.IsEmpty()) {
    TiXmlDocument d;
    // Bare pairs aren't a document, so a="1" is parsed as <x a="1"/>. SetAttribute replaces an
    // attribute of the same name, which lets a derived view override a value set above.
    const std::string wrapped = "<x " + ChartU8(extra) + "/>";
    ReadXmlText(d, wrapped, TIXML_ENCODING_UTF8);
    if (TiXmlElement* x = d.RootElement())
      for (const TiXmlAttribute* a = x->FirstAttribute(); a; a = a->Next()) e.SetAttribute(a->Name(), a->Value());
  }
  IndexLayoutToXml(e);
  SelfDrawsToXml(e);
  IndexToolBarToXml(e);
  MerchListsToXml(e);
  // the derived view's own elements: as text, then as elements
  if (const CString extra = GetXmlExtraElements(); !extra.IsEmpty())
    ForEachTextElement(extra, [&](TiXmlElement& g) { e.InsertEndChild(g); });
  AppendXmlExtraElements(e);
  return FinishXml(e);
}

// Writes one child per index that has a visible region, over the main merch and its overlays
// alike. The ids are those used for the drawings: 0 for the main region and k + 1 for sub-region
// k.
void CIoViewChart::IndexLayoutToXml(TiXmlElement& e) {
  TiXmlElement indexs(ChartU8(KIoViewChartIndexs).c_str());
  CRect client(0, 0, 0, 0);
  // Without a window the client rectangle stays empty, and the ratio below is written as 0.
  if (m_hWnd) GetClientRect(&client);
  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n) {
    T_MerchNodeUserData* p = m_MerchParamArray[n];
    if (!p) continue;
    for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i) {
      T_IndexParam* x = p->aIndexs[i];
      if (!x || !x->pRegion) continue;
      int id = -1;
      if (x->pRegion == m_pRegionMain) id = 0;
      // The condition id < 0 ends the search at the first match and skips it when the main region
      // has already matched.
      for (INT_PTR k = 0; id < 0 && k < m_SubRegions.GetSize(); ++k)
        if (m_SubRegions[k].m_pSubRegionMain == x->pRegion) id = static_cast<int>(k + 1);
      const int h = x->pRegion->GetRectRegion().Height();
      // An index whose region isn't one of this chart's, or has no height, is left out.
      if (id < 0 || h == 0) continue;
      TiXmlElement c(ChartU8(KIoViewChartIndex).c_str());
      SetTextAttr(c, KIoViewChartIndexName, x->GetName());
      SetIntAttr(c, KIoViewChartRegionId, id);
      SetIntAttr(c, KIoViewChartRegionHeight, h);
      char ratio[48];
      // The share of the client height lets a layout be scaled to another window size: 150 of 600
      // pixels gives 0.25. The test avoids dividing by zero.
      std::snprintf(ratio, sizeof ratio, "%0.15f", client.Height() > 0 ? double(h) / client.Height() : 0.0);
      c.SetAttribute(ChartU8(KIoViewChartRegionHeightRatio).c_str(), ratio);
      SetIntAttr(c, KIoViewChartRegionMainIndex, x->bMainIndex ? 1 : 0);
      indexs.InsertEndChild(c);
    }
  }
  e.InsertEndChild(indexs);
}

void CIoViewChart::SelfDrawsToXml(TiXmlElement& e) {
  // one child per region with its id
  TiXmlElement draws(ChartU8(KIoViewChartSelfDraws).c_str());
  // The colour goes out as a decimal number, unlike the tab colours, and SelfDrawsFromXml reads it
  // in base 10.
  SetIntAttr(draws, KIoViewChartSelfDrawDefClr, static_cast<int>(CSelfDrawCurve::s_clrDefault));
  SetIntAttr(draws, KIoViewChartSelfDrawDefLineStyle, CSelfDrawCurve::s_siDefaultStyle);
  SetIntAttr(draws, KIoViewChartSelfDrawDefLineThick, CSelfDrawCurve::s_siDefaultThick);
  // A region without lines still gets its child with a count of 0. A null region is skipped, but
  // it doesn't shift the ids of the ones after it.
  auto appendRegion = [&](CChartRegion* r, int id) {
    if (!r) return;
    TiXmlElement c(ChartU8(KIoViewChart).c_str());
    SetIntAttr(c, KIoViewChartSelfDrawRgnID, id);
    SetIntAttr(c, KIoViewChartSelfDrawNum, r->GetSelfDrawCurveNum());
    // The region delivers its lines as XML text, which is parsed so that they become real children
    // and aren't escaped as text.
    ForEachTextElement(r->GetSelfDrawXmlString(), [&](TiXmlElement& g) { c.InsertEndChild(g); });
    draws.InsertEndChild(c);
  };
  appendRegion(m_pRegionMain, 0);
  for (INT_PTR k = 0; k < m_SubRegions.GetSize(); ++k) appendRegion(m_SubRegions[k].m_pSubRegionMain, int(k + 1));
  e.InsertEndChild(draws);
}

void CIoViewChart::IndexToolBarToXml(TiXmlElement& e) {
  // the buttons left to right
  TiXmlElement bar(ChartU8(KIoViewChartToolBarIndex).c_str());
  for (auto& [id, b] : m_mapBottomBtn) {
    TiXmlElement c(ChartU8(KIoViewChartIndex).c_str());
    // Only tabs with a style of their own have an entry in this map. They are written with the
    // open-pgf attribute, and its presence is what tells IndexToolBarFromXml to apply a style
    // again.
    if (auto it = m_mapIndexBtnStyle.find(id); it != m_mapIndexBtnStyle.end()) {
      const T_IndexBtnStyle& s = it->second;
      SetTextAttr(c, KIoViewChartIndexName, s.m_StrName);
      SetIntAttr(c, KIoViewChartIndexOpenPgf, s.m_iOpenPgf);
      SetIntAttr(c, KIoViewChartIndexWidth, s.m_iWidth);
      SetTextAttr(c, KIoViewChartIndexCharacter, s.m_StrFont);
      SetIntAttr(c, KIoViewChartIndexBlod, s.m_bBold ? 1 : 0);
      char size[32];
      std::snprintf(size, sizeof size, "%.2f", double(s.m_fTextSize));
      c.SetAttribute(ChartU8(KIoViewChartIndexTextSize).c_str(), size);
      // Empty colours are left out, so that on reading ApplyIndexTabStyle falls back to its
      // default colours.
      for (const auto& [name, member] : kTabColourAttrs)
        if (!(s.*member).IsEmpty()) SetTextAttr(c, name, s.*member);
    } else {
      // the formula's name, which the read looks up (the caption is in the user's language: "狙擊手")
      const INT_PTR at = id - kFirstTabId;
      SetTextAttr(c, KIoViewChartIndexName,
                  at >= 0 && at < m_aDefaultIndexNames.GetSize() ? m_aDefaultIndexNames[at] : b.GetCaption());
    }
    if (!b.GetValue().IsEmpty()) SetTextAttr(c, KIoViewChartIndexDefName, b.GetValue());
    bar.InsertEndChild(c);
  }
  e.InsertEndChild(bar);
}

void CIoViewChart::MerchListsToXml(TiXmlElement& e) {
  AppendListXml(e, KIoViewChartLimitMerch, KIoViewChartLimitMerchItem, m_aLimitMerchs,
                [](TiXmlElement& c, const T_LimitMerch& m) {
                  SetTextAttr(c, KIoViewChartLimitMerchName, m.m_StrName);
                  SetIntAttr(c, KIoViewCharttLimitMarketId, m.m_iMarketId);
                  SetTextAttr(c, KIoViewCharttLimitMerchCode, m.m_StrMerchCode);
                });
  AppendListXml(e, KIoViewChartSpecialMerchBtn, KIoViewChartSpecialMerchBtnItem, m_aSpecialMerchs,
                [](TiXmlElement& c, const T_SpecialMerchBtn& m) {
                  SetTextAttr(c, KIoViewChartSpecialMerchBtnName, m.m_StrCaption);
                  SetIntAttr(c, KIoViewChartSpecialMerchBtnMarket, m.m_iMarketId);
                  SetTextAttr(c, KIoViewChartSpecialMerchBtnMerchCode, m.m_StrMerchCode);
                });
  // the overlaid merchs
  if (m_MerchParamArray.GetSize() <= 1) return;
  TiXmlElement list(ChartU8(KIoViewChartCmpMerchs).c_str());
  // Starts at 1 because entry 0 is the main merch, which isn't an overlay. Entries without a merch
  // node have no key to write and are skipped.
  for (INT_PTR n = 1; n < m_MerchParamArray.GetSize(); ++n) {
    T_MerchNodeUserData* p = m_MerchParamArray[n];
    if (!p || !p->m_pMerchNode) continue;
    TiXmlElement c(ChartU8(KIoViewChartCmpMerch).c_str());
    c.SetAttribute(GetXmlElmAttrMarketId(), p->m_pMerchNode->m_iMarketId);
    c.SetAttribute(GetXmlElmAttrMerchCode(), ChartU8(p->m_pMerchNode->m_StrMerchCode).c_str());
    list.InsertEndChild(c);
  }
  e.InsertEndChild(list);
}

// Checks element name and view type before changing anything, then reads the settings, the
// children and finally the merchs. Drawings and index layout are only stored here;
// AttachLoadedSelfDraws creates the lines later, when their regions exist.
bool CIoViewChart::FromXml(TiXmlElement* pElement) {
  TiXmlElement* e = pElement;
  if (!e || std::strcmp(e->Value(), GetXmlElementValue()) != 0) return false;
  const char* type = e->Attribute(GetXmlElmAttrIoViewType());
  // A view whose own type name is empty matches nothing, so it can't load another view's element.
  if (!type || GetXmlTypeName().IsEmpty() || qtstr::FromUtf8(type) != GetXmlTypeName()) return false;
  FontsFromXml(e);
  ColorsFromXml(e);

  int iMarketId = 0;
  if (const char* m = e->Attribute(GetXmlElmAttrMarketId())) iMarketId = std::atoi(m);
  const char* code = e->Attribute(GetXmlElmAttrMerchCode());
  const CString StrCode = code ? qtstr::FromUtf8(code) : CString();
  CMerch* pMerch = MerchOfXml(iMarketId, StrCode);
  // Must precede the children: IndexToolBarFromXml tests m_bShowIndexToolBar, and
  // SpecialMerchsFromXml sets m_bShowExpBtn, which the settings reset to 0.
  SettingsFromXml(e);

  // Overlays are only collected while the children are read, since they can be added only after
  // the main merch is set at the end.
  std::vector<CMerch*> overlays;
  CFormulaLib* lib = CFormulaLib::instance();
  for (TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
    const std::string name = c->Value();
    if (name == ChartU8(KIoViewChartIndexs)) {
      IndexLayoutFromXml(c);
    } else if (name == ChartU8(KIoViewChartCmpMerchs)) {
      for (TiXmlElement* x = c->FirstChildElement(); x; x = x->NextSiblingElement()) {
        const char* m = x->Attribute(GetXmlElmAttrMarketId());
        const char* cd = x->Attribute(GetXmlElmAttrMerchCode());
        if (!m || !cd) continue;
        // A merch that can't be found any more is dropped, and the other overlays still load.
        if (CMerch* p = FindMerchByKey(std::atoi(m), qtstr::FromUtf8(cd))) overlays.push_back(p);
      }
    } else if (name == ChartU8(KIoViewChartSelfDraws)) {
      SelfDrawsFromXml(c);
    } else if (name == ChartU8(KIoViewChartLimitMerch)) {
      LimitMerchsFromXml(c);
    } else if (name == ChartU8(KIoViewChartSpecialMerchBtn)) {
      SpecialMerchsFromXml(c);
    } else if (name == ChartU8(KIoViewChartToolBarIndex)) {
      IndexToolBarFromXml(c, lib);
    }
  }
  ApplyBarColors();
  // When the derived view refuses its part, loading stops here: the settings read so far stay, but
  // no merch is set.
  if (!FromXmlExtra(e)) return false;
  if (m_pRegionMain) {
    if (m_iRegionBtnStyle == 1) m_pRegionMain->InitIndexBtn();
    if (m_iRegionBtnStyle == 2) m_pRegionMain->InitOverlayMerchBtn();
  }
  InitNodeCount();
  // If no merch was found, the market and code from the element are passed on with a null merch,
  // so the key isn't lost.
  OnVDataMerchChanged(pMerch ? pMerch->m_iMarketId : iMarketId, pMerch ? pMerch->m_StrMerchCode : StrCode, pMerch);
  if (pMerch)
    for (CMerch* p : overlays) AddSubMerch(p, false, false);
  return true;
}

CMerch* CIoViewChart::MerchOfXml(int iMarketId, const CString& StrCode) {
  // by market and code, else the link group's, else the first
  CMerch* pMerch = FindMerchByKey(iMarketId, StrCode);
  // Asked only when the key found nothing; a chart in a link group then opens with the merch its
  // group shows.
  if (!pMerch)
    if (CViewFrameHost* h = CViewFrameHost::Get()) pMerch = h->GetGroupMerch(GetGroupId());
  if (!pMerch && m_pCenterManager) {
    CMerchManager& mm = m_pCenterManager->GetMerchManager();
    // Each list and pointer is tested before the next step, because the merch tables can still be
    // empty when a layout loads. The result is then null, which FromXml handles.
    if (mm.m_BreedListPtr.GetSize() > 0 && mm.m_BreedListPtr[0] && mm.m_BreedListPtr[0]->m_MarketListPtr.GetSize() > 0)
      if (CMarket* mk = mm.m_BreedListPtr[0]->m_MarketListPtr[0]; mk && mk->m_MerchsPtr.GetSize() > 0)
        pMerch = mk->m_MerchsPtr[0];
  }
  return pMerch;
}

// Two kinds of setting are read here. Those given a value first fall back to it when the attribute
// is missing; the others keep what the chart already has.
void CIoViewChart::SettingsFromXml(TiXmlElement* e) {
  for (const T_SavedStateAttr& a : kSavedStateAttrs) {
    // Resetting the slot first keeps a value of an earlier load from surviving when the attribute
    // is missing.
    m_aSavedViewState[a.slot] = a.missing;
    TakeIntAttr(e, a.name, m_aSavedViewState[a.slot]);
  }
  TakeIntAttr(e, KIoViewChartUserMinutes, m_aSavedViewState[5]);
  TakeIntAttr(e, KIoViewChartUserDays, m_aSavedViewState[6]);
  if (const char* v = ChartAttr(e, KIoViewChartAxisYType)) {
    // outside 0..2 the type stays
    const int t = std::atoi(v);
    if (t >= 0 && t <= 2) m_iAxisYType = t;
  }
  // Any non-zero number counts as on and is stored as 1 or 0; without the attribute the flag
  // stays.
  if (const char* v = ChartAttr(e, KIoViewChartEnableRightY)) m_bEnableRightY = std::atoi(v) != 0;
  if (const char* v = ChartAttr(e, KIoViewChartAutoAddCmpExp)) m_bAutoAddExpCmp = std::atoi(v) != 0;
  if (const char* v = e->Attribute(GetXmlElmAttrWeightType()); HasText(v)) {
    const int w = std::atoi(v);
    // Goes through the setter, unlike the plain members, and only for 0 to 2; other values leave
    // the weight mode alone.
    if (w >= 0 && w <= 2) SetWeightMode(w);
  }
  m_iStoredSubRegionCount = 0;
  TakeIntAttr(e, KIoViewChartSubRegion, m_iStoredSubRegionCount);
  // Limits a damaged or foreign count to what the chart can hold: -3 becomes 0, and a count too
  // large becomes kMaxSubRegions.
  m_iStoredSubRegionCount = std::clamp(m_iStoredSubRegionCount, 0, kMaxSubRegions);
  m_bShowTopToolBar = 0;
  TakeIntAttr(e, KIoViewChartTopToolBar, m_bShowTopToolBar);
  m_iShowAvgNewPrice = 0;
  if (const char* v = e->Attribute("ShowAVGNewPrice"); HasText(v)) {
    m_iShowAvgNewPrice = std::atoi(v);
    // Called only if the attribute has text, and before the settings below are read, so an
    // override can't rely on those yet.
    OnXmlLoaded();
  }
  TakeIntAttr(e, KIoViewChartShowTopMerchBar, m_bShowTopMerchBar);
  // Derived from the flag just read, so it has to follow it: 33 with the bar shown, 0 without.
  m_iTopBarOffset = m_bShowTopMerchBar ? 33 : 0;
  // The button groups need a window. A chart loaded before its window exists just keeps the flag.
  if (m_hWnd && !m_bNoBars && m_bShowTopToolBar) {
    CreateGeneralGroup();
    CreateSecondGroup();
    CreateKLineGroup();
  }
  m_bShowIndexToolBar = 0;
  TakeIntAttr(e, KIoViewChartIndexToolBar, m_bShowIndexToolBar);
  m_bShowKlineOutline = 0;
  TakeIntAttr(e, KIoViewChartShowKlineOutline, m_bShowKlineOutline);
  // Starts off; a special-merch list among the children turns it on.
  m_bShowExpBtn = 0;
  m_iHelpButtons = 0;
  TakeIntAttr(e, KIoViewChartHelpBtn, m_iHelpButtons);
  TakeIntAttr(e, KIoViewChartRegionBtnStyle, m_iRegionBtnStyle);
  if (const char* r = e->Attribute(GetXmlElmAttrRelativeId())) SetRelativeId(qtstr::FromUtf8(r));
  if (const char* b = e->Attribute(GetXmlElmAttrBindViewId())) ParseBindViewIds(qtstr::FromUtf8(b));
}

// Fills five parallel arrays, in which the same position describes one index. The three required
// attributes are therefore checked before the first Add, so that an incomplete item can't put the
// arrays out of step.
void CIoViewChart::IndexLayoutFromXml(TiXmlElement* c) {
  for (TiXmlElement* x = c->FirstChildElement(); x; x = x->NextSiblingElement()) {
    const char* n = ChartAttr(x, KIoViewChartIndexName);
    const char* id = ChartAttr(x, KIoViewChartRegionId);
    const char* h = ChartAttr(x, KIoViewChartRegionHeight);
    if (!n || !id || !h) continue;
    m_aStoredIndexNames.Add(qtstr::FromUtf8(n));
    m_aStoredIndexRegions.Add(std::atol(id));
    m_aStoredRegionHeights.Add(std::atol(h));
    const char* ratio = ChartAttr(x, KIoViewChartRegionHeightRatio);
    m_aStoredRegionRatios.Add(ratio ? std::atof(ratio) : 0.0);
    const char* mainFlag = ChartAttr(x, KIoViewChartRegionMainIndex);
    // A missing flag counts as a main index, and a missing ratio as 0.
    m_aStoredMainIndexFlags.Add(mainFlag ? std::atol(mainFlag) : 1);
  }
}

// The three defaults are static members of CSelfDrawCurve, so loading one chart changes them for
// new lines in every chart. Values out of range leave the present default.
void CIoViewChart::SelfDrawsFromXml(TiXmlElement* c) {
  if (const char* v = ChartAttr(c, KIoViewChartSelfDrawDefClr))
    CSelfDrawCurve::s_clrDefault = static_cast<COLORREF>(std::strtoul(v, nullptr, 10) & 0xFFFFFFu);
  if (const char* v = ChartAttr(c, KIoViewChartSelfDrawDefLineStyle)) {
    const int st = std::atoi(v);
    if (st == 0 || st == 1) CSelfDrawCurve::s_siDefaultStyle = static_cast<int16_t>(st);
  }
  if (const char* v = ChartAttr(c, KIoViewChartSelfDrawDefLineThick)) {
    const int th = std::atoi(v);
    if (th >= 1 && th <= 3) CSelfDrawCurve::s_siDefaultThick = static_cast<int16_t>(th);
  }
  for (TiXmlElement* x = c->FirstChildElement(); x; x = x->NextSiblingElement()) {
    const char* rid = ChartAttr(x, KIoViewChartSelfDrawRgnID);
    const char* num = ChartAttr(x, KIoViewChartSelfDrawNum);
    if (!rid || !num) continue;
    const int region = std::atoi(rid);
    // the lines belong to the region their id names (0 the main region)
    if (region < 0 || std::atoi(num) < 0 || region > kMaxSubRegions) continue;
    std::vector<CSelfDrawNode> nodes;
    ReadSelfDrawNodes(x, nodes);
    // Grows just far enough: id 3 gives four lists, and the ones in between stay empty.
    if (m_aPendingSelfDraws.size() <= size_t(region)) m_aPendingSelfDraws.resize(size_t(region) + 1);
    auto& list = m_aPendingSelfDraws[size_t(region)];
    // Appends, so two children with the same region id add up instead of the second replacing the
    // first.
    list.insert(list.end(), nodes.begin(), nodes.end());
  }
}

void CIoViewChart::LimitMerchsFromXml(TiXmlElement* c) {
  // an empty list keeps the one there is
  if (!c->FirstChildElement()) return;
  m_aLimitMerchs.clear();
  for (TiXmlElement* x = c->FirstChildElement(); x; x = x->NextSiblingElement()) {
    T_LimitMerch m;
    // Preset because TakeIntAttr leaves it untouched when the attribute is missing. Such an item
    // is still added, with market 0.
    m.m_iMarketId = 0;
    TakeIntAttr(x, KIoViewCharttLimitMarketId, m.m_iMarketId);
    if (const char* v = ChartAttr(x, KIoViewCharttLimitMerchCode)) m.m_StrMerchCode = qtstr::FromUtf8(v);
    if (const char* v = ChartAttr(x, KIoViewChartLimitMerchName)) m.m_StrName = qtstr::FromUtf8(v);
    m_aLimitMerchs.push_back(m);
  }
}

void CIoViewChart::SpecialMerchsFromXml(TiXmlElement* c) {
  if (!c->FirstChildElement()) return;
  m_aSpecialMerchs.clear();
  for (TiXmlElement* x = c->FirstChildElement(); x; x = x->NextSiblingElement()) {
    T_SpecialMerchBtn m;
    m.m_iMarketId = 0;
    if (const char* v = ChartAttr(x, KIoViewChartSpecialMerchBtnName)) m.m_StrCaption = qtstr::FromUtf8(v);
    TakeIntAttr(x, KIoViewChartSpecialMerchBtnMarket, m.m_iMarketId);
    if (const char* v = ChartAttr(x, KIoViewChartSpecialMerchBtnMerchCode)) m.m_StrMerchCode = qtstr::FromUtf8(v);
    m_aSpecialMerchs.push_back(m);
  }
  // A non-empty list is what switches the button on, and the group is created only after the list
  // is filled.
  m_bShowExpBtn = 1;
  CreateMerchListGroup();
}

// Rebuilds the index tabs from the stored items. An element without items asks for the standard
// tabs instead, and with the bar switched off nothing is read.
void CIoViewChart::IndexToolBarFromXml(TiXmlElement* c, CFormulaLib* lib) {
  if (!m_bShowIndexToolBar) return;
  if (!c->FirstChildElement()) {
    BuildIndexTabs();
    return;
  }
  // Buttons, styles and names are tied together by tab id, so all three are emptied before the ids
  // are given out again.
  m_mapBottomBtn.clear();
  m_mapIndexBtnStyle.clear();
  m_aDefaultIndexNames.RemoveAll();
  int x0 = 0, n = 0;
  // Without a formula library no name is known, and only tabs with a positive open-pgf value
  // remain.
  auto known = [&](const CString& s) { return lib && lib->GetFomular(s) != nullptr; };
  // n counts the accepted tabs, so skipped items use up neither an id nor a place under the limit.
  for (TiXmlElement* x = c->FirstChildElement(); x && n < kMaxIndexTabs; x = x->NextSiblingElement()) {
    T_IndexBtnStyle st;
    const char* nm = ChartAttr(x, KIoViewChartIndexName);
    if (!nm) continue;
    st.m_StrName = qtstr::FromUtf8(nm);
    const char* pgf = ChartAttr(x, KIoViewChartIndexOpenPgf);
    // Presence alone decides here: a value of 0 still marks a tab with its own style, but such a
    // tab must name a known formula.
    const bool own = pgf != nullptr;
    if (own) st.m_iOpenPgf = std::atoi(pgf);
    if (!known(st.m_StrName) && st.m_iOpenPgf <= 0) continue;
    if (const char* d = ChartAttr(x, KIoViewChartIndexDefName)) {
      st.m_StrDefName = qtstr::FromUtf8(d);
      // A tab whose default formula is unknown is dropped as a whole, even if its own name is
      // known.
      if (!known(st.m_StrDefName) && st.m_iOpenPgf <= 0) continue;
    }
    // The stored width can only widen a tab; a smaller or negative number leaves the default
    // width.
    if (const char* w = ChartAttr(x, KIoViewChartIndexWidth)) st.m_iWidth = std::max(st.m_iWidth, std::atoi(w));
    if (const char* f = ChartAttr(x, KIoViewChartIndexCharacter)) st.m_StrFont = qtstr::FromUtf8(f);
    if (const char* b = ChartAttr(x, KIoViewChartIndexBlod)) st.m_bBold = std::atoi(b) != 0;
    if (const char* s = ChartAttr(x, KIoViewChartIndexTextSize)) {
      const double z = std::atof(s);
      // Keeps the default size for 0, negative or huge numbers and for text that isn't a number,
      // which atof reads as 0.
      if (z > 0 && z < 100) st.m_fTextSize = static_cast<float>(z);
    }
    for (const auto& [cname, member] : kTabColourAttrs)
      if (const char* v = ChartAttr(x, cname)) st.*member = qtstr::FromUtf8(v);
    const int id = kFirstTabId + n;
    CRect rc(x0, 0, x0 + st.m_iWidth, 0);
    AddIndexTab(&rc, static_cast<UINT>(id), st.m_StrName, st.m_StrDefName);
    // Added once per accepted tab, so position n belongs to id kFirstTabId + n, which is how
    // IndexToolBarToXml finds the name again.
    m_aDefaultIndexNames.Add(st.m_StrName);
    // Comes after AddIndexTab because the style is applied to the button found under this id.
    if (own) ApplyIndexTabStyle(id, st);
    ++n;
    // Neighbouring tabs share one pixel column: with a width of 60 they start at 0, 59 and 118.
    x0 += st.m_iWidth - 1;
  }
}

void CIoViewChart::ApplyIndexTabStyle(int iId, const T_IndexBtnStyle& st) {
  CPolygonButton& b = m_mapBottomBtn[iId];
  b.SetFont(st.m_StrFont.GetString(), st.m_fTextSize, st.m_bBold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular);
  // An empty colour text gives the default passed beside it, so a stored style may set just some
  // of its six colours.
  auto clr = [](const CString& t, COLORREF def) { return ParseColorText(ChartU8(t).c_str(), def); };
  const COLORREF nb = clr(st.m_StrNormalBk, 0x2A2A32), hb = clr(st.m_StrHotBk, 0x2A2A32),
                 pb = clr(st.m_StrPressBk, 0x18181E);
  b.SetTextBkgColor(nb, hb, pb);
  // The frame takes the background colours in each state, so no border stands out.
  b.SetTextFrameColor(nb, hb, pb);
  b.SetTextColor(clr(st.m_StrNormalText, 0xC8C8C8), clr(st.m_StrHotText, 0xC8C8C8), clr(st.m_StrPressText, 0xE64646));
  b.SetOpenPgf(st.m_iOpenPgf);
  if (st.m_iOpenPgf > 0) b.SetTextOffPos(CPoint(0, 2));
  // Remembered so that IndexToolBarToXml writes the style out again; without the entry the tab
  // would be saved as a standard one.
  m_mapIndexBtnStyle[iId] = st;
}

// Turns the nodes stored by SelfDrawsFromXml into lines. It needs the regions and the merch tables
// to be there, which is why it is separate from reading. List 0 belongs to the main region and
// list n to sub-region n - 1.
void CIoViewChart::AttachLoadedSelfDraws() {
  for (size_t n = 0; n < m_aPendingSelfDraws.size(); ++n) {
    CChartRegion* r = n == 0 ? m_pRegionMain
                     : INT_PTR(n - 1) < m_SubRegions.GetSize() ? m_SubRegions[INT_PTR(n - 1)].m_pSubRegionMain
                                                              : nullptr;
    // Lines stored for a sub-region the chart doesn't have are passed over.
    if (!r) continue;
    for (const CSelfDrawNode& stored : m_aPendingSelfDraws[n]) {
      // Works on a copy, so the merch pointer found below isn't written into the stored node.
      CSelfDrawNode node = stored;
      if (!node.m_pMerch) node.m_pMerch = FindMerchByKey(node.m_iMarketId, node.m_StrMerchCode);
      // A line whose merch can't be found is left out, as it would have no prices to belong to.
      if (!node.m_pMerch) continue;
      // The region takes over the new line and frees it when it is removed, so it isn't deleted
      // here.
      r->AddSelfDrawCurve(new CSelfDrawCurve(r, node));
    }
  }
}
