/*
 * Loads the interface language named in a setup XML file and puts its texts on menus, dialogs and
 * strings. Initialize picks a language item, LoadLanguageFile parses the file of that item, and
 * SetLanguage builds the font and fills the maps, keyed by resource id, that the Translate methods
 * search. Set marks another item, saves the setup, empties the maps and loads again. These steps
 * share m_StrLanguageFile: for a while it holds the run folder, later a full path, and while it is
 * empty the map lookups are skipped.
 */
#include "Language.h"

#include "CodePage.h"
#include "EtcXmlConfig.h"
#include "Gdi.h"
#include "Menu.h"
#include "PathFactory.h"
#include "Resources.h"
#include "TextCoding.h"
#include "UtilTool.h"
#include "WindowManager.h"

#include <cstdlib>
#include <cstring>

namespace {

const LCID KChineseLocale = 0x00020804;

std::u16string Key(const CString& s) { return std::u16string(s.GetString(), (size_t)s.GetLength()); }

// Attribute texts are UTF-8; a file written in the ANSI code page reads too.
CString Text(const char* bytes) {
  // A missing attribute and an empty one both come out as an empty string, so callers cannot tell
  // them apart.
  if (bytes == nullptr || *bytes == 0) return CString();
  if (qtsys::IsValidUtf8(bytes)) return CString(qtsys::Utf8ToWide(bytes).c_str());
  return CString(_MultiChar2Unicode(bytes, 936).c_str());
}
// Accepts a null element, which lets Initialize read Default without first checking that the
// Language element exists.
CString Attr(const TiXmlElement* e, const char* name) { return e ? Text(e->Attribute(name)) : CString(); }
long Number(const CString& s) {
  if (s.IsEmpty()) return 0;
  const std::string a = qtsys::WideToUtf8(std::u16string_view(s.GetString(), (size_t)s.GetLength()));
  // Reading stops at the first character that does not fit a decimal number: "12a" gives 12, and
  // "abc" gives 0, the same as a missing number.
  return strtol(a.c_str(), nullptr, 10);
}

TiXmlElement* LanguageElement(TiXmlDocument& doc) {
  TiXmlElement* root = doc.FirstChildElement("XMLDATA");
  return root ? root->FirstChildElement("Language") : nullptr;
}

void Insert(std::map<std::u16string, std::u16string>& map, const CString& key, const CString& value) {
  map.emplace(Key(key), Key(value));  // the first entry of a key wins
}

// Every element of the name below `e`, depth first, each before its children.
template <class F>
void EachNested(const TiXmlElement* e, const char* name, F f) {
  for (const TiXmlElement* c = e->FirstChildElement(name); c; c = c->NextSiblingElement(name)) {
    f(c);
    EachNested(c, name, f);
  }
}

CString LanguageFolderFile(const CString& folder, const CString& name) { return folder + u"\\language\\" + name; }

LONG RoundedMulDiv(LONG a, LONG b, LONG c) {
  if (c == 0) return -1;
  const long long p = (long long)a * b;
  const long long half = (c > 0 ? c : -c) / 2;
  return (LONG)((p >= 0) == (c > 0) ? (p + (p >= 0 ? half : -half)) / c : (p - (p >= 0 ? half : -half)) / c);
}

}  // namespace

CLanguage& CLanguage::GetInistance() {
  static CLanguage language;
  return language;
}

CLanguage::~CLanguage() {
  m_aMenuEntry.clear();
  m_aLanguageList.clear();
  Destroy();
}

void CLanguage::Destroy() {
  if (m_hLanguageFont) DeleteObject(m_hLanguageFont);
  // The handle is cleared so that SetLanguage and the destructor can each call this without
  // deleting a font twice.
  m_hLanguageFont = nullptr;
}

void CLanguage::SetInstanceHandle(HINSTANCE h) {
  if (h == nullptr || h == m_hResInstance) return;
  // One earlier handle is remembered, not a stack: after A, B and C in turn, restoring gives B,
  // and a second restore does nothing.
  m_hSavedInstance = m_hResInstance;
  m_hResInstance = h;
}

