#include "scripting/docprocess/docprocess_resources.h"

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "docprocess_ids.h"
#include "platform/resources/resource_pack.h"

namespace docprocess_resources_detail {

constexpr uint32_t kDialogResourceType = 5;

// A pack reader over the compiled data, made for one look-up and released
// right after, as the module reads its resources.
class PackReader {
 public:
  PackReader() : data_(DocProcessResources()), pack_(CReader_ResourcePack::Create(&data_)) {}
  ~PackReader() {
    if (pack_) pack_->Release();
  }
  PackReader(const PackReader&) = delete;
  PackReader& operator=(const PackReader&) = delete;
  CReader_ResourcePack* Get() const { return pack_; }

 private:
  CReader_CompiledResData data_;
  CReader_ResourcePack* pack_;
};

}  // namespace docprocess_resources_detail

using docprocess_resources_detail::PackReader;

const plat::ResourcePack& DocProcessResources() { return docprocess_pack(); }

CKL_WideString Reader_LoadDocProcessString(CReader_App* app, uint32_t id) {
  PackReader reader;
  if (app && reader.Get()) return app->LoadStringFrom(reader.Get(), id);
  std::u16string_view text = DocProcessResources().String(id);
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}

void Reader_ApplyDocProcessDialogTexts(CReader_App* app, HWND window, uint32_t template_id) {
  PackReader reader;
  if (app && reader.Get() && window) app->TranslateWindow(reader.Get(), window, template_id);
}

void Reader_ApplyDocProcessTheme(CReader_App* app, HWND window) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_DialogThemer* themer = ui ? ui->GetThemer() : nullptr;
  if (themer && window) themer->Apply(window);
}

std::span<const uint8_t> Reader_DocProcessTemplate(uint32_t template_id) {
  const std::span<const uint8_t>* bytes =
      DocProcessResources().Unpack(template_id, docprocess_resources_detail::kDialogResourceType);
  return bytes ? *bytes : std::span<const uint8_t>();
}

CKL_Bitmap* Reader_LoadDocProcessImage(CReader_App* app, uint32_t id) {
  PackReader reader;
  return app && reader.Get() ? app->LoadPackImage(reader.Get(), id) : nullptr;
}
