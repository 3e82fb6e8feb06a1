// The block lists and the user blocks with their file.
#include "BlockManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "CodePage.h"
#include "FileSystem.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "PathFactory.h"
#include "RefusedFile.h"
#include "XmlReader.h"

namespace {

// ParseBlocks and BlockFileText share these names, so the reader and the writer change together.
// The root element holds block elements, and each block holds its merch elements.
constexpr const char* kRoot = "XMLDATA";
constexpr const char* kBlock = "block";
constexpr const char* kMerch = "merch";
// 16 shifted left by 20 is 16777216 bytes, the upper bound ParseBlocks hands to ReadXmlText.
constexpr size_t kMaxFileBytes = 16u << 20;

// A missing attribute and an empty one both come back as an empty string, so callers test
// IsEmpty() for either case.
CString Attr(const TiXmlElement* e, const char* name) {
  const char* v = e->Attribute(name);
  return v ? qtstr::FromUtf8(v) : CString();
}

// A decimal attribute; the default when missing or not a whole number in range.
long long Number(const TiXmlElement* e, const char* name, long long def, long long lo, long long hi) {
  const char* v = e->Attribute(name);
  // An empty value has to be caught here: strtoll would stop at once on the terminator, and the
  // checks below would let it through as 0.
  if (!v || !*v) return def;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so a stale value would make a
  // good number look out of range.
  errno = 0;
  long long n = std::strtoll(v, &end, 10);
  // The test on *end refuses trailing text: "12a" stops at the "a" and gives the default, not 12.
  if (errno || *end || n < lo || n > hi) return def;
  return n;
}

// Compares pointers, not market and code, and gives -1 when absent. The add and replace methods
// use it to keep a merch from standing twice in one block.
int IndexOf(const CArray<CMerch*, CMerch*>& a, const CMerch* p) {
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i] == p) return static_cast<int>(i);
  return -1;
}

}  // namespace

// ---- CBlockManager ----

void CBlockManager::GetBlocks(CArray<T_Block, T_Block&>& aBlocks) const { aBlocks.Copy(m_aBlocks); }

// Takes the first exact match. Names work as keys because loading skips repeated names, and the
// methods that add or rename a block refuse one already in the list.
int CBlockManager::FindIndex(const CString& StrName) const {
  for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i)
    if (m_aBlocks[i].m_StrName == StrName) return static_cast<int>(i);
  return -1;
}

// The pointer goes into the list's own storage. Adding, removing or moving blocks can leave it
// dangling or on another block, so look it up again after such a change.
T_Block* CBlockManager::GetBlock(const CString& StrName) {
  int i = FindIndex(StrName);
  return i < 0 ? nullptr : &m_aBlocks[i];
}

const T_Block* CBlockManager::GetBlock(const CString& StrName) const {
  int i = FindIndex(StrName);
  return i < 0 ? nullptr : &m_aBlocks[i];
}

// A merch can be in several blocks; this gives the first in list order, while GetBlockByMerch
// collects all of them.
T_Block* CBlockManager::GetBlock(const CMerch* pMerch) {
  if (!pMerch) return nullptr;
  for (T_Block& b : m_aBlocks)
    if (IndexOf(b.m_aMerchs, pMerch) >= 0) return &b;
  return nullptr;
}

T_Block* CBlockManager::GetBlock(int iIndex) {
  return iIndex >= 0 && iIndex < m_aBlocks.GetSize() ? &m_aBlocks[iIndex] : nullptr;
}

void CBlockManager::GetBlockByMerch(const CMerch* pMerch, CArray<T_Block*, T_Block*>& aBlocks) {
  // Cleared before the null check, so a null merch yields an empty result and not the caller's old
  // content.
  aBlocks.RemoveAll();
  if (!pMerch) return;
  for (T_Block& b : m_aBlocks)
    if (IndexOf(b.m_aMerchs, pMerch) >= 0) aBlocks.Add(&b);
}

// False means the block is unknown; a block without merchs gives true and an empty array. Members
// that were not found at loading are not included.
bool CBlockManager::GetMerchsInBlock(const CString& StrName, CArray<CMerch*, CMerch*>& aMerchs) const {
  aMerchs.RemoveAll();
  const T_Block* b = GetBlock(StrName);
  if (!b) return false;
  aMerchs.Copy(b->m_aMerchs);
  return true;
}

