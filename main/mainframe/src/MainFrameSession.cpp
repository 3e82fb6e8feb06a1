// The session of the signed-in user: its start, the after-sync start of
// message 0x62B, the message-centre pushes and the restart to the log-in.
// UI thread, except the push callbacks.
#include <json/json.h>

#include <atomic>
#include <filesystem>

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "BlockManager.h"
#include "DlgWelcome.h"
#include "FaceScheme.h"
#include "FolderOps.h"
#include "FormulaLib.h"
#include "GdiPlus.h"
#include "GuiTabWnd.h"
#include "HotKeyActions.h"
#include "IoViewBase.h"
#include "HttpClient.h"
#include "Language.h"
#include "LoginUserInfo.h"
#include "MainFrm.h"
#include "Market.h"
#include "Merch.h"
#include "AlarmWindowHooks.h"
#include "WebHooks.h"
#include "RecorderNames.h"
#include "MonitorHooks.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "NativeCallDispatcher.h"
#include "OptimizeServer.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "PinYin.h"
#include "PluginFuncRight.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "ReportScheme.h"
#include "ServiceDispose.h"
#include "SessionWindows.h"
#include "SignonGate.h"
#include "SignonGateHelper.h"
#include "SysConfig.h"
#include "Threads.h"
#include "UrlMon.h"
#include "WebLink.h"
#include "MainFrmTimerIds.h"

