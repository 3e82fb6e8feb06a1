// The web and information pages of the menus and the user's own pages: where
// each address comes from, which window shows it and at which size; the
// missing-right notice; the user-record update (0x639) and the log-out.
// UI thread.
#include <json/json.h>

#include <filesystem>

#include "AbsCenterManager.h"
#include "CommentStatusBar.h"
#include "Digests.h"
#include "MonitorHooks.h"
#include "GdiPlus.h"
#include "HttpClient.h"
#include "IoViewBase.h"
#include "Language.h"
#include "LoginUserInfo.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "NativeCallDispatcher.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "PluginFuncRight.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "RightsTable.h"
#include "ServiceDispose.h"
#include "SessionWindows.h"
#include "SignonGateHelper.h"
#include "WebLink.h"
#include "SignonGate.h"
#include "SysConfig.h"
#include "UrlMon.h"
#include "WebUrl.h"
#include "WebHooks.h"
#include "MainFrmTimerIds.h"
#include "MainFrameHelpers.h"

namespace {

bool IsWebAddress(const CString& StrText) { return IsWebLink(StrText.GetString()); }

// Service addresses go to the desktop's browser only when they are web addresses; a browser
// that cannot start is said.
bool OpenExternal(const CString& StrAddress, bool bSay = true) { return OpenInBrowser(StrAddress, bSay); }

// A named window size: found, the size and the title; bBrowser when a found
// entry has a zero side and the key sends its page to the browser then.
struct T_Size {
  bool bFound = false;
  bool bBrowser = false;
  CSize size;
  CString StrTitle;
};
T_Size LookUpSize(const CString& StrKey, int iWidth, int iHeight, bool bBrowserOnZero) {
  T_Size s;
  s.size = CSize(iWidth, iHeight);
  if (const CWndSize* e = CSysConfig::Instance()->FindWndSize(StrKey)) {
    s.bFound = true;
    s.StrTitle = e->m_StrTitle;
    s.size = CSize(e->m_iWidth, e->m_iHeight);
    s.bBrowser = bBrowserOnZero && (e->m_iWidth == 0 || e->m_iHeight == 0);
  }
  return s;
}

CString AliasUrl(const CString& StrName) { return CUrlAliasConfig::Instance().GetUrl(StrName); }

bool QueryHasParam(const CString& StrQuery, const CString& StrName) {
  int start = 0;
  while (start <= StrQuery.GetLength()) {
    int amp = StrQuery.Find(u'&', start);
    if (amp < 0) amp = StrQuery.GetLength();
    const CString part = StrQuery.Mid(start, amp - start);
    const int eq = part.Find(u'=');
    if ((eq >= 0 ? part.Left(eq) : part).CompareNoCase(StrName) == 0) return true;
    start = amp + 1;
  }
  return false;
}

// The scrolling news bar's page: the alias with the user's codes.
CString NewsBarAddress() {
  CWebUrl url(u"alias://webnewsscroll");
  url.SetQuery(AddOrgWebCodeParams(url.GetQuery(), TRUE), FALSE);
  return url.IsValid() ? url.GetUrl() : CString();
}
[[maybe_unused]] const bool g_bNewsBarAddress = (CCommentStatusBar::SetAddressResolver(&NewsBarAddress), true);

struct T_InfoPage {
  UINT id;
  const char16_t* alias;
  const char16_t* titleS;
  const char16_t* titleT;
  int cx, cy;
};
// clang-format off
const T_InfoPage kInfoPages[] = {
  {2401, u"newsEx", u"专家资讯", u"專家資訊", 1203, 741},
  {2403, u"ecoIndicator", u"世界经济指标", u"世界經濟指標", 1134, 661},
  {2404, u"holidaySkedule", u"国际休假表", u"國際休假表", 1134, 661},
};
// clang-format on
}  // namespace

