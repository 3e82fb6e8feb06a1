/*
 * Feeds hand-built bytes to the quote packet routines and checks their verdicts: length at the
 * front, refusal from the header alone, header byte layout, text fields and body expansion. Header
 * makes 28 bytes with a tag at offset 0 and uiLen at offset 4, and the framing tests patch or grow
 * that buffer. A whole packet is uiLen + 12 bytes, so a uiLen of 16 is a bare header of 28. The
 * text and body tests reuse one output between calls, so the order of their checks matters.
 */
#include "QuotePacket.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "QuoteResponse.h"
#include "WireBytes.h"

namespace {

// Bytes not written here stay zero, so the packet is uncompressed (byte 2) with an expanded length
// of 0 (offset 8) until a test sets them.
std::vector<uint8_t> Header(uint16_t tag, uint32_t uiLen) {
  std::vector<uint8_t> h(28, 0);
  wire::Put16(h.data(), tag);
  wire::Put32(h.data() + 4, uiLen);
  return h;
}

// The count is passed apart from the vector's size, so a case can claim fewer bytes than the
// buffer holds, or even -1.
long Cut(const std::vector<uint8_t>& v, int available) {
  return GetOnePackLength(reinterpret_cast<const signed char*>(v.data()), available);
}

}  // namespace

// With uiLen 26 the packet takes 38 bytes: 37 waiting give 0 (wait for more), 38 give 38. Errors
// give -1 and need only the header, so a length of 0x1400001 is refused at 28 bytes while
// 0x1400000 still waits.
TEST(QuotePacketFraming, LengthOfThePacketAtTheFront) {
  struct Case {
    const char* what;
    uint16_t tag;
    uint32_t uiLen;
    int available;
    long expected;
  } cases[] = {
      {"27 bytes wait", 0x40, 16, 27, 0},
      {"a bare header is a packet", 0x40, 16, 28, 28},
      {"oversized length fails without the body", 0x40, 0x1400001, 28, -1},
      {"largest length waits for its body", 0x40, 0x1400000, 28, 0},
      {"length below 16 fails", 0x40, 10, 28, -1},
      {"bad tag", 0x41, 16, 28, -1},
      {"body not complete", 0x40, 26, 37, 0},
      {"body complete", 0x40, 26, 38, 38},
      {"more bytes than the packet", 0x40, 20, 60, 32},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> v = Header(c.tag, c.uiLen);
    // Never shrinks below a header, so the 27-byte case tests the count given and not a short
    // buffer.
    v.resize(static_cast<size_t>(std::max(c.available, 28)));
    EXPECT_EQ(c.expected, Cut(v, c.available)) << c.what;
  }
  EXPECT_EQ(-1, GetOnePackLength(nullptr, 40));
  std::vector<uint8_t> v = Header(0x40, 16);
  EXPECT_EQ(-1, Cut(v, -1));
}

