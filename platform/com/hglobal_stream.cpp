// Streams over global memory blocks. The block holds the bytes; the logical
// size is kept apart from the block's size so writes can grow the block
// geometrically. Clones share the block (and its lock) with their own
// positions.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/com/ole_api.h"
#include "platform/system/win_kernel.h"

namespace {

// Far beyond what a block can hold, well inside 64-bit arithmetic.
constexpr uint64_t kMaxSize = uint64_t{1} << 47;
constexpr ULONG kCopyBlock = 64 * 1024;

struct SharedBlock {
  std::mutex mutex;
  HGLOBAL block = nullptr;
  uint64_t size = 0;  // logical size
  bool delete_on_release = false;

  ~SharedBlock() {
    if (delete_on_release && block) GlobalFree(block);
  }

  // Makes the block hold at least `needed` bytes, growing it geometrically
  // so that a run of small writes copies each byte a bounded number of times.
  bool Reserve(uint64_t needed) {
    const SIZE_T capacity = GlobalSize(block);
    if (needed <= capacity) return true;
    const uint64_t grown = std::max<uint64_t>(needed, std::max<uint64_t>(capacity * 2, 4096));
    HGLOBAL moved =
        GlobalReAlloc(block, static_cast<SIZE_T>(std::min(grown, kMaxSize)), GMEM_MOVEABLE);
    if (!moved) moved = GlobalReAlloc(block, static_cast<SIZE_T>(needed), GMEM_MOVEABLE);
    if (!moved) return false;
    block = moved;
    return true;
  }

  // Extends the logical size to `new_size` with zero bytes.
  bool GrowTo(uint64_t new_size) {
    if (new_size <= size) return true;
    if (!Reserve(new_size)) return false;
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    if (!bytes) return false;
    std::memset(bytes + size, 0, static_cast<size_t>(new_size - size));
    GlobalUnlock(block);
    size = new_size;
    return true;
  }
};

class HGlobalStream final : public plat::ComObject<IStream, ISequentialStream> {
 public:
  explicit HGlobalStream(std::shared_ptr<SharedBlock> shared, uint64_t position = 0)
      : shared_(std::move(shared)), position_(position) {}

  HGLOBAL Block() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->block;
  }

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (read) *read = 0;
    if (size && !buffer) return STG_E_INVALIDPOINTER;
    SharedBlock& s = *shared_;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (position_ >= s.size || size == 0) return S_OK;
    const uint64_t count = std::min<uint64_t>(size, s.size - position_);
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(s.block));
    if (!bytes) return E_FAIL;
    std::memcpy(buffer, bytes + position_, static_cast<size_t>(count));
    GlobalUnlock(s.block);
    position_ += count;
    if (read) *read = static_cast<ULONG>(count);
    return S_OK;
  }

  HRESULT Write(const void* data, ULONG size, ULONG* written) override {
    if (written) *written = 0;
    if (size && !data) return STG_E_INVALIDPOINTER;
    if (size == 0) return S_OK;
    SharedBlock& s = *shared_;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (position_ > kMaxSize - size) return STG_E_MEDIUMFULL;
    const uint64_t end = position_ + size;
    // Room first, so a failed write changes nothing; a gap left by a seek
    // past the end then reads as zeros.
    if (!s.Reserve(end) || !s.GrowTo(position_)) return E_OUTOFMEMORY;
    auto* bytes = static_cast<unsigned char*>(GlobalLock(s.block));
    if (!bytes) return E_FAIL;
    std::memcpy(bytes + position_, data, size);
    GlobalUnlock(s.block);
    position_ = end;
    s.size = std::max(s.size, end);
    if (written) *written = size;
    return S_OK;
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    SharedBlock& s = *shared_;
    std::lock_guard<std::mutex> lock(s.mutex);
    int64_t base;
    switch (origin) {
      case STREAM_SEEK_SET:
        base = 0;
        break;
      case STREAM_SEEK_CUR:
        base = static_cast<int64_t>(position_);
        break;
      case STREAM_SEEK_END:
        base = static_cast<int64_t>(s.size);
        break;
      default:
        return STG_E_INVALIDFUNCTION;
    }
    const int64_t delta = move.QuadPart;
    if ((delta < 0 && base + delta < 0) ||
        (delta > 0 && static_cast<uint64_t>(delta) > kMaxSize - static_cast<uint64_t>(base)))
      return STG_E_INVALIDFUNCTION;
    position_ = static_cast<uint64_t>(base + delta);
    if (position) position->QuadPart = position_;
    return S_OK;
  }

  HRESULT SetSize(ULARGE_INTEGER size) override {
    if (size.QuadPart > kMaxSize) return STG_E_MEDIUMFULL;
    SharedBlock& s = *shared_;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (size.QuadPart < s.size) {
      s.size = size.QuadPart;
      return S_OK;
    }
    return s.GrowTo(size.QuadPart) ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT CopyTo(IStream* dest, ULARGE_INTEGER size, ULARGE_INTEGER* read_total,
                 ULARGE_INTEGER* written_total) override {
    if (read_total) read_total->QuadPart = 0;
    if (written_total) written_total->QuadPart = 0;
    if (!dest) return STG_E_INVALIDPOINTER;
    auto buffer = std::make_unique<unsigned char[]>(kCopyBlock);
    uint64_t left = size.QuadPart, read_sum = 0, written_sum = 0;
    HRESULT hr = S_OK;
    while (left > 0) {
      ULONG got = 0;
      hr = Read(buffer.get(), static_cast<ULONG>(std::min<uint64_t>(left, kCopyBlock)), &got);
      if (FAILED(hr) || got == 0) break;
      read_sum += got;
      left -= got;
      ULONG put = 0;
      hr = dest->Write(buffer.get(), got, &put);
      written_sum += put;
      if (FAILED(hr)) break;
    }
    if (read_total) read_total->QuadPart = read_sum;
    if (written_total) written_total->QuadPart = written_sum;
    return hr;
  }

  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }

  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::memset(stat, 0, sizeof *stat);
    stat->type = STGTY_STREAM;
    std::lock_guard<std::mutex> lock(shared_->mutex);
    stat->cbSize.QuadPart = shared_->size;
    return S_OK;
  }

  HRESULT Clone(IStream** out) override {
    if (!out) return STG_E_INVALIDPOINTER;
    uint64_t position;
    {
      std::lock_guard<std::mutex> lock(shared_->mutex);
      position = position_;
    }
    *out = new HGlobalStream(shared_, position);
    return S_OK;
  }

 private:
  ~HGlobalStream() = default;

  std::shared_ptr<SharedBlock> shared_;
  uint64_t position_;  // guarded by shared_->mutex
};

}  // namespace

extern "C" {

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL delete_on_release, LPSTREAM* stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  auto shared = std::make_shared<SharedBlock>();
  if (block) {
    shared->size = GlobalSize(block);
  } else {
    block = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!block) return E_OUTOFMEMORY;
  }
  shared->block = block;
  shared->delete_on_release = delete_on_release != FALSE;
  *stream = new HGlobalStream(std::move(shared));
  return S_OK;
}

HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* block) {
  if (!block) return E_INVALIDARG;
  *block = nullptr;
  auto* ours = dynamic_cast<HGlobalStream*>(stream);
  if (!ours) return E_INVALIDARG;
  *block = ours->Block();
  return S_OK;
}

}  // extern "C"
