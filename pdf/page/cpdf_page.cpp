#include "pdf/page/cpdf_page.h"

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_rendermodule.h"

CPDF_Object* PDF_LookupInherited(const CPDF_Dictionary* dict, const CKL_ByteStringView& key) {
  const CPDF_Dictionary* node = dict;
  for (KL_INT32 depth = 0; node && depth <= CPDF_Page::kMaxInheritDepth; ++depth) {
    if (CPDF_Object* value = node->GetValue(key)) return value;
    const CPDF_Dictionary* parent = node->GetDict("Parent");
    if (parent == node) return nullptr;
    node = parent;
  }
  return nullptr;
}

namespace page_detail {

// A rectangle array [llx lly urx ury]; anything else is the zero
// rectangle.
bool IsBox(const CPDF_Object* object) {
  const CPDF_Array* array = object ? object->AsArray() : nullptr;
  if (!array || array->GetCount() != 4) return false;
  for (KL_INT32 i = 0; i < 4; ++i) {
    const CPDF_Object* value = array->GetValue(i);
    if (!value || !value->IsNumber()) return false;
  }
  return true;
}

CKL_FloatRect ReadBox(const CPDF_Object* object) {
  if (!IsBox(object)) return CKL_FloatRect();
  const CPDF_Array* array = object->AsArray();
  return CKL_FloatRect(array->GetNumber(0), array->GetNumber(2), array->GetNumber(1),
                       array->GetNumber(3));
}

}  // namespace page_detail

CKL_FloatRect PDF_PageMediaBox(const CPDF_Dictionary* page_dict) {
  // Other readers show a page without a usable MediaBox as US Letter.
  const CPDF_Object* media = PDF_LookupInherited(page_dict, "MediaBox");
  CKL_FloatRect box =
      page_detail::IsBox(media) ? page_detail::ReadBox(media) : CKL_FloatRect(0, 612, 0, 792);
  box.Normalize();
  return box;
}

CPDF_Page::CPDF_Page() { transparency_ = kIsolated; }

CPDF_Page::~CPDF_Page() {
  if (render_cache_) {
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    if (registry && registry->GetRenderModule()) {
      registry->GetRenderModule()->DestroyPageCache(render_cache_);
    }
    render_cache_ = nullptr;
  }
}

void CPDF_Page::Bind(CPDF_Document* document, CPDF_Dictionary* page_dict, bool render_cache) {
  document_ = document;
  form_dict_ = page_dict;
  if (render_cache) {
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    if (registry && registry->GetRenderModule()) {
      render_cache_ = registry->GetRenderModule()->CreatePageCache(this);
    }
  }
  if (!page_dict) {
    page_width_ = page_height_ = 100;
    bbox_ = CKL_FloatRect(0, 100, 0, 100);
    return;
  }
  const CPDF_Object* resources = GetInheritedValue("Resources");
  resources_ = page_resources_ =
      resources ? const_cast<CPDF_Object*>(resources)->AsDictionary() : nullptr;
  const CPDF_Object* rotate = GetInheritedValue("Rotate");
  rotation_ = (rotate ? rotate->GetInteger() : 0) / 90 % 4;
  if (rotation_ < 0) rotation_ += 4;

  // A missing or malformed MediaBox is US Letter also when a CropBox is
  // present; the crop box then cuts it.
  const CPDF_Object* crop = GetInheritedValue("CropBox");
  const CKL_FloatRect media_box = PDF_PageMediaBox(form_dict_);
  if (crop) {
    bbox_ = page_detail::ReadBox(crop);
    bbox_.Normalize();
    bbox_.Intersect(media_box);
  } else {
    bbox_ = media_box;
  }
  const KL_FLOAT l = bbox_.left, r = bbox_.right, b = bbox_.bottom, t = bbox_.top;
  if (rotation_ % 2 == 0) {
    page_width_ = r - l;
    page_height_ = t - b;
  } else {
    page_width_ = t - b;
    page_height_ = r - l;
  }
  switch (rotation_) {
    case 0:
      page_matrix_.Set(1, 0, 0, 1, -l, -b);
      break;
    case 1:
      page_matrix_.Set(0, -1, 1, 0, -b, r);
      break;
    case 2:
      page_matrix_.Set(-1, 0, 0, -1, r, t);
      break;
    default:
      page_matrix_.Set(0, 1, -1, 0, t, -l);
      break;
  }
  transparency_ = kIsolated;
  LoadTransparency();
}

void CPDF_Page::ParseAll(const CPDF_ContentParseFlags* flags) {
  BeginParse(flags);
  ResumeParse(nullptr);
}

void CPDF_Page::PageToDeviceMatrix(CKL_Matrix& matrix, KL_INT32 x, KL_INT32 y, KL_INT32 width,
                                   KL_INT32 height, KL_INT32 rotation) const {
  if (page_width_ == 0 || page_height_ == 0) return;
  const KL_FLOAT W = page_width_, H = page_height_;
  const KL_FLOAT fx = static_cast<KL_FLOAT>(x), fy = static_cast<KL_FLOAT>(y);
  const KL_FLOAT w = static_cast<KL_FLOAT>(width), h = static_cast<KL_FLOAT>(height);
  // A negative rotation is taken into 0..3 as Bind does.
  rotation %= 4;
  if (rotation < 0) rotation += 4;
  CKL_Matrix display;
  switch (rotation) {
    case 0:
      display.Set(w / W, 0, 0, -h / H, fx, fy + h);
      break;
    case 1:
      display.Set(0, h / W, w / H, 0, fx, fy);
      break;
    case 2:
      display.Set(-w / W, 0, 0, h / H, fx + w, fy);
      break;
    default:
      display.Set(0, -h / W, -w / H, 0, fx + w, fy + h);
      break;
  }
  matrix = page_matrix_;
  matrix.Concat(display);
}
