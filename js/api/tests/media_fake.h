// A multimedia annotation module for tests: its players keep a copy of what
// they were opened with, and the test can close them from outside.
#ifndef JS_API_TESTS_MEDIA_FAKE_H_
#define JS_API_TESTS_MEDIA_FAKE_H_

#include <algorithm>
#include <memory>
#include <vector>

#include "js/api/creader_mediaannotmodule.h"

namespace media_fake {

class FakeMediaModule;

class FakeMediaPlayer : public CReader_MediaPlayer {
 public:
  FakeMediaPlayer(FakeMediaModule* module, const CReader_MediaOpenParams& params,
                  CReader_Document* document)
      : module_(module), params(params), document_(document) {
    if (params.settings) settings = *params.settings;
    if (params.settings && params.settings->floating) floating = *params.settings->floating;
    settings.floating = &floating;
    this->params.settings = &settings;
  }
  CReader_Document* GetDocument() override { return document_; }
  bool IsOpen() override { return opened; }
  bool IsPlaying() override { return opened; }
  CReader_MediaPlayerSettings* GetSettings() override { return &settings; }
  void SetVisible(int32_t visible) override { settings.visible = visible; }
  void Open() override { opened = true; }
  void Close() override;

  FakeMediaModule* module_;
  CReader_MediaOpenParams params;
  CReader_MediaPlayerSettings settings;
  CReader_MediaFloatingWindow floating;
  bool opened = false;

 private:
  CReader_Document* document_;
};

class FakeMediaModule : public CReader_MediaAnnotModule {
 public:
  ~FakeMediaModule() override {
    for (CReader_MediaPlayer* player : owned_) delete player;
  }
  CReader_MediaPlayer* NewPlayer(const CReader_MediaOpenParams& params) override {
    owned_.push_back(new FakeMediaPlayer(this, params, documentOf ? documentOf(params) : nullptr));
    return owned_.back();
  }
  int GetPlayerCount() const override { return static_cast<int>(players_.size()); }
  CReader_MediaPlayer* GetPlayerAt(int index) const override { return players_[index]; }
  bool AppendPlayer(CReader_MediaPlayer* player) override {
    if (static_cast<int>(players_.size()) >= capacity) return false;
    players_.push_back(player);
    return true;
  }
  void Remove(CReader_MediaPlayer* player) {
    players_.erase(std::remove(players_.begin(), players_.end(), player), players_.end());
    owned_.erase(std::remove(owned_.begin(), owned_.end(), player), owned_.end());
  }
  FakeMediaPlayer* Player(int index) const {
    return static_cast<FakeMediaPlayer*>(players_.at(index));
  }

  int capacity = 100;
  // The document a new player belongs to; none when unset.
  CReader_Document* (*documentOf)(const CReader_MediaOpenParams& params) = nullptr;

 private:
  std::vector<CReader_MediaPlayer*> players_;
  std::vector<CReader_MediaPlayer*> owned_;
};

inline void FakeMediaPlayer::Close() {
  module_->Remove(this);
  delete this;
}

}  // namespace media_fake

#endif  // JS_API_TESTS_MEDIA_FAKE_H_
