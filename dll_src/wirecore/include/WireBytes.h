// Little-endian byte access for the quote protocol. Every wire record is read
// and written field by field through these helpers; no record is ever copied
// as a struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wire {

inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t Get64(const uint8_t* p) { return static_cast<uint64_t>(Get32(p)) | (static_cast<uint64_t>(Get32(p + 4)) << 32); }
inline float GetFloat(const uint8_t* p) {
  uint32_t u = Get32(p);
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}
inline double GetDouble(const uint8_t* p) {
  uint64_t u = Get64(p);
  double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
inline void Put64(uint8_t* p, uint64_t v) {
  Put32(p, static_cast<uint32_t>(v));
  Put32(p + 4, static_cast<uint32_t>(v >> 32));
}
inline void PutFloat(uint8_t* p, float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  Put32(p, u);
}
inline void PutDouble(uint8_t* p, double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  Put64(p, u);
}

// Reads fields from the front of a byte range. Every read first checks that
// the bytes are there; a failed read consumes nothing.
class Reader {
 public:
  Reader() = default;
  Reader(const uint8_t* data, size_t size) : p_(data), left_(data ? size : 0) {}

  size_t Remaining() const { return left_; }
  bool Empty() const { return left_ == 0; }
  bool Has(size_t n) const { return left_ >= n; }
  const uint8_t* Pos() const { return p_; }

  bool U8(uint8_t& v) {
    if (!Has(1)) return false;
    v = p_[0];
    Advance(1);
    return true;
  }
  bool I8(int8_t& v) {
    uint8_t u;
    if (!U8(u)) return false;
    v = static_cast<int8_t>(u);
    return true;
  }
  bool U16(uint16_t& v) {
    if (!Has(2)) return false;
    v = Get16(p_);
    Advance(2);
    return true;
  }
  bool I16(int16_t& v) {
    uint16_t u;
    if (!U16(u)) return false;
    v = static_cast<int16_t>(u);
    return true;
  }
  bool U32(uint32_t& v) {
    if (!Has(4)) return false;
    v = Get32(p_);
    Advance(4);
    return true;
  }
  bool I64(int64_t& v) {
    if (!Has(8)) return false;
    v = static_cast<int64_t>(Get64(p_));
    Advance(8);
    return true;
  }
  bool F32(float& v) {
    if (!Has(4)) return false;
    v = GetFloat(p_);
    Advance(4);
    return true;
  }
  bool F64(double& v) {
    if (!Has(8)) return false;
    v = GetDouble(p_);
    Advance(8);
    return true;
  }
  // Hands out the next n bytes and consumes them.
  bool Take(size_t n, const uint8_t*& out) {
    if (!Has(n)) return false;
    out = p_;
    Advance(n);
    return true;
  }
  bool Skip(size_t n) {
    if (!Has(n)) return false;
    Advance(n);
    return true;
  }
  // A reader over the next n bytes, which are consumed.
  bool Sub(size_t n, Reader& out) {
    const uint8_t* q;
    if (!Take(n, q)) return false;
    out = Reader(q, n);
    return true;
  }

 private:
  void Advance(size_t n) {
    p_ += n;
    left_ -= n;
  }
  const uint8_t* p_ = nullptr;
  size_t left_ = 0;
};

// Appends fields to a byte vector.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}

  size_t Size() const { return out_.size(); }
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) { Put16(Grow(2), v); }
  void U32(uint32_t v) { Put32(Grow(4), v); }
  void U64(uint64_t v) { Put64(Grow(8), v); }
  void F32(float v) { PutFloat(Grow(4), v); }
  void F64(double v) { PutDouble(Grow(8), v); }
  void Zero(size_t n) { std::memset(Grow(n), 0, n); }
  void Bytes(const void* data, size_t n) {
    if (n) std::memcpy(Grow(n), data, n);
  }
  // Room for n bytes at the end, zeroed, to be filled in place.
  uint8_t* Reserve(size_t n) {
    uint8_t* p = Grow(n);
    std::memset(p, 0, n);
    return p;
  }

 private:
  uint8_t* Grow(size_t n) {
    size_t at = out_.size();
    out_.resize(at + n);
    return out_.data() + at;
  }
  std::vector<uint8_t>& out_;
};

}  // namespace wire
