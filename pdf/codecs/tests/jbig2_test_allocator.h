// JBIG2 allocators for tests: one over the heap that counts allocations and
// can refuse the n-th, so the out-of-memory paths can be walked one by one;
// and an arithmetic decoder started over test data with such an allocator.
#ifndef PDF_CODECS_TESTS_JBIG2_TEST_ALLOCATOR_H_
#define PDF_CODECS_TESTS_JBIG2_TEST_ALLOCATOR_H_

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/kl_jbig2.h"

namespace jbig2_test {

class TestAllocator : public IKL_JBig2Allocator {
 public:
  // fail_at: the 1-based number of the allocation or reallocation to
  // refuse; 0 refuses none.
  explicit TestAllocator(long fail_at = 0) : fail_at_(fail_at) {}
  ~TestAllocator() = default;

  void* Alloc(size_t size) override {
    if (Refuse()) return nullptr;
    ++live_;
    return malloc(size ? size : 1);
  }
  void* Realloc(void* block, size_t size) override {
    if (Refuse()) return nullptr;
    if (!block) ++live_;
    return realloc(block, size ? size : 1);
  }
  void Free(void* block) override {
    if (!block) return;
    --live_;
    free(block);
  }
  void ReportCheck(const char* text) override {}
  void ReportError(const char* format, ...) override {
    va_list args;
    va_start(args, format);
    errors.push_back(Format(format, args));
    va_end(args);
  }
  void ReportWarning(const char* format, ...) override {
    va_list args;
    va_start(args, format);
    warnings.push_back(Format(format, args));
    va_end(args);
  }
  void ReportTrace(const char* format, ...) override {}

  long requests() const { return requests_; }
  // Blocks handed out and not freed.
  long live() const { return live_; }
  bool refused() const { return refused_; }

  std::vector<std::string> errors;
  std::vector<std::string> warnings;

 private:
  bool Refuse() {
    ++requests_;
    if (fail_at_ != 0 && requests_ == fail_at_) {
      refused_ = true;
      return true;
    }
    return false;
  }
  static std::string Format(const char* format, va_list args) {
    char text[512];
    vsnprintf(text, sizeof(text), format, args);
    return text;
  }

  long fail_at_;
  long requests_ = 0;
  long live_ = 0;
  bool refused_ = false;
};

// An arithmetic decoder started over its own copy of the data, with an
// allocator of its own and context_count zeroed contexts for the procedure
// under test.
struct ArithDecoding {
  explicit ArithDecoding(const std::vector<uint8_t>& bytes, size_t context_count = 0)
      : data(bytes),
        stream(&allocator, data.data(), static_cast<KL_UINT32>(data.size())),
        decoder(&allocator),
        contexts(context_count) {
    decoder.Start(&stream);
  }
  // Bits decoded after the procedure, showing the decoder's state.
  std::vector<int> Tail() {
    std::vector<int> bits;
    CKL_JBig2ArithCtx cx = {};
    for (int i = 0; i < 64; ++i) bits.push_back(decoder.Decode(&cx));
    return bits;
  }

  TestAllocator allocator;
  std::vector<uint8_t> data;
  CKL_JBig2BitStream stream;
  CKL_JBig2ArithDecoder decoder;
  std::vector<CKL_JBig2ArithCtx> contexts;
};

}  // namespace jbig2_test

#endif  // PDF_CODECS_TESTS_JBIG2_TEST_ALLOCATOR_H_
