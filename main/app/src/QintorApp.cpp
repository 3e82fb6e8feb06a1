/*
 * Runs the application from start to exit. InitInstance moves to the program's folder, takes the
 * instance guard, sets up language, skin and settings, makes the single document, runs the log-in
 * step and only then creates the main frame. ExitInstance undoes this in reverse: it saves the
 * settings while the document still lives, deletes the document, restarts the program if asked and
 * gives the guard back. Free functions reach the one application object, and through it the
 * document, by a file-level pointer that is null outside the object's life. Each message passes
 * the main frame's key handling before the framework's.
 */
#include "QintorApp.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <json/json.h>
#include <tinyxml.h>

#include "AbsCenterManager.h"
#include "AfxDialog.h"
#include "CloseWatch.h"
#include "CodeFile.h"
#include "CrashDump.h"
#include "DamagedConfig.h"
#include "DocTemplate.h"
#include "EtcXmlConfig.h"
#include "FloatFormat.h"
#include "FolderOps.h"
#include "RichEdit.h"
#include "FaceScheme.h"
#include "FileSystem.h"
#include "FormulaLib.h"
#include "GdiPlus.h"
#include "GuiTabWnd.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "AbsMainFrame.h"
#include "MainFrameFactory.h"
#include "MinimalMainFrame.h"
#include "NCButton.h"
#include "NewMenu.h"
#include "OptimizeServer.h"
#include "PathFactory.h"
#include "PrivateFonts.h"
#include "QintorDoc.h"
#include "SkinManager.h"
#include "SysConfig.h"
#include "TextCoding.h"
#include "WebHooks.h"
#include "WindowManager.h"

extern char** environ;

namespace {
CQintorApp* g_pQintorApp = nullptr;
bool g_bBlackSkin = false;
bool g_bChinese = true;
}  // namespace

BEGIN_MESSAGE_MAP(CQintorApp, CWinApp)
ON_COMMAND(57664, OnAppAbout)
ON_COMMAND(34812, OnResponsibility)
ON_COMMAND(57600, OnFileNew)
END_MESSAGE_MAP()

CQintorApp* GetQintorApp() { return g_pQintorApp; }

namespace {
PFN_MainFrameFactory g_pfnMainFrameFactory = nullptr;
}
// A null factory, also the initial state, makes InitInstance fall back to CMinimalMainFrame, so a
// factory has to be set before the frame is created.
void SetMainFrameFactory(PFN_MainFrameFactory pfnMake) { g_pfnMainFrameFactory = pfnMake; }
PFN_MainFrameFactory GetMainFrameFactory() { return g_pfnMainFrameFactory; }

// Null without an application object, before InitInstance has stored the document and after
// ExitInstance has deleted it, so callers test the result.
CQintorDoc* GetAppDocument() { return g_pQintorApp ? g_pQintorApp->m_pDocument : nullptr; }

CQintorApp::CQintorApp() {
  g_pQintorApp = this;
  m_aWspFileInfo.RemoveAll();
}

CQintorApp::~CQintorApp() {
  // Only the registered object clears the pointer, so destroying another instance leaves it alone.
  if (g_pQintorApp == this) g_pQintorApp = nullptr;
}

// These two flags are plain copies. InitInstance fills them from the language and the skin
// manager, and until then they read as not black and Chinese.
void SetBlackSkinFlag(bool bBlack) { g_bBlackSkin = bBlack; }
void SetChineseFlag(bool bChinese) { g_bChinese = bChinese; }
bool GetBlackSkinFlag() { return g_bBlackSkin; }
bool GetChineseFlag() { return g_bChinese; }

// Skin type 0 is reported as black and every other type as white. The empty indentation keeps the
// text on one line, for example {"language":"zh-Hans","raise":"green","skin":"black"}.
std::string GetWebThemeJson() {
  Json::Value theme;
  theme["language"] = CLanguage::GetInistance().IsChinese() ? "zh-Hans" : "zh-Hant";
  theme["raise"] = "green";
  theme["skin"] = CSkinManager::Ins().GetSkinType() == 0 ? "black" : "white";
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return Json::writeString(w, theme);
}

