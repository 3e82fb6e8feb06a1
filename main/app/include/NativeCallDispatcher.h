// The bridge between embedded pages and the terminal's native functions.
// A page calls (command, content name, JSON parameters); the bridge answers
// only pages whose origin is on the allow-list (the configured https
// origins, the sites of the installation's alias table, local pages),
// checked on every call, and pushes scripts only to trusted pages.
//
// Requests arrive as {"id", "payload": {"command", "content", "params"}}
// (HandleNativeCall); the answer runs in the calling page as
// executeJSCallback('<reply>'), and calls into pages as executeJS('<call>'),
// both texts UTF-8 JSON written as single-quoted script strings. Posting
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

// Owner-bound handlers and feedbacks, as windows register them.
namespace zelk_delegate {
class CDelegateBase {
 public:
  explicit CDelegateBase(void* pOwner) : m_pOwner(pOwner) {}
  virtual ~CDelegateBase() = default;
  virtual bool Invoke(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                      const std::string& strParams, std::string& strFeedback) {
    return true;
  }
  void* GetOwner() const { return m_pOwner; }

 protected:
  void* m_pOwner;
  int m_iReserved = 0;
};
class IFnName {
 public:
  virtual ~IFnName() = default;
  virtual std::string GetCommandName() const = 0;
  virtual std::string GetContentName() const = 0;
};
template <class TOwner>
class CObjDelegate : public CDelegateBase, public IFnName {
 public:
  using Fn = bool (TOwner::*)(int, const std::string&, const std::string&, const std::string&, std::string&);
  CObjDelegate(TOwner* pOwner, Fn fn, std::string strCommand, std::string strContent)
      : CDelegateBase(pOwner), m_fn(fn), m_strCommand(std::move(strCommand)), m_strContent(std::move(strContent)) {}
  bool Invoke(int iBrowserId, const std::string& strCommand, const std::string& strContent, const std::string& strParams,
              std::string& strFeedback) override {
    return (static_cast<TOwner*>(m_pOwner)->*m_fn)(iBrowserId, strCommand, strContent, strParams, strFeedback);
  }
  std::string GetCommandName() const override { return m_strCommand; }
  std::string GetContentName() const override { return m_strContent; }

