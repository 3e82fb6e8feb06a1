// CWinThread and CWinApp: thread start and end, the message loop with its
// idle processing and PreTranslateMessage walk, thread message maps, the
// profile, and the Afx globals.
#include "WinApp.h"

#include "AfxInternal.h"
#include "AfxRes.h"
#include "Menu.h"
#include "Profile.h"
#include "OwnKeysWindow.h"
#include "Registry.h"

#include <vector>

using qtafxui::State;

namespace {

CWinApp* g_app = nullptr;

DWORD WINAPI ThreadEntry(LPVOID p) {
  auto* t = static_cast<CWinThread*>(p);
  State().currentThread = t;
  t->m_nThreadID = GetCurrentThreadId();
  UINT r;
  if (t->m_pfnThreadProc) r = t->m_pfnThreadProc(t->m_pThreadParams);
  else if (!t->InitInstance()) r = static_cast<UINT>(t->ExitInstance());
  else r = static_cast<UINT>(t->Run());
  AfxDeleteTempMaps();
  State().currentThread = nullptr;
  t->Delete();
  return r;
}

const AFX_MSGMAP_ENTRY* FindThreadEntry(const AFX_MSGMAP* map, UINT message) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
      if (message < 0xC000) {
        if (e->nMessage == message && e->nSig == AfxSig_thread_v_w_l) return e;
      } else if (e->nMessage == 0xC000 && e->nCode == 1 && *reinterpret_cast<const UINT*>(e->nSig) == message) {
        return e;
      }
    }
  }
  return nullptr;
}

}  // namespace

const MSG* AfxGetCurrentThreadMessage() {
  CWinThread* t = AfxGetThread();
  return t ? &t->m_msgCur : &State().msgCur;
}

// ---- CWinThread ------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pThreadParams(pParam), m_pfnThreadProc(pfnThreadProc) {}

CWinThread::~CWinThread() {
  if (m_hThread && m_hThread != ::GetCurrentThread()) ::CloseHandle(m_hThread);
  if (State().currentThread == this) State().currentThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  DWORD tid = 0;
  m_hThread = ::CreateThread(lpSecurityAttrs, nStackSize, ThreadEntry, this, dwCreateFlags | CREATE_SUSPENDED, &tid);
  if (!m_hThread) return FALSE;
  m_nThreadID = tid;
  if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(m_hThread);
  return TRUE;
}

int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
BOOL CWinThread::SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }
DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }
BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostThreadMessageW(m_nThreadID, message, wParam, lParam);
}

CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd ? m_pActiveWnd : m_pMainWnd; }

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

int CWinThread::Run() {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  MSG peek{};
  for (;;) {
    while (bIdle && !qtafxui::PeekIdle(&peek)) {
      if (!OnIdle(lIdleCount++)) bIdle = FALSE;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (qtafxui::PeekIdle(&peek));
  }
}

BOOL CWinThread::PumpMessage() {
  if (!::GetMessageW(&m_msgCur, nullptr, 0, 0)) return FALSE;
  if (m_msgCur.message != WM_KICKIDLE && !AfxPreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageW(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg->hwnd && DispatchThreadMessageEx(pMsg)) return TRUE;
  CWnd* main = AfxGetMainWnd();
  HWND mainHwnd = main ? main->m_hWnd : nullptr;
  if (CWnd::WalkPreTranslateTree(mainHwnd, pMsg)) return TRUE;
  // windows outside the main window (modeless ones) still go by it
  if (main && pMsg->hwnd) {
    CWnd* w = CWnd::FromHandle(pMsg->hwnd);
    if (w && w->GetTopLevelParent() != main) return main->PreTranslateMessage(pMsg);
  }
  return FALSE;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg) {
  const AFX_MSGMAP_ENTRY* e = FindThreadEntry(GetMessageMap(), pMsg->message);
  if (!e) return FALSE;
  (this->*e->pfn.pfnThread_v_w_l)(pMsg->wParam, pMsg->lParam);
  return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    CWnd* main = m_pMainWnd;
    if (main && main->m_hWnd && main->IsWindowVisible()) {
      AfxCallWndProc(main, main->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
      main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    return TRUE;
  }
  if (lCount == 1) AfxDeleteTempMaps();
  return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  // a mouse move to the same place, and the paint and caret-blink messages,
  // do not restart the idle work
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && pMsg->message == m_nMsgLast) return FALSE;
    m_ptCursorLast = pMsg->pt;
    m_nMsgLast = pMsg->message;
    return TRUE;
  }
  return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
  if (e) e->ReportError();
  if (pMsg && pMsg->message == WM_CREATE) return -1;
  if (pMsg && pMsg->message == WM_PAINT) ::ValidateRect(pMsg->hwnd, nullptr);
  return 0;
}

BOOL CWinThread::ProcessMessageFilter(int, LPMSG) { return FALSE; }

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

// ---- CWinApp --------------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
  ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
  ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) {
  if (lpszAppName) {
    m_appName = lpszAppName;
    m_pszAppName = m_appName.GetString();
  }
  g_app = this;
  State().currentThread = this;
  m_hThread = ::GetCurrentThread();
  m_nThreadID = ::GetCurrentThreadId();
  m_hInstance = AfxGetInstanceHandle();
  m_bAutoDelete = FALSE;
}

