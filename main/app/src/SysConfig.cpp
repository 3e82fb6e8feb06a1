/*
 * Reads the installation's XML settings into one shared object and writes a few values back. Load
 * fills the general settings, and separate loaders read the quote menus, indicator groups and two
 * tool-bar files, each from its own file. Small attribute helpers decide what a missing or empty
 * attribute means, and that choice differs from field to field. Saving patches single attributes
 * in the file's text instead of writing the parsed tree, so everything else in the file stays as
 * it was. Lookups such as GetIndexGroup and Codes work on what was loaded and follow the current
 * language.
 */
#include "SysConfig.h"

#include <tinyxml.h>

#include <climits>
#include <cstdlib>
#include <cstdio>

#include "AbsCenterManager.h"
#include "EtcXmlConfig.h"
#include "FileReplace.h"
#include "FileSystem.h"
#include "Language.h"
#include "PathFactory.h"
#include "PinYin.h"
#include "QintorDoc.h"
#include "ServiceDispose.h"
#include "SignonGateHelper.h"
#include "TextCoding.h"
#include "VersionText.h"
#include "XmlAttributePatch.h"

namespace {
// The leading decimal number, as atoi reads it (clamped instead of overflowing).
int AtoiLike(const char* s) {
  // A missing attribute reads as 0, as does text without a leading number.
  if (!s) return 0;
  // Read in a wider type so that the clamp can see the excess: "3000000000" becomes 2147483647.
  long long v = std::strtoll(s, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}
// Treats a missing attribute and an empty one alike.
bool NonEmpty(const TiXmlElement* e, const char* name) {
  const char* v = e->Attribute(name);
  return v && *v;
}
// An attribute given empty clears the text, and only a missing one keeps the old value.
// NonEmptyText keeps it in both cases.
void PresentText(const TiXmlElement* e, const char* name, CString& out) {
  if (const char* v = e->Attribute(name)) out = _A2W(v);
}
void NonEmptyText(const TiXmlElement* e, const char* name, CString& out) {
  if (NonEmpty(e, name)) out = _A2W(e->Attribute(name));
}
// A missing or empty attribute keeps the value, but text that is no number, such as "abc", sets 0.
void NonEmptyInt(const TiXmlElement* e, const char* name, int32_t& out) {
  if (NonEmpty(e, name)) out = AtoiLike(e->Attribute(name));
}
// The default stands in only for a missing attribute. One given empty yields 0.
int IntOr(const TiXmlElement* e, const char* name, int def) {
  const char* v = e->Attribute(name);
  return v ? AtoiLike(v) : def;
}
void ReadCodes(const TiXmlElement* e, T_AdvsCodes& codes) {
  NonEmptyText(e, "WelcomAdvs", codes.m_StrWelcomAdvs);
  NonEmptyText(e, "TopRightAdvs", codes.m_StrTopRightAdvs);
  NonEmptyText(e, "AboutUsAdvs", codes.m_StrAboutUsAdvs);
  NonEmptyText(e, "LoginLeft", codes.m_StrLoginLeft);
  NonEmptyText(e, "HomeBottomAdvst", codes.m_StrHomeBottomAdvst);
}
// The code of a tool-bar item or sub-item (given, perhaps empty) and its two names.
template <class Item>
void ReadCodeAndNames(const TiXmlElement* e, Item& item) {
  if (e->Attribute("Code")) {
    item.m_StrCode = _A2W(e->Attribute("Code"));
    // Remembers that the attribute was there even when empty, which CodeFromName needs to tell the
    // two cases apart.
    item.m_bCodeGiven = true;
  }
  PresentText(e, "SimpleName", item.m_StrSimpleName);
  PresentText(e, "TraditionalName", item.m_StrTraditionalName);
}
// A code given empty is the simple name's pinyin.
template <class Item>
void CodeFromName(Item& item) {
  // The simple name must have been read before. A code that was not given at all stays empty.
  if (item.m_bCodeGiven && item.m_StrCode.IsEmpty()) item.m_StrCode = ConvertHZToPY(item.m_StrSimpleName);
}
// Through the layer's files, which find a file whatever the case of its name.
bool ReadWhole(const CString& StrPath, std::string& out) {
  FILE* f = _wfopen(StrPath.GetString(), u"rb");
  if (!f) return false;
  // Cleared only once the file is open, so a failed open leaves the caller's text untouched.
  out.clear();
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.append(chunk, n);
  std::fclose(f);
  return true;
}
// The file parsed; false when it cannot be read or has no root element.
bool ParseWithRoot(const CString& StrPath, TiXmlDocument& doc) {
  // An empty path counts as unreadable. The root test lets callers use RootElement without
  // checking it again.
  if (StrPath.IsEmpty() || !LoadTiXmlDoc(doc, StrPath.GetString(), TIXML_ENCODING_UTF8)) return false;
  return doc.RootElement() != nullptr;
}
}  // namespace

// Built on first use and kept until the program ends, so the pointer can be held.
CSysConfig* CSysConfig::Instance() {
  static CSysConfig config;
  return &config;
}

CSysConfig::CSysConfig() {
  // the first three parts of the program's own file version
  CString full = GetFileVersionText(CString());
  int parts = 0;
  for (int i = 0; i < full.GetLength(); ++i) {
    if (full[i] == u'.' && ++parts == 3) {
      m_StrVersion = full.Left(i);
      break;
    }
  }
}

const T_AdvsCodes& CSysConfig::Codes() const {
  // Chosen at each call, so the result follows a change of language.
  return CLanguage::GetInistance().IsChinese() ? m_AdvsSimple : m_AdvsTraditional;
}

// Compares the id exactly and returns the first match or null. The pointer leads into the array
// that Load empties and refills, so it should not be kept across a load.
const CWndSize* CSysConfig::FindWndSize(const CString& StrId) const {
  for (INT_PTR i = 0; i < m_aWndSizes.GetSize(); ++i)
    if (m_aWndSizes[i].m_StrID == StrId) return &m_aWndSizes[i];
  return nullptr;
}

// Returns 1 when the whole file was taken. It returns 0 when the file has no readable root or an
// element lacks a required attribute, and then the values read before that element stay in place.
// Elements with other names are ignored.
int CSysConfig::Load() {
  TiXmlDocument doc;
  if (!ParseWithRoot(CPathFactory::GetSysConfigFilePath(), doc)) return 0;
  for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const std::string name = e->Value();
    if (name == "Advst") {
      if (!NonEmpty(e, "OpenModle")) return 0;
      m_iAdvOpenMode = AtoiLike(e->Attribute("OpenModle"));
    } else if (name == "SavePrivateConfig") {
      if (!NonEmpty(e, "On")) return 0;
      m_bSavePrivateConfig = AtoiLike(e->Attribute("On")) != 0;
    } else if (name == "version") {
      PresentText(e, "key", m_StrKey);
      PresentText(e, "orgKey", m_StrOrgKey);
      PresentText(e, "newsCenterOrgCode", m_StrNewsCenterOrgCode);
      PresentText(e, "module", m_StrModule);
      PresentText(e, "platCode", m_StrPlatCode);
    } else if (name == "APP") {
      // The application name is required: without it loading stops here and the elements after it
      // are not read.
      if (!NonEmpty(e, "appname")) return 0;
      m_StrAppName = _A2W(e->Attribute("appname"));
      NonEmptyText(e, "subname", m_StrAppSubName);
      NonEmptyInt(e, "promptnet", m_iPromptNet);
      PresentText(e, "loginError", m_StrLoginError);
      PresentText(e, "loginTitleText", m_StrLoginTitleText);
      if (NonEmpty(e, "Imversion")) m_bImVersion = AtoiLike(e->Attribute("Imversion")) > 0 ? 1 : 0;
      NonEmptyText(e, "Responsbility", m_StrResponsibility);
    } else if (name == "UserInfo") {
      NonEmptyInt(e, "ShowType", m_iUserInfoShowType);
      NonEmptyText(e, "url", m_StrUserInfoUrl);
    } else if (name == "UserDealRecord") {
      NonEmptyInt(e, "RecordType", m_iUserDealRecordType);
      NonEmptyInt(e, "On", m_bUserDealRecord);
    } else if (name == "HelpCenter") {
      // Lists are emptied when their element is met, so loading again does not double the entries.
      // A file without the element keeps the old list.
      m_aHelpCenter.RemoveAll();
      for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        CMenuConfig entry;
        if (entry.FromXml(c)) m_aHelpCenter.Add(entry);
      }
    } else if (name == "REG") {
      NonEmptyInt(e, "on", m_bRegOn);
      NonEmptyText(e, "url", m_StrRegUrl);
      NonEmptyText(e, "btname", m_StrRegBtName);
    } else if (name == "ZHMM") {
      NonEmptyInt(e, "on", m_bZhmmOn);
      NonEmptyText(e, "url", m_StrZhmmUrl);
      NonEmptyText(e, "btname", m_StrZhmmBtName);
    } else if (name == "AdvsCodeTraditional") {
      ReadCodes(e, m_AdvsTraditional);
    } else if (name == "AdvsCodeSimple") {
      ReadCodes(e, m_AdvsSimple);
    } else if (name == "NewsTabId") {
      NonEmptyText(e, "SSJP", m_StrNewsTabSSJP);
      NonEmptyText(e, "JPZX", m_StrNewsTabJPZX);
    } else if (name == "ThirdPartyLogin") {
      PresentText(e, "BindUserUrl", m_StrBindUserUrl);
      m_aThirdPartyButtons.RemoveAll();
      for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        CButtonWebConfig button;
        if (button.FromXml(c)) m_aThirdPartyButtons.Add(button);
      }
      // Derived from the list, so the feature is on exactly when at least one button was accepted.
      m_bThirdPartyLogin = m_aThirdPartyButtons.IsEmpty() ? 0 : 1;
    } else if (name == "NewsCenterTreeID") {
      m_aNewsCenterTreeItems.clear();
      for (const TiXmlElement* c = e->FirstChildElement("Item"); c; c = c->NextSiblingElement("Item")) {
        // An item lacking an id is still added, with 0 in its place.
        int32_t menu = 0, tree = 0;
        NonEmptyInt(c, "MenuID", menu);
        NonEmptyInt(c, "TreeID", tree);
        m_aNewsCenterTreeItems.emplace_back(menu, tree);
      }
    } else if (name == "Advertise") {
      if (NonEmpty(e, "Vip")) m_bAdvertVip = AtoiLike(e->Attribute("Vip")) != 0 ? 1 : 0;
      NonEmptyText(e, "SpecialJiPing", m_StrSpecialJiPing);
      NonEmptyInt(e, "ReadIndex", m_iReadIndex);
    } else if (name == "CustomCfg") {
      NonEmptyInt(e, "quicktrade", m_bQuickTrade);
      NonEmptyInt(e, "xmlfileUpdate", m_bServerToolBar);
      NonEmptyText(e, "defuser", m_StrGuestUser);
      NonEmptyText(e, "defpwd", m_StrGuestPwd);
      NonEmptyInt(e, "member", m_bMember);
      // Unlike its neighbours this one falls back to 1 instead of keeping the old value.
      // SaveValues writes the same attribute from the start flag.
      m_bStartWithSystem = NonEmpty(e, "firstLogin") ? AtoiLike(e->Attribute("firstLogin")) : 1;
      NonEmptyInt(e, "toolbarVer", m_iToolBarVersion);
      NonEmptyInt(e, "variant", m_iVariant);
    } else if (name == "ShowBuySell") {
      m_aBuySellLevels.clear();
      for (const TiXmlElement* c = e->FirstChildElement("ID"); c; c = c->NextSiblingElement("ID")) {
        if (!NonEmpty(c, "Marketid")) continue;
        // Five levels apply when Item is missing. Otherwise the number is kept within 1 to 5, so
        // "0" gives 1, "3" gives 3 and "9" gives 5.
        int levels = 5;
        if (const char* item = c->Attribute("Item")) {
          int v = AtoiLike(item);
          levels = v <= 0 ? 1 : (v > 5 ? 5 : v);
        }
        m_aBuySellLevels.emplace_back(AtoiLike(c->Attribute("Marketid")), levels);
      }
      if (const TiXmlElement* c = e->FirstChildElement("NEWVOL"))
        if (const char* v = c->Attribute("IsShow")) m_bNewVolume = AtoiLike(v);
      if (const TiXmlElement* c = e->FirstChildElement("TYPE")) {
        int v = IntOr(c, "BuySellType", 0);
        // Other values are ignored and leave the earlier type in force.
        if (v == 1 || v == 2) m_iBuySellType = v;
      }
    } else if (name == "WndSize") {
      m_aWndSizes.RemoveAll();
      for (const TiXmlElement* c = e->FirstChildElement("Wnd"); c; c = c->NextSiblingElement("Wnd")) {
        CWndSize size;
        PresentText(c, "ID", size.m_StrID);
        PresentText(c, "title", size.m_StrTitle);
        NonEmptyInt(c, "width", size.m_iWidth);
        NonEmptyInt(c, "height", size.m_iHeight);
        m_aWndSizes.Add(size);
      }
    } else if (name == "QuoteMarket") {
      m_aQuoteMarkets.clear();
      for (const TiXmlElement* c = e->FirstChildElement("market"); c; c = c->NextSiblingElement("market")) {
        CString marketName, page;
        PresentText(c, "name", marketName);
        PresentText(c, "pgfName", page);
        m_aQuoteMarkets.emplace_back(marketName, page);
      }
    } else if (name == "TrustedWebOrigins") {
      m_aTrustedWebOrigins.clear();
      for (const TiXmlElement* c = e->FirstChildElement("Origin"); c; c = c->NextSiblingElement("Origin"))
        if (NonEmpty(c, "url")) m_aTrustedWebOrigins.emplace_back(c->Attribute("url"));
    } else if (name == "MarketData") {
      NonEmptyInt(e, "begin", m_iMarketDataBegin);
      NonEmptyInt(e, "end", m_iMarketDataEnd);
      NonEmptyInt(e, "frequency", m_iMarketDataFrequency);
      NonEmptyInt(e, "flag", m_iMarketDataFlag);
    }
  }
  return 1;
}

