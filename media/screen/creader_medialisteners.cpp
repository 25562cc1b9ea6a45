#include "media/screen/creader_medialisteners.h"

#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "media/core/creader_mediamodule.h"
#include "media/core/creader_scriptplayer.h"
#include "media/core/media_document.h"
#include "media/players/creader_player.h"
#include "media/screen/creader_screenannot.h"
#include "media/screen/media_playingscreens.h"

namespace media_listeners {

void ReleaseMap(std::map<IReader_Document*, CReader_MediaModule::SoundPlayers>& maps,
                IReader_Document* document) {
  auto it = maps.find(document);
  if (it == maps.end()) return;
  // Taken out first: a player's last report must find no entry.
  CReader_MediaModule::SoundPlayers players = std::move(it->second);
  maps.erase(it);
  for (auto& [key, player] : players)
    if (player) player->Release();
}

}  // namespace media_listeners

void CReader_MediaAppEventHandler::OnUILanguageChanged() {
  if (CReader_MediaModule* module = Media_FindMediaModule(app_)) Media_RetitleToolItems(*module);
}

void CReader_MediaAppEventHandler::OnCurrentToolChanged(CReader_Tool* /*previous*/,
                                                        CReader_Tool* /*current*/) {
  Media_CloseAllPlayingScreens(app_);
}

void CReader_MediaDocEventHandler::OnDocumentOpened(IReader_Document* document) {
  CReader_MediaModule* module = Media_FindMediaModule(app_);
  if (!module || !document) return;
  media_listeners::ReleaseMap(module->GetSoundAnnotPlayers(), document);
  media_listeners::ReleaseMap(module->GetSoundActionPlayers(), document);
  module->GetSoundAnnotPlayers()[document];
  module->GetSoundActionPlayers()[document];
}

void CReader_MediaDocEventHandler::OnDocumentWillClose(IReader_Document* document) {
  CReader_MediaModule* module = Media_FindMediaModule(app_);
  if (!module || !document) return;
  media_listeners::ReleaseMap(module->GetSoundAnnotPlayers(), document);
  media_listeners::ReleaseMap(module->GetSoundActionPlayers(), document);
  std::vector<CReader_Annot*>& playing = module->GetPlayingScreens();
  for (size_t i = 0; i < playing.size();) {
    CReader_ScreenAnnot* screen = Media_AsScreenAnnot(playing[i]);
    if (!screen) {
      playing.erase(playing.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (screen->GetDocument() == document) {
      // Takes the screen off the list: the walk stays at this index.
      screen->ReleaseAllPlayers();
    } else {
      ++i;
    }
  }
}

void CReader_MediaDocEventHandler::OnAfterPagePaint(CReader_DocView* view, HDC /*dc*/) {
  CReader_MediaModule* module = Media_FindMediaModule(app_);
  if (!module || !view) return;
  for (int i = 0; i < module->GetPlayerCount(); ++i)
    if (auto* player = dynamic_cast<CReader_ScriptPlayer*>(module->GetPlayerAt(i)))
      player->UpdatePlacement();
  IReader_Document* document = view->GetDocument();
  for (CReader_Annot* annot : std::vector<CReader_Annot*>(module->GetPlayingScreens())) {
    CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
    if (!screen || screen->GetDocument() != document) continue;
    if (CReader_PageView* page_view = Media_FindPageView(view, screen->GetAnnotDict()))
      screen->UpdatePlayerRects(page_view);
  }
}

void CReader_MediaDocEventHandler::OnViewDestroyed(CReader_DocView* view) {
  if (CReader_MediaModule* module = Media_FindMediaModule(app_))
    Media_DeleteViewScriptPlayers(*module, view);
}

void CReader_MediaPageEventHandler::Close() { Media_CloseAllPlayingScreens(app_); }
