/*
 * Keeps a chart's hand-drawn lines and marks: reads and writes them as XML, turns each into shapes
 * in client pixels, and draws, hit-tests and drags them. An anchor is stored as a time and a
 * price, not as pixels; CMapper converts both ways from the region's axis and dependent curve and
 * is built afresh for each operation. Drawing and body hit-testing share BuildShapes, so what is
 * seen is what can be hit, while the anchor handles come from GetAnchorPoint. Loading leaves out a
 * drawing whose attributes fail the checks and counts it instead of refusing the whole text.
 */
#include "SelfDrawCurve.h"

#include "AfxString.h"
#include "ChartCurve.h"
#include "ChartRegion.h"
#include "EtcXmlConfig.h"
#include "NodeSequence.h"
#include "XmlReader.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

// Also the colour of a loaded drawing whose element has no color attribute.
COLORREF CSelfDrawCurve::s_clrDefault = RGB(255, 255, 0);
// _FromXml does not read this or the style below: its fallbacks are its own literals, so a change
// here does not reach loaded drawings.
int16_t CSelfDrawCurve::s_siDefaultThick = 1;
int16_t CSelfDrawCurve::s_siDefaultStyle = 0;

namespace {

// Succeeds only when the whole attribute is a number: a missing or empty one and text such as
// "12x" fail. strtoll saturates on overflow, so a huge value comes back as the type's limit and is
// left to the callers' range checks.
bool ReadLong(const TiXmlElement* e, const char* name, long long& out) {
  const char* v = e->Attribute(name);
  if (!v || !*v) return false;
  char* end = nullptr;
  out = std::strtoll(v, &end, 10);
  return end && *end == 0;
}

// strtof accepts texts such as "nan" and "inf" and returns infinity on overflow, hence the finite
// check besides the price limit.
bool ReadFloat(const TiXmlElement* e, const char* name, float& out) {
  const char* v = e->Attribute(name);
  if (!v || !*v) return false;
  char* end = nullptr;
  out = std::strtof(v, &end);
  return end && *end == 0 && std::isfinite(out) && std::fabs(out) <= CSelfDrawNode::kMaxPrice;
}

// Parsed in 64 bits so that a negative or too large value is seen and refused; cast directly,
// 4294967296 would become time 0.
bool ReadTime(const TiXmlElement* e, const char* name, uint32_t& out) {
  long long v = 0;
  if (!ReadLong(e, name, v) || v < 0 || v > 0xFFFFFFFFLL) return false;
  out = uint32_t(v);
  return true;
}

// Nine significant digits are enough for a float to come back unchanged from its text.
std::string FloatText(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", double(f));
  return buf;
}

}  // namespace

// Parses into locals and writes the members only after the last check, so a refused element leaves
// the node as it was. type, time1 and price1 are required; the others may be missing, but a
// present one with a bad number refuses the drawing.
bool CSelfDrawNode::_FromXml(const TiXmlElement* pElement) {
  if (!pElement) return false;
  long long type = 0, style = 0, thick = 1, clr = 0, extend = 0, show = 0, market = -1;
  uint32_t t1 = 0, t2 = 0, t3 = 0;
  float p1 = 0.f, p2 = 0.f, p3 = 0.f;
  if (!ReadLong(pElement, "type", type) || !ReadTime(pElement, "time1", t1) || !ReadFloat(pElement, "price1", p1))
    return false;
  if (type < 0 || type >= ESDTCount) return false;
  // A missing attribute passes and leaves the local at its default; one that is present but empty
  // or malformed fails.
  auto optional = [&](const char* name, auto read) { return !pElement->Attribute(name) || read(name); };
  if (!optional("time2", [&](const char* n) { return ReadTime(pElement, n, t2); }) ||
      !optional("price2", [&](const char* n) { return ReadFloat(pElement, n, p2); }) ||
      !optional("time3", [&](const char* n) { return ReadTime(pElement, n, t3); }) ||
      !optional("price3", [&](const char* n) { return ReadFloat(pElement, n, p3); }))
    return false;
  // Both bounds are inclusive, and a value outside them refuses the drawing instead of being
  // clamped: thick="4" fails.
  auto ranged = [&](const char* name, long long& v, long long lo, long long hi) {
    return !pElement->Attribute(name) || (ReadLong(pElement, name, v) && v >= lo && v <= hi);
  };
  if (!ranged("style", style, 0, 1) || !ranged("thick", thick, 1, 3) || !ranged("color", clr, 0, 0xFFFFFF) ||
      !ranged("extend", extend, 0, 3) || !ranged("showdata", show, 0, 1) ||
      !ranged("market", market, -1, 0x7FFFFFFF))
    return false;
  m_eType = int32_t(type);
  m_iTime1 = t1;
  m_fPrice1 = p1;
  m_iTime2 = t2;
  m_fPrice2 = p2;
  m_iTime3 = t3;
  m_fPrice3 = p3;
  m_siLineStyle = int16_t(style);
  m_siLineThick = int16_t(thick);
  // clr is 0 both for a missing attribute and for stored black, so the presence of the attribute
  // decides.
  m_sClrDefault = pElement->Attribute("color") ? COLORREF(clr) : CSelfDrawCurve::s_clrDefault;
  m_iExtend = int32_t(extend);
  m_bShowData = int32_t(show);
  const char* text = pElement->Attribute("text");
  m_StrText = text ? qtstr::FromUtf8(text) : CString();
  // Applied after the conversion from UTF-8, so the limit counts CString characters, not bytes. A
  // long text is cut and the drawing kept, unlike a number out of range.
  if (m_StrText.GetLength() > kMaxTextLength) m_StrText = m_StrText.Left(kMaxTextLength);
  m_iMarketId = int32_t(market);
  const char* code = pElement->Attribute("code");
  m_StrMerchCode = code ? qtstr::FromUtf8(code).Left(32) : CString();
  return true;
}

