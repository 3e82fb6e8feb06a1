#include "UserNoteMap.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "AbsCenterManager.h"
#include "AfxTime.h"
#include "FileSystem.h"
#include "FolderOps.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "QintorDoc.h"

namespace {

constexpr uint32_t kMaxHeadRecordSize = 64 * 1024;  // a larger size is a damaged file
constexpr size_t kMaxContentBytes = 16382;

CString DocUserName() {
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  return center ? center->GetUserName() : CString();
}

CUserNoteStore::PFN_UserName g_pfnUserName = nullptr;

CString NoteUserName() { return g_pfnUserName ? g_pfnUserName() : DocUserName(); }

CString WithTrailingSlash(CString s) {
  s.Replace(u'\\', u'/');
  if (s.IsEmpty() || s[s.GetLength() - 1] != u'/') s += u"/";
  return s;
}

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
uint32_t GetU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

void PutUnits(std::string& out, const std::u16string& s, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    out.push_back(static_cast<char>(s[i] & 0xFF));
    out.push_back(static_cast<char>((s[i] >> 8) & 0xFF));
  }
}

bool ReadExactly(std::ifstream& in, char* buffer, size_t n) {
  in.read(buffer, static_cast<std::streamsize>(n));
  return static_cast<size_t>(in.gcount()) == n;
}

// Index after which a note of time t goes: after the last note earlier than
// t, at the front when none is.
size_t InsertPlace(const std::vector<T_UserNoteInfo>& aNotes, const CGmtTime& t) {
  for (size_t i = aNotes.size(); i > 0; --i)
    if (aNotes[i - 1].m_Time < t) return i;
  return 0;
}

bool FolderExists(const CString& folder) {
  DWORD attr = GetFileAttributesW(folder.GetString());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

void MakeFolder(const CString& folder) {
  if (!FolderExists(folder)) _tcheck_if_mkdir(folder.GetString());
}

}  // namespace

CString GetNoteWeatherName(int32_t iWeather) {
  switch (iWeather) {
    case 1: return u"阴";
    case 2: return u"雨";
    case 3: return u"雪";
    default: return u"晴";
  }
}

