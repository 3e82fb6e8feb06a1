// What the trading panel's own dialogs share: windowless buttons (CNCButton)
// that the dialog tracks with the mouse and draws over its face into a memory
// bitmap, and a drag from the title band. UI thread only.
#pragma once

#include <map>

#include "AfxDialog.h"
#include "GdiPlus.h"
#include "NCButton.h"

class CTradePanelDialog : public CDialog {
 public:
  CTradePanelDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

  CNCButton* GetButton(UINT nId);
  // The windowless button under a client point, null when none.
  CNCButton* ButtonAt(CPoint point);
  // Ctrl+A and a third click after a double click select the whole text of a
  // number field, so that what is typed next replaces it.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  // The edits whose text is one number (select-all replaces them whole).
  virtual bool IsNumberField(UINT) const { return false; }
  // Paints the face under the buttons into the memory DC.
  virtual void PaintFace(CDC& dc, const CRect& rcClient) = 0;
  // Paints over the buttons (the boxes' close cross).
  virtual void PaintOver(CDC&, const CRect&) {}
  // The height of the band a press drags the window by (0: none).
  virtual int DragBandHeight() const { return 0; }

  CNCButton& AddButton(UINT nId, const CString& StrCaption, const CRect& rc);
  void SetButtonColours(UINT nId, COLORREF normal, COLORREF hot, COLORREF pressed);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintAll();

  std::map<UINT, CNCButton> m_mapButtons;
  CNCButton* m_pHover = nullptr;

 private:
  // The last double click on a number field: where and when (a click soon after is the third).
  HWND m_hDoubleClicked = nullptr;
  POINT m_ptDoubleClick{};
  DWORD m_dwDoubleClickTime = 0;
};

// The face of the panel's dialogs: "微软雅黑" when installed, else "宋体".
CString TradeFaceName();
// A solid brush of the colour, made once and kept for the program's life.
CBrush& TradeSolidBrush(COLORREF clr);
// The pages' drawn check box: a white square in the rectangle, ticked when on.
void DrawTradeCheckBox(CDC& dc, CRect rc, bool bChecked, bool bEnabled = true);
// Asks once for the window's WM_MOUSELEAVE (bTracking: asked and not yet come).
void TrackTradeMouseLeave(HWND hWnd, bool& bTracking);

// Paints a face of the size through a memory bitmap: white, transparent text
// backgrounds, draw(mem), then one copy to dc.
template <class Draw>
void PaintTradeBuffered(CDC& dc, int iWidth, int iHeight, Draw draw) {
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, iWidth, iHeight);
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  mem.FillSolidRect(CRect(0, 0, iWidth, iHeight), RGB(255, 255, 255));
  mem.SetBkMode(TRANSPARENT);
  draw(mem);
  dc.BitBlt(0, 0, iWidth, iHeight, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldBmp);
}
