// Writes the main-force monitor's alert sound, Sound/alarm.wav under the
// program folder: two short rising tones (16-bit mono PCM, 22050 Hz), each
// faded in and out so that it starts and ends without a click.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A tone of `hz` for `ms` milliseconds, then `gapMs` of silence.
void Tone(std::vector<int16_t>& samples, double hz, int ms, int gapMs) {
  const int n = kRate * ms / 1000, edge = kRate * 8 / 1000;
  for (int i = 0; i < n; ++i) {
    const double fade = std::min({1.0, double(i) / edge, double(n - 1 - i) / edge});
    const double s = std::sin(2 * M_PI * hz * i / kRate) + 0.25 * std::sin(4 * M_PI * hz * i / kRate);
    samples.push_back(static_cast<int16_t>(std::lround(0.45 * 32767 * fade * s / 1.25)));
  }
  samples.insert(samples.end(), static_cast<size_t>(kRate * gapMs / 1000), 0);
}

std::string Wave(const std::vector<int16_t>& samples) {
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  Put32(out, 36 + data);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);          // PCM
  Put16(out, 1);          // mono
  Put32(out, kRate);
  Put32(out, kRate * 2);  // bytes a second
  Put16(out, 2);          // bytes a frame
  Put16(out, 16);         // bits a sample
  out += "data";
  Put32(out, data);
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qterm-alarm-sound <program folder>\n");
    return 2;
  }
  std::vector<int16_t> samples;
  Tone(samples, 880, 120, 60);
  Tone(samples, 1175, 160, 40);
  const fs::path dir = fs::path(argv[1]) / "Sound", file = dir / "alarm.wav", part = dir / "alarm.wav.part";
  std::error_code ec;
  fs::create_directories(dir, ec);
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    const std::string bytes = Wave(samples);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "cannot write %s\n", part.c_str());
      return 1;
    }
  }
  fs::rename(part, file, ec);
  if (ec) {
    std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), ec.message().c_str());
    return 1;
  }
  return 0;
}
