// The base of every data view: a self-drawn panel that shows data about its
// current merch (or a list of merchs), asks the data centre for it through
// one request road, hears the data centre's callbacks on the UI thread, saves
// itself as an "IoView" element with its own face per skin, takes part in the
// link groups and shares the common keys.
#pragma once

#include <tinyxml.h>

#include <map>
#include <unordered_map>
#include <vector>

#include "ControlBase.h"
#include "FaceScheme.h"
#include "GmtTime.h"
#include "IIoViewBase.h"
#include "IoViewListner.h"
#include "MmiMerchKey.h"
#include "UiNotifyCenter.h"
#include "WeightData.h"

class CAbsCenterManager;
class CIoViewManager;
class CKeyRepeatLimiter;
class CMmiCommBase;
class CMmiReqMerchIndex;
class CMmiReqPushPlugInMerchData;
class CFormularContent;
class CMmiRespChooseStock;
class CMPIChildFrame;
class CQintorView;
struct T_IoViewObject;

// Private messages and timers of the views.
constexpr UINT UM_IOVIEW_RELOAD = 4004;     // posted to itself once it exists
constexpr UINT_PTR kRequestTimerId = 4625;  // re-requests a refused request
constexpr UINT kRequestTimerPeriod = 100;

struct T_SysColorSave {
  CString m_StrKey;
  COLORREF m_clr = 0;
};
struct T_SysFontSave {
  int m_iIndex = 0;
  LOGFONTW m_lf{};
};

// How a user mark of a merch is shown.
struct T_MarkDisplay {
  bool m_bValid = false;
  COLORREF m_clr = 0xff000000;
  CString m_StrText;
};
// A mark of the mark store: type 0 text mark, 1-6 numbered ("①"-"⑥"), 7 none.
struct T_MarkData {
  int m_iMarkType = 7;
  CString m_StrTip;
  T_MarkData() = default;
  // Kinds 1-6 with their symbol, 0 and 7 without text, anything else 7.
  explicit T_MarkData(int iKind) {
    static const char16_t* const kSymbols[6] = {u"①", u"②", u"③", u"④", u"⑤", u"⑥"};
    m_iMarkType = iKind >= 0 && iKind <= 7 ? iKind : 7;
    if (m_iMarkType >= 1 && m_iMarkType <= 6) m_StrTip = kSymbols[m_iMarkType - 1];
  }
  bool operator==(const T_MarkData& o) const { return m_iMarkType == o.m_iMarkType && m_StrTip == o.m_StrTip; }
  bool operator!=(const T_MarkData& o) const { return !(*this == o); }
};

class CIoViewBase : public CControlBase, public CIoViewListner, public IIoViewBase, public IUiNotifyMsg {
  DECLARE_DYNAMIC(CIoViewBase)

 public:
  CIoViewBase();
  ~CIoViewBase() override;

