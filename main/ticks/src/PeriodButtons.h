// What the big-order views share about their button strip: the period label
// and the four period buttons above the grids, their skin colours, and the
// texts of empty figures.
#pragma once

#include <map>

#include "NCButton.h"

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

}  // namespace ticks
