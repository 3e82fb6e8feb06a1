/*
 * Keeps the user's favourite brokers, grouped by merch, in memory and mirrors them to an XML file.
 * The operations on favourites call EnsureLoaded first, which reads the file once a centre and a
 * usable path exist, retries entries that had no match before, and repeats a save that is still
 * pending. A change then runs through Changed, which writes the file and tells the listeners.
 * Entries whose merch or broker cannot be found wait in m_aUnplaced and are written out with the
 * rest, so a save does not lose them.
 */
#include "FavBrokerManager.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AbsCenterManager.h"
#include "DamagedConfig.h"
#include "EtcXmlConfig.h"
#include "FolderOps.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiRespHongKong.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "RefusedFile.h"
#include "TextCoding.h"
#include "TraceLog.h"
#include "UtilTool.h"
#include "XmlReader.h"

namespace {

constexpr size_t kMaxFileBytes = 4u << 20;  // a larger file is refused
// A refused file the shared judge would take (larger than this store reads) is
// kept as that judge keeps its copies ("<name>.damaged-<stamp>") and noted for
// the user's box.
void KeepTooLargeAside(const std::string& StrFile) {
  // An empty result means the file could not be moved, and the message below says so instead of
  // naming the copy.
  const std::filesystem::path kept = KeepRefusedFile(StrFile, ".damaged", KeepRefused::Move);
  std::fprintf(stderr, "quoteterm: %s cannot be read (the file is too large); %s%s\n", StrFile.c_str(),
               kept.empty() ? "it cannot be moved aside" : "kept as ", kept.string().c_str());
}
constexpr int kMaxEntries = 10000;          // merchs, and brokers per merch

std::string Utf8(const CString& s) { return _UnicodeToUtf8(s.GetString()); }

// A text read from the file as the file's writer gives it back, so a name that
// differs from a known one only by characters XML cannot hold is that name at
// once, not after the next save.
CString FromUtf8Text(const char* p) {
  CString read;
  if (p) Utf8ToUnicode(p, read);
  return XmlHoldableText(read);
}

void Log(const CString& StrText) { CTraceLog::DllLog(u"favbroker: %s", StrText.GetString()); }

// A path of the private tree: under the installation's root, no ".." part.
bool IsPrivatePath(const CString& StrPath) {
  const CString root = CPathFactory::GetRootPath();
  if (StrPath.IsEmpty() || root.IsEmpty() || StrPath.Left(root.GetLength()) != root) return false;
  CString rest = StrPath.Mid(root.GetLength());
  rest.Replace(u"\\", u"/");
  // Backslashes were turned into slashes above, so both spellings are caught. Under the root,
  // "users/a/../b" is refused, while a name such as "a..b" passes because no slash touches its
  // dots.
  return rest.Find(u"../") < 0 && rest.Find(u"/..") < 0 && rest != u"..";
}

}  // namespace

CFavBrokerManager* CFavBrokerManager::Instance() {
  // Created at the first call and never deleted, so the pointer stays valid even while other
  // static objects are destroyed at exit.
  static CFavBrokerManager* s_pStore = new CFavBrokerManager();
  return s_pStore;
}

