#include "app/objects/application/creader_filefilter.h"

#include <cstring>

CReader_FileFilter::CReader_FileFilter(const void* block, const CKL_WideString& filter)
    : filter_(filter) {
  const int bar = filter_.Find(u'|');
  // A bar in the last place leaves nothing after it (the count would be
  // negative).
  const int count = bar < 0 ? 0 : filter_.GetLength() - bar - 2;
  if (count > 0) extension_ = filter_.Right(count);
  if (block) {
    block_ = std::make_unique<std::array<uint8_t, kBlockSize>>();
    std::memcpy(block_->data(), block, kBlockSize);
    uint32_t size = 0;
    std::memcpy(&size, block_->data(), sizeof(size));
    if (size < kBlockSize) std::memset(block_->data() + size, 0, kBlockSize - size);
  }
}
