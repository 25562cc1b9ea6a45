// The comment FDF fuzz target's seeds replayed as a test: the committed
// seeds (an export of the fixture, "IRT" cycles, self-referring "Popup"
// and "Parent", missing and huge "Page", "DA" without "Tf", attachments,
// a duplicate of the fixed note, pikepdf's FDF, values whose parts are
// shared 2^40 times over), the fixture's export made
// now, and a reply thread deeper than the walks go.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"
#include "gtest/gtest.h"
#include "markup/comments/tests/comment_fdf_test_support.h"

int Reader_CommentFdfFuzzOne(const uint8_t* data, size_t size);

namespace comment_fdf_fuzz_seeds_test {

int Replay(const std::string& bytes) {
  return Reader_CommentFdfFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The fixed document's own comments (its note) make an export of some
// size; what an input adds comes on top.
int BaseExport() {
  static const int size = Replay(std::string());
  return size;
}

TEST(CommentFdfFuzzSeeds, EverySeedRunsQuicklyAndExports) {
  const std::string folder = std::string(PAGORY_TEST_DATA) + "/comment_fdf_seeds";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = comment_fdf_test::ReadFile(entry.path().string());
    const auto start = std::chrono::steady_clock::now();
    const int exported = Replay(bytes);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(seconds.count(), 5.0);
    EXPECT_GE(exported, BaseExport());
    ++seeds;
  }
  EXPECT_GE(seeds, 10);
  EXPECT_GT(BaseExport(), 0);
  // Nothing that is no FDF file gets in.
  EXPECT_EQ(Replay("garbage"), BaseExport());
}

TEST(CommentFdfFuzzSeeds, TheFixturesExportImportsIntoTheFixedDocument) {
  if (comment_fdf_test::Fixtures().empty()) GTEST_SKIP() << "python3-pikepdf is missing";
  pdftest::TempDir folder;
  const std::string out = folder.Path("comments.fdf");
  {
    comment_fdf_test::FdfDocSetup setup(comment_fdf_test::Fixture("comments.pdf"));
    ASSERT_TRUE(setup.document);
    ASSERT_TRUE(setup.fdf.Export(setup.document.get(), CKL_WideString::FromUTF8(out.c_str())));
  }
  const std::string bytes = comment_fdf_test::ReadFile(out);
  EXPECT_GT(Replay(bytes), BaseExport() + static_cast<int>(bytes.size()) / 2);
}

// Replies each naming the one before by reference, far deeper than the
// walks follow: the import ends and keeps the start of the thread.
TEST(CommentFdfFuzzSeeds, AVeryDeepReplyThreadEnds) {
  constexpr int kDepth = 5000;
  std::string fdf = "%FDF-1.2\n1 0 obj\n<< /FDF << /Annots [";
  for (int i = 0; i < kDepth; ++i) fdf += std::to_string(i + 2) + " 0 R ";
  fdf += "] >> >>\nendobj\n";
  for (int i = 0; i < kDepth; ++i) {
    fdf += std::to_string(i + 2) + " 0 obj\n<< /Type /Annot /Subtype /Text /Page 0 /Rect [0 0 9 9]";
    if (i) fdf += " /IRT " + std::to_string(i + 1) + " 0 R";
    fdf += " >>\nendobj\n";
  }
  fdf += "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_GT(Replay(fdf), BaseExport());
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
}

}  // namespace comment_fdf_fuzz_seeds_test
