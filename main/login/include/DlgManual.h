// The manual quote-server choice: the optimiser's servers with their ping
// and score, measured again on request, reordered by hand and handed back
// to the optimiser. The optimiser's reports may come from any thread; each
// is sent to the dialog's window and handled on the UI thread.
#pragma once

#include <memory>

#include "AfxDialog.h"
#include "OptimizeServer.h"
#include "ServerInfo.h"

class CGridCtrl;

enum : UINT { IDD_MANUAL = 449, kMsgOptimize = 0x523, kGridManual = 21235, kTimerRePing = 1 };

class CDlgManual : public CDialog, public COptimizeServerNotify {
 public:
  explicit CDlgManual(CWnd* pParent = nullptr);
  ~CDlgManual() override;

  void SetServers(const CArray<CServerState, CServerState&>& aServers) { m_aServers.Copy(aServers); }
  const CArray<CServerState, CServerState&>& GetServers() const { return m_aServers; }
  CGridCtrl* GetGrid() { return m_pGrid.get(); }
  bool IsTesting() const { return m_bTesting; }

  void OnFinishSortServer() override;
  void OnFinishAllPing() override;
  void OnFinishPingServer(const CServerState& State) override;

  // The order rules, public for the tests: the grid's selected row (row 0 is
  // the header), moved; MoveServerToFront also renumbers the order fields.
  void MoveUp();
  void MoveDown();
  void MoveServerToFront(int iRow);
  void FillGrid();
  void StartRePing();
  afx_msg void OnConnect();
  afx_msg void OnReDetect();

 protected:
  BOOL OnInitDialog() override;
  // Enter and Escape confirm as "连接主站" does and then close in any case
  // (during a measurement without reporting an order).
  void OnOK() override {
    OnConnect();
    CDialog::OnOK();
  }
  void OnCancel() override {
    OnConnect();
    CDialog::OnCancel();
  }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnClose();
  afx_msg void OnMoveUp() { MoveUp(); }
  afx_msg void OnMoveDown() { MoveDown(); }
  afx_msg LRESULT OnOptimizeMessage(WPARAM wParam, LPARAM lParam);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  void SetRow(int iRow, const CServerState& State);
  int SelectedRow() const;
  void EnableControls(bool bOn);
  CArray<CServerState, CServerState&> m_aServers;
  std::unique_ptr<CGridCtrl> m_pGrid;
  bool m_bTesting = false;
  bool m_bRegistered = false;
};
