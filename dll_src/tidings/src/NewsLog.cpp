#include "NewsLog.h"

#include <atomic>
#include <cstdarg>

#include "TraceLog.h"

namespace {

void TraceSink(const CString& line) { CTraceLog::DllLog(u"%s", line.GetString()); }

std::atomic<NewsLogSink> g_sink{&TraceSink};

}  // namespace

NewsLogSink SetNewsLogSink(NewsLogSink sink) { return g_sink.exchange(sink ? sink : &TraceSink); }

void NewsLog(const char16_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  CString line;
  line.FormatV(format, ap);
  va_end(ap);
  if (line.GetLength() > 1024) line = line.Left(1024);
  g_sink.load()(line);
}
