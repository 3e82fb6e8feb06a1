#include "FormulaEngine.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <map>
#include <string>
#include <unordered_map>

#include <sys/mman.h>
#include <unistd.h>

#include "CustomStudiesBinding.h"
#include "Merch.h"

namespace {

constexpr float kEmpty = KIndexValueEmpty;
constexpr float kNone = KIndexValueNone;

inline bool Bad(float x) { return x == kEmpty; }
inline bool True(float x) { return !Bad(x) && x != 0.f; }
// A computed value as a float: out of range or not a number is empty.
inline float Val(double d) { return std::fabs(d) < static_cast<double>(FLT_MAX) ? static_cast<float>(d) : kEmpty; }
// A count argument (N of MA, REF...): negative for an empty one.
inline int Count(float f) {
  if (Bad(f) || !(f > -2.1e9f && f < 2.1e9f)) return -1;
  return static_cast<int>(std::floor(static_cast<double>(f) + 1e-4));
}

struct Arg {
  const float* p = nullptr;
  size_t stride = 1;  // 0 for a constant
  float at(int i) const { return p[static_cast<size_t>(i) * stride]; }
  bool constant() const { return stride == 0; }
};

// The values of one series: an array of plain numbers whose large buffers
// are pages of their own, so that growing one moves its pages (mremap)
// instead of copying it: a push that finds no room stalls for no copy.
// New values of resize are zero, as a vector's.
template <class T>
class Series {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  Series() = default;
  Series(const Series&) = delete;
  Series& operator=(const Series&) = delete;
  Series(Series&& o) noexcept { Take(o); }
  Series& operator=(Series&& o) noexcept {
    if (this != &o) Free(), Take(o);
    return *this;
  }
  ~Series() { Free(); }

  T* data() { return p_; }
  const T* data() const { return p_; }
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  size_t capacity() const { return cap_; }
  T& operator[](size_t i) { return p_[i]; }
  const T& operator[](size_t i) const { return p_[i]; }
  T* begin() { return p_; }
  T* end() { return p_ + n_; }
  void reserve(size_t n) {
    if (n > cap_) Grow(n);
  }
  void resize(size_t n, const T& v = T{}) {
    Room(n);
    std::fill(p_ + std::min(n_, n), p_ + n, v);
    n_ = n;
  }
  void assign(size_t n, const T& v) {
    Room(n);
    std::fill(p_, p_ + n, v);
    n_ = n;
  }

 private:
  static constexpr size_t kPagedBytes = size_t(2) << 20;  // from here on, pages of its own
  static size_t Pages(size_t bytes) {
    static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
  }
  void Room(size_t n) {
    if (n > cap_) Grow(std::max(n, cap_ + cap_ / 2));
  }
  void Grow(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes >= kPagedBytes) {
      // paged buffers start at different places of their first page, as a
      // heap's do: series at the same place of a page would evict each other
      if (!paged_) off_ = (NextPlace() % 61) * 64;
      const size_t want = Pages(bytes + off_);
      void* q = paged_ ? ::mremap(Base(), Pages(cap_ * sizeof(T) + off_), want, MREMAP_MAYMOVE)
                       : ::mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (q == MAP_FAILED) throw std::bad_alloc();
      ::madvise(q, want, MADV_HUGEPAGE);  // long series: fewer pages to look up
      T* to = reinterpret_cast<T*>(static_cast<char*>(q) + off_);
      if (!paged_) {
        if (n_) std::memcpy(to, p_, n_ * sizeof(T));
        std::free(p_);
      }
      paged_ = true;
      p_ = to;
      cap_ = (want - off_) / sizeof(T);
      return;
    }
    void* q = std::realloc(p_, bytes);  // (smaller than a paged buffer: never paged yet)
    if (!q) throw std::bad_alloc();
    p_ = static_cast<T*>(q);
    cap_ = n;
  }
  static size_t NextPlace() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
  }
  void* Base() const { return reinterpret_cast<char*>(p_) - off_; }
  void Free() {
    if (paged_)
      ::munmap(Base(), Pages(cap_ * sizeof(T) + off_));
    else
      std::free(p_);
    p_ = nullptr, n_ = cap_ = 0, paged_ = false, off_ = 0;
  }
  void Take(Series& o) {
    p_ = o.p_, n_ = o.n_, cap_ = o.cap_, paged_ = o.paged_, off_ = o.off_;
    o.p_ = nullptr, o.n_ = o.cap_ = 0, o.paged_ = false, o.off_ = 0;
  }
  T* p_ = nullptr;
  size_t n_ = 0, cap_ = 0;
  size_t off_ = 0;  // of a paged buffer: where it starts in its pages
  bool paged_ = false;
};

// One instruction's series and the state its function keeps per bar.
struct Slot {
  Series<float> v;
  Series<double> aux[3];
  Series<float> extra[3];  // extra arrays of drawing functions
  bool constant = false;
  bool computed = false;
  bool state = false;    // keeps aux (running totals, SAR)
  int auxCount = 0;      // the aux arrays its function uses
  bool drawing = false;  // keeps extra arrays
};

// Room for bars pushed after a computation: a push that finds none copies
// every array of the formula, so the arrays are given room ahead, for an
// eighth of the bars (4,096 at least).
template <class V>
void Fit(V& v, size_t n) {
  if (v.capacity() < n) v.reserve(n + std::max<size_t>(n / 8, 4096));
}

// Before the room runs out, pushes grow the arrays one a push (each by the
// same room ahead), so no push copies them all at once: an array is grown
// when its room falls below this many bars plus one a formula's array.
constexpr size_t kGrowAhead = 64;

template <class V>
bool GrowEarly(V& v, size_t n, size_t ahead) {
  if (v.capacity() >= n + ahead) return false;
  v.reserve(n + ahead + std::max<size_t>(n / 8, 4096));
  return true;
}

}  // namespace

using Kernel = void (*)(CFormulaEngine::Impl& e, int ins, const Arg* a, int na, Slot& s, int from, int to);

struct CFormulaEngine::Impl {
  const T_FormulaProgram* prog = nullptr;
  std::vector<float> params;
  std::vector<Kernel> kernels;  // per instruction (functions only)
  std::vector<Slot> slots;
  const Kline* bars = nullptr;
  int n = 0;
  CMerch* merch = nullptr;
  MerchExtraInfo extra;
  bool hasExtra = false;
  CIndexDataSource* source = nullptr;
  Kline last{}, beforeLast{};
  std::vector<std::vector<float>> broadcast;  // per output: a constant's value at every bar
  // bars of other merchs and periods, aligned with the formula's bars
  std::map<std::pair<std::u16string, int>, std::vector<Kline>> fetched;

  int Period() const { return hasExtra ? extra.iPeriod : ENTIDay; }
  CIndexDataSource* Source() const { return source ? source : GetActiveIndexDataSource(); }
  // The bars of a merch (code empty: the own merch) at a period, one per own
  // bar: the last bar at or before each own bar's time; time 0 where none.
  const std::vector<Kline>& Aligned(const std::u16string& code, int period);
  void ComputeRange(int ins, int from, int to);
};

namespace {

const Kline& Bar(CFormulaEngine::Impl& e, int i) { return e.bars[i]; }

// ---- data ----
#define BAR_KERNEL(NAME, EXPR)                                                          \
  void NAME(CFormulaEngine::Impl& e, int, const Arg*, int, Slot& s, int from, int to) { \
    float* out = s.v.data();                                                            \
    for (int i = from; i <= to; ++i) {                                                  \
      const Kline& b = Bar(e, i);                                                       \
      (void)b;                                                                          \
      out[i] = (EXPR);                                                                  \
    }                                                                                   \
  }

BAR_KERNEL(KOpen, b.open)
BAR_KERNEL(KHigh, b.high)
BAR_KERNEL(KLow, b.low)
BAR_KERNEL(KClose, b.close)
BAR_KERNEL(KVol, b.vol)
BAR_KERNEL(KAmount, b.amount)
BAR_KERNEL(KHold, b.hold)
BAR_KERNEL(KBuyVol, b.buyvol)
BAR_KERNEL(KSellVol, b.vol - b.buyvol)

// The float field of a bar that a data kernel copies, or -1: a computation
// fills all the fields its formula uses in one pass over the bars.
long BarFieldOffset(Kernel k) {
  const std::pair<Kernel, long> fields[] = {
      {KOpen, offsetof(Kline, open)},     {KHigh, offsetof(Kline, high)}, {KLow, offsetof(Kline, low)},
      {KClose, offsetof(Kline, close)},   {KVol, offsetof(Kline, vol)},   {KAmount, offsetof(Kline, amount)},
      {KHold, offsetof(Kline, hold)},     {KBuyVol, offsetof(Kline, buyvol)}};
  for (const auto& [kernel, offset] : fields)
    if (kernel == k) return offset;
  return -1;
}

// Copies the bars' fields at the offsets into the series, bar by bar, M at a time.
template <size_t M>
void FillBarFieldsOf(const Kline* bars, int n, const std::pair<float*, long>* fields) {
  float* out[M];
  long at[M];
  for (size_t k = 0; k < M; ++k) out[k] = fields[k].first, at[k] = fields[k].second;
  for (int i = 0; i < n; ++i) {
    const char* b = reinterpret_cast<const char*>(bars + i);
    for (size_t k = 0; k < M; ++k) std::memcpy(out[k] + i, b + at[k], sizeof(float));
  }
}

void FillBarFields(const Kline* bars, int n, const std::vector<std::pair<float*, long>>& fields) {
  for (size_t k = 0; k < fields.size();) {
    const size_t left = fields.size() - k;
    const auto* f = fields.data() + k;
    if (left >= 4) FillBarFieldsOf<4>(bars, n, f), k += 4;
    else if (left == 3) FillBarFieldsOf<3>(bars, n, f), k += 3;
    else if (left == 2) FillBarFieldsOf<2>(bars, n, f), k += 2;
    else FillBarFieldsOf<1>(bars, n, f), k += 1;
  }
}
BAR_KERNEL(KDecline, static_cast<float>(b.decline))
BAR_KERNEL(KIsBuyOrder, b.buyvol >= b.vol - b.buyvol ? 1.f : 0.f)
BAR_KERNEL(KIsUp, b.close > b.open ? 1.f : 0.f)
BAR_KERNEL(KIsDown, b.close < b.open ? 1.f : 0.f)
BAR_KERNEL(KIsEqual, b.close == b.open ? 1.f : 0.f)
BAR_KERNEL(KDrawNull, kEmpty)
BAR_KERNEL(KBarPos, static_cast<float>(i + 1))
BAR_KERNEL(KCurrBarsCount, static_cast<float>(e.n - i))
BAR_KERNEL(KTotalBarsCount, static_cast<float>(e.n))
BAR_KERNEL(KIsLastBar, i == e.n - 1 ? 1.f : 0.f)
BAR_KERNEL(KPeriod, static_cast<float>(e.Period()))
BAR_KERNEL(KScreenNum, static_cast<float>(e.hasExtra&& e.extra.lShowNum > 0 ? e.extra.lShowNum : e.n))

// Civil date of a GMT time.
struct Civil {
  int year, month, day, hour, minute, second, weekday;
};
Civil ToCivil(int64_t t) {
  int64_t days = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
  int64_t secs = t - days * 86400;
  Civil c{};
  c.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2));
  c.hour = static_cast<int>(secs / 3600);
  c.minute = static_cast<int>(secs / 60 % 60);
  c.second = static_cast<int>(secs % 60);
  return c;
}

