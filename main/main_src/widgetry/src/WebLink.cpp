#include "WebLink.h"

#include "Shell.h"
#include "TraceLog.h"

bool IsWebLink(LPCTSTR lpszUrl) {
  if (!lpszUrl) return false;
  CString url(lpszUrl);
  url.Trim();
  for (const char16_t* scheme : {u"http://", u"https://"}) {
    const int n = static_cast<int>(std::char_traits<char16_t>::length(scheme));
    if (url.GetLength() > n && url.Left(n).CompareNoCase(scheme) == 0) return true;
  }
  return false;
}

BOOL OpenWebLink(LPCTSTR lpszUrl, int nShowCmd, bool bExtended) {
  if (!IsWebLink(lpszUrl)) {
    CTraceLog::Ptr()->TraceLog(u"link refused, not a web address: %s", lpszUrl ? lpszUrl : u"");
    return FALSE;
  }
  CString url(lpszUrl);
  url.Trim();
  if (bExtended) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = u"open";
    info.lpFile = url.GetString();
    info.nShow = nShowCmd;
    return ShellExecuteExW(&info);
  }
  return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, u"open", url.GetString(), nullptr, nullptr, nShowCmd)) > 32;
}
