#include "forms/internal/formdata_texts.h"

#include "forms/creader_formresourcedata.h"

namespace formdata {

CKL_WideString LoadText(IReader_App* app, uint32_t id) { return Reader_LoadFormString(app, id); }

}  // namespace formdata
