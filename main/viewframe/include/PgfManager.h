// The pages of the current user: the system pages of the public workspace
// folder, the user's copies of them and the user's own pages in the private
// workspace folder, each a ".pgf"/".pgu" file holding one "ChildFrame"
// element. The manager reads and writes page files, opens a page into a child
// frame (or activates the frame that shows it), keeps the page history and
// each user's default page ("UserDefautPgf.xml").
//
// UI thread only. Parsed page files are kept by path, size and write time, so
// that a rescan of an unchanged folder reads no file again.
#pragma once

#include <tinyxml.h>

#include <functional>
#include <map>
#include <unordered_map>

#include "AfxWin.h"

class CMPIChildFrame;
class CMPIDocTemplate;
class CQintorView;

// One page file.
struct T_PgfFileInfo {
  CString strPath;      // absolute, "/"-separated
  CString strFileName;  // with extension
  CString strName;      // the page name
  CString strVersion;
  int32_t nUpdateMode = 0;
  int32_t bLockSplit = 0;
  int32_t bSecret = 0;
  int32_t bReadOnly = 0;
  int32_t bUserFile = 1;
  int32_t bSystem = 0;
  int32_t bNeedAuth = 0;
  int32_t nSystem = 0;
  int32_t bFromSystem = 0;
  int32_t bNeedReload = 0;
};

// One entry of the page history.
struct T_PgfInfo {
  CString strName;
  CString strExtra;
};

// Page names ordered without regard to case.
struct PgfNameLess {
  bool operator()(const CString& a, const CString& b) const { return a.CollateNoCase(b) < 0; }
};
typedef std::map<CString, T_PgfFileInfo, PgfNameLess> PgfFileMap;

// State bits of a page.
enum : int {
  KPgfHasPath = 0x01,
  KPgfVisible = 0x02,
  KPgfDeletable = 0x04,
  KPgfRestorable = 0x08,
  KPgfWritable = 0x10,
};

class CPgfManager {
 public:
  static CPgfManager* Instance();
  // Drops the manager (tests; the process end does the same).
  static void DestroyInstance();

  // ---- user and scanning ----
  void SetUser(const CString& StrUser);
  const CString& GetUser() const { return m_StrUser; }
  void ReloadPgfs();
  bool QueryPgf(const CString& StrName, T_PgfFileInfo* pInfo);
  bool QuerySysPgf(const CString& StrName, T_PgfFileInfo* pInfo);
  void GetAllPgfs(PgfFileMap& aOut);
  void GetUserOnlyPgfs(PgfFileMap& aOut);
  // 0 when usable as a new page name, 2 otherwise.
  int CheckPgfName(const CString& StrName);
  bool CreateUserPgf(const CString& StrName, int bPgu);
  void RecordUserPgf(const CString& StrName, const T_PgfFileInfo& Info);
  bool UpdateUserPgfFlags(const T_PgfFileInfo& Info);
  // Deletes the user's file of the page; a copy of a system page brings the
  // system page back. Without force only deletable or restorable pages.
  bool DeleteUserPgf(const CString& StrName, bool bForce);
  static int GetPgfStateFlags(const T_PgfFileInfo& Info, const CString& StrDefaultName);
  int GetPgfStateFlags(const T_PgfFileInfo& Info) { return GetPgfStateFlags(Info, m_DefaultPgf.strName); }
  int GetPgfStateFlagsByName(const CString& StrName);
  bool IsPinnedPgf(const CString& StrName) const;
  bool IsDefaultPgfName(const CString& StrName) const { return StrName == m_DefaultPgf.strName; }
  const T_PgfFileInfo& GetDefaultPgf() const { return m_DefaultPgf; }

  // ---- saving and opening (need the main frame through the view-frame host) ----
  // Writes the frame (null: the active one) into the page's file; a system
  // page is written as the user's copy, never over the public file. False
  // when nothing was written.
  bool SavePgf(const CString& StrName, CMPIChildFrame* pFrame);
  void SaveActivePgf();
  void SaveActiveFrameAsPgf(const CString& StrName);
  CMPIChildFrame* OpenPgf(const CString& StrName, int bReopen, int iValue, const CString& StrExtra, int bNoHistory);
  int ClosePgfFrames(const CString& StrName, bool bSave);
  // Saves each named page and closes every child frame but the one showing
  // the default page (the resident page); returns the number closed.
  int CloseAllButResident();
  CMPIChildFrame* FindChildFrameByPgfName(const CString& StrName);
  CMPIChildFrame* FindChildFrameOfPgf();
  CMPIChildFrame* GetActivePgfChildFrame();
  bool IsActivePgf(const CString& StrName);
  bool IsActivePgfUserOnly();
  bool IsActivePgfSystem();
  void BindPgfToFrame(const CString& StrName, CMPIChildFrame* pFrame, bool bBind);
  int MarkShownIoViews(CMPIChildFrame* pFrame);

  // ---- history ----
  void AddRecentPgf(const CString& StrName, const CString& StrExtra);
  void PushPgfHistory(const CString& StrName, const CString& StrExtra);
  void RemoveFromPgfHistory(const CString& StrName);
  void CopyPgfHistory(CArray<T_PgfInfo>& aOut) const { aOut.Copy(m_aHistory); }
  void ClearPgfHistory() { m_aHistory.RemoveAll(); }

