// The merch marks of the logged-in user: a symbol (①-⑥) or a free text per
// merch, kept in "marks.xml" of the user's private folder, applied to memory
// and file at once and told to the registered views after each change.
//
// The store follows the log-in: when the data centre's user is another than
// the one whose file was read, the next Instance() reads that user's file.
// The file is written through a temporary file; a failed write is reported.
// UI thread only.
#pragma once

#include <tinyxml.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "AfxString.h"
#include "IoViewBase.h"
#include "MerchMarkListener.h"

class CMerch;
class CMerchKey;

class CMerchMarkManager {
 public:
  static CMerchMarkManager& Instance();
  virtual ~CMerchMarkManager() = default;

  static CString MakeMarkKey(int iMarketId, const CString& StrCode);
  static bool ParseMarkKey(const CString& StrKey, int& iMarketId, CString& StrCode);

  bool QueryMarkByKey(int iMarketId, const CString& StrCode, T_MarkData& Mark) const;
  bool QueryMark(const CMerch* pMerch, T_MarkData& Mark) const;
  bool QueryMark(const CMerchKey& Key, T_MarkData& Mark) const;
  bool SetMark(int iMarketId, const CString& StrCode, const T_MarkData& Mark);
  bool SetMark(CMerch* pMerch, const T_MarkData& Mark);
  bool SetMarkType(int iMarketId, const CString& StrCode, int iKind) { return SetMark(iMarketId, StrCode, T_MarkData(iKind)); }
  bool SetMarkType(CMerch* pMerch, int iKind);
  void RemoveMark(int iMarketId, const CString& StrCode);
  void RemoveMark(CMerch* pMerch);
  const std::unordered_map<CMerch*, T_MarkData>& GetMerchMarks();
  void AddListener(CMerchMarkChangeListener* pListener);
  void RemoveListener(CMerchMarkChangeListener* pListener);

  // The file read last and the user it belongs to.
  CString GetFilePath() const { return m_StrPath; }
  CString GetUserName() const { return m_StrUser; }
  // Reads the file of the data centre's current user (also what a new log-in does).
  bool Load();
  // Gives the views' listeners their road to this store (the library does at load).
  static void InstallListenerRoad();

 private:
  CMerchMarkManager() = default;
  // The object itself, read or not.
  static CMerchMarkManager& Store();
  bool SaveFile();
  bool WriteMarkElement(const CString& StrKey, const T_MarkData& Mark, bool bSave);
  void RemoveMarkElement(const CString& StrKey, bool bSave);
  bool BuildMerchMap();
  bool UpdateMerchMap(CMerch* pMerch, const T_MarkData& Mark);
  void UpdateMerchMap(int iMarketId, const CString& StrCode, const T_MarkData& Mark);
  void NotifyListeners(int iMarketId, const CString& StrCode, const T_MarkData& Previous);

  struct T_KeyHash {
    size_t operator()(const CString& s) const { return std::hash<std::u16string>()(std::u16string(s.GetString())); }
  };
  typedef std::unordered_map<CString, T_MarkData, T_KeyHash> T_MarkMap;
  // The marks a document's root holds (the first of a key counts; unreadable ones skipped).
  static T_MarkMap ReadMarkElements(const TiXmlElement* pRoot);
  T_MarkMap m_mapKeys;
  std::unordered_map<CMerch*, T_MarkData> m_mapMerchs;
  TiXmlDocument m_Doc;
  bool m_bValid = true;
  bool m_bLoaded = false;
  std::vector<CMerchMarkChangeListener*> m_aListeners;
  CString m_StrPath;
  CString m_StrUser;
};
