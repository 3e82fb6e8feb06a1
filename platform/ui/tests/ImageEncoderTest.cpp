// GDI+ encoders, images saved into and read from memory streams, and the
// streams over memory blocks themselves.
#include "Clipboard.h"
#include "GdiPlus.h"
#include "ObjBase.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Gdiplus;

namespace {

// The deleter calls Release instead of delete, because a COM object frees itself when its count
// drops to zero. A StreamPtr therefore stands for exactly one reference.
struct StreamRelease {
  void operator()(IStream* s) const { s->Release(); }
};
using StreamPtr = std::unique_ptr<IStream, StreamRelease>;

// A null handle makes the call allocate a new block, and TRUE ties that block to the stream, so
// dropping the last reference frees both.
StreamPtr NewStream() {
  IStream* s = nullptr;
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s), S_OK);
  return StreamPtr(s);
}

// Returns a copy, so the bytes stay valid after the stream changes or goes. The handle still
// belongs to the stream and is unlocked here but not freed. The length is GlobalSize, so the tests
// rely on the block being exactly as long as the stream.
std::string BytesOf(IStream* s) {
  HGLOBAL h = nullptr;
  EXPECT_EQ(GetHGlobalFromStream(s, &h), S_OK);
  std::string out(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
  GlobalUnlock(h);
  return out;
}

// Writing leaves the position behind the last byte, so a stream must be rewound before it is read
// back. ASSERT_EQ needs a function returning void and ends only this helper on failure, not the
// calling test.
void Rewind(IStream* s) {
  LARGE_INTEGER zero{};
  ASSERT_EQ(s->Seek(zero, STREAM_SEEK_SET, nullptr), S_OK);
}

// The text pointers in the returned entries point into the buffer, and copying the entries does
// not copy the texts. The buffer must outlive the list and stay unchanged while it is in use.
std::vector<ImageCodecInfo> EncoderList(std::vector<BYTE>& buffer) {
  UINT num = 0, size = 0;
  EXPECT_EQ(GetImageEncodersSize(&num, &size), Ok);
  // The size is in bytes and covers the texts as well as the entries, so it is not num *
  // sizeof(ImageCodecInfo).
  buffer.assign(size, 0);
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
  EXPECT_EQ(GetImageEncoders(num, size, codecs), Ok);
  return std::vector<ImageCodecInfo>(codecs, codecs + num);
}

// The result points into the list and is null when nothing matches. The comparison is exact,
// including case.
const ImageCodecInfo* FindMime(const std::vector<ImageCodecInfo>& list, const std::u16string& mime) {
  for (const auto& c : list)
    if (mime == c.MimeType) return &c;
  return nullptr;
}

// A 6x3 picture with a distinct pixel in each corner.
std::unique_ptr<Bitmap> Picture() {
  // Width and height differ and no two corners match, so a flipped, mirrored or transposed picture
  // would be noticed.
  auto b = std::make_unique<Bitmap>(6, 3, PixelFormat32bppARGB);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) b->SetPixel(x, y, Color(255, 200, 200, 200));
  b->SetPixel(0, 0, Color(255, 255, 0, 0));
  b->SetPixel(5, 0, Color(255, 0, 255, 0));
  b->SetPixel(0, 2, Color(255, 0, 0, 255));
  // Three different channel values here reveal swapped channels; packed as ARGB the pixel reads
  // 0xFF0A141E.
  b->SetPixel(5, 2, Color(255, 10, 20, 30));
  return b;
}

}  // namespace

TEST(ImageEncoderTest, TheListNamesTheWritableFormatsWithTextsInTheCallersBuffer) {
  std::vector<BYTE> buffer;
  const auto list = EncoderList(buffer);
  for (const char16_t* mime : {u"image/bmp", u"image/png", u"image/jpeg"}) {
    const ImageCodecInfo* c = FindMime(list, mime);
    ASSERT_NE(c, nullptr) << std::string(mime, mime + std::char_traits<char16_t>::length(mime));
    EXPECT_TRUE(c->Flags & ImageCodecFlagsEncoder);
    // The text must start inside the caller's vector, which shows that one allocation holds
    // entries and texts together.
    const auto* inside = reinterpret_cast<const BYTE*>(c->MimeType);
    EXPECT_TRUE(inside >= buffer.data() && inside < buffer.data() + buffer.size());
  }
  EXPECT_TRUE(IsEqualGUID(FindMime(list, u"image/png")->FormatID, ImageFormatPNG));
  EXPECT_EQ(FindMime(list, u"image/PNG"), nullptr);

  // A buffer too small, a wrong count or none at all is refused untouched.
  UINT num = 0, size = 0;
  GetImageEncodersSize(&num, &size);
  // One byte less than needed, filled with 0xAB so that a write to the front of the buffer would
  // show.
  std::vector<BYTE> small(size - 1, 0xAB);
  EXPECT_EQ(GetImageEncoders(num, size - 1, reinterpret_cast<ImageCodecInfo*>(small.data())), InvalidParameter);
  EXPECT_EQ(small.front(), 0xAB);
  // The size is right and only the count is off by one, so the count has to be checked separately.
  EXPECT_EQ(GetImageEncoders(num + 1, size, reinterpret_cast<ImageCodecInfo*>(buffer.data())), InvalidParameter);
  EXPECT_EQ(GetImageEncoders(num, size, nullptr), InvalidParameter);
  EXPECT_EQ(GetImageEncodersSize(nullptr, &size), InvalidParameter);
}