// Each attribute left out here has the value _FromXml assumes for a missing one (0, an empty text,
// market -1), so the two must change together. The colour is always written, since its absence
// means the default colour.
void CSelfDrawNode::_ToXml(TiXmlElement* pElement) const {
  if (!pElement) return;
  pElement->SetAttribute("type", m_eType);
  // Goes out as text because TinyXML's integer overload takes a signed int, which would turn a
  // time such as 3000000000 negative.
  pElement->SetAttribute("time1", std::to_string(m_iTime1).c_str());
  pElement->SetAttribute("price1", FloatText(m_fPrice1).c_str());
  pElement->SetAttribute("time2", std::to_string(m_iTime2).c_str());
  pElement->SetAttribute("price2", FloatText(m_fPrice2).c_str());
  // Either value brings out both, so a third anchor with time 0 or price 0 still keeps its other
  // half.
  if (m_iTime3 || m_fPrice3 != 0.f) {
    pElement->SetAttribute("time3", std::to_string(m_iTime3).c_str());
    pElement->SetAttribute("price3", FloatText(m_fPrice3).c_str());
  }
  pElement->SetAttribute("style", m_siLineStyle);
  pElement->SetAttribute("thick", m_siLineThick);
  pElement->SetAttribute("color", std::to_string(m_sClrDefault).c_str());
  if (m_iExtend) pElement->SetAttribute("extend", m_iExtend);
  if (m_bShowData) pElement->SetAttribute("showdata", 1);
  if (!m_StrText.IsEmpty()) pElement->SetAttribute("text", qtstr::ToUtf8(m_StrText).c_str());
  // Written as a pair when either is set, so market may go out as -1; the reader's range starts
  // there for that reason.
  if (m_iMarketId >= 0 || !m_StrMerchCode.IsEmpty()) {
    pElement->SetAttribute("market", m_iMarketId);
    pElement->SetAttribute("code", qtstr::ToUtf8(m_StrMerchCode).c_str());
  }
}

// Appends to aNodes without clearing it and returns how many drawings were left out, whether
// refused by _FromXml or over the cap.
int ReadSelfDrawNodes(const TiXmlElement* pParent, std::vector<CSelfDrawNode>& aNodes) {
  int skipped = 0;
  if (!pParent) return 0;
  for (const TiXmlElement* e = pParent->FirstChildElement(CHART_SELFDRAW_ELEMENT); e;
       e = e->NextSiblingElement(CHART_SELFDRAW_ELEMENT)) {
    // The cap covers the whole vector, including nodes the caller already had in it. The loop goes
    // on past it just to count the rest.
    if (aNodes.size() >= CHART_SELFDRAW_MAX_NODES) {
      ++skipped;
      continue;
    }
    CSelfDrawNode node;
    if (node._FromXml(e))
      aNodes.push_back(node);
    else
      ++skipped;
  }
  return skipped;
}

namespace {

// The largest drawings text read: far above CHART_SELFDRAW_MAX_NODES lines.
constexpr size_t kMaxSelfDrawBytes = size_t(8) << 20;

// Shared end of both loaders. Drawings left out do not make it fail: it returns true with a
// message, so a caller has to look at pStrError as well to notice a partial load. The name of the
// root element is not checked.
bool ReadDrawings(TiXmlDocument& doc, XmlReadResult r, const char16_t* pszWhat, std::vector<CSelfDrawNode>& aNodes,
                  CString* pStrError) {
  const TiXmlElement* root = r == XmlReadResult::Ok ? doc.RootElement() : nullptr;
  if (!root) {
    if (pStrError)
      pStrError->Format(u"%s refused: %s", pszWhat,
                        r == XmlReadResult::Ok ? u"no root element" : qtstr::FromUtf8(XmlReadResultText(r)).GetString());
    return false;
  }
  const int skipped = ReadSelfDrawNodes(root, aNodes);
  if (pStrError) {
    // Emptied on success too, so that a message from an earlier load does not linger.
    pStrError->Empty();
    if (skipped > 0) pStrError->Format(u"%d drawings left out", skipped);
  }
  return true;
}

}  // namespace

// The list is cleared before the read, so a failed load leaves it empty instead of keeping the
// former drawings.
bool LoadSelfDrawFile(const CString& StrPath, std::vector<CSelfDrawNode>& aNodes, CString* pStrError) {
  aNodes.clear();
  TiXmlDocument doc;
  XmlReadBounds bounds;
  bounds.maxBytes = kMaxSelfDrawBytes;
  const XmlReadResult r = ReadXmlFile(doc, StrPath, TIXML_ENCODING_UTF8, bounds);
  return ReadDrawings(doc, r, u"the drawings file", aNodes, pStrError);
}

// Takes a bare run of drawing elements. An XML document has a single root, so the text is wrapped
// in one; the drawings must stand at the top level of StrXml, since just the direct children of
// that root are read.
bool ReadSelfDrawXmlString(const CString& StrXml, std::vector<CSelfDrawNode>& aNodes, CString* pStrError) {
  aNodes.clear();
  TiXmlDocument doc;
  XmlReadBounds bounds;
  bounds.maxBytes = kMaxSelfDrawBytes;
  const std::string text = "<SelfDraws>" + qtstr::ToUtf8(StrXml) + "</SelfDraws>";
  const XmlReadResult r = ReadXmlText(doc, text, TIXML_ENCODING_UTF8, bounds);
  return ReadDrawings(doc, r, u"the drawings text", aNodes, pStrError);
}

bool SaveSelfDrawFile(const CString& StrPath, const std::vector<CSelfDrawNode>& aNodes) {
  TiXmlDocument doc;
  TiXmlElement* root = ConstructQintorAppXmlDocHeader(doc, "SelfDraw");
  for (const CSelfDrawNode& n : aNodes) {
    TiXmlElement e(CHART_SELFDRAW_ELEMENT);
    n._ToXml(&e);
    // TinyXML stores a copy here, so the local element may go at the end of each turn.
    root->InsertEndChild(e);
  }
  return SaveTiXmlDoc(doc, StrPath.GetString());
}

// ---- geometry ----

