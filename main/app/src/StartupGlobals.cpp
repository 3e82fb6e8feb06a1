/*
 * Defines start-up globals: ticker slots that all begin alike, a help library entry and a font
 * factory.
 */
#include "StartupGlobals.h"

namespace {
T_StatusTickerSlot Slot() { return {u"上证指数", 2002, u"00001", 0, 0}; }
}  // namespace

// clang-format off
T_StatusTickerSlot g_aStatusTickerSlots[KStatusTickerSlotCount] = {
  Slot(), Slot(), Slot(), Slot(), Slot(), Slot(), Slot(), Slot(),
  Slot(), Slot(), Slot(), Slot(), Slot(), Slot(), Slot(), Slot(),
};
// clang-format on

void T_HtmlHelpEntry::Load() {
  m_hLibrary = nullptr;
  m_pfnHtmlHelp = nullptr;
  if (m_StrLibrary.IsEmpty()) return;
  m_hLibrary = LoadLibraryW(m_StrLibrary.GetString());
  if (m_hLibrary == nullptr) return;
  m_pfnHtmlHelp = reinterpret_cast<PFN_HtmlHelpW>(GetProcAddress(m_hLibrary, "HtmlHelpW"));
  if (m_pfnHtmlHelp == nullptr) {
    // Without the function the library is released again, so both members are set or both are
    // null.
    FreeLibrary(m_hLibrary);
    m_hLibrary = nullptr;
  }
}

T_HtmlHelpEntry g_HtmlHelp;
CFontFactory g_TermFontFactory;
