#include "xfa/foundation/edit/ckl_texteditbuffer.h"

#include <algorithm>
#include <cstring>

#include "base/ikl_pausecheck.h"
#include "xfa/foundation/base/ikl_blockallocator.h"

namespace {

// Pool chunks of this many text chunks each.
constexpr size_t kChunksPerPoolBlock = 16;

}  // namespace

CKL_TextEditBuffer* CKL_TextEditBuffer::Create(KL_INT32 chunk_size) {
  if (chunk_size < 1) return nullptr;
  CKL_TextEditBuffer* buffer = new CKL_TextEditBuffer(chunk_size);
  if (!buffer) return nullptr;
  if (!buffer->MakePool(chunk_size)) {
    delete buffer;
    return nullptr;
  }
  return buffer;
}

CKL_TextEditBuffer::~CKL_TextEditBuffer() {
  FreeAll();
  if (pool_) pool_->Release();
}

bool CKL_TextEditBuffer::MakePool(KL_INT32 chunk_size) {
  // The used count, the units and room for a terminator.
  if (chunk_size < 1 || chunk_size > 0x3FFFFFF0) return false;
  IKL_BlockAllocator* pool = KL_CreateAllocator(KL_ALLOCATOR_FIXEDBLOCK, kChunksPerPoolBlock,
                                                static_cast<size_t>(chunk_size) * 2 + 6);
  if (!pool) return false;
  IKL_BlockAllocator* old_pool = pool_;
  const KL_INT32 old_size = chunk_size_;
  pool_ = pool;
  chunk_size_ = chunk_size;
  std::vector<void*> old_chunks;
  old_chunks.swap(chunks_);
  void* first = NewChunk();
  if (!first) {
    pool_->Release();
    pool_ = old_pool;
    chunk_size_ = old_size;
    chunks_.swap(old_chunks);
    return false;
  }
  chunks_.push_back(first);
  for (void* chunk : old_chunks) old_pool->Free(chunk);
  if (old_pool) old_pool->Release();
  length_ = 0;
  Changed();
  return true;
}

bool CKL_TextEditBuffer::SetChunkSize(KL_INT32 chunk_size) { return MakePool(chunk_size); }

void* CKL_TextEditBuffer::NewChunk() {
  void* chunk = pool_->Alloc(static_cast<size_t>(chunk_size_) * 2 + 6);
  if (chunk) *UsedOf(chunk) = 0;
  return chunk;
}

void CKL_TextEditBuffer::FreeChunk(void* chunk) { pool_->Free(chunk); }

void CKL_TextEditBuffer::FreeAll() {
  for (void* chunk : chunks_) FreeChunk(chunk);
  chunks_.clear();
}

void CKL_TextEditBuffer::Locate(KL_INT32 index, KL_INT32& chunk, KL_INT32& offset) const {
  const KL_INT32 count = CountChunks();
  if (index >= length_ || count == 0) {
    chunk = count - 1;
    offset = count ? ChunkUsed(count - 1) : 0;
    return;
  }
  if (index < 0) index = 0;
  KL_INT32 total = 0;
  for (KL_INT32 i = 0; i < count; ++i) {
    const KL_INT32 used = ChunkUsed(i);
    if (total + used > index) {
      chunk = i;
      offset = index - total;
      return;
    }
    total += used;
  }
  chunk = count - 1;
  offset = ChunkUsed(count - 1);
}

bool CKL_TextEditBuffer::SetText(const char16_t* text, KL_INT32 length) {
  for (void* chunk : chunks_) *UsedOf(chunk) = 0;
  length_ = 0;
  Changed();
  if (!text || length <= 0) return true;
  const size_t needed = static_cast<size_t>((length - 1) / chunk_size_ + 1);
  while (chunks_.size() < needed) {
    void* chunk = NewChunk();
    if (!chunk) return false;
    chunks_.push_back(chunk);
  }
  KL_INT32 copied = 0;
  for (size_t i = 0; copied < length; ++i) {
    const KL_INT32 n = std::min(chunk_size_, length - copied);
    std::memcpy(UnitsOf(chunks_[i]), text + copied, static_cast<size_t>(n) * 2);
    *UsedOf(chunks_[i]) = n;
    copied += n;
  }
  length_ = length;
  return true;
}

char16_t CKL_TextEditBuffer::GetCharAt(KL_INT32 index) const {
  if (index < 0 || index >= length_) return 0;
  KL_INT32 chunk, offset;
  Locate(index, chunk, offset);
  return ChunkUnits(chunk)[offset];
}

