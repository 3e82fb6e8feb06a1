// The big-order view ("大单组合"): the big-order statistics and the big-order
// ranking under one tab bar, one shown at a time with its horizontal bar,
// always over one day.
//
// Threads: UI thread only.
#pragma once

#include <memory>

#include "GuiTabWnd.h"
#include "IoViewBase.h"
#include "IoViewTimeSaleRank.h"
#include "IoViewTimeSaleStatistic.h"
#include "XScrollBar.h"

// Holds both sub-views, their scroll bars and the tab control as members, so their C++ objects
// live as long as this view. Code that needs the shown sub-view goes through CurrentView(), which
// GetActiveSubView() also returns.
class CIoViewDaDanPaiHang : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewDaDanPaiHang)

 public:
  // The five ids run from 768 to 772 without a repeat; keep them distinct, since child windows of
  // one parent are told apart by id.
  static constexpr UINT kStatisticBarId = 769, kRankBarId = 768, kTabId = 770, kStatisticId = 771, kRankId = 772;

  CIoViewDaDanPaiHang();
  ~CIoViewDaDanPaiHang() override;

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  CMerch* FindNextMerch(CMerch* pMerch, int bPrevious) override;
  void LocateMerch(CMerch* pMerch) override;
  CIoViewBase* GetActiveSubView() override { return CurrentView(); }
  bool HandlesNavigationKeys() override { return true; }
  bool HasOwnMerchList() override { return true; }
  bool FilterKeyMessage(MSG*) override { return false; }
  CMerch* GetIoViewMerch() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- the tabs ----
  void SelectTab(int iTab);
  void OnTabChanged();
  // Reads the tab control itself, so no second copy of the index can drift; before the control has
  // a window the answer is 0.
  int GetCurTab() const { return m_Tabs.m_hWnd ? m_Tabs.GetCurtab() : 0; }
  CIoViewBase* CurrentView();
  // Null while m_pStatistic is empty, so callers must check it; the ranking getter returns a
  // reference and needs no check.
  CIoViewBase* GetStatisticView() { return m_pStatistic.get(); }
  CIoViewTimeSaleRank& GetRankView() { return m_Rank; }
  CXScrollBar& GetStatisticBar() { return m_BarStatistic; }
  CGuiTabWnd& GetTabs() { return m_Tabs; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyTabColors();

  // Members are destroyed in reverse order: the ranking, then the statistics, and the tabs and
  // bars last.
  CXScrollBar m_BarStatistic, m_BarRank;
  CGuiTabWnd m_Tabs;
  int m_iPeriod = 1;
  std::unique_ptr<CIoViewTimeSaleStatistic> m_pStatistic;
  CIoViewTimeSaleRank m_Rank;
  CString m_StrTitle;
};
