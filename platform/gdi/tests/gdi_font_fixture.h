// The pinned fonts of the text tests: a private fontconfig file that names
// only the folders of the pinned font packages.
#ifndef PLATFORM_GDI_TESTS_GDI_FONT_FIXTURE_H_
#define PLATFORM_GDI_TESTS_GDI_FONT_FIXTURE_H_

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/gdi/gdi_text.h"

namespace gdi_test {

// The folders of the pinned packages, found with dpkg -L.
std::set<std::string> PinnedFolders();

// Runs a command and answers its standard output ("" when it cannot run).
std::string RunCommand(const std::string& command);

class FontTest : public testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  static HFONT Font(const char16_t* face, int height, int weight = FW_NORMAL);
  static HFONT FontOf(const LOGFONTW& lf) { return CreateFontIndirectW(&lf); }
  static LOGFONTW Record(const char16_t* face, int height, int weight = FW_NORMAL);
  static bool pinned_;
};

}  // namespace gdi_test

#endif  // PLATFORM_GDI_TESTS_GDI_FONT_FIXTURE_H_
