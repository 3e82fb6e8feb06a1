// A view that holds other views in cells and shows one cell at a time: each
// cell is a row or column of views sized by fixed gaps and fractions of the
// free length. Ordinary cells are the tabs of its strip; locker cells are
// reached through a last "更多▼" tab. Showing a cell can switch the other
// containers of the same group to the cells it names. Each held view sits in
// a wrap view of the child frame, so the frame's activation reaches it.
//
// The class lives in the vframe namespace until the view-type registry of the
// application points at it (the registry still names a placeholder of the
// same name). UI thread only.
#pragma once

#include <functional>

#include "GuiTabWnd.h"
#include "IoViewBase.h"

namespace vframe {

class CIoViewContainer : public CIoViewBase, public CGuiTabWndCB {
  DECLARE_DYNCREATE(CIoViewContainer)

 public:
  static constexpr UINT kTabStripId = 39321;
  static constexpr int kLockerTabValue = 255;

  struct T_CellUnit {
    CIoViewBase* pView = nullptr;
    int iHSpace = 0;
    int iVSpace = 0;
    float fPercent = 0;
    CRect rc{0, 0, 0, 0};
  };

  struct T_Cell {
    int iLayoutId = 0;
    bool bHorizontal = false;
    bool bLocker = false;
    CString StrSimpleName = u"视图容器标签";
    CString StrTradName = u"視圖容器標簽";
    CString StrVirtualWnd;
    CArray<CIoViewBase*> aViews;
    CArray<int> aHSpace;
    CArray<int> aVSpace;
    CArray<float> aPercent;
    CArray<CString> aLinkedVirtualWnds;

    bool IsValid() const;
    // The rectangles of the units for the area, in order.
    static void LayoutUnits(bool bHorizontal, const CRect& rcArea, std::vector<T_CellUnit>& aUnits);
    void Layout(const CRect& rcArea);
  };

  CIoViewContainer();
  ~CIoViewContainer() override;

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override {}
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void OnSkinUpdateMsg(int iKind) override;
  virtual void OnLayoutLoaded() {}

  // ---- the tab strip's callbacks ----
  void OnRButtonDown2(CPoint point, long lTab) override {}
  unsigned long OnLButtonDown2(CPoint point, long lTab) override;
  unsigned long BlindLButtonBeforeRButtonDown(long lTab) override { return 0; }

  // ---- cells ----
  bool ShowCell(int iLayoutId);
  bool HasTabNamed(const CString& StrName) const;
  void ShowTabNamed(const CString& StrName);
  CIoViewBase* GetCurrentCellFirstView();
  CString* GetGroupName() { return &m_StrGroup; }
  int GetCurrentLayoutId() const { return m_iCurLayoutId; }
  int GetCellCount() const { return static_cast<int>(m_aCells.GetSize()); }
  const T_Cell& GetCell(int i) const { return m_aCells[i]; }
  CGuiTabWnd& GetTabStrip() { return m_wndTab; }
  // The layout pass of the cells of an id (others hidden).
  void LayoutCells(int iLayoutId);
  // Switches the other containers of the group to the cells the id's cell names.
  void SyncLinkedContainers(int iLayoutId);
  // How a cell's feature right is checked (code = pinyin initials of its
  // name); without a check every cell is allowed.
  using RightCheck = std::function<bool(const CString& StrCode)>;
  static void SetRightCheck(RightCheck f) { s_fnRightCheck = std::move(f); }
  // How the locker menu is run; returns the chosen layout id, 0 for none.
  using LockerMenu = std::function<int(CIoViewContainer* pOwner, const CArray<const T_Cell*>& aCells, CPoint pt)>;
  static void SetLockerMenu(LockerMenu f) { s_fnLockerMenu = std::move(f); }

  bool m_bShowTab = true;
  int m_iTabHeight = 0;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  bool ReadCell(TiXmlElement* pElement, T_Cell& Cell);
  void ReadCellGroup(TiXmlElement* pElement, bool bLocker);
  void DeleteCellViews(T_Cell& Cell);
  void DeleteAllCells();
  void ApplyTabColors();
  int FindTabOfLayout(int iLayoutId) const;

  CGuiTabWnd m_wndTab;
  CArray<T_Cell> m_aCells;
  int m_iCurLayoutId = 0;
  CString m_StrGroup;
  UINT m_nNextChildId = 100024;
  bool m_bLayoutLoaded = false;
  // set while the links of a cell are followed: a container reached again
  // through a loop of links does not follow them once more
  bool m_bSyncing = false;

  static inline RightCheck s_fnRightCheck;
  static inline LockerMenu s_fnLockerMenu;
};

}  // namespace vframe
