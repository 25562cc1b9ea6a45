// One glyph of a Type 3 font: its procedure parsed as a form, with the width
// and box the procedure declared (d0/d1) in thousandths of text space.
#ifndef PDF_PAGE_CPDF_TYPE3CHAR_H_
#define PDF_PAGE_CPDF_TYPE3CHAR_H_

#include <memory>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"

class CKL_Bitmap;
class CPDF_FormXObject;
class CPDF_RenderLayerList;

class CPDF_Type3Char {
 public:
  CPDF_Type3Char();
  // Destroys the form and the bitmap.
  ~CPDF_Type3Char();
  CPDF_Type3Char(const CPDF_Type3Char&) = delete;
  CPDF_Type3Char& operator=(const CPDF_Type3Char&) = delete;

  // True when the glyph has a bitmap (or no form): an uncoloured glyph whose
  // form is one image object becomes that image's bitmap with its matrix,
  // and the form is destroyed. False for a glyph drawn as content. Defined
  // with the text rendering in pdf/page/render/. context may be null.
  bool LoadBitmap(CPDF_RenderLayerList* context);

  // Set by d0 (the glyph carries its own colours), cleared by d1 (the text's
  // fill colour paints it).
  KL_BOOL colored_ = 0;
  // Whether the procedure named resources that are missing.
  KL_BOOL resource_missing_ = 0;
  // Null when the procedure drew nothing.
  std::unique_ptr<CPDF_FormXObject> form_;
  CKL_Matrix image_matrix_;
  // The renderer's cached glyph bitmap, owned; null until it makes one.
  CKL_Bitmap* bitmap_ = nullptr;
  // First in thousandths of glyph space, after loading of text space.
  KL_INT32 width_ = 0;
  KL_RECT bbox_;
};

#endif  // PDF_PAGE_CPDF_TYPE3CHAR_H_
