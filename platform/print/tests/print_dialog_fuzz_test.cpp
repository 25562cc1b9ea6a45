// The print dialog fuzz target's seeds and random records, replayed under
// the test session (the canned answers run the dialogs that open).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "print_ids.h"

std::string PlatPrintDialogInput(const uint8_t* data, size_t size);

namespace {

TEST(PrintDialogFuzzTest, SeedsAndRandomRecordsFailWithACodeOrAnswerWellFormedBlocks) {
  plat::test::UiSession ui;
  // The canned answers: OK, then Cancel for a form that stayed after
  // refusing the pages; OK for the message box that said why.
  const HMODULE user32 = GetModuleHandleW(u"user32.dll");
  auto ok_then_cancel = [](plat::test::UiSession& s, HWND d) {
    plat::test::PressButton(IDOK)(s, d);
    if (IsWindow(d)) plat::test::PressButton(IDCANCEL)(s, d);
  };
  ui.OnModal(plat::test::FromTemplate(IDD_PRINT_DIALOG, user32), ok_then_cancel, false);
  ui.OnModal(plat::test::FromTemplate(IDD_PRINT_SETUP, user32), ok_then_cancel, false);
  ui.OnModal({u"#32770"}, plat::test::EndWith(IDOK), false);
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/print_dialog_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(PlatPrintDialogInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              "")
        << entry.path().filename().string();
    ++seeds;
  }
  EXPECT_GE(seeds, 10);
  std::mt19937 random(103);
  for (int k = 0; k < 150; ++k) {
    std::vector<uint8_t> bytes(1 + random() % 900);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    ASSERT_EQ(PlatPrintDialogInput(bytes.data(), bytes.size()), "") << k;
  }
  ui.RunUntilIdle();
}

}  // namespace
