// The class library's threads and application: CWinThread (worker threads
// with a function, user-interface threads with their own message loop,
// thread message maps), CWinApp (the one application object: InitInstance,
// Run, OnIdle, ExitInstance, the profile), the message pump with its
// PreTranslateMessage walk (the thread object first, then the message's
// window and each ancestor up to the main window), and AfxGetApp,
// AfxGetMainWnd, AfxGetThread, AfxBeginThread, AfxEndThread.
#pragma once

#include "Wnd.h"

#ifndef AFX_CDECL
#define AFX_CDECL
#endif
typedef UINT (*AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

 public:
  CWinThread();
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
  ~CWinThread() override;

  // Starts the thread (suspended with CREATE_SUSPENDED).
  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

  CWnd* m_pMainWnd = nullptr;
  CWnd* m_pActiveWnd = nullptr;
  BOOL m_bAutoDelete = TRUE;
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  operator HANDLE() const { return m_hThread; }

  int GetThreadPriority();
  BOOL SetThreadPriority(int nPriority);
  DWORD SuspendThread();
  DWORD ResumeThread();
  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

  virtual CWnd* GetMainWnd();
  virtual BOOL InitInstance();
  // The message loop: idle processing while the queue is empty, then
  // PumpMessage until WM_QUIT; returns ExitInstance's result.
  virtual int Run();
  // The thread object's look at a message before it is translated and
  // dispatched: thread messages go to the thread's message map, window
  // messages to PreTranslateMessage of the window and its ancestors (up to
  // the main window), then to the main window for windows outside it. TRUE
  // swallows the message.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL PumpMessage();
  // lCount 0 updates the command user interface of the main window; 1 frees
  // the temporary window, DC and GDI objects. TRUE asks for more idle calls.
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL IsIdleMessage(MSG* pMsg);
  virtual int ExitInstance();
  virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
  virtual BOOL ProcessMessageFilter(int code, LPMSG lpMsg);
  virtual void Delete();
  BOOL DispatchThreadMessageEx(MSG* pMsg);

  MSG m_msgCur{};
  LPVOID m_pThreadParams = nullptr;
  AFX_THREADPROC m_pfnThreadProc = nullptr;
  POINT m_ptCursorLast{0, 0};
  UINT m_nMsgLast = 0;

  DECLARE_MESSAGE_MAP()
};

class CDocManager;
class CDocTemplate;
class CDocument;

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

 public:
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;

  LPCTSTR m_pszAppName = nullptr;
  HINSTANCE m_hInstance = nullptr;
  HINSTANCE m_hLangResourceDLL = nullptr;
  LPTSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  LPCTSTR m_pszExeName = nullptr;
  LPCTSTR m_pszHelpFilePath = nullptr;
  LPCTSTR m_pszProfileName = nullptr;
  LPCTSTR m_pszRegistryKey = nullptr;

  virtual BOOL InitApplication();
  BOOL InitInstance() override;
  int ExitInstance() override;
  int Run() override;
  BOOL OnIdle(LONG lCount) override;

  // The profile: under HKEY_CURRENT_USER\Software\<registry key>\<application>
  // after SetRegistryKey, else in the ini file m_pszProfileName.
  void SetRegistryKey(LPCTSTR lpszRegistryKey);
  void SetRegistryKey(UINT nIDRegistryKey);
  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
  CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
  BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
  BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
  BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
  HKEY GetAppRegistryKey();
  HKEY GetSectionKey(LPCTSTR lpszSection);

  // ---- documents (DocManager.cpp): the templates belong to the application
  void AddDocTemplate(CDocTemplate* pTemplate);
  POSITION GetFirstDocTemplatePosition() const;
  CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
  // The open document of the file, else the best template opens it; null
  // when none can.
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
  // The recent-file list ("Recent File List" in the profile, "File1"...):
  // most recent first, at most nMaxMRU entries (4 by default).
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  void SaveStdProfileSettings();
  virtual void AddToRecentFileList(LPCTSTR lpszPathName);
  int GetRecentFileCount() const;
  CString GetRecentFile(int nIndex) const;
  virtual BOOL SaveAllModified();
  virtual void CloseAllDocuments(BOOL bEndSession);
  int GetOpenDocumentCount();
  afx_msg void OnFileNew();
  afx_msg BOOL OnOpenRecentFile(UINT nID);
  afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
  afx_msg void OnAppExit();
  CDocManager* m_pDocManager = nullptr;

  HCURSOR LoadCursor(UINT nIDResource) const;
  HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
  HICON LoadIcon(UINT nIDResource) const;
  HICON LoadStandardIcon(LPCTSTR lpszIconName) const;

  DECLARE_MESSAGE_MAP()

 private:
  CString m_appName, m_profileName, m_registryKey;
};

CWinApp* AfxGetApp();
// Deletes the application's document templates (its destructor).
void AfxFreeDocManager(CWinApp* pApp);
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
// A worker thread running pfnThreadProc(pParam), or a user-interface thread
// of a CWinThread class (InitInstance, then Run).
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
[[noreturn]] void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
// The calling thread's pump step and idle test (the modal loops use them).
BOOL AfxPumpMessage();
BOOL AfxIsIdleMessage(MSG* pMsg);
BOOL AfxPreTranslateMessage(MSG* pMsg);
void AfxPostQuitMessage(int nExitCode);
// The program's start: the application object's InitApplication,
// InitInstance, Run.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// Frees the temporary CWnd, CDC and CGdiObject objects of the thread.
void AfxDeleteTempMaps();