CAbsCenterManager* CFavBrokerManager::Center() {
  // A centre set for tests takes precedence over the document's. Callers must expect null, since
  // there may be no document.
  if (s_pCenterForTest) return s_pCenterForTest;
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

CString CFavBrokerManager::FilePath(CAbsCenterManager* pCenter) {
  if (!pCenter) return CString();
  const CString user = pCenter->GetUserName();
  // An empty path tells the callers that nothing can be read or stored at the moment; EnsureLoaded
  // then leaves the store unloaded and tries again on a later call.
  if (user.IsEmpty()) return CString();
  CString path = CPathFactory::GetFavBrokerPath(user);
  if (!IsPrivatePath(path)) {
    Log(u"the user's folder is outside the installation; favourites are not stored");
    return CString();
  }
  return path;
}

void CFavBrokerManager::AddNotify(CBrokerFollowNotify* p) {
  // The set holds plain pointers, so a listener has to call RemoveNotify before it is destroyed.
  if (p) m_setNotify.insert(p);
}
void CFavBrokerManager::RemoveNotify(CBrokerFollowNotify* p) {
  if (p) m_setNotify.erase(p);
}

CString CFavBrokerManager::CurrentName(const T_FavBroker& Fav) {
  CAbsCenterManager* c = Center();
  CBrokerInfo b;
  // The name is looked up by number on each call, so it follows the broker table. The name kept in
  // the record serves only when the lookup fails or gives an empty text.
  if (c && Fav.m_iBrokerNo > 0 && c->FindBrokerByNumber(Fav.m_iBrokerNo, b)) {
    CString name = CUtilTool::GetInistance().GetBrokerName(b);
    if (!name.IsEmpty()) return name;
  }
  return Fav.m_StrBrokerName;
}

// Returns 0 when the broker is unknown. A broker with several numbers is represented by its first,
// so one holding 101 and 102 is filed under 101 when only its name is given.
int CFavBrokerManager::ResolveNumber(const T_FavBroker& Fav) {
  if (Fav.m_iBrokerNo > 0) return Fav.m_iBrokerNo;
  CAbsCenterManager* c = Center();
  CBrokerInfo b;
  if (!c || Fav.m_StrBrokerName.IsEmpty() || !c->FindBrokerByName(Fav.m_StrBrokerName, b) ||
      b.m_aBrokerNumbers.IsEmpty())
    return 0;
  return b.m_aBrokerNumbers[0];
}

CFavBrokerManager::BrokerMap::iterator CFavBrokerManager::FindEntry(BrokerMap& m, const T_FavBroker& Fav) {
  // A number decides alone, with no fallback to the name. Without one, the name is compared with
  // both the stored and the current name, and at last it is resolved to a number, which finds an
  // entry whose names are both spelled differently.
  if (Fav.m_iBrokerNo > 0) return m.find(Fav.m_iBrokerNo);
  for (auto it = m.begin(); it != m.end(); ++it)
    if (it->second.m_StrBrokerName == Fav.m_StrBrokerName || CurrentName(it->second) == Fav.m_StrBrokerName) return it;
  const int no = ResolveNumber(Fav);
  return no > 0 ? m.find(no) : m.end();
}

void CFavBrokerManager::Changed() {
  // Listeners are told even if the write fails: the change is already in memory, and
  // SaveFavBrokers has marked the save as pending.
  SaveFavBrokers();
  NotifyFavBrokerChanged();
}

void CFavBrokerManager::AddFavBroker(const T_FavBroker& Fav) {
  if (!Fav.m_pMerch) return;
  // The store may still be unloaded after this call. The favourite is then added in memory, its
  // save stays pending, and LoadFavBrokers merges it with the file later.
  EnsureLoaded();
  T_FavBroker rec = Fav;
  rec.m_iBrokerNo = ResolveNumber(Fav);
  if (rec.m_iBrokerNo <= 0) return;  // a broker the broker table does not know
  BrokerMap& m = m_mapFav[rec.m_pMerch];
  // A broker already listed keeps its colour, and neither a save nor a notice follows; a new
  // colour goes through SetFavBrokerColor.
  if (m.count(rec.m_iBrokerNo)) return;
  if (rec.m_StrBrokerName.IsEmpty()) rec.m_StrBrokerName = CurrentName(rec);
  m[rec.m_iBrokerNo] = rec;
  Changed();
}

void CFavBrokerManager::RemoveFavBroker(const T_FavBroker& Fav) {
  if (!Fav.m_pMerch) return;
  EnsureLoaded();
  auto mi = m_mapFav.find(Fav.m_pMerch);
  if (mi == m_mapFav.end()) return;
  auto it = FindEntry(mi->second, Fav);
  if (it == mi->second.end()) return;
  mi->second.erase(it);
  // A merch goes with its last broker, so the map holds no empty groups. The inner map is
  // destroyed here, so neither iterator may be used afterwards.
  if (mi->second.empty()) m_mapFav.erase(mi);
  Changed();
}

void CFavBrokerManager::SetFavBrokerColor(const T_FavBroker& Fav, COLORREF clr) {
  if (!Fav.m_pMerch) return;
  EnsureLoaded();
  auto mi = m_mapFav.find(Fav.m_pMerch);
  if (mi == m_mapFav.end()) return;
  auto it = FindEntry(mi->second, Fav);
  if (it == mi->second.end()) return;
  it->second.m_clrBroker = clr;
  Changed();
}

bool CFavBrokerManager::FindFavBroker(CMerch* pMerch, const CString& StrName, T_FavBroker& Out) {
  if (!pMerch) return false;
  EnsureLoaded();
  auto mi = m_mapFav.find(pMerch);
  if (mi == m_mapFav.end()) return false;
  // Both names are tried because the caller may pass the text shown in a grid or an older stored
  // one. Out is left untouched when nothing matches.
  for (const auto& [no, fav] : mi->second)
    if (CurrentName(fav) == StrName || fav.m_StrBrokerName == StrName) {
      Out = fav;
      return true;
    }
  return false;
}

std::map<CString, COLORREF> CFavBrokerManager::GetBrokerColors(CMerch* pMerch) {
  std::map<CString, COLORREF> out;
  if (!pMerch) return out;
  EnsureLoaded();
  auto mi = m_mapFav.find(pMerch);
  if (mi == m_mapFav.end()) return out;
  // Keyed by the name shown now, so two numbers sharing a name give one entry, with the colour of
  // the one visited last.
  for (const auto& [no, fav] : mi->second) out[CurrentName(fav)] = fav.m_clrBroker;
  return out;
}

CFavBrokerManager::FavMap CFavBrokerManager::GetAllFavBrokers() {
  EnsureLoaded();
  return m_mapFav;
}

void CFavBrokerManager::NotifyFavBrokerChanged() {
  // The loop walks the live set, so a listener must not call RemoveNotify from inside this
  // callback.
  for (CBrokerFollowNotify* p : m_setNotify) p->OnBrokerFollowChanged();
}

CString CFavBrokerManager::BuildFileText() {
  CString t = u"<?xml version =\"1.0\" encoding=\"utf-8\" ?> \n";
  t += u"<XMLDATA version=\"1.0.1.0\" app = \"qintor\" data = \"favbroker\" >\n";
  auto merch = [&](const CString& code, int market) {
    CString line;
    line.Format(u"<Merch c=\"%s\" m=\"%d\">\n", XmlEscapeString(code).GetString(), market);
    t += line;
  };
  auto broker = [&](const CString& name, COLORREF clr) {
    CString line;
    // The colour is written as a signed decimal and read back with atoi and a cast. 0x00FF0000
    // becomes 16711680, and 0xFF000000 becomes -16777216, which the cast turns into the same bits
    // again.
    line.Format(u"  <Broker n=\"%s\"  clr=\"%d\" />\n", XmlEscapeString(name).GetString(), static_cast<int>(clr));
    t += line;
  };
  // one element per merch, the kept entries the tree or the broker table could
  // not place yet with the placed ones of their merch: the reader takes
  // elements per merch, so the file reads back whole
  std::vector<std::pair<CString, int>> keys;
  std::map<std::pair<std::u16string, int>, std::vector<std::pair<CString, COLORREF>>> rows;
  auto row = [&](const CString& code, int market, const CString& name, COLORREF clr) {
    auto& list = rows[{std::u16string(code.GetString()), market}];
    // The list is empty only at the first row of a merch, so its key is recorded once and elements
    // come out in order of first appearance. Two placed brokers and one unplaced broker of the
    // same code and market give one Merch element with three Broker lines.
    if (list.empty()) keys.emplace_back(code, market);
    list.emplace_back(name, clr);
  };
  for (const auto& [m, brokers] : m_mapFav) {
    if (!m || brokers.empty()) continue;
    for (const auto& [no, fav] : brokers) row(m->m_StrMerchCode, m->m_iMarketId, CurrentName(fav), fav.m_clrBroker);
  }
  for (const T_Unplaced& u : m_aUnplaced) row(u.m_StrCode, u.m_iMarketId, u.m_StrName, u.m_clr);
  for (const auto& [code, market] : keys) {
    merch(code, market);
    for (const auto& [name, clr] : rows[{std::u16string(code.GetString()), market}]) broker(name, clr);
    t += u"</Merch>\n";
  }
  t += u"</XMLDATA>\n";
  return t;
}

bool CFavBrokerManager::SaveFavBrokers() {
  if (!m_bLoaded) {
    // writing before the file was read would replace the stored favourites
    m_bSavePending = true;
    return false;
  }
  const CString path = FilePath(Center());
  if (path.IsEmpty()) {
    m_bSavePending = true;
    return false;
  }
  const std::string p8 = Utf8(path);
  _tcheck_if_mkdir(path.GetString());  // the user's folder, when it is not there yet
  if (!SaveXmlFile(p8.c_str(), BuildFileText())) {
    Log(u"favbroker.xml could not be written; it is written again at the next change");
    // EnsureLoaded repeats a pending save, so the next call that only reads favourites can also
    // trigger the write.
    m_bSavePending = true;
    return false;
  }
  m_bSavePending = false;
  return true;
}

bool CFavBrokerManager::LoadFavBrokers() {
  CAbsCenterManager* c = Center();
  const CString path = FilePath(c);
  if (!c || path.IsEmpty()) return false;
  const FavMap before = m_mapFav;  // favourites added while the file was not read
  m_mapFav.clear();
  m_aUnplaced.clear();
  // Set before the file is opened, so a missing or refused file also counts as loaded: it is not
  // tried again at each call, and later saves are allowed to write.
  m_bLoaded = true;
  auto merge = [&] {
    // emplace leaves an existing number alone, so the file wins: if it has broker 101 in red and
    // memory had 101 in blue, red stays. Each exit below has to call this, or favourites added
    // before the load would be lost.
    for (const auto& [m, brokers] : before)
      for (const auto& [no, fav] : brokers) m_mapFav[m].emplace(no, fav);
  };
  const std::string p8 = Utf8(path);
  FILE* f = std::fopen(p8.c_str(), "rb");
  if (!f) {
    merge();
    return false;
  }
  // Reading stops once the text passes 4 << 20 = 4194304 bytes, so at most one buffer of 8192
  // bytes beyond the limit is held, however large the file is.
  std::string text;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() <= kMaxFileBytes) text.append(buf, n);
  std::fclose(f);
  TiXmlDocument doc;
  if (text.size() > kMaxFileBytes) {
    Log(u"favbroker.xml is too large and is not read");
    KeepTooLargeAside(p8);  // not replaced by the next save
    merge();
    return false;
  }
  TiXmlElement* root = ReadXmlText(doc, text, TIXML_ENCODING_UTF8) == XmlReadResult::Ok ? doc.RootElement() : nullptr;
  if (!root) {
    // kept aside (and said so) before the next save replaces it
    KeepDamagedConfigFiles({p8});
    merge();
    return false;
  }
  CMerchManager& tree = c->GetMerchManager();
  int merchs = 0;
  // The limit counts elements looked at, including those skipped for a missing attribute.
  for (TiXmlElement* me = root->FirstChildElement(); me && merchs < kMaxEntries; me = me->NextSiblingElement()) {
    ++merchs;
    const char* code = me->Attribute("c");
    const char* market = me->Attribute("m");
    if (!code || !market) continue;
    const CString StrCode = FromUtf8Text(code);
    const int iMarket = std::atoi(market);
    CMerch* merch = nullptr;
    const bool found = tree.FindMerch(StrCode, iMarket, merch) && merch;
    BrokerMap brokers;
    int count = 0;
    for (TiXmlElement* be = me->FirstChildElement(); be && count < kMaxEntries; be = be->NextSiblingElement()) {
      ++count;
      const char* name = be->Attribute("n");
      const char* clr = be->Attribute("clr");
      if (!name || !clr) continue;
      const CString StrName = FromUtf8Text(name);
      const COLORREF colour = static_cast<COLORREF>(std::atoi(clr));
      CBrokerInfo b;
      // Without a merch or a positive broker number there is no map key for the entry. It is kept
      // exactly as read, for PlaceUnplaced to try again and for the next save to write back.
      if (!found || !c->FindBrokerByName(StrName, b) || b.m_aBrokerNumbers.IsEmpty() || b.m_aBrokerNumbers[0] <= 0) {
        m_aUnplaced.push_back({StrCode, iMarket, StrName, colour});
        continue;
      }
      T_FavBroker fav;
      fav.m_pMerch = merch;
      fav.m_StrBrokerName = CUtilTool::GetInistance().GetBrokerName(b);
      fav.m_clrBroker = colour;
      fav.m_iBrokerNo = b.m_aBrokerNumbers[0];
      brokers[fav.m_iBrokerNo] = fav;
    }
    // This assigns and does not merge: a second element for the same merch would replace the
    // first, which is why BuildFileText gathers the rows of a merch into one element.
    if (!brokers.empty()) m_mapFav[merch] = brokers;
  }
  merge();
  return true;
}