void CKL_TextEditBuffer::GetRange(CKL_WideString& text, KL_INT32 start, KL_INT32 count) const {
  text.Empty();
  if (start < 0) start = 0;
  if (start >= length_ || count <= 0) return;
  count = std::min(count, length_ - start);
  char16_t* out = text.GetBuffer(count);
  if (!out) return;
  KL_INT32 chunk, offset;
  Locate(start, chunk, offset);
  KL_INT32 copied = 0;
  while (copied < count && chunk < CountChunks()) {
    const KL_INT32 n = std::min(ChunkUsed(chunk) - offset, count - copied);
    std::memcpy(out + copied, ChunkUnits(chunk) + offset, static_cast<size_t>(n) * 2);
    copied += n;
    ++chunk;
    offset = 0;
  }
  // The text ends at its first zero unit.
  text.ReleaseBuffer(static_cast<int>(std::find(out, out + copied, u'\0') - out));
}

KL_INT32 CKL_TextEditBuffer::Insert(KL_INT32 position, const char16_t* units, KL_INT32 count) {
  if (!units || count <= 0) return length_;
  if (count > 0x7FFFFFFF - length_) return -1;
  position = std::clamp(position, 0, length_);
  KL_INT32 chunk, offset;
  Locate(position, chunk, offset);
  // The insertion point is a place in the chunk table; a chunk cut in two
  // gives its tail to a new chunk right after it.
  size_t at;
  bool split = false;
  if (chunk < 0) {
    at = 0;
  } else if (position == length_) {
    at = static_cast<size_t>(chunk) + 1;
  } else if (offset > 0) {
    at = static_cast<size_t>(chunk) + 1;
    split = true;
  } else {
    at = static_cast<size_t>(chunk);
  }
  KL_INT32 fill = 0;
  if (at > 0) {
    const KL_INT32 room = chunk_size_ - (split ? offset : ChunkUsed(static_cast<KL_INT32>(at - 1)));
    fill = std::min(room, count);
  }
  const KL_INT32 rest = count - fill;
  const size_t fresh = static_cast<size_t>(rest / chunk_size_ + (rest % chunk_size_ ? 1 : 0));
  std::vector<void*> made;
  made.reserve(fresh + (split ? 1 : 0));
  for (size_t i = 0; i < fresh + (split ? 1 : 0); ++i) {
    void* c = NewChunk();
    if (!c) {
      for (void* m : made) FreeChunk(m);
      return -1;
    }
    made.push_back(c);
  }
  if (split) {
    void* head = chunks_[static_cast<size_t>(chunk)];
    void* tail = made.back();
    made.pop_back();
    const KL_INT32 moved = *UsedOf(head) - offset;
    std::memcpy(UnitsOf(tail), UnitsOf(head) + offset, static_cast<size_t>(moved) * 2);
    *UsedOf(tail) = moved;
    *UsedOf(head) = offset;
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(at), tail);
  }
  if (fill > 0) {
    void* previous = chunks_[at - 1];
    std::memcpy(UnitsOf(previous) + *UsedOf(previous), units, static_cast<size_t>(fill) * 2);
    *UsedOf(previous) += fill;
  }
  KL_INT32 placed = fill;
  for (void* c : made) {
    const KL_INT32 n = std::min(chunk_size_, count - placed);
    std::memcpy(UnitsOf(c), units + placed, static_cast<size_t>(n) * 2);
    *UsedOf(c) = n;
    placed += n;
  }
  chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(at), made.begin(), made.end());
  length_ += count;
  Changed();
  return length_;
}

void CKL_TextEditBuffer::Delete(KL_INT32 start, KL_INT32 count) {
  if (start < 0) {
    count += start;
    start = 0;
  }
  count = std::min(count, length_ - start);
  if (count <= 0) return;
  KL_INT32 chunk, offset;
  Locate(start, chunk, offset);
  KL_INT32 remaining = count;
  while (remaining > 0 && chunk < CountChunks()) {
    void* c = chunks_[static_cast<size_t>(chunk)];
    const KL_INT32 used = *UsedOf(c);
    const KL_INT32 n = std::min(remaining, used - offset);
    std::memmove(UnitsOf(c) + offset, UnitsOf(c) + offset + n,
                 static_cast<size_t>(used - offset - n) * 2);
    *UsedOf(c) = used - n;
    remaining -= n;
    if (*UsedOf(c) == 0 && chunks_.size() > 1) {
      FreeChunk(c);
      chunks_.erase(chunks_.begin() + chunk);
    } else {
      ++chunk;
    }
    offset = 0;
  }
  length_ -= count;
  Changed();
}

void CKL_TextEditBuffer::ReplaceUnits(char16_t from, char16_t to) {
  for (void* chunk : chunks_) {
    char16_t* units = UnitsOf(chunk);
    std::replace(units, units + *UsedOf(chunk), from, to);
  }
  Changed();
}

void CKL_TextEditBuffer::Clear(bool release) {
  if (release) {
    FreeAll();
  } else {
    for (void* chunk : chunks_) *UsedOf(chunk) = 0;
  }
  length_ = 0;
  Changed();
}

