#include "CrashDump.h"

#define UNW_LOCAL_ONLY
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include <libunwind.h>

namespace {
char g_folder[1024];
long g_utcOffset = 0;  // seconds east of UTC, taken when the handler is installed
std::atomic<int> g_entered{0};
char g_altStack[64 * 1024];

// ---- signal-safe text ----
struct Buf {
  char data[512];
  size_t len = 0;
  void Str(const char* s) {
    while (*s && len < sizeof data) data[len++] = *s++;
  }
  void Dec(long long v, int width = 0) {
    char tmp[24];
    int n = 0;
    bool neg = v < 0;
    unsigned long long u = neg ? -static_cast<unsigned long long>(v) : v;
    do {
      tmp[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u && n < 23);
    while (n < width && n < 23) tmp[n++] = '0';
    if (neg) Str("-");
    while (n > 0 && len < sizeof data) data[len++] = tmp[--n];
  }
  void Hex(unsigned long long v) {
    Str("0x");
    char tmp[17];
    int n = 0;
    do {
      tmp[n++] = "0123456789abcdef"[v & 15];
      v >>= 4;
    } while (v && n < 16);
    while (n > 0 && len < sizeof data) data[len++] = tmp[--n];
  }
};

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// Days since 1970-01-01 to a civil date.
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long yy = yoe + era * 400;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

void Handler(int sig, siginfo_t* info, void*) {
  if (g_entered.exchange(1) == 0) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    long long local = static_cast<long long>(ts.tv_sec) + g_utcOffset;
    long long days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    long long secs = local - days * 86400;
    int y, mo, d;
    CivilFromDays(days, y, mo, d);
    Buf name;
    name.Str(g_folder);
    name.Dec(y, 4), name.Str("-"), name.Dec(mo, 2), name.Str("-"), name.Dec(d, 2), name.Str("-");
    name.Dec(secs / 3600, 2), name.Str("-"), name.Dec(secs / 60 % 60, 2), name.Str("-"), name.Dec(secs % 60, 2);
    name.Str("-"), name.Dec(ts.tv_nsec / 1000000, 2), name.Str("-"), name.Dec((ts.tv_nsec / 1000) % 100, 2);
    name.Str(".dmp");
    name.data[name.len < sizeof name.data ? name.len : sizeof name.data - 1] = 0;
    int fd = ::open(name.data, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      Buf head;
      head.Str("quoteterm crash\nsignal "), head.Dec(sig), head.Str(" "), head.Str(SignalName(sig));
      head.Str("\naddress "), head.Hex(reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr));
      head.Str("\nthread "), head.Dec(static_cast<long long>(::syscall(SYS_gettid))), head.Str("\nstack\n");
      WriteAll(fd, head.data, head.len);
      unw_context_t ctx;
      unw_cursor_t cursor;
      if (unw_getcontext(&ctx) == 0 && unw_init_local(&cursor, &ctx) == 0) {
        for (int i = 0; i < 128 && unw_step(&cursor) > 0; ++i) {
          unw_word_t ip = 0;
          unw_get_reg(&cursor, UNW_REG_IP, &ip);
          Buf line;
          line.Str("  "), line.Hex(ip), line.Str("\n");
          WriteAll(fd, line.data, line.len);
        }
      }
      // the module map, so the addresses can be resolved later
      const char kMaps[] = "maps\n";
      WriteAll(fd, kMaps, sizeof kMaps - 1);
      int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
      if (maps >= 0) {
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(maps, chunk, sizeof chunk)) > 0) WriteAll(fd, chunk, static_cast<size_t>(n));
        ::close(maps);
      }
      ::close(fd);
      // where it went, for whoever reads the program's error output
      Buf note;
      note.Str("quoteterm: "), note.Str(SignalName(sig)), note.Str(", crash report written to ");
      WriteAll(2, note.data, note.len);
      WriteAll(2, name.data, std::strlen(name.data));
      WriteAll(2, "\n", 1);
    } else {
      Buf note;
      note.Str("quoteterm: "), note.Str(SignalName(sig)), note.Str(", the crash report could not be written to ");
      WriteAll(2, note.data, note.len);
      WriteAll(2, g_folder, std::strlen(g_folder));
      WriteAll(2, "\n", 1);
    }
  }
  // the system's own handling follows
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}
}  // namespace

std::string MakeDumpFileName(int y, int mo, int d, int h, int mi, int s, int ms, int r) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d-%02d-%02d-%02d-%02d-%02d.dmp", y, mo, d, h, mi, s, ms, r % 100);
  return buf;
}

void InstallCrashDumpHandler(const std::string& StrFolder) {
  std::string folder = StrFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // a whole path, so the note on a crash names the file wherever the reader stands
  if (folder.empty() || folder[0] != '/') {
    char cwd[768];
    if (::getcwd(cwd, sizeof cwd)) folder = std::string(cwd) + "/" + folder;
  }
  std::strncpy(g_folder, folder.c_str(), sizeof g_folder - 1);
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  g_utcOffset = local.tm_gmtoff;
  stack_t alt{};
  alt.ss_sp = g_altStack;
  alt.ss_size = sizeof g_altStack;
  sigaltstack(&alt, nullptr);
  struct sigaction sa {};
  sa.sa_sigaction = Handler;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &sa, nullptr);
  // the first unwind loads what libunwind needs, outside any signal
  unw_context_t ctx;
  unw_cursor_t cursor;
  if (unw_getcontext(&ctx) == 0 && unw_init_local(&cursor, &ctx) == 0) unw_step(&cursor);
}
