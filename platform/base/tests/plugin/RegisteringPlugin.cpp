// A plug-in whose static initialiser registers a built-in function, as the
// window layer's libraries do when a plug-in pulls them in.
#include "Library.h"

namespace {

int Registered() { return 7; }

const bool g_registered = [] {
  qtsys::RegisterBuiltinProc(u"qtregtest.dll", "QtRegEntry", reinterpret_cast<FARPROC>(&Registered));
  return true;
}();

}  // namespace

extern "C" int QtRegPlugLoaded() { return g_registered ? 1 : 0; }