bool CBlockManager::BeMerchInBlock(const CMerch* pMerch, const CString& StrName) const {
  const T_Block* b = GetBlock(StrName);
  return b && pMerch && IndexOf(b->m_aMerchs, pMerch) >= 0;
}

// ---- observers ----

void CSubjectUserBlock::AddObserver(CObserverUserBlock* p) {
  // Null and repeated observers are dropped, so an observer gets one call for each notice and one
  // DelObserver is enough to take it out.
  if (p && std::find(m_aObservers.begin(), m_aObservers.end(), p) == m_aObservers.end()) m_aObservers.Add(p);
}

void CSubjectUserBlock::DelObserver(CObserverUserBlock* p) {
  for (INT_PTR i = 0; i < m_aObservers.GetSize(); ++i)
    if (m_aObservers[i] == p) {
      m_aObservers.RemoveAt(i);
      return;
    }
}

void CSubjectUserBlock::Notify(E_UserBlockUpdate eKind) {
  // Observers may add or remove observers from within their call, which would upset a loop over
  // the live list. Hence the copy, and the second lookup below: if A's call removes C, C is still
  // in the copy but is no longer called. One added during the loop waits for the next notice.
  CArray<CObserverUserBlock*, CObserverUserBlock*> snapshot(m_aObservers);
  for (CObserverUserBlock* p : snapshot)
    if (std::find(m_aObservers.begin(), m_aObservers.end(), p) != m_aObservers.end()) p->OnUserBlockUpdate(eKind);
}

// ---- CUserBlockManager ----

CUserBlockManager* CUserBlockManager::Instance() {
  // Created on first use and not deleted, so it stays usable while other static objects are
  // destroyed at exit.
  static CUserBlockManager* p = new CUserBlockManager();
  return p;
}

// The name is spelled as byte escapes so that it stays UTF-8, as the declaration says, whatever
// the compiler's character set. The color is the same one ParseBlocks falls back to.
std::string CUserBlockManager::DefaultFileBytes() {
  return "<?xml version='1.0' encoding='utf-8' ?>\n"
         "<XMLDATA version='1.0' app='qintor' data='workspace'>\n"
         "<block name='\xE6\x88\x91\xE7\x9A\x84\xE8\x87\xAA\xE9\x80\x89' hotkey='wdzx' color='11755318' head='20' "
         "server='1'>\n"
         "</block>\n"
         "</XMLDATA>";
}

// With the path emptied, Changed stops writing to disk until Construct sets a path again.
void CUserBlockManager::Reset() {
  m_aBlocks.RemoveAll();
  m_mapUnresolved.clear();
  m_StrPath.Empty();
}

