// The comprehensive ranking view ("多排名同列"): nine ranking boards, three by
// three, ranking one market-class block by nine criteria under the title
// "综合排名"; its menu switches every board to another block.
//
// Threads: UI thread only.
#pragma once

#include <memory>
#include <vector>

#include "IoViewBase.h"
#include "IoViewReportRank.h"

class CBlockLikeMarket;

class CIoViewMultiRank : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewMultiRank)

 public:
  static constexpr int kBoards = 9;
  static constexpr int kOrder[kBoards] = {0, 3, 6, 1, 4, 7, 2, 5, 8};

  CIoViewMultiRank();
  ~CIoViewMultiRank() override;

  // ---- the view ----
  void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  bool FilterKeyMessage(MSG*) override { return false; }

  // ---- the boards ----
  void RecalcLayout();
  // The market-class blocks the menu offers: all but the shown one.
  void GetOfferedBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
  bool SelectBlock(int iBlockId);
  CString GetTitleText() const;
  int GetBlockId() const { return m_iBlockId; }
  const std::vector<std::unique_ptr<CIoViewReportRank>>& GetBoards() const { return m_aBoards; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateBoards();

  std::vector<std::unique_ptr<CIoViewReportRank>> m_aBoards;
  int m_iBlockId = -1;
  CRect m_RectTitle;
};
