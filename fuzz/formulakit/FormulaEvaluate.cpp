// The evaluator on formulas built from the input over a series built from
// it: every compiled formula computes without a crash or a hang, its values
// are numbers or the two markers, and the newest-bar update after a push
// equals a full recompute.
#include "FuzzReach.h"
#include "FormulaEngine.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Hands out the input front to back, each byte once. Past the end Byte() returns 0 and leaves `at`
// alone, so callers need no length check, but a loop that waits for input to run out must ask
// More().
struct Reader {
  const uint8_t* p;
  size_t n;
  size_t at = 0;
  uint8_t Byte() { return at < n ? p[at++] : 0; }
  bool More() const { return at < n; }
};

// A random expression: numbers, data names, operators and catalogue
// functions with their arities.
std::u16string Expr(Reader& r, int depth) {
  static const char16_t* const kData[] = {u"C", u"O", u"H", u"L", u"V", u"AMOUNT", u"HOLD", u"DATE", u"BARPOS"};
  static const char16_t* const kOps[] = {u"+", u"-", u"*", u"/", u">", u"<", u"=", u" AND ", u" OR "};
  const uint8_t b = r.Byte();
  // Bounds the recursion: past depth 4, or once the input is used up, only a plain name comes
  // back, so nesting ends however long the input is. With b = 12, 12 % 9 = 3 gives L.
  if (depth > 4 || !r.More()) return kData[b % 9];
  switch (b % 5) {
    case 0: {
      const uint8_t v = r.Byte();
      std::u16string s;
      // The high bit of b shifts the number down by 64 so that negatives occur: b = 0x82 (130 % 5
      // = 0) with v = 10 gives "-54", while b = 5 gives "10".
      for (char ch : std::to_string(static_cast<int>(v) - (b & 0x80 ? 64 : 0))) s += static_cast<char16_t>(ch);
      return s;
    }
    case 1: return kData[r.Byte() % 9];
    case 2: return u"(" + Expr(r, depth + 1) + kOps[r.Byte() % 9] + Expr(r, depth + 1) + u")";
    default: {
      const int count = GetFormulaFunctionInfoCount();
      // A drawing function is accepted only at depth 0, never as an argument. The cap on tries
      // matters once the input is spent: both bytes are then 0, the same entry comes up each time,
      // and the fallback C ends the search.
      for (int tries = 0; tries < 8; ++tries) {
        const T_FormulaFunctionInfo& f = GetFormulaFunctionInfo((r.Byte() * 256 + r.Byte()) % count);
        if (f.m_eKind != EFFKValue && !(f.m_eKind == EFFKDrawing && depth == 0)) continue;
        std::u16string s = f.m_StrName.Str();
        if (f.m_iArgs == 0) return s;
        s += u"(";
        // Picks a count from the minimum to the maximum inclusive: with 2 to 4 arguments and a
        // byte of 7, 2 + 7 % 3 = 3. A fixed arity consumes no byte.
        const int args = f.m_iMinArgs + (f.m_iArgs > f.m_iMinArgs ? r.Byte() % (f.m_iArgs - f.m_iMinArgs + 1) : 0);
        for (int k = 0; k < args; ++k) {
          if (k) s += u",";
          s += k == f.m_iTextArg ? u"'T'" : Expr(r, depth + 1);
        }
        return s + u")";
      }
      return u"C";
    }
  }
}

// Reports what failed, for the reproducer's reader.
[[noreturn]] void Fail(const char* why, const std::u16string& text, int line) {
  std::string t;
  for (char16_t c : text) t += c < 0x80 ? static_cast<char>(c) : '?';
  std::fprintf(stderr, "%s (line %d): %s\n", why, line, t.c_str());
  std::abort();
}

