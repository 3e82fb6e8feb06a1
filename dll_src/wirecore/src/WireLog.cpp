/*
 * Cuts each log line to 1024 characters and hands it to a replaceable sink, if one is set, and to
 * the trace log where the build has it.
 */
#include "WireLog.h"

#include <atomic>

#if __has_include("TraceLog.h")
#include "TraceLog.h"
#define WIRECORE_HAS_TRACELOG 1
#endif

namespace wirelog {
namespace {
std::atomic<Sink> g_sink{nullptr};
}

Sink SetSink(Sink sink) { return g_sink.exchange(sink); }

void Write(const CString& text) {
  CString line = text.GetLength() > 1024 ? text.Left(1024) : text;
  // The sink is loaded once, so a SetSink(nullptr) on another thread cannot clear it between the
  // test and the call.
  if (Sink s = g_sink.load()) s(line);
#ifdef WIRECORE_HAS_TRACELOG
  CTraceLog::DllLog(u"%s", line);
#endif
}

}  // namespace wirelog
