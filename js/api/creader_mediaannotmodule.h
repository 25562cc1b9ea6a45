// The multimedia annotation module as the script objects see it: the list of
// open media players that it owns, whoever started them, and the records a
// player is opened from. The multimedia module implements these classes; the
// script host hands out its instance.
#ifndef JS_API_CREADER_MEDIAANNOTMODULE_H_
#define JS_API_CREADER_MEDIAANNOTMODULE_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_Annot;
class CReader_Document;
class CReader_PageView;

// The window a floating player shows in; the rectangle is in window
// coordinates, top above bottom.
struct CReader_MediaFloatingWindow {
  int32_t align = 4;
  int32_t over = 0;
  int32_t canResize = 0;
  int32_t hasClose = 0;
  int32_t hasTitle = 0;
  CKL_WideString title;
  int32_t isOffScreen = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct CReader_MediaPlayerSettings {
  int32_t autoPlay = 1;
  CKL_WideString baseURL;
  uint32_t bgColor = 0xFFFFFF;  // 0x00BBGGRR
  float bgOpacity = 1.0f;
  int32_t duration = 0;
  int32_t page = 0;
  int32_t repeat = 1;
  int32_t showUI = 0;
  int32_t visible = 1;
  int32_t volume = 100;
  int32_t windowType = 1;
  CReader_MediaFloatingWindow* floating = nullptr;  // borrowed
  CKL_WideString name;
};

// What a player is opened from; the player copies all of it.
struct CReader_MediaOpenParams {
  CReader_PageView* owner = nullptr;     // borrowed: the view the player belongs to
  CReader_Annot* annot = nullptr;        // borrowed: the screen annotation, or null
  CPDF_Dictionary* rendition = nullptr;  // borrowed: the rendition, or null
  CKL_WideString url;
  CKL_WideString mimeType;
  CReader_MediaPlayerSettings* settings = nullptr;  // borrowed
  uint32_t reserved[2] = {0, 0};
};

class CReader_MediaPlayer {
 public:
  virtual ~CReader_MediaPlayer() = default;
  // Borrowed: the document of the view the player was opened on.
  virtual CReader_Document* GetDocument() = 0;
  // True while it has a playback engine that is not closed.
  virtual bool IsOpen() = 0;
  virtual bool IsPlaying() = 0;
  // Borrowed: the player's own settings; may be null.
  virtual CReader_MediaPlayerSettings* GetSettings() = 0;
  // Stores the value as the settings' visible and shows or hides the
  // playback window.
  virtual void SetVisible(int32_t visible) = 0;
  // Starts the player.
  virtual void Open() = 0;
  // Takes the player out of its module's list and deletes it.
  virtual void Close() = 0;
  virtual int32_t Reserved() { return 1; }
};

class CReader_MediaAnnotModule {
 public:
  virtual ~CReader_MediaAnnotModule() = default;
  // A new player made from `params`, not yet filed in the list; null when
  // it cannot be made.
  virtual CReader_MediaPlayer* NewPlayer(const CReader_MediaOpenParams& params) = 0;
  virtual int GetPlayerCount() const = 0;
  virtual CReader_MediaPlayer* GetPlayerAt(int index) const = 0;
  // Files `player` at the end of the list; false when the list cannot grow.
  virtual bool AppendPlayer(CReader_MediaPlayer* player) = 0;
};

// Whether `player` is still one of the module's listed players (a player
// closed since is gone and must not be used). False for a null module.
inline bool ReaderMedia_IsListed(CReader_MediaAnnotModule* module, CReader_MediaPlayer* player) {
  if (!module || !player) return false;
  const int count = module->GetPlayerCount();
  for (int i = 0; i < count; ++i)
    if (module->GetPlayerAt(i) == player) return true;
  return false;
}

#endif  // JS_API_CREADER_MEDIAANNOTMODULE_H_
