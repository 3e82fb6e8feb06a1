// selfpatch: the update chain's replacer of patcher's files.
#include "SelfpatchDlg.h"
#include "UpdateCommon.h"

namespace {
CselfpatchApp theApp;
}

int main(int argc, char** argv) {
  SetOwnCommandLine(argc, argv);
  return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
}
