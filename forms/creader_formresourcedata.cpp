#include "forms/creader_formresourcedata.h"

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/ireader_app.h"
#include "forms_ids.h"

CReader_FormResourceData::CReader_FormResourceData() : CReader_CompiledResData(forms_pack()) {}

CKL_WideString Reader_LoadFormString(IReader_App* app, uint32_t id) {
  if (!app) return CKL_WideString();
  CReader_FormResourceData data;
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  if (!pack) return CKL_WideString();
  CKL_WideString text = app->LoadStringFrom(pack, id);
  pack->Release();
  return text;
}
