// A button without a window of its own: it lives in an owner window, is drawn
// with GDI+ into a device context of that window (its whole-window one by
// default) and reports clicks by posting WM_COMMAND with its id to it (lParam
// 0 for the left button, 1 for the right). The owner forwards the mouse to it
// and paints it; owners keep buttons by value, often in maps.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"

struct T_NcFont {
  CString m_StrName;
  float m_Size = 9.0f;
  Gdiplus::FontStyle m_iStyle = Gdiplus::FontStyleRegular;
  unsigned long m_bHCenter = 1;
  unsigned long m_bVCenter = 1;
};

class CNCButton {
 public:
  CNCButton();
  // Copies borrow the images: only the button auto-free was set on frees them.
  CNCButton(const CNCButton& other);
  CNCButton& operator=(const CNCButton& other);
  virtual ~CNCButton();

  virtual void DrawButton(Gdiplus::Graphics* pGraphics);
  // Column 1 minimise, 2 maximise, 3 restore, 4 close of a four-column strip;
  // the maximise and restore columns follow the parent's state.
  virtual void DrawSysButton(Gdiplus::Graphics* pGraphics, int iIndex);

  static void SetLanguageStatus(int bSimplified) { m_bChooseSimpled = bSimplified; }
  static bool GetLanguageStatus() { return m_bChooseSimpled != 0; }

  void CreateButton(const char16_t* pszCaption, LPRECT lpRect, CWnd* pParent, Gdiplus::Image* pImage = nullptr,
                    UINT nCount = 4, UINT nID = 0, Gdiplus::Image* pImgHot = nullptr,
                    Gdiplus::Image* pImgChange = nullptr, const CString& StrSelStockFlag = CString());
  void SetRect(LPRECT lpRect) {
    if (lpRect) m_rcRect = *lpRect;
  }
  CRect GetRect() const { return m_rcRect; }
  void GetRect(CRect& rc) const;
  void SetAreaOffset(const CRect& rc) { m_rcAreaOffset = rc; }
  CRect GetAreaOffset() const { return m_rcAreaOffset; }
  BOOL PtInButton(CPoint pt, BOOL bForce = FALSE) const;

  void MouseHover(BOOL bRefresh = TRUE);
  void MouseLeave(BOOL bRefresh = TRUE);
  void SetMouseLeave() { m_bHovering = m_bPressed = FALSE; }
  BOOL IsNormal() const { return !m_bHovering && !m_bPressed; }
  void LButtonDown(BOOL bRefresh = TRUE);
  void LButtonUp(BOOL bRefresh = TRUE);
  void RButtonUp(BOOL bRefresh = TRUE);
  void SetPressed(BOOL bPressed) { m_bPressed = bPressed; }
  BOOL IsPressed() const { return m_bPressed; }
  BOOL IsHover() const { return m_bHovering; }
  void DoCommand();
  void DoCommandNoUI();
  void SetCheck(BOOL bCheck, BOOL bRefresh = TRUE);
  void SetCheckStatus(BOOL bCheck, BOOL bRefresh = TRUE);
  BOOL GetCheck() const { return m_bCheck; }
  void EnableButton(BOOL bEnable, BOOL bRefresh = TRUE);
  BOOL IsEnable() const { return m_bDisable != 1; }

  void SetCaption(const CString& StrCaption, BOOL bRefresh = TRUE, BOOL bFirst = TRUE);
  CString GetCaption(BOOL bFirst = TRUE) const { return bFirst ? m_StrCaption : m_StrCaption2; }
  void SetSubCaption(const CString& StrSub, BOOL bRefresh = TRUE);
  CString GetSubCaption() const { return m_StrSubCaption; }
  void SetDescription(const CString& Str) { m_StrDescription = Str; }
  CString GetDescription() const { return m_StrDescription; }
  void SetValue(const CString& Str) { m_StrValue = Str; }
  CString GetValue() const { return m_StrValue; }
  void SetShowCaption(BOOL bShow, BOOL bRefresh = TRUE);
  BOOL IsShowCaption() const { return m_bShowCaption; }

