// Light-weight buttons that live in rectangles of a window's client area:
// push, radio, check and separator buttons with text, a Marlett glyph or
// pictures, two drawing styles and a colour table per state; a button with a
// drop-down arrow part; radio groups; and the window that routes the mouse
// to them, paints them and shows their tips. Clicks reach the notify window
// as WM_NOTIFY (code -2, right button -5) with a T_RectBtnNotify.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"

#include <map>
#include <set>
#include <vector>

class CWndRectButton;
class CWndRectRadioBtnGroup;

enum E_BtnBehavior { EBB_PushButton = 0, EBB_RadioButton = 1, EBB_CheckButton = 2, EBB_Separator = 3 };
enum E_BtnDrawState { EBDS_Normal = 0, EBDS_Focus = 1, EBDS_Pressed = 2, EBDS_Disable = 3 };
enum E_BtnColorType { EBCT_Background = 0, EBCT_Border = 1, EBCT_Text = 2 };
enum E_DrawStyle { EDS_Style1 = 0, EDS_Style2 = 1 };
enum E_ClickLBtnDrawStyle { ECDS_DrawFirst = 0, ECDS_NotifyFirst = 1 };
enum E_MarlettChar { EMC_Minimize = 48, EMC_Maximize = 49, EMC_Restore = 50, EMC_Close = 114 };

struct T_RectBtnNotify {
  NMHDR hdr;
  UINT nBtnId;  // the button's 16-bit id
  CWndRectButton* pBtn;
  int iValue;  // 1 when a menu button's arrow part was clicked
};

// How a button reaches the window that shows it.
class CRectButtonWndInterface {
 public:
  virtual ~CRectButtonWndInterface() = default;
  virtual CWnd* GetWnd() = 0;
  virtual void OnNewBtn(CWndRectButton* pBtn) = 0;
  virtual bool RequestMouseCapture(CWndRectButton* pBtn) = 0;
  virtual CWndRectButton* GetCaptureBtn() = 0;
  virtual bool ReleaseMouseCapture(CWndRectButton* pBtn) = 0;
};

class CWndRectButtonColorValue {
 public:
  CWndRectButtonColorValue() = default;
  CWndRectButtonColorValue(void* pOwner, const CString& StrName, COLORREF clr)
      : m_pOwner(pOwner), m_StrName(StrName), m_clr(clr) {}
  bool operator==(const CWndRectButtonColorValue& o) const { return m_clr == o.m_clr && m_StrName == o.m_StrName; }
  void* m_pOwner = nullptr;
  CString m_StrName;
  COLORREF m_clr = 0;
};

using CWndRectButtonColorMap = std::map<DWORD, CWndRectButtonColorValue>;

class CWndRectButton {
 public:
  static constexpr int kClickCode = -2;
  static constexpr int kRightClickCode = -5;
  static constexpr int kMaxWidth = 2000;
  static constexpr int kMaxHeight = 200;

  explicit CWndRectButton(CRectButtonWndInterface* pOwner);
  CWndRectButton(CRectButtonWndInterface* pOwner, CWnd* pWndNotify, WORD nId, LPCTSTR lpszText, LPCTSTR lpszTip);
  CWndRectButton(CRectButtonWndInterface* pOwner, CWnd* pWndNotify, WORD nId, Gdiplus::Image* pImageNormal,
                 Gdiplus::Image* pImagePress, Gdiplus::Image* pImageFocus, Gdiplus::Image* pImageDisable,
                 LPCTSTR lpszTip);
  CWndRectButton(CRectButtonWndInterface* pOwner, CWnd* pWndNotify, WORD nId, LPCTSTR lpszText,
                 Gdiplus::Image* pImageNormal, Gdiplus::Image* pImagePress, Gdiplus::Image* pImageFocus,
                 Gdiplus::Image* pImageDisable, LPCTSTR lpszTip);
  CWndRectButton(CRectButtonWndInterface* pOwner, CWnd* pWndNotify, WORD nId, E_MarlettChar eGlyph, LPCTSTR lpszTip);
  virtual ~CWndRectButton();
  CWndRectButton(const CWndRectButton&) = delete;
  CWndRectButton& operator=(const CWndRectButton&) = delete;

