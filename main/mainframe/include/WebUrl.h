// Web addresses by name: the table of aliases ("alias://name") and an
// address with query parameters. The table is filled by whoever knows the
// addresses (the configuration, tests); an unknown name gives an empty address.
#pragma once

#include <map>

#include "AfxString.h"

class CUrlAliasConfig {
 public:
  // The process-wide table; each call reads the installation's alias file
  // (config/urlconfig.xml) until it has been read once.
  static CUrlAliasConfig& Instance();
  // False while the file cannot be read (the next Instance() tries again).
  bool Load();
  CString GetUrl(const CString& StrName) const;
  void SetUrl(const CString& StrName, const CString& StrUrl);
  void Clear() { m_map.clear(); }
  // Empty and unread: the next Instance() reads the file again.
  void Reset() {
    m_map.clear();
    m_bLoaded = false;
  }

 private:
  std::map<CString, CString> m_map;
  bool m_bLoaded = false;
};

class CWebUrl {
 public:
  // "alias://name" (with any query after the name) resolves through the table.
  explicit CWebUrl(const CString& StrText);
  // Replaces the parameter when present, else appends it; the value is
  // percent-encoded.
  void SetParam(const CString& StrName, const CString& StrValue);
  // Empty when the address is not valid (an unknown alias).
  CString GetUrl() const { return m_StrUrl; }
  // The text after "?" (empty without one).
  CString GetQuery() const;
  // Replaces the query, or with bAppend adds the text after an "&" (none
  // when the query is empty).
  void SetQuery(const CString& StrText, BOOL bAppend);

 private:
  CString m_StrUrl;
};

// The query with the signed-on user's codes: "orgcode" (with bDigest its
// SHA-1 digest in 40 upper-case hexadecimal digits) and "webcode", each only
// when the query has none. Without a document or sign-on service the query
// stays as it was.
CString AddOrgWebCodeParams(const CString& StrQuery, BOOL bDigest);
