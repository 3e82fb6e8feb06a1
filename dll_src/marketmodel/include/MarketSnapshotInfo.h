// One market of a market-snapshot answer, and a market's request state.
#pragma once

#include "WinDef.h"

class CMarketSnapshotInfo {
 public:
  bool operator==(const CMarketSnapshotInfo& o) const {
    return m_iMarketId == o.m_iMarketId && m_iSnapshotValue1 == o.m_iSnapshotValue1 &&
           m_iSnapshotValue2 == o.m_iSnapshotValue2;
  }
  bool operator!=(const CMarketSnapshotInfo& o) const { return !(*this == o); }

  int32_t m_iMarketId = -1;
  int32_t m_iSnapshotValue1 = 0;
  int32_t m_iSnapshotValue2 = 0;
};

class CMarketReqState {
 public:
  int32_t m_iState = 0;
  int32_t m_iReqId = -1;
};
