// The XMLDATA frame that most XML files of the system share, the small file
// operations that go with TinyXML, and the settings store "etcConfig.xml": a
// public file shared by all users and the user's private file, whose value
// wins; writes go to the private file only, and a private value equal to the
// public one is dropped again.
#pragma once

#include "AfxString.h"
#include "GmtTime.h"
#include "WinDef.h"
#include "XmlReader.h"

#include <tinyxml.h>

#include <string>

// Builds the frame: the declaration (1.0, utf-8, standalone yes) and the root
// "XMLDATA" with version ("1.0.0.1"), app ("qintor"), data ("qintor"),
// codetype (only when given) and readonly ("0"); null or empty arguments take
// the defaults. Returns the root element, owned by the document.
TiXmlElement* ConstructQintorAppXmlDocHeader(TiXmlDocument& doc, const char* pszData = nullptr,
                                             const char* pszVersion = nullptr, const char* pszCodeType = nullptr,
                                             const char* pszReadOnly = nullptr);

const char* GetXmlRootElement();               // "XMLDATA"
const char* GetXmlRootElementAttrApp();        // "app"
const char* GetXmlRootElementAttrAppValue();   // "qintor"
const char* GetXmlRootElementAttrVersion();    // "version"
const char* GetXmlRootElementAttrData();       // "data"
const char* GetXmlRootElementAttrCodeType();   // "codetype"
const char* GetXmlRootElementAttrReadOnly();   // "readonly"

// Reads a file through ReadXmlFile (XmlReader.h) with the default bounds:
// false for a missing file, one past the bounds (left unparsed) or a
// document TinyXML cannot read; the document is then empty.
bool LoadTiXmlDoc(TiXmlDocument& doc, const WCHAR* pszPath, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
// Writes the whole document with CR LF line ends, replacing the file in one
// step (a failed save leaves the old file); false when it cannot be written.
bool SaveTiXmlDoc(const TiXmlDocument& doc, const WCHAR* pszPath);
// Writes the text as UTF-8 without a byte-order mark; the path is UTF-8. The
// file is replaced in one step (a failed write leaves the old file); false when
// it cannot be written, for a null path or an empty text.
bool SaveXmlFile(const char* pszPath, const CString& StrXml);
// A text made safe for an XML attribute value or element content: & < > " '
// become entities, and characters XML cannot hold (controls other than tab,
// CR and LF, lone surrogates) are dropped. For XML built as text.
CString XmlEscapeString(const CString& StrText);
// The text without the characters XML cannot hold (controls other than tab, CR
// and LF, lone surrogates, U+FFFE and U+FFFF): what a file written from it
// gives back.
CString XmlHoldableText(const CString& StrText);
// An ini value of at most 259 characters; returns the number of characters.
DWORD GetPrivateProfileStringQintor(const CString& StrSection, const CString& StrKey, const CString& StrDefault,
                                    CString& StrValue, const CString& StrFilePath);
CString GetInfoAddressFilePath();  // "./config/info_address.ini"

// The first and last second of the local calendar day that holds the time, as
// GMT values; 1 on success, 0 (and the GMT day) when the time has no local form.
DWORD GetLocalDayGmtRange(CGmtTime tmTime, CGmtTime& tmStart, CGmtTime& tmEnd);

class CEtcXmlConfig {
 public:
  static CEtcXmlConfig& Instance();
  virtual ~CEtcXmlConfig();

  // The first call chooses the user and loads both files; later calls change
  // nothing. 1 when the stored user name is not empty.
  DWORD SetUserName(const CString& StrUserName);
  // Back to the state before the first SetUserName: no user, both files
  // dropped from memory (a later sign-on in the same process picks anew).
  void ForgetUser();
  DWORD Initialize();

  // 1 with the value (private first, then public) or the default; 0 when there
  // is no value and no default, or before SetUserName.
  DWORD ReadEtcConfig(const WCHAR* pszSection, const WCHAR* pszKey, const WCHAR* pszDefault, CString& StrValue);
  DWORD ReadEtcConfig(const char* pszSection, const char* pszKey, const char* pszDefault, std::string& StrValue);
  // 1 when the change is made and saved; 0 before SetUserName, for a refused
  // argument, or when the private file cannot be written (the change then
  // stays in memory for this process).
  DWORD WriteEtcConfig(const WCHAR* pszSection, const WCHAR* pszKey, const WCHAR* pszValue);
  DWORD WriteEtcConfig(const char* pszSection, const char* pszKey, const char* pszValue);

  // New arrays freed with delete[]; null for a null input or a failed conversion.
  static char* WideToMulti(const WCHAR* pszText, UINT codePage);
  static WCHAR* MultiToWide(const char* pszText, UINT codePage);

 protected:
  CEtcXmlConfig();
  CEtcXmlConfig(const CEtcXmlConfig&) = delete;
  CEtcXmlConfig& operator=(const CEtcXmlConfig&) = delete;

  static const char* ReadXmlContent(TiXmlElement* pRoot, const char* pszSection, const char* pszKey);
  const char* ReadXmlContent(const char* pszSection, const char* pszKey);
  CString GetPrivateFileName();
  CString GetPublicFileName();
  // Writes m_docPrivate; false when the file cannot be written.
  bool SavePrivate();
  // Removes the private key (and its section when it becomes empty); true
  // when something was removed.
  bool RemovePrivateKey(const char* pszSection, const char* pszKey);

  TiXmlDocument m_docPrivate;
  TiXmlDocument m_docPublic;
  CString m_StrUserName;
  TiXmlElement* m_pPrivateRoot = nullptr;
  TiXmlElement* m_pPublicRoot = nullptr;
  bool m_bUserNameSet = false;
};
