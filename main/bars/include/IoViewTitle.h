// A thin strip that a view places along one edge and fills with small square
// buttons, laid out from its right edge in three groups (right, middle,
// left). A button shows its tip while the mouse rests on it and tells its
// owner of left and right clicks by posted messages 1600 and 1601.
#pragma once

#include <vector>

#include "AfxCtrl.h"
#include "GdiPlus.h"
#include "XTipWnd.h"

// A strip of owner-notifying picture buttons and the buttons themselves. The strip keeps raw
// pointers to its buttons in three groups and two edge slots, and lays them out again through
// RecalcLayout. Hot and selected state lives in each button, while the strip holds the background
// colour, the maximized state and the tip window they share.
class CIoViewTitleButton {
 public:
  CIoViewTitleButton() = default;
  // A built-in button: previous view (true) or next view (false).
  CIoViewTitleButton(HWND hOwner, int iUserValue, bool bPrevious);
  CIoViewTitleButton(HWND hOwner, int iUserValue, int iId, BOOL bSelectable, const CString& StrCaption,
                     const CString& StrTip, UINT nNormal, UINT nHot, UINT nSelected);
  virtual ~CIoViewTitleButton();
  // Not copyable: a copy would hold the same raw image pointers as the original.
  CIoViewTitleButton(const CIoViewTitleButton&) = delete;
  CIoViewTitleButton& operator=(const CIoViewTitleButton&) = delete;

  void Draw(CDC* pDC, COLORREF clrBk, bool bMaximized);
  // Posted rather than sent, so the owner acts on the click after the strip's mouse handler has
  // gone on.
  void PostClick() const;
  void PostRightClick() const;
  void DrawBitmap(CDC* pDC, UINT nBitmapId, const CRect& rc);

  const CRect& GetRect() const { return m_rc; }
  // This and the other setters here only store the value; nothing is repainted until the button is
  // drawn again.
  void SetRect(const CRect& rc) { m_rc = rc; }
  int GetId() const { return m_iId; }
  bool IsSelected() const { return m_bSelected; }
  void SetSelected(bool b) { m_bSelected = b; }
  bool IsHot() const { return m_bHot; }
  void SetHot(bool b) { m_bHot = b; }
  const CString& GetCaption() const { return m_StrCaption; }
  const CString& GetTip() const { return m_StrTip; }
  void SetTip(const CString& s) { m_StrTip = s; }
  int GetUserValue() const { return m_iUserValue; }

 private:
  void LoadImages();

  HWND m_hOwner = nullptr;
  int m_iUserValue = 0;
  int m_iId = 0;
  BOOL m_bSelectable = TRUE;
  CRect m_rc{0, 0, 0, 0};
  CString m_StrCaption, m_StrTip;
  bool m_bSelected = false, m_bHot = false;
  UINT m_nImage[3] = {0, 0, 0};
  // Runs parallel to m_nImage, one image for each id, and stays null until loaded. GDI+ must still
  // be running when these are freed.
  Gdiplus::Image* m_pImage[3] = {nullptr, nullptr, nullptr};
};

// The id, texts and three image ids that describe a button, without a window or any loaded image.
struct T_TitleButtonInfo {
  T_TitleButtonInfo(const CString& StrCaption, const CString& StrTip, int iId, UINT n1, UINT n2, UINT n3)
      : m_iId(iId), m_StrCaption(StrCaption), m_StrTip(StrTip) {
    m_nImage[0] = n1, m_nImage[1] = n2, m_nImage[2] = n3;
  }
  int m_iId;
  UINT m_nImage[3];
  CString m_StrCaption, m_StrTip;
  static const T_TitleButtonInfo& Previous();
  static const T_TitleButtonInfo& Next();
};

class CIoViewTitle : public CStatic {
 public:
  static constexpr int kButtonWidth = 18;
  static constexpr UINT kClickMsg = 1600, kRightClickMsg = 1601;

  CIoViewTitle();
  ~CIoViewTitle() override;
  // A static control receives mouse messages only with the SS_NOTIFY style, and the click and
  // hover handlers rely on them.
  BOOL Create(CWnd* pParent, const CRect& rc, UINT nId);

  // Pass a button made with new and put it in one place only: RemoveButton deletes it, and
  // pointers kept elsewhere then dangle.
  void AddButton(bool bToMiddle, CIoViewTitleButton* pButton);
  void AddSysButton(CIoViewTitleButton* pButton);
  // The button leaves the group and is deleted.
  void RemoveButton(bool bFromMiddle, int iId);
  // A previous occupant of the slot is deleted.
  void SetEdgeButton(bool bLeading, CIoViewTitleButton* pButton);
  CIoViewTitleButton* FindButton(int iId);
  CIoViewTitleButton* FindSysButton(int iId);
  CIoViewTitleButton* HitTest(int x, int y);
  CIoViewTitleButton* GetHotButton();
  void RecalcLayout(const CRect& rc);
  void SetMaximized(bool b);
  void ClearHover();
  void SetAutoHide(bool b) { m_bAutoHide = b; }
  void SetHoverFrozen(bool b) { m_bHoverFrozen = b; }
  void SetBkColor(COLORREF c) { m_clrBk = c; }
  void SetSelectedId(int i) { m_iSelectedId = i; }
  // The pointer is only borrowed, so the DC must outlive its use here or be replaced first.
  void SetDrawDC(CDC* pDC) { m_pDrawDC = pDC; }
  void SetDrawOffset(int x, int y) { m_ptOffset = CPoint(x, y); }
  const CRect& GetTitleRect() const { return m_rcTitle; }
  // Leaves out the two edge buttons: two middle, one left and one right button give 4, even with
  // both edge slots filled.
  int GetButtonCount() const { return static_cast<int>(m_aMiddle.size() + m_aLeft.size() + m_aRight.size()); }
  bool IsMaximized() const { return m_bMaximized; }
  void DrawAll(CDC* pDC);

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  // Windows sends the leave message once per TrackMouseEvent request, so it has to be asked for
  // again after each leave.
  afx_msg void OnMouseLeave();
  DECLARE_MESSAGE_MAP()

 private:
  void RepaintButton(CIoViewTitleButton* pButton);
  // right is carried by reference from group to group, so the order of the calls decides which
  // group sits nearest the right edge.
  void Place(std::vector<CIoViewTitleButton*>& aGroup, int& right, int h);

  int m_iSelectedId = -1;
  CRect m_rcTitle{0, 0, 0, 0};
  bool m_bAutoHide = true, m_bMaximized = false, m_bHoverFrozen = false;
  CXTipWnd m_wndTip;
  CDC* m_pDrawDC = nullptr;
  CPoint m_ptOffset{0, 0};
  COLORREF m_clrBk = RGB(0, 0, 0);
  CIoViewTitleButton* m_pLeading = nullptr;
  CIoViewTitleButton* m_pTrailing = nullptr;
  std::vector<CIoViewTitleButton*> m_aMiddle, m_aLeft, m_aRight;
};