CWinApp::~CWinApp() {
  AfxFreeDocManager(this);
  if (g_app == this) g_app = nullptr;
  m_hThread = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

int CWinApp::Run() {
  if (!m_pMainWnd) {
    // an application without a main window ends when told to
  }
  return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
  m_registryKey = lpszRegistryKey ? lpszRegistryKey : u"";
  m_pszRegistryKey = m_registryKey.GetString();
  if (!m_pszAppName) {
    m_appName = u"quoteterm";
    m_pszAppName = m_appName.GetString();
  }
  m_profileName = m_pszAppName;
  m_pszProfileName = m_profileName.GetString();
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
  WCHAR buf[256];
  int n = ::LoadStringW(AfxGetResourceHandle(), nIDRegistryKey, buf, 256);
  SetRegistryKey(n > 0 ? buf : u"");
}

HKEY CWinApp::GetAppRegistryKey() {
  if (!m_pszRegistryKey || !m_pszProfileName) return nullptr;
  CString path = CString(u"Software\\") + m_pszRegistryKey + u"\\" + m_pszProfileName;
  HKEY key = nullptr;
  DWORD disp = 0;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, path.GetString(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disp) !=
      ERROR_SUCCESS)
    return nullptr;
  return key;
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
  HKEY app = GetAppRegistryKey();
  if (!app) return nullptr;
  HKEY key = nullptr;
  DWORD disp = 0;
  LSTATUS st = ::RegCreateKeyExW(app, lpszSection, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disp);
  ::RegCloseKey(app);
  return st == ERROR_SUCCESS ? key : nullptr;
}

