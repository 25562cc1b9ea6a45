#include "js/api/cjs_scriptdialog.h"

#include <span>

#include "js/api/jsmodule_resources.h"
#include "platform/resources/resource_pack.h"
#include "platform/system/win_module.h"

namespace {
constexpr uint32_t kDialogResourceType = 5;
}

bool JSApi_BindScriptDialog(FwDialog& dialog, uint32_t template_id, FwWnd* parent) {
  // The pack's payloads live as long as the pack, which outlives every run.
  const std::span<const uint8_t>* bytes =
      JSModuleResources().Unpack(template_id, kDialogResourceType);
  if (!bytes || bytes->empty()) return false;
  if (!dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(bytes->data()), parent)) {
    return false;
  }
  // The module's pack is part of the program.
  dialog.SetTemplateSource(GetModuleHandleW(nullptr), template_id);
  return true;
}
