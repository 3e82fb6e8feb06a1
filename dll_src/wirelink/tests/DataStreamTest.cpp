/*
 * Exercises CDataStream, a byte queue that Write fills and Read drains, from its first state
 * through growth, the size cap, completion and use by two threads. Each test builds its own
 * streams and, unless it is about an unconstructed one, calls Construct before moving data. The
 * last argument of Read and Write picks the rule for a request that does not fit: 0 refuses it
 * whole, 1 takes the part that fits. Return values are checked together with the length left
 * behind, so a refusal that still moved bytes would show.
 */
#include "DataStream.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// 31 is odd, so the pattern runs through 256 different values before it repeats, and two seeds
// differ at every index. Lost, shifted or swapped bytes therefore show up in a comparison.
std::vector<signed char> Bytes(size_t n, int seed = 0) {
  std::vector<signed char> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<signed char>((i * 31 + seed) & 0xFF);
  return v;
}

TEST(DataStream, FreshStreamHasDefaults) {
  CDataStream s;
  ASSERT_EQ(1u, s.Construct());
  EXPECT_EQ(1024, s.GetStreamBufSize());
  EXPECT_EQ(0, s.GetValidDataLength());
  EXPECT_EQ(0, s.GetFillPos());
  // This is 20 x 1024 x 1024, the room up to the cap, not the 1024 bytes the buffer can hold
  // before it grows.
  EXPECT_EQ(20971520, s.GetWritableDataLength());
  // -1 stands for "no size declared"; the stream then stays open however much is written.
  EXPECT_EQ(-1, s.GetStreamSize());
  EXPECT_EQ(EDSSOpen, s.GetStreamState());
}

struct Growth {
  long first, second;  // bytes written in two writes into a fresh stream
  long bufSize;
};

class DataStreamGrowth : public ::testing::TestWithParam<Growth> {};

TEST_P(DataStreamGrowth, GrowsInStepsOf51200) {
  const Growth g = GetParam();
  CDataStream s;
  ASSERT_EQ(1u, s.Construct());
  auto a = Bytes(g.first, 1), b = Bytes(g.second, 2);
  EXPECT_EQ(g.first, s.Write(a.data(), g.first, 0));
  // A second size of 0 means a single write, so the cases do not depend on what an empty Write
  // returns.
  if (g.second) {
    EXPECT_EQ(g.second, s.Write(b.data(), g.second, 0));
  }
  EXPECT_EQ(g.bufSize, s.GetStreamBufSize());
  EXPECT_EQ(g.first + g.second, s.GetValidDataLength());
  // content survives the growth, in order
  std::vector<signed char> out(g.first + g.second);
  ASSERT_EQ(g.first + g.second, s.Read(static_cast<long>(out.size()), out.data(), 0));
  EXPECT_TRUE(std::equal(a.begin(), a.end(), out.begin()));
  EXPECT_TRUE(std::equal(b.begin(), b.end(), out.begin() + g.first));
}

// Growth covers the shortfall after the free space is used, rounded up to whole steps. In the last
// case 500 bytes leave 524 free, 52000 - 524 = 51476 is more than one step, and 1024 + 2 x 51200 =
// 103424.
INSTANTIATE_TEST_SUITE_P(Cases, DataStreamGrowth,
                         ::testing::Values(Growth{1024, 0, 1024},       // exactly full: no growth
                                           Growth{1024, 1, 52224},      // one more byte: one step
                                           Growth{200000, 0, 205824},   // 1024 + 4 x 51,200
                                           Growth{1023, 1, 1024},       // fills the free space exactly
                                           Growth{500, 52000, 103424})); // shortfall 51,476 -> 2 steps

TEST(DataStream, CapRefusesOrCutsAtTwentyMiB) {
  CDataStream s;
  ASSERT_EQ(1u, s.Construct());
  const long cap = 0x1400000;
  // Leaves exactly 100 bytes of room, so each 200-byte write below straddles the cap.
  std::vector<signed char> big(cap - 100, 7);
  ASSERT_EQ(cap - 100, s.Write(big.data(), cap - 100, 0));
  std::vector<signed char> more(200, 9);
  EXPECT_EQ(-1, s.Write(more.data(), 200, 0));  // past the cap: refused, nothing written
  EXPECT_EQ(cap - 100, s.GetValidDataLength());
  EXPECT_EQ(100, s.Write(more.data(), 200, 1));  // ignoreCap: cut at the cap
  EXPECT_EQ(cap, s.GetValidDataLength());
  // Whole steps would overshoot here: 1024 + 410 x 51200 = 20993024. The last step is cut so that
  // the buffer ends at the cap.
  EXPECT_EQ(cap, s.GetStreamBufSize());
  EXPECT_EQ(0, s.GetWritableDataLength());
  // A full stream answers 0 in this mode, not the -1 of a refusal.
  EXPECT_EQ(0, s.Write(more.data(), 200, 1));
}

TEST(DataStream, ConstructClampsSize) {
  CDataStream a, b;
  ASSERT_EQ(1u, a.Construct(0));
  EXPECT_EQ(1024, a.GetStreamBufSize());
  ASSERT_EQ(1u, b.Construct(0x1400000 + 5));
  EXPECT_EQ(0x1400000, b.GetStreamBufSize());
}

