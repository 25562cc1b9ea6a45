#include "epub/module/epub_resources.h"

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "epub_ids.h"
#include "platform/resources/resource_pack.h"

namespace {

// The compiled data outlives every provider made over it.
CReader_CompiledResData& PackData() {
  static CReader_CompiledResData data(epub_pack());
  return data;
}

}  // namespace

CEPUB_PackScope::CEPUB_PackScope() : pack_(CReader_ResourcePack::Create(&PackData())) {}

CEPUB_PackScope::~CEPUB_PackScope() {
  if (pack_) pack_->Release();
}

CKL_WideString EPUB_LoadString(CReader_App* app, uint32_t id) {
  CEPUB_PackScope scope;
  if (app && scope.pack()) return app->LoadStringFrom(scope.pack(), id);
  std::u16string_view text = epub_pack().String(id);
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}

CKL_DIBSource* EPUB_LoadImage(CReader_App* app, uint32_t id) {
  CEPUB_PackScope scope;
  return app && scope.pack() ? Reader_LoadPngPackageWhenUsed(scope.pack(), id).release() : nullptr;
}

HMENU EPUB_LoadMenu(CReader_App* app, uint32_t id) {
  CEPUB_PackScope scope;
  if (!scope.pack()) return nullptr;
  HMENU menu = scope.pack()->LoadMenu(id);
  if (menu && app) app->TranslateMenu(scope.pack(), menu, id);
  return menu;
}

HCURSOR EPUB_LoadCursor(uint32_t id) {
  CEPUB_PackScope scope;
  return scope.pack() ? scope.pack()->LoadCursor(id) : nullptr;
}
