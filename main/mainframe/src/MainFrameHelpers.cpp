/*
 * Splits command lines, encodes bytes for web addresses, works out the program's own name, loader
 * path and arguments, and starts other programs or the browser. A command line set for tests and
 * the table of program paths are shared, and both are used under g_lock. StartNamedProgram
 * resolves a name through that table, or else in the current folder, and passes the path to
 * StartProgramAt, which spawns it without waiting for it to finish.
 */
#include "MainFrameHelpers.h"

#include <cerrno>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "AfxString.h"
#include "MessageBoxFront.h"
#include "Process.h"
#include "WebLink.h"

namespace {
std::mutex g_lock;
CString g_StrCommandLine;
bool g_bCommandLineSet = false;
std::map<std::u16string, CString>& ProgramPaths() {
  // the system's programs for the names the terminal gives them
  static std::map<std::u16string, CString> m{{u"calc.exe", u"/usr/bin/xcalc"}};
  return m;
}
std::string Utf8(const CString& s) { return qtstr::ToUtf8(s); }
std::u16string Lower(const CString& s) {
  CString l = s;
  l.MakeLower();
  return std::u16string(l.GetString());
}
}  // namespace

char16_t* TrimSpaces(char16_t* pszText) {
  if (!pszText) return pszText;
  size_t n = std::char_traits<char16_t>::length(pszText);
  while (n > 0 && pszText[n - 1] == u' ') pszText[--n] = 0;
  size_t first = 0;
  while (first < n && pszText[first] == u' ') ++first;
  // Moves the terminator along with the text. For " ab " the trailing cut leaves n at 3, first is
  // 1, and three units move: a, b and the zero.
  if (first > 0) std::char_traits<char16_t>::move(pszText, pszText + first, n - first + 1);
  return pszText;
}

void SplitCommandLine(const char16_t* pszLine, std::vector<std::u16string>& aTokens) {
  aTokens.clear();
  if (!pszLine) return;
  const char16_t* p = pszLine;
  while (*p) {
    while (*p == u' ') ++p;
    if (!*p) break;
    char16_t end = u' ';
    // A quote opens a quoted token only at its start; inside a word it is an ordinary character.
    // So a "b c" d gives three tokens: a, b c and d. An empty pair of quotes gives an empty token.
    if (*p == u'"') {
      end = u'"';
      ++p;
    }
    if (!*p) break;
    char16_t buf[256] = {0};
    size_t n = 0;
    while (*p && *p != end) {
      // A token keeps its first 255 units; the rest is read past, so the next token still starts
      // in the right place.
      if (n < 255) buf[n++] = *p;
      ++p;
    }
    if (*p == end) ++p;
    buf[n] = 0;
    aTokens.emplace_back(TrimSpaces(buf));
  }
}

// A negative iLength means pData ends with a zero and is measured. pszOut needs four characters
// for every three bytes begun, plus the terminator. The single byte "A" becomes "QQ==".
int EncodeBase64Url(char* pszOut, const char* pData, int iLength) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  if (!pszOut) return 0;
  pszOut[0] = 0;
  if (!pData || iLength == 0) return 0;
  const size_t n = iLength < 0 ? std::char_traits<char>::length(pData) : static_cast<size_t>(iLength);
  const auto* d = reinterpret_cast<const unsigned char*>(pData);
  int w = 0;
  for (size_t i = 0; i < n; i += 3) {
    const unsigned v = (d[i] << 16) | ((i + 1 < n ? d[i + 1] : 0) << 8) | (i + 2 < n ? d[i + 2] : 0);
    pszOut[w++] = kAlphabet[(v >> 18) & 63];
    pszOut[w++] = kAlphabet[(v >> 12) & 63];
    pszOut[w++] = i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
    pszOut[w++] = i + 2 < n ? kAlphabet[v & 63] : '=';
  }
  pszOut[w] = 0;
  return w;
}

