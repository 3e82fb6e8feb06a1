// The terminal's one document: it makes and keeps the data centre and the
// objects the data centre hands out, the user's report and face schemes, the
// keyboard spirit's hot keys and a few values the log-in dialog passes to
// the main frame. Everything reaches it through GetAppDocument().
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AbsCenterManager.h"
#include "AfxWin.h"
#include "Document.h"
#include "FaceScheme.h"
#include "HotKey.h"
#include "ProxyInfo.h"

namespace http_client {
class CHttpClient;
}
class TiXmlElement;
class CAbsLoginDialog;
class CAlarmCenterNew;

struct T_HostInfo {
  CString m_StrName;
  CString m_StrAddress;
  int32_t m_iPort = 0;
  int32_t m_iNetType = 1;
};

class CQintorDoc : public CDocument, public CAbsLoginDlgObserver {
  DECLARE_DYNCREATE(CQintorDoc)

 public:
  CQintorDoc();
  ~CQintorDoc() override;

  // Makes the data centre (a previous one is released first) and takes its
  // three objects; tells it the advert pictures. 1 on success.
  int CreateDataCenter();
  CAbsCenterManager* CreateCenterManager() override { return CreateDataCenter() ? m_pAbsCenterManager : nullptr; }
  // The modal log-in dialog; TRUE at once while one is open.
  BOOL RunLoginDialog(int32_t bFirstStart);
  void LoadSchemes();
  // Twelve upper-case hexadecimal digits of the first wired adapter; empty
  // when there is none.
  static CString GetMacAddress();
  // Releases the message-centre client (the data centre hears it first).
  void ReleaseNotifyClient();
  // Once per data centre: the alarm centre over it, the user's alarms read,
  // the arbitrage manager bound to both and the status bar told. True when
  // it was made now.
  bool StartAlarmCenter();
  // The arbitrage manager and the status bar forget the alarm centre, then it
  // is deleted; done before the data centre goes.
  void ReleaseAlarmCenter();

  void SetMessageServerAddress(const CString& StrAddress);
  const CString& GetMessageServerAddress() const { return m_StrMessageAddress; }
  void SetMessageServerPort(int iPort) { m_iMessagePort = iPort; }
  int GetMessageServerPort() const { return m_iMessagePort; }
  void SetCalendarTipAddress(const std::string& StrAddress);
  const std::string& GetCalendarTipAddress() const { return m_StrCalendarTipAddress; }
  int32_t IsCalendarTipAddressSet() const { return m_bCalendarTipSet; }
  // The list to change: the next reader is given a new revision.
  CArray<CHotKey, CHotKey&>& GetHotKeys() {
    m_uHotKeysRevision = 0;
    return m_aHotKeys;
  }
  // The list to read, with the revision that names its contents.
  const CArray<CHotKey, CHotKey&>& GetHotKeys(uint64_t& uRevision) {
    if (m_uHotKeysRevision == 0) m_uHotKeysRevision = NewHotKeysRevision();
    uRevision = m_uHotKeysRevision;
    return m_aHotKeys;
  }

  BOOL OnNewDocument() override;
  void OnCloseDocument() override;
  void SetTitle(LPCTSTR lpszTitle) override;
  void Serialize(CArchive&) override {}

  CArray<CHotKey, CHotKey&> m_aHotKeys;
  uint64_t m_uHotKeysRevision = 0;
  CString m_StrMessageAddress;
  int32_t m_iMessagePort = 0;
  std::string m_StrCalendarTipAddress;
  int32_t m_bCalendarTipSet = 0;
  int32_t m_bMessageAddressSet = 0;
  CObject* m_pOldAlarm = nullptr;
  CAlarmCenterNew* m_pAlarmCenter = nullptr;
  http_client::CHttpClient* m_pNotifyClient = nullptr;
  CAbsCenterManager* m_pAbsCenterManager = nullptr;
  CAbsDataManager* m_pFirstObject = nullptr;
  CCenterPlaceholder* m_pSecondObject = nullptr;
  CAbsNewsManager* m_pThirdObject = nullptr;
  CSignonGateHelper* m_pSignonHelper = nullptr;  // set by the log-in dialog's binder
  CAbsLoginDialog* m_pLoginDialog = nullptr;
  CProxyInfo m_ProxyInfo;
  int32_t m_iLoginValue = 0;
  int32_t m_iListenerValue = 5;
  CFaceScheme m_FaceScheme;
  int32_t m_bToggle1 = 0, m_bToggle2 = 0;
  CString m_StrText1, m_StrText2;
  int32_t m_bMenuFlag = 0;  // start with the system (saved by the configuration writer)
  // The settings menu's switches: automatic log-in and the shortcut tool bar.
  int32_t m_bAutoLogin = 0;
  int32_t m_bShowScToolBar = 0;
  int32_t m_bViewDefault = 1;
};

// The application's document; null before start-up made it and after
// shut-down deleted it.
CQintorDoc* GetAppDocument();

// server_info.xml's quote servers ("QuoteInfo"/"Server"), in file order.
void ReadQuoteServerList(CArray<T_HostInfo, T_HostInfo&>& aHosts);
// The "Server" children of a "QuoteInfo" element (none for null) added to
// aHosts: a server without a name, address or port is skipped, texts are cut
// to 1,023 characters.
void ReadQuoteServers(const TiXmlElement* pQuoteInfo, CArray<T_HostInfo, T_HostInfo&>& aHosts);
// Start-up's log-in step: the data centre, the server list, the offline
// log-in, then the log-in dialog, which must end with OK.
bool RunLoginStep();
class CSysConfig;
// The advert pictures the data centre is told of, in order: (code, file).
std::vector<std::pair<CString, CString>> GetAdvertImageList(const CSysConfig& Config);
// The MAC address rule over a folder laid out like /sys/class/net.
CString GetMacAddressFrom(const std::string& StrNetFolder);
