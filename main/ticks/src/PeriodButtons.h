// What the big-order views share: their button strip (the period label and
// the four period buttons above the grids, their skin colours, clicks and
// drawing), the texts of empty figures, and their place with the frame host.
#pragma once

#include <map>

#include "NCButton.h"

class CIoViewBase;

namespace ticks {

inline constexpr int kPeriods[] = {1, 3, 5, 10};

// A figure text of "-" (zero) is shown as " -".
CString ShownFigure(const CString& text);
// The label and the four period buttons at their fixed places, the button of
// the period checked (the first for another value); the map is emptied first.
void CreatePeriodButtons(CWnd* pOwner, CNCButton& Label, std::map<UINT, CNCButton>& Buttons, UINT nLabelId,
                         UINT nFirstId, int iPeriod);
// The skin's colours on every button of the map; the label in the view's background.
void ApplyPeriodButtonColors(CNCButton& Label, std::map<UINT, CNCButton>& Buttons, COLORREF clrViewBack);
// The button of the id; null without one.
CNCButton* FindButton(std::map<UINT, CNCButton>& Buttons, UINT nId);
// A press on a button of the map: that button goes down and alone checked
// (but for `nUncheckedId`, which leaves the checks), the owner redraws; false
// when the point misses every button.
bool PressButtonAt(CWnd& Owner, std::map<UINT, CNCButton>& Buttons, CPoint pt, UINT nUncheckedId = 0);
// A release on a button: it comes up and the owner redraws; false when the point misses.
bool ReleaseButtonAt(CWnd& Owner, std::map<UINT, CNCButton>& Buttons, CPoint pt);
// The label and the buttons into the device context.
void DrawPeriodButtons(CDC& Dc, CNCButton& Label, std::map<UINT, CNCButton>& Buttons);

// A view made without a data centre takes the host's document one.
void TakeHostCenterManager(CIoViewBase& View);
// The host's key-spirit window no longer answers to the view.
void ReleaseKeySpirit(CIoViewBase& View);

}  // namespace ticks