namespace {
// HandleSessionMessage hands this message to OnMarketsSynchronized. StartSession also sends it to
// its own window, once, in the first session.
constexpr UINT kMsgMarketsSynchronized = 0x62B;
constexpr UINT kMsgPushText = 0xBCF;  // lParam: a heap std::string of a pushed text
// Both ends are inclusive, so the block menu can bind 1001 markets; later ones get no item.
constexpr int kFirstMarketCommand = 46900;
constexpr int kLastMarketCommand = 47900;

namespace fs = std::filesystem;

// The push client's callbacks run on its threads: the text travels to the
// UI thread as a heap copy; the frame's window is read once.
std::atomic<HWND> g_hPushTarget{nullptr};

void OnPushText(std::string text) {
  const HWND h = g_hPushTarget.load();
  if (!h || text.empty()) return;
  auto* copy = new std::string(std::move(text));
  // A posted copy belongs to the message and is freed in HandleSessionMessage. A post that fails
  // leaves it here, so it is deleted at once.
  if (!::PostMessageW(h, kMsgPushText, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
}

void OnPushConnectState(http_client::E_CONN_NOTIFY) {}

// The caller owns the image. FromFile can return an object even when the file could not be read,
// so the status decides, and a failed load gives null.
Gdiplus::Image* LoadPhoto(const CString& StrPath) {
  auto* image = Gdiplus::Image::FromFile(StrPath.GetString());
  if (image && image->GetLastStatus() != Gdiplus::Ok) {
    delete image;
    image = nullptr;
  }
  return image;
}
// The exchange's word as its A-share market is named ("东湾A股" → "东湾"); empty without the market.
CString ExchangeWord(CAbsCenterManager& Center, long iMarketId) {
  CMarket* market = nullptr;
  if (!Center.GetMerchManager().FindMarket(iMarketId, market) || !market) return CString();
  CString name = market->m_MarketInfo.m_StrCnName;
  // The tail may be written with a half-width or a full-width A. A name that is nothing but the
  // tail has length 2 and fails the length test, so a match cannot give an empty word.
  for (const char16_t* tail : {u"A股", u"Ａ股"})
    if (name.GetLength() > 2 && name.Right(2) == tail) return name.Left(name.GetLength() - 2);
  return CString();
}

// The hot-key table names the two exchanges 上证 and 深证; its entries say them as the markets
// the servers describe are named.
void SayExchangesAsTheMarkets(CArray<CHotKey, CHotKey&>& aList, CAbsCenterManager& Center) {
  // Either word may be empty, when the market is unknown or its name has neither tail; the entries
  // of that exchange then keep their names.
  const CString east = ExchangeWord(Center, 1), south = ExchangeWord(Center, 1001);
  // the two indices F3 and F4 show, by their own names
  const struct {
    const char16_t* key;
    int market;
    const char16_t* code;
  } indices[] = {{u"03", 0, u"000001"}, {u"04", 1000, u"399001"}};
  for (INT_PTR i = 0; i < aList.GetSize(); ++i) {
    CHotKey& k = aList[i];
    if (k.m_eHotKeyType != EHKTShortCut) continue;
    bool named = false;
    for (const auto& x : indices) {
      // Entry "03" takes the name of merch 000001 in market 0. A merch that is not found, or has
      // no name yet, leaves the entry to the prefix rule below.
      CMerch* m = nullptr;
      if (k.m_StrKey == x.key && Center.GetMerchManager().FindMerch(x.code, x.market, m) && m &&
          !m->m_StrMerchName.IsEmpty()) {
        k.m_StrName = m->m_StrMerchName;
        named = true;
      }
    }
    // A name taken from the merch is final: without this, one that begins with an exchange's word
    // would have that word replaced as well.
    if (named) continue;
    // The first two characters are exchanged and the rest is kept: with the word 东湾, 上证指数 becomes
    // 东湾指数.
    if (!east.IsEmpty() && k.m_StrName.Left(2) == u"上证") k.m_StrName = east + k.m_StrName.Mid(2);
    // The southern exchange appears under two spellings, and both give way to the same word.
    if (!south.IsEmpty() && (k.m_StrName.Left(2) == u"深证" || k.m_StrName.Left(2) == u"深圳"))
      k.m_StrName = south + k.m_StrName.Mid(2);
  }
}

}  // namespace

// ---- accessors ----

CSignonGateHelper* CMainFrame::GetSignonHelper() const {
  CQintorDoc* doc = GetDocument();
  return doc ? doc->m_pSignonHelper : nullptr;
}

// Null without a document or a helper, so callers test the gate before they use it.
auth::iSignonGate* CMainFrame::GetSignonGate() const {
  CSignonGateHelper* helper = GetSignonHelper();
  return helper ? helper->GetInterface() : nullptr;
}

// The result is reset first, so without a data centre or a user the caller gets default values and
// nothing left from an earlier call.
void CMainFrame::GetLoginUserInfo(T_LoginUserInfo& out) {
  out = T_LoginUserInfo();
  CAbsCenterManager* c = GetCenterManager();
  if (const T_LoginUser* user = c ? c->GetLoginUserInfo() : nullptr) out = user->m_Info;
}

CMerch* CMainFrame::FindMerch(const CString& StrCode, int iMarketId) {
  CAbsCenterManager* c = GetCenterManager();
  CMerch* merch = nullptr;
  if (!c || !c->GetMerchManager().FindMerch(StrCode, iMarketId, merch)) return nullptr;
  return merch;
}

// For callers that know the code but not its market; which merch is taken when several markets use
// the code is left to the merch manager.
CMerch* CMainFrame::FindMerchByCode(const CString& StrCode) {
  CAbsCenterManager* c = GetCenterManager();
  CMerch* merch = nullptr;
  if (!c || !c->GetMerchManager().FindMerch(StrCode, merch)) return nullptr;
  return merch;
}

void CMainFrame::RequestUserBlockSync() {
  CAbsCenterManager* c = GetCenterManager();
  auth::iSignonGate* gate = GetSignonGate();
  // Does nothing until the log-in is complete, so it may be called at any stage of the session.
  if (!c || !gate || c->GetLoginStage() != ELSLoggedIn) return;
  // For a guest no query goes to the gate; the block manager is notified directly instead.
  if (IsGuestLogin())
    CUserBlockManager::Instance()->Notify(1);
  else
    gate->QueryUserStock();
}

// Looks up without inserting, so asking for a button that was never set gives null and leaves the
// table as it was.
const CMainFrame::T_SessionButton* CMainFrame::GetSessionButton(int iId) const {
  auto it = m_sessionButtons.find(iId);
  return it == m_sessionButtons.end() ? nullptr : &it->second;
}

void CMainFrame::SetSessionButtonShown(int iId, bool bShown) { m_sessionButtons[iId].bShown = bShown; }

bool CMainFrame::IsSimplifiedChinese() const { return CLanguage::GetInistance().IsChinese() != 0; }

// ---- the session start ----

void CMainFrame::OnSessionStart(const CString& StrUserName) { StartSession(StrUserName); }

// May run again for a later session. Windows and the push client are made only when still absent,
// while the schemes, timers, photo and buttons are set anew for the current user. The name must be
// settled before the folders, schemes, formulas and pages, which all depend on it.
void CMainFrame::StartSession(const CString& StrUserName) {
  CQintorDoc* doc = GetDocument();
  CAbsCenterManager* center = GetCenterManager();
  if (!doc || !center) {
    // no data centre: the pages of the named user still open
    if (!StrUserName.IsEmpty() || GetSafeHwnd()) StartUserPages(StrUserName);
    return;
  }
  CGuiTabWnd::SetLanguageStatus(IsSimplifiedChinese());
  RegisterWebFunctions();
  if (!m_pPushPopup && s_pfnPushPopupMaker && m_hWnd) {
    m_pPushPopup = s_pfnPushPopupMaker(this);
    if (m_pPushPopup) m_ownedWindows.push_back(m_pPushPopup->GetPopupWnd());  // the frame destroys it
  }
  // Made even when the popup exists; PlacePushMessageWindow prefers the popup and falls back to
  // this window.
  if (!m_pPushMessageWnd && m_hWnd) {
    auto* w = new CPushMessageWnd;
    if (w->Make(this)) {
      m_pPushMessageWnd = w;
      m_ownedWindows.push_back(w);  // the frame destroys it
    } else {
      // A window that could not be made is not in the frame's list, so it is freed here. The
      // member stays null and the next session tries again.
      delete w;
    }
  }
  // the hourly rights refresh (the web library's; it needs the loaded sign-on client)
  if (auto refresh = GetWebHooks().pfnRightsRefresh) refresh(true);
  center->SetMainWnd(m_hWnd);
  T_LoginUserInfo user;
  GetLoginUserInfo(user);
  // The data centre's name wins; the argument counts only when the centre has none.
  CString name = center->GetUserName();
  if (name.IsEmpty()) name = StrUserName;
  // the user's folders and files are the user's alone
  MakePrivateFolder(CPathFactory::GetPrivateConfigPath(name));
  MakePrivateFolder(CPathFactory::GetPrivateWorkspacePath(name));
  DownloadPrivateConfig();
  CReportScheme::Instance()->Construct(name);
  doc->m_FaceScheme.Contruct(name);
  // the formula library follows the user before the pages ask it for their indicators
  if (CFormulaLib* lib = CFormulaLib::instance(); lib->GetUserName() != name) {
    // The name is set before the reload, so that the reload works for the new user. A new session
    // of the same user skips both and keeps the loaded library.
    lib->SetUserName(name);
    lib->Reload();
  }
  SetFrameTimer(kSessionTimer, 60000);
  SetFrameTimer(kTimedMsgTimer, 60000);
  if (!IsGuestLogin() && CSysConfig::Instance()->m_bUserDealRecord) SetFrameTimer(kUsageTimer, 60000);
  CPluginFuncRight::Instance().SetShowTipWnd(m_hWnd, 1);
  // The previous user's photo goes first and the pointer is cleared, because the guest branch
  // loads no photo and would otherwise keep a dangling one.
  delete m_pUserPhoto;
  m_pUserPhoto = nullptr;
  const CString photo = CPathFactory::GetImageUserPhotoPath();
  if (!user.iconUrl.empty()) {
    const CString address(user.iconUrl.c_str());
    // The call below has no callback and so blocks until the download ends; LoadPhoto further down
    // therefore runs after it.
    if (IsWebLink(address.GetString()))
      URLDownloadToFileW(nullptr, address.GetString(), photo.GetString(), 0, nullptr);
  }
  // Both branches set all three buttons, because an earlier session of the other kind may have
  // left them the opposite way.
  if (IsGuestLogin()) {
    SetSessionButtonShown(49007, false);
    SetSessionButtonShown(49008, true);
    SetSessionButtonShown(49009, true);
  } else {
    SetSessionButtonShown(49008, false);
    SetSessionButtonShown(49009, false);
    SetSessionButtonShown(49007, true);
    SetUserButtonCaption(CString(user.nickName.c_str()), CString(user.mobile.c_str()));
    m_pUserPhoto = LoadPhoto(photo);
  }
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  // the message-centre push client
  if (!doc->m_pNotifyClient && !doc->GetMessageServerAddress().IsEmpty()) {
    // Set before the callbacks are registered, since OnPushText drops a text that arrives while
    // there is no target.
    g_hPushTarget = m_hWnd;
    auto* client = new http_client::CHttpClient;
    client->SetCallHttpData(&OnPushText);
    client->SetCallHttpConn(&OnPushConnectState);
    client->Construct();
    doc->m_pNotifyClient = client;
  }
  if (doc->m_pNotifyClient) {
    auth::iSignonGate* gate = GetSignonGate();
    auth::iServiceDispose* answers = gate ? gate->GetServiceDispose() : nullptr;
    const std::string token = answers ? answers->GetSessionCodeUtf8() : std::string();
    // Done in each session before connecting, so a client kept from an earlier session connects as
    // the current user. The token is empty when there is no gate or it has no answers.
    doc->m_pNotifyClient->SetTokenAndUserID(token, std::to_string(user.customerId));
    doc->m_pNotifyClient->ConnectServer(doc->GetMessageServerAddress(), doc->GetMessageServerPort());
  }
  StartUserPages(name);  // the page manager learns the user and opens the start-up page
  if (s_bFirstSession) {
    // The result is not needed: without a usable saved placement the window stays where it is.
    RestoreFramePlacement(name);
    // Sent, not posted: OnMarketsSynchronized has finished before the welcome window and the
    // session state that follow.
    SendMessage(kMsgMarketsSynchronized, 0, 0);
    CSysConfig* config = CSysConfig::Instance();
    if (!config->GetAdvertText(config->GetWelcomAdvs(), 1).IsEmpty()) ShowWelcome();
    s_bFirstSession = false;
  }
  center->SetSessionState(1);
  if (m_pStatusPort) m_pStatusPort->OnStart();
  if (auto started = GetWebHooks().pfnSessionStarted) started(this);
}

void CMainFrame::ShowWelcome() {
  if (m_hWnd) CDlgWelcome::Open(this);
}

void CMainFrame::RestartToLogin(const CString& StrMessage, bool bShow) {
  if (m_bClosing) return;
  // Set before the message box, which runs its own message loop: a second restart request arriving
  // meanwhile returns at the test above.
  m_bClosing = true;
  if (bShow) LgMessageBox(LgConvertTS(StrMessage), LgConvertTS(u"退出"), MB_ICONINFORMATION);
  if (CQintorApp* app = GetQintorApp()) app->m_bRestart = 1;
  // Posted, so the caller finishes its own work before the window begins to close.
  if (m_hWnd) PostMessage(WM_CLOSE, 0, 0);
}

void CMainFrame::StopRightsRefresh() {
  if (auto refresh = GetWebHooks().pfnRightsRefresh) refresh(false);
}

void CMainFrame::EndSessionWork() {
  StopRightsRefresh();
  // Cleared only while it still names this window, so another frame's registration is left alone.
  // The comparison needs a live m_hWnd, so this must run before the window is destroyed. The same
  // holds for the bridge below.
  if (m_hWnd && g_hPushTarget.load() == m_hWnd) g_hPushTarget = nullptr;
  CNativeCallDispatcher& bridge = CNativeCallDispatcher::Instance();
  if (m_hWnd && bridge.GetNotifyWnd() == m_hWnd) bridge.SetNotifyWnd(nullptr, 0);
  // the frame's page functions go with it
  bridge.RemoveOwner(this);
}

// ---- after the markets are synchronised ----

LRESULT CMainFrame::OnMarketsSynchronized(WPARAM, LPARAM) {
  CQintorDoc* doc = GetDocument();
  CAbsCenterManager* center = GetCenterManager();
  if (!doc || !center) return 0;
  SetIndexDataSource(center);
  BuildKeySpiritEntries();
  if (center->IsOfflineMode()) TrimSystemMenuOffline();
  COptimizeServer* optimiser = COptimizeServer::Instance();
  optimiser->ClearErrServer();
  if (optimiser->BeLocalAndAuthServersIdentical() && optimiser->BeAutoSortMode()) optimiser->SortQuoteServersByPing();
  // the block menu is built anew: a second synchronisation binds each id once
  CArray<T_BlockMenuInfo> menu;
  // Ids run on across the breeds: the first market gets 46900, the next 46901, whichever breed it
  // belongs to.
  int next = kFirstMarketCommand;
  for (CBreed* breed : center->GetMerchManager().m_BreedListPtr) {
    if (!breed) continue;
    T_BlockMenuInfo head;
    head.m_StrName = breed->m_StrBreedCnName;
    // A breed's row is a heading. Id 0 marks it as no command, and GetBlockIdOfCommand skips such
    // rows.
    head.m_iCommandId = 0;
    menu.Add(head);
    for (CMarket* market : breed->m_MarketListPtr) {
      // A null market uses up no id. Once 47900 is given out, next is 47901 and the remaining
      // markets are left out.
      if (!market || next > kLastMarketCommand) continue;
      T_BlockMenuInfo item;
      item.m_StrName = market->m_MarketInfo.m_StrCnName;
      item.m_iCommandId = next++;
      item.m_iBlockId = market->m_MarketInfo.m_iMarketId;
      menu.Add(item);
    }
  }
  SetBlockMenuInfos(menu);
  RenameFeatureMenu();
  // the alarm centre and the arbitrage manager over it: once a session
  doc->StartAlarmCenter();
  if (auto refresh = GetAlarmWindowHooks().pfnRefreshAlarmFlags) refresh();
  // the recorder: once, and only with its configuration file
  if (!m_pRecorder && GetRecorderHooks().pfnCreate) m_pRecorder = GetRecorderHooks().pfnCreate(center);
  // the market statistics download and the radar
  if (auto ready = GetMonitorHooks().pfnMarketsReady) ready(m_hWnd);
  const int variant = CSysConfig::Instance()->m_iVariant;
  if (variant == 5 || variant == 6) OnToggleFeatureToolBar();
  center->OnMarketsReady();
  SetFrameTimer(kBackUpdateTimer, 5000);
  SetFrameTimer(kMarketStateTimer, 1000);
  SetFrameTimer(kSessionTimer, 60000);
  // Pages may have opened before the markets were known, as in the first session, so the views are
  // told to update their data now.
  for (INT_PTR i = 0; i < m_ioViews.GetSize(); ++i)
    if (m_ioViews[i]) m_ioViews[i]->OnVDataForceUpdate();
  RequestUserBlockSync();
  return 0;
}

void CMainFrame::BuildKeySpiritEntries() {
  CArray<CHotKey, CHotKey&>& list = GetHotKeys();
  list.RemoveAll();
  InitPy();
  AppendHotKeyActionHotKeys(list);
  // Done while the list holds only the action entries, so the blocks and merchs added below keep
  // their own names.
  if (CAbsCenterManager* c = GetCenterManager()) SayExchangesAsTheMarkets(list, *c);
  CBlockConfig::Instance()->BuildHotKeyList(list);
  CUserBlockManager::Instance()->BuildUserBlockHotKeyList(list);
  if (CAbsCenterManager* c = GetCenterManager()) c->BuildMerchHotKeys(list);
  // Must come last: EndsInIndicators recognises an unchanged list by its indicators standing at
  // the end.
  RefreshIndicatorHotKeys();
}

namespace {

// Compares field by field. A field left out here could change without RefreshIndicatorHotKeys
// noticing, and the old entry would stay in the list.
bool SameHotKey(const CHotKey& a, const CHotKey& b) {
  return a.m_eHotKeyType == b.m_eHotKeyType && a.m_StrKey == b.m_StrKey && a.m_StrName == b.m_StrName &&
         a.m_StrParam1 == b.m_StrParam1 && a.m_StrPinyin == b.m_StrPinyin && a.m_iParam1 == b.m_iParam1 &&
         a.m_iParam2 == b.m_iParam2 && a.m_StrParam2 == b.m_StrParam2 && a.m_iParam3 == b.m_iParam3 &&
         a.m_iShowId == b.m_iShowId;
}

// Whether the list ends in exactly these indicators and holds no other.
bool EndsInIndicators(const CArray<CHotKey, CHotKey&>& list, const CArray<CHotKey>& indicators) {
  // With 10 entries and 3 indicators, entries 7 to 9 must equal indicators 0 to 2, and entries 0
  // to 6 must hold no indicator. With no indicators at all, the whole list must be free of them.
  const INT_PTR n = list.GetSize(), m = indicators.GetSize();
  // Keeps n - m from going negative, as it is used as an index below.
  if (n < m) return false;
  for (INT_PTR i = 0; i < m; ++i)
    if (!SameHotKey(list[n - m + i], indicators[i])) return false;
  for (INT_PTR i = 0; i < n - m; ++i)
    if (list[i].m_eHotKeyType == EHKTIndex) return false;
  return true;
}

}  // namespace

void CMainFrame::RefreshIndicatorHotKeys() {
  // the library may come after the list was built (the markets synchronised during the log-in),
  // and the user's formulas change: the indicators are taken anew, merchs and the rest stay
  CArray<CHotKey> formulas;
  // Without a library the formulas stay empty, and any indicators still in the list are removed.
  if (CFormulaLib* lib = CFormulaLib::Existing()) lib->BuildHotKeyList(formulas);
  // a list already as it would be is left alone: its revision, and the spirits' shared index, stay
  uint64_t revision = 0;
  if (EndsInIndicators(GetHotKeys(revision), formulas)) return;
  CArray<CHotKey, CHotKey&>& list = GetHotKeys();
  INT_PTR kept = 0;
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i].m_eHotKeyType != EHKTIndex) {
      // Closes the gaps in place and keeps the order: merch, indicator, merch moves entry 2 to
      // place 1 and leaves kept at 2. An entry already in its place is not copied.
      if (kept != i) list[kept] = list[i];
      ++kept;
    }
  // Cuts off the leftovers behind the kept entries before the new indicators are added, so these
  // end up at the tail.
  list.SetSize(kept);
  for (INT_PTR i = 0; i < formulas.GetSize(); ++i) list.Add(formulas[i]);
}

