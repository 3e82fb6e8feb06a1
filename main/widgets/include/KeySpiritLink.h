// What the keyboard-spirit bound edit needs of the keyboard spirit and of the
// main frame that shows it. The main frame implements IKeySpiritHost and
// registers itself; its keyboard-spirit window implements IKeySpirit.
#pragma once

#include "AfxWin.h"

#define WM_KEYSPIRIT_CHOSEN 0x600  // wParam: a new CHotKey copy of the entry; the final receiver deletes it
#define WM_KEYSPIRIT_CLOSED 0x63E
#define WM_BINDEDIT_SELECTALL 0x1010

class IKeySpirit {
 public:
  virtual ~IKeySpirit() = default;
  virtual HWND GetSpiritHwnd() = 0;
  virtual void SetInputText(const CString& StrText) = 0;
  virtual void MoveSelection(BOOL bUp) = 0;
  virtual void SetCloseOnChoose(BOOL bClose) = 0;
};

class IKeySpiritHost {
 public:
  virtual ~IKeySpiritHost() = default;
  // The open keyboard spirit, null when none is open.
  virtual IKeySpirit* GetOpenKeySpirit() = 0;
  virtual void SetKeySpiritTarget(CWnd* pTarget, int iKind) = 0;
  virtual void ShowKeySpirit(const CRect& rcScreen, LPCTSTR lpszInitialKey, CWnd* pTarget, int iKind) = 0;
};

// The host of the UI thread (the main frame), null while there is none.
void SetKeySpiritHost(IKeySpiritHost* pHost);
IKeySpiritHost* GetKeySpiritHost();
