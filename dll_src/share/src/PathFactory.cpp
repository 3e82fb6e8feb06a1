#include "PathFactory.h"

#include "FileSystem.h"
#include "TextCoding.h"

#include <cstring>
#include <string>

namespace {

const CString kRoot = u"./";
const CString kConfig = u"CONFIG";
const CString kWorkspace = u"workspace";
const CString kTrade = u"trade";
const CString kPrivate = u"private";
const CString kExcel = u"excel";
const CString kChart = u"chart";
const CString kImage = u"image";
const CString kFont = u"font";
const CString kMarketData = u"marketdata";

CString Pub() { return kRoot + kConfig + u"/"; }
CString PrivCfg(const CString& user) { return CPathFactory::GetPrivateRootPath(user) + kConfig + u"/"; }
CString Img() { return kRoot + kImage + u"/"; }

bool EntryExists(const CString& path) {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(path.GetString(), &fd);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return true;
}

// The path as UTF-8 (narrow file functions take UTF-8 paths) in a getter's own
// buffer; a path that does not fit gives the empty string.
char* Narrow(char (&buffer)[MAX_PATH], const CString& path) {
  std::string s;
  if (!Unicode2MultiChar(CP_UTF8, path.GetString(), s) || s.size() >= sizeof buffer) s.clear();
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return buffer;
}

bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

CString CPathFactory::GetPrivateFolderName(const CString& StrUserName) {
  const std::u16string& name = StrUserName.Str();
  bool onlyDotsAndBlanks = !name.empty();
  bool escapes = false;
  for (char16_t c : name) {
    if (c != u'.' && c != u' ') onlyDotsAndBlanks = false;
    if (c == u'/' || c == u'\\' || c == u'%' || IsControl(c)) escapes = true;
  }
  if (!escapes && !onlyDotsAndBlanks) return StrUserName;
  // "%" is encoded too: an encoded name never equals another name, encoded or not
  std::u16string out;
  for (char16_t c : name) {
    if (c == u'/' || c == u'\\' || c == u'%' || IsControl(c) || onlyDotsAndBlanks) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned>(c) & 0xFFu);
      out.append(buf, buf + 3);
    } else {
      out += c;
    }
  }
  return CString(std::move(out));
}

CString CPathFactory::GetRootPath() { return kRoot; }
CString CPathFactory::GetPublicConfigPath() { return Pub(); }
CString CPathFactory::GetPublicWorkspacePath() { return kRoot + kWorkspace + u"/"; }

CString CPathFactory::GetPrivateRootPath(const CString& StrUserName) {
  CString s = kRoot + kPrivate + u"/";
  if (!StrUserName.IsEmpty()) s += GetPrivateFolderName(StrUserName) + u"/";
  return s;
}

CString CPathFactory::GetPrivateConfigPath(const CString& u) { return PrivCfg(u); }
CString CPathFactory::GetPrivateWorkspacePath(const CString& u) { return GetPrivateRootPath(u) + kWorkspace + u"/"; }
CString CPathFactory::GetPrivateTradePath(const CString& u) { return GetPrivateRootPath(u) + kTrade + u"/"; }
CString CPathFactory::GetPrivateExcelPath(const CString& u) { return GetPrivateRootPath(u) + kExcel + u"/"; }
CString CPathFactory::GetPrivateKLinePath(const CString& u) { return GetPrivateRootPath(u) + kChart + u"/"; }
CString CPathFactory::GetUserNoteInfoFilePath(const CString& u) { return GetPrivateRootPath(u) + u"note/"; }
CString CPathFactory::GetImagePath() { return Img(); }
CString CPathFactory::GetFontPath() { return kRoot + kFont + u"/"; }
CString CPathFactory::GetOfflineDataPath() { return kRoot + u"offlinedata/"; }
CString CPathFactory::GetTemplatePath() { return kRoot + u"template/"; }
CString CPathFactory::GetMarketDataDir() { return kMarketData; }

CString CPathFactory::GetSysConfigFileName() { return u"sys_config.xml"; }
CString CPathFactory::GetIndexFileName() { return u"sys_index.xml"; }
CString CPathFactory::GetSysBlocksFileName() { return u"sys_blocks.xml"; }
CString CPathFactory::GetRelativeMerchsFileName() { return u"relative_merchs.xml"; }
CString CPathFactory::GetHkWarrantFileName() { return u"hk_warrants.xml"; }
CString CPathFactory::GetGridHeadFileName() { return u"grid_head.xml"; }
CString CPathFactory::GetEssenceHttpInfoPath() { return u"essence_httpinfo.txt"; }
CString CPathFactory::GetMarketDataFlagName(DWORD dwKind) {
  return dwKind == 0 ? CString(u"dataflag.xml") : CString(u"historyflag.xml");
}