namespace {
// The block elements of a block file; false when the text is not one.
bool ParseBlocks(const std::string& bytes, const CMerchManager* pMerchs, CArray<T_Block, T_Block&>& blocks,
                 std::map<CString, std::vector<std::pair<int32_t, CString>>>& unresolved) {
  TiXmlDocument doc;
  if (ReadXmlText(doc, bytes, TIXML_ENCODING_UTF8, XmlReadBounds{kMaxFileBytes, kMaxXmlNesting, true}) !=
      XmlReadResult::Ok)
    return false;
  const TiXmlElement* root = doc.RootElement();
  // The root name is compared exactly, and a document without a root element is refused too.
  if (!root || std::string(root->Value()) != kRoot) return false;
  for (const TiXmlElement* e = root->FirstChildElement(kBlock); e; e = e->NextSiblingElement(kBlock)) {
    T_Block b;
    b.m_StrName = Attr(e, "name");
    // A block without a name is skipped along with its merchs, since the name is the key for
    // lookups and for the unresolved map.
    if (b.m_StrName.IsEmpty()) continue;
    bool repeated = false;
    // The first block of a name wins; a later one is dropped whole, and its merchs are not merged
    // in.
    for (const T_Block& o : blocks) repeated = repeated || o.m_StrName == b.m_StrName;
    if (repeated) continue;
    b.m_StrHotKey = Attr(e, "hotkey");
    // The bounds are those of uint32_t, so the cast loses nothing: "4294967295" is taken as it is,
    // while "-1" and "4294967296" both become 11755318.
    b.m_clrBlock = static_cast<uint32_t>(Number(e, "color", 11755318, 0, 0xFFFFFFFFll));
    b.m_iHead = static_cast<int32_t>(Number(e, "head", 0, INT32_MIN, INT32_MAX));
    b.m_iServer = static_cast<int32_t>(Number(e, "server", 0, INT32_MIN, INT32_MAX));
    for (const TiXmlElement* m = e->FirstChildElement(kMerch); m; m = m->NextSiblingElement(kMerch)) {
      CString code = Attr(m, "code");
      // LLONG_MIN lies outside the accepted 32-bit range, so it can mark a missing or bad market
      // without clashing with a real one, 0 and negatives included.
      const long long market = Number(m, "market", LLONG_MIN, INT32_MIN, INT32_MAX);
      if (code.IsEmpty() || market == LLONG_MIN) continue;
      CMerch* merch = nullptr;
      // Without a merch manager the lookup is skipped, and every member with a usable market and
      // code goes to the unresolved list.
      if (pMerchs && pMerchs->FindMerch(code, static_cast<long>(market), merch) && merch) {
        if (IndexOf(b.m_aMerchs, merch) < 0) b.m_aMerchs.Add(merch);
      } else {
        // Kept under the block's name so that saving writes these members back; otherwise a merch
        // unknown at loading would vanish from the user's file at the next save.
        unresolved[b.m_StrName].emplace_back(static_cast<int32_t>(market), code);
      }
    }
    blocks.Add(b);
  }
  // Reached with no blocks at all too: an empty root element is a valid file.
  return true;
}
}  // namespace


bool CUserBlockManager::LoadFromBytes(const std::string& bytes, const CMerchManager* pMerchs) {
  // Parsing goes into locals, so refused text leaves the current blocks as they were. The list and
  // the unresolved map are then replaced together, because the map is keyed by the names in that
  // list.
  CArray<T_Block, T_Block&> blocks;
  std::map<CString, std::vector<std::pair<int32_t, CString>>> unresolved;
  if (!ParseBlocks(bytes, pMerchs, blocks, unresolved)) return false;
  m_aBlocks.Copy(blocks);
  m_mapUnresolved = std::move(unresolved);
  return true;
}

// StrPath is only read from and does not become m_StrPath, so later saves still go to the path
// Construct chose. False covers both an unreadable file and refused text.
bool CUserBlockManager::LoadFromFile(const CString& StrPath, const CMerchManager* pMerchs) {
  std::string bytes;
  if (!qtsys::ReadWholeFile(qtsys::NativePath(StrPath.GetString()), &bytes)) return false;
  return LoadFromBytes(bytes, pMerchs);
}

// A file of the user's that loads is left untouched. Otherwise the blocks come from the
// installation or the default text and are written to the user's path at once. False then means
// that this write failed; the blocks are in memory all the same.
bool CUserBlockManager::Construct(const CString& StrUser, const CMerchManager* pMerchs) {
  Reset();
  m_StrPath = CPathFactory::GetUserBlocksFileFullName(StrUser);
  const std::string native = qtsys::NativePath(m_StrPath.GetString());
  std::error_code ec;
  if (std::filesystem::exists(native, ec)) {
    if (LoadFromFile(m_StrPath, pMerchs)) return true;
    // Broken: keep it aside, then start from the default blocks.
    const std::filesystem::path kept = KeepRefusedFile(native, ".bad", KeepRefused::Copy);
    // named as the user's file is, with the copy's stamped suffix
    if (!kept.empty())
      m_StrRefusedCopy = m_StrPath + CString(qtsys::Utf8ToWide(kept.string().substr(native.size())).c_str());
  }
  // An error here is not examined; if the folder is still missing, the write at the end reports it
  // through the result.
  std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ec);
  // a new user starts from the installation's blocks, else from the default block
  std::string bytes;
  const CString shipped = CPathFactory::GetUserBlocksPulbicFilePullName();
  // A shipped file that can be read but not parsed counts as absent. bytes is then overwritten, so
  // what gets written below is the text that was loaded.
  if (!qtsys::ReadWholeFile(qtsys::NativePath(shipped.GetString()), &bytes) || !LoadFromBytes(bytes, pMerchs)) {
    bytes = DefaultFileBytes();
    LoadFromBytes(bytes, pMerchs);
  }
  return qtsys::WriteFileAtomically(native, bytes);
}