namespace {
CString IniName(CWinApp* app) {
  if (app->m_pszProfileName && *app->m_pszProfileName) return app->m_pszProfileName;
  CString n = app->m_pszAppName ? app->m_pszAppName : u"quoteterm";
  return n + u".ini";
}
}  // namespace

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  if (m_pszRegistryKey) {
    HKEY key = GetSectionKey(lpszSection);
    if (!key) return static_cast<UINT>(nDefault);
    DWORD type = 0, value = 0, size = sizeof value;
    LSTATUS st = ::RegQueryValueExW(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    ::RegCloseKey(key);
    return (st == ERROR_SUCCESS && type == REG_DWORD) ? value : static_cast<UINT>(nDefault);
  }
  return ::GetPrivateProfileIntW(lpszSection, lpszEntry, nDefault, IniName(this).GetString());
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  if (m_pszRegistryKey) {
    HKEY key = GetSectionKey(lpszSection);
    if (!key) return FALSE;
    DWORD v = static_cast<DWORD>(nValue);
    LSTATUS st = ::RegSetValueExW(key, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    ::RegCloseKey(key);
    return st == ERROR_SUCCESS;
  }
  CString text;
  text.Format(u"%d", nValue);
  return ::WritePrivateProfileStringW(lpszSection, lpszEntry, text.GetString(), IniName(this).GetString());
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  CString def = lpszDefault ? lpszDefault : u"";
  if (m_pszRegistryKey) {
    HKEY key = GetSectionKey(lpszSection);
    if (!key) return def;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key, lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) {
      ::RegCloseKey(key);
      return def;
    }
    std::vector<BYTE> buf(size + sizeof(WCHAR), 0);
    ::RegQueryValueExW(key, lpszEntry, nullptr, &type, buf.data(), &size);
    ::RegCloseKey(key);
    return CString(reinterpret_cast<const WCHAR*>(buf.data()));
  }
  std::vector<WCHAR> buf(4096);
  ::GetPrivateProfileStringW(lpszSection, lpszEntry, def.GetString(), buf.data(), static_cast<DWORD>(buf.size()),
                             IniName(this).GetString());
  return CString(buf.data());
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  if (m_pszRegistryKey) {
    if (!lpszEntry) {
      HKEY app = GetAppRegistryKey();
      if (!app) return FALSE;
      LSTATUS st = ::RegDeleteTreeW(app, lpszSection);
      ::RegCloseKey(app);
      return st == ERROR_SUCCESS || st == ERROR_FILE_NOT_FOUND;
    }
    HKEY key = GetSectionKey(lpszSection);
    if (!key) return FALSE;
    LSTATUS st;
    if (!lpszValue) {
      st = ::RegDeleteValueW(key, lpszEntry);
    } else {
      size_t n = 0;
      while (lpszValue[n]) ++n;
      st = ::RegSetValueExW(key, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                            static_cast<DWORD>((n + 1) * sizeof(WCHAR)));
    }
    ::RegCloseKey(key);
    return st == ERROR_SUCCESS;
  }
  return ::WritePrivateProfileStringW(lpszSection, lpszEntry, lpszValue, IniName(this).GetString());
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
  if (!ppData || !pBytes) return FALSE;
  *ppData = nullptr;
  *pBytes = 0;
  if (!m_pszRegistryKey) {
    // the ini form keeps the bytes as letters 'A' + nibble
    CString text = GetProfileString(lpszSection, lpszEntry);
    int n = text.GetLength();
    if (n == 0 || n % 2) return FALSE;
    *pBytes = static_cast<UINT>(n / 2);
    *ppData = new BYTE[*pBytes];
    for (UINT i = 0; i < *pBytes; ++i)
      (*ppData)[i] = static_cast<BYTE>(((text[static_cast<int>(2 * i + 1)] - u'A') << 4) | (text[static_cast<int>(2 * i)] - u'A'));
    return TRUE;
  }
  HKEY key = GetSectionKey(lpszSection);
  if (!key) return FALSE;
  DWORD type = 0, size = 0;
  if (::RegQueryValueExW(key, lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY) {
    ::RegCloseKey(key);
    return FALSE;
  }
  *ppData = new BYTE[size ? size : 1];
  ::RegQueryValueExW(key, lpszEntry, nullptr, &type, *ppData, &size);
  ::RegCloseKey(key);
  *pBytes = size;
  return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
  if (!m_pszRegistryKey) {
    CString text;
    for (UINT i = 0; i < nBytes; ++i) {
      text += static_cast<WCHAR>(u'A' + (pData[i] & 0x0F));
      text += static_cast<WCHAR>(u'A' + ((pData[i] >> 4) & 0x0F));
    }
    return WriteProfileString(lpszSection, lpszEntry, text.GetString());
  }
  HKEY key = GetSectionKey(lpszSection);
  if (!key) return FALSE;
  LSTATUS st = ::RegSetValueExW(key, lpszEntry, 0, REG_BINARY, pData, nBytes);
  ::RegCloseKey(key);
  return st == ERROR_SUCCESS;
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
  return ::LoadCursorW(AfxFindResourceHandle(MAKEINTRESOURCEW(nIDResource), RT_GROUP_CURSOR), MAKEINTRESOURCEW(nIDResource));
}
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursorW(nullptr, lpszCursorName); }
HICON CWinApp::LoadIcon(UINT nIDResource) const {
  return ::LoadIconW(AfxFindResourceHandle(MAKEINTRESOURCEW(nIDResource), RT_GROUP_ICON), MAKEINTRESOURCEW(nIDResource));
}
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIconW(nullptr, lpszIconName); }

