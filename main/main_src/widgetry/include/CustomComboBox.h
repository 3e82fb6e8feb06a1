// A drop-down list with a hover frame and an icon button drawn from a strip
// of three states (normal, hover, dropped), 20-pixel items drawn in its own
// colours and a frame around its dropped list.
#pragma once

#include "AfxWin.h"

namespace Gdiplus {
class Image;
}

class CCustomComboBox : public CComboBox {
  DECLARE_DYNAMIC(CCustomComboBox)
 public:
  static constexpr int kItemHeight = 20;
  static constexpr COLORREF kFrameColor = 0xE0B968;
  static constexpr COLORREF kDisabledFrameColor = 0xEAD2AA;
  static constexpr COLORREF kHoverOutlineColor = 0xFFF6D2;
  static constexpr COLORREF kSelectedItemColor = 0xDEB224;
  static constexpr COLORREF kDragBoxColor = 0x282222;

  CCustomComboBox();
  ~CCustomComboBox() override;

  // Null path: no change. Returns 1.
  BOOL SetIconPic(LPCTSTR lpszPath);
  // From the library's resources; 0 when the resource is missing.
  BOOL SetIconPic(UINT nResId, LPCTSTR lpszResType);
  void SetEnable(BOOL bEnable) { m_bEnable = bEnable; }
  void ShowDragBoxSwitch(BOOL bOn) { m_bDragBox = bOn; }

  int CompareItem(LPCOMPAREITEMSTRUCT) override { return 1; }
  void DrawItem(LPDRAWITEMSTRUCT) override {}
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override { lpMeasureItemStruct->itemHeight = kItemHeight; }

  // The button's state: 0 normal, 1 hover, 2 hover while dropped down.
  int GetButtonState() const { return m_nButtonState; }
  BOOL IsHover() const { return m_bHover; }
  BOOL IsPressed() const { return m_bPressed; }
  HWND GetEditPart() const { return m_hEdit; }
  // Whether the dropped list's frame is drawn by the list hook.
  static BOOL IsListHooked(HWND hList);

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void PaintField();
  CRect ButtonRect() const;
  void DrawButton(CDC& dc);
  void DrawTangle(BOOL bOutline);
  void DrawLeaveTangle();
  void HookList();
  void OwnItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

  CFont m_font;
  Gdiplus::Image* m_pIcon = nullptr;
  int m_nButtonState = 0;
  BOOL m_bEnable = TRUE;
  BOOL m_bHover = FALSE;
  BOOL m_bPressed = FALSE;
  BOOL m_bDragBox = FALSE;
  BOOL m_bListDone = FALSE;  // the list hooked, or an edit part placed instead
  HWND m_hEdit = nullptr;
  int m_nEditOffsetY = 0;
};
