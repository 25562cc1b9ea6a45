// CReader_RichMediaViewHandler: RichMedia annotations under the Hand tool.
// It draws their normal appearance, answers the mouse over them and keeps
// the annotation the last right click went to.
#ifndef MEDIA_RICHMEDIA_CREADER_RICHMEDIAVIEWHANDLER_H_
#define MEDIA_RICHMEDIA_CREADER_RICHMEDIAVIEWHANDLER_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CKL_Matrix;
class CKL_RenderDevice;
class CReader_App;
class CReader_PageView;
class CReader_RichMediaAnnot;

class CReader_RichMediaViewHandler {
 public:
  // Borrowed: the application outlives the handler.
  explicit CReader_RichMediaViewHandler(CReader_App* app) : app_(app) {}
  CReader_RichMediaViewHandler(const CReader_RichMediaViewHandler&) = delete;
  CReader_RichMediaViewHandler& operator=(const CReader_RichMediaViewHandler&) = delete;

  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_RichMediaAnnot* annot);
  void OnDraw(CReader_RichMediaAnnot* annot, CKL_RenderDevice* device, const CKL_Matrix& matrix);

  // Handled while the point lies inside the annotation.
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_RichMediaAnnot* annot,
                      const POINT& point);
  // Handled while a document is active.
  int32_t OnLButtonDown();
  int32_t OnLButtonUp() { return 1; }
  int32_t OnRButtonDown(CReader_RichMediaAnnot* annot);
  int32_t OnRButtonUp();

  // An annotation object is going: nothing may point at it any more.
  void Forget(CReader_RichMediaAnnot* annot);

  // Borrowed: the annotation of a right click not yet answered, or null.
  CReader_RichMediaAnnot* GetRightClickAnnot() const { return right_click_; }

 private:
  CReader_App* app_;
  CReader_RichMediaAnnot* right_click_ = nullptr;
};

#endif  // MEDIA_RICHMEDIA_CREADER_RICHMEDIAVIEWHANDLER_H_
