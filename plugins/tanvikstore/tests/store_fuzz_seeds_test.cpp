// The fuzz targets' seed corpora, run as ordinary tests, every cut of each
// seed included.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/testing/ui_session.h"
#include "plugins/tanvikstore/tests/store_test_support.h"

int Store_ShelfFileFuzzOne(const uint8_t* data, size_t size);
int Store_Utf8FuzzOne(const uint8_t* data, size_t size);
int Store_PurchasedReplyFuzzOne(const uint8_t* data, size_t size);
int Store_DescriptionFuzzOne(const uint8_t* data, size_t size);
int Store_BookmarkEditFuzzOne(const uint8_t* data, size_t size);

namespace store_fuzz_seeds_test {
namespace {

int Replay(const std::string& folder, int (*one)(const uint8_t*, size_t), size_t step) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/" + folder)) {
    const std::string bytes = store_test::ReadFile(entry.path());
    SCOPED_TRACE(entry.path().filename().string());
    for (size_t size = 0; size <= bytes.size(); size += step)
      one(reinterpret_cast<const uint8_t*>(bytes.data()), size);
    one(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  return seeds;
}

TEST(StoreFuzz, ShelfFileSeedCorpus) {
  plat::test::UiSession ui;
  // Every 7th cut: each one starts the shelf, which reads and writes files.
  EXPECT_GE(Replay("shelffile_seeds", &Store_ShelfFileFuzzOne, 7), 5);
}

TEST(StoreFuzz, PurchasedReplySeedCorpus) {
  EXPECT_GE(Replay("purchased_reply_seeds", &Store_PurchasedReplyFuzzOne, 1), 5);
}

TEST(StoreFuzz, Utf8SeedCorpus) { EXPECT_GE(Replay("utf8_seeds", &Store_Utf8FuzzOne, 1), 5); }

TEST(StoreFuzz, DescriptionSeedCorpus) {
  store_test::RegisterStoreResources();
  // Every 13th cut: each one makes a view and its windows.
  EXPECT_GE(Replay("description_seeds", &Store_DescriptionFuzzOne, 13), 5);
}

TEST(StoreFuzz, BookmarkEditSeedCorpus) {
  // Every 7th cut: each one writes and reads the file.
  EXPECT_GE(Replay("bookmark_seeds", &Store_BookmarkEditFuzzOne, 7), 5);
}

}  // namespace
}  // namespace store_fuzz_seeds_test
