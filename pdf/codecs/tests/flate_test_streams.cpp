#include "pdf/codecs/tests/flate_test_streams.h"

#include <zlib.h>

#include <cstdlib>
#include <map>
#include <utility>

namespace flate_test {

Bytes Zlib(const Bytes& in, int level) {
  uLongf size = compressBound(in.size());
  Bytes out(size);
  if (compress2(out.data(), &size, in.data(), in.size(), level) != Z_OK) return {};
  out.resize(size);
  return out;
}

Bytes Pattern(size_t size, uint32_t seed) {
  Bytes out(size);
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    const uint32_t smooth = static_cast<uint32_t>((i * 7 + (i / 61) * 3) & 0xFF);
    out[i] = static_cast<uint8_t>((state >> 28) == 0 ? (state >> 16) : smooth);
  }
  return out;
}

Bytes Noise(size_t size, uint32_t seed) {
  Bytes out(size);
  uint64_t state = seed + 0x9E3779B97F4A7C15ull;
  for (uint8_t& b : out) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    b = static_cast<uint8_t>(state >> 24);
  }
  return out;
}

namespace {

int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

Bytes PngFilter(const Bytes& rows, size_t row_size, size_t bpp, const std::vector<int>& filters) {
  Bytes out;
  const size_t count = row_size ? rows.size() / row_size : 0;
  for (size_t r = 0; r < count; ++r) {
    const int filter = filters[r % filters.size()];
    const uint8_t* row = rows.data() + r * row_size;
    const uint8_t* up = r ? row - row_size : nullptr;
    out.push_back(static_cast<uint8_t>(filter));
    for (size_t i = 0; i < row_size; ++i) {
      const int a = i >= bpp ? row[i - bpp] : 0;
      const int b = up ? up[i] : 0;
      const int c = up && i >= bpp ? up[i - bpp] : 0;
      int predicted = 0;
      switch (filter) {
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          predicted = (a + b) / 2;
          break;
        case 4:
          predicted = Paeth(a, b, c);
          break;
        default:
          break;
      }
      out.push_back(static_cast<uint8_t>(row[i] - predicted));
    }
  }
  return out;
}

Bytes TiffDifference(const Bytes& rows, size_t row_size, size_t bpp, int bits_per_component) {
  Bytes out = rows;
  for (size_t start = 0; start + row_size <= rows.size(); start += row_size) {
    const uint8_t* in = rows.data() + start;
    uint8_t* row = out.data() + start;
    if (bits_per_component == 16) {
      for (size_t i = bpp; i + 1 < row_size; i += 2) {
        const unsigned now = (in[i] << 8) | in[i + 1], left = (in[i - bpp] << 8) | in[i - bpp + 1];
        const unsigned diff = (now - left) & 0xFFFF;
        row[i] = static_cast<uint8_t>(diff >> 8);
        row[i + 1] = static_cast<uint8_t>(diff);
      }
    } else {
      for (size_t i = bpp; i < row_size; ++i) row[i] = static_cast<uint8_t>(in[i] - in[i - bpp]);
    }
  }
  return out;
}

void BitWriter::Put(uint32_t code, int width) {
  acc_ = (acc_ << width) | code;
  bits_ += width;
  while (bits_ >= 8) {
    out_.push_back(static_cast<uint8_t>(acc_ >> (bits_ - 8)));
    bits_ -= 8;
  }
  acc_ &= (1u << bits_) - 1;
}

Bytes BitWriter::Finish() {
  if (bits_) out_.push_back(static_cast<uint8_t>(acc_ << (8 - bits_)));
  bits_ = 0;
  acc_ = 0;
  return std::move(out_);
}

// The code width follows the decoder's view of the table, which trails the
// encoder's by one entry: the decoder adds an entry for every code after
// the first since the last Clear, and widens the code once its entry count
// plus EarlyChange reaches 254, 766 or 1790.
Bytes Lzw(const Bytes& in, const LzwOptions& options) {
  const int early = options.early_change ? 1 : 0;
  BitWriter writer;
  std::map<std::pair<int, uint8_t>, int> table;
  int next_code = 258;
  int width = 9;
  int decoder_entries = 0;
  int codes_since_clear = 0;

  auto emit = [&](int code) {
    writer.Put(code, width);
    if (codes_since_clear++ > 0) {
      ++decoder_entries;
      const int n = decoder_entries + early;
      if (n == 254 || n == 766 || n == 1790) ++width;
    }
  };
  auto clear = [&] {
    writer.Put(256, width);
    table.clear();
    next_code = 258;
    width = 9;
    decoder_entries = 0;
    codes_since_clear = 0;
  };

  if (options.clear_first) writer.Put(256, width);
  int current = -1;
  for (uint8_t byte : in) {
    if (current < 0) {
      current = byte;
      continue;
    }
    auto found = table.find({current, byte});
    if (found != table.end()) {
      current = found->second;
      continue;
    }
    emit(current);
    table[{current, byte}] = next_code++;
    current = byte;
    // Keep every code within 12 bits, and clear on request.
    if (next_code == 4094 - early ||
        (options.clear_every && codes_since_clear >= options.clear_every)) {
      emit(current);
      current = -1;
      clear();
    }
  }
  if (current >= 0) emit(current);
  if (options.end_of_data) writer.Put(257, width);
  return writer.Finish();
}

}  // namespace flate_test