void CSysConfig::Save() {
  // The start flag lives in the document, so without one nothing is saved. ExitInstance therefore
  // saves before it deletes the document.
  CQintorDoc* doc = GetAppDocument();
  if (doc == nullptr) return;
  SaveValues(doc->m_bMenuFlag);
}

void CSysConfig::SaveValues(int iStartFlag) {
  const CString path = CPathFactory::GetSysConfigFilePath();
  TiXmlDocument doc;
  std::string xml;
  // The parse only checks that the file is sound XML with a root. The patches work on the raw
  // text, and nothing is written when either reading fails.
  if (!ParseWithRoot(path, doc) || !ReadWhole(path, xml)) return;
  const std::string before = xml;
  PatchTopLevelAttribute(xml, "Advertise", "ReadIndex", std::to_string(m_iReadIndex));
  // The firstLogin attribute is touched only when the patch of toolbarVer reports success.
  if (PatchTopLevelAttribute(xml, "CustomCfg", "toolbarVer", std::to_string(m_iToolBarVersion)))
    PatchTopLevelAttribute(xml, "CustomCfg", "firstLogin", std::to_string(iStartFlag));
  // Unchanged text is not written, so an exit without changes leaves the file alone.
  if (xml != before) WriteFileReplacing(path.GetString(), xml.data(), xml.size());
}

