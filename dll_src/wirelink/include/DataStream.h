// Growable, self-locking first-in first-out byte stream. One thread appends
// while another consumes; the lock is re-entrant so an owner may hold it
// across several calls (length + Ptr() + Skip()).
// Integer readers and writers use network (big-endian) byte order.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

enum E_DataStreamState {
  EDSSOpen = 0,      // accepts writes
  EDSSComplete = 1,  // the declared stream size has been written
};

class CDataStream {
 public:
  static constexpr long kDefaultSize = 1024;
  static constexpr long kMaxSize = 0x1400000;  // 20 MiB cap on buffer and on what a capped write may fill
  static constexpr long kGrowStep = 51200;

  CDataStream();
  virtual ~CDataStream();
  CDataStream(const CDataStream&) = delete;
  CDataStream& operator=(const CDataStream&) = delete;

  unsigned long Construct();
  unsigned long Construct(long size);

  unsigned long Lock();
  void UnLock();

  // Appends; count written or -1 (refused, nothing written).
  long Write(const signed char* data, long len, unsigned long ignoreCap = 0);
  // Takes bytes from the front; count or -1 (refused, nothing taken).
  long Read(long count, signed char* out, unsigned long allowShort = 0);
  unsigned long Skip(long count);
  // Appends every valid byte of other, which keeps them.
  unsigned long Copy(CDataStream& other);
  void Clear();

  unsigned long WriteInt(unsigned long value);
  unsigned long WriteShort(unsigned short value);
  unsigned long WriteByte(unsigned char value);
  unsigned long ReadInt(unsigned long& value);
  unsigned long ReadShort(unsigned short& value);
  unsigned long ReadByte(unsigned char& value);

  void SetStreamSize(long size);
  long GetFillPos() const;
  unsigned long IsReadAllData() const;
  long GetWritableDataLength() const;
  // First valid byte; stable only while the caller holds the lock.
  signed char* Ptr() const { return m_pBuffer; }

  // Read without the lock by the owner's thread polling for data: atomic.
  long GetValidDataLength() const { return m_iValidLen.load(std::memory_order_acquire); }
  long GetStreamBufSize() const { return m_iBufSize; }
  long GetStreamSize() const { return m_iStreamSize; }
  long GetStreamWriteLength() const { return m_iWriteLen; }
  E_DataStreamState GetStreamState() const { return m_eState; }

 private:
  unsigned long InitData();
  long WriteOver(const signed char* data, long len);

  signed char* m_pBuffer = nullptr;
  int32_t m_iBufSize = 0;
  std::atomic<int32_t> m_iValidLen{0};
  int32_t m_iWriteLen = 0;
  int32_t m_iStreamSize = -1;
  E_DataStreamState m_eState = EDSSOpen;
  std::unique_ptr<std::recursive_mutex> m_pLock;
};
