#include "pdf/codecs/ckl_basicmodule.h"

#include <cstddef>

#include "base/kl_runlength.h"

namespace basicmodule_detail {

// Each encoder runs twice over the same input: once into a counter to size
// the output exactly, once into the buffer.
struct CountSink {
  size_t size = 0;
  void Put(KL_BYTE) { ++size; }
};

struct WriteSink {
  KL_BYTE* p;
  void Put(KL_BYTE b) { *p++ = b; }
};

// A line break follows the first group that takes a line past 74 characters.
constexpr size_t kA85LineLimit = 74;

template <typename Sink>
void A85Pass(const KL_BYTE* src, size_t size, Sink& out) {
  auto put_group = [&out](KL_UINT32 value, size_t chars) {
    KL_BYTE digits[5];
    for (int k = 4; k >= 0; --k) {
      digits[k] = static_cast<KL_BYTE>(value % 85 + '!');
      value /= 85;
    }
    for (size_t k = 0; k < chars; ++k) out.Put(digits[k]);
  };
  size_t line = 0;
  size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    KL_UINT32 value = static_cast<KL_UINT32>(src[i]) << 24 |
                      static_cast<KL_UINT32>(src[i + 1]) << 16 |
                      static_cast<KL_UINT32>(src[i + 2]) << 8 | src[i + 3];
    if (value == 0) {
      out.Put('z');
      line += 1;
    } else {
      put_group(value, 5);
      line += 5;
    }
    if (line > kA85LineLimit) {
      out.Put('\r');
      out.Put('\n');
      line = 0;
    }
  }
  if (size_t rest = size - i) {
    KL_UINT32 value = 0;
    for (size_t k = 0; k < 4; ++k) value = value << 8 | (k < rest ? src[i + k] : 0);
    put_group(value, rest + 1);
  }
  out.Put('~');
  out.Put('>');
}

template <typename Pass>
KL_BOOL EncodeTwice(const KL_BYTE* src, KL_UINT32 src_size, KL_BYTE** dest, KL_UINT32* dest_size,
                    Pass pass) {
  *dest = nullptr;
  *dest_size = 0;
  if (!src) src_size = 0;
  CountSink counter;
  pass(src, src_size, counter);
  auto* buffer = static_cast<KL_BYTE*>(KL_AllocArray(counter.size, 1));
  if (!buffer) return false;
  WriteSink writer{buffer};
  pass(src, src_size, writer);
  *dest = buffer;
  *dest_size = static_cast<KL_UINT32>(counter.size);
  return true;
}

}  // namespace basicmodule_detail

CKL_BasicModule::~CKL_BasicModule() = default;

KL_BOOL CKL_BasicModule::RunLengthEncode(const KL_BYTE* src, KL_UINT32 src_size, KL_BYTE** dest,
                                         KL_UINT32* dest_size) {
  *dest = nullptr;
  *dest_size = 0;
  if (!src) src_size = 0;
  auto* buffer =
      static_cast<KL_BYTE*>(KL_AllocArray(KL_RunLengthEncode(src, src_size, nullptr), 1));
  if (!buffer) return false;
  *dest = buffer;
  *dest_size = static_cast<KL_UINT32>(KL_RunLengthEncode(src, src_size, buffer));
  return true;
}

KL_BOOL CKL_BasicModule::A85Encode(const KL_BYTE* src, KL_UINT32 src_size, KL_BYTE** dest,
                                   KL_UINT32* dest_size) {
  return basicmodule_detail::EncodeTwice(
      src, src_size, dest, dest_size,
      [](const KL_BYTE* s, size_t n, auto& out) { basicmodule_detail::A85Pass(s, n, out); });
}
