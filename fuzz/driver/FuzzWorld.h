// The world a fuzz target of the user's files runs in: a folder of the
// process's own as the installation (the current folder, removed when the
// process ends), made once per process on the first call. FuzzLoggedIn.h adds
// a user logged in over the loopback market for the targets that need merchs.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// The process's folder, made and entered on the first call. The path is never
// destroyed: the removal at exit runs after the statics made later have gone.
inline const std::filesystem::path& FuzzFolder() {
  static const std::filesystem::path* dir = [] {
    auto* d = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("qterm_fuzz_" + std::to_string(::getpid())));
    std::filesystem::create_directories(*d / "config");
    std::filesystem::current_path(*d);
    // registered before any world's own ending, so it runs after them
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(FuzzFolder(), ec);
    });
    return d;
  }();
  return *dir;
}

// A file's bytes (empty when it cannot be read).
inline std::string FuzzFileBytes(const std::filesystem::path& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}