// The skin manager must be initialized before this runs, since all the colours come from it by
// number.
void ApplySkinMenuColors() {
  CNewMenu::SetMenuDrawMode(2);
  auto color = [](int id) {
    // Stays 0, which is black, if the skin manager writes nothing for this id.
    unsigned long clr = 0;
    E_SkinOneColor e = static_cast<E_SkinOneColor>(id);
    CSkinManager::Ins().GetOneColor(e, clr);
    return static_cast<COLORREF>(clr);
  };
  CNewMenu::SetMenuBkColor(color(25));
  CNewMenu::SetMenuBitmapBkColor(color(26));
  CNewMenu::SetMenuItemSelColor(color(27));
  CNewMenu::SetMenuBorderColor(color(28));
  CNewMenu::SetMenuItemNorTextColor(color(29));
  CNewMenu::SetMenuItemSelTextColor(color(30));
  CNewMenu::SetMenuItemDisableTextColor(color(31));
}

void RemoveFolderNoFollow(const std::string& StrFolder) {
  // With an error code the removal does not throw. A missing folder is no error, and a failed
  // removal is ignored so that the start goes on.
  std::error_code ec;
  // remove_all removes links themselves, never what they point at
  std::filesystem::remove_all(StrFolder, ec);
}

// Counts the living enablers. PreTranslateMessage hands keys to the frame's ProcessKeySpiritKey
// only while the count is above zero, so nested dialogs work and the last one to close ends it.
CKeySpiritEnabler::CKeySpiritEnabler() {
  if (g_pQintorApp) ++g_pQintorApp->m_iKeySpiritDialogs;
}
CKeySpiritEnabler::~CKeySpiritEnabler() {
  if (g_pQintorApp) --g_pQintorApp->m_iKeySpiritDialogs;
}

void ReportDamagedStartFiles() {
  const std::string config = qtsys::NativePath(u"./CONFIG");
  ReportUnwritableConfigFolder(config);
  // the remembered users are scrambled at rest: judged as they read, then scrambled again
  const CString users = CPathFactory::GetUserInfoPath();
  // The file is changed in place. A result other than 1 leaves the flag false, so a file that was
  // not unscrambled here is not scrambled below.
  const bool scrambled = CCodeFile::DeCodeFile(users, ECFTScrambledFile) == 1;
  KeepDamagedConfigFiles(
      {qtsys::NativePath(CPathFactory::GetSysConfigFilePath().GetString()), qtsys::NativePath(users.GetString())});
  // The existence test covers a users file that is no longer at its path after the damage check.
  if (scrambled && GetFileAttributesW(users.GetString()) != INVALID_FILE_ATTRIBUTES)
    CCodeFile::EnCodeFile(users, ECFTScrambledFile);
}

bool CQintorApp::SetWorkDirToModuleDir() {
  // the whole path, however long; folders that differ only in case are other folders
  std::vector<WCHAR> path(1024);
  for (;;) {
    // A result that fills the buffer may be cut short, so only a length below size minus one is
    // accepted. With 1024 places, 1022 characters pass and 1023 double the buffer, up to about a
    // million places.
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return false;
    if (n < path.size() - 1) break;
    if (path.size() >= (1u << 20)) return false;
    path.resize(path.size() * 2);
  }
  CString folder = path.data();
  // Takes the last separator of either kind, so "/opt/app/bin" is cut at 8 and gives "/opt/app".
  int cut = std::max(folder.ReverseFind(u'/'), folder.ReverseFind(u'\\'));
  if (cut < 0) return false;
  folder = folder.Left(cut);
  std::vector<WCHAR> current(1024);
  // When the buffer is too small the call returns the size it needs, otherwise the length without
  // the terminator. A failure returns 0, which ends the loop with an empty string that differs
  // from the folder.
  for (DWORD need; (need = GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data())) >= current.size();)
    current.resize(need + 1);
  if (folder.Compare(current.data()) != 0) return SetCurrentDirectoryW(folder.GetString()) != FALSE;
  return true;
}

