// The XFAField members: the place holders a dynamic XFA form's scripts
// call until its engine gives them fields.
#include "app/objects/document/creader_document.h"
#include "js/api/cjs_argumentlist.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_propertyvalue.h"
#include "scripting/fields/cjs_field.h"

bool CJS_XFAFieldImpl::rect(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsGetting()) {
    CJS_ArrayValue array;
    for (uint32_t i = 0; i < 4; ++i) array.SetElement(i, CJS_TypedValue::FromInt(0));
    value.PutArray(array);
    return true;
  }
  CJS_ArrayValue array;
  if (!value.ConvertToArray(array)) return false;
  // The elements are read as the rectangle would be; nothing moves yet.
  for (uint32_t i = 0; i < 4; ++i) {
    CJS_TypedValue element;
    array.GetElement(i, element);
    (void)element.ToInteger();
  }
  return true;
}

bool CJS_XFAFieldImpl::setFocus(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&,
                                CKL_WideString&) {
  return document_ && document_->GetCurrentView();
}
