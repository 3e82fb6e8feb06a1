// One row of the tick lists (time-and-sales, price check): a tick with the
// values of the trade before it in the list in use, and the nature of a
// futures trade (opened or closed positions, on which side). The tick order
// by which tick lists are merged.
#pragma once

#include "AfxString.h"
#include "Tick.h"

struct T_TimeSaleRow {
  T_TimeSaleRow();
  // The tick whole; previous time, holding and price back to 0, nature "-".
  T_TimeSaleRow& operator=(const CTick& Tick);
  // The nature from the holding change against the volume ("-" when no class applies).
  void BuildNatureText();

  CTick m_Tick;
  CMsTime m_TimePrev;
  float m_fPrevHold = 0.f;
  float m_fPrevPrice = 0.f;
  CString m_StrNature;
};

// The earlier time first; ticks of equal time by their fields in record order
// (kind, price, volume, amount, holding, direction), so two different ticks
// are never equivalent and padding never decides.
bool TickOrderLess(const CTick& a, const CTick& b);
