// The decoded images of one page, kept between renderings so that redrawing
// (scrolling, zooming, thumbnails, printing) decodes no image stream again.
// Made for a page at binding when asked for and destroyed through the render
// module by the page. The image loader fills its entries; the image drawer
// reads their sizes and drops big ones.
#ifndef PDF_PAGE_RENDER_CPDF_PAGERENDERCACHE_H_
#define PDF_PAGE_RENDER_CPDF_PAGERENDERCACHE_H_

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CKL_Bitmap;
class CKL_DIBSource;
class CPDF_Page;

// One image stream's decoded image: a bitmap copy, or for images of more
// than kKeepSourceSize bytes (and for images drawn from stretched copies)
// the image source itself, and its mask: a copy, or for masks of more than
// kKeepMaskSize bytes the mask source itself; and stretched copies of both
// at the sizes they were drawn at (AddScaled).
class CPDF_ImageCacheEntry {
 public:
  // Sources above this many bytes (pitch x height) are kept as sources.
  static constexpr KL_UINT64 kKeepSourceSize = 59999999;
  // A mask is only ever shrunk or stretched into the drawn image, a row at a
  // time: copying a big one costs more than decoding its rows again on a
  // redraw, and would double its memory while the copy is made.
  static constexpr KL_UINT64 kKeepMaskSize = 0x300000;

  // Borrowed: document and stream outlive the entry.
  CPDF_ImageCacheEntry(CPDF_Document* document, const CPDF_Stream* stream);
  ~CPDF_ImageCacheEntry();
  CPDF_ImageCacheEntry(const CPDF_ImageCacheEntry&) = delete;
  CPDF_ImageCacheEntry& operator=(const CPDF_ImageCacheEntry&) = delete;

  // Decodes on first use (a failed load leaves the entry empty, so the next
  // request tries again). Borrowed outputs, valid until the entry is reset
  // or cleared, or until a later call decodes again; *bitmap null on
  // failure, *mask null without mask, *matte the soft mask's Matte colour or
  // 0xFFFFFFFF. True when this call decoded.
  // drawn_width x drawn_height is the size in device pixels the image is
  // drawn at, or 0 x 0 for its own size: a decoder that can (DCT) decodes
  // at a fraction of the image size no smaller than that. An image decoded
  // smaller than a later request needs is decoded again.
  // scaled_copies: the caller draws the image from stretched copies (see
  // AddScaled) when it is drawn smaller than it is and StretchesExactly
  // holds; such an image is then kept as its source, whose rows stream into
  // the stretch, rather than copied whole first.
  bool GetCachedBitmap(const CKL_DIBSource** bitmap, const CKL_DIBSource** mask, KL_UINT32* matte,
                       const CPDF_Dictionary* resources, bool std_cs, KL_INT32 group_family,
                       bool load_mask, KL_INT32 drawn_width = 0, KL_INT32 drawn_height = 0,
                       bool scaled_copies = false);
  // Replaces the image by a copy of bitmap (none when null); the mask stays.
  void Reset(const CKL_DIBSource* bitmap);
  // Drops the row cache of a kept image source.
  void ClearImageData();

  // Whether stretching source and then drawing the stretched copy pixel for
  // pixel gives the pixels of stretching source at once: the copy's rows
  // must reach the device as the stretch's would (no alpha premultiplied
  // twice, no 1-bit palette spread into a ramp).
  static bool StretchesExactly(const CKL_DIBSource* source);

  // The most scaled copies an entry keeps; asking for more drops the one
  // asked for least recently.
  static constexpr size_t kMaxScaled = 4;
  // Borrowed: the image (mask false) or mask (true) as stretched to width x
  // height device pixels (negative sizes mirror) with the stretch flags, when
  // one was kept by AddScaled; null otherwise. Valid until the entry decodes
  // again, is reset or cleared, or kMaxScaled other copies were added.
  const CKL_Bitmap* FindScaled(bool mask, KL_INT32 width, KL_INT32 height, KL_INT32 flags);
  // Keeps bitmap as that stretched copy (made by the caller from this
  // entry's image or mask) and returns it borrowed as FindScaled; null, with
  // nothing kept, for a null bitmap.
  const CKL_Bitmap* AddScaled(bool mask, KL_INT32 width, KL_INT32 height, KL_INT32 flags,
                              std::unique_ptr<CKL_Bitmap> bitmap);
  KL_UINT32 GetSize() const { return size_; }
  bool HasImage() const { return image_ != nullptr; }

