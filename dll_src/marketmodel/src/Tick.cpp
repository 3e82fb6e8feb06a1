#include "Tick.h"

unsigned long CTick::MaybeFault() const {
  if (MaybeFaultTime(m_TimeCurrent)) return 1;
  if (MaybeFaultPrice(m_fPriceNew)) return 1;
  if (m_fVolume < 0.f || m_fAmount < 0.f) return 1;
  if (m_eTradeDirection != ETDNone && m_eTradeDirection != ETDBuy && m_eTradeDirection != ETDSell) return 1;
  return 0;
}

void CTick::ReviseVolume(long unit) {
  if (unit > 1) m_fVolume /= (float)unit;
}

bool CTick::operator==(const CTick& o) const {
  return m_eTradeKind == o.m_eTradeKind && m_TimeCurrent == o.m_TimeCurrent && m_fPriceNew == o.m_fPriceNew &&
         m_fVolume == o.m_fVolume && m_fAmount == o.m_fAmount && m_fHold == o.m_fHold &&
         m_eTradeDirection == o.m_eTradeDirection;
}

CString CTick::GetTickString() const {
  switch (m_eTradeKind) {
    case 1: return _T("X");
    case 2: return _T("D");
    case 3: return _T("*");
    case 4: return _T("M");
    case 6: return _T("Y");
    case 7: return _T("P");
    case 8: return _T("U");
    default: break;
  }
  if (m_eTradeDirection == ETDBuy) return _T("B");
  if (m_eTradeDirection == ETDSell) return _T("A");
  return _T(" ");
}