void CLanguage::RestnstanceHandle() {
  if (m_hSavedInstance == nullptr) return;
  m_hResInstance = m_hSavedInstance;
  m_hSavedInstance = nullptr;
}

WORD CLanguage::Initialize(HINSTANCE hInstance) {
  m_hResInstance = hInstance;
  const CString folder = CUtilTool::GetInistance().GetCurrentRunPath();
  if (!folder.IsEmpty()) m_StrLanguageFile = folder;
  m_xmlSetup.Clear();
  if (LoadTiXmlDoc(m_xmlSetup, CPathFactory::GetLanguageSetupFileName().GetString())) {
    TiXmlElement* lang = LanguageElement(m_xmlSetup);
    CString name;
    bool found = false;
    for (TiXmlElement* item = lang ? lang->FirstChildElement("LanguageItem") : nullptr; item;
         item = item->NextSiblingElement("LanguageItem")) {
      const CString selected = Attr(item, "Selected");
      if (selected.CompareNoCase(u"true") == 0 || selected.CompareNoCase(u"1") == 0) {
        name = Attr(item, "Name");
        m_CurDescription.m_StrFirst = Attr(item, "DescriptionCH");
        m_CurDescription.m_StrSecond = Attr(item, "DescriptionZH");
        found = true;
        break;
      }
    }
    // An item marked as selected but without a name counts as no choice. The item whose Id equals
    // Default is then used, and if that gives no name either, the path is emptied, which turns
    // translation off.
    if (!found || name.IsEmpty()) {
      name.Empty();
      const WORD def = (WORD)Number(Attr(lang, "Default"));
      for (TiXmlElement* item = lang ? lang->FirstChildElement("LanguageItem") : nullptr; item;
           item = item->NextSiblingElement("LanguageItem")) {
        if ((WORD)Number(Attr(item, "Id")) != def) continue;
        name = Attr(item, "Name");
        m_CurDescription.m_StrFirst = Attr(item, "DescriptionCH");
        m_CurDescription.m_StrSecond = Attr(item, "DescriptionZH");
        break;
      }
      if (name.IsEmpty()) m_StrLanguageFile.Empty();
    }
    if (!name.IsEmpty()) m_StrLanguageFile = LanguageFolderFile(m_StrLanguageFile, name);
  }
  if (!m_StrLanguageFile.IsEmpty()) LoadLanguageFile();
  return 0;
}

bool CLanguage::LoadLanguageFile() {
  m_xmlLanguage.Clear();
  // A failed load leaves the maps and the font as they were, though the parsed document has
  // already been cleared.
  if (!LoadTiXmlDoc(m_xmlLanguage, m_StrLanguageFile.GetString())) return false;
  SetLanguage();
  return true;
}

void CLanguage::SetLanguage() {
  if (m_StrLanguageFile.IsEmpty()) return;
  TiXmlElement* lang = LanguageElement(m_xmlLanguage);
  if (lang == nullptr) return;
  const CString fontName = Attr(lang, "FontName"), id = Attr(lang, "LanguageID"), size = Attr(lang, "FontSize");
  if (!id.IsEmpty()) m_iLanguageId = (int)Number(id);
  Destroy();
  if (!fontName.IsEmpty()) {
    LOGFONTW lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfCharSet = DEFAULT_CHARSET;
    // At most LF_FACESIZE - 1 characters are copied, and the zeroed structure supplies the
    // terminator.
    const int n = fontName.GetLength() < LF_FACESIZE - 1 ? fontName.GetLength() : LF_FACESIZE - 1;
    std::memcpy(lf.lfFaceName, fontName.GetString(), (size_t)n * sizeof(WCHAR));
    const long points = Number(size);
    if (points != 0) {
      HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
      const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
      if (dc) DeleteDC(dc);
      // Points become pixels, rounded to the nearest: 10 points at 96 dpi give 960, half of 72 is
      // added, and 996 / 72 is cut to 13. The minus sign asks GDI for a character height of 13
      // instead of a cell height.
      lf.lfHeight = -RoundedMulDiv((LONG)points, dpi, 72);
    }
    m_hLanguageFont = CreateFontIndirectW(&lf);
  }
  UpdateResDataToMap();
}

