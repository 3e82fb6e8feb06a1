// One name typed by the user (dialog 846): a screening scheme's name, a file
// name. OK only with a name. UI thread; one modal run.
#pragma once

#include "DialogEx.h"

class CDlgName : public CDialogEx {
 public:
  enum : UINT { IDD = 846, kIdName = 1209 };

  explicit CDlgName(CWnd* pParent = nullptr);

  // The window title instead of the template's "方案" (empty keeps it).
  void SetTitle(const CString& StrTitle) { m_StrTitle = StrTitle; }

  CString m_StrName;  // read after OK, as typed
  CString m_StrTitle;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};
