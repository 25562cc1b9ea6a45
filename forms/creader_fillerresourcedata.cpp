#include "forms/creader_fillerresourcedata.h"

#include "app/chrome/creader_builtinresdata.h"
#include "formfiller_ids.h"
#include "forms/internal/pack_text.h"

CKL_WideString Reader_LoadFillerString(IReader_App* app, uint32_t id) {
  if (!app) return CKL_WideString();
  // Over the compiled pack, which lives as long as the program.
  CReader_CompiledResData data(formfiller_pack());
  return forms_packtext::LoadPackText(app, data, id);
}
