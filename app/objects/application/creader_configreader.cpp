#include "app/objects/application/creader_configreader.h"

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"

CReader_ConfigReader::CReader_ConfigReader() {
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(CReader_ConfigData::kResourceId),
                                 CReader_ConfigData::kResourceType);
  if (!resource) return;
  const void* bytes = LockResource(LoadResource(nullptr, resource));
  if (!bytes) return;
  data_.SetData(static_cast<const KL_BYTE*>(bytes), SizeofResource(nullptr, resource));
  data_.BuildIndex();
}

int32_t CReader_ConfigReader::GetInteger(uint32_t key, int32_t* value) {
  KL_INT32 found = 0;
  if (!data_.GetInteger(key, found)) return 0;
  if (value) *value = found;
  return 1;
}

int32_t CReader_ConfigReader::GetString(uint32_t key, CKL_ByteString* text) {
  CKL_ByteString found;
  const bool ok = data_.GetString(key, found);
  if (text) *text = ok ? found : CKL_ByteString();
  return ok ? 1 : 0;
}

int32_t CReader_ConfigReader::GetWideString(uint32_t key, CKL_WideString* text) {
  CKL_WideString found;
  const bool ok = data_.GetWideString(key, found);
  if (text) *text = ok ? found : CKL_WideString();
  return ok ? 1 : 0;
}
