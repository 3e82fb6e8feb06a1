/*
 * Turns Chinese text into initial letters and tests whether a candidate matches a typed pattern of
 * such letters, working on two-byte GBK codes, which are grouped by pronunciation in their first
 * level. InitPy builds the table of extra characters once, and MatchPy reads it without a lock, so
 * InitPy has to finish before other threads start matching. Without InitPy the ranges and
 * full-width capitals still match; only the extras are lost. ConvertHZToPY is independent of that
 * table: it simplifies the text first, then takes one of two routes depending on the system code
 * page.
 */
#include "PinYin.h"

#include "CodePage.h"
#include "TextCoding.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace {

// First GBK code of each letter's level-1 range (I, U and V are empty); the
// last entry ends Z.
constexpr uint16_t kLetterFirst[27] = {
    0xB0A1, 0xB0C5, 0xB2C1, 0xB4EE, 0xB6EA, 0xB7A2, 0xB8C1, 0xB9FE, 0xBBF7, 0xBBF7, 0xBFA6, 0xC0AC, 0xC2E8, 0xC4C3,
    0xC5B6, 0xC5BE, 0xC6DA, 0xC8BB, 0xC8F6, 0xCBFA, 0xCDDA, 0xCDDA, 0xCDDA, 0xCEF4, 0xD1B9, 0xD4D1, 0xD7F9};

// Extra characters that the matcher accepts per letter.
struct Polyphone {
  // Upper case, because GetPyValue raises its argument before comparing.
  char letter;
  const char16_t* chars;
};
constexpr Polyphone kPolyphones[] = {
    {'C', u"重宸"},   {'F', u"孚"},         {'G', u"轧辊"},   {'H', u"隍寰桦晖行"}, {'J', u"骥窖琚"},
    {'K', u"坤"},     {'L', u"漯泸浏"},     {'M', u"岷茉钼"}, {'Q', u"琦琪"},       {'R', u"榕"},
    {'S', u"汕"},     {'T', u"沱钛钽"},     {'X', u"鑫籼"},   {'Y', u"甬兖钰"},     {'Z', u"藏圳酯"},
};

// A row ends at its first zero or after 16 codes, so a full row has no terminator and readers must
// check both.
constexpr int kExtraPerLetter = 16;
uint16_t g_extra[26][kExtraPerLetter];
bool g_extraFilled = false;

// Level-1 initials by zone-position code.
constexpr int kLevel1Bounds[] = {1601, 1637, 1833, 2078, 2274, 2302, 2433, 2594, 2787, 3106, 3212, 3472,
                                 3635, 3722, 3730, 3858, 4027, 4086, 4390, 4558, 4684, 4925, 5249};
constexpr char kLevel1Letters[] = "abcdefghjklmnopqrstwxyz";

// Indexed by (lead - 0xD8) * 94 + (trail - 0xA1): 0xD8A1 is entry 0, 0xD9A1 is entry 94 and 0xF7FE
// is entry 3007.
constexpr char kLevel2[] =
#include "PinYinLevel2.inc"
    ;
// The extra one is the string's terminating zero.
static_assert(sizeof(kLevel2) == 3008 + 1, "one initial per level-2 character");

// The bounds ascend, so the last one not above the code wins. Code 1700 passes 1601 and 1637 but
// not 1833, which gives 'b'. A code below 1601 gives 0.
char Level1Initial(int code) {
  char r = 0;
  for (int i = 0; i < 23; ++i)
    if (code >= kLevel1Bounds[i]) r = kLevel1Letters[i];
  return r;
}

// Here letter is 0 to 25; the range test also reads entry letter + 1, which is why the table has
// 27 entries. An empty range such as I, where both ends are 0xBBF7, can match nothing.
bool CellMatchesLetter(unsigned char b1, unsigned char b2, int letter) {
  const unsigned code = (b1 << 8) | b2;
  if (code >= kLetterFirst[letter] && code < kLetterFirst[letter + 1]) return true;
  // Full-width capitals lie in a row from 0xA3C1, so letter 2 (C) is 0xA3C3.
  if (b1 == 0xA3 && b2 == 0xC1 + letter) return true;  // full-width capital
  if (g_extraFilled)
    for (int k = 0; k < kExtraPerLetter && g_extra[letter][k]; ++k)
      if (g_extra[letter][k] == code) return true;
  return false;
}

