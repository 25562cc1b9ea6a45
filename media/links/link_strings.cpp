#include "media/links/link_strings.h"

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_placeholder.h"
#include "link_ids.h"
#include "platform/framework/fw_dialog.h"
#include "platform/system/win_module.h"

namespace link_strings {

// The compiled data outlives every provider made over it.
CReader_CompiledResData& PackData() {
  static CReader_CompiledResData data(link_pack());
  return data;
}

}  // namespace link_strings

CReader_LinkPackScope::CReader_LinkPackScope()
    : pack_(CReader_ResourcePack::Create(&link_strings::PackData())) {}

CReader_LinkPackScope::~CReader_LinkPackScope() {
  if (pack_) pack_->Release();
}

CKL_WideString Link_LoadString(CReader_App* app, uint32_t id) {
  if (!app) return CKL_WideString();
  CReader_LinkPackScope scope;
  return scope.pack() ? app->LoadStringFrom(scope.pack(), id) : CKL_WideString();
}

CKL_WideString Link_FormatUndoCaption(CReader_App* app, uint32_t format_id, uint32_t name_id) {
  const CKL_WideString format = Link_LoadString(app, format_id);
  const CKL_WideString name = Link_LoadString(app, name_id);
  // The name goes in as text, so a translated format never reaches a
  // printf-style formatter.
  return KL_FillPlaceholder(format, name);
}

std::vector<uint8_t> CReader_LinkPackScope::CopyDialogTemplate(uint32_t id) const {
  return Reader_CopyDialogTemplate(pack_, id);
}

bool Link_BindDialog(FwDialog& dialog, std::vector<uint8_t>& bytes, uint32_t id, FwWnd* parent) {
  CReader_LinkPackScope scope;
  bytes = scope.CopyDialogTemplate(id);
  if (bytes.empty()) return false;
  if (!dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), parent))
    return false;
  // The pack is built into the program.
  dialog.SetTemplateSource(GetModuleHandleW(nullptr), id);
  return true;
}

void Link_TranslateDialog(CReader_App* app, HWND dialog, uint32_t id) {
  if (!app || !dialog) return;
  CReader_LinkPackScope scope;
  if (scope.pack()) app->TranslateWindow(scope.pack(), dialog, id);
  CReader_UIManager* ui = app->GetUIManager();
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(dialog);
}