  void SetImage(Gdiplus::Image* pImage, BOOL bRefresh = TRUE);
  void ChangeImage(Gdiplus::Image* pImage, BOOL bRefresh = TRUE);
  Gdiplus::Image* GetImage() const { return m_pImage; }
  void SetBackupImage(Gdiplus::Image* pImage) { m_pBackupImage = pImage; }
  Gdiplus::Image* GetBackupImage() const { return m_pBackupImage; }
  void SetImageCount(UINT nCount, BOOL bRefresh = TRUE);
  UINT GetControlId() const { return m_nControlId; }
  void SetParentWnd(CWnd* pParent) { m_pParent = pParent; }
  CWnd* GetParentWnd() const { return m_pParent; }

  void SetCreate() { m_bCreate = TRUE; }
  void SetNotCreate() { m_bCreate = FALSE; }
  BOOL GetCreate() const { return m_bCreate; }
  void SetSysIndex(int iIndex) { m_iSysIndex = iIndex; }
  int GetSysIndex() const { return m_iSysIndex; }
  void SetTextOffPos(CPoint pt) { m_ptTextOffset = pt; }
  void SetSubTextOffPos(CPoint pt) { m_ptSubTextOffset = pt; }
  void SetTextColor(COLORREF clrNormal, COLORREF clrHot, COLORREF clrPress) {
    m_clrTextNormal = clrNormal;
    m_clrTextHot = clrHot;
    m_clrTextPress = clrPress;
  }
  void SetFont(const char16_t* pszName, float fSize = 9.0f, Gdiplus::FontStyle eStyle = Gdiplus::FontStyleRegular,
               unsigned long bHCenter = 1, unsigned long bVCenter = 1);
  void SetFont(const T_NcFont& Font);
  void SetParentFocus(BOOL bFocus) { m_bParentFocus = bFocus; }
  void SetVisiable(BOOL bVisible) { m_bVisible = bVisible; }
  BOOL IsVisiable() const { return m_bVisible; }
  void SetBtnBkgColor(COLORREF clr) { m_clrBkg = clr; }
  void SetTextFrameColor(COLORREF clrNormal, COLORREF clrHot, COLORREF clrPress) {
    m_clrFrameNormal = clrNormal;
    m_clrFrameHot = clrHot;
    m_clrFramePress = clrPress;
  }
  void SetTextBkgColor(COLORREF clrNormal, COLORREF clrHot, COLORREF clrPress) {
    m_clrFillNormal = clrNormal;
    m_clrFillHot = clrHot;
    m_clrFillPress = clrPress;
  }
  void SetUserData(int iData) { m_iUserData = iData; }
  int GetUserData() const { return m_iUserData; }
  void SetClientDC(BOOL bClient) { m_bClientDC = bClient; }
  void SetNoWrap() { m_bNoWrap = TRUE; }
  void AddChildMenu(CWnd* pMenu) { m_pChildMenu = pMenu; }
  CWnd* GetChildMenu() const { return m_pChildMenu; }
  void SetNeedDBuffering(BOOL bNeed) { m_bNeedDBuffering = bNeed; }
  void SetTextVertical(BYTE bVertical) { m_bTextVertical = bVertical ? 1 : 0; }
  void SetChangeTextColor(BYTE bChange) { m_bChangeTextColor = bChange ? 1 : 0; }
  void SetChangeStatus(BYTE bChange) { m_bChangeStatus = bChange; }
  BYTE GetChangeStatus() const { return m_bChangeStatus; }
  void SetGroupId(int iGroup) { m_iGroupId = iGroup; }
  int GetGroupId() const { return m_iGroupId; }
  void SetAutoFreeImage(BOOL bAuto) { m_bAutoFreeImage = bAuto; }
  void SetSelectStockFlagAndDaPanStatus(unsigned long dwSelFlags, unsigned long dwHotFlags, unsigned long dwState) {
    m_dwSelStockFlags = dwSelFlags;
    m_dwHotFlags = dwHotFlags;
    m_dwDaPanState = dwState;
  }
  void SetCustomFrameLineSign(BYTE bCustom) { m_bCustomFrameLine = bCustom; }
  void SetDrawCustomLine(BYTE bTop, BYTE bLeft, BYTE bRight, BYTE bBottom) {
    m_bTopLine = bTop;
    m_bLeftLine = bLeft;
    m_bRightLine = bRight;
    m_bBottomLine = bBottom;
  }
  void SetDrawBkImageMode(BYTE bStretch) { m_bStretchImage = bStretch; }
  void EnableDrawEx(BYTE bEnable) { m_bDrawEx = bEnable; }
  void SetDrawExLine(BYTE bLeft, BYTE bRight) {
    m_bExLeftLine = bLeft;
    m_bExRightLine = bRight;
  }
  int GetSelStockKind() const { return m_iSelStockKind; }
  int GetSelStockValue() const { return m_iSelStockValue; }

