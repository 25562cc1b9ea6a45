// Small helpers the form field accessibility objects share.
#ifndef FORMS_INTERNAL_ACCESSIBLE_UTIL_H_
#define FORMS_INTERNAL_ACCESSIBLE_UTIL_H_

#include "base/ckl_widestring.h"
#include "platform/com/oleacc_api.h"
#include "platform/system/win_constants.h"

namespace forms::access_util {

// The child VARIANT names the object itself.
inline bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

inline HRESULT AnswerText(const CKL_WideString& text, BSTR* out) {
  *out = SysAllocStringLen(text, static_cast<UINT>(text.GetLength()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

inline void AnswerLong(VARIANT* out, LONG value) {
  out->vt = VT_I4;
  out->lVal = value;
}

// The object as IDispatch in out, one reference for the caller.
inline void AnswerDispatch(VARIANT* out, IAccessible* object) {
  object->AddRef();
  out->vt = VT_DISPATCH;
  out->pdispVal = object;
}

}  // namespace forms::access_util

#endif  // FORMS_INTERNAL_ACCESSIBLE_UTIL_H_
