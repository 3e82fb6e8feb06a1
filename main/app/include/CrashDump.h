// Crash dumps: a fatal signal writes one file under "dump" named
// "%04d-%02d-%02d-%02d-%02d-%02d-%02d-%02d.dmp" (local time, milliseconds, a
// number 0..99), owner-only, holding the signal, the faulting address, the
// crashing thread and its stack (libunwind) and the module map; then the
// signal's default handling ends the process. The writer is signal-safe.
#pragma once

#include <string>

// Installs the handler; dump files go to the folder (relative names rest on
// the current directory, which start-up has made the program folder).
void InstallCrashDumpHandler(const std::string& StrFolder);
// The file name for a moment (tests and the handler share it).
std::string MakeDumpFileName(int iYear, int iMonth, int iDay, int iHour, int iMinute, int iSecond, int iMs,
                             int iRandom);
