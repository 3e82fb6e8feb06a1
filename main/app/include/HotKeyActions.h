// The 51 hot keys: a key text for the keyboard spirit, for eleven of them a
// function key, and the action each runs against the main frame.
#pragma once

#include "AfxWin.h"
#include "HotKey.h"

struct T_HotKeyAction {
  T_HotKeyAction(const CString& StrKey, int iKeyCode, void (*pfnAction)(), const CString& StrName)
      : m_StrKey(StrKey), m_pfnAction(pfnAction), m_StrName(StrName), m_iKeyCode(iKeyCode) {}
  CString m_StrKey;
  void (*m_pfnAction)();
  CString m_StrName;
  int32_t m_iKeyCode;  // VK_F1..VK_F12, or -1
};

enum { KHotKeyActionCount = 51 };
extern T_HotKeyAction g_aHotKeyActions[KHotKeyActionCount];

const T_HotKeyAction* FindHotKeyActionByVirtualKey(int iKeyCode);
const T_HotKeyAction* FindHotKeyActionByKey(const CString& StrKey);
const T_HotKeyAction* GetHotKeyAction(int iIndex);
int GetHotKeyActionCount();
// The frame's key step: runs the entry of that key; FALSE when there is none.
BOOL RunHotKeyAction(int iKeyCode);
// Whether the entry's action can act in this program (its library's hook is there).
bool CanHotKeyActionAct(const T_HotKeyAction& Entry);
// The table as kind-1 hot keys of the keyboard spirit, appended in order;
// entries that cannot act are left out.
void AppendHotKeyActionHotKeys(CArray<CHotKey, CHotKey&>& aHotKeys);
