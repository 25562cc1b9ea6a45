#include "dialogs/reader_globalwndpack.h"

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "globalwnd_ids.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"

IReader_ResourceData* Reader_GlobalWndResData() {
  static CReader_CompiledResData data(globalwnd_pack());
  return &data;
}

CKL_WideString GlobalWnd_LoadString(CReader_App* app, uint32_t id) {
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(Reader_GlobalWndResData());
  if (!pack) return CKL_WideString();
  CKL_WideString text;
  if (app)
    text = app->LoadStringFrom(pack, id);
  else
    Reader_LoadStringEx(text, pack, id);
  pack->Release();
  return text;
}

std::vector<uint8_t> GlobalWnd_CopyDialogTemplate(uint32_t id) {
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(Reader_GlobalWndResData());
  std::vector<uint8_t> copy = Reader_CopyDialogTemplate(pack, id);
  if (pack) pack->Release();
  return copy;
}

CReader_GlobalWndDialog::CReader_GlobalWndDialog(CReader_App* app, uint32_t template_id,
                                                 FwWnd* parent)
    : app_(app), template_id_(template_id), template_(GlobalWnd_CopyDialogTemplate(template_id)) {
  if (!template_.empty()) {
    InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), parent);
    SetTemplateSource(GetModuleHandleW(nullptr), template_id_);
  }
}

INT_PTR CReader_GlobalWndDialog::DoModal() {
  if (template_.empty()) return -1;
  return FwDialog::DoModal();
}

BOOL CReader_GlobalWndDialog::CreateModeless(FwWnd* owner) {
  if (template_.empty()) return FALSE;
  return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()), owner);
}

BOOL CReader_GlobalWndDialog::OnInitDialog() {
  FwDialog::OnInitDialog();
  if (!app_) return TRUE;
  if (CReader_ResourcePack* pack = CReader_ResourcePack::Create(Reader_GlobalWndResData())) {
    app_->TranslateWindow(pack, m_hWnd, template_id_);
    pack->Release();
  }
  CReader_UIManager* ui = app_->GetUIManager();
  if (ui && ui->GetThemeHook()) ui->GetThemeHook()->ApplyTheme(m_hWnd);
  return TRUE;
}
