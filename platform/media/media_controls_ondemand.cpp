// The player controls registered on demand. This list is the program's own
// (a static library it links), not the media library's: registering it
// calls nothing there, so a program that links the media library delayed
// opens it only when a caller first looks one of the classes up.
#include "platform/com/ole_api.h"
#include "platform/media/internal/media_control.h"
#include "platform/media/media_controls.h"
#include "platform/system/win_module.h"

namespace plat {
namespace {

constexpr ComClassEntry kOnDemandMediaControlClasses[] = {
    {CLSID_MediaPlayerControl, kMediaPlayerProgId, &media_controls::CreatePlayerControl,
     &media_controls::DriverAvailable},
    {CLSID_MovieControl, nullptr, &media_controls::CreateMovieControl,
     &media_controls::DriverAvailable},
};

}  // namespace

void RegisterMediaControlsOnDemand() {
  RegisterComClasses(GetModuleHandleW(nullptr), kOnDemandMediaControlClasses);
}

}  // namespace plat
