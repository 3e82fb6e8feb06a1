// A tree that paints itself: a light background, a band with an accent strip
// for the selected item, a gradient band under the pointer, an expand picture
// at the right of items with children, a small picture per item and smooth
// text. Items carry their picture pair's index as item data, which is also
// the number SelectItem looks for.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"
#include "TreeView.h"

#include <utility>
#include <vector>

class CBeautifulTree : public CTreeCtrl {
 public:
  enum : UINT {
    kExpandedSelectedId = 6002,
    kCollapsedSelectedId = 6001,
    kExpandedId = 6004,
    kCollapsedId = 6003,
  };

  CBeautifulTree();
  ~CBeautifulTree() override;

  // Pictures are "PNG" resources of the current resource module; 0 or a
  // missing one gives none.
  HTREEITEM InsertItem(LPCTSTR lpszItem, UINT nNormalImageId, UINT nSelectedImageId, HTREEITEM hParent = TVI_ROOT,
                       HTREEITEM hInsertAfter = TVI_LAST);
  BOOL SelectItem(int n);
  void ExpandAllNode();
  void ToggleNode();
  void SetTreeStyle(int nStyle) { m_nTreeStyle = nStyle; }
  int GetTreeStyle() const { return m_nTreeStyle; }
  HTREEITEM GetHotItem() const { return m_hHotItem; }
  size_t GetPictureCount() const { return m_aPictures.size(); }

 protected:
  void CalcGeometry();
  void PaintItem(Gdiplus::Graphics& g, CDC& dc, HTREEITEM hItem, const CRect& textRect);
  void ReleasePictures();

  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  int m_nTreeStyle = 0;
  // expanded selected, collapsed selected, expanded, collapsed
  Gdiplus::Image* m_pExpand[4] = {};
  std::vector<std::pair<Gdiplus::Image*, Gdiplus::Image*>> m_aPictures;
  HTREEITEM m_hSelItem = nullptr;
  HTREEITEM m_hHotItem = nullptr;
  BOOL m_bTracking = FALSE;
  CRect m_rcClient;
  int m_nOriginX = 0;
  int m_nPaintWidth = 0;
};
