// patcher: the update chain's updater.
#include "PatcherDlg.h"
#include "UpdateCommon.h"

namespace {
CpatcherApp theApp;
}

int main(int argc, char** argv) {
  SetOwnCommandLine(argc, argv);
  AfxWinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
  return theApp.m_nExitCode;
}
