// The self-selected block view ("自选股管理"): the default self-selected block
// as a quote report, or the add-stocks panel in its place while the block is
// empty; it follows every user-block change.
//
// Threads: UI thread only.
#pragma once

#include <memory>

#include "BlockManager.h"
#include "IoViewBase.h"
#include "IoViewReport.h"

class CIoViewUserBlockManager : public CIoViewBase, public CObserverUserBlock {
  DECLARE_DYNCREATE(CIoViewUserBlockManager)

 public:
  static constexpr UINT kReportId = 771, kPanelId = 772;

  CIoViewUserBlockManager();
  ~CIoViewUserBlockManager() override;

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void OnIoViewShowing() override;
  CMerch* FindNextMerch(CMerch* pMerch, int bPrevious) override;
  bool HandlesNavigationKeys() override { return true; }
  void LocateMerch(CMerch* pMerch) override;
  bool HasOwnMerchList() override { return true; }
  bool FilterKeyMessage(MSG*) override { return false; }
  CMerch* GetIoViewMerch() override;
  // the shown list's highlighted row (F10 and the other commands on the current merch)
  CMerch* GetCurrentMerch() override;
  void OnSkinUpdateMsg(int iKind) override;
  void OnUserBlockUpdate(CSubjectUserBlock::E_UserBlockUpdate eKind) override { UpdateShownView(); }

  // ---- the inner views ----
  void UpdateShownView();
  CIoViewBase* GetShownView();
  CIoViewReport& GetReport() { return m_Report; }
  CIoViewBase* GetPanel() { return m_pPanel.get(); }
  int GetTabClassId() const { return m_iTabClassId; }
  int GetDoubleClickNewChart() const { return m_bDblClickNewChart; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  void CopyFaceToInnerViews();
  void OpenDefaultBlock();

  CIoViewReport m_Report;
  std::unique_ptr<CIoViewBase> m_pPanel;
  int m_iTabClassId = -1;
  int m_bDblClickNewChart = 0;
};
