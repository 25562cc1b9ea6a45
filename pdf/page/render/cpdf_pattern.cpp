#include "pdf/page/render/cpdf_pattern.h"

#include <cmath>
#include <new>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_docpagedata.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/functions/cpdf_function.h"

namespace pattern_detail {

CKL_CriticalSection* DocumentLock(CPDF_Document* document) {
  return document ? document->GetObjectTable()->GetLock() : nullptr;
}

void DestroyPattern(void* pattern) { delete static_cast<CPDF_Pattern*>(pattern); }

}  // namespace pattern_detail

CPDF_Pattern::CPDF_Pattern(CPDF_Document* document, CPDF_Object* pattern_object, KL_INT32 type)
    : pattern_object_(pattern_object), pattern_type_(type), document_(document) {
  if (const CPDF_Dictionary* dict = pattern_object ? pattern_object->GetDict() : nullptr) {
    matrix_ = dict->GetMatrix("Matrix");
  }
}

CPDF_Pattern::~CPDF_Pattern() = default;

CPDF_TilingPattern::CPDF_TilingPattern(CPDF_Document* document, CPDF_Object* pattern_object)
    : CPDF_Pattern(document, pattern_object, kTiling) {
  if (const CPDF_Dictionary* dict = pattern_object ? pattern_object->GetDict() : nullptr) {
    colored_ = dict->GetInteger("PaintType") == 1;
  }
}

CPDF_TilingPattern::~CPDF_TilingPattern() = default;

bool CPDF_TilingPattern::Load() {
  KL_ScopedLock lock(pattern_detail::DocumentLock(document_));
  if (form_) return true;
  const CPDF_Dictionary* dict = pattern_object_ ? pattern_object_->GetDict() : nullptr;
  if (!dict) return false;
  colored_ = dict->GetInteger("PaintType") == 1;
  x_step_ = std::fabs(dict->GetNumber("XStep"));
  y_step_ = std::fabs(dict->GetNumber("YStep"));
  CPDF_Stream* stream = pattern_object_->AsStream();
  if (!stream) return false;
  auto form = std::make_unique<CPDF_FormXObject>(document_, nullptr, stream);
  form->ParseAll(nullptr, nullptr, nullptr, nullptr, 0);
  bbox_ = dict->GetRect("BBox");
  form_ = std::move(form);
  return true;
}

CPDF_ShadingPattern::CPDF_ShadingPattern(CPDF_Document* document, CPDF_Object* object,
                                         bool shading_only)
    : CPDF_Pattern(document, shading_only ? nullptr : object, kShading),
      shading_object_(nullptr),
      shading_only_(shading_only) {
  if (shading_only) {
    shading_object_ = object;
  } else if (const CPDF_Dictionary* dict = object ? object->GetDict() : nullptr) {
    shading_object_ = dict->GetValue("Shading");
  }
}

CPDF_ShadingPattern::~CPDF_ShadingPattern() = default;

void CPDF_ShadingPattern::Clear() {
  for (std::unique_ptr<CPDF_Function>& function : functions_) function.reset();
  function_count_ = 0;
  shading_type_ = 0;
  color_space_ = nullptr;
}

bool CPDF_ShadingPattern::Load() {
  KL_ScopedLock lock(pattern_detail::DocumentLock(document_));
  return LoadLocked();
}

bool CPDF_ShadingPattern::Reload() {
  KL_ScopedLock lock(pattern_detail::DocumentLock(document_));
  Clear();
  return LoadLocked();
}

bool CPDF_ShadingPattern::LoadLocked() {
  if (shading_type_ != 0) return true;
  const CPDF_Dictionary* dict = shading_object_ ? shading_object_->GetDict() : nullptr;
  if (!dict) return false;
  for (std::unique_ptr<CPDF_Function>& function : functions_) function.reset();
  function_count_ = 0;
  const CPDF_Object* functions = dict->GetValue("Function");
  if (const CPDF_Array* array = functions ? functions->AsArray() : nullptr) {
    function_count_ = std::min(array->GetCount(), kMaxFunctions);
    for (KL_INT32 i = 0; i < function_count_; ++i) {
      functions_[i] = CPDF_Function::Load(array->GetValue(i));
    }
  } else {
    functions_[0] = CPDF_Function::Load(functions);
    function_count_ = 1;
  }
  const CPDF_Object* space = dict->GetValue("ColorSpace");
  if (!space || !document_) return false;
  // A colour space that is present but does not load fails the shading
  // too: painters must never meet a shading without one.
  color_space_ = document_->GetColorSpace(space, nullptr);
  if (!color_space_) return false;
  shading_type_ = dict->GetInteger("ShadingType");
  return true;
}

CPDF_Pattern* CPDF_Document::GetPattern(CPDF_Object* object, bool shading_only) {
  CPDF_DocPageData* data = GetPageData();
  if (!object || !data) return nullptr;
  KL_ScopedLock lock(GetObjectTable()->GetLock());
  object = object->Resolve();
  if (!object) return nullptr;
  if (void* cached = data->FindPattern(object)) return static_cast<CPDF_Pattern*>(cached);
  CPDF_Pattern* pattern = nullptr;
  if (shading_only) {
    pattern = new (std::nothrow) CPDF_ShadingPattern(this, object, true);
  } else {
    const CPDF_Dictionary* dict = object->GetDict();
    const KL_INT32 type = dict ? dict->GetInteger("PatternType") : 0;
    if (type == CPDF_Pattern::kTiling) {
      pattern = new (std::nothrow) CPDF_TilingPattern(this, object);
    } else if (type == CPDF_Pattern::kShading) {
      pattern = new (std::nothrow) CPDF_ShadingPattern(this, object, false);
    }
  }
  if (!pattern) return nullptr;
  if (!data->AddPattern(object, pattern, pattern_detail::DestroyPattern)) {
    delete pattern;
    return nullptr;
  }
  return pattern;
}
