// The name of a new column scheme (dialog 894); a name already in use is
// refused. UI thread; one modal run.
#pragma once

#include "DialogEx.h"

class CDlgAddGroupName : public CDialogEx {
 public:
  enum : UINT { IDD = 894, kIdName = 1097, kIdLabel = 1322 };

  explicit CDlgAddGroupName(CWnd* pParent = nullptr);

  void SetExistingNames(const CArray<CString, const CString&>& aNames) { m_aExistingNames.Copy(aNames); }
  CString GetName() const { return m_StrName; }

  CArray<CString, const CString&> m_aExistingNames;
  CString m_StrName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};
