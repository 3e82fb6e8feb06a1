// Finance data of a merch: the fixed 48-byte record and the sparse record
// applied field by field.
#pragma once

#include <cstddef>

#include "WinDef.h"
#include "AfxString.h"

// The older fixed finance record: twelve 32-bit words, read whole from a
// per-merch file; the float in bytes 4..7 is the circulating share capital.
class CFinanceData {
 public:
  CFinanceData();
  CFinanceData(const CFinanceData& other);
  CFinanceData& operator=(const CFinanceData& other);

  float GetCirculatingShares() const;

  DWORD m_auiWords[12];
};

static_assert(sizeof(CFinanceData) == 48, "CFinanceData is a 48-byte file record");

// The finance data of a merch, accumulated from sparse finance records: a
// header with four presence masks followed by the present slots in order.
class CFinanceDataNew {
 public:
  enum {
    KSlotCount = 104,
    KValueCount = 99,      // slots 5..103
    KFirstValueSlot = 5,
    KByteSlot = 19,        // the one slot carried as a byte (an integer here)
    KHeaderLength = 39,    // fixed header up to the end of the masks
    KFullRecordLength = 528,
  };

  CFinanceDataNew();
  CFinanceDataNew(const CFinanceDataNew& other);
  CFinanceDataNew& operator=(const CFinanceDataNew& other);
  ~CFinanceDataNew();

  // Applies one record of at most `len` bytes: -1 for no buffer, 0 for a
  // malformed record (nothing changed), else the bytes consumed.
  int32_t ProcessData(const char* buf, int32_t len);

  // The value of slot 5..103 (slot 19 reads as its integer).
  float GetSlotFloat(int slot) const;
  int32_t GetSlotInt() const;
  float GetTotalShares() const { return GetSlotFloat(8); }
  float GetCirculatingShares() const { return GetSlotFloat(9); }
  float GetNetAssetsPerShare() const { return GetSlotFloat(16); }

  // Width in bytes of a slot on the wire.
  static int SlotWidth(int slot);

  int32_t m_iRecordTag;
  CString m_StrOwnerText;
  CString m_StrSlot0;
  float m_fSlot1;
  CString m_StrSlot2;
  CString m_StrSlot3;
  CString m_StrSlot4;
  union {
    // Word k holds slot k + 5: floats, except word 14 (slot 19), an integer.
    DWORD m_aSlotValue[KValueCount];
    // The words the views read by name, in place.
    struct {
      DWORD m_aWordsBeforeShares[3];
      float m_fTotalShares;        // slot 8: total share capital, in shares; 0 means no value
      float m_fCirculatingShares;  // slot 9: circulating share capital, in shares
      DWORD m_aWordsBeforeNetAssets[6];
      float m_fNetAssetsPerShare;  // slot 16: net assets per share
    };
  };
};
static_assert(offsetof(CFinanceDataNew, m_fTotalShares) == offsetof(CFinanceDataNew, m_aSlotValue) + 3 * 4);
static_assert(offsetof(CFinanceDataNew, m_fNetAssetsPerShare) == offsetof(CFinanceDataNew, m_aSlotValue) + 11 * 4);
