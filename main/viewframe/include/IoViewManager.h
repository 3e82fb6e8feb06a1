// The tabbed holder of the data views of one page pane: its views in tab
// order (entry i belongs to tab i) with a tab bar on any side or none, one
// view shown at a time, an optional bar of buttons above the views, the link
// group its views follow, the pane expansion some view types ask for, and its
// "IoViewManager" element. It registers with the child frame it lies in.
// UI thread only; it takes no locks.
#pragma once

#include <tinyxml.h>

#include <map>

#include "ControlBase.h"
#include "GuiTabWnd.h"
#include "NCButton.h"
#include "UiNotifyCenter.h"

class CIoViewBase;
class CMPIChildFrame;
struct T_IoViewObject;

// The manager's command message: wParam -4 closes the current view, -5
// F9-maximises the active one, -3 opens the add-view menu, -1/-2 select the
// previous/next tab, anything else the view of that view number.
constexpr UINT UM_VIEWMANAGER_COMMAND = 1600;

// One configured button of the top bar.
struct T_TabBarBtnInfo {
  CString m_StrName;
  CString m_StrTradName;
  int m_iControlId = -1;
  int m_iCommandId = -1;  // type 4: the view command is 63001 + this
  int m_iBtnType = 0;     // 1 merch, 2 page, 3 block, 4 view command, 5 view by tab title
  int m_iMarketId = -1;
  CString m_StrMerchCode;
  CString m_StrPgfName;
  int m_iAlignment = 1;  // 1 left, 2 right, 3 centre
  int m_iShrinkSize = 0;
  int m_iBlockId = -1;
  bool m_bSelected = false;
  CString m_StrFontFamily = u"宋体";
  float m_fTextSize = 10.5f;
  CRect m_RectTextInset{0, 0, 0, 0};
};

// A top-bar button: drawn like a tab, optionally underlined when checked and
// with a separator line at its right edge.
class CTopBarButton : public CNCButton {
 public:
  void DrawButton(Gdiplus::Graphics* pGraphics) override;
  int m_bUnderline = 0;
  int m_bSeparator = 0;
};

struct T_ManagerTopBar {
  int m_iBarHeight = 40;  // "ManagerBarHight"
  COLORREF m_clrBar = 0x322A2A;
  int m_iBtnWidth = 0;  // "tabbarbtnWidth"; 0: the bar shared equally
  int m_iBarType = 0;   // "ManagerBarType": kept and written back
  std::map<int, T_TabBarBtnInfo> m_mapBtnInfo;
  std::map<int, CTopBarButton> m_mapLeft, m_mapCenter, m_mapRight;
};

class CIoViewManager : public CControlBase, public CGuiTabWndCB, public IUiNotifyMsg {
  DECLARE_DYNAMIC(CIoViewManager)

 public:
  static constexpr UINT kViewId = 10204;
  static constexpr UINT kTabBarId = 39321;
  static constexpr int kTopBtnFirstId = 33000;
  static constexpr int kRightBtnWidth = 72;
  static constexpr int kSideTabWidth = 22;

  CIoViewManager();
  ~CIoViewManager() override;

  static const char* GetXmlElementValue() { return "IoViewManager"; }

  // ---- views and tabs ----
  int GetIoViewCount() const { return static_cast<int>(m_IoViewsPtr.GetSize()); }
  CIoViewBase* GetIoView(const int& i) const { return i >= 0 && i < GetIoViewCount() ? m_IoViewsPtr[i] : nullptr; }
  int GetViewCount() const { return GetIoViewCount(); }
  CIoViewBase* GetView(int i) const { return GetIoView(i); }
  int FindView(CIoViewBase* pView) const;
  // Takes a view (created as a child of this manager) into a new last tab
  // titled with its tab name; the first view becomes the current one.
  void AddView(CIoViewBase* pView);
  // MRU add: appends the view (use order 0, the others one older), then trims.
  void AddIoView(CIoViewBase* pView);
  // Past the view limit: removes and deletes the first non-K-line view below
  // the limit, with its tab. One per call; true when one went.
  bool TrimIoViews();
  // Removes entry i, fixing the use orders; the view is not deleted.
  void RemoveIoView(const int& i);
  // From the last view to the first: destroys and deletes them, empties the tabs.
  void DeleteAllIoViews();
  void RemoveAllViews() { DeleteAllIoViews(); }
  void AddTab(const CString& StrTitle, const CString& StrShortName, const CString& StrDescription);
  void DeleteTab(int i);
  int GetTabCount() const { return m_GuiTabWnd.GetCount(); }
  int GetCurTab() const { return m_GuiTabWnd.GetCurtab(); }
  void SetTabIcon(int i, UINT nIcon) { m_GuiTabWnd.SetTabIcon(i, nIcon); }
  // MRU select.
  void SelectTab(int i);
  // -1 the next tab (wrapping); 0..count-1 that tab; anything else nothing.
  void SwitchTab(int i);
  // Selects tab i and shows its view (the notification does the showing).
  void SetCurTab(int i);
  CIoViewBase* FindIoViewById(int iCommandId);
  CIoViewBase* FindOrCreateIoView(int iCommandId, bool bCreate);
  // The current tab's view, else the only one, else the first visible one.
  CIoViewBase* GetActiveIoView() const;
  CGuiTabWnd& GetTabWnd() { return m_GuiTabWnd; }
  void SetViewLimit(int iLimit) { m_iViewLimit = iLimit; }

