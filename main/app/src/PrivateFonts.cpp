/*
 * Passes start and stop requests to one registered handler, if any.
 */
#include "PrivateFonts.h"

namespace {
PFN_PrivateFonts s_pfn = nullptr;
}

void SetPrivateFontsHandler(PFN_PrivateFonts pfn) { s_pfn = pfn; }
void StartPrivateFonts() {
  if (s_pfn) s_pfn(true);
}
void StopPrivateFonts() {
  if (s_pfn) s_pfn(false);
}
