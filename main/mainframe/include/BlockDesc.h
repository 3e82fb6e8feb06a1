// A merch set for a quote report, as the frame, the block dialogs and the
// tool bars build it.
#pragma once

#include "AfxWin.h"

class CMarket;
class CMerch;

struct T_BlockDesc {
  int m_iType = 8;  // 0 market, 1 user block, 4 configured block
  int m_iId = -1;
  CString m_StrName;
  CMarket* m_pMarket = nullptr;
  CArray<CMerch*> m_aMerchs;
  int m_iValue1 = -1;
  int m_iValue2 = -1;
};
