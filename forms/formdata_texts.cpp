#include "forms/internal/formdata_texts.h"

#include "forms/creader_formresourcedata.h"

namespace formdata {

CKL_WideString LoadText(IReader_App* app, uint32_t id) { return Reader_LoadFormString(app, id); }

CKL_WideString FormatOneString(const CKL_WideString& pattern, const CKL_WideString& argument) {
  const int slot = pattern.Find(u"%s");
  if (slot < 0) return pattern;
  return pattern.Left(slot) + argument + pattern.Mid(slot + 2);
}

}  // namespace formdata
