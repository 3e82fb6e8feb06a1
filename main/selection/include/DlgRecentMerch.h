// The merchs viewed last (dialog 319), newest first, with latest price,
// previous close and change, kept current while prices arrive; a double click
// shows the merch in the views. Modeless, at most one, held by the main frame
// (the slot it is given); it deletes itself when its window goes. UI thread.
#pragma once

#include "DialogEx.h"
#include "GridCtrlSys.h"
#include "UiNotifyCenter.h"
#include "ViewDataListner.h"
#include "XScrollBar.h"

class CAbsCenterManager;
class CMerch;

class CDlgRecentMerch : public CDialogEx, public IUiNotifyMsg, public CViewDataListner {
 public:
  enum : UINT { IDD = 319, kIdGrid = 54321, kIdVScroll = 10203, kIdHScroll = 10204, kMsgMerchUpdate = 0x63B };
  static constexpr int kColumns = 4;
  static constexpr int kRows = 11;

  explicit CDlgRecentMerch(CWnd* pParent = nullptr);

  // Opens the window into *ppSlot when the slot holds none (the slot is
  // cleared when the window closes); the open window, or null.
  static CDlgRecentMerch* Open(CWnd* pFrame, CWnd** ppSlot);

  // Requests prices and fills every row from the frame's recent list.
  void FillRows();
  CGridCtrlSys& GetGrid() { return m_Grid; }

  // CViewDataListner: a price that arrived refreshes its rows (as 0x63B does)
  void OnRealtimePrice(const CRealtimePrice& Price, long lParam1, long lParam2, bool bFlag) override;

  // IUiNotifyMsg
  bool UiNotifyUpdate() override;
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg LRESULT OnMerchUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  void CreateGrid();
  void WriteTitles();
  void FillRow(int iRow, CMerch* pMerch);
  void RefreshMerch(CMerch* pMerch);

  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBVert, m_XSBHorz;
  CWnd** m_ppSlot = nullptr;
  CAbsCenterManager* m_pListened = nullptr;
};