  virtual int DoClicked(CPoint pt);
  virtual CSize GetBtnTextExtend(CDC* pDC);
  virtual void Draw(CDC& dc);
  virtual void OnMouseMove(UINT nFlags, CPoint point);
  virtual void OnLButtonDown(UINT nFlags, CPoint point);
  virtual void OnLButtonUp(UINT nFlags, CPoint point);
  virtual void OnRButtonUp(UINT nFlags, CPoint point);
  virtual LRESULT NotifyOwner(int iCode, int iValue);

  static DWORD CombineBtnColorIndex(E_BtnColorType eType, E_BtnDrawState eState, int iIndex) {
    return (static_cast<DWORD>(eType) << 16) + ((static_cast<DWORD>(eState) & 0xFF) << 8) +
           (static_cast<DWORD>(iIndex) & 0xFF);
  }

  void SetBtnText(LPCTSTR lpszText) { m_StrText = lpszText; }
  const CString& GetBtnText() const { return m_StrText; }
  void SetBtnTextWithDraw(LPCTSTR lpszText);
  void SetBtnTip(LPCTSTR lpszTip) { m_StrTip = lpszTip; }
  const CString& GetBtnTip() const { return m_StrTip; }
  WORD GetBtnId() const { return m_nId; }
  E_BtnBehavior GetBtnBehavior() const { return m_eBehavior; }
  bool IsSeparator() const { return m_eBehavior == EBB_Separator; }
  bool IsEnable() const { return m_eState != EBDS_Disable && !IsSeparator(); }
  int GetCheck() const { return m_iCheck; }
  E_BtnDrawState GetBtnState() const { return m_eState; }
  void SetBtnBehavior(E_BtnBehavior eBehavior, CWndRectRadioBtnGroup* pGroup = nullptr);
  void SetCheck(int iCheck);
  void SetBtnState(E_BtnDrawState eState, bool bForce = false);
  void EnableBtn(bool bEnable);

  void SetColor(E_BtnColorType eType, E_BtnDrawState eState, int iIndex, COLORREF clr, LPCTSTR lpszName = nullptr,
                bool bRedraw = true);
  void SetColor(E_BtnColorType eType, int iIndex, COLORREF clr, LPCTSTR lpszName = nullptr, bool bRedraw = true);
  bool GetColor(E_BtnColorType eType, E_BtnDrawState eState, int iIndex, COLORREF& clr);
  const CWndRectButtonColorMap& GetBtnColorsRef() const { return m_mapColors; }
  void GetBtnColors(CWndRectButtonColorMap& colors) const { colors = m_mapColors; }
  void SetBtnColors(const CWndRectButtonColorMap& colors, bool bRedraw = true);

  void SetBtnImages(Gdiplus::Image* pNormal, Gdiplus::Image* pPress, Gdiplus::Image* pFocus,
                    Gdiplus::Image* pDisable);
  void GetBtnImages(Gdiplus::Image** ppNormal, Gdiplus::Image** ppPress, Gdiplus::Image** ppFocus,
                    Gdiplus::Image** ppDisable) const;
  void SetFont(CFont* pFont);
  void SetUseMarlettChar(bool bUse) { m_bMarlett = bUse; }
  void SetDrawStyle(E_DrawStyle eStyle) { m_eDrawStyle = eStyle; }
  E_DrawStyle GetDrawStyle() const { return m_eDrawStyle; }
  void SetClickStyle(E_ClickLBtnDrawStyle eStyle) { m_eClickStyle = eStyle; }
  E_ClickLBtnDrawStyle GetClickStyle() const { return m_eClickStyle; }
  void SetBtnGroupId(int iId) { m_iGroupId = iId; }
  int GetBtnGroupId() const { return m_iGroupId; }
  void MoveBtn(const CRect& rc, bool bRedraw = true);
  const CRect& GetBtnRect() const { return m_rcBtn; }
  CSize MeasureBtnRect(CDC* pDC, bool* pbHasPicture = nullptr);
  void DrawNude();

