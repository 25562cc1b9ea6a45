#include "app/objects/application/creader_configreader.h"

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

CReader_ConfigReader::CReader_ConfigReader() = default;

int32_t CReader_ConfigReader::GetInteger(uint32_t key, int32_t* value) {
  KL_INT32 found = 0;
  if (!resource_.GetReader()->GetInteger(key, found)) return 0;
  if (value) *value = found;
  return 1;
}

int32_t CReader_ConfigReader::GetString(uint32_t key, CKL_ByteString* text) {
  CKL_ByteString found;
  const bool ok = resource_.GetBytes(key, found);
  if (text) *text = ok ? found : CKL_ByteString();
  return ok ? 1 : 0;
}

int32_t CReader_ConfigReader::GetWideString(uint32_t key, CKL_WideString* text) {
  CKL_WideString found;
  const bool ok = resource_.GetReader()->GetWideString(key, found);
  if (text) *text = ok ? found : CKL_WideString();
  return ok ? 1 : 0;
}