#define SHARE_PUBLIC_FILE(getter, name) \
  CString CPathFactory::getter() { return Pub() + u##name; }
SHARE_PUBLIC_FILE(GetServerInfoPath, "server_info.xml")
SHARE_PUBLIC_FILE(GetSortServerPath, "sort_server.xml")
SHARE_PUBLIC_FILE(GetUserInfoPath, "user_info.xml")
SHARE_PUBLIC_FILE(GetSysConfigFilePath, "sys_config.xml")
SHARE_PUBLIC_FILE(GetCaptionConfigFilePath, "caption_config.xml")
SHARE_PUBLIC_FILE(GetToolBarConfigFilePath, "toolbar_config.xml")
SHARE_PUBLIC_FILE(GetMarketInfoFilePath, "market_info.xml")
SHARE_PUBLIC_FILE(GetArbitragePublicPath, "Arbitrage.xml")
SHARE_PUBLIC_FILE(GetLoginErrServerPath, "loginerr.xml")
SHARE_PUBLIC_FILE(GetAHcfgPath, "AHcfg.xml")
SHARE_PUBLIC_FILE(GetPublicNotifyMsgTemp, "notifyfiletemp.rtf")
SHARE_PUBLIC_FILE(GetFlagIndexFileFullName, "flag_index.xml")
SHARE_PUBLIC_FILE(GetSysIndexFileFullName, "sys_index.xml")
SHARE_PUBLIC_FILE(GetSysBlocksFileFullName, "sys_blocks.xml")
SHARE_PUBLIC_FILE(GetUserBlocksPulbicFilePullName, "user_blocks.xml")
SHARE_PUBLIC_FILE(GetCustomBlocksPulbicFilePullName, "custom_blocks.xml")
SHARE_PUBLIC_FILE(GetTradeUserInfoPath, "trade_user_info.xml")
SHARE_PUBLIC_FILE(GetLanguageSetupFileName, "LanguageSetup.xml")
SHARE_PUBLIC_FILE(GetSkinSetupFileName, "SkinSetup.ini")
#undef SHARE_PUBLIC_FILE

char* CPathFactory::GetSysDefaultColorFileName() {
  static char buffer[MAX_PATH];
  return Narrow(buffer, Pub() + u"ClrSysDefault.xml");
}

#define SHARE_PRIVATE_FILE(getter, name) \
  CString CPathFactory::getter(const CString& u) { return PrivCfg(u) + u##name; }
SHARE_PRIVATE_FILE(GetGridHeadFilePath, "grid_head.xml")
SHARE_PRIVATE_FILE(GetProxyInfoPath, "proxy_info.xml")
SHARE_PRIVATE_FILE(GetAlarmMerchPath, "alarms.xml")
SHARE_PRIVATE_FILE(GetCustomAlarmPath, "CustomAlm.wav")
SHARE_PRIVATE_FILE(GetIntervalTrendPath, "interval_trend.xml")
SHARE_PRIVATE_FILE(GetArbitragePath, "Arbitrage.xml")
SHARE_PRIVATE_FILE(GetFavBrokerPath, "favbroker.xml")
SHARE_PRIVATE_FILE(GetLoginBackUpPath, "LoginBk.dat")
SHARE_PRIVATE_FILE(GetVcmMerchPath, "vcm.xml")
SHARE_PRIVATE_FILE(GetSysIndexParamsFileFullName, "sys_index_params.xml")
SHARE_PRIVATE_FILE(GetModifyIndexFileFullName, "modify_index.xml")
SHARE_PRIVATE_FILE(GetModifyIndexParamsFileFullName, "modify_index_params.xml")
SHARE_PRIVATE_FILE(GetUserIndexFileFullName, "user_index.xml")
SHARE_PRIVATE_FILE(GetUserIndexParamsFileFullName, "user_index_params.xml")
SHARE_PRIVATE_FILE(GetSelfDrawFileFullName, "self_draw.xml")
SHARE_PRIVATE_FILE(GetUserBlocksFileFullName, "user_blocks.xml")
SHARE_PRIVATE_FILE(GetCustomBlocksFileFullName, "custom_blocks.xml")
SHARE_PRIVATE_FILE(GetChouMaParamFullName, "chouMaParam.xml")
SHARE_PRIVATE_FILE(GetProfitLossFilePath, "TradeLoacate.plf")
#undef SHARE_PRIVATE_FILE

#define SHARE_PRIVATE_NARROW(getter, name)               \
  char* CPathFactory::getter(const CString& u) {         \
    static char buffer[MAX_PATH];                        \
    return Narrow(buffer, PrivCfg(u) + u##name);         \
  }
SHARE_PRIVATE_NARROW(GetIndexUserOnlineFileFullName, "user_index_online.xml")
SHARE_PRIVATE_NARROW(GetIndexOrgOnlineFileFullName, "org_index_online.xml")
SHARE_PRIVATE_NARROW(GetSelectStockPath, "sel_stock.xml")
SHARE_PRIVATE_NARROW(GetUseKLineConfigFileName, "UseKLineConfig.xml")
#undef SHARE_PRIVATE_NARROW

CString CPathFactory::GetProfitLossDbPath(const CString& StrUserName) {
  const CString name = u"TradeLoacate.mdb";
  CString path = PrivCfg(StrUserName) + name;
  if (!EntryExists(path)) FileCopyTo(Pub(), PrivCfg(StrUserName), name, 0);
  return EntryExists(path) ? path : CString();
}

CString CPathFactory::GetUserTradeCfgFileFullName(const CString& u) {
  return GetPrivateRootPath(u) + kTrade + u"/" + u"tradeCfg.xml";
}
CString CPathFactory::GetFundHoldFileFullName() { return GetOfflineDataPath() + u"FundHold.dat"; }

char* CPathFactory::GetMarketDataFlagPath(DWORD dwKind) {
  static char buffer[MAX_PATH];
  CString s;
  s.Format(u"%s\\%s", kMarketData.GetString(), GetMarketDataFlagName(dwKind).GetString());
  return Narrow(buffer, s);
}

#define SHARE_IMAGE(getter, name) \
  CString CPathFactory::getter() { return Img() + u##name; }
SHARE_IMAGE(GetImageMainFrameBkGroundPath, "MainFrameBkGroud.jpg")
SHARE_IMAGE(GetImageMainIcon48Path, "Main48.ico")
SHARE_IMAGE(GetImageMainIcon32Path, "Main32.ico")
SHARE_IMAGE(GetTradeIcoPath, "TradeLogo.ico")
SHARE_IMAGE(GetTitleBmpPath, "login_caption.bmp")
SHARE_IMAGE(GetImageAlarmPath, "alarm.bmp")
SHARE_IMAGE(GetImageMenuBarBtnPath, "titlebar_menu.bmp")
SHARE_IMAGE(GetImageMenuItemPath, "menuItem.png")
SHARE_IMAGE(GetImageLoginCaptionPath, "title.png")
SHARE_IMAGE(GetImageLogoFilePath, "logo.png")
SHARE_IMAGE(GetImageLoginLogoPath, "logo.png")
SHARE_IMAGE(GetImageLoginTitlePicture, "title_picture.png")
SHARE_IMAGE(GetImageLoginSettingPath, "set.png")
SHARE_IMAGE(GetImageLoginClosePath, "exit.png")
SHARE_IMAGE(GetImageLoginTopPathSimple, "banner.png")
SHARE_IMAGE(GetImageLoginTopPathTraditional, "bannerTraditional.png")
SHARE_IMAGE(GetImageLoginBottomPath, "input_bg.png")
SHARE_IMAGE(GetImageLoginConnectPath, "login_btn.png")
SHARE_IMAGE(GetImageLoginCancelPath, "cancel_btn.png")
SHARE_IMAGE(GetImageLoginCheckPath, "Logincheck.png")
SHARE_IMAGE(GetImageLoginUnCheckPath, "Loginuncheck.png")
SHARE_IMAGE(GetImageNotifyCheckPath, "Notifycheck.png")
SHARE_IMAGE(GetImageNotifyUnCheckPath, "Notifyuncheck.png")
SHARE_IMAGE(GetImageTradeLogoFilePath, "tradeLogo.png")
SHARE_IMAGE(GetImageKLinePath, "kadvertise.gif")
SHARE_IMAGE(GetImageBtnPaht, "btnadvertise.gif")
SHARE_IMAGE(GetImageTabOutPath, "Tab_Out.png")
SHARE_IMAGE(GetImageTabTitleBKPath, "Tab_Title_BK.bmp")
SHARE_IMAGE(GetImageTabLogoPath, "loginLogo.png")
SHARE_IMAGE(GetImageTabSysMenuPath, "Tab_SysMenu.bmp")
SHARE_IMAGE(GetImageTabPreBtnPath, "Tab_Left.bmp")
SHARE_IMAGE(GetImageTabNextBtnPath, "Tab_Right.bmp")
SHARE_IMAGE(GetImageTBBkImagePath, "TBK.png")
SHARE_IMAGE(GetImageWelcomePathSimple, "Welcome.png")
SHARE_IMAGE(GetImageWelcomePathTraditional, "WelcomeTraditional.png")
SHARE_IMAGE(GetImageQRCodeImgPath, "二维码.png")
SHARE_IMAGE(GetImageAboutImgPathSimple, "About.png")
SHARE_IMAGE(GetImageAboutImgPathTraditional, "AboutTraditional.png")
SHARE_IMAGE(GetImageTradeBgImgPathSimple, "trade_bg.png")
SHARE_IMAGE(GetImageTradeBgImgPathTraditional, "trade_bgTraditional.png")
SHARE_IMAGE(GetImageHomeAdvsPathSimple, "HomeAdvs.png")
SHARE_IMAGE(GetImageHomeAdvsPathTraditional, "HomeAdvsTraditional.png")
SHARE_IMAGE(GetImageUserPhotoPath, "userPhoto.png")
#undef SHARE_IMAGE

CString CPathFactory::GetImageMainFrameTitlePath(bool bActive) {
  return Img() + (bActive ? u"mainframeA.png" : u"mainframeD.png");
}

bool CPathFactory::GetExistConfigFileName(CString& StrFound, const CString& StrFileName,
                                          const CString& StrUserName) {
  if (StrFileName.IsEmpty()) return false;
  StrFound.Empty();
  if (!StrUserName.IsEmpty()) {
    CString candidate = PrivCfg(StrUserName) + StrFileName;
    if (EntryExists(candidate)) {
      StrFound = candidate;
      return true;
    }
  }
  CString candidate = Pub() + StrFileName;
  if (EntryExists(candidate)) {
    StrFound = candidate;
    return true;
  }
  return false;
}

CString CPathFactory::GetSaveConfigFileName(const CString& StrFileName, CString StrUserName) {
  if (StrFileName.IsEmpty()) return CString();
  return (StrUserName.IsEmpty() ? Pub() : PrivCfg(StrUserName)) + StrFileName;
}

void CPathFactory::FileCopyTo(CString StrSrcFolder, CString StrDstFolder, CString StrPattern, int bFailIfExists) {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((StrSrcFolder + u"\\" + StrPattern).GetString(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    CString name(fd.cFileName);
    CopyFileW((StrSrcFolder + u"\\" + name).GetString(), (StrDstFolder + u"\\" + name).GetString(), bFailIfExists);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
}

CString CPathFactory::ComPathToAbsPath(const CString& StrPath) {
  if (StrPath.GetLength() < 2 || StrPath[0] != u'.' || StrPath[1] != u'/') return CString();
  WCHAR cwd[MAX_PATH] = {0};
  DWORD n = GetCurrentDirectoryW(MAX_PATH - 1, cwd);
  if (n == 0 || n >= MAX_PATH) return CString();
  CString dir(cwd);
  dir.TrimRight(u'/');
  // Native form (absolute, "/"-separated); an existing entry is spelled as it
  // is stored on disk.
  qtsys::PathLookup look = qtsys::LookupPath(StrPath.Str());
  CString rest = look.native.empty() || look.native == "." ? CString() : qtstr::FromUtf8(look.native);
  if (!look.exists) {
    rest = StrPath.Mid(2);
    rest.Replace(u'\\', u'/');
  }
  return rest.IsEmpty() ? dir : dir + u"/" + rest;
}

bool CPathFactory::IsPlainFileName(const CString& StrFileName) {
  const std::u16string& name = StrFileName.Str();
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (c == u'/' || c == u'\\' || c == u':' || IsControl(c)) return false;
  return true;
}

CString CPathFactory::MakeFilePathIn(const CString& StrFolder, const CString& StrFileName) {
  if (!IsPlainFileName(StrFileName)) return CString();
  CString folder = StrFolder;
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/' && folder[folder.GetLength() - 1] != u'\\')
    folder += u"/";
  return folder + StrFileName;
}
