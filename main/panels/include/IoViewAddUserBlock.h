// The empty-favourites panel, "自选添加": stands in for the favourites list
// while the self-selected block holds no merch. The top quarter shows the
// empty header row of that block's column set; two image buttons in the
// middle open the dialog that adds merchs to the block ("添加自选股") and the
// one that imports favourites from another program ("导入自选股"). As soon as
// the block it stood in for (seen empty) holds merchs and the panel is the
// shown tab of a manager with more tabs, the manager switches to its next
// tab; a panel inserted beside a filled list stays, to add more. The block it
// checks is the one the dialogs add to (the user manager's self-selected
// block name).
//
// Threads: UI thread only.
#pragma once

#include <map>

#include "BlockManager.h"
#include "GdiPlus.h"
#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "ReportScheme.h"
#include "TabNcButton.h"
#include "XScrollBar.h"

class CIoViewAddUserBlock : public CIoViewBase, public CObserverUserBlock {
  DECLARE_DYNCREATE(CIoViewAddUserBlock)

 public:
  static constexpr int kCommandId = 33415;
  enum : UINT { kCmdAdd = 20007, kCmdImport = 20008, kGridId = 13456, kVScrollId = 10203, kHScrollId = 10204 };
  static constexpr int kHeaderHeight = 30, kFirstColumnWidth = 54, kHScrollHeight = 12, kButtonGap = 40;
  static constexpr unsigned long kDefaultScheme = 13;

  CIoViewAddUserBlock();
  ~CIoViewAddUserBlock() override;

  // The block the panel stands in for (and the dialogs add to).
  static CString SelfBlockName();

  int SetReportType(int iReportType);
  int LoadHeadInfos();
  int UpdateTableHeader();
  void RecalcLayout();
  void CreateButtons();
  void CheckUserBlockNotEmpty();
  int HitTestButton(CPoint pt) const;
  void OnButtonCommand(WPARAM wParam);

  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override { CheckUserBlockNotEmpty(); }
  void OnIoViewDeactive() override {}
  void RequestViewData() override {}
  void OnVDataForceUpdate() override {}
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;
  void OnUserBlockUpdate(CSubjectUserBlock::E_UserBlockUpdate) override { CheckUserBlockNotEmpty(); }

  // ---- for tests ----
  CGridCtrlSys& GetGrid() { return m_Grid; }
  CTabNcButton* GetButton(UINT nId);
  unsigned long GetColumnScheme() const { return m_ulColumnScheme; }
  int GetHoverButton() const { return m_iHover; }
  // The dialog the next button command runs instead of its own (tests).
  using DialogRunner = void (*)(UINT nId, const CString& StrBlock, CWnd* pParent);
  static void SetDialogRunner(DialogRunner f) { s_pfnRunner = f; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  DECLARE_MESSAGE_MAP()

 private:
  void LoadImage();
  void ApplyFonts();

  long m_lFixedCols = 0;
  CHeadInfoArray m_aHeadInfos;
  unsigned long m_ulColumnScheme = kDefaultScheme;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  std::map<UINT, CTabNcButton> m_mapButtons;
  Gdiplus::Image* m_pImgButton = nullptr;
  CRect m_RectGrid;
  int m_iReportType = 22;
  int m_iHover = -1;
  bool m_bStoodIn = false;  // the block was seen empty while the panel was there
  CGridCtrlSys m_Grid;
  static DialogRunner s_pfnRunner;
};
