#include "pdf/page/cpdf_pageobject.h"

#include <new>

#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/cpdf_textobject.h"

CPDF_PageObject* CPDF_PageObject::NewOfType(KL_INT32 type) {
  switch (type) {
    case kText:
      return new (std::nothrow) CPDF_TextObject;
    case kPath:
      return new (std::nothrow) CPDF_PathObject;
    case kImage:
      return new (std::nothrow) CPDF_ImageObject;
    case kShading:
      return new (std::nothrow) CPDF_ShadingObject;
    case kForm:
      return new (std::nothrow) CPDF_FormObject;
    default:
      return nullptr;
  }
}

CPDF_PageObject::~CPDF_PageObject() = default;

CPDF_PageObject* CPDF_PageObject::Clone() const {
  CPDF_PageObject* copy = NewOfType(type_);
  if (copy) copy->CopyAllFrom(*this);
  return copy;
}

void CPDF_PageObject::CopyAllFrom(const CPDF_PageObject& src) {
  if (src.type_ != type_ || &src == this) return;
  CopyTypeData(src);
  CopyStates(src);
  left_ = src.left_;
  right_ = src.right_;
  top_ = src.top_;
  bottom_ = src.bottom_;
}

void CPDF_PageObject::AppendClipPath(const CPDF_Path& path, KL_BYTE type, bool merge) {
  clip_path_.AppendPath(path, type, merge);
}

void CPDF_PageObject::TransformClipPath(const CKL_Matrix& matrix) {
  if (!clip_path_.IsNull()) clip_path_.Transform(matrix);
}

KL_RECT CPDF_PageObject::GetDeviceBox(const CKL_Matrix* matrix) const {
  CKL_FloatRect box = GetBBox();
  if (matrix) box.Transform(*matrix);
  return box.GetOuterRect();
}