BAR_KERNEL(KYear, static_cast<float>(ToCivil(b.day).year))
BAR_KERNEL(KMonth, static_cast<float>(ToCivil(b.day).month))
BAR_KERNEL(KDay, static_cast<float>(ToCivil(b.day).day))
BAR_KERNEL(KHour, static_cast<float>(ToCivil(b.day).hour))
BAR_KERNEL(KMinute, static_cast<float>(ToCivil(b.day).minute))
BAR_KERNEL(KWeek, static_cast<float>(ToCivil(b.day).weekday))
// DATE: (year - 1900) * 10000 + month * 100 + day; TIME: HHMMSS.
float DateOf(int64_t t) {
  const Civil c = ToCivil(t);
  return static_cast<float>((c.year - 1900) * 10000 + c.month * 100 + c.day);
}
BAR_KERNEL(KDate, DateOf(b.day))
BAR_KERNEL(KTime, static_cast<float>(ToCivil(b.day).hour * 10000 + ToCivil(b.day).minute * 100 + ToCivil(b.day).second))

// FROMOPEN: minutes from the first bar of the bar's day.
void KFromOpen(CFormulaEngine::Impl& e, int, const Arg*, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const int64_t day = e.bars[i].day / 86400;
    int j = i;
    while (j > 0 && e.bars[j - 1].day / 86400 == day) --j;
    s.v[static_cast<size_t>(i)] = static_cast<float>((e.bars[i].day - e.bars[j].day) / 60);
  }
}

// ---- element-wise ----
template <class F>
void Map1(const Arg* a, Slot& s, int from, int to, F f) {
  float* out = s.v.data();
  for (int i = from; i <= to; ++i) {
    const float x = a[0].at(i);
    out[i] = Bad(x) ? kEmpty : Val(f(static_cast<double>(x)));
  }
}
template <class F>
void Map2(const Arg* a, Slot& s, int from, int to, F f) {
  float* out = s.v.data();
  for (int i = from; i <= to; ++i) {
    const float x = a[0].at(i), y = a[1].at(i);
    out[i] = Bad(x) || Bad(y) ? kEmpty : Val(f(static_cast<double>(x), static_cast<double>(y)));
  }
}
template <class F>
void Map3(const Arg* a, Slot& s, int from, int to, F f) {
  float* out = s.v.data();
  for (int i = from; i <= to; ++i) {
    const float x = a[0].at(i), y = a[1].at(i), z = a[2].at(i);
    out[i] = Bad(x) || Bad(y) || Bad(z) ? kEmpty : Val(f(x, y, z));
  }
}
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

#define MAP1(NAME, EXPR)                                                                \
  void NAME(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) { \
    Map1(a, s, from, to, [](double x) { return (EXPR); });                              \
  }
#define MAP2(NAME, EXPR)                                                                \
  void NAME(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) { \
    Map2(a, s, from, to, [](double x, double y) { return (EXPR); });                    \
  }
#define MAP3(NAME, EXPR)                                                                \
  void NAME(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) { \
    Map3(a, s, from, to, [](double x, double y, double z) { return (EXPR); });          \
  }

MAP1(KAbs, std::fabs(x))
MAP1(KNot, x == 0 ? 1.0 : 0.0)
MAP1(KReverse, -x)
MAP1(KSgn, x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0)
MAP1(KAcos, x >= -1 && x <= 1 ? std::acos(x) : kNaN)
MAP1(KAsin, x >= -1 && x <= 1 ? std::asin(x) : kNaN)
MAP1(KAtan, std::atan(x))
MAP1(KCeiling, std::ceil(x))
MAP1(KCos, std::cos(x))
MAP1(KExp, std::exp(x))
MAP1(KFloor, std::floor(x))
MAP1(KIntPart, std::trunc(x))
MAP1(KLn, x > 0 ? std::log(x) : kNaN)
MAP1(KLog, x > 0 ? std::log10(x) : kNaN)
MAP1(KSin, std::sin(x))
MAP1(KSqrt, x >= 0 ? std::sqrt(x) : kNaN)
MAP1(KTan, std::tan(x))
MAP1(KRound, std::round(x))
MAP2(KRound2, std::round(x* std::pow(10.0, std::clamp(std::trunc(y), 0.0, 8.0))) /
                  std::pow(10.0, std::clamp(std::trunc(y), 0.0, 8.0)))
MAP2(KMax, std::max(x, y))
MAP2(KMin, std::min(x, y))
MAP2(KMod, y != 0 ? std::fmod(x, y) : kNaN)
MAP2(KPow, std::pow(x, y))
MAP3(KBetween, (x >= y && x <= z) || (x >= z && x <= y) ? 1.0 : 0.0)
MAP3(KRange, x > y && x < z ? 1.0 : 0.0)
MAP3(KRgb, std::clamp(std::trunc(x), 0.0, 255.0) + std::clamp(std::trunc(y), 0.0, 255.0) * 256 +
               std::clamp(std::trunc(z), 0.0, 255.0) * 65536)

void KIf(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  float* out = s.v.data();
  for (int i = from; i <= to; ++i) {
    const float c = a[0].at(i);
    out[i] = Bad(c) ? kEmpty : c != 0.f ? a[1].at(i) : a[2].at(i);
  }
}

// ---- windows ----
// The window [i-N+1, i] of X when it lies inside the series and holds no
// empty value; N = 0 is handled by the callers.
inline bool Window(const Arg& x, int i, int n) {
  if (n <= 0 || i - n + 1 < 0) return false;
  for (int j = i - n + 1; j <= i; ++j)
    if (Bad(x.at(j))) return false;
  return true;
}

// The sum of X over [i-n+1, i], false when the window leaves the series or
// holds an empty value (one pass).
inline bool WindowSum(const Arg& x, int i, int n, double& sum) {
  if (n <= 0 || i - n + 1 < 0) return false;
  sum = 0;
  const float* p = x.p;
  if (x.stride == 0) {
    if (Bad(p[0])) return false;
    sum = static_cast<double>(p[0]) * n;
    return true;
  }
  for (int j = i - n + 1; j <= i; ++j) {
    const float v = p[j];
    if (Bad(v)) return false;
    sum += v;
  }
  return true;
}

// MA and SUM: the running totals kept in registers, the window by difference
// (the same additions as one bar at a time, so an update equals a recompute).
template <bool Mean>
void KWindowTotal(const Arg* a, Slot& s, int from, int to) {
  float* out = s.v.data();
  double* ps = s.aux[0].data();
  double* pc = s.aux[1].data();
  double sum = from > 0 ? ps[from - 1] : 0.0, cnt = from > 0 ? pc[from - 1] : 0.0;
  const bool fixed = a[1].constant();
  const int n0 = fixed ? Count(a[1].at(0)) : 0;
  for (int i = from; i <= to; ++i) {
    const float v = a[0].at(i);
    if (!Bad(v)) sum += v, cnt += 1;
    ps[i] = sum, pc[i] = cnt;
    const int n = fixed ? n0 : Count(a[1].at(i));
    if (n == 0) {
      out[i] = cnt > 0 ? Val(Mean ? sum / cnt : sum) : kEmpty;
    } else if (n < 0 || i - n + 1 < 0) {
      out[i] = kEmpty;
    } else {
      const double ws = i - n >= 0 ? sum - ps[i - n] : sum, wc = i - n >= 0 ? cnt - pc[i - n] : cnt;
      out[i] = wc == n ? Val(Mean ? ws / n : ws) : kEmpty;
    }
  }
}

void KMa(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) { KWindowTotal<true>(a, s, from, to); }
void KSum(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  KWindowTotal<false>(a, s, from, to);
}

// COUNT, EVERY, EXIST: how many bars of the window hold a true value.
// aux[0] and aux[1] count the true and the empty values since the first bar.
template <int Mode>  // 0 count, 1 every, 2 exist
void KCountT(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  float* out = s.v.data();
  double* trues = s.aux[0].data();
  double* bads = s.aux[1].data();
  double t = from > 0 ? trues[from - 1] : 0.0, b = from > 0 ? bads[from - 1] : 0.0;
  const bool fixed = a[1].constant();
  const float n0f = a[1].at(0);
  const int n0 = fixed ? Count(n0f) : 0;
  if (fixed && n0f == 0.f) {
    // since the first bar: a running count, whatever empty values there are
    // (the count of empty ones is never read for such a window)
    // (an update reads the count at the bar before its own only: the last two are kept)
    int64_t c = static_cast<int64_t>(t);  // counted as an integer: no chain of floating additions
    const float* x = a[0].p;
    const size_t stride = a[0].stride;
    for (int i = from; i <= to; ++i) {
      c += True(x[static_cast<size_t>(i) * stride]) ? 1 : 0;
      out[i] = Mode == 0 ? static_cast<float>(c) : Mode == 1 ? (c == i + 1 ? 1.f : 0.f) : (c > 0 ? 1.f : 0.f);
    }
    if (to >= from) {
      trues[to] = static_cast<double>(c);
      if (to > from) trues[to - 1] = static_cast<double>(c - (True(x[static_cast<size_t>(to) * stride]) ? 1 : 0));
    }
    return;
  }
  for (int i = from; i <= to; ++i) {
    const size_t u = static_cast<size_t>(i);
    const float x = a[0].at(i);
    t += True(x) ? 1 : 0;
    b += Bad(x) ? 1 : 0;
    trues[u] = t, bads[u] = b;
    const float nf = fixed ? n0f : a[1].at(i);
    int n = fixed ? n0 : Count(nf);
    int lo = i - n + 1;
    if (n == 0) lo = 0, n = i + 1;
    if (n < 0 || lo < 0) {
      out[i] = kEmpty;
      continue;
    }
    const size_t before = static_cast<size_t>(lo);
    const int cnt = static_cast<int>(t - (lo > 0 ? trues[before - 1] : 0.0));
    const bool bad = b - (lo > 0 ? bads[before - 1] : 0.0) > 0;
    if (bad && Mode == 0 && nf != 0.f) {
      out[i] = kEmpty;
      continue;
    }
    out[i] = Mode == 0 ? static_cast<float>(cnt) : Mode == 1 ? (cnt == n ? 1.f : 0.f) : (cnt > 0 ? 1.f : 0.f);
  }
}

// Windows up to this long are scanned whole for each bar.
constexpr int kShortWindow = 16;

// HHV, LLV and their bar distances (the newest bar holding the extreme).
// aux[0] and aux[1]: the extreme since the first bar and its bar (-1 none).
template <bool High, bool Bars>
void KExtreme(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  float* out = s.v.data();
  const int fixed = a[1].constant() ? Count(a[1].at(0)) : 0;
  if (fixed > 0 && fixed <= kShortWindow && !a[0].constant()) {
    // a short fixed window: scanned from the newest bar, the newest of equal
    // values kept (as the queue below keeps it), without a branch per value
    const float* x = a[0].p;
    int lastBad = -1;
    for (int j = std::max(0, from - fixed + 1); j < from; ++j)
      if (Bad(x[j])) lastBad = j;
    for (int i = from; i <= to; ++i) {
      if (Bad(x[i])) lastBad = i;
      if (i - fixed + 1 < 0 || lastBad > i - fixed) {
        out[i] = kEmpty;
        continue;
      }
      float top = x[i];
      int at = i;
      for (int j = i - 1; j > i - fixed; --j) {
        const bool better = High ? x[j] > top : x[j] < top;
        top = better ? x[j] : top;
        at = better ? j : at;
      }
      out[i] = Bars ? static_cast<float>(i - at) : top;
    }
    return;
  }
  if (fixed > 0 && !a[0].constant() && to - from >= fixed) {
    // a fixed window over many bars: candidates in a monotonic queue, the
    // newest of equal values kept
    std::vector<int> q(static_cast<size_t>(to - from + fixed + 1));
    size_t head = 0, tail = 0;
    int lastBad = -1;
    for (int i = std::max(0, from - fixed + 1); i <= to; ++i) {
      const float v = a[0].at(i);
      if (Bad(v)) {
        lastBad = i, head = tail = 0;
      } else {
        while (tail > head && (High ? a[0].at(q[tail - 1]) <= v : a[0].at(q[tail - 1]) >= v)) --tail;
        q[tail++] = i;
        while (q[head] <= i - fixed) ++head;
      }
      if (i < from) continue;
      out[i] = i - fixed + 1 < 0 || lastBad > i - fixed ? kEmpty
               : Bars                                  ? static_cast<float>(i - q[head])
                                                       : a[0].at(q[head]);
    }
    return;
  }
  for (int i = from; i <= to; ++i) {
    const size_t u = static_cast<size_t>(i);
    double best = i > 0 ? s.aux[0][u - 1] : 0.0, where = i > 0 ? s.aux[1][u - 1] : -1.0;
    const float x = a[0].at(i);
    if (!Bad(x) && (where < 0 || (High ? x >= best : x <= best))) best = x, where = i;
    s.aux[0][u] = best, s.aux[1][u] = where;
    const int n = Count(a[1].at(i));
    if (n == 0) {
      out[i] = where < 0 ? kEmpty : Bars ? static_cast<float>(i - where) : static_cast<float>(best);
      continue;
    }
    if (n < 0 || i - n + 1 < 0) {
      out[i] = kEmpty;
      continue;
    }
    float top = 0;
    int at = -1;
    bool bad = false;
    for (int j = i; j >= i - n + 1; --j) {
      const float v = a[0].at(j);
      if (Bad(v)) {
        bad = true;
        break;
      }
      if (at < 0 || (High ? v > top : v < top)) top = v, at = j;
    }
    out[i] = at < 0 || bad ? kEmpty : Bars ? static_cast<float>(i - at) : top;
  }
}

