// The machine's zone (TZ) set for a scope and put back after it, for tests of
// times that must not follow the machine's zone.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace qtest {

class MachineZone {
 public:
  explicit MachineZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) {
      m_bHad = true;
      m_old = old;
    }
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~MachineZone() {
    if (m_bHad) ::setenv("TZ", m_old.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  MachineZone(const MachineZone&) = delete;
  MachineZone& operator=(const MachineZone&) = delete;

  // A zone thirteen hours behind the market's (+8), written as POSIX reads it without zone files.
  static constexpr const char* kFarWest = "QQT+5";

 private:
  bool m_bHad = false;
  std::string m_old;
};

}  // namespace qtest
