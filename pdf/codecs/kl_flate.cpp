#include "pdf/codecs/kl_flate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/kl_memory.h"

namespace flate_detail {

constexpr KL_UINT64 kGrowStep = 10240;
// Without an estimate the buffer grows by the output expected from the
// compression ratio seen so far, but by no more than this many times the
// input at once.
constexpr KL_UINT64 kMaxRatioStep = 32;

}  // namespace flate_detail

void* KL_FlateAlloc(void*, unsigned int items, unsigned int size) {
  // Both factors are 32-bit, so the 64-bit product cannot wrap.
  const KL_UINT64 bytes = static_cast<KL_UINT64>(items) * size;
  if (bytes == 0 || bytes > KL_MAX_ALLOC_SIZE) return nullptr;
  return KL_Alloc(static_cast<size_t>(bytes));
}

void KL_FlateFree(void*, void* address) { KL_Free(address); }

KL_InflateStream* KL_InflateInit(KL_FlateAllocFunc alloc_func, KL_FlateFreeFunc free_func) {
  auto* stream = static_cast<z_stream*>(alloc_func(nullptr, 1, sizeof(z_stream)));
  if (!stream) return nullptr;
  std::memset(stream, 0, sizeof(z_stream));
  stream->zalloc = alloc_func;
  stream->zfree = free_func;
  if (inflateInit(stream) != Z_OK) {
    free_func(nullptr, stream);
    return nullptr;
  }
  // No reader acts on the Adler-32 check: it can only fail after every byte
  // has been delivered, and damaged data is shown as far as it decodes.
  // Not computing it saves a pass over all the output.
  inflateValidate(stream, 0);
  return stream;
}

void KL_InflateSetInput(KL_InflateStream* stream, const KL_BYTE* data, KL_UINT32 size) {
  // zlib never writes through next_in; the pointer is not const for
  // historical reasons.
  stream->next_in = const_cast<Bytef*>(data);
  stream->avail_in = size;
}

int KL_InflateOutput(KL_InflateStream* stream, KL_BYTE* buffer, KL_UINT32 size) {
  stream->next_out = buffer;
  stream->avail_out = size;
  return inflate(stream, Z_SYNC_FLUSH);
}

KL_UINT32 KL_InflateTotalOut(const KL_InflateStream* stream) {
  return static_cast<KL_UINT32>(stream->total_out);
}

KL_UINT32 KL_InflateTotalIn(const KL_InflateStream* stream) {
  return static_cast<KL_UINT32>(stream->total_in);
}

KL_UINT32 KL_InflateAvailOut(const KL_InflateStream* stream) { return stream->avail_out; }

KL_UINT32 KL_InflateAvailIn(const KL_InflateStream* stream) { return stream->avail_in; }

void KL_InflateEnd(KL_InflateStream* stream) {
  if (!stream) return;
  inflateEnd(stream);
  stream->zfree(nullptr, stream);
}

int KL_Compress(KL_BYTE* dest, KL_UINT32* dest_size, const KL_BYTE* src, KL_UINT32 src_size) {
  uLongf size = *dest_size;
  const int result = compress2(dest, &size, src, src_size, Z_DEFAULT_COMPRESSION);
  *dest_size = static_cast<KL_UINT32>(size);
  return result;
}

bool KL_FlateUncompress(const KL_BYTE* src, KL_UINT32 src_size, KL_UINT32 estimated_size,
                        KL_BYTE** dest, KL_UINT32* dest_size, KL_UINT32* consumed,
                        KL_UINT32 max_size) {
  using namespace flate_detail;
  *dest = nullptr;
  *dest_size = 0;
  *consumed = 0;
  max_size = std::clamp<KL_UINT32>(max_size, 1, KL_MAX_DECODED_SIZE);

  // Sizes are 64-bit here so that no product of input-derived values wraps;
  // every buffer size is then clamped to max_size.
  const KL_UINT64 source = src_size;
  KL_UINT64 capacity = estimated_size ? estimated_size : source * 2;
  capacity = std::clamp<KL_UINT64>(capacity, 1, max_size);
  const KL_UINT64 step = estimated_size ? kGrowStep : std::max(kGrowStep, source);

  std::unique_ptr<KL_BYTE, KL_FreeDeleter> buffer(
      static_cast<KL_BYTE*>(KL_Alloc(static_cast<size_t>(capacity))));
  std::unique_ptr<KL_InflateStream, KL_InflateStreamDeleter> stream(
      KL_InflateInit(KL_FlateAlloc, KL_FlateFree));
  if (!buffer || !stream) return false;
  KL_InflateSetInput(stream.get(), src, src_size);

  KL_UINT64 used = 0;
  for (;;) {
    const int result = KL_InflateOutput(stream.get(), buffer.get() + used,
                                        static_cast<KL_UINT32>(capacity - used));
    used = KL_InflateTotalOut(stream.get());
    // Damaged data ends the output, but running out of memory is no answer
    // about the data.
    if (result == Z_MEM_ERROR) return false;
    if (result != Z_OK) break;
    if (used < capacity) continue;
    if (capacity >= max_size) break;
    KL_UINT64 grow = step;
    if (!estimated_size) {
      const KL_UINT64 taken = std::max<KL_UINT64>(KL_InflateTotalIn(stream.get()), 1);
      const KL_UINT64 ratio = (used + taken - 1) / taken;
      grow = std::max(grow, std::min(source * ratio, source * kMaxRatioStep));
    }
    const KL_UINT64 grown = std::min<KL_UINT64>(capacity + grow, max_size);
    auto* bigger = static_cast<KL_BYTE*>(KL_Realloc(buffer.get(), static_cast<size_t>(grown)));
    if (!bigger) return false;
    buffer.release();
    buffer.reset(bigger);
    capacity = grown;
  }

  // Give back the slack of the last growth step; a failed shrink keeps the
  // larger block, which is just as good.
  if (used && used < capacity) {
    if (auto* fitted = static_cast<KL_BYTE*>(KL_Realloc(buffer.get(), static_cast<size_t>(used)))) {
      buffer.release();
      buffer.reset(fitted);
    }
  }
  *consumed = KL_InflateTotalIn(stream.get());
  *dest_size = static_cast<KL_UINT32>(used);
  *dest = buffer.release();
  return true;
}
