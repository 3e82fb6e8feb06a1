// One alarm value (dialog 538): a number, or a merch chosen by typing its
// code with the frame's list-style keyboard spirit above the field. UI
// thread; one modal run.
#pragma once

#include "DialogEx.h"

class CMerch;

class CDlgAlarmField : public CDialogEx {
 public:
  enum : UINT { IDD = 538, kIdValue = 1209, kIdCode = 1210, kIdLabel = 1203, kMsgKeySpiritResult = 0x600 };
  enum { kModeNumber = 0, kModeMerch = 1 };

  explicit CDlgAlarmField(CWnd* pParent = nullptr);

  void SetInput(int iMode, const CString& StrLabel) {
    m_iInputMode = iMode;
    m_StrLabel = StrLabel;
  }
  void SetValue(float fValue) { m_fValue = fValue; }
  // Merch mode, after OK: the merch found, null when none was.
  CMerch* GetMerch() const { return m_pChosenMerch; }

  CString m_StrMerchCode;
  CString m_StrLabel;
  float m_fValue = 0;
  int32_t m_iInputMode = kModeNumber;
  CMerch* m_pChosenMerch = nullptr;

  afx_msg void OnCodeChanged();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override;
  afx_msg void OnCodeKillFocus();
  afx_msg LRESULT OnSpiritResult(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