namespace {

// Node positions <-> client pixels through the region's axis nodes, and
// prices <-> rows through its dependent curve; positions before the first
// or after the last node are extrapolated by the node spacing and interval.
class CMapper {
 public:
  // Copies the times and the edge pixels but keeps a plain pointer to the region, so a mapper is
  // good only while the region, its axis and its curve stay unchanged.
  explicit CMapper(const CChartRegion* pRegion) : m_pRegion(pRegion) {
    if (!pRegion) return;
    m_pDep = pRegion->GetDependentCurve();
    const CArray<CAxisNode>& axis = pRegion->GetAxisNodes();
    m_iCount = int(axis.GetSize());
    if (m_pDep && m_pDep->GetNodes()) {
      const CArray<CNodeData>& nodes = std::as_const(*m_pDep->GetNodes()).GetNodes();
      // The smaller of the two counts, so an index below m_iCount is valid in the axis and in the
      // curve alike.
      m_iCount = std::min(m_iCount, int(nodes.GetSize()));
      // The node's m_iID serves as its time. PosOfTime searches this list with lower_bound, so the
      // IDs must ascend.
      for (int i = 0; i < m_iCount; ++i) m_aTimes.push_back(nodes[i].m_iID);
    }
    if (m_iCount <= 0) return;
    m_iFirstX = axis[0].m_iCenterPixel;
    m_iLastX = axis[m_iCount - 1].m_iCenterPixel;
    // The mean distance between centres: five nodes centred from 10 to 90 give (90 - 10) / 4 = 20
    // pixels. A single node has no spacing and lends its own width.
    m_fColumn = m_iCount > 1 ? double(m_iLastX - m_iFirstX) / (m_iCount - 1)
                             : double(std::max(1, int(axis[0].m_iEndPixel - axis[0].m_iStartPixel + 1)));
    // PosOfX and BuildRegress divide by the column, so it must stay above zero.
    if (m_fColumn <= 0) m_fColumn = 1;
    m_fInterval = m_iCount > 1 && m_aTimes.back() > m_aTimes.front()
                      ? double(m_aTimes.back() - m_aTimes.front()) / (m_iCount - 1)
                      : 86400.0;
  }
  // The conversions read m_aTimes and m_pDep without checking them, so each user of a mapper asks
  // this first and gives up on false.
  bool Valid() const { return m_pDep && m_iCount > 0 && int(m_aTimes.size()) == m_iCount; }
  double Column() const { return m_fColumn; }

  // Bar position of a time, with a fraction between bars. With times 100, 200 and 400 the interval
  // is 150: 250 gives 1 + 50 / 200 = 1.25, 700 gives 2 + 300 / 150 = 4, and 40 gives -0.4. The
  // branches also keep the unsigned subtractions from wrapping.
  double PosOfTime(uint32_t t) const {
    if (t <= m_aTimes.front()) return -double(m_aTimes.front() - t) / m_fInterval;
    if (t >= m_aTimes.back()) return (m_iCount - 1) + double(t - m_aTimes.back()) / m_fInterval;
    const auto it = std::lower_bound(m_aTimes.begin(), m_aTimes.end(), t);
    const int i = int(it - m_aTimes.begin());
    if (*it == t) return i;
    const uint32_t a = m_aTimes[size_t(i - 1)], b = *it;
    return (i - 1) + double(t - a) / double(b - a);
  }
  // Reverses PosOfTime for whole positions: with the same times, position 4 gives 400 + 2 * 150 =
  // 700.
  uint32_t TimeOfPos(int pos) const {
    if (pos >= 0 && pos < m_iCount) return m_aTimes[size_t(pos)];
    const double t = pos < 0 ? m_aTimes.front() + pos * m_fInterval : m_aTimes.back() + (pos - m_iCount + 1) * m_fInterval;
    // Clamped before the cast, since converting a double outside the range of the unsigned type is
    // undefined. A position far to the left ends at time 0.
    return uint32_t(std::clamp(t, 0.0, 4294967295.0));
  }
  // A whole position on the axis takes that node's own centre, so an anchor sits exactly on its
  // bar even where columns are uneven. Others, fractions between bars included, go by the mean
  // column: first centre 10 and column 20 put 2.5 at 60.
  int XOfPos(double pos) const {
    const int i = int(std::lround(pos));
    if (std::fabs(pos - i) < 1e-9 && i >= 0 && i < m_iCount) return m_pRegion->GetAxisNodes()[i].m_iCenterPixel;
    return int(std::lround(m_iFirstX + pos * m_fColumn));
  }
  // Nearest bar position, which may be negative or past the last bar. Outside the centres floor(v
  // + 0.5) rounds, where a plain cast would pull negative values toward zero: first centre 10,
  // column 20 and x = -25 give floor(-1.25) = -2, not -1.
  int PosOfX(int x) const {
    if (x < m_iFirstX) return int(std::floor((x - m_iFirstX) / m_fColumn + 0.5));
    if (x > m_iLastX) return (m_iCount - 1) + int(std::floor((x - m_iLastX) / m_fColumn + 0.5));
    int pos = 0;
    m_pRegion->RegionXToNodePos(m_pRegion->ClientXToRegion(x), pos);
    return pos;
  }
  // Goes from price to region row to client row. On false the curve has no row for the price, and
  // y is not to be used.
  bool Y(float price, int& y) const {
    if (!m_pDep->PriceYToRegionY(price, y)) return false;
    y = m_pRegion->RegionYToClient(y);
    return true;
  }
  bool Price(int y, float& price) const { return m_pDep->RegionYToPriceY(m_pRegion->ClientYToRegion(y), price); }
  bool Point(uint32_t t, float price, CPoint& pt) const {
    int y = 0;
    if (!Y(price, y)) return false;
    pt = CPoint(XOfPos(PosOfTime(t)), y);
    return true;
  }
  // Node i of the dependent curve, -1 outside.
  bool Node(int pos, CNodeData& node) const { return m_pDep->GetNodes() && m_pDep->GetNodes()->GetAt(pos, node); }

 private:
  const CChartRegion* m_pRegion;
  CChartCurve* m_pDep = nullptr;
  int m_iCount = 0;
  std::vector<uint32_t> m_aTimes;
  int m_iFirstX = 0, m_iLastX = 0;
  double m_fColumn = 1, m_fInterval = 86400;
};

// What a drawing is made of, in client pixels.
struct T_Shape {
  enum E_Kind { ELine, ERect, EText, EArrowUp, EArrowDown } eKind;
  // The ends of a line, or two opposite corners of a rectangle in no set order. A text has its top
  // left at a and an arrow its tip there; both repeat a in b.
  CPoint a, b;
  CString StrText;
  // Picks the dotted pen for a line; hit-testing ignores it.
  bool bDot = false;
};

// The end of the ray from a through b (both ways with bBoth) at the edges of
// the rectangle; false when a and b coincide.
bool Ray(CPoint a, CPoint b, const CRect& r, bool bBoth, CPoint& outA, CPoint& outB) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return false;
  // The largest multiple of the step that stays inside the rectangle: each axis sets a limit and
  // the smallest wins. From x = 10 with step 10 and right = 100 it is (99 - 10) / 10 = 8.9, which
  // ends on 99, the last column inside.
  auto reach = [&](double sx, double sy) {
    double t = 1e9;
    if (sx > 0) t = std::min(t, (r.right - 1 - a.x) / sx);
    if (sx < 0) t = std::min(t, (r.left - a.x) / sx);
    if (sy > 0) t = std::min(t, (r.bottom - 1 - a.y) / sy);
    if (sy < 0) t = std::min(t, (r.top - a.y) / sy);
    // The limit is negative when a already lies beyond the edge the ray heads for; zero then
    // shrinks the ray to its start.
    return std::max(0.0, std::min(t, 1e6));
  };
  const double tf = reach(dx, dy);
  outB = CPoint(int(std::lround(a.x + dx * tf)), int(std::lround(a.y + dy * tf)));
  // With both ways on, outA is the far end behind a, so the line runs from edge to edge through a
  // and b.
  if (bBoth) {
    const double tb = reach(-dx, -dy);
    outA = CPoint(int(std::lround(a.x - dx * tb)), int(std::lround(a.y - dy * tb)));
  } else {
    outA = a;
  }
  return true;
}

