#include "WebhostApp.h"

#include "CefV8Handler.h"

namespace webhost {

const char kExtensionName[] = "v8/root.external";

namespace {
const char kBlockHead[] = "var external;if (!external)    external = {};(function() {    ";
const char kBlockTail[] = "})();";

std::string ExtensionBlock(const std::string& name) {
  return kBlockHead + ("external." + name + " = function() {        native function " + name +
                       "();        return " + name + "();    };") +
         kBlockTail;
}
}  // namespace

std::string ExtensionCode() {
  std::string code;
  for (const char* name : {"TradeLogin", "OpenAccount", "Register", "HQLogin", "myRegist"}) code += ExtensionBlock(name);
  code += std::string(kBlockHead) +
          "external.ImageUrl = function(arg0) {        native function ImageUrl(arg0);        return ImageUrl(arg0);    };" +
          kBlockTail;
  return code;
}

const std::vector<std::string>& WindowFunctionNames() {
  static const std::vector<std::string> names = {
      "BrowerIdentifier", "ThirdLoginRsp", "ReLoginPC", "UserNicknameModify", "SelcetModelType",
      "NativeOpenPgf", "linkageWebTrend", "queryIndustry", "queryUserInfoByWeb", "queryuserblockInfo",
      "addUserStock", "ToLogin", "OpenOutWeb", "Register", "ErrorBack",
      "ShowWebDlg", "CloseWebDlg", "DownloadTrade", "CloseOnlineServDlg", "OnlineIme",
      "executeNative", "callNativeCallback", "ChangeChooseStockModle", "RefreshStockModleSubscribe", "OpenWebPgf",
      "ShowRightsTip", "ChangeStockDecision", "ChangeQuantitative", "ShowSubscription", "FaceImageDownload"};
  return names;
}

void ClientApp::OnBeforeCommandLineProcessing(const CefString&, CefRefPtr<CefCommandLine>) {}

void ClientApp::OnWebKitInitialized() {
  CefRegisterExtension(kExtensionName, ExtensionCode(), new CCefV8Handler());
}

void ClientApp::OnContextCreated(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefV8Context> context) {
  CefRefPtr<CefV8Value> global = context->GetGlobal();
  for (const std::string& name : WindowFunctionNames())
    global->SetValue(name, CefV8Value::CreateFunction(name, new CCefV8Handler()), V8_PROPERTY_ATTRIBUTE_NONE);
}

int SubprocessMain(int argc, char** argv) {
  CefMainArgs args(argc, argv);
  CefRefPtr<ClientApp> app = new ClientApp();
  return CefExecuteProcess(args, app.get(), nullptr);
}

}  // namespace webhost
