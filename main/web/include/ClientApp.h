// The terminal's side of the embedded browser's start-up: the application
// object that starts the browser layer in the terminal's process with its
// settings and switches, names webhost as the render side, and shuts the
// layer down at exit. UI thread.
#pragma once

#include "CefApp.h"
#include "WinDef.h"

class ClientApp : public CefApp, public CefBrowserProcessHandler, public CefRenderProcessHandler {
 public:
  // The layer's sub-process check; negative in the browser process, where
  // the first call also starts the layer (later calls start nothing).
  int Init(HINSTANCE hInstance);
  // Closes every browser and stops the layer; once, after the main window.
  static void Shutdown();

  void OnBeforeCommandLineProcessing(const CefString& process_type, CefRefPtr<CefCommandLine> command_line) override;
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

  // The settings the layer is started with.
  static CefSettings MakeSettings();
  // The origins whose pages get the native functions.
  static std::vector<std::string> BridgeOrigins();

 private:
  IMPLEMENT_REFCOUNTING(ClientApp);
};

// Starts the browser once per process (a ClientApp held for the process);
// false when the layer cannot run. The windows that show pages call it.
bool EnsureBrowserStarted();