 private:
  Fn m_fn;
  std::string m_strCommand, m_strContent;
};
}  // namespace zelk_delegate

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
    // When set, the page's current address (strAddress is then not used).
    std::function<std::string()> address;
  };

  static CNativeCallDispatcher& Instance();
  // Forgets functions, feedbacks, the notify window and the pages.
  static void ClearInstance();
  void Clear() { ClearInstance(); }

  // A page's request from the browser with that id, whose page is at
  // strPageAddress. Untrusted pages and unreadable texts get no answer; a
  // request whose id is readable is always answered (code -1 on failure).
  void HandleNativeCall(const std::string& strRequest, int iBrowserId, const std::string& strPageAddress);
  // The request's parts; false (with the reason) when the text is not a
  // request. strId is empty when the id is missing or no text.
  static bool ParseRequest(const std::string& strRequest, std::string& strId, std::string& strCommand,
                           std::string& strContent, std::string& strParams, std::string& strError);
  static std::string BuildReply(const std::string& strId, const std::string& strMessage, const std::string& strData,
                                int iBrowserId);
  // executeJSCallback('<text>') with the text written as a single-quoted
  // script string.
  static std::string MakeCallbackScript(const std::string& strReply);
  // The text as the content of a single-quoted script string.
  static std::string QuoteForScript(const std::string& strText);
  // Replaces every occurrence, searching on after each inserted text.
  static void ReplaceAll(std::string& strText, const std::string& strOld, const std::string& strNew);
  // The current UTC time as year month day hour minute second milliseconds,
  // decimal numbers without leading zeros.
  static std::string NewCallId();
  // Runs the script in the page of that browser id; nothing for -1.
  void RunInBrowser(int iBrowserId, const std::string& strScript);

  // Owner-bound registration: a second registration of the same names by
  // the same owner adds nothing; another owner's takes the names over. An
  // owner's functions go with it (RemoveOwner).
  template <class TOwner, class TFn>
  void AddCommandDelegate(const std::string& strCommand, TOwner* pOwner, TFn fn) {
    if (!pOwner || !fn || strCommand.empty() || IsOwnedBy(strCommand, nullptr, pOwner)) return;
    RegisterCommand(
        strCommand,
        [pOwner, fn](int id, const std::string& c, const std::string& n, const std::string& p, std::string& out) {
          return (pOwner->*fn)(id, c, n, p, out);
        },
        pOwner);
  }
  template <class TOwner, class TFn>
  void AddContentDelegate(const std::string& strCommand, const std::string& strContent, TOwner* pOwner, TFn fn,
                          bool bOnNotifyThread = false) {
    if (!pOwner || !fn || strCommand.empty() || strContent.empty() || IsOwnedBy(strCommand, &strContent, pOwner))
      return;
    RegisterFunction(
        strCommand, strContent,
        [pOwner, fn](int id, const std::string& c, const std::string& n, const std::string& p, std::string& out) {
          return (pOwner->*fn)(id, c, n, p, out);
        },
        bOnNotifyThread, pOwner);
  }
  template <class TOwner>
  void SetReplyFeedback(TOwner* pOwner, void (TOwner::*fn)(int, const std::string&)) {
    if (pOwner && fn) SetReplyFeedback([pOwner, fn](int id, const std::string& s) { (pOwner->*fn)(id, s); });
  }
  template <class TOwner>
  void SetCallFeedback(TOwner* pOwner, void (TOwner::*fn)(int, const std::string&)) {
    if (pOwner && fn) SetCallWebFeedback([pOwner, fn](int id, const std::string& s) { (pOwner->*fn)(id, s); });
  }
  bool HasCommand(const std::string& strCommand);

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

  // bOnNotifyThread: the function runs on the notify window's thread;
  // pOwner: the object whose function it is (RemoveOwner).
  void RegisterFunction(const std::string& strCommand, const std::string& strContent, NativeFn fn,
                        bool bOnNotifyThread = false, const void* pOwner = nullptr);
  void RegisterCommand(const std::string& strCommand, NativeFn fn, const void* pOwner = nullptr);
  bool IsRegistered(const std::string& strCommand, const std::string& strContent);
  // Whether the command's function (pContent null) or the content's is that owner's.
  bool IsOwnedBy(const std::string& strCommand, const std::string* pContent, const void* pOwner);
  // Forgets every function of that owner (an object that goes takes its functions along).
  void RemoveOwner(const void* pOwner);

  // A page call from a page at strPageAddress: false (and no result) for an
  // untrusted page, an unknown command or a failing function. A content
  // that has no function goes to the command's own function.
  bool Call(int iBrowserId, const std::string& strPageAddress, const std::string& strCommand,
            const std::string& strContent, const std::string& strParams, std::string& strResult);

  // Copies the record to the heap and posts it (wParam 0, lParam the copy);
  // false (nothing posted) without a notify window.
  bool PostToNotifyWnd(const T_WebCallParam& Param);

  void AddPage(const T_Page& Page);
  void RemovePages(int iBrowserId);
  // Runs executeJS('{"id":{"id":<call id>},"payload":{"name":..,"params":..}}')
  // in the trusted pages of a browser id (-1: all); the number of pages
  // reached.
  int CallWebFunction(const std::string& strName, const Json::Value& Arg, int iBrowserId);

  // The message by which a function reaches the notify window's thread:
  // lParam is a std::function<void()>* run there.
  static constexpr UINT kMsgRunOnNotifyThread = 0xBCE;
  // Longer requests are dropped unread.
  static constexpr size_t kMaxRequestBytes = 1 << 20;

 private:
  struct T_Entry {
    NativeFn fn;
    bool bOnNotifyThread = false;
    const void* pOwner = nullptr;
  };
  std::mutex m_lock;
  std::vector<std::string> m_aOrigins;
  HWND m_hNotify = nullptr;
  UINT m_uiNotifyMsg = 0;
  Feedback m_reply, m_callWeb;
  std::map<std::pair<std::string, std::string>, T_Entry> m_functions;
  std::map<std::string, T_Entry> m_commands;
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
