/*
 * Runs an external chat client for a dialog that starts hidden, and follows the login through
 * files in the client's folder. Launch settles account and password, ends a client started
 * earlier, and gets to StartClient at once or through a timer. A second timer then reads the login
 * error file and launches again for a small range of codes. OnInitDialog has to come first,
 * because it sets the folder and the installed flag that Launch depends on.
 */
#include "DlgIm.h"

#include <fstream>
#include <sstream>

#include "DataProtect.h"
#include "EtcXmlConfig.h"
#include "Process.h"

namespace {
constexpr char16_t kClient[] = u"chatdesk.exe";
constexpr char16_t kSection[] = u"IM";

// The result keeps its trailing slash: C:\App\run.exe gives C:/App/. It is empty when the path
// holds no slash.
CString ProgramFolder() {
  WCHAR path[1024] = {};
  const DWORD n = ::GetModuleFileNameW(nullptr, path, 1023);
  CString full(path, static_cast<int>(n));
  full.Replace(u"\\", u"/");
  const int slash = full.ReverseFind(u'/');
  return slash >= 0 ? full.Left(slash + 1) : CString();
}

// Binary mode leaves the \r of a CRLF ending in the result. pOpened tells a file that can't be
// opened from one whose first line is empty, as both return an empty string.
std::string FirstLine(const CString& StrPath, bool* pOpened = nullptr) {
  std::ifstream in(qtstr::ToUtf8(StrPath), std::ios::binary);
  if (pOpened) *pOpened = static_cast<bool>(in);
  std::string line;
  if (in) {
    // a bounded read: the first line only, at most 4 KB
    char buf[4096];
    in.getline(buf, sizeof buf);
    line.assign(buf, strnlen(buf, sizeof buf));
  }
  return line;
}
}  // namespace

BEGIN_MESSAGE_MAP(CDlgIm, CDialog)
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CLOSE()
ON_MESSAGE(0x84C, On84C)
END_MESSAGE_MAP()

CDlgIm::CDlgIm(CWnd* pParent) : CDialog(IDD, pParent) {}
CDlgIm::~CDlgIm() = default;

bool CDlgIm::SaveImPassword(const CString& StrPassword) {
  const CString sealed = ProtectStoredText(StrPassword);
  // An empty result for a non-empty password means that sealing failed; returning here leaves the
  // stored value as it was.
  if (!StrPassword.IsEmpty() && sealed.IsEmpty()) return false;
  return CEtcXmlConfig::Instance().WriteEtcConfig(kSection, u"Password", sealed.GetString()) != 0;
}

CString CDlgIm::LoadImPassword() {
  CString stored, plain;
  CEtcXmlConfig::Instance().ReadEtcConfig(kSection, u"Password", u"", stored);
  // a value not sealed with the user's key is not taken
  if (!IsProtectedStoredText(stored) || !UnprotectStoredText(stored, plain)) return CString();
  return plain;
}

void CDlgIm::SaveAccountTable(const std::map<CString, CString>& mapAccounts) {
  CString text;
  for (const auto& [login, account] : mapAccounts) text += login + u"=" + account + u";";
  CEtcXmlConfig::Instance().WriteEtcConfig(kSection, u"Accounts", text.GetString());
}

std::map<CString, CString> CDlgIm::LoadAccountTable() {
  CString text;
  CEtcXmlConfig::Instance().ReadEtcConfig(kSection, u"Accounts", u"", text);
  std::map<CString, CString> out;
  int start = 0;
  while (start < text.GetLength()) {
    int end = text.Find(u';', start);
    if (end < 0) end = text.GetLength();
    const CString part = text.Mid(start, end - start);
    const int eq = part.Find(u'=');
    // Parts without a login are dropped and a repeated login takes the later account. From
    // "a=1;=2;b" just a=1 is kept.
    if (eq > 0) out[part.Left(eq)] = part.Mid(eq + 1);
    start = end + 1;
  }
  return out;
}

BOOL CDlgIm::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowWindow(SW_HIDE);
  m_mapAccounts = LoadAccountTable();
  const CString program = s_StrProgramFolder.IsEmpty() ? ProgramFolder() : s_StrProgramFolder;
  if (program.IsEmpty()) return TRUE;
  m_StrImFolder = program + (program.Right(1) == u"/" ? u"" : u"/") + u"IM/ImBin/";
  std::ofstream out(qtstr::ToUtf8(m_StrImFolder + u"SafeHwnd.txt"), std::ios::binary | std::ios::trunc);
  if (!out) return TRUE;
  out << static_cast<unsigned long>(reinterpret_cast<uintptr_t>(m_hWnd)) << "\r\n";
  out.close();
  m_bInstalled = ::GetFileAttributesW((m_StrImFolder + kClient).GetString()) != INVALID_FILE_ATTRIBUTES;
  m_hTray = nullptr;
  m_StrPassword.Empty();
  return TRUE;
}

void CDlgIm::SetVisible(bool bVisible) {
  m_bVisible = bVisible;
  if (m_hWnd) ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
}

