/*
 * Owns what a signed-on session needs: the data centre, the alarm centre, the notify client and
 * the log-in dialog. RunLoginStep drives it: a data centre is created, the server list is read, an
 * offline log-in is made against the first server and then the dialog is shown. The alarm centre
 * and the arbitrage manager hold pointers into the data centre, so each teardown path detaches or
 * deletes them before the centre goes. File readers for the server list and the network card's
 * address stand beside the document as free functions.
 */
#include "QintorDoc.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "AlarmCenterHooks.h"
#include "AlarmCenterNew.h"
#include "Arbitrage.h"
#include "BlockManager.h"
#include "DamagedConfig.h"
#include "FileSystem.h"
#include "EtcXmlConfig.h"
#include "HttpClient.h"
#include "LoginDialog.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "QintorApp.h"
#include "RefusedFile.h"
#include "ReportScheme.h"
#include "SysConfig.h"
#include "TextCoding.h"

// Gives the class the run-time creation that InitInstance uses to make the document.
IMPLEMENT_DYNCREATE(CQintorDoc, CDocument)

CQintorDoc::CQintorDoc() { m_aHotKeys.RemoveAll(); }

namespace {
// the arbitrage manager outlives the document: it lets go of the data centre
// and the models whose legs are its merchs before the centre is deleted
void ForgetDataCenter(const CAbsCenterManager* pCenter) {
  // Existing is asked instead of Instance so that letting go does not create a manager.
  if (CArbitrageManage* arbitrage = CArbitrageManage::Existing()) arbitrage->DetachCenter(pCenter);
}
}  // namespace

// The data centre goes last, because the alarm centre was built on it and releasing the notify
// client still calls it.
CQintorDoc::~CQintorDoc() {
  m_aHotKeys.RemoveAll();
  delete m_pOldAlarm;
  m_pOldAlarm = nullptr;
  ReleaseAlarmCenter();
  ReleaseNotifyClient();
  // Only dropped, not deleted. CreateDataCenter shows that the helper can belong to the data
  // centre.
  m_pSignonHelper = nullptr;
  ForgetDataCenter(m_pAbsCenterManager);
  delete m_pAbsCenterManager;
  m_pAbsCenterManager = nullptr;
}

// The centre is told before the client is deleted, so that it can stop using it. Calling this with
// no client is harmless to the delete.
void CQintorDoc::ReleaseNotifyClient() {
  if (m_pAbsCenterManager) m_pAbsCenterManager->NotifyClientReleasing();
  delete m_pNotifyClient;
  m_pNotifyClient = nullptr;
}


// Returns false and changes nothing when an alarm centre is already running or there is no data
// centre yet.
bool CQintorDoc::StartAlarmCenter() {
  if (m_pAlarmCenter || !m_pAbsCenterManager) return false;
  // the user's alarms, arbitrage models and marks that do not read are kept aside
  // before their readers start from the defaults, and told in one box with
  // every other file refused so far (the user blocks, the installation's start
  // files, the list heads...); those refused later are told from the message
  // loop as they come
  std::vector<T_DamagedConfig> damaged;
  const CString user = m_pAbsCenterManager->GetUserName();
  CUserBlockManager::Instance()->TakeRefusedCopy();  // noted as refused when it was kept
  // Without a user name there are no private files to examine, and the readers below run all the
  // same.
  if (!user.IsEmpty()) {
    const std::vector<std::string> files = {
        qtsys::NativePath(CPathFactory::GetAlarmMerchPath(user).GetString()),
        qtsys::NativePath(CPathFactory::GetArbitragePath(user).GetString()),
        qtsys::NativePath((CPathFactory::GetPrivateConfigPath(user) + u"marks.xml").GetString())};
    for (T_DamagedConfig& d : KeepDamagedConfigFiles(files)) damaged.push_back(std::move(d));
  }
  m_pAlarmCenter = new CAlarmCenterNew(m_pAbsCenterManager);
  // The alarms are read before the arbitrage manager and the installed hook receive the alarm
  // centre, so both meet it filled.
  m_pAlarmCenter->FromXml();
  CArbitrageManage::Instance()->Initialize(m_pAbsCenterManager, m_pAlarmCenter);
  if (auto installed = GetAlarmCenterHooks().pfnInstalled) installed(m_pAlarmCenter);
  // after the readers, so that what they refused is in the same box
  HoldRefusedFileTelling(false);
  TellDamagedUserFiles(damaged);
  static std::thread::id s_uiThread;
  // The id is static because a lambda without captures can still read it. It is set anew at each
  // start, and refusals noted on other threads are not announced by this listener.
  s_uiThread = std::this_thread::get_id();
  SetRefusedFileListener([] {
    if (std::this_thread::get_id() == s_uiThread) TellRefusedFilesSoon();
  });
  return true;
}

