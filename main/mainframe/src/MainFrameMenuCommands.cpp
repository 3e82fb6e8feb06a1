// The commands of the caption menus and the settings menu: the caption
// buttons' clicks, the quote-menu items, the page, language, skin and font
// items, the connection switches, automatic log-in, the shortcut tool bar,
// starting with the system, the tool commands and the trade program. UI
// thread only.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "EtcXmlConfig.h"
#include "FaceScheme.h"
#include "FeatureNameTable.h"
#include "FloatFormat.h"
#include "GuiTabWnd.h"
#include "IoViewBase.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "LoginFiles.h"
#include "MPIChildFrame.h"
#include "MainFrameHelpers.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "PgfManager.h"
#include "PluginFuncRight.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "SkinManager.h"
#include "SysConfig.h"
#include "UiNotifyCenter.h"
#include "ServiceDispose.h"
#include "WebLink.h"
#include "WebUrl.h"

namespace {

std::string MenuUtf8(const CString& s) { return qtstr::ToUtf8(s); }

struct T_CaptionMenuRow {
  UINT id;
  const char16_t* simple;
  const char16_t* traditional;
  int group;
};
// clang-format off
const T_CaptionMenuRow kCaptionMenus[] = {
  {2001, u"行情", u"行情", 1}, {2002, u"特色功能", u"特色功能", 2}, {2004, u"资讯", u"資訊", 4},
  {2005, u"系统设置", u"系統設置", 5}, {2006, u"帮助", u"幫助", 6},
};
// clang-format on

// The pages a command opens by name.
const char16_t* PageOfCommand(UINT nId) {
  switch (nId) {
    case 2309:
    case 46071: return u"多周期同列";
    case 2311: return u"大利市";
    case 2312: return u"小大利市";
    case 2313: return u"新大利市";
    case 2315: return u"港股成交统计";
    case 46866: return u"成交明细";
    case 46867: return u"套利K线";
    case 46893: return u"文字直播";
    default: return nullptr;
  }
}

bool HasRight(CMainFrame& f, const char16_t* pszCode) { return f.HasFuncRight(CString(pszCode), false); }

// The caption items that stand for a command of the frame's other menus.
UINT CommandOfCaptionItem(UINT nId) {
  switch (nId) {
    case 2300: return 32921;  // 公式管理
    case 2322: return 46029;  // 综合排名
    case 2323: return 34811;  // 指标选股
    case 2329: return 33528;  // 经纪监察
    case 2409: return 46009;  // 投资日记
    case 2410: return 46033;  // 信息地雷
    case 2340: return 46912;  // 委托交易
    case 2341: return 46913;  // 交易设置
    case 2342: return 3000;   // 实盘交易
    case 2343: return 3001;   // 模拟交易
    case 2532: return 35101;  // Excel同步管理
    default: return 0;
  }
}

}  // namespace

// ---- the caption buttons ----

bool CMainFrame::HandleCaptionCommand(UINT nId) {
  const bool caption = (nId >= 2001 && nId <= 2006) || nId == 49007 || nId == 49008 || nId == 49009 || nId == 49011 ||
                       nId == 49093 || nId == 34503 || nId == 35143;
  if (nId >= 2100 && nId <= 2555) HideCaptionMenus();  // an item was chosen: the menus close
  if ((caption || (nId >= 2100 && nId <= 2555)) && !HasMenuItemRight(static_cast<int>(nId))) return true;
  if (caption && m_wndTopToolBar.m_hWnd) {
    for (const T_CaptionMenuRow& r : kCaptionMenus) {
      if (r.id != nId) continue;
      CNCButton* b = FindCaptionButton(nId);
      if (!b) return true;
      CRect rc = b->GetRect();
      rc.left -= m_iBorderWidth;
      rc.bottom = 0;
      CRect wr;
      GetWindowRect(&wr);
      rc.OffsetRect(wr.left, wr.top);
      CRect client;
      GetClientRect(&client);
      ClientToScreen(&client);
      T_CaptionMenu menu;
      menu.m_iPullDownIndex = static_cast<int>(&r - kCaptionMenus);
      menu.m_StrSimple = r.simple;
      menu.m_StrTraditional = r.traditional;
      menu.m_iGroup = r.group;
      menu.m_rcScreen = CRect(rc.left, client.top, rc.right, client.top);
      menu.m_bSimplified = CLanguage::GetInistance().IsChinese() != 0;
      if (m_mapMenuGroups.empty()) BuildCaptionMenus();
      ShowCaptionMenu(menu);
      return true;
    }
    switch (nId) {
      case 34503:
        if (m_connectFlags & 1u)
          DisconnectServers();
        else
          ConnectServers();
        return true;
      case 35143:
        if (m_connectFlags & 2u)
          DisconnectNewsServer();
        else
          ConnectNewsServer();
        return true;
      case 49009: ShowRegisterPage(); return true;
      case 49008:
        if (GetQintorApp()) RestartToLogin(CString(), false);
        return true;
      case 49011:
        if (const CWebUrl address(u"alias://appsub_url"); address.IsValid())
          OpenWebLink(address.GetUrl().GetString());
        return true;
      case 49093: ShowOnlineService(); return true;
      case 49007: OnUserButton(); return true;
      default: break;
    }
  }
  return RouteMenuCommand(nId);
}

