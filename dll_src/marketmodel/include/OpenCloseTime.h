// One trading session: open and close minute relative to the calendar
// midnight (the close is the last trading minute), or absolute second counts
// once resolved for a day.
#pragma once

#include "WinDef.h"

struct T_OpenCloseTime {
  int32_t m_iTimeOpen = 0;
  int32_t m_iTimeClose = 0;
};