BOOL CQintorApp::InitInstance() {
  // Comes first because the relative paths below, such as the dump folder, are resolved against
  // the working folder.
  SetWorkDirToModuleDir();
  // the installation's language first: the boxes of a refused start speak it
  CLanguage::GetInistance().Initialize(m_hInstance);
  CLanguage::GetInistance().InitLanguageList();
  switch (m_InstanceMutex.Acquire()) {
    case CInstanceMutex::AcquireResult::Taken: break;
    case CInstanceMutex::AcquireResult::HeldByAnother:
      LgMessageBoxOwner(nullptr, u"很抱歉,程序正在退出中！您也可以在任务管理器中关闭它！", u"Vanto", MB_ICONEXCLAMATION);
      return FALSE;
    case CInstanceMutex::AcquireResult::CannotWrite: {
      // a read-only installation: say so and where, not that another one is running
      const std::string why = std::strerror(errno), folder = m_InstanceMutex.GetFolder();
      std::fprintf(stderr, "quoteterm: the installation folder %s cannot be written (%s)\n", folder.c_str(), why.c_str());
      CString text;
      text.Format(u"很抱歉,程序所在的文件夹无法写入:\r\n%s\r\n请确认该文件夹可以写入后再启动程序。",
                  qtstr::FromUtf8(folder).GetString());
      LgMessageBoxOwner(nullptr, text, u"Vanto", MB_ICONEXCLAMATION);
      return FALSE;
    }
  }
  _tcheck_if_mkdir(u"dump/");
  InstallCrashDumpHandler("dump");
  RemoveFolderNoFollow("vipdata");
  // Has to run before the settings file is loaded below, so that a damaged file is dealt with
  // before its reader meets it.
  ReportDamagedStartFiles();

  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr) != Gdiplus::Ok) return FALSE;

  CSkinManager::Ins().Initialize();
  // Both flags need their sources initialized, so they follow the language and skin set-up.
  SetChineseFlag(CLanguage::GetInistance().IsChinese() != 0);
  SetBlackSkinFlag(CSkinManager::Ins().GetSkinType() == 0);
  AfxInitRichEdit2();

  CFaceScheme::SetIoViewObjects(GetIoViewTypeCount(), GetIoViewTypeTable());

  SetRegistryKey(u"Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);
  CString images = CPathFactory::GetImagePath();
  _tcheck_if_mkdir(images.GetBuffer());
  images.ReleaseBuffer();

  m_pConfig = CSysConfig::Instance();
  if (m_pConfig->Load()) {
    m_StrConfigAppName = m_pConfig->m_StrAppName;
    // The name pointer refers to the buffer of m_StrConfigAppName, so that string must stay
    // unchanged while the pointer is in use.
    m_pszAppName = m_StrConfigAppName.GetString();
  }

  m_pDocTemplate = new CMultiDocTemplate(128, RUNTIME_CLASS(CQintorDoc), RUNTIME_CLASS(CFrameWnd), nullptr);
  AddDocTemplate(m_pDocTemplate);
  ApplySkinMenuColors();
  const bool chinese = CLanguage::GetInistance().IsChinese() != 0;
  CNCButton::SetLanguageStatus(chinese);
  SetLanguageType(chinese);
  CGuiTabWnd::SetLanguageStatus(chinese);
  ApplyIoViewLanguage(chinese);
  CNewMenu::SetSelectDisableMode(GetProfileInt(u"NewMenu", u"Selection", 1));

  // the one document: made and given its new-document step here, kept by the template
  auto* doc = static_cast<CQintorDoc*>(RUNTIME_CLASS(CQintorDoc)->CreateObject());
  if (doc == nullptr || !doc->OnNewDocument()) {
    // The template does not know the document yet, so a failure deletes it here. From AddDocument
    // on, ExitInstance does the deleting.
    delete doc;
    return FALSE;
  }
  m_pDocTemplate->AddDocument(doc);
  // Must be set before the log-in step, which finds the document through GetAppDocument.
  m_pDocument = doc;

  if (!RunLoginStep()) return FALSE;

  // The log-in step has created the data centre, so everything from here on may use it and its
  // user name.
  SetIndexDataSource(m_pDocument->m_pAbsCenterManager);
  // the modified and user stores are the signed-on user's private files
  CFormulaLib::instance()->SetUserName(m_pDocument->m_pAbsCenterManager->GetUserName());
  CFormulaLib::instance()->Reload();
  m_pConfig->LoadToolBarConfig();
  m_pConfig->LoadQuoteMenu();
  m_pConfig->LoadToolBarItems(CString());
  m_pConfig->LoadOldToolBarItems();
  m_pConfig->LoadIndexGroups();
  m_pDocument->LoadSchemes();

  StartPrivateFonts();
  CFrameWnd* frame = g_pfnMainFrameFactory ? g_pfnMainFrameFactory() : new CMinimalMainFrame();
  // a frame whose creation fails has deleted itself (its last message)
  if (!frame->Create(nullptr, m_pszAppName, 0x00CF8000)) return FALSE;
  // Stored only after creation has succeeded. ExitInstance takes a null main window as a start
  // that ended early.
  m_pMainWnd = frame;
  m_pDocument->m_pAbsCenterManager->SetMainWindow(frame->GetSafeHwnd());
  COptimizeServer::Instance()->SetOwner(frame->GetSafeHwnd());
  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->UpdateWindow();
  frame->SetFocus();
  TRACE(u"main frame shown\n");
  if (CAbsMainFrame* main = GetAbsMainFrame())
    main->OnSessionStart(m_pDocument->m_pAbsCenterManager ? m_pDocument->m_pAbsCenterManager->GetUserName() : CString());
  return TRUE;
}

