// The Comments list fuzz target's seeds replayed as a test (the fixtures
// and the hostile reply loops), and reply chains 200 and 2,000 deep.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "markup/base/tests/commentlist_test_support.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "platform/testing/ui_session.h"

int Reader_AnnotListFuzzOne(const uint8_t* data, size_t size);

namespace commentlist_fuzz_seeds_test {
namespace {

int ReplaySeed(const std::string& bytes) {
  return Reader_AnnotListFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// One page holding a reply chain `depth` deep, each note replying to the
// one before, with a correct cross-reference table.
std::string DeepChain(int depth) {
  std::vector<std::string> objects;
  std::string annots = "[";
  for (int i = depth - 1; i >= 0; --i) annots += std::to_string(4 + i) + " 0 R ";
  annots += "]";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
  objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots " + annots +
                    " >>");
  for (int i = 0; i < depth; ++i) {
    std::string irt = i ? " /IRT " + std::to_string(3 + i) + " 0 R" : "";
    objects.push_back("<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /Contents (n" +
                      std::to_string(i) + ")" + irt + " >>");
  }
  return pdf_test::PdfFromObjects(objects);
}

TEST(AnnotListFuzzSeeds, EverySeedLoadsGroupsWalksAndLaysOut) {
  plat::test::UiSession ui;
  commentlist_test::CoreModules modules;
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/annot_list_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int nodes = ReplaySeed(bytes);
    ++seeds;
    if (entry.path().filename() == "comments.pdf") {
      EXPECT_GT(nodes, 100);
    }
    // A recipe of 160 comments (the most a recipe makes), replies and
    // states on three pages: at least its 55 comments that reply to none
    // show in each of the five groupings.
    if (entry.path().filename() == "crowded.bin") {
      EXPECT_GE(nodes, 5 * 55);
    }
    ui.RunUntilIdle();
  }
  EXPECT_GE(seeds, 5);
  EXPECT_EQ(ReplaySeed("not a pdf"), 0);
}

TEST(AnnotListFuzzSeeds, DeepReplyChainsLoadWithoutHanging) {
  plat::test::UiSession ui;
  // Every note but the first is a reply: per mode one group, one item and
  // the chain below it.
  EXPECT_EQ(ReplaySeed(DeepChain(200)), 5 * 201);
  // Walks up a chain stop 256 levels up; the file still loads.
  EXPECT_GT(ReplaySeed(DeepChain(2000)), 5 * 200);
}

}  // namespace
}  // namespace commentlist_fuzz_seeds_test
