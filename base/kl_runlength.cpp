#include "base/kl_runlength.h"

#include <cstring>

namespace kl_runlength_detail {

constexpr uint8_t kEnd = 128;
constexpr size_t kMaxRun = 128;

struct Counter {
  size_t size = 0;
  void Put(uint8_t) { ++size; }
};

struct Writer {
  uint8_t* p;
  size_t size = 0;
  void Put(uint8_t b) { p[size++] = b; }
};

template <typename Sink>
void EncodePass(const uint8_t* src, size_t size, Sink& out) {
  auto put_literal = [&](size_t start, size_t length) {
    out.Put(static_cast<uint8_t>(length - 1));
    for (size_t k = 0; k < length; ++k) out.Put(src[start + k]);
  };
  auto put_repeat = [&](size_t start, size_t length) {
    out.Put(static_cast<uint8_t>(257 - length));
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
  out.Put(kEnd);
}

}  // namespace kl_runlength_detail

KL_RunLengthMeasure KL_RunLengthScan(const uint8_t* src, size_t size) {
  KL_RunLengthMeasure m;
  uint64_t i = 0;
  while (i < size) {
    const uint8_t length = src[i];
    if (length == kl_runlength_detail::kEnd) {
      m.ended = true;
      ++i;
      break;
    }
    if (length < kl_runlength_detail::kEnd) {
      m.decoded_size += length + 1u;
      i += length + 2u;
    } else {
      m.decoded_size += 257u - length;
      i += 2;
    }
  }
  m.consumed = i < size ? i : size;
  return m;
}

void KL_RunLengthDecodeInto(const uint8_t* src, size_t size, uint8_t* out) {
  size_t o = 0;
  size_t i = 0;
  while (i < size) {
    const uint8_t length = src[i];
    if (length == kl_runlength_detail::kEnd) return;
    if (length < kl_runlength_detail::kEnd) {
      const size_t run = length + 1u;
      const size_t available = size - (i + 1);
      const size_t copied = available < run ? available : run;
      std::memcpy(out + o, src + i + 1, copied);
      std::memset(out + o + copied, 0, run - copied);
      o += run;
      i += run + 1;
    } else {
      const size_t run = 257u - length;
      std::memset(out + o, i + 1 < size ? src[i + 1] : 0, run);
      o += run;
      i += 2;
    }
  }
}

size_t KL_RunLengthEncode(const uint8_t* src, size_t size, uint8_t* out) {
  if (!src) size = 0;
  if (!out) {
    kl_runlength_detail::Counter counter;
    kl_runlength_detail::EncodePass(src, size, counter);
    return counter.size;
  }
  kl_runlength_detail::Writer writer{out};
  kl_runlength_detail::EncodePass(src, size, writer);
  return writer.size;
}
