#include "media/screen/media_soundplay.h"

#include <new>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "media/core/media_catalog.h"
#include "media/core/media_files.h"
#include "media/core/media_sound.h"
#include "media/players/creader_player.h"
#include "platform/system/win_file.h"

namespace media_soundplay {

// The key of a sound player's path among its private data.
const char kPathKey = 0;

void FreePath(void* path) { delete static_cast<CKL_WideString*>(path); }

}  // namespace media_soundplay

CKL_WideString Media_GetSoundPath(CReader_Player* player) {
  void* key = const_cast<char*>(&media_soundplay::kPathKey);
  auto* path = player ? static_cast<CKL_WideString*>(player->GetPrivateData(key)) : nullptr;
  return path ? *path : CKL_WideString();
}

CReader_MediaModule::SoundPlayers* Media_FindSoundMap(
    std::map<IReader_Document*, CReader_MediaModule::SoundPlayers>& maps,
    IReader_Document* document) {
  auto it = maps.find(document);
  return it == maps.end() ? nullptr : &it->second;
}

void Media_StopDocumentPlayers(IReader_Document* document) {
  CReader_App* app = document ? dynamic_cast<CReader_App*>(document->GetApp()) : nullptr;
  CReader_MediaModule* module = Media_FindMediaModule(app);
  if (!module) return;
  for (auto* maps : {&module->GetSoundAnnotPlayers(), &module->GetSoundActionPlayers()})
    if (CReader_MediaModule::SoundPlayers* map = Media_FindSoundMap(*maps, document))
      for (auto& [key, player] : *map)
        if (player) player->Stop();
}

Media_SoundResult Media_PlaySound(CReader_MediaModule& module, IReader_Document* document,
                                  CReader_MediaModule::SoundPlayers* map, const void* key,
                                  const CPDF_Stream* sound, HWND parent) {
  if (!sound || !map) return Media_SoundResult::kNotStarted;
  const CKL_WideString path = Media_MakeTempFilePath(CKL_WideString(u"wav"));
  if (path.IsEmpty() || !Media_WriteSoundAsWave(sound, path)) return Media_SoundResult::kNotStarted;
  CReader_PlayerWindowParams params;
  params.m_hParent = parent;
  params.m_dwFlags = kPlayerHidden;
  if (auto old = map->find(key); old != map->end()) {
    CReader_Player* previous = old->second;
    map->erase(old);
    if (previous) previous->Release();
  }
  CReader_Player* player = Media_CreatePlayer(CKL_ByteString("MCI"));
  if (!player) {
    DeleteFileW(path);
    return Media_SoundResult::kNotStarted;
  }
  (*map)[key] = player;
  if (auto* kept = new (std::nothrow) CKL_WideString(path))
    player->SetPrivateData(const_cast<char*>(&media_soundplay::kPathKey), kept,
                           media_soundplay::FreePath);
  if (player->Open(&params)) {
    Media_StopDocumentPlayers(document);
    if (player->Play(path, 0)) {
      module.AddTempFile(path);
      return Media_SoundResult::kPlaying;
    }
  }
  map->erase(key);
  player->Release();
  DeleteFileW(path);
  return Media_SoundResult::kFailed;
}
