// The one raster type of the JBIG2 decoder: a bilevel image held as rows of
// bits, most significant bit first, 1 = black, each row padded to whole
// 32-bit words.
#ifndef PDF_CODECS_CKL_JBIG2IMAGE_H_
#define PDF_CODECS_CKL_JBIG2IMAGE_H_

#include "base/kl_types.h"
#include "pdf/codecs/kl_jbig2.h"

// The combination operators, numbered as in T.88's combination operator
// fields. For destination d and source s: d|s, d&s, d^s, ~(d^s), s.
enum KL_JBig2ComposeOp : KL_INT32 {
  KL_JBIG2_COMPOSE_OR = 0,
  KL_JBIG2_COMPOSE_AND = 1,
  KL_JBIG2_COMPOSE_XOR = 2,
  KL_JBIG2_COMPOSE_XNOR = 3,
  KL_JBIG2_COMPOSE_REPLACE = 4,
};

// An image may have no buffer: when a side is not positive or the buffer
// would reach 100 MiB. Such an image is empty: reads give 0, writes do
// nothing. Bits of a row beyond the width are padding: operations that work
// on whole bytes or words may set them, and nothing reads them as pixels.
class CKL_JBig2Image {
 public:
  // Buffers stay below this many bytes.
  static constexpr KL_INT32 kMaxBufferBytes = 0x6400000;

  explicit CKL_JBig2Image(IKL_JBig2Allocator* allocator) : allocator_(allocator) {}
  ~CKL_JBig2Image() { FreeData(); }
  CKL_JBig2Image(const CKL_JBig2Image&) = delete;
  CKL_JBig2Image& operator=(const CKL_JBig2Image&) = delete;

  // Returns an owned image of the given size (Create below), or null when
  // the record or a buffer within the size limit cannot be allocated. An
  // image over the limit is returned without a buffer.
  static KL_JBig2Ptr<CKL_JBig2Image> CreateNew(IKL_JBig2Allocator* allocator, KL_INT32 width,
                                               KL_INT32 height);

  // Bytes per row for a width: the row padded to whole 32-bit words; 0 for
  // a width that is not positive.
  static KL_INT32 StrideFor(KL_INT32 width);
  // Whether an image of this size gets a buffer: both sides positive and
  // stride x height below kMaxBufferBytes.
  static bool HasBufferFor(KL_INT32 width, KL_INT32 height);

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }
  KL_INT32 GetWidth() const { return width_; }
  KL_INT32 GetHeight() const { return height_; }
  KL_INT32 GetStride() const { return stride_; }
  // Borrowed: valid until the image is freed, expanded or re-created; null
  // when the image has no buffer.
  KL_BYTE* GetData() const { return data_; }
  bool OwnsData() const { return owns_data_; }

  // Sets the size and allocates an uninitialised buffer under the size
  // rule, replacing any earlier buffer. False only when a buffer within the
  // limit could not be allocated (the image is then without buffer).
  [[nodiscard]] bool Create(KL_INT32 width, KL_INT32 height);
  // Makes the image a view of a caller's buffer of stride x height bytes,
  // which must outlive it; the image never frees it.
  void Wrap(KL_INT32 width, KL_INT32 height, KL_INT32 stride, KL_BYTE* buffer);
  // Deep copy of the source (size, stride and bytes). False when the buffer
  // cannot be allocated.
  [[nodiscard]] bool Copy(const CKL_JBig2Image& source);
  // Frees an owned buffer; the image is then without buffer.
  void FreeData();
  // Hands an owned buffer to the caller, who frees it with the allocator's
  // Free; the image keeps its size but no longer owns or shows the buffer.
  KL_BYTE* DetachData();

  KL_INT32 GetPixel(KL_INT32 x, KL_INT32 y) const {
    if (!data_ || x < 0 || x >= width_ || y < 0 || y >= height_) return 0;
    return (data_[static_cast<size_t>(y) * stride_ + (x >> 3)] >> (7 - (x & 7))) & 1;
  }
  // Returns 1 when written, 0 when the position is outside or there is no
  // buffer.
  KL_INT32 SetPixel(KL_INT32 x, KL_INT32 y, KL_INT32 value);

  // Copies all stride bytes of row src onto row dst; a src outside the image
  // clears row dst instead. A dst outside the image does nothing.
  void CopyLine(KL_INT32 dst, KL_INT32 src);
  // Every byte (padding included) to 0xFF for a nonzero value, else 0.
  void Fill(KL_INT32 value);

  // Combines this image into dst with its top-left pixel at (x, y), clipped
  // to dst. Returns 1 when something was combined; 0 when either image has
  // no buffer, x or y lies outside -0x100000..0x100000, or nothing
  // overlaps.
  KL_INT32 ComposeTo(CKL_JBig2Image* dst, KL_INT32 x, KL_INT32 y, KL_JBig2ComposeOp op) const;
  // The same with this image as the destination.
  KL_INT32 ComposeFrom(KL_INT32 x, KL_INT32 y, const CKL_JBig2Image* src, KL_JBig2ComposeOp op);

  // Returns an owned width x height image holding the rectangle whose
  // top-left pixel is (x, y); pixels outside this image read as 0 (all of
  // them when it has no buffer). Null when width or height is 0 or memory
  // runs out. The new image's padding bits are 0.
  KL_JBig2Ptr<CKL_JBig2Image> SubImage(KL_INT32 x, KL_INT32 y, KL_INT32 width,
                                       KL_INT32 height) const;

  // Grows an owned buffer to new_height rows, the new rows (padding
  // included) set to all ones for a nonzero fill value, else zeros. True
  // when done or when there is nothing to do (no buffer, or new_height not
  // above the height). False, with the image unchanged, when the buffer
  // would break the size limit, the image does not own its buffer, or the
  // reallocation fails.
  [[nodiscard]] bool Expand(KL_INT32 new_height, KL_INT32 fill_value);

 private:
  IKL_JBig2Allocator* allocator_;
  KL_INT32 width_ = 0;
  KL_INT32 height_ = 0;
  KL_INT32 stride_ = 0;
  KL_BYTE* data_ = nullptr;
  bool owns_data_ = false;
};

#endif  // PDF_CODECS_CKL_JBIG2IMAGE_H_
