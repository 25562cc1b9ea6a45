// What the media script objects make players through: a provider over the
// application's multimedia annotation module, so that the module owns every
// player, whether a script or a screen annotation started it.
#ifndef JS_API_CJS_MEDIAPROVIDER_H_
#define JS_API_CJS_MEDIAPROVIDER_H_

#include <memory>
#include <vector>

#include "js/api/creader_mediaannotmodule.h"

class IJS_ScriptHost;

class CJS_MediaPlayerProvider {
 public:
  // Takes the host's multimedia annotation module; null when it has none.
  explicit CJS_MediaPlayerProvider(IJS_ScriptHost* host);
  virtual ~CJS_MediaPlayerProvider() = default;

  // A player made from `params`, started and filed in the module's list.
  // A player the list cannot take is still returned.
  virtual CReader_MediaPlayer* OpenPlayer(const CReader_MediaOpenParams& params);
  // The same without starting it.
  virtual CReader_MediaPlayer* CreatePlayer(const CReader_MediaOpenParams& params);
  // Appends the module's players to `players` in list order and answers how
  // many the list holds, even when `players` could not take them all.
  virtual int GetPlayers(std::vector<CReader_MediaPlayer*>& players);
  virtual int Reserved() { return 0; }

  CReader_MediaAnnotModule* GetModule() const { return module_; }

 private:
  CReader_MediaPlayer* MakePlayer(const CReader_MediaOpenParams& params, bool open);

  CReader_MediaAnnotModule* module_;
};

// Handed to a media script object, which keeps it for its lifetime and then
// releases it; releasing deletes the provider, not the players.
class CJS_MediaProviderHolder {
 public:
  explicit CJS_MediaProviderHolder(IJS_ScriptHost* host);
  CJS_MediaProviderHolder(const CJS_MediaProviderHolder&) = delete;
  CJS_MediaProviderHolder& operator=(const CJS_MediaProviderHolder&) = delete;
  virtual void Release();
  virtual CJS_MediaPlayerProvider* GetProvider() { return provider_.get(); }
  virtual ~CJS_MediaProviderHolder();

 private:
  std::unique_ptr<CJS_MediaPlayerProvider> provider_;
};

// Null when out of memory.
CJS_MediaProviderHolder* JSApi_CreateMediaProvider(IJS_ScriptHost* host);

#endif  // JS_API_CJS_MEDIAPROVIDER_H_
