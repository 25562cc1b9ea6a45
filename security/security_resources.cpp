#include "security/security_resources.h"

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/resources/resource_pack.h"
#include "security_ids.h"

namespace security_resources {

constexpr uint32_t kMenuResourceType = 4;
constexpr uint32_t kDialogResourceType = 5;

// The compiled data outlives every provider made over it.
CReader_CompiledResData& PackData() {
  static CReader_CompiledResData data(security_pack());
  return data;
}

std::span<const uint8_t> Unpack(uint32_t id, uint32_t type) {
  const std::span<const uint8_t>* bytes = security_pack().Unpack(id, type);
  return bytes ? *bytes : std::span<const uint8_t>();
}

}  // namespace security_resources

CReader_SecurityPackScope::CReader_SecurityPackScope()
    : pack_(CReader_ResourcePack::Create(&security_resources::PackData())) {}

CReader_SecurityPackScope::~CReader_SecurityPackScope() {
  if (pack_) pack_->Release();
}

CKL_WideString Security_LoadString(CReader_App* app, uint32_t id) {
  CReader_SecurityPackScope scope;
  if (app && scope.pack()) return app->LoadStringFrom(scope.pack(), id);
  std::u16string_view text = security_pack().String(id);
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}

void Security_PrepareDialog(CReader_App* app, HWND window, uint32_t template_id) {
  if (!app || !window) return;
  CReader_SecurityPackScope scope;
  if (scope.pack()) app->TranslateWindow(scope.pack(), window, template_id);
  CReader_UIManager* ui = app->GetUIManager();
  CReader_DialogThemer* themer = ui ? ui->GetThemer() : nullptr;
  if (themer) themer->Apply(window);
}

std::span<const uint8_t> Security_DialogTemplate(uint32_t template_id) {
  return security_resources::Unpack(template_id, security_resources::kDialogResourceType);
}

std::span<const uint8_t> Security_MenuTemplate(uint32_t template_id) {
  return security_resources::Unpack(template_id, security_resources::kMenuResourceType);
}

CKL_DIBSource* Security_LoadImage(CReader_App* app, uint32_t id) {
  CReader_SecurityPackScope scope;
  return app && scope.pack() ? Reader_LoadPngPackageWhenUsed(scope.pack(), id).release() : nullptr;
}
