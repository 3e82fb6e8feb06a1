// The left tool bar: a narrow bar docked at the frame's left edge, shown
// only while the page "智能选股" is active, with a header button and one
// button per strategy stock pool of that page; pools the user holds the
// right to are drawn from their own picture. The item table groups the
// bar's items by the bar's mode and marks each with the user's right, from
// the choose-stock status bits.
#pragma once

#include <map>
#include <vector>

#include "ChooseStockState.h"
#include "GdiPlus.h"
#include "NCButton.h"
#include "ToolBar.h"
#include "XTipWnd.h"

class CMerch;

struct T_LeftBarItem {
  CString m_StrCaption;
  int32_t m_iId = 0;
  CString m_StrPageName;
  CString m_StrDescription;
  int32_t m_iRight = 0;
  int32_t m_iPageDefault = 1;
};

class CLeftBarItemManager {
 public:
  static CLeftBarItemManager& Instance();
  // 1 when (re)built, 0 when the status bits are those of the last build.
  int BuildItems();
  void GetItems(int iGroup, std::vector<T_LeftBarItem>& aOut) const;

 private:
  CLeftBarItemManager() { BuildItems(); }
  std::map<int, std::vector<T_LeftBarItem>> m_mapGroups;
  int m_iStatus = -1;
};

class CLeftToolBar : public CToolBar, public CChooseStockStateNotify {
 public:
  static constexpr UINT kWindowId = 59392;
  static constexpr UINT kHeaderId = 59784;
  static constexpr UINT_PTR kTipTimer = 60008;
  static constexpr int kMaxButtons = 15;

  CLeftToolBar();
  ~CLeftToolBar() override;

  void OnPageChanged(const CString& StrPageName, int iState);
  void ShowInMultiStockView();
  // The status bits changed: the pools are built again with the user's rights.
  void OnChooseStockStateChanged() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  std::map<int, CNCButton>& GetButtons() { return m_mapButtons; }
  CNCButton& GetHeader() { return m_Header; }
  int GetMode() const { return m_iMode; }
  int GetSelected(int iMode) const {
    auto it = m_mapSelect.find(iMode);
    return it == m_mapSelect.end() ? -1 : it->second;
  }
  bool HasRightPicture(int iId) const;
  void LayoutButtons();
  void BuildButtons(int iMode);
  void CheckButton(int iId);
  void DrawBar(CDC& dc);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // The pictures of the skin in force; drawing after a skin change loads the
  // new skin's and builds the buttons again.
  void LoadPictures();
  void FollowSkin();
  bool UpdateMode(const CString& StrPageName);
  void SelectItemForPage(const CString& StrPageName, int iMode);
  void CreateItemButton(const CRect& rc, Gdiplus::Image* pImage, int iId, const CString& StrCaption,
                        const CString& StrDescription);
  CMerch* GetCurrentMerch();
  BOOL OpenPageByName(const CString& StrName);
  CRect ContentRect() const;

  std::map<int, CNCButton> m_mapButtons;
  CNCButton m_Header;
  Gdiplus::Image* m_pBk = nullptr;
  Gdiplus::Image* m_pButton = nullptr;
  Gdiplus::Image* m_pButtonNew = nullptr;
  int m_iContentWidth = 0, m_iFrameHeight = 0, m_iButtonWidth = 0;
  int m_iFirst = 0, m_iLast = 14, m_iVisible = 15;
  int m_iMode = 0;
  int m_iPicturesSkin = -1;
  std::map<int, int> m_mapSelect;
  std::map<int, bool> m_mapRightPicture;
  CPoint m_ptLast{-1, -1};
  CXTipWnd m_wndTip;
};
