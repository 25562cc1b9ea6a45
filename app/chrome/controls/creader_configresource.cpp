#include "app/chrome/controls/creader_configresource.h"

#include "base/ckl_bytestring.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"

CReader_ConfigResource::CReader_ConfigResource(LPCWSTR name, LPCWSTR type)
    : reader_(std::make_unique<CReader_ConfigData>()) {
  Load(name, type);
}

CReader_ConfigResource::CReader_ConfigResource()
    : CReader_ConfigResource(MAKEINTRESOURCEW(CReader_ConfigData::kResourceId),
                             CReader_ConfigData::kResourceType) {}

CReader_ConfigResource::~CReader_ConfigResource() = default;

int CReader_ConfigResource::Load(LPCWSTR name, LPCWSTR type) {
  // The program's own resources stay loaded for its life, so nothing is
  // freed here; the reader keeps a copy of the bytes.
  HRSRC resource = FindResourceW(nullptr, name, type);
  if (!resource) return 0;
  const void* bytes = LockResource(LoadResource(nullptr, resource));
  const DWORD size = SizeofResource(nullptr, resource);
  reader_->SetData(static_cast<const KL_BYTE*>(bytes), bytes ? size : 0);
  reader_->BuildIndex();
  return 1;
}

bool CReader_ConfigResource::GetBytes(KL_UINT32 id, CKL_ByteString& text) const {
  if (reader_->GetString(id, text)) return true;
  text = CKL_ByteString();
  return false;
}
