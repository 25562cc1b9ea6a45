#include "media/pages/creader_mediapagesparts.h"

#include <memory>
#include <new>

#include "annot/modules/creader_propertybox.h"
#include "app/objects/application/creader_app.h"
#include "media/core/creader_mediaparts.h"
#include "media/pages/creader_imagesettingpage.h"
#include "media/pages/creader_mediaappearancepage.h"
#include "media/pages/creader_screensettingpage.h"
#include "media/pages/creader_soundsettingpage.h"

namespace media_pages_parts {

// The box keeps the pages until the application ends; the module ends only
// while it shuts down, after the box has closed.
class Pages final : public CReader_MediaPart {
 public:
  explicit Pages(CReader_App* app) : appearance_(app), image_(app), screen_(app), sound_(app) {
    if (CReader_PropertyBox* box = Reader_GetPropertyBox(app)) {
      box->AddPage(&appearance_);
      box->AddPage(&image_);
      box->AddPage(&screen_);
      box->AddPage(&sound_);
    }
  }

 private:
  CReader_MediaAppearancePage appearance_;
  CReader_ImageSettingPage image_;
  CReader_ScreenSettingPage screen_;
  CReader_SoundSettingPage sound_;
};

std::unique_ptr<CReader_MediaPart> InstallPages(CReader_MediaModule&, CReader_App* app,
                                                CReader_AnnotHandlerMgr*) {
  if (!app) return nullptr;
  return std::unique_ptr<CReader_MediaPart>(new (std::nothrow) Pages(app));
}

}  // namespace media_pages_parts

void Media_InstallPageParts() {
  Media_SetPartInstaller(CReader_MediaPartKind::kPropertyPages, media_pages_parts::InstallPages);
}

void Media_RemovePageParts() {
  Media_SetPartInstaller(CReader_MediaPartKind::kPropertyPages, nullptr);
}
