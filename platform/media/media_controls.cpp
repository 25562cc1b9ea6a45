// Registration of the player controls.
#include "platform/media/media_controls.h"

#include "platform/com/ole_api.h"
#include "platform/gdi/gdi_image.h"
#include "platform/media/internal/media_control.h"
#include "platform/media/media_driver.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace plat {
namespace {

constexpr ComClassEntry kMediaControlClasses[] = {
    {CLSID_MediaPlayerControl, kMediaPlayerProgId, &media_controls::CreatePlayerControl},
    {CLSID_MovieControl, nullptr, &media_controls::CreateMovieControl},
};

}  // namespace

bool RegisterMediaControls() {
  if (!GetMediaDriver().IsAvailable()) return false;
  // Registering the same list again changes nothing.
  RegisterComClasses(GetModuleHandleW(nullptr), kMediaControlClasses);
  return true;
}

bool media_controls::DriverAvailable() { return GetMediaDriver().IsAvailable(); }

}  // namespace plat