int CQintorApp::ExitInstance() {
  // the embedded browser goes after the main window, before the document
  if (auto exit = GetWebHooks().pfnAppExit) exit();
  // a start that ended before the main frame (a second instance, a cancelled
  // log-in) exits with 0, not with whatever the last dialog message carried
  if (m_pMainWnd == nullptr) m_msgCur.wParam = 0;
  // Saving needs the document, because Save reads its menu flag, so this stands before the
  // document is deleted.
  if (m_pConfig && m_pDocument) m_pConfig->Save();
  StopPrivateFonts();
  if (m_pDocManager) {
    CloseAllDocuments(TRUE);
    // The template lets go of the document first, so that it is not left holding a deleted one.
    if (m_pDocTemplate && m_pDocument) m_pDocTemplate->RemoveDocument(m_pDocument);
    delete m_pDocument;
    m_pDocument = nullptr;
  }
  // By now the settings are written and the document is gone, so the new process reads the saved
  // state.
  if (m_bRestart) RestartSelf();
  m_InstanceMutex.Release();
  return CWinApp::ExitInstance();
}

// On the first idle pass, walks the windows above the main one in Z order and has visible popups
// refresh their command states. Frame windows and windows without a permanent CWnd are skipped.
BOOL CQintorApp::OnIdle(LONG lCount) {
  BOOL more = CWinApp::OnIdle(lCount);
  if (lCount <= 0 && m_pMainWnd) {
    HWND main = m_pMainWnd->GetSafeHwnd();
    for (HWND h = ::GetWindow(main, GW_HWNDPREV); h; h = ::GetWindow(h, GW_HWNDPREV)) {
      CWnd* wnd = CWnd::FromHandlePermanent(h);
      if (!wnd || h == main || wnd->IsFrameWnd()) continue;
      LONG style = ::GetWindowLongW(h, GWL_STYLE);
      if ((style & WS_POPUP) && (style & WS_VISIBLE)) ::SendMessageW(h, WM_IDLEUPDATECMDUI, TRUE, 0);
    }
  }
  return more;
}

// The frame gets the first look and can swallow a message. The second call's result is not used,
// so that message still takes the normal path.
BOOL CQintorApp::PreTranslateMessage(MSG* pMsg) {
  if (m_pMainWnd)
    if (CAbsMainFrame* frame = GetAbsMainFrame(); frame && frame->TakeKeyBeforeFocus(pMsg)) return TRUE;
  if (m_bKeySpiritAllowed && m_iKeySpiritDialogs > 0 && m_pMainWnd)
    if (CAbsMainFrame* frame = GetAbsMainFrame()) frame->ProcessKeySpiritKey(pMsg);
  return CWinApp::PreTranslateMessage(pMsg);
}

bool SpawnProgramAlone(const std::string& StrPath) {
  if (StrPath.empty() || StrPath[0] != '/') return false;
  // no handle of ours reaches the new process: everything past the standard three is closed
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::error_code ec;
  std::vector<int> fds;
  // The numbers are collected first and used after the loop, because the listing itself holds a
  // descriptor that appears among them. The F_GETFD test below drops it once it is closed.
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    int fd = std::atoi(e.path().filename().c_str());
    if (fd > 2) fds.push_back(fd);
  }
  for (int fd : fds)
    if (::fcntl(fd, F_GETFD) != -1) posix_spawn_file_actions_addclose(&actions, fd);
  char* argv[] = {const_cast<char*>(StrPath.c_str()), nullptr};
  pid_t pid = 0;
  // The child inherits this process's environment. Success means only that it was started, as
  // nothing waits for it.
  int rc = posix_spawn(&pid, StrPath.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0;
}

void CQintorApp::RestartSelf() {
  // the new process must find the guard free
  m_InstanceMutex.Release();
  char path[1024] = {0};
  if (GetModuleFileNameA(nullptr, path, sizeof path) == 0) return;
  SpawnProgramAlone(path);
}
