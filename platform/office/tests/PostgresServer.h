// A PostgreSQL server of a test's own, made in a temporary folder from
// Debian's server programs and reached over a local socket in that folder
// (port 5432) with integrated log-in as "tester" (no password). Stop and
// Start take it away and bring it back with its data.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qtest {

class PostgresServer {
 public:
  static constexpr const char* kPgBin = "/usr/lib/postgresql/15/bin";

  explicit PostgresServer(const std::filesystem::path& dir) : m_dir(dir) {
    if (!std::filesystem::exists(std::string(kPgBin) + "/initdb")) return;
    // the server refuses to run as root: it runs as nobody then
    m_prefix = geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
    if (geteuid() == 0 && std::system(("chown nobody " + m_dir.string()).c_str()) != 0) return;
    if (Run(std::string(kPgBin) + "/initdb -D " + Data() + " -U tester --auth=trust -E UTF8 --no-sync") != 0) return;
    m_made = true;
    Start();
  }
  ~PostgresServer() { Stop(); }
  bool Start() {
    if (m_made && !m_started)
      m_started = Run(std::string(kPgBin) + "/pg_ctl -D " + Data() + " -o \"-k " + m_dir.string() +
                      " -c listen_addresses='' -p 5432 -c fsync=off\" -w -t 120 start") == 0;
    return m_started;
  }
  void Stop() {
    if (m_started) Run(std::string(kPgBin) + "/pg_ctl -D " + Data() + " -m immediate -w stop");
    m_started = false;
  }
  bool Started() const { return m_started; }
  // The folder of the socket: the server address to connect to.
  std::string Socket() const { return m_dir.string(); }

 private:
  std::string Data() const { return (m_dir / "data").string(); }
  int Run(const std::string& command) {
    return std::system((m_prefix + command + " >> " + (m_dir / "pg.log").string() + " 2>&1").c_str());
  }
  std::filesystem::path m_dir;
  std::string m_prefix;
  bool m_made = false;
  bool m_started = false;
};

}  // namespace qtest
