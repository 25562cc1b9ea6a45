// The looks' state-image renderer: the kit's control renderer whose image
// comes from a file when a path is set (".png" through the interface's PNG
// loader, other files as Windows bitmaps), else from the bitmap or resource
// the caller gives in the parameters.
#ifndef APP_CHROME_LOOK_CREADER_SKINRENDERER_H_
#define APP_CHROME_LOOK_CREADER_SKINRENDERER_H_

#include <string>

#include "platform/kit/kit_control_renderer.h"

class CReader_SkinRenderer : public KitControlRenderer {
 public:
  void SetFilePath(std::u16string path) { path_ = std::move(path); }
  const std::u16string& GetFilePath() const { return path_; }

 protected:
  bool LoadImage(KitImageList* list, const KitControlRendererInfo& info) override;

 private:
  std::u16string path_;
};

#endif  // APP_CHROME_LOOK_CREADER_SKINRENDERER_H_