void CLanguage::Clear() {
  m_xmlLanguage.Clear();
  // Insert keeps the first entry of a key, so old texts would win over those of the next file if
  // the maps were not emptied before loading.
  m_mapString.clear();
  m_mapMenu.clear();
  m_mapDialog.clear();
  m_mapExternDll.clear();
}

bool CLanguage::UpdateResDataToMap() {
  if (m_StrLanguageFile.IsEmpty()) return false;
  TiXmlElement* lang = LanguageElement(m_xmlLanguage);
  TiXmlElement* res = lang ? lang->FirstChildElement("Resource") : nullptr;
  if (res == nullptr) return false;
  if (const TiXmlElement* g = res->FirstChildElement("MenuGroup")) {
    for (const TiXmlElement* m = g->FirstChildElement("Menu"); m; m = m->NextSiblingElement("Menu")) {
      // The menu's own id goes in first with an empty text, so an item below it carrying the same
      // id is ignored.
      Insert(m_mapMenu, Attr(m, "ResID"), CString());
      EachNested(m, "MenuItem", [this](const TiXmlElement* i) { Insert(m_mapMenu, Attr(i, "ResID"), Attr(i, "Content")); });
    }
  }
  if (const TiXmlElement* g = res->FirstChildElement("StringGroup"))
    EachNested(g, "String", [this](const TiXmlElement* s) { Insert(m_mapString, Attr(s, "ResID"), Attr(s, "Content")); });
  if (const TiXmlElement* g = res->FirstChildElement("DialogGroup")) {
    for (const TiXmlElement* d = g->FirstChildElement("Dialog"); d; d = d->NextSiblingElement("Dialog")) {
      const CString dialog = Attr(d, "ResID");
      Insert(m_mapDialog, dialog, CString());
      EachNested(d, "DialogItem", [&](const TiXmlElement* i) {
        const CString item = Attr(i, "ResID");
        // Control ids may repeat between dialogs, so the key joins both: item 5 of dialog 100 is
        // stored as 100_5. A dialog without an id leaves the bare item id, the form TranslateChild
        // looks for when it has no name.
        Insert(m_mapDialog, dialog.IsEmpty() ? item : dialog + u"_" + item, Attr(i, "Content"));
      });
    }
  }
  if (const TiXmlElement* g = res->FirstChildElement("ExternDllGroup")) {
    for (const TiXmlElement* d = g->FirstChildElement("ExternDll"); d; d = d->NextSiblingElement("ExternDll")) {
      const CString name = Attr(d, "Name");
      // Here the lookup runs from resource id to library: the element text is the key and the Name
      // of the enclosing ExternDll is the value.
      EachNested(d, "ResID", [&](const TiXmlElement* r) { Insert(m_mapExternDll, Text(r->GetText()), name); });
    }
  }
  return true;
}

void CLanguage::StringReplace(CString& text, const CString& from, const CString& to) { text.Replace(from, to); }

CString CLanguage::GetValdateString(CString& text) {
  if (text.IsEmpty()) return text;
  // Loaded texts spell a line break as a backslash and a letter, which becomes the real control
  // character here. The argument itself is changed as well as returned.
  StringReplace(text, u"\\r\\n", u"\r\n");
  StringReplace(text, u"\\r", u"\r");
  StringReplace(text, u"\\n", u"\n");
  StringReplace(text, u"\\t", u"\t");
  return text;
}

CString CLanguage::TranslateText(const CString& key, const CString& def) {
  if (m_StrLanguageFile.IsEmpty()) return def;
  auto it = m_mapString.find(Key(key));
  if (it != m_mapString.end()) {
    CString s(it->second.c_str(), (int)it->second.size());
    return GetValdateString(s);
  }
  static const struct {
    const char16_t* simplified;
    const char16_t* traditional;
  } KPhrases[] = {
      {u"买入价/卖出价", u"買入價/賣出價"},
      {u"买价/卖价", u"買價/賣價"},
      {u"买/卖量", u"買/賣量"},
      {u"旧密码错误", u"舊密碼錯誤"},
      {u"确认恢复系统页面，确认将丢弃您以前对该页面所做的修改！", u"確認恢復系統頁面，確認將丟棄您以前對該頁面所做的修改！"},
      {u"总成交量/额", u"總成交量/額"},
      {u"正在请求数据，请稍等.......!", u"正在請求資料，請稍等.......!"},
      {u"与(AND)", u"與(AND)"},
  };
  // The key has to begin with the phrase, not equal it. The traditional wording then replaces the
  // whole key, whatever follows the phrase, and for other language ids the caller's default is
  // returned.
  for (const auto& p : KPhrases)
    if (key.Find(p.simplified) == 0) return m_iLanguageId == 3076 ? CString(p.traditional) : def;
  return def;
}

