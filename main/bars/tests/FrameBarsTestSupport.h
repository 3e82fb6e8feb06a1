// What the tool-bar tests share: the frame logged in to a loopback quote
// server over an installation with the skin pictures, the shipped tool-bar
// lists and a few page files, its session's pages opened.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "BarsTestSupport.h"
#include "FrameBars.h"
#include "MessageBoxFront.h"

namespace barstest {

class FrameBarsTest : public BarsFrameTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The frame with its bars and the session's pages; false on a failure.
  bool StartBars();
  CFrameBars& Bars() { return CFrameBars::Get(); }
  CString ActivePage();
  // Saves a window's picture under test-pictures; its path.
  std::filesystem::path SavePicture(CWnd* pWnd, const std::string& name);
  static std::string PageFile(const char* pszType);
  void WritePage(const std::string& name, const char* pszType = "IoViewReport");

 public:
  struct T_Box {
    CString text, caption;
    UINT type;
  };
  static std::vector<T_Box>& Boxes();
  static int s_iAnswer;
};

}  // namespace barstest
