#include "IIoViewBase.h"

#include <cstring>

namespace {

bool SameFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision &&
         std::memcmp(a.lfFaceName, b.lfFaceName, sizeof a.lfFaceName) == 0;
}

}  // namespace

IIoViewBase::IIoViewBase() {
  std::memset(m_aIoViewFont, 0, sizeof m_aIoViewFont);
  std::memset(m_aIoViewColor, 0, sizeof m_aIoViewColor);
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
