// A button without a window of its own: it lives in an owner window, is drawn
// with GDI+ into a device context of that window (its whole-window one by
// default) and reports clicks by posting WM_COMMAND with its id to it (lParam
// 0 for the left button, 1 for the right). The owner forwards the mouse to it
// and paints it; owners keep buttons by value, often in maps.
#pragma once

#include "WindowlessButton.h"

class CNCButton : public CWindowlessButton {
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
  CRect GetRect() const { return m_rcRect; }
  void GetRect(CRect& rc) const;
  void SetAreaOffset(const CRect& rc) { m_rcAreaOffset = rc; }
  CRect GetAreaOffset() const { return m_rcAreaOffset; }
  BOOL PtInButton(CPoint pt, BOOL bForce = FALSE) const;

  void DoCommandNoUI();
  void SetCheck(BOOL bCheck, BOOL bRefresh = TRUE);

  void SetCaption(const CString& StrCaption, BOOL bRefresh = TRUE, BOOL bFirst = TRUE);
  CString GetCaption(BOOL bFirst = TRUE) const { return bFirst ? m_StrCaption : m_StrCaption2; }
  void SetSubCaption(const CString& StrSub, BOOL bRefresh = TRUE);
  CString GetSubCaption() const { return m_StrSubCaption; }
  void SetDescription(const CString& Str) { m_StrDescription = Str; }
  CString GetDescription() const { return m_StrDescription; }
  void SetShowCaption(BOOL bShow, BOOL bRefresh = TRUE);
  BOOL IsShowCaption() const { return m_bShowCaption; }

  void SetImage(Gdiplus::Image* pImage, BOOL bRefresh = TRUE);
  void ChangeImage(Gdiplus::Image* pImage, BOOL bRefresh = TRUE);
  Gdiplus::Image* GetImage() const { return m_pImage; }
  void SetBackupImage(Gdiplus::Image* pImage) { m_pBackupImage = pImage; }
  Gdiplus::Image* GetBackupImage() const { return m_pBackupImage; }
  void SetImageCount(UINT nCount, BOOL bRefresh = TRUE);

  void SetCreate() { m_bCreate = TRUE; }
  void SetNotCreate() { m_bCreate = FALSE; }
  BOOL GetCreate() const { return m_bCreate; }
  void SetSysIndex(int iIndex) { m_iSysIndex = iIndex; }
  int GetSysIndex() const { return m_iSysIndex; }
  using CWindowlessButton::SetFont;
  void SetFont(const char16_t* pszName, float fSize = 9.0f, Gdiplus::FontStyle eStyle = Gdiplus::FontStyleRegular,
               unsigned long bHCenter = 1, unsigned long bVCenter = 1) {
    SetFontFace(pszName, fSize, eStyle, bHCenter, bVCenter);
  }
  void SetUserData(int iData) { m_iUserData = iData; }
  int GetUserData() const { return m_iUserData; }
  void SetClientDC(BOOL bClient) { m_bClientDC = bClient; }
  void SetNoWrap() { m_bNoWrap = TRUE; }
  void AddChildMenu(CWnd* pMenu) { m_pChildMenu = pMenu; }
  CWnd* GetChildMenu() const { return m_pChildMenu; }
  void SetNeedDBuffering(BOOL bNeed) { m_bNeedDBuffering = bNeed; }
  void SetTextVertical(BYTE bVertical) { m_bTextVertical = bVertical ? 1 : 0; }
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
  int GetSelStockKind() const { return m_iSelStockKind; }
  int GetSelStockValue() const { return m_iSelStockValue; }

  void Refresh() override;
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

  static int m_bChooseSimpled;

  CRect m_rcAreaOffset{0, 0, 0, 0};
  BOOL m_bShowCaption = TRUE;
  Gdiplus::Image* m_pImage = nullptr;
  Gdiplus::Image* m_pImgHot = nullptr;
  Gdiplus::Image* m_pImgChange = nullptr;
  Gdiplus::Image* m_pBackupImage = nullptr;
  UINT m_nImageCount = 0;
  CString m_StrCaption2, m_StrSubCaption, m_StrDescription;
  BOOL m_bCreate = FALSE;
  int m_iSysIndex = 0;
  int m_iUserData = 0;
  BOOL m_bClientDC = FALSE, m_bNoWrap = FALSE;
  CWnd* m_pChildMenu = nullptr;
  BOOL m_bNeedDBuffering = TRUE;
  BYTE m_bTextVertical = 0, m_bChangeStatus = 0;
  int m_iSelStockKind = 0, m_iSelStockValue = 0, m_iGroupId = -1;
  BOOL m_bAutoFreeImage = FALSE;
  unsigned long m_dwSelStockFlags = 0, m_dwHotFlags = 0, m_dwDaPanState = 5;
  BYTE m_bCustomFrameLine = 0, m_bTopLine = 1, m_bLeftLine = 1, m_bRightLine = 1, m_bBottomLine = 1;
  BYTE m_bStretchImage = 1;
};