CString AddOrgWebCodeParams(const CString& StrQuery, BOOL bDigest) {
  auto* app = dynamic_cast<CQintorApp*>(AfxGetApp());
  CQintorDoc* doc = app ? app->m_pDocument : nullptr;
  auth::iSignonGate* gate = doc && doc->m_pSignonHelper ? doc->m_pSignonHelper->GetInterface() : nullptr;
  auth::iServiceDispose* answers = gate ? gate->GetServiceDispose() : nullptr;
  if (!answers) return StrQuery;
  CString query = StrQuery;
  auto add = [&query](const CString& StrName, const CString& StrValue) {
    if (!query.IsEmpty()) query += u"&";
    query += StrName + u"=" + StrValue;
  };
  if (!QueryHasParam(query, u"orgcode")) {
    const CString org(answers->GetOrgCode().c_str());
    if (!org.IsEmpty())
      add(u"orgcode", bDigest ? qtstr::FromUtf8(Sha1HexDigest(qtstr::ToUtf8(org).c_str())) : org);
  }
  if (!QueryHasParam(query, u"webcode")) add(u"webcode", CString(answers->GetPlatformCode().c_str()));
  return query;
}

// ---- windows ----

CWebPageWindow* CMainFrame::OpenWebWindow(const CString& StrTitleS, const CString& StrTitleT, const CString& StrAddress,
                                          const CSize& szWindow) {
  if (!IsWebAddress(StrAddress)) return nullptr;
  if (auto open = GetWebHooks().pfnOpenWebWindow)
    if (open(StrTitleS, StrTitleT, StrAddress, RECT{0, 0, szWindow.cx, szWindow.cy})) return nullptr;
  const CString title = IsSimplifiedChinese() ? StrTitleS : StrTitleT;
  return CWebPageWindow::Open(this, title, StrAddress, CRect(CPoint(0, 0), szWindow));
}

bool CMainFrame::RouteSessionCommand(UINT nId) {
  for (const T_InfoPage& p : kInfoPages) {
    if (p.id != nId) continue;
    if (!CPluginFuncRight::Instance().IsUserHasRight(318, true)) return true;
    CAbsCenterManager* c = GetCenterManager();
    if (!c || c->GetUserName().IsEmpty()) return true;
    CString address = AliasUrl(p.alias);
    if (address.IsEmpty()) return true;
    if (nId == 2404) address += IsSimplifiedChinese() ? u"?lang=cn" : u"?lang=hk";
    OpenWebWindow(p.titleS, p.titleT, address, CSize(p.cx, p.cy));
    return true;
  }
  switch (nId) {
    case 2402: OpenHKFinanceInfoPage(); return true;
    case 2314:
      if (auto show = GetWebHooks().pfnShowFinanceData) {
        CIoViewBase* view = GetActiveIoView();
        show(view ? view->GetCurrentMerch() : nullptr);
      }
      return true;
    case 2406:
    case 2407:
    case 2408: {
      static const char16_t* const kAliases[] = {u"HK_TV_CGBJM", u"HK_TV_XMWS", u"HK_TV_TBXR"};
      OpenExternal(AliasUrl(kAliases[nId - 2406]));
      return true;
    }
    case 2555: {
      const CWebUrl address(u"alias://download_teamviewer");
      if (!address.IsValid() || address.GetHost().IsEmpty())
        LgMessageBox(u"没有配置地址!", u"", MB_OK);
      else
        OpenExternal(address.GetUrl());
      return true;
    }
    case 2553:
    case 46881:
    case 46882: OpenHelpCenterEntry(nId == 2553 ? 46881 : static_cast<int>(nId)); return true;
    case 46901:
    case 46902:
      if (HasTopToolBar()) OpenPgfPageByName(nId == 46901 ? u"名师战队" : u"VIP1V1", u"", 0, 0, 0);
      return true;
    case 46903: return true;
    case 46888: OpenFinanceCalendar(); return true;
    default: break;
  }
  if (nId >= 46906 && nId <= 46911) {
    if (HasTopToolBar()) OpenNewsCentreEntry(static_cast<int>(nId) - 46906);
    return true;
  }
  if (nId >= 5001 && nId <= 5005) {
    const size_t n = nId - 5001;
    const auto& markets = CSysConfig::Instance()->m_aQuoteMarkets;
    if (HasTopToolBar() && n < markets.size() && !markets[n].second.IsEmpty())
      OpenPgfPageByName(markets[n].second, u"", 0, 0, 0);
    return true;
  }
  return false;
}

