// Memory sources, sinks and a pause check shared by the model's fuzz
// targets.
#ifndef XFA_MODEL_FUZZ_XFA_FUZZ_UTIL_H_
#define XFA_MODEL_FUZZ_XFA_FUZZ_UTIL_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/ikl_pausecheck.h"
#include "base/kl_stream.h"

namespace xfa_fuzz {

class MemoryRead final : public IKL_FileRead {
 public:
  MemoryRead(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(size) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(size_); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (offset < 0 || static_cast<size_t>(offset) > size_ ||
        size > size_ - static_cast<size_t>(offset))
      return false;
    if (size) std::memcpy(buffer, data_ + offset, size);
    return true;
  }
  using IKL_FileRead::ReadBlock;

 private:
  const uint8_t* data_;
  size_t size_;
};

class MemoryWrite final : public IKL_FileWrite {
 public:
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(data.size()); }
  KL_BOOL Flush() override { return true; }
  KL_BOOL WriteBlock(const void* bytes, KL_FILESIZE offset, size_t size) override {
    if (data.size() < static_cast<size_t>(offset) + size)
      data.resize(static_cast<size_t>(offset) + size);
    std::memcpy(&data[static_cast<size_t>(offset)], bytes, size);
    return true;
  }
  using IKL_FileWrite::WriteBlock;
  std::string data;
};

class Pause final : public IKL_PauseCheck {
 public:
  explicit Pause(uint8_t pattern) : pattern_(pattern) {}
  KL_BOOL ShouldPause() override { return (pattern_ >> (calls_++ & 7)) & 1; }

 private:
  uint8_t pattern_;
  unsigned calls_ = 0;
};

}  // namespace xfa_fuzz

#endif  // XFA_MODEL_FUZZ_XFA_FUZZ_UTIL_H_
