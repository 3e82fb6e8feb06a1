// The animated image: which pictures animate, one thread per image, the delay
// of the frame just drawn on the layer's clock, pausing, stopping and ending.
#include "Clock.h"
#include "ImageEx.h"
#include "TempInstall.h"
#include "WidgetTestSupport.h"

#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace {

// A GIF of solid frames (2 x 2, four colours) with the given delays in
// hundredths; each pixel code follows a clear code, so no code grows.
std::string Gif(const std::vector<int>& delays, bool withDelays = true) {
  std::string g = "GIF89a";
  auto u16 = [&](int v) {
    g.push_back(static_cast<char>(v & 0xFF));
    g.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  u16(2);
  u16(2);
  g += std::string("\xF1\x00\x00", 3);  // global table of 4 colours
  g += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
  g += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (size_t f = 0; f < delays.size(); ++f) {
    if (withDelays) {
      g += std::string("\x21\xF9\x04\x00", 4);
      u16(delays[f]);
      g += std::string("\x00\x00", 2);
    }
    g += "\x2C";
    u16(0);
    u16(0);
    u16(2);
    u16(2);
    g.push_back('\0');
    g.push_back('\x02');  // minimum code size
    // codes of 3 bits: (clear, colour) four times, then end
    std::vector<int> codes;
    for (int i = 0; i < 4; ++i) {
      codes.push_back(4);
      codes.push_back(static_cast<int>(f % 4));
    }
    codes.push_back(5);
    std::string data;
    unsigned acc = 0;
    int bits = 0;
    for (int c : codes) {
      acc |= static_cast<unsigned>(c) << bits;
      bits += 3;
      while (bits >= 8) {
        data.push_back(static_cast<char>(acc & 0xFF));
        acc >>= 8;
        bits -= 8;
      }
    }
    if (bits) data.push_back(static_cast<char>(acc & 0xFF));
    g.push_back(static_cast<char>(data.size()));
    g += data;
    g.push_back('\0');
  }
  g.push_back('\x3B');
  return g;
}

class ImageExTest : public ::testing::Test {
 protected:
  qtest::TempDir dir;
  CDC dc;
  CBitmap bm;
  CBitmap* old = nullptr;
  void SetUp() override {
    dc.CreateCompatibleDC(nullptr);
    bm.CreateBitmap(40, 40, 1, 32, nullptr);
    old = dc.SelectObject(&bm);
  }
  void TearDown() override {
    dc.SelectObject(old);
    qtclock::Reset();
  }
  std::u16string File(const std::string& name, const std::string& bytes) {
    const auto f = dir / name;
    EXPECT_TRUE(qtest::WriteFile(f, bytes));
    return f.u16string();
  }
  static bool Within(const std::function<bool()>& done, int seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

}  // namespace

TEST_F(ImageExTest, StillPicturesNeverAnimateAndOneThreadPlaysAtATime) {
  ImageEx still(File("still.gif", Gif({10})).c_str(), FALSE);
  EXPECT_FALSE(still.IsAnimatedGIF());
  EXPECT_FALSE(still.InitAnimation(&dc, CPoint(0, 0)));
  EXPECT_FALSE(still.IsPlaying());

  ImageEx broken(File("broken.gif", "GIF89a\x01").c_str(), FALSE);
  EXPECT_FALSE(broken.InitAnimation(&dc, CPoint(0, 0)));
  ImageEx missing(u"NoSuchPicture", u"GIF");
  EXPECT_FALSE(missing.InitAnimation(&dc, CPoint(0, 0)));

  ImageEx anim(File("anim.gif", Gif({100000, 100000, 100000})).c_str(), FALSE);
  ASSERT_TRUE(anim.IsAnimatedGIF());
  EXPECT_EQ(anim.GetSize(), CSize(2, 2));
  EXPECT_FALSE(anim.InitAnimation(&dc, CPoint(3, 4)));
  EXPECT_TRUE(anim.IsPlaying());
  EXPECT_FALSE(anim.InitAnimation(&dc, CPoint(3, 4)));  // the second start adds no thread
  ASSERT_TRUE(Within([&] { return anim.GetFramesDrawn() == 1; }));
  anim.Destroy();
  EXPECT_FALSE(anim.IsPlaying());
  EXPECT_EQ(anim.GetFramesDrawn(), 1u);
}

TEST_F(ImageExTest, EachFrameWaitsItsOwnDelayOnTheLayersClock) {
  // frame 0 waits 1000 s, frame 1 only 10 ms: the wait after frame 0 is its own
  ImageEx anim(File("delays.gif", Gif({100000, 1, 100000})).c_str(), FALSE);
  ASSERT_FALSE(anim.InitAnimation(&dc, CPoint(0, 0)));
  ASSERT_TRUE(Within([&] { return anim.GetFramesDrawn() == 1; }));
  qtclock::Advance(50);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(anim.GetFramesDrawn(), 1u);
  qtclock::Advance(1000 * 1000);
  // frame 1 follows, and after its 10 ms frame 2
  ASSERT_TRUE(Within([&] { return anim.GetFramesDrawn() >= 2; }));
  qtclock::Advance(20);
  ASSERT_TRUE(Within([&] { return anim.GetFramesDrawn() >= 3; }));
  EXPECT_EQ(anim.GetFramesDrawn(), 3u);
}

TEST_F(ImageExTest, APausedOrStoppedAnimationEndsWhenDestroyed) {
  for (bool stop : {false, true}) {
    ImageEx anim(File("pause.gif", Gif({1, 1})).c_str(), FALSE);
    ASSERT_FALSE(anim.InitAnimation(&dc, CPoint(0, 0)));
    ASSERT_TRUE(Within([&] { return anim.GetFramesDrawn() >= 1; }));
    if (stop)
      anim.StopPlaying();
    else
      anim.SetPause(true);
    EXPECT_TRUE(anim.IsPaused());
    auto done = std::async(std::launch::async, [&] { anim.Destroy(); });
    EXPECT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready) << (stop ? "stopped" : "paused");
    EXPECT_FALSE(anim.IsPlaying());
  }
  // a picture without frame delays draws one frame and its thread ends
  ImageEx once(File("nodelay.gif", Gif({0, 0}, false)).c_str(), FALSE);
  ASSERT_FALSE(once.InitAnimation(&dc, CPoint(0, 0)));
  ASSERT_TRUE(Within([&] { return once.GetFramesDrawn() == 1; }));
}

TEST_F(ImageExTest, OverlayTextAndFont) {
  ImageEx anim(File("text.gif", Gif({100000, 100000})).c_str(), FALSE);
  CRect rc(12, 10, 40, 40);
  Gdiplus::Color white(255, 255, 255, 255);
  anim.SetContentOnGif(u"涨", rc, white);
  LOGFONTW lf{};
  lf.lfHeight = -30;
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"Arial", 6);
  anim.SetFontEx(&lf);
  anim.SetFontEx(nullptr);
  ASSERT_FALSE(anim.InitAnimation(&dc, CPoint(5, 5)));
  ASSERT_TRUE(Within([&] { return anim.GetFramesDrawn() == 1; }));
  anim.Destroy();
  // frame 0 is red at (5, 5), and the white text lies in its rectangle
  EXPECT_EQ(dc.GetPixel(5, 5) & 0xFFFFFF, RGB(255, 0, 0));
  int lit = 0;
  for (int y = 10; y < 40; ++y)
    for (int x = 12; x < 40; ++x) lit += GetGValue(dc.GetPixel(x, y)) > 128;
  EXPECT_GT(lit, 10);
  for (int y = 0; y < 40; ++y) EXPECT_LT(GetGValue(dc.GetPixel(8, y)), 128) << y;
}
