// The terminal's front end of the HTML message box: its registry names, the
// button texts of the two languages, and a settings object for boxes with
// caller-chosen areas, countdowns and button texts. Loading this library
// makes it the terminal's message-box front end (SetMessageBoxFront).
#pragma once

#include "PPMessageBox.h"

#include <map>

// (text, caption, style, language 1 simplified / 2 traditional) -> the
// pressed button (low 8 bits); 0 and nothing shown for another language.
int ShowPPMessageBox(const CString& StrText, const CString& StrCaption, UINT uType, int iLanguage);
// The same with the caption "Vanto".
int ShowPPPromptBox(const CString& StrText, UINT uType, int iLanguage);
// The one language table, cleared and filled for the language.
std::map<int, LPCTSTR>& GetPPMsgBoxLangTable(int iLanguage);
// Makes ShowPPMessageBox the front end of LgMessageBox and LgPromptBox (done
// when the library loads).
void InstallPPMessageBoxFront();

class CPPMsgBoxSettings {
 public:
  CPPMsgBoxSettings();

  int Show(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, DWORD dwStyle = MB_OK,
           const T_PPMsgBoxParams* pMsgBox = nullptr);
  int ShowParams(const T_PPMsgBoxParams* pMsgBox = nullptr);
  void SetCountdown(int nTimeout, int nDisabled = 0, BOOL bGlobalDisable = FALSE);
  void SetHeaderLineText(LPCTSTR lpszText);
  void SetArea(int nArea, const T_PPMsgBoxArea& area);
  void SetAreaColors(int nArea, int nEffect, COLORREF crA, COLORREF crB, COLORREF crC);
  void SetAreaLine(int nArea, int nSepType, int nSepAlign, LPCTSTR lpszText);
  void SetButtonText(int nID, LPCTSTR lpszText);
  LPCTSTR GetButtonText(int nID) const;
  T_PPMsgBoxParams* GetParams();
  void SetParams(const T_PPMsgBoxParams& params) { m_Params = params; }
  void BuildParams();

 private:
  CString LoadText(LPCTSTR lpszText) const;
  T_PPMsgBoxArea* Area(int nArea);
  CString* LineText(int nArea);

  std::map<int, CString> m_mapButtonText;
  std::map<int, LPCTSTR> m_mapButtonPtr;
  T_PPMsgBoxParams m_Params;
  CString m_StrHeaderLine, m_StrControlLine, m_StrMoreLine, m_StrCustomButtons;
};
