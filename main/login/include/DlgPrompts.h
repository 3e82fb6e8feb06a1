// The two one-field prompts: a tab's new name and the filter value of the
// time-and-sales list.
#pragma once

#include "DialogEx.h"

enum : UINT {
  IDD_TAB_NAME = 284,
  IDD_FILTER_TIME_SALE = 761,
  kTabNameReplyUnits = 255,  // the reply buffer of message 0x703
};

class CDlgTabName : public CDialogEx {
 public:
  explicit CDlgTabName(CWnd* pParent = nullptr);
  void SetName(const CString& StrName) { m_StrName = StrName; }
  const CString& GetName() const { return m_StrName; }

  // The reply to the tab window's 0x703: a zero-filled buffer of 255 units,
  // the answer (the new name after IDOK, the old title otherwise) cut to 254
  // characters. The tab window frees it with delete[].
  static char16_t* MakeReply(const CString& StrTitle, INT_PTR iResult, const CString& StrName);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CString m_StrName;
};

class CDlgFilterTimeSale : public CDialogEx {
 public:
  explicit CDlgFilterTimeSale(CWnd* pParent = nullptr);
  void SetFilterValue(float fValue) { m_fFilterValue = fValue; }
  float GetFilterValue() const { return m_fFilterValue; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  float m_fFilterValue = 0.f;
};
