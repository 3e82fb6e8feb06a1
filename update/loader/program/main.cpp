// loader: the update chain's starter.
#include "LoaderDlg.h"
#include "UpdateCommon.h"

namespace {
CLoaderApp theApp;
}

int main(int argc, char** argv) {
  SetOwnCommandLine(argc, argv);
  return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
}