void CSysConfig::SetMarketDataFlag(int iFlag) {
  // An unchanged flag costs no file access. A new one is kept in memory even if the file cannot be
  // read or patched.
  if (iFlag == m_iMarketDataFlag) return;
  m_iMarketDataFlag = iFlag;
  const CString path = CPathFactory::GetSysConfigFilePath();
  TiXmlDocument doc;
  std::string xml;
  if (!ParseWithRoot(path, doc) || !ReadWhole(path, xml)) return;
  if (PatchTopLevelAttribute(xml, "MarketData", "flag", std::to_string(iFlag)))
    WriteFileReplacing(path.GetString(), xml.data(), xml.size());
}

// Looks the code up in the service's advert list, ignoring case, and returns the picture or the
// link of the first match. Without a store or a match the result is empty.
CString CSysConfig::GetAdvertText(const CString& StrCode, int bPic) {
  CQintorDoc* doc = GetAppDocument();
  auth::iServiceDispose* store = nullptr;
  // The sign-on helper's store is preferred when its interface is there. The data centre's store
  // is used otherwise.
  if (doc && doc->m_pSignonHelper && doc->m_pSignonHelper->GetInterface())
    store = doc->m_pSignonHelper->GetInterface()->GetServiceDispose();
  else if (doc && doc->m_pAbsCenterManager)
    store = doc->m_pAbsCenterManager->GetServiceDispose();
  if (store == nullptr) return CString();
  T_AdvertInfo* list = nullptr;
  int count = 0;
  store->GetAdvertList(&list, &count);
  CString result;
  for (int i = 0; list && i < count; ++i) {
    if (CString(list[i].code.c_str()).CompareNoCase(StrCode) == 0) {
      result = bPic ? list[i].adpic.c_str() : list[i].adlink.c_str();
      break;
    }
  }
  // The list handed out by the store is freed here. The result was copied into its own string
  // before, so it outlives the list.
  delete[] list;
  return result;
}

