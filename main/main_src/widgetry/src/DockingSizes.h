// What the docking bars (CMyControlBar, CMyDlgBar) share: their sizes in
// each layout mode and the start of the top-edge resize of a docked bar.
#pragma once

#include "AfxExt.h"

namespace docking {

constexpr int kResizeBand = 4;
constexpr int kMinDockedHeight = 6;
constexpr int kMinFloatWidth = 60;
constexpr int kMinFloatHeight = 40;

// The bar's size fields, by reference.
struct Sizes {
  int& floatWidth;
  int& floatHeight;
  int& commitWidth;
  int& commitHeight;
  int& dockHeight;
};

struct Frame {
  CSize defaultSize;
  int frameWidth = 0;     // the client width of the frame it docks in
  int topFrameWidth = 0;  // the client width of the top-level frame
  const int* fixedHeight = nullptr;
  int smallestLength = 1;  // floating lengths below it give the default size
};

CSize DynamicLayout(const Sizes& s, int nLength, DWORD nMode, bool bFloating, const Frame& f);
CSize FixedLayout(BOOL bStretch, BOOL bHorz, CSize defaultSize, int frameWidth);
// The client width of the frame a bar docks in, and of its top-level frame.
int FrameWidth(const CControlBar& bar);
int TopFrameWidth(const CControlBar& bar);
// On the one-pixel separator line of a docked bar of dynamic size (window
// coordinates): the first line when aligned at the bottom, the last at the top.
bool PtInResizeSep(const CControlBar& bar, CPoint ptWindow);
// The top edge of a docked bar: the sizing cursor over the separator, and a
// press in the band starts the resize; true when the message was taken.
bool PreTranslate(CControlBar& bar, MSG* pMsg, HCURSOR& hPrevCursor);
// The point of a floating frame that centres a size on the top-level frame.
CPoint CentredFloatPos(const CControlBar& bar, CSize size);

}  // namespace docking