CString PriceText(float f) {
  CString s;
  s.Format(u"%.2f", double(f));
  return s;
}

// Closes of the dependent curve from node a to b: least-squares line and the
// largest distance from it; the highest high and lowest low.
struct T_Regress {
  // The line is close = a + b * position, and dev is the largest vertical distance from it, in
  // price. The values count only when ok is set.
  double a = 0, b = 0, dev = 0, high = 0, low = 0, mean = 0;
  bool ok = false;
};

// Takes the positions in either order. Positions outside the curve and invalid nodes are skipped,
// so an anchor past the last bar still leaves a result from the bars there are; fewer than two
// give ok = false.
T_Regress Regress(const CMapper& m, int p1, int p2) {
  T_Regress r;
  if (p1 > p2) std::swap(p1, p2);
  std::vector<std::pair<double, double>> pts;
  double high = -1e300, low = 1e300;
  for (int i = p1; i <= p2; ++i) {
    CNodeData n;
    if (!m.Node(i, n) || !n.IsValid()) continue;
    pts.emplace_back(i, n.m_fClose);
    high = std::max(high, double(n.m_fHigh));
    low = std::min(low, double(n.m_fLow));
  }
  if (pts.size() < 2) return r;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (auto [x, y] : pts) {
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  // Least squares in closed form. Closes 10, 12, 14 at positions 0, 1, 2 give d = 3 * 5 - 9 = 6,
  // slope (3 * 40 - 3 * 36) / 6 = 2 and intercept (36 - 2 * 3) / 3 = 10.
  const double n = double(pts.size()), d = n * sxx - sx * sx;
  r.b = d != 0 ? (n * sxy - sx * sy) / d : 0;
  r.a = (sy - r.b * sx) / n;
  for (auto [x, y] : pts) r.dev = std::max(r.dev, std::fabs(y - (r.a + r.b * x)));
  r.high = high;
  r.low = low;
  r.mean = sy / n;
  r.ok = true;
  return r;
}

const double kGolden[] = {0.0, 0.191, 0.382, 0.5, 0.618, 0.809, 1.0};
// m_iExtend says how many of these are drawn, from the first on. GetGoldenLevelPrice counts them
// from 1, so level 1 is 1.618.
const double kGoldenExt[] = {1.618, 2.618, 4.236};
const double kPercent[] = {0.0, 0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 1.0};

// The shapes of one drawing as they are built: its region's mapper and curve
// rectangle, the drawing with its anchors in pixels, and the list so far.
struct T_ShapeBuild {
  // m, n and out refer to objects of the BuildShapes call, so a build must not outlive it.
  const CMapper& m;
  const CRect r;
  const CSelfDrawNode& n;
  std::vector<T_Shape>& out;
  // p2 and p3 are filled in only for types whose AnchorCount reaches them.
  CPoint p1, p2, p3;
  // Fractional between bars and negative before the first; pos2 equals pos1 for a type with one
  // anchor.
  double pos1 = 0, pos2 = 0;   // the first two anchors' bar positions

  void Line(CPoint a, CPoint b, bool dot = false) { out.push_back({T_Shape::ELine, a, b, CString(), dot}); }
  void Text(CPoint a, const CString& s) { out.push_back({T_Shape::EText, a, a, s, false}); }
  // Adds nothing when a and b coincide, since no direction is defined then.
  void RayOf(CPoint a, CPoint b, bool both, bool dot = false) {
    CPoint ra, rb;
    if (Ray(a, b, r, both, ra, rb)) Line(ra, rb, dot);
  }
  void VLineAt(int x) { Line(CPoint(x, r.top), CPoint(x, r.bottom - 1)); }
};

void BuildArc(T_ShapeBuild& s) {
  // an arch from the first anchor to the second
  const CPoint p1 = s.p1, p2 = s.p2;
  // The arch is half a sine wave laid over the chord, as high as a quarter of its width but at
  // least 10 pixels. From (0, 100) to (80, 100) the height is 20 and the middle point (40, 80):
  // the sine is subtracted because y grows downward.
  const double ry = std::max(10.0, std::fabs(p2.x - p1.x) / 4.0);
  CPoint prev = p1;
  for (int k = 1; k <= 24; ++k) {
    const double u = k / 24.0;
    const CPoint q(int(std::lround(p1.x + (p2.x - p1.x) * u)),
                   int(std::lround(p1.y + (p2.y - p1.y) * u - ry * std::sin(3.14159265358979 * u))));
    s.Line(prev, q);
    prev = q;
  }
}

// A text's box as drawn (8 pixels a character, 14 high).
CRect TextBox(CPoint a, const CString& s) { return CRect(a.x, a.y, a.x + 8 * std::max(1, s.GetLength()), a.y + 14); }

// A level of a golden section or a percent line: its price, its label and the
// label's rank (where levels crowd, lower ranks keep their labels first).
struct T_Level {
  float price;
  CString label;
  int rank = 0;
};

// Levels from x0 to the right edge. Each label sits at the lines' start just
// above its level, or just below it when no room is above, inside the region
// (moved left at its right edge), crossed by no other level and clear of the
// labels placed before it, taken in the order of their ranks.
void Levels(T_ShapeBuild& s, int x0, const std::vector<T_Level>& levels) {
  const CRect& r = s.r;
  std::vector<int> ys(levels.size(), 0);
  std::vector<bool> shown(levels.size(), false);
  for (size_t i = 0; i < levels.size(); ++i) {
    // A level without a row gets neither line nor label, and does not block the labels of others.
    if (!s.m.Y(levels[i].price, ys[i])) continue;
    shown[i] = true;
    s.Line(CPoint(x0, ys[i]), CPoint(r.right - 1, ys[i]));
  }
  std::vector<size_t> order;
  for (size_t i = 0; i < levels.size(); ++i)
    if (shown[i] && !levels[i].label.IsEmpty()) order.push_back(i);
  // Stable, so that labels of equal rank are placed in the order of the list.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return levels[a].rank < levels[b].rank; });
  std::vector<CRect> placed;
  for (size_t i : order) {
    const CString& label = levels[i].label;
    const int w = TextBox(CPoint(), label).Width();
    // In a region from 0 to 200 with x0 = 150, a label 96 wide moves left to min(152, 100) = 100.
    // The outer max comes last, so a label wider than the region starts at its left edge.
    const int x = std::max(int(r.left) + 2, std::min(x0 + 2, int(r.right) - 4 - w));
    // With levels on rows 100 and 90, the box above row 100 covers rows 86 to 99 and is crossed by
    // row 90, so the one from row 102 is tried next.
    for (const int top : {ys[i] - 14, ys[i] + 2}) {
      const CRect box = TextBox(CPoint(x, top), label);
      bool free = box.top >= r.top && box.bottom <= r.bottom;
      // Levels on the label's own row do not count as crossing it, and the box's bottom row lies
      // outside the box.
      for (size_t o = 0; o < levels.size(); ++o)
        free = free && (!shown[o] || ys[o] == ys[i] || ys[o] < box.top || ys[o] >= box.bottom);
      for (const CRect& p : placed)
        free = free && !(box.left < p.right && p.left < box.right && box.top < p.bottom && p.top < box.bottom);
      // When neither place is free the level keeps its line and goes without a label.
      if (!free) continue;
      placed.push_back(box);
      s.Text(box.TopLeft(), label);
      break;
    }
  }
}

// The golden section: the anchors' levels keep their labels first, then the
// extensions, the middle, 38.2 % and 61.8 %, the rest.
void BuildGoldSection(T_ShapeBuild& s) {
  const CSelfDrawNode& n = s.n;
  // the later anchor is the base; levels run from it toward the other
  const bool firstLater = !(n.m_iTime1 < n.m_iTime2);
  // With an earlier anchor at 10 and a later one at 20, the base is 20: 38.2 % lies at 16.18 and
  // 161.8 % at 3.82. Equal times make the first anchor the base. GetGoldenLevelPrice repeats this
  // choice, so both must change together.
  const float base = firstLater ? n.m_fPrice1 : n.m_fPrice2, other = firstLater ? n.m_fPrice2 : n.m_fPrice1;
  auto rank = [](double k) {
    // Exact comparison works here because k comes straight from the same literals in the tables.
    if (k == 0.0 || k == 1.0) return 0;
    if (k > 1.0) return 1;
    if (k == 0.5) return 2;
    return k == 0.382 || k == 0.618 ? 3 : 4;
  };
  std::vector<T_Level> levels;
  auto level = [&](double k) {
    const float price = float(base + (other - base) * k);
    CString label;
    label.Format(u"%.1f%% %s", k * 100, PriceText(price).GetString());
    levels.push_back({price, label, rank(k)});
  };
  for (double k : kGolden) level(k);
  // An m_iExtend of 2 adds 161.8 % and 261.8 %; the clamp keeps the index inside kGoldenExt
  // whatever the node holds.
  for (int lv = 0; lv < std::clamp(int(n.m_iExtend), 0, 3); ++lv) level(kGoldenExt[lv]);
  Levels(s, std::min(s.p1.x, s.p2.x), levels);
}

void BuildPercent(T_ShapeBuild& s) {
  std::vector<T_Level> levels;
  for (double k : kPercent) {
    // Here 0 % is the second anchor and 100 % the first, whichever is earlier: prices 10 and 20
    // put 25 % at 20 - 10 * 0.25 = 17.5.
    const float price = float(s.n.m_fPrice2 + (s.n.m_fPrice1 - s.n.m_fPrice2) * k);
    CString label;
    label.Format(u"%.1f%% %s", k * 100, PriceText(price).GetString());
    // The rank stays 0, so crowded labels are favoured in the order of the list.
    levels.push_back({price, label});
  }
  Levels(s, std::min(s.p1.x, s.p2.x), levels);
}

// The regression line with its parallels at the largest distance, or the
// rectangle of the highest high, the lowest low and the mean close; dotted
// from anchor to anchor while the bars between give no regression.
void BuildRegress(T_ShapeBuild& s) {
  const CSelfDrawNode& n = s.n;
  const CMapper& m = s.m;
  // Rounded to whole bars, as the regression reads bars, and put in ascending order whichever
  // anchor was set first.
  const int a = int(std::lround(std::min(s.pos1, s.pos2))), b = int(std::lround(std::max(s.pos1, s.pos2)));
  const T_Regress g = Regress(m, a, b);
  if (!g.ok) {
    s.Line(s.p1, s.p2, true);
    return;
  }
  const bool rect = n.m_eType == ESDTRectRegress;
  // The Ex type runs to the right edge regardless of m_iExtend, the rectangle only when it is set,
  // and the plain line type stops at bar b.
  const bool extend = n.m_eType == ESDTLineRegressEx || (rect && n.m_iExtend);
  const int xa = m.XOfPos(a), xb = extend ? s.r.right - 1 : m.XOfPos(b);
  // Position of the right edge, so that a sloping line has its proper height there: from bar 5 at
  // x = 110 with column 20, an edge at 210 is 5 + 100 / 20 = 10.
  const double posB = extend ? a + (xb - xa) / m.Column() : b;
  auto at = [&](double pos, double off, CPoint& q) {
    int y = 0;
    // For the rectangle only the sign of off matters, choosing high, low or mean; for the line
    // types it is a distance in price.
    const double v = rect ? (off > 0 ? g.high : off < 0 ? g.low : g.mean) : g.a + g.b * pos + off;
    if (!m.Y(float(v), y)) return false;
    q = CPoint(pos == a ? xa : xb, y);
    return true;
  };
  const double offs[3] = {0.0, rect ? 1.0 : g.dev, rect ? -1.0 : -g.dev};
  // k = 0 is the middle line and is dotted. A line with an end that has no row is left out, and
  // the others are still drawn.
  for (int k = 0; k < 3; ++k) {
    CPoint qa, qb;
    if (at(a, offs[k], qa) && at(posB, offs[k], qb)) s.Line(qa, qb, k == 0);
  }
}

void BuildCycle(T_ShapeBuild& s) {
  const double step = std::fabs(s.pos2 - s.pos1);
  // Anchors less than a bar apart give no usable period, and a step of 0 would put all the lines
  // on one spot; a single line stands in.
  if (step < 1) {
    s.VLineAt(s.p1.x);
    return;
  }
  const double from = std::min(s.pos1, s.pos2);
  // Anchors at positions 4 and 9 give lines at 4, 9, 14 and so on up to the right edge. The limit
  // of 200 turns counts those left of the region too.
  for (int k = 0; k < 200; ++k) {
    const int x = s.m.XOfPos(from + k * step);
    if (x >= s.r.right) break;
    if (x >= s.r.left) s.VLineAt(x);
  }
}

void BuildFibonacci(T_ShapeBuild& s) {
  int f0 = 0, f1 = 1;
  // Lines stand 0, 1, 2, 3, 5, 8... bars after the anchor. Forty turns keep the sums inside an
  // int: the last is 165580141.
  for (int k = 0; k < 40; ++k) {
    const int x = s.m.XOfPos(s.pos1 + f0);
    if (x >= s.r.right) break;
    // The sequence holds 1 twice, at k = 1 and k = 2; the test drops the second so that no line is
    // drawn over another.
    if (x >= s.r.left && (k == 0 || f0 != 1 || k == 1)) s.VLineAt(x);
    const int f2 = f0 + f1;
    f0 = f1;
    f1 = f2;
  }
}

void BuildGann(T_ShapeBuild& s) {
  static const double kSlopes[] = {1.0 / 8, 1.0 / 4, 1.0 / 3, 1.0 / 2, 1, 2, 3, 4, 8};
  const CPoint p1 = s.p1, p2 = s.p2;
  // With both anchors in one column dx becomes 1, as a zero would lay all the lines on the same
  // vertical.
  const double dx = p2.x - p1.x == 0 ? 1 : p2.x - p1.x, dy = p2.y - p1.y;
  // Multiples of the slope drawn by the user: k = 1 passes through the second anchor and is solid,
  // the others are dotted. For dy = -8, k = 1/8 rises 1 pixel over dx and k = 8 rises 64.
  for (double k : kSlopes) {
    const CPoint q(p1.x + int(std::lround(dx)), p1.y + int(std::lround(dy * k)));
    // m_iExtend works the other way round from ESDTLine: 0 gives rays to the edge, any other value
    // stops the lines at the second anchor's column.
    if (s.n.m_iExtend == 0)
      s.RayOf(p1, q, false, k != 1);
    else
      s.Line(p1, q, k != 1);
  }
}

// The high, low, open or close of the bar at the first anchor (the anchor's
// price without one), marked with its value; false when it has no row.
bool BuildPriceMark(T_ShapeBuild& s) {
  const CSelfDrawNode& n = s.n;
  CNodeData node;
  float v = n.m_fPrice1;
  // The time is rounded to the nearest bar. The mark follows that bar's value, not the anchor's
  // price, so the anchor's handle can stand apart from it.
  if (s.m.Node(int(std::lround(s.pos1)), node) && node.IsValid())
    v = n.m_eType == ESDTHigh   ? node.m_fHigh
        : n.m_eType == ESDTLow  ? node.m_fLow
        : n.m_eType == ESDTOpen ? node.m_fOpen
                                : node.m_fClose;
  int y = 0;
  if (!s.m.Y(v, y)) return false;
  s.Line(CPoint(s.p1.x, y), CPoint(std::min(int(s.r.right) - 1, int(s.p1.x) + 40), y));
  s.Text(CPoint(s.p1.x + 2, y - 14), PriceText(v));
  return true;
}

// Builds the shapes of a node; false when the region cannot place it.
bool BuildShapes(const CChartRegion& region, const CSelfDrawNode& n, std::vector<T_Shape>& out) {
  // Cleared first, and no path adds a shape before returning false, so a failure leaves the list
  // empty.
  out.clear();
  const CMapper m(&region);
  if (!m.Valid()) return false;
  T_ShapeBuild s{m, region.GetRectCurves(), n, out};
  CPoint &p1 = s.p1, &p2 = s.p2, &p3 = s.p3;
  if (!m.Point(n.m_iTime1, n.m_fPrice1, p1)) return false;
  const int anchors = CSelfDrawCurve::AnchorCount(n.m_eType);
  // Later anchors are looked up only for types that use them; otherwise an unused price without a
  // row would hide the whole drawing.
  if (anchors >= 2 && !m.Point(n.m_iTime2, n.m_fPrice2, p2)) return false;
  if (anchors >= 3 && !m.Point(n.m_iTime3, n.m_fPrice3, p3)) return false;
  s.pos1 = m.PosOfTime(n.m_iTime1);
  s.pos2 = anchors >= 2 ? m.PosOfTime(n.m_iTime2) : s.pos1;
  const CRect& r = s.r;
  switch (n.m_eType) {
    case ESDTLine:
      if (n.m_iExtend)
        s.RayOf(p1, p2, false);
      else
        s.Line(p1, p2);
      if (n.m_bShowData) {
        s.Text(CPoint(p1.x + 2, p1.y - 14), PriceText(n.m_fPrice1));
        s.Text(CPoint(p2.x + 2, p2.y - 14), PriceText(n.m_fPrice2));
      }
      break;
    case ESDTLineEx: s.RayOf(p1, p2, true); break;
    case ESDTChannel: {  // the line, its parallel through the third anchor, the middle dotted
      s.RayOf(p1, p2, false);
      // The offset is taken in pixels, so the lines are parallel on the screen.
      const CPoint d = p2 - p1;
      s.RayOf(p3, p3 + d, false);
      const CPoint mid((p1.x + p3.x) / 2, (p1.y + p3.y) / 2);
      s.RayOf(mid, mid + d, false, true);
      break;
    }
    case ESDTPriceChannelSym: {  // two parallel lines across the chart
      s.RayOf(p1, p2, true);
      const CPoint d = p2 - p1;
      s.RayOf(p3, p3 + d, true);
      break;
    }
    case ESDTArc: BuildArc(s); break;
    case ESDTGoldSection: BuildGoldSection(s); break;
    case ESDTPercent: BuildPercent(s); break;
    case ESDTWave:
      s.Line(p1, p2);
      s.Line(p2, p3);
      break;
    case ESDTRect: out.push_back({T_Shape::ERect, p1, p2, CString(), false}); break;
    case ESDTRectRegress:
    case ESDTLineRegressEx:
    case ESDTLineRegress: BuildRegress(s); break;
    case ESDTCycle: BuildCycle(s); break;
    case ESDTFibonacci: BuildFibonacci(s); break;
    case ESDTSpeedResist:
      // Rays through one third, two thirds and the whole of the rise at the second anchor's
      // column: for a rise of 90 pixels they pass 30, 60 and 90 above p1. The last goes through
      // the anchor itself and is solid.
      for (int k = 1; k <= 3; ++k) s.RayOf(p1, CPoint(p2.x, p1.y + (p2.y - p1.y) * k / 3), false, k < 3);
      break;
    case ESDTGann: BuildGann(s); break;
    // The angle is measured in pixels, so it stays at 45 degrees whatever the scale of prices and
    // bars.
    case ESDTUp45: s.RayOf(p1, CPoint(p1.x + 10, p1.y - 10), false); break;
    case ESDTDown45: s.RayOf(p1, CPoint(p1.x + 10, p1.y + 10), false); break;
    case ESDTVertical: s.VLineAt(p1.x); break;
    case ESDTHorizontal:
      s.Line(CPoint(r.left, p1.y), CPoint(r.right - 1, p1.y));
      s.Text(CPoint(r.left + 2, p1.y - 14), PriceText(n.m_fPrice1));
      break;
    case ESDTRiseMark: out.push_back({T_Shape::EArrowUp, p1, p1, CString(), false}); break;
    case ESDTFallMark: out.push_back({T_Shape::EArrowDown, p1, p1, CString(), false}); break;
    case ESDTText: s.Text(p1, n.m_StrText.IsEmpty() ? CString(u"文字注释") : n.m_StrText); break;
    case ESDTHigh:
    case ESDTLow:
    case ESDTOpen:
    case ESDTClose: return BuildPriceMark(s);
    default: return false;
  }
  return true;
}

int DistanceToSegment(CPoint p, CPoint a, CPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  // t is the foot of the perpendicular as a share of the segment, clamped so that points past an
  // end measure to that end: for (0, 0) to (10, 0), the point (13, 4) has t = 1.3, cut to 1, and
  // distance 5. A segment of no length counts as a point.
  double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return int(std::lround(std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy))));
}

}  // namespace

