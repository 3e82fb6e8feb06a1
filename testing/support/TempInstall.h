// Temporary folders and files for tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qtest {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // The absolute path of a file below the folder (no file is made).
  std::filesystem::path operator/(const std::string& rel) const { return m_path / rel; }

 private:
  std::filesystem::path m_path;
};

// Writes bytes to a file, making its folders; returns false on failure.
bool WriteFile(const std::filesystem::path& file, const std::string& bytes);
// Reads a whole file; an unreadable file gives an empty string and ok=false.
std::string ReadFile(const std::filesystem::path& file, bool* ok = nullptr);

// A test whose current directory is a fresh installation folder for its whole
// run, laid out as scripts/run lays out a user's (qinstall::LayOutInstallation,
// without servers: a test that starts peers names them with
// qinstall::WriteServerFiles); the previous directory comes back and the
// folder goes after the test.
class TempInstallTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::filesystem::path& InstallDir() const { return m_dir->path(); }

 private:
  std::unique_ptr<TempDir> m_dir;
  std::filesystem::path m_previous;
};

// The program folder of the build (where programs, libraries and plug-ins lie).
std::filesystem::path ProgramDir();
// The source tree (for test data kept in the repository).
std::filesystem::path SourceDir();
// Where the tests write their pictures for a person to look at (made when missing).
std::filesystem::path PictureDir();

}  // namespace qtest
