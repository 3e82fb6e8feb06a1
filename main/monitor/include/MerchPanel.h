// What the panels share (the gauges, the capital flow, the long/short money
// and the formula panels that follow a chart): the attended merch, the plain
// "IoView" element of a view that keeps only its merch, the message shown to a
// user without the view's right, the redraw gate of a paint and the paint
// drawn off screen.
//
// Threads: UI thread only.
#pragma once

#include <functional>

#include "AfxString.h"
#include "WinDef.h"

class CDC;
class CFont;
class CIoViewBase;
class CMerch;
class CRect;
class TiXmlElement;

namespace merchpanel {

// Makes pMerch the view's merch (its key kept for the element) and its only
// attended merch with the data kinds; false, and nothing changed, when
// pMerch is null or already the view's.
bool AttendMerch(CIoViewBase* pView, int iMarketId, const CString& StrMerchCode, CMerch* pMerch, DWORD uiDataKinds);

// The element of a view that keeps only its merch: "IoView", "IoViewType",
// "MerchCode", "MakretId", then the face; the default one (bDefault) has the
// type pszType, no merch and no face.
CString MerchElement(CIoViewBase* pView, const char* pszType, bool bDefault);
// Reads that element back into the view: the face, then the merch, then a
// forced update (false unless the element is the view's).
bool MerchFromXml(CIoViewBase* pView, TiXmlElement* pElement);
// Asks for the last iCount day bars of the view's merch, up to the server's time.
void RequestDayBars(CIoViewBase* pView, int iCount);

// "不具备[<right's name>]权限, " and the configured prompt.
CString NoRightText(int iRight);
// That text in the font and colour, word-wrapped and centred from just above
// the middle of rcClient down.
void DrawNoRightText(CDC& dc, const CRect& rcClient, int iRight, CFont* pFont, COLORREF clrText);

// The redraw gate of a view's paint: false, with the view's redrawing locked,
// while it is sized or frozen; else its redrawing unlocked and true.
bool PaintsNow(CIoViewBase& View);

// The paint of a view its children cover: the client filled with clrBack
// while the view is visible and passes the redraw gate.
void PaintBackground(CIoViewBase& View, COLORREF clrBack);

// The paint of a panel drawn off screen: nothing but the redraw lock while
// the view is sized or frozen, nothing for an empty client; else the client
// filled with clrBack, drawn by Draw(dc, client) on a transparent background
// and copied to the screen.
void PaintBuffered(CIoViewBase& View, COLORREF clrBack, const std::function<void(CDC&, const CRect&)>& Draw);

// A paint through a memory picture of rc that starts from the target's
// pixels: Paint(memory, rc), then copied onto the target; true. Without the
// picture (an empty rectangle) Paint(Target, rc) and false.
bool PaintThroughMemory(CDC& Target, const CRect& rc, const std::function<void(CDC&, const CRect&)>& Paint);

}  // namespace merchpanel
