// Streams over memory blocks.
#include "Clipboard.h"
#include "ObjBase.h"

#include <algorithm>
#include <atomic>
#include <cstring>

const IID IID_ISequentialStream = {0x0c733a30, 0x2a1c, 0x11ce, {0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d}};
const IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// Keeps the handle and locks the block just for the length of a copy, because growing may move the
// memory. Only the reference count is atomic; position and block need outside locking if threads
// share a stream.
class BlockStream final : public IStream {
 public:
  BlockStream(HGLOBAL block, bool owns) : block_(block), owns_(owns) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
      AddRef();
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // Held in a local because refs_ is gone after the delete.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // Returns what is left and S_FALSE when that is less than asked: with 10 bytes, position 8 and
  // cb 5, it copies 2. At or past the end it copies none.
  STDMETHODIMP Read(void* pv, ULONG cb, ULONG* read) override {
    if (read) *read = 0;
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    const size_t size = GlobalSize(block_);
    const size_t n = pos_ < size ? std::min<size_t>(cb, size - pos_) : 0;
    if (n) {
      std::memcpy(pv, static_cast<const BYTE*>(GlobalLock(block_)) + pos_, n);
      GlobalUnlock(block_);
    }
    pos_ += n;
    if (read) *read = ULONG(n);
    return n == cb ? S_OK : S_FALSE;
  }
  STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* written) override {
    if (written) *written = 0;
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    if (cb == 0) return S_OK;
    // Grows before copying, so a failed growth leaves both data and position unchanged. Position 8
    // plus 5 bytes needs a block of 13.
    if (pos_ + cb > GlobalSize(block_) && !Resize(pos_ + cb)) return STG_E_MEDIUMFULL;
    std::memcpy(static_cast<BYTE*>(GlobalLock(block_)) + pos_, pv, cb);
    GlobalUnlock(block_);
    pos_ += cb;
    if (written) *written = cb;
    return S_OK;
  }
  STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* now) override {
    LONGLONG base;
    switch (origin) {
      case STREAM_SEEK_SET: base = 0; break;
      case STREAM_SEEK_CUR: base = LONGLONG(pos_); break;
      case STREAM_SEEK_END: base = LONGLONG(GlobalSize(block_)); break;
      default: return STG_E_INVALIDFUNCTION;
    }
    const LONGLONG target = base + move.QuadPart;
    // Checked while still signed; as size_t a negative target would turn into a huge position. A
    // target past the end is accepted, and a later Write zero-fills the gap.
    if (target < 0) return STG_E_SEEKERROR;
    pos_ = size_t(target);
    if (now) now->QuadPart = ULONGLONG(pos_);
    return S_OK;
  }
  STDMETHODIMP SetSize(ULARGE_INTEGER size) override {
    if (size.QuadPart > (ULONGLONG(1) << 40)) return STG_E_MEDIUMFULL;
    return Resize(size_t(size.QuadPart)) ? S_OK : STG_E_MEDIUMFULL;
  }
  // Writes go straight into the block, so there is nothing to commit or roll back.
  STDMETHODIMP Commit(DWORD) override { return S_OK; }
  STDMETHODIMP Revert() override { return S_OK; }
  STDMETHODIMP Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = GlobalSize(block_);
    stat->grfMode = STGM_READWRITE;
    return S_OK;
  }

  HGLOBAL Block() const { return block_; }

 private:
  // Private, so that the object can end only through Release.
  ~BlockStream() {
    if (owns_) GlobalFree(block_);
  }
  bool Resize(size_t size) {
    if (size == GlobalSize(block_)) return true;
    // On failure the old block stays valid and in use. On success the handle may differ, so one
    // fetched earlier can be stale.
    HGLOBAL grown = GlobalReAlloc(block_, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown) return false;
    block_ = grown;
    return true;
  }

  // Starts at one: the creator holds the first reference.
  std::atomic<ULONG> refs_{1};
  HGLOBAL block_;
  bool owns_;
  size_t pos_ = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (block == nullptr) {
    // An empty block is enough, as Write grows it.
    block = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!block) return E_OUTOFMEMORY;
  } else if (GlobalLock(block) == nullptr) {
    // Locking serves as the test for a usable handle, and the other branch undoes it.
    return E_INVALIDARG;
  } else {
    GlobalUnlock(block);
  }
  *out = new BlockStream(block, deleteOnRelease != FALSE);
  return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block) {
  if (!block) return E_INVALIDARG;
  *block = nullptr;
  // Accepts just streams made here. The returned block still belongs to the stream.
  auto* mine = dynamic_cast<BlockStream*>(stream);
  if (!mine) return E_INVALIDARG;
  *block = mine->Block();
  return S_OK;
}
