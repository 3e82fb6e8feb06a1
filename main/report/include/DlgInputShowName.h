// A modal input of one line of text with a caption and a prompt (dialog
// 504): display names, the automatic paging period. The callers translate
// their texts and check the answer. UI thread only.
#pragma once

#include "DialogEx.h"

class CDlgInputShowName : public CDialogEx {
  DECLARE_DYNCREATE(CDlgInputShowName)

 public:
  enum : UINT { IDD = 504, kIdValue = 1209, kIdPrompt = 1331 };
  explicit CDlgInputShowName(CWnd* pParent = nullptr);

  // IDOK with the entered text written into StrValue; IDCANCEL leaves it.
  static int InputShowName(CString& StrValue, const CString& StrPrompt, const CString& StrCaption);

  CString m_StrValue;
  CString m_StrPrompt = u"请输入显示字串";
  CString m_StrInitValue, m_StrInitPrompt, m_StrInitCaption;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()
};