void CMainFrame::OpenHKFinanceInfoPage() {
  if (!CPluginFuncRight::Instance().IsUserHasRight(318, true)) return;
  CAbsCenterManager* c = GetCenterManager();
  if (!c || c->GetUserName().IsEmpty()) return;
  CString code = u"00001";
  if (CIoViewBase* view = GetActiveIoView())
    if (CMerch* merch = view->GetCurrentMerch()) code = merch->m_StrMerchCode;
  CWebUrl url(u"alias://newsHk");
  url.SetParam(u"userid", c->GetUserName());
  url.SetParam(u"language", IsSimplifiedChinese() ? u"S" : u"C");
  url.SetParam(u"stockcode", code);
  OpenWebWindow(u"港股财务资讯", u"港股財務資訊 ", url.GetUrl(), CSize(1134, 661));
}

void CMainFrame::OpenHelpCenterEntry(int iCommandId) {
  const INT_PTR n = iCommandId - 46881;
  const auto& entries = CSysConfig::Instance()->m_aHelpCenter;
  if (n < 0 || n >= entries.GetSize()) return;
  const CMenuConfig& e = entries[n];
  if (e.m_StrName.IsEmpty()) return;
  if (e.m_StrUrl.IsEmpty()) {
    OpenPage(e.m_StrName);
    return;
  }
  const T_Size s = LookUpSize(e.m_StrName, 1024, 750, true);
  if (s.bBrowser)
    OpenExternal(e.m_StrUrl);
  else
    ShowTodayComment(e.m_StrResId, e.m_StrUrl, s.size, RGB(0xFF, 0xFF, 0xFF));
}

void CMainFrame::ShowTodayComment(const CString& StrTitle, const CString& StrAddress, const CSize& szWindow,
                                  COLORREF clrBack) {
  if (!IsWebAddress(StrAddress)) return;
  if (auto show = GetWebHooks().pfnShowTodayComment) {
    show(StrTitle, StrAddress, RECT{0, 0, szWindow.cx, szWindow.cy}, clrBack);
    return;
  }
  OpenWebWindow(StrTitle, StrTitle, StrAddress, szWindow);
}

void CMainFrame::OpenFinanceCalendar() {
  // a found entry gives the title; no browser rule
  const T_Size s = LookUpSize(u"财经日历", 900, 680, false);
  const CSize size = s.size.cx > 0 && s.size.cy > 0 ? s.size : CSize(800, 600);
  ShowTodayComment(s.StrTitle, AliasUrl(u"calendar"), size, RGB(0x1E, 0x24, 0x28));
}

void CMainFrame::OpenNewsCentreEntry(int iEntry) {
  const auto& items = CSysConfig::Instance()->m_aNewsCenterTreeItems;
  if (iEntry < 0 || static_cast<size_t>(iEntry) >= items.size()) return;
  CString query;
  query.Format(u"treeid=%d", items[static_cast<size_t>(iEntry)].second);
  const T_WebHooks& hooks = GetWebHooks();
  if (!hooks.pfnNewsInfoUrl || !hooks.pfnNavigateNewsView) return;
  const CString address = hooks.pfnNewsInfoUrl(query);
  CMPIChildFrame* active = GetActiveChildFrame();
  if (!active) return;
  CIoViewBase* news = nullptr;
  if (active->GetPgfName() == u"资讯")
    news = FindNewsView(true);
  else if (OpenPgfPageByName(u"资讯", u"", 0, 0, 0))
    news = FindNewsView(true);
  if (news) hooks.pfnNavigateNewsView(news, address);
}

