// Type 3 glyphs made of one image mask become a bitmap once, so they are
// never parsed or drawn as content again.
#include <mutex>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/cpdf_dibsource.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_type3char.h"

namespace type3char_detail {

// Glyph records are shared by the renderers of a document's pages; the
// conversion destroys the form, so it runs under one lock and a record is
// read only after its conversion is decided.
std::mutex g_convert_lock;

}  // namespace type3char_detail

bool CPDF_Type3Char::LoadBitmap(CPDF_RenderLayerList* /*context*/) {
  std::lock_guard<std::mutex> lock(type3char_detail::g_convert_lock);
  if (bitmap_ || !form_) return true;
  if (colored_ || form_->CountObjects() != 1) return false;
  KL_POSITION position = form_->GetFirstObjectPosition();
  const CPDF_PageObject* object = form_->GetNextObject(position);
  if (!object || object->GetType() != CPDF_PageObject::kImage) return false;
  const auto* image_object = static_cast<const CPDF_ImageObject*>(object);
  // Only a stencil paints in the text's colour; other images stay content.
  if (!image_object->image_ || !image_object->image_->IsMask()) return false;
  std::unique_ptr<CPDF_DIBSource> source =
      image_object->image_->CreateBitmapSource(nullptr, nullptr);
  if (!source) return false;
  std::unique_ptr<CKL_Bitmap> bitmap = source->Clone();
  if (!bitmap) return false;
  image_matrix_ = image_object->matrix_;
  bitmap_ = bitmap.release();
  form_.reset();
  return true;
}
