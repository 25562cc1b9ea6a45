// The page organizer fuzz target's seeds, replayed as a test: the organizer
// fixtures and a 100,000-link reference chain.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "app/core/testing/app_test_files.h"
#include "app/objects/tests/pdf_test_util.h"

int Reader_PageOrganizerFuzzOne(const uint8_t* data, size_t size);

namespace {

void Replay(const std::filesystem::path& path) {
  const std::string bytes = app_test::ReadAll(path);
  SCOPED_TRACE(path.filename().string());
  Reader_PageOrganizerFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(PageOrganizerFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/organizer")) {
    if (entry.path().extension() != ".pdf") continue;
    Replay(entry.path());
    ++seeds;
  }
  EXPECT_GE(seeds, 6);
  // An empty input reaches the parser too, which refuses it on its own.
  EXPECT_EQ(Reader_PageOrganizerFuzzOne(nullptr, 0), 0);
  pdftest::TempDir temp;
  pdftest::WriteChain(temp.Path("chain100k.pdf"), 100000);
  Replay(temp.Path("chain100k.pdf"));
}

}  // namespace
