// An edit that takes a signed decimal number: digits, one ".", one "-" kept
// in front, backspace; anything else beeps.
#pragma once

#include "AfxWin.h"

class CFloatEdit : public CEdit {
  DECLARE_DYNAMIC(CFloatEdit)
 public:
  CFloatEdit() = default;

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()
};
