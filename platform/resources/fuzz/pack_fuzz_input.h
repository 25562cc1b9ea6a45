// The pack fuzz targets' input: one byte n, then n directory entries of 16
// bytes (id, type, offset, size), then the payload block. With bit 7 of
// the first byte set, n is its low seven bits and every payload that is a
// zlib stream of stored blocks (what the pack writer makes of small
// payloads) has its block lengths' complements and its Adler-32 rewritten
// to match what it holds, so that mutations of the contents reach the
// readers of the payloads instead of stopping at the checksum.
#ifndef PLATFORM_RESOURCES_FUZZ_PACK_FUZZ_INPUT_H_
#define PLATFORM_RESOURCES_FUZZ_PACK_FUZZ_INPUT_H_

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pack_fuzz {

struct Input {
  std::vector<uint32_t> directory;
  std::vector<uint8_t> block;  // a copy, so that a read past it is a heap overflow
};

// Makes the stored-block streams among the payloads whole again.
inline void RepairStoredChecksums(const std::vector<uint32_t>& directory,
                                  std::vector<uint8_t>* block) {
  for (size_t i = 0; i + 3 < directory.size(); i += 4) {
    const size_t offset = directory[i + 2];
    const size_t size = directory[i + 3];
    if (offset > block->size() || size > block->size() - offset || size < 2 + 5 + 4) continue;
    uint8_t* p = block->data() + offset;
    if ((p[0] & 0x0F) != 8 || (p[0] << 8 | p[1]) % 31 != 0) continue;
    uLong sum = adler32(0, nullptr, 0);
    size_t pos = 2;
    bool last = false;
    while (!last && size - pos >= 5 && (p[pos] & 0x06) == 0) {
      last = (p[pos] & 1) != 0;
      const size_t length = p[pos + 1] | size_t{p[pos + 2]} << 8;
      p[pos + 3] = static_cast<uint8_t>(~p[pos + 1]);
      p[pos + 4] = static_cast<uint8_t>(~p[pos + 2]);
      pos += 5;
      if (size - pos < length) break;
      sum = adler32(sum, p + pos, static_cast<uInt>(length));
      pos += length;
    }
    if (!last || size - pos < 4) continue;
    for (int k = 0; k < 4; ++k) p[pos + k] = static_cast<uint8_t>(sum >> (24 - 8 * k));
  }
}

// The directory and payload block of an input. A directory the input
// cannot hold is cut to the whole words it has, `word_multiple` words at
// a time.
inline Input ReadInput(const uint8_t* data, size_t size, size_t word_multiple) {
  Input input;
  if (size < 1) return input;
  const bool repair = (data[0] & 0x80) != 0;
  const size_t entries = repair ? data[0] & 0x7F : data[0];
  const size_t rest = size - 1;
  const size_t unit = 4 * word_multiple;
  const size_t directory_bytes = entries * 16 < rest ? entries * 16 : rest / unit * unit;
  input.directory.resize(directory_bytes / 4);
  if (!input.directory.empty())
    std::memcpy(input.directory.data(), data + 1, input.directory.size() * 4);
  input.block.assign(data + 1 + directory_bytes, data + size);
  if (repair) RepairStoredChecksums(input.directory, &input.block);
  return input;
}

}  // namespace pack_fuzz

#endif  // PLATFORM_RESOURCES_FUZZ_PACK_FUZZ_INPUT_H_
