/*
 * Turns a page's call of a native function into a process message for the browser side. Execute
 * asks MakeMessage for the message, which gets the kinds of the arguments from V8ArgsOf and
 * converts each value accordingly. A name or an argument count that is not accepted yields no
 * message, and the page gets no error.
 */
#include "CefV8Handler.h"

#include <cstring>

#include "CefBrowser.h"

namespace {

enum class V8ArgKind { S, I, B };
// None accepts any number of arguments and sends none of them.
enum class V8Count { None, Exactly, AtLeast };

// args must not be longer than n: MakeMessage reads one argument for each kind, and the count
// check against n is what guarantees they exist.
struct T_V8Row {
  const char* name;
  V8Count count;
  int n;
  std::vector<V8ArgKind> args;
};

using K = V8ArgKind;
// clang-format off
const T_V8Row kV8Rows[] = {
  {"TradeLogin", V8Count::None, 0, {}},
  {"OpenAccount", V8Count::None, 0, {}},
  {"Register", V8Count::None, 0, {}},
  {"HQLogin", V8Count::None, 0, {}},
  {"myRegist", V8Count::None, 0, {}},
  {"queryUserInfoByWeb", V8Count::None, 0, {}},
  {"queryuserblockInfo", V8Count::None, 0, {}},
  {"ToLogin", V8Count::None, 0, {}},
  {"ErrorBack", V8Count::None, 0, {}},
  {"CloseWebDlg", V8Count::None, 0, {}},
  {"CloseOnlineServDlg", V8Count::None, 0, {}},
  {"ImageUrl", V8Count::Exactly, 1, {K::S}},
  {"ThirdLoginRsp", V8Count::Exactly, 2, {K::S, K::S}},
  {"UserNicknameModify", V8Count::Exactly, 1, {K::S}},
  {"SelcetModelType", V8Count::Exactly, 1, {K::S}},
  {"linkageWebTrend", V8Count::Exactly, 3, {K::I, K::S, K::S}},
  {"ChangeChooseStockModle", V8Count::Exactly, 2, {K::S, K::S}},
  {"ChangeStockDecision", V8Count::Exactly, 1, {K::S}},
  {"queryIndustry", V8Count::Exactly, 1, {K::S}},
  {"addUserStock", V8Count::Exactly, 3, {K::S, K::S, K::B}},
  {"OpenOutWeb", V8Count::Exactly, 1, {K::S}},
  {"ShowWebDlg", V8Count::Exactly, 3, {K::S, K::S, K::S}},
  {"ChangeQuantitative", V8Count::AtLeast, 1, {K::S}},
  {"DownloadTrade", V8Count::AtLeast, 1, {K::S}},
  {"RefreshStockModleSubscribe", V8Count::AtLeast, 2, {K::S, K::I}},
  {"OpenWebPgf", V8Count::AtLeast, 2, {K::S, K::S}},
  {"ShowRightsTip", V8Count::AtLeast, 1, {K::S}},
  {"ShowSubscription", V8Count::AtLeast, 2, {K::S, K::S}},
  {"FaceImageDownload", V8Count::AtLeast, 1, {K::S}},
  {"executeNative", V8Count::AtLeast, 1, {K::S}},
  {"callNativeCallback", V8Count::AtLeast, 1, {K::S}},
};
// clang-format on

// The argument list a call sends, or false when it sends nothing.
bool V8ArgsOf(const std::string& name, size_t count, const CefV8ValueList& a, std::vector<V8ArgKind>& out) {
  for (const T_V8Row& r : kV8Rows) {
    if (name != r.name) continue;
    if (r.count == V8Count::Exactly && count != static_cast<size_t>(r.n)) return false;
    if (r.count == V8Count::AtLeast && count < static_cast<size_t>(r.n)) return false;
    // With AtLeast, arguments beyond the listed kinds are dropped: OpenWebPgf called with three
    // sends two.
    out = r.args;
    return true;
  }
  // The argument is optional: no argument sends an empty message, one sends a string, two or more
  // send nothing.
  if (name == "ReLoginPC") {
    if (count > 1) return false;
    out.assign(count, K::S);
    return true;
  }
  if (name == "NativeOpenPgf") {
    // The count decides the meaning of the second argument: a string when there are two, a number
    // when there are three.
    if (count == 1) out = {K::S};
    else if (count == 2) out = {K::S, K::S};
    else if (count == 3) out = {K::S, K::I, K::S};
    else return false;
    return true;
  }
  if (name == "OnlineIme") {
    out.clear();
    // The one case that looks at a value's type. A first argument that is missing or no string
    // still sends the message, but without arguments.
    if (count >= 1 && a[0] && a[0]->IsString()) out = {K::S};
    return true;
  }
  return false;  // BrowerIdentifier and every other name send nothing
}

}  // namespace

CefRefPtr<CefProcessMessage> CCefV8Handler::MakeMessage(const CefString& name, const CefV8ValueList& arguments) {
  std::vector<V8ArgKind> kinds;
  if (!V8ArgsOf(name.ToString(), arguments.size(), arguments, kinds)) return nullptr;
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name);
  if (kinds.empty()) return message;
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  // The list is sized first, so each value goes to the position it had in the call.
  list->SetSize(kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    CefRefPtr<CefV8Value> v = arguments[i];
    switch (kinds[i]) {
      // A null value becomes an empty string, 0 or false, so the positions after it do not shift.
      case K::S: list->SetString(i, v ? v->GetStringValue() : CefString()); break;
      case K::I: list->SetInt(i, v ? v->GetIntValue() : 0); break;
      case K::B: list->SetBool(i, v ? v->GetBoolValue() : false); break;
    }
  }
  return message;
}

bool CCefV8Handler::Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                            CefRefPtr<CefV8Value>&, CefString&) {
  CefRefPtr<CefProcessMessage> message = MakeMessage(name, arguments);
  // false tells the engine that the call was not handled.
  if (!message) return false;
  CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
  CefRefPtr<CefBrowser> browser = context ? context->GetBrowser() : nullptr;
  // Without a current context or browser the message is dropped, yet the call still counts as
  // handled.
  if (browser) browser->SendProcessMessage(PID_BROWSER, message);
  return true;
}
