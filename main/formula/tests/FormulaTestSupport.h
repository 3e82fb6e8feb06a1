// What the formula dialogs' tests share: the application and skin of the
// main-frame fixture, a formula library over files in the temporary
// installation, the notices the manager sends, and steps run from a thread
// timer inside modal loops.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FormulaLib.h"
#include "IndexContentXml.h"
#include "MainFrameTestSupport.h"
#include "ModalSteps.h"

namespace formulatest {

// Steps inside modal loops, each with the active dialog (null while none is up).
using qtest::ModalSteps;

// The caption of a window.
CString TextOf(HWND h);
// A step that waits for a dialog whose caption holds the text.
ModalSteps::Step WaitFor(const CString& StrCaption, std::function<void(HWND)> act);

CFormularContent MakeFormula(const char16_t* pszName, E_FormularType eType, DWORD dwFlag,
                             const char16_t* pszText = u"X1:MA(CLOSE,N);");

class FormulaTest : public mftest::MainFrameTest {
 public:
  static std::vector<std::pair<int, CString>>& Notices();

 protected:
  void SetUp() override;
  void TearDown() override;
  CString Path(const char* name) const;
  void LoadLibrary();
  CFormulaLib& Lib() { return *CFormulaLib::instance(); }
  bool SavePicture(HWND h, const std::string& name);

  std::filesystem::path m_shots;
  int m_iLanguageWas = -1;
};

}  // namespace formulatest
