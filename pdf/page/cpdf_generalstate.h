// The general-state record (what an ExtGState dictionary sets beyond the
// graph and text states) and its holder, with the blend-mode and
// rendering-intent names.
#ifndef PDF_PAGE_CPDF_GENERALSTATE_H_
#define PDF_PAGE_CPDF_GENERALSTATE_H_

#include "base/ckl_stringview.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"
#include "pdf/page/cpdf_countedref.h"

// Blend types: 0 Normal, 1-11 the separable modes, 21-24 the others.
constexpr KL_INT32 PDF_BLEND_NORMAL = 0;
constexpr KL_INT32 PDF_BLEND_MULTIPLY = 1;
constexpr KL_INT32 PDF_BLEND_SCREEN = 2;
constexpr KL_INT32 PDF_BLEND_OVERLAY = 3;
constexpr KL_INT32 PDF_BLEND_DARKEN = 4;
constexpr KL_INT32 PDF_BLEND_LIGHTEN = 5;
constexpr KL_INT32 PDF_BLEND_COLORDODGE = 6;
constexpr KL_INT32 PDF_BLEND_COLORBURN = 7;
constexpr KL_INT32 PDF_BLEND_HARDLIGHT = 8;
constexpr KL_INT32 PDF_BLEND_SOFTLIGHT = 9;
constexpr KL_INT32 PDF_BLEND_DIFFERENCE = 10;
constexpr KL_INT32 PDF_BLEND_EXCLUSION = 11;
constexpr KL_INT32 PDF_BLEND_HUE = 21;
constexpr KL_INT32 PDF_BLEND_SATURATION = 22;
constexpr KL_INT32 PDF_BLEND_COLOR = 23;
constexpr KL_INT32 PDF_BLEND_LUMINOSITY = 24;

// The blend type of a name, told by its first four characters (the Colo...
// names by their length). Any other name gives 0 and is reported through
// CPDF_ModuleRegistry::ReportUnsupported (code 2, "Unsupported Blend Type").
KL_INT32 PDF_BlendModeFromName(const CKL_ByteStringView& name);
// 1 for names starting Abso, 2 Satu, 3 Perc, else 0 (RelativeColorimetric).
KL_INT32 PDF_RenderIntentFromName(const CKL_ByteStringView& name);

class CPDF_ExtGStateParams {
 public:
  // "Normal", alphas 1, identity matrix, flatness 1, everything else 0 or
  // null (the soft-mask matrix all zero).
  CPDF_ExtGStateParams();
  void CopyFrom(const CPDF_ExtGStateParams& src) { *this = src; }
  // A name of more than 15 characters changes nothing; otherwise it is
  // stored and the type set from it.
  void SetBlendMode(const CKL_ByteStringView& name);

  char blend_mode_[16];
  KL_INT32 blend_type_ = PDF_BLEND_NORMAL;
  // Borrowed from the document: the SMask dictionary, null for none.
  CPDF_Dictionary* soft_mask_ = nullptr;
  KL_FLOAT smask_matrix_[6] = {0, 0, 0, 0, 0, 0};
  KL_FLOAT stroke_alpha_ = 1;
  KL_FLOAT fill_alpha_ = 1;
  // Borrowed: the TR/TR2 object, null for identity.
  CPDF_Object* transfer_func_ = nullptr;
  // The renderer's table of the transfer function, owned by the document's
  // render data.
  void* transfer_table_ = nullptr;
  KL_FLOAT matrix_[6] = {1, 0, 0, 1, 0, 0};
  KL_INT32 render_intent_ = 0;
  KL_INT32 stroke_adjust_ = 0;
  KL_INT32 alpha_source_ = 0;
  KL_INT32 text_knockout_ = 0;
  KL_INT32 stroke_op_ = 0;
  KL_INT32 fill_op_ = 0;
  KL_INT32 op_mode_ = 0;
  CPDF_Object* bg_ = nullptr;
  CPDF_Object* ucr_ = nullptr;
  CPDF_Object* ht_ = nullptr;
  KL_FLOAT flatness_ = 1;
  KL_FLOAT smoothness_ = 0;
};

class CPDF_GeneralState : public CPDF_CountedRef<CPDF_ExtGStateParams> {
 public:
  void SetRenderIntent(const CKL_ByteStringView& name);
};

#endif  // PDF_PAGE_CPDF_GENERALSTATE_H_