namespace {
// A block file's text: the blocks with their merchs, then the members the tree lacks.
std::string BlockFileText(const CArray<T_Block, T_Block&>& aBlocks,
                          const std::map<CString, std::vector<std::pair<int32_t, CString>>>& unresolved) {
  TiXmlDocument doc;
  // LinkEndChild hands ownership to the parent node, so the elements made with new here are freed
  // along with doc.
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
  auto* root = new TiXmlElement(kRoot);
  root->SetAttribute("version", "1.0");
  root->SetAttribute("app", "qintor");
  root->SetAttribute("data", "workspace");
  doc.LinkEndChild(root);
  for (const T_Block& b : aBlocks) {
    auto* e = new TiXmlElement(kBlock);
    e->SetAttribute("name", qtstr::ToUtf8(b.m_StrName));
    e->SetAttribute("hotkey", qtstr::ToUtf8(b.m_StrHotKey));
    e->SetAttribute("color", std::to_string(b.m_clrBlock));
    e->SetAttribute("head", std::to_string(b.m_iHead));
    e->SetAttribute("server", std::to_string(b.m_iServer));
    // Appends to the block element of the current turn, so resolved and unresolved members get the
    // same form and load alike.
    auto merch = [&](int32_t market, const CString& code) {
      auto* me = new TiXmlElement(kMerch);
      me->SetAttribute("market", std::to_string(market));
      me->SetAttribute("code", qtstr::ToUtf8(code));
      e->LinkEndChild(me);
    };
    // Found members come first and unresolved ones after them, so a save can change the order: A,
    // X, B with X unknown is written as A, B, X.
    for (const CMerch* m : b.m_aMerchs) merch(m->m_iMarketId, m->m_StrMerchCode);
    if (auto it = unresolved.find(b.m_StrName); it != unresolved.end())
      for (const auto& [market, code] : it->second) merch(market, code);
    root->LinkEndChild(e);
  }
  TiXmlPrinter printer;
  printer.SetLineBreak("\n");
  doc.Accept(&printer);
  return printer.Str();
}

bool WriteBlockFile(const CString& StrPath, const std::string& text) {
  const std::string native = qtsys::NativePath(StrPath.GetString());
  std::error_code ec;
  // The error code keeps this call from throwing; a folder that could not be made shows up as a
  // failed write.
  std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ec);
  return qtsys::WriteFileAtomically(native, text);
}
}  // namespace

std::string CUserBlockManager::FileText() const { return BlockFileText(m_aBlocks, m_mapUnresolved); }

bool CUserBlockManager::SaveToFile() const {
  // Without a path there is nowhere to write, which is a failure here. Changed tests for it
  // beforehand, so a manager without a file can still be edited.
  if (m_StrPath.IsEmpty()) return false;
  return WriteBlockFile(m_StrPath, FileText());
}

// Runs after the change is made in memory. A failed save gives false but neither undoes the change
// nor holds back the notice. Saving comes first, so observers are called once the file has been
// dealt with.
bool CUserBlockManager::Changed(E_UserBlockUpdate eKind, bool bSave, bool bNotify) {
  bool ok = !bSave || m_StrPath.IsEmpty() || SaveToFile();
  if (bNotify) Notify(eKind);
  return ok;
}

// iExcept is the index of the block being renamed, so it does not clash with itself; -1 excludes
// none. System block names are taken as well, which keeps a name from meaning two blocks.
bool CUserBlockManager::NameTaken(const CString& StrName, int iExcept) const {
  int i = FindIndex(StrName);
  if (i >= 0 && i != iExcept) return true;
  return CSysBlockManager::Instance()->GetBlock(StrName) != nullptr;
}