void CMainFrame::ShowUrlInPage(const CString& StrPageName, const CString& StrAddress, bool bRecord) {
  CMPIChildFrame* active = GetActiveChildFrame();
  if (!active) return;
  if (StrAddress.IsEmpty()) {
    // the installation names no address for the page
    LgMessageBox(CString(u"“") + StrPageName + u"”的页面地址未设置, 无法打开。", AfxGetAppName(), MB_OK | MB_ICONINFORMATION);
    return;
  }
  // pages are led to trusted addresses only
  if (!CNativeCallDispatcher::Instance().IsTrustedAddress(StrAddress)) return;
  const auto navigate = GetWebHooks().pfnNavigateNewsView;
  if (active->GetPgfName() == StrPageName) {
    if (CIoViewBase* news = FindNewsView(true); news && navigate) navigate(news, StrAddress);
    return;
  }
  CMPIChildFrame* f = CPgfManager::Instance()->OpenPgf(StrPageName, 0, 0, StrAddress, bRecord ? 0 : 1);
  if (!f && !CPgfManager::Instance()->QueryPgf(StrPageName, nullptr)) f = OpenWebViewPage(StrPageName);
  if (f) {
    f->BringWindowToTop();
    if (CIoViewBase* news = FindNewsView(true); news && navigate) navigate(news, StrAddress);
  }
}

CMPIChildFrame* CMainFrame::OpenWebViewPage(const CString& StrPageName) {
  for (HWND h = m_hWndMDIClient ? ::GetWindow(m_hWndMDIClient, GW_CHILD) : nullptr; h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (auto* f = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(h)); f && f->GetPgfName() == StrPageName) {
      MDIActivate(f);
      return f;
    }
  OnWindowNew();
  CMPIChildFrame* f = GetActiveChildFrame();
  if (!f || f->GetPgfName() != u"null") return nullptr;
  if (!CreateIoView(33413, true, nullptr)) {
    f->PostMessage(WM_CLOSE);
    return nullptr;
  }
  f->SetPgfName(StrPageName);
  f->SetWindowText(StrPageName);
  return f;
}

void CMainFrame::OpenStrategyPage(const CString& StrCode) {
  CWebUrl url(u"alias://lianghua");
  url.SetParam(u"strategy_Code", StrCode);
  if (url.IsValid()) ShowUrlInPage(u"量化策略", url.GetUrl(), true);
}

void CMainFrame::ShowNewsTab(const CString& StrTitle, const CString& StrAddress) {
  if (StrAddress.Left(4).CompareNoCase(u"www.") != 0 && StrAddress.Left(4).CompareNoCase(u"http") != 0) return;
  if (!CNativeCallDispatcher::Instance().IsTrustedAddress(StrAddress)) return;
  if (auto tab = GetWebHooks().pfnShowNewsTab)
    if (tab(StrTitle.IsEmpty() ? CString(u"资讯详情") : StrTitle, StrAddress)) return;
  // one window per address: a second call shows the first
  for (CWebPageWindow* w : CWebPageWindow::OpenWindows())
    if (w->GetAddress() == StrAddress) {
      w->ShowWindow(SW_RESTORE);
      return;
    }
  CString title = StrTitle.IsEmpty() ? CString(u"资讯详情") : StrTitle;
  if (title.GetLength() > 7) title = title.Left(7) + u"...";
  CWebPageWindow::Open(this, title, StrAddress, CRect());
}

LRESULT CMainFrame::OnRightMissingMsg(void* pRecord) {
  if (!pRecord) return 0;
  if (IsGuestLogin()) {
    CalchubFree(pRecord);
    ShowRegisterPage();
    return 0;  // freed once
  }
  const auto* record = static_cast<const T_MissingRight*>(pRecord);
  if (!record->m_StrMessage.IsEmpty()) {
    LgMessageBox(record->m_StrMessage, u"温馨提示", MB_OK | MB_ICONEXCLAMATION);
  } else {
    const T_Size s = LookUpSize(u"权限提示", 1024, 700, false);
    const CSize size = s.size.cx > 0 && s.size.cy > 0 ? s.size : CSize(800, 600);
    const CString title = u"温馨提示";
    CString tip = record->m_StrTipUrl;
    if (tip.IsEmpty() && record->m_StrPageUrl.IsEmpty()) tip = TipAddressOfRight(record->m_iRight);
    if (!tip.IsEmpty() && record->m_StrPageUrl.IsEmpty()) {
      ShowUrlInPage(title, tip, true);
    } else if (!record->m_StrPageUrl.IsEmpty()) {
      OpenWebWindow(title, LgConvertTS(title), record->m_StrPageUrl, size);
    } else {
      // neither address: the tip page asked for the right by name
      CWebUrl url(tip);
      url.SetParam(u"func", CPluginFuncRight::Instance().GetUserRightName(record->m_iRight));
      OpenWebWindow(title, LgConvertTS(title), url.GetUrl(), size);
    }
  }
  CalchubFree(pRecord);
  return 0;
}

