// The web functions the frame registers with the page bridge, and the page
// commands (0xBCD) it carries out on the UI thread. A posting function only
// reads its parameters and posts; the answering ones run on the UI thread
// through the bridge, so the data centre is never read on the browser's.
#include <json/json.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "BlockManager.h"
#include "LoginUserInfo.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "WebHooks.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "NativeCallDispatcher.h"
#include "SelectionHooks.h"
#include "PgfManager.h"
#include "PluginFuncRight.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "ServiceDispose.h"
#include "SessionWindows.h"
#include "SysConfig.h"
#include "WebLink.h"
#include "MainFrameHelpers.h"
#include "SignonGate.h"

namespace {
constexpr UINT kMsgWebCommand = 0xBCD;
// Dialog sizes a page may ask for.
constexpr int kMaxWebWidth = 3840, kMaxWebHeight = 2160;

using Filler = void (*)(const Json::Value& p, T_WebCallParam& r);

std::string Utf8(const std::u16string& s) { return qtstr::ToUtf8(CString(s.c_str())); }

// A posting handler: reads its parameters into the record and posts it to
// the frame's 0xBCD; false when a parameter is missing or of another type.
bool PostWebCall(Filler fill, int id, const std::string& cmd, const std::string& name, const std::string& params,
                 std::string& out) {
  out.clear();
  T_WebCallParam record;
  try {
    const Json::Value p = JsonParseOrThrow(params);
    if (fill) fill(p, record);
  } catch (const std::exception&) {
    return false;
  }
  record.m_iBrowserId = id;
  record.m_strCommand = cmd;
  record.m_strFunction = name;
  record.m_strParams = params;
  CNativeCallDispatcher::Instance().PostToNotifyWnd(record);
  return true;
}
}  // namespace

// The frame's native command table, in its order; the answering handlers run
// on the frame's thread, so the data centre is never read on another.
void RegisterMainFrameNativeCalls(CMainFrame* pFrame) {
  if (!pFrame) return;
  CNativeCallDispatcher& bridge = CNativeCallDispatcher::Instance();
  bridge.SetNotifyWnd(pFrame->m_hWnd, kMsgWebCommand);
  bridge.SetTrustedOrigins(CSysConfig::Instance()->m_aTrustedWebOrigins);
  // no feedbacks: the bridge runs replies and calls in its pages of the
  // browser id itself, and a feedback bound to the frame would outlive it
  bridge.AddCommandDelegate("msg", pFrame, &CMainFrame::OnJsMsg);
  struct T_Row {
    const char* content;
    bool (CMainFrame::*fn)(int, const std::string&, const std::string&, const std::string&, std::string&);
    bool bOnFrameThread;
  };
  static const T_Row kRows[] = {
      {"GetUser", &CMainFrame::OnJsGetUser, true},
      {"Relogin", &CMainFrame::OnJsRelogin, false},
      {"ShowWebDlg", &CMainFrame::OnJsShowWebDlg, false},
      {"OpenExplorer", &CMainFrame::OnJsOpenExplorer, false},
      {"NativeOpenPgf", &CMainFrame::OnJsNativeOpenPgf, false},
      {"OpenTrendPgf", &CMainFrame::OnJsOpenTrendPgf, false},
      {"AddUserStock", &CMainFrame::OnJsAddUserStock, false},
      {"DeleteUserStock", &CMainFrame::OnJsDeleteUserStock, false},
      {"ChangeStockModle", &CMainFrame::OnJsChangeStockModle, false},
      {"OpenWebPgf", &CMainFrame::OnJsOpenWebPgf, false},
      {"ChangeStockDecision", &CMainFrame::OnJsChangeStockDecision, false},
      {"ChangeQuantitative", &CMainFrame::OnJsChangeQuantitative, false},
      {"RefreshUser", &CMainFrame::OnJsRefreshUser, false},
      {"BrowerIdentifier", &CMainFrame::OnJsBrowerIdentifier, false},
      {"QueryUserBlockInfo", &CMainFrame::OnJsQueryUserBlockInfo, true},
      {"QueryMerchIndustry", &CMainFrame::OnJsQueryMerchIndustry, true},
      {"ShowNewspaper", &CMainFrame::OnJsShowNewspaper, false},
      {"CloseCefCell", &CMainFrame::OnJsCloseCefCell, false},
      {"TradeAppDownload", &CMainFrame::OnJsTradeAppDownload, false},
      {"SkinFaceConfig", &CMainFrame::OnJsSkinFaceConfig, true},
      {"HttpDownload", &CMainFrame::OnJsHttpDownload, true},
  };
  for (const T_Row& r : kRows) bridge.AddContentDelegate("msg", r.content, pFrame, r.fn, r.bOnFrameThread);
}