// HHAV, LLAV: over the whole series.
template <bool High>
void KAllExtreme(CFormulaEngine::Impl& e, int, const Arg* a, int, Slot& s, int from, int to) {
  float best = kEmpty;
  for (int j = 0; j < e.n; ++j) {
    const float v = a[0].at(j);
    if (!Bad(v) && (Bad(best) || (High ? v > best : v < best))) best = v;
  }
  for (int i = from; i <= to; ++i) s.v[static_cast<size_t>(i)] = best;
}

void KRef(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  float* out = s.v.data();
  for (int i = from; i <= to; ++i) {
    const int n = Count(a[1].at(i));
    out[i] = n < 0 || i - n < 0 ? kEmpty : a[0].at(i - n);
  }
}

void KRefBegin(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  float* out = s.v.data();
  for (int i = from; i <= to; ++i) {
    const int n = Count(a[1].at(i));
    out[i] = n < 1 || n - 1 > i ? kEmpty : a[0].at(n - 1);
  }
}

void KRefLast(CFormulaEngine::Impl& e, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const int n = Count(a[1].at(i));
    const int j = e.n - 1 - n;
    s.v[static_cast<size_t>(i)] = n < 0 || j < 0 ? kEmpty : a[0].at(j);
  }
}

void KConst(CFormulaEngine::Impl& e, int, const Arg* a, int, Slot& s, int from, int to) {
  const float v = e.n > 0 ? a[0].at(e.n - 1) : kEmpty;
  for (int i = from; i <= to; ++i) s.v[static_cast<size_t>(i)] = v;
}

// ---- recursions ----
// The last value before bar i, across empty ones (a recursion's state).
float LastValueBefore(const float* out, int i) {
  while (--i >= 0)
    if (!Bad(out[i])) return out[i];
  return kEmpty;
}

// Y = f(X, Y'): empty where X or a parameter is (ok(i) false), where Y' is
// the last value before, across empty ones; the first value is X's.
template <class Ok, class F>
void Recur(const Arg* a, Slot& s, int from, int to, Ok ok, F step) {
  float* out = s.v.data();
  float prev = LastValueBefore(out, from);
  for (int i = from; i <= to; ++i) {
    const float x = a[0].at(i);
    if (Bad(x) || !ok(i)) {
      out[i] = kEmpty;
      continue;
    }
    out[i] = Bad(prev) ? x : step(i, x, prev);
    if (!Bad(out[i])) prev = out[i];  // a step out of range empties the bar, the state stays
  }
}

// Y = kx X + ky Y' with fixed weights, the state kept across an empty X.
void FixedRecur(const Arg& x, Slot& s, int from, int to, double kx, double ky) {
  float* out = s.v.data();
  float prev = LastValueBefore(out, from);
  for (int i = from; i <= to; ++i) {
    const float v = x.at(i);
    if (Bad(v)) {
      out[i] = kEmpty;
      continue;
    }
    out[i] = Bad(prev) ? v : Val(kx * v + ky * prev);
    if (!Bad(out[i])) prev = out[i];
  }
}

void KEma(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  if (a[1].constant() && !Bad(a[1].at(0)) && a[1].at(0) >= 0) {
    // a fixed N: the weights once, the recursion a multiply-add per bar
    const double n = a[1].at(0);
    return FixedRecur(a[0], s, from, to, 2.0 / (n + 1.0), (n - 1.0) / (n + 1.0));
  }
  Recur(
      a, s, from, to, [a](int i) { return !Bad(a[1].at(i)) && a[1].at(i) >= 0; },
      [a](int i, float x, float y) {
        const float n = a[1].at(i);
        return Val((2.0 * x + (n - 1.0) * y) / (n + 1.0));
      });
}

void KSma(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  if (a[1].constant() && a[2].constant() && !Bad(a[1].at(0)) && !Bad(a[2].at(0)) && a[1].at(0) > 0) {
    const double n = a[1].at(0), m = a[2].at(0);
    return FixedRecur(a[0], s, from, to, m / n, (n - m) / n);
  }
  Recur(
      a, s, from, to, [a](int i) { return !Bad(a[1].at(i)) && !Bad(a[2].at(i)) && a[1].at(i) > 0; },
      [a](int i, float x, float y) {
        const float n = a[1].at(i), m = a[2].at(i);
        return Val((static_cast<double>(m) * x + (static_cast<double>(n) - m) * y) / n);
      });
}

void KMema(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  Recur(
      a, s, from, to, [a](int i) { return !Bad(a[1].at(i)) && a[1].at(i) > 0; },
      [a](int i, float x, float y) {
        const float n = a[1].at(i);
        return Val((static_cast<double>(x) + (n - 1.0) * y) / n);
      });
}

void KDma(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  Recur(
      a, s, from, to, [a](int i) { return !Bad(a[1].at(i)); },
      [a](int i, float x, float y) {
        const double aw = std::clamp(static_cast<double>(a[1].at(i)), 0.0, 1.0);
        return Val(aw * x + (1.0 - aw) * y);
      });
}

void KTma(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  Recur(
      a, s, from, to, [a](int i) { return !Bad(a[1].at(i)) && !Bad(a[2].at(i)); },
      [a](int i, float x, float y) {
        return Val(static_cast<double>(a[1].at(i)) * y + static_cast<double>(a[2].at(i)) * x);
      });
}

// EXPMEMA: an EMA that starts from MA(X,N) at the first full window.
void KExpMema(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  float* out = s.v.data();
  float prev = LastValueBefore(out, from);  // once started, kept across empty values
  for (int i = from; i <= to; ++i) {
    const int n = Count(a[1].at(i));
    const float x = a[0].at(i);
    if (n <= 0) {
      out[i] = kEmpty;
    } else if (!Bad(prev)) {
      out[i] = Bad(x) ? kEmpty : Val((2.0 * x + (n - 1.0) * prev) / (n + 1.0));
    } else if (Window(a[0], i, n)) {
      double sum = 0;
      for (int j = i - n + 1; j <= i; ++j) sum += a[0].at(j);
      out[i] = Val(sum / n);
    } else {
      out[i] = kEmpty;
    }
    if (!Bad(out[i])) prev = out[i];
  }
}

void KWma(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const int n = Count(a[1].at(i));
    if (!Window(a[0], i, n)) {
      s.v[static_cast<size_t>(i)] = kEmpty;
      continue;
    }
    double sum = 0;
    for (int k = 1; k <= n; ++k) sum += static_cast<double>(k) * a[0].at(i - n + k);
    s.v[static_cast<size_t>(i)] = Val(sum / (n * (n + 1.0) / 2.0));
  }
}

// XMA: the average of the window centred on the bar (cut at both ends).
void KXma(CFormulaEngine::Impl& e, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const int n = Count(a[1].at(i));
    if (n <= 0) {
      s.v[static_cast<size_t>(i)] = kEmpty;
      continue;
    }
    const int lo = std::max(0, i - n / 2), hi = std::min(e.n - 1, i + (n - 1) / 2);
    double sum = 0;
    int cnt = 0;
    for (int j = lo; j <= hi; ++j)
      if (!Bad(a[0].at(j))) sum += a[0].at(j), ++cnt;
    s.v[static_cast<size_t>(i)] = cnt ? Val(sum / cnt) : kEmpty;
  }
}

// ---- bar counts ----
void KBarsCount(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  float* out = s.v.data();
  for (int i = from; i <= to; ++i) {
    const float prev = i > 0 ? out[i - 1] : kEmpty;
    out[i] = !Bad(prev) ? prev + 1.f : Bad(a[0].at(i)) ? kEmpty : 1.f;
  }
}

void KBarsLast(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  float* out = s.v.data();
  for (int i = from; i <= to; ++i) {
    const float prev = i > 0 ? out[i - 1] : kEmpty;
    out[i] = True(a[0].at(i)) ? 0.f : Bad(prev) ? kEmpty : prev + 1.f;
  }
}

void KBarsSince(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  float* out = s.v.data();
  for (int i = from; i <= to; ++i) {
    const float prev = i > 0 ? out[i - 1] : kEmpty;
    out[i] = !Bad(prev) ? prev + 1.f : True(a[0].at(i)) ? 0.f : kEmpty;
  }
}

void KBarsLastCount(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  float* out = s.v.data();
  for (int i = from; i <= to; ++i) {
    const float prev = i > 0 && !Bad(out[i - 1]) ? out[i - 1] : 0.f;
    out[i] = True(a[0].at(i)) ? prev + 1.f : 0.f;
  }
}

void KSumBars(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const float target = a[1].at(i);
    float r = kEmpty;
    if (!Bad(target)) {
      double sum = 0;
      for (int j = i; j >= 0; --j) {
        if (Bad(a[0].at(j))) break;
        sum += a[0].at(j);
        if (sum >= target) {
          r = static_cast<float>(i - j + 1);
          break;
        }
      }
    }
    s.v[static_cast<size_t>(i)] = r;
  }
}

// LAST(X,A,B): X held from A bars back to B bars back (A = 0: from the first bar).
void KLast(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    int p = Count(a[1].at(i)), q = Count(a[2].at(i));
    if (p == 0) p = i;
    float r = kEmpty;
    if (p >= 0 && q >= 0 && p >= q && i - p >= 0) {
      r = 1.f;
      for (int j = i - p; j <= i - q; ++j)
        if (!True(a[0].at(j))) r = 0.f;
    }
    s.v[static_cast<size_t>(i)] = r;
  }
}

// HOD, LOD: the rank of X among the window's values, 1 the highest (lowest).
template <bool High>
void KRank(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const int n = Count(a[1].at(i));
    if (!Window(a[0], i, n)) {
      s.v[static_cast<size_t>(i)] = kEmpty;
      continue;
    }
    const float x = a[0].at(i);
    int r = 1;
    for (int j = i - n + 1; j < i; ++j)
      if (High ? a[0].at(j) > x : a[0].at(j) < x) ++r;
    s.v[static_cast<size_t>(i)] = static_cast<float>(r);
  }
}

// ---- crossings and runs ----
void KCross(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    float r = kEmpty;
    if (i > 0) {
      const float x = a[0].at(i), y = a[1].at(i), px = a[0].at(i - 1), py = a[1].at(i - 1);
      if (!Bad(x) && !Bad(y) && !Bad(px) && !Bad(py)) r = x > y && px <= py ? 1.f : 0.f;
    }
    s.v[static_cast<size_t>(i)] = r;
  }
}