// Updates the block of that name, or appends a new one when there is none. Merchs carried by Block
// are ignored: an existing block keeps its own and a new one starts without.
bool CUserBlockManager::ResetUserBolckHeader(const T_Block& Block, bool bSave, bool bNotify) {
  if (Block.m_StrName.IsEmpty()) return false;
  int i = FindIndex(Block.m_StrName);
  if (i < 0) {
    if (NameTaken(Block.m_StrName, -1)) return false;
    T_Block b;
    b.m_StrName = Block.m_StrName;
    m_aBlocks.Add(b);
    i = static_cast<int>(m_aBlocks.GetSize() - 1);
  }
  // The reference is taken only after a possible Add, which may move the list's storage.
  T_Block& b = m_aBlocks[i];
  b.m_StrHotKey = Block.m_StrHotKey;
  b.m_clrBlock = Block.m_clrBlock;
  b.m_iHead = Block.m_iHead;
  // the header only: a block kept in step with the server stays so (and undeletable)
  if (!IsServerBlock(b)) b.m_iServer = Block.m_iServer;
  return Changed(EUBUBlock, bSave, bNotify);
}

// Changes the name and header of a block in place; its position, merchs and server value stay.
// Passing the old name again is allowed, because NameTaken excepts index i.
bool CUserBlockManager::ModifyUserBlock(const CString& StrOldName, const T_Block& Block, bool bSave, bool bNotify) {
  const int i = FindIndex(StrOldName);
  if (i < 0 || Block.m_StrName.IsEmpty() || NameTaken(Block.m_StrName, i)) return false;
  T_Block& b = m_aBlocks[i];
  if (b.m_StrName != Block.m_StrName) {
    if (auto it = m_mapUnresolved.find(StrOldName); it != m_mapUnresolved.end()) {
      // Unresolved members have to follow the rename, since BlockFileText looks them up by the
      // block's current name and would leave them out under the old one. They are moved out first
      // because erase destroys the entry.
      auto keys = std::move(it->second);
      m_mapUnresolved.erase(it);
      m_mapUnresolved[Block.m_StrName] = std::move(keys);
    }
  }
  // a rename leaves its mark (the previous name) on this block only, for the
  // views that show the block under its old name
  if (b.m_StrName != Block.m_StrName) {
    for (T_Block& o : m_aBlocks) o.m_iType = 0;
    // Has to run before the name is overwritten below. Renaming "A" to "B" leaves "A" here, and
    // m_iType 1 on this block alone.
    b.m_StrText = b.m_StrName;
    b.m_iType = 1;
  }
  b.m_StrName = Block.m_StrName;
  b.m_StrHotKey = Block.m_StrHotKey;
  b.m_clrBlock = Block.m_clrBlock;
  b.m_iHead = Block.m_iHead;
  return Changed(EUBUBlock, bSave, bNotify);
}

bool CUserBlockManager::DelUserBlock(const CString& StrName, int, bool bSave, bool bNotify) {
  const int i = FindIndex(StrName);
  if (i < 0) return false;
  m_aBlocks.RemoveAt(i);
  // Without this, a block created later under the same name would take over the deleted one's
  // unresolved members at the next save.
  m_mapUnresolved.erase(StrName);
  return Changed(EUBUBlock, bSave, bNotify);
}

void CUserBlockManager::DelAllUserBlock(bool bSave, bool bNotify) {
  m_aBlocks.RemoveAll();
  m_mapUnresolved.clear();
  Changed(EUBUBlock, bSave, bNotify);
}

bool CUserBlockManager::MoveUserBlock(int iFrom, int iTo, bool bSave, bool bNotify) {
  const int n = static_cast<int>(m_aBlocks.GetSize());
  if (iFrom < 0 || iFrom >= n || iTo < 0 || iTo >= n) return false;
  // Nothing moves, so this succeeds without a save or a notice.
  if (iFrom == iTo) return true;
  // A copy, because RemoveAt destroys the element. iTo is the final index: in A, B, C, D, moving 0
  // to 2 leaves B, C, D after the removal and B, C, A, D after the insertion.
  T_Block b = m_aBlocks[iFrom];
  m_aBlocks.RemoveAt(iFrom);
  m_aBlocks.InsertAt(iTo, b);
  return Changed(EUBUBlock, bSave, bNotify);
}

