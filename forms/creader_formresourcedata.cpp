#include "forms/creader_formresourcedata.h"

#include "forms/internal/pack_text.h"
#include "forms_ids.h"

CReader_FormResourceData::CReader_FormResourceData() : CReader_CompiledResData(forms_pack()) {}

CKL_WideString Reader_LoadFormString(IReader_App* app, uint32_t id) {
  CReader_FormResourceData data;
  return forms_packtext::LoadPackText(app, data, id);
}
