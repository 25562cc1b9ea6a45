// Media player providers over a fake multimedia annotation module: every
// provider of one application sees the module's one player list.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "js/api/cjs_mediaprovider.h"
#include "js/api/ijs_scripthost.h"

struct CReader_MediaPlayerSettings {
  int id = 0;
};

namespace js_api_test {
namespace {

class FakeModule;

class FakePlayer : public CReader_MediaPlayer {
 public:
  FakePlayer(FakeModule* module, int id) : module_(module), id_(id) {}
  void Open() override { opened_ = true; }
  void Close() override;
  int id() const { return id_; }
  bool opened() const { return opened_; }

 private:
  FakeModule* module_;
  int id_;
  bool opened_ = false;
};

class FakeModule : public CReader_MediaAnnotModule {
 public:
  ~FakeModule() override {
    for (CReader_MediaPlayer* player : owned_) delete player;
  }
  CReader_MediaPlayer* NewPlayer(const CReader_MediaPlayerSettings& settings) override {
    owned_.push_back(new FakePlayer(this, settings.id));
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
  int capacity = 100;

 private:
  std::vector<CReader_MediaPlayer*> players_;
  std::vector<CReader_MediaPlayer*> owned_;
};

void FakePlayer::Close() {
  module_->Remove(this);
  delete this;
}

class MediaHost : public IJS_ScriptHost {
 public:
  CReader_MediaAnnotModule* GetMediaAnnotModule() override { return module; }
  CReader_MediaAnnotModule* module = nullptr;
};

struct HolderDeleter {
  void operator()(CJS_MediaProviderHolder* holder) const { holder->Release(); }
};
using Holder = std::unique_ptr<CJS_MediaProviderHolder, HolderDeleter>;

TEST(MediaProvider, ProvidersOfOneApplicationShareThePlayerList) {
  FakeModule module;
  MediaHost host;
  host.module = &module;
  Holder first(JSApi_CreateMediaProvider(&host));
  Holder second(JSApi_CreateMediaProvider(&host));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetProvider()->Reserved(), 0);

  auto* opened = static_cast<FakePlayer*>(first->GetProvider()->OpenPlayer({1}));
  auto* created = static_cast<FakePlayer*>(second->GetProvider()->CreatePlayer({2}));
  ASSERT_TRUE(opened && created);
  EXPECT_TRUE(opened->opened());
  EXPECT_FALSE(created->opened());

  std::vector<CReader_MediaPlayer*> players;
  EXPECT_EQ(second->GetProvider()->GetPlayers(players), 2);
  EXPECT_EQ(players, (std::vector<CReader_MediaPlayer*>{opened, created}));

  first.reset();  // players stay with the module
  opened->Close();
  players.clear();
  EXPECT_EQ(second->GetProvider()->GetPlayers(players), 1);
  EXPECT_EQ(players, std::vector<CReader_MediaPlayer*>{created});
}

TEST(MediaProvider, FullListStillReturnsThePlayer) {
  FakeModule module;
  module.capacity = 1;
  MediaHost host;
  host.module = &module;
  Holder holder(JSApi_CreateMediaProvider(&host));
  CJS_MediaPlayerProvider* provider = holder->GetProvider();
  ASSERT_NE(provider->OpenPlayer({1}), nullptr);
  CReader_MediaPlayer* unfiled = provider->OpenPlayer({2});
  ASSERT_NE(unfiled, nullptr);
  std::vector<CReader_MediaPlayer*> players;
  EXPECT_EQ(provider->GetPlayers(players), 1);
  EXPECT_EQ(std::count(players.begin(), players.end(), unfiled), 0);
}

TEST(MediaProvider, WithoutModuleMakesNothing) {
  MediaHost host;
  Holder holder(JSApi_CreateMediaProvider(&host));
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->GetProvider()->GetModule(), nullptr);
  EXPECT_EQ(holder->GetProvider()->OpenPlayer({1}), nullptr);
  std::vector<CReader_MediaPlayer*> players;
  EXPECT_EQ(holder->GetProvider()->GetPlayers(players), 0);
}

}  // namespace
}  // namespace js_api_test
