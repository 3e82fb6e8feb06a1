#include "FormularCompute.h"

#include "FormulaEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace {

// Error texts.
constexpr char16_t kErrChar[] = u"非法字符";
constexpr char16_t kErrComment[] = u"注释没有结束";
constexpr char16_t kErrString[] = u"文字没有结束";
constexpr char16_t kErrNumber[] = u"数值不合法";
constexpr char16_t kErrUnknown[] = u"未知的函数或变量: ";
constexpr char16_t kErrArgs[] = u"函数参数个数不对: ";
constexpr char16_t kErrNoParen[] = u"缺少右括号";
constexpr char16_t kErrExtraParen[] = u"多余的右括号";
constexpr char16_t kErrExpr[] = u"缺少表达式";
constexpr char16_t kErrEnd[] = u"缺少运算符或分号";
constexpr char16_t kErrNameClash[] = u"变量名与函数、参数或关键字同名: ";
constexpr char16_t kErrNameTwice[] = u"变量重复定义: ";
constexpr char16_t kErrAttr[] = u"未知的颜色或线型: ";
constexpr char16_t kErrAttrPlace[] = u"颜色或线型只能写在逗号之后: ";
constexpr char16_t kErrDrawing[] = u"绘图函数不能参与运算: ";
constexpr char16_t kErrTextPlace[] = u"文字只能作为绘制文字的参数";
constexpr char16_t kErrTextNeeded[] = u"此处需要文字";
constexpr char16_t kErrDeep[] = u"表达式嵌套太深";
constexpr char16_t kErrTooMany[] = u"输出线太多(最多64条)";
constexpr char16_t kErrPeriod[] = u"未知的周期: ";
constexpr char16_t kErrCrossRef[] = u"引用的数据不合法: ";