// For a compressed body both lengths include 16 bytes of header: uiLen 16 + 300 may expand to 16 +
// 30000, exactly a hundred times, and one byte more is refused.
TEST(QuotePacketFraming, AHeaderWhoseBodyCannotDecodeIsKnownFromItsHeader) {
  // compression byte, uiLen, uncompressed length; every refusal agrees with the decoder's verdict on the whole packet
  struct Case {
    const char* what;
    uint8_t compress;
    uint32_t uiLen, expandedLen;
    bool refused;
  } const cases[] = {
      {"a plain body", 0, 16 + 300, 0, false},
      {"a plain body of any sane length", 0, 0x1400000, 0, false},
      {"a compression the decoder does not know", 2, 16 + 300, 0, true},
      {"the request's compression in an answer", 15, 16 + 300, 0, true},
      {"a compressed packet without body", 1, 16, 0, false},
      {"expanded to a hundred times", 1, 16 + 300, 16 + 30000, false},
      {"expanded to more than a hundred times", 1, 16 + 300, 16 + 30001, true},
      {"expanded to nothing", 1, 16 + 300, 16, true},
      {"expanded length below the header", 1, 16 + 300, 3, true},
      {"the largest compressed body", 1, 16 + 0xA00000, 16 + 0xA00000, false},
      {"a compressed body over its limit", 1, 16 + 0xA00001, 16 + 0xA00001, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> v = Header(0x40, c.uiLen);
    v[2] = c.compress;
    wire::Put32(v.data() + 8, c.expandedLen);
    EXPECT_EQ(c.refused, IsUndecodableHeader(v.data())) << c.what;
    // Only refused headers go on to the decoder. The bound lets the case just over the limit
    // through, which needs a buffer of about 10 MB.
    if (!c.refused || c.uiLen > 16 + 0xA00001) continue;
    v.resize(c.uiLen + 12, 0x5A);
    CMmiCommUnpackedArray list;
    EXPECT_EQ(EUPDamaged, UnpackQuotePacket(reinterpret_cast<const signed char*>(v.data()), static_cast<long>(v.size()), list))
        << c.what;
    // Runs after a failed unpack as well, so it has to cope with whatever a refused packet left in
    // the list.
    FreeUnpackedList(list);
  }
}

TEST(QuotePacketHeader, RequestHeaderFieldsAndByteOrder) {
  T_QuotePackHeader h;
  ASSERT_EQ(1u, FillPackHeader(152, 0x01020304, h));
  uint8_t b[28];
  h.Write(b);
  // The command sits at offset 12 in two bytes and the serial at offset 14, not aligned to four,
  // lowest byte first: 0x01020304 becomes 4, 3, 2, 1.
  const uint8_t expected[28] = {0x40, 0, 15, 1, 0, 0, 0, 0, 0, 0, 0, 0, 152, 0, 4, 3, 2, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(0, memcmp(expected, b, 28));
  T_QuotePackHeader back;
  back.Read(b);
  EXPECT_EQ(152, back.m_usCommand);
  EXPECT_EQ(0x01020304u, back.m_uiSerial);
  EXPECT_EQ(1, back.m_ucCoding);
}

TEST(QuotePacketText, FieldsCutAtCharacterBoundaries) {
  char f[16];
  // GBK: each of these characters takes two bytes; 9 do not fit in 16 bytes
  ASSERT_EQ(1u, CStringToCharField(1, CString(u"松禾银行松禾银行松"), 16, f));
  // Eight GBK characters fill all 16 bytes and leave no terminator, so reading back has to stop by
  // the field's size.
  CString back;
  ASSERT_EQ(1u, CharFieldToCString(1, f, 16, back));
  EXPECT_TRUE(back == u"松禾银行松禾银行");
  // UTF-8: three bytes each, five fit in 16 and the last byte stays zero
  ASSERT_EQ(1u, CStringToCharField(0, CString(u"松禾银行松禾"), 16, f));
  EXPECT_EQ(0, f[15]);
  ASSERT_EQ(1u, CharFieldToCString(0, f, 16, back));
  EXPECT_TRUE(back == u"松禾银行松");
  // a 16-byte field without a zero byte gives its 16 characters and nothing beyond
  char full[20];
  // Four more letters follow the 16-byte field, so a read past its end would show in the length.
  memset(full, 'A', sizeof full);
  ASSERT_EQ(1u, CharFieldToCString(1, full, 16, back));
  EXPECT_EQ(16, back.GetLength());
  // bad codings and fields
  EXPECT_EQ(0u, CStringToCharField(2, CString(u"x"), 16, f));
  // back still holds 16 characters here, so the check for empty after it shows that a failure
  // clears the output.
  EXPECT_EQ(0u, CharFieldToCString(2, full, 16, back));
  EXPECT_TRUE(back.IsEmpty());
  // A field of size 0 cannot be written, but reading one succeeds.
  EXPECT_EQ(0u, CStringToCharField(1, CString(u"x"), 0, f));
  EXPECT_EQ(1u, CharFieldToCString(1, full, 0, back));
  EXPECT_EQ(0u, CharFieldToCString(1, nullptr, 4, back));
}

TEST(QuotePacketBody, CopyAndExpand) {
  const std::string plain(300, 'q');
  std::vector<uint8_t> z(compressBound(plain.size()));
  // compress takes the room in zn and leaves the real size there, so later calls pass zn and not
  // z.size().
  uLongf zn = z.size();
  ASSERT_EQ(Z_OK, compress(z.data(), &zn, reinterpret_cast<const Bytef*>(plain.data()), plain.size()));
  std::vector<uint8_t> out(400);
  unsigned int n = 0;
  ASSERT_EQ(1u, UncompressBody(1, z.data(), static_cast<unsigned>(zn), 400, out.data(), n));
  EXPECT_EQ(300u, n);
  EXPECT_EQ(0u, UncompressBody(1, z.data(), static_cast<unsigned>(zn), 200, out.data(), n));  // too little room
  // The last four bytes of a zlib stream are its checksum, so a body fails even if only that is
  // missing.
  EXPECT_EQ(0u, UncompressBody(1, z.data(), static_cast<unsigned>(zn) - 4, 400, out.data(), n));  // cut short
  std::vector<uint8_t> damaged(z.begin(), z.begin() + static_cast<long>(zn));
  // Byte 3 lies behind the two-byte zlib header, so the damage is in the deflate data.
  damaged[3] ^= 0x5A;
  EXPECT_EQ(0u, UncompressBody(1, damaged.data(), static_cast<unsigned>(zn), 400, out.data(), n));
  // a failed body leaves nothing behind for the next one
  out.assign(400, 0);
  ASSERT_EQ(1u, UncompressBody(1, z.data(), static_cast<unsigned>(zn), 400, out.data(), n));
  EXPECT_EQ(plain, std::string(out.begin(), out.begin() + n));
  EXPECT_EQ(1u, UncompressBody(0, z.data(), 10, 10, out.data(), n));
  EXPECT_EQ(10u, n);
  EXPECT_EQ(0u, UncompressBody(0, z.data(), 10, 9, out.data(), n));
  EXPECT_EQ(0u, UncompressBody(2, z.data(), 10, 10, out.data(), n));
  // One byte over 0xA00000 with room to match, so the size limit and not the room makes it fail.
  std::vector<uint8_t> big(0xA00001);
  EXPECT_EQ(0u, UncompressBody(0, big.data(), 0xA00001, 0xA00001, big.data(), n));
}