// ---- quote menus and indicator groups ----

int CSysConfig::LoadQuoteMenu() {
  TiXmlDocument doc;
  if (!ParseWithRoot(CPathFactory::GetPublicConfigPath() + u"QuoteMenu.xml", doc)) return 0;
  for (const TiXmlElement* q = doc.RootElement()->FirstChildElement("Quote"); q; q = q->NextSiblingElement("Quote")) {
    // Cleared for each Quote element, so with several of them only the last one's menus remain. A
    // file with none keeps the earlier menus.
    m_aQuoteMenus.clear();
    for (const TiXmlElement* m = q->FirstChildElement("Menu"); m; m = m->NextSiblingElement("Menu")) {
      T_QuoteMenu menu;
      // Passing the member as its own default keeps the type's initial value when the attribute is
      // missing.
      menu.m_iMarketId = IntOr(m, "Marketid", menu.m_iMarketId);
      PresentText(m, "SimpleName", menu.m_StrSimpleName);
      PresentText(m, "TraditionalName", menu.m_StrTraditionalName);
      PresentText(m, "pgfName", menu.m_StrPgfName);
      PresentText(m, "virtualId", menu.m_StrVirtualId);
      menu.m_iPic = IntOr(m, "Pic", menu.m_iPic);
      // Children of any name are taken as menu items.
      for (const TiXmlElement* c = m->FirstChildElement(); c; c = c->NextSiblingElement()) {
        T_QuoteMenuItem item;
        item.m_iMarketId = IntOr(c, "Marketid", item.m_iMarketId);
        item.m_iMarketType = IntOr(c, "marketType", item.m_iMarketType);
        PresentText(c, "SimpleName", item.m_StrSimpleName);
        item.m_iPic = IntOr(c, "Pic", item.m_iPic);
        PresentText(c, "TraditionalName", item.m_StrTraditionalName);
        PresentText(c, "pgfName", item.m_StrPgfName);
        PresentText(c, "virtualId", item.m_StrVirtualId);
        menu.m_aItems.push_back(item);
      }
      m_aQuoteMenus.push_back(menu);
    }
  }
  return 1;
}