template <>
UINT HashKey<const CMerchKey&>(const CMerchKey& key) {
  CString code = key.m_StrMerchCode;
  code.MakeUpper();
  uint32_t h = 0;
  for (char16_t unit : code.Str()) {
    h += unit;
    h = (h >> 1) | (h << 31);
  }
  return h + static_cast<uint32_t>(key.m_iMarketId);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>& CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Instance() {
  static CUserNoteMap s_map;
  return s_map;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::SetUserNameSource(PFN_UserName pfn) {
  g_pfnUserName = pfn;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
CString CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetUserNoteRoot() const {
  const CString user = NoteUserName();
  if (user.IsEmpty()) return CString();
  CString abs = CPathFactory::ComPathToAbsPath(CPathFactory::GetUserNoteInfoFilePath(user));
  return abs.IsEmpty() ? CString() : WithTrailingSlash(abs);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
bool CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNoteDir(ARG_KEY key, CString& StrPath) const {
  StrPath.Empty();
  if (key.m_StrMerchCode.IsEmpty()) return false;
  // the code becomes one folder name that cannot leave the note folder
  const CString codeFolder = CPathFactory::GetPrivateFolderName(key.m_StrMerchCode);
  if (!CPathFactory::IsPlainFileName(codeFolder)) return false;
  const CString root = GetUserNoteRoot();
  if (root.IsEmpty()) return false;
  CString market;
  market.Format(u"%d", key.m_iMarketId);
  StrPath = root + market + u"/" + codeFolder + u"/";
  return true;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
CString CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNoteHeadFile(ARG_KEY key) const {
  CString dir;
  if (!GetNoteDir(key, dir)) return CString();
  return dir + CPathFactory::GetPrivateFolderName(key.m_StrMerchCode) + u".nhd";
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
CString CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNoteContentFile(const T_UserNoteInfo& note) const {
  CString dir;
  if (!GetNoteDir(note.m_MerchKey, dir)) return CString();
  CString name;
  name.Format(u"%u.nct", note.m_uiId);
  return dir + name;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::QueryNotes(ARG_KEY key, VALUE& aNotes) {
  aNotes.clear();
  if (auto* cached = this->PLookup(key)) {
    aNotes = cached->value;
    return;
  }
  const CString head = GetNoteHeadFile(key);
  if (head.IsEmpty()) return;
  std::ifstream in(qtsys::NativePath(head.Str()), std::ios::binary);
  if (!in) return;
  char header[12];
  if (!ReadExactly(in, header, 4) || std::string(header, 4) != "note") return;
  if (!ReadExactly(in, header + 4, 8)) return;
  const uint32_t count = GetU32(reinterpret_cast<unsigned char*>(header + 4));
  const uint32_t recordSize = GetU32(reinterpret_cast<unsigned char*>(header + 8));
  if (recordSize < kNoteHeadRecordSize || recordSize > kMaxHeadRecordSize) return;
  std::string record(recordSize, '\0');
  for (uint32_t i = 0; i < count; ++i) {
    if (!ReadExactly(in, record.data(), recordSize)) break;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(record.data());
    T_UserNoteInfo note;
    note.m_MerchKey = key;
    note.m_uiId = GetU32(p);
    note.m_Time = CGmtTime(static_cast<int64_t>(static_cast<int32_t>(GetU32(p + 4))));
    note.m_iWeather = static_cast<int32_t>(GetU32(p + 8));
    std::u16string title;
    for (int u = 0; u < 64; ++u) {
      char16_t c = static_cast<char16_t>(p[12 + 2 * u] | (p[13 + 2 * u] << 8));
      if (c == 0) break;
      title.push_back(c);
    }
    note.m_StrTitle = CString(title);
    aNotes.push_back(note);
  }
  this->SetAt(key, aNotes);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
bool CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::SaveNoteHead(ARG_VALUE aNotes) {
  if (aNotes.empty()) return false;
  const CMerchKey& key = aNotes.front().m_MerchKey;
  const CString head = GetNoteHeadFile(key);
  CString dir;
  if (head.IsEmpty() || !GetNoteDir(key, dir)) return false;
  MakeFolder(dir);
  std::string bytes = "note";
  PutU32(bytes, static_cast<uint32_t>(aNotes.size()));
  PutU32(bytes, kNoteHeadRecordSize);
  for (const T_UserNoteInfo& note : aNotes) {
    PutU32(bytes, note.m_uiId);
    PutU32(bytes, static_cast<uint32_t>(note.m_Time.GetTime()));
    PutU32(bytes, static_cast<uint32_t>(note.m_iWeather));
    const std::u16string& title = note.m_StrTitle.Str();
    const size_t n = std::min<size_t>(title.size(), kNoteTitleMax);
    PutUnits(bytes, title, n);
    bytes.append(128 - 2 * n, '\0');
  }
  // a failed write leaves the previous file whole
  return qtsys::WriteFileAtomically(qtsys::NativePath(head.Str()), bytes);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
bool CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::SaveNote(const T_UserNoteInfo& note) {
  const CString file = GetNoteContentFile(note);
  CString dir;
  if (file.IsEmpty() || !GetNoteDir(note.m_MerchKey, dir)) return false;
  MakeFolder(dir);
  bool contentOk = true;
  const std::u16string& content = note.m_StrContent.Str();
  if (content.empty()) {
    DeleteFileW(file.GetString());
  } else {
    const size_t n = std::min<size_t>(content.size(), kNoteContentMax);
    std::string bytes;
    bytes.reserve(2 * n);
    PutUnits(bytes, content, n);
    contentOk = qtsys::WriteFileAtomically(qtsys::NativePath(file.Str()), bytes);
    if (content.size() > static_cast<size_t>(kNoteContentMax)) {
      CString text;
      text.Format(u"投资日记内容过长：%d/%d, 被截断\r\n", static_cast<int>(content.size()), kNoteContentMax);
      LgPromptBox(text, MB_OK);
    }
  }
  auto* pair = this->PLookup(note.m_MerchKey);
  if (!pair) return false;
  return SaveNoteHead(pair->value) && contentOk;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
bool CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::LoadNoteContent(T_UserNoteInfo& note) {
  if (!note.m_StrContent.IsEmpty()) return true;
  const CString file = GetNoteContentFile(note);
  if (file.IsEmpty()) return false;
  std::ifstream in(qtsys::NativePath(file.Str()), std::ios::binary);
  if (!in) return false;
  std::string bytes(kMaxContentBytes + 2, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const size_t got = static_cast<size_t>(in.gcount());
  if (got == 0) return false;
  std::u16string units(got / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  note.m_StrContent = CString(units);
  return true;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
uint32_t CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NewNoteId(const T_UserNoteInfo& note,
                                                               const VALUE& aNotes) const {
  uint32_t id = (static_cast<uint32_t>(CGmtTime::GetTickCount().GetTime()) << 4) + ::GetTickCount();
  // a clash would overwrite another note's content file
  for (;;) {
    bool clash = std::any_of(aNotes.begin(), aNotes.end(), [id](const T_UserNoteInfo& n) { return n.m_uiId == id; });
    if (!clash) {
      T_UserNoteInfo probe = note;
      probe.m_uiId = id;
      const CString file = GetNoteContentFile(probe);
      clash = !file.IsEmpty() && GetFileAttributesW(file.GetString()) != INVALID_FILE_ATTRIBUTES;
    }
    if (!clash) return id;
    ++id;
  }
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
bool CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::AddNote(T_UserNoteInfo& note) {
  if (note.m_MerchKey.m_StrMerchCode.IsEmpty()) return false;
  VALUE& aNotes = (*this)[note.m_MerchKey];
  note.m_uiId = NewNoteId(note, aNotes);
  aNotes.insert(aNotes.begin() + static_cast<std::ptrdiff_t>(InsertPlace(aNotes, note.m_Time)), note);
  return SaveNote(note);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
bool CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::ModifyNote(const T_UserNoteInfo& note) {
  auto* pair = this->PLookup(note.m_MerchKey);
  if (!pair) return false;
  VALUE& aNotes = pair->value;
  size_t found = aNotes.size();
  for (size_t i = aNotes.size(); i > 0; --i)
    if (aNotes[i - 1].m_uiId == note.m_uiId) {
      found = i - 1;
      break;
    }
  if (found == aNotes.size()) return false;
  if (aNotes[found].m_Time == note.m_Time) {
    aNotes[found] = note;
  } else {
    aNotes.erase(aNotes.begin() + static_cast<std::ptrdiff_t>(found));
    aNotes.insert(aNotes.begin() + static_cast<std::ptrdiff_t>(InsertPlace(aNotes, note.m_Time)), note);
  }
  return SaveNote(note);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::DeleteNote(const T_UserNoteInfo& note) {
  const CString file = GetNoteContentFile(note);
  if (!file.IsEmpty()) DeleteFileW(file.GetString());
  auto* pair = this->PLookup(note.m_MerchKey);
  if (!pair) return;
  VALUE& aNotes = pair->value;
  for (size_t i = aNotes.size(); i > 0; --i)
    if (aNotes[i - 1].m_uiId == note.m_uiId) {
      aNotes.erase(aNotes.begin() + static_cast<std::ptrdiff_t>(i - 1));
      break;
    }
  if (!aNotes.empty())
    SaveNoteHead(aNotes);
  else
    DeleteMerchNotes(note.m_MerchKey);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
int CUserNoteMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::DeleteMerchNotes(ARG_KEY key) {
  CString dir;
  const CString root = GetUserNoteRoot();
  // the removal stays inside the user's note folder: root + market + "/" + code + "/"
  if (GetNoteDir(key, dir) && !root.IsEmpty() && dir.GetLength() > root.GetLength() && dir.Left(root.GetLength()) == root) {
    CString rest = dir.Mid(root.GetLength());
    rest.TrimRight(u'/');
    const int slash = rest.Find(u'/');
    if (slash > 0 && CPathFactory::IsPlainFileName(rest.Left(slash)) && CPathFactory::IsPlainFileName(rest.Mid(slash + 1))) {
      CString folder = dir;
      folder.TrimRight(u'/');
      if (FolderExists(folder)) DeleteDirectory(folder);
    }
  }
  int count = 0;
  if (auto* pair = this->PLookup(key)) count = static_cast<int>(pair->value.size());
  this->RemoveKey(key);
  return count;
}

template class CUserNoteMap<CMerchKey, const CMerchKey&, std::vector<T_UserNoteInfo>, const std::vector<T_UserNoteInfo>&>;
