#include "UtilTool.h"

#include "Breed.h"
#include "HeaderCtrl.h"
#include "Language.h"
#include "Library.h"
#include "ListView.h"
#include "MarketInfo.h"
#include "MerchInfo.h"
#include "MmiRespHongKong.h"
#include "TextCoding.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

const int KAnsi = 936;
// The scrambler's mixing constants.
const uint16_t KMix1 = 0x6B2F, KMix2 = 0x1D93;

enum class Lang { Simplified, Traditional, English, Other };

Lang Current() {
  CLanguage& l = CLanguage::GetInistance();
  if (l.IsChinese()) return Lang::Simplified;
  if (l.isHKChinese()) return Lang::Traditional;
  if (l.isEnglish()) return Lang::English;
  return Lang::Other;
}

CString PickByLanguage(const CString& sc, const CString& tc, const CString& en) {
  const Lang l = Current();
  if (l == Lang::Traditional) return tc;
  if (l == Lang::English) return en;
  return sc;
}

CString ChineseOrEnglish(const CString& cn, const CString& en, E_GETMINFNANE_MODE mode) {
  if (mode < EGMMDispFirst || mode > EGMMDispOnly) return CString();
  return Current() == Lang::English ? en : cn;
}

std::string ReadAll(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = (bool)in;
  if (!ok) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

CUtilTool& CUtilTool::GetInistance() {
  static CUtilTool tool;
  return tool;
}

CString CUtilTool::GetCurrentRunPath() {
  WCHAR path[1024] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, 1024);
  const CString p(path, (int)n);
  int cut = p.ReverseFind(u'/');
  const int back = p.ReverseFind(u'\\');
  if (back > cut) cut = back;
  return cut < 0 ? CString() : p.Left(cut);
}

std::string CUtilTool::GetCString2string(const CString& s) { return _Unicode2MultiChar(s.GetString(), KAnsi); }

CString CUtilTool::Getstring2CString(const std::string& s) {
  return CString(_MultiChar2Unicode(s.c_str(), KAnsi).c_str());
}

int CUtilTool::UnicodeToANSI(char* out, const WCHAR* text) {
  if (out == nullptr || text == nullptr) return -1;
  std::string a;
  if (!Unicode2MultiChar(KAnsi, text, a)) return -1;
  std::memcpy(out, a.c_str(), a.size() + 1);
  return (int)a.size() + 1;
}

void CUtilTool::IntToChar(int v, CString& out) {
  if (v >= 10)
    out.Format(u"%d", v % 100);
  else
    out.Format(u"0%d", v);
}

int CUtilTool::CharToInt(const CString& text, int) {
  std::string a = GetCString2string(text);
  return (int)strtol(a.c_str(), nullptr, 10);
}

void CUtilTool::TimeToChar(const CTime& t, CString& out) {
  CString mo, d, h, mi, s;
  IntToChar(t.GetMonth(), mo);
  IntToChar(t.GetDay(), d);
  IntToChar(t.GetHour(), h);
  IntToChar(t.GetMinute(), mi);
  IntToChar(t.GetSecond(), s);
  out.Format(u"%d-%s-%s %s:%s:%s", t.GetYear(), mo, d, h, mi, s);
}

void CUtilTool::CharToTime(const CString& text, CTime& out) {
  if (text.IsEmpty()) return;
  CString rest = text;
  auto cut = [&rest](WCHAR sep) {
    const int at = rest.Find(sep);
    CString part = at < 0 ? rest : rest.Left(at);
    rest = at < 0 ? CString() : rest.Mid(at + 1);
    return part;
  };
  const int year = CharToInt(cut(u'-'), 4), month = CharToInt(cut(u'-'), 2), day = CharToInt(cut(u' '), 2);
  const int hour = CharToInt(cut(u':'), 2), minute = CharToInt(cut(u':'), 2), second = CharToInt(rest, 2);
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59)
    return;
  // The text is the local time that TimeToChar wrote; no zone shift is added.
  const CTime t(year, month, day, hour, minute, second, -1);
  if (t.GetTime() == -1) return;
  out = t;
}

CUtilTool::FileType CUtilTool::GetTextFileType(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char b[3] = {};
  in.read(reinterpret_cast<char*>(b), 3);
  const std::streamsize n = in ? 3 : in.gcount();
  if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) return FileTypeUnicode;
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return FileTypeUtf8;
  return FileTypeAnsi;
}

void CUtilTool::SetListCtrlHeadText(CListCtrl& list, int column, const CString& text) {
  CHeaderCtrl* header = list.GetHeaderCtrl();
  if (header == nullptr || column < 0 || column >= header->GetItemCount()) return;
  HDITEM item = {};
  item.mask = HDI_FORMAT;
  if (!header->GetItem(column, &item)) return;
  CString cut = text.Left(259);
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = const_cast<LPWSTR>(cut.GetString());
  item.cchTextMax = cut.GetLength() + 1;
  header->SetItem(column, &item);
}

