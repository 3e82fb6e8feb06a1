// The disk layout of the installation: every folder and file path, relative to
// the current directory (the installation folder). Folder paths end with "/".
//
// Private folders are named after the user, unchanged, except that a name
// which could leave ./private/ (it holds "/", "\", NUL or another control
// character, or it is made of dots and blanks only, as "." and "..") or that
// holds "%" gets those characters percent-encoded ("%2F", "%25") in its folder
// name, so that two names never share a folder.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

class CPathFactory {
 public:
  CPathFactory() = delete;

  // The folder name used for a user's private tree (see above).
  static CString GetPrivateFolderName(const CString& StrUserName);

  // ---- folders ----
  static CString GetRootPath();
  static CString GetPublicConfigPath();
  static CString GetPublicWorkspacePath();
  static CString GetPrivateRootPath(const CString& StrUserName);
  static CString GetPrivateConfigPath(const CString& StrUserName);
  static CString GetPrivateWorkspacePath(const CString& StrUserName);
  static CString GetPrivateTradePath(const CString& StrUserName);
  static CString GetPrivateExcelPath(const CString& StrUserName);
  static CString GetPrivateKLinePath(const CString& StrUserName);
  static CString GetUserNoteInfoFilePath(const CString& StrUserName);
  static CString GetImagePath();
  static CString GetFontPath();
  static CString GetOfflineDataPath();
  static CString GetTemplatePath();
  static CString GetMarketDataDir();

  // ---- bare file names ----
  static CString GetSysConfigFileName();
  static CString GetIndexFileName();
  static CString GetSysBlocksFileName();
  static CString GetRelativeMerchsFileName();
  static CString GetHkWarrantFileName();
  static CString GetGridHeadFileName();
  static CString GetEssenceHttpInfoPath();
  static CString GetMarketDataFlagName(DWORD dwKind);

  // ---- public configuration files ----
  static CString GetServerInfoPath();
  static CString GetSortServerPath();
  static CString GetUserInfoPath();
  static CString GetSysConfigFilePath();
  static CString GetCaptionConfigFilePath();
  static CString GetToolBarConfigFilePath();
  static CString GetMarketInfoFilePath();
  static CString GetArbitragePublicPath();
  static CString GetLoginErrServerPath();
  static CString GetAHcfgPath();
  static CString GetPublicNotifyMsgTemp();
  static CString GetFlagIndexFileFullName();
  static CString GetSysIndexFileFullName();
  static CString GetSysBlocksFileFullName();
  static CString GetUserBlocksPulbicFilePullName();
  static CString GetCustomBlocksPulbicFilePullName();
  static CString GetTradeUserInfoPath();
  static CString GetLanguageSetupFileName();
  static CString GetSkinSetupFileName();
  static char* GetSysDefaultColorFileName();

  // ---- private configuration files ----
  static CString GetGridHeadFilePath(const CString& StrUserName);
  static CString GetProxyInfoPath(const CString& StrUserName);
  static CString GetAlarmMerchPath(const CString& StrUserName);
  static CString GetCustomAlarmPath(const CString& StrUserName);
  static CString GetIntervalTrendPath(const CString& StrUserName);
  static CString GetArbitragePath(const CString& StrUserName);
  static CString GetFavBrokerPath(const CString& StrUserName);
  static CString GetLoginBackUpPath(const CString& StrUserName);
  static CString GetVcmMerchPath(const CString& StrUserName);
  static CString GetSysIndexParamsFileFullName(const CString& StrUserName);
  static CString GetModifyIndexFileFullName(const CString& StrUserName);
  static CString GetModifyIndexParamsFileFullName(const CString& StrUserName);
  static CString GetUserIndexFileFullName(const CString& StrUserName);
  static CString GetUserIndexParamsFileFullName(const CString& StrUserName);
  static CString GetSelfDrawFileFullName(const CString& StrUserName);
  static CString GetUserBlocksFileFullName(const CString& StrUserName);
  static CString GetCustomBlocksFileFullName(const CString& StrUserName);
  static CString GetChouMaParamFullName(const CString& StrUserName);
  static CString GetProfitLossFilePath(const CString& StrUserName);
  // The private "TradeLoacate.mdb", copied from the public template when
  // missing; "" when it does not exist afterwards.
  static CString GetProfitLossDbPath(const CString& StrUserName);
  static char* GetIndexUserOnlineFileFullName(const CString& StrUserName);
  static char* GetIndexOrgOnlineFileFullName(const CString& StrUserName);
  static char* GetSelectStockPath(const CString& StrUserName);
  static char* GetUseKLineConfigFileName(const CString& StrUserName);

