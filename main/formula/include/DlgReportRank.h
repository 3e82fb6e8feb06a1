// The ranking window "综合排名": nine ranking boards of one market-class
// block, three by three, each ranking it by one criterion; the context menu
// switches the block and the arrow keys move across the boards. At most one
// exists; it deletes itself when closed. UI thread only.
#pragma once

#include <memory>
#include <vector>

#include "DialogEx.h"

class CIoViewReportRank;

class CDlgReportRank : public CDialogEx {
 public:
  enum { IDD = 476 };
  static constexpr int kBoards = 9;
  static constexpr int kOrder[kBoards] = {0, 3, 6, 1, 4, 7, 2, 5, 8};

  CDlgReportRank();
  ~CDlgReportRank() override;

  // Creates the window when needed, moves it to (275, 100)-(1075, 700),
  // shows it for the block and returns the block it shows.
  static long ShowForBlock(long iBlockId);
  static long ShowForBlockName(const CString& StrBlockName);
  static CDlgReportRank* GetReportRank();
  // 0 for a block the configuration does not know.
  int SetRankBlock(long iBlockId);
  // A key of the boards' navigation; true when it was taken.
  bool OnNavigationKey(UINT nKey);
  // The market-class blocks the context menu offers: all but the shown one.
  void GetOfferedBlocks(CArray<int>& aBlockIds) const;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override;

  long m_iBlockId = -1;
  std::vector<std::unique_ptr<CIoViewReportRank>> m_aBoards;
  CRect m_RectTitle{0, 0, 0, 0};

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  int FocusedBoard() const;
  // The next board with rows from board k walking by (dr, dc); -1 when none.
  int WalkTo(int k, int dr, int dc) const;
  int RowsOf(int k) const;
};
