// The quick drawer's image step: an image object fetched through the page
// image cache and mapped onto the device in one go, without transparency,
// transfer functions or colour modes; images smaller than four device
// pixels become one mid-grey pixel. The quick drawer puts the result on
// the device and destroys the loader.
#ifndef PDF_PAGE_RENDER_CPDF_QUICKIMAGELOADER_H_
#define PDF_PAGE_RENDER_CPDF_QUICKIMAGELOADER_H_

#include <memory>

#include "base/ckl_matrix.h"
#include "base/fwd.h"
#include "base/kl_types.h"

class CKL_Bitmap;
class CKL_RenderDevice;
class CPDF_ImageObject;
class CPDF_PageRenderCache;

class CPDF_QuickImageLoader {
 public:
  // The colour of images drawn as one pixel.
  static constexpr KL_UINT32 kTinyImageColor = 0xFF808080;

  CPDF_QuickImageLoader();
  ~CPDF_QuickImageLoader();
  CPDF_QuickImageLoader(const CPDF_QuickImageLoader&) = delete;
  CPDF_QuickImageLoader& operator=(const CPDF_QuickImageLoader&) = delete;

  // Borrowed: device, cache (may be null) and object, for the call. matrix
  // maps the object's space to the device. Sets the pixel of a tiny image
  // on the device's bitmap itself; otherwise fetches and transforms the
  // image within the device's clip box. The work ends in this call: the
  // answer (more work needed) is always false.
  bool Start(CKL_RenderDevice* device, CPDF_PageRenderCache* cache, const CPDF_ImageObject* object,
             const CKL_Matrix& matrix, IKL_PauseCheck* pause);
  bool Continue(IKL_PauseCheck* /*pause*/) { return false; }

  // Borrowed: the transformed image to put at (GetLeft(), GetTop()), valid
  // while the loader lives; null when there is nothing to put (a tiny
  // image, a stencil mask, or a failed fetch or transform).
  const CKL_Bitmap* GetBitmap() const { return bitmap_.get(); }
  KL_INT32 GetLeft() const { return left_; }
  KL_INT32 GetTop() const { return top_; }

  // Start, then the bitmap on the device: the whole image step. False when
  // nothing was drawn.
  static bool DrawImage(CKL_RenderDevice* device, CPDF_PageRenderCache* cache,
                        const CPDF_ImageObject* object, const CKL_Matrix& matrix);

 private:
  std::unique_ptr<CKL_Bitmap> bitmap_;
  KL_INT32 left_ = 0;
  KL_INT32 top_ = 0;
};

#endif  // PDF_PAGE_RENDER_CPDF_QUICKIMAGELOADER_H_
