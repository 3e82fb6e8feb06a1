// The blocks the merch of the active view belongs to (dialog 499): block,
// category and merch count per row; while "随个股联动。" is set the list
// follows the active view, polled every 300 ms; a double click shows the
// block in a quote report with the merch selected. Modeless, at most one,
// held by the main frame's slot; it deletes itself when its window goes.
//
// The poll timer runs on share's timer thread and only posts the refresh
// (one at a time) to the window, so stopping it on the UI thread never waits
// on the UI thread.
#pragma once

#include <atomic>

#include "DialogEx.h"
#include "ImageList.h"
#include "ListView.h"
#include "MerchInfo.h"
#include "UiNotifyCenter.h"
#include "XTimer.h"

class CMerch;

class CDlgBelongBlock : public CDialogEx, public CXTimerAgent, public IUiNotifyMsg {
 public:
  enum : UINT { IDD = 499, kIdBlocks = 1327, kIdFollow = 1328, kIdHint = 1329, kMsgRefresh = 1082 };
  enum : long { kPollTimer = 1000001, kPollMs = 300 };

  CDlgBelongBlock(CMerch* pMerch, CWnd* pParent = nullptr);

  // Opens the window into *ppSlot when it holds none, for the active view's
  // merch; shows the window in every case. The window, or null.
  static CDlgBelongBlock* Open(CWnd* pFrame, CWnd** ppSlot);

  CListCtrl& GetList() { return m_List; }
  CMerch* GetShownMerch() const { return m_pMerch; }
  BOOL m_bFollow = TRUE;

  // Share's timer thread.
  void OnXTimer(long lTimerId) override;
  // IUiNotifyMsg
  bool UiNotifyUpdate() override;
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;

  // The refresh of message 1082 (from the active view).
  void RefreshFromActiveView();
  // A double click on a row.
  void OpenRow(int iRow);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
  afx_msg void OnFollow();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  void MakeColumns();
  void ShowTitle();
  void FillList();
  void ShowNoMerch();

  CMerch* m_pMerch = nullptr;
  CMerchInfo m_ShownKey;
  CArray<CString, const CString&> m_aShownNames;
  CListCtrl m_List;
  CImageList m_Images;
  CWnd** m_ppSlot = nullptr;
  std::atomic<bool> m_bRefreshPosted{false};
  std::atomic<HWND> m_hPostTo{nullptr};
};
