// The chrome's fuzz targets replayed on every build: the compiled test pack
// in the provider target's layout with cut and bit-flipped variants, and
// the committed PNG seeds whole and cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/chrome/look/creader_pngimage.h"
#include "app/chrome/tests/chrome_test_util.h"
#include "app/core/testing/app_test_files.h"
#include "chrometest_ids.h"
#include "platform/resources/resource_pack.h"
#include "platform/testing/ui_session.h"

int ChromeRespackFuzzOne(const uint8_t* data, size_t size);
int ChromePngFuzzOne(const uint8_t* data, size_t size);
int GifPictureFuzzOne(const uint8_t* data, size_t size);
int ChromeDockStateApply(const uint8_t* data, size_t size);
int ChromeDockStateFuzzOne(const uint8_t* data, size_t size);
int ChromeBarStateApply(const uint8_t* data, size_t size);
int ChromeBarStateFuzzOne(const uint8_t* data, size_t size);

namespace chrome_fuzz_replay_test {

std::vector<uint8_t> PackSeed() {
  const plat::ResourcePack& pack = chrometest_pack();
  std::vector<uint8_t> seed{static_cast<uint8_t>(pack.EntryCount())};
  std::vector<uint8_t> block;
  for (size_t i = 0; i < pack.EntryCount(); ++i) {
    plat::ResourcePack::Entry e;
    pack.ReadEntry(i, &e);
    const std::span<const uint8_t> bytes = pack.PackedBytes(i);
    const uint32_t words[4] = {e.id, e.type, static_cast<uint32_t>(block.size()), e.size};
    const auto* p = reinterpret_cast<const uint8_t*>(words);
    seed.insert(seed.end(), p, p + 16);
    block.insert(block.end(), bytes.begin(), bytes.end());
  }
  seed.insert(seed.end(), block.begin(), block.end());
  return seed;
}

TEST(ChromeFuzzReplay, ProviderSeedAndVariants) {
  plat::test::UiSession ui;
  const std::vector<uint8_t> seed = PackSeed();
  std::vector<std::vector<uint8_t>> inputs{seed};
  for (size_t cut = 1; cut < seed.size(); cut += 1 + seed.size() / 48)
    inputs.emplace_back(seed.begin(), seed.begin() + cut);
  std::mt19937 random(211);
  for (int i = 0; i < 150; ++i) {
    std::vector<uint8_t> flipped = seed;
    flipped[1 + random() % (seed.size() - 1)] ^= static_cast<uint8_t>(1u << (random() % 8));
    inputs.push_back(std::move(flipped));
  }
  for (const std::vector<uint8_t>& input : inputs) {
    // A copy of exactly the input, so a read past it is a sanitizer error.
    std::vector<uint8_t> copy(input);
    ChromeRespackFuzzOne(copy.data(), copy.size());
  }
  ChromeRespackFuzzOne(nullptr, 0);
  EXPECT_GT(inputs.size(), 150u);
}

// The committed seeds the fuzzer starts from (the test pack written by
// platform/resources/tests/data/make_pack_seeds.py, and a pack whose menu
// is a template's header alone) run whole.
TEST(ChromeFuzzReplay, ProviderCommittedSeeds) {
  plat::test::UiSession ui;
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(chrome_test::DataPath("respack_seeds"))) {
    std::vector<uint8_t> bytes = chrome_test::ReadBytes(entry.path());
    ASSERT_FALSE(bytes.empty()) << entry.path();
    ASSERT_GT(bytes.size(), 1 + (bytes[0] & 0x7Fu) * 16) << "the directory is cut";
    ChromeRespackFuzzOne(bytes.data(), bytes.size());
    ++seeds;
  }
  EXPECT_EQ(seeds, 2);
}

TEST(ChromeFuzzReplay, PngSeedsAndTheirPrefixes) {
  int replayed = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(chrome_test::DataPath("png_seeds"))) {
    const std::vector<uint8_t> bytes = chrome_test::ReadBytes(entry.path());
    for (size_t cut = 0; cut <= bytes.size(); cut += 1 + bytes.size() / 40) {
      std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + cut);
      ChromePngFuzzOne(prefix.data(), prefix.size());
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 100);
}

TEST(ChromeFuzzReplay, GifSeedsAndTheirPrefixes) {
  int replayed = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(chrome_test::DataPath("gif_seeds"))) {
    const std::vector<uint8_t> bytes = chrome_test::ReadBytes(entry.path());
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + cut);
      GifPictureFuzzOne(prefix.data(), prefix.size());
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 200);
  Reader_UninstallKitImageCodecs();
}

// The settings targets' replay: each seed of folder goes through apply,
// whose answer check(name, answer) looks at, and then 30 copies of it,
// each with three characters put at random places from alphabet, through
// one. The number of seeds.
template <typename Check>
int ReplayMutatedSeeds(const char* folder, unsigned random_seed, std::string_view alphabet,
                       int (*apply)(const uint8_t*, size_t), int (*one)(const uint8_t*, size_t),
                       Check check) {
  int replayed = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(CHROME_TEST_DATA) / folder)) {
    const std::string seed = app_test::ReadAll(entry.path());
    check(entry.path().filename().string(),
          apply(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()));
    std::mt19937 random(random_seed);
    for (int round = 0; round < 30; ++round) {
      std::string text = seed;
      for (int flips = 0; flips < 3 && !text.empty(); ++flips)
        text[random() % text.size()] = alphabet[random() % alphabet.size()];
      one(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    ++replayed;
  }
  return replayed;
}

TEST(ChromeFuzzReplay, DockStateSeedsAndMutationsApplySafely) {
  plat::test::UiSession ui;
  const int replayed =
      ReplayMutatedSeeds("dock_state_seeds", 234, "0123456789abcdef,:\"\n-", ChromeDockStateApply,
                         ChromeDockStateFuzzOne, [](const std::string& name, int loaded) {
                           // Every pane has a key in these two, so the saved layout is applied.
                           if (name == "group_of_five.reg" || name == "count_two_billion.reg") {
                             EXPECT_EQ(loaded, 1) << name;
                           }
                         });
  EXPECT_GE(replayed, 4);
  ui.RunUntilIdle();
}

TEST(ChromeFuzzReplay, BarStateSeedsAndMutationsLoadSafely) {
  plat::test::UiSession ui;
  const int replayed =
      ReplayMutatedSeeds("bar_state_seeds", 235, "0123456789abcdef,:\"\n[]\\=", ChromeBarStateApply,
                         ChromeBarStateFuzzOne, [](const std::string& name, int favorites) {
                           // The saved list gives GoBack, a separator and Hand; without one
                           // the defaults (FullScreen, Hand, GoBack, GoForward).
                           if (name == "favorites.reg") {
                             EXPECT_EQ(favorites, 3) << name;
                           } else if (name == "empty.reg") {
                             EXPECT_EQ(favorites, 4) << name;
                           }
                         });
  EXPECT_GE(replayed, 4);
  ui.RunUntilIdle();
}

}  // namespace chrome_fuzz_replay_test
