// The windowless tab of the terminal's tab bars: a flat coloured tab with an
// optional separator at its right edge and a line along its top edge while
// it is the selected tab.
#pragma once

#include "NCButton.h"

class CTabNcButton : public CNCButton {
 public:
  void SetCheckLine(int nLine) { m_iCheckLine = nLine; }
  void SetRightLine(int nLine) { m_iRightLine = nLine; }
  void DrawButton(Gdiplus::Graphics* pGraphics) override;

 protected:
  int m_iCheckLine = 0;
  int m_iRightLine = 0;
};
