// The four pages of patcher's window and the reminder dialog.
#pragma once

#include <vector>

#include "AfxDialog.h"
#include "UpdateDownload.h"

class CpatcherDlg;

// A child page made from an in-memory template.
class CPatcherPage : public CDialog {
 public:
  BOOL CreatePage(CpatcherDlg* owner, const char16_t* caption, short cx, short cy, const struct T_UpdDlgItem* items,
                  size_t count);
  CpatcherDlg* m_pOwner = nullptr;

 private:
  std::vector<BYTE> m_aTemplate;
};

// Result page (130): text, caption and a countdown on timer 1.
class CDlgShowMsg : public CPatcherPage {
 public:
  enum { IDD = 130 };
  BOOL Create(CpatcherDlg* owner);
  void SetUp(const CString& text, const CString& caption, int seconds);
  void OnOK() override;
  void OnCancel() override;
  int m_nCountdown = 0;
  bool m_bTimer = false;

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()
};

// Offer page (131).
class CDlgUpdateMsg : public CPatcherPage {
 public:
  enum { IDD = 131 };
  BOOL Create(CpatcherDlg* owner);
  void OnOK() override;
  void OnCancel() override;
};

// Status page (132).
class CDlgCheckUpdate : public CPatcherPage {
 public:
  enum { IDD = 132 };
  BOOL Create(CpatcherDlg* owner);
  void OnOK() override;
  void OnCancel() override {}
};

// Download page (133): the downloader's progress.
class CDlgDownLoad : public CPatcherPage, public CGetFileCallback, public CBindStatusCB {
 public:
  enum { IDD = 133 };
  BOOL Create(CpatcherDlg* owner);
  void SetTotal(int count) override;
  void OnFileStart(int expected) override;
  void OnProgress(int total, int done) override;
  void OnFileEnd(int expected, int result) override;
  bool OnProgress(ULONG progress, ULONG progressMax, ULONG statusCode, LPCWSTR statusText) override;
  void OnOK() override;
  void OnCancel() override {}
  int m_nTotal = 0;
  int m_nFile = 0;
};

// The reminder dialog (129): after how many days patcher may offer again.
class CDlgTipTime : public CDialog {
 public:
  enum { IDD = 129 };
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_nDays = 0;

 private:
  std::vector<BYTE> m_aTemplate;
};
