/*
 * Holds the function catalogue and the compiler to their rules, using formula texts and no price
 * bars. A text goes into a CFormularCompute, its parameters are added with AddPara, and Devide
 * then compiles it, answering 0 for success and 1 for an error. After a success the tests read the
 * outputs, tokens and compiled program, or ask CheckTypeRules whether the outputs suit a formula
 * type. After an error they read its position, a zero-based character offset, and its text.
 */
#include "FormulaFunctions.h"
#include "FormulaLib.h"
#include "FormularCompute.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Works on its own copy of the string, so a formula held in the store keeps its spelling.
CString Lower(CString s) {
  s.MakeLower();
  return s;
}

TEST(FormulaCatalogueTest, ThirteenGroupsOf157EntriesWithTheirSignatures) {
  // 157 is 13 group headings plus the 144 functions that the counts below add up to.
  ASSERT_EQ(GetFormulaFunctionCount(), 157);
  struct Group {
    const char16_t* name;
    int count;
  } groups[] = {{u"行情函数", 9},  {u"时间函数", 11}, {u"引用函数", 23}, {u"算术函数", 12}, {u"数学函数", 14},
                {u"逻辑函数", 4},  {u"统计函数", 9},  {u"指标函数", 15}, {u"大盘函数", 9},  {u"常数函数", 9},
                {u"绘图函数", 18}, {u"颜色函数", 8},  {u"分布展开函数", 3}};
  // Walks the catalogue once from end to end: the first heading is entry 0, its 9 functions are 1
  // to 9, and the next heading is 10. A wrong count would put all later headings out of step, so
  // the heading check is an ASSERT.
  int entry = 0;
  for (const Group& g : groups) {
    ASSERT_EQ(GetFormulaFunction(entry).m_iGroupFlag, -1);
    EXPECT_EQ(GetFormulaFunction(entry).m_StrDisplay, g.name);
    ++entry;
    for (int i = 0; i < g.count; ++i, ++entry) {
      const T_FormulaFunctionEntry& e = GetFormulaFunction(entry);
      EXPECT_EQ(e.m_iGroupFlag, 0);
      // Above 0 rather than at least 0, because a signature must stand before the dashes.
      EXPECT_GT(e.m_StrDisplay.Find(u"---"), 0) << e.m_StrDisplay;
      EXPECT_LE(e.m_StrDisplay.GetLength(), 512);
      EXPECT_LE(e.m_StrHelp.GetLength(), 512);
      EXPECT_GE(e.m_StrHelp.Find(u"用法:"), 0) << e.m_StrDisplay;
    }
  }
  EXPECT_EQ(entry, 157);
  // Lookup ignores case: "ma" finds the entry shown as MA. m_iEntry leads from the function back
  // to its row in the catalogue.
  const int ma = FindFormulaFunction(u"ma")->m_iEntry;
  EXPECT_EQ(GetFormulaFunction(ma).m_StrDisplay, u"MA(X,N)---计算X的N天移动平均值");
  EXPECT_EQ(GetFormulaFunction(ma).m_StrHelp,
            u"求简单移动平均.\r\n用法:\r\nMA(X,N),求X的N日移动平均值.算法：(X1+X2+X3+...+Xn)/N\r\n例如：MA(CLOSE,10)表示求10日均价");
  EXPECT_EQ(GetFormulaFunction(FindFormulaFunction(u"CLOSE")->m_iEntry).m_StrHelp, u"取得该周期收盘价.\r\n用法:\r\nCLOSE\r\n");
  EXPECT_EQ(GetFormulaFunctionSignature(FindFormulaFunction(u"VALUEAVERAGE")->m_iEntry),
            u"VALUEAVERAGE( PRICE,VOL,PERCENT)");
  EXPECT_EQ(FindFormulaFunction(u"SlowUpCross")->m_iArgs, 3);
  EXPECT_EQ(FindFormulaFunction(u"DRAWTEXT")->m_iTextArg, 2);
}

