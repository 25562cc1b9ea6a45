#include "forms/creader_fillerresourcedata.h"

#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/ireader_app.h"
#include "formfiller_ids.h"

CReader_FillerResourceData::CReader_FillerResourceData()
    : CReader_CompiledResData(formfiller_pack()) {}

CKL_WideString Reader_LoadFillerString(IReader_App* app, uint32_t id) {
  if (!app) return CKL_WideString();
  CReader_FillerResourceData data;
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  if (!pack) return CKL_WideString();
  CKL_WideString text = app->LoadStringFrom(pack, id);
  pack->Release();
  return text;
}
