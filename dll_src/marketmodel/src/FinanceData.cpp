/*
 * Holds two kinds of finance record: a fixed block of words copied as raw bytes, and a slot record
 * decoded from a length-prefixed binary message. ProcessData checks the message, spreads the slots
 * it carries over a zeroed scratch layout using SlotWidth, then updates the members from there.
 * Numeric slots other than the byte slot keep their old value when the message brings zero or
 * nothing, so one object can take partial records in turn. GetSlotFloat and GetSlotInt read the
 * stored words back.
 */
#include "FinanceData.h"

#include "TextCoding.h"

#include <cstring>
#include <string>

CFinanceData::CFinanceData() { std::memset(m_auiWords, 0, sizeof(m_auiWords)); }

CFinanceData::CFinanceData(const CFinanceData& other) {
  std::memcpy(m_auiWords, other.m_auiWords, sizeof(m_auiWords));
}

CFinanceData& CFinanceData::operator=(const CFinanceData& other) {
  if (this != &other) std::memcpy(m_auiWords, other.m_auiWords, sizeof(m_auiWords));
  return *this;
}

float CFinanceData::GetCirculatingShares() const {
  float value;
  // The word holds the bit pattern of a float, so its bytes are copied; a cast would convert the
  // integer's number instead.
  std::memcpy(&value, &m_auiWords[1], sizeof(value));
  return value;
}

// ---- CFinanceDataNew ------------------------------------------------------------

CFinanceDataNew::CFinanceDataNew() : m_iRecordTag(0), m_fSlot1(0.f) {
  std::memset(m_aSlotValue, 0, sizeof(m_aSlotValue));
}

CFinanceDataNew::CFinanceDataNew(const CFinanceDataNew& other) : CFinanceDataNew() { *this = other; }

CFinanceDataNew& CFinanceDataNew::operator=(const CFinanceDataNew& other) {
  if (this != &other) {
    m_iRecordTag = other.m_iRecordTag;
    m_StrOwnerText = other.m_StrOwnerText;
    m_StrSlot0 = other.m_StrSlot0;
    m_fSlot1 = other.m_fSlot1;
    m_StrSlot2 = other.m_StrSlot2;
    m_StrSlot3 = other.m_StrSlot3;
    m_StrSlot4 = other.m_StrSlot4;
    std::memcpy(m_aSlotValue, other.m_aSlotValue, sizeof(m_aSlotValue));
  }
  return *this;
}

CFinanceDataNew::~CFinanceDataNew() = default;

int CFinanceDataNew::SlotWidth(int slot) {
  switch (slot) {
    case 0: return 8;
    case 2:
    case 3: return 32;
    case 4: return 20;
    case KByteSlot: return 1;
    default: return (slot >= 0 && slot < KSlotCount) ? 4 : 0;
  }
}

float CFinanceDataNew::GetSlotFloat(int slot) const {
  if (slot < KFirstValueSlot || slot >= KSlotCount) return 0.f;
  // The byte slot is stored as an integer: 3 has to come back as 3.0, while its bits read as a
  // float would give a value close to zero.
  if (slot == KByteSlot) return (float)GetSlotInt();
  float value;
  std::memcpy(&value, &m_aSlotValue[slot - KFirstValueSlot], sizeof(value));
  return value;
}

int32_t CFinanceDataNew::GetSlotInt() const {
  int32_t value;
  std::memcpy(&value, &m_aSlotValue[KByteSlot - KFirstValueSlot], sizeof(value));
  return value;
}

namespace {

uint16_t ReadU16(const unsigned char* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

uint32_t ReadU32(const unsigned char* p) {
  // Each byte is widened before the shift, as a top byte of 0x80 or more would overflow a signed
  // int.
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// GBK text of a slot: up to its first zero byte, never past its width.
CString SlotText(const unsigned char* p, int width) {
  char text[33] = {};
  int n = 0;
  while (n < width && n < 32 && p[n] != 0) {
    text[n] = (char)p[n];
    ++n;
  }
  std::u16string wide;
  if (n == 0 || !Gbk32ToUnicode(text, wide)) return CString();
  return CString(wide.c_str(), (int)wide.size());
}

}  // namespace

int32_t CFinanceDataNew::ProcessData(const char* buf, int32_t len) {
  if (buf == nullptr || len <= 0) return -1;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(buf);
  if (len < KHeaderLength) return 0;  // cannot hold the fixed header
  const int32_t total = ReadU16(p);
  if (total > len || total < KHeaderLength) return 0;
  const int32_t headerLength = ReadU16(p + 2);
  // Fields start after the fixed header; a shorter header length would read
  // the masks as fields and could report 0 bytes for an applied record.
  if (headerLength > total || headerLength < KHeaderLength) return 0;

  // Collect the present slots into a zeroed scratch copy of the full layout.
  unsigned char scratch[KFullRecordLength];
  std::memset(scratch, 0, sizeof(scratch));
  int offsets[KSlotCount];
  uint32_t masks[4];
  for (int i = 0; i < 4; ++i) masks[i] = ReadU32(p + 23 + 4 * i);
  int32_t pos = headerLength;
  int scratchPos = KHeaderLength;
  for (int slot = 0; slot < KSlotCount; ++slot) {
    const int width = SlotWidth(slot);
    offsets[slot] = scratchPos;
    scratchPos += width;
    // Slot 37 is bit 5 of masks[1]. An absent slot takes no bytes in the message but keeps its
    // place in scratch, so pos and scratchPos drift apart.
    if ((masks[slot / 32] & (1u << (slot % 32))) == 0) continue;
    // No member has been written yet, so a record cut short leaves the object as it was.
    if (pos + width > total) return 0;
    std::memcpy(scratch + offsets[slot], p + pos, (size_t)width);
    pos += width;
  }

  m_iRecordTag = ReadU16(p + 4);
  m_StrSlot0 = SlotText(scratch + offsets[0], SlotWidth(0));
  float slot1;
  std::memcpy(&slot1, scratch + offsets[1], sizeof(slot1));
  // An absent slot reads as 0 from scratch and cannot be told from a sent 0; both leave the old
  // value. The text slots have no such test and become empty.
  if (slot1 != 0.f) m_fSlot1 = slot1;
  m_StrSlot2 = SlotText(scratch + offsets[2], SlotWidth(2));
  m_StrSlot3 = SlotText(scratch + offsets[3], SlotWidth(3));
  m_StrSlot4 = SlotText(scratch + offsets[4], SlotWidth(4));
  for (int slot = KFirstValueSlot; slot < KSlotCount; ++slot) {
    DWORD& word = m_aSlotValue[slot - KFirstValueSlot];
    if (slot == KByteSlot) {
      // The byte slot is overwritten even when absent, and then becomes 0.
      word = (DWORD)scratch[offsets[slot]];
      continue;
    }
    float value;
    std::memcpy(&value, scratch + offsets[slot], sizeof(value));
    if (value != 0.f) std::memcpy(&word, &value, sizeof(word));
  }
  return pos;
}
