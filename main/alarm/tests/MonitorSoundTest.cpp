// The main-force monitor's alert sound in the installation: the player the
// alarm library gives the monitor plays the monitor's file, found from the
// installation's folder, into the sound device (here a FIFO standing for the
// speaker), and what the device gets is the shipped wave's every sample.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "DlgMainMontiorInfo.h"
#include "Sound.h"
#include "TempInstall.h"
#include "TestWaits.h"

namespace {

// The data chunk of a RIFF wave (empty when there is none).
std::string Samples(const std::string& wave) {
  auto le = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(wave[at + static_cast<size_t>(i)]);
    return v;
  };
  for (size_t at = 12; at + 8 <= wave.size();) {
    const uint32_t size = le(at + 4);
    if (wave.compare(at, 4, "data") == 0) return wave.substr(at + 8, size);
    at += 8 + size + (size & 1);
  }
  return std::string();
}

class MonitorSound : public qtest::TempInstallTest {
 protected:
  void TearDown() override {
    PlaySound(nullptr, nullptr, 0);
    unsetenv("QTERM_SOUND_DEVICE");
    TempInstallTest::TearDown();
  }
};

TEST_F(MonitorSound, TheMonitorsAlertPlaysTheShippedWaveFromTheInstallation) {
  ASSERT_NE(GetMainMonitorAlerts().pfnPlaySound, nullptr) << "the alarm library gives the monitor no player";
  bool ok = false;
  const std::string samples = Samples(qtest::ReadFile(InstallDir() / "Sound" / "alarm.wav", &ok));
  ASSERT_TRUE(ok) << "the installation ships no alert sound";
  ASSERT_GT(samples.size(), 1000u);
  qtest::TempDir dir;
  const std::string fifo = (dir / "speaker").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  setenv("QTERM_SOUND_DEVICE", ("file:FILE=" + fifo + ",FORMAT=raw").c_str(), 1);
  // the installation's folder is the current one, as the program's is when it runs
  GetMainMonitorAlerts().pfnPlaySound(CDlgMainMontiorInfo::kAlarmSound);
  std::string heard;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
  while (heard.size() < samples.size() && std::chrono::steady_clock::now() < until) {
    char buf[4096];
    const ssize_t n = read(reader, buf, sizeof buf);
    if (n > 0)
      heard.append(buf, static_cast<size_t>(n));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  close(reader);
  EXPECT_EQ(heard.size(), samples.size());
  EXPECT_TRUE(heard == samples) << "the device got other samples than the shipped file's";
}

}  // namespace