// Every catalogue function used as its signature says compiles; the wrong
// argument count does not.
TEST(FormulaCompilerTest, EveryCatalogueSignatureCompiles) {
  for (int i = 0; i < GetFormulaFunctionCount(); ++i) {
    const T_FormulaFunctionInfo& f = GetFormulaFunctionInfo(i);
    if (f.m_eKind == EFFKHeading) continue;
    CString StrCall = f.m_StrName, StrWrong = f.m_StrName;
    // A function without arguments is written bare, so it has no call with a wrong count to try.
    if (f.m_iArgs) {
      StrCall += u"(";
      StrWrong += u"(";
      for (int a = 0; a < f.m_iArgs; ++a) {
        StrCall += a ? u"," : u"";
        // The text place gets a quoted text and the others a price. DRAWTEXT, whose text place is
        // 2, becomes DRAWTEXT(close,close,'文字'), and the wrong call has ",1" added at its end.
        StrCall += a == f.m_iTextArg ? u"'文字'" : u"close";
        StrWrong += a ? u"," : u"";
        StrWrong += a == f.m_iTextArg ? u"'文字'" : u"close";
      }
      StrCall += u")";
      StrWrong += u",1)";
    }
    CString StrText;
    // The kind decides where a call may stand. A value must also work as an operand, hence the "+
    // 1"; a drawing is a statement of its own; styles and colours follow a comma after a line's
    // expression.
    if (f.m_eKind == EFFKValue) StrText = u"x: " + StrCall + u" + 1;";
    if (f.m_eKind == EFFKDrawing) StrText = StrCall + u";";
    if (f.m_eKind == EFFKStyle || f.m_eKind == EFFKColour) StrText = u"x: close, " + StrCall + u";";
    CFormularCompute c(0, 0, nullptr, Lower(StrText));
    EXPECT_EQ(c.Devide(), 0) << StrText << ": " << c.GetErrorText();
    EXPECT_EQ(c.GetOutputNum(), 1) << StrText;
    if (f.m_iArgs) {
      CFormularCompute w(0, 0, nullptr, Lower(u"x: " + StrWrong + u";"));
      EXPECT_EQ(w.Devide(), 1) << StrWrong;
      // Position 3 is the first letter of the function's name, after "x", ":" and the space: a
      // wrong count is reported at the name, not at the surplus argument.
      EXPECT_EQ(w.GetErrorPos(), 3) << StrWrong;
    }
  }
}

TEST(FormulaCompilerTest, EveryShippedFormulaCompilesAndKeepsItsTypeRules) {
  const CString sys = qtstr::FromUtf8((qtest::SourceDir() / "maker/formulakit/data/sys_index.xml").string());
  CIndexContentXml store;
  ASSERT_TRUE(store.Load(sys, false));
  ASSERT_GE(store.GetNameMap().size(), 30u);
  for (const auto& [name, entry] : store.GetNameMap()) {
    const CFormularContent& f = *entry.m_pContent;
    CFormularCompute c(0, 0, nullptr, Lower(f.m_StrFormular));
    // Parameters have to be known before Devide, which otherwise meets their names as unknown
    // variables.
    for (int i = 0; i < f.m_iParamNum; ++i) ASSERT_EQ(c.AddPara(f.m_aParams[i].m_StrName, f.m_aParams[i].m_fDefault), 0);
    EXPECT_EQ(c.Devide(), 0) << f.m_StrName << ": " << c.GetErrorText() << " at " << c.GetErrorPos();
    EXPECT_EQ(c.CheckTypeRules(f.m_eFormularType), 0) << f.m_StrName;
    EXPECT_EQ(c.GetRlineNum(), c.GetOutputNum());
    EXPECT_LE(c.GetOutputNum(), KMaxFormulaOutputs);
  }
}

