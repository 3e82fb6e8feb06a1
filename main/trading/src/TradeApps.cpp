#include "TradeApps.h"

#include <tinyxml.h>

#include <algorithm>

#include "DamagedConfig.h"
#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "FolderOps.h"
#include "PathFactory.h"
#include "XmlReader.h"

namespace {

bool SingleName(const CString& s) {
  return !s.IsEmpty() && s.Find(u'/') < 0 && s.Find(u'\\') < 0 && s != u"." && s != u"..";
}

bool SafeRelative(const CString& s) {
  if (s.IsEmpty() || s[0] == u'/' || s[0] == u'\\' || s.Find(u':') >= 0) return false;
  std::u16string part;
  for (char16_t c : s.Str() + u"/") {
    if (c == u'/' || c == u'\\') {
      if (part == u"..") return false;
      part.clear();
    } else {
      part += c;
    }
  }
  return true;
}

CString Attr(const TiXmlElement* e, const char* name) {
  const char* v = e->Attribute(name);
  return v ? qtstr::FromUtf8(v) : CString();
}

int IntAttr(const TiXmlElement* e, const char* name, int absent) {
  const char* v = e->Attribute(name);
  return v && *v ? std::atoi(v) : absent;
}

}  // namespace

bool IsSafeTradeApp(const T_TradeAppInfo& a) {
  return SingleName(a.shortcut) && SingleName(a.url) && SingleName(a.logo) && SafeRelative(a.run);
}

CString CTradeAppList::ListPath() const { return CPathFactory::GetUserTradeCfgFileFullName(m_StrUser); }

CString CTradeAppList::ProgramFolder(const T_TradeAppInfo& a) const {
  return CPathFactory::GetPrivateTradePath(m_StrUser) + a.shortcut + u"/";
}

CString CTradeAppList::ProgramFile(const T_TradeAppInfo& a) const { return ProgramFolder(a) + a.run; }

bool CTradeAppList::Load() {
  const std::string path = qtstr::ToUtf8(ListPath());
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    if (Read()) return true;
    // kept aside (and said so) before a save replaces it
    KeepDamagedConfigFiles({qtsys::NativePath(ListPath().GetString())});
    return false;
  }
  _tcheck_if_mkdir(ListPath());
  TiXmlDocument doc;
  ReadXmlText(doc,
              "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='qintor' data='config'>\n<trade>\n"
              "</trade>\n</XMLDATA>",
              TIXML_ENCODING_UTF8);
  return SaveTiXmlDoc(doc, ListPath().GetString());
}

bool CTradeAppList::Read() {
  TiXmlDocument doc;
  if (ReadXmlFile(doc, ListPath(), TIXML_ENCODING_UTF8) != XmlReadResult::Ok || !doc.RootElement()) return false;
  for (const TiXmlElement* t = doc.RootElement()->FirstChildElement(); t; t = t->NextSiblingElement()) {
    if (t->ValueStr() != "trade") continue;
    m_Apps.clear();
    for (const TiXmlElement* e = t->FirstChildElement("tradeItem"); e; e = e->NextSiblingElement("tradeItem")) {
      T_TradeAppInfo a;
      a.brokerName = Attr(e, "brokerName");
      a.appName = Attr(e, "appName");
      a.shortcut = Attr(e, "shortcut");
      a.type = IntAttr(e, "type", 1);
      a.run = Attr(e, "run");
      a.url = Attr(e, "url");
      a.logo = Attr(e, "logo");
      a.isDefault = IntAttr(e, "default", 0);
      a.isDownload = IntAttr(e, "isDownload", 0);
      if (IsSafeTradeApp(a)) m_Apps.push_back(a);
    }
  }
  return true;
}

bool CTradeAppList::Save() const {
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
  auto* root = new TiXmlElement("XMLDATA");
  doc.LinkEndChild(root);
  auto* trade = new TiXmlElement("trade");
  root->LinkEndChild(trade);
  for (const T_TradeAppInfo& a : m_Apps) {
    if (!a.isDownload) continue;
    auto* e = new TiXmlElement("tradeItem");
    e->SetAttribute("brokerName", qtstr::ToUtf8(a.brokerName));
    e->SetAttribute("appName", qtstr::ToUtf8(a.appName));
    e->SetAttribute("shortcut", qtstr::ToUtf8(a.shortcut));
    e->SetAttribute("type", a.type);
    e->SetAttribute("run", qtstr::ToUtf8(a.run));
    e->SetAttribute("url", qtstr::ToUtf8(a.url));
    e->SetAttribute("logo", qtstr::ToUtf8(a.logo));
    e->SetAttribute("default", a.isDefault);
    e->SetAttribute("isDownload", a.isDownload);
    trade->LinkEndChild(e);
  }
  if (m_Apps.empty()) StoreDefaultPath();
  _tcheck_if_mkdir(ListPath());
  // a temporary file renamed into place: a save cut short leaves the old list
  return SaveTiXmlDoc(doc, ListPath().GetString());
}

void CTradeAppList::StoreDefaultPath() const {
  CString path;
  for (const T_TradeAppInfo& a : m_Apps)
    if (a.isDefault) path = ProgramFile(a);
  CEtcXmlConfig::Instance().WriteEtcConfig(u"TBWnd", u"trade", path);
}

bool CTradeAppList::Add(const T_TradeAppInfo& App) {
  if (!IsSafeTradeApp(App)) return false;
  for (const T_TradeAppInfo& a : m_Apps)
    if (a.shortcut.CompareNoCase(App.shortcut) == 0) return false;
  T_TradeAppInfo a = App;
  a.needDownload = 1;
  a.isDefault = 1;
  for (T_TradeAppInfo& o : m_Apps) o.isDefault = 0;
  m_Apps.insert(m_Apps.empty() ? m_Apps.end() : m_Apps.begin() + 1, a);
  StoreDefaultPath();
  return true;
}

void CTradeAppList::Remove(int i) {
  if (i < 0 || i >= (int)m_Apps.size()) return;
  DeleteDirectory(ProgramFolder(m_Apps[i]));
  m_Apps.erase(m_Apps.begin() + i);
  if (!m_Apps.empty() && !m_Apps.front().isDefault) {
    for (T_TradeAppInfo& o : m_Apps) o.isDefault = 0;
    m_Apps.front().isDefault = 1;
  }
  StoreDefaultPath();
  Sort();
}

void CTradeAppList::MakeDefault(int i) {
  if (i < 0 || i >= (int)m_Apps.size()) return;
  for (int k = 0; k < (int)m_Apps.size(); ++k) m_Apps[k].isDefault = k == i;
  StoreDefaultPath();
  Sort();
  Save();
}

void CTradeAppList::Sort() {
  std::stable_sort(m_Apps.begin(), m_Apps.end(),
                   [](const T_TradeAppInfo& a, const T_TradeAppInfo& b) { return a.isDefault > b.isDefault; });
}

std::vector<POINT> TradeCardSlots(int iCards, bool bListEmpty, int iPageWidth) {
  std::vector<POINT> slots;
  POINT p{8, 20};
  for (int i = 0; i < iCards; ++i) {
    slots.push_back(p);
    const int right = p.x + 180;
    if (right + 180 > iPageWidth)
      p = POINT{6, p.y + 116 + 20};
    else
      p = POINT{right + 6, p.y};
  }
  if (iCards == 0) p = bListEmpty ? POINT{8, 20} : POINT{0, 0};
  slots.push_back(p);
  return slots;
}