CString CMainFrame::TipAddressOfRight(int iRight) {
  // the sign-on answers' tips: the link of the first tip of that right
  auth::iSignonGate* gate = GetSignonGate();
  auth::iServiceDispose* answers = gate ? gate->GetServiceDispose() : nullptr;
  if (!answers || iRight == 0) return CString();
  T_TipInfo* tips = nullptr;
  int count = 0;
  answers->GetTipList(&tips, &count);
  for (int i = 0; tips && i < count; ++i)
    if (tips[i].funId == iRight && !tips[i].tipsLink.empty()) return CString(tips[i].tipsLink.c_str());
  return CString();
}

// ---- the user's pages ----

void CMainFrame::ShowRegisterPage() {
  const T_Size s = LookUpSize(u"注册", 1024, 750, true);
  const CString address = CSysConfig::Instance()->m_StrRegUrl;
  if (s.bBrowser)
    OpenExternal(address);
  else
    OpenWebWindow(s.StrTitle, s.StrTitle, address, s.size);
}

void CMainFrame::ShowSubscribePage() {
  const T_Size s = LookUpSize(u"订购", 1024, 750, false);
  OpenWebWindow(s.StrTitle, s.StrTitle, CWebUrl(u"alias://subscribe").GetUrl(), s.size);
}

void CMainFrame::ToggleUserDetailPopup() {
  // the account pop-up comes with the caption's windows
}

void CMainFrame::ShowPersonalCentre() { ShowUrlInPage(u"个人中心", CSysConfig::Instance()->m_StrUserInfoUrl, true); }

void CMainFrame::ShowUserDetailPage() {
  const T_Size s = LookUpSize(u"用户详细页面", 1024, 700, true);
  const CString address = CSysConfig::Instance()->m_StrUserInfoUrl;
  if (s.bBrowser) {
    OpenExternal(address);
    return;
  }
  const CString title = s.bFound ? LgConvertTS(s.StrTitle) : CString(u"用户详细页面");
  OpenWebWindow(title, LgConvertTS(title), address, s.size);
}

CString CMainFrame::GetCompleteProfileUrl() {
  T_LoginUserInfo user;
  GetLoginUserInfo(user);
  CWebUrl url(CSysConfig::Instance()->m_StrBindUserUrl);
  url.SetParam(u"openid", u"");
  url.SetParam(u"nickname", CString(user.nickName.c_str()));
  url.SetParam(u"type", u"");
  url.SetParam(u"add", u"add");
  return url.GetUrl();
}

void CMainFrame::ShowCompleteProfilePage() {
  if (!GetQintorApp()) return;
  const CString address = GetCompleteProfileUrl();
  const T_Size s = LookUpSize(u"完善资料", 1024, 700, true);
  if (s.bBrowser)
    OpenExternal(address);
  else
    OpenWebWindow(s.StrTitle, LgConvertTS(s.StrTitle), address, s.size);
}

void CMainFrame::ShowOnlineService() {
  if (!GetQintorApp() || !GetDocument()) return;
  if (!CPluginFuncRight::Instance().IsUserHasRight(u"IM客服", true, true)) return;
  CWebUrl url(u"alias://onlineIm");
  url.SetParam(u"deviceid", CQintorDoc::GetMacAddress());
  const CString address = url.GetUrl();
  const T_Size s = LookUpSize(u"在线客服", 1024, 700, true);
  const CString title = s.bFound ? s.StrTitle : CString(u"在线客服");
  if (s.bBrowser) {
    if (!OpenExternal(address, false))
      if (auth::iSignonGate* gate = GetSignonGate())
        if (auth::iServiceDispose* answers = gate->GetServiceDispose()) {
          T_BannerInfo banner;
          answers->CopyBannerInfo(banner);
          CString text;
          text.Format(u"%s%s", LgTranslateText(u"MainFrm_10900_0", u"欢迎致电热线:").GetString(),
                      banner.serviceTel.c_str());
          LgPromptBox(text, 0);
        }
    return;
  }
  OpenWebWindow(title, LgConvertTS(title), address, s.size);
}