  // ---- other files ----
  static CString GetUserTradeCfgFileFullName(const CString& StrUserName);
  static CString GetFundHoldFileFullName();
  static char* GetMarketDataFlagPath(DWORD dwKind);

  // ---- pictures ----
  static CString GetImageMainFrameBkGroundPath();
  static CString GetImageMainIcon48Path();
  static CString GetImageMainIcon32Path();
  static CString GetTradeIcoPath();
  static CString GetTitleBmpPath();
  static CString GetImageMainFrameTitlePath(bool bActive);
  static CString GetImageAlarmPath();
  static CString GetImageMenuBarBtnPath();
  static CString GetImageMenuItemPath();
  static CString GetImageLoginCaptionPath();
  static CString GetImageLogoFilePath();
  static CString GetImageLoginLogoPath();
  static CString GetImageLoginTitlePicture();
  static CString GetImageLoginSettingPath();
  static CString GetImageLoginClosePath();
  static CString GetImageLoginTopPathSimple();
  static CString GetImageLoginTopPathTraditional();
  static CString GetImageLoginBottomPath();
  static CString GetImageLoginConnectPath();
  static CString GetImageLoginCancelPath();
  static CString GetImageLoginCheckPath();
  static CString GetImageLoginUnCheckPath();
  static CString GetImageNotifyCheckPath();
  static CString GetImageNotifyUnCheckPath();
  static CString GetImageTradeLogoFilePath();
  static CString GetImageKLinePath();
  static CString GetImageBtnPaht();
  static CString GetImageTabOutPath();
  static CString GetImageTabTitleBKPath();
  static CString GetImageTabLogoPath();
  static CString GetImageTabSysMenuPath();
  static CString GetImageTabPreBtnPath();
  static CString GetImageTabNextBtnPath();
  static CString GetImageTBBkImagePath();
  static CString GetImageWelcomePathSimple();
  static CString GetImageWelcomePathTraditional();
  static CString GetImageQRCodeImgPath();
  static CString GetImageAboutImgPathSimple();
  static CString GetImageAboutImgPathTraditional();
  static CString GetImageTradeBgImgPathSimple();
  static CString GetImageTradeBgImgPathTraditional();
  static CString GetImageHomeAdvsPathSimple();
  static CString GetImageHomeAdvsPathTraditional();
  static CString GetImageUserPhotoPath();

  // ---- operations ----
  // The user's private copy when it exists, else the public one; false (and
  // an empty found path) when neither exists.
  static bool GetExistConfigFileName(CString& StrFound, const CString& StrFileName, const CString& StrUserName);
  // Where a per-user configuration file is written: private with a user name,
  // public without; "" for an empty file name.
  static CString GetSaveConfigFileName(const CString& StrFileName, CString StrUserName);
  // Copies the files of one folder matching the pattern into another.
  static void FileCopyTo(CString StrSrcFolder, CString StrDstFolder, CString StrPattern, int bFailIfExists);
  // The absolute form of a "./" path ("" for any other form).
  static CString ComPathToAbsPath(const CString& StrPath);
  // True for one plain file name: not empty, not "." or "..", without "/",
  // "\", ":" or a control character, so it names an entry of its folder.
  static bool IsPlainFileName(const CString& StrFileName);
  // A file in a folder, for names read from files and folder listings: the
  // folder (a "/" put between) and the name, or "" when the name is not plain.
  static CString MakeFilePathIn(const CString& StrFolder, const CString& StrFileName);
};