void CMainFrame::OnUserButton() {
  T_LoginUserInfo user;
  GetLoginUserInfo(user);
  if (user.loginName.empty()) {
    ShowCompleteProfilePage();
    return;
  }
  switch (CSysConfig::Instance()->m_iUserInfoShowType) {
    case 0: ToggleUserDetailPopup(); break;
    case 1: ShowPersonalCentre(); break;
    case 2: ShowUserDetailPage(); break;
    default: break;
  }
}

// ---- the menu commands ----

// The configured pages and menus: a page of its own, the quote menus' entries
// (2100-2298), the index menu and the caption's items; false for other ids.
bool CMainFrame::RouteConfiguredMenu(UINT nId) {
  if (const char16_t* page = PageOfCommand(nId)) {
    OpenPage(page);
    return true;
  }
  if (nId >= 2100 && nId <= 2199) {
    T_QuoteMenu entry;
    if (GetConfigMenuEntry(static_cast<int>(nId), entry) && !entry.m_StrPgfName.IsEmpty()) OpenPage(entry.m_StrPgfName);
    return true;
  }
  if (nId >= 2200 && nId <= 2298) {
    T_QuoteMenuItem entry;
    if (GetConfigSubMenuEntry(static_cast<int>(nId), entry) && entry.m_iMarketType >= 1 && entry.m_iMarketType <= 3 &&
        GetCenterManager() && !entry.m_StrPgfName.IsEmpty())
      OpenPage(entry.m_StrPgfName);
    return true;
  }
  if (nId >= 35107 && nId <= 35140) {
    OnIndexMenu(nId);
    return true;
  }
  if (const UINT command = CommandOfCaptionItem(nId)) {
    PostMessage(WM_COMMAND, command, 0);
    return true;
  }
  return false;
}