// ---- globals ------------------------------------------------------------------------------------------------------

CWinApp* AfxGetApp() { return g_app; }

CWinThread* AfxGetThread() {
  if (CWinThread* t = State().currentThread) return t;
  return nullptr;
}

CWnd* AfxGetMainWnd() {
  CWinThread* t = AfxGetThread();
  if (t) return t->GetMainWnd();
  return g_app ? g_app->GetMainWnd() : nullptr;
}

LPCTSTR AfxGetAppName() { return g_app ? g_app->m_pszAppName : nullptr; }

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (!pfnThreadProc) return nullptr;
  auto* t = new CWinThread(pfnThreadProc, pParam);
  if (!t->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    t->Delete();
    return nullptr;
  }
  t->SetThreadPriority(nPriority);
  if (!(dwCreateFlags & CREATE_SUSPENDED)) t->ResumeThread();
  return t;
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (!pThreadClass || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) return nullptr;
  auto* t = static_cast<CWinThread*>(pThreadClass->CreateObject());
  if (!t) return nullptr;
  if (!t->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    t->Delete();
    return nullptr;
  }
  t->SetThreadPriority(nPriority);
  if (!(dwCreateFlags & CREATE_SUSPENDED)) t->ResumeThread();
  return t;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete) {
  CWinThread* t = State().currentThread;
  AfxDeleteTempMaps();
  State().currentThread = nullptr;
  if (t && bDelete) t->Delete();
  ::ExitThread(nExitCode);
}

BOOL AfxPumpMessage() {
  if (CWinThread* t = AfxGetThread()) return t->PumpMessage();
  MSG& m = State().msgCur;
  if (!::GetMessageW(&m, nullptr, 0, 0)) return FALSE;
  if (m.message != WM_KICKIDLE && !AfxPreTranslateMessage(&m)) {
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
  return TRUE;
}

BOOL AfxIsIdleMessage(MSG* pMsg) {
  if (CWinThread* t = AfxGetThread()) return t->IsIdleMessage(pMsg);
  return pMsg->message != WM_PAINT && pMsg->message != 0x0118 && pMsg->message != WM_MOUSEMOVE;
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
  // a window that takes its own keys gets them untouched
  switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
      if (QtIsOwnKeysWindow(pMsg->hwnd)) return FALSE;
      break;
    default: break;
  }
  if (CWinThread* t = AfxGetThread()) return t->PreTranslateMessage(pMsg);
  return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

void AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
  if (CWinApp* app = AfxGetApp()) {
    if (hInstance) app->m_hInstance = hInstance;
    app->m_lpCmdLine = lpCmdLine;
    app->m_nCmdShow = nCmdShow;
  }
  return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
  int result = -1;
  CWinThread* thread = AfxGetThread();
  CWinApp* app = AfxGetApp();
  if (!thread) thread = app;
  if (!thread || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) return result;
  if (app && !app->InitApplication()) return result;
  if (!thread->InitInstance()) {
    if (thread->m_pMainWnd) thread->m_pMainWnd->DestroyWindow();
    return thread->ExitInstance();
  }
  return thread->Run();
}

void AfxDeleteTempMaps() {
  CWnd::DeleteTempMap();
  CDC::DeleteTempMap();
  CGdiObject::DeleteTempMap();
  CMenu::DeleteTempMap();
}
