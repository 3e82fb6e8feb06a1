// Diagnostic lines of the news engine. They go to the process's trace output;
// tests may install a sink of their own. No line carries a request summary.
#pragma once

#include "afxbase.h"

using NewsLogSink = void (*)(const CString& line);
// Replaces the sink; null restores the trace output. Returns the previous one.
NewsLogSink SetNewsLogSink(NewsLogSink sink);
void NewsLog(const char16_t* format, ...);