// Traditional characters read as their simplified forms.
std::u16string ToSimplified(const std::u16string& text) {
  // The one transliterator is shared by all callers, and the lock covers its creation as well as
  // its use.
  static std::mutex lock;
  static std::unique_ptr<icu::Transliterator> tr;
  static bool tried = false;
  std::lock_guard<std::mutex> guard(lock);
  // Creation is attempted once. After a failure, each later call returns its text unchanged
  // instead of trying again.
  if (!tried) {
    tried = true;
    UErrorCode err = U_ZERO_ERROR;
    tr.reset(icu::Transliterator::createInstance("Hant-Hans", UTRANS_FORWARD, err));
    if (U_FAILURE(err)) tr.reset();
  }
  if (!tr) return text;
  icu::UnicodeString s(reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()));
  tr->transliterate(s);
  return std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), static_cast<size_t>(s.length()));
}

// The initial of a GBK code by the letter ranges (0 below the first).
char LetterByRange(unsigned code) {
  char r = 0;
  for (int i = 0; i < 26; ++i)
    if (code >= kLetterFirst[i] && kLetterFirst[i] != kLetterFirst[i + 1]) r = static_cast<char>('A' + i);
  return r;
}

}  // namespace

bool _is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Accepts exactly one letter of either case; other lengths and letters without an entry give an
// empty string.
CString GetPyValue(const CString& StrLetter) {
  if (StrLetter.GetLength() != 1) return CString();
  char16_t c = StrLetter[0];
  if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  for (const Polyphone& p : kPolyphones)
    if (p.letter == c) return CString(p.chars);
  return CString();
}

void InitPy() {
  // Clearing first lets a repeated call rebuild the rows and keeps the zero that ends each short
  // row.
  std::memset(g_extra, 0, sizeof g_extra);
  for (int i = 0; i < 26; ++i) {
    char16_t letter[2] = {static_cast<char16_t>(u'A' + i), 0};
    CString chars = GetPyValue(CString(letter));
    std::string gbk;
    if (chars.IsEmpty() || !Unicode2MultiChar(936, chars.GetString(), gbk)) continue;
    if (gbk.size() > 512) gbk.resize(512);
    int n = 0;
    for (size_t k = 0; k + 1 < gbk.size() && n < kExtraPerLetter; k += 2) {
      unsigned char b1 = static_cast<unsigned char>(gbk[k]), b2 = static_cast<unsigned char>(gbk[k + 1]);
      // Only pairs with both bytes at 0xA0 or above are stored; n advances only on a store, so
      // rows have no gaps.
      if (b1 < 0xA0 || b2 < 0xA0) continue;
      g_extra[i][n++] = static_cast<uint16_t>((b1 << 8) | b2);
      g_extraFilled = true;
    }
  }
}

// Finds the pattern anywhere in the candidate, ignoring case. The candidate is first reduced to
// cells, one for each letter, digit or two-byte character, and the pattern then slides over them.
// For example, the bytes D6D0 B9FA match "zg", since 0xD6D0 is in the Z range and 0xB9FA in the G
// range.
bool MatchPy(const char* pszCandidate, const char* pszPattern, int nPatternLength) {
  if (!pszCandidate || !*pszCandidate || !pszPattern || !*pszPattern || nPatternLength <= 0) return false;
  // The given length is an upper limit; a terminating zero ends the pattern earlier.
  const int n = static_cast<int>(strnlen(pszPattern, static_cast<size_t>(nPatternLength)));
  bool anyLetter = false;
  for (int i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(pszPattern[i]) >= 0x80) return false;
    if (_is_alpha(pszPattern[i])) anyLetter = true;
  }
  // A pattern of digits or dots alone never matches, nor does one with a byte of 0x80 or above.
  if (!anyLetter) return false;

  struct Cell {
    unsigned char b1, b2;
    bool wide;
  };
  Cell cells[256];
  int count = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pszCandidate); *p && count < 256;) {
    // A lead byte takes the next byte with it. If that is the terminating zero, the step is one
    // byte, so the loop stops on the zero and not beyond it.
    if (*p >= 0xA0) {
      unsigned char b2 = p[1];
      cells[count++] = {p[0], b2, true};
      p += b2 ? 2 : 1;
    } else {
      if (_is_alpha(static_cast<char>(*p)))
        cells[count++] = {static_cast<unsigned char>(*p >= 'a' ? *p - 32 : *p), 0, false};
      else if (*p >= '0' && *p <= '9')
        cells[count++] = {*p, 0, false};
      // Other bytes make no cell, so punctuation and spaces in the candidate do not break a match:
      // "A-B" matches "ab".
      ++p;
    }
  }
  // A pattern longer than the cell list never enters this loop and gives false.
  for (int s = 0; s + n <= count; ++s) {
    bool ok = true;
    for (int e = 0; e < n && ok; ++e) {
      const char pc = pszPattern[e];
      const Cell& c = cells[s + e];
      // A dot stands for any one cell, but there must be a cell for it.
      if (pc == '.') continue;
      if (!_is_alpha(pc) || !c.wide) {
        // Narrow cells were stored in upper case, so only the pattern side is raised here. A digit
        // cannot equal a wide cell, whose first byte is at least 0xA0.
        unsigned char up = static_cast<unsigned char>(pc >= 'a' && pc <= 'z' ? pc - 32 : pc);
        ok = up == c.b1;
      } else {
        int letter = (pc >= 'a' ? pc - 'a' : pc - 'A');
        ok = CellMatchesLetter(c.b1, c.b2, letter);
      }
    }
    if (ok) return true;
  }
  return false;
}