// X1 stayed below (Up) or above X2 for the N bars before, and crosses now.
template <bool Up>
float SlowCross(const Arg& x1, const Arg& x2, int n, int i) {
  if (n < 0 || i - n < 0 || i < 1) return kEmpty;
  for (int j = i - std::max(n, 1); j <= i; ++j)
    if (Bad(x1.at(j)) || Bad(x2.at(j))) return kEmpty;
  if (!(Up ? x1.at(i) > x2.at(i) : x1.at(i) < x2.at(i))) return 0.f;
  for (int j = i - std::max(n, 1); j < i; ++j)
    if (!(Up ? x1.at(j) < x2.at(j) : x1.at(j) > x2.at(j))) return 0.f;
  return 1.f;
}

void KLongCross(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) s.v[static_cast<size_t>(i)] = SlowCross<true>(a[0], a[1], Count(a[2].at(i)), i);
}
template <bool Up>
void KSlowCross(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) s.v[static_cast<size_t>(i)] = SlowCross<Up>(a[1], a[2], Count(a[0].at(i)), i);
}

// UPWARD, DOWNWARD: X rose (fell) on each of the last N bars.
template <bool Up>
void KRun(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const int n = Count(a[1].at(i));
    float r = kEmpty;
    if (n >= 1 && i - n >= 0 && Window(a[0], i, n + 1)) {
      r = 1.f;
      for (int j = i - n + 1; j <= i; ++j)
        if (!(Up ? a[0].at(j) > a[0].at(j - 1) : a[0].at(j) < a[0].at(j - 1))) r = 0.f;
    }
    s.v[static_cast<size_t>(i)] = r;
  }
}

// FILTER(X,N): a true X, then N bars where it is not taken again.
void KFilter(CFormulaEngine::Impl& e, int, const Arg* a, int, Slot& s, int, int) {
  int quietUntil = -1;
  for (int i = 0; i < e.n; ++i) {
    const float x = a[0].at(i);
    if (Bad(x)) {
      s.v[static_cast<size_t>(i)] = kEmpty;
      continue;
    }
    const int n = std::max(0, Count(a[1].at(i)));
    if (x != 0.f && i > quietUntil) {
      s.v[static_cast<size_t>(i)] = 1.f;
      quietUntil = i + n;
    } else {
      s.v[static_cast<size_t>(i)] = 0.f;
    }
  }
}

// BACKSET(X,N): where X is true, the N bars up to it become 1.
void KBackSet(CFormulaEngine::Impl& e, int, const Arg* a, int, Slot& s, int, int) {
  for (int i = 0; i < e.n; ++i) s.v[static_cast<size_t>(i)] = Bad(a[0].at(i)) ? kEmpty : 0.f;
  for (int i = 0; i < e.n; ++i) {
    if (!True(a[0].at(i))) continue;
    const int n = Count(a[1].at(i));
    for (int j = std::max(0, i - n + 1); j <= i && n > 0; ++j) s.v[static_cast<size_t>(j)] = 1.f;
  }
}

// ---- statistics over a window ----
enum StatKind { SAvedev, SDevsq, SStd, SStdp, SVar, SVarp, SSlope, SForcast };
template <StatKind K>
double StatOf(double acc, int n) {
  switch (K) {
    case SAvedev: return acc / n;
    case SDevsq: return acc;
    case SStd: return n > 1 ? std::sqrt(acc / (n - 1)) : kNaN;
    case SStdp: return std::sqrt(acc / n);
    case SVar: return n > 1 ? acc / (n - 1) : kNaN;
    case SVarp: return acc / n;
    default: return kNaN;
  }
}

// The deviations of a fixed window over four bars side by side: each bar's
// sums in the order one bar alone takes them (the same result), the four
// chains of additions overlapping.
// The square sums of deviations over a window of N without an empty value:
// bars are taken in blocks of this many; the first bar of a block whose
// window lies in the series (its start) sums its window's deviations whole,
// the later ones slide the mean and the square sum by the value leaving and
// the one entering (Welford's update), while no window since the start holds
// an empty value; past one, each bar sums its own window whole. A bar's value
// depends on its block alone: an update of the newest bar, a window of N
// given as a series and the whole series take the same steps.
constexpr int kSlideBlock = 32;

template <StatKind K>
bool SlidingKind() {
  return K == SDevsq || K == SStd || K == SStdp || K == SVar || K == SVarp;
}

template <StatKind K>
double ScaleOf(int n) {
  return K == SDevsq ? 1.0 : K == SStdp || K == SVarp ? 1.0 / n : n > 1 ? 1.0 / (n - 1) : kNaN;
}

template <StatKind K>
float SquareResult(double m2, double scale) {
  return Val(K == SStd || K == SStdp ? std::sqrt(m2 * scale) : m2 * scale);
}

// The block's start for bar i, and the two-pass sums of the window ending there.
inline int SlideStart(int i, int n) { return std::max(i - i % kSlideBlock, n - 1); }

// run: how many values up to the bar equal it (at most N); a window of equal
// values has no deviation at all, whatever the slid sums say.
inline void WholeWindow(const float* x, int at, int n, double& mean, double& m2, int& run) {
  run = 1;
  while (run < n && x[at - run] == x[at]) ++run;
  double sum = 0;
  for (int j = at - n + 1; j <= at; ++j) sum += x[j];
  mean = sum / n, m2 = 0;
  for (int j = at - n + 1; j <= at; ++j) {
    const double d = x[j] - mean;
    m2 += d * d;
  }
}

inline void Slide(const float* x, int i, int n, double inv, double& mean, double& m2, int& run) {
  run = x[i] == x[i - 1] ? std::min(run + 1, n) : 1;
  if (run == n) {
    mean = x[i], m2 = 0;
    return;
  }
  const double in = x[i], gone = x[i - n], next = mean + (in - gone) * inv;
  m2 = std::max(0.0, m2 + (in - gone) * (in - next + gone - mean));
  mean = next;
}

// One bar (n > 0, i >= n - 1, no empty value in its window).
template <StatKind K>
float SquareStatAt(const float* x, int i, int n) {
  const int start = SlideStart(i, n);
  double mean, m2;
  int run;
  bool clean = true;
  for (int j = start - n + 1; clean && j <= i; ++j) clean = !Bad(x[j]);
  WholeWindow(x, clean ? start : i, n, mean, m2, run);
  if (clean)
    for (int j = start + 1; j <= i; ++j) Slide(x, j, n, 1.0 / n, mean, m2, run);
  return SquareResult<K>(m2, ScaleOf<K>(n));
}

// A fixed window over [from, to], block by block.
template <StatKind K>
bool SlidingStat(const Arg* a, Slot& s, int from, int to) {
  if (!SlidingKind<K>() || !a[1].constant() || a[0].stride != 1) return false;
  const int n = Count(a[1].at(0));
  if (n <= 0) return false;
  const float* x = a[0].p;
  float* out = s.v.data();
  const double inv = 1.0 / n, scale = ScaleOf<K>(n);
  int lastBad = -1;
  for (int j = std::max(0, from - n + 1); j < from; ++j)
    if (Bad(x[j])) lastBad = j;
  for (int i = from; i <= to;) {
    if (Bad(x[i])) lastBad = i;
    if (i - n + 1 < 0 || lastBad > i - n) {
      out[i++] = kEmpty;
      continue;
    }
    const int start = SlideStart(i, n), end = std::min(to, start - start % kSlideBlock + kSlideBlock - 1);
    bool clean = true;
    for (int j = start - n + 1; clean && j <= i; ++j) clean = !Bad(x[j]);
    if (!clean) {  // the bar's own window
      out[i] = SquareStatAt<K>(x, i, n);
      ++i;
      continue;
    }
    // from the block's start to its end or its first empty value
    double mean, m2;
    int run;
    WholeWindow(x, start, n, mean, m2, run);
    if (start >= i) out[start] = SquareResult<K>(m2, scale);
    int j = start + 1;
    for (; j <= end && !Bad(x[j]); ++j) {
      Slide(x, j, n, inv, mean, m2, run);
      if (j >= i) out[j] = SquareResult<K>(m2, scale);
    }
    i = std::max(i + 1, j);
  }
  return true;
}

template <StatKind K>
bool FixedStat(const Arg* a, Slot& s, int from, int to) {
  if (SlidingStat<K>(a, s, from, to)) return true;
  if (K == SSlope || K == SForcast || !a[1].constant() || a[0].constant()) return false;
  const int n = Count(a[1].at(0));
  if (n <= 0) return false;
  constexpr int kLanes = 4;
  const float* x = a[0].p;
  float* out = s.v.data();
  int lastBad = -1;
  for (int j = std::max(0, from - n + 1); j < from; ++j)
    if (Bad(x[j])) lastBad = j;
  int i = from;
  while (i <= to) {
    if (i + kLanes - 1 <= to && i - n + 1 >= 0) {
      int bad = lastBad;
      for (int j = i; j < i + kLanes; ++j)
        if (Bad(x[j])) bad = j;
      if (bad <= i - n) {
        // full windows [i+l-n+1, i+l]
        double sum[kLanes] = {}, acc[kLanes] = {}, mean[kLanes];
        const float* w = x + (i - n + 1);
        for (int k = 0; k < n; ++k)
          for (int l = 0; l < kLanes; ++l) sum[l] += w[k + l];
        for (int l = 0; l < kLanes; ++l) mean[l] = sum[l] / n;
        for (int k = 0; k < n; ++k)
          for (int l = 0; l < kLanes; ++l) {
            const double d = w[k + l] - mean[l];
            acc[l] += K == SAvedev ? std::fabs(d) : d * d;
          }
        for (int l = 0; l < kLanes; ++l) out[i + l] = Val(StatOf<K>(acc[l], n));
        i += kLanes;
        continue;
      }
    }
    if (Bad(x[i])) lastBad = i;
    if (i - n + 1 < 0 || lastBad > i - n) {
      out[i] = kEmpty;
    } else {
      double sum = 0;
      for (int j = i - n + 1; j <= i; ++j) sum += x[j];
      const double mean = sum / n;
      double acc = 0;
      for (int j = i - n + 1; j <= i; ++j) {
        const double d = x[j] - mean;
        acc += K == SAvedev ? std::fabs(d) : d * d;
      }
      out[i] = Val(StatOf<K>(acc, n));
    }
    ++i;
  }
  return true;
}

template <StatKind K>
void KStat(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  if (FixedStat<K>(a, s, from, to)) return;
  for (int i = from; i <= to; ++i) {
    const int n = Count(a[1].at(i));
    double mean;
    if (!WindowSum(a[0], i, n, mean)) {
      s.v[static_cast<size_t>(i)] = kEmpty;
      continue;
    }
    if (SlidingKind<K>() && a[0].stride == 1) {  // a series of its own (a constant has one value)
      s.v[static_cast<size_t>(i)] = SquareStatAt<K>(a[0].p, i, n);
      continue;
    }
    const int lo = i - n + 1;
    mean /= n;
    double r = kNaN;
    if (K == SSlope || K == SForcast) {
      // least squares over x = 0..n-1
      const double mx = (n - 1) / 2.0;
      double sxy = 0, sxx = 0;
      for (int j = lo; j <= i; ++j) {
        const double dx = (j - lo) - mx;
        sxy += dx * (a[0].at(j) - mean);
        sxx += dx * dx;
      }
      const double slope = sxx > 0 ? sxy / sxx : 0;
      r = K == SSlope ? slope : mean + slope * (n - 1 - mx);
    } else {
      double acc = 0;
      for (int j = lo; j <= i; ++j) {
        const double d = a[0].at(j) - mean;
        acc += K == SAvedev ? std::fabs(d) : d * d;
      }
      switch (K) {
        case SAvedev: r = acc / n; break;
        case SDevsq: r = acc; break;
        case SStd: r = n > 1 ? std::sqrt(acc / (n - 1)) : kNaN; break;
        case SStdp: r = std::sqrt(acc / n); break;
        case SVar: r = n > 1 ? acc / (n - 1) : kNaN; break;
        case SVarp: r = acc / n; break;
        default: break;
      }
    }
    s.v[static_cast<size_t>(i)] = Val(r);
  }
}