void CMainFrame::SetUserButtonCaption(const CString& StrNickName, const CString& StrMobile) {
  CString text = StrNickName.IsEmpty() ? StrMobile : StrNickName;
  if (text.GetLength() > 4) text = text.Left(4) + u"...";
  m_sessionButtons[49007].StrCaption = text;
}

LRESULT CMainFrame::OnUserInfoChangedMsg() {
  T_LoginUserInfo user;
  GetLoginUserInfo(user);
  if (GetDocument()) {
    Json::Value v(Json::objectValue);
    auto u8 = [](const std::u16string& s) { return qtstr::ToUtf8(CString(s.c_str())); };
    v["userId"] = user.customerId;
    v["mobile"] = u8(user.mobile);
    v["orgCode"] = u8(user.orgCode);
    v["sessionCode"] = "";  // the session code stays in the terminal
    v["loginName"] = u8(user.loginName);
    v["nickName"] = u8(user.nickName);
    v["faceImg"] = u8(user.iconUrl);
    v["qq"] = u8(user.qq);
    v["weChat"] = u8(user.wx);
    v["isLogin"] = !IsGuestLogin();
    v["hotline"] = "";
    CNativeCallDispatcher::Instance().CallWebFunction("receivedNativeUserInfoC", v, -1);
  }
  delete m_pUserPhoto;
  m_pUserPhoto = nullptr;
  if (!user.iconUrl.empty()) {
    const CString photo = CPathFactory::GetImageUserPhotoPath();
    const CString address(user.iconUrl.c_str());
    if (IsWebAddress(address) &&
        URLDownloadToFileW(nullptr, address.GetString(), photo.GetString(), 0, nullptr) == S_OK) {
      m_pUserPhoto = Gdiplus::Image::FromFile(photo.GetString());
      if (m_pUserPhoto && m_pUserPhoto->GetLastStatus() != Gdiplus::Ok) {
        delete m_pUserPhoto;
        m_pUserPhoto = nullptr;
      }
    }
  }
  SetUserButtonCaption(CString(user.nickName.c_str()), CString(user.mobile.c_str()));
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  return 0;
}

// ---- log-out ----

void CMainFrame::Logout() {
  CQintorApp* app = GetQintorApp();
  CQintorDoc* doc = GetDocument();
  CAbsCenterManager* center = GetCenterManager();
  if (!app || !doc || !center) return;
  if (m_pStatusPort) m_pStatusPort->OnStop();
  CNativeCallDispatcher::ClearInstance();
  KillTimer(kMarketDataTimer);
  if (auto stop = GetMonitorHooks().pfnStop) stop();
  StopRightsRefresh();
  StopWorkerThread();
  for (UINT_PTR id : {kClockTimer, kSessionTimer, kTimedMsgTimer, kUsageTimer}) KillTimer(id);
  delete m_pUserPhoto;
  m_pUserPhoto = nullptr;
  SetSessionButtonShown(49007, false);
  SetSessionButtonShown(49008, true);
  SetSessionButtonShown(49009, true);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  doc->ReleaseNotifyClient();
  CPluginFuncRight::Instance().Clear();
  m_userActions.clear();
  // the archive is named after the user, whom the data centre's log-out forgets
  T_LoginUserInfo user;
  GetLoginUserInfo(user);
  center->Logout();
  auth::iSignonGate* gate = GetSignonGate();
  auth::iServiceDispose* answers = gate ? gate->GetServiceDispose() : nullptr;
  if (auth::IRightsTable* rights = answers ? answers->GetRightsTable() : nullptr) rights->ClearSubscriptions();
  std::error_code ec;
  std::filesystem::remove(std::filesystem::path(qtstr::ToUtf8(CPathFactory::GetImageUserPhotoPath())), ec);
  UploadPrivateConfig(CString(user.loginName.c_str()));
  if (gate) gate->Logout();
  for (INT_PTR i = 0; i < m_ioViews.GetSize(); ++i)
    if (m_ioViews[i]) m_ioViews[i]->m_pMerchXml = nullptr;
}
