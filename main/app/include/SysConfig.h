// The terminal's one settings object: what the installation configures in
// sys_config.xml (always the public one), a few values the program keeps
// there, and the lists of the other configuration files (quote menus,
// indicator groups, tool-bar items). UI thread only; members are read
// directly.
#pragma once

#include <map>
#include <utility>
#include <string>
#include <vector>

#include "AfxString.h"
#include "ConfigRecords.h"
#include "Containers.h"

struct T_QuoteMenuItem {
  int32_t m_iMarketType = 0;
  int32_t m_iMarketId = -1;
  CString m_StrSimpleName;
  CString m_StrTraditionalName;
  int32_t m_iPic = 7;
  CString m_StrPgfName;
  CString m_StrVirtualId;
  int32_t m_iCmdId = 0;
};

struct T_QuoteMenu {
  CString m_StrSimpleName;
  CString m_StrTraditionalName;
  CString m_StrVirtualId;
  int32_t m_iMarketId = -1;
  int32_t m_iPic = 7;
  CString m_StrPgfName;
  int32_t m_iCmdId = 0;
  std::vector<T_QuoteMenuItem> m_aItems;
};

struct T_SysIndexGroupItem {
  int32_t m_iRegion = -1;
  CString m_StrName;
  int32_t m_iRegionMainIndex = 0;
};

struct T_SysIndexGroup {
  CString m_StrName;
  std::vector<T_SysIndexGroupItem> m_aItems;
};

struct T_ToolBarSubItem {
  int32_t m_iId = 9000;
  CString m_StrCode;
  CString m_StrSimpleName;
  CString m_StrTraditionalName;
  int32_t m_iPic = 0;
  bool m_bCodeGiven = false;
};

struct T_ToolBarItem {
  int32_t m_iId = 8000;
  CString m_StrCode;
  CString m_StrSimpleName;
  CString m_StrTraditionalName;
  int32_t m_iPic = 0;
  int32_t m_iFixedType = 0;
  bool m_bHide = true;
  int32_t m_iX = 0;
  int32_t m_iY = 0;
  bool m_bCodeGiven = false;
  std::vector<T_ToolBarSubItem> m_aSubItems;
};

struct T_ToolBarOldSubItem {
  int32_t m_iId = 12000;
  int32_t m_iCode = 0;
  CString m_StrSimpleTip;
  CString m_StrTraditionalTip;
  int32_t m_iPic = 0;
};

struct T_ToolBarOldItem {
  int32_t m_iId = 11000;
  CString m_StrCode;
  CString m_StrSimpleTip;
  CString m_StrTraditionalTip;
  int32_t m_iPic = 0;
  std::vector<T_ToolBarOldSubItem> m_aSubItems;
};

// The tool-bar layout: no file fills it, so it keeps these defaults.
struct T_ToolBarSettings {
  COLORREF m_clrText = 0xC7C1BB;
  float m_fFontSize = 0.f;
  int32_t m_iKind = 4;
  CString m_StrBkImage;
  CString m_StrSimpleFont = u"宋体";
  CString m_StrCategoryFont = u"宋体";
  CString m_StrSimpleFontSize = u"9";
  CString m_StrCategoryFontSize = u"9";
  int32_t m_iHeight = 0, m_iLeftSpace = 0, m_iTopSpace = 0, m_iBottomSpace = 0;
};
struct T_ToolBarColumn {
  COLORREF m_clrText = 0xC7C1BB;
  float m_fFontSize = 0.f;
  int32_t m_iKind = 3;
  int32_t m_iId = -1;
  int32_t m_iWidth = 0;
  int32_t m_iFixType = 0;
};

struct T_AdvsCodes {
  CString m_StrWelcomAdvs, m_StrTopRightAdvs, m_StrAboutUsAdvs, m_StrLoginLeft, m_StrHomeBottomAdvst;
};

class CSysConfig {
 public:
  static CSysConfig* Instance();
  CSysConfig(const CSysConfig&) = delete;
  CSysConfig& operator=(const CSysConfig&) = delete;

  // Reads sys_config.xml; false for a missing or unreadable file, or at a
  // missing required attribute (what came before it stays applied).
  int Load();
  // Writes the read index, the tool-bar version and the start flag (the
  // document's menu flag) back, changing nothing else of the file; nothing
  // without a document.
  void Save();
  // The same with the start flag given.
  void SaveValues(int iStartFlag);
  void SetMarketDataFlag(int iFlag);
  // The link (or with bPic the picture) of an advert of the sign-on service.
  CString GetAdvertText(const CString& StrCode, int bPic);

  CString GetWelcomAdvs() const { return Codes().m_StrWelcomAdvs; }
  CString GetTopRightAdvs() const { return Codes().m_StrTopRightAdvs; }
  CString GetAboutUsAdvs() const { return Codes().m_StrAboutUsAdvs; }
  CString GetLoginLeftAdvs() const { return Codes().m_StrLoginLeft; }
  CString GetHomeBottomAdvs() const { return Codes().m_StrHomeBottomAdvst; }
  CString GetVersion() const { return m_StrVersion; }
  CString GetModule() const { return m_StrModule; }
  CString GetKey() const { return m_StrKey; }
  CString GetOrgKey() const { return m_StrOrgKey; }
  CString GetNewsCenterOrgCode() const { return m_StrNewsCenterOrgCode; }
  CString GetPlatCode() const { return m_StrPlatCode; }
  CString GetRightPromptText() const { return m_StrRightPrompt; }
  int GetClientKind() const { return m_iClientKind; }

