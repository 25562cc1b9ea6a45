#include "base/ckl_memorystream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace memorystream_detail {

// end rounded up to a multiple of unit, kept within the stream size limit
// but never below end.
size_t RoundUpCapacity(size_t end, size_t unit) {
  size_t rounded = (end + unit - 1) / unit * unit;
  return std::max(end, std::min(rounded, static_cast<size_t>(KL_MAX_FILESIZE)));
}

// Whether offset and size name a range that ends within the size limit.
bool ValidRange(KL_FILESIZE offset, size_t size) {
  return offset >= 0 && size <= static_cast<size_t>(KL_MAX_FILESIZE - offset);
}

}  // namespace memorystream_detail

CKL_MemoryStream* CKL_MemoryStream::Create(bool consecutive) {
  auto* stream = new CKL_MemoryStream(kOwnsBlocks | (consecutive ? kConsecutive : 0));
  if (!stream) return nullptr;
  // A consecutive stream's one slot is made now, so that placing its block
  // later cannot fail.
  if (consecutive) {
    try {
      stream->blocks_.reserve(1);
    } catch (const std::bad_alloc&) {
      delete stream;
      return nullptr;
    }
  }
  return stream;
}

CKL_MemoryStream* CKL_MemoryStream::Create(KL_BYTE* buffer, size_t size, bool take_over) {
  if (size > static_cast<size_t>(KL_MAX_FILESIZE) || (!buffer && size)) return nullptr;
  CKL_MemoryStream* stream = Create(true);
  if (!stream) return nullptr;
  stream->AttachBuffer(buffer, size, take_over);
  return stream;
}

CKL_MemoryStream::~CKL_MemoryStream() {
  if (flags_ & kOwnsBlocks) {
    for (KL_BYTE* block : blocks_) KL_Free(block);
  }
}

void CKL_MemoryStream::Release() {
  if (--ref_count_ == 0) delete this;
}

IKL_FileStream* CKL_MemoryStream::Retain() {
  ++ref_count_;
  return this;
}

KL_FILESIZE CKL_MemoryStream::GetSize() { return static_cast<KL_FILESIZE>(size_); }

KL_BOOL CKL_MemoryStream::IsEOF() { return position_ >= size_; }

KL_FILESIZE CKL_MemoryStream::GetPosition() { return static_cast<KL_FILESIZE>(position_); }

template <typename Visit>
void CKL_MemoryStream::VisitRange(size_t offset, size_t size, Visit visit) {
  if (Consecutive()) {
    visit(blocks_[0] + offset, size, size_t{0});
    return;
  }
  size_t index = offset / grow_size_;
  size_t start = offset % grow_size_;
  size_t done = 0;
  while (done < size) {
    size_t count = std::min(size - done, grow_size_ - start);
    visit(blocks_[index] + start, count, done);
    done += count;
    ++index;
    start = 0;
  }
}

KL_BOOL CKL_MemoryStream::ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) {
  if (!buffer || size == 0 || !memorystream_detail::ValidRange(offset, size)) return false;
  size_t start = static_cast<size_t>(offset);
  if (start + size > size_) return false;
  auto* out = static_cast<KL_BYTE*>(buffer);
  VisitRange(start, size, [out](KL_BYTE* bytes, size_t count, size_t done) {
    memcpy(out + done, bytes, count);
  });
  position_ = start + size;
  return true;
}

size_t CKL_MemoryStream::ReadBlock(void* buffer, size_t size) {
  if (position_ >= size_) return 0;
  size = std::min(size, size_ - position_);
  return ReadBlock(buffer, static_cast<KL_FILESIZE>(position_), size) ? size : 0;
}

KL_BOOL CKL_MemoryStream::Flush() { return true; }

