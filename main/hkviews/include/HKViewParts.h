// The pieces the Hong Kong views share: taking a merch and attending to it,
// the merch of a saved element, the search box with the keyboard spirit, the
// opening of WM_PAINT and its off-screen buffer, the grids' defaults and
// places, the day bars and their 52 weeks, and the summary line's "[详细]"
// link cell.
//
// Threads: UI thread only, as the views that call them.
#pragma once

#include "GdiPlus.h"
#include "AfxWin.h"

class CGridCtrl;
class CGridCellBase;
class CIoViewBase;
class CMerch;
class CSpecialCEdit;
class CXScrollBar;
class TiXmlElement;

namespace hkview {

// An image file through GDI+; none when the path is empty or the file does not load.
Gdiplus::Image* LoadImageFile(const CString& StrPath);

// The view's merch and its saved market and code become pMerch's.
void TakeMerch(CIoViewBase& View, CMerch* pMerch);
// The view attends to pMerch alone, for the given data kinds.
void AttendOnly(CIoViewBase& View, CMerch* pMerch, UINT uiDataKinds);

// Whether the element is a saved view of View's type; with bTypeRequired an
// element without a type attribute is refused, otherwise taken.
bool IsOwnElement(CIoViewBase& View, TiXmlElement* pElement, bool bTypeRequired);
// The view's default element: its type, no merch code, market -1.
CString DefaultXml(CIoViewBase& View);
// The merch the saved element names by market and code is given to the view
// (a null merch when the tree lacks it).
void MerchFromXml(CIoViewBase& View, TiXmlElement* pElement);

// The search box: the magnifier image, the click message, the tip and the colours.
void CreateSearchBox(CSpecialCEdit& Edit, CWnd* pParent, DWORD dwStyle, UINT nId, Gdiplus::Image* pImage,
                     UINT uClickMessage);
// Its place over the grid: 200 x 26, centred, 15 below the top of the client area.
CRect SearchBoxRect(const CRect& Client);
// Moves the box there, its edit area inside the magnifier and the margin.
void PlaceSearchBox(CSpecialCEdit& Edit, const CRect& Rect);
// The keyboard spirit opens under the emptied box (a multi-line edit sends no EN_CHANGE for this).
void OpenSearchSpirit(CIoViewBase& View, CSpecialCEdit& Edit, const CRect& Rect);
// The spirit's choice: the view takes the merch the key names and the key is
// deleted; 1 when the merch was found.
LRESULT TakeSpiritChoice(CIoViewBase& View, WPARAM wParam);

// The opening of a view's WM_PAINT: false when the view is hidden or held
// (while its pane is sized: its redraw is locked then); otherwise its redraw
// is unlocked and the painting goes on.
bool PaintGate(CIoViewBase& View, bool bHeld);

// A picture of the client area off the screen, compatible with the paint DC;
// its bitmap leaves the memory DC when the buffer goes.
class CBackBuffer {
 public:
  CBackBuffer(CDC& Target, const CRect& Rect);
  ~CBackBuffer();
  CBackBuffer(const CBackBuffer&) = delete;
  CBackBuffer& operator=(const CBackBuffer&) = delete;
  CDC& dc() { return m_Mem; }

 private:
  CDC m_Mem;
  CBitmap m_Bitmap;
  CBitmap* m_pOld = nullptr;
};

// The grid's default cells take the view's colours (CLR_DEFAULT), the format and the font.
void PlainGridDefaults(CGridCtrl& Grid, UINT nFormat, const LOGFONT* pFont);
// A grid of fixed size in the view's colours and font: no selection, no grid lines, no resizing.
void SetupFixedGrid(CGridCtrl& Grid, int iRows, int iCols, COLORREF clrBack, COLORREF clrText, UINT nFormat,
                    const LOGFONT* pFont);
// The view's two scroll bars move the grid and wear the face colour.
void AttachScrollBars(CGridCtrl& Grid, CXScrollBar& Vert, CXScrollBar& Horz, COLORREF clrFace);

// The grid fills the area but for a bar's width on the right and at the
// bottom, where the vertical and the horizontal scroll bar go.
void PlaceGridWithBars(CWnd& Grid, CXScrollBar& Horz, CXScrollBar& Vert, const CRect& Area, int iBar);
// Two grids side by side at their rectangles, sized to their cells and
// stretched to fill where the left one's cells fall short of its rectangle.
void PlaceTwinGrids(CGridCtrl& Left, CGridCtrl& Right, const CRect& rcLeft, const CRect& rcRight);

// The 400 day bars up to the server's time, asked for through the view.
void RequestDayBars(CIoViewBase& View, const CMerch& Merch, bool bForced);
// The highest and lowest price of the last 52 weeks of the merch's day bars;
// false without day bars.
bool Week52HighLow(CMerch& Merch, float& fHigh, float& fLow);

// The summary's link cell: with a shortened summary "[详细]" in the small
// font with the whole summary as its tip (a line break every 80 characters),
// otherwise a blank without a tip.
void SetSummaryLink(CGridCellBase* pLink, int iColumn, const CString& StrSummary, bool bShortened, COLORREF clr,
                    UINT nLinkFormat, UINT nBlankFormat);

}  // namespace hkview
