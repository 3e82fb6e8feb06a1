// quoteterm: the terminal program.
#include "CloseWatch.h"
#include "QintorApp.h"
#include "WindowShots.h"

namespace {
CQintorApp theApp;
}

int main(int argc, char** argv) {
  BlockCloseSignals();
  StartCloseWatch();
  StartWindowShots();
  return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
}
