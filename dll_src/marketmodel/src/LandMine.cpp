/*
 * Resets and compares titles and contents field by field; a title also clears and compares the
 * content it holds. Texts are compared without regard to case, so two that differ in letter case
 * alone count as equal.
 */
#include "LandMine.h"

void CLandMineContent::Clear() {
  m_iInfoIndex = 0;
  m_iConLen = 0;
  m_StrContent.Empty();
  m_StrCRC32.Empty();
  m_StrUpdateTime.Empty();
}

bool CLandMineContent::operator==(const CLandMineContent& o) const {
  return m_iInfoIndex == o.m_iInfoIndex && m_iConLen == o.m_iConLen && m_StrContent.CompareNoCase(o.m_StrContent) == 0 &&
         m_StrCRC32.CompareNoCase(o.m_StrCRC32) == 0 && m_StrUpdateTime.CompareNoCase(o.m_StrUpdateTime) == 0;
}

void CLandMineTitle::Clear() {
  m_iInfoIndex = 0;
  m_iConLen = 0;
  m_StrContent.Empty();
  m_StrCRC32.Empty();
  m_StrUpdateTime.Empty();
  m_Content.Clear();
}

bool CLandMineTitle::operator==(const CLandMineTitle& o) const {
  return m_iInfoIndex == o.m_iInfoIndex && m_iConLen == o.m_iConLen && m_StrContent.CompareNoCase(o.m_StrContent) == 0 &&
         m_StrCRC32.CompareNoCase(o.m_StrCRC32) == 0 && m_StrUpdateTime.CompareNoCase(o.m_StrUpdateTime) == 0 &&
         m_Content == o.m_Content;
}
