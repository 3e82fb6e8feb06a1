// A rich edit with character and paragraph formatting commands, RTF text in
// and out, clipboard command routing and character positions.
#pragma once

#include "AfxWin.h"
#include "RichEdit.h"

class CAutoRichEditCtrl : public CRichEditCtrl {
  DECLARE_DYNAMIC(CAutoRichEditCtrl)
 public:
  CAutoRichEditCtrl() = default;

  // The content as RTF, converted from the ANSI code page once it is whole.
  CString GetRTF();
  void SetRTF(const CString& sRTF);

  BOOL SelectionIsBold();
  BOOL SelectionIsItalic();
  BOOL SelectionIsUnderlined();
  CHARFORMAT2 GetCharFormat(DWORD dwMask = CFM_COLOR | CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE);
  void SetSelectionBold() { SetCharStyle(CFM_BOLD, CFE_BOLD, 0, 0); }
  void SetSelectionItalic() { SetCharStyle(CFM_ITALIC, CFE_ITALIC, 0, 0); }
  void SetSelectionUnderlined() { SetCharStyle(CFM_UNDERLINE, CFE_UNDERLINE, 0, 0); }
  // Toggles the effect when it is uniform over the selection, else switches it on.
  void SetCharStyle(DWORD dwMask, DWORD dwEffect, int nStart, int nEnd);

  void SetParagraphLeft() { SetAlignment(PFA_LEFT); }
  void SetParagraphCenter() { SetAlignment(PFA_CENTER); }
  void SetParagraphRight() { SetAlignment(PFA_RIGHT); }
  BOOL ParagraphIsLeft() { return GetParagraphFormat().wAlignment == PFA_LEFT; }
  BOOL ParagraphIsCentered() { return GetParagraphFormat().wAlignment == PFA_CENTER; }
  BOOL ParagraphIsRight() { return GetParagraphFormat().wAlignment == PFA_RIGHT; }
  BOOL ParagraphIsBulleted() { return GetParagraphFormat().wNumbering == PFN_BULLET; }
  PARAFORMAT2 GetParagraphFormat();
  void SetParagraphBulleted();

  void SelectColor();
  void SetSelectColor(COLORREF clr);
  void SetDefaultTextColor(COLORREF clr);
  void SetFontName(const CString& sFontName);
  void SetFontSize(int nPointSize);
  CString GetSelectionFontName();
  long GetSelectionFontSize();
  void GetSystemFonts(CStringArray& saFontList);

  // The character under a client point, or -1.
  int GetCharFormPos(CPoint point);
  void GetPosFormChar(CPoint& point, int nIndex);
  void SetRESel(int nStart, int nEnd);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  CStringArray m_saFontList;

 private:
  void SetAlignment(WORD wAlignment);
};
