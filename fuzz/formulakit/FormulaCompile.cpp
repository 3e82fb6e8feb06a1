// The formula compiler on any text: the bytes are UTF-16LE code units. The
// compiler must answer with an error position inside the text (or none) and
// tokens in order, never crash or hang.
#include "FuzzReach.h"
#include "FormularCompute.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  CFormularCompute c(0, 0, nullptr, CString(text));
  c.AddPara(u"n", 5.f);
  c.AddPara(u"m", 10.f);
  const int rc = c.Devide();
  if (rc == 0) FuzzReached();
  const int len = static_cast<int>(text.size());
  if (rc != 0 && (c.GetErrorPos() < 0 || c.GetErrorPos() > len || c.GetErrorText().IsEmpty())) std::abort();
  if (rc == 0 && (c.GetErrorPos() != -1 || c.GetRlineNum() != c.GetOutputNum())) std::abort();
  int last = -1;
  for (const T_FormulaToken& t : c.GetTokens()) {
    if (t.m_iStart <= last || t.m_iStart >= len || t.m_eKind < 0 || t.m_eKind > 9) std::abort();
    last = t.m_iStart;
  }
  const T_FormulaProgram& p = c.GetProgram();
  for (size_t i = 0; i < p.m_aInstr.size(); ++i)
    for (int a = 0; a < p.m_aInstr[i].m_iArgs; ++a)
      if (p.m_aArgs.at(static_cast<size_t>(p.m_aInstr[i].m_iFirstArg + a)) >= static_cast<int>(i)) std::abort();
  c.CheckTypeRules(EFTTradeChose);
  return 0;
}