CString CLanguage::TranslateString(UINT id) {
  if (!m_StrLanguageFile.IsEmpty()) {
    CString key;
    key.Format(u"%u", id);
    auto it = m_mapString.find(Key(key));
    if (it != m_mapString.end()) {
      CString s(it->second.c_str(), (int)it->second.size());
      return GetValdateString(s);
    }
  }
  WCHAR buffer[1024] = {};
  // With no entry in the language file the string table of m_hResInstance answers, limited to 1023
  // characters by the buffer; an id unknown there too gives an empty string.
  const int n = LoadStringW(m_hResInstance, id, buffer, 1024);
  return n > 0 ? CString(buffer, n) : CString();
}

CString CLanguage::TranslateMenuString(const CString& key, const CString& def) {
  if (m_StrLanguageFile.IsEmpty()) return def;
  auto it = m_mapMenu.find(Key(key));
  // An entry that exists with an empty text is returned empty; def stands in for a missing entry
  // alone.
  if (it == m_mapMenu.end()) return def;
  CString s(it->second.c_str(), (int)it->second.size());
  return GetValdateString(s);
}

CString CLanguage::TranslateMenuString(UINT id) {
  CString key;
  key.Format(u"%u", id);
  return TranslateMenuString(key, CString());
}

CString CLanguage::TranslateDialogString(const CString& key, const CString& def) {
  if (m_StrLanguageFile.IsEmpty()) return def;
  auto it = m_mapDialog.find(Key(key));
  if (it == m_mapDialog.end()) return def;
  CString s(it->second.c_str(), (int)it->second.size());
  return GetValdateString(s);
}

CString CLanguage::TranslateDiadlgString(UINT uItem, UINT uDialog) {
  CString key;
  key.Format(u"%u_%u", uDialog, uItem);
  return TranslateDialogString(key, CString());
}

namespace {

CString ResourceName(const WCHAR* name) {
  CString s;
  if (name == nullptr) return s;
  // Windows lets a resource name be a small integer inside the pointer. Values up to 0xFFFF are
  // such ids and must not be read as a string: 100 becomes the text "100".
  if ((uintptr_t)name > 0xFFFF)
    s = name;
  else
    s.Format(u"%u", (unsigned)(uintptr_t)name);
  return s;
}

struct DialogWalk {
  CString name;
};

BOOL CALLBACK TranslateChild(HWND hWnd, LPARAM lParam) {
  const DialogWalk& walk = *reinterpret_cast<const DialogWalk*>(lParam);
  const int id = GetDlgCtrlID(hWnd);
  // Labels often carry the id -1, and 0 is kept for the dialog title, so such windows have no key
  // of their own. Returning TRUE goes on to the next child; FALSE would end the walk.
  if (id <= 0) return TRUE;
  CString key;
  if (walk.name.IsEmpty())
    key.Format(u"%d", id);
  else
    key.Format(u"%s_%d", walk.name, id);
  auto* table = CLanguage::GetInistance().GetLanguageResDialogList();
  auto it = table->find(std::u16string(key.GetString(), (size_t)key.GetLength()));
  if (it != table->end()) {
    const CString text = CLanguage::GetInistance().TranslateDialogString(key, CString(it->second.c_str()));
    SetWindowTextW(hWnd, text.GetString());
  }
  return TRUE;
}

}  // namespace

