/*
 * Opens files and addresses for the two Win32-style calls, through one replaceable opener shared
 * by the whole process. ShellExecuteExW goes through ShellExecuteW, which hands the request to the
 * installed opener or, without one, to the Qt desktop services. Success travels back as a handle
 * value above 32.
 */
#include "Shell.h"

#include "LastError.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <mutex>

namespace {

std::mutex g_lock;
ShellOpener g_opener;

QString ToQt(const CString& s) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(s.GetString()), s.GetLength());
}

bool DesktopOpen(const CString& StrVerb, const CString& StrFile, const CString&, int) {
  // Verbs other than "open", such as "print", fail here and need an installed opener.
  if (StrVerb.CompareNoCase(u"open") != 0 || StrFile.IsEmpty()) return false;
  return QDesktopServices::openUrl(QUrl::fromUserInput(ToQt(StrFile)));
}

bool Open(LPCWSTR lpVerb, LPCWSTR lpFile, LPCWSTR lpParameters, int nShowCmd) {
  // The opener is copied under the lock and called outside it, so it may itself open something or
  // install another opener without a deadlock.
  ShellOpener opener;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    opener = g_opener;
  }
  const CString verb = lpVerb && *lpVerb ? CString(lpVerb) : CString(u"open");
  const CString file = lpFile ? CString(lpFile) : CString();
  const CString params = lpParameters ? CString(lpParameters) : CString();
  return opener ? opener(verb, file, params, nShowCmd) : DesktopOpen(verb, file, params, nShowCmd);
}

}  // namespace

// An empty opener brings back the desktop default.
void QtSetShellOpener(ShellOpener opener) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_opener = std::move(opener);
}

HINSTANCE ShellExecuteW(HWND, LPCWSTR lpVerb, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR, int nShowCmd) {
  if (!lpFile || !*lpFile) return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_FNF));
  const bool ok = Open(lpVerb, lpFile, lpParameters, nShowCmd);
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(ok ? 42 : SE_ERR_NOASSOC));
}

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* pExecInfo) {
  if (!pExecInfo || pExecInfo->cbSize != sizeof(SHELLEXECUTEINFOW)) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // No process handle is ever supplied, so a caller that wants to wait must check for null.
  pExecInfo->hProcess = nullptr;
  const HINSTANCE r = ShellExecuteW(pExecInfo->hwnd, pExecInfo->lpVerb, pExecInfo->lpFile, pExecInfo->lpParameters,
                                    pExecInfo->lpDirectory, pExecInfo->nShow);
  pExecInfo->hInstApp = r;
  if (reinterpret_cast<INT_PTR>(r) > 32) return TRUE;
  ::SetLastError(ERROR_FILE_NOT_FOUND);
  return FALSE;
}
