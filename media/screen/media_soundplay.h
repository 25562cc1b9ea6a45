// Sounds played from a document: a Sound annotation's or Sound action's
// stream written to a temporary WAV file and played by a hidden MCI
// player kept in the media module's per-document map under its key.
#ifndef MEDIA_SCREEN_MEDIA_SOUNDPLAY_H_
#define MEDIA_SCREEN_MEDIA_SOUNDPLAY_H_

#include "media/core/creader_mediamodule.h"
#include "platform/system/win_types.h"

class CPDF_Stream;
class CReader_Player;
class IReader_Document;

enum class Media_SoundResult {
  kNotStarted,  // nothing was made or the WAV could not be written
  kFailed,      // the player could not open or play; nothing is left
  kPlaying,     // the player plays; the WAV is in the module's list
};

// Plays the stream in the map entry of the key (the previous player of the
// key released first). Every other sound player of the document is
// stopped before this one starts. A null map plays nothing and leaves no
// file. A WAV for which no player can be made is deleted at once.
Media_SoundResult Media_PlaySound(CReader_MediaModule& module, IReader_Document* document,
                                  CReader_MediaModule::SoundPlayers* map, const void* key,
                                  const CPDF_Stream* sound, HWND parent);

// The WAV file a sound player plays; empty for another player.
CKL_WideString Media_GetSoundPath(CReader_Player* player);

// Stop on every player of the document's Sound annotations and Sound
// actions; the maps stay as they are.
void Media_StopDocumentPlayers(IReader_Document* document);

// The document's map in the module's map of maps, null when it has none.
CReader_MediaModule::SoundPlayers* Media_FindSoundMap(
    std::map<IReader_Document*, CReader_MediaModule::SoundPlayers>& maps,
    IReader_Document* document);

#endif  // MEDIA_SCREEN_MEDIA_SOUNDPLAY_H_