// CORREL(X,Y,N): the correlation coefficient of X and Y over N bars.
void KCorrel(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const int n = Count(a[2].at(i));
    double sx, sy;
    if (!WindowSum(a[0], i, n, sx) || !WindowSum(a[1], i, n, sy)) {
      s.v[static_cast<size_t>(i)] = kEmpty;
      continue;
    }
    const double mx = sx / n, my = sy / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (int j = i - n + 1; j <= i; ++j) {
      const double dx = a[0].at(j) - mx, dy = a[1].at(j) - my;
      sxy += dx * dy, sxx += dx * dx, syy += dy * dy;
    }
    s.v[static_cast<size_t>(i)] = sxx > 0 && syy > 0 ? Val(sxy / std::sqrt(sxx * syy)) : kEmpty;
  }
}

// VALUEAVERAGE(PRICE,VOL,PERCENT): the price below which PERCENT% of the
// volume of the last 250 bars was traded.
void KValueAverage(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  std::vector<std::pair<float, float>> pv;
  for (int i = from; i <= to; ++i) {
    pv.clear();
    double total = 0;
    for (int j = std::max(0, i - 249); j <= i; ++j) {
      const float p = a[0].at(j), v = a[1].at(j);
      if (Bad(p) || Bad(v) || v <= 0) continue;
      pv.emplace_back(p, v);
      total += v;
    }
    const float pct = a[2].at(i);
    float r = kEmpty;
    if (!pv.empty() && !Bad(pct) && total > 0) {
      std::sort(pv.begin(), pv.end());
      const double want = total * std::clamp(static_cast<double>(pct), 0.0, 100.0) / 100.0;
      double acc = 0;
      r = pv.back().first;
      for (const auto& [p, v] : pv) {
        acc += v;
        if (acc >= want) {
          r = p;
          break;
        }
      }
    }
    s.v[static_cast<size_t>(i)] = r;
  }
}

// ---- zigzag ----
struct Turn {
  int at;
  bool peak;
};

// The turning points of X by a change of pct percent, with the first bar
// and the last candidate extreme; always whole-series.
std::vector<Turn> ZigTurns(const Arg& x, int n, double pct) {
  std::vector<Turn> turns;
  int first = 0;
  while (first < n && Bad(x.at(first))) ++first;
  if (first >= n) return turns;
  const double up = 1 + pct / 100, down = 1 - pct / 100;
  int dir = 0, cand = first, hi = first, lo = first;
  for (int i = first + 1; i < n; ++i) {
    const float v = x.at(i);
    if (Bad(v)) continue;
    if (dir == 0) {
      if (v > x.at(hi)) hi = i;
      if (v < x.at(lo)) lo = i;
      if (v >= x.at(lo) * up && x.at(lo) > 0) {
        turns.push_back({lo, false});
        dir = 1, cand = i;
      } else if (v <= x.at(hi) * down) {
        turns.push_back({hi, true});
        dir = -1, cand = i;
      }
    } else if (dir > 0) {
      if (v > x.at(cand))
        cand = i;
      else if (v <= x.at(cand) * down)
        turns.push_back({cand, true}), dir = -1, cand = i;
    } else {
      if (v < x.at(cand))
        cand = i;
      else if (v >= x.at(cand) * up)
        turns.push_back({cand, false}), dir = 1, cand = i;
    }
  }
  if (turns.empty() || turns.front().at != first) turns.insert(turns.begin(), {first, x.at(first) >= x.at(first)});
  if (dir != 0 && cand != turns.back().at) turns.push_back({cand, dir > 0});
  return turns;
}

// The first argument of ZIG and its family: a series, or 0-3 for the bars'
// open, high, low or close.
Arg ZigSeries(CFormulaEngine::Impl& e, const Arg& x, std::vector<float>& keep) {
  if (!x.constant()) return x;
  const float k = x.at(0);
  if (k != 0.f && k != 1.f && k != 2.f && k != 3.f) return x;
  keep.resize(static_cast<size_t>(e.n));
  for (int i = 0; i < e.n; ++i) {
    const Kline& b = e.bars[i];
    keep[static_cast<size_t>(i)] = k == 0.f ? b.open : k == 1.f ? b.high : k == 2.f ? b.low : b.close;
  }
  return Arg{keep.data(), 1};
}

void KZig(CFormulaEngine::Impl& e, int, const Arg* a, int, Slot& s, int, int) {
  std::fill(s.v.begin(), s.v.end(), kEmpty);
  const float pct = e.n ? a[1].at(e.n - 1) : kEmpty;
  if (Bad(pct) || pct <= 0) return;
  std::vector<float> keep;
  const Arg x = ZigSeries(e, a[0], keep);
  std::vector<Turn> t = ZigTurns(x, e.n, pct);
  int last = e.n - 1;
  while (last >= 0 && Bad(x.at(last))) --last;
  if (t.empty()) return;
  if (t.back().at != last) t.push_back({last, false});
  s.v[static_cast<size_t>(t[0].at)] = x.at(t[0].at);
  for (size_t k = 1; k < t.size(); ++k) {
    const int p = t[k - 1].at, q = t[k].at;
    const double vp = x.at(p), vq = x.at(q);
    for (int j = p + 1; j <= q; ++j) s.v[static_cast<size_t>(j)] = Val(vp + (vq - vp) * (j - p) / (q - p));
  }
}

// PEAK, TROUGH and their bar distances: the M-th turning point at or before
// the bar.
template <bool Peak, bool Bars>
void KTurn(CFormulaEngine::Impl& e, int, const Arg* a, int, Slot& s, int, int) {
  std::fill(s.v.begin(), s.v.end(), kEmpty);
  const float pct = e.n ? a[1].at(e.n - 1) : kEmpty;
  const int m = e.n ? Count(a[2].at(e.n - 1)) : -1;
  if (Bad(pct) || pct <= 0 || m < 1) return;
  std::vector<float> keep;
  const Arg x = ZigSeries(e, a[0], keep);
  std::vector<Turn> t = ZigTurns(x, e.n, pct);
  // only turning points that are one: the first bar only starts the line
  const int first = t.empty() ? -1 : t.front().at;
  t.erase(std::remove_if(t.begin(), t.end(), [first](const Turn& p) { return p.peak != Peak || p.at == first; }),
          t.end());
  size_t k = 0;
  for (int i = 0; i < e.n; ++i) {
    while (k < t.size() && t[k].at <= i) ++k;
    if (k >= static_cast<size_t>(m)) {
      const Turn& p = t[k - static_cast<size_t>(m)];
      s.v[static_cast<size_t>(i)] = Bars ? static_cast<float>(i - p.at) : x.at(p.at);
    }
  }
}

// ---- parabolic stop and reverse ----
// SAR(N,S,M): aux[0] the direction (1 up, -1 down), aux[1] the extreme,
// aux[2] the acceleration. Turn: 1 where it turned up, -1 down.
template <bool Turn>
void KSar(CFormulaEngine::Impl& e, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const size_t u = static_cast<size_t>(i);
    const int n = Count(a[0].at(i));
    const float step = a[1].at(i), top = a[2].at(i);
    s.aux[0][u] = 0;
    s.v[u] = kEmpty;
    if (n < 1 || Bad(step) || Bad(top) || i < n - 1) continue;
    const size_t p = u - 1;
    const double af0 = step / 100.0, afMax = top / 100.0;
    if (i == n - 1 || s.aux[0][p] == 0) {
      double hh = e.bars[i].high, ll = e.bars[i].low;
      for (int j = i - n + 1; j <= i; ++j)
        hh = std::max<double>(hh, e.bars[j].high), ll = std::min<double>(ll, e.bars[j].low);
      s.aux[0][u] = 1, s.aux[1][u] = hh, s.aux[2][u] = af0;
      s.v[u] = Turn ? 0.f : Val(ll);
      if (Turn) s.extra[0][u] = static_cast<float>(ll);
      continue;
    }
    double dir = s.aux[0][p], ep = s.aux[1][p], af = s.aux[2][p];
    // the stop itself is kept in the value for SAR; SARTURN keeps it in aux too
    double sar = Turn ? s.extra[0][p] : s.v[p];
    sar = sar + af * (ep - sar);
    const Kline& b = e.bars[i];
    float turned = 0.f;
    if (dir > 0) {
      sar = std::min<double>(sar, std::min(e.bars[i - 1].low, i >= 2 ? e.bars[i - 2].low : e.bars[i - 1].low));
      if (b.low < sar) {
        // the new stop lies above this bar and the one before it
        dir = -1, sar = std::max<double>({ep, b.high, e.bars[i - 1].high}), ep = b.low, af = af0, turned = -1.f;
      } else if (b.high > ep) {
        ep = b.high, af = std::min(af + af0, afMax);
      }
    } else {
      sar = std::max<double>(sar, std::max(e.bars[i - 1].high, i >= 2 ? e.bars[i - 2].high : e.bars[i - 1].high));
      if (b.high > sar) {
        dir = 1, sar = std::min<double>({ep, b.low, e.bars[i - 1].low}), ep = b.high, af = af0, turned = 1.f;
      } else if (b.low < ep) {
        ep = b.low, af = std::min(af + af0, afMax);
      }
    }
    s.aux[0][u] = dir, s.aux[1][u] = ep, s.aux[2][u] = af;
    if (Turn) {
      s.extra[0][u] = static_cast<float>(sar);
      s.v[u] = turned;
    } else {
      s.v[u] = Val(sar);
    }
  }
}

// TOWERVALUE(N): the tower line of the close: 1 its top, 2 its bottom, 3 1
// for a rising and -1 for a falling block.
void KTower(CFormulaEngine::Impl& e, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const int k = Count(a[0].at(i));
    if (i == 0 || k < 1 || k > 3) {
      s.v[static_cast<size_t>(i)] = kEmpty;
      continue;
    }
    const float c = e.bars[i].close, p = e.bars[i - 1].close;
    s.v[static_cast<size_t>(i)] = k == 1 ? std::max(c, p) : k == 2 ? std::min(c, p) : (c >= p ? 1.f : -1.f);
  }
}

// ---- the special indicator plug-in ----
void KPluginConstant(CFormulaEngine::Impl& e, Slot& s, int from, int to, float v) {
  for (int i = from; i <= to; ++i) s.v[static_cast<size_t>(i)] = v;
  (void)e;
}
void KCapital(CFormulaEngine::Impl& e, int, const Arg*, int, Slot& s, int from, int to) {
  const T_CustomStudiesApi* cs = GetCustomStudies();
  KPluginConstant(e, s, from, to, cs && e.merch ? cs->GetCapital(e.merch) : kEmpty);
}
void KTotalCapital(CFormulaEngine::Impl& e, int, const Arg*, int, Slot& s, int from, int to) {
  const T_CustomStudiesApi* cs = GetCustomStudies();
  KPluginConstant(e, s, from, to, cs && e.merch ? cs->GetTotalCapital(e.merch) : kEmpty);
}
void KHyzsCode(CFormulaEngine::Impl& e, int, const Arg*, int, Slot& s, int from, int to) {
  const T_CustomStudiesApi* cs = GetCustomStudies();
  KPluginConstant(e, s, from, to, cs && e.merch ? static_cast<float>(cs->GetHyzsCode(e.merch)) : kEmpty);
}
// HSL: the volume as a percentage of the circulating capital.
void KHsl(CFormulaEngine::Impl& e, int, const Arg*, int, Slot& s, int from, int to) {
  const T_CustomStudiesApi* cs = GetCustomStudies();
  const float cap = cs && e.merch ? cs->GetCapital(e.merch) : 0.f;
  for (int i = from; i <= to; ++i) s.v[static_cast<size_t>(i)] = cap > 0 ? Val(e.bars[i].vol * 100.0 / cap) : kEmpty;
}