void CDlgIm::Launch(const CString& StrLoginName) {
  if (StrLoginName.IsEmpty() || !m_bInstalled) return;
  CString account = StrLoginName;
  account.Trim();
  // A login without an entry in the table serves as the account itself.
  if (auto it = m_mapAccounts.find(account); it != m_mapAccounts.end()) account = it->second;
  m_StrAccount = account;
  m_StrPassword = LoadImPassword();
  m_iChecks = 0;  // every launch gets its own checks of the log
  // the old client ends; the new one starts a second later, without holding the window up
  if (KillClient()) {
    SetTimer(kRelaunchTimerId, kRelaunchDelay, nullptr);
    return;
  }
  StartClient();
}

void CDlgIm::StartClient() {
  CString handle;
  handle.Format(u"%lu", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(m_hWnd)));
  const std::vector<std::string> args = {"/handle", qtstr::ToUtf8(handle), "/account", qtstr::ToUtf8(m_StrAccount)};
  int pid = 0;
  // The password goes in as input text ended by a newline, not as an argument, since a process's
  // command line can be read by other programs.
  const std::string secret = qtstr::ToUtf8(m_StrPassword) + "\n";
  if (qtbase::SpawnWithInput(qtstr::ToUtf8(m_StrImFolder + kClient), args, qtstr::ToUtf8(m_StrImFolder), secret,
                             &pid) == 0)
    m_iClientPid = pid;
  SetTimer(kLoginCheckTimerId, kLoginCheckPeriod, nullptr);
  m_bCheckRunning = true;
}

// Returns 0 when the file can't be opened and 0xFFFFFF when it opens but holds no usable number;
// both lie outside the range that OnTimer relaunches for. The digits must end at a blank:
// "ErrCode:524296 x" gives 524296, which is 0x80008.
unsigned CDlgIm::ReadLoginErrorCode() const {
  bool opened = false;
  const std::string line = FirstLine(m_StrImFolder + u"Login_Log/LoginError.txt", &opened);
  if (!opened) return 0;
  const size_t at = line.find("ErrCode:");
  if (at == std::string::npos) return 0xFFFFFF;
  const size_t from = at + 8, blank = line.find(' ', from);
  if (blank == std::string::npos) return 0xFFFFFF;
  const std::string digits = line.substr(from, blank - from);
  // Nine digits at most keep the value within a 32-bit unsigned, so neither stoul nor the cast can
  // overflow.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0xFFFFFF;
  return static_cast<unsigned>(std::stoul(digits));
}

void CDlgIm::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRelaunchTimerId) {
    KillTimer(kRelaunchTimerId);
    StartClient();
    return;
  }
  if (nIDEvent == kLoginCheckTimerId) {
    const unsigned code = ReadLoginErrorCode();
    ++m_iChecks;
    // The timer is stopped before the Launch below, because Launch may start it afresh through
    // StartClient and a later KillTimer would end the new one.
    if (m_iChecks >= 5) {
      KillTimer(kLoginCheckTimerId);
      m_bCheckRunning = false;
    }
    if (code >= 0x80008 && code <= 0x8000B) Launch(m_StrAccount);
    return;
  }
  CDialog::OnTimer(nIDEvent);
}

bool CDlgIm::KillClient() {
  if (!m_iClientPid) return false;
  const bool ended = qtbase::EndSpawned(m_iClientPid);
  // The id is cleared whatever EndSpawned returns, so a second call does nothing and returns
  // false.
  m_iClientPid = 0;
  return ended;
}

void CDlgIm::ActivateTray() {
  if (!m_hTray) {
    bool opened = false;
    const std::string line = FirstLine(m_StrImFolder + u"TrayHwnd.txt", &opened);
    if (!opened || line.empty() || line.find_first_not_of("0123456789\r") != std::string::npos) return;
    // stoull stops at the carriage return, so "1234\r" gives 1234. The handle is then kept, and
    // later calls skip the file.
    m_hTray = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(line)));
  }
  // only a window of the client we started gets the message
  DWORD owner = 0;
  if (!::IsWindow(m_hTray) || !m_iClientPid) return;
  ::GetWindowThreadProcessId(m_hTray, &owner);
  // Windows reuses handles, so an old number may by now name a window of another process.
  if (static_cast<int>(owner) != m_iClientPid) return;
  ::SendMessageW(m_hTray, kTrayMessage, 1, WM_LBUTTONDBLCLK);
}

BOOL CDlgIm::PreTranslateMessage(MSG* pMsg) {
  // Posted, not sent, so the window is not destroyed while this key message is still being
  // handled.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) PostMessage(WM_CLOSE);
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgIm::OnPaint() {
  // CPaintDC validates the update region; without it WM_PAINT would keep coming.
  CPaintDC dc(this);
  ShowWindow(m_bVisible ? SW_SHOW : SW_HIDE);
}

void CDlgIm::OnClose() {
  // The client goes first, as it was given the handle that DestroyWindow makes invalid.
  KillClient();
  DestroyWindow();
}