CString CUtilTool::GetTextDocument(const std::string& path) {
  bool ok;
  const std::string bytes = ReadAll(path, ok);
  if (!ok || bytes.empty()) return CString();
  switch (GetTextFileType(path)) {
    case FileTypeUnicode: {
      std::u16string w;
      for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        w.push_back((char16_t)((unsigned char)bytes[i] | (unsigned char)bytes[i + 1] << 8));
      return CString(w.c_str(), (int)w.size());
    }
    case FileTypeUtf8: {
      CString out;
      Utf8ToUnicode(bytes.c_str() + 3, out);
      return out;
    }
    default: return CString(_MultiChar2Unicode(bytes.c_str(), KAnsi).c_str());
  }
}

bool CUtilTool::SaveTextDocument(const std::string& path, const CString& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const std::string a = GetCString2string(text);
  out.write(a.data(), (std::streamsize)a.size());
  return (bool)out;
}

std::string CUtilTool::Encrypt(const std::string& text, WORD key) {
  std::string out;
  out.reserve(text.size() * 2);
  uint16_t state = key;
  for (unsigned char c : text) {
    const unsigned char b = c ^ (unsigned char)(state >> 8);
    state = (uint16_t)((b + state) * KMix1 + KMix2);
    out.push_back((char)('A' + b / 26));
    out.push_back((char)('A' + b % 26));
  }
  return out;
}

std::string CUtilTool::Decrypt(const std::string& text, WORD key) {
  std::string out;
  uint16_t state = key;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const unsigned char b = (unsigned char)((text[i] - 'A') * 26 + (text[i + 1] - 'A'));
    out.push_back((char)(b ^ (unsigned char)(state >> 8)));
    state = (uint16_t)((b + state) * KMix1 + KMix2);
  }
  return out;
}

bool CUtilTool::SaveStringToFile(CFile& file, const CString& text) {
  const std::string scrambled = Encrypt(GetCString2string(text), KStoredStringKey);
  const uint32_t n = (uint32_t)scrambled.size();
  const unsigned char count[4] = {(unsigned char)n, (unsigned char)(n >> 8), (unsigned char)(n >> 16),
                                  (unsigned char)(n >> 24)};
  file.Write(count, 4);
  if (n) file.Write(scrambled.data(), n);
  return true;
}

bool CUtilTool::ReadStringFromFile(CFile& file, CString& text) {
  unsigned char count[4];
  if (file.Read(count, 4) != 4) return false;
  const uint32_t n = (uint32_t)count[0] | (uint32_t)count[1] << 8 | (uint32_t)count[2] << 16 | (uint32_t)count[3] << 24;
  const ULONGLONG left = file.GetLength() - file.GetPosition();
  if (n > left) return false;
  std::string scrambled(n, '\0');
  if (n && file.Read(scrambled.data(), n) != n) return false;
  text = Getstring2CString(Decrypt(scrambled, KStoredStringKey));
  return true;
}

CString CUtilTool::GetMerchNameUseLanguage(const CMerchInfo& m, E_GETMINFNANE_MODE mode) {
  const CString disp = PickByLanguage(m.m_StrMerchDispName, m.m_StrMerchDispNameTc, m.m_StrMerchDispNameEn);
  const CString name = PickByLanguage(m.m_StrMerchName, m.m_StrMerchNameTc, m.m_StrMerchNameEn);
  CString out;
  switch (mode) {
    case EGMMDispFirst:
      out = disp;
      if (out.IsEmpty()) out = name;
      if (out.IsEmpty()) out = m.m_StrMerchName;
      return out;
    case EGMMNameFirst:
      out = name;
      if (out.IsEmpty()) out = disp;
      if (out.IsEmpty()) out = m.m_StrMerchName;
      return out;
    case EGMMNameOnly: return name;
    case EGMMDispOnly: return disp;
  }
  return CString();
}

CString CUtilTool::GetNameUseLanguage(const CMarketInfo& m, E_GETMINFNANE_MODE mode) {
  return ChineseOrEnglish(m.m_StrCnName, m.m_StrEnName, mode);
}

CString CUtilTool::GetBreedNameUseLanguage(const CBreed& b, E_GETMINFNANE_MODE mode) {
  return ChineseOrEnglish(b.m_StrBreedCnName, b.m_StrBreedEnName, mode);
}

CString CUtilTool::GetBrokerNameUseLanguage(const CBroker& b, E_GETMINFNANE_MODE mode) {
  return ChineseOrEnglish(b.m_StrBrokerCnName, b.m_StrBrokerEnName, mode);
}

CString CUtilTool::GetBrokerName(const CBrokerInfo& b) {
  const Lang l = Current();
  CString out;
  if (l == Lang::Simplified)
    out = b.m_StrName2Sc;
  else if (l == Lang::Traditional)
    out = b.m_StrName2Tc;
  else if (l == Lang::English)
    out = b.m_StrName2En;
  if (out.IsEmpty()) out = b.m_StrName1Sc;
  if (out.IsEmpty()) out = b.m_StrName1Tc;
  if (out.IsEmpty()) out = b.m_StrName1En;
  return out;
}
