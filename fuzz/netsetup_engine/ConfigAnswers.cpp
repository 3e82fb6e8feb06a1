// Configuration service answers: every parse operation of the answer parser
// over the same bytes, and the stored records read back.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "FuzzReach.h"
#include "ConfigParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool inTemp = [] {
    // the tool-bar answer writes a file below the current folder
    char dir[] = "/tmp/qterm-fuzz-netsetup-XXXXXX";
    return mkdtemp(dir) && chdir(dir) == 0;
  }();
  if (!inTemp) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  netsetup::CConfigParser p;
  std::u16string m;
  p.ParseAdSetting(text.c_str(), m);
  p.ParseCommonText(text.c_str(), m);
  p.ParseQuoteTableTab(text.c_str(), m);
  p.ParseToolbarFile(text.c_str(), m);
  p.ParseDownloadUserData(text.c_str(), m);
  p.ParseUploadUserData(text.c_str(), m);
  FuzzReached();
  T_AdSetting* ads = nullptr;
  T_QuoteTableTab* tabs = nullptr;
  int n = 0;
  p.GetAdSettings(&ads, &n);
  p.FreeArray(ads);
  p.GetQuoteTableTabs(&tabs, &n);
  p.FreeArray(tabs);
  T_CommonText t;
  p.GetCommonText(t);
  return 0;
}
