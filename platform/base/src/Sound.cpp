/*
 * Plays a WAV file through ALSA behind the Windows PlaySound call, one sound at a time. PlaySoundW
 * checks the file, ends the current sound, opens the device and hands both to a worker thread,
 * which feeds the sample data to the device and closes both when done. A single process-wide
 * player holds the worker and its two flags. Its lock serialises the callers, and a synchronous
 * call keeps that lock until its sound has ended.
 */
#include "Sound.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FileSystem.h"

namespace {

struct WavFile {
  std::FILE* file = nullptr;
  snd_pcm_format_t format = SND_PCM_FORMAT_UNKNOWN;
  unsigned channels = 0, rate = 0, blockAlign = 0;
  uint64_t dataOffset = 0, dataSize = 0;
};

// The top byte is widened to unsigned before the shift, because a byte of 0x80 or more moved up by
// 24 does not fit a signed int.
uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

snd_pcm_format_t FormatOf(unsigned tag, unsigned bits) {
  if (tag == 1 && bits == 8) return SND_PCM_FORMAT_U8;
  if (tag == 1 && bits == 16) return SND_PCM_FORMAT_S16_LE;
  if (tag == 1 && bits == 24) return SND_PCM_FORMAT_S24_3LE;
  if (tag == 1 && bits == 32) return SND_PCM_FORMAT_S32_LE;
  if (tag == 3 && bits == 32) return SND_PCM_FORMAT_FLOAT_LE;
  if (tag == 3 && bits == 64) return SND_PCM_FORMAT_FLOAT64_LE;
  return SND_PCM_FORMAT_UNKNOWN;
}

// RIFF/WAVE with a fmt chunk before the data chunk; no chunk may pass the
// end of the file.
bool ReadHeader(std::FILE* f, WavFile& w) {
  if (std::fseek(f, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(f);
  if (end < 12 || std::fseek(f, 0, SEEK_SET) != 0) return false;
  const uint64_t size = static_cast<uint64_t>(end);
  unsigned char head[12];
  if (std::fread(head, 1, 12, f) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
    return false;
  bool haveFmt = false;
  uint64_t pos = 12;
  for (int n = 0; n < 1000 && pos + 8 <= size; ++n) {
    unsigned char ch[8];
    if (std::fseek(f, static_cast<long>(pos), SEEK_SET) != 0 || std::fread(ch, 1, 8, f) != 8) return false;
    const uint64_t len = Le32(ch + 4);
    if (pos + 8 + len > size) return false;
    if (std::memcmp(ch, "fmt ", 4) == 0) {
      if (len < 16) return false;
      unsigned char fmt[40] = {};
      // Longer fmt chunks are read only up to the buffer; the extensible form needs 26 bytes, as
      // its sub-format starts at offset 24.
      const size_t want = len < sizeof fmt ? static_cast<size_t>(len) : sizeof fmt;
      if (std::fread(fmt, 1, want, f) != want) return false;
      unsigned tag = Le16(fmt);
      if (tag == 0xFFFE && want >= 26) tag = Le16(fmt + 24);  // extensible: the sub-format's tag
      w.channels = Le16(fmt + 2);
      w.rate = Le32(fmt + 4);
      w.blockAlign = Le16(fmt + 12);
      const unsigned bits = Le16(fmt + 14);
      w.format = FormatOf(tag, bits);
      if (w.format == SND_PCM_FORMAT_UNKNOWN || w.channels < 1 || w.channels > 32 || w.rate < 1000 ||
          w.rate > 768000 || w.blockAlign != w.channels * (bits / 8))
        return false;
      haveFmt = true;
    } else if (std::memcmp(ch, "data", 4) == 0) {
      if (!haveFmt || len < w.blockAlign) return false;
      w.dataOffset = pos + 8;
      // Cut to whole frames: 1003 bytes with a blockAlign of 4 become 1000.
      w.dataSize = len - len % w.blockAlign;
      // Leaves the file at the first sample, where Play starts to read without a seek of its own.
      return std::fseek(f, static_cast<long>(w.dataOffset), SEEK_SET) == 0;
    }
    // Chunks are padded to an even length: one of 5 bytes at 12 puts the next at 12 + 8 + 5 + 1 =
    // 26.
    pos += 8 + len + (len & 1);
  }
  return false;
}

void Quiet(const char*, int, const char*, int, const char*, ...) {}

struct Player {
  std::mutex lock;
  std::thread worker;
  std::atomic<bool> stop{false}, playing{false};
  ~Player() { Stop(); }
  void Stop() {
    // The flag is cleared only after the join, so the old worker can't miss it and the next one
    // doesn't start stopped.
    stop = true;
    if (worker.joinable()) worker.join();
    stop = false;
  }
};

Player& ThePlayer() {
  static Player s_player;
  return s_player;
}

void Play(Player& p, snd_pcm_t* pcm, WavFile w) {
  // A twentieth of a second per read, but at least 64 frames: 44100 Hz gives 2205, 1000 Hz gives
  // 64 instead of 50.
  const snd_pcm_uframes_t chunk = std::max(64u, w.rate / 20);
  std::vector<unsigned char> buf(chunk * w.blockAlign);
  uint64_t left = w.dataSize;
  while (left > 0 && !p.stop) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(left, buf.size()));
    const size_t got = std::fread(buf.data(), 1, want, w.file);
    if (got < w.blockAlign) break;
    left -= got;
    snd_pcm_uframes_t frames = got / w.blockAlign;
    const unsigned char* at = buf.data();
    while (frames > 0 && !p.stop) {
      snd_pcm_sframes_t n = snd_pcm_writei(pcm, at, frames);
      // A successful recovery gives 0, so the same frames are written again on the next round.
      if (n < 0) n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
      if (n < 0) {
        left = 0;
        break;
      }
      frames -= static_cast<snd_pcm_uframes_t>(n);
      at += static_cast<size_t>(n) * w.blockAlign;
    }
  }
  // A stop throws away what the device still holds; a normal end waits until it has been heard.
  if (p.stop) snd_pcm_drop(pcm);
  else snd_pcm_drain(pcm);
  snd_pcm_close(pcm);
  std::fclose(w.file);
  p.playing = false;
}

}  // namespace

BOOL PlaySoundW(LPCWSTR pszSound, HMODULE, DWORD fdwSound) {
  Player& p = ThePlayer();
  std::lock_guard<std::mutex> hold(p.lock);
  if (!pszSound || (fdwSound & SND_PURGE)) {
    p.Stop();
    return TRUE;
  }
  if (fdwSound & (SND_MEMORY | SND_LOOP)) return FALSE;
  if ((fdwSound & SND_NOSTOP) && p.playing) return FALSE;
  WavFile w;
  w.file = std::fopen(qtsys::NativePath(pszSound).c_str(), "rb");
  if (!w.file) return FALSE;
  // Checked before Stop, so that a missing or malformed file leaves the current sound playing.
  if (!ReadHeader(w.file, w)) {
    std::fclose(w.file);
    return FALSE;
  }
  p.Stop();
  static std::once_flag s_quiet;
  std::call_once(s_quiet, [] { snd_lib_error_set_handler(&Quiet); });
  const char* device = std::getenv("QTERM_SOUND_DEVICE");
  snd_pcm_t* pcm = nullptr;
  // opened without blocking, so that a busy device fails instead of waiting
  if (snd_pcm_open(&pcm, device && *device ? device : "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    std::fclose(w.file);
    return FALSE;
  }
  // Blocking again from here, since Play relies on writei waiting for room. The latency asked for
  // is 200000 microseconds, and ALSA may resample.
  if (snd_pcm_nonblock(pcm, 0) < 0 ||
      snd_pcm_set_params(pcm, w.format, SND_PCM_ACCESS_RW_INTERLEAVED, w.channels, w.rate, 1, 200000) < 0) {
    snd_pcm_close(pcm);
    std::fclose(w.file);
    return FALSE;
  }
  // Set before the worker exists; set later, it could overwrite the false that a very short sound
  // has already stored.
  p.playing = true;
  p.worker = std::thread(&Play, std::ref(p), pcm, w);
  if (!(fdwSound & SND_ASYNC)) p.worker.join();
  return TRUE;
}