void CLanguage::TranslateDialog(HWND hDlg, const WCHAR* pszName) {
  if (m_StrLanguageFile.IsEmpty() || hDlg == nullptr) return;
  DialogWalk walk{ResourceName(pszName)};
  // The title is stored like a control with id 0: dialog 100 has its title under 100_0.
  const CString titleKey = walk.name.IsEmpty() ? CString(u"0") : walk.name + u"_0";
  auto it = m_mapDialog.find(Key(titleKey));
  if (it != m_mapDialog.end()) SetWindowTextW(hDlg, TranslateDialogString(titleKey, CString()).GetString());
  EnumChildWindows(hDlg, &TranslateChild, reinterpret_cast<LPARAM>(&walk));
}

// ---- menus ----

int CLanguage::SetMenuString(HMENU hMenu, UINT uItem, const WCHAR* pszText, BOOL bByPosition) {
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  // MIIM_TYPE covers type and text together. Reading the type first and writing it back with the
  // new text keeps flags such as the radio mark, which would be lost if fType were left at zero.
  info.fMask = MIIM_TYPE;
  if (!GetMenuItemInfoW(hMenu, uItem, bByPosition, &info)) return 0;
  if (info.fType & (MFT_SEPARATOR | MFT_BITMAP)) return 1;  // keeps its type: nothing to write into
  CString text(pszText ? pszText : u"");
  info.fMask = MIIM_TYPE;
  info.dwTypeData = const_cast<LPWSTR>(text.GetString());
  info.cch = (UINT)text.GetLength();
  return SetMenuItemInfoW(hMenu, uItem, bByPosition, &info);
}

void CLanguage::UpdateMenuFromLanguage(HMENU hMenu, const WCHAR* pszUnused, const WCHAR* pszKey, const bool& bRecurse) {
  const int count = GetMenuItemCount(hMenu);
  const CString menuKey(pszKey ? pszKey : u"");
  int popups = 0;
  for (int i = 0; i < count; ++i) {
    HMENU sub = GetSubMenu(hMenu, i);
    const UINT id = GetMenuItemID(hMenu, i);
    if (sub == nullptr && (id == 0 || id == (UINT)-1)) continue;  // separators
    // Pop-ups have no command id, so their key is the parent key plus a count of the pop-ups at
    // that level. In menu 128 holding a pop-up, a command and a pop-up, the second pop-up is 128|1
    // although it sits at position 2, and its own first pop-up is 128|1|0.
    CString key;
    if (sub != nullptr)
      key.Format(u"%s|%d", menuKey.GetString(), popups++);
    else
      key.Format(u"%u", id);
    // Items missing from the map keep their present text. Writing goes by position, since that
    // works for pop-ups and commands alike.
    if (m_mapMenu.count(Key(key))) SetMenuString(hMenu, (UINT)i, TranslateMenuString(key, CString()).GetString(), TRUE);
    if (sub != nullptr && bRecurse) UpdateMenuFromLanguage(sub, pszUnused, key.GetString(), bRecurse);
  }
}

namespace {

// Puts the texts of `from` (the same template loaded afresh) into `to`:
// pop-ups by position at their level, commands by id anywhere in the menu.
void CopyMenuTexts(CLanguage& language, HMENU from, HMENU level, HMENU whole) {
  const int count = GetMenuItemCount(from);
  for (int i = 0; i < count; ++i) {
    WCHAR text[1024] = {};
    GetMenuStringW(from, (UINT)i, text, 1024, MF_BYPOSITION);
    HMENU sub = GetSubMenu(from, i);
    if (sub != nullptr) {
      // Once the live menu has no pop-up at this position, level is null for everything below.
      // Commands there still get their texts, as they are found by id in the whole menu.
      if (level != nullptr) {
        language.SetMenuString(level, (UINT)i, text, TRUE);
        CopyMenuTexts(language, sub, GetSubMenu(level, i), whole);
      } else {
        CopyMenuTexts(language, sub, nullptr, whole);
      }
      continue;
    }
    const UINT id = GetMenuItemID(from, i);
    if (id != 0 && id != (UINT)-1) language.SetMenuString(whole, id, text, FALSE);
  }
}

}  // namespace