bool CKL_MemoryStream::GrowConsecutive(size_t end) {
  size_t capacity = memorystream_detail::RoundUpCapacity(end, grow_size_);
  KL_BYTE* block = blocks_.empty() ? nullptr : blocks_[0];
  KL_BYTE* grown;
  if (!block || (flags_ & kOwnsBlocks)) {
    // On failure the old block stays valid and keeps the data.
    grown = static_cast<KL_BYTE*>(KL_Realloc(block, capacity));
    if (!grown) return false;
  } else {
    // The caller's block is not ours to reallocate: the data moves to a
    // block of our own and the caller keeps theirs.
    grown = static_cast<KL_BYTE*>(KL_Alloc(capacity));
    if (!grown) return false;
    memcpy(grown, block, size_);
  }
  if (blocks_.empty())
    blocks_.push_back(grown);  // the slot was reserved at creation
  else
    blocks_[0] = grown;
  flags_ |= kOwnsBlocks;
  capacity_ = capacity;
  return true;
}

bool CKL_MemoryStream::GrowBlockwise(size_t end) {
  size_t count = (end - capacity_ + grow_size_ - 1) / grow_size_;
  try {
    blocks_.reserve(blocks_.size() + count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Blocks made before a failure stay, counted in the capacity.
  for (size_t i = 0; i < count; ++i) {
    auto* block = static_cast<KL_BYTE*>(KL_Alloc(grow_size_));
    if (!block) return false;
    blocks_.push_back(block);
    capacity_ += grow_size_;
  }
  return true;
}

KL_BOOL CKL_MemoryStream::WriteBlock(const void* data, KL_FILESIZE offset, size_t size) {
  if (!data || size == 0 || !memorystream_detail::ValidRange(offset, size)) return false;
  size_t start = static_cast<size_t>(offset);
  size_t end = start + size;
  if (end > capacity_ && !(Consecutive() ? GrowConsecutive(end) : GrowBlockwise(end))) return false;
  if (start > size_) {
    VisitRange(size_, start - size_,
               [](KL_BYTE* bytes, size_t count, size_t) { memset(bytes, 0, count); });
  }
  const auto* in = static_cast<const KL_BYTE*>(data);
  VisitRange(start, size,
             [in](KL_BYTE* bytes, size_t count, size_t done) { memcpy(bytes, in + done, count); });
  size_ = std::max(size_, end);
  position_ = end;
  return true;
}

KL_BOOL CKL_MemoryStream::IsConsecutive() { return Consecutive(); }

void CKL_MemoryStream::EstimateSize(size_t initial_size, size_t grow_size) {
  size_t limit = static_cast<size_t>(KL_MAX_FILESIZE);
  if (Consecutive()) {
    if (blocks_.empty()) {
      size_t capacity = std::clamp(initial_size, kMinimumSize, limit);
      auto* block = static_cast<KL_BYTE*>(KL_Alloc(capacity));
      if (block) {
        blocks_.push_back(block);  // the slot was reserved at creation
        flags_ |= kOwnsBlocks;
        capacity_ = capacity;
      }
    }
  } else if (!blocks_.empty()) {
    return;  // the block size is fixed once blocks exist
  }
  grow_size_ = std::clamp(grow_size, kMinimumSize, limit);
}

KL_BYTE* CKL_MemoryStream::GetBuffer() { return blocks_.empty() ? nullptr : blocks_[0]; }

void CKL_MemoryStream::AttachBuffer(KL_BYTE* buffer, size_t size, KL_BOOL take_over) {
  if (!Consecutive() || size > static_cast<size_t>(KL_MAX_FILESIZE) || (!buffer && size)) return;
  blocks_.clear();
  if (buffer) blocks_.push_back(buffer);  // the slot was reserved at creation
  position_ = 0;
  size_ = capacity_ = size;
  flags_ = kConsecutive | (take_over ? kOwnsBlocks : 0);
}

void CKL_MemoryStream::DetachBuffer() {
  if (!Consecutive()) return;
  blocks_.clear();
  position_ = size_ = capacity_ = 0;
  flags_ = kOwnsBlocks;
}

IKL_MemoryStream* KL_CreateMemoryStream(KL_BYTE* buffer, size_t size, KL_BOOL take_over) {
  return CKL_MemoryStream::Create(buffer, size, take_over);
}

IKL_MemoryStream* KL_CreateMemoryStream(KL_BOOL consecutive) {
  return CKL_MemoryStream::Create(consecutive);
}