bool CMainFrame::RouteMenuCommand(UINT nId) {
  if (RouteConfiguredMenu(nId)) return true;
  switch (nId) {
    case 2327: SendKLineCommand(46052); return true;  // the K-line's back test
    case 2328:
      // the time-and-sales view's export, on the chart page's view
      if (ShowTimeSaleView()) RelayCommand(GetActiveIoView(), 46858);
      return true;
    case 35106: OnToggleFeatureToolBar(); return true;
    case 2301:
    case 46904: ShowPhaseSort(nullptr); return true;
    case 2302:
      if (CPluginFuncRight::Instance().IsUserHasRight(CString(u"套利模型"), true, false)) ShowArbitrageModels();
      return true;
    case 46894:
      if (CPluginFuncRight::Instance().IsUserHasRight(CString(u"套利模型"), true, false)) ShowArbitrageDialog();
      return true;
    case 46079: ShowArbitrageDialog(); return true;
    case 2321: ShowImmediateMonitoring(); return true;
    case 2502: OnStartPatcher(); return true;
    case 2504: SetAutoLogin(true); return true;
    case 2505: SetAutoLogin(false); return true;
    case 2506:
      if (m_connectFlags & 1u)
        DisconnectServers();
      else
        ConnectServers();
      return true;
    case 2508:
    case 2509:
      if (m_wndReBar.m_hWnd) ShowControlBar(&m_wndReBar, nId == 2508, FALSE);
      RecalcLayout();
      return true;
    case 2511: OnNewPage(); return true;
    case 2512: OnOpenPage(); return true;
    case 2513: OnSavePage(); return true;
    case 2514: OnSavePageAs(); return true;
    case 2515: OnDeleteOrRestorePage(); return true;
    case 2516: OnSetDefaultPage(); return true;
    case 2520:
    case 2521: OnLanguageCommand(nId); return true;
    case 2523:
    case 2524:
      ChangeSkin(nId == 2523 ? 0 : 1);
      ApplySkinToCaption();
      return true;
    case 2526: ChangeFonts(0); return true;
    case 2527: ChangeFonts(1); return true;
    case 2528: ChangeFonts(2); return true;
    case 2529: PostMessage(WM_COMMAND, 32780, 0); return true;
    case 2531: PostMessage(WM_COMMAND, 33529, 0); return true;
    case 46023: OnAutoPageTurnTime(); return true;
    case 46026: OnAddMerchToBlock(); return true;
    case 46027: OnRemoveMerchFromBlock(); return true;
    case 46035:
      if (CQintorDoc* doc = GetDocument()) SetAutoStart(doc->m_bMenuFlag == 0);
      return true;
    case 46856: ToggleAutoLogin(); return true;
    case 46890:
      if (HasRight(*this, u"模拟交易")) OpenPage(u"模拟交易");
      return true;
    case 46892:
      if (HasRight(*this, u"视频直播")) OpenPage(u"直播大厅");
      return true;
    case 46912: StartTradeProgram(); return true;
    case 3000: OnTradePanelCommand(0); return true;
    case 3001: OnTradePanelCommand(1); return true;
    case 46913: RunTradeSettings(); return true;
    case 46920: ToggleShortCutBar(); return true;
    case 46914:
    case 46073: return true;
    default: return RouteMenuDialog(nId);
  }
}

