// Message boxes: MessageBox, MessageBoxEx and AfxMessageBox, drawn by the
// layer as a real modal dialog (caption, icon, the text wrapped, the
// buttons of the MB_ type with its default button), operated from the
// keyboard as on Windows (Tab between the buttons, Enter, Escape when there
// is a Cancel or a single OK button, the buttons' mnemonics).
//
// A test hook scripts the answers: while a scripted answer matches (by a part
// of the box's text, or the next one in order), the box is not shown and the
// answer is returned at once. Every box, shown or answered, is recorded.
#pragma once

#include "Dialog.h"

#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_USERICON 0x00000080L
#define MB_ICONMASK 0x000000F0L
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_DEFMASK 0x00000F00L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_MODEMASK 0x00003000L
#define MB_HELP 0x00004000L
#define MB_NOFOCUS 0x00008000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000L
#define MB_TOPMOST 0x00040000L
#define MB_RIGHT 0x00080000L
#define MB_RTLREADING 0x00100000L
#define MB_SERVICE_NOTIFICATION 0x00200000L

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
int MessageBoxExW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType, WORD wLanguageId);
#define MessageBox MessageBoxW
#define MessageBoxEx MessageBoxExW

// The class library's: the caption is the application's name, the owner the
// active window of the application. nIDPrompt is a string resource.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// ---- the test hook ---------------------------------------------------------------------------------
struct QtMessageBoxRecord {
  HWND owner = nullptr;
  std::u16string text;
  std::u16string caption;
  UINT type = 0;
  int result = 0;
  bool scripted = false;  // answered by the script, not shown
};
// Answers the next box whose text contains textPart (NULL: the next box of
// any text) with answer; scripted answers are used once, in the order given.
void QtScriptMessageBox(int answer, LPCWSTR textPart = nullptr);
void QtClearMessageBoxScript();
// The boxes of the process so far (oldest first), and forgetting them.
std::vector<QtMessageBoxRecord> QtMessageBoxLog();
void QtClearMessageBoxLog();