void CLanguage::UpdateMenuFromResource(HMENU hMenu, const WCHAR* pszName) {
  HRSRC found = FindResourceW(m_hResInstance, pszName, RT_MENU);
  if (found == nullptr) return;
  HGLOBAL loaded = LoadResource(m_hResInstance, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return;
  HMENU fresh = QtLoadMenuTemplate(bytes, SizeofResource(m_hResInstance, found));
  if (fresh == nullptr) return;
  CopyMenuTexts(*this, fresh, hMenu, hMenu);
  // The fresh menu belongs to no window, so nothing else would free it.
  DestroyMenu(fresh);
}

void CLanguage::TranslateMenu(HMENU hMenu, const WCHAR* pszName) {
  if (hMenu == nullptr) return;
  // Without a language file the texts of the menu resource are put back, which undoes an earlier
  // translation.
  if (m_StrLanguageFile.IsEmpty()) {
    UpdateMenuFromResource(hMenu, pszName);
    return;
  }
  const CString name = ResourceName(pszName);
  UpdateMenuFromLanguage(hMenu, nullptr, name.GetString(), true);
}

void CLanguage::ListExt(HMENU hMenu) {
  TiXmlElement* lang = LanguageElement(m_xmlSetup);
  if (lang == nullptr || hMenu == nullptr) return;
  m_uiDefaultLanguageId = (UINT)Number(Attr(lang, "Default"));
  UINT command = KFirstLanguageMenuId;
  for (TiXmlElement* item = lang->FirstChildElement("LanguageItem"); item; item = item->NextSiblingElement("LanguageItem")) {
    const CString name = isHKChinese() ? Attr(item, "DescriptionZH") : Attr(item, "DescriptionCH");
    if (name.IsEmpty()) continue;
    // Numbers the items as List does, passing over those without a description; counting them too
    // would put names on the wrong entries.
    ++command;
    const int count = GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i)
      if (GetMenuItemID(hMenu, i) == command) SetMenuString(hMenu, (UINT)i, name.GetString(), TRUE);
  }
}

// ---- simplified and traditional ----

CString CLanguage::TSTransform(const CString& text, int flags) {
  // The first call asks for the size. A length of -1 includes the closing zero, so n counts it
  // too, and the result is read up to that zero. A failure in either call gives an empty string.
  const int n = LCMapStringW(KChineseLocale, (DWORD)flags, text.GetString(), -1, nullptr, 0);
  if (n <= 0) return CString();
  std::u16string buffer((size_t)n + 1, u'\0');
  if (LCMapStringW(KChineseLocale, (DWORD)flags, text.GetString(), -1, buffer.data(), n) <= 0) return CString();
  return CString(buffer.c_str());
}

CString CLanguage::ConvertTS(const CString& text, bool toSimplified) {
  return TSTransform(text, toSimplified ? LCMAP_SIMPLIFIED_CHINESE : LCMAP_TRADITIONAL_CHINESE);
}

CString CLanguage::ConvertTS(const CString& text) { return ConvertTS(text, IsChinese() != 0); }

// ---- the language list and switching ----

void CLanguage::InitLanguageList() {
  m_aLanguageList.clear();
  TiXmlElement* lang = LanguageElement(m_xmlSetup);
  for (TiXmlElement* item = lang ? lang->FirstChildElement("LanguageItem") : nullptr; item;
       item = item->NextSiblingElement("LanguageItem"))
    m_aLanguageList.emplace_back(Attr(item, "DescriptionCH"), Attr(item, "DescriptionZH"), Attr(item, "Id"));
}

CString CLanguage::GetLangeNameFromList(const int& i) const {
  if (i < 0 || i >= (int)m_aLanguageList.size()) return CString();
  return isHKChinese() ? m_aLanguageList[i].m_StrSecond : m_aLanguageList[i].m_StrFirst;
}

CString CLanguage::GetLangeIdFromList(const int& i) const {
  if (i < 0 || i >= (int)m_aLanguageList.size()) return CString();
  return m_aLanguageList[i].m_StrThird;
}

CString CLanguage::GetCurrentLanguage() const {
  return isHKChinese() ? m_CurDescription.m_StrSecond : m_CurDescription.m_StrFirst;
}