// ---- pushed texts ----

void CMainFrame::OnPushMessage(const std::string& strJson) {
  if (strJson.empty()) return;
  Json::Value root;
  try {
    root = JsonParseOrThrow(strJson);
  } catch (const std::exception&) {
    return;  // a broken push is dropped
  }
  // isMember below requires an object; a push that is an array or a plain value ends here.
  if (!root.isObject()) return;
  int code = 0;
  if (root.isMember("fc") && root["fc"].isString()) {
    const std::string fc = root["fc"].asString();
    // Nine digits at most reach 999999999, which fits an int, so stoi cannot throw. "06" gives 6,
    // while "6a", "-6" and an empty text give 0.
    bool digits = !fc.empty() && fc.size() <= 9;
    for (char ch : fc) digits = digits && ch >= '0' && ch <= '9';
    code = digits ? std::stoi(fc) : 0;
  }
  // A reference, not a copy: it points into root or at the library's shared null value, and both
  // outlast its use here.
  const Json::Value& data =
      root.isMember("data") && root["data"].isObject() ? root["data"] : Json::Value::nullSingleton();
  if (code == 6 && data.isObject()) ShowInfoMessage(data);
}

void CMainFrame::PlacePushMessageWindow(const T_PushMessageRecord& Record) {
  if (!m_hWnd) return;
  CRect rc;
  GetWindowRect(&rc);
  CRect target;
  // A minimised window has no useful rectangle of its own, so the place comes from the screen:
  // 1920 by 1040 gives 1610, 830 to 1910, 1030.
  if (IsIconic()) {
    const int w = ::GetSystemMetrics(SM_CXFULLSCREEN), h = ::GetSystemMetrics(SM_CYFULLSCREEN);
    target.SetRect(w - 310, h - 210, w - 10, h - 10);
  } else {
    // A box of 300 by 200 in the frame's lower right corner: for a frame ending at 1200, 800 it
    // starts at 900, 600.
    target.SetRect(rc.right - 300, rc.bottom - 200, rc.right, rc.bottom);
  }
  if (m_pPushPopup) {
    CWnd* popup = m_pPushPopup->GetPopupWnd();
    if (IsIconic()) {
      // The popup goes by the work area instead, which leaves out the taskbar.
      CRect work;
      ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      target.SetRect(work.right - 310, work.bottom - 210, work.right - 10, work.bottom - 10);
    }
    m_pPushPopup->SetMessage(Record);
    // Placed while the message is already set and before it is shown, so it does not appear with
    // old content or in an old place. SWP_NOACTIVATE leaves the user's focus alone.
    popup->SetWindowPos(nullptr, target.left, target.top, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    m_pPushPopup->ShowPopup();
    return;
  }
  if (!m_pPushMessageWnd) return;
  const int border = ::GetSystemMetrics(SM_CYFRAME);
  // Moves the box up and left by the frame's thickness, so that it does not cover the border.
  target.OffsetRect(-border, -border);
  m_pPushMessageWnd->SetMessage(Record);
  m_pPushMessageWnd->SetWindowPos(nullptr, target.left, target.top, target.Width(), target.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
  m_pPushMessageWnd->ShowWindow(SW_SHOWNOACTIVATE);
}

// Moves a push window that is already showing to the frame's present corner; a hidden or destroyed
// one is left as it is, and the content is not touched.
void CMainFrame::PlaceShownPushMessageWindow() {
  if (m_pPushPopup) {
    CWnd* popup = m_pPushPopup->GetPopupWnd();
    if (!popup || !::IsWindow(popup->m_hWnd) || !popup->IsWindowVisible()) return;
    CRect rc;
    GetWindowRect(&rc);
    popup->SetWindowPos(nullptr, rc.right - 300, rc.bottom - 200, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  if (!m_pPushMessageWnd || !::IsWindow(m_pPushMessageWnd->m_hWnd) || !m_pPushMessageWnd->IsWindowVisible()) return;
  CRect rc;
  GetWindowRect(&rc);
  m_pPushMessageWnd->SetWindowPos(nullptr, rc.right - 325, rc.bottom - 200, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- the session's messages ----

bool CMainFrame::HandleSessionMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  // Set for unhandled messages too. True means the message is finished with lResult as its answer;
  // false leaves it to the caller.
  lResult = 0;
  switch (message) {
    case kMsgMarketsSynchronized: lResult = OnMarketsSynchronized(wParam, lParam); return true;
    case kMsgPushText: {
      // Takes over the copy made by OnPushText, so it is freed on every way out, even when the
      // text is dropped.
      std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(lParam));
      if (text) OnPushMessage(*text);
      return true;
    }
    case CNativeCallDispatcher::kMsgRunOnNotifyThread:
      // The function is run but not freed: it remains the sender's, who must keep it alive until
      // this returns.
      if (auto* job = reinterpret_cast<std::function<void()>*>(lParam)) (*job)();
      return true;
    case 0xBCD: lResult = OnWebCommand(wParam, lParam); return true;
    case 0xBC6: lResult = OnWebPopup(wParam, lParam); return true;
    case 0xFAB: lResult = OnOnlineIme(wParam, lParam); return true;
    case 0x639: lResult = OnUserInfoChangedMsg(); return true;
    case 0x63A:
      if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      return true;
    case 0x649: lResult = OnRightMissingMsg(reinterpret_cast<void*>(wParam)); return true;
    case 0x64C: lResult = OnIndexRightMsg(reinterpret_cast<CString*>(wParam), lParam); return true;
    case 0xBBC: lResult = OnTimingMessage(); return true;
    case 0xBCB: lResult = OnStrategyRecordsMsg(reinterpret_cast<std::string*>(wParam)); return true;
    default: return false;
  }
}
