// The browser's sub-process side: the render-process application that gives
// every page its native functions (six on the "external" object, declared
// by a script extension, and thirty on the window), each call becoming one
// process message to the terminal (CCefV8Handler).
#pragma once

#include <string>
#include <vector>

#include "CefApp.h"

namespace webhost {

class ClientApp : public CefApp, public CefBrowserProcessHandler, public CefRenderProcessHandler {
 public:
  // CefApp
  void OnBeforeCommandLineProcessing(const CefString& process_type, CefRefPtr<CefCommandLine> command_line) override;
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }
  // CefRenderProcessHandler
  void OnWebKitInitialized() override;
  void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override;

 private:
  IMPLEMENT_REFCOUNTING(ClientApp);
};

// The extension's name and code.
extern const char kExtensionName[];
std::string ExtensionCode();
// The window functions, in the order they are installed.
const std::vector<std::string>& WindowFunctionNames();

// The program's entry: the application handed to the layer's sub-process
// check; its result is the exit code (negative without sub-process switches).
int SubprocessMain(int argc, char** argv);

}  // namespace webhost
