#include "markup/base/toolbar/reader_toolbarpack.h"

#include "app/chrome/creader_resourcepack.h"
#include "platform/system/win_constants.h"
#include "toolbar_ids.h"

CReader_ToolbarPackScope::CReader_ToolbarPackScope()
    : data_(toolbar_pack()), pack_(CReader_ResourcePack::Create(&data_)) {}

CReader_ToolbarPackScope::~CReader_ToolbarPackScope() {
  if (pack_) pack_->Release();
}

std::vector<uint8_t> CReader_ToolbarPackScope::CopyDialogTemplate(uint32_t id) const {
  return Reader_CopyDialogTemplate(pack_, id);
}

IReader_ResourceData* Reader_ToolbarResData() {
  static CReader_CompiledResData data(toolbar_pack());
  return &data;
}

uint32_t Reader_ToolbarPackEntryCount() {
  CReader_CompiledResData data(toolbar_pack());
  return data.GetDirectoryLength() / 4;
}