// Both strings are matched as GBK in 100-byte buffers, and the converted pattern length goes on as
// the limit.
bool MatchPy(const CString& StrCandidate, const CString& StrPattern) {
  char candidate[100], pattern[100];
  sharecoding::ConvertBounded(StrCandidate.GetString(), StrCandidate.GetLength(), 936, candidate, sizeof candidate);
  int n = sharecoding::ConvertBounded(StrPattern.GetString(), StrPattern.GetLength(), 936, pattern, sizeof pattern);
  return MatchPy(candidate, pattern, n);
}

CString ConvertHZToPY(const CString& StrText) {
  std::u16string text = ToSimplified(StrText.Str());
  std::string out;
  if (GetACP() == 936) {
    int len = 0;
    char* gbk = sharecoding::ConvertIntoSharedBuffer(text.c_str(), static_cast<int>(text.size()), 936, &len);
    std::string kept, s;
    for (int i = 0; i < len; ++i)
      if (gbk[i] != ' ' && gbk[i] != '-' && gbk[i] != '*') kept += gbk[i];
    for (size_t i = 0; i < kept.size(); ++i) {
      // A pair of capital S shrinks to one, so "SS7" ends as "S7" after the final upper-casing.
      if (kept[i] == 'S' && i + 1 < kept.size() && kept[i + 1] == 'S') {
        s += 's';
        ++i;
      } else {
        s += kept[i];
      }
    }
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s.c_str());
    for (size_t i = 0; i < s.size();) {
      // A byte that cannot start a pair of two high bytes is copied alone. When the second byte is
      // below 0xA1, it is copied in the next round, so both come out unchanged.
      if (b[i] < 0xA1 || i + 1 >= s.size() || b[i + 1] < 0xA1) {
        out += static_cast<char>(b[i]);
        ++i;
        continue;
      }
      // Zone times 100 plus position: 0xB0A1 gives 16 * 100 + 1 = 1601, and the full-width digit 0
      // at 0xA3B0 gives 316.
      const int p = (b[i] - 160) * 100 + (b[i + 1] - 160);
      const int l2 = (b[i] - 0xD8) * 94 + (b[i + 1] - 0xA1);
      if (p >= 316 && p <= 325)
        out += static_cast<char>('0' + p - 316);
      else if (p >= 333 && p <= 358)
        out += static_cast<char>('a' + p - 333);
      else if (p >= 1601 && p <= 5589)
        out += Level1Initial(p);
      else if (b[i] >= 0xD8 && l2 >= 0 && l2 < 3008)
        out += kLevel2[l2];
      else
        out.append(reinterpret_cast<const char*>(b + i), 2);
      i += 2;
    }
    CString r = _A2W(out.c_str());
    r.MakeUpper();
    return r;
  }
  // On other code pages, ASCII is kept in upper case, including spaces and hyphens, and characters
  // below the first letter range are dropped.
  std::string gbk;
  if (!Unicode2MultiChar(936, text.c_str(), gbk)) return CString();
  const unsigned char* b = reinterpret_cast<const unsigned char*>(gbk.c_str());
  for (size_t i = 0; i < gbk.size();) {
    if (b[i] < 0x80) {
      out += static_cast<char>(b[i] >= 'a' && b[i] <= 'z' ? b[i] - 32 : b[i]);
      ++i;
      continue;
    }
    // A lead byte without its partner ends the conversion.
    if (i + 1 >= gbk.size()) break;
    if (char letter = LetterByRange((b[i] << 8) | b[i + 1])) out += letter;
    i += 2;
  }
  CString r(_MultiChar2Unicode(out.c_str(), 936).c_str());
  r.MakeUpper();
  return r;
}
