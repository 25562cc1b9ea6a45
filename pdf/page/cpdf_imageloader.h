// What the image drawing fetches for one image object: its bitmap source,
// mask source and Matte colour, taken from the page render cache (which
// keeps them) or made for this drawing (then owned here).
#ifndef PDF_PAGE_CPDF_IMAGELOADER_H_
#define PDF_PAGE_CPDF_IMAGELOADER_H_

#include <memory>

#include "base/kl_types.h"

class CKL_DIBSource;
class CPDF_ImageObject;
class CPDF_PageRenderCache;

class CPDF_ImageLoader {
 public:
  CPDF_ImageLoader();
  // Deletes the bitmap and mask unless they came from the cache.
  ~CPDF_ImageLoader();
  CPDF_ImageLoader(const CPDF_ImageLoader&) = delete;
  CPDF_ImageLoader& operator=(const CPDF_ImageLoader&) = delete;

  // Fetches the image of object (borrowed; it and the cache must outlive
  // the loader's use of the results). Document images go through the cache
  // when one is given; inline images and images of direct streams are
  // decoded for this drawing only, as their streams live no longer than
  // their objects. The flags are those of CPDF_DIBSource::Load. The image
  // is decoded no smaller than drawn_width x drawn_height device pixels
  // (0 x 0: its own size; see CPDF_ImageCacheEntry). scaled_copies: the
  // caller draws shrunk images from stretched copies where it can (see
  // CPDF_ImageCacheEntry). False when there is no bitmap.
  bool Load(const CPDF_ImageObject* object, CPDF_PageRenderCache* cache, bool std_cs,
            KL_INT32 group_family, bool load_mask, KL_INT32 drawn_width = 0,
            KL_INT32 drawn_height = 0, bool scaled_copies = false);

  // Borrowed: valid until Release, the loader's destruction or (when
  // cached) the cache entry's reset.
  const CKL_DIBSource* GetBitmap() const { return bitmap_; }
  const CKL_DIBSource* GetMask() const { return mask_; }
  // 0x00RRGGBB, or 0xFFFFFFFF when the soft mask has no Matte.
  KL_UINT32 GetMatte() const { return matte_; }
  // Whether bitmap and mask belong to the page render cache.
  bool IsCached() const { return cached_; }
  // Returns the owned bitmap (null when cached); GetBitmap stays valid as
  // long as the caller keeps it.
  std::unique_ptr<CKL_DIBSource> TakeBitmap();
  // Forgets the results, deleting what the loader owns.
  void Release();

 private:
  const CKL_DIBSource* bitmap_ = nullptr;
  const CKL_DIBSource* mask_ = nullptr;
  KL_UINT32 matte_ = 0xFFFFFFFF;
  bool cached_ = false;
  std::unique_ptr<CKL_DIBSource> owned_bitmap_;
  std::unique_ptr<CKL_DIBSource> owned_mask_;
};

#endif  // PDF_PAGE_CPDF_IMAGELOADER_H_
