/*
 * Turns a tick into a time-and-sale row and words its nature from the change in holding, the
 * volume and the trade direction. Assigning a tick clears the previous figures, so the previous
 * hold must be set before the text is built.
 */
#include "TimeSaleRow.h"

#include <tuple>

#include "Language.h"

T_TimeSaleRow::T_TimeSaleRow() : m_TimePrev(CGmtTime(0)), m_StrNature(u"-") {
  m_Tick.m_eTradeKind = 0;
  m_Tick.m_fPriceNew = m_Tick.m_fVolume = m_Tick.m_fHold = 0.f;
  m_Tick.m_eTradeDirection = 0;
}

T_TimeSaleRow& T_TimeSaleRow::operator=(const CTick& Tick) {
  m_Tick = Tick;
  m_TimePrev = CMsTime(CGmtTime(0));
  m_fPrevHold = m_fPrevPrice = 0.f;
  m_StrNature = u"-";
  return *this;
}

void T_TimeSaleRow::BuildNatureText() {
  const float d = m_Tick.m_fHold - m_fPrevHold, v = m_Tick.m_fVolume;
  const int dir = m_Tick.m_eTradeDirection;
  const bool a = dir == 2, b = dir == 1;
  auto t = [](const char16_t* key, const char16_t* text) { return LgTranslateText(key, text); };
  m_StrNature = u"-";
  // Tested first, so an unchanged hold with zero volume does not count as d == v.
  if (d == 0) {
    if (a) m_StrNature = t(u"IoViewTimeSale_81_0", u"多换");
    if (b) m_StrNature = t(u"IoViewTimeSale_85_0", u"空换");
  } else if (d == v) {
    m_StrNature = t(u"IoViewTimeSale_90_0", u"双开");
  } else if (v == -d) {
    m_StrNature = t(u"IoViewTimeSale_94_0", u"双平");
  } else if (d < v && d > 0) {
    if (a) m_StrNature = t(u"IoViewTimeSale_102_0", u"多开");
    if (b) m_StrNature = t(u"IoViewTimeSale_106_0", u"空开");
  } else if (d < v && d < 0) {
    if (a) m_StrNature = t(u"IoViewTimeSale_113_0", u"空平");
    if (b) m_StrNature = t(u"IoViewTimeSale_117_0", u"多平");
  }
}

bool TickOrderLess(const CTick& a, const CTick& b) {
  if (a.m_TimeCurrent < b.m_TimeCurrent) return true;
  if (b.m_TimeCurrent < a.m_TimeCurrent) return false;
  // Breaks ties within one time; ticks equal in all six fields are equivalent, neither less.
  return std::make_tuple(a.m_eTradeKind, a.m_fPriceNew, a.m_fVolume, a.m_fAmount, a.m_fHold, a.m_eTradeDirection) <
         std::make_tuple(b.m_eTradeKind, b.m_fPriceNew, b.m_fVolume, b.m_fAmount, b.m_fHold, b.m_eTradeDirection);
}
