#include "platform/gdi/internal/dib.h"

#include <algorithm>

#include <bit>
#include <cstring>

namespace plat::gdi {

namespace dib_detail {

uint32_t ReadLe32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24);
}

// Extracts a bitfield and scales it to 8 bits.
uint32_t Channel(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  uint32_t c = (v & mask) >> shift;
  if (bits >= 8) return c >> (bits - 8);
  // Replicate the high bits so that full scale maps to 255.
  uint32_t out = 0;
  int have = 0;
  while (have < 8) {
    out = (out << bits) | c;
    have += bits;
  }
  return out >> (have - 8);
}

uint32_t Pack(uint32_t c8, uint32_t mask) {
  if (!mask) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const uint32_t v = bits >= 8 ? c8 << (bits - 8) : c8 >> (8 - bits);
  return (v << shift) & mask;
}

bool Contiguous(uint32_t m) { return m && std::has_single_bit((m >> std::countr_zero(m)) + 1); }

uint32_t Quad(const RGBQUAD& q) { return (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue; }

int NearestIndex(const std::vector<RGBQUAD>& colors, uint32_t v) {
  int best = 0;
  long best_d = -1;
  for (size_t i = 0; i < colors.size(); ++i) {
    const long dr = long((v >> 16) & 0xFF) - colors[i].rgbRed;
    const long dg = long((v >> 8) & 0xFF) - colors[i].rgbGreen;
    const long db = long(v & 0xFF) - colors[i].rgbBlue;
    const long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace dib_detail

size_t DibPitch(int width, int bpp) { return ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4; }

uint32_t DibFormat::Read(const uint8_t* row, int x) const {
  using namespace dib_detail;
  auto table = [&](unsigned i) -> uint32_t { return i < colors.size() ? Quad(colors[i]) : 0; };
  switch (bpp) {
    case 1:
      return table((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4:
      return table((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
    case 8:
      return table(row[x]);
    case 16: {
      const uint32_t v = row[x * 2] | (row[x * 2 + 1] << 8);
      return (Channel(v, masks[0]) << 16) | (Channel(v, masks[1]) << 8) | Channel(v, masks[2]);
    }
    case 24: {
      const uint8_t* p = row + x * 3;
      return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    case 32: {
      const uint32_t v = ReadLe32(row + x * 4);
      if (compression != BI_BITFIELDS) return v;
      return (Channel(v, masks[0]) << 16) | (Channel(v, masks[1]) << 8) | Channel(v, masks[2]);
    }
  }
  return 0;
}

void DibFormat::Write(uint8_t* row, int x, uint32_t v, NearestMemo* memo) const {
  using namespace dib_detail;
  auto nearest = [&] {
    if (!memo) return NearestIndex(colors, v);
    if (memo->index < 0 || memo->color != v) *memo = NearestMemo{v, NearestIndex(colors, v)};
    return memo->index;
  };
  switch (bpp) {
    case 1: {
      const int i = nearest() & 1;
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = static_cast<uint8_t>(i ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      break;
    }
    case 4: {
      const int i = nearest() & 15;
      uint8_t& b = row[x >> 1];
      b = static_cast<uint8_t>((x & 1) ? (b & 0xF0) | i : (b & 0x0F) | (i << 4));
      break;
    }
    case 8:
      row[x] = static_cast<uint8_t>(nearest());
      break;
    case 16: {
      const uint32_t p = Pack((v >> 16) & 0xFF, masks[0]) | Pack((v >> 8) & 0xFF, masks[1]) |
                         Pack(v & 0xFF, masks[2]);
      row[x * 2] = static_cast<uint8_t>(p);
      row[x * 2 + 1] = static_cast<uint8_t>(p >> 8);
      break;
    }
    case 24:
      row[x * 3] = static_cast<uint8_t>(v);
      row[x * 3 + 1] = static_cast<uint8_t>(v >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(v >> 16);
      break;
    case 32: {
      uint32_t p = v;
      if (compression == BI_BITFIELDS)
        p = Pack((v >> 16) & 0xFF, masks[0]) | Pack((v >> 8) & 0xFF, masks[1]) |
            Pack(v & 0xFF, masks[2]);
      std::memcpy(row + x * 4, &p, 4);
      break;
    }
  }
}

bool ParseDibHeader(const void* data, size_t available, UINT usage, DibFormat* out) {
  using namespace dib_detail;
  if (!data || available < 4 || usage != DIB_RGB_COLORS) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  const uint32_t size = ReadLe32(p);
  DibFormat f;
  DWORD clr_used = 0;
  if (size == sizeof(BITMAPCOREHEADER)) {
    if (available < size) return false;
    BITMAPCOREHEADER h;
    std::memcpy(&h, p, sizeof h);
    f.width = h.bcWidth;
    f.height = h.bcHeight;
    f.bpp = h.bcBitCount;
    if (h.bcPlanes != 1) return false;
  } else if (size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124) {
    if (available < size) return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, p, sizeof h);
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biPlanes != 1)
      return false;
    f.width = h.biWidth;
    f.top_down = h.biHeight < 0;
    f.height = f.top_down ? -h.biHeight : h.biHeight;
    f.bpp = h.biBitCount;
    f.compression = h.biCompression;
    clr_used = h.biClrUsed;
    f.image_bytes = h.biSizeImage;
  } else {
    return false;
  }
  if (f.width <= 0 || f.height <= 0) return false;
  switch (f.bpp) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return false;
  }
  size_t offset = size;
  if (f.compression == BI_BITFIELDS) {
    if (f.bpp != 16 && f.bpp != 32) return false;
    if (size == 40) {
      if (available < offset + 12) return false;
      for (int i = 0; i < 3; ++i) f.masks[i] = ReadLe32(p + offset + 4 * i);
      offset += 12;
    } else {
      for (int i = 0; i < 3; ++i) f.masks[i] = ReadLe32(p + 40 + 4 * i);
    }
    for (uint32_t m : f.masks)
      if (!Contiguous(m) || (f.bpp == 16 && m > 0xFFFF)) return false;
  } else if (f.compression == BI_RLE8) {
    if (f.bpp != 8 || f.top_down) return false;
  } else if (f.compression == BI_RLE4) {
    if (f.bpp != 4 || f.top_down) return false;
  } else if (f.compression != BI_RGB) {
    return false;
  } else if (f.bpp == 16) {
    f.masks[0] = 0x7C00;
    f.masks[1] = 0x03E0;
    f.masks[2] = 0x001F;
  }
  if (f.bpp <= 8) {
    const uint32_t max = 1u << f.bpp;
    uint32_t n = clr_used ? clr_used : max;
    if (n > max) n = max;
    const size_t entry = size == sizeof(BITMAPCOREHEADER) ? 3 : 4;
    if (available < offset || (available - offset) / entry < n) return false;
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* q = p + offset + i * entry;
      f.colors.push_back(RGBQUAD{q[0], q[1], q[2], 0});
    }
    offset += n * entry;
  } else if (clr_used && clr_used <= 256 && available != SIZE_MAX) {
    // Optional table after a true-colour header: skipped.
    if ((available - offset) / 4 < clr_used) return false;
    offset += clr_used * 4;
  }
  f.pitch = DibPitch(f.width, f.bpp);
  const uint64_t bytes = static_cast<uint64_t>(f.pitch) * static_cast<uint64_t>(f.height);
  const uint64_t pixels32 = static_cast<uint64_t>(f.width) * static_cast<uint64_t>(f.height) * 4;
  if (bytes > kMaxDibBytes || pixels32 > kMaxDibBytes) return false;
  if (f.compression == BI_RGB || f.compression == BI_BITFIELDS)
    f.image_bytes = static_cast<size_t>(bytes);
  f.header_bytes = offset;
  *out = std::move(f);
  return true;
}

bool DecodeRle(const DibFormat& f, const uint8_t* bits, size_t size, std::vector<uint32_t>* out) {
  out->assign(static_cast<size_t>(f.width) * f.height, 0);
  auto color = [&](unsigned i) -> uint32_t {
    return i < f.colors.size() ? dib_detail::Quad(f.colors[i]) : 0;
  };
  const bool four = f.compression == BI_RLE4;
  // Positions are wide so that no count of runs can carry them past the
  // row. Pixels of a run beyond the row's end are dropped (files pad odd
  // widths that way) without visiting each; a delta that leaves the bitmap
  // ends it there, the rest keeping its initial value.
  int64_t x = 0, y = 0;  // y counts rows from the bottom
  size_t i = 0;
  // The pixels of a run of `count` from x that fall inside the row.
  auto inside = [&](int count) -> int {
    return x >= f.width ? 0 : static_cast<int>(std::min<int64_t>(count, f.width - x));
  };
  auto row = [&]() { return out->data() + static_cast<size_t>(f.height - 1 - y) * f.width; };
  while (i + 1 < size && y < f.height) {
    const uint8_t n = bits[i], v = bits[i + 1];
    i += 2;
    if (n) {
      const int count = inside(n);
      uint32_t* pixels = count ? row() + x : nullptr;
      for (int k = 0; k < count; ++k) pixels[k] = color(four ? ((k & 1) ? v & 15 : v >> 4) : v);
      x += n;
      continue;
    }
    if (v == 0) {
      x = 0;
      ++y;
    } else if (v == 1) {
      return true;
    } else if (v == 2) {
      if (i + 1 >= size) return false;
      x += bits[i];
      y += bits[i + 1];
      i += 2;
      if (x > f.width || y > f.height) return true;
    } else {
      const size_t bytes = four ? (v + 1) / 2 : v;
      if (i + bytes > size) return false;
      const int count = inside(v);
      uint32_t* pixels = count ? row() + x : nullptr;
      for (int k = 0; k < count; ++k)
        pixels[k] =
            color(four ? ((k & 1) ? bits[i + k / 2] & 15 : bits[i + k / 2] >> 4) : bits[i + k]);
      x += v;
      i += (bytes + 1) & ~size_t{1};
    }
  }
  return true;
}

}  // namespace plat::gdi
