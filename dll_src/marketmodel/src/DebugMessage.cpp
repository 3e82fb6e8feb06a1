/*
 * Writes debug messages and elapsed times to an HTML page, Debug.html. The first message opens the
 * page and writes its head; later ones append a stamped line, and the footer is written on release
 * or when the single instance is destroyed. The timer objects report through that same instance.
 */
#include "DebugMessage.h"

#include "AfxTime.h"
#include "Library.h"
#include "TextCoding.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Texts written into the page must not make markup of their own.
CString EscapeHtml(const CString& s) {
  CString out;
  for (int i = 0; i < s.GetLength(); ++i) {
    const WCHAR c = s[i];
    switch (c) {
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'&': out += u"&amp;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&#39;"; break;
      default: out.AppendChar(c);
    }
  }
  return out;
}

// The page's text goes out in code page 936, whatever the system's locale.
std::string Ansi(const CString& s) { return _Unicode2MultiChar(s.GetString(), 936); }

struct tm LocalNow() {
  struct tm t = {};
  const time_t now = time(nullptr);
  localtime_r(&now, &t);
  return t;
}

CString TimeParagraph(const WCHAR* label) {
  const struct tm t = LocalNow();
  CString s;
  // struct tm counts years from 1900 and months from 0, hence the two additions.
  s.Format(u"<p align=\"center\">%s%d年%d月%d日   %d时%d分%d秒 <br></p>", label, t.tm_year + 1900, t.tm_mon + 1,
           t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return s;
}

CString ProgramFolder() {
  WCHAR path[1024] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, 1024);
  CString p(path, (int)n);
  // Cuts at the last separator of either kind and keeps it, so a file name can be appended
  // directly: "/opt/app/run" gives "/opt/app/". Without a separator the result is empty.
  int cut = p.ReverseFind(u'/');
  const int back = p.ReverseFind(u'\\');
  if (back > cut) cut = back;
  return cut < 0 ? CString() : p.Left(cut + 1);
}

CString UserName() {
  // The account database comes first, then the USER variable, then a fixed word, so the result is
  // not empty for want of a name.
  if (const struct passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_name && *pw->pw_name)
    return _A2W(pw->pw_name);
  if (const char* u = getenv("USER"); u != nullptr && *u) return _A2W(u);
  return u"user";
}

}  // namespace

CDebugMessage* CDebugMessage::Inistance() {
  static CDebugMessage instance;
  return &instance;
}

CDebugMessage::~CDebugMessage() {
  if (m_bFileOpen) ReleaseDebugFile();
}

void CDebugMessage::CreateDebugFile() {
  if (m_bFileOpen) return;
  const CString start = TimeParagraph(u"调试开始时间：");
  // A folder set by the caller must end with a separator, since the file name is joined on as is.
  const CString folder = m_StrFolder.IsEmpty() ? ProgramFolder() : m_StrFolder;
  // Closing a stream that is not open sets its fail bit, so the state is cleared before opening.
  m_fileOut.close();
  m_fileOut.clear();
  // Truncation means that a page opened again starts over, without its earlier messages.
  m_fileOut.open(_UnicodeToUtf8((folder + u"Debug.html").GetString()), std::ios::out | std::ios::trunc | std::ios::binary);
  if (!m_fileOut.is_open()) return;  // not started: the next message tries again
  m_fileOut << Ansi(u"<html><body><font face=\"Tahoma\" size=\"3\">") << Ansi(u"<p align=\"center\"> 调试信息输出文件<br></p>")
            << Ansi(start) << "\n";
  m_fileOut.flush();
  m_bFileOpen = 1;
}

void CDebugMessage::InfoMessage(const CString& msg) {
  if (!m_bFileOpen) CreateDebugFile();
  // With no file to write to, the message is dropped.
  if (!m_bFileOpen) return;
  const struct tm t = LocalNow();
  CString stamp, line;
  stamp.Format(u"%d-%d-%d %d:%d:%d ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  line.Format(u"提示信息: %s<br>", EscapeHtml(msg));
  m_fileOut << Ansi(stamp) << Ansi(line) << "\n";
  // Flushed per message, so that lines already written do not wait in the stream's buffer.
  m_fileOut.flush();
}

void CDebugMessage::ReleaseDebugFile() {
  if (!m_bFileOpen) return;
  const CString end = TimeParagraph(u"调试结束时间：");
  CString user;
  user.Format(u"<p align=\"center\">调试人： %s <br></p>", EscapeHtml(UserName()));
  m_fileOut << Ansi(u"<br><p align=\"center\">- 调试信息输出结束 -<br></p>")
            << Ansi(u"<p align=\"center\">本文件仅供开发调试使用<br></p>") << Ansi(user) << Ansi(end)
            << "</font></body>\n</html>";
  m_fileOut.close();
  m_bFileOpen = 0;
}

// Members are initialised in declaration order, so m_dwStart must be declared before the two that
// copy it.
CTestTimeObj::CTestTimeObj() : m_dwStart(GetTickCount()), m_dwEnd(m_dwStart), m_dwLast(m_dwStart) {}

CTestTimeObj::CTestTimeObj(const CString& StrActivity) : CTestTimeObj() { m_StrActivity = StrActivity; }

CTestTimeObj::~CTestTimeObj() {
  m_dwEnd = GetTickCount();
  CString s;
  s.Format(u"%s耗时：%dms \r\n", m_StrActivity, (int)(m_dwEnd - m_dwStart));
  CDebugMessage::Inistance()->InfoMessage(s);
}

void CTestTimeObj::AddTimeFlag(const CString& StrFlag) {
  const DWORD now = GetTickCount();
  CString s;
  // Time since the start, then since the previous flag: started at 1000 with flags at 1200 and
  // 1500, the second reports 500 and 300.
  s.Format(u"%s时间流逝：%dms   相对上一个时间戳：%dms\r\n", StrFlag, (int)(now - m_dwStart), (int)(now - m_dwLast));
  m_dwLast = now;
  CDebugMessage::Inistance()->InfoMessage(s);
}
