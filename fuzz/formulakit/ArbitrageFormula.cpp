// A leg formula of any text: the syntax test and the evaluation agree on what
// parses, the error position lies inside the text, and deep nesting is
// refused rather than followed down the stack.
#include "FuzzReach.h"
#include "Arbitrage.h"
#include "CodePage.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CString text = qtstr::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  CArbitrageFormula f;
  f.SetFormula(text);
  const bool parses = f.TestFormula();
  if (parses) FuzzReached();
  if (!parses && (f.GetErrorPos() < 0 || f.GetErrorPos() > text.GetLength() || f.GetLastErrorText().IsEmpty()))
    std::abort();
  float v = 0.f;
  const bool any = f.Calc(
      [](const CString&, float& x) {
        x = 2.f;
        return true;
      },
      v);
  if (any && !parses) std::abort();
  CArbitrageFormula::VariableMap vars;
  if (f.GetUnInitializedVariables(vars) != parses) std::abort();
  return 0;
}
