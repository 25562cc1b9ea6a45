#include "media/richmedia/richmedia_strings.h"

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_placeholder.h"
#include "richmedia_ids.h"

namespace {

// The compiled data outlives every provider made over it.
CReader_CompiledResData& PackData() {
  static CReader_CompiledResData data(richmedia_pack());
  return data;
}

}  // namespace

CReader_RichMediaPackScope::CReader_RichMediaPackScope()
    : pack_(CReader_ResourcePack::Create(&PackData())) {}

CReader_RichMediaPackScope::~CReader_RichMediaPackScope() {
  if (pack_) pack_->Release();
}

CKL_WideString RichMedia_LoadString(CReader_App* app, uint32_t id) {
  if (!app) return CKL_WideString();
  CReader_RichMediaPackScope scope;
  return scope.pack() ? app->LoadStringFrom(scope.pack(), id) : CKL_WideString();
}

CKL_WideString RichMedia_FormatString(CReader_App* app, uint32_t format_id,
                                      const CKL_WideString& value) {
  return KL_FillPlaceholder(RichMedia_LoadString(app, format_id), value);
}

HCURSOR RichMedia_LoadCursor(uint32_t id) {
  CReader_RichMediaPackScope scope;
  return scope.pack() ? scope.pack()->LoadCursor(static_cast<UINT>(id)) : nullptr;
}

std::vector<uint8_t> RichMedia_LoadDialogTemplate(uint32_t id) {
  CReader_RichMediaPackScope scope;
  return Reader_CopyDialogTemplate(scope.pack(), id);
}

void RichMedia_TranslateDialog(CReader_App* app, HWND dialog, uint32_t id) {
  if (!app || !dialog) return;
  CReader_RichMediaPackScope scope;
  if (scope.pack()) app->TranslateWindow(scope.pack(), dialog, id);
  CReader_UIManager* ui = app->GetUIManager();
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(dialog);
}
