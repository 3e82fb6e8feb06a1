// User drawings of a chart region (lines, channels, marks, notes), anchored at
// node times and prices: the records and their stored form, their drawing on
// the region's curves, hit testing and dragging by body and by handle.
#pragma once

#include "AfxString.h"
#include "Gdi.h"
#include "Geometry.h"

#include <vector>

class CChartRegion;
class CDC;
class CMerch;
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
  uint32_t m_iTime3 = 0;  // extra anchor (channels, parallel lines, waves)
  float m_fPrice3 = 0.f;
  int32_t m_bChanged = 0;    // the anchors or the extension changed: recompute
  // Segments, regression bands: non-zero extended. Gann angles: 0 extended.
  // Golden sections: the extension level 0 none, 1 161.8%, 2 261.8%, 3 423.6%.
  int32_t m_iExtend = 0;
  int32_t m_bShowData = 0;   // the drawing writes its prices
  int16_t m_siLineStyle = 0; // 0 solid, 1 dotted
  int16_t m_siLineThick = 1; // 1-3
  COLORREF m_sClrDefault = RGB(255, 255, 0);
  CString m_StrText;         // text notes
  CMerch* m_pMerch = nullptr;
  int32_t m_iMarketId = -1;  // the merch as stored
  CString m_StrMerchCode;

  // Bounds of what a stored drawing may hold.
  static constexpr int kMaxTextLength = 256;
  static constexpr float kMaxPrice = 1e12f;

  // Reads a node from its element; false (node unchanged) when the element
  // lacks a field or holds one out of range (a type outside 0-26, a price
  // that is not a finite number or beyond kMaxPrice, a style, thickness or
  // colour out of range). A longer text is cut to kMaxTextLength.
  bool _FromXml(const TiXmlElement* pElement);
  // Writes the node's fields as attributes of the element.
  void _ToXml(TiXmlElement* pElement) const;
};

class CSelfDrawCurve {
 public:
  // Where a point hits a drawing.
  enum E_HitTest { EHTNone = 0, EHTPoint1 = 1, EHTPoint2 = 2, EHTBody = 3, EHTPoint3 = 4 };
  // Within this many pixels a point hits a line or a handle.
  static constexpr int kHitTolerance = 4;

  CSelfDrawCurve(CChartRegion* pRegion, const CSelfDrawNode& Node) : m_pRegion(pRegion), m_Node(Node) {}
  CSelfDrawNode& GetNode() { return m_Node; }
  const CSelfDrawNode& GetNode() const { return m_Node; }
  CChartRegion* GetRegion() const { return m_pRegion; }

  // Anchors a tool takes (1, 2 or 3).
  static int AnchorCount(int iType);
  // The tool's name in the drawing menus.
  static CString TypeName(int iType);

  // Where the client point hits the drawing, also kept as the drawing's hit
  // state (GetHitTest) for a drag that follows.
  int HitTest(CPoint pt);
  int GetHitTest() const { return m_iHitTest; }
  void SetHitTest(int iHit) { m_iHitTest = iHit; }
  // Moves the drawing as a drag from one client point to another did, from
  // the node it had when the drag began: the body moves every anchor by whole
  // nodes and by the price difference, a handle moves its anchor to the
  // point. False when the region cannot map the points.
  bool DragTo(const CSelfDrawNode& Start, int iHit, CPoint From, CPoint To);
  // The anchor i (1-3) in client coordinates.
  bool GetAnchorPoint(int i, CPoint& pt) const;
  // Sets anchor i (1-3) to the node and price under a client point.
  bool SetAnchorFromPoint(int i, CPoint pt);

  // Draws on the region's curves (the caller clips); handles when selected.
  void Draw(CDC* pDC, bool bSelected);

  // Golden sections: the highest extension level drawn (0-3) and the price
  // of levels 1-3 (161.8%, 261.8%, 423.6% from the later anchor away from the
  // other).
  int GetGoldenLevelShown() const;
  bool GetGoldenLevelPrice(int iLevel, float& fPrice) const;

  // The default colour, thickness and style of new drawings.
  static COLORREF s_clrDefault;
  static int16_t s_siDefaultThick;
  static int16_t s_siDefaultStyle;

 private:
  CChartRegion* m_pRegion;
  CSelfDrawNode m_Node;
  int m_iHitTest = EHTNone;
};

// The element name of one stored drawing.
#define CHART_SELFDRAW_ELEMENT "SelfDrawLine"
// At most this many drawings are read from one file or element.
#define CHART_SELFDRAW_MAX_NODES 2000

// Reads the drawings below an element (its children CHART_SELFDRAW_ELEMENT,
// at most CHART_SELFDRAW_MAX_NODES); a child that does not read is skipped.
// Returns the number of children skipped or left past the limit.
int ReadSelfDrawNodes(const TiXmlElement* pParent, std::vector<CSelfDrawNode>& aNodes);
// The drawings file (self_draw.xml): the XMLDATA frame with one element per
// drawing. Reading goes through the shared bounded reader: a file that cannot
// be read or is nested too deep is refused (false, nodes empty, pStrError
// says why); drawings past the limit or out of range are left out.
bool LoadSelfDrawFile(const CString& StrPath, std::vector<CSelfDrawNode>& aNodes, CString* pStrError = nullptr);
// The drawings of a region's text (CChartRegion::GetSelfDrawXmlString), read
// through the shared bounded reader as the file is: false (nodes empty) when
// the text is refused; drawings past the limit or out of range left out.
bool ReadSelfDrawXmlString(const CString& StrXml, std::vector<CSelfDrawNode>& aNodes, CString* pStrError = nullptr);
bool SaveSelfDrawFile(const CString& StrPath, const std::vector<CSelfDrawNode>& aNodes);
