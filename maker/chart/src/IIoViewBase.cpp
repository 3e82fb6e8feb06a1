#include "IIoViewBase.h"

#include <cstring>

namespace {

bool SameFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision &&
         std::memcmp(a.lfFaceName, b.lfFaceName, sizeof a.lfFaceName) == 0;
}

}  // namespace

COLORREF ChartDefaultColor(int iIndex) {
  static const COLORREF kGuides[ECCGuideLineCount] = {
      RGB(255, 255, 255), RGB(255, 255, 0),   RGB(255, 0, 255),   RGB(0, 255, 0),    RGB(0, 192, 255), RGB(255, 128, 0),
      RGB(128, 128, 255), RGB(255, 128, 192), RGB(128, 255, 128), RGB(0, 128, 255),  RGB(192, 192, 0), RGB(255, 64, 64),
      RGB(64, 224, 208),  RGB(200, 160, 255), RGB(160, 160, 160), RGB(255, 200, 120)};
  switch (iIndex) {
    case ECCBackground: return RGB(0, 0, 0);
    case ECCText: return RGB(192, 192, 192);
    case ECCAxisLine: return RGB(160, 0, 0);
    case ECCKLineRise: return RGB(255, 60, 57);
    case ECCKLineKeep: return RGB(220, 220, 220);
    case ECCKLineFall: return RGB(84, 255, 255);
    case ECCRise: return RGB(255, 60, 57);
    case ECCKeep: return RGB(220, 220, 220);
    case ECCFall: return RGB(0, 230, 0);
    case ECCVolume: return RGB(255, 255, 0);
    case ECCAveragePrice: return RGB(255, 255, 0);
    case ECCCrossCursor: return RGB(200, 200, 200);
    default: break;
  }
  if (iIndex >= ECCGuideLine1 && iIndex < ECCGuideLine1 + ECCGuideLineCount) return kGuides[iIndex - ECCGuideLine1];
  return RGB(192, 192, 192);
}

IIoViewBase::IIoViewBase() {
  std::memset(m_aIoViewFont, 0, sizeof m_aIoViewFont);
  for (int i = 0; i < IOVIEW_COLOR_COUNT; ++i) m_aIoViewColor[i] = ChartDefaultColor(i);
  static const int kHeights[IOVIEW_FONT_COUNT] = {-12, -12, -14, -12};
  for (int i = 0; i < IOVIEW_FONT_COUNT; ++i) {
    m_aIoViewFont[i].lfHeight = kHeights[i];
    m_aIoViewFont[i].lfWeight = FW_NORMAL;
    m_aIoViewFont[i].lfCharSet = GB2312_CHARSET;
    const char16_t face[] = u"宋体";
    std::memcpy(m_aIoViewFont[i].lfFaceName, face, sizeof face);
  }
  std::memset(m_aFontObjectsMade, 0, sizeof m_aFontObjectsMade);
  m_clrIoViewExtra = m_aIoViewColor[0];
}

IIoViewBase::~IIoViewBase() {
  for (CFont*& f : m_apFontObjects) {
    delete f;
    f = nullptr;
  }
}

COLORREF IIoViewBase::GetIoViewColor(int iIndex) {
  return iIndex >= 0 && iIndex < IOVIEW_COLOR_COUNT ? m_aIoViewColor[iIndex] : m_aIoViewColor[0];
}

const LOGFONT* IIoViewBase::GetIoViewFont(int iIndex) {
  return &m_aIoViewFont[iIndex >= 0 && iIndex < IOVIEW_FONT_COUNT ? iIndex : 0];
}

CFont* IIoViewBase::GetIoViewFontObject(int iIndex) {
  const int i = iIndex >= 0 && iIndex < IOVIEW_FONT_COUNT ? iIndex : 0;
  CFont*& f = m_apFontObjects[i];
  if (f && SameFont(m_aFontObjectsMade[i], m_aIoViewFont[i])) return f;
  delete f;
  f = new CFont;
  if (!f->CreateFontIndirect(&m_aIoViewFont[i])) {
    delete f;
    f = nullptr;
    return nullptr;
  }
  m_aFontObjectsMade[i] = m_aIoViewFont[i];
  return f;
}