void CQintorDoc::ReleaseAlarmCenter() {
  if (!m_pAlarmCenter) return;
  // a new session's refusals wait for its log-in's box
  HoldRefusedFileTelling(true);
  // The hook and the arbitrage manager let go while the object is still alive, and only then is it
  // deleted.
  if (auto removing = GetAlarmCenterHooks().pfnRemoving) removing(m_pAlarmCenter);
  if (CArbitrageManage* arbitrage = CArbitrageManage::Existing()) arbitrage->DetachAlarmCenter(m_pAlarmCenter);
  delete m_pAlarmCenter;
  m_pAlarmCenter = nullptr;
}

// Pairs each advert code with the local path for its picture. Both languages are listed whatever
// the current one is, so a language change needs no new list.
std::vector<std::pair<CString, CString>> GetAdvertImageList(const CSysConfig& Config) {
  const T_AdvsCodes& s = Config.m_AdvsSimple;
  const T_AdvsCodes& t = Config.m_AdvsTraditional;
  return {
      {s.m_StrLoginLeft, CPathFactory::GetImageLoginTopPathSimple()},
      {t.m_StrLoginLeft, CPathFactory::GetImageLoginTopPathTraditional()},
      {s.m_StrHomeBottomAdvst, CPathFactory::GetImageHomeAdvsPathSimple()},
      {t.m_StrHomeBottomAdvst, CPathFactory::GetImageHomeAdvsPathTraditional()},
      {s.m_StrWelcomAdvs, CPathFactory::GetImageWelcomePathSimple()},
      {t.m_StrWelcomAdvs, CPathFactory::GetImageWelcomePathTraditional()},
      {s.m_StrAboutUsAdvs, CPathFactory::GetImageAboutImgPathSimple()},
      {t.m_StrAboutUsAdvs, CPathFactory::GetImageAboutImgPathTraditional()},
  };
}

// Replaces the data centre and returns 1, or 0 when the centre or one of its three objects is
// missing. After a 0 the new centre, if there is one, stays in m_pAbsCenterManager and is released
// by the next call or the destructor.
int CQintorDoc::CreateDataCenter() {
  // Done while the old centre is still in place, since that is the one to be told.
  ReleaseNotifyClient();
  CAbsCenterManager* center = GetCenterManagerObj(1);
  // a second call releases the first data centre instead of leaking it
  ReleaseAlarmCenter();
  // the log-in's refusals wait for its box
  HoldRefusedFileTelling(true);
  // the log-in's binder is the old centre's: it goes with it
  if (m_pSignonHelper && m_pAbsCenterManager && m_pSignonHelper == m_pAbsCenterManager->GetSignonHelper())
    m_pSignonHelper = nullptr;
  ForgetDataCenter(m_pAbsCenterManager);
  delete m_pAbsCenterManager;
  m_pAbsCenterManager = center;
  // The three objects come from the centre, so the old pointers are cleared before any early
  // return can leave them dangling.
  m_pFirstObject = nullptr;
  m_pSecondObject = nullptr;
  m_pThirdObject = nullptr;
  if (center == nullptr) return 0;
  if (!(m_pFirstObject = center->GetFirstObject())) return 0;
  if (!(m_pSecondObject = center->GetSecondObject())) return 0;
  if (!(m_pThirdObject = center->GetThirdObject())) return 0;

  for (const auto& [code, path] : GetAdvertImageList(*CSysConfig::Instance())) center->SetAdvertImage(code, path);
  return 1;
}

BOOL CQintorDoc::RunLoginDialog(int32_t bFirstStart) {
  // A dialog that is already open counts as success, so a call made while DoModal runs does not
  // open a second one.
  if (m_pLoginDialog) return TRUE;
  m_pLoginDialog = CreateLoginDialog(this, nullptr);
  if (!m_pLoginDialog) return FALSE;
  m_pLoginDialog->SetFirstStart(bFirstStart);
  INT_PTR result = m_pLoginDialog->DoModal();
  delete m_pLoginDialog;
  // Cleared after the delete, so that the next call creates a fresh dialog.
  m_pLoginDialog = nullptr;
  return result == IDOK;
}

void CQintorDoc::LoadSchemes() {
  if (!m_pAbsCenterManager) return;
  CReportScheme::Instance()->Construct(m_pAbsCenterManager->GetUserName());
  m_FaceScheme.Contruct(m_pAbsCenterManager->GetUserName());
}

void CQintorDoc::SetMessageServerAddress(const CString& StrAddress) {
  // An empty address is ignored and keeps the earlier one, whereas SetCalendarTipAddress below
  // stores an empty text too and marks it as set.
  if (StrAddress.IsEmpty()) return;
  m_StrMessageAddress = StrAddress;
  m_bMessageAddressSet = 1;
}

void CQintorDoc::SetCalendarTipAddress(const std::string& StrAddress) {
  m_StrCalendarTipAddress = StrAddress;
  m_bCalendarTipSet = 1;
}

BOOL CQintorDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

void CQintorDoc::OnCloseDocument() {
  // closing never deletes the document: shut-down does
  m_bAutoDelete = FALSE;
  CDocument::OnCloseDocument();
}

// The caption of a view's parent window replaces the title passed in. With several views the last
// one that has a parent decides, and the argument counts only when there is none.
void CQintorDoc::SetTitle(LPCTSTR lpszTitle) {
  CString title = lpszTitle ? lpszTitle : u"";
  POSITION pos = GetFirstViewPosition();
  while (pos) {
    CView* view = GetNextView(pos);
    if (view && view->GetParent()) view->GetParent()->GetWindowText(title);
  }
  CDocument::SetTitle(title);
}

