// The language tables: every text the terminal shows is looked up here by
// its key, in the language chosen in "LanguageSetup.xml"; simplified and
// traditional conversion; the list of languages and switching between them.
// UI thread only.
#pragma once

#include "AfxString.h"
#include "MultiString.h"
#include "WinDef.h"

#include <map>
#include <string>
#include <vector>

#include <tinyxml.h>

class CLanguage {
 public:
  enum : UINT { KFirstLanguageMenuId = 2519, KLastLanguageMenuId = 2569 };

  static CLanguage& GetInistance();
  virtual ~CLanguage();

  // Selects and loads the language at start-up; always 0.
  WORD Initialize(HINSTANCE hInstance);
  void SetInstanceHandle(HINSTANCE h);
  void RestnstanceHandle();
  bool IsValid() const { return m_hResInstance != nullptr; }

  int IsChinese() const { return m_iLanguageId == 2052; }
  int isHKChinese() const { return m_iLanguageId == 3076; }
  int isEnglish() const { return m_iLanguageId == 1033; }
  HFONT GetLanguageFont() const { return m_hLanguageFont; }
  std::map<std::u16string, std::u16string>* GetLanguageResDialogList() { return &m_mapDialog; }

  // The text of the key in the language in force, else the default.
  CString TranslateText(const CString& StrKey, const CString& StrDefault);
  CString TranslateString(UINT uId);
  CString TranslateTextEx(const CString&, const CString&) { return CString(); }
  CString TranslateMenuString(const CString& StrKey, const CString& StrDefault);
  CString TranslateMenuString(UINT uId);
  CString TranslateDialogString(const CString& StrKey, const CString& StrDefault);
  // The key puts the dialog first: "<uDialog>_<uItem>".
  CString TranslateDiadlgString(UINT uItem, UINT uDialog);
  CString GetDescription(HMENU, UINT) { return CString(); }
  // The dialog's title and every window below it, by "<name>_<id>".
  void TranslateDialog(HWND hDlg, const WCHAR* pszName);
  // The whole menu loaded from the named menu resource: command items by
  // their id, pop-ups by "<menu key>|<pop-up index>"; without a language in
  // use, the resource's own texts are put back.
  void TranslateMenu(HMENU hMenu, const WCHAR* pszName);
  void UpdateMenuFromLanguage(HMENU hMenu, const WCHAR* pszUnused, const WCHAR* pszKey, const bool& bRecurse);
  // The item keeps its type; the result of the item write.
  int SetMenuString(HMENU hMenu, UINT uItem, const WCHAR* pszText, BOOL bByPosition);
  // Relabels the language commands List put into the menu.
  void ListExt(HMENU hMenu);

  // Simplified <-> traditional characters.
  CString TSTransform(const CString& StrText, int iMapFlags);
  CString ConvertTS(const CString& StrText, bool bToSimplified);
  // To simplified under simplified Chinese, else to traditional.
  CString ConvertTS(const CString& StrText);

  void Clear();
  bool UpdateResDataToMap();

  // The language list and switching.
  void InitLanguageList();
  int GetLanguageListCount() const { return (int)m_aLanguageList.size(); }
  CString GetLangeNameFromList(const int& iIndex) const;
  CString GetLangeIdFromList(const int& iIndex) const;
  CString GetCurrentLanguage() const;
  // Numbers the languages (commands 2520 and up); returns the checked command.
  UINT List(HMENU hMenu);
  void Set(HMENU hMenu, UINT uCommandId);
  void Set(UINT uLanguageId);
  void SaveLanguageSelected();
  UINT LoadLanguageSelected();

  int m_iLanguageId = -1;
  UINT m_uiCheckedMenuId = KFirstLanguageMenuId;
  UINT m_uiDefaultLanguageId = 0;
  UINT m_uiLastMenuId = KFirstLanguageMenuId;
  HFONT m_hLanguageFont = nullptr;
  CString m_StrLanguageFile;
  HINSTANCE m_hResInstance = nullptr;
  HINSTANCE m_hSavedInstance = nullptr;
  TiXmlDocument m_xmlSetup;
  TiXmlDocument m_xmlLanguage;
  std::map<std::u16string, std::u16string> m_mapString;
  std::map<std::u16string, std::u16string> m_mapMenu;
  std::map<std::u16string, std::u16string> m_mapDialog;
  std::map<std::u16string, std::u16string> m_mapExternDll;
  std::vector<CMultiString> m_aMenuEntry;
  CMultiString m_CurDescription;
  std::vector<CMultiString> m_aLanguageList;

 private:
  CLanguage() = default;
  CLanguage(const CLanguage&) = delete;
  CLanguage& operator=(const CLanguage&) = delete;

  void SetLanguage();
  void Destroy();
  bool LoadLanguageFile();
  CString GetCurrentSelectedLanguage(UINT uLanguageId);
  CString SetSelectedLanguage(TiXmlDocument& doc, const CString& StrName, UINT& uLanguageId);
  CString SetSelectedLanguageEx(TiXmlDocument& doc, UINT uLanguageId);
  void SaveSetup();
  static CString GetValdateString(CString& StrText);
  void UpdateMenuFromResource(HMENU hMenu, const WCHAR* pszName);
  static void StringReplace(CString& StrText, const CString& StrFrom, const CString& StrTo);
};

CString LgTranslateText(const CString& StrKey, const CString& StrDefault);
CString LgTranslateTextDef(const CString& StrText);
CString LgConvertTS(const CString& StrText);