bool IsIdentStart(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0x80 || c == u'_'; }
bool IsIdentChar(char16_t c) { return IsIdentStart(c) || (c >= u'0' && c <= u'9') || c == u'%'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsBlankChar(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000 || c == u'\f' || c == u'\v'; }

std::u16string LowerText(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return out;
}

enum LexType { LIdent, LNumber, LString, LQuote, LOp, LComment, LSpace };

// Operators and punctuation.
enum OpCode {
  OSemi,
  OComma,
  OColon,
  OAssign,
  OLParen,
  ORParen,
  OPlus,
  OMinus,
  OMul,
  ODiv,
  OGt,
  OLt,
  OGe,
  OLe,
  OEq,
  ONe,
  OAnd,
  OOr,
  OHash
};

struct Lex {
  LexType type;
  int start;
  int end;
  int op = -1;
  int token = -1;  // index of its T_FormulaToken
};

struct ColourWord {
  const char16_t* name;
  DWORD colour;
};
// 0x00BBGGRR
// clang-format off
const ColourWord kColours[] = {
    {u"colorred", 0x0000FF},        {u"colorgreen", 0x00FF00},        {u"colorblue", 0xFF0000},
    {u"coloryellow", 0x00FFFF},     {u"colororange", 0x0080FF},       {u"colorpurple", 0xFF00FF},
    {u"colorwhite", 0xFFFFFF},      {u"colorblack", 0x000000},        {u"colormagenta", 0xFF00FF},
    {u"colorcyan", 0xFFFF00},       {u"colorgray", 0x808080},         {u"colorgrey", 0x808080},
    {u"colorlightred", 0x8080FF},   {u"colorlightgreen", 0x80FF80},   {u"colorlightblue", 0xFFC080},
    {u"colorlightgray", 0xC0C0C0},  {u"colorlightgrey", 0xC0C0C0},    {u"colorbrown", 0x004080},
    {u"colorlightmagenta", 0xFF80FF}, {u"colorlightcyan", 0xFFFF80},  {u"colorlightyellow", 0x80FFFF},
    {u"colordarkgray", 0x404040},   {u"colordarkgrey", 0x404040},     {u"colordarkred", 0x000080},
    {u"colordarkgreen", 0x008000},  {u"colordarkblue", 0x800000},
    // the short spellings formulas also use
    {u"colorlired", 0x8080FF},      {u"colorligreen", 0x80FF80},      {u"colorliblue", 0xFFC080},
    {u"colorligray", 0xC0C0C0},     {u"colorligrey", 0xC0C0C0},       {u"colorlicyan", 0xFFFF80},
    {u"colorlimagenta", 0xFF80FF},  {u"colorliyellow", 0x80FFFF},
};
// clang-format on

// The periods a data name can be taken at after '#'.
struct PeriodWord {
  const char16_t* name;
  int period;  // E_NodeTimeInterval
};
const PeriodWord kPeriods[] = {{u"min1", 0},     {u"1min", 0},  {u"day", 1},   {u"min5", 2},  {u"5min", 2},
                               {u"min15", 3},    {u"15min", 3}, {u"min30", 4}, {u"30min", 4}, {u"min60", 5},
                               {u"60min", 5},    {u"hour", 5},  {u"week", 8},  {u"month", 9}, {u"season", 10},
                               {u"quarter", 10}, {u"year", 11}};

// The bar data a cross reference can name: the quote group's names and the
// one-letter forms.
bool IsBarData(const T_FormulaFunctionInfo& f) {
  if (f.m_iArgs != 0 || f.m_eKind != EFFKValue) return false;
  static const char16_t* const kNames[] = {u"CLOSE", u"OPEN", u"HIGH",   u"LOW",    u"VOL", u"AMOUNT",
                                           u"C",     u"O",    u"H",      u"L",      u"V",   u"AMO",
                                           u"HOLD",  u"OPI",  u"BUYVOL", u"SELLVOL"};
  for (const char16_t* n : kNames)
    if (f.m_StrName == n) return true;
  return false;
}

struct LineWord {
  const char16_t* name;
  DWORD flag;
};
const LineWord kLineWords[] = {{u"nodraw", KLineNoDraw},   {u"notext", KLineNoText},    {u"notitle", KLineNoTitle},
                               {u"dotline", KLineDotLine}, {u"pointdot", KLinePointDot}};

// "color" and six hex digits: BBGGRR.
bool ParseColourHex(const std::u16string& s, DWORD& colour) {
  if (s.size() != 11 || s.compare(0, 5, u"color") != 0) return false;
  DWORD v = 0;
  for (size_t i = 5; i < 11; ++i) {
    char16_t c = s[i];
    int d = IsDigit(c) ? c - u'0' : (c >= u'a' && c <= u'f') ? c - u'a' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<DWORD>(d);
  }
  colour = v;
  return true;
}

bool ParseLineThick(const std::u16string& s, int& thick) {
  if (s.size() != 10 || s.compare(0, 9, u"linethick") != 0 || !IsDigit(s[9])) return false;
  thick = s[9] - u'0';
  return true;
}

// Names that the formula cannot use for its own parameters and variables.
bool IsKeyword(const std::u16string& lower) {
  if (lower == u"and" || lower == u"or" || lower == u"not") return true;
  if (const T_FormulaFunctionInfo* f = FindFormulaFunction(CString(lower)); f && IsCatalogueFunction(*f)) return true;
  for (const ColourWord& c : kColours)
    if (lower == c.name) return true;
  for (const LineWord& w : kLineWords)
    if (lower == w.name) return true;
  DWORD c;
  int t;
  return ParseColourHex(lower, c) || ParseLineThick(lower, t);
}

class Compiler {
 public:
  Compiler(const CString& StrText, const std::vector<CString>& aParams, T_FormulaProgram& prog,
           std::vector<T_FormulaToken>& tokens)
      : m_text(StrText.Str()), m_prog(prog), m_tokens(tokens) {
    for (size_t i = 0; i < aParams.size(); ++i) m_params[aParams[i].Str()] = static_cast<int>(i);
  }

  bool Run() {
    if (!LexAll()) return false;
    m_pos = 0;
    while (!AtEnd()) {
      if (IsOp(OSemi)) {
        ++m_pos;
        continue;
      }
      if (!Statement()) return false;
    }
    return true;
  }

  int ErrorPos() const { return m_errPos; }
  const CString& ErrorText() const { return m_errText; }

 private:
  enum ValueType { VValue, VString, VDrawing };
  struct Value {
    int instr;
    ValueType type;
    int pos;
  };

  // ---- lexing ----
  void AddToken(int start, E_FormulaTokenKind kind, Lex& lex) {
    lex.token = static_cast<int>(m_tokens.size());
    m_tokens.push_back({start, kind});
  }

  bool LexAll() {
    const int n = static_cast<int>(m_text.size());
    int i = 0;
    while (i < n) {
      const char16_t c = m_text[static_cast<size_t>(i)];
      Lex lex{LSpace, i, i};
      auto at = [&](int k) -> char16_t { return k < n ? m_text[static_cast<size_t>(k)] : u'\0'; };
      if (IsBlankChar(c)) {
        int j = i;
        while (j < n && IsBlankChar(at(j))) ++j;
        lex = {LSpace, i, j};
        AddToken(i, EFTKSpace, lex);
      } else if (c == u'{') {
        int j = i + 1;
        while (j < n && at(j) != u'}') ++j;
        if (j >= n) return Fail(i, kErrComment);
        lex = {LComment, i, j + 1};
        AddToken(i, EFTKComment, lex);
      } else if (c == u'/' && at(i + 1) == u'/') {
        int j = i;
        while (j < n && at(j) != u'\n' && at(j) != u'\r') ++j;
        lex = {LComment, i, j};
        AddToken(i, EFTKComment, lex);
      } else if (c == u'\'') {
        int j = i + 1;
        while (j < n && at(j) != u'\'' && at(j) != u'\n' && at(j) != u'\r') ++j;
        if (j >= n || at(j) != u'\'') return Fail(i, kErrString);
        lex = {LString, i, j + 1};
        AddToken(i, EFTKString, lex);
      } else if (c == u'"') {
        int j = i + 1;
        while (j < n && at(j) != u'"' && at(j) != u'\n' && at(j) != u'\r') ++j;
        if (j >= n || at(j) != u'"') return Fail(i, kErrString);
        lex = {LQuote, i, j + 1};
        AddToken(i, EFTKFunction, lex);
      } else if (IsDigit(c) || (c == u'.' && IsDigit(at(i + 1)))) {
        int j = i;
        while (IsDigit(at(j))) ++j;
        if (at(j) == u'.') {
          ++j;
          while (IsDigit(at(j))) ++j;
        }
        if (at(j) == u'.') return Fail(j, kErrNumber);
        lex = {LNumber, i, j};
        AddToken(i, EFTKNumber, lex);
      } else if (IsIdentStart(c)) {
        int j = i;
        while (j < n && IsIdentChar(at(j))) ++j;
        lex = {LIdent, i, j};
        AddToken(i, EFTKOther, lex);
      } else {
        int op = -1, len = 1;
        const char16_t d = at(i + 1);
        switch (c) {
          case u';': op = OSemi; break;
          case u'#': op = OHash; break;
          case u',': op = OComma; break;
          case u':': op = d == u'=' ? (len = 2, OAssign) : OColon; break;
          case u'(': op = OLParen; break;
          case u')': op = ORParen; break;
          case u'+': op = OPlus; break;
          case u'-': op = OMinus; break;
          case u'*': op = OMul; break;
          case u'/': op = ODiv; break;
          case u'>': op = d == u'=' ? (len = 2, OGe) : OGt; break;
          case u'<': op = d == u'=' ? (len = 2, OLe) : d == u'>' ? (len = 2, ONe) : OLt; break;
          case u'=': op = d == u'=' ? (len = 2, OEq) : OEq; break;
          case u'!':
            if (d == u'=') op = ONe, len = 2;
            break;
          case u'&':
            if (d == u'&') op = OAnd, len = 2;
            break;
          case u'|':
            if (d == u'|') op = OOr, len = 2;
            break;
          default: break;
        }
        if (op < 0) {
          Lex bad{LOp, i, i + 1};
          AddToken(i, EFTKOther, bad);
          return Fail(i, kErrChar);
        }
        lex = {LOp, i, i + len, op};
        AddToken(i, EFTKOperator, lex);
      }
      if (lex.type != LSpace && lex.type != LComment) m_lex.push_back(lex);
      i = lex.end;
    }
    return true;
  }

  // ---- parsing helpers ----
  bool Fail(int pos, const char16_t* text, const std::u16string& name = std::u16string()) {
    if (m_errPos < 0) {
      m_errPos = pos;
      m_errText = CString(text) + CString(name);
    }
    return false;
  }
  bool AtEnd() const { return m_pos >= m_lex.size(); }
  int Pos() const { return AtEnd() ? static_cast<int>(m_text.size()) : m_lex[m_pos].start; }
  bool IsOp(int op) const { return !AtEnd() && m_lex[m_pos].type == LOp && m_lex[m_pos].op == op; }
  bool IsOpAt(size_t k, int op) const { return k < m_lex.size() && m_lex[k].type == LOp && m_lex[k].op == op; }
  std::u16string Text(const Lex& l) const { return m_text.substr(static_cast<size_t>(l.start), static_cast<size_t>(l.end - l.start)); }
  std::u16string LowerWord(const Lex& l) const { return LowerText(Text(l)); }
  bool IsWord(const char16_t* w) const {
    return !AtEnd() && m_lex[m_pos].type == LIdent && LowerWord(m_lex[m_pos]) == w;
  }
  void Kind(const Lex& l, E_FormulaTokenKind k) {
    if (l.token >= 0) m_tokens[static_cast<size_t>(l.token)].m_eKind = k;
  }

  int Emit(E_FormulaOp op, int pos, std::initializer_list<int> args = {}, int index = -1, float value = 0.f,
           DWORD flags = 0) {
    T_FormulaInstr ins;
    ins.m_eOp = op;
    ins.m_iIndex = index;
    ins.m_fValue = value;
    ins.m_iPos = pos;
    ins.m_iFirstArg = static_cast<int>(m_prog.m_aArgs.size());
    ins.m_iArgs = static_cast<int>(args.size());
    bool allConst = true;
    for (int a : args) {
      m_prog.m_aArgs.push_back(a);
      const DWORD f = m_prog.m_aInstr[static_cast<size_t>(a)].m_dwFlags;
      flags |= f & (KInstrLookAhead | KInstrWhole);
      allConst = allConst && (f & KInstrConstant);
    }
    if (op != EFOFunc && op != EFOCrossMerch && op != EFOCrossPeriod && allConst) flags |= KInstrConstant;
    ins.m_dwFlags = flags;
    m_prog.m_aInstr.push_back(ins);
    const int at = static_cast<int>(m_prog.m_aInstr.size()) - 1;
    // a function's arguments and a reference's text come after: shared by the callers
    return op == EFOFunc || op == EFOCrossMerch || op == EFOCrossPeriod ? at : Share(at);
  }

  // The newest instruction, or an earlier one that computes the same (same
  // operation and operands): every operation is a pure function of them.
  int Share(int at) {
    const T_FormulaInstr& ins = m_prog.m_aInstr[static_cast<size_t>(at)];
    if (ins.m_eOp == EFOString) return at;
    std::string key;
    auto put = [&key](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
    put(&ins.m_eOp, sizeof ins.m_eOp);
    put(&ins.m_iIndex, sizeof ins.m_iIndex);
    put(&ins.m_fValue, sizeof ins.m_fValue);
    put(&ins.m_iRef, sizeof ins.m_iRef);
    put(m_prog.m_aArgs.data() + ins.m_iFirstArg, sizeof(int32_t) * static_cast<size_t>(ins.m_iArgs));
    auto [it, added] = m_shared.emplace(std::move(key), at);
    if (added) return at;
    m_prog.m_aArgs.resize(static_cast<size_t>(ins.m_iFirstArg));
    m_prog.m_aInstr.pop_back();
    return it->second;
  }

  // ---- grammar ----
  bool Statement() {
    T_FormulaStmt st;
    st.m_iPos = Pos();
    st.m_eKind = EFSKBare;
    const Lex* nameLex = nullptr;
    std::u16string lowerName;
    if (m_lex[m_pos].type == LIdent && (IsOpAt(m_pos + 1, OColon) || IsOpAt(m_pos + 1, OAssign))) {
      nameLex = &m_lex[m_pos];
      lowerName = LowerWord(*nameLex);
      st.m_eKind = IsOpAt(m_pos + 1, OColon) ? EFSKOutput : EFSKVariable;
      st.m_StrName = CString(Text(*nameLex));
      if (IsKeyword(lowerName) || m_params.count(lowerName))
        return Fail(nameLex->start, kErrNameClash, Text(*nameLex));
      if (m_vars.count(lowerName)) return Fail(nameLex->start, kErrNameTwice, Text(*nameLex));
      Kind(*nameLex, EFTKVariable);
      Kind(m_lex[m_pos + 1], EFTKOperator);
      m_pos += 2;
    }
    Value v;
    if (!Expr(v, true)) return false;
    if (v.type == VString) return Fail(v.pos, kErrTextPlace);
    st.m_iInstr = v.instr;
    while (IsOp(OComma)) {
      ++m_pos;
      if (AtEnd() || IsOp(OSemi)) break;  // a comma before the end of the statement
      if (m_lex[m_pos].type != LIdent) return Fail(Pos(), kErrExpr);
      if (!Attribute(st)) return false;
    }
    if ((st.m_eKind != EFSKVariable || v.type == VDrawing) && ++m_outputs > KMaxFormulaOutputs)
      return Fail(st.m_iPos, kErrTooMany);
    if (!AtEnd() && !IsOp(OSemi)) return Fail(Pos(), IsOp(ORParen) ? kErrExtraParen : kErrEnd);
    if (!AtEnd()) ++m_pos;
    if (nameLex) m_vars[lowerName] = Value{v.instr, v.type, v.pos};
    if (st.m_eKind == EFSKVariable && v.type == VDrawing) st.m_eKind = EFSKOutput;
    if (st.m_eKind != EFSKVariable && (m_prog.m_aInstr[static_cast<size_t>(v.instr)].m_dwFlags & KInstrLookAhead))
      m_prog.m_bLookAhead = true;
    m_prog.m_aStmts.push_back(st);
    return true;
  }

  bool Attribute(T_FormulaStmt& st) {
    const Lex& l = m_lex[m_pos];
    const std::u16string w = LowerWord(l);
    ++m_pos;
    Kind(l, EFTKAttribute);
    for (const ColourWord& c : kColours)
      if (w == c.name) return st.m_dwColor = c.colour, true;
    for (const LineWord& lw : kLineWords)
      if (w == lw.name) return st.m_dwLineFlags |= lw.flag, true;
    if (ParseColourHex(w, st.m_dwColor) || ParseLineThick(w, st.m_iThick)) return true;
    if ((w == u"rgb" || w == u"colorrgb") && IsOp(OLParen)) return RgbAttribute(st);
    if (const T_FormulaFunctionInfo* f = FindFormulaFunction(CString(w)); f && f->m_eKind == EFFKStyle) {
      st.m_iStyle = f->m_iEntry;
      return true;
    }
    Kind(l, EFTKOther);
    return Fail(l.start, kErrAttr, Text(l));
  }

  // RGB(r,g,b) after a comma: three numbers 0-255.
  bool RgbAttribute(T_FormulaStmt& st) {
    Kind(m_lex[m_pos], EFTKOperator);
    ++m_pos;
    DWORD colour = 0;
    for (int k = 0; k < 3; ++k) {
      if (AtEnd() || m_lex[m_pos].type != LNumber) return Fail(Pos(), kErrNumber);
      const std::u16string digits = Text(m_lex[m_pos]);
      const double d = std::strtod(std::string(digits.begin(), digits.end()).c_str(), nullptr);
      if (!(d >= 0 && d <= 255)) return Fail(Pos(), kErrNumber);
      colour |= static_cast<DWORD>(d) << (8 * k);
      ++m_pos;
      if (k < 2) {
        if (!IsOp(OComma)) return Fail(Pos(), kErrEnd);
        ++m_pos;
      }
    }
    if (!IsOp(ORParen)) return Fail(Pos(), kErrNoParen);
    ++m_pos;
    st.m_dwColor = colour;
    return true;
  }

  bool Expr(Value& v, bool top = false) {
    if (++m_depth > KMaxFormulaNesting) return Fail(Pos(), kErrDeep);
    bool ok = Or(v, top);
    --m_depth;
    return ok;
  }

  bool Operand(const Value& v) {
    if (v.type == VDrawing) return Fail(v.pos, kErrDrawing, std::u16string());
    if (v.type == VString) return Fail(v.pos, kErrTextPlace);
    return true;
  }

  // One precedence level of left-associative binary operators.
  template <class Next>
  bool Level(Value& v, bool top, Next next, std::initializer_list<std::pair<int, E_FormulaOp>> ops,
             const char16_t* word = nullptr, E_FormulaOp wordOp = EFOAdd) {
    if (!next(v, top)) return false;
    for (;;) {
      E_FormulaOp op{};
      bool found = false;
      for (auto [code, eop] : ops)
        if (IsOp(code)) op = eop, found = true;
      if (!found && word && IsWord(word)) op = wordOp, found = true;
      if (!found) return true;
      const Lex& opLex = m_lex[m_pos];
      Kind(opLex, EFTKOperator);
      ++m_pos;
      if (!Operand(v)) return false;
      Value rhs;
      if (!next(rhs, false)) return false;
      if (!Operand(rhs)) return false;
      v = Value{Emit(op, opLex.start, {v.instr, rhs.instr}), VValue, v.pos};
    }
  }

  bool Or(Value& v, bool top) {
    return Level(v, top, [this](Value& x, bool t) { return And(x, t); }, {{OOr, EFOOr}}, u"or", EFOOr);
  }
  bool And(Value& v, bool top) {
    return Level(v, top, [this](Value& x, bool t) { return Cmp(x, t); }, {{OAnd, EFOAnd}}, u"and", EFOAnd);
  }
  bool Cmp(Value& v, bool top) {
    return Level(v, top, [this](Value& x, bool t) { return Add(x, t); },
                 {{OGt, EFOGt}, {OLt, EFOLt}, {OGe, EFOGe}, {OLe, EFOLe}, {OEq, EFOEq}, {ONe, EFONe}});
  }
  bool Add(Value& v, bool top) {
    return Level(v, top, [this](Value& x, bool t) { return Mul(x, t); }, {{OPlus, EFOAdd}, {OMinus, EFOSub}});
  }
  bool Mul(Value& v, bool top) {
    return Level(v, top, [this](Value& x, bool t) { return Unary(x, t); }, {{OMul, EFOMul}, {ODiv, EFODiv}});
  }

  bool Unary(Value& v, bool top) {
    // NOT(X) is the catalogue's function; NOT X the operator
    const bool neg = IsOp(OMinus), plus = IsOp(OPlus), lnot = IsWord(u"not") && !IsOpAt(m_pos + 1, OLParen);
    if (!neg && !plus && !lnot) return Primary(v, top);
    const Lex& opLex = m_lex[m_pos];
    Kind(opLex, EFTKOperator);
    ++m_pos;
    if (++m_depth > KMaxFormulaNesting) return Fail(opLex.start, kErrDeep);
    bool ok = Unary(v, false) && Operand(v);
    --m_depth;
    if (!ok) return false;
    if (neg) v = Value{Emit(EFONeg, opLex.start, {v.instr}), VValue, opLex.start};
    if (lnot) v = Value{Emit(EFONot, opLex.start, {v.instr}), VValue, opLex.start};
    return true;
  }

  bool Primary(Value& v, bool top) {
    if (AtEnd()) return Fail(Pos(), kErrExpr);
    const Lex& l = m_lex[m_pos];
    switch (l.type) {
      case LNumber: {
        ++m_pos;
        const std::u16string digits = Text(l);
        const std::string s(digits.begin(), digits.end());
        float f = std::strtof(s.c_str(), nullptr);
        if (!std::isfinite(f)) return Fail(l.start, kErrNumber);
        v = Value{Emit(EFOConst, l.start, {}, -1, f), VValue, l.start};
        return true;
      }
      case LString: {
        ++m_pos;
        m_prog.m_aStrings.emplace_back(Text(l).substr(1, static_cast<size_t>(l.end - l.start - 2)));
        v = Value{Emit(EFOString, l.start, {}, static_cast<int>(m_prog.m_aStrings.size()) - 1), VString, l.start};
        return true;
      }
      case LIdent: return Name(v, top);
      case LQuote: return CrossMerch(v);
      default: break;
    }
    if (IsOp(OLParen)) {
      ++m_pos;
      ++m_parens;
      const bool ok = Expr(v);
      --m_parens;
      if (!ok) return false;
      if (!IsOp(ORParen)) return Fail(Pos(), kErrNoParen);
      ++m_pos;
      return true;
    }
    if (IsOp(ORParen)) return Fail(l.start, m_parens > 0 ? kErrExpr : kErrExtraParen);
    return Fail(l.start, kErrExpr);
  }

  // A colour word (or COLOR+BBGGRR) followed by ',' or ')'.
  bool ColourArgument(DWORD& colour) {
    if (AtEnd() || m_lex[m_pos].type != LIdent || !(IsOpAt(m_pos + 1, OComma) || IsOpAt(m_pos + 1, ORParen)))
      return false;
    const std::u16string w = LowerWord(m_lex[m_pos]);
    bool found = ParseColourHex(w, colour);
    for (const ColourWord& c : kColours)
      if (w == c.name) colour = c.colour, found = true;
    if (!found || m_params.count(w) || m_vars.count(w)) return false;
    Kind(m_lex[m_pos], EFTKAttribute);
    ++m_pos;
    return true;
  }

  // "CODE$CLOSE": a data name of another merch.
  bool CrossMerch(Value& v) {
    const Lex& l = m_lex[m_pos];
    ++m_pos;
    const std::u16string body = Text(l).substr(1, static_cast<size_t>(l.end - l.start - 2));
    const size_t dollar = body.rfind(u'$');
    if (dollar == std::u16string::npos || dollar == 0) return Fail(l.start, kErrCrossRef, body);
    const T_FormulaFunctionInfo* f = FindFormulaFunction(CString(body.substr(dollar + 1)));
    if (!f || !IsBarData(*f)) return Fail(l.start, kErrCrossRef, body);
    m_prog.m_aStrings.emplace_back(body.substr(0, dollar));
    const int instr = Emit(EFOCrossMerch, l.start, {}, f->m_iEntry);
    m_prog.m_aInstr[static_cast<size_t>(instr)].m_iRef = static_cast<int>(m_prog.m_aStrings.size()) - 1;
    v = Value{instr, VValue, l.start};  // each text its own: not shared
    return true;
  }

  // DATA#PERIOD after a data name.
  bool CrossPeriod(const T_FormulaFunctionInfo& f, const Lex& l, Value& v) {
    Kind(m_lex[m_pos], EFTKOperator);
    ++m_pos;
    if (AtEnd() || m_lex[m_pos].type != LIdent) return Fail(Pos(), kErrPeriod);
    const Lex& p = m_lex[m_pos];
    const std::u16string w = LowerWord(p);
    int period = -1;
    for (const PeriodWord& pw : kPeriods)
      if (w == pw.name) period = pw.period;
    if (period < 0) return Fail(p.start, kErrPeriod, Text(p));
    Kind(p, EFTKFunction);
    ++m_pos;
    // the value of a bar of the longer period changes until the period ends
    const int instr = Emit(EFOCrossPeriod, l.start, {}, f.m_iEntry, 0.f, KInstrLookAhead);
    m_prog.m_aInstr[static_cast<size_t>(instr)].m_iRef = period;
    v = Value{Share(instr), VValue, l.start};
    return true;
  }

  bool Name(Value& v, bool top) {
    const Lex& l = m_lex[m_pos];
    const std::u16string w = LowerWord(l);
    ++m_pos;
    if (auto it = m_params.find(w); it != m_params.end()) {
      Kind(l, EFTKParam);
      v = Value{Emit(EFOParam, l.start, {}, it->second), VValue, l.start};
      return true;
    }
    if (auto it = m_vars.find(w); it != m_vars.end()) {
      Kind(l, EFTKVariable);
      v = Value{it->second.instr, it->second.type, l.start};
      return true;
    }
    const T_FormulaFunctionInfo* f = FindFormulaFunction(CString(w));
    if (!f) {
      bool attr = false;
      for (const LineWord& lw : kLineWords) attr = attr || w == lw.name;
      DWORD c;
      int t;
      if (attr || ParseColourHex(w, c) || ParseLineThick(w, t)) return Fail(l.start, kErrAttrPlace, Text(l));
      return Fail(l.start, kErrUnknown, Text(l));
    }
    if (f->m_eKind == EFFKStyle || f->m_eKind == EFFKColour) {
      Kind(l, EFTKAttribute);
      return Fail(l.start, kErrAttrPlace, Text(l));
    }
    Kind(l, EFTKFunction);
    if (IsOp(OHash) && IsBarData(*f)) return CrossPeriod(*f, l, v);
    std::vector<int> args;
    if (f->m_iArgs > 0) {
      if (!IsOp(OLParen)) return Fail(l.start, kErrArgs, Text(l));
      Kind(m_lex[m_pos], EFTKOperator);
      ++m_pos;
      ++m_parens;
      for (;;) {
        Value a;
        const int argPos = Pos();
        if (IsOp(ORParen) || IsOp(OComma)) return Fail(argPos, kErrExpr);
        DWORD colour = 0;
        if (ColourArgument(colour)) {
          // a colour word as a whole argument (PARTLINE, DRAWBAND...): its colour value
          args.push_back(Emit(EFOConst, argPos, {}, -1, static_cast<float>(colour)));
          if (IsOp(OComma)) {
            ++m_pos;
            continue;
          }
          break;
        }
        if (!Expr(a)) return false;
        const bool wantText = static_cast<int>(args.size()) == f->m_iTextArg;
        if (wantText && a.type != VString) return Fail(argPos, kErrTextNeeded);
        if (!wantText && !Operand(a)) return false;
        args.push_back(a.instr);
        if (IsOp(OComma)) {
          ++m_pos;
          continue;
        }
        break;
      }
      --m_parens;
      if (!IsOp(ORParen)) return Fail(Pos(), AtEnd() || IsOp(OSemi) ? kErrNoParen : kErrEnd);
      ++m_pos;
      if (static_cast<int>(args.size()) < f->m_iMinArgs || static_cast<int>(args.size()) > f->m_iArgs)
        return Fail(l.start, kErrArgs, Text(l));
    }
    DWORD flags = 0;
    if (f->m_dwFlags & KFuncLookAhead) flags |= KInstrLookAhead;
    if (f->m_dwFlags & KFuncRecursive) flags |= KInstrRecursive;
    if (f->m_dwFlags & KFuncWhole) flags |= KInstrWhole;
    int instr = Emit(EFOFunc, l.start, {}, f->m_iEntry, 0.f, flags);
    // the arguments
    T_FormulaInstr& ins = m_prog.m_aInstr[static_cast<size_t>(instr)];
    ins.m_iFirstArg = static_cast<int>(m_prog.m_aArgs.size());
    ins.m_iArgs = static_cast<int>(args.size());
    for (int a : args) {
      m_prog.m_aArgs.push_back(a);
      ins.m_dwFlags |= m_prog.m_aInstr[static_cast<size_t>(a)].m_dwFlags & (KInstrLookAhead | KInstrWhole);
    }
    instr = Share(instr);
    if (f->m_eKind == EFFKDrawing) {
      if (!top) return Fail(l.start, kErrDrawing, Text(l));
      v = Value{instr, VDrawing, l.start};
      // a drawing call is the whole expression of its statement
      return true;
    }
    v = Value{instr, VValue, l.start};
    return true;
  }

  std::u16string m_text;
  T_FormulaProgram& m_prog;
  std::vector<T_FormulaToken>& m_tokens;
  std::vector<Lex> m_lex;
  size_t m_pos = 0;
  int m_depth = 0;
  int m_parens = 0;  // open parentheses and argument lists
  int m_outputs = 0;
  std::unordered_map<std::string, int> m_shared;  // operation and operands -> instruction
  std::unordered_map<std::u16string, int> m_params;
  std::unordered_map<std::u16string, Value> m_vars;
  int m_errPos = -1;
  CString m_errText;
};

}  // namespace

CFormularComputeParent::CFormularComputeParent() = default;
CFormularComputeParent::CFormularComputeParent(const CString& StrText) : m_StrText(StrText) {}
CFormularComputeParent::~CFormularComputeParent() = default;

int CFormularComputeParent::AddPara(const CString& StrName, float fValue) {
  if (m_aParaNames.size() >= static_cast<size_t>(KMaxFormularParams)) return 1;
  const std::u16string lower = LowerText(StrName.Str());
  if (lower.empty() || !IsIdentStart(lower[0])) return 2;
  for (char16_t ch : lower)
    if (!IsIdentChar(ch)) return 2;
  if (IsKeyword(lower)) return 2;
  const CString StrLower(lower);
  for (const CString& s : m_aParaNames)
    if (s == StrLower) return 2;
  m_aParaNames.push_back(StrLower);
  m_aParaValues.push_back(fValue);
  return 0;
}

int CFormularComputeParent::Devide() {
  m_program.Clear();
  m_aTokens.clear();
  m_aOutputNames.clear();
  m_aRLines.clear();
  m_iErrorPos = -1;
  m_StrError.Empty();
  Compiler c(m_StrText, m_aParaNames, m_program, m_aTokens);
  if (!c.Run()) {
    m_iErrorPos = c.ErrorPos();
    m_StrError = c.ErrorText();
    m_program.Clear();
    return 1;
  }
  for (const T_FormulaStmt& st : m_program.m_aStmts) {
    if (st.m_eKind == EFSKVariable) continue;
    m_aOutputNames.push_back(st.m_StrName);
    T_RLine line;
    line.m_StrName = st.m_StrName;
    m_aRLines.push_back(std::move(line));
  }
  return 0;
}

int CFormularComputeParent::CheckTypeRules(E_FormularType eType) const {
  const size_t n = m_aOutputNames.size();
  if (n == 0) return 1;
  if (eType == EFTCdtChose && n > 1) return 2;
  if (eType == EFTTradeChose) {
    for (const CString& s : m_aOutputNames)
      if (s.CompareNoCase(u"ENTERLONG") && s.CompareNoCase(u"EXITLONG") && s.CompareNoCase(u"ENTERSHORT") &&
          s.CompareNoCase(u"EXITSHORT"))
        return 3;
  }
  return 0;
}

void CFormularComputeParent::TakeNameCase(const CString& StrOriginal) {
  if (StrOriginal.GetLength() != m_StrText.GetLength()) return;
  size_t out = 0;
  for (T_FormulaStmt& st : m_program.m_aStmts) {
    if (!st.m_StrName.IsEmpty()) st.m_StrName = StrOriginal.Mid(st.m_iPos, st.m_StrName.GetLength());
    if (st.m_eKind == EFSKVariable) continue;
    if (out < m_aOutputNames.size()) m_aOutputNames[out] = st.m_StrName;
    if (out < m_aRLines.size()) m_aRLines[out].m_StrName = st.m_StrName;
    ++out;
  }
}

T_RLine* CFormularComputeParent::GetRline(int i) {
  if (i < 0 || static_cast<size_t>(i) >= m_aRLines.size()) return nullptr;
  return &m_aRLines[static_cast<size_t>(i)];
}

CFormularCompute::CFormularCompute(int iFirst, int iLast, const Kline* pBars, const CString& StrText)
    : CFormularComputeParent(StrText), m_iFirst(iFirst), m_iLast(iLast), m_pBars(pBars) {}

CFormularCompute::~CFormularCompute() = default;

int ComputeFormu2(CFormularCompute*& pCompute, INPUT_PARAM& input) {
  pCompute = nullptr;
  if (!input.pFormular || input.nLast < 0 || !input.pBars) return 1;
  const int count = input.nLast + 1;
  CFormulaEngine engine;
  if (!engine.Compile(*input.pFormular) || !engine.Compute(input.pBars, count)) return 1;
  CString StrText(input.pFormular->m_StrFormular);
  StrText.MakeLower();
  auto* p = new CFormularCompute(std::max(0, input.nFirst), input.nLast, input.pBars, StrText);
  const std::vector<CString>& names = engine.GetCompiler().GetParaNames();
  const std::vector<float>& values = engine.GetCompiler().GetParaValues();
  for (size_t k = 0; k < names.size(); ++k) p->AddPara(names[k], values[k]);
  if (p->Devide() != 0) {
    delete p;
    return 1;
  }
  p->TakeNameCase(input.pFormular->m_StrFormular);
  for (int k = 0; k < p->GetRlineNum() && k < engine.GetOutputCount(); ++k) {
    T_RLine* line = p->GetRline(k);
    const float* v = engine.GetOutputValues(k, 0);
    line->m_aValues.assign(static_cast<size_t>(count), KIndexValueEmpty);
    if (v) line->m_aValues.assign(v, v + count);
    const float* v2 = engine.GetOutputValues(k, 1);
    if (v2) line->m_aValues2.assign(v2, v2 + count), line->m_usCount2 = static_cast<uint16_t>(std::min(count, 65535));
    line->m_iFirst = -1;
    for (int i = 0; i < count; ++i)
      if (line->m_aValues[static_cast<size_t>(i)] != KIndexValueEmpty) {
        if (line->m_iFirst < 0) line->m_iFirst = i;
        line->m_iLast = i;
      }
    line->m_iAttr = static_cast<int32_t>(engine.GetOutputStmt(k).m_dwColor);
    line->m_usAttr2 = static_cast<uint16_t>(engine.GetOutputStmt(k).m_dwLineFlags);
  }
  pCompute = p;
  return 0;
}
