#include "js/api/cjs_scriptdialog.h"

#include <span>

#include "js/api/ijs_scripthost.h"
#include "js/api/jsmodule_resources.h"
#include "platform/gdi/gdi_objects.h"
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

CJS_ScriptDialog::~CJS_ScriptDialog() {
  if (brush_) DeleteObject(brush_);
}

INT_PTR CJS_ScriptDialog::RunOver(HWND owner) {
  JSApi_ScriptDialogOwner owner_ref(owner);
  if (!JSApi_BindScriptDialog(*this, template_id_, owner ? &owner_ref : nullptr)) return -1;
  const INT_PTR ended = DoModal();
  m_pParentWnd = nullptr;
  return ended;
}

void CJS_ScriptDialog::StartDialog() {
  host_->ApplyDialogTexts(m_hWnd, template_id_);
  host_->ApplyTheme(m_hWnd);
  brush_ = CreateSolidBrush(host_->GetThemeBackgroundColor(m_hWnd));
  SetWindowTextW(title_);
}
