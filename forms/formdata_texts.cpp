#include "forms/internal/formdata_texts.h"

#include "base/ckl_placeholder.h"
#include "forms/creader_formresourcedata.h"

namespace formdata {

CKL_WideString LoadText(IReader_App* app, uint32_t id) { return Reader_LoadFormString(app, id); }

CKL_WideString FormatOneString(const CKL_WideString& pattern, const CKL_WideString& argument) {
  return KL_FillPlaceholder(pattern, argument);
}

}  // namespace formdata
