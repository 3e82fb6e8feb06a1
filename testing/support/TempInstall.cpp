/*
 * Gives tests throwaway folders, whole-file reading and writing, and a fixture that runs inside a
 * freshly laid out installation. The fixture changes the current directory of the whole process,
 * so SetUp remembers the old one and TearDown goes back to it before the folder is deleted.
 * Environment variables can name the program and source folders; pictures go beside the program
 * folder and so outlive the temporary one.
 */
#include "TempInstall.h"

#include "Installation.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qtest {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "qterm-test.XXXXXX").string();
  // mkdtemp replaces the X's in place and returns the same buffer, so the name is copied into
  // m_path before tmpl goes.
  char* made = mkdtemp(tmpl.data());
  if (made == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder";
    return;
  }
  m_path = made;
}

TempDir::~TempDir() {
  // The path is empty when the folder could not be made, and then there is nothing to remove.
  if (!m_path.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
}

bool WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // a file linked from the build (an installation's plug-ins) is replaced, never written through
  if (std::filesystem::is_symlink(file, ec)) std::filesystem::remove(file, ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string ReadFile(const std::filesystem::path& file, bool* ok) {
  std::ifstream in(file, std::ios::binary);
  if (ok) *ok = static_cast<bool>(in);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void TempInstallTest::SetUp() {
  m_previous = std::filesystem::current_path();
  m_dir = std::make_unique<TempDir>();
  // the installation a user gets from scripts/run
  qinstall::T_Layout how;
  how.programDir = ProgramDir();
  const std::string error = qinstall::LayOutInstallation(m_dir->path(), {}, how);
  ASSERT_TRUE(error.empty()) << error;
  std::filesystem::current_path(m_dir->path());
}

void TempInstallTest::TearDown() {
  std::error_code ec;
  std::filesystem::current_path(m_previous, ec);
  m_dir.reset();
}

std::filesystem::path ProgramDir() {
  if (const char* d = std::getenv("QTERM_PROGRAM_DIR")) return d;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::filesystem::path PictureDir() {
  const auto out = ProgramDir().parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  return out;
}

std::filesystem::path SourceDir() {
  if (const char* d = std::getenv("QTERM_SOURCE_DIR")) return d;
  // Without the variable the answer follows the current directory, which TempInstallTest moves
  // while a test runs.
  return std::filesystem::current_path();
}

}  // namespace qtest
