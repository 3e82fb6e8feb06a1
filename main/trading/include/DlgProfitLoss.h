#pragma once
// The profit/loss book: the user's buy and sell transactions on top, the
// holdings that follow from them below, three totals in the status bar. The
// book file is read when the dialog opens and written when it closes with
// changes.
#include <functional>
#include <set>

#include "DialogClr.h"
#include "ProfitLossBook.h"
#include "ProfitLossGrids.h"
#include "StatusBar.h"
#include "ToolBar.h"
#include "UiNotifyCenter.h"

class CDlgProfitLoss : public CDialogClr, public IRealtimePriceNotifyMsg {
 public:
  enum { IDD = 810 };
  // Edits a transaction (a new one when bNew); true when the user confirmed.
  using EntryRunner = std::function<bool(CModleTransaction& Record, bool bNew)>;

  explicit CDlgProfitLoss(CWnd* pParent = nullptr);
  ~CDlgProfitLoss() override;

  bool OnRealtimePriceUpdate(CMerch* pMerch) override;

  // The entry of one transaction; the entry dialog unless a test sets one.
  static void SetEntryRunner(EntryRunner f) { s_fnEntry = std::move(f); }
  // The book file of the signed-in user; empty without a data centre.
  static CString BookPath();

  CGridCtrlTransaction& Transactions() { return m_GridTransaction; }
  CGridCtrlHoldings& Holdings() { return m_GridHoldings; }
  CStatusBar& StatusBar() { return m_wndStatusBar; }
  bool IsModified() const { return m_bModified; }
  // The rows of the transaction grid with a selected cell.
  std::set<int> SelectedRows() const;

  void OnInsertRecord();
  void OnDeleteRecord();
  void OnModifyRecord();
  void OnTidyRecords();
  void OnHelpCommand();
  void UpdateToolBarButtons();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool RunEntry(CModleTransaction& Record, bool bNew);
  bool LoadBook();
  bool SaveBook();
  void AttachHoldingMerchs();
  void ReplayTransactions();
  void UpdateMenu(HMENU hMenu);

  CGridCtrlProfitLoss m_GridProfitLoss;
  CGridCtrlHoldings m_GridHoldings;
  CGridCtrlTransaction m_GridTransaction;
  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
  bool m_bApplying = false;
  bool m_bModified = false;
  bool m_bReplay = false;
  bool m_bSetUp = false;
  static inline EntryRunner s_fnEntry;
};
