// An empty child window of its own class "SwitchEx", drawn by its class
// background only; the value it is made with is kept. UI thread.
#pragma once

#include "AfxWin.h"

class CSwitchEx : public CWnd {
  DECLARE_DYNCREATE(CSwitchEx)

 public:
  static constexpr const char16_t* kClassName = u"SwitchEx";

  CSwitchEx();
  BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, int iValue = 1349,
              CCreateContext* pContext = nullptr);
  int GetValue() const { return m_iValue; }

 private:
  int m_iValue = 1349;
};