// The result counts merchs added, 0 or 1, and so does not tell whether the save succeeded.
int CUserBlockManager::AddMerchToUserBlock(CMerch* pMerch, const CString& StrBlock, int, bool bSave, bool bNotify) {
  T_Block* b = GetBlock(StrBlock);
  if (!b || !pMerch || IndexOf(b->m_aMerchs, pMerch) >= 0) return 0;
  b->m_aMerchs.Add(pMerch);
  Changed(EUBUMerch, bSave, bNotify);
  return 1;
}

int CUserBlockManager::AddMerchsToUserBlock(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrBlock, bool,
                                            bool bSave, bool bNotify) {
  T_Block* b = GetBlock(StrBlock);
  if (!b) return 0;
  int added = 0;
  // Each addition is seen by the next check, so a merch repeated in the input is added and counted
  // once.
  for (CMerch* m : aMerchs)
    if (m && IndexOf(b->m_aMerchs, m) < 0) {
      b->m_aMerchs.Add(m);
      ++added;
    }
  // One save and one notice for the whole batch, and none when nothing was new.
  if (added) Changed(EUBUMerch, bSave, bNotify);
  return added;
}

bool CUserBlockManager::DelMerchFromUserBlock(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrBlock, int,
                                              bool bSave, bool bNotify) {
  T_Block* b = GetBlock(StrBlock);
  if (!b) return false;
  bool removed = false;
  for (CMerch* m : aMerchs)
    if (int i = IndexOf(b->m_aMerchs, m); i >= 0) {
      b->m_aMerchs.RemoveAt(i);
      removed = true;
    }
  // False here means that none of the merchs was in the block, so there is nothing to save or
  // announce; merchs that are not members are otherwise passed over.
  if (!removed) return false;
  return Changed(EUBUMerch, bSave, bNotify);
}

bool CUserBlockManager::DelMerchFromUserBlock(CMerch* pMerch, const CString& StrBlock, int iFlag, bool bSave,
                                              bool bNotify) {
  CArray<CMerch*, CMerch*> one;
  one.Add(pMerch);
  return DelMerchFromUserBlock(one, StrBlock, iFlag, bSave, bNotify);
}

// Saves and notifies on each call that finds the block, even if the list comes out the same. The
// block is emptied before aMerchs is read, so pass a separate array, such as the copy
// GetMerchsInBlock fills.
bool CUserBlockManager::ReplaceUserBlockMerchs(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrBlock, int) {
  T_Block* b = GetBlock(StrBlock);
  if (!b) return false;
  b->m_aMerchs.RemoveAll();
  for (CMerch* m : aMerchs)
    if (m && IndexOf(b->m_aMerchs, m) < 0) b->m_aMerchs.Add(m);
  // The given list is the whole new content, so the unresolved members go too; kept, they would
  // return to the file with the save below.
  m_mapUnresolved.erase(StrBlock);
  return Changed(EUBUMerch, true, true);
}

bool CUserBlockManager::ChangeOwnMerchPosition(bool bUp, const CString& StrBlock, CMerch* pMerch, bool, bool bSave,
                                               bool bNotify) {
  T_Block* b = GetBlock(StrBlock);
  if (!b) return false;
  const int i = IndexOf(b->m_aMerchs, pMerch);
  const int j = bUp ? i - 1 : i + 1;
  // i needs its own test: for an absent merch moving down, i is -1 and j is 0, which looks like a
  // valid place. A merch already at the end it moves towards gives false too.
  if (i < 0 || j < 0 || j >= b->m_aMerchs.GetSize()) return false;
  std::swap(b->m_aMerchs[i], b->m_aMerchs[j]);
  return Changed(EUBUMerch, bSave, bNotify);
}

