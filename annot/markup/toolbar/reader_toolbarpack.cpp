#include "annot/markup/toolbar/reader_toolbarpack.h"

#include "app/chrome/creader_resourcepack.h"
#include "platform/system/win_constants.h"
#include "toolbar_ids.h"

CReader_ToolbarPackScope::CReader_ToolbarPackScope()
    : data_(toolbar_pack()), pack_(CReader_ResourcePack::Create(&data_)) {}

CReader_ToolbarPackScope::~CReader_ToolbarPackScope() {
  if (pack_) pack_->Release();
}

std::vector<uint8_t> CReader_ToolbarPackScope::CopyDialogTemplate(uint32_t id) const {
  if (!pack_) return {};
  HRSRC found = pack_->FindResource(MAKEINTRESOURCEW(id), RT_DIALOG);
  if (!found) return {};
  const auto* bytes = static_cast<const uint8_t*>(pack_->LockResource(pack_->LoadResource(found)));
  DWORD size = pack_->SizeofResource(found);
  if (!bytes || size == 0) return {};
  return std::vector<uint8_t>(bytes, bytes + size);
}

IReader_ResourceData* Reader_ToolbarResData() {
  static CReader_CompiledResData data(toolbar_pack());
  return &data;
}

uint32_t Reader_ToolbarPackEntryCount() {
  CReader_CompiledResData data(toolbar_pack());
  return data.GetDirectoryLength() / 4;
}
