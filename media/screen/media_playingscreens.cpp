#include "media/screen/media_playingscreens.h"

#include "media/core/creader_mediamodule.h"
#include "media/screen/creader_screenannot.h"

void Media_CloseAllPlayingScreens(CReader_App* app) {
  CReader_MediaModule* module = Media_FindMediaModule(app);
  if (!module) return;
  std::vector<CReader_Annot*>& playing = module->GetPlayingScreens();
  // Each release takes its screen off the list.
  for (size_t i = playing.size(); i-- > 0;) {
    if (i >= playing.size()) continue;
    if (CReader_ScreenAnnot* screen = Media_AsScreenAnnot(playing[i])) {
      screen->ReleaseAllPlayers();
    } else {
      playing.erase(playing.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  playing.clear();
}
