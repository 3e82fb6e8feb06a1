// User drawings read back from workspace XML: any element either gives a node
// within its ranges or leaves the node as it was, and a node read is written,
// read and written again as the same text; a region's drawings text gives at
// most the limit of drawings, each within its ranges.
#include "FuzzReach.h"
#include "SelfDrawCurve.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <vector>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  TiXmlDocument doc;
  doc.Parse(text.c_str());
  for (const TiXmlElement* e = doc.RootElement(); e; e = e->NextSiblingElement()) {
    CSelfDrawNode node;
    if (!node._FromXml(e)) {
      if (node.m_eType != ESDTLine || node.m_iTime1 != 0) std::abort();
      continue;
    }
    FuzzReached();
    if (node.m_eType < 0 || node.m_eType >= ESDTCount) std::abort();
    if (node.m_siLineThick < 1 || node.m_siLineThick > 3 || node.m_siLineStyle < 0 || node.m_siLineStyle > 1)
      std::abort();
    for (float p : {node.m_fPrice1, node.m_fPrice2, node.m_fPrice3})
      if (!std::isfinite(p) || std::fabs(p) > CSelfDrawNode::kMaxPrice) std::abort();
    if (node.m_StrText.GetLength() > CSelfDrawNode::kMaxTextLength || node.m_iExtend < 0 || node.m_iExtend > 3)
      std::abort();
    TiXmlElement out("SelfDraw");
    node._ToXml(&out);
    CSelfDrawNode back;
    if (!back._FromXml(&out) || back.m_eType != node.m_eType || back.m_iTime1 != node.m_iTime1) std::abort();
    // what was read is written, read and written again as the same text
    TiXmlElement again("SelfDraw");
    back._ToXml(&again);
    TiXmlPrinter first, second;
    out.Accept(&first);
    again.Accept(&second);
    if (std::string(first.CStr()) != second.CStr()) std::abort();
  }
  // a whole element's drawings: never more than the limit
  std::vector<CSelfDrawNode> nodes;
  if (const TiXmlElement* root = doc.RootElement()) ReadSelfDrawNodes(root, nodes);
  if (nodes.size() > CHART_SELFDRAW_MAX_NODES) std::abort();
  // the same bytes as a region's drawings text, through the bounded reader
  std::vector<CSelfDrawNode> fromText;
  if (!ReadSelfDrawXmlString(qtstr::FromUtf8(text.c_str()), fromText) && !fromText.empty()) std::abort();
  if (fromText.size() > CHART_SELFDRAW_MAX_NODES) std::abort();
  for (const CSelfDrawNode& n : fromText)
    if (n.m_eType < 0 || n.m_eType >= ESDTCount || !std::isfinite(n.m_fPrice1)) std::abort();
  return 0;
}
