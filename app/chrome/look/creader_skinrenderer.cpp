#include "app/chrome/look/creader_skinrenderer.h"

bool CReader_SkinRenderer::LoadImage(KitImageList* list, const KitControlRendererInfo& info) {
  if (!path_.empty()) return list->Load(path_);
  return KitControlRenderer::LoadImage(list, info);
}
