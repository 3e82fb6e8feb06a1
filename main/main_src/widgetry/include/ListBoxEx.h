// An owner-drawn list box of strings on a dark background: each item may
// carry a text colour and a kind picture (by keyboard-spirit entry type) or a
// marker picture (10, 11, 12) in a 16-pixel column at its left.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"
#include "HotKey.h"

class CListBoxEx : public CListBox {
 public:
  static constexpr COLORREF kBkColor = RGB(25, 24, 30);
  static constexpr UINT kFirstPictureId = 6126;  // 6126-6129 kinds, 6130-6132 markers
  static constexpr int kPictureCount = 7;
  static constexpr UINT kMsgGetFont = 1810;
  static constexpr int kPictureRight = 16;
  static constexpr int kTextLeft = 21;

  struct T_ItemColor {
    COLORREF clrText = 0;
    COLORREF clrBk = 0;
    int iKind = -1;    // an E_HotKeyType value, -1 none
    int iMarker = -1;  // 10, 11 or 12, -1 none
  };

  CListBoxEx();
  ~CListBoxEx() override;

  // Each call replaces the item's earlier record.
  void SetItemColor(int nIndex, COLORREF clrText, COLORREF clrBk, E_HotKeyType eKind);
  void SetItemColor(int nIndex, COLORREF clrText, COLORREF clrBk, int iMarker);
  const T_ItemColor* GetItemColor(int nIndex) const;
  // A band of the colour behind the selected row, the text centred in its
  // row (off by default: the text sits at the row's top).
  void SetSelectionBand(COLORREF clrBand) {
    m_clrBand = clrBand;
    m_bBand = true;
  }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void DeleteItem(LPDELETEITEMSTRUCT lpDIS) override;

 protected:
  void Attach(int nIndex, T_ItemColor* pRecord);
  void FreeRecords();
  Gdiplus::Image* KindPicture(int iKind) const;
  Gdiplus::Image* MarkerPicture(int iMarker) const;

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  Gdiplus::Image* m_pPictures[kPictureCount] = {};
  COLORREF m_clrBand = 0;
  bool m_bBand = false;
};
