// Random input scripts on two threads against the window system's
// invariants, and the fuzz target's seed corpus replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "platform/win/backend.h"
#include "platform/win/win.h"

std::string PlatWinInputScript(const uint8_t* data, size_t size);

namespace {

TEST(InputScript, RandomScriptsKeepTheInvariants) {
  std::mt19937 random(20250116);
  for (int script = 0; script < 150; ++script) {
    std::vector<uint8_t> bytes(240);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    const std::string violation = PlatWinInputScript(bytes.data(), bytes.size());
    ASSERT_TRUE(violation.empty()) << "script " << script << ": " << violation;
  }
}

// A script installs a backend and a clock of its own frame; left installed,
// the next window call of the process would reach them after they are gone.
TEST(InputScript, ScriptUninstallsItsBackendAndClock) {
  plat::Backend* backend = &plat::CurrentBackend();
  plat::Clock* clock = &plat::CurrentClock();
  const std::vector<uint8_t> bytes = {0, 7, 1, 9, 3, 40, 5, 2, 0, 11};
  ASSERT_EQ(PlatWinInputScript(bytes.data(), bytes.size()), "");
  EXPECT_EQ(&plat::CurrentBackend(), backend);
  EXPECT_EQ(&plat::CurrentClock(), clock);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"AfterScript";
  ASSERT_TRUE(RegisterClassExW(&wc));
  HWND window = CreateWindowExW(0, u"AfterScript", u"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20,
                                nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(window, nullptr);
  DestroyWindow(window);
  UnregisterClassW(u"AfterScript", nullptr);
}

TEST(InputScript, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/input_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(PlatWinInputScript(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename().string();
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
}

}  // namespace
