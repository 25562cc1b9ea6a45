// Media player providers over a fake multimedia annotation module: every
// provider of one application sees the module's one player list.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "js/api/cjs_mediaprovider.h"
#include "js/api/ijs_scripthost.h"

#include "js/api/tests/media_fake.h"

namespace js_api_test {
namespace {

using FakeModule = media_fake::FakeMediaModule;
using FakePlayer = media_fake::FakeMediaPlayer;

// Open parameters whose settings carry `id` as the page.
struct IdParams {
  explicit IdParams(int id) {
    settings.page = id;
    params.settings = &settings;
  }
  operator const CReader_MediaOpenParams&() const { return params; }
  CReader_MediaPlayerSettings settings;
  CReader_MediaOpenParams params;
};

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

  auto* opened = static_cast<FakePlayer*>(first->GetProvider()->OpenPlayer(IdParams(1)));
  auto* created = static_cast<FakePlayer*>(second->GetProvider()->CreatePlayer(IdParams(2)));
  ASSERT_TRUE(opened && created);
  EXPECT_TRUE(opened->opened);
  EXPECT_FALSE(created->opened);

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
  ASSERT_NE(provider->OpenPlayer(IdParams(1)), nullptr);
  CReader_MediaPlayer* unfiled = provider->OpenPlayer(IdParams(2));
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
  EXPECT_EQ(holder->GetProvider()->OpenPlayer(IdParams(1)), nullptr);
  std::vector<CReader_MediaPlayer*> players;
  EXPECT_EQ(holder->GetProvider()->GetPlayers(players), 0);
}

}  // namespace
}  // namespace js_api_test
