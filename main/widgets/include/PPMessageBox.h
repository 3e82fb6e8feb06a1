// The HTML message box: the system message box's style flags plus HTML text,
// button texts from a table, a "do not show again" check box whose answer is
// remembered in the registry, header and "more" areas, custom buttons and a
// countdown that presses the default button or keeps the buttons disabled.
// Built at run time from an empty dialog template; runs modally on the
// calling thread.
#pragma once

#include "AfxWin.h"
#include "HtmlText.h"

#include <map>
#include <memory>
#include <vector>

// style bits beyond the system's
#define MB_CHECKBOX 0x01000000
#define MB_CHECKBOXCHECKED 0x02000000
#define MB_CHECKBOXUNDERBUTTONS 0x04000000
#define MB_YESTOALL 0x08000000
#define MB_NOTOALL 0x10000000
#define MB_NORESOURCE 0x20000000
#define MB_NOSOUND 0x40000000
// pseudo button ids of the text table
#define IDYESTOALL 19
#define IDNOTOALL 20
#define IDREPORT 21
#define IDCUSTOM1 23
#define IDCUSTOM2 24
#define IDCUSTOM3 25
#define IDCUSTOM4 26
#define IDMOREOPEN 30
#define IDMORECLOSED 31
#define IDSKIP 14
#define IDSKIPALL 15
#define IDIGNOREALL 16

#define PPMSGBOX_REPAINT (WM_APP + 100)

typedef struct tagPPMsgBoxArea {
  int nSepType = 0;   // 0 none, 1 etched, 2 black, 3 white
  int nSepAlign = 0;  // 0 left, 1 right, 2 centre
  LPCTSTR lpszSepText = nullptr;
  int nEffectBk = -1;
  COLORREF crStartBk = ::GetSysColor(COLOR_3DFACE);
  COLORREF crEndBk = ::GetSysColor(COLOR_3DFACE);
  COLORREF crMidBk = ::GetSysColor(COLOR_3DFACE);
} T_PPMsgBoxArea;

typedef struct tagPPMsgBoxParams {
  HWND hParentWnd = nullptr;
  HINSTANCE hInstanceStrings = nullptr;
  HINSTANCE hInstanceIcon = nullptr;
  LPCTSTR lpszCaption = nullptr;
  LPCTSTR lpszModuleName = nullptr;  // registry value prefix
  LPCTSTR lpszCompanyName = nullptr;
  int nLine = 0;  // registry number
  DWORD dwReportMsgID = 0;
  T_PPMsgBoxArea pMsgAreaBk;
  int nHeaderHeight = 0;
  LPCTSTR lpszHeaderText = nullptr;
  T_PPMsgBoxArea pHeaderBk;
  LPCTSTR lpszText = nullptr;
  int nControlsAlign = 2;
  DWORD dwStyle = MB_ICONEXCLAMATION;
  T_PPMsgBoxArea pControlBk;
  LPCTSTR lpszMoreInfo = nullptr;
  T_PPMsgBoxArea pMoreInfoBk;
  int nTimeoutSeconds = 0;
  int nDisabledSeconds = 0;
  BOOL bDisableAllCtrls = FALSE;  // countdown in caption
  DWORD dwContextHelpID = 0;
  LPCTSTR lpszUserIcon = nullptr;
  LPCTSTR lpszCustomButtons = nullptr;
  LPCTSTR lpszCheckBoxText = nullptr;
  const std::map<int, LPCTSTR>* pLocalBtnText = nullptr;
} T_PPMsgBoxParams;

int RunPPMessageBox(HWND hwnd, LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, DWORD dwStyle = MB_OK,
                    const T_PPMsgBoxParams* pMsgBox = nullptr);
int RunPPMessageBoxParams(const T_PPMsgBoxParams* pMsgBox);

// The registry key and value name of a remembered answer.
CString PPMsgBoxRegistryKey(LPCTSTR lpszCompany);
CString PPMsgBoxRegistryValue(LPCTSTR lpszPrefix, int nLine);

