#include "pdf/codecs/ckl_jbig2image.h"

#include <algorithm>
#include <cstring>

namespace jbig2_image_detail {

// Row words are big-endian so that bit 31 is the leftmost pixel. A row whose
// stride is not a whole number of words (a caller's buffer) is read and
// written only within its stride; bytes outside read as 0.
inline KL_UINT32 LoadWord(const KL_BYTE* row, KL_INT32 stride, KL_INT64 word) {
  KL_INT64 byte = word * 4;
  if (byte < 0 || byte >= stride) return 0;
  const KL_BYTE* p = row + byte;
  if (byte + 4 <= stride) {
    return (static_cast<KL_UINT32>(p[0]) << 24) | (static_cast<KL_UINT32>(p[1]) << 16) |
           (static_cast<KL_UINT32>(p[2]) << 8) | p[3];
  }
  KL_UINT32 value = 0;
  for (KL_INT64 i = 0; i < 4; ++i) value = (value << 8) | (byte + i < stride ? p[i] : 0);
  return value;
}

inline void StoreWord(KL_BYTE* row, KL_INT32 stride, KL_INT64 word, KL_UINT32 value) {
  KL_INT64 byte = word * 4;
  for (KL_INT64 i = 0; i < 4 && byte + i < stride; ++i) {
    row[byte + i] = static_cast<KL_BYTE>(value >> (24 - 8 * i));
  }
}

// The 32 bits of a row starting at bit position q, which may be negative.
inline KL_UINT32 LoadBits(const KL_BYTE* row, KL_INT32 stride, KL_INT64 q) {
  KL_INT64 word = q >> 5;
  int offset = static_cast<int>(q & 31);
  KL_UINT32 high = LoadWord(row, stride, word);
  if (offset == 0) return high;
  return (high << offset) | (LoadWord(row, stride, word + 1) >> (32 - offset));
}

// The top n bits set, for n in 0..32.
inline KL_UINT32 LeadingMask(KL_INT64 n) {
  if (n <= 0) return 0;
  if (n >= 32) return 0xFFFFFFFFu;
  return ~(0xFFFFFFFFu >> n);
}

inline KL_UINT32 Combine(KL_UINT32 d, KL_UINT32 s, KL_JBig2ComposeOp op) {
  switch (op) {
    case KL_JBIG2_COMPOSE_OR:
      return d | s;
    case KL_JBIG2_COMPOSE_AND:
      return d & s;
    case KL_JBIG2_COMPOSE_XOR:
      return d ^ s;
    case KL_JBIG2_COMPOSE_XNOR:
      return ~(d ^ s);
    case KL_JBIG2_COMPOSE_REPLACE:
      return s;
  }
  return d;
}

constexpr KL_INT32 kComposeRange = 0x100000;

}  // namespace jbig2_image_detail

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2Image::CreateNew(IKL_JBig2Allocator* allocator, KL_INT32 width,
                                                      KL_INT32 height) {
  auto image = KL_JBig2MakePtr<CKL_JBig2Image>(allocator);
  if (!image || !image->Create(width, height)) return nullptr;
  return image;
}

KL_INT32 CKL_JBig2Image::StrideFor(KL_INT32 width) {
  if (width <= 0) return 0;
  return static_cast<KL_INT32>(((static_cast<KL_INT64>(width) + 31) >> 3) & ~KL_INT64{3});
}

bool CKL_JBig2Image::HasBufferFor(KL_INT32 width, KL_INT32 height) {
  if (width <= 0 || height <= 0) return false;
  return height < kMaxBufferBytes / StrideFor(width);
}

bool CKL_JBig2Image::Create(KL_INT32 width, KL_INT32 height) {
  FreeData();
  width_ = width;
  height_ = height;
  stride_ = StrideFor(width);
  owns_data_ = width > 0 && height > 0;
  if (!HasBufferFor(width, height)) return true;
  data_ = static_cast<KL_BYTE*>(allocator_->Alloc(static_cast<size_t>(stride_) * height));
  return data_ != nullptr;
}

void CKL_JBig2Image::Wrap(KL_INT32 width, KL_INT32 height, KL_INT32 stride, KL_BYTE* buffer) {
  FreeData();
  width_ = width;
  height_ = height;
  stride_ = stride;
  data_ = buffer;
  owns_data_ = false;
}

bool CKL_JBig2Image::Copy(const CKL_JBig2Image& source) {
  FreeData();
  width_ = source.width_;
  height_ = source.height_;
  stride_ = source.stride_;
  owns_data_ = true;
  if (!source.data_) return true;
  size_t size = static_cast<size_t>(stride_) * height_;
  data_ = static_cast<KL_BYTE*>(allocator_->Alloc(size));
  if (!data_) return false;
  memcpy(data_, source.data_, size);
  return true;
}

void CKL_JBig2Image::FreeData() {
  if (owns_data_ && data_) allocator_->Free(data_);
  data_ = nullptr;
}

KL_BYTE* CKL_JBig2Image::DetachData() {
  KL_BYTE* data = owns_data_ ? data_ : nullptr;
  data_ = nullptr;
  owns_data_ = false;
  return data;
}

