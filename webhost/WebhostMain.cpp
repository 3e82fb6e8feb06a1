// The sub-process program's entry, as the browser layer starts it.
#include "WebhostApp.h"

extern "C" __attribute__((visibility("default"))) int QtermSubprocessMain(int argc, char** argv) {
  return webhost::SubprocessMain(argc, argv);
}