// The active page: the user's own is deleted, the user's copy of a shipped
// page gives the shipped one back, each after a question; a shipped page is refused.
void CMainFrame::OnDeleteOrRestorePage() {
  CPgfManager& pages = *CPgfManager::Instance();
  CMPIChildFrame* f = pages.GetActivePgfChildFrame();
  if (!f || f->GetPgfName().IsEmpty()) return;
  const CString name = f->GetPgfName();
  const int bits = pages.GetPgfStateFlagsByName(name);
  CString text;
  if (bits & KPgfDeletable)
    text.Format(u"确认删除页面: %s", name.GetString());
  else if (bits & KPgfRestorable)
    text.Format(u"确认恢复页面: %s\r\n确认将丢弃您以前对该页面所做的修改！", name.GetString());
  if (text.IsEmpty()) {
    text.Format(u"不能删除或者恢复工作页面: %s", name.GetString());
    LgMessageBox(text, u"提示", MB_OK | MB_ICONWARNING);
    return;
  }
  if (LgMessageBox(text, u"提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  if (!pages.DeleteUserPgf(name, false)) return;
  f->SendMessage(WM_CLOSE);
  if (!(bits & KPgfDeletable)) pages.OpenPgf(name, 0, 0, CString(), 0);
}

// The active page becomes the user's default page.
void CMainFrame::OnSetDefaultPage() {
  CPgfManager& pages = *CPgfManager::Instance();
  if (CMPIChildFrame* f = pages.GetActivePgfChildFrame(); f && !f->GetPgfName().IsEmpty())
    pages.SetCurrentUserDefaultPgf(f->GetPgfName());
}

// Simplified (2520) or traditional (2521) texts everywhere.
void CMainFrame::OnLanguageCommand(UINT nId) {
  CLanguage& l = CLanguage::GetInistance();
  l.Set(nullptr, nId);
  const bool chinese = l.IsChinese() != 0;
  CNCButton::SetLanguageStatus(chinese);
  SetLanguageType(chinese);
  CGuiTabWnd::SetLanguageStatus(chinese);
  SetChineseFlag(chinese);
  ApplyIoViewLanguage(chinese);
  RepaintCaption();
  CUiNotifyCenter::GetInistance().SendUiUpdateMsg();
}

// The active view's merch into a user block (the view's command).
void CMainFrame::OnAddMerchToBlock() {
  CIoViewBase* v = GetActiveIoView();
  if (v && v->GetCurrentMerch())
    RelayCommand(v, 35149);
  else
    LgMessageBox(u"没有选定的商品", u"提示", MB_OK);
}

// The active view's merch out of its user block (the view's command).
void CMainFrame::OnRemoveMerchFromBlock() {
  CIoViewBase* v = GetActiveIoView();
  CMerch* merch = v ? v->GetCurrentMerch() : nullptr;
  if (!merch)
    LgMessageBox(u"没有选定的商品", u"提示", MB_OK);
  else if (!CUserBlockManager::Instance()->GetBlock(merch))
    LgMessageBox(u"该商品不属于任何自选板块", u"提示", MB_OK);
  else
    RelayCommand(v, 35148);
}

int CMainFrame::MenuCommandEnableRule(UINT nId, bool& bCheck) {
  bCheck = false;
  CQintorDoc* doc = GetDocument();
  switch (nId) {
    case 46856: bCheck = doc && doc->m_bAutoLogin; return 1;
    case 46920: bCheck = doc && doc->m_bShowScToolBar; return 1;
    case 46035: bCheck = doc && doc->m_bMenuFlag; return 1;
    case 34503:
    case 34504:
    case 35143:
    case 35144: return 1;
    case 35106: {
      // checked while the feature band shows
      REBARBANDINFO band{};
      band.cbSize = sizeof band;
      band.fMask = RBBIM_STYLE;
      if (m_wndReBar.m_hWnd && m_wndReBar.GetReBarCtrl().GetBandInfo(2, &band)) bCheck = !(band.fStyle & RBBS_HIDDEN);
      return 1;
    }
    default: return -1;
  }
}

void CMainFrame::OnToggleFeatureToolBar() {
  if (!m_wndReBar.m_hWnd) return;
  CReBarCtrl& bar = m_wndReBar.GetReBarCtrl();
  REBARBANDINFO band{};
  band.cbSize = sizeof band;
  band.fMask = RBBIM_STYLE;
  if (!bar.GetBandInfo(2, &band)) return;  // no feature band
  bar.ShowBand(2, (band.fStyle & RBBS_HIDDEN) ? TRUE : FALSE);
  RecalcLayout();
}

namespace {
// An item's text: the owner-drawn menu's own text where the menu is one.
CString ItemText(HMENU hMenu, UINT uPos) {
  CString text;
  if (auto* owner = dynamic_cast<CNewMenu*>(CMenu::FromHandle(hMenu)); owner && owner->GetMenuText(uPos, text, MF_BYPOSITION))
    return text;
  char16_t raw[1025] = {};
  ::GetMenuStringW(hMenu, uPos, raw, 1024, MF_BYPOSITION);
  return CString(raw);
}

void SetItemText(HMENU hMenu, UINT uPos, UINT uId, const CString& StrText) {
  if (auto* owner = dynamic_cast<CNewMenu*>(CMenu::FromHandle(hMenu)); owner && owner->SetMenuText(uPos, StrText, MF_BYPOSITION))
    return;
  ::ModifyMenuW(hMenu, uPos, MF_BYPOSITION | MF_STRING, uId, StrText.GetString());
}

// A sub-menu of a menu by its text, with or without its mnemonic; the menu
// may show the traditional texts. -1 when absent.
int FindSubMenuByText(HMENU hMenu, const CString& StrText, const CString& StrBare) {
  const int n = hMenu ? ::GetMenuItemCount(hMenu) : 0;
  for (int i = 0; i < n; ++i) {
    if (!::GetSubMenu(hMenu, i)) continue;
    const CString shown = ItemText(hMenu, static_cast<UINT>(i));
    if (shown == StrText || shown == StrBare || shown == LgConvertTS(StrText) || shown == LgConvertTS(StrBare)) return i;
  }
  return -1;
}
}  // namespace

void CMainFrame::TrimSystemMenuOffline() {
  HMENU main = m_menuMain.m_hMenu;
  const int at = FindSubMenuByText(main, u"系统(&S)", u"系统");
  if (at < 0) return;
  HMENU system = ::GetSubMenu(main, at);
  // by position, from the end, so each position still names its item
  static const int kPositions[] = {13, 12, 9, 8, 7, 6, 5, 4, 3, 1, 0};
  for (int pos : kPositions)
    if (pos < ::GetMenuItemCount(system)) ::RemoveMenu(system, static_cast<UINT>(pos), MF_BYPOSITION);
  if (m_hWnd) ::DrawMenuBar(m_hWnd);
}

void CMainFrame::RenameFeatureMenu() {
  HMENU main = m_menuMain.m_hMenu;
  const int at = FindSubMenuByText(main, u"特色(&T)", u"特色");
  if (at < 0) return;
  HMENU feature = ::GetSubMenu(main, at);
  if (CSysConfig::Instance()->m_iVariant == 6) {
    ::DeleteMenu(main, static_cast<UINT>(at), MF_BYPOSITION);
    const int view = FindSubMenuByText(main, u"查看(&V)", u"查看");
    if (view >= 0) ::DeleteMenu(::GetSubMenu(main, view), 35106, MF_BYCOMMAND);
    if (m_hWnd) ::DrawMenuBar(m_hWnd);
    return;
  }
  std::map<UINT, CString> names;
  const int n = ::GetMenuItemCount(feature);
  for (int i = 0; i < n; ++i) {
    const UINT id = ::GetMenuItemID(feature, i);
    CString original = ItemText(feature, static_cast<UINT>(i));
    if (original.GetLength() > 1024) original = original.Left(1024);
    CString shown;
    if (!CEtcXmlConfig::Instance().ReadEtcConfig(u"VorIrazString", original, nullptr, shown) || shown.IsEmpty())
      shown = original;
    names[id] = shown;
    if (shown != original) SetItemText(feature, static_cast<UINT>(i), id, shown);
  }
  CFeatureNameTable::Instance().SetMenuNames(names);
}

void CMainFrame::SetConnectFlags(DWORD dwClear, DWORD dwSet, DWORD dwMask) {
  m_connectFlags &= ~(dwClear & dwMask);
  m_connectFlags |= dwSet & dwMask;
}

void CMainFrame::DisconnectNewsServer() {
  CQintorDoc* doc = GetDocument();
  if (!doc || !doc->m_pThirdObject) return;
  m_connectFlags &= ~2u;
  KillTimer(123457);
}

// ---- automatic log-in and the shortcut tool bar ----

void CMainFrame::SetAutoLogin(bool bOn) {
  CQintorDoc* doc = GetDocument();
  CAbsCenterManager* c = GetCenterManager();
  if (!doc || !c) return;
  doc->m_bAutoLogin = bOn ? 1 : 0;
  UpdateUserAutoLogin(c->GetUserName(), doc->m_bAutoLogin);
}

void CMainFrame::ToggleAutoLogin() {
  if (CQintorDoc* doc = GetDocument()) SetAutoLogin(doc->m_bAutoLogin == 0);
}

void CMainFrame::ToggleShortCutBar() {
  CQintorDoc* doc = GetDocument();
  CAbsCenterManager* c = GetCenterManager();
  if (!doc || !c) return;
  doc->m_bShowScToolBar = doc->m_bShowScToolBar ? 0 : 1;
  UpdateUserScToolBar(c->GetUserName(), doc->m_bShowScToolBar);
}

// ---- starting with the system ----

CString CMainFrame::GetAutoStartEntryPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path folder;
  if (config && *config == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return CString();
    folder = std::filesystem::path(home) / ".config";
  }
  CString name = GetOwnProgramName();
  name.Replace(u".exe", u"");
  if (name.IsEmpty()) name = u"quoteterm";
  return qtstr::FromUtf8((folder / "autostart" / (MenuUtf8(name) + ".desktop")).string());
}

bool CMainFrame::SetAutoStart(bool bOn) {
  CQintorDoc* doc = GetDocument();
  const CString path = GetAutoStartEntryPath();
  const std::filesystem::path file(MenuUtf8(path));
  std::error_code ec;
  if (!bOn) {
    if (path.IsEmpty()) return false;
    std::filesystem::remove(file, ec);
    if (doc) doc->m_bMenuFlag = 0;
    return true;
  }
  std::filesystem::create_directories(file.parent_path(), ec);
  // the entry names the start program by its absolute path, quoted for the launcher
  std::string exec = MenuUtf8(GetStartProgramPath());
  std::string quoted = "\"";
  for (char ch : exec) {
    if (ch == '"' || ch == '\\' || ch == '`' || ch == '$') quoted += '\\';
    quoted += ch;
  }
  quoted += "\"";
  const std::filesystem::path tmp = file.string() + ".tmp";
  bool ok = !path.IsEmpty() && !exec.empty();
  if (ok) {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << "[Desktop Entry]\nType=Application\nName=" << file.stem().string() << "\nExec=" << quoted
        << "\nX-GNOME-Autostart-enabled=true\n";
    out.close();
    ok = out.good();
    if (ok) std::filesystem::rename(tmp, file, ec);
    ok = ok && !ec;
    if (!ok) std::filesystem::remove(tmp, ec);
  }
  if (!ok) {
    LgMessageBox(u"系统参数错误,不能随系统启动", u"提示", MB_OK);
    return false;
  }
  if (doc) doc->m_bMenuFlag = 1;
  return true;
}

void CMainFrame::CheckAutoStart() {
  const CString path = GetAutoStartEntryPath();
  std::error_code ec;
  if (!path.IsEmpty() && std::filesystem::exists(std::filesystem::path(MenuUtf8(path)), ec))
    if (CQintorDoc* doc = GetDocument()) doc->m_bMenuFlag = 1;
}

// ---- the tool commands ----

void CMainFrame::OnAutoPageTurnTime() {
  CString current;
  int seconds = 6;
  if (CEtcXmlConfig::Instance().ReadEtcConfig(u"IoViewReport", u"autoPagePeriod", nullptr, current))
    seconds = std::atoi(MenuUtf8(current).c_str());
  CString value;
  value.Format(u"%d", seconds);
  if (!m_fnInputAsker || !m_fnInputAsker(u"自动翻页时间设置", u"请输入自动翻页时间[4-60秒]", value)) return;
  const int n = std::atoi(MenuUtf8(value).c_str());
  if (n < 4 || n > 60) {
    LgPromptBox(u"您输入的时间不符合要求，被忽略!", MB_OK);
    return;
  }
  value.Format(u"%d", n);
  CEtcXmlConfig::Instance().WriteEtcConfig(u"IoViewReport", u"autoPagePeriod", value);
}

void CMainFrame::ReopenSystemPage(const CString& StrName, bool bReload) {
  if (StrName.IsEmpty()) return;
  CPgfManager& pages = *CPgfManager::Instance();
  CMPIChildFrame* f = pages.FindChildFrameByPgfName(StrName);
  if (bReload || !f)
    pages.OpenPgf(StrName, 1, 0, CString(), 0);
  else
    MDIActivate(f);
}

void CMainFrame::ShowHotBlocks() {
  OpenPage(u"热门板块");
  CIoViewBase* v = FindIoViewByCmd(33367, GetActiveChildFrame(), false, false, -1);
  if (v && s_pBlockReportPort) s_pBlockReportPort->SortByDefaultColumn(v, 2, 1);
}

void CMainFrame::SendKLineCommand(int iCommand) {
  CIoViewBase* v = FindIoViewByCmd(33352, GetActiveChildFrame(), false, false, -1);
  if (!v) {
    CMPIChildFrame* page = OpenSysPageByCmd(33352, TRUE, 0);
    v = page ? FindIoViewByCmd(33352, page, false, false, -1) : nullptr;
  }
  if (!v) return;
  if (iCommand < 0) {
    if (s_pIndicatorPort) s_pIndicatorPort->CycleKLinePeriod(v);
  } else {
    // the back test runs on a trading indicator: 短线操盘 goes onto the chart for it when neither is
    // shown, and once the back test (or its refusal) is over the chart is as the user had it
    CString added;
    std::vector<CString> replaced;
    if (iCommand == 46052 && s_pIndicatorPort) {
      CLanguage& lg = CLanguage::GetInistance();
      const CString shortName = lg.TranslateText(u"IoViewKLine_2809_0", u"短线操盘");
      const CString midName = lg.TranslateText(u"IoViewKLine_2810_0", u"中线操盘");
      const std::vector<CString> shown = s_pIndicatorPort->GetIndicatorNames(v);
      auto has = [](const std::vector<CString>& names, const CString& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
      };
      if (!has(shown, shortName) && !has(shown, midName)) {
        s_pIndicatorPort->AddIndicator(v, shortName);
        const std::vector<CString> now = s_pIndicatorPort->GetIndicatorNames(v);
        if (has(now, shortName)) added = shortName;
        for (const CString& n : shown)
          if (!has(now, n) && !has(replaced, n)) replaced.push_back(n);
      }
    }
    if (added.IsEmpty()) {
      RelayCommand(v, static_cast<UINT>(iCommand));
    } else {
      // at once, not posted: the back test (a modal dialog) or its refusal is over when the send returns
      v->SendMessage(WM_COMMAND, static_cast<WPARAM>(iCommand), 0);
    }
    const CArray<CIoViewBase*>& views = GetIoViews();
    bool alive = false;
    for (INT_PTR i = 0; i < views.GetSize() && !alive; ++i) alive = views[i] == v;
    if (!alive) return;  // the view went with its page while the dialog was up
    if (!added.IsEmpty()) {
      if (replaced.empty()) {
        s_pIndicatorPort->RemoveIndicator(v, added);
      } else {
        s_pIndicatorPort->ChangeIndex(v, added, replaced[0]);
        for (size_t i = 1; i < replaced.size(); ++i) s_pIndicatorPort->AddIndicator(v, replaced[i]);
      }
    }
  }
  v->ActivateIoView(CString());
}

// ---- the trade program ----

BOOL CMainFrame::GetTradeProgramPath(CString& StrPath, BOOL bAsk) {
  if (bAsk || !CEtcXmlConfig::Instance().ReadEtcConfig(u"TBWnd", u"trade", nullptr, StrPath)) {
    RunTradeSettings();
    return FALSE;
  }
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(MenuUtf8(StrPath)), ec) ? TRUE : FALSE;
}

