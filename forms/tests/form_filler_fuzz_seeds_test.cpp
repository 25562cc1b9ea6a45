// form_fuzzer's seeds (the core form suite's form_seeds) and a few generated
// hostile forms replayed through the form filler's part of the target, and
// through the whole target: the filler, then the core's form on the
// document the filler left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "forms/fuzz/form_filler_fuzz.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/fuzz/pdf_from_objects.h"

namespace form_filler_fuzz_seeds_test {
namespace {

int Replay(const std::string& bytes) {
  return Reader_FormFillerFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

int ReplayBoth(const std::string& bytes) {
  return Reader_FormFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A one-page file holding the widgets (each a field dictionary's entries).
std::string Form(const std::vector<std::string>& widgets) {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>",
                                      "<< /Type /Pages /Kids [4 0 R] /Count 1 >>", "", ""};
  std::string refs;
  for (size_t i = 0; i < widgets.size(); ++i) refs += std::to_string(5 + i) + " 0 R ";
  objects[2] = "<< /Fields [" + refs + "] /DA (/Helv 0 Tf 0 g) >>";
  objects[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [" + refs + "] >>";
  for (size_t i = 0; i < widgets.size(); ++i)
    objects.push_back("<< /Type /Annot /Subtype /Widget /P 4 0 R /T (f" + std::to_string(i) + ") " +
                      widgets[i] + " >>");
  return pdf_fuzz::PdfFromObjects(objects);
}

// Widgets with the hostile numbers of the sanitizer sweep: a comb of
// 2^31 - 1 cells, a bevelled border of width 2^31 - 1, a Rect beyond the
// integer range, a list whose "I" is at the top of the range, CJK text.
std::vector<std::string> HostileWidgets() {
  const std::string rect = "/Rect [10 10 200 40] ";
  return {
      "/FT /Tx /Ff 16777216 /MaxLen 2147483647 /MK << /BC [1 0 0] >> " + rect,
      "/FT /Tx /BS << /W 2147483647 /S /B >> /MK << /BC [0 0 1] >> " + rect,
      "/FT /Tx /Rect [-4e9 -4e9 4e9 4e9]",
      "/FT /Ch /Ff 2097152 /Opt [(a) (b)] /V [(b)] /I [1 2147483647] " + rect,
      "/FT /Tx /V <FEFF4E2D65E5> " + rect,
  };
}

// The seeds by name, with their bytes.
std::vector<std::pair<std::string, std::string>> Seeds() {
  std::vector<std::pair<std::string, std::string>> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::string(PAGORY_TEST_DATA) + "/../../../pdf/interactive/tests/data/form_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.emplace_back(
        entry.path().filename().string(),
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  std::sort(seeds.begin(), seeds.end());
  return seeds;
}

TEST(FormFillerFuzzSeeds, EverySeedIsFilled) {
  const auto seeds = Seeds();
  for (const auto& [name, bytes] : seeds) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Replay(bytes), 0);
    EXPECT_EQ(ReplayBoth(bytes), 0);
  }
  EXPECT_GT(seeds.size(), 0u);
}

// The target keeps one application for many inputs: every seed in turn, and
// the hostile forms after them, in one application, which each document
// leaves as it found it (no document open, no filler held).
TEST(FormFillerFuzzSeeds, OneApplicationFillsEverySeedInTurn) {
  Reader_FormFillerFuzzAppPtr app = Reader_FormFillerFuzzMakeApp();
  ASSERT_NE(app, nullptr);
  std::vector<std::pair<std::string, std::string>> inputs = Seeds();
  ASSERT_GT(inputs.size(), 0u);
  for (const std::string& widget : HostileWidgets()) inputs.emplace_back(widget, Form({widget}));
  for (int round = 0; round < 2; ++round) {
    for (const auto& [name, bytes] : inputs) {
      SCOPED_TRACE(name);
      EXPECT_EQ(Reader_FormFuzzOneIn(app.get(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                     bytes.size()),
                0);
      EXPECT_EQ(Reader_FormFillerFuzzAppHeld(app.get()), 0);
    }
  }
}

// The hostile widgets filled end to end, each alone and all on one page,
// and files that do not parse.
// The target skips libFuzzer's empty first call: the parser refuses an
// empty file, which the target's other paths are shown to do here.
TEST(FormFillerFuzzSeeds, AnEmptyInputIsRefusedByTheParser) {
  EXPECT_EQ(Replay(std::string()), 0);
  EXPECT_EQ(ReplayBoth(std::string()), 0);
  CPDF_Parser parser;
  const uint8_t none = 0;
  EXPECT_NE(parser.OpenMemory(&none, 0, false), CPDF_Parser::kSuccess);
}

TEST(FormFillerFuzzSeeds, HostileFormsAreFilled) {
  const std::vector<std::string> widgets = HostileWidgets();
  for (const std::string& widget : widgets) {
    SCOPED_TRACE(widget);
    EXPECT_EQ(Replay(Form({widget})), 0);
    EXPECT_EQ(ReplayBoth(Form({widget})), 0);
  }
  EXPECT_EQ(Replay(Form(widgets)), 0);
  EXPECT_EQ(ReplayBoth(Form(widgets)), 0);
  for (const std::string& damaged : {std::string(), std::string("%PDF-1.7\nnot a file")}) {
    EXPECT_EQ(Replay(damaged), 0);
    EXPECT_EQ(ReplayBoth(damaged), 0);
  }
}

}  // namespace
}  // namespace form_filler_fuzz_seeds_test
