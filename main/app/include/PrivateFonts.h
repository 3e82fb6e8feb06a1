// The private-font loader as the start-up sees it: the log-in library
// registers its handler; the application starts it once before the main
// window is made and stops it in its exit step. Without a handler both do
// nothing.
#pragma once

typedef void (*PFN_PrivateFonts)(bool bStart);
void SetPrivateFontsHandler(PFN_PrivateFonts pfn);
void StartPrivateFonts();
void StopPrivateFonts();