TEST(DataStream, IntegersAreBigEndian) {
  CDataStream s;
  ASSERT_EQ(1u, s.Construct());
  // Most significant byte first gives 1 x 256 + 2 = 258; the opposite order would give 0x02010000.
  signed char in[4] = {0, 0, 1, 2};
  s.Write(in, 4, 0);
  unsigned long v = 0;
  EXPECT_EQ(1u, s.ReadInt(v));
  EXPECT_EQ(258u, v);
  EXPECT_EQ(1u, s.WriteShort(258));
  // Ptr points at the first unread byte. ReadInt has consumed the four bytes above, so index 0 is
  // the high byte of the short.
  EXPECT_EQ(1, s.Ptr()[0]);
  EXPECT_EQ(2, s.Ptr()[1]);
  EXPECT_EQ(1u, s.WriteInt(0x01020304));
  EXPECT_EQ(1u, s.WriteByte(0xFE));
  unsigned short sh = 0;
  unsigned char by = 0;
  EXPECT_EQ(1u, s.ReadShort(sh));
  EXPECT_EQ(258, sh);
  EXPECT_EQ(1u, s.ReadInt(v));
  EXPECT_EQ(0x01020304u, v);
  EXPECT_EQ(1u, s.ReadByte(by));
  EXPECT_EQ(0xFE, by);
  EXPECT_EQ(0u, s.ReadByte(by));
}

TEST(DataStream, ShortReads) {
  CDataStream s;
  ASSERT_EQ(1u, s.Construct());
  signed char in[3] = {1, 2, 3}, out[4] = {};
  s.Write(in, 3, 0);
  EXPECT_EQ(-1, s.Read(4, out, 0));
  EXPECT_EQ(3, s.GetValidDataLength());
  EXPECT_EQ(3, s.Read(4, out, 1));
  EXPECT_EQ(0, s.GetValidDataLength());
  EXPECT_EQ(3, out[2]);
  // The stream is empty by now, and still the result is -1: bad arguments are told apart from
  // having nothing to read.
  EXPECT_EQ(-1, s.Read(-1, out, 1));
  EXPECT_EQ(-1, s.Read(1, nullptr, 1));
}

TEST(DataStream, DeclaredSizeCompletesTheStream) {
  CDataStream s;
  ASSERT_EQ(1u, s.Construct());
  s.SetStreamSize(10);
  auto b = Bytes(12);
  EXPECT_EQ(12, s.Write(b.data(), 12, 0));
  // The write length stops at the declared 10, while all 12 bytes are stored and stay readable.
  EXPECT_EQ(10, s.GetStreamWriteLength());
  EXPECT_EQ(12, s.GetValidDataLength());
  EXPECT_EQ(EDSSComplete, s.GetStreamState());
  EXPECT_EQ(100, s.GetFillPos());
  // A complete stream takes no more bytes, even with plenty of room; Clear below opens it again
  // and forgets the declared size.
  EXPECT_EQ(-1, s.Write(b.data(), 1, 0));
  std::vector<signed char> out(20);
  EXPECT_EQ(12, s.Read(20, out.data(), 0));  // complete: takes what is there
  EXPECT_EQ(1u, s.IsReadAllData());
  s.Clear();
  EXPECT_EQ(EDSSOpen, s.GetStreamState());
  EXPECT_EQ(-1, s.GetStreamSize());
  EXPECT_EQ(1, s.Write(b.data(), 1, 0));
}

TEST(DataStream, SkipAndCopy) {
  CDataStream s, t;
  ASSERT_EQ(1u, s.Construct());
  ASSERT_EQ(1u, t.Construct());
  auto b = Bytes(10);
  s.Write(b.data(), 10, 0);
  EXPECT_EQ(1u, s.Skip(0));
  // Skipping more than there is fails as a whole and removes nothing.
  EXPECT_EQ(0u, s.Skip(11));
  EXPECT_EQ(10, s.GetValidDataLength());
  EXPECT_EQ(0u, s.Skip(-1));
  EXPECT_EQ(1u, s.Skip(4));
  EXPECT_EQ(b[4], s.Ptr()[0]);
  EXPECT_EQ(1u, t.Copy(s));
  EXPECT_EQ(6, s.GetValidDataLength());  // the source keeps its bytes
  EXPECT_EQ(6, t.GetValidDataLength());
  EXPECT_EQ(b[9], t.Ptr()[5]);
  EXPECT_EQ(1u, t.Copy(t));  // a stream appended to itself doubles
  EXPECT_EQ(12, t.GetValidDataLength());
  // The second copy starts behind the first six bytes, so index 6 repeats the first byte.
  EXPECT_EQ(b[4], t.Ptr()[6]);
}

TEST(DataStream, UnconstructedStreamRefusesSafely) {
  CDataStream s;
  signed char b[4] = {1, 2, 3, 4};
  EXPECT_EQ(0u, s.Lock());
  EXPECT_EQ(-1, s.Write(b, 4, 0));
  EXPECT_EQ(0u, s.Skip(1));
  EXPECT_EQ(0, s.Read(4, b, 1));
  EXPECT_EQ(0, s.GetFillPos());
}

TEST(DataStream, OneProducerOneConsumerKeepOrder) {
  CDataStream s;
  ASSERT_EQ(1u, s.Construct());
  const int total = 200000;
  std::thread producer([&] {
    for (int i = 0; i < total; ++i) {
      unsigned char c = static_cast<unsigned char>(i & 0xFF);
      while (s.WriteByte(c) != 1) std::this_thread::yield();
    }
  });
  int seen = 0;
  bool ordered = true;
  std::vector<signed char> buf(4096);
  while (seen < total) {
    long n = s.Read(static_cast<long>(buf.size()), buf.data(), 1);
    // The running count gives the expected value, so it does not matter how the bytes fall into
    // chunks. The cast is needed because a signed 200 would compare as -56.
    for (long i = 0; i < n; ++i, ++seen) ordered &= static_cast<unsigned char>(buf[i]) == (seen & 0xFF);
    if (n == 0) std::this_thread::yield();
  }
  // The thread uses locals by reference, and destroying a std::thread that was not joined ends the
  // process.
  producer.join();
  EXPECT_TRUE(ordered);
}

}  // namespace
