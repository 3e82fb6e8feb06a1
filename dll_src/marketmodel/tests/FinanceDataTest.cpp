/*
 * Tests two finance records: a fixed one copied as a block of 32-bit words, and a variable one
 * that ProcessData parses from packed bytes. RecordBuilder makes the packed form: a header with
 * total length, header length, tag and four presence masks, then only the fields whose bits are
 * set, in slot order. ProcessData returns the number of bytes consumed, 0 for a malformed record
 * and -1 when there is no input. Several tests feed more than one record to the same object,
 * because what an earlier record left behind is part of the contract.
 */
#include "FinanceData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(FinanceDataTest, FixedRecordStartsZeroAndCopiesWhole) {
  CFinanceData a;
  for (DWORD w : a.m_auiWords) EXPECT_EQ(w, 0u);
  float shares = 1.5e8f;
  // Word 1 holds the circulating shares as a float; memcpy stores its bit pattern, where an
  // assignment would convert the number to an integer.
  std::memcpy(&a.m_auiWords[1], &shares, 4);
  a.m_auiWords[11] = 0xDEADBEEF;
  CFinanceData b;
  b = a;
  EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
  EXPECT_FLOAT_EQ(CFinanceData(b).GetCirculatingShares(), 1.5e8f);
}

// Builds a finance record: header, masks, then the given slots (added in
// ascending slot order).
class RecordBuilder {
 public:
  // The buffer has at least 39 bytes, since Build writes the masks up to there, but the stated
  // length is kept as given. A value of 45 leaves six zero bytes before the first field; 0 yields
  // a header that lies about its size.
  explicit RecordBuilder(uint16_t headerLength = 39)
      : m_bytes(headerLength < 39 ? 39 : headerLength, 0), m_header(headerLength) {}

  RecordBuilder& Float(int slot, float v) {
    SetBit(slot);
    Append(&v, 4);
    return *this;
  }
  RecordBuilder& Text(int slot, const std::string& gbk, size_t width) {
    SetBit(slot);
    std::string field = gbk;
    // Pads with zeros or cuts to the field width. A text that fills the width, such as 8 letters
    // in 8 bytes, therefore has no terminator.
    field.resize(width, '\0');
    Append(field.data(), width);
    return *this;
  }
  RecordBuilder& Byte(int slot, unsigned char b) {
    SetBit(slot);
    Append(&b, 1);
    return *this;
  }
  // Sets raw presence bits without appending any field bytes, for bits that stand for no slot.
  RecordBuilder& Mask(int word, uint32_t bits) {
    m_masks[word] |= bits;
    return *this;
  }
  // Total length at offset 0 (default: the bytes built) and the tag at 4.
  std::vector<char> Build(int totalLength = -1, uint16_t tag = 0x1234) {
    // Works on a copy, so the builder's own bytes keep a zeroed header and Build can be called
    // again with another length or tag.
    std::vector<char> out = m_bytes;
    const uint16_t total = (uint16_t)(totalLength < 0 ? out.size() : totalLength);
    const uint16_t header = (uint16_t)m_headerLength();
    std::memcpy(out.data(), &total, 2);
    std::memcpy(out.data() + 2, &header, 2);
    std::memcpy(out.data() + 4, &tag, 2);
    // The masks lie at offsets 23, 27, 31 and 35 and end at 39, which is why 39 is the smallest
    // complete header.
    for (int i = 0; i < 4; ++i) std::memcpy(out.data() + 23 + 4 * i, &m_masks[i], 4);
    return out;
  }

 private:
  size_t m_headerLength() const { return m_header; }
  // Slot 103 goes to word 3, bit 7 (103 / 32 = 3, 103 % 32 = 7).
  void SetBit(int slot) { m_masks[slot / 32] |= 1u << (slot % 32); }
  void Append(const void* p, size_t n) {
    const char* c = static_cast<const char*>(p);
    m_bytes.insert(m_bytes.end(), c, c + n);
  }

  std::vector<char> m_bytes;
  uint32_t m_masks[4] = {};
  size_t m_header;
};

// The size adds up as 39 header bytes, 8 + 4 + 32 + 32 + 20 = 96 for slots 0 to 4, then 98 floats
// and one byte for slots 5 to 103: 39 + 96 + 393 = 528.
TEST(FinanceDataNewTest, AFullRecordOf528Bytes) {
  RecordBuilder b;
  b.Text(0, "\xC4\xEA\xB1\xA8", 8);  // GBK "年报"
  b.Float(1, 1.f);
  b.Text(2, "abc", 32).Text(3, "", 32).Text(4, "HKD", 20);
  for (int slot = 5; slot < 104; ++slot) {
    // Slot 19 is a single byte among four-byte floats; reading it with the wrong width would shift
    // every later slot.
    if (slot == 19)
      b.Byte(19, 2);
    else
      b.Float(slot, (float)slot * 10.f);
  }
  const std::vector<char> rec = b.Build();
  ASSERT_EQ(rec.size(), 528u);
  CFinanceDataNew f;
  ASSERT_EQ(f.ProcessData(rec.data(), (int32_t)rec.size()), 528);
  EXPECT_EQ(f.m_iRecordTag, 0x1234);
  EXPECT_EQ(CString(f.m_StrSlot0), CString(u"年报"));
  EXPECT_EQ(CString(f.m_StrSlot2), CString(u"abc"));
  EXPECT_TRUE(f.m_StrSlot3.IsEmpty());
  EXPECT_EQ(CString(f.m_StrSlot4), CString(u"HKD"));
  EXPECT_FLOAT_EQ(f.m_fSlot1, 1.f);
  // Each float is its slot number times ten, so the value names the slot read: 80 is slot 8, 90 is
  // slot 9 and 160 is slot 16.
  EXPECT_FLOAT_EQ(f.GetTotalShares(), 80.f);
  EXPECT_FLOAT_EQ(f.GetCirculatingShares(), 90.f);
  EXPECT_FLOAT_EQ(f.GetNetAssetsPerShare(), 160.f);
  EXPECT_FLOAT_EQ(f.GetSlotFloat(103), 1030.f);
  EXPECT_EQ(f.GetSlotInt(), 2);

  const CFinanceDataNew copy(f);
  // the same words by the names the views use
  EXPECT_FLOAT_EQ(copy.m_fTotalShares, 80.f);
  EXPECT_FLOAT_EQ(copy.m_fCirculatingShares, 90.f);
  EXPECT_FLOAT_EQ(copy.m_fNetAssetsPerShare, 160.f);
  EXPECT_EQ(std::memcmp(copy.m_aSlotValue, f.m_aSlotValue, sizeof(f.m_aSlotValue)), 0);
  EXPECT_EQ(CString(copy.m_StrSlot0), CString(u"年报"));
}

