// qterm_rc <script> <output.cpp> <function-name> [--auto] [-I <folder>]... [-d <depfile>]
#include "ResourceCompiler.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// Compiles the script fully in memory before the output file is opened. Exit code 2 means bad
// arguments, 1 a failed compile or write.
int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: qterm_rc <script> <output.cpp> <function-name> [--auto] [-I <folder>]...\n");
    return 2;
  }
  std::string in = argv[1], out = argv[2], fn = argv[3];
  bool autoRegister = false;
  std::vector<std::string> dirs;
  std::string depfile;
  // An -I or -d as the last argument has no value to take, so it ends up reported as unknown.
  for (int i = 4; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--auto")
      autoRegister = true;
    else if (a == "-I" && i + 1 < argc)
      dirs.push_back(argv[++i]);
    else if (a == "-d" && i + 1 < argc)
      depfile = argv[++i];
    else {
      fprintf(stderr, "qterm_rc: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  qterm_rc::Result r;
  bool ok = qterm_rc::Compile(in, dirs, fn, autoRegister, &r);
  if (ok) {
    std::ofstream f(out, std::ios::binary | std::ios::trunc);
    // The flush brings out write errors still held in the buffer, such as a full disk, while they
    // can change the exit code.
    ok = f && (f << r.code) && f.flush();
    if (!ok) r.error = out + ": error: cannot write the file";
  }
  if (!ok) {
    fprintf(stderr, "%s\n", r.error.c_str());
    // Also drops the output of an earlier run, so a build cannot take it for current.
    std::remove(out.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    std::ofstream d(depfile, std::ios::binary | std::ios::trunc);
    // One make rule, such as "out.cpp: app.rc ids.h", naming the script and the headers and
    // bitmaps it read.
    d << out << ":";
    for (const auto& file : r.files) d << " " << file;
    d << "\n";
  }
  return 0;
}