bool CUserBlockManager::ChangeOwnMerchPosition(const CString& StrBlock, bool, CMerch* pMerch, CMerch* pTarget, bool,
                                               bool bSave, bool bNotify) {
  T_Block* b = GetBlock(StrBlock);
  if (!b) return false;
  const int from = IndexOf(b->m_aMerchs, pMerch);
  // Taken before the removal and used as the final index, so the side depends on the direction. In
  // A, B, C, D, moving A to C gives B, C, A, D, after the target; moving D to B gives A, D, B, C,
  // before it.
  const int to = IndexOf(b->m_aMerchs, pTarget);
  if (from < 0 || to < 0) return false;
  if (from == to) return true;
  b->m_aMerchs.RemoveAt(from);
  b->m_aMerchs.InsertAt(to, pMerch);
  return Changed(EUBUMerch, bSave, bNotify);
}

bool CUserBlockManager::HaveMerchInBlock(const CMerch* pMerch, const CString& StrBlock) const {
  return BeMerchInBlock(pMerch, StrBlock);
}

bool CUserBlockManager::IsServerBlock(const CString& StrBlock) const {
  const T_Block* b = GetBlock(StrBlock);
  return b && IsServerBlock(*b);
}

// Falls back to the first block when the default one was renamed or deleted, and gives null only
// when there are no blocks.
T_Block* CUserBlockManager::GetUserOptionsBlock() {
  T_Block* b = GetBlock(GetDefaultUserOptionsBlockName());
  return b ? b : GetBlock(0);
}

CString CUserBlockManager::GetUserOptionsBlockName() const {
  // Follows the same choice as GetUserOptionsBlock, except that with no blocks it still gives the
  // default name where that method gives null.
  if (FindIndex(GetDefaultUserOptionsBlockName()) >= 0 || m_aBlocks.IsEmpty()) return GetDefaultUserOptionsBlockName();
  return m_aBlocks[0].m_StrName;
}

CString CUserBlockManager::GetDefaultUserOptionsBlockName() { return CString(u"我的自选"); }
// The language file's text for the name, else the name as it stands.
CString CUserBlockManager::GetSysDefienBlockNameLanguage(const CString& StrName) { return LgTranslateTextDef(StrName); }
// Language 0 is the stored (simplified) name; any other, the current language's.
CString CUserBlockManager::GetSysDefienBlockNameLanguageEx(const CString& StrName, int iLanguage) {
  return iLanguage == 0 ? StrName : GetSysDefienBlockNameLanguage(StrName);
}

// Appends to aHotKeys without clearing it, so the caller can gather several sources in one list.
void CUserBlockManager::BuildUserBlockHotKeyList(CArray<CHotKey, CHotKey&>& aHotKeys) const {
  for (const T_Block& b : m_aBlocks) {
    CHotKey k;
    k.m_eHotKeyType = EHKTBlock;
    // A block without a hot key can still be reached by typing its name; m_StrPinyin stays empty
    // in that case.
    k.m_StrKey = b.m_StrHotKey.IsEmpty() ? b.m_StrName : b.m_StrHotKey;
    k.m_StrName = b.m_StrName;
    k.m_StrParam1 = b.m_StrName;
    k.m_StrPinyin = b.m_StrHotKey;
    aHotKeys.Add(k);
  }
}

// ---- CSysBlockManager ----

CSysBlockManager* CSysBlockManager::Instance() {
  static CSysBlockManager* p = new CSysBlockManager();
  return p;
}

bool CSysBlockManager::Construct(const CMerchManager* pMerchs) {
  // Cleared before reading, so a missing or refused file leaves no system blocks, unlike
  // LoadFromBytes, which keeps the old list.
  m_aBlocks.RemoveAll();
  std::string bytes;
  if (!qtsys::ReadWholeFile(qtsys::NativePath(CPathFactory::GetSysBlocksFileFullName().GetString()), &bytes))
    return false;
  CArray<T_Block, T_Block&> blocks;
  // Needed only to call ParseBlocks; system members that were not found are dropped, as this class
  // does not write its file.
  std::map<CString, std::vector<std::pair<int32_t, CString>>> unresolved;
  if (!ParseBlocks(bytes, pMerchs, blocks, unresolved)) return false;
  m_aBlocks.Copy(blocks);
  return true;
}

void CSysBlockManager::Reset() { m_aBlocks.RemoveAll(); }