// Decides which anchors are placed, hit, shown as handles and moved. A type not listed counts as
// having two, so a new one with one or three anchors needs its case here.
int CSelfDrawCurve::AnchorCount(int iType) {
  switch (iType) {
    case ESDTChannel:
    case ESDTPriceChannelSym:
    case ESDTWave: return 3;
    case ESDTFibonacci:
    case ESDTUp45:
    case ESDTDown45:
    case ESDTVertical:
    case ESDTHorizontal:
    case ESDTRiseMark:
    case ESDTFallMark:
    case ESDTText:
    case ESDTHigh:
    case ESDTLow:
    case ESDTOpen:
    case ESDTClose: return 1;
    default: return 2;
  }
}

CString CSelfDrawCurve::TypeName(int iType) {
  // Indexed by the type's value, so the order must follow the enumeration. A type added without a
  // name would leave a null pointer at the end of the table.
  static const char16_t* const kNames[ESDTCount] = {
      u"线段", u"直线", u"价格通道线", u"平行直线", u"圆弧线", u"黄金分割线", u"百分比线", u"波段线", u"矩形",
      u"矩形回归带", u"延长线型回归带", u"线型回归带", u"周期线", u"费波拉契线", u"阻速线", u"江恩角度线",
      u"45°向上", u"45°向下", u"竖线", u"水平线", u"涨标记", u"跌标记", u"文字注释", u"最高价", u"最低价",
      u"开盘价", u"收盘价"};
  return iType >= 0 && iType < ESDTCount ? CString(kNames[iType]) : CString(u"自画线");
}

