// The waiting windows: the countdown wait that views show while they wait for
// data or an export (modal or modeless), and the page-loading window the main
// frame shows while a workspace loads. UI thread only.
#pragma once

#include "AfxDialog.h"

class CDlgTimeWait : public CDialog {
 public:
  enum { IDD = 184, IDC_PROGRESS = 1162, IDC_PROMPT = 1164, kTimerCountdown = 1 };
  enum { KModeNone = 0, KModeModal = 1, KModeModeless = 2 };
  explicit CDlgTimeWait(CWnd* pParent = nullptr);

  // -1 when already shown; else the modal result (IDOK from CloseWait(IDOK),
  // IDCANCEL when the count ran out or the user cancelled).
  INT_PTR DoModalWait(bool bCountdown, int iSeconds, bool bProgress, const CString& StrTitle, const CString& StrPrompt);
  // -1 when already shown; else 0 with the window shown (no cancel button) over the main frame.
  int DoModelessWait(bool bCountdown, int iSeconds, bool bProgress, const CString& StrTitle, const CString& StrPrompt);
  int CloseWait(int iResult);
  void SetProgress(int iPos, int iUpper);
  void SetPromptText(const CString& StrText);
  void SetTitleSuffix(const CString& StrText);
  void SetTitle(const CString& StrText) { m_StrTitle = StrText; }
  int GetMode() const { return m_iMode; }
  int GetRemaining() const { return m_iRemaining; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

  void Prepare(bool bCountdown, int iSeconds, bool bProgress, const CString& StrTitle, const CString& StrPrompt);
  void ShowCount();

  CString m_StrTitle, m_StrPrompt, m_StrCancelBase;
  int m_iRemaining = 0;
  bool m_bCountdown = false, m_bProgress = false;
  int m_iMode = KModeNone;
};

// "页面载入中..." on black; made on the heap, deletes itself after its window goes.
class CDlgWait : public CDialog {
 public:
  enum { IDD = 311 };
  // The owner's pointer to the shown window, cleared when it closes.
  explicit CDlgWait(CDlgWait** ppSlot = nullptr) : m_ppSlot(ppSlot) {}
  BOOL Create(CWnd* pOwner);

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}
  void OnCancel() override {}
  void PostNcDestroy() override { delete this; }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

  CDlgWait** m_ppSlot;
};
