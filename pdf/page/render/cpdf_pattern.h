// Pattern records: what the renderer needs of a pattern or shading
// dictionary. Construction reads only the matrix (and a tiling pattern's
// paint type); Load reads the rest the first time a renderer needs it. The
// document's page data keeps one record per pattern object
// (CPDF_Document::GetPattern); Load and Reload run under the document's
// lock, so that pages drawn on several threads find a record either not yet
// loaded or loaded whole, and only read it afterwards.
#ifndef PDF_PAGE_RENDER_CPDF_PATTERN_H_
#define PDF_PAGE_RENDER_CPDF_PATTERN_H_

#include <memory>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_ColorSpace;
class CPDF_FormXObject;
class CPDF_Function;

class CPDF_Pattern {
 public:
  static constexpr KL_INT32 kTiling = 1;
  static constexpr KL_INT32 kShading = 2;

  virtual ~CPDF_Pattern();
  CPDF_Pattern(const CPDF_Pattern&) = delete;
  CPDF_Pattern& operator=(const CPDF_Pattern&) = delete;

  // Borrowed: the pattern's stream or dictionary; null for a shading-only
  // pattern.
  CPDF_Object* GetPatternObject() const { return pattern_object_; }
  KL_INT32 GetPatternType() const { return pattern_type_; }
  const CKL_Matrix& GetMatrix() const { return matrix_; }
  CPDF_Document* GetDocument() const { return document_; }

 protected:
  CPDF_Pattern(CPDF_Document* document, CPDF_Object* pattern_object, KL_INT32 type);

  CPDF_Object* pattern_object_;
  KL_INT32 pattern_type_;
  CKL_Matrix matrix_;
  CPDF_Document* document_;
};

class CPDF_TilingPattern final : public CPDF_Pattern {
 public:
  // Type 1: the matrix from Matrix and the coloured flag from PaintType.
  CPDF_TilingPattern(CPDF_Document* document, CPDF_Object* pattern_object);
  ~CPDF_TilingPattern() override;

  // Reads the steps (absolute values), parses the pattern stream as a form
  // and takes its BBox as the cell. True at once once loaded. False without
  // dictionary or when the pattern object is not a stream.
  bool Load();

  bool IsColored() const { return colored_; }
  const CKL_FloatRect& GetBBox() const { return bbox_; }
  KL_FLOAT GetXStep() const { return x_step_; }
  KL_FLOAT GetYStep() const { return y_step_; }
  // Borrowed: the parsed form, null until loaded.
  CPDF_FormXObject* GetForm() const { return form_.get(); }

 private:
  bool colored_ = false;
  CKL_FloatRect bbox_;
  KL_FLOAT x_step_ = 0;
  KL_FLOAT y_step_ = 0;
  std::unique_ptr<CPDF_FormXObject> form_;
};

class CPDF_ShadingPattern final : public CPDF_Pattern {
 public:
  static constexpr KL_INT32 kMaxFunctions = 4;

  // Type 2. Shading-only ("sh"): the object is the shading, the matrix the
  // identity. Otherwise the object is the pattern, the matrix its Matrix and
  // the shading its Shading.
  CPDF_ShadingPattern(CPDF_Document* document, CPDF_Object* object, bool shading_only);
  ~CPDF_ShadingPattern() override;

  // Reads the functions (at most 4; a failed load leaves a null slot), the
  // colour space through the document's cache and ShadingType. True at once
  // when the type is already known. False without a shading dictionary, and
  // when ColorSpace is absent or does not load.
  bool Load();
  // Drops what Load read, then loads again.
  bool Reload();

  // Borrowed: the shading dictionary or stream.
  CPDF_Object* GetShadingObject() const { return shading_object_; }
  bool IsShadingOnly() const { return shading_only_; }
  KL_INT32 GetShadingType() const { return shading_type_; }
  // Borrowed from the document's colour-space cache; null until loaded.
  CPDF_ColorSpace* GetColorSpace() const { return color_space_; }
  KL_INT32 CountFunctions() const { return function_count_; }
  // Borrowed: slot i (may be null), valid while the pattern lives.
  const CPDF_Function* GetFunction(KL_INT32 i) const { return functions_[i].get(); }
  // Replaces the colour space (borrowed; it must outlive the pattern's use).
  void SetColorSpace(CPDF_ColorSpace* space) { color_space_ = space; }

 private:
  bool LoadLocked();
  void Clear();

  CPDF_Object* shading_object_;
  bool shading_only_;
  KL_INT32 shading_type_ = 0;
  CPDF_ColorSpace* color_space_ = nullptr;
  std::unique_ptr<CPDF_Function> functions_[kMaxFunctions];
  KL_INT32 function_count_ = 0;
};

#endif  // PDF_PAGE_RENDER_CPDF_PATTERN_H_