tagINPUT_INFO Block(CFormulaEngine::Impl& e, const Arg* a, int na, Slot& s, int from, int to) {
  tagINPUT_INFO in;
  in.nNumData = e.n;
  in.pData = e.bars;
  for (int k = 0; k < na && k < 4; ++k) {
    in.aArg[k].iKind = a[k].constant() ? 1 : 0;
    in.aArg[k].pValue = const_cast<float*>(a[k].p);
  }
  in.nFirst = from;
  in.nLast = to;
  in.pResult = s.v.data();
  return in;
}

template <int Which>  // 0 TOPRANGE, 1 LOWRANGE
void KRangeFn(CFormulaEngine::Impl& e, int, const Arg* a, int na, Slot& s, int from, int to) {
  const T_CustomStudiesApi* cs = GetCustomStudies();
  if (!cs) return KPluginConstant(e, s, from, to, kEmpty);
  tagINPUT_INFO in = Block(e, a, na, s, from, to);
  Which == 0 ? cs->GetTopRange(&in) : cs->GetLowRange(&in);
}

template <bool High, bool Bars>
void KFind(CFormulaEngine::Impl& e, int, const Arg* a, int na, Slot& s, int from, int to) {
  const T_CustomStudiesApi* cs = GetCustomStudies();
  if (!cs) return KPluginConstant(e, s, from, to, kEmpty);
  tagINPUT_INFO in = Block(e, a, na, s, from, to);
  Bars ? cs->GetFindHighOrLowBars(&in, High) : cs->GetFindHighOrLow(&in, High);
}

template <int Fn>  // 21 WINNER, 45 COST, 46 WINNERTYPE
void KWinner(CFormulaEngine::Impl& e, int, const Arg* a, int na, Slot& s, int, int) {
  const T_CustomStudiesApi* cs = GetCustomStudies();
  std::fill(s.v.begin(), s.v.end(), kEmpty);
  if (!cs || e.n == 0) return;
  tagINPUT_INFO in = Block(e, a, na, s, 0, e.n - 1);
  cs->WinnerFun(&in, e.merch, Fn);
  const int first = in.nValidFirst < 0 ? e.n : std::min(in.nValidFirst, e.n);
  for (int i = 0; i < first; ++i) s.v[static_cast<size_t>(i)] = kEmpty;
}

// ---- the data source ----
// A bar field of another merch or period, aligned with the own bars.
float Field(int entry, const Kline& b);
void KIndex(CFormulaEngine::Impl& e, int ins, const Arg*, int, Slot& s, int from, int to);

// DYNAINFO(N) and FINANCE(N): item N (read at the newest bar) of the merch's
// quote or finance data from the data source, one value for every bar.
template <bool (CIndexDataSource::*Item)(CMerch*, int, float&)>
void KSourceItem(CFormulaEngine::Impl& e, int, const Arg* a, int, Slot& s, int from, int to) {
  CIndexDataSource* src = e.Source();
  float v = kEmpty;
  const int item = e.n ? Count(a[0].at(e.n - 1)) : -1;
  if (src && item >= 0 && !(src->*Item)(e.merch, item, v)) v = kEmpty;
  KPluginConstant(e, s, from, to, v);
}
// EXTDATA(1) is the open interest; the rest has no source.
void KExtData(CFormulaEngine::Impl& e, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) s.v[static_cast<size_t>(i)] = Count(a[0].at(i)) == 1 ? e.bars[i].hold : kEmpty;
}

// VALUEDAY(DAY,HOUR,X): X at the last bar up to this one whose date is
// before DAY, or on DAY at or before HOUR.
void KValueDay(CFormulaEngine::Impl& e, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const float d = a[0].at(i), h = a[1].at(i);
    float r = kEmpty;
    for (int j = i; j >= 0 && !Bad(d) && !Bad(h); --j) {
      const float dj = DateOf(e.bars[j].day);
      if (dj < d || (dj == d && ToCivil(e.bars[j].day).hour <= h)) {
        r = a[2].at(j);
        break;
      }
    }
    s.v[static_cast<size_t>(i)] = r;
  }
}

// The functions without a meaning of their own here: empty.
void KEmptyFn(CFormulaEngine::Impl&, int, const Arg*, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) s.v[static_cast<size_t>(i)] = kEmpty;
}

// ---- drawing functions ----
// The main array holds the price where the condition holds, else "no value".
void KDrawAt(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const float p = a[1].at(i);
    s.v[static_cast<size_t>(i)] = True(a[0].at(i)) && !Bad(p) ? p : kNone;
  }
}
// DRAWNUMBER: the number in extra array 0.
void KDrawNumber(CFormulaEngine::Impl& e, int ins, const Arg* a, int na, Slot& s, int from, int to) {
  KDrawAt(e, ins, a, na, s, from, to);
  for (int i = from; i <= to; ++i) s.extra[0][static_cast<size_t>(i)] = a[2].at(i);
}
// STICKLINE, RSTICKLINE: price 1 and price 2 (extra 0).
void KStickLine(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const bool on = True(a[0].at(i)) && !Bad(a[1].at(i)) && !Bad(a[2].at(i));
    s.v[static_cast<size_t>(i)] = on ? a[1].at(i) : kNone;
    s.extra[0][static_cast<size_t>(i)] = on ? a[2].at(i) : kNone;
  }
}
// DRAWKLINE(H,O,L,C): high in the main array, open, low, close in extras.
void KDrawKLine(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    bool on = true;
    for (int k = 0; k < 4; ++k) on = on && !Bad(a[k].at(i));
    s.v[static_cast<size_t>(i)] = on ? a[0].at(i) : kNone;
    for (int k = 0; k < 3; ++k) s.extra[k][static_cast<size_t>(i)] = on ? a[k + 1].at(i) : kNone;
  }
}
// DRAWLINE(C1,P1,C2,P2,N): a segment from each bar where C1 holds to the next
// bar where C2 holds; with N = 1 the last one runs on to the last bar.
void KDrawLine(CFormulaEngine::Impl& e, int, const Arg* a, int, Slot& s, int, int) {
  std::fill(s.v.begin(), s.v.end(), kNone);
  const bool extend = e.n > 0 && True(a[4].at(e.n - 1));
  int start = -1;
  for (int i = 0; i < e.n; ++i) {
    if (start >= 0 && True(a[2].at(i)) && !Bad(a[3].at(i)) && i > start) {
      const double p0 = a[1].at(start), p1 = a[3].at(i);
      for (int j = start; j <= i; ++j) s.v[static_cast<size_t>(j)] = Val(p0 + (p1 - p0) * (j - start) / (i - start));
      if (extend && i < e.n - 1) {
        const double slope = (p1 - p0) / (i - start);
        for (int j = i + 1; j < e.n; ++j) s.v[static_cast<size_t>(j)] = Val(p1 + slope * (j - i));
      }
      start = -1;
    }
    if (True(a[0].at(i)) && !Bad(a[1].at(i))) start = i;
  }
}
// DRAWBAND(V1,COLOR1,V2,COLOR2): the two values, V2 in extra 0.
void KDrawBand(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const bool on = !Bad(a[0].at(i)) && !Bad(a[2].at(i));
    s.v[static_cast<size_t>(i)] = on ? a[0].at(i) : kNone;
    s.extra[0][static_cast<size_t>(i)] = on ? a[2].at(i) : kNone;
  }
}
// VERTLINE(COND[,COLOR]): 1 where a vertical line is drawn.
void KVertLine(CFormulaEngine::Impl&, int, const Arg* a, int, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) s.v[static_cast<size_t>(i)] = True(a[0].at(i)) ? 1.f : kNone;
}
// PARTLINE(PRICE,COND1[,COLOR1,COND2,COLOR2...]) and
// FILLRGN(PRICE1,PRICE2[,COND1,COLOR1...]): the value(s) where a condition
// holds (all bars without one), the colour of the first that holds in the
// last extra array (-1 none).
template <bool Fill>
void KPart(CFormulaEngine::Impl&, int, const Arg* a, int na, Slot& s, int from, int to) {
  const int first = Fill ? 2 : 1;
  for (int i = from; i <= to; ++i) {
    bool on = na <= first;
    float colour = -1.f;
    for (int k = first; k < na; k += 2) {
      if (True(a[k].at(i))) {
        on = true;
        if (k + 1 < na) colour = a[k + 1].at(i);
        break;
      }
    }
    const size_t u = static_cast<size_t>(i);
    on = on && !Bad(a[0].at(i)) && (!Fill || !Bad(a[1].at(i)));
    s.v[u] = on ? a[0].at(i) : kNone;
    if (Fill) s.extra[0][u] = on ? a[1].at(i) : kNone;
    s.extra[Fill ? 1 : 0][u] = colour;
  }
}

struct Binding {
  const char16_t* name;
  Kernel kernel;
};