// An error points at the place where the compiler could not go on, or at the start of the word or
// text at fault. In "a:ma(close,5;" the bracket is missed at the semicolon, offset 12; an unclosed
// comment or text is reported where it opens. Offsets count UTF-16 units, so a Chinese character
// counts as one. A full-width semicolon is read as part of the name before it.
TEST(FormulaCompilerTest, BadFormulasGiveTheirPositionAndText) {
  struct Case {
    const char16_t* text;
    int pos;
    const char16_t* error;
  } cases[] = {
      {u"a:ma(close,5;", 12, u"缺少右括号"},
      {u"a:(close+1;", 10, u"缺少右括号"},
      {u"a:close+1);", 9, u"多余的右括号"},
      {u"a:close+;", 8, u"缺少表达式"},
      {u"a:;", 2, u"缺少表达式"},
      {u"a:close b:open;", 8, u"缺少运算符或分号"},
      {u"a:foo(1);", 2, u"未知的函数或变量: foo"},
      {u"a:收盘价*2;", 2, u"未知的函数或变量: 收盘价"},
      {u"均线:ma(close,5);b:均线*2;c:均线x;", 24, u"未知的函数或变量: 均线x"},
      {u"a:ma(close);", 2, u"函数参数个数不对: ma"},
      {u"a:ma;", 2, u"函数参数个数不对: ma"},
      {u"a:close@week;", 7, u"非法字符"},
      {u"a:close#fortnight;", 8, u"未知的周期: fortnight"},
      {u"a:ma(close,);", 11, u"缺少表达式"},
      {u"a:ma(close+);", 11, u"缺少表达式"},
      {u"a:\"000001$ma\";", 2, u"引用的数据不合法: 000001$ma"},
      {u"a:close；", 2, u"未知的函数或变量: close；"},
      {u"{注释没有结束 a:close;", 0, u"注释没有结束"},
      {u"drawtext(close>open,low,'涨);", 24, u"文字没有结束"},
      {u"drawtext(close>open,low,close);", 24, u"此处需要文字"},
      {u"a:'文字';", 2, u"文字只能作为绘制文字的参数"},
      {u"a:close+stickline(1,1,1,1,1);", 8, u"绘图函数不能参与运算: stickline"},
      {u"a:close,colorpink;", 8, u"未知的颜色或线型: colorpink"},
      {u"a:close*colorred;", 8, u"颜色或线型只能写在逗号之后: colorred"},
      {u"a:close;a:open;", 8, u"变量重复定义: a"},
      {u"n:close;", 0, u"变量名与函数、参数或关键字同名: n"},
      {u"ma:close;", 0, u"变量名与函数、参数或关键字同名: ma"},
      {u"a:1.2.3;", 5, u"数值不合法"},
      {u"a:close,,;", 8, u"缺少表达式"},
  };
  for (const Case& c : cases) {
    CFormularCompute f(0, 0, nullptr, c.text);
    // Added to each case so that "n:close;" meets a parameter of that name.
    ASSERT_EQ(f.AddPara(u"n", 5), 0);
    EXPECT_EQ(f.Devide(), 1) << CString(c.text);
    EXPECT_EQ(f.GetErrorPos(), c.pos) << CString(c.text);
    EXPECT_EQ(f.GetErrorText(), c.error) << CString(c.text);
  }
}

// AddPara answers 0 when it takes the name, 1 when 16 are already there and 2 when the name itself
// is refused: a repeat in either case, a word of the language, an empty name or one that is not an
// identifier.
TEST(FormulaCompilerTest, AddParaRefusesA17thARepeatAndKeywords) {
  CFormularCompute c(0, 0, nullptr, u"a:close;");
  for (int i = 0; i < 16; ++i) ASSERT_EQ(c.AddPara(CString(u"p") + CString(std::u16string(1, u'a' + i)), 1.f), 0);
  EXPECT_EQ(c.AddPara(u"q", 1.f), 1);
  CFormularCompute d(0, 0, nullptr, u"a:close;");
  ASSERT_EQ(d.AddPara(u"n", 1.f), 0);
  for (const char16_t* bad : {u"N", u"n", u"ma", u"CLOSE", u"and", u"not", u"colorred", u"stick", u"nodraw",
                              u"linethick3", u"color00ff00", u"", u"1a", u"a-b"})
    EXPECT_EQ(d.AddPara(bad, 1.f), 2) << CString(bad);
  EXPECT_EQ(d.AddPara(u"周期", 1.f), 0);
  // The refused names left nothing behind: "n" and "周期" are the two.
  EXPECT_EQ(d.GetParaNum(), 2);
}

