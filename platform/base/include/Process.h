// Programs started to run on their own (the layer's stand-in for the
// process creation the callers use), over posix_spawn.
#pragma once

#include <string>
#include <vector>

namespace qtbase {

// Starts the program at the absolute path `exe` with `args` after its own
// name, in `folder` when that is not empty. No descriptor of ours reaches it
// but the standard three and those marked close-on-exec (which exec closes);
// its exit status is collected so it leaves no zombie. 0, or the error number.
int SpawnDetached(const std::string& exe, const std::vector<std::string>& args, const std::string& folder);

// The same, with `input` written to the program's standard input (which is
// then closed): the road for a secret that must not stand on a command line,
// where every process can read it. The program's process id goes to *pPid.
int SpawnWithInput(const std::string& exe, const std::vector<std::string>& args, const std::string& folder,
                   const std::string& input, int* pPid);
// Ends a program that SpawnWithInput started and that still runs; false for
// any other process id (another program of the same name is never touched).
bool EndSpawned(int pid);
bool IsSpawnedRunning(int pid);

}  // namespace qtbase