CString GetOwnProgramName() {
  WCHAR path[1024] = {0};
  GetModuleFileNameW(nullptr, path, 1024);
  CString name = path;
  // Without a separator both searches give -1, and cut + 1 is 0, which keeps the whole path.
  const int cut = std::max(name.ReverseFind(u'\\'), name.ReverseFind(u'/'));
  name = name.Mid(cut + 1);
  name.Replace(u".exe", u"");
  return name;
}

CString GetStartProgramPath() {
  WCHAR path[1024] = {0};
  GetModuleFileNameW(nullptr, path, 1024);
  CString folder = path;
  const int cut = std::max(folder.ReverseFind(u'\\'), folder.ReverseFind(u'/'));
  return folder.Left(cut + 1) + u"loader";
}

CString GetOwnCommandLine() {
  {
    std::lock_guard<std::mutex> g(g_lock);
    if (g_bCommandLineSet) return g_StrCommandLine;
  }
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t start = 0;
  // Runs one step past the end, so a last argument without a closing zero is still taken.
  for (size_t i = 0; i <= all.size(); ++i)
    if (i == all.size() || all[i] == 0) {
      if (i > start) args.push_back(all.substr(start, i - start));
      start = i + 1;
    }
  CString line;
  for (size_t i = 1; i < args.size(); ++i) {
    CString a = qtstr::FromUtf8(args[i]);
    if (!line.IsEmpty()) line += u" ";
    // Quotes an argument that holds a space, so that SplitCommandLine reads it as one token.
    line += a.Find(u' ') >= 0 ? CString(u"\"") + a + u"\"" : a;
  }
  return line;
}

void SetOwnCommandLineForTest(const CString& StrLine) {
  std::lock_guard<std::mutex> g(g_lock);
  g_StrCommandLine = StrLine;
  // An empty line switches back to the real command line.
  g_bCommandLineSet = !StrLine.IsEmpty();
}

void SetProgramPath(const CString& StrName, const CString& StrAbsolutePath) {
  std::lock_guard<std::mutex> g(g_lock);
  if (StrAbsolutePath.IsEmpty())
    ProgramPaths().erase(Lower(StrName));
  else
    ProgramPaths()[Lower(StrName)] = StrAbsolutePath;
}

bool StartNamedProgram(const CString& StrName, const std::vector<CString>& aArgs) {
  CString path;
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto it = ProgramPaths().find(Lower(StrName));
    if (it != ProgramPaths().end()) path = it->second;
  }
  if (path.IsEmpty()) {
    std::error_code ec;
    CString file = StrName;
    const int dot = file.ReverseFind(u'.');
    // For a name not in the table, "Foo.EXE" is looked for as "Foo" in the current folder.
    if (dot > 0 && file.Mid(dot).CompareNoCase(u".exe") == 0) file = file.Left(dot);
    path = qtstr::FromUtf8((std::filesystem::current_path(ec) / Utf8(file)).string());
  }
  const std::string exe = Utf8(path);
  if (exe.empty() || exe[0] != '/' || ::access(exe.c_str(), X_OK) != 0) return false;
  return StartProgramAt(path, aArgs, CString()) == 0;
}

int StartProgramAt(const CString& StrPath, const std::vector<CString>& aArgs, const CString& StrFolder) {
  const std::string exe = Utf8(StrPath);
  // Relative paths are refused, not searched for. The result is 0 or an error number, and
  // StartNamedProgram counts 0 as started.
  if (exe.empty() || exe[0] != '/') return ENOENT;
  if (::access(exe.c_str(), X_OK) != 0) return errno;
  std::vector<std::string> args;
  for (const CString& a : aArgs) args.push_back(Utf8(a));
  // the program runs on alone; its exit status is collected so it leaves no zombie
  return qtbase::SpawnDetached(exe, args, Utf8(StrFolder));
}

bool OpenInBrowser(const CString& StrAddress, bool bSay) {
  if (OpenWebLink(StrAddress.GetString())) return true;
  // The message is for a proper web link that could not be opened; other text fails silently.
  if (bSay && IsWebLink(StrAddress.GetString()))
    LgPromptBox(u"无法启动浏览器打开网页:\n" + StrAddress, MB_OK | MB_ICONWARNING);
  return false;
}