// i counts from 1 and is limited to the anchors the type uses.
bool CSelfDrawCurve::GetAnchorPoint(int i, CPoint& pt) const {
  if (!m_pRegion || i < 1 || i > AnchorCount(m_Node.m_eType)) return false;
  const CMapper m(m_pRegion);
  if (!m.Valid()) return false;
  return i == 1   ? m.Point(m_Node.m_iTime1, m_Node.m_fPrice1, pt)
         : i == 2 ? m.Point(m_Node.m_iTime2, m_Node.m_fPrice2, pt)
                  : m.Point(m_Node.m_iTime3, m_Node.m_fPrice3, pt);
}

bool CSelfDrawCurve::SetAnchorFromPoint(int i, CPoint pt) {
  // Takes anchors 1 to 3 whatever the type, where GetAnchorPoint stops at the type's own count.
  if (!m_pRegion || i < 1 || i > 3) return false;
  const CMapper m(m_pRegion);
  float price = 0.f;
  if (!m.Valid() || !m.Price(pt.y, price)) return false;
  // The time snaps to a whole bar position, also beyond either end of the axis, while the price
  // follows the pixel row. The node is changed only after both conversions have worked.
  const uint32_t t = m.TimeOfPos(m.PosOfX(pt.x));
  (i == 1 ? m_Node.m_iTime1 : i == 2 ? m_Node.m_iTime2 : m_Node.m_iTime3) = t;
  (i == 1 ? m_Node.m_fPrice1 : i == 2 ? m_Node.m_fPrice2 : m_Node.m_fPrice3) = price;
  m_Node.m_bChanged = 1;
  return true;
}

