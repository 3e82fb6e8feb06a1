// RTF from files, the clipboard and servers: reading never crashes or hangs,
// and what was read writes out and reads back as the same text.
#include "FuzzReach.h"
#include "RichText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace qtui::rich;

namespace {

std::u16string Shown(const Document& d) {
  // object characters without a picture are not written
  std::u16string out;
  for (int i = 0; i < d.Length(); ++i) {
    char16_t c = d.Text()[static_cast<size_t>(i)];
    if (c != kObjectChar || d.FormatAt(i).picture >= 0) out.push_back(c);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  Document d;
  if (ReadRtf(in, d, CharFormat{}, 936).rtf) FuzzReached();
  if (d.ParagraphCount() < 1 || d.ParagraphEnd(d.ParagraphCount() - 1) != d.Length()) std::abort();
  for (int i = 0; i < d.Length(); ++i) {
    int pic = d.FormatAt(i).picture;
    if (pic >= static_cast<int>(d.pictures.size())) std::abort();
  }
  std::string rtf = WriteRtf(d, 0, d.Length(), 936, false);
  Document back;
  RtfReadResult r = ReadRtf(rtf, back, CharFormat{}, 936);
  if (!r.rtf || !r.complete) std::abort();
  if (Shown(back) != Shown(d)) std::abort();
  // a part of it too
  if (d.Length() > 2) {
    int a = d.Length() / 3, b = d.Length() - 1;
    Document part;
    ReadRtf(WriteRtf(d, a, b, 936, false), part, CharFormat{}, 936);
    if (part.Length() > b - a) std::abort();
  }
  return 0;
}
