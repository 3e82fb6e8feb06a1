// PlaySound over ALSA, with the device chosen by QTERM_SOUND_DEVICE: the null
// device, and the file device over a FIFO that plays only while it is read.
#include "Sound.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "TempInstall.h"
#include "CodePage.h"

namespace {

std::string Le(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A mono 16-bit PCM file at 8000 Hz; dataClaim: the size its data chunk
// claims (-1: the true size).
std::string Wav(uint32_t frames, int64_t dataClaim = -1) {
  const std::string fmt = Le(1, 2) + Le(1, 2) + Le(8000, 4) + Le(16000, 4) + Le(2, 2) + Le(16, 2);
  const std::string data(frames * 2, '\x10');
  const uint32_t claim = dataClaim < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(dataClaim);
  const std::string body = "WAVE" + std::string("LIST") + Le(4, 4) + "INFO" + "fmt " + Le(16, 4) + fmt + "data" +
                           Le(claim, 4) + data;
  return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

class Sound : public ::testing::Test {
 protected:
  void TearDown() override {
    PlaySound(nullptr, nullptr, 0);
    unsetenv("QTERM_SOUND_DEVICE");
  }
  std::u16string Put(const std::string& name, const std::string& bytes) {
    const auto path = m_dir / name;
    EXPECT_TRUE(qtest::WriteFile(path, bytes));
    return qtsys::Utf8ToWide(path.string());
  }
  qtest::TempDir m_dir;
};

TEST_F(Sound, OnlyAReadableWavOnAnOpenDeviceIsPlayed) {
  const std::string valid = Wav(400);
  std::string badFmt = valid;
  badFmt[20 + 12] = 7;  // format tag 7
  const struct {
    const char* name;
    std::string bytes;  // empty: no file
    const char* device;
    BOOL played;
  } cases[] = {
      {"chime.wav", valid, "null", TRUE},
      {"chime-short.wav", Wav(400, 100000), "null", FALSE},  // data chunk past the end
      {"notes.txt", "plain words, not a sound at all", "null", FALSE},
      {"odd.wav", badFmt, "null", FALSE},
      {"riff-only.wav", valid.substr(0, 12), "null", FALSE},
      {"absent.wav", "", "null", FALSE},
      {"chime2.wav", valid, "hw:97", FALSE},  // no such device
  };
  for (const auto& c : cases) {
    setenv("QTERM_SOUND_DEVICE", c.device, 1);
    const std::u16string path = !c.bytes.empty() ? Put(c.name, c.bytes) : qtsys::Utf8ToWide((m_dir / c.name).string());
    EXPECT_EQ(PlaySound(reinterpret_cast<LPCWSTR>(path.c_str()), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT),
              c.played)
        << c.name;
  }
}

TEST_F(Sound, NoStopRefusesWhileASoundPlaysAndPlaysAfterItEnds) {
  const std::string fifo = (m_dir / "speaker").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  setenv("QTERM_SOUND_DEVICE", ("file:FILE=" + fifo + ",FORMAT=raw").c_str(), 1);
  const std::u16string longer = Put("long-tone.wav", Wav(8000 * 30));  // far more than the FIFO holds
  const std::u16string shorter = Put("blip.wav", Wav(800));
  const auto flags = SND_FILENAME | SND_ASYNC | SND_NOSTOP;
  ASSERT_TRUE(PlaySound(reinterpret_cast<LPCWSTR>(longer.c_str()), nullptr, flags));
  // nothing reads the FIFO: the long sound is still playing
  EXPECT_FALSE(PlaySound(reinterpret_cast<LPCWSTR>(shorter.c_str()), nullptr, flags));

  std::atomic<bool> done{false};
  std::thread drain([&] {
    char buf[65536];
    while (!done) {
      pollfd pf{reader, POLLIN, 0};
      if (poll(&pf, 1, 20) > 0 && read(reader, buf, sizeof buf) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  bool played = false;
  for (int i = 0; i < 6000 && !played; ++i) {
    played = PlaySound(reinterpret_cast<LPCWSTR>(shorter.c_str()), nullptr, flags) == TRUE;
    if (!played) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(played) << "once the long sound has ended";
  PlaySound(nullptr, nullptr, 0);  // stops the blip while the FIFO is still read
  done = true;
  drain.join();
  close(reader);
}

}  // namespace
