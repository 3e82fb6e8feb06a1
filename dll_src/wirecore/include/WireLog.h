// Diagnostic lines of the quote engine: at most 1024 characters, handed to the
// process's trace output. Lines carry ids, names, addresses, ports, times,
// lengths, packet types and serials only, never a password or the summary of
// a request. Tests may install a sink of their own.
#pragma once

#include "afxbase.h"

namespace wirelog {

using Sink = void (*)(const CString& line);
// Replaces the sink (null: the trace output only); returns the previous one.
Sink SetSink(Sink sink);
void Write(const CString& line);

template <class... A>
void Log(const WCHAR* format, const A&... args) {
  CString line;
  line.Format(format, args...);
  Write(line);
}

}  // namespace wirelog
