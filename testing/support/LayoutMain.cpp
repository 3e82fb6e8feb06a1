// qterm-layout: lays out an installation folder from a build's program folder
// (what scripts/run runs the terminal in; the tests' installations are laid out
// by the same code), or prints a configuration file of one as the terminal
// reads it (the remembered users are scrambled at rest).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "CodeFile.h"
#include "Installation.h"
#include "TextCoding.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: qterm-layout [--program-dir DIR] [--servers FILE] [--guest NAME] INSTALLATION\n"
               "       qterm-layout --plain INSTALLATION/config/FILE\n"
               "  --program-dir DIR  the build's program folder (default: this program's)\n"
               "  --servers FILE     the servers' addresses, name=value lines as qterm-servers writes them\n"
               "  --guest NAME       the demo account logged in by itself (default demo.guest)\n"
               "  --plain FILE       print the file as the terminal reads it (unscrambled)\n");
  return 2;
}

// The file's text with the installation's scramble undone; a file that is not scrambled as it stands.
int PrintPlain(const fs::path& file) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);
  std::ifstream in(absolute, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "qterm-layout: cannot read %s\n", file.c_str());
    return 1;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // the scramble key is the installation's (its config folder's etcConfig.xml)
  const fs::path installation = absolute.parent_path().parent_path();
  if (::chdir(installation.c_str()) != 0) {
    std::fprintf(stderr, "qterm-layout: cannot enter %s\n", installation.c_str());
    return 1;
  }
  std::string tmpl = (fs::temp_directory_path() / "qterm-plain.XXXXXX").string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    std::fprintf(stderr, "qterm-layout: cannot make a temporary file\n");
    return 1;
  }
  const std::string text = bytes.str();
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  std::string plain = text;
  if (written && CCodeFile::DeCodeFile(qtstr::FromUtf8(tmpl), ECFTScrambledFile) == 1) {
    std::ifstream back(tmpl, std::ios::binary);
    std::ostringstream s;
    s << back.rdbuf();
    plain = s.str();
  }
  fs::remove(tmpl, ec);
  std::fwrite(plain.data(), 1, plain.size(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qinstall::T_Layout how;
  how.programDir = fs::read_symlink("/proc/self/exe").parent_path();
  fs::path servers, dir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--plain" && hasValue && i + 2 == argc) return PrintPlain(argv[i + 1]);
    if (a == "--program-dir" && hasValue) {
      how.programDir = argv[++i];
    } else if (a == "--servers" && hasValue) {
      servers = argv[++i];
    } else if (a == "--guest" && hasValue) {
      how.guest = argv[++i];
    } else if (!a.empty() && a[0] != '-' && dir.empty()) {
      dir = a;
    } else {
      return Usage();
    }
  }
  if (dir.empty()) return Usage();
  if (!fs::exists(how.programDir / "quoteterm")) {
    std::fprintf(stderr, "qterm-layout: no quoteterm in %s (is it built?)\n", how.programDir.c_str());
    return 1;
  }
  const qinstall::T_Servers addresses = servers.empty() ? qinstall::T_Servers{} : qinstall::ReadServers(servers);
  const std::string error = qinstall::LayOutInstallation(dir, addresses, how);
  if (!error.empty()) {
    std::fprintf(stderr, "qterm-layout: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