// clang-format off
const Binding kBindings[] = {
    {u"CLOSE", KClose}, {u"C", KClose}, {u"OPEN", KOpen}, {u"O", KOpen}, {u"HIGH", KHigh}, {u"H", KHigh},
    {u"LOW", KLow}, {u"L", KLow}, {u"VOL", KVol}, {u"V", KVol}, {u"AMOUNT", KAmount}, {u"AMO", KAmount},
    {u"HOLD", KHold}, {u"OPI", KHold}, {u"BUYVOL", KBuyVol}, {u"SELLVOL", KSellVol}, {u"DECLINE", KDecline},
    {u"ISBUYORDER", KIsBuyOrder}, {u"ISUP", KIsUp}, {u"ISDOWN", KIsDown}, {u"ISEQUAL", KIsEqual},
    {u"DAY", KDay}, {u"DATE", KDate}, {u"HOUR", KHour}, {u"MINUTE", KMinute}, {u"MONTH", KMonth},
    {u"TIME", KTime}, {u"WEEK", KWeek}, {u"YEAR", KYear}, {u"PERIOD", KPeriod}, {u"FROMOPEN", KFromOpen},
    {u"VALUEDAY", KValueDay},
    {u"BACKSET", KBackSet}, {u"BARSCOUNT", KBarsCount}, {u"BARSLAST", KBarsLast}, {u"BARSSINCE", KBarsSince},
    {u"COUNT", KCountT<0>}, {u"EVERY", KCountT<1>}, {u"EXIST", KCountT<2>}, {u"DMA", KDma}, {u"EMA", KEma},
    {u"EXPMA", KEma}, {u"EXPMEMA", KExpMema}, {u"MEMA", KMema}, {u"TMA", KTma}, {u"WMA", KWma}, {u"XMA", KXma},
    {u"HHV", KExtreme<true, false>}, {u"LLV", KExtreme<false, false>}, {u"HHVBARS", KExtreme<true, true>},
    {u"LLVBARS", KExtreme<false, true>}, {u"HHAV", KAllExtreme<true>}, {u"LLAV", KAllExtreme<false>},
    {u"MA", KMa}, {u"REF", KRef}, {u"REFBEGIN", KRefBegin}, {u"REFLAST", KRefLast}, {u"SMA", KSma},
    {u"SUM", KSum}, {u"SUMBARS", KSumBars}, {u"EXTDATA", KExtData}, {u"DRAWNULL", KDrawNull},
    {u"CURRBARSCOUNT", KCurrBarsCount}, {u"TOTALBARSCOUNT", KTotalBarsCount}, {u"BARPOS", KBarPos},
    {u"ISLASTBAR", KIsLastBar}, {u"CONST", KConst}, {u"LAST", KLast}, {u"BARSLASTCOUNT", KBarsLastCount},
    {u"HOD", KRank<true>}, {u"LOD", KRank<false>},
    {u"ABS", KAbs}, {u"BETWEEN", KBetween}, {u"CROSS", KCross}, {u"FILTER", KFilter}, {u"LONGCROSS", KLongCross},
    {u"MAX", KMax}, {u"MIN", KMin}, {u"MOD", KMod}, {u"NOT", KNot}, {u"RANGE", KRange}, {u"REVERSE", KReverse},
    {u"SGN", KSgn}, {u"ACOS", KAcos}, {u"ASIN", KAsin}, {u"ATAN", KAtan}, {u"CEILING", KCeiling}, {u"COS", KCos},
    {u"EXP", KExp}, {u"FLOOR", KFloor}, {u"INTPART", KIntPart}, {u"LN", KLn}, {u"LOG", KLog}, {u"POW", KPow},
    {u"SIN", KSin}, {u"SQRT", KSqrt}, {u"TAN", KTan}, {u"ROUND", KRound}, {u"ROUND2", KRound2}, {u"RGB", KRgb},
    {u"IF", KIf},
    {u"AVEDEV", KStat<SAvedev>}, {u"DEVSQ", KStat<SDevsq>}, {u"FORCAST", KStat<SForcast>}, {u"STD", KStat<SStd>},
    {u"STDP", KStat<SStdp>}, {u"SLOPE", KStat<SSlope>}, {u"VAR", KStat<SVar>}, {u"VARP", KStat<SVarp>},
    {u"VALUEAVERAGE", KValueAverage}, {u"CORREL", KCorrel},
    {u"COST", KWinner<45>}, {u"WINNER", KWinner<21>}, {u"WINNERTYPE", KWinner<46>},
    {u"DOWNWARD", KRun<false>}, {u"UPWARD", KRun<true>}, {u"PEAK", KTurn<true, false>},
    {u"PEAKBARS", KTurn<true, true>}, {u"TROUGH", KTurn<false, false>}, {u"TROUGHBARS", KTurn<false, true>},
    {u"ZIG", KZig}, {u"SAR", KSar<false>}, {u"SARTURN", KSar<true>}, {u"SLOWDOWNCROSS", KSlowCross<false>},
    {u"SLOWUPCROSS", KSlowCross<true>}, {u"TOWERVALUE", KTower},
    {u"INDEXA", KIndex}, {u"INDEXADV", KIndex}, {u"INDEXC", KIndex}, {u"INDEXDEC", KIndex}, {u"INDEXH", KIndex},
    {u"INDEXL", KIndex}, {u"INDEXO", KIndex}, {u"INDEXV", KIndex}, {u"SCREENUM", KScreenNum},
    {u"CAPITAL", KCapital}, {u"TOTALCAPITAL", KTotalCapital}, {u"HYZSCODE", KHyzsCode}, {u"HSL", KHsl},
    {u"TOPRANGE", KRangeFn<0>}, {u"LOWRANGE", KRangeFn<1>}, {u"FINDHIGH", KFind<true, false>},
    {u"FINDHIGHBARS", KFind<true, true>}, {u"FINDLOW", KFind<false, false>}, {u"FINDLOWBARS", KFind<false, true>},
    {u"DYNAINFO", KSourceItem<&CIndexDataSource::GetDynaInfo>}, {u"FINANCE", KSourceItem<&CIndexDataSource::GetFinance>},
    {u"DRAWICON", KDrawAt}, {u"DRAWTEXT", KDrawAt}, {u"POLYLINE", KDrawAt}, {u"DRAWNUMBER", KDrawNumber},
    {u"STICKLINE", KStickLine}, {u"RSTICKLINE", KStickLine}, {u"DRAWKLINE", KDrawKLine}, {u"DRAWKLINE2", KDrawKLine},
    {u"DRAWLINE", KDrawLine}, {u"DRAWBAND", KDrawBand}, {u"VERTLINE", KVertLine}, {u"PARTLINE", KPart<false>},
    {u"FILLRGN", KPart<true>},
};
// clang-format on

// Kernels by function entry; functions without one compute as empty.
const std::vector<Kernel>& KernelTable() {
  static const std::vector<Kernel> table = [] {
    std::vector<Kernel> t(static_cast<size_t>(GetFormulaFunctionInfoCount()), KEmptyFn);
    for (const Binding& b : kBindings)
      if (const T_FormulaFunctionInfo* f = FindFormulaFunction(CString(b.name)))
        t[static_cast<size_t>(f->m_iEntry)] = b.kernel;
    return t;
  }();
  return table;
}

float Field(int entry, const Kline& b) {
  const CString& n = GetFormulaFunctionInfo(entry).m_StrName;
  if (n == u"OPEN" || n == u"O" || n == u"INDEXO") return b.open;
  if (n == u"HIGH" || n == u"H" || n == u"INDEXH") return b.high;
  if (n == u"LOW" || n == u"L" || n == u"INDEXL") return b.low;
  if (n == u"VOL" || n == u"V" || n == u"INDEXV") return b.vol;
  if (n == u"AMOUNT" || n == u"AMO" || n == u"INDEXA") return b.amount;
  if (n == u"HOLD" || n == u"OPI") return b.hold;
  if (n == u"BUYVOL") return b.buyvol;
  if (n == u"SELLVOL") return b.vol - b.buyvol;
  if (n == u"INDEXADV") return b.advance;
  if (n == u"INDEXDEC") return b.decline;
  return b.close;
}

void FillAligned(CFormulaEngine::Impl& e, const std::vector<Kline>& other, int entry, Slot& s, int from, int to) {
  for (int i = from; i <= to; ++i) {
    const Kline& b = other[static_cast<size_t>(i)];
    s.v[static_cast<size_t>(i)] = b.day == 0 && b.close == 0 ? kEmpty : Field(entry, b);
  }
  (void)e;
}

std::u16string RefIndexCode(const CFormulaEngine::Impl& e) {
  if (e.hasExtra && !e.extra.StrRefIndexCode.IsEmpty()) return e.extra.StrRefIndexCode.Str();
  return u"000001";
}

void KIndex(CFormulaEngine::Impl& e, int ins, const Arg*, int, Slot& s, int from, int to) {
  FillAligned(e, e.Aligned(RefIndexCode(e), e.Period()), e.prog->m_aInstr[static_cast<size_t>(ins)].m_iIndex, s, from,
              to);
}

}  // namespace

const std::vector<Kline>& CFormulaEngine::Impl::Aligned(const std::u16string& code, int period) {
  auto key = std::make_pair(code, period);
  auto it = fetched.find(key);
  if (it != fetched.end() && static_cast<int>(it->second.size()) == n) return it->second;
  std::vector<Kline>& out = fetched[key];
  out.assign(static_cast<size_t>(n), Kline{});
  std::vector<Kline> other;
  CIndexDataSource* src = Source();
  const long um = hasExtra ? extra.lUserMinutes : 0, ud = hasExtra ? extra.lUserDays : 0;
  if (!src || !src->GetBars(CString(code), merch, period, um, ud, other) || other.empty()) return out;
  // the last other bar at or before each own bar
  size_t k = 0;
  for (int i = 0; i < n; ++i) {
    while (k < other.size() && other[k].day <= bars[i].day) ++k;
    if (k > 0) out[static_cast<size_t>(i)] = other[k - 1];
  }
  // a longer period's bar stamped at its end covers the own bars before it
  if (period != Period()) {
    size_t j = 0;
    for (int i = 0; i < n; ++i) {
      while (j < other.size() && other[j].day < bars[i].day) ++j;
      if (j < other.size()) out[static_cast<size_t>(i)] = other[j];
    }
  }
  return out;
}

void CFormulaEngine::Impl::ComputeRange(int ins, int from, int to) {
  const T_FormulaInstr& in = prog->m_aInstr[static_cast<size_t>(ins)];
  Slot& s = slots[static_cast<size_t>(ins)];
  s.computed = true;
  if (s.constant) {
    // numbers, parameters, and operations of them: one value for every bar
    if (in.m_eOp == EFOConst || in.m_eOp == EFOString) return s.v.assign(1, in.m_fValue);
    if (in.m_eOp == EFOParam) {
      const bool ok = in.m_iIndex >= 0 && in.m_iIndex < static_cast<int>(params.size());
      return s.v.assign(1, ok ? params[static_cast<size_t>(in.m_iIndex)] : 0.f);
    }
    s.v.assign(1, 0.f);
    from = to = 0;
  }
  Arg a[16];
  const int na = std::min(in.m_iArgs, 16);
  for (int k = 0; k < na; ++k) {
    const Slot& o = slots[static_cast<size_t>(prog->m_aArgs[static_cast<size_t>(in.m_iFirstArg + k)])];
    a[k] = Arg{o.v.data(), o.constant ? 0u : 1u};
  }
  float* out = s.v.data();
  auto bin = [&](auto f) {
    // one loop per shape of the operands (series or constant), each without a stride
    auto run = [&](auto xs, auto ys) {
      for (int i = from; i <= to; ++i) {
        // the value is worked out either way (no branch): an empty operand then empties it
        const float x = xs(i), y = ys(i), r = f(x, y);
        out[i] = (Bad(x) | Bad(y)) ? kEmpty : r;
      }
    };
    const float* px = a[0].p;
    const float* py = a[1].p;
    auto series = [](const float* p) { return [p](int i) { return p[i]; }; };
    auto constant = [](const float* p) { return [c = p[0]](int) { return c; }; };
    if (!a[0].constant() && !a[1].constant()) run(series(px), series(py));
    else if (!a[0].constant()) run(series(px), constant(py));
    else if (!a[1].constant()) run(constant(px), series(py));
    else run(constant(px), constant(py));
  };
  switch (in.m_eOp) {
    case EFOConst:
    case EFOParam:
    case EFOString: break;
    case EFONeg:
      for (int i = from; i <= to; ++i) out[i] = Bad(a[0].at(i)) ? kEmpty : -a[0].at(i);
      break;
    case EFONot:
      for (int i = from; i <= to; ++i) out[i] = Bad(a[0].at(i)) ? kEmpty : a[0].at(i) == 0.f ? 1.f : 0.f;
      break;
    case EFOAdd: bin([](float x, float y) { return Val(static_cast<double>(x) + y); }); break;
    case EFOSub: bin([](float x, float y) { return Val(static_cast<double>(x) - y); }); break;
    case EFOMul: bin([](float x, float y) { return Val(static_cast<double>(x) * y); }); break;
    case EFODiv: bin([](float x, float y) { return y == 0.f ? kEmpty : Val(static_cast<double>(x) / y); }); break;
    case EFOGt: bin([](float x, float y) { return x > y ? 1.f : 0.f; }); break;
    case EFOLt: bin([](float x, float y) { return x < y ? 1.f : 0.f; }); break;
    case EFOGe: bin([](float x, float y) { return x >= y ? 1.f : 0.f; }); break;
    case EFOLe: bin([](float x, float y) { return x <= y ? 1.f : 0.f; }); break;
    case EFOEq: bin([](float x, float y) { return x == y ? 1.f : 0.f; }); break;
    case EFONe: bin([](float x, float y) { return x != y ? 1.f : 0.f; }); break;
    case EFOAnd: bin([](float x, float y) { return x != 0.f && y != 0.f ? 1.f : 0.f; }); break;
    case EFOOr: bin([](float x, float y) { return x != 0.f || y != 0.f ? 1.f : 0.f; }); break;
    case EFOFunc: kernels[static_cast<size_t>(ins)](*this, ins, a, na, s, from, to); break;
    case EFOCrossMerch:
      FillAligned(*this, Aligned(prog->m_aStrings[static_cast<size_t>(in.m_iRef)].Str(), Period()), in.m_iIndex, s,
                  from, to);
      break;
    case EFOCrossPeriod: FillAligned(*this, Aligned(std::u16string(), in.m_iRef), in.m_iIndex, s, from, to); break;
  }
}

bool CIndexDataSource::GetDynaInfo(CMerch*, int, float&) { return false; }
bool CIndexDataSource::GetFinance(CMerch*, int, float&) { return false; }

CFormulaEngine::CFormulaEngine()
    : m_pCompiler(std::make_unique<CFormularComputeParent>()), m_pImpl(std::make_unique<Impl>()) {}
CFormulaEngine::~CFormulaEngine() = default;

