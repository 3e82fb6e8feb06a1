// An edit that drives the keyboard spirit from its own text: typing opens it
// below the edit and follows the text, Up, Down and Enter move and choose in
// its list, and its choice and closing go on to the edit's parent.
#pragma once

#include "KeySpiritLink.h"
#include "NoKeySpiritEdit.h"

class CBindKeySpiritEdit : public CNoKeySpiritEdit {
  DECLARE_DYNCREATE(CBindKeySpiritEdit)

 public:
  static constexpr int kSpiritHeight = 200;
  static constexpr int kSpiritMinWidth = 152;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OpenKeySpirit(BOOL bPushText);
  void UpdateKeySpiritText();
  // The keyboard-spirit step of losing the focus: the base's restore step.
  virtual void RestoreKeySpirit() { RestoreSpiritFlag(); }

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg LRESULT OnSelectAll(WPARAM, LPARAM);
  afx_msg LRESULT OnChosen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSpiritClosed(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnChange();
  DECLARE_MESSAGE_MAP()
};
