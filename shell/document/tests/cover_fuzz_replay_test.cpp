// Replays the cover fuzz target's committed seeds, whole and cut short, as
// an ordinary test, with the page and render modules running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/core/resources/reader_resources.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "platform/testing/ui_session.h"
#include "shell/startup/reader_coremodules.h"

int KL_CoverFuzzOne(const uint8_t* data, size_t size);

namespace cover_fuzz_replay_test {

TEST(CoverFuzzReplay, SeedsAndTheirPrefixes) {
  plat::test::UiSession ui;
  Reader_RegisterProgramResources();
  // Earlier tests of the same run may have left the core running; the
  // seeds then run on those modules.
  std::optional<CReader_CoreModules> modules;
  if (!CPDF_ModuleRegistry::Instance()) {
    modules.emplace();
    ASSERT_TRUE(modules->Start());
  }
  int replayed = 0;
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "cover_seeds";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    for (size_t cut = 0; cut <= data.size(); cut += 61) {
      // A copy of just the prefix, so a read past it is a sanitizer error.
      const std::string prefix = data.substr(0, cut);
      KL_CoverFuzzOne(reinterpret_cast<const uint8_t*>(prefix.data()), prefix.size());
      ++replayed;
    }
    KL_CoverFuzzOne(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  }
  if (modules) modules->Stop();
  EXPECT_GE(replayed, 60);
}

}  // namespace cover_fuzz_replay_test
