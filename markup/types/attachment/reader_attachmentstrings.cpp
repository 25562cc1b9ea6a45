#include "markup/types/attachment/reader_attachmentstrings.h"

#include <memory>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/creader_uimanager.h"
#include "fileattachment_ids.h"
#include "platform/framework/fw_dialog.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win_window.h"

namespace attachment_strings_detail {

// The compiled data outlives every provider made over it.
CReader_CompiledResData& PackData() {
  static CReader_CompiledResData data(fileattachment_pack());
  return data;
}

}  // namespace attachment_strings_detail

CReader_AttachmentPackScope::CReader_AttachmentPackScope()
    : pack_(CReader_ResourcePack::Create(&attachment_strings_detail::PackData())) {}

CReader_AttachmentPackScope::~CReader_AttachmentPackScope() {
  if (pack_) pack_->Release();
}

std::vector<uint8_t> CReader_AttachmentPackScope::CopyDialogTemplate(uint32_t id) const {
  return Reader_CopyDialogTemplate(pack_, id);
}

CKL_WideString Reader_LoadAttachmentString(CReader_App* app, uint32_t id) {
  if (!app) return CKL_WideString();
  CReader_AttachmentPackScope scope;
  return scope.pack() ? app->LoadStringFrom(scope.pack(), id) : CKL_WideString();
}

void Reader_ShowAttachmentText(CReader_App* app, const CKL_WideString& text) {
  if (!app || text.IsEmpty()) return;
  CReader_UIManager* ui = app->GetUIManager();
  if (!ui) return;
  HWND owner = app->GetFrameHost() ? app->GetFrameHost()->GetMainFrameWindow() : nullptr;
  ui->MessageBox(text, 0x40, CKL_WideString(), nullptr, 0, owner);
}

void Reader_ShowAttachmentMessage(CReader_App* app, uint32_t id) {
  Reader_ShowAttachmentText(app, Reader_LoadAttachmentString(app, id));
}

bool Reader_BindAttachmentDialog(FwDialog& dialog, std::vector<uint8_t>& bytes, uint32_t id,
                                 FwWnd* parent) {
  CReader_AttachmentPackScope scope;
  bytes = scope.CopyDialogTemplate(id);
  if (bytes.empty()) return false;
  if (!dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), parent)) {
    return false;
  }
  // The module's pack is built into the program.
  dialog.SetTemplateSource(GetModuleHandleW(nullptr), id);
  return true;
}

void Reader_TranslateAttachmentDialog(CReader_App* app, HWND dialog, uint32_t id) {
  if (!app) return;
  CReader_AttachmentPackScope scope;
  if (scope.pack()) app->TranslateWindow(scope.pack(), dialog, id);
  CReader_UIManager* ui = app->GetUIManager();
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(dialog);
}