void CMainFrame::RegisterWebFunctions() { RegisterMainFrameNativeCalls(this); }

// ---- the frame's native handlers ----

bool CMainFrame::OnJsMsg(int, const std::string&, const std::string&, const std::string&, std::string& out) {
  out.clear();
  return false;
}

// clang-format off
bool CMainFrame::OnJsRelogin(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out) {
  return PostWebCall([](const Json::Value& p, T_WebCallParam& r) {
    r.m_StrReloginReason = JsonGetWString(p, "reason");
    r.m_bShowReason = JsonGetBool(p, "showReason"); }, id, cmd, name, params, out);
}
bool CMainFrame::OnJsShowWebDlg(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out) {
  return PostWebCall([](const Json::Value& p, T_WebCallParam& r) {
    r.m_StrDialogUrl = JsonGetWString(p, "webUrl");
    r.m_iDialogWidth = std::clamp(JsonGetInt(p, "webWidth"), 0, kMaxWebWidth) + 6;
    r.m_iDialogHeight = std::clamp(JsonGetInt(p, "webHeight"), 0, kMaxWebHeight) + 33; }, id, cmd, name, params, out);
}
bool CMainFrame::OnJsOpenExplorer(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out) {
  return PostWebCall([](const Json::Value& p, T_WebCallParam& r) { r.m_StrBrowserUrl = JsonGetWString(p, "webUrl"); },
                     id, cmd, name, params, out);
}
bool CMainFrame::OnJsNativeOpenPgf(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out) {
  return PostWebCall([](const Json::Value& p, T_WebCallParam& r) {
    r.m_StrPageName = JsonGetWString(p, "pgfName");
    r.m_iPageId = JsonGetInt(p, "id");
    r.m_StrPageFlag = JsonGetWString(p, "flag"); }, id, cmd, name, params, out);
}
bool CMainFrame::OnJsOpenTrendPgf(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out) {
  return PostWebCall([](const Json::Value& p, T_WebCallParam& r) {
    r.m_StrTrendCode = JsonGetWString(p, "merchCode");
    r.m_iTrendMarketId = JsonGetInt(p, "marketID"); }, id, cmd, name, params, out);
}
bool CMainFrame::OnJsAddUserStock(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out) {
  return PostWebCall([](const Json::Value& p, T_WebCallParam& r) {
    r.m_StrAddedCode = JsonGetWString(p, "merchCode");
    r.m_iAddedMarketId = JsonGetInt(p, "marketID"); }, id, cmd, name, params, out);
}
bool CMainFrame::OnJsDeleteUserStock(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out) {
  return PostWebCall([](const Json::Value& p, T_WebCallParam& r) {
    r.m_StrDeletedCode = JsonGetWString(p, "merchCode");
    r.m_iDeletedMarketId = JsonGetInt(p, "marketID"); }, id, cmd, name, params, out);
}
bool CMainFrame::OnJsChangeStockModle(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out) {
  return PostWebCall([](const Json::Value& p, T_WebCallParam& r) {
    r.m_StrStockModelCode = JsonGetWString(p, "stockModleCode"); }, id, cmd, name, params, out);
}
bool CMainFrame::OnJsOpenWebPgf(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out) {
  return PostWebCall([](const Json::Value& p, T_WebCallParam& r) {
    r.m_StrWebPageName = JsonGetWString(p, "pgfName");
    r.m_StrWebPageUrl = JsonGetWString(p, "webUrl"); }, id, cmd, name, params, out);
}
bool CMainFrame::OnJsChangeStockDecision(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out) {
  return PostWebCall([](const Json::Value& p, T_WebCallParam& r) {
    r.m_StrStockDecisionCode = JsonGetWString(p, "stockDecisonCode"); }, id, cmd, name, params, out);
}
bool CMainFrame::OnJsChangeQuantitative(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out) {
  return PostWebCall([](const Json::Value& p, T_WebCallParam& r) {
    r.m_StrQuantitativeCode = JsonGetWString(p, "quantitativeCode"); }, id, cmd, name, params, out);
}
bool CMainFrame::OnJsRefreshUser(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out) {
  return PostWebCall([](const Json::Value& p, T_WebCallParam& r) { r.m_iUserId = JsonGetInt(p, "userId"); },
                     id, cmd, name, params, out);
}
bool CMainFrame::OnJsShowNewspaper(int id, const std::string& cmd, const std::string& name, const std::string& params, std::string& out) {
  return PostWebCall([](const Json::Value& p, T_WebCallParam& r) {
    r.m_iNewspaperId = JsonGetInt(p, "indexID");
    r.m_StrNewspaperTitle = JsonGetWString(p, "title");
    r.m_StrNewspaperUrl = JsonGetWString(p, "url");
    r.m_StrNewspaperDate = JsonGetWString(p, "releaseDate"); }, id, cmd, name, params, out);
}
// clang-format on