  // ---- showing, activation, layout ----
  void ShowCurrentTabView();
  void ShowIoViewByTabName(const T_TabBarBtnInfo& Info);
  void RecalcLayout(const CRect& rc);
  void SetTabPosition(int iPosition);
  void SetTabMode(int iPosition) { SetTabPosition(iPosition); }
  int GetTabPosition() const { return m_iTabPosition; }
  void SetAutoHide(int bAutoHide) { m_bAutoHide = bAutoHide; }
  const CRect& GetTabBarRect() const { return m_RectTab; }
  const CRect& GetViewRect() const { return m_RectView; }
  void ExpandIoView(bool bExpand, CIoViewBase* pView, bool bForce);
  void ExpandCurrentIoView(CIoViewBase* pView);
  int IsExpanded() const { return m_bExpanded; }
  void OnManagerActivate();
  void OnManagerDeactivate();
  void OnActive() { OnManagerActivate(); }
  void OnDeactive() { OnManagerDeactivate(); }
  void NotifyMainFrameActive(bool bActive);
  void DrawBorder(CDC* pDC);
  void ApplyTabBarSkin();

  // ---- link group ----
  int GetGroupId() const { return m_iGroupId; }
  void SetGroupId(int iGroupId);
  void UnlinkGroup();
  void RelinkGroup();
  void ClearGroup() { UnlinkGroup(); }
  void RestoreGroup() { RelinkGroup(); }
  void ApplyGroup(int iGroupId, bool bFollowMerch);

  // ---- keys (offered by CControlBase::PreTranslateMessage) ----
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  BOOL TestChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  BOOL TestKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  // ---- tab bar and notifications ----
  void OnRButtonDown2(CPoint point, long lTab) override {}
  bool UiNotifyUpdate() override;
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;

  // ---- element ----
  CString ToXml();
  BOOL FromXml(TiXmlElement* pElement);
  static CString GetDefaultXml(int iGroupId, bool bWithoutView, CIoViewBase* pView);
  static CString MakeDefaultXml(int iGroupId, bool bWithoutView, CIoViewBase* pView) {
    return GetDefaultXml(iGroupId, bWithoutView, pView);
  }
  // Views without a row in the view-type registry that pages may still hold,
  // by the "IoViewType" their elements carry (a library names its own at load).
  static bool SetUnlistedViewClass(const CString& StrXmlName, CRuntimeClass* pClass);
  static CRuntimeClass* FindUnlistedViewClass(const CString& StrXmlName);

  // ---- top bar ----
  bool TopBarFromXml(TiXmlElement* pManagerElement);
  void CreateTopBarButtons();
  void LayoutTopBar(const CRect& rcArea);
  void DrawTopBarButtons(CDC* pDC);
  void ApplyTopBarSkin();
  int HitTestTopButton(CPoint pt);
  void CheckTopButton(int iId);
  bool HasTopBarButtons() const { return !m_TopBar.m_mapBtnInfo.empty(); }
  T_ManagerTopBar& GetTopBar() { return m_TopBar; }
  const CRect& GetTopBarRect() const { return m_RectTopBar; }
  int GetCheckedTopButton() const { return m_iCheckedTopBtn; }
  CTopBarButton* FindTopButton(int iId);

  // The command message (1600).
  LRESULT OnTabBarCommand(WPARAM wParam, LPARAM lParam);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnTabSelChange(NMHDR* pNotify, LRESULT* pResult);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  void LoadColors();
  void ShowView(CIoViewBase* pView, bool bShow, bool bLayout);
  void DestroyView(CIoViewBase* pView);
  void CloseCurrentView();
  void OpenAddViewMenu();
  CMPIChildFrame* GetChildFrame() const;
  CString TopBarToXml() const;
  // Takes a view element the program cannot show as a kept pane in a new
  // last tab; false when its window cannot be made.
  bool AddKeptView(const TiXmlElement& Element, const CString& StrName, const CString& StrTab, const CString& StrTrad);

  CArray<CIoViewBase*> m_IoViewsPtr;
  int m_iTabPosition = 0;  // 0 none, 1 left, 2 right, 3 top, 4 bottom
  int m_bAutoHide = 0;
  CGuiTabWnd m_GuiTabWnd;
  CRect m_RectTab{0, 0, 0, 0};
  CRect m_RectView{0, 0, 0, 0};
  int m_iGroupId = 1;
  int m_iPreviousGroupId = 1;
  int m_bTopBarByLayout = 0;
  int m_bBottomBarByLayout = 0;
  T_ManagerTopBar m_TopBar;
  CRect m_RectTopBar{0, 0, 0, 0};
  int m_iCheckedTopBtn = -1;
  int m_iViewLimit = 3;
  int m_bExpanded = 0;
  int m_bClosing = 0;
  int m_bFixTabWidth = 0;
  int m_iFixTabWidth = 0;
  int m_iTabHeight = 22;
  int m_iTabSpace = 0;
  COLORREF m_clrBarBk = 0;
  COLORREF m_clrTabBk[2] = {0, 0};
  COLORREF m_clrTabText[2] = {0, 0};
  COLORREF m_clrFrame = 0;
  CMPIChildFrame* m_pFrame = nullptr;
};
