/*
 * Keeps one mark per instrument for the current user, loads the marks from an XML file and writes
 * them back on each change. The marks live in three forms: m_mapKeys by text key is the reference,
 * m_Doc is the XML that gets saved, and m_mapMerchs by instrument pointer is derived on demand. A
 * change updates m_mapKeys first, then the document and file, then the pointer map, and tells the
 * listeners last. Instance loads or reloads when needed, while Store gives the same object without
 * touching a file.
 */
#include "MerchMarkManager.h"

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <sstream>
#include <string_view>

#include "AbsCenterManager.h"
#include "DamagedConfig.h"
#include "EtcXmlConfig.h"
#include "FileSystem.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "MmiMerchKey.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "TextCoding.h"
#include "WorkspaceFile.h"
#include "XmlReader.h"

namespace {

// Applies to loading and also to the check in SaveFile, so a text too large to be read again is
// not accepted there either.
constexpr size_t kMaxFileBytes = 16u << 20;
constexpr int kMaxCodeLength = 200;

// Null while there is no application document; callers then work with an empty user name or skip
// the instrument lookup.
CAbsCenterManager* Center() {
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

std::string Utf8(const CString& s) { return qtstr::ToUtf8(s); }

}  // namespace

void CMerchMarkManager::InstallListenerRoad() {
  T_MarkStoreRoad road;
  road.pfnAdd = [](CMerchMarkChangeListener* p) { Instance().AddListener(p); };
  // leaving never reads a file
  road.pfnRemove = [](CMerchMarkChangeListener* p) { Store().RemoveListener(p); };
  CMerchMarkChangeListener::SetStoreRoad(road);
}

CMerchMarkManager& CMerchMarkManager::Store() {
  static CMerchMarkManager s_store;
  return s_store;
}

CMerchMarkManager& CMerchMarkManager::Instance() {
  CMerchMarkManager& s_store = Store();
  // read once per user: a log-in as another user reads that user's file
  CAbsCenterManager* center = Center();
  const CString user = center ? center->GetUserName() : CString();
  // An empty user name does not trigger a reload, so after a log-out the last user's marks stay
  // until another name appears. A reload replaces the contents of the same object.
  if (!s_store.m_bLoaded || (!user.IsEmpty() && user != s_store.m_StrUser)) s_store.Load();
  return s_store;
}

// The market id is padded to eight places so that ParseMarkKey can split the text again: market 12
// with code 600000 gives "00000012600000".
CString CMerchMarkManager::MakeMarkKey(int iMarketId, const CString& StrCode) {
  CString key;
  key.Format(u"%08d%s", iMarketId, StrCode.GetString());
  return key;
}

// The inverse of MakeMarkKey: "00000012600000" gives market 12 and code "600000". The outputs are
// written only on success.
bool CMerchMarkManager::ParseMarkKey(const CString& StrKey, int& iMarketId, CString& StrCode) {
  // at most 8 digits of market id, then the code up to the first white space
  int i = 0;
  const int n = StrKey.GetLength();
  while (i < n && std::iswspace(static_cast<wint_t>(StrKey[i]))) ++i;
  const int start = i;
  bool negative = false;
  if (i < n && (StrKey[i] == u'-' || StrKey[i] == u'+')) negative = StrKey[i++] == u'-';
  long id = 0;
  int digits = 0;
  // The width is counted from the sign, matching the padding: market -5 is written as "-0000005",
  // eight characters in all.
  while (i < n && i - start < 8 && StrKey[i] >= u'0' && StrKey[i] <= u'9') {
    id = id * 10 + (StrKey[i++] - u'0');
    ++digits;
  }
  if (digits == 0) return false;
  const int codeStart = i;
  while (i < n && !std::iswspace(static_cast<wint_t>(StrKey[i])) && i - codeStart < kMaxCodeLength) ++i;
  if (i == codeStart) return false;
  iMarketId = static_cast<int>(negative ? -id : id);
  StrCode = StrKey.Mid(codeStart, i - codeStart);
  return true;
}

// Elements with an unusable key, type or tip are skipped rather than failing the whole read. For a
// repeated key the first usable element wins. Kinds 0 to 6 are accepted, and kind 0 needs a tip
// that is not empty.
CMerchMarkManager::T_MarkMap CMerchMarkManager::ReadMarkElements(const TiXmlElement* pRoot) {
  T_MarkMap marks;
  if (!pRoot) return marks;
  for (const TiXmlElement* e = pRoot->FirstChildElement("mark"); e; e = e->NextSiblingElement("mark")) {
    const char* id = e->Attribute("merchId");
    CString key;
    int market = 0;
    CString code;
    if (!id || !Utf8ToUnicode(id, key) || !ParseMarkKey(key, market, code) || marks.count(key)) continue;
    const char* type = e->Attribute("markType");
    if (!type) continue;
    char* end = nullptr;
    const long kind = std::strtol(type, &end, 10);
    // end equals type when no number was found, which would otherwise pass as kind 0.
    if (end == type || kind < 0 || kind > 6) continue;
    T_MarkData mark(static_cast<int>(kind));
    if (kind == 0) {
      const char* tip = e->Attribute("markTip");
      CString text;
      if (!tip || !*tip || !Utf8ToUnicode(tip, text) || text.IsEmpty()) continue;
      mark.m_StrTip = text;
    }
    marks[key] = mark;
  }
  return marks;
}

bool CMerchMarkManager::Load() {
  // Set before reading, so that a file that fails is not read again on each call of Instance.
  m_bLoaded = true;
  CAbsCenterManager* center = Center();
  m_StrUser = center ? center->GetUserName() : CString();
  m_StrPath = CPathFactory::GetPrivateConfigPath(m_StrUser) + u"marks.xml";
  m_mapMerchs.clear();
  m_mapKeys.clear();
  m_Doc.Clear();
  m_bValid = true;
  const XmlReadResult read = ReadXmlFile(m_Doc, m_StrPath, TIXML_ENCODING_UTF8, {.maxBytes = kMaxFileBytes});
  if (read != XmlReadResult::Ok) {
    // a file that does not read is kept aside (and said so) before the next save replaces it
    if (read != XmlReadResult::Missing) {
      // read where a view first draws a mark: told from the message loop, with the other refusals
      KeepDamagedConfigFiles({Utf8(m_StrPath)});
      TellRefusedFilesSoon();
    }
    m_Doc.Clear();
    return ConstructQintorAppXmlDocHeader(m_Doc, "markData") != nullptr;
  }
  TiXmlElement* root = m_Doc.RootElement();
  if (!root) {
    // nothing to keep (a declaration alone): a fresh document, so that changes are written
    m_Doc.Clear();
    return ConstructQintorAppXmlDocHeader(m_Doc, "markData") != nullptr;
  }
  m_mapKeys = ReadMarkElements(root);
  // With keys present the pointer map is now stale and gets built at the first GetMerchMarks;
  // without keys the empty map is already right.
  m_bValid = m_mapKeys.empty();
  return true;
}

// Leaves Mark untouched when there is no entry.
bool CMerchMarkManager::QueryMarkByKey(int iMarketId, const CString& StrCode, T_MarkData& Mark) const {
  auto it = m_mapKeys.find(MakeMarkKey(iMarketId, StrCode));
  if (it == m_mapKeys.end()) return false;
  Mark = it->second;
  return true;
}

bool CMerchMarkManager::QueryMark(const CMerch* pMerch, T_MarkData& Mark) const {
  return pMerch && QueryMarkByKey(pMerch->m_iMarketId, pMerch->m_StrMerchCode, Mark);
}

bool CMerchMarkManager::QueryMark(const CMerchKey& Key, T_MarkData& Mark) const {
  return QueryMarkByKey(Key.m_iMarketId, Key.m_StrMerchCode, Mark);
}

// True means the mark is held in memory; a failed save is reported to the user by SaveFile, not by
// this result. Setting an equal mark again neither writes nor notifies.
bool CMerchMarkManager::SetMark(int iMarketId, const CString& StrCode, const T_MarkData& Mark) {
  const CString key = MakeMarkKey(iMarketId, StrCode);
  auto it = m_mapKeys.find(key);
  const bool had = it != m_mapKeys.end();
  // A copy, because the entry is overwritten below while the listeners still need the old value.
  const T_MarkData previous = had ? it->second : T_MarkData();
  if (had && previous == Mark) return true;
  if (Mark.m_iMarkType >= 7 || Mark.m_iMarkType < 0 || (Mark.m_iMarkType == 0 && Mark.m_StrTip.IsEmpty())) return false;
  // Must come before WriteMarkElement: SaveFile compares the printed document with m_mapKeys, and
  // a mismatch makes it rebuild the document from the map, which would lose the new mark.
  m_mapKeys[key] = Mark;
  WriteMarkElement(key, Mark, true);
  UpdateMerchMap(iMarketId, StrCode, Mark);
  NotifyListeners(iMarketId, StrCode, previous);
  return true;
}

bool CMerchMarkManager::SetMark(CMerch* pMerch, const T_MarkData& Mark) {
  return pMerch && SetMark(pMerch->m_iMarketId, pMerch->m_StrMerchCode, Mark);
}

bool CMerchMarkManager::SetMarkType(CMerch* pMerch, int iKind) { return SetMark(pMerch, T_MarkData(iKind)); }

void CMerchMarkManager::RemoveMark(int iMarketId, const CString& StrCode) {
  const CString key = MakeMarkKey(iMarketId, StrCode);
  auto it = m_mapKeys.find(key);
  const bool had = it != m_mapKeys.end();
  const T_MarkData previous = had ? it->second : T_MarkData();
  // Erased before the element for the same reason as in SetMark: SaveFile takes m_mapKeys as the
  // truth.
  if (had) m_mapKeys.erase(it);
  RemoveMarkElement(key, true);
  // Kind 7 is not a storable mark; it tells UpdateMerchMap to erase the entry.
  UpdateMerchMap(iMarketId, StrCode, T_MarkData(7));
  if (had) NotifyListeners(iMarketId, StrCode, previous);
}

void CMerchMarkManager::RemoveMark(CMerch* pMerch) {
  if (pMerch) RemoveMark(pMerch->m_iMarketId, pMerch->m_StrMerchCode);
}

// Changes the first element with this key or appends a new one. Attributes it does not know stay
// as they were read.
bool CMerchMarkManager::WriteMarkElement(const CString& StrKey, const T_MarkData& Mark, bool bSave) {
  TiXmlElement* root = m_Doc.RootElement();
  if (StrKey.IsEmpty() || !root) return false;
  const std::string key = Utf8(StrKey);
  TiXmlElement* found = nullptr;
  for (TiXmlElement* e = root->FirstChildElement("mark"); e && !found; e = e->NextSiblingElement("mark"))
    if (const char* id = e->Attribute("merchId"); id && key == id) found = e;
  if (found) {
    // A tip belongs to kind 0 alone, so changing to another kind also removes the old markTip.
    found->SetAttribute("markType", Mark.m_iMarkType);
    if (Mark.m_iMarkType == 0)
      found->SetAttribute("markTip", Utf8(Mark.m_StrTip).c_str());
    else
      found->RemoveAttribute("markTip");
  } else {
    TiXmlElement e("mark");
    e.SetAttribute("merchId", key.c_str());
    e.SetAttribute("markType", Mark.m_iMarkType);
    if (Mark.m_iMarkType == 0) e.SetAttribute("markTip", Utf8(Mark.m_StrTip).c_str());
    root->InsertEndChild(e);
  }
  if (bSave) SaveFile();
  return true;
}

void CMerchMarkManager::RemoveMarkElement(const CString& StrKey, bool bSave) {
  TiXmlElement* root = m_Doc.RootElement();
  if (StrKey.IsEmpty() || !root) return;
  const std::string key = Utf8(StrKey);
  for (TiXmlElement* e = root->FirstChildElement("mark"); e; e = e->NextSiblingElement("mark"))
    if (const char* id = e->Attribute("merchId"); id && key == id) {
      // The loop has to stop here, as e is gone once removed. If the file held a second element
      // for the key, the check in SaveFile finds it and rebuilds the document.
      root->RemoveChild(e);
      break;
    }
  if (bSave) SaveFile();
}

bool CMerchMarkManager::SaveFile() {
  TiXmlPrinter printer;
  printer.SetIndent("  ");
  m_Doc.Accept(&printer);
  {
    // what the read document prints must read again as its marks (a byte of
    // the read file that is no UTF-8, or an element the reader took loosely, may
    // print as a text that does not): else the store's own document, of the
    // marks alone
    TiXmlDocument check;
    if (ReadXmlText(check, std::string_view(printer.CStr(), printer.Size()), TIXML_ENCODING_UTF8,
                    {.maxBytes = kMaxFileBytes}) != XmlReadResult::Ok ||
        !check.RootElement() || ReadMarkElements(check.RootElement()) != m_mapKeys) {
      m_Doc.Clear();
      if (!ConstructQintorAppXmlDocHeader(m_Doc, "markData")) return false;
      // Saving is off here, since WriteMarkElement would otherwise call SaveFile again from within
      // itself.
      for (const auto& [key, mark] : m_mapKeys) WriteMarkElement(key, mark, false);
      // The old printer still holds the rejected text, so a new one is needed.
      printer = TiXmlPrinter();
      printer.SetIndent("  ");
      m_Doc.Accept(&printer);
    }
  }
  // the printed bytes as they are (a byte of the read file that is no UTF-8
  // must not make every later save fail), through a temporary file: a failed
  // write leaves the old file whole, and is said
  if (qtsys::WriteFileAtomically(qtsys::NativePath(m_StrPath.GetString()),
                                 std::string_view(printer.CStr(), printer.Size())))
    return true;
  LgMessageBox(LgConvertTS(u"标记文件保存失败: ") + m_StrPath, CString(), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Keys whose instrument is not found are left out here but stay in m_mapKeys, so they are still
// saved. Without a center m_bValid stays false and the next GetMerchMarks tries again.
bool CMerchMarkManager::BuildMerchMap() {
  m_mapMerchs.clear();
  CAbsCenterManager* center = Center();
  if (!center) return false;
  CMerchManager& tree = center->GetMerchManager();
  for (const auto& [key, mark] : m_mapKeys) {
    int market = 0;
    CString code;
    CMerch* merch = nullptr;
    if (ParseMarkKey(key, market, code) && tree.FindMerch(code, market, merch) && merch) m_mapMerchs[merch] = mark;
  }
  m_bValid = true;
  return true;
}

// The reference is to the member itself, so later changes and reloads show through it and can
// invalidate iterators.
const std::unordered_map<CMerch*, T_MarkData>& CMerchMarkManager::GetMerchMarks() {
  if (!m_bValid) BuildMerchMap();
  return m_mapMerchs;
}

bool CMerchMarkManager::UpdateMerchMap(CMerch* pMerch, const T_MarkData& Mark) {
  if (!pMerch) return false;
  // Nothing to do while the map is stale: the next build takes the mark from m_mapKeys, which the
  // callers have already updated.
  if (!m_bValid) return true;
  if (Mark.m_iMarkType == 7) {
    m_mapMerchs.erase(pMerch);
    return true;
  }
  if (Mark.m_iMarkType == 0 && Mark.m_StrTip.IsEmpty()) return false;
  m_mapMerchs[pMerch] = Mark;
  return true;
}

void CMerchMarkManager::UpdateMerchMap(int iMarketId, const CString& StrCode, const T_MarkData& Mark) {
  CAbsCenterManager* center = Center();
  CMerch* merch = nullptr;
  if (center && center->GetMerchManager().FindMerch(StrCode, iMarketId, merch) && merch) UpdateMerchMap(merch, Mark);
}

// Listeners are held as plain pointers and not owned, so each must be removed before it is
// destroyed. Adding one twice has no effect.
void CMerchMarkManager::AddListener(CMerchMarkChangeListener* pListener) {
  if (pListener && std::find(m_aListeners.begin(), m_aListeners.end(), pListener) == m_aListeners.end())
    m_aListeners.push_back(pListener);
}

void CMerchMarkManager::RemoveListener(CMerchMarkChangeListener* pListener) {
  if (!pListener) return;
  auto it = std::find(m_aListeners.begin(), m_aListeners.end(), pListener);
  if (it != m_aListeners.end()) m_aListeners.erase(it);
}

// An index is used instead of iterators because a listener that joins during a call may make the
// vector reallocate.
void CMerchMarkManager::NotifyListeners(int iMarketId, const CString& StrCode, const T_MarkData& Previous) {
  // the count is read again each time: a listener may leave during its call
  for (size_t i = 0; i < m_aListeners.size(); ++i)
    if (CMerchMarkChangeListener* l = m_aListeners[i]) l->OnMerchMarkChanged(iMarketId, StrCode, Previous);
}
