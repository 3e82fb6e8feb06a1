// The indicator help: one picture, the dialog sized to it. Made with new by
// its opener, given the picture's path and run modally; it deletes itself
// when its window is gone.
#pragma once

#include "DialogEx.h"
#include "GdiPlus.h"

class CDlgIndexHelp : public CDialogEx {
 public:
  enum { IDD = 604 };

  explicit CDlgIndexHelp(CWnd* pParent = nullptr);
  ~CDlgIndexHelp() override;
  void SetImagePath(const CString& StrPath) { m_StrImagePath = StrPath; }

  BOOL OnInitDialog() override;
  // Runs the dialog, then deletes it: the object is gone when this returns.
  INT_PTR DoModal() override;
  // How many help dialogs are alive (the leak check of the tests).
  static int GetLiveCount() { return s_iLive; }

  HICON m_hIcon = nullptr;
  CString m_StrImagePath;
  Gdiplus::Image* m_pImage = nullptr;

 protected:
  void PostNcDestroy() override;
  afx_msg void OnPaint();
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg LRESULT OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hIcon); }
  DECLARE_MESSAGE_MAP()

 private:
  static inline int s_iLive = 0;
};

// Opens the help picture when it can be read: the road of the chart views.
bool ShowIndexHelpPicture(const CString& StrPath, CWnd* pParent);