// Returns the hit and also keeps it in m_iHitTest, which is reset first so that no earlier hit
// survives a miss.
int CSelfDrawCurve::HitTest(CPoint pt) {
  m_iHitTest = EHTNone;
  if (!m_pRegion) return m_iHitTest;
  const int anchors = AnchorCount(m_Node.m_eType);
  static const int kAnchorHits[] = {EHTPoint1, EHTPoint2, EHTPoint3};
  // Anchors come before the body, since they lie on or near the shapes and could otherwise not be
  // grabbed by themselves.
  for (int i = 1; i <= anchors; ++i) {
    CPoint a;
    if (GetAnchorPoint(i, a) && std::abs(a.x - pt.x) <= kHitTolerance && std::abs(a.y - pt.y) <= kHitTolerance)
      return m_iHitTest = kAnchorHits[i - 1];
  }
  std::vector<T_Shape> shapes;
  if (!BuildShapes(*m_pRegion, m_Node, shapes)) return m_iHitTest;
  for (const T_Shape& s : shapes) {
    bool hit = false;
    switch (s.eKind) {
      case T_Shape::ELine: hit = DistanceToSegment(pt, s.a, s.b) <= kHitTolerance; break;
      case T_Shape::ERect: {
        const CPoint c[4] = {s.a, CPoint(s.b.x, s.a.y), s.b, CPoint(s.a.x, s.b.y)};
        // Measures to the four sides in turn, so a point well inside the rectangle is not a hit.
        for (int k = 0; k < 4 && !hit; ++k) hit = DistanceToSegment(pt, c[k], c[(k + 1) % 4]) <= kHitTolerance;
        break;
      }
      // Uses the same estimated box as the label placement, not the measured width of the text.
      case T_Shape::EText: hit = TextBox(s.a, s.StrText).PtInRect(pt) != FALSE; break;
      case T_Shape::EArrowUp:
      case T_Shape::EArrowDown: hit = std::abs(pt.x - s.a.x) <= 6 && std::abs(pt.y - s.a.y) <= 12; break;
    }
    if (hit) return m_iHitTest = EHTBody;
  }
  return m_iHitTest;
}

