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
    ++replayed;
    return KL_PageViewFuzzRun(program, reinterpret_cast<const uint8_t*>(data.data()), data.size());
  };
  auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  const std::filesystem::path dir = std::filesystem::path(PAGORY_TEST_DATA) / "pageview_seeds";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    // Each seed runs steps in a page window; the session fails the test if
    // one leaves a loop waiting for input (a press on a caption did).
    EXPECT_GT(run(read(entry.path())), 0);
  }
  std::mt19937 random(20261218);
  const int count = std::getenv("PAGORY_LONG_TESTS") ? 3000 : 120;
  for (int i = 0; i < count; ++i) {
    std::string data(32 + random() % 200, '\0');
    for (char& byte : data) byte = static_cast<char>(random());
    run(data);
  }
  // Whatever the inputs did, the next one still gets its page window.
  EXPECT_GT(run(read(dir / "every_operation")), 0);
  EXPECT_GT(run(read(dir / "press_beside_the_page_window")), 0);
  EXPECT_GT(run(read(dir / "annotations")), 0);
  KL_PageViewFuzzEnd(program);
  EXPECT_GE(replayed, 40);
}

}  // namespace