// Returns the first wired Ethernet card's address as twelve upper-case digits, so
// "00:1a:2b:3c:4d:5e" becomes "001A2B3C4D5E". The result is empty when no device fits or the
// folder cannot be read.
CString GetMacAddressFrom(const std::string& StrNetFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> entries;
  for (const fs::directory_entry& e : fs::directory_iterator(StrNetFolder, ec)) entries.push_back(e.path());
  // Directory order is not defined, so sorting by name makes the same card win on each run.
  std::sort(entries.begin(), entries.end());
  for (const fs::path& dev : entries) {
    std::ifstream typeFile(dev / "type");
    int type = 0;
    if (!(typeFile >> type) || type != 1) continue;  // ARPHRD_ETHER
    if (fs::exists(dev / "wireless", ec) || fs::exists(dev / "phy80211", ec)) continue;
    std::ifstream addrFile(dev / "address");
    std::string addr;
    if (!(addrFile >> addr)) continue;
    CString mac;
    int digits = 0;
    for (char c : addr) {
      if (c == ':') continue;
      // A stray character or a thirteenth digit spoils the address. The -1 then fails the test for
      // twelve below, and the next device is tried.
      if (!std::isxdigit(static_cast<unsigned char>(c)) || digits >= 12) {
        digits = -1;
        break;
      }
      mac.AppendChar(static_cast<char16_t>(std::toupper(static_cast<unsigned char>(c))));
      ++digits;
    }
    if (digits == 12) return mac;
  }
  return CString();
}

CString CQintorDoc::GetMacAddress() { return GetMacAddressFrom("/sys/class/net"); }

void ReadQuoteServerList(CArray<T_HostInfo, T_HostInfo&>& aHosts) {
  // Emptied first, so every failure below leaves an empty list, which RunLoginStep reports as a
  // configuration error.
  aHosts.RemoveAll();
  const CString path = CPathFactory::GetServerInfoPath();
  if (path.IsEmpty()) return;
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, path.GetString(), TIXML_ENCODING_UTF8) || !doc.RootElement()) return;
  ReadQuoteServers(doc.RootElement()->FirstChildElement("QuoteInfo"), aHosts);
}

// Adds to the array without clearing it. A null element adds nothing.
void ReadQuoteServers(const TiXmlElement* pQuoteInfo, CArray<T_HostInfo, T_HostInfo&>& aHosts) {
  if (!pQuoteInfo) return;
  auto text = [](const char* v) {
    CString s = _A2W(v);
    // Names and addresses are cut to 1023 characters.
    return s.GetLength() > 1023 ? s.Left(1023) : s;
  };
  for (const TiXmlElement* e = pQuoteInfo->FirstChildElement("Server"); e; e = e->NextSiblingElement("Server")) {
    const char* name = e->Attribute("ServerName");
    const char* ip = e->Attribute("ServerIp");
    const char* port = e->Attribute("ServerPort");
    // An entry lacking one of these three attributes is skipped. The net type is optional and
    // otherwise keeps the default of T_HostInfo.
    if (!name || !ip || !port) continue;
    T_HostInfo host;
    host.m_StrName = text(name);
    host.m_StrAddress = text(ip);
    host.m_iPort = std::atoi(port);
    if (const char* net = e->Attribute("ServerNetType")) host.m_iNetType = std::atoi(net);
    aHosts.Add(host);
  }
}

// Runs the log-in in a fixed order and stops at the first failure. What was created until then
// stays with the document, which releases it when it is deleted.
bool RunLoginStep() {
  CQintorApp* app = GetQintorApp();
  CQintorDoc* doc = GetAppDocument();
  if (!app || !doc) return false;
  if (!doc->CreateDataCenter()) return false;
  CArray<T_HostInfo, T_HostInfo&> hosts;
  ReadQuoteServerList(hosts);
  if (hosts.IsEmpty()) {
    LgMessageBox(u"行情服务器配置文件错误", u"配置", MB_ICONEXCLAMATION);
    return false;
  }
  CSysConfig* cfg = CSysConfig::Instance();
  // Uses only the first server of the list, which the test above has shown to exist.
  if (!doc->m_pAbsCenterManager->OfflineLogin(cfg->m_StrGuestUser, hosts[0].m_StrAddress, cfg->GetKey(),
                                              cfg->GetOrgKey())) {
    LgMessageBox(u"离线登录失败", u"离线登录", MB_ICONEXCLAMATION);
    return false;
  }
  TRACE(u"log-in step: the offline log-in is done\n");
  // Anything but OK in the dialog ends the start, because InitInstance returns FALSE on this
  // result.
  if (doc->RunLoginDialog(1) == FALSE) return false;
  // the settings store keeps the signed-on user's private file (it has none before, and keeps nothing)
  CEtcXmlConfig::Instance().SetUserName(doc->m_pAbsCenterManager->GetUserName());
  return true;
}