UINT CLanguage::List(HMENU hMenu) {
  m_aMenuEntry.clear();
  m_uiCheckedMenuId = KFirstLanguageMenuId;
  TiXmlElement* lang = LanguageElement(m_xmlSetup);
  if (lang == nullptr) return m_uiCheckedMenuId;
  m_uiDefaultLanguageId = (UINT)Number(Attr(lang, "Default"));
  long lastId = 0;
  for (TiXmlElement* item = lang->FirstChildElement("LanguageItem"); item; item = item->NextSiblingElement("LanguageItem")) {
    const CString name = isHKChinese() ? Attr(item, "DescriptionZH") : Attr(item, "DescriptionCH");
    if (name.IsEmpty()) continue;
    // The separator goes in while the counter still has its starting value, and so stands before
    // the first language.
    if (m_uiLastMenuId == KFirstLanguageMenuId && hMenu != nullptr) AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
    if (m_uiLastMenuId >= KLastLanguageMenuId) break;
    ++m_uiLastMenuId;
    if (hMenu != nullptr) AppendMenuW(hMenu, MF_STRING, m_uiLastMenuId, name.GetString());
    if (Number(Attr(item, "Selected")) == 1) m_uiCheckedMenuId = m_uiLastMenuId;
    const CString id = Attr(item, "Id");
    // An item without an Id takes over the id of the item before it, or 0 at the start.
    if (!id.IsEmpty()) lastId = Number(id);
    CString command, language;
    command.Format(u"%u", m_uiLastMenuId);
    language.Format(u"%ld", lastId);
    m_aMenuEntry.emplace_back(command, m_uiCheckedMenuId == m_uiLastMenuId ? CString(u"1") : CString(u"0"), language);
  }
  if (hMenu != nullptr) CheckMenuRadioItem(hMenu, KFirstLanguageMenuId, m_uiLastMenuId, m_uiCheckedMenuId, MF_BYCOMMAND);
  return m_uiCheckedMenuId;
}

CString CLanguage::SetSelectedLanguageEx(TiXmlDocument& doc, UINT id) {
  TiXmlElement* lang = LanguageElement(doc);
  if (lang == nullptr) return CString();
  m_uiDefaultLanguageId = (UINT)Number(Attr(lang, "Default"));
  CString name;
  for (TiXmlElement* item = lang->FirstChildElement("LanguageItem"); item; item = item->NextSiblingElement("LanguageItem")) {
    if ((UINT)Number(Attr(item, "Id")) == id) {
      name = Attr(item, "Name");
      // The default language is stored as not selected. On the next start Initialize finds no
      // selected item and falls back to Default, which leads to the same item.
      item->SetAttribute("Selected", id == m_uiDefaultLanguageId ? "0" : "1");
    } else {
      item->SetAttribute("Selected", "0");
    }
  }
  return name;
}

CString CLanguage::SetSelectedLanguage(TiXmlDocument& doc, const CString& display, UINT& id) {
  if (display.IsEmpty()) return CString();
  TiXmlElement* lang = LanguageElement(doc);
  if (lang == nullptr) return CString();
  CString name;
  for (TiXmlElement* item = lang->FirstChildElement("LanguageItem"); item; item = item->NextSiblingElement("LanguageItem")) {
    // Either description may be the one shown in the menu, so both are compared. The id is written
    // on a match alone, so the caller has to preset it.
    if (Attr(item, "DescriptionCH").CompareNoCase(display) == 0 || Attr(item, "DescriptionZH").CompareNoCase(display) == 0) {
      name = Attr(item, "Name");
      item->SetAttribute("Selected", "1");
      id = (UINT)Number(Attr(item, "Id"));
    } else {
      item->SetAttribute("Selected", "0");
    }
  }
  return name;
}

CString CLanguage::GetCurrentSelectedLanguage(UINT id) {
  TiXmlElement* lang = LanguageElement(m_xmlSetup);
  if (lang != nullptr) {
    // 65535 stands for the default language. If no item matches, the description held from before
    // is kept and returned.
    const UINT wanted = id == 65535 ? (UINT)(WORD)Number(Attr(lang, "Default")) : id;
    for (TiXmlElement* item = lang->FirstChildElement("LanguageItem"); item; item = item->NextSiblingElement("LanguageItem")) {
      if ((UINT)(WORD)Number(Attr(item, "Id")) != wanted) continue;
      m_CurDescription.m_StrFirst = Attr(item, "DescriptionCH");
      m_CurDescription.m_StrSecond = Attr(item, "DescriptionZH");
      break;
    }
  }
  return isHKChinese() ? m_CurDescription.m_StrSecond : m_CurDescription.m_StrFirst;
}

