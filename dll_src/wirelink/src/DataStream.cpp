#include "DataStream.h"

#include <cstring>
#include <new>
#include <vector>

#include "StringHelper.h"

namespace {

// Overlap-safe move of n bytes.
inline void MoveBytes(void* to, const void* from, long n) {
  if (n > 0) memcpyex(to, from, static_cast<size_t>(n));
}

// Runs with the stream's lock when it has one (a stream never constructed has none).
class StreamGuard {
 public:
  explicit StreamGuard(CDataStream& s) : s_(s), locked_(s.Lock() != 0) {}
  ~StreamGuard() {
    if (locked_) s_.UnLock();
  }

 private:
  CDataStream& s_;
  bool locked_;
};

}  // namespace

CDataStream::CDataStream() = default;

CDataStream::~CDataStream() { delete[] m_pBuffer; }

unsigned long CDataStream::Construct() { return Construct(kDefaultSize); }

unsigned long CDataStream::Construct(long size) {
  if (size <= 0) size = kDefaultSize;
  if (size > kMaxSize) size = kMaxSize;
  delete[] m_pBuffer;
  m_pBuffer = nullptr;
  m_iBufSize = 0;
  m_iValidLen = 0;
  m_pBuffer = new (std::nothrow) signed char[static_cast<size_t>(size)];
  if (!m_pBuffer) return 0;
  m_iBufSize = static_cast<int32_t>(size);
  return InitData();
}

unsigned long CDataStream::InitData() {
  m_pLock.reset(new (std::nothrow) std::recursive_mutex);
  return m_pLock ? 1 : 0;
}

unsigned long CDataStream::Lock() {
  if (!m_pLock) return 0;
  m_pLock->lock();
  return 1;
}

void CDataStream::UnLock() {
  if (m_pLock) m_pLock->unlock();
}

long CDataStream::Write(const signed char* data, long len, unsigned long ignoreCap) {
  if (!data || len < 0 || m_eState == EDSSComplete) return -1;
  if (len == 0) return 0;
  if (!ignoreCap && len > kMaxSize - m_iValidLen) return -1;
  StreamGuard g(*this);
  long count;
  if (len < m_iBufSize - m_iValidLen) {
    MoveBytes(m_pBuffer + m_iValidLen, data, len);
    count = len;
  } else {
    count = WriteOver(data, len);
  }
  if (count > 0) {
    m_iValidLen += static_cast<int32_t>(count);
    m_iWriteLen += static_cast<int32_t>(count);
  }
  if (m_iStreamSize >= 0 && m_iWriteLen >= m_iStreamSize) {
    m_iWriteLen = m_iStreamSize;
    m_eState = EDSSComplete;
  }
  return count;
}

long CDataStream::WriteOver(const signed char* data, long len) {
  long freeSpace = m_iBufSize - m_iValidLen;
  if (!m_pBuffer || m_iValidLen < 0 || len <= 0 || len < freeSpace) return -1;
  long shortfall = len - freeSpace;
  long steps = (shortfall + kGrowStep - 1) / kGrowStep;
  long newSize = m_iBufSize + steps * kGrowStep;
  long allowed = len;
  if (newSize > kMaxSize) {
    newSize = kMaxSize;
    allowed = kMaxSize - m_iValidLen;
  }
  if (allowed > 0 && newSize > m_iBufSize) {
    signed char* grown = new (std::nothrow) signed char[static_cast<size_t>(newSize)];
    if (!grown) return -1;  // the stream stays as it was; nothing written
    MoveBytes(grown, m_pBuffer, m_iValidLen);
    delete[] m_pBuffer;
    m_pBuffer = grown;
    m_iBufSize = static_cast<int32_t>(newSize);
  }
  long n = allowed < len ? allowed : len;
  if (n <= 0) return 0;
  MoveBytes(m_pBuffer + m_iValidLen, data, n);
  return n;
}