bool CFormulaEngine::Compile(const CString& StrText, const std::vector<std::pair<CString, float>>& aParams) {
  CString StrLower(StrText);
  StrLower.MakeLower();
  m_pCompiler = std::make_unique<CFormularComputeParent>(StrLower);
  m_pImpl = std::make_unique<Impl>();
  m_aOutputs.clear();
  m_iCount = 0;
  for (const auto& [name, value] : aParams) m_pCompiler->AddPara(name, value);
  if (m_pCompiler->Devide() != 0) return false;
  m_pCompiler->TakeNameCase(StrText);
  const T_FormulaProgram& prog = m_pCompiler->GetProgram();
  m_pImpl->prog = &prog;
  m_pImpl->params = m_pCompiler->GetParaValues();
  m_pImpl->slots.resize(prog.m_aInstr.size());
  m_pImpl->kernels.assign(prog.m_aInstr.size(), KEmptyFn);
  const std::vector<Kernel>& table = KernelTable();
  for (size_t i = 0; i < prog.m_aInstr.size(); ++i) {
    const T_FormulaInstr& in = prog.m_aInstr[i];
    if (in.m_eOp == EFOFunc) m_pImpl->kernels[i] = table[static_cast<size_t>(in.m_iIndex)];
    m_pImpl->slots[i].constant = (in.m_dwFlags & KInstrConstant) != 0;
    if (in.m_eOp == EFOFunc) {
      const T_FormulaFunctionInfo& f = GetFormulaFunctionInfo(in.m_iIndex);
      const CString& name = f.m_StrName;
      m_pImpl->slots[i].state = name == u"MA" || name == u"SUM" || name == u"SAR" || name == u"SARTURN" ||
                                name == u"HHV" || name == u"LLV" || name == u"HHVBARS" || name == u"LLVBARS" ||
                                name == u"COUNT" || name == u"EVERY" || name == u"EXIST";
      // SAR keeps its direction, extreme and acceleration; the others a total (or extreme) and a count (or bar)
      if (m_pImpl->slots[i].state) m_pImpl->slots[i].auxCount = name == u"SAR" || name == u"SARTURN" ? 3 : 2;
      m_pImpl->slots[i].drawing = f.m_eKind == EFFKDrawing || name == u"SARTURN";
    }
  }
  for (size_t k = 0; k < prog.m_aStmts.size(); ++k)
    if (prog.m_aStmts[k].m_eKind != EFSKVariable) m_aOutputs.push_back(static_cast<int>(k));
  m_pImpl->broadcast.resize(m_aOutputs.size());
  return true;
}

bool CFormulaEngine::Compile(const CFormularContent& content) {
  std::vector<std::pair<CString, float>> params;
  const bool maRule = content.m_StrName.Find(u"MA") >= 0;
  for (int i = 0; i < content.m_iParamNum && i < KMaxFormularParams; ++i) {
    float v = i < content.m_aDefaultVals.GetSize() ? content.m_aDefaultVals[i] : content.m_aParams[i].m_fDefault;
    if (maRule && !(v >= 1.f && v <= 1000.f)) v = 2.f;
    params.emplace_back(content.m_aParams[i].m_StrName, v);
  }
  return Compile(content.m_StrFormular, params);
}

void CFormulaEngine::SetContext(CMerch* pMerch, const MerchExtraInfo* pExtra, CIndexDataSource* pSource) {
  m_pImpl->merch = pMerch;
  m_pImpl->hasExtra = pExtra != nullptr;
  if (pExtra) {
    m_pImpl->extra.lShowNum = pExtra->lShowNum;
    m_pImpl->extra.lShowFirst = pExtra->lShowFirst;
    m_pImpl->extra.iPeriod = pExtra->iPeriod;
    m_pImpl->extra.lUserMinutes = pExtra->lUserMinutes;
    m_pImpl->extra.lUserDays = pExtra->lUserDays;
    m_pImpl->extra.pMerch = pExtra->pMerch;
    m_pImpl->extra.StrRefIndexCode = pExtra->StrRefIndexCode;
    m_pImpl->extra.pNode = pExtra->pNode;
    if (!pMerch) m_pImpl->merch = pExtra->pMerch;
  }
  m_pImpl->source = pSource;
  m_pImpl->fetched.clear();
}

bool CFormulaEngine::Compute(const Kline* pBars, int iCount) {
  Impl& e = *m_pImpl;
  m_bIncremental = false;
  if (!e.prog || iCount < 0 || (iCount > 0 && !pBars)) return false;
  e.bars = pBars;
  e.n = iCount;
  m_iCount = iCount;
  e.fetched.clear();
  const size_t n = static_cast<size_t>(iCount);
  for (size_t i = 0; i < e.slots.size(); ++i) {
    Slot& s = e.slots[i];
    s.computed = false;
    if (s.constant) {
      s.v.assign(1, 0.f);
    } else {
      // every bar is written by the computation: no fill needed
      Fit(s.v, n);
      s.v.resize(n);
      // state is written at every bar before it is read
      for (int k = 0; k < s.auxCount; ++k) {
        Fit(s.aux[k], n);
        s.aux[k].resize(n);
      }
      if (s.drawing)
        for (auto& x : s.extra) {
          Fit(x, n);
          x.assign(n, kNone);
        }
    }
  }
  // the bars' fields first, together (up to eight, each once)
  std::vector<std::pair<float*, long>> fields;
  std::vector<bool> filled(e.slots.size(), false);
  if (iCount > 0)
    for (size_t i = 0; i < e.slots.size() && fields.size() < 8; ++i) {
      const long at = e.prog->m_aInstr[i].m_eOp == EFOFunc && !e.slots[i].constant ? BarFieldOffset(e.kernels[i]) : -1;
      if (at < 0) continue;
      fields.emplace_back(e.slots[i].v.data(), at);
      filled[i] = true;
      e.slots[i].computed = true;
    }
  if (!fields.empty()) FillBarFields(pBars, iCount, fields);
  for (size_t i = 0; i < e.slots.size(); ++i)
    if (!filled[i] && (e.slots[i].constant || iCount > 0)) e.ComputeRange(static_cast<int>(i), 0, iCount - 1);
  if (iCount > 0) e.last = pBars[iCount - 1];
  if (iCount > 1) e.beforeLast = pBars[iCount - 2];
  return true;
}

bool CFormulaEngine::UpdateLast(const Kline* pBars, int iCount) {
  Impl& e = *m_pImpl;
  const int old = e.n;
  // only the newest bar may differ: the one before it must be the one seen
  const bool same =
      iCount == old && old >= 1 && (old < 2 || SameKline(pBars[old - 2], e.beforeLast));
  const bool appended = iCount == old + 1 && old >= 1 && SameKline(pBars[old - 1], e.last);
  if (!e.prog || !pBars || (!same && !appended)) return Compute(pBars, iCount);
  e.bars = pBars;
  e.n = iCount;
  m_iCount = iCount;
  const size_t n = static_cast<size_t>(iCount);
  const T_FormulaProgram& prog = *e.prog;
  // bars of other merchs and periods are fetched again: their newest bar may have moved too
  e.fetched.clear();
  if (appended) {
    // one array grown ahead a push at most, while every array has room
    size_t arrays = 0;
    for (const Slot& s : e.slots)
      if (!s.constant) arrays += 1 + static_cast<size_t>(s.auxCount) + (s.drawing ? 3 : 0);
    const size_t ahead = kGrowAhead + arrays;
    bool grown = false;
    for (size_t i = 0; i < e.slots.size() && !grown; ++i) {
      Slot& s = e.slots[i];
      if (s.constant) continue;
      grown = GrowEarly(s.v, n, ahead);
      for (int k = 0; k < s.auxCount && !grown; ++k) grown = GrowEarly(s.aux[k], n, ahead);
      if (s.drawing)
        for (auto& x : s.extra)
          if (!grown) grown = GrowEarly(x, n, ahead);
    }
  }
  bool whole = false;
  for (size_t i = 0; i < e.slots.size(); ++i) {
    Slot& s = e.slots[i];
    if (s.constant) continue;
    const DWORD f = prog.m_aInstr[i].m_dwFlags;
    const bool all = (f & (KInstrLookAhead | KInstrWhole)) != 0;
    if (appended) {
      Fit(s.v, n);
      s.v.resize(n, kEmpty);
      for (int k = 0; k < s.auxCount; ++k) {
        Fit(s.aux[k], n);
        s.aux[k].resize(n, 0.0);
      }
      if (s.drawing)
        for (auto& x : s.extra) {
          Fit(x, n);
          x.resize(n, kNone);
        }
    }
    if (all) {
      whole = true;
      e.ComputeRange(static_cast<int>(i), 0, iCount - 1);
    } else {
      e.ComputeRange(static_cast<int>(i), iCount - 1, iCount - 1);
    }
  }
  e.last = pBars[iCount - 1];
  if (iCount > 1) e.beforeLast = pBars[iCount - 2];
  m_bIncremental = !whole;
  return true;
}

const T_FormulaStmt& CFormulaEngine::GetOutputStmt(int iOutput) const {
  return m_pCompiler->GetProgram().m_aStmts.at(static_cast<size_t>(m_aOutputs.at(static_cast<size_t>(iOutput))));
}

const float* CFormulaEngine::GetOutputValues(int iOutput, int iArray) const {
  if (iOutput < 0 || iOutput >= GetOutputCount() || iArray < 0 || iArray > 3) return nullptr;
  const Slot& s = m_pImpl->slots.at(static_cast<size_t>(GetOutputStmt(iOutput).m_iInstr));
  if (iArray == 0) {
    if (!s.constant) return s.v.data();
    std::vector<float>& b = m_pImpl->broadcast[static_cast<size_t>(iOutput)];
    b.assign(static_cast<size_t>(m_iCount), s.v.empty() ? kEmpty : s.v[0]);
    return b.data();
  }
  const Series<float>& x = s.extra[iArray - 1];
  const int d = GetOutputDrawing(iOutput);
  return d < 0 || x.size() != static_cast<size_t>(m_iCount) ? nullptr : x.data();
}

int CFormulaEngine::GetOutputDrawing(int iOutput) const {
  const T_FormulaInstr& in =
      m_pCompiler->GetProgram().m_aInstr.at(static_cast<size_t>(GetOutputStmt(iOutput).m_iInstr));
  if (in.m_eOp != EFOFunc || GetFormulaFunctionInfo(in.m_iIndex).m_eKind != EFFKDrawing) return -1;
  return in.m_iIndex;
}

CString CFormulaEngine::GetOutputText(int iOutput) const {
  const T_FormulaProgram& prog = m_pCompiler->GetProgram();
  const T_FormulaInstr& in = prog.m_aInstr.at(static_cast<size_t>(GetOutputStmt(iOutput).m_iInstr));
  for (int k = 0; k < in.m_iArgs; ++k) {
    const T_FormulaInstr& a = prog.m_aInstr[static_cast<size_t>(prog.m_aArgs[static_cast<size_t>(in.m_iFirstArg + k)])];
    if (a.m_eOp == EFOString && a.m_iIndex >= 0) return prog.m_aStrings.at(static_cast<size_t>(a.m_iIndex));
  }
  return CString();
}

float CFormulaEngine::GetOutputArg(int iOutput, int iArg, float fDefault) const {
  const T_FormulaProgram& prog = m_pCompiler->GetProgram();
  const T_FormulaInstr& in = prog.m_aInstr.at(static_cast<size_t>(GetOutputStmt(iOutput).m_iInstr));
  if (in.m_eOp != EFOFunc || iArg < 0 || iArg >= in.m_iArgs) return fDefault;
  const Slot& s = m_pImpl->slots[static_cast<size_t>(prog.m_aArgs[static_cast<size_t>(in.m_iFirstArg + iArg)])];
  if (s.v.empty()) return fDefault;
  const float v = s.constant ? s.v[0] : (m_iCount > 0 ? s.v[static_cast<size_t>(m_iCount - 1)] : fDefault);
  return Bad(v) ? fDefault : v;
}
