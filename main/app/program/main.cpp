// quoteterm: the terminal program.
#include "CloseWatch.h"
#include "QintorApp.h"

namespace {
CQintorApp theApp;
}

int main(int argc, char** argv) {
  BlockCloseSignals();
  StartCloseWatch();
  return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
}
