// Helpers of the font tests: a pinned font set for fontconfig (only the
// fonts of the Debian packages the tests name, plus fonts the tests
// generate with fontTools), Python with fontTools as an independent
// reference, and a fixture that runs the graphics engine.
#ifndef PDF_GRAPHICS_TESTS_FONTS_TEST_UTIL_H_
#define PDF_GRAPHICS_TESTS_FONTS_TEST_UTIL_H_

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/tests/python_test_util.h"

// Suites of other folders that use the pinned fonts point this at the
// graphics tests' data folder, where the font generator lives.
#ifndef PAGORY_FONTS_TEST_DATA
#define PAGORY_FONTS_TEST_DATA PAGORY_TEST_DATA
#endif

namespace fonts_test {

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The pinned font set, made once per process before fontconfig is first
// used: a configuration listing only the font folders of fonts-urw-base35,
// fonts-liberation2, fonts-dejavu-core and fonts-noto-cjk (found with dpkg
// -L), the folder of the generated fonts, the packages' own alias rules
// for the standard 14 and the metric-compatible aliases.
class PinnedFonts {
 public:
  static const PinnedFonts& Get() {
    static PinnedFonts pinned;
    return pinned;
  }
  bool ready() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The folder of the fonts make_test_fonts.py wrote.
  std::string Generated(const std::string& name) const { return generated_ + "/" + name; }
  const std::string& config() const { return config_; }

  ~PinnedFonts() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }

 private:
  PinnedFonts() {
    // A temporary folder that cannot be used (TMPDIR naming a missing
    // folder) is reported like a missing package: thrown out of the static
    // initialisation, the suite set-up would stop half-way and its tear-down
    // then work on a registry that was never made.
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) {
      error_ = "no temporary folder for the pinned fonts: " + error.message();
      return;
    }
    const std::filesystem::path root = temp / ("pagory_fonts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root, error);
    if (error) {
      error_ = "cannot make " + root.string() + ": " + error.message();
      return;
    }
    root_ = root.string();
    generated_ = root_ + "/generated";
    const std::string script = std::string(PAGORY_FONTS_TEST_DATA) + "/make_test_fonts.py";
    if (CommandOutput(PAGORY_PYTHON " " + script + " " + generated_ + " && echo ok").empty() &&
        CommandOutput("python3 " + script + " " + generated_ + " && echo ok").empty()) {
      error_ = "python3 with fontTools (python3-fonttools) is not installed";
      return;
    }
    std::set<std::string> folders;
    std::vector<std::string> includes;
    for (const char* package :
         {"fonts-urw-base35", "fonts-liberation2", "fonts-dejavu-core", "fonts-noto-cjk"}) {
      std::string files = CommandOutput(std::string("dpkg -L ") + package + " 2>/dev/null");
      if (files.empty()) {
        error_ = std::string(package) + " is not installed";
        return;
      }
      for (const std::string& file : Lines(files)) {
        std::string extension = std::filesystem::path(file).extension().string();
        if (extension == ".otf" || extension == ".ttf" || extension == ".ttc") {
          folders.insert(std::filesystem::path(file).parent_path().string());
        }
        for (const char* rules :
             {"urw-nimbus-sans.conf", "urw-nimbus-roman.conf", "urw-nimbus-mono-ps.conf",
              "urw-standard-symbols-ps.conf", "urw-d050000l.conf"}) {
          if (std::filesystem::path(file).filename() == rules &&
              file.find("conf.avail") != std::string::npos) {
            includes.push_back(file);
          }
        }
      }
    }
    const char* metric_aliases = "/usr/share/fontconfig/conf.avail/30-metric-aliases.conf";
    if (std::filesystem::exists(metric_aliases)) includes.push_back(metric_aliases);
    config_ = root_ + "/fonts.conf";
    std::ofstream out(config_);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        << "<fontconfig>\n";
    for (const std::string& folder : folders) out << "  <dir>" << folder << "</dir>\n";
    out << "  <dir>" << generated_ << "</dir>\n";
    out << "  <cachedir>" << root_ << "/cache</cachedir>\n";
    // The packages' rules for the standard names come before the metric
    // aliases, as the system's numbering orders them.
    for (const std::string& include : includes) {
      out << "  <include ignore_missing=\"yes\">" << include << "</include>\n";
    }
    out << "</fontconfig>\n";
    out.close();
    setenv("FONTCONFIG_FILE", config_.c_str(), 1);
  }

  std::string root_;
  std::string generated_;
  std::string config_;
  std::string error_;
};

// Runs each test inside a started graphics engine over the pinned fonts.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PinnedFonts::Get().ready()) GTEST_SKIP() << PinnedFonts::Get().error();
    ASSERT_TRUE(KL_InitGraphicsEngine());
  }
  void TearDown() override { KL_DestroyGraphicsEngine(); }
  static std::string Generated(const std::string& name) {
    return PinnedFonts::Get().Generated(name);
  }
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace fonts_test

#endif  // PDF_GRAPHICS_TESTS_FONTS_TEST_UTIL_H_