// Start is the drawing as it was at From, and the caller must keep it as a separate copy: a body
// drag works out each position from Start, so rounding does not add up over many moves. An anchor
// drag uses only To. On false the node is unchanged.
bool CSelfDrawCurve::DragTo(const CSelfDrawNode& Start, int iHit, CPoint From, CPoint To) {
  if (!m_pRegion) return false;
  if (iHit == EHTPoint1 || iHit == EHTPoint2 || iHit == EHTPoint3)
    return SetAnchorFromPoint(iHit == EHTPoint1 ? 1 : iHit == EHTPoint2 ? 2 : 3, To);
  if (iHit != EHTBody) return false;
  const CMapper m(m_pRegion);
  float pFrom = 0.f, pTo = 0.f;
  if (!m.Valid() || !m.Price(From.y, pFrom) || !m.Price(To.y, pTo)) return false;
  const int dn = m.PosOfX(To.x) - m.PosOfX(From.x);
  // The anchors share one difference in price and one in bars.
  const float dp = pTo - pFrom;
  // Rounds to the nearest bar before moving, so a time between bars snaps: position 3.4 moved by 2
  // lands on bar 5.
  auto shift = [&](uint32_t t) { return m.TimeOfPos(int(std::lround(m.PosOfTime(t))) + dn); };
  m_Node = Start;
  m_Node.m_iTime1 = shift(Start.m_iTime1);
  m_Node.m_fPrice1 = Start.m_fPrice1 + dp;
  // Times and prices of anchors the type does not use stay as they are in Start.
  if (AnchorCount(Start.m_eType) >= 2) {
    m_Node.m_iTime2 = shift(Start.m_iTime2);
    m_Node.m_fPrice2 = Start.m_fPrice2 + dp;
  }
  if (AnchorCount(Start.m_eType) >= 3) {
    m_Node.m_iTime3 = shift(Start.m_iTime3);
    m_Node.m_fPrice3 = Start.m_fPrice3 + dp;
  }
  m_Node.m_bChanged = 1;
  return true;
}

void CSelfDrawCurve::Draw(CDC* pDC, bool bSelected) {
  if (!pDC || !m_pRegion) return;
  std::vector<T_Shape> shapes;
  if (!BuildShapes(*m_pRegion, m_Node, shapes)) return;
  const COLORREF clr = m_Node.m_sClrDefault;
  const int thick = std::clamp(int(m_Node.m_siLineThick), 1, 3);
  // GDI draws the dotted style only with a pen one pixel wide, so the stored thickness is ignored
  // for it.
  CPen solid(m_Node.m_siLineStyle == 1 ? PS_DOT : PS_SOLID, m_Node.m_siLineStyle == 1 ? 1 : thick, clr);
  CPen dot(PS_DOT, 1, clr);
  CPen* old = pDC->SelectObject(&solid);
  // Keeps the gaps of dotted lines and the ground of texts from being filled with the background
  // colour.
  const int bk = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldText = pDC->SetTextColor(clr);
  CBrush fill(clr);
  for (const T_Shape& s : shapes) {
    switch (s.eKind) {
      case T_Shape::ELine:
        pDC->SelectObject(s.bDot ? &dot : &solid);
        pDC->MoveTo(s.a);
        pDC->LineTo(s.b);
        break;
      case T_Shape::ERect: {
        pDC->SelectObject(&solid);
        const CPoint c[5] = {s.a, CPoint(s.b.x, s.a.y), s.b, CPoint(s.a.x, s.b.y), s.a};
        pDC->Polyline(c, 5);
        break;
      }
      case T_Shape::EText: pDC->TextOut(s.a.x, s.a.y, s.StrText); break;
      case T_Shape::EArrowUp:
      case T_Shape::EArrowDown: {
        const int d = s.eKind == T_Shape::EArrowUp ? 1 : -1;
        const CPoint tri[3] = {s.a, CPoint(s.a.x - 6, s.a.y + d * 7), CPoint(s.a.x + 6, s.a.y + d * 7)};
        CBrush* oldBrush = pDC->SelectObject(&fill);
        pDC->SelectObject(&solid);
        pDC->Polygon(tri, 3);
        pDC->SelectObject(oldBrush);
        // The stem joins the base of the triangle on the side away from the tip. For a tip at row
        // 100, up takes rows 107 to 113 and down rows 86 to 92.
        pDC->FillSolidRect(s.a.x - 2, d > 0 ? s.a.y + 7 : s.a.y - 14, 5, 7, clr);
        break;
      }
    }
  }
  if (bSelected) {
    for (int i = 1; i <= AnchorCount(m_Node.m_eType); ++i) {
      CPoint a;
      // A 7 by 7 square centred on the anchor; an anchor the region cannot place gets none.
      if (GetAnchorPoint(i, a)) pDC->FillSolidRect(a.x - 3, a.y - 3, 7, 7, clr);
    }
  }
  pDC->SetTextColor(oldText);
  pDC->SetBkMode(bk);
  // The former pen goes back while solid and dot still exist, as a GDI pen must not be deleted
  // while it is selected in a device context.
  pDC->SelectObject(old);
}

// Number of extension levels drawn, clamped as in BuildGoldSection; 0 for the other types.
int CSelfDrawCurve::GetGoldenLevelShown() const {
  return m_Node.m_eType == ESDTGoldSection ? std::clamp(int(m_Node.m_iExtend), 0, 3) : 0;
}

// Gives the price of extension 1 to 3 whether or not it is drawn; GetGoldenLevelShown tells which
// are. With the earlier anchor at 10 and the later at 20, level 1 is 20 - 10 * 1.618 = 3.82. On
// false fPrice is left as it was.
bool CSelfDrawCurve::GetGoldenLevelPrice(int iLevel, float& fPrice) const {
  if (m_Node.m_eType != ESDTGoldSection || iLevel < 1 || iLevel > 3) return false;
  const bool firstLater = !(m_Node.m_iTime1 < m_Node.m_iTime2);
  const double base = firstLater ? m_Node.m_fPrice1 : m_Node.m_fPrice2;
  const double other = firstLater ? m_Node.m_fPrice2 : m_Node.m_fPrice1;
  fPrice = float(base + (other - base) * kGoldenExt[iLevel - 1]);
  return true;
}