int CSysConfig::LoadIndexGroups() {
  // Cleared before the file is opened, so a failed read leaves no groups, unlike the quote menus.
  m_mapIndexGroups.clear();
  TiXmlDocument doc;
  if (!ParseWithRoot(CPathFactory::GetPublicConfigPath() + u"IndexGroup.xml", doc)) return 0;
  for (const TiXmlElement* g = doc.RootElement()->FirstChildElement("GroupIndexs"); g;
       g = g->NextSiblingElement("GroupIndexs")) {
    T_SysIndexGroup group;
    PresentText(g, "Indexname", group.m_StrName);
    for (const TiXmlElement* c = g->FirstChildElement(); c; c = c->NextSiblingElement()) {
      T_SysIndexGroupItem item;
      PresentText(c, "name", item.m_StrName);
      item.m_iRegion = IntOr(c, "region", item.m_iRegion);
      item.m_iRegionMainIndex = IntOr(c, "regionMainIndex", item.m_iRegionMainIndex);
      group.m_aItems.push_back(item);
    }
    m_mapIndexGroups.emplace(group.m_StrName.GetString(), group);  // the first of a name stays
  }
  return 1;
}

// Appends the items of the first group whose name matches as stored or after LgConvertTS, so
// either form of the name finds it. An unknown name adds nothing, and the vector is not cleared
// first.
void CSysConfig::GetIndexGroup(CString StrName, std::vector<T_SysIndexGroupItem>& aItems) const {
  for (const auto& [key, group] : m_mapIndexGroups) {
    if (group.m_StrName != StrName && LgConvertTS(group.m_StrName) != StrName) continue;
    // Items are copied because one of them may have its name converted, and the stored group must
    // keep its own.
    for (T_SysIndexGroupItem item : group.m_aItems) {
      if (item.m_StrName == u"Vanto指标") item.m_StrName = LgConvertTS(item.m_StrName);
      aItems.push_back(item);
    }
    return;
  }
}

// ---- tool-bar item files ----