  // QuoteMenu.xml and IndexGroup.xml from the configuration folder.
  int LoadQuoteMenu();
  int LoadIndexGroups();
  void GetIndexGroup(CString StrName, std::vector<T_SysIndexGroupItem>& aItems) const;
  // toolbar_new.xml, toolbar_old.xml; the layout reads nothing and saving is off.
  int LoadToolBarConfig() { return 1; }
  int LoadToolBarItems(CString StrUserCode);
  int SaveToolBarItems(CString StrUserCode) { return 0; }
  int LoadOldToolBarItems();

  // ---- members, as sys_config.xml fills them ----
  CString m_StrVersion;
  CString m_StrModule;
  CString m_StrKey;
  CString m_StrOrgKey;
  CString m_StrNewsCenterOrgCode = u"6";
  CString m_StrPlatCode = u"kxweb";
  CString m_StrRightPrompt = u"请升级您的产品权限！";
  int32_t m_iClientKind = 0;
  std::map<std::u16string, T_SysIndexGroup> m_mapIndexGroups;
  std::vector<std::pair<int32_t, int32_t>> m_aBuySellLevels;        // (market, levels)
  std::vector<std::pair<int32_t, int32_t>> m_aNewsCenterTreeItems;  // (menu id, tree id)
  int32_t m_bNewVolume = 0;
  CString m_StrAppName;
  CString m_StrAppSubName;
  int32_t m_iPromptNet = 0;
  CString m_StrLoginTitleText;
  CString m_StrLoginError;
  CString m_StrSpecialJiPing;
  int32_t m_bAdvertVip = 0;
  int32_t m_bAdvertShown = 0;
  int32_t m_iReadIndex = 0;
  int32_t m_iAdvOpenMode = 0;
  bool m_bSavePrivateConfig = false;
  CArray<CMenuConfig, CMenuConfig&> m_aHelpCenter;
  int32_t m_bImVersion = 0;
  int32_t m_bRegOn = 1;
  CString m_StrRegUrl, m_StrRegBtName;
  int32_t m_bZhmmOn = 1;
  CString m_StrZhmmUrl, m_StrZhmmBtName;
  T_AdvsCodes m_AdvsSimple;
  T_AdvsCodes m_AdvsTraditional;
  CString m_StrNewsTabSSJP, m_StrNewsTabJPZX;
  CString m_StrResponsibility;
  int32_t m_bQuickTrade = 0;
  int32_t m_bServerToolBar = 1;
  CString m_StrBindUserUrl;
  int32_t m_bThirdPartyLogin = 0;
  int32_t m_iNewsTabSel = 0;
  CString m_StrGuestUser;
  CString m_StrGuestPwd;  // never logged
  int32_t m_bMember = 1;
  int32_t m_bStartWithSystem = 0;
  int32_t m_iVariant = 0;  // "CustomCfg" "variant": 5 and 6 hide the feature band, 6 the feature menu
  int32_t m_iBuySellType = 1;
  CString m_StrWelcomePage;
  int32_t m_iToolBarVersion = 0;
  int32_t m_bUserDealRecord = 1;
  int32_t m_iUserDealRecordType = 0;
  CArray<CButtonWebConfig, CButtonWebConfig&> m_aThirdPartyButtons;
  CString m_StrUserInfoUrl;
  int32_t m_iUserInfoShowType = 0;
  CArray<CWndSize, CWndSize&> m_aWndSizes;
  int32_t m_iMarketDataBegin = -1, m_iMarketDataEnd = -1, m_iMarketDataFrequency = -1, m_iMarketDataFlag = -1;
  T_ToolBarSettings m_ToolBarSettings;
  std::vector<T_ToolBarColumn> m_aToolBarColumns;
  std::vector<std::pair<CString, CString>> m_aQuoteMarkets;  // (name, page name)
  std::vector<T_QuoteMenu> m_aQuoteMenus;
  std::vector<T_ToolBarItem> m_aToolBarItems;
  bool m_bToolBarReadOnly = true;
  std::vector<T_ToolBarOldItem> m_aOldToolBarItems;
  // The web pages trusted with the terminal's page functions: origins
  // ("https://host[:port]") of <TrustedWebOrigins><Origin url="..."/>;
  // empty by default, so no page is trusted.
  std::vector<std::string> m_aTrustedWebOrigins;

  // The window size entry of an id; null when none.
  const CWndSize* FindWndSize(const CString& StrId) const;

  // Instance() holds the program's one; a test may build its own.
  CSysConfig();
  ~CSysConfig() = default;

 private:
  const T_AdvsCodes& Codes() const;
};
