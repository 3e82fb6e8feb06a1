// Web addresses by name: the table of aliases ("alias://name") read from the
// installation's urlconfig.xml, and an address split into its parts (scheme,
// host, port, path, parameters, query, fragment) that callers can change
// query parameters of and rebuild. An address that is not valid (an empty
// text, "about:blank", an unknown alias) rebuilds as "about:blank".
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "AfxString.h"

class CUrlAliasConfig {
 public:
  // The process-wide table; each call reads the installation's alias file
  // (config/urlconfig.xml) until it has been read once.
  static CUrlAliasConfig& Instance();
  // False while the file cannot be read (the next Instance() tries again).
  bool Load();
  // Empty when the name is not in the table (names compare exactly).
  CString GetUrl(const CString& StrName) const;
  void SetUrl(const CString& StrName, const CString& StrUrl);
  void Clear();
  // Empty and unread: the next Instance() reads the file again.
  void Reset();
  // The origins ("scheme://host[:port]") of the table's http(s) addresses:
  // the installation's own sites.
  std::vector<std::string> GetOrigins() const;

 private:
  mutable std::recursive_mutex m_lock;
  std::map<CString, CString> m_map;
  bool m_bLoaded = false;
};

class CWebUrl {
 public:
  CWebUrl() = default;
  explicit CWebUrl(const CString& StrText) { Parse(StrText); }
  // Splits the text; the object starts from an empty address, so nothing of
  // an earlier address stays. "alias://name" (anything after the name is
  // dropped) resolves through the table, at most kMaxAliasDepth deep.
  void Parse(const CString& StrText);
  // The rebuilt address; "about:blank" when not valid.
  CString GetUrl() const;
  bool IsValid() const { return m_bValid; }
  // Sets the first parameter of the name (a parameter whose value is empty
  // counts as missing: a second one is appended); the name and value are
  // percent-encoded. Other parameters are left alone.
  void SetParam(const CString& StrName, const CString& StrValue);
  // The value of the first query parameter of that name; empty when none.
  CString GetParam(const CString& StrName) const;
  CString GetQuery() const { return m_StrQuery; }
  // Replaces the query, or with bAppend adds the text after an "&" (none
  // when the query is empty).
  void SetQuery(const CString& StrText, BOOL bAppend);
  // "localpath" (any case) becomes the program's folder, as a file address.
  void SetHost(const CString& StrHost);
  // The path as it stands in the address ("/a/b.html").
  void SetPath(const CString& StrPath) { m_StrPath = StrPath; }

  int GetPort() const { return m_iPort; }
  int GetScheme() const { return m_iScheme; }
  const CString& GetHost() const { return m_StrHost; }
  const CString& GetPath() const { return m_StrPath; }
  const CString& GetParameters() const { return m_StrParams; }
  const CString& GetFragment() const { return m_StrFragment; }

  static constexpr int kNoScheme = 6;
  static constexpr int kMaxAliasDepth = 8;

 private:
  void ParseAt(const CString& StrText, int iDepth);
  bool m_bValid = false;
  int m_iPort = 80;
  int m_iScheme = kNoScheme;
  CString m_StrHost, m_StrPath, m_StrParams, m_StrQuery, m_StrFragment;
};

// The query with the signed-on user's codes: "orgcode" (with bDigest its
// SHA-1 digest in 40 upper-case hexadecimal digits) and "webcode", each only
// when the query has none. Without a document or sign-on service the query
// stays as it was.
CString AddOrgWebCodeParams(const CString& StrQuery, BOOL bDigest);