TEST(ImageEncoderTest, ImagesRoundTripThroughMemoryStreamsInEachLosslessFormat) {
  std::vector<BYTE> buffer;
  const auto list = EncoderList(buffer);
  struct Case {
    const char16_t* mime;
    // The PNG signature contains no zero byte, so building the string from a literal keeps all
    // eight bytes.
    std::string signature;
  } cases[] = {{u"image/png", "\x89PNG\r\n\x1a\n"}, {u"image/bmp", "BM"}};
  auto picture = Picture();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signature));
    StreamPtr s = NewStream();
    // Save picks the encoder by its Clsid; the FormatID of the same entry names the format and
    // would not do here.
    ASSERT_EQ(picture->Save(s.get(), &FindMime(list, c.mime)->Clsid), Ok);
    const std::string bytes = BytesOf(s.get());
    ASSERT_GT(bytes.size(), c.signature.size());
    EXPECT_EQ(bytes.substr(0, c.signature.size()), c.signature);

    // Without this the decoder would start at the end of the saved image and find nothing.
    Rewind(s.get());
    // FromStream hands over a new object that the caller must delete. It is declared after the
    // stream and so is destroyed before it.
    std::unique_ptr<Bitmap> back(Bitmap::FromStream(s.get()));
    ASSERT_EQ(back->GetLastStatus(), Ok);
    ASSERT_EQ(back->GetWidth(), 6u);
    ASSERT_EQ(back->GetHeight(), 3u);
    // The values are packed as 0xAARRGGBB. The last entry is an inner pixel, where 200 in each
    // channel gives 0xFFC8C8C8.
    struct {
      int x, y;
      ARGB want;
    } px[] = {{0, 0, 0xFFFF0000}, {5, 0, 0xFF00FF00}, {0, 2, 0xFF0000FF}, {5, 2, 0xFF0A141E}, {3, 1, 0xFFC8C8C8}};
    for (const auto& p : px) {
      Color got;
      back->GetPixel(p.x, p.y, &got);
      EXPECT_EQ(got.GetValue(), p.want) << p.x << "," << p.y;
    }
  }

  // JPEG is lossy: the size comes back, the colours only nearly.
  StreamPtr j = NewStream();
  ASSERT_EQ(picture->Save(j.get(), &FindMime(list, u"image/jpeg")->Clsid), Ok);
  Rewind(j.get());
  std::unique_ptr<Image> jpeg(Image::FromStream(j.get()));
  ASSERT_EQ(jpeg->GetLastStatus(), Ok);
  EXPECT_EQ(jpeg->GetWidth(), 6u);
}

TEST(ImageEncoderTest, UnknownEncodersAndBadStreamsAreErrorsThatWriteNothing) {
  auto picture = Picture();
  const CLSID unknown = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
  StreamPtr s = NewStream();
  EXPECT_EQ(picture->Save(s.get(), &unknown), UnknownImageFormat);
  EXPECT_EQ(picture->Save(s.get(), nullptr), InvalidParameter);
  EXPECT_TRUE(BytesOf(s.get()).empty());
  // A bitmap without pixels has nothing to encode. The same stream is used again, which works as a
  // check because the two refused saves left it empty.
  Bitmap empty(0, 0);
  std::vector<BYTE> buffer;
  const auto list = EncoderList(buffer);
  EXPECT_NE(empty.Save(s.get(), &FindMime(list, u"image/png")->Clsid), Ok);
  EXPECT_TRUE(BytesOf(s.get()).empty());

  // Reading garbage or an empty stream fails cleanly.
  std::unique_ptr<Image> none(Image::FromStream(s.get()));
  // A failed load still returns an object, so the error is read from its status and not from a
  // null pointer.
  EXPECT_NE(none->GetLastStatus(), Ok);
  ULONG written = 0;
  // 13 is the length of the text without its terminator.
  s->Write("not a picture", 13, &written);
  // Without the rewind the decoder would start at offset 13 and meet an empty rest instead of the
  // garbage.
  Rewind(s.get());
  std::unique_ptr<Bitmap> junk(Bitmap::FromStream(s.get()));
  EXPECT_NE(junk->GetLastStatus(), Ok);
  std::unique_ptr<Image> null(Image::FromStream(nullptr));
  EXPECT_EQ(null->GetLastStatus(), InvalidParameter);
}