KL_INT32 CKL_TextEditBuffer::Optimize(IKL_PauseCheck* pause) {
  if (!changed_ || length_ == 0) return 1;
  for (size_t i = chunks_.size(); i-- > 0;) {
    if (*UsedOf(chunks_[i]) == 0) {
      FreeChunk(chunks_[i]);
      chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  ++revision_;
  if (pause && pause->ShouldPause()) return 0;
  size_t i = 0;
  while (i + 1 < chunks_.size()) {
    void* c = chunks_[i];
    void* next = chunks_[i + 1];
    if (*UsedOf(c) + *UsedOf(next) <= chunk_size_) {
      std::memcpy(UnitsOf(c) + *UsedOf(c), UnitsOf(next), static_cast<size_t>(*UsedOf(next)) * 2);
      *UsedOf(c) += *UsedOf(next);
      FreeChunk(next);
      chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(i + 1));
      ++revision_;
    } else {
      ++i;
    }
    if (pause && pause->ShouldPause()) return 0;
  }
  changed_ = false;
  return 1;
}

// CKL_TextEditBufferIterator

CKL_TextEditBufferIterator::CKL_TextEditBufferIterator(const CKL_TextEditBuffer* buffer,
                                                       char16_t mask)
    : buffer_(buffer), mask_(mask), revision_(buffer->GetRevision()) {
  buffer_->Locate(0, chunk_, offset_);
}

void CKL_TextEditBufferIterator::Sync() {
  if (revision_ == buffer_->GetRevision()) return;
  revision_ = buffer_->GetRevision();
  index_ = std::clamp(index_, 0, std::max(buffer_->GetTextLength() - 1, 0));
  buffer_->Locate(index_, chunk_, offset_);
}

bool CKL_TextEditBufferIterator::Next(bool backward) {
  Sync();
  if (backward) {
    if (index_ <= 0) return false;
    if (offset_ > 0) {
      --offset_;
    } else {
      KL_INT32 c = chunk_ - 1;
      while (c >= 0 && buffer_->ChunkUsed(c) == 0) --c;
      if (c < 0) return false;
      chunk_ = c;
      offset_ = buffer_->ChunkUsed(c) - 1;
    }
    --index_;
    return true;
  }
  if (index_ >= buffer_->GetTextLength() - 1) return false;
  if (offset_ + 1 < buffer_->ChunkUsed(chunk_)) {
    ++offset_;
  } else {
    KL_INT32 c = chunk_ + 1;
    while (c < buffer_->CountChunks() && buffer_->ChunkUsed(c) == 0) ++c;
    if (c >= buffer_->CountChunks()) return false;
    chunk_ = c;
    offset_ = 0;
  }
  ++index_;
  return true;
}

char16_t CKL_TextEditBufferIterator::GetChar() {
  Sync();
  const KL_INT32 length = buffer_->GetTextLength();
  if (index_ >= length || chunk_ < 0 || offset_ >= buffer_->ChunkUsed(chunk_)) return 0;
  if (mask_ && index_ != length - 1) return mask_;
  return buffer_->ChunkUnits(chunk_)[offset_];
}

void CKL_TextEditBufferIterator::SetAt(KL_INT32 index) {
  revision_ = buffer_->GetRevision();
  index_ = std::clamp(index, 0, std::max(buffer_->GetTextLength() - 1, 0));
  buffer_->Locate(index_, chunk_, offset_);
}

bool CKL_TextEditBufferIterator::IsAtEnd(bool tail) {
  Sync();
  if (!tail) return index_ == 0;
  return index_ == buffer_->GetTextLength() - 2;
}

IKL_CharIterator* CKL_TextEditBufferIterator::Clone() {
  Sync();
  CKL_TextEditBufferIterator* copy = new CKL_TextEditBufferIterator(buffer_, mask_);
  if (!copy) return nullptr;
  copy->chunk_ = chunk_;
  copy->offset_ = offset_;
  copy->index_ = index_;
  copy->revision_ = revision_;
  return copy;
}

// CKL_StringCharIterator

bool CKL_StringCharIterator::Next(bool backward) {
  if (backward) {
    if (index_ <= 0) return false;
    --index_;
    return true;
  }
  if (index_ >= text_.GetLength() - 1) return false;
  ++index_;
  return true;
}

char16_t CKL_StringCharIterator::GetChar() {
  return index_ < text_.GetLength() ? text_.GetAt(index_) : 0;
}

void CKL_StringCharIterator::SetAt(KL_INT32 index) {
  if (index >= 0 && index < text_.GetLength()) index_ = index;
}

bool CKL_StringCharIterator::IsAtEnd(bool tail) {
  return tail ? index_ == text_.GetLength() - 1 : index_ == 0;
}

IKL_CharIterator* CKL_StringCharIterator::Clone() {
  CKL_StringCharIterator* copy = new CKL_StringCharIterator(text_);
  if (copy) copy->index_ = index_;
  return copy;
}