namespace PPMsgBox {

// HTML drawn through the layer's rich text; <icon handle=0x..> and <right>
// are the box's own tags.
class CPPHtmlDrawer {
 public:
  CSize PrepareOutput(HDC hDC, LPCTSTR lpszHtml);
  void DrawPreparedOutput(HDC hDC, const CRect* pRect);
  void SetCallbackRepaint(HWND hWnd, UINT nMessage, LPARAM lParam = 0) {
    m_hRepaintWnd = hWnd;
    m_nRepaintMsg = nMessage;
    m_lRepaintParam = lParam;
  }
  // Opens the link under the point (client coordinates of the window drawn
  // into) when it is an http(s) or mailto address; true when one was there.
  BOOL OnLButtonDown(const CPoint& point);
  // True with the hand cursor set when a link lies under the point.
  BOOL OnSetCursor(const CPoint& point);
  BOOL HasContent() const { return !m_text.IsEmpty(); }
  CString LinkAt(const CPoint& point) const;
  static CString ToRichText(const CString& html);

 private:
  CHtmlText m_text;
  CRect m_rcDrawn;
  HWND m_hRepaintWnd = nullptr;
  UINT m_nRepaintMsg = 0;
  LPARAM m_lRepaintParam = 0;
};

class CPPDrawManager {
 public:
  // Effects: 0 solid colour 1, 1 horizontal gradient 1 -> 2, 2 vertical gradient
  // 1 -> 2, 3 vertical gradient 1 -> 3 -> 2; any other draws colour 1.
  void FillEffect(HDC hDC, int nEffect, const CRect& rect, COLORREF clrBegin, COLORREF clrEnd = 0, COLORREF clrMid = 0);
  void DrawLine(HDC hDC, int x1, int y1, int x2, int y2, COLORREF clrLine, int nWidth = 1);
};

class CPPMessageBoxTemplate {
 public:
  explicit CPPMessageBoxTemplate(const T_PPMsgBoxParams& params);
  virtual ~CPPMessageBoxTemplate();

  int Run();
  BOOL OnInitDialog();
  void OnTimer();
  void Paint(HDC hPaintDC);
  BOOL OnCommand(UINT nID);
  CString LoadText(LPCTSTR lpszText) const;
  CString GetButtonText(int nID, LPCTSTR lpszFallback = nullptr) const;
  static INT_PTR CALLBACK PPMsgBoxDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  struct Button {
    int id;
    HWND hwnd;
  };
  CSize CalcLayout(HDC hDC);
  void BuildButtons();
  void DestroyControls();
  void DrawSeparator(HDC hDC, const CRect& rect, int nStyle, const CString& text, int nAlign);
  void FillArea(HDC hDC, const T_PPMsgBoxArea& area, const CRect& rect);
  void SetDefaultButtonText(int nCount);
  int DefaultId() const;
  HWND DefaultHwnd() const;
  void EnableCloseBox(BOOL bEnable);

  HWND m_hWnd = nullptr;
  std::vector<Button> m_buttons;
  HWND m_hCheckBox = nullptr;
  HWND m_hCheckLabel = nullptr;
  const int m_nSepMargin = 5, m_nTextMarginX = 14, m_nTextMarginY = 14, m_nCheckLeft = 10, m_nCheckSize = 13,
            m_nButtonGap = 11, m_nBottomMargin = 11;
  int m_nButtonWidth = 0, m_nButtonHeight = 0;
  HICON m_hIcon = nullptr;
  bool m_bOwnIcon = false;
  T_PPMsgBoxParams m_params;
  int m_nDefButton = 0;
  HFONT m_hFont = nullptr;
  int m_nHeaderHeight = 0, m_nMessageHeight = 0, m_nControlHeight = 0, m_nMoreInfoHeight = 0;
  BOOL m_bCancelAllowed = FALSE;
  BOOL m_bMoreInfoOpen = FALSE;
  int m_nTimeoutSeconds = 0;
  CString m_strCountdownFormat, m_strHeaderSep, m_strControlSep, m_strMoreSep, m_strMessage, m_strCaption, m_strHeader,
      m_strMoreOpen, m_strMoreClosed, m_strDefButton, m_strMore;
  CPPHtmlDrawer m_drawHeader, m_drawMessage, m_drawMore;
  HBITMAP m_hBkBitmap = nullptr;
  CSize m_szBk;
  CPPDrawManager m_draw;
};

}  // namespace PPMsgBox
