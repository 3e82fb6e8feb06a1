// User drawings of a chart region (lines, channels, marks, notes), anchored at
// node times and prices. Their drawing and editing come with the drawing
// tools; these are the records and their stored form.
#pragma once

#include "AfxString.h"
#include "Gdi.h"

class CChartRegion;
class TiXmlElement;

// The tools, 0-26; CHART_SELFDRAW_NONE (28) is no tool.
enum E_SelfDrawType {
  ESDTLine = 0, ESDTLineEx, ESDTChannel, ESDTPriceChannelSym, ESDTArc, ESDTGoldSection, ESDTPercent, ESDTWave,
  ESDTRect, ESDTRectRegress, ESDTLineRegressEx, ESDTLineRegress, ESDTCycle, ESDTFibonacci, ESDTSpeedResist,
  ESDTGann, ESDTUp45, ESDTDown45, ESDTVertical, ESDTHorizontal, ESDTRiseMark, ESDTFallMark, ESDTText,
  ESDTHigh, ESDTLow, ESDTOpen, ESDTClose,
  ESDTCount
};

class CSelfDrawNode {
 public:
  int32_t m_eType = ESDTLine;
  uint32_t m_iTime1 = 0;     // first anchor: node time and price
  float m_fPrice1 = 0.f;
  uint32_t m_iTime2 = 0;     // second anchor
  float m_fPrice2 = 0.f;
  uint32_t m_iTime3 = 0;  // extra anchor (channels, parallel and angle tools)
  float m_fPrice3 = 0.f;
  int32_t m_bChanged = 0;    // set when the anchors were edited by hand
  int16_t m_siLineStyle = 0; // 0 solid, 1 dotted
  int16_t m_siLineThick = 1; // 1-3
  COLORREF m_sClrDefault = RGB(255, 255, 0);
  CString m_StrText;         // text notes

  // Reads a node from its element; false (node unchanged) when the element
  // lacks a field or holds one out of range.
  bool _FromXml(const TiXmlElement* pElement);
  // Writes the node's fields as attributes of the element.
  void _ToXml(TiXmlElement* pElement) const;
};

class CSelfDrawCurve {
 public:
  CSelfDrawCurve(CChartRegion* pRegion, const CSelfDrawNode& Node) : m_pRegion(pRegion), m_Node(Node) {}
  CSelfDrawNode& GetNode() { return m_Node; }
  const CSelfDrawNode& GetNode() const { return m_Node; }
  CChartRegion* GetRegion() const { return m_pRegion; }

  // The default colour, thickness and style of new drawings.
  static COLORREF s_clrDefault;
  static int16_t s_siDefaultThick;
  static int16_t s_siDefaultStyle;

 private:
  CChartRegion* m_pRegion;
  CSelfDrawNode m_Node;
};
