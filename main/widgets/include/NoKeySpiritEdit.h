// An edit that takes part in the keyboard-spirit routing of dialogs: it
// records the application's spirit-allowed flag when it gains the focus and
// runs its restore step when it loses the focus or goes. UI thread only.
#pragma once

#include "AfxWin.h"

class CNoKeySpiritEdit : public CEdit {
  DECLARE_DYNCREATE(CNoKeySpiritEdit)

 public:
  CNoKeySpiritEdit();
  ~CNoKeySpiritEdit() override;

  BOOL GetSavedFlag() const { return m_bSaved; }
  BOOL IsHolding() const { return m_bHolding; }
  void SetRecordOnFocus(BOOL b) { m_bRecordOnFocus = b ? 1 : 0; }

  // Without an application object: false. With bRecord the saved flag takes
  // the application's spirit-allowed flag.
  BOOL CaptureSpiritFlag(BOOL bRecord);
  void RestoreSpiritFlag();

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

  unsigned char m_bSaved = 1;
  unsigned char m_bRecordOnFocus = 1;
  unsigned char m_bHolding = 0;
};
