// Replays the page window's fuzz target in one session: the committed seeds
// and a fixed series of generated inputs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "pdf/devices/ckl_gdiplusext.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

void* KL_PageViewFuzzStart(plat::test::UiSession& ui);
void KL_PageViewFuzzEnd(void* program);
int KL_PageViewFuzzRun(void* program, const uint8_t* data, size_t size);

namespace {

TEST(PageViewFuzzReplay, SeedsAndGeneratedInputs) {
  plat::test::UiSession ui;
  plat::RegisterSystemControls();
  KL_InitWindowsDevices(false);
  plat::test::TestApp app;
  void* program = KL_PageViewFuzzStart(ui);
  int replayed = 0;
  auto run = [&](const std::string& data) {
    KL_PageViewFuzzRun(program, reinterpret_cast<const uint8_t*>(data.data()), data.size());
    ++replayed;
  };
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "pageview_seeds";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    run(bytes.str());
  }
  std::mt19937 random(20261218);
  const int count = std::getenv("PAGORY_LONG_TESTS") ? 3000 : 120;
  for (int i = 0; i < count; ++i) {
    std::string data(32 + random() % 200, '\0');
    for (char& byte : data) byte = static_cast<char>(random());
    run(data);
  }
  KL_PageViewFuzzEnd(program);
  EXPECT_GE(replayed, 40);
}

}  // namespace
