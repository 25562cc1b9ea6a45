// The operations that reach into the object table: resolving references.
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"

CPDF_Object* CPDF_Reference::GetTarget(CPDF_ParseOptions* options) const {
  if (!table_) return nullptr;
  return table_->GetObject(ref_objnum_, options);
}

KL_BYTE CPDF_Reference::GetTargetType() const {
  if (!table_) return 0;
  return table_->GetObjectType(ref_objnum_);
}

CPDF_Object* CPDF_Object::Resolve() const {
  if (IsReference()) return static_cast<const CPDF_Reference*>(this)->GetTarget(nullptr);
  return const_cast<CPDF_Object*>(this);
}

KL_BYTE CPDF_Object::GetDirectType() const {
  if (IsReference()) return static_cast<const CPDF_Reference*>(this)->GetTargetType();
  return type_;
}