 protected:
  void Init();
  void AddDefaultColors();
  void RedrawAfterChange();
  bool ValidRectForDrawing() const;
  Gdiplus::Image* PictureByState(bool bCheckedRule, bool* pbPressed);
  void DrawStyle1(CDC& dc);
  void DrawStyle2(CDC& dc);
  void DrawSeparator(CDC& dc, CRect rc, int iDiv, int iRightStep);
  void DrawCaption(CDC& dc, CRect rc, COLORREF clrText);
  void DrawGradient(CDC& dc, const CRect& rc, COLORREF clrMiddle, COLORREF clrEdge, int iSteps);
  CString DefaultName(DWORD dwKey) const;

  CRectButtonWndInterface* m_pOwner = nullptr;
  HWND m_hWndNotify = nullptr;
  WORD m_nId = 0;
  CString m_StrText;
  CString m_StrTip;
  Gdiplus::Image* m_pImages[4] = {};  // normal, pressed, focus, disabled
  CRect m_rcBtn;
  E_BtnDrawState m_eState = EBDS_Normal;
  E_BtnBehavior m_eBehavior = EBB_PushButton;
  CWndRectRadioBtnGroup* m_pGroup = nullptr;
  int m_iCheck = 0;
  CFont m_font;
  bool m_bMarlett = false;
  int m_iGroupId = -1;
  E_DrawStyle m_eDrawStyle = EDS_Style1;
  E_ClickLBtnDrawStyle m_eClickStyle = ECDS_DrawFirst;
  bool m_bReleasing = false;
  CWndRectButtonColorMap m_mapColors;
};

class CWndRectMenuButton : public CWndRectButton {
 public:
  static constexpr int kArrowWidth = 22;

  CWndRectMenuButton(CRectButtonWndInterface* pOwner, CWnd* pWndNotify, WORD nId, LPCTSTR lpszText, LPCTSTR lpszTip,
                     int bSplit);
  void GetRightRect(CRect& rc) const;
  bool IsMenuPartClicked() const { return m_bMenuPart; }

  int DoClicked(CPoint pt) override;
  CSize GetBtnTextExtend(CDC* pDC) override;
  void Draw(CDC& dc) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;

 protected:
  int m_iArrowWidth = kArrowWidth;
  int m_bSplit;
  CPoint m_ptLast{-1, -1};
  bool m_bMenuPart = false;
};

class CWndRectRadioBtnGroup {
 public:
  void RemoveAllBtns() { m_btns.clear(); }
  void AddRadioBtn(CWndRectButton* pBtn) {
    if (pBtn) m_btns.insert(pBtn);
  }
  void RemoveRadioBtn(CWndRectButton* pBtn) { m_btns.erase(pBtn); }
  void IamCheckBtn(CWndRectButton* pBtn);
  void ResetCheckState();
  int GetBtnsCount() const { return static_cast<int>(m_btns.size()); }

 private:
  std::set<CWndRectButton*> m_btns;
};

// The window of the buttons: a derived window owns them, lists them in
// GetAllBtns and places them in RecalcBtnLayout.
class CRectButtonWndSimpleImpl : public CWnd, public CRectButtonWndInterface {
 public:
  CRectButtonWndSimpleImpl() = default;

  CWnd* GetWnd() override { return this; }
  void OnNewBtn(CWndRectButton*) override {}
  bool RequestMouseCapture(CWndRectButton* pBtn) override;
  CWndRectButton* GetCaptureBtn() override { return m_pCaptureBtn; }
  bool ReleaseMouseCapture(CWndRectButton* pBtn) override;

  using BtnList = std::vector<CWndRectButton*>;
  virtual void GetAllBtns(BtnList& btns) = 0;
  virtual void OnUpdateCmdUI(CFrameWnd*, BOOL) {}
  virtual void OnDraw(CDC& dc);
  virtual void RecalcBtnLayout(BOOL bRedraw) = 0;

  // The button under the point with a tip becomes the tool (its list index).
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI);
  CWndRectButton* GetLastFocusBtn() const { return m_pFocusBtn; }
  void SetLastFocusBtn(CWndRectButton* pBtn) { m_pFocusBtn = pBtn; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CWndRectButton* ButtonAt(CPoint point);
  void ReleaseAll();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnCancelMode();
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  CWndRectButton* m_pCaptureBtn = nullptr;
  CWndRectButton* m_pFocusBtn = nullptr;
  CToolTipCtrl m_tip;
  INT_PTR m_iTipTool = -1;
  bool m_bReleasing = false;
};