int CSysConfig::LoadToolBarItems(CString StrUserCode) {
  CString path;
  // An empty code and one fixed code both select the file that belongs to no particular user.
  const CString user = (StrUserCode.IsEmpty() || StrUserCode == u"vorq01") ? CString() : StrUserCode;
  if (!CPathFactory::GetExistConfigFileName(path, u"toolbar_new.xml", user) || path.IsEmpty()) return 0;
  // Ids are given in file order. Sub-item ids run on across items: if the first item takes 9000
  // and 9001, the next item's first sub-item gets 9002.
  int itemId = 8000, subId = 9000;
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, path.GetString(), TIXML_ENCODING_UTF8)) return 1;
  const TiXmlElement* root = doc.FirstChildElement(GetXmlRootElement());
  if (!root) return 1;
  if (const char* ro = root->Attribute("readonly")) m_bToolBarReadOnly = AtoiLike(ro) != 0;
  m_aToolBarItems.clear();
  for (const TiXmlElement* e = root->FirstChildElement("Item"); e; e = e->NextSiblingElement("Item")) {
    T_ToolBarItem item;
    item.m_iId = itemId;
    ReadCodeAndNames(e, item);
    if (e->Attribute("Hide")) item.m_bHide = AtoiLike(e->Attribute("Hide")) > 0;
    item.m_iX = IntOr(e, "iX", item.m_iX);
    item.m_iY = IntOr(e, "iY", item.m_iY);
    item.m_iFixedType = IntOr(e, "FixedType", item.m_iFixedType);
    item.m_iPic = IntOr(e, "Pic", item.m_iPic);
    for (const TiXmlElement* s = e->FirstChildElement("SubItem"); s; s = s->NextSiblingElement("SubItem")) {
      T_ToolBarSubItem sub;
      sub.m_iId = subId;
      ReadCodeAndNames(s, sub);
      sub.m_iPic = IntOr(s, "Pic", sub.m_iPic);
      CodeFromName(sub);
      item.m_aSubItems.push_back(sub);
      ++subId;
    }
    // Done after the names have been read, because an empty code is built from the simple name.
    CodeFromName(item);
    m_aToolBarItems.push_back(item);
    ++itemId;
  }
  return 1;
}

int CSysConfig::LoadOldToolBarItems() {
  CString path;
  if (!CPathFactory::GetExistConfigFileName(path, u"toolbar_old.xml", CString()) || path.IsEmpty()) return 0;
  int itemId = 11000, subId = 12000;
  // Emptied before parsing, so a file that does not parse leaves no old items, unlike
  // LoadToolBarItems.
  m_aOldToolBarItems.clear();
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, path.GetString(), TIXML_ENCODING_UTF8)) return 1;
  const TiXmlElement* root = doc.FirstChildElement(GetXmlRootElement());
  if (!root) return 1;
  for (const TiXmlElement* e = root->FirstChildElement("Item"); e; e = e->NextSiblingElement("Item")) {
    T_ToolBarOldItem item;
    item.m_iId = itemId;
    // Kept apart because after PresentText a missing code and an empty one look the same, and only
    // the empty one is replaced below.
    const bool codeGiven = e->Attribute("Code") != nullptr;
    PresentText(e, "Code", item.m_StrCode);
    PresentText(e, "SimpleTip", item.m_StrSimpleTip);
    PresentText(e, "TraditionaTip", item.m_StrTraditionalTip);
    item.m_iPic = IntOr(e, "Pic", item.m_iPic);
    for (const TiXmlElement* s = e->FirstChildElement("SubItem"); s; s = s->NextSiblingElement("SubItem")) {
      // A sub-item without a code, or with a negative one, is dropped before it takes an id, so
      // the ids stay without gaps.
      int code = IntOr(s, "Code", -1);
      if (code < 0) continue;
      T_ToolBarOldSubItem sub;
      sub.m_iId = subId;
      sub.m_iCode = code;
      PresentText(s, "SimpleTip", sub.m_StrSimpleTip);
      sub.m_iPic = IntOr(s, "Pic", sub.m_iPic);
      PresentText(s, "TraditionaTip", sub.m_StrTraditionalTip);
      item.m_aSubItems.push_back(sub);
      ++subId;
    }
    // These items have no simple name, so the pinyin is made from the simple tip.
    if (codeGiven && item.m_StrCode.IsEmpty()) item.m_StrCode = ConvertHZToPY(item.m_StrSimpleTip);
    m_aOldToolBarItems.push_back(item);
    ++itemId;
  }
  return 1;
}