// Only array 0 of an output must be free of NaN; arrays 1 to 3 may hold it, and an absent array is
// skipped.
void CheckValues(const CFormulaEngine& e) {
  for (int k = 0; k < e.GetOutputCount(); ++k)
    for (int a = 0; a < 4; ++a)
      if (const float* p = e.GetOutputValues(k, a))
        for (int i = 0; i < e.GetBarCount(); ++i)
          if (std::isnan(p[i]) && a == 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Also keeps the `% size` indexing below from dividing by zero.
  if (size < 4) return 0;
  Reader r{data, size};
  // the series: up to 300 bars, prices from the input
  const int bars = 1 + r.Byte() % 200 + (r.Byte() & 1) * 100;
  std::vector<Kline> k(static_cast<size_t>(bars));
  // The bars index `data` directly rather than through the reader, so the same bytes shape both
  // series and formula, and short inputs repeat.
  for (int i = 0; i < bars; ++i) {
    Kline& b = k[static_cast<size_t>(i)];
    // The divisor, 1 to 4, is chosen per bar, so times can step backwards: bar 4 undivided lies
    // 345600 seconds after the start, bar 5 divided by 4 only 108000.
    b.day = 1600000000LL + i * 86400LL / (1 + (data[i % size] & 3));
    b.close = 1.f + static_cast<float>(data[(i * 7 + 1) % size]) / 8.f;
    b.open = 1.f + static_cast<float>(data[(i * 5 + 2) % size]) / 8.f;
    // Prices start at 1 and high and low enclose open and close, so bars stay well formed; volume
    // and holding may be 0.
    b.high = std::max(b.open, b.close) + static_cast<float>(data[(i * 3) % size] % 16) / 16.f;
    b.low = std::min(b.open, b.close) * 0.9f;
    b.vol = static_cast<float>(data[(i * 11) % size]) * 10.f;
    b.hold = b.vol / 2;
  }
  // the formula: a few statements, or the input's own text
  std::u16string text;
  if (r.Byte() & 0x80) {
    while (r.More()) text += static_cast<char16_t>(r.Byte());
  } else {
    const int stmts = 1 + r.Byte() % 4;
    for (int s = 0; s < stmts && r.More(); ++s) {
      // One byte sets the statement's form: 64 % 3 = 1 gives a "Y0:" prefix and bit 0x40 adds the
      // colour. A remainder of 2 leaves the expression unnamed.
      const uint8_t kind = r.Byte();
      if (kind % 3 == 0)
        text += u"X" + std::u16string(1, static_cast<char16_t>(u'0' + s)) + u":=";
      else if (kind % 3 == 1)
        text += u"Y" + std::u16string(1, static_cast<char16_t>(u'0' + s)) + u":";
      text += Expr(r, 0);
      if (kind & 0x40) text += u",COLORRED";
      text += u";";
    }
  }
  CFormulaEngine e;
  // A refused formula is a normal end; one that compiles must also compute.
  if (!e.Compile(CString(text), {{u"n", 5.f}, {u"m", 3.f}})) return 0;
  FuzzReached();
  if (!e.Compute(k.data(), bars)) std::abort();
  CheckValues(e);
  T_IndexOutArray out;
  FillIndexOutArray(e, nullptr, out);
  // a push changes the newest bar, then a new bar comes
  for (int push = 0; push < 2; ++push) {
    if (push == 1) {
      Kline b = k.back();
      b.day += 86400;
      k.push_back(b);
    }
    k.back().close *= 1.01f;
    k.back().high = std::max(k.back().high, k.back().close);
    // `e` carries its state over from Compute and the earlier push, while `full` starts afresh
    // each round with the same text and parameters. The data pointer is taken again because
    // push_back may have moved the bars.
    if (!e.UpdateLast(k.data(), static_cast<int>(k.size()))) std::abort();
    CFormulaEngine full;
    full.Compile(CString(text), {{u"n", 5.f}, {u"m", 3.f}});
    full.Compute(k.data(), static_cast<int>(k.size()));
    for (int o = 0; o < full.GetOutputCount(); ++o)
      for (int a = 0; a < 4; ++a) {
        const float* x = e.GetOutputValues(o, a);
        const float* y = full.GetOutputValues(o, a);
        if ((x == nullptr) != (y == nullptr)) Fail("arrays differ", text, o);
        // The comparison is bit for bit: NaNs with equal bits match, but 0.0 and -0.0 do not.
        if (x && std::memcmp(x, y, sizeof(float) * k.size()) != 0) Fail("update differs from a recompute", text, o);
      }
  }
  return 0;
}