void CMainFrame::RunTradeSettings() {
  if (m_fnTradeSetting)
    m_fnTradeSetting();
  else if (ITradePanelPort* port = GetTradePanelPort())
    port->RunTradeSettings(*this);
}

void CMainFrame::ClearTradeProgramPath() { CEtcXmlConfig::Instance().WriteEtcConfig(u"TBWnd", u"trade", nullptr); }

void CMainFrame::StartTradeProgram() {
  CString path;
  if (!GetTradeProgramPath(path, FALSE)) {
    // a stored program that is gone is reported and forgotten
    if (!path.IsEmpty()) {
      LgMessageBox(u"交易程序已不存在！", u"错误", MB_OK);
      ClearTradeProgramPath();
    }
    return;
  }
  if (path.IsEmpty()) return;
  if (ITradePanelPort* port = GetTradePanelPort(); port && !port->MayStartTradeProgram(path)) {
    LgMessageBox(u"交易程序校验失败，未启动。", u"错误", MB_OK);
    return;
  }
  CString folder;
  const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  if (slash > 0) folder = path.Left(slash);
  const int error = StartProgramAt(path, {}, folder);
  if (error == 0) return;
  CString text;
  text.Format(u"执行交易程序失败(%u)！", static_cast<unsigned>(error));
  LgMessageBox(text.Left(100), u"错误", MB_OK);
  ClearTradeProgramPath();
}
