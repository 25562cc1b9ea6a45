// The quick drawer: a rough preview of a render context. Every object of
// every layer is drawn without clipping, transparency, patterns or glyphs:
// text as light boxes, paths in one flat colour, shadings as grey boxes,
// images through the quick image step and forms recursed. Progressive like
// the step renderer.
#ifndef PDF_PAGE_RENDER_CPDF_QUICKDRAWER_H_
#define PDF_PAGE_RENDER_CPDF_QUICKDRAWER_H_

#include <memory>

#include "base/ckl_matrix.h"
#include "base/fwd.h"
#include "base/kl_types.h"

class CKL_RenderDevice;
class CPDF_FormObject;
class CPDF_PageObjectList;
class CPDF_PathObject;
class CPDF_QuickImageLoader;
class CPDF_RenderLayerList;
class CPDF_ShadingObject;
class CPDF_TextObject;

class CPDF_QuickDrawer {
 public:
  // The colour of shadings.
  static constexpr KL_UINT32 kShadingColor = 0xFF808080;

  // Borrowed: context and device must outlive the drawer. Drawing starts at
  // the first layer.
  CPDF_QuickDrawer(CPDF_RenderLayerList* context, CKL_RenderDevice* device);
  ~CPDF_QuickDrawer();
  CPDF_QuickDrawer(const CPDF_QuickDrawer&) = delete;
  CPDF_QuickDrawer& operator=(const CPDF_QuickDrawer&) = delete;

  // Draws the whole context in one go.
  static void Draw(CPDF_RenderLayerList* context, CKL_RenderDevice* device);
  // Draws on from where the last call stopped. With a pause check, the
  // check is asked after every image and form and after every render step
  // of other objects (the render module's step limit); 1 when it said to
  // stop (call again to go on), 0 when every layer is drawn.
  KL_INT32 Continue(IKL_PauseCheck* pause);
  // Draws the list with the matrix completely, without pause.
  void DrawObjectList(const CPDF_PageObjectList* list, const CKL_Matrix& matrix);

  void DrawText(const CPDF_TextObject* object);
  void DrawPath(const CPDF_PathObject* object);
  void DrawShading(const CPDF_ShadingObject* object);
  void DrawForm(const CPDF_FormObject* object);

 private:
  CPDF_RenderLayerList* context_;
  CKL_RenderDevice* device_;
  KL_INT32 layer_index_ = 0;
  // Objects of the current layer already drawn.
  KL_INT32 objects_drawn_ = 0;
  CKL_Matrix matrix_;
  std::unique_ptr<CPDF_QuickImageLoader> image_loader_;
};

#endif  // PDF_PAGE_RENDER_CPDF_QUICKDRAWER_H_