  // ---- what every view provides ----
  virtual void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) = 0;
  virtual void OnGlobalRefresh(int iFlag) {}
  virtual void OnFormulaChanged(int iKind, const CString& StrName) {}
  virtual bool AddCompareMerch(CMerch* pMerch) { return false; }
  virtual void RemoveCompareMerch(CMerch* pMerch) {}
  virtual void ClearCompareMerchs() {}
  virtual void OnGroupIdChanged(int iGroupId) {}
  virtual bool IsShowing();
  virtual bool FromXml(TiXmlElement* pElement) = 0;
  virtual CString ToXml() = 0;
  virtual CString GetDefaultXml() = 0;
  virtual void UpdateFrameTitle() = 0;
  virtual void OnReloadMerchData() {}
  virtual void OnIoViewActive();
  virtual void OnIoViewDeactive() {}
  virtual void OnIoViewShowing() {}
  virtual void OnIoViewHiding() {}
  virtual CMerch* FindNextMerch(CMerch* pMerch, int bPrevious);
  virtual void GetSelectMerchs(CArray<CMerch*>& aMerchs);
  virtual bool HandlesNavigationKeys() { return false; }
  virtual void LocateMerch(CMerch* pMerch) {}
  virtual bool HasOwnMerchList() { return false; }
  // Whether a merch chosen while the view is active shows in it; one that
  // shows none (a fixed web page) leaves the chosen merch to the chart pages.
  virtual bool ShowsChosenMerch() { return true; }
  virtual CIoViewBase* GetActiveSubView() { return this; }
  virtual bool AllowEscapeAction() { return true; }
  virtual bool FilterKeyMessage(MSG* pMsg) { return true; }
  virtual void LockRedraw();
  virtual void UnlockRedraw();
  // A spare hook: empty, and no view overrides it.
  virtual void OnSpareHook(int) {}
  virtual void OnPeriodCommand(UINT nCommand) {}
  // the next period of a view with periods (F8)
  virtual void CyclePeriod() {}
  virtual void RedrawAll() {}
  virtual void RequestViewData() {}
  virtual bool ShowKeySpirit(const CRect& rcClient);
  virtual bool OnEnterCommand(int iFlag) { return false; }
  // The view's right-click menu; by default the frame's view menu (with its
  // "插入内容" list and the entries that close the content or the window).
  virtual void ShowContextMenu();
  // WM_CONTEXTMENU of a view whose grid covers it: the view's menu for a
  // right click on a window inside, passed on to a view holding this one.
  void OnChildContextMenu(CWnd* pWnd, CPoint pt);
  // A view menu of its own (a block list) gets the page's items after its
  // own: 插入内容, 关闭内容, 关闭窗口; a command of theirs that the menu
  // returned goes to the main frame (true).
  void AppendLayoutItems(CMenu& Menu);
  bool PostLayoutCommand(UINT nId);
  virtual CMerch* GetCurrentMerch() { return m_pMerchXml; }
  virtual bool HitTestMerch(CPoint pt) { return true; }
  virtual void SetStyleIndex(int iIndex) { m_iStyleIndex = iIndex; }
  virtual int GetStyleFlag() { return m_iViewFlag1; }
  // Chart views: the K-line, trend and chart kinds, and the cross cursor.
  virtual bool IsChartView() { return false; }
  virtual bool IsCrossCursorShown() { return false; }
  // The texts a chart's title lines last drew, top region first (none for other views).
  virtual void GetTitleTexts(CStringArray& aTexts) { aTexts.RemoveAll(); }
  // A view that hears every merch's data whatever it attends (the scatter view).
  virtual bool IsAttendAllMerchData() { return false; }
  // The merch an intraday multi-period view shows, when it differs.
  virtual CMerch* GetStepStartMerch() { return GetIoViewMerch(); }
  // Quote reports: switches to a tab class of theirs (false for other views,
  // the class already chosen or an unknown one).
  virtual bool SelectTabClass(int iClassId) { return false; }
  // The view's own step when it is brought forward (ActivateIoView) with a
  // tab text (a report opens that tab, else its first, and shows its merch).
  virtual void OnActivateWithTab(const CString& StrTabText) {}

  // ---- the data centre's questions and notices ----
  int GetListenerTag() override { return -1; }
  bool IsAttendMerchData(CMerch* pMerch, DWORD uiDataKinds) override;
  bool IsAttendMerchPush(CMerch* pMerch) override;
  bool IsReadyForRequest() override;
  void RefreshOrMarkPending() override;
  void GetSmartAttendMerchs(CArray<CSmartAttendMerch, CSmartAttendMerch&>& aOut) override;
  int GetAttendMerchKeys(CArray<T_AttendMerchKey, T_AttendMerchKey&>& aOut) override;

  // ---- the chart library's questions ----
  COLORREF GetIoViewColor(int iIndex) override;
  const LOGFONT* GetIoViewFont(int iIndex) override;
  CFont* GetIoViewFontObject(int iIndex) override;
  bool IsActiveView() override { return m_bActive != 0; }
  bool IsNestedView() override;
  int GetStyleIndex() override { return m_iStyleIndex; }

  // ---- language and skin ----
  bool UiNotifyUpdate() override { return OnUiUpdateMsg(); }
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override { OnSkinUpdateMsg(static_cast<int>(eKind)); }
  virtual bool OnUiUpdateMsg() { return false; }
  virtual void OnSkinUpdateMsg(int iKind);

  // ---- attended merchs (kept with a look-up by merch) ----
  const CArray<CSmartAttendMerch, CSmartAttendMerch&>& GetAttendMerchs() const { return m_aSmartAttendMerchs; }
  void SetAttendMerchs(const CArray<CSmartAttendMerch, CSmartAttendMerch&>& aMerchs);
  // This merch alone, with these data kinds.
  void SetAttendMerch(CMerch* pMerch, DWORD uiDataKinds);
  void AddAttendMerch(const CSmartAttendMerch& Entry);
  void ClearAttendMerchs();

  // ---- the request road ----
  // Sends when forced or ready (and there is a data centre); otherwise marks
  // a refresh when asked, which timer 4625 carries out once ready.
  bool DoRequestViewData(CMmiCommBase* pReq, bool bForce = false, bool bMarkPending = true);
  // The plug-in's index data of every attended merch and their push (kind 1);
  // nothing without one.
  void RequestAttendMerchIndex();
  // The attended merchs that have a merch as one request (the first its own,
  // the rest attached) and their push of a kind; false without one.
  static bool BuildAttendRequests(const CArray<CSmartAttendMerch, CSmartAttendMerch&>& aAttends, CMmiReqMerchIndex& Req,
                                  CMmiReqPushPlugInMerchData& Push, uint16_t wPushKind);
  void SetRefreshPending(int bPending) { m_bRefreshPending = bPending; }
  int IsRefreshPending() const { return m_bRefreshPending; }
  void StartRequestTimer(bool bRestart);
  void SetCenterManager(CAbsCenterManager* pCenter);
  CAbsCenterManager* GetCenterManager() const { return m_pCenterManager; }

  // ---- place in the window tree ----
  int GetGroupId();
  int GetViewNumber() const { return m_iViewNumber; }
  void SetSizingState(int bSizing);
  int GetSizingState() const { return m_bSizing; }
  bool IsInViewSizing();
  CQintorView* GetParentQintorView();
  CMPIChildFrame* GetParentChildFrame();
  void ActivateIoView(const CString& StrTabText);
  bool IsActiveIoView();
  bool IsSplitLocked();
  void SetKeySpiritOwner(bool bSet, int iKind);
  bool GetServerTime(CGmtTime& Time);
  CMerch* FindMerchByKey(int iMarketId, const CString& StrCode);
  int MerchKeysToMerchs(const CArray<CMerchKey>& aKeys, CArray<CMerch*>& aMerchs, bool bSkipMissing);
  bool HasAttendFlags(CMerch* pMerch, DWORD uiFlags);
  void ApplyFaceToScheme();
  void SetManagerIndex(int iIndex);
  int GetManagerIndex() const { return m_iManagerIndex; }
  // The use order among the owner manager's views (0 = most recently used).
  void SetUseOrder(int iOrder) { SetManagerIndex(iOrder); }
  int GetUseOrder() const { return m_iManagerIndex; }
  bool CheckIndexRight(const CString& StrName, int iFlag);
  // The formula library's formula of a name, owned by the library; null when
  // there is no such formula.
  static CFormularContent* FindFormula(const CString& StrName);
  void SetOwnerManager(CIoViewManager* pManager) { m_pIoViewManager = pManager; }
  CIoViewManager* GetOwnerManager() const { return m_pIoViewManager; }
  LOGFONT* GetNormalFontNode() { return &m_aIoViewFont[ESFNormal]; }
  LOGFONT* GetSmallFontNode() { return &m_aIoViewFont[ESFSmall]; }
  LOGFONT* GetTextFontNode() { return &m_aIoViewFont[ESFText]; }
  void ShowMerchInSingleReport(CMerch* pMerch) {}
  int ActivateHook() { return 0; }
  void ActiveStateHook(int iState) {}
  void MerchChangeHook(int a, int b, int c) {}
  // The view type's registry record; null when the class is not registered.
  const T_IoViewObject* GetTypeObject();
  CString GetXmlTypeName();

  // ---- the XML element and the face ----
  static const char* GetXmlElementValue() { return "IoView"; }
  static const char* GetXmlElmAttrIoViewType() { return "IoViewType"; }
  static const char* GetXmlElmAttrMarketId() { return "MakretId"; }
  static const char* GetXmlElmAttrMerchCode() { return "MerchCode"; }
  static const char* GetXmlElmAttrTabName() { return "TABNAME"; }
  static const char* GetXmlElmAttrTabTradName() { return "TABTRADNAME"; }
  static const char* GetXmlElmAttrRelativeId() { return "RelativeId"; }
  static const char* GetXmlElmAttrBindViewId() { return "BindViewID"; }
  static const char* GetXmlElmAttrWeightType() { return "WeightType"; }

  void LoadFaceFromScheme(CWnd* pWnd);
  void ColorsFromXml(TiXmlElement* pElement);
  void FontsFromXml(TiXmlElement* pElement);
  // The face attributes to write: those of the current skin that differ from
  // the scheme, and those of the other skin as they were read.
  void ColorsToXml(TiXmlElement& Element);
  void FontsToXml(TiXmlElement& Element);
  void ApplySavedFace();
  // The common part of FromXml: the face, the element name and type, the
  // merch. False when the element is not this view's.
  bool CommonFromXml(TiXmlElement* pElement);
  // The element with the common attributes; the view adds its own, then
  // calls FinishXml, which appends the face and prints the element.
  TiXmlElement StartXml();
  CString FinishXml(TiXmlElement& Element);
  void SetRelativeId(const CString& StrId) { m_StrRelativeId = StrId; }
  const CString& GetRelativeId() const { return m_StrRelativeId; }
  void ParseBindViewIds(const CString& StrText);
  CString GetBindViewIdText() const;
  bool IsBoundTo(CIoViewBase* pOther);

  // ---- keys ----
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void ChangeFontSize(bool bBigger);
  void SetBoldFonts(bool bBold);
  bool OnEscapeKey(bool bCheckCross);
  bool DefaultEscapeAction();
  static void PushMerchHistory(CMerch* pMerch);
  static CMerch* PopMerchHistory(bool bRemove);
  static const CArray<CMerch*>& GetMerchHistory() { return s_aMerchHistory; }
  static void ClearMerchHistory() { s_aMerchHistory.RemoveAll(), s_bBackKey = false; }
  // How many times a view changed its link group's merch (the frame counts): a
  // link kept for later goes out only while the group took no other merch.
  static void NoteGroupMerchChanged(int iGroupId) { ++s_aGroupMerchChanges[size_t(iGroupId) & 31]; }
  static unsigned GroupMerchChanges(int iGroupId) { return s_aGroupMerchChanges[size_t(iGroupId) & 31]; }
  static CIoViewBase* GetActiveReportView() { return s_pActiveReportView; }
  static void SetActiveReportView(CIoViewBase* p) { s_pActiveReportView = p; }

  // ---- merch and market helpers ----
  // The index merch that stands for a merch's market (views may add markets).
  virtual CMerch* GetMarketIndexMerch(CMerch* pMerch);
  static CMerch* GetMarketIndexMerchIn(CAbsCenterManager* pCenter, CMerch* pMerch);
  bool IsAfterMarketOpen(CMerch* pMerch);
  bool IsInTradingTime(const CArray<CMerch*>& aMerchs, bool bCheckDay);
  bool IsMerchInTradingTime(CMerch* pMerch, bool bCheckDay);
  bool IsServerTimeInSessions(const CArray<CGmtTime>& aSessions);
  static void CollectSessionTimes(const CGmtTime& Time, const CArray<CMerch*>& aMerchs, CArray<CGmtTime>& aSessions);
  static bool IsTimeInSessions(const CArray<CGmtTime>& aSessions, const CGmtTime& Time);
  static bool IsMerchListInSession(const CArray<CMerch*>& aMerchs, const CGmtTime& Time);
  bool GetMarkDisplay(const T_MarkData& Mark, T_MarkDisplay& Display);
  bool GetMerchMarkText(CMerch* pMerch, T_MarkDisplay& Display);
  void DrawMerchTitle(CDC* pDC, CMerch* pMerch, const CRect& rc, bool bWithCode, CRect* pMarkRect);
  // The font of a mark beside a text in the base font: Tahoma, two thirds high, at least 12.
  static void MakeMarkFont(const LOGFONTW& Base, CFont& Font);
  // The mark store's answer for a merch (the marks of the market radar); null
  // when none is installed.
  using MarkLookup = bool (*)(CMerch* pMerch, T_MarkData& Mark);
  static void SetMarkLookup(MarkLookup f) { s_pMarkLookup = f; }
  static bool QueryMerchMark(CMerch* pMerch, T_MarkData& Mark) {
    return pMerch && s_pMarkLookup && s_pMarkLookup(pMerch, Mark);
  }
  // While frozen a view only locks its redrawing; thawing forces an update.
  bool IsFrozen() const { return m_bFrozen != 0; }
  void SetFrozen(bool bFrozen) {
    const bool thawed = m_bFrozen && !bFrozen;
    m_bFrozen = bFrozen ? 1 : 0;
    if (!thawed) return;
    UnlockRedraw();
    OnVDataForceUpdate();
  }
  int m_bFrozen = 0;

  // Set while the view lives in a window of its own (a dialog) rather than a page.
  void SetDialogMode(int bDialog) { m_bDialogMode = bDialog ? 1 : 0; }
  int IsDialogMode() const { return m_bDialogMode; }
  int m_bDialogMode = 0;

  // ---- fields read by derived views ----
  CString m_StrTabShowName;
  CString m_StrTabShowTradName;
  int m_bShowInContainer = 1;
  int m_iViewFlag1 = 0, m_iViewFlag2 = 0;
  int m_iDerivedValue1 = 0, m_iDerivedValue2 = 0;
  int m_aStatPair1[2] = {3, 0};
  int m_aStatPair2[2] = {4, 0};
  int m_bFirstRequest = 1;
  CRect m_RectClient{-1, -1, -1, -1};

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnReloadMessage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnFrameCommand(UINT nID);
  // The merch and block commands (user blocks, marks, self-selection) go to the frame's handlers.
  afx_msg void OnMerchBlockCommand(UINT nID);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

  int StepMerch(bool bPrevious);
  bool OnEscape();
  static void RebuildFaceText(TiXmlElement* pElement, bool bColors);
  void ApplyFontsFrom(TiXmlElement* pElement);
  void ApplyColorsFrom(TiXmlElement* pElement);
  void PostToFrame(UINT nCommand);

  CAbsCenterManager* m_pCenterManager = nullptr;
  CIoViewManager* m_pIoViewManager = nullptr;
  int m_iViewNumber = 0;
  int m_bSizing = 0;
  int m_bLockRedraw = 0;
  int m_bActive = 0;
  int m_bRefreshPending = 0;
  CKeyRepeatLimiter* m_pKeyLimiter = nullptr;
  int m_iManagerIndex = -1;
  int m_iStyleIndex = 0;
  CString m_StrRelativeId;
  CArray<CString> m_aBindViewIds;
  CArray<T_SysColorSave> m_aColorSave;
  CArray<T_SysFontSave> m_aFontSave;
  // Per skin (0 black, 1 white): the face attributes as read or last written.
  std::map<int, std::vector<std::pair<std::string, std::string>>> m_mapColorText, m_mapFontText;

 private:
  void IndexAttend();
  CArray<CSmartAttendMerch, CSmartAttendMerch&> m_aSmartAttendMerchs;
  struct T_AttendIndex {
    DWORD uiKinds = 0;
    bool bPush = false;
  };
  std::unordered_map<CMerch*, T_AttendIndex> m_mapAttend;

  static inline CIoViewBase* s_pActiveReportView = nullptr;
  static inline CArray<CMerch*> s_aMerchHistory;
  static inline unsigned s_aGroupMerchChanges[32] = {};
  static inline bool s_bBackKey = false;
  static inline MarkLookup s_pMarkLookup = nullptr;
};

// The process-wide price-adjustment mode, 0..2 (2 by default).
int GetWeightMode();
void SetWeightMode(int iMode);
// The report type of a merch (its market's; 4 without a merch).
int GetMerchReportType(CMerch* pMerch);
bool IsStockReportType(int iType);
bool IsStockMerch(CMerch* pMerch);
// A Hong Kong share for the Hong Kong panels (their stock layout, not the warrant layout): no merch,
// or a merch of the main board (2002), the growth board (2003), the exchange-traded funds (2018) or
// market 2000.
bool IsHKShareMerch(const CMerch* pMerch);
// The index merch of a merch's market, through the document's data centre.
CMerch* GetMarketIndexMerchOfMerch(CMerch* pMerch);
void GetMarketIndexMerchs(CArray<CMerch*>& aOut);
// A merch's weight records from its weight file; false (checksum 0) when
// there is none or it is empty or larger than 102400 bytes.
bool ReadMerchWeightFile(CMerch* pMerch, CArray<CWeightData>& aWeights, DWORD& uiChecksum);
