// Small services used across the terminal: names in the language in force,
// the program's folder, text conversions, the date-and-time text form, text
// files by their byte-order mark, and strings stored in files scrambled.
#pragma once

#include "AfxFile.h"
#include "AfxString.h"
#include "AfxTime.h"
#include "WinDef.h"

#include <string>

class CMerchInfo;
class CMarketInfo;
class CBreed;
class CBroker;
class CBrokerInfo;
class CListCtrl;

// Which merch name to give (any other value gives an empty name).
enum E_GETMINFNANE_MODE : int {
  EGMMDispFirst = 0,
  EGMMNameFirst = 1,
  EGMMNameOnly = 2,
  EGMMDispOnly = 3,
};

class CUtilTool {
 public:
  enum FileType { FileTypeAnsi = 0, FileTypeUnicode = 1, FileTypeUtf8 = 2 };

  static CUtilTool& GetInistance();
  virtual ~CUtilTool() = default;

  // The folder of the running program without its trailing separator.
  CString GetCurrentRunPath();
  // Between wide text and the ANSI code page.
  std::string GetCString2string(const CString& Str);
  CString Getstring2CString(const std::string& Str);
  // Bytes written with the terminating zero, or -1 (buffer untouched).
  int UnicodeToANSI(char* pszOut, const WCHAR* pszText);

  // The heading of a report column, keeping its format; texts over 259
  // characters are cut. Nothing happens for a column the header lacks.
  void SetListCtrlHeadText(CListCtrl& ListCtrl, int iColumn, const CString& StrText);

  // "2024-03-08 07:08:09" in local time, and back; the two are inverses in
  // any time zone.
  void TimeToChar(const CTime& Time, CString& StrOut);
  void CharToTime(const CString& StrText, CTime& TimeOut);

  // Paths are UTF-8.
  FileType GetTextFileType(const std::string& StrPath);
  CString GetTextDocument(const std::string& StrPath);
  bool SaveTextDocument(const std::string& StrPath, const CString& StrText);

  // A length-prefixed scrambled string at the file's position.
  bool SaveStringToFile(CFile& File, const CString& StrText);
  bool ReadStringFromFile(CFile& File, CString& StrText);
  // Obfuscation for stored files only: it hides nothing from anyone who
  // looks and must never guard a secret.
  std::string Encrypt(const std::string& StrText, WORD wKey);
  std::string Decrypt(const std::string& StrText, WORD wKey);

  CString GetMerchNameUseLanguage(const CMerchInfo& Merch, E_GETMINFNANE_MODE eMode = EGMMDispFirst);
  CString GetNameUseLanguage(const CMarketInfo& Market, E_GETMINFNANE_MODE eMode = EGMMDispFirst);
  CString GetBreedNameUseLanguage(const CBreed& Breed, E_GETMINFNANE_MODE eMode = EGMMDispFirst);
  CString GetBrokerNameUseLanguage(const CBroker& Broker, E_GETMINFNANE_MODE eMode = EGMMDispFirst);
  CString GetBrokerName(const CBrokerInfo& Broker);

  template <class... A>
  void DebugTrace(const WCHAR*, const A&...) {}

  enum : WORD { KStoredStringKey = 0x4C21 };

 private:
  CUtilTool() = default;
  CUtilTool(const CUtilTool&) = delete;
  CUtilTool& operator=(const CUtilTool&) = delete;
  void IntToChar(int iValue, CString& StrOut);
  int CharToInt(const CString& StrText, int iWidth);
};