// Runs at each EnsureLoaded, because the merch tree or the broker table may have been filled since
// the last try. It needs no save of its own: a placed entry only moves from one list to the other,
// and BuildFileText writes both.
void CFavBrokerManager::PlaceUnplaced() {
  CAbsCenterManager* c = Center();
  if (!c || m_aUnplaced.empty()) return;
  std::vector<T_Unplaced> still;
  for (const T_Unplaced& u : m_aUnplaced) {
    CMerch* merch = nullptr;
    CBrokerInfo b;
    if (!c->GetMerchManager().FindMerch(u.m_StrCode, u.m_iMarketId, merch) || !merch ||
        !c->FindBrokerByName(u.m_StrName, b) || b.m_aBrokerNumbers.IsEmpty() || b.m_aBrokerNumbers[0] <= 0) {
      still.push_back(u);
      continue;
    }
    T_FavBroker fav;
    fav.m_pMerch = merch;
    fav.m_StrBrokerName = CUtilTool::GetInistance().GetBrokerName(b);
    fav.m_clrBroker = u.m_clr;
    fav.m_iBrokerNo = b.m_aBrokerNumbers[0];
    // A favourite the user has added meanwhile under this number keeps its own colour.
    m_mapFav[merch].emplace(fav.m_iBrokerNo, fav);
  }
  m_aUnplaced.swap(still);
}

void CFavBrokerManager::EnsureLoaded() {
  if (!m_bLoaded) {
    CAbsCenterManager* c = Center();
    if (!c || FilePath(c).IsEmpty()) return;
    LoadFavBrokers();
  }
  PlaceUnplaced();
  // Comes last, so the text written already includes the entries loaded and placed above.
  if (m_bSavePending) SaveFavBrokers();
}

// Leaves the test centre in place, so the next operation loads through it again.
void CFavBrokerManager::ResetForTest() {
  m_mapFav.clear();
  m_aUnplaced.clear();
  m_setNotify.clear();
  m_bLoaded = false;
  m_bSavePending = false;
}