bool CMainFrame::OnJsCloseCefCell(int id, const std::string& cmd, const std::string& name, const std::string& params,
                                  std::string& out) {
  PostWebCall([](const Json::Value& p, T_WebCallParam& r) { r.m_StrClosingFunction = JsonGetWString(p, "cefFunction"); },
              id, cmd, name, params, out);
  return false;  // the page learns nothing of whether its window went
}

bool CMainFrame::OnJsTradeAppDownload(int id, const std::string& cmd, const std::string& name,
                                      const std::string& params, std::string& out) {
  out.clear();
  T_WebCallParam record;
  record.m_iBrowserId = id;
  record.m_strCommand = cmd;
  record.m_strFunction = name;
  record.m_strParams = params;
  record.m_strTradeAppParams = params;
  CNativeCallDispatcher::Instance().PostToNotifyWnd(record);
  return false;
}

bool CMainFrame::OnJsBrowerIdentifier(int, const std::string&, const std::string&, const std::string&,
                                      std::string& out) {
  out.clear();
  return true;
}

bool CMainFrame::OnJsHttpDownload(int, const std::string&, const std::string&, const std::string& params,
                                  std::string& out) {
  out.clear();
  try {
    const CString url = JsonGetWString(JsonParseOrThrow(params), "url");
    // the shell opens only web addresses; the frame's thread does it
    OpenInBrowser(url);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool CMainFrame::OnJsGetUser(int, const std::string&, const std::string&, const std::string&, std::string& out) {
  out.clear();
  if (!GetDocument()) return false;
  T_LoginUserInfo user;
  GetLoginUserInfo(user);
  auth::iSignonGate* gate = GetSignonGate();
  auth::iServiceDispose* answers = gate ? gate->GetServiceDispose() : nullptr;
  T_BannerInfo banner;
  if (answers) answers->CopyBannerInfo(banner);
  Json::Value v(Json::objectValue);
  v["userId"] = user.customerId;
  v["mobile"] = Utf8(user.mobile);
  v["orgCode"] = Utf8(user.orgCode);
  v["sessionCode"] = "";  // the session code stays in the terminal
  v["loginName"] = Utf8(user.loginName);
  v["nickName"] = Utf8(user.nickName);
  v["faceImg"] = Utf8(user.iconUrl);
  v["qq"] = Utf8(user.qq);
  v["weChat"] = Utf8(user.wx);
  v["isLogin"] = !IsGuestLogin();
  v["hotline"] = Utf8(banner.serviceTel);
  out = JsonCompact(v);
  return true;
}

bool CMainFrame::OnJsQueryUserBlockInfo(int, const std::string&, const std::string&, const std::string& params,
                                        std::string& out) {
  out.clear();
  int id = 0;
  try {
    id = JsonGetInt(JsonParseOrThrow(params), "userId");
  } catch (const std::exception&) {
    return false;
  }
  T_LoginUserInfo user;
  GetLoginUserInfo(user);
  if (id != user.customerId) return false;
  CArray<CMerch*, CMerch*> merchs;
  CUserBlockManager::Instance()->GetMerchsInBlock(CUserBlockManager::GetDefaultUserOptionsBlockName(), merchs);
  Json::Value v(Json::objectValue);
  v["merchNum"] = static_cast<int>(merchs.GetSize());
  v["userBlock"] = Json::Value(Json::arrayValue);
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
    if (!merchs[i]) continue;
    Json::Value e(Json::objectValue);
    e["marketId"] = static_cast<int>(merchs[i]->m_iMarketId);
    e["merchCode"] = qtstr::ToUtf8(merchs[i]->m_StrMerchCode);
    v["userBlock"].append(e);
  }
  out = JsonCompact(v);
  return true;
}

bool CMainFrame::OnJsQueryMerchIndustry(int, const std::string&, const std::string&, const std::string& params,
                                        std::string& out) {
  out.clear();
  Json::Value p;
  try {
    p = JsonParseOrThrow(params);
  } catch (const std::exception&) {
    return false;
  }
  const Json::Value& list = p.isObject() ? p["Industry"] : Json::Value::nullSingleton();
  if (!list.isArray()) {
    out = "null";
    return false;
  }
  Json::Value answer(Json::objectValue);
  answer["merch"] = Json::Value(Json::arrayValue);
  for (const Json::Value& e : list) {
    const int market = e.isObject() && e["marketId"].isInt() ? e["marketId"].asInt() : 0;
    const std::string code = e.isObject() && e["merchCode"].isString() ? e["merchCode"].asString() : "";
    CString industry;
    if (CMerch* merch = FindMerch(qtstr::FromUtf8(code), market)) {
      CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
      CBlockConfig::Instance()->GetBlocksByMerch(merch, blocks);
      for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        if (blocks[i] && blocks[i]->m_pCollection && blocks[i]->m_pCollection->m_StrName == u"行业板块")
          industry = blocks[i]->m_blockInfo.m_StrBlockName;
    }
    Json::Value item(Json::objectValue);
    item["marketId"] = market;
    item["merchCode"] = code;
    item["industryName"] = qtstr::ToUtf8(industry);
    answer["merch"].append(item);
  }
  out = JsonCompact(answer);
  return true;
}

bool CMainFrame::OnJsSkinFaceConfig(int, const std::string&, const std::string&, const std::string&,
                                    std::string& out) {
  out = GetWebThemeJson();
  return true;
}

// ---- the page commands ----

LRESULT CMainFrame::OnWebCommand(WPARAM, LPARAM lParam) {
  std::unique_ptr<T_WebCallParam> record(reinterpret_cast<T_WebCallParam*>(lParam));
  if (!record) return 0;
  const T_WebCallParam& r = *record;
  const std::string& f = r.m_strFunction;
  if (f == "ChangeQuantitative") {
    OpenStrategyPage(r.m_StrQuantitativeCode);
  } else if (f == "Relogin") {
    OnWebRelogin(r);
  } else if (f == "ShowNewspaper") {
    ShowNewsTab(r.m_StrNewspaperTitle, r.m_StrNewspaperUrl);
  } else if (f == "CloseCefCell") {
    CloseWebCell(r);
  } else if (f == "ShowWebDlg") {
    ShowWebDialog(r.m_StrDialogUrl, r.m_iDialogWidth, r.m_iDialogHeight);
  } else if (f == "OpenExplorer") {
    OpenInBrowser(r.m_StrBrowserUrl);
  } else if (f == "OpenTrendPgf") {
    OpenTrendPageOfMerch(r.m_StrTrendCode, r.m_iTrendMarketId);
  } else if (f == "OpenWebPgf") {
    ShowUrlInPage(r.m_StrWebPageName, r.m_StrWebPageUrl, true);
  } else if (f == "AddUserStock") {
    if (PageMayChangeUserStock(r.m_StrAddedCode, r.m_iAddedMarketId, false))
      ChangeUserStock(r.m_StrAddedCode, r.m_iAddedMarketId, false);
  } else if (f == "DeleteUserStock") {
    if (PageMayChangeUserStock(r.m_StrDeletedCode, r.m_iDeletedMarketId, true))
      ChangeUserStock(r.m_StrDeletedCode, r.m_iDeletedMarketId, true);
  } else if (f == "RefreshUser") {
    RefreshUserInfo(r);
  } else if (f == "NativeOpenPgf") {
    OpenWebPgfPage(r);
  } else if (f == "ChangeStockModle") {
    if (auto model = GetSelectionHooks().pfnStockModel) model(r.m_StrStockModelCode);
  } else if (f == "ChangeStockDecision") {
    ShowStockDecision(r);
  } else if (f == "TradeAppDownload") {
    if (ITradePanelPort* port = GetTradePanelPort())
      port->ForwardTradeAppDownload(r.m_iBrowserId, r.m_strTradeAppParams);
  }
  return 1;
}

void CMainFrame::ShowStockDecision(const T_WebCallParam& Param) {
  const CString& code = Param.m_StrStockDecisionCode;
  if (code.IsEmpty() || !CPluginFuncRight::Instance().IsUserHasRight(code, true, true)) return;
  CMPIChildFrame* page = CPgfManager::Instance()->OpenPgf(u"个股决策", 0, 0, CString(), 0);
  if (!page) return;
  CIoViewBase* kline = FindIoViewByCmd(33352, page, true, true, -1);
  if (kline && s_pIndicatorPort) s_pIndicatorPort->AddIndicator(kline, code);
}

LRESULT CMainFrame::OnWebPopup(WPARAM wParam, LPARAM lParam) {
  std::unique_ptr<CString> name(reinterpret_cast<CString*>(wParam));
  std::unique_ptr<CString> url(reinterpret_cast<CString*>(lParam));
  if (name && url) ShowNewsTab(*name, *url);
  return 0;
}

LRESULT CMainFrame::OnOnlineIme(WPARAM, LPARAM lParam) {
  if (const auto* text = reinterpret_cast<const char16_t*>(lParam)) OpenInBrowser(CString(text));
  return 0;
}

CWebPageWindow* CMainFrame::ShowWebDialog(const CString& StrUrl, int iWidth, int iHeight) {
  // a page is led only to trusted addresses
  if (!CNativeCallDispatcher::Instance().IsTrustedAddress(StrUrl)) return nullptr;
  iWidth = std::clamp(iWidth, 0, kMaxWebWidth + 6);
  iHeight = std::clamp(iHeight, 0, kMaxWebHeight + 33);
  if (auto open = GetWebHooks().pfnOpenWebWindow)
    if (open(CString(), CString(), StrUrl, RECT{0, 0, iWidth + 5, iHeight + 33})) return nullptr;
  return CWebPageWindow::Open(this, CString(), StrUrl, CRect(0, 0, iWidth + 5, iHeight + 33));
}

void CMainFrame::OpenTrendPageOfMerch(const CString& StrCode, int iMarketId) {
  if (CMerch* merch = FindMerch(StrCode, iMarketId)) OpenViewPage(33351, merch, false);
}

void CMainFrame::CloseWebCell(const T_WebCallParam& Param) {
  // the browser's hosts, wherever they are; without the browser library only
  // the frame's own web windows
  if (auto close = GetWebHooks().pfnCloseBrowserHosts)
    close(Param.m_iBrowserId);
  else
    for (CWebPageWindow* w : CWebPageWindow::OpenWindows())
      if (w->m_hWnd && (Param.m_iBrowserId == -1 || w->GetBrowserId() == Param.m_iBrowserId))
        w->PostMessage(WM_CLOSE, 0, 0);
  CNativeCallDispatcher::Instance().RemovePages(Param.m_iBrowserId);
  CAbsCenterManager* c = GetCenterManager();
  if (Param.m_StrClosingFunction == u"userRegedit" && c && c->GetLoginStage() == ELSLoggedIn)
    RestartToLogin(CString(), false);
}

// A page changes the user's block only when the user agrees.
bool CMainFrame::PageMayChangeUserStock(const CString& StrCode, int iMarketId, bool bRemove) {
  CMerch* merch = FindMerch(StrCode, iMarketId);
  if (!merch) return false;
  CString text;
  text.Format(bRemove ? u"网页请求把“%s(%s)”从自选股中删除，是否同意？" : u"网页请求把“%s(%s)”加入自选股，是否同意？",
              merch->m_StrMerchName.GetString(), merch->m_StrMerchCode.GetString());
  return LgMessageBoxOwner(m_hWnd, text, u"提示", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CMainFrame::OnWebRelogin(const T_WebCallParam& Param) {
  CAbsCenterManager* c = GetCenterManager();
  if (c && c->GetLoginUserInfo()) RestartToLogin(Param.m_StrReloginReason, Param.m_bShowReason);
}

void CMainFrame::RefreshUserInfo(const T_WebCallParam& Param) {
  auth::iSignonGate* gate = GetSignonGate();
  if (!gate) return;
  T_LoginUserInfo user;
  GetLoginUserInfo(user);
  if (Param.m_iUserId == user.customerId) gate->QueryCustInfo();
}

void CMainFrame::OpenWebPgfPage(const T_WebCallParam& Param) {
  RecordUserAction(Param.m_StrPageName, 1);
  if (!HasTopToolBar()) return;
  if (Param.m_StrPageName == u"个股资讯")
    ShowUrlInPage(u"个股资讯", Param.m_StrPageFlag, true);
  else
    OpenPgfPageByName(Param.m_StrPageName, u"", 0, 0, 0);
}
