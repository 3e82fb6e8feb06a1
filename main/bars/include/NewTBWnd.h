// The main tool bar: the 52-pixel strip in the main frame's rebar. Group
// buttons from "toolbar_old.xml" at the left (ids 11000 + position), the
// button row of the new list's placement-0 items next to them and the
// right group of its placement-2 items (ids 8000 + position). It draws
// through one off-screen bitmap, keeps page and connection states in step on
// idle passes and turns its buttons' commands into the frame's actions.
#pragma once

#include <map>
#include <vector>

#include "AfxWin.h"
#include "GdiPlus.h"
#include "NCButton.h"
#include "UiNotifyCenter.h"
#include "XTipWnd.h"

class CDlgPullDown;
class CMerch;
class CNewTBChildWnd;
struct T_ToolBarItem;
struct T_ToolBarOldItem;

class CNewTBWnd : public CWnd, public IUiNotifyMsg {
 public:
  static constexpr UINT kWindowId = 4660;
  static constexpr UINT kRowId = 5768;
  static constexpr int kHeight = 52;
  static constexpr UINT_PTR kIdleTimer = 10000;

  explicit CNewTBWnd(CWnd* pMainFrame);
  ~CNewTBWnd() override;
  BOOL Create(CWnd* pParent);

  // ---- IUiNotifyMsg ----
  bool UiNotifyUpdate() override;
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;

  int UncheckGroupButtons(int iId);
  void CheckPageButton(const CString& StrPageName);
  bool GetActivePageName(CString& StrName);
  bool HasActivePage() {
    CString s;
    return GetActivePageName(s);
  }
  void BeforePageReopen(int) {}
  void SaveToolbarType();
  void HideImPanel();
  void SetImPanelHeight(int iClientHeight);
  void OffsetImPanel(int dx, int dy) { m_rcImPanel.OffsetRect(dx, dy); }
  const CRect& GetImPanelRect() const { return m_rcImPanel; }
  int GetMarketMenuTarget(UINT nCmd) const;

  // The row's commands come back here with the row's button list.
  BOOL OnItemCommand(std::vector<CNCButton>& aButtons, UINT nId, WPARAM wParam, LPARAM lParam);
  BOOL OnGroupCommand(UINT nId, WPARAM wParam, LPARAM lParam);
  BOOL OnRowRightClick(UINT) { return TRUE; }
  void ShowUserPageMenu();
  void ShowUserBlockMenu();
  void OpenUserBlock(int iIndex);
  CMerch* GetCurrentMerch();

  void RebuildButtons();
  void RebuildRowList();
  void PlaceChildRow();
  int GetRowWidth() const;
  int HitTest(CPoint pt);
  void UpdateButtonStates();
  void LoadImages();
  void FreeImages();
  Gdiplus::Image* GetItemImage(int iKey);
  Gdiplus::Image* GetOldImage(int iKey);
  Gdiplus::Image* GetImageForId(int iId);
  void DrawToolBar(CDC& dc);

  // ---- state the tests and the frame read ----
  std::vector<CNCButton>& GetGroupButtons() { return m_aGroup; }
  std::vector<CNCButton>& GetItemButtons() { return m_aItems; }
  std::vector<CNCButton>& GetRowCandidates() { return m_aRowCandidates; }
  std::vector<CNCButton>& GetRowButtons() { return m_aRowButtons; }
  std::vector<CNCButton>& GetRightGroup() { return m_aRight; }
  CNewTBChildWnd* GetRow() const { return m_pRow; }
  CDlgPullDown* GetPullDown() const { return m_pPullDown; }
  int GetGroupEdge() const { return m_iGroupEdge; }
  // The recorded page name of a user-page entry (12201 + n).
  CString GetUserPageEntryName(UINT nId) const;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent) {}
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateBarButton(const CRect& rc, Gdiplus::Image* pImage, int iStates, int iId, const CString& StrCaption,
                       bool bGroup, int iPlacement, int iX, int iY);
  void AddItemButton(const T_ToolBarItem& Item, int& x, int y, int w, int h, int iPlacement);
  void LayoutRightGroup(int x);
  CNCButton& FindIn(std::vector<CNCButton>& aList, int iId);
  void CheckIn(std::vector<CNCButton>& aList, int iId, bool bTest);
  void ItemAction(int iId);
  void GroupAction(int iId);
  void ShowDetailWindow(int iKind);
  void PlacePullDown(UINT nAnchorId, const CString& StrTitle);
  CNCButton MakePullDownEntry(const CString& StrCaption, const CString& StrCaption2, UINT nId, int& y);

  CWnd* m_pMainFrame = nullptr;
  std::vector<CNCButton> m_aGroup, m_aItems, m_aRowCandidates, m_aRowButtons, m_aRight, m_aPullDown;
  std::map<int, Gdiplus::Image*> m_mapNewImages, m_mapOldImages;
  Gdiplus::Image* m_pBkImage = nullptr;
  std::vector<Gdiplus::Image*> m_aRetiredImages;
  T_NcFont m_ButtonFont, m_PullDownFont;
  int m_iGroupEdge = 0;
  int m_iHoverGroup = -1, m_iHoverRight = -1;
  CString m_StrLastPage;
  bool m_bLayoutEnabledState = false, m_bConnectState = false;
  bool m_bPageStateKnown = false, m_bConnectKnown = false;
  CXTipWnd m_wndTip;
  CDlgPullDown* m_pPullDown = nullptr;
  CNewTBChildWnd* m_pRow = nullptr;
  CRect m_rcImPanel{0, 0, 0, 0};
  std::map<UINT, int> m_mapMarketMenu;
  std::map<UINT, CString> m_mapUserPageNames;
};