TEST(FormulaCompilerTest, TokenKindsColourASample) {
  // The tokens cover the text without gaps, spaces and comments included, so a view can colour it
  // from the start offsets alone. ":=" at 1 and "2.5" at 22 are one token each, and "and" at 28
  // counts as an operator.
  const CString text = u"a:=close;{注}b:ma(a,n)*2.5>1 and a,colorred;//x";
  CFormularCompute c(0, 0, nullptr, text);
  ASSERT_EQ(c.AddPara(u"n", 5), 0);
  ASSERT_EQ(c.Devide(), 0) << c.GetErrorText();
  std::vector<std::pair<int, int>> got;
  for (const T_FormulaToken& t : c.GetTokens()) got.emplace_back(t.m_iStart, t.m_eKind);
  const std::vector<std::pair<int, int>> want = {
      {0, EFTKVariable}, {1, EFTKOperator},  {3, EFTKFunction}, {8, EFTKOperator},  {9, EFTKComment},
      {12, EFTKVariable}, {13, EFTKOperator}, {14, EFTKFunction}, {16, EFTKOperator}, {17, EFTKVariable},
      {18, EFTKOperator}, {19, EFTKParam},    {20, EFTKOperator}, {21, EFTKOperator}, {22, EFTKNumber},
      {25, EFTKOperator}, {26, EFTKNumber},   {27, EFTKSpace},    {28, EFTKOperator}, {31, EFTKSpace},
      {32, EFTKVariable}, {33, EFTKOperator}, {34, EFTKAttribute}, {42, EFTKOperator}, {43, EFTKComment},
  };
  EXPECT_EQ(got, want);
  ASSERT_EQ(c.GetOutputNum(), 1);
  EXPECT_EQ(c.GetOutputName(0), u"b");
}

TEST(FormulaCompilerTest, OutputsAttributesAndTheCompiledForm) {
  CFormularCompute c(0, 0, nullptr,
                     u"dif:ema(close,s)-ema(close,l);dea:=ema(dif,9);macd:(dif-dea)*2,colorstick,color00ff00,"
                     u"linethick2;stickline(close>open,open,close,0.8,0);z:zig(close,5),nodraw;");
  ASSERT_EQ(c.AddPara(u"s", 12), 0);
  ASSERT_EQ(c.AddPara(u"l", 26), 0);
  ASSERT_EQ(c.Devide(), 0) << c.GetErrorText();
  // Five statements give four outputs: dea is defined with ":=" and stays a variable, while the
  // stick line is an output with an empty name.
  EXPECT_EQ(c.GetOutputNames(), (std::vector<CString>{u"dif", u"macd", CString(), u"z"}));
  const T_FormulaProgram& p = c.GetProgram();
  ASSERT_EQ(p.m_aStmts.size(), 5u);
  const T_FormulaStmt& macd = p.m_aStmts[2];
  EXPECT_EQ(macd.m_iStyle, FindFormulaFunction(u"colorstick")->m_iEntry);
  EXPECT_EQ(macd.m_dwColor, 0x00FF00u);
  EXPECT_EQ(macd.m_iThick, 2);
  EXPECT_EQ(p.m_aStmts[4].m_dwLineFlags, KLineNoDraw);
  EXPECT_TRUE(p.m_bLookAhead);
  // operands come before the instructions that read them
  for (size_t i = 0; i < p.m_aInstr.size(); ++i)
    for (int a = 0; a < p.m_aInstr[i].m_iArgs; ++a)
      EXPECT_LT(p.m_aArgs[static_cast<size_t>(p.m_aInstr[i].m_iFirstArg + a)], static_cast<int>(i));
  // Follows the program from a statement to its operands. m_iFirstArg is a place in m_aArgs, which
  // holds instruction numbers: dif is a subtraction, its first operand the ema call, and that
  // call's second operand the parameter "s", index 0 as it was added first.
  const T_FormulaInstr& dif = p.m_aInstr[static_cast<size_t>(p.m_aStmts[0].m_iInstr)];
  EXPECT_EQ(dif.m_eOp, EFOSub);
  const T_FormulaInstr& ema = p.m_aInstr[static_cast<size_t>(p.m_aArgs[static_cast<size_t>(dif.m_iFirstArg)])];
  EXPECT_EQ(ema.m_eOp, EFOFunc);
  EXPECT_TRUE(ema.m_dwFlags & KInstrRecursive);
  EXPECT_FALSE(ema.m_dwFlags & KInstrLookAhead);
  const T_FormulaInstr& s = p.m_aInstr[static_cast<size_t>(p.m_aArgs[static_cast<size_t>(ema.m_iFirstArg + 1)])];
  EXPECT_EQ(s.m_eOp, EFOParam);
  EXPECT_EQ(s.m_iIndex, 0);
  EXPECT_TRUE(p.m_aInstr[static_cast<size_t>(p.m_aStmts[4].m_iInstr)].m_dwFlags & KInstrLookAhead);
}