  void Refresh();
  void SpliterSelStockFlags(const CString& StrFlag);
  void UpdateSelStockStatus();
  // The frame of the image strip the button's state shows.
  int ChooseFrame(bool bExtended) const;
  // Cuts a caption whose measured width passes its room to its first
  // characters and "...".
  static void CheckCaptionLen(CString& StrText, const Gdiplus::RectF& rcLayout, const Gdiplus::RectF& rcMeasured);

 protected:
  void DrawButtonEx(Gdiplus::Graphics* pGraphics);
  void ShowText(Gdiplus::Graphics* pGraphics, Gdiplus::RectF& rcLayout);
  void Post(LPARAM lParam) const;
  void FocusParent() const;

  static int m_bChooseSimpled;

  CRect m_rcRect{0, 0, 0, 0};
  CRect m_rcAreaOffset{0, 0, 0, 0};
  BOOL m_bHovering = FALSE, m_bPressed = FALSE, m_bDisable = FALSE, m_bCheck = FALSE, m_bShowCaption = TRUE;
  Gdiplus::Image* m_pImage = nullptr;
  Gdiplus::Image* m_pImgHot = nullptr;
  Gdiplus::Image* m_pImgChange = nullptr;
  Gdiplus::Image* m_pBackupImage = nullptr;
  UINT m_nImageCount = 0;
  UINT m_nControlId = 0xFFFFFFFF;
  CWnd* m_pParent = nullptr;
  CString m_StrCaption, m_StrCaption2, m_StrSubCaption, m_StrDescription, m_StrValue;
  BOOL m_bCreate = FALSE;
  int m_iSysIndex = 0;
  CPoint m_ptTextOffset{0, 0}, m_ptSubTextOffset{0, 0};
  COLORREF m_clrTextNormal = 0xFFFFFF, m_clrTextHot = 0xFFFFFF, m_clrTextPress = 0xFFFFFF;
  T_NcFont m_Font;
  BOOL m_bParentFocus = TRUE, m_bVisible = TRUE;
  COLORREF m_clrBkg = 0xEAF7FA;
  COLORREF m_clrFrameNormal = 0x646464, m_clrFrameHot = 0xFFFFFF, m_clrFramePress = 0x0245EE;
  COLORREF m_clrFillNormal = 0x000000, m_clrFillHot = 0x000000, m_clrFillPress = 0x0245EE;
  int m_iUserData = 0;
  BOOL m_bClientDC = FALSE, m_bNoWrap = FALSE;
  CWnd* m_pChildMenu = nullptr;
  BOOL m_bNeedDBuffering = TRUE;
  BYTE m_bTextVertical = 0, m_bChangeTextColor = 1, m_bChangeStatus = 0;
  int m_iSelStockKind = 0, m_iSelStockValue = 0, m_iGroupId = -1;
  BOOL m_bAutoFreeImage = FALSE;
  unsigned long m_dwSelStockFlags = 0, m_dwHotFlags = 0, m_dwDaPanState = 5;
  BYTE m_bCustomFrameLine = 0, m_bTopLine = 1, m_bLeftLine = 1, m_bRightLine = 1, m_bBottomLine = 1;
  BYTE m_bStretchImage = 1, m_bDrawEx = 0, m_bExLeftLine = 1, m_bExRightLine = 1;
};

// An opaque GDI+ colour of a COLORREF.
Gdiplus::Color NcColor(COLORREF clr);
