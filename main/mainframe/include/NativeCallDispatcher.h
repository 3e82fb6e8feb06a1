// The bridge between embedded pages and the terminal's native functions.
// A page calls (command, content name, JSON parameters); the bridge answers
// only pages whose origin is on the allow-list of trusted https origins,
// checked on every call, and pushes scripts only to trusted pages. Posting
// functions hand a T_WebCallParam to the notify window; functions that read
// the data centre run on the notify window's thread (the bridge sends them
// there), never on the browser's.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "AfxString.h"
#include "WinDef.h"

namespace Json {
class Value;
}

// One call of a page to a native function; posted to the notify window as a
// heap copy that the receiver deletes.
struct T_WebCallParam {
  int m_iBrowserId = 0;
  std::string m_strCommand;
  std::string m_strFunction;
  std::string m_strParams;
  CString m_StrStockModelCode;
  CString m_StrDialogUrl;
  int m_iDialogWidth = 0;
  int m_iDialogHeight = 0;
  CString m_StrBrowserUrl;
  CString m_StrPageName;
  int m_iPageId = 0;
  CString m_StrPageFlag;
  CString m_StrTrendCode;
  int m_iTrendMarketId = 0;
  CString m_StrQuantitativeCode;
  CString m_StrAddedCode;
  int m_iAddedMarketId = 0;
  CString m_StrDeletedCode;
  int m_iDeletedMarketId = 0;
  int m_iUserId = 0;
  CString m_StrWebPageName;
  CString m_StrWebPageUrl;
  CString m_StrStockDecisionCode;
  int m_iNewspaperId = 0;
  CString m_StrNewspaperTitle;
  CString m_StrNewspaperUrl;
  CString m_StrNewspaperDate;
  CString m_StrClosingFunction;
  std::string m_strTradeAppParams;
  CString m_StrReloginReason;
  bool m_bShowReason = false;
};

class CNativeCallDispatcher {
 public:
  // (browser id, command, content name, parameters, result out) -> success.
  using NativeFn = std::function<bool(int, const std::string&, const std::string&, const std::string&, std::string&)>;
  // (browser id, script).
  using Feedback = std::function<void(int, const std::string&)>;
  // A page the bridge may push to: its browser id, its address and how a
  // script runs in it.
  struct T_Page {
    int iBrowserId = -1;
    std::string strAddress;
    std::function<void(const std::string&)> run;
  };

  static CNativeCallDispatcher& Instance();
  // Forgets functions, feedbacks, the notify window and the pages.
  static void ClearInstance();

  // Trusted origins ("https://host" or "https://host:port"); other schemes
  // are dropped. Empty: no page is trusted.
  void SetTrustedOrigins(const std::vector<std::string>& aOrigins);
  std::vector<std::string> GetTrustedOrigins();
  bool IsTrustedAddress(const std::string& strAddress);
  bool IsTrustedAddress(const CString& StrAddress);
  // "https://host[:port]" of an address, lower case; empty when it has none.
  static std::string OriginOf(const std::string& strAddress);

  void SetNotifyWnd(HWND hWnd, UINT uiMessage);
  HWND GetNotifyWnd();
  // Feedbacks are set only when none is set yet.
  void SetReplyFeedback(Feedback f);
  void SetCallWebFeedback(Feedback f);
  bool HasReplyFeedback();

  // bOnNotifyThread: the function runs on the notify window's thread.
  void RegisterFunction(const std::string& strCommand, const std::string& strContent, NativeFn fn,
                        bool bOnNotifyThread = false);
  void RegisterCommand(const std::string& strCommand, NativeFn fn);
  bool IsRegistered(const std::string& strCommand, const std::string& strContent);

  // A page call from a page at strPageAddress: false (and no result) for an
  // untrusted page, an unknown command or a failing function.
  bool Call(int iBrowserId, const std::string& strPageAddress, const std::string& strCommand,
            const std::string& strContent, const std::string& strParams, std::string& strResult);

  // Copies the record to the heap and posts it (wParam 0, lParam the copy);
  // false (nothing posted) without a notify window.
  bool PostToNotifyWnd(const T_WebCallParam& Param);

  void AddPage(const T_Page& Page);
  void RemovePages(int iBrowserId);
  // Runs "name(json)" in the trusted pages of a browser id (-1: all); the
  // number of pages reached.
  int CallWebFunction(const std::string& strName, const Json::Value& Arg, int iBrowserId);

  // The message by which a function reaches the notify window's thread:
  // lParam is a std::function<void()>* run there.
  static constexpr UINT kMsgRunOnNotifyThread = 0xBCE;

 private:
  struct T_Entry {
    NativeFn fn;
    bool bOnNotifyThread = false;
  };
  std::mutex m_lock;
  std::vector<std::string> m_aOrigins;
  HWND m_hNotify = nullptr;
  UINT m_uiNotifyMsg = 0;
  Feedback m_reply, m_callWeb;
  std::map<std::pair<std::string, std::string>, T_Entry> m_functions;
  std::map<std::string, NativeFn> m_commands;
  std::vector<T_Page> m_pages;
};

// Strict readers of a page's JSON parameters: each throws
// std::invalid_argument for unparsable text, a missing key or a key of
// another type (the web function then answers false).
Json::Value JsonParseOrThrow(const std::string& strText);
int JsonGetInt(const Json::Value& Value, const char* pszKey);
CString JsonGetWString(const Json::Value& Value, const char* pszKey);
bool JsonGetBool(const Json::Value& Value, const char* pszKey);
// Compact one-line JSON text.
std::string JsonCompact(const Json::Value& Value);