long CDataStream::Read(long count, signed char* out, unsigned long allowShort) {
  if (count < 0 || !out) return -1;
  if (!allowShort && count > m_iValidLen && m_eState != EDSSComplete) return -1;
  StreamGuard g(*this);
  const long valid = m_iValidLen;
  long n = count < valid ? count : valid;
  if (n > 0) {
    MoveBytes(out, m_pBuffer, n);
    MoveBytes(m_pBuffer, m_pBuffer + n, m_iValidLen - n);
    m_iValidLen -= static_cast<int32_t>(n);
  }
  return n;
}

unsigned long CDataStream::Skip(long count) {
  if (!m_pBuffer || m_iValidLen < 0) return 0;
  if (count == 0) return 1;
  if (count < 0) return 0;
  StreamGuard g(*this);
  if (count > m_iValidLen) return 0;
  MoveBytes(m_pBuffer, m_pBuffer + count, m_iValidLen - count);
  m_iValidLen -= static_cast<int32_t>(count);
  return 1;
}

unsigned long CDataStream::Copy(CDataStream& other) {
  if (&other == this) {
    StreamGuard g(*this);
    std::vector<signed char> dup(m_pBuffer, m_pBuffer + m_iValidLen);
    return Write(dup.data(), static_cast<long>(dup.size()), 0) != -1 ? 1 : 0;
  }
  StreamGuard g(other);
  signed char* p = other.Ptr();
  long n = other.GetValidDataLength();
  if (!p) return n == 0 ? 1 : 0;  // an unconstructed source holds nothing
  return Write(p, n, 0) != -1 ? 1 : 0;
}

void CDataStream::Clear() {
  StreamGuard g(*this);
  m_iValidLen = 0;
  m_iWriteLen = 0;
  m_iStreamSize = -1;
  m_eState = EDSSOpen;
}

unsigned long CDataStream::WriteInt(unsigned long value) {
  signed char b[4] = {static_cast<signed char>(value >> 24), static_cast<signed char>(value >> 16),
                      static_cast<signed char>(value >> 8), static_cast<signed char>(value)};
  return Write(b, 4, 0) == 4 ? 1 : 0;
}

unsigned long CDataStream::WriteShort(unsigned short value) {
  signed char b[2] = {static_cast<signed char>(value >> 8), static_cast<signed char>(value)};
  return Write(b, 2, 0) == 2 ? 1 : 0;
}

unsigned long CDataStream::WriteByte(unsigned char value) {
  signed char b = static_cast<signed char>(value);
  return Write(&b, 1, 0) == 1 ? 1 : 0;
}

unsigned long CDataStream::ReadInt(unsigned long& value) {
  unsigned char b[4];
  if (Read(4, reinterpret_cast<signed char*>(b), 0) != 4) return 0;
  value = (static_cast<unsigned long>(b[0]) << 24) | (static_cast<unsigned long>(b[1]) << 16) |
          (static_cast<unsigned long>(b[2]) << 8) | b[3];
  return 1;
}

unsigned long CDataStream::ReadShort(unsigned short& value) {
  unsigned char b[2];
  if (Read(2, reinterpret_cast<signed char*>(b), 0) != 2) return 0;
  value = static_cast<unsigned short>((b[0] << 8) | b[1]);
  return 1;
}

unsigned long CDataStream::ReadByte(unsigned char& value) {
  unsigned char b;
  if (Read(1, reinterpret_cast<signed char*>(&b), 0) != 1) return 0;
  value = b;
  return 1;
}

void CDataStream::SetStreamSize(long size) {
  StreamGuard g(*this);
  m_iStreamSize = static_cast<int32_t>(size);
  if (m_iStreamSize >= 0 && m_iWriteLen >= m_iStreamSize) m_eState = EDSSComplete;
}

long CDataStream::GetFillPos() const {
  if (m_eState == EDSSComplete) return 100;
  if (m_iBufSize == 0) return 0;
  return static_cast<long>(m_iValidLen) * 100 / m_iBufSize;
}

unsigned long CDataStream::IsReadAllData() const {
  return m_pBuffer && m_eState == EDSSComplete && m_iValidLen == 0 ? 1 : 0;
}

long CDataStream::GetWritableDataLength() const { return kMaxSize - m_iValidLen; }
