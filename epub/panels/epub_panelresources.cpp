#include "epub/panels/epub_panelresources.h"

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "bookmarkpanel_ids.h"
#include "pagespanel_ids.h"
#include "platform/resources/resource_pack.h"

namespace {

// The compiled data outlives every provider made over it.
CReader_CompiledResData& PackData(EPUB_PanelPack pack) {
  static CReader_CompiledResData pages(pagespanel_pack());
  static CReader_CompiledResData bookmarks(bookmarkpanel_pack());
  return pack == EPUB_PanelPack::kPages ? pages : bookmarks;
}

const plat::ResourcePack& Compiled(EPUB_PanelPack pack) {
  return pack == EPUB_PanelPack::kPages ? pagespanel_pack() : bookmarkpanel_pack();
}

class PackScope {
 public:
  explicit PackScope(EPUB_PanelPack pack) : pack_(CReader_ResourcePack::Create(&PackData(pack))) {}
  ~PackScope() {
    if (pack_) pack_->Release();
  }
  PackScope(const PackScope&) = delete;
  PackScope& operator=(const PackScope&) = delete;
  CReader_ResourcePack* get() const { return pack_; }

 private:
  CReader_ResourcePack* pack_;
};

}  // namespace

CKL_WideString EPUB_PanelString(CReader_App* app, EPUB_PanelPack pack, uint32_t id) {
  PackScope scope(pack);
  if (app && scope.get()) return app->LoadStringFrom(scope.get(), id);
  std::u16string_view text = Compiled(pack).String(id);
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}

CKL_Bitmap* EPUB_PanelImage(CReader_App* app, EPUB_PanelPack pack, uint32_t id) {
  PackScope scope(pack);
  return app && scope.get() ? app->LoadPackImage(scope.get(), id) : nullptr;
}

HBITMAP EPUB_PanelBitmap(EPUB_PanelPack pack, uint32_t id) {
  PackScope scope(pack);
  return scope.get() ? scope.get()->LoadBitmap(id) : nullptr;
}

HCURSOR EPUB_PanelCursor(EPUB_PanelPack pack, uint32_t id) {
  PackScope scope(pack);
  return scope.get() ? scope.get()->LoadCursor(id) : nullptr;
}
