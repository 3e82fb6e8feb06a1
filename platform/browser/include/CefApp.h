// Start-up and shut-down of the browser layer, shaped as the embedded-browser
// library's, over the system's web engine.
//
// The browser process is the calling program. Its render side is a plug-in
// named by CefSettings::browser_subprocess_path ("webhost.exe" loads
// webhost.so from the program folder): CefInitialize calls the plug-in's
// entry with a render command line, the plug-in hands its application to
// CefExecuteProcess, and that application's render-process handler then
// defines the native functions of every page (OnWebKitInitialized once,
// OnContextCreated once per browser, recorded and replayed into each page).
//
// Threads: every callback comes on the UI thread (the thread that runs the
// layer's message loop), never on threads of the engine. Sandbox: the
// engine's sandbox stays on; only a process running as root, where the
// engine cannot sandbox, runs without it. Plug-ins are never loaded.
//
// Native functions reach only frames whose origin is on the bridge list
// (CefSetBridgeOrigins): other frames get none, and their calls are refused
// again on the browser side by the frame's real origin.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CefBrowser.h"

class CefCommandLine : public virtual CefBaseRefCounted {
 public:
  static CefRefPtr<CefCommandLine> CreateCommandLine();
  // The browser process's command line (the program's arguments and the
  // switches the application added).
  static CefRefPtr<CefCommandLine> GetGlobalCommandLine();
  virtual void InitFromArgv(int argc, const char* const* argv) = 0;
  // "--name" and "--name=value" arguments; others are kept as arguments.
  virtual bool HasSwitch(const CefString& name) = 0;
  virtual CefString GetSwitchValue(const CefString& name) = 0;
  virtual void AppendSwitch(const CefString& name) = 0;
  virtual void AppendSwitchWithValue(const CefString& name, const CefString& value) = 0;
  // Switches in the order they were added.
  virtual std::vector<std::pair<CefString, CefString>> GetSwitches() = 0;
};

class CefBrowserProcessHandler : public virtual CefBaseRefCounted {
 public:
  virtual void OnContextInitialized() {}
};

class CefRenderProcessHandler : public virtual CefBaseRefCounted {
 public:
  virtual void OnWebKitInitialized() {}
  virtual void OnBrowserCreated(CefRefPtr<CefBrowser> browser) {}
  virtual void OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) {}
  virtual void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefRefPtr<CefV8Context> context) {}
  virtual void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                 CefRefPtr<CefV8Context> context) {}
  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, cef_process_id_t source_process,
                                        CefRefPtr<CefProcessMessage> message) {
    return false;
  }
};

class CefApp : public virtual CefBaseRefCounted {
 public:
  virtual void OnBeforeCommandLineProcessing(const CefString& process_type, CefRefPtr<CefCommandLine> command_line) {}
  virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }
  virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

struct CefMainArgs {
  CefMainArgs() = default;
  CefMainArgs(int c, char** v) : argc(c), argv(v) {}
  int argc = 0;
  char** argv = nullptr;
};

typedef enum {
  LOGSEVERITY_DEFAULT = 0,
  LOGSEVERITY_VERBOSE = 1,
  LOGSEVERITY_INFO = 2,
  LOGSEVERITY_WARNING = 3,
  LOGSEVERITY_ERROR = 4,
  LOGSEVERITY_DISABLE = 99,
} cef_log_severity_t;

struct CefSettings {
  size_t size = sizeof(CefSettings);
  int single_process = 0;
  int no_sandbox = 0;  // asked for; see the header comment
  CefString browser_subprocess_path;
  int multi_threaded_message_loop = 0;
  int persist_session_cookies = 0;
  cef_log_severity_t log_severity = LOGSEVERITY_DEFAULT;
  cef_color_t background_color = 0;
};

// With "--type=<kind>" among the arguments: a sub-process. For "renderer"
// the application becomes the process's render side; the result is 0 then
// (and for any other kind). Without the switch: -1, nothing done.
int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application, void* windows_sandbox_info);
// Starts the layer once; a second call while it runs changes nothing and
// returns false. The application's OnBeforeCommandLineProcessing adds the
// switches the engine starts with (those the engine knows: proxy, GPU,
// process model; "ppapi-" plug-in switches are dropped).
bool CefInitialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> application,
                   void* windows_sandbox_info);
// Closes every browser and stops the layer. UI thread.
void CefShutdown();
// True between CefInitialize and CefShutdown.
bool CefIsInitialized();
void CefEnableHighDPISupport();

typedef enum { TID_UI = 0, TID_IO = 1, TID_FILE = 2 } cef_thread_id_t;
// The layer runs everything on the UI thread.
bool CefCurrentlyOn(cef_thread_id_t threadId);
// Runs the task later on the UI thread.
bool CefPostTask(cef_thread_id_t threadId, std::function<void()> task);

// The origins ("scheme://host[:port]") and local folders ("file:///folder/",
// for the pages inside it) whose frames get native functions. The source is asked at each page's creation
// and at each main-frame navigation.
void CefSetBridgeOrigins(std::function<std::vector<std::string>()> source);
// "scheme://host[:port]" of an address as the engine names origins (lower
// case, default ports left out; "file://" for local files); empty when it
// has none.
std::string CefOriginOf(const std::string& url);
