#include "ClientApp.h"

#include "Library.h"
#include "NativeCallDispatcher.h"
#include "WebUrl.h"

namespace {
bool g_bStarted = false;
}

CefSettings ClientApp::MakeSettings() {
  CefSettings s;
  s.single_process = 0;
  // the sandbox stays on (the layer leaves it only where the engine cannot
  // sandbox: a process of the super-user)
  s.no_sandbox = 0;
  s.browser_subprocess_path = "webhost.exe";
  s.multi_threaded_message_loop = 1;
  s.persist_session_cookies = 1;
  s.log_severity = LOGSEVERITY_DISABLE;
  s.background_color = 0xFF232228;
  return s;
}

std::vector<std::string> ClientApp::BridgeOrigins() {
  // what the dispatcher answers: its origins, the sites of the alias table it
  // trusts (https, plain http on loopback) and the pages of the program folder
  CNativeCallDispatcher& d = CNativeCallDispatcher::Instance();
  std::vector<std::string> origins = d.GetTrustedOrigins();
  for (const std::string& o : CUrlAliasConfig::Instance().GetOrigins())
    if (std::find(origins.begin(), origins.end(), o) == origins.end() && d.IsTrustedAddress(o + "/"))
      origins.push_back(o);
  if (const std::string folder = qtsys::ProgramFolder(); !folder.empty()) origins.push_back("file://" + folder + "/");
  return origins;
}

int ClientApp::Init(HINSTANCE) {
  CefEnableHighDPISupport();
  static char arg0[] = "quoteterm";
  static char* argv[] = {arg0, nullptr};
  CefMainArgs args(1, argv);
  const int code = CefExecuteProcess(args, this, nullptr);
  if (code >= 0) return code;
  if (!g_bStarted) {
    CefSetBridgeOrigins(&ClientApp::BridgeOrigins);
    g_bStarted = CefInitialize(args, MakeSettings(), this, nullptr) || CefIsInitialized();
  }
  return code;
}

void ClientApp::Shutdown() {
  if (!g_bStarted) return;
  CefShutdown();
  CefSetBridgeOrigins(nullptr);
  g_bStarted = false;
}

void ClientApp::OnBeforeCommandLineProcessing(const CefString&, CefRefPtr<CefCommandLine> command_line) {
  // no plug-in is loaded: the plug-in switches are not added
  command_line->AppendSwitch("no-proxy-server");
  command_line->AppendSwitch("process-per-site");
  command_line->AppendSwitch("disable-gpu");
  command_line->AppendSwitch("disable-gpu-compositing");
}

bool EnsureBrowserStarted() {
  if (!g_bStarted) {
    static CefRefPtr<ClientApp> s_app = new ClientApp();
    s_app->Init(nullptr);
  }
  return g_bStarted;
}
