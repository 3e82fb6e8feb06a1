// One point of a chart series: a bar, a tick or an indicator value. Shared by
// the chart and the formula library, so it depends on nothing but base types.
#pragma once

#include "WinDef.h"

// Flag word of a node.
#define CHART_NODE_INVALID 0x01u   // no value at this point
#define CHART_NODE_SELL 0x02u      // a sell tick (bit 1)
#define CHART_NODE_NOCOUNT 0x04u   // not counted as a shown node
#define CHART_NODE_EPSILON 0x20u   // a value too small to draw apart from zero

// Colour codes a builder puts into m_clrNode.
#define CHART_CLR_FALL 0xFF000001u
#define CHART_CLR_KEEP 0xFF000002u
#define CHART_CLR_RISE 0xFF000003u

class CNodeData {
 public:
  CNodeData() = default;

  bool IsValid() const { return (m_iFlag & CHART_NODE_INVALID) == 0; }

  uint32_t m_iID = 0;      // time: 32-bit seconds
  float m_fOpen = 0.f;
  float m_fClose = 0.f;
  float m_fHigh = 0.f;
  float m_fLow = 0.f;
  float m_fAvg = 0.f;
  float m_fVolume = 0.f;
  float m_fAmount = 0.f;
  float m_fHold = 0.f;
  uint32_t m_iFlag = 0;
  int32_t m_iClrMode = 0;  // how the builder chose m_clrNode
  uint32_t m_clrNode = 0;  // a COLORREF or one of the CHART_CLR_ codes
};
