// A scratch buffer for one temporary: up to 1,024 bytes come from inline
// storage, larger requests from the platform heap. It hands out one block
// only, valid until the scratch buffer is destroyed.
#ifndef JS_ENGINE_JS_SCRATCH_H_
#define JS_ENGINE_JS_SCRATCH_H_

#include <cstddef>

class JSScratch {
 public:
  static constexpr size_t kInlineSize = 1024;

  JSScratch() = default;
  ~JSScratch();
  JSScratch(const JSScratch&) = delete;
  JSScratch& operator=(const JSScratch&) = delete;

  // Borrowed: valid until the scratch buffer is destroyed. Null for a second
  // request or when memory runs out. Not cleared.
  void* Get(size_t size);

 private:
  void* heap_ = nullptr;
  bool used_ = false;
  alignas(16) unsigned char inline_[kInlineSize];
};

#endif  // JS_ENGINE_JS_SCRATCH_H_