TEST(FinanceDataNewTest, AbsentOrZeroValuesKeepWhatWasThere) {
  CFinanceDataNew f;
  std::vector<char> first = RecordBuilder().Text(2, "x", 32).Float(8, 12000000.f).Byte(19, 7).Build();
  ASSERT_EQ(f.ProcessData(first.data(), (int32_t)first.size()), 39 + 4 + 32 + 1);
  EXPECT_FLOAT_EQ(f.GetTotalShares(), 12000000.f);

  // Slot 8 is present here but holds zero, which is treated like an absent value: the earlier
  // 12000000 stays.
  std::vector<char> zero = RecordBuilder().Float(8, 0.f).Build();
  ASSERT_EQ(f.ProcessData(zero.data(), (int32_t)zero.size()), 43);
  EXPECT_FLOAT_EQ(f.GetTotalShares(), 12000000.f);
  EXPECT_EQ(f.GetSlotInt(), 0);      // slot 19 is always assigned
  EXPECT_TRUE(f.m_StrSlot2.IsEmpty());  // so are the texts

  // With all masks empty the record is just its header, yet it is accepted and its tag is still
  // taken over.
  std::vector<char> none = RecordBuilder().Build(-1, 77);
  ASSERT_EQ(f.ProcessData(none.data(), (int32_t)none.size()), 39);
  EXPECT_EQ(f.m_iRecordTag, 77);
  EXPECT_FLOAT_EQ(f.GetTotalShares(), 12000000.f);
}

TEST(FinanceDataNewTest, HeaderLengthAndUnusedMaskBits) {
  CFinanceDataNew f;
  RecordBuilder b(45);
  // Word 3 covers slots 96 to 127, so these bits are slots 104 to 127, past the last slot. They
  // must consume no bytes: 45 + 4 = 49.
  b.Float(9, 3.5f).Mask(3, 0xFFFFFF00u);
  const std::vector<char> rec = b.Build();
  ASSERT_EQ(f.ProcessData(rec.data(), (int32_t)rec.size()), 49);
  EXPECT_FLOAT_EQ(f.GetCirculatingShares(), 3.5f);

  // an 8-byte text without a zero reads exactly those bytes
  const std::vector<char> full = RecordBuilder().Text(0, "ABCDEFGH", 8).Float(1, 2.f).Build();
  ASSERT_EQ(f.ProcessData(full.data(), (int32_t)full.size()), 51);
  EXPECT_EQ(CString(f.m_StrSlot0), CString(u"ABCDEFGH"));
  EXPECT_FLOAT_EQ(f.m_fSlot1, 2.f);
}

TEST(FinanceDataNewTest, MalformedRecordsChangeNothing) {
  CFinanceDataNew f;
  // Leaves shares of 5 and a known tag behind, against which each rejected record is compared.
  const std::vector<char> good = RecordBuilder().Float(8, 5.f).Build();
  ASSERT_EQ(f.ProcessData(good.data(), (int32_t)good.size()), 43);

  RecordBuilder big;
  for (int slot = 20; slot < 70; ++slot) big.Float(slot, 1.f);  // 200 bytes of fields
  // The masks call for 39 + 200 = 239 bytes while the stated total is only 100.
  std::vector<char> shortTotal = big.Build(100);
  struct Case {
    const char* what;
    std::vector<char> bytes;
    int32_t len;
    int32_t result;
  } cases[] = {
      {"fields beyond the total length", shortTotal, (int32_t)shortTotal.size(), 0},
      {"total length beyond the buffer", RecordBuilder().Float(8, 9.f).Build(), 42, 0},
      {"total length below the header", RecordBuilder().Float(8, 9.f).Build(30), 43, 0},
      {"header length beyond the total", RecordBuilder(60).Float(8, 9.f).Build(50), 64, 0},
      {"header length inside the fixed header", RecordBuilder(0).Build(39), 39, 0},
      {"a few bytes", std::vector<char>(5, 1), 5, 0},
      {"no length", RecordBuilder().Build(), 0, -1},
  };
  // The same object goes through all cases. Most of the records carry 9 in slot 8, so a record
  // applied before its lengths were checked would show up as changed shares.
  for (Case& c : cases) {
    EXPECT_EQ(f.ProcessData(c.bytes.data(), c.len), c.result) << c.what;
    EXPECT_FLOAT_EQ(f.GetTotalShares(), 5.f) << c.what;
    EXPECT_EQ(f.m_iRecordTag, 0x1234) << c.what;
  }
  EXPECT_EQ(f.ProcessData(nullptr, 100), -1);
}

}  // namespace
