// The shell's opening of files and addresses: ShellExecuteW and
// ShellExecuteExW hand the verb and target to the layer's opener (by
// default the desktop's handler for the address); tests put in their own.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

#include <functional>

#define SE_ERR_FNF 2
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_NOASSOC 31
#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400

typedef struct _SHELLEXECUTEINFOW {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
} SHELLEXECUTEINFOW, *LPSHELLEXECUTEINFOW;
typedef SHELLEXECUTEINFOW SHELLEXECUTEINFO;

// More than 32 on success, else an SE_ERR_ code.
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpVerb, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                        int nShowCmd);
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* pExecInfo);
#define ShellExecute ShellExecuteW
#define ShellExecuteEx ShellExecuteExW

// Gets the verb ("open" when none was given), the target, the parameters
// and the show command; true when it opened the target.
using ShellOpener =
    std::function<bool(const CString& StrVerb, const CString& StrFile, const CString& StrParameters, int nShowCmd)>;
// An empty function puts back the desktop's handler.
void QtSetShellOpener(ShellOpener opener);
