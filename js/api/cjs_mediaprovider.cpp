#include "js/api/cjs_mediaprovider.h"

#include <new>

#include "js/api/ijs_scripthost.h"

CJS_MediaPlayerProvider::CJS_MediaPlayerProvider(IJS_ScriptHost* host)
    : module_(host ? host->GetMediaAnnotModule() : nullptr) {}

CReader_MediaPlayer* CJS_MediaPlayerProvider::MakePlayer(const CReader_MediaOpenParams& params,
                                                         bool open) {
  if (!module_) return nullptr;
  CReader_MediaPlayer* player = module_->NewPlayer(params);
  if (!player) return nullptr;
  if (open) player->Open();
  // Unfiled when the list cannot grow; the caller still gets it.
  module_->AppendPlayer(player);
  return player;
}

CReader_MediaPlayer* CJS_MediaPlayerProvider::OpenPlayer(const CReader_MediaOpenParams& params) {
  return MakePlayer(params, true);
}

CReader_MediaPlayer* CJS_MediaPlayerProvider::CreatePlayer(const CReader_MediaOpenParams& params) {
  return MakePlayer(params, false);
}

int CJS_MediaPlayerProvider::GetPlayers(std::vector<CReader_MediaPlayer*>& players) {
  if (!module_) return 0;
  const int count = module_->GetPlayerCount();
  for (int i = 0; i < count; ++i) {
    try {
      players.push_back(module_->GetPlayerAt(i));
    } catch (const std::bad_alloc&) {
      // The caller's list is full: skip this player, still report the count.
    }
  }
  return count;
}

CJS_MediaProviderHolder::CJS_MediaProviderHolder(IJS_ScriptHost* host)
    : provider_(std::make_unique<CJS_MediaPlayerProvider>(host)) {}

CJS_MediaProviderHolder::~CJS_MediaProviderHolder() { provider_.reset(); }

void CJS_MediaProviderHolder::Release() { delete this; }

CJS_MediaProviderHolder* JSApi_CreateMediaProvider(IJS_ScriptHost* host) {
  try {
    return new CJS_MediaProviderHolder(host);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