TEST(ImageEncoderTest, SavingAFileWithAnEncoderUsesItWhateverTheExtension) {
  qtest::TempDir dir;
  std::vector<BYTE> buffer;
  const auto list = EncoderList(buffer);
  // The extension belongs to no image format, so only the encoder passed to Save can decide what
  // is written.
  const std::string path = (dir / "picture.dat").string();
  const std::u16string wide(path.begin(), path.end());
  ASSERT_EQ(Picture()->Save(wide.c_str(), &FindMime(list, u"image/png")->Clsid), Ok);
  // The first signature byte is 0x89, so the letters sit at offsets 1 to 3.
  EXPECT_EQ(qtest::ReadFile(dir / "picture.dat").substr(1, 3), "PNG");
}

TEST(ImageEncoderTest, BlockStreamsReadWriteSeekAndSizeLikeFiles) {
  StreamPtr s = NewStream();
  ULONG n = 0;
  ASSERT_EQ(s->Write("abcdef", 6, &n), S_OK);
  EXPECT_EQ(n, 6u);
  LARGE_INTEGER back{};
  // Two back from the end of six bytes is offset 4, which leaves only "ef" to read.
  back.QuadPart = -2;
  ULARGE_INTEGER at{};
  ASSERT_EQ(s->Seek(back, STREAM_SEEK_END, &at), S_OK);
  EXPECT_EQ(at.QuadPart, 4u);
  char two[8] = {};
  EXPECT_EQ(s->Read(two, 8, &n), S_FALSE) << "a short read is S_FALSE";
  EXPECT_EQ(std::string(two, n), "ef");
  // Writing past the end leaves zeros in the gap.
  LARGE_INTEGER far{};
  // Seeking past the end is allowed and does not grow the stream; the write does. One byte at
  // offset 8 makes it 9 long, with zeros at 6 and 7.
  far.QuadPart = 8;
  s->Seek(far, STREAM_SEEK_SET, nullptr);
  s->Write("Z", 1, &n);
  // The length is given because the string would otherwise stop at the first zero.
  EXPECT_EQ(BytesOf(s.get()), std::string("abcdef\0\0Z", 9));
  ULARGE_INTEGER three{};
  three.QuadPart = 3;
  // SetSize cuts the data but does not move the position, which stays at 9 after the last write.
  // The read further down therefore starts beyond the new end.
  ASSERT_EQ(s->SetSize(three), S_OK);
  STATSTG st{};
  // STATFLAG_NONAME leaves the name out, so there is no string to free afterwards.
  ASSERT_EQ(s->Stat(&st, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(st.cbSize.QuadPart, 3u);
  EXPECT_EQ(st.type, DWORD(STGTY_STREAM));
  // Reading at a position beyond the end gives nothing and no fault.
  EXPECT_EQ(s->Read(two, 4, &n), S_FALSE);
  EXPECT_EQ(n, 0u);
  LARGE_INTEGER before{};
  before.QuadPart = -1;
  EXPECT_EQ(s->Seek(before, STREAM_SEEK_SET, nullptr), STG_E_SEEKERROR);
  // 7 is no seek origin, and this gives a different error from a bad offset.
  EXPECT_EQ(s->Seek(before, 7, nullptr), STG_E_INVALIDFUNCTION);
  void* same = nullptr;
  // QueryInterface adds a reference, which the Release at the end gives back; the StreamPtr still
  // holds its own.
  ASSERT_EQ(s->QueryInterface(IID_IStream, &same), S_OK);
  EXPECT_EQ(same, s.get());
  s->Release();
}

TEST(ImageEncoderTest, AStreamOverTheCallersBlockLeavesItToTheCallerWhenAsked) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  // A movable block has no usable address until it is locked.
  std::memcpy(GlobalLock(h), "wxyz", 4);
  GlobalUnlock(h);
  // A raw pointer, because the stream has to go in the middle of the test while the block is still
  // examined.
  IStream* s = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(h, FALSE, &s), S_OK);
  char got[4] = {};
  ULONG n = 0;
  s->Read(got, 4, &n);
  EXPECT_EQ(std::string(got, 4), "wxyz");
  HGLOBAL now = nullptr;
  GetHGlobalFromStream(s, &now);
  EXPECT_EQ(now, h);
  s->Release();
  EXPECT_EQ(GlobalSize(h), 4u) << "the block outlives the stream";
  // With FALSE at creation the block stays the caller's, so it must be freed here.
  GlobalFree(h);

  // Refused: no out pointer, a handle that is no block, a stream of another kind.
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, nullptr), E_INVALIDARG);
  int notABlock = 0;
  // The variable still holds the released stream's address, so the null check below shows that a
  // failed call clears it.
  EXPECT_EQ(CreateStreamOnHGlobal(&notABlock, TRUE, &s), E_INVALIDARG);
  EXPECT_EQ(s, nullptr);
  // Starts out non-null for the same reason: the failed call has to reset it.
  HGLOBAL out = &notABlock;
  EXPECT_EQ(GetHGlobalFromStream(nullptr, &out), E_INVALIDARG);
  EXPECT_EQ(out, nullptr);
}
