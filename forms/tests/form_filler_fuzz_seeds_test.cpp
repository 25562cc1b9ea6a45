// form_fuzzer's seeds (the core form suite's form_seeds) and a few generated
// hostile forms replayed through the form filler's part of the target, and
// through the whole target: the filler, then the core's form on the
// document the filler left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/fuzz/form_filler_fuzz.h"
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

TEST(FormFillerFuzzSeeds, EverySeedIsFilled) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::string(PAGORY_TEST_DATA) + "/../../../pdf/interactive/tests/data/form_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Replay(bytes), 0);
    EXPECT_EQ(ReplayBoth(bytes), 0);
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

// The hostile numbers of the sanitizer sweep, filled end to end: a comb of
// 2^31 - 1 cells, a bevelled border of width 2^31 - 1, a Rect beyond the
// integer range, a list whose "I" is at the top of the range, CJK text.
TEST(FormFillerFuzzSeeds, HostileFormsAreFilled) {
  const std::string rect = "/Rect [10 10 200 40] ";
  const std::vector<std::string> widgets = {
      "/FT /Tx /Ff 16777216 /MaxLen 2147483647 /MK << /BC [1 0 0] >> " + rect,
      "/FT /Tx /BS << /W 2147483647 /S /B >> /MK << /BC [0 0 1] >> " + rect,
      "/FT /Tx /Rect [-4e9 -4e9 4e9 4e9]",
      "/FT /Ch /Ff 2097152 /Opt [(a) (b)] /V [(b)] /I [1 2147483647] " + rect,
      "/FT /Tx /V <FEFF4E2D65E5> " + rect,
  };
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
