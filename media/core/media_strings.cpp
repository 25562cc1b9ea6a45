#include "media/core/media_strings.h"

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_placeholder.h"
#include "media_ids.h"
#include "platform/framework/fw_dialog.h"
#include "platform/system/win_module.h"

namespace {

// The compiled data outlives every provider made over it.
CReader_CompiledResData& PackData() {
  static CReader_CompiledResData data(media_pack());
  return data;
}

}  // namespace

CReader_MediaPackScope::CReader_MediaPackScope()
    : pack_(CReader_ResourcePack::Create(&PackData())) {}

CReader_MediaPackScope::~CReader_MediaPackScope() {
  if (pack_) pack_->Release();
}

CKL_WideString Media_LoadString(CReader_App* app, uint32_t id) {
  if (!app) return CKL_WideString();
  CReader_MediaPackScope scope;
  return scope.pack() ? app->LoadStringFrom(scope.pack(), id) : CKL_WideString();
}

CKL_WideString Media_FormatString(CReader_App* app, uint32_t format_id,
                                  const CKL_WideString& value) {
  return KL_FillPlaceholder(Media_LoadString(app, format_id), value);
}

std::vector<uint8_t> Media_LoadDialogTemplate(uint32_t id) {
  CReader_MediaPackScope scope;
  return Reader_CopyDialogTemplate(scope.pack(), id);
}

bool Media_BindPackDialog(CReader_ResourcePack* pack, FwDialog& dialog, std::vector<uint8_t>& bytes,
                          uint32_t id, FwWnd* parent) {
  bytes = Reader_CopyDialogTemplate(pack, id);
  if (bytes.empty()) return false;
  if (!dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), parent))
    return false;
  // The packs are built into the program.
  dialog.SetTemplateSource(GetModuleHandleW(nullptr), id);
  return true;
}

void Media_TranslatePackDialog(CReader_App* app, CReader_ResourcePack* pack, HWND dialog,
                               uint32_t id) {
  if (!app || !dialog) return;
  if (pack) app->TranslateWindow(pack, dialog, id);
  CReader_UIManager* ui = app->GetUIManager();
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(dialog);
}

bool Media_BindDialog(FwDialog& dialog, std::vector<uint8_t>& bytes, uint32_t id, FwWnd* parent) {
  CReader_MediaPackScope scope;
  return Media_BindPackDialog(scope.pack(), dialog, bytes, id, parent);
}

void Media_TranslateDialog(CReader_App* app, HWND dialog, uint32_t id) {
  CReader_MediaPackScope scope;
  Media_TranslatePackDialog(app, scope.pack(), dialog, id);
}
