#include "pdf/codecs/ckl_basicmodule.h"

#include <cstddef>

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

constexpr size_t kMaxRun = 128;
constexpr KL_BYTE kRunLengthEnd = 128;

template <typename Sink>
void RunLengthPass(const KL_BYTE* src, size_t size, Sink& out) {
  auto put_literal = [&](size_t start, size_t length) {
    out.Put(static_cast<KL_BYTE>(length - 1));
    for (size_t k = 0; k < length; ++k) out.Put(src[start + k]);
  };
  auto put_repeat = [&](size_t start, size_t length) {
    out.Put(static_cast<KL_BYTE>(257 - length));
    out.Put(src[start]);
  };
  // The open block: [start, start + length), a repeat block or a literal
  // one; length 0 when none is open.
  size_t start = 0, length = 0;
  bool repeat = false;
  for (size_t i = 0; i < size; ++i) {
    if (length == 0) {
      start = i;
      length = 1;
      repeat = false;
    } else if (!repeat) {
      if (src[i] == src[i - 1]) {
        // A pair of equal bytes always becomes a repeat block.
        if (length > 1) put_literal(start, length - 1);
        start = i - 1;
        length = 2;
        repeat = true;
      } else if (++length == kMaxRun) {
        put_literal(start, length);
        length = 0;
      }
    } else if (src[i] == src[start]) {
      if (++length == kMaxRun) {
        put_repeat(start, length);
        length = 0;
      }
    } else {
      put_repeat(start, length);
      start = i;
      length = 1;
      repeat = false;
    }
  }
  if (length) {
    if (repeat)
      put_repeat(start, length);
    else
      put_literal(start, length);
  }
  out.Put(kRunLengthEnd);
}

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
  return basicmodule_detail::EncodeTwice(
      src, src_size, dest, dest_size,
      [](const KL_BYTE* s, size_t n, auto& out) { basicmodule_detail::RunLengthPass(s, n, out); });
}

KL_BOOL CKL_BasicModule::A85Encode(const KL_BYTE* src, KL_UINT32 src_size, KL_BYTE** dest,
                                   KL_UINT32* dest_size) {
  return basicmodule_detail::EncodeTwice(
      src, src_size, dest, dest_size,
      [](const KL_BYTE* s, size_t n, auto& out) { basicmodule_detail::A85Pass(s, n, out); });
}