// The rule codes are 0 for a fit, 1 for no output, 2 for more than one output where a choosing
// formula needs exactly one, and 3 for a trade formula with an output that is not one of its
// signal names. Two of the four signals are enough.
TEST(FormulaCompilerTest, TypeRulesByFormulaType) {
  struct Case {
    const char16_t* text;
    E_FormularType type;
    int rule;
  } cases[] = {
      {u"close>open;", EFTCdtChose, 0},
      {u"a:=close;a>open;", EFTCdtChose, 0},
      {u"close>open;vol>0;", EFTCdtChose, 2},
      {u"a:=close;", EFTCdtChose, 1},
      {u"a:=close;", EFTNormal, 1},
      {u"enterlong:cross(close,open);exitlong:1;entershort:0;exitshort:0;", EFTTradeChose, 0},
      {u"ENTERLONG:1;EXITLONG:0;", EFTTradeChose, 0},
      {u"enterlong:1;buy:0;", EFTTradeChose, 3},
      {u"close>open;", EFTTradeChose, 3},
      {u"close>open;close<open;", EFTClrKLine, 0},
  };
  for (const Case& c : cases) {
    CFormularCompute f(0, 0, nullptr, c.text);
    ASSERT_EQ(f.Devide(), 0) << CString(c.text);
    EXPECT_EQ(f.CheckTypeRules(c.type), c.rule) << CString(c.text);
  }
}

TEST(FormulaCompilerTest, HugeAndDeepTextsEndWithAnAnswer) {
  // 1 MB of statements compiles; a repeated name at its end is found
  std::u16string big;
  // Statements run from 12 to 16 characters, which makes some 66,000 variables before the last
  // statement looks up the very first.
  for (int i = 0; big.size() < (1u << 20); ++i) {
    const std::string name = "v" + std::to_string(i);
    big += std::u16string(name.begin(), name.end()) + u":=close+1;";
  }
  CFormularCompute a(0, 0, nullptr, CString(big + u"x:v0*2;"));
  EXPECT_EQ(a.Devide(), 0) << a.GetErrorText();
  EXPECT_EQ(a.GetOutputNum(), 1);
  CFormularCompute a2(0, 0, nullptr, CString(big + u"v1:1;"));
  EXPECT_EQ(a2.Devide(), 1);
  // The error stands at the second "v1", directly behind the long text.
  EXPECT_EQ(a2.GetErrorPos(), static_cast<int>(big.size()));
  // nesting deeper than the limit
  std::u16string deep = u"a:" + std::u16string(100000, u'(') + u"1" + std::u16string(100000, u')') + u";";
  CFormularCompute b(0, 0, nullptr, CString(deep));
  EXPECT_EQ(b.Devide(), 1);
  EXPECT_EQ(b.GetErrorText(), u"表达式嵌套太深");
  // A chain of signs has no brackets but must end in an error as well.
  std::u16string unary = u"a:" + std::u16string(100000, u'-') + u"1;";
  CFormularCompute d(0, 0, nullptr, CString(unary));
  EXPECT_EQ(d.Devide(), 1);
  // empty text: no output, no error
  CFormularCompute e(0, 0, nullptr, u"  {只有注释} ");
  EXPECT_EQ(e.Devide(), 0);
  EXPECT_EQ(e.GetOutputNum(), 0);
}

TEST(FormulaComputeTest, ComputationWithoutBarsOrFormulaAnswersNothing) {
  // Starts from a non-null value that is no real object, which shows that a failed call sets the
  // pointer to null itself rather than leaving it as it was.
  CFormularCompute* p = reinterpret_cast<CFormularCompute*>(1);
  INPUT_PARAM in;
  EXPECT_NE(ComputeFormu2(p, in), 0);
  EXPECT_EQ(p, nullptr);
}

}  // namespace