 private:
  void CalcSize();

  struct Scaled {
    bool mask;
    KL_INT32 width;
    KL_INT32 height;
    KL_INT32 flags;
    std::unique_ptr<CKL_Bitmap> bitmap;
  };

  CPDF_Document* document_;
  const CPDF_Stream* stream_;
  std::unique_ptr<CKL_DIBSource> image_;
  std::unique_ptr<CKL_DIBSource> mask_;
  KL_UINT32 matte_ = 0xFFFFFFFF;
  KL_UINT32 size_ = 0;
  // The image is the CPDF_DIBSource itself, not a copy.
  bool kept_source_ = false;
  // Likewise the mask.
  bool kept_mask_ = false;
  // The image's own size, when it was decoded smaller; 0 otherwise.
  KL_INT32 full_width_ = 0;
  KL_INT32 full_height_ = 0;
  // Stretched copies of image_ and mask_, the latest asked for last.
  std::vector<Scaled> scaled_;
};

class CPDF_PageRenderCache {
 public:
  // Entries whose image is bigger than this are dropped after drawing when
  // the cache passes the render options' budget.
  static constexpr KL_UINT32 kDropEntrySize = 0x300000;

  // Borrowed: the page owns the cache.
  explicit CPDF_PageRenderCache(CPDF_Page* page);
  virtual ~CPDF_PageRenderCache();
  CPDF_PageRenderCache(const CPDF_PageRenderCache&) = delete;
  CPDF_PageRenderCache& operator=(const CPDF_PageRenderCache&) = delete;

  CPDF_Page* GetPage() const { return page_; }

  // The decoded image and mask of an image stream of the page's document,
  // decoded with the page resources on first use (the flags are those of
  // CPDF_DIBSource::Load; later requests get what the first one decoded,
  // whatever their flags). Borrowed outputs, valid until the stream's entry
  // is reset, dropped or cleared; *bitmap null when the image cannot be
  // decoded.
  // drawn_width, drawn_height and scaled_copies as for CPDF_ImageCacheEntry.
  void GetCachedBitmap(const CPDF_Stream* stream, const CKL_DIBSource** bitmap,
                       const CKL_DIBSource** mask, KL_UINT32* matte, bool std_cs,
                       KL_INT32 group_family, bool load_mask, KL_INT32 drawn_width = 0,
                       KL_INT32 drawn_height = 0, bool scaled_copies = false);
  // Replaces the stream's cached image by a copy of bitmap, creating the
  // entry when needed; nothing when the stream has no entry and bitmap is
  // null. A null bitmap leaves the entry without image.
  void ResetBitmap(const CPDF_Stream* stream, const CKL_DIBSource* bitmap);
  // The stretched copies of a stream's image or mask, as
  // CPDF_ImageCacheEntry::FindScaled and AddScaled; null without entry (and
  // AddScaled then keeps nothing).
  const CKL_Bitmap* FindScaled(const CPDF_Stream* stream, bool mask, KL_INT32 width,
                               KL_INT32 height, KL_INT32 flags);
  const CKL_Bitmap* AddScaled(const CPDF_Stream* stream, bool mask, KL_INT32 width, KL_INT32 height,
                              KL_INT32 flags, std::unique_ptr<CKL_Bitmap> bitmap);
  // Destroys the stream's entry (its image and mask).
  void DropEntry(const CPDF_Stream* stream);
  // Bytes of the stream's entry, 0 without entry.
  KL_UINT32 GetCachedSize(const CPDF_Stream* stream) const;
  KL_UINT32 GetTotalSize() const;
  KL_INT32 GetEntryCount() const { return static_cast<KL_INT32>(entries_.size()); }
  // How many images were decoded through the cache (for tests).
  KL_UINT32 GetDecodeCount() const { return decode_count_; }
  // Drops the row caches of the image sources kept as sources.
  void ClearImageData();
  // Destroys every entry.
  void Clear();

 private:
  CPDF_Page* page_;
  std::unordered_map<const CPDF_Stream*, std::unique_ptr<CPDF_ImageCacheEntry>> entries_;
  KL_UINT32 decode_count_ = 0;
};

#endif  // PDF_PAGE_RENDER_CPDF_PAGERENDERCACHE_H_