KL_INT32 CKL_JBig2Image::SetPixel(KL_INT32 x, KL_INT32 y, KL_INT32 value) {
  if (!data_ || x < 0 || x >= width_ || y < 0 || y >= height_) return 0;
  KL_BYTE& byte = data_[static_cast<size_t>(y) * stride_ + (x >> 3)];
  KL_BYTE bit = static_cast<KL_BYTE>(0x80 >> (x & 7));
  byte = value ? (byte | bit) : (byte & ~bit);
  return 1;
}

void CKL_JBig2Image::CopyLine(KL_INT32 dst, KL_INT32 src) {
  if (!data_ || dst < 0 || dst >= height_) return;
  KL_BYTE* dst_row = data_ + static_cast<size_t>(dst) * stride_;
  if (src < 0 || src >= height_) {
    memset(dst_row, 0, stride_);
    return;
  }
  memmove(dst_row, data_ + static_cast<size_t>(src) * stride_, stride_);
}

void CKL_JBig2Image::Fill(KL_INT32 value) {
  if (!data_) return;
  memset(data_, value ? 0xFF : 0, static_cast<size_t>(stride_) * height_);
}

KL_INT32 CKL_JBig2Image::ComposeTo(CKL_JBig2Image* dst, KL_INT32 x, KL_INT32 y,
                                   KL_JBig2ComposeOp op) const {
  using namespace jbig2_image_detail;
  if (!data_ || !dst || !dst->data_) return 0;
  if (x < -kComposeRange || x > kComposeRange || y < -kComposeRange || y > kComposeRange) {
    return 0;
  }
  // The overlap in destination coordinates; source pixel (i, j) lands on
  // (x + i, y + j).
  KL_INT64 x0 = std::max<KL_INT64>(x, 0);
  KL_INT64 x1 = std::min<KL_INT64>(static_cast<KL_INT64>(x) + width_, dst->width_);
  KL_INT64 y0 = std::max<KL_INT64>(y, 0);
  KL_INT64 y1 = std::min<KL_INT64>(static_cast<KL_INT64>(y) + height_, dst->height_);
  if (x0 >= x1 || y0 >= y1) return 0;

  KL_INT64 first_word = x0 >> 5;
  KL_INT64 last_word = (x1 - 1) >> 5;
  for (KL_INT64 row = y0; row < y1; ++row) {
    const KL_BYTE* src_row = data_ + (row - y) * stride_;
    KL_BYTE* dst_row = dst->data_ + row * dst->stride_;
    for (KL_INT64 word = first_word; word <= last_word; ++word) {
      KL_INT64 first_bit = word * 32;
      KL_UINT32 mask = LeadingMask(x1 - first_bit) & ~LeadingMask(x0 - first_bit);
      KL_UINT32 s = LoadBits(src_row, stride_, first_bit - x);
      KL_UINT32 d = LoadWord(dst_row, dst->stride_, word);
      KL_UINT32 result = (d & ~mask) | (Combine(d, s, op) & mask);
      if (result != d) StoreWord(dst_row, dst->stride_, word, result);
    }
  }
  return 1;
}

KL_INT32 CKL_JBig2Image::ComposeFrom(KL_INT32 x, KL_INT32 y, const CKL_JBig2Image* src,
                                     KL_JBig2ComposeOp op) {
  if (!data_ || !src) return 0;
  return src->ComposeTo(this, x, y, op);
}

KL_JBig2Ptr<CKL_JBig2Image> CKL_JBig2Image::SubImage(KL_INT32 x, KL_INT32 y, KL_INT32 width,
                                                     KL_INT32 height) const {
  using namespace jbig2_image_detail;
  if (width == 0 || height == 0) return nullptr;
  KL_JBig2Ptr<CKL_JBig2Image> image = CreateNew(allocator_, width, height);
  if (!image || !image->data_) return image;
  image->Fill(0);
  if (!data_) return image;
  KL_INT32 words = image->stride_ / 4;
  for (KL_INT32 j = 0; j < height; ++j) {
    KL_INT64 src_y = static_cast<KL_INT64>(y) + j;
    if (src_y < 0 || src_y >= height_) continue;
    const KL_BYTE* src_row = data_ + src_y * stride_;
    KL_BYTE* dst_row = image->data_ + static_cast<size_t>(j) * image->stride_;
    for (KL_INT32 k = 0; k < words; ++k) {
      KL_INT64 src_x = static_cast<KL_INT64>(x) + 32 * k;
      // Source padding and columns left of 0 must not leak into the symbol.
      KL_UINT32 mask =
          LeadingMask(std::min<KL_INT64>(width_ - src_x, width - 32 * k)) & ~LeadingMask(-src_x);
      StoreWord(dst_row, image->stride_, k, LoadBits(src_row, stride_, src_x) & mask);
    }
  }
  return image;
}

bool CKL_JBig2Image::Expand(KL_INT32 new_height, KL_INT32 fill_value) {
  if (!data_ || new_height <= height_) return true;
  if (!owns_data_ || !HasBufferFor(width_, new_height)) return false;
  size_t old_size = static_cast<size_t>(stride_) * height_;
  size_t new_size = static_cast<size_t>(stride_) * new_height;
  void* grown = allocator_->Realloc(data_, new_size);
  if (!grown) return false;
  data_ = static_cast<KL_BYTE*>(grown);
  memset(data_ + old_size, fill_value ? 0xFF : 0, new_size - old_size);
  height_ = new_height;
  return true;
}
