// libFuzzer target over the markup tokenizer: the first bytes choose the
// flags, the range and a pause pattern; the rest is the source. The seed
// corpus is xfa/foundation/fuzz/markup_seeds; the test suite replays it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/kl_stream.h"
#include "xfa/foundation/xml/ckl_markuptokenizer.h"

namespace markup_fuzzer_detail {

class MemoryRead final : public IKL_FileRead {
 public:
  MemoryRead(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(size_); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (offset < 0 || static_cast<size_t>(offset) > size_ || size > size_ - offset) return false;
    if (size) std::memcpy(buffer, data_ + offset, size);
    return true;
  }
  using IKL_FileRead::ReadBlock;

 private:
  const uint8_t* data_;
  size_t size_;
};

// Touches every byte it is given, so a span past its buffer shows.
class Handler final : public IKL_MarkupHandler {
 public:
  void* OnTagStart(const KL_ByteSpan& name, KL_INT32, KL_INT32) override {
    Touch(name);
    return this;
  }
  void OnAttribute(void*, const KL_ByteSpan& name, const KL_ByteSpan& value) override {
    Touch(name);
    Touch(value);
  }
  void OnTagClose(void*) override {}
  void OnText(void*, KL_INT32, const KL_ByteSpan& text, KL_INT32) override { Touch(text); }
  void OnTagEnd(void*, KL_INT32) override {}
  void OnEndTag(void*, const KL_ByteSpan& name, KL_INT32) override { Touch(name); }
  void OnData(void*, KL_INT32, const KL_ByteSpan& text, KL_INT32) override { Touch(text); }
  unsigned sum = 0;

 private:
  void Touch(const KL_ByteSpan& span) {
    if (span.length < 0) __builtin_trap();
    for (KL_INT32 i = 0; i < span.length; ++i) sum += span.data[i];
  }
};

class Pause final : public IKL_PauseCheck {
 public:
  explicit Pause(uint8_t pattern) : pattern_(pattern) {}
  KL_BOOL ShouldPause() override { return (pattern_ >> (calls_++ & 7)) & 1; }

 private:
  uint8_t pattern_;
  unsigned calls_ = 0;
};

}  // namespace markup_fuzzer_detail

int KL_XFAMarkupFuzzOne(const uint8_t* data, size_t size) {
  using namespace markup_fuzzer_detail;
  if (size < 4 || size > (1 << 20)) return 0;
  const KL_DWORD flags = data[0] & 3;
  const KL_INT32 start = data[1] % 8;
  const KL_INT32 length = data[2] == 0xFF ? -1 : data[2] * 64;
  const uint8_t pattern = data[3];
  MemoryRead source(data + 4, size - 4);
  CKL_MarkupTokenizer* tokenizer = KL_CreateMarkupTokenizer();
  if (!tokenizer) return 0;
  Handler handler;
  tokenizer->SetHandler(&handler);
  if (tokenizer->Begin(&source, start, length, flags) == 0) {
    Pause pause(pattern);
    KL_INT32 progress = 0;
    for (int guard = 0; guard < 1000; ++guard) {
      progress = tokenizer->Continue(&pause);
      if (progress < 0 || progress >= 100) break;
    }
    if (progress != 100) __builtin_trap();
  }
  tokenizer->Release();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_XFAMarkupFuzzOne(data, size);
}
#endif