  // ---- default pages ----
  bool FindUserDefaultPgf(T_PgfFileInfo& Info, const CString* pUser);
  void SetUserDefaultPgf(const CString& StrPgf, const CString& StrUser);
  bool SetCurrentUserDefaultPgf(const CString& StrPgf);
  void LoadUserDefaultPgfs();
  bool SaveUserDefaultPgfs();

  // ---- faces ----
  void ResetAllPgfFaces();
  void ResetAllPgfColors();

  // ---- building child frames ----
  // What makes the child frame of a page (the main frame's creation from the
  // page file); without one OpenPgf makes no frame.
  using FrameFactory = std::function<CMPIChildFrame*(const CString& StrName, int iValue)>;
  void SetFrameFactory(FrameFactory f) { m_fnFactory = std::move(f); }
  // The page's element for a new frame: the first child of the file's root
  // when the root's data kind is "ChildFrame" (any case); for a system page
  // (or a copy) whose own file is missing, the system file's. False when no
  // element was found; pDoc holds what was read.
  // A page over its bounds (see IsPageWithinBounds) is refused with a
  // message; when it is the user's copy of a system page, the copy is kept
  // beside (".bak") and the system page's element is given instead.
  bool LoadPgfElement(const CString& StrName, TiXmlDocument& Doc, TiXmlElement*& pElement);
  // At most kMaxPageViews "IoView", kMaxPageTabs "TabItem" and kMaxPagePanes
  // "QintorView" elements below the page's element.
  static bool IsPageWithinBounds(const TiXmlElement* pElement);
  static constexpr int kMaxPageViews = 256;
  static constexpr int kMaxPageTabs = 64;
  static constexpr int kMaxPagePanes = 128;
  // The main frame's creation of a page's child frame: a hidden frame of the
  // template (resource nIdResource) restored from the page's element, or from
  // a new page's element when the file is missing, unreadable or of another
  // kind; shown maximised and made ready. fnPending gives the pane that the
  // layout marked as active (may be empty).
  CMPIChildFrame* BuildChildFrame(CMPIDocTemplate* pTemplate, UINT nIdResource, const CString& StrName,
                                  const std::function<CQintorView*()>& fnPending);
  // Callers outside the manager see the calls that reach the caption tab bar
  // and the tool bar's page buttons.
  using PageTabHook = std::function<void(const CString& StrName, bool bCheckButton)>;
  void SetPageTabHook(PageTabHook f) { m_fnPageTab = std::move(f); }
  // Marks the page tab of a name (and checks its tool-bar button).
  void NotePageTab(const CString& StrName, bool bCheckButton);

  // ---- files ----
  static bool ReadPgfFileInfo(const CString& StrPath, T_PgfFileInfo& Info, bool bPublic,
                              const PgfFileMap* pSysMap = nullptr);
  static CString MakeAbsolutePgfPath(const CString& StrPath);
  static int MakeUniquePgfName(T_PgfFileInfo& Info, const PgfFileMap& aMap, bool bAllowChange);
  void ScanPgfFiles(const CString& StrUser, PgfFileMap& aAll, PgfFileMap& aSys, PgfFileMap& aUser);
  // Files read from disk since the manager was made (a cached rescan reads none).
  int GetFilesParsed() const { return m_iFilesParsed; }
  void DropFileCache() { m_mapCache.clear(); }

 private:
  CPgfManager();
  ~CPgfManager();
  // The root attributes of a page file, as read.
  struct T_Parsed {
    uint64_t uiSize = 0, uiTime = 0;
    bool bRoot = false, bVersion = false;
    T_PgfFileInfo Attrs;  // the root's fields only
    bool bFromSystemAttr = false, bNeedReloadAttr = false;
  };
  static void ParseRoot(const CString& StrPath, T_Parsed& Parsed);
  enum class EPageRead { Ok, Missing, Unreadable, OtherKind, TooLarge };
  static EPageRead ReadPageElement(const CString& StrPath, TiXmlDocument& Doc, TiXmlElement*& pElement);
  // Copies the file to the same name with ".bak" added.
  static bool KeepAside(const CString& StrPath);
  static bool ApplyParsed(const CString& StrPath, const T_Parsed& Parsed, T_PgfFileInfo& Info, bool bPublic,
                          const PgfFileMap* pSysMap);
  bool ReadCached(const CString& StrPath, uint64_t uiSize, uint64_t uiTime, T_PgfFileInfo& Info, bool bPublic,
                  const PgfFileMap& aSys);
  void ScanFolder(const CString& StrFolder, const char16_t* pszExt,
                  const std::function<void(const CString& StrPath, uint64_t, uint64_t)>& fn);
  CMDIFrameWnd* Frame();
  // The page file of that name in the user's private folder; "" for a name
  // that is no plain file name.
  CString PrivatePgfPath(const CString& StrFileName) const;

  CString m_StrUser;
  std::map<CString, CString> m_mapUserDefault;
  T_PgfFileInfo m_DefaultPgf;
  PgfFileMap m_mapSys;
  PgfFileMap m_mapUser;
  CArray<T_PgfInfo> m_aHistory;
  std::unordered_map<std::u16string, T_Parsed> m_mapCache;
  int m_iFilesParsed = 0;
  FrameFactory m_fnFactory;
  PageTabHook m_fnPageTab;

  static CPgfManager* s_pInstance;
};

// The system page names by index, 0..12 ("报价列表" ... "港股闪电图"); empty outside.
CString PgfSysPageName(int iIndex);
