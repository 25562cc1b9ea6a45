// The image half of the render status: images drawn in one go, and images
// the step renderer draws over several steps.
#include <new>

#include "pdf/page/cpdf_image.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/ipdf_occontext.h"
#include "pdf/page/render/cpdf_imagedrawer.h"
#include "pdf/page/render/cpdf_pagerendercache.h"
#include "pdf/page/render/cpdf_renderstatus.h"

bool CPDF_RenderStatus::ProcessImage(CPDF_ImageObject* object, const CKL_Matrix* matrix) {
  CPDF_ImageDrawer drawer;
  if (drawer.Start(this, object, matrix, std_cs_)) drawer.Continue(nullptr);
  return drawer.GetResult();
}

KL_BOOL CPDF_RenderStatus::ContinueSingleObject(CPDF_PageObject* object, const CKL_Matrix* matrix,
                                                IKL_PauseCheck* pause) {
  if (image_drawer_) {
    if (image_drawer_->Continue(pause)) return 1;
  } else {
    if (!budget_->Charge()) {
      stopped_ = true;
      return 0;
    }
    if (object->GetType() != CPDF_PageObject::kImage) {
      RenderSingleObject(object, matrix);
      return 0;
    }
    cur_object_ = object;
    if (options_.oc_context_ && !options_.oc_context_->CheckObjectVisible(object)) return 0;
    ProcessClipPath(object->clip_path_, matrix);
    if (ProcessTransparency(object, matrix)) return 0;
    image_drawer_.reset(new (std::nothrow) CPDF_ImageDrawer);
    if (!image_drawer_) return 0;
    // The first slice of the drawing belongs to this step: without a pause
    // check the image is drawn before the call returns.
    if (image_drawer_->Start(this, static_cast<CPDF_ImageObject*>(object), matrix, false) &&
        image_drawer_->Continue(pause))
      return 1;
  }
  const bool drawn = image_drawer_->GetResult();
  image_drawer_.reset();
  if (!drawn) DrawObjWithBackground(object, matrix);
  return 0;
}

void CPDF_Image::SetCachedBitmap(CPDF_Page* page, const CKL_DIBSource* bitmap) const {
  CPDF_PageRenderCache* cache = page ? page->GetRenderCache() : nullptr;
  if (cache && stream_) cache->ResetBitmap(stream_, bitmap);
}