// ---- CCustomBlockManager ----

CCustomBlockManager* CCustomBlockManager::Instance() {
  static CCustomBlockManager* p = new CCustomBlockManager();
  return p;
}

void CCustomBlockManager::Reset() {
  m_aBlocks.RemoveAll();
  m_mapUnresolved.clear();
  m_StrPath.Empty();
}

// As in the user block manager, nothing is replaced unless the whole text parses.
bool CCustomBlockManager::LoadFromBytes(const std::string& bytes, const CMerchManager* pMerchs) {
  CArray<T_Block, T_Block&> blocks;
  std::map<CString, std::vector<std::pair<int32_t, CString>>> unresolved;
  if (!ParseBlocks(bytes, pMerchs, blocks, unresolved)) return false;
  m_aBlocks.Copy(blocks);
  m_mapUnresolved = std::move(unresolved);
  return true;
}

bool CCustomBlockManager::Construct(const CString& StrUser, const CMerchManager* pMerchs) {
  Reset();
  m_StrPath = CPathFactory::GetCustomBlocksFileFullName(StrUser);
  std::string bytes;
  const std::string native = qtsys::NativePath(m_StrPath.GetString());
  std::error_code ec;
  if (std::filesystem::exists(native, ec)) {
    if (qtsys::ReadWholeFile(native, &bytes) && LoadFromBytes(bytes, pMerchs)) return true;
    KeepRefusedFile(native, ".bad", KeepRefused::Copy);
    return false;
  }
  // no file of the user's yet: the installation's blocks, if any, until the first change
  const std::string shipped = qtsys::NativePath(CPathFactory::GetCustomBlocksPulbicFilePullName().GetString());
  // Loaded but not written: the user's own file appears with the first change that saves. The
  // result of loading is ignored, so a refused shipped file just leaves the list empty.
  if (std::filesystem::exists(shipped, ec) && qtsys::ReadWholeFile(shipped, &bytes)) LoadFromBytes(bytes, pMerchs);
  return true;
}

std::string CCustomBlockManager::FileText() const { return BlockFileText(m_aBlocks, m_mapUnresolved); }

bool CCustomBlockManager::SaveToFile() const {
  if (m_StrPath.IsEmpty()) return false;
  return WriteBlockFile(m_StrPath, FileText());
}

bool CCustomBlockManager::AddCustomBlock(const T_Block& Block) {
  // Only this list is checked for the name; unlike NameTaken, the system blocks are not consulted.
  if (Block.m_StrName.IsEmpty() || FindIndex(Block.m_StrName) >= 0) return false;
  T_Block b = Block;
  // The copied block takes over the caller's merchs as given, so they are filtered here into a
  // list without nulls or repeats.
  CArray<CMerch*, CMerch*> merchs;
  for (CMerch* m : Block.m_aMerchs)
    if (m && IndexOf(merchs, m) < 0) merchs.Add(m);
  b.m_aMerchs.Copy(merchs);
  m_aBlocks.Add(b);
  // A false from this line means the save failed; the block has been added in memory regardless.
  return m_StrPath.IsEmpty() || SaveToFile();
}

bool CCustomBlockManager::DelCustomBlock(const CString& StrName) {
  const int i = FindIndex(StrName);
  if (i < 0) return false;
  m_aBlocks.RemoveAt(i);
  // Keeps the deleted block's unresolved members from turning up under a later block of the same
  // name.
  m_mapUnresolved.erase(StrName);
  return m_StrPath.IsEmpty() || SaveToFile();
}

bool CCustomBlockManager::ReplaceCustomBlockMerchs(const CString& StrName, const CArray<CMerch*, CMerch*>& aMerchs) {
  T_Block* b = GetBlock(StrName);
  if (!b) return false;
  b->m_aMerchs.RemoveAll();
  for (CMerch* m : aMerchs)
    if (m && IndexOf(b->m_aMerchs, m) < 0) b->m_aMerchs.Add(m);
  // The new list replaces all members, including those known only by market and code.
  m_mapUnresolved.erase(StrName);
  return m_StrPath.IsEmpty() || SaveToFile();
}
