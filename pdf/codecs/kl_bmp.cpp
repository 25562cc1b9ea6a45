#include "pdf/codecs/kl_bmp_imp.h"

#include <bit>
#include <cstring>
#include <new>

namespace bmp_detail {

constexpr char kNotBmp[] = "Not A Bmp Image";
constexpr char kUnsupported[] = "Unsupported Bmp File";
constexpr char kCorrupt[] = "The Bmp File Is Corrupt";
constexpr char kBitfieldCorrupt[] = "The Bitfield Bmp File Is Corrupt";
constexpr char kOutOfMemory[] = "Out Of Memory";
constexpr char kBadOffset[] = "The Bmp File Is Corrupt, Unexpected Stream Offset";
constexpr char kUncontrolled[] = "Any Uncontrol Error";
constexpr char kCorruptOrUnsupported[] = "The Bmp File Is Corrupt Or Not Supported";

// The bitmap limits of the graphics engine: rows of at most 0x7fffffe0 bits
// and at most 0x40000000 bytes of pixels.
constexpr KL_UINT64 kMaxRowBytes = 0x7fffffe0 / 8;
constexpr KL_UINT64 kMaxImageBytes = 0x40000000;

using kl_progressive::Commit;
using kl_progressive::Fail;
using kl_progressive::NeedInput;

KL_UINT64 RowBytes(KL_UINT64 bits_per_pixel, KL_UINT64 width) {
  return (bits_per_pixel * width + 31) / 32 * 4;
}

KL_INT32 ReadFileAndInfoHeader(KL_BmpDecoder* d) {
  const KL_BYTE* file = d->input.Take(14);
  if (!file) return NeedInput(d, 0);
  d->type = KL_CodecRead16(file);
  d->file_size = KL_CodecRead32(file + 2);
  d->data_offset = KL_CodecRead32(file + 10);
  if (d->type != 0x4D42) Fail(d, kNotBmp);
  const KL_BYTE* size_bytes = d->input.Take(4);
  if (!size_bytes) return NeedInput(d, 0);
  d->info_size = KL_CodecRead32(size_bytes);
  d->input.taken -= 4;  // the header below starts with its size
  if (d->info_size == 12) {
    const KL_BYTE* h = d->input.Take(12);
    if (!h) return NeedInput(d, 0);
    d->core_header = true;
    d->width = KL_CodecRead16(h + 4);
    d->height = KL_CodecRead16(h + 6);
    d->bit_count = KL_CodecRead16(h + 10);
    d->compression = 0;
    d->top_down = false;
  } else if (d->info_size >= 40) {
    const KL_BYTE* h = d->input.Take(d->info_size);
    if (!h) return NeedInput(d, 0);
    KL_INT64 height = static_cast<KL_INT32>(KL_CodecRead32(h + 8));
    d->width = static_cast<KL_INT32>(KL_CodecRead32(h + 4));
    d->bit_count = KL_CodecRead16(h + 14);
    d->compression = KL_CodecRead32(h + 16);
    d->x_pixels_per_meter = static_cast<KL_INT32>(KL_CodecRead32(h + 24));
    d->y_pixels_per_meter = static_cast<KL_INT32>(KL_CodecRead32(h + 28));
    d->colors_used = KL_CodecRead32(h + 32);
    if (d->info_size > 40 &&
        (d->compression != 0 || KL_CodecRead16(h + 12) != 1 || d->colors_used != 0)) {
      Fail(d, kUnsupported);
    }
    d->top_down = height < 0;
    if (height < 0) height = -height;
    // The negation of the most negative height does not fit.
    if (height > 0x7fffffff) Fail(d, kCorrupt);
    d->height = static_cast<KL_INT32>(height);
  } else {
    Fail(d, kUnsupported);
  }
  return 1;
}

void CheckAndSizeHeader(KL_BmpDecoder* d) {
  const KL_UINT16 bits = d->bit_count;
  if ((bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24) &&
      d->colors_used > (1u << bits)) {
    Fail(d, kCorrupt);
  }
  if ((bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
      d->width <= 0 || d->compression > 3) {
    Fail(d, kCorrupt);
  }
  const KL_UINT64 src_row = RowBytes(bits, static_cast<KL_UINT64>(d->width));
  KL_UINT64 out_row = src_row;
  if (bits <= 8) {
    out_row = RowBytes(8, static_cast<KL_UINT64>(d->width));
    d->components = 1;
  } else if (bits <= 24) {
    out_row = RowBytes(24, static_cast<KL_UINT64>(d->width));
    d->components = 3;
  } else {
    d->components = 4;
  }
  // Sizes from the file are refused beyond what a bitmap can hold, before
  // any of them reaches an allocation.
  if (src_row > kMaxRowBytes || out_row > kMaxRowBytes ||
      out_row * static_cast<KL_UINT64>(d->height) > kMaxImageBytes) {
    Fail(d, kCorrupt);
  }
  d->src_row_bytes = static_cast<KL_UINT32>(src_row);
  d->out_row_bytes = static_cast<KL_UINT32>(out_row);
  d->line.reset(static_cast<KL_BYTE*>(KL_Alloc(d->out_row_bytes)));
  if (!d->line) Fail(d, kOutOfMemory);
  std::memset(d->line.get(), 0, d->out_row_bytes);
}

KL_INT32 ReadMasksOrPalette(KL_BmpDecoder* d) {
  KL_UINT64 data_start = 14 + static_cast<KL_UINT64>(d->info_size);
  if (d->compression == 3) {
    if (d->bit_count != 16 && d->bit_count != 32) Fail(d, kCorrupt);
    const KL_BYTE* m = d->input.Take(12);
    if (!m) return NeedInput(d, 0);
    d->red_mask = KL_CodecRead32(m);
    d->green_mask = KL_CodecRead32(m + 4);
    d->blue_mask = KL_CodecRead32(m + 8);
    if ((d->red_mask & d->green_mask) || (d->red_mask & d->blue_mask) ||
        (d->green_mask & d->blue_mask)) {
      Fail(d, kBitfieldCorrupt);
    }
    // The 16-bit conversion scales fields of up to 8 bits to a byte; a wider
    // field has no byte form and would need a negative shift.
    if (d->bit_count == 16 &&
        (std::popcount(d->red_mask & 0xFFFF) > 8 || std::popcount(d->green_mask & 0xFFFF) > 8 ||
         std::popcount(d->blue_mask & 0xFFFF) > 8)) {
      Fail(d, kBitfieldCorrupt);
    }
    data_start += 12;
  } else if (d->bit_count == 16) {
    d->red_mask = 0x7C00;
    d->green_mask = 0x03E0;
    d->blue_mask = 0x001F;
  } else if (d->bit_count < 16) {
    const KL_UINT32 count = d->colors_used ? d->colors_used : (1u << d->bit_count);
    const KL_UINT32 entry_size = d->core_header ? 3 : 4;
    const KL_BYTE* p = d->input.Take(static_cast<KL_UINT64>(count) * entry_size);
    if (!p) return NeedInput(d, 0);
    d->palette.reset(KL_AllocN<KL_UINT32>(count));
    if (!d->palette) Fail(d, kOutOfMemory);
    for (KL_UINT32 i = 0; i < count; ++i, p += entry_size) {
      d->palette.get()[i] = entry_size == 4 ? KL_CodecRead32(p) : (p[0] | p[1] << 8 | p[2] << 16);
    }
    d->palette_count = static_cast<KL_INT32>(count);
    data_start += static_cast<KL_UINT64>(count) * entry_size;
  }
  if (d->data_offset < data_start) {
    d->data_offset = data_start > 0xffffffffu ? 0xffffffffu : static_cast<KL_UINT32>(data_start);
  }
  Commit(d, 3);
  return 1;
}

void DeliverRow(KL_BmpDecoder* d) {
  const KL_INT32 row = d->top_down ? d->rows_done : d->height - 1 - d->rows_done;
  ++d->rows_done;
  if (d->row_ready) d->row_ready(d, row, d->line.get());
}

// A right shift by a negative count is a left shift: fields narrower than
// the byte they fill (masks such as 0x000F/0x00F0/0x0F00) scale up instead
// of shifting by a negative count.
KL_UINT32 ShiftRight(KL_UINT32 value, int count) {
  return count >= 0 ? value >> count : value << -count;
}

void ConvertRow(KL_BmpDecoder* d, const KL_BYTE* src) {
  KL_BYTE* out = d->line.get();
  const KL_INT32 width = d->width;
  switch (d->bit_count) {
    case 1:
      for (KL_INT32 x = 0; x < width; ++x) out[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
      break;
    case 4:
      for (KL_INT32 x = 0; x < width; ++x) out[x] = (x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4;
      break;
    case 16: {
      const int b = std::popcount(d->blue_mask & 0xFFFF);
      const int g = std::popcount(d->green_mask & 0xFFFF);
      const int r = std::popcount(d->red_mask & 0xFFFF);
      for (KL_INT32 x = 0; x < width; ++x) {
        const KL_UINT32 v = KL_CodecRead16(src + 2 * x);
        out[3 * x] = static_cast<KL_BYTE>(ShiftRight(v & d->blue_mask, b - 8));
        out[3 * x + 1] = static_cast<KL_BYTE>(ShiftRight(v & d->green_mask, b + g - 8));
        out[3 * x + 2] = static_cast<KL_BYTE>(ShiftRight(v & d->red_mask, b + g + r - 8));
      }
      break;
    }
    default:
      std::memcpy(out, src, d->src_row_bytes);
      break;
  }
}

KL_INT32 LoadUncompressed(KL_BmpDecoder* d) {
  while (d->rows_done < d->height) {
    const KL_BYTE* src = d->input.Take(d->src_row_bytes);
    if (!src) return 2;
    d->input.Commit();
    ConvertRow(d, src);
    DeliverRow(d);
  }
  d->state = 0;
  return 1;
}

void ClearLine(KL_BmpDecoder* d) { std::memset(d->line.get(), 0, d->out_row_bytes); }

// Run-length data, 8 bits (rle4 false) or 4 bits per pixel. Input is
// committed at row ends and after deltas; a row cut short by missing input
// is decoded again from there.
KL_INT32 LoadRunLength(KL_BmpDecoder* d, bool rle4) {
  const KL_INT64 out_row = d->out_row_bytes;
  const KL_INT64 src_row = d->src_row_bytes;
  KL_INT64 pos = d->line_pos;
  KL_BYTE* line = d->line.get();
  for (;;) {
    const KL_UINT32 code_start = d->input.taken;
    const KL_BYTE* code = d->input.Take(2);
    if (!code) return NeedInput(d, code_start);
    KL_INT64 n = code[0];
    if (n > 0) {
      if (!rle4) {
        if (n > src_row - pos) Fail(d, kCorrupt);
        std::memset(line + pos, code[1], static_cast<size_t>(n));
      } else {
        if (n > out_row - pos) {
          if ((n + 1) / 2 + pos / 2 > src_row) Fail(d, kCorrupt);
          n = out_row - pos - 1;
          if (n < 0) n = 0;
        }
        for (KL_INT64 i = 0; i < n; ++i) line[pos + i] = (i & 1) ? code[1] & 0x0F : code[1] >> 4;
      }
      pos += n;
      continue;
    }
    switch (code[1]) {
      case 0:  // end of line
        if (d->rows_done >= d->height) {
          d->state = 0;
          Fail(d, kCorrupt);
        }
        DeliverRow(d);
        ClearLine(d);
        pos = 0;
        d->line_pos = 0;
        d->input.Commit();
        break;
      case 1:  // end of bitmap
        if (d->rows_done < d->height) DeliverRow(d);
        d->input.Commit();
        d->state = 0;
        return 1;
      case 2: {  // delta
        const KL_BYTE* delta = d->input.Take(2);
        if (!delta) return NeedInput(d, code_start);
        pos += delta[0];
        const KL_INT64 dy = delta[1];
        if (pos >= out_row || d->rows_done + dy >= d->height) Fail(d, kCorruptOrUnsupported);
        if (dy > 0) {
          DeliverRow(d);
          ClearLine(d);
          for (KL_INT64 i = 1; i < dy; ++i) DeliverRow(d);
        }
        d->line_pos = static_cast<KL_UINT32>(pos);
        d->input.Commit();
        break;
      }
      default: {  // absolute run
        n = code[1];
        const KL_INT64 bytes = rle4 ? (n + 1) / 2 : n;
        const KL_BYTE* data = d->input.Take(static_cast<KL_UINT64>((bytes + 1) & ~KL_INT64{1}));
        if (!data) return NeedInput(d, code_start);
        if (!rle4) {
          if (n > src_row - pos) Fail(d, kCorrupt);
          std::memcpy(line + pos, data, static_cast<size_t>(n));
        } else {
          KL_INT64 pixels = n;
          if (n >= out_row - pos) {
            if ((n + 1) / 2 + pos / 2 > src_row) Fail(d, kCorrupt);
            pixels = out_row - pos - 1;
            if (pixels < 0) pixels = 0;
          }
          for (KL_INT64 i = 0; i < pixels; ++i) {
            line[pos + i] = (i & 1) ? data[i >> 1] & 0x0F : data[i >> 1] >> 4;
          }
          n = pixels;
        }
        pos += n;
        break;
      }
    }
  }
}

}  // namespace bmp_detail

KL_BmpDecoder* KL_BmpCreate() { return new (std::nothrow) KL_BmpDecoder; }

KL_INT32 KL_BmpReadHeader(KL_BmpDecoder* d) {
  using namespace bmp_detail;
  if (d->state == 1) {
    const KL_INT32 result = ReadFileAndInfoHeader(d);
    if (result != 1) return result;
    CheckAndSizeHeader(d);
    Commit(d, 2);
  }
  if (d->state == 2) return ReadMasksOrPalette(d);
  return 1;
}

KL_INT32 KL_BmpLoadImage(KL_BmpDecoder* d) {
  using namespace bmp_detail;
  if (d->state == 3) {
    d->input.Drop();
    if (!d->reposition || !d->reposition(d, d->data_offset)) {
      d->state = 0;
      Fail(d, kBadOffset);
    }
    d->rows_done = 0;
    d->line_pos = 0;
    Commit(d, 4);
  }
  if (d->state == 4) {
    switch (d->compression) {
      case 0:
      case 3:
        return LoadUncompressed(d);
      case 1:
        return LoadRunLength(d, false);
      case 2:
        return LoadRunLength(d, true);
    }
  }
  Fail(d, kUncontrolled);
}

void KL_BmpInput(KL_BmpDecoder* d, const KL_BYTE* data, KL_UINT32 size) {
  d->input.Install(data, size);
}

KL_UINT32 KL_BmpGetAvailInput(KL_BmpDecoder* d, const KL_BYTE** start) {
  return d->input.Avail(start);
}