void CLanguage::SaveSetup() {
  const CString folder = CUtilTool::GetInistance().GetCurrentRunPath();
  // Resets the path to the run folder. Both Set methods append the language file name after this
  // call; done earlier, the name would be overwritten.
  if (!folder.IsEmpty()) m_StrLanguageFile = folder;
  SaveTiXmlDoc(m_xmlSetup, CPathFactory::GetLanguageSetupFileName().GetString());
}

void CLanguage::Set(HMENU hMenu, UINT uCommandId) {
  CString name;
  // A command at or below the first id, or beyond the last one handed out, means going back to the
  // default language.
  if (uCommandId <= KFirstLanguageMenuId || uCommandId > m_uiLastMenuId) {
    m_StrLanguageFile.Empty();
    Clear();
    m_uiCheckedMenuId = KFirstLanguageMenuId;
    name = SetSelectedLanguageEx(m_xmlSetup, m_uiDefaultLanguageId);
    if (!name.IsEmpty())
      for (CMultiString& e : m_aMenuEntry) e.m_StrSecond = u"0";
  } else {
    CMultiString* found = nullptr;
    for (CMultiString& e : m_aMenuEntry)
      if ((UINT)Number(e.m_StrFirst) == uCommandId) found = &e;
    m_uiCheckedMenuId = uCommandId;
    const UINT languageId = found ? (UINT)Number(found->m_StrThird) : 0;
    CString display;
    // With a menu the language is found by the text the user sees; without one it is looked up by
    // the id stored in m_aMenuEntry.
    if (hMenu != nullptr) {
      WCHAR text[260] = {};
      GetMenuStringW(hMenu, uCommandId, text, 260, MF_BYCOMMAND);
      display = text;
    } else {
      display = GetCurrentSelectedLanguage(languageId);
    }
    if (display.GetLength() > 259) display.Truncate(259);
    UINT id = 0;
    name = SetSelectedLanguage(m_xmlSetup, display, id);
    if (!display.IsEmpty())
      for (CMultiString& e : m_aMenuEntry) e.m_StrSecond = &e == found ? u"1" : u"0";
  }
  if (hMenu != nullptr) CheckMenuRadioItem(hMenu, KFirstLanguageMenuId, m_uiLastMenuId, uCommandId, MF_BYCOMMAND);
  SaveSetup();
  if (!name.IsEmpty()) {
    m_StrLanguageFile = LanguageFolderFile(m_StrLanguageFile, name);
    Clear();
    LoadLanguageFile();
  }
}

void CLanguage::Set(UINT uLanguageId) {
  // Selects by language id instead of by menu command, and leaves the check marks and m_aMenuEntry
  // untouched. An unknown id yields no name, so the loaded texts stay.
  const CString name = SetSelectedLanguageEx(m_xmlSetup, uLanguageId);
  SaveSetup();
  if (!name.IsEmpty()) {
    m_StrLanguageFile = LanguageFolderFile(m_StrLanguageFile, name);
    Clear();
    LoadLanguageFile();
  }
}

void CLanguage::SaveLanguageSelected() {
  CString v;
  v.Format(u"%d", m_iLanguageId);
  CEtcXmlConfig::Instance().WriteEtcConfig(u"Language", u"LanguageID", v.GetString());
}

UINT CLanguage::LoadLanguageSelected() {
  CString v;
  CEtcXmlConfig::Instance().ReadEtcConfig(u"Language", u"LanguageID", u"", v);
  return (UINT)Number(v);
}

CString LgTranslateText(const CString& key, const CString& def) { return CLanguage::GetInistance().TranslateText(key, def); }
// The text is its own key and its own fallback, so an untranslated text comes back unchanged.
CString LgTranslateTextDef(const CString& text) { return CLanguage::GetInistance().TranslateText(text, text); }
CString LgConvertTS(const CString& text) { return CLanguage::GetInistance().ConvertTS(text); }
