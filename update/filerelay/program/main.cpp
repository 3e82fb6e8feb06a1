// filerelay: fetches single newer files; prints nothing, always ends with 0.
#include "FileRelay.h"

int main() {
  if (ReadMachineList(GetMachineList())) RelayFiles();
  return 0;
}
